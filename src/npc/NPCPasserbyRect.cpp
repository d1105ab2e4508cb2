#include "npc/NPCPasserbyRect.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCPasserby.h"
#include "npc/NPCPasserbyCreator.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kPasserbyRectCullMode = 2;
constexpr f32 kPasserbyRectScaleToUnits = 0.05f;
constexpr f32 kPasserbyRectTalkStep = 1.6f;
constexpr f32 kPasserbyRectStageSlowdown = 4.0f;
constexpr f32 kPasserbyRectStageStep = 0.125f;
constexpr uint32 kPasserbyRectGonePersistMode = 13;
constexpr uint64 kPasserbyRectKingLateProgress = uint64(1) << 35;
constexpr const char* kPasserbyRectKingLateSpeaker = "E_Q";

f32 PasserbyRectFloat(const tbSpawnPoint* point, const char* name, f32 fallback) {
    const char* text = point ? point->GetProperty(name) : nullptr;
    return text ? f32(std::atof(text)) : fallback;
}

const char* PasserbyRectMarkerText(const tbSpawnMarker& marker, const char* name) {
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < marker.m_propertyCount; ++i) {
        if (marker.m_properties[i].m_nameHash == hash) return marker.m_properties[i].m_text;
    }
    return nullptr;
}

}  // namespace

const NPCPasserbyRect::RowFilter NPCPasserbyRect::kReaperFilters[] = {
    {"S_ID1", 0, 1.0f, 0x2},   {"S_ID2", 0, 1.0f, 0x100}, {"S_ID3", 0, 1.0f, 0x8},   {"S_ID4", 0, 1.0f, 0x8},
    {"S_ID5", 0, 1.0f, 0x20},  {"S_ID6", 0, 1.0f, 0x10},  {"S_ID7", 0, 1.0f, 0x10},  {"S_ID8", 0, 1.0f, 0x80},
    {"S_ID9", 0, 1.0f, 0x4},   {"S_ID10", 0, 1.0f, 0x4},  {"S_ID11", 0, 1.0f, 0x80}, {"S_ID12", 0, 1.0f, 0x40},
    {"S_ID13", 0, 1.0f, 0x40}, {"S_ID15", 0, 1.0f, 0x4},  {"S_ID16", 0, 1.0f, 0x80}, {"S_ID17", 0, 1.0f, 0x100},
    {"S_ID18", 0, 1.0f, 0x20}, {"S_ID29", 0, 0.3f, 0x0},  {"S_ID30", 3, 1.0f, 0x0},
};
const int32 NPCPasserbyRect::kReaperFilterCount = int32(sizeof(kReaperFilters) / sizeof(kReaperFilters[0]));

const NPCPasserbyRect::RowFilter NPCPasserbyRect::kKingFilters[] = {
    {"L_ID1", 0, 1.0f, 0x100},           {"L_ID2", 0, 1.0f, 0x200},     {"L_ID3", 0, 1.0f, 0x400},
    {"L_ID4", 0, 1.0f, 0x800000},        {"L_ID5", 0, 1.0f, 0x1000000}, {"L_ID6", 0, 1.0f, 0x2000000},
    {"L_ID7", 0, 1.0f, uint64(1) << 36},
};
const int32 NPCPasserbyRect::kKingFilterCount = int32(sizeof(kKingFilters) / sizeof(kKingFilters[0]));

NPCPasserbyRect::NPCPasserbyRect(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& scale)
    : tbActor(env, spawnPoint) {
    if (tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_FLYBY_START) {
        if (spawnPoint) spawnPoint->SetPersistMode(kPasserbyRectGonePersistMode);
        Destroy();
        return;
    }
    SetCullMode(kPasserbyRectCullMode);
    SetPosition(position);
    m_spawnCount = tbRandom::Next() & 1u;
    ReadProperties(spawnPoint, position, scale);

    NPCPasserbyCreator* creator = NPCPasserbyCreator::Get();
    const char* start = spawnPoint ? spawnPoint->GetProperty("START") : nullptr;
    if (creator->FindRowRange(start, &m_firstRow, &m_endRow) == 0) {
        tbLog("NPCPasserbyRect: \"START\" %s names no row; the rectangle spawns nothing\n", start ? start : "(none)");
    }
    m_spawnTimer = m_timeMin + (m_timeMax - m_timeMin) * tbRandom::Unit();
    m_fishHeadRow = creator->GetFishHeadRow();
    SpawnInitial();
    m_fishTimer = 0.0f;
    m_fishSubTimer = 0.0f;
    m_fishHeadDone = false;
}

