#include "fighters/btKelbunSnowball.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "effects/LightningFlashComponent.h"
#include "effects/SpakEffect.h"
#include "fighters/btVezadIzivav.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btKelbunSnowball::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.25f, 0.5f, 0};

namespace {

constexpr f32 kBtKelbunSnowballDepth = -0.75f, kBtKelbunSnowballBurstDepth = -2.0f;
constexpr uint32 kBtKelbunSnowballBodyMask = 0x82E7, kBtKelbunSnowballSpawnMask = 0x8285;
constexpr uint32 kBtKelbunSnowballFallbackMask = 0x82C7, kBtKelbunSnowballFallbackStandOn = 66;
constexpr uint32 kBtKelbunSnowballSide = 4;
constexpr uint32 kBtKelbunSnowballCrushFlags = 0x420;
constexpr uint32 kBtKelbunSnowballPassHighFlag = 0x20;
constexpr uint32 kBtKelbunSnowballKnockOutHit = 0x400;
constexpr uint32 kBtKelbunSnowballReflectedFlag = 0x80000;
constexpr int32 kBtKelbunSnowballPassType = 425;
constexpr uint32 kBtKelbunSnowballPriority = 5;
constexpr f32 kBtKelbunSnowballBelowView = 3.2f, kBtKelbunSnowballOffView = 3.0f;
constexpr int32 kBtKelbunSnowballSoundBurst = 344;
constexpr uint32 kBtKelbunSnowballUntinted = 0xFFFFFFFFu;
constexpr int32 kBtKelbunSnowballIgnored[] = {36, 46, 47, 57};
constexpr int32 kBtKelbunSnowballBursts[] = {1, 4, 20, 26, 27, 34, 35, 48, 59};

}  // namespace

btKelbunSnowball::btKelbunSnowball(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                   const tbVector3& fallback)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    const tbVector3 spawn = position + tbVector3(0.0f, kRaise, 0.0f);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kBundle);
    if (m_anim->HasSequence("roll")) m_anim->PlaySequence("roll", -1, 1.0f, true);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kBtKelbunSnowballDepth));
    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    m_half = tbVector3(0.5f, 0.5f, 1.0f);
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                              tbAnimShapeBodyDef(spawn, m_anim, "world_collision")
                                                                  .Priority(kBtKelbunSnowballPriority)
                                                                  .HalfExtentsOut(&m_half));
        if (!m_body)
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(spawn, m_half).Priority(kBtKelbunSnowballPriority));
        if (m_body) {
            m_body->SetCollisionFilter(0, kBtKelbunSnowballBodyMask);
            m_body->m_stopAtCeiling = 1;
            AttachPhysicsComponent(m_body, true);
        }
    }
    AddComponent(m_anim, true);
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetDefenseMask(0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_lightning = new LightningFlashComponent(this);
    AddComponent(m_lightning, true);
    SetPosition(spawn);
    if (m_body) {
        m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
        m_body->SetVelocity(velocity);
    }
    int32 start = kState_Rolling;
    const tbShape here(spawn, m_half.x, m_half.y, m_half.z);
    if (world && world->QueryShape(here, kBtKelbunSnowballSpawnMask, 0, false, 0)) {
        const tbVector3 back(fallback.x, spawn.y, spawn.z);
        if (world->QueryShape(tbShape(back, m_half.x, m_half.y, m_half.z), kBtKelbunSnowballFallbackMask, 0, false,
                              kBtKelbunSnowballFallbackStandOn)) {
            start = kState_Burst;
        } else {
            const tbVector3 at(fallback.x, fallback.y - m_half.y * 0.5f, fallback.z);
            SetPosition(at);
            if (m_body) m_body->SetPosition(at);
        }
    }
    m_state.SetState(start, true);
}

btKelbunSnowball::~btKelbunSnowball() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
    RemoveComponent(&m_core);
}

btVezadIzivav* btKelbunSnowball::GetHolder() const { return dynamic_cast<btVezadIzivav*>(m_holder.Get()); }

tbVector3 btKelbunSnowball::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void btKelbunSnowball::SetVelocityX(f32 x) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    v.x = x;
    m_body->SetVelocity(v);
}

uint32 btKelbunSnowball::HitFlagsFor(int32 type, bool passBit) {
    if (passBit) return 0;
    for (int32 t : kBtKelbunSnowballIgnored) {
        if (t == type) return 0;
    }
    if (type == 4 || type == 11) return 33;
    return type == 2 ? 6 : 1;
}

