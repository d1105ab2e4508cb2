// The spline controller: configurations from markers, rest, warning and move traces, snap
// start, START and DEFAULT, the shuffled order and its peek, filters, spawn refusals and the
// limits on connections.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "anim/tbSplineComponent.h"
#include "core/tbHash.h"
#include "framework/gkEnv.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineController.h"
#include "player/EntitySplineParams.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "world/tbGameCamera.h"

namespace EntitySplineControllerTests {

namespace {

class PathRider : public tbActor {
public:
    PathRider(tbEnv* env, tbSpawnPoint* point) : tbActor(env, point) {
        m_path = new EntitySplineComponent(this, EntitySplineParams());
        AddComponent(m_path, true);
    }
    EntitySplineComponent* m_path;
};

class EntitySplineControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        // The rider's nodes: 0 at x 0, 1 at x 2.5, 2 at x 5, 3 at x 7.5; the marker
        // "noRider" names no node for it and "broken" is not in the level.
        ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(),
                                         {{"track", {{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}}}},
                                         {{"cfgA", {{"rider", "1"}}},
                                          {"cfgB", {{"rider", "3"}}},
                                          {"cfgC", {{"rider", "2"}}},
                                          {"cfgFar", {{"rider", "9"}}},
                                          {"noRider", {{"other", "2"}}}}));
        m_kit = std::make_unique<SplineLevelKit>(m_screen->Env());
    }
    EntitySplineController* Controller(const SplineLevelKit::Properties& keys, const std::string& name = "ctrl") {
        auto* c =
            new EntitySplineController(&m_screen->Env(), m_kit->MakePoint(name, keys), tbVector3(), tbVector3(1, 1, 1));
        m_screen->AddToScreen(c);
        return c;
    }
    PathRider* Rider(const std::string& controller = "ctrl", const std::string& name = "rider") {
        auto* r =
            new PathRider(&m_screen->Env(), m_kit->MakePoint(name, {{"PATH", "track"}, {"CONTROLLER", controller}}));
        m_screen->AddToScreen(r);
        return r;
    }
    static f32 NodeX(int32 node) { return node >= 4 ? 10.0f : 2.5f * f32(node); }
    static int32 RiderNode(const EntitySplineController* c, int32 config) { return c->GetConfig(config)->m_nodes[0]; }
    void Frame() { m_screen->Frame(1.0f / 60.0f); }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) Frame();
    }

    tbGLTestContext m_gl;
    // The kit's spawn points outlive the screen, whose actors point at them until it goes.
    std::unique_ptr<SplineLevelKit> m_kit;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(EntitySplineControllerTest, RestsWarnsMovesAndRestsAgain) {
    EntitySplineController* c = Controller({{"TIME", "1"},
                                            {"TIME_MOVE", "0.5"},
                                            {"SHAKE_START", "0.25"},
                                            {"SHAKE_END", "0.3"},
                                            {"CONFIG1", "cfgA"},
                                            {"CONFIG2", "cfgB"},
                                            {"START", "1"}});
    PathRider* r = Rider();
    EXPECT_EQ(c->GetToConfig(), 1);
    EXPECT_EQ(c->GetFromConfig(), 1);
    Frame();
    EXPECT_EQ(r->m_path->GetController(), c);
    EXPECT_EQ(c->GetConnectionsCount(), 1);
    EXPECT_EQ(c->GetCullMode(), 2);
    Run(0.5f);
    EXPECT_NEAR(r->GetPosition().x, NodeX(3), 1e-3f) << "rests at the START configuration";
    EXPECT_FALSE(r->m_path->IsControllerWarning());

    const int32 shakesBefore = m_screen->Camera().GetShakeCount();
    bool warned = false;
    while (c->GetState() == EntitySplineController::kState_Resting) {
        Frame();
        warned = warned || r->m_path->IsControllerWarning();
        ASSERT_LT(c->GetTimeInState(), 1.1f);
    }
    EXPECT_TRUE(warned) << "the last SHAKE_START seconds of rest warn";
    Frame();
    EXPECT_EQ(m_screen->Camera().GetShakeCount(), shakesBefore + 1) << "the warning shake on starting a move";
    Run(0.25f - 1.0f / 60.0f);
    EXPECT_EQ(c->GetFromConfig(), 1);
    const int32 to = c->GetToConfig();
    const f32 halfway = NodeX(3) + (NodeX(RiderNode(c, to)) - NodeX(3)) * 0.5f;
    EXPECT_NEAR(r->GetPosition().x, halfway, 0.15f);
    Run(0.35f);
    EXPECT_EQ(c->GetState(), EntitySplineController::kState_Resting);
    Frame();
    EXPECT_NEAR(r->GetPosition().x, NodeX(RiderNode(c, to)), 1e-3f);
}

