// The course's floor pieces and objects: the pieces' looks, edge points and scroll, and the
// objects' wait, start, drop, flying rat, bouncer and goal post.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "TestHero.h"
#include "tbActorWatch.h"
#include "tbSampleVehicles.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"

namespace BrakkleBikeCourseTests {

namespace {

using F = BrakkleBikeFloor;
using O = BrakkleBikeObject;

class BrakkleBikeCourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("objects"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("enemies"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(tbSampleVehicles::kLevelPiecesPath),
                                       tbSampleVehicles::LevelPiecesBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File(O::kBundle), tbSampleVehicles::BikeObjectsBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File(O::kRatBundle), tbSampleVehicles::RatDropperBundle(), &error));
        m_screen.Reset(gkEnv::kMode_Stage);
    }
    template <class T>
    T* Add(T* actor) {
        m_screen.Env().AddActor(actor);
        return actor;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// One frame in which the course has laid a floor piece (or not).
    void FrameLaying(bool laid) {
        m_course->SetPieceSpawned(laid);
        Frames(1);
    }
    int32 CountObjects(int32 kind) {
        tbActor* all[16] = {};
        const uint32 n = m_screen.Env().FindActorsByType(16, all, O::kTypeKey);
        int32 count = 0;
        for (uint32 i = 0; i < n; ++i) {
            const O* o = dynamic_cast<const O*>(all[i]);
            count += o && o->GetKind() == kind && !o->IsDestroyPending() ? 1 : 0;
        }
        return count;
    }

    PlayerTestScreen m_screen;
    std::unique_ptr<BrakkleBikeManager> m_course = std::make_unique<BrakkleBikeManager>(&m_screen.Env());
};

TEST_F(BrakkleBikeCourseTest, PiecesPlayTheirKindsSequenceAndTakeTheirSizeFromTheFrame) {
    const struct {
        int32 kind;
        uint32 draw, variantDraw;
        const char* sequence;
    } rows[] = {{0, 5, 0, "left"},       {2, 10, 1, "right"}, {1, 1, 0, "center"},  {1, 5, 2, "center_v1"},
                {1, 10, 3, "center_v2"}, {3, 4, 0, "none"},   {3, 0, 0, "none_v1"}, {3, 15, 7, "none_v2"}};
    for (const auto& r : rows) {
        EXPECT_STREQ(F::SequenceFor(r.kind, r.draw, r.variantDraw), r.sequence) << r.kind << " " << r.draw;
    }
    F* piece = Add(new F(&m_screen.Env(), tbVector3(1.0f, -2.0f, 0.0f), F::kKind_Flat));
    // The course script counts its delays in pieces of 3.2 units.
    EXPECT_FLOAT_EQ(piece->GetHalfWidth(), 1.6f);
    EXPECT_FLOAT_EQ(piece->GetHalfHeight(), 12.0f);
    EXPECT_FLOAT_EQ(piece->GetNextPiecePoint().x, 1.0f + 3.2f - 0.001f);
    EXPECT_FLOAT_EQ(piece->GetNextPiecePoint().y, -2.0f);
}

TEST_F(BrakkleBikeCourseTest, EdgePiecesAnswerPointsOnTheirSlantClampedToTheirEnds) {
    const tbVector3 at(10.0f, 0.0f, 0.0f);
    F* landing = Add(new F(&m_screen.Env(), at, F::kKind_SlantLeft));
    F* takeOff = Add(new F(&m_screen.Env(), at, F::kKind_SlantRight));
    F* flat = Add(new F(&m_screen.Env(), at, F::kKind_Flat));
    // The sample's edges slant over the piece's own half: a piece 24 high and 3.2 long keeps its
    // floor inside itself at every height.
    const struct {
        f32 y, landingX, takeOffX;
    } rows[] = {{-12.0f, 10.0f, 13.2f},
                {0.0f, 10.8f, 12.4f},
                {12.0f, 11.6f, 11.6f},
                {-14.0f, 10.0f, 13.2f},
                {14.0f, 11.6f, 11.6f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(landing->GetLandingPoint(r.y).x, r.landingX, 1e-4f) << r.y;
        EXPECT_NEAR(takeOff->GetTakeOffPoint(r.y).x, r.takeOffX, 1e-4f) << r.y;
        // The floor a bike is held by ends on the same slant.
        EXPECT_NEAR(landing->GetLeftEdgeAt(r.y).x, r.landingX, 1e-4f) << r.y;
        EXPECT_NEAR(takeOff->GetRightEdgeAt(r.y).x, r.takeOffX, 1e-4f) << r.y;
        // The other kinds answer their position and their next-piece point.
        EXPECT_FLOAT_EQ(takeOff->GetLandingPoint(r.y).x, at.x);
        EXPECT_FLOAT_EQ(flat->GetTakeOffPoint(r.y).x, flat->GetNextPiecePoint().x);
    }
    // A level-placed edge has no frame to read: it answers its position.
    F placed(&m_screen.Env(), nullptr, at, tbVector3(6.4f, 3.2f, 0.0f));
    EXPECT_FLOAT_EQ(placed.GetLandingPoint(1.0f).x, at.x);
}

TEST_F(BrakkleBikeCourseTest, PiecesScrollOnlyWhileTheCourseScrollsAndFrozenOnesStay) {
    const tbVector3 start(40.0f, 0.0f, 0.0f);
    F* piece = Add(new F(&m_screen.Env(), start, F::kKind_Flat));
    F* frozen = Add(new F(&m_screen.Env(), start, F::kKind_Flat));
    frozen->SetScrollable(false);
    m_course->SetScrollSpeed(-60.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(piece->GetPosition().x, start.x) << "the course is not scrolling";
    m_course->SetScrolling(true);
    Frames(3);
    EXPECT_NEAR(piece->GetPosition().x, start.x - 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(frozen->GetPosition().x, start.x);
    m_course.reset();
    Frames(2);
    EXPECT_NEAR(piece->GetPosition().x, start.x - 3.0f, 1e-3f) << "no course, no scroll";
}

TEST_F(BrakkleBikeCourseTest, ObjectsWaitForTheirCountOfPiecesBlinkingThenScroll) {
    O* now = Add(new O(&m_screen.Env(), tbVector3(5.0f, 0.0f, 0.0f), O::kKind_ShortDomino, 0.0f, 0.0f));
    O* later = Add(new O(&m_screen.Env(), tbVector3(5.0f, 0.0f, 0.0f), O::kKind_TallDomino, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(now->GetPosition().y, -0.1f) << "standing dominoes stand a little lower";
    m_course->SetScrolling(true);
    m_course->SetScrollSpeed(-6.0f);
    FrameLaying(false);
    EXPECT_EQ(now->GetState(), O::kState_Scrolling);
    EXPECT_EQ(now->GetCombat().GetAttackMask(), 1u);
    EXPECT_EQ(later->GetState(), O::kState_Waiting);
    EXPECT_EQ(later->GetCombat().GetAttackMask(), 0u);
    bool blinked = false;
    for (int32 i = 0; i < 12; ++i) {
        FrameLaying(false);
        blinked = blinked || !later->GetAnim()->IsVisible();
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(later->GetState(), O::kState_Waiting);
    EXPECT_FLOAT_EQ(later->GetPosition().x, 5.0f) << "it waits in place";
    FrameLaying(true);
    FrameLaying(true);
    FrameLaying(false);
    EXPECT_EQ(later->GetState(), O::kState_Scrolling);
    EXPECT_LT(now->GetPosition().x, 5.0f);
}

TEST_F(BrakkleBikeCourseTest, ARampHandsItsGapOverOnlyWhenItsCountLandsOnZeroAndStartsAtTheTakeOff) {
    O* exact = Add(new O(&m_screen.Env(), tbVector3(30.0f, 0.0f, 0.0f), O::kKind_Ramp, 1.0f, 3.0f));
    FrameLaying(false);
    m_course->SetGapCount(0.0f);
    FrameLaying(true);
    EXPECT_FLOAT_EQ(m_course->GetGapCount(), 3.0f);
    m_course->SetGapCount(0.0f);
    FrameLaying(true);
    EXPECT_FLOAT_EQ(m_course->GetGapCount(), 0.0f) << "handed over once";
    EXPECT_EQ(exact->GetState(), O::kState_Waiting) << "no take-off piece yet";

    O* past = Add(new O(&m_screen.Env(), tbVector3(30.0f, 0.0f, 0.0f), O::kKind_FloatingRamp, 0.5f, 4.0f));
    FrameLaying(false);
    FrameLaying(true);
    EXPECT_FLOAT_EQ(m_course->GetGapCount(), 0.0f) << "a count that jumps below 0 never hands over";

    F* edge = Add(new F(&m_screen.Env(), tbVector3(40.0f, 0.0f, 0.0f), F::kKind_SlantRight));
    m_course->SetLastTakeOffPiece(edge);
    FrameLaying(false);
    EXPECT_EQ(exact->GetState(), O::kState_Waiting) << "the take-off edge has not reached it";
    edge->SetPosition(tbVector3(30.0f, 0.0f, 0.0f));
    FrameLaying(false);
    FrameLaying(false);
    EXPECT_TRUE(exact->IsScrolling());
    EXPECT_TRUE(past->IsScrolling());
}

TEST_F(BrakkleBikeCourseTest, ADroppedDominoFallsFromItsHeightThenScrolls) {
    O* domino = Add(new O(&m_screen.Env(), tbVector3(5.0f, 0.0f, 0.0f), O::kKind_WideDomino, 0.0f, 2.0f));
    Frames(1);
    ASSERT_EQ(domino->GetState(), O::kState_Dropping);
    EXPECT_EQ(domino->GetCombat().GetAttackMask(), 0u);
    EXPECT_GT(domino->GetSpriteOffsetY(), 1.9f);
    // 2 units under 32 units/s/s: about 0.35 s.
    int32 frames = 0;
    while (domino->GetState() == O::kState_Dropping && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 24);
    EXPECT_FLOAT_EQ(domino->GetSpriteOffsetY(), 0.0f);
    EXPECT_EQ(domino->GetCombat().GetAttackMask(), 1u);
}

TEST_F(BrakkleBikeCourseTest, TheRatCrossesTheViewDroppingOneDominoAtItsSpawnX) {
    const tbVector3 camera = m_screen.Camera().GetPosition();
    O* rat = Add(new O(&m_screen.Env(), tbVector3(camera.x, 1.0f, 0.0f), O::kKind_DominoRat, 1.0f, 3.0f));
    tbActorWatch watch(rat);
    Frames(1);
    ASSERT_EQ(rat->GetState(), O::kState_DominoRat);
    EXPECT_LT(rat->GetPosition().x, camera.x);
    EXPECT_EQ(CountObjects(O::kKind_ShortDomino), 0);
    Frames(40);
    EXPECT_GT(rat->GetPosition().x, camera.x);
    EXPECT_EQ(CountObjects(O::kKind_ShortDomino), 1);
    Frames(30);
    EXPECT_TRUE(watch.IsLeaving()) << "the flight's end removes the rat";
    EXPECT_EQ(CountObjects(O::kKind_ShortDomino), 1);
}

TEST_F(BrakkleBikeCourseTest, TheBouncerCountsTheFirstPlayersHitOnlyInItsBand) {
    TestHero* hero = m_screen.AddHero(0);
    ASSERT_NE(hero, nullptr);
    O* bouncer = Add(new O(&m_screen.Env(), tbVector3(0.0f, 0.0f, 0.0f), O::kKind_Bouncer, 4.0f, 1.0f));
    tbActorWatch watch(bouncer);
    Frames(2);
    ASSERT_EQ(bouncer->GetState(), O::kState_Bouncer);
    EXPECT_LT(bouncer->GetLowerRow(), bouncer->GetUpperRow());
    EXPECT_FLOAT_EQ(bouncer->GetUpperRow() - bouncer->GetLowerRow(), 3.2f);
    AttackData attack;
    attack.SetAttacker(hero);
    hero->SetPosition(bouncer->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(bouncer->GetHitFlags(attack), 0u) << "another band";
    Frames(1);
    EXPECT_FALSE(watch.IsLeaving());
    hero->SetPosition(bouncer->GetPosition());
    EXPECT_EQ(bouncer->GetHitFlags(attack), 1u);
    Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(BrakkleBikeCourseTest, TheGoalPostBreaksOnceAHeroOffABikeIsAboutAndWhenStruck) {
    O* post = Add(new O(&m_screen.Env(), tbVector3(5.0f, 0.0f, 0.0f), O::kKind_GoalPost, 0.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(post->GetCombat().GetAttackMask(), 1u) << "no rider has passed it";
    m_screen.AddHero(0);
    Frames(1);
    EXPECT_EQ(post->GetCombat().GetAttackMask(), 0u);

    O* struck = Add(new O(&m_screen.Env(), tbVector3(9.0f, 0.0f, 0.0f), O::kKind_GoalPost, 0.0f, 0.0f));
    struck->SetHit(true);
    Frames(2);
    EXPECT_FALSE(struck->IsHit());
    EXPECT_EQ(struck->GetCombat().GetAttackMask(), 0u);
}

TEST_F(BrakkleBikeCourseTest, EveryKindStrikesWithTheCoursesBlow) {
    const AttackDef def = O::MakeAttack();
    EXPECT_FLOAT_EQ(def.m_damage, 1000.0f);
    EXPECT_FLOAT_EQ(def.m_force, 50.0f);
    EXPECT_EQ(def.m_type, 1);
    EXPECT_FLOAT_EQ(def.m_damageTimeout, 0.1f);
    EXPECT_EQ(def.m_flags, 0x2u);
    const f32 bands[O::kKindCount] = {1.6f, 0.773333f, 0.773333f, 1.6f, 1.6f, 0.72f, 0.72f, 0.533333f, 0.3f};
    for (int32 kind = 0; kind < O::kKindCount; ++kind) EXPECT_FLOAT_EQ(O::BandHalfHeightFor(kind), bands[kind]);
}

}  // namespace

}  // namespace BrakkleBikeCourseTests
