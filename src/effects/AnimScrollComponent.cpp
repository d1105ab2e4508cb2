#include "effects/AnimScrollComponent.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimFrame.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimRenderObject.h"
#include "core/tbAssert.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

namespace {

constexpr const char* kWindowNode = "preview";
/// Frame bounds and texture sizes are in pixels; the quads are in world units.
constexpr int32 kFloatsPerVertex = 5;
constexpr int32 kVerticesPerQuad = 4;

}  // namespace

AnimScrollComponent::AnimScrollComponent(tbRenderPass* pass) : tbAnimComponent(pass) {}

AnimScrollComponent::~AnimScrollComponent() { FreeBuffer(); }

void AnimScrollComponent::FreeBuffer() {
    if (!m_buffer) return;
    // The frame being drawn may still use it: the device lets it go after the frame.
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(m_buffer);
    } else {
        m_buffer->Destroy();
        delete m_buffer;
    }
    m_buffer = nullptr;
    m_builtFrom = nullptr;
    m_keptVertices = 0;
}

void AnimScrollComponent::Start(const char* sequence) {
    PlaySequence(sequence, -1, 0.0f);
    m_hasWindow = GetNodeProperty(kWindowNode).GetType() == kNodeType_Rect;
    if (m_hasWindow) {
        m_window = GetRectNodeShape(kWindowNode);
    } else {
        // The whole frame is shown where it stands rather than a window onto nothing.
        tbLog("AnimScrollComponent: %s has no \"%s\" rectangle in sequence %s; the whole frame is shown\n", GetPath(),
              kWindowNode, sequence ? sequence : "(none)");
        m_window = tbShape();
    }
    m_scroll = m_window.GetMin();
    m_scroll.z = 0.0f;
    m_speed = kSpeed;
    tbRandom::UnitCircle(m_direction);
    m_startDelay = kStartDelay;
}

tbVector3 AnimScrollComponent::SnapToPixel(const tbVector3& v, const tbVector3& scale) {
    tbVector3 k = scale;
    if (k.x == 0.0f && k.y == 0.0f && k.z == 0.0f) {
        uint32 targetW = 0, targetH = 0;
        tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &targetW, &targetH);
        int32 gameW = 0, gameH = 0;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&gameW, &gameH);
        k.x = gameW > 0 ? (f32)targetW / (f32)gameW * 10.0f : 0.0f;
        k.y = gameH > 0 ? (f32)targetH / (f32)gameH * 10.0f : 0.0f;
    }
    // An axis without a pixel size (no screen yet) is left as it is.
    tbVector3 out = v;
    if (k.x > 0.0f) out.x = std::floor(v.x * k.x + 0.5f) / k.x;
    if (k.y > 0.0f) out.y = std::floor(v.y * k.y + 0.5f) / k.y;
    return out;
}

void AnimScrollComponent::Bounce() {
    const tbVector3 size = m_window.GetSize();
    bool turned = false;
    if (m_scroll.x + size.x >= m_frameWidth || m_scroll.x <= 0.0f) {
        m_direction.x = -m_direction.x;
        turned = true;
    }
    if (m_scroll.y + size.y >= m_frameHeight || m_scroll.y <= 0.0f) {
        m_direction.y = -m_direction.y;
        turned = true;
    }
    if (turned) {
        const f32 length = std::sqrt(m_direction.x * m_direction.x + m_direction.y * m_direction.y);
        if (length > 0.0f) m_direction = tbVector3(m_direction.x / length, m_direction.y / length, 0.0f);
    }
}

void AnimScrollComponent::Update(float dt) {
    tbAnimComponent::Update(dt);
    const tbVector3 frameSize = GetFrameSize();
    m_frameWidth = frameSize.x * kPixelsToUnits;
    m_frameHeight = frameSize.y * kPixelsToUnits;
    if (!m_hasWindow) return;

    m_startDelay -= dt;
    if (m_startDelay <= 0.0f) {
        m_startDelay = 0.0f;
        m_scroll = m_scroll + m_direction * (m_speed * dt);
    }
    Bounce();

    const tbVector3 snapped = SnapToPixel(m_scroll);
    f32* m = GetRenderObject().m_transform.m;
    const tbVector3 half = m_window.GetHalfExtentsRef();
    const tbVector3 drawAt = SnapToPixel(tbVector3(m[3] - half.x - snapped.x, m[7] - half.y - snapped.y, m[11]));
    m[3] = drawAt.x;
    m[7] = drawAt.y;
    Clip(snapped);
}

void AnimScrollComponent::Clip(const tbVector3& snapped) {
    tbAnimRenderObject& ro = GetRenderObject();
    const tbAnimFrame* frame = GetCurrentFrame();
    const tbAnimFrameSet* set = GetFrameSet();
    const tbVertexBuffer* source = set ? set->GetVertexBuffer() : nullptr;
    if (!frame || !source || !source->GetData() || frame->GetVertexCount() == 0) return;

    const bool same = m_buffer && set == m_builtFrom && snapped.x == m_lastSnapped.x && snapped.y == m_lastSnapped.y;
    if (!same) {
        FreeBuffer();
        const int32 count = frame->GetVertexCount();
        if ((int32)frame->GetFirstVertex() + count > source->GetCapacity()) {
            TB_ASSERT_TEXT("frame vertices inside the frame set's buffer");
            return;
        }
        m_buffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, count, tbVertexBuffer::kUsage_Static);
        m_builtFrom = set;
        m_lastSnapped = snapped;

        const tbTexture* texture = frame->GetTexture();
        const f32 texW = (texture && texture->GetWidth() > 0 ? (f32)texture->GetWidth() : 1.0f) * kPixelsToUnits;
        const f32 texH = (texture && texture->GetHeight() > 0 ? (f32)texture->GetHeight() : 1.0f) * kPixelsToUnits;
        const tbVector3 size = m_window.GetSize();
        const f32 left = snapped.x, right = snapped.x + size.x, bottom = snapped.y, top = snapped.y + size.y;

        const f32* in = (const f32*)source->GetData() + (size_t)frame->GetFirstVertex() * kFloatsPerVertex;
        f32* out = (f32*)m_buffer->GetWriteBuffer(0);
        int32 kept = 0;
        for (int32 q = 0; q + kVerticesPerQuad <= count; q += kVerticesPerQuad) {
            f32 quad[kVerticesPerQuad][kFloatsPerVertex];
            for (int32 i = 0; i < kVerticesPerQuad; ++i) {
                const f32* v = in + (size_t)(q + i) * kFloatsPerVertex;
                const f32 x = v[0] < left ? left : (v[0] > right ? right : v[0]);
                const f32 y = v[1] < bottom ? bottom : (v[1] > top ? top : v[1]);
                quad[i][0] = x;
                quad[i][1] = y;
                quad[i][2] = v[2];
                quad[i][3] = v[3] + (x - v[0]) / texW;
                quad[i][4] = v[4] - (y - v[1]) / texH;
            }
            // A quad clamped to no width or no height shows nothing.
            if (!(quad[0][0] < quad[1][0] && quad[2][1] < quad[0][1])) continue;
            std::memcpy(out + (size_t)kept * kFloatsPerVertex, quad, sizeof(quad));
            kept += kVerticesPerQuad;
        }
        m_keptVertices = kept;
        m_buffer->Commit();
    }
    ro.m_vertexBuffer = m_buffer;
    ro.m_firstVertex = 0;
    ro.m_vertexCount = (uint16)m_keptVertices;
}
