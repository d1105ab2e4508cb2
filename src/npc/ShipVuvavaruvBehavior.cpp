#include "npc/ShipVuvavaruvBehavior.h"

#include <algorithm>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/DialogueManager.h"
#include "framework/ItemDefines.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kSmithGreeting = "NPC_armorShop_04";
constexpr uint32 kSmithFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kSmithDeliveryDepth = 10.5f;
constexpr f32 kSmithDeliveryFrontZ = 0.3f;
constexpr f32 kSmithKnightStart = 22.4f;
constexpr f32 kSmithKnightStop = 1.6f;
constexpr uint32 kSmithTweenCurve = 40;
constexpr int32 kSmithSound_Order = 773, kSmithSound_Fit1 = 201, kSmithSound_Fit2 = 322;
constexpr int32 kSmithPuffEffect = 3;
constexpr f32 kSmithServeZ = 1.8f, kSmithBusyZ = 0.8f;

}  // namespace

ShipVuvavaruvBehavior::ShipVuvavaruvBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npc) m_npc->SetCullMode(2);
    m_state.SetState(kState_Serve);
    if (m_npc) {
        m_hammerAnim = new tbAnimComponent(&passWorld);
        m_hammerAnim->SetAnimResource("NPCs/zovaZVK.anb");
        m_hammerAnim->PlaySequence("hammer", -1, 1.0f, true);
        const f32 z = m_anim ? m_anim->GetOffset().z : 0.0f;
        m_hammerAnim->SetOffset(tbVector3(0.0f, 0.0f, z + 0.5f));
        m_hammerAnim->SetFollowTarget(&m_npc->GetTransform(), kSmithFollow);
        m_npc->AddComponent(m_hammerAnim, true);
    }
    const uint32 hub = g_saveSlot.uHubFlags;
    if ((g_saveSlot.uProgressFlags & kProgress_FirstBoss) == 0) {
        RemoveNPC(true);
    } else if (IsUnderAttack()) {
        SetKey(context.spawnPoint ? context.spawnPoint->GetProperty("dialog") : nullptr);
        if ((hub & kHub_SmithTalked) == 0) SetKey(kSmithGreeting);
        m_state.SetState(kState_Panic);
    } else if ((hub & kHub_SmithTalked) == 0) {
        SetKey(kSmithGreeting);
    }
}

ShipVuvavaruvBehavior::~ShipVuvavaruvBehavior() = default;

int32 ShipVuvavaruvBehavior::GetArmourPalette(int32 item) {
    if (item < kFirstArmour || item > kLastArmour) return -1;
    return ItemDefines::Get(item).renderPalette;
}

int32 ShipVuvavaruvBehavior::PurchasedItem() const {
    ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr;
    return shop ? shop->GetPurchasedItem() : 0;
}

void ShipVuvavaruvBehavior::SetZOffset(tbAnimComponent* anim, f32 z) {
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.z = z;
    anim->SetOffset(offset);
}

void ShipVuvavaruvBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void ShipVuvavaruvBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Serve:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_hammerShown = true;
            if (m_hammerAnim) m_hammerAnim->SetVisible(true);
            if (ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr)
                shop->m_bAwardImmediately = false;
            break;
        case kState_Delivery: EnterDelivery(); break;
        case kState_Fitting: EnterFitting(); break;
        case kState_Panic:
            StartPanic(kPanic_Vuvavaruv, true);
            m_hammerShown = false;
            if (m_hammerAnim) m_hammerAnim->SetVisible(false);
            break;
        default: break;
    }
}

void ShipVuvavaruvBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Serve:
            if (TalkEnded()) {
                m_momLineDone = false;
                g_saveSlot.uHubFlags |= kHub_SmithTalked;
                SetKey("NPC_armorShop_01");
            }
            break;
        case kState_Delivery: UpdateDelivery(dt); break;
        case kState_Fitting: UpdateFitting(dt); break;
        case kState_Panic:
            StepPanic(kPanic_Vuvavaruv, dt);
            if (PanicOver()) {
                if (m_npc) m_npc->FaceLeft();
                if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_state.SetState(kState_Serve);
            }
            break;
        default: break;
    }
}

