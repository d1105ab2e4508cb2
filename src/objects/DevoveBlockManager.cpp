#include "objects/DevoveBlockManager.h"

#include <algorithm>
#include <cmath>

#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatFlags.h"
#include "core/tbList.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/BlockKinds.h"
#include "objects/BlockObject.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kDevoveGridTile = 1.6f;
/// A level-mode draw on a full column takes row 2 from this draw on.
constexpr int32 kDevoveGridForcedDraw = 20;
/// Draws of one block before a summon whose every column is refused gives it up.
constexpr int32 kDevoveGridDrawLimit = 64;

int32 DevoveGridRound(f32 v) { return int32(std::floor(v + 0.5f)); }

}  // namespace

DevoveBlockManager::~DevoveBlockManager() {
    if (!m_setUp) return;
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            if (cell.owned) delete cell.block.Get();
            cell.block.Set(nullptr);
        }
    }
    delete m_renderer;
    m_renderer = nullptr;
}

DevoveBlockManager::Cell* DevoveBlockManager::TileCell(int32 row, int32 col, const char* what) {
    if (row < 0 || row >= kTilesRow || col < 0 || col >= int32(m_columns.size())) {
        // Positions and boss rules compute these; a bad one is refused, never written.
        tbLog("DevoveBlockManager: %s at tile (%d, %d) lies outside the grid; refused\n", what, row, col);
        return nullptr;
    }
    return &m_columns[size_t(col)].cells[row];
}

const DevoveBlockManager::Cell* DevoveBlockManager::TileCell(int32 row, int32 col) const {
    if (row < 0 || row >= kTilesRow || col < 0 || col >= int32(m_columns.size())) return nullptr;
    return &m_columns[size_t(col)].cells[row];
}

bool DevoveBlockManager::IsCovered(int32 row, int32 col) const {
    const Cell* cell = TileCell(row, col);
    return cell && cell->covered != 0;
}

BlockObject* DevoveBlockManager::GetTileBlock(int32 row, int32 col) const {
    const Cell* cell = TileCell(row, col);
    return cell ? static_cast<BlockObject*>(cell->block.Get()) : nullptr;
}

bool DevoveBlockManager::IsTileOwned(int32 row, int32 col) const {
    const Cell* cell = TileCell(row, col);
    return cell && cell->owned && cell->block.Get();
}

tbVector3 DevoveBlockManager::TilePosition(int32 row, int32 col) const {
    return tbVector3(m_origin.x + kDevoveGridTile * f32(col), m_origin.y - kDevoveGridTile * f32(row), m_origin.z);
}

int32 DevoveBlockManager::CountInstanced() const {
    int32 count = 0;
    for (const Column& column : m_columns) {
        for (const Cell& cell : column.cells) {
            const auto* block = static_cast<const BlockObject*>(cell.block.Get());
            if (cell.owned && block && block->GetInstanced() == m_renderer) ++count;
        }
    }
    return count;
}

BlockObject* DevoveBlockManager::MakeBlock(int32 row, int32 col, bool owned) {
    // A full grid holds more floor blocks than the renderer has slots: the rest draw their
    // own sprites rather than ask for a slot that is not there.
    tbAnimInstanced* instanced = owned ? m_renderer : nullptr;
    if (instanced && CountInstanced() >= instanced->GetMaxCount()) instanced = nullptr;
    BlockObject::Def def;
    def.kind = m_gridMode;
    def.variant = owned ? BlockObject::kVariant_Small : BlockObject::kVariant_Big;
    def.instanced = instanced;
    auto* block = new BlockObject(m_env, nullptr, TilePosition(row, col), def);
    block->SetTypeKey(kBlockTypeKey);
    block->SetCullMode(tbActor::kCull_Never);
    // The instanced floor is struck only through the grid's own hit test.
    if (owned && m_renderer && block->GetCombat()) block->GetCombat()->SetDefenseMask(0);
    if (!owned && m_env) m_env->AddActor(block);
    return block;
}

void DevoveBlockManager::BuildFloorRow(int32 row) {
    for (int32 col = 0; col < m_cols; ++col) {
        Cell* cell = TileCell(row, col, "a floor block");
        if (!cell) continue;
        BlockObject* block = MakeBlock(row, col, true);
        if (m_renderer && block->GetAnim()) block->GetAnim()->SetVisible(false);
        if (m_renderer && !block->GetInstanced() && block->GetAnim())
            block->GetAnim()->SetVisible(m_renderer->IsVisible());
        block->Update(0.0f);
        cell->block.Set(block);
        cell->present = 1;
        cell->owned = true;
        cell->covered = 0;
    }
}

