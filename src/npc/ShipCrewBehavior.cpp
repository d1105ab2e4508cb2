#include "npc/ShipCrewBehavior.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "menus/ShopMenu.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "towns/AirshipHubScene.h"

namespace {

constexpr f32 kShipCrewPanicAnimSpeed = 2.0f;
constexpr int32 kShipCrewCookRounds = 2;

struct ShipCrewCookAnim {
    const char* name;
    int32 loops;
};
constexpr ShipCrewCookAnim kShipCrewShipCooking[] = {
    {"shipCooking1", 4}, {"shipCooking2", 2}, {"shipCooking3", 2}, {"shipCooking4", 4}};
constexpr ShipCrewCookAnim kShipCrewHomeCooking[] = {{"kitchenCooking1", 4},
                                                     {"kitchenCooking2", 2},
                                                     {"kitchenCooking3", 2},
                                                     {"kitchenCooking4", 2},
                                                     {"kitchenCooking5", 2}};

// Speed, turn distance, turn timer range and panic line of each crew member's run.
constexpr ShipCrewBehavior::PanicRun kShipCrewPanicRuns[ShipCrewBehavior::kPanic_Count] = {
    {6.0f, 2.4f, 0.1f, 0.3f, "NPC_healthShopPanic_01"},
    {0.0f, 5.6f, 0.05f, 0.3f, "NPC_armorShopPanic_01"},
    {0.0f, 5.6f, 0.05f, 0.3f, "NPC_upgradeGuyPanic_01"},
    {0.0f, 2.4f, 0.05f, 0.3f, nullptr},
    {15.0f, 5.6f, 0.05f, 0.3f, "bardAirshipPanic_01"},
    {12.0f, 2.4f, 0.05f, 0.3f, nullptr},
    {15.0f, 5.6f, 0.05f, 0.3f, nullptr},
    {12.0f, 5.6f, 0.1f, 0.3f, nullptr},
    {15.0f, 7.2f, 0.1f, 0.3f, nullptr},
};

}  // namespace

const ShipCrewBehavior::PanicRun& ShipCrewBehavior::GetPanicRun(PanicKind kind) {
    return kShipCrewPanicRuns[(kind >= 0 && kind < kPanic_Count) ? kind : 0];
}

ShipCrewBehavior::ShipCrewBehavior(const Context& context)
    : NPCBehavior(context), m_npc(context.npc), m_npcComponent(context.component), m_anim(context.anim),
      m_env(context.env), m_state(this) {}

ShipCrewBehavior::~ShipCrewBehavior() = default;

void ShipCrewBehavior::SetStateOf(tbActor* npc, int32 state) {
    if (!npc) return;
    for (const tbListNode* n = npc->GetComponentList().GetHead(); n; n = n->GetNext()) {
        if (auto* crew = dynamic_cast<ShipCrewBehavior*>(n->Get<tbComponent>())) {
            crew->m_state.SetState(state);
            return;
        }
    }
}

void ShipCrewBehavior::RegisterListener() {
    if (m_npcComponent) m_npcComponent->SetListener(this);
}

bool ShipCrewBehavior::TalkEnded() {
    if (m_npcComponent && m_npcComponent->m_talking) {
        m_wasTalking = true;
        return false;
    }
    if (!m_wasTalking) return false;
    m_wasTalking = false;
    return true;
}

void ShipCrewBehavior::RemoveNPC(bool keepAway) {
    if (!m_npc) return;
    if (keepAway) {
        if (tbSpawnPoint* point = m_npc->GetSpawnPoint()) point->SetPersistMode(kPersist_KeepAway);
    }
    m_npc->SetFlag(tbActor::kFlag_DestroyPending);
}

void ShipCrewBehavior::SetKey(const char* key) {
    if (!m_npcComponent) return;
    m_npcComponent->m_dialogKey = key;
    m_npcComponent->m_dialogHeroVariant = true;
}

const char* ShipCrewBehavior::CurrentTrigger() { return DialogueManager::GetInstance().GetCurrentEntry(); }

bool ShipCrewBehavior::IsTrigger(const char* name) {
    const char* current = CurrentTrigger();
    return current && name && std::strcmp(current, name) == 0;
}

void ShipCrewBehavior::StartLine(const char* key) {
    if (m_npcComponent) m_npcComponent->StartDialogue(key, true);
    DialogueManager::GetInstance().Refresh();
}

