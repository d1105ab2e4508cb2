#include "npc/NPCBehavior.h"

#include "core/tbAssert.h"

NPCBehavior::NPCBehavior() {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("NPCBehavior: NPC behaviours are not built yet; only the ball count is kept\n");
    }
}

NPCBehavior::~NPCBehavior() = default;

void NPCBehavior::OnBallGone() {
    if (m_ballsInPlay > 0) --m_ballsInPlay;
}

void NPCBehavior::AddBallInPlay() {
    if (m_ballsInPlay < 0xFFFF) ++m_ballsInPlay;
}