tbAnimComponent* ShipVuvavaruvBehavior::MakeDeliveryAnim(const char* path, const char* sequence) {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(path);
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetFollowTarget(&m_carrier, kSmithFollow);
    anim->SetOffset(tbVector3(0.0f, 0.0f, kSmithDeliveryDepth));
    m_npc->AddComponent(anim, true);
    return anim;
}

void ShipVuvavaruvBehavior::EnterDelivery() {
    if (!m_npc) return;
    if (m_anim) m_anim->PlaySequence("armorSummonNoCrown", 1, 1.0f, true);
    m_carrier.SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    if (!m_carrierAnim) m_carrierAnim = MakeDeliveryAnim("enemies/armorPieces.anb", "ironRuzezeCarry");
    if (!m_heldArmourAnim) m_heldArmourAnim = MakeDeliveryAnim("objects/armorHeld.anb", "armorHeld");
    m_heldArmourAnim->SetVisible(true);
    PlayerUtil::SetRelicEnabledAllActive(false);
    const tbVector3 at = m_npc->GetPosition();
    m_from = tbVector3(at.x - kSmithKnightStart, at.y, 0.0f);
    tbActor* player = FirstPlayer();
    m_to = tbVector3((player ? player->GetPosition().x : at.x) - kSmithKnightStop, at.y, 0.0f);
    m_carrier.SetPosition(m_from);
    m_tween.Start(kSmithTweenCurve, 1.5f);
    const int32 palette = GetArmourPalette(PurchasedItem());
    m_heldArmourAnim->SetOverridePalette(
        palette >= 0 && PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr);
}

void ShipVuvavaruvBehavior::UpdateDelivery(f32 dt) {
    if (m_anim && m_anim->GetLoopsRemaining() == 0) m_anim->PlaySequence("idle", -1, 4.0f, true);
    const f32 v = m_tween.m_value;
    const f32 depth = kSmithDeliveryDepth - kSmithDeliveryDepth * std::min(std::max(3.0f * v, 0.0f), 1.0f);
    for (tbAnimComponent* anim : {m_carrierAnim, m_heldArmourAnim}) {
        if (!anim) continue;
        anim->GetRenderObject().m_drawDepth = depth;
        if (v > 0.5f) SetZOffset(anim, kSmithDeliveryFrontZ);
    }
    m_tween.Update(dt);
    m_carrier.SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
    if (m_tween.m_progress >= 1.0f) {
        for (tbAnimComponent* anim : {m_carrierAnim, m_heldArmourAnim})
            if (anim) anim->GetRenderObject().m_drawDepth = 0.0f;
        m_state.SetState(kState_Fitting);
    }
}

