#include "fighters/btZidizoDovazuTrundleCog.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "fighters/btPlayer.h"
#include "fighters/btZidizoDovazu.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsBoxDef.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btZidizoDovazuTrundleCog::kBuildAttack = {1.0f, 20.0f, {0.5f, 1.0f, 0.0f}, 0, 11, 0.25f, 1.5f, 0};
const AttackDef btZidizoDovazuTrundleCog::kRideAttack = {1.0f,  20.0f, {0.5f, 1.0f, 0.0f}, 4, 11, 0.083333336f,
                                                         0.45f, 0};
const AttackDef btZidizoDovazuTrundleCog::kTreadsAttack = {1.0f, 20.0f, {0.5f, 1.0f, 0.0f}, 0, 11, 0.083333336f,
                                                           1.5f, 0};

namespace {

const tbVector3 kCogAnimOffset(0.0f, -0.6f, 1.2f);
const tbVector3 kCogBodyHalf(0.8f, 0.8f, 1.0f), kCogShapeHalf(0.6f, 0.6f, 1.0f);
constexpr uint32 kCogCategory = 0x82E7, kCogSqueezeMask = 0x82C7;
constexpr uint32 kCogMaskBit = 0x10;
constexpr uint32 kCogFreezeFlag = 0x4000;
constexpr f32 kCogShakeMagnitude = 20.0f, kCogShakeScale = 0.1f;
constexpr f32 kCogRideShakeTime = 0.3f, kCogArmTime = 0.25f, kCogFireShakeTime = 2.0f;
constexpr f32 kCogRateSpeed = 19.0f, kCogPoofSide = -0.2f;
constexpr int32 kCogRiderStill = 108, kCogRiderHeld = 73;
constexpr int32 kCogRiderAir = 110, kCogRiderHop = 111, kCogRiderRise = 112;
constexpr int32 kCogSoundDestroy = 242, kCogSoundHop = 245, kCogSoundLiftoff = 332, kCogSoundDrop = 376;

}  // namespace

btZidizoDovazuTrundleCog::btZidizoDovazuTrundleCog(tbEnv* env, tbActor* owner, const tbVector3& position, f32 facing)
    : tbActor(env, nullptr), m_owner(owner), m_state(this), m_combatCore(this), m_lightningFlash(this),
      m_topFlash(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    if (facing > 0.0f)
        FaceRight();
    else
        FaceLeft();
    const auto* fighter = dynamic_cast<const btPlayer*>(owner);
    const tbTexture* palette =
        fighter && fighter->GetAnim() ? fighter->GetAnim()->GetRenderObject().m_palette : nullptr;
    auto makeAnim = [&](const char* first) {
        auto* anim = new tbAnimComponent(&passWorld);
        AnimEffect::LoadBundle(anim, kBundle);
        anim->SetFollowTarget(&GetTransform(), 5);
        anim->SetOffset(kCogAnimOffset);
        if (palette) anim->SetOverridePalette(palette);
        if (first && anim->HasSequence(first)) anim->PlaySequence(first, -1, 1.0f, true);
        AddComponent(anim, true);
        return anim;
    };
    m_mainAnim = makeAnim(nullptr);
    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, kCogBodyHalf).Gravity(2.0f).Priority(5));
        if (m_body) {
            m_body->SetCollisionFilter(0, 0);
            m_body->SetCollisionFlags(256, 0);
            m_body->AddBoxShape(tbPhysicsBoxDef(kCogShapeHalf).Friction(0.3f).Density(1.0f).Filter(kCogCategory, 0),
                                &m_shape);
            m_body->SetContactListener(this);
            m_body->m_pusher = 0;
            m_body->m_pushable = 0;
            m_body->m_acceleration = tbVector3();
            m_body->SetVelocity(tbVector3());
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_topAnim = makeAnim("top");
    m_topAnim->SetVisible(false);
    m_sparksAnim = makeAnim("sparks");
    m_sparksAnim->SetVisible(false);
    m_restOffset = m_shakeOffset = m_mainAnim->GetOffset();
    m_lightningFlash.SetTargets(this, m_mainAnim);
    AddComponent(&m_lightningFlash, false);
    SetPosition(position + tbVector3(0.0f, -0.6f, 0.0f));
    m_combatCore.Init(env, m_mainAnim, 5.0f, 0, 0);
    m_combatCore.SetAttack(kBuildAttack);
    m_combatCore.SetOwnerEntity(this);
    AddComponent(&m_combatCore, false);
    AddComponent(&m_sound, false);
    m_thrust = false;
    m_topFlash.SetTargets(this, m_topAnim);
    AddComponent(&m_topFlash, false);
}

