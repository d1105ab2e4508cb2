#include "enemies/FlyingRatZova.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "enemies/DudadiRaz.h"
#include "enemies/FlyingRat.h"
#include "enemies/FlyingRatPropellor.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

int32 FlyingRatZova::s_thrownRats = 0;

namespace {

constexpr uint32 kFlyingRatZovaDefenseMask = 2, kFlyingRatZovaAttackMask = 1;
constexpr uint32 kFlyingRatZovaOwnFlags = 0xc8;
constexpr f32 kFlyingRatZovaLower = 0.5f;
const tbVector3 kFlyingRatZovaSpriteOffset(0.0f, 0.0f, -4.5f);
constexpr int32 kFlyingRatZovaAttack_Thrust = 4, kFlyingRatZovaAttack_KingDown = 40, kFlyingRatZovaAttack_Bash = 34;
constexpr uint32 kFlyingRatZovaHit_Damage = 0x1, kFlyingRatZovaHit_Bounce = 0x41, kFlyingRatZovaHit_FromOrigin = 0x2;
enum FlyingRatZovaSound : int32 { kFlyingRatZovaSound_Die = 204 };
constexpr f32 kFlyingRatZovaBobAmplitude = 0.25f, kFlyingRatZovaSingleSpeed = 5.0f, kFlyingRatZovaStill = 0.2f;

f32 FlyingRatZovaUnitRandom() { return g_randomStream.Unit(); }

const char* StackBundle() { return g_wingedRats != 0 ? "enemies/ratZovaWings.anb" : "enemies/ratZova.anb"; }
const char* SingleBundle() { return g_wingedRats != 0 ? "enemies/flyingRatWings.anb" : "enemies/flyingRatWPal.anb"; }

tbVector3 FlyingRatZovaRotated(const tbVector3& v, f32 degrees) {
    const f32 a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f);
}

tbVector3 FlyingRatZovaNormalised(const tbVector3& v) {
    const f32 l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0.0f ? tbVector3(v.x / l, v.y / l, 0.0f) : tbVector3();
}

}  // namespace

FlyingRatZova::FlyingRatZova(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kRatZovaState_Hover);
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(StackBundle(), kFlyingRatZovaSpriteOffset);
    f32 health = kMaxRats;
    if (spawnPoint) {
        health = spawnPoint->GetPropertyFloat("HEALTH", health);
        m_devove = spawnPoint->HasProperty("DEVOVE");
    }
    // A stack outside one to five rats has no idles to show and turns the drag negative.
    if (!(health >= kMinRats)) health = kMinRats;
    if (health > kMaxRats) health = kMaxRats;
    if (m_devove) SetPalette(kDevovePalette);
    if (PaletteManager::Exists()) {
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_devove ? kDevovePalette : kPalette, true));
    }
    m_combat.Init(env, anim, kMaxRats, kFlyingRatZovaDefenseMask, kFlyingRatZovaAttackMask);
    SetTouchAttack(true);
    m_combat.SetHealth(health);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetPosition(position - tbVector3(0.0f, kFlyingRatZovaLower, 0.0f));
    AddEnemyFlags(kFlyingRatZovaOwnFlags);
    InitPhysics();
    if (scale.x < 0.0f) FlipFacing();
}

FlyingRatZova::~FlyingRatZova() { RemoveComponent(&m_lightningFlash); }

int32 FlyingRatZova::Rats() const { return int32(m_combat.GetHealth()); }

uint32 FlyingRatZova::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == kFlyingRatZovaAttack_Thrust || type == kFlyingRatZovaAttack_KingDown) ? kFlyingRatZovaHit_Bounce
                                                                                          : kFlyingRatZovaHit_Damage;
}

void FlyingRatZova::PlayIdle() {
    if (!m_pAnim) return;
    const int32 h = Rats();
    if (h > 1) {
        char name[16];
        std::snprintf(name, sizeof(name), "idle%d", int(h));
        m_pAnim->PlaySequence(name, -1, 1.0f);
        return;
    }
    if (!m_pAnim->IsFrameSet(SingleBundle())) {
        const tbTexture* palette = PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(
                                                                  m_devove ? kDevovePalette : kPalette, true)
                                                            : nullptr;
        m_pAnim->SetAnimResource(SingleBundle());
        m_pAnim->SetOverridePalette(palette);
    }
    m_pAnim->PlaySequence("idle", -1, 1.0f);
}

void FlyingRatZova::ClampSpeed() {
    const f32 cap = SpeedCap(Rats());
    const f32 l = std::sqrt(m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y + m_velocity.z * m_velocity.z);
    if (l > cap) m_velocity = m_velocity * (cap / l);
}

