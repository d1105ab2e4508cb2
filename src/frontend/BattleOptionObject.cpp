#include "frontend/BattleOptionObject.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/VersusWideLanguage.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/BattleTeamPanel.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/MenuGroupList.h"
#include "menus/MessagePrompt.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleItemTable.h"

namespace {
using BattleOptionRow = OptionMenuObject::Option;

constexpr BattleOptionRow kOptionOffOn[] = {{"option_off", 0.0f}, {"option_on", 1.0f}};
constexpr BattleOptionRow kOptionModes[] = {
    {"battle_mode_rirozudo", 0.0f}, {"battle_mode_survival", 1.0f}, {"battle_mode_roulette", 2.0f}};
constexpr BattleOptionRow kOptionTimes[] = {
    {"battle_option_stage_default", 0.0f}, {"battle_option_minutesf", 0.5f}, {"battle_option_minute", 1.0f},
    {"battle_option_minutesf", 1.5f},      {"battle_option_minutes", 2.0f},  {"battle_option_minutesf", 2.5f},
    {"battle_option_minutes", 3.0f},       {"battle_option_minutesf", 3.5f}, {"battle_option_minutes", 4.0f},
    {"battle_option_minutes", 5.0f},       {"battle_option_minutes", 6.0f},  {"battle_option_minutes", 7.0f},
    {"battle_option_minutes", 8.0f},       {"battle_option_minutes", 9.0f},  {"battle_option_minutes", 10.0f},
    {"battle_option_unlimited", -1.0f}};
constexpr BattleOptionRow kOptionTeams[] = {
    {"option_off", 0.0f}, {"battle_option_team_shuffle", 1.0f}, {"option_on", 2.0f}};
constexpr BattleOptionRow kOptionLeaders[] = {{"battle_option_leader_first", 0.0f},
                                              {"battle_option_leader_loser", 1.0f},
                                              {"battle_option_leader_winner", 2.0f},
                                              {"battle_option_leader_random", 3.0f},
                                              {"battle_option_leader_turns", 4.0f}};
constexpr BattleOptionRow kOptionHazards[] = {
    {"option_off", 0.0f}, {"option_on", 1.0f}, {"battle_option_leader_random", 2.0f}};
constexpr BattleOptionRow kOptionFrequencies[] = {{"battle_item_frequency_none", 0.0f},
                                                  {"battle_item_frequency_low", 1.0f},
                                                  {"battle_item_frequency_med", 2.0f},
                                                  {"battle_item_frequency_high", 3.0f}};
constexpr const char* kOptionCheatLabels[BattleOptionObject::kCheatRowCount] = {
    "battle_cheat_jump",   "battle_cheat_run",          "battle_cheat_giant",  "battle_cheat_knock",
    "battle_cheat_damage", "battle_cheat_playerignore", "battle_cheat_health", "battle_cheat_allgems",
    "battle_cheat_slow",   "battle_cheat_fast",         "battle_cheat_bumkel", "battle_cheat_fairy",
    "battle_cheat_wind"};
constexpr int32 kOptionStockMax = 9, kOptionStockShort = 5;
constexpr int32 kOptionGemFactorHalf = 30, kOptionGemFactorOneHalf = 31, kOptionGemFactorDouble = 32;
constexpr int32 kOptionGemCountMax = 20;
constexpr int32 kOptionTreasureStock = 5, kOptionSurvivalStock = 3;
/// The stock a player set, kept through a mode change inside the new mode's list: survival's
/// runs from 1 to one past the short list and has no unlimited stock; the others', after
/// survival, end at the short list.
int32 OptionKeptStock(int32 stock, bool survival) {
    if (survival)
        return stock < 1 ? kOptionSurvivalStock : (stock > kOptionStockShort + 1 ? kOptionStockShort + 1 : stock);
    return stock > kOptionStockShort ? kOptionStockShort : stock;
}
constexpr f32 kOptionSurvivalTime = 3.0f;
constexpr f32 kOptionUnlimitedAbove = 10.0f;
constexpr uint32 kOptionGrey = 0xFF606060u, kOptionWhite = 0xFFFFFFFFu;
/// The chosen row's name, in the arrows' yellow (red in the lowest byte): the cursor that stays
/// while its arrows blink.
constexpr uint32 kOptionChosen = 0xFF38C0F8u;
constexpr const char* kOptionItemIcons = "HUD/HUD_battleItemsMenu.anb";
constexpr int32 kOptionIconFrequency = 16, kOptionIconPowerups = 15, kOptionIconPlatters = 11, kOptionIconBubbles = 14;
constexpr f32 kOptionPopupRowStep = 1.6f, kOptionItemRowStep = 1.7f, kOptionPopupTop = 6.5f;
constexpr f32 kOptionPopupZ = -20.0f;
constexpr int32 kOptionItemRowsShown = 8, kOptionCheatRowsShown = 9;

const char* OptionLabel(int32 kind) {
    switch (kind) {
        case BattleOptionObject::kKind_Mode: return "battle_option_mode";
        case BattleOptionObject::kKind_TimeLimit: return "battle_option_timelimit";
        case BattleOptionObject::kKind_Stock: return "battle_option_stock";
        case BattleOptionObject::kKind_Gems: return "battle_option_gems";
        case BattleOptionObject::kKind_SuddenDeath: return "battle_option_suddendeath";
        case BattleOptionObject::kKind_Teams: return "battle_team";
        case BattleOptionObject::kKind_AutoBalance: return "battle_option_autobalance";
        case BattleOptionObject::kKind_Leader: return "battle_option_leader";
        case BattleOptionObject::kKind_Hazards: return "battle_option_hazard";
        case BattleOptionObject::kKind_Items: return "battle_option_items";
        case BattleOptionObject::kKind_Cheats: return "battle_cheats";
        case BattleOptionObject::kKind_ItemFrequency: return "battle_item_frequency";
        case BattleOptionObject::kKind_Powerups: return "battle_item_powerups";
        case BattleOptionObject::kKind_Platters: return "battle_item_platters";
        case BattleOptionObject::kKind_Bubbles: return "battle_item_bubbles";
        default: break;
    }
    if (kind >= BattleOptionObject::kKind_FirstItem && kind <= BattleOptionObject::kKind_LastItem)
        return g_battleItems[kind - BattleOptionObject::kKind_FirstItem].nameKey;
    if (kind >= BattleOptionObject::kKind_FirstCheat && kind <= BattleOptionObject::kKind_LastCheat)
        return kOptionCheatLabels[kind - BattleOptionObject::kKind_FirstCheat];
    return "";
}

bool OptionIsItemRow(int32 kind) {
    return kind >= BattleOptionObject::kKind_ItemFrequency && kind <= BattleOptionObject::kKind_LastItem;
}

void OptionSetItemGroup(bool (*member)(const BattleItem&), bool on) {
    for (const BattleItem& item : g_battleItems) {
        if (member(item)) BattleSettings::SetItemEnabled(item.itemId, on);
    }
}

void OptionEnableAllItems(bool on) {
    OptionSetItemGroup([](const BattleItem&) { return true; }, on);
}

bool OptionAnyItemEnabled() {
    for (const BattleItem& item : g_battleItems) {
        if (BattleSettings::IsItemEnabled(item.itemId)) return true;
    }
    return false;
}

int32 OptionFind(const std::vector<BattleOptionRow>& options, f32 value) {
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].value == value) return int32(i);
    }
    return -1;
}

