#include "platform/tbFrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TB_FRAME_SCALER_AVX2 1
#endif

namespace {

/// A pixel's first and third bytes exchanged.
inline uint32 RedAndBlueSwapped(uint32 p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

#if defined(__SSE2__)
/// The same for four pixels.
inline __m128i RedAndBlueSwapped4(__m128i p) {
    const __m128i keep = _mm_set1_epi32((int)0xff00ff00u), low = _mm_set1_epi32(0xff);
    const __m128i red = _mm_and_si128(p, low);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
    return _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(blue, _mm_slli_epi32(red, 16)));
}
#endif

/// Two pixels blended byte by byte, `weight` / 256 of `b`, rounded to nearest: two bytes of
/// each pixel share a 32-bit multiply.
inline uint32 Blend(uint32 a, uint32 b, uint32 weight) {
    const uint32 keep = 256 - weight;
    const uint32 evens = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * weight + 0x00800080u) >> 8) & 0x00ff00ffu;
    const uint32 odds =
        (((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * weight + 0x00800080u) & 0xff00ff00u;
    return evens | odds;
}

/// out = a blended with b, `weight` / 256 of b, for `count` pixels.
void BlendRows(const uint32* a, const uint32* b, uint32 weight, int32 count, uint32* out) {
    int32 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16((short)(256 - weight));
    const __m128i take = _mm_set1_epi16((short)weight);
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= count; i += 4) {
        const __m128i pa = _mm_loadu_si128((const __m128i*)(a + i));
        const __m128i pb = _mm_loadu_si128((const __m128i*)(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), keep),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), take));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), keep),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), take));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128((__m128i*)(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) out[i] = Blend(a[i], b[i], weight);
}

#if defined(TB_FRAME_SCALER_AVX2)
/// Columns `c` and `c + 1`: their two texels each, widened to 16 bits and weighed.
__attribute__((target("avx2"))) inline __m256i WeighTwoColumns(const uint32* src, int32 first, int32 second,
                                                               const uint16* weights, __m128i bytes) {
    const __m128i texels = _mm_shuffle_epi8(_mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(src + first)),
                                                               _mm_loadl_epi64((const __m128i*)(src + second))),
                                            bytes);
    return _mm256_mullo_epi16(_mm256_cvtepu8_epi16(texels), _mm256_loadu_si256((const __m256i*)weights));
}

/// The blending columns eight at a time, as the SSE2 path does four: `indices` is the first
/// texel of each column (`stride` ints apart), `weights` its eight 16-bit weights; with
/// `swapRedBlue` each texel's first and third bytes change places as they are read. Returns the
/// columns done, the rest being left to the caller.
__attribute__((target("avx2"))) int32 BlendColumnsAvx2(const uint32* src, const int32* indices, int32 stride,
                                                       const uint16* weights, int32 count, bool swapRedBlue,
                                                       uint32* out) {
    const __m256i half = _mm256_set1_epi16(128);
    const __m128i bytes = swapRedBlue ? _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15)
                                      : _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Packing works within each 128-bit half: the even columns land in the low one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int32 i = 0;
    for (; i + 8 <= count; i += 8) {
        const int32* at = indices + (size_t)i * stride;
        const uint16* w = weights + (size_t)i * 8;
        const __m256i m01 = WeighTwoColumns(src, at[0], at[stride], w, bytes);
        const __m256i m23 = WeighTwoColumns(src, at[2 * stride], at[3 * stride], w + 16, bytes);
        const __m256i m45 = WeighTwoColumns(src, at[4 * stride], at[5 * stride], w + 32, bytes);
        const __m256i m67 = WeighTwoColumns(src, at[6 * stride], at[7 * stride], w + 48, bytes);
        // First texel's products plus the second's: columns 0, 2 low and 1, 3 high, and so on.
        __m256i s0123 = _mm256_add_epi16(_mm256_unpacklo_epi64(m01, m23), _mm256_unpackhi_epi64(m01, m23));
        __m256i s4567 = _mm256_add_epi16(_mm256_unpacklo_epi64(m45, m67), _mm256_unpackhi_epi64(m45, m67));
        s0123 = _mm256_srli_epi16(_mm256_add_epi16(s0123, half), 8);
        s4567 = _mm256_srli_epi16(_mm256_add_epi16(s4567, half), 8);
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(s0123, s4567), order);
        _mm256_storeu_si256((__m256i*)(out + i), packed);
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

