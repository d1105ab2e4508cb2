#include "enemies/OrbitProjectile.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef OrbitProjectile::kOrbitAttack = {2.0f, 10.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 2, 0.5f, 0.0f, 0};

namespace {

struct OrbitKindRow {
    const char* bundle;
    const char* sequence;
    int32 palette;
};
/// By kind; the energy ball's sequence follows its state.
constexpr OrbitKindRow kOrbitKinds[] = {
    {"enemies/mawlemMage.anb", "energyBallIdle", 53},
    {"enemies/ririrFire.anb", "ririrFire", -1},
    {"enemies/hatRuzezeFancyHat.anb", "fancyHat", -1},
    {"enemies/hatRuzezeMilitaryHat.anb", "militaryHat", -1},
    {"enemies/hatRuzezeCrownHat.anb", "idle", -1},
    {"enemies/bolt.anb", "lightningBall", -1},
    {"playerDevedid/scytheWheel.anb", "spin", 444},
    {"playerZova/capeCounter.anb", "projectileL1", -1},
    {"battle/btHatRuzezeFancyHat.anb", "fancyHat", -1},
    {"battle/btHatRuzezeMilitaryHat.anb", "militaryHat", -1},
    {"battle/btHatRuzezeZerodivozHelmet.anb", "zerodivozHelmet", -1},
};
constexpr int32 kOrbitKindCount = int32(sizeof(kOrbitKinds) / sizeof(kOrbitKinds[0]));
constexpr const char* kOrbitBattleFireBundle = "battle/ririrFire.anb";
constexpr const char* kOrbitCapeTrail = "projectileL1Small";

constexpr f32 kOrbitSpriteDepth = -0.6f;
constexpr f32 kOrbitHalfPi = 1.5707964f;
constexpr uint32 kOrbitDefenseMask = 4, kOrbitAttackMask = 1, kOrbitWheelAttackMask = 2;
constexpr uint32 kOrbitAlchemistHero = 1;
constexpr f32 kOrbitFireDamage = 1.0f;
constexpr f32 kOrbitFireSpinStep = 0.0666667f;
constexpr f32 kOrbitCapeRadius = 1.2f, kOrbitBallRadius = 1.7f, kOrbitBallGrow = 0.8f;
constexpr f32 kOrbitWheelGrowRate = 4.0f, kOrbitWheelGrowCap = 0.7f, kOrbitWheelBase = 0.1f;
constexpr f32 kOrbitLaunchFactor = 16.0f;
constexpr f32 kOrbitHatReleasedArm = 0.1f, kOrbitHatArm = 0.5f;
constexpr f32 kOrbitOffScreenMargin = 3.0f, kOrbitFlightLife = 10.0f;
constexpr f32 kOrbitBlinkStep = 0.1f, kOrbitBlinkLong = 0.133333f, kOrbitBlinkFor = 0.4f;
constexpr f32 kOrbitReleasedFizzle = 0.25f, kOrbitBallFizzle = 1.2f, kOrbitBattleFizzle = 10.0f;
constexpr f32 kOrbitReflectAge = 0.1f, kOrbitReflectSpeed = 18.0f;
constexpr int32 kOrbitReflectType = 5;
constexpr uint64 kOrbitFireProofFlag = 0x1000;
constexpr uint32 kOrbitStruck = 65, kOrbitBounce = 2;
constexpr int32 kOrbitStrikingTypes[] = {5, 2, 4, 40, 19, 27, 26, 20};
constexpr int32 kOrbitHatPassType = 28, kOrbitHatStrikeType = 4;

int32 OrbitKindIndex(int32 kind) { return (kind >= 0 && kind < kOrbitKindCount) ? kind : 0; }

bool OrbitIsBattle(tbEnv* env) {
    gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    return screen && screen->IsModeBattle();
}

}  // namespace

OrbitProjectile::OrbitProjectile(tbEnv* env, const tbVector3& position, int32 kind)
    : tbActor(env, nullptr), m_state(this), m_center(position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Orbit);
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    SetKind(kind);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 0);
    m_combat->GetAttackData().SetAttacker(this);
    const bool hat = IsHatKind(m_kind);
    m_combat->SetAttackMask(!hat || g_saveSlot.uPlayerType == kOrbitAlchemistHero ? kOrbitAttackMask : 0u);
    m_combat->SetDefenseMask(kOrbitDefenseMask);
    if (m_kind == kKind_ScytheWheel) {
        m_combat->SetAttackMask(kOrbitWheelAttackMask);
        m_combat->SetDefenseMask(0);
    }
    if (m_kind == kKind_FireBall) m_combat->GetAttackData().SetDamage(kOrbitFireDamage);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    m_combat->SetFollowFacing(false);
}

OrbitProjectile::~OrbitProjectile() { RemoveComponent(&m_state); }

