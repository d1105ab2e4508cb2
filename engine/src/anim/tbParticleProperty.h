#pragma once

#include <new>

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbParticleEffect;
class tbParticleEmitter;

/// Record types of particle descriptors: value records (0 to 3), the emitter (4) and the
/// properties an emitter lists (5 to 14).
enum tbParticleRecordType : uint32 {
    kParticleRecord_ScalarConstant = 0,
    kParticleRecord_VectorConstant = 1,
    kParticleRecord_ScalarCurve = 2,
    kParticleRecord_VectorCurve = 3,
    kParticleRecord_Emitter = 4,
    kParticleRecord_EmissionShape = 5,
    kParticleRecord_EmissionRate = 6,
    kParticleRecord_Burst = 7,
    kParticleRecord_VelocityRange = 8,
    kParticleRecord_RandomFlip = 9,
    kParticleRecord_Acceleration = 10,
    kParticleRecord_Lifetime = 11,
    kParticleRecord_BoundKill = 12,
    kParticleRecord_ShapeDrawRenderer = 13,
    kParticleRecord_AnimRenderer = 14,
};

/// Where descriptor copies are laid out: one block, filled front to back in 8-byte steps.
class tbParticleArena {
public:
    static constexpr uint32 kAlign = 8;
    /// bytes rounded up to a multiple of kAlign.
    static uint32 RoundUp(uint32 bytes) { return (bytes + kAlign - 1) & ~(kAlign - 1); }

    /// Fills the block from cursor on; the arena does not own it.
    explicit tbParticleArena(uint8* cursor) : m_cursor(cursor) {}
    /// The next bytes of the block, rounded up to kAlign; the block must have room (GetCopySize sums it).
    void* Take(uint32 bytes) {
        void* p = m_cursor;
        m_cursor += RoundUp(bytes);
        return p;
    }
    template <typename T>
    /// A copy of source constructed in the block.
    T* Place(const T& source) {
        return new (Take(sizeof(T))) T(source);
    }
    /// The first byte not yet taken.
    uint8* GetCursor() const { return m_cursor; }

private:
    uint8* m_cursor;
};

/// Base of every descriptor record. Game code fills records in code; CreateEffect copies
/// them, and what they point to, into the effect's block, so descriptors are not kept.
class tbParticleRecord {
public:
    /// type: a tbParticleRecordType.
    explicit tbParticleRecord(uint32 type) : m_type(type) {}
    virtual ~tbParticleRecord() = default;
    /// Runs for the copy when its effect is destroyed, before the block is freed.
    virtual void Cleanup(tbParticleEffect*) {}
    /// Bytes the copy of this record and of everything it points to take in the block.
    virtual uint32 GetCopySize() const = 0;
    /// Places the copy (and what it points to) in the arena, GetCopySize bytes in all; returns the copy.
    virtual tbParticleRecord* CopyInto(tbParticleArena& arena) const = 0;
    /// Renderers build what they draw from the emitter's live particles, once per update.
    virtual void BuildDrawData(tbParticleEffect*, tbParticleEmitter*, f32) {}

    uint32 m_type;

    /// Copies a value record (null stays null).
    static const tbParticleRecord* CopyValue(const tbParticleRecord* value, tbParticleArena& arena) {
        return value ? value->CopyInto(arena) : nullptr;
    }
    /// The copy size of a value record; 0 for null.
    static uint32 ValueSize(const tbParticleRecord* value) { return value ? value->GetCopySize() : 0; }
};

/// A key of a curve; the third float is carried but never read.
struct tbParticleKey {
    f32 m_time;
    f32 m_value;
    f32 m_unused;
};

/// One value at every time.
class tbParticleScalarConstant : public tbParticleRecord {
public:
    explicit tbParticleScalarConstant(f32 value = 0.0f)
        : tbParticleRecord(kParticleRecord_ScalarConstant), m_value(value) {}
    uint32 GetCopySize() const override { return tbParticleArena::RoundUp(sizeof(*this)); }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override { return arena.Place(*this); }
    f32 m_value;
};

/// One vector at every time.
class tbParticleVectorConstant : public tbParticleRecord {
public:
    explicit tbParticleVectorConstant(const tbVector3& value = tbVector3())
        : tbParticleRecord(kParticleRecord_VectorConstant), m_value(value) {}
    uint32 GetCopySize() const override { return tbParticleArena::RoundUp(sizeof(*this)); }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override { return arena.Place(*this); }
    tbVector3 m_value;
};

/// Keys over a period: evaluated at fmod(time, period) / period. Keys ascend in time.
class tbParticleScalarCurve : public tbParticleRecord {
public:
    /// keys is copied into the effect with the record; the caller's array need not outlive CreateEffect.
    tbParticleScalarCurve(f32 period, uint32 keyCount, const tbParticleKey* keys)
        : tbParticleRecord(kParticleRecord_ScalarCurve), m_period(period), m_keyCount(keyCount), m_keys(keys) {}
    uint32 GetCopySize() const override;
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override;
    f32 m_period;
    uint32 m_keyCount;
    const tbParticleKey* m_keys;
};

