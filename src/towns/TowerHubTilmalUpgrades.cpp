#include "towns/TowerHubTilmalUpgrades.h"

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SongTables.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "towns/TowerHubBGMap.h"

namespace {

constexpr uint32 kUpgradeCurve = 18;
constexpr f32 kUpgradeMinTime = 3.0f, kUpgradeMaxTime = 7.0f;
constexpr f32 kUpgradeSeekStep = 1.0f / 60.0f;
const tbVector3 kUpgradeOffset(-0.8f, 3.3f, 6.0f);
constexpr f32 kUpgradeDepth = 8.0f;

f32 UpgradeWobble(f32 amplitude, f32 value, bool reverse) {
    return reverse ? amplitude - 2.0f * amplitude * value : -amplitude + 2.0f * amplitude * value;
}

}  // namespace

bool TowerHubTilmalUpgrades::IsStageCleared(int32 entry) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    if (slot.uGameCompleteCount > 0) return true;
    const uint64 mask = TowerHubBGMap::GetStageMask(SongTables::GetMealTicketStage(entry).stage);
    return mask != 0 && (slot.uProgressFlags & mask) == mask;
}

bool TowerHubTilmalUpgrades::IsIconDue(int32 entry) {
    const int32 bit = SongTables::GetMealTicketStage(entry).ticket;
    return !(SaveManager::GetSaveSlot().uMealTicketCollected & (1u << bit)) && IsStageCleared(entry);
}

TowerHubTilmalUpgrades::TowerHubTilmalUpgrades(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
    AddComponent(&m_state, false);
    m_state.SetState(0);
    const int32 stages = SongTables::GetMealTicketStageCount();
    for (int32 entry = 0; entry < stages && m_count < kMaxIcons; ++entry) {
        if (!IsIconDue(entry)) continue;
        Icon& icon = m_icons[m_count];
        icon.index = m_count;
        icon.stageEntry = entry;
        icon.anim = new tbAnimComponent(&passWorld);
        icon.anim->SetAnimResource(kBundle);
        icon.anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                        tbTransformFollowerComponent::kFollow_Scale);
        icon.anim->PlaySequence("idle", -1, 1.0f, false);
        if (SongTables::GetMealTicketStage(entry).ticket >= kLatePaletteBit && PaletteManager::Exists())
            icon.anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kLatePalette, false));
        AddComponent(icon.anim, true);
        ++m_count;
    }
    const int32 columns = GetColumns();
    for (int32 i = 0; i < m_count; ++i) {
        Icon& icon = m_icons[i];
        RestartTween(icon.tweenA);
        RestartTween(icon.tweenB);
        icon.tweenA.SeekToValue(f32(icon.index / columns) / f32(columns - 1), kUpgradeSeekStep, true);
        icon.tweenB.SeekToValue(f32(icon.index % columns) / f32(columns - 1), kUpgradeSeekStep, true);
    }
}

TowerHubTilmalUpgrades::~TowerHubTilmalUpgrades() { RemoveComponent(&m_state); }

void TowerHubTilmalUpgrades::RestartTween(tbTween& tween) {
    tween.Start(kUpgradeCurve, tbRandom::RangeF(kUpgradeMinTime, kUpgradeMaxTime));
}

void TowerHubTilmalUpgrades::Update(float dt) {
    for (int32 i = 0; i < m_count; ++i) {
        Icon& icon = m_icons[i];
        icon.tweenA.Update(dt);
        if (icon.tweenA.IsDone()) {
            RestartTween(icon.tweenA);
            icon.reverseA = !icon.reverseA;
        }
        icon.tweenB.Update(dt);
        if (icon.tweenB.IsDone()) {
            RestartTween(icon.tweenB);
            icon.reverseB = !icon.reverseB;
        }
        icon.wobbleA = UpgradeWobble(icon.amplitudeA, icon.tweenA.m_value, icon.reverseA);
        icon.wobbleB = UpgradeWobble(icon.amplitudeB, icon.tweenB.m_value, icon.reverseB);
        if (!icon.anim) continue;
        icon.anim->SetOffset(
            tbVector3(icon.wobbleB + kUpgradeOffset.x, icon.wobbleA + kUpgradeOffset.y, kUpgradeOffset.z));
        icon.anim->GetRenderObject().m_drawDepth = kUpgradeDepth;
        if (!IsIconDue(icon.stageEntry)) icon.anim->SetVisible(false);
    }
    tbActor::Update(dt);
}
