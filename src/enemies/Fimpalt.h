#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "enemies/PauseModeRule.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class tbAnimComponent;
class WaterListener;

/// The whip walker: it wanders, engages a player inside its engage box, lashes its whip at
/// close range, backs off and watches, jumps, and patrols between walls. Entity type 340.
class Fimpalt final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 340;
    static constexpr const char* kBundle = "enemies/fimpalt.anb";
    static constexpr int32 kPalette = 546;
    enum Type : int32 { kType_Normal = 0, kType_PatrolStart, kType_Patrol, kType_Stationary, kType_NoHit };
    enum FimpaltState : int32 {
        kFimpaltState_Wander = 1,
        kFimpaltState_Engage = 15,
        kFimpaltState_BackOff,
        kFimpaltState_Watch,
        kFimpaltState_Patrol,
        kFimpaltState_JumpHigh,
        kFimpaltState_Jump,
        kFimpaltState_Fall,
        kFimpaltState_Whip,
    };
    static constexpr f32 kCalmCap = 10.0f;
    static const AttackDef kWhipAttack;
    static const PauseModeRule kWatchRule;

    static int32 TypeFromName(const char* name);
    /// The whip window of (own position minus the target's).
    static bool InWhipWindow(f32 dx, f32 dy);
    /// The knockback speed by the hit's flags.
    static f32 KnockbackSpeed(bool noPush, bool strong);
    /// Walk direction of the walking rule: toward the target far off, away close by, else kept.
    static f32 WalkDirectionFor(f32 dx, f32 facing, f32 current);

    Fimpalt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~Fimpalt() override;

    void OnWaveStart() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool PushesItselfWhenHit() const override { return true; }
    void OnEnterState() override;
    void UpdateState() override;

    bool TryWhip(f32 dx, f32 dy);
    bool IsPastRange(f32 direction) const;
    bool IsInEngageBox();

    int32 GetType() const { return m_type; }
    f32 GetEngageX() const { return m_engageX; }
    f32 GetEngageY() const { return m_engageY; }
    f32 GetRangeX() const { return m_rangeX; }
    f32 GetWhipCooldown() const { return m_whipCooldown; }
    void SetWhipCooldown(f32 seconds) { m_whipCooldown = seconds; }
    int32 GetWatchMode() const { return m_watchMode; }
    bool IsJumpIn() const { return m_jumpIn; }
    bool IsHurt() const { return m_hurt; }
    bool IsUnderCeiling() const { return m_ceiling; }
    KnockbackComponent& GetKnockback() { return m_knockback; }

private:
    bool IsInWater() const;
    bool IsWallAt(f32 direction) const;
    void WalkingRule(f32 speed);
    void TurnAbout();
    // The updates of the states, in the order of UpdateState's switch.
    /// Walks at the hero, now and then turning on the spot; leaving the engage box goes back to wandering.
    void UpdateEngage(f32 dt, const tbVector3& v);
    void UpdateWatch(f32 t, const tbVector3& v, bool hasTarget);
    /// Walks on until a wall or the screen's edge, turns, or watches when walled in on both sides.
    void UpdatePatrol(f32 t, const tbVector3& v, bool hasTarget);
    /// Both jumps; the high one also carries the fimpalt forward.
    void UpdateJump(int32 state, f32 t);
    void UpdateFall();
    void UpdateWhip(tbAnimComponent* anim);

    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    LightningFlashComponent m_lightningFlash;
    f32 m_walkDir = 1.0f;
    f32 m_turnCooldown = 0.0f;
    f32 m_whipCooldown = 0.0f;
    f32 m_engageX = 16.0f;
    f32 m_engageY = 0.0f;
    int32 m_watchMode = 0;
    bool m_hurt = false;
    bool m_ceiling = false;
    bool m_jumpIn = false;
    bool m_wasInside = false;
    f32 m_wanderTimer = 0.0f;
    bool m_wanderToggle = false;
    f32 m_jitterTimer = 0.0f;
    f32 m_calmTimer = kCalmCap;
    f32 m_rangeX = 0.0f;
    tbVector3 m_spawnAt;
    int32 m_type = kType_Normal;
};
