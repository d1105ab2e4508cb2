#include "objects/RollerPlatform.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/TiledRectAnimSeq.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kRollerTileSize = 1.6f;
constexpr f32 kRollerDepth = 3.0f;
constexpr uint32 kRollerFollowFlags = 5;
/// A lifted character lands this far above the band.
constexpr f32 kRollerLandGap = 0.005f;
/// A character moving up faster than this passes through (with a contact normal).
constexpr f32 kRollerRiseTolerance = 0.001f;

}  // namespace

RollerPlatform::RollerPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    const tbVector3 half(std::fabs(size.x * 0.05f), std::fabs(size.y * 0.05f), 0.0f);
    m_box = tbShape(position, half.x, half.y, 0.0f);
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position - tbVector3(0.0f, half.y, 0.0f), half));
    }
    SetPosition(position);
    if (m_body) {
        m_body->m_acceleration = tbVector3();
        m_body->m_pusher = 1;
        m_body->SetCollisionFlags(kCollisionFlags, 0);
        m_body->SetContactListener(this);
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_body, true);
    }

    m_tiles = new TiledRectAnimSeq();
    TiledRectAnimSeq& t = *m_tiles;
    t.m_anbPath = kBundle;
    t.m_topLeftAnim = "cornerUL";
    t.m_topRightAnim = "cornerUR";
    t.m_bottomLeftAnim = "bottomLL";
    t.m_bottomRightAnim = "bottomLR";
    t.m_topAnim = "top";
    t.m_bottomAnim = "bottom";
    t.m_centerAnim = "bottom";
    // No default edge piece: the left and right edge tiles play nothing.
    t.m_cornerAnim = t.m_barAnim = nullptr;
    t.SetRenderPass(&passWorld);
    t.Build(int32(2.0f * half.x / kRollerTileSize), int32(2.0f * half.y / kRollerTileSize), true);
    t.AttachTo(&GetTransform(), kRollerFollowFlags);
    t.SetPosition(-half.x, half.y, kRollerDepth);
    AddComponent(m_tiles, true);

    const f32 push = spawnPoint ? spawnPoint->GetPropertyFloat("PUSH_SPEED", 0.0f) : 0.0f;
    m_pushVelocity = tbVector3(0.0f, push == 0.0f ? kDefaultPushSpeed : push, 0.0f);
    m_pushStep = m_pushVelocity * (1.0f / 60.0f);
    if (m_body) {
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(kCategory, 0);
    }
}

void RollerPlatform::Update(float dt) {
    m_pushStep = m_pushVelocity * dt;
    tbActor::Update(dt);
}

bool RollerPlatform::PushCharacter(const tbPhysicsComponentBox2D* roller, tbPhysicsCharacterBox2D* character,
                                   const tbVector3& normal) {
    if (!roller || !character) return false;
    const f32 characterBottom = character->GetPosition().y - character->GetHalfExtents().y;
    const f32 rollerBottom = roller->GetPosition().y - roller->GetHalfExtents().y;
    if (characterBottom < rollerBottom) return false;
    tbVector3 step = character->GetMovement();
    const bool noNormal = normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f;
    if (step.y > (noNormal ? 0.0f : kRollerRiseTolerance)) return false;
    const f32 oldStepY = step.y;
    step.y = 0.0f;
    const f32 rollerTop = roller->GetPosition().y + roller->GetHalfExtents().y;
    if (rollerTop <= characterBottom - oldStepY && !character->WasOnGround())
        step.y = rollerTop - characterBottom - kRollerLandGap;
    character->SetMovement(step + m_pushStep);
    return true;
}

void RollerPlatform::OnCollision(const tbCollisionContact& contact) {
    if (!contact.other) return;
    if (tbPhysicsCharacterBox2D::IsCharacter(contact.other)) {
        PushCharacter(m_body, static_cast<tbPhysicsCharacterBox2D*>(contact.other), contact.normal);
        return;
    }
    contact.other->SetVelocityY(m_pushVelocity.y * kLooseBodyFactor);
}
