#include "objects/GoalMarkerSwitch.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kGoalMarkerSwitchHealth = 1.0f;
constexpr uint32 kGoalMarkerSwitchDefenseMask = 4;
constexpr f32 kAttackTimeout = 0.4f;
constexpr int32 kSoundPress = 146;
constexpr int32 kSoundSwitch = 250;

}  // namespace

int32 GoalMarkerSwitch::OrientationOf(f32 r) {
    if (std::fabs(r) < 0.01f) return kOrient_Floor;
    if (r > 1.4f && r < 1.6f) return kOrient_WallLeft;
    if (r > -1.6f && r < -1.4f) return kOrient_WallRight;
    return kOrient_Ceiling;
}

GoalMarkerSwitch::GoalMarkerSwitch(tbEnv* env, const tbVector3& position, f32 rotation)
    : tbActor(env, nullptr), m_state(this), m_orientation(OrientationOf(rotation)) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    m_pManager = screen ? screen->GetSwitchManager() : nullptr;
    TB_ASSERT(m_pManager, "GoalMarkerSwitch");
    AddComponent(&m_state, false);
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->PlaySequence("up", -1, 1.0f, false);
    m_pAnim->SetAngle(rotation);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kAnimDepth));
    m_pAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_pAnim, true);

    const f32 c = std::cos(rotation), s = std::sin(rotation);
    const tbVector3 place =
        position + tbVector3(c * kPlacementX - s * kPlacementY, s * kPlacementX + c * kPlacementY, 0.0f);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                              tbAnimShapeBodyDef(place, m_pAnim, "world_collision"));
    }
    if (m_body) {
        AttachPhysicsComponent(m_body, true);
        m_body->SetCollisionFilter(kBodyCategory, 0);
    } else {
        SetPosition(place);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kGoalMarkerSwitchHealth, kGoalMarkerSwitchDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    AttackDef attack;
    attack.m_pAttacker = this;
    attack.m_damageTimeout = kAttackTimeout;
    m_combat->SetAttack(attack);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.ForceState(kState_Up);
}

GoalMarkerSwitch::~GoalMarkerSwitch() { RemoveComponent(&m_state); }

bool GoalMarkerSwitch::IsPressed() const {
    if (!m_body) return false;
    switch (m_orientation) {
        case kOrient_Floor: return m_body->IsTouchingCeiling();
        case kOrient_WallLeft:
        case kOrient_WallRight: {
            const bool left = m_orientation == kOrient_WallLeft;
            if (left ? m_body->IsTouchingWallLeft() : m_body->IsTouchingWallRight()) return true;
            tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
            if (!world) return false;
            const tbVector3 half = m_body->GetHalfExtents() * kSideBoxScale;
            const tbVector3 centre =
                m_body->GetPosition() + tbVector3(left ? -kSideBoxShift : kSideBoxShift, 0.0f, 0.0f);
            return world->QueryShape(tbShape(centre, half.x, half.y, half.z), kHeroCategory, 0, false, 0);
        }
        default: return m_body->IsOnGround();
    }
}

void GoalMarkerSwitch::OnEnterState() {
    if (m_state.GetState() == kState_Down) {
        m_pAnim->PlaySequence("down", -1, 1.0f, false);
        LevelObjectUtil::PlaySound(m_sound, kSoundPress);
        LevelObjectUtil::PlaySound(m_sound, kSoundSwitch);
        m_pressed = 1;
        m_releaseTimer = 0.0f;
        return;
    }
    m_pAnim->PlaySequence("up", -1, 1.0f, false);
    m_pressed = 0;
    if (m_state.GetPreviousState() == kState_Down) LevelObjectUtil::PlaySound(m_sound, kSoundSwitch);
}

void GoalMarkerSwitch::UpdateState() {
    if (m_state.GetState() == kState_Up) {
        if (IsPressed()) m_state.SetState(kState_Down);
        return;
    }
    if (IsPressed()) m_releaseTimer = 0.0f;
    m_releaseTimer += m_state.GetDeltaTime();
    const f32 release = m_orientation == kOrient_Ceiling ? kCeilingRelease : kRelease;
    if (m_releaseTimer > release && m_state.GetUpdateCount() > 1) m_state.SetState(kState_Up);
}