TEST_F(EntitySplineControllerTest, SnapStartTeleportsOnlyTheFirstPlacement) {
    Controller({{"CONFIG1", "cfgB"}, {"SNAP_START", ""}}, "snap");
    Controller({{"CONFIG1", "cfgB"}}, "glide");
    PathRider* snapped = Rider("snap", "rider");
    PathRider* glided = Rider("glide", "rider");
    EXPECT_TRUE(snapped->m_path->IsSnapPending());
    Frame();
    EXPECT_NEAR(snapped->GetPosition().x, NodeX(3), 1e-4f);
    EXPECT_FALSE(snapped->m_path->IsSnapPending()) << "only the first placement teleports";
    EXPECT_TRUE(glided->m_path->IsSnapPending()) << "without SNAP_START every placement moves by velocity";
    EXPECT_NEAR(glided->GetPosition().x, NodeX(3), 1e-3f);
}

TEST_F(EntitySplineControllerTest, StartAndDefaultOutsideTheRangeAreIgnored) {
    const struct {
        const char* start;
        int32 want;
    } cases[] = {{"0", 0}, {"2", 2}, {"3", -1}, {"-1", -1}, {"99", -1}};
    int32 n = 0;
    for (const auto& c : cases) {
        tbLogCapture log;
        EntitySplineController* ctrl =
            Controller({{"CONFIG1", "cfgA"}, {"CONFIG2", "cfgB"}, {"CONFIG3", "cfgC"}, {"START", c.start}},
                       "c" + std::to_string(n++));
        ASSERT_EQ(ctrl->GetConfigCount(), 3);
        if (c.want >= 0) {
            EXPECT_EQ(ctrl->GetToConfig(), c.want) << c.start;
        } else {
            EXPECT_GE(ctrl->GetToConfig(), 0) << c.start;
            EXPECT_LT(ctrl->GetToConfig(), 3) << c.start;
        }
        EXPECT_EQ(ctrl->GetFromConfig(), ctrl->GetToConfig());
        EXPECT_EQ(log.Contains("START"), c.start[0] == '3' || c.start[0] == '9') << c.start;
    }
}

TEST_F(EntitySplineControllerTest, MissingMarkersAndNodesGiveNodeZeroAndFarNodesClampToTheEnd) {
    tbLogCapture log;
    EntitySplineController* c =
        Controller({{"CONFIG1", "noRider"}, {"CONFIG2", "broken"}, {"CONFIG3", "cfgFar"}, {"START", "0"}});
    EXPECT_TRUE(log.Contains("broken"));
    PathRider* r = Rider();
    Frame();
    ASSERT_EQ(c->GetConnectionsCount(), 1);
    EXPECT_EQ(RiderNode(c, 0), 0);
    EXPECT_EQ(RiderNode(c, 1), 0);
    EXPECT_EQ(RiderNode(c, 2), 9);
    EXPECT_NEAR(r->GetPosition().x, 0.0f, 1e-4f);
    // A node past the path's four segments places the rider at the end of the path.
    EXPECT_NEAR(r->m_path->GetMover()->ValueAtNodes(1.0f, 0, 9), 1.0f, 1e-6f);
}

TEST_F(EntitySplineControllerTest, ThePeekedNextConfigurationIsTheOneTaken) {
    EntitySplineController* c = Controller({{"CONFIG1", "cfgA"}, {"CONFIG2", "cfgB"}, {"CONFIG3", "cfgC"}});
    std::vector<int32> taken;
    for (int32 i = 0; i < 30; ++i) {
        const int32 peeked = c->GetNextConfig();
        c->AdvanceConfig();
        EXPECT_EQ(c->GetToConfig(), peeked) << "pick " << i;
        EXPECT_EQ(c->GetFromConfig(), c->GetToConfig());
        taken.push_back(c->GetToConfig());
    }
    // The first pick was made at construction, so rounds of three start at the third pick;
    // each round takes every configuration once.
    for (size_t round = 2; round + 3 <= taken.size(); round += 3) {
        const std::set<int32> seen(taken.begin() + long(round), taken.begin() + long(round) + 3);
        EXPECT_EQ(seen.size(), 3u) << "round from pick " << round;
    }
}

TEST_F(EntitySplineControllerTest, FiltersSkipRejectedConfigurationsAndRejectingAllKeepsTheCurrent) {
    EntitySplineController* c =
        Controller({{"CONFIG1", "cfgA"}, {"CONFIG2", "cfgB"}, {"CONFIG3", "cfgC"}, {"START", "2"}});
    c->SetConfigFilter([](const EntitySplineController*, int32 config) { return config == 1; });
    for (int32 i = 0; i < 12; ++i) {
        c->PickConfig();
        EXPECT_NE(c->GetToConfig(), 1);
    }
    c->SetConfigFilter([](const EntitySplineController*, int32) { return true; });
    const int32 before = c->GetToConfig();
    c->PickConfig();
    EXPECT_EQ(c->GetToConfig(), before);
}