void DevoveBlockManager::Setup(tbEnv* env, const tbShape& room, bool arena, bool hesmalin, bool alt, bool king) {
    // A grid set up again keeps none of its former blocks.
    if (m_setUp) ClearAll();
    m_altCampaign = alt;
    m_zovaCampaign = king;
    m_env = env;
    m_fullRowRequest = true;
    m_changed = false;
    m_room = room;
    m_cols = kTilesCol;
    m_rows = kTilesRow;
    m_defenseMask = 0;
    m_visibleBlocks = 0;
    m_gridMode = king ? kMode_King : (hesmalin ? kMode_Tower : kMode_Level);
    if (m_gridMode == kMode_Level) {
        m_rows = 9;
        m_cols = 23;
    }
    if (arena) m_rows -= 1;
    m_columns.assign(size_t(kTilesCol), Column());
    m_columnCount = m_cols;
    m_rowCount = m_rows;
    m_mode = m_gridMode;
    m_originX = room.GetMin().x;
    m_origin = tbVector3(room.GetMin().x + 2.4f, room.GetMax().y - 6.4f, 0.0f);
    if (hesmalin || king) m_origin.x -= 1.6f;
    if (king) m_origin.y -= 8.0f;
    m_setUp = true;
    const bool scrolling = m_gridMode != kMode_Level;
    if (scrolling && !m_renderer) {
        m_renderer = new tbAnimInstanced(BlockObject::GetAnimPath(m_gridMode, BlockObject::kVariant_Small),
                                         kRendererInstances, 0, true, false);
    }
    m_active = m_renderer ? 1 : 0;
    if (!arena) {
        for (int32 row = 4; row < m_rows; ++row) BuildFloorRow(row);
    }
    if (m_renderer) m_renderer->SetVisible(false);
}

void DevoveBlockManager::FreeFootprint(int32 row, int32 col) {
    for (int32 i = 0; i < 2; ++i) {
        for (int32 j = 0; j < 2; ++j) {
            Cell* cell = TileCell(row - i, col + j, "a block's footprint");
            if (cell && !cell->block.Get()) cell->covered = 0;
        }
    }
}

void DevoveBlockManager::ReleaseCell(int32 row, int32 col, bool kick) {
    Cell* cell = TileCell(row, col, "a leaving block");
    if (!cell) return;
    auto* block = static_cast<BlockObject*>(cell->block.Get());
    const bool owned = cell->owned;
    cell->block.Set(nullptr);
    cell->present = 0;
    cell->owned = false;
    if (!block) return;
    if (kick) {
        block->RequestBreak(false);
        if (CombatCore* combat = block->GetCombat()) combat->SetAttackMask(0);
        block->Update(0.0f);
    }
    if (owned) {
        if (m_env) {
            m_env->AddActor(block);
        } else {
            delete block;
        }
    } else {
        if (m_blockCount > 0) --m_blockCount;
        FreeFootprint(row, col);
    }
}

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
    m_room = room;
    m_originX = room.GetMin().x;
    m_roundTable = roundTable;
    m_actorVariant = actorVariant;
    m_destroyed = false;
}

