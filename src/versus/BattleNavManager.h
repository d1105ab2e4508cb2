#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "versus/BattleNavArena.h"

class BattleNavGraph;
class gkEnv;
struct BattleNavMover;

/// The fighters' navigation data of a versus match: the arena as read from the screen's
/// collision when the match starts, a navigation graph for each way of moving its fighters
/// have (built when first asked for), and the eight slots of switch numbers flipped and not
/// yet taken into the routes (below 0 when empty). A flipped switch, the objects that spawn
/// after the start and travelling platforms have the arena read again; when it changed, the
/// revision goes up and every graph is built anew.
class BattleNavManager {
public:
    static constexpr int32 kPendingSwitchCount = 8;
    /// Fills `out` from a screen; false when the screen has nothing to read.
    using ArenaReader = bool (*)(gkEnv* env, BattleNavArena* out);
    static void SetArenaReader(ArenaReader reader) { s_reader = reader; }
    static ArenaReader GetArenaReader() { return s_reader; }
    /// The data the computer brains plan with (see SetBattleNavigationData).
    static BattleNavManager* GetCurrent() { return s_current; }
    static void SetCurrent(BattleNavManager* data) { s_current = data; }
    /// Graphs kept for different ways of moving; past this the oldest is built over.
    static constexpr int32 kMaxGraphs = 8;

    /// How long after a switch report the arena is read again (the switch's blocks move first),
    /// after the start (the level's objects have spawned), and how often while platforms travel.
    static constexpr f32 kSwitchReadDelay = 0.1f;
    /// A switch's blocks may take longer (a hit's freeze holds them): the arena is read once
    /// more this long after the first read.
    static constexpr f32 kSwitchSettleDelay = 0.4f;
    static constexpr f32 kSettleReadDelay = 0.5f;
    static constexpr f32 kMovingReadInterval = 0.25f;

    BattleNavManager();
    ~BattleNavManager();
    BattleNavManager(const BattleNavManager&) = delete;
    BattleNavManager& operator=(const BattleNavManager&) = delete;

    /// Fills every empty slot with the number.
    void ReportSwitch(int32 number);
    int32 GetPendingSwitch(int32 slot) const;
    void ClearPendingSwitches();

    /// Reads the arena of `env` now (the match starts) and again once its objects have spawned.
    void Build(gkEnv* env);
    /// Takes `arena` as the arena (tests, benchmarks, a screen without a reader).
    void SetArena(const BattleNavArena& arena);
    /// Reads the arena again when a switch was reported, once after the start, and while
    /// platforms travel.
    void Update(f32 dt);
    /// Reads the arena of the screen given to Build now.
    void Refresh();

    bool HasArena() const { return m_hasArena; }
    const BattleNavArena& GetArena() const { return m_arena; }
    /// Goes up each time the arena changes, never the same for two arenas of a run: routes
    /// planned before are stale.
    uint32 GetRevision() const { return m_revision; }
    /// The graph of the arena for `mover`, built now when there is none yet; null without arena.
    const BattleNavGraph* GetGraph(const BattleNavMover& mover);
    int32 GetGraphCount() const { return int32(m_graphs.size()); }

private:
    void TakeArena(const BattleNavArena& arena);

    static ArenaReader s_reader;
    static BattleNavManager* s_current;
    static uint32 s_lastRevision;
    int32 m_pendingSwitches[kPendingSwitchCount];
    gkEnv* m_env = nullptr;
    BattleNavArena m_arena;
    bool m_hasArena = false;
    uint32 m_revision = 0;
    f32 m_readTimer = -1.0f;
    /// The read after a switch's is due once its blocks have surely settled.
    bool m_switchSettleRead = false;
    f32 m_movingTimer = 0.0f;
    std::vector<std::unique_ptr<BattleNavGraph>> m_graphs;
    int32 m_nextReused = 0;
};

/// Makes `data` the navigation data current for every computer brain (null: none, and the
/// brains travel straight at their targets). A manager that goes stops being current.
void SetBattleNavigationData(BattleNavManager* data);
BattleNavManager* GetBattleNavigationData();
