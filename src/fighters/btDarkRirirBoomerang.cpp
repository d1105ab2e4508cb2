#include "fighters/btDarkRirirBoomerang.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "enemies/BoomerangBeam.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btPlayer.h"
#include "fighters/btRirirBoomerang.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderPass.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btDarkRirirBoomerang::kAttack = {1.0f, 9.0f, {1.0f, 2.75f, 0.0f}, 13, 2, 0.15f, 1.0f, 0};

namespace {

constexpr f32 kBoomerangDepth = 0.19999999f;
constexpr uint32 kBoomerangBodyMask = 0x8A27;
constexpr uint32 kBoomerangMaskBit = 0x10;
constexpr f32 kBoomerangBrake = -2.5f;
constexpr f32 kBoomerangWobble = 0.5f, kBoomerangWobbleRate = 8.0f, kBoomerangWobbleRatio = 1.3f;
constexpr f32 kBoomerangReturnEndSq = 4.8f;
constexpr f32 kBoomerangKnockSpeed = 18.0f, kBoomerangKnockGravity = -80.0f;
constexpr f32 kBoomerangWindUpShake = 0.2f, kBoomerangWindUpTime = 0.13333334f;
constexpr int32 kBoomerangStrongType = 4;
constexpr uint32 kBoomerangStrongAnswer = 65;
constexpr int32 kBoomerangTargetTypes[] = {425, 351};
constexpr int32 kBoomerangPassTypes[] = {3, 362};
constexpr uint32 kBoomerangBreakFlag = 0x80000, kBoomerangSolidHitFlag = 0x80, kBoomerangKnockFlags = 0x4002;
constexpr uint32 kUntintedBoomerang = 0xFFFFFFFFu;
// Sound events.
constexpr int32 kBoomerangSoundFly = 776, kBoomerangSoundCatch = 370, kBoomerangSoundKnock = 782,
                kBoomerangSoundPulse = 450, kBoomerangSoundEmbed = 785;
constexpr int32 kBoomerangFloorSpark = 1, kBoomerangWallSpark = 7;

bool BoomerangTypeIn(int32 type, std::initializer_list<int32> list) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

btDarkRirirBoomerang::btDarkRirirBoomerang(tbEnv* env, tbActor* owner, const tbVector3& position,
                                           const tbVector3& velocity)
    : tbActor(env, nullptr), m_state(this), m_flash(this), m_core(this), m_owner(owner) {
    AddComponent(&m_state, false);
    const auto* fighter = dynamic_cast<const btPlayer*>(owner);
    m_throwPoint = owner ? owner->GetPosition() : position;
    if (fighter && fighter->IsFrontInWrapArea()) m_throwPoint = tbVector3(position.x, position.y, 0.0f);
    m_speed = velocity.Length();
    m_direction = m_speed > 0.0f ? velocity * (1.0f / m_speed) : tbVector3(1.0f, 0.0f, 0.0f);
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, m_direction.x, kBundle, "boomerangSpin", -1);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kBoomerangDepth;
    m_anim->SetOffset(offset);
    if (fighter && fighter->GetAnim()) m_anim->SetOverridePalette(fighter->GetAnim()->GetRenderObject().m_palette);
    m_flash.SetTargets(this, m_anim);
    AddComponent(&m_flash, false);

    m_body = btRirirBoomerang::PlaceWithBody(*this, m_anim, owner, position, velocity, kBoomerangBodyMask);
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Flight);
}

btDarkRirirBoomerang::~btDarkRirirBoomerang() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_flash);
    RemoveComponent(&m_state);
}

bool btDarkRirirBoomerang::IsEmbedded() const {
    const int32 s = GetPendingState();
    return s == kState_EmbeddedFloor || s == kState_EmbeddedWall;
}

bool btDarkRirirBoomerang::IsLeaving() const {
    const int32 s = GetPendingState();
    return s == kState_Caught || s == kState_Fade;
}

f32 btDarkRirirBoomerang::GetThreatTime() const {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flight: {
            const f32 hi = t > 0.2f ? 0.2f : 0.3f;
            const f32 left = 0.4f - t;
            return left < 0.1f ? 0.1f : (left > hi ? hi : left);
        }
        case kState_Return: return 0.6f - t;
        default: return 0.3f;
    }
}

uint32 btDarkRirirBoomerang::GetHitFlags(const AttackData& attack) {
    if (btRirirBoomerang::IgnoresHit(attack, m_owner.Get(), m_core.GetDefenseMask())) return 0;
    return attack.GetType() == kBoomerangStrongType ? kBoomerangStrongAnswer : 1u;
}

