// The tentacle: its orientation by the placed facing, the segments that fit (never more than
// its sprites), where its cycle starts by the level clock, tentacles of one cycle keeping their
// phase apart, the shots it fires (or does not), the column that shields the head, and its
// bullet flying at the hero, sent back by a bat.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/Tentacle.h"
#include "enemies/TentacleProjectile.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace TentacleTests {

namespace {

using T = Tentacle;

class TentacleTest : public ::testing::Test {
protected:
    T* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, const tbVector3& facing) {
        T* tentacle = m_kit.Spawn<T>(keys, at, facing);
        tentacle->SetCullMode(tbActor::kCull_Never);
        return tentacle;
    }
    EnemyTestKit m_kit;
};

}  // namespace

TEST_F(TentacleTest, ThePlacedFacingPicksTheOrientationAndTheSegmentsFit) {
    const struct {
        f32 x;
        int32 orientation;
    } facings[] = {{1.0f, T::kUpright}, {1.5f, T::kUpright},        {1.55f, T::kFromRightWall},
                   {1.6f, T::kUpright}, {-1.55f, T::kFromLeftWall}, {-1.5f, T::kUpright}};
    for (const auto& f : facings) EXPECT_EQ(T::OrientationFor(f.x), f.orientation) << f.x;
    const struct {
        int32 orientation;
        f32 length;
        int32 segments;
    } fits[] = {{T::kUpright, 6.3f, 2},
                {T::kUpright, 100.0f, 20},
                {T::kFromRightWall, 10.0f, 3},
                {T::kFromLeftWall, 200.0f, 20},
                {T::kUpright, 0.0f, 0}};
    for (const auto& f : fits) EXPECT_EQ(T::SegmentsFor(f.orientation, f.length), f.segments) << f.length;
}

TEST_F(TentacleTest, TheCycleStartsInThePhaseTheClockGives) {
    // Hidden 1.0, entering 0.4, out 2.0, exiting 0.4: 3.8 s.
    const struct {
        f32 phase;
        int32 state;
        f32 carry;
    } cases[] = {
        {0.5f, T::kTentacleState_Hidden, 0.5f}, {1.2f, T::kTentacleState_Entering, 0.2f},
        {2.0f, T::kTentacleState_Out, 0.6f},    {3.6f, T::kTentacleState_Exiting, 0.2f},
        {4.3f, T::kTentacleState_Hidden, 0.5f}, {-0.5f, T::kTentacleState_Out, 1.9f},
    };
    for (const auto& c : cases) {
        f32 carry = -1.0f;
        EXPECT_EQ(T::CycleStart(c.phase, 1.0f, 0.4f, 2.0f, 0.4f, &carry), c.state) << c.phase;
        EXPECT_NEAR(carry, c.carry, 1e-4f) << c.phase;
    }
}

