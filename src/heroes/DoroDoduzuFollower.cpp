#include "heroes/DoroDoduzuFollower.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "enemies/EnemyEntity.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzuFollowerBomb.h"
#include "heroes/FairyFollower.h"
#include "math/tbRandom.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OxygenBubbleComponent.h"
#include "player/Player.h"
#include "player/PlayerCompanion.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kFollowerTwoPi = 6.2831853f;
constexpr uint32 kCurve_InSine = kTweenCurve_InSine;
constexpr uint32 kCurve_InOutSine = kTweenCurve_InOutSine;
constexpr f32 kCourtierDepth = -0.75f;
constexpr f32 kFollowerWrappedDepth = 0.9f;
constexpr f32 kFollowerAimOffset = 3.2f;
constexpr f32 kFollowerBobPeriod = 1.0833334f;
constexpr f32 kFollowerSideTime = 0.75f;
constexpr f32 kFollowerSideWait = 0.5f;
constexpr f32 kFollowerClamp[2] = {10.0f, 16.0f};
constexpr f32 kFollowerCruise = 9.0f;
constexpr f32 kFollowerFarSq = 501.76f, kFollowerNearSq = 40.96f, kFollowerArriveSq = 10.24f;
constexpr f32 kFollowerThrowGravity = -64.0f;
constexpr f32 kFollowerThrowMinRise = 22.0f, kFollowerThrowMaxRise = 30.0f;
constexpr int32 kFollowerMirrorPalette = 683;
constexpr int32 kFollowerSound_Throw = 197, kFollowerSound_Kiss = 691, kFollowerSound_Appear = 690;
constexpr int32 kFollowerSound_Notice = 326;
constexpr int32 kFollowerPuffEffect = 0, kFollowerNoticeEffect = 12;

