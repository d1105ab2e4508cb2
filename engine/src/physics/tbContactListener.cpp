#include "physics/tbContactListener.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "core/tbAssert.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsFixtureData.h"

namespace {

constexpr uint32 kReportedCategory = kPhysCategory_Player;
constexpr uint32 kSoftStackCategory = kPhysCategory_SoftCeiling;

constexpr int32 kFlagMaskedReport = 1;
constexpr int32 kFlagIgnoreMasked = 2;
constexpr int32 kFlagOnlyCategory8 = 7;
constexpr int32 kFlagStrictFilter = 9;
constexpr int32 kFlagReportCategory8 = 10;
constexpr int32 kFlagNoAbove = 20;
constexpr int32 kFlagNoBelow = 21;
constexpr int32 kFlagNoLeft = 22;
constexpr int32 kFlagNoRight = 23;
constexpr int32 kFlagFrictionlessCarrier = 34;

tbPhysicsComponentBox2D* ComponentOf(b2Fixture* fixture) {
    return tbPhysicsComponentBox2D::FromBody(fixture->GetBody());
}

bool HasDirectionBits(const tbPhysicsComponentBox2D* c) {
    return c && (c->HasFlagBit(kFlagNoAbove) || c->HasFlagBit(kFlagNoBelow) || c->HasFlagBit(kFlagNoLeft) ||
                 c->HasFlagBit(kFlagNoRight));
}

bool IsPusher(tbPhysicsComponentBox2D* c) {
    return tbPhysicsCharacterBox2D::IsCharacter(c) && static_cast<tbPhysicsCharacterBox2D*>(c)->m_pusher;
}

bool SideReports(tbPhysicsComponentBox2D* c, b2Fixture* own, b2Fixture* other) {
    if (!c) return false;
    if (own->IsSensor() || c->HasFlagBit(kFlagSensorReport)) return true;
    return c->HasFlagBit(kFlagReportCategory8) && (tbPhysicsFixtureData::CategoryOf(other) & kReportedCategory);
}

/// The platform's top in its own body frame.
float PlatformTop(const b2Fixture* platform) {
    const b2Shape* shape = platform->GetShape();
    if (shape->GetType() == b2Shape::e_edge) {
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(shape);
        return 0.5f * (edge->m_vertex1.y + edge->m_vertex2.y);
    }
    if (shape->GetType() == b2Shape::e_polygon) {
        const b2PolygonShape* poly = static_cast<const b2PolygonShape*>(shape);
        float top = poly->m_vertices[0].y;
        for (int32 i = 1; i < poly->m_count; ++i) top = std::max(top, poly->m_vertices[i].y);
        return top;
    }
    // Circles and chains never serve as one-way platforms in this engine; treat the body's
    // origin as the top and carry on rather than stop the game.
    tbLog("Soft collision of non-supported type found in tbContactListener\n");
    return 0.0f;
}

}  // namespace

bool tbContactListener::IsRefused(b2Contact* contact) const {
    return std::find(m_refused.begin(), m_refused.end(), contact) != m_refused.end();
}

void tbContactListener::Refuse(b2Contact* contact) {
    contact->SetEnabled(false);
    if (!IsRefused(contact)) m_refused.push_back(contact);
}

bool tbContactListener::EdgeTest(b2Contact* contact, b2Fixture* other, b2Fixture* flagged, int axis, int sign) {
    if (!other || !flagged || other->IsSensor() || flagged->IsSensor()) return false;
    if (contact->GetManifold()->pointCount != 2 || flagged->GetShape()->GetType() != b2Shape::e_polygon) return false;
    // The facing of the contact edge, taken as the normal from the other fixture toward the
    // flagged one: the order of the manifold's points depends on which shape the collider
    // picked as its reference face.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 p = flagged == contact->GetFixtureB() ? wm.normal : -wm.normal;
    const float v = axis == 0 ? p.x : p.y;
    return sign > 0 ? v > 0.5f : v < -0.5f;
}

bool tbContactListener::SoftPlatformPasses(b2Contact* contact, b2Fixture* other, b2Fixture* platform) {
    if (other->IsSensor() || platform->IsSensor()) return false;
    const b2Manifold* manifold = contact->GetManifold();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Body* ob = other->GetBody();
    const b2Body* pb = platform->GetBody();
    const float top = PlatformTop(platform);
    for (int32 i = 0; i < manifold->pointCount; ++i) {
        const b2Vec2& point = wm.points[i];
        const b2Vec2 vo = ob->GetLinearVelocityFromWorldPoint(point);
        const b2Vec2 vp = pb->GetLinearVelocityFromWorldPoint(point);
        const b2Vec2 rel = b2MulT(pb->GetTransform().q, vo - vp);
        if (rel.y < -kSoftPlatformFallSpeed) return false;
        if (rel.y < kSoftPlatformFallSpeed) {
            const b2Vec2 local = pb->GetLocalPoint(point);
            if (!(local.y < top - kSoftPlatformDepth)) return false;
        }
    }
    return true;
}

