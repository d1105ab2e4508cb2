// The king boss: his rule tables (the attack bag, the hop pairs before each code in both
// variants, the coronation's landing x, the ripple groups, the horns' places and card modes),
// and his fight through real frames: the wait, reveal and door to the first hop, the samurai
// dash that lands its slash and one that misses, the proclamation cut short by a hit, the
// reworked fall into a pit and the recovery, his defeat with the flying crown and the restart,
// and the round table's flight to his guest seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/DoroDoduzuBoss.h"
#include "bosses/DoroDoduzuBossCard.h"
#include "bosses/DoroDoduzuGround.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/KingBossLink.h"
#include "framework/SaveData.h"
#include "framework/SaveRecord.h"
#include "math/tbRandom.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleConfetti.h"
#include "tbSampleKingBoss.h"
#include "tbSampleZovaHero.h"

namespace DoroDoduzuBossTests {

namespace {

using B = DoroDoduzuBoss;

// --- Tables ------------------------------------------------------------------------------------

/// The idle choices and hop landings of a fight from its start, as a list of the attacks begun
/// and the plain hop pairs made before each (the hop pair that ends in a coronation not counted).
struct KingBossBagRun {
    std::vector<int32> attacks;
    std::vector<int32> pairsBefore;
};

KingBossBagRun KingBossRunBag(bool reworked, int32 attacks) {
    B::Decision d;
    d.hopCount = reworked ? 1 : 0;
    KingBossBagRun run;
    int32 state = B::kState_HopRise, pairs = 0;
    while (int32(run.attacks.size()) < attacks) {
        if (state == B::kState_HopRise) {
            const bool pairStart = !d.hopPair[0];
            const int32 next = B::AfterHopLanding(d);
            if (pairStart && !d.hopPair[1]) ++pairs;
            state = next == B::kState_HopRise ? B::AfterHopLanding(d) : next;
        }
        if (state == B::kState_Idle) state = B::ChooseFromIdle(d);
        if (state == B::kState_HopRise) continue;
        run.attacks.push_back(state);
        run.pairsBefore.push_back(pairs);
        pairs = 0;
        state = B::kState_Idle;
    }
    return run;
}

TEST(DoroDoduzuBossTables, TheBagHoldsEachAttackOncePerThreeOverThirtyPicks) {
    tbRandom::Seed(17);
    for (bool reworked : {false, true}) {
        const KingBossBagRun run = KingBossRunBag(reworked, 30);
        EXPECT_EQ(run.attacks[0], B::kState_CoronationLeap) << "the first bag is not shuffled";
        EXPECT_EQ(run.attacks[1], B::kState_SamuraiIntro);
        EXPECT_EQ(run.attacks[2], B::kState_ProclamationIntro);
        bool shuffled = false;
        for (size_t i = 0; i < run.attacks.size(); i += 3) {
            std::vector<int32> three(run.attacks.begin() + long(i), run.attacks.begin() + long(i) + 3);
            shuffled = shuffled || three != std::vector<int32>{run.attacks[0], run.attacks[1], run.attacks[2]};
            std::sort(three.begin(), three.end());
            EXPECT_EQ(three, (std::vector<int32>{B::kState_CoronationLeap, B::kState_ProclamationIntro,
                                                 B::kState_SamuraiIntro}))
                << "picks " << i << " to " << i + 2;
        }
        EXPECT_TRUE(shuffled) << "later bags come in other orders";
        // A coronation follows one plain hop pair, the other codes two; the fight opens with a
        // pair, which the reworked boss's first coronation counts as its own.
        for (size_t i = 0; i < run.attacks.size(); ++i) {
            int32 expected = run.attacks[i] == B::kState_CoronationLeap ? 1 : 2;
            if (i == 0 && !reworked) expected = 2;
            EXPECT_EQ(run.pairsBefore[i], expected) << (reworked ? "reworked " : "normal ") << i;
        }
    }
}

TEST(DoroDoduzuBossTables, WaitsLandingsRipplesDashesAndHorns) {
    EXPECT_FLOAT_EQ(B::IdleWait(false, false), 0.5f);
    EXPECT_FLOAT_EQ(B::IdleWait(false, true), 2.0f);
    EXPECT_FLOAT_EQ(B::IdleWait(true, false), 0.25f);
    EXPECT_FLOAT_EQ(B::IdleWait(true, true), 0.5f);

    // The view spans -16 to 16: a point within 5 of an edge goes to the target's other side.
    const struct {
        f32 target;
        bool right;
        f32 draw, redraw, x;
    } landings[] = {{0.0f, true, 1.0f, 3.0f, 3.0f},     {0.0f, false, 1.0f, 3.0f, -3.0f},
                    {-8.0f, false, 2.0f, 1.0f, -5.0f},  {8.0f, true, 2.0f, 1.0f, 5.0f},
                    {-6.0f, false, 2.5f, 0.0f, -10.5f}, {-6.0f, false, 3.5f, 0.0f, -4.0f},
                    {6.0f, true, 3.5f, 0.5f, 3.5f},     {6.0f, true, 2.5f, 0.5f, 10.5f}};
    for (const auto& l : landings) {
        EXPECT_FLOAT_EQ(B::LandingX(l.target, l.right, l.draw, l.redraw, -16.0f, 16.0f), l.x) << l.target << l.right;
    }

    const struct {
        f32 health;
        int32 size;
    } groups[] = {{1.0f, 6}, {0.7f, 6}, {0.69f, 4}, {0.36f, 4}, {0.35f, 3}, {0.16f, 3}, {0.15f, 2}, {0.01f, 2}};
    for (const auto& g : groups) EXPECT_EQ(B::RippleGroupSize(g.health), g.size) << g.health;

    EXPECT_FLOAT_EQ(B::DashTime(24.0f, 16.0f), 0.5f) << "a full sweep";
    EXPECT_FLOAT_EQ(B::DashTime(-6.0f, 16.0f), 0.125f);

    for (int32 h = 0; h < B::kHornCount; ++h) {
        const B::HornPlace place = B::PlaceHorn(h, 2.0f, 1.0f, 16.0f, 0.5f);
        const int32 k = h % 3;
        EXPECT_EQ(place.left, h < 3) << h;
        EXPECT_FLOAT_EQ(place.position.x, h < 3 ? 2.0f - 15.0f : 2.0f + 15.0f) << h;
        EXPECT_FLOAT_EQ(place.position.y, 3.0f + 1.1f * f32(k)) << h;
        EXPECT_FLOAT_EQ(place.position.z, 0.5f + 0.1f * f32(k)) << h;
        EXPECT_EQ(place.order, uint32(3 - k)) << h;
        EXPECT_FLOAT_EQ(place.delay, 0.1f * f32(3 - k)) << h;
        EXPECT_FLOAT_EQ(place.drawDepth, -1.0f - 2.0f * f32(2 - k)) << h;
    }
    const struct {
        int32 count;
        uint32 rats;
        int32 mode;
    } modes[] = {{0, 0, DoroDoduzuConfettiHorn::kMode_Cards},      {1, 0, DoroDoduzuConfettiHorn::kMode_FlyingRats},
                 {1, 8, DoroDoduzuConfettiHorn::kMode_FlyingRats}, {1, 9, DoroDoduzuConfettiHorn::kMode_Cards},
                 {2, 0, DoroDoduzuConfettiHorn::kMode_Cards},      {3, 2, DoroDoduzuConfettiHorn::kMode_FlyingRats}};
    for (const auto& m : modes) EXPECT_EQ(B::HornCardMode(m.count, m.rats), m.mode) << m.count << " " << m.rats;
}

// --- The boss on a screen ------------------------------------------------------------------------

class DoroDoduzuBossTest : public ::testing::Test {
protected:
    explicit DoroDoduzuBossTest(bool floor = true) : m_kit(floor) {
        tbRandom::Seed(11);
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleKingBoss::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        if (!SampleBundleCache::Write(&tbSampleConfetti::Write, ".", &error)) ADD_FAILURE() << error;
        if (!SampleBundleCache::Write(&tbSampleZovaHero::Write, ".", &error)) ADD_FAILURE() << error;
    }
    ~DoroDoduzuBossTest() override { g_saveRecord.uScreenEffectType = 0; }

