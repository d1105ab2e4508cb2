#include <algorithm>
#include <cmath>

#include "combat/AttackShape.h"
#include "effects/Explosion.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btDoroDoduzu.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavManager.h"

// Mid-dash only another bash clashes with the king's, and whoever his dash strikes first is
// struck, the blow's protection covering him (a blow reaching his body first, a roll or a spin
// coming down from above, still hurts him). A foe rushing in along his level (a king's roll, a
// lunge) therefore loses to a bash whose dash is under way as they meet, and wins against one
// still winding up or throwing. The computer king bashes into a rush once its arrival leaves
// time for his wind-up, bashes a foe that will still be reeling when the dash gets there, and
// neither throws nor redirects his rat into a rush or a bash winding up at him. Another king's
// own wind-up, close in and facing him, is parried: the dash that follows comes within the
// parry, and the counter opens him for the next bash. Around those answers the computer king
// keeps what his own moves give him: his dash runs its course, the guard he comes back with is
// not burst off, and a king spinning down on him is stepped away from rather than jumped into.
// A roll coming down on him off a step above that arrives before his wind-up is over (his dash,
// set off then, met it still winding up, and walking on he met it standing) is parried from
// level 5, and rolling under a spinning king he keeps his roll rather than jump out of it. A
// rush from a top above or a step below is not met with a dash that a wall ends where it starts,
// nor where higher ground under the point they would meet holds the rush above his dash.
// His rat's blast strikes him as it does anyone: he neither jumps up into one of his own nor
// bashes or rolls at a foe standing in it while it burns.
// At level 9 he reads another king's moves by what they do now, where the brain's notes place
// their blows from where they began (a dash that has passed him, a spin still rising, a rebound
// that has stopped hopping), and dashes away from a spin rather than step away from it. There
// too he waits on top of a tier for a foe at its foot (the higher of two kings wins the blows on
// the plains' hill) and, for a foe on a tier above him, a rush's reach off on his own ground;
// he reads a roll off higher ground at the speed it carries, and holds his rat back from a bash
// winding up on the step below him or at a foe still coming back into the arena.

