#pragma once

#include "anim/tbParticleProperty.h"
#include "core/tbTypes.h"

/// Per-particle arrays an emitter can carry beside the positions.
enum tbParticleArrayFlag : uint32 {
    kParticleProp_Velocity = 0x8,
    kParticleProp_Life = 0x10,      ///< age in seconds
    kParticleProp_InitLife = 0x20,  ///< lifetime in seconds
    kParticleProp_Color = 0x40,
    kParticleProp_Flip = 0x80,
    kParticleProp_Seed = 0x100,
};

/// One emitter of an effect: its descriptor fields, then (in the effect's copy) a pool of
/// particles kept as separate arrays addressed by 16-bit indices, with a live list in age
/// order and a free list.
class tbParticleEmitter : public tbParticleRecord {
public:
    static constexpr uint32 kMaxCapacity = 65535;

    tbParticleEmitter() : tbParticleRecord(kParticleRecord_Emitter) {}

    /// The emitter, copies of its properties and its particle pool of m_capacity (arrays by m_arrayFlags).
    uint32 GetCopySize() const override;
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override;
    /// Runs every property's clean-up, then ends the copies' lifetimes.
    void Cleanup(tbParticleEffect* effect) override;

    /// Whether the emitter carries the per-particle array of a tbParticleArrayFlag.
    bool HasProp(uint32 flag) const { return (m_arrayFlags & flag) != 0; }
    /// The first property of the type, or null.
    tbParticleRecord* FindProperty(uint32 type) const;

    /// Takes up to n particles from the pool (recycling the oldest when allowed) and
    /// appends them to the live list; returns how many it took.
    uint32 Spawn(int32 n);
    /// Removes every live particle for which dead(index) holds, keeping the list's order.
    template <typename Fn>
    void KillWhere(Fn&& dead);

    uint32 GetLiveCount() const { return m_liveCount; }
    /// The pool index of the i-th live particle, oldest first; index the arrays below with it.
    uint16 GetLiveIndex(uint32 i) const { return LiveList()[i]; }
    /// The per-particle arrays by pool index; null for an array the emitter does not carry.
    tbVector3* Positions() const { return Array<tbVector3>(m_positionsOffset); }
    tbVector3* Velocities() const { return Array<tbVector3>(m_velocitiesOffset); }
    f32* Life() const { return Array<f32>(m_lifeOffset); }
    f32* InitLife() const { return Array<f32>(m_initLifeOffset); }
    uint32* Colors() const { return Array<uint32>(m_colorsOffset); }
    tbVector3* Flips() const { return Array<tbVector3>(m_flipsOffset); }
    uint32* Seeds() const { return Array<uint32>(m_seedsOffset); }

    // Descriptor.
    uint32 m_capacity = 0;
    uint32 m_arrayFlags = 0;
    f32 m_recycleFraction = 0.0f;  ///< share of the pool that may be taken from the oldest
    f32 m_duration = 0.0f;         ///< emission time after the start; <= 0 forever
    f32 m_startDelay = 0.0f;
    uint32 m_noOffset = 0;  ///< non-zero: particles are not moved by the effect's position
    f32 m_age = 0.0f;
    uint32 m_propertyCount = 0;

    // Runtime part of the copy.
    uint32 m_liveCount = 0;
    uint32 m_deadCount = 0;
    uint32 m_particleSize = 0;
    uint32 m_nextFresh = 0;
    int32 m_liveOffset = -1;
    int32 m_freeOffset = -1;
    int32 m_positionsOffset = -1;
    int32 m_velocitiesOffset = -1;
    int32 m_lifeOffset = -1;
    int32 m_initLifeOffset = -1;
    int32 m_colorsOffset = -1;
    int32 m_flipsOffset = -1;
    int32 m_seedsOffset = -1;

    tbParticleRecord* const* m_properties = nullptr;
    uint8* m_particleData = nullptr;

private:
    template <typename T>
    T* Array(int32 offset) const {
        return offset < 0 ? nullptr : reinterpret_cast<T*>(m_particleData + offset);
    }
    uint16* LiveList() const { return Array<uint16>(m_liveOffset); }
    uint16* FreeList() const { return Array<uint16>(m_freeOffset); }
    /// Bytes of particle data, and each array's offset, for this descriptor.
    uint32 LayOut(tbParticleEmitter* out) const;
};

template <typename Fn>
void tbParticleEmitter::KillWhere(Fn&& dead) {
    uint16* live = LiveList();
    uint16* freeList = FreeList();
    uint32 kept = 0;
    for (uint32 i = 0; i < m_liveCount; ++i) {
        const uint16 index = live[i];
        if (dead(index))
            freeList[m_deadCount++] = index;
        else
            live[kept++] = index;
    }
    m_liveCount = kept;
}
