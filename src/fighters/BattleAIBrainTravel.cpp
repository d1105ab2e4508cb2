// The fighters' own travelling moves in the computer brain: a dash across a long run of ground,
// a move that climbs to a point higher than a jump reaches, and off the arena a climb back
// toward the ledge once the recovery move has had its go.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAISteer.h"
#include "fighters/btPlayer.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"

namespace {

/// A move across is taken for a run at least this share of its carry, on ground about level.
constexpr f32 kTravelAcrossShare = 0.5f;
constexpr f32 kTravelLevel = 1.0f;
/// A move across never starts toward a deadly end nearer than its carry and this.
constexpr f32 kTravelEdgeMargin = 1.0f;
/// A move down is taken for a point at least this far below, this much farther across than its
/// reach at most.
constexpr f32 kTravelDownDepth = 2.0f;
constexpr f32 kTravelDownSlack = 1.0f;
/// Off the arena, the climb waits this long after the recovery move was pressed.
constexpr f32 kClimbAfterRecover = 0.15f;
/// A climb goes before the recovery move when it rises at least this high and starts at once:
/// its row is no charged move and no strike from a jump (which rises only off what it hits).
constexpr f32 kClimbFirstRise = 4.0f;
constexpr int32 kClimbJumpStrikeClass = 3;

/// A ledge under the body (its way back points less than this across) and less than this above
/// the feet is being landed on.
constexpr f32 kClimbOverLedge = 0.1f, kClimbLedgeAbove = 0.5f;
/// A fall is looked at this far past the body's half width beyond a ledge's end.
constexpr f32 kClimbEndStep = 0.1f;

/// How long the first press off the arena holds its buttons.
constexpr f32 kOffStagePressTime = 0.1f;

int32 TravelSign(f32 v) { return v < 0.0f ? -1 : 1; }

bool IsQuickClimb(const BattleAIAttacks& attacks, const BattleAITravelMoves::Move& m) {
    const BattleAIAttackEntry* entry = attacks.GetRow(m.row);
    if (!entry || m.rise < kClimbFirstRise) return false;
    return !entry->IsCharged() && entry->m_class != kClimbJumpStrikeClass;
}

}  // namespace

const BattleAITravelMoves& BattleAIBrain::GetTravelMoves() {
    if (m_travelMovesDirty && m_fighter) {
        m_travelMoves.Build(m_movements, m_fighter->GetAttacks());
        m_travelMovesDirty = false;
    }
    return m_travelMoves;
}

bool BattleAIBrain::CanTravelBy(int32 kind, const tbVector3& from, const tbVector3& to) {
    if (m_moveOnly || m_pressRow >= 0) return false;
    const BattleAITravelMoves::Move* move = GetTravelMoves().Find(kind);
    if (!move || !m_fighter->GetAttacks().PassesRowTest(move->row, m_skill)) return false;
    const f32 dx = to.x - from.x, dy = to.y - from.y;
    const bool grounded = m_fighter->IsOnGround();
    switch (BattleAITravelMoves::WayOf(*move)) {
        case BattleAITravelMoves::kWay_Climb: {
            // For a point higher than a jump reaches and no farther across than the move.
            const f32 jump = BattleAINavigator::MoverOf(m_fighter).MaxJumpHeight();
            return grounded && dy > jump && dy <= move->rise &&
                   std::fabs(dx) <= move->across + BattleAITravelMoves::kClimbSlack;
        }
        case BattleAITravelMoves::kWay_Across:
            // A long run of about level ground with no deadly end within the move's carry.
            if (!grounded || std::fabs(dy) > kTravelLevel || std::fabs(dx) < kTravelAcrossShare * move->across)
                return false;
            // Nor into a wall on the way: a target level with the fighter beyond a block (the
            // alchemy lab's, between the side floors and the middle) is reached by the route
            // over it, and the alchemist's jet run into the block at it over and over again
            // kept her from the jump up for whole matches.
            if (m_fighter->IsLineBlocked(
                    from, from + tbVector3(f32(TravelSign(dx)) * std::min(std::fabs(dx), move->across), 0.0f, 0.0f),
                    kPhysMask_Firm))
                return false;
            return !m_navigator.IsEdgeDeadly(m_fighter, TravelSign(dx), move->across + kTravelEdgeMargin);
        case BattleAITravelMoves::kWay_Down: {
            // From the air onto ground well below, within the move's reach across; never over
            // the void or a hazard.
            const BattleNavGraph* graph = m_navigator.GetGraph();
            if (grounded || !graph || dy > -kTravelDownDepth || std::fabs(dx) > move->across + kTravelDownSlack)
                return false;
            const f32 feet = from.y - graph->GetMover().halfHeight;
            const int32 below = graph->FindSurfaceBelow(from.x, feet);
            return below >= 0 && !graph->GetSurface(below).hazard;
        }
        default: return false;
    }
}

void BattleAIBrain::StartTravelMove(const tbVector3& to) {
    const int32 kind = m_movementKind;
    m_movementKind = kMovement_Jump;
    if (m_pressRow >= 0) return;
    const BattleAITravelMoves::Move* move = GetTravelMoves().Find(kind);
    if (!move || m_fighter->IsOnGround() != (BattleAITravelMoves::WayOf(*move) != BattleAITravelMoves::kWay_Down))
        return;
    // On the lip of an end that kills, a move that lifts the body lets it slip off.
    if (m_fighter->IsOnGround() && m_navigator.GetDeadlyLipSide(m_fighter) != 0) return;
    // Nor one that carries the fighter out over a fall that kills, as no row started elsewhere does.
    const int32 direction = TravelSign(to.x - m_fighter->GetPosition().x);
    if (IsRowRisky(move->row, direction)) return;
    ++m_calls.travelMoves;
    StartRow(move->row, direction);
}

