#include "objects/Burner.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/LightningFlashComponent.h"
#include "effects/MovingRoomRiderComponent.h"
#include "enemies/BlobBase.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/Valve.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kBurnerDefenseMask = 4;
constexpr uint32 kBurnerAttackMask = 1;
constexpr f32 kBurnerHealth = 1.0f;
/// The point's kept values: the burner's first place.
constexpr uint32 kBurnerKept_X = 0, kBurnerKept_Y = 1;
constexpr f32 kDamageTimeout = 0.4f;
constexpr f32 kMildDamage = 1.0f;
constexpr f32 kBurnerOnScreenMargin = 3.0f;
constexpr f32 kPointLift = 0.8f;
const tbVector3 kBurnerSpriteOffset(0.0f, 0.0f, -0.9f);
const tbVector3 kBurnerCorner(-1.6f, -1.6f, 0.0f);
const tbVector3 kSmallHalf(0.8f, 0.8f, 0.0f);
const tbVector3 kSmallShift(1.6f, 1.6f, 0.0f);
constexpr AttackDef kBurnerFlameAttack = {2.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, kDamageTimeout, 0,
                                          nullptr, 0.0f};

/// The reaper's and the king's campaigns burn softer and light by weight after a spark.
bool IsLateCampaign() {
    const uint32 hero = LevelObjectUtil::GetHeroType();
    return hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
}

/// A timing key: a negative or unreadable time keeps the default.
f32 ReadTime(const tbSpawnPoint* point, const char* key, f32 fallback) {
    if (!point || !point->GetProperty(key)) return fallback;
    const f32 value = point->GetPropertyFloat(key, fallback);
    if (value < 0.0f || !std::isfinite(value)) {
        tbLog("Burner: %s %g is no time; %g kept\n", key, double(value), double(fallback));
        return fallback;
    }
    return value;
}

}  // namespace

Burner::Phase Burner::PhaseAt(f32 clock, f32 offset, f32 offTime, f32 warmUp, f32 flameTime, f32 coolDown) {
    const f32 cycle = offTime + warmUp + flameTime + coolDown;
    if (!(cycle > 0.0f)) return {kState_Off, 0.0f};
    f32 t = std::fmod(clock + offset, cycle);
    if (t < 0.0f) t += cycle;
    if (t <= offTime) return {kState_Off, t};
    if (t <= offTime + warmUp) return {kState_WarmUp, t - offTime};
    if (t <= offTime + warmUp + flameTime) return {kState_Flame, t - offTime - warmUp};
    return {kState_CoolDown, t - offTime - warmUp - flameTime};
}

Burner::Burner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    // A burner that rides a platform rebuilds from its first place, not where the platform
    // left it.
    tbVector3 at = position;
    const bool remembered = spawnPoint && spawnPoint->GetKeptValue(kBurnerKept_X) != 0.0f;
    if (remembered) {
        at = tbVector3(spawnPoint->GetKeptValue(kBurnerKept_X), spawnPoint->GetKeptValue(kBurnerKept_Y), position.z);
    }
    ReadPlacement(spawnPoint);
    const bool small = spawnPoint && spawnPoint->HasProperty("S");

    SetupLooks(angle);
    const tbVector3 offsetToBody = LevelObjectUtil::TurnedZ(kBurnerCorner, angle);
    SetupCombat(env);
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(
            PaletteManager::GetInstance()->GetPalette(m_offTime > 0.0f ? kPaletteTimed : kPalettePressure, true));
    }
    MakeBody(env, at + offsetToBody, small);
    StartCycle(env);
    RidePlatform(env, spawnPoint, offsetToBody);
    KeepPlace(spawnPoint, position, remembered);
    if (IsLateCampaign()) {
        auto* flash = new LightningFlashComponent(this);
        flash->SetTargets(this, m_pAnim);
        AddComponent(flash, true);
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

// The point's timings, its start in the cycle, and the valve and platform it answers to.
void Burner::ReadPlacement(const tbSpawnPoint* spawnPoint) {
    m_onTime = ReadTime(spawnPoint, "ONTIME", kDefaultOnTime);
    m_offTime = ReadTime(spawnPoint, "TIMEOFF", kDefaultOffTime);
    m_flameTime = ReadTime(spawnPoint, "TIMEON", kDefaultFlameTime);
    const f32 offset = spawnPoint ? spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f) : 0.0f;
    m_carry = std::isfinite(offset) ? offset : 0.0f;
    m_valveName = spawnPoint ? spawnPoint->GetProperty("VALVE") : nullptr;
    m_platformName = spawnPoint ? spawnPoint->GetProperty("PLATFORM") : nullptr;
}