NPCPasserbyRect::~NPCPasserbyRect() = default;

void NPCPasserbyRect::ReadProperties(tbSpawnPoint* point, const tbVector3& position, const tbVector3& scale) {
    tbVector3 half(std::fabs(scale.x) * kPasserbyRectScaleToUnits, std::fabs(scale.y) * kPasserbyRectScaleToUnits,
                   0.0f);
    if (!point) {
        m_min = position - half;
        m_max = position + half;
        return;
    }
    if (point->HasProperty("COLLISION_LEFT")) m_leftOpen = false;
    if (point->HasProperty("COLLISION_RIGHT")) m_rightOpen = false;
    m_reaper = point->HasProperty("DEVEDID");
    m_king = point->HasProperty("ZOVA");
    // The screen keeps no overlay yet: the flag is read and never holds spawning back.
    m_noOverlay = point->HasProperty("NOFUZZY");
    m_min = position - half;
    m_max = position + half;
    m_timeMin = PasserbyRectFloat(point, "TIME_MIN", m_timeMin);
    m_timeMax = PasserbyRectFloat(point, "TIME_MAX", m_timeMax);
    m_depthOffset = PasserbyRectFloat(point, "DEPTH_OFFSET", 0.0f);
    if (point->HasProperty("DEVEDID_STAGE")) {
        const f32 v = f32(CountClearedStages(g_saveSlot.uProgressFlags)) * kPasserbyRectStageStep;
        m_stageFraction = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        m_timeMax += (1.0f - m_stageFraction) * kPasserbyRectStageSlowdown;
    }
    if (point->HasProperty("AVOID_PLAYER")) m_flags |= NPCPasserbyCreator::kFlag_AvoidPlayer;
    if (point->HasProperty("BLAST_AWAY")) m_flags |= NPCPasserbyCreator::kFlag_BlastAway;
    if (point->HasProperty("FORCE_PAL")) m_flags |= NPCPasserbyCreator::kFlag_ForcePalette;
    if (g_saveSlot.uPlayerType == kPlayerType_Zova) {
        m_talkMinX = m_min.x;
        m_talkMaxX = m_max.x;
    }
    if (point->HasProperty("DISABLE_L"))
        m_talkMinX = m_min.x + PasserbyRectFloat(point, "DISABLE_L", 0.0f) * kPasserbyRectTalkStep;
    if (point->HasProperty("DISABLE_R"))
        m_talkMaxX = m_max.x + PasserbyRectFloat(point, "DISABLE_R", 0.0f) * kPasserbyRectTalkStep;
    if (point->HasProperty("LEFT")) {
        const gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
        const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        const tbSpawnMarker* marker = spawns ? spawns->FindMarker("l_depth") : nullptr;
        if (marker) {
            const char* d = PasserbyRectMarkerText(*marker, "d");
            m_depthMarker = tbVector3(marker->m_position.x, marker->m_position.y, d ? f32(std::atof(d)) : 0.0f);
        } else {
            tbLog("NPCPasserbyRect: \"LEFT\" without an \"l_depth\" marker; its passers-by keep their depth\n");
        }
    }
    if (point->HasProperty("STARTOFF")) m_enabled = false;
}

int32 NPCPasserbyRect::CountClearedStages(uint64 progress) {
    int32 count = 0;
    for (int32 bit = 1; bit <= 8; ++bit) count += int32((progress >> bit) & 1u);
    return count;
}

void NPCPasserbyRect::GetLeftEdge(tbVector3& out, bool outer) const {
    out = tbVector3(outer ? m_min.x - kOuterMargin : m_min.x, m_min.y, 0.0f);
}

