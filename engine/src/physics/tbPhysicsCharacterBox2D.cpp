#include "physics/tbPhysicsCharacterBox2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "core/tbAssert.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterManager.h"
#include "physics/tbPhysicsFixtureData.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbTimeOfImpact.h"

namespace {

// Collision flag bits the mover reads.
constexpr int32 kPushEvenStill = 3;
constexpr int32 kNoCollision = 4;
constexpr int32 kKeepGroundOnce = 5;
constexpr int32 kPushSilently = 6;
constexpr int32 kBlocksCategory8FromAbove = 7;
constexpr int32 kNoCarryLeft = 15;
constexpr int32 kNoCarryRight = 16;
constexpr int32 kSidePushUp = 17;
constexpr int32 kSidePushUpLatch = 18;
constexpr int32 kPushedAlways = 19;
constexpr int32 kNoAbove = 20;
constexpr int32 kNoBelow = 21;
constexpr int32 kNoLeft = 22;
constexpr int32 kNoRight = 23;
constexpr int32 kAlwaysStep = 24;
constexpr int32 kNoSnapDown = 25;
constexpr int32 kUnfilteredPushes = 26;
constexpr int32 kSparesCategory8Below = 27;
constexpr int32 kProbeHorizontal = 29;
constexpr int32 kPushedThisStep = 31;
constexpr int32 kKeepCarry = 32;
constexpr int32 kIgnoreFasterFallers = 35;
constexpr int32 kNotIgnoredWhenFalling = 36;
constexpr int32 kOneWayRight = 37;
constexpr int32 kOneWayLeft = 38;
constexpr int32 kRigidPush = 39;
constexpr int32 kNoRideCarry = 40;
constexpr int32 kPushEvenStill2 = 41;
constexpr int32 kSidePushDown = 42;
constexpr int32 kSidePushDownLatch = 43;

constexpr uint32 kCategory8 = kPhysCategory_Player;
constexpr f32 kMinCastLength = 0.00001f;
constexpr f32 kMinPush = 0.00001f;
constexpr f32 kPlatformInsideMargin = 0.02f;
constexpr f32 kSlopVsync = 0.001f;
constexpr f32 kSlopNoVsync = 0.0005f;

uint32 s_softCategories = 0;
bool s_vsyncEnabled = true;

struct PushEntry {
    tbPhysicsCharacterBox2D* pusher;
    f32 toi;
    f32 nx;
    f32 ny;
    int32 next;
};
PushEntry s_pushQueue[tbPhysicsCharacterBox2D::kPushQueueSize];
int32 s_pushQueueCount = 0;

f32 CastSlop() { return s_vsyncEnabled ? kSlopVsync : kSlopNoVsync; }

bool Has(const tbPhysicsComponentBox2D* c, int32 bit) { return c && c->HasFlagBit(bit); }

tbPhysicsCharacterBox2D* AsCharacter(tbPhysicsComponentBox2D* c) {
    return tbPhysicsCharacterBox2D::IsCharacter(c) ? static_cast<tbPhysicsCharacterBox2D*>(c) : nullptr;
}

/// Where the mover sees another fixture: a character at its working position, unturned.
b2Transform TransformOf(b2Fixture* fixture, tbPhysicsCharacterBox2D* character) {
    if (character) {
        const tbVector3& p = character->GetWorkingPosition();
        return b2Transform(b2Vec2(p.x, p.y), b2Rot(0.0f));
    }
    return fixture->GetBody()->GetTransform();
}

b2AABB BoxAt(const b2Shape* shape, const b2Transform& xf) {
    b2AABB box;
    shape->ComputeAABB(&box, xf, 0);
    return box;
}

/// The one-sided rules shared by casts and pushes; n points from the mover toward the other.
bool DirectionRefuses(const tbPhysicsComponentBox2D* mover, const tbPhysicsCharacterBox2D* other, const b2Vec2& n) {
    if (Has(mover, kNoAbove) && n.y > 0.1f) return true;
    if (Has(other, kNoAbove) && n.y < -0.1f) return true;
    if (Has(mover, kNoBelow) && n.y < -0.1f) return true;
    if (Has(other, kNoBelow) && n.y > 0.1f) return true;
    if (Has(other, kNoLeft) && n.x > 0.1f) return true;
    if (Has(other, kNoRight) && n.x < -0.1f) return true;
    if (Has(mover, kNoLeft) && n.x < -0.1f) return true;
    if (Has(mover, kNoRight) && n.x > 0.1f) return true;
    return false;
}

}  // namespace

