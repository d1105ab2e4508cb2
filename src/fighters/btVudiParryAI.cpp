// The computer alchemist girl's parries in the air over a fall that kills. A parry hangs her
// where she is, cuts the rise of a jump she has just begun to 6 a second, and its miss drops her
// straight: in the citadel's side gap, against the floor's face, the jump out of her snap that
// was to lift her back over the floor's top gave way to a parry the next frame, and its miss came
// down the gap. The graph's body, wider than her box, sticks between the gap's walls; looked at
// the margin either side, the box falls free. The brain's parry reads the fall so
// (`IsParryHungOverLostFall`), and her hook holds her answers there too.
#include "fighters/BattleAIBrain.h"
#include "fighters/btVudi.h"

bool btVudi::IsAIParryOverLostFall() const {
    const BattleAIBrain* brain = GetBrain();
    return brain && !IsOnGround() && brain->IsParryHungOverLostFall();
}

bool btVudi::IsAIOwnMoveHeld() const {
    return m_standOff.IsLeaping() || m_highShot.IsActive() || GetAIWallReelFoe() != nullptr || IsAIParryOverLostFall();
}
