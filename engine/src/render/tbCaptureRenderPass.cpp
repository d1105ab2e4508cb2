#include "render/tbCaptureRenderPass.h"

#include <GLES2/gl2.h>
#include <lodepng.h>

#include <cstring>

#include "core/tbAssert.h"
#include "platform/tbImageClipboard.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"

namespace {

constexpr char kDefaultFileName[] = "screenshot.png";

void PutU16(uint8* p, uint32 v) {
    p[0] = (uint8)v;
    p[1] = (uint8)(v >> 8);
}

void PutU32(uint8* p, uint32 v) {
    p[0] = (uint8)v;
    p[1] = (uint8)(v >> 8);
    p[2] = (uint8)(v >> 16);
    p[3] = (uint8)(v >> 24);
}

void BindTarget(uint32 target) {
    if (target == tbRenderTarget::kTarget_BackBuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glStencilMask(0xff);
    } else if (target != tbRenderTarget::kTarget_None) {
        tbRenderTarget::Bind(target);
    }
}

}  // namespace

tbCaptureRenderPass* captureObject = nullptr;

tbCaptureRenderPass::tbCaptureRenderPass() { SetFileName(kDefaultFileName); }

tbCaptureRenderPass::~tbCaptureRenderPass() = default;

void tbCaptureRenderPass::SetFileName(const char* fileName) {
    if (!(strlen(fileName) < kMaxFileLength)) {
        TB_ASSERT_TEXT("strlen( filename ) < kMaxFileLength", "%u characters", (uint32)strlen(fileName));
        return;
    }
    strcpy(m_fileName, fileName);
}

void tbCaptureRenderPass::WriteBitmapHeader(uint8* out, int32 width, int32 height) {
    memset(out, 0, kBitmapHeaderSize);
    const uint32 pixelBytes = (uint32)width * (uint32)height * 4;
    // File header.
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, pixelBytes + kBitmapHeaderSize);
    PutU32(out + 10, kBitmapHeaderSize);
    // Info header: positive height, so rows run bottom-up as GL reads them; 32 bits in
    // bit fields.
    uint8* info = out + kFileHeaderSize;
    PutU32(info + 0, 40);
    PutU32(info + 4, (uint32)width);
    PutU32(info + 8, (uint32)height);
    PutU16(info + 12, 1);
    PutU16(info + 14, 32);
    PutU32(info + 16, 3);
    // Colour masks: the bytes in memory are red, green, blue, alpha.
    PutU32(info + 40, 0x000000ffu);
    PutU32(info + 44, 0x0000ff00u);
    PutU32(info + 48, 0x00ff0000u);
}

bool tbCaptureRenderPass::EncodePng(const uint8* pixels, int32 width, int32 height, std::vector<uint8>* png) {
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    for (int32 row = 0; row < height; ++row) {
        const uint8* src = pixels + (size_t)(height - 1 - row) * width * 4;
        unsigned char* dst = rgb.data() + (size_t)row * width * 3;
        for (int32 x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    std::vector<unsigned char> out;
    const unsigned error = lodepng::encode(out, rgb, (unsigned)width, (unsigned)height, LCT_RGB, 8);
    if (error) {
        tbLog("Screenshot not encoded: %s\n", lodepng_error_text(error));
        return false;
    }
    png->assign(out.begin(), out.end());
    return true;
}

bool tbCaptureRenderPass::Save(const void* data, uint32 size) {
    if (m_saveHook && !m_saveHook(m_fileName, data, size)) return false;
    if (!m_writer.Open(m_fileName, tbFileReader::kMode_WriteSave, false)) {
        tbLog("Screenshot not saved: %s\n", tbFileReader::GetLastStorageError());
        return false;
    }
    const bool written = m_writer.Write(data, (int32)size);
    const bool closed = m_writer.Close();
    if (!written || !closed) tbLog("Screenshot not saved: %s\n", tbFileReader::GetLastStorageError());
    return written && closed;
}

void tbCaptureRenderPass::Draw() {
    if (!m_screenshotRequested) return;
    m_screenshotRequested = 0;

    // The frame's picture may have stayed in the target it was drawn in (the screen scaling
    // had nothing to change in it).
    uint32 source = m_sourceTarget;
    if (source == tbRenderTarget::kTarget_BackBuffer) source = tbRenderDevice::GetInstance()->GetFrameSource();
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(source, &width, &height);
    BindTarget(source);

    std::vector<uint8> bitmap(kBitmapHeaderSize + (size_t)width * height * 4);
    WriteBitmapHeader(bitmap.data(), (int32)width, (int32)height);
    uint8* pixels = bitmap.data() + kBitmapHeaderSize;
    if (width > 0 && height > 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, (GLsizei)width, (GLsizei)height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }

    if (m_copyToClipboard) {
        // Failing to reach the clipboard costs nothing: the file is still written.
        tbImageClipboard::PutBitmap(bitmap.data() + kFileHeaderSize, (uint32)(bitmap.size() - kFileHeaderSize));
    }

    if (m_keepAsBitmap) {
        Save(bitmap.data(), (uint32)bitmap.size());
    } else {
        std::vector<uint8> png;
        if (EncodePng(pixels, (int32)width, (int32)height, &png)) Save(png.data(), (uint32)png.size());
    }

    BindTarget(tbRenderDevice::GetInstance()->GetCurrentTarget());
}