namespace {

/// The fixtures of a contact, their components and their filter data.
struct ContactSides {
    b2Fixture* a;
    b2Fixture* b;
    tbPhysicsComponentBox2D* compA;
    tbPhysicsComponentBox2D* compB;
    const tbPhysicsFixtureData& da;
    const tbPhysicsFixtureData& db;
};

/// Sensors and triggers hear the contact and never take part in the solve: true where a side did.
bool SidesHeard(const ContactSides& s) {
    const bool reportA = SideReports(s.compA, s.a, s.b);
    if (reportA) s.compA->OnContact(tbVector3(), s.compB, s.b, s.a);
    if (SideReports(s.compB, s.b, s.a)) {
        s.compB->OnContact(tbVector3(), s.compA, s.a, s.b);
        return true;
    }
    return reportA;
}

/// The strict filter, the category-8 rule and the sides' should-collide hooks, in that order.
bool FiltersRefuse(const ContactSides& s) {
    const bool strict =
        (s.compA && s.compA->HasFlagBit(kFlagStrictFilter)) || (s.compB && s.compB->HasFlagBit(kFlagStrictFilter));
    if (strict && s.compA) {
        const uint32 primary = s.compA->GetPrimaryShape().GetCategoryBits();
        if (primary != kPhysCategory_Level && primary != (kPhysCategory_Level | kPhysCategory_NoClimb) &&
            ((s.db.category & s.da.mask) == 0 || (s.db.mask & s.da.category) == 0))
            return true;
    }
    const bool okB = !(s.compB && s.compB->HasFlagBit(kFlagOnlyCategory8)) || (s.da.category & kReportedCategory);
    const bool okA = !(s.compA && s.compA->HasFlagBit(kFlagOnlyCategory8)) || (s.db.category & kReportedCategory);
    if (!okA || !okB) return true;
    if (s.compA && s.compA->GetShouldCollide() && !s.compA->GetShouldCollide()(s.compA, s.compB, tbVector3()))
        return true;
    return s.compB && s.compB->GetShouldCollide() && !s.compB->GetShouldCollide()(s.compB, s.compA, tbVector3());
}

/// A one-way platform lets through what rises into it or meets it at a side.
bool OneWayRefuses(b2Contact* contact, const ContactSides& s) {
    b2Fixture* platform = nullptr;
    b2Fixture* other = nullptr;
    if (s.da.category & kOneWayCategories) {
        platform = s.a;
        other = s.b;
    } else if (s.db.category & kOneWayCategories) {
        platform = s.b;
        other = s.a;
    }
    if (!platform) return false;
    return tbContactListener::SoftPlatformPasses(contact, other, platform) ||
           tbContactListener::EdgeTest(contact, other, platform, 0, -1) ||
           tbContactListener::EdgeTest(contact, other, platform, 0, +1);
}

/// A one-sided body turns away what meets it on a side its flags close.
bool OneSidedRefuses(b2Contact* contact, const ContactSides& s) {
    if (!HasDirectionBits(s.compA) && !HasDirectionBits(s.compB)) return false;
    tbPhysicsComponentBox2D* flaggedComp = HasDirectionBits(s.compA) ? s.compA : s.compB;
    b2Fixture* flagged = flaggedComp == s.compA ? s.a : s.b;
    b2Fixture* unflagged = flaggedComp == s.compA ? s.b : s.a;
    struct Rule {
        int32 bit;
        int axis;
        int sign;
    };
    static constexpr Rule kRules[] = {
        {kFlagNoBelow, 1, +1}, {kFlagNoAbove, 1, -1}, {kFlagNoRight, 0, -1}, {kFlagNoLeft, 0, +1}};
    for (const Rule& rule : kRules) {
        if (flaggedComp->HasFlagBit(rule.bit) &&
            tbContactListener::EdgeTest(contact, unflagged, flagged, rule.axis, rule.sign))
            return true;
    }
    return false;
}

}  // namespace

void tbContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    tbPhysicsComponentBox2D* compA = ComponentOf(a);
    tbPhysicsComponentBox2D* compB = ComponentOf(b);
    const ContactSides sides = {a, b, compA, compB, tbPhysicsFixtureData::Of(a), tbPhysicsFixtureData::Of(b)};
    if (SidesHeard(sides) || FiltersRefuse(sides) || OneWayRefuses(contact, sides) || OneSidedRefuses(contact, sides))
        Refuse(contact);
}

