#include "anim/tbParticleEffect.h"

#include <cstring>

#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "math/tbRandom.h"

namespace {

f32 RandomUnit() { return g_randomStream.Unit(); }
f32 RandomSigned() { return RandomUnit() * 2.0f - 1.0f; }

f32& Axis(tbVector3& v, uint32 k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
f32 Axis(const tbVector3& v, uint32 k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

/// The face of a box that a surface emission starts from: an axis and a sign. Flat boxes
/// only use the faces around their thin axis.
void PickFace(const tbVector3& e, uint32& axis, f32& sign) {
    if (e.x != 0.0f && e.y != 0.0f && e.z != 0.0f) {
        const uint32 face = tbRandom::Next() % 6u;
        axis = face / 2;
        sign = (face & 1) ? -1.0f : 1.0f;
    } else if (e.x != 0.0f && e.y != 0.0f) {
        const uint32 face = tbRandom::Next() % 4u;
        axis = face / 2;
        sign = (face & 1) ? -1.0f : 1.0f;
    } else if (e.y == 0.0f) {
        const uint32 face = tbRandom::Next() % 4u;
        axis = (face / 2) ? 2u : 0u;
        sign = (face & 1) ? -1.0f : 1.0f;
    } else {
        const uint32 face = tbRandom::Next() % 4u;
        axis = (face / 2) ? 2u : 1u;
        sign = (face & 1) ? -1.0f : 1.0f;
    }
}

void ShapeParticles(const tbParticleEmissionShape* shape, tbParticleEmitter* emitter, uint32 first, f32 t) {
    const tbVector3 c = tbParticleEvaluateVector(shape->m_values[tbParticleEmissionShape::kCentre], t);
    const tbVector3 e = tbParticleEvaluateVector(shape->m_values[tbParticleEmissionShape::kHalfExtents], t);
    const tbVector3 shell = tbParticleEvaluateVector(shape->m_values[tbParticleEmissionShape::kShell], t);
    const f32 speed = tbParticleEvaluateScalar(shape->m_values[tbParticleEmissionShape::kSpeed], t);
    const f32 speedRange = tbParticleEvaluateScalar(shape->m_values[tbParticleEmissionShape::kSpeedRange], t);
    tbVector3* positions = emitter->Positions();
    tbVector3* velocities = emitter->Velocities();
    for (uint32 i = first; i < emitter->GetLiveCount(); ++i) {
        const uint16 index = emitter->GetLiveIndex(i);
        tbVector3 point;
        tbVector3 direction;
        if (!shape->m_surface) {
            const tbVector3 o(RandomSigned() * e.x, RandomSigned() * e.y, RandomSigned() * e.z);
            point = c + o;
            Vec3Normalize(o, direction);
        } else {
            uint32 axis;
            f32 sign;
            PickFace(e, axis, sign);
            for (uint32 k = 0; k < 3; ++k) {
                if (k == axis) {
                    const f32 u = RandomSigned() * Axis(shell, k);
                    Axis(point, k) = Axis(c, k) + sign * (Axis(e, k) + u);
                } else {
                    Axis(point, k) = Axis(c, k) + RandomSigned() * (Axis(e, k) + Axis(shell, k));
                }
            }
            Axis(direction, axis) = sign;
        }
        positions[index] = point;
        if (velocities) velocities[index] = direction * (speed + RandomUnit() * speedRange);
    }
}

void AssertLifeArrays(const tbParticleEmitter* emitter) {
    if (!(emitter->HasProp(kParticleProp_InitLife) && emitter->HasProp(kParticleProp_Life)))
        TB_ASSERT_TEXT("pParent->HasProp( kParticleProp_InitLife ) && pParent->HasProp( kParticleProp_Life )",
                       "a lifetime needs the Life and InitLife arrays");
}

/// A burst empties its emitter at once: its age is put past a short duration.
constexpr f32 kBurstDuration = 0.5f, kBurstAge = 1.0f;
/// Whole particles a frame's share of the rate rounds to; the rest carries to the next frame.
constexpr f32 kRateRounding = 0.5f;

/// This frame's particles of a rate, with the fraction left over kept for the next frame.
uint32 SpawnAtRate(tbParticleEmissionRate* rate, tbParticleEmitter* emitter, f32 dt, f32 t) {
    const f32 perSecond =
        tbParticleEvaluateScalar(rate->m_values[tbParticleEmissionRate::kRate], t) +
        RandomUnit() * tbParticleEvaluateScalar(rate->m_values[tbParticleEmissionRate::kRateRange], t);
    const f32 wanted = dt * perSecond + rate->m_carried;
    const int32 n = (int32)(wanted + kRateRounding);
    const uint32 spawned = emitter->Spawn(n);
    const f32 carried = wanted - (f32)n;
    rate->m_carried = carried < 0.0f ? 0.0f : carried;
    return spawned;
}

void SetNewVelocities(const tbParticleVelocityRange* range, tbParticleEmitter* emitter, uint32 first, f32 t) {
    TB_ASSERT(emitter->HasProp(kParticleProp_Velocity), "a velocity range needs the velocity array");
    const tbVector3 base = tbParticleEvaluateVector(range->m_values[tbParticleVelocityRange::kBase], t);
    const tbVector3 spread = tbParticleEvaluateVector(range->m_values[tbParticleVelocityRange::kRange], t);
    tbVector3* velocities = emitter->Velocities();
    for (uint32 i = first; i < emitter->GetLiveCount(); ++i) {
        const f32 r1 = RandomUnit(), r2 = RandomUnit(), r3 = RandomUnit();
        velocities[emitter->GetLiveIndex(i)] = base + tbVector3(r1 * spread.x, r2 * spread.y, r3 * spread.z);
    }
}

void SetNewFlips(const tbParticleRandomFlip* flip, tbParticleEmitter* emitter, uint32 first, f32 t) {
    TB_ASSERT(emitter->HasProp(kParticleProp_Flip), "a random flip needs the flip array");
    const f32 keep = tbParticleEvaluateScalar(flip->m_values[tbParticleRandomFlip::kKeepProbability], t);
    tbVector3* flips = emitter->Flips();
    for (uint32 i = first; i < emitter->GetLiveCount(); ++i) {
        const f32 r1 = RandomUnit(), r2 = RandomUnit();
        flips[emitter->GetLiveIndex(i)] = tbVector3(keep < r1 ? -1.0f : 1.0f, keep < r2 ? -1.0f : 1.0f, 1.0f);
    }
}

void SetNewLifetimes(const tbParticleLifetime* lifetime, tbParticleEmitter* emitter, uint32 first, f32 t) {
    AssertLifeArrays(emitter);
    const f32 base = tbParticleEvaluateScalar(lifetime->m_values[tbParticleLifetime::kBase], t);
    const f32 range = tbParticleEvaluateScalar(lifetime->m_values[tbParticleLifetime::kRange], t);
    f32* initLife = emitter->InitLife();
    for (uint32 i = first; i < emitter->GetLiveCount(); ++i)
        initLife[emitter->GetLiveIndex(i)] = range != 0.0f ? base + range * RandomUnit() : base;
}

}  // namespace

tbParticleEffect::tbParticleEffect() : m_node(this) {}

tbParticleEffect::~tbParticleEffect() {
    Cleanup();
    m_node.Unlink();
    tbMemory::FreeAligned(m_effectData);
}

void tbParticleEffect::Build(uint32 count, const tbParticleEmitter* const* emitters) {
    uint32 size = tbParticleArena::RoundUp(count * (uint32)sizeof(tbParticleEmitter*));
    for (uint32 i = 0; i < count; ++i) size += emitters[i]->GetCopySize();
    m_effectData = static_cast<uint8*>(tbMemory::AllocAligned(size ? size : 1, tbParticleArena::kAlign));
    std::memset(m_effectData, 0, size);
    tbParticleArena arena(m_effectData);
    m_emitters = static_cast<tbParticleEmitter**>(arena.Take(count * (uint32)sizeof(tbParticleEmitter*)));
    for (uint32 i = 0; i < count; ++i) m_emitters[i] = static_cast<tbParticleEmitter*>(emitters[i]->CopyInto(arena));
    m_emitterCount = count;
    uint8* dataPointer = arena.GetCursor();
    if (dataPointer != m_effectData + size)
        TB_ASSERT_TEXT("dataPointer == (pNewEffectData->m_effectData + size )",
                       "particle descriptor laid out in %u bytes, not %u", (uint32)(dataPointer - m_effectData), size);
}

void tbParticleEffect::Cleanup() {
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    for (uint32 i = 0; i < m_emitterCount; ++i) m_emitters[i]->Cleanup(this);
    for (uint32 i = 0; i < m_emitterCount; ++i) m_emitters[i]->~tbParticleEmitter();
    m_emitterCount = 0;
}

void tbParticleEffect::CopyTransformFromComponent() {
    if (!m_component) return;
    m_transform.SetPosition(m_component->GetPosition() + m_component->GetEffectOffset());
    m_transform.SetScale(m_component->GetScale());
    m_transform.SetAngle(m_component->GetAngle());
}

bool tbParticleEffect::IsSpent() const {
    return !m_component && !m_emitting && (m_totalLive == 0 || m_killWhenDetached);
}

void tbParticleEffect::Update(f32 dt) {
    CopyTransformFromComponent();
    if (m_emitting) Emit(dt);
    uint32 total = 0;
    for (uint32 i = 0; i < m_emitterCount; ++i) {
        tbParticleEmitter* emitter = m_emitters[i];
        if (emitter->GetLiveCount() > 0) Simulate(emitter, dt);
        total += emitter->GetLiveCount();
    }
    m_totalLive = total;
    for (uint32 i = 0; i < m_emitterCount; ++i) {
        tbParticleEmitter* emitter = m_emitters[i];
        for (uint32 p = 0; p < emitter->m_propertyCount; ++p)
            emitter->m_properties[p]->BuildDrawData(this, emitter, dt);
    }
}

void tbParticleEffect::Emit(f32 dt) {
    m_time += dt;
    m_emitting = 0;
    for (uint32 i = 0; i < m_emitterCount; ++i) {
        tbParticleEmitter* emitter = m_emitters[i];
        if (m_time < emitter->m_startDelay) {
            m_emitting = 1;
            continue;
        }
        if (emitter->m_duration > 0.0f && emitter->m_age > emitter->m_duration) continue;
        emitter->m_age += dt;
        m_emitting = 1;
        EmitFrom(emitter, dt);
    }
}

void tbParticleEffect::EmitFrom(tbParticleEmitter* emitter, f32 dt) {
    const f32 t = m_time;
    uint32 spawned = 0;
    // Recycling can take old particles off the front; new ones are always the last ones.
    auto firstNew = [&]() { return emitter->GetLiveCount() - spawned; };
    for (uint32 p = 0; p < emitter->m_propertyCount; ++p) {
        tbParticleRecord* property = emitter->m_properties[p];
        switch (property->m_type) {
            case kParticleRecord_EmissionRate:
                spawned += SpawnAtRate(static_cast<tbParticleEmissionRate*>(property), emitter, dt, t);
                break;
            case kParticleRecord_Burst: {
                const tbParticleBurst* burst = static_cast<const tbParticleBurst*>(property);
                spawned += emitter->Spawn((int32)tbParticleEvaluateScalar(burst->m_values[tbParticleBurst::kCount], t));
                emitter->m_duration = kBurstDuration;
                emitter->m_age = kBurstAge;
                break;
            }
            case kParticleRecord_EmissionShape:
                if (spawned)
                    ShapeParticles(static_cast<const tbParticleEmissionShape*>(property), emitter, firstNew(), t);
                break;
            case kParticleRecord_VelocityRange:
                if (spawned)
                    SetNewVelocities(static_cast<const tbParticleVelocityRange*>(property), emitter, firstNew(), t);
                break;
            case kParticleRecord_RandomFlip:
                if (spawned) SetNewFlips(static_cast<const tbParticleRandomFlip*>(property), emitter, firstNew(), t);
                break;
            case kParticleRecord_Lifetime:
                SetNewLifetimes(static_cast<const tbParticleLifetime*>(property), emitter, firstNew(), t);
                break;
            case kParticleRecord_Emitter: TB_ASSERT_TEXT("0", "an emitter inside a property list"); break;
            default: break;  // acceleration, bound kill and renderers act after emission
        }
    }
    if (spawned && !emitter->m_noOffset) {
        const tbVector3 offset = GetPosition();
        tbVector3* positions = emitter->Positions();
        for (uint32 i = firstNew(); i < emitter->GetLiveCount(); ++i) positions[emitter->GetLiveIndex(i)] += offset;
    }
}

void tbParticleEffect::Simulate(tbParticleEmitter* emitter, f32 dt) {
    tbVector3* positions = emitter->Positions();
    tbVector3* velocities = emitter->Velocities();
    f32* life = emitter->Life();
    const uint32 live = emitter->GetLiveCount();
    if (velocities)
        for (uint32 i = 0; i < live; ++i) {
            const uint16 index = emitter->GetLiveIndex(i);
            positions[index] += velocities[index] * dt;
        }
    if (life)
        for (uint32 i = 0; i < live; ++i) life[emitter->GetLiveIndex(i)] += dt;

    for (uint32 p = 0; p < emitter->m_propertyCount; ++p) {
        const tbParticleRecord* property = emitter->m_properties[p];
        switch (property->m_type) {
            case kParticleRecord_Acceleration: {
                TB_ASSERT(velocities, "an acceleration needs the velocity array");
                const tbVector3 a = tbParticleEvaluateVector(static_cast<const tbParticleAcceleration*>(property)
                                                                 ->m_values[tbParticleAcceleration::kAcceleration],
                                                             m_time);
                const tbVector3 step = a * dt;
                for (uint32 i = 0; i < emitter->GetLiveCount(); ++i) velocities[emitter->GetLiveIndex(i)] += step;
                break;
            }
            case kParticleRecord_Lifetime: {
                AssertLifeArrays(emitter);
                const f32* initLife = emitter->InitLife();
                emitter->KillWhere([&](uint16 index) { return life[index] > initLife[index]; });
                break;
            }
            case kParticleRecord_BoundKill: {
                const tbParticleBoundKill* bound = static_cast<const tbParticleBoundKill*>(property);
                const f32 limit = bound->m_threshold;
                switch (bound->m_mode) {
                    case tbParticleBoundKill::kMode_AboveY:
                        emitter->KillWhere([&](uint16 i) { return positions[i].y > limit; });
                        break;
                    case tbParticleBoundKill::kMode_RightOfX:
                        emitter->KillWhere([&](uint16 i) { return positions[i].x > limit; });
                        break;
                    case tbParticleBoundKill::kMode_BelowY:
                        emitter->KillWhere([&](uint16 i) { return positions[i].y < limit; });
                        break;
                    case tbParticleBoundKill::kMode_LeftOfX:
                        emitter->KillWhere([&](uint16 i) { return positions[i].x < limit; });
                        break;
                    default: break;
                }
                break;
            }
            case kParticleRecord_Emitter: TB_ASSERT_TEXT("0", "an emitter inside a property list"); break;
            default: break;
        }
    }
}