namespace {

/// A foe coming at him no slower than this across is rushing.
constexpr f32 kZovaAIRushSpeed = 6.0f;
/// The wind-up before the dash, with a frame for the press to be read.
constexpr f32 kZovaAIWindUp = 9.0f / 60.0f;
/// The rush meets him this far apart (their bodies and the move's reach), and is met only from
/// this near: farther off it ends before the dash gets there.
constexpr f32 kZovaAIMeetContact = 1.6f, kZovaAIMeetFar = 9.0f;
/// A dash's shoulder strikes from 2.2 to 2.5 apart, well ahead of the body that rides it: a bash
/// pressed into one timed to the bodies' contact was still winding up when it struck. The near
/// end, since a dash about to turn into a roll (which strikes from contact) is still best met.
constexpr f32 kZovaAIDashStrikeApart = 2.2f;
/// An open king is met from this near: the dash's reach. A foe slower than this toward him
/// does not arrive.
constexpr f32 kZovaAIMeetOpen = 5.0f, kZovaAIMeetCreep = 0.5f;
/// The parry's press.
constexpr f32 kZovaAIParryPress = 0.05f;
/// A parry misses if nothing strikes it within about 0.38 s: a king's wind-up whose dash would
/// meet him sooner than this is parried, the rest of the parry's time left for a dash that comes
/// late.
constexpr f32 kZovaAIParryCatch = 0.3f;
/// A king's dash carries him about 2.5 before his roll takes over and brakes within about as
/// much again: a wind-up from farther than this across rolls up slower than the parry lasts, and
/// is met with the dash.
constexpr f32 kZovaAIParryFar = 6.5f;
/// A king spinning down from higher than this above him, and less than this far across, comes
/// down on him: he stays out from under it rather than jump into its strikes.
constexpr f32 kZovaAISpinAbove = 1.5f, kZovaAISpinClear = 4.0f;
/// Stepping aside from a spin, an end of his ground this near that drops to his loss, or a wall
/// this near, closes the step.
constexpr f32 kZovaAISpinEdge = 1.5f;
/// Where the step away from a spin is closed (a deadly end or a wall within the step), he was
/// caught against it: from level 5 he dashes on under the spin and past it instead (mid-dash the
/// spin cannot hurt him). A dash that runs at least this far clear of walls takes him out of its
/// reach; one cut shorter bounces him back up under it.
constexpr f32 kZovaAISpinDashClear = 6.0f;
/// A spin strikes him once its spinner's middle comes down to this far above his, and it falls
/// as a body does, its speed down growing by this much a second: a dash whose wind-up would end
/// after that is struck in it, and he keeps to the step away.
constexpr f32 kZovaAISpinStrikeAbove = 2.2f, kZovaAISpinFall = 96.0f;
/// His jump drifts this far across past his body as it rises: a blast of his own that near
/// either side, above him, is in its way.
constexpr f32 kZovaAIBlastSide = 0.5f;
/// How many blasts are looked at: more than a rat's bursts and the arena's own leave burning.
constexpr uint32 kZovaAIBlastsRead = 8;
/// A dash that a wall ends within this of where it starts carries him nowhere: he stands against
/// the wall, or within a few frames of the dash's run from it.
constexpr f32 kZovaAIDashNowhere = 1.0f;
/// A foe this far above or below him rushes past his dash.
constexpr f32 kZovaAIMeetHeight = 1.5f;
/// A king's roll in the air falls as he does out of the bash, its speed down growing by this
/// much a second.
constexpr f32 kZovaAIRollFall = -btDoroDoduzu::kAirGravity;
/// A rush from ground this far above or below him reaches him all the same: run off a ledge it
/// drops onto his level in about the time its dash takes to cross to him (at 25 a second a third
/// of a second for 8 across, as long as a fall of this height takes), and from below its dash into
/// the ledge's face throws it up at him in a spin.
constexpr f32 kZovaAIRushOtherGround = 4.5f;
/// A brain parrying at least this share of what comes at it parries a dash from other ground,
/// which his own dash would only trade blows with; a brain parrying less meets it with the bash.
/// A roll from other ground is met whatever his parry: mid-dash it cannot hurt him.
constexpr f32 kZovaAITrustedParry = 0.7f;
/// How long the pad is his once the bash is pressed: the wind-up and a little.
constexpr f32 kZovaAIMeetHold = 0.2f;
/// The share of the foe's moves answered so at no skill, and how fast it rises with the skill:
/// every one from level 5.
constexpr f32 kZovaAIMeetRateLow = 0.4f, kZovaAIMeetRateRise = 1.2f;
/// The rat throw holds him 18 frames, and a press inside the recovery window bursts for 4
/// frames before it.
constexpr f32 kZovaAIThrowTime = 18.0f / 60.0f, kZovaAIBurstTime = 4.0f / 60.0f;
/// A foe this near across, and this far above or below (he lands from a throw in the air), that
/// is free before the throw is over strikes him in it: seven throws in ten were struck so.
constexpr f32 kZovaAIThrowNear = 6.0f, kZovaAIThrowHeight = 2.5f;
/// A foe that has started nothing for this long (a person tapping attack starts a bash five
/// times a second) stands off rather than strikes: the throw at it is safe, and two computer
/// kings close by that both held their rats back stood off for whole matches.
constexpr f32 kZovaAIThrowQuiet = 0.5f;
/// A king as quick as he is never leaves the bash safe to start: two of them that had started
/// nothing for this long stood off for the rest of the match unless one threw his rat.
constexpr f32 kZovaAIStandOff = 1.0f;
/// From level 5 (the general skill there) he knows which of his moves a free foe close by
/// strikes first: a beginner throws, bashes and rolls into them as they come.
constexpr f32 kZovaAIOpeningSkill = 0.5f;
/// His counter's pose ends a few frames before a king's reel from it, too late for a bash to
/// arrive inside the reel, and a person tapping attack winds up again at once: after this many
/// counters in a row with nobody hurt he parried and countered for the rest of the match.
constexpr int32 kZovaAICounterLoop = 3;
/// How long after the counter the reeling king's coming wind-up counts as the opening.
constexpr f32 kZovaAIAfterCounter = 0.25f;
/// The dash's way ahead is looked along in steps this long for a wall that ends it (a dash is
/// about ten of them): narrower than any block a dash meets.
constexpr f32 kZovaAIDashStep = 0.5f;
/// The dash's way is looked along in steps this long for a fall under it: the dash runs level
/// only while it lasts, and one that ends or stops over a pit drops the king into it.
constexpr f32 kZovaAIDashFallStep = 0.25f;
constexpr f32 kZovaAIDashFallLift = 0.1f;
/// A roll in the air is looked along from this far under his feet: it falls a body's half as it
/// runs the first few of its steps.
constexpr f32 kZovaAIRollAirDrop = 0.5f;

/// A roll's rebound hops back off what it struck for this long; then it stands, its roll still
/// on and its rider steering it.
constexpr f32 kZovaAIReboundHop = 0.23333333f;
/// Once its hop is over the rebound's rider reaches him from this near across (his body, its
/// roll's box and the steering of a frame or two).
constexpr f32 kZovaAIReboundReach = 2.5f;
/// A rebound's rider on a step of the hill (1.6 up) reaches him on the floor under it: after his
/// parry caught a roll off the summit, nine seeds in 300 walked him into its rebound from 1.51 below.
constexpr f32 kZovaAIReboundHeight = 2.0f;
/// At level 9 he waits on ground that rises this much (one or two of the hill's 1.6 tiers) over
/// a foe's, when the foe stands within this far across of it, this far in from its end: whoever
/// stands higher wins the blows there (his dash runs over the foe's head, the foe's into the face).
constexpr f32 kZovaAIHighGroundRiseMin = 1.0f, kZovaAIHighGroundRiseMax = 3.5f;
constexpr f32 kZovaAIHighGroundNear = 3.0f, kZovaAIHighGroundInset = 1.0f;
/// Ground narrower than this is no place to wait on: the gym's corner step (1.6 wide, on the right
/// alone) gave the right-hand king of a level-9 mirror the higher place, and 51 of 80 matches.
constexpr f32 kZovaAIHighGroundWidth = 3.0f;
/// A foe's feet are looked for ground under them from this far above them: standing, they touch it.
constexpr f32 kZovaAIFeetLift = 0.1f;
/// Level 9's general skill: only there did his own readings of another king's moves (the
/// passed dash, the spin's fall, the rebound that stands) and the dash from every spin pay.
constexpr f32 kZovaAIKeenSkill = 0.9f;
/// How near across and up or down a king's spin strikes the rat's throw or redirect pose at level 9.
constexpr f32 kZovaAISpinPoseNear = 3.0f, kZovaAISpinPoseHeight = 4.0f;

bool ZovaAIFighting(const btPlayer* f) { return f && f->IsActive() && !f->IsInDeathState(); }

/// Whether `s`, `rise` above another top, is one of the hill's tiers over it: firm ground, wide
/// enough to fight on, one or two steps up.
bool ZovaAITierOver(const BattleNavGraph::Surface& s, f32 rise) {
    return !s.oneWay && !s.hazard && !s.moving && s.right - s.left >= kZovaAIHighGroundWidth &&
           rise >= kZovaAIHighGroundRiseMin && rise <= kZovaAIHighGroundRiseMax;
}

/// What a press now waits for the recovery burst before its move starts.
f32 ZovaAIBurstWait(const btPlayer* self) { return self->GetRecoveryWindow() > 0.0f ? kZovaAIBurstTime : 0.0f; }

/// Whether `foe` stands close enough to `self` to strike him in a throw or a late bash.
bool ZovaAIFoeClose(const btPlayer* self, const btPlayer* foe) {
    const tbVector3 d = foe->GetPosition() - self->GetPosition();
    return std::fabs(d.x) <= kZovaAIThrowNear && std::fabs(d.y) <= kZovaAIThrowHeight;
}

}  // namespace

f32 btDoroDoduzu::AIHurtLeft(const btPlayer* foe) {
    const int32 state = foe->GetState().GetState();
    if (state == kStateHurt || state == kStateHurtHeavy)
        return std::max(0.0f, foe->GetHitStunTime() - foe->GetState().GetTimeInState());
    return state == kStateStunned ? std::max(0.0f, foe->GetStunTime()) : 0.0f;
}

