#include "anim/tbParticleEmitter.h"

#include <cstring>

#include "core/tbAssert.h"
#include "math/tbRandom.h"

uint32 tbParticleEmitter::LayOut(tbParticleEmitter* out) const {
    const uint32 n = m_capacity;
    uint32 offset = 0;
    uint32 perParticle = 0;
    auto add = [&](int32& field, uint32 bytesEach, bool present) {
        if (!present) {
            field = -1;
            return;
        }
        field = (int32)offset;
        offset += tbParticleArena::RoundUp(bytesEach * n);
        perParticle += bytesEach;
    };
    tbParticleEmitter scratch;
    tbParticleEmitter* o = out ? out : &scratch;
    add(o->m_liveOffset, sizeof(uint16), true);
    add(o->m_freeOffset, sizeof(uint16), true);
    add(o->m_positionsOffset, sizeof(tbVector3), true);
    add(o->m_velocitiesOffset, sizeof(tbVector3), HasProp(kParticleProp_Velocity));
    add(o->m_lifeOffset, sizeof(f32), HasProp(kParticleProp_Life));
    add(o->m_initLifeOffset, sizeof(f32), HasProp(kParticleProp_InitLife));
    add(o->m_colorsOffset, sizeof(uint32), HasProp(kParticleProp_Color));
    add(o->m_flipsOffset, sizeof(tbVector3), HasProp(kParticleProp_Flip));
    add(o->m_seedsOffset, sizeof(uint32), HasProp(kParticleProp_Seed));
    o->m_particleSize = perParticle;
    return offset;
}

uint32 tbParticleEmitter::GetCopySize() const {
    uint32 size = tbParticleArena::RoundUp(sizeof(*this));
    size += tbParticleArena::RoundUp(m_propertyCount * (uint32)sizeof(tbParticleRecord*));
    for (uint32 i = 0; i < m_propertyCount; ++i) size += m_properties[i]->GetCopySize();
    return size + LayOut(nullptr);
}

tbParticleRecord* tbParticleEmitter::CopyInto(tbParticleArena& arena) const {
    TB_ASSERT(m_capacity <= kMaxCapacity, "particle indices are 16-bit (capacity %u)", m_capacity);
    tbParticleEmitter* copy = arena.Place(*this);
    tbParticleRecord** properties =
        static_cast<tbParticleRecord**>(arena.Take(m_propertyCount * (uint32)sizeof(tbParticleRecord*)));
    for (uint32 i = 0; i < m_propertyCount; ++i) properties[i] = m_properties[i]->CopyInto(arena);
    copy->m_properties = properties;
    copy->m_age = 0.0f;
    copy->m_liveCount = 0;
    copy->m_deadCount = 0;
    copy->m_nextFresh = 0;
    const uint32 dataSize = LayOut(copy);
    copy->m_particleData = static_cast<uint8*>(arena.Take(dataSize));
    return copy;
}

void tbParticleEmitter::Cleanup(tbParticleEffect* effect) {
    for (uint32 i = 0; i < m_propertyCount; ++i) m_properties[i]->Cleanup(effect);
    for (uint32 i = 0; i < m_propertyCount; ++i) m_properties[i]->~tbParticleRecord();
    m_propertyCount = 0;
}

tbParticleRecord* tbParticleEmitter::FindProperty(uint32 type) const {
    for (uint32 i = 0; i < m_propertyCount; ++i)
        if (m_properties[i]->m_type == type) return m_properties[i];
    return nullptr;
}

uint32 tbParticleEmitter::Spawn(int32 requested) {
    if (requested <= 0) return 0;
    uint16* live = LiveList();
    uint16* freeList = FreeList();
    const uint32 available = m_capacity - m_liveCount;
    uint32 n = (uint32)requested;
    if (m_recycleFraction <= 0.0f) {
        if (n > available) n = available;
    } else {
        uint32 granted = (uint32)(m_recycleFraction * (f32)m_capacity);
        if (granted > m_capacity) granted = m_capacity;
        if (granted < available) granted = available;
        if (n > granted) n = granted;
        if (n > available) {
            // The oldest particles sit at the front of the live list.
            const uint32 reclaimed = n - available;
            for (uint32 i = 0; i < reclaimed; ++i) freeList[m_deadCount++] = live[i];
            std::memmove(live, live + reclaimed, (m_liveCount - reclaimed) * sizeof(uint16));
            m_liveCount -= reclaimed;
        }
    }
    tbVector3* positions = Positions();
    tbVector3* velocities = Velocities();
    f32* life = Life();
    f32* initLife = InitLife();
    tbVector3* flips = Flips();
    uint32* seeds = Seeds();
    for (uint32 k = 0; k < n; ++k) {
        const uint16 index = m_deadCount > 0 ? freeList[--m_deadCount] : (uint16)m_nextFresh++;
        live[m_liveCount++] = index;
        // A reused slot must not carry the dead particle's motion into the new one.
        positions[index] = tbVector3();
        if (velocities) velocities[index] = tbVector3();
        if (initLife) initLife[index] = 0.0f;
        if (flips) flips[index] = tbVector3(1.0f, 1.0f, 1.0f);
        if (life) life[index] = 0.0f;
        if (seeds) seeds[index] = tbRandom::Next() % 10000u;
    }
    return n;
}
