#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class GigaZovaBoss;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbTexture;

/// One of the giant king's two hands: an actor of its own that floats, travels, slams onto the
/// floor, sweeps it with fire, hunts above the players and bounces, steered by the king. Players
/// can stand on it; it is never hit; it hurts only while it burns. The arm is three pieces laid
/// between the king's shoulder and the hand.
class GigaZovaHand final : public tbActor, public CombatListener, public tbCollisionListener, public tbStateListener {
public:
    /// Its own actor type, outside the entity types (the king is 404, a block 405).
    static constexpr int32 kTypeKey = 4040;
    static constexpr int32 kBlockType = 165;
    static constexpr int32 kArmPieces = 3;
    static constexpr f32 kTile = 1.6f;
    static const AttackDef kAttack;

    enum State : int32 {
        kState_Rest = 0,
        kState_Float = 1,
        kState_FirePose = 2,
        kState_WideFloat = 3,
        kState_Bob = 4,
        kState_WideFloatToo = 5,
        kState_SlowBob = 6,
        kState_Orbit = 7,
        kState_CentreFloat = 8,
        kState_BlinkOut = 9,
        kState_Move = 10,
        kState_Track = 11,
        kState_Charge = 12,
        kState_Slam = 13,
        kState_Lift = 14,
        kState_Shudder = 15,
        kState_FireCharge = 16,
        kState_FireSweep = 17,
        kState_Hunt = 18,
        kState_Lurk = 19,
        kState_Bounce = 20,
        kState_ThrownBounce = 21,
        kState_Entrance = 22,
        kState_Explode = 23,
    };

    /// `x` rounded to the nearest multiple of a tile, halves away from zero.
    static f32 RoundToTile(f32 x);
    /// Which of the `count` candidate x positions a slam shatters (the outermost of four is
    /// spared); `outward` is +1 for the left hand.
    /// Shatters a breakable block (any other actor of its type is just removed).
    static void ShatterBlock(tbActor* block);
    static void PickBlocksToShatter(const f32* xs, int32 count, f32 outward, bool* shatter);

    GigaZovaHand(tbEnv* env, GigaZovaBoss* boss, const tbVector3& position, const tbVector3& shoulder, bool isLeft);
    ~GigaZovaHand() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // CombatListener: no blow ever lands on a hand.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;
    /// The body's filter: money bags pass through; so do players passing (the king in his
    /// state 129, anyone in 130) and players under a hand that plunges.
    static bool ShouldCollide(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal);

    // Orders of the king.
    void MoveTo(const tbVector3& target, f32 seconds, int32 next, bool burning, uint32 curve);
    struct SplitCurves {
        uint32 curveX = 0;
        f32 secondsX = 0.0f;
        uint32 curveY = 0;
        f32 secondsY = 0.0f;
    };
    void MoveToSplit(const tbVector3& target, int32 next, bool burning, const SplitCurves& curves);
    void MoveToAtSpeed(const tbVector3& target, int32 next, bool burning);
    void ShiftBy(const tbVector3& velocity);
    void ShiftShoulder(const tbVector3& velocity);
    void SetShoulder(const tbVector3& point) { m_shoulder = point; }
    /// The start and target points take `point` (the anchor of the floating motions).
    void SetBase(const tbVector3& point);
    void SetAllVisible(bool visible);
    void SetArmVisible(bool visible);
    void SetPalette(const tbTexture* palette);
    void SetPaletteBlend(f32 amount);
    void StartSlam(f32 chargeTime);
    void StartFireSweep(f32 chargeTime);
    void SetSlamCount(uint32 count) { m_slamCount = count; }
    bool IsSlamming(bool includeLift) const;
    bool IsCharging() const { return GetState() == kState_Charge; }
    bool IsLifting() const { return GetState() == kState_Lift; }
    bool IsRidden() const { return m_ridden; }
    void Flare();
    void SetSolid(bool solid);
    void SetFrontInFront(bool inFront);
    void StartArmBreak() { m_armBreakTimer = 1.0f / 60.0f; }
    void StartBlink() { m_blinking = true; }
    void SetBlockBreaking(bool on) { m_blockBreaking = on; }
    void ClearImpactPending() { m_impactPending = false; }
    void SetHuntTimer(f32 seconds) { m_secondTimer = seconds; }
    void SetBounceDirection(const tbVector3& d) { m_bounceDir = d; }
    /// A fallen-over hand's state: it is forgotten by its owner.
    void ForgetOwner() { m_boss.Set(nullptr); }

