#include "enemies/WizardEnemy.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/MagicProjectile.h"
#include "enemies/WizardDarkBall.h"
#include "enemies/WizardDirt.h"
#include "enemies/WizardFireball.h"
#include "enemies/WizardGearBall.h"
#include "enemies/WizardGoldBall.h"
#include "enemies/WizardLightning.h"
#include "enemies/WizardSnow.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/CameraBoundComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

const WizardEnemy::TypeRow WizardEnemy::kWizardTypes[kTypeCount] = {
    {"FIRE", 10, 10, 3, 1.25f, 1.0f, 18.0f},
    {"LIGHTNING", 11, 357, 3, 0.8f, 0.3f, 10.0f},
    {"DIRT", 12, 12, 3, 1.25f, 1.0f, 18.0f},
    {"GEAR", 13, 355, 2, 1.0f, 0.5f, 14.0f},
    {"SNOW", 14, 356, 3, 1.0f, 0.5f, 14.0f},
    {"DARK", 416, 416, 2, 1.2833333f, 0.8f, 11.0f},
    {"DARKLANTERN", 559, 559, 2, 1.2833333f, 0.8f, 11.0f},
    {"GOLD", 529, 529, 1, 1.25f, 1.0f, 18.0f},
};

namespace {

constexpr tbVector3 kWizardHalfSize{0.8f, 1.2f, 1.0f};
constexpr tbVector3 kWizardSpriteOffset{0.0f, -1.2f, 2.0f};
constexpr uint32 kWizardCategory = 16, kWizardMask = 0x82C7;
constexpr f32 kWizardHealth = 3.0f, kWizardFrailHealth = 2.0f;
constexpr uint32 kWizardDefenseMask = 2, kWizardAttackMask = 1;
constexpr uint32 kWizardKingHero = 3;
constexpr uint32 kWizardOwnFlags = EnemyEntity::kEnemyFlag_DoublePuff;
constexpr f32 kWizardFaceRange = 0.1f;
constexpr const char* kWizardGoldMarker = "wiz3marker";

struct WizardCastDir {
    const char* name;
    f32 x, y;
};
constexpr WizardCastDir kWizardCastDirs[] = {
    {"UP", 0.0f, 1.0f},
    {"DOWN", 0.0f, -1.0f},
    {"UP_ANGLE", 0.5f, 0.5f},
    {"DOWN_ANGLE", 0.5f, -0.5f},
};

/// `v` scaled to `length`, or the fallback when it has no direction.
tbVector3 WizardAimed(const tbVector3& v, f32 length, const tbVector3& fallback) {
    const f32 n = std::sqrt(v.x * v.x + v.y * v.y);
    if (n <= 0.0f) return fallback;
    return tbVector3(v.x / n * length, v.y / n * length, 0.0f);
}

}  // namespace

int32 WizardEnemy::FindType(const char* name) {
    if (!name) return -1;
    for (int32 i = 0; i < kTypeCount; ++i) {
        if (std::strcmp(kWizardTypes[i].name, name) == 0) return i;
    }
    return -1;
}

f32 WizardEnemy::WrapOffset(f32 offset, f32 period) {
    if (period <= 0.0f) return 0.0f;
    f32 wrapped = std::fmod(offset, period);
    if (wrapped < 0.0f) wrapped += period;
    // A value a hair below zero wraps to the period itself.
    return wrapped >= period ? 0.0f : wrapped;
}

