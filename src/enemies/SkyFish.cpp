#include "enemies/SkyFish.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSkyFishTwoPi = 6.2831855f;
constexpr f32 kSkyFishTile = 1.6f;
constexpr tbVector3 kSkyFishSpriteOffset(0.0f, 0.0f, -0.5f);
constexpr f32 kSkyFishHealth = 1.0f;
constexpr uint32 kSkyFishDefenseMask = 2, kSkyFishAttackMask = 1;
/// Neither the extra physics object nor the second shape: the fish has no body at all.
constexpr uint32 kSkyFishOwnFlags = 0xC0;
/// Attack types a burning fish shrugs off.
constexpr int32 kSkyFishFireProof[] = {4, 40, 28};
/// The dive: its lead-in after the school turns, its limit, the turn back, and the aim above
/// the target's feet.
constexpr f32 kSkyFishDiveLeadIn = 0.2f, kSkyFishDiveLimit = 1.0f, kSkyFishTurnBack = 0.2f, kSkyFishDiveAim = 0.2f;
constexpr f32 kSkyFishJiggle = 20.0f, kSkyFishJiggleScale = 0.1f;

}  // namespace

f32 SkyFish::PatrolStepFactor(f32 countdown, f32 straight, f32 turnTime) {
    if (!(straight > 0.0f) || !(turnTime > 0.0f)) return 1.0f;
    if (countdown > straight) return std::max(0.0f, 1.0f - (countdown - straight) / turnTime);
    if (countdown < 0.0f) return std::max(0.0f, 1.0f - (-countdown) / turnTime);
    return 1.0f;
}

SkyFish::SkyFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : EnemyEntity(env, spawnPoint, position), m_followerNode(this), m_leader(def.leader), m_index(def.index),
      m_base(position) {
    SetTypeKey(kTypeKey);
    m_lead = def.leader == nullptr;
    m_vertical = def.rotation != 0.0f;
    if (spawnPoint) {
        ReadKeys(*spawnPoint);
        m_spawnFlag = spawnPoint->GetFlag() ? 1 : 0;
    }
    if (def.leader) {
        m_patrolTime = def.leader->m_patrolTime;
        m_patrolOffset = def.leader->m_patrolOffset;
        m_fire = def.leader->m_fire;
        m_turnToPlayer = def.leader->m_turnToPlayer;
    }
    tbAnimComponent* anim =
        MakeSprite(m_lead ? kLeadBundle : (m_fire ? kFireBundle : kSmallBundle), kSkyFishSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f);
    if (m_lead) {
        SetPalette(kLeadPalette);
        if (PaletteManager::Exists()) {
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kLeadPalette, true));
        }
    }
    m_spriteOffset = anim->GetOffset();
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_jiggle.m_shakeX = m_jiggle.m_shakeY = 1;
    m_combat.Init(env, anim, kSkyFishHealth, kSkyFishDefenseMask, kSkyFishAttackMask);
    SetTouchAttack(true);
    m_combat.GetAttackData().SetAttacker(this);
    AddEnemyFlags(kSkyFishOwnFlags);
    SetCullMode(kCull_OnAreaChange);
    if (def.facing.x < 0.0f) FaceLeft();
    if (m_lead) {
        // A random lead is drawn within the school; a "RED" past it keeps every place for a follower.
        if (m_leadIndex < 0) m_leadIndex = int32(tbRandom::Next() % uint32(m_count));
        for (int32 i = 0; i < m_count; ++i) {
            if (i == m_leadIndex) continue;
            SkyFish::Def skyFishDef;
            skyFishDef.facing = def.facing;
            skyFishDef.rotation = def.rotation;
            skyFishDef.leader = this;
            skyFishDef.index = i;
            auto* follower = new SkyFish(env, spawnPoint, position, skyFishDef);
            m_followers.PushBack(&follower->m_followerNode);
            if (env) env->AddActor(follower);
        }
        m_index = m_leadIndex;
    }
    m_timeOffset *= f32(m_index);
    m_state.SetState(kState_Swim);
    InitPhysics();
}

SkyFish::~SkyFish() {
    // Neither side of the school keeps a pointer to a fish that is gone.
    m_followerNode.Unlink();
    while (tbListNode* node = m_followers.GetHead()) {
        node->Get<SkyFish>()->m_leader = nullptr;
        node->Unlink();
    }
    RemoveComponent(&m_lightningFlash);
}