f32 FollowerLengthSq(const tbVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

tbVector3 FollowerLerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

f32 Approach(f32 current, f32 target, f32 stiffness, f32 dt) {
    return current + (target - current) * 60.0f * stiffness * dt;
}

void StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

f32 SignOrZero(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

DoroDoduzuFollower::Reward DoroDoduzuFollower::KissReward(bool farewell, uint32 completed) {
    if (completed > 0) return {farewell ? 0 : 2, 0, 25};
    return {2, 7, 0};
}

tbVector3 DoroDoduzuFollower::AimPoint(const tbVector3& enemy, bool facingRight) {
    // Only the throw's reach is shortened: the same offset in y and z would aim below enemies on
    // the right and above those on the left.
    return enemy + tbVector3(facingRight ? -kFollowerAimOffset : kFollowerAimOffset, 0.0f, 0.0f);
}

DoroDoduzuFollower::DoroDoduzuFollower(tbEnv* env, Player* king, const tbVector3& position, int32 kind,
                                       bool appearWithPuff, bool faceLeft)
    : tbActor(env, nullptr), m_kind(kind == kKind_Heal ? kKind_Heal : kKind_Attack), m_state(this), m_combat(this),
      m_lightning(this), m_appearWithPuff(appearWithPuff) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_king.Set(king);
    m_stiffX = m_kind == kKind_Attack ? 0.05f : 0.2f;
    m_stiffY = m_kind == kKind_Attack ? 0.01f : 0.2f;
    AddComponent(&m_state, false);
    const char* bundle = m_kind == kKind_Attack ? kAttackBundle : kHealBundle;
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(bundle);
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kCourtierDepth));
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetVisible(!appearWithPuff);
    AddComponent(m_anim, true);
    for (int32 i = 0; i < 2; ++i) {
        const f32 side = i == 0 ? 1.0f : -1.0f;
        m_sweat[i] = env ? ParticlePresets::Sweat(env, side, 0.0f) : nullptr;
        if (!m_sweat[i]) continue;
        m_sweat[i]->SetEmitting(false);
        m_sweat[i]->SetEffectOffset(tbVector3(0.5f * side, 0.2f, 0.0f));
        AddComponent(m_sweat[i], true);
    }
    m_sweatBubbles = new OxygenBubbleComponent(this);
    AddComponent(m_sweatBubbles, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat.Init(env, m_anim, 100.0f, 2, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_sideTween.m_progress = m_wanderX.m_progress = m_wanderY.m_progress = 1.0f;
    if (faceLeft) FaceLeft();
    m_lastFacing = IsFacingRight();
    SetPosition(tbVector3(position.x, position.y, 0.0f));
    m_smooth = GetPosition();
    FloorMirrorReflection::AddIfMirrored(this, m_anim, bundle, kFollowerMirrorPalette);
    m_state.SetState(appearWithPuff ? kState_Appear : kState_Placed);
}

DoroDoduzuFollower::~DoroDoduzuFollower() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

Player* DoroDoduzuFollower::King() const { return static_cast<Player*>(m_king.Get()); }

tbActor* DoroDoduzuFollower::HoverTarget() const {
    tbActor* escort = m_escort.Get();
    return escort ? escort : m_king.Get();
}

void DoroDoduzuFollower::BidFarewell() {
    if (m_kind != kKind_Heal) return;
    m_limited = false;
    m_state.SetState(kState_FarewellApproach, true);
}

tbVector3 DoroDoduzuFollower::GetVectorToZova() const {
    const Player* king = King();
    return king ? king->GetPosition() - GetPosition() : tbVector3();
}

f32 DoroDoduzuFollower::GetDistanceSqToZova() const { return King() ? FollowerLengthSq(GetVectorToZova()) : 0.0f; }

tbVector3 DoroDoduzuFollower::GetFlatDirectionToZova() const {
    if (!King()) return tbVector3();
    tbVector3 d = GetVectorToZova();
    d.z = 0.0f;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? d * (1.0f / length) : tbVector3();
}

uint32 DoroDoduzuFollower::GetHitFlags(const AttackData& /*attack*/) { return 0; }

void DoroDoduzuFollower::FaceTowardX(f32 x) {
    if (x > GetPosition().x) {
        FaceRight();
    } else if (x < GetPosition().x) {
        FaceLeft();
    }
}

void DoroDoduzuFollower::Puff() {
    if (tbEnv* env = GetEnv())
        env->AddActor(new (std::nothrow) AnimEffect(env, GetPosition(), kFollowerPuffEffect, false));
}

void DoroDoduzuFollower::RandomToggles() {
    m_toggle[0] = (tbRandom::Next() & 1u) != 0;
    m_toggle[1] = (tbRandom::Next() & 1u) != 0;
}

// --- Per frame ---------------------------------------------------------------------------------------------

void DoroDoduzuFollower::Update(float dt) {
    const Player* king = King();
    tbEnv* env = GetEnv();
    // A king who ignores the screen's slow motion takes his courtier along at his pace.
    if (king && king->HasFlag(kFlag_UnscaledTime) && env && env->GetTimeScale() != 0.0f) dt /= env->GetTimeScale();
    if (m_sweatBubbles) m_sweatBubbles->SetEnabled(m_anim->IsVisible());
    SettleWrapOffsets();
    tbActor::Update(dt);
    FollowKingWrap();
}

void DoroDoduzuFollower::SettleWrapOffsets() {
    if (const Player* king = King()) m_wrap.Settle(king->GetPosition(), GetPosition(), &m_smooth);
}

void DoroDoduzuFollower::FollowKingWrap() {
    if (const Player* king = King()) m_wrap.FollowOwner(king->GetPosition(), GetPosition(), &m_smooth);
}

void DoroDoduzuFollower::OffsetStoredPositions(const tbVector3& offset) {
    m_smooth += offset;
    m_base += offset;
    m_from += offset;
    m_to += offset;
    m_aim += offset;
}

void DoroDoduzuFollower::OnWrapped(const tbVector3& offset) {
    OffsetStoredPositions(offset);
    m_wrap.OnSelfWrapped(offset, GetPosition(), &m_smooth);
}

void DoroDoduzuFollower::UpdateTurnAndDepth() {
    const bool facing = IsFacingRight();
    if (facing == m_lastFacing && (m_anim->HasFinished("turn"))) m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_lastFacing = facing;
    if (!ScreenWrapArea::AnyActive()) return;
    const tbVector3 offset = ScreenWrapArea::GetRenderOffset(m_anim->GetRenderObject());
    tbVector3 sprite = m_anim->GetOffset();
    if (offset.z != 0.0f) {
        sprite.z = kFollowerWrappedDepth;
        m_wrappedDepth = true;
    } else if (m_wrappedDepth) {
        sprite.z = kCourtierDepth;
        m_wrappedDepth = false;
    }
    m_anim->SetOffset(sprite);
}

// --- Movement ----------------------------------------------------------------------------------------------

void DoroDoduzuFollower::Hover(f32 dt, tbActor* target) {
    const Player* king = King();
    if (!target || !king) return;
    const tbVector3 goal = target->GetPosition() + m_wrap.owner;
    const tbVector3 own = GetPosition() + m_wrap.self;
    m_smooth.y = Approach(m_smooth.y, goal.y + kHoverHeight, m_stiffY, dt);
    const f32 kingSign = king->IsFacingRight() ? 1.0f : -1.0f;
    // The courtier stays behind the king: in front of him for long, it crosses over.
    const bool inFront = (!king->IsFacingRight() && m_side < 0.0f) || (king->IsFacingRight() && m_side > 0.0f);
    if (inFront && m_sideTween.IsDone()) {
        m_sideTimer += dt;
        if (m_sideTimer > kFollowerSideWait) {
            m_sideTimer = 0.0f;
            StartTween(m_sideTween, kTweenCurve_OutSine, kFollowerSideTime);
            FaceTowardX(king->GetPosition().x);
            m_side = kingSign;
            m_sideStart = m_smooth.x - goal.x;
        }
    } else {
        m_sideTimer = 0.0f;
    }
    f32 hoverX = m_smooth.x;
    if (m_sideTween.IsDone()) {
        m_smooth.x = Approach(m_smooth.x, goal.x + m_side * kSideDistance, m_stiffX, dt);
        hoverX = m_smooth.x;
    } else {
        m_smooth.x = Approach(m_smooth.x, goal.x - m_side * kSideDistance, m_stiffX, dt);
        m_sideTween.Update(dt);
        hoverX = goal.x + m_sideStart + m_sideTween.m_value * ((m_smooth.x - goal.x) - m_sideStart);
        if (m_sideTween.IsDone()) m_side = -m_side;
    }
    f32 hoverY = m_smooth.y;
    if (m_wander) {
        tbTween* tweens[2] = {&m_wanderX, &m_wanderY};
        for (int32 i = 0; i < 2; ++i) {
            tbTween& tween = *tweens[i];
            tween.Update(dt);
            if (tween.IsDone()) {
                m_toggle[i] = !m_toggle[i];
                const f32 reach = i == 0 ? tbRandom::Range(1.0f, 1.8f) : tbRandom::Range(1.5f, 3.5f);
                tween.m_begin = m_wanderTarget[i];
                m_wanderTarget[i] = m_toggle[i] ? reach : -reach;
                tween.m_change = m_wanderTarget[i] - tween.m_begin;
                tween.Start(kCurve_InOutSine, tbRandom::Range(0.5f, 1.0f));
            }
            m_wanderOffset[i] = tween.m_value;
        }
        hoverX += m_wanderOffset[0];
        hoverY += m_wanderOffset[1];
    } else {
        hoverY += 0.25f * std::sin(kFollowerTwoPi * m_state.GetTimeInState() / kFollowerBobPeriod);
    }
    const f32 base = GetDeltaTime();
    if (base == 0.0f) return;
    tbVector3 velocity = (tbVector3(hoverX, hoverY, own.z) - own) * (1.0f / base);
    velocity.z = 0.0f;
    if (m_speedClamp) {
        const f32 cap = kFollowerClamp[m_kind];
        const f32 speed = std::sqrt(FollowerLengthSq(velocity));
        if (speed > cap) {
            velocity = velocity * (cap / speed);
        } else {
            m_speedClamp = false;
        }
    }
    MoveByVelocity(velocity);
}

void DoroDoduzuFollower::StartJitter(f32 seconds) {
    StartTween(m_sideTween, kCurve_InOutSine, seconds);
    StartTween(m_wanderY, kCurve_InOutSine, seconds);
    m_base = m_from = m_to = GetPosition();
    RandomToggles();
}

void DoroDoduzuFollower::Jitter(f32 dt) {
    tbTween* tweens[2] = {&m_sideTween, &m_wanderY};
    for (int32 i = 0; i < 2; ++i) {
        tbTween& tween = *tweens[i];
        tween.Update(dt);
        if (!tween.IsDone()) continue;
        m_toggle[i] = !m_toggle[i];
        const f32 now = i == 0 ? FollowerLerp(m_from, m_to, m_sideTween.m_value).x
                               : FollowerLerp(m_from, m_to, m_wanderY.m_value).y;
        const f32 end = (i == 0 ? m_base.x : m_base.y) + (m_toggle[i] ? 0.5f : -0.5f);
        if (i == 0) {
            m_from.x = now;
            m_to.x = end;
        } else {
            m_from.y = now;
            m_to.y = end;
        }
        StartTween(tween, kCurve_InOutSine, tbRandom::Range(0.5f, 1.0f));
    }
    SetPosition(tbVector3(m_from.x + (m_to.x - m_from.x) * m_sideTween.m_value,
                          m_from.y + (m_to.y - m_from.y) * m_wanderY.m_value, 0.0f));
}

void DoroDoduzuFollower::FlyBack(f32 dt, f32 t) {
    const tbVector3 d = GetVectorToZova();
    tbVector3 want(std::fabs(d.x) >= 0.5f ? SignOrZero(d.x) : 0.0f, 0.0f, 0.0f);
    if (std::fabs(d.y) >= 0.5f) {
        want.y = SignOrZero(d.y);
    } else {
        if (!m_wobbling) {
            m_wobbling = true;
            m_wobbleTarget = 0.0f;
        }
        m_wanderY.Update(dt);
        if (m_wanderY.IsDone()) {
            m_wanderY.m_begin = m_wobbleTarget;
            m_wobbleTarget += m_wobbleStep;
            m_wobbleStep = -m_wobbleStep;
            m_wanderY.m_change = m_wobbleTarget - m_wanderY.m_begin;
            m_wanderY.Start(kCurve_InOutSine, tbRandom::Range(0.1f, 0.4f));
        }
        want.y = m_wanderY.m_value;
    }
    const bool flightZero = m_flight.x == 0.0f && m_flight.y == 0.0f;
    if (want.x != m_flight.x || want.y != m_flight.y) {
        m_flightTimer += dt;
        if (m_flightTimer > 0.2f || flightZero) {
            m_flight = want;
            m_flightTimer = 0.0f;
            m_diagonalTimer = 0.0f;
        }
    } else {
        m_flightTimer = 0.0f;
    }
    if (m_flight.x != 0.0f && m_flight.y != 0.0f) {
        m_diagonalTimer += dt;
        if (m_diagonalTimer > 0.8f) m_flight.y = 0.0f;
    }
    (void)t;
    m_sideTween.Update(dt);
    f32 speed = kFollowerCruise * m_sideTween.m_value;
    const f32 distanceSq = GetDistanceSqToZova();
    if (distanceSq > kFollowerFarSq) {
        speed *= 1.75f;
    } else if (distanceSq < kFollowerNearSq) {
        m_wobbling = false;
        if (!m_slowing) {
            m_slowing = true;
            StartTween(m_sideTween, kCurve_InSine, 1.0f);
        }
        speed = kFollowerCruise * (0.25f + 0.75f * (1.0f - m_sideTween.m_value));
    } else if (m_slowing && m_sideTween.IsDone()) {
        m_slowing = false;
        StartTween(m_sideTween, kTweenCurve_OutSine, 0.25f);
    }
    MoveByVelocity(m_flight * speed);
    if (m_flight.x != 0.0f) FaceTowardX(GetPosition().x + m_flight.x);
    if (distanceSq < kFollowerArriveSq && std::fabs(d.y) < 1.6f) m_state.SetState(kState_Settle);
}

// --- Acting ------------------------------------------------------------------------------------------------

bool DoroDoduzuFollower::FindTarget() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return false;
    const tbVector3 self = GetPosition();
    tbActor* best = nullptr;
    f32 bestDistance = 0.0f;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Enemies));
    while (tbActor* actor = it.NextItem<tbActor>()) {
        auto* enemy = dynamic_cast<EnemyEntity*>(actor);
        if (!enemy || enemy->IsDestroyPending() || enemy->GetTypeKey() == kIgnoredEnemyType) continue;
        if (enemy->GetCombat().IsDead() || enemy->GetCombat().GetHealth() <= 0.0f) continue;
        const tbVector3 d = enemy->GetPosition() - self;
        if (std::fabs(d.x) >= kReachX || std::fabs(d.y) >= kReachY) continue;
        const f32 distance = std::fabs(d.x) + std::fabs(d.y);
        if (!best || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    m_target.Set(best);
    return best != nullptr;
}

void DoroDoduzuFollower::Act() {
    m_cooldown -= m_state.GetDeltaTime();
    const Player* king = King();
    if (m_cooldown > 0.0f || !king || !king->IsInputEnabled()) return;
    if (m_kind == kKind_Attack) {
        if (FindTarget()) {
            tbActor* target = m_target.Get();
            FaceTowardX(target->GetPosition().x);
            m_aim = AimPoint(target->GetPosition(), IsFacingRight());
            m_state.SetState(kState_Throw);
        }
    } else {
        m_state.SetState(kState_Kiss);
    }
    m_cooldown = 0.5f;
}

void DoroDoduzuFollower::ThrowBomb() {
    tbEnv* env = GetEnv();
    const Player* king = King();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(1.3f * Facing(), 0.3f, 0.0f);
    auto* bomb = new (std::nothrow) DoroDoduzuFollowerBomb(env, at, king ? king->GetPlayerIndex() : 0);
    if (!bomb) return;
    tbVector3 v =
        tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_aim, kFollowerThrowGravity, kFollowerThrowMinRise, true);
    if (v.y > kFollowerThrowMaxRise) v.y = kFollowerThrowMaxRise;
    bomb->Launch(v);
    env->AddActor(bomb);
    FaceTowardX(GetPosition().x + v.x);
}

