#include "towns/RatBG.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"

namespace {

constexpr tbVector3 kRatHalf(0.9f, 0.9f, 0.0f);
constexpr uint32 kRatBodyPriority = 5;
constexpr int32 kRatHopSound = 303;
constexpr f32 kRatHopSide = 8.0f, kRatHopUp = 20.0f;
constexpr f32 kRatSkidBrake = 10.0f;
constexpr f32 kRatWallSkidTurn = 0.23333334f;
constexpr const char* kRatIdles[] = {"idle", "idle2", "idle3", "idle4"};
/// The idle after which the rat looks round once more.
constexpr int32 kRatLookRoundIdle = 3;

}  // namespace

RatBG::RatBG(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint), m_state(this), m_lightning(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    const f32 r = tbRandom::Unit();
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, -0.9f, 6.5f + 0.4f * r));
    if (PaletteManager::Exists()) m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    m_top = (spawnPoint && spawnPoint->HasProperty("TOP")) ? 1 : 0;
    if (direction.x < 0.0f) FaceLeft();
    m_stateTimer = tbRandom::Range(0.0f, 3.0f);
    m_facedRight = IsFacingLeft() ? 0 : 1;

    m_home = position + tbVector3(m_facedRight ? -kHomeBack : kHomeBack, 0.0f, 0.0f);
    SetPosition(m_home);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world)
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(m_home, kRatHalf).Gravity(1.0f).Priority(kRatBodyPriority).PlaceBody());
    if (m_body) {
        m_body->SetCollisionFilter(kCategory, kMask);
        m_body->m_acceleration.y = kGravity;
        AttachPhysicsComponent(m_body, true);
    }
    m_farX = m_home.x;
    if (m_top && world) {
        const tbVector3 target = m_home + tbVector3(m_facedRight ? kLaneReach : -kLaneReach, 0.0f, 0.0f);
        const tbRayCastResult hit = world->RayCast(m_home, target, kLaneMask);
        m_farX = hit.m_hit ? m_home.x + (target.x - m_home.x) * hit.m_fraction : target.x;
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Home);
}

RatBG::~RatBG() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_lightning);
}

bool RatBG::IsHeroInRange() const {
    if (PlayerUtil::GetPlayerActiveCount() == 0) return false;
    tbVector3 hero;
    PlayerUtil::GetLowestActivePlayerPosition(&hero);
    if (std::fabs(hero.y - GetPosition().y) >= kHeroReachY) return false;
    if (!m_top) return true;
    return m_facedRight ? (m_home.x < hero.x && hero.x <= m_farX) : (m_farX < hero.x && hero.x <= m_home.x);
}

bool RatBG::OnGround() const { return m_body && m_body->IsOnGround(); }

void RatBG::SetSpeedX(f32 speed) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    v.x = speed;
    m_body->SetVelocity(v);
}

void RatBG::TurnToHero() {
    // It looks at the hero: the hop only comes toward a hero the rat faces.
    if (PlayerUtil::GetPlayerActiveCount() == 0) return;
    tbVector3 hero;
    PlayerUtil::GetNearestActivePlayerPositionX(&hero, GetPosition().x);
    FaceTowardX(hero.x);
    if (m_idleVariant == kRatLookRoundIdle) FlipFacing();
}

void RatBG::FaceHome() { FaceTowardX(m_home.x); }

bool RatBG::IsHome() const { return m_facedRight ? GetPosition().x <= m_home.x : GetPosition().x >= m_home.x; }

void RatBG::Update(float dt) {
    if (m_turnTimer > 0.0f) m_turnTimer -= dt;
    if (m_spookTimer > 0.0f) {
        m_spookTimer -= dt;
        if (!IsHeroInRange()) m_spookTimer -= std::min(kLonelySpookRate * dt, 2.0f);
        if (m_spookTimer <= 0.0f) {
            m_spookTimer = 0.0f;
            m_spooked = 1;
        }
    }
    tbActor::Update(dt);
}

