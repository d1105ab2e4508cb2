#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "towns/CampFireSpawnRecord.h"
#include "towns/CampFireWave.h"

class BattleBar;
class FireBury;
class tbSpawnManager;

/// The camp-fire scene of the rest stop between stages: it owns the fire pit and, in the dream
/// sequence, the dream that follows the stage groups the heroes completed and the waves of
/// dream enemies that dream brings. Outside the dream sequence it stands in daylight and only
/// starts its music.
class CampFire : public tbActor {
public:
    static constexpr int32 kTypeKey = 133;
    static constexpr int32 kCampFireRecordCount = 38;
    static constexpr int32 kWaveTypeCount = 2;
    static constexpr int32 kDreamTypeCount = 4;
    static constexpr int32 kIdleMusicTrack = 13;

    CampFire(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CampFire() override;

    /// The pit the scene made, or null once it is gone.
    FireBury* GetFirePit() const;

    /// The dream the camp fire plays (0 to 3), from the previous game state and the slot's
    /// progress bits: a completed stage group brings its dream.
    static int32 GetDreamType();
    static int32 DreamTypeFor(int32 previousState, uint64 progressFlags);
    /// The asset preloader asks the dream type for the camp fire's waves.
    static void InstallHooks();

    /// Fills the 38 records from the corner markers "marker_ul", "marker_ur", "marker_ll" and
    /// "marker_lr" (a missing one is the zero vector) and adds the two waves of the dream type.
    void BuildWaveTable(const tbSpawnManager* spawns, int32 dreamType);
    /// Fills the next wave slot with the listed records; a third wave or a record index out of
    /// the table is refused (logged) and nothing is written.
    bool AddWave(int32& waveCount, int32 threshold, f32 startDelay, int32 recordCount, const int32* recordIndices);

    /// Hands the two waves to a new wave battle at the camp fire; null without an env.
    BattleBar* StartWaveBattle();
    /// The wave battle's completion callback (the argument is the camp fire).
    static void OnWavesFinished(void* campFire);
    BattleBar* GetWaveBattle() const;
    bool AreWavesFinished() const { return m_wavesFinished; }

    int32 GetDreamTypeValue() const { return m_dreamType; }
    int32 GetWaveCount() const { return m_waveCount; }
    const CampFireWave& GetWave(int32 index) const { return m_waves[index]; }
    const CampFireSpawnRecord& GetRecord(int32 index) const { return m_records[index]; }

private:
    void ClearWaves();

    tbActorRef m_pit;
    CampFireSpawnRecord m_records[kCampFireRecordCount];
    CampFireWave m_waves[kWaveTypeCount];
    int32 m_waveCount = 0;
    int32 m_dreamType = 0;
    tbActorRef m_battle;
    bool m_wavesFinished = false;
};