void btDoroDoduzu::WatchAIRush(f32 dt) {
    // The nearest opponent: a rush may come before the brain has chosen a target.
    const btPlayer* nearest = nullptr;
    f32 best = 0.0f;
    if (auto* screen = dynamic_cast<gkEnv*>(GetEnv())) {
        for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
            gkEnvPlayer* player = screen->GetPlayer(slot);
            auto* other = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
            if (!ZovaAIFighting(other) || other == this || other->GetTeam() == GetTeam()) continue;
            const tbVector3 d = other->GetPosition() - GetPosition();
            const f32 apart = d.x * d.x + d.y * d.y;
            if (!nearest || apart < best) {
                nearest = other;
                best = apart;
            }
        }
    }
    const f32 x = nearest ? nearest->GetPosition().x : 0.0f;
    const bool same = nearest && nearest == m_aiMeet.foe.Get();
    m_aiMeet.foeSpeed = AIRollCarry(nearest, same && dt > 0.0f ? (x - m_aiMeet.foeX) / dt : 0.0f);
    m_aiMeet.foe.Set(const_cast<btPlayer*>(nearest));
    m_aiMeet.foeX = x;
    const int32 moving = nearest ? nearest->GetState().GetState() : -1;
    const bool quiet = same && moving >= 0 && moving < kStateHurt;
    m_aiMeet.foeQuiet = quiet ? m_aiMeet.foeQuiet + dt : 0.0f;
    WatchAICounters(nearest, dt);
    // Whether the foe's move now begun is answered is drawn once, as it begins: spread evenly at
    // the level's rate, leaving the match's random numbers alone.
    const int32 foeState = nearest ? nearest->GetState().GetState() : -1;
    if (foeState == m_aiMeet.foeState) return;
    m_aiMeet.foeState = foeState;
    m_aiMeet.parried = false;
    const BattleAIBrain* brain = GetBrain();
    const f32 rate = std::min(1.0f, kZovaAIMeetRateLow + kZovaAIMeetRateRise * (brain ? brain->GetSkill() : 0.0f));
    const f32 before = m_aiMeet.share;
    m_aiMeet.share += rate;
    m_aiMeet.go = std::floor(m_aiMeet.share) > std::floor(before);
}

f32 btDoroDoduzu::AIRollCarry(const btPlayer* foe, f32 seen) const {
    // A roll sets off at the bash's speed, but its body moves on at a walk for two frames: read
    // so, a roll off the summit's end at him on the floor looked due in 0.4 s where it came in
    // 0.15, and his bash met it still winding up. Along his level the meet timed so still pays.
    const auto* king = dynamic_cast<const btDoroDoduzu*>(foe);
    if (!AIReadsKeenly() || !king || king->GetState().GetState() != kState_RollIntro ||
        king->GetPosition().y - GetPosition().y <= kZovaAIMeetHeight)
        return seen;
    const f32 carry = king->GetMomentum();
    return carry * seen >= 0.0f && std::fabs(carry) > std::fabs(seen) ? carry : seen;
}

bool btDoroDoduzu::IsAIRushedBy(const btPlayer** foeOut, f32* arrival, bool otherGround) const {
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    if (!ZovaAIFighting(foe) || foe->GetState().GetState() < kStateFirstOwn) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    const f32 height = otherGround ? kZovaAIRushOtherGround : kZovaAIMeetHeight;
    if (std::fabs(d.y) > height || std::fabs(d.x) > kZovaAIMeetFar) return false;
    // Its speed as seen from frame to frame: moves carry their fighters by their own means,
    // which their bodies' speeds do not all show.
    const f32 toward = m_aiMeet.foeSpeed * (d.x < 0.0f ? -1.0f : 1.0f);
    const int32 state = foe->GetState().GetState();
    const bool dash = state == kState_ShoulderBash && dynamic_cast<const btDoroDoduzu*>(foe);
    const f32 gap = std::max(0.0f, std::fabs(d.x) - (dash ? kZovaAIDashStrikeApart : kZovaAIMeetContact));
    // A king rolling or stopping from a bash is open until his next wind-up is over: a dash
    // that reaches him before then strikes him, wherever his roll is heading.
    const bool open = dynamic_cast<const btDoroDoduzu*>(foe) &&
                      (state == kState_RollIntro || state == kState_ShoulderBashStop) &&
                      std::fabs(d.x) <= kZovaAIMeetOpen;
    if (toward < kZovaAIRushSpeed && !open) return false;
    if (foeOut) *foeOut = foe;
    if (arrival) *arrival = toward > kZovaAIMeetCreep ? gap / toward : 1.0f;
    return true;
}

bool btDoroDoduzu::AIMeetsRush(const btPlayer** foeOut) const {
    if (!IsOnGround() || !CanAct()) return false;
    const int32 state = m_state.GetState();
    if (state >= kStateFirstOwn || state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned)
        return false;
    f32 arrival = 0.0f;
    const btPlayer* rusher = nullptr;
    if (IsAIRushedBy(&rusher, &arrival, true)) {
        if (foeOut) *foeOut = rusher;
        return AIMeetsRushFromOtherGround(rusher) && arrival >= AIWindUpTime() && !AIDashGoesNowhere(rusher) &&
               !AIRushMetOverHigherGround(rusher);
    }
    // A foe still reeling when the dash gets there: the bash at once, before it is free.
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    if (!ZovaAIFighting(foe)) return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.y) > kPunishHeight || std::fabs(d.x) > kZovaAIMeetOpen) return false;
    if (AIHurtLeft(foe) + (AIBreaksCounterLoop(foe) ? kZovaAIWindUp : 0.0f) <= AIDashReach(foe)) return false;
    if (AIFoeInOwnBlast(foe)) return false;
    if (foeOut) *foeOut = foe;
    return true;
}

bool btDoroDoduzu::AIMeetsRushFromOtherGround(const btPlayer* foe) const {
    // A foe on a step above bashes off its edge and rolls on down onto him, and one on a step
    // below bashes into its face and spins up at him: his answers along his level never looked
    // there, and he threw his rat or walked on into the blow.
    if (std::fabs(foe->GetPosition().y - GetPosition().y) <= kZovaAIMeetHeight) return true;
    const BattleAIBrain* brain = GetBrain();
    return foe->GetState().GetState() == kState_RollIntro || !brain || brain->GetParryRate() < kZovaAITrustedParry;
}

bool btDoroDoduzu::AIDashGoesNowhere(const btPlayer* foe) const {
    // Against a tier's face under a foe on the top above it, his dash bounces off the face at
    // once and spins him up beside it, into the foe's next dash along the top: on the plains
    // nearly one stock in seven that level 9 lost began so.
    const f32 way = foe->GetPosition().x < GetPosition().x ? -1.0f : 1.0f;
    return std::fabs(foe->GetPosition().y - GetPosition().y) > kZovaAIMeetHeight &&
           std::fabs(AIDashEndToward(way) - GetPosition().x) < kZovaAIDashNowhere;
}

const BattleNavGraph* btDoroDoduzu::AIArenaGraph() const {
    // The arena's own graph, not the navigator's copy: it holds none while the brain stands held.
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(this)) : nullptr;
    return graph && graph->GetSurfaceCount() > 0 ? graph : nullptr;
}

f32 btDoroDoduzu::AIRushTakeOff(const BattleNavGraph& graph, const btPlayer* rusher, f32 way) {
    // Along its ground the rush runs level until its middle has passed the end toward him; in
    // the air it is off already.
    const tbVector3 at = rusher->GetPosition();
    const BattleNavMover mover = BattleAINavigator::MoverOf(rusher);
    const int32 ground = rusher->IsOnGround() ? graph.FindStandingSurface(at.x, at.y - mover.halfHeight) : -1;
    if (ground < 0) return at.x;
    const BattleNavGraph::Surface& top = graph.GetSurface(ground);
    return (way > 0.0f ? top.right : top.left) + way * mover.halfWidth;
}

