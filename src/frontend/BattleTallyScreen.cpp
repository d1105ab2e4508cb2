#include "frontend/BattleTallyScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/MenuSound.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "player/HudText.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr const char* kTallyStrings = "loctext/menus.stb";
constexpr const char* kTallyFont = "fonts/pressStart_8.fnt";
constexpr uint32 kTallyWhite = 0xFFFFFFFFu;
constexpr uint32 kTallyResultColor = 0xFF00B8FCu;
constexpr uint32 kTallyMixedTeamsColor = 0xFFFCC038u;
constexpr f32 kTallyStoryWeights[BattleTallyScreen::kTallyCategoryCount] = {1.0f, 4000.0f, -5000.0f, 2500.0f};
constexpr const char* kTallyCategoryTitles[BattleTallyScreen::kTallyCategoryCount] = {
    "stageTally_Score", "stageTally_KO", "stageTally_LivesRemaining", "stageTally_GoldCollected"};
constexpr const char* kTallyStoryTitles[BattleTallyScreen::kTallyCategoryCount] = {
    "stageTally_TargetScore", "stageTally_KO", "stageTally_Deaths", "stageTally_GoldCollected"};
constexpr const char* kTallyCategoryFormats[BattleTallyScreen::kTallyCategoryCount] = {
    "%s", "%s", "<b anim=HUD/HUD_battle.anb seq=heartIcon x=0.3 y=0.3></b>%s",
    "<b anim=HUD/HUD_battle.anb seq=gemIcon x=-0.1 y=0.3></b>%s"};
constexpr const char* kTallyStatKeys[BattleTallyScreen::kStatCount] = {
    "battle_tally_stat_ko",   "battle_tally_stat_deaths", "battle_tally_stat_damage", "battle_tally_stat_gems",
    "battle_tally_stat_food", "battle_tally_stat_powerup", "battle_tally_stat_time",  "battle_tally_stat_score",
    "battle_tally_target_hit", "battle_tally_stat_chain", "battle_tally_stat_ACC"};
constexpr const char* kTallyPlacings[4] = {"battle_tally_1", "battle_tally_2", "battle_tally_3", "battle_tally_4"};
constexpr int32 kTallyStoryOrder[BattleTallyScreen::kTallyCategoryCount] = {1, 2, 0, 3};
constexpr f32 kTallyFourColumns[4] = {-12.8f, -4.2f, 4.3f, 12.9f};
constexpr int32 kTallyFoodItems[] = {0, 2};
constexpr int32 kTallyOpenSound = 386, kTallyConfirmSound = 78, kTallyCancelSound = 77;
constexpr int32 kTallyKoSound = 192, kTallyCountSound = 170, kTallyResultSound = 384;
constexpr f32 kTallyColumnTop = 6.6f, kTallyColumnBase = -9.0f;
constexpr int32 kTallyStatCap = 9999, kTallyStatCapWide = 9999999;

int32 TallyClamp(int32 value, int32 low, int32 high) { return value < low ? low : (value > high ? high : value); }

