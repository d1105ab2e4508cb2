#include "frontend/ProfileDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "core/tbAssert.h"
#include "data/tbStringTable.h"
#include "framework/BodySwap.h"
#include "framework/CardData.h"
#include "framework/ControllerLight.h"
#include "framework/DevoveItemTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/ZovaDefines.h"
#include "math/tbMathUtil.h"
#include "math/tbVector3.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "player/HealthHUD.h"
#include "player/MeterHUD.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kProfileDisplayFont = "fonts/pressStart_8.fnt";
constexpr const char* kProfileDisplayStrings = "loctext/menus.stb";
constexpr const char* kProfileDisplayHudBundle = "HUD/HUD.anb";
constexpr uint32 kProfileDisplayAlign = 9;
constexpr f32 kProfileDisplayDepth = 3.0f;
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

/// The relic, curio and decree grids: three columns of four, sub-weapons from `first`.
constexpr int32 kRelicFirst = 1, kCurioFirst = 13, kDecreeFirst = 25;
constexpr int32 kSubWeaponLimit = 37;
constexpr int32 kLastCurio = 24;
/// The chalices' icons show what each holds: frames by content 1, 2 and 3.
constexpr int32 kChaliceFrames[3] = {49, 50, 51};
constexpr int32 kDecreeChaliceFrames[3] = {203, 204, 205};
/// The alchemist's items: 23 in a grid of four columns, then a bottom row of twelve.
constexpr int32 kAlchemistFirstItem = 70, kAlchemistItemCount = 23;
constexpr int32 kMealItem = 68, kMixItem = 45, kMixBItem = 69, kAlchemistBottomBase = 93;
constexpr uint32 kProfileDisplayKingHero = 3;
/// The king's heirlooms, two rows of five; the meal ticket heirloom needs its ticket bit.
constexpr int32 kHeirlooms[2][5] = {{218, 219, 221, 217, 222}, {213, 214, 215, 216, 228}};
constexpr int32 kHeirloomUpgraded = 220, kHeirloomTicket = 228;
constexpr uint32 kHeirloomTicketBit = 1u << 12;
constexpr int32 kCardBattleSkipBit = 16, kCardBattleFirstBit = 3;
constexpr uint64 kProgress_CardsShown = 1ull << 2;
constexpr int32 kReaperExtraItems[3] = {148, 147, 167};
constexpr int32 kFirstHeroUpgradeItems = 21, kFirstHeroWeaponItem = 20;
constexpr uint32 kCountCap = 999u;
/// The body-swap record of the first hero's portrait, and what shows the reaper's other look.
constexpr int32 kPortraitRecord = 14;
constexpr uint32 kReaperOtherLookArmor = 7;
constexpr int32 kFlag_ReaperOtherLook = 236;

int32 ChaliceFrame(const int32 (&frames)[3], uint32 content) {
    return (content >= 1 && content <= 3) ? frames[content - 1] : -1;
}

}  // namespace

