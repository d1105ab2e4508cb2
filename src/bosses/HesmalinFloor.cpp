#include "bosses/HesmalinFloor.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/BlockObject.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

f32 HesmalinFloor::Draw01() { return f32(tbRandom::Next()) / 2147483647.0f; }

void HesmalinFloor::Configure(tbEnv* env, int32 blockKind, bool altCampaign, bool king) {
    m_env = env;
    m_blockKind = blockKind;
    m_altCampaign = altCampaign;
    m_king = king;
}

int32 HesmalinFloor::ColumnAt(f32 x) const { return int32(std::floor((x - m_origin.x) / kCell + 0.5f)); }

tbVector3 HesmalinFloor::CellPosition(int32 row, int32 column) const {
    return m_origin + tbVector3(kCell * f32(column), -kCell * f32(row), 0.0f);
}

int32 HesmalinFloor::GroupBase(int32 t, int32 width) {
    const int32 half = width / 2;
    int32 shift = 0;
    if (t - half < 0) {
        shift = t - half;
    } else if (t + half >= kColumns) {
        shift = t + half - kColumns;
    }
    return t - shift;
}

f32 HesmalinFloor::FloorBreakHeight(int32 row) { return f32(4 - row) * kCell + 1.92f; }

void HesmalinFloor::FindPlayerRows(int32* outFeetRow, int32* outHeadRow) const {
    for (int32 c = 0; c < kColumns; ++c) outFeetRow[c] = outHeadRow[c] = -1;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const Player* hero = dynamic_cast<const Player*>(actor);
        tbVector3 half = hero ? hero->GetCollisionOffset() : tbVector3(0.5f, 1.0f, 0.0f);
        half.x = std::fabs(half.x);
        half.y = std::fabs(half.y);
        if (player->GetCharacterType() == kPlayerType_Devedid) half.x += 0.3f;
        const tbVector3 p = actor->GetPosition();
        auto toRow = [this](f32 y) { return int32(std::floor((y - m_origin.y) / -kCell + 0.5f)); };
        const int32 c0 = ColumnAt(p.x - half.x), c1 = ColumnAt(p.x + half.x);
        const int32 bottomRow = toRow(p.y - half.y), topRow = toRow(p.y + half.y);
        for (int32 c = std::max(c0, 0); c <= std::min(c1, kColumns - 1); ++c) {
            if (outFeetRow[c] != -1 || outHeadRow[c] != -1) continue;
            outFeetRow[c] = std::min(kRows, bottomRow);
            outHeadRow[c] = std::max(0, topRow);
        }
    }
}

void HesmalinFloor::Build() {
    tbEnv* env = m_env;
    if (!env) return;
    for (int32 r = 0; r < kRows; ++r) {
        for (int32 c = 0; c < kColumns; ++c) {
            const int32 i = r * kColumns + c;
            BlockObject::Def def;
            def.kind = m_blockKind;
            def.variant = BlockObject::kVariant_Big;
            auto* block = new BlockObject(env, nullptr, CellPosition(r, c), def);
            block->Update(0.0f);
            if (block->GetCombat()) block->GetCombat()->SetDefenseMask(0);
            m_floor[i] = Cell();
            m_floor[i].block = block;
            m_raised[i] = Cell();
        }
    }
}

void HesmalinFloor::Rebuild(f32 chance) {
    tbEnv* env = m_env;
    if (!env) return;
    int32 feet[kColumns], head[kColumns];
    FindPlayerRows(feet, head);
    for (int32 r = 0; r < kRows; ++r) {
        for (int32 c = 0; c < kColumns; ++c) {
            const int32 i = r * kColumns + c;
            Cell& cell = m_floor[i];
            if (cell.block) continue;
            if (feet[c] >= 0 && r <= feet[c]) continue;
            if (!(chance >= Draw01())) continue;
            if (m_altCampaign && i == 3 * kColumns) continue;
            BlockObject::Def def;
            def.kind = m_blockKind;
            def.variant = BlockObject::kVariant_Big;
            auto* block = new BlockObject(env, nullptr, CellPosition(r, c) + tbVector3(0.0f, 0.0f, 0.4f * f32(r)), def);
            block->Form();
            cell = Cell();
            cell.block = block;
            cell.rumbleTime = 2.5f + 0.2f * Draw01();
            block->Update(0.0f);
            cell.lowRise = 0;
        }
    }
}

