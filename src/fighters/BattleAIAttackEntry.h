#pragma once

#include <initializer_list>

#include "core/tbTypes.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIScoreCurve.h"

/// One row of a fighter's attack table: a move the battle AI may choose, the fighter states
/// that perform it and its three parameter records.
struct BattleAIAttackEntry {
    static constexpr int32 kMaxStates = 3;
    static constexpr int32 kRecordCount = 3;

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
    BattleAIAttackParameters m_params[kRecordCount];
    BattleAIScoreCurve m_curve;

    /// Starts a fighter's own table row, to be filled by the named setters below in one
    /// expression: `Row(3, "Blow", {kStatePunch}).Class(0).Flags(0x7).Records(a, b, c).Curve(k)`.
    /// States past kMaxStates are dropped.
    static BattleAIAttackEntry Row(int32 index, const char* name, std::initializer_list<int32> states) {
        BattleAIAttackEntry row;
        row.m_index = index;
        row.m_name = name;
        for (int32 state : states) {
            if (row.m_stateCount < kMaxStates) row.m_states[row.m_stateCount++] = state;
        }
        return row;
    }
    BattleAIAttackEntry& Class(int32 rowClass) {
        m_class = rowClass;
        return *this;
    }
    BattleAIAttackEntry& Flags(uint32 flags) {
        m_flags = flags;
        return *this;
    }
    BattleAIAttackEntry& Time(f32 time) {
        m_time = time;
        return *this;
    }
    /// The row's three parameter records, in slot order.
    BattleAIAttackEntry& Records(const BattleAIAttackParameters& first, const BattleAIAttackParameters& second,
                                 const BattleAIAttackParameters& third) {
        m_params[0] = first;
        m_params[1] = second;
        m_params[2] = third;
        return *this;
    }
    BattleAIAttackEntry& Curve(const BattleAIScoreCurve& curve) {
        m_curve = curve;
        return *this;
    }

    /// Classes 5 to 9 but 8 release a charge: their attack is held for the fighter's charge time.
    bool IsCharged() const { return m_class >= 5 && m_class <= 9 && m_class != 8; }
    bool HasState(int32 state) const {
        for (int32 i = 0; i < m_stateCount && i < kMaxStates; ++i) {
            if (m_states[i] == state) return true;
        }
        return false;
    }
};