/// The icon bundle is data: a frame it lacks leaves the icon as it is.
void OptionSetIconFrame(tbAnimComponent* icon, int32 frame) {
    if (icon && frame >= 0 && frame < icon->GetFrameCount()) icon->SetFrame(frame);
}

bool OptionShoulderPressed(const tbController* controller, bool* left, bool* right) {
    *left = controller && controller->ActionPressed("buttonL") != 0.0f;
    *right = controller && controller->ActionPressed("buttonR") != 0.0f;
    return *left || *right;
}
}  // namespace

BattleOptionObject::BattleOptionObject(BattleSetupMenuEnv* screen, tbMenuManager* menu, uint32 id, const tbVector3& at,
                                       int32 kind)
    : OptionMenuObject(menu, {id, OptionLabel(kind), kType_List, at, &passMenu}, 0), m_screen(screen), m_kind(kind) {
    m_isButton = true;
    BuildList();
    const bool wide = VersusWideLanguage::IsSet();
    const bool cheat = kind >= kKind_FirstCheat;
    f32 column = OptionIsItemRow(kind) ? 17.0f : (cheat ? 17.5f : 14.0f);
    if (wide) column = OptionIsItemRow(kind) ? 25.0f : (cheat ? 25.2f : 32.0f);
    SetValueTextX(column);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (OptionIsItemRow(kind)) {
        f32 shift = 0.0f;
        if (language == 9 || language == 10 || language == 11) shift = 0.6f;
        if (language == 5) shift = 0.2f;
        if (shift != 0.0f && m_label) m_label->SetPosition(m_label->GetPosition() + tbVector3(shift, 0.0f, 0.0f));
        int32 frame = -1;
        if (kind == kKind_ItemFrequency) frame = kOptionIconFrequency + BattleSettings::GetOptions().itemFrequency;
        if (kind == kKind_Powerups) frame = kOptionIconPowerups;
        if (kind == kKind_Platters) frame = kOptionIconPlatters;
        if (kind == kKind_Bubbles) frame = kOptionIconBubbles;
        if (kind >= kKind_FirstItem) frame = g_battleItems[kind - kKind_FirstItem].iconFrame;
        m_icon = MenuAnim::Make(&passMenu, kOptionItemIcons, "idle", tbVector3(at.x - 1.2f, at.y, at.z - 0.1f));
        // The icon scrolls with its row.
        m_icon->SetFollowTarget(GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_icon->SetOffset(tbVector3(-1.2f, 0.0f, -0.1f));
        OptionSetIconFrame(m_icon, frame);
        AddComponent(m_icon, true);
    }
    m_teamsWereOn = BattleSettings::AreTeamsActive();
    SavePalettesAndTeams();
    Reread();
}

BattleOptionObject::~BattleOptionObject() {
    RemovePopup();
    delete m_prompt;
    m_prompt = nullptr;
    if (m_screen && m_screen->GetOpenOptionRow() == this) m_screen->SetOpenOptionRow(nullptr);
    BattleSettings::Options& options = BattleSettings::GetOptions();
    if (m_kind == kKind_TimeLimit && options.timeLimit > kOptionUnlimitedAbove) options.timeLimit = -1.0f;
    if (m_kind == kKind_AutoBalance && !options.autoBalance) {
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::GetSlot(i)->autoBalanceLevel = 0;
    }
}

void BattleOptionObject::SetStockList(bool survival) {
    BattleOptionRow rows[kOptionStockMax + 1];
    int32 count = 0;
    if (!survival) rows[count++] = {"battle_option_unlimited", 0.0f};
    const int32 last = survival ? kOptionStockShort + 1 : (m_stockSurvival ? kOptionStockShort : kOptionStockMax);
    for (int32 n = 1; n <= last && count <= kOptionStockMax; ++n) rows[count++] = {"battle_option_stockcount", f32(n)};
    SetOptions(count, rows, 0, false);
    m_stockSurvival = survival;
}

void BattleOptionObject::BuildList() {
    m_numeric = m_kind == kKind_TimeLimit || m_kind == kKind_Stock || m_kind == kKind_Gems;
    m_optionValues = m_numeric;
    switch (m_kind) {
        case kKind_Mode: SetOptions(3, kOptionModes, 0, false); break;
        case kKind_TimeLimit: SetOptions(16, kOptionTimes, 0, false); break;
        case kKind_Stock: SetStockList(BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Survival); break;
        case kKind_Gems: {
            BattleOptionRow rows[4 + kOptionGemCountMax] = {{"battle_option_stage_default", 0.0f},
                                                            {"battle_option_gemscount_f", f32(kOptionGemFactorHalf)},
                                                            {"battle_option_gemscount_f", f32(kOptionGemFactorOneHalf)},
                                                            {"battle_option_gemscount_d", f32(kOptionGemFactorDouble)}};
            for (int32 n = 1; n <= kOptionGemCountMax; ++n) rows[3 + n] = {"battle_option_gemscount", f32(n)};
            SetOptions(4 + kOptionGemCountMax, rows, 0, false);
            break;
        }
        case kKind_Teams: SetOptions(3, kOptionTeams, 0, false); break;
        case kKind_Leader: SetOptions(5, kOptionLeaders, 0, false); break;
        case kKind_Hazards: SetOptions(3, kOptionHazards, 0, false); break;
        case kKind_ItemFrequency: SetOptions(4, kOptionFrequencies, 0, false); break;
        default: SetOptions(2, kOptionOffOn, 0, false); break;
    }
}

f32 BattleOptionObject::ValueFromOption(f32 value) const {
    if (m_kind != kKind_Gems) return value;
    if (value == f32(kOptionGemFactorHalf)) return 0.5f;
    if (value == f32(kOptionGemFactorOneHalf)) return 1.5f;
    if (value == f32(kOptionGemFactorDouble)) return 2.0f;
    return value;
}

int32 BattleOptionObject::ReadIndex() const {
    const BattleSettings::Options& o = BattleSettings::GetOptions();
    f32 value = 0.0f;
    switch (m_kind) {
        case kKind_Mode: value = f32(BattleSettings::GetBattleMode()); break;
        case kKind_TimeLimit: value = o.timeLimit; break;
        case kKind_Stock: value = f32(o.stock); break;
        case kKind_Gems: value = f32(o.gems); break;
        case kKind_SuddenDeath: value = o.suddenDeath != 0 ? 1.0f : 0.0f; break;
        case kKind_Teams: value = BattleSettings::AreTeamsActive() ? 2.0f : (o.teamShuffle ? 1.0f : 0.0f); break;
        case kKind_AutoBalance: value = o.autoBalance ? 1.0f : 0.0f; break;
        case kKind_Leader: value = f32(o.leaderRule); break;
        case kKind_Hazards: value = f32(BattleSettings::GetHazardOption()); break;
        case kKind_Items: value = (OptionAnyItemEnabled() && o.itemFrequency != 0) ? 1.0f : 0.0f; break;
        case kKind_Cheats: value = BattleSettings::IsAnyCheatSet() ? 1.0f : 0.0f; break;
        case kKind_ItemFrequency: value = f32(o.itemFrequency); break;
        case kKind_Powerups: value = IsAnyBattlePowerupEnabled() ? 1.0f : 0.0f; break;
        case kKind_Platters: value = IsAnyBattlePlatterEnabled() ? 1.0f : 0.0f; break;
        case kKind_Bubbles: value = IsAnyBattleBubbleEnabled() ? 1.0f : 0.0f; break;
        default:
            if (m_kind >= kKind_FirstItem && m_kind <= kKind_LastItem)
                value = BattleSettings::IsItemEnabled(g_battleItems[m_kind - kKind_FirstItem].itemId) ? 1.0f : 0.0f;
            if (m_kind >= kKind_FirstCheat && m_kind <= kKind_LastCheat)
                value = BattleSettings::IsCheatSet(kCheatBits[m_kind - kKind_FirstCheat]) ? 1.0f : 0.0f;
            break;
    }
    const int32 index = OptionFind(m_options, value);
    return index >= 0 ? index : 0;
}

void BattleOptionObject::Reread() {
    const int32 index = ReadIndex();
    if (index == m_value) return;
    m_value = index;
    RefreshText();
}

bool BattleOptionObject::IsKindEnabled(int32 kind) {
    const int32 mode = BattleSettings::GetBattleMode();
    if (mode == BattleSettings::kGameMode_Roulette && kind != kKind_Mode && kind != kKind_AutoBalance) return false;
    if (kind == kKind_Gems && mode != BattleSettings::kGameMode_Treasure) return false;
    return true;
}

void BattleOptionObject::SavePalettesAndTeams() {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        m_savedPalettes[i] = BattleSettings::GetSlot(i)->palette;
        m_savedTeams[i] = BattleSettings::GetSlot(i)->team;
    }
}

