#include "towns/AirshipTable.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"

namespace {

constexpr uint32 kTableRoom2Low = 0x46000, kTableRoom3Low = 0x30000000, kTableRoom3High = 0x2;
constexpr uint32 kTableRoom4High = 0x8;
constexpr int32 kTableSelectRoom2 = 120, kTableSelectRoom3 = 121, kTableSelectRoom4 = 116;

}  // namespace

AirshipTable::AirshipTable(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                           int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    ShowRoom();
}

AirshipTable::~AirshipTable() = default;

int32 AirshipTable::ChooseRoom(uint64 progress, uint64 secret, int32 selector) {
    const uint32 low = uint32(progress) | uint32(secret);
    const uint32 high = uint32(progress >> 32) | uint32(secret >> 32);
    if ((uint32(progress >> 32) & kTableRoom4High) || selector == kTableSelectRoom4) return 4;
    if ((low & kTableRoom3Low) || (high & kTableRoom3High) || selector == kTableSelectRoom3) return 3;
    if ((low & kTableRoom2Low) || selector == kTableSelectRoom2) return 2;
    return 1;
}

void AirshipTable::ShowRoom() {
    if (!m_pAnim) return;
    const SaveData& slot = SaveManager::GetSaveSlot();
    char name[8];
    std::snprintf(name, sizeof(name), "room%d",
                  ChooseRoom(slot.uProgressFlags, slot.uProgressSecretFlags, g_sessionManager.GetDevSceneSelector()));
    if (!m_pAnim->IsPlaying(name)) m_pAnim->PlaySequence(name, -1, 1.0f, false);
}

void AirshipTable::Update(float dt) {
    ShowRoom();
    AnimTile::Update(dt);
}