void HesmalinFloor::RaiseBlocks(int32 column, int32 width, int32 rows, f32 peekWait, f32 rumbleExtra, int32 lowRise) {
    tbEnv* env = m_env;
    if (!env) return;
    if (rows < 0) rows = kRows;
    rows = std::min(rows, kRows);
    int32 used = column;
    if (width > 0) used = column + GroupBase(m_owner.GetTargetColumn(), width);
    if (used < 0 || used >= kColumns) return;
    for (int32 k = 0; k < rows; ++k) {
        Cell& cell = m_raised[k * kColumns + used];
        if (cell.block) continue;
        cell = Cell();
        cell.height = f32(column);
        cell.state = width > 0 ? kCell_Tracking : kCell_Waiting;
        const tbVector3 at(m_origin.x + kCell * f32(used), m_origin.y - kRaiseDepth - kCell * f32(k),
                           m_origin.z + 0.4f * f32(k));
        BlockObject::Def def;
        def.kind = m_blockKind;
        def.variant = BlockObject::kVariant_Big;
        auto* block = new BlockObject(env, nullptr, at, def);
        block->Form();
        cell.block = block;
        if (m_altCampaign) {
            if (tbAnimComponent* fire = block->GetFireAnim()) {
                tbVector3 o = fire->GetOffset();
                fire->SetOffset(tbVector3(o.x, o.y, -0.6f));
            }
            if (tbAnimComponent* anim = block->GetAnim()) {
                tbVector3 o = anim->GetOffset();
                anim->SetOffset(tbVector3(o.x, o.y, -0.8f));
            }
            cell.lowRise = lowRise;
        }
        block->Update(0.0f);
        if (block->GetAnim()) cell.baseOffset = block->GetAnim()->GetOffset();
        cell.timer = 0.0f;
        cell.peekWait = peekWait;
        cell.rumbleTime = 0.7f + 0.1f * Draw01() + rumbleExtra;
        if (width > 0 && block->GetBody()) block->GetBody()->SetKinematic();
    }
}

int32 HesmalinFloor::CountBlocks() const {
    int32 n = 0;
    for (int32 i = 0; i < kCells; ++i) n += (m_floor[i].block ? 1 : 0) + (m_raised[i].block ? 1 : 0);
    return n;
}

void HesmalinFloor::LaunchRaisedBlocks() {
    for (Cell& cell : m_raised) {
        if (cell.block && (cell.state == kCell_Waiting || cell.state == kCell_Tracking)) cell.state = kCell_Rumbling;
    }
}

void HesmalinFloor::HandToScreen(Cell& cell) {
    if (!cell.block) return;
    BlockObject* block = cell.block;
    cell.block = nullptr;
    if (m_env) {
        m_env->AddActor(block);
    } else {
        delete block;
    }
}

void HesmalinFloor::BreakTopColumnBlocks(int32 column, f32 before, f32 after) {
    for (int32 j = 0; j < kRows; ++j) {
        const f32 at = FloorBreakHeight(j);
        if (!(before < at && after >= at)) continue;
        Cell& floor = m_floor[j * kColumns + column];
        if (!floor.block) continue;
        const int32 s = floor.block->GetState();
        if (s == BlockObject::kState_Ignite || s == BlockObject::kState_Burning || s == BlockObject::kState_FireOut)
            continue;
        BlockObject* block = floor.block;
        HandToScreen(floor);
        block->RequestBreak(false);
    }
}

void HesmalinFloor::ShiftRow(int32 row, int32 by) {
    Cell moved[kColumns];
    Cell* cells = &m_raised[row * kColumns];
    for (int32 c = 0; c < kColumns; ++c) {
        const int32 to = c + by;
        if (to >= 0 && to < kColumns) {
            moved[to] = cells[c];
        } else if (cells[c].block) {
            // The clamped group never leaves the grid, so only empty records fall off an end; a
            // block that would is given to the screen to break rather than lost.
            BlockObject* block = cells[c].block;
            HandToScreen(cells[c]);
            block->RequestBreak(false);
        }
    }
    for (int32 c = 0; c < kColumns; ++c) {
        cells[c] = moved[c];
        if (BlockObject* block = cells[c].block) {
            const tbVector3 p = block->GetPosition();
            block->SetPosition(tbVector3(m_origin.x + kCell * f32(c), p.y, p.z));
        }
    }
}

namespace {

void SetOffsetZ(tbAnimComponent* anim, f32 z) {
    if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, z));
}

}  // namespace

void HesmalinFloor::Update(f32 dt) {
    bool rowActed[kRows] = {};
    bool groupMoved = false;
    for (int32 r = 0; r < kRows; ++r) {
        for (int32 c = 0; c < kColumns; ++c) {
            Cell& cell = m_raised[r * kColumns + c];
            if (!cell.block) continue;
            const bool stepped = UpdateRaisedCell(r, c, dt, rowActed, groupMoved);
            if (groupMoved || stepped) continue;
            if (cell.block) cell.block->Update(dt);
        }
    }
    UpdateFloorCells(dt);
}