bool BattleAIBrain::FindWayBack(tbVector3* toLedge) const {
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (!graph) return false;
    const tbVector3 at = m_fighter->GetPosition();
    int32 surface = -1;
    return BattleAINavigator::AimAtLedge(*graph, at.x, at.y - BattleAINavigator::MoverOf(m_fighter).halfHeight, toLedge,
                                         &surface);
}

bool BattleAIBrain::TryClimbMove(const BattleAISteer& steer) {
    btPlayer* self = m_fighter;
    if (m_climbUsed || m_moveOnly || m_pressRow >= 0 || self->IsOnGround() || !self->CanAct()) return false;
    // A ledge right under the body and hardly above the feet is one it is settling onto (a slow
    // fall sinks the feet into a top a frame before the ground reads): no climb from there that
    // carries the body past that ledge's end where a fall kills (the floating sorceress's dash
    // up, toward the right for a ledge straight below, flew her off the citadel's right platform
    // out over the void).
    const bool settling = std::fabs(steer.ledgeDX) < kClimbOverLedge && steer.ledgeDY < kClimbLedgeAbove;
    const int32 way = TravelSign(steer.ledgeDX);
    // A climb that is quick to start and rises well goes first; any other waits for the
    // recovery move to have had its go.
    const bool waits = m_recoverAge < kClimbAfterRecover;
    // The kinds the fighter would travel by toward the ledge.
    int32 codes[btPlayer::kMaxMovementChoices] = {};
    int32 count = 0;
    const tbVector3 at = self->GetPosition();
    self->GetAIMovementChoices(codes, &count, at, at + tbVector3(steer.ledgeDX, steer.ledgeDY, 0.0f));
    count = std::min(std::max(count, 0), btPlayer::kMaxMovementChoices);
    const BattleAIAttacks& attacks = self->GetAttacks();
    const BattleAITravelMoves::Move* move = GetTravelMoves().FindClimb(
        std::fabs(steer.ledgeDX), steer.ledgeDY, codes, count, [&](const BattleAITravelMoves::Move& m) {
            if (waits && !IsQuickClimb(attacks, m)) return false;
            if (settling && IsSettlingClimbLost(m.across, way)) return false;
            // Nor one the fighter's own reckoning brings down nowhere: the climb waits for a place
            // from which it lands (or the recovery move has its go).
            if (self->IsAIClimbLost(m.row, way)) return false;
            return attacks.PassesRowTest(m.row, m_skill);
        });
    if (!move) return false;
    m_climbUsed = true;
    m_climbRow = move->row;
    ++m_calls.travelMoves;
    ++m_calls.climbs;
    StartRow(move->row, way);
    return true;
}

bool BattleAIBrain::IsSettlingClimbLost(f32 across, int32 way) const {
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (!graph) return false;
    const tbVector3 at = m_fighter->GetPosition();
    const f32 feet = at.y - graph->GetMover().halfHeight;
    const int32 below = graph->FindSurfaceBelow(at.x, feet + kClimbLedgeAbove);
    if (below < 0) return false;
    // Straight down from just past the ledge's end that way, within the climb's carry.
    const BattleNavGraph::Surface& s = graph->GetSurface(below);
    const f32 end = way > 0 ? s.right : s.left;
    if (std::fabs(end - at.x) > across) return false;
    return m_navigator.IsFallDeadly(end + f32(way) * (graph->GetMover().halfWidth + kClimbEndStep), s.y);
}

void BattleAIBrain::PressOffStageFirst(f32 dt, BattleAISteer* steer) {
    btPlayer* self = m_fighter;
    // Down stays held with the first press's attack for the press's time.
    if (m_offStageDownHold > 0.0f) {
        m_offStageDownHold -= dt;
        steer->down = true;
    }
    if (m_offStagePressed || m_moveOnly || m_pressRow >= 0 || !self->CanAct()) return;
    if (int32(self->GetAirJumpCount()) < BattleAINavigator::MoverOf(self).airJumps) return;
    // Once a flight, the fighter's own first answer to being knocked off: what stops its fall
    // out there comes before the drift back, or the drift starts too low.
    const int32 answer = self->GetAIOffStagePress(tbVector3(steer->ledgeDX, steer->ledgeDY, 0.0f));
    const bool waits = answer != btPlayer::kAIOffStage_RecoveryNow && self->GetRecoveryWindow() <= 0.0f &&
                       m_airborneCount <= self->GetAIOffStageFirstPressWait();
    if (waits) return;
    m_offStagePressed = true;
    m_offStageFirst = answer;
    using B = BattleAICommandInput;
    switch (answer) {
        case btPlayer::kAIOffStage_Recovery:
        case btPlayer::kAIOffStage_RecoveryNow:
            if (!self->CanAIRecover()) break;
            steer->up = true;
            steer->special = true;
            break;
        case btPlayer::kAIOffStage_DownAttackOnly:
            m_offStageDownHold = kOffStagePressTime;
            steer->down = true;
            m_input->Press(B::kButton_Attack, kOffStagePressTime);
            break;
        case btPlayer::kAIOffStage_AttackOnly: m_input->Press(B::kButton_Attack, kOffStagePressTime); break;
        default: break;
    }
}
