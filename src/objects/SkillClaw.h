#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A harpoon launcher fixed to a wall, floor or ceiling, optionally travelling a path: when the
/// nearest player passes in front of it, it flashes a warning and fires a harpoon. Entity type 85.
class SkillClaw : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 85;
    static constexpr const char* kBundle = "objects/skillClaw.anb";
    enum State : int32 { kState_Watching = 0, kState_Warning = 1, kState_Firing = 2 };
    enum Direction : int32 { kDir_Down = 0, kDir_Right = 1, kDir_Left = 2, kDir_Up = 3 };
    static constexpr f32 kReach = 2.0f;
    static constexpr f32 kWarnTime = 0.5f;
    static constexpr f32 kBlinkTime = 0.05f;
    static constexpr f32 kCooldown = 0.5f;

    /// The direction a spawn rotation (radians) names.
    static int32 DirectionOf(f32 rotation);
    /// A player at `player` is in front of a claw of `direction` at `claw`.
    static bool Triggers(int32 direction, const tbVector3& claw, const tbVector3& player);

    SkillClaw(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation);
    ~SkillClaw() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: struck, it takes no damage.
    uint32 GetHitFlags(const AttackData&) override { return 1; }
    void PrepareHit(AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetDirection() const { return m_direction; }
    /// Harpoons fired so far.
    int32 GetShotCount() const { return m_shots; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void HoldPath(bool hold);

    EntitySplineComponent* m_path = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_cooldown = 0.0f;
    int32 m_direction = kDir_Down;
    f32 m_blinkTimer = 0.0f;
    uint8 m_blinkOn = 0;
    int32 m_shots = 0;
};