tbPhysicsCharacterBox2D::tbPhysicsCharacterBox2D(tbPhysicsWorldComponent* world, uint32 priority)
    : tbPhysicsComponentBox2D(world, nullptr), m_managerNode(this), m_priority(priority) {
    TB_ASSERT(m_priority < tbPhysicsCharacterManager::kMaxPriority);
    if (m_priority >= tbPhysicsCharacterManager::kMaxPriority) m_priority = tbPhysicsCharacterManager::kMaxPriority - 1;
    if (m_pPhysicsWorld) AddToManager();
}

tbPhysicsCharacterBox2D::~tbPhysicsCharacterBox2D() { m_managerNode.Unlink(); }

bool tbPhysicsCharacterBox2D::IsType(int32 id) const {
    return id != 0 && (id == GetStaticTypeId() || id == tbPhysicsComponentBox2D::GetStaticTypeId());
}

bool tbPhysicsCharacterBox2D::IsCharacter(const tbPhysicsComponentBox2D* component) {
    if (!component) return false;
    const int32 id = component->GetTypeId();
    return id != 0 && id == GetStaticTypeId();
}

void tbPhysicsCharacterBox2D::SetSoftCategories(uint32 mask) { s_softCategories = mask; }
uint32 tbPhysicsCharacterBox2D::GetSoftCategories() { return s_softCategories; }
void tbPhysicsCharacterBox2D::SetVsyncEnabled(bool on) { s_vsyncEnabled = on; }
void tbPhysicsCharacterBox2D::ResetPushQueue() { s_pushQueueCount = 0; }

void tbPhysicsCharacterBox2D::Update(float dt) {
    m_stepTime = m_timeScale * dt;
    tbPhysicsComponentBox2D::Update(dt);
}

void tbPhysicsCharacterBox2D::AddToManager() {
    if (!m_pPhysicsWorld || m_managerNode.IsLinked()) return;
    m_pPhysicsWorld->GetCharacterManager().Add(this, m_priority);
}

void tbPhysicsCharacterBox2D::RemoveFromManager() {
    if (m_pPhysicsWorld)
        m_pPhysicsWorld->GetCharacterManager().Remove(this);
    else
        TB_ASSERT_TEXT("character && character->m_managerNode.m_list");
}

void tbPhysicsCharacterBox2D::SetPriority(uint32 priority) {
    if (priority == m_priority) return;
    TB_ASSERT(priority < tbPhysicsCharacterManager::kMaxPriority);
    if (priority >= tbPhysicsCharacterManager::kMaxPriority) return;
    const bool linked = m_managerNode.IsLinked();
    if (linked) m_managerNode.Unlink();
    m_priority = priority;
    if (linked) AddToManager();
}

tbVector3 tbPhysicsCharacterBox2D::GetStepDisplacement() const {
    const f32 h = m_stepTime;
    return tbVector3(h * (m_movement.x + m_velocity.x + m_acceleration.x * h * 0.5f),
                     h * (m_movement.y + m_velocity.y + m_acceleration.y * h * 0.5f),
                     h * (m_movement.z + m_velocity.z + m_acceleration.z * h * 0.5f));
}

