#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIRecordSlot.h"
#include "fighters/BattleAISteer.h"
#include "fighters/btPlayer.h"
#include "combat/AttackShape.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "pickups/Pickup.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

namespace {

constexpr f32 kRespawnWaitMin = 0.3f;
constexpr f32 kRespawnWaitMax = 1.2f;

/// The reaction time: from the slowest (no skill) to the quickest (full skill), with a random
/// spread that narrows as the skill grows.
constexpr f32 kReactionSlow = 0.55f;
constexpr f32 kReactionQuick = 0.1f;
constexpr f32 kReactionSpread = 0.2f;
/// The parry rate before the skill blend: a brain of no skill parries about one threat in ten.
constexpr f32 kParryBase = 0.1f;
constexpr f32 kParryBest = 0.98f;
/// A threat this soon is parried now; the parry itself is pressed this long.
constexpr f32 kParryWindow = 0.22f;
constexpr f32 kParryPress = 0.05f;
/// How long a brain of no skill must have seen a threat before it may parry it.
constexpr f32 kParrySightSlow = 0.12f;
/// An opponent in the air more than this far above, whose blow only the notes foretell, is not
/// parried.
constexpr f32 kParryGuessHeight = 4.0f;
/// The step at which a carried body is checked against shots in flight (a frame).
constexpr f32 kCarryLookStep = 1.0f / 60.0f;
/// A shot faster than this along the ground may be jumped over (at full skill, this share of
/// the time).
constexpr f32 kDodgeSpeed = 8.0f;
constexpr f32 kDodgeRate = 0.8f;
/// A move that keeps the fighter busy longer than this is a risk near a free opponent: its
/// score falls by this share for each second more, at full skill.
constexpr f32 kCommitFree = 0.4f;
constexpr f32 kCommitWeight = 2.0f;
/// The opponent counts as near within the first distance, not at all past the second.
constexpr f32 kCommitNear = 5.0f;
constexpr f32 kCommitFar = 10.0f;
/// A row strikes when its arc score is at least this: a no-skill brain swings at near misses.
constexpr f32 kReadyArcLow = 0.55f;
/// A row stays pressed at least this long; between two rows the brain waits this long (less
/// with skill).
constexpr f32 kMinPress = 0.06f;
constexpr f32 kAttackPauseLow = 0.6f;
constexpr f32 kAttackPauseHigh = 0.15f;
/// Where the brain stands for a row: this share of the row's reach from the target.
constexpr f32 kStandShare = 0.55f;
/// A long reach (a throw across the arena) is used from no farther than this, a short one from
/// no nearer.
constexpr f32 kStandMin = 0.8f;
constexpr f32 kStandMax = 5.0f;
/// The stuck guard: a fighter that has moved less than this for this long goes somewhere else.
constexpr f32 kStillDistance = 0.4f;
constexpr f32 kStillLimit = 1.2f;
constexpr f32 kWanderReach = 6.0f;
constexpr f32 kWanderTime = 1.5f;
/// Jump held this many updates on the ground has started nothing.
constexpr int32 kGroundJumpHoldFrames = 2;
/// The recovery move's special is held this long.
constexpr f32 kRecoverPress = 0.1f;
/// A leader or an attacker counts as this much nearer (world units, at full skill).
constexpr f32 kLeaderPull = 8.0f;
constexpr f32 kAttackerPull = 10.0f;
/// A row that lands this much before the target could strike is worth this share more at full
/// skill; one that would not, this share less.
constexpr f32 kSafeMargin = 0.05f;
constexpr f32 kSafeBonus = 1.0f;
constexpr f32 kUnsafeCut = 0.7f;
/// A brain keeps out of reach of an opponent that could strike within this.
constexpr f32 kKeepAwayLook = 0.5f;
/// The share of thinks in which a brain of full skill keeps out of a free opponent's reach.
constexpr f32 kKeepAwayRate = 0.9f;
/// In the thinks it fights up close (a share that rises with the skill to this power), a brain
/// stands no farther than this from its target whatever its row's reach, and does not keep
/// away: from up close its rows land and its parries catch, where a brain standing off at the
/// edge of a reach is struck by an opponent who walks in swinging.
constexpr f32 kCloseFightPower = 2.0f;
constexpr f32 kCloseStand = 1.2f;
/// An opponent free for less than this since its last move is swinging away.
constexpr f32 kSwingingFree = 0.5f;
/// A guard this near its point (across) is there.
constexpr f32 kGuardAtPoint = 1.0f;
/// A no-skill brain's choice is this noisy (a share of each score).
constexpr f32 kChoiceNoise = 0.8f;

f32 Roll() { return tbRandom::UnitF(); }

int32 SideSign(f32 v) { return v < 0.0f ? -1 : 1; }

/// The octant of a direction: 0 right, 2 up, 4 left, 6 down.
int32 Octant(f32 dx, f32 dy) {
    if (dx == 0.0f && dy == 0.0f) return 0;
    const f32 turn = std::atan2(dy, dx) / (2.0f * 3.14159265f);
    return int32(std::lround(turn * 8.0f + 8.0f)) % 8;
}

bool IsFighting(const btPlayer* f) { return f && f->IsActive() && !f->IsInDeathState(); }

/// Whether a blow has the fighter now: reeling from it, or within the recovery window it leaves.
bool IsBlown(const btPlayer* f) { return f->GetRecoveryWindow() > 0.0f || f->IsInBlowState(); }

}  // namespace

BattleAIBrain::BattleAIBrain(int32 difficulty) : m_difficulty(difficulty) {
    for (f32& t : m_rowStartup) t = -1.0f;
    for (f32& t : m_rowCommitment) t = -1.0f;
    SetLevel(difficulty + 1);
}

void BattleAIBrain::SetLevel(int32 level) {
    m_difficulty = level > 0 ? level - 1 : 0;
    m_skills = BattleAISkills::ForLevel(m_difficulty + 1);
    m_skill = m_skills.general;
}

void BattleAIBrain::Attach(btPlayer* fighter, int32 character) {
    m_fighter = fighter;
    m_input = fighter ? &fighter->GetAIInput() : nullptr;
    if (character >= 0) m_profile.Fill(character);
}

void BattleAIBrain::Init(btPlayer* fighter, int32 characterNumber) {
    m_fighter = fighter;
    m_input = fighter ? &fighter->GetAIInput() : nullptr;
    m_profile.Fill(characterNumber - 1);
    // The first think comes after one reaction time, as a player's would.
    m_thinkTimer = DrawReactionTime();
}

f32 BattleAIBrain::DrawReactionTime() {
    const f32 base = kReactionSlow + (kReactionQuick - kReactionSlow) * m_skills.reaction;
    return base + kReactionSpread * (1.0f - m_skills.reaction) * Roll();
}

f32 BattleAIBrain::GetGuardSightTime() const {
    return kReactionSlow + (kReactionQuick - kReactionSlow) * m_skills.guard;
}

f32 BattleAIBrain::GetParryRate() const {
    if (m_parryMode == kParry_Always) return 1.0f;
    if (m_parryMode == kParry_Never) return 0.0f;
    // Rising faster toward the top: the last steps are where a parry decides most.
    return (kParryBase + (1.0f - kParryBase) * m_skills.parry * std::sqrt(m_skills.parry)) * kParryBest;
}

