#include "enemies/VevavuzuFishSpit.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef VevavuzuFishSpit::kSpitAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {

constexpr f32 kSpitDepth = 0.8f;
constexpr uint32 kSpitMask = 0x82C7;
constexpr f32 kSpitStraightBelow = 1.0f;
constexpr f32 kIchorHalfPi = 1.57079633f;
constexpr int32 kSpitSparkKind = 0;

}  // namespace

f32 VevavuzuFishSpit::MinUpSpeed(f32 targetY, f32 viewTop, f32 extraLift) {
    return extraLift + (targetY <= viewTop - kHighBelowTop ? kHighLift : kLowLift);
}

VevavuzuFishSpit::VevavuzuFishSpit(tbEnv* env, const tbVector3& position, const tbVector3& target, int32 first,
                                   int32 second, f32 extraLift)
    : EnemyShot(env, nullptr), m_target(target), m_first(first), m_second(second), m_state(this) {
    SetPosition(position);
    SetCullMode(kCull_OutsideActive);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kSpitDepth));
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    }
    m_pAnim->PlaySequence("ichorAngle", -1, 1.0f, true);
    // Aimed under the view's top when there is a camera; with none the throw takes the low lift.
    f32 viewTop = target.y;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        viewTop = view.GetMax().y;
    }
    const tbVector3 velocity = tbPhysicsUtils::ComputeLaunchVelocity(position, target, kGravity,
                                                                     MinUpSpeed(target.y, viewTop, extraLift), true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(1.0f));
    }
    if (m_body) {
        m_body->SetCollisionFilter(0, kSpitMask);
        m_body->SetVelocity(velocity);
        m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
        m_body->SetContactListener(this);
        AttachPhysicsComponent(m_body, true);
    } else {
        tbLog("VevavuzuFishSpit: \"%s\" lacks \"world_collision\"; the spit bursts at once\n", kBundle);
    }
    AddSound();
    SetUpCombat(env, 4, 1, &kSpitAttack);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_state, false);
    m_state.ForceState(m_body ? kSpit_Fly : kSpit_Burst);
}

VevavuzuFishSpit::~VevavuzuFishSpit() { RemoveComponent(&m_state); }

tbVector3 VevavuzuFishSpit::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

uint32 VevavuzuFishSpit::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kSpit_Burst) return 0;
    switch (attack.GetType()) {
        case 4:
        case 28:
        case 34:
        case 40: return 0;
        default: return 1;
    }
}

void VevavuzuFishSpit::OnKilled(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kSpit_Burst);
}

void VevavuzuFishSpit::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kSpit_Burst);
}

void VevavuzuFishSpit::OnCollision(const tbCollisionContact& contact) {
    (void)contact;
    m_state.SetState(kSpit_Burst);
}

void VevavuzuFishSpit::OnEnterState() {
    if (m_state.GetState() != kSpit_Burst) return;
    m_combat.SetMasks(0, 0);
    if (tbEnv* env = GetEnv()) {
        env->AddActor(new SpakEffect(env, GetPosition(), ApplyFacing(1.0f), kSpitSparkKind, 0.0f));
    }
    SetFlag(kFlag_DestroyPending);
}

void VevavuzuFishSpit::UpdateState() {
    if (m_state.GetState() != kSpit_Fly) return;
    const tbVector3 v = GetVelocity();
    // The glob faces against its flight.
    if (v.x > 0.0f) FaceLeft();
    if (v.x < 0.0f) FaceRight();
    if (std::fabs(v.y) < kSpitStraightBelow) {
        m_pAnim->PlaySequence("ichorStraight", -1, 1.0f, false);
        m_pAnim->SetAngle(0.0f);
    } else {
        m_pAnim->PlaySequence("ichorAngle", -1, 1.0f, false);
        m_pAnim->SetAngle(v.y < 0.0f ? 0.0f : -ApplyFacing(kIchorHalfPi));
    }
}
