#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "data/tbFileReader.h"
#include "render/tbRenderObject.h"

/// Takes a screenshot of the finished frame when one is asked for: it sits after the
/// screen scaling in the last pass, reads the picture back, offers it to the clipboard and
/// saves it in the save folder, as PNG ("screenshot.png") unless kept as a bitmap.
class tbCaptureRenderPass : public tbRenderObject {
public:
    /// (file name, data, size) -> whether to write the file.
    using SaveHook = bool (*)(const char* fileName, const void* data, uint32 size);

    static constexpr uint32 kMaxFileLength = tbFileReader::kMaxFileLength;
    static constexpr uint32 kBitmapHeaderSize = 66;
    static constexpr uint32 kFileHeaderSize = 14;

    tbCaptureRenderPass();
    ~tbCaptureRenderPass() override;

    /// Taken at the next Draw; the engine itself never asks.
    void RequestScreenshot() { m_screenshotRequested = 1; }
    bool IsScreenshotRequested() const { return m_screenshotRequested != 0; }
    /// The file written in the save folder; a name of kMaxFileLength or more is refused (asserts).
    void SetFileName(const char* fileName);
    const char* GetFileName() const { return m_fileName; }
    void SetKeepAsBitmap(bool keep) { m_keepAsBitmap = keep ? 1 : 0; }
    void SetCopyToClipboard(bool copy) { m_copyToClipboard = copy ? 1 : 0; }
    /// 0xffff (the back buffer, the default) or the main target 0.
    void SetSourceTarget(uint16 target) { m_sourceTarget = target; }
    /// Sees every file before it is written and may refuse it (tests); null writes always.
    void SetSaveHook(SaveHook hook) { m_saveHook = hook; }

    /// Takes the asked-for screenshot of the source target, then clears the request.
    void Draw() override;

    /// The bitmap's 66 bytes ahead of width x height x 4 bytes of bottom-up RGBA rows.
    static void WriteBitmapHeader(uint8* out, int32 width, int32 height);
    /// Bottom-up RGBA rows to top-down RGB rows encoded as PNG; false when encoding fails.
    static bool EncodePng(const uint8* pixels, int32 width, int32 height, std::vector<uint8>* png);

private:
    bool Save(const void* data, uint32 size);

    uint8 m_screenshotRequested = 0;
    tbFileReader m_writer;
    char m_fileName[kMaxFileLength];
    uint8 m_keepAsBitmap = 0;
    uint8 m_copyToClipboard = 1;
    uint16 m_sourceTarget = 0xffff;
    SaveHook m_saveHook = nullptr;
};

/// Made by the pass set-up after the scaling object in the last pass, deleted with the
/// render device.
extern tbCaptureRenderPass* captureObject;
