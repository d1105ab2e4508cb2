#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class MimicBall;
class tbPhysicsCharacterBox2D;

/// The small mimic of the reaper campaign's tower. It sleeps at its home spot (the only time it
/// can be talked to), wakes when a mimic ball made at run time is near, hops about, chases,
/// chews, juggles and nudges the ball, and walks home sadly once the ball is gone. Its first hop
/// of a save spits out gems, 400 in all, a quarter of the rest at each hop. Entity type 318.
class PetNPC : public NPCEntity, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 318;
    static constexpr uint32 kGemsPaid = 0x400000;
    static constexpr uint32 kGems = 400;
    static constexpr int32 kPlayModeCount = 5;
    /// How far the pet sees a ball, either way in x and in y.
    static constexpr f32 kBallSight = 6.4f;
    static constexpr uint32 kBallSearchMax = 32;
    static constexpr f32 kStepAhead = 1.6f;
    static constexpr int32 kGapSteps = 5, kLandingSteps = 12;
    static constexpr f32 kGroundCastDepth = 25.0f, kCastHeight = 9.6f;
    static constexpr f32 kMaxJumpUp = 30.0f;

    enum State : int32 {
        kState_Sleeping = 0,
        kState_Excited = 1,
        kState_LookDown = 2,
        kState_WalkHome = 3,
        kState_Jump = 4,
        kState_Landed = 5,
        kState_Chewing = 6,
        kState_BallExcited = 7,
        kState_ThrowUp = 8,
        kState_Juggling = 9,
        kState_FinalThrow = 10,
        kState_Nudge = 11,
    };
    enum PlayMode : int32 {
        kPlay_Nothing = 0,
        kPlay_Fetch = 1,
        kPlay_Nudge = 2,
        kPlay_NudgeToPlayer = 3,
        kPlay_Chew = 4,
    };

    PetNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
           const tbVector3& scale = tbVector3(1.0f, 1.0f, 1.0f), int32 spawnValue = 0);
    ~PetNPC() override;

    void Update(float dt) override;
    /// Every pet answers to "mimc", whatever its spawn point says.
    bool IsNamed(const char* name) const override;
    /// The pet does not celebrate with the crowd.
    void OnEvent(int32 code) override { (void)code; }

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// A new play mode and how long it lasts; mode 0 comes at most once per visit.
    void PickPlayMode();
    /// Looks for a ball near by when it has none; whether it has one now.
    bool FindBall();
    /// Aims the jump over a gap ahead at the ground beyond it, or turns round at a wall there.
    void PlanJump();
    /// The ground point hit by a ray down at `ahead` in the facing direction, from kCastHeight
    /// above the pet to `depth` below it; the zero vector when nothing is hit.
    tbVector3 CastGroundAhead(f32 depth, f32 ahead, bool facingLeft) const;
    /// The jump velocity of draw `kind` (0 to 3) from the two random draws and uniform draws.
    static tbVector3 JumpVelocity(uint32 kind, uint32 second, f32 u, f32 v);

    int32 GetState() const { return m_state.GetState(); }
    /// Enters a state at the next update, as a scene that steers the pet asks it.
    void ChangeState(int32 state) { m_state.SetState(state, true); }
    MimicBall* GetBall() const;
    int32 GetPlayMode() const { return m_playMode; }
    f32 GetPlayModeTimer() const { return m_playModeTimer; }
    uint32 GetGemsLeft() const { return m_gemsLeft; }
    bool WasModeUsed(int32 mode) const { return mode >= 0 && mode < kPlayModeCount && m_modesUsed[mode]; }
    const tbVector3& GetHome() const { return m_home; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    void SetPlayMode(int32 mode) { m_playMode = mode; }

private:
    bool IsFacingBall() const;
    /// The ball is less than `a` away in x and `b` in y.
    bool IsBallWithin(f32 a, f32 b) const;
    void FaceBall();
    void Kick(const tbVector3& velocity);
    tbVector3 Facing(const tbVector3& v) const;
    void Sound(int32 event, f32 volume = 1.0f, int32 parameter = -1, f32 value = 0.0f);
    void SetVelocityX(f32 x);
    void EnterJump();
    void UpdateJump();
    void UpdateLanded();
    void UpdateBallPlay(int32 state, f32 dt);
    bool OnGround() const;

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbVector3 m_home;
    tbActorRef m_ball;
    f32 m_timer = 0.0f;
    int32 m_playMode = kPlay_Nothing;
    f32 m_playModeTimer = 0.0f;
    uint32 m_gemsLeft = kGems;
    bool m_modesUsed[kPlayModeCount] = {};
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_soundAdded = false;
};