ProfileDisplay::ProfileDisplay() {
    const f32 l = 0.0f;
    m_pPortrait = MakeAnim(BodySwap::GetVariantPath(kPortraitRecord, 0), "idle", -12.2f, -1.8f, 0.0f);
    m_nameText = MakeText(" ", kBase.x, kBase.y - 0.4f, kBase.z);
    tbStringTable strings;
    strings.Load(kProfileDisplayStrings, tbPlatform::GetInstance().GetLanguage());
    const char* cleared = strings.GetString("file_game_cleared");
    const char* plus = strings.GetString("file_game_plus");
    m_clearedText = MakeText(cleared ? cleared : " ", l - 14.4f, kBase.y - 0.4f, 0.0f);
    m_gamePlusText = MakeText(plus ? plus : " ", l - 14.4f, -3.4f, 0.0f);
    m_clearedText->SetColor(kMarkColour);
    m_gamePlusText->SetColor(kMarkColour);
    m_pCheaterIcon = MakeAnim("menus/cursors.anb", "cheaterIcon", kBase.x - 8.4f, kBase.y - 6.8f, kBase.z);
    if (HealthHUD::CanDrawFrom(kProfileDisplayHudBundle, "ProfileDisplay")) {
        m_pIconRenderer = new tbAnimInstanced(kProfileDisplayHudBundle, kHealthInstances, 0, false, false);
        m_pIconRenderer->SetRenderPass(&passMenu);
        m_pIconRenderer->SetVisible(true);
        AddComponent(m_pIconRenderer, true);
    }
    m_pHealth =
        new HealthHUD(m_pIconRenderer, tbVector3(kBase.x + 0.4f, kBase.y - 1.5f, kBase.z), 20, 0, nullptr, false);
    m_pHealth->SetBubblesVisible(false);
    AddComponent(m_pHealth, true);
    m_pMagicIcon = MakeAnim(kProfileDisplayHudBundle, "profileMagic", kBase.x + 0.45f, kBase.y - 3.0f, kBase.z);
    m_magicText = MakeText("99", kBase.x + 2.0f, kBase.y - 2.2f, kBase.z);
    m_magicExtraText = MakeText("999", kBase.x + 9.2f, kBase.y - 2.2f, kBase.z);
    m_pMoneyIcon = MakeAnim(kProfileDisplayHudBundle, "profileMoney", kBase.x + 0.6f, kBase.y - 4.21f, kBase.z);
    m_moneyText = MakeText("999999", kBase.x + 2.0f, kBase.y - 3.4f, kBase.z);
    m_moneyExtraText = MakeText("999", kBase.x + 9.2f, kBase.y - 3.4f, kBase.z);
    m_pClockIcon = MakeAnim(kProfileDisplayHudBundle, "profileClock", kBase.x + 0.5f, kBase.y - 5.8f, kBase.z);
    m_clockText = MakeText("2:25", kBase.x + 2.0f, kBase.y - 4.8f, kBase.z);
    m_pCollectIcon = MakeAnim("objects/songScroll.anb", "idle", kBase.x + 0.5f, kBase.y - 7.6f, 0.0f);
    m_collectText = MakeText("22/25", kBase.x + 2.0f, kBase.y - 6.4f, kBase.z);
    for (int32 k = 0; k < kArmorIconCount; ++k) {
        const int32 c = k / 2, r = k % 2;
        m_rArmorIcons[k] =
            new ItemIcon(&passMenu, tbVector3(2.8f * f32(c) - 15.1f, -5.8f - 1.8f * f32(r), 0.0f), false, 12 + k);
        m_rArmorIcons[k]->SetDepth(kProfileDisplayDepth);
        AddComponent(m_rArmorIcons[k], true);
    }
    SetVisible(false);
}

ProfileDisplay::~ProfileDisplay() = default;

ItemIcon* ProfileDisplay::FindGridIcon(int32 itemType) const {
    for (int32 i = 0; i < m_gridIconCount; ++i) {
        if (m_rGridIcons[i]->GetItemType() == itemType) return m_rGridIcons[i];
    }
    return nullptr;
}

ItemIcon* ProfileDisplay::AddGridIcon(int32 itemType, const tbVector3& at, bool shown) {
    if (m_gridIconCount >= kGridIconMax) return nullptr;
    auto* icon = new ItemIcon(&passMenu, at, false, itemType);
    icon->SetDepth(kProfileDisplayDepth);
    icon->SetVisible(shown);
    AddComponent(icon, true);
    m_rGridIcons[m_gridIconCount++] = icon;
    return icon;
}

void ProfileDisplay::ClearGrid() {
    for (int32 i = 0; i < m_gridIconCount; ++i) {
        RemoveComponent(m_rGridIcons[i]);
        delete m_rGridIcons[i];
        m_rGridIcons[i] = nullptr;
    }
    m_gridIconCount = 0;
}

void ProfileDisplay::RemoveExtras() {
    const auto drop = [this](auto*& owned) {
        if (!owned) return;
        RemoveComponent(owned);
        delete owned;
        owned = nullptr;
    };
    drop(m_pMeter);
    drop(m_pExtraIcon2);
    drop(m_pExtraIcon1);
}

void ProfileDisplay::SetCollectIcon(const char* bundle, const char* sequence, int32 loops, f32 x, f32 y) {
    if (MenuAnim::Load(m_pCollectIcon, bundle) && m_pCollectIcon->HasSequence(sequence)) {
        m_pCollectIcon->PlaySequence(sequence, loops, 1.0f, true);
    }
    m_pCollectIcon->SetPosition(tbVector3(x, y, 0.0f));
}