void BattleAIBrain::SetOpportunity(const BattleAIOpportunity& o) {
    m_opportunity = o;
    m_target.Set(o.target);
    m_opportunityTime = 0.0f;
}

void BattleAIBrain::SwitchRow(int32 row) {
    if (!m_fighter || row < 0 || row >= m_fighter->GetAttacks().GetRowCount()) return;
    m_opportunity.row = row;
    m_fighter->GetAttacks().SetCurrentAttack(row, m_target.Get());
}

void BattleAIBrain::ClearPlan() {
    m_opportunity = BattleAIOpportunity();
    m_target.Set(nullptr);
    m_pressRow = -1;
    m_pressTime = 0.0f;
    m_pressDelay = 0.0f;
    m_opportunityTime = 0.0f;
    if (m_fighter) {
        m_fighter->GetAttacks().SetHold(false);
        m_fighter->GetAttacks().SetCurrentAttack(-1, nullptr);
    }
    if (m_input) m_input->ReleaseAll();
}

void BattleAIBrain::TrackSpeedX(f32 dt) {
    const f32 x = m_fighter->GetPosition().x;
    m_speedX = m_hasLastX && dt > 0.0f ? (x - m_lastX) / dt : 0.0f;
    m_lastX = x;
    m_hasLastX = true;
}

// --- The think step ---------------------------------------------------------------------------

void BattleAIBrain::Update(f32 dt) {
    ++m_calls.updates;
    if (m_respawnWait > 0.0f) m_respawnWait -= dt;
    if (!m_input || !m_fighter || m_padScripted) return;
    m_input->Update(dt);
    btPlayer* self = m_fighter;
    TrackSpeedX(dt);
    const bool specialOpen = self->GetFlags().HasAnyFlag(btPlayer::kAllow_Special);
    m_specialJustOpen = specialOpen && !m_specialWasOpen;
    m_specialWasOpen = specialOpen;
    if (!IsFighting(self) || m_held) {
        // Knocked out or waiting off the arena: nothing to press until the fighter is back.
        m_input->ReleaseAll();
        m_navigator.Reset();
        m_opportunity.valid = false;
        m_pressRow = -1;
        m_climbUsed = false;
        m_climbRow = -1;
        m_recoverAge = -1.0f;
        m_offStagePressed = false;
        m_offStageFirst = btPlayer::kAIOffStage_None;
        m_offStageDownHold = 0.0f;
        // Nor is the flight counted on: the first press off the arena times itself from when
        // the fighter leaves the ground once it is free again.
        m_airborneCount = 0;
        return;
    }
    if (self->IsOnGround()) {
        const bool wasOnGround = m_hasGround && m_airborneCount == 0;
        m_groundSpeedX = wasOnGround && dt > 0.0f ? (self->GetPosition().x - m_lastGround.x) / dt : 0.0f;
        m_airborneCount = 0;
        m_lastGround = self->GetPosition();
        m_hasGround = true;
        m_climbUsed = false;
        m_climbRow = -1;
        m_recoverAge = -1.0f;
        m_offStagePressed = false;
        m_offStageFirst = btPlayer::kAIOffStage_None;
        m_offStageDownHold = 0.0f;
        m_blownSinceGround = false;
    } else {
        m_groundSpeedX = 0.0f;
        ++m_airborneCount;
        if (IsBlown(self)) m_blownSinceGround = true;
        if (m_recoverAge >= 0.0f) m_recoverAge += dt;
    }
    m_attackCooldown = std::max(0.0f, m_attackCooldown - dt);
    m_closeIn = std::max(0.0f, m_closeIn - dt);
    m_opportunityTime += dt;

    // The target may have gone since the last think.
    auto* target = dynamic_cast<btPlayer*>(m_target.Get());
    if (m_opportunity.valid && !IsFighting(target)) {
        m_opportunity.valid = false;
        m_thinkTimer = 0.0f;
    }
    m_opportunity.target = m_opportunity.valid ? target : nullptr;

    m_threats.Update(self, dt);
    WatchStream(dt);
    m_bombKicks.Update(dt);
    WatchRowStartup(dt);
    WatchParry();
    m_dodgeHold = std::max(0.0f, m_dodgeHold - dt);
    if (!self->IsAIOwnMoveHeld()) {
        if (TryParry()) return;
        if (TryPunish() || TryAnswerStream()) {
            UpdateRowPress(dt);
            KeepFallOffKill();
            return;
        }
    }

    if (self->UpdateAICustomAttack(dt)) {
        UpdateRowPress(dt);
        return;
    }
    WatchArrival();
    m_thinkTimer -= dt;
    if (m_thinkTimer <= 0.0f) {
        Think();
        m_thinkTimer = DrawReactionTime();
    }
    TryStrikeItem();
    UpdateRowPress(dt);
    Travel(dt);
    KeepFallOffKill();
}

