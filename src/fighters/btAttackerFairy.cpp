#include "fighters/btAttackerFairy.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "fighters/btAttackerFairyBomb.h"
#include "fighters/btPlayer.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OxygenBubbleComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btAttackerFairy::kAttack = {1.0f, 24.0f, {0.55f, 1.2f, 0.0f}, 0, 57, 0.0f, 0.1f, 2};

namespace {

const btAttackerFairy::Tuning kAttackerFairyTunings[2] = {
    {0.05f, 0.01f, 3.6f, 1.6f, false, 22, btAttackerFairy::kZudurazaBundle},
    {0.07f, 0.05f, 2.0f, 1.0f, true, 963, btAttackerFairy::kFairyBundle},
};
constexpr f32 kAttackerFairyDepth = -0.75f;
constexpr uint32 kAttackerFairyHighFlag = 0x10u;
constexpr f32 kAttackerFairyTwoPi = 6.2831853f, kAttackerFairyBobPeriod = 1.0833334f, kAttackerFairyBob = 0.25f;
constexpr f32 kAttackerFairySideWait = 0.5f, kAttackerFairySideTime = 0.75f;
constexpr f32 kAttackerFairyPause = 0.1f, kAttackerFairyHurtTime = 0.3f, kAttackerFairyLeaveTime = 0.5f;
constexpr f32 kAttackerFairyJitter = 0.2f, kAttackerFairyFadeAt = 1.0f;
constexpr f32 kAttackerFairyLungeWait = 10.0f, kAttackerFairyThrowWait = 7.8f, kAttackerFairyZudurazaSearch = 0.5f;
constexpr f32 kAttackerFairyAimShift = -3.2f, kAttackerFairyThrowEnd = 1.0f;
constexpr f32 kAttackerFairyBallGravity = -64.0f, kAttackerFairyBallMinRise = 22.0f, kAttackerFairyBallMax = 30.0f;
constexpr f32 kAttackerFairyFlashShift = 0.75f;
constexpr int32 kAttackerFairyMirrorOrder = 683, kAttackerFairyPuff = 0, kAttackerFairyMirrorType = 419;
constexpr int32 kAttackerFairyIgnoredType = 46, kAttackerFairyIgnoredEntity = 444, kAttackerFairyPiercingType = 27;
constexpr int32 kAttackerFairySoundLunge = 240, kAttackerFairySoundLungeJp = 197, kAttackerFairySoundThrow = 197;
constexpr int32 kAttackerFairySoundHurt = 191, kAttackerFairySoundLeave = 192;

f32 AttackerFairyUnit() { return tbRandom::UnitF(); }

f32 AttackerFairyApproach(f32 current, f32 target, f32 smoothing, f32 dt) {
    return current + (target - current) * 60.0f * smoothing * dt;
}

void AttackerFairyTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

const btAttackerFairy::Tuning& btAttackerFairy::GetTuning(int32 variant) {
    return kAttackerFairyTunings[variant == kVariant_Zuduraza ? 0 : 1];
}

btAttackerFairy::btAttackerFairy(tbEnv* env, btPlayer* owner, const tbVector3& position, int32 variant, bool appear,
                                 bool faceLeft)
    : tbActor(env, nullptr), m_variant(variant == kVariant_Zuduraza ? kVariant_Zuduraza : kVariant_Fairy),
      m_state(this), m_core(this), m_lightning(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_owner.Set(owner);
    AddComponent(&m_state, false);
    m_sideTween.m_progress = m_xTween.m_progress = m_yTween.m_progress = 1.0f;
    if (appear) {
        m_state.SetState(kState_Appear, true);
    } else {
        StartFollowing();
    }
    AddComponent(&m_sound, false);
    Place(position, appear);
    const Tuning& tuning = GetTuning(m_variant);
    m_sweat = new OxygenBubbleComponent(this);
    AddComponent(m_sweat, true);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, tuning.bundle);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kAttackerFairyDepth));
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetVisible(m_state.IsStatePending());
    if (m_anim->HasSequence("idle")) m_anim->PlaySequence("idle", -1);
    AddComponent(m_anim, true);
    SetPalette(tuning.palette);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_core.Init(env, m_anim, 3.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    m_core.SetAttack(kAttack);
    m_core.GetAttackData().SetAttacker(this);
    m_core.GetAttackData().AddFlags(0, kAttackerFairyHighFlag);
    if (owner) m_core.SetDefenseMask(owner->GetTeamMask());
    AddComponent(&m_core, false);
    if (!faceLeft) FaceRight();
    if (env && env->FindActorByType(kAttackerFairyMirrorType))
        FloorMirrorReflection::AddIfMirrored(this, m_anim, tuning.bundle, kAttackerFairyMirrorOrder);
    // Whose it is: the owner's arrow and short name over it, in the team's colour.
    if (owner) owner->LabelHawfel(this);
}

