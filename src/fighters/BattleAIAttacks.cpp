#include "fighters/BattleAIAttacks.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

constexpr f32 kChooserFar = 1.0e6f;
constexpr f32 kChooserSmallHalf = 0.5f;
constexpr f32 kChooserDepthHalf = 1.0f;

/// One swept box of a record's strike: from `a` to `b` (the same point for a still box), half
/// size `half`, reached `time` seconds after the move starts.
struct ChooserPiece {
    tbVector3 a, b;
    tbVector3 half;
    f32 time = 0.0f;
};

bool IsChooserFlightKind(int32 type) {
    return type == BattleAIAttackParameters::kGrenadeAttack || type == BattleAIAttackParameters::kMeleeGrenadeAttack ||
           type == BattleAIAttackParameters::kProjectileAttack;
}

/// The pieces of a record launched from `origin` facing `facing`; how many (at most 4).
int32 ChooserPieces(const BattleAIAttackParameters& r, const tbVector3& origin, f32 facing, ChooserPiece out[4]) {
    using P = BattleAIAttackParameters;
    const tbVector3 half(std::fabs(r.m_sizeX), std::fabs(r.m_sizeY), kChooserDepthHalf);
    switch (r.m_type) {
        case P::kMeleeAttack:
        case P::kHookAttack: {
            if (r.m_sizeX == 0.0f && r.m_sizeY == 0.0f) return 0;
            const f32 nearEdge = std::min(r.m_offsetX, r.m_sizeX), farEdge = std::max(r.m_offsetX, r.m_sizeX);
            const tbVector3 centre(origin.x + facing * 0.5f * (nearEdge + farEdge), origin.y + r.m_offsetY, origin.z);
            out[0].a = out[0].b = centre;
            out[0].half = tbVector3(0.5f * (farEdge - nearEdge), std::fabs(r.m_sizeY), kChooserDepthHalf);
            return 1;
        }
        case P::kDropAttack:
        case P::kSpinAttack:
        case P::kDropLandAttack: {
            if (r.m_sizeX == 0.0f && r.m_sizeY == 0.0f) return 0;
            out[0].a = out[0].b = tbVector3(origin.x, origin.y + r.m_offsetY, origin.z);
            out[0].half = half;
            return 1;
        }
        case P::kDashAttack: {
            const tbVector3 start(origin.x + facing * r.m_offsetX, origin.y + r.m_offsetY, origin.z);
            const tbVector3 along(facing * r.m_velocity.x * r.m_speedX, r.m_velocity.y * r.m_speedX, 0.0f);
            out[0].a = start;
            out[0].b = start + along;
            out[0].half = half;
            return 1;
        }
        case P::kProjectileAttack: {
            if (r.m_time <= 0.0f) return 0;
            int32 count = 0;
            tbVector3 previous = BattleAIAttacks::PredictFlightPoint(r, origin, facing, 0.0f);
            f32 previousTime = 0.0f;
            for (int32 i = 1; i < 3; ++i) {
                const f32 t = r.m_time * 0.5f * f32(i);
                const tbVector3 next = BattleAIAttacks::PredictFlightPoint(r, origin, facing, t);
                out[count].a = previous;
                out[count].b = next;
                out[count].half = half;
                out[count].time = 0.5f * (previousTime + t);
                ++count;
                previous = next;
                previousTime = t;
            }
            return count;
        }
        case P::kGrenadeAttack:
        case P::kMeleeGrenadeAttack: {
            // A thrown kind's flight is its sampled points, offsets from the launch point at
            // their times: the fillers sample them from the launch velocity, and a fighter may
            // lay out a path of its own (a bubble that drifts ahead and then rises) with none.
            const int32 points = std::min(r.m_rayPointCount, int32(P::kMaxRayPoints));
            if (points < 2 || r.m_rayTimes[points - 1] <= 0.0f) return 0;
            const tbVector3 launch(origin.x + facing * r.m_offsetX, origin.y + r.m_offsetY, origin.z);
            const auto at = [&](int32 i) {
                return launch + tbVector3(facing * r.m_rayPoints[i].x, r.m_rayPoints[i].y, 0.0f);
            };
            int32 count = 0;
            for (int32 i = 1; i < points && count < 4; ++i) {
                out[count].a = at(i - 1);
                out[count].b = at(i);
                out[count].half = half;
                out[count].time = 0.5f * (r.m_rayTimes[i - 1] + r.m_rayTimes[i]);
                ++count;
            }
            return count;
        }
        default: return 0;
    }
}

