#include "heroes/DoroDoduzuCrown.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kCrownDepth = 0.75f;
constexpr f32 kCrownPivotY = -0.55f;
constexpr uint32 kCrownMask = 33479u;
constexpr f32 kCrownBounceCooldown = 0.1f;
constexpr int32 kCrownBouncesToRest = 3;
constexpr int32 kCrownVariantRecord = 40;

}  // namespace

DoroDoduzuCrown::DoroDoduzuCrown(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 palette,
                                 bool baron)
    : tbActor(screen, nullptr), m_state(this) {
    SetFlag(3);
    SetPosition(position);
    AddComponent(&m_state, false);
    const char* bundle = kBundle;
    const tbTexture* texture = nullptr;
    if (baron) {
        bundle = kBaronBundle;
    } else if (palette >= 0) {
        texture = PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
    } else if (const char* variant = BodySwap::GetVariantPath(kCrownVariantRecord, 0)) {
        bundle = variant;
    }
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(bundle, texture);
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, kCrownPivotY, kCrownDepth));
    AddComponent(m_anim, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(screen)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(2.5f).Priority(3));
        if (m_body) {
            m_body->SetCollisionFilter(0, kCrownMask);
            m_body->SetVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_previousVelocity = velocity;
    m_state.SetState(kState_Flying);
}

DoroDoduzuCrown::~DoroDoduzuCrown() { RemoveComponent(&m_state); }

void DoroDoduzuCrown::AddLightningFlash() {
    auto* flash = new (std::nothrow) LightningFlashComponent(this);
    if (!flash) return;
    flash->SetTargets(this, m_anim);
    AddComponent(flash, true);
}

void DoroDoduzuCrown::Vanish() {
    if (IsDestroyPending()) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new AnimEffect(env, GetPosition(), 0, false));
    Destroy();
}

void DoroDoduzuCrown::PlaceSprite() {
    // The sprite turns about its pivot below the body's centre.
    const f32 c = std::cos(m_angle), s = std::sin(m_angle);
    if (m_anim) {
        m_anim->SetOffset(tbVector3(-kCrownPivotY * s, kCrownPivotY * c, kCrownDepth));
        m_anim->SetAngle(m_angle);
    }
}

void DoroDoduzuCrown::Update(float dt) {
    if (m_vanishTimer > 0.0f) {
        m_vanishTimer -= dt;
        if (m_vanishTimer <= 0.0f) {
            m_vanishTimer = 0.0f;
            Vanish();
            return;
        }
    }
    tbActor::Update(dt);
}

void DoroDoduzuCrown::OnEnterState() {
    if (m_state.GetState() == kState_Flying) {
        if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
        // The body takes its throw once it is in the world.
        if (m_body) m_body->SetVelocity(m_previousVelocity);
        return;
    }
    m_angle = 0.0f;
    if (m_body) m_body->SetVelocity(tbVector3());
    PlaceSprite();
}

void DoroDoduzuCrown::UpdateState() {
    if (m_state.GetState() != kState_Flying || !m_body) return;
    const f32 dt = m_state.GetDeltaTime();
    if (m_bounceCooldown > 0.0f) m_bounceCooldown = m_bounceCooldown > dt ? m_bounceCooldown - dt : 0.0f;
    tbVector3 v = m_body->GetVelocity();
    m_tumbleTimer -= dt;
    if (m_tumbleTimer <= 0.0f) {
        // A quarter turn against the motion: clockwise while it flies right.
        m_angle += v.x > 0.0f ? -kHalfPi : kHalfPi;
        PlaceSprite();
        m_tumbleTimer = kTumbleStep;
    }
    if (m_anim) {
        if (!m_shone && m_previousVelocity.y >= 0.0f && v.y <= 0.0f && m_state.GetTimeInState() > 0.0f) {
            m_shone = true;
            m_anim->PlaySequence("shine", 1, 1.0f, true);
        } else if (m_anim->HasFinished("shine")) {
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        }
    }
    if (m_body->IsTouchingWallLeft() || m_body->IsTouchingWallRight()) {
        // A wall sends it back as fast as it came.
        const f32 speed = std::fabs(v.x) > 0.0f ? std::fabs(v.x) : std::fabs(m_previousVelocity.x);
        v.x = m_body->IsTouchingWallLeft() ? speed : -speed;
    }
    if (m_body->IsOnGround() && m_bounceCooldown <= 0.0f) {
        v.y = -0.5f * m_previousVelocity.y;
        v.x *= 0.5f;
        ++m_bounces;
        m_bounceCooldown = kCrownBounceCooldown;
    }
    m_body->SetVelocity(v);
    if (m_bounces > kCrownBouncesToRest) {
        m_body->SetVelocity(tbVector3());
        m_state.SetState(kState_Resting);
        return;
    }
    m_previousVelocity = v;
    if (m_state.GetTimeInState() > kFlightTime) Vanish();
}
