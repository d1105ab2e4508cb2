#pragma once

#include "core/tbTypes.h"

/// One state of the small noncryptographic generator (32-bit, rotations 27 and 17).
/// Draws are 31-bit; float draws divide by 2147483647, so 1.0 itself can come up.
class tbRandomStream {
public:
    /// Seeded from the low 32 bits of the performance counter.
    tbRandomStream();
    explicit tbRandomStream(uint32 seed) { Seed(seed); }

    /// Restarts the sequence: the same seed always gives the same draws (a fixed start, then 20 warm-up steps).
    void Seed(uint32 seed);

    /// One step; 0 to 2147483647.
    uint32 Next() {
        const uint32 e = m_a - Rotl(m_b, 27);
        m_a = m_b ^ Rotl(m_c, 17);
        m_b = m_c + m_d;
        m_c = m_d + e;
        m_d = e + m_a;
        return m_d & 0x7FFFFFFFu;
    }

    /// Next() / 2147483647 as a float in [0, 1].
    f32 Unit() { return (f32)((f64)Next() / 2147483647.0); }
    /// A draw in [0, max], max included.
    f32 Float(f32 max) { return Unit() * max; }
    /// min when the draw is 0, max itself when it is 2147483647; min > max runs downward.
    f32 Range(f32 min, f32 max) {
        const f32 q = Unit();
        const f32 span = max - min;
        const f32 scaled = span * q;
        return min + scaled;
    }

    /// The raw state words, for saving a stream or checking it in a test.
    uint32 GetA() const { return m_a; }
    uint32 GetB() const { return m_b; }
    uint32 GetC() const { return m_c; }
    uint32 GetD() const { return m_d; }

private:
    static uint32 Rotl(uint32 v, int k) { return (v << k) | (v >> (32 - k)); }

    uint32 m_a = 0;
    uint32 m_b = 0;
    uint32 m_c = 0;
    uint32 m_d = 0;
};