/// The gap between a swept box and a box: 0 when they meet.
f32 ChooserPieceGap(const ChooserPiece& piece, const tbVector3& centre, const tbVector3& half) {
    const tbVector3 grown(half.x + piece.half.x, half.y + piece.half.y, half.z + piece.half.z);
    f32 fraction = 0.0f;
    if (BattleAIAttacks::SegmentHitsBox(piece.a, piece.b, centre, grown, &fraction)) return 0.0f;
    // The nearest point of the segment to the box's centre, and the box gap from there.
    const f32 dx = piece.b.x - piece.a.x, dy = piece.b.y - piece.a.y;
    const f32 length2 = dx * dx + dy * dy;
    f32 s = 0.0f;
    if (length2 > 0.0f)
        s = std::clamp(((centre.x - piece.a.x) * dx + (centre.y - piece.a.y) * dy) / length2, 0.0f, 1.0f);
    const f32 px = piece.a.x + dx * s, py = piece.a.y + dy * s;
    const f32 gx = std::max(0.0f, std::fabs(px - centre.x) - grown.x);
    const f32 gy = std::max(0.0f, std::fabs(py - centre.y) - grown.y);
    return std::sqrt(gx * gx + gy * gy);
}

/// The farthest a record strikes from its origin.
f32 ChooserRecordReach(const BattleAIAttackParameters& r) {
    ChooserPiece pieces[4];
    const int32 count = ChooserPieces(r, tbVector3(), 1.0f, pieces);
    f32 reach = 0.0f;
    for (int32 i = 0; i < count; ++i) {
        for (const tbVector3& end : {pieces[i].a, pieces[i].b}) {
            const f32 x = std::fabs(end.x) + pieces[i].half.x, y = std::fabs(end.y) + pieces[i].half.y;
            reach = std::max(reach, std::sqrt(x * x + y * y));
        }
    }
    return reach;
}

}  // namespace

void BattleAIAttacks::SetAttacks(int32 count, const BattleAIAttackEntry* rows) {
    m_rows = rows;
    m_rowCount = rows ? (count < 0 ? 0 : (count > kMaxRows ? kMaxRows : count)) : 0;
    for (f32& t : m_rowTimes) t = 0.0f;
}

void BattleAIAttacks::SetFairyTable(int32 count, const BattleAIAttackEntry* rows) {
    m_fairyRows = rows;
    m_fairyRowCount = rows ? (count < 0 ? 0 : (count > kMaxRows ? kMaxRows : count)) : 0;
}

const BattleAIAttackEntry* BattleAIAttacks::GetRow(int32 row) const {
    return (row >= 0 && row < GetRowCount()) ? &GetRows()[row] : nullptr;
}

void BattleAIAttacks::UpdateRowTimes(btPlayer* fighter, f32 dt) {
    const BattleAIAttackEntry* rows = GetRows();
    const int32 count = GetRowCount();
    const int32 state = fighter ? fighter->GetState().GetState() : -1;
    for (int32 i = 0; i < kMaxRows; ++i) {
        if (i >= count || !rows[i].m_enabled || !rows[i].HasState(state)) {
            m_rowTimes[i] = 0.0f;
            continue;
        }
        f32 cap = kDefaultHoldTime;
        if (!fighter->GetAIAttackHoldTime(i, &cap)) {
            m_rowTimes[i] = 0.0f;
            continue;
        }
        m_rowTimes[i] += dt;
        if (m_rowTimes[i] > cap) m_rowTimes[i] = cap;
    }
}

