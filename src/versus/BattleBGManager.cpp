#include "versus/BattleBGManager.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/ZovaDefines.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

BattleBGManager* BattleBGManager::s_instance = nullptr;

BattleBGManager::BattleBGManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    s_instance = this;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    // The hull variant (0 to 2) the king's hull abilities follow is read through the defines.
    const int32 hullVariant = int32(tbRandom::Next() % 3u);
    m_stageVariant = int32(tbRandom::Next() % uint32(kStageVariants));
    ZovaDefines::SetBattleBackgroundVariant(hullVariant);
}

BattleBGManager::~BattleBGManager() {
    if (s_instance == this) s_instance = nullptr;
    ZovaDefines::SetBattleBackgroundVariant(-1);
}

void BattleBGManager::SetPaletteStep(tbEnv* env, int32 step, uint32 light) {
    constexpr int32 kLightPriority = 5;
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
        static bool s_toldMissing = false;
        for (uint32 i = 0; i < layers->GetLayerCount(); ++i) {
            // A layer drawn without that swap keeps its colours: asking for it anyway stops the game.
            if (step < 0 || !layers->HasLayerPaletteSwap(int32(i), uint32(step))) {
                tbLogOnce(s_toldMissing, "BattleBGManager: layer %u has no palette swap %d; it keeps its colours\n", i,
                          step);
                continue;
            }
            layers->SetLayerPaletteSwap(int32(i), uint32(step));
        }
    }
    ControllerLight::SetColorAll(light, kLightPriority);
}
