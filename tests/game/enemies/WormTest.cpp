// The worm: its pieces and their looks laid along a fixture path, the travelling timing and
// the body-scroll frames, a track worm's withdrawal and return when struck from above, its
// tail partner, broken level data, and a fire worm's trail.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SplineLevelKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "combat/AttackData.h"
#include "enemies/Worm.h"
#include "enemies/WormFireball.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbLogCapture.h"

namespace WormTests {

namespace {

using W = Worm;
using P = WormPiece;

class WormTest : public ::testing::Test {
protected:
    WormTest() { m_points = std::make_unique<SplineLevelKit>(m_kit.Env()); }
    void LoadPaths(const std::vector<SplineLevelKit::Path>& paths) {
        ASSERT_TRUE(SplineLevelKit::Load(m_kit.Env(), paths, {}));
    }
    W* Make(const std::string& name, const SplineLevelKit::Properties& keys, const tbVector3& at = tbVector3(),
            f32 rotation = 0.1f) {
        auto* worm = new W(m_kit.ScreenEnv(), m_points->MakePoint(name, keys, at), at, rotation);
        worm->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(worm);
        return worm;
    }
    int32 RunUntil(W* worm, int32 state, f32 seconds) {
        for (int32 i = 0; i <= int32(seconds * 60.0f); ++i) {
            if (worm->GetState() == state) return i;
            m_kit.Frames(1);
        }
        return -1;
    }
    static int32 CountFire(W* worm, WormFireball** first = nullptr) {
        int32 n = 0;
        worm->GetChildren().ForEach<tbActor>([&](tbActor* actor) {
            if (auto* fire = dynamic_cast<WormFireball*>(actor)) {
                if (first && n == 0) *first = fire;
                ++n;
            }
        });
        return n;
    }
    // The points outlive the screen, whose worms read them as they go.
    std::unique_ptr<SplineLevelKit> m_points;
    EnemyTestKit m_kit{false};
};

bool Near(const tbVector3& a, const tbVector3& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

}  // namespace

TEST_F(WormTest, ItsPiecesCoverThePathEndingEachSegmentOnItsEndWithACorner) {
    // Right 4.0 (not a whole number of pieces), down 2.4, right 3.2.
    LoadPaths({{"step", {tbVector3(0, 0, 0), tbVector3(4, 0, 0), tbVector3(4, -2.4f, 0), tbVector3(7.2f, -2.4f, 0)}}});
    W* worm = Make("worm", {{"PATH", "step"}});
    m_kit.Frames(1);
    const tbVector3 o(-0.8f, 0.8f, 0.0f);
    const struct {
        tbVector3 at;
        int32 direction, next;
        const char* sequence;
    } pieces[] = {
        {tbVector3(0, 0, 0), P::kRight, P::kRight, "headIdle"},
        {tbVector3(1.6f, 0, 0), P::kRight, P::kRight, "body"},
        {tbVector3(3.2f, 0, 0), P::kRight, P::kRight, "body"},
        {tbVector3(4.0f, 0, 0), P::kRight, P::kDown, "elbowTrans"},
        {tbVector3(4.0f, -1.6f, 0), P::kDown, P::kDown, "body"},
        {tbVector3(4.0f, -2.4f, 0), P::kDown, P::kRight, "elbow"},
        {tbVector3(5.6f, -2.4f, 0), P::kRight, P::kRight, "body"},
        {tbVector3(7.2f, -2.4f, 0), P::kRight, P::kRight, "body"},
    };
    ASSERT_EQ(worm->GetPieceCount(), int32(std::size(pieces)));
    for (int32 i = 0; i < worm->GetPieceCount(); ++i) {
        const WormPiece& piece = worm->GetPiece(i);
        EXPECT_TRUE(Near(piece.position, pieces[i].at + o)) << i << ": " << piece.position.x << " " << piece.position.y;
        EXPECT_EQ(piece.direction, pieces[i].direction) << i;
        EXPECT_EQ(piece.nextDirection, pieces[i].next) << i;
        EXPECT_TRUE(worm->GetSprite(i)->IsPlaying(pieces[i].sequence)) << i << " " << pieces[i].sequence;
    }
    EXPECT_TRUE(Near(worm->GetPosition(), o)) << "the worm stands at its head";
}

TEST(WormLookTest, EveryTurnHasItsCornerAndStraightRunsHaveNone) {
    const struct {
        int32 from, to;
        const char* sequence;
        f32 rotation;
    } cases[] = {
        {P::kRight, P::kUp, "elbow", -1.5707964f},       {P::kUp, P::kLeft, "elbow", 0.0f},
        {P::kLeft, P::kDown, "elbow", 1.5707964f},       {P::kDown, P::kRight, "elbow", 3.1415927f},
        {P::kRight, P::kDown, "elbowTrans", 3.1415927f}, {P::kDown, P::kLeft, "elbowTrans", 1.5707964f},
        {P::kLeft, P::kUp, "elbowTrans", 0.0f},          {P::kUp, P::kRight, "elbowTrans", -1.5707964f},
        {P::kRight, P::kRight, nullptr, 0.0f},           {P::kRight, P::kLeft, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        f32 rotation = 99.0f;
        const char* sequence = W::CornerLook(c.from, c.to, &rotation);
        if (!c.sequence) {
            EXPECT_EQ(sequence, nullptr) << c.from << " " << c.to;
            continue;
        }
        ASSERT_NE(sequence, nullptr) << c.from << " " << c.to;
        EXPECT_STREQ(sequence, c.sequence);
        EXPECT_FLOAT_EQ(rotation, c.rotation) << c.from << " " << c.to;
    }
}

TEST(WormTravelTest, ItsRunTimesWaitsAndScrollFramesFollowTheKeys) {
    const struct {
        f32 time, wait, speed;
        f32 runTime, runWait, added, effective;
    } timing[] = {
        // 16 long, 4 pieces: the wait lets the body (4.8) pass the end.
        {-1.0f, -1.0f, 8.0f, 3.2f, 0.6f, 0.0f, 8.0f},
        {-1.0f, 1.0f, 8.0f, 4.0f, 1.0f, 0.0f, 8.0f},
        {-1.0f, -1.0f, 0.0f, 1.6f + 16.0f / 6.0f, 0.8f, 0.0f, 6.0f},
        {-1.0f, -1.0f, -3.0f, 1.6f + 16.0f / 6.0f, 0.8f, 0.0f, 6.0f},
        {4.0f, -1.0f, 8.0f, 4.0f, 1.2f, 2.4f, 4.0f},
        {0.0f, -1.0f, 8.0f, 3.2f, 0.6f, 0.0f, 8.0f},
        {2.0f, 1.0f, 8.0f, 2.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : timing) {
        const W::Travel t = W::TravelTiming(16.0f, 4, c.time, c.wait, c.speed);
        EXPECT_NEAR(t.time, c.runTime, 1e-4f) << c.time << " " << c.wait << " " << c.speed;
        EXPECT_NEAR(t.wait, c.runWait, 1e-4f) << c.time << " " << c.wait << " " << c.speed;
        EXPECT_NEAR(t.addedWait, c.added, 1e-4f) << c.time << " " << c.wait << " " << c.speed;
        EXPECT_NEAR(t.effectiveSpeed, c.effective, 1e-4f) << c.time << " " << c.wait << " " << c.speed;
    }
    const struct {
        f32 distance;
        int32 first, frame;
    } frames[] = {{0.0f, 0, 0}, {0.5f, 0, 5}, {1.6f, 0, 0}, {2.0f, 0, 4}, {1.3f, 0, 13}, {-0.3f, 0, 13}, {0.3f, 15, 2}};
    for (const auto& c : frames)
        EXPECT_EQ(W::ScrollFrame(c.distance, c.first), c.frame) << c.distance << " " << c.first;
}

TEST_F(WormTest, StruckFromAboveItsHeadWithdrawsHoldsAndComesBack) {
    LoadPaths({{"line", {tbVector3(0, 0, 0), tbVector3(12.8f, 0, 0)}}});
    W* worm = Make("worm", {{"PATH", "line"}, {"SPIN", ""}, {"DISTANCE", "3"}});
    m_kit.Frames(1);
    ASSERT_EQ(worm->GetPieceCount(), 9);
    const AttackData side = EnemyTestKit::Blow(1, tbVector3());
    EXPECT_EQ(worm->GetHitFlags(side), 0u) << "only downward blows touch it";
    const AttackData stomp = EnemyTestKit::Blow(4, tbVector3(0, 2, 0));
    EXPECT_EQ(worm->GetHitFlags(stomp), 33u);
    AttackData prepared = stomp;
    worm->PrepareHit(prepared);
    EXPECT_EQ(prepared.GetDamage(), 0.0f);

    // A hero standing on a middle piece rides its scrolling body toward the root and back.
    TestHero* hero = m_kit.AddHero(tbVector3(worm->GetPiece(4).position.x, 2.0f, 0.0f));
    m_kit.Frames(30);
    const f32 standing = hero->GetPosition().x;
    worm->OnDamaged(stomp);
    ASSERT_GE(RunUntil(worm, W::kWormState_Retract, 1.0f), 0);
    ASSERT_GE(RunUntil(worm, W::kWormState_Hold, 2.0f), 0);
    EXPECT_EQ(worm->GetHeadPiece(), 3) << "three pieces back";
    EXPECT_NEAR(worm->GetPiece(0).body->GetPosition().x, worm->GetPiece(3).position.x, 0.2f) << "its head went along";
    const f32 carried = hero->GetPosition().x - standing;
    EXPECT_GT(carried, 2.4f);
    EXPECT_LT(carried, 4.8f + 0.1f);
    m_kit.Frames(1);
    for (int32 i = 1; i <= 3; ++i) EXPECT_FALSE(worm->GetSprite(i)->IsVisible()) << i << " is passed";
    EXPECT_TRUE(worm->GetSprite(4)->IsVisible());
    ASSERT_GE(RunUntil(worm, W::kWormState_Return, 2.0f), 0);
    ASSERT_GE(RunUntil(worm, W::kWormState_Rest, 3.0f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(worm->GetHeadPiece(), 0);
    EXPECT_LT(hero->GetPosition().x, standing + carried - 2.4f) << "coming back, it carries him back";
    for (int32 i = 1; i < worm->GetPieceCount(); ++i) EXPECT_TRUE(worm->GetSprite(i)->IsVisible()) << i;
}

TEST_F(WormTest, StruckAgainWhileWithdrawingItRestartsItsWithdrawalAndAtTheEndItHolds) {
    LoadPaths({{"line", {tbVector3(0, 0, 0), tbVector3(6.4f, 0, 0)}}});
    W* worm = Make("worm", {{"PATH", "line"}, {"SPIN", ""}, {"DISTANCE", "10"}, {"RETRACT_TIME", "4"}});
    m_kit.Frames(1);
    const AttackData stomp = EnemyTestKit::Blow(40, tbVector3(0, 2, 0));
    worm->OnDamaged(stomp);
    ASSERT_GE(RunUntil(worm, W::kWormState_Retract, 1.0f), 0);
    m_kit.RunFor(0.5f);
    const f32 before = worm->GetRetractTween().m_progress;
    EXPECT_GT(before, 0.0f);
    worm->OnDamaged(stomp);
    m_kit.Frames(1);
    EXPECT_EQ(worm->GetState(), W::kWormState_Retract);
    EXPECT_LT(worm->GetRetractTween().m_progress, before) << "the tween starts again";
    EXPECT_EQ(worm->GetRetractTween().m_curve, 1u) << "with the curve of a re-entry";
    // Withdrawn to its root (five pieces), a further blow only holds it.
    ASSERT_GE(RunUntil(worm, W::kWormState_Hold, 6.0f), 0);
    EXPECT_EQ(worm->GetHeadPiece(), worm->GetPieceCount() - 1);
    worm->OnDamaged(stomp);
    m_kit.Frames(1);
    EXPECT_EQ(worm->GetState(), W::kWormState_Settle);
    ASSERT_GE(RunUntil(worm, W::kWormState_Hold, 1.0f), 0);
}

TEST_F(WormTest, ATailPartnerShowsOnlyItsEndAndMirrorsItsButt) {
    LoadPaths(
        {{"a", {tbVector3(0, 0, 0), tbVector3(6.4f, 0, 0)}}, {"b", {tbVector3(12.8f, 0, 0), tbVector3(8.0f, 0, 0)}}});
    W* head = Make("head", {{"PATH", "a"}, {"PAIR", "tail"}});
    W* tail = Make("tail", {{"PATH", "b"}, {"TAIL", ""}, {"PAIR", "head"}, {"START_OFFSET", "1"}}, tbVector3(), 0.0f);
    m_kit.Frames(2);
    EXPECT_EQ(head->GetPartner(), tail);
    ASSERT_EQ(tail->GetPartner(), head);
    const int32 n = tail->GetPieceCount();
    EXPECT_EQ(tail->GetHeadPiece(), n - 2);
    for (int32 i = 1; i < n - 1; ++i) EXPECT_FALSE(tail->GetSprite(i)->IsVisible()) << i;
    EXPECT_TRUE(tail->GetSprite(n - 1)->IsVisible());
    EXPECT_TRUE(tail->GetSprite(0)->IsPlaying("buttIdle"));
    EXPECT_LT(tail->GetSprite(0)->GetScale().x, 0.0f);
    // The tail comes out as its partner withdraws: its head moves toward its tip.
    tail->Trigger(false, false);
    ASSERT_GE(RunUntil(tail, W::kWormState_Hold, 3.0f), 0);
    EXPECT_LT(tail->GetHeadPiece(), n - 2);
}

TEST_F(WormTest, BrokenLevelDataRemovesTheWormWithALogLine) {
    LoadPaths({{"long", {tbVector3(-60, 0, 0), tbVector3(60, 0, 0)}}});
    tbLogCapture log;
    W* none = new W(m_kit.ScreenEnv(), nullptr, tbVector3(), 0.0f);
    m_kit.AddToScreen(none);
    EXPECT_TRUE(none->IsDestroyPending());
    W* lost = Make("lost", {{"PATH", "nowhere"}});
    EXPECT_TRUE(lost->IsDestroyPending());
    EXPECT_TRUE(log.Contains("nowhere"));
    W* tooLong = Make("tooLong", {{"PATH", "long"}});
    EXPECT_EQ(tooLong->GetPieceCount(), W::kMaxPieceCount) << "120 long needs 76 pieces";
    EXPECT_TRUE(log.Contains("more than 64"));
    m_kit.Frames(2);
}

TEST_F(WormTest, ATravellingFireWormLeavesFlamesThatBurnOnlyInView) {
    LoadPaths({{"run", {tbVector3(-8, 0, 0), tbVector3(8, 0, 0)}}});
    W* worm =
        Make("fire", {{"PATH", "run"}, {"LENGTH", "3"}, {"DARK", "0"}, {"SPEED", "8"}}, tbVector3(-8.8f, 0.8f, 0));
    m_kit.Frames(1);
    ASSERT_TRUE(worm->IsTravelling());
    EXPECT_EQ(worm->GetPieceCount(), 3);
    EXPECT_EQ(worm->GetFireCount(), 8) << "DARK 0 means eight";
    EXPECT_NEAR(worm->GetFireLifetime(), 8 * 1.6f / 8.0f, 1e-3f);
    const tbVector3 start = worm->GetPiece(0).position;
    m_kit.RunFor(1.0f);
    EXPECT_GT(std::fabs(worm->GetPiece(0).position.x - start.x), 1.0f) << "the head crawls the path";
    WormFireball* fire = nullptr;
    EXPECT_GT(CountFire(worm, &fire), 0);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetLifetime(), worm->GetFireLifetime());
    m_kit.Frames(1);
    EXPECT_EQ(fire->GetCombat().GetAttackMask(), 1u) << "in view it burns";
    fire->SetPosition(tbVector3(200.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_EQ(fire->GetCombat().GetAttackMask(), 0u) << "out of view it never hurts";
}

TEST_F(WormTest, ARiderWormWaitsUntilAHeroStandsOnItThenCarriesHim) {
    LoadPaths({{"ride", {tbVector3(-8, 0, 0), tbVector3(8, 0, 0)}}});
    W* worm = Make("ride", {{"PATH", "ride"}, {"LENGTH", "4"}, {"WAIT_FOR_PLAYER", ""}, {"SPEED", "4"}},
                   tbVector3(-8.8f, 0.8f, 0));
    m_kit.Frames(2);
    ASSERT_TRUE(worm->IsWaitingForPlayer());
    const tbVector3 start = worm->GetPiece(0).position;
    m_kit.RunFor(1.0f);
    EXPECT_NEAR(worm->GetPiece(0).position.x, start.x, 1e-3f) << "no hero on it: it waits";
    // The hero drops onto it where its pieces wait at the start.
    TestHero* hero = m_kit.AddHero(tbVector3(worm->GetPiece(1).position.x, 4.0f, 0.0f));
    for (int32 i = 0; i < 120 && worm->IsWaitingForPlayer(); ++i) m_kit.Frames(1);
    EXPECT_FALSE(worm->IsWaitingForPlayer()) << "a hero standing on it sets it off";
    m_kit.RunFor(1.5f);
    EXPECT_GT(std::fabs(worm->GetPiece(0).position.x - start.x), 1.0f) << "and it crawls on";
    // On a middle piece under way he is carried along with the head, whose pieces keep to
    // whole tiles while their bodies scroll.
    hero->SetPosition(tbVector3(worm->GetPiece(1).position.x, 4.0f, 0.0f));
    m_kit.RunFor(0.3f);
    const f32 heroFrom = hero->GetPosition().x, headFrom = worm->GetPiece(0).position.x;
    m_kit.RunFor(0.3f);
    const f32 headMoved = worm->GetPiece(0).position.x - headFrom;
    ASSERT_GT(headMoved, 0.5f);
    EXPECT_NEAR(hero->GetPosition().x - heroFrom, headMoved, 0.3f);
    EXPECT_GT(hero->GetPosition().y, 2.0f) << "he rides on top";
    for (int32 i = 1; i < worm->GetPieceCount() - 1; ++i) {
        const f32 tiles = (worm->GetPiece(i).position.x + 8.8f) / W::kPieceSize;
        EXPECT_NEAR(tiles, std::round(tiles), 1e-3f) << i;
    }
}

TEST(WormTravelTest, TheMiddlePiecesKeepToWholeTilesAndTheEndsFollowTheHead) {
    const struct {
        f32 head;
        int32 index;
        f32 reverse, at;
    } cases[] = {
        {5.0f, 0, 1.0f, 5.0f},    {5.0f, 1, 1.0f, 3.2f},    {5.0f, 2, 1.0f, 1.6f}, {5.0f, 3, 1.0f, 0.2f},
        {5.5f, 1, 1.0f, 3.2f},    {5.7f, 1, 1.0f, 4.8f},    {2.0f, 3, 1.0f, 0.0f}, {10.0f, 1, -1.0f, 11.2f},
        {10.0f, 3, -1.0f, 14.8f}, {15.5f, 3, -1.0f, 16.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(W::TravelDistance(c.head, c.index, 4, c.reverse, 16.0f), c.at, 1e-4f)
            << c.head << " " << c.index << " " << c.reverse;
    }
}

TEST_F(WormTest, ItsHeadAndTailAreDrivenBodiesAndItsHeadKeepsItsPaceWhenThePathStalls) {
    LoadPaths({{"run", {tbVector3(-8, 0, 0), tbVector3(8, 0, 0)}}});
    W* worm = Make("w", {{"PATH", "run"}, {"LENGTH", "4"}, {"SPEED", "6"}}, tbVector3(-8.8f, 0.8f, 0));
    m_kit.RunFor(1.0f);
    const int32 n = worm->GetPieceCount();
    EXPECT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(worm->GetPiece(0).body));
    EXPECT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(worm->GetPiece(n - 1).body));
    EXPECT_FALSE(tbPhysicsCharacterBox2D::IsCharacter(worm->GetPiece(1).body));
    // Moved by the physics step toward the point the worm chose for it the frame before.
    const tbVector3 aimed = worm->GetPiece(0).position;
    m_kit.Frames(1);
    EXPECT_NEAR(worm->GetPiece(0).body->GetPosition().x, aimed.x, 1e-3f);
    EXPECT_NEAR(worm->GetPiece(n - 1).body->GetPosition().y, worm->GetPiece(n - 1).position.y, 1e-3f);

    // A frame in which the path reports no progress: the head goes on at its pace.
    tbSplineComponent* path = worm->GetMover()->GetMover();
    const f32 before = worm->GetHeadDistance();
    m_kit.Frames(1);
    const f32 pace = worm->GetHeadDistance() - before;
    ASSERT_GT(pace, 0.05f);
    path->SetTimeScale(0.0f);
    const f32 stalled = worm->GetHeadDistance();
    m_kit.Frames(1);
    EXPECT_NEAR(worm->GetHeadDistance() - stalled, pace, 1e-3f);
    path->SetPaused(true);
    const f32 paused = worm->GetHeadDistance();
    m_kit.Frames(2);
    EXPECT_EQ(worm->GetHeadDistance(), paused) << "a paused run holds the head where it is";
}

TEST_F(WormTest, RoundingACornerTheTailLetsGoOfWhatLandsOnItsSeam) {
    // Right 8 then up 8: the tail of three pieces follows the head round the corner.
    LoadPaths({{"ell", {tbVector3(-8, 0, 0), tbVector3(0, 0, 0), tbVector3(0, 8, 0)}}});
    W* worm = Make("w", {{"PATH", "ell"}, {"LENGTH", "3"}, {"SPEED", "4"}}, tbVector3(-8.8f, 0.8f, 0));
    tbPhysicsComponentBox2D* tail = worm->GetPiece(2).body;
    tbPhysicsComponentBox2D* middle = worm->GetPiece(1).body;
    const tbVector3 fromAbove(0, 1, 0), fromBelow(0, -1, 0);
    int32 refused = 0;
    for (int32 frame = 0; frame < 240; ++frame) {
        m_kit.Frames(1);
        EXPECT_TRUE(W::CanPassBody(tail, nullptr, fromBelow)) << frame;
        EXPECT_TRUE(W::CanPassBody(middle, nullptr, fromAbove)) << frame << ": only the tail is filtered";
        if (W::CanPassBody(tail, nullptr, fromAbove)) continue;
        ++refused;
        const WormPiece& before = worm->GetPiece(1);
        EXPECT_NE(before.direction, before.nextDirection) << frame << ": the piece before it is a corner";
        EXPECT_NE(worm->GetPiece(2).nextDirection, before.nextDirection) << frame;
    }
    EXPECT_GT(refused, 0) << "the seam is met on the way round";
}

TEST_F(WormTest, ATravellingRunOfNoTimeOrSpeedCrawlsAtTheDefaultSpeed) {
    LoadPaths({{"run", {tbVector3(-8, 0, 0), tbVector3(8, 0, 0)}}});
    W* worm = Make("w", {{"PATH", "run"}, {"LENGTH", "3"}, {"TIME", "0"}, {"SPEED", "-2"}}, tbVector3(-8.8f, 0.8f, 0));
    m_kit.Frames(1);
    EXPECT_NEAR(worm->GetTravel().speed, W::kSpeed, 1e-4f);
    const f32 from = worm->GetPiece(0).position.x;
    f32 last = from;
    for (int32 i = 0; i < 60; ++i) {
        m_kit.Frames(1);
        const f32 x = worm->GetPiece(0).position.x;
        EXPECT_LT(std::fabs(x - last), 1.0f) << "frame " << i << ": it crawls, never jumps between the ends";
        last = x;
    }
    EXPECT_GT(last - from, 2.0f);
}

TEST_F(WormTest, AWaitingFireWormLeavesNoFireNorDoesItsFirstStepAfterTheWait) {
    LoadPaths({{"run", {tbVector3(-8, 0, 0), tbVector3(8, 0, 0)}}});
    W* worm = Make("w", {{"PATH", "run"}, {"LENGTH", "3"}, {"DARK", "4"}, {"WAIT_FOR_PLAYER", ""}},
                   tbVector3(-8.8f, 0.8f, 0));
    m_kit.RunFor(1.0f);
    EXPECT_EQ(worm->GetChildren().GetSize(), 0);
    m_kit.AddHero(tbVector3(worm->GetPiece(0).position.x, 4.0f, 0.0f));
    const f32 from = worm->GetPiece(0).position.x;
    int32 frame = 0;
    for (; frame < 240 && worm->GetPiece(0).position.x == from; ++frame) m_kit.Frames(1);
    ASSERT_LT(frame, 240) << "released, it sets off";
    EXPECT_EQ(worm->GetChildren().GetSize(), 0) << "its first step leaves no flame";
    m_kit.Frames(2);
    EXPECT_GT(worm->GetChildren().GetSize(), 0) << "the steps after it do";
}

TEST(WormVersusTest, AVersusStageWithoutLevelEnemiesHasNoWorm) {
    EnemyTestKit kit(false, gkEnv::kMode_Battle);
    ASSERT_TRUE(SplineLevelKit::Load(kit.Env(), {{"line", {tbVector3(0, 0, 0), tbVector3(6.4f, 0, 0)}}}, {}));
    SplineLevelKit points(kit.Env());
    tbSpawnPoint* point = points.MakePoint("w", {{"PATH", "line"}, {"SPIN", ""}});
    auto* worm = new W(kit.ScreenEnv(), point, tbVector3(), 0.1f);
    kit.AddToScreen(worm);
    EXPECT_TRUE(worm->IsDestroyPending());
    EXPECT_EQ(point->GetPersistMode(), 1u);
    kit.Frames(1);
}

}  // namespace WormTests