bool btDoroDoduzu::AIRushMetOverHigherGround(const btPlayer* rusher) const {
    // From the floor at the foot of a tier he met a foe rushing along the top above it with a
    // dash that the tier's face stopped under the foe or bounced up into its next dash, or that
    // the foe's roll came down on from over the step; and a foe spinning up onto a top as if it
    // were coming down to him. Where the two would meet, ground higher than his holds the foe
    // above his dash: he meets it once that point lies over his own level.
    const BattleNavGraph* graph = AIArenaGraph();
    const tbVector3 d = rusher->GetPosition() - GetPosition();
    const f32 toward = std::fabs(m_aiMeet.foeSpeed);
    if (!graph || !AIKnowsOpenings() || d.y <= kZovaAIMeetHeight || toward < kZovaAIRushSpeed) return false;
    const f32 way = d.x < 0.0f ? 1.0f : -1.0f;
    // Its ground runs on over him: the dash passes under it as before.
    if ((GetPosition().x - AIRushTakeOff(*graph, rusher, way)) * way <= 0.0f) return false;
    // The gap closes at the foe's speed through his wind-up, then at both speeds.
    const f32 gap = std::max(0.0f, std::fabs(d.x) - kZovaAIMeetContact);
    const f32 windUp = AIWindUpTime();
    const f32 meet = gap <= toward * windUp ? gap / toward : windUp + (gap - toward * windUp) / (toward + kBashSpeed);
    const BattleNavMover mover = BattleAINavigator::MoverOf(rusher);
    const f32 meetX = rusher->GetPosition().x + way * toward * meet;
    const int32 under = graph->FindSurfaceBelow(meetX, rusher->GetPosition().y - mover.halfHeight);
    return under >= 0 && graph->GetSurface(under).y + mover.halfHeight - GetPosition().y > kZovaAIMeetHeight;
}

bool btDoroDoduzu::AIParriesLateRoll() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !AIKnowsOpenings() || m_aiMeet.parried || !IsOnGround() || !CanAct() || brain->IsParryFatal())
        return false;
    const int32 state = m_state.GetState();
    if (state >= kStateFirstOwn || state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned ||
        (state >= kStateParry && state <= kStateParryCounter))
        return false;
    const btPlayer* rusher = nullptr;
    f32 arrival = 0.0f;
    if (!IsAIRushedBy(&rusher, &arrival, true) || rusher->GetState().GetState() != kState_RollIntro) return false;
    return rusher->GetPosition().y - GetPosition().y > kZovaAIMeetHeight && arrival < AIWindUpTime() &&
           !AIRollPassesOver(rusher);
}

bool btDoroDoduzu::AIRollPassesOver(const btPlayer* roller) const {
    // A roll run off a block's end above him falls as a body while it keeps its speed across:
    // one that comes down to his height only beyond him passes over his head. Taken for due as
    // it came over (its gap across was nothing), it was parried, landed past him, and bashed him
    // back in the parry's miss.
    const tbVector3 d = roller->GetPosition() - GetPosition();
    const f32 drop = d.y - kZovaAIMeetHeight;
    if (drop <= 0.0f) return false;
    const f32 down = std::max(0.0f, -roller->GetBodyVelocity().y);
    const f32 fall = (std::sqrt(down * down + 2.0f * kZovaAIRollFall * drop) - down) / kZovaAIRollFall;
    const f32 across = m_aiMeet.foeSpeed;
    const f32 beyond = (d.x + across * fall) * (across < 0.0f ? -1.0f : 1.0f);
    return beyond > kZovaAIMeetContact;
}

f32 btDoroDoduzu::AIWindUpTime() const {
    // Pressed inside the recovery window the bash bursts first.
    return kZovaAIWindUp + ZovaAIBurstWait(this);
}

bool btDoroDoduzu::AIBashLate() const {
    // Out of a burst, six bashes in ten at a free foe close by were struck in their wind-up by
    // the foe's own, begun as the burst played.
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    if (!AIKnowsOpenings() || GetRecoveryWindow() <= 0.0f || !ZovaAIFighting(foe)) return false;
    return ZovaAIFoeClose(this, foe) && AIHurtLeft(foe) <= AIDashReach(foe);
}

f32 btDoroDoduzu::AIDashReach(const btPlayer* foe) const {
    return AIWindUpTime() +
           std::max(0.0f, std::fabs(foe->GetPosition().x - GetPosition().x) - kZovaAIMeetContact) / kBashSpeed;
}

bool btDoroDoduzu::AIKnowsOpenings() const { return GetAISkill() >= kZovaAIOpeningSkill; }

bool btDoroDoduzu::AIThrowOpen() const {
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    if (!AIKnowsOpenings() || !ZovaAIFighting(foe) || m_aiMeet.foeQuiet > kZovaAIThrowQuiet) return false;
    return ZovaAIFoeClose(this, foe) && AIHurtLeft(foe) < kZovaAIThrowTime + ZovaAIBurstWait(this);
}

f32 btDoroDoduzu::GetAIThreatImpact(const tbActor* object, f32 impact) const {
    // Mid-dash nothing but another bash hurts him, and the parry would give that up: a roll his
    // dash was about to strike missed six parries in ten.
    const auto* king = dynamic_cast<const btDoroDoduzu*>(object);
    const int32 theirs = king ? king->GetState().GetState() : -1;
    const bool bash = theirs == kState_ShoulderBashStart || theirs == kState_ShoulderBash;
    if (m_state.GetState() == kState_ShoulderBash && !bash && AIKnowsOpenings()) return -1.0f;
    if (king && AIReadsKeenly()) return AIKingThreatImpact(king, impact);
    // A roll's rebound hops back off what it struck, away from him.
    return theirs == kState_RollHitRebound ? -1.0f : impact;
}

bool btDoroDoduzu::AIReadsKeenly() const { return GetAISkill() >= kZovaAIKeenSkill; }

f32 btDoroDoduzu::AIKingThreatImpact(const btDoroDoduzu* king, f32 impact) const {
    const int32 theirs = king->GetState().GetState();
    // The rebound's hop carries it away from him; then it stands with its roll still on, and the
    // king steers it: he ran into it after his counter, or came down on it. Farther off, the notes'
    // guess at it missed four parries in five.
    if (theirs == kState_RollHitRebound) {
        const tbVector3 d = king->GetPosition() - GetPosition();
        const bool near = std::fabs(d.x) <= kZovaAIReboundReach && std::fabs(d.y) <= kZovaAIReboundHeight;
        return king->GetState().GetTimeInState() > kZovaAIReboundHop && near ? impact : -1.0f;
    }
    if (AIPassedBy(king)) return -1.0f;
    return theirs == kState_SpinAttack && impact >= 0.0f ? AISpinImpact(king, impact) : impact;
}

