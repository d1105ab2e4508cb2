#include <gtest/gtest.h>

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "CombatFighter.h"
#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatFlags.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/DoroDoduzuBombRatOrb.h"
#include "heroes/DoroDoduzuFollower.h"
#include "heroes/DoroDoduzuFollowerBomb.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "heroes/DoroDoduzuJouster.h"
#include "heroes/SubweaponConfetti.h"
#include "heroes/SubweaponConfettiHorn.h"
#include "heroes/ZovaPoseThrone.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace DoroDoduzuRelicsTests {

using K = DoroDoduzu;
using Follower = DoroDoduzuFollower;
using Bomb = DoroDoduzuFollowerBomb;
using Rat = DoroDoduzuBombRat;

/// A rat thrown to the right from `at`, going back to `fallback` when it meets a wall.
Rat* NewRat(tbEnv* env, const tbVector3& fallback, const tbVector3& at) {
    Rat::Def def;
    def.fallback = fallback;
    def.position = at;
    def.facing = 1.0f;
    return new Rat(env, def);
}

AttackData RelicHit(int32 type, int32 playerIndex = -1) {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_type = type;
    AttackData attack(def);
    attack.SetPlayerIndex(playerIndex);
    return attack;
}

/// A wall from x 3 to 5, eight high, on the gym's floor.
const std::vector<KingTestGym::Solid> kWall = {{3.0f, 5.0f, 8.0f, 8.0f}};

TEST(DoroDoduzuRelicsTest, AKissGivesHealAndMagicOrMoneyByTheSlotsCompletions) {
    const struct {
        bool farewell;
        uint32 completed;
        int32 heal, magic, money;
    } cases[] = {
        {false, 0, 2, 7, 0}, {false, 1, 2, 0, 25}, {false, 3, 2, 0, 25},
        {true, 0, 2, 7, 0},  {true, 1, 0, 0, 25},  {true, 3, 0, 0, 25},
    };
    for (const auto& c : cases) {
        const Follower::Reward r = Follower::KissReward(c.farewell, c.completed);
        EXPECT_EQ(r.heal, c.heal) << c.farewell << " " << c.completed;
        EXPECT_EQ(r.magic, c.magic) << c.farewell << " " << c.completed;
        EXPECT_EQ(r.money, c.money) << c.farewell << " " << c.completed;
    }
}

TEST(DoroDoduzuRelicsTest, ACourtierAimsShortOfItsTargetAtTheTargetsOwnHeight) {
    const tbVector3 enemy(10.0f, 4.0f, 0.0f);
    for (bool right : {true, false}) {
        const tbVector3 aim = Follower::AimPoint(enemy, right);
        EXPECT_FLOAT_EQ(aim.x, right ? 6.8f : 13.2f) << right;
        EXPECT_FLOAT_EQ(aim.y, 4.0f) << "no lower or higher aim by the side it faces";
        EXPECT_FLOAT_EQ(aim.z, 0.0f);
    }
}

TEST(DoroDoduzuRelicsTest, ALimitedCourtierLeavesAfterItsQuotaAndTheFarewellLiftsIt) {
    const struct {
        int32 kind, state, quota;
    } cases[] = {{Follower::kKind_Heal, Follower::kState_Kiss, Follower::kKissQuota},
                 {Follower::kKind_Attack, Follower::kState_Throw, Follower::kThrowQuota}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        auto* courtier = new Follower(&gym.Screen().Env(), king, king->GetPosition() + tbVector3(2.0f, 1.6f, 0.0f),
                                      c.kind, false, false);
        gym.Screen().Env().AddActor(courtier);
        gym.Frames(2);
        // Every action but the last, one frame each.
        for (int32 i = 1; i < c.quota; ++i) {
            courtier->GetStateComponent().SetState(c.state, true);
            gym.Frames(1);
        }
        EXPECT_EQ(courtier->GetActionCount(), c.quota - 1) << c.kind;
        gym.Frames(70);
        EXPECT_EQ(courtier->GetState(), Follower::kState_Follow) << "below the quota it goes on";
        courtier->GetStateComponent().SetState(c.state, true);
        const tbActorWatch watch(courtier);
        bool ended = false;
        for (int32 i = 0; i < 90 && !ended; ++i) {
            gym.Frames(1);
            ended = watch.IsLeaving() || courtier->GetState() == Follower::kState_Dismiss;
        }
        EXPECT_TRUE(ended) << c.kind << ": the last action ends it";
    }
    // After the farewell the quota no longer counts.
    KingTestGym gym;
    K* king = gym.King();
    auto* courtier = new Follower(&gym.Screen().Env(), king, king->GetPosition() + tbVector3(2.0f, 1.6f, 0.0f),
                                  Follower::kKind_Heal, false, false);
    gym.Screen().Env().AddActor(courtier);
    gym.Frames(2);
    courtier->BidFarewell();
    EXPECT_FALSE(courtier->IsLimited());
    for (int32 i = 0; i < Follower::kKissQuota; ++i) {
        courtier->GetStateComponent().SetState(Follower::kState_Kiss, true);
        gym.Frames(1);
    }
    gym.Frames(70);
    EXPECT_NE(courtier->GetState(), Follower::kState_Dismiss);
}