bool BattleAIAttacks::IsReasonGo(int32 reason, f32 skill) {
    switch (reason) {
        case 0:
        case 2:
        case 3:
        case 4: return true;
        case 1: return skill < kLowSkill;
        default: return false;
    }
}

bool BattleAIAttacks::IsOwnRow(btPlayer* fighter, int32 row) const {
    if (!fighter || row < 0 || row >= GetRowCount()) return false;
    return fighter->GetMoveBlockReason(row) == 0;
}

bool BattleAIAttacks::IsRowSelectable(int32 row) const {
    if (row < 0 || row >= GetRowCount() || !GetRows()[row].m_enabled) return false;
    return m_forcedRow < 0 || m_forcedRow == row;
}

bool BattleAIAttacks::PassesRowTest(int32 row, f32 skill) const {
    if (!m_owner || !IsRowSelectable(row)) return false;
    const int32 reason = m_fairy ? m_owner->GetActionBlockReason(row) : m_owner->GetMoveBlockReason(row);
    return IsReasonGo(reason, skill);
}

bool BattleAIAttacks::IsRowUnderWay(int32 row) const {
    if (row < 0 || row != m_currentRow || !m_owner) return false;
    const BattleAIAttackEntry* entry = GetRow(row);
    if (entry && entry->HasState(m_owner->GetState().GetState())) return true;
    return !m_fairy && m_owner->IsAIAttackUnderWay(row);
}

void BattleAIAttacks::QueueRow(int32 row, int32 direction) {
    if (row < 0 || row >= GetRowCount()) return;
    m_queuedDirection = direction < 0 ? -1 : 1;
}

void BattleAIAttacks::SetCurrentAttack(int32 row, tbActor* target) {
    if (row >= 0) {
        m_repeatCount = row == m_lastChosenRow ? m_repeatCount + 1 : 0;
        m_lastChosenRow = row;
        if (row != m_currentRow) m_currentWord = 0;
    }
    m_currentRow = row;
    m_currentTarget.Set(target);
    m_currentFresh = row >= 0;
}

bool BattleAIAttacks::TakeFreshAttack() {
    const bool fresh = m_currentFresh;
    m_currentFresh = false;
    return fresh;
}

// --- Tests toward a target ------------------------------------------------------------------------

f32 BattleAIAttacks::FacingFor(int32 direction) const {
    if (direction != 0) return direction < 0 ? -1.0f : 1.0f;
    return (m_owner && m_owner->IsFacingLeft()) ? -1.0f : 1.0f;
}

const BattleAIAttackParameters& BattleAIAttacks::RecordOf(int32 row, const BattleAIAttackEntry& entry, int32 index,
                                                          BattleAIAttackParameters* scratch) const {
    // The fairy form's rows are the fairy table's, which the fighter knows nothing of.
    if (!m_fairy && m_owner && m_owner->GetAIShotRecord(row, index, scratch)) return *scratch;
    return entry.m_params[index];
}

bool BattleAIAttacks::IsShotByRecord(int32 row) const {
    const BattleAIAttackEntry* entry = GetRow(row);
    BattleAIAttackParameters scratch;
    for (int32 i = 0; entry && i < BattleAIAttackEntry::kRecordCount; ++i) {
        if (&RecordOf(row, *entry, i, &scratch) == &scratch) return true;
    }
    return false;
}

