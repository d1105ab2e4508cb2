#include "fighters/btRirirBoomerang.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btPlayer.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btRirirBoomerang::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 13, 2, 0.15f, 0.8f, 0};
const tbVector3 btRirirBoomerang::kKnockDown(5.0f, 15.0f, 0.0f);
const tbVector3 btRirirBoomerang::kDropHop(5.0f, 11.0f, 0.0f);

namespace {

constexpr f32 kFighterBoomerangDepth = 0.19999999f, kFighterBoomerangRecallDepth = -5.1f;
constexpr uint32 kFighterBoomerangMask = 0xa27, kFighterBoomerangStartMask = 0x8285, kFighterBoomerangDropMask = 0x8ac7;
constexpr uint32 kFighterBoomerangMaskBit = 4;
constexpr f32 kFighterBoomerangStartBack = 0.35f;
constexpr f32 kFighterBoomerangViewMargin = 0.2f;
constexpr f32 kFighterBoomerangWobble = 0.5f, kFighterBoomerangWobbleY = 8.0f, kFighterBoomerangWobbleX = 10.4f;
constexpr f32 kFighterBoomerangDropGravity = -72.0f, kFighterBoomerangDropBounce = -1.25f,
              kFighterBoomerangDropEdge = 0.4f, kFighterBoomerangDropFriction = 3.0f;
constexpr f32 kFighterBoomerangGoneBelow = 1.6f, kFighterBoomerangGoneSide = 1.6f, kFighterBoomerangGoneAbove = 3.2f;
constexpr f32 kFighterBoomerangRemoveAfter = 0.02f;
constexpr f32 kFighterBoomerangHangThreat = 0.2f, kFighterBoomerangReturnThreat = 0.6f, kFighterBoomerangThreat = 0.4f;
constexpr int32 kFighterBoomerangIgnoredTypes[] = {46, 47, 57};
constexpr uint32 kFighterBoomerangIgnoredHigh = 0x20;
constexpr int32 kFighterBoomerangTargetType = 425, kFighterBoomerangPassType = 351;
constexpr uint32 kFighterBoomerangTargetBreak = 0x80000, kFighterBoomerangKnockFlags = 0x4000 | 0x2;
constexpr int32 kFighterBoomerangSoftTypes[] = {2, 19};
constexpr int32 kFighterBoomerangCatchPuff = 7, kFighterBoomerangEndPuff = 0;
constexpr int32 kFighterBoomerangSoundKnock = 553, kFighterBoomerangSoundCatch = 370;
constexpr uint32 kFighterBoomerangUntinted = 0xFFFFFFFFu;

f32 FighterBoomerangSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

btRirirBoomerang::btRirirBoomerang(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& velocity,
                                   bool dark)
    : tbActor(env, nullptr), m_state(this), m_flash(this), m_core(this), m_owner(owner) {
    AddComponent(&m_state, false);
    const auto* fighter = dynamic_cast<const btPlayer*>(owner);
    m_speed = velocity.Length();
    m_direction = m_speed > 0.0f ? velocity * (1.0f / m_speed) : tbVector3(1.0f, 0.0f, 0.0f);
    m_anchor = owner ? owner->GetPosition() : position;
    // From a wrap edge the thrower's own place lies across the arena: it comes back to its start.
    if (fighter && fighter->IsFrontInWrapArea()) m_anchor = tbVector3(position.x, position.y, 0.0f);
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, m_direction.x, dark ? kDarkBundle : kBundle, "boomerangSpin", -1);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kFighterBoomerangDepth;
    m_anim->SetOffset(offset);
    if (fighter && fighter->GetAnim()) m_anim->SetOverridePalette(fighter->GetAnim()->GetRenderObject().m_palette);
    m_flash.SetTargets(this, m_anim);
    AddComponent(&m_flash, false);
    AddComponent(&m_sound, false);