void btDarkRirirBoomerang::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void btDarkRirirBoomerang::OnInvulnerabilityHit(const AttackData& attack) { OnKilled(attack); }

void btDarkRirirBoomerang::OnKilled(const AttackData&) { RequestState(kState_KnockedAway); }

bool btDarkRirirBoomerang::CanBeHit(const AttackData&) { return true; }

void btDarkRirirBoomerang::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    const int32 type = other ? other->GetTypeKey() : -1;
    if (BoomerangTypeIn(type, {kBoomerangTargetTypes[0], kBoomerangTargetTypes[1]})) {
        if (flags & kBoomerangBreakFlag) RequestState(kState_KnockedAway);
        return;
    }
    if ((flags & kBoomerangSolidHitFlag) == 0 &&
        BoomerangTypeIn(type, {kBoomerangPassTypes[0], kBoomerangPassTypes[1]})) {
        m_core.ClearInvulnerable();
        return;
    }
    const int32 pending = GetPendingState();
    if (pending == 9 || pending == kState_Caught || pending == kState_Fade) return;
    if (m_body) m_storedVelocity = m_body->GetVelocity();
    Stop();
    const int32 own = m_core.GetAttackData().GetType();
    if (own != 2 && own != 19) {
        if (flags & kBoomerangKnockFlags)
            RequestState(kState_KnockedAway);
        else
            m_freezeTime = m_core.GetAttackData().GetInvulnerableTime();
    } else {
        m_core.ClearInvulnerable();
    }
}

void btDarkRirirBoomerang::OnBattleOver() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    SetFlag(kFlag_UnscaledTime);
    RequestState(kState_Fade);
}

void btDarkRirirBoomerang::Pulse() {
    if (IsEmbedded()) {
        m_pulseFrom = GetPendingState();
        RequestState(kState_PulseWindUp);
    } else {
        RequestState(kState_Outro);
    }
}

void btDarkRirirBoomerang::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void btDarkRirirBoomerang::SetGravity(const tbVector3& g) {
    if (m_body) m_body->m_acceleration = g;
}

void btDarkRirirBoomerang::Stop() {
    SetVelocity(tbVector3());
    SetGravity(tbVector3());
}

void btDarkRirirBoomerang::SetFlightAttack() {
    m_core.SetAttack(kAttack);
    m_core.GetAttackData().SetAttacker(this);
    m_core.AddAttackMask(kBoomerangMaskBit);
    m_core.AddDefenseMask(kBoomerangMaskBit);
}

bool btDarkRirirBoomerang::CatchTest() {
    const tbActor* owner = m_owner.Get();
    if (!owner) return false;
    const tbVector3 d = owner->GetPosition() - GetPosition();
    if (d.x * d.x + d.y * d.y >= kCatchDistanceSq) return false;
    Explosion::PlayEvent(m_sound, kBoomerangSoundCatch);
    RequestState(kState_Caught);
    return true;
}

void btDarkRirirBoomerang::FirePulse() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const auto* owner = dynamic_cast<const btPlayer*>(m_owner.Get());
    struct Beam {
        tbVector3 offset, velocity;
    };
    const bool wall = m_pulseFrom == kState_EmbeddedWall;
    const Beam wallBeams[2] = {{{0, 0, 0}, {0, kBeamSpeed, 0}}, {{0, -1.2f, 0}, {0, -kBeamSpeed, 0}}};
    const Beam floorBeams[2] = {{{1.2f, -1.0f, 0}, {kBeamSpeed, 0, 0}}, {{-1.0f, -0.9f, 0}, {-kBeamSpeed, 0, 0}}};
    for (const Beam& b : wall ? wallBeams : floorBeams) {
        auto* beam = new BoomerangBeam(env, nullptr, GetPosition() + b.offset, b.velocity, true);
        if (beam->GetAnim()) beam->GetAnim()->SetOverridePalette(m_anim->GetRenderObject().m_palette);
        if (HasFlag(kFlag_UnscaledTime)) beam->SetFlag(kFlag_UnscaledTime);
        SetActorScreenWrapRecursive(beam, false);
        if (owner) owner->ModifyCombatCore(&beam->GetCombat(), false, false);
        env->AddActor(beam);
    }
}

