// The mimic chest: what its keys put in it and where it starts, what blows answer, the closed
// chest that bursts open at the first blow, the money shaken loose hit by hit, the loot at its
// death, the four jumps, and the jumps it re-aims at pits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "tbRootChildren.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "enemies/MimicChest.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"

namespace MimicChestTests {

namespace {

using M = MimicChest;

class MimicChestTest : public ::testing::Test {
protected:
    explicit MimicChestTest(bool floor = true) : m_kit(floor) {}
    M* Make(tbSpawnPoint* point, f32 x = 0.0f, f32 facing = 1.0f) {
        auto* mimic = new M(m_kit.ScreenEnv(), point, tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1.0f, 1.0f));
        mimic->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(mimic);
        return mimic;
    }
    M* Spawn(const EnemyTestKit::Properties& keys, f32 x = 0.0f, f32 facing = 1.0f) {
        return Make(keys.empty() ? nullptr : m_kit.Screen().MakePoint(keys), x, facing);
    }
    void Remove(M* mimic) {
        mimic->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    int32 CountActors(int32 typeKey) {
        tbActor* found[32] = {};
        return int32(m_kit.Env().FindActorsByType(32, found, typeKey));
    }
    EnemyTestKit m_kit;
};

class MimicChestPitTest : public MimicChestTest {
protected:
    MimicChestPitTest() : MimicChestTest(false) {}
};

}  // namespace

TEST_F(MimicChestTest, ItsKeysFillItAndPickWhereItStarts) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 state, loot, song, money;
    } cases[] = {
        {{}, M::kMimicState_Hidden, 0, 0, 0},
        {{{"MONEYDROP", "10"}}, M::kMimicState_Hidden, 0, 0, 10},
        {{{"SONG", "3"}, {"MEAL", ""}}, M::kMimicState_Hidden, M::kLoot_Song, 3, 0},
        {{{"SONG", "200"}}, M::kMimicState_Hidden, 0, 0, 0},
        {{{"MEAL", ""}}, M::kMimicState_Hidden, M::kLoot_Meal, 0, 0},
        {{{"LOOTDROP", "chalice"}}, M::kMimicState_Hidden, 45, 0, 0},
        {{{"LOOTDROP", "fishingRod"}}, M::kMimicState_Hidden, 43, 0, 0},
        {{{"LOOTDROP", "songScroll"}}, M::kMimicState_Hidden, 31, 0, 0},
        {{{"MEAL", ""}, {"LOOTDROP", "noSuchThing"}}, M::kMimicState_Hidden, M::kLoot_Meal, 0, 0},
        {{{"SLEEPING", ""}, {"MONEYDROP", "10"}, {"SONG", "3"}}, M::kMimicState_Sleeping, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string label = c.keys.empty() ? "none" : c.keys[0].first + "=" + c.keys[0].second;
        M* mimic = Spawn(c.keys);
        m_kit.Frames(1);
        EXPECT_EQ(mimic->GetState(), c.state) << label;
        EXPECT_EQ(mimic->GetLoot(), c.loot) << label;
        EXPECT_EQ(mimic->GetSong(), c.song) << label;
        EXPECT_EQ(mimic->GetMoney(), c.money) << label;
        Remove(mimic);
    }
}

TEST_F(MimicChestTest, BlowsOnTheClosedChestTakeNoHealthAndTheFirstBurstsItOpen) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"MONEYDROP", "10"}});
    M* mimic = Make(point);
    m_kit.Frames(1);
    const tbVector3 fromLeft(-2.0f, 0.5f, 0.0f);
    const struct {
        int32 type;
        uint32 answer;
    } closed[] = {{34, 0x800021u}, {35, 0x800021u}, {28, 0u}, {1, 65u}};
    for (const auto& c : closed)
        EXPECT_EQ(mimic->GetHitFlags(EnemyTestKit::Blow(c.type, fromLeft)), c.answer) << c.type;

    AttackData blow = EnemyTestKit::Blow(1, fromLeft, 1.0f, 2.0f);
    mimic->PrepareHit(blow);
    EXPECT_EQ(blow.GetDamage(), 0.0f);
    mimic->OnDamaged(blow);
    m_kit.Frames(1);
    EXPECT_EQ(mimic->GetState(), M::kMimicState_Burst);
    EXPECT_EQ(mimic->GetHitFlags(EnemyTestKit::Blow(1, fromLeft)), 66u);
    EXPECT_EQ(mimic->GetMoney(), 10) << "the burst shakes no money loose";
    EXPECT_EQ(mimic->GetHurtDirection(), 1.0f);
    EXPECT_EQ(point->GetKeptValue(1), 1.0f) << "the point remembers the chest was opened";
    int32 tossed = 0;
    for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_kit.Env())) {
        tossed += piece->GetAnimIndex() == 10 && (piece->m_velocity.x < 0.0f) == mimic->IsFacingLeft() ? 1 : 0;
    }
    EXPECT_EQ(tossed, 1) << "one piece is tossed the way it faces";

    m_kit.RunFor(1.05f);
    EXPECT_TRUE(mimic->AreHalvesFlying());
    const f32 backX = mimic->GetHalf(0)->GetPosition().x, frontX = mimic->GetHalf(1)->GetPosition().x;
    m_kit.RunFor(0.2f);
    EXPECT_LT(mimic->GetHalf(0)->GetPosition().x, backX) << "the back half flies off behind";
    EXPECT_GT(mimic->GetHalf(1)->GetPosition().x, frontX) << "the front half flies off ahead";
    EXPECT_NE(mimic->GetState(), M::kMimicState_Burst);
    EXPECT_EQ(mimic->GetHitFlags(EnemyTestKit::Blow(1, fromLeft)), 65u);
    m_kit.RunFor(3.0f);
    EXPECT_FALSE(mimic->AreHalvesFlying()) << "both halves fell out of view";

    // Made again from the opened point, the fox is out at once and its chest gone.
    Remove(mimic);
    M* again = Make(point);
    m_kit.Frames(1);
    EXPECT_NE(again->GetState(), M::kMimicState_Hidden);
    EXPECT_FALSE(again->GetHalf(0)->IsVisible());
}

