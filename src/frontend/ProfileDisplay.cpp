#include "frontend/ProfileDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbStringTable.h"
#include "framework/ControllerLight.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "math/tbVector3.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kFont = "fonts/pressStart_8.fnt";
constexpr const char* kStrings = "loctext/menus.stb";
constexpr const char* kHudBundle = "HUD/HUD.anb";
constexpr uint32 kWhite = 0xFFFFFFFFu;
constexpr uint32 kAlign = 9;
constexpr f32 kDepth = 3.0f;
const tbVector3 kBase(-7.2f, 3.5f, 0.0f);

/// Per hero: the armour icons' item range, the scroll total, the health style, and the meter
/// (kind, or -1 for the magic number instead).
constexpr struct {
    int32 firstArmor, lastArmor;
    int32 collectTotal;
    int32 healthStyle;
    int32 meterKind;
} kHeroPanels[HeroTypeDefs::kHeroTypeCount] = {
    {12, 17, 46, 0, -1},
    {25, 30, 41, 0, 0},
    {161, 166, 100, 4, 1},
    {207, 212, 135, 5, -1},
};

constexpr uint64 kClearedBit = 1ull << 11;
constexpr uint64 kZovaClearedBit = 1ull << 41;

bool s_gaugesTold = false;

}  // namespace

ProfileDisplay::ProfileDisplay() {
    const f32 l = 0.0f;
    m_pPortrait = MakeAnim(nullptr, nullptr, -12.2f, -1.8f, 0.0f);
    m_nameText = MakeText(" ", kBase.x, kBase.y - 0.4f, kBase.z);
    tbStringTable strings;
    strings.Load(kStrings, tbPlatform::GetInstance().GetLanguage());
    const char* cleared = strings.GetString("file_game_cleared");
    const char* plus = strings.GetString("file_game_plus");
    m_clearedText = MakeText(cleared ? cleared : " ", l - 14.4f, kBase.y - 0.4f, 0.0f);
    m_gamePlusText = MakeText(plus ? plus : " ", l - 14.4f, -3.4f, 0.0f);
    m_clearedText->SetColor(kMarkColour);
    m_gamePlusText->SetColor(kMarkColour);
    m_pCheaterIcon = MakeAnim("menus/cursors.anb", "cheaterIcon", kBase.x - 8.4f, kBase.y - 6.8f, kBase.z);
    m_pMagicIcon = MakeAnim(kHudBundle, "profileMagic", kBase.x + 0.45f, kBase.y - 3.0f, kBase.z);
    m_magicText = MakeText("99", kBase.x + 2.0f, kBase.y - 2.2f, kBase.z);
    m_magicExtraText = MakeText("999", kBase.x + 9.2f, kBase.y - 2.2f, kBase.z);
    m_pMoneyIcon = MakeAnim(kHudBundle, "profileMoney", kBase.x + 0.6f, kBase.y - 4.21f, kBase.z);
    m_moneyText = MakeText("999999", kBase.x + 2.0f, kBase.y - 3.4f, kBase.z);
    m_moneyExtraText = MakeText("999", kBase.x + 9.2f, kBase.y - 3.4f, kBase.z);
    m_pClockIcon = MakeAnim(kHudBundle, "profileClock", kBase.x + 0.5f, kBase.y - 5.8f, kBase.z);
    m_clockText = MakeText("2:25", kBase.x + 2.0f, kBase.y - 4.8f, kBase.z);
    m_pCollectIcon = MakeAnim("objects/songScroll.anb", "idle", kBase.x + 0.5f, kBase.y - 7.6f, 0.0f);
    m_collectText = MakeText("22/25", kBase.x + 2.0f, kBase.y - 6.4f, kBase.z);
    for (int32 k = 0; k < kArmorIconCount; ++k) {
        const int32 c = k / 2, r = k % 2;
        m_rArmorIcons[k] = new ItemIcon(&passMenu, tbVector3(2.8f * f32(c) - 15.1f, -5.8f - 1.8f * f32(r), 0.0f), false, 12 + k);
        m_rArmorIcons[k]->SetDepth(kDepth);
        AddComponent(m_rArmorIcons[k], true);
    }
    SetVisible(false);
}