    B* Make(int32 hero, f32 seen = 0.0f) {
        g_saveSlot.uPlayerType = uint32(hero);
        return BossSpawn::AtPoint<B>(m_kit, m_points, m_watches, tbVector3(8.0f, 1.5f, 0.0f), seen);
    }
    bool Alive() const { return m_watches.back()->Get() != nullptr; }
    bool RunUntil(B* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                const int32 now = Alive() ? boss->GetState() : -1;
                if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            },
            [&] { return Alive() && boss->GetState() == state; });
    }
    bool Visited(int32 state) const { return std::find(m_path.begin(), m_path.end(), state) != m_path.end(); }
    /// The path runs through `states` in this order, one right after the other.
    bool PassedThrough(const std::vector<int32>& states) const {
        return std::search(m_path.begin(), m_path.end(), states.begin(), states.end()) != m_path.end();
    }
    /// The states in the order first met.
    std::vector<int32> FirstVisits() const {
        std::vector<int32> out;
        for (int32 s : m_path)
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        return out;
    }
    /// Into the fight at once, as a retry does.
    B* Fighting(int32 hero) {
        B* boss = Make(hero, 1.0f);
        m_kit.Frames(1);
        boss->GetStateComponent().SetState(B::kState_FightStart);
        m_kit.Frames(2);
        return boss;
    }

