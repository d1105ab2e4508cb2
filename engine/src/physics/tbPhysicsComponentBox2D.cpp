#include "physics/tbPhysicsComponentBox2D.h"

#include <box2d/box2d.h>

#include "core/tbAssert.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsBoxDef.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsFixtureData.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbTransformComponent.h"

namespace {
constexpr int32 kFlagWakeNextUpdate = 33;
}  // namespace

tbPhysicsComponentBox2D::tbPhysicsComponentBox2D(tbPhysicsWorldComponent* world, tbCollisionListener* listener)
    : m_pPhysicsWorld(world), m_pContactListener(listener), m_timeScaleNode(this) {}

tbPhysicsComponentBox2D::~tbPhysicsComponentBox2D() {
    if (m_pPhysicsWorld) m_pPhysicsWorld->UnregisterTimeScaled(this);
    if (m_pPhysicsWorld && m_pPhysicsBody) {
        // Contacts that end with the body must not reach a component half torn down.
        m_pPhysicsBody->GetUserData().pointer = 0;
        m_pPhysicsWorld->DestroyBody(m_pPhysicsBody);
    }
    m_pPhysicsBody = nullptr;
    GetNode().Unlink();
}

tbPhysicsComponentBox2D* tbPhysicsComponentBox2D::FromBody(const b2Body* body) {
    return body ? reinterpret_cast<tbPhysicsComponentBox2D*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                : nullptr;
}

void tbPhysicsComponentBox2D::CreateBody(const tbPhysicsBodyDef& def) {
    TB_ASSERT(m_pPhysicsWorld);
    TB_ASSERT(!m_pPhysicsBody);
    if (!m_pPhysicsWorld || m_pPhysicsBody) return;
    m_pPhysicsBody = m_pPhysicsWorld->CreateBody(def);
    if (m_pPhysicsBody) m_pPhysicsBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

b2Fixture* tbPhysicsComponentBox2D::AddFixture(const void* shape, f32 friction, f32 density, uint32 category,
                                               uint32 mask, bool sensor) {
    tbPhysicsFixtureData* data = new tbPhysicsFixtureData;
    data->category = category;
    data->mask = mask;
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.friction = friction;
    def.density = density;
    def.restitution = 0.0f;
    def.isSensor = sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
    b2Fixture* fixture = m_pPhysicsBody->CreateFixture(&def);
    if (!fixture) {
        delete data;
        return nullptr;
    }
    if (!m_primaryShape.IsValid()) {
        m_primaryShape.Set(fixture);
        m_savedFriction = friction;
    }
    return fixture;
}

void tbPhysicsComponentBox2D::AddBoxShape(const tbPhysicsBoxDef& def, tbPhysicsShape* out) {
    TB_ASSERT(m_pPhysicsBody);
    if (!m_pPhysicsBody) return;
    b2PolygonShape box;
    box.SetAsBox(def.halfExtents.x, def.halfExtents.y, b2Vec2(def.centre.x, def.centre.y), 0.0f);
    box.m_radius = kPolygonRadius;
    b2Fixture* fixture = AddFixture(&box, def.friction, def.density, def.category, def.mask, def.sensor);
    m_lastShapeKind = def.sensor ? kShapeSensor : kShapeSolid;
    if (out) out->Set(fixture);
}

void tbPhysicsComponentBox2D::AddEdgeShape(tbPhysicsShape* out, const tbVector3& v1, const tbVector3& v2, f32 friction,
                                           uint32 category, uint32 mask) {
    TB_ASSERT(m_pPhysicsBody);
    if (!m_pPhysicsBody) return;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(v1.x, v1.y), b2Vec2(v2.x, v2.y));
    edge.m_radius = kPolygonRadius;
    b2Fixture* fixture = AddFixture(&edge, friction, 0.0f, category, mask, false);
    m_lastShapeKind = kShapeSolid;
    if (out) out->Set(fixture);
}

void tbPhysicsComponentBox2D::SetBoxSize(const tbVector3& halfExtents) {
    TB_ASSERT(m_primaryShape.IsValid());
    if (!m_primaryShape.IsValid()) return;
    b2Shape* shape = m_primaryShape.Get()->GetShape();
    if (shape->GetType() != b2Shape::e_polygon) return;
    b2PolygonShape* box = static_cast<b2PolygonShape*>(shape);
    box->SetAsBox(halfExtents.x, halfExtents.y, box->m_centroid, 0.0f);
    box->m_radius = kPolygonRadius;
    // The broad phase keeps the old box until the body moves; re-place it now.
    m_pPhysicsBody->SetTransform(m_pPhysicsBody->GetPosition(), m_pPhysicsBody->GetAngle());
    RefreshMass();
}

