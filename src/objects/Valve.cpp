#include "objects/Valve.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

/// The wheel stands up and to the left of its spawn place.
const tbVector3 kValveShift(-1.0f, 1.6f, 0.0f);
constexpr f32 kWheelDepth = 3.0f;
constexpr f32 kLeverDepth = 2.9f;
/// Each strike spins for half its level in seconds, plus one.
constexpr f32 kSpinSecondsPerLevel = 0.5f;
constexpr f32 kSpinSecondsBase = 1.0f;
/// The push fades by a quarter of itself every 1/60 s.
constexpr f32 kPushFade = 0.25f * 60.0f;
/// Readers take half the spin rate.
constexpr f32 kReadingFactor = 0.5f;

}  // namespace

uint32 Valve::HitFlagsFor(int32 attackType) {
    switch (attackType) {
        case 5: return 321;
        case 28: return 0;
        case 27: return 0x40001;
        default: return 65;
    }
}

Valve::Valve(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_spawnPos = position;
    SetPosition(position + kValveShift);
    if (spawnPoint) {
        const f32 decrease = spawnPoint->GetPropertyFloat("DECREASE", 1.0f);
        if (decrease < 0.0f) {
            tbLog("Valve: \"DECREASE\" %g is below 0; the spin runs down at 1.0\n", double(decrease));
        } else {
            m_decrease = decrease;
        }
        m_persistentCull = spawnPoint->HasProperty("PERSISTENTCULL") ? 1 : 0;
    }
    AddComponent(&m_sound, false);
    m_wheel = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kWheelDepth));
    m_wheel->PlaySequence("idle", -1, 1.0f, false);
    m_lever = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kLeverDepth));
    m_lever->PlaySequence("lever", -1, 0.0f, false);
    m_combat.Init(env, m_wheel, 1.0f, kDefenseMask, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    AddComponent(&m_state, false);
    m_state.SetState(0, true);
}

Valve::~Valve() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

Valve* Valve::FindByName(tbEnv* env, const char* name) {
    if (!env || !name || !*name) return nullptr;
    tbActor* actor = env->FindActorBySpawnName(name);
    if (!actor) return nullptr;
    if (actor->GetTypeKey() != kTypeKey) {
        tbLog("Valve: \"%s\" names an actor of type %d, not a valve\n", name, actor->GetTypeKey());
        return nullptr;
    }
    return static_cast<Valve*>(actor);
}

f32 Valve::GetSpinRate() const {
    if (m_spinTimeFull == 0.0f) return 0.0f;
    return m_spinTime / m_spinTimeFull * m_spinLevel;
}

f32 Valve::GetValue() const {
    if (m_held) return m_maxSpeed == 0.0f ? 0.0f : m_speed / m_maxSpeed * m_factor * kReadingFactor;
    return GetSpinRate() * kReadingFactor;
}

uint32 Valve::GetHitFlags(const AttackData& attack) { return HitFlagsFor(attack.GetType()); }

void Valve::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Valve::OnDamaged(const AttackData& attack) {
    (void)attack;
    Strike();
}

void Valve::Strike() {
    m_held = false;
    m_spinLevel += m_strikeStep;
    m_hitFrames = kHitFrames;
    m_spinTime = m_spinTimeFull = m_spinLevel * kSpinSecondsPerLevel + kSpinSecondsBase;
    LevelObjectUtil::PlaySound(&m_sound, kStrikeSound);
    if (m_spinLevel > kMaxSpinLevel) m_spinLevel = kMaxSpinLevel;
}

void Valve::OnEnterState() {
    if (m_state.GetState() == 0 && m_wheel) m_wheel->PlaySequence("idle", -1, 1.0f, false);
}

void Valve::UpdateState() {
    const f32 dt = GetDeltaTime();
    if (m_persistentCull) {
        gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
        const bool outside = GetEnv() && !GetEnv()->GetArea().ContainsPoint(m_spawnPos);
        const bool timed = screen && screen->GetFreezeTimer() > 0.0f;
        const bool hide = outside || timed;
        if (m_wheel) m_wheel->SetVisible(!hide);
        if (m_lever) m_lever->SetVisible(!hide);
        m_combat.SetDefenseMask(hide ? 0 : kDefenseMask);
        if (hide) return;
    }
    if (m_pushTime > 0.0f) {
        m_pushTime -= dt;
        m_spinLevel += m_pushSpeed;
        m_pushSpeed -= dt * kPushFade * m_pushSpeed;
        if (m_pushSpeed < 0.0f) m_pushSpeed = 0.0f;
        if (m_pushTime <= 0.0f) m_pushTime = m_pushSpeed = 0.0f;
    }
    if (m_spinTime > 0.0f) m_spinTime -= dt * m_decrease;
    if (!(m_spinTime > 0.0f)) m_spinTime = m_spinLevel = 0.0f;
    if (m_spinLevel > kMaxSpinLevel) m_spinLevel = kMaxSpinLevel;
    if (m_lever) m_lever->SetSpeed(GetSpinRate());
    if (m_hitFrames > 0) --m_hitFrames;
}
