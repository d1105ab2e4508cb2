#include "npc/BantinBehavior.h"

#include <cstring>

#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "world/tbEnv.h"

void BantinBehavior::Update(float dt) {
    m_sound.Update(dt);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    if (!trigger || !dialogue.IsFinished() || std::strcmp(trigger, kTrigger) != 0) return;
    dialogue.ClearCurrentEntry();
    Player* hero = GetMainPlayer();
    if (hero && m_context.env) {
        auto* coin =
            new ItemPickup(m_context.env, nullptr, hero->GetPosition() + tbVector3(0.0f, kCoinHeight, 0.0f), kCoinItem);
        // It shows above the hero a moment, then counts as collected.
        coin->AttachTo(hero);
        m_context.env->AddActor(coin);
    }
    ++g_saveSlot.uCoinCollectables;
}