void BattleOptionObject::RestorePalettesAndTeams() {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        BattleSettings::GetSlot(i)->palette = m_savedPalettes[i];
        BattleSettings::GetSlot(i)->team = m_savedTeams[i];
    }
}

void BattleOptionObject::RederivePalettes(bool teamsWereOn) {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        if (teamsWereOn) {
            if (slot->character < 0) continue;
            slot->palette = -1;
            BattleSettings::RefreshSlotPalette(i, true);
        } else {
            slot->palette = m_savedPalettes[i];
        }
    }
}

void BattleOptionObject::ResetFromShoulder(bool left, bool right) {
    if (!left && !right) return;
    BattleSettings::Options& o = BattleSettings::GetOptions();
    if (m_kind == kKind_Mode) {
        if (m_screen) m_screen->PlaySound(kSound_Reset);
        const int32 mode = BattleSettings::GetBattleMode();
        if (mode == BattleSettings::kGameMode_Roulette) {
            o.autoBalance = false;
            return;
        }
        BattleSettings::ResetOptions();
        BattleSettings::SetBattleMode(mode);
        o.suddenDeath = 1;
        o.stock = mode == BattleSettings::kGameMode_Survival ? kOptionSurvivalStock : kOptionTreasureStock;
        o.timeLimit = mode == BattleSettings::kGameMode_Survival ? kOptionSurvivalTime : 0.0f;
        const bool teamsWereOn = BattleSettings::AreTeamsActive();
        SavePalettesAndTeams();
        BattleSettings::SaveTeamWords();
        BattleSettings::EnterRouletteMode();
        BattleSettings::SetBattleMode(mode);
        RederivePalettes(teamsWereOn);
        o.teamShuffle = false;
    } else if (m_kind == kKind_FirstCheat) {
        if (m_screen) m_screen->PlaySound(kSound_Reset);
        BattleSettings::ClearCheats();
    } else if (m_kind == kKind_ItemFrequency) {
        if (m_screen) m_screen->PlaySound(kSound_Reset);
        o.itemFrequency = 2;
        OptionEnableAllItems(true);
    }
}