void DoroDoduzuFollower::UpdateThrow(f32 t) {
    Jitter(m_state.GetDeltaTime());
    if (!m_actionDone) FaceTowardX(m_aim.x);
    if (!m_actionDone && m_anim->IsPlaying("throw") && m_anim->GetFrame() >= 1) {
        m_actionDone = true;
        ThrowBomb();
    }
    if (m_anim->HasFinished("throw")) m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (t <= 1.0f) return;
    if (m_limited && m_actions >= kThrowQuota) {
        m_state.SetState(kState_Dismiss, true);
    } else {
        m_cooldown = tbRandom::Range(1.0f, 2.0f);
        m_state.SetState(kState_Follow);
    }
}

void DoroDoduzuFollower::GiveReward(bool farewell) {
    Player* king = King();
    if (!king) return;
    const Reward reward = KissReward(farewell, SaveManager::GetSaveSlot().uGameCompleteCount);
    if (reward.heal > 0) king->Heal(reward.heal);
    if (reward.money > 0) king->AddMoney(reward.money, true);
    if (reward.magic > 0) king->AddMagic(reward.magic);
}

void DoroDoduzuFollower::RiseHeart(f32 dy) {
    if (tbEnv* env = GetEnv()) {
        DebrisEffect::SpawnRisingPiece(env, GetPosition() + tbVector3(1.4f * Facing(), dy, 0.0f),
                                       m_anim->GetRenderObject().m_drawDepth);
    }
}