void tbPhysicsComponentBox2D::RefreshMass() {
    if (m_pPhysicsBody) m_pPhysicsBody->ResetMassData();
}

void tbPhysicsComponentBox2D::SetStatic() {
    if (m_pPhysicsBody) m_pPhysicsBody->SetType(b2_staticBody);
}
void tbPhysicsComponentBox2D::SetKinematic() {
    if (m_pPhysicsBody) m_pPhysicsBody->SetType(b2_kinematicBody);
}
void tbPhysicsComponentBox2D::SetDynamic() {
    if (m_pPhysicsBody) m_pPhysicsBody->SetType(b2_dynamicBody);
}
bool tbPhysicsComponentBox2D::IsStatic() const { return m_pPhysicsBody && m_pPhysicsBody->GetType() == b2_staticBody; }

void tbPhysicsComponentBox2D::SetPosition(const tbVector3& p) {
    if (!m_pPhysicsBody) return;
    m_pPhysicsBody->SetTransform(b2Vec2(p.x, p.y), m_pPhysicsBody->GetAngle());
    m_pPhysicsBody->SetAwake(true);
}

tbVector3 tbPhysicsComponentBox2D::GetPosition() const {
    if (!m_pPhysicsBody) return tbVector3();
    const b2Vec2& p = m_pPhysicsBody->GetPosition();
    return tbVector3(p.x, p.y, 0.0f);
}

void tbPhysicsComponentBox2D::SetAngle(f32 angle) {
    if (m_pPhysicsBody) m_pPhysicsBody->SetTransform(m_pPhysicsBody->GetPosition(), angle);
}

f32 tbPhysicsComponentBox2D::GetAngle() const { return m_pPhysicsBody ? m_pPhysicsBody->GetAngle() : 0.0f; }

void tbPhysicsComponentBox2D::SetFixedRotation(bool on) {
    if (m_pPhysicsBody) m_pPhysicsBody->SetFixedRotation(on);
}

bool tbPhysicsComponentBox2D::IsFixedRotation() const { return m_pPhysicsBody && m_pPhysicsBody->IsFixedRotation(); }

void tbPhysicsComponentBox2D::SetLinearVelocity(const tbVector3& v) {
    if (!m_pPhysicsBody || m_pPhysicsBody->GetType() == b2_staticBody) return;
    // SetLinearVelocity wakes the body only for a non-zero velocity.
    m_pPhysicsBody->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void tbPhysicsComponentBox2D::SetVelocityX(f32 x) {
    if (!m_pPhysicsBody) return;
    SetLinearVelocity(tbVector3(x, m_pPhysicsBody->GetLinearVelocity().y, 0.0f));
}

void tbPhysicsComponentBox2D::SetVelocityY(f32 y) {
    if (!m_pPhysicsBody) return;
    SetLinearVelocity(tbVector3(m_pPhysicsBody->GetLinearVelocity().x, y, 0.0f));
}

tbVector3 tbPhysicsComponentBox2D::GetLinearVelocity() const {
    if (!m_pPhysicsBody) return tbVector3();
    const b2Vec2& v = m_pPhysicsBody->GetLinearVelocity();
    return tbVector3(v.x, v.y, 0.0f);
}

void tbPhysicsComponentBox2D::RaiseVelocityY(f32 y) {
    if (m_pPhysicsBody && y > m_pPhysicsBody->GetLinearVelocity().y) SetVelocityY(y);
}

void tbPhysicsComponentBox2D::SetGravityScale(f32 scale) {
    if (m_pPhysicsBody) m_pPhysicsBody->SetGravityScale(scale);
}

f32 tbPhysicsComponentBox2D::GetGravityScale() const {
    return m_pPhysicsBody ? m_pPhysicsBody->GetGravityScale() : 0.0f;
}

void tbPhysicsComponentBox2D::EnableGravity(bool on) { SetGravityScale(on ? 1.0f : 0.0f); }

void tbPhysicsComponentBox2D::SetTimeScale(f32 scale) {
    m_bodyTimeScale = scale;
    if (!m_pPhysicsWorld) return;
    if (scale != 1.0f)
        m_pPhysicsWorld->RegisterTimeScaled(this);
    else
        m_pPhysicsWorld->UnregisterTimeScaled(this);
}

void tbPhysicsComponentBox2D::SetUnitMass() {
    if (!m_pPhysicsBody) return;
    b2MassData data;
    m_pPhysicsBody->GetMassData(&data);
    // The library turns mass 0 into 1 and reads the inertia about the body origin: hand it
    // the inertia that keeps the one about the centre unchanged at that mass.
    const float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    data.mass = 0.0f;
    data.I = centreInertia + b2Dot(data.center, data.center);
    m_pPhysicsBody->SetMassData(&data);
}

void tbPhysicsComponentBox2D::SetAwake(bool on) {
    if (!m_pPhysicsBody) return;
    m_pPhysicsBody->SetAwake(on);
    if (on) SetFlagBit(kFlagWakeNextUpdate);
}

void tbPhysicsComponentBox2D::CopyPositionToTransform() {
    if (!m_pTargetTransform || !m_pPhysicsBody) return;
    const b2Vec2& p = m_pPhysicsBody->GetPosition();
    tbVector3& target = m_pTargetTransform->GetPositionRef();
    target.x = p.x;
    target.y = p.y;
    target.z = 0.0f;
}

void tbPhysicsComponentBox2D::SetCollisionFilter(uint32 category, uint32 mask) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.SetCollisionFilter(category, mask);
}

