#include "objects/Torpedo.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "framework/GameStateTable.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbShapeQuery.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kTorpedoPi = 3.14159265f;
const tbVector3 kTorpedoArtOffset(0.0f, 0.0f, 3.2f);
const tbVector3 kTorpedoExhaustOffset(0.0f, 0.0f, 3.3f);
const tbVector3 kTorpedoFallbackHalf(1.2f, 0.4f, 1.0f);
constexpr uint32 kTorpedoPriority = 3;
constexpr uint32 kTorpedoCategory = kPhysCategory_Platform;
constexpr uint32 kTorpedoArmedCategory = 0x10004;
constexpr uint32 kTorpedoSolids = 0x82C7;
constexpr uint32 kTorpedoWalls = 0x82AD;
constexpr uint32 kTorpedoDefenseMask = 2;
constexpr uint32 kTorpedoAttackMask = 1;
constexpr int32 kTorpedoShotType = 2;
constexpr f32 kTorpedoWobbleScale = 0.1f;
constexpr f32 kTorpedoShakeMagnitude = 1.0f;
constexpr f32 kTorpedoHitTime = 0.1f;
constexpr f32 kTorpedoLookHalfY = 0.25f;
constexpr f32 kTorpedoOnScreenMargin = 0.0f;
constexpr f32 kTorpedoQuietVolume = 0.4f;
constexpr int32 kTorpedoBlastType = 0;
constexpr f32 kTorpedoWallProbe = 0.2f;
constexpr int32 kTorpedoTubeType = 111;
const tbVector3 kTorpedoWaterProbeHalf(0.5f, 0.5f, 1.0f);

}  // namespace

f32 Torpedo::HeadingAngle(const tbVector3& heading, f32 rotation) {
    f32 angle = rotation;
    if (heading.x < 0.0f) angle += kTorpedoPi;
    if (heading.y < 0.0f) angle += 2.0f * kTorpedoPi;
    return angle;
}

Torpedo::Torpedo(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& heading,
                 f32 rotation)
    : tbActor(env, spawnPoint), m_state(this) {
    m_angle = HeadingAngle(heading, rotation);
    if (spawnPoint && spawnPoint->GetProperty("MAXVEL")) {
        const f32 top = spawnPoint->GetPropertyFloat("MAXVEL", kDefaultMaxVel);
        if (top > 0.0f && std::isfinite(top)) {
            m_maxVel = top;
        } else {
            tbLog("Torpedo: MAXVEL %g is no speed; %g kept\n", double(top), double(kDefaultMaxVel));
        }
    }
    AddComponent(&m_state, false);
    m_art = LevelObjectUtil::AddSprite(this, kBundle, kTorpedoArtOffset);
    m_art->PlaySequence("missile", -1, 1.0f, false);
    m_art->SetAngle(m_angle);
    m_artRest = kTorpedoArtOffset;
    m_exhaust = LevelObjectUtil::AddSprite(this, kBundle, kTorpedoExhaustOffset);
    m_exhaust->PlaySequence("fireExhaust", -1, 1.0f, false);
    m_exhaust->SetAngle(m_angle);
    m_exhaust->SetVisible(false);

    // The torpedo flies straight: its body feels no gravity.
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbVector3 half;
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(position, m_art, "world_collision").Priority(kTorpedoPriority).HalfExtentsOut(&half));
        if (m_pBody) AttachPhysicsComponent(m_pBody, true);
    }
    if (!m_pBody) {
        m_pBody = LevelObjectUtil::AttachCharacter(this, position, kTorpedoFallbackHalf, kTorpedoPriority);
        if (m_pBody) m_pBody->SetGravityScale(0.0f);
    }
    if (m_pBody) m_pBody->SetCollisionFilter(kTorpedoCategory, 0);
    SetPosition(position);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_art, 1.0f, kTorpedoDefenseMask, kTorpedoAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetShapesRotate(true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetMagnitude(kTorpedoShakeMagnitude);

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbShape probe(position, kTorpedoWaterProbeHalf.x, kTorpedoWaterProbeHalf.y, kTorpedoWaterProbeHalf.z);
        m_underwater = world->QueryShape(probe, kPhysCategory_Water, 0, false, 0) ? 1 : 0;
    }
    m_state.ForceState(kState_Loaded);
}

Torpedo::~Torpedo() {
    m_shake.GetNode().Unlink();
    RemoveComponent(&m_state);
}

tbVector3 Torpedo::Direction() const { return tbVector3(std::cos(m_angle), std::sin(m_angle), 0.0f); }

tbVector3 Torpedo::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void Torpedo::Launch(f32 wobbleTime) {
    m_wobbleTime = wobbleTime;
    m_state.SetState(wobbleTime > 0.0f ? kState_Wobble : kState_Flying);
}

uint32 Torpedo::GetHitFlags(const AttackData& attack) { return attack.GetType() == kTorpedoShotType ? 2u : 1u; }

void Torpedo::OnKilled(const AttackData&) {
    if (m_state.GetState() == kState_Flying && m_state.GetTimeInState() > kShotProofTime) {
        m_state.SetState(kState_Exploding);
    }
}

