// The armoured king: his rule tables (throw odds, walk limits, rage, armour hits, where the
// beaten king goes), the skipped throne on a restart and in the challenge, the armour summon
// and a clean delete after it, the rage leap that summons the gryphon once, the head cover and
// its fast throw, the mace throw, and the defeat with its crown and its cleared maces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "StatePath.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ZovaVuvavaruvBoss.h"
#include "bosses/ZovaVuvavaruvGryphon.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzuCrown.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleVuvavaruv.h"
#include "tbSampleZovaHero.h"

namespace ZovaVuvavaruvBossTests {

namespace {

using V = ZovaVuvavaruvBoss;

// --- Tables --------------------------------------------------------------------------------------

TEST(ZovaVuvavaruvTables, ThrowOddsGrowFromOneInSevenToCertainty) {
    // A roll that never divides evenly: each footstep without a throw shrinks the odds by one,
    // until one in one throws whatever the roll.
    uint32 odds = V::kFirstThrowOdds;
    std::vector<uint32> seen;
    for (int32 step = 0; step < 7; ++step) {
        seen.push_back(odds);
        const bool threw = V::RollsThrow(61, &odds);
        EXPECT_EQ(threw, seen.back() == 1u) << "footstep " << step;
    }
    EXPECT_EQ(seen, (std::vector<uint32>{7, 6, 5, 4, 3, 2, 1}));
    // A roll that divides evenly throws at once and leaves the odds for the caller to reset.
    odds = 7;
    EXPECT_TRUE(V::RollsThrow(14, &odds));
    EXPECT_EQ(odds, 7u);
    // Odds of 0 always throw.
    odds = 0;
    EXPECT_TRUE(V::RollsThrow(5, &odds));

    const struct {
        uint32 throws;
        f32 limit;
    } walks[] = {{0, 4.0f}, {2, 4.0f}, {3, 1.0f}, {5, 1.0f}};
    for (const auto& w : walks) EXPECT_FLOAT_EQ(V::WalkLimit(w.throws), w.limit) << w.throws;
}

TEST(ZovaVuvavaruvTables, RageOnlyAtFortyPercentAndOnlyOnce) {
    const struct {
        f32 fraction;
        bool summoned, due;
    } rows[] = {
        {0.41f, false, false}, {0.4f, false, true}, {0.1f, false, true}, {0.4f, true, false}, {0.0f, true, false}};
    for (const auto& r : rows) EXPECT_EQ(V::IsRageDue(r.fraction, r.summoned), r.due) << r.fraction << r.summoned;
}

TEST(ZovaVuvavaruvTables, ArmourAndGryphonHitFlagsByBoxAndAttacker) {
    constexpr uint32 kBase = 0x15;
    const struct {
        uint8 slot;
        int32 attacker;
        bool ignoreFlag;
        uint32 flags;
    } armour[] = {{0, 1, false, kBase}, {0, V::kJousterTypeKey, false, kBase}, {1, 1, false, 70},
                  {2, 1, false, 70},    {1, V::kJousterTypeKey, false, 0},     {2, 1, true, 0}};
    for (const auto& a : armour) {
        EXPECT_EQ(V::ArmourHitFlags(a.slot, a.attacker, a.ignoreFlag, kBase), a.flags)
            << int(a.slot) << " " << a.attacker << " " << a.ignoreFlag;
    }
    const struct {
        int32 type;
        bool ignoreFlag;
        uint32 flags;
    } gryphon[] = {{4, false, 7}, {40, false, 7}, {4, true, 0}, {40, true, 0}, {1, false, 0}, {5, false, 0}};
    for (const auto& g : gryphon) {
        EXPECT_EQ(ZovaVuvavaruvGryphon::HitFlagsFor(g.type, g.ignoreFlag), g.flags) << g.type << g.ignoreFlag;
    }
}

TEST(ZovaVuvavaruvTables, TheBeatenKingEndsTheLevelHangsAtTheTableOrTalks) {
    const struct {
        bool challenge, replay, table, demo;
        int32 state;
    } rows[] = {
        {false, false, false, false, V::kState_OutroTalk}, {true, false, false, false, V::kState_LevelEnd},
        {false, true, false, false, V::kState_LevelEnd},   {false, false, true, false, V::kState_TableReturn},
        {false, false, false, true, V::kState_LevelEnd},   {false, false, true, true, V::kState_TableReturn},
        {true, false, true, false, V::kState_LevelEnd},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(V::AfterDeathState(r.challenge, r.replay, r.table, r.demo), r.state)
            << r.challenge << r.replay << r.table << r.demo;
    }
}

// --- The king on a screen ------------------------------------------------------------------------

/// A hero who is always coming down on a head in a downward attack.
class StompingHero final : public TestHero {
public:
    using TestHero::TestHero;
    bool IsDownThrusting() const override { return true; }
};

class ZovaVuvavaruvBossTest : public ::testing::Test {
protected:
    explicit ZovaVuvavaruvBossTest(int32 mode = 0) : m_kit(true, mode) {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleVuvavaruv::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        // The crown he loses is the king hero's.
        if (!SampleBundleCache::Write(&tbSampleZovaHero::Write, ".", &error)) ADD_FAILURE() << error;
        tbRandom::Seed(7);
        g_saveSlot.uPlayerType = 3;
    }

