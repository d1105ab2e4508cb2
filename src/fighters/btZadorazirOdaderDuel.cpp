// The computer rapier flier's lunge duel against a flier of his kind on the ground. Both lunges
// wind up for the same 0.4 s and then carry their fighter about ten units in a fifth of a
// second, so whoever starts second loses the trade: a lunge begun while the foe already winds
// up meets the foe's blade. So the computer starts its lunge as the foe's own ends, when the
// foe's next one cannot come before it, waits standing for a lunge wound up at it from beyond
// its reach, and meets one wound up within it with a parry pressed as it comes rather than a
// blade of its own.

#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btZadorazirOdader.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"

namespace {

/// How far across the foe may stand for the duel to take it on, and how far up or down.
constexpr f32 kDuelAcross = 16.0f, kDuelLevel = 1.5f;
/// How far a wound-up lunge reaches: its carry and its blade.
constexpr f32 kLungeDanger = 11.5f;
/// Within this much across the computer starts its own lunge at an open foe.
constexpr f32 kDuelStrikeReach = 9.0f;
/// The foe's wind-up left (seconds) when the parry is pressed against a lunge to come, and how
/// near a lunge under way must be for it.
constexpr f32 kParryLead = 0.12f, kParryNear = 6.0f;
constexpr f32 kLungeWindUp = 0.4f;

}  // namespace

int32 btZadorazirOdader::ReadAIDuel(f32* across) const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btZadorazirOdader*>(brain->GetTarget()) : nullptr;
    if (!foe || !foe->IsActiveAndAlive() || foe->IsFairyForm() || IsFairyForm()) return kAIDuel_None;
    const int32 foeState = foe->GetState().GetState();
    if (foeState >= kStateKOLaunch && foeState <= kStateRespawnWait) return kAIDuel_None;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) > kDuelAcross || std::fabs(d.y) > kDuelLevel) return kAIDuel_None;
    // A wall between them stops both lunges: a foe lunging into a block at the computer on its
    // far side held the computer waiting and parrying there for whole matches.
    if (IsLineBlocked(GetPosition(), foe->GetPosition(), kPhysMask_Firm)) return kAIDuel_None;
    *across = d.x;
    const bool charging = foeState == kStateLungeCharge, lunging = foeState == kStateLunge;
    if (!charging && !lunging) return std::fabs(d.x) <= kDuelStrikeReach ? kAIDuel_Open : kAIDuel_None;
    // The foe faces left with the computer on its left: it lunges at the computer.
    const bool atMe = foe->IsFacingLeft() == (d.x > 0.0f) || std::fabs(d.x) < 2.0f;
    if (!atMe) return kAIDuel_None;
    // Out of its reach it is waited for (a parry there would catch nothing and leave the
    // computer open as it ends); within it, parried as it comes.
    if (std::fabs(d.x) > kLungeDanger) return kAIDuel_Wait;
    const f32 windUpLeft = charging ? kLungeWindUp - foe->GetState().GetTimeInState() : 0.0f;
    // The parry is timed for a foe who lunges as a stream does; another computer's lunges are
    // left to the brain's own parries at its rate (two computers parrying every lunge of each
    // other stood in parries for whole matches).
    if (lunging ? std::fabs(d.x) < kParryNear : windUpLeft <= kParryLead)
        return brain->ReadsStreamOf(foe) ? kAIDuel_Parry : kAIDuel_None;
    return kAIDuel_Wait;
}