void RatBG::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Home:
            m_spooked = 0;
            if (m_facedRight) {
                FaceRight();
            } else {
                FaceLeft();
            }
            if (m_body) {
                m_body->SetCollisionFilter(kCategory, kMask);
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration.y = kGravity;
            }
            m_homing = 0;
            m_walkSpeed = tbRandom::Range(5.2f, 6.8f);
            break;
        case kState_Idle:
            m_idleVariant = int32(tbRandom::Next() % 4u);
            m_anim->PlaySequence(kRatIdles[m_idleVariant], -1, 1.0f, true);
            m_stateTimer = tbRandom::Range(3.0f, 14.0f);
            SetSpeedX(0.0f);
            m_turnTimer = tbRandom::Range(4.0f / 60.0f, 0.5f);
            TurnToHero();
            break;
        case kState_Walk:
            m_anim->PlaySequence("walk", -1, 1.0f, false);
            if (m_state.GetPreviousState() != kState_Skid) {
                m_turnTimer = tbRandom::Range(0.3f, 2.0f);
                m_walkTime = 0.0f;
            }
            break;
        case kState_Skid: m_anim->PlaySequence("skid", 1, 1.0f, true); break;
        case kState_Hop:
            m_anim->PlaySequence("jump", -1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kRatHopSound);
            if (m_body) m_body->SetVelocity(tbVector3(ApplyFacing(kRatHopSide), kRatHopUp, 0.0f));
            break;
        case kState_Fall:
            SetSpeedX(0.0f);
            m_anim->PlaySequence("jump", -1, 1.0f, true);
            break;
        default: break;
    }
}

void RatBG::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Home:
            if (!IsHeroInRange()) break;
            m_stateTimer -= dt;
            if (m_stateTimer <= 0.0f) {
                m_spookTimer = tbRandom::Range(5.0f, 20.0f);
                m_stateTimer = tbRandom::Range(3.0f, 12.0f);
                m_state.SetState(kState_Walk);
            }
            break;
        case kState_Idle:
            if (m_turnTimer <= 0.0f) {
                TurnToHero();
                m_turnTimer = tbRandom::Range(4.0f / 60.0f, 0.5f);
            }
            m_stateTimer -= dt;
            if (m_stateTimer <= 0.0f) {
                if (IsHeroInRange()) {
                    TurnToHero();
                } else {
                    FaceHome();
                }
                m_state.SetState(kState_Walk);
            }
            break;
        case kState_Walk: UpdateWalk(dt); break;
        case kState_Skid: {
            m_walkTime += dt;
            const f32 vx = m_body ? m_body->GetVelocity().x : 0.0f;
            const f32 brake = kRatSkidBrake * dt;
            SetSpeedX(vx > 0.0f ? std::max(0.0f, vx - brake) : std::min(0.0f, vx + brake));
            if (!OnGround() && !m_homing) {
                m_state.SetState(kState_Fall);
            } else if (LevelObjectUtil::IsSequenceDone(m_anim, "skid")) {
                FlipFacing();
                m_state.SetState(kState_Walk);
            }
            break;
        }
        case kState_Hop:
            if (OnGround() && m_body && m_body->GetVelocity().y <= 0.0f) m_state.SetState(kState_Walk);
            break;
        case kState_Fall:
            if (OnGround()) m_state.SetState(kState_Walk);
            break;
        default: break;
    }
}

void RatBG::UpdateWalk(f32 dt) {
    m_walkTime += dt;
    if (!OnGround() && !m_homing) {
        m_state.SetState(kState_Fall);
        return;
    }
    if (!m_spooked) {
        m_stateTimer -= dt;
        const gkEnvPlayer* hero =
            PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetNearestActivePlayerX(GetPosition().x) : nullptr;
        const tbActor* heroActor = dynamic_cast<const tbActor*>(hero);
        if (heroActor && m_stateTimer <= 0.0f && m_walkTime > 1.0f && IsFacingActor(*heroActor) &&
            std::fabs(heroActor->GetPosition().x - GetPosition().x) <= kHopReachX) {
            m_state.SetState(tbRandom::Next() % 3u == 0 ? kState_Hop : kState_Idle);
            return;
        }
        if (heroActor && !IsFacingActor(*heroActor) && m_turnTimer <= 0.0f) {
            m_turnTimer = tbRandom::Range(0.5f, 2.0f);
            m_state.SetState(kState_Skid);
            return;
        }
        if (m_body && m_body->IsTouchingWall(IsFacingLeft())) {
            m_turnTimer = kRatWallSkidTurn;
            m_state.SetState(kState_Skid);
            return;
        }
    } else {
        FaceHome();
        if (m_body) {
            m_body->SetCollisionFilter(0, 0);
            tbVector3 v = m_body->GetVelocity();
            v.y = 0.0f;
            m_body->SetVelocity(v);
            m_body->m_acceleration.y = 0.0f;
        }
        m_homing = 1;
        if (IsHome()) {
            m_stateTimer = tbRandom::Range(0.0f, 5.0f);
            m_state.SetState(kState_Home);
            return;
        }
    }
    if (OnGround() || m_homing) SetSpeedX(ApplyFacing(m_walkSpeed));
}