void DoroDoduzuFollower::UpdateKiss(f32 t, f32 dt) {
    const Player* king = King();
    if (t >= 0.2f && !m_actionDone) {
        if (king && !king->IsInDeathState()) GiveReward(false);
        m_actionDone = true;
        RiseHeart(0.6f);
    }
    if (t >= 0.26666668f && !m_anim->IsPlaying("idle")) m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (!m_sideTween.IsDone() && king) {
        const tbVector3 kingAt = king->GetPosition() + m_wrap.owner - m_wrap.self;
        const f32 toward = GetPosition().x > kingAt.x ? 1.0f : -1.0f;
        m_to = kingAt + tbVector3(2.0f * toward, 0.6f, 0.0f);
    }
    m_sideTween.Update(dt);
    m_wanderY.Update(dt);
    SetPosition(tbVector3(m_from.x + (m_to.x - m_from.x) * m_sideTween.m_value,
                          m_from.y + (m_to.y - m_from.y) * m_wanderY.m_value, 0.0f));
    if (m_limited && m_actions >= kKissQuota) {
        if (t > 1.0f) m_state.SetState(kState_Dismiss, true);
    } else if (t > 0.5f) {
        m_state.SetState(kState_Follow);
    }
}

void DoroDoduzuFollower::UpdateFarewellApproach(f32 t, f32 dt) {
    const Player* king = King();
    const f32 before = t - dt;
    if (t < 3.0f) {
        if (t >= 0.5f) {
            m_sideTween.Update(dt);
            SetPosition(FollowerLerp(m_from, m_to, m_sideTween.m_value));
        }
        for (f32 turn : {1.8f, 1.95f, 2.1f}) {
            if (before < turn && t >= turn) FlipFacing();
        }
        if (before < 2.4f && t >= 2.4f) {
            if (king) FaceTowardX(king->GetPosition().x);
            if (tbEnv* env = GetEnv()) {
                env->AddActor(new (std::nothrow) AnimEffect(env, GetPosition() + tbVector3(0.0f, 2.0f, 0.0f),
                                                            kFollowerNoticeEffect, false));
            }
            LevelObjectUtil::PlaySound(m_sound, kFollowerSound_Notice);
        }
        return;
    }
    if (before < 3.0f) {
        m_from = GetPosition();
        m_to = (king ? king->GetPosition() : GetPosition()) - tbVector3(2.4f, 3.2f, 0.0f);
        StartTween(m_sideTween, kCurve_InSine, 0.2f);
        m_anim->SetSpeed(2.0f);
    }
    m_sideTween.Update(dt);
    SetPosition(FollowerLerp(m_from, m_to, m_sideTween.m_value));
    if (king) FaceTowardX(king->GetPosition().x);
    if (m_sideTween.m_value >= 0.9f) m_state.SetState(kState_FarewellKisses);
}

