#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A patch of bouncy slime on the floor of the sunfel boss's harder fight. It comes alive with a
/// blink when a lava drip splashes under one of the boss's ceiling drippers, lives for 20 to 28 s
/// and blinks off again; players bounce on a live patch and tell it so. Two bounces close
/// together end it early.
class SunfelRuzezeGooFloor final : public tbActor, public tbStateListener, public tbCollisionListener {
public:
    static constexpr const char* kBundle = "enemies/sunfelRuzezeSlimeFloor.anb";
    static constexpr int32 kTypeKey = 310;
    static constexpr uint32 kSolidCategory = 512;
    static constexpr f32 kBounceWindow = 0.2f;
    enum State : int32 { kState_Off = 0, kState_Live = 1, kState_Starting = 2, kState_Ending = 3 };

    SunfelRuzezeGooFloor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~SunfelRuzezeGooFloor() override;

    /// With `on` a patch that is neither live nor starting starts.
    void Start(bool on);
    /// A player bounced on it.
    void OnPlayerBounce();
    /// Half the size of its body's box.
    tbVector3 GetHalfExtents() const;
    /// Moves the patch and its body.
    void MoveTo(const tbVector3& p);
    /// Live or ending: players stand and bounce on it.
    bool IsSolid() const { return GetState() == kState_Live || GetState() == kState_Ending; }
    /// Whether the blink shows the patch at `timeInState`.
    static bool BlinkShows(f32 timeInState);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact&) override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    bool IsShown() const { return m_visible; }
    f32 GetLife() const { return m_life; }
    bool IsQuickEnd() const { return m_quickEnd; }

private:
    void SetFilter(uint32 category);

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbVector3 m_half{1.6f, 0.4f, 1.0f};
    bool m_visible = false;
    f32 m_life = 0.0f;
    f32 m_bounceWindow = 0.0f;
    bool m_quickEnd = false;
};
