#include "versus/BattleItemSpawner.h"

#include <cstdio>

#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnMarker.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleSettings.h"
#include "world/tbSpawnManager.h"

BattleItemSpawner::ItemMaker BattleItemSpawner::s_maker = nullptr;

bool BattleItemSpawner::IsRowInPlay(int32 row) {
    const BattleItem* item = BattleItemTable::Get(row);
    return item && BattleSettings::IsItemEnabled(item->itemId);
}

f32 BattleItemSpawner::GetInterval() {
    const BattleSettings::Options& options = BattleSettings::GetOptions();
    if (!options.itemsOn || options.itemFrequency < 1 || options.itemFrequency > 3) return 0.0f;
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) {
        if (IsRowInPlay(row)) return kIntervals[options.itemFrequency - 1];
    }
    return 0.0f;
}

int32 BattleItemSpawner::PickRow(f32 roll) {
    int32 count = 0;
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) count += IsRowInPlay(row) ? 1 : 0;
    if (count == 0) return -1;
    int32 pick = int32(roll * f32(count));
    if (pick < 0) pick = 0;
    if (pick >= count) pick = count - 1;
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) {
        if (!IsRowInPlay(row)) continue;
        if (pick-- == 0) return row;
    }
    return -1;
}

void BattleItemSpawner::Setup(tbSpawnManager* spawnManager, const tbVector3* floor, int32 floorCount) {
    m_pointCount = 0;
    for (int32 number = 1; spawnManager && number <= kItemPointMax; ++number) {
        char name[16];
        std::snprintf(name, sizeof(name), kItemPointName, number);
        if (const tbSpawnMarker* marker = spawnManager->FindMarker(name)) m_points[m_pointCount++] = marker->m_position;
    }
    m_floorCount = 0;
    for (int32 i = 0; floor && i < floorCount && i < kItemPointMax; ++i) m_floor[m_floorCount++] = floor[i];
    m_timeToDrop = -1.0f;
    m_dropCount = 0;
    for (tbActorRef& ref : m_live) ref.Set(nullptr);
}

tbVector3 BattleItemSpawner::PickPoint() const {
    if (m_pointCount > 0) return m_points[tbRandom::Next() % uint32(m_pointCount)];
    if (m_floorCount == 0) return tbVector3();
    const tbVector3 base = m_floor[tbRandom::Next() % uint32(m_floorCount)];
    return base + tbVector3(tbRandom::RangeF(-kFloorSpread, kFloorSpread), kFloorLift, 0.0f);
}

int32 BattleItemSpawner::GetLiveCount() const {
    int32 count = 0;
    for (const tbActorRef& ref : m_live) {
        const tbActor* actor = ref.Get();
        count += (actor && !actor->IsDestroyPending()) ? 1 : 0;
    }
    return count;
}

void BattleItemSpawner::Update(gkEnv* env, f32 dt, bool running) {
    const f32 interval = GetInterval();
    if (!running || interval <= 0.0f || !env || !s_maker) return;
    // The first item comes one interval into the fight, not with its first blow.
    if (m_timeToDrop < 0.0f) m_timeToDrop = interval;
    m_timeToDrop -= dt;
    if (m_timeToDrop > 0.0f) return;
    m_timeToDrop = interval;
    tbActorRef* free = nullptr;
    for (tbActorRef& ref : m_live) {
        const tbActor* actor = ref.Get();
        if (!actor || actor->IsDestroyPending()) {
            free = &ref;
            break;
        }
    }
    // A crowded arena skips this drop; the next comes an interval later.
    if (!free) return;
    const int32 row = PickRow(tbRandom::UnitF() * 0.9999f);
    if (row < 0) return;
    tbActor* item = s_maker(env, row, PickPoint());
    if (!item) return;
    free->Set(item);
    ++m_dropCount;
}