btPlayer* BattleAIBrain::ChooseTarget() {
    btPlayer* self = m_fighter;
    auto* screen = dynamic_cast<gkEnv*>(self->GetEnv());
    if (!screen) return nullptr;
    const auto* battle = static_cast<const BattleManager*>(screen->GetBattleManager());
    // The one whose move or object is about to strike us.
    int32 attacker = -1;
    if (const BattleAIThreatObjects::Threat* first = m_threats.GetFirstImpact()) attacker = first->owner;
    btPlayer* best = nullptr;
    f32 bestScore = 0.0f;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        gkEnvPlayer* player = screen->GetPlayer(slot);
        auto* other = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
        if (!IsFighting(other) || other == self || other->GetTeam() == self->GetTeam()) continue;
        const tbVector3 d = other->GetPosition() - self->GetPosition();
        f32 score = -std::sqrt(d.x * d.x + d.y * d.y);
        if (battle && battle->IsLeader(slot)) score += kLeaderPull * m_skills.choice;
        if (slot == attacker) score += kAttackerPull * m_skills.choice;
        // Staying on one target is worth a little: a brain that flips between two gets nowhere.
        if (other == m_target.Get()) score += 2.0f;
        score += (1.0f - m_skills.choice) * 6.0f * (Roll() - 0.5f);
        if (!best || score > bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

int32 BattleAIBrain::CountFoes() const {
    const btPlayer* self = m_fighter;
    auto* screen = dynamic_cast<gkEnv*>(self->GetEnv());
    if (!screen) return 0;
    int32 count = 0;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        gkEnvPlayer* player = screen->GetPlayer(slot);
        const auto* other = player ? dynamic_cast<const btPlayer*>(player->GetActor()) : nullptr;
        if (IsFighting(other) && other != self && other->GetTeam() != self->GetTeam()) ++count;
    }
    return count;
}

int32 BattleAIBrain::ChooseRow(btPlayer* target, uint8* flags, bool* reaches, bool* lands) {
    btPlayer* self = m_fighter;
    BattleAIAttacks& attacks = self->GetAttacks();
    const tbVector3 d = target->GetPosition() - self->GetPosition();
    const f32 distance = std::sqrt(d.x * d.x + d.y * d.y);
    const int32 toward = SideSign(d.x);
    tbVector3 half, centre;
    BattleAIAttacks::GetTargetBox(self, &centre, &half);
    uint8 f = 0;
    if (d.y < -2.0f * half.y) f |= BattleAIAttacks::kOpportunity_Below;
    if (self->IsOnGround() || m_airborneCount < 2) f |= BattleAIAttacks::kOpportunity_BothWays;
    if (!target->IsOnGround()) f |= BattleAIAttacks::kOpportunity_TargetAirborne;
    if (target->GetState().GetState() >= btPlayer::kStateFirstOwn) f |= BattleAIAttacks::kOpportunity_TargetAttacking;

    int32 bestRow = -1;
    f32 bestScore = 0.0f;
    bool bestReach = false, bestLands = false;
    const f32 open = TargetOpenTime(target);
    const f32 foeTime = FoeStrikeTime(target);
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        if (!entry || !entry->m_enabled || !attacks.PassesRowTest(row, m_skill)) continue;
        BattleAIOpportunity o;
        o.target = target;
        o.row = row;
        o.flags = f;
        o.valid = true;
        if (!self->AIQuery138(o) || !self->AIQuery140(o)) continue;
        const bool strikes = attacks.GetDistanceValue(row, target) < 1.0e5f;
        const f32 wish = self->AIQuery133(o);
        f32 score = 0.0f;
        bool reach = false;
        bool lands = false;
        if (!strikes) {
            // A move that strikes nowhere (a summons, a transformation) is worth what the
            // fighter wishes for it.
            score = wish;
            reach = wish > 0.0f;
            lands = reach;
        } else {
            reach = attacks.IsReachableAt(row, target, toward) || self->AIQuery132(o) || self->AIQuery135(o) != 0;
            const bool hit = attacks.PredictsHitAt(row, target, toward);
            const f32 arc = attacks.GetArcScoreAt(row, target, toward);
            const f32 curve = std::max(0.05f, BattleAIAttacks::EvaluateCurve(entry->m_curve, distance));
            score = curve * (hit ? 1.0f : (reach ? 0.7f : 0.2f + 0.3f * arc)) + 0.5f * wish;
            reach = reach || hit;
            lands = hit;
        }
        if (score <= 0.0f) continue;
        // A row used again and again is worth less, one seldom tried a little more: a player
        // mixes their moves up.
        score /= 1.0f + f32(attacks.GetRepeatCount(row));
        score *= RarityBonus(row) * RowSuccess(row);
        // A skilled brain weighs whether the row would land before the target could answer.
        if (strikes && m_skills.caution > 0.0f) {
            const f32 hit = RowHitTime(row, target, toward);
            if (hit >= 0.0f)
                score *= hit + kSafeMargin < foeTime ? 1.0f + kSafeBonus * m_skills.caution
                                                     : 1.0f - kUnsafeCut * m_skills.caution;
        }
        // A long move next to a free opponent is a long time to be struck in.
        if (open <= 0.0f && m_rowCommitment[row] > kCommitFree) {
            const f32 near = std::clamp((kCommitFar - distance) / (kCommitFar - kCommitNear), 0.0f, 1.0f);
            score /= 1.0f + kCommitWeight * (m_rowCommitment[row] - kCommitFree) * near * m_skills.caution;
        }
        score *= 1.0f + kChoiceNoise * (1.0f - m_skills.choice) * (Roll() - 0.5f) * 2.0f;
        // Variety: a little randomness even at full skill, so every row gets its turn.
        score *= 0.85f + 0.3f * Roll();
        if (bestRow < 0 || score > bestScore) {
            bestRow = row;
            bestScore = score;
            bestReach = reach;
            bestLands = lands;
        }
    }
    *flags = f;
    *reaches = bestReach;
    *lands = bestLands;
    return bestRow;
}

void BattleAIBrain::Think() {
    ++m_calls.thinks;
    m_chooseMovement = true;
    btPlayer* self = m_fighter;
    m_aimOffset = tbVector3(GetAimError() * (Roll() * 2.0f - 1.0f), 0.0f, 0.0f);
    // One draw for both: a think that fights up close keeps away in none of its moments.
    const f32 stance = Roll();
    m_keepAway = stance < kKeepAwayRate * m_skills.stance;
    m_fightClose = stance < std::pow(m_skills.stance, kCloseFightPower);
    if (auto* foe = dynamic_cast<btPlayer*>(m_target.Get())) PlanCloseIn(foe);
    // A row being pressed is seen through before the brain thinks again.
    if (m_pressRow >= 0) return;
    btPlayer* target = ChooseTarget();
    if (!target) {
        m_opportunity.valid = false;
        m_target.Set(nullptr);
        return;
    }
    if (target != m_target.Get()) m_opportunityTime = 0.0f;
    m_target.Set(target);
    uint8 flags = 0;
    bool reach = false, lands = false;
    const int32 row = m_moveOnly ? -1 : ChooseRow(target, &flags, &reach, &lands);
    BattleAIAttacks& attacks = self->GetAttacks();
    if (row != m_opportunity.row || !m_opportunity.valid) {
        m_opportunityTime = 0.0f;
        attacks.SetCurrentAttack(row, target);
    }
    m_opportunity.valid = true;
    m_opportunity.target = target;
    m_opportunity.row = row;
    m_opportunity.flags = flags;
    m_opportunity.moveKind = BattleAIOpportunity::kMove_Approach;
    // A battle item worth the trip goes before the fight, unless a row lands now: a row whose
    // reach only the fighter's hook vouches for (a shooter's every row "reaches"), or whose shot
    // meets a wall on its way, lands nothing. Such a row looks over the arena before its roll,
    // so that a match without items draws the numbers it drew when it went to the fight.
    if (!reach)
        ChooseItem();
    else if (!lands)
        ChooseItem(true);
    else
        ChooseBombByTarget();
    if (m_itemTarget.Get() && (!lands || IsBombByTarget(m_itemTarget.Get()))) return;
    // A row would hold the fighter where a bomb is about to go off.
    if (row < 0 || m_attackCooldown > 0.0f || m_clearingBomb) return;

    int32 direction = SideSign(target->GetPosition().x - self->GetPosition().x);
    if (!IsRowReady(row, target, direction)) return;
    // On its way to the ledge a guard starts nothing: any swing holds it short of the ledge
    // (and a shot from afar at a climbing opponent seldom stops it).
    if (m_guarding && !m_atGuardPoint) return;
    // A fighter whose hook found another way in (off a wall, say) keeps its own direction.
    if (attacks.GetCurrentWord() != 0 && attacks.GetDirectionValue() != 0.0f)
        direction = SideSign(attacks.GetDirectionValue());
    // The fighter's own last words: whether now is the time, and its final test.
    if (!IsRowSafe(row, target, direction)) return;
    // Off the ground of its own accord over a fall that is lost (walked off a lip, a route's
    // jump or drop across a side gap), no strike goes: the drift is what carries it across.
    if (IsOverOwnLostFall()) return;
    if (IsRowRisky(row, direction)) {
        StrikeFromOtherSide(target, row, direction);
        return;
    }
    if (IsStuckMissing(row)) return;
    if (!self->AIQuery134(m_opportunityTime)) return;
    if (m_opportunity.row != row) return;  // a hook switched the row: it goes next think
    if (!self->AIQuery131(m_opportunity)) return;
    // A row started because the brain's own notes said it reaches (not by a hook's other way
    // in, nor at an item) tells whether that reach holds from here.
    const bool plain = attacks.PredictsHitAt(row, target, direction);
    StartRow(row, direction);
    m_watchPlain = plain;
}