f32 BattleAIAttacks::GapToBox(int32 row, f32 facing, const tbVector3& centre, const tbVector3& half,
                              const tbVector3& velocity, uint32 gapFlags) const {
    const BattleAIAttackEntry* entry = GetRow(row);
    if (!entry || !m_owner) return kChooserFar;
    const tbVector3 origin = m_owner->GetPosition();
    f32 best = kChooserFar;
    for (int32 r = 0; r < BattleAIAttackEntry::kRecordCount; ++r) {
        BattleAIAttackParameters scratch;
        const BattleAIAttackParameters& record = RecordOf(row, *entry, r, &scratch);
        if ((gapFlags & kGap_BodyOnly) &&
            (&record == &scratch || record.m_type == BattleAIAttackParameters::kProjectileAttack ||
             record.m_type == BattleAIAttackParameters::kGrenadeAttack))
            continue;
        ChooserPiece pieces[4];
        const int32 count = ChooserPieces(record, origin, facing, pieces);
        for (int32 i = 0; i < count; ++i) {
            const f32 t = (gapFlags & kGap_Lead) ? entry->m_time + pieces[i].time : 0.0f;
            best = std::min(best, ChooserPieceGap(pieces[i], centre + velocity * t, half));
            if (best <= 0.0f) return 0.0f;
        }
    }
    return best;
}

bool BattleAIAttacks::IsReachableAt(int32 row, const tbActor* target, int32 direction) const {
    if (!target) return false;
    tbVector3 centre, half;
    GetTargetBox(target, &centre, &half);
    return GapToBox(row, FacingFor(direction), centre, half, tbVector3(), 0) <= 0.0f;
}

bool BattleAIAttacks::IsReachableByBodyAt(int32 row, const tbActor* target, int32 direction) const {
    if (!target) return false;
    tbVector3 centre, half;
    GetTargetBox(target, &centre, &half);
    return GapToBox(row, FacingFor(direction), centre, half, tbVector3(), kGap_BodyOnly) <= 0.0f;
}

bool BattleAIAttacks::CanHitAt(int32 row, const tbActor* target, int32 direction) const {
    if (!IsReachableAt(row, target, direction)) return false;
    tbVector3 centre, half;
    GetTargetBox(target, &centre, &half);
    return GapToBox(row, FacingFor(direction), centre, half, GetTargetVelocity(target), kGap_Lead) <= 0.0f;
}

f32 BattleAIAttacks::GetArcScoreAt(int32 row, const tbActor* target, int32 direction) const {
    if (!target) return 0.0f;
    tbVector3 centre, half;
    GetTargetBox(target, &centre, &half);
    const f32 gap = GapToBox(row, FacingFor(direction), centre, half, GetTargetVelocity(target), kGap_Lead);
    return std::max(0.0f, 1.0f - gap / kArcFalloff);
}

bool BattleAIAttacks::PredictsHitAt(int32 row, const tbActor* target, int32 direction, f32* flight) const {
    const BattleAIAttackEntry* entry = GetRow(row);
    if (!entry || !target || !m_owner) return false;
    if (flight) *flight = 0.0f;
    bool flying = false;
    const tbVector3 origin = m_owner->GetPosition();
    const f32 facing = FacingFor(direction);
    const uint32 walls = m_fairy ? 0u : m_owner->GetAIShotBlockMask();
    for (int32 r = 0; r < BattleAIAttackEntry::kRecordCount; ++r) {
        BattleAIAttackParameters scratch;
        const BattleAIAttackParameters& record = RecordOf(row, *entry, r, &scratch);
        if (!IsChooserFlightKind(record.m_type)) continue;
        flying = true;
        tbVector3 where;
        if (!PredictFlight(record, origin, facing, target, &where)) continue;
        // A shot that meets a wall, a floor or an overhang on its way bursts there.
        const tbVector3 launch = PredictFlightPoint(record, origin, facing, 0.0f);
        if (walls && m_owner->IsLineBlocked(launch, where, walls)) continue;
        if (flight) {
            const bool straight = record.m_type == BattleAIAttackParameters::kProjectileAttack;
            const tbVector3 v = straight ? tbVector3(record.m_speedX, record.m_speedY, 0.0f) : record.m_velocity;
            const f32 speed = std::sqrt(v.x * v.x + v.y * v.y);
            const tbVector3 d = where - launch;
            *flight = speed > 0.0f ? std::sqrt(d.x * d.x + d.y * d.y) / speed : 0.0f;
        }
        return true;
    }
    return flying ? false : CanHitAt(row, target, direction);
}

