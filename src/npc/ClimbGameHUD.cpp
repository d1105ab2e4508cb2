#include "npc/ClimbGameHUD.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "data/tbFileReader.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kClimbHudWho = "ClimbGameHUD";
const tbVector3 kClimbHudTowerAt(-18.49f, -0.8f, -1.0f);
const tbVector3 kClimbHudIconAt(-17.61f, -1.0f, -1.0f);
const tbVector3 kClimbHudHostTopAt(-19.2f, 7.2f, -2.0f);
constexpr f32 kClimbHudFigureX = -19.2f;
constexpr f32 kClimbHudFigureZ = -2.0f;
constexpr f32 kClimbHudHostBottomY = -1.6f;
constexpr f32 kClimbHudStripZ = 5.0f;
constexpr uint32 kClimbHudBlack = 0xFF000000u;

}  // namespace

tbAnimComponent* ClimbGameHUD::MakePiece(const char* sequence, const tbVector3& at) {
    if (m_haveBundle) return HudText::MakeAnim(this, kClimbHudWho, kBundle, sequence, at, false);
    // Without the bundle the pieces stand empty, so that the meter still keeps its places.
    auto* piece = new tbAnimComponent(&passHud);
    piece->SetOffset(at);
    piece->SetVisible(false);
    AddComponent(piece, true);
    return piece;
}

ClimbGameHUD::ClimbGameHUD(tbEnv* env) : m_env(env), m_haveBundle(tbFileReader::IsAvailable(kBundle)) {
    if (!m_haveBundle) {
        static bool s_told = false;
        tbLogOnce(s_told, "ClimbGameHUD: no \"%s\"; the climbing meter draws nothing\n", kBundle);
    }
    if (tbRenderDevice::Exists()) {
        m_strip = new tbShapeDraw(&passHud, 2, 4);
        m_strip->SetPosition(tbVector3(0.0f, 0.0f, kClimbHudStripZ));
        AddComponent(m_strip, true);
    }
    m_tower = MakePiece("tower", kClimbHudTowerAt);

    const uint32 heroType = g_saveSlot.uPlayerType;
    const char* iconPath = HeroTypeDefs::GetIconAnim(heroType);
    m_heroIcon = new tbAnimComponent(&passHud);
    if (iconPath && tbFileReader::IsAvailable(iconPath)) {
        const int32 palette = HeroTypeDefs::GetPaletteIndex(heroType, g_saveSlot.uPlayerArmor, 0, true, -1);
        const tbTexture* texture =
            PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
        m_heroIcon->SetAnimResource(iconPath, texture);
        m_heroIcon->PlaySequence("idle", -1, 1.0f);
    }
    m_heroIcon->SetOffset(kClimbHudIconAt);
    m_heroIcon->SetVisible(false);
    AddComponent(m_heroIcon, true);

    m_hostTop = MakePiece("zavodoTop", kClimbHudHostTopAt);
    m_hostBottom = MakePiece("zavodoBottom", tbVector3(kClimbHudFigureX, kClimbHudHostBottomY, kClimbHudFigureZ));
    for (int32 i = 0; i < kRopePieces; ++i) {
        m_rope[i] = MakePiece("zavodoRope", tbVector3(kClimbHudFigureX, RopePieceY(i), kClimbHudFigureZ));
    }
    SetProgress(0.0f, 0.0f);
}

ClimbGameHUD::~ClimbGameHUD() = default;

void ClimbGameHUD::SetVisible(bool on) {
    m_visible = on;
    for (tbAnimComponent* piece : {m_tower, m_heroIcon, m_hostTop, m_hostBottom}) piece->SetVisible(on);
    for (tbAnimComponent* piece : m_rope) piece->SetVisible(false);
}

void ClimbGameHUD::SetProgress(f32 hero, f32 host) {
    const tbVector3 icon = m_heroIcon->GetOffset();
    m_heroIcon->SetOffset(tbVector3(icon.x, hero * kSpan + kBottomY, 0.0f));
    const tbVector3 bottom = m_hostBottom->GetOffset();
    const f32 hostY = host * kSpan + kBottomY;
    m_hostBottom->SetOffset(tbVector3(bottom.x, hostY, bottom.z));
    if (!m_visible) return;
    for (tbAnimComponent* piece : m_rope) piece->SetVisible(hostY < piece->GetOffset().y);
}

int32 ClimbGameHUD::CountRopePiecesShown() const {
    int32 shown = 0;
    for (const tbAnimComponent* piece : m_rope) shown += piece->IsVisible() ? 1 : 0;
    return shown;
}

void ClimbGameHUD::Update(float dt) {
    if (!m_visible) return;
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (m_strip && camera) {
        // The HUD pass draws around the view's centre: the strip covers the view's left edge.
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 half = view.GetHalfExtentsRef();
        tbShape strip;
        strip.SetFromCorners(tbVector3(-half.x, -half.y, 0.0f), tbVector3(-half.x + kStripWidth, half.y, 1.0f));
        m_strip->AddRect(strip, kClimbHudBlack, true);
    }
    UpdateComponents(dt);
}
