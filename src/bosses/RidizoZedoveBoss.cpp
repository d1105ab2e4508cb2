#include "bosses/RidizoZedoveBoss.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/PaletteManager.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kRidizoZedoveBossFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr int32 kStagePalette = 110, kGlassPalette = 111, kPlainPalette = 109;
constexpr const char* kStageLayers[] = {"stainedGlass", "BG",           "BGSpaceRain1", "BGSpaceRain2",
                                        "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};

}  // namespace

RidizoZedoveBoss::RidizoZedoveBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 flag)
    // The spawn point is the one of the boss who made him: it stays hers, so that his removal
    // does not mark her spawn point as gone.
    : tbActor(env, nullptr), m_spawnPointOfScene(spawnPoint), m_flag(flag) {
    static bool s_told = false;
    tbLogOnce(s_told, "RidizoZedoveBoss: the alchemist's own boss fight is not built; he only stands in her scenes\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetFollowTarget(&GetTransform(), kRidizoZedoveBossFollowPositionScale);
    m_pAnim->SetVisible(false);
    AddComponent(m_pAnim, true);
}

void RidizoZedoveBoss::SetLayerShown(const char* name, bool shown) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index >= 0) layers->SetLayerVisible(index, shown);
}

void RidizoZedoveBoss::SetLayerPalette(const char* name, int32 palette) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 || !PaletteManager::Exists()) return;
    layers->SetLayerPalette(index, PaletteManager::GetInstance()->GetPalette(palette, true));
}

void RidizoZedoveBoss::ShowStage(bool show) {
    m_stageShown = show ? 1 : 0;
    if (show) {
        SetLayerPalette("PF_BG2", kStagePalette);
        SetLayerPalette("stainedGlass", kGlassPalette);
        for (const char* name : kStageLayers) SetLayerShown(name, true);
    } else {
        SetLayerPalette("PF_BG2", kPlainPalette);
        SetLayerShown("PF", false);
    }
}

void RidizoZedoveBoss::StartFinalPhase(bool bossValueAtLeast2) {
    static bool s_told = false;
    tbLogOnce(s_told, "RidizoZedoveBoss: the alchemist's finale is not built; he keeps standing\n");
    m_requestedState = kState_FinalPhase;
    m_finalFromCheckpoint = bossValueAtLeast2;
}