    int32 GetState() const { return m_state.GetState(); }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    f32 GetRideTime() const { return m_rideTime; }
    bool IsLeft() const { return m_isLeft; }
    bool IsBlockBreaking() const { return m_blockBreaking; }
    bool IsImpactPending() const { return m_impactPending; }
    uint32 GetSlamCount() const { return m_slamCount; }
    int32 GetNextState() const { return m_nextState; }
    f32 GetChargeTime() const { return m_chargeTime; }
    const tbVector3& GetStartPoint() const { return m_start; }
    const tbVector3& GetTargetPoint() const { return m_target; }
    const tbVector3& GetShoulder() const { return m_shoulder; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetFront() const { return m_pFront; }
    tbAnimComponent* GetBack() const { return m_pBack; }
    tbAnimComponent* GetArmPiece(int32 i) const { return (i >= 0 && i < kArmPieces) ? m_pArm[i] : nullptr; }
    CombatCore& GetCombat() { return m_combat; }
    bool IsBurning() const;
    /// +1 for the left hand (which faces right), -1 for the right hand.
    f32 Outward() const { return m_isLeft ? 1.0f : -1.0f; }

    /// The floor line: the minimum y of the camera's bounds override.
    f32 FloorLine() const;
    /// Shatters the breakable blocks under the hand (the outermost of four is spared).
    void ShatterBlocksBelow();
    /// The playing hand-fire impact where the hand lands.
    void SpawnFireImpact();

    /// A sine sway: its reach and rate on x and on y.
    struct Sway {
        f32 xReach, xRate, yReach, yRate;
    };

private:
    /// Steers to `p` this frame: with no frame time it is put there.
    void SteerTo(const tbVector3& p);
    /// Where the hand is, or where this frame's steering puts it.
    tbVector3 Here() const;
    void EnterOrbit();
    void EnterMove();
    void EnterSlam();
    void EnterLift();
    void EnterFireSweep();
    void EnterHunt();
    void EnterLurk();
    void MoveWith(const tbVector3& velocity);
    void SetSpriteOffset(const tbVector3& v);
    void ResetSpriteOffset();
    void SetHandVisible(bool visible);
    void JitterAt(f32 f);
    void FireSpriteRule();
    void LiftRiders();
    bool HasLanded() const;
    void SetVelocity(const tbVector3& v);
    void SetVelocityY(f32 vy);
    void SetGravity(f32 g);
    void PlayBack(const char* sequence, int32 loops);
    void SetAttackOn(bool on);
    void PlaceArm();
    /// The fire palette's cycle, the arm's break and the flare's shake.
    void UpdateLooks(f32 dt);
    /// Shows or hides the hand every `period` seconds.
    void BlinkEvery(f32 period, f32 dt);
    /// Steers along a sway about the start, `side` turning its x (and a bob's rate).
    void SwayAbout(f32 side, const Sway& sway, f32 t);
    void BobAbout(f32 side, const Sway& sway, f32 t);
    void UpdateCharge();
    void UpdateLift(f32 dt, f32 t);
    void UpdateArmBreak();
    void UpdateMove(f32 t);
    void UpdateSlam(f32 t);
    void UpdateFireSweep(f32 t);
    void UpdateHunt();
    void HuntRidden(const tbVector3& at, const f32 dt);
    void HuntAfterRide(const tbVector3& at, const f32 dt);
    void HuntKeepPost(const tbVector3& at, const f32 dt);
    void HuntSweep(const tbVector3& at, const tbVector3& boss, const f32 aim, const f32 targetY, const f32 dt);
    void HuntChargeWhenOver(const tbVector3& at);
    void UpdateLurk();
    void UpdateOrbit(f32 t);
    void UpdateBounce(f32 t, bool thrown);
    void UpdateEntrance(f32 t);
    void UpdateExplode(f32 t);
    void SpawnBlast(const tbVector3& at, f32 depth);
    const tbVector3& NearestPlayer() const { return m_player; }
    tbVector3 BossPosition() const;
    int32 BossState() const;
    f32 BossHealth() const;

    /// Watched: the king may go before his hands.
    tbActorRef m_boss;
    GigaZovaBoss* Boss() const;
    tbAnimComponent* m_pFront = nullptr;
    tbAnimComponent* m_pBack = nullptr;
    tbAnimComponent* m_pArm[kArmPieces] = {};
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent m_sound;
    f32 m_chargeTime = 1.2f;
    tbCameraShakeRandom m_jitter;
    tbCameraShakeRandom m_armJitter[kArmPieces];
    tbVector3 m_shoulder;
    f32 m_blinkTimer = 0.016f;
    bool m_blinking = false;
    bool m_isLeft = false;
    tbVector3 m_start;
    tbVector3 m_target;
    tbVector3 m_liftStart;
    tbVector3 m_liftEnd;
    tbTween m_tween;
    tbTween m_tween2;
    bool m_splitMove = false;
    bool m_blockBreaking = false;
    bool m_blockBroken = false;
    bool m_impactPending = false;
    int32 m_nextState = kState_Rest;
    tbVector3 m_spriteRest;
    f32 m_timer = 0.0f;
    tbVector3 m_arenaCentre;
    f32 m_secondTimer = 0.0f;
    uint32 m_slamCount = 0;
    uint32 m_bounceCount = 0;
    bool m_armShown = true;
    bool m_burningMove = false;
    bool m_playerRode = false;
    bool m_fromBelow = false;
    bool m_liftAfterSlam = false;
    f32 m_sweepSpeed = 0.0f;
    f32 m_turnLock = 0.0f;
    tbVector3 m_trailPoint;
    f32 m_trailTimer = 0.0f;
    f32 m_armBreakTimer = 0.0f;
    f32 m_rideTime = 0.0f;
    f32 m_orbitAngle = 0.0f;
    f32 m_spinRate = 1.0f;
    tbVector3 m_bounceDir;
    tbTween m_flare;
    tbVector3 m_player;
    bool m_topTouched = false;
    bool m_ridden = false;
    bool m_steered = false;
    tbVector3 m_steerPoint;
    f32 m_frameTime = 0.0f;
};