TEST(DoroDoduzuRelicsTest, TheBombAndTheRatAnswerHitsByAttackType) {
    constexpr uint64 kStruck = 0x100000u;
    const struct {
        int32 type;
        uint64 flags;
        f32 age;
        bool bursting;
        uint32 answer;
    } bombCases[] = {
        {1, kStruck, 0.0f, false, 1}, {1, 0, 1.0f, false, 0},    {5, 0, 0.2f, false, 0},    {5, 0, 1.0f, true, 0},
        {5, 0, 1.0f, false, 289},     {26, 0, 1.0f, false, 289}, {34, 0, 1.0f, false, 289}, {35, 0, 1.0f, false, 289},
        {27, 0, 1.0f, false, 262433}, {28, 0, 1.0f, false, 0},   {4, 0, 1.0f, false, 65},   {40, 0, 1.0f, false, 65},
        {7, 0, 1.0f, false, 1},       {20, 0, 1.0f, false, 1},   {3, 0, 1.0f, false, 0},
    };
    for (const auto& c : bombCases) {
        EXPECT_EQ(Bomb::HitFlagsFor(c.type, c.flags, c.age, c.bursting), c.answer) << "bomb, type " << c.type;
    }
    const struct {
        int32 type, attacker;
        bool battle, fromRat;
        uint32 defense, answer;
    } ratCases[] = {
        {1, -1, false, true, 0, 0},    // another rat's blast
        {2, 0, false, false, 0, 0},    // its own king's rat attack
        {2, 1, false, false, 0, 65},   // another player's
        {3, 1, false, false, 0x8, 0},  // matched by its defence mask
        {28, -1, false, false, 0, 1},  // the duel's lunge
        {46, -1, false, false, 0, 0}, {47, -1, false, false, 0, 0}, {57, -1, false, false, 0, 0},
        {7, -1, false, false, 0, 0},  {4, -1, false, false, 0, 0},  {40, -1, false, false, 0, 0},
        {4, -1, true, false, 0, 65},  {50, 0, true, false, 0, 0},   {50, 0, false, false, 0, 65},
        {1, -1, false, false, 0, 65},
    };
    for (const auto& c : ratCases) {
        EXPECT_EQ(Rat::HitFlagsFor(c.type, c.attacker, 0, c.battle, c.fromRat, c.defense), c.answer)
            << "rat, type " << c.type << " from " << c.attacker;
    }
}

