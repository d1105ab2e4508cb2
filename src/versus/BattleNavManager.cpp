#include "versus/BattleNavManager.h"

#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"

BattleNavManager::ArenaReader BattleNavManager::s_reader = nullptr;
BattleNavManager* BattleNavManager::s_current = nullptr;
uint32 BattleNavManager::s_lastRevision = 0;

void SetBattleNavigationData(BattleNavManager* data) { BattleNavManager::SetCurrent(data); }

BattleNavManager* GetBattleNavigationData() { return BattleNavManager::GetCurrent(); }

BattleNavManager::BattleNavManager() { ClearPendingSwitches(); }

BattleNavManager::~BattleNavManager() {
    if (s_current == this) s_current = nullptr;
}

void BattleNavManager::ReportSwitch(int32 number) {
    for (int32& slot : m_pendingSwitches) {
        if (slot < 0) slot = number;
    }
}

int32 BattleNavManager::GetPendingSwitch(int32 slot) const {
    return (slot >= 0 && slot < kPendingSwitchCount) ? m_pendingSwitches[slot] : -1;
}

void BattleNavManager::ClearPendingSwitches() {
    for (int32& slot : m_pendingSwitches) slot = -1;
}

void BattleNavManager::Build(gkEnv* env) {
    m_env = env;
    m_hasArena = false;
    m_graphs.clear();
    ClearPendingSwitches();
    m_switchSettleRead = false;
    Refresh();
    m_readTimer = kSettleReadDelay;
}

void BattleNavManager::SetArena(const BattleNavArena& arena) {
    m_env = nullptr;
    m_readTimer = -1.0f;
    TakeArena(arena);
}

void BattleNavManager::Refresh() {
    if (!m_env || !s_reader) return;
    BattleNavArena arena;
    if (s_reader(m_env, &arena)) TakeArena(arena);
}

void BattleNavManager::TakeArena(const BattleNavArena& arena) {
    if (m_hasArena && arena.SameAs(m_arena)) return;
    m_arena = arena;
    m_hasArena = true;
    // Numbered across managers, so that a route planned in one match never passes for one of
    // the next match's arena.
    m_revision = ++s_lastRevision;
    // The graphs stay allocated and are built again from the new arena when asked for.
    for (std::unique_ptr<BattleNavGraph>& graph : m_graphs) graph->Clear();
}

void BattleNavManager::Update(f32 dt) {
    bool pending = false;
    for (int32 slot : m_pendingSwitches) pending = pending || slot >= 0;
    if (pending) {
        // The switch's blocks are about to move: read the arena once they have.
        ClearPendingSwitches();
        if (m_readTimer < 0.0f || m_readTimer > kSwitchReadDelay) m_readTimer = kSwitchReadDelay;
        m_switchSettleRead = true;
    }
    if (m_readTimer >= 0.0f) {
        m_readTimer -= dt;
        if (m_readTimer < 0.0f) {
            Refresh();
            if (m_switchSettleRead) {
                m_switchSettleRead = false;
                m_readTimer = kSwitchSettleDelay;
            }
        }
    }
    if (m_hasArena && m_arena.HasMovingBoxes()) {
        m_movingTimer += dt;
        if (m_movingTimer >= kMovingReadInterval) {
            m_movingTimer = 0.0f;
            Refresh();
        }
    }
}

const BattleNavGraph* BattleNavManager::GetGraph(const BattleNavMover& mover) {
    if (!m_hasArena) return nullptr;
    BattleNavGraph* empty = nullptr;
    for (std::unique_ptr<BattleNavGraph>& graph : m_graphs) {
        if (graph->GetMover() == mover) {
            if (graph->GetSurfaceCount() == 0 && !m_arena.boxes.empty()) graph->Build(m_arena, mover);
            return graph.get();
        }
        if (!empty && graph->GetSurfaceCount() == 0) empty = graph.get();
    }
    if (!empty && int32(m_graphs.size()) < kMaxGraphs) {
        m_graphs.push_back(std::make_unique<BattleNavGraph>());
        empty = m_graphs.back().get();
    }
    if (!empty) empty = m_graphs[size_t(m_nextReused++ % kMaxGraphs)].get();
    empty->Build(m_arena, mover);
    return empty;
}
