#include "objects/DevoveBlockManager.h"

#include <cmath>

#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatFlags.h"
#include "core/tbList.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "objects/BlockObject.h"

void DevoveBlockManager::SetGrid(int32 columns, int32 rows) {
    m_columnCount = columns > 0 ? columns : 0;
    m_columns.assign(size_t(m_columnCount), Column());
    m_rowCount = rows;
}

void DevoveBlockManager::SetBlock(int32 column, int32 row, BlockObject* block, int32 present) {
    if (column < 0 || column >= m_columnCount || row < 0 || row >= kColumnCells) return;
    Cell& cell = m_columns[size_t(column)].cells[row];
    cell.block.Set(block);
    cell.present = present;
}

BlockObject* DevoveBlockManager::GetBlock(int32 column, int32 row) const {
    if (column < 0 || column >= m_columnCount || row < 0 || row >= kColumnCells) return nullptr;
    // Only blocks are placed in the cells.
    return static_cast<BlockObject*>(m_columns[size_t(column)].cells[row].block.Get());
}

void DevoveBlockManager::Setup(const tbShape& room, bool roundTable, bool actorVariant) {
    m_originX = room.GetMin().x;
    m_roundTable = roundTable;
    m_actorVariant = actorVariant;
    m_destroyed = false;
}

void DevoveBlockManager::Update(f32 dt) {
    (void)dt;
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            if (cell.present != 0 && !cell.block.Get()) {
                m_destroyed = true;
                cell.present = 0;
            }
        }
    }
}

void DevoveBlockManager::GetColumnDepths(int32 out[kDepthColumns]) const {
    const int32 rows = m_rowCount < 0 ? 0 : (m_rowCount > kColumnCells ? kColumnCells : m_rowCount);
    for (int32 c = 0; c < kDepthColumns; ++c) {
        int32 depth = 0;
        if (c < m_columnCount) {
            const Column& column = m_columns[size_t(c)];
            while (depth < rows && (column.cells[depth].present == 0 || !column.cells[depth].block.Get())) ++depth;
        } else {
            depth = rows;
        }
        out[c] = depth;
    }
}

void DevoveBlockManager::GetColumnRange(const tbVector3& position, const tbVector3& halfExtents, int32* first,
                                        int32* last) const {
    const f32 left = m_originX + kCellSize * 0.5f;
    *first = int32(std::floor((position.x - halfExtents.x - left) / kCellSize + 0.5f));
    *last = int32(std::floor((position.x + halfExtents.x - left) / kCellSize + 0.5f));
}

bool DevoveBlockManager::WasBlockDestroyed() const {
    if (m_destroyed) return true;
    for (const Column& column : m_columns) {
        for (const Cell& cell : column.cells) {
            if (cell.present != 0 && !cell.block.Get()) return true;
        }
    }
    return false;
}

void DevoveBlockManager::ClearAllBlocks() {
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            if (tbActor* block = cell.block.Get()) block->SetFlag(tbActor::kFlag_DestroyPending);
            cell.block.Set(nullptr);
            cell.present = 0;
        }
    }
}

void DevoveBlockManager::SetBlocksVisible(bool visible) {
    m_blocksVisible = visible;
    Update(0.0f);
}

void DevoveBlockManager::HitBlocksOfScreen(gkEnvCombat* combat) {
    // The screen's registry is the combat area's own registry class.
    if (Exists() && combat) GetInstance()->HitBlocks(static_cast<CombatEnv*>(combat));
}

void DevoveBlockManager::HitBlocks(CombatEnv* combat) {
    if (!combat || m_attackMask == 0 || m_active == 0) return;
    // A row count past the columns' cells would read beyond them.
    const int32 rows = m_rowCount < 0 ? 0 : (m_rowCount > kColumnCells ? kColumnCells : m_rowCount);
    const int32 columns = m_columnCount;
    tbListIterator shapes(combat->GetAttackList());
    while (AttackShape* shape = shapes.NextItem<AttackShape>()) {
        for (int32 i = 0; i < CombatShape::kCombatShapeCount; ++i) {
            const tbShape* box = shape->GetBox(i);
            if (!box || !shape->IsEnabled() || (shape->GetMask() & m_attackMask) == 0) break;
            AttackData& attack = shape->GetAttackData();
            if (m_mode == kMode_NoPlayerAttacks && attack.GetPlayerIndex() >= 0) break;
            tbShape area;
            if (box->GetType() == tbShape::kShapeType_AABB) {
                area = *box;
            } else if (box->GetType() == tbShape::kShapeType_OrientedBox) {
                area.SetFromOrientedBox(*static_cast<const tbShapeOrientedBox*>(box));
            } else {
                continue;
            }
            const tbVector3& centre = area.GetCenterRef();
            const tbVector3& half = area.GetHalfExtentsRef();
            for (int32 row = 0; row < rows; ++row) {
                for (int32 column = 0; column < columns; ++column) {
                    const Cell& cell = m_columns[size_t(column)].cells[row];
                    BlockObject* block = static_cast<BlockObject*>(cell.block.Get());
                    if (!block || cell.present == 0) continue;
                    CombatCore* target = block->GetCombat();
                    if (!target) continue;
                    const tbVector3 at = block->GetPosition();
                    if (std::fabs(centre.x - at.x) > half.x + kHitMargin ||
                        std::fabs(centre.y - at.y) > half.y + kHitMargin) {
                        continue;
                    }
                    CombatCore* own = shape->GetOwner();
                    if (own && own->GetOwnerEntity()) attack.SetAttacker(own->GetOwnerEntity());
                    attack.SetSourceShape(shape);
                    attack.SetTargetCore(target);
                    // Either side may go in the reaction; nothing gone is touched again.
                    CombatCore::Watch ownWatch(own), targetWatch(target);
                    uint32 flags = 0;
                    if (attack.HasFlags(kAttackFlag_Probe)) {
                        flags = target->TestHit(attack, 0);
                    } else {
                        flags = target->ReceiveHit(attack, 0);
                        if (flags == kHitFlag_Special) flags = 0;
                    }
                    if (flags != 0 && own && !ownWatch.IsGone()) {
                        own->OnAttackLanded(targetWatch.IsGone() ? nullptr : target, attack, flags, 0, uint8(i));
                    }
                    if (ownWatch.IsGone()) return;
                }
            }
        }
    }
}