btAttackerFairy::~btAttackerFairy() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_core);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

btPlayer* btAttackerFairy::GetOwner() const { return dynamic_cast<btPlayer*>(m_owner.Get()); }

void btAttackerFairy::SetPalette(int32 palette) {
    if (m_anim && PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);
}

void btAttackerFairy::Place(const tbVector3& position, bool appear) {
    SetPosition(tbVector3(position.x, position.y, 0.0f));
    m_appear = appear;
    // Made without a puff it waits a moment before it follows.
    if (m_state.GetPendingState() != kState_Appear) m_state.SetState(kState_Pause, true);
}

void btAttackerFairy::StartFollowing() {
    m_wobbleStart = m_wobbleEnd = m_bobCentre = GetPosition();
    m_state.SetState(kState_Follow, true);
}

void btAttackerFairy::Puff() {
    if (tbEnv* env = GetEnv())
        env->AddActor(new (std::nothrow) AnimEffect(env, GetPosition(), kAttackerFairyPuff, false));
}

void btAttackerFairy::StartHurtFlash(f32 seconds) {
    m_hurtFlash = seconds;
    SetPalette(kHurtPalette);
    if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = 0.0f;
    m_lightning.SetEnabled(false);
}

void btAttackerFairy::UpdateHurtFlash(f32 dt) {
    if (m_hurtFlash > 0.0f) {
        m_hurtFlash -= dt;
        if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = m_hurtFlash * kAttackerFairyFlashShift;
        if (m_hurtFlash > 0.0f) return;
        m_hurtFlash = 0.0f;
        if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = 0.0f;
        SetPalette(GetTuning(m_variant).palette);
        m_lightning.SetEnabled(true);
    }
}

// --- The frame ------------------------------------------------------------------------------------

