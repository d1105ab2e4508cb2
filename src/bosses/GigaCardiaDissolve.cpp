#include "bosses/GigaCardiaDissolve.h"

#include <cstring>

#include "math/tbRandom.h"

namespace {

// Front starts (seconds at the top row) by mode, and the column steps by a row's height share.
constexpr f32 kGigaCardiaDissolveStartA[2] = {15.0f, 5.0f}, kGigaCardiaDissolveStartB[2] = {8.0f, 3.0f};
constexpr f32 kGigaCardiaDissolveFifthA = 0.5f, kGigaCardiaDissolveFifthB = 0.35f, kGigaCardiaDissolveJitter = 1.5f;
constexpr int32 kGigaCardiaDissolveStepsA[3] = {8, 4, 1}, kGigaCardiaDissolveStepsB[3] = {12, 6, 2};
constexpr uint8 kGigaCardiaDissolveGlitterBase = 2;
constexpr uint32 kGigaCardiaDissolveGlitterSpread = 8;

int32 GigaCardiaDissolveBand(f32 g) { return g < 0.25f ? 0 : (g < 0.5f ? 1 : 2); }

}  // namespace

void GigaCardiaDissolve::Start(const uint8* pixels, int32 width, int32 height, int32 pitch, int32 bytesPerPixel,
                               int32 mode) {
    Free();
    if (!pixels || width <= 0 || height <= 0 || bytesPerPixel <= 0) return;
    m_width = width;
    m_height = height;
    m_bytes = bytesPerPixel;
    m_pitch = pitch > 0 ? pitch : width * bytesPerPixel;
    m_mode = mode == kMode_Assemble ? kMode_Assemble : kMode_Dissolve;
    m_saved.assign(pixels, pixels + size_t(m_pitch) * size_t(height));
    m_touched.assign(size_t(width) * size_t(height), 0);
    m_startA.resize(size_t(height));
    m_startB.resize(size_t(height));
    m_columnA.assign(size_t(height), width);
    m_columnB.assign(size_t(height), width);
    for (int32 i = 0; i < height; ++i) {
        const f32 g = 1.0f - f32(i) / f32(height);
        f32 a = kGigaCardiaDissolveStartA[m_mode] * g, b = kGigaCardiaDissolveStartB[m_mode] * g;
        if (i % 5 == 0) {
            a *= kGigaCardiaDissolveFifthA;
            b *= kGigaCardiaDissolveFifthB;
        } else {
            a += tbRandom::RangeF(0.0f, kGigaCardiaDissolveJitter);
            b += tbRandom::RangeF(0.0f, kGigaCardiaDissolveJitter);
        }
        m_startA[size_t(i)] = a;
        m_startB[size_t(i)] = b;
    }
    m_tickTimer = 0.0f;
    m_clock = 0.0f;
}

void GigaCardiaDissolve::Free() {
    m_saved.clear();
    m_touched.clear();
    m_startA.clear();
    m_startB.clear();
    m_columnA.clear();
    m_columnB.clear();
}

bool GigaCardiaDissolve::Step(uint8* pixels, f32 dt) {
    if (!IsStarted() || !pixels) return false;
    bool ticked = false;
    if (m_tickTimer <= 0.0f) {
        m_tickTimer = kTick;
        ticked = true;
        for (int32 i = 0; i < m_height; ++i) {
            const int32 band = GigaCardiaDissolveBand(1.0f - f32(i) / f32(m_height));
            if (m_startA[size_t(i)] < m_clock) m_columnA[size_t(i)] -= kGigaCardiaDissolveStepsA[band];
            if (m_startB[size_t(i)] < m_clock) m_columnB[size_t(i)] -= kGigaCardiaDissolveStepsB[band];
        }
        for (int32 i = 0; i < m_height; ++i) {
            uint8* row = pixels + size_t(i) * size_t(m_pitch);
            const uint8* saved = m_saved.data() + size_t(i) * size_t(m_pitch);
            for (int32 j = 0; j < m_width; ++j) {
                uint8* pixel = row + size_t(j) * size_t(m_bytes);
                const uint8* kept = saved + size_t(j) * size_t(m_bytes);
                StepPixel(pixel, kept, i, j);
            }
        }
    } else {
        m_tickTimer -= dt;
    }
    m_clock += dt;
    return ticked;
}

// One pixel of a tick: the front edge sparkles once as it passes, the band behind it is cleared
// (dissolving) or restored (assembling).
void GigaCardiaDissolve::StepPixel(uint8* pixel, const uint8* kept, int32 i, int32 j) {
    uint8& touched = m_touched[size_t(i) * size_t(m_width) + size_t(j)];
    if (j >= m_columnB[size_t(i)] && !touched) {
        touched = 1;
        bool empty = true;
        for (int32 k = 0; k < m_bytes; ++k) empty = empty && kept[k] == 0;
        if ((tbRandom::Next() & 1u) == 0 && !empty) {
            // A glitter: a palette index of the light end, or full white for a
            // picture of colours.
            if (m_bytes == 1) {
                pixel[0] = uint8(kGigaCardiaDissolveGlitterBase + tbRandom::Next() % kGigaCardiaDissolveGlitterSpread);
            } else {
                std::memset(pixel, 0xFF, size_t(m_bytes));
            }
        }
    }
    if (j >= m_columnA[size_t(i)]) {
        if (m_mode == kMode_Dissolve) {
            std::memset(pixel, 0, size_t(m_bytes));
        } else {
            std::memcpy(pixel, kept, size_t(m_bytes));
        }
    } else if (m_mode == kMode_Assemble && j < m_columnB[size_t(i)]) {
        std::memset(pixel, 0, size_t(m_bytes));
    }
}
