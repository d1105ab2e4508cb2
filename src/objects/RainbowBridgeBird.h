#pragma once

#include <vector>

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

class RainbowBridge;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// A bird statue players strike. A sideways blow sends it sliding along the floor, barfing a
/// rainbow bridge from where it started to where it is; a blow against a wall only shakes it.
/// A downward blow sinks it into the drop below (briefly, over a floor close under it). Players
/// stand on it and push it from below. In its periodic mode, which its owner sets, it barfs a
/// permanent bridge on a timer. Entity type 141.
class RainbowBridgeBird : public tbActor, public tbStateListener, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 141;
    static constexpr const char* kBundle = "objects/rainbowBridgeBird.anb";
    enum State : int32 {
        kState_Idle = 0,
        kState_Slide = 1,
        kState_SinkTest = 2,
        kState_Sink = 3,
        kState_Dip = 4,
        kState_RiseBack = 5,
        kState_Shake = 6,
        kState_BarfStart = 7,
        kState_Barf = 8,
        kState_BarfEnd = 9,
    };
    static constexpr int32 kMaxRiders = 8;
    static constexpr f32 kTile = 1.6f;
    /// Horizontal and vertical deceleration of slides and sinks.
    static constexpr f32 kBrake = 20.0f;
    static constexpr f32 kDefaultLife = 1.3f;
    static constexpr f32 kDefaultSlideTiles = 6.0f;
    static constexpr f32 kDefaultSinkTiles = 3.0f;

    /// (screen, spawn point: required, position).
    RainbowBridgeBird(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RainbowBridgeBird() override;

    void Update(float dt) override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnCollision(const tbCollisionContact& contact) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The statue's bodies pass through each other, and body B lets through what lies on the
    /// side it leaves while the statue slides.
    static bool FilterContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal);

    /// The owner's periodic mode: with mode 1 the statue barfs a permanent bridge whenever the
    /// screen's time plus `offset` passes a multiple of `period` (a period of 0 or less never).
    void SetPeriodic(int32 mode, f32 period, f32 offset) {
        m_periodicMode = mode;
        m_period = period;
        m_periodOffset = offset;
    }
    /// Cleared by an owner that keeps the statue at its home height instead of rising to the top.
    void SetRiseToTop(bool on) { m_riseToTop = on; }
    /// Requests a state as the combat rules do (forced).
    void RequestState(int32 state) { m_state.SetState(state, true); }

    int32 GetState() const { return m_state.GetState(); }
    f32 GetSlideDistance() const { return m_slideDistance; }
    f32 GetSinkDistance() const { return m_sinkDistance; }
    f32 GetSinkFraction() const { return m_sinkFraction; }
    f32 GetBridgeLife() const { return m_bridgeLife; }
    f32 GetDirection() const { return m_direction; }
    /// Bridges still standing; finished ones are dropped as they are found.
    std::vector<RainbowBridge*> GetBridges();
    RainbowBridge* GetCurrentBridge() const;
    tbPhysicsCharacterBox2D* GetBodyA() const { return m_bodyA; }
    tbPhysicsComponentBox2D* GetBodyB() const { return m_bodyB; }
    tbPhysicsComponentBox2D* GetBodyC() const { return m_bodyC; }
    tbAnimComponent* GetBarfSprite() const { return m_barf; }
    bool IsShaking() const { return m_shakeTimer > 0.0f; }

private:
    void CreateBridge(bool permanent);
    void FollowWithBridge();
    void DropFinishedBridges();
    void MeasureSink();
    void Drift(float dt);
    void CheckBarfTimer(float dt);
    void MoveOtherBodies(float dt);
    void Jitter(f32 scale);
    void UpdateIdle(f32 dt);
    void UpdateSlide(f32 time);
    /// A slide blocked at once lays no bridge: the statue only shudders where it stands.
    void ShudderInPlace();
    /// The steps after every state's own: bodies follow, a landing stops, riders are forgotten.
    void FinishFrame(f32 dt);
    bool HasRiderOnTop() const;
    int32 PlayerSlotOf(const tbPhysicsComponentBox2D* body) const;
    f32 BodyTop() const;
    tbPhysicsComponentBox2D* MakeNodeBody(const char* node, f32 drop, uint32 category, tbVector3& offset);

    tbAnimComponent* m_statue = nullptr;
    tbAnimComponent* m_barf = nullptr;
    tbVector3 m_statueOffset;
    tbVector3 m_barfOffset;
    tbPhysicsCharacterBox2D* m_bodyA = nullptr;
    /// Body A's true half size.
    tbVector3 m_halfA = tbVector3(kTile, kTile, 0.0f);
    tbPhysicsComponentBox2D* m_bodyB = nullptr;
    tbPhysicsComponentBox2D* m_bodyC = nullptr;
    tbVector3 m_offsetB;
    tbVector3 m_offsetC;
    CombatCore m_combat;
    tbCameraShakeRandom m_shake;
    tbSoundComponent m_sound;
    tbStateComponent m_state;
    f32 m_bridgeLife = kDefaultLife;
    f32 m_slideDistance = kDefaultSlideTiles * kTile;
    f32 m_sinkDistance = kDefaultSinkTiles * kTile;
    f32 m_sinkFraction = 0.0f;
    f32 m_homeY = 0.0f;
    f32 m_direction = 1.0f;
    tbActorRef m_bridge;
    std::vector<tbActorRef> m_bridges;
    f32 m_verticalSpeed = 0.0f;
    f32 m_blockTimer = 0.0f;
    f32 m_shakeTimer = 0.0f;
    int32 m_riderBlock = 0;
    /// Body A's height when the last drift ended, to undo its last step under a new rider.
    f32 m_driftY = 0.0f;
    bool m_hasDriftY = false;
    bool m_riseToTop = true;
    bool m_moved = false;
    bool m_barfStarted = false;
    /// A player touched the top or the underside in the last step.
    bool m_pressed = false;
    /// The height a dip returns to.
    f32 m_keptY = 0.0f;
    tbActorRef m_attacker;
    tbActor* m_onTop[kMaxRiders] = {};
    tbActor* m_below[kMaxRiders] = {};
    int32 m_periodicMode = 0;
    f32 m_period = 0.0f;
    f32 m_periodOffset = 0.0f;
};
