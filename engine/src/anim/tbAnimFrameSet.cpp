#include "anim/tbAnimFrameSet.h"

#include <GLES2/gl2.h>

#include <vector>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrame.h"
#include "core/tbAssert.h"
#include "render/tbRenderDevice.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

tbAnimPaletteByIndexFn tbAnimPaletteByIndexHook = nullptr;
tbAnimPaletteOverrideFn tbAnimPaletteOverrideHook = nullptr;

namespace {

// Six indices of the shared quad index buffer draw four vertices; it holds 65532 indices.
constexpr uint32 kMaxVertices = 65532 / 6 * 4;

}  // namespace

tbAnimFrameSet::tbAnimFrameSet(const char* path, const Options& options) : tbReferenceCounted(path) {
    tbAnbFormat* bundle = tbAnimBundleCache::Get(path);
    if (!bundle) return;

    const tbTexture* palette = options.palette;
    const int32 defaultPalette = (int32)bundle->GetBundle().GetU32(tbAnbFormat::kDefaultPaletteField);
    if ((!palette || options.forcePaletteLookup) && tbAnimPaletteByIndexHook && defaultPalette >= 0) {
        palette = tbAnimPaletteByIndexHook(defaultPalette);
    }
    m_flags = options.flags;
    m_frameCount = bundle->GetFrameCount();

    uint64 vertexCount = 0;
    for (uint32 i = 0; i < m_frameCount; ++i) vertexCount += tbAnimFrame::CountVertices(bundle->GetFrame(i));
    if (vertexCount > kMaxVertices) {
        tbLog("tbAnimFrameSet: %s has %llu quad vertices, more than the %u one set can draw\n", path,
              (unsigned long long)vertexCount, kMaxVertices);
        tbAnimBundleCache::Release(bundle);
        m_frameCount = 0;
        return;
    }

    // Without a render device (tools, headless checks) the set keeps its frame records for
    // timing, bounds and nodes, and has nothing to draw.
    std::vector<f32> scratch;
    f32* vertices = nullptr;
    if (tbRenderDevice::Exists()) {
        m_vertexBuffer =
            new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, (int32)(vertexCount ? vertexCount : 4), GL_STATIC_DRAW);
        vertices = (f32*)m_vertexBuffer->GetWriteBuffer(0);
    } else {
        scratch.resize((size_t)(vertexCount ? vertexCount : 4) * 5);
        vertices = scratch.data();
    }
    const bool streamed = (m_flags & kFlag_Streamed) != 0;

    m_frames = m_frameCount ? new tbAnimFrame[m_frameCount] : nullptr;
    uint32 nextVertex = 0;
    tbTexture* shared = nullptr;
    for (uint32 i = 0; i < m_frameCount; ++i) {
        const tbSceneNode node = bundle->GetFrame(i);
        m_frames[i].Build(palette, node, vertices, nextVertex, i == 0 ? nullptr : shared, streamed);
        nextVertex += m_frames[i].GetVertexCount();
        if (i == 0 && bundle->GetBundle().GetU32(tbAnbFormat::kSingleTextureField) != 0) {
            shared = m_frames[0].GetTexture();
        }
    }
    if (m_vertexBuffer) m_vertexBuffer->Commit();
    tbAnimBundleCache::Release(bundle);
    m_loaded = true;
}

tbAnimFrameSet::~tbAnimFrameSet() {
    ClearTextureOverride();
    delete[] m_frames;
    m_frames = nullptr;
    if (m_vertexBuffer) {
        if (tbRenderDevice::Exists()) {
            tbRenderDevice::GetInstance()->QueueFree(m_vertexBuffer);
        } else {
            m_vertexBuffer->Destroy();
            delete m_vertexBuffer;
        }
        m_vertexBuffer = nullptr;
    }
}

tbAnimFrame* tbAnimFrameSet::GetFrameRecord(uint32 index, bool useOverride) const {
    if (index >= m_frameCount) {
        TB_ASSERT_TEXT("index < GetSize()");
        return nullptr;
    }
    if (m_overrideFrames && useOverride) return &m_overrideFrames[index];
    return &m_frames[index];
}

const tbTexture* tbAnimFrameSet::GetPalette() const { return m_frameCount ? m_frames[0].GetPalette() : nullptr; }

void tbAnimFrameSet::BuildTextureOverride(const tbTexture* palette) {
    if (m_overrideFrames || m_frameCount == 0) return;
    const bool streamed = (m_flags & kFlag_Streamed) != 0;
    m_overrideFrames = new tbAnimFrame[m_frameCount];
    const bool shareFirst = m_frameCount >= 2 && !(m_frames[1].GetFlags() & tbAnimFrame::kFlag_OwnsTexture);
    for (uint32 i = 0; i < m_frameCount; ++i) {
        tbTexture* shared = (shareFirst && i > 0) ? m_overrideFrames[0].GetTexture() : nullptr;
        m_overrideFrames[i].BuildCopy(&m_frames[i], palette, shared, streamed);
    }
}

void tbAnimFrameSet::ClearTextureOverride() {
    if (!m_overrideFrames) return;
    // Array elements go last to first: copies sharing copy 0's texture go before it.
    delete[] m_overrideFrames;
    m_overrideFrames = nullptr;
}

void tbAnimFrameSet::DecodeAllFrames() {
    if (!(m_flags & kFlag_Streamed)) return;
    for (uint32 i = 0; i < m_frameCount; ++i) {
        m_frames[i].Decode();
        m_frames[i].SetEvictable(false);
    }
}

void tbAnimFrameSet::EvictUnusedFrames() {
    if (!(m_flags & kFlag_Streamed)) return;
    for (uint32 i = 0; i < m_frameCount; ++i) {
        if (m_frames[i].GetUseCount() < 1 && (m_frames[i].GetFlags() & tbAnimFrame::kFlag_OwnsTexture)) {
            m_frames[i].DropTexture();
        }
    }
    for (uint32 i = 0; i < m_frameCount; ++i) m_frames[i].SetEvictable(true);
}

void tbAnimFrameSet::DecodeIfExclusive() {
    if (!(m_flags & kFlag_Streamed) || !(m_flags & kFlag_DecodeOnUse) || GetReferenceCount() > 2) return;
    for (uint32 i = 0; i < m_frameCount; ++i) {
        m_frames[i].Decode();
        m_frames[i].SetEvictable(false);
    }
}

void tbAnimFrameSet::ReleaseIfExclusive() {
    if (!(m_flags & kFlag_Streamed) || !(m_flags & kFlag_KeepSequenceDecoded) || GetReferenceCount() > 2) return;
    for (uint32 i = 0; i < m_frameCount; ++i) {
        if (m_frames[i].GetUseCount() <= 0) m_frames[i].DropTexture();
        m_frames[i].SetEvictable(true);
    }
}