void NPCPasserbyRect::GetRightEdge(tbVector3& out, bool outer) const {
    out = tbVector3(outer ? m_max.x + kOuterMargin : m_max.x, m_min.y, 0.0f);
}

NPCPasserby* NPCPasserbyRect::GetSpawned(int32 slot) const {
    return slot >= 0 && slot < m_slotCount ? static_cast<NPCPasserby*>(m_slots[slot].Get()) : nullptr;
}

void NPCPasserbyRect::AddSpawned(NPCPasserby* passerby, int32 row) {
    if (m_slotCount >= kMaxSlots) return;
    m_slots[m_slotCount].Set(passerby);
    m_slotRows[m_slotCount] = row;
    ++m_slotCount;
}

void NPCPasserbyRect::Prepare(NPCPasserby* passerby) {
    passerby->SetTalkBounds(m_talkMinX, m_talkMaxX);
    passerby->SetDepthMarker(m_depthMarker);
    passerby->SetDepthOffset(m_depthOffset);
    passerby->Update(0.0f);
}

int32 NPCPasserbyRect::DrawRowWithoutFishHead() {
    const int32 count = m_endRow - m_firstRow;
    if (count <= 0) return -1;
    for (int32 i = 0; i < kMaxRedraws; ++i) {
        const int32 row = m_firstRow + int32(tbRandom::Next() % uint32(count));
        if (row != m_fishHeadRow) return row;
    }
    return -1;
}

void NPCPasserbyRect::SpawnInitial() {
    int32 least = (tbRandom::Next() & 1u) == 0 ? 1 : 0;
    if (m_reaper && !(GetSpawnPoint() && GetSpawnPoint()->HasProperty("DEVEDID_STAGE"))) least = 2;
    int32 n = int32(f32(kMaxInitial) * m_stageFraction);
    if (n < least) n = least;
    if (n > kMaxInitial) n = kMaxInitial;
    if (!m_enabled || m_endRow - m_firstRow <= 0) return;
    NPCPasserbyCreator* creator = NPCPasserbyCreator::Get();
    const int32 firstSlot = m_slotCount;
    for (int32 k = 0; k < n; ++k) {
        const int32 row = DrawRowWithoutFishHead();
        if (row < 0) return;
        bool fromLeft = true;
        if (m_leftOpen && m_rightOpen) {
            fromLeft = (tbRandom::Next() & 1u) == 0;
        } else if (m_rightOpen) {
            fromLeft = false;
        }
        bool retry = false;
        if (!CanSpawnRow(row, &retry)) continue;
        NPCPasserby* passerby =
            creator->Spawn(row, this, fromLeft, true, m_flags, f32(k) / f32(n), f32(k + 1) / f32(n));
        if (!passerby) continue;
        AddSpawned(passerby, row);
        Prepare(passerby);
        ++m_spawnCount;
        // Passers-by walking the same way start apart; a narrow street keeps the last place.
        for (int32 move = 0; move < kMaxSpacingMoves; ++move) {
            bool crowded = false;
            for (int32 slot = firstSlot; slot < m_slotCount && !crowded; ++slot) {
                NPCPasserby* other = GetSpawned(slot);
                if (!other || other == passerby) continue;
                crowded = other->IsFacingLeft() == passerby->IsFacingLeft() &&
                          std::fabs(other->GetPosition().x - passerby->GetPosition().x) < kInitialSpacing;
            }
            if (!crowded) break;
            const f32 offset = 1.6f + kInitialSpacing * tbRandom::Unit();
            tbVector3 at = passerby->GetPosition();
            at.x = GetPosition().x + (fromLeft ? -offset : offset);
            passerby->SetPosition(at);
        }
    }
}

bool NPCPasserbyRect::FilterRow(const RowFilter* filters, int32 count, const char* id, bool king, bool* retry) {
    if (!id) return true;
    const uint64 progress = g_saveSlot.uProgressFlags;
    const int32 stages = CountClearedStages(king ? (progress & 0xFFFFFFFFu) : progress);
    for (int32 i = 0; i < count; ++i) {
        const RowFilter& filter = filters[i];
        if (std::strcmp(filter.id, id) != 0) continue;
        if ((progress & filter.mask) != filter.mask) {
            if (king) {
                ++m_failureCount;
                if (m_failureCount > 1) *retry = true;
            }
            return false;
        }
        if (stages < filter.minStages) return false;
        if (filter.chance < 1.0f && tbRandom::Unit() > filter.chance) {
            *retry = true;
            return false;
        }
    }
    return true;
}