    m_body = PlaceWithBody(*this, m_anim, owner, position, velocity, kFighterBoomerangMask);
    if (m_body) {
        m_body->m_stopAtCeiling = 0;
        m_body->m_stopOnLanding = 0;
        m_body->m_acceleration = tbVector3();
    }
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    m_core.SetAttackMask(0);
    m_core.SetDefenseMask(0);
    m_core.SetFollowFacing(true);
    AddComponent(&m_core, false);
    m_state.SetState(kState_Thrown);
}

btRirirBoomerang::~btRirirBoomerang() {
    RemoveComponent(&m_core);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_flash);
    RemoveComponent(&m_state);
}

bool btRirirBoomerang::IsEnding() const {
    const int32 s = GetPendingState();
    return s == kState_Caught || s == kState_Destroyed || m_state.GetState() == kState_Caught ||
           m_state.GetState() == kState_Destroyed;
}

f32 btRirirBoomerang::GetTimeLeft() const {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Hanging: return kFighterBoomerangHangThreat;
        case kState_Returning: return kFighterBoomerangReturnThreat - t;
        default: return kFighterBoomerangThreat - t;
    }
}

void btRirirBoomerang::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void btRirirBoomerang::SetAcceleration(const tbVector3& a) {
    if (m_body) m_body->m_acceleration = a;
}

tbVector3 btRirirBoomerang::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

bool btRirirBoomerang::TryCatch() {
    const tbActor* owner = m_owner.Get();
    if (!owner) return false;
    const tbVector3 d = owner->GetPosition() - GetPosition();
    if (d.x * d.x + d.y * d.y >= kCatchDistanceSq) return false;
    Explosion::PlayEvent(m_sound, kFighterBoomerangSoundCatch);
    m_state.SetState(kState_Caught);
    return true;
}

void btRirirBoomerang::HomeOn(const tbVector3& target, bool grow, f32 dt) {
    if (m_body) m_body->SetCollisionFilter(0, 0);
    const tbVector3 d = target - GetPosition();
    const f32 angle = std::atan2(d.y, d.x);
    if (grow) {
        m_speed += m_acceleration * dt;
        if (m_speed >= m_maxSpeed) {
            m_speed = m_maxSpeed;
            m_acceleration = 0.0f;
        }
    }
    SetVelocity(tbVector3(std::cos(angle) * m_speed, std::sin(angle) * m_speed, 0.0f));
}

void btRirirBoomerang::SpawnPuff(const tbVector3& at, int32 type) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* puff = new (std::nothrow) AnimEffect(env, at, type, false);
    if (!puff) return;
    if (HasFlag(kFlag_UnscaledTime)) puff->SetFlag(kFlag_UnscaledTime);
    env->AddActor(puff);
}

tbPhysicsCharacterBox2D* btRirirBoomerang::PlaceWithBody(tbActor& boomerang, tbAnimComponent* anim,
                                                         const tbActor* owner, const tbVector3& position,
                                                         const tbVector3& velocity, uint32 mask) {
    tbVector3 start = position;
    auto* screen = dynamic_cast<gkEnv*>(boomerang.GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    tbVector3 half(0.4f, 0.4f, 1.0f);
    // Thrown into a wall beside him, it starts behind him instead.
    if (world && owner &&
        world->QueryShape(tbShape(position, half.x, half.y, half.z), kFighterBoomerangStartMask, 0, false, 0))
        start = owner->GetPosition() - tbVector3(owner->ApplyFacing(kFighterBoomerangStartBack), 0.0f, 0.0f);
    boomerang.SetPosition(start);
    if (!world) return nullptr;
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, &boomerang, tbAnimShapeBodyDef(start, anim, "world_collision_boom").Priority(5).HalfExtentsOut(&half));
    if (!body)
        body = tbPhysicsUtils::CreateCharacterBody(
            world, &boomerang, tbCharacterBodyDef(start - tbVector3(0.0f, half.y, 0.0f), half).Priority(5));
    if (!body) return nullptr;
    body->SetCollisionFilter(0, mask);
    body->SetVelocity(velocity);
    boomerang.AttachPhysicsComponent(body, true);
    return body;
}