void DevoveBlockManager::Update(f32 dt) {
    if (m_setUp) {
        if (m_renderer) m_renderer->Update(dt);
        m_visibleBlocks = 0;
        for (int32 col = 0; col < int32(m_columns.size()); ++col) {
            for (int32 row = 0; row < kTilesRow; ++row) {
                Cell& cell = m_columns[size_t(col)].cells[row];
                auto* block = static_cast<BlockObject*>(cell.block.Get());
                if (!block) continue;
                if (block->IsBreaking() || block->IsBreakPending()) {
                    ReleaseCell(row, col, false);
                    m_changed = true;
                } else if (cell.owned && block->GetState() == BlockObject::kState_Form) {
                    block->Update(dt);
                }
            }
        }
        if (m_gridMode != kMode_Level) {
            const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
            if (camera) {
                for (int32 row = 0; row < m_rows; ++row) {
                    if (camera->IsBelowView(TilePosition(row, 0).y, 0.0f, 1.0f, false)) break;
                    for (int32 col = 0; col < m_cols; ++col) {
                        if (GetTileBlock(row, col)) ++m_visibleBlocks;
                    }
                }
                if (camera->IsAboveView(m_origin.y, -1.6f, 1.0f, false)) ScrollOneRow();
            }
        }
    }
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

void DevoveBlockManager::ScrollOneRow() {
    m_origin.y -= kDevoveGridTile;
    for (int32 col = 0; col < int32(m_columns.size()); ++col) {
        if (TileCell(0, col)->block.Get()) ReleaseCell(0, col, true);
    }
    const int32 last = m_rows - 1;
    for (int32 col = 0; col < int32(m_columns.size()); ++col) {
        Column& column = m_columns[size_t(col)];
        for (int32 row = 0; row < last; ++row) {
            Cell& to = column.cells[row];
            Cell& from = column.cells[row + 1];
            to.block.Set(from.block.Get());
            to.present = from.present;
            to.covered = from.covered;
            to.owned = from.owned;
        }
        Cell& fresh = column.cells[last];
        fresh.block.Set(nullptr);
        fresh.present = 0;
        fresh.covered = 0;
        fresh.owned = false;
    }
    m_changed = true;
    BuildFloorRow(last);
}

void DevoveBlockManager::GetColumnTops(int32 out[kTilesCol]) const {
    for (int32 col = 0; col < kTilesCol; ++col) {
        int32 row = 0;
        while (row < m_rows) {
            const Cell* cell = TileCell(row, col);
            if (!cell || cell->block.Get() || cell->covered != 0) break;
            ++row;
        }
        out[col] = row;
    }
}

void DevoveBlockManager::ColumnRange(const tbVector3& position, const tbVector3& halfExtents, int32* first,
                                     int32* last) const {
    const f32 left = m_origin.x + kDevoveGridTile * 0.5f;
    *first = DevoveGridRound((position.x - halfExtents.x - left) / kDevoveGridTile);
    *last = DevoveGridRound((position.x + halfExtents.x - left) / kDevoveGridTile);
}

void DevoveBlockManager::FindColumnSpans(int32 bottom[kTilesCol], int32 top[kTilesCol], const tbVector3& position,
                                         const tbVector3& halfExtents) const {
    struct Span {
        int32 first, last, top, bottom;
    };
    const tbVector3 base(m_origin.x + 0.8f, m_origin.y - 1.6f, m_origin.z);
    auto spanOf = [&](const tbVector3& at, const tbVector3& half) {
        Span span;
        span.first = DevoveGridRound((at.x - half.x - base.x) / kDevoveGridTile);
        span.last = DevoveGridRound((at.x + half.x - base.x) / kDevoveGridTile);
        span.top = DevoveGridRound((at.y + half.y - base.y) / -kDevoveGridTile);
        span.bottom = DevoveGridRound((at.y - half.y - base.y) / -kDevoveGridTile);
        return span;
    };
    Span players[gkEnv::kPlayerMax];
    int32 playerCount = 0;
    const gkEnv* screen = dynamic_cast<const gkEnv*>(m_env);
    for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* entry = screen->GetActivePlayer(i);
        auto* player = entry ? dynamic_cast<Player*>(entry->GetActor()) : nullptr;
        if (!player || player->IsDestroyPending()) continue;
        players[playerCount++] = spanOf(player->GetPosition(), player->GetCollisionOffset());
    }
    const Span box = spanOf(position, halfExtents);
    for (int32 col = 0; col < kTilesCol; ++col) {
        const Span* player = nullptr;
        for (int32 i = 0; i < playerCount && !player; ++i) {
            if (col >= players[i].first && col <= players[i].last) player = &players[i];
        }
        const bool inBox = col >= box.first && col <= box.last;
        if (player && inBox) {
            bottom[col] = std::min(m_rows, std::min(player->bottom, box.bottom));
            top[col] = std::max(0, std::max(player->top, box.top));
        } else if (player) {
            bottom[col] = std::min(m_rows, player->bottom);
            top[col] = std::max(0, player->top);
        } else if (inBox) {
            bottom[col] = std::min(m_rows, box.bottom);
            top[col] = std::max(0, box.top);
        } else {
            bottom[col] = -1;
            top[col] = 0;
        }
    }
}

bool DevoveBlockManager::PlaceBlock(int32 row, int32 col, bool checkFree) {
    // The footprint's four tiles must lie inside the grid.
    if (!TileCell(row, col, "a placed block") || !TileCell(row - 1, col + 1, "a placed block's footprint")) {
        return false;
    }
    if (checkFree) {
        for (int32 r = row + 1; r >= row - 2; --r) {
            for (int32 c = col; c <= col + 1; ++c) {
                if (IsCovered(r, c)) return false;
            }
        }
    }
    BlockObject* block = MakeBlock(row, col, false);
    for (int32 i = 0; i < 2; ++i) {
        for (int32 j = 0; j < 2; ++j) {
            if (GetTileBlock(row - i, col + j)) ReleaseCell(row - i, col + j, true);
        }
    }
    for (int32 i = 0; i < 2; ++i) {
        for (int32 j = 0; j < 2; ++j) TileCell(row - i, col + j, "a placed block's footprint")->covered = 1;
    }
    Cell* cell = TileCell(row, col, "a placed block");
    cell->block.Set(block);
    cell->present = 1;
    cell->owned = false;
    return true;
}

