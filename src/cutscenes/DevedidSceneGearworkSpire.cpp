#include "cutscenes/DevedidSceneGearworkSpire.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "cutscenes/GenericObjectCinema.h"
#include "objects/AnimTile.h"

namespace {

struct SpireSpawnRow {
    f32 first, reload;
    const char* marker;
    int32 kind;
};
constexpr SpireSpawnRow kSpireSpawns[] = {
    {3.0f, 2.0f, "nafon_start", GenericObjectCinema::kKind_Walker},
    {1.5f, 3.0f, "rat_start", GenericObjectCinema::kKind_Rat},
    {1.8f, 1.1f, "knife_start", GenericObjectCinema::kKind_Knife},
};
static_assert(TB_ARRAY_SIZE(kSpireSpawns) == DevedidSceneGearworkSpire::kSpawnerCount, "a row per spawner");

constexpr f32 kSpireSwordOpensAt = 1.0f, kSpireTipPressesAt = 4.0f;
constexpr f32 kSpireRatchetAt = 0.6f, kSpireShake = 3.0f, kSpireShakeFor = 1.0f;

bool s_spireToldPumbis = false;
bool s_spireToldTiles = false;

}  // namespace

DevedidSceneGearworkSpire::DevedidSceneGearworkSpire(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    for (int32 i = 0; i < kSpawnerCount; ++i) m_timers[i] = kSpireSpawns[i].first;
    m_stateMachine.SetState(0);
}

void DevedidSceneGearworkSpire::FindCast() {
    if (!m_pumbis.Get()) m_pumbis.Set(DevedidSceneCast::FindNpc(m_env, "pumbis"));
    if (!m_swordMachine.Get()) {
        m_swordMachine.Set(DevedidSceneCast::FindTilePlaying(m_env, "swordMachineOpen"));
        CinemaCast::Play(m_swordMachine.Get(), "swordMachineIdle", -1);
    }
    if (!m_tipAssembler.Get()) {
        m_tipAssembler.Set(DevedidSceneCast::FindTilePlaying(m_env, "tipAssemblerPress"));
        CinemaCast::Play(m_tipAssembler.Get(), "tipAssemblerIdle", -1);
    }
}

void DevedidSceneGearworkSpire::UpdateSpawners(f32 dt) {
    for (int32 i = 0; i < kSpawnerCount; ++i) {
        if (m_timers[i] <= 0.0f) continue;
        m_timers[i] -= dt;
        if (m_timers[i] > 0.0f) continue;
        const SpireSpawnRow& row = kSpireSpawns[i];
        // The overshoot carries over, so that the figures keep their rhythm.
        m_timers[i] += row.reload;
        if (m_timers[i] <= 0.0f) m_timers[i] = row.reload;
        if (!m_env) continue;
        auto* figure = new GenericObjectCinema(m_env, nullptr, CinemaCast::GetMarker(m_env, row.marker), row.kind);
        if (i == kSpawner_Walker) figure->SetSerial(m_walkerCount++);
        m_env->AddActor(figure);
    }
}

void DevedidSceneGearworkSpire::UpdateState() {
    if (m_stateMachine.GetState() == 0) FindCast();
    if (m_stateMachine.PassedTime(kSpireSwordOpensAt)) {
        if (!m_swordMachine.Get() || !m_tipAssembler.Get())
            CinemaCast::NoteMissing(s_spireToldTiles, "DevedidSceneGearworkSpire", "swordMachine or tipAssembler");
        CinemaCast::Play(m_swordMachine.Get(), "swordMachineOpen", -1);
    }
    if (m_stateMachine.PassedTime(kSpireTipPressesAt)) CinemaCast::Play(m_tipAssembler.Get(), "tipAssemblerPress", -1);
    if (m_stateMachine.PassedTime(kSpireRatchetAt)) {
        if (!m_pumbis.Get()) CinemaCast::NoteMissing(s_spireToldPumbis, "DevedidSceneGearworkSpire", "pumbis");
        CinemaCast::Play(m_pumbis.Get(), "ratchetBack", -1);
        CinemaCast::Shake(m_env, kSpireShake, kSpireShakeFor);
    }
    UpdateSpawners(m_stateMachine.GetDeltaTime());
}