    V* Make(f32 bossValue = 0.0f) {
        return BossSpawn::AtPoint<V>(m_kit, m_points, m_watches, tbVector3(6.0f, 1.6f, 0.0f), bossValue);
    }
    bool Alive() const { return m_watches.back()->Get() != nullptr; }
    bool RunUntil(V* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                const int32 now = Alive() ? boss->GetState() : -1;
                StatePath::Note(m_path, now);
            },
            [&] { return Alive() && boss->GetState() == state; });
    }
    bool Visited(int32 state) const { return std::find(m_path.begin(), m_path.end(), state) != m_path.end(); }
    /// A boss whose fight has started (skipped throne), walking, with a hero: a stomping one
    /// above his head when asked.
    V* Fighting(bool stomper = false) {
        V* boss = Make(1.0f);
        if (stomper) {
            m_stomper = new StompingHero(m_kit.ScreenEnv(), nullptr, tbVector3(6.0f, 9.0f, 0.0f), 0);
            m_kit.AddToScreen(m_stomper);
        } else {
            m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
        }
        EXPECT_TRUE(RunUntil(boss, V::kState_Walk, 8.0f)) << ::testing::PrintToString(m_path);
        return boss;
    }

    // The boss's death flash draws through a render device.
    tbGLTestContext m_gl;
    BossSpawn::Points m_points;
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    std::vector<int32> m_path;
    StompingHero* m_stomper = nullptr;
};

class ZovaVuvavaruvChallengeTest : public ZovaVuvavaruvBossTest {
protected:
    ZovaVuvavaruvChallengeTest() : ZovaVuvavaruvBossTest(3) {}
};

