#include "bosses/HatBossDepthTrigger.h"

#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kHatTriggerAlchemist = 1;

/// Calls `fn` for every active player standing left of x.
template <typename Fn>
void HatTriggerForPlayersLeftOf(f32 x, Fn fn) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (actor && actor->GetPosition().x < x) fn(*player);
    }
}

void HatTriggerSetDepths(gkEnvPlayer& player, f32 depth, f32 secondDepth) {
    tbVector3 offset = player.GetSpriteOffset();
    offset.z = depth;
    player.SetSpriteOffset(offset);
    player.SetSpriteDepth(secondDepth);
}

}  // namespace

HatBossDepthTrigger::HatBossDepthTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetCullMode(kCull_OnAreaChange);
    SetPosition(position);
    if (g_saveSlot.uPlayerType != kHatTriggerAlchemist || !env) return;
    tbLayerManager* layers = env->GetLayerManager(0);
    const int32 index = layers ? layers->GetLayerIndex(kLayer) : -1;
    if (index < 0) {
        tbLog("HatBossDepthTrigger: the level has no layer \"%s\"; the heroes keep their depths\n", kLayer);
        return;
    }
    const f32 depth = layers->GetLayerDepth(index) + kDepthAbove;
    const f32 batch = layers->GetLayerBatchValue(index) + kBatchAbove;
    HatTriggerForPlayersLeftOf(position.x, [&](gkEnvPlayer& player) {
        HatTriggerSetDepths(player, depth, batch);
        player.SetEnterFlag(false);
    });
}

HatBossDepthTrigger::~HatBossDepthTrigger() {
    HatTriggerForPlayersLeftOf(GetPosition().x, [&](gkEnvPlayer& player) {
        HatTriggerSetDepths(player, m_savedDepth, m_savedSecondDepth);
        player.SetEnterFlag(true);
    });
}
