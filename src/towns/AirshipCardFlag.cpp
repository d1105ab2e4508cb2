#include "towns/AirshipCardFlag.h"

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "framework/DialogueTriggers.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint64 kCardFlagHigh = uint64(1) << 32;
constexpr AirshipCardFlag::Stand kCardFlagStands[AirshipCardFlag::kStandCount] = {
    {"flagStandPastap", "pelmek", 0x400, 754, 0},
    {"flagStandKiwab", "horseRelic", 0x1000000, 750, 0},
    {"flagStandSkip", "shoresman", 0x2000000, 750, 0},
    {"flagStandHedgePupil", "hedgePupil", 0x100, 750, 1},
    {"flagStandTMK-500", "robot", 0x10 * kCardFlagHigh, 755, 0},
    {"flagStandDuelistDi", "duelist", 0x200, 755, 0},
    {"tableVevavuzu", "vevavuzuGuy", 0x800000, 750, 0},
};
constexpr int32 kCardFlagPlainPalette = 750, kCardFlagFancyPalette = 751, kCardFlagFancierPalette = 752;
constexpr int32 kCardFlagShopPalette = 753;
constexpr uint32 kCardFlagHatShopOpen = 0x800;
constexpr f32 kCardFlagRiseDelay = 0.3f;
const tbVector3 kCardFlagStandOffset(0.0f, 0.0f, 3.1f);

}  // namespace

const AirshipCardFlag::Stand& AirshipCardFlag::GetStand(int32 row) {
    return kCardFlagStands[(row >= 0 && row < kStandCount) ? row : 0];
}

int32 AirshipCardFlag::FindStand(uint32 nameHash) {
    for (int32 row = 0; row < kStandCount; ++row) {
        if (tbHash::HashString(kCardFlagStands[row].spawnName) == nameHash) return row;
    }
    return 0;
}

int32 AirshipCardFlag::ChoosePalette(int32 row) {
    const Stand& stand = GetStand(row);
    if (stand.alternate)
        return (SaveManager::GetSaveSlot().uMapEncounterFlags & kCardFlagHatShopOpen) ? kCardFlagShopPalette
                                                                                      : kCardFlagPlainPalette;
    if (stand.palette != kCardFlagPlainPalette) return stand.palette;
    if (ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub)) return kCardFlagFancierPalette;
    if (ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyHub)) return kCardFlagFancyPalette;
    return kCardFlagPlainPalette;
}

AirshipCardFlag::AirshipCardFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    SetTypeKey(kTypeKey);
    if (layerIndex == 0) {
        tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
        const int32 breakLayer = layers && layers->IsSetup() ? layers->GetLayerIndex("PF_BREAK") : -1;
        if (breakLayer >= 0) m_layerIndex = breakLayer;
    }
    AddComponent(&m_state, false);
    m_stand = new tbAnimComponent(&passWorld);
    m_stand->SetAnimResource(kStandBundle);
    m_stand->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_stand->SetOffset(kCardFlagStandOffset);
    AddComponent(m_stand, true);
    // A stand without its spawn point is the first row's.
    m_row = spawnPoint ? FindStand(spawnPoint->GetNameHash()) : 0;
    const Stand& stand = GetStand(m_row);
    if (!SaveManager::GetSaveSlot().HasAnyProgressFlag(uint32(stand.progressMask), uint32(stand.progressMask >> 32))) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_state.SetState(IsWon() ? kState_Flag : kState_NoFlag);
    if (PaletteManager::Exists())
        m_stand->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(ChoosePalette(m_row), false));
    AnimTile::Update(0.0f);
}

AirshipCardFlag::~AirshipCardFlag() { RemoveComponent(&m_state); }

bool AirshipCardFlag::IsWon() const {
    return SaveManager::GetSaveSlot().HasCardBattleWon(DialogueTriggers::FindCardBattle(GetStand(m_row).battle));
}

void AirshipCardFlag::OnEnterState() {
    // The flag is the stand's: the tile under it stays as the level placed it.
    m_stand->SetVisible(true);
    switch (m_state.GetState()) {
        case kState_NoFlag: m_stand->PlaySequence("idleNoFlag", 1, 1.0f, true); break;
        case kState_Rising: m_stand->PlaySequence("rise", 1, 1.0f, true); break;
        case kState_Flag: m_stand->PlaySequence("idle", -1, 1.0f, false); break;
        default: break;
    }
}

void AirshipCardFlag::UpdateState() {
    switch (m_state.GetState()) {
        case kState_NoFlag:
            if (IsWon() && m_riseDelay <= 0.0f) m_riseDelay = kCardFlagRiseDelay;
            if (m_riseDelay > 0.0f) {
                m_riseDelay -= m_state.GetDeltaTime();
                if (m_riseDelay <= 0.0f) m_state.SetState(kState_Rising);
            }
            break;
        case kState_Rising:
            if (LevelObjectUtil::IsSequenceDone(m_stand, "rise")) m_state.SetState(kState_Flag);
            break;
        default: break;
    }
}
