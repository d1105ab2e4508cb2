#include "objects/DropCauldron.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "objects/LevelObjectUtil.h"
#include "objects/OilDrop.h"
#include "objects/TimedPhase.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kDropCauldronSpriteOffset(0.0f, -1.6f, 3.0f);
const tbVector3 kHangOffset(-0.8f, 1.6f, 0.0f);
const tbVector3 kWarningAt(0.0f, 0.8f, 0.0f);
const tbVector3 kDropAt(0.0f, -1.0f, 0.0f);
constexpr uint32 kDropCauldronPersistGoneForVisit = 1;

/// A timing key: a negative or unreadable time leaves it unset.
f32 ReadTime(const tbSpawnPoint* point, const char* key) {
    const f32 value = point->GetPropertyFloat(key, -1.0f);
    return (value >= 0.0f && std::isfinite(value)) ? value : -1.0f;
}

}  // namespace

DropCauldron::DropCauldron(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kDropCauldronSpriteOffset);
    m_pAnim->PlaySequence("Default", -1, 1.0f, false);
    SetPosition(position + kHangOffset);
    if (spawnPoint) {
        const f32 offset = spawnPoint->GetPropertyFloat("OFFSET", 0.0f);
        m_offset = std::isfinite(offset) ? offset : 0.0f;
        m_lavaDeath = spawnPoint->HasProperty("OIL_LAVA_DEATH") ? 1 : 0;
        const bool on = spawnPoint->GetProperty("TIME_ON") != nullptr;
        const bool off = spawnPoint->GetProperty("TIME_OFF") != nullptr;
        if (on) m_timeOn = ReadTime(spawnPoint, "TIME_ON");
        if (off) m_timeOff = ReadTime(spawnPoint, "TIME_OFF");
        if (on && !off) m_timeOff = kDefaultIdle;
        if (off && !on) m_timeOn = kDefaultPour;
        const f32 warn = spawnPoint->GetPropertyFloat("TIME_WARNING", 0.0f);
        m_warnEvery = (warn > 0.0f && std::isfinite(warn)) ? warn : 0.0f;
    }
    if (LevelObjectUtil::IsBattleScreen(env)) {
        const gkEnvBattle* manager = LevelObjectUtil::GetBattleManager(env);
        if (manager && manager->IsNoHazards()) {
            if (spawnPoint) spawnPoint->SetPersistMode(kDropCauldronPersistGoneForVisit);
            SetFlag(kFlag_DestroyPending);
        }
    }
}

bool DropCauldron::IsCustomCycle() const {
    // A cycle of no length would divide by zero: such a cauldron keeps the default cycle.
    return m_timeOn >= 0.0f && m_timeOff >= 0.0f && m_timeOn + m_timeOff > 0.0f;
}

f32 DropCauldron::CycleTime(f32 clock) const {
    // A custom cycle counts its offset back from the clock, the default one forward.
    if (IsCustomCycle()) return TimedPhase::At(clock, -m_offset, m_timeOn + m_timeOff);
    return TimedPhase::At(clock, m_offset, kDefaultIdle + kDefaultPour);
}

f32 DropCauldron::GetTimeToPour() const {
    if (!IsCustomCycle()) return 0.0f;
    const f32 t = CycleTime(TimedPhase::ScreenClock(GetEnv()));
    return t < m_timeOff ? m_timeOff - t : 0.0f;
}

void DropCauldron::Drop() {
    ++m_drops;
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* drop = new OilDrop(env, GetPosition() + kDropAt);
    // Magma drops stop on the bodies that burn them away as well as on the level.
    if (m_lavaDeath) drop->AddMaskBit32();
    env->AddActor(drop);
}

void DropCauldron::Pour(f32 clock, f32 dt) {
    m_pAnim->PlaySequence("pouring", -1, 1.0f, false);
    m_pouring = 1;
    if (std::fmod(clock + dt, kDropInterval) < std::fmod(clock, kDropInterval)) Drop();
    m_lastWarning = 0;
}

void DropCauldron::Update(float dt) {
    const f32 clock = TimedPhase::ScreenClock(GetEnv());
    const f32 t = CycleTime(clock + dt);
    const f32 idleTime = IsCustomCycle() ? m_timeOff : kDefaultIdle;
    if (t >= idleTime) {
        Pour(clock, dt);
    } else {
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        m_pouring = 0;
        if (IsCustomCycle() && m_warnEvery != 0.0f && std::fmod(t, m_warnEvery) < kWarningWindow) {
            const int32 period = int32(t / m_warnEvery);
            if (period != m_lastWarning) {
                ++m_warnings;
                if (GetEnv()) DebrisEffect::SpawnSmallBurst(GetEnv(), GetPosition() + kWarningAt);
                m_lastWarning = period;
            }
        }
    }
    tbActor::Update(dt);
}
