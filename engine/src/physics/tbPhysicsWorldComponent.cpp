#include "physics/tbPhysicsWorldComponent.h"

#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "core/tbAssert.h"
#include "math/tbShape.h"
#include "physics/tbContactFilter.h"
#include "physics/tbContactListener.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsFixtureData.h"
#include "physics/tbShapeQuery.h"

namespace {
constexpr f32 kMinRayLength = 1.1920929e-7f;

void FreeFixtureData(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        delete tbPhysicsFixtureData::MutableOf(f);
        f->GetUserData().pointer = 0;
    }
}
}  // namespace

tbPhysicsWorldComponent::tbPhysicsWorldComponent(const tbVector3& gravity) {
    m_world = new b2World(b2Vec2(gravity.x, gravity.y));
    m_contactListener = new tbContactListener;
    m_contactFilter = new tbContactFilter;
    m_world->SetContactListener(m_contactListener);
    m_world->SetContactFilter(m_contactFilter);
}

tbPhysicsWorldComponent::~tbPhysicsWorldComponent() {
    m_world->SetContactListener(nullptr);
    delete m_contactListener;
    m_contactListener = nullptr;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) FreeFixtureData(body);
    delete m_world;
    m_world = nullptr;
    delete m_contactFilter;
    m_timeScaled.Clear();
}

b2Body* tbPhysicsWorldComponent::CreateBody(const tbPhysicsBodyDef& def) {
    if (m_world->IsLocked()) return nullptr;
    b2BodyDef bd;
    bd.type = static_cast<b2BodyType>(def.type);
    bd.position.Set(def.position.x, def.position.y);
    bd.angle = def.angle;
    bd.linearVelocity.Set(def.linearVelocity.x, def.linearVelocity.y);
    bd.angularVelocity = def.angularVelocity;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.allowSleep = def.allowSleep != 0;
    bd.awake = def.awake != 0;
    bd.fixedRotation = def.fixedRotation != 0;
    bd.bullet = def.bullet != 0;
    bd.enabled = def.active != 0;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(def.userData);
    bd.gravityScale = def.gravityScale;
    return m_world->CreateBody(&bd);
}

void tbPhysicsWorldComponent::DestroyBody(b2Body* body) {
    if (!body) return;
    TB_ASSERT(!m_world->IsLocked());
    // Filter records go after the body: ending its contacts still reads them.
    tbPhysicsFixtureData* inlineRecords[16];
    std::vector<tbPhysicsFixtureData*> moreRecords;
    int32 count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        tbPhysicsFixtureData* data = tbPhysicsFixtureData::MutableOf(f);
        if (count < 16)
            inlineRecords[count++] = data;
        else
            moreRecords.push_back(data);
    }
    m_world->DestroyBody(body);
    for (int32 i = 0; i < count; ++i) delete inlineRecords[i];
    for (tbPhysicsFixtureData* data : moreRecords) delete data;
}

void tbPhysicsWorldComponent::RegisterTimeScaled(tbPhysicsComponentBox2D* component) {
    if (!component->m_timeScaleNode.IsLinked()) m_timeScaled.PushBack(&component->m_timeScaleNode);
}

void tbPhysicsWorldComponent::UnregisterTimeScaled(tbPhysicsComponentBox2D* component) {
    if (component->m_timeScaleNode.GetList() == &m_timeScaled) m_timeScaled.Remove(&component->m_timeScaleNode);
}

void tbPhysicsWorldComponent::StepWorld(float dt) {
    // Bodies on their own clock integrate gravity and damping at their rate: scale both
    // around the step and put them back after it.
    m_savedScales.clear();
    for (tbListNode* node = m_timeScaled.GetHead(); node; node = node->GetNext()) {
        tbPhysicsComponentBox2D* c = node->Get<tbPhysicsComponentBox2D>();
        b2Body* body = c->GetBody();
        if (!body) continue;
        const float k = c->GetTimeScale();
        m_savedScales.push_back({body, body->GetGravityScale(), body->GetLinearDamping(), body->GetAngularDamping()});
        body->SetGravityScale(body->GetGravityScale() * k);
        body->SetLinearDamping(body->GetLinearDamping() * k);
        body->SetAngularDamping(body->GetAngularDamping() * k);
    }
    m_world->Step(dt, kVelocityIterations, kPositionIterations);
    for (const SavedScale& saved : m_savedScales) {
        saved.body->SetGravityScale(saved.gravity);
        saved.body->SetLinearDamping(saved.linearDamping);
        saved.body->SetAngularDamping(saved.angularDamping);
    }
}

void tbPhysicsWorldComponent::Update(float dt) {
    if (!m_enabled) return;
    if (m_preStepHook) m_preStepHook(m_preStepUser);
    m_characterManager.Update();
    StepWorld(dt);
}

bool tbPhysicsWorldComponent::RayCastHit(const tbVector3& from, const tbVector3& to, uint32 mask) {
    return RayCast(from, to, mask, 0, nullptr).m_hit != 0;
}

tbRayCastResult tbPhysicsWorldComponent::RayCast(const tbVector3& from, const tbVector3& to, uint32 mask, int32 group,
                                                 tbRayCastResult::FilterFn filter) {
    tbRayCastResult result(mask, group, filter);
    if (std::fabs(to.x - from.x) < kMinRayLength && std::fabs(to.y - from.y) < kMinRayLength) return result;
    m_world->RayCast(&result, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    return result;
}

void tbPhysicsWorldComponent::QueryShapeInto(tbShapeQuery& query, const tbShape& box, uint32 include, bool collectAll,
                                             bool shrink, uint32 exclude) {
    query.m_includeMask = include;
    query.m_excludeMask = exclude;
    query.m_collectAll = collectAll ? 1 : 0;
    b2AABB aabb;
    const tbVector3& c = box.GetCenterRef();
    const tbVector3& h = box.GetHalfExtentsRef();
    aabb.lowerBound.Set(c.x - h.x, c.y - h.y);
    aabb.upperBound.Set(c.x + h.x, c.y + h.y);
    if (shrink) {
        TB_ASSERT(aabb.GetExtents().x > kQuerySkin && aabb.GetExtents().y > kQuerySkin);
        aabb.lowerBound += b2Vec2(kQuerySkin, kQuerySkin);
        aabb.upperBound -= b2Vec2(kQuerySkin, kQuerySkin);
    }
    m_world->QueryAABB(&query, aabb);
}

bool tbPhysicsWorldComponent::QueryShape(const tbShape& box, uint32 include, uint32 exclude, bool shrink,
                                         uint32 standOn) {
    tbShapeQuery query(include, exclude, false, 0);
    QueryShapeInto(query, box, include, false, shrink, exclude);
    if (standOn == 0 || !query.m_hit || (query.m_foundCategories & ~standOn) != 0) return query.m_hit != 0;
    f32 bottom = box.GetCenterRef().y - box.GetHalfExtentsRef().y;
    if (shrink) bottom += kQuerySkin;
    for (int32 i = 0; i < query.m_count; ++i) {
        tbPhysicsComponentBox2D* found = query.m_found[i];
        if (!found || !found->GetPrimaryShape().IsValid() ||
            (found->GetPrimaryShape().GetCategoryBits() & standOn) == 0)
            continue;
        const f32 top = found->GetPosition().y + found->GetHalfExtents().y - kQuerySkin;
        if (!(bottom < top)) return true;
    }
    return false;
}