void btAttackerFairy::Update(float dt) {
    const int32 player = m_core.GetAttackPlayerIndex();
    btPlayer* owner = GetOwner();
    if (player >= 0 && owner) {
        if (owner->HasActorFlag1()) {
            SetFlag(kFlag_UnscaledTime);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    if (m_life > 0.0f) {
        m_life -= dt;
        if (m_life <= kAttackerFairyFadeAt && m_hurtFlash <= 0.0f && m_life > 0.0f)
            StartHurtFlash(kAttackerFairyFadeAt);
        if (m_life <= 0.0f) {
            m_life = 0.0f;
            m_state.SetState(kState_Leave, true);
        }
    }
    UpdateHurtFlash(dt);
    // Its owner gone, it leaves; it never reads the owner but through the reference.
    if (!owner && m_state.GetState() != kState_Leave && m_state.GetPendingState() != kState_Leave)
        m_state.SetState(kState_Leave, true);
    tbEnv* env = GetEnv();
    if (owner && owner->HasActorFlag1() && env && env->GetTimeScale() != 0.0f) dt /= env->GetTimeScale();
    if (m_sweat && m_anim) m_sweat->SetEnabled(m_anim->IsVisible());
    m_age += dt;
    if (owner) m_wrap.Settle(owner->GetPosition(), GetPosition(), &m_follow);
    tbActor::Update(dt);
    if ((owner = GetOwner()) != nullptr) m_wrap.FollowOwner(owner->GetPosition(), GetPosition(), &m_follow);
}

void btAttackerFairy::OffsetStoredPositions(const tbVector3& offset) {
    m_follow += offset;
    m_savedTarget += offset;
    m_wobbleStart += offset;
    m_wobbleEnd += offset;
    m_bobCentre += offset;
}

void btAttackerFairy::OnWrapped(const tbVector3& offset) {
    OffsetStoredPositions(offset);
    m_wrap.OnSelfWrapped(offset, GetPosition(), &m_follow);
}

// --- Hits -----------------------------------------------------------------------------------------

uint32 btAttackerFairy::GetHitFlags(const AttackData& attack) {
    const btPlayer* owner = GetOwner();
    if (owner && attack.GetPlayerIndex() == owner->GetPlayerIndex()) return 0;
    if (attack.GetType() == kAttackerFairyIgnoredType) return 0;
    const tbActor* source = attack.GetAttacker();
    if (source && source->GetTypeKey() == kAttackerFairyIgnoredEntity) return 0;
    return attack.GetType() == kAttackerFairyPiercingType ? 0x40001 : 0x41;
}

void btAttackerFairy::OnDamaged(const AttackData& attack) {
    (void)attack;
    StartHurtFlash(1.0f / 3.0f);
    m_state.SetState(kState_Hurt, true);
}

void btAttackerFairy::OnKilled(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kState_Leave, true);
}

// --- Choosing and following -----------------------------------------------------------------------

tbActor* btAttackerFairy::FindTarget() const {
    const btPlayer* owner = GetOwner();
    if (!owner) return nullptr;
    const tbVector3 at = GetPosition();
    tbActor* best = nullptr;
    f32 bestDistance = 0.0f;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* entry = PlayerUtil::GetPlayerActive(i);
        const auto* player = entry ? dynamic_cast<const Player*>(entry->GetActor()) : nullptr;
        if (!player || player->IsExitingStage() || !player->IsActive() || player->IsSameTeam(*owner)) continue;
        const f32 dx = std::fabs(at.x - player->GetPosition().x), dy = std::fabs(at.y - player->GetPosition().y);
        if (dx >= kReachX || dy >= kReachY) continue;
        if (!best || dx + dy < bestDistance) {
            best = entry->GetActor();
            bestDistance = dx + dy;
        }
    }
    return best;
}

f32 btAttackerFairy::GetTimeToAttack() const {
    const int32 state = m_state.GetState();
    if (state == kState_Lunge) return 0.0f;
    const btPlayer* owner = GetOwner();
    if (state == kState_Follow && m_actionTimer <= 1.0f && owner && owner->IsInputEnabled() && FindTarget())
        return m_actionTimer;
    return -1.0f;
}

void btAttackerFairy::Search() {
    const btPlayer* owner = GetOwner();
    if (m_actionTimer > 0.0f || !owner || !owner->IsInputEnabled()) return;
    tbActor* target = FindTarget();
    if (target) {
        m_target.Set(target);
        FaceTowardX(target->GetPosition().x);
    }
    if (m_variant == kVariant_Fairy) {
        if (!target) return;
        m_savedTarget = target->GetPosition();
        m_lungesLeft = 3 + int32(tbRandom::Next() % 5u);
        m_actionTimer = kAttackerFairyLungeWait;
        m_state.SetState(kState_Lunge, true);
        return;
    }
    if (target) {
        const f32 d = ApplyFacing(kAttackerFairyAimShift);
        m_aim = target->GetPosition() + tbVector3(d, d, d);
        m_state.SetState(kState_Throw, true);
    }
    m_actionTimer = kAttackerFairyZudurazaSearch;
}

