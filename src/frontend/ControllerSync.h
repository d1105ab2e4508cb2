#pragma once

#include <functional>

#include "core/tbTypes.h"

class ButtonHoldBox;
class tbComponentContainer;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// The controller sync of the versus pause and practice menus: every human player in turn
/// presses any button on the pad he wants, and the strongest button of a channel nobody took in
/// this sync must reach full after a short debounce. It owns the sync page's hold box and
/// texts; its owner decides which players are asked and what a cancel does.
class ControllerSync {
public:
    static constexpr int32 kChannelMax = 8;
    static constexpr f32 kDebounce = 0.2f;
    static constexpr f32 kAssignPause = 0.1f;
    static constexpr int32 kSound_Back = 77, kSound_Assign = 78;
    static constexpr uint32 kNeededColour = 0xFF0038FCu;
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";

    /// What one frame of input offers the sync: the candidate channel (-1 none) with how far its
    /// strongest button is down, and whether the listening controller pressed cancel or select.
    struct Reading {
        int32 channel = -1;
        f32 value = 0.0f;
        bool cancel = false;
        bool select = false;
    };
    enum Event : int32 { kEvent_None = 0, kEvent_Cancel, kEvent_Select, kEvent_Assigned };

    ControllerSync();
    ~ControllerSync();
    ControllerSync(const ControllerSync&) = delete;
    ControllerSync& operator=(const ControllerSync&) = delete;

    /// The channels players 0 to 7 use now.
    void CaptureChannels();
    /// Builds the hold box and the five texts (owned by `owner`) with the menu's strings; the
    /// first asked player, the assigned count and the hold timer start at 0 and input is cleared.
    void Open(tbMenuManager* menu, tbComponentContainer* owner);
    /// Deletes the hold box and the texts.
    void Close();
    bool IsOpen() const { return m_holdBox != nullptr; }

    /// Asks player `index` (shown counted from 1): the texts name him, the fill starts empty.
    /// `showBack` shows the back prompt; outside a battle the leave prompt shows from player 2 on.
    void Ask(int32 index, bool showBack);
    /// One frame of the waiting state. `listen` reads cancel and select from `listener` (a
    /// missing listener reads neither). A full press (or a forced channel) assigns the channel
    /// to the asked player and moves on to the next index.
    Event Poll(f32 dt, bool listen, const tbController* listener);
    /// Back to the player asked before the current one; the assigned count never falls below 0.
    /// The previous player's old channel is not restored.
    void StepBack();
    /// Assigns `channel` to the asked player at once (player 0's own channel, a forced one).
    void Assign(int32 channel);
    void SetForcedChannel(int32 channel) { m_forced = channel; }
    /// Shows the hold box full (the pause after an assignment).
    void ShowFull();

    /// Replaces the input the sync reads (the tests' traces).
    void SetReader(std::function<Reading(bool listen, const tbController* listener)> reader) {
        m_reader = std::move(reader);
    }

    /// Whether the sync runs over a versus battle (battle keys, computer slots) or co-op play.
    static bool IsBattle();
    /// Whether player `index` takes part and is steered by a person.
    static bool IsHumanPlayer(int32 index);
    /// The players the sync may ask: the battle slots, or the session's players.
    static int32 GetPlayerLimit();
    /// A controller counts as connected when its channel has a device (the keyboard always).
    static bool IsConnected(const tbController* controller);

    int32 GetCurrentPlayer() const { return m_current; }
    void SetCurrentPlayer(int32 index) { m_current = index; }
    int32 GetAssignedCount() const { return m_assigned; }
    const int32* GetChannels() const { return m_channels; }
    f32 GetHoldTimer() const { return m_holdTimer; }
    ButtonHoldBox* GetHoldBox() const { return m_holdBox; }
    tbTextComponent* GetNeededText() const { return m_needed; }
    tbTextComponent* GetJoinText() const { return m_join; }
    tbTextComponent* GetBackText() const { return m_back; }
    tbTextComponent* GetLeaveText() const { return m_leave; }

private:
    Reading ReadInput(bool listen, const tbController* listener) const;
    const char* Text(const char* key) const;
    void SetFormatted(tbTextComponent* text, const char* key, int32 n);

    tbMenuManager* m_menu = nullptr;
    tbComponentContainer* m_owner = nullptr;
    ButtonHoldBox* m_holdBox = nullptr;
    tbTextComponent* m_needed = nullptr;
    tbTextComponent* m_leave = nullptr;
    tbTextComponent* m_join = nullptr;
    tbTextComponent* m_confirm = nullptr;
    tbTextComponent* m_back = nullptr;
    int32 m_channels[kChannelMax] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32 m_assigned = 0;
    int32 m_current = 0;
    /// The players asked before the current one, in order, so that a step back finds the
    /// previous person even with a computer slot between them.
    int32 m_asked[kChannelMax] = {};
    int32 m_askedCount = 0;
    f32 m_holdTimer = 0.0f;
    int32 m_forced = -1;
    std::function<Reading(bool, const tbController*)> m_reader;
};