bool btRirirBoomerang::IgnoresHit(const AttackData& attack, const tbActor* owner, uint32 defenseMask) {
    const auto* fighter = dynamic_cast<const btPlayer*>(owner);
    if (fighter && attack.GetPlayerIndex() == fighter->GetPlayerIndex()) return true;
    for (int32 type : kFighterBoomerangIgnoredTypes) {
        if (attack.GetType() == type) return true;
    }
    return attack.HasFlags(0, kFighterBoomerangIgnoredHigh) || AttackTypeMatches(defenseMask, attack);
}

// --- Combat ------------------------------------------------------------------------------------

tbActor* btRirirBoomerang::StruckActor(CombatCore* core) {
    if (!core) return nullptr;
    if (tbActor* owner = core->GetOwnerEntity()) return owner;
    return dynamic_cast<tbActor*>(core->GetListener());
}

uint32 btRirirBoomerang::GetHitFlags(const AttackData& attack) {
    return IgnoresHit(attack, m_owner.Get(), m_core.GetDefenseMask()) ? 0u : 1u;
}

void btRirirBoomerang::OnKilled(const AttackData& attack) {
    Explosion::PlayEvent(m_sound, kFighterBoomerangSoundKnock);
    SetVelocity(Signed(kKnockDown, attack.GetKnockbackDir().x));
    m_state.SetState(kState_Dropped);
}

void btRirirBoomerang::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* other = StruckActor(target);
    const int32 type = other ? other->GetTypeKey() : -1;
    // A target-mode target counts only when the blow breaks it.
    if (type == kFighterBoomerangTargetType && (flags & kFighterBoomerangTargetBreak) == 0) return;
    const int32 pending = GetPendingState();
    if (type == kFighterBoomerangPassType || pending == kState_Dropped || pending == kState_Caught ||
        pending == kState_Destroyed)
        return;
    SetAcceleration(tbVector3());
    SetVelocity(tbVector3());
    m_speed = kBouncedReturnSpeed;
    m_state.SetState(kState_Returning);
    m_bounced = true;
    const int32 struck = (target && target->GetAttackShape()) ? target->GetAttackData().GetType() : -1;
    if (struck == kFighterBoomerangSoftTypes[0] || struck == kFighterBoomerangSoftTypes[1]) {
        m_core.ClearInvulnerable();
    } else if (flags & kFighterBoomerangKnockFlags) {
        Explosion::PlayEvent(m_sound, kFighterBoomerangSoundKnock);
        SetVelocity(Signed(kKnockDown, ApplyFacing(-1.0f)));
        m_state.SetState(kState_Dropped);
    } else {
        m_core.StartHitStop(m_anim, m_core.GetInvulnerableTime(), 1);
    }
}

void btRirirBoomerang::OnBattleOver() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    m_state.SetState(kState_Destroyed);
    SetFlag(kFlag_UnscaledTime);
}

// --- States ------------------------------------------------------------------------------------

void btRirirBoomerang::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Thrown:
            m_core.AddAttackMask(kFighterBoomerangMaskBit);
            m_core.AddDefenseMask(kFighterBoomerangMaskBit);
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            break;
        case kState_Returning: m_returnStart = GetPosition(); break;
        case kState_Caught:
        case kState_Destroyed:
            SpawnPuff(GetPosition(), state == kState_Caught ? kFighterBoomerangCatchPuff : kFighterBoomerangEndPuff);
            m_anim->SetVisible(false);
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            break;
        case kState_Recalled: {
            const tbActor* owner = m_owner.Get();
            if (m_state.GetPreviousState() == kState_OffScreen && owner) {
                m_anim->SetVisible(true);
                const f32 side = m_slot == 1 ? -kRecallAppearX : kRecallAppearX;
                SetPosition(owner->GetPosition() + tbVector3(side, kRecallAppearY, 0.0f));
                SpawnPuff(GetPosition(), kFighterBoomerangCatchPuff);
            }
            m_anim->PlaySequence("boomerangSpin", -1, 1.0f, false);
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kFighterBoomerangRecallDepth;
            m_anim->SetOffset(offset);
            m_returnStart = GetPosition();
            m_core.SetAttackEnabled(false);
            m_core.SetDefenseMask(0);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            SetAcceleration(tbVector3());
            SetVelocity(tbVector3());
            m_speed = 0.0f;
            m_maxSpeed = kRecallSpeed;
            m_acceleration = kRecallAcceleration;
            break;
        }
        case kState_Dropped:
            m_anim->PlaySequence("boomerangDropped", -1, 1.0f, false);
            if (m_slot == 0) {
                FaceLeft();
            } else {
                FaceRight();
            }
            m_anim->SetVisible(true);
            SetAcceleration(tbVector3(0.0f, kFighterBoomerangDropGravity, 0.0f));
            if (m_body) {
                m_body->AddMaskBits(kFighterBoomerangDropMask);
                m_body->m_stopOnLanding = 1;
            }
            break;
        case kState_OffScreen:
            m_anim->SetVisible(false);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_core.SetAttackEnabled(false);
            break;
        default: break;
    }
}

