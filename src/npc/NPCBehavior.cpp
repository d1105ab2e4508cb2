#include "npc/NPCBehavior.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

NPCBehavior::NPCBehavior() {
    static bool s_told = false;
    tbLogOnce(s_told, "NPCBehavior: NPC behaviours are not built yet; only the ball count is kept\n");
}

NPCBehavior::~NPCBehavior() = default;

void NPCBehavior::OnBallGone() {
    if (m_ballsInPlay > 0) --m_ballsInPlay;
}

void NPCBehavior::AddBallInPlay() {
    if (m_ballsInPlay < 0xFFFF) ++m_ballsInPlay;
}