f32 btDoroDoduzu::AISpinImpact(const btDoroDoduzu* king, f32 impact) const {
    // A spin strikes what lies under it as it comes down. The notes time its blow from where it
    // began, but how high each bounce throws it is its own: a spin just thrown up off a tier's
    // face beside him was parried as it rose, and came down on him in the parry's miss. Off to
    // the side of him, its blow comes no sooner than its fall brings it down onto him.
    if (std::fabs(king->GetPosition().x - GetPosition().x) <= kZovaAIMeetContact) return impact;
    const f32 gap = king->GetPosition().y - GetPosition().y - kZovaAISpinStrikeAbove;
    const f32 rise = king->GetBodyVelocity().y;
    const f32 reach = rise * rise + 2.0f * kZovaAISpinFall * gap;
    // Its rise tops out below the height it strikes him from.
    if (reach < 0.0f) return -1.0f;
    return std::max(impact, (rise + std::sqrt(reach)) / kZovaAISpinFall);
}

bool btDoroDoduzu::AIPassedBy(const btDoroDoduzu* king) const {
    // A dash or a roll strikes ahead of the king who rides it. The notes place its blows from
    // where it began, so one that has already passed over him (he jumping up a step behind a
    // king dashing along its top) still looked due, and the parry pressed for it missed: the
    // king turned and bashed him in its miss.
    const int32 theirs = king->GetState().GetState();
    if (theirs != kState_ShoulderBash && theirs != kState_RollIntro) return false;
    tbVector3 carry;
    king->GetZeroVector(&carry);
    const f32 way = carry.x != 0.0f ? carry.x : (king->IsFacingLeft() ? -1.0f : 1.0f);
    return (GetPosition().x - king->GetPosition().x) * way < 0.0f;
}

bool btDoroDoduzu::AIRollsIntoBash() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!AIKnowsOpenings() || !ZovaAIFighting(foe)) return false;
    const int32 theirs = foe->GetState().GetState();
    if (theirs != kState_ShoulderBashStart && theirs != kState_ShoulderBash) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return std::fabs(d.y) <= kZovaAIMeetHeight && std::fabs(d.x) <= kZovaAIMeetFar &&
           (d.x < 0.0f) == foe->IsFacingLeft();
}

void btDoroDoduzu::WatchAICounters(const btPlayer* foe, f32 dt) {
    const bool countering = m_state.GetState() == kStateParryCounter;
    m_aiMeet.sinceCounter = countering ? 0.0f : m_aiMeet.sinceCounter + dt;
    if (countering && !m_aiMeet.countering) ++m_aiMeet.counters;
    m_aiMeet.countering = countering;
    // Anyone hurt ends the run of counters.
    const f32 health = m_combat.GetHealth() + (foe ? foe->GetCombat().GetHealth() : 0.0f);
    if (health != m_aiMeet.health) m_aiMeet.counters = 0;
    m_aiMeet.health = health;
}

bool btDoroDoduzu::AIBreaksCounterLoop(const btPlayer* foe) const {
    // A king never seen parrying, reeling from the last of a run of counters, is free only to
    // begin his own wind-up, which the dash strikes.
    return m_aiMeet.counters >= kZovaAICounterLoop && m_aiMeet.sinceCounter < kZovaAIAfterCounter &&
           dynamic_cast<const btDoroDoduzu*>(foe) && foe->GetParryCount() == 0;
}

bool btDoroDoduzu::AIStandsOff() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    return ZovaAIFighting(foe) && m_aiMeet.foeQuiet > kZovaAIStandOff && !GetBombRat();
}

bool btDoroDoduzu::AIQuery131(const BattleAIOpportunity& o) const {
    // A bash at a reeling foe that is free again before the dash gets there strikes its parry,
    // if it parries: two kings that did so knocked each other back from their counters, which
    // hurt no one, without end. A foe seen parrying that is still hurt is bashed only if it will
    // be hurt still when the dash arrives.
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (o.row != 0 || !foe || foe->GetParryCount() == 0 || AIHurtLeft(foe) <= 0.0f) return true;
    return AIHurtLeft(foe) > AIDashReach(foe);
}

bool btDoroDoduzu::AIParriesWindUp() const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!brain || !ZovaAIFighting(foe) || !m_aiMeet.go || m_aiMeet.parried) return false;
    const int32 theirs = foe->GetState().GetState();
    if ((theirs != kState_ShoulderBashStart && theirs != kState_ShoulderBash) || !CanAct() || brain->IsParryFatal())
        return false;
    const int32 state = m_state.GetState();
    if (state >= kStateFirstOwn || state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned ||
        (state >= kStateParry && state <= kStateParryCounter))
        return false;
    // A dash already under way is met with his own where there is time for it.
    f32 arrival = 0.0f;
    if (theirs == kState_ShoulderBash && IsAIRushedBy(nullptr, &arrival) && arrival >= AIWindUpTime()) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    // His dash goes the way he faces.
    return std::fabs(d.y) <= kZovaAIMeetHeight && AIParryDue(foe) && (d.x < 0.0f) == foe->IsFacingLeft();
}

bool btDoroDoduzu::AIParryDue(const btDoroDoduzu* foe) const {
    const f32 apart = std::fabs(GetPosition().x - foe->GetPosition().x);
    const f32 left = foe->GetState().GetState() == kState_ShoulderBashStart
                         ? std::max(0.0f, kZovaAIWindUp - foe->GetState().GetTimeInState())
                         : 0.0f;
    return apart <= kZovaAIParryFar &&
           left + std::max(0.0f, apart - kZovaAIMeetContact) / kBashSpeed <= kZovaAIParryCatch;
}

bool btDoroDoduzu::AIAwaitsRush() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!ZovaAIFighting(foe) || !m_aiMeet.go || !IsOnGround() || !CanAct()) return false;
    const int32 theirs = foe->GetState().GetState();
    if (theirs != kState_ShoulderBashStart && theirs != kState_ShoulderBash) return false;
    const int32 state = m_state.GetState();
    if (state >= kStateFirstOwn || state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned)
        return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return std::fabs(d.y) <= kZovaAIMeetHeight && !AIParryDue(foe) && std::fabs(d.x) <= kZovaAIMeetFar &&
           (d.x < 0.0f) == foe->IsFacingLeft();
}

f32 btDoroDoduzu::AIBashComingHeight() const {
    // The foe's dash box reaches his body from the step below the summit's end, and the shoulder
    // strikes him across the face's corner as it bounces: a redirect pressed there as a king on
    // the step wound up was struck in its pose at the summit's end (16 seeds of 600 at frame 287).
    return AIReadsKeenly() ? kDashHalfHeight + BattleAINavigator::MoverOf(this).halfHeight : kZovaAIMeetHeight;
}

