#include "guests/BrakkleBikeFloor.h"

#include "scene/tbSpawnPoint.h"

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

f32 BrakkleBikeFloor::HeightFraction(f32 y) const {
    const f32 t = (y - (GetPosition().y - m_halfHeight)) / (2.0f * m_halfHeight);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

tbVector3 BrakkleBikeFloor::GetLeftEdgeAt(f32 y) const {
    const tbVector3 at = GetPosition();
    if (m_kind != kKind_SlantLeft) return at;
    // The slanted edge runs from its bottom point at the position's x to its top point one
    // full height further right.
    return tbVector3(at.x + 2.0f * m_halfHeight * HeightFraction(y), y, at.z);
}

tbVector3 BrakkleBikeFloor::GetRightEdgeAt(f32 y) const {
    const tbVector3 at = GetPosition();
    const f32 right = at.x + 2.0f * m_halfWidth - kRightEdgeInset;
    if (m_kind != kKind_SlantRight) return tbVector3(right, at.y, at.z);
    return tbVector3(right - 2.0f * m_halfHeight * HeightFraction(y), y, at.z);
}

bool BrakkleBikeFloor::Holds(f32 x0, f32 x1, f32 y) const {
    if (IsGap()) return false;
    const f32 centreY = GetPosition().y;
    if (y < centreY - m_halfHeight || y > centreY + m_halfHeight) return false;
    return x1 >= GetLeftEdgeAt(y).x && x0 <= GetRightEdgeAt(y).x;
}