void btAttackerFairy::Wobble(f32 dt, f32* x, f32* y) {
    tbTween* tweens[2] = {&m_xTween, &m_yTween};
    for (int32 i = 0; i < 2; ++i) {
        tbTween& tween = *tweens[i];
        tween.Update(dt);
        if (tween.IsDone()) {
            f32& start = i == 0 ? m_wobbleStart.x : m_wobbleStart.y;
            f32& end = i == 0 ? m_wobbleEnd.x : m_wobbleEnd.y;
            start = end;
            m_wobbleSide[i] = !m_wobbleSide[i];
            const f32 reach = i == 0 ? 1.0f + 0.8f * AttackerFairyUnit() : 1.5f + 2.0f * AttackerFairyUnit();
            end = m_wobbleSide[i] ? reach : -reach;
            AttackerFairyTween(tween, kTweenCurve_InOutSine, 0.5f + 0.5f * AttackerFairyUnit());
        }
    }
    // The hover point carries only the wobble's change since the last frame.
    const f32 wx = m_wobbleStart.x + (m_wobbleEnd.x - m_wobbleStart.x) * m_xTween.m_value;
    const f32 wy = m_wobbleStart.y + (m_wobbleEnd.y - m_wobbleStart.y) * m_yTween.m_value;
    *x += wx - m_wobbleOffset[0];
    *y += wy - m_wobbleOffset[1];
    m_wobbleOffset[0] = wx;
    m_wobbleOffset[1] = wy;
}

void btAttackerFairy::Hover(f32 dt) {
    const btPlayer* owner = GetOwner();
    if (!owner) return;
    const Tuning& tuning = GetTuning(m_variant);
    const tbVector3 goal = owner->GetPosition() + m_wrap.owner;
    const tbVector3 own = GetPosition() + m_wrap.self;
    m_follow.y = AttackerFairyApproach(m_follow.y, goal.y + tuning.hoverHeight, tuning.smoothY, dt);
    const bool facesIt = (owner->IsFacingLeft() && m_side < 0.0f) || (owner->IsFacingRight() && m_side > 0.0f);
    if (m_sideTween.IsDone() && facesIt) {
        m_sideTimer += m_state.GetDeltaTime();
        if (m_sideTimer > kAttackerFairySideWait) {
            // Faced for long, it goes round behind its owner.
            m_sideTimer = 0.0f;
            AttackerFairyTween(m_sideTween, kTweenCurve_OutSine, kAttackerFairySideTime);
            FaceTowardX(goal.x);
            m_side = owner->IsFacingRight() ? 1.0f : -1.0f;
            m_switchStart = m_follow.x - goal.x;
        }
    } else {
        m_sideTimer = 0.0f;
    }
    f32 x = m_follow.x;
    if (m_sideTween.IsDone()) {
        m_follow.x = AttackerFairyApproach(m_follow.x, goal.x + m_side * tuning.sideDistance, tuning.smoothX, dt);
        x = m_follow.x;
    } else {
        m_follow.x = AttackerFairyApproach(m_follow.x, goal.x - m_side * tuning.sideDistance, tuning.smoothX, dt);
        m_sideTween.Update(m_state.GetDeltaTime());
        x = goal.x + m_switchStart + m_sideTween.m_value * ((m_follow.x - goal.x) - m_switchStart);
        if (m_sideTween.IsDone()) m_side = -m_side;
    }
    f32 y = m_follow.y;
    if (tuning.wobble) {
        Wobble(m_state.GetDeltaTime(), &x, &y);
    } else {
        y += kAttackerFairyBob * std::sin(kAttackerFairyTwoPi * m_state.GetTimeInState() / kAttackerFairyBobPeriod);
    }
    if (dt == 0.0f) return;
    tbVector3 v((x - own.x) / dt, (y - own.y) / dt, 0.0f);
    if (m_catchUp) {
        const f32 speed = std::sqrt(v.x * v.x + v.y * v.y);
        if (speed > kCatchUpSpeed) {
            v = v * (kCatchUpSpeed / speed);
        } else {
            m_catchUp = false;
        }
    }
    MoveByVelocity(v);
}

void btAttackerFairy::Jitter() {
    if (m_anim)
        m_anim->SetOffset(tbVector3(tbRandom::Range(-kAttackerFairyJitter, kAttackerFairyJitter),
                                    tbRandom::Range(-kAttackerFairyJitter, kAttackerFairyJitter), kAttackerFairyDepth));
}

