#include "towns/CardHouseCrowd.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "towns/CardHouseCrowdMember.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

struct CrowdWallNames {
    const char* layer;
    const char* collision;
};
constexpr CrowdWallNames kCrowdWalls[CardHouseCrowd::kWallCount] = {{"PF_L", "collision_hard_l"},
                                                                    {"PF_R", "collision_hard_r"}};
constexpr f32 kCrowdWindStrength = 190.0f, kCrowdWindRange = 25.0f;

/// Calls `fn` with each body of a wall's collision layer; none without level or layer.
template <typename Fn>
void CrowdForEachWallBody(tbEnv* env, int32 collisionLayer, Fn fn) {
    tbLevel* level = env ? env->GetLevel() : nullptr;
    if (!level || collisionLayer < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(collisionLayer);
    const uint32 count = level->GetLayerBodyCount(collisionLayer);
    for (uint32 b = 0; bodies && b < count; ++b) {
        if (bodies[b]) fn(bodies[b]);
    }
}
constexpr f32 kCrowdWaitMin = 5.0f, kCrowdWaitMax = 15.0f;
const tbVector3 kCrowdGateOpen(0.0f, 6.4f, 0.0f);
constexpr f32 kCrowdGateTime = 0.5f;
constexpr uint32 kCrowdGateOpenCurve = 1, kCrowdGateCloseCurve = 0;
constexpr f32 kCrowdShake = 4.0f, kCrowdShakeTime = 0.25f;
constexpr int32 kCrowdGateSound = 113, kCrowdGateStopSound = 196, kCrowdLeaderSound = 241;
constexpr int32 kCrowdRunSound = 118, kCrowdRunEndSound = 119;
constexpr f32 kCrowdLeaderTime = 1.0f;
constexpr f32 kCrowdSpacing = 1.6f * 1.2f, kCrowdJitter = 0.3f;
constexpr f32 kCrowdRunEnd = 3.5f, kCrowdRunTime = 6.0f;
constexpr f32 kCrowdWindBelow = 1.0f, kCrowdWindAbove = 2.0f, kCrowdWindDepth = 10.0f;

}  // namespace

CardHouseCrowd::CardHouseCrowd(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint), m_state(this) {
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_wind.m_strength = kCrowdWindStrength;
    m_wind.m_maxSpeed = kCrowdWindRange;
    for (int32 i = 0; i < kMemberCount; ++i) {
        // Hidden, so that the spectators' bundles stay loaded between runs.
        m_preload[i] = new tbAnimComponent(&passWorld);
        m_preload[i]->SetAnimResource(CardHouseCrowdMember::GetType(i).anim);
        m_preload[i]->SetVisible(false);
        AddComponent(m_preload[i], true);
    }
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    // The crowd belongs to the versus stage: anywhere else (no battle, no battle manager to say
    // when the match ends) it stays inert, and so it does when the stage events are off.
    const bool versus = screen && screen->IsModeBattle() && battle;
    const bool off = !versus || !battle->AreStageEventsOn();
    m_state.SetState(off ? kState_Off : kState_Waiting);
    TakeWalls();
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
        const int32 left = layers->IsSetup() ? layers->GetLayerIndex(kCrowdWalls[0].layer) : -1;
        if (left >= 0) layers->SetLayerVisible(left, true);
    }
}

CardHouseCrowd::~CardHouseCrowd() {
    LevelObjectUtil::StopSound(m_sound, kCrowdRunSound, false);
    m_wind.SetActive(false);
    for (const Wall& wall : m_walls) {
        CrowdForEachWallBody(GetEnv(), wall.collisionLayer, [&](tbPhysicsComponentBox2D* body) {
            body->SetPosition(body->GetPosition() - wall.offset);
            if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
                auto* character = static_cast<tbPhysicsCharacterBox2D*>(body);
                if (character->IsInManager()) character->RemoveFromManager();
            }
        });
    }
    for (tbActorRef& member : m_members) member.Set(nullptr);
    RemoveComponent(&m_state);
}