/// Red and blue exchanged, eight pixels a step; returns the pixels done.
__attribute__((target("avx2"))) size_t CopySwappingAvx2(uint32* dst, const uint32* src, size_t count) {
    const __m256i bytes = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                           10, 9, 8, 11, 14, 13, 12, 15);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm256_storeu_si256((__m256i*)(dst + i),
                            _mm256_shuffle_epi8(_mm256_loadu_si256((const __m256i*)(src + i)), bytes));
    }
    return i;
}
#endif

int32 FloorDiv(int64 a, int64 b) { return (int32)(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

void tbFrameScaler::CopySwappingRedAndBlue(uint32* dst, const uint32* src, size_t count) {
    size_t i = 0;
#if defined(TB_FRAME_SCALER_AVX2)
    // Memory and the shuffle both keep pace at eight pixels a step: about half the time of four.
    if (HasAvx2()) i = CopySwappingAvx2(dst, src, count);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128((__m128i*)(dst + i), RedAndBlueSwapped4(_mm_loadu_si128((const __m128i*)(src + i))));
    }
#endif
    for (; i < count; ++i) dst[i] = RedAndBlueSwapped(src[i]);
}

void tbFrameScaler::BuildTaps(int32 srcSize, int32 dstSize, bool nearest, std::vector<Tap>* taps) {
    taps->resize((size_t)dstSize);
    for (int32 i = 0; i < dstSize; ++i) {
        Tap& tap = (*taps)[(size_t)i];
        // Destination pixel centre i + 1/2 samples the texture at (i + 1/2) / dstSize, which is
        // texel (i + 1/2) * srcSize / dstSize, counted from the texels' left edges.
        const int64 doubled = (int64)(2 * i + 1) * srcSize;
        if (nearest) {
            tap.index = FloorDiv(doubled, 2 * (int64)dstSize);
            tap.weight = 0;
        } else {
            // In 1/256 of a texel and from the texel centres, as filtering hardware weighs.
            const int32 fixed = FloorDiv(doubled * 128, dstSize) - 128;
            tap.index = fixed >> 8;
            tap.weight = (uint32)(fixed & 0xff);
        }
        if (tap.index < 0) {
            tap.index = 0;
            tap.weight = 0;
        }
        if (tap.index >= srcSize - 1) {
            tap.index = srcSize - 1;
            tap.weight = 0;
        }
    }
}

void tbFrameScaler::ScaleRow(const uint32* src, int32 first, int32 count, uint32* out) const {
    const Tap* taps = m_columns.data() + first;
    int32 i = 0;
    if (m_wholeColumns) {
        // Every column takes one texel whole (nearest, or a one-to-one width): a plain gather.
        if (m_swapRedBlue) {
            for (; i < count; ++i) out[i] = RedAndBlueSwapped(src[taps[i].index]);
        } else {
            for (; i < count; ++i) out[i] = src[taps[i].index];
        }
        return;
    }
#if defined(__SSE2__)
    // Each tap reads its texel and the next one in one load: a one-texel-wide source has none.
    if (m_sourceWidth >= 2) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i* weights = (const __m128i*)m_columnWeights.data() + first;
#if defined(TB_FRAME_SCALER_AVX2)
        static_assert(sizeof(Tap) == 2 * sizeof(int32), "taps are read as pairs of ints");
        if (HasAvx2()) {
            i = BlendColumnsAvx2(src, &taps[0].index, 2, m_columnWeights.data() + (size_t)first * 8, count,
                                 m_swapRedBlue, out);
        }
#endif
        const bool swap = m_swapRedBlue;
        // Four columns at a time: the two texels of each are widened to 16 bits and weighed,
        // then the first texels' products of two columns are added to their second texels'.
        for (; i + 4 <= count; i += 4) {
            __m128i p01 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(src + taps[i].index)),
                                             _mm_loadl_epi64((const __m128i*)(src + taps[i + 1].index)));
            __m128i p23 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(src + taps[i + 2].index)),
                                             _mm_loadl_epi64((const __m128i*)(src + taps[i + 3].index)));
            if (swap) {
                p01 = RedAndBlueSwapped4(p01);
                p23 = RedAndBlueSwapped4(p23);
            }
            const __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p01, zero), _mm_loadu_si128(weights + i));
            const __m128i m1 = _mm_mullo_epi16(_mm_unpackhi_epi8(p01, zero), _mm_loadu_si128(weights + i + 1));
            const __m128i m2 = _mm_mullo_epi16(_mm_unpacklo_epi8(p23, zero), _mm_loadu_si128(weights + i + 2));
            const __m128i m3 = _mm_mullo_epi16(_mm_unpackhi_epi8(p23, zero), _mm_loadu_si128(weights + i + 3));
            const __m128i s01 =
                _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), half);
            const __m128i s23 =
                _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m2, m3), _mm_unpackhi_epi64(m2, m3)), half);
            _mm_storeu_si128((__m128i*)(out + i), _mm_packus_epi16(_mm_srli_epi16(s01, 8), _mm_srli_epi16(s23, 8)));
        }
        for (; i < count; ++i) {
            __m128i texels = _mm_loadl_epi64((const __m128i*)(src + taps[i].index));
            if (swap) texels = RedAndBlueSwapped4(texels);
            const __m128i pair = _mm_unpacklo_epi8(texels, zero);
            const __m128i product = _mm_mullo_epi16(pair, _mm_loadu_si128(weights + i));
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), half);
            const __m128i value = _mm_srli_epi16(sum, 8);
            out[i] = (uint32)_mm_cvtsi128_si32(_mm_packus_epi16(value, value));
        }
        return;
    }
