#include "guests/BrakkleBikeFloor.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "guests/BrakkleBikeManager.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// One log line for the whole course: every edge piece shares the bundle.
bool g_brakkleBikeFloorNodesLogged = false;

}  // namespace

const char* BrakkleBikeFloor::SequenceFor(int32 kind, uint32 draw, uint32 variantDraw) {
    const bool variant = draw % 5u == 0u;
    const bool even = variantDraw % 2u == 0u;
    switch (kind) {
        case kKind_SlantLeft: return "left";
        case kKind_SlantRight: return "right";
        case kKind_Gap: return variant ? (even ? "none_v1" : "none_v2") : "none";
        default: return variant ? (even ? "center_v1" : "center_v2") : "center";
    }
}

BrakkleBikeFloor::BrakkleBikeFloor(tbEnv* env, const tbVector3& position, int32 kind)
    : tbActor(env, nullptr), m_kind(kind) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kDepth));
    if (!m_anim) return;
    const uint32 draw = tbRandom::Next();
    const uint32 variantDraw = (kind == kKind_Flat || kind == kKind_Gap) && draw % 5u == 0u ? tbRandom::Next() : 0u;
    m_anim->PlaySequence(SequenceFor(kind, draw, variantDraw), -1, 1.0f);
    const tbVector3 size = m_anim->GetRectNodeSize("size");
    if (size.x > 0.0f) m_halfWidth = size.x;
    if (size.y > 0.0f) m_halfHeight = size.y;
}

BrakkleBikeFloor::BrakkleBikeFloor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& extents)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    // The course lies out of view for most of the ride; its pieces are never culled.
    SetCullMode(kCull_Never);
    if (spawnPoint) m_kind = spawnPoint->GetPropertyInt("KIND", kKind_Flat);
    if (extents.x > 0.0f) m_halfWidth = extents.x;
    if (extents.y > 0.0f) m_halfHeight = extents.y;
}

void BrakkleBikeFloor::Update(float dt) {
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    if (course && course->IsScrolling() && m_scroll) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && GetPosition().x < camera->GetPosition().x) SetCullMode(kCull_OutsideActive);
        SetPosition(GetPosition() + tbVector3(course->GetScrollSpeed() * dt, 0.0f, 0.0f));
    }
    tbActor::Update(dt);
}

tbVector3 BrakkleBikeFloor::GetNextPiecePoint() const {
    return GetPosition() + tbVector3(2.0f * m_halfWidth - kRightEdgeInset, 0.0f, 0.0f);
}

bool BrakkleBikeFloor::EdgePoint(f32 y, tbVector3* out) const {
    const bool nodes = m_anim && m_anim->HasNode("bottom") && m_anim->HasNode("top");
    const tbVector3 bottom = nodes ? m_anim->GetNodePosition("bottom") : tbVector3();
    const tbVector3 top = nodes ? m_anim->GetNodePosition("top") : tbVector3();
    const f32 span = top.y - bottom.y;
    if (!nodes || span == 0.0f) {
        if (!g_brakkleBikeFloorNodesLogged) {
            g_brakkleBikeFloorNodesLogged = true;
            tbLog(
                "BrakkleBikeFloor: an edge piece has no \"bottom\" and \"top\" nodes one above the other; it "
                "answers its position\n");
        }
        return false;
    }
    f32 t = (y - (GetPosition().y + bottom.y)) / span;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    *out = GetPosition() + bottom + (top - bottom) * t;
    return true;
}

tbVector3 BrakkleBikeFloor::GetLandingPoint(f32 y) const {
    tbVector3 at;
    if (m_kind == kKind_SlantLeft && EdgePoint(y, &at)) return at;
    return GetPosition();
}

tbVector3 BrakkleBikeFloor::GetTakeOffPoint(f32 y) const {
    if (m_kind != kKind_SlantRight) return GetNextPiecePoint();
    tbVector3 at;
    return EdgePoint(y, &at) ? at : GetPosition();
}

f32 BrakkleBikeFloor::HeightFraction(f32 y) const {
    const f32 t = (y - (GetPosition().y - m_halfHeight)) / (2.0f * m_halfHeight);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

bool BrakkleBikeFloor::HasSlantNodes() const {
    return m_anim && m_anim->HasNode("bottom") && m_anim->HasNode("top") &&
           m_anim->GetNodePosition("top").y != m_anim->GetNodePosition("bottom").y;
}

tbVector3 BrakkleBikeFloor::GetLeftEdgeAt(f32 y) const {
    const tbVector3 at = GetPosition();
    if (m_kind != kKind_SlantLeft) return at;
    // The floor ends where a bike lands: on the slant its frame draws, so a piece taller than
    // it is long keeps its edge inside itself.
    tbVector3 edge;
    if (HasSlantNodes() && EdgePoint(y, &edge)) return tbVector3(edge.x, y, at.z);
    // Without those points the slanted edge runs from its bottom point at the position's x to
    // its top point one full height further right.
    return tbVector3(at.x + 2.0f * m_halfHeight * HeightFraction(y), y, at.z);
}

tbVector3 BrakkleBikeFloor::GetRightEdgeAt(f32 y) const {
    const tbVector3 at = GetPosition();
    const f32 right = at.x + 2.0f * m_halfWidth - kRightEdgeInset;
    if (m_kind != kKind_SlantRight) return tbVector3(right, at.y, at.z);
    tbVector3 edge;
    if (HasSlantNodes() && EdgePoint(y, &edge)) return tbVector3(edge.x, y, at.z);
    return tbVector3(right - 2.0f * m_halfHeight * HeightFraction(y), y, at.z);
}

bool BrakkleBikeFloor::Holds(f32 x0, f32 x1, f32 y) const {
    if (IsGap()) return false;
    const f32 centreY = GetPosition().y;
    if (y < centreY - m_halfHeight || y > centreY + m_halfHeight) return false;
    return x1 >= GetLeftEdgeAt(y).x && x0 <= GetRightEdgeAt(y).x;
}
