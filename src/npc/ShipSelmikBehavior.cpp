#include "npc/ShipSelmikBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/ShipWheelBehavior.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kSelmikSoldOut = "NPC_upgradeGuyOut_01";
constexpr int32 kSelmikSparkEffect = 35;
constexpr f32 kSelmikSparkInterval = 0.2f;
constexpr f32 kSelmikSparkFirst = 0.1f;
constexpr f32 kSelmikServeZ = 1.8f, kSelmikBusyZ = 0.8f;

struct SelmikFrameSounds {
    const char* node;
    int32 first;
    int32 second;
};
constexpr SelmikFrameSounds kSelmikFrameSounds[] = {
    {"playSfx1", 167, 336}, {"playSfx2", 453, 166}, {"playSfx3", 382, 335}};

void SelmikSetZ(tbAnimComponent* anim, f32 z) {
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.z = z;
    anim->SetOffset(offset);
}

}  // namespace

ShipSelmikBehavior::ShipSelmikBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_state.SetState(kState_Work);
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy) {
        if (!FliesByInEnding()) {
            RemoveNPC(false);
            return;
        }
        m_state.SetState(kState_EndlessPanic);
        return;
    }
    ChooseDialogue();
    if (IsUnderAttack()) m_state.SetState(kState_Panic);
}

ShipSelmikBehavior::~ShipSelmikBehavior() = default;

bool ShipSelmikBehavior::FliesByInEnding() {
    // His crew row's count word is the number of recruits the fly-by waits for.
    const int32 required = ZovaDefines::GetConditionRow(kCrewRow).condition;
    return required < 0 || ShipWheelBehavior::CountStoryConditionsMet() >= required;
}

ShipSelmikBehavior::Choice ShipSelmikBehavior::Choose(uint32 upgrades, bool firstBossBeaten, bool newStockAnnounced) {
    if ((upgrades & kAllUpgrades) == kAllUpgrades) return {kSelmikSoldOut, false, false};
    if (firstBossBeaten) {
        if (newStockAnnounced) return {"NPC_upgradeGuy_New_02", true, false};
        return {"NPC_upgradeGuy_New_01", true, true};
    }
    const uint32 mask = newStockAnnounced ? kAllUpgrades : kFirstUpgrades;
    if ((upgrades & mask) == mask) return {kSelmikSoldOut, false, false};
    return {"NPC_upgradeGuy_01", true, false};
}

void ShipSelmikBehavior::ChooseDialogue() {
    const SaveData& slot = g_saveSlot;
    const Choice choice = Choose(slot.uPlayerUpgrades, (slot.uProgressFlags & kProgress_FirstBoss) != 0,
                                 (slot.uTowerFlags & kTower_NewStock) != 0);
    SetKey(choice.key);
    if (!choice.shopAvailable && m_npcComponent) m_npcComponent->m_shopAvailable = false;
    if (choice.newStock) {
        if (m_anim) m_anim->PlaySequence("wave", -1, 1.0f, true);
        m_newStockPending = true;
    }
    m_knownUpgrades = slot.uPlayerUpgrades;
}

void ShipSelmikBehavior::Update(float dt) {
    RegisterListener();
    m_sound.Update(dt);
    m_state.Update(dt);
}

void ShipSelmikBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Work:
            m_sparkTimer = kSelmikSparkFirst;
            if (m_npc) m_home = m_npc->GetPosition();
            if (m_anim && !m_anim->IsPlaying("wave")) m_anim->PlaySequence("idle", -1, 1.0f, true);
            break;
        case kState_Panic: StartPanic(kPanic_SelmikAttack, true); break;
        case kState_EndlessPanic: StartPanic(kPanic_SelmikEndless, false); break;
        default: break;
    }
}

void ShipSelmikBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Work: UpdateWork(dt); break;
        case kState_Panic:
            StepPanic(kPanic_SelmikAttack, dt);
            if (PanicOver()) {
                if (m_npc) m_npc->FaceLeft();
                if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_state.SetState(kState_Work);
            }
            break;
        case kState_EndlessPanic: StepPanic(kPanic_SelmikEndless, dt); break;
        default: break;
    }
}

void ShipSelmikBehavior::UpdateWork(f32 dt) {
    if (m_anim && m_anim->IsPlaying("upgrade")) {
        if (m_anim->HasFrameChanged()) {
            for (const SelmikFrameSounds& cue : kSelmikFrameSounds) {
                if (!m_anim->GetBoolNode(cue.node, false)) continue;
                PlaySound(cue.first);
                PlaySound(cue.second);
            }
        }
        m_sparkTimer -= dt;
        if (m_sparkTimer <= 0.0f && m_env && m_npc) {
            const f32 x = 0.4f * f32(int32(tbRandom::Next() % 7u) - 3);
            const f32 y = 0.4f * f32(int32(tbRandom::Next() % 7u) - 3) + 2.0f;
            m_env->AddActor(
                new AnimEffect(m_env, m_npc->GetPosition() + tbVector3(x, y, 0.0f), kSelmikSparkEffect, false));
            m_sparkTimer = kSelmikSparkInterval;
        }
        return;
    }
    if (m_anim && m_anim->IsPlaying("sweat")) return;
    const bool afterPanic = m_state.GetPreviousState() == kState_Panic && m_savedDialogKey;
    if (m_npcComponent && m_npcComponent->m_talking) {
        m_wasTalking = true;
        if (m_anim && m_anim->IsPlaying("wave")) {
            m_anim->PlaySequence("idle", -1, 1.0f, true);
            if (m_newStockPending) g_saveSlot.uTowerFlags |= kTower_NewStock;
        }
    } else if (m_wasTalking) {
        m_wasTalking = false;
        if (afterPanic) {
            m_savedDialogKey = nullptr;
            ChooseDialogue();
        }
        if (m_newStockPending) {
            m_newStockPending = false;
            g_saveManager.Save(true);
            ChooseDialogue();
        }
    }
    if (m_knownUpgrades != g_saveSlot.uPlayerUpgrades && !afterPanic) ChooseDialogue();
}

void ShipSelmikBehavior::OnEvent(int32 code) {
    switch (code) {
        case NPCComponent::kEvent_PrePurchaseAnim: {
            if (m_npc) m_npc->FaceRight();
            if (m_npcComponent) m_npcComponent->m_faceInsteadOfApproach = true;
            tbActor* player = FirstPlayer();
            if (player && m_npc) {
                tbAnimComponent* heroAnim = player->FindComponent<tbAnimComponent>();
                tbVector3 at = player->GetPosition() + (heroAnim ? heroAnim->GetOffset() : tbVector3());
                at.z -= 1.0f;
                m_npc->SetPosition(at);
            }
            SelmikSetZ(m_anim, kSelmikBusyZ);
            PlayerUtil::SetRelicEnabledAllActive(false);
            break;
        }
        case NPCComponent::kEvent_PostTalkAnim:
            if (m_npc) m_npc->FaceLeft();
            if (m_npcComponent) m_npcComponent->m_faceInsteadOfApproach = false;
            if (m_npc) m_npc->SetPosition(m_home + (m_anim ? m_anim->GetOffset() : tbVector3()));
            SelmikSetZ(m_anim, kSelmikServeZ);
            m_sparkTimer = kSelmikSparkFirst;
            PlayerUtil::SetRelicEnabledAllActive(true);
            break;
        default: break;
    }
}