WizardEnemy::WizardEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 floating)
    : EnemyEntity(env, spawnPoint, position), m_floating(floating) {
    SetTypeKey(kTypeKey);
    const TypeRow* timing = &kWizardTypes[m_type];
    if (spawnPoint) {
        const int32 type = FindType(spawnPoint->GetProperty("TYPE"));
        if (type >= 0) m_type = uint8(type);
        const int32 timeType = FindType(spawnPoint->GetProperty("TIME_TYPE"));
        timing = &kWizardTypes[timeType >= 0 ? timeType : m_type];
    }
    m_idleReps = timing->idleReps;
    m_chargeTime = timing->chargeTime;
    m_castingTime = timing->castingTime;
    if (spawnPoint) ReadKeys(*spawnPoint);
    m_state.SetState(m_type == kType_Gold ? kWizardState_Wait : kWizardState_Idle);

    const TypeRow& row = kWizardTypes[m_type];
    m_paletteIndex = g_sessionManager.IsJapanese() ? row.paletteJapanese : row.palette;
    SetPalette(m_paletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, kWizardSpriteOffset);
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true));
    anim->PlaySequence("idle", -1, 1.0f, true);

    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(position, kWizardHalfSize).Gravity(1.0f).Filter(kWizardCategory, kWizardMask));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            if (m_floating) m_pBody->SetGravityScale(0.0f);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    const bool frail = SaveManager::GetSaveSlot().uPlayerType == kWizardKingHero || m_type == kType_Dark ||
                       m_type == kType_DarkLantern;
    m_combat.Init(env, anim, frail ? kWizardFrailHealth : kWizardHealth, kWizardDefenseMask, kWizardAttackMask);
    SetTouchAttack(false);
    AddEnemyFlags(kWizardOwnFlags);
    InitPhysics();
    FaceTarget(0.0f);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);

    if (spawnPoint) {
        const char* facing = spawnPoint->GetProperty("FACING");
        if (facing && std::strcmp(facing, "LEFT") == 0) {
            FaceLeft();
            m_facingFixed = true;
        } else if (facing && std::strcmp(facing, "RIGHT") == 0) {
            FaceRight();
            m_facingFixed = true;
        }
        if (spawnPoint->GetPropertyBool("QUICKCAST")) {
            m_quickCast = true;
            m_state.SetState(kWizardState_Charge);
        }
    }
    m_idleTime = f32(m_idleReps) * kIdleLoop - kIdleShort;
    ApplyTimeOffset();

    // A level's wizard has no part in a versus match unless the set-up keeps level enemies.
    const gkEnvBattle* battle = GetScreen() ? GetScreen()->GetBattleManager() : nullptr;
    if (spawnPoint && battle && !battle->KeepsLevelEnemies()) {
        spawnPoint->SetPersistMode(1);
        SetFlag(kFlag_DestroyPending);
    }
}

WizardEnemy::~WizardEnemy() {
    m_ball.Set(nullptr);
    RemoveComponent(&m_lightningFlash);
}

void WizardEnemy::ReadKeys(const tbSpawnPoint& point) {
    m_timeOffset = point.GetPropertyFloat("TIMEOFFSET", 0.0f);
    if (const char* dir = point.GetProperty("CAST_DIR")) {
        for (const WizardCastDir& row : kWizardCastDirs) {
            if (std::strcmp(row.name, dir) != 0) continue;
            m_castDirX = row.x;
            m_castDirY = row.y;
        }
    }
    if (point.HasProperty("ROOM")) {
        AddEnemyFlags(kEnemyFlag_HazardProof);
        m_room = true;
        SetCullMode(kCull_OnAreaChange);
    }
    const f32 charge = point.GetPropertyFloat("CHARGE_TIME", 0.0f);
    if (charge != 0.0f) m_chargeTime = m_castingTime = charge;
    const f32 casting = point.GetPropertyFloat("CASTING_TIME", 0.0f);
    if (casting != 0.0f) m_castingTime = casting;
    const int32 reps = point.GetPropertyInt("IDLE_REPS", 0);
    if (reps != 0) m_idleReps = reps;
    if (point.HasProperty("NOBLINKSLASH")) AddEnemyFlags(kEnemyFlag_Type29Proof);
}

void WizardEnemy::ApplyTimeOffset() {
    if (m_timeOffset == 0.0f) return;
    m_timeOffset = WrapOffset(m_timeOffset, m_idleTime + m_chargeTime + m_castingTime);
    if (m_timeOffset > m_idleTime + m_chargeTime) {
        m_timeOffset -= m_idleTime + m_chargeTime;
        m_state.SetState(kWizardState_Cast);
    } else if (m_timeOffset > m_idleTime) {
        m_timeOffset -= m_idleTime;
        m_state.SetState(kWizardState_Charge);
    }
}