tbVector3& tbPhysicsCharacterBox2D::GetCarryMotion() {
    if (!HasFlagBit(kKeepCarry)) {
        m_carryMotion = tbVector3();
        SetFlagBit(kKeepCarry);
    }
    return m_carryMotion;
}

bool tbPhysicsCharacterBox2D::CanStepOnto(const tbVector3& motion) const {
    return (motion.y <= 0.0f && WasOnGround()) || HasFlagBit(kAlwaysStep);
}

tbPhysicsCharacterBox2D::Filter tbPhysicsCharacterBox2D::PrimaryFilter() const {
    const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(m_primaryShape.Get());
    return Filter{data.category, data.mask};
}

void tbPhysicsCharacterBox2D::BeginStep() {
    ResetContacts();
    m_previousVelocity = m_velocity;
    const f32 h = m_stepTime;
    const tbVector3 half = m_acceleration * (h * 0.5f);
    const tbVector3 v = m_velocity + half;
    m_displacement = (v + m_movement) * h;
    m_velocity = v + half;
    m_pushFirst = 0;
    m_pushCount = 0;
    m_pushLast = -1;
    m_movement = tbVector3();
    m_workingPosition = GetPosition();
    if (!HasFlagBit(kKeepCarry)) m_carryMotion = tbVector3();
    ClearFlagBit(kSidePushUpLatch);
    ClearFlagBit(kPushedThisStep);
    ClearFlagBit(kKeepCarry);
    ClearFlagBit(kSidePushDownLatch);
}

void tbPhysicsCharacterBox2D::MoveStep() {
    const tbVector3 before = GetPosition();
    CarryPass();
    OwnPass();
    const tbVector3 after = GetPosition();
    m_motionDone = tbVector3(after.x - before.x, after.y - before.y, 0.0f);
    PushPass();
}

void tbPhysicsCharacterBox2D::MoveBodyToWorkingPosition() {
    if (!m_pPhysicsBody) return;
    const b2Vec2& p = m_pPhysicsBody->GetPosition();
    if (p.x == m_workingPosition.x && p.y == m_workingPosition.y) return;
    m_pPhysicsBody->SetTransform(b2Vec2(m_workingPosition.x, m_workingPosition.y), m_pPhysicsBody->GetAngle());
    m_pPhysicsBody->SetAwake(true);
}

void tbPhysicsCharacterBox2D::CarryPass() {
    if (!m_pushable || (m_pushCount == 0 && m_carryMotion == tbVector3())) return;
    int32 index = m_pushFirst;
    for (int32 i = 0; i < m_pushCount && index >= 0 && index < kPushQueueSize; ++i) {
        const PushEntry& entry = s_pushQueue[index];
        ApplyPush(entry.pusher, entry.toi, tbVector3(entry.nx, entry.ny, 0.0f));
        index = entry.next;
    }
    if (m_carryMotion != tbVector3()) {
        m_movingByPush = 1;
        tbVector3 carry = m_carryMotion;
        if ((HasFlagBit(kNoCarryRight) && carry.x > 0.0f) || (HasFlagBit(kNoCarryLeft) && carry.x < 0.0f))
            carry.x = 0.0f;
        MoveWithGroundRule(carry, PrimaryFilter());
    }
    if (m_displacement == tbVector3()) MoveBodyToWorkingPosition();
}

void tbPhysicsCharacterBox2D::OwnPass() {
    if (m_attachedTo) m_displacement = m_attachedTo->GetMotionDone();
    if (m_displacement == tbVector3() && !HasFlagBit(kAlwaysStep)) {
        // A paused character stays grounded.
        if (m_stepTime == 0.0f && WasOnGround()) m_contactBits |= kContactGround;
        return;
    }
    const bool groundedBefore = IsOnGround();
    m_movingByPush = 0;
    MoveWithGroundRule(m_displacement, PrimaryFilter());
    if (IsOnGround() && m_stopOnLanding && !(groundedBefore && m_pusher && !m_pushable)) m_velocity.y = 0.0f;
    if (IsTouchingCeiling() && m_velocity.y > 0.0f && m_pushable && m_stopAtCeiling) m_velocity.y = 0.0f;
    MoveBodyToWorkingPosition();
}

