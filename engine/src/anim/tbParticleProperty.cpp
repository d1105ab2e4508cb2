#include "anim/tbParticleProperty.h"

#include <cmath>
#include <cstring>

uint32 tbParticleScalarCurve::GetCopySize() const {
    return tbParticleArena::RoundUp(sizeof(*this)) +
           tbParticleArena::RoundUp(m_keyCount * (uint32)sizeof(tbParticleKey));
}

tbParticleRecord* tbParticleScalarCurve::CopyInto(tbParticleArena& arena) const {
    tbParticleScalarCurve* copy = arena.Place(*this);
    tbParticleKey* keys = static_cast<tbParticleKey*>(arena.Take(m_keyCount * (uint32)sizeof(tbParticleKey)));
    if (m_keyCount) std::memcpy(keys, m_keys, m_keyCount * sizeof(tbParticleKey));
    copy->m_keys = keys;
    return copy;
}

uint32 tbParticleVectorCurve::GetCopySize() const {
    const uint32 keys = m_keyCount[0] + m_keyCount[1] + m_keyCount[2];
    return tbParticleArena::RoundUp(sizeof(*this)) + tbParticleArena::RoundUp(keys * (uint32)sizeof(tbParticleKey));
}

tbParticleRecord* tbParticleVectorCurve::CopyInto(tbParticleArena& arena) const {
    const uint32 count = m_keyCount[0] + m_keyCount[1] + m_keyCount[2];
    tbParticleVectorCurve* copy = arena.Place(*this);
    tbParticleKey* keys = static_cast<tbParticleKey*>(arena.Take(count * (uint32)sizeof(tbParticleKey)));
    if (count) std::memcpy(keys, m_keys, count * sizeof(tbParticleKey));
    copy->m_keys = keys;
    return copy;
}

f32 tbParticleEvaluateKeys(const tbParticleKey* keys, uint32 count, f32 u) {
    if (count == 0) return 0.0f;
    if (count == 1 || u <= keys[0].m_time) return keys[0].m_value;
    for (uint32 i = 0; i + 1 < count; ++i) {
        const tbParticleKey& a = keys[i];
        const tbParticleKey& b = keys[i + 1];
        if (u <= b.m_time) {
            const f32 span = b.m_time - a.m_time;
            if (span <= 0.0f) return b.m_value;
            return a.m_value + (b.m_value - a.m_value) * ((u - a.m_time) / span);
        }
    }
    return keys[count - 1].m_value;
}

namespace {

f32 CurvePhase(f32 period, f32 t) { return period != 0.0f ? std::fmod(t, period) / period : 0.0f; }

}  // namespace

f32 tbParticleEvaluateScalar(const tbParticleRecord* value, f32 t) {
    if (!value) return 0.0f;
    switch (value->m_type) {
        case kParticleRecord_ScalarConstant: return static_cast<const tbParticleScalarConstant*>(value)->m_value;
        case kParticleRecord_ScalarCurve: {
            const tbParticleScalarCurve* curve = static_cast<const tbParticleScalarCurve*>(value);
            return tbParticleEvaluateKeys(curve->m_keys, curve->m_keyCount, CurvePhase(curve->m_period, t));
        }
        default: return 0.0f;
    }
}

tbVector3 tbParticleEvaluateVector(const tbParticleRecord* value, f32 t) {
    if (!value) return tbVector3();
    switch (value->m_type) {
        case kParticleRecord_VectorConstant: return static_cast<const tbParticleVectorConstant*>(value)->m_value;
        case kParticleRecord_VectorCurve: {
            const tbParticleVectorCurve* curve = static_cast<const tbParticleVectorCurve*>(value);
            const f32 u = CurvePhase(curve->m_period, t);
            const tbParticleKey* keys = curve->m_keys;
            const uint32* n = curve->m_keyCount;
            return tbVector3(tbParticleEvaluateKeys(keys, n[0], u), tbParticleEvaluateKeys(keys + n[0], n[1], u),
                             tbParticleEvaluateKeys(keys + n[0] + n[1], n[2], u));
        }
        default: return tbVector3();
    }
}
