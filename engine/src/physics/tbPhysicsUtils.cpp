#include "physics/tbPhysicsUtils.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsBoxDef.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

namespace {
constexpr f32 kStandardGravity = -32.0f;
constexpr f32 kOwnerLift = 0.001f;
constexpr f32 kTinyGravity = 1e-6f;

constexpr f32 kShapeDepth = 0.5f;

void PlaceOwner(tbActor* owner, const tbVector3& position) { owner->SetPosition(position); }

/// The box of an animation's rectangle node in world units: half extents and the node's
/// offset from the sprite's origin. False when the current frame has no such rectangle.
bool ReadAnimShape(const tbAnimComponent* anim, const tbActor* owner, const char* shapeName, tbVector3* half,
                   tbVector3* offset) {
    if (!anim || !shapeName) return false;
    tbAnimComponent::RectNodeFields rect;
    if (!tbAnimComponent::ReadRectNode(anim->GetNodeProperty(shapeName), &rect)) return false;
    const tbVector3 scale = owner ? owner->GetTransform().GetScale() : tbVector3(1.0f, 1.0f, 1.0f);
    // Both half extents follow the x scale: a mirrored or stretched owner keeps a box of its width.
    *half = tbVector3(std::fabs(rect.extentX * kPixelsToUnits * scale.x),
                      std::fabs(rect.extentY * kPixelsToUnits * scale.x), kShapeDepth);
    *offset = tbVector3(rect.x * kPixelsToUnits * scale.x, rect.y * kPixelsToUnits * scale.y, 0.0f);
    const f32 angle = anim->GetAngle();
    if (angle != 0.0f) {
        const f32 c = std::cos(angle), s = std::sin(angle);
        const tbVector3 h = *half, o = *offset;
        *half = tbVector3(std::fabs(c * h.x - s * h.y), std::fabs(s * h.x + c * h.y), h.z);
        *offset = tbVector3(c * o.x - s * o.y, s * o.x + c * o.y, 0.0f);
    }
    if (tbPhysicsUtils::ArePositiveShapeOffsets()) {
        offset->x = std::fabs(offset->x);
        offset->y = std::fabs(offset->y);
    }
    return true;
}

/// A bundle whose frame lacks the rectangle is bad data: it is reported, and the caller gets no body.
void ReportMissingShape(const tbAnimComponent* anim, const char* shapeName) {
    tbLog("tbPhysicsUtils: Collision shape not supported: no rectangle \"%s\" in \"%s\"\n", shapeName ? shapeName : "",
          anim ? anim->GetPath() : "");
}

// A component with a body of fixed rotation: the shape every factory below starts from.
tbPhysicsComponentBox2D* NewComponentWithBody(tbPhysicsWorldComponent* world, int32 type, const tbVector3& position,
                                              f32 gravityScale, bool bullet) {
    tbPhysicsComponentBox2D* component = new tbPhysicsComponentBox2D(world, nullptr);
    tbPhysicsBodyDef def;
    def.type = type;
    def.position = position;
    def.fixedRotation = 1;
    def.bullet = bullet ? 1 : 0;
    def.gravityScale = gravityScale;
    component->CreateBody(def);
    return component;
}
}  // namespace

tbPhysicsCharacterBox2D* tbPhysicsUtils::CreateCharacterBody(tbPhysicsWorldComponent* pPhysicsWorld, tbActor* owner,
                                                             const tbCharacterBodyDef& body) {
    const tbVector3& position = body.position;
    const tbVector3& halfExtents = body.halfExtents;
    const f32 gravityFactor = body.gravityFactor;
    TB_ASSERT(pPhysicsWorld);
    if (!pPhysicsWorld) return nullptr;
    tbPhysicsCharacterBox2D* character = new tbPhysicsCharacterBox2D(pPhysicsWorld, body.priority);
    tbPhysicsBodyDef def;
    def.type = tbPhysicsBodyDef::kKinematic;
    def.position = position;
    def.fixedRotation = 1;
    def.gravityScale = gravityFactor;
    character->CreateBody(def);
    character->AddBoxShape(tbPhysicsBoxDef(halfExtents).Friction(0.3f).Density(1.0f));
    character->SetUserIndex(reinterpret_cast<intptr_t>(owner));
    const tbVector3 centre(position.x, position.y + halfExtents.y + kOwnerLift, position.z);
    if (owner)
        PlaceOwner(owner, centre);
    else if (body.placeBody)
        character->SetPosition(centre);
    character->m_acceleration.y = kStandardGravity * gravityFactor;
    return character;
}

