#include "fighters/GigaMirrorProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "fighters/GigaMirrorBoss.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaMirrorProj::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {

constexpr f32 kGigaProjDepth = -4.0f;
constexpr f32 kGigaProjStruckDelay = 0.05f;
constexpr int32 kGigaProjSpark = 0;
constexpr f32 kOrbitRadius = 1.5f, kOrbitJitter = 0.3f, kOrbitJitterTime = 0.5f, kOrbitLaunchSpeed = 5.0f;
constexpr f32 kOrbitHomingLife = 15.0f;
constexpr int32 kOrbitLaunchSound = 213;

struct GigaProjLook {
    const char* fly;
    const char* burst;
};
constexpr GigaProjLook kGigaProjLooks[GigaMirrorProj::kKindCount] = {
    {"fireball", "fireballExplode"},
    {"fireball", "fireballExplode"},
    {"fireball", "fireballExplode"},
    {"gigaProj", "gigaProjExplode"},
    {"gemFireball", "smallProjectileContact"},
    {"smallProjectile", "smallProjectileContact"},
    {"smallFireball", "smallFireballBurst"},
    {"fireballLarge", "fireballLargeBurst"},
    {"lantern", "lanternBurst"},
    {"mace", "maceBurst"},
};

f32 GigaProjWrap(f32 angle) {
    while (angle > kPi) angle -= 2.0f * kPi;
    while (angle < -kPi) angle += 2.0f * kPi;
    return angle;
}

}  // namespace

const char* GigaMirrorProj::FlySequence(int32 kind) {
    return (kind >= 0 && kind < kKindCount) ? kGigaProjLooks[kind].fly : kGigaProjLooks[0].fly;
}

const char* GigaMirrorProj::BurstSequence(int32 kind) {
    return (kind >= 0 && kind < kKindCount) ? kGigaProjLooks[kind].burst : kGigaProjLooks[0].burst;
}

GigaMirrorProj::GigaMirrorProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, GigaMirrorBoss* owner,
                               int32 kind)
    : EnemyShot(env, nullptr), m_state(this), m_kind(kind), m_velocity(velocity) {
    if (m_kind < 0 || m_kind >= kKindCount) m_kind = kKind_Fireball;
    m_owner.Set(owner);
    AddComponent(&m_state, false);
    AddSound();
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaProjDepth));
    if (m_pAnim) m_pAnim->PlaySequence(FlySequence(m_kind), -1, 1.0f, true);
    SetUpCombat(env, 0, 0, nullptr);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    m_homingAngle = std::atan2(velocity.y, velocity.x);
    if (m_kind == kKind_Lantern) {
        m_turnRate = tbRandom::UnitF() < 0.5f ? -0.8f : 0.8f;
    }
    if (m_kind == kKind_Mace) m_acceleration = tbVector3(0.0f, -kMaceGravity, 0.0f);
    m_weaveBaseX = position.x;
    if (m_kind == kKind_Orbit || m_kind == kKind_OrbitHoming) {
        m_velocity = tbVector3();
        m_base = owner ? position - owner->GetPosition() : tbVector3();
    }
    m_state.SetState(kState_Fly);
}

GigaMirrorProj::~GigaMirrorProj() {
    if (m_partner && m_partner->m_partner == this) m_partner->m_partner = nullptr;
    RemoveComponent(&m_state);
}

f32 GigaMirrorProj::WeaveOffset(f32 age, f32 velocityX) {
    f32 w = std::sin(kWeaveRate * age);
    if (velocityX < 0.0f) w = -w;
    const bool along = velocityX != 0.0f && (w == 0.0f || (w > 0.0f) == (velocityX > 0.0f));
    return w * (along ? kWeaveAlong : kWeaveAway);
}

// The weave swings x about the straight line while y and z fly on; the left-going shot of a
// pair marks every crossing, so a pair sparks once per crossing, not twice.
void GigaMirrorProj::Weave(f32 dt) {
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    tbVector3 at = GetPosition();
    at.y += m_velocity.y * dt;
    at.z += m_velocity.z * dt;
    m_weaveBaseX += m_velocity.x * dt;
    const f32 offset = WeaveOffset(m_age, m_velocity.x);
    at.x = m_weaveBaseX + offset;
    SetPosition(at);
    const bool crossed = (offset < 0.0f && m_weaveOffset > 0.0f) || (offset > 0.0f && m_weaveOffset < 0.0f);
    if (crossed && m_velocity.x < 0.0f && m_partner) {
        ++m_crossings;
        const int32 type =
            (SaveManager::GetSaveData().uScreenEffectType & 1u) ? kWeaveCrossEffectMinimal : kWeaveCrossEffect;
        if (tbEnv* env = GetEnv()) env->AddActor(new AnimEffect(env, at, type, false));
    }
    m_weaveOffset = offset;
    m_velocity = m_velocity + half;
}

