#include "anim/tbAnimInstanced.h"

#include <GLES2/gl2.h>

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "anim/tbAnbFormat.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "scene/tbTransformComponent.h"

namespace {

constexpr int32 kLockKeep = 8;
constexpr uint32 kFloatsPerVertex = 5;
constexpr uint32 kFloatsPerSlot = 4 * kFloatsPerVertex;

/// x' = a x + c y, y' = b x + d y for the quarter and half turns.
struct Turn {
    f32 a, b, c, d;
};
constexpr Turn kTurns[] = {
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, -1.0f, 0.0f},
    {0.0f, -1.0f, 1.0f, 0.0f},
    {-1.0f, 0.0f, 0.0f, -1.0f},
};

}  // namespace

tbAnimInstanced::tbAnimInstanced(const char* path, int32 maxCount, uint32 flag, bool trackOwners,
                                 bool boundsFromInstances)
    : m_maxCount(maxCount), m_flag(flag) {
    TB_ASSERT(maxCount > 0, "an instanced animation needs room for one instance (%i)", maxCount);
    std::snprintf(m_path, sizeof(m_path), "%s", path ? path : "");
    m_renderObject.SetAnimResource(path);
    const tbAnbFormat* bundle = m_renderObject.GetBundle();
    if (!bundle || !m_renderObject.GetFrameSet() || bundle->GetBundle().GetU32(tbAnbFormat::kSingleTextureField) == 0)
        TB_ASSERT_TEXT("m_AnbFormatRef->m_header->m_singleTexture", "%s is not drawn from one texture", path);
    if (trackOwners) {
        m_owners = new const void*[maxCount];
        std::memset(m_owners, 0, sizeof(const void*) * maxCount);
    }
    if (boundsFromInstances) {
        m_corners = new f32[(size_t)maxCount * 12];
        std::memset(m_corners, 0, sizeof(f32) * (size_t)maxCount * 12);
    }
    m_renderObject.m_texture = m_renderObject.GetFrameTexture(m_renderObject.GetSharedPalette() != nullptr);
    tbVertexBuffer* buffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, 4 * maxCount, GL_DYNAMIC_DRAW);
    buffer->SetVertexCount(0);
    m_renderObject.m_vertexBuffer = buffer;
    m_vertexData = static_cast<f32*>(buffer->GetWriteBuffer(kLockKeep));
}

tbAnimInstanced::~tbAnimInstanced() {
    delete[] m_owners;
    delete[] m_corners;
    if (m_registered && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(m_renderObject.m_vertexBuffer);
    } else {
        delete m_renderObject.m_vertexBuffer;
    }
    m_renderObject.m_vertexBuffer = nullptr;
    m_renderObject.ReleaseResources();
}

void tbAnimInstanced::SetTexture(const tbTexture* palette) {
    m_renderObject.m_texture = m_renderObject.GetFrameTexture(palette != nullptr);
    m_renderObject.m_palette = palette;
}

void tbAnimInstanced::SetVisible(bool visible) {
    if ((visible ? 1 : 0) == m_visible) return;
    m_visible = visible ? 1 : 0;
    if (visible) {
        if (!m_registered && m_pass) {
            m_pass->AddRenderObject(&m_renderObject);
            m_registered = 1;
        }
    } else if (m_registered) {
        if (m_pass) m_pass->RemoveRenderObject(&m_renderObject);
        m_registered = 0;
    }
}

