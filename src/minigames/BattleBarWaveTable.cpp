#include "minigames/BattleBarWaveTable.h"

#include "core/tbLogOnce.h"
#include "minigames/BattleBarSpawnDef.h"

namespace {
bool s_battleBarWaveTableFullLogged = false;
bool s_battleBarWaveTableNullLogged = false;
}  // namespace

BattleBarWaveTable::BattleBarWaveTable(int32 capacity) : m_capacity(capacity > 0 ? capacity : 0) {
    // The waves are handed out by address: they never move.
    m_waves.reserve(size_t(m_capacity));
    m_lists.reserve(size_t(m_capacity));
}

bool BattleBarWaveTable::AddWave(uint32 threshold, f32 startDelay,
                                 std::initializer_list<const BattleBarSpawnDef*> records) {
    return AddWave(threshold, startDelay, records.begin(), int32(records.size()));
}

bool BattleBarWaveTable::AddWave(uint32 threshold, f32 startDelay, const BattleBarSpawnDef* const* records,
                                 int32 count) {
    if (GetCount() >= m_capacity) {
        tbLogOnce(s_battleBarWaveTableFullLogged, "BattleBarWaveTable: Max Waves! (%d slots); the wave is refused\n",
                  m_capacity);
        return false;
    }
    for (int32 i = 0; i < count; ++i) {
        if (records && records[i]) continue;
        // A null entry would end the spawn list early and drop the records after it.
        tbLogOnce(s_battleBarWaveTableNullLogged,
                  "BattleBarWaveTable: wave entry %d names no record; the wave is refused\n", i);
        return false;
    }
    std::vector<const BattleBarSpawnDef*> list(records, records + (count > 0 ? count : 0));
    list.push_back(nullptr);
    m_lists.push_back(std::move(list));
    BattleBarWaveDef wave;
    wave.startDelay = startDelay;
    wave.threshold = threshold;
    wave.spawns = m_lists.back().data();
    m_waves.push_back(wave);
    return true;
}

void BattleBarWaveTable::Clear() {
    m_waves.clear();
    m_lists.clear();
}

const BattleBarWaveDef** BattleBarWaveTable::MakeTable() const {
    auto** table = new const BattleBarWaveDef*[m_waves.size() + 1];
    for (size_t i = 0; i < m_waves.size(); ++i) table[i] = &m_waves[i];
    table[m_waves.size()] = nullptr;
    return table;
}