void ShipVuvavaruvBehavior::EnterFitting() {
    m_waitTimer = 0.0f;
    PlaySound(kSmithSound_Fit1);
    PlaySound(kSmithSound_Fit2);
    tbActor* player = FirstPlayer();
    if (player && m_env) {
        for (int32 i = 0; i < 2; ++i) {
            const tbVector3 at = player->GetPosition() + tbVector3(-0.1f, 1.6f * f32(i) - 0.8f, 0.0f);
            auto* puff = new AnimEffect(m_env, at, kSmithPuffEffect, false);
            if (puff->GetAnim()) puff->GetAnim()->GetRenderObject().m_drawDepth = -1.5f;
            puff->SetDelay(i == 0 ? tbRandom::Unit() * 0.1f : 0.0f);
            m_env->AddActor(puff);
        }
    }
    if (m_npc) m_npc->FaceRight();
    if (m_anim) m_anim->PlaySequence("grabHammer", 1, 1.0f, true);
    m_hammerShown = false;
    if (m_hammerAnim) m_hammerAnim->SetVisible(false);
    if (m_carrierAnim) m_carrierAnim->PlaySequence("ironRuzezeWalk", -1, 1.0f, true);
    m_carrier.SetScale(tbVector3(-1.0f, 1.0f, 0.0f));
    m_tween.Start(kSmithTweenCurve, 1.0f);
    if (m_heldArmourAnim) m_heldArmourAnim->SetVisible(false);
    const int32 palette = GetArmourPalette(PurchasedItem());
    if (player && palette >= 0 && PaletteManager::Exists()) {
        if (tbAnimComponent* heroAnim = player->FindComponent<tbAnimComponent>())
            heroAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
}

void ShipVuvavaruvBehavior::UpdateFitting(f32 dt) {
    m_tween.Update(dt);
    const f32 v = m_tween.m_value;
    if (m_carrierAnim) {
        if (v > 0.5f) {
            SetZOffset(m_carrierAnim, kSmithDeliveryDepth);
            SetZOffset(m_heldArmourAnim, kSmithDeliveryDepth);
        }
        m_carrier.SetPosition(m_to + (m_from - m_to) * v);
    }
    if (!m_anim) return;
    if (m_anim->GetLoopsRemaining() == 0) {
        if (m_anim->IsPlaying("grabHammer")) {
            if (tbActor* player = FirstPlayer()) m_npc->FaceTowardX(player->GetPosition().x);
            if (m_upgradeStep == 0) {
                m_anim->PlaySequence("upgrade", 1, 1.0f, true);
                m_upgradeStep = 1;
            } else if (m_waitTimer <= 0.0f) {
                SetZOffset(m_anim, kSmithServeZ);
                if (m_npcComponent) m_npcComponent->m_busy = false;
                PlayerUtil::SetRelicEnabledAllActive(true);
                m_state.SetState(kState_Serve);
                if (m_carrierAnim) {
                    m_npc->RemoveComponent(m_carrierAnim);
                    delete m_carrierAnim;
                    m_carrierAnim = nullptr;
                }
                // Ready for the next purchase of this visit, which must be handed over too.
                m_upgradeStep = 0;
            }
        } else if (m_anim->IsPlaying("upgrade")) {
            m_anim->PlaySequence("grabHammer", 1, 1.0f, true);
            m_npc->FaceRight();
        }
    }
    if (m_upgradeStep == 1 && m_anim->GetBoolNode("present", false)) {
        DialogueManager::GetInstance().ClearCurrentEntry();
        if (m_npcComponent) m_npcComponent->m_prePurchaseRunning = false;
        if (ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr) {
            shop->AwardPurchase();
            shop->ClearPurchasedItem();
        }
        m_upgradeStep = 2;
    }
}

void ShipVuvavaruvBehavior::OnEvent(int32 code) {
    if (!CurrentTrigger()) return;
    char key[32];
    switch (code) {
        case NPCEventListener::kEvent_EndTrigger:
            if (IsTrigger("TriggerZovaResponse")) {
                std::snprintf(key, sizeof(key), "NPC_ZovaResponse_0%i", int32(tbRandom::Next() % 3u) + 1);
                StartLine(key);
            }
            break;
        case NPCEventListener::kEvent_LineTrigger:
            if (!IsTrigger("TriggerMomCheck") || m_momLineDone) break;
            m_momLineDone = true;
            if (AirshipHubScene::s_introSceneActive || !AirshipHubScene::s_extraLineReady || IsUnderAttack()) {
                StartLine("NPC_armorShop_01shop");
            } else {
                std::snprintf(key, sizeof(key), "NPC_armorShopJ_0%i", int32(tbRandom::Next() % 4u) + 1);
                StartLine(key);
                AirshipHubScene::s_extraLineReady = 0;
            }
            break;
        case NPCComponent::kEvent_PrePurchaseAnim:
            PlaySound(kSmithSound_Order);
            m_state.SetState(kState_Delivery);
            if (m_npcComponent) m_npcComponent->m_busy = true;
            SetZOffset(m_anim, kSmithBusyZ);
            break;
        case NPCComponent::kEvent_PostTalkAnim: SetZOffset(m_anim, kSmithServeZ); break;
        default: break;
    }
}
