#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"
#include "versus/BattleSettings.h"

class BattleSetupMenuEnv;
class BattleTeamPanel;
class MenuGroupList;
class MessagePrompt;
class tbAnimComponent;
class tbMenuManager;

/// One match rule on the versus options page, changed with left and right and bound to the
/// set-up record; the items, cheats and team rows open a pop-up page of further rows.
class BattleOptionObject : public OptionMenuObject {
public:
    enum Kind : int32 {
        kKind_Mode = 0,
        kKind_TimeLimit = 1,
        kKind_Stock = 2,
        kKind_Gems = 3,
        kKind_SuddenDeath = 4,
        kKind_Teams = 5,
        kKind_AutoBalance = 6,
        kKind_Leader = 7,
        kKind_Hazards = 8,
        kKind_Items = 9,
        kKind_Cheats = 10,
        kKind_ItemFrequency = 12,
        kKind_Powerups = 13,
        kKind_Platters = 14,
        kKind_Bubbles = 15,
        kKind_FirstItem = 16,
        kKind_LastItem = 38,
        kKind_FirstCheat = 40,
        kKind_LastCheat = 52,
    };
    static constexpr int32 kCheatRowCount = kKind_LastCheat - kKind_FirstCheat + 1;
    /// The cheat bit of each cheat row, numbered like the session's modifier flags.
    static constexpr int32 kCheatBits[kCheatRowCount] = {157, 161, 185, 173, 73, 252, 52, 251, 188, 189, 249, 248, 250};
    static constexpr int32 kCheat_Slow = 188, kCheat_Fast = 189;
    static constexpr int32 kPrompt_Cheats = 37, kPrompt_Items = 38, kPrompt_Teams = 39;
    static constexpr int32 kSound_Reset = 78, kSound_Open = 386, kSound_Close = 385, kSound_Teams = 72;

    BattleOptionObject(BattleSetupMenuEnv* screen, tbMenuManager* menu, uint32 id, const tbVector3& at, int32 kind);
    ~BattleOptionObject() override;

    void Update(float dt) override;
    void OnValueChanged() override;
    f32 ValueFromOption(f32 value) const override;
    /// Closes the row's pop-up page.
    void ClosePopup();

    int32 GetKind() const { return m_kind; }
    bool IsEnabled() const { return m_enabled; }
    bool IsPopupOpen() const { return m_prompt != nullptr; }
    tbMenuManager* GetPopupMenu() const { return m_closing ? nullptr : m_popupMenu; }
    BattleTeamPanel* GetTeamPanel() const { return m_closing ? nullptr : m_teams; }
    /// The index of the row's list the set-up record shows now.
    int32 ReadIndex() const;
    /// Whether a row can be changed under the record's game mode.
    static bool IsKindEnabled(int32 kind);

private:
    void BuildList();
    void Reread();
    void OpenPopup();
    void BuildPopupRows();
    void RemovePopup();
    void ReleasePopupPages();
    void ResetFromShoulder(bool left, bool right);
    void SavePalettesAndTeams();
    void RestorePalettesAndTeams();
    void RederivePalettes(bool teamsWereOn);
    void SetStockList(bool survival);

    BattleSetupMenuEnv* m_screen;
    int32 m_kind;
    bool m_enabled = true;
    MessagePrompt* m_prompt = nullptr;
    tbMenuManager* m_popupMenu = nullptr;
    MenuGroupList* m_groupList = nullptr;
    BattleTeamPanel* m_teams = nullptr;
    tbAnimComponent* m_icon = nullptr;
    bool m_popupBuilt = false;
    bool m_closing = false;
    bool m_promptSeenOpen = false;
    bool m_teamsWereOn = false;
    bool m_stockSurvival = false;
    int32 m_savedPalettes[BattleSettings::kSlotCount] = {};
    int32 m_savedTeams[BattleSettings::kSlotCount] = {};
};