void GigaMirrorProj::ActFor(Player* fighter) {
    m_actFor.Set(fighter);
    if (fighter && m_combat.GetAttackMask() != 0) fighter->ModifyCombatCore(&m_combat, true, true);
}

// Armed for flight: the attack is set again, which forgets whom it acts for, so that is laid on anew.
void GigaMirrorProj::Arm() {
    m_combat.SetMasks(kArmedDefense, kArmedAttack);
    ArmAttack(kAttack);
    if (auto* fighter = dynamic_cast<Player*>(m_actFor.Get())) fighter->ModifyCombatCore(&m_combat, true, true);
}

bool GigaMirrorProj::IsHarmful() const {
    return m_state.GetState() == kState_Fly && m_spawnDelay <= 0.0f && m_combat.GetAttackMask() != 0;
}

f32 GigaMirrorProj::GetTurnAngle() const {
    const f32 flight = std::atan2(m_velocity.y, m_velocity.x);
    const tbActor* target = m_target.Get();
    if (!target) return flight;
    const tbVector3 d = target->GetPosition() - (GetPosition() - m_orbitOffset);
    return GigaProjWrap(std::atan2(d.y, d.x) - flight);
}

uint32 GigaMirrorProj::GetHitFlags(const AttackData& attack) { return attack.GetType() == kStruckAttackType ? 1u : 0u; }

void GigaMirrorProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() != kState_Burst) Burst();
}

void GigaMirrorProj::OnKilled(const AttackData& attack) {
    if (attack.GetType() != kStruckAttackType || m_state.GetState() == kState_Burst) return;
    if (m_state.GetTimeInState() <= kGigaProjStruckDelay) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new SpakEffect(env, GetPosition(), 1.0f, kGigaProjSpark, 0.0f));
    Burst();
}

void GigaMirrorProj::Burst() {
    m_combat.SetMasks(0, 0);
    m_state.SetState(kState_Burst, true);
}

bool GigaMirrorProj::IsOwnerDone() const {
    const auto* boss = static_cast<const GigaMirrorBoss*>(m_owner.Get());
    if (!boss) return false;
    return boss->GetState() == GigaMirrorBoss::kState_PhaseWon || !boss->IsFightActive();
}

void GigaMirrorProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: {
            if (m_harmDelay <= 0.0f) {
                Arm();
            } else {
                m_combat.SetMasks(0, 0);
                ArmAttack(kAttack);
            }
            break;
        }
        case kState_Burst:
            if (m_pAnim) {
                m_pAnim->PlaySequence(BurstSequence(m_kind), 1, 1.0f, true);
                m_pAnim->SetVisible(true);
            }
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            m_combat.SetMasks(0, 0);
            m_kind = kKind_Fireball;
            if (m_partner) {
                if (m_partner->m_partner == this) m_partner->m_partner = nullptr;
                m_partner = nullptr;
            }
            break;
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

// Circles the owner until the orbit delay is up, then launches at the target (or straight down
// without one). False once the shot flies on its own.
bool GigaMirrorProj::Orbit() {
    const tbActor* owner = m_owner.Get();
    const tbVector3 centre = owner ? owner->GetPosition() : tbVector3();
    const f32 r = m_age < 0.0f ? 0.0f : (m_age > 1.0f ? 1.0f : m_age);
    const f32 angle = (2.0f * r + 4.0f) * m_age;
    m_orbitOffset = tbVector3(std::sin(angle), std::cos(angle), 0.0f) * (kOrbitRadius * r);
    if (m_age <= m_orbitDelay) {
        tbVector3 at = centre + m_base + m_orbitOffset;
        if (m_age > m_orbitDelay - kOrbitJitterTime)
            at = at + tbVector3(tbRandom::RangeF(-kOrbitJitter, kOrbitJitter),
                                tbRandom::RangeF(-kOrbitJitter, kOrbitJitter), 0.0f);
        SetPosition(at);
        return true;
    }
    if (m_kind == kKind_OrbitHoming && (m_velocity.x != 0.0f || m_velocity.y != 0.0f)) return false;
    m_launchPoint = m_kind == kKind_Orbit ? GetPosition() : centre + m_base;
    tbVector3 direction(0.0f, -1.0f, 0.0f);
    if (const tbActor* target = m_target.Get()) {
        const tbVector3 d = target->GetPosition() - m_launchPoint;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > 0.0f) direction = tbVector3(d.x / length, d.y / length, 0.0f);
    }
    m_velocity = direction * kOrbitLaunchSpeed;
    m_speed = kOrbitLaunchSpeed;
    m_homingAngle = std::atan2(direction.y, direction.x);
    m_base = tbVector3();
    tbSoundManager& sounds = tbSoundManager::GetInstance();
    if (m_sound && sounds.IsInitialised() && sounds.GetSceneCount() > PickupUtil::kSoundScene) {
        tbSoundHandle handle;
        m_sound->Play(handle, kOrbitLaunchSound, PickupUtil::kSoundScene);
    }
    if (m_kind == kKind_Orbit) m_kind = kKind_Fireball;
    return m_kind == kKind_OrbitHoming;
}