// The state clock, the platform rider and the turned sprite.
void Burner::SetupLooks(f32 angle) {
    AddComponent(&m_state, false);
    m_follow = new MovingRoomRiderComponent(this);
    AddComponent(m_follow, true);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kBurnerSpriteOffset);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pAnim->SetAngle(angle);
}

// The flame's attack, turning with the burner; the late campaigns' flame burns milder.
void Burner::SetupCombat(tbEnv* env) {
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kBurnerHealth, kBurnerDefenseMask, 0);
    AttackDef attack = kBurnerFlameAttack;
    if (IsLateCampaign()) attack.m_damage = kMildDamage;
    m_combat->SetAttack(attack);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(kBurnerAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kDamageTimeout);
    m_combat->SetShapesRotate(true);
}

// A small burner is a static box of its own, a large one takes its sprite's body; either way it
// stands where its body does.
void Burner::MakeBody(tbEnv* env, const tbVector3& bodyAt, bool small) {
    if (small) {
        if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
            m_pBody = tbPhysicsUtils::CreateBoxBody(
                world, this, tbBoxBodyDef(bodyAt, kSmallHalf).Filter(PlatformUtil::kCategory_Moving, 0).Static());
        }
        if (m_pBody) {
            m_pBody->SetCollisionFilter(PlatformUtil::kCategory_Moving, 0);
            m_pBody->SetStatic();
            AttachPhysicsComponent(m_pBody, true);
        }
        m_pAnim->SetOffset(kBurnerSpriteOffset - tbVector3(0.0f, kPointLift, 0.0f));
    } else {
        m_pBody = PlatformUtil::AttachAnimBody(this, m_pAnim, bodyAt, PlatformUtil::kCategory_Moving, 0, "Burner");
    }
    SetPosition(m_pBody ? m_pBody->GetPosition() : bodyAt);
    if (small) SetPosition(GetPosition() + kSmallShift);
}

// A timed burner joins its cycle where the screen's clock has it; a valve's burner starts aflame.
void Burner::StartCycle(tbEnv* env) {
    m_state.SetState(kState_Off);
    if (m_offTime != 0.0f && m_flameTime != 0.0f) {
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
        const Phase phase =
            PhaseAt(screen ? screen->GetTime() : 0.0f, m_carry, m_offTime, m_warmUp, m_flameTime, m_coolDown);
        m_carry = phase.carry;
        m_state.SetState(phase.state);
        m_skipIntro = phase.carry;
    } else {
        m_carry = 0.0f;
    }
    if (m_valveName) m_state.SetState(kState_Flame);
}

// A named platform carries the burner at its point's place from the platform's.
void Burner::RidePlatform(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& offsetToBody) {
    if (!m_platformName) return;
    tbActor* platform = env ? env->FindActorBySpawnName(m_platformName) : nullptr;
    if (platform && spawnPoint && platform->GetSpawnPoint()) {
        m_platform.Set(platform);
        m_platformOffset = spawnPoint->GetPosition() - platform->GetSpawnPoint()->GetPosition() + offsetToBody -
                           tbVector3(0.0f, kPointLift, 0.0f);
        SetPosition(platform->GetPosition() + m_platformOffset);
    } else {
        tbLog("Burner: no platform \"%s\" to ride; it stays in place\n", m_platformName);
    }
}

// The point keeps the first place and follows the burner, so a rebuild starts where it stands.
void Burner::KeepPlace(tbSpawnPoint* spawnPoint, const tbVector3& position, bool remembered) {
    if (!spawnPoint) return;
    if (!remembered) {
        spawnPoint->SetKeptValue(kBurnerKept_X, position.x);
        spawnPoint->SetKeptValue(kBurnerKept_Y, position.y);
    }
    spawnPoint->SetPosition(GetPosition() + tbVector3(0.0f, kPointLift, 0.0f));
}

Burner::~Burner() { RemoveComponent(&m_state); }

void Burner::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

bool Burner::TimeUp(f32 duration) {
    const f32 due = duration - m_carry;
    const f32 t = m_state.GetTimeInState();
    if (t < due) return false;
    m_carry = t - due;
    return true;
}