ProfileDisplay::~ProfileDisplay() = default;

tbTextComponent* ProfileDisplay::MakeText(const char* text, f32 x, f32 y, f32 z) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(&passMenu, kFont, text, kWhite, false, 0.0f, 0.0f, nullptr, kAlign, 1.0f, 1.0f, 1.0f, 0, 0, false, 0);
    const bool kanji = tbPlatform::GetInstance().GetLanguage() == kLanguage_JapaneseKanji;
    t->SetPosition(tbVector3(x, kanji ? y + 0.1f : y, z));
    t->SetDepth(kDepth);
    AddComponent(t, true);
    return t;
}

tbAnimComponent* ProfileDisplay::MakeAnim(const char* bundle, const char* sequence, f32 x, f32 y, f32 z) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (bundle && MenuAnim::Load(anim, bundle) && sequence && anim->HasSequence(sequence)) anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetPosition(tbVector3(x, y, z));
    anim->GetRenderObject().m_drawDepth = kDepth;
    AddComponent(anim, true);
    return anim;
}

void ProfileDisplay::FormatPlayTime(f64 seconds, char* out, int32 size) {
    // A damaged save can hold any double; the clock shows nothing it cannot count.
    const f64 t = (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
    f64 hours = std::trunc(t / 3600.0);
    if (hours > 999.0) hours = 999.0;
    const int32 minutes = int32(std::fmod(t / 60.0, 60.0));
    const int32 secs = int32(std::fmod(t, 60.0));
    std::snprintf(out, size_t(size), "%i:%02i:%02i", int32(hours), minutes, secs);
}

bool ProfileDisplay::IsFileCleared(const SaveData& slot) {
    return (slot.uProgressFlags & (slot.uPlayerType == 3 ? kZovaClearedBit : kClearedBit)) != 0;
}

void ProfileDisplay::SetVisible(bool visible) {
    m_visible = visible;
    for (tbAnimComponent* anim : {m_pPortrait, m_pCheaterIcon, m_pMagicIcon, m_pMoneyIcon, m_pClockIcon, m_pCollectIcon}) {
        anim->SetVisible(visible);
    }
    for (tbTextComponent* t : {m_nameText, m_clearedText, m_gamePlusText, m_magicText, m_magicExtraText, m_moneyText,
                               m_moneyExtraText, m_clockText, m_collectText}) {
        t->SetVisible(visible);
    }
    for (ItemIcon* icon : m_rArmorIcons) icon->SetVisible(visible);
    m_gauges.meterShown = false;
    m_flashTime = 0.0f;
}

void ProfileDisplay::FillArmorIcons(const SaveData& slot, int32 first, int32 last) {
    for (int32 k = 0; k < kArmorIconCount; ++k) {
        if (first + k <= last) {
            m_rArmorIcons[k]->SetItem(first + k, false);
            m_rArmorIcons[k]->SetVisible((slot.uArmorCollected & (1u << k)) != 0);
        } else {
            m_rArmorIcons[k]->SetVisible(false);
        }
    }
}

void ProfileDisplay::ShowSlot(int32 index) {
    if (index < 0 || index >= kSaveSlot_Count) return;
    if (!s_gaugesTold) {
        s_gaugesTold = true;
        tbLog("ProfileDisplay: health bubbles and magic meters keep their values but are not drawn yet\n");
    }
    m_slot = index;
    const SaveData& s = g_saveRecord.rSaveSlots[index];
    const uint32 hero = s.uPlayerType < uint32(HeroTypeDefs::kHeroTypeCount) ? s.uPlayerType : 0u;
    const auto& panel = kHeroPanels[hero];
    m_flashTime = 0.0f;
    m_clearedText->SetColor(kMarkColour);
    m_gamePlusText->SetColor(kMarkColour);

    // The record is a byte copy from disk: read its name only within its buffer.
    char name[SaveData::kPlayerNameLength + 1] = {};
    for (int32 i = 0; i < SaveData::kPlayerNameLength && s.m_rPlayerName[i]; ++i) name[i] = s.m_rPlayerName[i];
    m_nameText->SetText(name[0] ? name : " ");

    ControllerLight::SetColorAll(HeroTypeDefs::GetHeroDef(hero).m_lightColor, 5);
    m_moneyText->SetTextF("%u", s.uPlayerMoney);
    m_moneyText->SetColor(kWhite);
    m_magicText->SetTextF("%u", 30u + 10u * s.uPlayerMagicUpgrade);
    m_magicExtraText->SetVisible(false);
    m_moneyExtraText->SetVisible(false);

    char clock[32];
    FormatPlayTime(s.fPlayTime, clock, int32(sizeof(clock)));
    m_clockText->SetText(clock);
    m_gamePlusText->SetVisible(s.uGameCompleteCount > 0);
    m_clearedText->SetVisible(IsFileCleared(s));
    if (hero == 2 || hero == 3) {
        m_collectText->SetTextF("%03u/%i", s.CountStageCollectables(), panel.collectTotal);
    } else {
        m_collectText->SetTextF("%02u/%02i", s.CountSongScrollsCollected(), panel.collectTotal);
    }
    const bool cheater = g_sessionManager.FindCheat(s.m_rCheatName, true) >= 0;
    m_pCheaterIcon->SetVisible(cheater);
    if (cheater && m_pCheaterIcon->HasSequence("cheaterIcon")) m_pCheaterIcon->PlaySequence("cheaterIcon", -1, 1.0f, true);

    m_gauges = Gauges();
    m_gauges.healthStyle = panel.healthStyle;
    m_gauges.maxHealth = 8 + 2 * int32(s.uPlayerHealthUpgrade);
    if (hero == 1) {
        m_gauges.extraHealth = 2 * int32(s.uPlayerHealthSpecial);
        m_gauges.maxHealth += m_gauges.extraHealth;
        m_gauges.meterBar = s.uPlayerMagicUpgrade == 0 ? 50 : s.uPlayerMagicUpgrade == 1 ? 75 : 100;
        m_moneyExtraText->SetTextF("%u", std::min<uint32>(s.uCoinCollectables & 0xFFFFu, 999u));
        m_moneyExtraText->SetVisible(true);
    } else if (hero == 2) {
        m_gauges.meterBar = 40 + 20 * int32(s.uPlayerMagicUpgrade & 0xFFu);
    } else if (hero == 3) {
        m_magicText->SetTextF("%u", (30u + 10u * s.uPlayerMagicUpgrade) & 255u);
        if (s.uGameCompleteCount != 0 && s.uPlayerMoney > 99998u) m_moneyText->SetColor(0xFF00B8FCu);
    }
    m_gauges.meterShown = panel.meterKind >= 0;
    m_gauges.meterKind = panel.meterKind < 0 ? 0 : panel.meterKind;
    m_pMagicIcon->SetVisible(!m_gauges.meterShown);
    m_magicText->SetVisible(!m_gauges.meterShown);
    FillArmorIcons(s, panel.firstArmor, panel.lastArmor);

    if (MenuAnim::Load(m_pPortrait, HeroTypeDefs::GetHeroDef(hero).m_characterIcon) && m_pPortrait->HasSequence("idle")) {
        m_pPortrait->PlaySequence("idle", -1, 1.0f, true);
    }
}

void ProfileDisplay::Update(float dt) {
    if (m_flashTime > 0.0f) {
        m_flashTime -= dt;
        if (m_flashTime <= 0.5f) {
            m_clearedText->SetVisible(false);
        } else if (m_flashTime < 0.75f) {
            m_clearedText->SetColor(kFlashColour);
        }
        if (m_flashTime < 0.5f) {
            if (m_flashTime < 0.2f) {
                m_gamePlusText->SetColor(kMarkColour);
            } else {
                m_gamePlusText->SetVisible(true);
                m_gamePlusText->SetColor(kFlashColour);
            }
        }
    }
    UpdateComponents(dt);
}