int32 DevoveBlockManager::CandidateRow(const int32* tops, const int32* bottom, int32 col) const {
    if (col < 0 || col >= kTilesCol) return -1;
    int32 row = tops[col] - 1;
    if (row < 1) return -1;
    if (bottom[col] >= 0) {
        if (bottom[col] >= m_rows - 2) return -1;
        row = std::max(row, bottom[col] + 2);
    }
    return row;
}

void DevoveBlockManager::SummonLevel(int32 count, const int32* tops, const int32* bottom) {
    const int32 n = (m_cols - 1) / count;
    if (n <= 0) return;
    for (int32 k = 0; k < count; ++k) {
        for (int32 draw = 1; draw <= kDevoveGridDrawLimit; ++draw) {
            const int32 col = k * n + int32(tbRandom::Next() % uint32(n));
            const bool topFree = tops[col] - 1 >= 1;
            if (!topFree) {
                // A column full to the top: from the 20th draw on the block goes to row 2.
                if (draw >= kDevoveGridForcedDraw) {
                    if (PlaceBlock(2, col, m_zovaCampaign)) ++m_blockCount;
                    break;
                }
                continue;
            }
            int32 row = CandidateRow(tops, bottom, col);
            if (row < 0) continue;
            if (k > 0 && bottom[col] >= 0) row = bottom[col] + 2;
            if (PlaceBlock(row, col, m_zovaCampaign)) ++m_blockCount;
            break;
        }
        // Every draw refused: the block is given up for this summon.
    }
}

void DevoveBlockManager::SummonBlocks(bool inFront, const tbVector3& position, const tbVector3& halfExtents) {
    int32 tops[kTilesCol], bottom[kTilesCol], top[kTilesCol];
    GetColumnTops(tops);
    FindColumnSpans(bottom, top, position, halfExtents);
    if (m_fullRowRequest) {
        for (int32 col = 0; col < m_cols - 1; col += 3) {
            const int32 row = CandidateRow(tops, bottom, col);
            if (row >= 0 && PlaceBlock(row, col, m_zovaCampaign)) ++m_blockCount;
        }
        m_fullRowRequest = false;
    } else if (m_gridMode != kMode_Level) {
        for (int32 col = int32(tbRandom::Next() % 3u); col < m_cols - 1; col += int32(tbRandom::Next() % 7u) + 3) {
            const int32 row = CandidateRow(tops, bottom, col);
            if (row >= 0 && PlaceBlock(row, col, m_zovaCampaign)) ++m_blockCount;
        }
    } else {
        SummonLevel(inFront ? 3 : 2, tops, bottom);
    }
}

void DevoveBlockManager::ClearAll() {
    for (int32 col = 0; col < int32(m_columns.size()); ++col) {
        for (int32 row = 0; row < kTilesRow; ++row) {
            if (m_columns[size_t(col)].cells[row].block.Get()) ReleaseCell(row, col, true);
        }
    }
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            cell.covered = 0;
            cell.present = 0;
        }
    }
}

void DevoveBlockManager::ClearSummoned() {
    for (int32 col = 0; col < int32(m_columns.size()); ++col) {
        for (int32 row = 0; row < kTilesRow; ++row) {
            const Cell& cell = m_columns[size_t(col)].cells[row];
            if (cell.block.Get() && !cell.owned) ReleaseCell(row, col, true);
        }
    }
    SetVisible(false);
}

void DevoveBlockManager::SetVisible(bool visible) {
    m_blocksVisible = visible;
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            auto* block = static_cast<BlockObject*>(cell.block.Get());
            tbAnimComponent* anim = block ? block->GetAnim() : nullptr;
            if (!anim || anim->IsVisible() == visible) continue;
            anim->SetVisible(visible);
            block->Update(0.0f);
        }
    }
    if (m_renderer) m_renderer->SetVisible(visible);
}

void DevoveBlockManager::SetBlockDefenseMask(uint32 mask) {
    m_defenseMask = mask;
    // The screen's hit test strikes with the same mask the blocks now defend with.
    m_attackMask = mask;
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            auto* block = static_cast<BlockObject*>(cell.block.Get());
            if (block && block->GetCombat()) block->GetCombat()->SetDefenseMask(mask);
        }
    }
}

void DevoveBlockManager::ClearAllBlocks() {
    if (m_setUp) {
        ClearAll();
        return;
    }
    for (Column& column : m_columns) {
        for (Cell& cell : column.cells) {
            if (tbActor* block = cell.block.Get()) block->SetFlag(tbActor::kFlag_DestroyPending);
            cell.block.Set(nullptr);
            cell.present = 0;
        }
    }
}

void DevoveBlockManager::SetBlocksVisible(bool visible) {
    if (m_setUp) {
        SetVisible(visible);
        return;
    }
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