    // The death flash and the slash flash draw through a render device.
    tbGLTestContext m_gl;
    BossSpawn::Points m_points;
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    std::vector<int32> m_path;
};

TEST_F(DoroDoduzuBossTest, TheKingWaitsIsRevealedClosesTheDoorAndOpensWithAHop) {
    B* boss = Make(0);
    EXPECT_FALSE(boss->IsReworked());
    EXPECT_EQ(g_kingBoss, boss);
    EXPECT_EQ(boss->GetCombat().GetHealth(), B::kHealth);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_HopRise, 20.0f)) << ::testing::PrintToString(m_path);
    // The fight's start hands over to the first hop within its own frame.
    EXPECT_EQ(FirstVisits(),
              (std::vector<int32>{B::kState_Waiting, B::kState_Reveal, B::kState_DoorCloses, B::kState_HopRise}));
    EXPECT_TRUE(boss->IsFightActive());
    EXPECT_FLOAT_EQ(boss->GetDoorOffset().y, B::kDoorDrop) << "the door stops once down";
    EXPECT_FLOAT_EQ(m_points.back()->GetKeptValue(0), 1.0f) << "a retry skips the intro";
    EXPECT_EQ(boss->GetGroundPieceCount(), 0) << "the normal throne room keeps its floor";
    // The first hop pair: low, then high, then the choice.
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 5.0f)) << ::testing::PrintToString(m_path);
    int32 rises = 0;
    for (int32 s : m_path) rises += s == B::kState_HopRise;
    EXPECT_EQ(rises, 2);
}

TEST_F(DoroDoduzuBossTest, ASamuraiDashThatLandsFlashesAndOneThatMissesDoesNot) {
    for (bool reduced : {false, true}) {
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        B* boss = Fighting(0);
        TestHero* hero = m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
        boss->FaceLeft();
        boss->GetStateComponent().SetState(B::kState_SamuraiDash);
        m_kit.Frames(3);
        // The dash's body attack lands on the hero in its way.
        boss->OnAttackLanded(&hero->GetCombat(), 1);
        ASSERT_TRUE(RunUntil(boss, B::kState_SamuraiEnd, 2.0f)) << ::testing::PrintToString(m_path);
        EXPECT_TRUE(boss->HasSlashLanded());
        EXPECT_TRUE(boss->HasSlashStarted());
        // A 0.05 s flash: three frames of the outline, none with the reduced effects.
        EXPECT_EQ(boss->GetSlashFlashFrames(), reduced ? 0 : 3) << reduced;
        EXPECT_LT(boss->GetPosition().x, -8.0f) << "he crossed the room";
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    g_saveRecord.uScreenEffectType = 0;
    B* boss = Fighting(0);
    m_kit.AddHero(tbVector3(-14.0f, 8.0f, 0.0f));
    boss->FaceLeft();
    boss->GetStateComponent().SetState(B::kState_SamuraiDash);
    ASSERT_TRUE(RunUntil(boss, B::kState_SamuraiEnd, 2.0f)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(boss->HasSlashStarted());
    EXPECT_EQ(boss->GetSlashFlashFrames(), 0);
}

TEST_F(DoroDoduzuBossTest, AHitDuringTheHornsEndsTheProclamationWithTheLongWait) {
    B* boss = Fighting(0);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    boss->GetStateComponent().SetState(B::kState_Proclamation);
    m_kit.Frames(2);
    for (int32 h = 0; h < B::kHornCount; ++h) ASSERT_NE(boss->GetHorn(h), nullptr) << h;
    EXPECT_EQ(boss->GetProclamationCount(), 1);
    // Early on a hit does not stop him.
    boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.1f));
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetState(), B::kState_Proclamation);
    m_kit.RunFor(1.0f);
    boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.1f));
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetState(), B::kState_Idle);
    EXPECT_TRUE(boss->HasLongWait());
    m_kit.RunFor(1.9f);
    EXPECT_EQ(boss->GetState(), B::kState_Idle) << "the long wait is 2 s";
    ASSERT_TRUE(RunUntil(boss, B::kState_HopRise, 0.5f)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(boss->HasLongWait());
}