bool BattleAIBrain::IsRowReady(int32 row, btPlayer* target, int32 direction) const {
    const btPlayer* self = m_fighter;
    const BattleAIAttacks& attacks = self->GetAttacks();
    if (attacks.GetDistanceValue(row, target) >= 1.0e5f) {
        BattleAIOpportunity o = m_opportunity;
        o.row = row;
        return self->AIQuery133(o) > 0.5f;
    }
    if (attacks.PredictsHitAt(row, target, direction)) return true;
    // Another way in that the fighter knows (off a wall, say) goes when the fighter marked it or
    // the strike comes close.
    BattleAIOpportunity o = m_opportunity;
    o.row = row;
    if (self->AIQuery135(o) != 0 &&
        (attacks.GetCurrentWord() != 0 || attacks.GetArcScoreAt(row, target, direction) >= kReadyArcLow))
        return true;
    // A less skilled brain swings at near misses too.
    const f32 needed = kReadyArcLow + (1.0f - kReadyArcLow) * m_skills.caution;
    return m_skills.caution < 1.0f && attacks.GetArcScoreAt(row, target, direction) >= needed &&
           Roll() < 1.0f - m_skills.caution;
}

void BattleAIBrain::StartRow(int32 row, int32 direction) {
    btPlayer* self = m_fighter;
    BattleAIAttacks& attacks = self->GetAttacks();
    const BattleAIAttackEntry* entry = attacks.GetRow(row);
    if (!entry) return;
    ++m_calls.attacks;
    // A row pressed before the last one's watch was over counts as tried (one that never got
    // under way goes well nowhere).
    if (m_startupWatch >= 0.0f) FinishRowWatch();
    if (row < BattleAIAttacks::kMaxRows) {
        ++m_calls.rowStarts[row];
        ++m_rowUses[row];
    }
    attacks.QueueRow(row, direction);
    attacks.SetDirectionValue(f32(direction));
    attacks.SetHold(true);
    m_opportunity.moveKind = BattleAIOpportunity::kMove_Attack;
    m_pressRow = row;
    m_startupRow = row;
    m_startupWatch = 0.0f;
    m_startupStrike = true;
    m_startupEntered = false;
    m_watchHit = false;
    m_watchPlain = false;
    m_watchHurt = false;
    const auto* foe = dynamic_cast<const btPlayer*>(m_target.Get());
    m_watchHealth = foe ? foe->GetCombat().GetHealth() : 0.0f;
    m_pressDirection = direction;
    m_pressDelay = 0.0f;
    m_pressStarted = false;
    m_chargeLetGo = false;
    // Turn toward the target first unless the move goes straight up or down.
    if (!(entry->m_flags & BattleAIAttacks::kRow_Vertical) && (direction < 0) != self->IsFacingLeft()) {
        m_input->Release(direction < 0 ? BattleAICommandInput::kButton_Right : BattleAICommandInput::kButton_Left);
        m_input->Press(direction < 0 ? BattleAICommandInput::kButton_Left : BattleAICommandInput::kButton_Right,
                       kMinPress);
        // The move's buttons come once the fighter has turned: pressed together, the move may
        // start facing the old way.
        m_pressDelay = kTurnDelay;
    }
    // An air move from the ground jumps first.
    const bool airOnly =
        (entry->m_flags & BattleAIAttacks::kRow_Air) && !(entry->m_flags & BattleAIAttacks::kRow_Ground);
    if (airOnly && self->IsOnGround()) {
        m_input->Press(BattleAICommandInput::kButton_Jump, kAirStartDelay * 2.0f);
        m_pressDelay = std::max(m_pressDelay, kAirStartDelay);
    }
    // Moves that charge are held for the fighter's charge time; the others for the row's time.
    const bool charged = entry->IsCharged();
    m_pressTime = std::max(kMinPress, charged ? self->GetChargeTime() + kMinPress : entry->m_time);
}

bool BattleAIBrain::IsChargeHeld() const {
    const BattleAIAttackEntry* entry = m_pressRow >= 0 ? m_fighter->GetAttacks().GetRow(m_pressRow) : nullptr;
    return entry && entry->IsCharged();
}

void BattleAIBrain::UpdateRowPress(f32 dt) {
    if (m_pressRow < 0) return;
    btPlayer* self = m_fighter;
    BattleAIAttacks& attacks = self->GetAttacks();
    const BattleAIAttackEntry* entry = attacks.GetRow(m_pressRow);
    if (!entry) {
        m_pressRow = -1;
        return;
    }
    if (m_pressDelay > 0.0f) {
        m_pressDelay -= dt;
        return;
    }
    if (!m_pressStarted) {
        // Which buttons a row takes follows its class: the item button's specials, the down
        // moves, the charged moves (held for the charge) and the plain attacks (a tap).
        m_pressStarted = true;
        const tbActor* target = m_target.Get();
        const f32 dy = target ? target->GetPosition().y - self->GetPosition().y : 0.0f;
        const bool charged = entry->IsCharged();
        using B = BattleAICommandInput;
        // Classes 10 and 11 aim the attack up and down, 13 and 14 the item button's special.
        const bool aimUp = entry->m_class == 10 || entry->m_class == 13;
        const bool aimDown = entry->m_class == 11 || entry->m_class == 14;
        switch (entry->m_class) {
            case 1:
            case 13:
            case 14: m_input->Press(B::kButton_Item, kMinPress); break;
            case 2:
            case 3: m_input->Press(B::kButton_Down, m_pressTime); break;
            case 12:
                m_input->Press(B::kButton_Down, m_pressTime);
                m_input->Press(B::kButton_Attack, kMinPress);
                break;
            default: m_input->Press(B::kButton_Attack, charged ? m_pressTime : kMinPress); break;
        }
        if (aimDown) {
            m_input->Release(B::kButton_Up);
            m_input->Press(B::kButton_Down, m_pressTime);
        } else if (aimUp || (entry->m_class != 2 && entry->m_class != 3 && entry->m_class != 12 && dy > kAimHeight)) {
            m_input->Release(B::kButton_Down);
            m_input->Press(B::kButton_Up, m_pressTime);
        }
        // The fighter's own buttons for the move (a direction to fly, say).
        self->BeginAIAttack(m_pressRow);
    }
    // A press whose move has been and gone holds nothing but a charge that will not fill in time.
    if (m_pressTime > 0.0f && self->IsAIRowPressSpent(m_pressRow)) m_pressTime = 0.0f;
    if (m_pressTime > 0.0f) {
        // A charge held as the fighter walks on may bring it near an end that kills: it lets go
        // before the charge is full, whose move (a dash) would carry it over.
        if (entry->IsCharged() && IsChargeRisky(m_pressRow)) {
            AbandonRow();
            return;
        }
        m_pressTime -= dt;
        return;
    }
    // A charged move lets go of attack first: the fighter reads the release with the aim still
    // held (up for a leap, say), and the rest lets go on the next update.
    const bool chargedRow = entry->IsCharged();
    if (chargedRow && !m_chargeLetGo) {
        m_input->Release(BattleAICommandInput::kButton_Attack);
        m_chargeLetGo = true;
        return;
    }
    m_chargeLetGo = false;
    // The row's time is over: let go, and wait before the next.
    for (int32 button : {BattleAICommandInput::kButton_Item, BattleAICommandInput::kButton_Down,
                         BattleAICommandInput::kButton_Attack, BattleAICommandInput::kButton_Up})
        m_input->Release(button);
    attacks.SetHold(false);
    self->OnAIAttackEnd(m_pressRow);
    m_pressRow = -1;
    m_opportunity.moveKind = BattleAIOpportunity::kMove_Approach;
    m_attackCooldown = kAttackPauseLow + (kAttackPauseHigh - kAttackPauseLow) * m_skills.pace;
    m_thinkTimer = std::min(m_thinkTimer, m_attackCooldown);
}

