// The ghost hunt room on a gameplay screen: dark while a ghost's spawn point lives in its room,
// the flicker step by step once the last one goes (1 s, 0.5 s for the alchemist), the palette
// swaps by the layers' places, a room already cleared, the count waiting for the camera, the
// king's sealed room sliding its walls in and out, the alchemist's level end, and the room's
// bad keys (missing, unknown, too many, out of range).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/MuseumStage.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/GhostHuntRoom.h"
#include "objects/ObjectClasses.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace GhostHuntRoomTests {

namespace {

constexpr int32 kLayerCount = 6;
const char* const kLayers[kLayerCount] = {"G0", "G1", "G2", "G3", "G4", "G5"};

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class GhostHuntRoomTest : public ::testing::Test {
protected:
    void SetUp() override { Open(0); }
    void TearDown() override {
        m_screen.reset();
        tbGameFlow::Reset();
        g_sessionManager.SetMuseumStage(0);
    }
    /// A screen for a campaign: room 0 around the origin and room 1 right of it, a ghost's
    /// spawn point in room 0 and another in room 1, and the room's wall layer.
    void Open(uint32 hero) {
        m_screen.reset();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = hero;
        std::vector<ObjectTestScreen::LayerSpec> layers = {{"PF_MAIN", 0.0f, 0.0f, false}};
        for (const char* name : kLayers) layers.push_back({name, 0.0f, 5.0f, true});
        m_screen = std::make_unique<ObjectTestScreen>(0, layers);
        m_screen->Camera().AddRoomBounds(tbShape(tbVector3(), 20.0f, 12.0f, 10.0f), 1, false);
        m_screen->Camera().AddRoomBounds(tbShape(tbVector3(40.0f, 0.0f, 0.0f), 20.0f, 12.0f, 10.0f), 2, false);
        m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(), 20.0f, 12.0f, 10.0f));
        tbLevelWriter level;
        auto ghost = [&](const char* name, uint16 type, f32 x) {
            tbLevelWriter::SpawnPoint p;
            p.name = name;
            p.x = x * 10.0f;
            p.type = type;
            level.AddSpawnPoint(p);
        };
        ghost("ghost", GhostHuntRoom::kGhostType, 5.0f);
        ghost("far_ghost", GhostHuntRoom::kGhostType, 45.0f);
        ghost("guard", GhostHuntRoom::kGuardTypes[1], 6.0f);
        level.AddCollisionLayer({"walls", 0x1, 0x2, {{-190, -100, 16, 200, 0, 0}}});
        std::string error;
        ASSERT_TRUE(level.WriteFile("ghosts.lvb", &error)) << error;
        m_screen->Env().LoadLevel("ghosts.lvb");
    }
    ObjectTestScreen::Properties Keys(int32 index, int32 layers) const {
        ObjectTestScreen::Properties keys = {{"INDEX", std::to_string(index)}};
        for (int32 i = 0; i < layers; ++i) keys.push_back({i == 0 ? "LAYER" : "LAYER" + std::to_string(i), kLayers[i]});
        return keys;
    }
    GhostHuntRoom* Make(const ObjectTestScreen::Properties& keys) {
        m_point = m_screen->MakePoint(keys);
        auto* room = new GhostHuntRoom(&m_screen->Env(), m_point, tbVector3(-5.0f, 0.0f, 0.0f));
        m_screen->Env().AddActor(room);
        return room;
    }
    void Kill(const char* ghost) { m_screen->Env().GetSpawnManager()->FindSpawnPoint(ghost)->MarkRemoved(); }
    uint32 Swap(int32 layer) const { return m_screen->Layers().GetLayerPaletteSwap(m_screen->Layer(kLayers[layer])); }
    f32 RunWhile(GhostHuntRoom* room, int32 state, f32 seconds) {
        f32 t = 0.0f;
        while (room->GetState() == state && t < seconds) {
            m_screen->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(GhostHuntRoomTest, TheLightsSwapEachLayersPaletteByItsPlace) {
    GhostHuntRoom* room = Make(Keys(0, kLayerCount));
    ASSERT_EQ(room->GetLayerCount(), uint32(kLayerCount));
    // Places 0 and 1 of every four are lit by swap 1, places 2 and 3 by swap 0.
    const uint32 lit[kLayerCount] = {1, 1, 0, 0, 1, 1};
    for (const bool on : {true, false, true}) {
        room->SetLights(on);
        EXPECT_EQ(room->AreLightsOn(), on);
        EXPECT_EQ(ControllerLight::GetDefaultColor(),
                  ControllerLight::FilterColor(on ? GhostHuntRoom::kLightOnColor : GhostHuntRoom::kLightOffColor));
        for (int32 i = 0; i < kLayerCount; ++i)
            EXPECT_EQ(Swap(i), on ? lit[i] : 1 - lit[i]) << i << (on ? " on" : " off");
    }
}

TEST_F(GhostHuntRoomTest, TheLastGhostGoneTheLightsFlickerOnEverFaster) {
    struct Case {
        uint32 hero;
        const char* ghost;
        f32 period;
    } const cases[] = {{0, "ghost", 1.0f}, {2, "ghost", 1.0f}, {1, "guard", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero);
        Open(c.hero);
        GhostHuntRoom* room = Make(Keys(2, 2));
        // One ghost left: the room stays dark.
        for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
        EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Dark);
        EXPECT_EQ(room->CountGhosts(), 1);
        EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, 0u);

        Kill(c.ghost);
        const f32 noticed = RunWhile(room, GhostHuntRoom::kState_Dark, 1.0f);
        EXPECT_LE(noticed, GhostHuntRoom::kCheckPeriod + 1.5f * kFrame) << "the next check notices it";
        ASSERT_EQ(room->GetState(), GhostHuntRoom::kState_Flicker);
        EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, 1u << 2);

        // Each step lasts 0.06 s less 0.025 s over the whole flicker; the lights toggle at each.
        std::vector<f32> toggles;
        bool lights = room->AreLightsOn();
        f32 t = 0.0f;
        while (room->GetState() == GhostHuntRoom::kState_Flicker && t < 2.0f) {
            m_screen->Frame(kFrame);
            t += kFrame;
            if (room->AreLightsOn() != lights) {
                lights = room->AreLightsOn();
                toggles.push_back(t);
                if (room->GetState() == GhostHuntRoom::kState_Flicker) {
                    EXPECT_NEAR(room->GetFlickerTimer(), 0.06f - t / c.period * 0.025f, 1e-4f);
                }
            }
        }
        EXPECT_NEAR(t, c.period, 1.5f * kFrame);
        ASSERT_GE(toggles.size(), 4u);
        EXPECT_LE(toggles.back() - toggles[toggles.size() - 2], toggles[1] - toggles[0]) << "ever faster";
        EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Lit);
        EXPECT_TRUE(room->AreLightsOn());
        // The alchemist's museum is drawn the other way round.
        EXPECT_EQ(Swap(0), c.hero == 1 ? 0u : 1u);
    }
}

