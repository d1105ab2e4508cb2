#include "objects/SwitchButton.h"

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
#include "objects/MovingPlatform.h"
#include "player/EntitySplineComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSwitchButtonHealth = 1.0f;
constexpr uint32 kSwitchButtonDefenseMask = 4;
constexpr f32 kSwitchButtonMinTurn = 0.01f;

}  // namespace

int32 SwitchButton::OrientationOf(f32 r) {
    if (std::fabs(r) < kSwitchButtonMinTurn) return kOrient_Up;
    if (r > 1.4f && r < 1.6f) return kOrient_Left;
    if (r > -1.6f && r < -1.4f) return kOrient_Right;
    return kOrient_Down;
}

SwitchButton::SwitchButton(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, f32 rotation)
    : tbActor(env, point), m_state(this), m_orientation(OrientationOf(rotation)) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_switchId = point ? point->GetPropertyInt("ID", 0) : 0;
    m_rotation = rotation;
    m_platformName = point ? point->GetProperty("PLATFORM") : nullptr;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    SwitchManager* manager = screen ? screen->GetSwitchManager() : nullptr;
    if (!manager) {
        tbLog("SwitchButton: no switch manager on the screen; the button stays inert\n");
    } else if (!manager->IsValidChannel(m_switchId)) {
        tbLog("SwitchButton: \"ID\" %d is outside 0..%d; the button stays inert\n", m_switchId,
              SwitchManager::kChannelCount - 1);
    } else {
        m_pManager = manager;
    }

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->PlaySequence("up", -1, 1.0f, false);
    m_pAnim->SetAngle(rotation);
    m_pAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_pAnim, true);

    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    const bool block = point && point->HasProperty("S");
    if (block) {
        m_pAnim->SetOffset(tbVector3(0.0f, -kBlockHalf, kAnimDepth));
        if (world) {
            m_body = tbPhysicsUtils::CreateBoxBody(world, this,
                                                   tbBoxBodyDef(position, tbVector3(kBlockHalf, kBlockHalf, kBlockHalf))
                                                       .Filter(kBodyCategory, 0xFFFF)
                                                       .Static());
        }
        if (m_body) AttachPhysicsComponent(m_body, true);
        SetPosition(position + tbVector3(kBlockShift, kBlockShift, 0.0f));
    } else {
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kAnimDepth));
        if (world) {
            m_character = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision"));
        }
        m_body = m_character;
        if (m_character) {
            AttachPhysicsComponent(m_character, true);
            m_character->SetCollisionFilter(kBodyCategory, 0xFFFF);
        } else {
            SetPosition(position);
        }
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kSwitchButtonHealth, kSwitchButtonDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.ForceState(kState_Up);
}

SwitchButton::~SwitchButton() {
    // A button gone while held takes its press back, or its number would stay held.
    if (m_down && m_pManager) m_pManager->AddFirst(m_switchId, -1);
    RemoveComponent(&m_state);
}

uint32 SwitchButton::GetHitFlags(const AttackData&) { return 0; }

bool SwitchButton::IsPressed() const {
    if (!m_body) return false;
    switch (m_orientation) {
        case kOrient_Up: return m_body->IsTouchingCeiling();
        case kOrient_Down: return m_body->IsOnGround();
        default: break;
    }
    const bool left = m_orientation == kOrient_Left;
    if (left ? m_body->IsTouchingWallLeft() : m_body->IsTouchingWallRight()) return true;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbVector3 half = m_body->GetHalfExtents() * kSideBoxScale;
    const tbVector3 centre = m_body->GetPosition() + tbVector3(left ? -kSideBoxShift : kSideBoxShift, 0.0f, 0.0f);
    return world->QueryShape(tbShape(centre, half.x, half.y, half.z), kPresserCategory, 0, false, 0);
}

void SwitchButton::SignalClick(int32 lastCount, int32 below) {
    if (lastCount < below) {
        LevelObjectUtil::PlaySound(m_sound, kSoundClick);
        if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetFreezeTimer(kFreezeTime);
    }
    LevelObjectUtil::PlaySound(m_sound, kSoundSwitch);
}

void SwitchButton::OnEnterState() {
    if (m_state.GetState() == kState_Down) {
        m_pAnim->PlaySequence("down", -1, 1.0f, false);
        SignalClick(m_pManager->GetFirst(m_switchId), 1);
        m_pManager->AddFirst(m_switchId, 1);
        m_down = true;
        m_releaseTimer = 0.0f;
        return;
    }
    m_pAnim->PlaySequence("up", -1, 1.0f, false);
    if (m_down) {
        // Only the last button of the number to let go clicks.
        SignalClick(m_pManager->GetFirst(m_switchId), 2);
        m_pManager->AddFirst(m_switchId, -1);
        m_down = false;
    }
}

void SwitchButton::UpdateState() {
    if (!m_pManager) return;
    RidePlatform(GetDeltaTime());
    // A crate left on the button must keep it down: a sleeping pair reports no contact.
    if (m_character) m_character->SetAwake(true);
    if (m_state.GetState() == kState_Up) {
        if (IsPressed()) m_state.SetState(kState_Down);
        return;
    }
    if (IsPressed()) m_releaseTimer = 0.0f;
    m_releaseTimer += GetDeltaTime();
    const f32 release = m_orientation == kOrient_Down ? kDownRelease : kRelease;
    if (m_releaseTimer > release) m_state.SetState(kState_Up);
}

void SwitchButton::RidePlatform(f32) {
    MovingPlatform* ridden =
        LevelObjectUtil::FindSwitchPlatform(this, m_platformName, m_rotation, m_platform, m_platformOffset);
    if (!ridden) return;
    const tbVector3 wanted = ridden->GetPosition() + m_platformOffset;
    const bool jumping = ridden->GetPath() && ridden->GetPath()->IsSnapPending();
    if (jumping || !m_character || !ridden->GetBody()) {
        SetPosition(wanted);
        if (m_body) m_body->SetPosition(wanted);
        return;
    }
    m_character->SetMovement(ridden->GetBody()->GetMovement());
}