void btRirirBoomerang::UpdateThrown(f32 dt) {
    (void)dt;
    if (m_core.IsInvulnerable()) return;
    SetAcceleration(m_direction * (-m_speed * kBrake));
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    bool inside = true;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 lo = view.GetMin(), hi = view.GetMax(), p = GetPosition();
        const f32 m = kFighterBoomerangViewMargin;
        // Falling or flat, it may pass above the view; rising, the top holds it too.
        inside = p.x >= lo.x - m && p.x <= hi.x + m && p.y >= lo.y - m && (GetVelocity().y <= 0.0f || p.y <= hi.y + m);
    }
    if (!inside) {
        SetVelocity(tbVector3());
        SetAcceleration(tbVector3());
        m_clock = 0.0f;
        m_turnTime = kOffViewHangTime;
        m_state.SetState(kState_Hanging);
    } else if (m_clock > kOutTime) {
        m_clock = 0.0f;
        SetAcceleration(tbVector3());
        m_state.SetState(kState_Hanging);
    }
}

void btRirirBoomerang::UpdateDropped(f32 dt) {
    if (TryCatch()) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 v = GetVelocity();
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 lo = view.GetMin(), hi = view.GetMax(), p = GetPosition();
        // It slides back into view off a side edge.
        if ((v.x > 0.0f && p.x + kFighterBoomerangDropEdge > hi.x) ||
            (v.x < 0.0f && p.x - kFighterBoomerangDropEdge < lo.x))
            v.x *= kFighterBoomerangDropBounce;
        if (p.y <= lo.y - kFighterBoomerangGoneBelow || p.x <= lo.x - kFighterBoomerangGoneSide ||
            p.x >= hi.x + kFighterBoomerangGoneSide || p.y >= hi.y + kFighterBoomerangGoneAbove) {
            SetVelocity(v);
            m_state.SetState(kState_OffScreen);
            return;
        }
    }
    if (m_body && m_body->IsOnGround()) {
        v = tbVector3();
    } else if (!m_core.IsInvulnerable() && v.x != 0.0f) {
        const f32 slowed = std::fabs(v.x) * (1.0f - kFighterBoomerangDropFriction * dt);
        v.x = slowed > 0.0f ? FighterBoomerangSign(v.x) * slowed : 0.0f;
    }
    SetVelocity(v);
}