#endif
    for (; i < count; ++i) {
        const Tap& tap = taps[i];
        const uint32 p = tap.weight ? Blend(src[tap.index], src[tap.index + 1], tap.weight) : src[tap.index];
        out[i] = m_swapRedBlue ? RedAndBlueSwapped(p) : p;
    }
}

void tbFrameScaler::PrepareTaps(int32 srcWidth, int32 srcHeight, int32 dstWidth, int32 dstHeight, bool nearest) {
    const int32 key[5] = {srcWidth, srcHeight, dstWidth, dstHeight, nearest ? 1 : 0};
    if (memcmp(key, m_tapsFor, sizeof(key)) == 0) return;
    memcpy(m_tapsFor, key, sizeof(key));
    BuildTaps(srcWidth, dstWidth, nearest, &m_columns);
    m_sourceWidth = srcWidth;
    m_wholeColumns = true;
    for (const Tap& tap : m_columns) m_wholeColumns = m_wholeColumns && tap.weight == 0;
#if defined(__SSE2__)
    // The pair of texels each column blends, as 16-bit weights: the last texel is the second of
    // the pair before it, taken whole, so no load reaches past a row.
    m_columnWeights.resize(m_wholeColumns ? 0 : m_columns.size() * 8);
    for (size_t i = 0; i < m_columns.size() && !m_wholeColumns; ++i) {
        Tap& tap = m_columns[i];
        uint32 weight = tap.weight;
        if (srcWidth >= 2 && tap.index == srcWidth - 1) {
            tap.index = srcWidth - 2;
            weight = 256;
        }
        for (int32 k = 0; k < 4; ++k) {
            m_columnWeights[i * 8 + (size_t)k] = (uint16)(256 - weight);
            m_columnWeights[i * 8 + 4 + (size_t)k] = (uint16)weight;
        }
    }
#endif
    // Rows are sampled bottom up, as GL counts them, so that the blend weights fall as GL's do.
    BuildTaps(srcHeight, dstHeight, nearest, &m_rows);
}