bool HesmalinFloor::UpdateRaisedCell(int32 r, int32 c, f32 dt, bool* rowActed, bool& groupMoved) {
    Cell& cell = m_raised[r * kColumns + c];
    BlockObject* block = cell.block;
    switch (cell.state) {
        case kCell_Delayed:
            cell.timer += dt;
            if (cell.timer >= cell.peekWait) {
                cell.peekWait = 0.0f;
                cell.state = kCell_Rumbling;
                cell.timer = 0.0f;
            }
            return false;
        case kCell_Tracking: {
            m_owner.HoldTarget(kTrackHold);
            if (rowActed[r]) return false;
            rowActed[r] = true;
            const int32 column = int32(cell.height) + GroupBase(m_owner.GetTargetColumn(), m_raiseWidth);
            const f32 x = m_origin.x + kCell * f32(column);
            if (!(std::fabs(x - block->GetPosition().x) > 0.05f)) return false;
            ShiftRow(r, column - c);
            for (int32 cc = 0; cc < kColumns; ++cc) {
                if (BlockObject* b = m_raised[r * kColumns + cc].block) b->Update(dt);
            }
            groupMoved = true;
            return true;
        }
        case kCell_Rumbling: RumbleCell(cell, dt); return false;
        case kCell_Peeking: PeekCell(cell, r, c, dt); return false;
        case kCell_Rising: RiseCell(cell, r, c, dt); return false;
        default: return false;
    }
}

// The block shakes in place; once its rumble is over it starts to rise, straight up or first to a
// peek.
void HesmalinFloor::RumbleCell(Cell& cell, f32 dt) {
    BlockObject* block = cell.block;
    tbAnimComponent* anim = block->GetAnim();
    tbAnimComponent* fire = block->GetFireAnim();
    const f32 u = 0.1f * Draw01(), v = 0.1f * Draw01();
    if (anim) anim->SetOffset(cell.baseOffset + tbVector3(u - 0.05f, v - 0.05f, 0.0f));
    if (m_king && fire) fire->SetOffset(tbVector3(u - 0.05f, v - 0.05f - 0.8f, 0.0f));
    cell.timer += dt;
    if (!(cell.timer > cell.rumbleTime)) return;
    if (m_king) {
        if (fire) fire->SetOffset(tbVector3(0.0f, -0.8f, -0.6f));
        SetOffsetZ(anim, -0.8f);
    }
    cell.height = 0.0f;
    cell.state = cell.peekWait == 0.0f ? kCell_Rising : kCell_Peeking;
    block->SetIntangible(true);
    m_owner.PlayFloorSound(kSound_Rumble);
    if (m_king) {
        SetOffsetZ(fire, -0.6f);
        SetOffsetZ(anim, -0.8f);
    }
}

// The block rises to the peek height, shatters the breakable blocks in its column and drops back
// below the floor to wait for its real rise.
void HesmalinFloor::PeekCell(Cell& cell, int32 r, int32 c, f32 dt) {
    BlockObject* block = cell.block;
    tbAnimComponent* anim = block->GetAnim();
    tbAnimComponent* fire = block->GetFireAnim();
    if (anim) anim->SetOffset(cell.baseOffset);
    const f32 before = cell.height;
    cell.height += 14.0f * dt;
    if (cell.height < kPeekHeight) {
        block->MoveBy(0.0f, 14.0f * dt, 0.0f);
    }
    if (r == 0) BreakTopColumnBlocks(c, before, std::min(cell.height, kPeekHeight));
    if (!(cell.height >= kPeekHeight)) return;
    tbActor* found[64];
    const uint32 n = m_env ? m_env->FindActorsByType(64, found, kBreakBlockTypeKey) : 0;
    const f32 cx = m_origin.x + kCell * f32(c) + 0.01f;
    for (uint32 k = 0; k < n; ++k) {
        if (std::fabs(found[k]->GetPosition().x - cx) <= 0.8f) {
            static_cast<BreakBlock*>(found[k])->Shatter(false);
        }
    }
    if (m_altCampaign) {
        SetOffsetZ(fire, 3.0f);
        SetOffsetZ(anim, 2.8f);
        if (anim) cell.baseOffset = anim->GetOffset();
    }
    block->SetIntangible(false);
    m_owner.PlayFloorSound(kSound_Land);
    if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) camera->AddShake(8.0f, 0.1f);
    block->SetPosition(tbVector3(m_origin.x + kCell * f32(c), m_origin.y + 0.8f - kCell * f32(r) - 6.4f, m_origin.z));
    cell.state = kCell_Delayed;
    cell.lowRise = 1;
    cell.timer = 0.0f;
}

