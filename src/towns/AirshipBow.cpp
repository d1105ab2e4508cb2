#include "towns/AirshipBow.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"

namespace {

constexpr uint32 kBowEpisode = 0x1000;
constexpr int32 kBowSelector = 125;
constexpr const char* kBowLooks[] = {nullptr, "brokenFancy1", "brokenFancy2"};

}  // namespace

AirshipBow::AirshipBow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                       int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    const SaveData& slot = SaveManager::GetSaveSlot();
    if (!IsShown(slot.uMealTicketCollected, slot.uMealTicketTurnedIn, g_sessionManager.GetDevSceneSelector())) {
        m_visibleEnabled = false;
        if (m_pAnim) m_pAnim->SetVisible(false);
        return;
    }
    const char* look = kBowLooks[ChooseVariant()];
    if (look && m_pAnim) m_pAnim->PlaySequence(look, -1, 1.0f, false);
}

AirshipBow::~AirshipBow() = default;

int32 AirshipBow::ChooseVariant() {
    if (ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub)) return 2;
    return ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyHub) ? 1 : 0;
}

bool AirshipBow::IsShown(uint32 collected, uint32 turnedIn, int32 selector) {
    return ((collected & kBowEpisode) && (turnedIn & kBowEpisode)) || selector == kBowSelector;
}