void BattleOptionObject::Update(float dt) {
    m_enabled = IsKindEnabled(m_kind);
    m_changeable = m_enabled;
    SetLabelEnabled(m_enabled);
    if (m_enabled && IsSelected() && GetLabel()) GetLabel()->SetColor(kOptionChosen);
    if (GetValueText()) GetValueText()->SetColor(m_enabled ? kOptionWhite : kOptionGrey);
    if (m_icon) {
        const bool on = ReadIndex() != 0;
        if (!m_enabled && !on) m_icon->PlaySequence("grey", -1, 1.0f, false);
    }
    // The shoulder resets: the mode row on the main page, the first rows of the pop-ups.
    const bool popupRow = m_kind >= kKind_ItemFrequency;
    const bool anyPopup = m_screen && m_screen->GetOpenOptionRow();
    if (m_screen && (popupRow ? anyPopup : (!anyPopup && !m_prompt))) {
        bool left = false, right = false;
        if (OptionShoulderPressed(m_screen->GetLeaderController(), &left, &right)) ResetFromShoulder(left, right);
    }
    const bool survival = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Survival;
    if (m_kind == kKind_Stock && survival != m_stockSurvival) SetStockList(survival);
    BattleSettings::Options& o = BattleSettings::GetOptions();
    if (m_kind == kKind_ItemFrequency && o.itemFrequency == 0 && OptionAnyItemEnabled()) o.itemFrequency = 2;

    OptionMenuObject::Update(dt);
    Reread();
    // The page this row opened stands over the row: the row's arrows would blink on its foot.
    if (m_prompt) {
        for (int32 side = 0; side < 2; ++side) {
            if (tbAnimComponent* arrow = GetArrow(side)) arrow->SetVisible(false);
        }
    }

    if (m_prompt) {
        m_prompt->Update(dt);
        if (m_prompt->IsWaiting()) m_promptSeenOpen = true;
        if (m_closing) ReleasePopupPages();
        if (m_promptSeenOpen && !m_popupBuilt && !m_prompt->IsClosing() && !m_closing) BuildPopupRows();
        if (m_popupMenu) m_popupMenu->Update(dt);
        if (m_groupList) {
            m_groupList->Update(dt);
            // The list keeps the row above its window shown for a band to cover; this page has no
            // bands, so a row that has scrolled above the frame's top is hidden here.
            const f32 limit = kOptionPopupTop + 0.5f * m_groupList->m_spacing;
            for (tbListNode* node = m_popupMenu->GetItems().GetHead(); node; node = node->GetNext()) {
                tbMenuItem* item = node->Get<tbMenuItem>();
                if (item->GetGroup() == m_groupList && item->GetVisualPosition().y > limit)
                    item->SetVisible(false, false, false);
            }
        }
        if (m_teams && !m_closing) m_teams->Update(dt);
        if (m_prompt->IsFinished()) {
            RemovePopup();
            if (m_screen) {
                m_screen->SetOpenOptionRow(nullptr);
                if (tbMenuManager* menu = m_screen->GetMenu()) {
                    for (const char* page : {"OptionsPopup", "OptionsCheats", "OptionsItems", "OptionsTeam"})
                        menu->RemovePage(page);
                    menu->SetSelection(GetId(), true, false);
                }
            }
        }
    }
}

