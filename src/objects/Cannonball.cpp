#include "objects/Cannonball.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr AttackDef kCannonballBallAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
constexpr uint32 kCannonballAttackMask = 1;
constexpr uint32 kCannonballDefenseMask = 4;
constexpr f32 kCannonballAnimDepth = 3.0f;
constexpr f32 kSmallAnimDrop = 0.075f;
/// A ball's sound plays only when it starts this near the view.
constexpr f32 kSoundMargin = 3.2f;
constexpr int32 kSoundFire = 144;
constexpr int32 kSoundCut[3] = {328, 243, 790};
constexpr f32 kCutShake = 3.0f, kCutShakeTime = 0.2f;
constexpr f32 kCutDriftSpeed = 3.0f;
/// A falling ball is gone this far below the view's bottom edge.
constexpr f32 kFallMargin = 5.0f;
constexpr int32 kCannonballBurstEffect = 0;
constexpr int32 kCannonballHeroKing = 3;

constexpr const char* kKingSmallAttack[] = {"attack_collision_small"};
constexpr const char* kKingSmallDefense[] = {"defense_collision_small"};

/// The strikes that knock the ball about, by attack type id.
bool CannonballIsStrike(int32 type) {
    return type == 4 || type == 40 || type == 1 || type == 2 || type == 5 || type == 10;
}

bool ShouldCollide(tbPhysicsComponentBox2D*, tbPhysicsComponentBox2D* other, const tbVector3&) {
    const tbActor* actor = other ? reinterpret_cast<const tbActor*>(other->GetUserIndex()) : nullptr;
    return !(actor && actor->GetTypeKey() == Cannonball::kType_PassBlock && actor->HasFlag(Cannonball::kPassBlockBit));
}

}  // namespace

Cannonball::Launch Cannonball::LaunchFor(int32 size, f32 facing, f32 angle, bool nudgeY) {
    const bool small = size == kSize_Small;
    const f32 sign = facing >= 0.0f ? 1.0f : -1.0f;
    Launch l;
    const tbVector3 half = HalfSizeFor(size, 1.0f);
    f32 x = (small ? 3.0f : 3.8f) * sign;
    f32 y = half.y;
    if (angle > 1.4f && angle < 1.6f) {
        l.direction = tbVector3(0.0f, 1.0f, 0.0f);
        if (small) {
            x = -0.8f;
            y -= 2.8f;
        } else {
            x -= 5.4f;
            y -= 2.4f;
        }
    } else if (angle > -1.6f && angle < -1.4f) {
        l.direction = tbVector3(0.0f, -1.0f, 0.0f);
        x -= 2.2f;
        y += small ? 1.1f : -0.8f;
    } else {
        l.direction = tbVector3(sign, 0.0f, 0.0f);
        if (small) y += 0.05f;
        if (sign > 0.0f) x = small ? 0.0f : x - 1.6f;
    }
    if (nudgeY) y += kNudgeY;
    l.offset = tbVector3(x, y, 0.0f);
    return l;
}

tbVector3 Cannonball::HalfSizeFor(int32 size, f32 scale) {
    const tbVector3 half = size == kSize_Small ? tbVector3(0.725f, 0.725f, 0.8f) : tbVector3(1.59f, 1.59f, 1.59f);
    return half * scale;
}

uint32 Cannonball::HitFlagsFor(int32 type, const tbVector3& knockback, int32 size, int32* state, f32* cutKind) {
    if ((type == 4 || type == 40) && knockback.x > 0.0f) return 0x8042;
    if (CannonballIsStrike(type)) return 0x4B;
    if (type == 28) return 0x40001;
    if (type == 26 || type == 27) {
        if (size == kSize_Small) {
            *state = kState_Burst;
        } else {
            *state = kState_Cut;
            *cutKind = knockback.y == 0.0f ? 0.0f : ((knockback.x > 0.0f) == (knockback.y > 0.0f) ? 1.0f : 2.0f);
        }
        return 0x40001;
    }
    if (type == 34 || type == 35 || type == 39 || type == 19) return 2;
    return 0;
}

