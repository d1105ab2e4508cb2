#include "towns/AirshipFlag.h"

#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleBGManager.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kFlagUnfoldSound = 674, kFlagFrameSound = 812, kFlagWinSound = 112;
constexpr int32 kFlagBurstFrame = 3;
constexpr int32 kFlagBurstCount = 5;
constexpr f32 kFlagSparkleDelay = 0.7f;
const tbVector3 kFlagCentre(3.9f, -4.25f, 0.0f);
constexpr f32 kFlagSpreadX = 2.6f, kFlagSpreadY = 3.5f;
const tbVector3 kFlagWinPuff(4.0f, 3.5f, 0.0f);
constexpr f32 kFlagWinPuffDepth = -1.5f;

/// Which selectors force a banner open: banner 0 from 114, banner 1 from 115, banner 2 from 116.
struct FlagOpenRule {
    uint32 hubBits;
    uint32 dialogueBits;
    int32 firstSelector;
};
constexpr FlagOpenRule kFlagOpenRules[] = {{0x1, 0, 114}, {0, 0x40, 115}, {0, 0x80, 116}, {0, 0x100, 0}};

}  // namespace

AirshipFlag::AirshipFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                         int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    SetTypeKey(kTypeKey);
    const char* index = spawnPoint ? spawnPoint->GetProperty("INDEX") : nullptr;
    m_index = index ? std::atoi(index) : 0;
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_winBanner = new tbAnimComponent(&passWorld);
    m_winBanner->SetAnimResource(kWinBannerBundle);
    m_winBanner->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_winBanner->SetOffset(tbVector3(0.0f, 0.0f, -0.1f));
    m_winBanner->SetVisible(false);
    AddComponent(m_winBanner, true);
    if (m_index < 0 || m_index >= kBannerCount) {
        // The ship has three banners; a fourth's index only names the one after banner 2.
        tbLog("AirshipFlag: banner %d is not one of the ship's %d; it stays hidden\n", m_index, kBannerCount);
        m_state.SetState(kState_Hidden);
    } else if (!IsOpen(-1)) {
        m_state.SetState(kState_Closed);
    } else {
        m_state.SetState(IsNextOpen() ? kState_OpenWin : kState_Open);
    }
    AnimTile::Update(0.0f);
}

AirshipFlag::~AirshipFlag() { RemoveComponent(&m_state); }

int32 AirshipFlag::BattleVariant() const {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen || !screen->IsModeBattle()) return -1;
    const auto* manager = static_cast<const BattleBGManager*>(screen->FindActorByType(BattleBGManager::kTypeKey));
    return manager ? manager->GetStageVariant() : -1;
}

bool AirshipFlag::IsOpen(int32 index) const {
    if (index < 0) index = m_index;
    const int32 variant = BattleVariant();
    if (variant >= 0) return 2 * index < variant;
    if (index < 0 || index >= int32(sizeof(kFlagOpenRules) / sizeof(kFlagOpenRules[0]))) return false;
    const FlagOpenRule& rule = kFlagOpenRules[index];
    const SaveData& slot = SaveManager::GetSaveSlot();
    const int32 selector = g_sessionManager.GetDevSceneSelector();
    if ((slot.uHubFlags & rule.hubBits) || (slot.uDialogueFlags & rule.dialogueBits)) return true;
    return rule.firstSelector != 0 && selector >= rule.firstSelector && selector <= 116;
}

bool AirshipFlag::IsNextOpen() const {
    const int32 variant = BattleVariant();
    if (variant >= 0) return 2 * m_index + 1 < variant;
    return IsOpen(m_index + 1);
}

void AirshipFlag::OnEnterState() {
    m_winBanner->SetVisible(false);
    if (!m_pAnim) return;
    switch (m_state.GetState()) {
        case kState_Hidden: m_visibleEnabled = false; break;
        case kState_Closed: m_pAnim->PlaySequence("idleClosed", -1, 1.0f, false); break;
        case kState_Unfolding:
            m_pAnim->PlaySequence("unfold", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kFlagUnfoldSound);
            break;
        case kState_Open: m_pAnim->PlaySequence("idleOpen", -1, 1.0f, false); break;
        case kState_UnfoldingWin: {
            m_pAnim->PlaySequence("idleOpen", -1, 1.0f, false);
            m_winBanner->SetVisible(true);
            m_winBanner->PlaySequence("unfold", 1, 1.0f, true);
            if (tbEnv* env = GetEnv()) {
                auto* puff = new AnimEffect(env, GetPosition() + kFlagWinPuff, 3, false);
                puff->SetDepth(kFlagWinPuffDepth);
                env->AddActor(puff);
            }
            LevelObjectUtil::PlaySound(m_sound, kFlagWinSound);
            break;
        }
        case kState_OpenWin:
            m_pAnim->PlaySequence("idleOpen", -1, 1.0f, false);
            m_winBanner->SetVisible(true);
            m_winBanner->PlaySequence("idleOpen", -1, 1.0f, false);
            break;
        default: break;
    }
}

void AirshipFlag::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 at = GetPosition();
    switch (m_state.GetState()) {
        case kState_Unfolding:
            if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == kFlagBurstFrame) {
                LevelObjectUtil::PlaySound(m_sound, kFlagFrameSound);
                for (int32 i = 0; i < kFlagBurstCount && GetEnv(); ++i) {
                    const tbVector3 p(at.x + kFlagCentre.x + tbRandom::Range(-kFlagSpreadX, kFlagSpreadX),
                                      at.y + kFlagCentre.y + tbRandom::Range(-kFlagSpreadY, kFlagSpreadY), at.z);
                    auto* puff = new AnimEffect(GetEnv(), p, 0, false);
                    puff->SetDelay(0.1f * f32(i));
                    puff->Update(dt);
                    GetEnv()->AddActor(puff);
                }
            }
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "unfold")) m_state.SetState(kState_Open);
            break;
        case kState_Open:
            if (m_state.GetPreviousState() == kState_Unfolding && m_state.PassedTime(kFlagSparkleDelay)) {
                AddComponent(new SparkleEffect(GetEnv(), tbVector3(at.x + kFlagCentre.x, at.y + kFlagCentre.y, at.z),
                                               10, tbVector3(kFlagSpreadX, kFlagSpreadY, 0.0f), -1.0f),
                             true);
            }
            break;
        case kState_UnfoldingWin:
            if (LevelObjectUtil::IsSequenceDone(m_winBanner, "unfold")) m_state.SetState(kState_OpenWin);
            break;
        default: break;
    }
}