void BattleOptionObject::OnValueChanged() {
    BattleSettings::Options& o = BattleSettings::GetOptions();
    const f32 value = m_value >= 0 && m_value < int32(m_options.size()) ? m_options[size_t(m_value)].value : 0.0f;
    const bool on = value != 0.0f;
    if (m_kind >= kKind_FirstCheat && m_kind <= kKind_LastCheat) {
        const int32 bit = kCheatBits[m_kind - kKind_FirstCheat];
        BattleSettings::SetCheat(bit, on);
        if (on && bit == kCheat_Slow) BattleSettings::SetCheat(kCheat_Fast, false);
        if (on && bit == kCheat_Fast) BattleSettings::SetCheat(kCheat_Slow, false);
        return;
    }
    if (m_kind >= kKind_FirstItem && m_kind <= kKind_LastItem) {
        BattleSettings::SetItemEnabled(g_battleItems[m_kind - kKind_FirstItem].itemId, on);
        return;
    }
    switch (m_kind) {
        case kKind_Mode: {
            const int32 mode = int32(value);
            const int32 previous = BattleSettings::GetBattleMode();
            o.suddenDeath = 1;
            o.gems = 0;
            if (mode == BattleSettings::kGameMode_Roulette) {
                const bool teamsWereOn = BattleSettings::AreTeamsActive();
                SavePalettesAndTeams();
                BattleSettings::SaveTeamWords();
                BattleSettings::EnterRouletteMode();
                RederivePalettes(teamsWereOn);
                break;
            }
            o.stock = OptionKeptStock(o.stock, mode == BattleSettings::kGameMode_Survival);
            o.timeLimit = mode == BattleSettings::kGameMode_Survival ? kOptionSurvivalTime : 0.0f;
            if (previous == BattleSettings::kGameMode_Roulette) RestorePalettesAndTeams();
            BattleSettings::SetBattleMode(mode);
            break;
        }
        case kKind_TimeLimit: o.timeLimit = value; break;
        case kKind_Stock: o.stock = int32(value); break;
        case kKind_Gems: o.gems = int32(value); break;
        case kKind_SuddenDeath: o.suddenDeath = on ? 1 : 0; break;
        case kKind_AutoBalance: o.autoBalance = on; break;
        case kKind_Leader: o.leaderRule = int32(value); break;
        case kKind_Hazards: BattleSettings::SetHazardOption(int32(value)); break;
        case kKind_Teams: {
            o.teamShuffle = int32(value) == 1;
            if (int32(value) == 2) {
                OpenPopup();
                break;
            }
            const bool teamsWereOn = BattleSettings::AreTeamsActive();
            for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::GetSlot(i)->team = 0;
            BattleSettings::SetTeamsOn(false);
            if (m_screen) m_screen->PlaySound(kSound_Teams);
            RederivePalettes(teamsWereOn);
            break;
        }
        case kKind_Items:
        case kKind_Cheats:
            m_value = 1;
            OpenPopup();
            break;
        case kKind_ItemFrequency:
            o.itemFrequency = int32(value);
            if (o.itemFrequency == 0) {
                OptionEnableAllItems(false);
            } else if (!OptionAnyItemEnabled()) {
                OptionEnableAllItems(true);
            }
            OptionSetIconFrame(m_icon, kOptionIconFrequency + o.itemFrequency);
            break;
        case kKind_Powerups: OptionSetItemGroup([](const BattleItem& item) { return item.powerup != 0; }, on); break;
        case kKind_Platters: OptionSetItemGroup([](const BattleItem& item) { return item.platter != 0; }, on); break;
        case kKind_Bubbles: OptionSetItemGroup([](const BattleItem& item) { return item.platter == 0; }, on); break;
        default: break;
    }
}