f32 BattleAIAttacks::ScoreBox(const tbVector3& centre, const tbVector3& half) const {
    return ScoreBoxAgainst(centre, half, GetCurrentTarget());
}

f32 BattleAIAttacks::ScoreBoxAgainst(const tbVector3& centre, const tbVector3& half, const tbActor* target) {
    if (!target) return 0.0f;
    tbVector3 at, size;
    GetTargetBox(target, &at, &size);
    const f32 gx = std::max(0.0f, std::fabs(at.x - centre.x) - half.x - size.x);
    const f32 gy = std::max(0.0f, std::fabs(at.y - centre.y) - half.y - size.y);
    return std::max(0.0f, 1.0f - std::sqrt(gx * gx + gy * gy) / kArcFalloff);
}

f32 BattleAIAttacks::GetDistanceValue(int32 row, const tbActor* target) const {
    const BattleAIAttackEntry* entry = GetRow(row);
    if (!entry || !target || !m_owner) return kChooserFar;
    f32 reach = 0.0f;
    for (const BattleAIAttackParameters& record : entry->m_params) reach = std::max(reach, ChooserRecordReach(record));
    if (reach <= 0.0f) return kChooserFar;
    const tbVector3 d = target->GetPosition() - m_owner->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) / reach;
}

bool BattleAIAttacks::IsInRange(int32 row, const tbActor* target) const {
    const BattleAIAttackEntry* entry = GetRow(row);
    if (!entry || !target || !m_owner) return false;
    f32 reach = 0.0f;
    for (const BattleAIAttackParameters& record : entry->m_params) reach = std::max(reach, ChooserRecordReach(record));
    if (reach <= 0.0f) return true;
    const tbVector3 d = target->GetPosition() - m_owner->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= reach + entry->m_curve.m_c1;
}

bool BattleAIAttacks::AllowsBothDirections(const BattleAIOpportunity& o) {
    return (o.flags & kOpportunity_BothWays) != 0;
}

bool BattleAIAttacks::IsAlternativeOpen(int32 row, const BattleAIOpportunity& o, f32 skill) const {
    if (!PassesRowTest(row, skill) || !o.target) return false;
    if (IsReachableAt(row, o.target, 0)) return true;
    return AllowsBothDirections(o) && IsReachableAt(row, o.target, -int32(FacingFor(0)));
}

f32 BattleAIAttacks::EvaluateCurve(const BattleAIScoreCurve& curve, f32 distance) {
    const f32 x = std::max(0.0f, distance - curve.m_c2);
    const f32 far = std::max(curve.m_c1, 1e-3f), near = std::max(curve.m_c0, 1e-3f);
    const f32 sharpness = curve.m_second > 0.0f ? curve.m_second : 1.0f;
    const f32 u = std::min(1.0f, x / far);
    f32 shape = 0.0f;
    switch (curve.m_kind) {
        // Best close up, falling off toward the far distance.
        case 1: shape = std::pow(1.0f - u, sharpness); break;
        // The same at any distance.
        case 2: shape = 1.0f / sharpness; break;
        // Best at the near distance, nothing at none or twice as far.
        case 3: shape = std::pow(std::max(0.0f, 1.0f - std::fabs(x - near) / near), sharpness); break;
        // Growing with the distance: worth more the farther the target.
        case 4: shape = std::pow(u, 1.0f / sharpness); break;
        default: shape = 0.0f; break;
    }
    return curve.m_first * shape;
}

// --- Shared geometry ------------------------------------------------------------------------------