void btRirirBoomerang::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    m_clock += dt;
    if (state != kState_Dropped) {
        tbVector3 scale = m_anim->GetScale();
        scale.x = std::fabs(scale.x) * FighterBoomerangSign(GetVelocity().x);
        scale.z = 0.0f;
        m_anim->SetScale(scale);
    }
    const auto* owner = dynamic_cast<const Player*>(m_owner.Get());
    if (owner) {
        if (owner->HasActorFlag1()) {
            SetFlag(kFlag_UnscaledTime);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    // Drawn in the second colour of the slot whose attack it carries.
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    const int32 player = m_core.GetAttackShape() ? m_core.GetAttackData().GetPlayerIndex() : -1;
    look.m_tint = (player >= 0 && BattleSettings::IsPlayerActive(player)) ? BattleSettings::GetPlayerColor2(player)
                                                                          : kFighterBoomerangUntinted;
    const bool ending = state == kState_Caught || state == kState_Destroyed;
    if (state != kState_Recalled && state != kState_Dropped && !ending && m_body && m_body->HasContact()) {
        m_bounced = true;
        Explosion::PlayEvent(m_sound, kFighterBoomerangSoundKnock);
        const f32 moving = FighterBoomerangSign(GetVelocity().x);
        const bool wall = m_body->IsTouchingWallLeft() || m_body->IsTouchingWallRight();
        SetVelocity(Signed(kKnockDown, wall ? -moving : moving));
        const int32 pending = GetPendingState();
        if (pending != kState_Caught && pending != kState_Destroyed) {
            // Beyond the wrap it could lie where nobody reaches it: it flies home instead.
            const bool wraps = ScreenWrapArea::WrapPoint(GetPosition()) != GetPosition();
            m_state.SetState(wraps ? kState_Returning : kState_Dropped);
        }
    }
    // A thrower who dies, or who is gone, takes his boomerang with him.
    if (!ending && (!m_owner.Get() || (owner && owner->IsInDeathState()))) {
        m_state.SetState(kState_Destroyed);
        return;
    }
    switch (state) {
        case kState_Thrown: UpdateThrown(dt); break;
        case kState_Hanging: UpdateHanging(); break;
        case kState_Returning: UpdateReturning(dt); break;
        case kState_Caught:
        case kState_Destroyed:
            m_anim->SetVisible(false);
            if (t > kFighterBoomerangRemoveAfter) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Recalled: UpdateRecalled(dt); break;
        case kState_Dropped: UpdateDropped(dt); break;
        default: break;
    }
}

void btRirirBoomerang::UpdateHanging() {
    if (!m_core.IsInvulnerable()) {
        SetAcceleration(tbVector3());
        SetVelocity(tbVector3(kFighterBoomerangWobble * std::sin(kFighterBoomerangWobbleX * m_clock),
                              kFighterBoomerangWobble * std::sin(kFighterBoomerangWobbleY * m_clock), 0.0f));
        if (m_clock > m_turnTime) {
            m_acceleration = kReturnAcceleration;
            m_maxSpeed = kReturnSpeedFactor * m_speed;
            m_speed = 0.0f;
            m_state.SetState(kState_Returning);
            SetVelocity(tbVector3());
        }
    }
    m_bounced = false;
    TryCatch();
}

void btRirirBoomerang::UpdateReturning(f32 dt) {
    if (!m_owner.Get() || m_core.IsInvulnerable()) return;
    const tbVector3 d = m_anchor - GetPosition();
    const tbVector3 leg = m_anchor - m_returnStart;
    const f32 left = d.x * d.x + d.y * d.y, whole = leg.x * leg.x + leg.y * leg.y;
    // It speeds up over the first half of the way and keeps its speed over the rest.
    const bool grow = !m_bounced && (left >= 0.25f * whole || m_speed == 0.0f);
    HomeOn(m_anchor, grow, dt);
    if (TryCatch()) return;
    if (left <= kDropDistanceSq) {
        const f32 moving = FighterBoomerangSign(GetVelocity().x);
        SetPosition(m_anchor);
        SetVelocity(Signed(kDropHop, moving));
        SetAcceleration(tbVector3());
        m_state.SetState(kState_Dropped);
        Explosion::PlayEvent(m_sound, kFighterBoomerangSoundKnock);
    }
}

void btRirirBoomerang::UpdateRecalled(f32 dt) {
    const tbActor* home = m_owner.Get();
    if (!home || m_core.IsInvulnerable()) return;
    HomeOn(home->GetPosition(), true, dt);
    if (TryCatch()) return;
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = 1.0f / 30.0f;
        m_anim->SetVisible(!m_anim->IsVisible());
    }
}
