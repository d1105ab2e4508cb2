#pragma once

#include <initializer_list>

#include "core/tbTypes.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIScoreCurve.h"

/// One row of a fighter's attack table: a move the battle AI may choose, the fighter states
/// that perform it and its three parameter records.
struct BattleAIAttackEntry {
    static constexpr int32 kMaxStates = 3;

    bool m_enabled = true;
    int32 m_index = 0;
    int32 m_ints[6] = {};
    /// Read by the fighter's block reasons.
    int32 m_class = 0;
    uint32 m_flags = 0;
    const char* m_name = "";
    int32 m_stateCount = 0;
    int32 m_states[kMaxStates] = {-1, -1, -1};
    int32 m_tail[2] = {};
    f32 m_time = 0.0f;
    BattleAIAttackParameters m_params[3];
    BattleAIScoreCurve m_curve;

    /// Builds a fighter's own table row in one expression; states past kMaxStates are dropped.
    static BattleAIAttackEntry Make(int32 index, const char* name, std::initializer_list<int32> states, int32 rowClass,
                                    uint32 flags, f32 time, const BattleAIAttackParameters& p1,
                                    const BattleAIAttackParameters& p2, const BattleAIAttackParameters& p3,
                                    const BattleAIScoreCurve& curve) {
        BattleAIAttackEntry row;
        row.m_index = index;
        row.m_name = name;
        for (int32 state : states) {
            if (row.m_stateCount < kMaxStates) row.m_states[row.m_stateCount++] = state;
        }
        row.m_class = rowClass;
        row.m_flags = flags;
        row.m_time = time;
        row.m_params[0] = p1;
        row.m_params[1] = p2;
        row.m_params[2] = p3;
        row.m_curve = curve;
        return row;
    }

    bool HasState(int32 state) const {
        for (int32 i = 0; i < m_stateCount && i < kMaxStates; ++i) {
            if (m_states[i] == state) return true;
        }
        return false;
    }
};
