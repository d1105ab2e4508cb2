#include "platform/tbWindowFramebufferPresent.h"
#include "core/tbString.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <sched.h>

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

/// Opaque black in both read layouts, which keep alpha in the top byte.
constexpr uint32 kBarPixel = 0xff000000u;

/// The bars round the picture, black as the screen scaling clears them.
void ClearToBars(const tbFrameScaler::Target& window) {
    for (int32 y = 0; y < window.height; ++y) {
        uint32* row = (uint32*)(window.pixels + (size_t)y * window.pitch);
        for (int32 x = 0; x < window.width; ++x) row[x] = kBarPixel;
    }
}

}  // namespace

tbWindowFramebufferPresent::tbWindowFramebufferPresent(SDL_Window* window, const char* extensions) : m_window(window) {
    // SDL would otherwise back the window's framebuffer with a renderer of its own (a second
    // GL context on the window), which the window system may refuse beside ours.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_topRowFirst = tbString::ContainsWord(extensions, "GL_ANGLE_pack_reverse_row_order");
    const char* version = (const char*)glGetString(GL_VERSION);
    m_readsAreas = version && strncmp(version, "OpenGL ES 3", 11) == 0;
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

bool tbWindowFramebufferPresent::Shown::operator==(const Shown& o) const {
    return pixels == o.pixels && windowWidth == o.windowWidth && windowHeight == o.windowHeight && pitch == o.pitch &&
           framebuffer == o.framebuffer && width == o.width && height == o.height && scaled == o.scaled &&
           nearest == o.nearest && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
           rect.height == o.rect.height;
}

void tbWindowFramebufferPresent::ReadAreas(const Areas& areas, int32 width, int32 height, uint32 format) {
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    for (const Area& a : areas) {
        const int32 x0 = a.x0 > 0 ? a.x0 : 0, y0 = a.y0 > 0 ? a.y0 : 0;
        const int32 x1 = a.x1 < width - 1 ? a.x1 : width - 1, y1 = a.y1 < height - 1 ? a.y1 : height - 1;
        if (x0 > x1 || y0 > y1) continue;
        glPixelStorei(GL_PACK_SKIP_PIXELS, x0);
        glPixelStorei(GL_PACK_SKIP_ROWS, y0);
        glReadPixels(x0, y0, x1 - x0 + 1, y1 - y0 + 1, format, GL_UNSIGNED_BYTE, m_staging.data());
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
}

tbWindowFramebufferPresent::Shown tbWindowFramebufferPresent::Shown::Of(const SDL_Surface* surface, uint32 framebuffer,
                                                                        int32 width, int32 height) {
    Shown shown;
    shown.pixels = surface->pixels;
    shown.windowWidth = surface->w;
    shown.windowHeight = surface->h;
    shown.pitch = surface->pitch;
    shown.framebuffer = framebuffer;
    shown.width = width;
    shown.height = height;
    return shown;
}

bool tbWindowFramebufferPresent::Present(uint32 source, int32 width, int32 height, const Areas* changed) {
    SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!surface) return false;
    const int32 w = width < surface->w ? width : surface->w;
    const int32 h = height < surface->h ? height : surface->h;
    Shown shown = Shown::Of(surface, source, width, height);
    const int32 rowBytes = w * kBytesPerPixel;
    // Only what changed is read and copied again where the window shows this framebuffer's
    // last present whole.
    const bool part = changed && m_readsAreas && m_showing && shown == m_shown && w == width && h == height &&
                      SharesReadLayout(surface->format, SDL_PIXELFORMAT_BGRA32) && surface->pitch >= rowBytes;
    if (w > 0 && h > 0) {
        GLint framebuffer = 0, alignment = 4;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, source);
        glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        if (part) {
            CopyAreas(*changed, surface, w, h);
        } else {
            CopyWhole(surface, height, w, h);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
    }
    m_shown = shown;
    m_showing = w == width && h == height;
    m_showedChangesOnly = part;
    if (part) return SDL_UpdateWindowSurfaceRects(m_window, m_updates.data(), (int)m_updates.size()) == 0;
    return SDL_UpdateWindowSurface(m_window) == 0;
}

void tbWindowFramebufferPresent::CopyAreas(const Areas& areas, SDL_Surface* surface, int32 w, int32 h) {
    // Each area read in the target's own layout, then turned into the window's row order and
    // byte order on its way there.
    const int32 rowBytes = w * kBytesPerPixel;
    m_staging.resize((size_t)rowBytes * h);
    ReadAreas(areas, w, h, GL_RGBA);
    m_updates.clear();
    for (const Area& a : areas) {
        const int32 x0 = a.x0 > 0 ? a.x0 : 0, y0 = a.y0 > 0 ? a.y0 : 0;
        const int32 x1 = a.x1 < w - 1 ? a.x1 : w - 1, y1 = a.y1 < h - 1 ? a.y1 : h - 1;
        if (x0 > x1 || y0 > y1) continue;
        for (int32 y = y0; y <= y1; ++y) {
            uint32* dst = (uint32*)((uint8*)surface->pixels + (size_t)(h - 1 - y) * surface->pitch) + x0;
            tbFrameScaler::CopySwappingRedAndBlue(dst, (const uint32*)(m_staging.data() + (size_t)y * rowBytes) + x0,
                                                  (size_t)(x1 - x0 + 1));
        }
        m_updates.push_back({x0, h - 1 - y1, x1 - x0 + 1, y1 - y0 + 1});
    }
}

void tbWindowFramebufferPresent::CopyWhole(SDL_Surface* surface, int32 height, int32 w, int32 h) {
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
            tbFrameScaler::CopySwappingRedAndBlue(
                dst, (const uint32*)(m_staging.data() + (size_t)(h - 1 - y) * rowBytes), (size_t)w);
        }
        return;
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
        tbFrameScaler::CopySwappingRedAndBlue((uint32*)target, (const uint32*)target, (size_t)w * h);
    } else {
        glReadPixels(0, height - h, w, h, m_glReadFormat, GL_UNSIGNED_BYTE, target);
    }
    if (m_topRowFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_FALSE);
    if (!direct) {
        if (!m_topRowFirst) FlipRows(target, rowBytes, h);
        SDL_ConvertPixels(w, h, m_sdlReadFormat, target, rowBytes, surface->format->format, surface->pixels,
                          surface->pitch);
    }
}