void tbAnimInstanced::SetRenderPass(tbRenderPass* pass) {
    if (m_registered && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
    m_registered = 0;
    m_pass = pass;
    if (m_visible && m_pass) {
        m_pass->AddRenderObject(&m_renderObject);
        m_registered = 1;
    }
}

void tbAnimInstanced::SetOwnerTransform(const tbTransformComponent* owner, uint32 follow) {
    m_ownerTransform = owner;
    m_follow = follow;
}

int32 tbAnimInstanced::AddInstance() {
    if (!(m_count < m_maxCount)) TB_ASSERT_TEXT("m_count < m_maxCount", "all %i instances are taken", m_maxCount);
    return m_count++;
}

int32 tbAnimInstanced::AddInstanceWithOwner(const void* owner) {
    if (m_owners) {
        for (int32 i = 0; i < m_count; ++i) {
            if (!m_owners[i]) {
                m_owners[i] = owner;
                return i;
            }
        }
    }
    const int32 slot = AddInstance();
    if (m_owners) m_owners[slot] = owner;
    return slot;
}

void tbAnimInstanced::RemoveOwner(const void* owner, bool hide) {
    if (!m_owners) return;
    for (int32 i = 0; i < m_count; ++i) {
        if (m_owners[i] != owner) continue;
        m_owners[i] = nullptr;
        if (hide) SetSlotZ(i, kHiddenZ);
    }
}

void tbAnimInstanced::SetInstanceVisible(int32 slot, bool visible) {
    if (!(slot >= 0 && slot < m_maxCount)) TB_ASSERT_TEXT("drawIdx < m_maxCount", "slot %i of %i", slot, m_maxCount);
    SetSlotZ(slot, visible ? 0.0f : kHiddenZ);
}

void tbAnimInstanced::SetSlotZ(int32 slot, f32 z) {
    f32* v = m_vertexData + (size_t)slot * kFloatsPerSlot;
    for (uint32 k = 0; k < 4; ++k) v[k * kFloatsPerVertex + 2] = z;
    m_dirty = 1;
}

void tbAnimInstanced::SetInstance(int32 slot, int32 sequenceIndex, int32 frameInSequence, const tbVector3& at,
                                  int32 rotation) {
    if (!(slot >= 0 && slot < m_maxCount)) TB_ASSERT_TEXT("drawIdx < m_maxCount", "slot %i of %i", slot, m_maxCount);
    TB_ASSERT(rotation >= 0 && rotation < (int32)TB_ARRAY_SIZE(kTurns), "rotation %i is not a quarter turn", rotation);
    const tbAnbFormat* bundle = m_renderObject.GetBundle();
    // The indices come from names looked up in the bundle: a bundle that lacks the sequence
    // or its frame (another file in its place) leaves the slot empty.
    const bool known = bundle && sequenceIndex >= 0 && uint32(sequenceIndex) < bundle->GetSequenceCount() &&
                       frameInSequence >= 0 &&
                       uint32(frameInSequence) <
                           bundle->GetSequence(uint32(sequenceIndex)).GetU32(tbAnbFormat::kSequenceFrameCountField);
    if (!known && bundle) {
        tbLogOnceKey(bundle->GetHash() ^ uint32(sequenceIndex) * 31u ^ uint32(frameInSequence),
                     "tbAnimInstanced: \"%s\" has no frame %i of sequence %i; its instances stay undrawn\n", m_path,
                     frameInSequence, sequenceIndex);
    }
    const uint32 frame = known ? bundle->GetSequence((uint32)sequenceIndex)
                                     .GetChild((uint32)frameInSequence)
                                     .GetU32(tbAnbFormat::kEntryFrameField)
                               : 0;
    const f32* quad = known ? m_renderObject.GetFirstQuad(frame) : nullptr;
    f32* out = m_vertexData + (size_t)slot * kFloatsPerSlot;
    if (!quad) {
        // A frame without a picture: nothing to show in this slot.
        std::memset(out, 0, sizeof(f32) * kFloatsPerSlot);
    } else if (rotation == kRotate_None) {
        for (uint32 k = 0; k < 4; ++k) {
            const f32* v = quad + k * kFloatsPerVertex;
            f32* o = out + k * kFloatsPerVertex;
            o[0] = v[0] + at.x;
            o[1] = v[1] + at.y;
            o[2] = at.z;
            o[3] = v[3];
            o[4] = v[4];
        }
        if (m_corners) {
            f32* c = m_corners + (size_t)slot * 12;
            for (uint32 k = 0; k < 4; ++k) {
                c[k * 3 + 0] = out[k * kFloatsPerVertex + 0];
                c[k * 3 + 1] = out[k * kFloatsPerVertex + 1];
                c[k * 3 + 2] = out[k * kFloatsPerVertex + 2];
            }
        }
    } else {
        const Turn& t = kTurns[rotation];
        for (uint32 k = 0; k < 4; ++k) {
            const f32* v = quad + k * kFloatsPerVertex;
            f32* o = out + k * kFloatsPerVertex;
            o[0] = t.a * v[0] + t.c * v[1] + at.x;
            o[1] = t.b * v[0] + t.d * v[1] + at.y;
            o[2] = 0.0f;
            o[3] = v[3];
            o[4] = v[4];
        }
    }
    m_dirty = 1;
}

void tbAnimInstanced::Update(float) {
    tbVector3 translation = m_offset;
    if (m_ownerTransform && (m_follow & kFollow_Position)) translation += m_ownerTransform->GetPosition();
    m_renderObject.m_transform.m[3] = translation.x;
    m_renderObject.m_transform.m[7] = translation.y;
    m_renderObject.m_transform.m[11] = translation.z;

    tbVertexBuffer* buffer = m_renderObject.m_vertexBuffer;
    if (m_corners) {
        const int32 points = buffer->GetVertexCount();
        f32 minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
        for (int32 i = 0; i < points; ++i) {
            const f32 px = m_corners[i * 3], py = m_corners[i * 3 + 1];
            if (px < minX) minX = px;
            if (px > maxX) maxX = px;
            if (py < minY) minY = py;
            if (py > maxY) maxY = py;
        }
        // The corners are where the quads are drawn relative to the translation, so the box
        // is already in the object's own frame.
        if (points > 0) {
            m_renderObject.m_bounds[tbRenderObject::kBounds_HalfWidth] = (maxX - minX) * 0.5f;
            m_renderObject.m_bounds[tbRenderObject::kBounds_HalfHeight] = (maxY - minY) * 0.5f;
            m_renderObject.m_bounds[tbRenderObject::kBounds_CentreX] = (maxX + minX) * 0.5f;
            m_renderObject.m_bounds[tbRenderObject::kBounds_CentreY] = (maxY + minY) * 0.5f;
        }
    }

    if (m_dirty) {
        m_dirty = 0;
        buffer->SetVertexCount(4 * m_count);
        buffer->Commit();
        m_vertexData = static_cast<f32*>(buffer->GetWriteBuffer(kLockKeep));
    }
}