TEST_F(GhostHuntRoomTest, AClearedRoomStartsLitAndCountsNoGhosts) {
    g_saveSlot.uGhostRoomsCleared = 1u << 3;
    GhostHuntRoom* room = Make(Keys(3, 2));
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Lit);
    EXPECT_TRUE(room->AreLightsOn());
    EXPECT_EQ(Swap(0), 1u);
}

TEST_F(GhostHuntRoomTest, GhostsAreCountedOnlyWhileTheCameraHoldsTheRoom) {
    GhostHuntRoom* room = Make(Keys(0, 1));
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(40.0f, 0.0f, 0.0f), 20.0f, 12.0f, 10.0f));
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    EXPECT_FALSE(room->IsCameraInRoom());
    EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Dark);
    // Back in the room the check is overdue: the ghost's end is seen in the next frame.
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(), 20.0f, 12.0f, 10.0f));
    Kill("ghost");
    m_screen->Frame(kFrame);
    EXPECT_TRUE(room->IsCameraInRoom());
    EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Flicker);
}

TEST_F(GhostHuntRoomTest, TheKingsRoomSlidesItsWallsInUntilTheGhostsAreGone) {
    Open(3);
    ObjectTestScreen::Properties keys = Keys(1, 2);
    keys.push_back({"offset", "2"});
    keys.push_back({"offset1", "-1"});
    keys.push_back({"COLLISION_LAYER", "walls"});
    GhostHuntRoom* room = Make(keys);
    ObjectTestHero* king = ObjectTestHero::Add(*m_screen, tbVector3(-19.0f, -8.0f, 0.0f), 0, 3);
    const tbLevel* level = m_screen->Env().GetLevel();
    tbPhysicsComponentBox2D* wall = level->GetLayerBodies(level->FindLayerIndex("walls"))[0];
    m_screen->Frame(kFrame);
    ASSERT_EQ(room->GetState(), GhostHuntRoom::kState_Sealed);
    EXPECT_EQ(wall->GetCategoryBits(), 0x1u);
    EXPECT_FALSE(king->IsInputEnabled()) << "a hero at the entrance is walked in";
    RunWhile(room, GhostHuntRoom::kState_Sealed, 0.4f);
    EXPECT_NEAR(m_screen->Layers().GetLayerOffset(m_screen->Layer("G0")).y, 3.2f, 1e-4f);
    EXPECT_NEAR(m_screen->Layers().GetLayerOffset(m_screen->Layer("G1")).y, -1.6f, 1e-4f);
    king->SetPosition(tbVector3(0.0f, -8.0f, 0.0f));
    m_screen->Frame(kFrame);
    EXPECT_TRUE(king->IsInputEnabled()) << "inside, the hero has control again";

    Kill("ghost");
    RunWhile(room, GhostHuntRoom::kState_Sealed, 1.0f);
    ASSERT_EQ(room->GetState(), GhostHuntRoom::kState_Unsealing);
    EXPECT_EQ(wall->GetCategoryBits(), 0u);
    EXPECT_NEAR(RunWhile(room, GhostHuntRoom::kState_Unsealing, 1.0f), GhostHuntRoom::kSlideTime, 1.5f * kFrame);
    EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Unsealed);
    EXPECT_NEAR(m_screen->Layers().GetLayerOffset(m_screen->Layer("G0")).y, 0.0f, 1e-4f);
}