bool btKelbunSnowball::BurstsOn(int32 type, bool knockOutHit) {
    if (knockOutHit && type != 5) return true;
    for (int32 t : kBtKelbunSnowballBursts) {
        if (t == type) return true;
    }
    return false;
}

uint32 btKelbunSnowball::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Burst) return 0;
    return HitFlagsFor(attack.GetType(), attack.HasFlags(0, kBtKelbunSnowballPassHighFlag));
}

void btKelbunSnowball::PickUp(btVezadIzivav* knight, int32 guard, bool upSide) {
    m_holder.Set(knight);
    m_core.SetAttackMask(0);
    knight->ModifyCombatCore(&m_core, true, false);
    m_state.SetState(kState_Held, true);
    m_pickupGuard = guard;
    m_upSide = upSide;
}

void btKelbunSnowball::OnKilled(const AttackData& hit) {
    auto* knight = dynamic_cast<btVezadIzivav*>(hit.GetAttacker());
    if (knight && knight->GetState().GetState() == btVezadIzivav::kStateDash) {
        SetVelocityX(knight->ApplyFacing(kDashPush));
        return;
    }
    if (BurstsOn(hit.GetType(), hit.HasFlags(kBtKelbunSnowballKnockOutHit))) {
        m_state.SetState(kState_Burst, true);
        return;
    }
    if (m_strikeGuard > 0.0f) return;
    AttackData& own = m_core.GetAttackData();
    const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
    if (hit.IsFromPlayer()) {
        own.SetPlayerIndex(hit.GetPlayerIndex());
        m_core.SetAttackPlayerIndex(hit.GetPlayerIndex());
        if (const auto* striker =
                screen ? dynamic_cast<const Player*>(screen->GetPlayer(hit.GetPlayerIndex())) : nullptr) {
            m_core.RemoveAttackMask(striker->GetTeamMask() | 1u);
            m_core.AddAttackMask(striker->GetAttackMask());
        }
    } else {
        own.SetPlayerIndex(-1);
        m_core.SetAttackPlayerIndex(-1);
    }
    const f32 vx = GetVelocity().x;
    if (knight) {
        const bool behind = knight->IsFacingLeft() ? GetPosition().x > knight->GetPosition().x
                                                   : GetPosition().x < knight->GetPosition().x;
        const bool facesBack = IsFacingLeft() == !knight->IsFacingLeft();
        const bool facing = knight->IsFacingActor(*this) || (knight->IsFrontInWrapArea() && behind && facesBack);
        if (!facing) return;
        if (knight->IsScoopWindow() || knight->IsSlashWindUp()) {
            const int32 state = m_state.GetState();
            if (state != kState_Held && state != kState_ThrownUp) PickUp(knight, 3, true);
            return;
        }
        if (knight->GetState().GetState() == btVezadIzivav::kStateDigSlash) {
            SetVelocityX(-vx);
            m_state.SetState(kState_Rolling, true);
            own.SetKnockbackDirX(-vx < 0.0f ? -1.0f : 1.0f);
            m_core.SetFollowFacing(false);
        }
        return;
    }
    SetVelocityX(-vx);
    m_state.SetState(kState_Rolling, true);
    if (GetEnv()) GetEnv()->AddActor(new (std::nothrow) SpakEffect(GetEnv(), GetPosition(), 1.0f, 0, 0.0f));
    m_holder.Set(nullptr);
}

void btKelbunSnowball::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if ((flags & kBtKelbunSnowballReflectedFlag) == 0 && struck && struck->GetTypeKey() == kBtKelbunSnowballPassType)
        return;
    m_state.SetState(kState_Burst, true);
}

void btKelbunSnowball::OnBattleOver() {
    const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    m_state.SetState(kState_Burst, true);
    SetFlag(kFlag_UnscaledTime);
}

void btKelbunSnowball::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rolling:
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            m_core.AddDefenseMask(kBtKelbunSnowballSide);
            m_core.AddAttackMask(kBtKelbunSnowballSide);
            break;
        case kState_Burst: {
            if (m_anim->HasSequence("explode")) {
                m_anim->PlaySequence("explode", 1, 1.0f, true);
            } else {
                m_anim->SetLoopCount(0);
            }
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            Explosion::PlayEvent(m_sound, kBtKelbunSnowballSoundBurst);
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kBtKelbunSnowballBurstDepth;
            m_anim->SetOffset(offset);
            break;
        }
        default: break;
    }
}

