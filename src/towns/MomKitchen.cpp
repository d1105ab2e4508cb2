#include "towns/MomKitchen.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

constexpr uint32 kMomKitchenHubFed = 0x2;
constexpr uint64 kMomKitchenArmoryOpen = 0x80;

/// In the airship the kitchen waits for the mother and the armory for the smith; in the other
/// hubs the kitchen's pieces empty once she has moved aboard.
struct MomKitchenRow {
    bool airship;
    uint32 hubMask;
    uint64 progressMask;
    const char* from;
    const char* to;
};
constexpr MomKitchenRow kMomKitchenRows[] = {
    {true, kMomKitchenHubFed, 0, "kitchenActive", "kitchenInactive"},
    {true, 0, kMomKitchenArmoryOpen, "armoryActive", "armoryInactive"},
    {false, kMomKitchenHubFed, 0, "kitchen", "kitchenEmpty"},
    {false, kMomKitchenHubFed, 0, "kitchenTable", "kitchenTableEmpty"},
    {false, kMomKitchenHubFed, 0, "fire", "fireEmpty"},
    {false, kMomKitchenHubFed, 0, "pot", "potEmpty"},
};

}  // namespace

const char* MomKitchen::ChooseLook(int32 gameState, uint32 hubFlags, uint64 progressFlags, const char* sequence) {
    if (!sequence) return nullptr;
    const bool airship = gameState == GAMESTATE_ZVK_AIRSHIP;
    for (const MomKitchenRow& row : kMomKitchenRows) {
        if (row.airship != airship || std::strcmp(row.from, sequence) != 0) continue;
        // The airship's looks show their inactive form while the bit is still clear; the other
        // hubs' pieces empty once it is set.
        const bool set =
            (row.hubMask && (hubFlags & row.hubMask)) || (row.progressMask && (progressFlags & row.progressMask));
        return airship != set ? row.to : nullptr;
    }
    return nullptr;
}

MomKitchen::MomKitchen(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                       int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    if (!m_pAnim) return;
    const SaveData& slot = SaveManager::GetSaveSlot();
    const int32 state = tbGameFlow::GetState();
    for (const MomKitchenRow& row : kMomKitchenRows) {
        if (!m_pAnim->IsPlaying(row.from)) continue;
        if (const char* look = ChooseLook(state, slot.uHubFlags, slot.uProgressFlags, row.from)) {
            m_pAnim->PlaySequence(look, -1, 1.0f, false);
            break;
        }
    }
    m_pAnim->Update(0.0f);
}

MomKitchen::~MomKitchen() = default;
