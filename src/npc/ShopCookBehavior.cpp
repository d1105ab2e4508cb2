#include "npc/ShopCookBehavior.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "pickups/ItemPickup.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

ShopCookBehavior::PlatterMaker ShopCookBehavior::s_platterMaker = nullptr;

namespace {

struct ShopCookAnim {
    const char* name;
    int32 loops;
};
constexpr ShopCookAnim kShopCookAnims[ShopCookBehavior::kCookAnimCount] = {
    {"cookingChopping", 4},
    {"cookingSautee", 1},
    {"cookingStirring", 4},
    {"cookingTipToes", 4},
};

uint32 ShopCookTickets(uint32 bits) {
    uint32 count = 0;
    for (int32 i = 0; i < 6; ++i) count += (bits >> i) & 1u;
    return count;
}

}  // namespace

const char* ShopCookBehavior::GetCookAnimName(int32 index) {
    return index >= 0 && index < kCookAnimCount ? kShopCookAnims[index].name : nullptr;
}

ShopCookBehavior::ShopCookBehavior(const Context& context) : NPCBehavior(context) {
    ItemPickup::s_healthUpgradeTaken = false;
    if (g_sessionManager.IsFlagSet(kRemoveFlag)) {
        GetNPC()->Destroy();
        return;
    }
    if (g_saveSlot.uDialogueFlags & kMealOnTable) {
        // The meal put out before the room was left still stands on the table.
        PutPlatterOut(kLeftOffsetX);
        GetNPCComponent()->SetDialogueKey("NPC_healthGuy_ticket_no");
        m_waitMeal = 1;
        return;
    }
    SelectDialogue();
}

ShopCookBehavior::~ShopCookBehavior() {
    if (ItemPickup::s_healthUpgradeTaken) {
        ItemPickup::s_healthUpgradeTaken = false;
        g_saveSlot.uDialogueFlags &= ~kMealOnTable;
    }
    // A meal still owed counts as served, so the next visit finds it on the table.
    if (g_saveSlot.uMealsToServe > 0 && !(g_saveSlot.uDialogueFlags & kMealOnTable)) {
        --g_saveSlot.uMealsToServe;
        g_saveSlot.uDialogueFlags |= kMealOnTable;
    }
    m_sound.StopAll(false);
}

void ShopCookBehavior::SelectDialogue() {
    const uint32 c = ShopCookTickets(g_saveSlot.uMealTicketCollected);
    const uint32 t = ShopCookTickets(g_saveSlot.uMealTicketTurnedIn);
    NPCComponent* component = GetNPCComponent();
    NPCEntity* npc = GetNPC();
    if (c == t + 1) {
        component->SetDialogueKey("NPC_healthGuy_ticket_01");
        npc->PlaySequence("celebrate", -1);
    } else if (t < c) {
        component->SetDialogueKey("NPC_healthGuy_ticketMulti_01");
        npc->PlaySequence("celebrate", -1);
    } else if (c > 5) {
        component->SetDialogueKey("NPC_healthGuy_out_01");
    } else {
        component->SetDialogueKey("NPC_healthGuy_01");
        npc->PlaySequence("idle", -1);
    }
}

void ShopCookBehavior::PickCookingAnim() {
    int32 r = int32(tbRandom::Next() % uint32(kCookAnimCount));
    while (r == m_lastCookAnim) r = int32(tbRandom::Next() % uint32(kCookAnimCount));
    m_lastCookAnim = r;
    m_currentAnim = kShopCookAnims[r].name;
    GetNPC()->PlaySequence(m_currentAnim, kShopCookAnims[r].loops, 1.0f, true);
}

void ShopCookBehavior::PutPlatterOut(f32 offsetX) {
    tbEnv* env = m_context.env;
    if (!s_platterMaker || !env) {
        tbLog("ShopCookBehavior: nothing puts the meal's platter out; the meal is not shown\n");
        return;
    }
    s_platterMaker(env, m_context.position + tbVector3(offsetX, kPlatterOffsetY, 0.0f));
}

void ShopCookBehavior::PlaySound(int32 event) {
    // Without the sound project's scenes (a screen made by a tool or a test) the cook is silent.
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) m_sound.Play(m_soundHandle, event, 0);
}