TEST_F(EntitySplineControllerTest, WithoutConfigurationsOrRunningItNeverMovesOnItsOwn) {
    EntitySplineController* empty = Controller({{"TIME", "0.1"}}, "empty");
    PathRider* r = Rider("empty");
    EntitySplineController* held = Controller({{"TIME", "0.1"}, {"CONFIG1", "cfgA"}, {"CONFIG2", "cfgB"}}, "held");
    held->SetRunning(false);
    Run(2.0f);
    EXPECT_EQ(empty->GetState(), EntitySplineController::kState_Resting);
    EXPECT_EQ(held->GetState(), EntitySplineController::kState_Resting);
    f32 blend = -1.0f;
    int32 from = -1, to = -1;
    empty->GetConnectionState(r->m_path->GetConnection(), &blend, &from, &to);
    EXPECT_EQ(blend, 0.0f);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    EXPECT_NEAR(r->GetPosition().x, 0.0f, 1e-5f);
    empty->RequestState(EntitySplineController::kState_Moving);
    Run(0.2f);
    EXPECT_EQ(empty->GetState(), EntitySplineController::kState_Resting) << "nothing to move to";

    // An owner that holds the controller moves it when it asks.
    held->RequestState(EntitySplineController::kState_Moving);
    Run(0.2f);
    EXPECT_EQ(held->GetState(), EntitySplineController::kState_Moving);
}

TEST_F(EntitySplineControllerTest, AllowsSpawnRefusesTheCurrentAndNextNodes) {
    EntitySplineController* c =
        Controller({{"CONFIG1", "cfgA"}, {"CONFIG2", "cfgB"}, {"CONFIG3", "cfgC"}, {"START", "0"}});
    Rider();
    Frame();
    const int32 current = RiderNode(c, c->GetToConfig());
    const int32 next = RiderNode(c, c->GetNextConfig());
    int32 other = 1;
    while (other == current || other == next) ++other;
    const struct {
        SplineLevelKit::Properties keys;
        bool want;
    } cases[] = {
        {{}, true},
        {{{"CONTROLLER_CHECK", "stranger"}, {"CONTROLLER_REFUSE_1", std::to_string(current)}}, true},
        {{{"CONTROLLER_CHECK", "rider"}, {"CONTROLLER_REFUSE_1", std::to_string(current)}}, false},
        {{{"CONTROLLER_CHECK", "rider"},
          {"CONTROLLER_REFUSE_1", std::to_string(other)},
          {"CONTROLLER_REFUSE_2", std::to_string(next)}},
         false},
        {{{"CONTROLLER_CHECK", "rider"}, {"CONTROLLER_REFUSE_1", std::to_string(other)}}, true},
        // The numbering stops at the first gap.
        {{{"CONTROLLER_CHECK", "rider"}, {"CONTROLLER_REFUSE_2", std::to_string(current)}}, true},
    };
    int32 n = 0;
    for (const auto& k : cases) {
        EXPECT_EQ(c->AllowsSpawn(m_kit->MakePoint("spawn", k.keys)), k.want) << "case " << n;
        ++n;
    }
}

TEST_F(EntitySplineControllerTest, ConnectionsAndCodeConfigurationsHaveLimits) {
    EntitySplineController* c = Controller({{"CONFIG1", "cfgA"}});
    for (int32 i = 0; i < EntitySplineController::kConnectionsMax; ++i) EXPECT_EQ(c->Connect(uint32(i + 1)), i);
    tbLogCapture log;
    EXPECT_EQ(c->Connect(99u), -1);
    EXPECT_TRUE(log.Contains("connections"));
    EXPECT_EQ(c->GetConnectionsCount(), EntitySplineController::kConnectionsMax);

    c->ReserveConfigs(2);
    int32 nodes[EntitySplineConfig::kNodes] = {};
    nodes[0] = 2;
    EXPECT_TRUE(c->AddConfig(nodes));
    nodes[0] = 3;
    EXPECT_TRUE(c->AddConfig(nodes));
    EXPECT_FALSE(c->AddConfig(nodes));
    EXPECT_EQ(c->GetConfigCount(), 2);
    c->AdvanceConfig();
    EXPECT_EQ(c->GetConfig(c->GetToConfig())->m_nodes[0], c->GetToConfig() + 2);
}

}  // namespace

}  // namespace EntitySplineControllerTests
