#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// One record of an attack row: what kind of attack it is and the numbers the battle AI reads
/// for it, with the sampled points of a thrown attack's flight.
struct BattleAIAttackParameters {
    enum Type : int32 {
        kMeleeAttack = 0,
        kDropAttack = 1,
        kProjectileAttack = 2,
        kGrenadeAttack = 3,
        kMeleeGrenadeAttack = 4,
        kDashAttack = 5,
        kHookAttack = 6,
        kSpinAttack = 8,
        kDropLandAttack = 9,
        kNoAttack = 10,
    };
    static constexpr int32 kMaxRayPoints = 5;

    int32 m_type = kMeleeAttack;
    /// The strike box's half width and half height (a thrown box's size in both). A melee or
    /// hook record reads `m_sizeX` as the strike's far edge ahead of the fighter.
    f32 m_sizeX = 0.0f;
    f32 m_sizeY = 0.0f;
    /// Where the box or the launch point sits from the fighter (x ahead of it). A melee or hook
    /// record reads `m_offsetX` as the strike's near edge.
    f32 m_offsetX = 0.0f;
    f32 m_offsetY = 0.0f;
    /// A shot's speed ahead and upward; a dash reads `m_speedX` as how far it carries.
    f32 m_speedX = 0.0f;
    f32 m_speedY = 0.0f;
    /// A thrown record's launch velocity (x ahead of the fighter); a dash's unit direction.
    tbVector3 m_velocity;
    /// A thrown record's acceleration in flight.
    tbVector3 m_gravity;
    /// Seconds of flight of a thrown record or a shot.
    f32 m_time = 0.0f;
    /// A value a thrown record keeps for its fighter; the chooser does not read it.
    f32 m_aux = 0.0f;
    tbVector3 m_rayPoints[kMaxRayPoints];
    f32 m_rayTimes[kMaxRayPoints] = {};
    int32 m_rayPointCount = 0;
    const void* m_data = nullptr;
    int32 m_word = 0;
    /// The rows that follow this record's move; -1 for none.
    int32 m_followRow = -1;
    int32 m_otherFollowRow = -1;

    /// Every value 0, the follow-up rows -1.
    void Reset() { *this = BattleAIAttackParameters(); }

    /// A thrown record's launch: its box, where it leaves from and how it flies.
    struct FlightDef {
        /// Half width and half height of the thrown box.
        f32 size = 0.0f;
        tbVector3 velocity;
        tbVector3 gravity;
        f32 time = 0.0f;
        /// The launch point from the fighter (x ahead of it).
        f32 offsetX = 0.0f;
        f32 offsetY = 0.0f;
        /// Kept in `m_aux` (a grenade's and a melee-grenade's own value).
        f32 aux = 0.0f;
    };
    /// A grenade record launched as `def` says, followed by `followRow`; its flight sampled.
    static void MakeGrenade(BattleAIAttackParameters* out, const FlightDef& def, int32 followRow);
    /// The same grenade record, returned for a row table.
    static BattleAIAttackParameters Grenade(const FlightDef& def, int32 followRow = -1);
    /// A melee-grenade record launched as `def` says, with `speedY` kept in `m_speedY`.
    static void MakeMeleeGrenade(BattleAIAttackParameters* out, const FlightDef& def, f32 speedY);
    /// A grenade record that carries the fighter's own `data` (its `aux` stays 0).
    static void MakeGrenadeWithData(BattleAIAttackParameters* out, const FlightDef& def, const void* data);
    /// A melee record: the strike's far edge, half height and height.
    static BattleAIAttackParameters Melee(f32 sizeX, f32 sizeY, f32 offsetY);
    /// A melee record with `word` in its last word before the follow-up rows (0 leaves it alone).
    static BattleAIAttackParameters MeleeWord(f32 sizeX, f32 sizeY, f32 offsetY, int32 word);
    /// A drop record: the box, its height and how far the drop goes.
    static BattleAIAttackParameters Drop(f32 sizeX, f32 sizeY, f32 offsetY, f32 speedX);
    /// A dash record: the box, how far it carries and its direction.
    static BattleAIAttackParameters Dash(f32 sizeX, f32 sizeY, f32 speedX, const tbVector3& direction);
    static BattleAIAttackParameters None();
    /// A shot record: its box, where it leaves from, its speed and its time of flight.
    struct ShotDef {
        f32 sizeX = 0.0f, sizeY = 0.0f;
        f32 offsetX = 0.0f, offsetY = 0.0f;
        f32 speedX = 0.0f, speedY = 0.0f;
        f32 time = 0.0f;
    };
    static BattleAIAttackParameters Projectile(const ShotDef& def);

    /// Three points (start, middle, end) for a flight without a rise worth the name, else five
    /// around the apex; each point is v t + a t^2 / 2.
    void SampleTrajectory();

private:
    void FillFlight(const FlightDef& def);
};