bool Burner::IsWeighted() const {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen || !m_pBody) return false;
    for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
        if (PlatformUtil::StandsOn(screen->GetPlayer(i), m_pBody)) return true;
    }
    return false;
}

f32 Burner::ValveValue() const {
    const tbActor* valve = m_valve.Get();
    return (valve && valve->GetTypeKey() == Valve::kTypeKey) ? static_cast<const Valve*>(valve)->GetValue() : 0.0f;
}

void Burner::FollowPlatform(f32 dt) {
    const tbActor* platform = m_platform.Get();
    if (!platform) return;
    const tbVector3 target = platform->GetPosition() + m_platformOffset;
    // A static box does not move by velocity: it is placed.
    if (dt == 0.0f || (m_pBody && m_pBody->IsStatic())) {
        SetPosition(target);
    } else {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    }
}

void Burner::FindValve() {
    if (m_valveSought || !m_valveName) return;
    m_valveSought = true;
    Valve* valve = Valve::FindByName(GetEnv(), m_valveName);
    if (!valve) {
        tbLog("Burner: no valve \"%s\"; the flame burns on\n", m_valveName);
        return;
    }
    m_valve.Set(valve);
    valve->SetCullMode(tbActor::kCull_OnAreaChange);
}

void Burner::IgniteBlobs() {
    const AttackShape* shape = m_combat->GetAttackShape();
    const tbShape* box = shape ? shape->GetBox(0) : nullptr;
    if (!box || box->GetSize().x <= 0.0f || box->GetSize().y <= 0.0f) return;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    const gkEnv::Registry lists[] = {gkEnv::kRegistry_Blobs, gkEnv::kRegistry_BigBlobs};
    for (const gkEnv::Registry list : lists) {
        for (tbListNode* node = screen->GetRegistry(list).GetHead(); node; node = node->GetNext()) {
            auto* blob = node->Get<BlobBase>();
            if (!blob || blob->IsFlame()) continue;
            if (blob->GetDefenseBox().Overlaps(*box)) blob->Ignite();
        }
    }
}

void Burner::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Off:
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_standTime = 0.0f;
            break;
        case kState_WarmUp:
            if (m_skipIntro != 0.0f) {
                m_pAnim->PlaySequence("loop", -1, 1.0f, false);
            } else {
                m_pAnim->PlaySequence("intro", 1, 1.0f, true);
            }
            if (LevelObjectUtil::IsOnScreen(this, kBurnerOnScreenMargin))
                LevelObjectUtil::PlaySound(m_sound, kSound_Ignite);
            break;
        case kState_Flame: m_pAnim->PlaySequence("loop", -1, 1.0f, false); break;
        case kState_CoolDown:
            if (m_skipIntro != 0.0f) {
                m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            } else {
                m_pAnim->PlaySequence("outro", 1, 1.0f, true);
            }
            break;
        default: break;
    }
    m_skipIntro = 0.0f;
}

void Burner::UpdateOff(f32 dt) {
    if (m_valve.Get()) {
        if (ValveValue() <= 0.0f) m_state.SetState(kState_WarmUp);
        return;
    }
    if (m_offTime <= 0.0f) {
        if (IsWeighted()) {
            m_standTime += dt;
        } else {
            if (m_standTime > 0.0f) m_state.SetState(IsLateCampaign() ? kState_Spark : kState_WarmUp);
            m_standTime = 0.0f;
        }
    }
    if (m_onTime != 0.0f && m_standTime > m_onTime) m_state.SetState(kState_WarmUp);
    if (m_offTime != 0.0f && TimeUp(m_offTime)) m_state.SetState(kState_WarmUp);
}

void Burner::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    FollowPlatform(dt);
    FindValve();
    IgniteBlobs();

    switch (m_state.GetState()) {
        case kState_Off: UpdateOff(dt); break;
        case kState_Spark:
            if (m_state.GetTimeInState() >= kSparkTime) m_state.SetState(kState_WarmUp);
            break;
        case kState_WarmUp:
            if (TimeUp(m_warmUp)) m_state.SetState(kState_Flame);
            break;
        case kState_Flame:
            if (m_valve.Get()) {
                if (ValveValue() > 0.0f) m_state.SetState(kState_CoolDown);
            } else if (TimeUp(m_flameTime)) {
                m_state.SetState(kState_CoolDown);
            }
            break;
        case kState_CoolDown:
            if (TimeUp(m_coolDown)) m_state.SetState(kState_Off);
            break;
        default: break;
    }
}