void ProfileDisplay::ShowFirstHero(const SaveData& s) {
    SetCollectIcon("objects/songScroll.anb", "idle", -1, kBase.x + 0.5f, -4.0f);
    for (int32 r = 0; r < 4; ++r) {
        for (int32 c = 0; c < 3; ++c) {
            const int32 n = c + kRelicFirst + 3 * r;
            const bool shown = n < kSubWeaponLimit && (s.uSubWeaponCollected & (1ull << n)) != 0;
            ItemIcon* icon = AddGridIcon(SubWeaponUtil::GetSubWeaponItemType(n),
                                         tbVector3(3.2f * f32(c) + 7.9f, 2.4f - 3.2f * f32(r), 0.0f), shown);
            if (icon && (n == 11 || n == 12)) {
                const int32 frame = ChaliceFrame(kChaliceFrames, s.rChaliceContents[n - 11]);
                if (frame >= 0) icon->GetPicture()->SetLookFrame(frame);
            }
        }
    }
    AddGridIcon(kFirstHeroWeaponItem, tbVector3(-0.8f, -5.4f, 0.0f), true);
    for (int32 k = 1; k <= 3; ++k) {
        AddGridIcon(kFirstHeroUpgradeItems + k - 1, tbVector3(3.2f * f32(k) - 7.2f, -7.3f, 0.0f),
                    (s.uPlayerUpgrades & (1u << (k - 1))) != 0 && s.uPlayerType == 0);
    }
}

void ProfileDisplay::ShowAlchemist(const SaveData& s) {
    SetCollectIcon("objects/songScroll.anb", "idle", -1, kBase.x + 0.5f, -4.0f);
    m_moneyExtraText->SetTextF("%u", std::min<uint32>(s.uCoinCollectables & 0xFFFFu, kCountCap));
    m_moneyExtraText->SetVisible(true);
    const tbVector3 coinAt = m_moneyExtraText->GetPosition() + tbVector3(-0.8f, -0.7f, 0.0f);
    m_pExtraIcon1 = MakeAnim(kProfileDisplayHudBundle, "devoveProfileCoin", coinAt.x, coinAt.y, coinAt.z);
    for (int32 i = 0; i < kAlchemistItemCount; ++i) {
        const int32 c = i / 6, r = i % 6;
        const int32 item = kAlchemistFirstItem + i;
        AddGridIcon(item, tbVector3(2.4f * f32(c) + 7.6f, 2.4f - 1.8f * f32(r), 0.0f),
                    DevoveItemTable::IsOwned(s, item));
    }
    for (int32 r = 0; r < 2; ++r) {
        for (int32 c = 0; c < 6; ++c) {
            const int32 k = c + 6 * r;
            int32 item = kAlchemistBottomBase + k;
            bool shown = false;
            if (k == 9) {
                item = kMealItem;
                shown = s.uPlayerType == kProfileDisplayKingHero || s.uMealsToServe != 0;
            } else if (k == 10) {
                item = kMixItem;
                shown = (s.uSubWeaponCollected & ((1ull << 11) | (1ull << 12))) != 0;
            } else if (k == 11) {
                item = kMixBItem;
                shown = (s.uSubWeaponCollected & (1ull << 12)) != 0;
            } else {
                shown = DevoveItemTable::IsOwned(s, item);
            }
            AddGridIcon(item, tbVector3(2.0f * f32(c) - 5.8f, -5.8f - 1.8f * f32(r), 0.0f), shown);
        }
    }
}

void ProfileDisplay::ShowReaper(const SaveData& s) {
    SetCollectIcon("HUD/items.anb", "bloodSkull", 1, kBase.x + 0.5f, -3.2f);
    for (int32 r = 0; r < 4; ++r) {
        for (int32 c = 0; c < 3; ++c) {
            const int32 n = c + kCurioFirst + 3 * r;
            const bool upgraded = n == kLastCurio || s.rSubWeaponUpgradeLevel[n] != 0;
            const bool shown = n < kSubWeaponLimit && (s.uSubWeaponCollected & (1ull << n)) != 0;
            ItemIcon* icon = AddGridIcon(SubWeaponUtil::GetSubWeaponItemType(n),
                                         tbVector3(3.2f * f32(c) + 7.9f, 2.4f - 3.2f * f32(r), 0.0f), shown);
            if (icon && shown && upgraded) icon->GetPicture()->SetLookFrame(1);
        }
    }
    const bool shown[3] = {true, (s.uPlayerUpgrades & 1u) != 0, (s.uArmorCollected & (1u << 6)) != 0};
    f32 x = -4.4f;
    for (int32 i = 0; i < 3; ++i) {
        if (!shown[i]) continue;
        AddGridIcon(kReaperExtraItems[i], tbVector3(x, -6.6f, 0.0f), true);
        x += 3.6f;
    }
}