tbVector3 CardHouseCrowd::Marker(const char* name) const {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    return spawns ? spawns->GetMarkerPosition(name) : tbVector3();
}

bool CardHouseCrowd::IsMatchOver() const {
    const gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(GetEnv());
    return battle && battle->IsSlotInactive(-1);
}

void CardHouseCrowd::TakeWalls() {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    tbLevel* level = env ? env->GetLevel() : nullptr;
    for (int32 i = 0; i < kWallCount; ++i) {
        Wall& wall = m_walls[i];
        wall.layer = layers && layers->IsSetup() ? layers->GetLayerIndex(kCrowdWalls[i].layer) : -1;
        wall.collisionLayer = level ? level->FindLayerIndex(kCrowdWalls[i].collision) : -1;
        CrowdForEachWallBody(env, wall.collisionLayer, [&](tbPhysicsComponentBox2D* body) {
            body->GetCollisionFilter(wall.category, wall.mask);
            wall.category |= kGateCategory;
            if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
                auto* character = static_cast<tbPhysicsCharacterBox2D*>(body);
                character->SetVelocity(tbVector3());
                if (!character->IsInManager()) character->AddToManager();
            } else {
                body->SetLinearVelocity(tbVector3());
            }
        });
        CrowdForEachWallBody(env, wall.collisionLayer, [&](tbPhysicsComponentBox2D* body) {
            body->SetCollisionFilter(wall.category, wall.mask);
        });
    }
}

void CardHouseCrowd::MoveGates(f32 dt) {
    m_gateTween.Update(dt);
    const f32 t = m_gateTween.m_value;
    const tbVector3 offset = m_gateFrom + (m_gateTo - m_gateFrom) * t;
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    for (Wall& wall : m_walls) {
        wall.offset = offset;
        if (layers && wall.layer >= 0)
            layers->SetLayerOffset(wall.layer, wall.previous.x, wall.previous.y, wall.previous.z);
        const tbVector3 delta = offset - wall.previous;
        CrowdForEachWallBody(env, wall.collisionLayer, [&](tbPhysicsComponentBox2D* body) {
            if (dt != 0.0f) {
                const tbVector3 velocity = delta * (1.0f / dt);
                if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
                    auto* mover = static_cast<tbPhysicsCharacterBox2D*>(body);
                    mover->SetVelocity(velocity);
                    mover->SetStepTime(dt);
                } else {
                    body->SetLinearVelocity(velocity);
                }
            } else if (delta.x != 0.0f || delta.y != 0.0f || delta.z != 0.0f) {
                body->SetPosition(body->GetPosition() + delta);
            }
        });
        wall.previous = offset;
    }
}

void CardHouseCrowd::Update(float dt) {
    MoveGates(dt);
    tbActor::Update(dt);
}

tbActor* CardHouseCrowd::SpawnMember(int32 type, f32 x, f32 y, f32 z) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* member = new (std::nothrow) CardHouseCrowdMember(env, nullptr, tbVector3(x, y, z), &m_direction, type);
    if (member) env->AddActor(member);
    return member;
}

