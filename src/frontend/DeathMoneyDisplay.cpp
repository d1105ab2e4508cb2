#include "frontend/DeathMoneyDisplay.h"

#include "anim/tbAnimComponent.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionRecords.h"
#include "math/tbMathUtil.h"
#include "pickups/MoneyBagPickup.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kDeathMoneyDisplayFont = "fonts/pressStart_8.fnt";
constexpr const char* kDeathMoneyDisplayIconBundle = "HUD/HUD.anb";
constexpr const char* kIconSequence = "profileMoney";
constexpr uint32 kDeathMoneyDisplayAlignCentre = 4;

bool DeathMoneyDisplayPaletteOverride() {
    return PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive();
}

}  // namespace

DeathMoneyDisplay::DeathMoneyDisplay(const tbVector3& origin, f32 delay, tbSoundComponent* sound)
    : m_origin(origin), m_revealDelay(delay), m_sound(sound) {}

DeathMoneyDisplay::~DeathMoneyDisplay() = default;

void DeathMoneyDisplay::AddBag(const LostMoneyRecord& record) {
    if (m_bagCount >= kMaxBags) return;
    const int32 k = m_bagCount;
    const f32 y = m_origin.y - 2.4f * f32(k);
    // The bag belongs to the hero who died; under a palette override the first hero's look.
    const uint32 hero = DeathMoneyDisplayPaletteOverride() ? 0u : g_saveSlot.uPlayerType;
    tbAnimComponent* bag = new tbAnimComponent(&passHud);
    if (MenuAnim::Load(bag, HeroTypeDefs::GetHeroDef(hero).m_moneyBagAnim)) {
        bag->PlaySequence(MoneyBagPickup::GetBagSequence(record.m_amount), 1, 1.0f, true);
    }
    if (PlayerUtil::IsCoop()) MenuAnim::SetPalette(bag, MoneyBagPickup::GetBagPalette(record.m_playerIndex, false));
    bag->SetPosition(tbVector3(m_origin.x - 5.2f, y, m_origin.z));
    bag->SetVisible(false);
    AddComponent(bag, true);
    m_rBags[k] = bag;

    tbAnimComponent* icon = new tbAnimComponent(&passHud);
    if (MenuAnim::Load(icon, kDeathMoneyDisplayIconBundle)) icon->PlaySequence(kIconSequence, -1, 1.0f, true);
    icon->SetPosition(tbVector3(m_origin.x - 2.2f, y + 0.2f, 0.0f));
    icon->SetVisible(false);
    AddComponent(icon, true);
    m_rBagIcons[k] = icon;

    const f32 lift = tbPlatform::GetInstance().GetLanguage() == kLanguage_JapaneseKanji ? 0.2f : 0.0f;
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passHud, kDeathMoneyDisplayFont).Colour(kWhite).Align(kDeathMoneyDisplayAlignCentre));
    text->SetTextF("%i", int32(record.m_amount));
    text->SetPosition(tbVector3(m_origin.x - 1.8f, y + 1.0f + lift, 0.0f));
    text->SetVisible(false);
    AddComponent(text, true);
    m_rBagTexts[k] = text;
    ++m_bagCount;
}

void DeathMoneyDisplay::RevealBag(int32 k) {
    if (k < 0 || k >= m_bagCount) return;
    m_rBags[k]->SetVisible(true);
    m_rBagIcons[k]->SetVisible(true);
    m_rBagTexts[k]->SetVisible(true);
    if (m_sound && !m_sound->IsPlaying(kSound_Reveal)) {
        ++m_revealSounds;
        MenuSound::Play(*m_sound, kSound_Reveal, MenuSound::kScene_Game);
    }
}

void DeathMoneyDisplay::Update(float dt) {
    if (m_revealDelay > 0.0f) m_revealDelay -= dt;
    if (m_revealDelay <= 0.0f && m_shownCount < kMaxBags) {
        RevealBag(m_shownCount);
        ++m_shownCount;
        m_revealDelay = kRevealSpacing;
    }
    UpdateComponents(dt);
}