bool tbPhysicsUtils::s_positiveShapeOffsets = false;

tbPhysicsCharacterBox2D* tbPhysicsUtils::CreateCharacterFromAnimShape(tbPhysicsWorldComponent* world, tbActor* owner,
                                                                      const tbAnimShapeBodyDef& def) {
    tbAnimComponent* anim = def.anim;
    const char* shapeName = def.shapeName;
    tbVector3 half, offset;
    if (!ReadAnimShape(anim, owner, shapeName, &half, &offset)) {
        ReportMissingShape(anim, shapeName);
        return nullptr;
    }
    if (def.outHalfExtents) *def.outHalfExtents = half;
    tbPhysicsCharacterBox2D* character = CreateCharacterBody(
        world, owner,
        tbCharacterBodyDef(def.position, half).Gravity(def.gravityFactor).Priority(def.priority).PlaceBody());
    if (character) anim->SetOffset(anim->GetOffset() - offset);
    return character;
}

tbPhysicsComponentBox2D* tbPhysicsUtils::CreateBodyFromAnimShape(tbPhysicsWorldComponent* world, tbActor* owner,
                                                                 const tbAnimShapeBodyDef& def) {
    tbAnimComponent* anim = def.anim;
    tbVector3 half, offset;
    if (!ReadAnimShape(anim, owner, def.shapeName, &half, &offset)) {
        ReportMissingShape(anim, def.shapeName);
        return nullptr;
    }
    if (def.outHalfExtents) *def.outHalfExtents = half;
    tbPhysicsComponentBox2D* body = CreateBoxBody(world, owner,
                                                  tbBoxBodyDef(def.position, half)
                                                      .Gravity(def.gravityFactor)
                                                      .Filter(def.category, def.mask)
                                                      .Static(def.isStatic));
    if (body) anim->SetOffset(anim->GetOffset() - offset);
    return body;
}

tbPhysicsComponentBox2D* tbPhysicsUtils::CreateBoxBody(tbPhysicsWorldComponent* pPhysicsWorld, tbActor* owner,
                                                       const tbBoxBodyDef& def) {
    const tbVector3& position = def.position;
    const tbVector3& halfExtents = def.halfExtents;
    TB_ASSERT(pPhysicsWorld);
    if (!pPhysicsWorld) return nullptr;
    tbPhysicsComponentBox2D* component =
        NewComponentWithBody(pPhysicsWorld, def.isStatic ? tbPhysicsBodyDef::kStatic : tbPhysicsBodyDef::kDynamic,
                             position, def.gravityScale, false);
    component->AddBoxShape(tbPhysicsBoxDef(halfExtents).Friction(1.0f).Density(1.0f).Filter(def.category, def.mask));
    component->SetUserIndex(reinterpret_cast<intptr_t>(owner));
    if (owner) PlaceOwner(owner, tbVector3(position.x, position.y + halfExtents.y, position.z));
    return component;
}

tbPhysicsComponentBox2D* tbPhysicsUtils::CreateBoxComponent(const tbVector3& position, const tbVector3& halfExtents,
                                                            tbPhysicsWorldComponent* pPhysicsWorld, intptr_t userWord,
                                                            bool solid) {
    TB_ASSERT(pPhysicsWorld);
    if (!pPhysicsWorld) return nullptr;
    tbPhysicsComponentBox2D* component =
        NewComponentWithBody(pPhysicsWorld, tbPhysicsBodyDef::kDynamic, position, 0.0f, false);
    component->AddBoxShape(tbPhysicsBoxDef(halfExtents).Sensor(!solid));
    component->SetFlagBit(kFlagSensorReport);
    component->SetUserIndex(userWord);
    return component;
}

