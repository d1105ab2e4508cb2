#include "fighters/BattleAIAttackParameters.h"

namespace {

constexpr f32 kShortRiseTime = 0.01f;

}  // namespace

void BattleAIAttackParameters::FillFlight(const FlightDef& def) {
    m_sizeX = def.size;
    m_sizeY = def.size;
    m_offsetX = def.offsetX;
    m_offsetY = def.offsetY;
    m_velocity = def.velocity;
    m_gravity = def.gravity;
    m_time = def.time;
    m_data = nullptr;
}

void BattleAIAttackParameters::MakeGrenade(BattleAIAttackParameters* out, const FlightDef& def, int32 followRow) {
    out->Reset();
    out->m_type = kGrenadeAttack;
    out->FillFlight(def);
    out->m_aux = def.aux;
    out->m_followRow = followRow;
    out->SampleTrajectory();
}

BattleAIAttackParameters BattleAIAttackParameters::Grenade(const FlightDef& def, int32 followRow) {
    BattleAIAttackParameters p;
    MakeGrenade(&p, def, followRow);
    return p;
}

void BattleAIAttackParameters::MakeMeleeGrenade(BattleAIAttackParameters* out, const FlightDef& def, f32 speedY) {
    out->Reset();
    out->m_type = kMeleeGrenadeAttack;
    out->FillFlight(def);
    out->m_aux = def.aux;
    out->m_speedY = speedY;
    out->SampleTrajectory();
}

void BattleAIAttackParameters::MakeGrenadeWithData(BattleAIAttackParameters* out, const FlightDef& def,
                                                   const void* data) {
    out->Reset();
    out->m_type = kGrenadeAttack;
    out->FillFlight(def);
    out->m_aux = 0.0f;
    out->m_data = data;
    out->m_followRow = -1;
    out->SampleTrajectory();
}

BattleAIAttackParameters BattleAIAttackParameters::Melee(f32 sizeX, f32 sizeY, f32 offsetY) {
    BattleAIAttackParameters record;
    record.m_type = kMeleeAttack;
    record.m_sizeX = sizeX;
    record.m_sizeY = sizeY;
    record.m_offsetY = offsetY;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::MeleeWord(f32 sizeX, f32 sizeY, f32 offsetY, int32 word) {
    BattleAIAttackParameters record = Melee(sizeX, sizeY, offsetY);
    if (word) record.m_word = word;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Drop(f32 sizeX, f32 sizeY, f32 offsetY, f32 speedX) {
    BattleAIAttackParameters record = Melee(sizeX, sizeY, offsetY);
    record.m_type = kDropAttack;
    record.m_speedX = speedX;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Dash(f32 sizeX, f32 sizeY, f32 speedX, const tbVector3& direction) {
    BattleAIAttackParameters record;
    record.m_type = kDashAttack;
    record.m_sizeX = sizeX;
    record.m_sizeY = sizeY;
    record.m_speedX = speedX;
    record.m_velocity = direction;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::Projectile(const ShotDef& def) {
    BattleAIAttackParameters record;
    record.m_type = kProjectileAttack;
    record.m_sizeX = def.sizeX;
    record.m_sizeY = def.sizeY;
    record.m_offsetX = def.offsetX;
    record.m_offsetY = def.offsetY;
    record.m_speedX = def.speedX;
    record.m_speedY = def.speedY;
    record.m_time = def.time;
    return record;
}

BattleAIAttackParameters BattleAIAttackParameters::None() {
    BattleAIAttackParameters record;
    record.m_type = kNoAttack;
    return record;
}

void BattleAIAttackParameters::SampleTrajectory() {
    const tbVector3 v(m_velocity.x, m_velocity.y, m_velocity.z);
    const tbVector3 a(m_gravity.x, m_gravity.y, m_gravity.z);
    const f32 t = m_time;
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
