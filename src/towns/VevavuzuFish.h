#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbSoundComponent;

/// A small fish of the pond king's troupe. It lives in the king's tree, drops into the pond,
/// hops about and leaps home; on the king's command it jumps out of the water in an arc armed
/// beforehand, launched after the ticks of the dance's beats, some fish dancing at the top of
/// their jump. The king (or the pond boss) gives it its pond box and sets its states; the fish
/// itself does the motion, the facing and tilt, the splashes and the state timing.
class VevavuzuFish final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 223;
    static constexpr const char* kBundle = "NPCs/vevavuzuNPC.anb";
    static constexpr const char* kSplashBundle = "effects/splashSmall.anb";
    static constexpr f32 kGravity = -64.0f;
    /// Above the pond box's bottom: where the fish floats, and the water line its splashes mark.
    static constexpr f32 kSurfaceLift = 0.32f;
    static constexpr f32 kSplashLift = 1.92f;
    static constexpr int32 kSound_Leave = 438;
    static constexpr int32 kSound_Dance = 288;

    enum State : int32 {
        kState_Hidden = 0,
        kState_Home = 1,
        kState_Shiver = 2,
        kState_TreeDrop = 3,
        kState_Float = 4,
        kState_Hop = 5,
        kState_LeapHome = 6,
        kState_Drop = 7,
        kState_InWater = 8,
        kState_Airborne = 9,
        kState_Apex = 10,
    };

    VevavuzuFish(tbEnv* env, const tbVector3& position, f32 baseDepth, f32 maxDepth);
    ~VevavuzuFish() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The water levels from the pond box; a fish no longer held goes to the surface.
    void UpdatePondLevels();
    /// Into the water (state 8) at the surface level, x and z kept.
    void Surface();
    /// Plans a jump: from `targetX` (height kept) at `velocity`, launched when `frameCount` ticks
    /// have run out; a count of 0 or less never launches. The launch delay goes back to 0.
    void ArmJump(f32 targetX, const tbVector3& velocity, int32 frameCount, f32 jumpDepth, f32 jumpDepthSpeed,
                 f32 apexHold);
    /// One tick of the dance's beats.
    void TickJump();

    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }

    void SetPond(const tbShape& pond) { m_pond = pond; }
    const tbShape& GetPond() const { return m_pond; }
    void SetHeld(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }
    void SetLaunchDelay(f32 seconds) { m_launchDelay = seconds; }
    void SetVanishOnLanding(bool on) { m_vanishOnLanding = on; }
    void SetDancer(bool on) { m_dancer = on; }
    bool IsDancer() const { return m_dancer; }
    void SetDepthAnimated(bool on) { m_depthAnimated = on; }
    void SetSplashVolume(f32 volume) { m_splashVolume = volume; }
    /// The seconds a float lasts before the leap home (the king gives his resting fish 0).
    void SetTimer(f32 seconds) { m_timer = seconds; }
    f32 GetTimer() const { return m_timer; }

    f32 GetSurfaceY() const { return m_surfaceY; }
    f32 GetSplashY() const { return m_splashY; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    bool IsMoving() const { return m_moving; }
    int32 GetFrameCount() const { return m_frameCount; }
    f32 GetApexTime() const { return m_apexTime; }
    f32 GetDepth() const;
    f32 GetTilt() const;
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbAnimComponent* GetSplash() const { return m_splash; }
    /// Splashes shown since construction.
    int32 GetSplashCount() const { return m_splashCount; }

private:
    void SetDepth(f32 depth);
    void SetMoving(bool moving);
    void StopMotion();
    void StartJump();
    void Splash();
    tbVector3 Position() const { return GetPosition(); }
    void SetY(f32 y);

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_splash = nullptr;
    tbShape m_pond;
    f32 m_surfaceY = 0.0f;
    f32 m_splashY = 0.0f;
    bool m_held = true;
    tbVector3 m_home;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    bool m_moving = false;
    tbVector3 m_baseOffset;
    f32 m_baseDepth = 0.0f;
    f32 m_maxDepth = 0.0f;
    bool m_depthAnimated = false;
    f32 m_depthSpeed = 0.0f;
    f32 m_savedDepth = 0.0f;
    f32 m_targetX = 0.0f;
    tbVector3 m_jumpVelocity;
    int32 m_frameCount = -1;
    f32 m_jumpDepth = 0.0f;
    f32 m_jumpDepthSpeed = 0.0f;
    f32 m_apexHold = 0.0f;
    f32 m_launchDelay = 0.0f;
    f32 m_pendingDelay = 0.0f;
    f32 m_apexTime = 0.0f;
    bool m_dancer = false;
    bool m_vanishOnLanding = false;
    bool m_snapToSurface = false;
    tbVector3 m_savedVelocity;
    f32 m_timer = 0.0f;
    tbCameraShakeRandom m_shaker;
    f32 m_splashVolume = 0.15f;
    f32 m_previousVelocityY = 0.0f;
    int32 m_splashCount = 0;
};
