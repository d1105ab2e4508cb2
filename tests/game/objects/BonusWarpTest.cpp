// The bonus warp on a gameplay screen: the king's grab test, a whole ride to its "warpTo"
// marker traced state by state, a ride without its marker, the rider chain's offsets and depths
// with its limit of 32, and the warps an owner reveals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/BonusWarp.h"
#include "objects/ObjectClasses.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSampleWarpBundles.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace BonusWarpTests {

namespace {

constexpr int32 kKing = 3;
/// The rider bundle's nodes in units: hands above the sprite's origin, feet below it.
constexpr f32 kHands = 0.8f, kFeet = -0.8f;
/// The warp's own "hangOnHands" node.
constexpr f32 kWarpHands = tbSampleWarpBundles::kWarpHandsY * 0.1f;
const tbVector3 kLanding(30.0f, 4.0f, 0.0f);

void WriteRider() {
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 16, 0xffffffffu), -4.0f, -8.0f);
    w.AddFrameNode(frame, tbAnbBundleWriter::Node::Point("hangOnHands", 0.0f, kHands * 10.0f));
    w.AddFrameNode(frame, tbAnbBundleWriter::Node::Point("hangOnFeet", 0.0f, kFeet * 10.0f));
    const int32 idle = w.AddSequence("idle");
    w.AddSequenceFrame(idle, frame, 1.0f);
    std::string error;
    EXPECT_TRUE(tbToolFiles::Write("rider.anb", w.Build(), &error)) << error;
}

class BonusWarpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        mkdir("objects", 0755);
        std::string error;
        ASSERT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
        WriteRider();
        m_screen = std::make_unique<ObjectTestScreen>();
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint marker;
        marker.name = "landing";
        marker.x = kLanding.x * 10.0f;
        marker.y = -kLanding.y * 10.0f;
        marker.param0 = -1.0f;  // facing left
        level.AddMarker(marker);
        ASSERT_TRUE(level.WriteFile("warp.lvb", &error)) << error;
        m_screen->Env().LoadLevel("warp.lvb");
    }
    void TearDown() override { m_screen.reset(); }

    BonusWarp* Make(tbSpawnPoint* point, const tbVector3& at = tbVector3()) {
        auto* warp = new BonusWarp(&m_screen->Env(), point, at, tbVector3(1.0f, 0.0f, 0.0f), 0.0f);
        m_screen->Env().AddActor(warp);
        return warp;
    }
    /// Frames until the warp leaves the state or `seconds` pass; the seconds it took.
    f32 RunState(BonusWarp* warp, int32 state, f32 seconds) {
        f32 t = 0.0f;
        while (warp->GetState() == state && t < seconds) {
            m_screen->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BonusWarpTest, OnlyAKingInTheBoxThatCanRideIsHandedTheWarp) {
    struct Case {
        int32 type;
        f32 x, y;
        int32 state;
        bool grabs;
    } const cases[] = {
        {kKing, 0.0f, 0.0f, 0, true},    {kKing, 1.7f, 2.8f, 0, true},    {kKing, 1.8f, 0.0f, 0, false},
        {kKing, 0.0f, 2.9f, 0, false},   {0, 0.0f, 0.0f, 0, false},       {kKing, 0.0f, 0.0f, 89, false},
        {kKing, 0.0f, 0.0f, 142, false}, {kKing, 0.0f, 0.0f, 143, false}, {kKing, 0.0f, 0.0f, 27, false},
        {2, 0.0f, 0.0f, 142, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << ", " << c.y << " state " << c.state);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        BonusWarp* warp = Make(nullptr);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(c.x, c.y, 0.0f), 0, c.type);
        m_screen->Frame(kFrame);
        hero->EnterState(c.state);
        hero->SetPosition(tbVector3(c.x, c.y, 0.0f));
        // The first waiting update tests nobody; the second does.
        EXPECT_EQ(hero->GetGrabCount(), 0);
        m_screen->Frame(kFrame);
        EXPECT_EQ(hero->GetGrabCount() > 0, c.grabs);
        EXPECT_EQ(warp->GetRiderPlayer() == hero, c.grabs);
        if (c.grabs) {
            EXPECT_EQ(hero->GetGrabbedWarp(), warp);
        }
    }
}

