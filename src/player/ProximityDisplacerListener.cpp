#include "player/ProximityDisplacerListener.h"

#include <cmath>

#include "core/tbAssert.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

namespace {

bool TouchesWall(const tbPhysicsComponentBox2D* body, bool right) {
    return body && (right ? body->IsTouchingWallRight() : body->IsTouchingWallLeft());
}

}  // namespace

ProximityDisplacerListener::ProximityDisplacerListener()
    : m_randomSide(int32(tbRandom::Next() & 1u)), m_listNode(this) {
    GetList().PushBack(&m_listNode);
}

ProximityDisplacerListener::~ProximityDisplacerListener() { m_listNode.Unlink(); }

tbList& ProximityDisplacerListener::GetList() {
    static tbList s_list;
    return s_list;
}

void ProximityDisplacerListener::SetEnabled(bool on) {
    if (on && !m_listNode.IsLinked()) GetList().PushBack(&m_listNode);
    if (!on) m_listNode.Unlink();
    m_enabled = on ? 1 : 0;
}

void ProximityDisplacerListener::SetExtentsFromBody() {
    if (m_pPhysics) m_halfExtents = m_pPhysics->GetHalfExtents();
}

bool ProximityDisplacerListener::IsFiltered() const {
    if (m_filterOverride == kFilter_Off) return false;
    if (m_filterOverride == kFilter_On) return true;
    return m_filtered != 0;
}

tbVector3 ProximityDisplacerListener::GetCentre() const {
    if (m_entity) return m_entity->GetPosition();
    return m_pPhysics ? m_pPhysics->GetPosition() : tbVector3();
}

tbShape ProximityDisplacerListener::GetShape() const {
    if (!m_entity) TB_ASSERT(m_pPhysics);
    tbVector3 half = m_halfExtents + m_grow;
    if (m_mode == kMode_Stand) half.y *= kStandHeightFactor;
    return tbShape(GetCentre(), half.x, half.y, half.z);
}

bool ProximityDisplacerListener::InPairList(const ProximityDisplacerListener* other) const {
    for (int32 i = 0; i < m_pairCount && i < kPairListSize; ++i) {
        if (m_pairList[i] == other) return true;
    }
    return false;
}

void ProximityDisplacerListener::Update(float dt) {
    m_lastStep = dt;
    m_sideTimer -= dt;
    if (m_sideTimer <= 0.0f) {
        m_sideTimer = kSideDrawTime;
        m_randomSide = int32(tbRandom::Next() & 1u);
    }
}

void ProximityDisplacerListener::UpdateAll(f32) {
    tbList& list = GetList();
    for (tbListNode* node = list.GetHead(); node; node = node->GetNext()) {
        ProximityDisplacerListener* listener = node->Get<ProximityDisplacerListener>();
        listener->m_pairCount = 0;
        listener->m_flags = 0;
    }
    if (list.GetSize() <= 1) return;
    list.ForEach<ProximityDisplacerListener>([](ProximityDisplacerListener* listener) { listener->Resolve(); });
}

f32 ProximityDisplacerListener::ExactPush(const tbShape& own, const tbShape& solid, bool right) const {
    // A listener whose components ran with a zero step (a hit stop) cannot be moved out in it.
    if (m_lastStep <= 0.0f) return 0.0f;
    if (right) {
        const f32 gap = solid.GetMax().x - own.GetMin().x + kSolidClearance;
        return std::fmin(gap / m_lastStep, m_pushSpeed);
    }
    const f32 gap = solid.GetMin().x - own.GetMax().x - kSolidClearance;
    return std::fmax(gap / m_lastStep, -m_pushSpeed);
}

void ProximityDisplacerListener::Resolve() {
    if (!m_entity && !tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics)) return;
    bool touching = false;
    const tbShape own = GetShape();
    const tbVector3 a = own.GetCenterRef();
    const f32 hA = own.GetHalfExtentsRef().x;
    for (tbListNode* node = GetList().GetHead(); node; node = node->GetNext()) {
        ProximityDisplacerListener* other = node->Get<ProximityDisplacerListener>();
        if (other == this || InPairList(other) || m_solid) continue;
        // A character built without a body (its bundle missing or damaged) has no shape to
        // push or be pushed by.
        if (!other->m_entity && !other->m_pPhysics) continue;
        if (!MeetsThroughFilter(*other)) continue;
        const tbShape theirs = other->GetShape();
        if (!own.Overlaps(theirs)) continue;
        touching = true;
        if (m_suspended || m_notPushed) continue;
        if (other->m_suspended || (m_ignore && m_ignore(this, other))) continue;
        // A charge goes on through a plain listener (not a solid one); that one makes way in full.
        const bool charging = IsPushing() && !other->IsPushing() && !other->m_solid;
        if (charging) continue;
        const bool makeWay = other->IsPushing() && !IsPushing();

        tbVector3 m = m_pPhysics && !m_entity ? m_pPhysics->GetMovement() : tbVector3();
        const tbVector3 b = theirs.GetCenterRef();
        const f32 dx = a.x - b.x;
        const f32 hB = theirs.GetHalfExtentsRef().x;

        if (m_mode == kMode_Stand) {
            if (std::fabs(dx) < kStandReach * hA + hB) m_flags |= b.y <= a.y ? kFlag_OtherBelow : kFlag_OtherAbove;
            continue;
        }

        f32 push = 0.0f;
        if (std::fabs(dx) >= kExactOverlap || other->m_sideOverride != 0) {
            push = PushAside(other, own, theirs, makeWay, &m);
        } else {
            push = PushApartFromExactOverlap(other, own, theirs, makeWay, &m);
        }
        if (other->m_carry && other->m_pPhysics) push += other->m_pPhysics->GetMovement().x;
        if (m_pPhysics && !m_entity) m_pPhysics->SetMovement(tbVector3(push + m.x, m.y, m.z));
    }
    if (m_suspended && !touching) m_suspended = 0;
}