// --- States ---------------------------------------------------------------------------------------

void btAttackerFairy::OnEnterState() {
    const int32 state = m_state.GetState();
    m_core.SetAttackMask(0);
    btPlayer* owner = GetOwner();
    switch (state) {
        case kState_Appear:
            Puff();
            if (m_anim) {
                if (m_anim->HasSequence("idle")) m_anim->PlaySequence("idle", -1);
                m_anim->SetVisible(true);
            }
            break;
        case kState_Vanish:
            Puff();
            if (m_anim) m_anim->SetVisible(false);
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_Follow:
            if (owner) FaceTowardX(owner->GetPosition().x);
            if (m_anim && m_anim->HasSequence("idle")) m_anim->PlaySequence("idle", -1);
            m_side = ApplyFacing(-1.0f);
            m_sideTween.m_progress = m_xTween.m_progress = m_yTween.m_progress = 1.0f;
            m_follow = GetPosition() + m_wrap.self;
            m_wobbleOffset[0] = m_wobbleOffset[1] = 0.0f;
            m_wobbleStart = m_wobbleEnd = tbVector3();
            m_wobbleSide[0] = (tbRandom::Next() & 1u) != 0;
            m_wobbleSide[1] = (tbRandom::Next() & 1u) != 0;
            if (m_state.GetPreviousState() != kState_Follow) m_catchUp = true;
            break;
        case kState_Pause:
            if (m_anim) {
                if (m_anim->HasSequence("idle")) m_anim->PlaySequence("idle", -1);
                if (m_appear) m_anim->SetVisible(true);
            }
            break;
        case kState_Hurt: LevelObjectUtil::PlaySound(&m_sound, kAttackerFairySoundHurt); break;
        case kState_Leave:
            LevelObjectUtil::PlaySound(&m_sound, kAttackerFairySoundLeave);
            StartHurtFlash(1.0f);
            break;
        case kState_Lunge: EnterLunge(); break;
        case kState_Throw:
            m_actionTimer = kAttackerFairyThrowWait;
            ++m_throws;
            if (m_anim && m_anim->HasSequence("throw")) m_anim->PlaySequence("throw", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(&m_sound, kAttackerFairySoundThrow);
            AttackerFairyTween(m_sideTween, kTweenCurve_InOutSine, 0.01f);
            AttackerFairyTween(m_yTween, kTweenCurve_InOutSine, 0.01f);
            m_bobCentre = m_wobbleStart = m_wobbleEnd = GetPosition();
            m_ballThrown = false;
            m_wobbleSide[0] = (tbRandom::Next() & 1u) != 0;
            m_wobbleSide[1] = (tbRandom::Next() & 1u) != 0;
            FaceTowardX(m_aim.x);
            break;
        default: break;
    }
}

void btAttackerFairy::EnterLunge() {
    if (btPlayer* owner = GetOwner()) owner->ModifyCombatCore(&m_core, true, true);
    m_actionTimer = kAttackerFairyLungeWait;
    tbVector3 d = m_savedTarget - GetPosition();
    d.z = 0.0f;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    m_lungeDir = length > 0.0f ? d * (1.0f / length) : MakeFacingVector(1.0f, 0.0f);
    if (m_anim && m_anim->HasSequence("attack")) m_anim->PlaySequence("attack", 1, 1.0f, true);
    const bool japanese = g_sessionManager.IsJapanese();
    LevelObjectUtil::PlaySound(&m_sound, japanese ? kAttackerFairySoundLungeJp : kAttackerFairySoundLunge, 0.6f, 0.2f);
    FaceTowardX(m_savedTarget.x);
}

void btAttackerFairy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_actionTimer -= dt;
    btPlayer* owner = GetOwner();
    switch (m_state.GetState()) {
        case kState_Appear: StartFollowing(); break;
        case kState_Follow:
            Search();
            if (m_state.IsStatePending()) break;
            Hover(GetDeltaTime());
            if (owner) FaceTowardX(owner->GetPosition().x + m_wrap.owner.x);
            break;
        case kState_Pause:
            if (t >= kAttackerFairyPause) StartFollowing();
            break;
        case kState_Hurt:
            Jitter();
            if (t >= kAttackerFairyHurtTime) StartFollowing();
            break;
        case kState_Leave:
            Jitter();
            if (t >= kAttackerFairyLeaveTime) {
                Puff();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        case kState_Lunge:
            MoveByVelocity(m_lungeDir * kLungeSpeed);
            if (m_anim && m_anim->GetLoopsRemaining() == 0) {
                if (--m_lungesLeft <= 0) {
                    StartFollowing();
                    m_actionTimer = tbRandom::Range(2.0f, 8.0f);
                } else {
                    m_state.SetState(kState_Lunge, true);
                }
            }
            break;
        case kState_Throw: UpdateThrow(t, dt); break;
        default: break;
    }
    tbVector3 at = GetPosition();
    if (at.z != 0.0f) {
        at.z = 0.0f;
        SetPosition(at);
    }
}

void btAttackerFairy::OnExitState() {
    if (m_state.GetPreviousState() == kState_Hurt && m_anim)
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, kAttackerFairyDepth));
}

