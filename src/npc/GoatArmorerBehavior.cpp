#include "npc/GoatArmorerBehavior.h"

void GoatArmorerBehavior::Update(float dt) {
    (void)dt;
    if (SetOfferIfDue()) m_offerPending = 0;
}
