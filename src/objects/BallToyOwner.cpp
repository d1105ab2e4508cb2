#include "objects/BallToyOwner.h"

#include "objects/BallToy.h"

BallToyOwner::~BallToyOwner() {
    while (tbListNode* node = m_balls.GetHead()) node->Get<BallToy>()->ForgetOwner();
}
