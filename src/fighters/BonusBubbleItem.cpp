#include "fighters/BonusBubbleItem.h"

#include "fighters/btPlayer.h"
#include "scene/tbStateComponent.h"

BonusBubbleItem::BonusBubbleItem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetPosition(position);
}

btPlayer* BonusBubbleItem::GetHeld() const { return dynamic_cast<btPlayer*>(m_held.Get()); }

void BonusBubbleItem::Trap(btPlayer* fighter) {
    if (!fighter) return;
    m_held.Set(fighter);
    fighter->GetState().SetState(btPlayer::kStateBubbleTrapped, true);
}

void BonusBubbleItem::Burst(bool revived) {
    if (btPlayer* fighter = GetHeld()) fighter->ReleaseFromBubble(revived);
    m_held.Set(nullptr);
    Destroy();
}
