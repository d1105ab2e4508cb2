#include "towns/CardHouseFlag.h"

#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/DialogueTriggers.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kCardFlagWinSound = 112;
constexpr f32 kCardFlagUnfoldDelay = 0.3f;
/// The banner counts down only while it is at least this far inside the view.
constexpr f32 kCardFlagViewMargin = -5.0f;
const tbVector3 kCardFlagPuff(-1.4f, 2.4f, 0.0f);
constexpr f32 kCardFlagPuffDepth = -1.5f;
constexpr uint32 kCardFlagKingHero = 3;

tbAnimComponent* CardFlagAnim(tbActor* owner, const char* bundle, const tbVector3& offset) {
    auto* anim = new tbAnimComponent(&passWorld);
    if (bundle) anim->SetAnimResource(bundle);
    anim->SetFollowTarget(&owner->GetTransform(),
                          tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    anim->SetOffset(offset);
    owner->AddComponent(anim, true);
    return anim;
}

}  // namespace

CardHouseFlag::CardHouseFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                             int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    SetTypeKey(kTypeKey);
    const char* index = spawnPoint ? spawnPoint->GetProperty("INDEX") : nullptr;
    m_index = index ? std::atoi(index) : 0;
    m_isChampion = m_index == CardHouse::kChampionIndex;
    if (m_index < 0 || m_index >= CardHouse::kRequirementCount)
        tbLog("CardHouseFlag: a house has no opponent %d; the banner stays furled\n", m_index);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_bannerAnim = CardFlagAnim(this, kBannerBundle, tbVector3(0.0f, 0.0f, -0.2f));
    m_bannerAnim->SetVisible(false);
    BuildPortrait();
    m_state.SetState(IsWon() ? kState_Won : kState_Standing);
    AnimTile::Update(0.0f);
}

CardHouseFlag::~CardHouseFlag() { RemoveComponent(&m_state); }

void CardHouseFlag::BuildPortrait() {
    m_portraitAnim = CardFlagAnim(this, nullptr, tbVector3(0.0f, 0.0f, -0.1f));
    m_portraitAnim->SetVisible(false);
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    if (m_index < 0 || m_index >= count) return;
    const int32 battle = DialogueTriggers::FindCardBattle(list[m_index].name);
    const CardDataHooks& cards = CardDataHooks::Get();
    const uint32 speakerKey = battle >= 0 && cards.getBattleSpeakerKey ? cards.getBattleSpeakerKey(battle) : 0u;
    const DialogueSpeaker* speaker = speakerKey ? DialogueManager::GetInstance().FindRowByKey(speakerKey) : nullptr;
    if (!speaker) return;
    const bool king = SaveManager::GetSaveSlot().uPlayerType == kCardFlagKingHero;
    const char* portrait = king && speaker->portraitZova ? speaker->portraitZova : speaker->portrait;
    if (!portrait) return;
    m_portraitAnim->SetAnimResource(portrait);
    m_portraitAnim->PlaySequence(DialogueManager::kPortraitSequence, -1, 1.0f, false);
    if (PaletteManager::Exists()) {
        m_portraitAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(
            m_isChampion ? kChampionPortraitPalette : kPortraitPalette, false));
    }
    // The third house's champion is no face on a banner.
    m_portraitAnim->SetVisible(!(m_isChampion && tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD3_CARD_1));
}

bool CardHouseFlag::IsWon() const {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    return m_index >= 0 && m_index < count && CardProgress::IsRequirementMet(list[m_index]);
}

const char* CardHouseFlag::StandSequence() const {
    if (!m_isChampion) return "banner";
    return tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD3_CARD_1 ? "bannerTorn" : "bannerBoss";
}

void CardHouseFlag::OnEnterState() {
    if (m_pAnim) m_pAnim->PlaySequence(StandSequence(), -1, 1.0f, false);
    switch (m_state.GetState()) {
        case kState_Standing: m_bannerAnim->SetVisible(false); break;
        case kState_Unfolding:
            m_bannerAnim->SetVisible(true);
            m_bannerAnim->PlaySequence("winBannerUnfold", 1, 1.0f, true);
            if (tbEnv* env = GetEnv()) {
                auto* puff = new AnimEffect(env, GetPosition() + kCardFlagPuff, 3, false);
                puff->SetDepth(kCardFlagPuffDepth);
                env->AddActor(puff);
            }
            LevelObjectUtil::PlaySound(m_sound, kCardFlagWinSound);
            break;
        case kState_Won:
            m_bannerAnim->SetVisible(true);
            m_bannerAnim->PlaySequence("winBanner", -1, 1.0f, false);
            break;
        default: break;
    }
}

void CardHouseFlag::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Standing: {
            if (IsWon() && m_unfoldDelay <= 0.0f) m_unfoldDelay = kCardFlagUnfoldDelay;
            if (m_unfoldDelay <= 0.0f) break;
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 at = GetPosition();
            if (!camera || !camera->IsPointOnScreen(at.x, at.y, at.z, kCardFlagViewMargin, false)) break;
            m_unfoldDelay -= m_state.GetDeltaTime();
            if (m_unfoldDelay <= 0.0f) m_state.SetState(kState_Unfolding);
            break;
        }
        case kState_Unfolding:
            if (LevelObjectUtil::IsSequenceDone(m_bannerAnim, "winBannerUnfold")) m_state.SetState(kState_Won);
            break;
        default: break;
    }
}