TEST(DoroDoduzuRelicsTest, TheBombLightsOnItsThirdLandingAndBurstsWhenTheFuseIsOut) {
    KingTestGym gym;
    auto* bomb = new Bomb(&gym.Screen().Env(), tbVector3(0.0f, 2.0f, 0.0f), 0);
    gym.Screen().Env().AddActor(bomb);
    bomb->Launch(tbVector3(0.0f, 0.0f, 0.0f));
    const tbActorWatch watch(bomb);
    int32 frames = 0;
    while (!watch.IsLeaving() && !bomb->IsLit() && frames < 400) {
        gym.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(watch.IsLeaving()) << "it must not burst before it is lit";
    ASSERT_TRUE(bomb->IsLit());
    EXPECT_EQ(bomb->GetBounceCount(), Bomb::kBouncesToLight);
    const int32 fuseFrames = int32(std::ceil(Bomb::kFuse * 60.0f));
    gym.Frames(fuseFrames - 2);
    EXPECT_FALSE(watch.IsLeaving()) << "the fuse still burns";
    gym.Frames(4);
    EXPECT_TRUE(watch.IsLeaving()) << "burst and gone";
}

TEST(DoroDoduzuRelicsTest, ABombThatHitsSomethingLightsAtOnceAndBurstsWhenTheFuseIsOut) {
    KingTestGym gym;
    auto* bomb = new Bomb(&gym.Screen().Env(), tbVector3(2.0f, 4.0f, 0.0f), 0);
    gym.Screen().Env().AddActor(bomb);
    bomb->Launch(tbVector3(0.0f, 0.0f, 0.0f));
    const tbActorWatch watch(bomb);
    gym.Frames(1);
    EXPECT_FALSE(bomb->IsLit());
    bomb->OnAttackLanded(nullptr, 0);
    EXPECT_TRUE(bomb->IsLit());
    EXPECT_EQ(bomb->GetBounceCount(), 0) << "lit before any landing";
    EXPECT_FLOAT_EQ(bomb->GetFuse(), Bomb::kFuse);
    bomb->OnAttackLanded(nullptr, 0);
    EXPECT_FLOAT_EQ(bomb->GetFuse(), Bomb::kFuse) << "a second hit does not light it again";
    const int32 fuseFrames = int32(std::ceil(Bomb::kFuse * 60.0f));
    gym.Frames(fuseFrames - 2);
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Bounce) << "the fuse still burns";
    gym.Frames(4);
    EXPECT_TRUE(watch.IsLeaving()) << "burst and gone";
}

TEST(DoroDoduzuRelicsTest, ARatThrownIntoAWallStartsAtTheKingOrBurstsWhenHeIsInOneToo) {
    KingTestGym gym(kWall);
    const tbVector3 king(1.0f, 1.0f, 0.0f);
    auto* moved = NewRat(&gym.Screen().Env(), king, tbVector3(4.0f, 1.0f, 0.0f));
    gym.Screen().Env().AddActor(moved);
    EXPECT_NEAR(moved->GetPosition().x, 0.7f, 0.01f) << "moved to the king's point, a little behind him";
    auto* burst = NewRat(&gym.Screen().Env(), tbVector3(4.2f, 1.0f, 0.0f), tbVector3(4.0f, 1.0f, 0.0f));
    gym.Screen().Env().AddActor(burst);
    gym.Frames(1);
    EXPECT_NE(moved->GetState(), Rat::kState_Burst);
    EXPECT_EQ(burst->GetState(), Rat::kState_Burst);
    EXPECT_FALSE(burst->IsActive());
}

TEST(DoroDoduzuRelicsTest, ARatStruckTwiceDropsOneOrb) {
    KingTestGym gym;
    auto* rat = NewRat(&gym.Screen().Env(), tbVector3(0.0f, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 0.0f));
    gym.Screen().Env().AddActor(rat);
    gym.Frames(20);
    rat->OnKilled(RelicHit(1, 1));
    gym.Frames(1);
    EXPECT_TRUE(rat->HasDroppedOrb());
    EXPECT_EQ(gym.Count(DoroDoduzuBombRatOrb::kTypeKey), 1);
    rat->OnKilled(RelicHit(1, 1));
    gym.Frames(1);
    EXPECT_EQ(gym.Count(DoroDoduzuBombRatOrb::kTypeKey), 1) << "a second kill drops no second orb";
}

