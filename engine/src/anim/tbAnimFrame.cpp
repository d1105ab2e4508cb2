#include "anim/tbAnimFrame.h"

#include <cstdlib>
#include <cstring>

#include "anim/tbAnbFormat.h"
#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbWfLZ.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"

namespace {

constexpr uint32 kFrameLeftField = tbAnbFormat::kFrameLeftField;
constexpr uint32 kFrameRightField = tbAnbFormat::kFrameRightField;
constexpr uint32 kFrameTopField = tbAnbFormat::kFrameTopField;
constexpr uint32 kFrameBottomField = tbAnbFormat::kFrameBottomField;
constexpr uint32 kBlockHeader = tbAnbFormat::kBlockHeader;
// Pieces are widened a little so that neighbouring quads leave no seam.
constexpr f32 kQuadBleed = 0.001f;

void FreeLater(tbTexture* texture) {
    if (!texture) return;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(texture);
    } else {
        texture->Destroy();
        delete texture;
    }
}

}  // namespace

tbAnimFrame::~tbAnimFrame() {
    FreeExtraTextures();
    DropTexture();
}

uint32 tbAnimFrame::CountVertices(const tbSceneNode& frameNode) {
    if (frameNode.GetSize() < 2) return 0;
    return 4 * frameNode.GetChild(1).GetU32(tbAnbFormat::kQuadCountField);
}

void tbAnimFrame::SetBounds(f32 left, f32 right, f32 top, f32 bottom) {
    m_width = right - left;
    m_height = bottom - top;
    m_centreX = left + m_width * 0.5f;
    m_centreY = top + m_height * 0.5f;
}

void tbAnimFrame::Build(const tbTexture* palette, const tbSceneNode& frameNode, f32* vertexOut, uint32 firstVertex,
                        tbTexture* sharedTexture, bool streamed) {
    m_source = frameNode;
    m_sourceFrame = nullptr;
    m_useCount = 0;
    m_palette = palette;
    m_flags = 0;
    m_texture = nullptr;
    if (sharedTexture) {
        m_texture = sharedTexture;
    } else {
        m_flags |= kFlag_OwnsTexture;
    }
    SetBounds(frameNode.GetF32(kFrameLeftField), frameNode.GetF32(kFrameRightField), frameNode.GetF32(kFrameTopField),
              frameNode.GetF32(kFrameBottomField));
    const uint32 vertexCount = CountVertices(frameNode);
    m_firstVertex = (uint16)firstVertex;
    m_vertexCount = (uint16)vertexCount;

    if (vertexCount) {
        f32 textureW = 1.0f, textureH = 1.0f;
        if (sharedTexture) {
            textureW = (f32)sharedTexture->GetWidth();
            textureH = (f32)sharedTexture->GetHeight();
        } else {
            const tbSceneNode image = frameNode.GetChild(0);
            textureW = (f32)image.GetU32(tbAnbFormat::kImageWidthField);
            textureH = (f32)image.GetU32(tbAnbFormat::kImageHeightField);
        }
        if (textureW <= 0.0f) textureW = 1.0f;
        if (textureH <= 0.0f) textureH = 1.0f;
        const tbSceneNode quadList = frameNode.GetChild(1);
        const uint32 quadCount = vertexCount / 4;
        const uint8* quads =
            quadList.GetPtr(tbAnbFormat::kQuadsField, kBlockHeader + quadCount * tbAnbFormat::kQuadSize);
        f32* out = vertexOut + (size_t)firstVertex * 5;
        for (uint32 q = 0; quads && q < quadCount; ++q) {
            const uint8* quad = quads + kBlockHeader + q * tbAnbFormat::kQuadSize;
            const f32 x = tbBytes::ReadF32(quad + tbAnbFormat::kQuadXField);
            const f32 y = tbBytes::ReadF32(quad + tbAnbFormat::kQuadYField);
            const f32 tx = (f32)tbBytes::ReadU16(quad + tbAnbFormat::kQuadTexXField);
            const f32 ty = (f32)tbBytes::ReadU16(quad + tbAnbFormat::kQuadTexYField);
            const f32 w = (f32)tbBytes::ReadU16(quad + tbAnbFormat::kQuadWidthField);
            const f32 h = (f32)tbBytes::ReadU16(quad + tbAnbFormat::kQuadHeightField);
            const f32 x0 = (x - kQuadBleed) * kPixelsToUnits, x1 = (x + w + kQuadBleed) * kPixelsToUnits;
            const f32 y0 = (kQuadBleed - y) * kPixelsToUnits, y1 = (-y - h - kQuadBleed) * kPixelsToUnits;
            const f32 u0 = tx / textureW, u1 = (tx + w) / textureW;
            const f32 v0 = ty / textureH, v1 = (ty + h) / textureH;
            const f32 corners[4][5] = {
                {x0, y0, 0.0f, u0, v0}, {x1, y0, 0.0f, u1, v0}, {x0, y1, 0.0f, u0, v1}, {x1, y1, 0.0f, u1, v1}};
            memcpy(out, corners, sizeof(corners));
            out += 20;
        }
    }

    if (streamed) {
        m_flags |= kFlag_Evictable;
    } else {
        Decode();
    }
}

