// Computer opponents measured from outside in seeded headless stock matches: against a person
// who walks in and taps attack, level against level, and against held opponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIThreatObjects.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIMoveNotes.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "heroes/DoroDoduzuBombRatOrb.h"
#include "heroes/FighterData.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAISteer.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btBolt.h"
#include "fighters/btBoltTeleportOrb.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDarkRirirBoomerang.h"
#include "fighters/btDaveravEruzar.h"
#include "fighters/btDoroDoduzu.h"
#include "fighters/btDoderUvedir.h"
#include "fighters/btGorvinRuzeze.h"
#include "fighters/btZadorazirOdader.h"
#include "fighters/btZerodivoz.h"
#include "fighters/btHat.h"
#include "fighters/btHatJavelin.h"
#include "fighters/btRirozudoRuzeze.h"
#include "fighters/btSunfelRuzeze.h"
#include "fighters/btRadar.h"
#include "fighters/btTospel.h"
#include "fighters/btZidizoDovazu.h"
#include "fighters/btZidizoDovazuTrundleCog.h"
#include "fighters/btHesmalin.h"
#include "fighters/btVudi.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btReriruVovadeDizadi.h"
#include "fighters/btRidizoZedove.h"
#include "fighters/btRirir.h"
#include "fighters/btRirirBoomerang.h"
#include "fighters/btVezadIzivav.h"
#include "physics/tbPhysicsUtils.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "effects/Explosion.h"
#include "anim/tbAnimComponent.h"
#include "objects/Bomb.h"
#include "pickups/GemDropDef.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActorRef.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace BattleAIOpponentTests {

namespace {

/// The strength measurements (against the tapping person, the level ladder, the mirror) are
/// disabled in the suite: the brain does not yet meet their marks, and a match count that would
/// judge them is more than the suite can afford. Run them with --gtest_also_run_disabled_tests.
/// The figures go to the output with TB_AI_REPORT set; TB_AI_SEEDS gives more seeds a case for
/// tuning outside the suite (TB_AI_FIRST_SEED skips some, for another batch), TB_AI_CHARACTERS a comma
/// list of character numbers to play, TB_AI_FOE_LEVEL the fixed opponent's level where a
/// measurement sets one striker's level against a fixed one.
bool Reporting() { return std::getenv("TB_AI_REPORT") != nullptr; }
bool Tracing() { return std::getenv("TB_AI_TRACE") != nullptr; }
/// The buttons a computer holds, a letter each (left, right, up, down, jump, special, attack).
std::string HeldButtons(const BattleAICommandInput& in) {
    using B = BattleAICommandInput;
    static constexpr struct {
        int32 button;
        char letter;
    } kLetters[] = {{B::kButton_Left, 'L'}, {B::kButton_Right, 'R'}, {B::kButton_Up, 'U'},    {B::kButton_Down, 'D'},
                    {B::kButton_Jump, 'J'}, {B::kButton_Item, 'S'},  {B::kButton_Attack, 'A'}};
    std::string held;
    for (const auto& l : kLetters)
        if (in.IsDown(l.button)) held += l.letter;
    return held.empty() ? "nothing" : held;
}
int32 SeedCount(int32 suite) {
    const char* text = std::getenv("TB_AI_SEEDS");
    return text ? std::max(1, std::atoi(text)) : suite;
}
/// TB_AI_FIRST_SEED skips that many of a case's seeds: a second batch of seeds for tuning.
int32 FirstSeed() {
    const char* text = std::getenv("TB_AI_FIRST_SEED");
    return text ? std::max(0, std::atoi(text)) : 0;
}
/// TB_AI_BOMB_KIND lays bombs of another kind in the bomb cases (1: the big bomb).
int32 BombKind() {
    const char* text = std::getenv("TB_AI_BOMB_KIND");
    return text ? std::atoi(text) : Bomb::kKind_Plain;
}
std::vector<int32> Characters(std::vector<int32> suite) {
    const char* text = std::getenv("TB_AI_CHARACTERS");
    if (!text) return suite;
    std::vector<int32> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p) - 1);
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return out;
}

/// Every fighter's character index.
std::vector<int32> AllCharacters() {
    std::vector<int32> out;
    for (int32 c = 0; c < BattleManager::kLastCharacterIndex; ++c) out.push_back(c);
    return out;
}

/// A person who walks up to the opponent and taps attack five times a second, jumping after it
/// when it stands on something higher close by.
struct Tapper {
    static constexpr int32 kTapEvery = 12;
    static constexpr f32 kNear = 1.4f;
    int32 frame = 0;
    void Step(btPlayer* self, const btPlayer* foe) {
        ++frame;
        for (int32 b : {Player::kScripted_LeftHeld, Player::kScripted_RightHeld, Player::kScripted_AttackPressed,
                        Player::kScripted_JumpPressed})
            self->SetScriptedInput(b, false);
        if (!foe || !foe->IsActive() || foe->IsInDeathState()) return;
        const f32 dx = foe->GetPosition().x - self->GetPosition().x;
        const f32 dy = foe->GetPosition().y - self->GetPosition().y;
        const bool left = dx < 0.0f;
        const bool facingWrong = left != self->IsFacingLeft();
        if (std::fabs(dx) > kNear || (facingWrong && frame % 6 == 0))
            self->SetScriptedInput(left ? Player::kScripted_LeftHeld : Player::kScripted_RightHeld, true);
        if (dy > 2.5f && std::fabs(dx) < 5.0f && self->IsOnGround() && frame % 30 == 0)
            self->SetScriptedInput(Player::kScripted_JumpPressed, true);
        if (frame % kTapEvery == 0) self->SetScriptedInput(Player::kScripted_AttackPressed, true);
    }
};

/// Whether `f` is back in the fight after a knock-out: neither knocked out nor coming back in.
bool KnockOutOver(const btPlayer* f) {
    const int32 state = f->GetState().GetState();
    return !(state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait) &&
           state != btPlayer::kStateRespawn;
}

/// Whether `f` is knocked out (launched, down or waiting to come back).
bool KnockedOut(const btPlayer* f) {
    const int32 state = f->GetState().GetState();
    return state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait;
}

/// States a fighter may stay in as long as they last: standing idle, stunned, and knocked out
/// waiting to come back.
bool IsMeantToHold(int32 state) {
    return state == 0 || state == btPlayer::kStateStunned ||
           (state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait) ||
           state == btPlayer::kStateRespawn;
}

/// With TB_AI_TRACE set, what a traced match shows of the computer in slot 1: each hit it takes
/// (the state it was struck in and how long it had been in it, the attack type of the blow or
/// shot that struck, the person's state, how far apart they stood, the health it has left), each
/// hit it lands (from which state, and the person's health left), and at the end how often it
/// started each row and pressed its recovery move; TB_AI_TRACE_STATES adds every change of state.
struct HitTrace {
    bool on = std::getenv("TB_AI_TRACE") != nullptr;
    bool states = std::getenv("TB_AI_TRACE_STATES") != nullptr;
    // TB_AI_TRACE_FRAMES=A-B adds every frame from A to B: both bodies, the computer's buttons,
    // row and movement kind.
    int32 framesFrom = -1, framesTo = -1;
    int32 lastState = -1, lastDeaths[2] = {};
    HitTrace() {
        if (const char* f = std::getenv("TB_AI_TRACE_FRAMES")) std::sscanf(f, "%d-%d", &framesFrom, &framesTo);
    }
    void PrintFrame(int32 frame, const btPlayer* person, const btPlayer* computer) const {
        if (frame < framesFrom || frame > framesTo) return;
        int32 buttons = 0, row = -1, kind = -1;
        if (const BattleAIBrain* b = computer->GetBrain()) {
            row = b->GetOpportunity().row;
            kind = b->GetMovementKind();
            for (int32 k = 0; k < BattleAICommandInput::kButtonCount; ++k)
                buttons |= computer->GetAIInput().IsDown(k) ? 1 << k : 0;
        }
        const tbVector3 c = computer->GetPosition(), p = person->GetPosition();
        std::printf(
            "      %5d computer %.2f %.2f v %.1f %.1f %s state %d buttons %d row %d kind %d; person %.2f %.2f %s "
            "state %d\n",
            frame, c.x, c.y, computer->GetBodyVelocity().x, computer->GetBodyVelocity().y,
            computer->IsFacingLeft() ? "L" : "R", computer->GetState().GetState(), buttons, row, kind, p.x, p.y,
            person->IsFacingLeft() ? "L" : "R", person->GetState().GetState());
    }
    f32 lastHeld = 0.0f, lastHealth = -1.0f, lastFoeHealth = -1.0f;
    void Step(int32 frame, const btPlayer* person, int32 personBefore, const btPlayer* computer) {
        if (!on) return;
        PrintFrame(frame, person, computer);
        const f32 health = computer->GetCombat().GetHealth(), foeHealth = person->GetCombat().GetHealth();
        const int32 state = computer->GetState().GetState();
        const tbVector3 d = computer->GetPosition() - person->GetPosition();
        if (lastHealth >= 0.0f && health < lastHealth)
            std::printf(
                "  hurt in %d after %.2f s by kind %d; person in %d, dx %.2f dy %.2f at %d (computer at %.1f %.1f, "
                "health %.0f)\n",
                lastState, lastHeld, computer->GetLastDamageKind(), personBefore, d.x, d.y, frame,
                computer->GetPosition().x, computer->GetPosition().y, health);
        if (lastFoeHealth >= 0.0f && foeHealth < lastFoeHealth)
            std::printf("  struck from %d after %.2f s; person in %d, dx %.2f dy %.2f at %d (person's health %.0f)\n",
                        lastState, lastHeld, personBefore, d.x, d.y, frame, foeHealth);
        if (computer->GetDeathCount() != lastDeaths[1] || person->GetDeathCount() != lastDeaths[0])
            std::printf("  stocks lost: person %d computer %d at %d\n", person->GetDeathCount(),
                        computer->GetDeathCount(), frame);
        lastDeaths[0] = person->GetDeathCount();
        lastDeaths[1] = computer->GetDeathCount();
        if (states && (state != lastState || person->GetState().GetState() != personBefore))
            std::printf("    %5d computer %3d person %3d dx %.2f dy %.2f at %.2f %.2f\n", frame, state,
                        person->GetState().GetState(), d.x, d.y, computer->GetPosition().x, computer->GetPosition().y);
        lastHealth = health;
        lastFoeHealth = foeHealth;
        lastState = state;
        lastHeld = computer->GetState().GetTimeInState();
    }
    void End(const btPlayer* computer) const {
        if (!on || !computer || !computer->GetBrain()) return;
        std::printf("  rows started:");
        for (int32 row = 0; row < computer->GetAttacks().GetRowCount(); ++row)
            std::printf(" %d", computer->GetBrain()->GetCalls().rowStarts[row]);
        std::printf("; recoveries %d\n", computer->GetBrain()->GetCalls().recoveries);
    }
};

struct MatchResult {
    int32 winner = -1;
    int32 lost[2] = {};
    f32 seconds = 0.0f;
    f32 damage[2] = {};
    int32 parries[2] = {}, counters[2] = {}, attacks[2] = {};
    /// The longest the computer in slot 1 held one state it is not meant to hold (idle,
    /// stunned and the knock-out's own are left out), and which.
    f32 longestHold = 0.0f;
    int32 longestState = -1;
    void Add(const MatchResult& o) {
        for (int32 k = 0; k < 2; ++k) {
            lost[k] += o.lost[k];
            damage[k] += o.damage[k];
            parries[k] += o.parries[k];
            counters[k] += o.counters[k];
            attacks[k] += o.attacks[k];
        }
        seconds += o.seconds;
    }
};

std::vector<int32> Levels(std::vector<int32> suite) {
    const char* text = std::getenv("TB_AI_LEVELS");
    if (!text) return suite;
    std::vector<int32> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return out;
}

int32 FoeLevel(int32 suite) {
    const char* text = std::getenv("TB_AI_FOE_LEVEL");
    return text ? std::clamp(std::atoi(text), 1, 9) : suite;
}

/// TB_AI_ARENA plays a measurement (the tapper, the mirror) on another arena (its game state
/// number): the gym's sides differ, so a side's share of a mirror there mixes the arena with the
/// brain.
int32 Arena(int32 suite) {
    const char* text = std::getenv("TB_AI_ARENA");
    return text ? std::atoi(text) : suite;
}

/// A knock-off as the test sets it: where the fighter is put, beyond the main floor's end and
/// above its top, and how fast it flies on outward and up.
struct KnockOff {
    f32 out, up, vx, vy;
};
/// What is left of a blow's recovery window once its stun is over.
constexpr f32 kKnockOffRecoveryWindow = 0.6667f;
/// The knock-offs are set within that window and again long after the blow, the window run out
/// (the first press then goes off without a burst ahead of it).
constexpr f32 kKnockOffWindows[] = {kKnockOffRecoveryWindow, 0.0f};
struct ItemUse;

class BattleAIOpponentTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Sets the computer (fighter 0) and its opponent, held, 8 apart on the gym's widest floor
    /// (the opponent to `side` of its middle) and a bomb of `kind` between them, `offset` from
    /// the middle toward the computer, lit as it appears when `lit`; null when the match has no
    /// such fighters.
    static Bomb* LayBombBetween(f32 side, f32 offset, int32 kind = Bomb::kKind_Plain, bool lit = false);
    /// Lays a big bomb between a level-9 `character` and its held opponent (as LayBombBetween,
    /// `seed` choosing the side) and plays until the bomb is lit, within 6 s: the bomb (also in
    /// `ref`) when the computer was on a trip to it then, else null.
    static const Bomb* LightBigBombOnATrip(int32 character, int32 seed, tbActorRef* ref);
    /// Sets a computer down held with its feet at (`x`, `feet`), waits for the ground when
    /// `landed` (a frame into the fall otherwise), then lets it have a frame free, in which its
    /// brain steers and reads the arena before it is asked about a row.
    static void SetDownForARowQuestion(btPlayer* computer, f32 x, f32 feet, bool landed);
    /// Sets the lightning sorcerer down on the citadel's floor by its right goo strip, his pad
    /// scripted, and presses his teleport with the stick held left until its ball travels and may
    /// be let go: the ball (null, with a failure, where it never did).
    static btBoltTeleportOrb* StartBoltTeleportFromTheCitadelFloor(btBolt* computer);
    /// The parry's push cases by the citadel's middle pit (see the dark knight's test).
    void ExpectNoParryPushedIntoThePit(btPlayer* computer, const std::function<bool()>& pushed);
    /// Sets the hat knight down for a row's question in the military form or the fancy, his foe
    /// standing at `foe` on ground whose top is `floor`, then gives him `vx` across; set down again
    /// where the free update started a jump of the brain's own.
    static void SetDownHatKnight(btHat* computer, btPlayer* person, bool military, f32 foe, f32 floor, f32 x, f32 feet,
                                 bool landed, f32 vx);
    /// A place to ask a row's question at: feet at `feet`, standing there where `landed`; the row
    /// pressed `way` is `lost` there or not.
    struct RowPlace {
        f32 x, feet;
        bool landed;
        int32 way;
        bool lost;
        const char* why;
    };
    /// Sets `computer` down at each place, on the ground exactly where the place says it lands,
    /// and expects `row` lost there or not as the place says; with `stickFree` the stick its free
    /// frame steered is let go first (for a row whose drift follows the stick held).
    static void ExpectRowLostAt(btPlayer* computer, int32 row, const std::vector<RowPlace>& places,
                                bool stickFree = false) {
        for (const RowPlace& c : places) {
            SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
            ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
            ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
            if (stickFree) computer->GetAIInput().ReleaseAll();
            EXPECT_EQ(computer->IsAIRowLost(row, c.way), c.lost)
                << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        }
    }
    /// Sets `computer` down at `x` with its feet at `feet`, waits for it to stand free, lets its
    /// brain think one frame (it reads the arena then) and holds the brain again.
    static void SetDownHeldAfterAThink(btPlayer* computer, f32 x, f32 feet);
    /// Sets `person` down still with its feet at `personFeet` and `computer` held after a think
    /// with its feet at `computerFeet`, and steers `navigator` (the test's own) toward `goal`: the
    /// steer it gives.
    static BattleAISteer SetDownAndSteer(btPlayer* person, const tbVector3& personFeet, btPlayer* computer,
                                         const tbVector3& computerFeet, const tbVector3& goal,
                                         BattleAINavigator* navigator);
    /// Sets `computer` down at `from` as `SetDownHeldAfterAThink` does and runs it along the
    /// ground on its pad, the stick held toward `x`, until it gets there (within two seconds):
    /// its run is then its own speed, as a person's stick gives it. The pad stays the test's,
    /// the stick held, until `SetPadScripted(false)`; standing there when `from` is `x`.
    static void RunComputerTo(btPlayer* computer, f32 from, f32 x, f32 feet);
    /// Sets the person down at `personAt` and the held computer at `computerAt` (the points their
    /// feet stand on), its pad let go, and waits up to two seconds until both stand and the
    /// computer is free to act and out of any move of its own; its brain stays held.
    static void SetDownStanding(btPlayer* person, btPlayer* computer, const tbVector3& personAt,
                                const tbVector3& computerAt);
    /// Sets both down standing as `SetDownStanding` does, the computer steered by its navigator
    /// alone (it parries nothing), and lets it go until it flies a route's jump or drop off the
    /// ground, holding its brain again then; false when none began within three seconds.
    bool StartRouteFlight(btPlayer* person, btPlayer* computer, const tbVector3& personAt,
                          const tbVector3& computerAt) {
        constexpr int32 kFrames = 180;
        computer->GetBrain()->SetPracticeLimits(true, BattleAIBrain::kParry_Never);
        SetDownStanding(person, computer, personAt, computerAt);
        computer->GetBrain()->SetHeld(false);
        const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
        int32 frame = 0;
        for (; frame < kFrames && !(navigator.IsInFlight() && !computer->IsOnGround()); ++frame) StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        return frame < kFrames;
    }
    /// Minute-long matches of the item fighters on the gym with items at their highest frequency,
    /// two computers of `level` (`foeLevel` below 0), or one of `level` against one of `foeLevel`
    /// (the counts then are the first's alone).
    static ItemUse PlayItemMatches(int32 level, int32 foeLevel);
    /// Seconds from setting a held dummy down in the middle of each of the gym's fight surfaces
    /// (those of index in `which`, all when empty), the level-9 computer of `character` on the
    /// floor away from it, to the computer's first hit on it; below 0 where none came within
    /// `limit` seconds.
    static std::vector<f32> FirstHitTimes(int32 character, uint32 seed, const std::vector<size_t>& which, f32 limit);
    /// Puts the person in the middle of `floor` and the computer knocked off beyond the floor's
    /// end on `side` (-1 left, +1 right) as `k` says, facing the arena, with `window` seconds of
    /// its recovery window left.
    static void SetKnockedOff(btPlayer* person, btPlayer* computer, const BattleNavGraph::Surface& floor,
                              const KnockOff& k, f32 side, f32 window = kKnockOffRecoveryWindow) {
        MoveHero(person, tbVector3(floor.Middle(), floor.y + 1.5f, 0.0f));
        const f32 edge = side < 0.0f ? floor.left : floor.right;
        MoveHero(computer, tbVector3(edge + side * k.out, floor.y + 1.0f + k.up, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(side * k.vx, k.vy, 0.0f));
        // Knocked off, a fighter faces the one who struck it: the arena.
        if (computer->IsFacingLeft() != (side > 0.0f)) computer->FlipFacing();
        // And it is as a blow leaves it: within the window in which its first press goes off
        // through a recovery burst, or past it. Left alone, the window was there only after a
        // knock-out (from the respawn) and each fighter's first case met another fall.
        computer->SetRecoveryWindow(window);
    }
    static BattleManager* Manager() {
        return Screen() ? static_cast<BattleManager*>(Screen()->GetBattleManager()) : nullptr;
    }

    /// A survival match of three stocks without items: slot 0 at `level0` (0 a person), slot 1
    /// at `level1`, both playing `character`; the line-up skipped.
    static void StartStockMatch(int32 character, int32 level0, int32 level1, uint32 seed,
                                int32 arena = GAMESTATE_BATTLE_GYM, int32 stock = 3) {
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = stock;
        options.timeLimit = -1.0f;
        options.itemsOn = false;
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, character);
            BattleSettings::SetSlotComputerLevel(slot, slot == 0 ? level0 : level1);
        }
        tbRandom::Seed(seed);
        Enter(arena);
        ClearBattleItemPickups();
        tbRandom::Seed(seed);
        if (BattleManager* manager = Manager()) manager->EndLineUp();
    }
    /// `frames` frames of the match under way, until a side has lost its three stocks: the
    /// longest either fighter went without losing health (seconds).
    static f32 LongestUnstruck(int32 frames) {
        f32 health[2] = {-1.0f, -1.0f};
        int32 quiet = 0, longest = 0;
        for (int32 i = 0; i < frames; ++i) {
            btPlayer* fighters[2] = {Fighter(0), Fighter(1)};
            if (!fighters[0] || !fighters[1]) break;
            if (fighters[0]->GetDeathCount() >= 3 || fighters[1]->GetDeathCount() >= 3) break;
            StepFrames(1);
            bool struck = false;
            for (int32 k = 0; k < 2; ++k) {
                const f32 now = fighters[k]->GetCombat().GetHealth();
                struck = struck || (health[k] >= 0.0f && now < health[k]);
                health[k] = now;
            }
            quiet = struck ? 0 : quiet + 1;
            longest = std::max(longest, quiet);
        }
        return f32(longest) / 60.0f;
    }
    /// `frames` frames of the tapping `person` against `computer`.
    static void TapFor(Tapper& tapper, btPlayer* person, const btPlayer* computer, int32 frames) {
        for (int32 f = 0; f < frames; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
        }
    }
    /// Sends the tapping person in slot 0 off over the arena's top (or `away` from where it
    /// stands) and taps on until it is back on its respawn point, at most twenty seconds: the
    /// person then, or null. `onWait` runs on the first frame it waits to come back.
    static btPlayer* SendTapperOffUntilBack(Tapper& tapper, const btPlayer* computer,
                                            const std::function<void()>& onWait = {},
                                            const tbVector3& away = tbVector3(0.0f, 200.0f, 0.0f)) {
        btPlayer* person = Fighter(0);
        MoveHero(person, person->GetPosition() + away);
        bool waited = false;
        for (int32 f = 0; f < 20 * 60; ++f) {
            tapper.Step(Fighter(0), computer);
            StepFrames(1);
            const int32 state = Fighter(0)->GetState().GetState();
            if (state == btPlayer::kStateRespawnWait && !waited && onWait) onWait();
            waited = waited || state == btPlayer::kStateRespawnWait;
            if (state == btPlayer::kStateRespawn) return Fighter(0);
        }
        return nullptr;
    }
    /// Taps on while the tapper hovers over its return point, at most ten seconds.
    static void TapThroughReturn(Tapper& tapper, btPlayer* comer, const btPlayer* computer) {
        for (int32 f = 0; f < 10 * 60 && comer->GetState().GetState() == btPlayer::kStateRespawn; ++f) {
            tapper.Step(comer, computer);
            StepFrames(1);
        }
    }
    /// The citadel's top platform (543.8 to 550.2, top 2.4), from which the dark knight's boomerang
    /// flies free of every wall either way, and a spot on it.
    static constexpr f32 kCitadelTop = 2.4f, kCitadelTopX = 547.0f;
    /// Sets the dark knight down there held and throws his boomerang: whether it is out.
    static bool ThrowDarkKnightBoomerangFromTheTop(btDarkRirir* computer) {
        SetDownForARowQuestion(computer, kCitadelTopX, kCitadelTop, true);
        computer->GetBrain()->SetHeld(true);
        if (!computer->RequestAction(btPlayer::kAction_Special)) return false;
        for (int32 i = 0; i < 30 && !computer->GetBoomerang(); ++i) StepFrames(1);
        return computer->GetBoomerang() != nullptr;
    }
    /// A stock match of `character` (from 0) on the cinder citadel, a person against its level-9
    /// computer, a second in: the computer as `T` (null if it is none or has no brain).
    template <class T>
    static T* StartCitadelComputer(int32 character, uint32 seed) {
        StartStockMatch(character, 0, 9, seed, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
        StepFrames(60);
        auto* computer = dynamic_cast<T*>(Fighter(1));
        return computer && computer->GetBrain() ? computer : nullptr;
    }
    /// Puts the computer pumbis in his tank standing at `x` on the floor whose top is `floorTop`,
    /// his pad the test's (`SetPadScripted`), nothing pressed nor left in the fighter's buffers:
    /// false if the tank did not form or does not stand there.
    static bool SetDownPumbisInTank(btZidizoDovazu* pumbis, f32 x, f32 floorTop) {
        constexpr int32 kBufferedFrames = 10;
        if (!pumbis->IsInGear()) {
            SetDownHeldAfterAThink(pumbis, x, floorTop);
            if (!pumbis->RequestAction(btPlayer::kAction_Special)) return false;
            for (int32 i = 0; i < 120 && !(pumbis->IsInGear() && pumbis->IsOnGround()); ++i) StepFrames(1);
        }
        if (!pumbis->IsInGear()) return false;
        // Its brain reads the arena as the tank's body once, then the pad is the test's; what the
        // brain pressed is let go and out of the fighter's buffers, and the tank stands.
        SetDownHeldAfterAThink(pumbis, x, floorTop);
        pumbis->GetBrain()->SetPadScripted(true);
        pumbis->GetAIInput().ReleaseAll();
        for (int32 i = 0, standing = 0; i < 120 && standing < kBufferedFrames; ++i) {
            StepFrames(1);
            standing = pumbis->IsOnGround() ? standing + 1 : 0;
        }
        MoveHero(pumbis, tbVector3(x, floorTop + BattleAINavigator::MoverOf(pumbis).halfHeight + 0.05f, 0.0f));
        StepFrames(kBufferedFrames);
        return pumbis->IsInGear() && pumbis->IsOnGround();
    }
    /// A level-9 computer claw digger on the alchemy lab with the person standing on the floor
    /// at the left block's foot, at `foeX`: the computer (null if either is missing).
    static btSunfelRuzeze* StartClawDiggerByLabFoe(f32 foeX) {
        constexpr f32 kFloor = -12.8f;
        StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 7300u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btSunfelRuzeze*>(Fighter(1));
        if (!person || !computer || !computer->GetBrain()) return nullptr;
        const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
        MoveHero(person, tbVector3(foeX, kFloor + half + 0.05f, 0.0f));
        for (int32 i = 0; i < 90 && !person->IsOnGround(); ++i) StepFrames(1);
        return person->IsOnGround() ? computer : nullptr;
    }
    /// A person king against a computer king at `level` on `arena`, half a second in, the
    /// computer's brain held and both set down standing on the tops at `personAt` and
    /// `computerAt` (across, and the top's height): the computer (null if either is missing).
    static btDoroDoduzu* SetKingsDown(int32 level, int32 arena, const tbVector3& personAt,
                                      const tbVector3& computerAt) {
        StartStockMatch(btFighterFactory::kKing - 1, 0, level, 1000u, arena);
        StepFrames(30);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btDoroDoduzu*>(Fighter(1));
        if (!person || !computer || !computer->GetBrain()) return nullptr;
        const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
        computer->GetBrain()->SetHeld(true);
        MoveHero(person, tbVector3(personAt.x, personAt.y + half + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(computerAt.x, computerAt.y + half + 0.05f, 0.0f));
        return computer;
    }
    /// Kings set down as `SetKingsDown` does, two frames on: the computer's wait point stands on
    /// the top at (`waitX`, `waitTop`), or there is none where `waits` is false.
    static void ExpectKingWait(int32 level, int32 arena, const tbVector3& personAt, const tbVector3& computerAt,
                               bool waits, f32 waitX = 0.0f, f32 waitTop = 0.0f) {
        btDoroDoduzu* computer = SetKingsDown(level, arena, personAt, computerAt);
        ASSERT_NE(computer, nullptr);
        StepFrames(2);
        tbVector3 wait;
        ASSERT_EQ(computer->GetAIWaitPoint(&wait), waits);
        if (!waits) return;
        EXPECT_NEAR(wait.x, waitX, 0.01f);
        EXPECT_NEAR(wait.y, waitTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.01f);
    }
    /// Turns the person king of `SetKingsDown` and `computer` to face each other, and lets two frames
    /// pass: the person (null if missing).
    static btPlayer* FaceKingsOff(btPlayer* computer) {
        btPlayer* person = Fighter(0);
        if (!person) return nullptr;
        const bool personLeft = person->GetPosition().x < computer->GetPosition().x;
        if (person->IsFacingLeft() == personLeft) person->FlipFacing();
        if (computer->IsFacingLeft() != personLeft) computer->FlipFacing();
        StepFrames(2);
        return person;
    }
    /// Puts the person king in `state` and expects the computer king to start his rat's throw
    /// and its redirect at it (`allowed`) or hold both back.
    static void ExpectRatRowsAt(btDoroDoduzu* computer, btPlayer* person, int32 state, bool allowed) {
        constexpr int32 kRat = 3, kRedirect = 4;
        person->GetState().SetState(state, true);
        StepFrames(2);
        ASSERT_EQ(person->GetState().GetState(), state);
        BattleAIOpportunity o;
        o.valid = true;
        o.target = person;
        for (int32 row : {kRat, kRedirect}) {
            o.row = row;
            EXPECT_EQ(computer->AIQuery138(o), allowed) << "row " << row;
        }
    }
    /// Sets the computer alchemist girl `across` to the left of the person and `up` over the
    /// floor at `floor` and lets her settle (landing, if set down standing), the tapper, if
    /// any, swinging on meanwhile.
    static void SetGirlBeside(btVudi* computer, btPlayer* person, f32 floor, f32 across, f32 up, Tapper* tapper) {
        MoveHero(computer, tbVector3(person->GetPosition().x - across, floor + up + 0.05f, 0.0f));
        const bool standing = up == 0.0f;
        for (int32 f = 0; f == 0 || (standing && f < 30 && !computer->IsOnGround()); ++f) {
            if (tapper) tapper->Step(person, computer);
            StepFrames(1);
        }
    }
    /// Whether the computer alchemist girl's brain may start `row` at the person.
    static bool GirlRowAllowed(const btVudi* computer, btPlayer* person, int32 row) {
        BattleAIOpportunity o;
        o.target = person;
        o.row = row;
        return computer->AIQuery131(o);
    }
    /// A person tapping at a level-9 computer alchemist girl on `arena`, long enough for her to
    /// take it for a swinger: the computer (null if either is missing) and the floor's height.
    static btVudi* StartGirlSwungAt(int32 arena, Tapper& tapper, f32* floor) {
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, 9, 1000u, arena);
        auto* computer = dynamic_cast<btVudi*>(Fighter(1));
        if (!Fighter(0) || !computer || !computer->GetBrain()) return nullptr;
        *floor = computer->GetPosition().y;
        TapFor(tapper, Fighter(0), computer, 120);
        return computer;
    }
    /// Taps on for up to `frames` while the tapper `comer` flies in out of its hover at the girl:
    /// she strikes it within them, and it strikes her not before.
    static void ExpectGirlStrikesFirst(Tapper& tapper, btPlayer* comer, btVudi* computer, int32 frames) {
        const f32 health = computer->GetCombat().GetHealth(), foeHealth = comer->GetCombat().GetHealth();
        int32 f = 0;
        for (; f < frames && comer->GetCombat().GetHealth() >= foeHealth; ++f) {
            ASSERT_GE(computer->GetCombat().GetHealth(), health) << "struck " << f << " frames out of its hover";
            tapper.Step(comer, computer);
            StepFrames(1);
        }
        EXPECT_LT(f, frames) << "she never struck it";
    }
    /// A level-9 computer alchemist girl on the plains, set down on the left step while the
    /// tapper she fights waits to come back over the left floor, tapped on until it leaves its
    /// hover: the computer (null if the tapper came back elsewhere or not at all), the tapper
    /// back in `comer` and where it hovered in `back`.
    static btVudi* WaitOnThePlainsStepForTapper(Tapper& tapper, btPlayer** comer, f32* back) {
        // The step's top over the floor, and a point on it the wait off that floor's return point
        // takes her to.
        constexpr f32 kStepRise = 1.6f, kOnTheStepX = -4.0f;
        // The left floor's right end, at the step's face, and a point on that floor: knocked out
        // under it (the arena's bottom is nearer than its top), the tapper comes back over it.
        constexpr f32 kFloorEndX = -6.4f, kOnTheFloorX = -12.0f, kUnderTheArena = -60.0f;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlSwungAt(GAMESTATE_BATTLE_PLAINS, tapper, &floor);
        if (!computer) return nullptr;
        MoveHero(Fighter(0), tbVector3(kOnTheFloorX, floor + 0.05f, 0.0f));
        const auto setDown = [&] { MoveHero(computer, tbVector3(kOnTheStepX, floor + kStepRise + 0.05f, 0.0f)); };
        *comer = SendTapperOffUntilBack(tapper, computer, setDown, tbVector3(0.0f, kUnderTheArena, 0.0f));
        if (!*comer || (*comer)->GetPosition().x >= kFloorEndX) return nullptr;
        *back = (*comer)->GetPosition().x;
        TapThroughReturn(tapper, *comer, computer);
        return computer;
    }
    /// A match of alchemist girls on `arena`, a person against her computer at `level`, the
    /// person tapping `tapper` for two seconds: long enough for her to take it for a swinger (held,
    /// she keeps that count). `floor` is where the person stood before it tapped. The computer, or
    /// null if either is missing or it has no brain.
    static btVudi* StartGirlAgainstSwinger(Tapper& tapper, f32* floor, int32 level, int32 arena = GAMESTATE_BATTLE_GYM,
                                           uint32 seed = 1000u) {
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, level, seed, arena);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btVudi*>(Fighter(1));
        if (!person || !computer || !computer->GetBrain()) return nullptr;
        *floor = person->GetPosition().y;
        TapFor(tapper, person, computer, 120);
        return computer;
    }
    /// The girl at `level` against a tapping swinger, the tapper's step taken and both set down
    /// standing on the floor, the swinger at `swingerX` and she at `girlX`; null without the pair.
    static btVudi* SetGirlDownBySwinger(Tapper& tapper, int32 level, int32 arena, f32 swingerX, f32 girlX) {
        f32 floor = 0.0f;
        btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, level, arena);
        btPlayer* person = Fighter(0);
        if (!computer || !person) return nullptr;
        tapper.Step(person, nullptr);
        SetDownStanding(person, computer, tbVector3(swingerX, floor, 0.0f), tbVector3(girlX, floor, 0.0f));
        return computer;
    }
    static btVudi* StartGirlMatch() {
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, 9, 1000u);
        StepFrames(30);
        return dynamic_cast<btVudi*>(Fighter(1));
    }
    /// A match of shield fighters, a person against the computer at `level`, both set down
    /// `apart` across on the floor, the person on the left; the computer is held while they are
    /// set down and stands free with his shield in hand (null if either is missing).
    static btReriruVovade* StartShieldFightersApart(int32 level, uint32 seed, f32 apart) {
        StartStockMatch(btFighterFactory::kShieldFighter - 1, 0, level, seed);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        auto* computer = dynamic_cast<btReriruVovade*>(Fighter(1));
        if (!person || !computer || !computer->GetBrain()) return nullptr;
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-apart * 0.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(apart * 0.5f, floor + 0.05f, 0.0f));
        return computer;
    }
    /// The longest run of counters by the level-9 computer of `character` in which neither
    /// fighter's health changed, over the first `minutes` of the tapper's match of seed index `seed`.
    static int32 LongestHarmlessCounterRun(int32 character, uint32 seed, int32 minutes = 1) {
        StartStockMatch(character, 0, 9, 1000u + seed * 7919u + uint32(character));
        Tapper tapper;
        int32 run = 0, longest = 0, last = -1;
        f32 health = -1.0f;
        for (int32 frame = 0; frame < 60 * 60 * minutes; ++frame) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            if (!person || !computer) {
                ADD_FAILURE() << "the match has no fighters";
                return 0;
            }
            if (person->GetDeathCount() >= 3 || computer->GetDeathCount() >= 3) break;
            tapper.Step(person, computer);
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            if (state == btPlayer::kStateParryCounter && last != state) ++run;
            const f32 now = person->GetCombat().GetHealth() + computer->GetCombat().GetHealth();
            if (now != health) run = 0;
            health = now;
            longest = std::max(longest, run);
            last = state;
        }
        return longest;
    }
    /// Plays the started match to its end or `seconds`; slot 0 is driven by `tapper` when given.
    static MatchResult PlayOut(Tapper* tapper, f32 seconds) {
        MatchResult r;
        const int32 frames = int32(seconds * 60.0f);
        int32 i = 0;
        HitTrace trace;
        for (; i < frames; ++i) {
            btPlayer* a = Fighter(0);
            btPlayer* b = Fighter(1);
            if (!a || !b) break;
            if (tapper) tapper->Step(a, b);
            const int32 personBefore = a->GetState().GetState();
            StepFrames(1);
            trace.Step(i, a, personBefore, b);
            r.lost[0] = a->GetDeathCount();
            r.lost[1] = b->GetDeathCount();
            if (r.lost[0] >= 3 || r.lost[1] >= 3) break;
            const int32 state = b->GetState().GetState();
            const f32 held = b->GetState().GetTimeInState();
            if (held > r.longestHold && !IsMeantToHold(state)) {
                r.longestHold = held;
                r.longestState = state;
            }
        }
        r.seconds = f32(i) / 60.0f;
        for (int32 k = 0; k < 2; ++k) {
            if (const btPlayer* f = Fighter(k)) {
                r.damage[k] = f->GetDamageDealt();
                r.parries[k] = f->GetParryCount();
                r.counters[k] = f->GetCounterCount();
                r.attacks[k] = f->GetBrain() ? f->GetBrain()->GetCalls().attacks : 0;
            }
        }
        trace.End(Fighter(1));
        if (r.lost[0] >= 3) r.winner = 1;
        if (r.lost[1] >= 3) r.winner = 0;
        return r;
    }
    /// Plays a six-minute seeded match of `character` at `level` against the tapper, as the
    /// strength cases seed it, and expects someone to win it.
    static void ExpectTapperMatchEnds(int32 character, int32 level, int32 seed, int32 arena = GAMESTATE_BATTLE_GYM) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " arena " << arena);
        StartStockMatch(character, 0, level, 1000u + uint32(seed) * 7919u + uint32(character), arena);
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        EXPECT_GE(r.winner, 0) << "unfinished, the computer at " << Fighter(1)->GetPosition().x << ", "
                               << Fighter(1)->GetPosition().y << "; parries " << r.parries[1] << ", counters "
                               << r.counters[1];
    }
};

TEST_F(BattleAIOpponentTest, DISABLED_ALevelNineComputerBeatsAPersonWhoWalksInAndTapsAttack) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(2);
    const std::vector<int32> levels = Levels({9});
    for (int32 character : Characters({0, 4, 15})) {
        for (int32 level : levels) {
            int32 wins = 0, unfinished = 0;
            MatchResult all;
            for (int32 s = FirstSeed(); s < FirstSeed() + seeds; ++s) {
                StartStockMatch(character, 0, level, 1000u + uint32(s) * 7919u + uint32(character),
                                Arena(GAMESTATE_BATTLE_GYM));
                if (s == FirstSeed() && Tracing() && Fighter(1)) {
                    // The arena as the computer's graph has it, where the traced hurts lie.
                    const BattleNavGraph* g =
                        GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(Fighter(1)));
                    for (int32 i = 0; g && i < g->GetSurfaceCount(); ++i) {
                        const BattleNavGraph::Surface& a = g->GetSurface(i);
                        std::printf("  surface %d: %.2f to %.2f at %.2f%s%s\n", i, a.left, a.right, a.y,
                                    a.hazard ? " hazard" : "", a.oneWay ? " one-way" : "");
                    }
                }
                Tapper tapper;
                const MatchResult r = PlayOut(&tapper, 360.0f);
                wins += r.winner == 1 ? 1 : 0;
                unfinished += r.winner < 0 ? 1 : 0;
                if (report && r.winner < 0) {
                    const btPlayer* person = Fighter(0);
                    const btPlayer* computer = Fighter(1);
                    if (person && computer)
                        std::printf(
                            "unfinished: character %d level %d seed %d, person at %.2f %.2f, computer at %.2f %.2f\n",
                            character + 1, level, s, person->GetPosition().x, person->GetPosition().y,
                            computer->GetPosition().x, computer->GetPosition().y);
                }
                all.Add(r);
            }
            if (report)
                std::printf(
                    "tapper: character %2d level %d: computer wins %2d of %2d (%d unfinished), stocks %2d taken "
                    "%2d lost, %3.0f s a match; damage %4.0f/%4.0f parries %3d/%3d counters %3d/%3d attacks %d\n",
                    character + 1, level, wins, seeds, unfinished, all.lost[0], all.lost[1], all.seconds / f32(seeds),
                    all.damage[1], all.damage[0], all.parries[1], all.parries[0], all.counters[1], all.counters[0],
                    all.attacks[1]);
        }
    }
}

// A king is hurt mid-dash by nothing but another bash. A person king bashes and rolls at the
// computer king from across the floor, or bashes from close in: the computer meets the roll
// with his own dash and parries the bash, and the person is struck first. A bash from farther
// (beyond 4.5, where the computer used to stand waiting for it) is parried as well; its dash
// bounces off the parry out of the counter's reach.
TEST_F(BattleAIOpponentTest, AComputerKingMeetsARollWithHisDashAndParriesACloseBash) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    struct Case {
        int32 level;
        f32 apart;     // across, from the person to the computer
        bool roll;     // the person's second tap rolls on from the bash
        bool counter;  // the person is struck (by the dash or the parry's counter)
    };
    for (const Case& c : {Case{5, 7.0f, true, true}, Case{9, -7.0f, true, true}, Case{5, -8.5f, true, true},
                          Case{9, 2.2f, false, true}, Case{5, -2.2f, false, true}, Case{5, 4.8f, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.apart << " apart, roll " << c.roll);
        StartStockMatch(kKing, 0, c.level, 1000u);
        StepFrames(30);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer);
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-c.apart * 0.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(c.apart * 0.5f, floor + 0.05f, 0.0f));
        if (person->IsFacingLeft() != (c.apart < 0.0f)) person->FlipFacing();
        if (computer->IsFacingLeft() != (c.apart > 0.0f)) computer->FlipFacing();
        StepFrames(2);
        bool personStruck = false, computerStruck = false, dashed = false, parried = false;
        for (int32 frame = 0; frame < 60 && !personStruck && !computerStruck; ++frame) {
            const bool tap = frame == 0 || (c.roll && frame == 10);
            person->SetScriptedInput(Player::kScripted_AttackPressed, tap);
            StepFrames(1);
            const int32 mine = computer->GetState().GetState();
            dashed = dashed || mine == btDoroDoduzu::kState_ShoulderBash;
            parried = parried || mine == btPlayer::kStateParry;
            computerStruck = mine == btPlayer::kStateHurt || mine == btPlayer::kStateHurtHeavy;
            const int32 theirs = person->GetState().GetState();
            personStruck = theirs == btPlayer::kStateHurt || theirs == btPlayer::kStateHurtHeavy;
        }
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        EXPECT_FALSE(computerStruck);
        EXPECT_TRUE(personStruck || !c.counter);
        EXPECT_TRUE(c.roll ? dashed : parried);
    }
}

// A person king's dash already under way strikes from its shoulder, well ahead of its body. The
// computer king, free to act only once it is 6 or nearer, parries it: timed to the bodies'
// contact, his own bash pressed there was still winding up when the dash struck him.
TEST_F(BattleAIOpponentTest, AComputerKingParriesADashUnderWayTooNearForHisWindUp) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    // Where the person starts, across from the computer.
    constexpr f32 kStartApart = 10.5f;
    struct Case {
        int32 level;
        f32 freeApart;  // the computer is free to act once the dash is this near
    };
    for (const Case& c : {Case{9, 6.0f}, Case{5, 6.0f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", free from " << c.freeApart);
        StartStockMatch(kKing, 0, c.level, 1000u);
        StepFrames(30);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-kStartApart * 0.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(kStartApart * 0.5f, floor + 0.05f, 0.0f));
        if (person->IsFacingLeft()) person->FlipFacing();
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        computer->GetBrain()->SetHeld(true);
        StepFrames(2);
        bool freed = false, parried = false, windUp = false, struck = false;
        for (int32 frame = 0; frame < 60 && !struck; ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            const f32 apart = computer->GetPosition().x - person->GetPosition().x;
            if (!freed && person->GetState().GetState() == btDoroDoduzu::kState_ShoulderBash && apart <= c.freeApart) {
                freed = true;
                computer->GetBrain()->SetHeld(false);
            }
            const int32 mine = computer->GetState().GetState();
            parried = parried || mine == btPlayer::kStateParry;
            windUp = windUp || mine == btDoroDoduzu::kState_ShoulderBashStart;
            struck = mine == btPlayer::kStateHurt || mine == btPlayer::kStateHurtHeavy;
        }
        ASSERT_TRUE(freed);
        EXPECT_FALSE(struck);
        EXPECT_FALSE(windUp);
        EXPECT_TRUE(parried);
    }
}

// On the plains a person king up on the summit bashes off its end and rolls on down the step
// onto the computer king below it, too close for his wind-up to set his dash under way before
// the roll arrives: from level 5 he parries it (he used to walk on or wind up into it). Farther
// off he meets it with his dash as before; level 3 has no such answer.
TEST_F(BattleAIOpponentTest, AComputerKingParriesARollComingDownOnHimTooCloseForHisDash) {
    // The summit's top and the floor's on the plains' right side, and where the person stands.
    constexpr f32 kSummitTop = -4.8f, kFloorTop = -8.0f, kPersonX = 1.5f;
    // The person's second tap, which turns its dash into the roll.
    constexpr int32 kRollTap = 14;
    struct Case {
        int32 level;
        f32 computerX;
        bool parries;
    };
    for (const Case& c : {Case{5, 7.6f, true}, Case{9, 7.6f, true}, Case{3, 7.6f, false}, Case{5, 10.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", computer at " << c.computerX);
        // He stands still until the roll is under way.
        btDoroDoduzu* computer = SetKingsDown(c.level, GAMESTATE_BATTLE_PLAINS, tbVector3(kPersonX, kSummitTop, 0.0f),
                                              tbVector3(c.computerX, kFloorTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = FaceKingsOff(computer);
        ASSERT_NE(person, nullptr);
        bool parried = false, rolled = false, struck = false;
        for (int32 frame = 0; frame < 60 && !struck; ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0 || frame == kRollTap);
            StepFrames(1);
            if (!rolled && person->GetState().GetState() == btDoroDoduzu::kState_RollIntro) {
                rolled = true;
                computer->GetBrain()->SetHeld(false);
            }
            const int32 mine = computer->GetState().GetState();
            parried = parried || mine == btPlayer::kStateParry;
            struck = mine == btPlayer::kStateHurt || mine == btPlayer::kStateHurtHeavy;
        }
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        ASSERT_TRUE(rolled);
        EXPECT_EQ(parried, c.parries);
        if (c.parries) {
            EXPECT_FALSE(struck);
        }
    }
}

// On the plains a person king dashes along the summit at the computer king on the left step below
// it. Standing against the summit's face, his dash would go nowhere: it bounces off the face at
// once and spins him up beside it, where the person's next dash along the top strikes him. There
// he meets no rush with it; at the step's far end, where the dash runs on under the person, he
// still does.
TEST_F(BattleAIOpponentTest, AComputerKingMeetsNoRushWithADashThatAWallStopsAtOnce) {
    // The summit's top, the left step's, and where the person starts.
    constexpr f32 kSummitTop = -4.8f, kStepTop = -6.4f, kPersonX = 3.0f;
    // Against the summit's face, and at the step's far end.
    constexpr f32 kAtFaceX = -4.3f, kStepEndX = -6.0f;
    constexpr int32 kWatched = 30;
    for (const auto& [computerX, meets] : {std::pair{kAtFaceX, false}, std::pair{kStepEndX, true}}) {
        SCOPED_TRACE(testing::Message() << "computer at " << computerX);
        btDoroDoduzu* computer = SetKingsDown(5, GAMESTATE_BATTLE_PLAINS, tbVector3(kPersonX, kSummitTop, 0.0f),
                                              tbVector3(computerX, kStepTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = FaceKingsOff(computer);
        ASSERT_NE(person, nullptr);
        // He stands still until the person's dash is under way, coming at him.
        bool rushed = false, woundUp = false;
        for (int32 frame = 0; frame < kWatched && !woundUp; ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            const bool dashing = person->GetState().GetState() == btDoroDoduzu::kState_ShoulderBash;
            if (!rushed && dashing && person->GetPosition().x < kPersonX) {
                rushed = true;
                computer->GetBrain()->SetHeld(false);
            }
            woundUp = computer->GetState().GetState() == btDoroDoduzu::kState_ShoulderBashStart;
        }
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        ASSERT_TRUE(rushed);
        EXPECT_EQ(woundUp, meets);
    }
}

// On the plains a person king dashes along the summit at the computer king on the floor beyond the
// right step. From the step's foot his dash would meet the person over the step, which holds the
// person above the dash (the dash runs into the step's face under it, or the person's roll comes
// down on him from over it): there he meets no rush with it. Farther out on the floor, where the
// person has come down to his level by the meeting, he still does.
TEST_F(BattleAIOpponentTest, AComputerKingMeetsNoRushWhereHigherGroundHoldsItAboveHisDash) {
    // The summit's top, the floor's, and where the person starts.
    constexpr f32 kSummitTop = -4.8f, kFloorTop = -8.0f, kPersonX = 0.0f;
    // Set down at the step's foot and out on the floor (each settles about 1 farther out).
    constexpr f32 kStepFootX = 8.0f, kOutX = 11.0f;
    constexpr int32 kWatched = 40;
    for (const auto& [computerX, meets] : {std::pair{kStepFootX, false}, std::pair{kOutX, true}}) {
        SCOPED_TRACE(testing::Message() << "computer at " << computerX);
        btDoroDoduzu* computer = SetKingsDown(5, GAMESTATE_BATTLE_PLAINS, tbVector3(kPersonX, kSummitTop, 0.0f),
                                              tbVector3(computerX, kFloorTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = FaceKingsOff(computer);
        ASSERT_NE(person, nullptr);
        // The brain stands held: a meet it would press holds its own moves back.
        bool dashed = false, met = false;
        for (int32 frame = 0; frame < kWatched; ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            if (person->GetState().GetState() != btDoroDoduzu::kState_ShoulderBash) continue;
            dashed = true;
            met = met || computer->IsAIOwnMoveHeld();
        }
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        ASSERT_TRUE(dashed);
        EXPECT_EQ(met, meets);
    }
}

// On the alchemy lab a person king on the left block's end bashes off it and rolls on over the
// computer king on the floor beside the block: the roll falls as it runs, and comes down to his
// height only well past him. Free to act only as it came over him (as when he lands there from a
// jump), he used to parry it (its gap across was nothing), and the person, landing beyond him,
// bashed him back in the parry's miss. A roll that does come down on him is still parried (the plains case
// above).
TEST_F(BattleAIOpponentTest, AComputerKingParriesNoRollPassingOverHisHead) {
    // The left block's top and its right end, and the floor's top.
    constexpr f32 kBlockTop = -8.0f, kBlockEnd = -14.4f, kFloorTop = -12.8f;
    constexpr f32 kPersonFromEnd = 0.8f;
    // The person's second tap, which turns its dash into the roll.
    constexpr int32 kRollTap = 14;
    // He is free to act once the roll is this near across.
    constexpr f32 kFreeApart = 1.0f;
    for (const f32 computerX : {-10.1f, -11.5f}) {
        for (const int32 level : {5, 9}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", computer at " << computerX);
            btDoroDoduzu* computer = SetKingsDown(level, GAMESTATE_BATTLE_ALCHEMY_LAB,
                                                  tbVector3(kBlockEnd - kPersonFromEnd, kBlockTop, 0.0f),
                                                  tbVector3(computerX, kFloorTop, 0.0f));
            ASSERT_NE(computer, nullptr);
            btPlayer* person = FaceKingsOff(computer);
            ASSERT_NE(person, nullptr);
            bool freed = false, parried = false;
            for (int32 frame = 0; frame < 45 && !parried; ++frame) {
                person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0 || frame == kRollTap);
                StepFrames(1);
                const bool rolling = person->GetState().GetState() == btDoroDoduzu::kState_RollIntro;
                if (!freed && rolling && std::fabs(person->GetPosition().x - computer->GetPosition().x) < kFreeApart) {
                    freed = true;
                    computer->GetBrain()->SetHeld(false);
                }
                // Until the roll is down.
                if (freed && !rolling) break;
                parried = computer->GetState().GetState() == btPlayer::kStateParry;
            }
            person->SetScriptedInput(Player::kScripted_AttackPressed, false);
            ASSERT_TRUE(freed);
            EXPECT_FALSE(parried);
        }
    }
}

// The king's rat bursts where it strikes, and its blast burns for about half a second, striking
// him as it does anyone: a foe stunned by it stands in it. On the alchemy lab the computer king
// used to jump up into his own blast around a person above him on the middle platform (the
// brain's way up to it), and to bash into one around a person beside him (his to punish). While
// it burns it counts as over his head (his jump is let go of under it) and no bash is started at
// a foe inside it; once it has burnt out both are his again.
TEST_F(BattleAIOpponentTest, AComputerKingKeepsOutOfHisOwnRatsBlast) {
    // The middle platform's top and the floor's; the person above him or beside him.
    constexpr f32 kPlatformTop = -8.0f, kFloorTop = -12.8f, kBesideX = 3.5f;
    // The rat's blast rises this far above the point it struck, a body's middle.
    constexpr f32 kBlastRaise = 0.4f;
    // The frames the blast takes to strike the person, and a wait longer than it burns.
    constexpr int32 kBlastLands = 6, kBurntOut = 90;
    for (const bool above : {true, false}) {
        SCOPED_TRACE(above ? "above" : "beside");
        btDoroDoduzu* computer = SetKingsDown(
            9, GAMESTATE_BATTLE_ALCHEMY_LAB, tbVector3(above ? 0.0f : kBesideX, above ? kPlatformTop : kFloorTop, 0.0f),
            tbVector3(0.0f, kFloorTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = Fighter(0);
        StepFrames(2);
        DoroDoduzuBombRatOrb::BlastDef blast;
        blast.at = person->GetPosition() + tbVector3(0.0f, kBlastRaise, 0.0f);
        blast.playerIndex = computer->GetPlayerIndex();
        blast.battle = true;
        blast.attackMask = computer->GetAttackMask();
        DoroDoduzuBombRatOrb::Explode(computer->GetEnv(), nullptr, blast);
        StepFrames(kBlastLands);
        BattleAIOpportunity bash;
        bash.row = 0;
        bash.target = person;
        bash.valid = true;
        // The blast is real: it struck the person.
        EXPECT_EQ(person->GetState().GetState(), btPlayer::kStateStunned);
        for (const bool burning : {true, false}) {
            SCOPED_TRACE(burning ? "burning" : "burnt out");
            if (!burning) StepFrames(kBurntOut);
            EXPECT_EQ(computer->AIQuery138(bash), !burning);
            EXPECT_EQ(computer->AIOwnBlastOverhead(), burning && above);
        }
    }
}

// A person king tapping attack bashes, rolls and spins at the computer king the whole match.
// Three faults the computer used to show against it: the brain's walk back toward its stand
// point skidded his dash to a stop two frames in; coming back from a knock-out he pressed a move
// inside the recovery window, whose burst dropped the guard he comes back with, under the
// person rolling at the respawn point; and he jumped up into a king spinning down on him.
TEST_F(BattleAIOpponentTest, AComputerKingKeepsHisDashAndHisGuardAndJumpsIntoNoSpin) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    // A dash along the ground that ends in a stop within this many frames was cut short: it runs
    // 13 frames. (One set off in the air high in the room is stopped on purpose where its level
    // run would cross a deadly fall.)
    constexpr int32 kCutDash = 6;
    // A king spinning this far above and within this far across comes down on the computer.
    constexpr f32 kSpinAbove = 1.5f, kSpinAcross = 4.0f;
    int32 cutDashes = 0, guardBursts = 0, spinJumps = 0, respawns = 0, dashes = 0, spinsOverhead = 0;
    for (uint32 seed : {1000u, 8919u, 16838u}) {
        StartStockMatch(kKing, 0, 5, seed + uint32(kKing));
        Tapper tapper;
        int32 last = -1, dashFrames = 0;
        bool guarded = false, groundDash = false;
        for (int32 frame = 0; frame < 60 * 60; ++frame) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer);
            if (person->GetDeathCount() >= 3 || computer->GetDeathCount() >= 3) break;
            tapper.Step(person, computer);
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            const tbVector3 d = person->GetPosition() - computer->GetPosition();
            const bool spinOverhead = person->GetState().GetState() == btDoroDoduzu::kState_SpinAttack &&
                                      d.y > kSpinAbove && std::fabs(d.x) < kSpinAcross;
            spinsOverhead += spinOverhead ? 1 : 0;
            if (state == btPlayer::kStateJump && last != btPlayer::kStateJump && spinOverhead) ++spinJumps;
            dashFrames = state == btDoroDoduzu::kState_ShoulderBash ? dashFrames + 1 : dashFrames;
            if (state == btDoroDoduzu::kState_ShoulderBashStart && last != state) groundDash = computer->IsOnGround();
            if (last == btDoroDoduzu::kState_ShoulderBash && state != last) {
                ++dashes;
                if (state == btDoroDoduzu::kState_ShoulderBashStop && dashFrames < kCutDash && groundDash) ++cutDashes;
                dashFrames = 0;
            }
            respawns += state == btPlayer::kStateRespawn && last != state ? 1 : 0;
            if (state == btPlayer::kStateRecoverBurst && last != state && guarded) ++guardBursts;
            guarded = computer->GetInvulnerability() > 0.0f;
            last = state;
        }
    }
    EXPECT_GT(dashes, 0);
    EXPECT_EQ(cutDashes, 0) << "of " << dashes << " dashes";
    EXPECT_GT(respawns, 0);
    EXPECT_EQ(guardBursts, 0) << "in " << respawns << " returns";
    EXPECT_GT(spinsOverhead, 0);
    EXPECT_EQ(spinJumps, 0);
}

// A held king on the gym's corner step, the computer king on the floor below it running at the
// step's wall: his travel point lies up on the step, and the stick pressed back toward the way
// up meets his dash. What lies past the room's wall is no drop of his dash, which the wall ends
// first, so no dash is cut short there; judged by the dash's far end, beyond the wall, he
// skidded every dash to a stop and stood under the step bashing at the block.
TEST_F(BattleAIOpponentTest, AComputerKingsDashTowardAWallIsNotCutShortForWhatLiesPastIt) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    constexpr int32 kCutDash = 6;
    // The corner step's middle and the floor below it, bodies' middles.
    const tbVector3 kOnStep(15.1f, -2.2f, 0.0f), kOnFloor(10.8f, -6.6f, 0.0f);
    int32 cutDashes = 0, dashes = 0;
    for (uint32 seed : {1000u, 8919u}) {
        StartStockMatch(kKing, 5, 9, seed);
        StepFrames(30);
        btPlayer* dummy = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(dummy && computer && dummy->GetBrain() && computer->GetBrain());
        dummy->GetBrain()->SetHeld(true);
        MoveHero(dummy, kOnStep);
        MoveHero(computer, kOnFloor);
        if (computer->IsFacingLeft()) computer->FlipFacing();
        int32 last = -1, dashFrames = 0;
        for (int32 frame = 0; frame < 8 * 60; ++frame) {
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            dashFrames = state == btDoroDoduzu::kState_ShoulderBash ? dashFrames + 1 : dashFrames;
            if (last == btDoroDoduzu::kState_ShoulderBash && state != last) {
                ++dashes;
                if (state == btDoroDoduzu::kState_ShoulderBashStop && dashFrames < kCutDash) ++cutDashes;
                dashFrames = 0;
            }
            last = state;
        }
    }
    EXPECT_GT(dashes, 0);
    EXPECT_EQ(cutDashes, 0) << "of " << dashes << " dashes";
}

// A king spinning down on the computer king is stepped away from, but where the face of the
// hill's next tier stands just past him the step is closed and the spin came down on him there:
// from level 5 he dashes on under it and past it (mid-dash the spin cannot hurt him). In the
// open level 5 still steps away; level 9, whom the spin steered after as he walked, dashes away.
TEST_F(BattleAIOpponentTest, AComputerKingDashesOnUnderASpinWhereAWallClosesHisStepAway) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    // Bodies' middles on the plains: the hill's left step beside the summit's face, and the open
    // floor right of the hill.
    const tbVector3 kByTheFace(-3.9f, -5.0f, 0.0f), kInTheOpen(10.0f, -6.6f, 0.0f);
    // The spin sets off this far above him and this far across, on the side away from the face.
    constexpr f32 kSpinAbove = 5.0f, kSpinAcross = 1.3f;
    struct Case {
        tbVector3 at;
        int32 level;
        bool dashes;
    };
    for (const Case& c : {Case{kByTheFace, 5, true}, Case{kInTheOpen, 5, false}, Case{kByTheFace, 9, true},
                          Case{kInTheOpen, 9, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.at.x);
        StartStockMatch(kKing, 9, c.level, 1000u, GAMESTATE_BATTLE_PLAINS);
        StepFrames(30);
        btPlayer* spinner = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(spinner && computer && spinner->GetBrain() && computer->GetBrain());
        spinner->GetBrain()->SetHeld(true);
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, c.at);
        const f32 spinX = c.at.x - kSpinAcross;
        MoveHero(spinner, tbVector3(spinX, c.at.y + kSpinAbove, 0.0f));
        StepFrames(1);
        spinner->GetState().SetState(btDoroDoduzu::kState_SpinAttack, true);
        StepFrames(1);
        ASSERT_EQ(spinner->GetState().GetState(), btDoroDoduzu::kState_SpinAttack);
        computer->GetBrain()->SetHeld(false);
        const f32 health = computer->GetCombat().GetHealth();
        bool dashed = false;
        for (int32 frame = 0; frame < 60 && !dashed; ++frame) {
            StepFrames(1);
            dashed = computer->GetState().GetState() == btDoroDoduzu::kState_ShoulderBash;
        }
        EXPECT_EQ(dashed, c.dashes);
        if (!c.dashes) continue;
        StepFrames(30);
        // Past the spin where the face closes the way away, else away from it.
        if (c.at.x == kByTheFace.x) {
            EXPECT_LT(computer->GetPosition().x, spinX) << "on past the spin";
        } else {
            EXPECT_GT(computer->GetPosition().x, c.at.x) << "away from the spin";
        }
        EXPECT_EQ(computer->GetCombat().GetHealth(), health);
    }
}

// Close by, a free foe strikes the computer king first in his rat throw's pose, or, inside his
// recovery window, in the wind-up of a bash or the pose of a redirect, whose press bursts first.
// From level 5 he holds those back from such a foe, but not from one farther off, nor outside the
// window, nor from a foe that has stood off a while (then the bash gives way to the rat: two
// computer kings that each waited for a safe bash stood off for whole matches).
TEST_F(BattleAIOpponentTest, AComputerKingHoldsBackMovesAFreeFoeCloseByWouldStrikeFirst) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    constexpr int32 kBash = 0, kRat = 3, kRedirect = 4;
    struct Case {
        int32 row;
        f32 apart;          // across, on the floor
        int32 quietFrames;  // the foe standing since its last move
        f32 window;         // of the computer's recovery window left
        bool allowed;
        int32 level = 9;
    };
    for (const Case& c :
         {Case{kRat, 3.0f, 2, 0.0f, false}, Case{kRat, 8.0f, 2, 0.0f, true}, Case{kRat, 3.0f, 45, 0.0f, true},
          Case{kBash, 3.0f, 2, 0.5f, false}, Case{kRedirect, 3.0f, 2, 0.5f, false}, Case{kBash, 3.0f, 2, 0.0f, true},
          Case{kBash, 3.0f, 75, 0.0f, false}, Case{kRat, 3.0f, 2, 0.0f, true, 3},
          Case{kBash, 3.0f, 2, 0.5f, true, 3}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", row " << c.row << ", " << c.apart
                                        << " apart, quiet " << c.quietFrames << " frames, window " << c.window);
        StartStockMatch(kKing, 0, c.level, 1000u);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btDoroDoduzu*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        // Held from the start, he has thrown no rat.
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        ASSERT_EQ(computer->GetBombRat(), nullptr);
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-c.apart * 0.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(c.apart * 0.5f, floor + 0.05f, 0.0f));
        StepFrames(2);
        // A move of its own just over: a parry's miss.
        person->GetState().SetState(btPlayer::kStateParryMiss, true);
        StepFrames(1);
        person->GetState().SetState(btPlayer::kStateIdle, true);
        StepFrames(c.quietFrames);
        computer->SetRecoveryWindow(c.window);
        BattleAIOpportunity o;
        o.valid = true;
        o.target = person;
        o.row = c.row;
        EXPECT_EQ(computer->AIQuery138(o), c.allowed);
    }
}

// A foe falling onto the computer digger in an air slash strikes him first in his ground slash
// (or the charge, which begins with it): from level 7, whose parry meets it, he starts neither at
// a foe coming down on him from above, but still at one beside him, one rising, or one on the
// ground; the wand's flare is no slash. Below level 7 the slash stays.
TEST_F(BattleAIOpponentTest, AComputerDiggerSwingsNoGroundSlashAtAFoeComingDownOnHim) {
    constexpr int32 kDigger = btFighterFactory::kDigger - 1;
    constexpr int32 kSlash = btGorvinRuzeze::kDigSlashRow, kCharge = btGorvinRuzeze::kChargeRow;
    constexpr int32 kWand = btGorvinRuzeze::kWandRow;
    struct Case {
        int32 row;
        f32 across, above;  // the foe from the computer, its middle from his
        f32 riseSpeed;      // the foe's upward speed
        bool allowed;
        int32 level = 9;
    };
    for (const Case& c : {Case{kSlash, 1.5f, 3.4f, -6.0f, false}, Case{kCharge, -1.5f, 3.4f, -6.0f, false},
                          Case{kWand, 1.5f, 3.4f, -6.0f, true}, Case{kSlash, 4.0f, 3.4f, -6.0f, true},
                          Case{kSlash, 1.5f, 3.4f, 8.0f, true}, Case{kSlash, 1.5f, 0.0f, 0.0f, true},
                          Case{kSlash, 1.5f, 3.4f, -6.0f, false, 7}, Case{kSlash, 1.5f, 3.4f, -6.0f, true, 5}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", row " << c.row << ", foe " << c.across
                                        << " across, " << c.above << " above, rising " << c.riseSpeed);
        StartStockMatch(kDigger, 0, c.level, 1000u);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        const tbVector3 at = computer->GetPosition();
        MoveHero(person, at + tbVector3(c.across, c.above, 0.0f));
        if (c.above > 0.0f) {
            StepFrames(1);
            person->SetVelocityY(c.riseSpeed);
        }
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_EQ(person->IsOnGround(), c.above <= 0.0f);
        BattleAIOpportunity o;
        o.valid = true;
        o.target = person;
        o.row = c.row;
        EXPECT_EQ(computer->AIQuery138(o), c.allowed);
    }
}

// His parry's counter leaves a tapping king reeling only a few frames past its own pose, and the
// person winds up again at once: the level-9 computer used to parry that wind-up, counter it and
// parry the next for the rest of the match, nobody hurt. After a run of counters he bashes the
// reeling king instead, whose wind-up the dash strikes. In this seeded match (which so ran out
// unfinished) no run of counters goes on long.
TEST_F(BattleAIOpponentTest, AComputerKingBreaksARunOfCountersAgainstATapper) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    constexpr int32 kLongestRun = 6;
    EXPECT_LT(LongestHarmlessCounterRun(kKing, 197u), kLongestRun);
}

// A tapping shield fighter tossing from beyond the counter's reach, or from under a ledge he
// stands on, throws again as soon as its shield, caught, comes home: the computer parried each
// toss and countered the air for the rest of the match (this seeded one ran out unfinished, over
// 400 counters in a row from 15 s in). After a run of such counters he jumps at the foe instead.
TEST_F(BattleAIOpponentTest, AComputerShieldFighterBreaksARunOfCountersAgainstATapper) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1;
    constexpr int32 kLongestRun = 12;
    EXPECT_LT(LongestHarmlessCounterRun(kShield, 175u), kLongestRun);
}

// A tapping spade knight at the end of the gym's left ledge swings at the computer jumping up to
// it from under the ledge: the parry catches each swing, the counter strikes nothing up there and
// he falls back to jump again (these seeded matches ran out unfinished, over 300 counters each).
// After a run of such counters he walks out from under the ledge, and the tapper comes down after
// him.
TEST_F(BattleAIOpponentTest, AComputerSpadeKnightBreaksARunOfCountersUnderATapperOnALedge) {
    constexpr int32 kSpade = btFighterFactory::kSpadeKnight - 1;
    constexpr int32 kLongestRun = 12, kMinutes = 3;
    for (const uint32 seed : {20u, 30u})
        EXPECT_LT(LongestHarmlessCounterRun(kSpade, seed, kMinutes), kLongestRun) << "seed " << seed;
}

// Mid-dash the computer king is hurt by nothing but another bash: nothing else threatens him
// there, where a parry would give his dash up (a roll his dash was about to strike missed most
// of them). A king's roll rebounding off what it struck hops away from him anywhere.
TEST_F(BattleAIOpponentTest, AComputerKingMidDashFearsNothingButABash) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    constexpr f32 kDue = 0.1f;
    using K = btDoroDoduzu;
    struct Case {
        int32 mine, theirs;
        bool threatens;
    };
    for (const Case& c : {Case{K::kState_ShoulderBash, K::kState_RollIntro, false},
                          Case{K::kState_ShoulderBash, K::kState_ShoulderBashStart, true},
                          Case{K::kState_ShoulderBash, K::kState_ShoulderBash, true},
                          Case{btPlayer::kStateIdle, K::kState_RollIntro, true},
                          Case{btPlayer::kStateIdle, K::kState_RollHitRebound, false}}) {
        SCOPED_TRACE(testing::Message() << "computer in " << c.mine << ", person in " << c.theirs);
        StartStockMatch(kKing, 0, 9, 1000u);
        StepFrames(30);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer);
        ASSERT_TRUE(computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        computer->GetState().SetState(c.mine, true);
        person->GetState().SetState(c.theirs, true);
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), c.mine);
        ASSERT_EQ(person->GetState().GetState(), c.theirs);
        EXPECT_EQ(computer->GetAIThreatImpact(person, kDue), c.threatens ? kDue : -1.0f);
    }
}

// The brain's notes time another king's blows from where each move began. A level-9 computer
// king reads them against what the move does now: a dash or a roll that has passed him carries
// its blow away (he parried one passing over him as he jumped up the hill's step, and was bashed
// in the parry's miss); a spin thrown up beside him strikes only once its fall brings it down on
// him (parried as it rose, it came down in the miss); and a roll's rebound, once its hop is over,
// stands with its roll still on, a threat close by (he ran into it after his counter) and none
// farther off (where the notes' guess at it missed most parries). Level 5 reads them as before.
TEST_F(BattleAIOpponentTest, ALevelNineComputerKingReadsAnotherKingsMovesByWhatTheyDoNow) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    constexpr f32 kDue = 0.1f;
    // The plains' right floor, where the computer stands.
    constexpr f32 kFloorTop = -8.0f, kComputerX = 12.0f;
    // Where the person starts, its move heading right: beside him and past him, or short of him.
    constexpr f32 kPast = 0.5f, kShort = -2.5f;
    // Frames the person's move has run when it is read: the rebound's hop is over after 14.
    constexpr int32 kEarly = 1, kLate = 15;
    // Where a rebound's rider is set for the reading (its hop carries it off): close by, far off.
    constexpr f32 kClose = -1.8f, kFar = -4.0f, kWhereItIs = 0.0f;
    using K = btDoroDoduzu;
    struct Case {
        int32 level, theirs, frames;
        f32 from, readAt;  // the person's place across from him as it starts and as it is read
        bool due;          // read as the notes say, else later or never
    };
    for (const Case& c : {Case{9, K::kState_ShoulderBash, kEarly, kPast, kWhereItIs, false},
                          Case{9, K::kState_RollIntro, kEarly, kPast, kWhereItIs, false},
                          Case{9, K::kState_ShoulderBash, kEarly, kShort, kWhereItIs, true},
                          Case{5, K::kState_ShoulderBash, kEarly, kPast, kWhereItIs, true},
                          Case{9, K::kState_SpinAttack, kEarly, kShort, kWhereItIs, false},
                          Case{5, K::kState_SpinAttack, kEarly, kShort, kWhereItIs, true},
                          Case{9, K::kState_RollHitRebound, kEarly, kShort, kClose, false},
                          Case{9, K::kState_RollHitRebound, kLate, kShort, kClose, true},
                          Case{9, K::kState_RollHitRebound, kLate, kShort, kFar, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", person in " << c.theirs << " from " << c.from
                                        << " for " << c.frames << " frames, read at " << c.readAt);
        StartStockMatch(kKing, 0, c.level, 1000u, GAMESTATE_BATTLE_PLAINS);
        StepFrames(30);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        const f32 middle = kFloorTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
        MoveHero(computer, tbVector3(kComputerX, middle, 0.0f));
        MoveHero(person, tbVector3(kComputerX + c.from, middle, 0.0f));
        if (person->IsFacingLeft()) person->FlipFacing();
        StepFrames(1);
        person->GetState().SetState(c.theirs, true);
        StepFrames(c.frames);
        ASSERT_EQ(person->GetState().GetState(), c.theirs);
        if (c.readAt != kWhereItIs) {
            MoveHero(person, tbVector3(computer->GetPosition().x + c.readAt, person->GetPosition().y, 0.0f));
        }
        const f32 read = computer->GetAIThreatImpact(person, kDue);
        if (c.due) {
            EXPECT_EQ(read, kDue);
        } else {
            EXPECT_TRUE(read < 0.0f || read > kDue) << read;
        }
    }
}

// A person king on a step above the computer king bashes off its edge and rolls down onto him;
// one on a step below bashes into its face and spins up at him. The computer used to look for a
// rush only along his level, and threw his rat or walked on into it. Now a roll from up to 4.5
// above or below is met with his dash (which it cannot hurt) and no rat is thrown or redirected
// into it; a bash from there is met too by a brain that seldom parries, while a level-9 brain
// parries it.
TEST_F(BattleAIOpponentTest, AComputerKingAnswersARushFromAStepAboveHim) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    // The plains' right step, 1.6 over the floor beside it, and a point on that floor.
    constexpr f32 kStepX = 4.6f, kStepMiddleY = -4.95f, kFloorX = 13.0f, kFloorMiddleY = -6.55f;
    using K = btDoroDoduzu;
    struct Case {
        int32 level;
        int32 theirs;
        bool toward;  // the person's move rushes at the computer
        bool meets;
    };
    for (const Case& c : {Case{9, K::kState_RollIntro, true, true}, Case{5, K::kState_ShoulderBash, true, true},
                          Case{9, K::kState_ShoulderBash, true, false}, Case{9, btPlayer::kStateIdle, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", person in " << c.theirs << ", toward "
                                        << c.toward);
        StartStockMatch(kKing, 0, c.level, 1000u, GAMESTATE_BATTLE_PLAINS);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btDoroDoduzu*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        MoveHero(computer, tbVector3(kFloorX, kFloorMiddleY, 0.0f));
        MoveHero(person, tbVector3(kStepX, kStepMiddleY, 0.0f));
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        if (person->IsFacingLeft() == c.toward) person->FlipFacing();
        StepFrames(2);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        ASSERT_GT(person->GetPosition().y - computer->GetPosition().y, 1.5f);
        ExpectRatRowsAt(computer, person, c.theirs, !c.toward);
        EXPECT_EQ(computer->IsAIOwnMoveHeld(), c.meets);
    }
}

// The rat's throw holds the king 18 frames and its redirect 14: a king winding up his bash at
// him from up to a dash away sets off and strikes him in either pose, as does one dashing at him.
// From level 5 the computer neither throws nor redirects into one; a king winding up the other
// way, only standing, or winding up beyond the dash's reach leaves both to him.
TEST_F(BattleAIOpponentTest, AComputerKingThrowsAndRedirectsNoRatIntoABashComingAtHim) {
    constexpr int32 kKing = btFighterFactory::kKing - 1;
    using K = btDoroDoduzu;
    struct Case {
        int32 level;
        int32 theirs;
        f32 apart;    // across, on the floor
        bool toward;  // the person faces the computer
        bool held;    // the throw and the redirect are both held back
    };
    for (const Case& c :
         {Case{9, K::kState_ShoulderBashStart, 8.0f, true, true},
          Case{5, K::kState_ShoulderBashStart, 8.0f, true, true}, Case{9, K::kState_ShoulderBash, 8.0f, true, true},
          Case{9, K::kState_ShoulderBashStart, 8.0f, false, false}, Case{9, btPlayer::kStateIdle, 8.0f, true, false},
          Case{9, K::kState_ShoulderBashStart, 10.5f, true, false},
          Case{3, K::kState_ShoulderBashStart, 8.0f, true, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", person in " << c.theirs << ", " << c.apart
                                        << " apart, toward " << c.toward);
        StartStockMatch(kKing, 0, c.level, 1000u);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btDoroDoduzu*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-c.apart * 0.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(c.apart * 0.5f, floor + 0.05f, 0.0f));
        if (person->IsFacingLeft() == c.toward) person->FlipFacing();
        StepFrames(2);
        ExpectRatRowsAt(computer, person, c.theirs, !c.held);
    }
}

// On the plains' hill the higher of two kings wins the blows. A level-9 computer king waits on top
// of the tier at whose foot the person stands, a unit in from its end (the step beside the
// floor, the summit beside the step); farther out on the floor he has no such place, nor below
// level 9, nor on the gym's corner step (1.6 wide).
TEST_F(BattleAIOpponentTest, ALevelNineComputerKingWaitsOnTheTierAboveAFoeAtItsFoot) {
    // The tops of the right floor, the right step (3.2 to 6.4) and the summit (to 3.2).
    constexpr f32 kFloorTop = -8.0f, kStepTop = -6.4f, kSummitTop = -4.8f;
    constexpr f32 kStepFootX = 8.0f, kOutX = 11.0f, kOnStepX = 5.0f, kComputerX = 14.0f;
    // A unit in from the step's left end and from the summit's right end.
    constexpr f32 kStepWaitX = 5.4f, kSummitWaitX = 2.2f, kNone = 0.0f;
    struct Case {
        int32 level;
        f32 personX, personTop;
        f32 waitX, waitTop;  // kNone for no place
    };
    for (const Case& c :
         {Case{9, kStepFootX, kFloorTop, kStepWaitX, kStepTop}, Case{9, kOnStepX, kStepTop, kSummitWaitX, kSummitTop},
          Case{9, kOutX, kFloorTop, kNone, kNone}, Case{5, kStepFootX, kFloorTop, kNone, kNone}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", person at " << c.personX << " on " << c.personTop);
        ExpectKingWait(c.level, GAMESTATE_BATTLE_PLAINS, tbVector3(c.personX, c.personTop, 0.0f),
                       tbVector3(kComputerX, kFloorTop, 0.0f), c.waitX != kNone, c.waitX, c.waitTop);
    }
    // The gym's floor and, 1.3 short of the corner step, the person.
    constexpr f32 kGymCornerFootX = 15.5f, kGymComputerX = 10.0f;
    SCOPED_TRACE("the gym's corner step");
    ExpectKingWait(9, GAMESTATE_BATTLE_GYM, tbVector3(kGymCornerFootX, kFloorTop, 0.0f),
                   tbVector3(kGymComputerX, kFloorTop, 0.0f), false);
}

// Under a foe on a tier above him a king meets its dash off the tier's end and its roll over the
// step. A level-9 computer king waits on his own ground a rush's reach (9) across from a person
// on a tier one or two steps above it, on his side of it and a unit in from his ground's ends;
// not below level 9, nor under a one-way platform, nor under the gym's corner step (1.6 wide).
TEST_F(BattleAIOpponentTest, ALevelNineComputerKingWaitsARushsReachOffAFoeOnATierAboveHim) {
    // The tops of the floors, the steps (3.2 to 6.4 either side) and the summit (-3.2 to 3.2),
    // and the right one-way platform over the right floor.
    constexpr f32 kFloorTop = -8.0f, kStepTop = -6.4f, kSummitTop = -4.8f, kPlatformTop = -0.8f;
    constexpr f32 kReach = 9.0f, kNone = 0.0f;
    // On the steps out of the summit's own wait (farther than 3 from its ends), and a unit in from
    // the right step's right end.
    constexpr f32 kOnStepX = 6.3f, kStepInnerX = 5.4f;
    struct Case {
        int32 level;
        f32 personX, personTop, computerX, computerTop;
        f32 waitX, waitTop;  // kNone for no place
    };
    for (const Case& c : {Case{9, kOnStepX, kStepTop, 16.0f, kFloorTop, kOnStepX + kReach, kFloorTop},
                          Case{9, 0.0f, kSummitTop, 16.0f, kFloorTop, kReach, kFloorTop},
                          Case{9, -kOnStepX, kStepTop, -16.0f, kFloorTop, -kOnStepX - kReach, kFloorTop},
                          Case{9, 0.0f, kSummitTop, 5.5f, kStepTop, kStepInnerX, kStepTop},
                          Case{5, kOnStepX, kStepTop, 16.0f, kFloorTop, kNone, kNone},
                          Case{9, 11.0f, kPlatformTop, 16.0f, kFloorTop, kNone, kNone}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", person at " << c.personX << " on " << c.personTop
                                        << ", computer at " << c.computerX << " on " << c.computerTop);
        ExpectKingWait(c.level, GAMESTATE_BATTLE_PLAINS, tbVector3(c.personX, c.personTop, 0.0f),
                       tbVector3(c.computerX, c.computerTop, 0.0f), c.waitX != kNone, c.waitX, c.waitTop);
    }
    // The gym's floor under the corner step (16.8 to 18.4, 1.6 up), the person on it.
    constexpr f32 kGymCornerX = 17.6f, kGymCornerTop = -6.4f, kGymComputerX = 10.0f;
    SCOPED_TRACE("the gym's corner step");
    ExpectKingWait(9, GAMESTATE_BATTLE_GYM, tbVector3(kGymCornerX, kGymCornerTop, 0.0f),
                   tbVector3(kGymComputerX, kFloorTop, 0.0f), false);
}

// A person king winding up on the step below the summit's end reaches a computer king on the
// summit with its dash (its box reaches his body 1.6 above, striking across the face's corner):
// a level-9 king throws and redirects no rat at it from 7 across (farther than the throw's free
// foe close by), where a level-5 one, looking only along his level, still does.
TEST_F(BattleAIOpponentTest, ALevelNineComputerKingPressesNoRatPoseIntoABashFromTheStepBelow) {
    constexpr f32 kStepTop = -6.4f, kSummitTop = -4.8f, kPersonX = 5.5f, kComputerX = -1.5f;
    for (const auto& [level, held] : {std::pair{9, true}, std::pair{5, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        btDoroDoduzu* computer = SetKingsDown(level, GAMESTATE_BATTLE_PLAINS, tbVector3(kPersonX, kStepTop, 0.0f),
                                              tbVector3(kComputerX, kSummitTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = FaceKingsOff(computer);
        ASSERT_NE(person, nullptr);
        ExpectRatRowsAt(computer, person, btDoroDoduzu::kState_ShoulderBashStart, !held);
    }
}

// A person king's spin bounces it up and down past whatever stands near it: a level-9 computer
// king redirects no rat at one 2 across on his floor (the pose, with the burst before it inside
// the recovery window, is struck as the spin passes), where a level-5 one still does, and one 5
// across leaves it to him. (The throw at a free foe that near is held back at both levels.)
TEST_F(BattleAIOpponentTest, ALevelNineComputerKingRedirectsNoRatBesideASpin) {
    constexpr f32 kFloorTop = -8.0f, kComputerX = 12.0f;
    constexpr int32 kRedirect = 4;
    struct Case {
        int32 level;
        f32 apart;
        bool held;
    };
    for (const Case& c : {Case{9, 2.0f, true}, Case{5, 2.0f, false}, Case{9, 5.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.apart << " apart");
        btDoroDoduzu* computer =
            SetKingsDown(c.level, GAMESTATE_BATTLE_PLAINS, tbVector3(kComputerX - c.apart, kFloorTop, 0.0f),
                         tbVector3(kComputerX, kFloorTop, 0.0f));
        ASSERT_NE(computer, nullptr);
        btPlayer* person = FaceKingsOff(computer);
        ASSERT_NE(person, nullptr);
        person->GetState().SetState(btDoroDoduzu::kState_SpinAttack, true);
        StepFrames(2);
        ASSERT_EQ(person->GetState().GetState(), btDoroDoduzu::kState_SpinAttack);
        BattleAIOpportunity o;
        o.valid = true;
        o.target = person;
        o.row = kRedirect;
        EXPECT_EQ(computer->AIQuery138(o), !c.held);
    }
}

// A computer hat knight fights a person tossing teacups from its cane hop, down held for the hop's
// drawn time (2 to 4 s): the hop row was never chosen, its hold answer refusing it before a hop
// had drawn its time, and a row's press is a tap.
TEST_F(BattleAIOpponentTest, AComputerHatKnightHoldsItsCaneHopAgainstATeacupTosser) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1;
    for (int32 s = 0; s < SeedCount(2); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 0, 9, 1000u + uint32(s) * 7919u + uint32(kHat));
        Tapper tapper;
        f32 longest = 0.0f;
        for (int32 frame = 0; frame < 20 * 60 && longest < 2.0f; ++frame) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer);
            tapper.Step(person, computer);
            StepFrames(1);
            if (computer->GetState().GetState() == btHat::kState_CaneHop)
                longest = std::max(longest, computer->GetState().GetTimeInState());
        }
        EXPECT_GE(longest, 2.0f) << "the longest hop within 20 s";
    }
}

// A hat knight hopping from a ledge at a teacup tosser on the floor below leaves the ledge
// within 2 s. On the colosseum the side platform (-13.6 to -7.2, top -3.2) lies 1.6 past the high
// left ledge's end (-15.2, top 1.6): from that ledge's corner he rounds the platform by an end
// with room to come down (rounded by the near end, into the gap narrower than a body, he bounced
// on the ledge's corner until the plan's patience ran out; rounded by the wall's side, on the
// ledge by the wall). On the alchemy lab the left ledge runs into the room's wall, and its other
// end leaves a gap no wider than a body beside the block: with no end to round, the way down is
// the brain's (the plan steered into the wall and bounced on the ledge under the cups).
TEST_F(BattleAIOpponentTest, AComputerHatKnightHoppingAtATosserBelowALedgeComesOffIt) {
    struct Place {
        const char* name;
        int32 arena;
        f32 floor, ledge, computerX, tosserX;
    };
    const Place kPlaces[] = {
        {"colosseum, the high ledge's corner", GAMESTATE_BATTLE_COLOSSEUM, -8.0f, 1.6f, -14.75f, -9.3f},
        {"alchemy lab, the left ledge by the wall", GAMESTATE_BATTLE_ALCHEMY_LAB, -12.8f, -6.4f, -27.6f, -26.4f},
    };
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1;
    constexpr int32 kFrames = 2 * 60;
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        StartStockMatch(kHat, 0, 9, 5100u, p.arena, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        SetDownStanding(person, computer, tbVector3(p.tosserX, p.floor + half, 0.0f),
                        tbVector3(p.computerX, p.ledge + half, 0.0f));
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_GT(computer->GetPosition().y - half, p.ledge - 0.1f);
        computer->GetBrain()->SetHeld(false);
        bool hopped = false;
        f32 lowestFeet = computer->GetPosition().y - half;
        for (int32 frame = 0; frame < kFrames; ++frame) {
            StepFrames(1);
            hopped = hopped || computer->GetState().GetState() == btHat::kState_CaneHop;
            lowestFeet = std::min(lowestFeet, computer->GetPosition().y - half);
        }
        EXPECT_TRUE(hopped);
        EXPECT_LT(lowestFeet, p.ledge - 1.0f) << "off the ledge within 2 s; the hopper at " << computer->GetPosition().x
                                              << "," << computer->GetPosition().y;
    }
}

// A teacup tossed at a wall close ahead bounces off its face and rises up it over the tosser, and
// a fighter coming down there other than in the cane hop is struck and juggled: from level 5
// (which takes the hop in seven of ten looks) a computer hops in at once on such a tosser with a
// cup out, here below the alchemy lab's left ledge facing the wall a unit ahead.
TEST_F(BattleAIOpponentTest, AComputerHatKnightHopsAtOnceAtATosserFacingAWall) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1;
    constexpr f32 kFloor = -12.8f, kLedge = -6.4f, kTosserX = -27.4f, kComputerX = -24.0f;
    constexpr int32 kSoon = 30, kTossFrames = 10;
    for (int32 s = 0; s < SeedCount(8); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 0, 5, 6100u + uint32(s) * 7919u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(kTosserX, kFloor + half + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(kComputerX, kLedge + half + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        for (int32 i = 0; i < 90 && !(computer->IsOnGround() && person->IsOnGround()); ++i) StepFrames(1);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        if (!person->IsFacingLeft()) person->FlipFacing();
        ASSERT_TRUE(person->RequestAction(btPlayer::kAction_Attack));
        StepFrames(kTossFrames);
        ASSERT_TRUE(person->GetObjectRefs().IsAnySet(btHat::kGroup_TeaCup)) << "no cup out";
        computer->GetBrain()->SetHeld(false);
        int32 frame = 0;
        while (frame < kSoon && computer->GetState().GetState() != btHat::kState_CaneHop) {
            StepFrames(1);
            ++frame;
        }
        EXPECT_LT(frame, kSoon) << "no hop within half a second";
    }
}

// A level-5 computer hat knight that has just let a look at the hop go by waits a second for the
// next; a cup that strikes it in that second must not stop the wait, or, struck again as it walks
// on between looks, it never hops in on the tosser. Struck by a cup just after a missed look, it
// looks again as the hurt ends and hops soon after in most seeds (a look takes the hop in seven of ten).
TEST_F(BattleAIOpponentTest, AComputerHatKnightsWaitToHopAgainRunsOnThroughAHurt) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1;
    constexpr f32 kFloor = -8.0f, kPersonX = -3.0f, kComputerX = 3.0f;
    constexpr f32 kLookMissed = 0.8f;             // a second's wait, a fifth gone
    constexpr int32 kCupFlight = 90, kSoon = 30;  // frames
    const int32 seeds = SeedCount(8);
    int32 soon = 0;
    for (int32 s = 0; s < seeds; ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 0, 5, 7300u + uint32(s) * 7919u);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btHat*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(kPersonX, kFloor + half + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(kComputerX, kFloor + half + 0.05f, 0.0f));
        for (int32 i = 0; i < 90 && !(computer->IsOnGround() && person->IsOnGround()); ++i) StepFrames(1);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        if (person->IsFacingLeft()) person->FlipFacing();
        // Tossed as the tapper tosses, till one strikes.
        for (int32 i = 0; i < kCupFlight && computer->GetState().GetState() != btPlayer::kStateHurt; ++i) {
            if (i % Tapper::kTapEvery == 0) person->RequestAction(btPlayer::kAction_Attack);
            StepFrames(1);
        }
        ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateHurt) << "no cup struck";
        computer->SetAIHopLook(kLookMissed);
        computer->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < kCupFlight && computer->GetState().GetState() == btPlayer::kStateHurt; ++i) StepFrames(1);
        int32 frame = 0;
        while (frame < kSoon && computer->GetState().GetState() != btHat::kState_CaneHop) {
            StepFrames(1);
            ++frame;
        }
        soon += frame < kSoon ? 1 : 0;
    }
    EXPECT_GE(2 * soon, seeds) << soon << " of " << seeds << " hopped within half a second of the hurt";
}

// A level-5 computer hat knight takes its own hop plan in only some of its looks; in the others
// its brain may choose the hop row itself, whose press is a tap (most often coming down from a
// ledge at a tosser below, as on the alchemy lab). That hop is held on for its drawn time too:
// let go after the tap, it hung over the tosser in its cups' reach.
TEST_F(BattleAIOpponentTest, AComputerHatKnightHoldsTheHopItsBrainChoseAgainstATeacupTosser) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1, kHopRow = 4;
    constexpr f32 kHeldLong = 1.0f;
    int32 brainHops = 0;
    for (int32 s = 0; s < SeedCount(2); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 0, 5, 2000u + uint32(s) * 7919u + uint32(kHat), GAMESTATE_BATTLE_ALCHEMY_LAB);
        Tapper tapper;
        int32 startsSeen = 0;
        bool brainHop = false;
        f32 longest = 0.0f;
        for (int32 frame = 0; frame < 40 * 60 && longest < kHeldLong; ++frame) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer && computer->GetBrain());
            tapper.Step(person, computer);
            const bool wasHopping = computer->GetState().GetState() == btHat::kState_CaneHop;
            StepFrames(1);
            const int32 starts = computer->GetBrain()->GetCalls().rowStarts[kHopRow];
            const bool hopping = computer->GetState().GetState() == btHat::kState_CaneHop;
            if (hopping && !wasHopping) {
                // A hop entered while the brain presses a row it started since the last hop is
                // the brain's.
                brainHop = starts > startsSeen && computer->GetBrain()->IsPressingRow();
                brainHops += brainHop ? 1 : 0;
                startsSeen = starts;
            }
            if (hopping && brainHop) longest = std::max(longest, computer->GetState().GetTimeInState());
        }
        EXPECT_GE(longest, kHeldLong) << "the longest hop the brain started";
    }
    EXPECT_GT(brainHops, 0) << "the brain started no hop: the case is not met";
}

// A tapping lightning sorcerer's thrusts cover the ground up to 3 ahead of him: the computer
// sorcerer wins by his strike, whose ball lands from beyond that, fired from where he stands off.
TEST_F(BattleAIOpponentTest, ALevelNineLightningSorcererBeatsATapperWithStrikesFromAfar) {
    constexpr int32 kSorcerer = 15, kStrikeRow = 4;
    const int32 seeds = SeedCount(2);
    for (int32 s = 0; s < seeds; ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kSorcerer, 0, 9, 1000u + uint32(s) * 7919u + uint32(kSorcerer));
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        EXPECT_EQ(r.winner, 1) << "stocks lost " << r.lost[0] << " / " << r.lost[1];
        const btPlayer* computer = Fighter(1);
        ASSERT_TRUE(computer && computer->GetBrain());
        EXPECT_GT(computer->GetBrain()->GetCalls().rowStarts[kStrikeRow], 0);
    }
}

// A tapper walking at a sorcerer on the alchemy lab's middle floor stops against the left block's
// face and taps there. Coming down over the block to it, he landed between it and the face, where
// each tap knocks him into the face and the next lands while he is hurt: he lost whole stocks so.
// His lightning ball flies through walls: he strikes it from behind the block and never comes down.
TEST_F(BattleAIOpponentTest, ALevelNineLightningSorcererStrikesOverTheLabsBlockAtATapperAgainstIt) {
    constexpr f32 kFloor = -12.8f, kFoeX = -22.5f, kMiddleFloorX = -8.0f, kBlockFace = -20.8f;
    constexpr int32 kFrames = 10 * 60;
    StartStockMatch(btFighterFactory::kLightningSorcerer - 1, 0, 9, 7300u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btBolt*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    MoveHero(person, tbVector3(kFoeX, kFloor + half + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(kMiddleFloorX, kFloor + half + 0.05f, 0.0f));
    Tapper tapper;
    const f32 health = person->GetCombat().GetHealth();
    f32 leftmost = computer->GetPosition().x;
    for (int32 f = 0; f < kFrames && person->GetCombat().GetHealth() >= health; ++f) {
        tapper.Step(person, computer);
        StepFrames(1);
        leftmost = std::min(leftmost, computer->GetPosition().x);
    }
    EXPECT_GT(leftmost, kBlockFace) << "came down beside the tapper before he struck it";
    EXPECT_LT(person->GetCombat().GetHealth(), health) << "struck nothing; the tapper at " << person->GetPosition().x;
}

// A tapper that comes over one of the alchemy lab's blocks onto the platform above it stands there
// tapping at a tospel below by the block's inner foot. His route up jumps for the block's end and
// goes on to the platform; straight up the block's face his jump's top clears the end by a hand,
// and he came down by the end's corner with his middle still beside the block, the stick let go
// within its dead band. The brain's tap that turned him to the foe then carried him back off the
// corner, and he jumped and came back down so until the six minutes ran out (these seeded level-5
// matches). He turns once down, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelFiveTospelBelowATapperOverTheLabsBlockGetsUpAndEndsTheMatch) {
    constexpr int32 kTospel = btFighterFactory::kTospel - 1;
    for (const int32 s : {29, 39, 107, 120, 181}) ExpectTapperMatchEnds(kTospel, 5, s, GAMESTATE_BATTLE_ALCHEMY_LAB);
}

// A tospel tapper over a tospel at the alchemy lab's left floor (by the room's wall, or under the
// middle floor's platform) comes down on him again and again: each of his parries' counters
// strikes nothing up there, and these seeded level-5 matches ran out in a run of 356 to 381
// counters. After a run of such counters he walks out from under it, the open way where a wall
// closes the nearer one, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelFiveTospelUnderATapperWalksOutOfHisRunOfCountersAndEndsTheMatch) {
    constexpr int32 kTospel = btFighterFactory::kTospel - 1;
    for (const int32 s : {154, 171, 247}) ExpectTapperMatchEnds(kTospel, 5, s, GAMESTATE_BATTLE_ALCHEMY_LAB);
}

// Misses in a row shift where the brain stands and hold the missed row back until the shift has
// carried the fighter off. Waiting behind the lab's block for a foe against its face, the
// sorcerer stands at his own place, which no shift moves: the shift's time must run out there
// all the same, or he never strikes from it again.
TEST_F(BattleAIOpponentTest, ALightningSorcererBehindTheLabsBlockStrikesAgainAfterHisStandShiftRunsOut) {
    constexpr f32 kFloor = -12.8f, kFoeX = -22.5f, kMiddleFloorX = -8.0f;
    // Long enough to reach his place, and for the shift's time to run out with a strike after it.
    constexpr int32 kFramesToPlace = 10 * 60, kFramesToStrikeAgain = 6 * 60;
    StartStockMatch(btFighterFactory::kLightningSorcerer - 1, 0, 9, 7300u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btBolt*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    MoveHero(person, tbVector3(kFoeX, kFloor + half + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(kMiddleFloorX, kFloor + half + 0.05f, 0.0f));
    for (int32 f = 0; f < kFramesToPlace && !computer->IsAtAIWallStrikePlace(); ++f) StepFrames(1);
    ASSERT_TRUE(computer->IsAtAIWallStrikePlace()) << "never reached his place, at " << computer->GetPosition().x;

    BattleAIBrain* brain = computer->GetBrain();
    brain->MissRowUntilShiftForTest(btBolt::kStrikeRow);
    const int32 starts = brain->GetCalls().rowStarts[btBolt::kStrikeRow];
    tbVector3 wait;
    for (int32 f = 0; f < kFramesToStrikeAgain && brain->GetCalls().rowStarts[btBolt::kStrikeRow] == starts; ++f) {
        ASSERT_TRUE(computer->GetAIWaitPoint(&wait)) << "left his place " << f << " frames in";
        StepFrames(1);
    }
    EXPECT_GT(brain->GetCalls().rowStarts[btBolt::kStrikeRow], starts) << "never struck from his place again";
}

// A tapping sorcerer begins his combo anew at every tap: up close each beginning threatens a
// blow that never lands, and a level-5 sorcerer who parried every one stood so with him for
// whole matches (four of these seven). He thrusts into such a swing himself.
TEST_F(BattleAIOpponentTest, ALevelFiveLightningSorcererEndsHisMatchesAgainstATapper) {
    constexpr int32 kSorcerer = 15;
    const int32 seeds = SeedCount(7);
    int32 wins = 0;
    for (int32 s = 0; s < seeds; ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kSorcerer, 0, 5, 1000u + uint32(s) * 7919u + uint32(kSorcerer));
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        EXPECT_GE(r.winner, 0) << "unfinished; parries " << r.parries[1];
        wins += r.winner == 1 ? 1 : 0;
    }
    EXPECT_GE(wins + 1, seeds);
}

// The strike's ball lands nowhere on a foe high over the sorcerer and close across (a tapper on a
// platform above him): a level-5 sorcerer, who swings at near misses, started it at such a foe
// again and again for whole matches (these seeded ones ran out unfinished, some 250 strikes each).
// He starts none at a foe overhead, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelFiveLightningSorcererStartsNoStrikeAtATapperOverhead) {
    constexpr int32 kSorcerer = btFighterFactory::kLightningSorcerer - 1;
    constexpr f32 kAbove = 3.0f, kNear = 4.0f;
    constexpr int32 kFrames = 360 * 60, kFew = 3;
    for (const uint32 seed : {29u, 38u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(kSorcerer, 0, 5, 1000u + seed * 7919u + uint32(kSorcerer));
        Tapper tapper;
        int32 overhead = 0;
        bool over = false;
        for (int32 f = 0; f < kFrames && !over; ++f) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer && computer->GetBrain());
            const int32 starts = computer->GetBrain()->GetCalls().rowStarts[btBolt::kStrikeRow];
            const tbVector3 d = person->GetPosition() - computer->GetPosition();
            tapper.Step(person, computer);
            StepFrames(1);
            if (d.y > kAbove && std::fabs(d.x) < kNear)
                overhead += computer->GetBrain()->GetCalls().rowStarts[btBolt::kStrikeRow] - starts;
            over = person->GetDeathCount() >= 3 || computer->GetDeathCount() >= 3;
        }
        EXPECT_LT(overhead, kFew);
        EXPECT_TRUE(over) << "unfinished";
    }
}

// Coming down off the gym's left platform beside a tapper on the floor, the sorcerer parried each
// tap in the air: the parry stopped his fall, its counter struck nothing 2 above the tapper, and
// the next tap was parried again, so he hung there for the rest of these seeded level-9 matches.
// Out of a run of such counters he drifts away and lands, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelNineLightningSorcererHangingOverATapperComesDownAndEndsTheMatch) {
    constexpr int32 kSorcerer = btFighterFactory::kLightningSorcerer - 1;
    for (const int32 s : {127, 156, 185}) ExpectTapperMatchEnds(kSorcerer, 9, s);
}

// Just out of a tapper's reach (3.1 to 3.3 across, on the floor, on a platform, or below a tapper
// on a step 1.6 up), a level-5 sorcerer parried the beginning of each tap: the parry missed, its
// miss held him, and his strike's charge never filled between, so the two stood so for the rest
// of these seeded matches. After a few such misses his parries wait there, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelFiveLightningSorcererOutOfATappersReachStrikesAndEndsTheMatch) {
    constexpr int32 kSorcerer = btFighterFactory::kLightningSorcerer - 1;
    const struct {
        int32 seed, arena;
    } cases[] = {{133, GAMESTATE_BATTLE_GYM},
                 {220, GAMESTATE_BATTLE_GYM},
                 {275, GAMESTATE_BATTLE_GYM},
                 {179, GAMESTATE_BATTLE_COLOSSEUM},
                 {73, GAMESTATE_BATTLE_PLAINS}};
    for (const auto& c : cases) ExpectTapperMatchEnds(kSorcerer, 5, c.seed, c.arena);
}

// A tapper of her kind at the alchemy lab's left floor by the wall, its head under the side ledge,
// swings on the spot for ever; the sorceress hung across the acid tank from it on her perch,
// lifting on her down shots, her level shots never reaching it, for the rest of these seeded
// level-9 matches. After a long while with nobody struck she gives the perch up for a time, the
// brain's travel takes her over, and the matches end.
TEST_F(BattleAIOpponentTest, ALevelNineSorceressPerchedAcrossTheLabsTankFromATapperEndsTheMatch) {
    constexpr int32 kSorceress = btFighterFactory::kFloatingSorceress - 1;
    for (const int32 s : {21, 30, 220}) ExpectTapperMatchEnds(kSorceress, 9, s, GAMESTATE_BATTLE_ALCHEMY_LAB);
}

// A tospel tapper knocked up comes down in a claw spin that bounces on each hit and lasts anew:
// the computer tospel's leaping bow rose into it, and with every leap let through he lost three
// of these four matches. He wins three at least: a compiler that rounds the physics' sums another
// way plays each seed as another match, and one of four may go either way.
TEST_F(BattleAIOpponentTest, ALevelNineTospelBeatsATapperWithoutLeapingIntoHisSpin) {
    constexpr int32 kTospel = 19;
    const int32 seeds = SeedCount(4);
    int32 wins = 0;
    std::string lost;
    for (int32 s = 0; s < seeds; ++s) {
        StartStockMatch(kTospel, 0, 9, 1000u + uint32(s) * 7919u + uint32(kTospel));
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        wins += r.winner == 1 ? 1 : 0;
        if (r.winner != 1)
            lost += " seed " + std::to_string(s) + " (stocks lost " + std::to_string(r.lost[0]) + " / " +
                    std::to_string(r.lost[1]) + ")";
    }
    EXPECT_GE(wins + 1, seeds) << "not won:" << lost;
}

// Two tappers leave no safe ground in front of them, and each computer has its own way past, so
// it wins every match (on the tool's own seeds): before a pumbis who throws his wrench again as
// soon as it is back whoever throws first wins, and the computer pumbis leaps over his line and
// throws while his wrench is out; every way in on foot crosses a hat knight's teacups, and the
// computer hat knight hops at him from wherever it stands, nothing striking a hopper.
TEST_F(BattleAIOpponentTest, ALevelNineComputerBeatsATapperWhoLeavesNoSafeGround) {
    for (const int32 character : {btFighterFactory::kPumbis - 1, btFighterFactory::kHatKnight - 1}) {
        for (int32 s = 0; s < SeedCount(3); ++s) {
            SCOPED_TRACE(testing::Message() << "character " << character + 1 << " seed " << s);
            StartStockMatch(character, 0, 9, 1000u + uint32(s) * 7919u + uint32(character));
            Tapper tapper;
            const MatchResult r = PlayOut(&tapper, 360.0f);
            EXPECT_EQ(r.winner, 1) << "stocks lost: person " << r.lost[0] << ", computer " << r.lost[1];
        }
    }
}

// Two rapier fliers' lunges wind up alike and carry about ten units: a lunge begun while the
// other already winds up loses the trade. A computer flier strikes as a tapping flier's lunge
// ends and parries the one wound up at it, and wins at levels 9 and 5 (on the tool's own seeds).
TEST_F(BattleAIOpponentTest, AComputerRapierFlierBeatsAFlierWhoWalksInAndTaps) {
    constexpr int32 kFlier = btZadorazirOdader::kCharacterId;
    for (int32 level : {9, 5}) {
        for (int32 s = 0; s < SeedCount(3); ++s) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << s);
            StartStockMatch(kFlier, 0, level, 1000u + uint32(s) * 7919u + uint32(kFlier));
            Tapper tapper;
            const MatchResult r = PlayOut(&tapper, 360.0f);
            EXPECT_EQ(r.winner, 1) << "stocks lost: person " << r.lost[0] << ", computer " << r.lost[1];
        }
    }
}

// On the alchemy lab a tapper on a side floor walks into the block between it and the middle
// and stays there, so the computer comes round over the blocks and the ledges to strike him. Each
// of these stood off for whole matches without a blow: the spade knight jumping short of the
// middle platform under it (his jump winds up, and the hold was timed from before it rose); the
// alchemist running her jet into the block on her side instead of jumping up to the ledge, and at
// level 5 running in at the tapper across the middle floor into the other block; the lightning
// sorcerer standing at his strike's distance beyond the block, and once round it, parrying each
// harmless tap of a tapper too close for the strike; the level-5 pumbis riding his tank, formed
// in the air as he came in, into the block on his side and hopping at its face (only a brain of
// more skill gave up its tank after a while).
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabAComputerComesRoundTheBlocksToStrikeATapper) {
    struct Case {
        int32 character, level, seed;
    };
    // Each strikes within a minute where before it struck nothing for about six minutes.
    constexpr f32 kStrikeWithin = 60.0f;
    for (const Case& c : {Case{btFighterFactory::kSpadeKnight, 9, 0}, Case{btFighterFactory::kAlchemist, 9, 8},
                          Case{btFighterFactory::kAlchemist, 5, 7}, Case{btFighterFactory::kLightningSorcerer, 5, 1},
                          Case{btFighterFactory::kPumbis, 5, 11}}) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " level " << c.level << " seed " << c.seed);
        const int32 character = c.character - 1;
        StartStockMatch(character, 0, c.level, 1000u + uint32(c.seed) * 7919u + uint32(character),
                        GAMESTATE_BATTLE_ALCHEMY_LAB);
        Tapper tapper;
        bool struck = false;
        for (int32 i = 0; i < int32(kStrikeWithin * 60.0f) && !struck; ++i) {
            btPlayer* person = Fighter(0);
            ASSERT_TRUE(person && Fighter(1));
            tapper.Step(person, Fighter(1));
            const f32 health = person->GetCombat().GetHealth();
            StepFrames(1);
            struck = Fighter(0) && Fighter(0)->GetCombat().GetHealth() < health;
        }
        EXPECT_TRUE(struck);
    }
}

// On the colosseum's open floor a computer dark digger and a tapping one 3.84 apart answered
// each other's lunges with the same lunge, which met in the middle and struck neither: the
// computer started 874 of them and the match never ended. The misses of his answers now count
// as his own rows' do, and send him to strike from elsewhere.
TEST_F(BattleAIOpponentTest, OnTheColosseumAComputerDarkDiggerFinishesItsMatchAgainstATapper) {
    constexpr int32 kDark = btFighterFactory::kDarkDigger - 1;
    for (int32 s : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kDark, 0, 9, 1000u + uint32(s) * 7919u + uint32(kDark), GAMESTATE_BATTLE_COLOSSEUM);
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        EXPECT_EQ(r.winner, 1) << "stocks lost: person " << r.lost[0] << ", computer " << r.lost[1];
    }
}

// Knocked out on the plains, the computer alchemist comes back on his respawn point over the
// left step, with the tapper on the step's end just below it throwing into the summit's face
// beyond him; kept on the point while it throws, he is let go by the point's own end facing
// away from it. There he rises on his staff at it at once: the brain's parry caught a burst on
// the face, and the next burst struck its counter.
TEST_F(BattleAIOpponentTest, TheComputerAlchemistLetGoByHisRespawnPointOverATapperRisesOnHisStaffAtIt) {
    // A few seconds of the match for the brain to learn the tapper's throw; then at most the
    // point's own end, and the rise's turn and the staff's wind-up after it.
    constexpr int32 kLearnFrames = 4 * 60, kPointFrames = 10 * 60, kRiseFrames = 30;
    // The step (its top at -6.4) runs from -6.4 to -3.2, where the summit's face rises 1.6; the
    // point stands 1.6 from its end, over it.
    const tbVector3 point(-4.8f, -3.3f, 0.0f), stepEnd(-6.4f, -5.0f, 0.0f);
    StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 1000u, GAMESTATE_BATTLE_PLAINS);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRidizoZedove*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    Tapper tapper;
    TapFor(tapper, person, computer, kLearnFrames);
    const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
    MoveHero(computer, tbVector3(computer->GetPosition().x, room.GetMin().y - 3.0f, 0.0f));
    for (int32 f = 0; f < kPointFrames && computer->GetState().GetState() != btPlayer::kStateRespawn; ++f)
        TapFor(tapper, person, computer, 1);
    ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateRespawn);
    MoveHero(computer, point);
    MoveHero(person, stepEnd);
    for (int32 f = 0; f < kPointFrames && computer->GetState().GetState() == btPlayer::kStateRespawn; ++f)
        TapFor(tapper, person, computer, 1);
    ASSERT_NE(computer->GetState().GetState(), btPlayer::kStateRespawn) << "the point let him go";
    int32 state = computer->GetState().GetState();
    for (int32 f = 0; f < kRiseFrames && state != btRidizoZedove::kStateStaff && state != btPlayer::kStateParry; ++f) {
        TapFor(tapper, person, computer, 1);
        state = computer->GetState().GetState();
    }
    EXPECT_EQ(state, btRidizoZedove::kStateStaff) << "he rises on his staff";
    EXPECT_TRUE(computer->IsFacingLeft()) << "at the tapper";
}

// On the gym's floor the computer alchemist runs in from the match's start under the tapper's
// first stream of bombs; at level 9 his parry is up as its first blast meets him (struck there
// running, the second blast struck him again in his hurt), so the opening costs him one blow at
// most: the next bomb's into his counter.
TEST_F(BattleAIOpponentTest, AtLevelNineTheComputerAlchemistRunningInParriesTheTappersFirstBlast) {
    // Past the first stream's third burst.
    constexpr int32 kOpeningFrames = 100;
    constexpr int32 kAlchemist = btFighterFactory::kAlchemist - 1;
    // Seeds of the tapper measurement whose opening was struck so.
    for (uint32 s : {125u, 143u, 169u}) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kAlchemist, 0, 9, 1000u + s * 7919u + uint32(kAlchemist), GAMESTATE_BATTLE_GYM);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        Tapper tapper;
        int32 blows = 0, firstStruckIn = -1, last = computer->GetState().GetState();
        f32 health = computer->GetCombat().GetHealth();
        for (int32 f = 0; f < kOpeningFrames; ++f) {
            TapFor(tapper, person, computer, 1);
            const f32 now = computer->GetCombat().GetHealth();
            if (now < health && blows++ == 0) firstStruckIn = last;
            health = now;
            last = computer->GetState().GetState();
        }
        EXPECT_LE(blows, 1);
        if (blows > 0) {
            EXPECT_EQ(firstStruckIn, btPlayer::kStateParryCounter) << "struck in the parry's counter";
        }
    }
}

// A potion the computer alchemist girl drops on her opponent falls from high over its head: on
// the gym's floor the platforms, the climbing walls and the overhang catch it over part of the
// floor, and there she does not throw (her potions burst on the platforms, far above it).
TEST_F(BattleAIOpponentTest, TheAlchemistGirlsStandOffDropsPotionsOnlyWhereNothingOverheadCatchesThem) {
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    const f32 floor = person->GetPosition().y;
    struct Case {
        f32 x;
        bool clear;
    };
    // The platforms span 6.4 to 12.8 either side, the climbing walls 3.6 to 4.4 and the overhang
    // 13.2 to 15.6.
    for (const Case& c : {Case{0.0f, true}, Case{-5.5f, true}, Case{-9.0f, false}, Case{9.5f, false},
                          Case{-4.0f, false}, Case{14.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "person at " << c.x);
        MoveHero(person, tbVector3(c.x, floor + 0.05f, 0.0f));
        StepFrames(2);
        ASSERT_TRUE(person->IsOnGround());
        EXPECT_EQ(VudiPotionStandOff::DropClear(computer, person), c.clear);
    }
}

// In the window after a blow a press turns into a recovery burst first, and the swing comes a
// burst's hold later: the computer alchemist girl's step in reads a tapper's swing as spent by
// when her own swing will come out, and its next swing as that much later while its own window
// is open.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlTimesHerStepInByWhenHerSwingComesOutOfABurst) {
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person && computer->GetBrain());
    computer->GetBrain()->SetHeld(true);
    const f32 floor = person->GetPosition().y;
    MoveHero(person, tbVector3(-10.0f, floor + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(10.0f, floor + 0.05f, 0.0f));
    struct Case {
        int32 frames;       // into the tapper's swing
        bool mine, theirs;  // whose window after a blow is open
        bool spent;
    };
    Tapper tapper;
    for (const Case& c : {Case{7, false, false, false}, Case{7, true, false, true}, Case{13, false, false, true},
                          Case{13, true, false, false}, Case{13, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames in, windows " << c.mine << "/" << c.theirs);
        // From the first frame of a fresh swing.
        int32 waited = 0;
        for (bool swinging = true; waited < 120; ++waited) {
            TapFor(tapper, person, computer, 1);
            const bool now = person->GetState().GetState() == btVudi::kStateBook;
            if (now && !swinging) break;
            swinging = now;
        }
        ASSERT_LT(waited, 120) << "the tapper began no swing";
        TapFor(tapper, person, computer, c.frames - 1);
        ASSERT_EQ(person->GetState().GetState(), btVudi::kStateBook);
        computer->SetRecoveryWindow(c.mine ? 1.0f : 0.0f);
        person->SetRecoveryWindow(c.theirs ? 1.0f : 0.0f);
        EXPECT_EQ(VudiPotionStandOff::IsSwingSpent(computer, person), c.spent);
        computer->SetRecoveryWindow(0.0f);
        person->SetRecoveryWindow(0.0f);
    }
}

// Begun from the far end of her stand, the computer alchemist girl's step in ran out short of
// where her swing starts at every swing of a tapper of her kind; she walked back out and in again
// and never stood still for a snap (a seeded level-5 match showed it; since she keeps clear of a
// climbing tapper that match, and every other of 40 seeds, plays out another way). Set down at
// that end, under a platform (no leap) with the tapper where a potion can fall on it, she keeps
// to her stand and snaps.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlIsNotHeldSteppingInAndOutAtTheEdgeOfATappersReach) {
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, 5);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    for (const f32 side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "computer on side " << side);
        MoveHero(person, tbVector3(0.0f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(VudiPotionStandOff::kStepFar * side, floor + 0.05f, 0.0f));
        int32 snaps = 0, last = -1;
        for (int32 f = 0; f < 10 * 60 && snaps == 0; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            if (state == btVudi::kStateSnap && last != state) ++snaps;
            last = state;
        }
        EXPECT_GT(snaps, 0) << "never still for a snap in 10 s";
    }
}

// On the alchemy lab a tapper of her kind on the left floor jumps at whoever is more than 2.5 over
// it within 5 across, and its rising air swings struck the computer alchemist girl as she came
// down onto the left block's end (4 up, 4.5 across) or snapped in the air over it: she lost her
// first stock so in every seed. Set down on the block's end there, she stands still on it, starts
// nothing, and parries the tapper's jump before it strikes her.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlWaitsOnTheBlocksEndAndParriesATappersJump) {
    // The left floor's middle, where the tapper stays, and the left block's solid end over it.
    constexpr f32 kTapperX = -24.9f, kBlockEndX = -20.4f, kBlockHeight = 4.0f;
    // How far she may slide from where she was let go and still be standing there.
    constexpr f32 kStillSlack = 0.3f;
    for (const int32 level : {9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, level, GAMESTATE_BATTLE_ALCHEMY_LAB);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        // Set down still, out of whatever move she was in, and let go.
        ASSERT_TRUE(computer->GetBrain());
        SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f),
                        tbVector3(kBlockEndX, floor + kBlockHeight, 0.0f));
        computer->GetBrain()->SetHeld(false);
        const f32 stand = computer->GetPosition().x;
        bool jumped = false, parried = false, hurt = false, moved = false;
        for (int32 f = 0; f < 90 && !parried && !hurt; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            jumped = jumped || !person->IsOnGround();
            parried = state == btPlayer::kStateParry || state == btPlayer::kStateParryCounter;
            hurt = state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy;
            if (!jumped)
                moved = moved || !computer->IsOnGround() || state >= btPlayer::kStateFirstOwn ||
                        std::fabs(computer->GetPosition().x - stand) > kStillSlack;
        }
        EXPECT_TRUE(jumped) << "the tapper never jumped at her";
        EXPECT_FALSE(moved) << "she left her wait before the jump";
        EXPECT_TRUE(parried && !hurt) << "hurt " << hurt;
    }
}

// On the alchemy lab a tapper of her kind at the side ledge's wall end stands 5.7 off the ledge's
// other end, so wherever the computer alchemist girl came up onto the ledge she landed in its
// pages: from the left block's top under that end the brain climbed her up with a snap in the
// air, and she lost her first stock so in a fifth of the seeds. At level 9 she now waits on the
// block's top, 7.7 off, where a snap conjures her potion over its swings; not below level 9,
// nor at one on the floor or at the ledge's near end, where she is met as before.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlWaitsOnTheBlockUnderATapperOnTheSideLedge) {
    // The side ledge's wall end, its near end and their height over the left floor; the left
    // floor by the room's wall; the left block's top and its height.
    constexpr f32 kWallEndX = -28.1f, kNearEndX = -22.6f, kLedgeHeight = 6.4f, kFloorX = -26.0f;
    constexpr f32 kBlockTopX = -20.4f, kBlockHeight = 4.0f, kStandSlack = 0.05f, kHeightSlack = 0.15f;
    constexpr int32 kSnapRow = 3, kReadFrames = 30;
    const struct {
        const char* what;
        int32 level;
        f32 tapperX, tapperUp;
        bool waits;
    } cases[] = {
        {"level 9, the ledge's wall end", 9, kWallEndX, kLedgeHeight, true},
        {"level 5, the ledge's wall end", 5, kWallEndX, kLedgeHeight, false},
        {"level 9, the ledge's near end", 9, kNearEndX, kLedgeHeight, false},
        {"level 9, the floor under the ledge", 9, kFloorX, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, c.level, GAMESTATE_BATTLE_ALCHEMY_LAB);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person && person->IsOnGround());
        // Taken before the tap, the person was still settling onto the floor.
        floor = person->GetPosition().y;
        SetDownStanding(person, computer, tbVector3(c.tapperX, floor + c.tapperUp, 0.0f),
                        tbVector3(kBlockTopX, floor + kBlockHeight, 0.0f));
        ASSERT_TRUE(person->IsOnGround());
        // Free until her brain has read the arena again.
        computer->GetBrain()->SetHeld(false);
        for (int32 f = 0; f < kReadFrames && !computer->GetBrain()->GetNavigator().GetGraph(); ++f) StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        tbVector3 wait;
        ASSERT_EQ(computer->GetAIWaitPoint(&wait), c.waits);
        if (!c.waits) continue;
        EXPECT_NEAR(wait.x, kBlockTopX, kStandSlack);
        // The arena's mover stands a hair taller than she does.
        EXPECT_NEAR(wait.y, floor + kBlockHeight, kHeightSlack);
        // Her rows go on from there: her snap is what strikes it.
        EXPECT_TRUE(GirlRowAllowed(computer, person, kSnapRow));
    }
}

// From the lab's middle ledge (9.6 over the left floor) the computer alchemist girl goes off its
// end and comes down at a tapper of her kind on the left floor. A snap in the air there held her
// up over it, under its jump and its rising swings; she now starts nothing until she lands.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlStartsNoMoveComingDownAtATapper) {
    // The left floor against the left block, and the middle ledge's left end over the block's
    // far end, 5.5 across from it.
    constexpr f32 kTapperX = -21.5f, kLedgeX = -15.0f, kLedgeHeight = 9.6f;
    // Long enough for her to jump off and land below.
    constexpr int32 kDescentFrames = 180;
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, 9, GAMESTATE_BATTLE_ALCHEMY_LAB);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f), tbVector3(kLedgeX, floor + kLedgeHeight, 0.0f));
    computer->GetBrain()->SetHeld(false);
    const f32 ledge = computer->GetPosition().y;
    bool left = false, landed = false;
    int32 moveInAir = -1;
    for (int32 f = 0; f < kDescentFrames && !landed; ++f) {
        tapper.Step(person, computer);
        StepFrames(1);
        const int32 state = computer->GetState().GetState();
        left = left || !computer->IsOnGround();
        landed = left && computer->IsOnGround() && computer->GetPosition().y < ledge - 1.0f;
        if (left && !computer->IsOnGround() && state >= btPlayer::kStateFirstOwn && moveInAir < 0) moveInAir = state;
    }
    EXPECT_TRUE(landed) << "she never came down";
    EXPECT_EQ(moveInAir, -1) << "a move of hers started in the air";
}

// Below level 9 the brain seldom parries by itself, and coming down from the lab's middle ledge
// at a tapper of her kind on the left floor (no snap in the air to hold her over the block's
// end) she drifted in over the floor and its jump's rising swings struck her: her first stock
// went so in most seeds. Over the swinger she now parries its jump as it leaves the ground, and
// the counter sends it reeling.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabALevelFiveAlchemistGirlParriesATappersJumpComingDownAtIt) {
    constexpr int32 kLevel = 5;
    // The left floor against the left block, and the middle ledge over the block: she runs off
    // its left end at the tapper.
    constexpr f32 kTapperX = -24.9f, kLedgeX = -12.0f, kLedgeHeight = 9.6f;
    // Long enough for her to run off, meet the tapper's jump and land below.
    constexpr int32 kDescentFrames = 240;
    // Matches in which the brain, kept from parrying threats, draws no parry of its own there.
    for (const uint32 seed : {1002u, 1006u, 1007u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, kLevel, GAMESTATE_BATTLE_ALCHEMY_LAB, seed);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f),
                        tbVector3(kLedgeX, floor + kLedgeHeight, 0.0f));
        // The parry that counts is hers, not one the brain draws for a threat it sees.
        computer->GetBrain()->SetPracticeLimits(false, BattleAIBrain::kParry_Never);
        computer->GetBrain()->SetHeld(false);
        const f32 health = computer->GetCombat().GetHealth();
        bool left = false, countered = false;
        for (int32 f = 0; f < kDescentFrames && !countered && computer->GetCombat().GetHealth() == health; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            left = left || !computer->IsOnGround();
            countered = computer->GetState().GetState() == btPlayer::kStateParryCounter;
        }
        EXPECT_TRUE(left) << "she never left the ledge";
        EXPECT_TRUE(countered) << "no parry of hers met the tapper's swing";
        EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "struck before her parry";
    }
}

// At level 9 too a tapper of her kind on the lab's left floor struck the computer alchemist girl
// first as she came down by the left block at the match's opening: it jumps at her, and its air
// swing conjures its page on her in the frame it strikes, so the brain's own parry never sees it
// coming (her first stock went so in 14 of 80 seeded matches). Over the swinger she now parries
// its jump while it rises under her; the counter sends it reeling.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabALevelNineAlchemistGirlParriesATappersJumpItsPagesHide) {
    constexpr int32 kAlchemistGirl = btFighterFactory::kAlchemistGirl - 1;
    // Matches of the tapper measurement (their seeds as it draws them) that opened so.
    constexpr int32 kSeeds[] = {21, 22, 23};
    // Longer than the opening takes to bring the tapper's jump.
    constexpr int32 kOpeningFrames = 600;
    for (const int32 s : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kAlchemistGirl, 0, 9, 1000u + uint32(s) * 7919u + uint32(kAlchemistGirl),
                        GAMESTATE_BATTLE_ALCHEMY_LAB);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btVudi*>(Fighter(1));
        ASSERT_TRUE(person && computer);
        const f32 health = computer->GetCombat().GetHealth();
        Tapper tapper;
        // The tapper's jump: begun, off the ground, and down again.
        bool jumped = false, up = false, back = false, countered = false;
        for (int32 f = 0; f < kOpeningFrames && !back && computer->GetCombat().GetHealth() == health; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            jumped = jumped || person->GetState().GetState() == btPlayer::kStateJump;
            up = up || (jumped && !person->IsOnGround());
            back = up && person->IsOnGround();
            countered = countered || computer->GetState().GetState() == btPlayer::kStateParryCounter;
        }
        EXPECT_TRUE(jumped) << "the tapper never jumped at her";
        EXPECT_TRUE(countered) << "no parry of hers met the tapper's swing";
        EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "struck in the tapper's jump";
    }
}

// Against the lab's left block, the floor before it 8 wide, a tapper of her kind at the room's
// wall stood 6.33 from the computer alchemist girl's middle as she hung in the air against the
// block's face: inside its pages' reach (6.35), and a parry there counters nothing that far off,
// its open end struck by the next page (a quarter of the lost stocks began so). A body pushed into
// a face stands 0.13 deeper than one resting on it: with the stick held into the face she hangs
// outside that reach, and comes down unhurt.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlHangsPressedIntoTheBlocksFaceOutOfATappersReach) {
    // The tapper at the room's wall, she against the block's face (its left side at -20.8, her
    // reported half width 0.83) and over the floor.
    constexpr f32 kTapperX = -27.95f, kFaceX = -21.64f, kAbove = 3.0f;
    // The tapper's pages reach this far between two middles.
    constexpr f32 kPageReach = 6.35f;
    // Long enough for her to come down and for a few pages after; the frames a press takes to
    // push her in.
    constexpr int32 kFrames = 90, kPressFrames = 3;
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, 9, GAMESTATE_BATTLE_ALCHEMY_LAB);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    for (int32 b : {Player::kScripted_LeftHeld, Player::kScripted_RightHeld, Player::kScripted_AttackPressed,
                    Player::kScripted_JumpPressed})
        person->SetScriptedInput(b, false);
    SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f), tbVector3(kFaceX, floor, 0.0f));
    // Held, the brain starts nothing of its own: what holds her is her stick alone.
    MoveHero(computer, tbVector3(kFaceX, computer->GetPosition().y + kAbove, 0.0f));
    const f32 health = computer->GetCombat().GetHealth();
    f32 nearest = 1e9f;
    bool landed = false;
    for (int32 f = 0; f < kFrames && computer->GetCombat().GetHealth() == health; ++f) {
        // It swings on where it stands, as a tapper held at the wall by its own swings does.
        person->SetScriptedInput(Player::kScripted_AttackPressed, f % Tapper::kTapEvery == 0);
        StepFrames(1);
        landed = landed || computer->IsOnGround();
        if (f >= kPressFrames)
            nearest = std::min(nearest, std::fabs(computer->GetPosition().x - person->GetPosition().x));
    }
    EXPECT_TRUE(landed) << "she never came down";
    EXPECT_GT(nearest, kPageReach) << "she stood within the tapper's reach";
    EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "a page struck her";
}

// A tapper of her kind on the lab's side ledge at the room's wall stands 6.6 to 6.8 from where the
// block's face stops her on the floor under it: nearer than her throw from below is taken from,
// and with no stand the brain jumped her up through the ledge into its pages. At level 9 she now
// throws from the floor's end, and the tapper's pages never reach her.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlThrowsFromTheFloorsEndAtATapperOnTheSideLedge) {
    // The side ledge's wall end over the left floor, and a point on that floor under the ledge.
    constexpr f32 kTapperX = -28.1f, kLedgeRise = 6.4f, kUnderLedgeX = -23.1f;
    // Four seconds: her walk to the floor's end, a jump and a snap, and more of its pages after.
    constexpr int32 kFrames = 240;
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, 9, GAMESTATE_BATTLE_ALCHEMY_LAB);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    for (int32 b : {Player::kScripted_LeftHeld, Player::kScripted_RightHeld, Player::kScripted_AttackPressed,
                    Player::kScripted_JumpPressed})
        person->SetScriptedInput(b, false);
    SetDownStanding(person, computer, tbVector3(kTapperX, floor + kLedgeRise, 0.0f),
                    tbVector3(kUnderLedgeX, floor, 0.0f));
    computer->GetBrain()->SetHeld(false);
    const f32 health = computer->GetCombat().GetHealth();
    const int32 snaps = computer->GetSnapCount();
    for (int32 f = 0; f < kFrames && computer->GetCombat().GetHealth() == health; ++f) {
        // It swings on where it stands, as a tapper held on the ledge by its own swings does.
        person->SetScriptedInput(Player::kScripted_AttackPressed, f % Tapper::kTapEvery == 0);
        StepFrames(1);
    }
    EXPECT_GT(computer->GetSnapCount(), snaps) << "she threw nothing";
    EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "a page struck her";
}

// Below level 9 a snap of the brain's in the air near a tapper of her kind held her up there,
// drifting in, and its pages struck her before the potion was out (on the lab most of all): she
// starts none there now. On the ground, farther off, with her swing, or at level 9 (whose own
// parries meet the swinger's jump there) the brain's rows are left as they were.
TEST_F(BattleAIOpponentTest, BelowLevelNineTheAlchemistGirlStartsNoSnapInTheAirNearATapper) {
    constexpr int32 kSnapRow = 3, kSwingRow = 1;
    // The tapper in the open middle of the gym's floor, she to its left under the left platform.
    constexpr f32 kTapperX = -1.0f, kNear = 6.5f, kFar = 9.0f, kUp = 2.0f;
    struct Case {
        const char* what;
        int32 row;
        f32 across, up;
        bool refusedAtFive;
    };
    for (const int32 level : {5, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, level);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f), tbVector3(kTapperX - kFar, floor, 0.0f));
        for (const Case& c : {Case{"a snap in the air near it", kSnapRow, kNear, kUp, true},
                              Case{"a snap in the air farther off", kSnapRow, kFar, kUp, false},
                              Case{"a snap on the ground near it", kSnapRow, kNear, 0.0f, false},
                              Case{"a swing in the air near it", kSwingRow, kNear, kUp, false}}) {
            SCOPED_TRACE(c.what);
            SetGirlBeside(computer, person, floor, c.across, c.up, &tapper);
            ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
            ASSERT_EQ(computer->IsOnGround(), c.up == 0.0f);
            EXPECT_EQ(GirlRowAllowed(computer, person, c.row), !(c.refusedAtFive && level < 9));
        }
    }
}

// Between two computer alchemist girls the commonest first blow was a page struck into a snap
// started within its reach: both levels snapped there alike, and level 9 beat level 7 in half
// their matches. At level 9 the brain starts no snap within a foe's page reach now, on the ground
// or in the air; farther off, with her book, or at level 7 its rows are left as they were.
TEST_F(BattleAIOpponentTest, AtLevelNineTheAlchemistGirlSnapsNoPotionWithinTheReachOfHerKindsPage) {
    constexpr int32 kSnapRow = 3, kSwingRow = 0;
    // The foe in the open middle of the gym's floor, she to its left.
    constexpr f32 kFoeX = -1.0f, kNear = 6.0f, kFar = 9.0f, kUp = 2.0f;
    constexpr int32 kWatchFrames = int32(VudiPotionStandOff::kShareTime * 60.0f) + 30;
    struct Case {
        const char* what;
        int32 row;
        f32 across, up;
        bool refusedAtNine;
    };
    for (const int32 level : {7, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, level, 1000u);
        // Long enough watching it for her to know it swings seldom.
        StepFrames(kWatchFrames);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btVudi*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 floor = person->GetPosition().y;
        SetDownStanding(person, computer, tbVector3(kFoeX, floor, 0.0f), tbVector3(kFoeX - kFar, floor, 0.0f));
        for (const Case& c : {Case{"a snap on the ground near it", kSnapRow, kNear, 0.0f, true},
                              Case{"a snap in the air near it", kSnapRow, kNear, kUp, true},
                              Case{"a snap on the ground past its reach", kSnapRow, kFar, 0.0f, false},
                              Case{"a swing on the ground near it", kSwingRow, kNear, 0.0f, false}}) {
            SCOPED_TRACE(c.what);
            SetGirlBeside(computer, person, floor, c.across, c.up, nullptr);
            // A foe that does not swing on and on: the stand-off leaves her to the brain.
            ASSERT_LT(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
            ASSERT_EQ(computer->IsOnGround(), c.up == 0.0f);
            EXPECT_EQ(GirlRowAllowed(computer, person, c.row), !(c.refusedAtNine && level >= 9));
        }
    }
}

// Run in at a tapper of her kind on the colosseum's floor, the computer alchemist girl's brain
// swung her book from 6.7 to 6.9 across, where her page came out a hair short of the tapper and
// her slide carried her into its next page, which struck first. At level 9 the brain starts no
// swing on the run from beyond her stand-off's swing point now; standing there, on the run
// inside that point, or at level 7, the swing goes as before.
TEST_F(BattleAIOpponentTest, AtLevelNineTheAlchemistGirlSwingsNoBookOnTheRunShortOfHerKindsPage) {
    using B = BattleAICommandInput;
    constexpr int32 kSwingRow = 0, kRunFrames = 120;
    // The tapper in the open middle of the gym's floor, she set down far to its left and run in,
    // or set down standing just beyond the swing point.
    constexpr f32 kTapperX = -1.0f, kFrom = 10.0f, kBeyond = VudiPotionStandOff::kSwingAt + 0.45f;
    constexpr f32 kInside = VudiPotionStandOff::kSwingAt - 0.1f;
    for (const int32 level : {7, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, level, 1000u);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btVudi*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 floor = person->GetPosition().y;
        Tapper tapper;
        // Long enough swinging for her to take it for a swinger (held, she keeps that count); then
        // it stands, so that no page meets her run.
        TapFor(tapper, person, computer, 120);
        tapper.Step(person, nullptr);
        SetDownStanding(person, computer, tbVector3(kTapperX, floor, 0.0f), tbVector3(kTapperX - kFrom, floor, 0.0f));
        ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
        // The pad is the test's: the stick held toward the tapper, the rows asked on the way, once
        // her potions from before are gone and the tapper stands free.
        computer->GetBrain()->SetPadScripted(true);
        B& pad = computer->GetAIInput();
        const auto settled = [&] {
            int32 potions = 0;
            computer->GetObjectRefs().ForEach(btVudi::kPotionGroup, [&](tbActor*) { ++potions; });
            return potions == 0 && person->IsOnGround() && person->CanAct();
        };
        for (int32 f = 0; f < kRunFrames && !settled(); ++f) StepFrames(1);
        ASSERT_TRUE(settled());
        bool beyondAsked = false, insideAsked = false;
        for (int32 f = 0; f < kRunFrames && !insideAsked; ++f) {
            pad.Press(B::kButton_Right);
            StepFrames(1);
            const f32 apart = person->GetPosition().x - computer->GetPosition().x;
            if (apart > kBeyond) continue;
            ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateRun) << "at " << apart << " across";
            if (!beyondAsked) {
                EXPECT_EQ(GirlRowAllowed(computer, person, kSwingRow), level < 9)
                    << "on the run " << apart << " across";
                beyondAsked = true;
            } else if (apart <= kInside) {
                EXPECT_TRUE(GirlRowAllowed(computer, person, kSwingRow)) << "on the run " << apart << " across";
                insideAsked = true;
            }
        }
        ASSERT_TRUE(beyondAsked && insideAsked);
        pad.ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        SetGirlBeside(computer, person, floor, kBeyond, 0.0f, nullptr);
        ASSERT_LT(std::fabs(computer->GetHorizontalSpeed()), VudiPotionStandOff::kStill);
        EXPECT_TRUE(GirlRowAllowed(computer, person, kSwingRow)) << "standing";
    }
}

// Her kind's swing strikes a potion back, armed and fast, at whoever stands in front. From under
// a tapper's tier on the alchemy lab (the left block's end from the middle floor, the side
// ledge's end from the floor under it) the computer alchemist girl's brain snapped the potion
// into being in front of it at the height of its pages, and a quarter of those snaps came back
// at her. She starts none there now; conjured on its body, over its swings or past their reach,
// the snap goes as before.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlSnapsNoPotionIntoATappersPages) {
    constexpr int32 kSnapRow = 3;
    // The left block's end and the side ledge's wall end, as heights over the floor.
    constexpr f32 kBlockEndX = -20.7f, kBlockHeight = 4.0f, kLedgeWallEndX = -28.0f, kLedgeHeight = 6.4f;
    struct Case {
        const char* what;
        f32 tapperX, tapperUp, x, up;
        bool refused;
    };
    const Case cases[] = {
        {"from the middle floor at a tapper on the block's end", kBlockEndX, kBlockHeight, -13.7f, 0.0f, true},
        {"farther off, past its pages' reach", kBlockEndX, kBlockHeight, -10.5f, 0.0f, false},
        {"from a jump's height there, over its swings", kBlockEndX, kBlockHeight, -13.7f, 2.5f, false},
        {"from the floor under a tapper at the ledge's end", kLedgeWallEndX, kLedgeHeight, -22.0f, 0.0f, true},
        {"nearer, conjured on its body", kLedgeWallEndX, kLedgeHeight, -23.7f, 0.0f, false},
    };
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlAgainstSwinger(tapper, &floor, 9, GAMESTATE_BATTLE_ALCHEMY_LAB);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Its walk let go, so that it stands where it is set down.
        tapper.Step(person, nullptr);
        SetDownStanding(person, computer, tbVector3(c.tapperX, floor + c.tapperUp, 0.0f), tbVector3(c.x, floor, 0.0f));
        if (c.up > 0.0f) MoveHero(computer, tbVector3(c.x, floor + c.up + 0.05f, 0.0f));
        tapper.Step(person, computer);
        StepFrames(1);
        ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
        ASSERT_EQ(computer->IsOnGround(), c.up == 0.0f);
        BattleAIOpportunity o;
        o.target = person;
        o.row = kSnapRow;
        EXPECT_EQ(computer->AIQuery131(o), !c.refused)
            << "at " << computer->GetPosition().x - person->GetPosition().x << " across, "
            << computer->GetPosition().y - person->GetPosition().y << " up";
    }
}

// Her burst's charge holds her still beside a swinger of her kind. On the alchemy lab the level-9
// computer alchemist girl's combo flung a tapper against the left wall, the brain charged the
// burst as she came down beside it and let it go into its get-up, where the next page struck her.
// She starts no burst at a reeling swinger within its pages' reach; at one standing, or far off,
// or below level 9, the burst goes as before.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlStartsNoBurstBesideAReelingSwinger) {
    constexpr int32 kBurstRow = 2;
    constexpr f32 kWallX = -28.0f, kBesideX = -26.5f, kFarX = -12.0f;
    struct Case {
        const char* what;
        int32 level;
        f32 x;
        bool reeling, refused;
    };
    const Case cases[] = {
        {"beside a reeling tapper", 9, kBesideX, true, true},
        {"beside a standing tapper", 9, kBesideX, false, false},
        {"far from a reeling tapper", 9, kFarX, true, false},
        {"beside a reeling tapper at level 5", 5, kBesideX, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tapper tapper;
        btVudi* computer = SetGirlDownBySwinger(tapper, c.level, GAMESTATE_BATTLE_ALCHEMY_LAB, kWallX, c.x);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        StepFrames(1);
        ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
        if (c.reeling) person->GetState().ForceState(btPlayer::kStateHurt, true);
        EXPECT_EQ(GirlRowAllowed(computer, person, kBurstRow), !c.refused);
    }
}

// Out of her counter by the lab's left block the computer alchemist girl hung in the air by the
// face, held up by whatever the brain started there, until the tapper she had flung against the
// room's wall got up and its pages pinned her to the face. At level 9 the brain starts nothing in
// the air just after her counter while a swinger of her kind reels near her.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlStartsNoAirMoveJustAfterHerCounterWhileASwingerReels) {
    constexpr int32 kAirSwingRow = 1;
    constexpr f32 kTapperX = -5.0f, kGirlX = -10.0f, kAbove = 4.0f;
    struct Case {
        const char* what;
        int32 level;
        bool inAir, reeling, refused;
    };
    const Case cases[] = {
        {"in the air by a reeling tapper", 9, true, true, true},
        {"in the air by a standing tapper", 9, true, false, false},
        {"on the ground by a reeling tapper", 9, false, true, false},
        {"in the air by a reeling tapper at level 5", 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tapper tapper;
        btVudi* computer = SetGirlDownBySwinger(tapper, c.level, GAMESTATE_BATTLE_GYM, kTapperX, kGirlX);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
        // A frame of her counter (set down on the ground, where a forced one runs its course).
        computer->GetState().ForceState(btPlayer::kStateParryCounter, true);
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateParryCounter);
        if (c.inAir) MoveHero(computer, computer->GetPosition() + tbVector3(0.0f, kAbove, 0.0f));
        computer->GetState().ForceState(c.inAir ? btPlayer::kStateAir : btPlayer::kStateIdle, true);
        StepFrames(1);
        if (c.reeling) person->GetState().ForceState(btPlayer::kStateHurtHeavy, true);
        ASSERT_EQ(computer->IsOnGround(), !c.inAir);
        EXPECT_EQ(GirlRowAllowed(computer, person, kAirSwingRow), !c.refused);
    }
}

// A tapper of her kind flung against the lab's room wall by her counter comes down where it was
// struck and gets up swinging, and from the left block's face, where she comes down, its first
// page reaches her. The level-9 computer alchemist girl down there swings at a swinger reeling
// against a wall, turned to it; one reeling in the open flies on.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlRunsInAndSwingsAtATapperReelingAgainstTheWall) {
    using B = BattleAICommandInput;
    // The left floor's wall end and the block's face (she rests 6.27 off a tapper at the wall,
    // within her swing point); the main floor's middle and a stand beyond her swing point off it.
    constexpr f32 kWallX = -28.1f, kFaceX = -21.5f, kOpenX = 0.0f, kOffOpenX = 7.0f;
    struct Case {
        const char* what;
        int32 level;
        f32 tapperX, girlX;
        bool reeling, meets;
    };
    const Case cases[] = {
        {"reeling at the wall", 9, kWallX, kFaceX, true, true},
        {"standing at the wall", 9, kWallX, kFaceX, false, false},
        {"reeling in the open", 9, kOpenX, kOffOpenX, true, false},
        {"reeling at the wall, at level 5", 5, kWallX, kFaceX, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tapper tapper;
        btVudi* computer = SetGirlDownBySwinger(tapper, c.level, GAMESTATE_BATTLE_ALCHEMY_LAB, c.tapperX, c.girlX);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
        if (c.reeling) person->GetState().ForceState(btPlayer::kStateHurtHeavy, true);
        EXPECT_EQ(computer->GetAIWallReelFoe() == person, c.meets);
        computer->GetAIInput().ReleaseAll();
        EXPECT_EQ(computer->UpdateAIMeetWallReel(), c.meets);
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Left), c.meets) << "toward the tapper";
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Attack), c.meets);
    }
}

// Her kind's swings strike nothing 3 above the swinger, so where the sky is open the computer
// alchemist girl leaps in over a tapper of her kind and her air swing comes down on it; under a
// platform or a climbing wall she keeps to the ground.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlLeapsOverATappersSwingsWhereTheSkyIsOpen) {
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    const f32 floor = person->GetPosition().y;
    struct Case {
        f32 self, target;
        bool clear;
    };
    // Open from the climbing walls (3.6 to 4.4 either side) to the platforms (from 6.4).
    for (const Case& c : {Case{2.3f, -5.5f, true}, Case{-2.0f, 5.5f, true}, Case{-1.0f, -9.0f, false},
                          Case{2.3f, -4.0f, false}, Case{-9.5f, -2.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "computer at " << c.self << ", person at " << c.target);
        MoveHero(person, tbVector3(c.target, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(c.self, floor + 0.05f, 0.0f));
        StepFrames(2);
        EXPECT_EQ(VudiPotionStandOff::SkyClear(computer, person), c.clear);
    }
    MoveHero(person, tbVector3(-5.5f, floor + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(5.5f, floor + 0.05f, 0.0f));
    Tapper tapper;
    const f32 health = person->GetCombat().GetHealth();
    bool leapt = false, struckFromAbove = false;
    for (int32 f = 0; f < 600 && !struckFromAbove; ++f) {
        tapper.Step(person, computer);
        const f32 before = person->GetCombat().GetHealth();
        StepFrames(1);
        leapt = leapt || computer->GetPosition().y - person->GetPosition().y > 3.0f;
        struckFromAbove = person->GetCombat().GetHealth() < before && !computer->IsOnGround();
    }
    EXPECT_TRUE(leapt) << "no leap over the swings";
    EXPECT_TRUE(struckFromAbove) << "health " << health << " to " << person->GetCombat().GetHealth();
}

// Leapt as soon as a blow's stun was over, the window after it was still open as she came down:
// her air swing's press turned into a recovery burst first, and held that long she fell into the
// tapper's swings before her swing was out. She leaps only once the window is shut.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlLeapsOnlyOnceTheWindowAfterABlowIsShut) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(testing::Message() << "window open " << open);
        btVudi* computer = StartGirlMatch();
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        const f32 floor = person->GetPosition().y;
        MoveHero(person, tbVector3(-5.5f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(5.5f, floor + 0.05f, 0.0f));
        Tapper tapper;
        bool leapt = false;
        for (int32 f = 0; f < 600 && !leapt; ++f) {
            if (open) computer->SetRecoveryWindow(1.0f);
            tapper.Step(person, computer);
            StepFrames(1);
            leapt = computer->GetStandOff().IsLeaping();
        }
        EXPECT_EQ(leapt, !open);
    }
}

// Up close under a tapper of her kind on a ledge, the computer alchemist girl's counter knocked it
// up unharmed, it came down swinging and she parried again: this seeded match ran out that way,
// nearly 300 counters and nobody hurt from 40 s in. After a run of such counters she parries no
// more until a blow lands either way.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlBreaksARunOfCountersAgainstATapper) {
    constexpr int32 kAlchemistGirl = btFighterFactory::kAlchemistGirl - 1;
    EXPECT_LE(LongestHarmlessCounterRun(kAlchemistGirl, 72u), BattleAICounterRun::kLong);
}

// A tapper of her kind up in the air climbs on by its air swings' hops until it passes the blast
// bound above; struck, it is knocked back down, and under it its swings strike down on whoever
// stands there. The computer alchemist girl keeps out from under it and lets it climb out.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlKeepsClearOfATapperClimbingByItsAirSwings) {
    constexpr f32 kClimbFrom = 2.5f;
    for (const f32 side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "computer on side " << side);
        // Each side from a match of its own: back from the knock-out the tapper comes in by its
        // return point, and the case would start from wherever she stood off from it then.
        btVudi* computer = StartGirlMatch();
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        const f32 floor = person->GetPosition().y;
        Tapper tapper;
        // Long enough swinging for her to take it for a swinger.
        TapFor(tapper, person, computer, 120);
        // It starts up in the open between the climbing walls (beside a platform, it drifted after
        // her onto it and swung from there), she on the floor 2 outward of it.
        MoveHero(person, tbVector3(kClimbFrom * side, floor + 4.0f, 0.0f));
        MoveHero(computer, tbVector3((kClimbFrom + 2.0f) * side, floor + 0.05f, 0.0f));
        const int32 out = person->GetDeathCount();
        bool struck = false, hurt = false;
        for (int32 f = 0; f < 12 * 60 && person->GetDeathCount() == out; ++f) {
            tapper.Step(person, computer);
            const f32 mine = computer->GetCombat().GetHealth(), theirs = person->GetCombat().GetHealth();
            StepFrames(1);
            hurt = hurt || computer->GetCombat().GetHealth() < mine;
            struck = struck || (person->GetDeathCount() == out && person->GetCombat().GetHealth() < theirs);
        }
        EXPECT_GT(person->GetDeathCount(), out) << "the tapper never climbed out";
        EXPECT_FALSE(hurt);
        EXPECT_FALSE(struck) << "she struck the climber back down";
    }
}

// A parry that meets nothing holds a fighter from striking for a while, but not from walking. The
// computer alchemist girl's parries of a tapper of her kind's page from just beyond its reach met
// nothing, and with her stand-off unable to strike the brain walked her in and the next page struck
// her. Held from striking so, on either side of a tapper, she keeps out of its reach until she may.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlKeepsOutOfATappersReachWhileAMissedParryHoldsHerFromStriking) {
    // How far inside her stand's near end she may slide and still be out of the page's reach.
    constexpr f32 kSlack = 0.05f;
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person && computer->GetBrain());
    const f32 floor = person->GetPosition().y;
    Tapper tapper;
    // Long enough swinging for her to take it for a swinger.
    TapFor(tapper, person, computer, 120);
    for (const f32 side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "computer on side " << side);
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        MoveHero(person, tbVector3(0.0f, floor + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(VudiPotionStandOff::kHoldStand * side, floor + 0.05f, 0.0f));
        for (int32 f = 0; f < 60 && !(computer->IsOnGround() && computer->CanAct() && person->IsOnGround()); ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
        }
        ASSERT_TRUE(computer->IsOnGround() && computer->CanAct());
        computer->GetBrain()->SetHeld(false);
        computer->SetParryCooldown(btPlayer::kParryCooldown);
        const f32 health = computer->GetCombat().GetHealth();
        f32 nearest = VudiPotionStandOff::kFar;
        for (int32 f = 0; f < 120 && !computer->IsCooldownOver(); ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            nearest = std::min(nearest, std::fabs(computer->GetPosition().x - person->GetPosition().x));
        }
        EXPECT_GT(nearest, VudiPotionStandOff::kHoldStand - VudiPotionStandOff::kStandBand - kSlack);
        EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "struck while she could not strike";
    }
}

// Where no potion can fall on a tapper of her kind on her level (under a platform), the computer
// alchemist girl's step in is all she strikes with, and begun from the far end of her stand its
// walk ran into the tapper's next swing, which struck her first: there she waits just outside its
// page's reach. Where a potion can fall, or with the tapper on a tier over her, her stand is as it
// was.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlWaitsNearerATapperOnHerLevelWhereNoPotionCanFallOnIt) {
    // A platform's top over the floor, and where she stands on the floor, left of the right platform.
    constexpr f32 kPlatformTop = 4.8f, kComputerX = 3.0f;
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person && computer->GetBrain());
    computer->GetBrain()->SetHeld(true);
    const f32 floor = person->GetPosition().y;
    MoveHero(computer, tbVector3(kComputerX, floor + 0.05f, 0.0f));
    struct Case {
        const char* where;
        f32 x, up, stand;
    };
    for (const Case& c : {Case{"under the right platform", 9.5f, 0.0f, VudiPotionStandOff::kNearHold},
                          Case{"in the open", 0.0f, 0.0f, VudiPotionStandOff::kHoldStand},
                          Case{"on the right platform", 9.5f, kPlatformTop, VudiPotionStandOff::kHoldStand}}) {
        SCOPED_TRACE(c.where);
        MoveHero(person, tbVector3(c.x, floor + c.up + 0.05f, 0.0f));
        StepFrames(2);
        ASSERT_TRUE(person->IsOnGround() && computer->IsOnGround());
        EXPECT_EQ(VudiPotionStandOff::HoldStand(computer, person), c.stand);
    }
}

// From a stand at her near hold the computer alchemist girl's walk to her swing point takes 4 to
// 10 frames: a step in begun as a tapper's swing was spent pressed hers in the first frames of its
// next, whose page struck her first (on the colosseum every such press). Where no potion can fall
// on the tapper (under a platform) she steps in so that her swing is pressed once the page of the
// tapper's swing is out, before its next.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlPressesHerStepInSwingInTheSpentPartOfATappersSwing) {
    // The tapper under the right platform, the frame its page comes out of a swing, and the
    // swings of hers looked at.
    constexpr f32 kTapperX = 9.5f, kPageOut = 7.0f / 60.0f;
    constexpr int32 kPresses = 6;
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person && computer->GetBrain());
    const f32 floor = person->GetPosition().y;
    MoveHero(person, tbVector3(kTapperX, floor + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(kTapperX - VudiPotionStandOff::kNearHold, floor + 0.05f, 0.0f));
    if (!person->IsFacingLeft()) person->FlipFacing();
    int32 presses = 0, last = -1;
    for (int32 f = 0; f < 60 * 60 && presses < kPresses; ++f) {
        // The tapper stands where it is and swings on, as it does in a match. No blow leaves a
        // window open on either side (a swing pressed in one comes out of a burst, later) nor
        // knocks either out.
        person->SetScriptedInput(Player::kScripted_AttackPressed, f % Tapper::kTapEvery == 0);
        for (btPlayer* fighter : {person, static_cast<btPlayer*>(computer)}) {
            fighter->SetRecoveryWindow(0.0f);
            fighter->GetCombat().SetHealth(fighter->GetCombat().GetMaxHealth());
        }
        const int32 stepSwings = computer->GetStandOff().GetStepSwings();
        StepFrames(1);
        const int32 state = computer->GetState().GetState();
        // Only a swing that her step pressed on this frame is hers to time: the brain's own (at a
        // tapper her step struck, say) follows rules of its own.
        const bool pressed =
            state == btVudi::kStateBook && last != state && computer->GetStandOff().GetStepSwings() != stepSwings;
        last = state;
        if (!pressed) continue;
        ASSERT_TRUE(computer->IsOnGround()) << "a step's swing pressed off the ground";
        ++presses;
        SCOPED_TRACE(testing::Message() << "press " << presses << " at frame " << f);
        ASSERT_EQ(person->GetState().GetState(), btVudi::kStateBook) << "pressed between the tapper's swings";
        const f32 into = person->GetState().GetTimeInState();
        EXPECT_GE(into, kPageOut);
        EXPECT_LE(into, VudiPotionStandOff::kSpentUntil);
    }
    EXPECT_EQ(presses, kPresses);
}

// Knocked back by her first blow and run in again at a tapper of her kind, the computer alchemist
// girl's stand-off steps her in for her swing once the tapper's is spent. The brain took the
// tapper, still in the window after that blow, for one open to punish and started a snap on the
// way: the step stopped short of its swing and her run slid her on through the snap into the next
// page. At level 9 no row of the brain's starts while she steps in. The matches of seeds whose
// opening went so are played for their first seconds.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlStartsNoMoveOfTheBrainsWhileSheStepsIn) {
    constexpr uint32 kSeeds[] = {6u, 14u, 57u};
    constexpr int32 kOpeningFrames = 5 * 60;
    int32 steps = 0, brainMoves = 0;
    for (const uint32 seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int32 girl = btFighterFactory::kAlchemistGirl - 1;
        StartStockMatch(girl, 0, 9, 1000u + seed * 7919u + uint32(girl));
        ASSERT_TRUE(Fighter(0) && dynamic_cast<btVudi*>(Fighter(1)));
        Tapper tapper;
        bool stepping = false;
        for (int32 f = 0; f < kOpeningFrames; ++f) {
            btPlayer* person = Fighter(0);
            auto* computer = dynamic_cast<btVudi*>(Fighter(1));
            if (!person || !computer) break;
            tapper.Step(person, computer);
            const int32 before = computer->GetState().GetState();
            const int32 swings = computer->GetStandOff().GetStepSwings();
            StepFrames(1);
            const int32 state = computer->GetState().GetState();
            // A snap or a swing begun from the step that the step itself did not press.
            const bool move = state == btVudi::kStateSnap || state == btVudi::kStateBook;
            if (stepping && move && before != state && computer->GetStandOff().GetStepSwings() == swings) ++brainMoves;
            if (computer->GetStandOff().IsSteppingIn() && !stepping) ++steps;
            stepping = computer->GetStandOff().IsSteppingIn();
        }
    }
    ASSERT_GT(steps, 0) << "no step in began";
    EXPECT_EQ(brainMoves, 0) << "of " << steps << " steps in";
}

// A tapper of her kind swings again the moment it is back from a knock-out. The computer
// alchemist girl, who held off its swings before it went, still takes it for a swinger as it
// comes back: her stand-off keeps her out of its reach from its first swing (the brain, given
// her back while it was away, walked up to it as it hung over its return point and was struck).
TEST_F(BattleAIOpponentTest, TheAlchemistGirlStillTakesATapperForASwingerWhenItComesBack) {
    btVudi* computer = StartGirlMatch();
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    Tapper tapper;
    // Long enough swinging for her to take it for a swinger.
    TapFor(tapper, person, computer, 120);
    ASSERT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
    // Out past the blast bound above, and back (as another actor).
    const int32 out = person->GetDeathCount();
    MoveHero(person, person->GetPosition() + tbVector3(0.0f, 200.0f, 0.0f));
    bool returned = false;
    for (int32 f = 0; f < 20 * 60; ++f) {
        btPlayer* comer = Fighter(0);
        ASSERT_TRUE(comer);
        tapper.Step(comer, computer);
        StepFrames(1);
        returned = returned || comer->GetState().GetState() == btPlayer::kStateRespawn;
        if (returned && KnockOutOver(comer)) break;
    }
    ASSERT_GT(Fighter(0)->GetDeathCount(), out);
    ASSERT_TRUE(returned && KnockOutOver(Fighter(0)));
    EXPECT_GE(computer->GetStandOff().GetSwingShare(), VudiPotionStandOff::kSwingShare);
}

// A tapper of his kind knocked out comes back hovering over its return point, where nothing
// strikes it, and comes out of it with a burst and a lash. The computer whip fighter jumped and
// dropped on it there, and its lash struck him in his drop's landing (3 of his 16 lost stocks
// on the alchemy lab began so): he drops on it only once it is back in play.
TEST_F(BattleAIOpponentTest, TheComputerWhipFighterDropsOnNoTapperComingBackIn) {
    StartStockMatch(btFighterFactory::kWhipFighter - 1, 0, 9, 1000u);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRadar*>(Fighter(1));
    ASSERT_TRUE(person && computer);
    Tapper tapper;
    const auto dropAllowed = [&](btPlayer* foe) {
        BattleAIOpportunity o;
        o.target = foe;
        o.row = btRadar::kDropRow;
        return computer->AIQuery138(o);
    };
    EXPECT_TRUE(dropAllowed(person)) << "a foe in play";
    btPlayer* comer = SendTapperOffUntilBack(tapper, computer);
    ASSERT_TRUE(comer) << "the tapper never came back";
    EXPECT_FALSE(dropAllowed(comer)) << "hovering over its return point";
    for (int32 f = 0; f < 10 * 60 && !KnockOutOver(comer); ++f) {
        tapper.Step(comer, computer);
        StepFrames(1);
    }
    ASSERT_TRUE(KnockOutOver(comer));
    EXPECT_TRUE(dropAllowed(comer)) << "back in play";
}

// The lab's left block ends 0.8 wide on the right, its corner over the middle floor, under the
// platform a tapper stood on. Jumping up onto that end on his way to the foe, the computer came
// down on its corner facing away from the foe and stood there for the jump on up; the tap that
// turned him to the foe ran him off the end before that jump left, and he came back up and off
// again until the seeded match ran out at six minutes. He now finishes it.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabAComputerFinishesItsMatchAgainstATapperOverABlocksNarrowEnd) {
    constexpr int32 kTospel = btFighterFactory::kTospel - 1;
    constexpr uint32 kSeed = 6;
    StartStockMatch(kTospel, 0, 9, 1000u + kSeed * 7919u + uint32(kTospel), GAMESTATE_BATTLE_ALCHEMY_LAB);
    Tapper tapper;
    const MatchResult r = PlayOut(&tapper, 360.0f);
    EXPECT_EQ(r.winner, 1) << "stocks lost: person " << r.lost[0] << ", computer " << r.lost[1];
}

// The computer pumbis is set down on the alchemy lab's right floor falling a hair over it, and
// his brain took the frame before his contact for a fall off the arena: his way back formed the
// tank on the floor's first frame in every seeded match, and in 4 of 20 it rode into the wall
// and out through it, a stock lost in the match's first 4 s. He now lands and starts as the
// brain chooses.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheComputerPumbisFormsNoTankAsTheMatchStarts) {
    constexpr int32 kPumbis = btFighterFactory::kPumbis - 1;
    // Longer than a think at level 9: a tank it chose would come after.
    constexpr int32 kFrames = 10;
    for (const uint32 seed : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(kPumbis, 0, 9, 1000u + seed * 7919u + uint32(kPumbis), GAMESTATE_BATTLE_ALCHEMY_LAB);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(computer);
        bool tank = false;
        for (int32 f = 0; f < kFrames && !tank; ++f) {
            StepFrames(1);
            tank = computer->GetState().GetState() == btZidizoDovazu::kStatePumbisGearTransform;
        }
        EXPECT_FALSE(tank);
        EXPECT_TRUE(computer->IsOnGround());
    }
}

// On the colosseum a knocked-out tapper of her kind comes back hovering about 6 from the left
// wall. Between it and the wall, the computer alchemist girl backed off it toward her stand and
// ran on the spot against the wall until it came down and walked in on her. Set down there as it
// appears, she makes for her stand on its other side, where the floor leaves room for it.
TEST_F(BattleAIOpponentTest, OnTheColosseumTheAlchemistGirlWaitsForAReturningTapperWhereTheFloorHasRoom) {
    // Between the left wall (18.4 from the middle) and where the tapper comes back.
    constexpr f32 kByTheWallX = -17.0f;
    // Farther than backing off toward the wall could take her.
    constexpr f32 kLeftTheWall = 2.0f;
    Tapper tapper;
    f32 floor = 0.0f;
    btVudi* computer = StartGirlSwungAt(GAMESTATE_BATTLE_COLOSSEUM, tapper, &floor);
    ASSERT_TRUE(computer);
    btPlayer* comer = SendTapperOffUntilBack(tapper, computer);
    ASSERT_TRUE(comer) << "the tapper never came back";
    const f32 back = comer->GetPosition().x;
    ASSERT_LT(back - kByTheWallX, VudiPotionStandOff::kDropStand) << "the wall leaves room on her side";
    MoveHero(computer, tbVector3(kByTheWallX, floor + 0.05f, 0.0f));
    TapThroughReturn(tapper, comer, computer);
    // Her way round it is longer than its hover: what counts is that she has left the wall.
    EXPECT_GT(computer->GetPosition().x, kByTheWallX + kLeftTheWall)
        << "she waited at " << computer->GetPosition().x << " for a tapper coming back at " << back;
}

// On the colosseum a knocked-out tapper of her kind comes back hovering 1.7 over the floor, and out
// of that hover its burst and air swings carry it on toward her over that floor, rising over her
// as they go. The computer alchemist girl took that rise for a climb to clear out from under and
// walked away from it, and it caught her from behind; or she met it with her swing still facing
// away, as the walk to her stand off the hover had left her, and its page struck her. Set down
// between the hover and her stand, she turns and strikes it first, however its taps fall.
TEST_F(BattleAIOpponentTest, OnTheColosseumTheAlchemistGirlStrikesATapperFlyingInFromItsReturnFirst) {
    // Between the hover and her stand off it on the floor's wider side, and longer than its way in
    // takes to reach her.
    constexpr f32 kOffTheHover = 3.5f;
    constexpr int32 kFlightFrames = 90;
    // Knocked out under the arena, the tapper comes back at the return point over the floor.
    constexpr f32 kUnderTheArena = -60.0f;
    for (const int32 tapPhase : {0, 5, 11}) {
        SCOPED_TRACE(testing::Message() << "tap phase " << tapPhase);
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlSwungAt(GAMESTATE_BATTLE_COLOSSEUM, tapper, &floor);
        ASSERT_TRUE(computer);
        tapper.frame = tapPhase;
        btPlayer* comer = SendTapperOffUntilBack(tapper, computer, {}, tbVector3(0.0f, kUnderTheArena, 0.0f));
        ASSERT_TRUE(comer) << "the tapper never came back";
        const f32 back = comer->GetPosition().x;
        MoveHero(computer, tbVector3(back + kOffTheHover, floor + 0.05f, 0.0f));
        TapThroughReturn(tapper, comer, computer);
        ASSERT_NE(comer->GetState().GetState(), btPlayer::kStateRespawn) << "the tapper never left its hover";
        ExpectGirlStrikesFirst(tapper, comer, computer, kFlightFrames);
    }
}

// On the colosseum a tapper of her kind on the upper middle platform swings on and on up there,
// out of her pages' reach, and the computer alchemist girl throws at it from the floor below: a
// snap at the top of a jump. Held toward it through the jump and the snap she drifts on toward
// it, and jumped for from her stand-off's drop stand her potions came down past it: 8 of 400
// level-9 matches ran out with nobody struck for minutes. Two of those seeded matches she now wins.
TEST_F(BattleAIOpponentTest, OnTheColosseumTheAlchemistGirlFinishesHerMatchesAgainstATapperOnTheUpperPlatform) {
    constexpr int32 kGirl = btFighterFactory::kAlchemistGirl - 1;
    for (const uint32 seed : {68u, 99u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(kGirl, 0, 9, 1000u + seed * 7919u + uint32(kGirl), GAMESTATE_BATTLE_COLOSSEUM);
        Tapper tapper;
        const MatchResult r = PlayOut(&tapper, 360.0f);
        EXPECT_EQ(r.winner, 1) << "stocks lost: person " << r.lost[0] << ", computer " << r.lost[1];
    }
}

// On the alchemy lab a tapper of her kind stands on the left side ledge's end, a tier over the left
// block's right end. The computer alchemist girl's stand off it lay on the block's hazard top, and
// from the block's end she ran on the spot against the hazard's face for the stand-off's whole
// walk; the rest after it kept the stand-off from her on the middle platform the brain then took
// her to, and it ran her off its end at the tapper and into its pages. She now runs against the
// face no longer than a step takes, in seeded matches of the lab.
namespace {
/// The lab's left block's right end (her middle against the hazard's face) and its height over
/// the floor.
constexpr f32 kLabBlockEndX = -14.5f, kLabBlockHeight = 4.0f;
}  // namespace

TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlRunsNotIntoTheHazardsFaceUnderATapperOnTheLedge) {
    constexpr int32 kAlchemistGirl = btFighterFactory::kAlchemistGirl - 1;
    // Up to a minute of each match: the tapper comes to the ledge's end now and then.
    constexpr int32 kFrames = 60 * 60;
    // The longest run on the spot allowed there: a brain's step against the face; the stand-off's
    // walk limit was 2 s. How near its height her middle must be to stand on the block's end.
    constexpr int32 kMostOnTheSpot = 20;
    constexpr f32 kOnIt = 0.2f;
    const int32 seeds = SeedCount(4);
    int32 longest = 0;
    for (int32 s = 0; s < seeds; ++s) {
        StartStockMatch(kAlchemistGirl, 0, 9, 1000u + uint32(s) * 7919u + uint32(kAlchemistGirl),
                        GAMESTATE_BATTLE_ALCHEMY_LAB);
        Tapper tapper;
        int32 onTheSpot = 0;
        const f32 floor = Fighter(1)->GetPosition().y;
        f32 x = Fighter(1)->GetPosition().x;
        for (int32 f = 0; f < kFrames; ++f) {
            tapper.Step(Fighter(0), Fighter(1));
            StepFrames(1);
            // A knock-out brings the fighter back as another actor.
            const btPlayer* person = Fighter(0);
            const btPlayer* computer = Fighter(1);
            if (!person || !computer || person->GetDeathCount() >= 3 || computer->GetDeathCount() >= 3) break;
            const tbVector3 at = computer->GetPosition();
            const bool still = std::fabs(at.x - x) < 0.01f;
            const bool running = computer->IsOnGround() && computer->GetState().GetState() == btPlayer::kStateRun;
            const bool onBlockEnd = std::fabs(at.y - floor - kLabBlockHeight) < kOnIt && at.x > kLabBlockEndX - kOnIt;
            onTheSpot = still && running && onBlockEnd ? onTheSpot + 1 : 0;
            longest = std::max(longest, onTheSpot);
            x = computer->GetPosition().x;
        }
    }
    EXPECT_LE(longest, kMostOnTheSpot) << "frames run on the spot in a row";
}

// With the tapper there she now takes her leap's stand 7.8 off it, on the middle platform's end over
// the hazard: held back from that deadly end by her walk's margin, she was given to the brain,
// which ran her off the end at the tapper and into its pages.
namespace {
/// The lab's left side ledge's end, and the middle platform's left part over the left block, as
/// heights over the floor.
constexpr f32 kLabLedgeEndX = -22.9f, kLabLedgeHeight = 6.4f;
constexpr f32 kLabPlatformX = -11.5f, kLabPlatformHeight = 9.6f;
}  // namespace

TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlLeapsAtATapperOnTheLedgeFromThePlatformsEnd) {
    constexpr int32 kAlchemistGirl = btFighterFactory::kAlchemistGirl - 1;
    // Up to a minute of each match: the tapper comes to the ledge's end now and then.
    constexpr int32 kFrames = 60 * 60;
    // How near their grounds' heights their middles must be to stand there, and how far toward the
    // wall from the ledge's end the tapper may stand.
    constexpr f32 kOnIt = 0.2f, kNearEnd = 1.0f;
    // Eight matches: she takes the tapper's stocks at the left wall in some of them before it
    // ever comes to the ledge's end.
    const int32 seeds = SeedCount(8);
    int32 leaps = 0;
    for (int32 s = 0; s < seeds; ++s) {
        StartStockMatch(kAlchemistGirl, 0, 9, 1000u + uint32(s) * 7919u + uint32(kAlchemistGirl),
                        GAMESTATE_BATTLE_ALCHEMY_LAB);
        Tapper tapper;
        const f32 floor = Fighter(1)->GetPosition().y;
        bool wasLeaping = false;
        for (int32 f = 0; f < kFrames; ++f) {
            btPlayer* person = Fighter(0);
            auto* computer = dynamic_cast<btVudi*>(Fighter(1));
            if (!person || !computer) break;
            tapper.Step(person, computer);
            StepFrames(1);
            // A knock-out brings the fighter back as another actor.
            person = Fighter(0);
            computer = dynamic_cast<btVudi*>(Fighter(1));
            if (!person || !computer || person->GetDeathCount() >= 3 || computer->GetDeathCount() >= 3) break;
            const bool leaping = computer->GetStandOff().IsLeaping();
            const tbVector3 at = computer->GetPosition(), foe = person->GetPosition();
            const bool onLedge = std::fabs(foe.y - floor - kLabLedgeHeight) < kOnIt && foe.x > kLabLedgeEndX - kNearEnd;
            const bool fromPlatform = at.y - floor - kLabPlatformHeight > -kOnIt && at.x < kLabPlatformX;
            if (leaping && !wasLeaping && onLedge && fromPlatform) ++leaps;
            wasLeaping = leaping;
        }
    }
    EXPECT_GT(leaps, 0) << "leaps from the middle platform at a tapper on the side ledge's end";
}

// Leapt off the middle platform's end at a tapper of her kind on the side ledge's end, 3.2 under
// it, the computer alchemist girl came down into its page whenever her air swing was pressed just
// as one of its swings began: its page comes out 5 frames in, her blow 4 frames after the press.
// Its swings keep a beat, and she leaps only where her swing's press meets no swing's start. Set
// down at her leap's stand at each phase of the beat, none of her leaps is struck before her blow.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlTimesHerLeapAtATapperOnTheLedgeToItsBeat) {
    // The tapper's middle at the ledge's end, her leap's stand off it on the platform, the phases
    // of the beat tried (frames tapped before the set-down) and how long each try runs.
    constexpr f32 kTapperX = kLabLedgeEndX - 0.07f, kStandX = kTapperX + VudiPotionStandOff::kLeapStand;
    constexpr int32 kBeatFrames = 16, kPhaseStep = 2, kTryFrames = 150;
    int32 leaps = 0;
    for (int32 phase = 0; phase < kBeatFrames; phase += kPhaseStep) {
        SCOPED_TRACE(testing::Message() << "set down " << phase << " frames into the beat");
        Tapper tapper;
        f32 floor = 0.0f;
        btVudi* computer = StartGirlSwungAt(GAMESTATE_BATTLE_ALCHEMY_LAB, tapper, &floor);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        TapFor(tapper, person, computer, phase);
        MoveHero(person, tbVector3(kTapperX, floor + kLabLedgeHeight, 0.0f));
        MoveHero(computer, tbVector3(kStandX, floor + kLabPlatformHeight + 0.05f, 0.0f));
        const f32 health = computer->GetCombat().GetHealth(), foeHealth = person->GetCombat().GetHealth();
        bool leapt = false;
        for (int32 f = 0; f < kTryFrames; ++f) {
            tapper.Step(person, computer);
            StepFrames(1);
            leapt = leapt || computer->GetStandOff().IsLeaping();
            if (computer->GetCombat().GetHealth() < health || person->GetCombat().GetHealth() < foeHealth) break;
        }
        if (!leapt) continue;
        ++leaps;
        EXPECT_GE(computer->GetCombat().GetHealth(), health) << "struck before her blow landed";
    }
    EXPECT_GT(leaps, kBeatFrames / kPhaseStep / 2) << "too few leaps to tell";
}

// On the alchemy lab a knocked-out tapper of her kind comes back hovering over the left floor,
// which the room's wall and the left block wall in within its page's reach both ways. Her stand
// off it lay past the room's wall, and the computer alchemist girl pushed into it as it hovered
// there, or waited on the block's hazard top just outside its reach, where it jumped at her once
// down. Set down on that floor while it waits to come back, she leaves for ground beyond the
// block and is there when it comes down.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheAlchemistGirlLeavesTheWalledInFloorATapperComesBackOver) {
    // Between where the tapper comes back and the left block's face.
    constexpr f32 kOnTheFloorX = -23.0f;
    // The left block's face: the left floor lies left of it.
    constexpr f32 kBlockFaceX = -20.8f;
    Tapper tapper;
    // Both side floors stand at one height.
    f32 floor = 0.0f;
    btVudi* computer = StartGirlSwungAt(GAMESTATE_BATTLE_ALCHEMY_LAB, tapper, &floor);
    ASSERT_TRUE(computer);
    ASSERT_LT(Fighter(0)->GetPosition().x, kBlockFaceX) << "the tapper left the left floor";
    bool setDown = false;
    btPlayer* comer = SendTapperOffUntilBack(tapper, computer, [&] {
        MoveHero(computer, tbVector3(kOnTheFloorX, floor + 0.05f, 0.0f));
        setDown = true;
    });
    ASSERT_TRUE(setDown) << "the tapper never waited to come back";
    ASSERT_TRUE(comer) << "the tapper never came back";
    const f32 back = comer->GetPosition().x;
    ASSERT_LT(back, kBlockFaceX) << "the tapper came back elsewhere than over the left floor";
    TapThroughReturn(tapper, comer, computer);
    EXPECT_GE(std::fabs(computer->GetPosition().x - back), VudiPotionStandOff::kWaitAcross)
        << "she stood at " << computer->GetPosition().x << " as the tapper came down at " << back;
}

// On the plains a knocked-out tapper of her kind comes back hovering over the left floor, which
// ends in a fall on its left and at the step's face on its right, both within its page's reach.
// Waiting on the step off it, the computer alchemist girl took the summit's face behind her stand
// for a wall and ran left under it to the far side, where no ground is; or, stood there long
// enough for the brain to think her stuck, was sent wandering toward it as it came back. Set down
// on the step while it waits to come back, she is still out of its reach when it comes down.
TEST_F(BattleAIOpponentTest, OnThePlainsTheAlchemistGirlWaitsOnTheStepForATapperComingBackOverTheLeftFloor) {
    Tapper tapper;
    btPlayer* comer = nullptr;
    f32 back = 0.0f;
    btVudi* computer = WaitOnThePlainsStepForTapper(tapper, &comer, &back);
    ASSERT_TRUE(computer);
    EXPECT_GE(computer->GetPosition().x - back, VudiPotionStandOff::kWaitAcross - VudiPotionStandOff::kStandBand)
        << "she stood at " << computer->GetPosition().x << " as the tapper came down at " << back;
}

// Out of that hover the tapper's burst and air swings, one on the other, can carry it on toward
// her at about her run's speed. Left to the brain she walked in to meet it and snapped, and its
// page struck her as the snap held her still. Waiting on the step, she swings as it comes within
// her swing point and strikes it first. How it comes on hangs on where its taps fall as it leaves
// the hover: it flies straight in; or it climbs on by its air swings short of her, where the
// brain snapped at it while she stood waiting for it and no potion of those reached it; or it
// drops out of the hover short of her and walks in swinging, where she backed off it into the
// summit's face behind her and its page struck her there.
TEST_F(BattleAIOpponentTest, OnThePlainsTheAlchemistGirlStrikesATapperFlyingInFromItsReturnFirst) {
    // Longer than its way in takes to reach her.
    constexpr int32 kFlightFrames = 90;
    struct Case {
        const char* way;
        int32 tapPhase;  // frames the tapper's count starts at, which sets when its taps fall
    };
    for (const Case& c :
         {Case{"flying straight in", 0}, Case{"climbing short of her", 5}, Case{"dropping short and walking in", 11}}) {
        SCOPED_TRACE(c.way);
        Tapper tapper;
        tapper.frame = c.tapPhase;
        btPlayer* comer = nullptr;
        f32 back = 0.0f;
        btVudi* computer = WaitOnThePlainsStepForTapper(tapper, &comer, &back);
        ASSERT_TRUE(computer);
        ExpectGirlStrikesFirst(tapper, comer, computer, kFlightFrames);
    }
}

// On the plains the tapper starts swinging under the left platform and swings on there. Come in
// over the step, the brain's snaps at it were chained one on the other, each potion coming down on
// the platform over its head, while each snap drifted her on toward it; she landed inside its
// reach and its page struck her in her parry's counter. At level 9 she throws nothing at it while
// it stands under cover, and the first blow of the opening is hers.
TEST_F(BattleAIOpponentTest, OnThePlainsALevelNineAlchemistGirlThrowsNoPotionAtATapperUnderTheLeftPlatform) {
    // A seed of the tapper case whose opening ran so, and longer than that opening takes.
    constexpr int32 kSeed = 3, kOpeningFrames = 15 * 60;
    constexpr int32 kGirl = btFighterFactory::kAlchemistGirl - 1;
    StartStockMatch(kGirl, 0, 9, 1000u + uint32(kSeed) * 7919u + uint32(kGirl), GAMESTATE_BATTLE_PLAINS);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btVudi*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    Tapper tapper;
    const f32 health = computer->GetCombat().GetHealth(), foeHealth = person->GetCombat().GetHealth();
    int32 coveredSnaps = 0, covered = 0, f = 0;
    for (; f < kOpeningFrames && computer->GetCombat().GetHealth() >= health &&
           person->GetCombat().GetHealth() >= foeHealth;
         ++f) {
        tapper.Step(person, computer);
        StepFrames(1);
        if (!person->IsOnGround() || VudiPotionStandOff::DropClear(computer, person)) continue;
        ++covered;
        if (computer->GetState().GetState() == btVudi::kStateSnap) ++coveredSnaps;
    }
    ASSERT_GT(covered, 0) << "the tapper never stood under cover";
    EXPECT_EQ(coveredSnaps, 0) << "frames of snaps at the covered tapper";
    EXPECT_LT(person->GetCombat().GetHealth(), foeHealth) << "she was struck first, " << f << " frames in";
}

// A person who fires along the ground strikes a floating computer that stays on the ground: the
// computer sorceress rises above that line, hangs there and strikes from it.
TEST_F(BattleAIOpponentTest, AComputerSorceressHangsAboveAShooterOnTheGroundAndStrikesFromThere) {
    constexpr int32 kSorceress = 11;
    const int32 seeds = SeedCount(2);
    for (int32 s = 0; s < seeds; ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kSorceress, 0, 9, 1000u + uint32(s) * 7919u + uint32(kSorceress));
        Tapper tapper;
        int32 frames = 0, perched = 0;
        for (; frames < 20 * 60; ++frames) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer);
            tapper.Step(person, computer);
            StepFrames(1);
            const f32 above = computer->GetPosition().y - person->GetPosition().y;
            // (The person's shot holds it still a moment off its ground.)
            const bool level = person->IsOnGround() || std::fabs(person->GetBodyVelocity().y) < 0.5f;
            if (level && !computer->IsOnGround() && above > 1.8f && above < 3.0f) ++perched;
        }
        EXPECT_GT(perched, frames / 20) << "frames above the person's line";
        EXPECT_GT(Fighter(1)->GetDamageDealt(), 0.0f);
    }
}

// A tapping dark knight begins his slash again while it is out, and the new swing passes through
// whoever the last one met until that hit's timeout runs out. A computer that read the swing as a
// blow due now parried it again and again, its counters falling short 1.6 away, and the match
// never ended; seen as harmless, that moment is the computer's own to strike in.
TEST_F(BattleAIOpponentTest, AComputerDarkKnightStrikesThroughATappersSwingBegunAgain) {
    constexpr int32 kKnight = btFighterFactory::kDarkKnight - 1, kStalledSeed = 6;
    StartStockMatch(kKnight, 0, 9, 1000u + uint32(kStalledSeed) * 7919u + uint32(kKnight));
    Tapper tapper;
    const MatchResult r = PlayOut(&tapper, 360.0f);
    EXPECT_EQ(r.winner, 1) << "stocks lost " << r.lost[0] << " / " << r.lost[1];
}

// A level-5 shield fighter fighting a held opponent thinks again on the frame his chosen row
// reaches it outside his pause between rows (and strikes if the think still finds the row
// good): he hardly stands in reach waiting for his next think, which comes about twice a
// second at that level.
TEST_F(BattleAIOpponentTest, ALevelFiveShieldFighterSeldomWaitsInReachForItsNextThink) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1, kSeeds = 3;
    for (int32 s = 0; s < kSeeds; ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kShield, 5, 5, 1000u + uint32(s) * 7919u, GAMESTATE_BATTLE_GYM, 99);
        btPlayer* dummy = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(dummy && computer && dummy->GetBrain() && computer->GetBrain());
        dummy->GetBrain()->SetHeld(true);
        const BattleAIBrain* brain = computer->GetBrain();
        int32 waiting = 0;
        for (int32 frame = 0; frame < 10 * 60; ++frame) {
            StepFrames(1);
            const BattleAIOpportunity& o = brain->GetOpportunity();
            const int32 toward = dummy->GetPosition().x < computer->GetPosition().x ? -1 : 1;
            if (o.valid && o.row >= 0 && !brain->IsPressingRow() && !brain->IsPausing() && computer->CanAct() &&
                computer->GetAttacks().PredictsHitAt(o.row, dummy, toward))
                ++waiting;
        }
        // Without the early think he stood there 37 to 50 frames on these seeds, with it 0 to 3.
        EXPECT_LT(waiting, 15);
    }
}

// A shield fighter's toss strikes within frames of its throw from anywhere on the floor. From
// level 5 to 7, where the brain parries few shots, the computer shield fighter parries a thrown
// shield as it arrives (without it he was struck by nearly every one at level 5); from level 7
// he tosses first at a free foe holding his shield within his toss's reach, before the foe's
// next press can throw.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterParriesAThrownShieldAndTossesFirst) {
    struct Case {
        int32 level;
        f32 apart;
        bool personTosses;
    };
    for (const Case& c : {Case{5, 10.0f, true}, Case{6, 10.0f, true}, Case{7, 10.0f, true}, Case{7, 6.0f, false},
                          Case{9, 6.0f, false}}) {
        for (uint32 seed : {1000u, 8919u, 16838u}) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.apart << " apart, seed " << seed);
            auto* computer = StartShieldFightersApart(c.level, seed, c.apart);
            auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
            ASSERT_TRUE(person && computer);
            if (person->IsFacingLeft()) person->FlipFacing();
            if (!computer->IsFacingLeft()) computer->FlipFacing();
            StepFrames(2);
            ASSERT_TRUE(computer->CanAct() && !computer->IsShieldAway());
            computer->GetBrain()->SetHeld(false);
            const f32 health = computer->GetCombat().GetHealth();
            bool parried = false;
            int32 tossedAt = -1;
            for (int32 frame = 0; frame < 60; ++frame) {
                person->SetScriptedInput(Player::kScripted_AttackPressed, c.personTosses && frame == 0);
                StepFrames(1);
                const int32 state = computer->GetState().GetState();
                parried = parried || state == btPlayer::kStateParry;
                if (tossedAt < 0 && state == btReriruVovade::kStateToss) tossedAt = frame;
            }
            if (c.personTosses) {
                EXPECT_TRUE(parried);
                EXPECT_EQ(computer->GetCombat().GetHealth(), health) << "struck by the shield";
            } else {
                // The brain's own think comes every 6 frames at best.
                EXPECT_GE(tossedAt, 0);
                EXPECT_LE(tossedAt, 1);
                EXPECT_LT(person->GetCombat().GetHealth(), person->GetCombat().GetMaxHealth());
            }
        }
    }
}

// The computer shield fighter's counter strikes only ahead of him: his back turned to a foe
// tossing at him, a parry pressed for him (the brain's or his own) turns him to it as it begins.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterTurnsToTheTosserAsHeParries) {
    for (int32 level : {5, 7}) {
        for (uint32 seed : {1000u, 8919u, 16838u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            auto* computer = StartShieldFightersApart(level, seed, 10.0f);
            auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
            ASSERT_TRUE(person && computer);
            if (person->IsFacingLeft()) person->FlipFacing();
            if (computer->IsFacingLeft()) computer->FlipFacing();
            StepFrames(2);
            ASSERT_TRUE(computer->CanAct() && !computer->IsShieldAway());
            computer->GetBrain()->SetHeld(false);
            int32 parryAt = -1;
            for (int32 frame = 0; frame < 60 && parryAt < 0; ++frame) {
                person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
                StepFrames(1);
                if (computer->GetState().GetState() == btPlayer::kStateParry) parryAt = frame;
            }
            ASSERT_GE(parryAt, 0) << "no parry of the toss";
            EXPECT_TRUE(computer->IsFacingLeft()) << "parried with his back to the tosser";
        }
    }
}

// A foe's shield, thrown, strikes the computer shield fighter before his own toss's wind-up is
// over: from level 8 no toss row of his is chosen while a foe's toss winds up with its shield
// still in hand (his other rows stay open), and below level 8 nothing changes.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterDoesNotTossIntoAFoesTossWindUp) {
    constexpr int32 kToss = 0, kBlow = 3;
    for (int32 level : {9, 8, 7}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        auto* computer = StartShieldFightersApart(level, 1000u, 4.0f);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        ASSERT_TRUE(person && computer);
        StepFrames(2);
        BattleAIOpportunity o;
        o.target = person;
        o.valid = true;
        o.row = kToss;
        EXPECT_TRUE(computer->AIQuery138(o)) << "a free foe";
        bool windUp = false;
        for (int32 frame = 0; frame < 30 && !person->IsShieldAway(); ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            if (person->GetState().GetState() != btReriruVovade::kStateToss || person->IsShieldAway()) continue;
            windUp = true;
            o.row = kToss;
            EXPECT_EQ(computer->AIQuery138(o), level < 8) << "frame " << frame;
            o.row = kBlow;
            EXPECT_TRUE(computer->AIQuery138(o)) << "frame " << frame;
        }
        EXPECT_TRUE(windUp);
        ASSERT_TRUE(person->IsShieldAway());
        o.row = kToss;
        EXPECT_TRUE(computer->AIQuery138(o)) << "the foe's shield is away";
    }
}

// A shield fighter's punch strikes low. The level-9 computer shield fighter in the air above a
// foe punching on the ground holds the brain's parry (and openings) until he has sunk within the
// punches' reach: pressed higher, the parry hops him and its window closes before he comes down
// into them. Level 8, a foe not punching, and one he is already low over are left to the brain.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterParriesAPunchBelowOnlyOnceHeSinksIntoIt) {
    constexpr int32 kTapEvery = 12, kPunchWait = 180;
    struct Case {
        int32 level;
        f32 above;
        bool punching;
        bool held;
    };
    for (const Case& c : {Case{9, 2.5f, true, true}, Case{9, 0.8f, true, false}, Case{8, 2.5f, true, false},
                          Case{9, 2.5f, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.above << " above"
                                        << (c.punching ? ", punching" : ""));
        auto* computer = StartShieldFightersApart(c.level, 1000u, 8.0f);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        ASSERT_TRUE(person && computer);
        // The foe throws its shield (away from him), and then its taps punch.
        if (!person->IsFacingLeft()) person->FlipFacing();
        for (int32 frame = 0; frame < kPunchWait; ++frame) {
            const int32 state = person->GetState().GetState();
            if (state == btReriruVovade::kStatePunch || (!c.punching && person->IsShieldAway() && state == 0)) break;
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame % kTapEvery == 0);
            StepFrames(1);
        }
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        ASSERT_TRUE(person->IsShieldAway());
        ASSERT_EQ(person->GetState().GetState() == btReriruVovade::kStatePunch, c.punching);
        const tbVector3 foe = person->GetPosition();
        MoveHero(computer, tbVector3(foe.x + 1.0f, foe.y + c.above, 0.0f));
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround());
        ASSERT_EQ(person->GetState().GetState() == btReriruVovade::kStatePunch, c.punching);
        EXPECT_EQ(computer->IsAIOwnMoveHeld(), c.held);
    }
}

// A shield fighter's air toss sends its shield out level (or rising, or down with down held) from
// his hand. The computer shield fighter reads one not thrown down from more than a little above
// him as no threat, and its shield indeed passes over him; a down toss from there, and a level
// one from beside him, stay threats.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterLeavesAnAirTossFromAboveToPassOverHim) {
    constexpr f32 kReading = 0.1f;
    constexpr int32 kFlight = 90;
    struct Case {
        f32 above;
        bool down;
        bool threat;
    };
    for (const Case& c : {Case{2.0f, false, false}, Case{2.0f, true, true}, Case{0.5f, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.above << " above" << (c.down ? ", thrown down" : ""));
        auto* computer = StartShieldFightersApart(9, 1000u, 3.0f);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        ASSERT_TRUE(person && computer);
        const tbVector3 at = computer->GetPosition();
        MoveHero(person, tbVector3(at.x - 1.4f, at.y + c.above, 0.0f));
        if (person->IsFacingLeft()) person->FlipFacing();
        person->SetScriptedInput(Player::kScripted_DownHeld, c.down);
        person->SetScriptedInput(Player::kScripted_AttackPressed, true);
        for (int32 frame = 0; frame < 10 && person->GetState().GetState() != btReriruVovade::kStateTossAir; ++frame)
            StepFrames(1);
        person->SetScriptedInput(Player::kScripted_AttackPressed, false);
        ASSERT_EQ(person->GetState().GetState(), btReriruVovade::kStateTossAir);
        ASSERT_FALSE(person->IsShieldAway());
        const f32 read = computer->GetAIThreatImpact(person, kReading);
        if (c.threat) {
            EXPECT_EQ(read, kReading);
            continue;
        }
        EXPECT_LT(read, 0.0f);
        // What the reading says: the shield flies out over him without striking him (its flight
        // home is read apart).
        const f32 health = computer->GetCombat().GetHealth();
        bool crossed = false;
        for (int32 frame = 0; frame < kFlight; ++frame) {
            MoveHero(computer, at);
            StepFrames(1);
            const btReriruVovadeDizadi* shield = person->GetShield();
            if (!shield) continue;
            if (shield->GetMode() != btReriruVovadeDizadi::kMode_Out) break;
            crossed = crossed || shield->GetPosition().x > at.x;
        }
        EXPECT_TRUE(crossed);
        EXPECT_EQ(computer->GetCombat().GetHealth(), health);
    }
}

// A foe's shield flying home turns toward its thrower and is caught on reaching him. From level
// 8 the computer shield fighter drops the threat of one that its flight home never brings to
// him (he stands past the thrower), and keeps it where he stands on its way; below level 8 the
// brain's reading stands.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterReadsAHomingShieldAlongItsFlight) {
    constexpr f32 kReading = 0.1f;
    struct Case {
        int32 level;
        bool onTheWay;
        bool threat;
    };
    for (const Case& c : {Case{9, false, false}, Case{8, false, false}, Case{9, true, true}, Case{7, false, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.onTheWay ? ", on the way" : ", past the thrower"));
        auto* computer = StartShieldFightersApart(c.level, 1000u, 3.0f);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        ASSERT_TRUE(person && computer);
        // The person, on the left, throws away from the computer.
        if (!person->IsFacingLeft()) person->FlipFacing();
        StepFrames(2);
        const btReriruVovadeDizadi* shield = nullptr;
        for (int32 frame = 0; frame < 120; ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            shield = person->GetShield();
            if (shield && shield->GetMode() == btReriruVovadeDizadi::kMode_Home) break;
        }
        ASSERT_TRUE(shield && shield->GetMode() == btReriruVovadeDizadi::kMode_Home);
        ASSERT_LT(shield->GetPosition().x, person->GetPosition().x - 4.0f);
        if (c.onTheWay) {
            const tbVector3 way = (shield->GetPosition() + person->GetPosition()) * 0.5f;
            MoveHero(computer, tbVector3(way.x, computer->GetPosition().y, 0.0f));
        }
        const f32 impact = computer->GetAIThreatImpact(shield, kReading);
        if (c.threat)
            EXPECT_EQ(impact, kReading);
        else
            EXPECT_LT(impact, 0.0f);
    }
}

// A thrown shield brakes all the way out, and stops to hover where its speed runs out: read
// straight on at its speed it reaches a foe sooner than it does, and one it stops short of as
// well. From level 8 the computer shield fighter reads it along its braking flight; below, the
// brain's straight reading stands.
TEST_F(BattleAIOpponentTest, TheComputerShieldFighterReadsAThrownShieldAlongItsBrakingFlight) {
    constexpr f32 kFrame = 1.0f / 60.0f, kWithin = 2.0f * kFrame;
    struct Case {
        int32 level;
        f32 apart;
        bool reaches;
    };
    for (const Case& c : {Case{9, 6.0f, true}, Case{9, 10.0f, true}, Case{8, 10.0f, true}, Case{9, 18.0f, false},
                          Case{7, 10.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.apart << " apart");
        auto* computer = StartShieldFightersApart(c.level, 1000u, c.apart);
        auto* person = dynamic_cast<btReriruVovade*>(Fighter(0));
        ASSERT_TRUE(person && computer);
        if (person->IsFacingLeft()) person->FlipFacing();
        StepFrames(2);
        const btReriruVovadeDizadi* shield = nullptr;
        for (int32 frame = 0; frame < 60 && !(shield && shield->GetModeTime() > kFrame); ++frame) {
            person->SetScriptedInput(Player::kScripted_AttackPressed, frame == 0);
            StepFrames(1);
            shield = person->GetShield();
        }
        ASSERT_TRUE(shield && shield->GetMode() == btReriruVovadeDizadi::kMode_Out);
        // The straight reading, as the threat reader makes it: to the edge of his box.
        tbVector3 centre, half;
        BattleAIAttacks::GetTargetBox(computer, &centre, &half);
        const f32 reach = half.x + BattleAIThreatObjects::kObjectRadius;
        const f32 straight = (centre.x - reach - shield->GetPosition().x) / shield->GetThreatVelocity().x;
        ASSERT_GT(straight, 0.0f);
        const f32 read = computer->GetAIThreatImpact(shield, straight);
        f32 arrives = -1.0f;
        for (int32 frame = 1; frame < 60 && person->GetShield() == shield; ++frame) {
            StepFrames(1);
            if (shield->GetMode() != btReriruVovadeDizadi::kMode_Out) break;
            if (shield->GetPosition().x >= centre.x - reach) {
                arrives = f32(frame) * kFrame;
                break;
            }
        }
        ASSERT_EQ(arrives >= 0.0f, c.reaches);
        if (c.level < 8) {
            EXPECT_EQ(read, straight);
        } else if (c.reaches) {
            EXPECT_NEAR(read, arrives, kWithin);
        } else {
            EXPECT_LT(read, 0.0f);
        }
        // From 10 apart the straight reading is off by more than the check allows.
        if (c.apart == 10.0f && c.level == 9) {
            EXPECT_GT(arrives - straight, kWithin);
        }
    }
}

// On the alchemy lab the tapper stops on the left floor against the left block, whose solid end
// 4 above it is the computer's way down to it. The computer shield fighter used to step off
// that end beside it and fall into its shield, still out from the last tap (hurt first in every
// seeded match, 8 s in); waiting on the end until the tapper jumps up at him and his parry's
// counter sends it reeling, he strikes first. Level 5 waiting so was struck by the tapper's
// jumping toss until he parried the jump himself.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheComputerShieldFighterStrikesATapperBeforeItStrikesHim) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1;
    constexpr f32 kWithin = 30.0f;
    for (int32 level : {5, 9})
        for (int32 s = 0; s < SeedCount(2); ++s) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << s);
            StartStockMatch(kShield, 0, level, 1000u + uint32(s) * 7919u + uint32(kShield),
                            GAMESTATE_BATTLE_ALCHEMY_LAB);
            Tapper tapper;
            bool struck = false, hurt = false;
            for (int32 i = 0; i < int32(kWithin * 60.0f) && !struck && !hurt; ++i) {
                btPlayer* person = Fighter(0);
                btPlayer* computer = Fighter(1);
                ASSERT_TRUE(person && computer);
                tapper.Step(person, computer);
                const f32 theirs = person->GetCombat().GetHealth(), mine = computer->GetCombat().GetHealth();
                StepFrames(1);
                struck = Fighter(0) && Fighter(0)->GetCombat().GetHealth() < theirs;
                hurt = Fighter(1) && Fighter(1)->GetCombat().GetHealth() < mine;
            }
            EXPECT_TRUE(struck && !hurt) << (hurt ? "hurt first" : "nobody struck");
        }
}

// Waiting on that end over a foe that never jumps at him, the level-9 computer shield fighter was
// left to the brain once his wait was over: over a tapper it stepped off beside it, into its
// lingering shield (and over a still foe it stayed on the end). He jumps out over the foe.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabALevelNineShieldFighterJumpsOutOverAFoeHisWaitWasFor) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1;
    // The left floor against the left block, and the block's solid end 4 above it.
    constexpr f32 kFoeX = -21.5f, kBlockEndX = -20.6f, kBlockHeight = 4.8f;
    // Long enough for the wait and a little; a jump rises over the end at least this high.
    constexpr int32 kFrames = 240;
    constexpr f32 kJumpRise = 1.0f;
    StartStockMatch(kShield, 0, 9, 1000u, GAMESTATE_BATTLE_ALCHEMY_LAB);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 floor = person->GetPosition().y;
    SetDownStanding(person, computer, tbVector3(kFoeX, floor, 0.0f), tbVector3(kBlockEndX, floor + kBlockHeight, 0.0f));
    computer->GetBrain()->SetHeld(false);
    const f32 stand = computer->GetPosition().y;
    f32 highest = stand;
    int32 leftAt = -1;
    bool stood = false;
    for (int32 f = 0; f < kFrames && (leftAt < 0 || f < leftAt + 30); ++f) {
        StepFrames(1);
        stood = stood || computer->IsOnGround();
        if (stood && leftAt < 0 && !computer->IsOnGround()) leftAt = f;
        if (leftAt >= 0) highest = std::max(highest, computer->GetPosition().y);
    }
    ASSERT_GE(leftAt, 0) << "he never left the block's end";
    // Not before the wait is over: the tapper's jump at him is what he waits for.
    EXPECT_GT(leftAt, 60);
    EXPECT_GT(highest, stand + kJumpRise) << "he stepped off beside the foe";
}

// From that end, over a tapper on the left floor a little left of the block's foot, the level-9
// computer shield fighter stepped off toward it and was struck in the air by its tosses as he
// came down. He tosses his shield down at it from the end first: the foe, set down there, is
// struck while he still stands on the end.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabALevelNineShieldFighterTossesDownAtAFoeBelowTheBlocksEnd) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1;
    // The block's end, his middle over its left corner, and its top over the floor.
    constexpr f32 kEndX = -21.38f, kEndHeight = 4.0f;
    // Past the match's start, whose first second takes no attack; long enough to throw.
    constexpr int32 kStart = 90, kFrames = 90;
    for (f32 foeX : {-22.63f, -23.2f}) {
        SCOPED_TRACE(testing::Message() << "foe at " << foeX);
        StartStockMatch(kShield, 0, 9, 1000u, GAMESTATE_BATTLE_ALCHEMY_LAB);
        StepFrames(kStart);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 floor = person->GetPosition().y;
        SetDownStanding(person, computer, tbVector3(foeX, floor, 0.0f), tbVector3(kEndX, floor + kEndHeight, 0.0f));
        // Its back to him: in a match its shield is away in its own tosses, and a shield held
        // up turns his. He faces it, as coming back over the end.
        person->FaceLeft();
        computer->FaceLeft();
        computer->GetBrain()->SetHeld(false);
        const f32 theirs = person->GetCombat().GetHealth();
        bool left = false;
        int32 f = 0;
        for (; f < kFrames && person->GetCombat().GetHealth() >= theirs; ++f) {
            StepFrames(1);
            left = left || !computer->IsOnGround();
        }
        EXPECT_LT(f, kFrames) << "the foe was never struck";
        EXPECT_FALSE(left) << "he left the block's end first";
    }
}

// On the lab's left block end the level-5 computer shield fighter was struck by the tapper jumping
// up at him from the floor below, in the toss or the step off the brain chose instead of its
// upward rush, which below level 8 waits for a foe well above him. Now it meets a foe jumping up
// at him from lower ground; a foe standing below him, and one jumping beside him on the floor,
// still keep it waiting.
TEST_F(BattleAIOpponentTest, ALevelFiveShieldFighterRushesUpAtAFoeJumpingAtHimFromBelowTheBlocksEnd) {
    constexpr int32 kShield = btFighterFactory::kShieldFighter - 1, kRushUp = 5;
    // The left floor against the left block, the block's solid end above it, and the floor
    // farther left, 3.5 across from the foe.
    constexpr f32 kFoeX = -21.5f, kEndX = -20.7f, kEndHeight = 4.0f, kFloorX = -25.0f;
    // Past the top of the foe's jump.
    constexpr int32 kFrames = 40;
    constexpr f32 kWellAbove = 1.5f;
    struct Case {
        const char* name;
        f32 x, height;
        bool foeJumps, allowed;
    };
    const Case cases[] = {
        {"on the block's end, the foe jumping at him", kEndX, kEndHeight, true, true},
        {"on the block's end, the foe standing below", kEndX, kEndHeight, false, false},
        {"on the floor, the foe jumping beside him", kFloorX, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartStockMatch(kShield, 0, 5, 1000u, GAMESTATE_BATTLE_ALCHEMY_LAB);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 floor = person->GetPosition().y;
        SetDownStanding(person, computer, tbVector3(kFoeX, floor, 0.0f), tbVector3(c.x, floor + c.height, 0.0f));
        // Free, for his navigator to read the arena he stands in.
        computer->GetBrain()->SetHeld(false);
        BattleAIOpportunity o;
        o.target = person;
        o.valid = true;
        o.row = kRushUp;
        bool allowed = false, jumped = false;
        int32 asked = 0;
        for (int32 frame = 0; frame < kFrames; ++frame) {
            person->SetScriptedInput(Player::kScripted_JumpPressed, c.foeJumps && frame == 0);
            StepFrames(1);
            jumped = jumped || !person->IsOnGround();
            // Where the foe is well above him the gate lets the rush go anyway.
            if (!computer->IsOnGround() || person->GetPosition().y - computer->GetPosition().y >= kWellAbove) continue;
            ++asked;
            allowed = allowed || computer->AIQuery138(o);
        }
        EXPECT_EQ(jumped, c.foeJumps);
        EXPECT_GT(asked, 0);
        EXPECT_EQ(allowed, c.allowed);
    }
}

// On the alchemy lab a shooter stands at the left wall and streams level balls at a computer
// sorceress knocked against the left block's foot, 6.6 across. She parried each ball there, the
// next one struck her parry's counter, its knock put her back at the block's foot, and a stock went
// in three such rounds; she rises out over the stream instead, parrying none on the ground.
TEST_F(BattleAIOpponentTest, OnTheAlchemyLabTheComputerSorceressRisesOutOfAStreamThatPinsHerToAWall) {
    constexpr int32 kSorceress = btFighterFactory::kFloatingSorceress - 1;
    // Where the two stood: the person against the left wall, she against the left block's face,
    // both on the left floor.
    constexpr f32 kWallX = -28.1f, kBlockFootX = -21.5f, kFloorMiddle = -11.4f;
    // Her feet this far above the person's middle are over its level balls.
    constexpr f32 kClear = 0.6f;
    // The person's ball leaves its hand this far into its shot; she has this long to rise.
    constexpr f32 kBallOut = 0.27f, kWithin = 4.0f;
    for (int32 s = 0; s < SeedCount(2); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kSorceress, 0, 9, 3000u + uint32(s) * 7919u, GAMESTATE_BATTLE_ALCHEMY_LAB);
        for (int32 i = 0; i < 10 * 60; ++i) {
            ASSERT_TRUE(Fighter(0) && Fighter(1));
            // Her brain has picked the person as its target by then.
            if (Fighter(0)->IsOnGround() && Fighter(1)->IsOnGround() && Fighter(0)->CanAct() && Fighter(1)->CanAct() &&
                Fighter(1)->GetBrain()->GetTarget())
                break;
            StepFrames(1);
        }
        MoveHero(Fighter(0), tbVector3(kWallX, kFloorMiddle, 0.0f));
        Tapper tapper;
        // She is let go at the block's foot as the person's ball leaves its hand, as when a knock
        // set her down there in the stream.
        Fighter(1)->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 3 * 60; ++i) {
            btPlayer* person = Fighter(0);
            ASSERT_TRUE(person && Fighter(1));
            MoveHero(Fighter(1), tbVector3(kBlockFootX, kFloorMiddle, 0.0f));
            if (person->IsOnGround() && person->GetState().GetState() >= btPlayer::kStateFirstOwn &&
                person->GetState().GetTimeInState() >= kBallOut)
                break;
            tapper.Step(person, Fighter(1));
            StepFrames(1);
        }
        Fighter(1)->GetBrain()->SetHeld(false);
        bool risen = false;
        int32 groundParries = 0, counterHurts = 0;
        for (int32 i = 0; i < int32(kWithin * 60.0f) && !risen; ++i) {
            btPlayer* person = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(person && computer);
            tapper.Step(person, computer);
            const int32 before = computer->GetState().GetState();
            const f32 health = computer->GetCombat().GetHealth();
            StepFrames(1);
            computer = Fighter(1);
            ASSERT_TRUE(computer);
            const int32 state = computer->GetState().GetState();
            if (state == btPlayer::kStateParry && before != state && computer->IsOnGround()) ++groundParries;
            if (before == btPlayer::kStateParryCounter && computer->GetCombat().GetHealth() < health) ++counterHurts;
            const f32 feet = computer->GetPosition().y - BattleAINavigator::MoverOf(computer).halfHeight;
            risen = feet > Fighter(0)->GetPosition().y + kClear;
        }
        EXPECT_TRUE(risen) << "still under the person's line after " << kWithin << " s";
        EXPECT_EQ(groundParries, 0);
        EXPECT_EQ(counterHurts, 0);
    }
}

// Two computer shield fighters striking first together throw at once, their shields meet and
// neither is struck; until he left the next throw to his brain after one that harmed neither,
// they threw in step for the rest of this match.
TEST_F(BattleAIOpponentTest, TwoComputerShieldFightersStrikingFirstTogetherFinishTheirMatch) {
    StartStockMatch(btFighterFactory::kShieldFighter - 1, 9, 7, 2059u);
    const MatchResult r = PlayOut(nullptr, 360.0f);
    EXPECT_GE(r.winner, 0) << "stocks lost " << r.lost[0] << " / " << r.lost[1];
}

// From level 5 the computer claw digger digs toward a held opponent and leaves his pile under it
// by the Erupt, which strikes it; below, his dig waits for its timer and ends in a jump out.
TEST_F(BattleAIOpponentTest, FromLevelFiveTheClawDiggerEruptsUnderItsOpponent) {
    constexpr int32 kDigger = btFighterFactory::kClawDigger - 1, kSeeds = 3;
    for (int32 level : {5, 3}) {
        int32 eruptHits = 0;
        for (int32 s = 0; s < kSeeds; ++s) {
            StartStockMatch(kDigger, 5, level, 1000u + uint32(s) * 7919u, GAMESTATE_BATTLE_GYM, 99);
            btPlayer* dummy = Fighter(0);
            btPlayer* computer = Fighter(1);
            ASSERT_TRUE(dummy && computer && dummy->GetBrain() && computer->GetBrain());
            dummy->GetBrain()->SetHeld(true);
            f32 health = dummy->GetCombat().GetHealth();
            for (int32 frame = 0; frame < 15 * 60; ++frame) {
                const bool erupting = computer->GetState().GetState() == btSunfelRuzeze::kStateErupt;
                StepFrames(1);
                const f32 now = dummy->GetCombat().GetHealth();
                if (erupting && now < health) ++eruptHits;
                health = now;
            }
        }
        if (level >= 5)
            EXPECT_GE(eruptHits, kSeeds) << "level " << level;
        else
            EXPECT_EQ(eruptHits, 0) << "level " << level;
    }
}

// In the window after a blow or a knock-out a move pressed turns into the burst and follows it.
// A computer claw digger falling past a tapper at the foot of the alchemy lab's left block, his
// steer held on the way he falls, swipes there with that window open: the swipe that follows the
// burst faces the tapper. Facing the way he fell, he swung at the room's wall with the tapper at
// his back, which struck him and pinned him against that wall for the stock.
TEST_F(BattleAIOpponentTest, AComputerClawDiggerSwipingOutOfABurstFacesTheFoeItFellPast) {
    using B = BattleAICommandInput;
    constexpr int32 kBurstFrames = 30;
    constexpr f32 kFoeX = -21.5f, kWindow = 1.5f, kPress = 0.05f, kFrame = 1.0f / 60.0f;
    const tbVector3 from(-21.45f, -4.93f, 0.0f), fall(-13.8f, -30.0f, 0.0f);
    btSunfelRuzeze* computer = StartClawDiggerByLabFoe(kFoeX);
    ASSERT_NE(computer, nullptr);
    btPlayer* person = Fighter(0);
    MoveHero(computer, from);
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), fall);
    if (!computer->IsFacingLeft()) computer->FlipFacing();
    // The pad is the test's, the brain idle: the swipe pressed with the window open, then each
    // frame the steer's stick to the left and the fighter's own hook after it, as the brain runs.
    computer->GetBrain()->SetPadScripted(true);
    computer->SetRecoveryWindow(kWindow);
    B& pad = computer->GetAIInput();
    pad.Press(B::kButton_Attack, kPress);
    bool burst = false;
    for (int32 frame = 0;
         frame < kBurstFrames && !(burst && computer->GetState().GetState() != btPlayer::kStateRecoverBurst); ++frame) {
        pad.Press(B::kButton_Left);
        computer->UpdateAICustomAttack(kFrame);
        StepFrames(1);
        burst = burst || computer->GetState().GetState() == btPlayer::kStateRecoverBurst;
    }
    ASSERT_TRUE(burst);
    ASSERT_EQ(computer->GetState().GetState(), btSunfelRuzeze::kStateSwipe);
    const f32 dx = person->GetPosition().x - computer->GetPosition().x;
    ASSERT_GT(dx, 0.3f) << "past the tapper";
    EXPECT_FALSE(computer->IsFacingLeft())
        << "swipe at " << computer->GetPosition().x << "," << computer->GetPosition().y << ", the tapper at "
        << person->GetPosition().x;
}

// The burst that a swipe pressed in a blow's window turns into faces the stick the steer holds,
// and the swipe turns again to the one the computer's pad holds as it starts: on the citadel's
// floor left of the middle (523 to 526.2, top -12.8) the steer held toward its left end, and the
// lunge took him off it into the side gap. Standing within a lunge of that end, the computer
// swipes out of the burst facing right and stays on the floor; out in the floor's middle (537.4
// to 544.6) he keeps the steer's way.
TEST_F(BattleAIOpponentTest, AComputerClawDiggerSwipingOutOfABurstLungesOffNoCitadelEnd) {
    using B = BattleAICommandInput;
    constexpr int32 kBurstFrames = 30, kSwipeFrames = 40;
    constexpr f32 kFloorTop = -12.8f, kWindow = 1.5f, kPress = 0.05f, kFrame = 1.0f / 60.0f;
    const struct {
        f32 x;
        bool turns;
        const char* why;
    } cases[] = {
        {524.3f, true, "within a lunge of the floor's left end"},
        {541.0f, false, "in the floor's middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btSunfelRuzeze*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        MoveHero(person, tbVector3(560.0f, kFloorTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        SetDownHeldAfterAThink(computer, c.x, kFloorTop);
        ASSERT_TRUE(computer->IsOnGround());
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        // The pad is the test's, the brain idle: the swipe pressed with the window open, then each
        // frame the steer's stick to the left and the fighter's own hook after it, as the brain runs.
        computer->GetBrain()->SetPadScripted(true);
        computer->SetRecoveryWindow(kWindow);
        B& pad = computer->GetAIInput();
        pad.ReleaseAll();
        pad.Press(B::kButton_Attack, kPress);
        bool burst = false;
        for (int32 frame = 0;
             frame < kBurstFrames && !(burst && computer->GetState().GetState() != btPlayer::kStateRecoverBurst);
             ++frame) {
            pad.Press(B::kButton_Left);
            computer->UpdateAICustomAttack(kFrame);
            StepFrames(1);
            burst = burst || computer->GetState().GetState() == btPlayer::kStateRecoverBurst;
        }
        ASSERT_TRUE(burst);
        ASSERT_EQ(computer->GetState().GetState(), btSunfelRuzeze::kStateSwipe);
        EXPECT_EQ(computer->IsFacingLeft(), !c.turns);
        pad.ReleaseAll();
        for (int32 frame = 0; frame < kSwipeFrames; ++frame) StepFrames(1);
        computer->GetBrain()->SetPadScripted(false);
        EXPECT_TRUE(computer->IsOnGround()) << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// In the air the claw digger's slide row swipes at once, and its press is held for the slide's
// charge. Back on the ground with the swipe over, what was left of that press charged a slide that
// never filled: he stood holding it beside a foe reeling from the swipe until it was free and
// struck him (the alchemy lab's left floor, the first stock of three lost seeded matches in forty).
// Set down falling onto a foe, he lets go of the row once he has landed and the swipe is over.
TEST_F(BattleAIOpponentTest, AComputerClawDiggerLetsGoOfAnAirSwipesSlideRowOnceHeHasLanded) {
    constexpr int32 kSlideRow = btSunfelRuzeze::kSlideRow;
    // A charged row lets go of attack first and of the rest an update later.
    constexpr int32 kFallFrames = 120, kLandedFrames = 40, kLetGoFrames = 2;
    constexpr f32 kFloor = -12.8f, kFoeX = -21.5f;
    const struct { f32 across, up; } drops[] = {{0.8f, 4.8f}, {1.2f, 4.8f}, {0.8f, 3.5f}, {-1.0f, 4.8f}, {1.6f, 6.0f}};
    int32 airSwipes = 0;
    for (const auto& d : drops) {
        SCOPED_TRACE(testing::Message() << d.across << " across, " << d.up << " up");
        btSunfelRuzeze* computer = StartClawDiggerByLabFoe(kFoeX);
        ASSERT_NE(computer, nullptr);
        const f32 half = BattleAINavigator::MoverOf(Fighter(0)).halfHeight;
        MoveHero(computer, tbVector3(kFoeX + d.across, kFloor + half + d.up, 0.0f));
        const BattleAIBrain& brain = *computer->GetBrain();
        bool pressedInAir = false;
        for (int32 frame = 0; frame < kFallFrames && !(pressedInAir && computer->IsOnGround()); ++frame) {
            StepFrames(1);
            pressedInAir = pressedInAir || (!computer->IsOnGround() && brain.GetPressRow() == kSlideRow);
        }
        if (!pressedInAir) continue;
        ++airSwipes;
        int32 heldLanded = 0;
        for (int32 i = 0; i < kLandedFrames; ++i) {
            StepFrames(1);
            const bool free = computer->IsOnGround() && computer->GetState().GetState() < btPlayer::kStateFirstOwn;
            heldLanded += free && brain.GetPressRow() == kSlideRow ? 1 : 0;
        }
        EXPECT_LE(heldLanded, kLetGoFrames) << "frames landed and free still pressing the slide row";
    }
    ASSERT_GT(airSwipes, 0) << "no drop had the brain press the slide row in the air";
}

// A level-9 computer tospel rising in a jump under a foe that stands on a one-way platform close
// across spins up at it. Coming up through the alchemy lab's left platform beside a tapper
// reeling on it, the plain jump met the tapper's slash as it burst free (the first blow of a lost
// stock in fifteen seeded matches of a hundred).
TEST_F(BattleAIOpponentTest, ALevelNineTospelRisingUnderAFoeOnAPlatformSpinsUpAtIt) {
    constexpr int32 kTospel = btFighterFactory::kTospel - 1, kSpinFrames = 12;
    constexpr f32 kPlatformTop = -3.2f, kFoeX = -14.0f, kAcross = 1.4f, kBelow = 4.5f, kRise = 20.0f;
    StartStockMatch(kTospel, 0, 9, 7300u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    MoveHero(person, tbVector3(kFoeX, kPlatformTop + half + 0.05f, 0.0f));
    for (int32 i = 0; i < 90 && !person->IsOnGround(); ++i) StepFrames(1);
    ASSERT_TRUE(person->IsOnGround());
    MoveHero(computer, tbVector3(kFoeX + kAcross, person->GetPosition().y - kBelow, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kRise, 0.0f));
    bool spun = false;
    for (int32 frame = 0; frame < kSpinFrames && !spun; ++frame) {
        StepFrames(1);
        spun = computer->GetState().GetState() == btTospel::kStateClawSpin;
    }
    EXPECT_TRUE(spun) << "computer at " << computer->GetPosition().x << "," << computer->GetPosition().y << " in state "
                      << computer->GetState().GetState();
}

// Kept at her perch (room above, in reach of her shots, hovering on while the person is knocked
// about), the computer sorceress wins most matches against the shooter at levels 9 and 5.
TEST_F(BattleAIOpponentTest, AComputerSorceressBeatsAPersonWhoWalksInAndTapsAttack) {
    constexpr int32 kSorceress = 11, kSeeds = 4, kWinsNeeded = 3;
    for (int32 level : {9, 5}) {
        int32 wins = 0;
        for (int32 s = 0; s < kSeeds; ++s) {
            StartStockMatch(kSorceress, 0, level, 1000u + uint32(s) * 7919u + uint32(kSorceress));
            Tapper tapper;
            wins += PlayOut(&tapper, 360.0f).winner == 1 ? 1 : 0;
        }
        EXPECT_GE(wins, kWinsNeeded) << "level " << level;
    }
}

TEST_F(BattleAIOpponentTest, DISABLED_EachTwoLevelStepBeatsTheLevelBelowInMostMatches) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(2);
    for (int32 character : Characters({0, 4, 15})) {
        for (int32 level : Levels({1, 3, 5, 7})) {
            int32 wins = 0, unfinished = 0;
            f32 time = 0.0f;
            for (int32 s = FirstSeed(); s < FirstSeed() + seeds; ++s) {
                const bool strongLeft = s % 2 == 0;
                StartStockMatch(character, strongLeft ? level + 2 : level, strongLeft ? level : level + 2,
                                2000u + uint32(s) * 7919u + uint32(character * 13 + level));
                const MatchResult r = PlayOut(nullptr, 360.0f);
                wins += r.winner == (strongLeft ? 0 : 1) ? 1 : 0;
                unfinished += r.winner < 0 ? 1 : 0;
                time += r.seconds;
            }
            if (report)
                std::printf("ladder: character %2d level %d over %d: wins %2d of %2d (%d unfinished), %.0f s a match\n",
                            character + 1, level + 2, level, wins, seeds, unfinished, time / f32(seeds));
        }
    }
}

// A brain's notes learn a thrown thing's strikes with the move that threw it, and know the thing
// from one reading to the next. A thing made where one just gone lay (the allocator hands the
// same memory back) was taken for the old one and its strikes noted with the old throw's move: a
// seeded match then played one way as a process's first and another after earlier matches had
// shaped its memory. Known by its age as well, a new thing younger than the old one was new, but
// one that had flown longer while the thrower or the watching brain went unwatched (knocked out
// and back) was still taken for the old. Now a thing deleted since is forgotten with it.
TEST_F(BattleAIOpponentTest, ANewThingWhereAnOldOneLayIsANewThrowInTheNotes) {
    const struct {
        f32 oldAge, newAge;
        const char* why;
    } cases[] = {
        {0.5f, 0.0f, "made younger than the old one was"},
        {0.0f, 0.5f, "made while unwatched, older than the old one was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, 9, 1000u);
        StepFrames(30);
        btPlayer* thrower = Fighter(0);
        ASSERT_NE(thrower, nullptr);
        // A group of the reaper's, which the girl's own moves leave alone.
        constexpr int32 kGroup = FighterData::kGroup_Sickle;
        ASSERT_GT(FighterData::GetCapacity(kGroup), 0);
        thrower->GetObjectRefs().Clear(kGroup);
        constexpr int32 kOld = btPlayer::kStateFirstOwn, kNew = btPlayer::kStateFirstOwn + 1;
        constexpr f32 kDt = 1.0f / 60.0f;
        BattleAIMoveNotes notes;
        thrower->GetState().SetState(kOld, true);
        StepFrames(1);
        auto old = std::make_unique<tbActor>(Screen(), nullptr);
        if (c.oldAge > 0.0f) old->Update(c.oldAge);
        thrower->GetObjectRefs().Add(kGroup, old.get());
        notes.Watch(0, thrower, kDt);
        notes.Watch(0, thrower, kDt);
        const BattleAIMoveNotes::Note* oldNote = notes.Find(thrower, kOld);
        ASSERT_NE(oldNote, nullptr);
        const int32 oldStrikes = oldNote->strikeCount;
        // Unwatched a frame: the old thing goes, a new one is made in its memory.
        thrower->GetState().SetState(kNew, true);
        StepFrames(1);
        const void* where = old.get();
        old.reset();
        auto made = std::make_unique<tbActor>(Screen(), nullptr);
        if (made.get() != where) GTEST_SKIP() << "the allocator gave the new thing other memory";
        if (c.newAge > 0.0f) made->Update(c.newAge);
        thrower->GetObjectRefs().Add(kGroup, made.get());
        notes.Watch(0, thrower, kDt);
        EXPECT_EQ(notes.Find(thrower, kOld)->strikeCount, oldStrikes) << "noted with the old throw";
        const BattleAIMoveNotes::Note* newNote = notes.Find(thrower, kNew);
        ASSERT_NE(newNote, nullptr);
        EXPECT_GT(newNote->strikeCount, 0) << "noted with the move under way";
        thrower->GetObjectRefs().Clear(kGroup);
    }
}

// The threat reading knows a thing from one reading to the next by its address, for how long it
// has been in sight (a brain answers only what it has seen a while) and how it moved since. A
// thing made in the memory of one deleted between two readings is new: in sight no time, its
// own number, its velocity its own.
TEST_F(BattleAIOpponentTest, AThingMadeInAGoneOnesMemoryIsANewThreat) {
    StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, 9, 1000u);
    StepFrames(30);
    btPlayer* thrower = Fighter(0);
    btPlayer* watcher = Fighter(1);
    ASSERT_TRUE(thrower && watcher);
    constexpr int32 kGroup = FighterData::kGroup_Sickle;
    thrower->GetObjectRefs().Clear(kGroup);
    constexpr f32 kDt = 1.0f / 60.0f;
    BattleAIThreatObjects threats;
    auto Reading = [&](const tbActor* object) -> const BattleAIThreatObjects::Threat* {
        threats.Update(watcher, kDt);
        for (int32 i = 0; i < threats.GetCount(); ++i)
            if (!threats.Get(i).move && threats.Get(i).object == object) return &threats.Get(i);
        return nullptr;
    };
    auto old = std::make_unique<tbActor>(Screen(), nullptr);
    old->SetPosition(thrower->GetPosition());
    thrower->GetObjectRefs().Add(kGroup, old.get());
    Reading(old.get());
    const BattleAIThreatObjects::Threat* seen = Reading(old.get());
    ASSERT_NE(seen, nullptr);
    ASSERT_GT(seen->age, 0.0f);
    const uint32 oldId = seen->id;
    thrower->GetObjectRefs().Clear(kGroup);
    const void* where = old.get();
    old.reset();
    auto made = std::make_unique<tbActor>(Screen(), nullptr);
    if (made.get() != where) GTEST_SKIP() << "the allocator gave the new thing other memory";
    // Far from where the old one lay: taken for it, it would seem to have flown there in a frame.
    constexpr f32 kAway = 10.0f;
    made->SetPosition(thrower->GetPosition() + tbVector3(0.0f, kAway, 0.0f));
    thrower->GetObjectRefs().Add(kGroup, made.get());
    const BattleAIThreatObjects::Threat* fresh = Reading(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->id, oldId);
    EXPECT_EQ(fresh->age, 0.0f);
    EXPECT_EQ(fresh->velocity.y, 0.0f);
    thrower->GetObjectRefs().Clear(kGroup);
}

// Two computers decide from the same picture of the match whichever of them the actor walk
// updates first: a brain thinking inside its own fighter's update would see what the fighter
// before it started that frame, and the later one would always answer a frame sooner.
TEST_F(BattleAIOpponentTest, TwoComputersPlayTheSameMatchWhicheverUpdatesFirst) {
    struct Frame {
        tbVector3 at[2];
        int32 state[2];
        f32 health[2];
    };
    auto play = [&](bool swapWalk) {
        StartStockMatch(0, 9, 9, 4242u);
        if (swapWalk) {
            // The second fighter goes to the front of the walk.
            tbActor* second = Fighter(1);
            Screen()->RemoveActor(second);
            Screen()->AddActor(second, true);
        }
        std::vector<Frame> frames;
        for (int32 i = 0; i < 900; ++i) {
            StepFrames(1);
            Frame f;
            for (int32 slot = 0; slot < 2; ++slot) {
                f.at[slot] = Fighter(slot)->GetPosition();
                f.state[slot] = Fighter(slot)->GetState().GetState();
                f.health[slot] = Fighter(slot)->GetDamageDealt();
            }
            frames.push_back(f);
        }
        return frames;
    };
    const std::vector<Frame> usual = play(false);
    const std::vector<Frame> swapped = play(true);
    ASSERT_EQ(usual.size(), swapped.size());
    int32 firstApart = -1;
    for (size_t i = 0; i < usual.size() && firstApart < 0; ++i) {
        for (int32 slot = 0; slot < 2; ++slot) {
            if (usual[i].state[slot] != swapped[i].state[slot] || usual[i].at[slot].x != swapped[i].at[slot].x ||
                usual[i].health[slot] != swapped[i].health[slot])
                firstApart = int32(i);
        }
    }
    EXPECT_EQ(firstApart, -1) << "the matches part at frame " << firstApart;
}

TEST_F(BattleAIOpponentTest, DISABLED_AMirrorOfEqualLevelsStaysNearEven) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(2);
    for (int32 character : Characters({0, 4, 15})) {
        for (int32 level : Levels({5, 9})) {
            int32 wins = 0, unfinished = 0;
            for (int32 s = FirstSeed(); s < FirstSeed() + seeds; ++s) {
                StartStockMatch(character, level, level, 3000u + uint32(s) * 7919u + uint32(character * 13 + level),
                                Arena(GAMESTATE_BATTLE_GYM));
                const MatchResult r = PlayOut(nullptr, 360.0f);
                wins += r.winner == 0 ? 1 : 0;
                unfinished += r.winner < 0 ? 1 : 0;
            }
            if (report)
                std::printf("mirror: character %2d level %d: left wins %2d of %2d (%d unfinished)\n", character + 1,
                            level, wins, seeds, unfinished);
        }
    }
}

// Two level-9 whip fighters, each reading the other's lash as quick as his own, stood off within
// each other's reach, stepping in and out and starting nothing until the match ran out; now one
// lashes a foe that has stood free a while. In these seeded matches neither goes long unstruck.
TEST_F(BattleAIOpponentTest, TwoLevelNineWhipFightersDoNotStandOffUnstruck) {
    constexpr f32 kLongestQuiet = 15.0f;
    constexpr int32 kFrames = 90 * 60;
    for (uint32 seed : {11084u, 19003u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(btFighterFactory::kWhipFighter - 1, 9, 9, seed);
        EXPECT_LT(LongestUnstruck(kFrames), kLongestQuiet);
    }
}

// Two level-9 computer rapier fliers stood in one loop for whole matches: the counter of one
// knocked the other's lunge up unhurt, he lunged at once at the foe still reeling in the air,
// and the foe, landing before the lunge came out, parried it and countered in turn. In these
// seeded matches the loop began within twenty seconds and held to the end; without it neither
// goes half a minute unstruck.
TEST_F(BattleAIOpponentTest, TwoLevelNineRapierFliersDoNotStandInACounterLoop) {
    constexpr f32 kLongestQuiet = 60.0f;
    constexpr int32 kFrames = 180 * 60;
    for (uint32 seed : {3087u, 42682u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(btFighterFactory::kRapierFlier - 1, 9, 9, seed);
        EXPECT_LT(LongestUnstruck(kFrames), kLongestQuiet);
    }
}

// Two level-9 computer kings, each as quick with his bash as the other, never found it safe to
// start and walked to and fro within each other's reach, neither starting a move, for the rest of
// the match; now the one facing a king that has started nothing for a while throws his rat. In
// these seeded matches, where two kings stood off before (the last two once his rat was held
// back from a free foe close by), neither stands about long.
TEST_F(BattleAIOpponentTest, TwoLevelNineKingsDoNotStandOff) {
    // Walking in and out between their moves the two stand about under 3 s.
    constexpr f32 kLongestStandOff = 5.0f;
    constexpr int32 kFrames = 90 * 60;
    for (uint32 seed : {26805u, 240618u, 272294u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        StartStockMatch(btFighterFactory::kKing - 1, 9, 9, seed);
        int32 quiet = 0, longest = 0;
        for (int32 i = 0; i < kFrames; ++i) {
            btPlayer* fighters[2] = {Fighter(0), Fighter(1)};
            if (!fighters[0] || !fighters[1]) break;
            if (fighters[0]->GetDeathCount() >= 3 || fighters[1]->GetDeathCount() >= 3) break;
            StepFrames(1);
            // Standing, walking or in the air, neither in a move, a parry or a hurt.
            bool about = true;
            for (const btPlayer* f : fighters) about = about && f->GetState().GetState() < btPlayer::kStateHurt;
            quiet = about ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
        }
        EXPECT_LT(f32(longest) / 60.0f, kLongestStandOff);
    }
}

// A level-5 computer reads the tapping person's moves as a stream for much of a fight, while
// two level-5 computers, whose moves come at their thinks' uneven times, seldom read each other
// so.
TEST_F(BattleAIOpponentTest, AComputerReadsATappersStreamAndSeldomAnotherComputers) {
    const bool report = Reporting();
    constexpr int32 kFrames = 20 * 60;
    constexpr int32 kLevel = 5;
    for (int32 character : {0, btFighterFactory::kShieldFighter - 1}) {
        SCOPED_TRACE(testing::Message() << "character " << character + 1);
        // Against the tapper: the share of the computer's updates that read a stream.
        StartStockMatch(character, 0, kLevel, 8100u + uint32(character));
        Tapper tapper;
        for (int32 i = 0; i < kFrames; ++i) {
            btPlayer* person = Fighter(0);
            ASSERT_TRUE(person && Fighter(1));
            tapper.Step(person, Fighter(1));
            StepFrames(1);
        }
        const BattleAIBrain::Calls& calls = Fighter(1)->GetBrain()->GetCalls();
        const f32 tapped = f32(calls.streamReads) / f32(std::max(1, calls.updates));
        // Two computers of the level, over a few matches: one match now and then falls into an
        // exchange that reads as a stream for a while (the shield fighters' first seed 16 %,
        // the next seven 0 or 1 %).
        constexpr int32 kComputerMatches = 3;
        f32 computers = 0.0f;
        for (int32 m = 0; m < kComputerMatches; ++m) {
            StartStockMatch(character, kLevel, kLevel, 8200u + uint32(character) + uint32(m) * 7919u);
            StepFrames(kFrames);
            f32 most = 0.0f;
            for (int32 slot = 0; slot < 2; ++slot) {
                const BattleAIBrain::Calls& k = Fighter(slot)->GetBrain()->GetCalls();
                most = std::max(most, f32(k.streamReads) / f32(std::max(1, k.updates)));
            }
            computers += most / f32(kComputerMatches);
        }
        if (report)
            std::printf(
                "stream: character %2d level %d: read in %.0f %% of updates against the tapper, %.0f %% "
                "against a computer\n",
                character + 1, kLevel, 100.0f * tapped, 100.0f * computers);
        // (Measured: 58 and 14 % against the tapper, 8 and 7 % against a computer; the shield
        // fighter's counter, knocking the tapper back, breaks its stream for a while after each
        // caught toss, where it read 19 % while the counter struck nobody.)
        EXPECT_GT(tapped, 0.1f);
        EXPECT_LT(computers * 2.0f, tapped);
    }
}

// A person who stands still is beaten by a level-9 computer within a few minutes, which never
// holds one state for long (its rail rides, down thrusts and parries all end).
TEST_F(BattleAIOpponentTest, ALevelNineComputerBeatsAPersonWhoStandsStillAndHoldsNoStateLong) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(1);
    for (int32 character : Characters({0, 1, 10})) {
        int32 wins = 0;
        f32 longest = 0.0f, time = 0.0f;
        int32 state = -1;
        for (int32 s = 0; s < seeds; ++s) {
            StartStockMatch(character, 0, 9, 6000u + uint32(s) * 7919u + uint32(character));
            const MatchResult r = PlayOut(nullptr, 360.0f);
            wins += r.winner == 1 ? 1 : 0;
            time += r.seconds;
            if (r.longestHold > longest) {
                longest = r.longestHold;
                state = r.longestState;
            }
        }
        if (report)
            std::printf(
                "still: character %2d: computer wins %d of %d, %.0f s a match, longest hold %.1f s (state %d)\n",
                character + 1, wins, seeds, time / f32(seeds), longest, state);
        EXPECT_EQ(wins, seeds) << "character " << character + 1;
        EXPECT_LE(longest, 3.0f) << "character " << character + 1 << " state " << state;
    }
}

/// An arena's floor: its widest surface.
BattleNavGraph::Surface Floor(const BattleNavGraph& graph) {
    BattleNavGraph::Surface floor = graph.GetSurface(0);
    for (int32 i = 1; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        if (s.right - s.left > floor.right - floor.left) floor = s;
    }
    return floor;
}
/// The knock-offs the recovery cases set: out and up, level and flying out, farther out and
/// already falling, just below the floor's top.
constexpr KnockOff kRecoveryKnockOffs[] = {
    {2.0f, 2.0f, 6.0f, 6.0f},
    {1.5f, 0.5f, 4.0f, 0.0f},
    {3.5f, 3.0f, 3.0f, -2.0f},
    {1.0f, -1.0f, 2.0f, 0.0f},
};
/// A fighter (by character index) whose recovery move rises.
constexpr int32 kRisingRecovery = btFighterFactory::kShieldFighter - 1;

// A level-9 fighter put beyond either end of an open arena's floor, flying outward or up or
// falling, heads for the nearest ledge, spends its climbing move and its recovery move on the
// way back and stands on the arena again (the sample fighters have no air jumps), within a
// blow's recovery window and past it. Each fighter comes back from at least as many as it does
// now; the suite plays those that come back by a way of their own. The others are played with
// TB_AI_CHARACTERS.
TEST_F(BattleAIOpponentTest, ALevelNineComputerComesBackFromSetKnockOffs) {
    const bool report = Reporting();
    int32 returned = 0, tries = 0, recoveries = 0;
    std::string lost;
    // Of each fighter's 16 (by character number from 1): what it comes back from. Those below
    // 16 lose exactly the knock-offs that no searched input of theirs returns from (the diver's
    // just below the top on the right past the window read as returned by down alone while the
    // search let a fighter back from a knock-out keep its brain, which pressed his anchor). The
    // floating sorceress comes back from her level one on the left since a dash of hers, pressed
    // back over the arena while her window is open, waits while the stick is held away from its
    // way (the burst it goes through turned her outward, and the dash carried her off again:
    // 15). The claw digger comes back from none, as the
    // search finds: the 7 he came back from before rose by a jump off the ground contact of where
    // he had stood, which lasted into the knock-off's first frame and is now waited out (as did 6
    // of the reaper's, which his own first answers off the arena now bring back, 6 of the hat
    // knight's, 8 of the thrust knight's, 1 of the floating sorceress's, 2 of the alchemist
    // girl's and 2 of the diver's; the figures in the notes below were measured before).
    constexpr int32 kLeast[] = {8, 16, 16, 16, 16, 16, 16, 0, 12, 16, 16, 16, 16, 8, 14, 12, 12, 16, 8, 16};
    // The suite's: the shield fighter by its rising recovery, the spade knight by the slam it
    // offers its brain as a climb (without the climb, none), the king by his air attack and no
    // recovery move (with it, none), the thrust knight by his float (without it, 4 of the 8
    // within the window), the rapier flier by his air attack from the ledge's height (with his
    // recovery move there, 4 of 8); the reaper once his sickle of the case before is home (no
    // input brings him back while it is out), the floating sorceress because she shoots
    // nothing on her way back (a shot there pushed her out and held her, 15 of 16), the hat
    // knight because past the window his first press waits out at least the frames a burst
    // holds it (a frame sooner, one of his saucer glides came up under the lip), past it his
    // cane hop from well below the top and within it his air attack at once from level with
    // the ledge, with no float (with his saucer there, none of either); the alchemist girl by her
    // air attack from the ledge's height or higher and her jump out of her snap (without them,
    // 6), the diver by his anchor held on where it stuck above him (without it, 9) and his slam
    // within the window from high and far out and from level with the ledge (with the anchor
    // there instead, two and one fewer), the
    // boomerang fighter because past the window his dive kick waits out a frame more than a
    // burst holds a press (a frame sooner, his two flying out level go into the arena's side),
    // the dark digger by his dive pressed under the ledge and no row off the arena, not even on
    // the flight's first frame, before his brain's steering has found him off it (with his
    // recovery move, a dig that needs ground, and his swings out there, none; with a slash
    // started on that first frame, 13), the tospel
    // fighter because over ground he lets go of the ceiling his rise back took him to (hanging
    // on, he crawled after his opponent until the case ran out: 15).
    constexpr int32 kSuiteFighters[] = {kRisingRecovery,
                                        btFighterFactory::kTospel - 1,
                                        btFighterFactory::kBoomerangFighter - 1,
                                        btFighterFactory::kDarkDigger - 1,
                                        btFighterFactory::kSpadeKnight - 1,
                                        btFighterFactory::kKing - 1,
                                        btFighterFactory::kThrustKnight - 1,
                                        btFighterFactory::kRapierFlier - 1,
                                        btFighterFactory::kReaper - 1,
                                        btFighterFactory::kFloatingSorceress - 1,
                                        btFighterFactory::kHatKnight - 1,
                                        btFighterFactory::kAlchemistGirl - 1,
                                        btFighterFactory::kDiver - 1};
    for (int32 character : Characters(std::vector<int32>(std::begin(kSuiteFighters), std::end(kSuiteFighters)))) {
        StartStockMatch(character, 0, 9, 5000u + uint32(character), GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 99);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        // Held from the start: what it would fire at the match's opening (the digger's flare,
        // which leaves his wand to fizzle) would still be out at the first knock-off, which the
        // search of inputs never meets.
        computer->GetBrain()->SetHeld(true);
        StepFrames(30);
        BattleNavManager* nav = GetBattleNavigationData();
        const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(computer)) : nullptr;
        ASSERT_TRUE(graph && graph->GetSurfaceCount() > 0);
        // The floor: its ends are the ledges.
        const BattleNavGraph::Surface floor = Floor(*graph);
        f32 leftmost = floor.left, rightmost = floor.right;
        for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
            leftmost = std::min(leftmost, graph->GetSurface(i).left);
            rightmost = std::max(rightmost, graph->GetSurface(i).right);
        }
        int32 mine = 0, mineTries = 0;
        for (const f32 window : kKnockOffWindows)
            for (const KnockOff& k : kRecoveryKnockOffs) {
                for (f32 side : {-1.0f, 1.0f}) {
                    // The person stands still in the floor's middle. (A knocked-out fighter comes
                    // back as a new actor: each is looked up again.)
                    const auto standing = [] {
                        const btPlayer* f = Fighter(1);
                        return Fighter(0) && f && f->IsOnGround() && f->CanAct() &&
                               f->GetState().GetState() != btPlayer::kStateRespawn;
                    };
                    // Held, the computer finishes what it was doing and stands: no move of its own
                    // carries it on from where it is put. And its recovery move is its own again
                    // (the reaper's sickle, thrown in the case before, comes home or drops): with
                    // it spent no input brings it back.
                    const auto ready = [&standing] {
                        return standing() && Fighter(1)->GetState().GetState() == 0 && Fighter(1)->CanAIRecover();
                    };
                    for (int32 i = 0; i < 10 * 60 && !ready(); ++i) {
                        if (btPlayer* f = Fighter(1)) f->GetBrain()->SetHeld(true);
                        StepFrames(1);
                    }
                    person = Fighter(0);
                    computer = Fighter(1);
                    ASSERT_TRUE(person && computer);
                    computer->GetBrain()->SetHeld(false);
                    const int32 deaths = computer->GetDeathCount();
                    SetKnockedOff(person, computer, floor, k, side, window);
                    // The ground contact of where it stood lasts a frame or so: a jump pressed then
                    // (a floating fighter's, held as it sinks) would leave as from the ground, which
                    // no blow's flight offers. It is waited out with the brain held, as the search
                    // of inputs does.
                    for (int32 i = 0; i < 5 && computer && computer->IsOnGround(); ++i) {
                        computer->GetBrain()->SetHeld(true);
                        StepFrames(1);
                        computer = Fighter(1);
                    }
                    ASSERT_TRUE(computer && computer->GetBrain());
                    computer->GetBrain()->SetHeld(false);
                    bool back = false;
                    // Named as 19L0, with an x after it past the window.
                    const std::string caseName = std::to_string(character + 1) + (side < 0.0f ? "L" : "R") +
                                                 std::to_string(int32(&k - kRecoveryKnockOffs)) +
                                                 (window > 0.0f ? "" : "x");
                    const char* traced = std::getenv("TB_RECOVERY_TRACE");
                    const bool tracing = traced && caseName == traced;
                    for (int32 i = 0; i < 6 * 60 && !back; ++i) {
                        StepFrames(1);
                        computer = Fighter(1);
                        if (!computer || computer->GetDeathCount() != deaths) break;
                        const f32 x = computer->GetPosition().x;
                        if (tracing)
                            std::printf("%3d x %6.2f y %6.2f state %3d air jumps used %d of %d, held %s\n", i, x,
                                        computer->GetPosition().y, computer->GetState().GetState(),
                                        int32(computer->GetAirJumpCount()),
                                        BattleAINavigator::MoverOf(computer).airJumps,
                                        HeldButtons(computer->GetAIInput()).c_str());
                        back = computer->IsOnGround() && x > leftmost - 0.5f && x < rightmost + 0.5f;
                    }
                    ++mineTries;
                    mine += back ? 1 : 0;
                    if (!back) lost += " " + caseName;
                    if (computer && computer->GetBrain()) recoveries += computer->GetBrain()->GetCalls().recoveries;
                    // Let it land and stand (or come back in) before the next.
                    StepFrames(60);
                }
            }
        if (report)
            std::printf("recovery: character %2d returned %d of %d (%d climbing moves)\n", character + 1, mine,
                        mineTries,
                        Fighter(1) && Fighter(1)->GetBrain() ? Fighter(1)->GetBrain()->GetCalls().climbs : 0);
        ASSERT_LT(size_t(character), std::size(kLeast));
        EXPECT_GE(mine, kLeast[character])
            << "character " << character + 1 << " returned " << mine << " of " << mineTries << "; lost:" << lost;
        returned += mine;
        tries += mineTries;
    }
    if (report)
        std::printf("recovery: %d of %d knock-offs returned, %d recovery moves; lost (fighter, side, case):%s\n",
                    returned, tries, recoveries, lost.c_str());
    EXPECT_GT(recoveries, 0) << "the recovery move was never pressed";
}

// Off the arena in a state that takes no special (a parry's miss, as one slides a fighter off
// a side platform's corner), the brain asks for its recovery all the same; the pad's special
// starts a move only on the update it goes down, so the press goes down afresh once the state
// takes one and the fighter rises back. (Held on from the miss, it never started, and the
// fighter fell.)
TEST_F(BattleAIOpponentTest, AComputerOffTheArenaRecoversAsAStateThatTookNoSpecialEnds) {
    // Out and over the floor's top: the miss drifts the shield fighter in against the floor's
    // face below the top, where the recovery is asked for before the miss ends.
    constexpr KnockOff kBelowTheLedge = {3.0f, 2.0f, 0.0f, 0.0f};
    for (f32 side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0.0f ? "left" : "right");
        StartStockMatch(kRisingRecovery, 0, 9, 5300u, GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 99);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 10 * 60 && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++i)
            StepFrames(1);
        const BattleNavGraph* graph = GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(computer));
        ASSERT_TRUE(graph && graph->GetSurfaceCount() > 0);
        const BattleNavGraph::Surface floor = Floor(*graph);
        SetKnockedOff(person, computer, floor, kBelowTheLedge, side, 0.0f);
        for (int32 i = 0; i < 5 && computer->IsOnGround(); ++i) StepFrames(1);
        computer->GetState().ForceState(btPlayer::kStateParryMiss);
        const int32 deaths = computer->GetDeathCount();
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateParryMiss);
        ASSERT_FALSE(computer->GetFlags().HasAnyFlag(btPlayer::kAllow_Special)) << "the miss takes a special";
        computer->GetBrain()->SetHeld(false);
        bool asked = false, back = false;
        for (int32 i = 0; i < 6 * 60 && !back; ++i) {
            StepFrames(1);
            computer = Fighter(1);
            if (!computer || computer->GetDeathCount() != deaths) break;
            const bool missing = computer->GetState().GetState() == btPlayer::kStateParryMiss;
            asked = asked || (missing && computer->GetAIInput().IsDown(BattleAICommandInput::kButton_Item));
            const f32 x = computer->GetPosition().x;
            back = computer->IsOnGround() && x > floor.left - 0.5f && x < floor.right + 0.5f;
        }
        EXPECT_TRUE(asked) << "no recovery asked for in the miss: the case shows nothing";
        EXPECT_TRUE(back) << "not back on the floor";
    }
}

/// What a searched press holds on the pad (the stick is held toward the ledge throughout), and
/// for how many frames.
struct SearchCombo {
    const char* name;
    int32 buttons[2];
    int32 frames;
    /// The recovery move or the side special, one of which each two-press sequence holds.
    bool special;
};
constexpr int32 kNoButton = -1;
constexpr SearchCombo kSearchCombos[] = {
    {"jump", {BattleAICommandInput::kButton_Jump, kNoButton}, 12, false},
    {"up+special", {BattleAICommandInput::kButton_Up, BattleAICommandInput::kButton_Item}, 6, true},
    {"special", {BattleAICommandInput::kButton_Item, kNoButton}, 6, true},
    {"down+special", {BattleAICommandInput::kButton_Down, BattleAICommandInput::kButton_Item}, 6, false},
    {"attack", {BattleAICommandInput::kButton_Attack, kNoButton}, 6, false},
    {"up+attack", {BattleAICommandInput::kButton_Up, BattleAICommandInput::kButton_Attack}, 6, false},
    {"down+attack", {BattleAICommandInput::kButton_Down, BattleAICommandInput::kButton_Attack}, 6, false},
    {"attack held", {BattleAICommandInput::kButton_Attack, kNoButton}, 40, false},
    {"down", {BattleAICommandInput::kButton_Down, kNoButton}, 6, false},
    {"down held", {BattleAICommandInput::kButton_Down, kNoButton}, 40, false},
    // Held on, a recovery move that charges or steers goes farther than a tap's.
    {"up+special held", {BattleAICommandInput::kButton_Up, BattleAICommandInput::kButton_Item}, 40, true},
    {"special held", {BattleAICommandInput::kButton_Item, kNoButton}, 40, true},
};
/// Frames a recovery burst holds a press within the window.
constexpr int32 kSearchBurstFrames = 4;
constexpr int32 kSearchComboCount = int32(sizeof(kSearchCombos) / sizeof(kSearchCombos[0]));
/// A searched input sequence: up to two presses, each a combo at a frame after the knock-off
/// (-1 for none).
struct SearchTry {
    int32 combo[2] = {-1, -1};
    int32 frame[2] = {0, 0};
    /// Jump held whenever the fighter sinks, as a floating fighter's brain holds it.
    bool floats = false;
};

/// Every sequence the search tries, simplest first: the drift alone (the stick toward the
/// ledge, nothing pressed), one press at each start, then two, where one of them is the
/// recovery move or the side special.
std::vector<SearchTry> SearchTries() {
    static constexpr int32 kStarts[] = {0, 6, 12, 20, 30};
    static constexpr int32 kGaps[] = {10, 25};
    std::vector<SearchTry> out;
    out.push_back({});
    for (int32 c = 0; c < kSearchComboCount; ++c)
        for (int32 f : kStarts) out.push_back({{c, -1}, {f, 0}});
    for (int32 a = 0; a < kSearchComboCount; ++a)
        for (int32 b = 0; b < kSearchComboCount; ++b) {
            if (!kSearchCombos[a].special && !kSearchCombos[b].special) continue;
            for (int32 f : kStarts)
                for (int32 g : kGaps) out.push_back({{a, b}, {f, f + g}});
        }
    // Then each again with the float.
    const size_t plain = out.size();
    for (size_t i = 0; i < plain; ++i) {
        out.push_back(out[i]);
        out.back().floats = true;
    }
    return out;
}

// A search of each fighter's inputs (the drift alone; its jump, recovery move, specials, attacks
// and down alone, tapped or held, at a few timings, one or two presses; the stick toward the
// ledge throughout, then all again with the jump held as it sinks) for a way back from each set
// knock-off, within the blow's recovery window and past it: what it returns from, the brain should as well (the brain's own presses, timed by
// where the ledge is, return from a few that none of these do). Down alone is the dark digger's
// dive, whose hop is his only rise (with a special held it is his dig). TB_AI_CHARACTERS picks
// the fighters; the figures are printed with TB_AI_REPORT.
TEST_F(BattleAIOpponentTest, DISABLED_SearchesEachFightersInputsForAWayBackFromEachKnockOff) {
    const std::vector<SearchTry> tries = SearchTries();
    // With the brain set aside, plays `t` on the computer knocked off as `k` on side `side` of
    // the floor: whether it stands on the arena again within 6 s.
    BattleNavGraph::Surface floor;
    f32 leftmost = 0.0f, rightmost = 0.0f;
    const auto playsBack = [&floor, &leftmost, &rightmost](const SearchTry& t, const KnockOff& k, f32 side,
                                                           f32 window) {
        using B = BattleAICommandInput;
        // Standing and free on the arena first (back from a knock-out, where the last try was
        // lost), its recovery move its own again.
        const auto standing = [] {
            const btPlayer* f = Fighter(1);
            return Fighter(0) && f && f->IsOnGround() && f->CanAct() && f->GetState().GetState() == 0 &&
                   f->CanAIRecover();
        };
        for (int32 i = 0; i < 12 * 60 && !standing(); ++i) {
            if (btPlayer* f = Fighter(1)) {
                f->GetBrain()->SetPadScripted(true);
                f->GetAIInput().ReleaseAll();
            }
            StepFrames(1);
        }
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        if (!person || !computer || !computer->GetBrain()) return false;
        // Set aside on every try, not only on one that waited to stand: a fighter back from a
        // knock-out is a new actor whose brain would otherwise press its own way back on top of
        // the searched inputs.
        computer->GetBrain()->SetPadScripted(true);
        B& pad = computer->GetAIInput();
        const int32 deaths = computer->GetDeathCount();
        SetKnockedOff(person, computer, floor, k, side, window);
        const int32 toward = side < 0.0f ? B::kButton_Right : B::kButton_Left;
        // The ground contact of where it stood lasts a frame: a jump pressed then would leave
        // from the air as from the ground.
        for (int32 i = 0; i < 5 && computer->IsOnGround(); ++i) {
            StepFrames(1);
            computer = Fighter(1);
            if (!computer) return false;
        }
        // Past the window the presses go off as late as a burst would have let them, where the
        // brain presses them.
        const int32 shift = window > 0.0f ? 0 : kSearchBurstFrames;
        for (int32 i = 0; i < 6 * 60; ++i) {
            pad.Update(kFrameStep);
            for (int32 p = 0; p < 2; ++p) {
                const int32 c = t.combo[p];
                if (c < 0) continue;
                const SearchCombo& combo = kSearchCombos[c];
                for (int32 button : combo.buttons) {
                    if (button == kNoButton) continue;
                    if (i == t.frame[p] + shift) pad.Press(button);
                    if (i == t.frame[p] + shift + combo.frames) pad.Release(button);
                }
            }
            pad.Press(toward);
            if (t.floats && computer->GetBodyVelocity().y <= 0.0f) pad.Press(B::kButton_Jump);
            StepFrames(1);
            computer = Fighter(1);
            if (!computer || computer->GetDeathCount() != deaths) break;
            const f32 x = computer->GetPosition().x;
            if (computer->IsOnGround() && x > leftmost - 0.5f && x < rightmost + 0.5f) {
                pad.ReleaseAll();
                return true;
            }
        }
        if (Fighter(1)) Fighter(1)->GetAIInput().ReleaseAll();
        return false;
    };
    int32 returnable = 0, all = 0;
    std::string none;
    for (int32 character : Characters(AllCharacters())) {
        // Each lost try costs a stock: a match whose stocks run out is started afresh, or every
        // try after its end reads as lost (a fighter with a few knock-offs no input returns from
        // spent them all before its tries past the window).
        constexpr int32 kSearchStocks = 99;
        const auto startMatch = [character] {
            StartStockMatch(character, 0, 9, 5000u + uint32(character), GAMESTATE_BATTLE_COLOSSEUM_3PLATS,
                            kSearchStocks);
            StepFrames(30);
        };
        startMatch();
        ASSERT_TRUE(Fighter(1) && Fighter(1)->GetBrain());
        const BattleNavGraph* graph = GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(Fighter(1)));
        ASSERT_TRUE(graph && graph->GetSurfaceCount() > 0);
        floor = Floor(*graph);
        leftmost = floor.left;
        rightmost = floor.right;
        for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
            leftmost = std::min(leftmost, graph->GetSurface(i).left);
            rightmost = std::max(rightmost, graph->GetSurface(i).right);
        }
        int32 mine = 0, mineTries = 0;
        for (const f32 window : kKnockOffWindows)
            for (const KnockOff& k : kRecoveryKnockOffs) {
                for (f32 side : {-1.0f, 1.0f}) {
                    ++all;
                    ++mineTries;
                    const SearchTry* found = nullptr;
                    for (const SearchTry& t : tries) {
                        if (!Fighter(1) || Fighter(1)->GetDeathCount() >= kSearchStocks - 1) startMatch();
                        if (playsBack(t, k, side, window)) {
                            found = &t;
                            break;
                        }
                    }
                    // Named as the recovery cases are: 19L0, with an x after it past the window.
                    const std::string name = std::to_string(character + 1) + (side < 0.0f ? "L" : "R") +
                                             std::to_string(int32(&k - kRecoveryKnockOffs)) +
                                             (window > 0.0f ? "" : "x");
                    if (!found) {
                        none += " " + name;
                        continue;
                    }
                    ++mine;
                    if (Reporting()) {
                        if (found->combo[0] < 0)
                            std::printf("search: %s back by %sdrift", name.c_str(), found->floats ? "float, " : "");
                        else
                            std::printf("search: %s back by %s%s at %d", name.c_str(), found->floats ? "float, " : "",
                                        kSearchCombos[found->combo[0]].name, found->frame[0]);
                        if (found->combo[1] >= 0)
                            std::printf(", %s at %d", kSearchCombos[found->combo[1]].name, found->frame[1]);
                        std::printf("\n");
                    }
                }
            }
        if (Reporting())
            std::printf("search: character %2d can return from %d of %d\n", character + 1, mine, mineTries);
        returnable += mine;
    }
    if (Reporting())
        std::printf("search: %d of %d knock-offs returnable; none found:%s\n", returnable, all, none.c_str());
    if (btPlayer* f = Fighter(1)) f->GetBrain()->SetPadScripted(false);
}

// A computer from level 5 meets an opponent knocked off the arena at the ledge it comes back
// by and strikes it there: the opponent, a level-9 shield fighter whose recovery rises, is set
// off either end of the floor; the guard starts a little inside it. TB_AI_LEVELS gives the
// guards' levels, TB_AI_REPORT prints how often each was at the ledge and struck.
TEST_F(BattleAIOpponentTest, FromLevelFiveAComputerGuardsTheLedgeAgainstAnOpponentOffTheArena) {
    const bool report = Reporting();
    static constexpr KnockOff kKnockOffs[] = {
        {3.0f, 3.0f, 0.0f, 0.0f},
        {1.5f, 0.5f, 0.0f, 0.0f},
    };
    // Where the guard starts: inside the floor's end, as after the blow that sent the foe off.
    constexpr f32 kGuardStart = 5.0f;
    constexpr int32 kWarmUpFrames = 20 * 60;
    /// Frames the foe must stay off the arena for the guard to be judged.
    constexpr int32 kGuardTime = 45;
    for (int32 level : Levels({5})) {
        int32 atLedge = 0, struck = 0, lost = 0, tries = 0, guards = 0;
        StartStockMatch(kRisingRecovery, 9, level, 7000u + uint32(level), GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 99);
        // A while of fighting first: the guard learns how far its moves carry it.
        StepFrames(kWarmUpFrames);
        btPlayer* guard = Fighter(1);
        ASSERT_TRUE(guard && guard->GetBrain());
        const BattleNavGraph* graph = GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(guard));
        ASSERT_TRUE(graph && graph->GetSurfaceCount() > 0);
        const BattleNavGraph::Surface floor = Floor(*graph);
        for (int32 round = 0; round < SeedCount(8); ++round) {
            for (const KnockOff& k : kKnockOffs) {
                for (f32 side : {-1.0f, 1.0f}) {
                    const auto standing = [](int32 slot) {
                        const btPlayer* f = Fighter(slot);
                        return f && f->IsOnGround() && f->CanAct() &&
                               f->GetState().GetState() != btPlayer::kStateRespawn;
                    };
                    for (int32 i = 0; i < 10 * 60 && !(standing(0) && standing(1)); ++i) StepFrames(1);
                    btPlayer* foe = Fighter(0);
                    guard = Fighter(1);
                    ASSERT_TRUE(foe && guard);
                    const f32 edge = side < 0.0f ? floor.left : floor.right;
                    MoveHero(guard, tbVector3(edge - side * kGuardStart, floor.y + 1.5f, 0.0f));
                    MoveHero(foe, tbVector3(edge + side * k.out, floor.y + 1.0f + k.up, 0.0f));
                    const int32 deaths = foe->GetDeathCount();
                    const int32 hurts = foe->GetBrain()->GetCalls().hurts;
                    bool near = false, guardOut = false;
                    int32 offFrames = 0;
                    for (int32 i = 0; i < 5 * 60; ++i) {
                        StepFrames(1);
                        foe = Fighter(0);
                        guard = Fighter(1);
                        if (!foe || !guard || foe->GetDeathCount() != deaths) break;
                        const f32 out = (foe->GetPosition().x - edge) * side;
                        if (foe->IsOnGround() && out < 0.0f) break;
                        // A foe standing on the floor's very end (its middle past it) or knocked out is
                        // not on its way back.
                        offFrames += out > 0.0f && !foe->IsOnGround() && !KnockedOut(foe) ? 1 : 0;
                        guardOut = guardOut || KnockedOut(guard);
                        // The ledge the foe heads back to: the nearest end of a surface.
                        f32 ledgeX = edge;
                        const f32 feet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
                        const int32 ledge = graph->FindNearestSurface(foe->GetPosition().x, feet, &ledgeX);
                        const f32 guardFeet = guard->GetPosition().y - BattleAINavigator::MoverOf(guard).halfHeight;
                        if (out > 0.0f && std::fabs(guard->GetPosition().x - ledgeX) < 2.0f && guard->IsOnGround() &&
                            graph->FindStandingSurface(guard->GetPosition().x, guardFeet, 0.3f) == ledge)
                            near = true;
                    }
                    foe = Fighter(0);
                    // Back too soon for anyone to meet it there, or the guard knocked out itself:
                    // not counted.
                    if (offFrames < kGuardTime || guardOut) {
                        StepFrames(30);
                        continue;
                    }
                    ++tries;
                    atLedge += near ? 1 : 0;
                    if (foe && foe->GetBrain() && foe->GetBrain()->GetCalls().hurts != hurts) ++struck;
                    if (foe && foe->GetDeathCount() != deaths) ++lost;
                    if ((guard = Fighter(1)) && guard->GetBrain()) guards = guard->GetBrain()->GetCalls().edgeGuards;
                    StepFrames(30);
                }
            }
        }
        if (report)
            std::printf(
                "edge guard: level %d at the ledge in %d of %d knock-offs, struck the foe in %d, it was lost in %d "
                "(%d updates guarding)\n",
                level, atLedge, tries, struck, lost, guards);
        if (level >= 5) {
            EXPECT_GT(tries, 0);
            EXPECT_GT(guards, 0) << "level " << level << " never guarded the ledge";
            // (Over 8 seeds: levels 1 and 3, which do not guard, at the ledge in 30 and 27 %, levels
            // 5, 7 and 9 in 67, 70 and 91 %, level 5 in 46 % in the sanitized build, whose sums
            // round apart and play the fight out otherwise; in the other knock-offs the guard is
            // struck on its way by the foe's rising recovery, or meets the foe on a platform it
            // drifts over.)
            EXPECT_GE(atLedge * 5, tries * 2) << "level " << level;
        }
    }
}

/// The surfaces of the arena a fight is held on: every surface of the navigation graph but the
/// hazards, the moving ones, the outer walls' tops at the room's ceiling and the climbing walls'
/// tops (too narrow for two), in the graph's order. On the gym: the floor either side of the
/// pit, the step, the overhang's top, the two platforms and the ledge.
std::vector<BattleNavGraph::Surface> StandingSurfaces(const btPlayer* f, f32 ceiling) {
    std::vector<BattleNavGraph::Surface> out;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(f)) : nullptr;
    if (!graph) return out;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        if (!s.hazard && !s.moving && s.right - s.left > 1.0f && s.y < ceiling - 1.0f) out.push_back(s);
    }
    return out;
}

std::vector<f32> BattleAIOpponentTest::FirstHitTimes(int32 character, uint32 seed, const std::vector<size_t>& which,
                                                     f32 limit) {
    std::vector<f32> times;
    StartStockMatch(character, 9, 9, seed, GAMESTATE_BATTLE_GYM, 99);
    btPlayer* computer = Fighter(0);
    btPlayer* dummy = Fighter(1);
    if (!computer || !dummy || !computer->GetBrain() || !dummy->GetBrain()) return times;
    dummy->GetBrain()->SetHeld(true);
    const tbGameCamera* camera = Screen()->GetGameCamera();
    if (!camera) return times;
    const std::vector<BattleNavGraph::Surface> surfaces =
        StandingSurfaces(dummy, camera->GetBoundsOverride().GetMax().y);
    if (surfaces.empty()) return times;
    const f32 stand = BattleAINavigator::MoverOf(dummy).halfHeight + 0.1f;
    BattleNavGraph::Surface floor = surfaces[0];
    for (const BattleNavGraph::Surface& s : surfaces) {
        if (s.right - s.left > floor.right - floor.left) floor = s;
    }
    for (size_t k = 0; k < surfaces.size(); ++k) {
        if (!which.empty() && std::find(which.begin(), which.end(), k) == which.end()) continue;
        const BattleNavGraph::Surface& s = surfaces[k];
        // Both back in play and free before the next try.
        for (int32 i = 0; i < 10 * 60; ++i) {
            computer = Fighter(0);
            dummy = Fighter(1);
            if (computer && dummy && computer->CanAct() && dummy->CanAct() && !dummy->IsInDeathState() &&
                !computer->IsInDeathState())
                break;
            StepFrames(1);
        }
        if (!computer || !dummy) break;
        dummy->GetBrain()->SetHeld(true);
        dummy->SetProtectTime(0.0f);
        MoveHero(dummy, tbVector3(s.Middle(), s.y + stand, 0.0f));
        dummy->GetCombat().SetHealth(dummy->GetCombat().GetMaxHealth());
        const f32 away = s.Middle() < floor.Middle() ? floor.right - 2.0f : floor.left + 2.0f;
        MoveHero(computer, tbVector3(away, floor.y + stand, 0.0f));
        const f32 dealt = computer->GetDamageDealt();
        int32 frame = 0;
        const char* traced = std::getenv("TB_SURFACE_TRACE");
        const bool tracing = traced && std::atoi(traced) == int32(k);
        if (tracing) std::printf("surface %zu: %.2f to %.2f at %.2f\n", k, s.left, s.right, s.y);
        for (; frame < int32(limit * 60.0f); ++frame) {
            StepFrames(1);
            computer = Fighter(0);
            if (!computer || computer->GetDamageDealt() > dealt) break;
            if (tracing && frame % 6 == 0)
                std::printf("%4d x %6.2f y %6.2f state %3d%s%s, held %s (the opponent at %.2f, %.2f)\n", frame,
                            computer->GetPosition().x, computer->GetPosition().y, computer->GetState().GetState(),
                            computer->IsOnGround() ? " on the ground" : "",
                            computer->GetBrain()->IsPressingRow()
                                ? (" pressing row " + std::to_string(computer->GetBrain()->GetPressRow())).c_str()
                                : "",
                            HeldButtons(computer->GetAIInput()).c_str(), dummy ? dummy->GetPosition().x : 0.0f,
                            dummy ? dummy->GetPosition().y : 0.0f);
        }
        times.push_back(computer && computer->GetDamageDealt() > dealt ? f32(frame) / 60.0f : -1.0f);
    }
    return times;
}

/// Every fighter's level-9 computer strikes a held opponent standing on each surface of the gym
/// within 20 s; per surface the slowest first hit over the seeds (or how many seeds missed) is
/// printed with TB_AI_REPORT.
TEST_F(BattleAIOpponentTest, DISABLED_ALevelNineComputerHitsAHeldOpponentOnEverySurfaceOfTheGym) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(1);
    std::string missed;
    for (int32 character : Characters(AllCharacters())) {
        std::vector<int32> hits;
        std::vector<f32> worst;
        for (int32 seed = FirstSeed(); seed < FirstSeed() + seeds; ++seed) {
            const std::vector<f32> times =
                FirstHitTimes(character, 7000u + uint32(seed) * 7919u + uint32(character), {}, 20.0f);
            ASSERT_GE(times.size(), 3u);
            hits.resize(times.size(), 0);
            worst.resize(times.size(), 0.0f);
            for (size_t k = 0; k < times.size(); ++k) {
                if (times[k] >= 0.0f) {
                    ++hits[k];
                    worst[k] = std::max(worst[k], times[k]);
                } else {
                    missed += " " + std::to_string(character + 1) + "/" + std::to_string(k);
                }
            }
        }
        if (report) {
            std::string line;
            for (size_t k = 0; k < hits.size(); ++k) {
                char text[32];
                if (hits[k] == seeds)
                    std::snprintf(text, sizeof text, " %5.1f", worst[k]);
                else
                    std::snprintf(text, sizeof text, "  -%d/%d", seeds - hits[k], seeds);
                line += text;
            }
            std::printf("surfaces: character %2d:%s\n", character + 1, line.c_str());
        }
    }
    EXPECT_TRUE(missed.empty()) << "character/surface never hit within 20 s:" << missed;
}

// A held opponent on the step, the overhang's top or the ledge is struck from its own surface:
// from the point beside it over the floor below no row at its height reaches (so the default
// fighter and the claw digger never struck one on the overhang).
TEST_F(BattleAIOpponentTest, ALevelNineComputerStrikesAHeldOpponentOnAStepALedgeAndTheOverhang) {
    // The gym's fight surfaces in order: the floor left of the pit, the floor, the step in the
    // corner, the ledge under the spikes, the two platforms, the overhang's top.
    const std::vector<size_t> raised = {2, 3, 6};
    for (int32 character : {0, btFighterFactory::kClawDigger - 1}) {
        const std::vector<f32> times = FirstHitTimes(character, 7000u + uint32(character), raised, 20.0f);
        ASSERT_EQ(times.size(), raised.size()) << "character " << character + 1;
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_GE(times[k], 0.0f) << "character " << character + 1 << " surface " << raised[k];
    }
}

// A held opponent whom the way to crosses the gym's pit or its pillars. The rapier flier drops
// through the floor's wrap onto the overhang (a drop taken for a fall off the arena pressed his
// recovery move at the pit's lip, and back he came, for 20 s); the claw digger digs in no nearer
// the pit than his pile allows (from its lip he slid into the wrap and dived down it again and
// again); the pumbis climbs into no tank that the pillars stop (it stood against one, hopping).
TEST_F(BattleAIOpponentTest, ALevelNineComputerStrikesAHeldOpponentPastTheGymsPitAndPillars) {
    struct Case {
        int32 character;
        size_t surface;
        uint32 seed;
    };
    const Case cases[] = {{btFighterFactory::kRapierFlier - 1, 6, 7002u},
                          {btFighterFactory::kClawDigger - 1, 0, 14926u},
                          {btFighterFactory::kPumbis - 1, 6, 7013u}};
    for (const Case& c : cases) {
        const std::vector<f32> times = FirstHitTimes(c.character, c.seed, {c.surface}, 20.0f);
        ASSERT_EQ(times.size(), 1u) << "character " << c.character + 1;
        EXPECT_GE(times[0], 0.0f) << "character " << c.character + 1 << " surface " << c.surface;
    }
}

// A held opponent on the gym's right platform is struck by the diver, who comes up to it from the
// floor through its underside: a slam pressed on the way up, under the platform's top, plunged him
// back to the floor on every jump for all 20 s.
TEST_F(BattleAIOpponentTest, TheDiverStrikesAHeldOpponentOnAPlatformHeJumpsUpThrough) {
    constexpr size_t kRightPlatform = 5;
    const int32 diver = btFighterFactory::kDiver - 1;
    // The surfaces before it are tried first as well: the miss was seen in that run of the match.
    const std::vector<f32> times = FirstHitTimes(diver, 7000u + 7919u + uint32(diver), {}, 20.0f);
    ASSERT_GT(times.size(), kRightPlatform);
    EXPECT_GE(times[kRightPlatform], 0.0f);
}

// A held opponent on the step in the gym's right corner (1.2 wide between the wall and a higher
// block: no link leads onto it) is struck from the end of a surface beside it. (Fighting it from
// wherever the navigation got nearest, the diver and the alchemist never struck it in 20 s; the
// rapier flier and the thrust knight, whose thrusts carry them, thrust into the block from the
// floor beside it again and again, each thrust carrying them back there from wherever the brain
// went to strike from.)
TEST_F(BattleAIOpponentTest, ALevelNineComputerStrikesAHeldOpponentOnTheStepInTheCornerFromBesideIt) {
    const std::vector<size_t> step = {2};
    const struct {
        int32 character;
        uint32 seed;
    } cases[] = {{btFighterFactory::kDiver - 1, 7000u},
                 {btFighterFactory::kAlchemist - 1, 7000u},
                 {btFighterFactory::kRapierFlier - 1, 14919u},
                 {btFighterFactory::kThrustKnight - 1, 14919u}};
    for (const auto& c : cases) {
        const int32 character = c.character;
        const std::vector<f32> times = FirstHitTimes(character, c.seed + uint32(character), step, 20.0f);
        ASSERT_EQ(times.size(), step.size()) << "character " << character + 1;
        EXPECT_GE(times[0], 0.0f) << "character " << character + 1;
    }
}

// The step in the corner again, in the whole run of the gym's surfaces (the misses came only
// there). The claw digger's way there drops from the overhang's end onto the block beside the
// step, whose held foe's head stands a little above the overhang's top: the push between the two
// bodies held him at the lip, his jumps came down on its corner again, and his rows' reach said
// his swipe passes over the foe, for 20 s; it comes down on it. The floating sorceress's way there
// jumps from the right platform's end over the spiked wall: a shot or a dash begun as she rose
// along its face held her below its top, again and again. On the overhang's top after it, her
// perch over the held foe (who fires nothing) hung where no shot of hers reached, by the left
// climbing wall 20 across and then under the overhang's edge, for its whole patience each time.
TEST_F(BattleAIOpponentTest, ALevelNineComputerGetsPastWhatStandsBeforeTheStepInTheCorner) {
    constexpr size_t kStep = 2, kOverhang = 3;
    const struct {
        int32 character;
        uint32 seed;
        size_t surface;
    } cases[] = {{btFighterFactory::kClawDigger - 1, 14919u, kStep},
                 {btFighterFactory::kFloatingSorceress - 1, 14919u, kStep},
                 {btFighterFactory::kFloatingSorceress - 1, 30757u, kStep},
                 {btFighterFactory::kFloatingSorceress - 1, 22838u, kOverhang}};
    for (const auto& c : cases) {
        const std::vector<f32> times = FirstHitTimes(c.character, c.seed + uint32(c.character), {}, 20.0f);
        ASSERT_GT(times.size(), c.surface) << "character " << c.character + 1;
        EXPECT_GE(times[c.surface], 0.0f)
            << "character " << c.character + 1 << " seed " << c.seed << " surface " << c.surface;
    }
}

// The floating sorceress's level ball, fired from the gym's floor at a foe standing in the corner
// step, bursts on the block beside the step (its middle passes over the step's face, its body
// does not): such a shot is not chosen, while one that meets the foe first, one at a foe off the
// ground (who may fly into its way) and her down shot (her perch's lift) still are. Held up for a
// foe well above her, her level shot flew on the diagonal into the spiked wall: at a foe standing,
// it lets go of up.
TEST_F(BattleAIOpponentTest, TheFloatingSorceressFiresNoLevelShotThatTheLevelStopsShortOfAStandingFoe) {
    StartStockMatch(btFighterFactory::kFloatingSorceress - 1, 9, 9, 7000u);
    auto* sorceress = dynamic_cast<btHesmalin*>(Fighter(0));
    btPlayer* foe = Fighter(1);
    ASSERT_TRUE(sorceress && foe && sorceress->GetBrain() && foe->GetBrain());
    foe->GetBrain()->SetHeld(true);
    // Her brain picks its target as it thinks, then holds still for the cases; by then the
    // arena has settled and the block beside the step is read.
    StepFrames(120);
    ASSERT_EQ(sorceress->GetBrain()->GetTarget(), foe);
    sorceress->GetBrain()->SetHeld(true);
    const f32 stand = BattleAINavigator::MoverOf(foe).halfHeight + 0.1f;
    // The gym's floor, the corner step and the top of the block beside it.
    constexpr f32 kFloor = -8.0f, kStep = -6.4f, kBlockTop = -4.8f, kStepMiddle = 17.6f;
    const struct {
        f32 herX, herFeet, foeX, foeFeet;
        bool foeInAir;
        int32 row;
        bool allowed;
    } cases[] = {{10.0f, kFloor, kStepMiddle, kStep, false, btHesmalin::kRowFireball, false},
                 {10.0f, kFloor, 14.0f, kFloor, false, btHesmalin::kRowFireball, true},
                 {15.9f, kBlockTop, kStepMiddle, kStep, false, btHesmalin::kRowFireball, true},
                 {10.0f, kFloor, kStepMiddle, kStep + 1.0f, true, btHesmalin::kRowFireball, true},
                 {10.0f, kFloor, kStepMiddle, kStep, false, btHesmalin::kRowFireballDown, true}};
    for (const auto& c : cases) {
        MoveHero(sorceress, tbVector3(c.herX, c.herFeet + stand, 0.0f));
        MoveHero(foe, tbVector3(c.foeX, c.foeFeet + stand, 0.0f));
        // Settled on the ground (the arena's blocks read by then), or the foe lifted into the air.
        StepFrames(30);
        if (c.foeInAir) {
            MoveHero(foe, tbVector3(c.foeX, c.foeFeet + stand + 2.0f, 0.0f));
            StepFrames(1);
        }
        // A held brain lets go of its graph: one frame of thinking takes it up again.
        sorceress->GetBrain()->SetHeld(false);
        StepFrames(1);
        sorceress->GetBrain()->SetHeld(true);
        ASSERT_TRUE(sorceress->GetBrain()->GetNavigator().GetGraph());
        ASSERT_TRUE(sorceress->IsOnGround()) << c.herX;
        ASSERT_EQ(foe->IsOnGround(), !c.foeInAir) << c.foeX;
        BattleAIOpportunity o;
        o.row = c.row;
        o.target = foe;
        EXPECT_EQ(sorceress->AIQuery138(o), c.allowed)
            << "her at " << c.herX << ", the foe at " << c.foeX << ", " << c.foeFeet << ", row " << c.row;
        // Up held (as the brain holds it for a plain row at a foe well above) is let go of at a
        // foe standing, kept at one in the air.
        sorceress->GetAIInput().Press(BattleAICommandInput::kButton_Up);
        sorceress->BeginAIAttack(btHesmalin::kRowFireball);
        EXPECT_EQ(sorceress->GetAIInput().IsDown(BattleAICommandInput::kButton_Up), c.foeInAir) << c.foeX;
        sorceress->GetAIInput().ReleaseAll();
    }
}

// The sorceress's dash carries her 28 a second: from the air at another sorceress firing a level
// ball at her, a dash down toward it meets the ball in its first frames, well before the ball's
// own flight reaches where she is. No dash starts into a shot in flight; with none out it does.
TEST_F(BattleAIOpponentTest, TheSorceressStartsNoDashIntoAShotComingAtHer) {
    constexpr int32 kSorceress = btFighterFactory::kFloatingSorceress - 1;
    // The gym's floor; she hangs this far over it, where the dash's fall crosses the ball's line.
    constexpr f32 kFloor = -8.0f, kHerX = 2.0f, kFoeX = 12.0f, kHerLift = 3.6f;
    // The ball leaves the foe's hand after the shot's 0.27 s wind-up.
    constexpr int32 kFlightFrames = 20;
    for (const bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "a ball in flight" : "no ball out");
        StartStockMatch(kSorceress, 0, 9, 7100u);
        auto* sorceress = dynamic_cast<btHesmalin*>(Fighter(1));
        btPlayer* foe = Fighter(0);
        ASSERT_TRUE(sorceress && foe && sorceress->GetBrain());
        StepFrames(60);
        sorceress->GetBrain()->SetHeld(true);
        const f32 stand = BattleAINavigator::MoverOf(foe).halfHeight + 0.1f;
        MoveHero(sorceress, tbVector3(kHerX, kFloor + stand, 0.0f));
        MoveHero(foe, tbVector3(kFoeX, kFloor + stand, 0.0f));
        StepFrames(30);
        if (!foe->IsFacingLeft()) foe->FlipFacing();
        if (shot) {
            ASSERT_TRUE(foe->RequestAction(btPlayer::kAction_Attack));
        }
        StepFrames(kFlightFrames);
        MoveHero(sorceress, tbVector3(kHerX, kFloor + stand + kHerLift, 0.0f));
        // One frame of thinking reads the ball in flight.
        sorceress->GetBrain()->SetHeld(false);
        StepFrames(1);
        sorceress->GetBrain()->SetHeld(true);
        ASSERT_FALSE(sorceress->IsOnGround());
        BattleAIOpportunity o;
        o.row = btHesmalin::kRowDashDown;
        o.target = foe;
        EXPECT_EQ(sorceress->AIQuery138(o), !shot);
    }
}

// A held opponent on the gym's right platform, whose only way in for the lightning sorcerer
// lands on the spikes above it first, is struck from the end of the platform beside it. (Taking
// the surface for one he could get onto, he jumped onto the platform beside it, walked back off
// its far end and did so again for all 20 s.)
TEST_F(BattleAIOpponentTest, ALevelNineComputerStrikesAHeldOpponentWhoseSurfaceOnlyAHazardLeadsTo) {
    const std::vector<size_t> platform = {3};
    const int32 character = btFighterFactory::kLightningSorcerer - 1;
    const std::vector<f32> times = FirstHitTimes(character, 7000u + uint32(character), platform, 20.0f);
    ASSERT_EQ(times.size(), platform.size());
    EXPECT_GE(times[0], 0.0f);
}

/// What two computers of one level did with the battle items in a match: items picked up,
/// trips made for them, bombs struck, bombs gone off, and struck bombs that went off by the
/// striker's opponent (and by the striker itself).
struct ItemUse {
    int32 pickups = 0, trips = 0, kicks = 0, bombs = 0, lit = 0, blasts = 0, bombHits = 0, selfHits = 0;
    /// Strikes sent off toward the striker's opponent, and those of them that came within reach
    /// of it before going off (or, unlit, within a fresh fuse's time).
    int32 toward = 0, reached = 0;
    /// Struck bombs whose blasts hurt the striker's opponent (within 5 of the bomb, in the third
    /// of a second after): one standing by the bomb as it goes off is not always hurt.
    int32 blastHurts = 0;
};

/// Follows the bombs lying about (the basket's follow their owner and go off by it): a bomb whose
/// speed jumps while a fighter in a move of its own is close was struck by that fighter (a
/// battle bomb keeps no striker of its own), and where it goes off is judged against the
/// striker's opponent.
struct BombWatch {
    struct Seen {
        const Bomb* bomb;
        tbVector3 at, velocity;
        int32 by;
        bool lit;
        // Frames left in which a strike toward the opponent may still reach it (0: none watched).
        int32 towardFrames;
    };
    std::vector<Seen> live;
    /// A struck bomb gone off, watched for a while for its blasts hurting the striker's opponent.
    struct Blast {
        tbVector3 at;
        int32 by, frames;
        f32 health;
    };
    std::vector<Blast> goneOff;
    /// The one slot whose strikes are counted (the other is the fixed opponent), or -1 for both.
    int32 only = -1;
    int32 tick = 0, frame = 0;
    // Where each fighter entered the state it is in, and whether it was on a bomb trip then, for
    // the trace of a light: a light's first frames read the fuse as missing, which ends the trip,
    // so only the trip at the strike's start tells the brain's own lights from the fight's.
    int32 entered[2] = {-1, -1};
    tbVector3 enteredAt[2];
    bool enteredOnTrip[2] = {};
    void Step(tbEnv* env, const btPlayer* const fighters[2], ItemUse* use) {
        ++frame;
        for (int32 k = 0; k < 2; ++k) {
            if (!fighters[k] || fighters[k]->GetState().GetState() == entered[k]) continue;
            entered[k] = fighters[k]->GetState().GetState();
            enteredAt[k] = fighters[k]->GetPosition();
            enteredOnTrip[k] = fighters[k]->GetBrain() && fighters[k]->GetBrain()->IsOnBombTrip();
        }
        tbActor* found[32] = {};
        const uint32 count = env->FindActorsByType(32, found, Bomb::kTypeKey);
        std::vector<Seen> now;
        for (uint32 i = 0; i < count; ++i) {
            const auto* bomb = dynamic_cast<const Bomb*>(found[i]);
            if (!bomb || bomb->IsDestroyPending() || bomb->GetKind() == Bomb::kKind_Basket) continue;
            Seen seen{bomb, bomb->GetPosition(), bomb->GetVelocity(), -1, false, 0};
            bool known = false;
            for (const Seen& was : live) {
                if (was.bomb != bomb) continue;
                known = true;
                seen.by = was.by;
                seen.lit = was.lit;
                seen.towardFrames = was.towardFrames;
                const tbVector3 dv = seen.velocity - was.velocity;
                const tbVector3& v = seen.velocity;
                if (dv.x * dv.x + dv.y * dv.y > kStrikeSpeed * kStrikeSpeed &&
                    v.x * v.x + v.y * v.y > kStrikeSpeed * kStrikeSpeed) {
                    const int32 striker = StrikerNear(seen.at, fighters);
                    if (striker >= 0) seen.by = striker;
                    if (striker >= 0 && Counts(striker))
                        seen.towardFrames = TowardFrames(*bomb, fighters[1 - striker], use);
                    if (striker >= 0 && Tracing())
                        std::printf("  bomb struck by %d at %.1f,%.1f: v %.1f,%.1f, state %d fuse %.2f; %s\n", striker,
                                    seen.at.x, seen.at.y, seen.velocity.x, seen.velocity.y, bomb->GetState(),
                                    bomb->GetFuseSeconds(), Where(fighters).c_str());
                }
            }
            if (!known) {
                ++use->bombs;
                // Where each bomb first lies shows why one is never gone for.
                if (Tracing())
                    std::printf("  bomb appears at %.1f,%.1f, state %d; %s\n", seen.at.x, seen.at.y, bomb->GetState(),
                                Where(fighters).c_str());
            }
            if (!seen.lit && bomb->GetState() == Bomb::kState_Lit) {
                seen.lit = true;
                ++use->lit;
                if (Tracing())
                    std::printf("  bomb lit at %.1f,%.1f (struck by %d); %s; %s\n", seen.at.x, seen.at.y, seen.by,
                                Where(fighters).c_str(), Began(fighters, seen.by).c_str());
            }
            FollowToward(&seen, fighters, use);
            // Where an unlit bomb lies, now and then, and whether each brain would go for it,
            // shows why one lies about untouched.
            if (Tracing() && !seen.lit && frame % kUnlitTraceFrames == 0)
                std::printf("   unlit at %.1f,%.1f, worth a trip %d %d; %s\n", seen.at.x, seen.at.y,
                            WorthATrip(fighters[0]), WorthATrip(fighters[1]), Where(fighters).c_str());
            // Where both stand while a bomb burns shows who walked out of its blast, and when.
            if (Tracing() && seen.lit && ++tick % kLitTraceFrames == 0)
                std::printf("   lit %.2f at %.1f,%.1f; %s\n", bomb->GetFuseSeconds(), seen.at.x, seen.at.y,
                            Where(fighters).c_str());
            now.push_back(seen);
        }
        // A battle bomb is removed in the frame it goes off, leaving its blasts where it was; one
        // gone with no blast there fell out of the view.
        tbActor* blasts[32] = {};
        const uint32 blastCount = env->FindActorsByType(32, blasts, Explosion::kTypeKey);
        for (const Seen& was : live) {
            if (std::any_of(now.begin(), now.end(), [&](const Seen& n) { return n.bomb == was.bomb; })) continue;
            const bool blew = std::any_of(blasts, blasts + blastCount, [&](const tbActor* b) {
                const tbVector3 d = b->GetPosition() - was.at;
                return d.x * d.x + d.y * d.y < kBlastSpread * kBlastSpread;
            });
            if (!blew) continue;
            ++use->blasts;
            if (Tracing())
                std::printf("  bomb gone off at %.1f,%.1f (struck by %d, lit %d); %s\n", was.at.x, was.at.y, was.by,
                            int32(was.lit), Where(fighters).c_str());
            if (was.by < 0 || !Counts(was.by)) continue;
            if (const btPlayer* foe = fighters[1 - was.by])
                goneOff.push_back({was.at, was.by, kBlastFrames, foe->GetCombat().GetHealth()});
            if (Near(fighters[1 - was.by], was.at)) ++use->bombHits;
            if (Near(fighters[was.by], was.at)) ++use->selfHits;
        }
        live = now;
        FollowBlasts(fighters, use);
    }
    void FollowBlasts(const btPlayer* const fighters[2], ItemUse* use) {
        for (Blast& b : goneOff) {
            --b.frames;
            const btPlayer* foe = fighters[1 - b.by];
            if (!foe || foe->GetCombat().GetHealth() >= b.health) continue;
            const tbVector3 d = foe->GetPosition() - b.at;
            if (d.x * d.x + d.y * d.y < kBlastHurtReach * kBlastHurtReach) ++use->blastHurts;
            b.frames = 0;
        }
        goneOff.erase(std::remove_if(goneOff.begin(), goneOff.end(), [](const Blast& b) { return b.frames <= 0; }),
                      goneOff.end());
    }
    bool Counts(int32 striker) const { return only < 0 || striker == only; }
    /// A strike whose across speed points at the opponent's side is one sent at it: it is
    /// watched for the rest of the bomb's fuse (a fresh one's for an unlit bomb) to see whether
    /// it reaches the opponent. Returns the frames to watch, 0 for a strike sent elsewhere.
    static int32 TowardFrames(const Bomb& bomb, const btPlayer* foe, ItemUse* use) {
        if (!foe) return 0;
        const f32 across = foe->GetPosition().x - bomb.GetPosition().x;
        const f32 vx = bomb.GetVelocity().x;
        if (std::fabs(vx) < kTowardSpeed || across * vx <= 0.0f) return 0;
        ++use->toward;
        const f32 fuse = bomb.GetState() == Bomb::kState_Lit ? bomb.GetFuseSeconds() : kFreshFuse;
        return std::max(1, int32(fuse * 60.0f));
    }
    /// Counts a watched strike once the bomb comes within reach of the striker's opponent.
    static void FollowToward(Seen* seen, const btPlayer* const fighters[2], ItemUse* use) {
        if (seen->towardFrames <= 0 || seen->by < 0) return;
        --seen->towardFrames;
        if (!Near(fighters[1 - seen->by], seen->at)) return;
        ++use->reached;
        seen->towardFrames = 0;
    }
    /// Where the two fighters stand and what they are doing, for the trace.
    static std::string Where(const btPlayer* const fighters[2]) {
        std::string text = "fighters";
        for (int32 k = 0; k < 2; ++k) {
            const btPlayer* f = fighters[k];
            if (!f) continue;
            char part[96];
            std::snprintf(part, sizeof part, " %d at %.1f,%.1f in %d (trip %d)", k, f->GetPosition().x,
                          f->GetPosition().y, f->GetState().GetState(),
                          f->GetBrain() ? int32(f->GetBrain()->IsOnBombTrip()) : 0);
            text += part;
        }
        return text;
    }
    /// Where the striker's state began, how long ago, whether on a bomb trip, and the row its
    /// brain last chose.
    std::string Began(const btPlayer* const fighters[2], int32 striker) const {
        if (striker < 0 || !fighters[striker]) return "striker unknown";
        const btPlayer* f = fighters[striker];
        char text[128];
        std::snprintf(text, sizeof text, "its state began at %.1f,%.1f %.2f s ago (trip %d), row %d (pressing %d)",
                      enteredAt[striker].x, enteredAt[striker].y, f->GetState().GetTimeInState(),
                      int32(enteredOnTrip[striker]), f->GetBrain() ? f->GetBrain()->GetOpportunity().row : -1,
                      f->GetBrain() ? int32(f->GetBrain()->IsPressingRow()) : 0);
        return text;
    }
    static int32 WorthATrip(const btPlayer* f) {
        return f && f->GetBrain() ? int32(f->GetBrain()->SeesBombWorthATrip()) : 0;
    }
    static bool Near(const btPlayer* f, const tbVector3& at) {
        if (!f) return false;
        const tbVector3 d = f->GetPosition() - at;
        return d.x * d.x + d.y * d.y < kNear * kNear;
    }
    static int32 StrikerNear(const tbVector3& at, const btPlayer* const fighters[2]) {
        // One close by; else one straight above, whose thrust strikes with a box well below it.
        for (bool above : {false, true}) {
            for (int32 k = 0; k < 2; ++k) {
                const btPlayer* f = fighters[k];
                if (!f || f->GetState().GetState() < btPlayer::kStateFirstOwn) continue;
                const tbVector3 d = f->GetPosition() - at;
                if (!above && d.x * d.x + d.y * d.y < kStrikeReach * kStrikeReach) return k;
                if (above && std::fabs(d.x) < kThrustAcross && d.y > 0.0f && d.y < kThrustAbove) return k;
            }
        }
        return -1;
    }
    static constexpr f32 kNear = 3.0f;
    static constexpr f32 kStrikeSpeed = 6.0f;
    static constexpr f32 kStrikeReach = 3.5f;
    // A fighter in a move of its own this near straight above a bomb (a down thrust's reach)
    // struck it.
    static constexpr f32 kThrustAcross = 1.5f;
    static constexpr f32 kThrustAbove = 7.0f;
    static constexpr f32 kBlastSpread = 3.5f;
    // A strike that moves the bomb slower across than this mostly bounces it where it lies.
    static constexpr f32 kTowardSpeed = 2.0f;
    // The fuse a light gives a battle bomb.
    static constexpr f32 kFreshFuse = 1.6f;
    // A blast's bursts strike for about this long, out to about this far from the bomb.
    static constexpr int32 kBlastFrames = 20;
    static constexpr f32 kBlastHurtReach = 5.0f;
    // A tenth of a second between the trace's looks at a burning bomb.
    static constexpr int32 kLitTraceFrames = 6;
    // Two seconds between the trace's looks at a bomb lying unlit.
    static constexpr int32 kUnlitTraceFrames = 120;
};

ItemUse BattleAIOpponentTest::PlayItemMatches(int32 level, int32 foeLevel) {
    ItemUse use;
    // The digger, the thrust knight and the hat knight have down thrusts (the hat knight's
    // lights a bomb; the others' mostly knock it aside); the alchemist kicks them as they lie.
    // Four seeds a fighter: over two, a level's pickups against the fixed opponent came out level
    // with the one below it as often as not (80 and 79 on seeds 0-1, 161 and 179 on 0-3).
    for (int32 character : Characters({0, 18, 14, 1})) {
        for (int32 s = FirstSeed(); s < FirstSeed() + SeedCount(4); ++s) {
            // Against a fixed opponent the striker takes either side by turns: the gym's sides differ.
            const int32 striker = foeLevel < 0 ? -1 : s % 2;
            BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
            BattleSettings::Options& options = BattleSettings::GetOptions();
            options.stock = 99;
            options.timeLimit = -1.0f;
            options.itemsOn = true;
            options.itemFrequency = 3;
            for (int32 slot = 0; slot < 2; ++slot) {
                BattleSettings::SetSlotCharacter(slot, character);
                BattleSettings::SetSlotComputerLevel(slot, striker < 0 || slot == striker ? level : foeLevel);
            }
            const uint32 seed = 8000u + uint32(s) * 7919u + uint32(character);
            tbRandom::Seed(seed);
            Enter(GAMESTATE_BATTLE_GYM);
            tbRandom::Seed(seed);
            if (BattleManager* manager = Manager()) manager->EndLineUp();
            BombWatch bombs;
            bombs.only = striker;
            if (Tracing())
                std::printf(" level %d (opponent %d) character %d seed %d striker %d\n", level, foeLevel, character + 1,
                            s, striker);
            for (int32 i = 0; i < 60 * 60; ++i) {
                StepFrames(1);
                const btPlayer* const fighters[2] = {Fighter(0), Fighter(1)};
                bombs.Step(Screen(), fighters, &use);
            }
            for (int32 k = 0; k < 2; ++k) {
                const btPlayer* f = Fighter(k);
                if (!f || !f->GetBrain() || !bombs.Counts(k)) continue;
                use.pickups += f->GetItemsUsed();
                use.trips += f->GetBrain()->GetCalls().itemTrips;
                use.kicks += f->GetBrain()->GetCalls().bombKicks;
            }
        }
    }
    return use;
}

void ReportItemUse(const char* kind, int32 level, const ItemUse& use) {
    std::printf(
        "items (%s): level %d: %d picked up, %d trips; %d bombs, %d kicks pressed, %d lit, %d gone off, %d of them "
        "by the striker's opponent (%d hurting it), %d by the striker; %d struck toward the opponent, %d of them reaching "
        "it\n",
        kind, level, use.pickups, use.trips, use.bombs, use.kicks, use.lit, use.blasts, use.bombHits, use.blastHurts,
        use.selfHits, use.toward, use.reached);
}

// Two computers of one level fight on the gym with items at the highest frequency: a higher
// level goes for the items more, and strikes the bombs at its opponent. Two of one level measure
// the striker and the one getting clear at once (a level-9 opponent walks out of a lit bomb's
// blast), so the same matches are played again with the striker's level alone varied against a
// fixed opponent, and each line also counts the strikes sent toward the opponent and those that
// reached it. The bomb figures of both lines are few and a striker's level changes them little
// from level 5 up: the brain's aim with bombs is whole from level 5, so the assertion stays on
// the matches of one level.
// In a match fought for gems, a beginner far from its opponent (who stands still) sets off for a
// gem (one lying 10 across, farther than a beginner looks for items, or one the match drops); in
// a stock match it does not.
TEST_F(BattleAIOpponentTest, ABeginnerPlaysForTheGemsInAMatchFoughtForThem) {
    constexpr f32 kGemOut = 10.0f, kGemRaise = 0.5f;
    constexpr int32 kFrames = 60 * 8;
    for (const bool forGems : {true, false}) {
        SCOPED_TRACE(forGems ? "a match fought for gems" : "a stock match");
        BattleSettings::SetBattleMode(forGems ? BattleSettings::kGameMode_Treasure
                                              : BattleSettings::kGameMode_Survival);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = 3;
        options.timeLimit = -1.0f;
        options.itemsOn = false;
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, btFighterFactory::kDigger - 1);
            BattleSettings::SetSlotComputerLevel(slot, slot == 0 ? 0 : 1);
        }
        tbRandom::Seed(7u);
        Enter(GAMESTATE_BATTLE_COLOSSEUM);
        ClearBattleItemPickups();
        BattleManager* manager = Manager();
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(manager && Fighter(0) && computer && computer->GetBrain());
        manager->EndLineUp();
        ASSERT_EQ(manager->GetTargetScore() > 0, forGems);
        const f32 toFoe = Fighter(0)->GetPosition().x < computer->GetPosition().x ? -1.0f : 1.0f;
        const tbVector3 at = computer->GetPosition() + tbVector3(toFoe * kGemOut, kGemRaise, 0.0f);
        const tbActor* gem = RirozudoPickup::DropMoney(Screen(), GemDropDef(at, 1u));
        ASSERT_TRUE(gem);
        bool gone = false;
        for (int32 frame = 0; frame < kFrames && !gone; ++frame) {
            StepFrames(1);
            gone = dynamic_cast<const RirozudoPickup*>(computer->GetBrain()->GetItemTarget()) != nullptr;
        }
        EXPECT_EQ(gone, forGems) << "the computer at " << computer->GetPosition().x << ", the gem at " << at.x;
    }
}

TEST_F(BattleAIOpponentTest, DISABLED_HigherLevelsGoForTheItemsMoreAndStrikeBombsAtTheirOpponent) {
    // A middling opponent: it fights back and gets clear of a bomb late.
    constexpr int32 kItemFoeLevel = 5;
    const bool report = Reporting();
    std::vector<ItemUse> byLevel;
    const std::vector<int32> levels = Levels({1, 5, 9});
    for (int32 level : levels) {
        byLevel.push_back(PlayItemMatches(level, -1));
        if (report) ReportItemUse("same level", level, byLevel.back());
    }
    const int32 foeLevel = FoeLevel(kItemFoeLevel);
    std::vector<ItemUse> byStriker;
    for (int32 level : levels) {
        byStriker.push_back(PlayItemMatches(level, foeLevel));
        if (report) ReportItemUse("against a fixed opponent", level, byStriker.back());
    }
    for (size_t i = 1; i < byLevel.size(); ++i) {
        EXPECT_GT(byLevel[i].pickups, byLevel[i - 1].pickups) << "level " << levels[i];
        EXPECT_GT(byStriker[i].pickups, byStriker[i - 1].pickups) << "level " << levels[i] << " against a fixed one";
    }
    // A bomb struck at the opponent is one that reaches it. The few that also go off by it turn on
    // where it stands as the fuse ends: one or none in four seeds on any tree, a coin's throw.
    EXPECT_GT(byLevel.back().reached, 0) << "a bomb struck at the opponent";
}

btBoltTeleportOrb* BattleAIOpponentTest::StartBoltTeleportFromTheCitadelFloor(btBolt* computer) {
    using B = BattleAICommandInput;
    constexpr f32 kFloorTop = -12.8f, kStandX = 562.0f;
    constexpr int32 kFramesLimit = 60;
    SetDownForARowQuestion(computer, kStandX, kFloorTop, true);
    EXPECT_TRUE(computer->IsOnGround());
    computer->GetBrain()->SetPadScripted(true);
    BattleAICommandInput& pad = computer->GetAIInput();
    pad.ReleaseAll();
    pad.Press(B::kButton_Left);
    pad.Press(B::kButton_Item);
    EXPECT_TRUE(computer->RequestAction(btPlayer::kAction_Special));
    for (int32 i = 0; i < kFramesLimit && !(computer->GetState().GetState() == btBolt::kState_TeleportOut &&
                                            computer->GetState().GetTimeInState() >= btBolt::kTeleportReleaseTime);
         ++i) {
        pad.Press(B::kButton_Item);
        StepFrames(1);
    }
    btBoltTeleportOrb* orb = computer->GetTeleportOrb();
    const bool travels = computer->GetState().GetState() == btBolt::kState_TeleportOut && orb &&
                         orb->GetState() == btBoltTeleportOrb::kState_Travel;
    if (!travels) ADD_FAILURE() << "the teleport's ball never travelled";
    return travels ? orb : nullptr;
}

void BattleAIOpponentTest::SetDownForARowQuestion(btPlayer* computer, f32 x, f32 feet, bool landed) {
    computer->GetBrain()->SetHeld(true);
    MoveHero(computer, tbVector3(x, feet + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
    for (int32 i = 0; i < 30 && landed && !computer->IsOnGround(); ++i) StepFrames(1);
    StepFrames(1);
    computer->GetBrain()->SetHeld(false);
    StepFrames(1);
}

void BattleAIOpponentTest::SetDownHatKnight(btHat* computer, btPlayer* person, bool military, f32 foe, f32 floor, f32 x,
                                            f32 feet, bool landed, f32 vx) {
    computer->SetForm(military ? btHat::kForm_Military : btHat::kForm_Fancy);
    MoveHero(person, tbVector3(foe, floor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    SetDownForARowQuestion(computer, x, feet, landed);
    for (int32 again = 0; again < 3 && computer->IsOnGround() != landed; ++again)
        SetDownForARowQuestion(computer, x, feet, landed);
    computer->SetHorizontalSpeed(vx);
}

void BattleAIOpponentTest::SetDownStanding(btPlayer* person, btPlayer* computer, const tbVector3& personAt,
                                           const tbVector3& computerAt) {
    computer->GetBrain()->SetHeld(true);
    computer->GetAIInput().ReleaseAll();
    MoveHero(person, personAt + tbVector3(0.0f, 0.05f, 0.0f));
    MoveHero(computer, computerAt + tbVector3(0.0f, 0.05f, 0.0f));
    StepFrames(1);
    for (int32 f = 0; f < 120 && !(person->IsOnGround() && computer->IsOnGround() && computer->CanAct() &&
                                   computer->GetState().GetState() < btPlayer::kStateFirstOwn);
         ++f)
        StepFrames(1);
}

void BattleAIOpponentTest::SetDownHeldAfterAThink(btPlayer* computer, f32 x, f32 feet) {
    computer->GetBrain()->SetHeld(true);
    MoveHero(computer, tbVector3(x, feet + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
    for (int32 i = 0; i < 90 && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++i) StepFrames(1);
    // A frame free, in which the brain steers and reads the arena before it is asked.
    computer->GetBrain()->SetHeld(false);
    StepFrames(1);
    computer->GetBrain()->SetHeld(true);
}

BattleAISteer BattleAIOpponentTest::SetDownAndSteer(btPlayer* person, const tbVector3& personFeet, btPlayer* computer,
                                                    const tbVector3& computerFeet, const tbVector3& goal,
                                                    BattleAINavigator* navigator) {
    MoveHero(person, personFeet + tbVector3(0.0f, BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
    SetDownHeldAfterAThink(computer, computerFeet.x, computerFeet.y);
    BattleAISteer steer;
    navigator->Steer(computer, goal, kFrameStep, &steer);
    return steer;
}

void BattleAIOpponentTest::RunComputerTo(btPlayer* computer, f32 from, f32 x, f32 feet) {
    constexpr int32 kRunFrames = 120;
    using B = BattleAICommandInput;
    // A run from before is no carry of the body's: set down, it would run on from there.
    computer->SetHorizontalSpeed(0.0f);
    SetDownHeldAfterAThink(computer, from, feet);
    computer->GetBrain()->SetPadScripted(true);
    B& pad = computer->GetAIInput();
    // What the brain pressed in its free frame is let go first.
    pad.ReleaseAll();
    if (from == x) return;
    const int32 button = x < from ? B::kButton_Left : B::kButton_Right;
    const f32 way = x < from ? -1.0f : 1.0f;
    for (int32 f = 0; f < kRunFrames && (computer->GetPosition().x - x) * way < 0.0f; ++f) {
        pad.Press(button);
        StepFrames(1);
    }
    pad.Press(button);
}

Bomb* BattleAIOpponentTest::LayBombBetween(f32 side, f32 offset, int32 kind, bool lit) {
    btPlayer* computer = Fighter(0);
    btPlayer* dummy = Fighter(1);
    if (!computer || !dummy || !dummy->GetBrain()) return nullptr;
    dummy->GetBrain()->SetHeld(true);
    const std::vector<BattleNavGraph::Surface> surfaces = StandingSurfaces(dummy, 1.0e9f);
    if (surfaces.empty()) return nullptr;
    BattleNavGraph::Surface floor = surfaces[0];
    for (const BattleNavGraph::Surface& f : surfaces)
        if (f.right - f.left > floor.right - floor.left) floor = f;
    const f32 stand = BattleAINavigator::MoverOf(dummy).halfHeight + 0.1f;
    const f32 middle = floor.Middle();
    MoveHero(dummy, tbVector3(middle + side * 4.0f, floor.y + stand, 0.0f));
    MoveHero(computer, tbVector3(middle - side * 4.0f, floor.y + stand, 0.0f));
    auto* bomb = new Bomb(Screen(), nullptr, tbVector3(middle - side * offset, floor.y + 2.0f, 0.0f), lit, -1, kind);
    Screen()->AddActor(bomb);
    return bomb;
}

// A computer hat knight against another hops at him from afar and never thinks while it does:
// with a bomb lying between them it leaves the hop and strikes the bomb with its own rows.
TEST_F(BattleAIOpponentTest, AComputerHatKnightLeavesItsHopForABombByItsOpponent) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1;
    for (int32 s = 0; s < SeedCount(2); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 9, 9, 9000u + uint32(s) * 7919u + uint32(kHat), GAMESTATE_BATTLE_GYM, 99);
        ASSERT_TRUE(LayBombBetween(s % 2 == 0 ? 1.0f : -1.0f, 0.0f));
        const BattleAIBrain* brain = Fighter(0)->GetBrain();
        for (int32 i = 0; i < 6 * 60 && brain->GetCalls().bombKicks == 0; ++i) StepFrames(1);
        EXPECT_GT(brain->GetCalls().bombKicks, 0) << "strikes pressed at the bomb within 6 s";
    }
}

// The hat knight's hook counts every row of his as reaching, wherever the opponent is. A bomb
// lying on the gym's right platform, out of its blast of a held opponent there too high and too
// far off for any row of his on the floor to land, goes before the fight: the computer is on its
// way within a second.
TEST_F(BattleAIOpponentTest, AComputerHatKnightGoesForABombWhenNoRowOfItsLandsFromWhereItStands) {
    constexpr int32 kHat = btFighterFactory::kHatKnight - 1, kSoon = 60, kRight = 1;
    // The floor left of the left column, the platform's top, and the bomb's drop onto it.
    constexpr f32 kFloor = -8.0f, kPlatform = -3.2f, kComputerX = -6.0f, kOpponentX = 11.6f, kBombX = 7.2f;
    constexpr f32 kBombRise = 1.0f;
    for (int32 s = 0; s < SeedCount(4); ++s) {
        SCOPED_TRACE(testing::Message() << "seed " << s);
        StartStockMatch(kHat, 9, 9, 9400u + uint32(s) * 7919u, GAMESTATE_BATTLE_GYM, 99);
        btPlayer* computer = Fighter(0);
        btPlayer* dummy = Fighter(1);
        ASSERT_TRUE(computer && dummy && computer->GetBrain() && dummy->GetBrain());
        dummy->GetBrain()->SetHeld(true);
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        SetDownStanding(dummy, computer, tbVector3(kOpponentX, kPlatform + half, 0.0f),
                        tbVector3(kComputerX, kFloor + half, 0.0f));
        for (int32 row = 0; row < computer->GetAttacks().GetRowCount(); ++row)
            ASSERT_FALSE(computer->GetAttacks().PredictsHitAt(row, dummy, kRight)) << "row " << row << " lands";
        Screen()->AddActor(new Bomb(Screen(), nullptr, tbVector3(kBombX, kPlatform + kBombRise, 0.0f), false, -1, 0));
        const BattleAIBrain* brain = computer->GetBrain();
        computer->GetBrain()->SetHeld(false);
        bool tripped = false;
        for (int32 i = 0; i < kSoon && !tripped; ++i) {
            StepFrames(1);
            tripped = brain->IsOnBombTrip();
        }
        EXPECT_TRUE(tripped) << "a trip to the bomb within 1 s";
    }
}

// A bomb set down at a held opponent's feet, with the computer 8 away where the thrust knight's
// long thrust and the digger's baton land from: the bomb lit there is worth more than a blow, so
// the computer goes for it rather than striking from where it stands.
TEST_F(BattleAIOpponentTest, AComputerGoesForABombLyingByItsOpponentThoughABlowWouldLand) {
    constexpr f32 kAtTheFeet = -3.5f;
    for (int32 character : {btFighterFactory::kThrustKnight - 1, btFighterFactory::kDigger - 1}) {
        for (int32 s = 0; s < SeedCount(4); ++s) {
            SCOPED_TRACE(testing::Message() << "character " << character + 1 << " seed " << s);
            StartStockMatch(character, 9, 9, 9100u + uint32(s) * 7919u + uint32(character), GAMESTATE_BATTLE_GYM, 99);
            ASSERT_TRUE(LayBombBetween(s % 2 == 0 ? 1.0f : -1.0f, kAtTheFeet));
            const BattleAIBrain* brain = Fighter(0)->GetBrain();
            bool tripped = false;
            for (int32 i = 0; i < 60 && !tripped; ++i) {
                StepFrames(1);
                tripped = brain->IsOnBombTrip();
            }
            EXPECT_TRUE(tripped) << "a trip to the bomb within 1 s";
        }
    }
}

const Bomb* BattleAIOpponentTest::LightBigBombOnATrip(int32 character, int32 seed, tbActorRef* ref) {
    StartStockMatch(character, 9, 9, 9200u + uint32(seed) * 7919u + uint32(character), GAMESTATE_BATTLE_GYM, 99);
    ref->Set(LayBombBetween(seed % 2 == 0 ? 1.0f : -1.0f, 0.0f, Bomb::kKind_Big));
    const auto* bomb = static_cast<const Bomb*>(ref->Get());
    if (!bomb) return nullptr;
    const BattleAIBrain* brain = Fighter(0)->GetBrain();
    bool trip = false;
    for (int32 i = 0; i < 6 * 60 && bomb->GetState() != Bomb::kState_Lit; ++i) {
        trip = brain->IsOnBombTrip();
        StepFrames(1);
    }
    return bomb->GetState() == Bomb::kState_Lit && trip ? bomb : nullptr;
}

// A big bomb shrinks before its fuse starts to burn, and reads its fuse as missing (a short one)
// meanwhile: a computer that lights one on its trip to it keeps on the trip through the shrink,
// to kick the bomb it lit, unless the opponent stands in its blast (where it is left to go off).
TEST_F(BattleAIOpponentTest, AComputerThatLightsABigBombKeepsOnItsTripWhileTheBombShrinks) {
    // What the brain takes a bomb's blast to reach around it.
    constexpr f32 kBrainBlastAcross = 2.8f, kBrainBlastUp = 2.2f;
    int32 shrinking = 0, onTrip = 0;
    for (int32 character :
         {btFighterFactory::kDigger - 1, btFighterFactory::kHatKnight - 1, btFighterFactory::kThrustKnight - 1}) {
        for (int32 s = 0; s < SeedCount(4); ++s) {
            SCOPED_TRACE(testing::Message() << "character " << character + 1 << " seed " << s);
            tbActorRef ref;
            const Bomb* bomb = LightBigBombOnATrip(character, s, &ref);
            const BattleAIBrain* brain = Fighter(0)->GetBrain();
            for (; bomb && ref.Get() && bomb->GetAnim()->IsPlaying("shrink"); StepFrames(1)) {
                const tbVector3 d = Fighter(1)->GetPosition() - bomb->GetPosition();
                if (std::fabs(d.x) < kBrainBlastAcross && std::fabs(d.y) < kBrainBlastUp) break;
                ++shrinking;
                onTrip += brain->IsOnBombTrip() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(shrinking, 0) << "a big bomb lit on a trip, shrinking with the opponent out of its blast";
    EXPECT_EQ(onTrip, shrinking) << "on the trip through the shrink";
}

// A bomb set down between a computer and a held opponent on the gym's floor: the computer
// sends it off by the opponent (lit and kicked, or kicked lit) more often the higher its level.
TEST_F(BattleAIOpponentTest, DISABLED_AComputerSendsABombOffByItsOpponent) {
    const bool report = Reporting();
    const int32 seeds = SeedCount(4);
    std::vector<ItemUse> byLevel;
    const std::vector<int32> levels = Levels({1, 5, 9});
    for (int32 level : levels) {
        ItemUse use;
        for (int32 character : Characters({0, 18, 14, 1})) {
            for (int32 s = FirstSeed(); s < FirstSeed() + seeds; ++s) {
                const uint32 seed = 9000u + uint32(s) * 7919u + uint32(character);
                StartStockMatch(character, level, level, seed, GAMESTATE_BATTLE_GYM, 99);
                ASSERT_TRUE(LayBombBetween(s % 2 == 0 ? 1.0f : -1.0f, f32(s % 3), BombKind()));
                if (Tracing()) std::printf(" level %d character %d seed %d\n", level, character + 1, s);
                BombWatch bombs;
                for (int32 i = 0; i < 15 * 60; ++i) {
                    StepFrames(1);
                    const btPlayer* const fighters[2] = {Fighter(0), Fighter(1)};
                    bombs.Step(Screen(), fighters, &use);
                }
                if (const btPlayer* f = Fighter(0)) {
                    use.kicks += f->GetBrain() ? f->GetBrain()->GetCalls().bombKicks : 0;
                    use.trips += f->GetBrain() ? f->GetBrain()->GetCalls().itemTrips : 0;
                }
            }
        }
        if (report)
            std::printf(
                "bomb: level %d: %d bombs, %d struck, %d lit, %d gone off, %d by the opponent, %d by the "
                "computer\n",
                level, use.bombs, use.kicks, use.lit, use.blasts, use.bombHits, use.selfHits);
        byLevel.push_back(use);
    }
    EXPECT_GT(byLevel.back().bombHits, byLevel.front().bombHits);
}

/// A place on the cinder citadel for the leap and dash gates: who stands where (x, on the surface
/// whose top is `top`), the row asked about, the opponent's x on the floor, and whether the row
/// may be chosen there.
struct CitadelGateCase {
    int32 character, row;
    f32 x, top, foeX;
    bool allowed;
    // Asked in the air this far over the top as the fighter comes down onto it; below zero, asked
    // once it has been set down a little over it and a frame has gone.
    f32 above = -1.0f;
};

// The tospel's bow leaps fly on until they come down, and the floating sorceress's dashes carry
// her about ten across whatever the notes have seen of them: neither is chosen where it would
// end over a fall that kills (their own row gates), and each is where it comes down on ground.
TEST_F(BattleAIOpponentTest, TheTospelsLeapsAndTheSorceresssDashesAreChosenOnlyWhereTheyComeDownOnGround) {
    constexpr int32 kTospel = btFighterFactory::kTospel - 1, kSorceress = btFighterFactory::kFloatingSorceress - 1;
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kTopPlatform = 2.4f, kRightBlock = -7.2f;
    const CitadelGateCase cases[] = {
        // Off the right platform's outer end either way the leap is lost; from the top platform it
        // comes down on the platforms below whichever way it goes.
        {kTospel, btTospel::kBowLeapBackRow, 574.0f, kRightPlatform, 560.0f, false},
        {kTospel, btTospel::kBowLeapBackRow, 547.0f, kTopPlatform, 552.0f, true},
        // Coming down onto the block over the floor's right end (a claw spin's landing, in which
        // the bow row is chosen), the leap right flies on past the right platform: the surface
        // just under the feet as the bow comes up is no landing.
        {kTospel, btTospel::kBowLeapForwardRow, 563.5f, kRightBlock, 560.0f, false, 0.05f},
        {kTospel, btTospel::kBowLeapForwardRow, 563.5f, kRightBlock, 560.0f, false, 0.0f},
        // Floating over the right platform, a dash down toward a foe on the left dives into the gap
        // beside it; up, it ends over the block. From the platform itself the dash down stops on it.
        {kSorceress, btHesmalin::kRowDashDown, 573.5f, kRightPlatform + 2.0f, 560.0f, false},
        {kSorceress, btHesmalin::kRowDashUp, 573.5f, kRightPlatform + 2.0f, 560.0f, true},
        {kSorceress, btHesmalin::kRowDashDown, 573.5f, kRightPlatform, 560.0f, true},
    };
    int32 started = -1;
    for (const CitadelGateCase& c : cases) {
        if (c.character != started) {
            StartStockMatch(c.character, 0, 9, 4100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
            // A second of play: the brain has steered and found the arena's graph.
            StepFrames(60);
            started = c.character;
        }
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(c.foeX, kFloor + half + 0.05f, 0.0f));
        if (c.above >= 0.0f) {
            MoveHero(computer, tbVector3(c.x, c.top + half + c.above, 0.0f));
        } else {
            MoveHero(computer, tbVector3(c.x, c.top + half + 0.05f, 0.0f));
            StepFrames(1);
        }
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        BattleAIOpportunity o;
        o.row = c.row;
        o.target = person;
        EXPECT_EQ(computer->AIQuery138(o), c.allowed)
            << "character " << c.character + 1 << " row " << c.row << " at " << c.x;
    }
}

// The tospel draws his bow as he walks on, and a bow let go with up held leaps (the brain holds up
// toward a target well above): a leaping row, or the grounded bow toward such a target, is lost
// wherever the leap from where he stands now would come down nowhere, which the brain asks through
// the charge as well as at the choice. The bow toward a target on his level fires level, and the
// slash leaps nowhere.
TEST_F(BattleAIOpponentTest, TheTospelsBowIsLostWhereTheLeapItWouldLetGoFliesOffTheArena) {
    StartStockMatch(btFighterFactory::kTospel - 1, 0, 9, 4100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kTopPlatform = 2.4f;
    constexpr int32 kSlashRow = 0;
    const struct {
        int32 row;
        f32 x, top, foeX, foeTop;
        bool lost;
        const char* why;
    } cases[] = {
        {btTospel::kBowLeapForwardRow, 574.0f, kRightPlatform, 560.0f, kFloor, true, "a leap off the right platform"},
        {btTospel::kBowLeapForwardRow, 547.0f, kTopPlatform, 560.0f, kFloor, false, "a leap off the top platform"},
        {btTospel::kBowRow, 574.0f, kRightPlatform, 547.0f, kTopPlatform, true, "the bow at a foe high above"},
        {btTospel::kBowRow, 574.0f, kRightPlatform, 572.9f, kRightPlatform, false, "the bow at a foe level"},
        {kSlashRow, 574.0f, kRightPlatform, 547.0f, kTopPlatform, false, "the slash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btTospel*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        computer->GetBrain()->SetHeld(true);
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(c.foeX, c.foeTop + half + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(c.x, c.top + half + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        for (int32 i = 0; i < 90 && !(computer->IsOnGround() && person->IsOnGround()); ++i) StepFrames(1);
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_EQ(computer->GetBrain()->GetTarget(), person);
        EXPECT_EQ(computer->IsAIRowLost(c.row, computer->IsFacingLeft() ? -1 : 1), c.lost);
    }
}

// Standing near an end that kills, a parry's counter carries the fighter onto the lip and off:
// the brain parries nothing within 0.9 of one, and does farther in.
TEST_F(BattleAIOpponentTest, AComputerParriesNothingOnTheGroundBesideAnEndThatKills) {
    StartStockMatch(btFighterFactory::kKing - 1, 0, 9, 4200u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    // The right platform (572.6 to 575, top -14.4): a gap on its left, the void past its right.
    constexpr f32 kLeft = 572.6f, kRight = 575.0f, kTop = -14.4f;
    // Within 0.9 of either end (the counter's carry) or not; the nominal place and the side of
    // the platform it is near.
    for (f32 x : {574.5f, 573.0f, 573.8f}) {
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        // The opponent on the platform too, so that no route's leap off it is near.
        MoveHero(person, tbVector3(x > 573.8f ? 572.9f : 574.7f, kTop + half + 0.05f, 0.0f));
        SetDownHeldAfterAThink(computer, x, kTop);
        ASSERT_TRUE(computer->IsOnGround());
        const f32 at = computer->GetPosition().x;
        const bool nearEnd = at - kLeft < 0.9f || kRight - at < 0.9f;
        EXPECT_EQ(computer->GetBrain()->IsParryFatal(), nearEnd) << "at " << at;
    }
}

// A parry in the air keeps the body's speed across through its hang and its miss: run off the
// citadel's right block toward the side gap, it comes down in the gap though straight below is
// the floor. Drifting back over the block, or slowly, it lands where it is.
TEST_F(BattleAIOpponentTest, AComputerParriesNothingInTheAirDriftingOutOverTheVoid) {
    StartStockMatch(btFighterFactory::kKing - 1, 0, 9, 4210u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    // Just past the right block's end (567.8, top -7.2), over the floor's right part (to 571.0,
    // top -12.8), whose end the side gap follows.
    constexpr f32 kX = 568.5f, kFeet = -6.0f, kFrame = 1.0f / 60.0f;
    struct Case {
        f32 vx;
        bool fatal;
        const char* why;
    };
    const Case cases[] = {
        {15.0f, true, "run out toward the side gap"},
        {-15.0f, false, "drifting back over the block"},
        {3.0f, false, "slowly, coming down on the floor"},
    };
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    MoveHero(person, tbVector3(540.0f, -12.8f + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set down where it was a frame before and then where it is, the brain let think that
        // frame (it reads the arena then): it reads the speed across from where the body was,
        // the fighter's own means carrying it.
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(kX - c.vx * kFrame, kFeet + half, 0.0f));
        StepFrames(1);
        MoveHero(computer, tbVector3(kX, kFeet + half, 0.0f));
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        EXPECT_EQ(computer->GetBrain()->IsParryFatal(), c.fatal) << "at " << computer->GetPosition().x;
    }
}

// Hung still in the air, a parry comes down where it is: over the citadel's side gaps (the
// floor's right end at 571 and the right platform's inner corner at 572.6; the left platform's end
// at 521.4 and the floor's face at 523), which the box falls down and the graph's wider body does
// not, it falls down the gap; over the floor it goes.
TEST_F(BattleAIOpponentTest, AComputerParriesNothingHungOverASideGapItsBoxFallsDown) {
    struct Case {
        f32 x, feet;
        bool fatal;
        const char* why;
    };
    const Case cases[] = {
        {571.7f, -10.8f, true, "over the right gap"},
        {522.3f, -14.0f, true, "down the left gap, below the floor's top"},
        {540.0f, -9.0f, false, "over the floor's middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A match of its own each: the brain reads the speed across from where the body was.
        StartStockMatch(btFighterFactory::kKing - 1, 0, 9, 4210u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        MoveHero(person, tbVector3(540.0f, -12.8f + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        StepFrames(1);
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        EXPECT_EQ(computer->GetBrain()->IsParryFatal(), c.fatal) << "at " << computer->GetPosition().x;
    }
}

// A parry stands where it is, and a body that walks into it pushes it on along the ground: beside
// the middle pit's lip, one beside the computer on the far side would push the parry in (one
// standing still there walks in a think later, so it counts as well).
TEST_F(BattleAIOpponentTest, AComputerParriesNothingWhereABodyBesideItWouldPushItOffAnEndThatKills) {
    StartStockMatch(btFighterFactory::kKing - 1, 0, 9, 4220u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    // The floor right of the middle pit (549.4 to 556.6, top -12.8).
    constexpr f32 kTop = -12.8f;
    struct Case {
        f32 x, personX;
        bool fatal;
        const char* why;
    };
    const Case cases[] = {
        {551.6f, 553.4f, true, "a body beside on the far side, 2.2 from the lip"},
        {551.6f, 555.6f, false, "the body farther off"},
        {553.9f, 555.7f, false, "beside, farther from the lip than the push goes"},
    };
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, tbVector3(c.personX, kTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        // Twice: the brain reads the ground speed from where the body was, so the first is a jump.
        SetDownHeldAfterAThink(computer, c.x, kTop);
        SetDownHeldAfterAThink(computer, c.x, kTop);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        EXPECT_EQ(computer->GetBrain()->IsParryFatal(), c.fatal)
            << "at " << computer->GetPosition().x << " beside " << person->GetPosition().x;
    }
}

// The lightning sorcerer's way back is his teleport, which turns to the stick and lets him out
// where its ball is at the release, or where it stopped: at a wall, or at once out of view.
// Which side brings him back over ground is judged from that.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersTeleportBackIsJudgedWhereItsBallLetsHimOut) {
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    computer->GetBrain()->SetHeld(true);
    const struct {
        f32 x, y;
        bool right, left;
        const char* why;
    } cases[] = {
        // Just past the floor's right end (571, top -12.8): the ball to the right passes the
        // right platform's end (575) before the release; to the left it stops at the raised
        // block's wall (567.8) over the floor.
        {571.77f, -11.63f, false, true, "past the floor's end"},
        // Past the view's right edge (577.4) the ball stops at once, and he comes out there.
        {578.2f, -13.0f, false, false, "out of view"},
        // Over the middle platform (541.4 to 552.6, top -7.2) both ways come out over it.
        {547.0f, -5.0f, true, true, "over the middle platform"},
    };
    for (const auto& c : cases) {
        MoveHero(computer, tbVector3(c.x, c.y, 0.0f));
        EXPECT_EQ(computer->IsAITeleportSideBack(1), c.right) << c.why;
        EXPECT_EQ(computer->IsAITeleportSideBack(-1), c.left) << c.why;
    }
}

// The lightning sorcerer's teleport ball stops at once out of view and waits there for the key:
// let go, he comes out where it stopped. Pressed in the air over the citadel's right platform
// (572.6 to 575) toward the right, it stops past the view's edge (577.4) over the pit, and the
// way back holds the key on there (he drops onto the platform once the ball bursts); a ball
// stopped over the middle platform is let go as before.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersWayBackHoldsOnABallStoppedOverThePit) {
    using B = BattleAICommandInput;
    constexpr int32 kStopFramesLimit = 120;
    const struct {
        f32 x, y;
        bool lost;
        const char* why;
    } cases[] = {
        {572.84f, -12.37f, true, "over the right platform, the ball stopped past the view's edge"},
        {545.0f, -5.0f, false, "over the middle platform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
        ASSERT_TRUE(computer);
        BattleAIBrain* brain = computer->GetBrain();
        brain->SetPadScripted(true);
        MoveHero(computer, tbVector3(c.x, c.y, 0.0f));
        BattleAICommandInput& pad = computer->GetAIInput();
        pad.ReleaseAll();
        pad.Press(B::kButton_Right);
        pad.Press(B::kButton_Item);
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special));
        StepFrames(1);
        const auto travels = [&] {
            const btBoltTeleportOrb* orb = computer->GetTeleportOrb();
            return !orb || orb->GetState() <= btBoltTeleportOrb::kState_Travel;
        };
        for (int32 i = 0; i < kStopFramesLimit && travels(); ++i) {
            pad.Press(B::kButton_Item);
            StepFrames(1);
        }
        ASSERT_EQ(computer->GetState().GetState(), btBolt::kState_TeleportOut);
        ASSERT_TRUE(computer->GetTeleportOrb());
        ASSERT_EQ(computer->GetTeleportOrb()->GetState(), btBoltTeleportOrb::kState_Charged)
            << "ball at " << computer->GetTeleportOrb()->GetPosition().x;
        EXPECT_EQ(computer->IsAITeleportOutLost(), c.lost);
        pad.ReleaseAll();
        brain->SetPadScripted(false);
        EXPECT_EQ(computer->SteerAITeleportBack(), c.lost);
        EXPECT_EQ(pad.IsDown(B::kButton_Item), c.lost);
    }
}

// The lightning sorcerer's teleport lets him out where its ball is once the key is let go (the
// place found again as he comes out). Pressed from the citadel's floor toward the right goo strip
// (556.6 to 559, top -12.0), a release with his box a hair over either end of the strip, where
// his drop slips off its corner and the strip touches him, is held on; one clear of it over the
// floor is let go.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersTeleportHoldsOnABallByAGooStripsEnd) {
    using B = BattleAICommandInput;
    constexpr f32 kBallY = -10.7f;
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    btBoltTeleportOrb* orb = StartBoltTeleportFromTheCitadelFloor(computer);
    ASSERT_TRUE(orb);
    const struct {
        f32 x;
        bool held;
        const char* why;
    } cases[] = {
        {556.0f, true, "his box a hair over the strip's left end"},
        {559.6f, true, "his box a hair over its right end"},
        {557.8f, true, "over the strip"},
        {555.3f, false, "clear of it on the floor to its left"},
        {560.2f, false, "clear of it on the floor to its right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        orb->SetPosition(tbVector3(c.x, kBallY, orb->GetPosition().z));
        pad.ReleaseAll();
        EXPECT_TRUE(computer->SteerAITeleportBack());
        EXPECT_EQ(pad.IsDown(B::kButton_Item), c.held);
    }
    brain->SetPadScripted(false);
}

// A row the brain presses after the lightning sorcerer's teleport began (the strike, at a foe
// behind him) holds the key down while its press lasts, and lets him out wherever the ball is when
// it ends: the way back's steer judges the release then too, as with no row pressed. Teleporting
// from the citadel's floor, a ball over the floor is let go and one over the middle pit held on;
// the brain's own teleport row steers its ball itself.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersTeleportReleaseIsJudgedUnderAnotherRowsPress) {
    using B = BattleAICommandInput;
    constexpr f32 kBallY = -10.7f, kOverFloor = 553.0f, kOverPit = 547.0f;
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    btBoltTeleportOrb* orb = StartBoltTeleportFromTheCitadelFloor(computer);
    ASSERT_TRUE(orb);
    const struct {
        int32 row;
        f32 x;
        bool steered, held;
        const char* why;
    } cases[] = {
        {btBolt::kStrikeRow, kOverFloor, true, false, "the strike pressed, the ball over the floor"},
        {btBolt::kStrikeRow, kOverPit, true, true, "the strike pressed, the ball over the pit"},
        {btBolt::kTeleportRow, kOverFloor, false, true, "his teleport row pressed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        brain->StartRowForTest(c.row, -1);
        ASSERT_EQ(brain->GetPressRow(), c.row);
        orb->SetPosition(tbVector3(c.x, kBallY, orb->GetPosition().z));
        pad.ReleaseAll();
        pad.Press(B::kButton_Item);
        EXPECT_EQ(computer->SteerAITeleportBack(), c.steered);
        EXPECT_EQ(pad.IsDown(B::kButton_Item), c.held);
    }
    brain->SetPadScripted(false);
}

// In the lightning sorcerer's teleport flash he stands where he pressed it (on the citadel's floor
// here) until he comes out in the air where its ball holds. A row started in the flash (the
// strike, its charge held through it) is judged from there: coming out over the right platform's
// left end (572.6), where a drift toward a foe on the floor takes him off its reach, it is lost,
// whatever way the row was taken from where he stood; over the floor it is not. Once he is out
// the brain is told he moved (its route was planned from where he pressed the teleport).
TEST_F(BattleAIOpponentTest, TheLightningSorcerersRowInHisTeleportsFlashIsJudgedWhereHeComesOut) {
    using B = BattleAICommandInput;
    constexpr f32 kBallY = -10.7f, kFoeX = 568.5f, kFloorTop = -12.8f, kOverFloor = 553.0f;
    constexpr int32 kFramesLimit = 60;
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    MoveHero(person, tbVector3(kFoeX, kFloorTop + BattleAINavigator::MoverOf(person).halfHeight, 0.0f));
    btBoltTeleportOrb* orb = StartBoltTeleportFromTheCitadelFloor(computer);
    ASSERT_TRUE(orb);
    pad.Release(B::kButton_Item);
    for (int32 i = 0; i < kFramesLimit && computer->GetState().GetState() != btBolt::kState_TeleportFlash; ++i)
        StepFrames(1);
    ASSERT_EQ(computer->GetState().GetState(), btBolt::kState_TeleportFlash);
    ASSERT_EQ(computer->GetTeleportOrb(), orb);
    ASSERT_EQ(brain->GetTarget(), person);
    const struct {
        f32 x;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {572.66f, 1, true, "out over the right platform's left end, the row taken toward the platform"},
        {572.66f, -1, true, "the same, the row taken toward the foe"},
        {kOverFloor, 1, false, "out over the floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        orb->SetPosition(tbVector3(c.x, kBallY, orb->GetPosition().z));
        pad.ReleaseAll();
        EXPECT_EQ(computer->IsAIRowLost(btBolt::kStrikeRow, c.way), c.lost);
        EXPECT_EQ(computer->IsAIRowLost(0, c.way), c.lost);
    }
    pad.ReleaseAll();
    const int32 teleports = brain->GetCalls().teleports;
    for (int32 i = 0; i < kFramesLimit && computer->GetState().GetState() == btBolt::kState_TeleportFlash; ++i)
        StepFrames(1);
    EXPECT_NEAR(computer->GetPosition().x, kOverFloor, 1.0f);
    EXPECT_EQ(brain->GetCalls().teleports, teleports + 1);
    brain->SetPadScripted(false);
}

// The lightning sorcerer's parry and its miss drift him on the way his stick is held, in the air
// and on landing: by the citadel's floor's left end (523, the side gap beyond it down to the left
// platform's end at 521.4) the stick held toward the gap is turned back along the floor in his
// parry, where it carried him 2.6 on and down the gap; held along the floor it is kept so, and
// farther along the floor than the drift goes it is left be (the brain's steer, which would hold
// it toward the gap again, waits while he is so). Down in the gap just under the floor's top the
// floor's wall beside him ends no look (the graph's body, wider than his box, meets it where his
// box falls on down): the stick held toward it is turned to the left platform.
TEST_F(BattleAIOpponentTest, TheLightningSorcererHoldsTheStickAwayFromTheSideGapInHisParry) {
    using B = BattleAICommandInput;
    constexpr int32 kParryFramesLimit = 10;
    constexpr f32 kHung = -6.0f, kStanding = -11.4f, kInGap = -11.5f;
    const struct {
        f32 x, y;
        int32 stick;
        bool kept;
        int32 held;
        const char* why;
    } cases[] = {
        {523.3f, kHung, B::kButton_Left, true, B::kButton_Right,
         "in the air over the floor's left end, toward the gap"},
        {523.3f, kHung, B::kButton_Right, true, B::kButton_Right, "the same, along the floor"},
        {525.5f, kHung, B::kButton_Left, false, B::kButton_Left, "farther along the floor than the drift goes"},
        {523.1f, kStanding, B::kButton_Left, true, B::kButton_Right,
         "standing on the floor by its left end, toward the gap"},
        {522.0f, kInGap, B::kButton_Right, true, B::kButton_Left, "in the gap beside the floor's wall, toward it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
        ASSERT_TRUE(computer);
        computer->GetBrain()->SetPadScripted(true);
        const tbVector3 at(c.x, c.y, 0.0f);
        MoveHero(computer, at);
        BattleAICommandInput& pad = computer->GetAIInput();
        pad.ReleaseAll();
        pad.Press(B::kButton_Parry);
        for (int32 i = 0; i < kParryFramesLimit && computer->GetState().GetState() != btPlayer::kStateParry; ++i)
            StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateParry);
        MoveHero(computer, at);
        pad.ReleaseAll();
        pad.Press(c.stick);
        EXPECT_EQ(computer->KeepAIParryDriftOverGround(), c.kept);
        EXPECT_TRUE(pad.IsDown(c.held));
        EXPECT_FALSE(pad.IsDown(c.held == B::kButton_Left ? B::kButton_Right : B::kButton_Left));
        computer->GetBrain()->SetPadScripted(false);
    }
}

// A foil row or the strike (attack held for its charge) pressed in the air comes out as the
// lightning sorcerer's air swipe, which stills him across; the stick then drifts him on. In a
// blow's recovery window a burst comes first, the stick drifting him. A hair past the citadel's
// floor's right end (571, top -12.8) the straight drop goes down the side gap, and over the right
// platform's left end (572.6, top -14.4) a drift toward the floor takes him off its reach: lost
// there, in the window or out of it, but not with the drift along the platform and not over the
// floor. Out of a teleport above that corner (572.2), the stick held toward a foe on the floor
// drifts him into the gap; falling off the left block by the floor's left end (523) toward the
// left platform (519 to 521.4, top -14.4), it drifts him into the gap's window. A drop that comes
// down on a goo strip is lost too, and the strike's burst in the window is judged as a foil
// row's once he has stood since the blow.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersAirSwipeIsLostWhereItsStraightDropIs) {
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1, kSwipeRow = 3;
    constexpr f32 kWindow = 1.0f, kFloorTop = -12.8f, kUnderFloorTop = -13.6f, kOutOfTeleport = -11.0f,
                  kOffBlock = -9.8f, kFloorX = 553.0f, kHigh = -2.0f;
    const struct {
        f32 x, feet;
        f32 window;
        int32 row, stick, way;
        bool lost;
        const char* why;
    } cases[] = {
        {571.75f, kFloorTop, kWindow, kSwipeRow, kNoStick, 1, true, "a hair past the floor's end"},
        {571.75f, kFloorTop, 0.0f, kSwipeRow, kNoStick, 1, true, "the same, out of the window"},
        {571.75f, kFloorTop, 0.0f, btBolt::kStrikeRow, kNoStick, 1, true, "the same, the strike"},
        {571.75f, kFloorTop, 0.0f, btBolt::kTeleportRow, kNoStick, 1, false, "the same, the teleport"},
        {572.5f, kUnderFloorTop, kWindow, 0, B::kButton_Left, -1, true, "over the platform's end, toward the floor"},
        {572.5f, kUnderFloorTop, kWindow, 0, B::kButton_Right, 1, false, "the same, along the platform"},
        {565.0f, kFloorTop + 1.0f, kWindow, kSwipeRow, B::kButton_Left, -1, false, "over the floor"},
        {565.0f, kFloorTop + 1.0f, 0.0f, btBolt::kStrikeRow, B::kButton_Left, -1, false, "the same, the strike"},
        {572.2f, kOutOfTeleport, 0.0f, 2, B::kButton_Left, -1, true, "out of a teleport, toward a foe on the floor"},
        {572.2f, kOutOfTeleport, 0.0f, 2, B::kButton_Right, 1, false, "the same, toward the platform"},
        {523.05f, kOffBlock, 0.0f, 1, B::kButton_Left, -1, true, "off the left block by the floor's left end"},
        // Over the right goo strip (556.6 to 559, top -12.0) his straight drop comes down on it.
        {559.3f, kHigh, 0.0f, 1, B::kButton_Left, -1, true, "high over the goo strip's right end, toward it"},
        {559.3f, kHigh, kWindow, kSwipeRow, B::kButton_Left, -1, true, "the same, in the window"},
        {561.5f, kHigh, 0.0f, 1, B::kButton_Right, 1, false, "over the floor beside it, away from it"},
    };
    const auto putThere = [&](f32 x, f32 feet, f32 window) {
        // Standing first forgets the last case's blow.
        computer->SetRecoveryWindow(0.0f);
        SetDownForARowQuestion(computer, kFloorX, kFloorTop, true);
        SetDownForARowQuestion(computer, x, feet, false);
        // The brain's free frame steers him: he is put back where the case asks.
        MoveHero(computer, tbVector3(x, feet + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        computer->SetRecoveryWindow(window);
    };
    BattleAICommandInput& pad = computer->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        putThere(c.x, c.feet, c.window);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround());
        pad.ReleaseAll();
        if (c.stick != kNoStick) pad.Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(c.row, c.way), c.lost)
            << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
    // In the air in the window the brain counts him blown; stood since the blow struck him, the
    // strike's burst is judged as a foil row's: a hair past the floor's end it is lost.
    putThere(571.75f, kFloorTop, kWindow);
    StepFrames(1);
    ASSERT_TRUE(computer->GetBrain()->IsBlownSinceGround());
    MoveHero(computer, tbVector3(571.75f, kFloorTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
    pad.ReleaseAll();
    EXPECT_TRUE(computer->IsAIRowLost(btBolt::kStrikeRow, 1));
    // Struck since he last stood, the strike in the window is his way back's and is not judged.
    const int32 before = computer->GetState().GetState();
    computer->GetState().ForceState(btPlayer::kStateHurt);
    computer->NoteAIStand();
    computer->GetState().ForceState(before);
    EXPECT_FALSE(computer->IsAIRowLost(btBolt::kStrikeRow, 1));
    // Knocked off and not yet stood since, the window over, the swipe that stills the blow's
    // flight is his way back's: a hair past the floor's end it is not lost.
    computer->SetRecoveryWindow(0.0f);
    pad.ReleaseAll();
    EXPECT_FALSE(computer->IsAIRowLost(kSwipeRow, 1));
    computer->SetRecoveryWindow(0.0f);
}

// The lightning sorcerer's teleport ball leaves the way he faces, and the controller's turn as it
// starts never reads a computer's pad: his way back's turn to the other side faces him that way.
// Falling just past the citadel's floor's right end, facing right with the stick held right, where
// the teleport to the right lets him out past the right platform and the one to the left comes
// back, the way back presses it left, and the ball leaves to the left.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersWayBacksTurnFacesHisTeleportThatWay) {
    using B = BattleAICommandInput;
    constexpr f32 kX = 571.86f, kY = -13.0f, kFall = -1.6f, kAbove = 3.0f;
    constexpr int32 kFramesLimit = 30, kFramesIn = 60;
    // Four computers, as the citadel's measurement plays them, the sorcerer in the last slot,
    // which no controller reads.
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    BattleSettings::GetOptions().stock = 99;
    BattleSettings::GetOptions().timeLimit = -1.0f;
    BattleSettings::GetOptions().itemsOn = false;
    const int32 lineUp[4] = {btFighterFactory::kDigger - 1, 5, 10, btFighterFactory::kLightningSorcerer - 1};
    for (int32 slot = 0; slot < 4; ++slot) {
        BattleSettings::SetSlotCharacter(slot, lineUp[slot]);
        BattleSettings::SetSlotComputerLevel(slot, 9);
    }
    tbRandom::Seed(4300u);
    Enter(GAMESTATE_BATTLE_CINDER_CITADEL);
    if (BattleManager* manager = Manager()) manager->EndLineUp();
    StepFrames(kFramesIn);
    auto* computer = dynamic_cast<btBolt*>(Fighter(3));
    ASSERT_TRUE(computer && computer->GetBrain());
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    // Held by the floor's right end a while, the view takes him in.
    brain->SetHeld(true);
    for (int32 i = 0; i < kFramesIn; ++i) {
        MoveHero(computer, tbVector3(kX, kY + kAbove, 0.0f));
        StepFrames(1);
    }
    // A free frame in the air over the floor, where the brain flies no route.
    MoveHero(computer, computer->GetPosition() + tbVector3(0.0f, kAbove, 0.0f));
    StepFrames(1);
    brain->SetHeld(false);
    StepFrames(1);
    brain->SetPadScripted(true);
    MoveHero(computer, tbVector3(kX, kY, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kFall, 0.0f));
    if (computer->IsFacingLeft()) computer->FlipFacing();
    ASSERT_FALSE(computer->IsOnGround());
    ASSERT_FALSE(computer->IsAITeleportSideBack(1));
    ASSERT_TRUE(computer->IsAITeleportSideBack(-1));
    pad.ReleaseAll();
    pad.Press(B::kButton_Right);
    // Slid off a corner out of a robed fall's landing, he stood idle in the air, which turns
    // nobody: he starts the teleport facing right, the way back having turned the stick left.
    computer->GetState().SetState(btPlayer::kStateIdle, true);
    StepFrames(1);
    ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateIdle);
    MoveHero(computer, tbVector3(kX, kY, 0.0f));
    if (computer->IsFacingLeft()) computer->FlipFacing();
    pad.ReleaseAll();
    pad.Press(B::kButton_Right);
    ASSERT_TRUE(computer->PressAITeleportBack());
    EXPECT_TRUE(pad.IsDown(B::kButton_Left));
    pad.Press(B::kButton_Item);
    ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special));
    StepFrames(1);
    ASSERT_EQ(computer->GetState().GetState(), btBolt::kState_TeleportOut);
    for (int32 i = 0; i < kFramesLimit && !computer->GetTeleportOrb(); ++i) StepFrames(1);
    const btBoltTeleportOrb* orb = computer->GetTeleportOrb();
    ASSERT_TRUE(orb);
    EXPECT_TRUE(computer->IsFacingLeft());
    EXPECT_LT(orb->GetVelocity().x, 0.0f);
    brain->SetPadScripted(false);
}

// No teleport starts in the lightning sorcerer's air swipe, so on a route's flight his way back
// turns no stick for one while the swipe runs. Just past the citadel's floor's right end, where
// the teleport to the right lets him out past the right platform and the one to the left comes
// back, the stick held right is left be in the swipe on his flight toward a foe on the platform
// (it drifts him on toward the platform's corner), and turned left in one out of a flight.
TEST_F(BattleAIOpponentTest, TheLightningSorcerersWayBackTurnsNoStickInHisAirSwipeOnARoutesFlight) {
    auto* computer = StartCitadelComputer<btBolt>(btFighterFactory::kLightningSorcerer - 1, 4300u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    BattleAIBrain* brain = computer->GetBrain();
    const BattleAINavigator& navigator = brain->GetNavigator();
    using B = BattleAICommandInput;
    constexpr f32 kX = 571.77f, kY = -11.63f, kFall = -5.0f, kPlatform = -14.4f, kBlock = -7.2f, kAbove = 3.0f;
    constexpr int32 kSwipeFramesLimit = 30;
    const auto holdThere = [&] {
        MoveHero(computer, tbVector3(kX, kY, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kFall, 0.0f));
    };
    const tbVector3 over = computer->GetPosition() + tbVector3(0.0f, kAbove, 0.0f);
    for (const bool flight : {true, false}) {
        SCOPED_TRACE(flight ? "on a route's flight" : "out of a flight");
        brain->SetPadScripted(false);
        if (flight) {
            ASSERT_TRUE(StartRouteFlight(person, computer, {574.0f, kPlatform, 0.0f}, {565.0f, kBlock, 0.0f}));
        } else {
            // A free frame in the air over the floor, where the brain reads the arena and flies
            // no route.
            brain->SetHeld(true);
            MoveHero(computer, over);
            StepFrames(1);
            brain->SetHeld(false);
            StepFrames(1);
        }
        // A held brain forgets its flight; a scripted one keeps what it knew and presses nothing.
        brain->SetHeld(false);
        brain->SetPadScripted(true);
        ASSERT_EQ(navigator.IsInFlight(), flight);
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Attack));
        for (int32 i = 0; i < kSwipeFramesLimit && computer->GetState().GetState() != btBolt::kState_AirSwipe; ++i)
            StepFrames(1);
        holdThere();
        ASSERT_EQ(computer->GetState().GetState(), btBolt::kState_AirSwipe);
        ASSERT_FALSE(computer->IsOnGround());
        ASSERT_FALSE(computer->IsAITeleportSideBack(1));
        ASSERT_TRUE(computer->IsAITeleportSideBack(-1));
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(B::kButton_Right);
        EXPECT_EQ(computer->PressAITeleportBack(), !flight);
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Left), !flight);
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Right), flight);
    }
    brain->SetPadScripted(false);
}

// The pumbis's tank knocks out whoever touches it, ridden or left lying: coming down over the
// citadel's floor beside it, a computer's stick held toward it (a route's jump or a swipe's drift
// at the pumbis) is let go where the fall straight down lands clear of it, and turned away where
// that too comes down on it; one held away from it, or let go clear of it, is left be. The
// pumbis's own tank, the one he rides, is no kill to him.
TEST_F(BattleAIOpponentTest, EveryComputerSteersItsFallOffThePumbissTank) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    BattleSettings::GetOptions().stock = 99;
    BattleSettings::GetOptions().timeLimit = -1.0f;
    BattleSettings::GetOptions().itemsOn = false;
    for (const int32 character : {btFighterFactory::kLightningSorcerer, btFighterFactory::kDigger}) {
        SCOPED_TRACE(character);
        BattleSettings::SetSlotCharacter(0, btFighterFactory::kPumbis - 1);
        BattleSettings::SetSlotCharacter(1, character - 1);
        for (int32 slot = 0; slot < 2; ++slot) BattleSettings::SetSlotComputerLevel(slot, 9);
        tbRandom::Seed(5300u);
        Enter(GAMESTATE_BATTLE_CINDER_CITADEL);
        ClearBattleItemPickups();
        if (BattleManager* manager = Manager()) manager->EndLineUp();
        auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(0));
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(pumbis && pumbis->GetBrain() && computer && computer->GetBrain());
        // The floor between the middle pit (549.4) and the right goo strip (556.6); the computer
        // held out of the way on the left block while the tank forms.
        constexpr f32 kFloorTop = -12.8f, kTankAt = 553.0f, kAbove = 3.0f, kAsideX = 528.6f, kAsideTop = -7.2f;
        SetDownHeldAfterAThink(computer, kAsideX, kAsideTop);
        ASSERT_TRUE(SetDownPumbisInTank(pumbis, kTankAt, kFloorTop));
        ASSERT_TRUE(pumbis->GetGear());
        const f32 tank = pumbis->GetGear()->GetPosition().x;
        using B = BattleAICommandInput;
        constexpr int32 kLetGo = -1;
        const struct {
            f32 off;
            int32 stick;
            bool steered;
            int32 after;
            const char* why;
        } cases[] = {
            {-2.0f, B::kButton_Right, true, kLetGo, "left of it, the stick toward it"},
            {2.6f, B::kButton_Left, true, kLetGo, "right of it, the stick toward it"},
            {-0.4f, kLetGo, true, B::kButton_Left, "over its left side, let go"},
            {-2.0f, B::kButton_Left, false, B::kButton_Left, "left of it, the stick away"},
            {-2.0f, kLetGo, false, kLetGo, "left of it, let go"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            SetDownForARowQuestion(computer, tank + c.off, kFloorTop + kAbove, false);
            ASSERT_FALSE(computer->IsOnGround());
            const BattleNavGraph* graph = computer->GetBrain()->GetNavigator().GetGraph();
            ASSERT_TRUE(graph);
            BattleAICommandInput& pad = computer->GetAIInput();
            pad.ReleaseAll();
            if (c.stick != kLetGo) pad.Press(c.stick);
            const int32 held = c.stick == B::kButton_Left ? -1 : (c.stick == B::kButton_Right ? 1 : 0);
            EXPECT_EQ(computer->GetBrain()->IsFallOntoKill(*graph, held), c.steered);
            EXPECT_EQ(computer->GetBrain()->KeepFallOffKill(), c.steered);
            for (const int32 button : {B::kButton_Left, B::kButton_Right})
                EXPECT_EQ(pad.IsDown(button), button == c.after) << "button " << button;
        }
        // Lifted over the tank he rides, the pumbis comes down into it as he does after a jump.
        const BattleNavGraph* graph = computer->GetBrain()->GetNavigator().GetGraph();
        ASSERT_TRUE(graph);
        MoveHero(pumbis, tbVector3(tank, kFloorTop + kAbove + BattleAINavigator::MoverOf(pumbis).halfHeight, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(pumbis->GetBody(), tbVector3());
        EXPECT_FALSE(pumbis->GetBrain()->IsFallOntoKill(*graph, 0)) << "the pumbis over his own tank";
    }
}

// The alchemist's staff lifts him about five and lets him down slowly, pushing him on the way he
// faces all the while: from the citadel's right platform (2.4 wide) it carries him past either
// of its ends, except from near one end toward the other, and on the floor beside the raised
// block the block's wall stops the push over the floor. His reckoning of where it comes down
// agrees with the staff played out from there.
TEST_F(BattleAIOpponentTest, TheAlchemistsStaffIsJudgedLostWhereItsPushCarriesHimOffTheGround) {
    StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 4400u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f;
    // Under the arena's bottom a body is in its kill box.
    constexpr f32 kKillTop = -16.8f;
    constexpr int32 kFramesToLand = 180, kFramesToComeBack = 600;
    const struct {
        f32 x, top;
        int32 direction;
        bool lost;
        const char* why;
    } cases[] = {
        {574.9f, kRightPlatform, -1, false, "from the platform's end back along it"},
        {569.5f, kFloor, -1, false, "against the raised block's wall"},
        {573.9f, kRightPlatform, 1, true, "past the platform's outer end"},
        {573.9f, kRightPlatform, -1, true, "short of the floor's corner, into the gap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btRidizoZedove*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(540.0f, kFloor + half + 0.05f, 0.0f));
        SetDownHeldAfterAThink(computer, c.x, c.top);
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        EXPECT_EQ(computer->IsAIRowLost(btRidizoZedove::kRowStaff, c.direction), c.lost);
        if (c.direction < 0)
            computer->FaceLeft();
        else
            computer->FaceRight();
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special));
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btRidizoZedove::kStateStaff);
        int32 frames = 0;
        while (frames < kFramesToLand && computer->GetState().GetState() == btRidizoZedove::kStateStaff) {
            StepFrames(1);
            ++frames;
        }
        // Out of the staff: down on ground, or still falling past where any ground lies.
        while (frames < kFramesToLand && !computer->IsOnGround() && computer->GetPosition().y - half > kKillTop) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_EQ(!computer->IsOnGround(), c.lost)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        // Knocked out, he comes back before the next case.
        for (int32 i = 0; i < kFramesToComeBack && !computer->CanAct(); ++i) StepFrames(1);
    }
}

// Still through the staff's wind-up, the alchemist is shoved out of another body his box
// overlaps, away from it: standing on the citadel's floor 3.1 in from the middle pit's right lip
// (549.4), the staff toward the pit comes down on the floor, but with a body overlapping him on
// his right it starts from nearer the lip and comes down in the pit; one on his left shoves him
// away from it.
TEST_F(BattleAIOpponentTest, TheAlchemistsStaffIsReckonedFromWhereABodyBesideHimShovesHim) {
    auto* computer = StartCitadelComputer<btRidizoZedove>(btFighterFactory::kAlchemist - 1, 4400u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    constexpr f32 kFloor = -12.8f, kX = 552.5f, kOverlap = 0.6f, kAway = 540.0f;
    const f32 stand = kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
    MoveHero(person, tbVector3(kAway, stand, 0.0f));
    SetDownHeldAfterAThink(computer, kX, kFloor);
    ASSERT_TRUE(computer->IsOnGround());
    const f32 x = computer->GetPosition().x;
    const struct {
        f32 personX;
        bool lost;
        const char* why;
    } cases[] = {
        {kAway, false, "no body beside him"},
        {x + kOverlap, true, "a body overlapping him on his right"},
        {x - kOverlap, false, "a body overlapping him on his left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, tbVector3(c.personX, stand, 0.0f));
        EXPECT_EQ(computer->IsAIRowLost(btRidizoZedove::kRowStaff, -1), c.lost);
    }
}

// The brain asks about the staff where it chooses the row, but the press waits out a turn, a
// jump's first frames or a blow's window: the computer's staff is looked at again where it
// starts, with the stick as held. Standing on the citadel's floor by the middle pit's right lip
// (549.4), it is refused toward the pit and goes along the floor; over the pit, where nothing is
// under him, it is his way back and goes either way.
TEST_F(BattleAIOpponentTest, TheComputerAlchemistsStaffIsRefusedWhereItStartsLostOverGround) {
    auto* computer = StartCitadelComputer<btRidizoZedove>(btFighterFactory::kAlchemist - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kLipX = 549.9f, kOverPitX = 547.0f, kOverPitFeet = -9.0f;
    using B = BattleAICommandInput;
    const struct {
        f32 x, feet;
        bool standing;
        int32 direction;
        bool starts;
        const char* why;
    } cases[] = {
        {kLipX, kFloor, true, -1, false, "by the lip, toward the pit"},
        {kLipX, kFloor, true, 1, true, "by the lip, along the floor"},
        {kOverPitX, kOverPitFeet, false, -1, true, "over the pit"},
        {kOverPitX, kOverPitFeet, false, 1, true, "over the pit, toward the floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.standing) {
            SetDownHeldAfterAThink(computer, c.x, c.feet);
            ASSERT_TRUE(computer->IsOnGround());
        } else {
            SetDownForARowQuestion(computer, c.x, c.feet, false);
            computer->GetBrain()->SetHeld(true);
        }
        // The brain's own press, the stick held the case's way.
        computer->GetBrain()->SetPadScripted(true);
        computer->GetBrain()->SetHeld(false);
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(c.direction < 0 ? B::kButton_Left : B::kButton_Right);
        EXPECT_EQ(computer->RequestAction(btPlayer::kAction_Special), c.starts);
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        computer->GetBrain()->SetHeld(true);
        computer->GetState().ForceState(btPlayer::kStateIdle, true);
        computer->ResetAirActions();
    }
}

// The staff's rise lifts him 4.8, its first frame already slower than its start: pressed in the
// air just over the citadel's floor by the middle pit's right lip (549.4, top -12.8), toward the
// pit, it stops short of the one-way platform over it (top -7.2) and lets him down into the pit;
// along the floor it comes down on it.
TEST_F(BattleAIOpponentTest, TheAlchemistsStaffRisesNoHigherInHisReckoningThanItLifts) {
    auto* computer = StartCitadelComputer<btRidizoZedove>(btFighterFactory::kAlchemist - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f;
    // The brain's row question in the air is put by its own steering in a match: the flight is
    // asked of directly, with the graph read on the floor beside the lip.
    SetDownForARowQuestion(computer, 553.0f, kFloor, true);
    const BattleNavGraph* graph = computer->GetBrain()->GetNavigator().GetGraph();
    ASSERT_TRUE(graph);
    constexpr f32 kLipX = 549.8f, kLipFeet = kFloor + 0.5f;
    EXPECT_TRUE(computer->IsAIStaffFlightLost(*graph, kLipX, kLipFeet, -1)) << "over the pit's lip, toward the pit";
    EXPECT_FALSE(computer->IsAIStaffFlightLost(*graph, kLipX, kLipFeet, 1)) << "the same, along the floor";
}

// The alchemist's burst launches a jet 20 a second across for 0.2 s, high up, and braked at once
// after it still carries him about 4.4 more: let go at a foe near the plains' floor's left end,
// it went out over the void and he fell. His reckoning judges the jet that way lost (and neither
// the other way, nor straight up, nor one from farther in along the floor), and a charge going
// off with the stick held that way goes straight up instead and brings him down on the floor.
TEST_F(BattleAIOpponentTest, TheAlchemistsBurstIsNotLetGoOfOutOverTheVoid) {
    StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 4400u, GAMESTATE_BATTLE_PLAINS, 99);
    StepFrames(60);
    constexpr f32 kFloor = -8.0f, kNearEnd = -15.4f, kFarIn = -8.0f;
    // Under the arena's bottom a body is in its kill box.
    constexpr f32 kKillTop = -10.0f;
    constexpr int32 kFramesToLand = 180;
    const struct {
        f32 x;
        int32 direction;
        bool lost;
        const char* why;
    } cases[] = {
        {kNearEnd, -1, true, "toward the floor's near end"},
        {kNearEnd, 1, false, "back along the floor"},
        {kNearEnd, 0, false, "straight up"},
        {kFarIn, -1, false, "toward the end from farther in"},
    };
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRidizoZedove*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const auto standAt = [&](f32 x) {
        MoveHero(person, tbVector3(6.0f, kFloor + half + 0.05f, 0.0f));
        SetDownHeldAfterAThink(computer, x, kFloor);
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        standAt(c.x);
        EXPECT_EQ(computer->IsAIRowLost(btRidizoZedove::kRowBurstArc, c.direction), c.lost);
        EXPECT_EQ(computer->IsAIRowLost(btRidizoZedove::kRowBurstSpin, c.direction), c.lost);
    }
    // The charge goes off with the stick held toward the near end (the pad left to the test).
    standAt(kNearEnd);
    using B = BattleAICommandInput;
    computer->GetBrain()->SetHeld(false);
    computer->GetBrain()->SetPadScripted(true);
    computer->GetAIInput().ReleaseAll();
    computer->GetAIInput().Press(B::kButton_Left);
    computer->GetState().ForceState(btRidizoZedove::kStateBurstCharge, true);
    int32 frames = 0;
    for (; frames < kFramesToLand && computer->GetState().GetState() != btRidizoZedove::kStateBurstJet; ++frames) {
        computer->UpdateAICustomAttack(1.0f / 60.0f);
        StepFrames(1);
    }
    ASSERT_EQ(computer->GetState().GetState(), btRidizoZedove::kStateBurstJet);
    EXPECT_GE(computer->GetJet().GetSpeed(), 0.0f) << "the jet flies toward the void";
    computer->GetAIInput().ReleaseAll();
    StepFrames(2);
    while (frames < kFramesToLand && !computer->IsOnGround() && computer->GetPosition().y - half > kKillTop) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(computer->IsOnGround()) << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    computer->GetBrain()->SetPadScripted(false);
}

// Standing on the citadel's floor against the block by its right end (the block 563 to 567.8,
// the floor on to 571, then the side gap and the right platform, 572.6 to 575, top -14.4), the
// alchemist's feet touch the floor and the graph's body, wider than his box, is in the block:
// the jet to the right, 4 across in its launch and 4.4 braked after it, comes down past the
// platform's end. Reckoned from there as he stands, it rose nowhere and every way landed. And as
// the charge goes off there with the stick held nowhere, his hook holds the way (straight up):
// the brain's travel, which steers after it, held the stick on to the right.
TEST_F(BattleAIOpponentTest, TheAlchemistsBurstFromAgainstTheCitadelsBlockIsReckonedAsItFlies) {
    auto* computer = StartCitadelComputer<btRidizoZedove>(btFighterFactory::kAlchemist - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kBlockRight = 567.8f;
    // The block's right face: his box stops against it.
    const f32 against = kBlockRight + BattleAINavigator::MoverOf(computer).FeetHalfWidth();
    SetDownHeldAfterAThink(computer, against, kFloor);
    ASSERT_TRUE(computer->IsOnGround());
    ASSERT_NEAR(computer->GetPosition().x, against, 0.05f);
    const struct {
        int32 direction;
        bool lost;
        const char* why;
    } cases[] = {
        {1, true, "toward the side gap"},
        {-1, false, "into the block"},
        {0, false, "straight up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(computer->IsAIRowLost(btRidizoZedove::kRowBurstSpin, c.direction), c.lost);
    }
    using B = BattleAICommandInput;
    computer->GetBrain()->SetHeld(false);
    computer->GetBrain()->SetPadScripted(true);
    computer->GetAIInput().ReleaseAll();
    computer->GetState().ForceState(btRidizoZedove::kStateBurstCharge, true);
    EXPECT_TRUE(computer->UpdateAICustomAttack(1.0f / 60.0f)) << "the way left to the brain";
    EXPECT_FALSE(computer->GetAIInput().IsDown(B::kButton_Left) || computer->GetAIInput().IsDown(B::kButton_Right));
    computer->GetBrain()->SetPadScripted(false);
}

// Another alchemist's level bombs burst 6 to 12 across from him, and on the jet only a blast
// strikes: let go of at the near end of the room beyond them (12.8 across), the jet flew through
// them a body's height up and its own blow set off the bombs it met. From farther back it is over
// their height where they begin and comes down inside their flight. On the colosseum's floor the
// computer, at 17.5 across from a standing alchemist, charges there and lets go at once.
TEST_F(BattleAIOpponentTest, TheAlchemistLetsGoOfHisBurstWhereItsJetFliesOverAnotherAlchemistsBlasts) {
    StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 4400u, GAMESTATE_BATTLE_COLOSSEUM, 99);
    StepFrames(60);
    constexpr f32 kFloor = -8.0f, kFoeX = 12.0f;
    constexpr int32 kFramesToLaunch = 180;
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRidizoZedove*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    // `across` from the foe, on its left (the foe on the floor's right) or on its right.
    const auto standAt = [&](f32 across) {
        const f32 foe = across > 0.0f ? -kFoeX : kFoeX;
        computer->GetBrain()->SetHeld(true);
        MoveHero(person, tbVector3(foe, kFloor + half + 0.05f, 0.0f));
        for (int32 i = 0; i < 90 && !person->IsOnGround(); ++i) StepFrames(1);
        SetDownHeldAfterAThink(computer, foe + across, kFloor);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
    };
    // Its own plan alone runs (the pad left to it): it charges where it stands and lets go.
    standAt(17.5f);
    computer->GetBrain()->SetHeld(false);
    computer->GetBrain()->SetPadScripted(true);
    computer->GetAIInput().ReleaseAll();
    int32 frames = 0;
    while (frames < kFramesToLaunch && computer->GetState().GetState() != btRidizoZedove::kStateBurstJet) {
        computer->GetAIInput().Update(1.0f / 60.0f);
        computer->UpdateAICustomAttack(1.0f / 60.0f);
        StepFrames(1);
        ++frames;
    }
    ASSERT_EQ(computer->GetState().GetState(), btRidizoZedove::kStateBurstJet);
    EXPECT_GT(std::fabs(computer->GetPosition().x - person->GetPosition().x), 14.0f) << "let go of too near";
    computer->GetAIInput().ReleaseAll();
    computer->GetBrain()->SetPadScripted(false);
    // The reckoning alone, each place set down afresh.
    const struct {
        f32 across;
        bool over;
    } cases[] = {{17.5f, true}, {-17.5f, true}, {13.0f, false}, {-13.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " across");
        StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 4400u, GAMESTATE_BATTLE_COLOSSEUM, 99);
        StepFrames(60);
        person = Fighter(0);
        computer = dynamic_cast<btRidizoZedove*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain());
        standAt(c.across);
        EXPECT_EQ(computer->IsAIJetOverBlasts(person), c.over);
    }
}

// The king's bash dashes 8.3 on, level, whatever it meets: one that would pass over a fall that
// kills on its way (the citadel's middle pit, 544.6 to 549.4 under the floor's top at -12.8) is
// not started, whichever side of the pit it would end; one along ground, or over a surface it
// would come down on, is. One begun over the pit already is left to the way back. The bash sets
// off the way the stick holds, which may be another than the press's (a route's steer).
TEST_F(BattleAIOpponentTest, TheKingStartsNoBashWhoseDashCrossesTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btDoroDoduzu>(btFighterFactory::kKing - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr int32 kBashRow = 0, kNoStick = -1;
    using B = BattleAICommandInput;
    const struct {
        f32 x, feet;
        int32 way, stick;
        bool lost;
        const char* why;
    } cases[] = {
        {552.4f, -12.8f, -1, kNoStick, true, "from the floor beside the pit, across it"},
        {541.0f, -12.8f, 1, kNoStick, true, "from the floor on its other side, across it"},
        {547.0f, -7.2f, 1, kNoStick, false, "along the platform over the pit"},
        {547.0f, -7.2f, -1, kNoStick, false, "off the platform's end over the floor below"},
        {547.0f, -10.0f, -1, kNoStick, false, "in the air over the pit already"},
        {552.4f, -12.8f, 1, B::kButton_Left, true, "pressed away from the pit, the stick held toward it"},
        {552.4f, -12.8f, 1, B::kButton_Right, false, "pressed away from the pit, the stick held away"},
        {552.4f, -12.8f, 1, B::kButton_Left, false, "facing the pit, turned away from it to the press"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        // Facing the press's way, except where the case turns him to it.
        if ((c.why[0] == 'f') == (c.way < 0))
            computer->FaceRight();
        else
            computer->FaceLeft();
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(kBashRow, c.way), c.lost) << c.why;
    }
}

// Mid-bash his attack rolls on at the bash's speed the way the bash ran; pressed inside his
// recovery window it bursts first, which stops the bash and turns him to the stick held, and the
// roll after it runs the way he faces. The stick may be held another way than the press's (a
// route's steer flown as he bashed). On the citadel's floor left of the middle pit (544.6 to
// 549.4), a roll that runs right rolls into it, one that runs left does not.
TEST_F(BattleAIOpponentTest, TheKingRollsOutOfNoBashWhoseRollRunsIntoTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btDoroDoduzu>(btFighterFactory::kKing - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr int32 kRollRow = 2;
    constexpr f32 kLeftOfPit = 541.0f, kFloor = -12.8f, kWindow = 0.5f, kOffPlatform = 540.4f, kPlatform = -7.2f;
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    const struct {
        f32 momentum, window;
        bool facingLeft;
        int32 way, stick;
        bool lost;
        const char* why;
    } cases[] = {
        {-btDoroDoduzu::kBashSpeed, 0.0f, true, -1, kNoStick, false, "bashing left, rolls left"},
        {-btDoroDoduzu::kBashSpeed, kWindow, true, -1, kNoStick, false,
         "bashing left in the window, bursts and rolls left"},
        {btDoroDoduzu::kBashSpeed, kWindow, false, 1, kNoStick, true,
         "bashing right in the window, bursts and rolls right"},
        {-btDoroDoduzu::kBashSpeed, kWindow, true, 1, kNoStick, true,
         "facing left in the window, the burst may turn him right"},
        {btDoroDoduzu::kBashSpeed, 0.0f, false, -1, kNoStick, true, "bashing right, pressed left, rolls right"},
        {btDoroDoduzu::kBashSpeed, kWindow, false, 1, kNoStick, true, "off the platform's end, rolls right under it"},
        {-btDoroDoduzu::kBashSpeed, kWindow, true, -1, B::kButton_Right, true,
         "bashing left in the window, the stick held right turns the burst"},
        {-btDoroDoduzu::kBashSpeed, 0.0f, true, -1, B::kButton_Right, false,
         "bashing left out of the window, the stick held right turns nothing"},
        {-btDoroDoduzu::kBashSpeed, kWindow, true, -1, B::kButton_Left, false,
         "bashing left in the window, the stick held left"},
    };
    for (const auto& c : cases) {
        const bool offPlatform = c.why[0] == 'o';
        SetDownForARowQuestion(computer, offPlatform ? kOffPlatform : kLeftOfPit, offPlatform ? kPlatform : kFloor,
                               false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        computer->GetState().ForceState(btDoroDoduzu::kState_ShoulderBash, true);
        ASSERT_EQ(computer->GetState().GetState(), btDoroDoduzu::kState_ShoulderBash) << c.why;
        if (c.facingLeft)
            computer->FaceLeft();
        else
            computer->FaceRight();
        computer->SetMomentum(c.momentum);
        computer->SetRecoveryWindow(c.window);
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(kRollRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y
            << (computer->IsOnGround() ? " standing" : "");
    }
}

// The king's rat throw holds him where it finds him in the air and lets him drop straight down.
// On the rise of a route's jump from the citadel's right platform (572.6 to 575, top -14.4) up to
// the floor (its end 571, top -12.8) it would stop him short of the floor over the side gap, and in
// the gap beside the floor's face out of a flight it spends the drift back: lost either way. In
// the air over the floor, or standing by its end, the throw goes.
TEST_F(BattleAIOpponentTest, TheKingThrowsNoRatInTheAirOverTheCitadelsSideGap) {
    auto* computer = StartCitadelComputer<btDoroDoduzu>(btFighterFactory::kKing - 1, 4400u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    constexpr int32 kRatRow = 3;
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f;
    const f32 personHalf = BattleAINavigator::MoverOf(person).halfHeight;
    const f32 computerHalf = BattleAINavigator::MoverOf(computer).halfHeight;
    ASSERT_TRUE(StartRouteFlight(person, computer, {569.0f, kFloor + personHalf, 0.0f},
                                 {574.0f, kPlatform + computerHalf, 0.0f}))
        << "no route's jump toward the floor";
    // A held brain forgets its flight; a scripted one keeps what it knew and presses nothing.
    computer->GetBrain()->SetHeld(false);
    computer->GetBrain()->SetPadScripted(true);
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    const f32 feet = computer->GetPosition().y - computerHalf;
    ASSERT_TRUE(navigator.IsInFlight());
    ASSERT_TRUE(navigator.IsFlightOverVoid(computer->GetPosition().x, feet)) << "at " << computer->GetPosition().x;
    ASSERT_FALSE(navigator.IsFallLost(computer->GetPosition().x, feet)) << "still over the platform";
    EXPECT_TRUE(computer->IsAIRowLost(kRatRow, -1)) << "rising toward the floor, at the foe on it";
    EXPECT_TRUE(computer->IsAIRowLost(kRatRow, 1)) << "rising toward the floor, away from the foe";
    computer->GetBrain()->SetPadScripted(false);
    ExpectRowLostAt(computer, kRatRow,
                    {
                        {571.75f, -13.2f, false, -1, true, "in the side gap beside the floor's face"},
                        {560.0f, -9.0f, false, -1, false, "in the air over the floor"},
                        {570.4f, kFloor, true, 1, false, "standing by the floor's end"},
                    });
}

// The spade knight's slam hops him on 3.2 the way he faces (and at the speed he has), then
// plunges straight down; a landing within 1.28 of an end is nudged off it. His dash, stopped as
// soon as the computer does, slides him on about 9 (the stop's push rides on the run's). On the
// citadel a slam whose landing or nudge comes over a fall that kills (past the right platform,
// 572.6 to 575, or into the middle pit, 544.6 to 549.4) is not started, nor a dash that slides
// into the pit, from anywhere on the floor beside it; along the floor, both are.
TEST_F(BattleAIOpponentTest, TheSpadeKnightStartsNoSlamOrDashThatEndsOffTheCitadelsEnds) {
    auto* computer = StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kLedge = -14.4f, kAir = -6.0f, kRunUntil = 569.5f;
    constexpr int32 kSlam = btVezadIzivav::kSlamRow, kDash = btVezadIzivav::kPlowRow;
    const struct {
        int32 row;
        f32 x, feet, runUntil, facing;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {kSlam, 572.9f, kLedge, 0.0f, 1.0f, 1, true, "a slam from the platform out past its outer end"},
        {kSlam, 569.5f, kFloor, 0.0f, 1.0f, 1, false, "a slam from the floor's end onto the platform"},
        {kSlam, 571.4f, kAir, 0.0f, 1.0f, 1, true, "a slam over the side gap, down within the nudge of the outer end"},
        {kSlam, 538.5f, kFloor, 0.0f, 1.0f, 1, false, "a slam along the floor"},
        {kSlam, 568.3f, kFloor, kRunUntil, 1.0f, 1, true,
         "a slam run into at the floor's end, carried past the platform"},
        {kSlam, 539.5f, kAir, 0.0f, 1.0f, 1, false, "a slam in the air over the floor"},
        {kSlam, 543.0f, kFloor, 0.0f, -1.0f, 1, true, "a slam facing away from the pit, pressed toward it"},
        {kSlam, 543.0f, kFloor, 0.0f, -1.0f, -1, false, "a slam facing away from the pit, pressed away"},
        {kDash, 553.2f, kFloor, 0.0f, -1.0f, -1, true, "a dash toward the pit from 3.8 short of it"},
        {kDash, 553.2f, kFloor, 0.0f, 1.0f, 1, false, "a dash away from the pit"},
        {kDash, 538.0f, kFloor, 0.0f, 1.0f, 1, true, "a dash toward the pit from 6.6 short of it"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.feet != kAir);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        computer->GetBrain()->SetHeld(true);
        if (computer->IsFacingLeft() != (c.facing < 0.0f)) computer->FlipFacing();
        // Run on at his own speed to the point asked from, the pad pressed here.
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().Press(BattleAICommandInput::kButton_Right);
        for (int32 f = 0; f < 60 && computer->GetPosition().x < c.runUntil; ++f) {
            computer->GetAIInput().Update(1.0f / 60.0f);
            StepFrames(1);
        }
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        EXPECT_EQ(computer->IsAIRowLost(c.row, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// Pressed on the ground, the spade knight's slam starts with a jump, and a stick held through it
// (the travel's steer) drifts him 2 on before the hop's push of 3.2: on the citadel, from the ledge
// over the right gap's floor (563 to 567.8, top -7.2) with the steer held toward the gap, the hop
// came down past the floor's end (571) short of the platform beyond (572.6 to 575), where the
// plunge fell through. The gap is hardly wider than his body, so the plunge falls through only
// within a fifth of its middle: pressed a little short of that, the hop read comes down on the
// floor's corner while the fall that kills lies a tenth past it, within the landing's nudge (the
// body falling through at 571.9). With the stick let go the jump goes straight up and the slam
// lands on the floor; along the floor, far from the middle pit (544.6 to 549.4), the drifted slam
// still goes.
TEST_F(BattleAIOpponentTest, TheSpadeKnightStartsNoSlamWhoseJumpTheHeldStickCarriesOverAnEnd) {
    auto* computer = StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 4400u);
    ASSERT_TRUE(computer);
    const struct {
        f32 x, feet;
        bool held, lost;
        const char* why;
    } cases[] = {
        {566.7f, -7.2f, true, true, "on the ledge, the steer held toward the gap"},
        {566.5f, -7.2f, true, true, "on the ledge a little short of that, the steer held"},
        {566.7f, -7.2f, false, false, "on the ledge, the stick let go"},
        {536.0f, -12.8f, true, false, "along the floor, the steer held"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        if (computer->IsFacingLeft()) computer->FlipFacing();
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        if (c.held) computer->GetAIInput().Press(BattleAICommandInput::kButton_Right);
        EXPECT_EQ(computer->IsAIRowLost(btVezadIzivav::kSlamRow, 1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
    }
}

// The spade knight's dash stop slides on off the ends it passes onto lower ground: on the citadel
// from the step beside the floor (556.6 to 559, top -12) into the middle pit (544.6 to 549.4),
// from the ledge over the floor by the right gap (563 to 567.8, top -7.2; the floor under its end
// stops at 571) into the gap, and from a charge held as he comes down onto the floor. Away from
// the pit, and along the long ledge over it (541.4 to 552.6), the dash goes.
TEST_F(BattleAIOpponentTest, TheSpadeKnightDashesNowhereItsStopSlidesOffLowerGroundIntoAFallThatKills) {
    auto* computer = StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 4400u);
    ASSERT_TRUE(computer);
    ExpectRowLostAt(computer, btVezadIzivav::kPlowRow,
                    {
                        {557.0f, -12.0f, true, -1, true, "on the goo strip beside the floor, toward the pit"},
                        {567.1f, -7.2f, true, 1, true, "on the ledge, toward the gap past the floor's end"},
                        {556.0f, -10.5f, false, -1, true, "coming down onto the floor, toward the pit"},
                        {557.0f, -12.0f, true, 1, false, "on the goo strip, away from the pit"},
                        {566.0f, -7.2f, true, -1, false, "on the ledge, away from the gap"},
                        {542.0f, -7.2f, true, 1, false, "along the long ledge over the pit"},
                    });
}

// The spade knight's slam drifts him at his full run speed the way the stick is held through its
// hop and hang, however late it is pressed: from the citadel's floor 6.4 short of the middle pit
// (549.4 to 556.6, top -12.8), the steer pressed toward the pit every frame from the fourth on
// drifted him over to its lip, where the plunge slipped in. The computer's stick is let go there,
// and he lands on the floor; from the long ledge over the pit (541.4 to 552.6, top -7.2) the same
// drift takes him down onto the floor beyond the pit and is kept.
TEST_F(BattleAIOpponentTest, TheSpadeKnightsSlamDriftsNotOverAFallThatKillsOnASteerPressedLate) {
    auto* computer = StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 4400u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kPitRight = 549.4f, kDriftOn = 4.0f;
    constexpr int32 kLateFrames = 4;
    const struct {
        f32 x, feet;
        bool keeps;
        const char* why;
    } cases[] = {
        {555.8f, -12.8f, false, "on the floor beside the pit"},
        {548.0f, -7.2f, true, "on the long ledge over the pit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownForARowQuestion(computer, c.x, c.feet, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        BattleAIBrain* brain = computer->GetBrain();
        brain->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Down));
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btVezadIzivav::kStateDownThrust);
        const int32 deaths = computer->GetDeathCount();
        for (int32 f = 0;
             f < 120 && Fighter(1) == computer && computer->GetDeathCount() == deaths &&
             !(computer->IsOnGround() && computer->GetState().GetState() != btVezadIzivav::kStateDownThrust);
             ++f) {
            if (f >= kLateFrames) computer->GetAIInput().Press(B::kButton_Left);
            StepFrames(1);
        }
        ASSERT_TRUE(Fighter(1) == computer && computer->GetDeathCount() == deaths && computer->IsOnGround())
            << "fell, at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        if (c.keeps)
            EXPECT_LT(computer->GetPosition().x, c.x - kDriftOn) << "the drift was stopped";
        else
            EXPECT_GE(computer->GetPosition().x, kPitRight) << "off the floor";
        computer->GetAIInput().ReleaseAll();
        brain->SetPadScripted(false);
    }
}

// The spade knight's slam turns him to a stick held as its hop starts and drifts him on its way at
// his full speed, 7.1 in all with the hop's push: the travel's steer held on through the slam, or
// the brain's own turn toward the way it is pressed. From the citadel's floor by its right end
// (571) that drift carries him out past the right platform (572.6 to 575) where the hop alone
// lands on it. Coming down onto the platform's inner corner, a climb by slam hops him out past
// its outer end; down the gap under its top the slam is all he climbs with, and from the top
// platform (543.8 to 550.2, top 2.4) the hop lands on the floor beyond.
TEST_F(BattleAIOpponentTest, TheSpadeKnightsSlamIsReckonedWithTheSticksDriftAndNoClimbHopsHimOff) {
    auto* computer = StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 4400u);
    ASSERT_TRUE(computer);
    constexpr int32 kSlam = btVezadIzivav::kSlamRow;
    constexpr f32 kFloor = -12.8f;
    using B = BattleAICommandInput;
    const struct {
        f32 x, feet;
        bool landed, climb;
        int32 facing, way, stick;
        bool lost;
        const char* why;
    } cases[] = {
        {569.5f, kFloor, true, false, 1, 1, 0, false, "on the floor's end, the stick let go"},
        {569.5f, kFloor, true, false, 1, 1, 1, true, "the same, the stick held toward the end"},
        {569.5f, kFloor, true, false, -1, 1, 0, true, "facing in, pressed toward the end: the turn drifts him"},
        {572.4f, -14.2f, false, true, 1, 1, 0, true, "a climb coming down on the right platform's inner corner"},
        {571.8f, -15.6f, false, true, 1, 1, 0, false, "a climb from down the right gap, under the platform's top"},
        {544.0f, 2.4f, true, true, 1, 1, 0, false, "a climb from the top platform's left end toward the right floor"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        if (computer->IsFacingLeft() != (c.facing < 0)) computer->FlipFacing();
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        if (c.stick != 0) computer->GetAIInput().Press(c.stick < 0 ? B::kButton_Left : B::kButton_Right);
        const bool lost = c.climb ? computer->IsAIClimbLost(kSlam, c.way) : computer->IsAIRowLost(kSlam, c.way);
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        EXPECT_EQ(lost, c.lost) << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The thrust knight's flurry of strikes pushes on through whoever it meets for about 12.5,
// stepping up low ledges: it is not started where that way passes over a fall that kills (the
// citadel's middle pit, 544.6 to 549.4), however short the notes saw it stop; a wall too high to
// step onto ends it, and one begun over the void already is the way back's.
TEST_F(BattleAIOpponentTest, TheThrustKnightStartsNoFlurryWhoseWholeCarryCrossesAFallThatKills) {
    StartStockMatch(btFighterFactory::kThrustKnight - 1, 0, 9, 4800u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f;
    const struct {
        f32 x, feet;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {540.0f, kFloor, 1, true, "from the floor 4.6 short of the pit, toward it"},
        {561.0f, kFloor, 1, false, "toward the block's wall beside him"},
        {577.0f, -13.0f, -1, false, "over the void past the right platform"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.feet == kFloor);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIStrikesRow, c.way), c.lost) << c.why;
    }
}

// The thrust knight's way back is his anchor's toss; with an anchor out his special is the
// empty throw, a stagger that stills him across in the air and slides him on along the corner he
// lands on (pressed by the citadel's left platform's end, it slid him off it into the side gap):
// his way back is the drift then, until the anchor is gone.
TEST_F(BattleAIOpponentTest, TheThrustKnightCountsOnNoWayBackSpecialWithHisAnchorOut) {
    auto* computer = StartCitadelComputer<btZerodivoz>(btFighterFactory::kThrustKnight - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloorX = 540.0f, kFloorTop = -12.8f;
    SetDownHeldAfterAThink(computer, kFloorX, kFloorTop);
    ASSERT_EQ(computer->CountAnchors(), 0);
    EXPECT_TRUE(computer->CanAIRecover()) << "his anchor in hand";
    ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special));
    for (int32 i = 0; i < 120 && computer->CountAnchors() == 0; ++i) StepFrames(1);
    ASSERT_GT(computer->CountAnchors(), 0);
    EXPECT_FALSE(computer->CanAIRecover()) << "his anchor out";
    computer->GetBrain()->SetHeld(false);
}

// The thrust knight's plain thrust lunges 2 on along the ground the way he faces, or, begun in the
// air, from where he comes down, having drifted on up to 1.5 first: neither his thrust nor his
// strikes (which thrust plainly when not charged) start where that runs off an end into a fall
// that kills, the citadel's side gaps between the floor (523 to 571, top -12.8) and the side
// platforms (519 to 521.4 and 572.6 to 575, top -14.4) among them. A wall stops the lunge.
TEST_F(BattleAIOpponentTest, TheThrustKnightStartsNoThrustWhoseLungeRunsOffAnEndThatKills) {
    auto* computer = StartCitadelComputer<btZerodivoz>(btFighterFactory::kThrustKnight - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f;
    // `strikes`: the strikes row, whose charged flurry runs 12.5 on, where it differs.
    const struct {
        f32 x, feet;
        int32 facing;
        bool landed, lost, strikes;
        const char* why;
    } cases[] = {
        {570.0f, kFloor, 1, true, true, true, "on the floor 1 short of its right end, facing it"},
        {570.0f, kFloor, -1, true, false, false, "the same, facing in"},
        {566.0f, kFloor, 1, true, false, false, "facing the block's wall beside him"},
        {520.6f, kPlatform, 1, true, true, true, "on the left platform, facing the side gap"},
        {520.6f, -11.0f, 1, false, true, true, "coming down on the left platform, facing the gap"},
        {520.0f, -11.0f, -1, false, true, true, "coming down there, facing its outer end"},
        {524.8f, -10.0f, -1, false, true, true, "coming down 1.8 in from the floor's left end, facing it"},
        {527.0f, -10.0f, -1, false, false, false, "coming down farther in, facing it"},
        {576.5f, -11.0f, -1, false, false, false, "over the void past the right platform"},
        {524.8f, kFloor, -1, true, false, true, "standing 1.8 in from the floor's left end, facing it"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        if (computer->IsFacingLeft() != (c.facing < 0)) computer->FlipFacing();
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIThrustRow, c.facing), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIStrikesRow, c.facing), c.strikes) << c.why;
    }
}

// A thrust pressed while a blow holds the thrust knight waits in his pad and lunges as the blow
// lets him go, from wherever its flight has carried him by then (the blow's stun, about 0.5 s
// here, at its speed across). Knocked left at 12 a second off the citadel's left block (526.2 to
// 531, top -7.2) toward the left platform (519 to 521.4), he would lunge from its corner into the
// side gap: neither row starts then, though the lunge from where he is struck lands. Knocked
// straight up, his flight stays over the block and the thrust goes.
TEST_F(BattleAIOpponentTest, TheThrustKnightStartsNoThrustUnderABlowWhoseFlightCarriesHimWhereItsLungeIsLost) {
    auto* computer = StartCitadelComputer<btZerodivoz>(btFighterFactory::kThrustKnight - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kBlockTop = -7.2f, kStruckAt = 527.0f;
    const struct {
        f32 vx;
        bool lost;
        const char* why;
    } cases[] = {
        {-12.0f, true, "knocked left toward the left platform"},
        {0.0f, false, "knocked straight up over the block"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, kStruckAt, kBlockTop, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        if (computer->IsFacingLeft()) computer->FlipFacing();
        ASSERT_FALSE(computer->IsAIRowLost(btZerodivoz::kAIThrustRow, 1)) << c.why << ": lost before the blow";
        // A blow from his right, its flight then set as the citadel's was.
        AttackData hit(btPlayer::GetCounterAttack());
        hit.SetOrigin(computer->GetPosition() + tbVector3(1.0f, 0.0f, 0.0f));
        computer->OnDamaged(hit);
        StepFrames(1);
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(c.vx, 26.4f, 0.0f));
        const int32 state = computer->GetState().GetState();
        ASSERT_TRUE(state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy) << c.why << ": " << state;
        if (computer->IsFacingLeft()) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIThrustRow, 1), c.lost) << c.why;
        // The strikes thrust plainly when not charged (their flurry is judged by its own carry).
        if (c.lost) {
            EXPECT_TRUE(computer->IsAIRowLost(btZerodivoz::kAIStrikesRow, 1)) << c.why;
        }
        // Let the blow run out before the next place.
        for (int32 i = 0; i < 120 && !computer->CanAct(); ++i) StepFrames(1);
    }
}

// While a blow's recovery window is still open, whatever the thrust knight presses goes through a
// burst first, which turns him to the stick held: on the citadel's floor 0.8 in from its left end
// (523, the side gap beyond) and facing in, a thrust so pressed lunged off that end. With the
// window open neither row starts there, though they do with it shut; 1.8 in, the lunge stops on
// the floor either way.
TEST_F(BattleAIOpponentTest, TheThrustKnightStartsNoThrustInARecoveryWindowWhoseBurstTurnsItOffAnEnd) {
    auto* computer = StartCitadelComputer<btZerodivoz>(btFighterFactory::kThrustKnight - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kWindowLeft = 0.5f;
    const struct {
        f32 x;
        bool window, lost;
        const char* why;
    } cases[] = {
        {523.8f, false, false, "0.8 in from the floor's left end, facing in, the window shut"},
        {523.8f, true, true, "the same with the window open"},
        {524.8f, true, false, "1.8 in with the window open"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        // What is left of a window a blow opens once its stun has run out.
        computer->SetRecoveryWindow(c.window ? kWindowLeft : 0.0f);
        if (computer->IsFacingLeft()) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIThrustRow, 1), c.lost) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btZerodivoz::kAIStrikesRow, 1), c.lost) << c.why;
    }
}

// The whip fighter's drop hangs him a moment where he is and then plunges him straight down:
// pressed in the air it is not started where that plunge comes down a fall that kills, the
// citadel's left gap between the floor's end at 523 and the left platform's at 521.4 (0.2 wider
// than his box) and its middle pit (544.6 to 549.4) among them, however he came to be there;
// over the floor or the platform it goes. Pressed on the ground it jumps first and plunges
// wherever the jump and the hang have drifted him, up to 2.7 on the way it is pressed: on the
// floor near the middle pit's lips or the floor's right end (571) it is lost toward them, not away
// from them or from farther off.
TEST_F(BattleAIOpponentTest, TheWhipFighterDropsNowhereItsPlungeComesDownAFallThatKills) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f;
    // On the ground first, the person standing by on the same stretch of floor, so that the
    // brain's free update walks him at most.
    const struct {
        RowPlace place;
        f32 person;
    } grounded[] = {
        {{570.4f, kFloor, true, 1, true, "on the floor 0.6 short of its right end, toward the gap"}, 569.0f},
        {{550.2f, kFloor, true, -1, true, "on the floor 0.8 right of the middle pit, toward it"}, 552.0f},
        {{543.5f, kFloor, true, 1, true, "on the floor 1.1 short of the middle pit, toward it"}, 541.0f},
        {{543.5f, kFloor, true, -1, false, "the same, away from it"}, 541.0f},
        {{539.0f, kFloor, true, 1, false, "on the floor 5.6 short of the middle pit, toward it"}, 541.0f},
    };
    for (const auto& g : grounded) {
        MoveHero(Fighter(0), tbVector3(g.person, kFloor + BattleAINavigator::MoverOf(Fighter(0)).halfHeight, 0.0f));
        // Back standing free first (the brain's free updates may have jumped him or started a move),
        // the person not yet quiet for his stand-off lash's patience.
        computer->GetBrain()->SetHeld(true);
        computer->SetAIFoeQuiet(-1, 0.0f);
        computer->GetAIInput().ReleaseAll();
        MoveHero(computer,
                 tbVector3(g.place.x, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        for (int32 f = 0; f < 120 && !(computer->IsOnGround() && computer->CanAct()); ++f) StepFrames(1);
        ExpectRowLostAt(computer, btRadar::kDropRow, {g.place});
    }
    const std::vector<RowPlace> places = {
        {522.2f, -11.0f, false, 1, true, "over the left gap"},
        {547.0f, -10.0f, false, 1, true, "over the middle pit"},
        {524.5f, -11.0f, false, 1, false, "over the floor"},
        {520.2f, -12.0f, false, 1, false, "over the left platform"},
    };
    for (const RowPlace& c : places) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        // Still across (the brain's free update may have steered him): the drifts follow.
        computer->SetHorizontalSpeed(0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kDropRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
    // Drifting from the floor's right end toward the right platform (572.6 to 575) at a jump's top,
    // the hang may stop the drift over the side gap between, where it would have ended over the
    // platform: lost. Drifting so over the floor it goes.
    const struct {
        f32 x, feet, vx;
        bool lost;
        const char* why;
    } drifts[] = {
        {571.5f, -9.2f, 9.8f, true, "drifting from over the floor's right end toward the platform"},
        {560.0f, -9.2f, 9.8f, false, "drifting over the floor"},
    };
    for (const auto& d : drifts) {
        SetDownForARowQuestion(computer, d.x, d.feet, false);
        computer->SetHorizontalSpeed(d.vx);
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kDropRow, 1), d.lost)
            << d.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The whip fighter's lash and power-up hold him where he stands, and a body coming down on him
// pushes him along the ground meanwhile: on the citadel's floor at the middle pit's right lip (the
// floor 549.4 to 556.6, top -12.8) neither starts with another body beside him, level or coming
// down over his head, on the side away from the pit. With that body far off, or both in the
// floor's middle, they go.
TEST_F(BattleAIOpponentTest, TheWhipFighterStandsNoLashWhereABodyBesideWouldPushHimOff) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f;
    const f32 stand = BattleAINavigator::MoverOf(person).halfHeight;
    const struct {
        f32 x, foeX, foeFeet;
        bool lost;
        const char* why;
    } cases[] = {
        {549.6f, 550.6f, kFloor + 1.5f, true, "at the pit's lip, a body coming down beside him"},
        {549.6f, 550.6f, kFloor, true, "at the pit's lip, a body standing beside him"},
        {549.6f, 560.0f, kFloor, false, "at the pit's lip, the body far off"},
        {553.0f, 554.0f, kFloor + 1.5f, false, "in the floor's middle, a body coming down beside him"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(560.0f, kFloor + stand + 0.05f, 0.0f));
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        MoveHero(person, tbVector3(c.foeX, c.foeFeet + stand, 0.0f));
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kLashRow, 0), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kElectrifyRow, 0), c.lost) << c.why;
    }
}

// The whip fighter's drop pressed on the ground jumps first, and a body beside him pushes him back
// through the jump and the hang however the stick is held: on the citadel's floor 2 right of the
// middle pit's right lip (549.4) or 1.1 left of its left lip (544.6), a drop toward a body beside
// him, away from the pit, is lost; with that body far off, or in the floor's middle, it goes.
TEST_F(BattleAIOpponentTest, TheWhipFighterDropsFromNoHopWhereABodyBesideWouldPushHimIntoThePit) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kAway = 560.0f;
    const f32 stand = BattleAINavigator::MoverOf(person).halfHeight;
    const struct {
        f32 x, foeX, foeFeet;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {551.4f, 552.9f, kFloor + 3.0f, 1, true, "right of the pit, a body coming down beside him"},
        {543.5f, 541.7f, kFloor, -1, true, "left of the pit, a body standing beside him"},
        {551.4f, kAway, kFloor, 1, false, "right of the pit, the body far off"},
        {553.0f, 554.5f, kFloor + 3.0f, 1, false, "in the floor's middle, a body coming down beside him"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(kAway, kFloor + stand + 0.05f, 0.0f));
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        MoveHero(person, tbVector3(c.foeX, c.foeFeet + stand, 0.0f));
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kDropRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// Pressed in the air, the whip fighter's drop may be moved before the plunge by more than his
// drift: in a blow's recovery window the burst first steers him the row's way, and a body beside
// him pushes him off it through the hang. Over the citadel's left gap (the left platform's end at
// 521.4, the floor's at 523) drifting toward the floor, a drop toward a foe behind him is lost in
// that window and goes outside it or toward the floor; over the floor 0.9 short of the middle
// pit's left lip (544.6), with a body standing beside him on the side away from the pit, it is
// lost, and goes with that body far off or with both in the floor's middle. A body standing under
// him, where his box comes down on its own, shoves the plunge off it: over the left gap 0.3 short
// of the floor's end, a foe standing on its corner shoves him back down the gap.
TEST_F(BattleAIOpponentTest, TheWhipFighterDropsInTheAirWhereNoBurstNorBodyBesideMovesHimOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kAway = 560.0f, kWindow = 0.5f, kDriftToFloor = 9.8f;
    const f32 stand = BattleAINavigator::MoverOf(person).halfHeight;
    const struct {
        f32 x, feet, vx;
        bool window;
        f32 foeX;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {522.9f, -7.9f, kDriftToFloor, true, kAway, -1, true, "over the left gap, a burst back toward a foe"},
        {522.9f, -7.9f, kDriftToFloor, true, kAway, 1, false, "over the left gap, a burst on toward the floor"},
        {522.9f, -7.9f, kDriftToFloor, false, kAway, -1, false, "over the left gap, outside a recovery window"},
        {543.7f, -10.5f, 0.0f, false, 542.1f, -1, true, "by the pit's left lip, a body beside him away from it"},
        {543.7f, -10.5f, 0.0f, false, kAway, -1, false, "by the pit's left lip, the body far off"},
        {540.5f, -10.5f, 0.0f, false, 538.9f, -1, false, "over the floor's middle, a body beside him"},
        {522.7f, -4.3f, 0.0f, false, 523.5f, 1, true, "over the left gap by the floor's end, a foe on its corner"},
        {522.7f, -4.3f, 0.0f, false, kAway, 1, false, "over the left gap by the floor's end, the foe far off"},
        {540.5f, -4.3f, 0.0f, false, 540.9f, 1, false, "over the floor's middle, a foe under him"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(kAway, kFloor + stand + 0.05f, 0.0f));
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        MoveHero(person, tbVector3(c.foeX, kFloor + stand, 0.0f));
        computer->SetHorizontalSpeed(c.vx);
        computer->SetRecoveryWindow(c.window ? kWindow : 0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kDropRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
    computer->SetRecoveryWindow(0.0f);
}

// The whip fighter's swing pulls and pushes him on about 17 the way it is swung before its ball
// comes back: swung at a foe knocked off past the citadel's ends it flung him out past the
// arena's end, where the ball fell short. On the floor by the right gap (the floor's end at 571,
// the right platform's outer end at 575) a swing right is lost and one left along the floor is
// not, nor one left from the right block (563 to 567.8, top -7.2), which ends over the platform
// over the middle pit (541.4 to 552.6, top -7.2); one right from the block is. In the air it is
// judged so too, and down the right side gap one swung at the floor's face comes back off it and
// out past the platform: no way back.
TEST_F(BattleAIOpponentTest, TheWhipFighterSwingsNowhereItsSwingFlingsHimOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kBlockTop = -7.2f;
    const std::vector<RowPlace> places = {
        {565.5f, kBlockTop, true, 1, true, "on the right block, swung right"},
        {565.5f, kBlockTop, true, -1, false, "on the right block, swung left over the platform"},
        {569.5f, kFloor, true, -1, false, "on the floor by the right gap, swung left along the floor"},
        {570.0f, kFloor, true, 1, true, "on the floor by the right gap, swung right"},
        {570.0f, -9.0f, false, 1, true, "in the air over the floor by the right gap, swung right"},
        {571.8f, -14.3f, false, -1, true, "down the right side gap, swung left at the floor's face"},
    };
    for (const RowPlace& c : places) {
        // Each set down from a stand with nothing held: his brain's free update may start a jump.
        computer->GetAIInput().ReleaseAll();
        ExpectRowLostAt(computer, btRadar::kSwingRow, {c});
    }
}

// The whip fighter's lash in the air stops his drift across: while it runs only the stick moves
// him, and the brain holds it the row's way only to turn him to the foe. Over the citadel's middle
// pit (544.6 to 549.4) it is lost, over the floor it goes; just past the floor's right end (571),
// over the right platform's inner corner (572.6) below the floor's top, a lash turned back toward a
// foe on the floor is lost and one toward the platform is not.
TEST_F(BattleAIOpponentTest, TheWhipFighterLashesInTheAirNowhereItHoldsHimOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kBelowFloor = -13.4f;
    const std::vector<RowPlace> places = {
        {547.0f, -10.0f, false, 1, true, "over the middle pit"},
        {540.0f, -10.0f, false, 1, false, "over the floor"},
        {572.5f, kBelowFloor, false, -1, true, "past the floor's right end, turned back toward the floor"},
        {572.5f, kBelowFloor, false, 1, false, "past the floor's right end, turned toward the platform"},
    };
    ExpectRowLostAt(computer, btRadar::kLashRow, places, true);
}

// The turn leaves him drifting at his run speed, and a lash in the air that comes down before it
// ends slides on at that speed. Over the citadel's left platform (519 to 521.4, top -14.4) a unit
// and a half above it, drifting right toward the floor (from 523) across the side gap, a lash
// either starts (the lash, or the power-up's charge, whose press is a lash in the air) slides him
// off the platform's end and is lost; over the floor's middle (537.4 to 544.6) the same drift slides on over ground.
TEST_F(BattleAIOpponentTest, TheWhipFightersLashInTheAirIsReadAlongTheSlideWhereItComesDown) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    const f32 run = computer->GetMovement().maxRunSpeed;
    const struct {
        f32 x, feet;
        bool lost;
        const char* why;
    } cases[] = {
        {519.8f, -12.8f, true, "over the left platform, drifting toward its end"},
        {539.0f, -11.2f, false, "over the floor's middle"},
    };
    for (const auto& c : cases) {
        for (const int32 row : {btRadar::kLashRow, btRadar::kElectrifyRow}) {
            SetDownForARowQuestion(computer, c.x, c.feet, false);
            ASSERT_FALSE(computer->IsOnGround()) << c.why;
            computer->GetAIInput().ReleaseAll();
            tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(run, 0.0f, 0.0f));
            EXPECT_EQ(computer->IsAIRowLost(row, 1), c.lost) << c.why << ", row " << row;
        }
    }
}

// In a blow's recovery window the whip fighter's swing bursts first, and the grapple turns him to
// the stick held as the burst ends, by then the brain's steer and not the row's way: on the
// citadel's floor by the right gap (the floor's end at 571, the right platform's outer end at 575)
// a swing left along the floor is lost there, as one right is; from the platform over the middle
// pit (541.4 to 552.6, top -7.2) either way ends over a block (526.2 to 531 and 563 to 567.8, tops
// -7.2) and goes.
TEST_F(BattleAIOpponentTest, TheWhipFighterSwingsInABlowsWindowNowhereEitherWayFlingsHimOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kMiddleTop = -7.2f, kWindow = 0.5f;
    constexpr int32 kSetDownTries = 3;
    const std::vector<RowPlace> places = {
        {569.5f, kFloor, true, -1, true, "on the floor by the right gap, swung left along the floor"},
        {569.5f, kFloor, true, 1, true, "on the floor by the right gap, swung right"},
        {547.0f, kMiddleTop, true, 1, false, "on the platform over the middle pit, swung right"},
        {547.0f, kMiddleTop, true, -1, false, "on the platform over the middle pit, swung left"},
    };
    for (const RowPlace& c : places) {
        // Each set down from a stand with nothing held, and again where his brain's free update
        // started a jump.
        for (int32 tries = 0; tries < kSetDownTries && (tries == 0 || computer->IsOnGround() != c.landed); ++tries) {
            computer->GetAIInput().ReleaseAll();
            SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        }
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        computer->SetRecoveryWindow(kWindow);
        EXPECT_EQ(computer->IsAIRowLost(btRadar::kSwingRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->SetRecoveryWindow(0.0f);
    }
}

// The way back's up-and-special is the whip fighter's swing (after the burst, within its
// window): knocked down beside a side platform's inner end (the left one 519 to 521.4, the right
// one 572.6 to 575, tops -14.4), swung toward it, it flung him out past the arena's end and the
// ball fell back short of the platform's outer end. He presses no way back that swings so, the
// way the stick is held nor the way the press holds it, toward the ledge it steers for: there,
// with the stick held toward the floor, that is the platform's end beside him. Past the right
// platform's outer end the swing back over the floor goes, not with the stick still held out.
TEST_F(BattleAIOpponentTest, TheWhipFighterPressesNoWayBackThatSwingsHimOutPastTheCitadelsEnds) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    const struct {
        f32 x;
        int32 stick;
        bool recovers;
        const char* why;
    } cases[] = {
        {521.6f, B::kButton_Left, false, "over the left platform's inner end, the stick out past it"},
        {521.6f, B::kButton_Right, false, "over the left platform's inner end, the stick toward the floor"},
        {572.5f, B::kButton_Right, false, "over the right platform's inner end, the stick out past it"},
        {572.5f, B::kButton_Left, false, "over the right platform's inner end, the stick toward the floor"},
        {578.5f, B::kButton_Left, true, "past the right platform's outer end, the stick back toward it"},
        {578.5f, B::kButton_Right, false, "past the right platform's outer end, the stick still held out"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, -14.0f, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->CanAIRecover(), c.recovers)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The diver's slam rises for 0.28 s, drifting him on with the stick held (pressed on the ground
// it jumps first), and then plunges straight down from wherever that leaves him: it is not
// started where that plunge comes down a fall that kills, past an end or beside a wall that
// stopped the drift (the citadel's middle pit, 544.6 to 549.4 under the floor's top at -12.8,
// and the side gap between the floor's left end at 523 and the left platform, 519 to 521.4 at
// -14.4). One begun over the void already is the way back's; one along the one-way platform over
// the pit (541.4 to 552.6, top -7.2) comes down on it.
TEST_F(BattleAIOpponentTest, TheDiverStartsNoSlamWhosePlungeComesDownAFallThatKills) {
    auto* computer = StartCitadelComputer<btRirozudoRuzeze>(btFighterFactory::kDiver - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f, kPitPlatform = -7.2f;
    const std::vector<RowPlace> places = {
        {541.5f, kFloor, true, 1, true, "on the floor 3.1 short of the pit, toward it"},
        {541.5f, kFloor, true, -1, false, "the same, away from it"},
        {536.0f, kFloor, true, 1, false, "farther from the pit than the drift goes"},
        {520.8f, kPlatform, true, 1, true, "on the left platform toward the floor's face"},
        {525.2f, -9.0f, false, -1, true, "over the floor's left end, toward the gap"},
        {525.2f, -9.0f, false, 1, false, "the same, along the floor"},
        {547.0f, -10.0f, false, 1, false, "over the pit already"},
        {546.0f, kPitPlatform, true, 1, false, "on the one-way platform over the pit, along it"},
        {546.0f, kPitPlatform, true, -1, false, "the same, the other way"},
    };
    ExpectRowLostAt(computer, btRirozudoRuzeze::kRowSlam, places, true);
}

// The diver's slam drifts him the way his stick is held, whatever way the row was chosen, in
// the air and on the ground (where it jumps first): over the citadel's floor 1.2 short of its
// middle pit (544.6 to 549.4), or standing on it 2.6 short, a slam at a foe behind him with the
// stick still held toward the pit plunges into it; one with the stick held his way, or let go,
// comes down on the floor.
TEST_F(BattleAIOpponentTest, TheDiverStartsNoSlamWhoseHeldStickDriftsItOverThePit) {
    auto* computer = StartCitadelComputer<btRirozudoRuzeze>(btFighterFactory::kDiver - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kAirX = 543.4f, kAirY = -12.3f, kFloorX = 542.0f, kFloorY = -12.8f;
    const struct {
        bool ground;
        int32 stick;
        bool lost;
        const char* why;
    } cases[] = {
        {false, B::kButton_Right, true, "in the air, the stick held toward the pit"},
        {false, B::kButton_Left, false, "in the air, the stick held the row's way"},
        {false, kNoStick, false, "in the air, the stick let go"},
        {true, B::kButton_Right, true, "on the floor, the stick held toward the pit"},
        {true, B::kButton_Left, false, "on the floor, the stick held the row's way"},
        {true, kNoStick, false, "on the floor, the stick let go"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.ground ? kFloorX : kAirX, c.ground ? kFloorY : kAirY, c.ground);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.ground) << c.why;
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(btRirozudoRuzeze::kRowSlam, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The diver's recovery move is the anchor thrown straight up, which holds him still where he is
// until it sticks or comes back. A hair past a lip at its top's height (the citadel's middle pit's
// right lip at 549.4 and the floor's left end at 523, tops -12.8), the stick's drift alone puts
// his box back on the corner: the anchor is not pressed there. Farther out, well under the top,
// flown out fast, or with a foe's body against him from the lip's side (its push carries him on
// out), it is.
TEST_F(BattleAIOpponentTest, TheDiverThrowsNoRecoveryAnchorAHairPastALipAtItsTopsHeight) {
    auto* computer = StartCitadelComputer<btRirozudoRuzeze>(btFighterFactory::kDiver - 1, 4800u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    constexpr f32 kLevel = -12.8f, kUnder = -13.4f, kPitLip = 549.4f, kFloorEnd = 523.0f, kFoeAway = 540.0f;
    constexpr f32 kHair = 0.05f, kFartherOut = 0.5f, kFlownOut = -5.0f;
    const BattleNavMover self = BattleAINavigator::MoverOf(computer), foe = BattleAINavigator::MoverOf(person);
    // His box's edge a hair off the corner; a foe's box against his from over the floor.
    const f32 pastRight = kPitLip - self.FeetHalfWidth() - kHair, pastLeft = kFloorEnd + self.FeetHalfWidth() + kHair;
    const f32 against = pastRight + self.FeetHalfWidth() + foe.FeetHalfWidth() + kHair;
    const struct {
        f32 x, feet, vx, foeX;
        bool recovers;
        const char* why;
    } cases[] = {
        {pastRight, kLevel, 0.0f, kFoeAway, false, "a hair past the pit's right lip, level with its top"},
        {pastLeft, kLevel, 0.0f, kFoeAway, false, "a hair past the floor's left end, level with its top"},
        {pastRight - kFartherOut, kLevel, 0.0f, kFoeAway, true, "0.5 farther out over the pit"},
        {pastRight, kUnder, 0.0f, kFoeAway, true, "a hair past the lip, well under its top"},
        {pastRight, kLevel, kFlownOut, kFoeAway, true, "a hair past the lip, flown out fast"},
        {pastRight, kLevel, 0.0f, against, true, "a hair past the lip, a foe against him from the floor"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(c.foeX, kLevel + foe.halfHeight, 0.0f));
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->SetHorizontalSpeed(c.vx);
        EXPECT_EQ(computer->CanAIRecover(), c.recovers)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y << ", foe at "
            << person->GetPosition().x;
        // An anchor the free frame threw plays out before the next place.
        computer->GetBrain()->SetHeld(true);
        for (int32 f = 0; f < 120 && computer->GetState().GetState() >= btPlayer::kStateFirstOwn; ++f) StepFrames(1);
    }
}

// With his anchor out the slam's press is the anchor's: the special held pulls him after it and,
// let go, throws him on past it. Hung 3.7 over the citadel's floor 4 short of its middle pit
// (544.6 to 549.4), the anchor thrown toward the pit, the slam pressed so carried him 7.1 on and
// into it, where the slam itself would come down on the floor; thrown at the face of the left
// block (526.2 to 531, up to -7.2), the block stops the pull over the floor. A foe against him on
// the floor by its left end (523, the side gap beyond) shoves a slam at it back over the gap.
TEST_F(BattleAIOpponentTest, TheDiverStartsNoSlamThatBecomesAPullOrAShoveOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btRirozudoRuzeze>(btFighterFactory::kDiver - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    using R = btRirozudoRuzeze;
    constexpr int32 kNoAnchor = -1;
    constexpr f32 kHung = -9.1f;
    const struct {
        f32 x;
        int32 throwStick;
        bool lost;
        const char* why;
    } cases[] = {
        {540.6f, kNoAnchor, false, "no anchor out: the slam itself"},
        {540.6f, B::kButton_Right, true, "the anchor thrown toward the pit"},
        {533.5f, B::kButton_Left, false, "the anchor thrown at the block's face"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, kHung, false);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        if (c.throwStick != kNoAnchor) {
            computer->GetBrain()->SetHeld(true);
            computer->GetAIInput().ReleaseAll();
            computer->GetAIInput().Press(c.throwStick);
            computer->SetSpecialCooldown(0.0f);
            ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special)) << c.why;
            StepFrames(1);
            // A free frame, in which the brain reads the arena as the body hung from the gun.
            computer->GetBrain()->SetHeld(false);
            StepFrames(1);
            ASSERT_EQ(computer->GetState().GetState(), R::kStateAnchorFire) << c.why;
        }
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        computer->GetAIInput().ReleaseAll();
        EXPECT_EQ(computer->IsAIRowLost(R::kRowSlam, 1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        // The gun's throw played out before the next place.
        computer->GetBrain()->SetHeld(true);
        for (int32 f = 0; f < 120 && computer->GetState().GetState() >= btPlayer::kStateFirstOwn; ++f) StepFrames(1);
    }
    // On the floor 0.3 in from its left end, a foe's body against him on the right, or 2 off.
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    constexpr f32 kFloor = -12.8f, kByTheEnd = 523.3f, kOff = 2.0f;
    const BattleNavMover self = BattleAINavigator::MoverOf(computer), foe = BattleAINavigator::MoverOf(person);
    const f32 touching = self.halfWidth - self.margin + foe.halfWidth - foe.margin;
    for (const bool against : {true, false}) {
        MoveHero(person, tbVector3(kByTheEnd + touching + (against ? 0.0f : kOff), kFloor + foe.halfHeight, 0.0f));
        SetDownForARowQuestion(computer, kByTheEnd, kFloor, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_TRUE(computer->IsOnGround());
        computer->GetAIInput().ReleaseAll();
        EXPECT_EQ(computer->IsAIRowLost(R::kRowSlam, 1), against)
            << (against ? "a foe against him" : "a foe 2 off") << " at " << computer->GetPosition().x << ", foe at "
            << person->GetPosition().x;
    }
}

// The diver's anchor fired in the air holds him still until it sticks or comes back: on a route's
// jump from the citadel's left platform (519 to 521.4, top -14.4) to the floor beyond the side gap
// (523 to 526.2, top -12.8) it struck nothing, and the steer on toward the floor took him into the
// gap. Every anchor row is lost on that jump, straight over the platform as it leaves; the shot,
// which keeps his drift, is not. Steered by the navigator alone.
TEST_F(BattleAIOpponentTest, TheDiverFiresNoAnchorOnARoutesJumpAcrossTheVoid) {
    StartStockMatch(btFighterFactory::kDiver - 1, 0, 9, 4800u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRirozudoRuzeze*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kLeftPlatform = -14.4f, kPlatformRight = 521.4f;
    using R = btRirozudoRuzeze;
    const tbVector3 personAt(525.0f, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f);
    const tbVector3 computerAt(519.8f, kLeftPlatform + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    SetDownStanding(person, computer, personAt, computerAt);
    for (int32 row : {R::kRowAnchor, R::kRowAnchorUp, R::kRowAnchorCaught, R::kRowAnchorNearBubble})
        EXPECT_FALSE(computer->IsAIRowLost(row, 1)) << "standing, row " << row;
    ASSERT_TRUE(StartRouteFlight(person, computer, personAt, computerAt)) << "no route's jump toward the floor";
    ASSERT_LT(computer->GetPosition().x, kPlatformRight) << "the jump starts over the platform";
    for (int32 row : {R::kRowAnchor, R::kRowAnchorUp, R::kRowAnchorCaught, R::kRowAnchorNearBubble})
        EXPECT_TRUE(computer->IsAIRowLost(row, 1)) << "row " << row;
    EXPECT_FALSE(computer->IsAIRowLost(R::kRowShot, 1));
    computer->GetBrain()->SetHeld(false);
}

// The dark digger's slash in the air holds him where it starts: on a route's jump from the
// citadel's right platform (572.6 to 575, top -14.4) to the floor beyond the side gap (its right
// end at 571, top -12.8), the steer on toward the floor from where the slash let him go came
// down in the gap. The slash is lost on that jump, straight over the platform as it leaves.
TEST_F(BattleAIOpponentTest, TheDarkDiggerSlashesNotInTheAirOnARoutesJumpAcrossTheVoid) {
    StartStockMatch(btFighterFactory::kDarkDigger - 1, 0, 9, 5200u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btDoderUvedir*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kPlatformLeft = 572.6f;
    const tbVector3 personAt(566.0f, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f);
    const tbVector3 computerAt(573.8f, kRightPlatform + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    SetDownStanding(person, computer, personAt, computerAt);
    EXPECT_FALSE(computer->IsAIRowLost(btDoderUvedir::kDigSlashRow, -1)) << "standing";
    ASSERT_TRUE(StartRouteFlight(person, computer, personAt, computerAt)) << "no route's jump toward the floor";
    ASSERT_GT(computer->GetPosition().x, kPlatformLeft) << "the jump starts over the platform";
    EXPECT_TRUE(computer->IsAIRowLost(btDoderUvedir::kDigSlashRow, -1)) << "on the route's jump";
    computer->GetBrain()->SetHeld(false);
}

// The dark knight's dive kick hops back and dives on along its slope until it comes down: from
// the citadel's left block (526.2 to 531, top -7.2), on a jump or high over it, a dive left
// clears the floor's end and the left platform and is lost; from over the top platform it comes
// down on that platform. On a jump from the right platform (572.6 to 575, top -14.4) toward the
// floor's end (571, top -12.8), a dive left meets the floor's face below its top and runs down it
// into the side gap between them.
TEST_F(BattleAIOpponentTest, TheDarkKnightDivesOnlyWhereHisDiveComesDownOnGround) {
    StartStockMatch(btFighterFactory::kDarkKnight - 1, 0, 9, 4900u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kBlockTop = -7.2f;
    const std::vector<RowPlace> places = {
        {527.0f, kBlockTop, true, -1, true, "standing on the left block, left"},
        {525.1f, -1.7f, false, -1, true, "on a jump off the left block, left"},
        {547.0f, 4.0f, false, 1, false, "over the top platform, right"},
    };
    ExpectRowLostAt(computer, btDarkRirir::kAIDiveRow, places);
    // The dive's own reckoning from exact places over the right platform, feet 0.8 over the floor's top (a
    // set-down drifts the body by more than the places apart): each ends down the gap.
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    for (f32 x : {573.2f, 573.6f})
        EXPECT_TRUE(btDarkRirir::IsAIDiveLost(navigator, x, -12.0f, -1.0f)) << "from over the right platform at " << x;
}

// The dark knight's kick lands sliding on 1.2 the way he dived. Pressed on the citadel with his
// middle 2.3 over the floor's top, a dive left from over the side gap comes down on the left
// platform (519 to 521.4, top -14.4) 0.4 inside its outer end and slides off it; a dive right
// from over the platform's outer half comes down 0.4 past its inner corner, still held, and
// slides down the gap. A dive left that comes down 1.4 inside the outer end slides to a stop on
// the platform.
TEST_F(BattleAIOpponentTest, TheDarkKnightDivesNotWhereHisKickSlidesHimOffTheEnd) {
    StartStockMatch(btFighterFactory::kDarkKnight - 1, 0, 9, 4900u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    struct Dive {
        f32 x, y, way;
        bool lost;
        const char* why;
    };
    const Dive dives[] = {
        {521.75f, -10.5f, -1.0f, true, "left, from over the gap"},
        {519.5f, -10.5f, 1.0f, true, "right, from over the platform's outer half"},
        {522.5f, -10.5f, -1.0f, false, "left, from farther over the gap"},
    };
    for (const Dive& d : dives)
        EXPECT_EQ(btDarkRirir::IsAIDiveLost(navigator, d.x, d.y - half, d.way), d.lost) << d.why;
}

// The dark knight's kick starts a frame after the press, moving on as he moved, and a wall its hop
// back runs into stops the hop dead, rise and all. Falling against the citadel's right block (its
// face at 567.8, top -7.2), a dive right goes off from where he is and comes down on the floor's
// right end (571, top -12.8), whose landing slide takes him down the side gap: lost. At rest at
// the same place it goes off higher, clears the gap and slides to a stop on the right platform
// (572.6 to 575, top -14.4); low against the wall it comes down on the floor short of the end.
TEST_F(BattleAIOpponentTest, TheDarkKnightDivesNotOffAWallThatStopsHisHopAboveTheFloorsEnd) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    constexpr f32 kWallX = 568.51f, kHigh = -8.0f, kLow = -10.3f, kFalling = -25.6f;
    const struct {
        f32 feet, vy;
        bool lost;
        const char* why;
    } cases[] = {
        {kHigh, kFalling, true, "falling against the wall, down on the floor's end"},
        {kHigh, 0.0f, false, "at rest against the wall, over the gap onto the platform"},
        {kLow, kFalling, false, "low against the wall, down on the floor short of its end"},
    };
    for (const auto& c : cases) {
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, kWallX, c.feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, c.vy, 0.0f));
        EXPECT_EQ(computer->IsAIRowLost(btDarkRirir::kAIDiveRow, 1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// In a blow's recovery window the dark knight's dive row bursts first and the kick goes off after
// the burst. On the way up over the citadel's left gap (between the left platform, 519 to 521.4
// with its top at -14.4, and the floor's left end at 523), a dive left pressed there comes down on
// the platform, but out of a burst it goes off higher, flies past the platform's outer end and is
// lost; with no window open it is read as before.
TEST_F(BattleAIOpponentTest, TheDarkKnightReadsADiveOutOfABurstFromWhereTheBurstLeavesHim) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    constexpr f32 kOverGapX = 522.44f, kRising = 29.0f, kDriftLeft = -9.8f;
    const f32 feet = -9.69f - BattleAINavigator::MoverOf(computer).halfHeight;
    const struct {
        f32 window;
        bool lost;
        const char* why;
    } cases[] = {
        {0.5f, true, "out of a burst, past the platform's end"},
        {0.0f, false, "with no window open, down on the platform"},
    };
    for (const auto& c : cases) {
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, kOverGapX, feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(kDriftLeft, kRising, 0.0f));
        computer->SetRecoveryWindow(c.window);
        EXPECT_EQ(computer->IsAIRowLost(btDarkRirir::kAIDiveRow, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The dark knight's throw pressed in the air while his boomerang still flies only recalls it: the
// stagger takes his air jump for its time while the stick held drifts him at his run speed. By
// the citadel's middle pit (544.6 to 549.4 under the floor's top at -12.8) it is lost over the
// pit, just under its lip with the stick toward the lip's wall, and over the right lip with the
// stick held toward the pit (where his brain's own press of the special is let go too); with the
// stick let go or held along the floor there, it is not. With no boomerang out the press is the
// air throw, which this reading leaves alone.
TEST_F(BattleAIOpponentTest, TheDarkKnightRecallsNoBoomerangInTheAirWhereTheStaggerDropsHimIntoThePit) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kOverPitX = 546.7f, kOverLipX = 549.9f, kOverLip = -11.7f;
    ASSERT_TRUE(ThrowDarkKnightBoomerangFromTheTop(computer)) << "no boomerang thrown";
    const struct {
        f32 x, feet;
        int32 stick;
        bool lost;
        const char* why;
    } cases[] = {
        {kOverPitX, -11.5f, kNoStick, true, "over the pit"},
        {545.9f, -13.0f, B::kButton_Left, true, "just under the left lip, the stick toward its wall"},
        {kOverLipX, kOverLip, B::kButton_Left, true, "over the right lip, the stick toward the pit"},
        {kOverLipX, kOverLip, kNoStick, false, "over the right lip, the stick let go"},
        {kOverLipX, kOverLip, B::kButton_Right, false, "over the right lip, the stick along the floor"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        ASSERT_TRUE(computer->GetBoomerang()) << c.why << ": the boomerang is back";
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(btDarkRirir::kAIThrowRow, 1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().Press(B::kButton_Item);
        computer->KeepAIRecallOffLostFall();
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Item), !c.lost) << c.why << ": the special";
    }
    // Back where he threw it he catches it.
    SetDownForARowQuestion(computer, kCitadelTopX, kCitadelTop, true);
    computer->GetBrain()->SetHeld(true);
    for (int32 i = 0; i < 600 && computer->GetBoomerang(); ++i) StepFrames(1);
    ASSERT_FALSE(computer->GetBoomerang()) << "the boomerang never came back";
    SetDownForARowQuestion(computer, kOverPitX, -11.5f, false);
    EXPECT_FALSE(computer->IsAIRowLost(btDarkRirir::kAIThrowRow, 1)) << "the air throw over the pit";
}

// The dark knight's pulse in the air holds his fall, lifts him a little and lets him fall, the stick
// drifting him at his run speed all the while. Over the citadel's floor by the middle pit's right
// lip (549.4, top -12.8), with the stick toward the pit it carries him out over the pit, where no
// fall comes back: lost, and his brain's press of the special is let go. Let go, or along the
// floor, the stick leaves him over it. In a blow's recovery window the press bursts first and the
// pulse starts where the burst's frames take him: from farther in, lost only out of a burst.
TEST_F(BattleAIOpponentTest, TheDarkKnightPulsesNotInTheAirWhereTheDriftCarriesHimOverThePit) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kByLipX = 549.9f, kInX = 551.3f, kLow = -11.6f, kHigh = -9.9f;
    constexpr f32 kFalling = -18.0f;
    ASSERT_TRUE(ThrowDarkKnightBoomerangFromTheTop(computer)) << "no boomerang thrown";
    const struct {
        f32 x, feet;
        int32 stick;
        f32 window;
        bool lost;
        const char* why;
    } cases[] = {
        {kByLipX, kLow, B::kButton_Left, 0.0f, true, "by the lip, the stick toward the pit"},
        {kByLipX, kLow, kNoStick, 0.0f, false, "by the lip, the stick let go"},
        {kByLipX, kLow, B::kButton_Right, 0.0f, false, "by the lip, the stick along the floor"},
        {kInX, kHigh, B::kButton_Left, 0.5f, true, "farther in out of a burst, the stick toward the pit"},
        {kInX, kHigh, B::kButton_Left, 0.0f, false, "farther in with no window open, the stick toward the pit"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        btDarkRirirBoomerang* boomerang = computer->GetBoomerang();
        ASSERT_TRUE(boomerang) << c.why << ": the boomerang is back";
        boomerang->RequestState(btDarkRirirBoomerang::kState_EmbeddedWall);
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kFalling, 0.0f));
        computer->SetRecoveryWindow(c.window);
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(btDarkRirir::kAIThrowRow, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().Press(B::kButton_Item);
        computer->KeepAIRecallOffLostFall();
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Item), !c.lost) << c.why << ": the special";
    }
    computer->SetRecoveryWindow(0.0f);
}

// The dark knight's way back presses his dive as soon as his brain reads him off ground, and the
// graph's body carries the broad phase's margin under his feet: falling a hair over the citadel's
// right platform (572.6 to 575, top -14.4) it reads as under the top, and the dive left toward the
// floor hops back and comes down in the side gap, where the fall alone lands on the platform: the
// press is let go, but not where a speed across still carries him away from the stick, which the
// fall's drift leaves out. Over the middle pit (544.6 to 549.4) the dive is lost and so is the
// fall: it is kept, as it is over the floor, where it comes down on the floor.
TEST_F(BattleAIOpponentTest, TheDarkKnightsWayBackLetsGoOfALostDiveWhereTheFallAloneLands) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kSinking = -5.0f, kCarriedOut = 6.0f;
    const struct {
        f32 x, feet, vx;
        bool letGo;
        const char* why;
    } cases[] = {
        {572.8f, -14.46f, 0.0f, true, "a hair over the right platform"},
        {546.6f, -12.4f, 0.0f, false, "over the middle pit"},
        {560.0f, -10.0f, 0.0f, false, "over the floor"},
        {572.8f, -14.46f, kCarriedOut, false, "a hair over the right platform, carried away from the stick"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        ASSERT_LT(computer->GetBrain()->GetPressRow(), 0) << c.why;
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(c.vx, kSinking, 0.0f));
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(B::kButton_Left);
        EXPECT_EQ(computer->IsAIAirDiveLost(-1.0f), c.letGo)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().Press(B::kButton_Down);
        computer->GetAIInput().Press(B::kButton_Attack);
        computer->KeepAIWayBackDiveOffLostFall();
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Attack), !c.letGo) << c.why << ": the attack";
    }
}

// The dark knight's slash in the air holds off his air jump for its time while the stick held
// drifts him. The citadel's kill boxes lie 2.4 under the middle pit's lips (544.6 and 549.4, top
// -12.8) and under the right platform (572.6 to 575, top -14.4): just under the pit's left lip
// with the stick toward its wall, or just past the platform's outer end with the stick toward it,
// the slash falls into them before it ends. High over the pit, over the floor, or over the lip
// with the stick held along the floor, it does not; on the ground the reading leaves it alone.
TEST_F(BattleAIOpponentTest, TheDarkKnightSlashesNotInTheAirWhereTheSlashFallsIntoAKill) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    const struct {
        f32 x, feet;
        bool landed;
        int32 stick;
        bool lost;
        const char* why;
    } cases[] = {
        {545.9f, -13.0f, false, B::kButton_Left, true, "just under the pit's left lip, the stick toward its wall"},
        {546.5f, -12.6f, false, kNoStick, true, "over the pit at its lips' height, the stick let go"},
        {575.8f, -14.5f, false, B::kButton_Left, true, "past the right platform's end, the stick toward it"},
        {547.0f, -8.0f, false, kNoStick, false, "high over the pit"},
        {541.0f, -12.0f, false, kNoStick, false, "over the floor beside the pit"},
        {550.0f, -12.6f, false, B::kButton_Right, false, "over the right lip, the stick along the floor"},
        {542.0f, -12.8f, true, B::kButton_Right, false, "on the floor beside the pit"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->IsAIRowLost(btDarkRirir::kAISlashRow, c.stick == B::kButton_Right ? 1 : -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// From the ground the dark knight's brain jumps before his dive, and the jump turns him to the stick
// held: the kick goes the way he then faces. On the citadel's floor between the right block (its
// wall at 567.8, top -7.2) and the side gap (571 to 572.6, the right platform beyond it to 575,
// top -14.4), a dive right goes off over the platform and past its end, and a dive left comes down
// on the block: a stick held right against a dive row chosen left is lost, one held left against
// a row chosen right is not. With no dive row pressed his brain's stick is left be.
TEST_F(BattleAIOpponentTest, TheDarkKnightsDiveFromAJumpIsNotTurnedByHisStickOverTheGap) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kX = 569.5f;
    SetDownForARowQuestion(computer, kX, kFloor, true);
    ASSERT_TRUE(computer->IsOnGround());
    computer->GetBrain()->SetHeld(true);
    EXPECT_TRUE(computer->IsAIDiveTurnLost(-1.0f)) << "chosen left, turned right";
    EXPECT_FALSE(computer->IsAIDiveTurnLost(1.0f)) << "chosen right, turned left";
    computer->GetAIInput().ReleaseAll();
    computer->GetAIInput().Press(B::kButton_Right);
    ASSERT_NE(computer->GetBrain()->GetPressRow(), btDarkRirir::kAIDiveRow);
    computer->KeepAIRowToItsWay();
    EXPECT_TRUE(computer->GetAIInput().IsDown(B::kButton_Right)) << "no dive row pressed";
}

// The dark knight's and the dark digger's parry and its miss stand them where they are, and a body
// beside pushes them on through both: on the citadel's floor right of the middle pit (549.4 to
// 556.6, top -12.8; its right end meets a hazard strip), foes walking at them or jumping up into
// them pushed them over the pit's lip from 3.5 to 3.9 inside it. With a body against the right
// there, the parry on the floor or pressed just over it, the brain's press is let go before the
// parry starts; with the body against the left (its push toward the strip, a blow's cost), with no
// body by, or 5.2 inside the lip, they parry. `pushed` (if given) is the fighter's own look.
void BattleAIOpponentTest::ExpectNoParryPushedIntoThePit(btPlayer* computer, const std::function<bool()>& pushed) {
    btPlayer* person = Fighter(0);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kAgainst = 0.05f, kFarOff = 8.0f, kJustOver = 1.0f;
    constexpr int32 kNone = 0;
    const f32 boxes =
        BattleAINavigator::MoverOf(computer).FeetHalfWidth() + BattleAINavigator::MoverOf(person).FeetHalfWidth();
    const struct {
        f32 x;
        bool landed;
        int32 side;
        bool pushed;
        const char* why;
    } cases[] = {
        {552.9f, true, 1, true, "on the floor 3.5 inside the lip, a body against his right"},
        {553.3f, false, 1, true, "just over the floor 3.9 inside the lip, a body against his right"},
        {552.9f, true, -1, false, "a body against his left, pushing him toward the strip"},
        {552.9f, true, kNone, false, "no body by him"},
        {554.6f, true, 1, false, "5.2 inside the lip, a body against his right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const f32 personX = c.side == kNone ? c.x + kFarOff : c.x + f32(c.side) * (boxes + kAgainst);
        const f32 personY = kFloor + BattleAINavigator::MoverOf(person).halfHeight;
        const f32 computerY = kFloor + BattleAINavigator::MoverOf(computer).halfHeight;
        SetDownStanding(person, computer, {personX, personY, 0.0f}, {c.x, computerY, 0.0f});
        // A frame free, in which the brain reads the arena before it is asked; set down over the
        // floor for the parry pressed in the air.
        if (c.landed) {
            computer->GetBrain()->SetHeld(false);
            StepFrames(1);
        } else {
            SetDownForARowQuestion(computer, c.x, kFloor + kJustOver, false);
        }
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        ASSERT_EQ(computer->IsOnGround(), c.landed);
        if (pushed) {
            EXPECT_EQ(pushed(), c.pushed)
                << "at " << computer->GetPosition().x << ", the body at " << person->GetPosition().x;
        }
        // The brain's press, read by the frame's control step.
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().Press(B::kButton_Parry);
        StepFrames(1);
        EXPECT_EQ(computer->GetState().GetState() == btPlayer::kStateParry, !c.pushed);
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
    }
}

TEST_F(BattleAIOpponentTest, TheDarkKnightParriesNotWhereABodyBesideHimWouldPushHimIntoThePit) {
    auto* computer = StartCitadelComputer<btDarkRirir>(btFighterFactory::kDarkKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    ExpectNoParryPushedIntoThePit(computer, [computer] { return computer->IsAIParryPushedOff(); });
}

TEST_F(BattleAIOpponentTest, TheDarkDiggerParriesNotWhereABodyBesideHimWouldPushHimIntoThePit) {
    auto* computer = StartCitadelComputer<btDoderUvedir>(btFighterFactory::kDarkDigger - 1, 5200u);
    ASSERT_TRUE(computer);
    ExpectNoParryPushedIntoThePit(computer, {});
}

// The dark knight's dive kick hops back and up before it dives along its slope, so it flies past a
// foe straight under him. On the alchemy lab, a foe standing on the middle floor (top -12.8) at 0:
// high over it, a dive either way flies wide; from 5.9 to its left, high enough that the slope runs
// down onto it, a dive right does not (every one of them comes down on the floor).
TEST_F(BattleAIOpponentTest, TheDarkKnightDivesOnlyWhereHisDiveMeetsTheFoe) {
    StartStockMatch(btFighterFactory::kDarkKnight - 1, 0, 9, 4900u, GAMESTATE_BATTLE_ALCHEMY_LAB, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f;
    SetDownStanding(person, computer, tbVector3(0.0f, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f),
                    tbVector3(-8.0f, kFloor + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
    ASSERT_EQ(computer->GetBrain()->GetTarget(), person);
    const std::vector<RowPlace> places = {
        {0.4f, -7.8f, false, 1, true, "straight over the foe, right"},
        {0.4f, -7.8f, false, -1, true, "straight over the foe, left"},
        {-5.9f, -4.0f, false, 1, false, "high to the foe's left, right"},
        {-5.9f, -4.0f, false, -1, true, "high to the foe's left, left away from it"},
    };
    for (const RowPlace& c : places) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        EXPECT_FALSE(computer->IsAIRowLost(btDarkRirir::kAIDiveRow, c.way)) << c.why << ": the dive comes down";
        EXPECT_EQ(computer->IsAIRowWide(btDarkRirir::kAIDiveRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The boomerang fighter's spin keeps the speed across he has on the ground and brakes it under its
// friction: come down by the citadel's middle pit's left lip (544.6) with his drift on toward it,
// the spin pressed there slid him into the pit. It is lost where that slide passes such an end;
// moving away from it or from farther off it goes.
TEST_F(BattleAIOpponentTest, TheBoomerangFightersSpinIsLostWhereItSlidesHimIntoTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btRirir>(btFighterFactory::kBoomerangFighter - 1, 4900u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    constexpr f32 kFloor = -12.8f;
    // The foe stands on the same stretch of floor, so that the brain's free update walks him at
    // most.
    MoveHero(person, tbVector3(538.5f, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    const struct {
        f32 x, vx;
        bool lost;
        const char* why;
    } cases[] = {
        {544.0f, 8.0f, true, "0.6 short of the pit's lip, moving toward it"},
        {544.0f, -8.0f, false, "the same, moving away from it"},
        {541.0f, 8.0f, false, "3.6 short of the lip, moving toward it"},
    };
    for (const auto& c : cases) {
        // The free update may start a jump of the brain's own: set down again then.
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        for (int32 again = 0; again < 3 && !computer->IsOnGround(); ++again)
            SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        computer->SetHorizontalSpeed(c.vx);
        EXPECT_EQ(computer->IsAIRowLost(btRirir::kTornadoRow, c.vx < 0.0f ? -1 : 1), c.lost)
            << c.why << " at " << computer->GetPosition().x;
    }
}

// The boomerang fighter's dive kick hops back and dives on along its slope (slower across than
// the dark knight's) until it comes down: pressed in the air high over the citadel's left floor
// (523 to 526.2, top -12.8), a dive left clears the left platform (519 to 521.4) and is lost; from
// over the top platform, or low over the floor right of the middle pit, it comes down on ground.
// Pressed on the ground the brain jumps first: on the floor 1.9 right of the middle pit (549.4) a
// dive left from the jump passes down through the platform over the pit (541.4 to 552.6, top
// -7.2, one-way) and comes down in the pit; from farther off it comes down on the floor. The stick
// held toward the foe steers the dive on across: from 2.1 right of the pit, or 2.8 left of it
// (544.6) toward it, the steered dive comes down in the pit where its slope alone lands it. In
// the air too his body lets one-way tops by: at a jump's height 1 right of the pit, a dive left
// goes down through the platform over it and into the pit.
TEST_F(BattleAIOpponentTest, TheBoomerangFighterDivesOnlyWhereHisDiveComesDownOnGround) {
    StartStockMatch(btFighterFactory::kBoomerangFighter - 1, 0, 9, 4900u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f;
    const std::vector<RowPlace> places = {
        {551.3f, kFloor, true, -1, true, "on the floor 1.9 right of the pit, left"},
        {523.7f, -2.3f, false, -1, true, "high over the left floor's left end, left"},
        {547.0f, 4.0f, false, 1, false, "over the top platform, right"},
        {553.0f, -9.0f, false, -1, false, "low over the floor right of the pit, left"},
        {550.4f, -9.0f, false, -1, true, "at a jump's height 1 right of the pit, left"},
    };
    ExpectRowLostAt(computer, btRirir::kDiveRow, places);
    // Back on the floor (the brain's free updates may have jumped him), farther from the pit.
    computer->GetBrain()->SetHeld(true);
    computer->GetAIInput().ReleaseAll();
    MoveHero(computer, tbVector3(555.0f, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
    for (int32 f = 0; f < 120 && !(computer->IsOnGround() && computer->CanAct()); ++f) StepFrames(1);
    ExpectRowLostAt(computer, btRirir::kDiveRow,
                    {{555.0f, kFloor, true, -1, false, "on the floor 5.6 right of the pit, left"}});
    const struct {
        f32 x;
        int32 way;
        const char* why;
    } steered[] = {{551.5f, -1, "on the floor 2.1 right of the pit, left"},
                   {541.8f, 1, "on the floor 2.8 left of the pit, right"}};
    for (const auto& c : steered) {
        // The free update may start a jump of the brain's own: set down again then.
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        for (int32 again = 0; again < 3 && !computer->IsOnGround(); ++again)
            SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        EXPECT_TRUE(computer->IsAIRowLost(btRirir::kDiveRow, c.way)) << c.why << " at " << computer->GetPosition().x;
    }
}

// The boomerang fighter's dive turns to the stick held as it goes off, whatever way the brain's
// dive row was read: on the citadel's floor 2.1 right of the middle pit's right lip (549.4, top
// -12.8; the one-way platform over the pit, top -7.2, lets the dive by), a row chosen right at a
// foe there with the brain's steer back held left went off left into the pit. While the row is
// pressed his hook lets go of a stick held against it where the turned dive is lost; a stick held
// the row's way, one held against it where the turned dive comes down on the floor (5.6 from the
// lip), or a stick with no dive row pressed, is left be.
TEST_F(BattleAIOpponentTest, TheBoomerangFightersDiveRowIsNotTurnedByHisStickIntoThePit) {
    auto* computer = StartCitadelComputer<btRirir>(btFighterFactory::kBoomerangFighter - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kNear = 551.5f, kFar = 555.0f;
    const struct {
        f32 x;
        int32 way, stick;
        bool row, letGo;
        const char* why;
    } cases[] = {
        {kNear, 1, B::kButton_Left, true, true, "by the pit, chosen right, the stick held left"},
        {kNear, -1, B::kButton_Right, true, false, "by the pit, chosen left, the stick held right"},
        {kNear, 1, B::kButton_Right, true, false, "by the pit, the stick held the row's way"},
        {kFar, 1, B::kButton_Left, true, false, "farther from the pit, the stick held left"},
        {kNear, 1, B::kButton_Left, false, false, "by the pit, no dive row pressed"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        for (int32 again = 0; again < 3 && !computer->IsOnGround(); ++again)
            SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        computer->GetBrain()->SetHeld(true);
        if (c.row) computer->GetBrain()->StartRowForTest(btRirir::kDiveRow, c.way);
        ASSERT_EQ(computer->GetBrain()->GetPressRow() == btRirir::kDiveRow, c.row) << c.why;
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(c.stick);
        computer->KeepAIRowToItsWay();
        EXPECT_EQ(computer->GetAIInput().IsDown(c.stick), !c.letGo)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetBrain()->SetHeld(false);
    }
}

// The hat knight's cane hop, held as his hook holds it, steers straight at the foe all the way
// down: from over the citadel's side platforms (519 to 521.4 and 572.6 to 575, top -14.4) at a
// foe on the floor's end beyond the side gap (the floor's ends 523 and 571, top -12.8), falling
// as fast as he was seen to, it crosses the gap below the floor's top and comes down against its
// face, though straight down lands on the platform. At a foe on the platform, or over the floor
// at a foe on it, it comes down on the ground.
TEST_F(BattleAIOpponentTest, TheHatKnightsHopSteeredAtAFoeAcrossASideGapCountsAsLost) {
    StartStockMatch(btFighterFactory::kHatKnight - 1, 0, 9, 4900u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    auto* computer = dynamic_cast<btHat*>(Fighter(1));
    auto* person = dynamic_cast<btHat*>(Fighter(0));
    ASSERT_TRUE(computer && person && computer->GetBrain());
    // A foe that tosses no teacups: the hop at it is the brain's, not the plan's.
    person->SetForm(btHat::kForm_Military);
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    constexpr f32 kFloor = -12.8f;
    const struct {
        f32 x, y, vy, foe;
        bool lost;
        const char* why;
    } cases[] = {
        {572.5f, -10.8f, -34.0f, 570.0f, true, "over the right platform's left end, at a foe left of the gap"},
        {519.1f, -5.7f, -4.6f, 523.7f, true, "over the left platform, at a foe right of the gap"},
        {519.1f, -5.7f, -4.6f, 520.0f, false, "over the left platform, at a foe on it"},
        {552.0f, -7.6f, -4.6f, 554.0f, false, "over the floor right of the middle pit, at a foe on it"},
    };
    for (const auto& c : cases) {
        // Set down a frame above the place, falling at the speed seen there; the brain reads the
        // arena again on that frame, as it steers.
        MoveHero(person, tbVector3(c.foe, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        const f32 frame = 1.0f / 60.0f;
        MoveHero(computer, tbVector3(c.x, c.y - c.vy * frame, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, c.vy, 0.0f));
        StepFrames(1);
        ASSERT_TRUE(navigator.GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->IsAIHopFallDeadly(*computer->GetBrain(), person), c.lost)
            << c.why << " from " << computer->GetPosition().x << "," << computer->GetPosition().y << " vy "
            << computer->VelocityY();
    }
}

// The fancy hat knight's recovery move, the saucer, holds him still across while he throws it and,
// come down in it, slides him on: off the arena it waits while his drift toward the ledge alone
// lands him (coming down onto the citadel's floor ends over its middle pit, 544.6 to 549.4, and
// its left side gap, 521.4 to 523, the saucer's slide took him off the end). Low under the floor's
// top (the top at -12.8), far out past the right platform's end (575), within a blow's recovery
// window or in the military form it goes as before. His air jump spent: the way back asks for
// the recovery move only then.
TEST_F(BattleAIOpponentTest, TheHatKnightsSaucerWaitsWhileHisDriftBringsHimBack) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    const struct {
        f32 x, y, vy;
        bool windowOpen, military, recovers;
        const char* why;
    } cases[] = {
        {549.1f, -10.5f, -16.0f, false, false, false, "coming down on the right floor's end over the pit"},
        {522.8f, -10.5f, -16.0f, false, false, false, "coming down on the floor's left end over the gap"},
        {549.1f, -10.5f, -16.0f, true, false, true, "the same within a blow's recovery window"},
        {549.1f, -10.5f, -16.0f, false, true, true, "the same in the military form"},
        {547.4f, -12.0f, -10.0f, false, false, true, "over the middle pit below the floor's top"},
        {580.0f, -12.0f, -10.0f, false, false, true, "out past the right platform's end"},
    };
    for (const auto& c : cases) {
        computer->GetBrain()->SetHeld(true);
        computer->SetForm(c.military ? btHat::kForm_Military : btHat::kForm_Fancy);
        const f32 frame = 1.0f / 60.0f;
        MoveHero(computer, tbVector3(c.x, c.y - c.vy * frame, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, c.vy, 0.0f));
        // A frame free, in which the brain finds the arena again; then set back as the case says
        // (that frame's way back may have spent the air jump or not).
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        MoveHero(computer, tbVector3(c.x, c.y, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, c.vy, 0.0f));
        computer->SetRecoveryWindow(c.windowOpen ? kKnockOffRecoveryWindow : 0.0f);
        ASSERT_TRUE(navigator.GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->CanAIRecover(), c.recovers)
            << c.why << " from " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The military hat knight's special throws a javelin, and with both of his out it only staggers
// him, which takes the jump he is winding up and lets him drop: pressed as the way back as he
// slipped off the citadel's middle pit's lips (544.6 and 549.4, the floor's top at -12.8), it
// cut that jump and he fell into the pit. It is his way back while a javelin is left to throw.
TEST_F(BattleAIOpponentTest, TheMilitaryHatKnightsWayBackPressesNoSpecialWithBothJavelinsOut) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    computer->SetForm(btHat::kForm_Military);
    constexpr f32 kX = 549.1f, kY = -10.5f, kJavelinX = 540.0f, kJavelinY = -12.3f;
    const int32 capacity = FighterData::GetCapacity(btHat::kGroup_Javelin);
    ASSERT_GT(capacity, 0);
    for (int32 out = 0; out <= capacity; ++out) {
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(kX, kY, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, -2.0f, 0.0f));
        // A frame for the body to leave the ground it stood on.
        StepFrames(1);
        computer->SetRecoveryWindow(0.0f);
        ASSERT_FALSE(computer->IsOnGround()) << out << " out";
        ASSERT_EQ(computer->GetObjectRefs().AreAllSet(btHat::kGroup_Javelin), out == capacity) << out << " out";
        EXPECT_EQ(computer->CanAIRecover(), out < capacity) << out << " javelins out";
        if (out == capacity) break;
        auto* javelin = new btHatJavelin(computer->GetEnv(), tbVector3(kJavelinX + f32(out), kJavelinY, 0.0f),
                                         computer->GetPosition(), tbVector3(0.0f, -1.0f, 0.0f));
        javelin->SetOwner(computer);
        computer->GetEnv()->AddActor(javelin);
        ASSERT_FALSE(computer->GetObjectRefs().Add(btHat::kGroup_Javelin, javelin));
    }
    // What the hook reads: that special, pressed now, is the stagger.
    computer->RequestAction(btPlayer::kAction_Special);
    StepFrames(1);
    EXPECT_EQ(computer->GetState().GetState(), btPlayer::kStateStagger);
    computer->GetBrain()->SetHeld(false);
}

// The military hat knight's jump winds up on the ground for a few frames and goes even if his run
// has taken him off the end meanwhile; his special pressed then throws a javelin instead, which
// holds him where he is. Run off the citadel's middle pit's left lip (544.6, the floor's top at
// -12.8) in a route's jump's wind-up, the throw pressed as the way back let him down into the pit.
// The wind-up is no time for the way back's special; once the jump has left it is his way back's
// again.
TEST_F(BattleAIOpponentTest, TheMilitaryHatKnightsWayBackLeavesTheJumpHeWindsUpToGo) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    ASSERT_TRUE(computer);
    computer->SetForm(btHat::kForm_Military);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kLip = 544.6f, kFrom = 541.0f, kJumpAt = 545.1f;
    constexpr int32 kWindupFrames = 10;
    for (const bool special : {false, true}) {
        RunComputerTo(computer, kFrom, kJumpAt, kFloor);
        ASSERT_TRUE(computer->IsOnGround()) << "special " << special;
        B& pad = computer->GetAIInput();
        pad.Press(B::kButton_Jump);
        StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btHat::kState_JumpWindup) << "special " << special;
        int32 frames = 0;
        while (frames < kWindupFrames && computer->IsOnGround() &&
               computer->GetState().GetState() == btHat::kState_JumpWindup) {
            StepFrames(1), ++frames;
        }
        // Run off the lip, still winding up: the case the way back met.
        ASSERT_FALSE(computer->IsOnGround()) << "special " << special;
        ASSERT_GT(computer->GetPosition().x - BattleAINavigator::MoverOf(computer).halfWidth, kLip - 0.1f);
        ASSERT_EQ(computer->GetState().GetState(), btHat::kState_JumpWindup) << "special " << special;
        EXPECT_FALSE(computer->CanAIRecover()) << "off the lip, winding up the jump";
        if (special) pad.Press(B::kButton_Item);
        for (frames = 0; frames < kWindupFrames && computer->GetState().GetState() == btHat::kState_JumpWindup;
             ++frames)
            StepFrames(1);
        // What the hook reads: the special takes the jump; left alone, the jump leaves.
        EXPECT_EQ(computer->GetState().GetState(), special ? int32(btHat::kState_JavelinThrow) : btPlayer::kStateJump);
        if (!special) {
            EXPECT_GT(computer->VelocityY(), 0.0f);
            EXPECT_TRUE(computer->CanAIRecover()) << "the jump under way";
        }
        pad.ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        computer->GetBrain()->SetHeld(false);
    }
}

// The fancy hat knight's saucer holds him still across in the air: pressed over the citadel's
// middle pit (544.6 to 549.4) it hung him there and he came down in it. It is lost in the air over
// the pit or the left side gap (521.4 to 523), not over the floor, nor on the ground at the pit's
// lip, nor in the military form (whose special is the javelin).
TEST_F(BattleAIOpponentTest, TheHatKnightsSaucerIsLostWhereHeWouldHangOverAFallThatKills) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    auto* person = dynamic_cast<btHat*>(Fighter(0));
    ASSERT_TRUE(computer && person);
    // A foe that tosses no teacups: no hop plan takes the brain's updates.
    person->SetForm(btHat::kForm_Military);
    computer->SetForm(btHat::kForm_Fancy);
    constexpr f32 kFloor = -12.8f;
    const std::vector<RowPlace> places = {
        {547.0f, -10.0f, false, 1, true, "over the middle pit"},
        {522.2f, -11.0f, false, -1, true, "over the left gap"},
        {553.0f, -10.0f, false, -1, false, "over the floor right of the pit"},
        {550.0f, kFloor, true, -1, false, "on the floor at the pit's lip"},
    };
    ExpectRowLostAt(computer, btHat::kAISaucerRow, places);
    computer->SetForm(btHat::kForm_Military);
    ExpectRowLostAt(computer, btHat::kAISaucerRow, {{547.0f, -10.0f, false, 1, false, "military, over the pit"}});
}

// The fancy hat knight's teacup dodge (his attack with up held, once a flight) turns him to the
// stick and leaps him about 4.5 back, up under the top of the one-way platform over the citadel's
// middle pit (544.6 to 549.4; the platform 541.4 to 552.6, top -7.2), and lets him down straight:
// from the floor by the pit's lips, pressed at a foe on the far side from it, it took him out over
// the pit. Its own row and a cup toss aimed up at a foe on that platform are lost toward the foe
// there; away from the pit, from farther off, and a toss at a foe level with him (no dodge) go.
TEST_F(BattleAIOpponentTest, TheHatKnightsDodgeIsLostWhereItLeapsHimBackOverTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    auto* person = dynamic_cast<btHat*>(Fighter(0));
    ASSERT_TRUE(computer && person);
    // A foe that tosses no teacups: no hop plan takes the brain's updates.
    person->SetForm(btHat::kForm_Military);
    computer->SetForm(btHat::kForm_Fancy);
    constexpr f32 kFloor = -12.8f, kPlatform = -7.2f, kSidePlatform = -14.4f;
    const std::vector<RowPlace> dodges = {
        {543.5f, kFloor, true, -1, true, "on the floor 1.1 left of the pit, at a foe left"},
        {543.5f, kFloor, true, 1, false, "the same, at a foe right"},
        {552.0f, kFloor, true, 1, true, "on the floor 2.6 right of the pit, at a foe right"},
        {552.0f, kFloor, true, -1, false, "the same, at a foe left"},
        {539.0f, kFloor, true, -1, false, "on the floor 5.6 left of the pit, at a foe left"},
    };
    // The foe far off on the side platform on the same side of the pit, so that the brain's free
    // update walks him at most; then up on the platform over the pit.
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    const auto standFoe = [&](f32 x, f32 top) {
        MoveHero(person, tbVector3(x, top + half + 0.05f, 0.0f));
        for (int32 f = 0; f < 60 && !person->IsOnGround(); ++f) StepFrames(1);
    };
    standFoe(520.0f, kSidePlatform);
    ExpectRowLostAt(computer, btHat::kAIDodgeRow, {dodges[0], dodges[1], dodges[4]});
    standFoe(574.0f, kSidePlatform);
    ExpectRowLostAt(computer, btHat::kAIDodgeRow, {dodges[2], dodges[3]});
    standFoe(520.0f, kSidePlatform);
    ExpectRowLostAt(computer, btHat::kAICupTossRow, {{543.5f, kFloor, true, -1, false, "a toss at a foe below him"}});
    standFoe(542.0f, kPlatform);
    ExpectRowLostAt(computer, btHat::kAICupTossRow,
                    {{543.5f, kFloor, true, -1, true, "a toss aimed up at a foe on the platform"}});
}

// The military hat knight's slash keeps the speed across he has and brakes it under its friction
// (19.5 a second each second): slashing as he ran at the citadel's middle pit (544.6 to 549.4) or
// the floor's right end (571), or landing in the air slash with his drift, it slid him 2 to 2.5 on
// and off the end. A slash whose slide ends over a fall that kills is lost; running away from the
// end or from farther off it goes, and the fancy form's row is no slash.
TEST_F(BattleAIOpponentTest, TheHatKnightsSlashIsLostWhereItsSlideTakesHimOffTheCitadelsEnds) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    constexpr f32 kFloor = -12.8f;
    constexpr int32 kSlashRow = 6;
    // The foe stands on the same stretch of floor (`foe`), so that the brain's free update walks
    // him at most.
    const struct {
        f32 x, feet, vx, foe;
        bool landed, military, lost;
        const char* why;
    } cases[] = {
        {550.8f, kFloor, -10.4f, 555.0f, true, true, true, "running left 1.4 right of the pit"},
        {550.8f, kFloor, 10.4f, 555.0f, true, true, false, "running right, away from it"},
        {554.0f, kFloor, -10.4f, 555.5f, true, true, false, "running left 4.6 right of the pit"},
        {569.0f, kFloor, 12.0f, 568.2f, true, true, true, "running right 2 short of the floor's end"},
        {551.3f, kFloor + 0.7f, -11.4f, 555.0f, false, true, true, "coming down 1.9 right of the pit, drifting left"},
        {550.8f, kFloor, -10.4f, 555.0f, true, false, false, "the fancy form, running left there"},
    };
    for (const auto& c : cases) {
        SetDownHatKnight(computer, person, c.military, c.foe, kFloor, c.x, c.feet, c.landed, c.vx);
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(kSlashRow, c.vx < 0.0f ? -1 : 1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The military hat knight's javelin throw holds him still in the air, and on the ground keeps the
// speed across he has under twice the slash's friction (39 a second each second): thrown as he
// walked at the citadel's middle pit's right lip (549.4, the floor's top at -12.8) it slid him
// off, and one pressed on a jump over the pit hung him there; he came down in it both times. A
// throw whose slide passes the lip, or that hangs him over the pit, is lost; running away, from
// farther off (where the slash's longer slide is still lost), over the floor, or in the fancy
// form (whose special is the saucer, judged as its own row) it goes.
TEST_F(BattleAIOpponentTest, TheHatKnightsJavelinThrowIsLostWhereItSlidesOrHangsHimOverTheMiddlePit) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    constexpr f32 kFloor = -12.8f;
    constexpr int32 kJavelinRow = 8, kSlashRow = 6;
    const struct {
        f32 x, feet, vx, foe;
        bool landed, military, lost, slashLost;
        const char* why;
    } cases[] = {
        {550.0f, kFloor, -12.0f, 555.0f, true, true, true, true, "running left 0.6 right of the pit"},
        {550.0f, kFloor, 12.0f, 555.0f, true, true, false, false, "running right, away from it"},
        {551.5f, kFloor, -12.0f, 555.5f, true, true, false, true, "running left 2.1 right of the pit"},
        {547.0f, -10.0f, 0.0f, 555.0f, false, true, true, false, "in the air over the pit"},
        {553.0f, -10.0f, 0.0f, 555.5f, false, true, false, false, "in the air over the floor"},
        {547.0f, -10.0f, 0.0f, 555.0f, false, false, false, false, "the fancy form over the pit"},
    };
    for (const auto& c : cases) {
        SetDownHatKnight(computer, person, c.military, c.foe, kFloor, c.x, c.feet, c.landed, c.vx);
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        const int32 way = c.vx < 0.0f ? -1 : 1;
        EXPECT_EQ(computer->IsAIRowLost(kJavelinRow, way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        if (c.landed && c.military) {
            EXPECT_EQ(computer->IsAIRowLost(kSlashRow, way), c.slashLost) << "slash, " << c.why;
        }
    }
}

// In a blow's recovery window the hat knight's press bursts first, drifting him the row's way at
// his run speed, and only then does the javelin throw (or the fancy form's saucer) hold him where
// he is: pressed 0.4 over the citadel's left platform's corner (519 to 521.4, top -14.4) toward a
// foe on the floor's left end (523 to 526.2), the burst took him past the corner and the throw hung
// him over the side gap. That throw is lost toward the floor in the window, not toward the
// platform nor out of the window, where straight down he lands on the platform.
TEST_F(BattleAIOpponentTest, TheHatKnightsHangInABlowsWindowIsLostWhereTheBurstBeforeItTakesHimOverAGap) {
    auto* computer = StartCitadelComputer<btHat>(btFighterFactory::kHatKnight - 1, 4900u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    constexpr f32 kFloor = -12.8f, kX = 521.5f, kFeet = -13.0f, kFoe = 525.0f;
    constexpr int32 kJavelinRow = 8;
    const struct {
        bool military, window;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {true, true, 1, true, "the throw in a blow's window, toward the floor"},
        {true, true, -1, false, "the same toward the platform"},
        {true, false, 1, false, "the throw out of a window, toward the floor"},
        {false, true, 1, true, "the saucer in a blow's window, toward the floor"},
        {false, false, 1, false, "the saucer out of a window"},
    };
    for (const auto& c : cases) {
        SetDownHatKnight(computer, person, c.military, kFoe, kFloor, kX, kFeet, false, 0.0f);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->SetRecoveryWindow(c.window ? kKnockOffRecoveryWindow : 0.0f);
        const int32 row = c.military ? kJavelinRow : btHat::kAISaucerRow;
        EXPECT_EQ(computer->IsAIRowLost(row, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The claw digger's belly slide flies level on past the end it leaves for 7 to 19: from the
// citadel's right block (563 to 567.8, top -7.2) it flew over the floor below, the side gap and
// the right platform and came down past the arena's end; from the floor right of the hazard
// (556.6 to 559, 0.8 high) its hop cleared the hazard and it ran on into the middle pit. Toward
// the block's wall from the floor beside it the wall stops it over that floor.
TEST_F(BattleAIOpponentTest, TheClawDiggerSlidesOnlyWhereHisSlideMayStopOverGround) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kBlockTop = -7.2f, kFloor = -12.8f;
    const std::vector<RowPlace> places = {
        {566.0f, kBlockTop, true, 1, true, "on the right block, right"},
        {569.5f, kFloor, true, 1, true, "on the floor beside the block, right"},
        {559.7f, kFloor, true, -1, true, "on the floor by the hazard, over it toward the pit"},
        {569.5f, kFloor, true, -1, false, "on the floor beside the block, into its wall"},
    };
    ExpectRowLostAt(computer, btSunfelRuzeze::kSlideRow, places);
}

// The claw digger's swipe lunges him on 1.8 the way he faces once it turns him to the stick
// held, whatever way his target lies, and begun in the air it lunges as he lands: on the citadel
// it carried him off the floor's right end (567.8 to 571) into the side gap toward a foe behind
// him, and off the right platform's left end (572.6 to 575, top -14.4) as he came down on it.
// In the air the stick held drifts him on that way until he lands (from over the platform's
// right half he came down by its left end and lunged off it), and the slide row, whose charge
// needs the ground, swipes there too. Beside the right block's wall (563 to 567.8) the wall
// stops drift and lunge over the floor.
TEST_F(BattleAIOpponentTest, TheClawDiggerSwipesOnlyWhereItsLungeKeepsHimOverGround) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kAboveIt = kRightPlatform + 1.5f;
    constexpr f32 kAboveFloor = kFloor + 1.5f;
    constexpr int32 kSwipeRow = 0, kSlideRow = btSunfelRuzeze::kSlideRow;
    using B = BattleAICommandInput;
    const struct {
        f32 x, feet;
        int32 row, stick, way;
        bool lost;
        const char* why;
    } cases[] = {
        {570.6f, kFloor, kSwipeRow, 1, -1, true, "by the floor's right end, stick right, foe left"},
        {570.6f, kFloor, kSwipeRow, -1, -1, false, "by the floor's right end, stick left"},
        {572.55f, kAboveIt, kSwipeRow, -1, -1, true, "coming down on the platform's left end, stick left"},
        {574.4f, kAboveIt, kSwipeRow, -1, -1, true, "coming down on the platform's right half, drifting left"},
        {569.3f, kAboveFloor, kSwipeRow, -1, -1, false, "coming down on the floor by the block, drifting left"},
        {572.55f, kAboveIt, kSlideRow, -1, -1, true, "the slide row coming down on the platform's left end"},
        {569.3f, kAboveFloor, kSlideRow, -1, -1, false, "the slide row coming down on the floor by the block"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.feet == kFloor);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_EQ(computer->IsOnGround(), c.feet == kFloor) << c.why;
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(c.stick < 0 ? B::kButton_Left : B::kButton_Right);
        EXPECT_EQ(computer->IsAIRowLost(c.row, c.way), c.lost) << c.why;
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetHeld(false);
    }
}

// Stepped frame by frame the claw digger's lunge runs 1.95, and a box left on a corner by less
// than it holds slips off: on the citadel's floor 1.5 right of the middle pit's right lip (549.4)
// a swipe left is lost. Coming down on the right platform (572.6 to 575, top -14.4) 1.6 from its
// inner corner, the stick let go, a swipe left is kept; with a blow's 9 a second across to the
// left the fall carries him on before the lunge and it is lost.
TEST_F(BattleAIOpponentTest, TheClawDiggerSwipesNotWhereHisLungeOrHisSpeedAcrossTakesHimOff) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kAbovePlatform = -14.4f + 1.5f, kFalling = -20.0f;
    constexpr int32 kSwipeRow = 0;
    const struct {
        f32 x, feet, across;
        bool lost;
        const char* why;
    } cases[] = {
        {550.9f, kFloor, 0.0f, true, "on the floor by the pit, stick left"},
        {574.2f, kAbovePlatform, 0.0f, false, "coming down on the platform"},
        {574.0f, kAbovePlatform, -9.0f, true, "coming down on the platform, carried left"},
    };
    for (const auto& c : cases) {
        const bool landed = c.feet == kFloor;
        SetDownForARowQuestion(computer, c.x, c.feet, landed);
        ASSERT_EQ(computer->IsOnGround(), landed) << c.why;
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        if (landed)
            computer->GetAIInput().Press(BattleAICommandInput::kButton_Left);
        else
            tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(c.across, kFalling, 0.0f));
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kSwipeRow, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetHeld(false);
    }
}

// Coming down on the citadel's right platform (572.6 to 575, top -14.4) with the stick held the
// swipe's way, the claw digger lands while the swipe still brakes: his run comes back at once
// and the brake slides it on about 0.5 beyond the drift and the lunge. Falling fast a hair over
// the platform 1.9 from its inner end, the stick held left, that took his box off the corner
// into the side gap; with the stick let go he lands standing and the lunge keeps him on it.
TEST_F(BattleAIOpponentTest, TheClawDiggersRunBackOnLandingSlidesHisAirSwipeOffThePlatform) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kX = 574.5f, kFeet = -12.8f, kFalling = -35.6f;
    constexpr int32 kSwipeRow = 0, kNoStick = -1;
    const struct {
        int32 stick;
        bool lost;
        const char* why;
    } cases[] = {
        {BattleAICommandInput::kButton_Left, true, "the stick held left, the swipe's way"},
        {kNoStick, false, "the stick let go"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, kX, kFeet, false);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kFalling, 0.0f));
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kSwipeRow, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetHeld(false);
    }
}

// Coming down on the citadel's right platform (572.6 to 575, top -14.4) by its inner end, his feet
// a hair into its top in the frame before he stands on it, the claw digger's swipe left lunges
// him off its corner into the side gap; a hair over its top, and toward its middle, as before.
TEST_F(BattleAIOpponentTest, TheClawDiggersAirSwipeReadsTheTopHisFeetSankIntoAsHisLanding) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kSunkInPlatform = -14.4f - 0.03f, kOverPlatform = -14.4f + 0.03f, kAbove = 1.5f;
    constexpr int32 kSwipeRow = 0;
    const struct {
        f32 x, feet, vy;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {572.72f, kSunkInPlatform, -32.0f, -1, true, "sunk into the platform's top by its inner end"},
        {572.72f, kOverPlatform, -32.0f, -1, true, "just over the platform's top by its inner end"},
        {574.6f, kSunkInPlatform, -32.0f, -1, false, "sunk into the platform's top by its outer end"},
    };
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet + kAbove, false);
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, c.vy, 0.0f));
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kSwipeRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetBrain()->SetHeld(false);
    }
}

// On the ground the claw digger's swipe brakes his run hard for a tenth of a second and stops it:
// run at the citadel's middle pit's right lip (549.4), it slides him up to 0.5 on before the lunge
// is done. Swiping left from 551.6 he stands kept; running left there (his own speed, which the
// body's velocity does not show) the slide and the lunge took him into the pit. Running right,
// away from it, the swipe goes.
TEST_F(BattleAIOpponentTest, TheClawDiggersRunSlidesHisGroundSwipeOnOverTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btSunfelRuzeze>(btFighterFactory::kClawDigger - 1, 4950u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kFoeX = 560.5f;
    constexpr int32 kSwipeRow = 0;
    // The foe stands on the next stretch of floor, where no swipe of his lands on it.
    MoveHero(person, tbVector3(kFoeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    const struct {
        f32 x, from;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {551.6f, 556.1f, -1, true, "running left at the pit"},
        {551.6f, 551.6f, -1, false, "standing there, stick left"},
        {551.6f, 549.9f, 1, false, "running right, away from it"},
    };
    using B = BattleAICommandInput;
    for (const auto& c : cases) {
        RunComputerTo(computer, c.from, c.x, kFloor);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        computer->GetAIInput().Press(c.way < 0 ? B::kButton_Left : B::kButton_Right);
        if (computer->IsFacingLeft() != (c.way < 0)) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kSwipeRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << ", " << computer->GetHorizontalSpeed();
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
    }
}

// The claw digger's dig begun in the air dives straight down: over the citadel's middle pit
// (544.6 to 549.4) it takes him in; over the floor, or
// on the ground, it digs in.
TEST_F(BattleAIOpponentTest, TheClawDiggerDivesOnlyWhereHisDiveComesDownOnGround) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kAbove = -8.0f;
    const std::vector<RowPlace> places = {
        {547.6f, kAbove, false, 0, true, "over the middle of the pit"},
        {552.0f, kAbove, false, 0, false, "over the floor beside the pit"},
        {550.6f, kFloor, true, 0, false, "on the floor by the pit"},
    };
    ExpectRowLostAt(computer, btSunfelRuzeze::kDigRow, places);
}

// Burrowed by the brain's own dig row, the claw digger's pile runs 16.8 a second and, let go,
// glides on 5.6 before it stops: on the citadel the brain's steer took it off the floor's right
// end (567.8 to 571, the side gap beyond). Gliding toward that end or the middle pit's right lip
// (549.4) the stick is held back after the brain's steer; slow enough to stop short of the dig's
// limit, or gliding away, the brain's stick stands.
TEST_F(BattleAIOpponentTest, TheClawDiggersPileGlidesNotPastAnEndThatKills) {
    auto* computer = StartCitadelComputer<btSunfelRuzeze>(btFighterFactory::kClawDigger - 1, 4950u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kFloor = -12.8f, kPileRun = 16.8f, kSlowGlide = 2.0f;
    const struct {
        f32 x, speed;
        int32 stick;
        const char* why;
    } cases[] = {
        {568.0f, kPileRun, B::kButton_Left, "by the floor's right end, gliding toward the side gap"},
        {568.0f, kSlowGlide, kNoStick, "by the floor's right end, stopping short of it"},
        {552.0f, -kPileRun, B::kButton_Right, "by the middle pit's right lip, gliding toward it"},
        {552.0f, kPileRun, kNoStick, "by the middle pit's right lip, gliding away from it"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        computer->GetState().ForceState(btSunfelRuzeze::kStateBurrowed, true);
        ASSERT_TRUE(computer->IsBurrowed() && computer->IsOnGround()) << c.why;
        computer->SetHorizontalSpeed(c.speed);
        // What the brain pressed is let go; the control step that reads the pad is his hook's.
        computer->GetAIInput().ReleaseAll();
        computer->UpdateControl(1.0f / 60.0f);
        for (const int32 side : {B::kButton_Left, B::kButton_Right})
            EXPECT_EQ(computer->GetAIInput().IsDown(side), side == c.stick) << c.why;
    }
}

// Out of the pile the brain steers the claw digger's Erupt as a route's flight, the stick held
// toward its far landing: on the citadel it drifted him 4 on from under a foe by the middle pit's
// right lip (549.4) into the pit. Up in the Erupt past its first rise, 1.1 from the lip with the
// stick toward the pit, the stick is let go; held away from the pit, or toward it from 4.1 off
// (the drift comes down on the floor), it stands.
TEST_F(BattleAIOpponentTest, TheClawDiggersEruptDriftsNotIntoAFallThatKills) {
    auto* computer = StartCitadelComputer<btSunfelRuzeze>(btFighterFactory::kClawDigger - 1, 4950u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f;
    constexpr int32 kEruptWait = 60;
    // Up in the Erupt's flight, past its first rise.
    const auto IsEruptCapped = [](const btPlayer* fighter) {
        return fighter->GetState().GetState() == btSunfelRuzeze::kStateErupt && !fighter->IsOnGround() &&
               fighter->GetBodyVelocity().y <= btSunfelRuzeze::kEruptCap;
    };
    const struct {
        f32 x;
        int32 stick;
        bool kept;
        const char* why;
    } cases[] = {
        {550.5f, B::kButton_Left, false, "1.1 from the pit, the stick toward it"},
        {549.9f, B::kButton_Right, true, "by the pit, the stick away from it"},
        {553.5f, B::kButton_Left, true, "4.1 from the pit, the stick toward it"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        // What the brain pressed is let go; out of a pile the Erupt rises until its cap holds.
        computer->GetAIInput().ReleaseAll();
        computer->GetState().ForceState(btSunfelRuzeze::kStateBurrowed, true);
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special)) << c.why;
        for (int32 i = 0; i < kEruptWait && !IsEruptCapped(computer); ++i) StepFrames(1);
        // A frame free, in which the brain steers and reads the arena for the Erupt's body.
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        ASSERT_TRUE(IsEruptCapped(computer)) << c.why;
        // The stick held as the brain's steer left it; the control step that reads the pad is his hook's.
        computer->GetAIInput().Press(c.stick);
        computer->UpdateControl(1.0f / 60.0f);
        EXPECT_EQ(computer->GetAIInput().IsDown(c.stick), c.kept)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y << " vy "
            << computer->GetBodyVelocity().y;
        computer->GetBrain()->SetHeld(false);
    }
}

// The route's hop from the citadel's right platform (572.6 to 575, top -14.4) up onto the floor's
// end (571, top -12.8) is held for a frame or two and rises some 2.8, slowly across: a foe
// standing on that end and walking into him held his box back against its body all the way, and
// he came down in the side gap by a few hundredths. With a body in its way he holds the jump for
// its whole rise, his feet over the foe's head, and comes down on the floor; with none there the
// route's hop rises no higher than it was planned.
TEST_F(BattleAIOpponentTest, TheClawDiggersRoutesJumpUpOntoTheFloorsEndRisesOverAFoeStandingThere) {
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kFloorEnd = 571.0f;
    constexpr int32 kLandingWait = 120;
    const struct {
        f32 personX;
        bool over;
        const char* why;
    } cases[] = {
        {570.9f, true, "a foe standing on the floor's end"},
        {566.0f, false, "the foe well inside the floor"},
    };
    for (const auto& c : cases) {
        StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4950u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        auto* computer = dynamic_cast<btSunfelRuzeze*>(Fighter(1));
        ASSERT_TRUE(person && computer && computer->GetBrain()) << c.why;
        const BattleNavMover mover = BattleAINavigator::MoverOf(computer);
        const f32 personTop = kFloor + 2.0f * BattleAINavigator::MoverOf(person).halfHeight;
        const tbVector3 personAt(c.personX, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f);
        const tbVector3 computerAt(572.3f, kRightPlatform + mover.halfHeight, 0.0f);
        ASSERT_TRUE(StartRouteFlight(person, computer, personAt, computerAt)) << c.why << ": no route's jump";
        computer->GetBrain()->SetHeld(false);
        // The foe walks into him as he rises, as a computer steering for him does.
        person->SetScriptedInput(Player::kScripted_RightHeld, true);
        f32 highest = computer->GetPosition().y - mover.halfHeight;
        for (int32 i = 0; i < kLandingWait && !computer->IsOnGround() && !computer->IsInDeathState(); ++i) {
            StepFrames(1);
            highest = std::fmax(highest, computer->GetPosition().y - mover.halfHeight);
        }
        person->SetScriptedInput(Player::kScripted_RightHeld, false);
        EXPECT_EQ(highest > personTop, c.over) << c.why << ": his feet rose to " << highest;
        EXPECT_TRUE(computer->IsOnGround() && !computer->IsInDeathState()) << c.why;
        EXPECT_LT(computer->GetPosition().x, kFloorEnd + mover.halfWidth) << c.why;
        EXPECT_GT(computer->GetPosition().y - mover.halfHeight, kRightPlatform) << c.why << ": in the side gap";
    }
}

// The route's drop off the citadel's floor's right end (571, top -12.8) onto the right platform
// (572.6 to 575, top -14.4) crosses a gap 1.6 wide, his box 1.4: a foe standing on the platform's
// inner end held his box in that gap and he fell through it. The brain's wait for a body on such a
// landing holds only short of the end; set down past it, his middle over the gap, he walked on and
// came down in the gap beside the foe's body. Now he turns back in and stays on the floor. Off the
// right block's end (563 to 567.8, top -7.2) onto the floor, the foe standing below, nothing is
// lost and he drops.
TEST_F(BattleAIOpponentTest, TheClawDiggerDropsNotFromTheFloorsLipOntoAPlatformAFoeStandsOn) {
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kBlockTop = -7.2f, kFloorEnd = 571.0f;
    constexpr int32 kWait = 90;
    const struct {
        f32 x, feet, personX, personFeet;
        bool drops;
        const char* why;
    } cases[] = {
        {571.3f, kFloor, 573.1f, kRightPlatform, false, "on the floor's lip, a foe on the platform's inner end"},
        {568.0f, kBlockTop, 569.8f, kFloor, true, "on the block's lip, the foe on the floor below"},
    };
    for (const auto& c : cases) {
        auto* computer = StartCitadelComputer<btSunfelRuzeze>(btFighterFactory::kClawDigger - 1, 4950u);
        ASSERT_TRUE(computer) << c.why;
        btPlayer* person = Fighter(0);
        const BattleNavMover mover = BattleAINavigator::MoverOf(computer);
        computer->GetBrain()->SetPracticeLimits(true, BattleAIBrain::kParry_Never);
        SetDownStanding(person, computer,
                        tbVector3(c.personX, c.personFeet + BattleAINavigator::MoverOf(person).halfHeight, 0.0f),
                        tbVector3(c.x, c.feet + mover.halfHeight, 0.0f));
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround()) << c.why;
        computer->GetBrain()->SetHeld(false);
        f32 lowest = computer->GetPosition().y - mover.halfHeight;
        for (int32 i = 0; i < kWait && !computer->IsInDeathState(); ++i) {
            StepFrames(1);
            lowest = std::fmin(lowest, computer->GetPosition().y - mover.halfHeight);
        }
        computer->GetBrain()->SetHeld(true);
        EXPECT_FALSE(computer->IsInDeathState()) << c.why;
        EXPECT_EQ(lowest < c.feet - 1.0f, c.drops) << c.why << ": his feet came down to " << lowest;
        if (!c.drops) {
            EXPECT_LT(computer->GetPosition().x, kFloorEnd + mover.halfWidth) << c.why;
        }
    }
}

// Beside a foe in a swing of its own the claw digger parries it himself: run up to the citadel's
// middle pit (544.6 to 549.4 under the floor's top at -12.8) that way, the parry's stand slid
// him on into it. Set down half a unit inside the pit's end (he comes to rest on its lip) he
// leaves the swing to his blows; four inside it he still parries.
TEST_F(BattleAIOpponentTest, TheClawDiggerParriesNoSwingBesideAnEndThatKills) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 4960u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btSunfelRuzeze*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f;
    constexpr int32 kSwings = 4;
    const struct {
        f32 x, foeX;
        bool parries;
        const char* why;
    } cases[] = {
        {549.9f, 552.4f, false, "by the pit's end"},
        {553.5f, 551.0f, true, "four inside it"},
    };
    using B = BattleAICommandInput;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, tbVector3(c.foeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        // Set down and come to rest with the brain held, then a frame free, in which it reads the
        // arena and its ground.
        person->GetState().ForceState(btPlayer::kStateIdle, true);
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(c.x, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        for (int32 i = 0; i < 60 && !(computer->CanAct() && computer->GetState().GetState() == btPlayer::kStateIdle);
             ++i)
            StepFrames(1);
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        ASSERT_TRUE(computer->CanAct());
        // He parries at the level's rate, drawn each time the foe begins its swing: a few swings,
        // so that the rate alone holds back none.
        bool parried = false;
        for (int32 swing = 0; swing < kSwings && !parried; ++swing) {
            person->GetState().ForceState(btPlayer::kStateIdle, true);
            computer->UpdateAICustomAttack(1.0f / 60.0f);
            person->GetState().ForceState(btSunfelRuzeze::kStateSwipe, true);
            computer->GetAIInput().ReleaseAll();
            computer->UpdateAICustomAttack(1.0f / 60.0f);
            parried = computer->GetAIInput().IsDown(B::kButton_Parry);
        }
        EXPECT_EQ(parried, c.parries) << "at " << computer->GetPosition().x;
        computer->GetAIInput().ReleaseAll();
        person->GetState().ForceState(btPlayer::kStateIdle, true);
        computer->GetBrain()->SetHeld(false);
    }
}

// A jump pressed from a stand and held is the jump's own: the hat knight's military jump winds
// up on the ground for three frames, and the brain, reading a jump held on the ground as one
// left from before the fighter landed, let it go as it left the ground; it came up short under
// the citadel's platform over the middle pit, and he fell into the pit.
TEST_F(BattleAIOpponentTest, AComputersJumpPressedFromAStandIsHeldThroughItsWindUp) {
    StartStockMatch(btFighterFactory::kHatKnight - 1, 0, 9, 4700u);
    StepFrames(60);
    auto* hat = dynamic_cast<btHat*>(Fighter(1));
    ASSERT_TRUE(hat && hat->GetBrain());
    hat->SetForm(btHat::kForm_Military);
    BattleAIBrain* brain = hat->GetBrain();
    BattleAICommandInput& pad = hat->GetAIInput();
    brain->SetPadScripted(true);
    pad.ReleaseAll();
    for (int32 i = 0; i < 60 && !(hat->IsOnGround() && hat->GetState().GetState() == 0); ++i) StepFrames(1);
    ASSERT_TRUE(hat->IsOnGround());
    bool letGo = false, woundUp = false;
    for (int32 frame = 0; frame < 30 && hat->IsOnGround(); ++frame) {
        pad.Update(kFrameStep);
        brain->PressJump(true);
        letGo = letGo || !pad.IsDown(BattleAICommandInput::kButton_Jump);
        StepFrames(1);
        woundUp = woundUp || hat->GetState().GetState() == btHat::kState_JumpWindup;
    }
    brain->SetPadScripted(false);
    EXPECT_TRUE(woundUp) << "the military jump winds up on the ground";
    EXPECT_FALSE(hat->IsOnGround()) << "no jump";
    EXPECT_FALSE(letGo) << "let go before the jump left the ground";
}

// The rapier flier's lunge runs about nine on, and the citadel's goo (535 to 537.4, top -12.0)
// lies eight short of the middle pit: coming down onto the goo he is over ground, not off the
// arena, so a lunge toward the pit is lost there; over the void past the right platform it is
// left to the way back.
TEST_F(BattleAIOpponentTest, TheRapierFlierCountsTheCitadelsGooAsGroundUnderHisLunge) {
    StartStockMatch(btFighterFactory::kRapierFlier - 1, 0, 9, 4500u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const struct {
        f32 x, feet;
        bool lost;
        const char* why;
    } cases[] = {
        {536.5f, -11.4f, true, "coming down onto the goo, toward the pit"},
        {577.0f, -13.0f, false, "over the void past the right platform"},
    };
    for (const auto& c : cases) {
        // A frame in the air: his ground contact is read a frame later.
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        StepFrames(1);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btZadorazirOdader::kAIStrikeRow, c.x < 560.0f ? 1 : -1), c.lost) << c.why;
    }
}

// The rapier flier's dive kick starts only in the air: its row pressed on the ground winds up a
// lunge, which runs about nine on. Standing on the right end of the citadel's goo (535 to 537.4,
// top -12.0), 7.4 short of the middle pit, the kick's row toward the pit is lost as the lunge is;
// toward the left block's wall, or in the air over the floor, it is not.
TEST_F(BattleAIOpponentTest, TheRapierFlierJudgesHisKickPressedOnTheGroundAsTheLungeItWindsUp) {
    auto* computer = StartCitadelComputer<btZadorazirOdader>(btFighterFactory::kRapierFlier - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kGoo = -12.0f;
    ExpectRowLostAt(computer, btZadorazirOdader::kAIKickRow,
                    {
                        {537.2f, kGoo, true, 1, true, "on the goo's end, toward the pit"},
                        {540.0f, -9.0f, false, 1, false, "in the air over the floor, toward the pit"},
                        {537.2f, kGoo, true, -1, false, "on the goo's end, toward the block's wall"},
                    });
}

// The rapier flier's dive kick rises back and up, then dives 0.6 ahead for each unit down until it
// lands. Pressed in the air above the citadel's right block's end (563 to 567.8, top -7.2) toward
// the right platform (572.6 to 575, a one-way top at -14.4), it dives on past the platform's end;
// over the left platform's corner (519 to 521.4) toward the floor (523 on), it dives into the
// floor's face across the side gap and slides down it; over the floor right of the middle pit it
// comes down on the floor. A climb by the kick is read by the same line.
TEST_F(BattleAIOpponentTest, TheRapierFlierJudgesHisDiveKickInTheAirByWhereItsDiveComesDown) {
    auto* computer = StartCitadelComputer<btZadorazirOdader>(btFighterFactory::kRapierFlier - 1, 4800u);
    ASSERT_TRUE(computer);
    const std::vector<RowPlace> places = {
        {572.5f, -9.4f, false, 1, true, "over the right block's end, toward the right platform"},
        {519.8f, -10.9f, false, 1, true, "over the left platform's corner, toward the floor"},
        {553.0f, -9.0f, false, 1, false, "over the floor right of the pit, toward the goo"},
    };
    ExpectRowLostAt(computer, btZadorazirOdader::kAIKickRow, places);
    for (const RowPlace& c : places) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        EXPECT_EQ(computer->IsAIClimbLost(btZadorazirOdader::kAIKickRow, c.way), c.lost) << "climb " << c.why;
    }
}

// The rapier flier's lunge runs flat at its speed, and steps up onto a low ledge it meets. On the
// citadel's right platform (572.6 to 575, a one-way top at -14.4) a lunge toward the floor crosses
// the gap beside it (571 to 572.6) and steps up onto the floor's top (-12.8), while one out past
// the platform's end is lost. The look drops his body from the platform's top, which holds it as
// it holds him.
TEST_F(BattleAIOpponentTest, TheRapierFliersLungeStepsUpOverAGapNarrowerThanHimFromAOneWayTop) {
    auto* computer = StartCitadelComputer<btZadorazirOdader>(btFighterFactory::kRapierFlier - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kPlatform = -14.4f;
    ExpectRowLostAt(computer, btZadorazirOdader::kAIStrikeRow,
                    {
                        {573.4f, kPlatform, true, -1, false, "on the right platform, toward the floor"},
                        {573.4f, kPlatform, true, 1, true, "on the right platform, toward its outer end"},
                    });
}

// The rapier flier's lunge turns to the stick as its wind-up ends, and the brain's steering goes
// on once the lunge's press is over (backing off to where the charged lunge starts from). On the
// floor right of the citadel's middle pit (544.6 to 549.4), a lunge back left runs into the pit:
// while he winds up facing a foe on his right, left is never held.
TEST_F(BattleAIOpponentTest, TheComputerRapierFlierHoldsNoStickTowardThePitAsHisLungeWindsUp) {
    StartStockMatch(btFighterFactory::kRapierFlier - 1, 0, 9, 4500u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kPitRight = 549.4f, kFrom = 554.4f;
    int32 windUps = 0, heldBack = 0;
    for (f32 foeX : {555.5f, 556.0f, 557.0f, 558.0f, 559.0f}) {
        SCOPED_TRACE(testing::Message() << "foe at " << foeX);
        const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
        MoveHero(person, tbVector3(foeX, kFloor + half + 0.05f, 0.0f));
        MoveHero(computer, tbVector3(kFrom, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        for (int32 i = 0; i < 600; ++i) {
            // The foe stands where he was put.
            MoveHero(person, tbVector3(foeX, person->GetPosition().y, 0.0f));
            StepFrames(1);
            if (computer->GetState().GetState() != btZadorazirOdader::kStateLungeCharge || computer->IsFacingLeft() ||
                computer->GetPosition().x < kPitRight)
                continue;
            ++windUps;
            heldBack += computer->GetAIInput().IsDown(BattleAICommandInput::kButton_Left) ? 1 : 0;
        }
    }
    ASSERT_GT(windUps, 0) << "no lunge wound up toward the foe";
    EXPECT_EQ(heldBack, 0) << "of " << windUps << " frames of wind-up";
}

// The rapier flier's lunge goes the way he faces as its wind-up ends, and runs about nine on: on
// the citadel's floor left of the middle pit (544.6 to 549.4) a lunge wound up facing right runs
// into it, as does one wound up facing left on the floor right of it. He turns from such a lunge
// before it goes when the other way keeps him on; one lost neither way, or at his foe (the
// brain's blow, judged as it was chosen), goes as it faces, but not one at a foe in the air over
// the pit, past whom it runs on into it, nor at one the lunge cannot reach: across the pit, on the
// platform over it (541.4 to 552.6, top -7.2) or in the air over him. Wound up on the right
// platform (572.6 to 575) facing its outer end, he turns toward the floor, whose face the lunge
// steps up onto across the gap.
TEST_F(BattleAIOpponentTest, TheComputerRapierFlierTurnsHisWindUpFromALungeIntoTheCitadelsMiddlePit) {
    StartStockMatch(btFighterFactory::kRapierFlier - 1, 0, 9, 4500u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f, kOverPit = -7.2f;
    // Long enough for the wind-up's intro to reach its hold, short of the charge's limit.
    constexpr int32 kHoldFrames = 20, kLookFrames = 90;
    using B = BattleAICommandInput;
    const struct {
        f32 x, floor, foeX, foeY;
        int32 facing, lunge;
        const char* why;
    } cases[] = {
        {539.8f, kFloor, 528.0f, kFloor + 1.5f, 1, -1, "left of the pit facing it"},
        {554.3f, kFloor, 560.0f, kFloor + 1.5f, -1, 1, "right of the pit facing it"},
        {541.0f, kFloor, 528.0f, kFloor + 1.5f, -1, -1, "left of the pit facing away"},
        {539.8f, kFloor, 542.5f, kFloor + 1.5f, 1, 1, "left of the pit facing it and the foe"},
        {539.8f, kFloor, 547.0f, kFloor + 4.0f, 1, -1, "left of the pit facing it and a foe in the air over it"},
        {539.8f, kFloor, 562.0f, kFloor + 1.5f, 1, -1, "left of the pit facing it and a foe across it"},
        {539.8f, kFloor, 549.8f, kOverPit + 1.5f, 1, -1, "left of the pit facing it and a foe on the platform over it"},
        {573.4f, kPlatform, 566.0f, kFloor + 1.5f, 1, -1, "on the right platform facing its outer end"},
        {573.4f, kPlatform, 574.0f, kPlatform + 5.5f, 1, -1,
         "on the right platform facing its outer end and a foe over him"},
    };
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    for (const auto& c : cases) {
        // The foe is held where he was put.
        const auto holdFoe = [&] { MoveHero(person, tbVector3(c.foeX, c.foeY, 0.0f)); };
        holdFoe();
        SetDownForARowQuestion(computer, c.x, c.floor, true);
        brain->SetPadScripted(true);
        pad.ReleaseAll();
        for (int32 i = 0; i < 180 && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++i) {
            // Set down again until the last lunge's outro is over where he stands.
            if (computer->GetState().GetState() >= btZadorazirOdader::kStateFirstOwn)
                MoveHero(computer, tbVector3(c.x, computer->GetPosition().y, 0.0f));
            pad.Update(kFrameStep);
            holdFoe();
            StepFrames(1);
        }
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        if ((computer->IsFacingLeft() ? -1 : 1) != c.facing) computer->FlipFacing();
        int32 lunge = 0;
        for (int32 frame = 0; frame < kLookFrames && lunge == 0; ++frame) {
            pad.Update(kFrameStep);
            if (frame < kHoldFrames)
                pad.Press(B::kButton_Attack);
            else
                pad.Release(B::kButton_Attack);
            holdFoe();
            StepFrames(1);
            if (computer->GetState().GetState() == btZadorazirOdader::kStateLunge)
                lunge = computer->IsFacingLeft() ? -1 : 1;
        }
        pad.ReleaseAll();
        brain->SetPadScripted(false);
        EXPECT_EQ(lunge, c.lunge) << c.why << " (0: no lunge)";
    }
}

// The rapier flier's plain lunge, which a tap winds up in the air, runs about three on; the
// charged one about nine. From over the outer end of the citadel's right platform (572.6 to 575,
// a one-way top at -14.4) the plain lunge toward the floor comes to rest against the floor's face
// (571, top -12.8) over the gap and slides down it, where the charged one steps up onto the
// floor: coming down over the platform's end, and standing on it, the lunge that way is lost. A
// wind-up there from the way back's tap (the stick held toward the floor) is held on until it
// charges, and he comes out on the floor; one from a tap over the floor, where the plain lunge is
// not lost, goes plain.
TEST_F(BattleAIOpponentTest, TheComputerRapierFlierChargesAWindUpWhosePlainLungeStopsAgainstAFaceOverTheGap) {
    StartStockMatch(btFighterFactory::kRapierFlier - 1, 0, 9, 4500u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btZadorazirOdader*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f, kFloorEnd = 571.0f;
    ExpectRowLostAt(computer, btZadorazirOdader::kAIStrikeRow,
                    {
                        {575.2f, kPlatform + 0.3f, false, -1, true, "coming down over the platform's end"},
                        {574.6f, kPlatform, true, -1, true, "on the platform's end"},
                    });
    // As the way back's air attack presses it.
    constexpr int32 kTapFrames = 6, kLookFrames = 120;
    using B = BattleAICommandInput;
    const struct {
        f32 x, feet;
        bool charged;
        const char* why;
    } cases[] = {
        {575.9f, kPlatform + 0.13f, true, "past the platform's end"},
        {562.0f, kFloor + 0.5f, false, "over the floor"},
    };
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    const auto holdFoe = [&] { MoveHero(person, tbVector3(528.0f, kFloor + 1.5f, 0.0f)); };
    for (const auto& c : cases) {
        holdFoe();
        SetDownForARowQuestion(computer, 562.0f, kFloor, true);
        brain->SetPadScripted(true);
        pad.ReleaseAll();
        for (int32 i = 0; i < 180 && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++i) {
            pad.Update(kFrameStep);
            holdFoe();
            StepFrames(1);
        }
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        MoveHero(computer, tbVector3(c.x, c.feet + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        bool lunged = false, charged = false;
        int32 frame = 0;
        for (; frame < kLookFrames && !(lunged && computer->IsOnGround() && computer->GetState().GetState() == 0);
             ++frame) {
            pad.Update(kFrameStep);
            if (frame == 0) {
                pad.Press(B::kButton_Attack, kTapFrames * kFrameStep);
                pad.Press(B::kButton_Left, kTapFrames * kFrameStep);
            }
            holdFoe();
            StepFrames(1);
            if (!lunged && computer->GetState().GetState() == btZadorazirOdader::kStateLunge) {
                lunged = true;
                charged = computer->IsLungeCharged();
            }
        }
        pad.ReleaseAll();
        brain->SetPadScripted(false);
        ASSERT_TRUE(lunged) << c.why;
        EXPECT_EQ(charged, c.charged) << c.why;
        EXPECT_TRUE(computer->IsOnGround() && computer->GetPosition().x < kFloorEnd)
            << c.why << ": at " << computer->GetPosition().x << "," << computer->GetPosition().y << " after " << frame;
    }
}

// On the ground in the tospel's dash, the attack button's first move is the dash slash, whatever
// row presses it, and it runs him on about six the way he faces: dashing left along the
// citadel's floor toward the middle pit (544.6 to 549.4), the bow's row is lost once the pit is
// that near, not from a stand at the same place, nor dashing where the pit is farther. His dash
// comes on running at the goo's wall (right of 559.3), and is set down still on by the pit.
TEST_F(BattleAIOpponentTest, TheTospelsRowsFromHisDashAreLostWhereTheDashSlashRunsIntoTheCitadelsMiddlePit) {
    StartStockMatch(btFighterFactory::kTospel - 1, 0, 9, 4500u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btTospel*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kPitRight = 549.4f, kFrom = 562.4f;
    MoveHero(person, tbVector3(528.0f, kFloor + 1.5f, 0.0f));
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    const struct {
        f32 x;
        bool dash, lost;
        const char* why;
    } cases[] = {
        {kPitRight + 3.0f, true, true, "dashing, the pit 3 on"},
        {kPitRight + 3.0f, false, false, "standing, the pit 3 on"},
        {kPitRight + 8.0f, true, false, "dashing, the pit 8 on"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, kFrom, kFloor, true);
        brain->SetPadScripted(true);
        pad.ReleaseAll();
        for (int32 frame = 0; frame < 180 && c.dash && computer->GetDashFactor() <= 0.0f; ++frame) {
            pad.Update(kFrameStep);
            pad.Press(BattleAICommandInput::kButton_Left);
            StepFrames(1);
        }
        ASSERT_EQ(computer->GetDashFactor() > 0.0f, c.dash) << c.why;
        MoveHero(computer, tbVector3(c.x, computer->GetPosition().y, 0.0f));
        pad.Update(kFrameStep);
        StepFrames(1);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        ASSERT_EQ(computer->GetDashFactor() > 0.0f, c.dash) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btTospel::kBowRow, -1), c.lost) << c.why;
        pad.ReleaseAll();
        brain->SetPadScripted(false);
    }
}

// In a blow's recovery window a press bursts first, toward the stick held for the row, and the
// tospel's slash out of his run slides him on after it (1.4 in all, running at the citadel's
// middle pit): a row of the attack button (the slash's, which leaps nowhere) on the right block
// 0.7 from the pit's lip (549.4) is lost in the window facing the pit or pressed toward it, and
// not out of it, nor facing and pressed away from it, nor 3.6 from both the lip and the goo beyond
// the block's other end (556.6).
TEST_F(BattleAIOpponentTest, TheTospelsRowsInABlowsRecoveryWindowAreLostBesideTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btTospel>(btFighterFactory::kTospel - 1, 4500u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kPitRight = 549.4f;
    const struct {
        f32 x;
        bool window, faceLeft;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {kPitRight + 0.7f, true, true, -1, true, "in the window by the lip, toward it"},
        {kPitRight + 0.7f, true, false, -1, true, "facing away, pressed toward it"},
        {kPitRight + 0.7f, true, true, 1, true, "facing it, pressed away"},
        {kPitRight + 0.7f, true, false, 1, false, "facing and pressed away"},
        {kPitRight + 0.7f, false, true, -1, false, "out of the window by the lip"},
        {kPitRight + 3.6f, true, true, -1, false, "in the window, the ends farther"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_NEAR(computer->GetPosition().x, c.x, 0.1f);
        ASSERT_LE(computer->GetDashFactor(), 0.0f);
        if (computer->IsFacingLeft() != c.faceLeft) computer->FlipFacing();
        computer->SetRecoveryWindow(c.window ? 1.0f : 0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btTospel::kSlashRow, c.way), c.lost);
    }
}

// The tospel's leap arrows are pressed in his bow leap's flight: the first hops him and slows him
// across, the second hops him again and leaves him only a drift. Leapt right off the citadel's
// left block 3.6 short of the middle pit (544.6 to 549.4), the leap alone flies on over it, but
// its arrows fired a quarter second in bring him down in the pit: lost. Off the
// middle platform over the pit (541.4 to 552.6, top -7.2) they bring him down on the platform.
// Each reading is what the fired arrows then do.
TEST_F(BattleAIOpponentTest, TheTospelsLeapArrowsAreLostWhereTheirFlightComesDownInTheCitadelsMiddlePit) {
    auto* computer = StartCitadelComputer<btTospel>(btFighterFactory::kTospel - 1, 4500u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kPlatform = -7.2f, kTap = 2.0f * kFrameStep;
    const struct {
        f32 x, top;
        bool lost;
        const char* why;
    } cases[] = {
        {542.0f, kPlatform, false, "off the middle platform over the pit"},
        {541.0f, kFloor, true, "off the left block toward the pit"},
    };
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownForARowQuestion(computer, c.x, c.top, true);
        ASSERT_TRUE(computer->IsOnGround());
        brain->SetHeld(true);
        brain->SetPadScripted(true);
        pad.ReleaseAll();
        pad.Press(B::kButton_Right);
        pad.Press(B::kButton_Up);
        StepFrames(1);
        ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_FullChargeRelease));
        StepFrames(1);
        pad.ReleaseAll();
        for (int32 f = 0; f < 60 && computer->GetState().GetTimeInState() < btTospel::kLeapFireAfter; ++f)
            StepFrames(1);
        ASSERT_EQ(computer->GetState().GetState(), btTospel::kStateBowLeap);
        EXPECT_EQ(computer->IsAIRowLost(btTospel::kLeapArrowRow, 1), c.lost)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        bool fell = false;
        for (int32 f = 0; f < 180 && !fell && !(f > 2 && computer->IsOnGround()); ++f) {
            pad.Update(kFrameStep);
            if (f == 0) pad.Press(B::kButton_Attack, kTap);
            StepFrames(1);
            fell = computer->GetPosition().y < kFloor || KnockedOut(computer);
        }
        EXPECT_EQ(fell, c.lost) << "came down at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        // The landed leap puts the bow away before the next case's leap can start.
        for (int32 f = 0; f < 60 && computer->GetState().GetState() == btTospel::kStateBowLeap; ++f) StepFrames(1);
        pad.ReleaseAll();
        brain->SetPadScripted(false);
    }
}

// The floating sorceress's dash down toward a foe on her left, from high over the citadel's right
// platform, meets the floor's end (571) below its top and slides down its face into the side gap
// beside the platform: lost. From higher still it comes down on the floor's top.
// Run through another fighter's body on its way, the same dash from higher goes a third as fast
// across while the bodies push apart: it comes down short of the floor's end, in the side gap.
TEST_F(BattleAIOpponentTest, TheSorceressDashDownThatMeetsTheFloorsEndBelowItsTopIsLost) {
    StartStockMatch(btFighterFactory::kFloatingSorceress - 1, 0, 9, 4100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const f32 floorMiddle = -12.8f + BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
    const struct {
        f32 x, feet, bodyX, bodyY;
        bool lost;
        const char* why;
    } cases[] = {
        {575.5f, -11.1f, 560.0f, floorMiddle, true, "from over the platform's outer end"},
        {574.0f, -9.5f, 560.0f, floorMiddle, false, "from higher, over the floor's top"},
        {574.0f, -9.5f, 572.6f, -10.2f, true, "from higher, a body in the dash's way"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(c.bodyX, c.bodyY, 0.0f));
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        StepFrames(1);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btHesmalin::kRowDashDown, -1), c.lost) << c.why;
    }
}

// A body in the sorceress's way may hold her dash back or move off it. Dashing down toward a foe
// on her left from beside the citadel's middle platform's right end (552.6), through a body
// standing on the platform, held back she comes down on the floor's lip (549.4); had the body
// jumped clear she runs on over the middle pit: lost. Through a body on the floor's middle,
// either way comes down on the floor.
TEST_F(BattleAIOpponentTest, TheSorceressDashDownThroughABodyIsLostWhereItWouldRunOverThePitWereTheBodyToMoveOff) {
    StartStockMatch(btFighterFactory::kFloatingSorceress - 1, 0, 9, 4100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const f32 stand = BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
    constexpr f32 kFloor = -12.8f, kMiddlePlatform = -7.2f;
    const struct {
        f32 x, feet, bodyX, bodyY;
        bool lost;
        const char* why;
    } cases[] = {
        {556.6f, -6.8f, 552.0f, kMiddlePlatform + stand, true, "through a body on the middle platform's end"},
        {556.6f, -6.8f, 530.0f, kMiddlePlatform + stand, true, "the same with the body far off"},
        {545.0f, -8.5f, 541.5f, kFloor + stand, false, "through a body on the floor's middle"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(c.bodyX, c.bodyY, 0.0f));
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        StepFrames(1);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btHesmalin::kRowDashDown, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// Each of the sorceress's shots in the air holds her still and its recoil pushes her back along
// the ball's way: the level shot 2.4 straight back, the up shot 1.7 back and as far down, the down
// shot 1.6 back as it lifts her. Beside the citadel's right platform's outer end (572.6 to 575, top
// -14.4), a foe to her left, each pushes her out over the void: lost; with the foe to her right
// they push her in over the platform. Over the platform's middle only the level shot's longer
// push takes her off its end. Over the floor none is. In the side gap between the floor's right
// end (571, top -12.8) and the platform, below the floor's top, the face stops each push across
// and she goes on down the gap.
TEST_F(BattleAIOpponentTest, TheSorceressFiresNoShotInTheAirWhoseRecoilPushesHerOutOverTheVoid) {
    auto* computer = StartCitadelComputer<btHesmalin>(btFighterFactory::kFloatingSorceress - 1, 4100u);
    ASSERT_TRUE(computer);
    constexpr f32 kAgainstFace = 571.7f, kInGapFeet = -13.57f;
    const struct {
        f32 x, feet;
        int32 way;
        bool level, up, down;
        const char* why;
    } cases[] = {
        {575.7f, -12.0f, -1, true, true, true, "beside the right platform's outer end, the foe to her left"},
        {575.7f, -12.0f, 1, false, false, false, "the same, the foe to her right"},
        {573.6f, -12.0f, -1, true, false, false, "over the platform's middle, the foe to her left"},
        {540.0f, -9.0f, -1, false, false, false, "over the floor"},
        {571.7f, -13.6f, 1, true, true, true, "in the side gap against the floor's face, the foe to her right"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btHesmalin::kRowFireball, c.way), c.level) << "level shot " << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btHesmalin::kRowFireballUp, c.way), c.up) << "up shot " << c.why;
        EXPECT_EQ(computer->IsAIRowLost(btHesmalin::kRowFireballDown, c.way), c.down) << "down shot " << c.why;
    }
    // Held where a route's jump from the floor's end left her against its face, her box a hair
    // off it (the graph's body, a margin wider, stands in the wall), the up shot is lost too.
    computer->GetBrain()->SetHeld(true);
    MoveHero(computer, tbVector3(kAgainstFace, kInGapFeet + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
    EXPECT_TRUE(computer->IsAIRowLost(btHesmalin::kRowFireballUp, 1)) << "up shot against the floor's face";
    computer->GetBrain()->SetHeld(false);
}

// Coming down onto the citadel's right platform (572.6 to 575, top -14.4) with her middle just
// past its inner end and her feet sunk a hair into its top before the ground reads, the sorceress
// is read off the arena: the way back's dash up toward the ledge would fly her 10 across, over the
// platform and out past its far end over the void, so it is not pressed; her hover lands her.
// Sunk well below the top she is beside the platform, not on it, and the dash is hers. Onto the
// left platform (519 to 521.4) from past its outer end the dash toward the ledge comes down over
// the floor and goes, unless the stick held out turns it out over the void.
TEST_F(BattleAIOpponentTest, TheSorceressPressesNoWayBackDashOverTheLedgeSheSettlesOnto) {
    auto* computer = StartCitadelComputer<btHesmalin>(btFighterFactory::kFloatingSorceress - 1, 4100u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kPlatform = -14.4f, kSunk = 0.08f, kBelow = 0.6f, kHigh = 4.0f;
    const struct {
        f32 x, feet;
        int32 stick;
        bool recovers;
        const char* why;
    } cases[] = {
        {572.54f, kPlatform - kSunk, kNoStick, false, "settling onto the right platform past its inner end"},
        {572.54f, kPlatform - kSunk, B::kButton_Left, false, "the same, the stick still held toward the floor"},
        {572.54f, kPlatform - kBelow, kNoStick, true, "sunk below the right platform's top beside it"},
        {518.94f, kPlatform - kSunk, kNoStick, true, "settling onto the left platform past its outer end"},
        {518.94f, kPlatform - kSunk, B::kButton_Left, false, "the same, the stick held out"},
    };
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    for (const auto& c : cases) {
        // Read in the air over the spot, then put there falling, the ground not yet read.
        SetDownForARowQuestion(computer, c.x, c.feet + kHigh, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(c.x, c.feet + half, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, btHesmalin::kHoverFall, 0.0f));
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        EXPECT_EQ(computer->CanAIRecover(), c.recovers) << c.why;
    }
    computer->GetBrain()->SetHeld(false);
}

// The boomerang fighter's throws and recall stop him dead in the air: over the citadel's left
// side gap (521.4 to 523, between the left platform and the floor) each is lost, his spin (which
// keeps his drift) is not, and over the floor none is. His box holds on a top only with 0.2 of it
// over the top: hanging over the floor's right end (567.8 to 571, top -12.8) by 0.03 of it he
// slips down the right gap. He hangs where the drift has taken him once the throw starts, a
// frame or two on, or with a blow's recovery window open after the burst the press begins with:
// from over the right platform's left end (572.6 to 575, top -14.4), the stick toward the gap, or
// facing right with the row chosen left (the brain's stick turns him that way as it presses).
TEST_F(BattleAIOpponentTest, TheBoomerangFighterThrowsNothingInTheAirWhereHeWouldDropStraightIntoAKillBox) {
    StartStockMatch(btFighterFactory::kBoomerangFighter - 1, 0, 9, 4600u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    constexpr f32 kWindow = 0.5f;
    const struct {
        f32 x, feet;
        int32 stick;
        f32 window;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {522.2f, -12.3f, 0, 0.0f, 1, true, "over the left side gap"},
        {540.0f, -12.3f, 0, 0.0f, 1, false, "over the floor"},
        {571.67f, -12.69f, 0, 0.0f, 1, true, "over the floor's right end by a hair"},
        {572.6f, -12.6f, -1, 0.0f, 1, false, "over the right platform's left end, stick toward the gap"},
        {572.6f, -12.6f, -1, kWindow, 1, true, "the same, bursting first"},
        {572.6f, -12.6f, 1, kWindow, 1, false, "the same, the stick held away from the gap"},
        {572.6f, -12.6f, 1, kWindow, -1, true, "the same, the row chosen toward the gap"},
    };
    using B = BattleAICommandInput;
    for (const auto& c : cases) {
        // A frame into a fall from there, back where it started (the brain's free frame steers),
        // then the pad holding the stick alone.
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        MoveHero(computer, tbVector3(c.x, c.feet + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        ASSERT_FALSE(computer->GetBrain()->GetNavigator().IsInFlight()) << c.why;
        computer->GetAIInput().ReleaseAll();
        if (c.stick != 0) computer->GetAIInput().Press(c.stick < 0 ? B::kButton_Left : B::kButton_Right);
        computer->SetRecoveryWindow(c.window);
        computer->FaceRight();
        for (int32 row : {btRirir::kThrowRow, btRirir::kThrowUpRow, btRirir::kThrowDownRow, btRirir::kRecallRow})
            EXPECT_EQ(computer->IsAIRowLost(row, c.way), c.lost) << c.why << ", row " << row;
        // The spin keeps his drift: still across, it has no slide to lose either.
        computer->SetHorizontalSpeed(0.0f);
        EXPECT_FALSE(computer->IsAIRowLost(btRirir::kTornadoRow, 1)) << c.why << ", the spin";
        computer->SetRecoveryWindow(0.0f);
        computer->GetAIInput().ReleaseAll();
    }
}

// On a route's jump from the citadel's right platform (572.6 to 575, top -14.4) to the floor
// beyond the side gap (567.8 to 571, top -12.8), a throw stops the drift that carries him
// across, while straight down from where it starts he would still come down on the platform:
// the steer on toward the floor took him into the gap. Steered by the navigator alone.
TEST_F(BattleAIOpponentTest, TheBoomerangFighterThrowsNothingOnARoutesJumpAcrossTheVoid) {
    StartStockMatch(btFighterFactory::kBoomerangFighter - 1, 0, 9, 4600u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btRirir*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kPlatformLeft = 572.6f;
    ASSERT_TRUE(StartRouteFlight(
        person, computer, tbVector3(568.5f, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f),
        tbVector3(574.2f, kRightPlatform + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f)))
        << "no route's jump toward the floor";
    const BattleAINavigator& navigator = computer->GetBrain()->GetNavigator();
    const f32 feet = computer->GetPosition().y - BattleAINavigator::MoverOf(computer).halfHeight;
    ASSERT_GT(computer->GetPosition().x, kPlatformLeft) << "the jump starts over the platform";
    EXPECT_FALSE(computer->IsAIHangFallLost(navigator, computer->GetPosition().x, feet));
    EXPECT_TRUE(computer->IsAIRowLost(btRirir::kThrowRow, -1));
    computer->GetBrain()->SetHeld(false);
}

// A throw row read on the citadel's floor jumps first; landed by the middle pit's right lip
// (549.4, top -12.8) with his drift on toward the pit, the jump never went off, the slide took
// him off the lip, and the throw pressed in the air held him over the pit until he fell in. As the
// press begins in the air over the pit his hook lets go of the special and spends the press;
// over the floor, or on the ground by the lip (the row's reading there is the choice's), the
// special stays held.
TEST_F(BattleAIOpponentTest, TheBoomerangFightersThrowPressedOverThePitFromALipIsLetGo) {
    auto* computer = StartCitadelComputer<btRirir>(btFighterFactory::kBoomerangFighter - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kUnderTop = -13.1f, kOverFloor = -12.0f, kStand = 553.0f;
    const struct {
        f32 x, feet;
        bool landed;
        int32 row, way;
        bool letGo;
        const char* why;
    } cases[] = {
        {548.2f, kUnderTop, false, btRirir::kThrowRow, -1, true, "off the lip over the pit, the throw"},
        {548.2f, kUnderTop, false, btRirir::kThrowDownRow, 1, true, "off the lip over the pit, the throw down"},
        {548.2f, kUnderTop, false, btRirir::kRecallRow, -1, true, "off the lip over the pit, the recall"},
        {552.0f, kOverFloor, false, btRirir::kThrowRow, -1, false, "in the air over the floor"},
        {549.9f, kFloor, true, btRirir::kThrowRow, -1, false, "on the floor by the lip"},
        {548.2f, kUnderTop, false, btRirir::kTornadoRow, -1, false, "off the lip over the pit, the spin"},
    };
    for (const auto& c : cases) {
        // Stood on the floor first, held, to end any jump he was in; then a frame at the place
        // held and one free, in which the brain finds the arena's graph (held, it lets it go).
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        MoveHero(computer, tbVector3(kStand, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        for (int32 i = 0;
             i < 60 && !(computer->IsOnGround() && computer->GetState().GetState() != btPlayer::kStateJump); ++i)
            StepFrames(1);
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        computer->GetBrain()->SetHeld(true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        ASSERT_NE(computer->GetState().GetState(), btPlayer::kStateJump) << c.why;
        computer->GetBrain()->StartRowForTest(c.row, c.way);
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(B::kButton_Item);
        computer->BeginAIAttack(c.row);
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Item), !c.letGo)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        EXPECT_EQ(computer->IsAIRowPressSpent(c.row), c.letGo) << c.why;
        computer->GetBrain()->SetHeld(false);
    }
}

// On the ground the boomerang fighter's spin runs by the stick and brakes slowly: come down
// spinning on the citadel's right platform's left end (572.6, top -14.4), a frame of the brain's
// stick toward the floor beyond the side gap slid him back off the corner into the gap. His hook
// lets go of a stick held toward where the slide from a full run is lost; one held the other way
// along the platform, either way on the floor's middle (549.4 to 556.6, top -12.8), or one held
// out of the spin, is left be.
TEST_F(BattleAIOpponentTest, TheBoomerangFightersSpinIsNotSteeredOffAnEnd) {
    auto* computer = StartCitadelComputer<btRirir>(btFighterFactory::kBoomerangFighter - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f;
    const struct {
        f32 x, top;
        bool spin;
        int32 stick;
        bool letGo;
        const char* why;
    } cases[] = {
        {572.9f, kRightPlatform, true, B::kButton_Left, true, "on the platform's left end, toward the gap"},
        {572.9f, kRightPlatform, true, B::kButton_Right, false, "on the platform's left end, along it"},
        {553.0f, kFloor, true, B::kButton_Left, false, "on the floor's middle"},
        {553.0f, kFloor, true, B::kButton_Right, false, "on the floor's middle, the other way"},
        {572.9f, kRightPlatform, false, B::kButton_Left, false, "on the platform's left end, standing"},
    };
    const auto StandStill = [](btPlayer* fighter) {
        for (int32 i = 0; i < 90 && !(fighter->IsOnGround() && fighter->GetState().GetState() == btPlayer::kStateIdle);
             ++i)
            StepFrames(1);
    };
    for (const auto& c : cases) {
        // Stood there held, then a free frame in which the brain finds the arena's graph (held,
        // it lets it go); then the pad is the test's, he stands still again and the spin begins.
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        MoveHero(computer, tbVector3(c.x, c.top + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        StandStill(computer);
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        StandStill(computer);
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        if (c.spin) {
            ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Attack)) << c.why;
            StepFrames(1);
        }
        ASSERT_EQ(computer->GetState().GetState() == btRirir::kStateTornado, c.spin)
            << c.why << " in " << computer->GetState().GetState();
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(c.stick);
        computer->KeepAISpinOffLostSlide();
        EXPECT_EQ(computer->GetAIInput().IsDown(c.stick), !c.letGo)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetBrain()->SetPadScripted(false);
    }
}

// A throw pressed on a jump from the citadel's floor up to the platform over the middle pit
// (541.4 to 552.6, top -7.2) held him just under its top, over the floor by the pit's right lip
// (549.4, top -12.8); falling from there, the brain's steer on toward the platform drifted him off
// the lip into the pit, where straight down he came down on the floor. Falling from the throw's
// hang his hook lets go of a stick held toward where the fall's drift comes down in the pit; one
// held the other way, over the floor's middle, over the pit itself (the way back's to judge) or
// in a fall that follows no hang is left be.
TEST_F(BattleAIOpponentTest, TheBoomerangFightersFallFromAThrowIsNotSteeredIntoThePit) {
    auto* computer = StartCitadelComputer<btRirir>(btFighterFactory::kBoomerangFighter - 1, 4900u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kUnderPlatform = -7.6f, kStand = 553.0f;
    constexpr int32 kThrowFrames = 60, kBackFrames = 600;
    const struct {
        f32 x;
        bool thrown;
        int32 stick;
        bool letGo;
        const char* why;
    } cases[] = {
        {550.1f, true, B::kButton_Left, true, "by the lip, toward the pit"},
        {550.1f, true, B::kButton_Right, false, "by the lip, along the floor"},
        {555.0f, true, B::kButton_Left, false, "over the floor's middle"},
        {547.0f, true, B::kButton_Right, false, "over the pit"},
        {550.1f, false, B::kButton_Left, false, "by the lip, falling with no throw"},
    };
    for (const auto& c : cases) {
        // Stood on the floor first, until the state the last case left him in is over and its
        // boomerang, called back, is home (with both out the special recalls); then set down in the air, the pad
        // the test's, and the throw pressed and waited out.
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        MoveHero(computer, tbVector3(kStand, kFloor + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f));
        for (int32 slot = 0; slot < btRirir::kBoomerangSlots; ++slot)
            if (btRirirBoomerang* boomerang = computer->GetBoomerang(slot)) boomerang->Recall();
        for (int32 i = 0; i < kBackFrames && !(computer->IsOnGround() && computer->HasNoProjectiles() &&
                                               computer->GetState().GetState() == btPlayer::kStateIdle);
             ++i)
            StepFrames(1);
        ASSERT_TRUE(computer->HasNoProjectiles()) << c.why;
        SetDownForARowQuestion(computer, c.x, kUnderPlatform, false);
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        if (c.thrown) {
            ASSERT_TRUE(computer->RequestAction(btPlayer::kAction_Special)) << c.why;
            for (int32 i = 0; i < kThrowFrames && computer->GetState().GetState() != btRirir::kStateThrowAir; ++i)
                StepFrames(1);
            for (int32 i = 0; i < kThrowFrames && computer->GetState().GetState() == btRirir::kStateThrowAir; ++i)
                StepFrames(1);
            ASSERT_EQ(computer->GetState().GetPreviousState(), btRirir::kStateThrowAir) << c.why;
        } else {
            StepFrames(1);
            ASSERT_NE(computer->GetState().GetPreviousState(), btRirir::kStateThrowAir) << c.why;
        }
        ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateAir) << c.why;
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        computer->GetAIInput().Press(c.stick);
        computer->KeepAIHangDriftOffLostFall();
        EXPECT_EQ(computer->GetAIInput().IsDown(c.stick), !c.letGo)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetBrain()->SetPadScripted(false);
    }
}

// On a route's jump from the citadel's right platform (572.6 to 575, top -14.4) to the floor
// (567.8 to 571, top -12.8), the alchemist's air bomb, thrown as he rises, brakes the drift that
// carries him across the side gap, and a foe in the air over the floor's end stops what is
// left of it: he came down the gap against the floor's face. Straight down from where the throw
// would start he lands on the platform, and at the bomb's carry (as his notes saw it) the graph's
// body, a margin wider than his box, is caught on the floor's corner where his box falls free.
// With one air bomb of his seen, the foe held there and open to it (in a parry's miss), he jumps
// from a few places along the platform, so that his thinks fall at other points of the rise:
// each time he comes down on the floor.
TEST_F(BattleAIOpponentTest, TheAlchemistThrowsNoAirBombThatLeavesHimOverTheCitadelsSideGap) {
    constexpr f32 kFloor = -12.8f, kRightPlatform = -14.4f, kMiddleFloor = 542.0f;
    const tbVector3 foeInTheWay(570.5f, -10.85f, 0.0f);
    for (f32 from : {574.0f, 574.1f, 574.2f, 574.3f, 574.4f, 574.5f, 574.6f, 574.7f}) {
        StartStockMatch(btFighterFactory::kAlchemist - 1, 0, 9, 4600u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
        StepFrames(60);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 personHalf = BattleAINavigator::MoverOf(person).halfHeight;
        const f32 computerHalf = BattleAINavigator::MoverOf(computer).halfHeight;
        // His notes learn how far the air bomb carries him from one thrown at the foe on the
        // floor, its end seen before he is set down again.
        SetDownStanding(person, computer, tbVector3(kMiddleFloor - 3.5f, kFloor + personHalf, 0.0f),
                        tbVector3(kMiddleFloor, kFloor + computerHalf, 0.0f));
        computer->GetBrain()->SetHeld(false);
        bool throwing = false, thrown = false;
        for (int32 f = 0; f < 600 && !thrown; ++f) {
            StepFrames(1);
            const bool now = computer->GetState().GetState() == btRidizoZedove::kStateThrowAir;
            thrown = throwing && !now;
            throwing = now;
        }
        ASSERT_TRUE(thrown) << "no air bomb to learn from";
        StepFrames(2);
        ASSERT_TRUE(StartRouteFlight(person, computer, tbVector3(569.0f, kFloor + personHalf, 0.0f),
                                     tbVector3(from, kRightPlatform + computerHalf, 0.0f)))
            << "no route's jump toward the floor from " << from;
        BattleAIBrain* brain = computer->GetBrain();
        brain->SetPracticeLimits(false, BattleAIBrain::kParry_Never);
        person->GetState().ForceState(btPlayer::kStateParryMiss);
        brain->SetHeld(false);
        const int32 deaths = computer->GetDeathCount();
        bool landed = false;
        for (int32 f = 0; f < 150 && !landed && Fighter(1) == computer && computer->GetDeathCount() == deaths; ++f) {
            MoveHero(person, foeInTheWay);
            tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
            StepFrames(1);
            landed = computer->IsOnGround();
        }
        EXPECT_TRUE(landed) << "fell, jumping from " << from;
    }
}

// The shield fighter's air toss brakes his drift to nothing: knocked past the end of the
// citadel's right platform (572.6 to 575, top -14.4), a toss swung at a foe standing on it held
// him out there, and what drift was left came down short of the end. Over the void past the end
// each toss is lost, and over the platform none is. His air punch pushes him on 2.4 the way he
// faces and holds him there: past the end facing the platform it carries him back over it, facing
// away it carries him on out, and pressed as he leaves the right floor's end (549.4) over the
// middle pit it takes him out over the pit (his falls into it, on a route's jump across); far
// inside that floor it is safe.
// Played from such a blow's end, with the foe on the platform, he tosses nothing over the void
// and stands again.
TEST_F(BattleAIOpponentTest, TheShieldFighterTossesNothingOverTheVoidOnHisWayBack) {
    StartStockMatch(btFighterFactory::kShieldFighter - 1, 0, 9, 4700u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f;
    // His rows: the toss, up and down, and the punch.
    constexpr int32 kTossRows[] = {0, 1, 2}, kPunchRow = 3;
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const tbVector3 onPlatform(574.5f, kPlatformTop + half + 0.05f, 0.0f);
    const struct {
        f32 x;
        bool lost;
        const char* why;
    } cases[] = {
        {577.4f, true, "past the platform's end"},
        {573.8f, false, "over the platform"},
    };
    for (const auto& c : cases) {
        MoveHero(computer, tbVector3(c.x, -11.0f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        for (int32 row : kTossRows) EXPECT_EQ(computer->IsAIRowLost(row, -1), c.lost) << c.why << ", row " << row;
    }
    const struct {
        f32 x;
        int32 facing;
        bool lost;
        const char* why;
    } punches[] = {
        {577.4f, -1, false, "past the platform's end, facing it"},
        {577.4f, 1, true, "past the platform's end, facing away"},
        {549.9f, -1, true, "leaving the right floor's end over the middle pit"},
        {553.5f, -1, false, "over the right floor, far from its end"},
    };
    for (const auto& c : punches) {
        MoveHero(computer, tbVector3(c.x, -11.0f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        if (computer->IsFacingLeft() != (c.facing < 0)) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kPunchRow, c.facing), c.lost) << c.why << ", the punch";
    }
    // A heavy blow's end as the traced one left him: out past the end and falling fast, his
    // window over. The foe stands on the platform, in a toss's reach.
    MoveHero(person, onPlatform);
    tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
    MoveHero(computer, tbVector3(577.4f, -12.0f, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(3.0f, -30.0f, 0.0f));
    if (!computer->IsFacingLeft()) computer->FlipFacing();
    computer->SetRecoveryWindow(0.0f);
    const int32 deaths = computer->GetDeathCount();
    bool tossedOverVoid = false, stood = false;
    int32 lastState = -1;
    for (int32 i = 0; i < 4 * 60 && !stood; ++i) {
        StepFrames(1);
        computer = Fighter(1);
        if (!computer || computer->GetDeathCount() != deaths) break;
        // A toss begun where his body still overlaps the platform's end is no loss.
        const int32 state = computer->GetState().GetState();
        const tbVector3 at = computer->GetPosition();
        if (state == btReriruVovade::kStateTossAir && lastState != state)
            tossedOverVoid |= computer->GetBrain()->GetNavigator().IsFallDeadly(at.x, at.y - half);
        lastState = state;
        stood = computer->IsOnGround();
    }
    EXPECT_FALSE(tossedOverVoid);
    EXPECT_TRUE(stood) << "fell";
}

// The shield fighter's air punch at a body in its way strikes it, and its push, held through the
// blow's freeze, goes on behind that body as the blow knocks it away: run off the right end of
// the citadel's middle platform (541.4 to 552.6, top -7.2) at a foe standing on it, he came down
// about 5 from where he pressed it, in the middle pit (544.6 to 549.4) where the free push's 2.4
// ends over the right floor. With the foe beside him there the punch is lost; with it out of the
// push's reach, or behind him, it is not.
TEST_F(BattleAIOpponentTest, TheShieldFighterPunchesNoFoeWhoseHeldPushCarriesHimOverThePit) {
    StartStockMatch(btFighterFactory::kShieldFighter - 1, 0, 9, 4700u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr int32 kPunchRow = 3;
    constexpr f32 kMiddleTop = -7.2f, kAirX = 553.3f;
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    const struct {
        f32 foeX;
        int32 facing;
        bool lost;
        const char* why;
    } cases[] = {
        {551.6f, -1, true, "the foe on the platform's end beside him, facing it"},
        {545.0f, -1, false, "the foe far in on the platform, out of the push's reach"},
        {551.6f, 1, false, "the foe behind him, facing along the floor"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(c.foeX, kMiddleTop + half + 0.05f, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        for (int32 i = 0; i < 30 && !person->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(person->IsOnGround()) << c.why;
        MoveHero(computer, tbVector3(kAirX, kMiddleTop, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        StepFrames(1);
        ASSERT_FALSE(computer->IsOnGround()) << c.why;
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        if (computer->IsFacingLeft() != (c.facing < 0)) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kPunchRow, c.facing), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The shield fighter's rush holds him level for about 9.5 the way he faces, over a gap as over
// ground, and drops him where it ends: standing on the citadel's floor 6.5 right of its middle
// pit (544.6 to 549.4, top -12.8), or in the air there under the middle platform's height, a
// rush toward the pit ends over it; away from it, or from farther off on the floor, it ends on
// the floor.
TEST_F(BattleAIOpponentTest, TheShieldFighterStartsNoRushThatEndsOverThePit) {
    StartStockMatch(btFighterFactory::kShieldFighter - 1, 0, 9, 4700u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(computer && computer->GetBrain());
    MoveHero(Fighter(0), tbVector3(580.0f, 0.0f, 0.0f));
    constexpr int32 kRushRow = 4;
    constexpr f32 kFloor = -12.8f, kAirFeet = -10.1f;
    const struct {
        f32 x, feet;
        bool landed;
        int32 facing;
        bool lost;
        const char* why;
    } cases[] = {
        {555.9f, kFloor, true, -1, true, "on the floor, toward the pit"},
        {555.9f, kFloor, true, 1, false, "on the floor, away from the pit"},
        {562.5f, kFloor, true, -1, false, "on the floor past the rush's reach of the pit"},
        {556.0f, kAirFeet, false, -1, true, "in the air over the floor, toward the pit"},
        {556.0f, kAirFeet, false, 1, false, "in the air over the floor, away from the pit"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(computer, c.x, c.feet, c.landed);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.landed) << c.why;
        if (computer->IsFacingLeft() != (c.facing < 0)) computer->FlipFacing();
        EXPECT_EQ(computer->IsAIRowLost(kRushRow, c.facing), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
}

// The shield fighter's air tosses and air punch hold his fall and brake his drift where they find
// him. On a route's jump from the citadel's right platform (572.6 to 575, top -14.4) up to the
// floor's end (571, top -12.8) each is lost from its take-off on, as the rest of the flight comes
// down over the side gap; on a route's jump up from the floor onto the block beside it (563 to
// 567.8, top -7.2) none is. Pressed in his upward rush the punch pushes him nowhere and ends its
// rise: beside the floor's face by the middle pit (544.6), under its top, it is lost facing the
// floor, and over the floor it is not.
TEST_F(BattleAIOpponentTest, TheShieldFighterHoldsNoTossNorPunchThatLeavesHimOverTheCitadelsGaps) {
    using B = BattleAICommandInput;
    StartStockMatch(btFighterFactory::kShieldFighter - 1, 0, 9, 4700u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btReriruVovade*>(Fighter(1));
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr int32 kHeldRows[] = {0, 1, 2, 3}, kPunchRow = 3;
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f, kBlock = -7.2f;
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    const struct {
        tbVector3 foe, from;
        bool lost;
        const char* why;
    } flights[] = {
        {{568.0f, kFloor, 0.0f},
         {574.0f, kPlatform, 0.0f},
         true,
         "a route's jump from the right platform to the floor"},
        {{565.4f, kBlock, 0.0f}, {560.5f, kFloor, 0.0f}, false, "a route's jump from the floor onto the block"},
    };
    for (const auto& c : flights) {
        ASSERT_TRUE(StartRouteFlight(person, computer, c.foe + tbVector3(0.0f, half, 0.0f),
                                     c.from + tbVector3(0.0f, half, 0.0f)))
            << "no " << c.why;
        const int32 toward = c.foe.x < computer->GetPosition().x ? -1 : 1;
        for (int32 row : kHeldRows)
            EXPECT_EQ(computer->IsAIRowLost(row, toward), c.lost)
                << c.why << ", row " << row << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
    MoveHero(person, tbVector3(530.0f, kFloor + half + 0.05f, 0.0f));
    computer->GetBrain()->SetPracticeLimits(false, BattleAIBrain::kParry_Never);
    const struct {
        f32 x, feet;
        bool lost;
        const char* why;
    } rushes[] = {
        {545.3f, kFloor - 0.4f, true, "rushing up beside the floor's face by the middle pit"},
        {541.0f, kFloor + 2.0f, false, "rushing up over the floor"},
    };
    for (const auto& c : rushes) {
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        computer->GetBrain()->SetPadScripted(true);
        B& pad = computer->GetAIInput();
        pad.ReleaseAll();
        if (!computer->IsFacingLeft()) computer->FlipFacing();
        for (int32 f = 0; f < 20 && computer->GetState().GetState() != btReriruVovade::kStateBash; ++f) {
            pad.Press(B::kButton_Up);
            pad.Press(B::kButton_Item);
            StepFrames(1);
        }
        ASSERT_EQ(computer->GetState().GetState(), btReriruVovade::kStateBash) << c.why;
        ASSERT_TRUE(computer->IsBashUpward()) << c.why;
        EXPECT_EQ(computer->IsAIRowLost(kPunchRow, -1), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        // Out of the rush before it comes down anywhere.
        pad.ReleaseAll();
        computer->GetState().ForceState(btPlayer::kStateAir);
        computer->GetBrain()->SetPadScripted(false);
        SetDownForARowQuestion(computer, 541.0f, kFloor, true);
    }
}

// A parry pressed at the rise of a jump of the fighter's own from the citadel's right platform
// (572.6 to 575, top -14.4), its route leading on by a jump up to the floor's end (571, top
// -12.8), steered by a navigator of the test's own: in the air near that jump's take-off the
// navigator takes the jump for under way, but the parry holds the body where it is, so that
// flight over the side gap is over and the parry's drift is not steered for its landing; the
// fighter comes back down on the platform.
TEST_F(BattleAIOpponentTest, AParryAtTheRiseOfAJumpBesideTheCitadelsSideGapIsNotSteeredOverIt) {
    StartStockMatch(btFighterFactory::kDarkDigger - 1, 0, 9, 4750u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    MoveHero(person, tbVector3(568.0f, -12.8f + half + 0.05f, 0.0f));
    MoveHero(computer, tbVector3(573.4f, -14.4f + half + 0.05f, 0.0f));
    computer->GetBrain()->SetPadScripted(true);
    BattleAICommandInput& pad = computer->GetAIInput();
    pad.ReleaseAll();
    for (int32 i = 0; i < 90 && computer->GetState().GetState() != btPlayer::kStateIdle; ++i) StepFrames(1);
    ASSERT_EQ(computer->GetState().GetState(), btPlayer::kStateIdle);
    BattleAINavigator navigator;
    BattleAISteer steer;
    // The route is planned from the ground; the jump is the fighter's own, straight up.
    navigator.Steer(computer, person->GetPosition(), kFrameStep, &steer);
    bool parried = false, knockedOut = false;
    for (int32 frame = 0; frame < 240; ++frame) {
        pad.Update(kFrameStep);
        const int32 state = computer->GetState().GetState();
        knockedOut = state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait;
        if (knockedOut) break;
        const bool held = state == btPlayer::kStateParry || state == btPlayer::kStateParryMiss;
        if (parried && computer->IsOnGround() && !held) break;
        if (!parried && !computer->IsOnGround() && computer->GetBodyVelocity().y > 0.0f) {
            pad.Press(BattleAICommandInput::kButton_Parry, 0.05f);
            parried = true;
        }
        if (parried) {
            navigator.Steer(computer, person->GetPosition(), kFrameStep, &steer);
            BattleAINavigator::Press(steer, &pad);
        }
        if (frame == 0) pad.Press(BattleAICommandInput::kButton_Jump, 0.2f);
        StepFrames(1);
    }
    computer->GetBrain()->SetPadScripted(false);
    ASSERT_TRUE(parried) << "the jump never left";
    EXPECT_FALSE(knockedOut) << "fell at " << computer->GetPosition().x;
    EXPECT_TRUE(computer->IsOnGround()) << "at " << computer->GetPosition().x;
    EXPECT_GT(computer->GetPosition().x, 572.0f) << "down on the platform";
}

// A drop off the citadel's floor end (571, top -12.8) to the right platform (572.6 to 575, top
// -14.4) onto a body on the platform's corner, or one jumping up from there, comes up short
// against it, over the side gap (the digger and the claw digger walked off there into the gap):
// the computer waits short of the end for the body to clear. One on the floor or the block
// behind it is out of the drop's way.
TEST_F(BattleAIOpponentTest, AComputerTakesNoDropAcrossTheCitadelsSideGapOntoABodyInItsWay) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f, kFloorTop = -12.8f;
    const tbVector3 goal(574.0f, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    // The computer stands short of the floor's end, or has run onto its lip at a body on the
    // landing's corner and is held there against it: the drop still waits (stepping back in),
    // and goes once the body is gone.
    constexpr f32 kShort = 570.2f, kLip = 571.3f;
    const struct {
        f32 x, top, from;
        bool blocked;
        const char* why;
    } cases[] = {
        {572.4f, kPlatformTop, kShort, true, "on the landing's corner"},
        {571.6f, -10.0f, kShort, true, "rising from it"},
        {566.0f, -7.2f, kShort, false, "on the block behind"},
        {560.0f, kFloorTop, kShort, false, "on the floor behind"},
        {572.6f, kPlatformTop, kLip, true, "pressed against it from the lip"},
        {560.0f, kFloorTop, kLip, false, "from the lip, the body on the floor behind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A navigator of the test's own, routed to the platform: its first link is the drop.
        BattleAINavigator navigator;
        const BattleAISteer steer =
            SetDownAndSteer(person, {c.x, c.top, 0.0f}, computer, {c.from, kFloorTop, 0.0f}, goal, &navigator);
        ASSERT_TRUE(computer->IsOnGround());
        if (c.from == kLip) {
            ASSERT_EQ(navigator.GetLipSide(computer), 1);
        }
        ASSERT_EQ(steer.linkKind, BattleNavGraph::kLink_Drop);
        EXPECT_EQ(navigator.IsDropIntoABody(computer), c.blocked);
    }
}

// The citadel's side platforms (572.6 to 575 on the right, top -14.4) hold no two bodies side
// by side: a fighter that dropped onto one from the block beside the floor's end (563 to 567.8,
// top -7.2) where a body stood was pushed by it past the platform's inner corner into the side
// gap. The drop waits short of the block's end (its fall lands on the floor, no loss) while a
// body stands on the platform or comes down on it; one on the floor is out of the way.
TEST_F(BattleAIOpponentTest, AComputerTakesNoDropOntoACitadelSidePlatformAnotherBodyHolds) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f, kFloorTop = -12.8f, kBlockTop = -7.2f, kOnBlock = 567.0f;
    const tbVector3 goal(574.0f, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    const struct {
        f32 x, top;
        bool blocked;
        const char* why;
    } cases[] = {
        {574.6f, kPlatformTop, true, "on the platform's outer end"},
        {573.2f, kPlatformTop, true, "on the platform's inner corner"},
        {573.8f, -11.0f, true, "coming down on the platform"},
        {569.5f, kFloorTop, false, "on the floor under the drop"},
        {560.0f, kFloorTop, false, "on the floor behind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A navigator of the test's own, routed to the platform: its first link is the drop.
        BattleAINavigator navigator;
        const BattleAISteer steer =
            SetDownAndSteer(person, {c.x, c.top, 0.0f}, computer, {kOnBlock, kBlockTop, 0.0f}, goal, &navigator);
        ASSERT_TRUE(computer->IsOnGround());
        ASSERT_EQ(steer.linkKind, BattleNavGraph::kLink_Drop);
        ASSERT_FALSE(navigator.IsEdgeDeadly(computer, 1, 1.5f)) << "the block's end drops onto the floor";
        EXPECT_EQ(navigator.IsDropIntoABody(computer), c.blocked);
    }
}

// A drop's check of the bodies in its way is made as it takes off. Off the citadel's upper left
// block (526.2 to 531, top -7.2) toward the left side platform (519 to 521.4, top -14.4), a foe
// come up out of the side gap onto the platform's corner while the fighter fell held its drift
// back, and it came down in the gap between the platform and the floor (its end 523, top -12.8).
// The navigator tells a drop met so; its drift let go over the floor (as the reaper's hook lets
// it go), the fighter lands there. With no body in the way the drop is not met and lands on the
// platform.
TEST_F(BattleAIOpponentTest, ADropMetByABodyComeOntoACitadelSidePlatformsCornerIsLetGoOverTheFloor) {
    StartStockMatch(btFighterFactory::kReaper - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f, kFloorTop = -12.8f, kBlockTop = -7.2f, kOnBlock = 527.4f;
    constexpr f32 kOnCorner = 521.7f, kBehind = 560.0f;
    constexpr int32 kFrames = 180;
    const f32 stand = BattleAINavigator::MoverOf(computer).halfHeight;
    const tbVector3 goal(520.0f, kPlatformTop + stand, 0.0f);
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "a body come onto the platform's corner" : "no body in the way");
        BattleAINavigator navigator;
        SetDownAndSteer(person, {kBehind, kFloorTop, 0.0f}, computer, {kOnBlock, kBlockTop, 0.0f}, goal, &navigator);
        computer->GetBrain()->SetPadScripted(true);
        BattleAICommandInput& pad = computer->GetAIInput();
        bool dropped = false, met = false;
        for (int32 f = 0; f < kFrames && !computer->IsInDeathState(); ++f) {
            BattleAISteer steer;
            navigator.Steer(computer, goal, kFrameStep, &steer);
            BattleAINavigator::Press(steer, &pad);
            if (dropped && navigator.IsFlightDropMetByBody(computer)) {
                met = true;
                pad.Release(BattleAICommandInput::kButton_Left);
            }
            if (!dropped && navigator.IsInFlight() && !computer->IsOnGround()) {
                dropped = true;
                ASSERT_EQ(steer.linkKind, BattleNavGraph::kLink_Drop);
                const f32 personStand = BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
                if (comes) MoveHero(person, tbVector3(kOnCorner, kPlatformTop + personStand, 0.0f));
            }
            StepFrames(1);
            if (dropped && computer->IsOnGround()) break;
        }
        pad.ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
        ASSERT_TRUE(dropped);
        EXPECT_EQ(met, comes);
        EXPECT_FALSE(computer->IsInDeathState());
        ASSERT_TRUE(computer->IsOnGround());
        EXPECT_NEAR(computer->GetPosition().y - stand, comes ? kFloorTop : kPlatformTop, 0.1f);
    }
}

// Standing on a citadel side platform (572.6 to 575 on the right, top -14.4) as another body
// comes onto it, a fighter was pushed by it past the platform's inner corner into the side gap:
// the two push boxes do not fit side by side there. It jumps for the floor (its end 571, top
// -12.8) at once from where it stands, whatever its way was; a body on the floor leaves it be,
// and so does one between it and the floor, which the jump would come down short against.
TEST_F(BattleAIOpponentTest, AComputerOnACrowdedCitadelSidePlatformJumpsForTheFloorAtOnce) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f, kFloorTop = -12.8f, kInner = 573.3f, kOuter = 574.6f;
    // Routed along the platform itself, where no route's jump is pressed.
    const tbVector3 goal(574.0f, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    const struct {
        f32 x, top, from;
        bool leaps;
        const char* why;
    } cases[] = {
        {574.6f, kPlatformTop, kInner, true, "a body on the platform's outer end"},
        {574.3f, -11.0f, kInner, true, "a body coming down on the platform"},
        {569.0f, kFloorTop, kInner, false, "a body on the floor"},
        {573.2f, kPlatformTop, kOuter, false, "a body between it and the floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Set down held all along: the brain's own navigator, given a frame, leaps before it is asked.
        computer->GetBrain()->SetHeld(true);
        MoveHero(person, {c.x, c.top + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        MoveHero(computer, {c.from, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        for (int32 i = 0; i < 90 && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++i)
            StepFrames(1);
        ASSERT_TRUE(computer->IsOnGround());
        BattleAINavigator navigator;
        BattleAISteer steer;
        navigator.Steer(computer, goal, kFrameStep, &steer);
        ASSERT_EQ(navigator.GetLipSide(computer), 0);
        EXPECT_EQ(steer.jump, c.leaps);
        if (c.leaps) {
            EXPECT_EQ(steer.moveX, -1) << "toward the floor";
            EXPECT_TRUE(navigator.IsInFlight()) << "flown as a route's jump";
        }
    }
}

// The drop that waits for a body to clear goes on waiting: the wait was the brain's letting go
// of the stick, which the navigator read as a run into a wall, and after half a second it hopped
// at the drop, across the side gap onto the body on the platform's corner. Steered by its
// navigator alone toward the platform from the floor short of its end, the computer stands
// there, on the ground, for two seconds.
TEST_F(BattleAIOpponentTest, AComputerWaitingToDropOntoABodyAtTheCitadelsSideGapHopsNoWhere) {
    StartStockMatch(btFighterFactory::kClawDigger - 1, 0, 9, 5100u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    btPlayer* computer = Fighter(1);
    ASSERT_TRUE(person && computer && computer->GetBrain());
    constexpr f32 kPlatformTop = -14.4f, kFloorTop = -12.8f, kFloorEnd = 571.0f;
    constexpr int32 kWaitFrames = 120;
    MoveHero(person, tbVector3(572.9f, kPlatformTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
    SetDownHeldAfterAThink(computer, 570.2f, kFloorTop);
    ASSERT_TRUE(computer->IsOnGround());
    const tbVector3 goal(574.0f, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    computer->GetBrain()->SetPadScripted(true);
    BattleAICommandInput& pad = computer->GetAIInput();
    pad.ReleaseAll();
    BattleAINavigator navigator;
    bool left = false;
    for (int32 f = 0; f < kWaitFrames && !left; ++f) {
        pad.Update(kFrameStep);
        BattleAISteer steer;
        navigator.Steer(computer, goal, kFrameStep, &steer);
        BattleAINavigator::Press(steer, &pad);
        StepFrames(1);
        left = !computer->IsOnGround() || computer->GetPosition().x > kFloorEnd;
    }
    computer->GetBrain()->SetPadScripted(false);
    EXPECT_FALSE(left) << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    EXPECT_TRUE(navigator.IsDropIntoABody(computer)) << "the drop is still waited for";
}

// The diggers' and the spade knight's dig slash begun in the air drifts the way the stick is held
// and, down on ground, slides on with that drift: pressed falling onto the citadel's right platform
// (572.6 to 575, top -14.4) with the stick toward the floor, it slid him past the platform's corner
// into the side gap. The computer's stick is let go there, and he stays on the platform; over the
// wide floor left of the right goo (549.4 to 556.6, top -12.8) it is kept, and he drifts on. The
// brain's steering presses the stick again every frame (`held`): landed, either digger's slash ran
// on with it from the platform's outer end over its inner corner, and the spade knight's, a stick
// held as it lands, starts its slide at his run speed.
TEST_F(BattleAIOpponentTest, NoDigSlashInTheAirSlidesItsFighterOffTheCitadelsRightPlatform) {
    using B = BattleAICommandInput;
    constexpr f32 kPlatformLeft = 572.6f, kDriftOn = 1.0f;
    const struct {
        f32 x, y;
        bool keeps, held;
        const char* why;
    } cases[] = {
        {575.2f, -8.0f, false, false, "over the right platform"},
        {555.5f, -6.4f, true, false, "over the floor"},
        {573.9f, -8.0f, false, true, "over the platform's outer end, pressed on"},
    };
    // The stick held left from a fall, the slash begun six frames on: the computer lands, and
    // where.
    const auto check = [&](btPlayer* computer, int32 digSlashAir) {
        ASSERT_TRUE(computer);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            SetDownHeldAfterAThink(computer, c.x, c.y - 6.4f);
            BattleAIBrain* brain = computer->GetBrain();
            brain->SetHeld(false);
            brain->SetPadScripted(true);
            computer->GetAIInput().ReleaseAll();
            MoveHero(computer, tbVector3(c.x, c.y, 0.0f));
            computer->GetAIInput().Press(B::kButton_Left);
            StepFrames(6);
            computer->GetState().ForceState(digSlashAir, true);
            const int32 deaths = computer->GetDeathCount();
            for (int32 f = 0; f < 120 && Fighter(1) == computer && computer->GetDeathCount() == deaths &&
                              !(computer->IsOnGround() && computer->GetState().GetState() != digSlashAir);
                 ++f) {
                if (c.held) computer->GetAIInput().Press(B::kButton_Left);
                StepFrames(1);
            }
            ASSERT_TRUE(Fighter(1) == computer && computer->GetDeathCount() == deaths && computer->IsOnGround())
                << "fell";
            const f32 x = computer->GetPosition().x;
            if (c.keeps)
                EXPECT_LT(x, c.x - kDriftOn) << "the drift was stopped";
            else
                EXPECT_GE(x, kPlatformLeft) << "off the platform";
            computer->GetAIInput().ReleaseAll();
            brain->SetPadScripted(false);
        }
    };
    check(StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 5200u),
          btGorvinRuzeze::kStateDigSlashAir);
    check(StartCitadelComputer<btDoderUvedir>(btFighterFactory::kDarkDigger - 1, 5200u),
          btDoderUvedir::kStateDigSlashAir);
    check(StartCitadelComputer<btVezadIzivav>(btFighterFactory::kSpadeKnight - 1, 5200u),
          btVezadIzivav::kStateDigSlashAir);
}

// The digger's wand pressed in the air hangs him at his height while the stick steers him on at
// his run speed, and one pressed in a blow's recovery window bursts him into that hang first:
// out of a jump from the citadel's floor beside the left goo (the floor 531 to 535, top -12.8;
// the goo 535 to 537.4, top -12.0), at a foe behind him, the jump's stick drifted him over the
// goo, and out of a window on the left block's end (526.2 to 531, top -7.2) the row's way drifted
// his box's edge over it. Such a wand is lost; toward the floor, or on the ground outside a
// window (the wand holds him where he stands), it goes.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandWhoseHangDriftsHimOverTheGoo) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr int32 kNoStick = -1;
    constexpr f32 kFloor = -12.8f, kBlock = -7.2f, kAirFeet = -10.6f, kWindow = 0.5f, kFoeX = 527.0f;
    const struct {
        f32 x, feet;
        bool ground, window;
        int32 stick, way;
        bool lost;
        const char* why;
    } cases[] = {
        {533.6f, kAirFeet, false, false, B::kButton_Right, -1, true, "in the air, the stick held toward the goo"},
        {533.6f, kAirFeet, false, false, B::kButton_Left, -1, false, "in the air, the stick held the row's way"},
        {533.6f, kAirFeet, false, false, kNoStick, 1, true, "in the air, the row's way toward the goo"},
        {533.0f, kFloor, true, false, kNoStick, 1, false, "on the floor outside a window"},
        {530.4f, kBlock, true, false, kNoStick, 1, false, "on the block's end outside a window"},
        {530.9f, kBlock, true, true, kNoStick, 1, true, "on the block's end in a window, toward the goo"},
    };
    // The foe stands on the block's far side, where no route the brain takes meanwhile jumps.
    btPlayer* person = Fighter(0);
    const tbVector3 foeAt(kFoeX, kBlock + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f);
    for (const auto& c : cases) {
        computer->SetRecoveryWindow(0.0f);
        computer->GetAIInput().ReleaseAll();
        MoveHero(person, foeAt);
        SetDownForARowQuestion(computer, c.x, c.feet, c.ground);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(computer->IsOnGround(), c.ground) << c.why;
        computer->GetAIInput().ReleaseAll();
        if (c.stick != kNoStick) computer->GetAIInput().Press(c.stick);
        computer->SetRecoveryWindow(c.window ? kWindow : 0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, c.way), c.lost)
            << c.why << " at " << computer->GetPosition().x << "," << computer->GetPosition().y;
    }
    computer->SetRecoveryWindow(0.0f);
    computer->GetAIInput().ReleaseAll();
}

// On the ground the digger's wand holds him where he stands, and a body walking into him pushes
// him on: by the citadel's middle pit (the left floor 537.4 to 544.6, top -12.8) a foe against
// his left side pushed him over the floor's lip through the wand's stance. Such a wand is lost,
// toward the foe or away; with the foe a step off, or the lip farther than the push carries him,
// it goes.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandOnTheGroundWhereABodyPushesHimOverALip) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kAgainst = 0.05f, kStepOff = 1.0f;
    const f32 boxes =
        BattleAINavigator::MoverOf(computer).FeetHalfWidth() + BattleAINavigator::MoverOf(person).FeetHalfWidth();
    const struct {
        f32 x, gap;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {543.9f, kAgainst, -1, true, "by the lip, the foe against him, toward the foe"},
        {543.9f, kAgainst, 1, true, "by the lip, the foe against him, toward the pit"},
        {543.9f, kStepOff, -1, false, "by the lip, the foe a step off"},
        {541.0f, kAgainst, -1, false, "3.6 in from the lip, the foe against him"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const f32 foeX = c.x - boxes - c.gap;
        MoveHero(person, {foeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        computer->SetRecoveryWindow(0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, c.way), c.lost)
            << "at " << computer->GetPosition().x << ", the foe at " << person->GetPosition().x;
    }
}

// A body already walking the digger on keeps pushing him through the whole of the wand's stance
// on the ground, and through a recovery burst pressed there before it: by the citadel's middle
// pit (the left floor 537.4 to 544.6, top -12.8) bodies walked him 3 on over the lip from 1.8 to
// 2.4 inside it. Walked on at 6 a second 2.1 inside the lip, the wand is lost, burst or not;
// standing there, or walked on 3.6 inside it, it goes.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandWhereABodyWalkingHimOnCarriesHimOverALip) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kAgainst = 0.05f, kFrame = 1.0f / 60.0f, kWalk = 6.0f, kWindow = 0.2f;
    constexpr int32 kWalkFrames = 6;
    const f32 boxes =
        BattleAINavigator::MoverOf(computer).FeetHalfWidth() + BattleAINavigator::MoverOf(person).FeetHalfWidth();
    const struct {
        f32 x, speed, window;
        bool lost;
        const char* why;
    } cases[] = {
        {542.5f, kWalk, 0.0f, true, "walked on 2.1 inside the lip"},
        {542.5f, kWalk, kWindow, true, "walked on 2.1 inside the lip, bursting first"},
        {542.5f, 0.0f, 0.0f, false, "standing 2.1 inside the lip"},
        {541.0f, kWalk, 0.0f, false, "walked on 3.6 inside the lip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const f32 start = c.x - c.speed * kFrame * f32(kWalkFrames);
        const f32 standY = kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f;
        MoveHero(person, {start - boxes - kAgainst, standY, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        SetDownForARowQuestion(computer, start, kFloor, true);
        // The foe walks him on: both bodies stepped on together, his steps read as his speed. The
        // last step is his brain's, which reads the arena again where he stands.
        computer->GetBrain()->SetHeld(true);
        const f32 computerY = computer->GetPosition().y;
        for (int32 i = 1; i <= kWalkFrames; ++i) {
            const f32 at = start + c.speed * kFrame * f32(i);
            MoveHero(person, {at - boxes - kAgainst, standY, 0.0f});
            MoveHero(computer, {at, computerY, 0.0f});
            computer->GetBrain()->SetHeld(i < kWalkFrames);
            StepFrames(1);
        }
        computer->GetBrain()->SetHeld(true);
        computer->GetAIInput().ReleaseAll();
        ASSERT_TRUE(computer->IsOnGround() && person->IsOnGround());
        computer->SetRecoveryWindow(c.window);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, 1), c.lost)
            << "at " << computer->GetPosition().x << ", the foe at " << person->GetPosition().x;
        computer->SetRecoveryWindow(0.0f);
    }
}

// The citadel's goo strips (556.6 to 559 and 535 to 537.4, top -12.0) are safe to stand on but
// take a body at their ends: a charge begun on the right strip at a foe on the floor beyond it
// rooted the digger in its slash and walked him on slowly, and he came down off the end with his
// box still over it. No charge is begun or held on a strip, toward the floor or the pit; on the
// floor beside the strip it is.
TEST_F(BattleAIOpponentTest, TheDiggerBeginsAndHoldsNoChargeOnTheCitadelsGooStrips) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    constexpr f32 kStrip = -12.0f, kFloor = -12.8f;
    constexpr int32 kHoldFrames = 6;
    const struct {
        f32 x, feet;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {557.8f, kStrip, 1, true, "on the right strip, toward the floor beyond its end"},
        {557.8f, kStrip, -1, true, "on the right strip, toward the pit"},
        {536.2f, kStrip, 1, true, "on the left strip"},
        {561.0f, kFloor, 1, false, "on the floor beyond the right strip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownForARowQuestion(computer, c.x, c.feet, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_TRUE(computer->IsOnGround());
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kChargeRow, c.way), c.lost)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        // The button held there: let go on a strip, held on into the charge on the floor.
        BattleAIBrain* brain = computer->GetBrain();
        brain->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        for (int32 f = 0; f < kHoldFrames; ++f) {
            computer->GetAIInput().Press(B::kButton_Attack);
            StepFrames(1);
        }
        EXPECT_EQ(computer->GetAIInput().IsDown(B::kButton_Attack), !c.lost);
        computer->GetAIInput().ReleaseAll();
        brain->SetPadScripted(false);
    }
}

// The digger's charge, held on through a drop off the citadel's one-way platform over the middle
// pit, was let go 0.8 over the left floor (537.4 to 544.6, top -12.8) 4.4 inside its lip, and the
// slash's dash carried him on over the lip. Held as he comes down, the charge is read let go
// where he is: there toward the pit it is lost; over the floor between the right goo and the
// block beyond (559 to 563), toward the block's wall that stops the dash, it goes; over the pit
// itself it is left to the way back, and a press there (attack not yet held) lets go later.
TEST_F(BattleAIOpponentTest, TheDiggerHoldsNoChargeInTheAirWhoseSlashCarriesHimOverALip) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    using B = BattleAICommandInput;
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kOver = 0.8f, kFoeX = 553.0f;
    const struct {
        f32 x;
        int32 way;
        bool held, lost;
        const char* why;
    } cases[] = {
        {540.2f, 1, true, true, "held over the left floor, toward the pit"},
        {540.2f, 1, false, false, "pressed there, not yet held"},
        {561.0f, 1, true, false, "held over the floor before the right block, toward its wall"},
        {547.0f, 1, true, false, "held over the pit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, {kFoeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        SetDownForARowQuestion(computer, c.x, kFloor + kOver, false);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph());
        ASSERT_FALSE(computer->IsOnGround());
        ASSERT_LE(computer->GetBodyVelocity().y, 0.0f);
        computer->GetAIInput().ReleaseAll();
        if (c.held) computer->GetAIInput().Press(B::kButton_Attack);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kChargeRow, c.way), c.lost)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        computer->GetAIInput().ReleaseAll();
    }
}

// The digger's wand pressed on the ground keeps the speed he has and brakes it under its
// friction alone: pressed as he landed at his run speed on the citadel's right floor (549.4 to
// 556.6, top -12.8) 0.5 inside the middle pit's lip, it slid him over the lip. A wand pressed on
// the run toward the pit within that slide is lost; standing there, running away from the pit or
// farther in, it goes.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandOnTheRunThatSlidesHimOverTheMiddlePitsLip) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kFoeX = 555.5f;
    constexpr int32 kStillFrames = 10;
    const struct {
        f32 from, x;
        bool lost;
        const char* why;
    } cases[] = {
        {552.6f, 550.6f, true, "running toward the pit, 1.2 inside its lip"},
        {550.6f, 550.6f, false, "standing 1.2 inside the lip"},
        {549.9f, 550.6f, false, "running away from the pit"},
        {554.6f, 552.6f, false, "running toward the pit, 3.2 inside its lip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, {kFoeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        RunComputerTo(computer, c.from, c.x, kFloor);
        if (c.from == c.x) StepFrames(kStillFrames);
        ASSERT_TRUE(computer->IsOnGround());
        computer->SetRecoveryWindow(0.0f);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, c.x < c.from ? -1 : 1), c.lost)
            << "at " << computer->GetPosition().x;
        computer->GetAIInput().ReleaseAll();
        computer->GetBrain()->SetPadScripted(false);
    }
}

// The digger's wand hangs him at the height it is pressed at: pressed at the rise of a route's
// jump from the citadel's left platform (519 to 521.4, top -14.4) to the floor beyond the side
// gap (523 to 526.2, top -12.8), it stopped the rise short of the floor's end, the drift took him
// over the gap and he sank down it. On such a jump the wand is lost; standing on the platform, or
// set down in the air over it with no route's jump flown, it goes. Steered by the navigator alone.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandOnARoutesJumpAcrossTheSideGap) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f, kLeftPlatform = -14.4f, kPlatformRight = 521.4f, kAirFeet = -13.4f;
    const tbVector3 personAt(525.0f, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f);
    const tbVector3 computerAt(519.8f, kLeftPlatform + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f);
    SetDownStanding(person, computer, personAt, computerAt);
    EXPECT_FALSE(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, 1)) << "standing on the platform";
    SetDownForARowQuestion(computer, computerAt.x, kAirFeet, false);
    ASSERT_FALSE(computer->IsOnGround());
    ASSERT_FALSE(computer->GetBrain()->GetNavigator().IsInFlight());
    EXPECT_FALSE(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, 1)) << "in the air over the platform, no jump flown";
    ASSERT_TRUE(StartRouteFlight(person, computer, personAt, computerAt)) << "no route's jump toward the floor";
    ASSERT_LT(computer->GetPosition().x, kPlatformRight) << "the jump starts over the platform";
    EXPECT_TRUE(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, 1)) << "at " << computer->GetPosition().x;
    computer->GetBrain()->SetHeld(false);
}

// Off the ground, the navigator takes the route's next jump or drop as under way wherever the
// digger is and steers for its landing through the wand's hang and the fall after it: at the rise
// of a hop of his own 3.2 short of the citadel's middle pit (the left floor ends at 544.6, top
// -12.8), the route's jump onto the one-way platform over the pit (541.4 to 552.6, top -7.2) still
// to come, the hang held him under that platform's top and the steer carried him on down the pit.
// That wand is lost, toward the foe on the platform or away; hopping 6 short of the pit, where the
// steered fall still comes down on the floor, it goes.
TEST_F(BattleAIOpponentTest, TheDiggerPressesNoWandWhoseRoutesSteerCarriesHimDownThePit) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(computer && person);
    using B = BattleAICommandInput;
    constexpr f32 kFloor = -12.8f, kPitPlatform = -7.2f, kNear = 541.4f, kFar = 538.6f;
    constexpr int32 kPlanFrames = 60, kHopFrames = 3;
    const struct {
        f32 foeX, foeFeet, x;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {548.0f, kPitPlatform, kNear, 1, true, "the foe on the platform over the pit"},
        {548.0f, kPitPlatform, kNear, -1, true, "the same, the row away from the pit"},
        {548.0f, kPitPlatform, kFar, 1, false, "the same, hopping 6 short of the pit"},
    };
    BattleAIBrain* brain = computer->GetBrain();
    BattleAICommandInput& pad = computer->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, {c.foeX, c.foeFeet + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        for (int32 f = 0; f < kPlanFrames && !person->IsOnGround(); ++f) StepFrames(1);
        computer->SetRecoveryWindow(0.0f);
        // Standing there, the brain plans its way to the foe; held again, he hops on his pad.
        SetDownHeldAfterAThink(computer, c.x, kFloor);
        brain->SetHeld(false);
        for (int32 f = 0; f < kPlanFrames && !brain->GetNavigator().HasRoute(); ++f) StepFrames(1);
        brain->SetHeld(true);
        ASSERT_TRUE(brain->GetNavigator().HasRoute()) << "no route to the foe";
        SetDownHeldAfterAThink(computer, c.x, kFloor);
        brain->SetPadScripted(true);
        pad.ReleaseAll();
        for (int32 f = 0; f < kHopFrames; ++f) {
            pad.Update(kFrameStep);
            if (f == 0) pad.Press(B::kButton_Jump);
            StepFrames(1);
        }
        pad.ReleaseAll();
        brain->SetPadScripted(false);
        ASSERT_FALSE(computer->IsOnGround());
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kWandRow, c.way), c.lost)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y << ", the foe at "
            << person->GetPosition().x << "," << person->GetPosition().y;
    }
}

// The digger's charge slash hops and dashes the way it is let go, and the goo's side (its top 0.8
// over the floors beside it) stops the dash until the hop lifts him over it: let go on the
// citadel's right floor (559 to 563, top -12.8) against the right goo's wall (the goo 556.6 to
// 559, top -12.0), toward a foe across the goo, it came down short, his middle over the floor
// beyond and his box's edge in the goo. Such a slash is lost, by either goo; away from it, toward
// the right block's wall, or off the left block onto the floor below, it goes.
TEST_F(BattleAIOpponentTest, TheDiggerLetsGoNoChargeSlashWhoseHopComesDownOnTheGoosEdge) {
    auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
    ASSERT_TRUE(computer);
    constexpr f32 kFloor = -12.8f, kBlock = -7.2f;
    ExpectRowLostAt(computer, btGorvinRuzeze::kChargeRow,
                    {{559.7f, kFloor, true, -1, true, "against the goo's wall, toward a foe across it"},
                     {559.7f, kFloor, true, 1, false, "against the goo's wall, away from it"},
                     {534.3f, kFloor, true, 1, true, "against the left goo's wall, toward it"},
                     {561.0f, kFloor, true, 1, false, "on the right floor, toward the block's wall"},
                     {528.5f, kBlock, true, -1, false, "on the left block, toward the floor below"}});
}

// Once the charge slash's air control takes hold, the brain steers the digger back at a foe he
// has passed or that stood behind him, and the held stick stops the dash's slow part: let go on
// the citadel's one-way platform's right end over the middle pit (541.4 to 552.6, top -7.2), away
// from a foe on the platform behind him, it came down in the right goo (556.6 to 559, top -12.0),
// which the free dash clears. Such a slash is lost; toward that foe, or away from one well inside
// the platform (stopped over it), it goes.
TEST_F(BattleAIOpponentTest, TheDiggerLetsGoNoChargeSlashAwayFromAFoeWhoseSteerBackStopsItOverTheGoo) {
    constexpr f32 kPlatform = -7.2f, kFreeStep = 0.2f;
    const struct {
        f32 x, foeX;
        int32 way;
        bool lost;
        const char* why;
    } cases[] = {
        {552.65f, 549.0f, 1, true, "at the platform's right end, away from a foe behind him"},
        {552.65f, 549.0f, -1, false, "at the platform's right end, toward that foe along it"},
        {544.0f, 542.5f, 1, false, "well inside its left end, away from a foe behind him"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A match of its own each: the brain's plans from one place do not carry to the next.
        auto* computer = StartCitadelComputer<btGorvinRuzeze>(btFighterFactory::kDigger - 1, 4800u);
        ASSERT_TRUE(computer);
        btPlayer* person = Fighter(0);
        MoveHero(person, {c.foeX, kPlatform + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f});
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        SetDownForARowQuestion(computer, c.x, kPlatform, true);
        // Its free frame may step him on toward the foe, no farther than this: set back, standing.
        ASSERT_TRUE(computer->IsOnGround() && std::fabs(computer->GetPosition().x - c.x) < kFreeStep)
            << "at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        MoveHero(computer, {c.x, computer->GetPosition().y, 0.0f});
        ASSERT_EQ(computer->GetBrain()->GetTarget(), person);
        EXPECT_EQ(computer->IsAIRowLost(btGorvinRuzeze::kChargeRow, c.way), c.lost)
            << "at " << computer->GetPosition().x << ", the foe at " << person->GetPosition().x;
    }
}

// The dark digger's dive hops, drifting the way the stick is held, before it drops: begun on the
// citadel's left floor's corner by the middle pit (the floor ends at 544.6, top -12.8) with the
// stick toward a foe across the pit, it took him down the pit. The computer's stick is let go
// there, and he comes down on the floor; on the wide floor left of the right goo (549.4 to
// 556.6) it is kept, and he drifts on.
TEST_F(BattleAIOpponentTest, TheDarkDiggersDiveDriftsHimIntoNoCitadelFall) {
    using B = BattleAICommandInput;
    constexpr f32 kMovesOn = 0.5f, kLift = 0.3f, kPersonX = 530.0f, kFloorTop = -12.8f;
    const struct {
        f32 x, feet;
        int32 way;
        bool keeps;
        const char* why;
    } cases[] = {
        {555.5f, kFloorTop, -1, true, "on the floor"},
        {544.9f, kFloorTop, 1, false, "on the floor's corner by the pit"},
    };
    auto* computer = StartCitadelComputer<btDoderUvedir>(btFighterFactory::kDarkDigger - 1, 5200u);
    ASSERT_TRUE(computer && Fighter(0));
    const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
    // The person stands well clear, on the left floor: a dive that strikes a body ends there.
    MoveHero(Fighter(0), tbVector3(kPersonX, kFloorTop + half + kLift, 0.0f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownHeldAfterAThink(computer, c.x, c.feet);
        BattleAIBrain* brain = computer->GetBrain();
        brain->SetHeld(false);
        brain->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        // Just off the ground, as the dive pressed through a burst starts.
        MoveHero(computer, tbVector3(c.x, c.feet + half + kLift, 0.0f));
        StepFrames(1);
        computer->GetAIInput().Press(c.way < 0 ? B::kButton_Left : B::kButton_Right);
        computer->GetState().ForceState(btDoderUvedir::kStateDive, true);
        const int32 deaths = computer->GetDeathCount();
        const auto alive = [&] { return Fighter(1) == computer && computer->GetDeathCount() == deaths; };
        // The stick is held through the dive alone: after it he would walk on.
        constexpr int32 kForced = 2;  // frames before the forced state is under way
        int32 f = 0;
        for (; f < 60 && alive() && (f < kForced || computer->GetState().GetState() == btDoderUvedir::kStateDive); ++f)
            StepFrames(1);
        const f32 moved = (computer->GetPosition().x - c.x) * f32(c.way);
        computer->GetAIInput().ReleaseAll();
        for (; f < 120 && alive() && !(computer->IsOnGround() && computer->GetState().GetState() == 0); ++f)
            StepFrames(1);
        ASSERT_TRUE(alive()) << "fell, " << moved << " on";
        if (c.keeps) {
            EXPECT_GT(moved, kMovesOn) << "the stick was let go";
        }
        brain->SetPadScripted(false);
    }
}

// His dig slash and stone strike, begun on the ground, slide him on with the speed he runs at:
// struck running at the right floor's end by the side gap (571, top -12.8) or its left end by the
// middle pit (549.4), the slide took his middle past the lip and he slipped down. There they are
// lost; running the other way, or standing, or far from the end, they go.
TEST_F(BattleAIOpponentTest, TheDarkDiggersGroundStrikesAreLostWhereTheirSlideTakesHimOverALip) {
    // Run up on his pad to the place, or set down standing there (`from` the place): his run
    // is his own speed, which the body's velocity does not show; a blow's speed (`blow`) is the
    // body's.
    constexpr f32 kFloorTop = -12.8f, kBlow = 9.75f;
    const struct {
        f32 x, from, blow;
        bool lost;
        const char* why;
    } cases[] = {
        {570.4f, 568.4f, 0.0f, true, "running at the right end"},
        {550.0f, 556.1f, 0.0f, true, "running at the pit's lip"},
        {569.0f, 570.6f, 0.0f, false, "running away from the end"},
        {570.4f, 570.4f, 0.0f, false, "standing by the end"},
        {570.4f, 570.4f, kBlow, true, "a blow carrying him at the right end"},
        {553.4f, 556.1f, 0.0f, false, "running 4 from the pit's lip"},
    };
    auto* computer = StartCitadelComputer<btDoderUvedir>(btFighterFactory::kDarkDigger - 1, 5200u);
    ASSERT_TRUE(computer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RunComputerTo(computer, c.from, c.x, kFloorTop);
        ASSERT_TRUE(computer->IsOnGround()) << "at " << computer->GetPosition().x;
        if (c.blow != 0.0f) tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(c.blow, 0.0f, 0.0f));
        const int32 way = c.x < c.from ? -1 : 1;
        for (int32 row : {btDoderUvedir::kDigSlashRow, btDoderUvedir::kStoneStrikeRow, btDoderUvedir::kDarkWaveRow})
            EXPECT_EQ(computer->IsAIRowLost(row, way), c.lost)
                << "row " << row << " at " << computer->GetPosition().x << ", " << computer->GetHorizontalSpeed();
        computer->GetBrain()->SetPadScripted(false);
    }
}

// The dark digger's rows begun on the ground hold him where he stands a while, and a foe walking
// into him pushes him along meanwhile: on the citadel's floor by the middle pit's right lip (the
// floor 549.4 to 556.6, top -12.8) none starts with a body walking at him from the side away from
// the pit, up to 2.3 in from the lip. With that body standing, walking off, far off, or both in
// the floor's middle, they go.
TEST_F(BattleAIOpponentTest, TheDarkDiggerStrikesNotWhereABodyWalkingAtHimWouldPushHimIntoThePit) {
    auto* computer = StartCitadelComputer<btDoderUvedir>(btFighterFactory::kDarkDigger - 1, 5200u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    constexpr f32 kFloor = -12.8f;
    const BattleNavMover foe = BattleAINavigator::MoverOf(person);
    // Positive toward him (the body stands on his right, away from the pit).
    const f32 walk = foe.walkSpeed;
    const struct {
        f32 x, foeX, foeFeet, toward;
        bool lost;
        const char* why;
    } cases[] = {
        {549.6f, 550.8f, kFloor, walk, true, "at the pit's lip, a body walking at him"},
        {549.6f, 550.8f, kFloor + 1.5f, walk, true, "at the pit's lip, a body coming down walking at him"},
        {551.7f, 552.9f, kFloor, walk, true, "2.3 in from the lip, a body walking at him"},
        {549.6f, 550.8f, kFloor, 0.0f, false, "at the pit's lip, a body standing beside him"},
        {549.6f, 550.8f, kFloor, -walk, false, "at the pit's lip, a body walking off"},
        {549.6f, 560.0f, kFloor, walk, false, "at the pit's lip, the body walking at him far off"},
        {553.0f, 554.2f, kFloor, walk, false, "in the floor's middle, a body walking at him"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(560.0f, kFloor + foe.halfHeight + 0.05f, 0.0f));
        computer->GetAIInput().ReleaseAll();
        SetDownForARowQuestion(computer, c.x, kFloor, true);
        ASSERT_TRUE(computer->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_TRUE(computer->IsOnGround()) << c.why;
        MoveHero(person, tbVector3(c.foeX, c.foeFeet + foe.halfHeight, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
        person->SetHorizontalSpeed(-c.toward);
        for (int32 row : {btDoderUvedir::kDigSlashRow, btDoderUvedir::kStoneStrikeRow, btDoderUvedir::kDarkWaveRow,
                          btDoderUvedir::kDodgeRow})
            EXPECT_EQ(computer->IsAIRowLost(row, 0), c.lost)
                << c.why << ", row " << row << " at " << computer->GetPosition().x;
    }
}

// The diggers' parry in the air hangs them where they are within a few frames, and its miss
// drops them straight down: pressed in a jump from the citadel's right platform (572.6 to 575,
// top -14.4) to the floor (its end at 571, top -12.8), 0.4 over the platform's corner, it hung the
// dark digger, and the digger 0.4 on, over the side gap's window, and they fell. Just off an end
// of their own accord their computers let go of such a parry; over the floor or the platform it
// goes.
TEST_F(BattleAIOpponentTest, TheDiggersParriesHangThemOverNoCitadelSideGap) {
    using B = BattleAICommandInput;
    // The foe stands beyond the digger's flare's reach, which he would fire at it meanwhile.
    constexpr f32 kFloorTop = -12.8f, kFeet = -11.6f, kPersonX = 540.0f;
    constexpr int32 kCooldownFrames = 300;
    const struct {
        f32 x;
        bool parries;
        const char* why;
    } cases[] = {
        {572.2f, false, "over the platform's corner, by the gap"},
        {569.4f, true, "over the floor"},
        {573.9f, true, "over the platform"},
    };
    const struct {
        int32 character;
        uint32 seed;
        const char* who;
    } diggers[] = {
        {btFighterFactory::kDarkDigger - 1, 5200u, "the dark digger"},
        {btFighterFactory::kDigger - 1, 5200u, "the digger"},
    };
    for (const auto& d : diggers) {
        auto* computer = StartCitadelComputer<btPlayer>(d.character, d.seed);
        ASSERT_TRUE(computer && Fighter(0)) << d.who;
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.who) + ", " + c.why);
            MoveHero(Fighter(0), tbVector3(kPersonX, kFloorTop + half + 0.05f, 0.0f));
            SetDownHeldAfterAThink(computer, 570.0f, kFloorTop);
            ASSERT_TRUE(computer->IsOnGround());
            // A parry before leaves one to wait out.
            for (int32 f = 0; f < kCooldownFrames && !computer->IsCooldownOver(); ++f) StepFrames(1);
            MoveHero(computer, tbVector3(c.x, kFeet + half, 0.0f));
            tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
            // Held, the brain counts him just off the ground; the pad is the test's.
            BattleAIBrain* brain = computer->GetBrain();
            brain->SetPadScripted(true);
            computer->GetAIInput().ReleaseAll();
            computer->GetAIInput().Press(B::kButton_Parry);
            StepFrames(1);
            ASSERT_FALSE(computer->IsOnGround());
            EXPECT_EQ(computer->GetState().GetState() == btPlayer::kStateParry, c.parries)
                << "state " << computer->GetState().GetState() << " at " << computer->GetPosition().x;
            computer->GetAIInput().ReleaseAll();
            brain->SetPadScripted(false);
        }
    }
}

// Come down on the citadel's right platform's corner (572.6, top -14.4) with his middle past it,
// the whip fighter lashed at a foe standing quiet on the platform, and the lash's stand slid him
// down the side gap: on that lip his stand-off lash waits (the brain steps him back in); from the
// platform it goes.
TEST_F(BattleAIOpponentTest, TheWhipFightersStandOffLashWaitsOnTheLipOfTheCitadelsSideGap) {
    auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 5300u);
    ASSERT_TRUE(computer);
    btPlayer* person = Fighter(0);
    ASSERT_TRUE(person);
    constexpr f32 kPlatformTop = -14.4f, kFoeAt = 573.6f, kQuiet = 5.0f;
    const f32 half = BattleAINavigator::MoverOf(person).halfHeight;
    const struct {
        f32 x;
        int32 lip;
        bool lashes;
        const char* why;
    } cases[] = {
        {571.95f, -1, false, "on the corner's lip"},
        {574.6f, 0, true, "on the platform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDownStanding(person, computer, tbVector3(kFoeAt, kPlatformTop + half, 0.0f),
                        tbVector3(c.x, kPlatformTop + BattleAINavigator::MoverOf(computer).halfHeight, 0.0f));
        ASSERT_TRUE(computer->IsAIStandOff(*person)) << "no stand-off to break";
        // A frame free, in which the brain reads the arena (and starts no row of its own, nor the
        // lash: the foe is not yet quiet).
        computer->SetAIFoeQuiet(person->GetPlayerIndex(), 0.0f);
        computer->GetBrain()->SetPracticeLimits(true, BattleAIBrain::kParry_Never);
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        ASSERT_EQ(computer->GetBrain()->GetNavigator().GetDeadlyLipSide(computer), c.lip);
        BattleAIOpportunity o;
        o.target = person;
        computer->GetBrain()->SetOpportunity(o);
        computer->SetAIFoeQuiet(person->GetPlayerIndex(), kQuiet);
        EXPECT_EQ(computer->UpdateAICustomAttack(kFrameStep), c.lashes);
        computer->GetAIInput().ReleaseAll();
    }
}

// The pumbis's tank on the citadel's floor beside the middle pit (544.6 to 549.4 under the
// floor's top at -12.8). Rolled at the pit at its speed and let go at the brain's usual step
// short of the end, it slides on into it: the computer's pad brakes it first, against the stick
// (the brain's route leads away over the goo on the right), and presses no parry there, whose
// stand slides on. A hop across from a run-up clears the pit, and goes; from a standstill at the
// lip its middle comes down short of the far floor's end (the navigator gives such a flight up
// and steers back into the pit), and it waits. A toss pressed there, the route's leap over the
// pit held through its pose (where no hop starts), brakes as well. Over the pit a row that would
// turn the tank's drift back is lost, one along it is not.
TEST_F(BattleAIOpponentTest, AComputerPumbisKeepsItsTankOffTheCitadelsMiddlePit) {
    StartStockMatch(btFighterFactory::kPumbis - 1, 0, 9, 5200u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(1));
    ASSERT_TRUE(person && pumbis && pumbis->GetBrain());
    using B = BattleAICommandInput;
    constexpr f32 kFloorTop = -12.8f, kPitLeft = 544.6f, kPitRight = 549.4f;
    constexpr f32 kNoHop = 1.0e4f, kRunFrom = 539.2f, kTossAt = 552.5f;
    constexpr int32 kGearTossRow = 3;
    MoveHero(person, tbVector3(537.7f, kFloorTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    BattleAIBrain* brain = pumbis->GetBrain();
    BattleAICommandInput& pad = pumbis->GetAIInput();
    // What is pressed on the roll besides the stick: a parry at the stop short of the end, or a
    // toss on the way whose pose the route's leap holds its jump through.
    enum AtStop { kNothing, kParry, kTossThenJump };
    const struct {
        f32 from, hopAt;
        int32 way;
        AtStop press;
        const char* why;
    } cases[] = {
        {kRunFrom, 541.9f, 1, kNothing, "a hop at full speed from a run-up"},
        {kPitLeft - 0.2f, kPitLeft - 0.2f, 1, kNothing, "a hop from a standstill at the lip"},
        {555.2f, kNoHop, -1, kNothing, "rolled at the pit and let go short of it"},
        {555.2f, kNoHop, -1, kParry, "rolled at the pit and a parry pressed short of it"},
        {555.2f, kNoHop, -1, kTossThenJump, "rolled at the pit, a toss pressed and a jump held in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(SetDownPumbisInTank(pumbis, c.from, kFloorTop));
        const int32 toward = c.way < 0 ? B::kButton_Left : B::kButton_Right;
        const int32 back = c.way < 0 ? B::kButton_Right : B::kButton_Left;
        bool hopped = false, fell = false, backLost = false, onLost = false, tossed = false;
        f32 farthest = 0.0f;
        for (int32 frame = 0; frame < 180 && !fell; ++frame) {
            pad.Update(kFrameStep);
            const bool atStop = brain->GetNavigator().IsEdgeDeadly(pumbis, c.way, BattleAIBrain::kEdgeStop);
            const bool hop = c.hopAt != kNoHop && pumbis->GetPosition().x * f32(c.way) >= c.hopAt * f32(c.way);
            // The run: the stick held up to the brain's stop short of the end, then let go (as a
            // brain's steer does, letting go of the other way as it presses one); the hop pressed
            // with the stick held from where it is asked for.
            if (hop || !atStop) {
                pad.Release(back);
                pad.Press(toward);
            }
            if (atStop && !hop) pad.Release(toward);
            if (atStop && c.press == kParry && !pad.IsDown(B::kButton_Parry)) pad.Press(B::kButton_Parry);
            // The toss pressed on the way, and the jump held through its pose.
            const bool tossing = pumbis->GetState().GetState() == btZidizoDovazu::kStatePumbisThrow;
            if (c.press == kTossThenJump && !tossed && pumbis->GetPosition().x * f32(c.way) >= kTossAt * f32(c.way)) {
                pad.Press(B::kButton_Attack, kFrameStep);
                tossed = true;
            }
            if (c.press == kTossThenJump && tossing) pad.Press(B::kButton_Jump);
            if (c.press == kTossThenJump && !tossing) pad.Release(B::kButton_Jump);
            if (hop && !hopped && !pad.IsDown(B::kButton_Jump)) pad.Press(B::kButton_Jump);
            StepFrames(1);
            hopped = hopped || !pumbis->IsOnGround();
            const f32 x = pumbis->GetPosition().x;
            if (!pumbis->IsOnGround() && x > kPitLeft && x < kPitRight) {
                backLost = backLost || pumbis->IsAIRowLost(kGearTossRow, -c.way);
                onLost = onLost || pumbis->IsAIRowLost(kGearTossRow, c.way);
            }
            farthest = std::max(farthest, (x - (c.way < 0 ? kPitRight : kPitLeft)) * f32(c.way));
            fell = pumbis->IsInDeathState() || pumbis->GetPosition().y < kFloorTop - 1.0f;
        }
        brain->SetPadScripted(false);
        EXPECT_FALSE(fell) << "in the pit, " << farthest << " past its end";
        const bool clears = c.from == kRunFrom;
        if (c.hopAt == kNoHop) {
            EXPECT_LT(farthest, 0.5f) << "slid over the pit's lip";
        } else if (!clears) {
            EXPECT_FALSE(hopped) << "a hop that comes down in the pit";
        } else {
            EXPECT_GT(pumbis->GetPosition().x, kPitRight) << "across";
            EXPECT_TRUE(backLost) << "a toss turning back over the pit";
            EXPECT_FALSE(onLost) << "a toss on across";
        }
    }
}

// The tank's hop goes the way its stick is held, and the brain's steer may hold it on toward the
// citadel's middle pit (544.6 to 549.4 under the floor's top at -12.8) all through the hop:
// hopping from a standstill 4.9 short of the pit's right lip, the stick held away from a foe
// beside him, the tank came down on the lip at 12 a second and slid in, braked as it landed (from
// 6.6 short too). In the air the computer's pad now steers the hop where it comes down slow enough
// to stop: still carried on toward the pit, short of its lip.
TEST_F(BattleAIOpponentTest, AComputerPumbisHopsItsTankOntoGroundItCanStopOn) {
    StartStockMatch(btFighterFactory::kPumbis - 1, 0, 9, 5200u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(1));
    ASSERT_TRUE(person && pumbis && pumbis->GetBrain());
    using B = BattleAICommandInput;
    constexpr f32 kFloorTop = -12.8f, kPitRight = 549.4f;
    // How far the middle may stand past the lip (the box holds it there), and how far toward the
    // pit the hop must still carry it.
    constexpr f32 kLipSlack = 0.5f, kSteeredOn = 1.0f;
    MoveHero(person, tbVector3(537.7f, kFloorTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    BattleAICommandInput& pad = pumbis->GetAIInput();
    const struct {
        f32 from;
        const char* why;
    } cases[] = {
        {554.3f, "4.9 short of the pit's lip"},
        {556.0f, "6.6 short of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(SetDownPumbisInTank(pumbis, c.from, kFloorTop));
        bool hopped = false, fell = false, down = false;
        f32 leftmost = c.from;
        for (int32 frame = 0; frame < 120 && !fell && !down; ++frame) {
            pad.Update(kFrameStep);
            // The stick held toward the pit from the hop's press until it comes down; the jump a
            // tap.
            pad.Press(B::kButton_Left);
            if (!hopped && !pad.IsDown(B::kButton_Jump)) pad.Press(B::kButton_Jump);
            if (hopped) pad.Release(B::kButton_Jump);
            StepFrames(1);
            hopped = hopped || !pumbis->IsOnGround();
            down = hopped && pumbis->IsOnGround();
            fell = pumbis->IsInDeathState() || pumbis->GetPosition().y < kFloorTop - 1.0f;
        }
        const f32 landedAt = pumbis->GetPosition().x;
        // Down, the stick let go: the tank slides to a stop.
        pad.Release(B::kButton_Left);
        for (int32 frame = 0; frame < 60 && !fell; ++frame) {
            pad.Update(kFrameStep);
            StepFrames(1);
            leftmost = std::min(leftmost, pumbis->GetPosition().x);
            fell = pumbis->IsInDeathState() || pumbis->GetPosition().y < kFloorTop - 1.0f;
        }
        pumbis->GetBrain()->SetPadScripted(false);
        EXPECT_TRUE(down) << "no hop";
        EXPECT_FALSE(fell) << "in the pit";
        EXPECT_GT(leftmost, kPitRight - kLipSlack) << "slid over the lip";
        EXPECT_LT(landedAt, c.from - kSteeredOn) << "not steered toward the pit at all";
    }
}

// A body in the tank's way holds its drift: pushed against a foe on foot just ahead, the tank
// drove at 14 a second but moved at 4, and hopped from the citadel's middle pit's left lip (544.6;
// the pit runs to 549.4 under the floor's top at -12.8) it came down in the pit; rising from its
// right lip under a foe on the one-way platform over the pit (541.4 to 552.6, top -7.2), its head
// met his feet and its drift died over the pit. A hop whose arc meets a body is judged from there
// with the drift stopped: it is not pressed where that comes down in the pit, and is where the
// same hop with the foe out of the way clears.
TEST_F(BattleAIOpponentTest, AComputerPumbisHopsNoTankIntoTheMiddlePitWhereABodyHoldsItsDrift) {
    StartStockMatch(btFighterFactory::kPumbis - 1, 0, 9, 5200u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* pumbis = dynamic_cast<btZidizoDovazu*>(Fighter(1));
    ASSERT_TRUE(person && pumbis && pumbis->GetBrain());
    using B = BattleAICommandInput;
    constexpr f32 kFloorTop = -12.8f, kPlatformTop = -7.2f, kAway = 530.0f;
    constexpr int32 kHopFrames = 3;
    const struct {
        f32 from, speed, foeX, foeTop;
        bool hops;
        const char* why;
    } cases[] = {
        {542.8f, 14.2f, 543.9f, kFloorTop, false, "from the left lip, a foe on foot just ahead"},
        {542.8f, 14.2f, kAway, kFloorTop, true, "from the left lip, the way clear"},
        {549.9f, -6.7f, 546.3f, kPlatformTop, false, "from the right lip, a foe on the platform over the pit"},
        {549.9f, -6.7f, kAway, kFloorTop, true, "from the right lip, the way clear"},
    };
    BattleAICommandInput& pad = pumbis->GetAIInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MoveHero(person, tbVector3(c.foeX, c.foeTop + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        ASSERT_TRUE(SetDownPumbisInTank(pumbis, c.from, kFloorTop));
        for (int32 i = 0; i < 60 && !person->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(person->IsOnGround());
        pumbis->SetHorizontalSpeed(c.speed);
        bool hopped = false;
        for (int32 frame = 0; frame < kHopFrames && !hopped; ++frame) {
            pad.Update(kFrameStep);
            pad.Press(c.speed < 0.0f ? B::kButton_Left : B::kButton_Right);
            if (frame == 0) pad.Press(B::kButton_Jump);
            StepFrames(1);
            hopped = !pumbis->IsOnGround();
        }
        pad.ReleaseAll();
        EXPECT_EQ(hopped, c.hops) << "at " << pumbis->GetPosition().x;
    }
    pumbis->GetBrain()->SetPadScripted(false);
}

// The pumbis's toss on foot keeps his speed across: its stand on the ground brakes a run of 9.75
// a second over about 1.5, and in the air he drifts on until he comes down. Pressed on the run
// 0.7 short of the citadel's middle pit (544.6 to 549.4 under the floor's top at -12.8), or just
// over the left platform (519 to 521.4, top -14.4) drifting at its right end, it slid him over
// the end into the pit or the side gap: the toss is lost there, not at a standstill, running
// away, nor farther off.
TEST_F(BattleAIOpponentTest, AComputerPumbisTossesNotWhereTheStandSlidesHimOverADeadlyEnd) {
    auto* pumbis = StartCitadelComputer<btZidizoDovazu>(btFighterFactory::kPumbis - 1, 5200u);
    ASSERT_TRUE(pumbis);
    constexpr int32 kGroundTossRow = 0;
    constexpr f32 kFloor = -12.8f, kRun = 9.75f;
    const struct {
        f32 x, feet;
        bool landed;
        f32 vx;
        bool lost;
        const char* why;
    } cases[] = {
        {543.9f, kFloor, true, kRun, true, "running at the pit 0.7 short of its lip"},
        {543.9f, kFloor, true, 0.0f, false, "standing there"},
        {543.9f, kFloor, true, -kRun, false, "running away from the pit"},
        {542.5f, kFloor, true, kRun, false, "running at the pit 2.1 short"},
        {520.2f, -13.9f, false, kRun, true, "coming down on the left platform, drifting at the gap"},
        {540.0f, -11.8f, false, kRun, false, "coming down on the floor, drifting along it"},
    };
    for (const auto& c : cases) {
        // Set down again where the free frame started a move of the brain's own.
        for (int32 again = 0; again < 3 && (again == 0 || pumbis->IsOnGround() != c.landed); ++again)
            SetDownForARowQuestion(pumbis, c.x, c.feet, c.landed);
        ASSERT_TRUE(pumbis->GetBrain()->GetNavigator().GetGraph()) << c.why;
        ASSERT_EQ(pumbis->IsOnGround(), c.landed) << c.why;
        ASSERT_FALSE(pumbis->IsInGear()) << c.why;
        pumbis->SetHorizontalSpeed(c.vx);
        EXPECT_EQ(pumbis->IsAIRowLost(kGroundTossRow, c.vx < 0.0f ? -1 : 1), c.lost)
            << c.why << " at " << pumbis->GetPosition().x << "," << pumbis->GetPosition().y;
    }
}

// Armed in the air, the reaper's attack is his dash slash: about 7.6 across along a fixed slope
// of three down (or up) for four across, then a fall from where it stops. From over the
// citadel's floor by an end it runs him past the side platforms (519 to 521.4 and 572.6 to 575,
// top -14.4) and down beyond them; one that ends over ground, or against a block's face over the
// floor, is not lost. Its slope coming down on the middle pit's left lip (544.6) with his middle
// past it catches only his box's edge on the corner, and it runs on over the pit. It runs 8.2
// along its slope, and its end carries him on its way as he falls: ended 0.8 past that lip, or
// 0.7 past the right platform's end, it takes him down there. Met by the box just short of the
// right block's end (567.8, top -7.2), his middle past it a step later, the dash slides off the
// corner and on.
TEST_F(BattleAIOpponentTest, TheReapersDashSlashPastTheCitadelsEndsIsLost) {
    auto* reaper = StartCitadelComputer<btDaveravEruzar>(btFighterFactory::kReaper - 1, 5300u);
    ASSERT_TRUE(reaper);
    const struct {
        f32 x, feet;
        int32 side;
        bool up, lost;
        const char* why;
    } cases[] = {
        {569.9f, -9.0f, 1, false, true, "over the floor's right end, down past the right platform"},
        {569.9f, -9.0f, 1, true, true, "over the floor's right end, up and out"},
        {524.9f, -7.3f, -1, false, true, "off the left block, down past the left platform"},
        {555.0f, -9.0f, -1, false, false, "down onto the floor"},
        {561.0f, -9.0f, 1, false, false, "into the right block's face, over the floor"},
        {569.9f, -9.0f, -1, false, false, "back over the floor"},
        {538.9f, -8.24f, 1, false, true, "over the floor, down past the middle pit's left lip"},
        {537.35f, -6.63f, 1, false, true, "over the floor, ended past the middle pit's left lip"},
        {567.4f, -3.54f, 1, false, true, "over the right block's end, ended past the right platform"},
        {567.6f, -6.75f, 1, false, true, "just above the right block's end, slid off its corner"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(reaper, c.x, c.feet, false);
        const BattleNavGraph* graph = reaper->GetBrain()->GetNavigator().GetGraph();
        ASSERT_TRUE(graph);
        EXPECT_EQ(reaper->IsAIDashLost(*graph, c.side, c.up), c.lost) << c.why;
    }
}

// Armed over the citadel's left hazard (535 to 537.4, top -12), whose fall only hurts, the
// reaper's dash is still his to judge: aimed down at a foe on the floor past it, it runs him
// past the middle pit's left lip (544.6) and into the pit. Aimed up at a foe on the platform
// above (535.8 to 540.6, top -2.4) it comes down on ground; but in a blow's recovery window the
// press turns into a burst first, and the dash aims from where that leaves him: either way may
// go then. The pad lets go of an attack that would start a lost one, in a blow's window too.
TEST_F(BattleAIOpponentTest, TheReaperJudgesHisArmedDashOverAHazardAndAfterTheBurst) {
    StartStockMatch(btFighterFactory::kReaper - 1, 0, 9, 5300u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* reaper = dynamic_cast<btDaveravEruzar*>(Fighter(1));
    ASSERT_TRUE(person && reaper && reaper->GetBrain());
    constexpr f32 kFloor = -12.8f, kHighPlatform = -2.4f, kOverHazardX = 537.35f, kOverHazardFeet = -6.63f;
    constexpr f32 kWindow = 1.0f;
    constexpr int32 kDashRow = 1;
    const struct {
        f32 foeX, foeFeet, window;
        bool up, lost;
        const char* why;
    } cases[] = {
        {541.5f, kFloor, 0.0f, false, true, "aimed down at a foe on the floor past the hazard"},
        {539.0f, kHighPlatform, 0.0f, true, false, "aimed up at a foe on the platform above"},
        {539.0f, kHighPlatform, kWindow, true, true, "the same in a blow's window, the burst first"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(c.foeX, c.foeFeet + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        if (reaper->IsFacingLeft()) reaper->FlipFacing();
        SetDownForARowQuestion(reaper, kOverHazardX, kOverHazardFeet, false);
        reaper->SetRecoveryWindow(c.window);
        ASSERT_TRUE(reaper->IsDashSlashArmed()) << c.why;
        ASSERT_EQ(reaper->IsAimUp(), c.up) << c.why;
        EXPECT_EQ(reaper->IsAIRowLost(kDashRow, 1), c.lost) << c.why;
    }
    // Whatever pressed the attack, the pad lets go of it there, in a blow's window too once the
    // blow's reel is over.
    using B = BattleAICommandInput;
    MoveHero(person, tbVector3(cases[0].foeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
    SetDownForARowQuestion(reaper, kOverHazardX, kOverHazardFeet, false);
    reaper->SetRecoveryWindow(kWindow);
    ASSERT_TRUE(reaper->IsDashSlashArmed() && !reaper->IsReeling());
    reaper->GetAIInput().Press(B::kButton_Attack);
    reaper->KeepAIDashOffLostFall();
    EXPECT_FALSE(reaper->GetAIInput().IsDown(B::kButton_Attack));
}

// Standing, the reaper's attack is his slash on the ground; but in a blow's recovery window the
// press turns into a burst first, which runs him on at his own speed across for its hold. At the
// citadel's left block's end (526.2, top -7.2), running out over it, the burst leaves him in the
// air, and the attack comes out there as his armed dash, aimed down at a foe on the left platform
// (519 to 521.4, top -14.4): it ends short of it, over the side gap, and the pad lets go of the
// attack. Without the window, standing further in, or running back along the block, he slashes
// on the ground.
TEST_F(BattleAIOpponentTest, TheReaperStrikesOutOfNoBurstThatRunsHimOffTheLeftBlockIntoALostDash) {
    StartStockMatch(btFighterFactory::kReaper - 1, 0, 9, 5300u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    btPlayer* person = Fighter(0);
    auto* reaper = dynamic_cast<btDaveravEruzar*>(Fighter(1));
    ASSERT_TRUE(person && reaper && reaper->GetBrain());
    constexpr f32 kBlock = -7.2f, kPlatform = -14.4f, kFoeX = 521.0f, kRun = 9.75f, kWindow = 1.0f;
    constexpr int32 kSlashRow = 0;
    const struct {
        f32 x, vx, window;
        bool lost;
        const char* why;
    } cases[] = {
        {526.0f, -kRun, kWindow, true, "at the block's end, running out, in a blow's window"},
        {526.0f, -kRun, 0.0f, false, "the same with no window: the slash on the ground"},
        {527.6f, -kRun, kWindow, false, "further in: the burst leaves him on the block"},
        {526.0f, kRun, kWindow, false, "running back along the block"},
    };
    for (const auto& c : cases) {
        MoveHero(person, tbVector3(kFoeX, kPlatform + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        if (!reaper->IsFacingLeft()) reaper->FlipFacing();
        SetDownForARowQuestion(reaper, c.x, kBlock, true);
        ASSERT_TRUE(reaper->IsOnGround()) << c.why;
        reaper->SetRecoveryWindow(c.window);
        reaper->SetHorizontalSpeed(c.vx);
        ASSERT_TRUE(reaper->IsDashSlashArmed()) << c.why;
        EXPECT_EQ(reaper->IsAIRowLost(kSlashRow, -1), c.lost)
            << c.why << " at " << reaper->GetPosition().x << "," << reaper->GetPosition().y;
        // Whatever pressed the attack, the pad lets go of it where the dash would be lost.
        reaper->GetAIInput().Press(BattleAICommandInput::kButton_Attack);
        reaper->KeepAIDashOffLostFall();
        EXPECT_EQ(reaper->GetAIInput().IsDown(BattleAICommandInput::kButton_Attack), !c.lost) << c.why;
        reaper->GetAIInput().ReleaseAll();
    }
}

// The reaper's way back is his sickle thrown in the air, which stills him across, holds him and
// drops him straight: hopping from the citadel's middle pit's right lip (549.4, top -12.8) with
// his middle over the pit, a foe pushing him out, the throw dropped him into it. Off the arena of
// his own accord he has no way back but his drift; flung outward, or after a blow, the throw goes.
TEST_F(BattleAIOpponentTest, TheReaperThrowsNoSickleAsHisWayBackFromAFallOfHisOwn) {
    auto* reaper = StartCitadelComputer<btDaveravEruzar>(btFighterFactory::kReaper - 1, 5300u);
    ASSERT_TRUE(reaper);
    constexpr f32 kOverPitX = 548.4f, kHopFeet = -10.4f, kFlung = 3.0f, kWindow = 1.0f;
    // In this order: a blow is remembered until he stands again.
    const struct {
        f32 window, vx;
        bool recovers;
        const char* why;
    } cases[] = {
        {0.0f, 0.0f, false, "off of his own accord"},
        {0.0f, 0.5f, false, "drifting back toward the ledge"},
        {0.0f, -kFlung, true, "flung out away from the ledge"},
        {kWindow, 0.0f, true, "after a blow"},
    };
    for (const auto& c : cases) {
        reaper->SetRecoveryWindow(c.window);
        SetDownForARowQuestion(reaper, kOverPitX, kHopFeet, false);
        ASSERT_FALSE(reaper->IsOnGround()) << c.why;
        ASSERT_EQ(reaper->GetBrain()->IsBlownSinceGround(), c.window > 0.0f) << c.why;
        tbPhysicsUtils::SetBodyVelocity(reaper->GetBody(), tbVector3(c.vx, 0.0f, 0.0f));
        EXPECT_EQ(reaper->CanAIRecover(), c.recovers) << c.why;
    }
}

// The alchemist girl's side burst carries her about 16 the way the stick is held as its wind-up
// ends, whatever it does after: from the citadel's floor by its right end (523 to 571, top -12.8)
// or the right platform (572.6 to 575, top -14.4) it ran her past the platform's outer end. It is
// lost there, and the computer's stick is let go in the wind-up so that she bursts straight up;
// a burst across the middle pit (544.6 to 549.4) to the floor beyond, or into the right block's
// face (563, top -7.2), which stops it over the floor, keeps its way.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlBurstsStraightUpWhereHerSideBurstRunsPastAnEnd) {
    auto* girl = StartCitadelComputer<btVudi>(btFighterFactory::kAlchemistGirl - 1, 5300u);
    ASSERT_TRUE(girl);
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f;
    const struct {
        f32 x, feet;
        int32 side;
        bool lost;
        const char* why;
    } cases[] = {
        {569.5f, kFloor, 1, true, "from the floor's right end, out past the right platform"},
        {574.0f, kPlatform, 1, true, "from the right platform, out past its end"},
        {525.0f, kFloor, -1, true, "from the floor's left end, out past the left platform"},
        {552.0f, kFloor, -1, false, "back across the middle pit onto the floor"},
        {552.0f, kFloor, 1, false, "into the right block's face, over the floor"},
    };
    for (const auto& c : cases) {
        SetDownHeldAfterAThink(girl, c.x, c.feet);
        ASSERT_TRUE(girl->IsOnGround()) << c.why;
        EXPECT_EQ(girl->IsAIBurstLost(c.side), c.lost) << c.why;
    }
    // The wind-up with the stick held (the pad left to the test): out toward the void she bursts
    // straight up, back along the floor the way the stick says. Standing in the window a light
    // blow leaves open (a second and a half), the burst is hers all the same.
    using B = BattleAICommandInput;
    constexpr f32 kLightBlowWindow = 1.5f;
    const struct {
        int32 at;
        f32 window;
    } windUps[] = {{0, 0.0f}, {3, 0.0f}, {0, kLightBlowWindow}};
    for (const auto& w : windUps) {
        const auto& c = cases[w.at];
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(w.window);
        SetDownHeldAfterAThink(girl, c.x, c.feet);
        girl->GetBrain()->SetHeld(false);
        girl->GetBrain()->SetPadScripted(true);
        girl->GetAIInput().ReleaseAll();
        // Set down just after a burst (a jump it buffered still to come), she stands still again
        // before the next.
        constexpr int32 kSettleFrames = 90;
        const auto standing = [girl] {
            return girl->IsOnGround() && girl->GetState().GetState() == btPlayer::kStateIdle;
        };
        for (int32 f = 0; f < kSettleFrames && !standing(); ++f) StepFrames(1);
        ASSERT_TRUE(standing());
        SetDownHeldAfterAThink(girl, c.x, c.feet);
        girl->GetBrain()->SetHeld(false);
        girl->SetRecoveryWindow(w.window);
        girl->GetAIInput().Press(c.side < 0 ? B::kButton_Left : B::kButton_Right);
        ASSERT_TRUE(girl->RequestAction(btPlayer::kAction_FullChargeRelease));
        for (int32 f = 0; f < 30 && girl->GetState().GetState() != btVudi::kStateBurst; ++f) StepFrames(1);
        ASSERT_EQ(girl->GetState().GetState(), btVudi::kStateBurst);
        EXPECT_EQ(girl->GetBurstDirection(), c.lost ? 0.0f : f32(c.side));
        girl->GetAIInput().ReleaseAll();
        girl->GetBrain()->SetPadScripted(false);
        girl->SetRecoveryWindow(0.0f);
    }
}

// A parry in the air hangs the alchemist girl where she is and its miss drops her straight: in the
// citadel's right side gap (the floor's end at 571, top -12.8; the right platform from 572.6, top
// -14.4), against the floor's face, the jump out of her snap gave way to a parry the next frame and
// she came down the gap. Over a fall that kills the brain's parries and answers are held; over the
// floor, the platform or past the platform's corner with her feet on it they are not.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlParriesNothingInTheAirOverAFallThatKills) {
    auto* girl = StartCitadelComputer<btVudi>(btFighterFactory::kAlchemistGirl - 1, 5300u);
    ASSERT_TRUE(girl);
    const struct {
        f32 x, feet;
        bool held;
        const char* why;
    } cases[] = {
        {569.0f, -11.0f, false, "over the floor by its end"},
        {573.8f, -13.0f, false, "over the right platform"},
        {577.0f, -12.0f, true, "out past the right platform's end"},
        // Last: she comes down into the kill box from here.
        {571.8f, -15.0f, true, "in the side gap by the floor's face"},
    };
    for (const auto& c : cases) {
        SetDownForARowQuestion(girl, c.x, c.feet, false);
        ASSERT_FALSE(girl->IsOnGround()) << c.why;
        EXPECT_EQ(girl->IsAIOwnMoveHeld(), c.held)
            << c.why << " at " << girl->GetPosition().x << "," << girl->GetPosition().y;
    }
}

// Off an end of its own accord and just in the air, a computer over a fall that is lost starts no
// strike: a move there stops or turns the drift that was to carry it across the citadel's side gap
// to the right platform (572.6 to 575, top -14.4; the floor's end at 571, top -12.8). One a blow
// sent there is left to its way back, and one over ground, or over a corner whose drop holds
// within half a unit either way, is not held.
TEST_F(BattleAIOpponentTest, AComputerJustOffAnEndOfItsOwnAccordStartsNoStrikeOverALostFall) {
    StartStockMatch(btFighterFactory::kSpadeKnight - 1, 0, 9, 4900u, GAMESTATE_BATTLE_CINDER_CITADEL, 99);
    StepFrames(60);
    constexpr f32 kFloorTop = -12.8f, kFeet = -12.3f;
    const struct {
        f32 x;
        bool blown, held;
        const char* why;
    } cases[] = {
        {571.8f, false, true, "over the side gap"},
        {571.8f, true, false, "sent over it by a blow"},
        {572.4f, false, true, "over the platform's corner"},
        // The box falls down the gap only from a window 0.2 across, which a move shifting the
        // body by up to half a unit finds from over either corner.
        {571.6f, false, true, "a tenth over the floor's end"},
        {572.2f, false, true, "three tenths over the platform's corner"},
        {573.9f, false, false, "over the platform"},
        {569.4f, false, false, "over the floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        btPlayer* person = Fighter(0);
        btPlayer* computer = Fighter(1);
        ASSERT_TRUE(person && computer && computer->GetBrain());
        const f32 half = BattleAINavigator::MoverOf(computer).halfHeight;
        MoveHero(person, tbVector3(560.0f, kFloorTop + half + 0.05f, 0.0f));
        SetDownHeldAfterAThink(computer, 570.0f, kFloorTop);
        ASSERT_TRUE(computer->IsOnGround());
        MoveHero(computer, tbVector3(c.x, kFeet + half, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        computer->SetRecoveryWindow(c.blown ? 1.0f : 0.0f);
        // One update in the air, in which the brain sees how it left the ground.
        computer->GetBrain()->SetHeld(false);
        StepFrames(1);
        computer->GetBrain()->SetHeld(true);
        ASSERT_FALSE(computer->IsOnGround());
        EXPECT_EQ(computer->GetBrain()->IsOverOwnLostFall(), c.held) << "at " << computer->GetPosition().x;
    }
}

/// Whether a knock-out at `at` of a body of half size `half` came from the arena: the body within
/// a frame's fall of a kill box or a hazard that stays put, or past the blast bounds `room`. The pumbis's tank
/// knocks out whoever touches it, anywhere over the arena, with no blow: that is no fall.
bool IsArenaKnockOut(const BattleNavArena& arena, const tbShape& room, const tbVector3& at, const tbVector3& half) {
    constexpr f32 kFrameFall = 1.2f;
    const tbVector3 lo = room.GetMin(), hi = room.GetMax();
    if (at.y < lo.y - btPlayer::kBlastMarginBelow || at.y > hi.y + btPlayer::kBlastMarginAbove ||
        at.x < lo.x - btPlayer::kBlastMarginSide || at.x > hi.x + btPlayer::kBlastMarginSide)
        return true;
    for (const BattleNavArena::Box& b : arena.boxes) {
        // (The tank itself is read as a kill box that moves: where it was when the arena was read.)
        if ((b.kind != BattleNavArena::kBox_Kill && b.kind != BattleNavArena::kBox_Hazard) || b.moving) continue;
        if (at.x + half.x > b.left && at.x - half.x < b.right && at.y + half.y > b.bottom &&
            at.y - half.y - kFrameFall < b.top)
            return true;
    }
    return false;
}

/// Knock-outs a fighter walked, jumped or dropped into by itself: a knock-out state other than
/// the lethal hit's, by a kill box, a hazard or a blast bound, the fighter having stood on ground
/// since its last knock-back, however soon after it (one that landed and then jumped or walked
/// on did so itself). Those knocked off that never stood again, the blow more than a second old,
/// are counted apart: they measure the way back, not the fighter's own moves. Others, by a touch
/// of the pumbis's tank, are counted apart too. With TB_AI_TRACE set, each fall
/// of both kinds is printed with the fighter's last six seconds (every sixth frame, the last 48 every frame:
/// where it was, its speed up, its state, whether it stood, the brain's row and movement kind,
/// the pad's buttons as bits: 1 up, 2 down, 4 left, 8 right, 16 jump, 32 attack, 64 special,
/// 128 parry, the row being pressed, whether a route's jump or drop was being flown, and where
/// the nearest other fighter was: a push off an end shows as a body beside it), and
/// each seed's start is marked.
struct FallWatch {
    int32 lastState = -1;
    f32 sinceHurt = 10.0f;
    // Knocked back since the fighter last stood on ground: a fall now is the blow's, not its own.
    bool offByBlow = false;
    int32 selfFalls = 0, notBack = 0, falls = 0, touches = 0;
    static constexpr int32 kHistory = 8;
    int32 history[kHistory] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32 next = 0;
    struct Frame {
        f32 x = 0.0f, y = 0.0f, vy = 0.0f, otherX = 0.0f, otherY = 0.0f;
        int32 state = -1, row = -1, kind = -1, buttons = 0, press = -1, flight = 0;
        bool ground = false;
    };
    static constexpr int32 kFrames = 360;
    static constexpr int32 kEveryFrame = 48;
    Frame frames[kFrames];
    int32 frameAt = 0;
    void Note(btPlayer* f, int32 state, const tbVector3& other) {
        Frame& n = frames[frameAt++ % kFrames];
        n = Frame();
        n.x = f->GetPosition().x;
        n.y = f->GetPosition().y;
        n.otherX = other.x;
        n.otherY = other.y;
        n.vy = f->GetBodyVelocity().y;
        n.state = state;
        n.ground = f->IsOnGround();
        if (const BattleAIBrain* b = f->GetBrain()) {
            n.row = b->GetOpportunity().row;
            n.kind = b->GetMovementKind();
            n.press = b->GetPressRow();
            n.flight = b->GetNavigator().IsInFlight() ? 1 : 0;
            for (int32 k = 0; k < BattleAICommandInput::kButtonCount; ++k)
                n.buttons |= f->GetAIInput().IsDown(k) ? 1 << k : 0;
        }
    }
    static tbVector3 Half(const btPlayer* f) {
        const BattleNavMover m = BattleAINavigator::MoverOf(f);
        return tbVector3(m.halfWidth, m.halfHeight, 0.0f);
    }
    void Print(const char* what, const btPlayer* f, int32 state) const {
        std::printf("  %s: character %d at %.1f,%.1f state %d; before:", what, f->GetCharacterType() + 1,
                    f->GetPosition().x, f->GetPosition().y, state);
        for (int32 i = 0; i < kHistory; ++i) std::printf(" %d", history[(next + i) % kHistory]);
        std::printf("\n");
        for (int32 i = 0; i < kFrames; i += (i >= kFrames - kEveryFrame ? 1 : 6)) {
            const Frame& n = frames[(frameAt + i) % kFrames];
            std::printf(
                "    %4d x %.2f y %.2f vy %.1f state %d%s row %d kind %d buttons %d press %d fl %d other %.2f,%.2f\n",
                i - kFrames, n.x, n.y, n.vy, n.state, n.ground ? " ground" : "", n.row, n.kind, n.buttons, n.press,
                n.flight, n.otherX, n.otherY);
        }
    }
    void Step(btPlayer* f, f32 dt, const BattleNavArena& arena, const tbShape& room, const tbVector3& other) {
        const int32 state = f->GetState().GetState();
        if (Tracing()) Note(f, state, other);
        const bool hurt = state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy ||
                          state == btPlayer::kStateStunned || state == btPlayer::kStateKOLaunch;
        sinceHurt = hurt ? 0.0f : sinceHurt + dt;
        const bool knockedOut = state >= btPlayer::kStateKOBlastOff && state <= btPlayer::kStateKOCarried;
        const bool wasOut = lastState >= btPlayer::kStateKOLaunch && lastState <= btPlayer::kStateRespawnWait;
        // A knock-out's first frame reads as grounded on the kill box's floor: that is no stand.
        const bool out = state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait;
        if (hurt)
            offByBlow = true;
        else if (!out && f->IsOnGround())
            offByBlow = false;
        const bool fell = knockedOut && !wasOut && IsArenaKnockOut(arena, room, f->GetPosition(), Half(f));
        if (knockedOut && !wasOut && !fell && sinceHurt > 1.0f) {
            ++touches;
            if (Tracing())
                std::printf("  touch knock-out: character %d at %.1f,%.1f\n", f->GetCharacterType() + 1,
                            f->GetPosition().x, f->GetPosition().y);
        } else if (knockedOut && !wasOut) {
            ++falls;
            // Out in no kill box soon after a blow, the blow did it, whatever came between.
            if (fell && offByBlow && sinceHurt > 1.0f) {
                ++notBack;
                if (Tracing()) Print("knocked off and not back", f, state);
            } else if (fell && !offByBlow) {
                ++selfFalls;
                if (Tracing()) Print("self fall", f, state);
            }
        }
        if (knockedOut) offByBlow = false;
        if (state != history[(next + kHistory - 1) % kHistory]) {
            history[next] = state;
            next = (next + 1) % kHistory;
        }
        lastState = state;
    }
};

TEST_F(BattleAIOpponentTest, FourComputersSeldomFallIntoTheCitadelsKillBoxesOfTheirOwnAccord) {
    const bool report = Reporting();
    // Forty minutes, and at most three falls in ten minutes: above what the computers do now
    // (about one in seventy minutes over the 3,840 seeded minutes whose falls were traced most,
    // one in sixty over the next 11,520, one in fifty-six over the 7,680 after them and one in
    // forty-six over the 3,840 after those, which no one traced: none in the first 120, 9 in the
    // first 960 and 13 in the next; aligned forties of the first 960 give 0 to 3).
    // The sanitized build, compiled by another compiler, plays its own matches: the allowance
    // keeps room for them.
    const int32 seeds = SeedCount(40);
    constexpr int32 kFallsAllowedPerTenMinutes = 3;
    int32 self = 0, notBack = 0, all = 0, touches = 0;
    for (int32 s = FirstSeed(); s < FirstSeed() + seeds; ++s) {
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        BattleSettings::GetOptions().stock = 99;
        BattleSettings::GetOptions().timeLimit = -1.0f;
        BattleSettings::GetOptions().itemsOn = false;
        for (int32 slot = 0; slot < 4; ++slot) {
            BattleSettings::SetSlotCharacter(slot, int32((uint32(s) * 4u + uint32(slot) * 5u) % 20u));
            BattleSettings::SetSlotComputerLevel(slot, 9);
        }
        tbRandom::Seed(4000u + uint32(s));
        Enter(GAMESTATE_BATTLE_CINDER_CITADEL);
        tbRandom::Seed(4000u + uint32(s));
        if (BattleManager* manager = Manager()) manager->EndLineUp();
        FallWatch watch[4];
        if (Tracing()) std::printf(" citadel seed %d\n", s);
        if (s == FirstSeed() && Tracing() && Fighter(0)) {
            // The arena as the first fighter's graph has it (where the traced falls lie), and the
            // boxes it was built from (the kill boxes among them, kind 3).
            const BattleNavGraph* g = GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(Fighter(0)));
            for (int32 i = 0; g && i < g->GetSurfaceCount(); ++i) {
                const BattleNavGraph::Surface& a = g->GetSurface(i);
                std::printf("  surface %d: %.2f to %.2f at %.2f%s%s\n", i, a.left, a.right, a.y,
                            a.hazard ? " hazard" : "", a.oneWay ? " one-way" : "");
            }
            for (const BattleNavArena::Box& b : g->GetArena().boxes)
                std::printf("  box %.2f,%.2f to %.2f,%.2f kind %d\n", b.left, b.bottom, b.right, b.top, b.kind);
        }
        const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
        // The fighter nearest each, for the trace.
        auto NearestOther = [](int32 k) {
            tbVector3 best(0.0f, 0.0f, 0.0f);
            f32 bestD = 1e9f;
            for (int32 o = 0; o < 4; ++o) {
                const btPlayer* a = Fighter(k);
                const btPlayer* b = Fighter(o);
                if (o == k || !a || !b) continue;
                const f32 d = (b->GetPosition() - a->GetPosition()).Length();
                if (d < bestD) bestD = d, best = b->GetPosition();
            }
            return best;
        };
        for (int32 i = 0; i < 60 * 60; ++i) {
            StepFrames(1);
            for (int32 k = 0; k < 4; ++k) {
                // The arena as the fighter's own brain reads it (asking for a graph of our own
                // would build one and set the brains planning anew).
                btPlayer* f = Fighter(k);
                const BattleNavGraph* g = f && f->GetBrain() ? f->GetBrain()->GetNavigator().GetGraph() : nullptr;
                if (g) watch[k].Step(f, kFrameStep, g->GetArena(), room, NearestOther(k));
            }
        }
        for (const FallWatch& w : watch) {
            self += w.selfFalls;
            notBack += w.notBack;
            all += w.falls;
            touches += w.touches;
        }
    }
    if (report) {
        std::printf(
            "citadel: %d knock-outs by falls and hazards, %d of the fighters' own accord, %d minutes (%d more by a "
            "touch of something else)\n",
            all, self, seeds, touches);
        std::printf("citadel: %d knocked off and not back (a blow over a second before, never stood since)\n", notBack);
    }
    // Edges that kill are kept from of the fighters' own accord; what is left is mostly moves of
    // the fighters' own that carry them onto a lip or on over the void, bodies pushed off by
    // others, and drops and jumps across the side gaps that come up short. The knocked off who
    // never stand again (3 in 240 seeded minutes, 2 of them the lightning sorcerer's) are the
    // way back's to mend and are reported, not held to the allowance.
    EXPECT_LE(self * 10, kFallsAllowedPerTenMinutes * seeds);
}
// A swinger's page flies up 2.5 over its feet, so from a step just over its ground the computer
// alchemist girl keeps off it as on its level (run in there, the brain was struck on the step's
// lip), and so from the floor under a swinger on the step; from the summit a tier higher she is
// kept at her stand too (the brain ran her off its end into the pages). From higher still, from
// under the summit, or with the ground between them in the way, the brain fights.
TEST_F(BattleAIOpponentTest, TheAlchemistGirlKeepsOffASwingerOnGroundJustBelowOrAboveHers) {
    StartStockMatch(btFighterFactory::kAlchemistGirl - 1, 0, 9, 1000u, GAMESTATE_BATTLE_PLAINS);
    StepFrames(30);
    btPlayer* person = Fighter(0);
    auto* computer = dynamic_cast<btVudi*>(Fighter(1));
    ASSERT_TRUE(person && computer);
    const std::vector<BattleNavGraph::Surface> surfaces = StandingSurfaces(computer, 1.0e9f);
    ASSERT_FALSE(surfaces.empty());
    BattleNavGraph::Surface floor = surfaces[0];
    for (const BattleNavGraph::Surface& s : surfaces)
        if (s.right - s.left > floor.right - floor.left) floor = s;
    // The hill's tiers over the floor: a step either side within the page's height, and the
    // summit above it.
    const BattleNavGraph::Surface *step = nullptr, *across = nullptr, *high = nullptr, *top = nullptr;
    for (const BattleNavGraph::Surface& s : surfaces) {
        const f32 up = s.y - floor.y;
        if (up > 1.0f && up < VudiPotionStandOff::kPageAbove) (s.left <= floor.right ? step : across) = &s;
        if (up > VudiPotionStandOff::kPageAbove + 0.5f && up < VudiPotionStandOff::kHoldAbove) high = &s;
        if (up > VudiPotionStandOff::kHoldAbove + 0.5f) top = &s;
    }
    ASSERT_TRUE(step && across && high && top) << "no hill on the plains";
    const f32 stand = BattleAINavigator::MoverOf(computer).halfHeight + 0.05f;
    // The person on the floor beside the hill, a drop's stand off the near step's end.
    const f32 foeX = step->left - 4.0f;
    ASSERT_GT(foeX - VudiPotionStandOff::kHoldStand, floor.left);
    struct Case {
        const char* where;
        f32 x, y;
        bool below;
    };
    for (const Case& c : {Case{"on the near step", step->left + 0.5f, step->y, true},
                          Case{"on the floor", foeX - VudiPotionStandOff::kHoldStand, floor.y, false},
                          Case{"on the summit", high->left + 0.5f, high->y, true},
                          Case{"on the highest ground", top->Middle(), top->y, false},
                          Case{"on the step across the summit", across->Middle(), across->y, false}}) {
        SCOPED_TRACE(c.where);
        MoveHero(person, tbVector3(foeX, floor.y + stand, 0.0f));
        MoveHero(computer, tbVector3(c.x, c.y + stand, 0.0f));
        StepFrames(2);
        ASSERT_TRUE(person->IsOnGround() && computer->IsOnGround());
        EXPECT_EQ(VudiPotionStandOff::IsBelowInReach(computer, person), c.below);
        EXPECT_FALSE(VudiPotionStandOff::IsAboveInReach(computer, person));
    }
    // The other way round: the computer on the floor a hold's stand off the near step, the
    // person over her.
    for (const Case& c : {Case{"on the near step", step->left + 0.5f, step->y, true},
                          Case{"on the floor", step->left - 0.5f, floor.y, false},
                          Case{"on the summit", high->left + 0.5f, high->y, false},
                          Case{"on the step across the summit", across->Middle(), across->y, false}}) {
        SCOPED_TRACE(std::string("the person ") + c.where);
        MoveHero(person, tbVector3(c.x, c.y + stand, 0.0f));
        MoveHero(computer, tbVector3(step->left + 0.5f - VudiPotionStandOff::kHoldStand, floor.y + stand, 0.0f));
        StepFrames(2);
        ASSERT_TRUE(person->IsOnGround() && computer->IsOnGround());
        EXPECT_EQ(VudiPotionStandOff::IsAboveInReach(computer, person), c.below);
        EXPECT_FALSE(VudiPotionStandOff::IsBelowInReach(computer, person));
    }
}

// Where a person standing still and tapping attack five times a second strikes: a held fighter
// of the same character is set down each frame at each offset from it (ahead along its facing,
// above its feet) for five seconds, its health kept full, and the hits of the last four are
// printed, a row per height (TB_AI_CHARACTERS picks the fighter, the hat knight by default;
// TB_PROBE_AIR makes the person jump every second as well).
TEST_F(BattleAIOpponentTest, DISABLED_MapsWhereAStandingTappersMovesStrike) {
    const int32 character = Characters({btFighterFactory::kHatKnight - 1})[0];
    StartStockMatch(character, 0, 9, 4242u, GAMESTATE_BATTLE_GYM, 99);
    btPlayer* person = Fighter(0);
    btPlayer* dummy = Fighter(1);
    ASSERT_TRUE(person && dummy && dummy->GetBrain());
    dummy->GetBrain()->SetHeld(true);
    const tbGameCamera* camera = Screen()->GetGameCamera();
    const std::vector<BattleNavGraph::Surface> surfaces =
        StandingSurfaces(dummy, camera->GetBoundsOverride().GetMax().y);
    BattleNavGraph::Surface floor = surfaces[0];
    for (const BattleNavGraph::Surface& s : surfaces)
        if (s.right - s.left > floor.right - floor.left) floor = s;
    const f32 stand = BattleAINavigator::MoverOf(dummy).halfHeight + 0.1f;
    const bool air = std::getenv("TB_PROBE_AIR") != nullptr;
    // TB_PROBE_ABOVE maps the other way round: the person held up in the air, the dummy on the
    // floor below and ahead of it.
    const bool above = std::getenv("TB_PROBE_ABOVE") != nullptr;
    const std::vector<f32> aheads = {-2.0f, -1.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f,
                                     5.0f,  5.5f,  6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 10.0f};
    std::string header;
    for (f32 dx : aheads) {
        char text[16];
        std::snprintf(text, sizeof text, " %4.1f", dx);
        header += text;
    }
    std::printf("probe ahead:%s\n", header.c_str());
    for (f32 dy : {0.0f, 1.0f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}) {
        std::string line;
        for (f32 dx : aheads) {
            const tbVector3 home(floor.Middle() - 4.0f, floor.y + stand, 0.0f);
            MoveHero(person, home);
            if (person->IsFacingLeft()) person->FlipFacing();
            int32 hits = 0;
            f32 last = dummy->GetCombat().GetHealth();
            for (int32 f = 0; f < 300; ++f) {
                for (int32 b : {Player::kScripted_LeftHeld, Player::kScripted_RightHeld,
                                Player::kScripted_AttackPressed, Player::kScripted_JumpPressed})
                    person->SetScriptedInput(b, false);
                if (f % 12 == 0) person->SetScriptedInput(Player::kScripted_AttackPressed, true);
                if (air && f % 60 == 0) person->SetScriptedInput(Player::kScripted_JumpPressed, true);
                if (above) {
                    MoveHero(person, tbVector3(home.x, home.y + dy, 0.0f));
                    tbPhysicsUtils::SetBodyVelocity(person->GetBody(), tbVector3());
                }
                MoveHero(dummy, tbVector3(person->GetPosition().x + dx, above ? home.y : home.y + dy, 0.0f));
                tbPhysicsUtils::SetBodyVelocity(dummy->GetBody(), tbVector3());
                StepFrames(1);
                const f32 h = dummy->GetCombat().GetHealth();
                if (f >= 60 && h < last) ++hits;
                dummy->GetCombat().SetHealth(dummy->GetCombat().GetMaxHealth());
                last = dummy->GetCombat().GetHealth();
            }
            char text[16];
            std::snprintf(text, sizeof text, " %4d", hits);
            line += text;
        }
        std::printf("probe up %4.1f:%s\n", dy, line.c_str());
    }
}

// Between the citadel's floor and a side platform lies a gap 1.6 wide (523 to 521.4 on the left,
// 571 to 572.6 on the right), the platform's top 1.6 under the floor's. Come down into it below
// the floor's top, her air jump and her first answer off the arena spent, the computer girl
// steered toward a foe on the floor pressed into the floor's face: each time her middle came back
// over the platform's corner the stick turned to the platform, then back, and she fell down the
// gap as often as not. She drifts onto the platform (or, rising, onto the floor).
TEST_F(BattleAIOpponentTest, AComputerInTheCitadelsSideGapDriftsOntoThePlatformRatherThanIntoTheFloorsFace) {
    constexpr f32 kFloor = -12.8f, kPlatform = -14.4f, kSpendAbove = 4.0f, kJumpPress = 0.1f, kOutX = 577.5f;
    constexpr f32 kLeftFoe = 525.0f, kRightFoe = 564.0f, kVy = -0.7f;
    // The set-down's first frames still read the ground it was taken from.
    constexpr int32 kSettle = 2, kSpendFrames = 12, kFrames = 120;
    // Just begun to fall, her middle against the floor's face or a frame or two's drift from it.
    const struct {
        f32 x, y, foeX;
    } cases[] = {
        {571.86f, -12.00f, kRightFoe}, {571.86f, -12.25f, kRightFoe}, {572.03f, -12.07f, kRightFoe},
        {572.03f, -12.50f, kRightFoe}, {522.30f, -12.07f, kLeftFoe},  {522.30f, -12.50f, kLeftFoe},
        {522.14f, -12.25f, kLeftFoe},  {521.97f, -12.07f, kLeftFoe},
    };
    for (const auto& c : cases) {
        // A match of its own each: a fall's knock-out would carry into the next.
        auto* computer = StartCitadelComputer<btVudi>(btFighterFactory::kAlchemistGirl - 1, 4700u);
        ASSERT_TRUE(computer);
        btPlayer* person = Fighter(0);
        MoveHero(person, tbVector3(c.foeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight + 0.05f, 0.0f));
        // Her air jump spent first, high over the floor.
        computer->GetBrain()->SetHeld(true);
        MoveHero(computer, tbVector3(c.foeX, kFloor + kSpendAbove, 0.0f));
        StepFrames(kSettle);
        computer->GetAIInput().Press(BattleAICommandInput::kButton_Jump, kJumpPress);
        StepFrames(kSpendFrames);
        computer->GetAIInput().Release(BattleAICommandInput::kButton_Jump);
        ASSERT_GE(int32(computer->GetAirJumpCount()), BattleAINavigator::MoverOf(computer).airJumps);
        // Then her first answer off the arena, the book's swing that lifts her a little, out past
        // the right platform's end.
        MoveHero(computer, tbVector3(kOutX, c.y, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3());
        computer->GetBrain()->SetHeld(false);
        for (int32 i = 0; i < kFrames && computer->GetState().GetState() != btVudi::kStateBook; ++i) StepFrames(1);
        for (int32 i = 0; i < kFrames && computer->GetState().GetState() == btVudi::kStateBook; ++i) StepFrames(1);
        MoveHero(computer, tbVector3(c.x, c.y, 0.0f));
        tbPhysicsUtils::SetBodyVelocity(computer->GetBody(), tbVector3(0.0f, kVy, 0.0f));
        int32 f = 0;
        for (; f < kFrames && (f < kSettle || !computer->IsOnGround()); ++f) StepFrames(1);
        const f32 feet = computer->GetPosition().y - BattleAINavigator::MoverOf(computer).halfHeight;
        EXPECT_TRUE(computer->IsOnGround() && feet > kPlatform - 0.5f)
            << "from " << c.x << "," << c.y << ": at " << computer->GetPosition().x << "," << feet;
    }
}

// The whip fighter's ball rolls on at its speed across with the stick let go and turns only
// slowly: set rolling out past the citadel's right platform's outer end (the platform 572.6 to
// 575, top -14.4; the floor's end at 571, top -12.8), under its top, with the stick held toward a
// foe on the floor all the way, it came back in under the top and down past the platform's end.
// He turns the stick there so that the ball comes down on ground; from higher up, where the stick
// held toward the foe brings the ball down on the floor, it is kept.
TEST_F(BattleAIOpponentTest, TheWhipFighterSteersNoBallDownPastTheCitadelsRightPlatform) {
    using B = BattleAICommandInput;
    constexpr f32 kFoeX = 569.0f, kFloor = -12.8f, kKillBelow = -15.5f;
    constexpr int32 kFrames = 180;
    const struct {
        f32 x, feet;
        bool turned;
        const char* why;
    } cases[] = {
        {579.0f, -16.0f, true, "4 past the platform's end, 1.6 under its top"},
        {579.5f, -15.5f, true, "4.5 past the platform's end, 1.1 under its top"},
        {577.0f, -14.0f, false, "2 past the platform's end, over its top"},
    };
    for (const auto& c : cases) {
        auto* computer = StartCitadelComputer<btRadar>(btFighterFactory::kWhipFighter - 1, 4800u);
        btPlayer* person = Fighter(0);
        ASSERT_TRUE(computer && person);
        MoveHero(person, tbVector3(kFoeX, kFloor + BattleAINavigator::MoverOf(person).halfHeight, 0.0f));
        SetDownForARowQuestion(computer, c.x, c.feet, false);
        // The pad is the test's: the stick held toward the foe as the brain steers at him.
        computer->GetBrain()->SetPadScripted(true);
        computer->GetAIInput().ReleaseAll();
        computer->GetAIInput().Press(B::kButton_Left);
        if (computer->IsFacingLeft()) computer->FlipFacing();
        computer->GetState().SetState(btRadar::kStateBall, true);
        bool turned = false;
        for (int32 f = 0; f < kFrames && !computer->IsOnGround() && computer->GetPosition().y > kKillBelow; ++f) {
            StepFrames(1);
            if (computer->GetAIInput().GetStickSide() != -1) turned = true;
        }
        EXPECT_TRUE(computer->IsOnGround())
            << c.why << ": at " << computer->GetPosition().x << "," << computer->GetPosition().y;
        EXPECT_EQ(turned, c.turned) << c.why;
    }
}

}  // namespace

}  // namespace BattleAIOpponentTests
