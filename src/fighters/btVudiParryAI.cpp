// The computer alchemist girl's parries in the air over a fall that kills. A parry hangs her
// where she is, cuts the rise of a jump she has just begun to 6 a second, and its miss drops her
// straight: in the citadel's side gap, against the floor's face, the jump out of her snap that
// was to lift her back over the floor's top gave way to a parry the next frame, and its miss came
// down the gap. The brain's own check reads the fall with the graph's body, wider than her box,
// which sticks between the gap's walls; looked at the margin either side, the box falls free.
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btVudi.h"
#include "versus/BattleNavMover.h"

bool btVudi::IsAIParryOverLostFall() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || IsOnGround()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    for (f32 shift : {0.0f, -mover.margin, mover.margin}) {
        if (navigator.IsFallLost(navigator.FitBody(x + shift, feet), feet)) return true;
    }
    return false;
}

bool btVudi::IsAIOwnMoveHeld() const {
    return m_standOff.IsLeaping() || m_highShot.IsActive() || GetAIWallReelFoe() != nullptr ||
           IsAIParryOverLostFall();
}