f32 TallyClampF(f32 value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

BattleTallyScreen::BattleTallyScreen() {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    HudText::LoadStrings(m_strings, kTallyStrings, tbPlatform::GetInstance().GetLanguage());
    AddComponent(&m_sound, false);
    Build();
}

BattleTallyScreen::~BattleTallyScreen() {
    m_strings.Release();
    tbRenderPass::SetScreenClearColor(0xFF000000u);
}

const char* BattleTallyScreen::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* BattleTallyScreen::MakeText(const char* text, f32 x, f32 y, f32 z, uint32 colour, bool visible) {
    tbTextComponent* t = HudText::Make(this, kTallyFont, text, colour, visible);
    t->SetPosition(tbVector3(x, y, z));
    return t;
}

bool BattleTallyScreen::IsStoryKind() const { return BattleSettings::GetMode() == BattleSettings::kKind_Story; }

bool BattleTallyScreen::IsTargetsMode() const {
    return BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Targets;
}

f32 BattleTallyScreen::GetColumnX(int32 k, int32 n) {
    switch (n) {
        case 2: return (f32(k) - 0.5f) * 12.8f;
        case 3: return (f32(k) - 1.0f) * 9.6f;
        case 4: return (k >= 0 && k < 4) ? kTallyFourColumns[k] : 0.0f;
        default: return 0.0f;
    }
}

void BattleTallyScreen::FormatStatTime(f32 seconds, char* out, int32 size) {
    const f32 t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    const int32 h = int32(t / 3600.0f);
    const int32 m = int32(std::fmod(std::trunc(t / 60.0f), 60.0f));
    const int32 s = int32(std::fmod(std::trunc(t), 60.0f));
    if (h == 0) {
        std::snprintf(out, size_t(size), "%i:%02i:%02i", m, s, int32(std::fmod(std::trunc(t * 100.0f), 100.0f)));
    } else {
        std::snprintf(out, size_t(size), "%i:%02i:%02i", h, m, s);
    }
}

void BattleTallyScreen::GetBestColors(uint32 colour, uint32 out[3]) {
    for (int32 k = 0; k < 3; ++k) {
        uint32 entry = 0xFF000000u;
        for (int32 shift = 0; shift <= 16; shift += 8) {
            const int32 c = int32((colour >> shift) & 0xFFu);
            entry |= uint32(c + (255 - c) * k / 3) << shift;
        }
        out[k] = entry;
    }
}

void BattleTallyScreen::Build() {
    BuildColumns();
    BuildTitle();
    m_resultText = MakeText("", 0.0f, 5.0f, 0.0f, kTallyResultColor, false);
    m_resultText->SetBox(true, 32.0f, 0.0f, nullptr);
    m_resultText->SetAlignFlags(4);
    m_categoryText = MakeText("", 0.0f, 9.5f, 0.0f, kTallyWhite, false);
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot)) BuildStatRows(slot);
    }
    // The winners of the match count a win; with auto-balance on they also rise a level and
    // everybody else drops one.
    const bool balance = BattleSettings::GetOptions().autoBalance;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || !setup) continue;
        if (BattleResults::IsWinner(slot)) ++setup->winCount;
        if (!balance) continue;
        setup->autoBalanceLevel += BattleResults::IsWinner(slot) ? 1 : -1;
        if (setup->autoBalanceLevel < 0) setup->autoBalanceLevel = 0;
    }
    m_currentCategory = IsTargetsMode() ? kCategory_Score : kCategory_KOs;
    ComputeValues();
    if (g_sessionManager.IsFlagSet(kDemoFlag)) g_sessionManager.CountDemoTally();
}

void BattleTallyScreen::BuildColumns() {
    const bool story = IsStoryKind();
    m_columnCount = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, !story)) continue;
        BattleSettings::ResolveRandomCharacter(slot, true);
        m_column[slot] = m_columnCount++;
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const f32 x = GetColumnX(m_column[slot], m_columnCount);
        m_columnX[slot] = x;
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        char name[64];
        std::snprintf(name, sizeof(name), String(setup->computerLevel > 0 ? "menu_ai_short" : "menu_player_short"), slot + 1);
        m_nameText[slot] = MakeText(name, x + 0.1f, 0.0f, -5.0f, BattleSettings::GetPlayerColor(slot), true);
        m_placingText[slot] = MakeText("", x, 8.35f, -5.0f, kTallyWhite, false);
        m_readyText[slot] = MakeText(String("battle_tally_ready"), x, -2.0f, -5.0f, BattleSettings::GetPlayerColor(slot), false);
        m_valueText[slot] = MakeText("", x, 0.0f, -5.0f, kTallyWhite, false);
        m_fighter[slot] = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(m_fighter[slot], BattleCharacterTable::GetAnimBundle(setup->character + 1)) &&
            PaletteManager::Exists())
            m_fighter[slot]->GetRenderObject().m_palette =
                PaletteManager::GetInstance()->GetPalette(BattleSettings::GetTeamPalette(slot), true);
        AddComponent(m_fighter[slot], true);
        SetPose(slot, "idle", false);
        SetColumnHeight(slot, 0.0f);
    }
}

void BattleTallyScreen::BuildTitle() {
    const int32 kind = BattleSettings::GetMode();
    const int32 mode = BattleSettings::GetBattleMode();
    const char* kindTitle = kind == BattleSettings::kKind_Versus ? "title_battle_start"
                            : kind == BattleSettings::kKind_Story ? "title_battle_arcade"
                                                                  : nullptr;
    const char* modeTitle = nullptr;
    if (kind != BattleSettings::kKind_Story) {
        switch (mode) {
            case BattleSettings::kGameMode_Treasure: modeTitle = "battle_goal_gems"; break;
            case BattleSettings::kGameMode_Survival: modeTitle = "battle_mode_survival"; break;
            case 3: modeTitle = "title_battle_practice"; break;
            case BattleSettings::kGameMode_Targets: modeTitle = "battle_mode_targets"; break;
            default: break;
        }
    }
    char text[128] = "";
    if (kindTitle && modeTitle) {
        std::snprintf(text, sizeof(text), String("battle_stageTally_Results"), String(kindTitle), String(modeTitle));
    } else if (kindTitle || modeTitle) {
        std::snprintf(text, sizeof(text), String("battle_stageTally_Results_Single"), String(kindTitle ? kindTitle : modeTitle));
    }
    m_titleText = MakeText(text, 0.0f, 11.15f, 15.0f, kTallyWhite, true);
}