void BattleOptionObject::OpenPopup() {
    if (m_prompt || !m_screen) return;
    m_screen->PlaySound(kSound_Open);
    m_screen->SetOpenOptionRow(this);
    int32 kind = kPrompt_Cheats;
    // Under the rules' title, which the page's frame would otherwise cross.
    f32 dy = 1.8f;
    const char* page = "OptionsCheats";
    if (m_kind == kKind_Teams) {
        kind = kPrompt_Teams;
        dy = 1.6f;
        page = "OptionsTeam";
    } else if (m_kind == kKind_Items) {
        kind = kPrompt_Items;
        dy = 2.3f;
        page = "OptionsItems";
    }
    m_prompt = new MessagePrompt(0.0f, dy, kOptionPopupZ, kind, &passMenu);
    m_promptSeenOpen = false;
    m_popupBuilt = false;
    m_closing = false;
    if (tbMenuManager* menu = m_screen->GetMenu()) {
        if (menu->GetLayout()) menu->LoadPage(page);
    }
}

void BattleOptionObject::BuildPopupRows() {
    m_popupBuilt = true;
    if (m_kind == kKind_Teams) {
        m_teams = new BattleTeamPanel(m_screen, 0.0f, -0.5f, kOptionPopupZ);
        BattleSettings::GetOptions().teamPageOpen = true;
        return;
    }
    m_popupMenu = new tbMenuManager(m_screen);
    m_popupMenu->SetRenderPass(&passMenu);
    m_popupMenu->SetLayout(BattleSetupMenuEnv::kLayout, BattleSetupMenuEnv::kStrings);
    if (m_screen && m_screen->GetLeader() >= 0) m_popupMenu->SetPlayers(uint32(m_screen->GetLeader()), 1);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 x = -10.0f;
    if (language == 10 || language == 11) x += 0.6f;
    if (language == 9) x += 0.4f;
    if (language == 5) x += 0.2f;
    uint32 id = BattleSetupMenuEnv::kOptionFirstId;
    f32 y = kOptionPopupTop;
    // The rows scroll inside the pop-up's frame, a window of them at a time.
    const f32 rowStep = m_kind == kKind_Cheats ? kOptionPopupRowStep : kOptionItemRowStep;
    const int32 shown = m_kind == kKind_Cheats ? kOptionCheatRowsShown : kOptionItemRowsShown;
    m_groupList = new MenuGroupList(m_popupMenu, rowStep);
    m_groupList->m_visibleCount = shown;
    m_groupList->m_top = kOptionPopupTop + 1.5f * rowStep;
    m_groupList->m_bottom = kOptionPopupTop - f32(shown + 1) * rowStep;
    m_groupList->m_drawBands = false;
    m_groupList->m_proportional = false;
    const auto add = [&](int32 kind, f32 step) {
        BattleOptionObject* row =
            new BattleOptionObject(m_screen, m_popupMenu, id, tbVector3(x, y, kOptionPopupZ - 1.0f), kind);
        row->SetGroup(m_groupList);
        m_popupMenu->AddItem(row);
        if (id > BattleSetupMenuEnv::kOptionFirstId)
            m_popupMenu->AppendAction(id, id - 1, kMenuInput_Down, kMenuInput_Up);
        ++id;
        y -= step;
    };
    if (m_kind == kKind_Cheats) {
        for (int32 kind = kKind_FirstCheat; kind <= kKind_LastCheat; ++kind) add(kind, kOptionPopupRowStep);
    } else {
        for (int32 kind = kKind_ItemFrequency; kind <= kKind_Bubbles; ++kind) add(kind, kOptionItemRowStep);
        const uint32 available = BattleSettings::GetOptions().itemAvailableMask;
        for (int32 i = 0; i < BattleItemTable::kItemCount; ++i) {
            const int32 itemId = g_battleItems[i].itemId;
            if (itemId < 32 && (available & (1u << uint32(itemId)))) add(kKind_FirstItem + i, kOptionItemRowStep);
        }
    }
    m_popupMenu->SetSelection(BattleSetupMenuEnv::kOptionFirstId, true, false);
}