bool ProximityDisplacerListener::MeetsThroughFilter(const ProximityDisplacerListener& other) const {
    if (!(IsFiltered() || other.IsFiltered()) || !m_pPhysics || !other.m_pPhysics) return true;
    return (m_pPhysics->GetMaskBits() & other.m_pPhysics->GetCategoryBits()) != 0 ||
           (other.m_pPhysics->GetMaskBits() & m_pPhysics->GetCategoryBits()) != 0;
}

f32 ProximityDisplacerListener::PushAside(ProximityDisplacerListener* other, const tbShape& own, const tbShape& theirs,
                                          bool makeWay, tbVector3* m) {
    const f32 dx = own.GetCenterRef().x - theirs.GetCenterRef().x;
    const f32 halves = own.GetHalfExtentsRef().x + theirs.GetHalfExtentsRef().x;
    const f32 depth = makeWay ? 1.0f : 1.0f - Clamp01(std::fabs(dx) / halves);
    bool otherRight = own.GetCenterRef().x < theirs.GetCenterRef().x;
    if (other->m_sideOverride != 0) otherRight = other->m_sideOverride == 1;
    // Against a stand-mode listener, a wall behind this one sends it the other way.
    if (other->m_mode == kMode_Stand && TouchesWall(m_pPhysics, !otherRight)) otherRight = !otherRight;
    f32 push = 0.0f;
    if (otherRight) {
        m_flags |= kFlag_PushedLeft;
        if (m->x > 0.0f) {
            m->x *= m_damping;
            if (makeWay || TouchesWall(other->m_pPhysics, true)) m->x = 0.0f;
        }
        push = -m_pushSpeed * depth;
    } else {
        m_flags |= kFlag_PushedRight;
        if (m->x < 0.0f) {
            m->x *= m_damping;
            if (makeWay || TouchesWall(other->m_pPhysics, false)) m->x = 0.0f;
        }
        push = m_pushSpeed * depth;
    }
    if (other->m_solid) {
        if ((otherRight && m->x > 0.0f) || (!otherRight && m->x < 0.0f)) m->x = 0.0f;
        push = ExactPush(own, theirs, !otherRight);
    }
    return push;
}

f32 ProximityDisplacerListener::PushApartFromExactOverlap(ProximityDisplacerListener* other, const tbShape& own,
                                                          const tbShape& theirs, bool makeWay, tbVector3* m) {
    m->x = 0.0f;
    if (other->m_pairCount < kPairListSize) other->m_pairList[other->m_pairCount] = this;
    const bool ownLeft =
        TouchesWall(m_pPhysics, true) || TouchesWall(other->m_pPhysics, false) ||
        (!TouchesWall(m_pPhysics, false) && !TouchesWall(other->m_pPhysics, true) && m_randomSide == 1);
    // Each side's flag names the way that listener is sent.
    m_flags |= ownLeft ? kFlag_PushedLeft : kFlag_PushedRight;
    other->m_flags |= ownLeft ? kFlag_PushedRight : kFlag_PushedLeft;
    f32 push = ownLeft ? -m_pushSpeed : m_pushSpeed;
    if (other->m_solid) {
        push = ExactPush(own, theirs, !ownLeft);
    } else if (other->m_mode != kMode_Stand && !other->m_notPushed && !makeWay && other->m_pPhysics &&
               !other->m_entity) {
        const tbVector3& theirMove = other->m_pPhysics->GetMovement();
        other->m_pPhysics->SetMovement(tbVector3(ownLeft ? m_pushSpeed : -m_pushSpeed, theirMove.y, theirMove.z));
    }
    ++other->m_pairCount;
    return push;
}