bool ShopCookBehavior::IsAnimRunning() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    // A sequence the bundle lacks never plays: it counts as played through.
    return anim && m_currentAnim && anim->IsPlaying(m_currentAnim) && anim->GetLoopsRemaining() != 0;
}

void ShopCookBehavior::UpdateWaiting() {
    tbEnv* env = m_context.env;
    const uint32 n = env ? env->CountActorsByType(kItemPickupTypeKey) + env->CountActorsByType(kPlatterTypeKey) : 0u;
    if (!m_mealOut) {
        if (n > 0) m_mealOut = 1;
        return;
    }
    if (n != 0 && !ItemPickup::s_healthUpgradeTaken) return;
    ItemPickup::s_healthUpgradeTaken = false;
    m_mealOut = 0;
    g_saveSlot.uDialogueFlags &= ~kMealOnTable;
    if (g_saveSlot.uMealsToServe > 0) {
        m_currentAnim = "serve";
        GetNPC()->PlaySequence(m_currentAnim, 1, 1.0f, true);
        m_cooking = 1;
        m_waitMeal = 0;
    } else {
        m_waitMeal = 0;
        GetNPCComponent()->m_locked = false;
        SelectDialogue();
    }
}

void ShopCookBehavior::UpdateCooking() {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = npc->GetAnim();
    if (m_currentAnim && std::strcmp(m_currentAnim, "serve") == 0) {
        if (anim && anim->GetBoolNode("serve", false) && !(g_saveSlot.uDialogueFlags & kMealOnTable)) {
            PlaySound(kSound_Serve);
            PutPlatterOut(kServeOffsetX);
            g_saveSlot.uDialogueFlags |= kMealOnTable;
            if (g_saveSlot.uMealsToServe > 0) --g_saveSlot.uMealsToServe;
        }
        if (IsAnimRunning()) return;
        m_mealOut = 0;
        m_waitMeal = 1;
        GetNPCComponent()->SetDialogueKey("NPC_healthGuy_ticket_no");
        m_cooking = 0;
        m_cookCount = 0;
        m_lastCookAnim = -1;
        GetNPCComponent()->m_busy = false;
        m_currentAnim = "idle";
        npc->PlaySequence("idle", -1);
        return;
    }
    if (IsAnimRunning()) return;
    PickCookingAnim();
    if (m_cookCount < 2) {
        ++m_cookCount;
        return;
    }
    // Three have played: the one just drawn gives way to serving.
    m_sound.Stop(kSound_CookingLoop, true);
    PlaySound(kSound_Done);
    npc->SetStereoDepth(0.0f);
    m_currentAnim = "serve";
    npc->PlaySequence(m_currentAnim, 1, 1.0f, true);
}

void ShopCookBehavior::UpdateIdle() {
    const uint32 tickets = ShopCookTickets(g_saveSlot.uMealTicketCollected);
    if (tickets != m_ticketCount) {
        SelectDialogue();
        m_ticketCount = uint8(tickets);
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    NPCEntity* npc = GetNPC();
    if (!trigger || !dialogue.IsFinished() || std::strcmp(trigger, "Yes") != 0) return;
    if (!npc->IsPlaying("idle") && !npc->IsPlaying("celebrate")) return;
    dialogue.ClearCurrentEntry();
    AcceptTickets();
}

void ShopCookBehavior::AcceptTickets() {
    NPCEntity* npc = GetNPC();
    npc->FaceRight();
    GetNPCComponent()->m_busy = true;
    m_cooking = 1;
    PickCookingAnim();
    npc->SetStereoDepth(kCookingStereo);
    for (int32 d = g_saveSlot.FirstPendingMealTicket(); d != kNoTicket; d = g_saveSlot.FirstPendingMealTicket()) {
        ++g_saveSlot.uMealsToServe;
        g_saveSlot.uMealTicketTurnedIn |= 1u << d;
        g_sessionManager.GetLevelState().m_newItem = true;
    }
    PlaySound(kSound_CookingLoop);
}

void ShopCookBehavior::Update(float dt) {
    m_sound.Update(dt);
    if (!GetNPC() || GetNPC()->IsDestroyPending()) return;
    if (m_waitMeal) {
        UpdateWaiting();
        return;
    }
    if (m_cooking) {
        UpdateCooking();
        return;
    }
    UpdateIdle();
}