void btKelbunSnowball::CheckKnights() {
    const tbShape mine(GetPosition(), m_half.x, m_half.y, m_half.z);
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* entry = PlayerUtil::GetPlayerActive(i);
        auto* knight = entry ? dynamic_cast<btVezadIzivav*>(entry->GetActor()) : nullptr;
        if (!knight || !knight->GetBodyShape().Overlaps(mine)) continue;
        if (m_pickupGuard > 0 || knight == m_holder.Get()) {
            m_pickupGuard = kPickupGuard;
            return;
        }
        const int32 state = knight->GetState().GetState();
        const bool carries =
            (knight->IsFacingActor(*this) && state == btVezadIzivav::kStateDash) ||
            (state == btVezadIzivav::kStateDashStop && knight->GetAnim() && knight->GetAnim()->IsPlaying("digSlash"));
        if (carries) {
            PickUp(knight, m_pickupGuard, false);
        } else {
            m_state.SetState(kState_Burst, true);
        }
        return;
    }
}

void btKelbunSnowball::UpdateHeld() {
    btVezadIzivav* holder = GetHolder();
    if (!holder) {
        // Its carrier is gone: it bursts where it is rather than follow nothing.
        tbLog("btKelbunSnowball: the knight carrying it is gone; it bursts\n");
        m_state.SetState(kState_Burst, true);
        return;
    }
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 at = GetPosition();
    tbVector3 carry =
        holder->WrapAttackPoint(tbVector3(holder->GetPosition().x + holder->ApplyFacing(kCarryAhead), at.y, at.z));
    const auto letGo = [&](f32 ahead) {
        carry = holder->WrapAttackPoint(tbVector3(holder->GetPosition().x + holder->ApplyFacing(ahead), at.y, at.z));
        AttackData& own = m_core.GetAttackData();
        own.SetKnockbackDirX(holder->ApplyFacing(1.0f));
        m_core.SetFollowFacing(false);
        m_core.AddAttackMask(kBtKelbunSnowballSide);
        if (m_body) m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    };
    if (!holder->IsSlashActive()) {
        letGo(kThrowAhead);
        if (m_body) m_body->SetVelocity(tbVector3(ApplyFacing(kThrowSpeed), 0.0f, 0.0f));
        m_state.SetState(kState_Rolling, true);
    } else if (holder->IsScoopWindow()) {
        letGo(kFlingAhead);
        const f32 s = m_upSide ? 1.0f : -1.0f;
        if (m_body) m_body->SetVelocity(tbVector3(ApplyFacing(kFlingSpeedX * s), kFlingSpeedY, 0.0f));
        m_state.SetState(kState_ThrownUp, true);
        m_pickupGuard = 3;
    }
    if (dt <= 0.0f) {
        SetPosition(carry);
        if (m_body) m_body->SetPosition(carry);
    } else {
        MoveByVelocity((carry - at) * (1.0f / dt));
    }
    FaceDirection(carry.x - at.x);
}

void btKelbunSnowball::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = kBtKelbunSnowballUntinted;
    const int32 owner = m_core.GetAttackPlayerIndex();
    if (state != kState_Burst && owner >= 0 && BattleSettings::IsPlayerActive(owner))
        look.m_tint = BattleSettings::GetPlayerColor2(owner);
    m_strikeGuard = m_strikeGuard - dt > 0.0f ? m_strikeGuard - dt : 0.0f;
    if (state != kState_Burst) {
        if (m_pickupGuard > 0) --m_pickupGuard;
        CheckKnights();
        if (m_state.IsStatePending()) return;
    }
    if (m_body && m_body->IsTouchingAnyWall() && state != kState_Burst) {
        ++m_wallBounces;
        if (m_wallBounces == 1) {
            SetVelocityX(-GetVelocity().x);
        } else {
            m_state.SetState(kState_Burst, true);
        }
    }
    if (m_body && (m_body->GetContactFlags() & kBtKelbunSnowballCrushFlags) == kBtKelbunSnowballCrushFlags)
        m_state.SetState(kState_Burst, true);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && camera->IsBelowView(at.y, kBtKelbunSnowballBelowView, 1.0f, false)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    switch (state) {
        case kState_Rolling:
            FaceDirection(GetVelocity().x);
            if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kBtKelbunSnowballOffView, false))
                SetFlag(kFlag_DestroyPending);
            break;
        case kState_Held: UpdateHeld(); break;
        case kState_ThrownUp:
            if (m_body && m_body->IsTouchingCeiling() && m_body->GetVelocity().y > 0.0f)
                m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, 0.0f, 0.0f));
            if (m_body && (m_body->IsOnGround() || m_body->IsTouchingAnyWall())) m_state.SetState(kState_Burst, true);
            break;
        case kState_Burst:
            if (m_anim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
