#include "npc/NPCBehavior.h"

NPCBehavior::~NPCBehavior() = default;

void NPCBehavior::OnBallGone() {
    if (m_ballsInPlay > 0) --m_ballsInPlay;
}

void NPCBehavior::AddBallInPlay() {
    if (m_ballsInPlay < 0xFFFF) ++m_ballsInPlay;
}