void ProfileDisplay::ShowKing(const SaveData& s) {
    SetCollectIcon("objects/crownCoin.anb", "idle", 1, kBase.x + 0.4f, -4.0f);
    if (m_pMagicIcon->HasSequence("zovaMagicIcon")) m_pMagicIcon->PlaySequence("zovaMagicIcon", -1, 1.0f, true);
    const uint32 cards = (s.uProgressFlags & kProgress_CardsShown) ? CardData::CountCollected(s) : 0u;
    m_moneyExtraText->SetTextF("%u", std::min(cards, kCountCap));
    m_moneyExtraText->SetVisible(true);
    const tbVector3 cardsAt = m_moneyExtraText->GetPosition() + tbVector3(-1.0f, -0.5f, 0.0f);
    m_pExtraIcon1 = MakeAnim("cards/cardIcons.anb", "Default", cardsAt.x, cardsAt.y, cardsAt.z);
    uint32 won = 0;
    for (int32 bit = kCardBattleFirstBit; bit < 64; ++bit) {
        if (bit != kCardBattleSkipBit && (s.rCardBattleWon & (1ull << bit))) ++won;
    }
    m_magicExtraText->SetTextF("%u", std::min(won, kCountCap));
    m_magicExtraText->SetVisible(true);
    const tbVector3 flagAt = m_magicExtraText->GetPosition() + tbVector3(-1.0f, -0.5f, 0.0f);
    m_pExtraIcon2 = MakeAnim(kProfileDisplayHudBundle, "zovaVictoryFlag", flagAt.x, flagAt.y, flagAt.z);
    for (int32 r = 0; r < 4; ++r) {
        for (int32 c = 0; c < 3; ++c) {
            const int32 n = c + kDecreeFirst + 3 * r;
            bool shown = (s.uSubWeaponCollected & (1ull << n)) != 0;
            int32 frame = -1;
            if (n == 35 || n == 36) {
                frame = ChaliceFrame(kDecreeChaliceFrames, s.rChaliceContents[n - 35]);
                shown = frame >= 0;
            }
            ItemIcon* icon = AddGridIcon(SubWeaponUtil::GetSubWeaponItemType(n),
                                         tbVector3(3.2f * f32(c) + 7.9f, 2.4f - 3.2f * f32(r), 0.0f), shown);
            if (icon && frame >= 0) icon->GetPicture()->SetLookFrame(frame);
        }
    }
    for (int32 r = 0; r < 2; ++r) {
        for (int32 c = 0; c < 5; ++c) {
            int32 item = kHeirlooms[r][c];
            if (item == 219 && ZovaDefines::IsAbilityOwnedInSlot(s, kHeirloomUpgraded)) item = kHeirloomUpgraded;
            const bool held = item == kHeirloomTicket ? (s.uMealTicketCollected & kHeirloomTicketBit) != 0
                                                      : ZovaDefines::IsAbilityOwnedInSlot(s, item);
            if (!held) continue;
            const f32 drop = item == kHeirloomTicket ? 0.2f : (item == 222 ? 0.1f : 0.0f);
            AddGridIcon(item, tbVector3(2.4f * f32(c) - 5.6f, -5.8f - 1.8f * f32(r) - drop, 0.0f), true);
        }
    }
}

tbTextComponent* ProfileDisplay::MakeText(const char* text, f32 x, f32 y, f32 z) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kProfileDisplayFont).Content(text).Colour(kWhite).Align(kProfileDisplayAlign));
    // On whole pixels with unfiltered glyphs, as the screen's layout texts are drawn.
    t->GetRenderObject().SetPixelSnap(true);
    const bool kanji = tbPlatform::GetInstance().GetLanguage() == kLanguage_JapaneseKanji;
    t->SetPosition(tbVector3(x, kanji ? y + 0.1f : y, z));
    t->SetDepth(kProfileDisplayDepth);
    AddComponent(t, true);
    return t;
}