f32 BattleTallyScreen::GetWeight(int32 category) const {
    if (category < 0 || category >= kTallyCategoryCount) return 0.0f;
    return IsStoryKind() ? kTallyStoryWeights[category] : 1.0f;
}

int32 BattleTallyScreen::GetWeighted(int32 slot, int32 category) const {
    return (IsSlot(slot) && category >= 0 && category < kTallyCategoryCount) ? m_weighted[slot][category] : 0;
}

int32 BattleTallyScreen::GetPlayerCategoryValue(int32 slot, int32 category) const {
    const bool story = IsStoryKind();
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    const BattleResults::Record* kept = BattleResults::Get(slot, story);
    if (!own || !kept) return 0;
    switch (category) {
        case kCategory_Score: return own->gems;
        case kCategory_KOs: return kept->kos;
        case kCategory_Lives: return story ? kept->deaths : BattleSettings::GetStockCount(slot) - kept->deaths;
        case kCategory_Gold: return kept->gems;
        default: return 0;
    }
}

int32 BattleTallyScreen::GetCategoryValue(int32 slot, int32 category) const {
    if (IsTargetsMode() || IsStoryKind()) return GetPlayerCategoryValue(slot, category);
    const int32 team = BattleSettings::GetColorIndex(slot);
    int32 sum = 0;
    for (int32 other = 0; other < kSlotCount; ++other) {
        if (IsPresent(other) && BattleSettings::GetColorIndex(other) == team) sum += GetPlayerCategoryValue(other, category);
    }
    return sum;
}

void BattleTallyScreen::ComputeValues() {
    const bool story = IsStoryKind();
    const bool treasure = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        // With a stock the lives left decide who is out of the treasure match.
        m_out[slot] = treasure && BattleSettings::GetOptions().stock != 0 && GetCategoryValue(slot, kCategory_Lives) <= 0;
        m_anyOut = m_anyOut || m_out[slot];
    }
    for (int32& largest : m_largest) largest = 0;
    m_largestTotal = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        int32 total = 0;
        for (int32 category = 0; category < kTallyCategoryCount; ++category) {
            const bool skipped = !story && category == (treasure ? kCategory_Lives : kCategory_Gold);
            const int32 value = skipped ? 0 : int32(f32(GetCategoryValue(slot, category)) * GetWeight(category));
            m_weighted[slot][category] = value;
            if (value > m_largest[category]) m_largest[category] = value;
            total += value;
        }
        m_total[slot] = total < 0 ? 0 : total;
        if (m_total[slot] > m_largestTotal) m_largestTotal = m_total[slot];
    }
    if (m_largestTotal > kTotalCap) m_largestTotal = kTotalCap;
    // The counting adds each category's value on top of the running totals.
    for (int32& total : m_total) total = 0;
}

void BattleTallyScreen::SetColumnHeight(int32 slot, f32 height) {
    if (!IsSlot(slot)) return;
    m_height[slot] = TallyClampF(height);
    const f32 top = m_height[slot] * kTallyColumnTop + kTallyColumnBase;
    if (m_nameText[slot]) m_nameText[slot]->SetPosition(tbVector3(m_columnX[slot] + 0.1f, top - 2.2f, -5.0f));
    if (m_valueText[slot]) m_valueText[slot]->SetPosition(tbVector3(m_columnX[slot], top + 3.0f, -5.0f));
    if (m_fighter[slot]) m_fighter[slot]->SetOffset(tbVector3(m_columnX[slot], top - 0.2f, -10.0f));
}

void BattleTallyScreen::SetPose(int32 slot, const char* pose, bool once) {
    if (!IsSlot(slot)) return;
    m_pose[slot] = pose;
    tbAnimComponent* sprite = m_fighter[slot];
    if (sprite && sprite->CanPlaySequence(pose)) sprite->PlaySequence(pose, once ? 1 : -1, 1.0f, true);
}