void tbPhysicsComponentBox2D::GetCollisionFilter(uint32& category, uint32& mask) const {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.GetCollisionFilter(category, mask);
}

void tbPhysicsComponentBox2D::AddCategoryBits(uint32 bits) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.SetCollisionFilter(m_primaryShape.GetCategoryBits() | bits, m_primaryShape.GetMaskBits());
}

void tbPhysicsComponentBox2D::RemoveCategoryBits(uint32 bits) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.RemoveCategoryBits(bits);
}

void tbPhysicsComponentBox2D::SetMaskBits(uint32 bits) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.SetCollisionFilter(m_primaryShape.GetCategoryBits(), bits);
}

void tbPhysicsComponentBox2D::AddMaskBits(uint32 bits) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.SetCollisionFilter(m_primaryShape.GetCategoryBits(), m_primaryShape.GetMaskBits() | bits);
}

void tbPhysicsComponentBox2D::RemoveMaskBits(uint32 bits) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.RemoveMaskBits(bits);
}

uint32 tbPhysicsComponentBox2D::GetCategoryBits() const {
    TB_ASSERT(m_primaryShape.IsValid());
    return m_primaryShape.GetCategoryBits();
}

uint32 tbPhysicsComponentBox2D::GetMaskBits() const {
    TB_ASSERT(m_primaryShape.IsValid());
    return m_primaryShape.GetMaskBits();
}

void tbPhysicsComponentBox2D::SetGroupIndex(int16 group) {
    TB_ASSERT(m_primaryShape.IsValid());
    m_primaryShape.SetGroupIndex(group);
}

void tbPhysicsComponentBox2D::SetFriction(f32 friction) {
    TB_ASSERT(m_primaryShape.IsValid());
    if (!m_primaryShape.IsValid()) return;
    m_primaryShape.Get()->SetFriction(friction);
    m_savedFriction = friction;
    m_frictionZeroed = 0;
}

tbVector3 tbPhysicsComponentBox2D::GetHalfExtents() const {
    TB_ASSERT(m_primaryShape.IsValid());
    return m_primaryShape.GetHalfExtents();
}

bool tbPhysicsComponentBox2D::IsBlockedHorizontally(f32 x) const {
    if (x > 0.0f) return IsTouchingWallRight();
    if (x < 0.0f) return IsTouchingWallLeft();
    return false;
}

bool tbPhysicsComponentBox2D::IsBlockedVertically(f32 y) const {
    if (y > 0.0f) return IsTouchingCeiling();
    if (y < 0.0f) return IsOnGround();
    return false;
}

uint32 tbPhysicsComponentBox2D::GetAnyContactCategories() const {
    return m_wallLeftCategories | m_wallRightCategories | m_ceilingCategories | m_groundCategories;
}

void tbPhysicsComponentBox2D::SetCollisionFlags(uint32 low, uint32 high) {
    m_collisionFlags = (uint64(high) << 32) | low;
}
void tbPhysicsComponentBox2D::AddCollisionFlags(uint32 low, uint32 high) {
    m_collisionFlags |= (uint64(high) << 32) | low;
}
void tbPhysicsComponentBox2D::ClearCollisionFlags(uint32 low, uint32 high) {
    m_collisionFlags &= ~((uint64(high) << 32) | low);
}
bool tbPhysicsComponentBox2D::HasCollisionFlags(uint32 low, uint32 high) const {
    return (m_collisionFlags & ((uint64(high) << 32) | low)) != 0;
}