TEST_F(GhostHuntRoomTest, TheAlchemistsLitRoomEndsTheLevelAndRestartsItOnce) {
    for (const int32 before : {0, 2}) {
        SCOPED_TRACE(before);
        GoToState(GAMESTATE_PLAINS);
        Open(1);
        g_saveSlot.uProgressFlags = 1;  // the story's first bit is there
        g_sessionManager.SetMuseumStage(before);
        GhostHuntRoom* room = Make(Keys(0, 2));
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, -8.0f, 0.0f));
        Kill("guard");
        RunWhile(room, GhostHuntRoom::kState_Dark, 1.0f);
        ASSERT_EQ(room->GetState(), GhostHuntRoom::kState_Flicker);
        EXPECT_FALSE(hero->IsInputEnabled());
        EXPECT_TRUE(g_saveSlot.HasProgressFlags(GhostHuntRoom::kLevelEndProgressFlag));
        RunWhile(room, GhostHuntRoom::kState_Flicker, 1.0f);
        ASSERT_EQ(room->GetState(), GhostHuntRoom::kState_Lit);
        for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Celebrate);
        EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone);
        for (int32 i = 0; i < 60 * 12 && tbGameFlow::GetNextState() == tbGameFlow::kGameStateNone; ++i) {
            m_screen->Frame(kFrame);
        }
        EXPECT_EQ(hero->GetCampaignSoundCount(), 1);
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_PLAINS) << "the level again";
        EXPECT_EQ(g_sessionManager.GetMuseumStage(), before >= 2 ? 7 : 2);
        for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
        EXPECT_EQ(g_sessionManager.GetMuseumStage(), before >= 2 ? 7 : 2) << "moved on once";
        EXPECT_EQ(hero->GetCampaignSoundCount(), 1);
    }
}