void BattleTallyScreen::UpdatePoses() {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        tbAnimComponent* sprite = m_fighter[slot];
        if (!IsPresent(slot) || !sprite) continue;
        // A celebration runs its intro, its loop, then its outro and holds.
        if (std::strcmp(m_pose[slot], "celebrateIntro") == 0 && sprite->HasFinished("celebrateIntro")) {
            SetPose(slot, "celebrate", false);
        } else if (std::strcmp(m_pose[slot], "celebrateOutro") == 0 && sprite->HasFinished("celebrateOutro") &&
                   sprite->CanPlaySequence("celebrateOutroHold")) {
            SetPose(slot, "celebrateOutroHold", false);
        }
        // A fighter still standing crouches while its player holds down.
        const bool down = SlotPressed(slot, "down");
        if (down && std::strcmp(m_pose[slot], "idle") == 0) SetPose(slot, "idleDown", false);
        if (!down && std::strcmp(m_pose[slot], "idleDown") == 0) SetPose(slot, "idle", false);
    }
}

bool BattleTallyScreen::SlotPressed(int32 slot, const char* action) const {
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    if (!setup || setup->computerLevel > 0 || slot >= BattleSettings::kJoinSlotCount) return false;
    const int32 channel = tbInput::GetPlayerChannel(slot);
    const tbController* controller = channel >= 0 ? tbInput::GetController(channel) : nullptr;
    return controller && controller->ActionPressed(action) != 0.0f;
}

bool BattleTallyScreen::HumanPressed(const char* action) const {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot) && SlotPressed(slot, action)) return true;
    }
    return false;
}

void BattleTallyScreen::SetState(int32 state) { m_requested = state; }

void BattleTallyScreen::EnterState(int32 state) {
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case kState_Counting:
            for (bool& finished : m_finished) finished = false;
            ShowCategory();
            for (int32 slot = 0; slot < kSlotCount; ++slot) {
                if (IsPresent(slot) && !m_out[slot] && std::strcmp(m_pose[slot], "idleDown") != 0 &&
                    std::strcmp(m_pose[slot], "idle") != 0)
                    SetPose(slot, "idle", false);
            }
            break;
        case kState_Spotlight: EnterSpotlight(); break;
        case kState_SlideOut:
            for (int32 i = 0; i < m_winnerCount; ++i) SetColumnHeight(m_winners[i], 1.0f);
            break;
        case kState_Results: EnterResults(); break;
        default: break;
    }
}

void BattleTallyScreen::ShowCategory() {
    TB_ASSERT(m_currentCategory < kTallyCategoryCount, "m_currentCategory < kTallyCategoryCount");
    if (m_currentCategory >= kTallyCategoryCount) {
        SetState(kState_Spotlight);
        return;
    }
    const char* const* titles = IsStoryKind() ? kTallyStoryTitles : kTallyCategoryTitles;
    m_categoryText->SetText(String(titles[m_currentCategory]));
    m_categoryText->SetVisible(true);
}

void BattleTallyScreen::UpdateCounting(bool pressed) {
    const int32 category = m_currentCategory;
    if (category < 0 || category >= kTallyCategoryCount) return;
    const bool story = IsStoryKind();
    const int32 largest = m_largest[category];
    // The count runs at least 2.4 a second and never longer than 3 s, for the story's negative
    // deaths as for the rest: its pace follows the largest size of a value.
    int32 widest = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const int32 value = IsPresent(slot) ? m_weighted[slot][category] : 0;
        if ((value < 0 ? -value : value) > widest) widest = value < 0 ? -value : value;
    }
    const f32 t = m_stateTime - 0.4f;
    f32 count = t <= 0.0f ? 0.0f : std::fmax(t * 2.4f, t / 3.0f * f32(widest));
    if (pressed) count = f32(kTotalCap) * 100.0f;
    bool changed = false, all = true;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const int32 value = m_weighted[slot][category];
        const int32 step = value >= 0 ? int32(std::fmin(count, f32(value))) : -int32(std::fmin(count, f32(-value)));
        int32 number = story ? step + m_total[slot] : step;
        number = TallyClamp(number, 0, kTotalCap);
        if (number != m_shown[slot] || m_stateTime <= 0.0f) changed = changed || number != m_shown[slot];
        m_shown[slot] = number;
        m_finished[slot] = step == value;
        all = all && m_finished[slot];
        char digits[16], text[128];
        std::snprintf(digits, sizeof(digits), "%i", number);
        std::snprintf(text, sizeof(text), kTallyCategoryFormats[category], digits);
        m_valueText[slot]->SetText(text);
        m_valueText[slot]->SetVisible(true);
        f32 h;
        if (story) {
            h = m_largestTotal > 0 ? f32(number) / f32(m_largestTotal) : 0.0f;
        } else {
            const f32 f = largest > 0 ? TallyClampF(f32(step) / f32(largest)) : 0.0f;
            h = category == kCategory_Score ? f : (category == kCategory_KOs ? 0.4f * f : 0.4f + 0.6f * f);
        }
        SetColumnHeight(slot, h);
    }
    if (changed) {
        if (category == kCategory_KOs) {
            if (m_lastKoSound < 0.0f || m_stateTime - m_lastKoSound >= 0.07f) {
                MenuSound::Play(m_sound, kTallyKoSound, MenuSound::kScene_Game);
                m_lastKoSound = m_stateTime;
            }
        } else {
            MenuSound::Play(m_sound, kTallyCountSound, MenuSound::kScene_Game);
        }
    }
    if (all && (m_stateTime >= 1.0f || pressed)) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (!IsPresent(slot)) continue;
            m_total[slot] += m_weighted[slot][category];
            if (m_total[slot] < 0) m_total[slot] = 0;
        }
        SetState(kState_Pause);
    }
}

