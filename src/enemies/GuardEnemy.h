#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class AnimTrailComponent;
class PaletteFlashComponent;
class tbAnimComponent;
class WaterListener;
class tbSpawnPoint;

/// The sword guard: it keeps its distance from a player, steps forward and back, hops or leaps
/// at the player, dodges backward when the player comes too close and, as the gold guard, spins
/// up and dashes. A guard may leap in from off screen and speak a dialogue first; the battle
/// village's guard is a versus stage hazard that walks its platform and cannot be hurt. Entity
/// types 201 to 203 (normal, red, gold).
class GuardEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeNormal = 201;
    static constexpr const char* kBundle = "enemies/guardEnemy.anb";
    static constexpr const char* kBattleBundle = "battle/guardEnemy.anb";

    enum Variant : int32 {
        kGuardVariant_Normal = 0,
        kGuardVariant_Red = 1,
        kGuardVariant_Gold = 2,
        kGuardVariant_BattleVillage = 3,
        kGuardVariantCount = 4,
    };
    enum Ability : uint32 {
        kGuardAbility_Hop = 0x1,
        kGuardAbility_HighJump = 0x2,
        kGuardAbility_SpinDash = 0x4,
    };
    enum GuardState : int32 {
        kGuardState_Idle = 1,
        kGuardState_Fall = 15,
        kGuardState_Hop,
        kGuardState_Crouch,
        kGuardState_HighJump,
        kGuardState_EnterWait,
        kGuardState_EnterLeap,
        kGuardState_EnterLand,
        kGuardState_Hurt,
        kGuardState_Dodge,
        kGuardState_HazardReady,
        kGuardState_HazardRetreat,
        kGuardState_HazardAdvance,
        kGuardState_Ready,
        kGuardState_AirSwing,
        kGuardState_PlungeRise,
        kGuardState_Plunge,
        kGuardState_SpinWindup,
        kGuardState_SpinDash,
        kGuardState_Advance,
        kGuardState_StepForward,
        kGuardState_Retreat,
        kGuardState_StepBack,
        kGuardState_Celebrate,
    };
    /// One variant: its "type" text, health, palette, abilities and the spin dash's first wait.
    struct VariantRow {
        const char* name;
        f32 health;
        int32 palette;
        uint32 abilities;
        f32 spinDashCooldown;
    };
    static const VariantRow kVariants[kGuardVariantCount];

    /// Spawn points write these into their persistent value.
    static constexpr uint32 kPersist_Defeated = 1, kPersist_Entered = 2;

    GuardEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, int32 variant);
    ~GuardEnemy() override;

    /// A wave spawner adopted the guard: it leaps in when the spawner's entry asks for it.
    void OnSpawnedBySpawner();
    void OnWaveStart() override { OnSpawnedBySpawner(); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    /// Its own throw away from a blow (and from a killing blow) is the knock it takes.
    bool ThrowsItselfWhenHit() const override { return true; }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool CheckFalling(int32 state);
    void StartJump();
    bool TryDodge();
    bool TryCelebrate();
    bool TryAirAttack();

    /// In the hall of laurels: the slot's run is complete, the guard was defeated here, or its
    /// "appearOn" names a museum phase that is not the current one.
    static bool IsAbsentFromHall(const tbSpawnPoint* spawnPoint);

    int32 GetVariant() const { return m_variant; }
    uint32 GetAbilities() const { return m_abilities; }
    f32 GetJumpDirection() const { return m_jumpDirection; }
    bool IsAirAttackArmed() const { return m_airAttackArmed; }
    f32 GetDodgeCooldown() const { return m_dodgeCooldown; }
    void SetDodgeCooldown(f32 seconds) { m_dodgeCooldown = seconds; }
    f32 GetSpinDashCooldown() const { return m_spinDashCooldown; }
    void SetSpinDashCooldown(f32 seconds) { m_spinDashCooldown = seconds; }
    f32 GetStepDuration() const { return m_stepDuration; }
    uint8 GetDodgeWallState() const { return m_dodgeWallState; }
    uint8 GetWallBump() const { return m_wallBump; }
    void SetWallBump(uint8 bump) { m_wallBump = bump; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    f32 GetEnterRange() const { return m_enterRange; }
    const tbVector3& GetHomePosition() const { return m_homePosition; }
    const char* GetDialogueKey() const { return m_dialogueKey; }
    f32 GetSpinAngle() const { return m_spinAngle; }
    f32 GetHazardAggro() const { return m_hazardAggro; }
    /// The spin dash's after-image trail is showing.
    bool IsTrailOn() const;
    /// The spin dash's trail (spin-dash guards only), or null.
    AnimTrailComponent* GetTrail() const { return m_trail; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }

private:
    // The constructor's steps, in the order it runs them.
    void ChooseVariant(tbSpawnPoint* spawnPoint, int32 variant);
    tbAnimComponent* SetupLooks(bool village);
    void SetupBody(const tbVector3& position, tbAnimComponent* anim, f32 health, bool village);
    void ReadPointRoles(tbSpawnPoint& point);
    /// Starts the guard off screen for the leap the point's "enter" names; an unknown name keeps
    /// him at his point.
    void PlanEntrance(const char* enter);
    bool IsCinemaEnding() const;
    bool HasAbility(uint32 ability) const { return (m_abilities & ability) != 0; }
    bool NoGroundAhead() const;
    bool NoGroundBehind() const;
    bool SpinDashReady();
    void DrawCelebrateTimer();
    void ScriptedMove();
    void StartScriptedMove(f32 seconds, const tbVector3& offset);
    void DriveJump();
    void KnockFrom(const AttackData& attack, f32 factor);
    void SetSpin(f32 angle);
    bool IsLocked() const;
    bool IsFightOn() const;
    void UpdateReady();
    void UpdateAdvance();
    void UpdateRetreat();
    void UpdateDodge();
    void UpdateHazardReady();
    void UpdateHazardWalk(bool retreat);
    void UpdateJump();
    void UpdateFall();
    void UpdateSpinDash();
    void UpdateEnterLand();
    /// The body stays while on screen for a while after the death, then goes.
    void UpdateDeath(const f32 time);
    /// Waits to leap in until the players have control (or the museum's stage asks for it) and
    /// a target is near the spawn point.
    void UpdateEnterWait();
    void UpdateHurt(const f32 time);
    void UpdateAirSwing();
    /// The plunge's landing: a shake, dirt and the held swing, then a dodge.
    void UpdatePlunge(const bool village);
    void UpdateSpinWindup(const f32 dt, const bool village);
    void UpdateHazardAggro(f32 dt);
    void EnterHighJump();
    void EnterDodge();
    void EnterDeath();
    void EnterHop();
    void EnterCrouch(bool village);
    void EnterEntranceLeap();
    void EnterReady(int32 previous, bool village);
    void EnterSpinWindup(bool village);
    void EnterSpinDash(bool village);
    void SpawnPlungeDirt();

    int32 m_variant = 0;
    uint32 m_abilities = 0;
    f32 m_jumpDirection = 0.0f;
    LightningFlashComponent m_lightningFlash;
    bool m_airAttackArmed = true;
    tbTween m_moveTween;
    tbVector3 m_moveStart;
    tbVector3 m_moveTarget;
    f32 m_actionTime = 0.0f;
    f32 m_stepDuration = 0.0f;
    f32 m_dodgeCooldown = 0.0f;
    f32 m_celebrateCheckTimer = 0.0f;
    f32 m_spinAngle = 0.0f;
    f32 m_spinDashCooldown = 0.0f;
    f32 m_sparkTimer = 0.0f;
    AnimTrailComponent* m_trail = nullptr;
    tbVector3 m_homePosition;
    const char* m_dialogueKey = nullptr;
    f32 m_enterRange = 0.0f;
    uint8 m_dodgeWallState = 0;
    uint8 m_wallBump = 0;
    f32 m_walkSpeed = 4.0f;
    f32 m_hazardAggro = 0.0f;
    bool m_walkFinished = false;
    int32 m_paletteIndex = 0;
    tbVector3 m_spawnScale;
    WaterListener* m_waterListener = nullptr;
    PaletteFlashComponent* m_paletteFlash = nullptr;
};