tbAnimComponent* ProfileDisplay::MakeAnim(const char* bundle, const char* sequence, f32 x, f32 y, f32 z) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (bundle && MenuAnim::Load(anim, bundle) && sequence && anim->HasSequence(sequence))
        anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetPosition(tbVector3(x, y, z));
    anim->GetRenderObject().m_drawDepth = kProfileDisplayDepth;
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
    for (tbAnimComponent* anim :
         {m_pPortrait, m_pCheaterIcon, m_pMagicIcon, m_pMoneyIcon, m_pClockIcon, m_pCollectIcon}) {
        anim->SetVisible(visible);
    }
    for (tbTextComponent* t : {m_nameText, m_clearedText, m_gamePlusText, m_magicText, m_magicExtraText, m_moneyText,
                               m_moneyExtraText, m_clockText, m_collectText}) {
        t->SetVisible(visible);
    }
    for (ItemIcon* icon : m_rArmorIcons) icon->SetVisible(visible);
    for (tbAnimComponent* extra : {m_pExtraIcon1, m_pExtraIcon2}) {
        if (extra) extra->SetVisible(visible);
    }
    m_pHealth->SetBubblesVisible(visible);
    for (int32 i = 0; i < m_gridIconCount; ++i) m_rGridIcons[i]->SetVisible(false);
    if (m_pMeter) m_pMeter->SetVisibleAll(false);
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
    if (cheater && m_pCheaterIcon->HasSequence("cheaterIcon"))
        m_pCheaterIcon->PlaySequence("cheaterIcon", -1, 1.0f, true);

    m_gauges = Gauges();
    m_gauges.healthStyle = panel.healthStyle;
    m_gauges.maxHealth = 8 + 2 * int32(s.uPlayerHealthUpgrade);
    if (hero == 1) {
        m_gauges.extraHealth = 2 * int32(s.uPlayerHealthSpecial);
        m_gauges.maxHealth += m_gauges.extraHealth;
        m_gauges.meterBar = s.uPlayerMagicUpgrade == 0 ? 50 : s.uPlayerMagicUpgrade == 1 ? 75 : 100;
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

    m_pHealth->SetKind(m_gauges.healthStyle);
    m_pHealth->SetMaxHealth(m_gauges.maxHealth);
    m_pHealth->SetBonusCount(m_gauges.extraHealth, true);
    m_pHealth->SetBubblesVisible(true);
    RemoveExtras();
    ClearGrid();
    if (m_gauges.meterShown) {
        const tbVector3 icon = m_pMagicIcon->GetPosition();
        const tbVector3 at(icon.x - 0.35f, icon.y, icon.z);
        m_pMeter = new MeterHUD(&passMenu, at, at, m_gauges.meterKind, false);
        m_pMeter->SetValue(m_gauges.meterBar, m_gauges.meterBar);
        m_pMeter->SetVisibleAll(true);
        AddComponent(m_pMeter, true);
    }
    switch (hero) {
        case 0: ShowFirstHero(s); break;
        case 1: ShowAlchemist(s); break;
        case 2: ShowReaper(s); break;
        default: ShowKing(s); break;
    }

    ShowPortrait(s, hero, index);
}

void ProfileDisplay::ShowPortrait(const SaveData& s, uint32 hero, int32 index) {
    // The first hero's portrait follows the file's body; the others are their character-select
    // icons, the reaper's in its other look under its seventh armour or a cheat that asks for it.
    const char* path = hero == 0 ? BodySwap::GetPathOrSwapped(kPortraitRecord, (s.uBodyType & 1u) != 0)
                                 : HeroTypeDefs::GetHeroDef(hero).m_characterIcon;
    const char* sequence = "idle";
    int32 loops = -1;
    if (hero == 2) {
        const bool otherLook = s.uPlayerArmor == kReaperOtherLookArmor ||
                               g_sessionManager.CheatNameContains(s.m_rCheatName, kFlag_ReaperOtherLook);
        if (otherLook) sequence = "idleJS";
        loops = 1;
    } else if (hero == 3) {
        loops = 1;
    }
    if (MenuAnim::Load(m_pPortrait, path) && m_pPortrait->HasSequence(sequence))
        m_pPortrait->PlaySequence(sequence, loops, 1.0f, true);
    MenuAnim::SetPalette(m_pPortrait, HeroTypeDefs::GetPaletteIndex(hero, s.uPlayerArmor, 0, false, index));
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