void FlyingRatZova::ApplyDrag(f32 dragX, f32 dragY) {
    f32* v[2] = {&m_velocity.x, &m_velocity.y};
    f32* a[2] = {&m_acceleration.x, &m_acceleration.y};
    const f32 drag[2] = {dragX, dragY};
    for (int32 i = 0; i < 2; ++i) {
        if (drag[i] == 0.0f) continue;
        if (std::fabs(*v[i]) < 1.0f) {
            *v[i] = 0.0f;
            *a[i] = 0.0f;
        } else {
            *a[i] = *v[i] > 0.0f ? -drag[i] : drag[i];
        }
    }
}

void FlyingRatZova::ThrowDevoveRat(const tbVector3& at, const tbVector3& velocity) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 facing(velocity.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f);
    DudadiRaz* rat = new (std::nothrow) DudadiRaz(env, nullptr, at, facing);
    if (!rat) return;
    env->AddActor(rat);
    rat->Throw(velocity);
}

void FlyingRatZova::ThrowRat(f32 speed, f32 spreadX, f32 spreadY, f32 speedFactor) {
    const f32 a = spreadY * FlyingRatZovaUnitRandom() - spreadY * 0.5f;
    const f32 b = spreadX * FlyingRatZovaUnitRandom() - spreadX * 0.5f;
    const tbVector3 spot = GetPosition() + tbVector3(b, a, 0.0f);
    ++s_thrownRats;
    if (m_devove) {
        ThrowDevoveRat(
            spot, tbVector3(m_knockDirection * speed * speedFactor, 6.0f * FlyingRatZovaUnitRandom() + 2.0f, 0.0f));
        return;
    }
    DebrisEffect* rat = DebrisEffect::SpawnFallingRat(GetEnv(), spot, m_knockDirection, true, speed * speedFactor);
    if (!rat) return;
    // A thrown rat faces back along its flight and is tossed up first.
    tbVector3 scale = rat->GetTransform().GetScale();
    scale.x = -scale.x;
    rat->GetTransform().SetScale(scale);
    rat->m_velocity.y = 6.0f * FlyingRatZovaUnitRandom() + 2.0f;
}

void FlyingRatZova::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type != kFlyingRatZovaAttack_Thrust) m_lastBasher = -1;
    if (m_lastBasher < 0) {
        const bool fromRight = attack.GetOrigin().x > GetPosition().x;
        const bool left =
            (attack.GetFlags() & kFlyingRatZovaHit_FromOrigin) ? fromRight : attack.GetKnockbackDir().x < 0.0f;
        m_knockDirection = left ? -1.0f : 1.0f;
    }
    m_lastAttackType = type;
    if (attack.IsFromPlayer() && type == kFlyingRatZovaAttack_Bash) m_lastBasher = attack.GetPlayerIndex();
    m_state.SetState(kRatZovaState_Knocked, true);
    EnemyEntity::OnDamaged(attack);
    m_ratsToDrop = int32(attack.GetDamageDealt());
}

void FlyingRatZova::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    m_ratsToDrop = int32(attack.GetDamageDealt());
    PlaySound(kFlyingRatZovaSound_Die);
    m_lastAttackType = attack.GetType();
    f32 speed = m_lastAttackType == kFlyingRatZovaAttack_Bash ? 18.0f + 4.0f * FlyingRatZovaUnitRandom() : 3.0f;
    const f32 knockX = attack.GetKnockbackDir().x;
    if (knockX < 0.0f || (knockX == 0.0f && IsFacingLeft())) speed = -speed;
    m_velocity = tbVector3(speed, 5.0f, 0.0f);
}

