#include "objects/LayerLauncher.h"

#include <cmath>

#include "app/tbGameFlow.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingRoom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kLayerLauncherCategory_Moving = kPhysCategory_Platform;
constexpr uint32 kMask_Solids = kPhysCategory_Level;
constexpr uint32 kLayerLauncherAttackMask = 1;
constexpr uint32 kLayerLauncherDefenseMask = 4;
constexpr int32 kEffect_Poof = 0;
constexpr int32 kRoomsSearched = 16;
constexpr uint32 kHit_Pierced = 0x40001;
constexpr uint32 kLayerLauncherHit_Struck = 0x45;
constexpr int32 kType_KingRoll = 35;
const tbVector3 kLayerLauncherBoxHalf(0.8f, 0.8f, 2.0f);

constexpr AttackDef kLayerLauncherAttack = {1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0, nullptr, 0.0f};

void CentreBox(tbShape* box, const tbVector3& at) {
    if (box) box->SetCenter(at);
}

}  // namespace

LayerLauncher::LayerLauncher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_combat = new CombatCore(this);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    const tbVector3 at(position.x, position.y + 0.8f, position.z);
    SetPosition(at);
    m_state.SetState(kState_Wait);

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(at, tbVector3(kHalf, kHalf, kHalf)).Filter(kLayerLauncherCategory_Moving, kMask_Solids));
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetGravityScale(0.0f);
            m_body->SetCollisionFilter(kLayerLauncherCategory_Moving, kMask_Solids);
            m_body->SetContactListener(this);
            m_body->SetStatic();
            AttachPhysicsComponent(m_body, true);
        }
        SetPosition(at);
    }

    m_combat->Init(env, nullptr, 1.0f, 0, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kLayerLauncherAttack);
    m_combat->SetRoundUpDamage(true);
    if (AttackShape* attack = m_combat->GetAttackShape())
        attack->SetBox(new tbShape(at, kLayerLauncherBoxHalf.x, kLayerLauncherBoxHalf.y, kLayerLauncherBoxHalf.z), 0);
    if (DefenseShape* defense = m_combat->GetDefenseShape())
        defense->SetBox(new tbShape(at, kLayerLauncherBoxHalf.x, kLayerLauncherBoxHalf.y, kLayerLauncherBoxHalf.z), 0);
    AddComponent(m_combat, true);
    AddComponent(m_sound, true);

    if (spawnPoint) {
        if (spawnPoint->HasProperty("DISTANCE"))
            m_distance = spawnPoint->GetPropertyFloat("DISTANCE", 0.0f) * kTileUnit;
        m_time = spawnPoint->GetPropertyFloat("TIME", kDefaultTime);
        m_elevatorBlock = spawnPoint->HasProperty("ELEVATOR_BLOCK");
    }
    const uint32 hero = LevelObjectUtil::GetHeroType();
    if (tbGameFlow::GetState() == GAMESTATE_TOWER_OF_END_4 &&
        (hero == kPlayerType_Devedid || hero == kPlayerType_Zova) && env) {
        tbActor* rooms[kRoomsSearched];
        m_inMovingRoom = env->FindActorsByType(kRoomsSearched, rooms, MovingRoom::kTypeKey) > 0;
    }

    if (!m_tile.SetLayer(env, spawnPoint ? spawnPoint->GetProperty("LAYER") : nullptr, "LayerLauncher")) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.Restore(spawnPoint, at, false, false);
    if (!m_tile.Lift(spawnPoint, at, false)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.BuildQuad(kHalf);
    m_tile.SetDrawPosition(at);
    m_tile.Show(&passWorld);
    m_depth = 0.0f;
}

LayerLauncher::~LayerLauncher() { RemoveComponent(&m_state); }

tbVector3 LayerLauncher::GetVelocity() const { return m_body ? m_body->GetLinearVelocity() : tbVector3(); }