MagicProjectile* WizardEnemy::GetHeldBall() const { return static_cast<MagicProjectile*>(m_ball.Get()); }

tbVector3 WizardEnemy::GetCastPoint() const {
    if (!m_pAnim) return GetPosition();
    tbVector3 node = m_pAnim->GetNodePosition("fireball_point");
    // The sprite takes up a turn only in its own update: the hand follows the facing at once.
    const f32 shownSign = m_pAnim->GetScale().x < 0.0f ? -1.0f : 1.0f;
    node.x = ApplyFacing(node.x * shownSign);
    return GetPosition() + node;
}

tbVector3 WizardEnemy::GetAimPoint() const {
    if (m_castDirX != 0.0f) return GetCastPoint() + m_ballOffset + MakeFacingVector(kAimReach, 0.0f);
    const tbVector3 p = GetPosition();
    return tbVector3(p.x, p.y + (m_castDirY >= 0.0f ? -kAimDrop : kAimDrop), p.z);
}

tbVector3 WizardEnemy::GoldVelocity(f32 speed) const {
    const tbVector3 along = MakeFacingVector(speed, 0.0f);
    const tbSpawnPoint* point = GetSpawnPoint();
    const char* marker = point ? point->GetProperty("MARKER") : nullptr;
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    // Without its marker, or standing on it, the ball goes where the wizard looks.
    if (!marker || !spawns || !spawns->FindMarker(marker)) return along;
    return WizardAimed(spawns->GetMarkerPosition(marker) - GetPosition(), speed, along);
}

MagicProjectile* WizardEnemy::MakeBall(const tbVector3& at, const tbVector3& velocity) {
    tbEnv* env = GetEnv();
    const int32 kind = MagicProjectile::kKind_Wizard;
    switch (m_type) {
        case kType_Lightning: return new WizardLightning(env, at, velocity, kind);
        case kType_Dirt: return new WizardDirt(env, at, velocity, kind);
        case kType_Gear: return new WizardGearBall(env, at, velocity, kind);
        case kType_Snow: return new WizardSnow(env, at, velocity, kind, kSnowDropDelay);
        case kType_Dark:
        case kType_DarkLantern: {
            auto* ball = new WizardDarkBall(env, at, velocity, kind, m_type == kType_DarkLantern);
            if (IsFacingLeft()) ball->FaceLeft();
            return ball;
        }
        case kType_Gold: {
            auto* ball = new WizardGoldBall(env, at, GoldVelocity(kWizardTypes[m_type].ballSpeed), kind);
            if (IsFacingLeft()) ball->FaceLeft();
            m_idleReps = kGoldIdleReps;
            m_idleTime = kGoldIdleTime;
            return ball;
        }
        default: return new WizardFireball(env, at, velocity, kind);
    }
}

void WizardEnemy::EnterCharge() {
    m_pAnim->PlaySequence("readyCast", -1, 1.0f, false);
    if (m_quickCast || !m_started) m_pAnim->Update(0.0f);
    const f32 speed = kWizardTypes[m_type].ballSpeed;
    tbVector3 velocity = MakeFacingVector(speed, 0.0f);
    if (HasCastDir()) {
        velocity = MakeFacingVector(speed * m_castDirX, speed * m_castDirY);
        m_aim.m_begin = 0.0f;
        m_aim.m_change = 1.0f;
        m_aim.Start(kTweenCurve_InSine, m_chargeTime - kAimShorten);
    }
    m_ballOffset = tbVector3();
    const tbVector3 at = GetCastPoint();
    MagicProjectile* ball = MakeBall(at, velocity);
    if (!ball) return;
    ++m_castCount;
    if (m_room) ball->SetCullMode(kCull_OutsideArea);
    m_ballOffset = ball->GetPosition() - at;
    m_ball.Set(ball);
    GetEnv()->AddActor(ball);
}

