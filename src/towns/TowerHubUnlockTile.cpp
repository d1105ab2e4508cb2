#include "towns/TowerHubUnlockTile.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "towns/TowerHubScene.h"

bool TowerHubUnlockTile::IsTowerUnlocked() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    return (slot.uDialogueFlags & TowerHubScene::kDialogue_TowerUnlocked) &&
           slot.CountProgressFlags(TowerHubScene::kStageMask, 0) >= TowerHubScene::kStageCount;
}

TowerHubUnlockTile::TowerHubUnlockTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                       const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    m_useTint = true;
    if (m_pAnim && IsTowerUnlocked()) m_pAnim->PlaySequence("open", -1, 1.0f, false);
}

TowerHubUnlockTile::~TowerHubUnlockTile() = default;
