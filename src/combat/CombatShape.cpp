#include "combat/CombatShape.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/ScreenWrapArea.h"
#include "math/tbQuaternion.h"
#include "render/tbShapeDraw.h"
#include "scene/tbActor.h"

namespace {

const tbVector3 kZAxis(0.0f, 0.0f, 1.0f);

bool HasNegativeExtent(const tbShape& box) {
    const tbVector3& h = box.GetHalfExtentsRef();
    return h.x < 0.0f || h.y < 0.0f || h.z < 0.0f;
}

const tbShapeOrientedBox& AsOriented(const tbShape& box) { return static_cast<const tbShapeOrientedBox&>(box); }

}  // namespace

const tbShape* CombatShape::ShiftedBox::Make(const tbShape* box, const tbVector3& offset) {
    if (!box) return nullptr;
    const tbVector3 shift(offset.x, offset.y, 0.0f);
    if (box->GetType() == tbShape::kShapeType_OrientedBox) {
        m_oriented = AsOriented(*box);
        m_oriented.GetCenterRef() += shift;
        return &m_oriented;
    }
    m_box = *box;
    m_box.GetCenterRef() += shift;
    return &m_box;
}

CombatShape::CombatShape(CombatCore* owner, tbAnimComponent* anim) : m_pOwner(owner), m_pAnim(anim) {}

CombatShape::~CombatShape() {
    for (int32 slot = 0; slot < kCombatShapeCount; ++slot) DeleteBox(slot);
}

tbShape* CombatShape::GetBox(int32 slot) const {
    return (slot >= 0 && slot < kCombatShapeCount) ? m_pBoxes[slot] : nullptr;
}

void CombatShape::DeleteBox(int32 slot) {
    if (slot < 0 || slot >= kCombatShapeCount) return;
    delete m_pBoxes[slot];
    m_pBoxes[slot] = nullptr;
}

void CombatShape::SetBox(tbShape* box, int32 slot) {
    if (slot < 0 || slot >= kCombatShapeCount) {
        delete box;
        return;
    }
    if (m_pBoxes[slot] != box) DeleteBox(slot);
    m_pBoxes[slot] = box;
    m_bManual = true;
}

void CombatShape::RemoveBox(tbShape* box) {
    if (!box) return;
    for (int32 slot = 0; slot < kCombatShapeCount; ++slot) {
        if (m_pBoxes[slot] != box) continue;
        DeleteBox(slot);
        m_bManual = false;
        return;
    }
}

const tbVector3& CombatShape::GetSlotOffset(int32 slot) const {
    static const tbVector3 s_none;
    return (slot >= 0 && slot < kCombatShapeCount) ? m_wrapOffsets[slot] : s_none;
}

void CombatShape::ShiftBox(int32 slot, f32 dx, f32 dy, f32 dz) {
    if (tbShape* box = GetBox(slot)) box->GetCenterRef() += tbVector3(dx, dy, dz);
}

void CombatShape::SetUseAnimScale(bool use) {
    if (use) {
        m_flags &= ~kFlag_IgnoreAnimScale;
    } else {
        m_flags |= kFlag_IgnoreAnimScale;
    }
}

void CombatShape::SetFrozen(bool frozen) {
    if (frozen) {
        m_flags |= kFlag_Frozen;
    } else {
        m_flags &= ~kFlag_Frozen;
    }
}

void CombatShape::RequestRefresh(bool on) {
    if (on) {
        m_flags |= kFlag_RebuildRequested;
    } else {
        m_flags &= ~kFlag_RebuildRequested;
    }
}

tbVector3 CombatShape::GetBoxCenter(const tbShape* box) {
    if (!box) return tbVector3();
    const s32 type = box->GetType();
    if (type != tbShape::kShapeType_AABB && type != tbShape::kShapeType_OrientedBox) return tbVector3();
    return box->GetCenterRef();
}

