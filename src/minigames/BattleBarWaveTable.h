#pragma once

#include <initializer_list>
#include <vector>

#include "core/tbTypes.h"
#include "minigames/BattleBarWaveDef.h"

struct BattleBarSpawnDef;

/// The wave records of one battle owner with their spawn lists, kept as a member of the owner
/// for as long as its battle runs. Its capacity is the owner's fixed number of wave slots.
class BattleBarWaveTable {
public:
    explicit BattleBarWaveTable(int32 capacity);
    // The waves point into the table's own lists.
    BattleBarWaveTable(const BattleBarWaveTable&) = delete;
    BattleBarWaveTable& operator=(const BattleBarWaveTable&) = delete;

    /// Appends a wave listing the given records (a record may stand twice); a wave past the
    /// capacity or naming a null record is refused and logged, and nothing is written.
    bool AddWave(uint32 threshold, f32 startDelay, std::initializer_list<const BattleBarSpawnDef*> records);
    bool AddWave(uint32 threshold, f32 startDelay, const BattleBarSpawnDef* const* records, int32 count);
    void Clear();

    int32 GetCount() const { return int32(m_waves.size()); }
    int32 GetCapacity() const { return m_capacity; }
    const BattleBarWaveDef& GetWave(int32 index) const { return m_waves[size_t(index)]; }
    /// A new null-terminated table of the waves, for a BattleBar that owns (frees) it.
    const BattleBarWaveDef** MakeTable() const;

private:
    int32 m_capacity;
    std::vector<BattleBarWaveDef> m_waves;
    std::vector<std::vector<const BattleBarSpawnDef*>> m_lists;
};