void tbContactListener::EndContact(b2Contact* contact) {
    auto it = std::find(m_refused.begin(), m_refused.end(), contact);
    if (it != m_refused.end()) {
        *it = m_refused.back();
        m_refused.pop_back();
    }
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    tbPhysicsComponentBox2D* compA = ComponentOf(a);
    tbPhysicsComponentBox2D* compB = ComponentOf(b);
    if (compA && compA->GetContactListener()) {
        tbCollisionContact c;
        c.other = compB;
        c.self = compA;
        c.otherShape.Set(b);
        c.ownShape.Set(a);
        compA->GetContactListener()->OnCollisionEnd(c);
    }
    if (compB && compB->GetContactListener()) {
        tbCollisionContact c;
        c.other = compA;
        c.self = compB;
        c.otherShape.Set(a);
        c.ownShape.Set(b);
        compB->GetContactListener()->OnCollisionEnd(c);
    }
}

void tbContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (IsRefused(contact)) contact->SetEnabled(false);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    tbPhysicsComponentBox2D* compA = ComponentOf(a);
    tbPhysicsComponentBox2D* compB = ComponentOf(b);
    const tbPhysicsFixtureData& da = tbPhysicsFixtureData::Of(a);
    const tbPhysicsFixtureData& db = tbPhysicsFixtureData::Of(b);

    const bool bStacks = (db.category & kSoftStackCategory) && (da.mask & kSoftStackCategory);
    const bool aStacks = (da.category & kSoftStackCategory) && (db.mask & kSoftStackCategory);
    if (aStacks || bStacks) {
        contact->SetEnabled(false);
        if (compA && compB) {
            tbPhysicsComponentBox2D* s = (db.category & kSoftStackCategory) ? compB : compA;
            tbPhysicsComponentBox2D* o = s == compA ? compB : compA;
            b2Fixture* sf = s == compA ? a : b;
            b2Fixture* of = s == compA ? b : a;
            const float sBottom = s->GetPosition().y - s->GetHalfExtents().y;
            const float oBottom = o->GetPosition().y - o->GetHalfExtents().y;
            if (!(sBottom > oBottom) && o->GetLinearVelocity().y < 0.0f) {
                s->OnContact(tbVector3(), o, of, sf);
                o->OnContact(tbVector3(), s, sf, of);
            }
        }
    }

    const b2Vec2 n = contact->GetManifold()->localNormal;
    if (compA && (compA->HasFlagBit(kFlagFrictionlessCarrier) || IsPusher(compA))) {
        if (n.y > 0.5f) {
            const bool masked =
                (compA->HasFlagBit(kFlagMaskedReport) || (compB && compB->HasFlagBit(kFlagMaskedReport))) &&
                !(compB && compB->HasFlagBit(kFlagIgnoreMasked)) && (db.mask & da.category) == 0;
            if (!masked) contact->SetFriction(0.0f);
        } else if (n.y < -0.5f) {
            const uint32 primary = compA->GetPrimaryShape().GetCategoryBits();
            if (!(primary & kPlatformLayerCategory) && compB && (compB->IsOnGround() || compB->WasOnGround()))
                contact->SetEnabled(false);
            if (primary & kOneWayCategories) contact->SetEnabled(false);
        }
    } else if (compB && compB->HasFlagBit(kFlagFrictionlessCarrier) && n.y < -0.5f) {
        b2Manifold* manifold = contact->GetManifold();
        for (int32 i = 0; i < manifold->pointCount; ++i) manifold->points[i].tangentImpulse = 0.0f;
        contact->SetFriction(0.0f);
    }
}

void tbContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    tbPhysicsComponentBox2D* compA = ComponentOf(a);
    tbPhysicsComponentBox2D* compB = ComponentOf(b);
    const tbPhysicsFixtureData& da = tbPhysicsFixtureData::Of(a);
    const tbPhysicsFixtureData& db = tbPhysicsFixtureData::Of(b);
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const tbVector3 n(wm.normal.x, wm.normal.y, 0.0f);
    const bool masked =
        (compA && compA->HasFlagBit(kFlagMaskedReport)) || (compB && compB->HasFlagBit(kFlagMaskedReport));
    if (compA && !(masked && !compA->HasFlagBit(kFlagIgnoreMasked) && (da.mask & db.category) == 0))
        compA->OnContact(tbVector3(-n.x, -n.y, 0.0f), compB, b, a);
    if (compB && !(masked && !compB->HasFlagBit(kFlagIgnoreMasked) && (db.mask & da.category) == 0))
        compB->OnContact(n, compA, a, b);
}