TEST(DoroDoduzuRelicsTest, ThrownObjectsMeetAnEnemyInTheirWay) {
    // A dummy enemy standing on the floor 3 to the right, and one that strikes back.
    const auto dummyAt = [](KingTestGym& gym, bool strikes) {
        tbEnv& env = gym.Screen().Env();
        auto* dummy = new CombatFighter(&env, "dummy", nullptr, 99.0f, kCombatMask_Enemies, strikes ? 4 : 0);
        env.AddActor(dummy);
        dummy->SetDefenseBox(tbVector3(3.0f, 1.0f, 0.0f), 0.6f, 1.0f);
        if (strikes) dummy->SetAttackBox(tbVector3(3.0f, 1.0f, 0.0f), 0.6f, 1.0f);
        return dummy;
    };
    // The rat's own body strikes a dummy and it bursts there; struck by one, it loses its orb.
    const struct {
        bool strikes;
        int32 state, orbs;
    } rats[] = {{false, Rat::kState_Burst, 0}, {true, Rat::kState_OrbLost, 1}};
    for (const auto& c : rats) {
        KingTestGym gym;
        dummyAt(gym, c.strikes);
        const tbVector3 hand(0.0f, 2.0f, 0.0f);
        auto* rat = NewRat(&gym.Screen().Env(), hand, hand);
        gym.Screen().Env().AddActor(rat);
        for (int32 i = 0; i < 120 && rat->IsActive(); ++i) gym.Frames(1);
        gym.Frames(1);
        EXPECT_EQ(rat->GetState(), c.state) << "dummy strikes " << c.strikes;
        EXPECT_EQ(gym.Count(DoroDoduzuBombRatOrb::kTypeKey), c.orbs) << "dummy strikes " << c.strikes;
    }
    {
        KingTestGym gym;
        dummyAt(gym, false);
        auto* bomb = new Bomb(&gym.Screen().Env(), tbVector3(0.0f, 1.0f, 0.0f), 0);
        gym.Screen().Env().AddActor(bomb);
        bomb->Launch(tbVector3(10.0f, 6.0f, 0.0f));
        bool lit = false;
        for (int32 i = 0; i < 30 && !lit; ++i) {
            gym.Frames(1);
            lit = bomb->IsLit() && bomb->GetBounceCount() < Bomb::kBouncesToLight;
        }
        EXPECT_TRUE(lit) << "the courtier's bomb lights on the dummy before its third landing";
    }
}

TEST(DoroDoduzuRelicsTest, ALanceWithItsNoseInAWallStartsAtTheKing) {
    const struct {
        bool wall;
        f32 startX;
    } cases[] = {{false, 4.0f}, {true, 1.0f}};
    for (const auto& c : cases) {
        KingTestGym gym(c.wall ? kWall : std::vector<KingTestGym::Solid>{});
        auto* lance = new DoroDoduzuJouster(&gym.Screen().Env(), tbVector3(4.0f, 1.5f, 0.0f),
                                            tbVector3(1.0f, 1.5f, 0.0f), 1.0f, 0);
        gym.Screen().Env().AddActor(lance);
        EXPECT_NEAR(lance->GetPosition().x, c.startX, 0.01f) << (c.wall ? "in a wall" : "in the open");
    }
}

TEST(DoroDoduzuRelicsTest, AVacatedThroneStandsASecondThenBlinksAFifthOfASecondAndIsGone) {
    KingTestGym gym;
    K* king = gym.King();
    auto* throne = new ZovaPoseThrone(&gym.Screen().Env(), king, king->GetPosition(), 1.0f, -1);
    gym.Screen().Env().AddActor(throne);
    const tbActorWatch watch(throne);
    int32 frame = 0, vacated = -1, vanishing = -1, gone = -1, toggles = 0;
    bool shown = true;
    for (; frame < 240 && gone < 0; ++frame) {
        gym.Frames(1);
        if (watch.IsLeaving()) {
            gone = frame;
            break;
        }
        if (vacated < 0 && throne->GetState() == ZovaPoseThrone::kState_Vacated) vacated = frame;
        if (vanishing < 0 && throne->GetState() == ZovaPoseThrone::kState_Vanishing) vanishing = frame;
        if (vanishing >= 0 && throne->GetAnim()->IsVisible() != shown) {
            shown = !shown;
            ++toggles;
        }
    }
    ASSERT_GE(vacated, 0) << "the king does not sit on it";
    ASSERT_GE(vanishing, 0);
    EXPECT_NEAR(vanishing - vacated, 60, 1) << "1.0 s vacated";
    EXPECT_NEAR(gone - vanishing, 12, 1) << "0.2 s of blinking";
    EXPECT_GE(toggles, 10) << "it blinks every frame";
}

TEST(DoroDoduzuRelicsTest, AHornsVolleyIsThreeTwoForHornTwoOrEightToTwelveAtAPartyAndNoneOverTheCap) {
    const struct {
        uint32 horn;
        bool party;
        int32 out, draw, size;
    } cases[] = {
        {1, false, 0, 0, 3}, {2, false, 0, 0, 2}, {3, false, 0, 0, 3},   {2, false, 300, 0, 2},
        {1, true, 0, 0, 8},  {2, true, 0, 4, 12}, {3, true, 249, 7, 10}, {1, true, 250, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubweaponConfettiHorn::VolleySize(c.horn, c.party, c.out, c.draw), c.size)
            << "horn " << c.horn << " party " << c.party << " out " << c.out;
    }
}