btZidizoDovazuTrundleCog::~btZidizoDovazuTrundleCog() {
    RemoveComponent(&m_topFlash);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_combatCore);
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_state);
}

btZidizoDovazuTrundleCog* btZidizoDovazuTrundleCog::GetTreads() const {
    return static_cast<btZidizoDovazuTrundleCog*>(m_treads.Get());
}

tbVector3 btZidizoDovazuTrundleCog::GetThreatVelocity() const {
    return m_lastMovement + (m_body ? m_body->GetVelocity() : tbVector3());
}

uint32 btZidizoDovazuTrundleCog::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() != kGearStateTreads) return 0;
    if (attack.GetPlayerIndex() == m_combatCore.GetAttackData().GetPlayerIndex()) return 0;
    return (attack.GetType() == 46 || attack.GetType() == 47) ? 0 : 1;
}

void btZidizoDovazuTrundleCog::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void btZidizoDovazuTrundleCog::OnDamaged(const AttackData&) {
    if (m_state.GetState() == kGearStateTreads) RequestState(kGearStateDestroy);
}

void btZidizoDovazuTrundleCog::OnKilled(const AttackData&) {
    if (m_state.GetState() == kGearStateTreads) RequestState(kGearStateDestroy);
}

void btZidizoDovazuTrundleCog::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.GetState() == kGearStateTreads && (flags & kCogFreezeFlag))
        m_combatCore.SetInvulnerableTime(kFreezeTime);
    if (auto* rider = dynamic_cast<btZidizoDovazu*>(m_owner.Get())) rider->OnGearAttackLanded(target, flags);
}

// --- Pieces ---------------------------------------------------------------------------------------

void btZidizoDovazuTrundleCog::Play(tbAnimComponent* anim, const char* name, f32 speed, bool restart) {
    if (anim && anim->HasSequence(name)) anim->PlaySequence(name, -1, speed, restart);
}

void btZidizoDovazuTrundleCog::StartShake() {
    m_spriteShake.m_shakeX = 1;
    m_spriteShake.m_shakeY = 1;
    m_spriteShake.SetDuration(-1.0f);
    m_spriteShake.SetMagnitude(kCogShakeMagnitude);
}

void btZidizoDovazuTrundleCog::ShakeSprite(f32 dt) {
    m_spriteShake.Update(dt);
    const tbVector3 shake = m_spriteShake.GetOffset();
    m_mainAnim->SetOffset(m_shakeOffset + tbVector3(kCogShakeScale * shake.x, kCogShakeScale * shake.y, 0.0f));
}

void btZidizoDovazuTrundleCog::EndShake() { m_mainAnim->SetOffset(m_shakeOffset); }

void btZidizoDovazuTrundleCog::AddEffect(tbActor* effect, bool lightning) {
    (void)lightning;
    if (HasFlag(kFlag_UnscaledTime)) effect->SetFlag(kFlag_UnscaledTime);
    if (tbEnv* env = GetEnv()) env->AddActor(effect);
}

void btZidizoDovazuTrundleCog::SpawnPoof(f32 facingSign) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(kCogPoofSide * facingSign, m_mainAnim->GetOffset().y, 0.0f);
    AddEffect(new AnimEffect(env, at, kBundle, "poof", 0, facingSign < 0.0f), true);
}

void btZidizoDovazuTrundleCog::SetRideAttack() {
    m_combatCore.SetAttackEnabled(true);
    m_combatCore.SetAttack(kRideAttack);
    m_combatCore.SetFollowFacing(false);
}

void btZidizoDovazuTrundleCog::SpawnTreads() {
    tbEnv* env = GetEnv();
    if (!env || IsDestroyPending()) return;
    auto* owner = dynamic_cast<btPlayer*>(m_owner.Get());
    auto* treads = new btZidizoDovazuTrundleCog(env, m_owner.Get(), GetPosition() + tbVector3(0.0f, 0.6f, 0.0f),
                                                IsFacingLeft() ? -1.0f : 1.0f);
    if (owner) owner->ModifyCombatCore(&treads->GetCombat(), true, false);
    treads->GetCombat().AddAttackMask(kCogMaskBit);
    treads->RequestState(kGearStateTreads);
    SetActorScreenWrapRecursive(treads, false);
    if (HasFlag(kFlag_UnscaledTime)) treads->SetFlag(kFlag_UnscaledTime);
    if (owner) owner->GetObjectRefs().Register(btZidizoDovazu::kTreadsGroup, treads);
    m_treads.Set(treads);
    env->AddActor(treads);
}

// --- States ----------------------------------------------------------------------------------------

