#include "frontend/BattleStageGrid.h"

#include <cmath>

namespace {
constexpr f32 kStageGridStepX = 2.2f, kStageGridStepY = 2.0f;
constexpr f32 kStageGridOffsetX = -0.8f, kStageGridOffsetY = -7.3f;
constexpr f32 kStageGridDepthStep = 0.01f;

f32 StageGridTenths(f32 v) { return std::round(v * 10.0f) / 10.0f; }
}  // namespace

void BattleStageGrid::Build(const int32* status, bool demo) {
    int32 counted = 0;
    m_count = 0;
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        if (status[i] <= 0) continue;
        ++counted;
        if (status[i] == 1) m_stages[m_count++] = i;
    }
    m_allAvailable = counted > 0 && counted == m_count;
    const int32 r0 = demo ? kDemoRows : kRows;
    const int32 n = m_count > 0 ? m_count : 1;
    m_columns = (n + r0 - 1) / r0;
    m_rows = (n + m_columns - 1) / m_columns;
    m_lastRowOffset = 0;
    m_lastRowIndex = -1;
    const int32 partial = m_count % m_columns;
    if (m_count > 0 && partial != 0) {
        const int32 shift = (m_columns - partial) / 2;
        m_lastRowOffset = shift == m_columns - 1 ? 0 : shift;
        m_lastRowIndex = m_count / m_columns;
    }
}

int32 BattleStageGrid::GetStage(int32 index) const { return (index >= 0 && index < m_count) ? m_stages[index] : -1; }

int32 BattleStageGrid::FindIndex(int32 stage) const {
    for (int32 i = 0; i < m_count; ++i) {
        if (m_stages[i] == stage) return i;
    }
    return 0;
}

int32 BattleStageGrid::GetRow(int32 index) const { return index / m_columns; }

int32 BattleStageGrid::GetColumn(int32 index) const {
    const int32 row = GetRow(index);
    return index % m_columns + (row == m_lastRowIndex ? m_lastRowOffset : 0);
}

int32 BattleStageGrid::IndexAt(int32 row, int32 column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return -1;
    if (row == m_lastRowIndex) column -= m_lastRowOffset;
    if (column < 0) return -1;
    const int32 index = row * m_columns + column;
    if (row == m_lastRowIndex && column >= m_count - row * m_columns) return -1;
    return index < m_count ? index : -1;
}

tbVector3 BattleStageGrid::GetIconPosition(int32 index) const {
    const f32 x = kStageGridStepX * (f32(GetColumn(index)) - f32(m_columns - 1) / 2.0f) + kStageGridOffsetX;
    const f32 y = kStageGridStepY * (f32(m_rows - 1) / 2.0f - f32(GetRow(index))) + kStageGridOffsetY;
    return tbVector3(StageGridTenths(x), StageGridTenths(y), kStageGridDepthStep * f32(index));
}

int32 BattleStageGrid::Move(int32 index, int32 direction) const {
    if (m_count <= 0) return 0;
    const int32 row = GetRow(index);
    const int32 rowStart = row * m_columns;
    const int32 rowLast = rowStart + m_columns - 1 < m_count - 1 ? rowStart + m_columns - 1 : m_count - 1;
    const bool centred = row == m_lastRowIndex;
    int32 next = index;
    switch (direction) {
        case kLeft:
            if (centred) {
                next = index == rowStart ? m_count - 1 : index - 1;
            } else {
                next = index == rowStart ? rowLast : index - 1;
            }
            break;
        case kRight: next = index == rowLast ? rowStart : index + 1; break;
        case kUp:
        case kDown: {
            const int32 to = IndexAt(row + (direction == kUp ? -1 : 1), GetColumn(index));
            if (to >= 0) next = to;
            break;
        }
        default: break;
    }
    if (next < 0) next = 0;
    if (next > m_count - 1) next = m_count - 1;
    return next;
}