TEST_F(TentacleTest, TentaclesOfOneCycleKeepTheirPhaseApart) {
    const EnemyTestKit::Properties cycle = {{"TIME_IDLE", "2"}, {"SHOOT", ""}};
    T* a = Spawn(cycle, tbVector3(-8.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    m_kit.RunFor(0.55f);
    EnemyTestKit::Properties later = cycle;
    later.push_back({"TIME_OFFSET", "1.0"});
    T* b = Spawn(later, tbVector3(8.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    int32 aOut[2] = {-1, -1}, bOut[2] = {-1, -1};
    int32 aCount = 0, bCount = 0;
    int32 aWas = a->GetState(), bWas = b->GetState();
    for (int32 i = 0; i < 60 * 9 && (aCount < 2 || bCount < 2); ++i) {
        m_kit.Frames(1);
        if (a->GetState() == T::kTentacleState_Entering && aWas != T::kTentacleState_Entering && aCount < 2)
            aOut[aCount++] = i;
        if (b->GetState() == T::kTentacleState_Entering && bWas != T::kTentacleState_Entering && bCount < 2)
            bOut[bCount++] = i;
        aWas = a->GetState();
        bWas = b->GetState();
    }
    ASSERT_EQ(aCount, 2);
    ASSERT_EQ(bCount, 2);
    EXPECT_NEAR((aOut[1] - aOut[0]) * kFrame, 3.8f, 3.0f * kFrame) << "one cycle";
    // The second rises one second of cycle ahead of the first, whenever it was made.
    f32 lead = std::fmod((aOut[0] - bOut[0]) * kFrame + 3.8f * 2.0f, 3.8f);
    EXPECT_NEAR(lead, 1.0f, 3.0f * kFrame);
}

TEST_F(TentacleTest, ItShootsWhileOutUnlessToldNot) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const struct {
        EnemyTestKit::Properties keys;
        bool fires;
    } cases[] = {
        {{{"TIME_IDLE", "2.5"}, {"TIME_OFF", "0.2"}}, true},
        {{{"TIME_IDLE", "2.5"}, {"TIME_OFF", "0.2"}, {"SHOOT", ""}}, false},
        {{{"TIME_IDLE", "2.5"}, {"TIME_OFF", "0.2"}, {"SHOT_TIME", "0"}}, false},
    };
    for (const auto& c : cases) {
        T* tentacle = Spawn(c.keys, tbVector3(4.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        m_kit.RunFor(3.4f);
        EXPECT_EQ(tentacle->GetShotCount() > 0, c.fires) << c.keys.back().first;
        if (c.fires) {
            EXPECT_EQ(tentacle->GetShotCount(), 2) << "a shot each 1.1 s of its 2.5 s out";
        }
        tentacle->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(TentacleTest, OnlyTheHeadCanBeHurt) {
    T* tentacle =
        Spawn({{"TIME_IDLE", "5"}, {"TIME_OFF", "0"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    m_kit.RunFor(0.6f);
    AttackData onBody = EnemyTestKit::Blow(1, tbVector3(), 1.0f, 2.0f);
    onBody.SetTargetCore(&tentacle->GetCombat());
    EXPECT_EQ(tentacle->GetHitFlags(onBody), 74u);
    tentacle->PrepareHit(onBody);
    EXPECT_EQ(onBody.GetDamage(), 0.0f) << "the column only pushes";
    const struct {
        int32 type;
        uint32 flags;
    } body[] = {{27, 0u}, {28, 0u}, {34, 0x800002u}, {35, 0x800002u}};
    for (const auto& b : body) {
        AttackData blow = EnemyTestKit::Blow(b.type, tbVector3(), 1.0f);
        blow.SetTargetCore(&tentacle->GetCombat());
        EXPECT_EQ(tentacle->GetHitFlags(blow), b.flags) << b.type;
    }
    AttackData onHead = EnemyTestKit::Blow(1, tbVector3(), 1.0f, 2.0f);
    onHead.SetTargetCore(&tentacle->GetHeadCore());
    EXPECT_NE(tentacle->GetHitFlags(onHead) & 1u, 0u);
    EXPECT_EQ(tentacle->GetHitFlags(onBody), 0u) << "the head was struck in this frame";
    EXPECT_FLOAT_EQ(tentacle->GetHeadCore().GetMaxHealth(), 1.0f) << "it dies on its first hit";
}

TEST_F(TentacleTest, AimPointsAndWallsAndBoxes) {
    T* floor = Spawn({}, tbVector3(-10.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    T* ceiling = Spawn({}, tbVector3(0.0f, 2.0f, 0.0f), tbVector3(1.0f, -1.0f, 1.0f));
    m_kit.AddSolid(18.0f, 22.0f, 0.0f, 12.0f);
    T* wall = Spawn({}, tbVector3(10.0f, 4.0f, 0.0f), tbVector3(1.55f, 1.0f, 1.0f));
    EXPECT_NEAR(ceiling->GetHome().y, 7.6f, 1e-4f) << "a ceiling tentacle hangs 5.6 higher";
    EXPECT_NEAR(wall->GetWallX(), 18.0f + T::kIntoWall, 1e-3f) << "its base is inside the wall it meets";
    EXPECT_EQ(wall->GetSegmentCount(), int32((18.0f + T::kIntoWall - 10.0f + 0.1f) / 3.2f));
    // Down to 7 below the room (y -19), a segment per 3.2.
    EXPECT_NEAR(floor->GetHiddenPoint().y, -EnemyTestKit::kRoomHalfY - T::kEndBeyondRoom, 1e-3f);
    EXPECT_EQ(floor->GetSegmentCount(), int32((floor->GetHome().y - floor->GetHiddenPoint().y + 0.1f) / 3.2f));
    const tbVector3 aims[] = {floor->GetAimPoint() - floor->GetPosition(),
                              ceiling->GetAimPoint() - ceiling->GetPosition(),
                              wall->GetAimPoint() - wall->GetPosition()};
    EXPECT_NEAR(aims[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(aims[1].y, -3.1f, 1e-4f);
    EXPECT_NEAR(aims[2].x, -1.55f, 1e-4f);
    // The floor tentacle's column runs from 3.0 above its head down past the room.
    const f32 top = floor->GetAttackCentre().y + floor->GetAttackHalf().y;
    EXPECT_NEAR(top, floor->GetPosition().y + 3.0f, 0.05f);
    EXPECT_LT(floor->GetAttackCentre().y - floor->GetAttackHalf().y, -EnemyTestKit::kRoomHalfY);
}

TEST_F(TentacleTest, ItsBulletFliesAtTheHeroAndABatSendsItBackFaster) {
    TestHero* hero = m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    auto* bullet = m_kit.Shoot<TentacleProjectile>(tbVector3(4.0f, 4.0f, 0.0f), tbVector3(0.0f, 1.0f, 0.0f));
    tbActorWatch watch(bullet);
    m_kit.Frames(1);
    const tbVector3 to = hero->GetPosition() - tbVector3(4.0f, 4.0f, 0.0f);
    const f32 n = std::sqrt(to.x * to.x + to.y * to.y);
    EXPECT_NEAR(bullet->GetVelocity().x, to.x / n * 9.5f, 0.2f);
    EXPECT_NEAR(bullet->GetVelocity().y, to.y / n * 9.5f, 0.2f);
    EXPECT_EQ(bullet->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 1u) << "too fresh to be batted";
    m_kit.RunFor(0.2f);
    EXPECT_EQ(bullet->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 257u);
    EXPECT_EQ(bullet->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
    const tbVector3 before = bullet->GetVelocity();
    bullet->OnKilled(EnemyTestKit::Blow(5, tbVector3()));
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(bullet->GetState(), TentacleProjectile::kState_Reflected);
    EXPECT_NEAR(bullet->GetVelocity().x, -1.2f * before.x, 1e-3f);
    EXPECT_EQ(bullet->GetCombat().GetAttackMask(), 3u) << "it now strikes enemies too";
    bullet->OnAttackLanded(nullptr, 1);
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(TentacleTest, WithNoHeroTheBulletFliesTheWayTheTentaclePoints) {
    auto* bullet = m_kit.Shoot<TentacleProjectile>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(0.0f, -1.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_NEAR(bullet->GetVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bullet->GetVelocity().y, -9.5f, 1e-4f);
}

}  // namespace TentacleTests
