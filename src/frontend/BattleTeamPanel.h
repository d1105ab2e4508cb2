#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "versus/BattleSettings.h"

class BattleSetupMenuEnv;
class BattleTeamObject;
class BlinkingCursor;
class tbTextComponent;

/// The team page of the versus options: every playing fighter's portrait in the column of its
/// team (three columns), moved with left and right; while computer players take part, each human
/// has a cursor that up and down walk over the computers' portraits to set their teams too.
class BattleTeamPanel : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(BattleTeamPanel)

public:
    static constexpr int32 kSlotCount = BattleSettings::kSlotCount;
    static constexpr int32 kMiddleTeam = 1;
    static constexpr f32 kColumnStep = 6.52f;
    static constexpr uint32 kTeamColours[BattleSettings::kTeamCount] = {0xFFFC7800u, 0xFF0010ACu, 0xFF00B800u};

    BattleTeamPanel(BattleSetupMenuEnv* screen, f32 x, f32 y, f32 z);
    ~BattleTeamPanel() override;
    BattleTeamPanel(const BattleTeamPanel&) = delete;
    BattleTeamPanel& operator=(const BattleTeamPanel&) = delete;

    void Update(float dt) override;
    /// Team palettes while teams are in force (or after a change), else the saved ones; every
    /// portrait takes its slot's palette.
    void ApplyTeams();
    /// Walks `editor`'s cursor from `from` by `step` to the next computer portrait no other human
    /// holds; coming round to the editor's own slot puts the cursor back on its own portrait.
    void MoveEditor(int32 editor, int32 from, int32 step);

    const tbVector3& GetPosition() const { return m_position; }
    BattleSetupMenuEnv* GetScreen() const { return m_screen; }
    BattleTeamObject* GetWidget(int32 slot) const {
        return (slot >= 0 && slot < kSlotCount) ? m_widgets[slot] : nullptr;
    }
    /// The slot whose portrait a human's cursor stands on (-1 no cursor).
    int32 GetCursorTarget(int32 human) const {
        return (human >= 0 && human < kSlotCount) ? m_cursorTargets[human] : -1;
    }
    bool IsComputerEditing() const { return m_computerEditing; }
    const char* GetStatusText() const;
    void MarkChanged() { m_changed = true; }

private:
    BattleSetupMenuEnv* m_screen;
    tbVector3 m_position;
    BattleTeamObject* m_widgets[kSlotCount] = {};
    BlinkingCursor* m_cursors[kSlotCount] = {};
    int32 m_cursorTargets[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    tbTextComponent* m_cpuText = nullptr;
    tbTextComponent* m_status = nullptr;
    int32 m_savedPalettes[kSlotCount] = {};
    bool m_changed = false;
    bool m_computerEditing = false;
    bool m_teamsWereOn = false;
};