void btZidizoDovazuTrundleCog::OnEnterState() {
    switch (m_state.GetState()) {
        case kGearStateBox:
            if (m_mainAnim->HasSequence("box")) m_mainAnim->PlaySequence("box", -1, 0.0f, true);
            SetRideAttack();
            break;
        case kGearStateRide:
            Play(m_mainAnim, "box", 1.0f, true);
            SetRideAttack();
            m_combatCore.SetDefenseMask(0);
            StartShake();
            if (m_body) m_body->SetCollisionFilter(0, 0);
            break;
        case kGearStateLiftoff:
            Play(m_mainAnim, "move", 1.0f, true);
            StartShake();
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            m_combatCore.SetAttackEnabled(false);
            m_thrust = false;
            break;
        case kGearStateFlying:
            Play(m_mainAnim, "fire", 1.0f, true);
            m_mainAnim->SetOffset(m_restOffset);
            m_topAnim->SetVisible(true);
            Play(m_topAnim, "top", 1.0f, true);
            m_topAnim->SetOffset(m_restOffset);
            m_combatCore.SetAttackEnabled(true);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_combatCore.SetDefenseMask(0);
            m_combatCore.SetAttack(kRideAttack);
            m_lightningFlash.SetEnabled(false);
            SpawnTreads();
            m_shakeOffset = m_mainAnim->GetOffset();
            StartShake();
            break;
        case kGearStateDrop:
            Explosion::PlayEvent(m_sound, kCogSoundDrop);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3(0.0f, kTreadsGravity, 0.0f);
            }
            StartShake();
            break;
        case kGearStateAbandoned:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            StartShake();
            break;
        case kGearStateTreads:
            Play(m_mainAnim, "bottom", 1.0f, true);
            Play(m_sparksAnim, "bottomSparks", 1.0f, false);
            m_sparksAnim->SetVisible(false);
            m_combatCore.SetAttackEnabled(true);
            m_driveTween.m_begin = 0.0f;
            m_driveTween.m_change = 1.0f;
            m_driveTween.Start(0, 0.5f);
            if (m_body) {
                m_body->m_acceleration = tbVector3(0.0f, kTreadsGravity, 0.0f);
                m_body->SetCollisionFilter(0, kCogCategory);
                m_body->m_pushable = 1;
            }
            m_combatCore.SetAttack(kTreadsAttack);
            StartShake();
            m_airborne = true;
            m_owner.Set(nullptr);
            break;
        case kGearStateDestroy:
            if (tbEnv* env = GetEnv()) {
                Explosion::PlayEvent(m_sound, kCogSoundDestroy);
                auto* poof = new AnimEffect(env, GetPosition(), 0, false);
                SetActorScreenWrapRecursive(poof, false);
                AddEffect(poof, true);
            }
            m_combatCore.ClearAttackMask();
            break;
        default: break;
    }
}

void btZidizoDovazuTrundleCog::OnExitState() {
    if (m_state.GetState() == kGearStateRide) m_sparksAnim->SetVisible(false);
}

void btZidizoDovazuTrundleCog::UpdateRide() {
    const f32 t = m_state.GetTimeInState();
    if (t <= kCogRideShakeTime)
        ShakeSprite(m_state.GetDeltaTime());
    else
        EndShake();
    Play(m_mainAnim, "move", m_mainAnim->GetSpeed(), false);
    m_topAnim->SetVisible(false);
    m_topAnim->SetOffset(m_restOffset);
    auto* rider = dynamic_cast<btPlayer*>(m_owner.Get());
    if (!rider || !rider->GetBody()) return;
    const f32 m = rider->GetBody()->GetMovement().x;
    f32 rate = 2.0f * std::min(1.0f, std::fabs(m) / kCogRateSpeed) + 0.4f;
    if ((m < 0.0f) != IsFacingLeft() && m != 0.0f) rate = -rate;
    if (std::fabs(m) > 1.0f) m_combatCore.GetAttackData().SetKnockbackDirX(-0.5f * (m >= 0.0f ? 1.0f : -1.0f));
    const int32 riderState = rider->GetState().GetState();
    if (riderState == kCogRiderStill || riderState == kCogRiderHeld) rate = 0.0f;
    m_mainAnim->SetSpeed(rate);
    m_topAnim->SetSpeed(rate);
    const f32 vy = rider->GetBodyVelocity().y;
    const bool falling = (!rider->IsOnGround() && riderState == kCogRiderAir) ||
                         ((riderState == kCogRiderHop || riderState == kCogRiderRise) && vy <= -2.0f);
    m_sparksAnim->SetVisible(falling);
}

