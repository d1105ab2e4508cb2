#include "fighters/BattleAIBombKicks.h"

#include <algorithm>
#include <cmath>

#include "objects/Bomb.h"
#include "versus/BattleNavGraph.h"

namespace {

const BattleAIBombKicks::Kick kNoKick;

/// The big bomb flies off slower from the same strike.
f32 KickScale(const Bomb* bomb) { return bomb->GetKind() == Bomb::kKind_Big ? Bomb::kBigKickFactor : 1.0f; }

/// A bomb lying on a ground may sit a little into it: its own ground still catches it.
constexpr f32 kGroundSlack = 0.1f;

f32 GravityOf(const Bomb* bomb) {
    return bomb->GetKind() == Bomb::kKind_Light ? -Bomb::kLightGravity : -Bomb::kGravity;
}

}  // namespace

const BattleAIBombKicks::Kick& BattleAIBombKicks::Get(int32 row) const {
    return row >= 0 && row < BattleAIAttacks::kMaxRows ? m_kicks[row] : kNoKick;
}

void BattleAIBombKicks::Watch(Bomb* bomb, int32 row, int32 direction, f32 pressTime) {
    if (!bomb || row < 0 || row >= BattleAIAttacks::kMaxRows) return;
    // A press over an open watch comes once the last row's move is over, so that row can no
    // longer strike: it missed, as if its window had closed.
    if (m_row >= 0) ++m_kicks[m_row].missed;
    m_bomb.Set(bomb);
    m_row = row;
    m_direction = direction < 0 ? -1 : 1;
    m_timeLeft = pressTime + kWatchLate;
    m_velocity = bomb->GetVelocity();
    m_wasLit = bomb->GetState() == Bomb::kState_Lit;
}

void BattleAIBombKicks::Update(f32 dt) {
    if (m_row < 0) return;
    auto* bomb = dynamic_cast<Bomb*>(m_bomb.Get());
    m_timeLeft -= dt;
    if (!bomb || bomb->IsDestroyPending()) {
        m_row = -1;
        return;
    }
    if (m_timeLeft < 0.0f) {
        // Pressed at the bomb and it never struck: from where the brain stood, it does not reach.
        ++m_kicks[m_row].missed;
        m_row = -1;
        return;
    }
    const tbVector3 v = bomb->GetVelocity();
    const tbVector3 dv = v - m_velocity;
    m_velocity = v;
    if (dv.x * dv.x + dv.y * dv.y < kStruckSpeed * kStruckSpeed) return;
    // A strike from above bounces the bomb where it lies (and lights an unlit one); any other
    // sends it off, the way the row faced.
    Kick& kick = m_kicks[m_row];
    const f32 scale = KickScale(bomb);
    const f32 n = f32(kick.seen);
    kick.across = (kick.across * n + v.x * f32(m_direction) / scale) / (n + 1.0f);
    kick.up = (kick.up * n + v.y / scale) / (n + 1.0f);
    ++kick.seen;
    kick.missed = 0;
    if (!m_wasLit) {
        if (bomb->GetState() == Bomb::kState_Lit)
            ++kick.lit;
        else
            ++kick.unlit;
    }
    m_row = -1;
}

bool BattleAIBombKicks::Landing(int32 row, const Bomb* bomb, int32 direction, f32* across, f32* time) const {
    const Kick& kick = Get(row);
    if (!bomb || kick.seen == 0 || kick.up <= 0.0f) return false;
    // Back down to the height it was struck at.
    const f32 scale = KickScale(bomb);
    *time = 2.0f * kick.up * scale / GravityOf(bomb);
    *across = kick.across * scale * *time * f32(direction < 0 ? -1 : 1);
    return true;
}

bool BattleAIBombKicks::LandingOn(int32 row, const Bomb* bomb, int32 direction, const BattleNavGraph& graph,
                                  tbVector3* at, f32* time) const {
    const Kick& kick = Get(row);
    if (!bomb || kick.seen == 0 || kick.up <= 0.0f) return false;
    const f32 scale = KickScale(bomb), gravity = GravityOf(bomb);
    const f32 vx = kick.across * scale * f32(direction < 0 ? -1 : 1), vy = kick.up * scale;
    const tbVector3 from = bomb->GetPosition();
    const f32 bottom = from.y - Bomb::kHalfSize;
    // The bottom's height is a parabola: each ground it comes down onto is the later root of
    // reaching that ground's top, and the first such landing within a ground's run is where it
    // stops (it rises through the one-way platforms it passes under).
    f32 best = -1.0f;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        const f32 drop = bottom - s.y;
        if (drop < -kGroundSlack && s.y > bottom + vy * vy / (2.0f * gravity)) continue;
        const f32 t = (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * gravity * drop))) / gravity;
        const f32 x = from.x + vx * t;
        if (x < s.left - Bomb::kHalfSize || x > s.right + Bomb::kHalfSize) continue;
        if (best < 0.0f || t < best) {
            best = t;
            *at = tbVector3(x, s.y + Bomb::kHalfSize, from.z);
        }
    }
    if (best < 0.0f) return false;
    *time = best;
    return true;
}

bool BattleAIBombKicks::IsWorthTrying(int32 row) const {
    const Kick& kick = Get(row);
    return kick.seen == 0 && kick.missed < kMissLimit;
}

bool BattleAIBombKicks::MayLight(int32 row) const {
    const Kick& kick = Get(row);
    return kick.lit > 0 || kick.unlit < kUnlitLimit;
}