TEST_F(ZovaVuvavaruvBossTest, ARestartStartsLowerAndGoesFromTheThroneStraightToTheArmouredStand) {
    V* seated = Make(0.0f);
    V* restarted = Make(1.0f);
    EXPECT_FALSE(seated->SkipsIntro());
    EXPECT_TRUE(restarted->SkipsIntro());
    EXPECT_NEAR(seated->GetPosition().y - restarted->GetPosition().y, V::kSkipIntroDrop, 1e-3f);
    EXPECT_FLOAT_EQ(restarted->GetThroneLayerValue(), 0.0f);
    EXPECT_FLOAT_EQ(restarted->GetAnimLayerValue(), 0.0f);
    // Untouchable on the throne.
    EXPECT_EQ(restarted->GetCombat().GetDefenseMask(), 0u);
    seated->SetFlag(tbActor::kFlag_DestroyPending);

    ASSERT_TRUE(RunUntil(restarted, V::kState_Walk, 8.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(m_path.front(), V::kState_Throne);
    EXPECT_TRUE(Visited(V::kState_ArmourStand));
    EXPECT_FALSE(Visited(V::kState_Summon)) << "no armour is carried in";
    EXPECT_EQ(restarted->GetPiece(0), nullptr);
    // The door still closes and the fight starts with the staff held back.
    EXPECT_FLOAT_EQ(restarted->GetDoorOffset().y, V::kDoorDrop);
    EXPECT_EQ(restarted->GetCombat().GetDefenseMask(), 2u);
    EXPECT_GT(restarted->GetStaffCooldown(), V::kStaffFirstWait - 0.1f);
    EXPECT_EQ(restarted->GetWalkCount(), 1u);
    EXPECT_FLOAT_EQ(m_points.back()->GetKeptValue(0), 1.0f);
}

TEST_F(ZovaVuvavaruvChallengeTest, TheChallengeSkipsTheThroneToo) {
    V* boss = Make(0.0f);
    EXPECT_TRUE(boss->SkipsIntro());
    ASSERT_TRUE(RunUntil(boss, V::kState_Walk, 8.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(Visited(V::kState_ArmourStand));
    EXPECT_FALSE(Visited(V::kState_Summon));
}

TEST_F(ZovaVuvavaruvBossTest, TheKnightsCarryTheArmourInAndTheKingIsDeletedCleanlyAfterIt) {
    V* boss = Make(0.0f);
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, V::kState_FirstWave, 8.0f)) << ::testing::PrintToString(m_path);
    const std::vector<int32> opening = {V::kState_Throne, V::kState_Summon, V::kState_JumpIntoArmour,
                                        V::kState_FirstWave};
    EXPECT_EQ(m_path, opening);
    // Seven pieces: three armour parts on still frames, four knights with their hands.
    for (int32 i = 0; i < V::kPieceCount; ++i) {
        const V::ArmorPiece* piece = boss->GetPiece(i);
        ASSERT_NE(piece, nullptr) << i;
        ASSERT_NE(piece->anim, nullptr) << i;
        EXPECT_EQ(piece->hand != nullptr, i >= 3) << i;
    }
    EXPECT_TRUE(boss->GetPiece(0)->tween.IsDone()) << "the chest piece came down before the jump";
    EXPECT_FALSE(boss->GetPiece(0)->anim->IsVisible());
    ASSERT_TRUE(RunUntil(boss, V::kState_Walk, 10.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(Visited(V::kState_SecondWave));
    EXPECT_TRUE(Visited(V::kState_ArmourStand));
    // The pieces are the king's owned components: deleting him frees each once (the sanitizer
    // build sees a second free).
    tbActorWatch watch(boss);
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(ZovaVuvavaruvBossTest, AtTheRoundTableHeJumpsInWithTheDoorLeftOpenAndFlungHeLandsAsAGuest) {
    V* boss = Make(1.0f);
    // Staged as the round table stages its guests (the table's long death stands for the table).
    boss->AddEnemyFlags(EnemyEntity::kEnemyFlag_LongDeath);
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    m_kit.Frames(2);
    boss->GetStateComponent().SetState(V::kState_TableStart);
    ASSERT_TRUE(RunUntil(boss, V::kState_Walk, 8.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(
        StatePath::InOrder(m_path, {V::kState_TableJumpIn, V::kState_TableFall, V::kState_ArmourStand, V::kState_Walk}))
        << StatePath::Text(m_path);
    EXPECT_FLOAT_EQ(boss->GetDoorOffset().y, 0.0f) << "the table has no door";

    // Flung out, he falls to his standing pose and stays as a guest; the rush goes on.
    m_path.clear();
    boss->GetStateComponent().SetState(V::kState_TableFling);
    ASSERT_TRUE(RunUntil(boss, V::kState_TableGuest, 6.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {V::kState_TableFlung, V::kState_TableFallToPose, V::kState_TableGuest}))
        << StatePath::Text(m_path);
}

TEST_F(ZovaVuvavaruvBossTest, TheStaffWaitsSevenAndAHalfSecondsIntoTheFightThenTwelveBetweenSwings) {
    // A walled room: the shoulder bash runs until it meets a wall.
    m_kit.AddSolid(-16.0f, -14.0f, -1.0f, 20.0f);
    m_kit.AddSolid(14.0f, 16.0f, -1.0f, 20.0f);
    V* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, V::kState_Walk, 8.0f)) << StatePath::Text(m_path);
    std::vector<f32> swings;
    const int32 frames = FrameRun::FramesIn(30.0f);
    for (int32 i = 0; i < frames && Alive(); ++i) {
        const int32 before = boss->GetState();
        m_kit.Frames(1);
        if (boss->GetState() == V::kState_Staff && before != V::kState_Staff) swings.push_back(f32(i + 1) / 60.0f);
        // Kept out of the rage and out of harm: only the staff's timing is looked at.
        boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth());
        StatePath::Note(m_path, boss->GetState());
    }
    ASSERT_GE(swings.size(), 2u) << StatePath::Text(m_path);
    EXPECT_GE(swings[0], V::kStaffFirstWait - 0.05f);
    for (size_t i = 1; i < swings.size(); ++i) EXPECT_GE(swings[i] - swings[i - 1], V::kStaffCooldown - 0.05f) << i;
}

TEST_F(ZovaVuvavaruvBossTest, TheJumpWindUpTremblesTheArmourAndLeavingItSetsItStillAgain) {
    V* boss = Fighting();
    ASSERT_NE(boss->GetAnim(), nullptr);
    const tbVector3 still = boss->GetAnim()->GetOffset();
    boss->GetStateComponent().SetState(V::kState_JumpWindUp);
    ASSERT_TRUE(RunUntil(boss, V::kState_Jump, 3.0f)) << StatePath::Text(m_path);
    EXPECT_FLOAT_EQ(boss->GetAnim()->GetOffset().x, still.x) << "the tremble outlived the wind-up";
    EXPECT_FLOAT_EQ(boss->GetAnim()->GetOffset().z, still.z);
}

TEST_F(ZovaVuvavaruvBossTest, AtExactlyFortyPercentTheRageLeapSummonsTheGryphonOnce) {
    V* boss = Fighting();
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * V::kRageFraction);
    ASSERT_TRUE(RunUntil(boss, V::kState_GryphonSummon, 6.0f)) << ::testing::PrintToString(m_path);
    // The leap comes at the walk's next decision (the rage state hands over to the big jump in
    // the frame it comes) and ends with the ground shock.
    const std::vector<int32> leap = {V::kState_Walk,     V::kState_BigJump, V::kState_Hang,
                                     V::kState_SlamFall, V::kState_Land,    V::kState_GryphonSummon};
    ASSERT_GE(m_path.size(), leap.size());
    EXPECT_EQ(std::vector<int32>(m_path.end() - leap.size(), m_path.end()), leap) << StatePath::Text(m_path);
    ASSERT_TRUE(RunUntil(boss, V::kState_Idle, 3.0f)) << ::testing::PrintToString(m_path);
    ZovaVuvavaruvGryphon* gryphon = boss->GetGryphon();
    ASSERT_NE(gryphon, nullptr);
    EXPECT_TRUE(boss->IsGryphonSummoned());
    // Lower still, it never comes again; the gryphon shot down is forgotten.
    boss->GetCombat().SetHealth(1.0f);
    m_path.clear();
    tbActorWatch gone(gryphon);
    gryphon->SetFlag(tbActor::kFlag_DestroyPending);
    for (int32 i = 0; i < FrameRun::FramesIn(6.0f); ++i) {
        m_kit.Frames(1);
        StatePath::Note(m_path, boss->GetState());
    }
    EXPECT_TRUE(gone.IsDeleted());
    EXPECT_EQ(boss->GetGryphon(), nullptr);
    EXPECT_FALSE(Visited(V::kState_BigJump) && !Visited(V::kState_JumpWindUp)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(boss->IsRaging());
}

TEST_F(ZovaVuvavaruvBossTest, BounceHitsWithAHeroAboveCoverTheHeadAndMoreThrowTheMacesFast) {
    V* boss = Fighting(true);
    // The hero comes down on the head from above.
    ASSERT_NE(m_stomper, nullptr);
    const AttackData bounce = EnemyTestKit::Blow(4, boss->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f), 0.0f, 0.0f);
    boss->OnDamaged(bounce);
    EXPECT_EQ(boss->GetStompHits(), 1u);
    EXPECT_FALSE(boss->TryCoverHead()) << "one bounce is not enough";
    // Other hits do not count.
    boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.0f));
    EXPECT_EQ(boss->GetStompHits(), 1u);
    boss->OnDamaged(EnemyTestKit::Blow(40, boss->GetPosition(), 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(boss->GetStompWindow(), V::kStompWindow);
    m_stomper->SetPosition(boss->GetPosition() + tbVector3(0.0f, 6.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, V::kState_CoverHead, 0.2f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(boss->GetStompHits(), 0u) << "covering starts the count again";

    // Three more bounces on the covered head, the hero still close: a fast throw of both maces.
    m_kit.Frames(1);
    for (int32 i = 0; i < 3; ++i) boss->OnInvulnerabilityHit(bounce);
    ASSERT_TRUE(RunUntil(boss, V::kState_MaceThrow, 2.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->WillThrowFast());
    EXPECT_GE(boss->GetThrowOdds(), 3u);
    EXPECT_EQ(boss->GetThrowCount(), 1u);
    ASSERT_TRUE(RunUntil(boss, V::kState_Walk, 2.0f)) << ::testing::PrintToString(m_path);
    std::vector<Projectile*> maces;
    for (Projectile* p : tbRootChildren::LiveOfClass<Projectile>(m_kit.Env())) {
        if (p->GetAnim() && p->GetAnim()->IsPlaying("ball")) maces.push_back(p);
    }
    ASSERT_EQ(maces.size(), 2u);
    EXPECT_EQ(boss->GetMace(0), nullptr);
    EXPECT_EQ(boss->GetMace(1), nullptr);
    ASSERT_NE(maces[0]->GetPhysics(), nullptr);
    EXPECT_GT(maces[0]->GetPhysics()->GetLinearVelocity().y, 0.0f) << "thrown up and out";
    EXPECT_EQ(boss->GetThrowCount(), 1u) << "the walk after a throw goes on counting";

    // A throw frame with no mace held throws nothing.
    boss->ThrowMaces();
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<Projectile>(m_kit.Env()), int32(maces.size()));
}

TEST_F(ZovaVuvavaruvBossTest, TheBeatenKingLosesHisCrownAndMacesThenTalksAndEscapesOnAGryphon) {
    V* boss = Fighting();
    boss->SpawnMaces();
    ASSERT_NE(boss->GetMace(0), nullptr);
    tbActorWatch mace(boss->GetMace(0));
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunUntil(boss, V::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_TRUE(m_kit.Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    m_kit.Frames(1);
    EXPECT_TRUE(mace.IsDeleted());
    ASSERT_TRUE(RunUntil(boss, V::kState_DeathFall, 2.0f)) << ::testing::PrintToString(m_path);
    m_kit.Frames(1);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<DoroDoduzuCrown>(m_kit.Env()), 1);
    ASSERT_TRUE(RunUntil(boss, V::kState_OutroTalk, 20.0f)) << ::testing::PrintToString(m_path);
    const std::vector<int32> fall = {V::kState_DeathFall, V::kState_Defeated, V::kState_AfterDeath,
                                     V::kState_OutroTalk};
    EXPECT_EQ(std::vector<int32>(m_path.end() - fall.size(), m_path.end()), fall);
    ASSERT_TRUE(RunUntil(boss, V::kState_Escape, 2.0f)) << ::testing::PrintToString(m_path);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(7.0f), [&] { m_kit.Frames(1); }, [&] { return boss->IsKingMounted(); }));
    std::vector<ZovaVuvavaruvGryphon*> escorts = tbRootChildren::LiveOfClass<ZovaVuvavaruvGryphon>(m_kit.Env());
    ASSERT_EQ(escorts.size(), 2u);
    const f32 cameraY = m_kit.Screen().Camera().GetPosition().y;
    for (ZovaVuvavaruvGryphon* escort : escorts) {
        EXPECT_EQ(escort->GetCombat().GetDefenseMask(), 0u) << "escorts never take hits";
        if (escort->GetState() == ZovaVuvavaruvGryphon::kState_Escort) {
            EXPECT_NEAR(escort->GetPosition().y, cameraY - (escort->GetEscortIndex() == 0 ? 3.2f : 5.2f), 0.05f);
        }
    }
}

}  // namespace

}  // namespace ZovaVuvavaruvBossTests