tbPhysicsComponentBox2D* tbPhysicsUtils::CreateBulletBody(const tbVector3& position, const tbVector3& halfExtents,
                                                          tbPhysicsWorldComponent* pPhysicsWorld, intptr_t userWord) {
    TB_ASSERT(pPhysicsWorld);
    if (!pPhysicsWorld) return nullptr;
    tbPhysicsComponentBox2D* component =
        NewComponentWithBody(pPhysicsWorld, tbPhysicsBodyDef::kDynamic, position, 0.0f, true);
    component->AddBoxShape(tbPhysicsBoxDef(halfExtents).Density(0.1f));
    component->SetUserIndex(userWord);
    return component;
}

tbVector3 tbPhysicsUtils::ComputeLaunchVelocity(const tbVector3& from, const tbVector3& to, f32 gravity, f32 minUpSpeed,
                                                bool preferLater) {
    const f32 dh = to.y - from.y;
    const f32 dx = to.x - from.x;
    f32 u = minUpSpeed;
    if (dh > 0.0f) u = std::sqrt(std::fmax(0.0f, -2.0f * gravity * dh)) + minUpSpeed * 0.5f;
    if (std::fabs(gravity) < kTinyGravity) {
        // Without gravity the throw goes straight: it reaches a higher target while rising.
        if (u > 0.0f && dh > 0.0f) return tbVector3(dx / (dh / u), u, 0.0f);
        return tbVector3(0.0f, minUpSpeed, 0.0f);
    }
    const f32 d = std::sqrt(std::fabs(u * u + 2.0f * gravity * dh));
    const f32 t1 = (d - u) / gravity;
    const f32 t2 = (-u - d) / gravity;
    f32 t = 0.0f;
    if (t1 > 0.0f && t2 > 0.0f)
        t = preferLater ? std::fmax(t1, t2) : std::fmin(t1, t2);
    else if (t1 > 0.0f)
        t = t1;
    else if (t2 > 0.0f)
        t = t2;
    else
        return tbVector3(0.0f, minUpSpeed, 0.0f);
    return tbVector3(dx / t, u, 0.0f);
}

tbVector3 tbPhysicsUtils::ComputeArcVelocity(const tbVector3& from, const tbVector3& to, f32 gravity) {
    const f32 d = from.x - to.x;
    const f32 g = std::fabs(gravity);
    if (std::fabs(d) < kTinyGravity || g < kTinyGravity) return tbVector3();
    const f32 s = d > 0.0f ? 1.0f : -1.0f;
    const f32 vx = std::sqrt(g * std::fabs(d) * 0.5f);
    const f32 t = std::fabs(d) / vx;
    return tbVector3(-s * vx, (to.y - from.y) / t + 0.5f * g * t, 0.0f);
}

f32 tbPhysicsUtils::SpeedForDistance(f32 time, f32 acceleration, f32 distance) {
    if (time == 0.0f) return 0.0f;
    return distance / time - acceleration * time * 0.5f;
}

tbVector3 tbPhysicsUtils::DisplacementAfterTime(const tbVector3& v, const tbVector3& a, f32 t) {
    return tbVector3(v.x * t + a.x * t * t * 0.5f, v.y * t + a.y * t * t * 0.5f, v.z * t + a.z * t * t * 0.5f);
}

tbVector3 tbPhysicsUtils::Extrapolate(const tbVector3& position, const tbVector3& velocity, f32 time) {
    return position + velocity * time;
}

tbVector3 tbPhysicsUtils::RateOfChange(const tbVector3& from, const tbVector3& to, f32 time) {
    if (time == 0.0f) return tbVector3();
    return (to - from) * (1.0f / time);
}

void tbPhysicsUtils::SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& velocity) {
    if (!body) return;
    if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
        static_cast<tbPhysicsCharacterBox2D*>(body)->SetVelocity(velocity);
    } else {
        body->SetLinearVelocity(velocity);
    }
}

tbVector3 tbPhysicsUtils::GetBodyVelocity(const tbPhysicsComponentBox2D* body) {
    if (!body) return tbVector3();
    if (!tbPhysicsCharacterBox2D::IsCharacter(body)) return body->GetLinearVelocity();
    return static_cast<const tbPhysicsCharacterBox2D*>(body)->GetVelocity();
}
