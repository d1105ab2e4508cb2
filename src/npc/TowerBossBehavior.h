#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The beaten boss who eats in the tower ("towerBoss"): the asset manager's choice of boss gives
/// its bundle, its key and the `uTowerFlags` bit its talk sets. It reacts when spoken to and now
/// and then plays its timeout. Without a chosen boss (or with one the table does not hold) the
/// NPC goes.
class TowerBossBehavior : public NPCBehavior {
public:
    static constexpr const char* kSkeletonBundle = "enemies/superSkeletonEating.anb";
    static constexpr int32 kSkeletonPalette = 482;
    /// The fairy companion's target lists the vuvavaruv keep's and the blastworks' bosses fill.
    static constexpr int32 kFairyList_FirstBoss = 10;
    static constexpr int32 kFairyList_BlastworksBoss = 12;
    static constexpr f32 kTimeoutMin = 10.0f, kTimeoutSpread = 10.0f;
    static constexpr f32 kStereoDepth = 4.3f, kDrawDepth = 4.0f;

    explicit TowerBossBehavior(const Context& context);
    ~TowerBossBehavior() override;

    void Update(float dt) override;

    int32 GetBossIndex() const { return m_bossIndex; }
    uint32 GetDialogueBit() const { return m_dialogueBit; }
    f32 GetTimeoutTimer() const { return m_timeoutTimer; }
    bool IsReacting() const { return m_reacting; }

private:
    uint32 m_dialogueBit = 0;
    bool m_wasTalking = false;
    bool m_reacting = false;
    f32 m_timeoutTimer = 0.0f;
    int32 m_bossIndex = -1;
};