void tbPhysicsCharacterBox2D::MoveWithGroundRule(const tbVector3& motion, const Filter& filter) {
    if (!m_movingByPush && HasFlagBit(kKeepGroundOnce)) {
        ClearFlagBit(kKeepGroundOnce);
    } else if (motion.y > 0.0f && !m_movingByPush && !IsTouchingCeiling()) {
        m_contactBits &= static_cast<uint8>(~kContactGround);
    }
    Move(motion, filter);
}

void tbPhysicsCharacterBox2D::Move(const tbVector3& m, const Filter& filter) {
    if (filter.mask == 0 || HasFlagBit(kNoCollision)) {
        m_workingPosition += m;
        return;
    }
    f32 up = m_stepUpHeight;
    f32 down = m_stepDownHeight;
    if ((m.y > 0.0f || !WasOnGround()) && !HasFlagBit(kAlwaysStep)) up = down = 0.0f;

    const tbVector3 horizontal(m.x, 0.0f, m.z);
    const tbVector3 rise(0.0f, m.y >= 0.0f ? m.y : 0.0f, 0.0f);
    const tbVector3 fall(0.0f, m.y < 0.0f ? m.y : 0.0f, 0.0f);

    bool pathFree = false;
    if (HasFlagBit(kProbeHorizontal) && up > 0.0f) {
        const tbVector3 saved = m_workingPosition;
        pathFree = !Cast(horizontal, kCastNoContacts | kCastNoFacingCheck, filter);
        m_workingPosition = saved;
    }

    const f32 riseStart = m_workingPosition.y;
    const bool riseHit =
        Cast(rise + tbVector3(0.0f, up, 0.0f), kCastFacingDown | (up > 0.0f ? kCastNoContacts : 0u), filter);
    if (up > 0.0f && riseHit) up = std::min(up, m_workingPosition.y - riseStart);

    Cast(horizontal, kCastNoFacingCheck | (pathFree ? kCastIgnoreHits : 0u), filter);

    const bool snap = !HasFlagBit(kNoSnapDown);
    const bool fallHit = Cast(fall - tbVector3(0.0f, up + (snap ? down : 0.0f), 0.0f), 0u, filter);
    // No ground within reach of the snap-down probe: give the extra distance back.
    if (!fallHit && snap) m_workingPosition.y += down;
}

namespace {

/// Collects the fixtures a character's box meets when swept along one motion.
class CastQuery : public b2QueryCallback {
public:
    struct Hit {
        b2Fixture* fixture;
        tbPhysicsComponentBox2D* component;
        bool softPass;
    };

    tbPhysicsCharacterBox2D* self = nullptr;
    b2Fixture* own = nullptr;
    b2Transform start;
    b2Vec2 motion;
    b2Vec2 direction;
    f32 length = 0.0f;
    f32 threshold = 0.1f;
    b2Vec2 facing = b2Vec2(0.0f, 1.0f);
    uint32 mask = 0;
    int32 group = 0;
    Hit hits[tbPhysicsCharacterBox2D::kMaxHits];
    int32 count = 0;
    f32 tMin = 1.0f;

