#include "platform/tbWindowFramebufferPresent.h"
#include "core/tbString.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <sched.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GL_PACK_REVERSE_ROW_ORDER_ANGLE
#define GL_PACK_REVERSE_ROW_ORDER_ANGLE 0x93A4
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace {

constexpr int32 kBytesPerPixel = 4;

/// The window stores its pixels as GL reads them (an unused alpha byte is fine).
bool SharesReadLayout(const SDL_PixelFormat* format, uint32 readFormat) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    SDL_PixelFormatEnumToMasks(readFormat, &bpp, &r, &g, &b, &a);
    return format->BytesPerPixel == kBytesPerPixel && format->Rmask == r && format->Gmask == g && format->Bmask == b;
}

/// A pixel of bytes red, green, blue, alpha as blue, green, red, alpha.
inline uint32 RedAndBlueSwapped(uint32 p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

void SwapRedAndBlue(uint32* pixels, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32((int)0xff00ff00u), low = _mm_set1_epi32(0xff);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128((const __m128i*)(pixels + i));
        const __m128i red = _mm_and_si128(p, low);
        const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
        const __m128i out = _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(blue, _mm_slli_epi32(red, 16)));
        _mm_storeu_si128((__m128i*)(pixels + i), out);
    }
#endif
    for (; i < count; ++i) pixels[i] = RedAndBlueSwapped(pixels[i]);
}

void FlipRows(uint8* pixels, int32 rowBytes, int32 rows) {
    std::vector<uint8> row((size_t)rowBytes);
    for (int32 top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        uint8* a = pixels + (size_t)top * rowBytes;
        uint8* b = pixels + (size_t)bottom * rowBytes;
        memcpy(row.data(), a, (size_t)rowBytes);
        memcpy(a, b, (size_t)rowBytes);
        memcpy(b, row.data(), (size_t)rowBytes);
    }
}

}  // namespace

tbWindowFramebufferPresent::tbWindowFramebufferPresent(SDL_Window* window, const char* extensions) : m_window(window) {
    // SDL would otherwise back the window's framebuffer with a renderer of its own (a second
    // GL context on the window), which the window system may refuse beside ours.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_topRowFirst = tbString::ContainsWord(extensions, "GL_ANGLE_pack_reverse_row_order");
    // Windows keep blue in the lowest byte: reading in that order saves a swizzle, where GL can.
    if (tbString::ContainsWord(extensions, "GL_EXT_read_format_bgra")) {
        m_glReadFormat = GL_BGRA_EXT;
        m_sdlReadFormat = SDL_PIXELFORMAT_BGRA32;
    } else {
        m_glReadFormat = GL_RGBA;
        m_sdlReadFormat = SDL_PIXELFORMAT_RGBA32;
    }
}

bool tbWindowFramebufferPresent::SuitsRenderer(const char* renderer) {
    if (!renderer) return false;
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer"};
    for (const char* name : kSoftware) {
        if (strstr(renderer, name)) return true;
    }
    return false;
}

