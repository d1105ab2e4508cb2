#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class DarkRirirBoss;
class tbPhysicsCharacterBox2D;

/// The dark acolyte's boomerang. Thrown to grind (mode 0), it flies steeply down, grinds along
/// the floor throwing up clods, bounces off a wall and arcs back to its thrower, who catches it.
/// Thrown to stick (mode 1), it flies straight at the hero and, where it strikes a wall, floor or
/// ceiling, stays and fires pairs of beams along the surface. Nothing can hit it; it hurts a hero
/// it touches.
class DarkRirirBoomerang final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 271;
    static constexpr const char* kBundle = "enemies/darkRirir.anb";
    enum Mode : int32 { kMode_Grind = 0, kMode_Stick = 1 };
    enum State : int32 {
        kState_Flight = 0,
        kState_Grind = 1,
        kState_Bounce = 2,
        kState_FloorPulse = 3,
        kState_WallPulse = 4,
        kState_Return = 5,
        kState_Vanish = 6,
    };
    static constexpr int32 kClodCount = 5;
    static constexpr f32 kGrindTime = 10.0f, kPulseTime = 7.5f, kReturnTime = 3.0f, kVanishTime = 0.25f;
    static constexpr f32 kBeamSpeed = 18.0f;
    static const AttackDef kBoomerangAttack;

    /// Where the stuck boomerang's beams leave from and fly to, relative to it: two of each.
    struct Beam {
        tbVector3 offset, velocity;
    };

    DarkRirirBoomerang(tbEnv* env, DarkRirirBoss* owner, const tbVector3& position, const tbVector3& direction,
                       int32 mode);
    ~DarkRirirBoomerang() override;

    // Pure rules, shared with the tests.
    /// The wait before the next clod once `left` remain to throw (before the count drops).
    static f32 ClodWait(int32 left) { return (left & 1) ? 0.1f : 1.0f / 6.0f; }
    /// The launch of the clod numbered `n` (the count after it dropped), facing `facing`.
    static tbVector3 ClodOffset(int32 n, f32 facing);
    static tbVector3 ClodVelocity(int32 n, f32 facing);
    /// The flight's next state by what the body met: a wall wins over a floor or ceiling.
    static int32 StickStateFor(bool wallAhead, bool floorOrCeiling);
    /// The pair of beams of a pulse from a floor or ceiling (false) or a wall (true).
    static void BeamsFor(bool wall, Beam out[2]);

    void Vanish() { m_state.SetState(kState_Vanish); }

    // CombatListener: it is never hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    int32 GetMode() const { return m_mode; }
    int32 GetClodsLeft() const { return m_dirtCount; }
    int32 GetPulseCount() const { return m_dirtCount; }
    const tbVector3& GetDirection() const { return m_direction; }
    DarkRirirBoss* GetOwner() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    /// Either throw's flight until it meets what it grinds on or sticks to.
    void UpdateFlight();
    void UpdateGrind(const f32 dt, const f32 t);
    void UpdateBounce(const f32 dt, const f32 t);
    void UpdateReturn(const f32 dt, const f32 t);
    void SpawnSparks(f32 dt);
    void ThrowClod();
    void Pulse(bool wall);
    f32 HalfHeight() const;
    void SetSpriteOffset(const tbVector3& offset);

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbTween m_tween;
    tbVector3 m_direction;
    int32 m_dirtCount = 0;
    f32 m_dirtTime = 0.0f, m_sparkTime = 0.0f;
    tbActorRef m_owner;
    int32 m_mode = kMode_Grind;
    tbVector3 m_returnStart, m_returnTarget;
    tbCameraShakeRandom m_wobble;
    int32 m_lastFrame = -1;
};