void BattleTallyScreen::NextCategory() {
    const int32 current = m_currentCategory;
    if (IsStoryKind()) {
        int32 at = 0;
        while (at < kTallyCategoryCount && kTallyStoryOrder[at] != current) ++at;
        if (at + 1 >= kTallyCategoryCount) {
            SetState(kState_Results);
            return;
        }
        m_currentCategory = kTallyStoryOrder[at + 1];
        SetState(kState_Counting);
        return;
    }
    if (IsTargetsMode()) {
        SetState(kState_Results);
        return;
    }
    const bool survival = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Survival;
    int32 next = -1;
    if (survival) {
        next = current == kCategory_KOs ? kCategory_Lives : -1;
    } else if (current == kCategory_KOs) {
        next = m_anyOut ? kCategory_Lives : kCategory_Gold;
    } else if (current == kCategory_Lives) {
        next = kCategory_Gold;
    }
    if (next < 0) {
        SetState(kState_Spotlight);
        return;
    }
    if (next == kCategory_Gold) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (IsPresent(slot) && m_out[slot]) SetPose(slot, "death", true);
        }
    }
    m_currentCategory = next;
    SetState(kState_Counting);
}

void BattleTallyScreen::EnterSpotlight() {
    m_winnerCount = 0;
    for (int32 slot = 0; slot < kSlotCount && m_winnerCount < 4; ++slot) {
        if (IsPresent(slot) && BattleResults::IsWinner(slot)) m_winners[m_winnerCount++] = slot;
    }
    bool mixed = false;
    for (int32 i = 1; i < m_winnerCount; ++i) {
        mixed = mixed || BattleSettings::GetColorIndex(m_winners[i]) != BattleSettings::GetColorIndex(m_winners[0]);
    }
    if (m_winnerCount == 0 || IsTargetsMode() || IsStoryKind() || mixed) {
        SetState(kState_Results);
        return;
    }
    MenuSound::Play(m_sound, kTallyOpenSound, MenuSound::kScene_Game);
}