TEST_F(BonusWarpTest, ARideSinksFliesUpWarpsToTheMarkerArrivesAndLeavesForGood) {
    tbSpawnPoint* point = m_screen->MakePoint({{"warpTo", "landing"}, {"forceCamera", "1"}});
    BonusWarp* warp = Make(point);
    ObjectTestHero* king = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, -1.0f, 0.0f), 0, kKing);
    king->AddSprite("rider.anb");
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    ASSERT_EQ(warp->GetRiderPlayer(), king);

    // Waiting, it bobs 0.2 above and below where it stands, every 2.2 s.
    f32 high = -1.0f;
    for (int32 i = 0; i < 132; ++i) {
        m_screen->Frame(kFrame);
        high = std::max(high, warp->GetPosition().y);
    }
    EXPECT_NEAR(high, 0.2f, 0.01f);
    const tbVector3 start = warp->GetPosition();

    const uint32 sparksBefore = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_FallingSpark);
    warp->StartRide();
    m_screen->Frame(kFrame);
    ASSERT_EQ(warp->GetState(), BonusWarp::kState_Sinking);
    EXPECT_EQ(warp->GetAnim()->GetOffset().z, BonusWarp::kBehindDepth);
    EXPECT_NEAR(RunState(warp, BonusWarp::kState_Sinking, 2.0f), 0.5f, 2.5f * kFrame);
    EXPECT_NEAR(warp->GetPosition().y, start.y - 1.6f, 0.05f);
    ASSERT_EQ(warp->GetState(), BonusWarp::kState_FlyingUp);
    EXPECT_NEAR(RunState(warp, BonusWarp::kState_FlyingUp, 2.0f), 1.0f, 2.5f * kFrame);
    EXPECT_NEAR(warp->GetPosition().y, start.y - 1.6f + 35.2f, 0.1f);
    EXPECT_GT(warp->GetSparkCount(), 0);
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_FallingSpark) - sparksBefore,
              uint32(warp->GetSparkCount()))
        << "each spark falls as a piece of debris";

    // The fade covers the screen, everyone moves to the marker, and it uncovers again.
    ASSERT_EQ(warp->GetState(), BonusWarp::kState_Warping);
    EXPECT_EQ(warp->GetRiderCount(), 1) << "the king hangs from it again";
    EXPECT_TRUE(king->IsFacingLeft()) << "the marker faces left";
    bool moved = false;
    f32 t = 0.0f;
    while (warp->GetState() == BonusWarp::kState_Warping && t < 3.0f) {
        m_screen->Frame(kFrame);
        t += kFrame;
        if (!moved && warp->GetPosition() == kLanding) {
            moved = true;
            EXPECT_TRUE(m_screen->Env().IsWarpFlagSet());
            EXPECT_FALSE(king->IsVisible());
            EXPECT_TRUE(king->HasAnyConditionFlag(0x200));
            EXPECT_EQ(king->GetPosition().x, kLanding.x);
            EXPECT_EQ(m_screen->Camera().GetPosition().x, kLanding.x) << "forceCamera";
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(t, 1.6f, 0.1f) << "out and back in";
    ASSERT_EQ(warp->GetState(), BonusWarp::kState_Arriving);
    EXPECT_FALSE(king->HasAnyConditionFlag(0x200));
    EXPECT_TRUE(king->IsVisible());
    EXPECT_NEAR(warp->GetPosition().y, kLanding.y - 17.6f, 0.1f);
    EXPECT_NEAR(RunState(warp, BonusWarp::kState_Arriving, 2.0f), 1.0f, 2.5f * kFrame);
    EXPECT_NEAR(warp->GetPosition().y, kLanding.y - 17.6f + 4.8f, 0.1f);

    ASSERT_EQ(warp->GetState(), BonusWarp::kState_Leaving);
    EXPECT_TRUE(point->IsRemoved()) << "a used warp does not come back";
    EXPECT_EQ(warp->GetSpawnPoint(), nullptr);
    RunState(warp, BonusWarp::kState_Leaving, 0.9f);
    EXPECT_EQ(warp->GetAnim()->GetOffset().z, BonusWarp::kBehindDepth) << "behind its riders late in the climb";
    EXPECT_GT(warp->GetPosition().x, kLanding.x + 3.0f) << "it drifts right as it goes";
    const tbActorWatch watch(warp);
    int32 frames = 0;
    while (!watch.IsLeaving() && frames++ < 30) m_screen->Frame(kFrame);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(BonusWarpTest, WithoutItsMarkerTheRideEndsWhereTheWarpWent) {
    tbLogCapture log;
    BonusWarp* warp = Make(m_screen->MakePoint({{"warpTo", "nowhere"}}));
    ObjectTestHero::Add(*m_screen, tbVector3(0.0f, -1.0f, 0.0f), 0, kKing);
    m_screen->Frame(kFrame);
    warp->StartRide();
    for (int32 i = 0; i < 200 && warp->GetState() != BonusWarp::kState_Warping; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(warp->GetState(), BonusWarp::kState_Warping);
    EXPECT_TRUE(log.Contains("no marker \"nowhere\""));
    EXPECT_EQ(warp->GetTarget(), warp->GetPosition());
}

TEST_F(BonusWarpTest, RidersHangInAChainFromHandsToFeet) {
    BonusWarp* warp = Make(nullptr, tbVector3(2.0f, 1.0f, 0.0f));
    m_screen->Frame(kFrame);
    std::vector<std::unique_ptr<tbAnimComponent>> riders;
    const tbVector3 local(0.0f, 0.5f, 0.0f);
    for (int32 i = 0; i < 4; ++i) {
        riders.push_back(std::make_unique<tbAnimComponent>(&passWorld));
        riders.back()->SetAnimResource("rider.anb");
        riders.back()->PlaySequence("idle");
        riders.back()->SetOffset(local);
    }
    // The king and three followers: each hangs by its hands from the feet of the one above.
    const tbVector3 base = warp->GetPosition();
    for (int32 pass = 0; pass < 2; ++pass) {
        for (int32 k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "rider " << k << " pass " << pass);
            tbVector3 at;
            ASSERT_TRUE(warp->AttachRider(&at, riders[size_t(k)].get()));
            const f32 offset = -(local.y + kHands) + f32(k) * (kFeet + local.y - kHands - local.y);
            EXPECT_NEAR(warp->GetRiderOffset(k).y, offset, 1e-5f);
            EXPECT_NEAR(at.x, base.x, 1e-5f);
            EXPECT_NEAR(at.y, base.y + offset + kWarpHands, 1e-5f);
            EXPECT_FLOAT_EQ(at.z, -0.01f * f32(k));
        }
    }
    EXPECT_EQ(warp->GetRiderCount(), 4) << "a rider attached again keeps its place";

    // Sinking under the riders the sprite is behind them, and so are they, 2 further back.
    warp->StartRide();
    m_screen->Frame(kFrame);
    tbVector3 at;
    warp->AttachRider(&at, riders[3].get());
    EXPECT_FLOAT_EQ(at.z, -0.03f - 2.0f);

    warp->ClearRiders();
    EXPECT_EQ(warp->GetRiderCount(), 0);
}

TEST_F(BonusWarpTest, TheChainHoldsThirtyTwoRidersAndRefusesMore) {
    BonusWarp* warp = Make(nullptr);
    std::vector<std::unique_ptr<tbAnimComponent>> riders;
    for (int32 i = 0; i < BonusWarp::kMaxRiders + 1; ++i)
        riders.push_back(std::make_unique<tbAnimComponent>(&passWorld));
    tbVector3 at;
    for (int32 i = 0; i < BonusWarp::kMaxRiders; ++i) ASSERT_TRUE(warp->AttachRider(&at, riders[size_t(i)].get())) << i;
    tbLogCapture log;
    at = tbVector3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(warp->AttachRider(&at, riders.back().get()));
    EXPECT_EQ(at, tbVector3(7.0f, 7.0f, 7.0f)) << "the refused rider is not placed";
    EXPECT_EQ(warp->GetRiderCount(), BonusWarp::kMaxRiders);
    EXPECT_TRUE(log.Contains("beyond 32"));
    EXPECT_TRUE(warp->AttachRider(&at, riders[5].get())) << "riders already in the chain still hang";
}

TEST_F(BonusWarpTest, AWarpAnOwnerRevealsRisesOrFlickersIntoPlace) {
    struct Case {
        const char* riseY;
        bool owned;
        int32 first;
        f32 waitsAtY, after;
    } const cases[] = {
        {"2", true, BonusWarp::kState_Rising, 3.2f, 0.6f},
        {nullptr, true, BonusWarp::kState_Revealing, 0.0f, 0.9667f},
        {"2", false, BonusWarp::kState_Waiting, 3.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.riseY ? c.riseY : "-") << (c.owned ? " owned" : ""));
        ObjectTestScreen::Properties properties;
        if (c.riseY) properties.push_back({"riseY", c.riseY});
        tbSpawnPoint* point = m_screen->MakePoint(properties);
        if (c.owned) point->SetOwner(m_screen->MakePoint({}));
        BonusWarp* warp = Make(point);
        m_screen->Frame(kFrame);
        EXPECT_EQ(warp->GetState(), c.first);
        const f32 took = RunState(warp, c.first, 2.0f);
        EXPECT_EQ(warp->GetState(), BonusWarp::kState_Waiting);
        if (c.first != BonusWarp::kState_Waiting) {
            EXPECT_NEAR(took, c.after, 2.5f * kFrame);
        }
        EXPECT_NEAR(warp->GetStart().y, c.waitsAtY, 0.05f);
        EXPECT_TRUE(warp->GetAnim()->IsVisible());
        warp->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame(kFrame);
    }
}

TEST_F(BonusWarpTest, TheFactoryBuildsItForType366FacingByTheExtents) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbSpawnPoint* point = m_screen->MakePoint({{"secret", "1"}});
    tbActor* left =
        EntityFactory::Create(&m_screen->Env(), point, 366, tbVector3(), tbVector3(-1.0f, 0.0f, 0.0f), 0.0f, 0, 0);
    auto* warp = dynamic_cast<BonusWarp*>(left);
    ASSERT_NE(warp, nullptr);
    EXPECT_TRUE(warp->IsFacingLeft());
    EXPECT_TRUE(warp->IsSecret());
    delete left;
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace BonusWarpTests