TEST(DoroDoduzuRelicsTest, TheProclamationsSixHornsBlowSixteenPieces) {
    KingTestGym gym;
    K* king = gym.King();
    king->SetMagic(99);
    gym.Enter(king, K::kState_Proclamation);
    bool blown = false;
    for (int32 i = 0; i < 240 && !blown; ++i) {
        gym.Frames(1);
        blown = king->GetTrumpet(5) != nullptr;
        for (int32 h = 0; h < 6 && blown; ++h) {
            const auto* horn = static_cast<const SubweaponConfettiHorn*>(king->GetTrumpet(h));
            blown = horn && horn->GetBursts() > 0;
        }
    }
    ASSERT_TRUE(blown) << "every horn has blown";
    for (int32 h = 0; h < 6; ++h) {
        const auto* horn = static_cast<const SubweaponConfettiHorn*>(king->GetTrumpet(h));
        EXPECT_EQ(horn->GetVolleyCount(), horn->GetSlot() == 2 ? 2 : 3) << "horn " << horn->GetSlot();
    }
    EXPECT_EQ(gym.Count(SubweaponConfetti::kTypeKey), 2 * (3 + 2 + 3));
}

TEST(DoroDoduzuRelicsTest, TwoPiecesOfOneVolleyStrikeATargetOnceWithinTheTimeout) {
    const struct {
        bool shared;
        int32 strikes;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases) {
        KingTestGym gym;
        tbEnv& env = gym.Screen().Env();
        const tbGameCamera* camera = env.GetGameCamera();
        const tbVector3 view = camera ? camera->GetPosition() : tbVector3();
        // Both pieces flutter down from the same point, inside the dummy's box.
        const tbVector3 target(0.0f, 2.0f, 0.0f);
        auto* dummy = new CombatFighter(&env, "dummy", nullptr, 99.0f, kCombatMask_Enemies, 0);
        env.AddActor(dummy);
        dummy->SetDefenseBox(view + target, 4.0f, 4.0f);
        const int32 id = c.shared ? AttackData::NextId() : -1;
        for (int32 i = 0; i < 2; ++i) {
            env.AddActor(new SubweaponConfetti(&env, {view + target, target, i == 0}, i == 0, 0, id));
        }
        // The drift lasts 0.6 s; both are then in the box well within the 44/60 s timeout.
        gym.Frames(36 + 20);
        EXPECT_EQ(dummy->damagedCount, c.strikes) << (c.shared ? "one volley's id" : "an id each");
    }
}

TEST(DoroDoduzuRelicsTest, ADuelPressWithinTheComboWindowTakesTheNextStep) {
    const struct {
        bool fast;
        int32 frames, step;
    } cases[] = {{false, 20, 2}, {false, 26, 1}, {true, 10, 2}, {true, 14, 1}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        king->SetMagic(99);
        if (c.fast) g_sessionManager.SetFlag(175, true);
        gym.Enter(king, K::kState_DuelChallenge);
        EXPECT_EQ(king->GetRelicStep(), 1);
        gym.Frames(c.frames);
        if (king->GetState().GetState() == K::kState_DuelChallenge) {
            gym.Enter(king, K::kState_DuelChallenge);
            EXPECT_EQ(king->GetRelicStep(), c.step) << c.frames << " frames, fast " << c.fast;
        } else {
            EXPECT_EQ(c.step, 1) << "the step ended before the window did";
        }
    }
}

TEST(DoroDoduzuRelicsTest, TheBubbleStopsRisingAfterThreeSecondsAndBobsInPlace) {
    KingTestGym gym;
    K* king = gym.King();
    gym.Enter(king, K::kState_Bubble);
    // One bob lasts 2 pi / 3 s: over a whole bob only the rise moves him.
    constexpr int32 kBobFrames = 126;
    gym.Frames(30);
    const f32 risingFrom = king->GetPosition().y;
    gym.Frames(kBobFrames);
    const f32 rose = king->GetPosition().y - risingFrom;
    EXPECT_GT(rose, 0.5f) << "still rising before 3 s";
    gym.Frames(190 - 30 - kBobFrames);
    ASSERT_EQ(king->GetState().GetState(), K::kState_Bubble);
    const f32 floatingAt = king->GetPosition().y;
    gym.Frames(kBobFrames);
    EXPECT_NEAR(king->GetPosition().y, floatingAt, 0.05f) << "after 3 s the bob alone moves him";
    EXPECT_EQ(king->GetState().GetState(), K::kState_Bubble);
}

