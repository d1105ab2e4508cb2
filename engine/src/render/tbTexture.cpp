#include "render/tbTexture.h"

#include <GLES2/gl2.h>
#include <lodepng.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "render/tbRenderDevice.h"
#include "render/tbKeptPass.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderDeviceGL.h"

namespace {

uint64 s_nextId = 1;

uint64 TakeId() {
    uint64 id = s_nextId++;
    if (id == 0) id = s_nextId++;
    return id;
}

struct FormatInfo {
    int32 bytesPerPixel;
    GLenum glFormat;
    GLenum glType;
};

constexpr FormatInfo kFormats[] = {
    {4, GL_RGBA, GL_UNSIGNED_BYTE},
    {2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {1, GL_LUMINANCE, GL_UNSIGNED_BYTE},
};

const FormatInfo& GetFormatInfo(int32 format) {
    TB_ASSERT(format >= 0 && format < (int32)TB_ARRAY_SIZE(kFormats), "texture format %i", format);
    if (format < 0 || format >= (int32)TB_ARRAY_SIZE(kFormats)) return kFormats[0];
    return kFormats[format];
}

int32 PaletteEntries(const tbTexture& palette) {
    if (palette.GetFormat() != tbTexture::kFormat_RGBA8888 || !palette.GetData()) return 0;
    int32 length = palette.GetPaletteLength() > 0.0f ? (int32)palette.GetPaletteLength() : palette.GetWidth();
    if (length > palette.GetWidth()) length = palette.GetWidth();
    return palette.GetHeight() * length;
}

}  // namespace

tbTexture::tbTexture() : m_uniqueId(TakeId()) {}

tbTexture::~tbTexture() { Destroy(); }

int32 tbTexture::GetBytesPerPixel(int32 format) { return GetFormatInfo(format).bytesPerPixel; }

uint64 tbTexture::PeekNextId() { return s_nextId; }
void tbTexture::SetNextId(uint64 id) { s_nextId = id; }

void tbTexture::RenewId() {
    m_uniqueId = TakeId();
    tbKeptTexelDraw::Forget(this);
}

void tbTexture::SetPaletteLength(f32 length) { m_paletteLength = length != 0.0f ? length : (f32)m_width; }

void tbTexture::SetAuxiliary(void* block) {
    free(m_auxiliary);
    m_auxiliary = block;
}

void tbTexture::CreateEmpty(int32 width, int32 height) {
    CreateFromPixels(nullptr, width, height, kFormat_RGBA8888, nullptr, 0);
}

/// The first palette entry of `colour`, or 0 when the palette lacks it.
static int32 PaletteIndexOf(const uint32* colours, int32 entries, uint32 colour) {
    for (int32 i = 0; i < entries; ++i)
        if (colours[i] == colour) return i;
    return 0;
}

void tbTexture::CreateFromPixels(const void* pixels, int32 width, int32 height, int32 format, const tbTexture* palette,
                                 int32 pitch) {
    tbRenderDevice::GetInstance()->AddResource(this);
    m_width = width;
    m_height = height;
    m_format = format;
    m_requestedFormat = format;
    m_pitch = width * GetBytesPerPixel(format);

    const void* upload = pixels;
    if (palette) {
        m_format = kFormat_Index8;
        m_pitch = width;
        if (!palette->GetStoreTexture()) TB_ASSERT_TEXT("defaultPalette->GetStoreTexture()");
        TB_ASSERT(m_devTexData == NULL);
        if (pixels && palette->GetStoreTexture() && !m_devTexData) {
            m_devTexData = (uint8*)malloc((size_t)width * height);
            TB_ASSERT(m_devTexData != NULL, "out of memory for a %i x %i texture", width, height);
            const uint32* colours = (const uint32*)palette->GetData();
            const int32 entries = PaletteEntries(*palette);
            const int32 paletteWidth = palette->GetWidth();
            const int32 sourceStride = pitch ? pitch / 4 : width;
            const uint32* row = (const uint32*)pixels;
            for (int32 y = 0; y < height; ++y, row += sourceStride) {
                uint8* out = m_devTexData + (size_t)y * width;
                for (int32 x = 0; x < width; ++x) {
                    const uint32 colour = row[x];
                    if ((colour >> 24) == 0) {
                        out[x] = 0;
                        continue;
                    }
                    out[x] = (uint8)((PaletteIndexOf(colours, entries, colour) + 1) * 255 / paletteWidth);
                }
            }
            upload = m_devTexData;
        }
    }

    glGenTextures(1, &m_glName);
    UploadToGL(upload);

    if (upload) {
        m_hasStoreCopy = true;
        if (!palette) {
            TB_ASSERT(m_devTexData == NULL);
            const size_t size = (size_t)height * m_pitch;
            m_devTexData = (uint8*)malloc(size);
            TB_ASSERT(m_devTexData != NULL, "out of memory for a %i x %i texture", width, height);
            const int32 sourcePitch = pitch ? pitch : m_pitch;
            for (int32 y = 0; y < height; ++y) {
                memcpy(m_devTexData + (size_t)y * m_pitch, (const uint8*)pixels + (size_t)y * sourcePitch, m_pitch);
            }
        }
    }
}

void tbTexture::UploadToGL(const void* data) {
    tbKeptTexelDraw::Forget(this);
    tbKeptPass::OnTextureUpload(m_glName);
    const FormatInfo& info = GetFormatInfo(m_format);
    tbRenderDeviceGL::SelectTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, m_glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, info.glFormat, m_width, m_height, 0, info.glFormat, info.glType, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (data) tbRenderDeviceGL::CountUpload((int64)m_height * m_pitch);
}

bool tbTexture::DecodePng(const void* data, size_t size, std::vector<uint8>* pixels, uint32* width, uint32* height,
                          const char** reason) {
    // The size is read from the header first: a damaged one must not make the decoder ask
    // for gigabytes.
    unsigned w = 0, h = 0;
    lodepng::State state;
    unsigned ret = lodepng_inspect(&w, &h, &state, (const unsigned char*)data, size);
    if (ret == 0 && (w == 0 || h == 0 || w > (unsigned)kMaxSize || h > (unsigned)kMaxSize)) {
        *reason = "its size is beyond what a texture holds";
        return false;
    }
    if (ret == 0) ret = lodepng::decode(*pixels, w, h, (const unsigned char*)data, size, LCT_RGBA, 8);
    if (ret != 0) {
        *reason = lodepng_error_text(ret);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool tbTexture::LoadPngFromMemory(const void* data, size_t size, const tbTexture* palette, const char* name) {
    // Images are outside data: one that does not decode is refused with its reason and
    // leaves the texture as it was.
    std::vector<uint8> image;
    uint32 width = 0, height = 0;
    const char* reason = nullptr;
    if (!DecodePng(data, size, &image, &width, &height, &reason)) {
        tbLog("tbTexture: \"%s\" is not a readable PNG: %s\n", name ? name : "(memory)", reason);
        return false;
    }
    CreateFromPixels(image.data(), (int32)width, (int32)height, kFormat_RGBA8888, palette, 0);
    return true;
}

bool tbTexture::LoadPng(const char* path, const tbTexture* palette) {
    tbFileReader reader;
    void* data = reader.ReadAll(path, __FILE__, __LINE__, false);
    if (!data) {
        tbLog("tbTexture: cannot read \"%s\"\n", path);
        return false;
    }
    const bool loaded = LoadPngFromMemory(data, reader.GetFileSize(), palette, path);
    reader.ReleaseReadAll();
    return loaded;
}

void tbTexture::UploadPixels(uint32 flags) {
    tbKeptTexelDraw::Forget(this);
    if (flags & kUpload_Skip) return;
    if (!m_devTexData || !m_glName) return;
    tbKeptPass::OnTextureUpload(m_glName);
    const FormatInfo& info = GetFormatInfo(m_format);
    tbRenderDeviceGL::SelectTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, m_glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, info.glFormat, info.glType, m_devTexData);
    tbRenderDeviceGL::CountUpload((int64)m_height * m_pitch);
}

int32 tbTexture::FindColorIndex(uint32 colour) const {
    const int32 entries = PaletteEntries(*this);
    const uint32* colours = (const uint32*)m_devTexData;
    for (int32 i = 0; i < entries; ++i) {
        if (colours[i] == colour) return i;
    }
    return 0;
}

void tbTexture::Destroy() {
    tbKeptTexelDraw::Forget(this);
    if (m_glName) {
        tbKeptPass::OnTextureDelete(m_glName);
        glDeleteTextures(1, &m_glName);
        m_glName = 0;
    }
    free(m_auxiliary);
    m_auxiliary = nullptr;
    free(m_devTexData);
    m_devTexData = nullptr;
    m_hasStoreCopy = false;
}

void tbTexture::Release() {
    if (m_glName) {
        tbKeptPass::OnTextureDelete(m_glName);
        glDeleteTextures(1, &m_glName);
    }
    m_glName = 0;
}

void tbTexture::Restore() {
    if (m_width <= 0 || m_height <= 0) return;
    glGenTextures(1, &m_glName);
    UploadToGL(m_devTexData);
}