void tbAnimFrame::BuildCopy(tbAnimFrame* source, const tbTexture* palette, tbTexture* sharedTexture, bool streamed) {
    m_source = tbSceneNode();
    m_sourceFrame = source;
    m_useCount = 0;
    m_palette = palette;
    m_flags = kFlag_OverrideCopy;
    m_texture = nullptr;
    if (sharedTexture) {
        m_texture = sharedTexture;
    } else {
        m_flags |= kFlag_OwnsTexture;
    }
    if (streamed) m_flags |= kFlag_Evictable;
    m_firstVertex = source->m_firstVertex;
    m_vertexCount = source->m_vertexCount;
    m_centreX = source->m_centreX;
    m_centreY = source->m_centreY;
    m_width = source->m_width;
    m_height = source->m_height;
    if (!streamed) Decode();
}

void tbAnimFrame::Decode() {
    if (m_texture || !(m_flags & kFlag_OwnsTexture) || !tbRenderDevice::Exists()) return;

    if (m_flags & kFlag_OverrideCopy) {
        if (!m_sourceFrame) return;
        m_sourceFrame->Decode();
        tbTexture* source = m_sourceFrame->m_texture;
        if (!source || !source->GetData()) return;
        tbTexture* texture = new tbTexture();
        if (source->GetFormat() == tbTexture::kFormat_Index8) {
            // Palette indices stay what they are; only the palette drawn with changes.
            texture->CreateFromPixels(source->GetData(), source->GetWidth(), source->GetHeight(),
                                      tbTexture::kFormat_Index8, nullptr, 0);
        } else {
            texture->CreateFromPixels(source->GetData(), source->GetWidth(), source->GetHeight(), source->GetFormat(),
                                      m_palette, source->GetPitch());
        }
        m_texture = texture;
        source->UploadAll();
        return;
    }

    if (m_source.GetSize() == 0) {
        TB_ASSERT_TEXT("index < GetSize()");
        return;
    }
    const tbSceneNode image = m_source.GetChild(0);
    const uint32 width = image.GetU32(tbAnbFormat::kImageWidthField);
    const uint32 height = image.GetU32(tbAnbFormat::kImageHeightField);
    const uint64 blockOffset = image.GetPtrOffset(tbAnbFormat::kFrameDataField);
    const uint8* block = image.GetPtr(tbAnbFormat::kFrameDataField, kBlockHeader + tbWfLZ::kHeaderSize);
    if (!block || width == 0 || height == 0 || width > 0x4000 || height > 0x4000) {
        tbLog("tbAnimFrame: the picture of a frame is missing or has no size (%u x %u)\n", width, height);
        return;
    }
    // The stream may run to the end of the file; the decoder checks every block against it.
    const uint32 available = (uint32)(image.GetBlobSize() - blockOffset - kBlockHeader);
    const uint8* stream = block + kBlockHeader;
    const uint32 unpacked = tbWfLZ::GetDecompressedSize(stream, available);
    const uint32 expected = width * height * 4;
    if (unpacked != expected) {
        tbLog("tbAnimFrame: a frame picture unpacks to %u bytes, not the %u of %u x %u pixels\n", unpacked, expected,
              width, height);
        return;
    }
    if (uint64(unpacked) > uint64(available) * tbWfLZ::kMaxUnpackRatio) {
        tbLog("tbAnimFrame: a frame picture of %u x %u pixels cannot come from its %u bytes\n", width, height,
              available);
        return;
    }
    uint8* pixels = (uint8*)malloc(unpacked);
    if (!pixels) return;
    if (!tbWfLZ::Decompress(stream, available, pixels, unpacked)) {
        tbLog("tbAnimFrame: a frame picture is damaged\n");
        free(pixels);
        return;
    }
    tbTexture* texture = new tbTexture();
    texture->CreateFromPixels(pixels, (int32)width, (int32)height, tbTexture::kFormat_RGBA8888, m_palette, 0);
    free(pixels);
    m_texture = texture;
}

void tbAnimFrame::DropTexture() {
    if (!(m_flags & kFlag_OwnsTexture) || !m_texture) return;
    FreeLater(m_texture);
    m_texture = nullptr;
}

void tbAnimFrame::Release() {
    --m_useCount;
    if (m_useCount >= 1) return;
    FreeExtraTextures();
    if (m_flags & kFlag_Evictable) DropTexture();
}

void tbAnimFrame::AddExtraTexture(tbTexture* texture) {
    ExtraTexture* node = new ExtraTexture{texture, m_extraTextures};
    m_extraTextures = node;
}

void tbAnimFrame::FreeExtraTextures() {
    while (ExtraTexture* node = m_extraTextures) {
        m_extraTextures = node->next;
        FreeLater(node->texture);
        delete node;
    }
}

void tbAnimFrame::SetEvictable(bool evictable) {
    if (evictable) {
        m_flags |= kFlag_Evictable;
    } else {
        m_flags &= (uint16)~kFlag_Evictable;
    }
}