bool btDoroDoduzu::AIBashComing() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!ZovaAIFighting(foe)) return false;
    const int32 theirs = foe->GetState().GetState();
    if (theirs != kState_ShoulderBashStart && theirs != kState_ShoulderBash) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return std::fabs(d.y) <= AIBashComingHeight() && std::fabs(d.x) <= kZovaAIMeetFar &&
           (d.x < 0.0f) == foe->IsFacingLeft();
}

bool btDoroDoduzu::AIRatPoseStruck() const {
    // The throw holds him 18 frames and the redirect 14: a rush, or a bash still winding up
    // within a dash of him, arrives before either is over (seven in ten throws at a king winding
    // up 5 to 9 across were struck in their pose).
    return AIKnowsOpenings() && (AIBashComing() || IsAIRushedBy(nullptr, nullptr, true) || AISpinNearPose());
}

bool btDoroDoduzu::AISpinNearPose() const {
    // Knocked up off the hill after a trade, he came down over a king whose dash had bounced off
    // the tier's face into its spin: the throw pressed in the air burst first (the recovery window
    // still open) and the spin rising past him struck him in the pose (37 seeds of 300 at frame 422).
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!AIReadsKeenly() || !ZovaAIFighting(foe) || foe->GetState().GetState() != kState_SpinAttack) return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) <= kZovaAISpinPoseNear && std::fabs(d.y) <= kZovaAISpinPoseHeight;
}

bool btDoroDoduzu::AIFoeComingBack(const btPlayer* foe) const {
    // A foe floating down onto the respawn point takes no hit, and the rat thrown at it there
    // left him where its first bash out of the guard found him (or, his back to a tier's face,
    // burst on him at once): waiting for it to land pays at level 9.
    return AIReadsKeenly() && ZovaAIFighting(foe) && foe->GetState().GetState() == kStateRespawn;
}

bool btDoroDoduzu::AIKeepsDash() const {
    // The brain's travel point falls behind a dash as soon as the dash passes it, and the press
    // back toward it skidded the dash to a stop two frames in, standing open before the foe it
    // was meant to strike. Only a deadly drop under him or where the dash ends stops it.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return navigator.GetGraph() && !navigator.IsFallDeadly(GetPosition().x, feet) &&
           !AIDashCrossesDeadlyFall(IsFacingLeft() ? -1.0f : 1.0f);
}

bool btDoroDoduzu::AIDashCrossesDeadlyFall(f32 way, bool rolling) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    // The dash runs level, so a one-way top it dashes along holds him; a roll in the air falls as
    // it runs, and one at his feet' height does not.
    const f32 lift = rolling && !IsOnGround() ? -kZovaAIRollAirDrop : kZovaAIDashFallLift;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + lift;
    const f32 end = AIDashEndToward(way);
    const f32 reach = std::fabs(end - GetPosition().x);
    // The dash's end is no safer than the pit it leaps on the way there: on the citadel, dashes
    // from beside the middle pit toward a foe on its far side stopped or came down in it.
    for (f32 d = kZovaAIDashFallStep; d < reach; d += kZovaAIDashFallStep) {
        if (navigator.IsFallDeadly(GetPosition().x + way * d, feet)) return true;
    }
    return navigator.IsFallDeadly(end, feet);
}

bool btDoroDoduzu::IsAIRatThrowLost() const {
    const BattleAIBrain* brain = GetBrain();
    if (IsOnGround() || !brain || !brain->GetNavigator().GetGraph()) return false;
    // The throw holds him where it finds him, his drift across spent, and he drops straight down
    // through it: pressed on a route's drop off the citadel's floor end toward the side platform
    // below (most often in a blow's recovery window, the burst first steering him back against
    // the floor's face), it held him in the side gap short of the platform and he fell down it.
    // Over a fall that is lost already (slid off an end out of a bash's stop) it only spends the
    // drift the way back would bring him in with. A throw carries him across nothing, so unlike
    // the brain's rows it is held back there too.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 x = GetPosition().x, feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return navigator.IsFlightOverVoid(x, feet) || navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

bool btDoroDoduzu::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIAttackEntry* entry = GetAttacks().GetRow(row);
    const BattleAIBrain* brain = GetBrain();
    if (entry && entry->HasState(kState_RatThrow)) return IsAIRatThrowLost();
    // The roll runs along the ground at the bash's speed and drops off any end it meets, however
    // short the notes saw it stop: on the citadel, a roll from beside the middle pit rolled in.
    const bool dashes = entry && (entry->HasState(kState_ShoulderBashStart) || entry->HasState(kState_ShoulderBash) ||
                                  entry->HasState(kState_RollIntro));
    if (!dashes || !brain || direction == 0) return false;
    // One started over the void already is the way back's to judge.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (!IsOnGround() && brain->GetNavigator().IsFallDeadly(GetPosition().x, feet)) return false;
    // Mid-bash the press rolls, whose way is its own, not the press's.
    const bool rolls = entry->HasState(kState_RollIntro) && m_state.GetState() == kState_ShoulderBash;
    // The brain turns him (and the stick) to the press's way only when he faces away from it, and
    // the bash sets off the way the stick holds: facing the press, a travel's steer still held the
    // other way (a route flown toward other ground) carries the dash that way. By the citadel's
    // middle pit, a bash pressed at a foe on its right, the steer held left, ran left into the pit.
    const bool facesPress = (direction < 0) == IsFacingLeft();
    const f32 stick = facesPress ? f32(m_aiInput.GetStickSide()) : 0.0f;
    const bool turned = stick != 0.0f && stick != f32(direction);
    if (!rolls) return AIDashCrossesDeadlyFall(f32(direction)) || (turned && AIDashCrossesDeadlyFall(stick));
    const f32 way = AIRollWay();
    if (AIDashCrossesDeadlyFall(way, true)) return true;
    if (GetRecoveryWindow() <= 0.0f) return false;
    // The burst turns him to the stick it finds held, which may be the press's way or, as above,
    // the travel's steer: bashing right at a foe by the middle pit, a route's steer back left
    // turned the burst and the roll ran left into the pit.
    for (const f32 turn : {f32(direction), stick}) {
        if (turn != 0.0f && turn != way && AIDashCrossesDeadlyFall(turn, true)) return true;
    }
    return false;
}

f32 btDoroDoduzu::AIRollWay() const {
    // Outside the recovery window the roll runs on the bash's way. Inside it the press bursts
    // first and the burst stops the bash: the roll after it runs the way he faces.
    if (GetRecoveryWindow() <= 0.0f && m_momentum != 0.0f) return m_momentum < 0.0f ? -1.0f : 1.0f;
    return IsFacingLeft() ? -1.0f : 1.0f;
}

