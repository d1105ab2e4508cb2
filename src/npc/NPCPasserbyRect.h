#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class NPCPasserby;

/// An invisible stretch of street that passers-by enter at random intervals, walk across and
/// leave; a few already stand in it when the level starts. It spawns the rows of one group of
/// the passers-by's table and, in the reaper's and the king's campaigns, only those the
/// campaign's progress allows.
class NPCPasserbyRect : public tbActor {
public:
    static constexpr int32 kMaxSlots = 64;
    static constexpr int32 kMaxInitial = 5;
    /// How far outside the rectangle passers-by enter and leave.
    static constexpr f32 kOuterMargin = 3.0f;
    static constexpr f32 kRetrySeconds = 0.01f;
    /// The fish-head burst: after this long, one draw in five of its row starts it.
    static constexpr f32 kFishHeadAfterSeconds = 600.0f;
    static constexpr f32 kFishHeadBurstSeconds = 1.6f;
    static constexpr f32 kFishHeadGapMin = 0.05f, kFishHeadGapMax = 0.4f;
    /// Initial passers-by walking the same way keep this far apart; the moves are bounded.
    static constexpr f32 kInitialSpacing = 3.2f;
    static constexpr int32 kMaxSpacingMoves = 16;
    /// Draws of another row when the fish-head row comes up outside a burst.
    static constexpr int32 kMaxRedraws = 32;

    /// One row filter of a campaign: the row, the cleared stages it waits for, the chance it
    /// is taken (1 always) and the progress bits it needs.
    struct RowFilter {
        const char* id;
        int32 minStages;
        f32 chance;
        uint64 mask;
    };
    static const RowFilter kReaperFilters[];
    static const int32 kReaperFilterCount;
    static const RowFilter kKingFilters[];
    static const int32 kKingFilterCount;

    NPCPasserbyRect(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~NPCPasserbyRect() override;

    void Update(float dt) override;

    /// The row may walk now. False with `retry` set tells the caller to try again at once.
    bool CanSpawnRow(int32 row, bool* retry);
    /// Keeps the passer-by and its row; a 65th is not kept.
    void AddSpawned(NPCPasserby* passerby, int32 row);
    /// (min x, or 3 less when outer; min y; 0) and the same on the right.
    void GetLeftEdge(tbVector3& out, bool outer) const;
    void GetRightEdge(tbVector3& out, bool outer) const;

    bool IsLeftOpen() const { return m_leftOpen; }
    bool IsRightOpen() const { return m_rightOpen; }
    bool IsEnabled() const { return m_enabled; }
    /// While off it spawns nobody (a scene fills the street itself).
    void SetEnabled(bool on) { m_enabled = on; }
    /// Raised by the armory's event while its street stands after the battle.
    void SetEventFlag(bool on) { m_eventFlag = on; }
    bool HasEventFlag() const { return m_eventFlag; }
    uint32 GetFlags() const { return m_flags; }
    f32 GetTimeMin() const { return m_timeMin; }
    f32 GetTimeMax() const { return m_timeMax; }
    f32 GetSpawnTimer() const { return m_spawnTimer; }
    int32 GetFirstRow() const { return m_firstRow; }
    int32 GetEndRow() const { return m_endRow; }
    int32 GetSpawnedCount() const { return m_slotCount; }
    NPCPasserby* GetSpawned(int32 slot) const;
    int32 GetFailureCount() const { return m_failureCount; }
    f32 GetStageFraction() const { return m_stageFraction; }
    bool IsFishHeadBurstDone() const { return m_fishHeadDone; }
    /// "NOFUZZY": kept for the screen's overlay, which holds no spawning back yet.
    bool IsHeldByOverlay() const { return m_noOverlay; }
    f32 GetFishTimer() const { return m_fishTimer; }

private:
    void ReadProperties(tbSpawnPoint* point, const tbVector3& position, const tbVector3& scale);
    void SpawnInitial();
    void SpawnTimed();
    void UpdateFishHeadBurst(f32 dt);
    /// A row of the group other than the fish-head row; -1 when the group has no other.
    int32 DrawRowWithoutFishHead();
    /// Hands the talk bounds and depths over and updates it once.
    void Prepare(NPCPasserby* passerby);
    bool FilterRow(const RowFilter* filters, int32 count, const char* id, bool king, bool* retry);
    static int32 CountClearedStages(uint64 progress);

    bool m_enabled = true;
    bool m_eventFlag = false;
    bool m_fishHeadDone = false;
    bool m_fishHeadFromLeft = true;
    f32 m_fishSubTimer = 0.0f;
    f32 m_fishTimer = 0.0f;
    int32 m_fishHeadRow = -1;
    uint32 m_spawnCount = 0;
    int32 m_firstRow = -1, m_endRow = -1;
    tbVector3 m_min, m_max;
    bool m_rightOpen = true, m_leftOpen = true;
    uint32 m_flags = 0;
    f32 m_timeMin = 1.0f, m_timeMax = 9.0f;
    f32 m_spawnTimer = 0.0f;
    bool m_reaper = false, m_king = false;
    f32 m_talkMaxX = 0.0f, m_talkMinX = 0.0f;
    tbVector3 m_depthMarker;
    f32 m_stageFraction = 0.0f;
    tbActorRef m_slots[kMaxSlots];
    int32 m_slotRows[kMaxSlots] = {};
    int32 m_slotCount = 0;
    f32 m_depthOffset = 0.0f;
    int32 m_failureCount = 0;
    bool m_noOverlay = false;
};