void FlyingRatZova::OnEnterState() {
    m_bobOffset = 0.0f;
    const int32 h = Rats();
    switch (m_state.GetState()) {
        case kState_Death: {
            EnemyEntity::OnEnterState();
            for (; m_ratsToDrop > 1; --m_ratsToDrop) {
                ThrowRat(
                    m_lastAttackType == kFlyingRatZovaAttack_Bash ? 18.0f + 4.0f * FlyingRatZovaUnitRandom() : 2.0f,
                    4.0f, 3.0f, 1.0f);
            }
            PlayIdle();
            if (GetDeathFlags() & kDeath_BonusMoney) {
                SetFlag(kFlag_DestroyPending);
            } else {
                if (m_pAnim) {
                    m_pAnim->SetVisible(true);
                    m_pAnim->PlaySequence("deathRat", -1, 1.0f);
                }
                m_acceleration.y = kFallAcceleration;
            }
            if (auto* propeller =
                    new (std::nothrow) FlyingRatPropellor(GetEnv(), nullptr, GetPosition(), m_velocity.x >= 0.0f)) {
                if (m_devove && PaletteManager::Exists() && propeller->GetAnim()) {
                    propeller->GetAnim()->SetOverridePalette(
                        PaletteManager::GetInstance()->GetPalette(kDevovePalette, true));
                }
                GetEnv()->AddActor(propeller);
            }
            if (m_devove) {
                const f32 y = tbRandom::Range(-0.3f, 0.3f);
                const f32 x = tbRandom::Range(-0.3f, 0.3f);
                ThrowDevoveRat(GetPosition() + tbVector3(x, y, 0.0f),
                               tbVector3(m_velocity.x, tbRandom::Range(2.0f, 8.0f), 0.0f));
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        case kRatZovaState_Hover:
            PlayIdle();
            if (h <= 1) m_velocity = tbVector3();
            break;
        case kRatZovaState_Dive: {
            const f32 spread = DiveSpread(h);
            const tbVector3 toTarget = FlyingRatZovaNormalised(GetTargetPosition() - GetPosition());
            m_diveDirection = FlyingRatZovaNormalised(FlyingRatZovaRotated(toTarget, tbRandom::Range(-spread, spread)));
            if (h <= 1) {
                m_velocity = m_diveDirection * kFlyingRatZovaSingleSpeed;
                m_acceleration = tbVector3();
            } else {
                m_acceleration = m_diveDirection * DiveAcceleration(h);
            }
            if (m_velocity.x < 0.0f)
                FaceLeft();
            else if (m_velocity.x > 0.0f)
                FaceRight();
            break;
        }
        case kRatZovaState_Knocked: {
            PlaySound(kFlyingRatZovaSound_Die);
            for (; m_ratsToDrop > 0; --m_ratsToDrop) {
                ThrowRat(
                    m_lastAttackType == kFlyingRatZovaAttack_Bash ? 18.0f + 4.0f * FlyingRatZovaUnitRandom() : 2.0f,
                    0.6f, 0.6f, 0.5f);
            }
            const f32 d = m_knockDirection * tbRandom::Range(3.2f, 7.2f);
            m_velocity.x = (d < 0.0f ? -1.0f : 1.0f) * std::sqrt(2.0f * kKnockDecel * std::fabs(d));
            m_acceleration.x = -kKnockDecel * m_knockDirection;
            if (tbRandom::Next() % 3u == 0) {
                m_velocity.y = 0.0f;
            } else {
                m_velocity.y = -std::sqrt(2.0f * kKnockDecel * tbRandom::Range(0.0f, 0.4f));
            }
            m_acceleration.y = 0.0f;
            PlayIdle();
            break;
        }
        default: break;
    }
}

void FlyingRatZova::UpdateState() {
    if (m_lastBasher >= 0) {
        gkEnvPlayer* basher = PlayerUtil::GetPlayer(m_lastBasher);
        if (!basher || !basher->IsActive()) m_lastBasher = -1;
    }
    const f32 dt = m_state.GetDeltaTime();
    m_velocity += m_acceleration * (dt * 0.5f);
    tbVector3 p = GetPosition() + m_velocity * dt;
    p.y -= m_bobOffset;
    m_velocity += m_acceleration * (dt * 0.5f);
    const f32 t = m_state.GetTimeInState();
    const int32 h = Rats();
    switch (m_state.GetState()) {
        case kState_Death:
            SetPosition(p);
            if (t >= kBodyTime) SetFlag(kFlag_DestroyPending);
            break;
        case kRatZovaState_Hover:
            if (h > 1) {
                ApplyDrag(f32(5 - h), f32(5 - h));
                ClampSpeed();
            }
            m_bobOffset = kFlyingRatZovaBobAmplitude * std::sin(2.0f * kPi * t / BobPeriod(h));
            p.y += m_bobOffset;
            SetPosition(p);
            if (t >= HoverTime(h)) m_state.SetState(kRatZovaState_Dive);
            break;
        case kRatZovaState_Dive:
            SetPosition(p);
            if (h > 1) ClampSpeed();
            if (t >= DiveTime(h)) m_state.SetState(kRatZovaState_Hover);
            break;
        case kRatZovaState_Knocked: {
            SetPosition(p);
            if (std::fabs(m_velocity.y) <= kFlyingRatZovaStill) m_velocity.y = 0.0f;
            // The knock goes on while the deceleration still works against the motion.
            const bool braking = (m_velocity.x < 0.0f) != (m_acceleration.x < 0.0f);
            if (!(std::fabs(m_velocity.x) > kFlyingRatZovaStill && braking)) {
                m_velocity = m_acceleration = tbVector3();
                m_state.SetState(kRatZovaState_Dive);
            }
            break;
        }
        default:
            SetPosition(p);
            EnemyEntity::UpdateState();
            break;
    }
}

void FlyingRatZova::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kRatZovaState_Hover: m_bobOffset = 0.0f; break;
        case kRatZovaState_Knocked: m_velocity = m_acceleration = tbVector3(); return;
        default: break;
    }
    EnemyEntity::OnExitState();
}