void BattleTallyScreen::EnterResults() {
    MenuSound::Play(m_sound, kTallyResultSound, MenuSound::kScene_Game);
    const bool story = IsStoryKind();
    if (story) {
        int32 best = 0;
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (IsPresent(slot) && m_total[slot] > best) best = m_total[slot];
        }
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (IsPresent(slot)) BattleResults::SetWinner(slot, m_total[slot] == best);
        }
    }
    m_winnerCount = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot) || !BattleResults::IsWinner(slot)) continue;
        m_winners[m_winnerCount++] = slot;
        SetColumnHeight(slot, 1.0f);
    }
    m_singleWinner = m_winnerCount == 1 ? m_winners[0] : -1;
    for (int32 slot = 0; slot < kSlotCount && story; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (IsPresent(slot) && setup) setup->lastStoryPlacing = (BattleResults::IsWinner(slot) || m_winnerCount == 0) ? 0 : 1;
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || !setup || setup->lastPlacement < 0) continue;
        m_placingText[slot]->SetText(String(kTallyPlacings[TallyClamp(setup->lastPlacement, 0, 3)]));
        m_placingText[slot]->SetVisible(true);
    }

    char text[256];
    uint32 colour = kTallyResultColor;
    if (IsTargetsMode()) {
        int32 sum = 0;
        for (int32 slot = 0; slot < kSlotCount; ++slot) sum += IsPresent(slot) ? GetPlayerCategoryValue(slot, kCategory_Score) : 0;
        const int32 index = BattleTargetManager::GetTargetIndex();
        const bool record = sum > int32(BattleSettings::GetTargetHighScore(index, true));
        std::snprintf(text, sizeof(text), "%s %i", String(record ? "stageTally_NewHighScore" : "stageTally_HighScore"), sum);
        if (record) BattleSettings::SetTargetHighScore(index, true, uint32(sum));
        if (sum > int32(BattleSettings::GetTargetHighScore(index, false))) {
            BattleSettings::SetTargetHighScore(index, false, uint32(sum));
            BattleSettings::SaveIfAllowed();
        } else if (record) {
            BattleSettings::SaveIfAllowed();
        }
    } else if (m_winnerCount == 0) {
        std::snprintf(text, sizeof(text), "%s", String("battle_draw"));
    } else {
        bool mixed = false;
        for (int32 i = 1; i < m_winnerCount; ++i)
            mixed = mixed || BattleSettings::GetColorIndex(m_winners[i]) != BattleSettings::GetColorIndex(m_winners[0]);
        std::snprintf(text, sizeof(text), "%s%s", String(mixed ? "battle_draw_m" : "stageTally_Winner"), m_winnerCount == 1 ? " " : "\n");
        for (int32 i = 0; i < m_winnerCount; ++i) {
            const int32 slot = m_winners[i];
            const bool computer = BattleSettings::GetSlot(slot)->computerLevel > 0;
            char name[64];
            std::snprintf(name, sizeof(name), String(computer ? "menu_ai_short" : "menu_player_short"), slot + 1);
            std::strncat(text, name, sizeof(text) - std::strlen(text) - 2);
            if (i + 1 < m_winnerCount) std::strncat(text, " ", sizeof(text) - std::strlen(text) - 1);
            colour = BattleSettings::GetPlayerColor(slot);
        }
        if (mixed) colour = kTallyMixedTeamsColor;
    }
    m_resultText->SetText(text);
    m_resultText->SetColor(colour);
    m_resultText->SetVisible(true);
    m_categoryText->SetVisible(false);

    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const bool crier = BattleSettings::GetSlot(slot)->character == 11;
        if (BattleResults::IsWinner(slot)) {
            const bool intro = m_fighter[slot] && m_fighter[slot]->CanPlaySequence("celebrateIntro");
            SetPose(slot, intro ? "celebrateIntro" : "celebrate", intro);
        } else if (!m_out[slot]) {
            SetPose(slot, crier ? "cry" : "death", !crier);
        }
    }
}

void BattleTallyScreen::UpdateReady(f32 dt) {
    const f32 t = m_stateTime;
    bool humanWaiting = false;
    bool pressedNow = false;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || setup->computerLevel > 0) continue;
        if (t >= 2.0f && !m_ready[slot] && (SlotPressed(slot, "buttonA") || SlotPressed(slot, "start"))) {
            m_ready[slot] = true;
            m_readyTime[slot] = 0.0f;
            m_humanPressed = pressedNow = true;
            MenuSound::Play(m_sound, kTallyConfirmSound, MenuSound::kScene_Game);
        } else if (m_ready[slot] && !m_locked && SlotPressed(slot, "buttonB")) {
            m_ready[slot] = false;
            MenuSound::Play(m_sound, kTallyCancelSound, MenuSound::kScene_Game);
        }
        humanWaiting = humanWaiting || !m_ready[slot];
    }
    (void)pressedNow;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || setup->computerLevel == 0 || t < 2.0f) continue;
        if (!humanWaiting && !m_ready[slot]) {
            m_ready[slot] = true;
            m_readyTime[slot] = 0.0f;
        } else if (humanWaiting && !m_locked) {
            m_ready[slot] = false;
        }
    }
    if (t >= kReadyLock || (m_humanPressed && t >= kReadyLockAfterPress)) {
        m_locked = true;
        for (int32 slot = 0; slot < kSlotCount; ++slot) m_ready[slot] = m_ready[slot] || IsPresent(slot);
    }
    bool everyone = true;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        if (m_ready[slot]) m_readyTime[slot] += dt;
        everyone = everyone && m_ready[slot] && (m_locked || m_readyTime[slot] >= 1.0f);
        m_readyText[slot]->SetVisible(m_ready[slot]);
        const bool blinkWhite = m_readyTime[slot] < 0.6f && std::fmod(m_readyTime[slot], 0.2f) > 0.1f;
        m_readyText[slot]->SetColor(blinkWhite ? kTallyWhite : BattleSettings::GetPlayerColor(slot));
        for (int32 index = 0; index < kStatCount; ++index) {
            if (m_statLabel[slot][index] && t >= 2.0f) m_statLabel[slot][index]->SetVisible(!m_ready[slot] || m_locked);
            if (m_statValue[slot][index] && t >= 2.0f) m_statValue[slot][index]->SetVisible(!m_ready[slot] || m_locked);
        }
    }
    if (t > 2.5f && everyone && !tbGameFlow::IsChangingState()) Leave();
}