    bool ReportFixture(b2Fixture* fixture) override {
        Test(fixture);
        return true;
    }

private:
    void Test(b2Fixture* fixture) {
        if (fixture == own || fixture->GetBody() == own->GetBody() || fixture->IsSensor()) return;
        const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(fixture);
        if (data.group != group || (data.category & mask) == 0) return;

        tbPhysicsComponentBox2D* other = tbPhysicsComponentBox2D::FromBody(fixture->GetBody());
        tbPhysicsCharacterBox2D* otherCharacter = AsCharacter(other);
        const b2Transform otherXf = TransformOf(fixture, otherCharacter);
        const tbTimeOfImpact::Result toi =
            tbTimeOfImpact::Compute(own->GetShape(), start, motion, fixture->GetShape(), otherXf, CastSlop());
        if (toi.state != tbTimeOfImpact::kTouching || !(toi.t < 1.0f)) return;

        b2Vec2 n = toi.pointB - toi.pointA;
        if (n.Normalize() < b2_epsilon) n = direction;

        if (data.category & kOneWayCategories) {
            const bool sideAccepted =
                (n.x > 0.5f && self->HasFlagBit(kOneWayRight)) || (n.x < -0.5f && self->HasFlagBit(kOneWayLeft));
            if (!(n.y <= -0.5f) && !sideAccepted) return;
            if (toi.t == 0.0f && motion.y < -0.5f * length && !sideAccepted) {
                const f32 top = BoxAt(fixture->GetShape(), otherXf).upperBound.y;
                const f32 bottom = BoxAt(own->GetShape(), start).lowerBound.y;
                // Already inside the platform while falling: fall on through it.
                if (top > bottom + kPlatformInsideMargin) return;
            }
        }
        if (Has(otherCharacter, kNoCollision)) return;
        if (DirectionRefuses(self, otherCharacter, n)) return;
        if (self->HasFlagBit(kIgnoreFasterFallers) && otherCharacter) {
            const f32 otherVy = otherCharacter->GetVelocity().y;
            const bool grounded = self->IsOnGround() || self->WasOnGround();
            if (otherVy < -0.0001f && otherVy < self->GetVelocity().y && grounded &&
                !otherCharacter->HasFlagBit(kNotIgnoredWhenFalling) && n.y < -0.1f)
                return;
        }
        if (Has(otherCharacter, kBlocksCategory8FromAbove)) {
            const bool blocks =
                (self->GetPrimaryShape().GetCategoryBits() & kCategory8) && std::fabs(n.x) <= 0.5f && n.y <= 0.5f;
            if (!blocks) return;
        }
        const bool vertical = std::fabs(motion.x) <= FLT_MIN;
        if (vertical && std::fabs(n.y) <= 0.01f) return;
        if (threshold > 0.0f && -b2Dot(facing, n) < threshold) return;
        if (std::fabs(n.y) > 0.5f && !vertical) return;
        if (std::fabs(n.x) > 0.5f) {
            if (std::fabs(motion.y) > FLT_MIN) return;
            if (n.x > 0.5f && motion.x < -FLT_MIN) return;
            if (n.x < -0.5f && motion.x > FLT_MIN) return;
        }
        if (count >= tbPhysicsCharacterBox2D::kMaxHits) return;
        const tbVector3 reverse(-direction.x, -direction.y, 0.0f);
        if (self->GetShouldCollide() && !self->GetShouldCollide()(self, other, reverse)) return;
        if (other && other->GetShouldCollide() && !other->GetShouldCollide()(other, self, reverse)) return;
        if (std::fabs(n.x) > 0.3f && std::fabs(n.y) > 0.5f) return;

        Hit& hit = hits[count++];
        hit.fixture = fixture;
        hit.component = other;
        hit.softPass = (data.category & s_softCategories) != 0 && self->AskCanCollide(other, own, fixture, reverse);
        if (!hit.softPass && toi.t < tMin) tMin = toi.t;
    }
};

}  // namespace

