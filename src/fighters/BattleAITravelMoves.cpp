#include "fighters/BattleAITravelMoves.h"

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"

namespace {

/// The record's first flag: its state word is a row of the fighter's table.
constexpr int32 kTravelRowFlag = 0x1;

}  // namespace

void BattleAITravelMoves::Build(const std::vector<BattleAIMovementConfig>& records, const BattleAIAttacks& attacks) {
    m_moves.clear();
    const int32 rows = attacks.GetOwnRowCount();
    const BattleAIAttackEntry* table = attacks.GetOwnRows();
    if (!table) return;
    for (const BattleAIMovementConfig& r : records) {
        if (r.kind < kFirstKind || r.kind > kLastKind || r.state < 0) continue;
        int32 row = -1;
        if ((r.flags & kTravelRowFlag) && r.state < rows) {
            row = r.state;
        } else {
            for (int32 i = 0; i < rows && row < 0; ++i) {
                if (table[i].HasState(r.state)) row = i;
            }
        }
        if (row < 0) continue;
        Move m;
        m.kind = r.kind;
        m.row = row;
        m.across = r.values[0];
        m.rise = r.values[1];
        m_moves.push_back(m);
    }
}

const BattleAITravelMoves::Move* BattleAITravelMoves::Find(int32 kind) const {
    for (const Move& m : m_moves) {
        if (m.kind == kind) return &m;
    }
    return nullptr;
}