void SkyFish::ReadKeys(const tbSpawnPoint& point) {
    const char* type = point.GetProperty("TYPE");
    m_patrolKind = (type && std::strcmp(type, "PATROL") == 0) ? 1 : 0;
    m_count = std::max(1, point.GetPropertyInt("COUNT", kDefaultCount));
    m_leadIndex = point.GetPropertyInt("RED", -1);
    if (point.GetProperty("HEIGHT")) m_amplitude = point.GetPropertyFloat("HEIGHT", 0.6f) * kSkyFishTile;
    m_patrolTime = m_patrolKind == 1 ? point.GetPropertyFloat("PATROL_TIME", 1.5f) : 0.0f;
    m_turnTime = point.GetPropertyFloat("TURN_TIME", m_turnTime);
    m_patrolOffset = point.GetPropertyFloat("PATROL_OFFSET", 0.0f);
    m_bobSpeed = point.GetPropertyFloat("HEIGHT_SPEED", m_bobSpeed);
    m_speed = point.GetPropertyFloat("SPEED", m_speed);
    m_diveSpeed = point.GetPropertyFloat("TURN_PLAYER_SPEED", m_speed);
    m_timeOffset = point.GetPropertyFloat("TIME_OFFSET", kDefaultTimeOffset);
    // Distances in tiles become times at the swim speed; with no speed they mean nothing.
    const bool moving = m_speed != 0.0f;
    if (point.GetProperty("DISTANCE_OFFSET") && moving) {
        m_timeOffset = point.GetPropertyFloat("DISTANCE_OFFSET", 0.0f) * kSkyFishTile / m_speed;
    }
    if (point.GetProperty("PATROL_WIDTH") && moving && m_patrolKind == 1) {
        m_patrolTime = point.GetPropertyFloat("PATROL_WIDTH", 0.0f) * kSkyFishTile / m_speed;
    }
    m_fire = point.GetProperty("FIRE") ? 1 : 0;
    m_turnToPlayer = point.GetProperty("TURN_PLAYER") ? 1 : 0;
    const f32 cycle = point.GetPropertyFloat("HEIGHT_CYCLE", 0.0f);
    if (cycle != 0.0f) {
        m_bobSpeed = m_patrolTime * m_speed * 2.0f / (cycle * kSkyFishTile);
    } else if (m_patrolTime > 0.0f) {
        m_bobSpeed = m_patrolTime * m_speed * 2.0f / 16.0f;
    }
}

void SkyFish::Update(float dt) {
    if (m_firstUpdate) {
        // The school's fish start their way at their own place in time, the first even before
        // the point's moment when its offset is negative.
        m_firstUpdate = 0;
        EnemyEntity::Update(m_patrolOffset - m_timeOffset);
        if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    } else {
        EnemyEntity::Update(dt);
    }
    const bool facing = IsFacingTarget();
    m_facingChanged = facing != m_wasFacingTarget ? 1 : 0;
    m_wasFacingTarget = facing;
}

f32 SkyFish::BobPhase() const {
    if (m_patrolKind != 1) return m_state.GetTimeInState() * m_bobSpeed;
    const f32 leg = m_turnTime + m_straight;
    if (!(leg > 0.0f)) return m_state.GetTimeInState() * m_bobSpeed;
    const f32 t = m_legCountdown + (IsFacingLeft() ? leg : 0.0f);
    return t / (leg * 2.0f) * kSkyFishTwoPi * m_bobSpeed;
}

void SkyFish::Swim(f32 step) {
    const f32 bob = m_amplitude * kSkyFishTile * std::sin(BobPhase());
    tbVector3 at = GetPosition();
    if (!m_vertical) {
        at.x += ApplyFacing(m_speed * step);
        at.y = m_base.y + bob;
    } else {
        at.y += ApplyFacing(m_speed * step);
        at.x = m_base.x + bob;
    }
    SetPosition(at);
}

void SkyFish::Patrol(f32 dt) {
    if (!m_patrolStarted) {
        m_patrolStarted = true;
        m_straight = m_patrolTime > 0.0f ? std::max(0.0f, m_patrolTime - m_turnTime) : 0.0f;
        m_legCountdown = m_straight + m_turnTime;
    }
    f32 factor = 1.0f;
    if (m_straight > 0.0f) {
        m_legCountdown -= dt;
        if (m_legCountdown <= -m_turnTime) {
            // The easing out is over: the fish turns and starts its next leg.
            FlipFacing();
            m_legCountdown = m_straight;
            factor = 0.0f;
        } else if (m_legCountdown > m_straight + m_turnTime) {
            // A step back in time past the leg's start wraps into the leg before.
            FlipFacing();
            m_legCountdown -= m_straight + m_turnTime;
            factor = PatrolStepFactor(m_legCountdown, m_straight, m_turnTime);
        } else {
            factor = PatrolStepFactor(m_legCountdown, m_straight, m_turnTime);
        }
    }
    Swim(dt * factor);

    if (m_diveCount > 0) return;
    if (m_diveCountdown >= 0.0f) {
        m_diveCountdown -= dt;
        if (m_diveCountdown <= 0.0f) m_state.SetState(kState_Dive);
        return;
    }
    if (m_lead && m_turnToPlayer && AnyFollowerTurned()) StartSchoolDive();
}