void WizardEnemy::UpdateCharge() {
    if (MagicProjectile* ball = GetHeldBall()) {
        const tbVector3 cast = GetCastPoint();
        ball->SetPosition(cast);
        if (HasCastDir()) {
            if (m_quickCast) {
                ball->SetPosition(GetAimPoint());
            } else if (m_state.GetTimeInState() > kAimDelay) {
                m_aim.Update(m_state.GetDeltaTime());
                const tbVector3 aim = GetAimPoint();
                const f32 t = m_aim.m_value;
                tbVector3 p = cast + (aim - cast) * t;
                if (m_castDirX != 0.0f) {
                    const f32 s = m_castDirY < 0.0f ? -1.0f : 1.0f;
                    p.y += kAimArc * std::sin(-t * s * kPi);
                }
                ball->SetPosition(p);
            }
        }
    }
    if (!m_quickCast && m_state.GetTimeInState() < m_chargeTime - m_timeOffset) return;
    m_timeOffset = 0.0f;
    m_quickCast = false;
    m_state.SetState(kWizardState_Cast);
}

void WizardEnemy::EnterCast() {
    m_pAnim->PlaySequence(m_timeOffset > 0.0f ? "idle" : "cast", -1, 1.0f, true);
    MagicProjectile* ball = GetHeldBall();
    if (m_type == kType_Dark) {
        FaceTarget(kWizardFaceRange);
        if (ball && GetTarget()) {
            const tbVector3 from = HasCastDir() ? ball->GetPosition() : GetCastPoint();
            const f32 speed = kWizardTypes[m_type].ballSpeed;
            // A target right on the cast point leaves the ball the velocity it was made with.
            ball->SetVelocity(WizardAimed(GetTargetPosition() - from, speed, ball->GetVelocity()));
        }
    }
    if (ball) ball->Release();
    m_ball.Set(nullptr);
}

void WizardEnemy::UpdateFloatingIdle() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 y = GetPosition().y;
    const bool inBand = camera && camera->IsAboveView(y, -kFloatBandFar, 1.0f, false) &&
                        !camera->IsAboveView(y, -kFloatBandNear, 1.0f, false);
    const CameraBoundComponent::Counter* rappel = CameraBoundComponent::GetCounter();
    if (!inBand && !(rappel && rappel->GetBoundCount() > 0)) return;
    if (auto* bound = FindComponent<CameraBoundComponent>()) bound->Activate();
    m_state.SetState(kWizardState_Charge);
}

void WizardEnemy::PrepareHit(AttackData& attack) {
    if (m_floating && attack.GetSubKind() == kRappelSubKind) attack.SetDamage(kFloatRappelDamage);
    EnemyEntity::PrepareHit(attack);
}

void WizardEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kWizardState_Idle: m_pAnim->PlaySequence("idle", m_floating ? -1 : m_idleReps, 1.0f, true); break;
        case kWizardState_Wait: {
            const tbSpawnPoint* point = GetSpawnPoint();
            const char* marker = point ? point->GetProperty("MARKER") : nullptr;
            if (marker && std::strcmp(marker, kWizardGoldMarker) == 0) {
                m_idleReps = kMarkerIdleReps;
                m_idleTime = kMarkerIdleTime;
            }
            m_pAnim->PlaySequence("idle", m_idleReps, 1.0f, true);
            break;
        }
        case kWizardState_Charge: EnterCharge(); break;
        case kWizardState_Cast: EnterCast(); break;
        case kState_Death:
            if (MagicProjectile* ball = GetHeldBall()) ball->Dissipate();
            m_ball.Set(nullptr);
            m_pAnim->SetSpeed(0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
    m_started = true;
}

void WizardEnemy::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kWizardState_Idle:
            if (m_floating) {
                UpdateFloatingIdle();
                break;
            }
            if (!m_facingFixed) FaceTarget(kWizardFaceRange);
            [[fallthrough]];
        case kWizardState_Wait:
            if (t >= m_idleTime - m_timeOffset) {
                m_timeOffset = 0.0f;
                m_state.SetState(kWizardState_Charge);
            }
            break;
        case kWizardState_Charge: UpdateCharge(); break;
        case kWizardState_Cast:
            if (t >= m_castingTime - m_timeOffset) {
                m_timeOffset = 0.0f;
                m_state.SetState(kWizardState_Idle);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