TEST_F(GhostHuntRoomTest, BadKeysAreLoggedAndARoomWithoutItsKeysIsNotBuilt) {
    struct Case {
        ObjectTestScreen::Properties keys;
        uint32 hero;
        bool built;
        uint32 persist;
        const char* logged;
    } const cases[] = {
        {{{"LAYER", "G0"}}, 0, false, 1, "no \"INDEX\""},
        {{{"INDEX", "1"}}, 0, false, 1, "no \"LAYER\""},
        {{{"INDEX", "32"}, {"LAYER", "G0"}}, 2, false, 1, "not a room of 0 to 31"},
        {{{"INDEX", "-1"}, {"LAYER", "G0"}}, 2, false, 1, "not a room of 0 to 31"},
        {{{"INDEX", "31"}, {"LAYER", "G0"}}, 2, true, 0, nullptr},
        {{{"INDEX", "4"}, {"LAYER", "G0"}}, 0, false, 13, nullptr},
        {{{"INDEX", "4"}, {"LAYER", "G0"}}, 1, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front().first + "=" + c.keys.front().second + " hero " + std::to_string(c.hero));
        Open(c.hero);
        tbLogCapture log;
        GhostHuntRoom* room = Make(c.keys);
        EXPECT_EQ(room->IsDestroyPending(), !c.built);
        EXPECT_EQ(m_point->GetPersistMode(), c.persist);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
    }
}

TEST_F(GhostHuntRoomTest, UnknownLayersKeepTheirPlaceAndTheTablesStopAtTwelve) {
    tbLogCapture log;
    ObjectTestScreen::Properties keys = {
        {"INDEX", "0"},        {"LAYER", "G0"}, {"LAYER1", "NOPE"}, {"LAYER2", "G2"}, {"COLLISION_LAYER", "nothing"},
        {"PARTNER", "partner"}};
    GhostHuntRoom* room = Make(keys);
    EXPECT_TRUE(log.Contains("no layer \"NOPE\""));
    EXPECT_TRUE(log.Contains("no collision layer \"nothing\""));
    EXPECT_TRUE(log.Contains("no partner \"partner\""));
    ASSERT_EQ(room->GetLayerCount(), 3u);
    EXPECT_EQ(room->GetLayer(1), -1);
    EXPECT_EQ(room->GetLayer(2), m_screen->Layer("G2"));
    room->SetLights(true);
    EXPECT_EQ(Swap(2), 0u) << "G2 keeps place 2";

    // Seven names of its own and seven more: a thirteenth is reported and left out.
    ObjectTestScreen::Properties many = {{"INDEX", "1"}};
    for (int32 i = 0; i <= GhostHuntRoom::kMaxNumberedKeys; ++i) {
        many.push_back({i == 0 ? "LAYER" : "LAYER" + std::to_string(i), kLayers[i % kLayerCount]});
    }
    log.Clear();
    GhostHuntRoom* full = Make(many);
    full->ReadLayers(m_point);
    EXPECT_EQ(full->GetLayerCount(), uint32(GhostHuntRoom::kMaxLayers));
    EXPECT_TRUE(log.Contains("more than 12 layers"));
}

TEST_F(GhostHuntRoomTest, TheFactoryBuildsItForType174) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbActor* actor = EntityFactory::Create(&m_screen->Env(), m_screen->MakePoint(Keys(0, 1)), 174, tbVector3(),
                                           tbVector3(), 0.0f, 0, 0);
    EXPECT_NE(dynamic_cast<GhostHuntRoom*>(actor), nullptr);
    delete actor;
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace GhostHuntRoomTests