void btAttackerFairy::UpdateThrow(f32 t, f32 dt) {
    if (!m_ballThrown && m_anim && m_anim->IsPlaying("throw") && m_anim->GetFrame() >= 1) {
        m_ballThrown = true;
        ThrowBall();
    }
    if (m_anim && m_anim->GetLoopsRemaining() == 0 && m_anim->HasSequence("idle") && !m_anim->IsPlaying("idle"))
        m_anim->PlaySequence("idle", -1);
    tbTween* tweens[2] = {&m_sideTween, &m_yTween};
    for (int32 i = 0; i < 2; ++i) {
        tbTween& tween = *tweens[i];
        tween.Update(dt);
        if (!tween.IsDone()) continue;
        m_wobbleSide[i] = !m_wobbleSide[i];
        f32& start = i == 0 ? m_wobbleStart.x : m_wobbleStart.y;
        f32& end = i == 0 ? m_wobbleEnd.x : m_wobbleEnd.y;
        start = i == 0 ? GetPosition().x : GetPosition().y;
        end = (i == 0 ? m_bobCentre.x : m_bobCentre.y) + (m_wobbleSide[i] ? 0.5f : -0.5f);
        AttackerFairyTween(tween, kTweenCurve_InOutSine, tbRandom::Range(0.5f, 1.0f));
    }
    SetPosition(tbVector3(m_wobbleStart.x + (m_wobbleEnd.x - m_wobbleStart.x) * m_sideTween.m_value,
                          m_wobbleStart.y + (m_wobbleEnd.y - m_wobbleStart.y) * m_yTween.m_value, GetPosition().z));
    if (t < kAttackerFairyThrowEnd) return;
    if (m_throws >= kMaxThrows) {
        m_state.SetState(kState_Leave, true);
        return;
    }
    StartFollowing();
    m_actionTimer = tbRandom::Range(1.0f, 2.0f);
}

void btAttackerFairy::ThrowBall() {
    tbEnv* env = GetEnv();
    btPlayer* owner = GetOwner();
    if (!env || !owner) return;
    const tbVector3 from = GetPosition() + MakeFacingVector(1.3f, 0.3f);
    auto* ball = new (std::nothrow) btAttackerFairyBomb(env, from, owner->GetPlayerIndex());
    if (!ball) return;
    SetActorScreenWrapRecursive(ball, false);
    owner->ModifyCombatCore(&ball->GetCombat(), true, false);
    ball->GetCombat().GetAttackData().AddFlags(0, kAttackerFairyHighFlag);
    tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_aim, kAttackerFairyBallGravity,
                                                        kAttackerFairyBallMinRise, true);
    v.y = std::min(v.y, kAttackerFairyBallMax);
    v.x = ApplyFacing(std::min(std::fabs(v.x), kAttackerFairyBallMax));
    ball->Launch(v);
    env->AddActor(ball);
}