void BattleAIBrain::FaceTarget(BattleAICommandInput& input, const tbActor* target, f32 press) const {
    if (!target) return;
    using B = BattleAICommandInput;
    // Not toward an end that kills close by: the tap that turns the fighter runs it a few frames,
    // and on the lip that is over it.
    const int32 face = target->GetPosition().x < m_fighter->GetPosition().x ? -1 : 1;
    if ((face < 0) != m_fighter->IsFacingLeft() && !m_navigator.IsEdgeDeadly(m_fighter, face, kEdgeStop))
        input.Press(face < 0 ? B::kButton_Left : B::kButton_Right, press);
}

void BattleAIBrain::FaceParriedFoe(const BattleAIThreatObjects::Threat& threat) {
    if (!m_fighter->IsAIParryTurnedToFoe()) return;
    const tbActor* foe = threat.move ? threat.object : nullptr;
    auto* screen = dynamic_cast<gkEnv*>(m_fighter->GetEnv());
    if (!foe && screen && threat.owner >= 0 && threat.owner < gkEnv::kPlayerMax)
        if (gkEnvPlayer* player = screen->GetPlayer(threat.owner)) foe = player->GetActor();
    // Held only as long as the parry's press: the parry turns to it as it begins and never runs.
    FaceTarget(*m_input, foe, kParryPress);
}

bool BattleAIBrain::TryParry() {
    // Only a fighter free to act can parry: no chance is spent while it cannot.
    if (!m_fighter->CanAct()) return false;
    // The soonest threat due within the window that the brain has not yet decided on, sure of
    // its time and seen for the reaction time of a parry; the chance is drawn once a threat.
    const BattleAIThreatObjects::Threat* due = nullptr;
    for (int32 i = 0; i < m_threats.GetCount(); ++i) {
        const BattleAIThreatObjects::Threat& t = m_threats.Get(i);
        if (t.impact < 0.0f || t.impact > kParryWindow || t.unsure || t.id == m_parryThreat) continue;
        // A stream's move is known before it is seen.
        if (t.age < kParrySightSlow * (1.0f - m_skills.reaction) && !IsStreamThreat(t)) continue;
        if (!due || t.impact < due->impact) due = &t;
    }
    if (!due) return false;
    m_parryThreat = due->id;
    if (PerchLetsPass(*due) || IsGuessFromHigh(*due)) return false;
    if (IsParryFatal()) return false;
    // A shot flying low along the ground is jumped over on the way to its thrower, when the
    // brain sees that it can: a parry stops the fighter where it stands, and a stream of shots
    // would keep it there.
    if (TryDodge(*due)) return false;
    if (Roll() >= ParryChance(*due)) return false;
    ++m_calls.parries;
    m_parryWatch = FindParryRecord(*due);
    m_input->ReleaseAll();
    m_input->Press(BattleAICommandInput::kButton_Parry, kParryPress);
    FaceParriedFoe(*due);
    m_pressRow = -1;
    m_fighter->GetAttacks().SetHold(false);
    return true;
}

bool BattleAIBrain::IsShotOnCarry(const tbVector3& velocity, f32 time) const {
    const BattleNavMover mover = BattleAINavigator::MoverOf(m_fighter);
    const tbVector3 from = m_fighter->GetPosition();
    for (int32 i = 0; i < m_threats.GetCount(); ++i) {
        const BattleAIThreatObjects::Threat& t = m_threats.Get(i);
        if (t.move || t.owner == m_fighter->GetPlayerIndex()) continue;
        for (f32 s = 0.0f; s <= std::min(time, t.time); s += kCarryLookStep) {
            const tbVector3 shot = t.position + t.velocity * s + t.gravity * (0.5f * s * s);
            const tbVector3 body = from + velocity * s;
            if (std::fabs(shot.x - body.x) < mover.halfWidth + t.radius &&
                std::fabs(shot.y - body.y) < mover.halfHeight + t.radius)
                return true;
        }
    }
    return false;
}

bool BattleAIBrain::IsGuessFromHigh(const BattleAIThreatObjects::Threat& threat) const {
    // The notes place a move's blows where they struck before, from where the move began: an
    // opponent high in the air (knocked up, coming back down) swings at nothing down here yet,
    // and a parry pressed for its guess stands open in its miss as the opponent lands swinging.
    const auto* owner = threat.move ? dynamic_cast<const btPlayer*>(threat.object) : nullptr;
    return owner && threat.source == BattleAIThreatObjects::Threat::kFromNotes && !owner->IsOnGround() &&
           owner->GetPosition().y - m_fighter->GetPosition().y > kParryGuessHeight;
}

int32 BattleAIBrain::FindParryRecord(const BattleAIThreatObjects::Threat& threat) {
    const int32 state = threat.move ? threat.state : -1;
    const int32 band = ParryBand(threat);
    for (int32 i = 0; i < m_parryRecordCount; ++i) {
        const ParryRecord& r = m_parryRecords[i];
        if (r.owner == threat.owner && r.state == state && r.move == threat.move && r.band == band) return i;
    }
    // A full table starts over with its oldest, never with a record still being watched.
    const int32 i =
        TakeRecordSlot(kParryRecords, &m_parryRecordCount, &m_parryRecordOldest, m_parryWatch, m_counterWatch);
    m_parryRecords[i] = ParryRecord();
    m_parryRecords[i].owner = threat.owner;
    m_parryRecords[i].state = state;
    m_parryRecords[i].move = threat.move;
    m_parryRecords[i].band = band;
    return i;
}

void BattleAIBrain::WatchParry() {
    const int32 state = m_fighter->GetState().GetState();
    if (m_counterWatch >= 0 && state != btPlayer::kStateParryCounter) m_counterWatch = -1;
    if (m_parryWatch < 0) return;
    if (state == btPlayer::kStateParry) return;
    ParryRecord& r = m_parryRecords[m_parryWatch];
    if (state == btPlayer::kStateParryCounter) {
        ++r.caught;
        m_counterWatch = m_parryWatch;
    }
    if (state == btPlayer::kStateParryMiss) ++r.missed;
    // Anything else (struck through it, say) waits no longer once the parry has had its time.
    if (state == btPlayer::kStateParryCounter || state == btPlayer::kStateParryMiss || m_fighter->CanAct())
        m_parryWatch = -1;
}

f32 BattleAIBrain::WanderSide() const {
    const f32 side = Roll() < 0.5f ? -1.0f : 1.0f;
    // Toward the open side of what the fighter stands on: a walk into a wall goes nowhere (and
    // the wall climbers climb it).
    const btPlayer* self = m_fighter;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav && self->IsOnGround() ? nav->GetGraph(BattleAINavigator::MoverOf(self)) : nullptr;
    if (!graph) return side;
    const BattleNavMover& mover = graph->GetMover();
    const tbVector3 at = self->GetPosition();
    const int32 s = graph->FindStandingSurface(at.x, at.y - mover.halfHeight, 0.3f);
    if (s < 0) return side;
    const BattleNavGraph::Surface& surface = graph->GetSurface(s);
    const f32 room = side < 0.0f ? at.x - surface.left : surface.right - at.x;
    const f32 other = side < 0.0f ? surface.right - at.x : at.x - surface.left;
    return room < kWanderReach && other > room ? -side : side;
}