bool NPCPasserbyRect::CanSpawnRow(int32 row, bool* retry) {
    *retry = false;
    const PasserbyRow* data = NPCPasserbyCreator::Get()->GetRow(row);
    if (!data) return false;
    if (m_reaper && !FilterRow(kReaperFilters, kReaperFilterCount, data->id, false, retry)) return false;
    if (m_king && !FilterRow(kKingFilters, kKingFilterCount, data->id, true, retry)) return false;
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && (g_saveSlot.uProgressFlags & kPasserbyRectKingLateProgress) &&
        data->speakerKey == tbHash::HashString(kPasserbyRectKingLateSpeaker)) {
        *retry = true;
        return false;
    }
    for (int32 slot = 0; slot < m_slotCount; ++slot) {
        if (m_slotRows[slot] == row && m_slots[slot].Get()) {
            *retry = true;
            return false;
        }
    }
    return true;
}

void NPCPasserbyRect::SpawnTimed() {
    m_spawnTimer = m_timeMin + (m_timeMax - m_timeMin) * tbRandom::Unit();
    const int32 count = m_endRow - m_firstRow;
    if (count <= 0) return;
    int32 row = m_firstRow + int32(tbRandom::Next() % uint32(count));
    bool fromLeft = true;
    if (m_leftOpen && m_rightOpen) {
        fromLeft = (m_spawnCount % 2u) == 0;
    } else if (m_rightOpen) {
        fromLeft = false;
    }
    if (row == m_fishHeadRow) {
        if (tbRandom::Next() % 5u == 0 && GetClock() > kFishHeadAfterSeconds && !m_fishHeadDone) {
            m_fishHeadDone = true;
            m_fishHeadFromLeft = fromLeft;
            m_fishTimer = kFishHeadBurstSeconds;
            m_fishSubTimer = 0.0f;
            return;
        }
        row = DrawRowWithoutFishHead();
        if (row < 0) return;
    }
    bool retry = false;
    if (!CanSpawnRow(row, &retry)) {
        if (retry) {
            m_spawnTimer = kRetrySeconds;
        } else {
            ++m_failureCount;
        }
        return;
    }
    m_failureCount = 0;
    NPCPasserby* passerby = NPCPasserbyCreator::Get()->Spawn(row, this, fromLeft, false, m_flags, 0.0f, 1.0f);
    if (!passerby) return;
    AddSpawned(passerby, row);
    Prepare(passerby);
    ++m_spawnCount;
}

void NPCPasserbyRect::UpdateFishHeadBurst(f32 dt) {
    if (m_fishTimer <= 0.0f) return;
    m_fishTimer -= dt;
    m_fishSubTimer -= dt;
    if (m_fishSubTimer > 0.0f) return;
    m_fishSubTimer = tbRandom::Range(kFishHeadGapMin, kFishHeadGapMax);
    if (NPCPasserby* fish =
            NPCPasserbyCreator::Get()->Spawn(m_fishHeadRow, this, m_fishHeadFromLeft, false, 0, 0.0f, 1.0f))
        Prepare(fish);
}

void NPCPasserbyRect::Update(float dt) {
    if (IsDestroyPending() || !m_enabled) {
        tbActor::Update(dt);
        return;
    }
    // Forget the passers-by that are gone: the last slot moves into the gap.
    for (int32 slot = 0; slot < m_slotCount;) {
        if (m_slots[slot].Get()) {
            ++slot;
            continue;
        }
        --m_slotCount;
        m_slots[slot].Set(m_slots[m_slotCount].Get());
        m_slotRows[slot] = m_slotRows[m_slotCount];
        m_slots[m_slotCount].Set(nullptr);
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f) SpawnTimed();
    UpdateFishHeadBurst(dt * GetTimeScale());
    tbActor::Update(dt);
}
