#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "maps/MapEntity.h"

/// A wandering encounter on a level map: it paces on its node, hops when alerted, takes two
/// or three steps along the links in the encounters' turn, clashes with the markers that meet
/// it and, beaten, shakes and goes in a puff.
class MapEncounterEntity : public MapEntity {
public:
    static constexpr f32 kWalkSpeedX = 8.25f;
    static constexpr f32 kWalkSpeedY = 8.4f;
    static constexpr f32 kPaceReach = 0.5f;
    static constexpr f32 kNodeReach = 1.0f;
    static constexpr f32 kNodeLead = 0.75f;
    static constexpr f32 kDefeatTime = 1.0f;
    static constexpr f64 kQuietMidBlockTime = 1500.0;
    enum Sound : int32 {
        kSound_Clash = 255,
        kSound_Appear = 240,
        kSound_AppearStationary = 279,
        kSound_Defeated = 192,
    };

    MapEncounterEntity(tbEnv* env, const char* animFile, const char* animName, int32 typeIndex, bool stationary);
    ~MapEncounterEntity() override;

    void Alert();
    void StartSteps();

    int32 GetTypeIndex() const { return m_typeIndex; }
    int32 GetStepsLeft() const { return m_steps; }
    bool IsStationary() const { return m_stationary != 0; }
    tbListNode& GetListNode() { return m_listNode; }

    void OnEnterState() override;
    void UpdateState() override;
    bool IsRevealing() const override;

private:
    void NextStep();

    int32 m_typeIndex;
    uint8 m_steps = 0;
    uint8 m_stationary;
    uint8 m_pacing = 0;
    tbListNode m_listNode;
};