void LayerLauncher::FollowMovingRoom() {
    if (!m_inMovingRoom) return;
    const MovingRoom* room = MovingRoom::Find(GetEnv());
    if (!room) return;
    m_tile.GetMesh().m_stencilTest = 1;
    if (room->GetMotion() != 0.0f) m_state.SetTimeInState(0.0f);
    if (!m_elevatorBlock) return;
    if (!room->IsHalted()) {
        m_state.SetTimeInState(0.0f);
        if (m_body) m_body->SetCollisionFilter(0, 0);
        m_depth = kHiddenDepth;
    } else {
        if (m_body) m_body->SetCollisionFilter(kLayerLauncherCategory_Moving, kMask_Solids);
        m_depth = kFlyDepth;
    }
}

void LayerLauncher::Launch() {
    m_combat->SetMasks(kLayerLauncherDefenseMask, kLayerLauncherAttackMask);
    gkEnvPlayer* target = PlayerUtil::GetRandomActivePlayer();
    const tbActor* hero = target ? target->GetActor() : nullptr;
    if (!hero) {
        // Nobody to fly at: the block bursts where it is.
        m_state.SetState(kState_Burst);
        return;
    }
    if (m_body) m_body->SetDynamic();
    tbVector3 d = hero->GetPosition() - GetPosition();
    d.z = 0.0f;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    // A hero at the block's own place: straight up.
    const tbVector3 velocity = length > 0.0f ? d * (kSpeed / length) : tbVector3(0.0f, kSpeed, 0.0f);
    if (m_body) {
        m_body->SetLinearVelocity(velocity);
        m_body->SetCollisionFilter(0, 0);
    }
    m_depth = kFlyDepth;
    LevelObjectUtil::PlaySound(m_sound, kSound_Launch);
    m_tile.GetMesh().m_stencilTest = 0;
}

void LayerLauncher::OnEnterState() {
    tbEnv* env = GetEnv();
    switch (m_state.GetState()) {
        case kState_Tremble:
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(kShakeTime);
            LevelObjectUtil::PlaySound(m_sound, kSound_Tremble);
            break;
        case kState_Fly: Launch(); break;
        case kState_Burst:
            m_tile.Hide();
            if (env) env->AddActor(new AnimEffect(env, GetPosition(), kEffect_Poof, 0));
            break;
        case kState_Gone:
            // The spawn point is marked removed: the tile stays out of the layer.
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void LayerLauncher::UpdateState() {
    const tbVector3 at = GetPosition();
    const tbVector3& shake = m_shake.GetOffset();
    m_tile.SetDrawPosition(tbVector3(at.x + shake.x, at.y + shake.y, at.z + m_depth));
    CentreBox(m_combat->GetAttackShape() ? m_combat->GetAttackShape()->GetBox(0) : nullptr, at);
    CentreBox(m_combat->GetDefenseShape() ? m_combat->GetDefenseShape()->GetBox(0) : nullptr, at);
    FollowMovingRoom();

    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_distance == 0.0f) {
                if (m_state.GetTimeInState() > m_time) m_state.SetState(kState_Tremble);
            } else if (PlayerUtil::FindActivePlayerNearX(at, m_distance, false)) {
                m_state.SetState(kState_Tremble);
            }
            break;
        case kState_Tremble:
            m_shake.Update(GetDeltaTime());
            if (m_shake.GetTimeLeft() <= 0.0f) m_state.SetState(kState_Fly);
            break;
        case kState_Fly:
            if (camera && (!camera->IsPointOnScreen(at.x, at.y, at.z, -kHalf, false) ||
                           camera->IsAboveView(at.y, -2.0f, 1.0f, false))) {
                m_state.SetState(kState_Burst);
            }
            break;
        case kState_Burst: m_state.SetState(kState_Gone); break;
        default: break;
    }
}

void LayerLauncher::OnCollision(const tbCollisionContact& contact) {
    (void)contact;
    if (m_state.GetState() == kState_Fly && m_state.GetTimeInState() > kFlightGrace) m_state.SetState(kState_Burst);
}

uint32 LayerLauncher::GetHitFlags(const AttackData& attack) {
    return attack.GetType() == kType_KingRoll ? kHit_Pierced : kLayerLauncherHit_Struck;
}

void LayerLauncher::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kState_Fly) m_state.SetState(kState_Burst);
}

void LayerLauncher::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() == kState_Fly) m_state.SetState(kState_Burst);
}
