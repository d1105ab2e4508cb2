#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btBolt.h"
#include "fighters/btBoltOrb.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"

namespace {

/// A foe whose middle stands within this of where it would stand against the block's face is
/// walled in: come down beside it and each tap knocks him into the face and the next one lands
/// while he is still hurt.
constexpr f32 kBoltWalledIn = 3.0f;
/// The block's face is looked for this far past the end of the foe's floor.
constexpr f32 kBoltFaceProbe = 0.5f;
/// His lightning ball has no body: it flies 7.2 through any wall, then circles 1 about where it
/// stopped. He stands about its flight from the foe, and strikes from 6 to 8.4 across.
constexpr f32 kBoltWallStrikeAcross = 7.2f, kBoltWallStrikeNear = 6.0f, kBoltWallStrikeFar = 8.4f;
/// The ground he strikes from lies from a little below the foe's floor to this above it: the ball
/// is steered down to the foe's height on its way.
constexpr f32 kBoltWallStrikeBelow = 0.5f, kBoltWallStrikeRise = 4.5f;
/// A foe walled in so can jump the block and strike him off the place's far side: ground must
/// go on this far behind it (no fall that kills, nor a hazard) for him to wait there.
constexpr f32 kBoltWallStrikeBack = 3.0f;
/// He is at the place within this across and up.
constexpr f32 kBoltAtPlace = 0.5f;
/// How near a foe's feet must be to its floor's top for it to stand on it.
constexpr f32 kBoltStandTolerance = 0.3f;
/// After this many strikes from the place in a row that struck nothing (the foe stands a little
/// too far off, say), the place is given up for a while: he fights as he would without it.
constexpr int32 kBoltWallMisses = 3;
constexpr f32 kBoltWallGiveUp = 8.0f;

}  // namespace

bool btBolt::FindAIWallStrikePlace(tbVector3* out) const {
    if (m_aiWallOff > 0.0f) return false;
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!foe || !graph || !foe->IsOnGround()) return false;
    // With other foes about, a place he waits at for this one leaves him open to the rest, and
    // draws those after him over whatever lies between (on the citadel, the goo beside its blocks).
    if (brain->CountFoes() > 1) return false;
    const BattleNavMover foeBody = BattleAINavigator::MoverOf(foe);
    const tbVector3 at = foe->GetPosition(), me = GetPosition();
    const int32 floor = graph->FindStandingSurface(at.x, at.y - foeBody.halfHeight, kBoltStandTolerance);
    if (floor < 0) return false;
    const BattleNavGraph::Surface& s = graph->GetSurface(floor);
    const f32 side = me.x > at.x ? 1.0f : -1.0f;
    const f32 end = side > 0.0f ? s.right : s.left;
    // The floor ends at a block's face on his side, the foe stands against it, and the block
    // stands between them.
    const tbVector3 face(end - side * kBoltFaceProbe, at.y, 0.0f);
    if (!IsLineBlocked(face, face + tbVector3(side * 2.0f * kBoltFaceProbe, 0.0f, 0.0f), kPhysMask_Firm)) return false;
    if (std::fabs(end - side * foeBody.halfWidth - at.x) > kBoltWalledIn) return false;
    if (!IsLineBlocked(at, tbVector3(me.x, at.y, 0.0f), kPhysMask_Firm)) return false;
    const BattleNavMover& body = graph->GetMover();
    bool found = false;
    f32 best = 0.0f;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& q = graph->GetSurface(i);
        const f32 rise = q.y - s.y;
        const bool beyond = side > 0.0f ? q.left >= end : q.right <= end;
        if (i == floor || q.hazard || !beyond || rise < -kBoltWallStrikeBelow || rise > kBoltWallStrikeRise) continue;
        const f32 inset = std::fmin(body.halfWidth, 0.5f * (q.right - q.left));
        const f32 x = std::fmin(std::fmax(at.x + side * kBoltWallStrikeAcross, q.left + inset), q.right - inset);
        const f32 across = std::fabs(x - at.x);
        if (across < kBoltWallStrikeNear || across > kBoltWallStrikeFar) continue;
        if (brain->GetNavigator().IsFallDeadly(x + side * kBoltWallStrikeBack, q.y)) continue;
        const f32 miss = std::fabs(across - kBoltWallStrikeAcross);
        if (found && miss >= best) continue;
        found = true;
        best = miss;
        *out = tbVector3(x, q.y + body.halfHeight, at.z);
    }
    return found;
}

bool btBolt::IsAtAIWallStrikePlace() const {
    tbVector3 place;
    if (!IsOnGround() || !FindAIWallStrikePlace(&place)) return false;
    const tbVector3 d = place - GetPosition();
    return std::fabs(d.x) < kBoltAtPlace && std::fabs(d.y) < kBoltAtPlace;
}

bool btBolt::GetAIWaitPoint(tbVector3* point) const { return FindAIWallStrikePlace(point); }

bool btBolt::IsAIWaitHeld() const { return IsAtAIWallStrikePlace(); }

void btBolt::NoteAIWallStrike(f32 dt) {
    m_aiWallOff = std::fmax(0.0f, m_aiWallOff - dt);
    const bool striking = m_state.GetState() == kState_Strike;
    if (striking && !m_aiWallStriking && IsAtAIWallStrikePlace()) {
        // A strike begun there: the one before it struck something if he has dealt damage since.
        const f32 dealt = GetDamageDealt();
        m_aiWallMisses = m_aiWallDealt >= 0.0f && dealt <= m_aiWallDealt ? m_aiWallMisses + 1 : 0;
        m_aiWallDealt = dealt;
        m_aiWallStriking = true;
        if (m_aiWallMisses >= kBoltWallMisses) GiveUpAIWallStrike();
    }
    if (!striking) m_aiWallStriking = false;
}

void btBolt::GiveUpAIWallStrike() {
    m_aiWallOff = kBoltWallGiveUp;
    m_aiWallMisses = 0;
    m_aiWallDealt = -1.0f;
}

bool btBolt::SteerAIWallStrikeBall() {
    const BattleAIBrain* brain = GetBrain();
    const tbActor* foe = brain ? brain->GetTarget() : nullptr;
    const btBoltOrb* ball = GetLightningOrb();
    if (!m_aiWallStriking || !foe || !ball || ball->GetState() != btBoltOrb::kState_Travel) return false;
    // The foe stands lower, beyond the block: the ball is steered to its height all the way, not
    // only when the brain happens to think.
    SteerTowardHeight(ball->GetPosition().y, foe->GetPosition().y);
    return true;
}