bool tbPhysicsCharacterBox2D::Cast(const tbVector3& m, uint32 flags, const Filter& filter) {
    if (m == tbVector3()) return false;
    const f32 length = m.Length();
    if (length < kMinCastLength || !m_primaryShape.IsValid()) return false;

    b2Fixture* own = m_primaryShape.Get();
    CastQuery query;
    query.self = this;
    query.own = own;
    query.start = b2Transform(b2Vec2(m_workingPosition.x, m_workingPosition.y), b2Rot(0.0f));
    query.motion = b2Vec2(m.x, m.y);
    query.length = length;
    query.direction = b2Vec2(m.x / length, m.y / length);
    query.threshold = (flags & kCastNoFacingCheck) ? 0.0f : 0.1f;
    query.facing = (flags & kCastFacingDown) ? b2Vec2(0.0f, -1.0f) : b2Vec2(0.0f, 1.0f);
    query.mask = filter.mask;
    query.group = tbPhysicsFixtureData::GroupOf(own);

    const b2Transform end(query.start.p + query.motion, query.start.q);
    b2AABB sweep;
    sweep.Combine(BoxAt(own->GetShape(), query.start), BoxAt(own->GetShape(), end));
    m_pPhysicsWorld->GetWorld()->QueryAABB(&query, sweep);

    if (query.count == 0 || (flags & kCastIgnoreHits)) {
        m_workingPosition += m;
        return false;
    }

    const tbVector3 d(query.direction.x, query.direction.y, 0.0f);
    const tbVector3 towardSelf(-d.x, -d.y, 0.0f);
    bool softPassed = false;
    bool blockedEarlier = false;
    uint8 kept = 0;
    for (int32 i = 0; i < query.count; ++i) {
        const CastQuery::Hit& hit = query.hits[i];
        if (hit.softPass) {
            softPassed = true;
            if (i == query.count - 1 && !blockedEarlier) {
                // Passing through still touches: the listeners and the contact categories learn
                // of it (a death zone is found so), but no contact side is kept.
                if (!(flags & kCastNoContacts)) {
                    const uint8 bits = m_contactBits;
                    if (hit.component) hit.component->OnContact(d, this, own, hit.fixture);
                    OnContact(towardSelf, hit.component, hit.fixture, own);
                    m_contactBits = bits;
                }
                m_workingPosition += m;
                return false;
            }
        } else {
            blockedEarlier = true;
        }
        if (!(flags & kCastNoContacts)) {
            if (hit.component) hit.component->OnContact(d, this, own, hit.fixture);
            OnContact(towardSelf, hit.component, hit.fixture, own);
        }
        if (!hit.softPass) kept |= m_contactBits;
    }
    if (softPassed && !(kept & kContactGround)) m_contactBits &= static_cast<uint8>(~kContactGround);
    m_workingPosition += d * std::max(0.0f, query.tMin * length);
    return true;
}

namespace {

/// Collects the pushable characters a pusher's box met along the motion it has just made.
class PushQuery : public b2QueryCallback {
public:
    struct Push {
        tbPhysicsCharacterBox2D* pushed;
        b2Fixture* fixture;
        b2Vec2 normal;
    };

    tbPhysicsCharacterBox2D* self = nullptr;
    b2Fixture* own = nullptr;
    b2Transform start;
    b2Vec2 motion;
    uint32 category = 0;
    int32 group = 0;
    bool pushOverlapped = false;
    Push pushes[tbPhysicsCharacterBox2D::kMaxHits];
    int32 count = 0;
    f32 tMin = 1.0f;

