#pragma once

#include "core/tbTypes.h"

/// The curve by which the battle AI scores an attack row: two numbers of the row, the constant
/// 3, the curve kind (1 to 4, one constructor each) and the constants 7.5, 15 and 0.
struct BattleAIScoreCurve {
    f32 m_first = 0.0f;
    f32 m_second = 0.0f;
    int32 m_three = 3;
    int32 m_kind = 0;
    f32 m_c0 = 7.5f;
    f32 m_c1 = 15.0f;
    f32 m_c2 = 0.0f;

    static constexpr BattleAIScoreCurve Kind1(f32 a, f32 b) { return Make(1, a, b); }
    static constexpr BattleAIScoreCurve Kind2(f32 a, f32 b) { return Make(2, a, b); }
    static constexpr BattleAIScoreCurve Kind3(f32 a, f32 b) { return Make(3, a, b); }
    static constexpr BattleAIScoreCurve Kind4(f32 a, f32 b) { return Make(4, a, b); }

private:
    static constexpr BattleAIScoreCurve Make(int32 kind, f32 a, f32 b) {
        BattleAIScoreCurve curve;
        curve.m_first = a;
        curve.m_second = b;
        curve.m_kind = kind;
        return curve;
    }
};