bool CombatShape::BoxesOverlap(const tbShape* a, const tbShape* b) {
    if (!a || !b || HasNegativeExtent(*a) || HasNegativeExtent(*b)) return false;
    const bool aBox = a->GetType() == tbShape::kShapeType_AABB, bBox = b->GetType() == tbShape::kShapeType_AABB;
    const bool aTurned = a->GetType() == tbShape::kShapeType_OrientedBox;
    const bool bTurned = b->GetType() == tbShape::kShapeType_OrientedBox;
    if (aBox && bBox) return a->Overlaps2D(*b);
    if (aBox && bTurned) return a->OverlapsOriented(AsOriented(*b));
    if (aTurned && bBox) return b->OverlapsOriented(AsOriented(*a));
    if (aTurned && bTurned) return AsOriented(*a).Overlaps(AsOriented(*b));
    return false;
}

bool CombatShape::Update(f32 dt) {
    m_fTimer += dt;
    if (m_flags & kFlag_Frozen) return false;
    const bool rebuildRequested = (m_flags & kFlag_RebuildRequested) != 0;
    m_flags &= kFlag_BoxChanged | kFlag_IgnoreAnimScale;
    if (rebuildRequested) m_flags |= kFlag_Rebuild;
    if (!m_pAnim) {
        m_flags |= kFlag_NoAnimation;
        return true;
    }
    const tbVector3 scale = (m_flags & kFlag_IgnoreAnimScale) ? tbVector3(1.0f, 1.0f, 1.0f) : m_pAnim->GetScale();
    const tbVector3& position = m_pAnim->GetPosition();
    if (m_pAnim != m_pCachedAnim || m_pAnim->GetCurrentFrame() != m_pCachedFrame ||
        m_pAnim->GetFrame() != m_cachedFrameIndex || scale != m_cachedScale || m_bManual) {
        m_pCachedAnim = m_pAnim;
        m_pCachedFrame = m_pAnim->GetCurrentFrame();
        m_cachedFrameIndex = m_pAnim->GetFrame();
        m_cachedScale = scale;
        m_cachedPosition = position;
        m_flags |= kFlag_Rebuild;
    } else if (position.x != m_cachedPosition.x || position.y != m_cachedPosition.y) {
        m_movedDelta = position - m_cachedPosition;
        m_cachedPosition = position;
        m_flags |= kFlag_Moved;
    }
    return m_flags != 0;
}

void CombatShape::RefreshBox(const char* name, int32 slot) {
    if (slot < 0 || slot >= kCombatShapeCount) return;
    if (!m_pAnim) {
        if (!m_bManual) DeleteBox(slot);
        return;
    }
    if ((m_flags & kFlag_Moved) && !(m_flags & (kFlag_Rebuild | kFlag_BoxChanged))) {
        if (tbShape* box = m_pBoxes[slot]) box->GetCenterRef() += m_movedDelta;
        return;
    }
    const tbSceneNode node = name ? m_pAnim->GetNodeProperty(name) : tbSceneNode();
    if (!node.IsValid()) {
        if (!m_bManual) DeleteBox(slot);
        return;
    }
    tbAnimComponent::RectNodeFields rect;
    if (!tbAnimComponent::ReadRectNode(node, &rect)) {
        DeleteBox(slot);
        m_fTimer = 0.0f;
        return;
    }

    const tbVector3 scale = (m_flags & kFlag_IgnoreAnimScale) ? tbVector3(1.0f, 1.0f, 1.0f) : m_pAnim->GetScale();
    f32 sx = scale.x, sy = scale.y;
    if (slot == 0) {
        sx *= m_fBoxScale;
        sy *= m_fBoxScale;
    }
    tbVector3 centre = m_offset + tbVector3(rect.x * sx * kPixelsToUnits, rect.y * sy * kPixelsToUnits, 0.0f);
    f32 angle = sx < 0.0f ? -rect.angle : rect.angle;
    if (m_bRotate) angle += m_pAnim->GetAngle();
    const tbVector3 half(std::fabs(rect.extentX * sx * kPixelsToUnits), std::fabs(rect.extentY * sy * kPixelsToUnits),
                         1.0f);
    // The node offset turns with the sprite; the box's own turn is the node's plus the sprite's.
    if (m_bRotate) centre = tbQuaternion::Rotate(QuatFromAxisAngle(m_pAnim->GetAngle(), kZAxis), centre);
    centre += m_pAnim->GetPosition();
    centre.z = 0.0f;

    const tbQuaternion turn = QuatFromAxisAngle(angle, kZAxis);
    tbShape* box = m_pBoxes[slot];
    bool changed = false;
    if (box && box->GetType() == tbShape::kShapeType_OrientedBox) {
        tbShapeOrientedBox* turned = static_cast<tbShapeOrientedBox*>(box);
        changed = turned->GetHalfExtentsRef() != half;
        f32 matrix[16];
        tbQuaternion::ToMatrix(turn, matrix);
        turned->SetCenter(centre);
        turned->SetHalfExtents(half);
        turned->SetRotation(matrix);
    } else if (box && box->GetType() == tbShape::kShapeType_AABB && angle == 0.0f) {
        changed = box->GetHalfExtentsRef() != half;
        box->SetCenter(centre);
        box->SetHalfExtents(half);
    } else {
        DeleteBox(slot);
        if (angle == 0.0f) {
            m_pBoxes[slot] = new tbShape(centre, half.x, half.y, half.z);
        } else {
            m_pBoxes[slot] = new tbShapeOrientedBox(centre, half, turn);
        }
        changed = true;
    }
    if (changed) m_fTimer = 0.0f;
}