void BattleAIBrain::Travel(f32 dt) {
    btPlayer* self = m_fighter;
    const tbVector3 at = self->GetPosition();
    bool guarding = false;
    auto* target = m_opportunity.valid ? m_opportunity.target : nullptr;
    tbVector3 point = TravelPoint(dt, at, target, &guarding);
    UpdateStuckGuard(dt, at, target, guarding, &point);
    NoteGuarding(guarding, at, point);
    if (m_chooseMovement) {
        m_chooseMovement = false;
        ChooseMovement(at, point);
    }
    BattleAISteer steer;
    m_navigator.SetChargeHeld(IsChargeHeld());
    m_navigator.Steer(self, point, dt, &steer);
    if (m_movementKind == kMovement_Hop && self->IsOnGround() && !steer.offStage) {
        // A hop toward the travel point, pressed once; then the quickest way on.
        steer.jump = true;
        m_movementKind = kMovement_Jump;
    } else if (m_movementKind >= BattleAITravelMoves::kFirstKind && m_movementKind <= BattleAITravelMoves::kLastKind) {
        StartTravelMove(point);
    }
    if (steer.offStage) {
        SteerBackToLedge(dt, at, &steer);
    } else if (m_opportunity.moveKind == BattleAIOpportunity::kMove_Recover) {
        m_opportunity.moveKind = BattleAIOpportunity::kMove_Approach;
    }
    KeepSteerOffDeadlyEnds(&steer);
    m_travelDirection = Octant(f32(steer.moveX), steer.jump || steer.up ? 1.0f : (steer.down ? -1.0f : 0.0f));

    // A floating fighter rises to and hangs at its perch over a grounded target, its shots
    // pressed from there too.
    const bool perch = !steer.offStage && !guarding && UpdatePerch(dt, target) && SteerPerch(target, &steer);
    // While a row is pressed the stick stays with it, short of an end that kills.
    if (m_pressRow >= 0) {
        KeepPressOffDeadlyEnd();
        return;
    }
    PressSteer(steer, target, perch);
    KeepWindUpOffRiskyTurn();
}

tbVector3 BattleAIBrain::TravelPoint(f32 dt, const tbVector3& at, tbActor* target, bool* guarding) {
    tbVector3 point = at;
    m_ownWait = false;
    tbVector3 clearPoint;
    const bool clearing = GetBombClearPoint(dt, &clearPoint);
    m_clearingBomb = clearing;
    if (tbActor* object = m_travelObject.Get()) {
        point = object->GetPosition();
    } else if (clearing) {
        // Out of a bomb's blast before it goes off.
        point = clearPoint;
    } else if (GetItemPoint(dt, &point)) {
        // On the way to a battle item.
    } else if (target && GetEdgeGuardPoint(dynamic_cast<const btPlayer*>(target), &point)) {
        // Off the arena, the opponent comes back by a ledge: it is met there.
        ++m_calls.edgeGuards;
        *guarding = true;
    } else if (m_fighter->GetAIWaitPoint(&point)) {
        // Somewhere of the fighter's own choosing while it waits for the target. A shift of its
        // stand after misses moves nothing there, but its time runs all the same: a row held
        // back until the shift has carried the fighter off would never go again.
        m_ownWait = true;
        m_shiftTime = std::max(0.0f, m_shiftTime - dt);
    } else if (target) {
        point = TargetStandPoint(dt, at, target);
    } else {
        // Nobody to fight: walk about rather than stand.
        m_wanderTime -= dt;
        if (m_wanderTime <= 0.0f) {
            m_wanderPoint = at + tbVector3(kWanderReach * (Roll() * 2.0f - 1.0f), 0.0f, 0.0f);
            m_wanderTime = kWanderTime;
        }
        point = m_wanderPoint;
    }
    return point;
}

tbVector3 BattleAIBrain::TargetStandPoint(f32 dt, const tbVector3& at, tbActor* target) {
    btPlayer* self = m_fighter;
    tbVector3 point = target->GetPosition();
    const BattleAIAttacks& attacks = self->GetAttacks();
    const f32 side = at.x < point.x ? -1.0f : 1.0f;
    f32 stand = 1.0f, standOff = 0.0f;
    if (m_opportunity.row >= 0) {
        const f32 value = attacks.GetDistanceValue(m_opportunity.row, target);
        const tbVector3 d = point - at;
        const f32 distance = std::sqrt(d.x * d.x + d.y * d.y);
        // A row's reach is the distance over its distance value.
        if (value > 0.0f && value < 1.0e5f) stand = std::clamp(kStandShare * distance / value, kStandMin, kStandMax);
        // A move that carries the fighter along starts on its line through the target.
        int32 aim = btPlayer::kAIAim_None;
        tbVector3 along(1.0f, 0.0f, 0.0f);
        f32 reach = 0.0f;
        self->AIQuery136(m_opportunity.row, &aim, &along, &reach);
        if (aim == btPlayer::kAIAim_Along && reach > 0.0f && along.x != 0.0f) {
            stand = std::min(stand, reach);
            point.y -= along.y / std::fabs(along.x) * stand;
        }
        if (aim == btPlayer::kAIAim_StandOff && reach > 0.0f) standOff = reach;
    }
    // While the target could strike soon: up close in a think that fights so, else out of
    // its reach until it opens up (what it swings then misses); running in at an opening
    // comes first.
    auto* foe = dynamic_cast<btPlayer*>(target);
    if (m_closeIn > 0.0f)
        stand = kStandMin;
    else if (foe && (m_fightClose || m_keepAway) && FoeStrikeTime(foe) < kKeepAwayLook)
        stand = m_fightClose && IsSwinging(foe) ? std::min(stand, kCloseStand)
                                                : std::max(stand, m_keepAway ? KeepAwayDistance(foe) : 0.0f);
    // A shot that lands from afar is fired from there, out of the reach of what the target swings.
    if (standOff > 0.0f && m_closeIn <= 0.0f) stand = standOff;
    f32 shiftSide = side;
    const bool shifting = ShiftStand(dt, &shiftSide, &stand) > 0.0f;
    point.x += shiftSide * stand;
    point = StandPointOnTargetLevel(foe, point + m_aimOffset, shifting);
    return point;
}