f32 btDoroDoduzu::AIDashEndToward(f32 way) const {
    // A wall ahead ends the dash (he bounces or recoils off it): what lies past it, the outside
    // beyond a corner's wall, is no drop of his. Judged by its far end there, the dash toward a
    // foe on the gym's corner step was cut short by the travel's press back, and he stood under
    // the step bashing at the block for the rest of the match.
    const tbVector3 from = GetPosition();
    f32 reach = 0.0f;
    while (reach < kDashLength) {
        const f32 next = std::min(kDashLength, reach + kZovaAIDashStep);
        if (IsLineBlocked(from, from + tbVector3(way * next, 0.0f, 0.0f), kPhysMask_Firm)) break;
        reach = next;
    }
    return from.x + way * reach;
}

bool btDoroDoduzu::AIOwnBlastIn(const tbVector3& low, const tbVector3& high) const {
    // His rat's blast strikes whoever it meets, its thrower too, for about half a second where
    // the rat burst; the brain's threat reading leaves his own objects out.
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* found[kZovaAIBlastsRead] = {};
    const uint32 count = env->FindActorsByType(kZovaAIBlastsRead, found, Explosion::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const auto* blast = dynamic_cast<const Explosion*>(found[i]);
        if (!blast || blast->GetPlayerIndex() != GetPlayerIndex() || !blast->GetCombat().IsAttackEnabled()) continue;
        const AttackShape* shape = blast->GetCombat().GetAttackShape();
        const tbShape* box = shape && shape->IsEnabled() ? shape->GetBox(0) : nullptr;
        if (!box) continue;
        const tbVector3 a = box->GetMin(), b = box->GetMax();
        if (b.x >= low.x && a.x <= high.x && b.y >= low.y && a.y <= high.y) return true;
    }
    return false;
}

bool btDoroDoduzu::AIOwnBlastOverhead() const {
    // A foe on a step above, stunned by the rat, stands in its blast, and the brain's way up to
    // it jumped him into it: the jump's rise, held its longest, from his feet to his head's top.
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 rise = mover.jumpSpeed * mover.maxHold + mover.riseCap * mover.riseCap / (-2.0f * mover.gravity);
    const tbVector3 at = GetPosition();
    const f32 reach = mover.halfWidth + kZovaAIBlastSide;
    return AIOwnBlastIn(tbVector3(at.x - reach, at.y, 0.0f),
                        tbVector3(at.x + reach, at.y + mover.halfHeight + rise, 0.0f));
}

bool btDoroDoduzu::AIFoeInOwnBlast(const btPlayer* foe) const {
    // A bash or roll at a foe reaches its body with his own, which then overlaps whatever
    // overlaps a box of two bodies around the foe.
    if (!foe) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const tbVector3 at = foe->GetPosition();
    const tbVector3 half(mover.halfWidth * 2.0f + kZovaAIBlastSide, mover.halfHeight * 2.0f, 0.0f);
    return AIOwnBlastIn(at - half, at + half);
}

void btDoroDoduzu::KeepAIOutOfOwnBlast() {
    if (!GetBrain() || !ReadsVirtualPad() || !IsOnGround() || !AIOwnBlastOverhead()) return;
    m_aiInput.Release(BattleAICommandInput::kButton_Jump);
}

void btDoroDoduzu::KeepAIGuard() {
    // Any move pressed while the recovery window is open turns into a burst, which drops the
    // guard he comes back into the arena with; a foe rolling under the respawn point strikes the
    // burst. While the guard lasts the computer's pad keeps no move pressed, parries aside.
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState();
    if (!GetBrain() || !ReadsVirtualPad() || GetInvulnerability() <= 0.0f || GetRecoveryWindow() <= 0.0f ||
        state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned)
        return;
    for (const int32 button : {B::kButton_Attack, B::kButton_Item, B::kButton_Down}) m_aiInput.Release(button);
}

const btDoroDoduzu* btDoroDoduzu::AISpinOverHead() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!GetBrain() || !ZovaAIFighting(foe) || foe->GetState().GetState() != kState_SpinAttack) return nullptr;
    if (!IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn) return nullptr;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return -d.y < kZovaAISpinAbove || std::fabs(d.x) > kZovaAISpinClear ? nullptr : foe;
}

bool btDoroDoduzu::AIRollsUnderSpin() const {
    const auto* foe = dynamic_cast<const btDoroDoduzu*>(m_aiMeet.foe.Get());
    if (!GetBrain() || !ZovaAIFighting(foe) || foe->GetState().GetState() != kState_SpinAttack) return false;
    if (!IsOnGround() || m_state.GetState() != kState_RollIntro) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return -d.y >= kZovaAISpinAbove && std::fabs(d.x) <= kZovaAISpinClear;
}

int32 btDoroDoduzu::AIClearsSpin() const {
    const btDoroDoduzu* foe = AISpinOverHead();
    if (!foe) return 0;
    const int32 away = GetPosition().x < foe->GetPosition().x ? -1 : 1;
    return GetBrain()->GetNavigator().IsEdgeDeadly(this, away, kZovaAISpinEdge) ? 0 : away;
}

int32 btDoroDoduzu::AIDashesFromSpin() const {
    const btDoroDoduzu* foe = AISpinOverHead();
    if (!foe || !AIKnowsOpenings() || AISpinArrival(foe) < AIWindUpTime()) return 0;
    const int32 away = GetPosition().x < foe->GetPosition().x ? -1 : 1;
    const tbVector3 at = GetPosition();
    const bool closed = GetBrain()->GetNavigator().IsEdgeDeadly(this, away, kZovaAISpinEdge) ||
                        IsLineBlocked(at, at + tbVector3(f32(away) * kZovaAISpinEdge, 0.0f, 0.0f), kPhysMask_Firm);
    // A level-9 king dashes from every spin: the spin steers after a step away and came down on
    // him as he walked. Away from it where that way runs clear, else on past it.
    if (AIReadsKeenly()) return AIDashRunsClear(away) ? away : AIDashRunsClear(-away) ? -away : 0;
    return closed && AIDashRunsClear(-away) ? -away : 0;
}

bool btDoroDoduzu::AIDashRunsClear(int32 way) const {
    const f32 run = std::fabs(AIDashEndToward(f32(way)) - GetPosition().x);
    return run >= kZovaAISpinDashClear && !AIDashCrossesDeadlyFall(f32(way));
}

f32 btDoroDoduzu::AISpinArrival(const btDoroDoduzu* foe) const {
    const f32 gap = foe->GetPosition().y - GetPosition().y - kZovaAISpinStrikeAbove;
    if (gap <= 0.0f) return 0.0f;
    const f32 down = std::max(0.0f, -foe->GetBodyVelocity().y);
    return (std::sqrt(down * down + 2.0f * kZovaAISpinFall * gap) - down) / kZovaAISpinFall;
}