void btDarkRirirBoomerang::Embed(bool wall) {
    Stop();
    Explosion::PlayEvent(m_sound, kBoomerangSoundEmbed);
    if (m_anim->HasSequence("boomerangEmbed")) m_anim->PlaySequence("boomerangEmbed", -1, 1.0f, true);
    SetCullMode(5);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = wall ? 4.9f : (m_body && m_body->IsTouchingCeiling() ? 5.1f : 4.9f);
    m_anim->SetOffset(offset);
    if (tbEnv* env = GetEnv()) {
        const tbVector3 at = wall ? GetPosition() + tbVector3(m_direction.x * 0.8f, 0.0f, 0.0f)
                                  : GetPosition() + tbVector3(ApplyFacing(1.0f), -0.8f, 0.0f);
        auto* spark =
            new SpakEffect(env, at, ApplyFacing(1.0f), wall ? kBoomerangWallSpark : kBoomerangFloorSpark, 0.0f);
        if (HasFlag(kFlag_UnscaledTime)) spark->SetFlag(kFlag_UnscaledTime);
        SetActorScreenWrapRecursive(spark, false);
        env->AddActor(spark);
    }
    if (wall) {
        SetGravity(tbVector3(16.0f * m_direction.x, 0.0f, 0.0f));
        if (m_body) m_body->AddCollisionFlags(0x80000, 0);
    } else {
        SetGravity(tbVector3(0.0f, -32.0f, 0.0f));
        m_anim->SetAngle(IsFacingLeft() ? -1.5707964f : 1.5707964f);
    }
}

void btDarkRirirBoomerang::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flight: SetFlightAttack(); break;
        case kState_Hover: SetFlightAttack(); break;
        case kState_Return:
            m_returnStart = GetPosition();
            SetFlightAttack();
            SetVelocity(tbVector3());
            break;
        case kState_KnockedAway:
            if (m_anim->HasSequence("boomerangSpin")) m_anim->PlaySequence("boomerangSpin", -1, 0.5f, true);
            m_anim->SetAngle(0.0f);
            SetVelocity(tbVector3(0.0f, kBoomerangKnockSpeed, 0.0f));
            SetGravity(tbVector3(0.0f, kBoomerangKnockGravity, 0.0f));
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            Explosion::PlayEvent(m_sound, kBoomerangSoundKnock);
            break;
        case kState_Caught:
            m_anim->SetVisible(false);
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            break;
        case kState_Fade:
        case kState_Outro:
            if (m_anim->HasSequence("boomerangOutro")) m_anim->PlaySequence("boomerangOutro", 1, 1.0f, true);
            Stop();
            if (m_state.GetState() == kState_Outro) {
                m_core.SetAttackMask(0);
                m_core.SetDefenseMask(0);
                if (m_body) m_body->SetCollisionFilter(0, 0);
            }
            break;
        case kState_PulseWindUp: m_pulseOffset = m_anim->GetOffset(); break;
        case kState_Pulse:
            ++m_pulses;
            if (m_anim->HasSequence("boomerangPulse")) m_anim->PlaySequence("boomerangPulse", 1, 1.0f, true);
            Explosion::PlayEvent(m_sound, kBoomerangSoundPulse);
            m_core.SetDefenseMask(0);
            FirePulse();
            break;
        case kState_EmbeddedFloor: Embed(false); break;
        case kState_EmbeddedWall: Embed(true); break;
        default: break;
    }
}

void btDarkRirirBoomerang::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    // Drawn in the colour of the player whose attack it carries.
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = kUntintedBoomerang;
    const int32 player = m_core.GetAttackData().GetPlayerIndex();
    if (player >= 0 && BattleSettings::IsPlayerActive(player)) look.m_tint = BattleSettings::GetPlayerColor(player);
    const auto* owner = dynamic_cast<const Player*>(m_owner.Get());
    if (owner && owner->IsInDeathState() && state != kState_Caught && state != kState_Fade) {
        RequestState(kState_Fade);
        return;
    }
    const bool frozen = m_freezeTime > 0.0f;
    if (frozen) m_freezeTime -= dt;
    m_hoverClock += dt;
    switch (state) {
        case kState_Flight: UpdateFlight(t, frozen); break;
        case kState_Hover: UpdateHover(frozen); break;
        case kState_Return: UpdateReturn(dt, frozen); break;
        case kState_KnockedAway:
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = 1.0f / 30.0f;
                m_anim->ToggleVisible();
            }
            if (t >= 0.5f) RequestState(kState_Fade);
            break;
        case kState_Caught:
            m_anim->SetVisible(false);
            if (t > 0.02f) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Fade:
            m_anim->ToggleVisible();
            if (!m_anim->HasSequence("boomerangOutro") || m_anim->GetLoopsRemaining() == 0)
                SetFlag(kFlag_DestroyPending);
            break;
        case kState_Outro:
            if (!m_anim->HasSequence("boomerangOutro") || m_anim->GetLoopsRemaining() == 0)
                SetFlag(kFlag_DestroyPending);
            break;
        case kState_PulseWindUp: UpdatePulseWindUp(t); break;
        case kState_Pulse: UpdatePulse(); break;
        case kState_EmbeddedFloor:
            if (m_body && !m_body->IsOnGround() && !m_body->IsTouchingCeiling())
                RequestState(kState_Outro);
            else if (m_body && m_body->IsOnGround())
                m_body->SetVelocity(tbVector3());
            break;
        case kState_EmbeddedWall:
            if (m_body && m_body->IsTouchingWall(m_direction.x < 0.0f))
                m_body->SetVelocity(tbVector3(m_direction.x, 0.0f, 0.0f));
            else
                RequestState(kState_Outro);
            break;
        default: break;
    }
    if (state == kState_Hover || state == 9) CatchTest();
}