void tbPhysicsComponentBox2D::ResetContacts() {
    m_prevContactBits = m_contactBits;
    m_contactBits = 0;
    m_contactCategories = 0;
    m_wallLeftCategories = 0;
    m_wallRightCategories = 0;
    m_ceilingCategories = 0;
    m_groundCategories = 0;
}

void tbPhysicsComponentBox2D::Update(float) {
    if (m_pTargetTransform) CopyPositionToTransform();
    if (!m_pPhysicsBody) return;
    if (HasFlagBit(kFlagWakeNextUpdate)) {
        m_pPhysicsBody->SetAwake(true);
        ClearFlagBit(kFlagWakeNextUpdate);
    }
    if (m_primaryShape.IsValid() && m_pPhysicsBody->GetGravityScale() > 0.0f) {
        // Airborne bodies slide along walls instead of sticking to them.
        if (IsOnGround()) {
            if (m_frictionZeroed) {
                m_primaryShape.Get()->SetFriction(m_savedFriction);
                m_frictionZeroed = 0;
            }
        } else if (m_savedFriction != 0.0f && !m_frictionZeroed) {
            m_primaryShape.Get()->SetFriction(0.0f);
            m_frictionZeroed = 1;
        }
    }
    if (tbPhysicsCharacterBox2D::IsCharacter(this)) {
        m_pPhysicsBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        return;
    }
    // A sleeping body keeps the contacts it fell asleep with.
    if (m_pPhysicsBody->IsAwake()) ResetContacts();
}

void tbPhysicsComponentBox2D::OnContact(const tbVector3& normal, tbPhysicsComponentBox2D* other,
                                        b2Fixture* otherFixture, b2Fixture* ownFixture, uint8 pushed) {
    if (!ownFixture || ownFixture != m_primaryShape.Get()) return;
    const uint32 c = tbPhysicsFixtureData::CategoryOf(otherFixture);
    tbPhysicsCharacterBox2D* otherCharacter =
        tbPhysicsCharacterBox2D::IsCharacter(other) ? static_cast<tbPhysicsCharacterBox2D*>(other) : nullptr;
    const tbVector3 planned = otherCharacter ? otherCharacter->GetPlannedDisplacement() : tbVector3();
    // A platform layer counts as ground, ceiling or wall only while it moves into this body.
    auto layerFiltered = [&](bool movingInto) {
        return (otherCharacter && !movingInto) ? (c & ~kPlatformLayerCategory) : c;
    };

    if (normal.y > 0.5f) {
        m_contactBits |= kContactGround;
        m_groundCategories |= layerFiltered(planned.y > 0.0f);
        if (otherCharacter && otherCharacter->m_pusher && !tbPhysicsCharacterBox2D::IsCharacter(this) &&
            otherCharacter->GetStepTime() != 0.0f && m_pPhysicsBody) {
            const tbVector3 v = otherCharacter->GetMotionDone() * (1.0f / otherCharacter->GetStepTime());
            SetVelocityX(v.x);
            SetVelocityY(v.y <= 0.0f ? v.y : -v.y);
        }
    } else if (normal.y < -0.5f) {
        m_contactBits |= kContactCeiling;
        m_ceilingCategories |= layerFiltered(planned.y < 0.0f);
    }
    if (normal.x > 0.5f) {
        m_contactBits |= kContactWallLeft;
        m_wallLeftCategories |= layerFiltered(planned.x > 0.0f);
    } else if (normal.x < -0.5f) {
        m_contactBits |= kContactWallRight;
        m_wallRightCategories |= layerFiltered(planned.x < 0.0f);
    }
    m_contactCategories |= c;
    if (m_pContactListener) {
        tbCollisionContact contact;
        contact.other = other;
        contact.self = this;
        contact.otherShape.Set(otherFixture);
        contact.ownShape.Set(ownFixture);
        contact.normal = normal;
        contact.pushed = pushed;
        m_pContactListener->OnCollision(contact);
    }
}

bool tbPhysicsComponentBox2D::AskCanCollide(tbPhysicsComponentBox2D* other, b2Fixture* ownFixture,
                                            b2Fixture* otherFixture, const tbVector3& normal) {
    if (!m_pContactListener) return true;
    tbCollisionContact contact;
    contact.other = other;
    contact.self = this;
    contact.otherShape.Set(otherFixture);
    contact.ownShape.Set(ownFixture);
    contact.normal = normal;
    return m_pContactListener->CanCollide(contact);
}