TEST_F(DoroDoduzuBossTest, TheReworkedKingGivesUpHisHornsSoonerAndWaitsLongOnlyAfterASpin) {
    const struct {
        int32 type;
        bool longWait;
    } hits[] = {{5, false}, {27, true}};
    for (const auto& h : hits) {
        B* boss = Fighting(3);
        boss->GetStateComponent().SetState(B::kState_Proclamation);
        m_kit.Frames(8);
        boss->OnDamaged(EnemyTestKit::Blow(h.type, boss->GetPosition(), 1.0f, 0.1f));
        m_kit.Frames(1);
        EXPECT_EQ(boss->GetState(), B::kState_Idle) << h.type;
        EXPECT_EQ(boss->HasLongWait(), h.longWait) << h.type;
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

/// The reworked throne room: the twelve floor pieces are all the floor there is.
class DoroDoduzuBossPitTest : public DoroDoduzuBossTest {
protected:
    DoroDoduzuBossPitTest() : DoroDoduzuBossTest(false) {
        // The room's walls, as the screen's walls close it in a level.
        m_kit.AddSolid(-21.0f, -EnemyTestKit::kRoomHalfX, -20.0f, 20.0f);
        m_kit.AddSolid(EnemyTestKit::kRoomHalfX, 21.0f, -20.0f, 20.0f);
    }
    void RippleAll(B* boss, bool hole) {
        for (int32 i = 0; i < B::kGroundCount; ++i) boss->GetGroundPiece(i)->StartRipple(0.0f, hole);
    }
};

TEST_F(DoroDoduzuBossPitTest, DroppedIntoAPitHeLiftsHimselfThrowsCardsAndSlamsAgain) {
    B* boss = Fighting(3);
    ASSERT_TRUE(boss->IsReworked());
    ASSERT_EQ(boss->GetGroundPieceCount(), B::kGroundCount);
    EXPECT_EQ(boss->GetDecision().hopCount, 1) << "straight to the coronation's hop pair";
    m_kit.Frames(30);
    // The floor opens under him everywhere.
    RippleAll(boss, true);
    ASSERT_TRUE(RunUntil(boss, B::kState_CardPockets, 8.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(PassedThrough({B::kState_PitLift, B::kState_CardPockets})) << ::testing::PrintToString(m_path);
    EXPECT_NEAR(boss->GetPosition().y, boss->GetArena().GetMax().y - 5.6f, 0.5f);
    EXPECT_TRUE(boss->IsThroneHidden() || boss->GetThroneOffset().y < 0.0f) << "his floor piece moved";
    // The floor comes back while he hovers; three hits end the card phase early.
    RippleAll(boss, false);
    for (int32 i = 0; i < 3; ++i) boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.1f));
    ASSERT_TRUE(RunUntil(boss, B::kState_RatThrow, 1.0f)) << ::testing::PrintToString(m_path);
    m_kit.Frames(1);
    EXPECT_NE(boss->GetRat(), nullptr) << "a flying rat before the slam";
    ASSERT_TRUE(RunUntil(boss, B::kState_Slam, 6.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(PassedThrough({B::kState_CardPockets, B::kState_RatThrow, B::kState_Slam}))
        << ::testing::PrintToString(m_path);
    // The slam ripples the floor around him.
    m_kit.Frames(2);
    int32 rippling = 0;
    for (int32 i = 0; i < B::kGroundCount; ++i)
        rippling += boss->GetGroundPiece(i)->GetState() == DoroDoduzuGround::kState_WobbleUp;
    EXPECT_GT(rippling, 0);
}

TEST_F(DoroDoduzuBossPitTest, TheReworkedFightRunsFromTheWaitThroughTheBreakingFloorToTheRestart) {
    B* boss = Make(2);
    ASSERT_TRUE(boss->IsReworked());
    ASSERT_TRUE(RunUntil(boss, B::kState_HopRise, 20.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(PassedThrough({B::kState_Waiting, B::kState_Reveal, B::kState_DoorCloses}))
        << ::testing::PrintToString(m_path);
    // His first bag in full: the coronation's slam breaks the floor.
    ASSERT_TRUE(RunUntil(boss, B::kState_ProclamationIntro, 60.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(Visited(B::kState_Slam));
    EXPECT_TRUE(Visited(B::kState_SamuraiDash));
    bool broken = false;
    for (int32 i = 0; i < B::kGroundCount; ++i) {
        const DoroDoduzuGround* piece = boss->GetGroundPiece(i);
        broken = broken || piece->GetState() != DoroDoduzuGround::kState_Standing ||
                 std::fabs(piece->GetPosition().y - piece->GetHome().y) > 0.1f;
    }
    EXPECT_TRUE(broken || boss->IsThroneHidden());
    boss->GetCombat().SetHealth(1.0f);
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 10.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    ASSERT_TRUE(RunUntil(boss, B::kState_Restart, 20.0f)) << ::testing::PrintToString(m_path);
}

TEST_F(DoroDoduzuBossTest, TheCardPhaseThrowsFromBothPocketsAndEndsAfterSixSeconds) {
    B* boss = Fighting(3);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    boss->GetStateComponent().SetState(B::kState_CardPockets);
    m_kit.RunFor(0.6f);
    tbActor* found[64] = {};
    const uint32 n = m_kit.Env().FindActorsByType(64, found, 0);
    int32 cards = 0;
    for (uint32 i = 0; i < n; ++i) cards += dynamic_cast<DoroDoduzuBossCard*>(found[i]) != nullptr;
    EXPECT_EQ(cards, 2);
    EXPECT_LE(std::fabs(boss->GetWobble()), 0.4f + 1e-4f);
    ASSERT_TRUE(RunUntil(boss, B::kState_RatThrow, 6.0f)) << ::testing::PrintToString(m_path);
}

TEST_F(DoroDoduzuBossTest, BeatenHeLosesHisCrownAndTheLevelRestarts) {
    B* boss = Fighting(0);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_FALSE(boss->IsFightActive());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    ASSERT_NE(boss->GetCrown(), nullptr);
    ASSERT_TRUE(RunUntil(boss, B::kState_Restart, 15.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(Visited(B::kState_DeathStop));
    EXPECT_TRUE(Visited(B::kState_Celebrate));
}

TEST_F(DoroDoduzuBossTest, TheReworkedKingFallsAgainOnceHeLeavesALiftOrADash) {
    // Both states hold him up with their own gravity; the state after them sets none.
    for (int32 held : {B::kState_PitLift, B::kState_SamuraiDash}) {
        B* boss = Fighting(3);
        ASSERT_TRUE(boss->IsReworked());
        boss->GetStateComponent().SetState(held);
        m_kit.Frames(2);
        ASSERT_EQ(boss->GetState(), held);
        ASSERT_NE(boss->GetCharacter(), nullptr);
        EXPECT_NE(boss->GetCharacter()->m_acceleration.y, B::kGravity) << held;
        boss->GetStateComponent().SetState(B::kState_ProclamationIntro);
        m_kit.Frames(1);
        EXPECT_FLOAT_EQ(boss->GetCharacter()->m_acceleration.y, B::kGravity) << held;
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(DoroDoduzuBossTest, AtTheRoundTableHeIsFlungToHisGuestSeat) {
    B* boss = Fighting(0);
    boss->AddEnemyFlags(EnemyEntity::kEnemyFlag_LongDeath);
    boss->GetStateComponent().SetState(B::kState_TableFling);
    ASSERT_TRUE(RunUntil(boss, B::kState_TableGuest, 5.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(PassedThrough({B::kState_Flung, B::kState_FlungFall, B::kState_TableGuest}))
        << ::testing::PrintToString(m_path);
}

}  // namespace

}  // namespace DoroDoduzuBossTests