void BattleAIBrain::UpdateStuckGuard(f32 dt, const tbVector3& at, const tbActor* target, bool guarding,
                                     tbVector3* point) {
    // Standing at a wait point of its own that it means to hold is what the fighter means to do:
    // nothing is stuck, and a wander begun then took it, as the wait ended, off to where the
    // target came back.
    if (m_ownWait && m_fighter->IsAIWaitHeld()) {
        m_stillAt = at;
        m_stillTime = 0.0f;
        m_wanderTime = 0.0f;
        return;
    }
    // A parry and its counter hold the fighter where it stands by design: for a fighter that says
    // so, an exchange of them in one place is no stuck travel.
    const int32 state = m_fighter->GetState().GetState();
    if (state >= btPlayer::kStateParry && state <= btPlayer::kStateParryCounter && !m_fighter->IsAIParryStillStuck()) {
        m_stillAt = at;
        m_stillTime = 0.0f;
    }
    const tbVector3 moved = at - m_stillAt;
    if (moved.x * moved.x + moved.y * moved.y > kStillDistance * kStillDistance) {
        m_stillAt = at;
        m_stillTime = 0.0f;
    } else {
        m_stillTime += dt;
    }
    // (A guard waits at its ledge as long as it must.)
    if (m_stillTime > kStillLimit && m_pressRow < 0 && !guarding) {
        m_wanderPoint = at + tbVector3(WanderSide() * kWanderReach, 0.0f, 0.0f);
        m_wanderTime = kWanderTime;
        m_stillTime = 0.0f;
        m_stillAt = at;
        m_input->Press(BattleAICommandInput::kButton_Jump, 0.2f);
    }
    if (m_wanderTime > 0.0f && target && !guarding) {
        m_wanderTime -= dt;
        *point = m_wanderPoint;
    }
}

void BattleAIBrain::NoteGuarding(bool guarding, const tbVector3& at, const tbVector3& point) {
    btPlayer* self = m_fighter;
    // An opponent just gone off the arena is seen within the guard's own sight time, however
    // slowly the brain thinks otherwise: the way to the ledge is chosen anew, and a row under
    // way is let go, or the guard stands where it is while the opponent climbs back.
    if (guarding && !m_guarding) {
        m_chooseMovement = true;
        AbandonRow();
        m_thinkTimer = std::min(m_thinkTimer, GetGuardSightTime());
    }
    m_guarding = guarding;
    m_atGuardPoint = guarding && self->IsOnGround() && std::fabs(point.x - at.x) < kGuardAtPoint;
}

void BattleAIBrain::SteerBackToLedge(f32 dt, const tbVector3& at, BattleAISteer* steerOut) {
    btPlayer* self = m_fighter;
    BattleAISteer& steer = *steerOut;
    // Back to the nearest ledge: the navigator spends the air jumps as the fighter sinks
    // below it, then asks for the recovery move (the special with up held). A row being
    // pressed gives way to that, or the way back is lost to a swing at nothing.
    m_opportunity.moveKind = BattleAIOpportunity::kMove_Recover;
    PressOffStageFirst(dt, &steer);
    // A recovery move that carries the fighter across but does not rise takes it under the
    // ledge and into the arena's side: such a fighter comes back by drifting alone.
    const int32 first =
        m_offStagePressed ? m_offStageFirst : self->GetAIOffStagePress(tbVector3(steer.ledgeDX, steer.ledgeDY, 0.0f));
    if (first == btPlayer::kAIOffStage_AttackOnly || first == btPlayer::kAIOffStage_DownAttackOnly ||
        first == btPlayer::kAIOffStage_DriftOnly || !self->CanAIRecover())
        steer.special = false;
    if (m_pressRow >= 0 && m_pressRow != m_climbRow && (steer.jump || steer.special)) AbandonRow();
    if (steer.special && TryClimbMove(steer)) steer.special = false;
    if (steer.moveX == 0 && !steer.jump && !steer.special && m_hasGround)
        steer.moveX = m_lastGround.x < at.x - 0.3f ? -1 : (m_lastGround.x > at.x + 0.3f ? 1 : 0);
}

void BattleAIBrain::KeepSteerOffDeadlyEnds(BattleAISteer* steerOut) {
    btPlayer* self = m_fighter;
    BattleAISteer& steer = *steerOut;
    // Never off an end that kills of its own accord: a route's jumps and drops land by
    // their plan, anything else stops at the edge.
    // A drop onto a body waits short of the edge for it to clear (at the edge, the run's slide
    // takes the fighter onto the lip and over).
    const bool dropBlocked =
        steer.linkKind == BattleNavGraph::kLink_Drop && !steer.jump && m_navigator.IsDropIntoABody(self);
    if (dropBlocked) steer.moveX = 0;
    const bool routeLeaps = !dropBlocked && (steer.jump || steer.linkKind == BattleNavGraph::kLink_Jump ||
                                             steer.linkKind == BattleNavGraph::kLink_Drop ||
                                             steer.linkKind == BattleNavGraph::kLink_Bounce);
    if (steer.moveX != 0 && !routeLeaps && !steer.offStage && m_navigator.IsEdgeDeadly(self, steer.moveX, kEdgeStop)) {
        steer.moveX = 0;
        m_wanderTime = 0.0f;
    }
    // A body whose middle stands past such an end slips off once it leaves the ground: it
    // steps back in first.
    if (!steer.offStage) {
        const int32 lip = m_navigator.GetDeadlyLipSide(self);
        if (lip != 0 && !routeLeaps) steer.moveX = -lip;
        // A route's jump that has not taken yet (pressed as the fighter landed, or winding up)
        // stands for it on the lip rather than walking on over it.
        if (lip != 0 && routeLeaps && steer.moveX == lip && steer.linkKind == BattleNavGraph::kLink_Jump)
            steer.moveX = 0;
    }
}

void BattleAIBrain::PressSteer(const BattleAISteer& steer, tbActor* target, bool perch) {
    using B = BattleAICommandInput;
    if (steer.moveX > 0) {
        m_input->Release(B::kButton_Left);
        m_input->Press(B::kButton_Right);
    } else if (steer.moveX < 0) {
        m_input->Release(B::kButton_Right);
        m_input->Press(B::kButton_Left);
    } else {
        m_input->Release(B::kButton_Left);
        m_input->Release(B::kButton_Right);
        // On a corner, standing for a route's jump that has not left (the navigator aims it), the
        // tap that turns the fighter runs it a few frames, off that corner (on the lab's 0.8-wide
        // block ends, below a foe on the platform over them, a fighter turned to it and walked off
        // the end over and over for five minutes).
        const bool jumpOnCorner =
            steer.jump && steer.linkKind == BattleNavGraph::kLink_Jump && m_navigator.GetLipSide(m_fighter) != 0;
        // Nor in the air beside the block's end a route's flight lands on: the tap carries the
        // body back off the corner (the tospel, jumping from the lab's block foot at a foe on the
        // platform above, came back down beside the block every time, for whole matches).
        const bool besideLanding =
            !m_fighter->IsOnGround() && m_navigator.IsBesideFlightLanding(m_fighter->GetPosition().x);
        if (!jumpOnCorner && !besideLanding) FaceTarget(*m_input, target, kMinPress);
    }
    if (steer.up)
        m_input->Press(B::kButton_Up);
    else
        m_input->Release(B::kButton_Up);
    if (steer.down)
        m_input->Press(B::kButton_Down);
    else
        m_input->Release(B::kButton_Down);
    PressJump(steer.jump || perch);
    if (steer.special) PressRecovery();
}

void BattleAIBrain::PressRecovery() {
    using B = BattleAICommandInput;
    // The pad's special starts a move only on the update it goes down, and the pad keeps no
    // press for a state that takes none (a person's is kept through a parry's miss). Asked for
    // while a parry's miss or a move of the fighter's own slid it off a side platform's corner,
    // it stayed held as the fighter came free in the air, and the recovery never started.
    // Knocked off, the way back keeps its own time: the lightning sorcerer's teleport, pressed
    // afresh as a blow's stun ended, went off out of view and stopped there.
    if (m_specialJustOpen && !m_blownSinceGround) m_input->Release(B::kButton_Item);
    if (m_recoverAge < 0.0f) m_recoverAge = 0.0f;
    if (!m_input->IsDown(B::kButton_Item)) ++m_calls.recoveries;
    m_input->Press(B::kButton_Item, kRecoverPress);
}