void btZidizoDovazuTrundleCog::UpdateTreads(f32 dt) {
    if (!m_body) return;
    if (m_combatCore.IsInvulnerable()) {
        m_body->SetVelocity(tbVector3());
        return;
    }
    if (m_state.GetTimeInState() > kCogArmTime) {
        m_sparksAnim->SetVisible(true);
        m_combatCore.SetAttackEnabled(true);
    }
    const bool squeezedSideways =
        (m_body->GetWallCategories(true) & kCogSqueezeMask) && (m_body->GetWallCategories(false) & kCogSqueezeMask);
    const bool squeezedUpright =
        (m_body->GetCeilingCategories() & kCogSqueezeMask) && (m_body->GetGroundCategories() & kCogSqueezeMask);
    if (squeezedSideways || squeezedUpright) RequestState(kGearStateDestroy);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsBelowView(GetPosition().y, kBelowViewMargin, 1.0f, false)) RequestState(kGearStateDestroy);
    tbVector3 v = m_body->GetVelocity();
    if (m_body->IsOnGround()) {
        m_airborne = false;
    } else if (m_body->WasOnGround()) {
        // Driving off a ledge hops once.
        Explosion::PlayEvent(m_sound, kCogSoundHop);
        v.y = kEdgeHop;
    }
    if (v.y <= kFallLimit) v.y = kFallLimit;
    m_body->SetVelocity(v);
    if (m_body->m_acceleration.y == 0.0f) m_body->m_acceleration.y = kTreadsGravity;
    if (!m_airborne) {
        m_driveTween.Update(dt);
        m_driveTime += dt;
        const f32 speed = m_body->IsOnGround() ? kDriveSpeed * m_driveTween.m_value : kAirDriveSpeed;
        tbVector3 move = m_body->GetMovement();
        move.x += ApplyFacing(speed);
        m_body->SetMovement(move);
    }
    if ((m_body->GetWallCategories(IsFacingLeft()) & kCogSqueezeMask) || m_driveTime >= kDriveTime)
        RequestState(kGearStateDrop);
}

void btZidizoDovazuTrundleCog::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    const int32 player = m_combatCore.GetAttackData().GetPlayerIndex();
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if ((state == kGearStateTreads || m_state.GetPreviousState() == kGearStateTreads) && player >= 0 && screen &&
        screen->IsModeBattle() && BattleSettings::IsPlayerActive(player))
        m_mainAnim->GetRenderObject().m_tint = BattleSettings::GetPlayerColor2(player);
    auto* rider = dynamic_cast<btPlayer*>(m_owner.Get());
    if (rider && state != kGearStateTreads) {
        // One attack with the rider's, so a victim's timeout counts both as one hit.
        m_combatCore.GetAttackData().SetId(rider->GetCombat().GetAttackData().GetId());
        m_combatCore.SetAttackEnabled(rider->GetCombat().IsAttackEnabled() && m_sparksAnim->IsVisible());
        if (rider->IsFacingLeft() != IsFacingLeft()) {
            if (rider->IsFacingLeft())
                FaceLeft();
            else
                FaceRight();
        }
        if (rider->HasActorFlag1())
            SetFlag(kFlag_UnscaledTime);
        else
            ClearFlag(kFlag_UnscaledTime);
    }
    switch (state) {
        case kGearStateBox:
            if (t >= kBoxTime) {
                if (rider) {
                    SpawnPoof(rider->IsFacingLeft() ? -1.0f : 1.0f);
                    RequestState(kGearStateRide);
                } else {
                    RequestState(kGearStateDestroy);
                }
            }
            break;
        case kGearStateRide: UpdateRide(); break;
        case kGearStateLiftoff:
            ShakeSprite(dt);
            if (m_state.PassedTime(0.01f)) {
                SpawnPoof(IsFacingLeft() ? -1.0f : 1.0f);
                Explosion::PlayEvent(m_sound, kCogSoundLiftoff);
            }
            if (t > 0.02f) {
                EndShake();
                RequestState(kGearStateFlying);
            }
            break;
        case kGearStateFlying:
            if (m_mainAnim->HasSequence(m_thrust ? "fireBig" : "fire"))
                m_mainAnim->SetSequenceByName(m_thrust ? "fireBig" : "fire");
            if (t > kCogFireShakeTime) {
                ShakeSprite(dt);
                const tbVector3 top = m_topAnim->GetOffset();
                m_topAnim->SetOffset(
                    tbVector3(m_restOffset.x + kCogShakeScale * m_spriteShake.GetOffset().x, top.y, top.z));
            }
            break;
        case kGearStateDrop:
        case kGearStateAbandoned:
            ShakeSprite(dt);
            if (t >= kBreakTime) {
                EndShake();
                RequestState(kGearStateDestroy);
            }
            break;
        case kGearStateTreads: UpdateTreads(dt); break;
        case kGearStateDestroy: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
    if (m_body) m_lastMovement = m_body->GetMovement();
}