void OrbitProjectile::SetKind(int32 kind) {
    m_kind = (kind >= 0 && kind < kOrbitKindCount) ? kind : int32(kKind_EnergyBall);
    const OrbitKindRow& row = kOrbitKinds[OrbitKindIndex(m_kind)];
    const char* bundle = (m_kind == kKind_FireBall && OrbitIsBattle(GetEnv())) ? kOrbitBattleFireBundle : row.bundle;
    if (!m_anim) {
        m_anim = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kOrbitSpriteDepth));
    } else {
        MenuAnim::Load(m_anim, bundle);
    }
    if (!m_anim) return;
    m_anim->PlaySequence(m_kind == kKind_EnergyBall ? "energyBallForm" : row.sequence, -1, 1.0f, true);
    if (row.palette >= 0 && PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(row.palette, true));
    if (m_kind == kKind_CapeCounter) {
        if (auto* trail = new (std::nothrow) AnimTrailComponent(m_anim, bundle, kOrbitCapeTrail)) {
            trail->SetEnabled(true);
            AddComponent(trail, true);
        }
    }
}

bool OrbitProjectile::IsHatKind(int32 kind) {
    return (kind >= kKind_FancyHat && kind <= kKind_CrownHat) ||
           (kind >= kKind_BattleFancyHat && kind <= kKind_BattleHelmet);
}

f32 OrbitProjectile::RadiusFor(int32 kind, f32 age, bool released) {
    if (kind == kKind_FireBall) {
        const f32 grow = released ? kReleasedFireBallGrow : kFireBallGrow;
        return kFireBallRadius * std::min(age / grow, 1.0f);
    }
    if (kind == kKind_CapeCounter) return kOrbitCapeRadius;
    if (kind == kKind_LightningBall) return kOrbitBallRadius * std::clamp(age / kOrbitBallGrow, 0.0f, 1.0f);
    if (kind == kKind_ScytheWheel)
        return kOrbitBallRadius * (std::clamp(kOrbitWheelGrowRate * age, 0.0f, kOrbitWheelGrowCap) + kOrbitWheelBase);
    return kHatRadius;
}

f32 OrbitProjectile::GetAngle() const { return m_anim ? m_anim->GetAngle() : 0.0f; }

void OrbitProjectile::Launch(f32 vx, f32 vy, f32 vz) {
    if (vx < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    if (vx == 0.0f && vy != 0.0f && m_anim) m_anim->SetAngle(vy > 0.0f ? kOrbitHalfPi : -kOrbitHalfPi);
    m_velocity = tbVector3(vx, vy, vz);
    m_state.SetState(kState_Flying, true);
}

void OrbitProjectile::LaunchFromCenter() {
    const tbVector3 p = GetPosition();
    m_velocity =
        tbVector3((p.x - m_center.x) * kOrbitLaunchFactor, (p.y - m_center.y) * kOrbitLaunchFactor, p.z - m_center.z);
    m_state.SetState(kState_Flying, true);
}

void OrbitProjectile::Dismiss() { m_state.SetState(kState_Fizzle, true); }

void OrbitProjectile::PlaceOnOrbit(f32 radius) {
    SetPosition(m_center + tbVector3(-radius * std::sin(m_angle), radius * std::cos(m_angle), 0.0f));
}

void OrbitProjectile::Move(f32 dt) {
    const int32 state = m_state.GetState();
    if (m_kind == kKind_FireBall) {
        if (m_spinTimer <= 0.0f) {
            if (m_anim) m_anim->SetAngle(m_anim->GetAngle() + kOrbitHalfPi);
            m_spinTimer = kOrbitFireSpinStep;
        }
        if (state == kState_Flying) {
            SetPosition(GetPosition() + m_velocity * dt);
        } else if (state == kState_Orbit || state == kState_Fizzle) {
            // The ring opens before it moves: centre and angle wait until it has grown.
            if (m_age > (m_released ? kReleasedFireBallGrow : kFireBallGrow)) {
                m_center += m_velocity * dt;
                m_angle += m_angularSpeed * dt;
            }
            PlaceOnOrbit(RadiusFor(m_kind, m_age, m_released));
        }
        return;
    }
    m_center += m_velocity * dt;
    if (m_kind == kKind_EnergyBall) {
        // A launched or fizzling energy ball keeps the offset it had.
        if (state != kState_Flying && state != kState_Fizzle) m_angle += m_angularSpeed * dt;
    } else {
        m_angle += m_angularSpeed * dt;
    }
    PlaceOnOrbit(RadiusFor(m_kind, m_age, m_released));
}

void OrbitProjectile::Update(float dt) {
    const f32 step = GetTimeScale() * dt;
    m_age += step;
    m_spinTimer -= step;
    if (IsHatKind(m_kind)) {
        if (m_released) {
            // A released hat strikes after its first moments, for the side its owner gave it.
            if (m_age > kOrbitHatReleasedArm) m_combat->SetAttackEnabled(true);
        } else if (m_age > kOrbitHatArm) {
            m_combat->SetAttackMask(kOrbitAttackMask);
        }
    }
    Move(step);
    tbActor::Update(dt);
}

void OrbitProjectile::Blink(f32 dt) {
    if (m_blinkTimer <= 0.0f) return;
    m_blinkTimer -= dt;
    if (m_anim) m_anim->SetVisible(!m_anim->IsVisible());
    if (m_blinkTimer <= 0.0f) {
        // The blinking ends with the sprite shown.
        const bool done = m_state.GetTimeInState() > kOrbitBlinkFor && m_anim && m_anim->IsVisible();
        m_blinkTimer = done ? 0.0f : kOrbitBlinkLong;
    }
}

// --- Combat ----------------------------------------------------------------------------------------

uint32 OrbitProjectile::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kState_Removed || (m_kind == kKind_FireBall && attack.HasFlags(uint32(kOrbitFireProofFlag)))) return 0;
    const int32 type = attack.GetType();
    if (m_kind == kKind_BattleFancyHat || m_kind == kKind_BattleMilitaryHat) {
        if (type == kOrbitHatPassType) return 0;
        if (type != kOrbitHatStrikeType) return kOrbitBounce;
    }
    if (m_kind == kKind_EnergyBall || m_kind == kKind_FireBall) {
        for (int32 striking : kOrbitStrikingTypes) {
            if (type == striking) return kOrbitStruck;
        }
    }
    return 0;
}

void OrbitProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_kind == kKind_EnergyBall) m_state.SetState(kState_Removed);
}

void OrbitProjectile::OnKilled(const AttackData& attack) {
    if (m_kind == kKind_EnergyBall || m_kind == kKind_FireBall) {
        m_state.SetState(kState_Fizzle);
        return;
    }
    if (attack.GetType() != kOrbitReflectType || m_state.GetState() == kState_Reflected ||
        m_state.GetTimeInState() <= kOrbitReflectAge)
        return;
    const f32 vx = attack.GetKnockbackDir().x * kOrbitReflectSpeed;
    const f32 vy = m_velocity.y == 0.0f ? std::fabs(vx) : -m_velocity.y;
    m_velocity.x = vx;
    m_velocity.y = vy;
    m_state.SetState(kState_Reflected);
}

// --- States ----------------------------------------------------------------------------------------

void OrbitProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Orbit:
            if (m_kind == kKind_EnergyBall && m_anim) m_anim->PlaySequence("energyBallForm", 1, 1.0f, true);
            if (m_kind != kKind_ScytheWheel && m_kind < kKind_BattleFancyHat) {
                // A fire ball strikes as hard as the rest once it orbits.
                const uint32 mask = m_combat->GetAttackMask();
                m_combat->SetAttack(kOrbitAttack);
                m_combat->SetAttackMask(mask);
                m_combat->GetAttackData().SetAttacker(this);
            }
            if (m_kind == kKind_LightningBall) {
                m_blinkTimer = kOrbitBlinkStep;
                m_combat->SetAttackEnabled(false);
            }
            break;
        case kState_Flying:
            if (m_kind == kKind_EnergyBall && m_anim) m_anim->PlaySequence("energyBallShot", -1, 1.0f, true);
            SetCullMode(kCull_OutsideActive);
            break;
        case kState_Reflected:
            if (m_kind == kKind_EnergyBall && m_anim) m_anim->PlaySequence("energyBallIdle", -1, 1.0f, true);
            m_combat->SetMasks(0, 0);
            break;
        case kState_Removed: SetFlag(kFlag_DestroyPending); break;
        case kState_Fizzle:
            m_combat->SetDefenseMask(0);
            m_combat->SetAttackEnabled(false);
            m_blinkTimer = kOrbitBlinkStep;
            break;
        default: break;
    }
}

void OrbitProjectile::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Orbit:
            if (m_kind == kKind_LightningBall) {
                if (t < kLightningBallHarmless) {
                    Blink(dt);
                } else {
                    // Armed, it is always seen.
                    m_blinkTimer = 0.0f;
                    if (m_anim) m_anim->SetVisible(true);
                    m_combat->SetAttackEnabled(true);
                }
                if (t >= kLightningBallLife) m_state.SetState(kState_Fizzle);
            } else if (m_kind == kKind_EnergyBall && m_anim && m_anim->IsPlaying("energyBallForm") &&
                       m_anim->HasFinished("energyBallForm")) {
                m_anim->PlaySequence("energyBallIdle", -1, 1.0f);
            }
            break;
        case kState_Flying: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 p = GetPosition();
            const bool off = camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kOrbitOffScreenMargin, false);
            if (off || t > kOrbitFlightLife) m_state.SetState(kState_Removed);
            break;
        }
        case kState_Fizzle: {
            Blink(dt);
            const bool ball = m_kind == kKind_EnergyBall || m_kind == kKind_LightningBall;
            if ((m_released && t > kOrbitReleasedFizzle) || (ball && t > kOrbitBallFizzle) ||
                (OrbitIsBattle(GetEnv()) && t > kOrbitBattleFizzle))
                m_state.SetState(kState_Removed);
            break;
        }
        default: break;
    }
}