void CardHouseCrowd::OnEnterState() {
    m_wind.SetActive(false);
    switch (m_state.GetState()) {
        case kState_Waiting: m_nextRunDelay = tbRandom::Range(kCrowdWaitMin, kCrowdWaitMax); break;
        case kState_GatesOpen:
        case kState_GatesClose: {
            const bool open = m_state.GetState() == kState_GatesOpen;
            m_gateFrom = m_gateTo;
            m_gateTo = open ? kCrowdGateOpen : tbVector3();
            m_gateTween.Start(open ? kCrowdGateOpenCurve : kCrowdGateCloseCurve, kCrowdGateTime);
            if (open) LevelObjectUtil::ShakeCamera(GetEnv(), kCrowdShake, kCrowdShakeTime);
            LevelObjectUtil::PlaySound(m_sound, kCrowdGateSound);
            break;
        }
        case kState_Leader: {
            m_direction = (tbRandom::Next() & 1u) ? 1.0f : -1.0f;
            m_start = Marker(m_direction > 0.0f ? "crowd_l" : "crowd_r");
            m_leaderType = int32(tbRandom::Next() % 4u);
            if (auto* leader =
                    static_cast<CardHouseCrowdMember*>(SpawnMember(m_leaderType, m_start.x, m_start.y, m_start.z))) {
                // The leader runs from its own first frame: its state is entered on its first update.
                leader->SetLeader(true);
            }
            LevelObjectUtil::PlaySound(m_sound, kCrowdLeaderSound);
            break;
        }
        case kState_Stampede: {
            for (tbActorRef& member : m_members) member.Set(nullptr);
            int32 types[CardHouseCrowdMember::kTypeCount - 1];
            int32 n = 0;
            for (int32 type = 0; type < CardHouseCrowdMember::kTypeCount; ++type) {
                if (type != m_leaderType) types[n++] = type;
            }
            ObjectUtil::ShuffleArray(n, types);
            f32 x = m_start.x;
            for (int32 i = 0; i < n && i < kMemberCount; ++i) {
                x += -m_direction * kCrowdSpacing + tbRandom::Range(-kCrowdJitter, kCrowdJitter);
                m_members[i].Set(SpawnMember(types[i], x, m_start.y, m_start.z));
            }
            m_endPlayed = 0;
            LevelObjectUtil::PlaySound(m_sound, kCrowdRunSound);
            break;
        }
        default: break;
    }
}

void CardHouseCrowd::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Waiting:
            if (m_state.GetTimeInState() >= m_nextRunDelay && !IsMatchOver()) m_state.SetState(kState_GatesOpen);
            break;
        case kState_GatesOpen:
            if (m_gateTween.IsDone()) {
                LevelObjectUtil::PlaySound(m_sound, kCrowdGateStopSound);
                m_state.SetState(IsMatchOver() ? kState_GatesClose : kState_Leader);
            }
            break;
        case kState_Leader:
            if (m_state.GetTimeInState() > kCrowdLeaderTime) m_state.SetState(kState_Stampede);
            break;
        case kState_Stampede: {
            f32 lo = m_start.x, hi = m_start.x;
            bool any = false;
            for (const tbActorRef& member : m_members) {
                const tbActor* actor = member.Get();
                if (!actor) continue;
                const f32 x = actor->GetPosition().x;
                lo = any ? (x < lo ? x : lo) : x;
                hi = any ? (x > hi ? x : hi) : x;
                any = true;
            }
            const tbVector3 centre((lo + hi) * 0.5f, m_start.y + (kCrowdWindAbove - kCrowdWindBelow) * 0.5f, 0.0f);
            m_wind.SetArea(
                tbShape(centre, (hi - lo) * 0.5f, (kCrowdWindAbove + kCrowdWindBelow) * 0.5f, kCrowdWindDepth));
            m_wind.m_direction = tbVector3(m_direction, 0.0f, 0.0f);
            m_wind.SetActive(true);
            if (!m_endPlayed && m_state.GetTimeInState() > kCrowdRunEnd) {
                m_endPlayed = 1;
                LevelObjectUtil::StopSound(m_sound, kCrowdRunSound, false);
                LevelObjectUtil::PlaySound(m_sound, kCrowdRunEndSound);
            }
            if (m_state.GetTimeInState() > kCrowdRunTime) m_state.SetState(kState_GatesClose);
            break;
        }
        case kState_GatesClose:
            if (m_gateTween.IsDone()) {
                LevelObjectUtil::PlaySound(m_sound, kCrowdGateStopSound);
                LevelObjectUtil::ShakeCamera(GetEnv(), kCrowdShake, kCrowdShakeTime);
                m_state.SetState(kState_Waiting);
            }
            break;
        default: break;
    }
}