void GigaMirrorProj::Move(f32 dt) {
    switch (m_kind) {
        case kKind_Weaving: Weave(dt); return;
        case kKind_Orbit:
            if (Orbit() || m_kind == kKind_Orbit) return;
            break;
        case kKind_OrbitHoming: {
            if (Orbit()) return;
            const f32 turn = GetTurnAngle();
            m_homingAngle += turn < -m_turnRate ? -m_turnRate : (turn > m_turnRate ? m_turnRate : turn);
            m_velocity = tbVector3(std::cos(m_homingAngle), std::sin(m_homingAngle), 0.0f) * m_speed;
            m_base = m_base + m_velocity * dt;
            SetPosition(m_launchPoint + m_base + m_orbitOffset);
            if (m_age > kOrbitHomingLife) Burst();
            return;
        }
        case kKind_SmallFireball:
            m_velocity = m_velocity + m_acceleration * dt;
            SetPosition(GetPosition() + m_velocity * dt);
            if (m_velocity.x < 0.0f) FaceLeft();
            if (m_velocity.x > 0.0f) FaceRight();
            return;
        case kKind_Large:
            m_turnRate = m_age < kHomingEarlyTime ? kHomingEarlyTurn : kHomingTurn;
            if (m_target.Get() && m_age > kHomingStart && m_age < kHomingEnd) {
                const f32 turn = GetTurnAngle();
                m_homingAngle += turn < -m_turnRate ? -m_turnRate : (turn > m_turnRate ? m_turnRate : turn);
                m_velocity = tbVector3(std::cos(m_homingAngle), std::sin(m_homingAngle), 0.0f) * m_speed;
            }
            break;
        case kKind_Lantern: {
            // The swing is laid over the straight flight, so the flight itself goes on unswung.
            const tbVector3 straight = GetPosition() - m_swingOffset;
            const tbVector3 half = m_acceleration * (dt * 0.5f);
            m_velocity = m_velocity + half;
            const tbVector3 moved = straight + m_velocity * dt;
            m_velocity = m_velocity + half;
            m_swingAngle += m_turnRate * dt * 8.0f;
            const f32 grow = m_age < 1.0f ? m_age : 1.0f;
            m_swingOffset = tbVector3(std::cos(m_swingAngle), std::sin(m_swingAngle), 0.0f) * (kLanternRadius * grow);
            SetPosition(moved + m_swingOffset);
            return;
        }
        default: break;
    }
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
}

void GigaMirrorProj::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (state != kState_Burst && state != kState_Gone && IsOwnerDone()) {
        Burst();
        return;
    }
    if (m_spawnDelay > 0.0f) {
        m_spawnDelay -= dt;
        m_combat.SetMasks(0, 0);
        if (m_pAnim) m_pAnim->SetVisible(false);
        if (m_spawnDelay <= 0.0f) {
            if (m_pAnim) m_pAnim->SetVisible(true);
            if (state == kState_Fly) Arm();
        }
        return;
    }
    m_age += dt;
    if (state == kState_Fly) {
        Move(dt);
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        // A weaving shot swings out past the sides and comes back, so only falling below the
        // view ends it.
        if (camera && m_kind == kKind_Weaving) {
            if (camera->IsBelowView(at.y, kOffScreenMargin, 1.0f, false)) m_state.SetState(kState_Gone);
        } else if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kOffScreenMargin, false)) {
            m_state.SetState(kState_Gone);
        }
    } else if (state == kState_Burst) {
        if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(kState_Gone);
    }
}