void DoroDoduzuFollower::UpdateFarewellKisses(f32 dt, f32 t) {
    Player* king = King();
    m_kissTimer -= dt;
    if (m_kissTimer <= 0.0f) {
        if (!m_anim->IsPlaying("kiss")) {
            m_actionDone = !m_actionDone;
            if (t <= 1.25f && m_actionDone) LevelObjectUtil::PlaySound(m_sound, kFollowerSound_Throw);
            m_kissTimer = 0.05f;
            m_anim->PlaySequence("kiss", -1, 1.0f, true);
            if (t <= 1.0f && king) GiveReward(true);
            RiseHeart(-0.6f);
        } else {
            m_anim->PlaySequence("idle", -1, 2.0f, true);
            m_kissTimer = 1.0f / 30.0f;
        }
    }
    if (!king) return;
    const tbVector3 k = king->GetPosition();
    SetPosition(tbVector3(k.x - std::sin((t + 0.15f) * 10.0f) * 1.6f * 1.8f, k.y + 1.2f, 0.0f));
    FaceTowardX(k.x);
}

// --- States ------------------------------------------------------------------------------------------------

void DoroDoduzuFollower::OnEnterState() {
    const Player* king = King();
    const f32 kingX = king ? king->GetPosition().x : GetPosition().x;
    switch (m_state.GetState()) {
        case kState_Appear:
            Puff();
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_anim->SetVisible(true);
            if (m_kind == kKind_Heal) LevelObjectUtil::PlaySound(m_sound, kFollowerSound_Appear);
            break;
        case kState_Vanish:
            Puff();
            m_anim->SetVisible(false);
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_Return:
            FaceTowardX(kingX);
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_flight = GetFlatDirectionToZova();
            StartTween(m_sideTween, kTweenCurve_OutSine, 0.1f);
            m_slowing = false;
            break;
        case kState_Follow:
            FaceTowardX(kingX);
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_side = -Facing();
            m_sideTween.m_progress = m_wanderX.m_progress = m_wanderY.m_progress = 1.0f;
            m_smooth = GetPosition() + m_wrap.self;
            m_wanderTarget[0] = m_wanderTarget[1] = m_wanderOffset[0] = m_wanderOffset[1] = 0.0f;
            RandomToggles();
            if (m_state.GetPreviousState() != kState_Follow) m_speedClamp = true;
            break;
        case kState_Settle:
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            StartJitter(0.01f);
            break;
        case kState_Placed:
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            if (m_appearWithPuff) m_anim->SetVisible(true);
            break;
        case kState_Dismiss: Puff(); break;
        case kState_Throw:
            ++m_actions;
            m_cooldown = 7.8f;
            m_anim->PlaySequence("throw", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kFollowerSound_Throw);
            StartJitter(0.01f);
            m_actionDone = false;
            break;
        case kState_Kiss: {
            ++m_actions;
            m_cooldown = 2.5f;
            m_anim->PlaySequence("kiss", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kFollowerSound_Kiss);
            StartTween(m_sideTween, kCurve_InOutSine, 0.2f);
            StartTween(m_wanderY, kCurve_InOutSine, 0.2f);
            m_from = GetPosition();
            m_to = king ? king->GetPosition() : GetPosition();
            m_to.x += GetPosition().x > m_to.x ? 1.9f : -1.9f;
            m_actionDone = false;
            if (const PlayerCompanion* companion = king ? king->GetFairy() : nullptr) {
                auto* fairy =
                    dynamic_cast<FairyFollower*>(const_cast<PlayerCompanion*>(companion)->GetCompanionActor());
                if (fairy) fairy->ReactToFollower(this);
            }
            break;
        }
        case kState_FarewellApproach:
            StartTween(m_sideTween, kTweenCurve_OutSine, 1.2f);
            m_from = GetPosition();
            m_to = (king ? king->GetPosition() : GetPosition()) + tbVector3(-3.3f, 3.2f, 0.0f);
            m_anim->PlaySequence("idle", 1, 1.0f, true);
            break;
        case kState_FarewellKisses: {
            m_kissTimer = 0.05f;
            m_anim->PlaySequence("idle", 1, 1.0f, true);
            tbVector3 offset = m_anim->GetOffset();
            offset.z = 0.8f;
            m_anim->SetOffset(offset);
            m_actionDone = false;
            break;
        }
        default: break;
    }
}

