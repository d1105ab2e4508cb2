#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A harmless rat of the scenery. It waits at home until a hero comes near, then scurries:
/// idles, walks, skids to turn and now and then hops toward the hero; after a while it takes
/// fright and runs home through the scenery with its collisions off. With "TOP" it keeps to
/// the lane a ray from its home finds, and only heroes in that lane draw it out.
class RatBG final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 437;
    static constexpr const char* kBundle = "NPCs/ratActor.anb";
    static constexpr int32 kPalette = 545;
    enum State : int32 {
        kState_Home = 0,
        kState_Idle = 1,
        kState_Walk = 2,
        kState_Skid = 3,
        kState_Hop = 4,
        kState_Fall = 5
    };
    static constexpr uint32 kCategory = 16, kMask = 33479;
    static constexpr uint32 kLaneMask = 32773;
    static constexpr f32 kGravity = -48.0f;
    static constexpr f32 kHomeBack = 4.5f;
    static constexpr f32 kLaneReach = 50.0f;
    static constexpr f32 kHeroReachY = 8.0f;
    static constexpr f32 kHopReachX = 5.2f;
    /// Away from the heroes, a fright counts down this much faster (on top of the real time).
    static constexpr f32 kLonelySpookRate = 2.0f;

    RatBG(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    ~RatBG() override;
    RatBG(const RatBG&) = delete;
    RatBG& operator=(const RatBG&) = delete;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The lowest hero is within reach in height and, with "TOP", within the lane.
    bool IsHeroInRange() const;

    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    const tbVector3& GetHome() const { return m_home; }
    f32 GetFarX() const { return m_farX; }
    bool HasLane() const { return m_top != 0; }
    bool IsSpooked() const { return m_spooked != 0; }
    bool IsHoming() const { return m_homing != 0; }
    f32 GetSpookTimer() const { return m_spookTimer; }
    f32 GetStateTimer() const { return m_stateTimer; }
    void SetSpookTimer(f32 seconds) { m_spookTimer = seconds; }
    void SetStateTimer(f32 seconds) { m_stateTimer = seconds; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    bool OnGround() const;
    void SetSpeedX(f32 speed);
    void TurnToHero();
    void FaceHome();
    bool IsHome() const;
    void UpdateWalk(f32 dt);

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent m_lightning;
    f32 m_turnTimer = 0.0f;
    f32 m_stateTimer = 0.0f;
    f32 m_spookTimer = 0.0f;
    uint8 m_facedRight = 0;
    tbVector3 m_home;
    f32 m_farX = 0.0f;
    uint8 m_top = 0;
    int32 m_idleVariant = 0;
    uint8 m_spooked = 0;
    uint8 m_homing = 0;
    f32 m_walkSpeed = 0.0f;
    f32 m_walkTime = 0.0f;
};
