#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 10: lava streams erupt one after another while a mole dives through them, smoke
/// vents puff round the fighter, the lava rises, and the mole and the fighter high-five.
class CinemaEventBattleOutro10 final : public CinemaEventBattle {
public:
    /// One vent of the smoke cycle: when on the 3 s clock and where beside the fighter.
    struct SmokeRow {
        f32 at, x, y;
        bool mirrored, vertical, rotated;
    };
    static constexpr f32 kSmokeCycle = 3.0f;
    static constexpr int32 kStateStreams = 1;
    static constexpr int32 kStateRise = 2;
    static constexpr int32 kStateHighFive = 3;

    CinemaEventBattleOutro10(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro10() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// The next stream erupts at its marker and the mole dives through it.
    void NextStream();
    void SpawnSmoke(const tbVector3& position, bool mirrored, bool vertical, bool rotated);
    void UpdateLava(f32 dt);

    int32 GetStreamCounter() const { return m_streamCounter; }
    int32 GetSmokeCount() const { return m_smokes; }
    int32 GetEruptionCount() const { return m_eruptions; }
    bool IsSmokeCycleOn() const { return m_smokeCycle; }
    static const SmokeRow* GetSmokeRows(int32* count);

private:
    NPCEntity* Mole() const;
    void UpdateSmokeCycle(Player* fighter);
    void UpdateHighFive(Player* fighter);

    tbActorRef m_mole;
    int32 m_lavaLayer = -1;
    int32 m_streamCounter = 1;
    f32 m_eruptionDelay = 0.0f;
    /// Also the hop timer of the high five.
    f32 m_eruptionTimer = 0.0f;
    tbVector3 m_streamPosition;
    tbVector3 m_travelStart;
    tbVector3 m_travelEnd;
    tbVector3 m_landingStart;
    tbVector3 m_landingTarget;
    tbTween m_travel;
    tbTween m_landing;
    tbTween m_lava;
    bool m_landed = false;
    bool m_smokeCycle = true;
    f32 m_smokeClock = 0.0f;
    int32 m_smokes = 0;
    int32 m_eruptions = 0;
};