void btDarkRirirBoomerang::UpdateFlight(f32 t, bool frozen) {
    if (m_state.PassedTime(0.1f)) Explosion::PlayEvent(m_sound, kBoomerangSoundFly);
    if (frozen || !m_body) return;
    if (m_storedVelocity != tbVector3()) {
        SetVelocity(m_storedVelocity);
        m_storedVelocity = tbVector3();
    }
    const tbVector3 v = m_body->GetVelocity();
    if (v.y != 0.0f && m_body->IsBlockedVertically(v.y)) {
        RequestState(kState_EmbeddedFloor);
        return;
    }
    if (v.x != 0.0f && m_body->IsBlockedHorizontally(v.x)) {
        RequestState(kState_EmbeddedWall);
        return;
    }
    if (t >= 0.2f) SetGravity(m_direction * (kBoomerangBrake * m_speed));
    if (t < kFlightTime && !btBoltOrb::IsOnScreen(GetEnv(), GetPosition(), 0.0f)) {
        Stop();
        m_hoverClock = 0.0f;
        m_hoverTime = kEarlyHoverTime;
        RequestState(kState_Hover);
    } else if (t >= kFlightTime) {
        SetGravity(tbVector3());
        m_hoverClock = 0.0f;
        RequestState(kState_Hover);
    }
}

void btDarkRirirBoomerang::UpdateHover(bool frozen) {
    if (frozen) return;
    Stop();
    SetVelocity(tbVector3(kBoomerangWobble * std::sin(m_hoverClock * kBoomerangWobbleRatio * kBoomerangWobbleRate),
                          kBoomerangWobble * std::sin(m_hoverClock * kBoomerangWobbleRate), 0.0f));
    if (m_hoverClock > m_hoverTime) {
        m_returnAcceleration = 100.0f;
        m_returnLimit = 1.5f * m_speed;
        m_speed = 0.0f;
        SetVelocity(tbVector3());
        RequestState(kState_Return);
    }
    CatchTest();
    m_limitReached = false;
}

void btDarkRirirBoomerang::UpdateReturn(f32 dt, bool frozen) {
    if (frozen) return;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    const tbVector3 d = m_throwPoint - GetPosition();
    const f32 angle = std::atan2(d.y, d.x);
    if (!m_limitReached) {
        m_speed += m_returnAcceleration * dt;
        if (m_speed >= m_returnLimit) {
            m_speed = m_returnLimit;
            m_returnAcceleration = 0.0f;
            m_limitReached = true;
        }
    }
    SetVelocity(tbVector3(std::cos(angle) * m_speed, std::sin(angle) * m_speed, 0.0f));
    if (d.x * d.x + d.y * d.y < kBoomerangReturnEndSq) RequestState(kState_Outro);
}

void btDarkRirirBoomerang::UpdatePulseWindUp(f32 t) {
    tbVector3 offset = m_pulseOffset;
    offset.x += (m_state.GetUpdateCount() % 2 == 0) ? kBoomerangWindUpShake : -kBoomerangWindUpShake;
    m_anim->SetOffset(offset);
    if (t >= kBoomerangWindUpTime) {
        m_anim->SetOffset(m_pulseOffset);
        RequestState(kState_Pulse);
    }
}

void btDarkRirirBoomerang::UpdatePulse() {
    if (m_pulses == 1 && m_state.PassedTime(kPulseGap)) {
        RequestState(kState_Pulse);
        return;
    }
    if (m_anim->GetLoopsRemaining() == 0) {
        if (m_pulses >= 2)
            RequestState(kState_Outro);
        else if (m_anim->HasSequence("boomerangEmbed"))
            m_anim->PlaySequence("boomerangEmbed", -1, 1.0f, false);
    }
}