bool tbWindowFramebufferPresent::Present(uint32 source, int32 width, int32 height) {
    SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!surface) return false;
    const int32 w = width < surface->w ? width : surface->w;
    const int32 h = height < surface->h ? height : surface->h;
    if (w > 0 && h > 0) {
        GLint framebuffer = 0, alignment = 4;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, source);
        glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);

        const int32 rowBytes = w * kBytesPerPixel;
        const bool direct =
            m_topRowFirst && SharesReadLayout(surface->format, m_sdlReadFormat) && surface->pitch == rowBytes;
        if (!direct && !m_topRowFirst && SharesReadLayout(surface->format, SDL_PIXELFORMAT_BGRA32) &&
            surface->pitch >= rowBytes) {
            // Read in the target's own layout, which the renderer hands over as it is, and turn
            // it into the window's row order and byte order in one pass here, instead of a
            // converting read, a flip and a copy.
            m_staging.resize((size_t)rowBytes * h);
            glReadPixels(0, height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_staging.data());
            for (int32 y = 0; y < h; ++y) {
                uint32* dst = (uint32*)((uint8*)surface->pixels + (size_t)y * surface->pitch);
                memcpy(dst, m_staging.data() + (size_t)(h - 1 - y) * rowBytes, (size_t)rowBytes);
                SwapRedAndBlue(dst, (size_t)w);
            }
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            glPixelStorei(GL_PACK_ALIGNMENT, alignment);
            if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
            return SDL_UpdateWindowSurface(m_window) == 0;
        }
        uint8* target = (uint8*)surface->pixels;
        if (!direct) {
            m_staging.resize((size_t)rowBytes * h);
            target = m_staging.data();
        }
        // The window's top rows are the GL buffer's highest ones.
        if (m_topRowFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_TRUE);
        if (direct && m_glReadFormat == GL_BGRA_EXT) {
            // The renderer hands the target's own layout over as it is; swapping red and blue
            // here costs less than its converting read.
            glReadPixels(0, height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, target);
            SwapRedAndBlue((uint32*)target, (size_t)w * h);
        } else {
            glReadPixels(0, height - h, w, h, m_glReadFormat, GL_UNSIGNED_BYTE, target);
        }
        if (m_topRowFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_FALSE);
        if (!direct) {
            if (!m_topRowFirst) FlipRows(target, rowBytes, h);
            SDL_ConvertPixels(w, h, m_sdlReadFormat, target, rowBytes, surface->format->format, surface->pixels,
                              surface->pitch);
        }

        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
    }
    return SDL_UpdateWindowSurface(m_window) == 0;
}

bool tbWindowFramebufferPresent::PresentScaled(uint32 source, int32 width, int32 height,
                                               const tbFrameScaler::Rect& rect, bool nearest) {
    SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!surface) return false;
    if (width > 0 && height > 0) {
        GLint framebuffer = 0, alignment = 4;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, source);
        glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
        const int32 rowBytes = width * kBytesPerPixel;
        m_staging.resize((size_t)rowBytes * height);
        if (m_topRowFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_TRUE);
        if (m_glReadFormat == GL_BGRA_EXT) {
            // The renderer hands the target's own layout over as it is; swapping red and blue
            // here costs less than its converting read.
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_staging.data());
            SwapRedAndBlue((uint32*)m_staging.data(), (size_t)width * height);
        } else {
            glReadPixels(0, 0, width, height, m_glReadFormat, GL_UNSIGNED_BYTE, m_staging.data());
        }
        if (m_topRowFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_FALSE);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);

        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const bool direct = SharesReadLayout(surface->format, m_sdlReadFormat);
        uint8* target = (uint8*)surface->pixels;
        int32 pitch = surface->pitch;
        if (!direct) {
            pitch = surface->w * kBytesPerPixel;
            m_scaled.resize((size_t)pitch * surface->h);
            target = m_scaled.data();
        }
        const bool covers =
            rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= surface->w && rect.y + rect.height >= surface->h;
        if (!covers) {
            // The bars round the picture, black as the screen scaling clears them. Both read
            // layouts keep alpha in the top byte.
            for (int32 y = 0; y < surface->h; ++y) {
                uint32* row = (uint32*)(target + (size_t)y * pitch);
                for (int32 x = 0; x < surface->w; ++x) row[x] = 0xff000000u;
            }
        }
        m_scaler.Scale({m_staging.data(), width, height, rowBytes, !m_topRowFirst},
                       {target, surface->w, surface->h, pitch}, rect, nearest);
        if (!direct) {
            SDL_ConvertPixels(surface->w, surface->h, m_sdlReadFormat, target, pitch, surface->format->format,
                              surface->pixels, surface->pitch);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    return SDL_UpdateWindowSurface(m_window) == 0;
}

void tbWindowFramebufferPresent::ChooseRasteriserThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    const int32 processors = CPU_COUNT(&allowed);
    char value[16];
    // On two processors the game's thread mostly waits for the frame while it is read back, so
    // both rasterise: the first stage then shows 51-56 frames a second at 1920 x 1080, against 46-47
    // with one.
    snprintf(value, sizeof(value), "%i", processors > 2 ? processors - 1 : (processors > 0 ? processors : 1));
    setenv("LP_NUM_THREADS", value, 0);
}