tbVector3 CombatShape::ComputeBoxWrapOffset(const tbShape* box, f32 previousMarker) const {
    if (!box || (m_pOwner && !m_pOwner->WrapsOnScreen())) return tbVector3();
    const bool wasVertical = previousMarker == f32(kWrap_Vertical);
    const bool active = m_pOwner ? m_pOwner->IsActive() : true;
    const tbActor* entity = m_pOwner ? m_pOwner->GetOwnerEntity() : nullptr;
    const int32 flags = entity ? int32(entity->GetFlags()) : 0;
    tbVector3 offset;
    bool wrapped = false;
    if (box->GetType() == tbShape::kShapeType_AABB) {
        wrapped = ScreenWrapArea::WrapBox(*box, wasVertical, active, flags, &offset);
    } else if (box->GetType() == tbShape::kShapeType_OrientedBox) {
        wrapped = ScreenWrapArea::WrapOrientedBox(AsOriented(*box), wasVertical, active, flags, &offset);
    }
    if (!wrapped) return tbVector3();
    offset.z = f32(offset.y != 0.0f ? kWrap_Vertical : kWrap_Wrapped);
    return offset;
}

void CombatShape::ComputeWrapOffsets() {
    for (int32 slot = 0; slot < kCombatShapeCount; ++slot) {
        const f32 previous = m_wrapOffsets[slot].z;
        m_wrapOffsets[slot] = tbVector3();
        if (m_pBoxes[slot]) m_wrapOffsets[slot] = ComputeBoxWrapOffset(m_pBoxes[slot], previous);
    }
}

void CombatShape::DrawBoxes(tbShapeDraw* drawer, uint32 colour, bool filled) const {
    if (!drawer) return;
    for (const tbShape* box : m_pBoxes) {
        if (!box) continue;
        // A rectangle or a quad: 8 line vertices, or 6 and 12 triangle vertices filled. A full
        // drawer shows what fits.
        const bool aligned = box->GetType() == tbShape::kShapeType_AABB;
        const int32 lines = filled ? 0 : 8, triangles = filled ? (aligned ? 6 : 12) : 0;
        if (drawer->GetLineVertCount() + lines > drawer->GetMaxLineVerts() ||
            drawer->GetTriangleVertCount() + triangles > drawer->GetMaxTriangleVerts()) {
            return;
        }
        if (aligned) {
            drawer->AddRect(*box, colour, filled);
        } else if (box->GetType() == tbShape::kShapeType_OrientedBox) {
            tbVector3 corners[tbShapeOrientedBox::kCornerCount];
            AsOriented(*box).GetCorners(corners);
            // The near face, in order round the box.
            const tbVector3 face[4] = {corners[0], corners[1], corners[3], corners[2]};
            drawer->AddQuadShape(face, colour, filled);
        }
    }
}