// The block rises to its limit and takes the floor cell's place, handing the old floor block to the
// screen to break; the raised cell is then empty again.
void HesmalinFloor::RiseCell(Cell& cell, int32 r, int32 c, f32 dt) {
    BlockObject* block = cell.block;
    tbAnimComponent* anim = block->GetAnim();
    tbAnimComponent* fire = block->GetFireAnim();
    if (anim) anim->SetOffset(cell.baseOffset);
    if (m_king) {
        SetOffsetZ(fire, -0.6f);
        SetOffsetZ(anim, -0.8f);
    }
    const f32 before = cell.height;
    cell.height += 22.0f * dt;
    const f32 limit = cell.lowRise ? kLowRiseLimit : kRiseLimit;
    if (r == 0) BreakTopColumnBlocks(c, before, std::min(cell.height, limit));
    if (cell.height < limit) {
        block->MoveBy(0.0f, 22.0f * dt, 0.0f);
        return;
    }
    Cell& floor = m_floor[r * kColumns + c];
    if (floor.block) {
        BlockObject* old = floor.block;
        HandToScreen(floor);
        old->RequestBreak(false);
    }
    m_owner.PlayFloorSound(kSound_Land);
    if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) camera->AddShake(5.0f, 0.3f);
    if (m_altCampaign) {
        SetOffsetZ(fire, 3.0f);
        SetOffsetZ(anim, 2.8f);
    }
    block->SetPosition(tbVector3(m_origin.x + kCell * f32(c), m_origin.y + 0.8f - kCell * f32(r), m_origin.z));
    block->SetIntangible(false);
    floor = Cell();
    floor.block = block;
    const bool longBurn = m_raiseWidth < 1 && m_raiseWidth != -1 && cell.lowRise == 0;
    floor.rumbleTime = (longBurn ? 3.1f : 0.3f) + 0.1f * Draw01();
    cell = Cell();
}

// The floor's own blocks form, burn and crumble; a burning one goes out once its rumble time is up.
void HesmalinFloor::UpdateFloorCells(f32 dt) {
    for (int32 i = 0; i < kCells; ++i) {
        Cell& floor = m_floor[i];
        BlockObject* block = floor.block;
        if (!block) continue;
        const int32 s = block->GetState();
        if (s == BlockObject::kState_Break || block->IsBreakPending()) {
            HandToScreen(floor);
            continue;
        }
        if (s == BlockObject::kState_Form) {
            block->Update(dt);
        } else if (s == BlockObject::kState_Ignite || s == BlockObject::kState_Burning ||
                   s == BlockObject::kState_FireOut) {
            block->Update(dt);
            floor.timer += dt;
            if (floor.timer > floor.rumbleTime && block->GetState() != BlockObject::kState_FireOut &&
                block->GetState() != BlockObject::kState_Solid) {
                m_owner.PlayFloorSound(kSound_Crumble);
                block->Extinguish();
            }
            continue;
        }
        floor.timer = 0.0f;
    }
}

void HesmalinFloor::SetDefenseMask(uint32 mask) {
    for (Cell& cell : m_floor) {
        if (cell.block && cell.block->GetCombat()) cell.block->GetCombat()->SetDefenseMask(mask);
    }
}

bool HesmalinFloor::HasRaisedBlocks() const {
    bool any = false;
    for (const Cell& cell : m_raised) any |= cell.block != nullptr;
    return any;
}

void HesmalinFloor::WakeDelayedBlocks() {
    for (Cell& cell : m_raised) {
        if (cell.block && cell.state == kCell_Delayed) {
            cell.peekWait = 0.0f;
            cell.state = kCell_Rumbling;
            cell.timer = 0.0f;
        }
    }
}

void HesmalinFloor::BreakAll() {
    for (Cell* cells : {m_floor, m_raised}) {
        for (int32 i = 0; i < kCells; ++i) {
            Cell& cell = cells[i];
            if (!cell.block) continue;
            cell.block->RequestBreak(false);
            cell.block->Update(0.0f);
            if (CombatCore* core = cell.block->GetCombat()) core->SetAttackMask(0);
            HandToScreen(cell);
            cell = Cell();
        }
    }
}

void HesmalinFloor::Clear() {
    for (Cell* cells : {m_floor, m_raised}) {
        for (int32 i = 0; i < kCells; ++i) {
            delete cells[i].block;
            cells[i] = Cell();
        }
    }
}