void ShipCrewBehavior::StartPanic(PanicKind kind, bool withLine) {
    const PanicRun& run = GetPanicRun(kind);
    if (m_npcComponent) {
        if (withLine && run.line) {
            m_savedDialogKey = m_npcComponent->m_dialogKey;
            m_npcComponent->m_nextDialogKey = m_savedDialogKey;
            SetKey(run.line);
        }
        m_npcComponent->m_faceOnTalk = true;
    }
    if (m_anim) m_anim->PlaySequence("panic", -1, kShipCrewPanicAnimSpeed, true);
    m_panicTimer = 0.0f;
    if (m_npc) m_home = m_npc->GetPosition();
}

bool ShipCrewBehavior::StepPanic(PanicKind kind, f32 dt) {
    if (!m_npc) return false;
    const PanicRun& run = GetPanicRun(kind);
    if (run.speed != 0.0f) m_npc->Translate(tbVector3(m_npc->ApplyFacing(run.speed * dt), 0.0f, 0.0f));
    m_panicTimer -= dt;
    if (std::fabs(m_home.x - m_npc->GetPosition().x) <= run.turnDistance && m_panicTimer > 0.0f) return false;
    m_npc->FlipFacing();
    m_panicTimer = tbRandom::Range(run.timerMin, run.timerMax);
    return true;
}

bool ShipCrewBehavior::PanicOver() const {
    if (AirshipHubScene::IsAttackCleared()) return true;
    return m_npcComponent && m_npcComponent->m_talking;
}

void ShipCrewBehavior::PlaySound(int32 event) {
    // A screen without sound (tools, tests) plays nothing.
    if (tbSoundManager::GetInstance().GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    handle.Release();
}

bool ShipCrewBehavior::IsUnderAttack() { return AirshipHubScene::s_underAttack && AirshipHubScene::s_instance; }

void ShipCrewBehavior::StartCooking(bool home) {
    m_lastCookAnim = -1;
    m_cookRounds = 0;
    PlayNextCookAnim(home);
    PlaySound(kSound_Cooking);
}

void ShipCrewBehavior::PlayNextCookAnim(bool home) {
    const ShipCrewCookAnim* list = home ? kShipCrewHomeCooking : kShipCrewShipCooking;
    const int32 count = home ? int32(TB_ARRAY_SIZE(kShipCrewHomeCooking)) : int32(TB_ARRAY_SIZE(kShipCrewShipCooking));
    int32 r = m_lastCookAnim;
    while (r == m_lastCookAnim) r = int32(tbRandom::Next() % uint32(count));
    m_lastCookAnim = r;
    if (m_anim) m_anim->PlaySequence(list[r].name, list[r].loops, 1.0f, true);
}

void ShipCrewBehavior::UpdateCooking(bool home, int32 serveState) {
    if (!m_anim) return;
    ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr;
    if (m_anim->IsPlaying("presentFood") || m_anim->IsPlaying("presentFoodMagic") ||
        m_anim->IsPlaying("presentFoodHealth")) {
        if (m_anim->GetLoopsRemaining() != 0) return;
        DialogueManager::GetInstance().ClearCurrentEntry();
        if (m_npcComponent) m_npcComponent->m_prePurchaseRunning = false;
        if (shop) {
            shop->AwardPurchase();
            shop->ClearPurchasedItem();
        }
        if (m_npcComponent) m_npcComponent->m_busy = false;
        m_state.SetState(serveState);
        return;
    }
    if (m_anim->GetLoopsRemaining() != 0) return;
    if (m_cookRounds < kShipCrewCookRounds) {
        ++m_cookRounds;
        PlayNextCookAnim(home);
        return;
    }
    m_sound.Stop(kSound_Cooking, true);
    PlaySound(kSound_DishReady);
    m_anim->GetRenderObject().m_drawDepth = 0.0f;
    const bool magic = shop && shop->GetPurchasedItem() == kItem_MagicMeal;
    m_anim->PlaySequence(magic ? "presentFoodMagic" : "presentFoodHealth", 1, 1.0f, true);
    if (tbActor* player = FirstPlayer()) m_npc->FaceTowardX(player->GetPosition().x);
}

tbActor* ShipCrewBehavior::FirstPlayer() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
}
