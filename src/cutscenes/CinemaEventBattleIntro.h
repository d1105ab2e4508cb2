#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// The versus adventure's character intro: the fighters lie flattened (one character runs in
/// from behind instead), shiver, get up, turn round and strike their character's pose while the
/// stage flashes white and its palette pulses through a ramp; then the first opponent answers.
class CinemaEventBattleIntro final : public CinemaEventBattle {
public:
    /// A pose of the tables: the start pose, its loops and speed, and the loop held after it.
    struct PoseRow {
        const char* start;
        int32 loops;
        f32 speed;
        const char* held;
    };
    /// Back and forward press windows (start, length) of an intro turn.
    struct TurnWindow {
        f32 backFrom, backFor, forwardFrom, forwardFor;
    };
    static constexpr int32 kCharacterCount = 20;
    static constexpr int32 kSixPaletteCount = 6;
    static constexpr int32 kEightPaletteCount = 8;
    static constexpr int32 kRunningCharacter = 18;

    CinemaEventBattleIntro(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleIntro() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// start: the pose state and the character's start pose; else, once the start pose has no
    /// loops left, its held loop.
    void PlayPose(bool start, Player* fighter);
    /// The stage's palette from one of the two tables: every layer but "block", the animated
    /// tiles that are no liquid, and the controllers' light.
    void SetStagePalette(int32 index, bool fromSixTable);

    // The tables, by character index; null for an index outside them.
    static const PoseRow* GetIntroPose(int32 character);
    static const PoseRow* GetOpponentPose(int32 character);
    /// The stage palette's step in the six-entry table for a character (0 for an unknown one).
    static int32 GetStartPaletteStep(int32 character);
    static int32 GetPaletteIndex(int32 step, bool fromSixTable);
    static TurnWindow GetTurnWindow(int32 character);

    int32 GetPaletteStep() const { return m_paletteStep; }
    /// The palette index last set on the stage (0 before any).
    int32 GetStagePaletteIndex() const { return m_stagePalette; }
    f32 GetRunDirection() const { return m_runDirection; }
    /// The second fighter: active player 1 while both first battle slots hold a human fighter.
    static Player* FindSecondFighter();

private:
    /// back presses away from the facing the fighter will turn to, forward towards it.
    int32 BackButton() const;
    int32 ForwardButton() const;
    void Window(Player* fighter, int32 button, f32 from, f32 to) const;
    /// Movement setting 10 cleared, no shiver offset, idle and jump pressed.
    void StartJump(Player* fighter);
    void UpdateOpponent();
    void UpdateRunIn(Player* fighter, Player* second, const int32 character, const f32 t);
    void UpdateTurn(Player* fighter, Player* second, const int32 character, const f32 t);
    void UpdateFlash(const f32 t);

    f32 m_runDirection = 1.0f;
    int32 m_paletteStep = 0;
    f32 m_paletteTimer = 0.0f;
    int32 m_stagePalette = 0;
};