bool tbWindowFramebufferPresent::PresentScaled(uint32 source, int32 width, int32 height,
                                               const tbFrameScaler::Rect& rect, bool nearest, const Areas* changed) {
    SDL_Surface* surface = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!surface) return false;
    if (width <= 0 || height <= 0) return SDL_UpdateWindowSurface(m_window) == 0;
    const bool direct = SharesReadLayout(surface->format, m_sdlReadFormat);
    Shown shown = Shown::Of(surface, source, width, height);
    shown.scaled = true;
    shown.nearest = nearest;
    shown.rect = rect;
    const int32 rowBytes = width * kBytesPerPixel;
    // Only what changed is read and stretched again where the window holds the last stretch
    // of this framebuffer and the staging image its last read.
    const bool part = changed && direct && m_readsAreas && m_showing && shown == m_shown &&
                      m_staging.size() == (size_t)rowBytes * height;
    // The renderer hands the target's own layout over as it is; red and blue change places
    // in the stretch, which costs less than its converting read.
    const bool swap = m_glReadFormat == GL_BGRA_EXT;
    ReadForStretch(source, width, height, swap, part ? changed : nullptr);

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    uint8* target = (uint8*)surface->pixels;
    int32 pitch = surface->pitch;
    if (!direct) {
        pitch = surface->w * kBytesPerPixel;
        m_scaled.resize((size_t)pitch * surface->h);
        target = m_scaled.data();
    }
    m_updates.clear();
    const tbFrameScaler::Source frame = {m_staging.data(), width, height, rowBytes, true};
    const tbFrameScaler::Target window = {target, surface->w, surface->h, pitch};
    if (part) {
        StretchChangedAreas(*changed, frame, window, rect, nearest, swap);
    } else {
        const bool covers =
            rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= surface->w && rect.y + rect.height >= surface->h;
        if (!covers) ClearToBars(window);
        m_scaler.Scale(frame, window, rect, nearest, swap);
    }
    if (!direct) {
        SDL_ConvertPixels(surface->w, surface->h, m_sdlReadFormat, target, pitch, surface->format->format,
                          surface->pixels, surface->pitch);
    }
    m_shown = shown;
    m_showing = true;
    m_showedChangesOnly = part;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (part) return SDL_UpdateWindowSurfaceRects(m_window, m_updates.data(), (int)m_updates.size()) == 0;
    return SDL_UpdateWindowSurface(m_window) == 0;
}

