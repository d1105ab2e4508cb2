#include "bosses/BoltBossIntroLightning.h"

#include "bosses/BoltBoss.h"
#include "bosses/LightningBeam.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kSeenValue = 1.0f;
constexpr f32 kWalkDistance = 3.5f, kSeenWalkDistance = 6.6f;
constexpr f32 kWalkTime = 1.4f, kSeenWalkTime = 0.5f;
constexpr f32 kWalkStrikeTime = 0.3f, kWalkStrikeOffset = 4.8f;
constexpr f32 kSeenBase = -1.2f;
constexpr f32 kReactTime = 0.65f, kEndTime = 2.2f;
constexpr int32 kMaxBlocks = 42;
constexpr int32 kBoltBossIntroLightningSound_Break = 417;
constexpr uint32 kBoltBossIntroLightningLevelMask = kPhysCategory_Level;

}  // namespace

const BoltBossIntroLightning::StrikeRow BoltBossIntroLightning::kStrikes[kStrikeCount] = {
    {0.25f, 1.6f}, {0.35f, -5.6f}, {0.4f, -3.2f}, {1.4f, 1.6f}, {1.4f, -1.6f}, {1.4f, 16.0f}, {1.4f, -16.0f},
};

BoltBossIntroLightning::BoltBossIntroLightning(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kState_Waiting);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_home = GetPosition();
    m_seen = spawnPoint && spawnPoint->GetKeptValue(0) >= kSeenValue;
}

BoltBossIntroLightning::~BoltBossIntroLightning() { RemoveComponent(&m_state); }

void BoltBossIntroLightning::StrikeAt(f32 offsetX) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!camera || !world) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 centre = view.GetCenterRef();
    const f32 x = centre.x + offsetX;
    const f32 halfH = view.GetHalfExtentsRef().y;
    const tbRayCastResult hit = world->RayCast(tbVector3(x, centre.y + halfH, 0.0f),
                                               tbVector3(x, centre.y - halfH, 0.0f), kBoltBossIntroLightningLevelMask);
    if (!hit.m_hit) return;
    tbVector3 cameraPosition;
    camera->GetPosition(&cameraPosition);
    GetEnv()->AddActor(new LightningBeam(GetEnv(), tbVector3(x, hit.m_point.y, cameraPosition.z)));
}

void BoltBossIntroLightning::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_WalkIn:
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            return;
        case kState_WallBroken: {
            if (tbSpawnPoint* sp = GetSpawnPoint()) sp->SetKeptValue(0, kSeenValue);
            PlayerUtil::SetEventFlagAllActive(true);
            PickupUtil::PlaySound(m_sound, kBoltBossIntroLightningSound_Break, -1.0f);
            tbActor* blocks[kMaxBlocks] = {};
            const uint32 n = GetEnv()->FindActorsByType(kMaxBlocks, blocks, BreakBlock::kTypeKey);
            for (uint32 i = 0; i < n; ++i) {
                auto* block = static_cast<BreakBlock*>(blocks[i]);
                block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
                const f32 r1 = tbRandom::UnitF();
                const f32 r2 = tbRandom::UnitF();
                block->Hit(-20.0f + 40.0f * r2, 10.0f + 30.0f * r1, 0.0f);
            }
            if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(10.0f, 0.6f);
            const tbLevel* level = GetEnv()->GetLevel();
            const int32 layer = level ? level->FindLayerIndex("collision_hard_break") : -1;
            if (layer < 0) {
                static bool s_noLayer = false;
                tbLogOnce(s_noLayer,
                          "BoltBossIntroLightning: the level has no \"collision_hard_break\" layer to open\n");
                return;
            }
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
            const uint32 count = level->GetLayerBodyCount(layer);
            for (uint32 b = 0; bodies && b < count; ++b) {
                if (bodies[b]) bodies[b]->SetCollisionFilter(0, 0);
            }
            return;
        }
        default: return;
    }
}

void BoltBossIntroLightning::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Waiting: {
            auto* screen = dynamic_cast<gkEnv*>(GetEnv());
            tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            if (spawns && spawns->GetSpawnBox().ContainsPoint(m_home)) m_state.SetState(kState_WalkIn);
            return;
        }
        case kState_WalkIn: {
            const bool inPlace =
                BoltBoss::WalkPlayersToScreenEdge(GetEnv(), true, m_seen ? kSeenWalkDistance : kWalkDistance);
            if (inPlace && t >= (m_seen ? kSeenWalkTime : kWalkTime)) {
                m_state.SetState(kState_Strikes);
                return;
            }
            if (!m_seen && m_state.PassedTime(kWalkStrikeTime)) StrikeAt(kWalkStrikeOffset);
            return;
        }
        case kState_Strikes: {
            const f32 base = m_seen ? kSeenBase : 0.0f;
            for (const StrikeRow& row : kStrikes) {
                if (base + row.time >= 0.0f && m_state.PassedTime(base + row.time)) StrikeAt(row.offsetX);
            }
            // A second visit's reaction time lies before the state began and never passes: the
            // shortened scene asks the players for no reaction.
            if (m_state.PassedTime(base + kReactTime)) PlayerUtil::RequestStateAllActive(kPlayerState_React);
            if (m_state.PassedTime(base + kEndTime)) m_state.SetState(kState_WallBroken, true);
            return;
        }
        default: return;
    }
}