/// Three key runs over one period: m_keyCount[0] keys of x, then those of y, then of z.
class tbParticleVectorCurve : public tbParticleRecord {
public:
    /// keys holds countX + countY + countZ keys, copied into the effect with the record.
    tbParticleVectorCurve(f32 period, uint32 countX, uint32 countY, uint32 countZ, const tbParticleKey* keys)
        : tbParticleRecord(kParticleRecord_VectorCurve), m_period(period), m_keyCount{countX, countY, countZ},
          m_keys(keys) {}
    uint32 GetCopySize() const override;
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override;
    f32 m_period;
    uint32 m_keyCount[3];
    const tbParticleKey* m_keys;
};

/// Value records at effect time t; null or a record of another kind gives 0.
f32 tbParticleEvaluateScalar(const tbParticleRecord* value, f32 t);
tbVector3 tbParticleEvaluateVector(const tbParticleRecord* value, f32 t);
/// Keys at u: the first value up to the first key, the last after the last, linear between.
f32 tbParticleEvaluateKeys(const tbParticleKey* keys, uint32 count, f32 u);

/// Properties whose copy is the record itself (the whole Derived) plus copies of its value
/// records.
template <typename Derived, uint32 kType, uint32 kValueCount>
class tbParticleValueProperty : public tbParticleRecord {
public:
    tbParticleValueProperty() : tbParticleRecord(kType) {}
    uint32 GetCopySize() const override {
        uint32 size = tbParticleArena::RoundUp(sizeof(Derived));
        for (const tbParticleRecord* v : m_values) size += ValueSize(v);
        return size;
    }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override {
        Derived* copy = arena.Place(static_cast<const Derived&>(*this));
        for (uint32 i = 0; i < kValueCount; ++i) copy->m_values[i] = CopyValue(m_values[i], arena);
        return copy;
    }
    const tbParticleRecord* m_values[kValueCount] = {};
};

/// Spawned particles start in a box: inside it, or on its faces (thickened by the shell)
/// with the surface flag; they fly outward at speed + r x speed range.
class tbParticleEmissionShape
    : public tbParticleValueProperty<tbParticleEmissionShape, kParticleRecord_EmissionShape, 5> {
public:
    enum { kCentre, kHalfExtents, kShell, kSpeed, kSpeedRange };
    uint32 m_surface = 0;
};

/// Spawns rate + r x range particles per second, carrying the fraction between updates.
class tbParticleEmissionRate : public tbParticleValueProperty<tbParticleEmissionRate, kParticleRecord_EmissionRate, 2> {
public:
    enum { kRate, kRateRange };
    f32 m_carried = 0.0f;
};

/// Spawns its count once and ends the emitter's emission.
class tbParticleBurst : public tbParticleValueProperty<tbParticleBurst, kParticleRecord_Burst, 1> {
public:
    enum { kCount };
};

/// Spawned particles get base + (r1 range.x, r2 range.y, r3 range.z).
class tbParticleVelocityRange
    : public tbParticleValueProperty<tbParticleVelocityRange, kParticleRecord_VelocityRange, 2> {
public:
    enum { kBase, kRange };
};

/// Spawned particles are mirrored in x and y, each axis when r exceeds the keep probability.
class tbParticleRandomFlip : public tbParticleValueProperty<tbParticleRandomFlip, kParticleRecord_RandomFlip, 1> {
public:
    enum { kKeepProbability };
};

/// Adds acceleration x dt to every live velocity. The second value is carried, never read.
class tbParticleAcceleration : public tbParticleValueProperty<tbParticleAcceleration, kParticleRecord_Acceleration, 2> {
public:
    enum { kAcceleration, kSecond };
};

/// Spawned particles live base (+ r x range) seconds.
class tbParticleLifetime : public tbParticleValueProperty<tbParticleLifetime, kParticleRecord_Lifetime, 2> {
public:
    enum { kBase, kRange };
};

/// Kills particles past a threshold on one axis.
class tbParticleBoundKill : public tbParticleRecord {
public:
    enum : uint32 { kMode_AboveY = 0, kMode_RightOfX = 1, kMode_BelowY = 2, kMode_LeftOfX = 3 };
    /// A particle dies once past threshold (world units) on the side mode names.
    tbParticleBoundKill(f32 threshold = 0.0f, uint32 mode = kMode_AboveY)
        : tbParticleRecord(kParticleRecord_BoundKill), m_threshold(threshold), m_mode(mode) {}
    uint32 GetCopySize() const override { return tbParticleArena::RoundUp(sizeof(*this)); }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override { return arena.Place(*this); }
    f32 m_threshold;
    uint32 m_mode;
};