void BattleAIBrain::PressJump(bool jump) {
    using B = BattleAICommandInput;
    const btPlayer* self = m_fighter;
    const bool standing = self->IsOnGround() && self->GetState().GetState() <= btPlayer::kStateSkid;
    // A jump held on the ground for more than a moment (held since before the fighter landed)
    // starts nothing: it is let go for a frame, so that the next press is a fresh one. One
    // pressed from a stand that has taken (the fighter out of its stand, still on the ground:
    // the hat knight's military jump winds up there for three frames) is under way: let go as
    // it left the ground, it came up short under the citadel's platform over the middle pit, and
    // he fell into the pit.
    if (!self->IsOnGround() || !m_input->IsDown(B::kButton_Jump)) m_jumpFromStand = false;
    const bool taken = m_jumpFromStand && !standing;
    m_groundJumpHeld =
        self->IsOnGround() && m_input->Get(B::kButton_Jump) == B::kHeld && !taken ? m_groundJumpHeld + 1 : 0;
    if (jump && !m_input->IsDown(B::kButton_Jump)) m_jumpFromStand = standing;
    if (jump && m_groundJumpHeld > kGroundJumpHoldFrames) {
        m_input->Release(B::kButton_Jump);
        m_groundJumpHeld = 0;
    } else if (jump)
        m_input->Press(B::kButton_Jump);
    else if (m_input->Get(B::kButton_Jump) == B::kHeld && m_dodgeHold <= 0.0f)
        m_input->Release(B::kButton_Jump);
}

bool BattleAIBrain::IsSwinging(const btPlayer* foe) const {
    return m_threats.GetNotes().GetFreeTime(foe->GetPlayerIndex()) < kSwingingFree;
}

void BattleAIBrain::AbandonRow() {
    if (m_pressRow < 0) return;
    m_fighter->GetAttacks().SetHold(false);
    m_fighter->OnAIAttackEnd(m_pressRow);
    for (int32 button : {BattleAICommandInput::kButton_Item, BattleAICommandInput::kButton_Down,
                         BattleAICommandInput::kButton_Attack, BattleAICommandInput::kButton_Up})
        m_input->Release(button);
    m_pressRow = -1;
}

bool BattleAIBrain::TryDodge(const BattleAIThreatObjects::Threat& threat) {
    btPlayer* self = m_fighter;
    if (threat.move || !self->IsOnGround() || !self->GetFlags().HasAnyFlag(btPlayer::kAllow_Jump)) return false;
    const tbVector3& v = threat.velocity;
    if (std::fabs(v.x) < kDodgeSpeed || std::fabs(v.y) > 0.5f * std::fabs(v.x) || threat.gravity.y != 0.0f)
        return false;
    // It must fly below what a jump clears, coming from the side the fighter is going to.
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(self, &centre, &half);
    const f32 above = threat.position.y + threat.radius - (centre.y - half.y);
    const BattleNavMover mover = BattleAINavigator::MoverOf(self);
    if (above > 0.5f * mover.MaxJumpHeight()) return false;
    const tbActor* target = m_target.Get();
    if (target && (target->GetPosition().x - centre.x) * v.x > 0.0f) return false;
    if (Roll() >= kDodgeRate * m_skills.pace) return false;
    ++m_calls.dodges;
    m_input->Press(BattleAICommandInput::kButton_Jump);
    m_dodgeHold = mover.maxHold;
    return true;
}

// --- What the fighters tell the brain ---------------------------------------------------------

void BattleAIBrain::OnHurt(int32 state) {
    ++m_calls.hurts;
    m_calls.lastHurtState = state;
    // A hit breaks the move being pressed; a knock-down also forgets the route.
    if (m_pressRow >= 0 && m_fighter) m_fighter->GetAttacks().SetHold(false);
    if (m_startupWatch >= 0.0f) m_watchHurt = true;
    // Struck in the counter a parry won: that parry did no good.
    if (m_counterWatch >= 0) {
        ParryRecord& r = m_parryRecords[m_counterWatch];
        r.caught = std::max(0, r.caught - 1);
        ++r.missed;
        m_counterWatch = -1;
    }
    m_pressRow = -1;
    if (m_input) m_input->ReleaseAll();
    if (state == 9) {
        m_navigator.Reset();
        m_stillTime = 0.0f;
    }
}

void BattleAIBrain::Reset() {
    ++m_calls.resets;
    m_currentMove = MoveStart();
    m_travelObject.Set(nullptr);
    m_itemTarget.Set(nullptr);
    ClearPlan();
    m_navigator.Reset();
    m_threats.Clear();
    m_airborneCount = 0;
    m_stillTime = 0.0f;
    m_wanderTime = 0.0f;
    m_thinkTimer = DrawReactionTime();
}

void BattleAIBrain::OnTeleported() {
    ++m_calls.teleports;
    m_navigator.Reset();
    m_hasGround = false;
}

void BattleAIBrain::SetMovementConfigurations(int32 count, const BattleAIMovementConfig* table) {
    ++m_calls.movementSets;
    m_travelMovesDirty = true;
    m_movements.clear();
    if (count <= 0 || !table) return;
    m_movements.assign(table, table + count);
}

void BattleAIBrain::NotifyMove(int32 kind, int32 word, uint32 sequence) {
    ++m_calls.moveNotices;
    m_currentMove.kind = kind;
    m_currentMove.word = word;
    m_currentMove.sequence = sequence;
}

void BattleAIBrain::ChooseMovement(const tbVector3& from, const tbVector3& to) {
    ++m_calls.movementChoices;
    int32 codes[btPlayer::kMaxMovementChoices] = {};
    int32 count = 0;
    m_fighter->GetAIMovementChoices(codes, &count, from, to);
    count = std::min(std::max(count, 0), btPlayer::kMaxMovementChoices);
    m_movementKind = kMovement_Jump;
    for (int32 i = 0; i < count; ++i) {
        if (!CanMoveBy(codes[i], from, to)) continue;
        m_movementKind = codes[i];
        break;
    }
    m_navigator.SetJumpPenalty(m_movementKind == kMovement_Run ? kRunJumpPenalty : 0.0f);
}

bool BattleAIBrain::CanMoveBy(int32 kind, const tbVector3& from, const tbVector3& to) {
    switch (kind) {
        case kMovement_Run:
        case kMovement_Jump: return true;
        case kMovement_Hop: return m_fighter->IsOnGround();
        case kMovement_Ride:
            // Only a fighter that names a ride among its own movements has one.
            for (const BattleAIMovementConfig& m : m_movements) {
                if (m.kind == kMovement_Ride) return true;
            }
            return false;
        default: return CanTravelBy(kind, from, to);
    }
}

void BattleAIBrain::StartRespawnWait(int32 playersInMatch) {
    const f32 roll = f32(tbRandom::Next() % 1001u) / 1000.0f;
    m_respawnWait = kRespawnWaitMin + (kRespawnWaitMax - kRespawnWaitMin) * roll;
    if (playersInMatch < 3) m_respawnWait *= 0.5f;
}