    bool ReportFixture(b2Fixture* fixture) override {
        Test(fixture);
        return true;
    }

private:
    void Test(b2Fixture* fixture) {
        if (fixture == own || fixture->GetBody() == own->GetBody() || fixture->IsSensor()) return;
        const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(fixture);
        if (data.group != group || (data.mask & category) == 0) return;
        tbPhysicsCharacterBox2D* other = AsCharacter(tbPhysicsComponentBox2D::FromBody(fixture->GetBody()));
        if (!other || !other->m_pushable) return;
        for (int32 i = 0; i < count; ++i)
            if (pushes[i].pushed == other) return;

        const b2Transform otherXf = TransformOf(fixture, other);
        const tbTimeOfImpact::Result toi =
            tbTimeOfImpact::Compute(own->GetShape(), start, motion, fixture->GetShape(), otherXf, CastSlop());
        const bool touching = toi.state == tbTimeOfImpact::kTouching && toi.t < 1.0f;
        const bool overlapped = pushOverlapped && toi.state == tbTimeOfImpact::kOverlapped;
        if (!touching && !overlapped) return;

        b2Vec2 n = toi.pointB - toi.pointA;
        if (overlapped || n.Normalize() < b2_epsilon) {
            // Overlapping boxes have no witness gap: push away from the pusher's centre.
            n = BoxAt(fixture->GetShape(), otherXf).GetCenter() -
                BoxAt(own->GetShape(), b2Transform(start.p + motion, start.q)).GetCenter();
            if (n.Normalize() < b2_epsilon) n.Set(0.0f, 1.0f);
        }
        if (std::fabs(n.y) > 0.9f) n.x = 0.0f;
        if (std::fabs(n.x) > 0.9f) n.y = 0.0f;

        if (data.category & kOneWayCategories) {
            const bool sideAccepted =
                (n.x > 0.5f && self->HasFlagBit(kOneWayRight)) || (n.x < -0.5f && self->HasFlagBit(kOneWayLeft));
            if (!(n.y <= -0.5f) && !sideAccepted) return;
        }
        if (DirectionRefuses(self, other, n)) return;
        if (self->HasFlagBit(kSparesCategory8Below) && n.y < -0.5f && (data.category & kCategory8)) return;
        const tbVector3 n3(n.x, n.y, 0.0f);
        if (self->m_pushFilter && !self->m_pushFilter(self, other, n3)) return;
        if (other->m_pushFilter && !other->m_pushFilter(other, self, tbVector3(-n.x, -n.y, 0.0f))) return;
        if (std::fabs(n.x) > 0.3f && std::fabs(n.y) > 0.5f) return;

        const f32 plannedX = self->GetPlannedDisplacement().x;
        if (((n.x > 0.5f && plannedX < 0.0f) || (n.x < -0.5f && plannedX > 0.0f)) && !other->HasFlagBit(kPushedAlways))
            return;
        if ((self->GetPrimaryShape().GetCategoryBits() & kOneWayCategories) && std::fabs(n.x) > 0.5f) {
            // The pushed character meets a one-way pusher from the side: the platform is on its
            // right when n points left.
            const bool sideAccepted =
                (n.x < -0.5f && other->HasFlagBit(kOneWayRight)) || (n.x > 0.5f && other->HasFlagBit(kOneWayLeft));
            if (!other->HasFlagBit(kPushedAlways) && !sideAccepted) return;
        }
        if (count >= tbPhysicsCharacterBox2D::kMaxHits) return;
        pushes[count++] = Push{other, fixture, n};
        const f32 t = touching ? toi.t : 0.0f;
        if (t < tMin) tMin = t;
    }
};

}  // namespace

void tbPhysicsCharacterBox2D::PushPass() {
    if (!m_pusher || !m_primaryShape.IsValid() || !m_pPhysicsBody) return;
    const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(m_primaryShape.Get());
    if (data.category == 0) return;
    const bool still = m_motionDone == tbVector3();
    if (still && !HasFlagBit(kPushEvenStill) && !HasFlagBit(kPushEvenStill2)) return;

    b2Fixture* own = m_primaryShape.Get();
    PushQuery query;
    query.self = this;
    query.own = own;
    query.start =
        b2Transform(b2Vec2(m_workingPosition.x - m_motionDone.x, m_workingPosition.y - m_motionDone.y), b2Rot(0.0f));
    query.motion = b2Vec2(m_motionDone.x, m_motionDone.y);
    query.category = data.category;
    query.group = data.group;
    query.pushOverlapped = HasFlagBit(kPushEvenStill);
    b2AABB sweep;
    sweep.Combine(BoxAt(own->GetShape(), query.start),
                  BoxAt(own->GetShape(), b2Transform(query.start.p + query.motion, query.start.q)));
    m_pPhysicsWorld->GetWorld()->QueryAABB(&query, sweep);

    for (int32 i = 0; i < query.count; ++i) {
        const PushQuery::Push& push = query.pushes[i];
        const tbVector3 n(push.normal.x, push.normal.y, 0.0f);
        if (!HasFlagBit(kPushSilently)) {
            push.pushed->OnContact(n, this, own, push.fixture, 1);
            OnContact(tbVector3(-n.x, -n.y, 0.0f), push.pushed, push.fixture, own, 1);
        }
        push.pushed->QueuePush(this, query.tMin, n);
    }
}

