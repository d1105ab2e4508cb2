#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "render/tbRenderResource.h"

/// A 2D GL texture that keeps a CPU copy of its pixels, so it can be rebuilt after a context
/// re-creation and so palettes can be searched on the CPU. A texture made against a palette
/// stores one palette index byte per pixel; the sprite shader looks the colour up.
class tbTexture : public tbRenderResource {
public:
    enum Format {
        kFormat_RGBA8888 = 0,
        kFormat_RGBA4444 = 1,
        kFormat_RGB565 = 2,
        kFormat_Index8 = 3,
    };
    enum { kUpload_Skip = 4 };
    /// The widest and highest image an image file may give: far beyond any palette or font
    /// page, so that a larger one is taken for damage rather than art.
    static constexpr int32 kMaxSize = 4096;

    tbTexture();
    ~tbTexture() override;

    /// Bytes per pixel of a Format (1 for kFormat_Index8).
    static int32 GetBytesPerPixel(int32 format);

    /// An RGBA8888 texture of the size with no CPU copy and undefined contents, for owners that fill it.
    void CreateEmpty(int32 width, int32 height);
    /// pitch is the source row length in bytes (0: tightly packed). With a palette the RGBA
    /// source is turned into palette indices and the format becomes kFormat_Index8.
    void CreateFromPixels(const void* pixels, int32 width, int32 height, int32 format, const tbTexture* palette,
                          int32 pitch);
    /// Reads a PNG through the file reader. A file that is missing or does not decode is
    /// logged and leaves the texture as it was: false.
    bool LoadPng(const char* path, const tbTexture* palette);
    /// Decodes a PNG held in memory; `name` says in the log which image it was.
    bool LoadPngFromMemory(const void* data, size_t size, const tbTexture* palette, const char* name = nullptr);
    /// A PNG as RGBA rows (red lowest, top-down). False, with the reason, for bytes that do
    /// not decode or an image wider or higher than kMaxSize (refused before decoding).
    static bool DecodePng(const void* data, size_t size, std::vector<uint8>* pixels, uint32* width, uint32* height,
                          const char** reason);

    /// Re-sends the CPU copy (flags bit 4: nothing is sent).
    void UploadPixels(uint32 flags);
    void UploadAll() { UploadPixels(0); }

    /// First palette entry equal to the colour, or 0.
    int32 FindColorIndex(uint32 colour) const;
    /// Gives the texture a fresh unique id after its pixels changed, so draws that remember the old
    /// pixels by id (the kept texel draws) draw them anew.
    void RenewId();
    /// Used colours per palette row; 0 means the whole width.
    void SetPaletteLength(f32 length);

    /// Frees the GL texture and the CPU copy; the texture is then empty.
    void Destroy() override;
    /// Frees only the GL texture (a lost context); Restore makes it again from the CPU copy.
    void Release() override;
    void Restore() override;

    /// The GL texture name; 0 before an upload or after Release.
    uint32 GetGLName() const { return m_glName; }
    int32 GetWidth() const { return m_width; }
    int32 GetHeight() const { return m_height; }
    /// Bytes per row of the CPU copy.
    int32 GetPitch() const { return m_pitch; }
    /// The stored Format (kFormat_Index8 after a palette conversion); GetRequestedFormat: the one asked for.
    int32 GetFormat() const { return m_format; }
    int32 GetRequestedFormat() const { return m_requestedFormat; }
    /// Unique for the process's life; RenewId replaces it when the pixels change.
    uint64 GetUniqueId() const { return m_uniqueId; }
    f32 GetPaletteLength() const { return m_paletteLength; }
    /// Whether the CPU copy exists (a palette must have one).
    bool GetStoreTexture() const { return m_hasStoreCopy; }
    /// The CPU copy; null without one.
    const uint8* GetData() const { return m_devTexData; }
    /// The CPU copy, for callers that change the pixels and then UploadAll and RenewId.
    uint8* GetWritableData() { return m_devTexData; }

    /// Owned block freed with the texture.
    void SetAuxiliary(void* block);

    /// The id the next texture will take (tests).
    static uint64 PeekNextId();
    /// Sets the id the next texture takes (tests).
    static void SetNextId(uint64 id);

private:
    void UploadToGL(const void* data);

    void* m_auxiliary = nullptr;
    uint32 m_glName = 0;
    uint8* m_devTexData = nullptr;
    uint64 m_uniqueId = 0;
    int32 m_pitch = 0;
    int32 m_width = 0;
    int32 m_height = 0;
    int32 m_format = 0;
    int32 m_requestedFormat = 0;
    bool m_hasStoreCopy = false;
    f32 m_paletteLength = 0.0f;
};
