// The cork potion: its shooting way by spawn angle, its shot time by distance and speed, the
// pipe pieces laid along a spline, the spawn point without a spline, a cork named to a core
// that lays no pipe, one whole shot, and the contacts that start it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/CorkPotion.h"
#include "objects/CorkPotionStriker.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/DepenetrationListener.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleKingObjects.h"
#include "tbSplineWriter.h"

namespace CorkPotionTests {

namespace {

/// A stored spline through the points, one straight segment between each two.
class SplineFixture {
public:
    explicit SplineFixture(const std::vector<tbVector3>& points) {
        std::vector<tbSplineWriter::Segment> segments;
        for (size_t i = 1; i < points.size(); ++i) segments.push_back(tbSplineWriter::Line(points[i - 1], points[i]));
        m_bytes = tbSplineWriter::Build("pipe", segments);
        ok = tbSplineFormat::FixUp(m_bytes.data(), uint32(m_bytes.size()));
    }
    const tbSplineFormat* Get() const { return ok ? tbSplineFormat::FromRecord(m_bytes.data()) : nullptr; }
    bool ok = false;

private:
    std::vector<uint8> m_bytes;
};

class CorkPotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleKingObjects::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    CorkPotion* Make(const ObjectTestScreen::Properties& keys, const tbSplineFormat* spline, f32 angle = 0.0f) {
        return m_screen->Spawn<CorkPotion>(keys, tbVector3(), angle, spline);
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    SplineFixture m_straight{{{0, 0, 0}, {3.2f, 0, 0}, {6.4f, 0, 0}, {9.6f, 0, 0}}};
};

TEST(CorkPotionTable, DirectionByAngle) {
    const struct {
        f32 angle;
        int32 want;
        tbVector3 push;
    } cases[] = {{0.0f, CorkPotion::kDir_Right, {1, 0, 0}},     {3.14f, CorkPotion::kDir_Left, {-1, 0, 0}},
                 {-1.5708f, CorkPotion::kDir_Down, {0, -1, 0}}, {1.5708f, CorkPotion::kDir_Up, {0, 1, 0}},
                 {0.001f, CorkPotion::kDir_Left, {-1, 0, 0}},   {-1.3f, CorkPotion::kDir_Left, {-1, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(CorkPotion::DirectionFor(c.angle), c.want) << c.angle;
        EXPECT_EQ(CorkPotion::PushFor(c.want), c.push) << c.angle;
    }
}

TEST(CorkPotionTable, PiecesOfASpline) {
    // (in, out) as the pipe runs; the carry starts unset and the cap sets it.
    const struct {
        const char* what;
        f32 corkAngle;
        std::vector<int32> codes;
        std::vector<CorkPotion::PiecePlan> want;
    } cases[] = {
        {"three level segments going right",
         kPi,
         {1, 1, 1},
         {{"pipeCap", "pipeCapBubbles", kPi, kPi, 0, 0},
          {"pipeHoriz", "pipeHorizBubbles", 0.0f, kPi, 0, 0},
          {"pipeHoriz", "pipeHorizBubbles", 0.0f, kPi, 0, 0}}},
        {"right then up once",
         0.0f,
         {1, 1, 3},
         {{"pipeCap", "pipeCapBubbles", 0.0f, 0.0f, 0, 0},
          {"pipeElbowTop", "pipeElbowTopBubbles", -kPi / 2, -kPi / 2, 0, 0},
          {"pipeVert", "pipeHorizBubbles", 0.0f, -kPi / 2, 0, 0}}},
        {"down then left: a transition elbow",
         kPi / 2,
         {0, 0, 2, 2},
         {{"pipeCap", "pipeCapBubbles", kPi / 2, kPi / 2, 0, 0},
          {"pipeElbowTop", "pipeElbowTransitionBubbles", -kPi / 2, kPi / 2, 0, 0},
          {"pipeHoriz", "pipeHorizBubbles", 0.0f, 0.0f, 0, 0},
          {"pipeHoriz", "pipeHorizBubbles", 0.0f, 0.0f, 0, 0}}},
    };
    for (const auto& c : cases) {
        f32 carry = 1.0f;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const int32 out = i + 1 < c.codes.size() ? c.codes[i + 1] : c.codes[i];
            const CorkPotion::PiecePlan got = CorkPotion::PlanPiece(c.codes[i], out, i == 0, c.corkAngle, &carry);
            const CorkPotion::PiecePlan& w = c.want[i];
            EXPECT_STREQ(got.pipe, w.pipe) << c.what << " piece " << i;
            EXPECT_STREQ(got.bubbles, w.bubbles) << c.what << " piece " << i;
            EXPECT_NEAR(got.pipeAngle, w.pipeAngle, 1e-5f) << c.what << " piece " << i;
            EXPECT_NEAR(got.bubbleAngle, w.bubbleAngle, 1e-5f) << c.what << " piece " << i;
            EXPECT_EQ(got.flipX, w.flipX) << c.what << " piece " << i;
            EXPECT_EQ(got.flipY, w.flipY) << c.what << " piece " << i;
        }
    }
    // A pipe whose carry is still unset flips its straight bubbles by the way it runs.
    f32 unset = 1.0f;
    EXPECT_EQ(CorkPotion::PlanPiece(0, 0, false, 0.0f, &unset).flipY, 1);
    EXPECT_EQ(CorkPotion::PlanPiece(1, 1, false, 0.0f, &unset).flipX, 1);
    EXPECT_EQ(CorkPotion::SegmentCode({0, 0, 0}, {0, 2, 0}), CorkPotion::kDir_Up);
    EXPECT_EQ(CorkPotion::SegmentCode({0, 0, 0}, {-2, 0, 0}), CorkPotion::kDir_Left);
}

TEST_F(CorkPotionTest, ShotTimeByDistanceAndSpeed) {
    const struct {
        ObjectTestScreen::Properties keys;
        f32 shot, back, distance;
        const char* logged;
    } cases[] = {
        {{{"DISTANCE", "3"}, {"SHOT_SPEED", "24"}}, 0.2f, 0.4f, 4.8f, nullptr},
        {{{"SHOT_SPEED", "32"}, {"RETURN_SPEED", "16"}}, 0.2f, 0.4f, 6.4f, nullptr},
        {{{"SHOT_TIME", "0.7"}, {"SHOT_SPEED", "0"}}, 0.7f, 0.4f, 6.4f, "SHOT_SPEED 0 ignored"},
        {{{"RETURN_SPEED", "-2"}}, 0.4f, 0.4f, 6.4f, "RETURN_SPEED -2 ignored"},
        {{{"DISTANCE", "-1"}, {"INDEX", "2"}}, 0.4f, 0.4f, 6.4f, nullptr},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        ObjectTestScreen::Properties keys = c.keys;
        CorkPotion* cork = Make(keys, m_straight.Get());
        EXPECT_NEAR(cork->GetShotTime(), c.shot, 1e-5f) << c.shot;
        EXPECT_NEAR(cork->GetReturnTime(), c.back, 1e-5f);
        EXPECT_NEAR(cork->GetDistance(), c.distance, 1e-5f);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
    }
    EXPECT_EQ(CorkPotion::PaletteFor(2), 587);
    EXPECT_EQ(CorkPotion::PaletteFor(7), 585);
}

TEST_F(CorkPotionTest, PipeLaidAlongTheSplineAndWithoutOne) {
    ASSERT_TRUE(m_straight.ok);
    CorkPotion* cork = Make({}, m_straight.Get(), kPi);
    ASSERT_EQ(cork->GetPieceCount(), 3);
    EXPECT_TRUE(cork->GetPipeAnim(0)->IsPlaying("pipeCap"));
    EXPECT_TRUE(cork->GetPipeAnim(2)->IsPlaying("pipeHoriz"));
    EXPECT_TRUE(cork->GetBubbleAnim(2)->IsPlaying("pipeHorizBubbles"));
    EXPECT_NEAR(cork->GetBubbleAnim(2)->GetAngle(), kPi, 1e-5f);
    EXPECT_NEAR(cork->GetPipeAnim(1)->GetPosition().x, 6.4f, 1e-4f) << "at the segment's end";
    EXPECT_NE(cork->GetPieceBody(0), nullptr);
    EXPECT_EQ(cork->GetDirection(), CorkPotion::kDir_Left);

    tbLogCapture log;
    CorkPotion* lost = Make({{"PATH", "nowhere"}}, nullptr);
    EXPECT_FALSE(lost->IsValid());
    EXPECT_TRUE(log.Contains("\"PATH\" nowhere names no spline")) << log.Text();
    const tbActorWatch watch(lost);
    m_screen->Frame();
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(CorkPotionTest, ACorkWithACoreNameLaysNoPipeAndStaysWithoutASpline) {
    ASSERT_TRUE(m_straight.ok);
    CorkPotion* cored = Make({{"CORE", "core01"}}, m_straight.Get());
    EXPECT_TRUE(cored->IsValid());
    EXPECT_EQ(cored->GetPieceCount(), 0);
    CorkPotion* bare = Make({{"CORE", "core01"}}, nullptr);
    EXPECT_TRUE(bare->IsValid()) << "its core, not a spline, would run it";
    const tbActorWatch watch(bare);
    m_screen->Frame();
    EXPECT_FALSE(watch.IsLeaving());
    EXPECT_EQ(bare->GetState(), CorkPotion::kState_Idle);
}

TEST_F(CorkPotionTest, AFiredCoreSetsItsCorkOffEachTimeItIsHome) {
    ObjectTestScreen::WriteDecor("decor.anb");
    CorkPotion* cork = Make({{"CORE", "core01"}, {"ANTIC", "0.3"}, {"HOLD_TIME", "0.2"}, {"DISTANCE", "2"}}, nullptr);
    {
        tbLogCapture log;
        Run(0.5f);
        EXPECT_EQ(cork->GetState(), CorkPotion::kState_Idle) << "no core yet";
        EXPECT_TRUE(log.Contains("no level object is named \"core01\"")) << log.Text();
    }
    tbSpawnPoint* point = m_screen->MakePoint(
        {{"animResource", "decor.anb"}, {"animSequence", "closed"}, {"animSequenceTrigger", "open"}},
        tbVector3(20, 0, 0));
    point->SetNameHash(tbHash::hashlittle("core01", 6, kNameHashSeed));
    auto* core = new AnimSequenceTrigger(&m_screen->Env(), point, tbVector3(20, 0, 0), tbVector3(), 0);
    m_screen->Env().AddActor(core);
    Run(0.5f);
    EXPECT_EQ(cork->GetCore(), core) << "found by its spawn name once it is in the level";
    EXPECT_EQ(cork->GetState(), CorkPotion::kState_Idle) << "a core that has not fired holds the cork";

    core->Trigger();
    Run(0.05f);
    EXPECT_EQ(cork->GetState(), CorkPotion::kState_BuildUp);
    const tbVector3 home = cork->GetHomePosition();
    Run(0.3f + 0.1f);
    EXPECT_EQ(cork->GetState(), CorkPotion::kState_Shot);
    Run(0.3f);
    EXPECT_NEAR(cork->GetPosition().x, home.x + 3.2f, 0.05f) << "the shot runs its whole way";
    // Back home and idle, the fired core sets it off again.
    for (int32 i = 0; i < 120 && cork->GetState() != CorkPotion::kState_BuildUp; ++i) m_screen->Frame();
    EXPECT_EQ(cork->GetState(), CorkPotion::kState_BuildUp);
    EXPECT_NEAR(cork->GetPosition().x, home.x, 0.05f);
}

TEST_F(CorkPotionTest, BuildsUpShootsHoldsAndComesBack) {
    for (const bool hidden : {false, true}) {
        ObjectTestScreen::Properties keys = {{"ANTIC", "0.3"}, {"HOLD_TIME", "0.2"}, {"DISTANCE", "2"}};
        if (hidden) keys.push_back({"VISIBLE", ""});
        CorkPotion* cork = Make(keys, m_straight.Get(), 0.0f);
        const tbVector3 home = cork->GetHomePosition();
        Run(0.05f);
        EXPECT_EQ(cork->GetState(), CorkPotion::kState_Idle);
        cork->StartBuildUp();
        Run(0.1f);
        EXPECT_EQ(cork->GetState(), CorkPotion::kState_BuildUp);
        EXPECT_EQ(cork->GetBubblingAnim()->IsVisible(), !hidden);
        EXPECT_EQ(cork->GetPipeAnim(1)->IsVisible(), !hidden);
        Run(0.25f + 0.4f);  // the rest of the build-up, then the shot
        EXPECT_EQ(cork->GetState(), CorkPotion::kState_Shot);
        EXPECT_NEAR(cork->GetPosition().x, home.x + 3.2f, 0.05f) << "out by the distance, to the right";
        EXPECT_FALSE(cork->GetDepenetration()->IsEnabled());
        Run(0.2f + 0.5f);
        EXPECT_EQ(cork->GetState(), CorkPotion::kState_Idle);
        EXPECT_NEAR(cork->GetPosition().x, home.x, 0.05f);
        EXPECT_TRUE(cork->GetDepenetration()->IsEnabled()) << "keeps characters out once home";
        cork->Destroy();
        m_screen->Frame();
    }
}

/// An actor of a chosen type key, with or without the king's strike test.
class Toucher : public tbActor {
public:
    Toucher(tbEnv* env, int32 key) : tbActor(env, nullptr) { SetTypeKey(key); }
};
class Striker : public Toucher, public CorkPotionStriker {
public:
    using Toucher::Toucher;
    bool AcceptsCorkContact(const tbVector3& normal) const override { return normal.y < 0.0f; }
};

TEST_F(CorkPotionTest, ContactsOnThePipeStartIt) {
    const struct {
        const char* what;
        int32 key;
        bool striker;
        uint32 hero;
        bool onPipe;
        tbVector3 normal;
        bool starts;
    } cases[] = {
        {"a crow bomber's potion on the pipe", CorkPotion::kCrowPotionTypeKey, false, 0, true, {0, 1, 0}, true},
        {"the potion on the cork's own body", CorkPotion::kCrowPotionTypeKey, false, 0, false, {0, 1, 0}, false},
        {"the king striking down", CorkPotion::kPlayerTypeKey, true, 3, true, {0, -1, 0}, true},
        {"the king's contact test refuses", CorkPotion::kPlayerTypeKey, true, 3, true, {0, 1, 0}, false},
        {"a player of another campaign", CorkPotion::kPlayerTypeKey, true, 0, true, {0, -1, 0}, false},
        {"a king without a strike test", CorkPotion::kPlayerTypeKey, false, 3, true, {0, -1, 0}, false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        CorkPotion* cork = Make({}, m_straight.Get());
        Run(StruckObjectKit::kFrame);
        Toucher* toucher = c.striker ? new Striker(&m_screen->Env(), c.key) : new Toucher(&m_screen->Env(), c.key);
        tbPhysicsComponentBox2D other(nullptr, nullptr);
        other.SetUserIndex(reinterpret_cast<intptr_t>(toucher));
        tbCollisionContact contact;
        contact.other = &other;
        contact.self = c.onPipe ? cork->GetPieceBody(1) : nullptr;
        contact.normal = c.normal;
        cork->OnCollision(contact);
        Run(StruckObjectKit::kFrame);
        EXPECT_EQ(cork->GetState() == CorkPotion::kState_BuildUp, c.starts) << c.what;
        delete toucher;
        cork->Destroy();
        m_screen->Frame();
    }
    g_saveSlot.uPlayerType = 0;
}

}  // namespace

}  // namespace CorkPotionTests