void tbPhysicsCharacterBox2D::QueuePush(tbPhysicsCharacterBox2D* pusher, f32 toi, const tbVector3& normal) {
    if (s_pushQueueCount >= kPushQueueSize) {
        ApplyPush(pusher, toi, normal);
        return;
    }
    const int32 index = s_pushQueueCount++;
    s_pushQueue[index] = PushEntry{pusher, toi, normal.x, normal.y, -1};
    if (m_pushCount == 0)
        m_pushFirst = index;
    else
        s_pushQueue[m_pushLast].next = index;
    m_pushLast = index;
    ++m_pushCount;
}

void tbPhysicsCharacterBox2D::ApplyPush(tbPhysicsCharacterBox2D* pusher, f32 toi, const tbVector3& n) {
    tbVector3 push = pusher->GetMotionDone() * (1.0f - toi);
    if (pusher->HasFlagBit(kRigidPush)) {
        m_workingPosition += push;
        return;
    }
    tbVector3& carry = m_carryMotion;
    bool touchesLatch = true;
    if (!HasFlagBit(kUnfilteredPushes)) {
        if (std::fabs(n.x) > 0.5f) {
            bool keepY = false;
            if (HasFlagBit(kSidePushUp) && push.y > 0.0f && carry.y >= 0.0f) {
                keepY = true;
                SetFlagBit(kSidePushUpLatch);
            }
            if (HasFlagBit(kSidePushDown) && push.y < 0.0f && carry.y <= 0.0f) {
                keepY = true;
                SetFlagBit(kSidePushDownLatch);
            }
            if (!keepY) push.y = 0.0f;
        }
        if (push.y < 0.0f && carry.y > 0.0f && HasFlagBit(kSidePushUpLatch)) {
            carry.y = 0.0f;
            ClearFlagBit(kSidePushUpLatch);
        } else if (push.y > 0.0f && carry.y < 0.0f && HasFlagBit(kSidePushDownLatch)) {
            carry.y = 0.0f;
            ClearFlagBit(kSidePushDownLatch);
        }
        if (n.y < -0.5f) {
            push.x = 0.0f;
        } else if (n.y > 0.5f && HasFlagBit(kNoRideCarry)) {
            push.x = 0.0f;
            touchesLatch = false;
        }
    }
    if (std::fabs(push.x) > kMinPush) {
        if (carry.x == 0.0f) {
            carry.x += push.x;
        } else if ((carry.x > 0.0f) == (push.x > 0.0f)) {
            if (std::fabs(push.x) > std::fabs(carry.x)) carry.x = push.x;
        } else if (!HasFlagBit(kPushedThisStep)) {
            // The first opposing push of the step wins; later ones cannot undo it.
            carry.x = push.x;
        }
        if (touchesLatch) SetFlagBit(kPushedThisStep);
    }
    if (std::fabs(push.y) > kMinPush) {
        const f32 plannedY = pusher->GetPlannedDisplacement().y;
        if (carry.y > 0.0f && plannedY > 0.0f)
            carry.y = std::max(carry.y, push.y);
        else if (carry.y < 0.0f && plannedY < 0.0f)
            carry.y = std::min(carry.y, push.y);
        else
            carry.y += push.y;
    }
    if (pusher->HasFlagBit(kNoCollision)) SetFlagBit(kKeepGroundOnce);
}