bool SkyFish::AnyFollowerTurned() const {
    for (tbListNode* node = m_followers.GetHead(); node; node = node->GetNext()) {
        if (node->Get<SkyFish>()->m_facingChanged) return true;
    }
    return false;
}

void SkyFish::StartSchoolDive() {
    if (!GetTarget()) return;
    const tbVector3 target = GetTargetPosition() + tbVector3(0.0f, kSkyFishDiveAim, 0.0f);
    m_diveTarget = target;
    m_diveCountdown = m_timeOffset + kSkyFishDiveLeadIn;
    for (tbListNode* node = m_followers.GetHead(); node; node = node->GetNext()) {
        SkyFish* fish = node->Get<SkyFish>();
        if (fish->m_diveCount > 0) continue;
        fish->m_diveTarget = target;
        fish->m_diveCountdown = fish->m_timeOffset + kSkyFishDiveLeadIn;
    }
}

void SkyFish::Dive(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const f32 height = m_vertical ? GetPosition().x : GetPosition().y;
    const f32 targetHeight = m_vertical ? m_diveTarget.x : m_diveTarget.y;
    if (!m_turningBack && (t >= kSkyFishDiveLimit || (targetHeight - height) * m_diveSign <= 0.0f)) {
        m_turningBack = true;
        m_turnBackTime = 0.0f;
        FlipFacing();
    }
    f32 along = dt * (1.0f - std::min(2.0f * t, 0.3f)), climb = dt * std::min(2.0f * t, 1.0f);
    if (m_turningBack) {
        m_turnBackTime += dt;
        const f32 u = m_turnBackTime;
        along = dt * (u < kSkyFishTurnBack * 0.5f
                          ? 1.0f - u / (kSkyFishTurnBack * 0.5f)
                          : 1.0f - 0.5f * (u - kSkyFishTurnBack * 0.5f) / (kSkyFishTurnBack * 0.5f));
        climb = dt;
    }
    tbVector3 at = GetPosition();
    if (!m_vertical) {
        at.x -= m_wiggle;
        at.x += ApplyFacing(m_speed * along);
        m_wiggle = std::sin(t * m_bobSpeed) * kSkyFishTile * m_amplitude;
        at.x += m_wiggle;
        at.y += m_diveSpeed * m_diveSign * climb;
    } else {
        at.y += ApplyFacing(m_speed * along);
    }
    SetPosition(at);
    if (m_turningBack && m_turnBackTime >= kSkyFishTurnBack) {
        m_base = at;
        m_state.SetState(kState_Swim);
    }
}

void SkyFish::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Dive: {
            ++m_diveCount;
            m_turningBack = false;
            m_turnBackTime = 0.0f;
            m_wiggle = 0.0f;
            m_base = GetPosition();
            const f32 from = m_vertical ? m_base.x : m_base.y;
            const f32 to = m_vertical ? m_diveTarget.x : m_diveTarget.y;
            m_diveSign = to > from ? 1.0f : -1.0f;
            break;
        }
        case kState_DeathShake:
            m_jiggle.SetMagnitude(kSkyFishJiggle);
            m_jiggle.SetDuration(std::max(m_deathDelay, 0.01f));
            break;
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (m_lead) {
                for (tbListNode* node = m_followers.GetHead(); node; node = node->GetNext()) {
                    SkyFish* fish = node->Get<SkyFish>();
                    if (fish->GetState() == kState_Death) continue;
                    fish->m_deathDelay = f32(std::abs(fish->m_index - m_index)) * kDeathStep;
                    fish->m_state.SetState(kState_DeathShake);
                }
            }
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SkyFish::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Swim: Patrol(dt); break;
        case kState_Dive: Dive(dt); break;
        case kState_DeathShake:
            m_jiggle.Update(dt);
            if (m_pAnim) m_pAnim->SetOffset(m_spriteOffset + m_jiggle.GetOffset() * kSkyFishJiggleScale);
            if (m_state.GetTimeInState() >= m_deathDelay) {
                if (m_pAnim) m_pAnim->SetOffset(m_spriteOffset);
                m_state.SetState(kState_Death);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

uint32 SkyFish::GetHitFlags(const AttackData& attack) {
    const int32 state = GetState();
    if (state == kState_Death || state == kState_DeathShake) return 0;
    if (IsFire()) {
        for (int32 type : kSkyFishFireProof) {
            if (attack.GetType() == type) return 0;
        }
    }
    return EnemyEntity::GetHitFlags(attack);
}