TEST_F(MimicChestTest, ABurstCutShortLeavesNoBrakeOnTheFox) {
    M* mimic = Spawn({});
    m_kit.Frames(1);
    mimic->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-2.0f, 0.5f, 0.0f), 1.0f, 2.0f));
    m_kit.Frames(1);
    ASSERT_EQ(mimic->GetState(), M::kMimicState_Burst);
    ASSERT_NE(mimic->GetCharacter(), nullptr);
    ASSERT_NE(mimic->GetCharacter()->m_acceleration.x, 0.0f) << "the burst brakes its throw";
    mimic->GetStateComponent().SetState(M::kMimicState_Idle);
    m_kit.Frames(1);
    ASSERT_EQ(mimic->GetState(), M::kMimicState_Idle);
    EXPECT_EQ(mimic->GetCharacter()->m_acceleration.x, 0.0f);
}

TEST_F(MimicChestTest, EachHitShakesAQuarterLooseUntilThreeAreLeftAndTheRestDropsAtDeath) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"MONEYDROP", "10"}, {"SONG", "3"}});
    point->SetKeptValue(1, 1.0f);  // opened already
    M* mimic = Make(point);
    m_kit.Frames(1);
    const int32 left[] = {8, 6, 5, 4, 3, 3};
    for (const int32 expected : left) {
        mimic->OnDamaged(EnemyTestKit::Blow(1, tbVector3(2.0f, 0.5f, 0.0f), -1.0f));
        m_kit.Frames(1);
        EXPECT_EQ(mimic->GetMoney(), expected);
        EXPECT_EQ(point->GetKeptValue(0), f32(expected));
        EXPECT_EQ(mimic->GetState(), M::kMimicState_Knocked);
        EXPECT_LT(mimic->GetVelocity().x, 0.0f) << "knocked away from a blow on its right";
    }
    const int32 gemsBefore = CountActors(RirozudoPickup::kTypeKey);
    mimic->OnKilled(EnemyTestKit::Blow(1, tbVector3(2.0f, 0.5f, 0.0f), -1.0f));
    EXPECT_EQ(mimic->GetMoney(), 0);
    EXPECT_EQ(point->GetKeptValue(0), -1.0f);
    m_kit.Frames(1);
    EXPECT_GT(CountActors(RirozudoPickup::kTypeKey), gemsBefore);
    tbActor* found[4] = {};
    ASSERT_EQ(m_kit.Env().FindActorsByType(4, found, int32(point->GetType())), 1u);
    auto* scroll = dynamic_cast<ItemPickup*>(found[0]);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->GetItemId(), M::kLoot_Song);
    EXPECT_EQ(scroll->GetSongIndex(), 3) << "the song scroll reads its song from the point";

    // Made again from that point, nothing is left in it.
    Remove(mimic);
    EXPECT_EQ(Make(point)->GetMoney(), 0);
}