// The framebuffer into the staging image, whole or only its changed areas, with the bound
// framebuffer and the pack alignment put back after.
void tbWindowFramebufferPresent::ReadForStretch(uint32 source, int32 width, int32 height, bool swap,
                                                const Areas* changed) {
    GLint framebuffer = 0, alignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, kBytesPerPixel);
    m_staging.resize((size_t)width * kBytesPerPixel * height);
    const GLenum readFormat = swap ? GL_RGBA : m_glReadFormat;
    // Rows bottom up as GL reads them (the stretch takes either order): a later present reads
    // its changed areas into the same rows.
    if (changed) {
        ReadAreas(*changed, width, height, readFormat);
    } else {
        glReadPixels(0, 0, width, height, readFormat, GL_UNSIGNED_BYTE, m_staging.data());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if ((GLuint)framebuffer != source) glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
}

// Each changed area is stretched again where it reaches into the window, and kept as a rect
// for the window's update.
void tbWindowFramebufferPresent::StretchChangedAreas(const Areas& changed, const tbFrameScaler::Source& frame,
                                                     const tbFrameScaler::Target& window,
                                                     const tbFrameScaler::Rect& rect, bool nearest, bool swap) {
    for (const Area& a : changed) {
        const tbFrameScaler::Rect reach = tbFrameScaler::Reach(frame, rect, a.x0, a.y0, a.x1, a.y1);
        const int32 x0 = reach.x > 0 ? reach.x : 0, y0 = reach.y > 0 ? reach.y : 0;
        const int32 x1 = reach.x + reach.width < window.width ? reach.x + reach.width : window.width;
        const int32 y1 = reach.y + reach.height < window.height ? reach.y + reach.height : window.height;
        if (x0 >= x1 || y0 >= y1) continue;
        const tbFrameScaler::Rect clip = {x0, y0, x1 - x0, y1 - y0};
        m_scaler.Scale(frame, window, rect, nearest, swap, &clip);
        m_updates.push_back({clip.x, clip.y, clip.width, clip.height});
    }
}

namespace {

/// Up to this many processors the software rasteriser gets no threads of its own.
constexpr int32 kMostProcessorsUnthreaded = 3;

}  // namespace

void tbWindowFramebufferPresent::ChooseRasteriserThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    const int32 processors = CPU_COUNT(&allowed);
    char value[16];
    // On up to three processors the game's own thread rasterises when it flushes (0 threads):
    // a frame that starts from what it kept and puts back only what changed asks the
    // rasteriser for a millisecond or so, and handing that to threads of its own and waiting
    // for them costs more CPU than it saves (the enemy gym at 1600 x 900 on two cores: 1.41-1.66
    // ms of CPU a frame against 1.64-1.85 with two threads; on three, median 1.61 against 1.96;
    // the wall time about the same).
    snprintf(value, sizeof(value), "%i", processors > kMostProcessorsUnthreaded ? processors - 1 : 0);
    setenv("LP_NUM_THREADS", value, 0);
}