Cannonball::Cannonball(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 size, f32 facing,
                       f32 angle)
    : tbActor(env, spawnPoint), m_state(this), m_size(size == kSize_Small ? kSize_Small : kSize_Big) {
    const bool small = m_size == kSize_Small;
    f32 scale = 1.0f;
    bool nudge = false;
    if (spawnPoint) {
        // A scale of 0 or less would give Box2D a box of no size.
        const f32 wanted = spawnPoint->GetPropertyFloat("SCALE_COLLISION", 1.0f);
        if (wanted > 0.0f) scale = wanted;
        if (spawnPoint->HasProperty("BLOCK_COLLIDE")) m_armedMask |= kBlockCategory;
        nudge = spawnPoint->HasProperty("NUDGE_Y");
    }
    m_halfSize = HalfSizeFor(m_size, scale);
    const f32 lost = HalfSizeFor(m_size, 1.0f).y - m_halfSize.y;
    m_restOffset = tbVector3(0.0f, -m_halfSize.y - (small ? kSmallAnimDrop : 0.0f) - lost, kCannonballAnimDepth);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, m_restOffset);

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(position, m_halfSize));
    }
    if (m_pBody) {
        m_pBody->m_acceleration = tbVector3();
        AttachPhysicsComponent(m_pBody, true);
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->SetContactListener(this);
        m_pBody->SetShouldCollide(&ShouldCollide);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    if (small && LevelObjectUtil::GetHeroType() == kCannonballHeroKing) {
        m_combat->SetAttackBoxNames(kKingSmallAttack);
        m_combat->SetDefenseBoxNames(kKingSmallDefense);
    }
    m_combat->Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kCannonballBallAttack);
    m_combat->GetAttackData().SetTimeout(kCannonballBallAttack.m_damageTimeout);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetAttackMask(kCannonballAttackMask);
    m_combat->SetDefenseMask(kCannonballDefenseMask);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (facing < 0.0f) FaceLeft();
    SetTypeKey(small ? kTypeSmall : kTypeBig);
    const Launch launch = LaunchFor(m_size, facing, angle, nudge);
    m_direction = launch.direction;
    // A smaller box keeps the ball's bottom where the full one had it.
    SetPosition(position + tbVector3(launch.offset.x, launch.offset.y - lost, 0.0f));
    SetCullMode(kCull_OnAreaChange);

    auto* flash =
        new AnimEffect(env, GetPosition(), kBundle, small ? "muzzleFlashSmall" : "muzzleFlashBig", 0, facing < 0.0f);
    flash->GetTransform().SetAngle(angle);
    env->AddActor(flash);

    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
}

Cannonball::~Cannonball() { RemoveComponent(&m_state); }

void Cannonball::Drop(f32 speed) {
    SetCullMode(kCull_OnAreaChange);
    m_falling = 1;
    m_direction = tbVector3(0.0f, -1.0f, 0.0f);
    m_speed = speed;
}

void Cannonball::Arm() {
    m_armed = 1;
    if (m_pBody) m_pBody->SetCollisionFilter(0, m_armedMask);
}

uint32 Cannonball::GetHitFlags(const AttackData& attack) {
    int32 state = m_state.GetState();
    const uint32 flags = HitFlagsFor(attack.GetType(), attack.GetKnockbackDir(), m_size, &state, &m_cutKind);
    if (state != m_state.GetState()) m_state.SetState(state);
    return flags;
}

void Cannonball::OnCollision(const tbCollisionContact& contact) {
    if (m_state.GetState() != kState_Flying) return;
    const tbActor* other = contact.other ? reinterpret_cast<const tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (other && other->GetTypeKey() == kType_IgnoredSolid) return;
    const bool sideways = m_direction.x != 0.0f;
    const bool opposed = sideways ? std::fabs(contact.normal.x) > 0.5f : std::fabs(contact.normal.y) > 0.5f;
    if (opposed) m_state.SetState(kState_Burst);
}