TEST(MimicChestJumpTest, TheFourJumpsAndTheKingsWallJumpSpanTheirRanges) {
    const struct {
        int32 pattern;
        uint32 draw;
        f32 u;
        bool bump;
        tbVector3 speed;
    } cases[] = {
        {0, 0, 0.0f, false, {8.0f, 28.0f, 0.0f}},  {0, 11, 1.0f, false, {13.0f, 37.0f, 0.0f}},
        {1, 0, 0.0f, false, {15.0f, 10.0f, 0.0f}}, {1, 0, 1.0f, false, {20.0f, 15.0f, 0.0f}},
        {2, 0, 0.5f, false, {8.0f, 11.5f, 0.0f}},  {3, 0, 1.0f, false, {20.0f, 20.0f, 0.0f}},
        {3, 0, 0.0f, true, {8.0f, 9.0f, 0.0f}},    {1, 0, 1.0f, true, {12.0f, 14.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const tbVector3 v = M::JumpSpeed(c.pattern, c.draw, c.u, c.u, c.bump);
        EXPECT_FLOAT_EQ(v.x, c.speed.x) << c.pattern << " " << c.u << " " << c.bump;
        EXPECT_FLOAT_EQ(v.y, c.speed.y) << c.pattern << " " << c.u << " " << c.bump;
    }
}

TEST_F(MimicChestPitTest, AJumpAtAPitAimsPastItTurnsBackAtAWallThereOrWithAbort) {
    // The fox stands on ground from x -2 to 2 with pits on both sides. At first nothing lies
    // beyond them; then a thin ledge from x 8 on the right, whose lip its probe meets from
    // above, and a deep block from x -8 on the left, whose side its probe meets as a wall.
    const struct {
        bool farGround, abort, left;
        bool turnsBack;
        const char* label;
    } cases[] = {
        {false, true, false, true, "nothing beyond, abort"},
        {false, false, false, false, "nothing beyond: a short hop"},
        {true, false, false, false, "a ledge beyond"},
        {true, true, false, false, "a ledge beyond, abort"},
        {true, false, true, true, "a wall beyond"},
    };
    m_kit.AddSolid(-2.0f, 2.0f, -2.0f, 0.0f);
    bool farGround = false;
    for (const auto& c : cases) {
        if (c.farGround && !farGround) {
            m_kit.AddSolid(8.0f, 24.0f, -0.5f, 0.0f);
            m_kit.AddSolid(-24.0f, -8.0f, -6.0f, 0.0f);
            farGround = true;
        }
        m_kit.Frames(1);
        EnemyTestKit::Properties keys = {{"MONEYDROP", "1"}};
        if (c.abort) keys.push_back({"ABORT", ""});
        M* mimic = Spawn(keys, 0.0f, c.left ? -1.0f : 1.0f);
        m_kit.Frames(2);
        const f32 jumpX = c.left ? -8.0f : 8.0f;
        mimic->GetCharacter()->SetVelocity(tbVector3(jumpX, 28.0f, 0.0f));
        mimic->AvoidPits();
        const tbVector3 v = mimic->GetVelocity();
        EXPECT_EQ(mimic->IsFacingLeft(), c.left != c.turnsBack) << c.label;
        if (c.turnsBack) {
            EXPECT_FLOAT_EQ(v.x, -jumpX) << c.label;
            EXPECT_FLOAT_EQ(v.y, 28.0f) << c.label;
        } else {
            // Relaunched at its landing, rising at least half of ten more than the jump did.
            EXPECT_GE(v.y, (28.0f + 10.0f) * 0.5f) << c.label;
            EXPECT_GT(v.x, 0.0f) << c.label;
            EXPECT_NE(v.x, jumpX) << c.label;
        }
        Remove(mimic);
    }
}

TEST_F(MimicChestTest, ItsGroundProbeFindsGroundAtTheOrigin) {
    M* mimic = Spawn({{"MONEYDROP", "1"}});
    m_kit.Frames(2);
    tbVector3 ground(5.0f, 5.0f, 5.0f);
    ASSERT_TRUE(mimic->ProbeGround(&ground, 25.0f, 0.0f, false));
    EXPECT_NEAR(ground.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ground.y, 0.0f, 1e-4f);
    EXPECT_TRUE(mimic->ProbeGround(&ground, 25.0f, 1.6f, true));
    EXPECT_LT(ground.x, 0.0f) << "toward the left";
}

TEST_F(MimicChestTest, ASleepingFoxWaitsForAHeroInRangeThenHopsAboutAndLands) {
    TestHero* hero = m_kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
    M* mimic = Spawn({{"SLEEPING", ""}, {"RANGE_X", "2"}, {"WAIT_TIME", "0.5"}});
    m_kit.RunFor(1.0f);
    EXPECT_EQ(mimic->GetState(), M::kMimicState_Sleeping) << "the hero stands 12 away, the range is 3.2";
    EXPECT_FALSE(mimic->GetHalf(0)->IsVisible());
    hero->SetPosition(tbVector3(2.0f, 0.0f, 0.0f));
    m_kit.RunFor(0.4f);
    EXPECT_EQ(mimic->GetState(), M::kMimicState_Sleeping) << "the wait has not run out";
    bool jumped = false, landed = false;
    for (int32 i = 0; i < 600 && !landed; ++i) {
        m_kit.Frames(1);
        if (mimic->GetState() == M::kMimicState_Jump) jumped = true;
        if (jumped && mimic->GetState() == M::kMimicState_Idle) landed = true;
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(landed) << "every jump ends on the ground in the idle";
}

}  // namespace MimicChestTests