void DoroDoduzuFollower::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Appear:
            if (t > 0.0f) m_state.SetState(kState_Follow);
            break;
        case kState_Return: FlyBack(dt, t); break;
        case kState_Follow: {
            Act();
            if (m_state.IsStatePending()) break;
            tbActor* target = HoverTarget();
            Hover(dt, target);
            if (target) FaceTowardX(target->GetPosition().x);
            break;
        }
        case kState_Settle: {
            Jitter(dt);
            const Player* king = King();
            if (!king) break;
            const tbVector3 d = GetVectorToZova();
            if (std::fabs(d.x) > 1.6f) FaceTowardX(king->GetPosition().x);
            if (FollowerLengthSq(d) > 6.4f * 6.4f || std::fabs(d.y) > 3.2f) m_state.SetState(kState_Follow);
            break;
        }
        case kState_Placed:
            if (t > 0.1f) m_state.SetState(kState_Follow);
            break;
        case kState_Dismiss: SetFlag(kFlag_DestroyPending); break;
        case kState_Throw: UpdateThrow(t); break;
        case kState_Kiss: UpdateKiss(t, dt); break;
        case kState_FarewellApproach: UpdateFarewellApproach(t, dt); break;
        case kState_FarewellKisses: UpdateFarewellKisses(dt, t); break;
        default: break;
    }
    UpdateTurnAndDepth();
}

void DoroDoduzuFollower::OnExitState() {
    if (m_state.GetPreviousState() != kState_Dismiss) return;
    for (tbParticleEffectComponent* sweat : m_sweat) {
        if (sweat) sweat->SetEmitting(false);
    }
}
