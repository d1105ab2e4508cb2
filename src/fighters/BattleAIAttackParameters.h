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
    static constexpr int32 kNumberCount = 14;

    int32 m_type = kMeleeAttack;
    /// P1 to P14: for thrown kinds P7-P9 the launch velocity, P10-P12 the acceleration, P13
    /// the flight time; for a dash P7-P9 its unit direction.
    f32 m_p[kNumberCount] = {};
    tbVector3 m_rayPoints[kMaxRayPoints];
    f32 m_rayTimes[kMaxRayPoints] = {};
    int32 m_rayPointCount = 0;
    const void* m_data = nullptr;
    int32 m_word = 0;
    int32 m_int0 = -1;
    int32 m_int1 = -1;

    /// Every word 0, the two trailing integers -1.
    void Reset() { *this = BattleAIAttackParameters(); }
    /// P number n (1 to 14).
    f32& P(int32 n) { return m_p[n - 1]; }
    f32 P(int32 n) const { return m_p[n - 1]; }

    static void MakeGrenade(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay, f32 az, f32 t,
                            f32 b, f32 c, f32 d, int32 k);
    static void MakeMeleeGrenade(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay, f32 az,
                                 f32 t, f32 b, f32 c, f32 d, f32 e);
    static void MakeGrenadeWithData(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay,
                                    f32 az, f32 t, f32 b, f32 c, const void* data);
    /// A melee record: P1, P2 and P4.
    static BattleAIAttackParameters Melee(f32 p1, f32 p2, f32 p4);
    /// A melee record with `word` in its last word before the sentinels (0 leaves it alone).
    static BattleAIAttackParameters MeleeWord(f32 p1, f32 p2, f32 p4, int32 word);
    /// A drop record: P1, P2, P4 and P5.
    static BattleAIAttackParameters Drop(f32 p1, f32 p2, f32 p4, f32 p5);
    /// A dash record: P1, P2, P5 and the direction.
    static BattleAIAttackParameters Dash(f32 p1, f32 p2, f32 p5, const tbVector3& direction);
    static BattleAIAttackParameters None();
    /// A projectile record: P1 to P6 and the flight time P13.
    static BattleAIAttackParameters Projectile(f32 p1, f32 p2, f32 p3, f32 p4, f32 p5, f32 p6, f32 p13);

    /// Three points (start, middle, end) for a flight without a rise worth the name, else five
    /// around the apex; each point is v t + a t^2 / 2.
    void SampleTrajectory();

private:
    void FillFlight(f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay, f32 az, f32 t, f32 b, f32 c);
};
