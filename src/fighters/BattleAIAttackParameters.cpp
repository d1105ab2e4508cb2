#include "fighters/BattleAIAttackParameters.h"

namespace {

constexpr f32 kShortRiseTime = 0.01f;

}  // namespace

void BattleAIAttackParameters::FillFlight(f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay, f32 az, f32 t, f32 b, f32 c) {
    P(1) = a;
    P(2) = a;
    P(3) = b;
    P(4) = c;
    P(7) = vx;
    P(8) = vy;
    P(9) = vz;
    P(10) = ax;
    P(11) = ay;
    P(12) = az;
    P(13) = t;
    m_data = nullptr;
}

void BattleAIAttackParameters::MakeGrenade(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax, f32 ay,
                                           f32 az, f32 t, f32 b, f32 c, f32 d, int32 k) {
    out->Reset();
    out->m_type = kGrenadeAttack;
    out->FillFlight(a, vx, vy, vz, ax, ay, az, t, b, c);
    out->P(14) = d;
    out->m_int0 = k;
    out->SampleTrajectory();
}

void BattleAIAttackParameters::MakeMeleeGrenade(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax,
                                                f32 ay, f32 az, f32 t, f32 b, f32 c, f32 d, f32 e) {
    out->Reset();
    out->m_type = kMeleeGrenadeAttack;
    out->FillFlight(a, vx, vy, vz, ax, ay, az, t, b, c);
    out->P(14) = d;
    out->P(6) = e;
    out->SampleTrajectory();
}

void BattleAIAttackParameters::MakeGrenadeWithData(BattleAIAttackParameters* out, f32 a, f32 vx, f32 vy, f32 vz, f32 ax,
                                                   f32 ay, f32 az, f32 t, f32 b, f32 c, const void* data) {
    out->Reset();
    out->m_type = kGrenadeAttack;
    out->FillFlight(a, vx, vy, vz, ax, ay, az, t, b, c);
    out->P(14) = 0.0f;
    out->m_data = data;
    out->m_int0 = -1;
    out->SampleTrajectory();
}

BattleAIAttackParameters BattleAIAttackParameters::Melee(f32 p1, f32 p2, f32 p4) {
    BattleAIAttackParameters record;
    record.m_type = kMeleeAttack;
    record.P(1) = p1;
    record.P(2) = p2;
    record.P(4) = p4;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::MeleeWord(f32 p1, f32 p2, f32 p4, int32 word) {
    BattleAIAttackParameters record = Melee(p1, p2, p4);
    if (word) record.m_word = word;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Drop(f32 p1, f32 p2, f32 p4, f32 p5) {
    BattleAIAttackParameters record = Melee(p1, p2, p4);
    record.m_type = kDropAttack;
    record.P(5) = p5;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Dash(f32 p1, f32 p2, f32 p5, const tbVector3& direction) {
    BattleAIAttackParameters record;
    record.m_type = kDashAttack;
    record.P(1) = p1;
    record.P(2) = p2;
    record.P(5) = p5;
    record.P(7) = direction.x;
    record.P(8) = direction.y;
    record.P(9) = direction.z;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Projectile(f32 p1, f32 p2, f32 p3, f32 p4, f32 p5, f32 p6, f32 p13) {
    BattleAIAttackParameters record;
    record.m_type = kProjectileAttack;
    record.P(1) = p1;
    record.P(2) = p2;
    record.P(3) = p3;
    record.P(4) = p4;
    record.P(5) = p5;
    record.P(6) = p6;
    record.P(13) = p13;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::None() {
    BattleAIAttackParameters record;
    record.m_type = kNoAttack;
    return record;
}

void BattleAIAttackParameters::SampleTrajectory() {
    const tbVector3 v(P(7), P(8), P(9));
    const tbVector3 a(P(10), P(11), P(12));
    const f32 t = P(13);
    const f32 apex = a.y != 0.0f ? -v.y / a.y : 0.0f;
    f32 times[kMaxRayPoints];
    if (apex <= kShortRiseTime || apex >= t) {
        m_rayPointCount = 3;
        times[0] = 0.0f;
        times[1] = t * 0.5f;
        times[2] = t;
    } else {
        m_rayPointCount = 5;
        times[0] = 0.0f;
        times[1] = apex * 0.5f;
        times[2] = apex;
        times[3] = (apex + t) * 0.5f;
        times[4] = t;
    }
    for (int32 i = 0; i < kMaxRayPoints; ++i) {
        if (i >= m_rayPointCount) {
            m_rayPoints[i] = tbVector3();
            m_rayTimes[i] = 0.0f;
            continue;
        }
        const f32 s = times[i];
        m_rayPoints[i] =
            tbVector3(v.x * s + a.x * s * s * 0.5f, v.y * s + a.y * s * s * 0.5f, v.z * s + a.z * s * s * 0.5f);
        m_rayTimes[i] = s;
    }
}