void BattleOptionObject::RemovePopup() {
    ReleasePopupPages();
    m_closing = false;
    if (m_prompt && m_prompt->IsFinished()) {
        delete m_prompt;
        m_prompt = nullptr;
    }
}

void BattleOptionObject::ClosePopup() {
    if (!m_prompt || m_closing) return;
    if (m_screen) m_screen->PlaySound(kSound_Close);
    BattleSettings::Options& o = BattleSettings::GetOptions();
    if (m_kind == kKind_Teams) {
        const bool teamsOn = BattleSettings::AreTeamsActive();
        if (!teamsOn) BattleSettings::SetTeamsOn(false);
        m_value = teamsOn ? 2 : 0;
        if (!teamsOn && !m_teamsWereOn) {
            for (int32 i = 0; i < BattleSettings::kSlotCount; ++i)
                BattleSettings::GetSlot(i)->palette = m_savedPalettes[i];
        }
        RefreshText();
    }
    o.teamShuffle = false;
    o.teamPageOpen = false;
    // The pop-up's menu may be the one asking (its cancel): its rows and the team page go at the
    // row's next update, outside that menu's own.
    m_closing = true;
    m_prompt->Close();
}

void BattleOptionObject::ReleasePopupPages() {
    delete m_groupList;
    m_groupList = nullptr;
    if (m_teams) {
        delete m_teams;
        m_teams = nullptr;
        BattleSettings::GetOptions().teamPageOpen = false;
    }
    if (m_popupMenu) {
        m_popupMenu->SetListener(nullptr);
        m_popupMenu->RemovePage(nullptr);
        delete m_popupMenu;
        m_popupMenu = nullptr;
    }
}