void BattleTallyScreen::UpdateState(f32 dt) {
    const f32 before = m_stateTime;
    m_stateTime += dt;
    const f32 t = m_stateTime;
    const bool press = HumanPressed("buttonA") || HumanPressed("start");
    switch (m_state) {
        case kState_Opening:
            if (t >= 2.0f || (t > 0.25f && press)) SetState(kState_Counting);
            break;
        case kState_Counting: UpdateCounting(press && t > 0.4f); break;
        case kState_Pause:
            if (t >= 2.0f || (t > 0.25f && press)) NextCategory();
            break;
        case kState_Spotlight:
            // The victory line's dialogue is the spotlight's own clock: two seconds of it.
            if (t > 2.0f) SetState(kState_SlideOut);
            break;
        case kState_SlideOut:
            if (t >= f32(m_winnerCount - 1) * 0.1f + 0.4f) SetState(kState_Results);
            break;
        case kState_Results:
            if (before < 2.0f && t >= 2.0f) ShowStatPanels();
            if (t > 1.0f) {
                for (int32 slot = 0; slot < kSlotCount; ++slot) {
                    if (IsPresent(slot) && !BattleResults::IsWinner(slot) && !m_out[slot] && m_height[slot] > 0.0f)
                        SetColumnHeight(slot, m_height[slot] - 2.0f * dt / 2.5f);
                }
            }
            UpdateReady(dt);
            break;
        default: break;
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (m_placingText[slot]) m_placingText[slot]->SetColor(kTallyWhite);
    }
    UpdatePoses();
}

void BattleTallyScreen::Update(float dt) {
    if (m_requested != m_state) EnterState(m_requested);
    UpdateState(dt);
    tbEnv::Update(dt);
}

void BattleTallyScreen::Leave() {
    ++m_leaveCount;
    if (g_sessionManager.IsFlagSet(kDemoFlag) && g_sessionManager.GetDemoTallyCount() >= kDemoTallies &&
        !g_sessionManager.IsDemoContinue()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEMOEND, 6, 5);
        return;
    }
    int32 next = tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_STORY_OUTRO ? GAMESTATE_BATTLE_TITLE : GAMESTATE_BATTLE_SETUP;
    const int32 kind = BattleSettings::GetMode();
    const bool revealKind = kind == BattleSettings::kKind_Versus || kind == BattleSettings::kKind_Targets ||
                            tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_STORY_OUTRO;
    if (revealKind && BattleUnlocks::HasUnseenUnlock()) {
        BattleSettings::SetUnlockShowReturnState(next);
        next = GAMESTATE_BATTLE_UNLOCKS_SHOW;
    }
    tbGameFlow::ChangeState(next, 6, 5);
}

// --- Statistics panels -------------------------------------------------------------------------

int32 BattleTallyScreen::GetStat(int32 slot, int32 index) const {
    const bool story = IsStoryKind();
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    const BattleResults::Record* kept = BattleResults::Get(slot, story);
    if (!own || !kept) return 0;
    switch (index) {
        case kStat_KOs: return kept->kos;
        case kStat_Deaths: return kept->deaths;
        case kStat_Damage: return kept->damage / 2;
        case kStat_Gems: return kept->gems;
        case kStat_Food: return kept->food;
        case kStat_Powerups: return kept->powerups;
        case kStat_Time: return story ? 0 : int32(own->runTime);
        case kStat_Score: return story ? 0 : own->gems;
        case kStat_TargetsHit: return story ? 0 : own->targetsHit;
        case kStat_Chain: return story ? 0 : own->chain;
        case kStat_Accuracy: return story ? 0 : own->accuracy;
        default: return 0;
    }
}