void BattleAIAttacks::GetTargetBox(const tbActor* target, tbVector3* centre, tbVector3* half) {
    *centre = target ? target->GetPosition() : tbVector3();
    *half = tbVector3(kChooserSmallHalf, kChooserSmallHalf, kChooserDepthHalf);
    const auto* player = dynamic_cast<const gkEnvPlayer*>(target);
    if (const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr) *half = body->GetHalfExtents();
}

tbVector3 BattleAIAttacks::GetTargetVelocity(const tbActor* target) {
    const auto* player = dynamic_cast<const gkEnvPlayer*>(target);
    const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr;
    if (!body) return tbVector3();
    tbVector3 v = body->GetLinearVelocity();
    // A fighter on the ground does not sink through it.
    if (player->IsOnGround() && v.y < 0.0f) v.y = 0.0f;
    return v;
}

bool BattleAIAttacks::SegmentHitsBox(const tbVector3& from, const tbVector3& to, const tbVector3& centre,
                                     const tbVector3& half, f32* fraction) {
    f32 enter = 0.0f, leave = 1.0f;
    for (int32 axis = 0; axis < 2; ++axis) {
        const f32 start = axis == 0 ? from.x : from.y, delta = axis == 0 ? to.x - from.x : to.y - from.y;
        const f32 low = (axis == 0 ? centre.x - half.x : centre.y - half.y) - start;
        const f32 high = (axis == 0 ? centre.x + half.x : centre.y + half.y) - start;
        if (delta == 0.0f) {
            if (low > 0.0f || high < 0.0f) return false;
            continue;
        }
        f32 a = low / delta, b = high / delta;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (fraction) *fraction = enter;
    return true;
}

tbVector3 BattleAIAttacks::PredictFlightPoint(const BattleAIAttackParameters& r, const tbVector3& origin, f32 facing,
                                              f32 t) {
    const tbVector3 launch(origin.x + facing * r.m_offsetX, origin.y + r.m_offsetY, origin.z);
    if (r.m_type == BattleAIAttackParameters::kProjectileAttack)
        return launch + tbVector3(facing * r.m_speedX * t, r.m_speedY * t, 0.0f);
    if (!IsChooserFlightKind(r.m_type)) return origin;
    const f32 x = r.m_velocity.x * t + 0.5f * r.m_gravity.x * t * t;
    const f32 y = r.m_velocity.y * t + 0.5f * r.m_gravity.y * t * t;
    return launch + tbVector3(facing * x, y, 0.0f);
}

bool BattleAIAttacks::PredictFlight(const BattleAIAttackParameters& record, const tbVector3& origin, f32 facing,
                                    const tbActor* target, tbVector3* where) {
    if (!target || !IsChooserFlightKind(record.m_type)) return false;
    tbVector3 centre, half;
    GetTargetBox(target, &centre, &half);
    const tbVector3 velocity = GetTargetVelocity(target);
    ChooserPiece pieces[4];
    const int32 count = ChooserPieces(record, origin, facing, pieces);
    f32 from = 0.0f;
    for (int32 i = 0; i < count; ++i) {
        // The target where it will be halfway through the piece, grown by how far it moves
        // over the piece.
        const f32 to = 2.0f * pieces[i].time - from;
        const f32 spread = 0.5f * (to - from);
        const tbVector3 at = centre + velocity * pieces[i].time;
        const tbVector3 grown(half.x + pieces[i].half.x + std::fabs(velocity.x) * spread,
                              half.y + pieces[i].half.y + std::fabs(velocity.y) * spread, half.z);
        f32 fraction = 0.0f;
        if (SegmentHitsBox(pieces[i].a, pieces[i].b, at, grown, &fraction)) {
            if (where) *where = pieces[i].a + (pieces[i].b - pieces[i].a) * fraction;
            return true;
        }
        from = to;
    }
    return false;
}