bool btZadorazirOdader::UpdateAICustomAttack(f32 dt) {
    m_aiWallStop.Age(dt);
    if (UpdateAIVault(dt)) return true;
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState();
    if (m_aiDuelLunge) {
        // The lunge's press is a tap: let go at once, so it goes as soon as it is wound up.
        m_aiInput.Release(B::kButton_Attack);
        if (state == kStateLungeCharge || state == kStateLunge || state == kStateLungeOutro) return true;
        m_aiDuelLunge = false;
    }
    f32 across = 0.0f;
    int32 read = IsOnGround() ? ReadAIDuel(&across) : kAIDuel_None;
    if (read != kAIDuel_Open) {
        m_aiDuelOpenSeen = false;
    } else if (!m_aiDuelOpenSeen) {
        // Whether it strikes into this opening is drawn once. A foe whose moves the brain reads
        // as a stream lunges again as soon as it is free, and is struck every time. Any other
        // only as its lunge ends, in a share of those that grows with the skill (its square:
        // level 5 a quarter, level 9 all): one free or reeling may parry by the time the lunge
        // comes, and two computers lunging into each other's parries stood in that loop.
        m_aiDuelOpenSeen = true;
        const BattleAIBrain* brain = GetBrain();
        const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
        const bool ending = foe && foe->GetState().GetState() == kStateLungeOutro;
        m_aiDuelOpenTaken = brain && (brain->ReadsStreamOf(foe) ||
                                      (ending && tbRandom::UnitF() < brain->GetSkill() * brain->GetSkill()));
    }
    if (read == kAIDuel_Open && !m_aiDuelOpenTaken) read = kAIDuel_None;
    // Not at a route jump's take-off over the void: the parry cuts the jump short.
    if (read == kAIDuel_Parry && GetBrain() && GetBrain()->IsParryFatal()) read = kAIDuel_None;
    if (read == kAIDuel_None || !CanAct() || state >= kStateFirstOwn) {
        if (m_aiDuelSteer) {
            for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Attack}) m_aiInput.Release(button);
            m_aiDuelSteer = false;
        }
        return false;
    }
    m_aiDuelSteer = true;
    const bool facingFoe = IsFacingLeft() == (across < 0.0f);
    switch (read) {
        case kAIDuel_Open:
            m_aiInput.Release(across < 0.0f ? B::kButton_Right : B::kButton_Left);
            if (!facingFoe) {
                // The charge does not turn a computer round: face the foe first.
                m_aiInput.Press(across < 0.0f ? B::kButton_Left : B::kButton_Right);
                return true;
            }
            m_aiInput.Release(B::kButton_Left);
            m_aiInput.Release(B::kButton_Right);
            m_aiInput.Press(B::kButton_Attack);
            m_aiDuelLunge = true;
            return true;
        case kAIDuel_Parry:
            m_aiInput.ReleaseAll();
            m_aiInput.Press(B::kButton_Parry, kAIDuelParryPress);
            return true;
        default:
            // Wound up at the computer: stand and wait for it.
            m_aiInput.Release(B::kButton_Left);
            m_aiInput.Release(B::kButton_Right);
            return true;
    }
}

bool btZadorazirOdader::AIQuery131(const BattleAIOpportunity& o) const {
    if (o.row != kAIStrikeRow && o.row != kAILungeRow) return true;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || foe->GetParryCount() == 0) return true;
    // His counter knocks a lunging foe up unhurt, and he is free before it lands: a lunge
    // begun at once came out as the foe landed, which parried it and countered in turn. Two
    // computer fliers stood in that loop for whole matches, each brain reading the other's
    // lunges, begun as soon as free, as a stream to strike into. A person who never parries
    // is still struck as the reel ends.
    const int32 state = foe->GetState().GetState();
    if (state != kStateHurt && state != kStateHurtHeavy) return true;
    return foe->GetHitStunTime() - foe->GetState().GetTimeInState() >= kLungeWindUp;
}

bool btZadorazirOdader::IsAIOwnMoveHeld() const {
    if (m_aiDuelLunge) return true;
    if (!IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn) return false;
    f32 across = 0.0f;
    const int32 read = ReadAIDuel(&across);
    return read == kAIDuel_Open ? !m_aiDuelOpenSeen || m_aiDuelOpenTaken : read != kAIDuel_None;
}
