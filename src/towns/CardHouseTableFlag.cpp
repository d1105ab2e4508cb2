#include "towns/CardHouseTableFlag.h"

#include <cstdlib>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/MenuAnim.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"

namespace {

constexpr f32 kTableFlagRiseDelay = 0.3f;

}  // namespace

CardHouseTableFlag* CardHouseTableFlag::Create(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                               const Def& def) {
    if (def.index < 0 && !spawnPoint) {
        tbLog("CardHouseTableFlag: a level's table flag needs its spawn point; none is built\n");
        return nullptr;
    }
    return new (std::nothrow) CardHouseTableFlag(env, spawnPoint, position, def);
}

CardHouseTableFlag::CardHouseTableFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : AnimTile(env, spawnPoint, position, def.extents, def.layerIndex), m_state(this), m_byBattle(def.byBattle) {
    SetTypeKey(kTypeKey);
    if (def.index < 0) {
        const char* property = spawnPoint->GetProperty("INDEX");
        m_index = property ? std::atoi(property) : 0;
    } else {
        m_index = def.index;
        if (!m_pAnim) {
            m_pAnim = new tbAnimComponent(&passWorld);
            if (MenuAnim::IsAvailable(kFlagBundle)) {
                m_pAnim->SetAnimResource(kFlagBundle);
            } else {
                static bool s_told = false;
                tbLogOnce(s_told, "CardHouseTableFlag: no \"%s\" in the data; the table's flag stays unseen\n",
                          kFlagBundle);
            }
            m_pAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                          tbTransformFollowerComponent::kFollow_Scale);
            AddComponent(m_pAnim, true);
        }
    }
    AddComponent(&m_state, false);
    m_state.SetState(IsWon() ? kState_Raised : kState_Hidden);
    AnimTile::Update(0.0f);
}

CardHouseTableFlag::~CardHouseTableFlag() { RemoveComponent(&m_state); }

bool CardHouseTableFlag::IsWon() const {
    if (m_byBattle) return SaveManager::GetSaveSlot().HasCardBattleWon(m_index);
    if (m_index == kFinalPuzzleIndex) return CardHouse::IsFinalPuzzleSolved();
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    return m_index >= 0 && m_index < count && CardProgress::IsRequirementMet(list[m_index]);
}

void CardHouseTableFlag::OnEnterState() {
    const int32 state = m_state.GetState();
    m_visibleEnabled = state != kState_Hidden;
    if (!m_pAnim) return;
    if (state == kState_Rising) m_pAnim->PlaySequence("rise", 1, 1.0f, true);
    if (state == kState_Raised) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
}

void CardHouseTableFlag::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Hidden:
            if (IsWon() && m_riseDelay <= 0.0f) m_riseDelay = kTableFlagRiseDelay;
            if (m_riseDelay > 0.0f) {
                m_riseDelay -= m_state.GetDeltaTime();
                if (m_riseDelay <= 0.0f) m_state.SetState(kState_Rising);
            }
            break;
        case kState_Rising:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "rise")) m_state.SetState(kState_Raised);
            break;
        default: break;
    }
}
