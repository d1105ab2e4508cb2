#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class OptionsMenu;
class PlayerIndicator;
class TiledRectAnim;
class tbEnv;
class tbMenuManager;

/// The pause screen of whatever runs play. While closed it watches the players' pause input
/// (and the window's focus) and opens over the frozen game; while open it offers resume,
/// options, achievements and the entries that end or leave play, each of those behind a
/// confirmation. Its owner keeps it as a component and updates it every frame.
class PauseMenu : public tbComponent, public tbComponentContainer, public tbMenuImplementor, public tbStateListener {
    TB_COMPONENT_TYPE(PauseMenu)

public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Opening = 1,
        kState_Closing = 2,
        kState_Main = 3,
        kState_Options = 4,
        kState_Moves = 6,
        kState_Practice = 7,
        kState_BattleOptions = 8,
        kState_BattleOptionsLeave = 9,
        kState_Confirm = 10,
        kState_Achievements = 12,
        kState_BodySwap = 13,
    };
    enum Context : int32 {
        kContext_Stage = 0,
        kContext_Map = 1,
        kContext_StageExit = 2,
        kContext_Battle = 3,
        kContext_BattlePractice = 4,
        kContext_Cards = 5,
        kContext_CardChallenge = 6,
    };
    static constexpr const char* kLayout = "menus/pause.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr f32 kRowStep = 1.6f;
    static constexpr int32 kDemoFlag = 233;
    static constexpr int32 kNoExtrasFlag = 266;

    /// What decides which stage entries are removed.
    struct RemovalInputs {
        int32 context = kContext_Stage;
        uint32 heroType = 0;
        int32 pausingPlayer = 0;
        bool demo = false;
        bool challenge = false;
        bool coop = false;
        bool dreamState = false;
        bool noExtras = false;
    };
    /// The entries of page "pause" to remove, in the order they are named (some twice).
    static std::vector<uint32> RemovalList(const RemovalInputs& in);
    /// How far entry `id` moves up: one row for each distinct removed id below it.
    static f32 ShiftFor(uint32 id, const std::vector<uint32>& removed);
    /// Whether "start" closes the main page for a keyboard whose first select and start keys
    /// are these.
    static bool StartClosesOnKeyboard(int32 selectKey, int32 startKey) { return selectKey != startKey; }

    PauseMenu(int32 context, bool allowExitToMap);
    ~PauseMenu() override;

    void Update(float dt) override;

    void SetFlag(bool enabled) { m_enabled = enabled; }
    bool IsOpen() const { return m_state.GetState() != kState_Closed; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetContext() const { return m_context; }
    /// The body-swap screen while the menu shows it.
    tbEnv* GetBodySwap() const { return m_bodySwap; }
    /// The versus sub-menu of states 6 to 9 while it is open.
    tbComponent* GetBattleMenu() const { return m_battleMenu; }
    PlayerIndicator* GetPlayerIndicator() const { return m_playerIndicator; }
    int32 GetLeavingPlayer() const { return m_leavingPlayer; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    int32 GetConfirmKind() const { return m_confirmKind; }
    tbMenuManager* GetMenuManager() const { return m_menu; }
    /// The pause panel; null before the menu opens.
    TiledRectAnim* GetPanel() const { return m_frame; }
    OptionsMenu* GetOptionsMenu() const { return m_optionsMenu; }
    const std::vector<uint32>& GetRemoved() const { return m_removed; }
    bool IsTextOnly() const { return m_textOnly; }
    const tbTextComponent& GetPauseText() const { return m_pauseText; }
    bool WasControllerLost() const { return m_controllerLost; }
    /// A controller lost for this long counts as gone.
    static constexpr f32 kLostControllerTime = 0.5f;

    /// The card match's handshake.
    bool m_giveUpForfeits = false;
    bool m_giveUpRequested = false;

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnCancelAction(uint32 id) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    bool IsVersus() const { return m_context == kContext_Battle || m_context == kContext_BattlePractice; }
    bool IsChallengeStage() const;
    int32 FindPausePress() const;
    /// The player whose controller asks for the menu by itself: a new pad in one-player play,
    /// or a co-op or versus player's pad gone for kLostControllerTime (which raises
    /// m_controllerLost). The join mode leaves out the one-player rule. -1 when none.
    int32 FindPausingPlayer(bool joinMode);
    /// While open: a player who lost a controller sends the menu to the versus pause options.
    void CheckOtherPlayerPause();
    void UpdateClosed();
    void UpdateOpening();
    void UpdateMain();
    void UpdateAchievements();
    void UpdateBodySwap();
    bool StartCloses() const;
    /// The start key went down this frame (not the back key that shares its input).
    bool IsStartKeyPressed() const;
    bool CanPause() const;
    void Open(int32 player);
    void PlaySound(int32 event, int32 scene);
    void PauseGameSounds(bool paused, bool music);
    void BuildMain();
    void BuildConfirm();
    void Confirmed();
    void Back();
    const char* Text(const char* key) const;
    void LogMissing(int32 state);
    /// Writes the body-swap words of the working slot into the stored slot and saves.
    void KeepBodySwap();
    /// Builds the versus sub-menu of a state 6 to 9 through the pause hooks.
    void OpenBattleMenu(int32 state);
    void UpdateBattleMenu(int32 state);
    void CloseBattleMenu();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbMenuManager* m_menu = nullptr;
    CornerCursor* m_cursor = nullptr;
    PlayerIndicator* m_playerIndicator = nullptr;
    TiledRectAnim* m_frame = nullptr;
    OptionsMenu* m_optionsMenu = nullptr;
    tbEnv* m_achievements = nullptr;
    tbEnv* m_bodySwap = nullptr;
    tbComponent* m_battleMenu = nullptr;
    std::vector<uint32> m_removed;
    int32 m_context;
    int32 m_playerIndex = 0;
    int32 m_confirmKind = 0;
    int32 m_leavingPlayer = -1;
    f32 m_dt = 0.0f;
    bool m_enabled = true;
    bool m_allowExitToMap;
    bool m_controllerLost = false;
    bool m_textOnly = false;
    /// Players whose lost controller the open menu has answered already.
    uint32 m_lostReported = 0;
    tbTextComponent m_pauseText;
    uint32 m_missingLogged = 0;
};