void BattleTallyScreen::BuildStatRows(int32 slot) {
    const bool targets = IsTargetsMode();
    const BattleSettings::Options& options = BattleSettings::GetOptions();
    const bool items = options.itemFrequency != 0 && options.itemsOn;
    bool food = false;
    for (int32 item : kTallyFoodItems) {
        const BattleItem* entry = BattleItemTable::Get(item);
        food = food || (entry && BattleSettings::IsItemEnabled(entry->itemId));
    }
    bool shown[kStatCount] = {};
    if (targets) {
        for (int32 index = kStat_Time; index <= kStat_Accuracy; ++index) shown[index] = true;
    } else {
        shown[kStat_KOs] = shown[kStat_Deaths] = shown[kStat_Damage] = true;
        shown[kStat_Gems] = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure;
        shown[kStat_Food] = items && food;
        shown[kStat_Powerups] = items && IsAnyBattlePowerupEnabled();
    }
    const bool wide = targets || BattleSettings::GetMode() == BattleSettings::kKind_Targets || IsStoryKind();
    const f32 w = wide ? 1.6f : 0.0f;
    const bool leftOut = !targets && !(shown[kStat_Gems] && shown[kStat_Food] && shown[kStat_Powerups]);
    const f32 y0 = leftOut ? -4.8f : -4.25f;
    const f32 x = m_columnX[slot];
    int32 row = 0;
    for (int32 index = 0; index < kStatCount; ++index) {
        if (!shown[index]) continue;
        const f32 y = y0 - f32(row++) * 1.0f;
        m_statLabel[slot][index] = MakeText("", x - 3.5f - w, y, -6.0f, kTallyWhite, false);
        m_statLabel[slot][index]->SetAlignFlags(1);
        m_statValue[slot][index] = MakeText("", x + 3.6f + w, y - 0.4f, -6.0f, kTallyWhite, false);
        m_statValue[slot][index]->SetAlignFlags(10);
    }
    for (int32 index = 0; index < kStatCount; ++index) {
        if (shown[index]) SetStatRow(slot, index);
    }
}

void BattleTallyScreen::SetStatRow(int32 slot, int32 index) {
    if (!IsSlot(slot) || index < 0 || index >= kStatCount || !m_statLabel[slot][index]) return;
    m_statLabel[slot][index]->SetText(String(kTallyStatKeys[index]));
    char text[32];
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    if (index == kStat_Time) {
        FormatStatTime(own ? own->runTime : 0.0f, text, int32(sizeof(text)));
    } else {
        const bool wide = IsTargetsMode() || BattleSettings::GetMode() == BattleSettings::kKind_Targets || IsStoryKind();
        const int32 cap = wide ? kTallyStatCapWide : kTallyStatCap;
        const int32 value = GetStat(slot, index) > cap ? cap : GetStat(slot, index);
        std::snprintf(text, sizeof(text), index == kStat_Accuracy ? "%i%%" : "%i", value);
    }
    m_statValue[slot][index]->SetText(text);

    // A value is best when no other present fighter beats it; a best count must be above 0,
    // while the fewest deaths may be none.
    const int32 mine = index == kStat_Time && own ? int32(own->runTime * 100.0f) : GetStat(slot, index);
    bool best = index == kStat_Deaths || mine > 0;
    int32 present = 0;
    for (int32 other = 0; other < kSlotCount; ++other) {
        if (!IsPresent(other)) continue;
        ++present;
        if (other == slot) continue;
        const BattleResults::Record* theirs = BattleResults::Get(other, false);
        const int32 value = index == kStat_Time && theirs ? int32(theirs->runTime * 100.0f) : GetStat(other, index);
        best = best && (index == kStat_Deaths ? mine <= value : mine >= value);
    }
    m_statBest[slot][index] = best && present >= 2;
    const uint32 colour = m_statBest[slot][index] ? BattleSettings::GetPlayerColor(slot) : kTallyWhite;
    m_statLabel[slot][index]->SetColor(colour);
    m_statValue[slot][index]->SetColor(colour);
}

void BattleTallyScreen::ShowStatPanels() {
    MenuSound::Play(m_sound, kTallyOpenSound, MenuSound::kScene_Game);
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        for (int32 index = 0; index < kStatCount; ++index) {
            if (m_statLabel[slot][index]) m_statLabel[slot][index]->SetVisible(true);
            if (m_statValue[slot][index]) m_statValue[slot][index]->SetVisible(true);
        }
    }
}

bool BattleTallyScreen::IsStatShown(int32 slot, int32 index) const { return GetStatLabel(slot, index) != nullptr; }

bool BattleTallyScreen::IsStatBest(int32 slot, int32 index) const {
    return IsSlot(slot) && index >= 0 && index < kStatCount && m_statBest[slot][index];
}

tbTextComponent* BattleTallyScreen::GetStatValue(int32 slot, int32 index) const {
    return (IsSlot(slot) && index >= 0 && index < kStatCount) ? m_statValue[slot][index] : nullptr;
}

tbTextComponent* BattleTallyScreen::GetStatLabel(int32 slot, int32 index) const {
    return (IsSlot(slot) && index >= 0 && index < kStatCount) ? m_statLabel[slot][index] : nullptr;
}