void Cannonball::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying: {
            m_pAnim->PlaySequence(m_size == kSize_Small ? "cannonballSmall" : "cannonballBig", -1, 1.0f, true);
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3& p = GetPosition();
            if (camera && camera->IsPointOnScreen(p.x, p.y, p.z, kSoundMargin, false)) {
                LevelObjectUtil::PlaySound(m_sound, kSoundFire);
            }
            break;
        }
        case kState_Burst:
            Burst();
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_Cut: {
            LevelObjectUtil::ShakeCamera(GetEnv(), kCutShake, kCutShakeTime);
            if (m_pBody) {
                m_pBody->SetCollisionFilter(0, 0);
                m_pBody->SetVelocity(tbVector3());
            }
            m_combat->SetAttackMask(0);
            const char* pose = m_cutKind == 1.0f ? "cut01" : m_cutKind == 2.0f ? "cut03" : "cut02";
            m_pAnim->PlaySequence(pose, 0, 0.0f, true);
            m_pAnim->SetFrame(0);
            m_pHalf = LevelObjectUtil::AddSprite(this, kBundle, m_restOffset);
            m_pHalf->PlaySequence(pose, 0, 0.0f, true);
            m_pHalf->SetFrame(1);
            for (int32 event : kSoundCut) LevelObjectUtil::PlaySound(m_sound, event);
            m_blinkTimer = 0.0f;
            break;
        }
        default: break;
    }
}

void Cannonball::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Flying: {
            if (m_pBody) m_pBody->SetVelocity(m_direction * m_speed);
            tbShape view;
            if (camera) camera->GetViewBounds(view);
            const tbVector3& p = GetPosition();
            if (m_falling) {
                // Dropped from above the view, it only hurts once it has come down past the camera.
                if (!m_armed && camera && p.y < view.GetCenterRef().y) Arm();
                if (camera && p.y < view.GetCenterRef().y - view.GetHalfExtentsRef().y * 1.0f - kFallMargin) {
                    SetFlag(kFlag_DestroyPending);
                }
            } else {
                if (!m_armed && t >= kArmTime) Arm();
                if (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, true)) SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        case kState_Cut: {
            if (t < kCutDriftTime && m_pHalf) {
                // The halves part slowly, fastest half way, and come to rest by 0.8 s.
                const f32 k = std::sin(3.14159265f * t / kCutDriftTime);
                const f32 step = kCutDriftSpeed * dt * k;
                const tbVector3 apart = m_cutKind == 0.0f   ? tbVector3(0.0f, step, 0.0f)
                                        : m_cutKind == 1.0f ? tbVector3(-step, step, 0.0f)
                                                            : tbVector3(step, step, 0.0f);
                m_pHalf->SetOffset(m_pHalf->GetOffset() + apart);
                m_pAnim->SetOffset(m_pAnim->GetOffset() - apart);
            }
            if (t >= kCutBlinkFrom) {
                m_blinkTimer -= dt;
                if (m_blinkTimer <= 0.0f) {
                    m_blinkTimer = kCutBlinkStep;
                    m_pAnim->ToggleVisible();
                    if (m_pHalf) m_pHalf->SetVisible(m_pAnim->IsVisible());
                }
            }
            if (t >= kCutTime) {
                Burst();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        default: break;
    }
}

void Cannonball::Burst() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const bool left = IsFacingLeft();
    const tbVector3& p = GetPosition();
    auto add = [&](const tbVector3& at) { env->AddActor(new AnimEffect(env, at, kCannonballBurstEffect, left)); };
    if (m_state.GetState() == kState_Cut) {
        add(p + tbVector3(0.0f, 1.0f, 0.0f));
        const tbVector3 half = m_pHalf ? m_pHalf->GetOffset() - m_restOffset : tbVector3();
        add(p + tbVector3(half.x, half.y + 1.0f, 0.0f));
    } else if (m_size == kSize_Small) {
        add(p);
    } else {
        const tbVector3 corner = p - tbVector3(1.0f, 1.0f, 0.0f);
        for (int32 i = 0; i < 4; ++i) add(corner + tbVector3(f32(i % 2) * 2.0f, f32(i / 2) * 2.0f, 0.0f));
    }
}