void btDoroDoduzu::PressAIBash(bool left) {
    using B = BattleAICommandInput;
    m_aiInput.ReleaseAll();
    m_aiInput.Press(left ? B::kButton_Left : B::kButton_Right, kZovaAIMeetHold);
    m_aiMeet.hold = kZovaAIMeetHold;
    m_aiMeet.turning = left != IsFacingLeft();
    if (!m_aiMeet.turning) m_aiInput.Press(B::kButton_Attack);
}

bool btDoroDoduzu::UpdateAICustomAttack(f32 dt) {
    using B = BattleAICommandInput;
    BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    // A bash already pressed keeps the pad until it sets off.
    const bool pressing = m_aiMeet.hold > 0.0f;
    if (const int32 way = pressing ? 0 : AIDashesFromSpin()) {
        PressAIBash(way < 0);
        return true;
    }
    if (const int32 away = pressing ? 0 : AIClearsSpin()) {
        // A king's spin strikes what lies under it and bounces him up off it again: the brain's
        // way to a foe above jumps into it. He steps out from under it and waits for it to land.
        m_aiInput.ReleaseAll();
        m_aiInput.Press(away < 0 ? B::kButton_Left : B::kButton_Right);
        return true;
    }
    if (!pressing && AIRollsUnderSpin()) {
        // The roll's cancel lets a jump out of it, and the brain's way to a foe above takes it,
        // up into the spin: the roll runs on out from under it instead.
        m_aiInput.ReleaseAll();
        return true;
    }
    if (!pressing && AIParriesLateRoll()) {
        m_aiMeet.parried = true;
        m_aiInput.ReleaseAll();
        m_aiInput.Press(B::kButton_Parry, kZovaAIParryPress);
        return true;
    }
    if (AIParriesWindUp()) {
        m_aiMeet.parried = true;
        m_aiInput.ReleaseAll();
        m_aiInput.Press(B::kButton_Parry, kZovaAIParryPress);
        return true;
    }
    if (m_aiMeet.hold > 0.0f) {
        m_aiMeet.hold -= dt;
        const int32 state = m_state.GetState();
        if (state == kState_ShoulderBashStart || state == kState_ShoulderBash) {
            m_aiMeet.hold = 0.0f;
            m_aiInput.Release(B::kButton_Attack);
            return false;
        }
        if (m_aiMeet.turning && m_aiMeet.hold > 0.0f) {
            m_aiMeet.turning = false;
            m_aiInput.Press(B::kButton_Attack);
        }
        return m_aiMeet.hold > 0.0f;
    }
    const btPlayer* foe = nullptr;
    if (!m_aiMeet.go || !AIMeetsRush(&foe)) {
        if (!AIAwaitsRush()) return false;
        // A king winding up or dashing at him from farther off rolls on into his reach: no
        // parry, throw or walk in, whose pose the roll would strike; the dash meets it.
        m_aiInput.ReleaseAll();
        return true;
    }
    m_aiMeet.go = false;
    const bool left = foe->GetPosition().x < GetPosition().x;
    // A foe who jumps over the dash or steps off leaves it to carry him on to its end: none starts
    // toward an end that drops to his loss within its length (the citadel's middle pit).
    if (brain->GetNavigator().IsEdgeDeadly(this, left ? -1 : 1, kDashLength)) return false;
    PressAIBash(left);
    return true;
}

bool btDoroDoduzu::GetAIWaitPoint(tbVector3* point) const {
    return AIHighGroundWait(point) || AIWaitOffTierAbove(point);
}

bool btDoroDoduzu::AIHighGroundWait(tbVector3* point) const {
    // On the plains' hill, the higher of two fighters wins the blows: a foe above bashes and rolls
    // off the tier's end down onto him, or its dash reaches him across the face's corner, and one
    // below dashes into the face. A foe at the foot of a tier is waited for on top of it.
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    const BattleNavGraph* graph = AIArenaGraph();
    if (!AIReadsKeenly() || !graph || !ZovaAIFighting(foe)) return false;
    const tbVector3 at = foe->GetPosition();
    const int32 under =
        graph->FindSurfaceBelow(at.x, at.y - BattleAINavigator::MoverOf(foe).halfHeight + kZovaAIFeetLift);
    if (under < 0) return false;
    const f32 foeTop = graph->GetSurface(under).y;
    f32 nearest = kZovaAIHighGroundNear;
    bool found = false;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        if (!ZovaAITierOver(s, s.y - foeTop)) continue;
        const f32 gap = std::fabs(s.Clamp(at.x) - at.x);
        if (gap > nearest) continue;
        const f32 x = std::clamp(at.x, s.left + kZovaAIHighGroundInset, s.right - kZovaAIHighGroundInset);
        *point = tbVector3(x, s.y + BattleAINavigator::MoverOf(this).halfHeight, GetPosition().z);
        nearest = gap;
        found = true;
    }
    return found;
}

bool btDoroDoduzu::AIWaitOffTierAbove(tbVector3* point) const {
    // Walking in under a foe on a tier above him, he met its dash off the tier's end, its roll
    // coming down over the step and the spin of his own dash bounced off the face. Out of a rush's
    // reach on his own ground, he lets the foe come down to him, and they fight along one level.
    const auto* foe = dynamic_cast<const btPlayer*>(m_aiMeet.foe.Get());
    const BattleNavGraph* graph = AIArenaGraph();
    if (!AIReadsKeenly() || !graph || !ZovaAIFighting(foe) || !IsOnGround() || AIHurtLeft(foe) > 0.0f) return false;
    const tbVector3 me = GetPosition(), at = foe->GetPosition();
    const int32 mine = graph->FindStandingSurface(me.x, me.y - BattleAINavigator::MoverOf(this).halfHeight);
    const int32 theirs =
        graph->FindSurfaceBelow(at.x, at.y - BattleAINavigator::MoverOf(foe).halfHeight + kZovaAIFeetLift);
    if (mine < 0 || theirs < 0) return false;
    const BattleNavGraph::Surface& ground = graph->GetSurface(mine);
    const BattleNavGraph::Surface& tier = graph->GetSurface(theirs);
    if (!ZovaAITierOver(tier, tier.y - ground.y) || ground.oneWay ||
        ground.right - ground.left < 2.0f * kZovaAIHighGroundInset)
        return false;
    const f32 side = me.x < at.x ? -1.0f : 1.0f;
    const f32 x = std::clamp(at.x + side * kZovaAIMeetFar, ground.left + kZovaAIHighGroundInset,
                             ground.right - kZovaAIHighGroundInset);
    *point = tbVector3(x, ground.y + BattleAINavigator::MoverOf(this).halfHeight, me.z);
    return true;
}
