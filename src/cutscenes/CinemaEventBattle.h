#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"

class BattleSceneController;
class NPCEntity;
class Player;
class tbActor;
class tbAnimComponent;
class tbShapeDraw;
class tbSplineComponent;

/// The frame every versus story scene shares: it steps on its state machine's clock (t is the
/// time in state) and drives the story fighter, the first active player, only through scripted
/// buttons, poses and positions. The helpers below are the scenes' recurring moves.
class CinemaEventBattle : public CinemaEvent {
public:
    /// The fighter's virtual buttons the scenes press.
    enum Button : int32 {
        kButton_Jump = 6,
        kButton_Left = 44,
        kButton_Right = 47,
        kButton_Attack = 54,
        kButton_Down = 62,
    };
    /// The player state in which the scenes play their poses; idle is 0.
    static constexpr int32 kFighterPoseState = 73;
    static constexpr int32 kFighterIdleState = 0;
    static constexpr int32 kOnce = 1;
    static constexpr int32 kEndless = -1;
    /// PlayAnim's restart flag.
    static constexpr uint32 kRestart = 1;
    /// One (time, hold) pair of a jump-hold table.
    struct JumpHold {
        f32 at, hold;
    };

    CinemaEventBattle(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattle() override;

    /// Only outros 11 and 16 have a per-frame duty of their own.
    void Update(float dt) override { (void)dt; }

    BattleSceneController* GetController() const { return m_controller; }
    /// The story fighter: active player 0 when it is a player, else null.
    static Player* GetFighter();
    static Player* GetSecondFighter();
    /// The first NPC of the screen (of up to 30) that answers to `name`, or null.
    static NPCEntity* FindSceneNPC(const CinemaEvent* scene, const char* name);
    /// What the white frames draw into (null before CreateShapeDrawer).
    tbShapeDraw* GetShapeDrawer() const { return m_shapes; }
    /// The frames in which a white frame was queued.
    int32 GetWhiteFrameCount() const { return m_whiteFrames; }

protected:
    f32 T() const { return m_stateMachine.GetTimeInState(); }
    f32 Dt() const { return m_stateMachine.GetDeltaTime(); }
    int32 State() const { return m_stateMachine.GetState(); }
    /// One-shot: the clock passed x in this update.
    bool At(f32 x) const { return m_stateMachine.PassedTime(x); }
    /// State `next` is requested once t exceeds x.
    void After(f32 x, int32 next);
    void Request(int32 next) { m_stateMachine.SetState(next, false); }

    static void Press(Player* fighter, int32 button, bool on);
    /// The button is on in exactly the frame whose update passes x.
    void PressOnce(Player* fighter, int32 button, f32 x) const;
    /// The fighter leaves its state for the pose state.
    static void EnterPoseState(Player* fighter);
    static void RequestFighterState(Player* fighter, int32 state);
    static tbAnimComponent* AnimOf(Player* fighter);
    /// The fighter's PlayAnim (nothing without a fighter).
    static void Play(Player* fighter, const char* name, int32 loops, f32 speed = 1.0f, uint32 flags = 0);
    static void SetRunSpeed(Player* fighter, f32 speed);
    /// The movement setting the scenes clear before a scripted jump.
    static void ClearAirJumps(Player* fighter);
    /// Shows or hides a layer of the screen; a layer the level lacks is skipped.
    void SetLayerVisible(const char* name, bool visible) const;
    static void PlaySound(int32 event);
    /// Breaks up to `max` secret dirt blocks of the screen with a fresh attack; with `near`,
    /// only those within `radius` of it.
    void BreakSecretDirt(int32 max, const tbVector3* near = nullptr, f32 radius = 0.0f) const;
    /// The anim plays `name` and has no loops left.
    static bool HasFinished(const tbAnimComponent* anim, const char* name);
    static bool NoLoopsLeft(const tbAnimComponent* anim);

    /// One step of the shiver of `anim`'s x offset.
    static void Shiver(tbAnimComponent* anim, f32* timer, f32 dt, f32 amplitude = kShiverAmplitude);
    static void EndShiver(tbAnimComponent* anim);

    /// The pairs' times set the hold; while it lasts jump is held, released once it runs out.
    /// With `logFormat` each pair that fires is logged with its time.
    void UpdateJumpHolds(Player* fighter, const JumpHold* holds, int32 count, f32* timer,
                         const char* logFormat = nullptr) const;

    /// The level marker's position; false (logged once per scene) when the level lacks it.
    bool GetMarker(const char* name, tbVector3* out);
    /// True once the running fighter has reached the marker: it is then placed at the marker's
    /// x, halted and its running button released. A missing marker never arrives.
    bool ArriveAt(Player* fighter, const char* marker, bool runningRight);
    /// The named NPC; a missing one is logged once and the caller skips its actions.
    NPCEntity* FindNPC(const char* name);

    /// The white frames' drawer: added to the screen, or with `ownedByScene` kept and stepped
    /// by the scene itself.
    void CreateShapeDrawer(bool ownedByScene = false);
    /// Queues one white rectangle over the view (grown by `margin`) while `on` holds, unless the
    /// player turned the screen flashes off.
    void WhiteFrame(bool on, f32 margin = 0.0f);

    /// The controller's camera dolly (null without a path).
    tbSplineComponent* GetDolly() const;
    bool IsDollyAtEnd() const;
    void Shake(f32 magnitude, f32 seconds) const;
    /// Adds an effect actor to the scene's screen.
    tbActor* AddEffect(tbActor* actor, bool front = false) const;

    static constexpr f32 kShiverAmplitude = 0.1f;
    static constexpr f32 kShiverPeriod = 0.05f;

    BattleSceneController* m_controller;
    tbShapeDraw* m_shapes = nullptr;
    bool m_ownsShapes = false;
    int32 m_whiteFrames = 0;
    /// The shiver's countdown to its next flip.
    f32 m_shiverTimer = 0.0f;

private:
    void LogMissing(const char* kind, const char* name);
    std::vector<uint32> m_missingTold;
};