TEST(DoroDoduzuRelicsTest, ANewBubbleWaitsForTheLockOfTheLastOneToRunOut) {
    const struct {
        int32 frames;
        bool lifted, starts;
    } cases[] = {{17, false, false}, {19, false, true}, {0, true, true}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        if (c.lifted) g_sessionManager.SetFlag(178, true);
        king->SetSubWeapon(29, false, false, false);
        king->SetMagic(99);
        king->SetBubbleCooldown(0.3f);  // as a bubble leaves it when it pops
        gym.Frames(c.frames);
        king->GetState().CancelPendingState();
        king->OnRelicPressed(0);
        const bool started =
            king->GetState().IsStatePending() && king->GetState().GetPendingState() == K::kState_Bubble;
        EXPECT_EQ(started, c.starts) << c.frames << " frames after the pop, lifted " << c.lifted;
    }
}

TEST(DoroDoduzuRelicsTest, ADecreeIsReadOnceAndAnEmptyOneSummonsNobody) {
    const struct {
        int32 state;
        uint32 first, second;
        bool keep;
        int32 kind, courtiers;
        uint32 leftFirst, leftSecond;
        int32 birds;
    } cases[] = {
        {K::kState_FirstDecree, 1, 2, false, 1, 1, 0, 2, 0},  {K::kState_SecondDecree, 1, 2, false, 2, 1, 1, 0, 0},
        {K::kState_FirstDecree, 1, 0, true, 1, 1, 1, 0, 0},   {K::kState_SecondDecree, 1, 0, false, 0, 0, 1, 0, 0},
        {K::kState_SecondDecree, 0, 3, false, 3, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        g_saveSlot.rChaliceContents[0] = c.first;
        g_saveSlot.rChaliceContents[1] = c.second;
        if (c.keep) g_sessionManager.SetFlag(198, true);
        gym.Enter(king, c.state);
        EXPECT_EQ(king->GetDecreeKind(), c.kind);
        EXPECT_EQ(g_saveSlot.rChaliceContents[0], c.leftFirst);
        EXPECT_EQ(g_saveSlot.rChaliceContents[1], c.leftSecond);
        gym.Frames(80);
        EXPECT_EQ(gym.Count(Follower::kTypeKey), c.courtiers) << "decree kind " << c.kind;
        EXPECT_EQ(gym.Count(DoroDoduzuHawfel::kTypeKey), c.birds) << "decree kind " << c.kind;
        EXPECT_NE(king->GetState().GetState(), c.state) << "the decree lasts 1.2 s";
    }
}

TEST(DoroDoduzuRelicsTest, ADecreeReadInTheAirHoldsHimStillThoughAJoltWasLiftingHim) {
    KingTestGym gym;
    K* king = gym.KingInTheAir(6.0f);
    king->Jolt(30.0f, 1.0f);
    gym.Frames(2);
    g_saveSlot.rChaliceContents[0] = 1;
    gym.Enter(king, K::kState_FirstDecree);
    gym.Frames(1);
    const f32 y = king->GetPosition().y;
    gym.Frames(40);
    ASSERT_EQ(king->GetState().GetState(), K::kState_FirstDecree);
    EXPECT_NEAR(king->GetPosition().y, y, 0.05f) << "the jolt's lift ends with the reading";
}

TEST(DoroDoduzuRelicsTest, TheJousterThrowIsRefusedOnlyWhileAllThreeLancesAreOut) {
    for (int32 out = 0; out <= 3; ++out) {
        KingTestGym gym;
        K* king = gym.King();
        for (int32 i = 0; i < out; ++i) {
            auto* lance = new tbActor(&gym.Screen().Env(), nullptr);
            gym.Screen().Env().AddActor(lance);
            EXPECT_TRUE(king->AddJouster(lance));
        }
        king->SetSubWeapon(25, false, false, false);
        king->SetMagic(99);
        king->GetState().CancelPendingState();
        king->OnRelicPressed(0);
        const bool started =
            king->GetState().IsStatePending() && king->GetState().GetPendingState() == K::kState_JousterThrow;
        EXPECT_EQ(started, out < 3) << out << " lances out";
    }
}

}  // namespace DoroDoduzuRelicsTests
