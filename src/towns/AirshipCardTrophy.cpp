#include "towns/AirshipCardTrophy.h"

#include <cstdlib>

#include "scene/tbSpawnPoint.h"
#include "towns/CardHouse.h"

AirshipCardTrophy::AirshipCardTrophy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                     const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    const char* index = spawnPoint ? spawnPoint->GetProperty("index") : nullptr;
    m_house = HouseOfIndex(index ? std::atoi(index) : 0);
    m_visibleEnabled = CardHouse::IsChampionDefeated(CardHouse::GetHouseState(m_house));
}

AirshipCardTrophy::~AirshipCardTrophy() = default;

int32 AirshipCardTrophy::HouseOfIndex(int32 index) { return (index >= 2 && index <= 4) ? index - 1 : 0; }