tbFrameScaler::Rect tbFrameScaler::Reach(const Source& src, const Rect& rect, int32 x0, int32 y0, int32 x1, int32 y1) {
    const int32 srcWidth = src.width, srcHeight = src.height;
    const bool srcBottomUp = src.bottomUp;
    // A destination pixel samples at (i + 1/2) source / destination texels; a bilinear sample
    // takes the texels either side of that, less half a texel, a nearest one the texel under it.
    auto span = [](int32 srcSize, int32 dstSize, int32 first, int32 last, int32* from, int32* to) {
        const double scale = double(dstSize) / double(srcSize);
        *from = int32(std::floor((first - 0.5) * scale - 0.5)) - 1;
        *to = int32(std::ceil((last + 1.5) * scale - 0.5)) + 1;
        if (*from < 0) *from = 0;
        if (*to > dstSize - 1) *to = dstSize - 1;
    };
    int32 cx0, cx1, by0, by1;
    span(srcWidth, rect.width, x0, x1, &cx0, &cx1);
    // Rows as GL counts them, from the bottom, both in the source and in the rectangle.
    const int32 fromBottom0 = srcBottomUp ? y0 : srcHeight - 1 - y1;
    const int32 fromBottom1 = srcBottomUp ? y1 : srcHeight - 1 - y0;
    span(srcHeight, rect.height, fromBottom0, fromBottom1, &by0, &by1);
    if (cx0 > cx1 || by0 > by1) return {rect.x, rect.y, 0, 0};
    return {rect.x + cx0, rect.y + rect.height - 1 - by1, cx1 - cx0 + 1, by1 - by0 + 1};
}

void tbFrameScaler::Scale(const Source& source, const Target& target, const Rect& rect, bool nearest, bool swapRedBlue,
                          const Rect* clip) {
    const uint8* src = source.pixels;
    const int32 srcWidth = source.width, srcHeight = source.height, srcPitch = source.pitch;
    const bool srcBottomUp = source.bottomUp;
    uint8* dst = target.pixels;
    const int32 dstWidth = target.width, dstHeight = target.height, dstPitch = target.pitch;
    if (srcWidth <= 0 || srcHeight <= 0 || rect.width <= 0 || rect.height <= 0) return;
    m_swapRedBlue = swapRedBlue;
    int32 x0 = rect.x > 0 ? rect.x : 0;
    int32 y0 = rect.y > 0 ? rect.y : 0;
    int32 x1 = rect.x + rect.width < dstWidth ? rect.x + rect.width : dstWidth;
    int32 y1 = rect.y + rect.height < dstHeight ? rect.y + rect.height : dstHeight;
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->width);
        y1 = std::min(y1, clip->y + clip->height);
    }
    if (x0 >= x1 || y0 >= y1) return;

    PrepareTaps(srcWidth, srcHeight, rect.width, rect.height, nearest);
    const int32 count = x1 - x0;
    const int32 first = x0 - rect.x;
    for (std::vector<uint32>& row : m_stretched) row.resize((size_t)count);
    m_stretchedRow[0] = m_stretchedRow[1] = -1;

    auto sourceRow = [&](int32 fromBottom) {
        const int32 stored = srcBottomUp ? fromBottom : srcHeight - 1 - fromBottom;
        return (const uint32*)(src + (size_t)stored * srcPitch);
    };
    // The slot holding a stretched copy of source row `fromBottom`, made unless one of the two
    // already is; the slot `keep` is never given up for it.
    auto stretched = [&](int32 fromBottom, int32 keep) -> int32 {
        for (int32 k = 0; k < 2; ++k) {
            if (m_stretchedRow[k] == fromBottom) return k;
        }
        int32 k = 0;
        if (keep >= 0) {
            k = 1 - keep;
        } else if (m_stretchedRow[0] != -1 &&
                   (m_stretchedRow[1] == -1 ||
                    std::abs(m_stretchedRow[0] - fromBottom) < std::abs(m_stretchedRow[1] - fromBottom))) {
            k = 1;  // rows go by in order: the nearer one is likely wanted next
        }
        ScaleRow(sourceRow(fromBottom), first, count, m_stretched[k].data());
        m_stretchedRow[k] = fromBottom;
        return k;
    };

    for (int32 y = y0; y < y1; ++y) {
        // Destination rows are counted from the top, the rectangle's taps from its bottom.
        const Tap& tap = m_rows[(size_t)(rect.y + rect.height - 1 - y)];
        uint32* out = (uint32*)(dst + (size_t)y * dstPitch) + x0;
        const int32 slot = stretched(tap.index, -1);
        const uint32* a = m_stretched[slot].data();
        if (tap.weight == 0) {
            memcpy(out, a, (size_t)count * sizeof(uint32));
            continue;
        }
        const uint32* b = m_stretched[stretched(tap.index + 1, slot)].data();
        BlendRows(a, b, tap.weight, count, out);
    }
}