bool Torpedo::HasRoomAhead() const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return true;
    const tbVector3 dir = Direction();
    const tbVector3 ahead = GetPosition() + dir * (kLookAhead * 0.5f);
    const f32 halfX = std::fabs(dir.x) * kLookAhead * 0.5f;
    const f32 halfY = std::fabs(dir.y) * kLookAhead * 0.5f + kTorpedoLookHalfY;
    tbShapeQuery query(kTorpedoSolids, 0, true);
    world->QueryShapeInto(query, tbShape(tbVector3(ahead.x, ahead.y, 0.0f), halfX, halfY, 1.0f), kTorpedoSolids, true,
                          false, 0);
    // Its own body and the tube it leaves are no obstacle.
    for (int32 i = 0; i < query.m_count && i < tbShapeQuery::kMaxFound; ++i) {
        const auto* owner = reinterpret_cast<const tbActor*>(query.m_found[i]->GetUserIndex());
        if (owner == this || (owner && owner->GetTypeKey() == kTorpedoTubeType)) continue;
        return false;
    }
    return true;
}

bool Torpedo::MeetsWall() const {
    if (!m_pBody) return false;
    // The heading, not the velocity: a wall stops the body before the torpedo sees it.
    const tbVector3 d = Direction();
    const f32 kSide = 0.01f;
    const tbVector3 v(std::fabs(d.x) > kSide ? d.x : 0.0f, std::fabs(d.y) > kSide ? d.y : 0.0f, 0.0f);
    const bool touching = (v.x > 0.0f && m_pBody->IsTouchingWallRight()) ||
                          (v.x < 0.0f && m_pBody->IsTouchingWallLeft()) ||
                          (v.y > 0.0f && m_pBody->IsTouchingCeiling()) || (v.y < 0.0f && m_pBody->IsOnGround());
    if (!touching) return false;
    // Only the level's walls and solids stop it, not the bodies it merely brushes.
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return true;
    const tbVector3 size = m_art->GetRectNodeSize("world_collision");
    const f32 reach = 0.5f * std::fmax(size.x, size.y) + kTorpedoWallProbe;
    const tbVector3 at = GetPosition() + Direction() * reach;
    return world->QueryShape(tbShape(tbVector3(at.x, at.y, 0.0f), kTorpedoWallProbe, kTorpedoWallProbe, 1.0f),
                             kTorpedoWalls, 0, false, 0);
}

void Torpedo::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Wobble: m_shake.SetDuration(-1.0f); break;
        case kState_Flying: {
            const tbVector3 dir = Direction();
            if (m_pBody) {
                m_pBody->SetVelocity(dir);
                m_pBody->m_acceleration = dir * kAcceleration;
            }
            m_art->SetOffset(m_artRest);
            m_exhaust->PlaySequence(m_underwater ? "bubbleExhaust" : "fireExhaust", -1, 1.0f, false);
            m_exhaust->SetVisible(true);
            if (LevelObjectUtil::IsOnScreen(this, kTorpedoOnScreenMargin)) {
                const bool quiet = tbGameFlow::GetState() == GAMESTATE_CHALLENGE_27;
                LevelObjectUtil::PlaySound(m_sound, kSound_Fly, quiet ? kTorpedoQuietVolume : -1.0f);
            }
            if (!HasRoomAhead()) m_state.SetState(kState_Hit);
            break;
        }
        case kState_Hit:
            if (m_pBody) {
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
            }
            m_shake.SetDuration(-1.0f);
            break;
        case kState_Exploding: {
            if (m_pBody) {
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
            }
            if (LevelObjectUtil::IsOnScreen(this, kTorpedoOnScreenMargin)) {
                LevelObjectUtil::PlaySound(m_sound, kSound_Explode);
            }
            tbEnv* env = GetEnv();
            const tbVector3 step = Direction() * kBlastSpacing;
            for (const f32 side : {-1.0f, 1.0f}) {
                if (env)
                    env->AddActor(new Explosion(env, ExplosionDef(GetPosition() + step * side, kTorpedoBlastType)));
            }
            SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}

void Torpedo::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Wobble:
            m_shake.Update(dt);
            m_art->SetOffset(m_artRest + m_shake.GetOffset() * kTorpedoWobbleScale);
            if (m_state.GetTimeInState() >= m_wobbleTime) m_state.SetState(kState_Flying);
            break;
        case kState_Flying: {
            if (m_state.GetTimeInState() > kArmTime) {
                if (m_combat->HasAttackLanded() || MeetsWall()) {
                    m_state.SetState(kState_Hit);
                    break;
                }
                if (m_pBody) m_pBody->SetCollisionFilter(kTorpedoArmedCategory, kTorpedoSolids);
            }
            if (m_pBody && m_pBody->m_acceleration != tbVector3()) {
                const tbVector3 v = m_pBody->GetVelocity();
                if (v.Length() >= m_maxVel) {
                    m_pBody->SetVelocity(Direction() * m_maxVel);
                    m_pBody->m_acceleration = tbVector3();
                }
            }
            break;
        }
        case kState_Hit:
            m_shake.Update(dt);
            m_art->SetOffset(m_artRest + m_shake.GetOffset() * kTorpedoWobbleScale);
            if (m_state.GetTimeInState() >= kTorpedoHitTime) m_state.SetState(kState_Exploding);
            break;
        default: break;
    }
}
