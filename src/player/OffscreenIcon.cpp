#include "player/OffscreenIcon.h"

#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveManager.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// How far outside the view the hero may stand before the icon shows.
constexpr f32 kOffscreenIconOnScreenMargin = 1.0f;
constexpr f32 kOffscreenIconWidthScale = 0.05f;
constexpr f32 kWidthInset = 1.2f;
constexpr f32 kHeightScale = 0.04f;
/// The icon keeps clear of the HUD row along the bottom.
constexpr f32 kBottomInset = 2.2f;

f32 OffscreenIconClamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void OffscreenIcon::GetClamp(f32* halfWidth, f32* halfHeight) {
    int32 w = tbRenderDevice::kBaseWidth, h = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    *halfWidth = kOffscreenIconWidthScale * f32(w) - kWidthInset;
    *halfHeight = kHeightScale * f32(h);
}

OffscreenIcon::OffscreenIcon(Player* hero) : m_hero(hero), m_icon(new tbAnimComponent(&passHud)) {
    const uint32 heroType = g_saveSlot.uPlayerType;
    const char* path = HeroTypeDefs::GetMapMarkerAnim(heroType);
    const int32 player = hero ? hero->GetPlayerIndex() : 0;
    if (const char* variant = path ? BodySwap::GetVariantPathByName(path, player) : nullptr) path = variant;
    if (path && tbFileReader::IsAvailable(path)) m_icon->SetAnimResource(path);
    m_icon->PlaySequence("idle", -1, 1.0f);
    m_icon->SetOffset(tbVector3(0.0f, 0.0f, kDepth));
    m_icon->SetVisible(false);
}

OffscreenIcon::~OffscreenIcon() { delete m_icon; }

bool OffscreenIcon::IsIconVisible() const { return m_icon->IsVisible(); }

void OffscreenIcon::SetShown(bool shown) {
    m_shown = shown;
    if (!shown) m_icon->SetVisible(false);
}

void OffscreenIcon::Update(float dt) {
    Player* hero = static_cast<Player*>(m_hero.Get());
    if (!hero) m_shown = false;
    if (!m_shown) {
        m_icon->SetVisible(false);
        return;
    }
    const tbGameCamera* camera = hero->GetEnv() ? hero->GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 at = hero->GetPosition();
    if (camera->IsPointOnScreen(at.x, at.y, at.z, kOffscreenIconOnScreenMargin, true)) {
        m_icon->SetVisible(false);
    } else {
        const tbVector3 d = at - camera->GetPosition();
        f32 hw = 0.0f, hh = 0.0f;
        GetClamp(&hw, &hh);
        m_screenOffset = tbVector3(OffscreenIconClamp(d.x, -hw, hw),
                                   OffscreenIconClamp(d.y, -(kBottomInset + hh), hh - kBottomInset), 0.0f);
        m_icon->SetOffset(tbVector3(m_screenOffset.x, m_screenOffset.y, kDepth));
        m_icon->SetVisible(true);
    }
    m_paletteIndex =
        hero->GetBattleWord() != 0
            ? hero->GetPaletteIndex()
            : HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, uint32(hero->GetArmor()), hero->GetPlayerIndex(),
                                            true, int32(g_saveManager.GetActiveSlotIndex()));
    m_icon->Update(dt);
}
