// The ending scenes played frame by frame at 1/60 s in small fixture levels: the cast stands
// about a floor, each member an NPC of the cinema cast's bundle found by its NPC name or by
// the name of its spawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/SunfelRuzezeLavaProjectile.h"
#include "core/tbHash.h"
#include "cutscenes/CinemaEventDevoveFlybyAlchemyLab.h"
#include "cutscenes/CinemaEventDevoveFlybyCinderCitadel.h"
#include "cutscenes/CinemaEventDevoveFlybyDeathVillage.h"
#include "cutscenes/CinemaEventDevoveFlybyGearworkSpire.h"
#include "cutscenes/CinemaEventDevoveFlybySkyGalleon.h"
#include "cutscenes/CinemaEventEndingD4D.h"
#include "cutscenes/CinemaEventFlybyAlchemyLab.h"
#include "cutscenes/CinemaEventFlybyBrassNarwhal.h"
#include "cutscenes/CinemaEventFlybyCinderCitadel.h"
#include "cutscenes/CinemaEventFlybyDeathVillage.h"
#include "cutscenes/CinemaEventFlybyGearworkSpire.h"
#include "cutscenes/CinemaEventFlybySkyGalleon.h"
#include "cutscenes/CinemaEventFlybyStart.h"
#include "cutscenes/CinemaEventFlybyVuvavaruv.h"
#include "cutscenes/CinemaEventZovaFlybyArmory.h"
#include "cutscenes/CinemaEventZovaFlybyBrassNarwhal.h"
#include "cutscenes/CinemaEventZovaFlybyCardHouse.h"
#include "cutscenes/CinemaEventZovaFlybyHallOfLaurels.h"
#include "cutscenes/CinemaEventZovaFlybyHawfel.h"
#include "cutscenes/CinemaEventZovaFlybyHouse.h"
#include "cutscenes/CinemaEventZovaFlybyStart.h"
#include "cutscenes/CinemaEventZovaFlybyTowerHub.h"
#include "cutscenes/CinemaEventZovaFlybyVevavuzu.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPost.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPre.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/CinemaSceneTable.h"
#include "enemies/SlimeClone.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzuCrown.h"
#include "heroes/RidizoZedoveBomb.h"
#include "npc/BushPopupBehavior.h"
#include "npc/DigPileCinemaBehavior.h"
#include "npc/GhostMover.h"
#include "npc/NPCBigGhostBehavior.h"
#include "npc/NPCGhostBehavior.h"
#include "framework/SessionManager.h"
#include "npc/NPCEntity.h"
#include "towns/AirshipBow.h"
#include "objects/AnimTile.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "objects/BallToy.h"
#include "objects/Chest.h"
#include "objects/CoinFlip.h"
#include "objects/PotionPillar.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleCinemaCast.h"
#include "tbToolFiles.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleTreasure.h"
#include "tbSampleZovaHero.h"

namespace CinemaScenesTests {

namespace {

constexpr f32 kDt = 1.0f / 60.0f;
constexpr f32 kFloorTop = 0.0f;

class CinemaScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        std::string error;
        ASSERT_TRUE(tbSampleCinemaCast::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, kFloorTop);
    }
    void TearDown() override {
        m_scene.reset();
        m_screen.reset();
        g_saveSlot = SaveData();
    }

    gkEnv* Env() { return &m_screen->Env(); }
    /// A cast member: an NPC of the cast's bundle, with an NPC name and a spawn name when given.
    NPCEntity* Cast(const char* npcName, const char* spawnName, f32 x, f32 y = kFloorTop) {
        ObjectTestScreen::Properties keys = {{"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}};
        if (npcName) keys.push_back({"npcName", npcName});
        const tbVector3 at(x, y, 0.0f);
        tbSpawnPoint* point = m_screen->MakePoint(keys, at);
        if (spawnName) point->SetNameHash(tbHash::HashString(spawnName));
        auto* npc = new NPCEntity(Env(), point, at);
        m_screen->AddToScreen(npc);
        npc->SetCullMode(tbActor::kCull_Never);
        return npc;
    }
    template <class Scene>
    Scene* Make() {
        auto* scene = new Scene(Env(), nullptr);
        m_scene.reset(scene);
        return scene;
    }
    /// One frame of the level, then the scene's own update, as the controller runs it.
    void Frame() {
        m_screen->Frame(kDt);
        if (m_scene) m_scene->Update(kDt);
    }
    /// Frames until `done` holds, at most `frames`; answers whether it held.
    template <typename Done>
    bool FramesUntil(Done done, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) Frame();
    }
    /// One frame as the controller runs a state-driven scene: the level, the scene's state
    /// machine, then its own update.
    void StateFrame() {
        m_screen->Frame(kDt);
        if (!m_scene) return;
        m_scene->GetStateMachine().Update(kDt);
        m_scene->Update(kDt);
    }
    bool Markers(const std::vector<SplineLevelKit::Marker>& markers) {
        return SplineLevelKit::Load(m_screen->Env(), {}, markers);
    }
    /// A fresh level and save for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<CinemaEvent> m_scene;
};

TEST(CinemaSceneTableTest, EachEndingLevelBuildsItsHerosSceneAndALevelWithoutOneBuildsNothing) {
    const struct {
        int32 state;
        uint32 hero;
        const char* scene;
    } cases[] = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL, 0, "CinemaEventFlybyAlchemyLab"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LC, 0, "CinemaEventFlybyCinderCitadel"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM, 0, "CinemaEventFlybySkyGalleon"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT, 0, "CinemaEventFlybyGearworkSpire"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV, 1, "CinemaEventDevoveFlybyDeathVillage"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL, 1, "CinemaEventDevoveFlybyAlchemyLab"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LC, 1, "CinemaEventDevoveFlybyCinderCitadel"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM, 1, "CinemaEventDevoveFlybySkyGalleon"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT, 1, "CinemaEventDevoveFlybyGearworkSpire"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV, 0, "CinemaEventFlybyDeathVillage"},
        {GAMESTATE_CINEMA_ENDING_D4D, 1, "CinemaEventEndingD4D"},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 0, "CinemaEventCampfirePre"},
        // Heroes other than the alchemist, the reaper and the king play the first hero's ending.
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT, 7, "CinemaEventFlybyGearworkSpire"},
        {GAMESTATE_CINEMA_ENDING_D4D, 0, nullptr},
        {GAMESTATE_CINEMA_ENDING_FLYBY_END, 0, nullptr},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL, 2, "DevedidSceneAlchemyLab"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LC, 2, nullptr},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, 3, "CinemaEventZovaFlybyVevavuzu"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW, 3, "CinemaEventZovaFlybyBrassNarwhal"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, 3, "CinemaEventZovaFlybyTowerHub"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, 3, "CinemaEventZovaFlybyCardHouse"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, 0, nullptr},
    };
    for (const auto& c : cases) {
        const CinemaSceneTable::Row* row = CinemaSceneTable::Find(c.state, c.hero);
        if (!c.scene) {
            EXPECT_EQ(row, nullptr) << c.state << " " << c.hero;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.state << " " << c.hero;
        EXPECT_STREQ(row->sceneName, c.scene);
    }
    tbLogCapture log;
    EXPECT_EQ(CinemaSceneTable::Build(GAMESTATE_CINEMA_ENDING_FLYBY_END, 0, nullptr, nullptr, tbVector3()), nullptr);
    EXPECT_TRUE(log.Contains("no ending scene for game state 318"));
}

TEST_F(CinemaScenesTest, EveryScenePlaysInALevelWithoutItsCastAndNeverTouchesAMissingMember) {
    tbLogCapture log;
    for (int32 i = 0; i < CinemaSceneTable::GetRowCount(); ++i) {
        const CinemaSceneTable::Row& row = CinemaSceneTable::GetRow(i);
        if (!row.make) continue;
        SCOPED_TRACE(row.sceneName);
        m_scene.reset(row.make(Env(), nullptr, tbVector3()));
        ASSERT_NE(m_scene, nullptr);
        // 30 s at a tenth of a second: past every scene's timed steps.
        for (int32 f = 0; f < 300; ++f) {
            m_screen->Frame(0.1f);
            m_scene->Update(0.1f);
        }
        m_scene.reset();
    }
}

TEST_F(CinemaScenesTest, CinderCitadelTheKnightHopsSevenTimesTheLastOneLongThenLeapsAndTheLadderDrops) {
    NPCEntity* sfk = Cast("sfk", nullptr, -16.0f);
    Cast("celebrate", nullptr, -18.0f);
    Cast("adventurer", nullptr, -19.0f);
    auto* scene = Make<CinemaEventFlybyCinderCitadel>();
    std::vector<f32> lengths;
    int32 crowdSetOffAtHop = -1;
    tbVector3 start;
    for (int32 f = 0; f < 60 * 20 && scene->GetHopStep() == 0; ++f) {
        Frame();
        const bool hopping = scene->GetHopTarget().x != scene->GetHopStart().x;
        if (hopping && (lengths.empty() || !(scene->GetHopStart() == start))) {
            start = scene->GetHopStart();
            lengths.push_back(scene->GetHopTarget().x - start.x);
            if (crowdSetOffAtHop < 0 && scene->GetCrowdState(0) == 1) crowdSetOffAtHop = int32(lengths.size());
        }
    }
    ASSERT_EQ(lengths.size(), 7u);
    for (int32 i = 0; i < 6; ++i) EXPECT_NEAR(lengths[i], 2.4f, 1e-4f) << i;
    EXPECT_NEAR(lengths[6], 5.6f, 1e-4f);
    EXPECT_EQ(scene->GetHopCount(), 6);
    EXPECT_EQ(crowdSetOffAtHop, 4) << "the crowd sets off as the fourth hop starts";
    EXPECT_EQ(scene->GetCrowdCount(), 2);

    // The leap up and the drop back onto the last hop's target, then the ladder moves.
    ASSERT_TRUE(FramesUntil([&] { return scene->GetHopStep() >= 5; }, 60 * 5));
    EXPECT_NEAR(sfk->GetPosition().y, scene->GetHopTarget().y, 1e-4f);
    EXPECT_TRUE(scene->IsLadderMoving());
    ASSERT_TRUE(FramesUntil([&] { return scene->GetHopStep() == 6; }, 61));
    EXPECT_EQ(scene->GetCrowdState(0), 3);
    EXPECT_EQ(scene->GetCrowdState(1), 3);
}

TEST_F(CinemaScenesTest, AlchemyLabTheBottlesFlyInExactlyOneFrameOnceTheMasterHoldsHisTransform) {
    for (const char* name : {"magicGal", "devove", "potionMaster", "fiposk", "clone"}) Cast(name, nullptr, 0.0f);
    auto* scene = Make<CinemaEventFlybyAlchemyLab>();
    std::vector<int32> bottleFrames;
    int32 lastBottles = 0;
    for (int32 f = 0; f < 60 * 8; ++f) {
        Frame();
        if (scene->GetBottleCount() != lastBottles) {
            bottleFrames.push_back(f);
            lastBottles = scene->GetBottleCount();
        }
    }
    EXPECT_EQ(bottleFrames.size(), 1u);
    EXPECT_EQ(lastBottles, 2);
    EXPECT_EQ(scene->GetTransformStep(), 3);
}

TEST_F(CinemaScenesTest, DevoveDeathVillageTheDevedidDivesRummagesOnceLiftsTheChestAndLeaves) {
    std::string error;
    ASSERT_TRUE(tbSampleTreasure::WriteBundles(".", &error)) << error;
    tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(4.0f, 0.8f, 0.0f));
    point->SetNameHash(tbHash::HashString("chest"));
    auto* chest = new Chest(Env(), point, tbVector3(4.0f, 0.8f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), false, 0);
    m_screen->AddToScreen(chest);
    NPCEntity* devedid = Cast(nullptr, "devedid", -10.0f, 8.0f);
    auto* scene = Make<CinemaEventDevoveFlybyDeathVillage>();

    // Step times: the dive after 7 s, and the steps of fixed length after it.
    std::vector<std::pair<int32, int32>> changes;
    int32 step = 0;
    bool lifted = false;
    tbActorRef watch;
    watch.Set(chest);
    tbVector3 chestAtLeave;
    for (int32 f = 1; f <= 60 * 16; ++f) {
        Frame();
        lifted = lifted || (watch.Get() && chest->GetState() == Chest::kState_Lift);
        if (scene->GetStep() != step) {
            step = scene->GetStep();
            changes.push_back({step, f});
            if (step == 6 && watch.Get()) chestAtLeave = chest->GetPosition();
        }
    }
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0].first, 1);
    EXPECT_NEAR(changes[0].second, 421, 1) << "the clock passes 7 s about the 421st frame";
    EXPECT_EQ(changes[1].first, 2);
    EXPECT_NEAR(changes[1].second - changes[0].second, 75, 1) << "the glide takes 1.25 s";
    EXPECT_EQ(scene->GetShakeCount(), 1) << "the rummage shakes once, when frame 20 comes";
    EXPECT_TRUE(lifted) << "the chest is asked for its lift";
    EXPECT_EQ(changes[5].first, 6);
    // The last glide ends at the chest + (-20.8, 10): up and to the left.
    EXPECT_NEAR(devedid->GetPosition().x, chestAtLeave.x - 20.8f, 1e-3f);
    EXPECT_NEAR(devedid->GetPosition().y, chestAtLeave.y + 10.0f, 1e-3f);
}

TEST_F(CinemaScenesTest, DevoveCinderCitadelFiresItsFirstShotsAtOnceAndItsFirstClonesAFifthOfASecondLater) {
    Cast(nullptr, "sunfel", 0.0f);
    Cast(nullptr, "devove", -6.0f);
    Cast(nullptr, "vudi", -8.0f);
    auto* scene = Make<CinemaEventDevoveFlybyCinderCitadel>();
    ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 2; }, 60 * 14));
    EXPECT_EQ(scene->GetShotCount(), 0);
    Frame();
    EXPECT_EQ(scene->GetShotCount(), 2) << "the shot timer starts at 0";
    EXPECT_EQ(scene->GetCloneCount(), 0);
    ASSERT_NE(scene->GetLavaStream(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return scene->GetCloneCount() > 0; }, 60));
    EXPECT_EQ(scene->GetCloneCount(), CinemaEventDevoveFlybyCinderCitadel::kClonesPerRain);
    EXPECT_GE(scene->GetShotCount(), 4);
    EXPECT_FALSE(tbRootChildren::OfClass<SlimeClone>(*Env()).empty());
    EXPECT_FALSE(tbRootChildren::OfClass<SunfelRuzezeLavaProjectile>(*Env()).empty());
}

TEST_F(CinemaScenesTest, DevoveSkyGalleonReactsOnceAndOnlyWhenTheCaptainIsOnScreenAfterThirteenSeconds) {
    NPCEntity* dvk = Cast("dvk", nullptr, 30.0f);
    NPCEntity* table = Cast("table", nullptr, 32.0f);
    auto* scene = Make<CinemaEventDevoveFlybySkyGalleon>();
    Frames(60 * 14);
    EXPECT_FALSE(scene->HasReacted()) << "the captain is off screen";
    m_screen->MoveCamera(30.0f, 0.0f);
    Frames(2);
    EXPECT_TRUE(scene->HasReacted());
    EXPECT_TRUE(dvk->GetAnim()->IsPlaying("awkward"));
    EXPECT_TRUE(table->GetAnim()->IsPlaying("awkward"));
    dvk->GetAnim()->PlaySequence("idle", -1, 1.0f, true);
    Frames(60 * 14);
    EXPECT_TRUE(dvk->GetAnim()->IsPlaying("idle")) << "the reaction comes only once";
}

TEST_F(CinemaScenesTest, DevoveGearworkSpireThePillarsHangDropToOneLineAndRiseWithTheRiders) {
    NPCEntity* pumbis = Cast(nullptr, "pumbis", 0.0f);
    Cast(nullptr, "devove", 30.0f);
    Cast(nullptr, "vudi", -30.0f);
    auto* scene = Make<CinemaEventDevoveFlybyGearworkSpire>();
    Frame();
    std::vector<f32> hungAt;
    for (int32 i = 0; i < CinemaEventDevoveFlybyGearworkSpire::kPillarCount; ++i) {
        ASSERT_NE(scene->GetPillar(i), nullptr) << i;
        hungAt.push_back(scene->GetPillar(i)->GetPosition().y);
    }
    EXPECT_NEAR(scene->GetPillar(1)->GetPosition().x - scene->GetPillar(0)->GetPosition().x, 8.0f, 1e-4f);
    Frames(30);
    // The first rise by each pillar's own offset has run (0.1 s): the tops stand unevenly.
    EXPECT_NE(scene->GetPillar(0)->GetPosition().y, scene->GetPillar(5)->GetPosition().y);
    ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 1; }, 60 * 12));
    Frames(100);
    const f32 line = scene->GetPillar(0)->GetPosition().y;
    for (int32 i = 1; i < CinemaEventDevoveFlybyGearworkSpire::kPillarCount; ++i) {
        EXPECT_NEAR(scene->GetPillar(i)->GetPosition().y, line, 1e-3f) << i;
    }
    EXPECT_NEAR(line, hungAt[0] - 16.8f, 1e-3f);
    EXPECT_NEAR(pumbis->GetPosition().y, kFloorTop, 1e-3f) << "the pumbis lands back on his spawn height";
    ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 3; }, 60 * 2));
    EXPECT_TRUE(scene->IsRunning());
    EXPECT_NE(scene->GetVelocity().x, 0.0f) << "he starts running in that same update";
}

TEST_F(CinemaScenesTest, FlybyStartTakesAtMostFifteenVillagersAndBringsTheColoursBackASecondApart) {
    // Twenty villagers, each name twice in the search: only fifteen are taken, each once.
    for (int32 i = 0; i < 20; ++i) Cast(i % 2 ? "run" : "runOff", nullptr, -10.0f + f32(i));
    auto* scene = Make<CinemaEventFlybyStart>();
    std::vector<std::pair<uint32, int32>> swaps;
    int32 steps = 0;
    for (int32 f = 1; f <= 60 * 18; ++f) {
        Frame();
        if (scene->GetPaletteStepCount() != steps) {
            steps = scene->GetPaletteStepCount();
            swaps.push_back({scene->GetPaletteSwap(), f});
        }
    }
    EXPECT_EQ(scene->GetVillagerCount(), CinemaEventFlybyStart::kMaxVillagers);
    for (int32 i = 0; i < scene->GetVillagerCount(); ++i) {
        for (int32 j = i + 1; j < scene->GetVillagerCount(); ++j)
            EXPECT_NE(scene->GetVillager(i), scene->GetVillager(j));
    }
    ASSERT_EQ(swaps.size(), 5u);
    for (int32 i = 0; i < 5; ++i) EXPECT_EQ(swaps[size_t(i)].first, uint32(4 - i)) << i;
    EXPECT_NEAR(swaps[0].second, 12 * 60 + 1, 1) << "the first frame after 12 s";
    for (size_t i = 1; i < swaps.size(); ++i) EXPECT_NEAR(swaps[i].second - swaps[i - 1].second, 60, 1) << i;
    EXPECT_TRUE(scene->HasCelebrated());
}

TEST_F(CinemaScenesTest, D4DTheBossIsSteeredToEachMarkInTurnByTheClock) {
    const NPCEntity* first = Cast(nullptr, "first", -6.0f);
    Cast(nullptr, "second", 0.0f);
    const NPCEntity* third = Cast(nullptr, "third", 6.0f);
    const NPCEntity* ririr = Cast(nullptr, "ririr", 12.0f);
    // The boss comes only into the alchemist's ending.
    EXPECT_EQ(Make<CinemaEventEndingD4D>()->GetBoss(), nullptr);
    g_saveSlot.uPlayerType = 1;
    auto* scene = Make<CinemaEventEndingD4D>();
    ASSERT_NE(scene->GetBoss(), nullptr);
    const auto each = [](f32 d) { return tbVector3(d, d, d); };
    // The walk point in the frame that ends at each time.
    const struct {
        int32 frame;
        tbVector3 target;
    } cases[] = {
        {150, first->GetPosition() + each(2.4f)},    // 2.5 s: over the first mark
        {176, third->GetPosition() + each(2.976f)},  // 2.93 s: the third
        {270, ririr->GetPosition() + each(-3.2f)},   // 4.5 s: at the rival
        {330, tbVector3()},                          // 5.5 s: stopped before the slash
    };
    int32 frame = 0;
    for (const auto& c : cases) {
        while (frame < c.frame) {
            Frame();
            ++frame;
        }
        const tbVector3 at = scene->GetBoss()->GetWalkPoint();
        EXPECT_NEAR(at.x, c.target.x, 1e-3f) << c.frame;
        EXPECT_NEAR(at.y, c.target.y, 1e-3f) << c.frame;
    }
    Frames(60 * 7);
    EXPECT_EQ(scene->GetStep(), 7) << "the slashes and the throw are done; he celebrates";
}

TEST_F(CinemaScenesTest, DeathVillageTheHeroPassesLeftRightLeftThrowsOneBallAndSummons) {
    NPCEntity* hero = Cast("gk", nullptr, 8.0f, 2.0f);
    Cast("vudi", nullptr, 14.0f);
    auto* scene = Make<CinemaEventFlybyDeathVillage>();
    // The hover only moves him up and down: each pass runs from where the last one ended.
    std::vector<f32> sides;
    int32 passes = 0;
    f32 lastX = hero->GetPosition().x;
    size_t balls = 0;
    for (int32 f = 0; f < 60 * 20; ++f) {
        Frame();
        // Just after 8.2 s the ball is in the air.
        if (f == 510) balls = tbRootChildren::OfClass<BallToy>(*Env()).size();
        if (scene->GetPassCount() != passes) {
            passes = scene->GetPassCount();
            sides.push_back(hero->GetPosition().x - lastX);
            lastX = hero->GetPosition().x;
        }
    }
    ASSERT_EQ(sides.size(), 3u);
    EXPECT_LT(sides[0], -19.0f) << "left";
    EXPECT_GT(sides[1], 19.0f) << "right";
    EXPECT_LT(sides[2], -19.0f) << "left";
    EXPECT_TRUE(scene->HasSpawnedBall());
    EXPECT_EQ(balls, 1u);
    EXPECT_TRUE(scene->HasCrowdReacted());
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("summonClosed"));
}

TEST_F(CinemaScenesTest, DevoveAlchemyLabGreetsAndLaunchesSideBySideAndTheHopperStaysOnTheGroundOnceLanded) {
    Cast(nullptr, "zidev", -10.0f);
    Cast(nullptr, "falkes", -4.0f);
    NPCEntity* first = Cast(nullptr, "launch_1", 6.0f);
    NPCEntity* second = Cast(nullptr, "launch_2", 2.0f);
    Cast(nullptr, "operator", 0.0f);
    auto* scene = Make<CinemaEventDevoveFlybyAlchemyLab>();
    int32 firstLaunch = -1, greeting = -1, landed = -1;
    bool heartsSeen = false;
    for (int32 f = 1; f <= 60 * 20; ++f) {
        Frame();
        if (firstLaunch < 0 && scene->GetLaunchCount() == 1) firstLaunch = f;
        if (greeting < 0 && scene->GetGreetingStep() == 1) greeting = f;
        heartsSeen = heartsSeen || scene->GetHearts();
        if (landed < 0 && scene->IsAirborne() && second->GetPosition().y <= CinemaCast::GetSpawnPosition(first).y)
            landed = f;
        if (landed >= 0 && scene->GetStep() < 4) {
            EXPECT_NEAR(second->GetPosition().y, CinemaCast::GetSpawnPosition(first).y, 1e-4f) << f;
        }
    }
    EXPECT_NEAR(firstLaunch, 13 * 60 + 1, 1) << "the first launch 13 s after the first update";
    EXPECT_NEAR(greeting, int32(14.5f * 60) + 1, 1) << "the greeting 14.5 s after it";
    EXPECT_TRUE(heartsSeen);
    EXPECT_EQ(scene->GetHearts(), nullptr) << "the hearts are gone after their blink";
    EXPECT_GT(landed, 0) << "launch_2 jumped and landed";
    EXPECT_EQ(scene->GetLaunchCount(), 2);
    EXPECT_EQ(scene->GetStep(), 6);
}

TEST_F(CinemaScenesTest, SkyGalleonTheCaptainLaughsAfterElevenSecondsThenTheDancersFlipAndTheHorseSlowsToAQuarter) {
    NPCEntity* dvk = Cast("dvk", nullptr, 0.0f);
    const char* names[] = {"flower", "lady", "hifen", "sambis", "horse"};
    NPCEntity* cast[CinemaEventFlybySkyGalleon::kSlotCount] = {};
    for (int32 i = 0; i < CinemaEventFlybySkyGalleon::kSlotCount; ++i)
        cast[i] = Cast(names[i], nullptr, -4.0f + 2.0f * f32(i));
    auto* scene = Make<CinemaEventFlybySkyGalleon>();
    Frames(2);
    EXPECT_TRUE(cast[CinemaEventFlybySkyGalleon::kSlot_Lady]->GetAnim()->IsPlaying("smilingIdle"));
    EXPECT_TRUE(cast[CinemaEventFlybySkyGalleon::kSlot_Sambis]->GetAnim()->IsPlaying("excited"));
    ASSERT_TRUE(FramesUntil([&] { return scene->GetSubStep() == 1; }, 60 * 12));
    EXPECT_TRUE(dvk->GetAnim()->IsPlaying("attackIntro"));
    ASSERT_TRUE(FramesUntil([&] { return scene->IsDancing(); }, 60 * 5));
    EXPECT_TRUE(dvk->GetAnim()->IsPlaying("attackLaugh"));

    // Two seconds of dance: every flip draws a new speed, the horse's a quarter of the others'.
    const int32 dancers[] = {CinemaEventFlybySkyGalleon::kSlot_Flower, CinemaEventFlybySkyGalleon::kSlot_Lady,
                             CinemaEventFlybySkyGalleon::kSlot_Horse};
    int32 flips[CinemaEventFlybySkyGalleon::kSlotCount] = {};
    int32 lastNoteFrame = -100, shortestGap = 1000;
    for (int32 f = 0; f < 120; ++f) {
        f32 before[CinemaEventFlybySkyGalleon::kSlotCount];
        for (int32 i : dancers) before[i] = scene->GetFlipTimer(i);
        const tbVector3 horseAt = cast[CinemaEventFlybySkyGalleon::kSlot_Horse]->GetPosition();
        // A dancer moves at its old speed in the frame it flips: the horse is slow from the next.
        const bool horseSlowed = flips[CinemaEventFlybySkyGalleon::kSlot_Horse] > 0;
        const int32 notes = scene->GetNoteCount();
        Frame();
        if (scene->GetNoteCount() != notes) {
            EXPECT_EQ(scene->GetNoteCount(), notes + 1) << "one note a frame at most";
            shortestGap = std::min(shortestGap, f - lastNoteFrame);
            lastNoteFrame = f;
        }
        for (int32 i : dancers) {
            if (scene->GetFlipTimer(i) <= before[i]) continue;
            const bool horse = i == CinemaEventFlybySkyGalleon::kSlot_Horse;
            ++flips[i];
            EXPECT_GE(scene->GetSpeed(i), horse ? 0.5f : 2.0f) << i;
            EXPECT_LE(scene->GetSpeed(i), horse ? 1.25f : 5.0f) << i;
        }
        if (horseSlowed) {
            const f32 moved = std::fabs(cast[CinemaEventFlybySkyGalleon::kSlot_Horse]->GetPosition().x - horseAt.x);
            EXPECT_LE(moved, 1.25f * kDt + 1e-4f) << "frame " << f;
        }
    }
    for (int32 i : dancers) EXPECT_GE(flips[i], 4) << i;
    EXPECT_GT(scene->GetNoteCount(), 0);
    EXPECT_GE(shortestGap, 2) << "notes come at most every thirtieth of a second";
}

TEST_F(CinemaScenesTest, GearworkSpireThePumbisJumpsBackLandsAndTripsWhileTheRobotNeverPassesItsTopSpeed) {
    using Spire = CinemaEventFlybyGearworkSpire;
    const char* names[] = {"boy", "girl", "armorer", "gorvin", "pumbis", "pumbisBot"};
    NPCEntity* cast[Spire::kSlotCount] = {};
    for (int32 i = 0; i < Spire::kSlotCount; ++i) cast[i] = Cast(names[i], nullptr, -3.0f + f32(i));
    auto* scene = Make<Spire>();
    Frames(2);
    EXPECT_FALSE(cast[Spire::kSlot_Robot]->GetAnim()->IsVisible());
    const f32 landingY = cast[Spire::kSlot_Pumbis]->GetPosition().y - 0.8f;
    bool boltSeen = false;
    std::vector<int32> subStepFrames;
    for (int32 f = 0; f < 60 * 16 && scene->GetSubStep() < 5; ++f) {
        const int32 sub = scene->GetSubStep();
        const bool wasBolting = scene->AreKidsBolting();
        // The camera follows the pumbis: the scene acts only while he is on screen.
        m_screen->MoveCamera(cast[Spire::kSlot_Pumbis]->GetPosition().x, 0.0f);
        Frame();
        if (scene->GetSubStep() != sub) subStepFrames.push_back(f);
        EXPECT_LE(std::fabs(scene->GetVelocity(Spire::kSlot_Robot).x), Spire::kRobotTopSpeed + 1e-4f) << "frame " << f;
        if (wasBolting) {
            boltSeen = true;
            EXPECT_EQ(scene->GetVelocity(Spire::kSlot_Boy).x, 8.0f);
            EXPECT_EQ(scene->GetVelocity(Spire::kSlot_Girl).x, 5.0f);
        }
        if (sub == 2 && scene->GetSubStep() == 2) {
            EXPECT_NEAR(cast[Spire::kSlot_Pumbis]->GetPosition().y, landingY, 1e-4f);
        }
    }
    ASSERT_EQ(scene->GetSubStep(), 5);
    EXPECT_TRUE(boltSeen);
    ASSERT_EQ(subStepFrames.size(), 5u);
    // Three frames ran before the loop's first: the two above and the one that found the cast.
    EXPECT_NEAR(f32(subStepFrames[0] + 3) * kDt, 9.0f, 1.5f * kDt) << "the jump back comes at nine seconds";
    EXPECT_NEAR(subStepFrames[4] - subStepFrames[3], 24, 1) << "the trip lasts 0.4 s";
    EXPECT_TRUE(cast[Spire::kSlot_Pumbis]->GetAnim()->IsPlaying("tripLand"));
    EXPECT_TRUE(cast[Spire::kSlot_Robot]->GetAnim()->IsVisible());
    EXPECT_EQ(scene->GetVelocity(Spire::kSlot_Pumbis).x, 0.0f);
    EXPECT_TRUE(cast[Spire::kSlot_Armorer]->GetAnim()->IsPlaying("idle") ||
                cast[Spire::kSlot_Armorer]->GetAnim()->IsPlaying("timeOut"));
}

TEST_F(CinemaScenesTest, VuvavaruvTheSweeperShakesHisFistAndTheAlchemistsKingLandsAndThrowsExactlyOneCrown) {
    for (uint32 hero : {0u, 1u}) {
        SCOPED_TRACE(hero);
        if (hero != 0) Restart();
        g_saveSlot.uPlayerType = hero;
        std::string error;
        ASSERT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
        NPCEntity* zvk = Cast("zvk", nullptr, -2.0f);
        Cast("vudi", nullptr, 2.0f);
        Cast("devove", nullptr, 4.0f);
        NPCEntity* king = Cast("zova", nullptr, 0.0f, 6.0f);
        auto* scene = Make<CinemaEventFlybyVuvavaruv>();
        if (hero == 0) {
            Frames(60 * 10 - 5);
            EXPECT_EQ(scene->GetStep(), 0);
            ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 1; }, 10));
            EXPECT_TRUE(zvk->GetAnim()->IsPlaying("washingFloorOutro"));
            ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 2; }, 60 * 5));
            EXPECT_TRUE(zvk->GetAnim()->IsPlaying("shakeFist"));
        } else {
            ASSERT_TRUE(FramesUntil([&] { return scene->GetStep() == 2; }, 60 * 12));
            EXPECT_NEAR(king->GetPosition().y, 6.0f - 2.4f, 1e-4f) << "he lands 2.4 below his spawn point";
            Frames(60 * 10);
            EXPECT_TRUE(scene->HasThrownCrown());
            EXPECT_EQ(tbRootChildren::OfClass<DoroDoduzuCrown>(*Env()).size(), 1u);
        }
    }
}

TEST_F(CinemaScenesTest, BrassNarwhalTheBagLeavesFirstThenTheFishRunsAndTossesItsPropOverTheSide) {
    const struct {
        uint32 hero;
        int32 kind;
        f32 speedX;
    } cases[] = {{0, CoinFlip::kKind_Coin, 16.0f}, {1, CoinFlip::kKind_Bomb, 22.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        if (&c != cases) Restart();
        g_saveSlot.uPlayerType = c.hero;
        NPCEntity* bag = Cast("bag", nullptr, 0.0f);
        NPCEntity* fish = Cast(c.hero == 1 ? "devove" : "fish", nullptr, 3.0f);
        Cast("vudi", nullptr, -3.0f);
        Cast("rirozudo", nullptr, 6.0f);
        auto* scene = Make<CinemaEventFlybyBrassNarwhal>();
        // The actors who walk out of the view are culled: watch them rather than hold them.
        const tbActorRef bagRef(bag);
        const tbActorRef fishRef(fish);
        f32 fishLeftAt = -1.0f;
        f32 tossAt = -1.0f;
        for (int32 f = 0; f < 60 * 16; ++f) {
            const f32 fishX = fishRef ? fishRef->GetPosition().x : 0.0f;
            Frame();
            if (fishLeftAt < 0.0f && fishRef && fishRef->GetPosition().x < fishX - 1e-4f)
                fishLeftAt = scene->GetSceneTime();
            if (tossAt < 0.0f && scene->GetTossedKind() >= 0) {
                tossAt = scene->GetSceneTime();
                const auto props = tbRootChildren::OfClass<CoinFlip>(*Env());
                ASSERT_EQ(props.size(), 1u);
                EXPECT_EQ(props[0]->GetKind(), c.kind);
                EXPECT_NEAR(props[0]->GetVelocity().x, c.speedX, 1e-3f);
            }
        }
        EXPECT_TRUE(!bagRef || bagRef->GetPosition().x < -1.0f) << "the bag walked off to the left";
        EXPECT_NEAR(fishLeftAt, 11.0f, 0.05f);
        EXPECT_NEAR(tossAt, 12.25f, 0.05f);
        EXPECT_LE(tbRootChildren::CountOfClass<CoinFlip>(*Env()), 1) << "one prop in all";
        EXPECT_EQ(scene->GetTossedKind(), c.kind);
        if (c.hero == 1) {
            ASSERT_NE(scene->GetExclamation(), nullptr);
            EXPECT_TRUE(scene->GetExclamation()->IsVisible()) << "the rirozudo is startled at fifteen seconds";
        }
    }
}

// ---- the king's ending --------------------------------------------------------------------------

TEST_F(CinemaScenesTest, KingScenesPlayWithoutTheirCastAndStayStillForAnotherHero) {
    for (const uint32 hero : {uint32(kPlayerType_Zova), uint32(kPlayerType_Gorvin)}) {
        for (int32 i = 0; i < CinemaSceneTable::GetRowCount(); ++i) {
            const CinemaSceneTable::Row& row = CinemaSceneTable::GetRow(i);
            if (row.hero != uint32(kPlayerType_Zova)) continue;
            SCOPED_TRACE(row.sceneName);
            g_saveSlot.uPlayerType = hero;
            m_scene.reset(row.make(Env(), nullptr, tbVector3()));
            ASSERT_NE(m_scene, nullptr);
            for (int32 f = 0; f < 300; ++f) {
                m_screen->Frame(0.1f);
                m_scene->GetStateMachine().Update(0.1f);
                m_scene->Update(0.1f);
            }
            if (hero != uint32(kPlayerType_Zova)) {
                EXPECT_EQ(m_scene->GetStep(), 0) << "another hero's save plays nothing";
                EXPECT_LE(m_scene->GetStateMachine().GetState(), 0);
            }
            m_scene.reset();
        }
    }
}

TEST_F(CinemaScenesTest, KingBrassNarwhalRunsItsStatesByTheTableAndNeverEntersSeven) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    auto* boss = new RirozudoRuzezeBoss(Env(), nullptr, tbVector3(4.0f, kFloorTop, 0.0f));
    m_screen->AddToScreen(boss);
    auto* scene = Make<CinemaEventZovaFlybyBrassNarwhal>();
    std::vector<std::pair<int32, f32>> entered;   // state, scene time on entry
    std::vector<std::pair<int32, f32>> requests;  // boss state, scene time of the request
    int32 lastCount = 0;
    for (int32 f = 0; f < 60 * 25; ++f) {
        StateFrame();
        const int32 state = scene->GetStateMachine().GetState();
        if (entered.empty() || entered.back().first != state) entered.push_back({state, scene->GetTime()});
        if (boss->GetRequestCount() != lastCount) {
            lastCount = boss->GetRequestCount();
            requests.push_back({boss->GetRequestedState(), scene->GetTime()});
        }
        if (state == 2) {
            EXPECT_TRUE(boss->HasEXLook()) << "the thumbs down shows the EX look";
        }
    }
    EXPECT_EQ(scene->GetBoss(), boss);
    EXPECT_EQ(scene->GetFish(), nullptr) << "a level without the fish leaves its requests undone";
    const int32 path[] = {0, 1, 2, 3, 4, 5, 6, 8, 9};
    ASSERT_EQ(entered.size(), TB_ARRAY_SIZE(path));
    // Each state lasts its time (one frame of slack for the switch).
    const f32 lengths[] = {2.75f, 2.7f, 1.0f, 3.0f, 1.8333334f, 2.0f, 1.5f, 4.0f};
    for (size_t i = 0; i < entered.size(); ++i) {
        EXPECT_EQ(entered[i].first, path[i]) << i;
        if (i + 1 < entered.size()) {
            EXPECT_NEAR(entered[i + 1].second - entered[i].second, lengths[i], 2.5f * kDt) << "state " << path[i];
        }
    }
    const f32 state3 = entered[3].second, state4 = entered[4].second;
    const struct {
        int32 state;
        f32 at;
    } expected[] = {{54, entered[1].second}, {56, state3 + 1.2f},     {57, state4 + 0.46666667f},
                    {59, entered[5].second}, {40, entered[6].second}, {60, entered[7].second}};
    ASSERT_EQ(requests.size(), TB_ARRAY_SIZE(expected));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].first, expected[i].state) << i;
        EXPECT_NEAR(requests[i].second, expected[i].at, 2.5f * kDt) << expected[i].state;
    }
}

TEST_F(CinemaScenesTest, KingTowerHubTheBossDashesOnceAtEachTimeAndAimsByTheStepsClock) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    const tbVector3 run1(10.0f, kFloorTop, 0.0f), run2(20.0f, kFloorTop, 0.0f);
    ASSERT_TRUE(Markers({{"devedid", {}, tbVector3(2.0f, kFloorTop, 0.0f)}, {"run_1", {}, run1}, {"run_2", {}, run2}}));
    NPCEntity* bone = Cast("bone", nullptr, -4.0f);
    NPCEntity* apple = Cast("apple", nullptr, -8.0f);
    auto* scene = Make<CinemaEventZovaFlybyTowerHub>();
    DaveravEruzarEXBoss* boss = scene->GetBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->GetPosition().x, 2.0f, 1e-5f);
    EXPECT_TRUE(boss->IsCinematic());
    EXPECT_TRUE(boss->IsAnimHidden());
    EXPECT_EQ(boss->GetRequestedState(), 53);

    Frames(4);
    ASSERT_NE(scene->GetAppleMover(), nullptr) << "the apple sets off after a thirtieth of a second";
    EXPECT_NEAR(apple->GetPosition().x, -8.0f + 6.4f, 0.3f) << "moved 6.4 to the right to walk back";
    for (int32 f = 0; f < 60 * 10 && scene->GetStep() == 0; ++f) Frame();
    EXPECT_NE(scene->GetBoneMover(), nullptr);
    EXPECT_EQ(boss->GetRequestedState(), 54) << "ready before the run";
    EXPECT_NEAR(bone->GetPosition().x, -4.0f + 16.0f, 1e-3f) << "the bone carrier reached his place";
    EXPECT_NEAR(apple->GetPosition().x, -8.0f, 1e-3f) << "the apple carrier walked back";
    EXPECT_TRUE(CinemaCast::IsPlaying(bone, "carryBonesIdle"));

    // Steps 1 to 3: each dash comes once, with its countdown; the target follows the clock.
    std::vector<std::pair<int32, f32>> dashes;         // step, countdown
    std::vector<std::pair<int32, tbVector3>> targets;  // step after the change, the new target
    int32 count = boss->GetRequestCount();
    for (int32 f = 0; f < 60 * 6 && scene->GetStep() < 4; ++f) {
        const int32 step = scene->GetStep();
        Frame();
        if (boss->GetRequestCount() != count) {
            count = boss->GetRequestCount();
            if (boss->GetRequestedState() == DaveravEruzarEXBoss::kState_Dash) {
                dashes.push_back({step, boss->GetDashCountdown()});
            }
        }
        if (targets.empty() || !(targets.back().second == boss->GetTargetPoint())) {
            targets.push_back({scene->GetStep(), boss->GetTargetPoint()});
        }
    }
    ASSERT_EQ(scene->GetStep(), 4);
    EXPECT_EQ(boss->GetRequestedState(), 55);
    EXPECT_EQ(boss->GetTargetPoint(), tbVector3()) << "stopped at the end";
    const std::pair<int32, f32> expectedDashes[] = {{1, 1.0f / 30.0f}, {2, 0.13333334f}, {3, 0.13333334f}};
    ASSERT_EQ(dashes.size(), TB_ARRAY_SIZE(expectedDashes));
    for (size_t i = 0; i < dashes.size(); ++i) {
        EXPECT_EQ(dashes[i].first, expectedDashes[i].first) << i;
        EXPECT_NEAR(dashes[i].second, expectedDashes[i].second, 1e-6f) << i;
    }
    const tbVector3 past = run2 + tbVector3(3.2f, 0.0f, 0.0f);
    const std::pair<int32, tbVector3> expectedTargets[] = {{1, run1}, {2, tbVector3()}, {3, run2}, {3, tbVector3()},
                                                           {3, run2}, {3, tbVector3()}, {3, past}, {4, tbVector3()}};
    ASSERT_EQ(targets.size(), TB_ARRAY_SIZE(expectedTargets));
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i].first, expectedTargets[i].first) << i;
        EXPECT_EQ(targets[i].second, expectedTargets[i].second) << i;
    }
}

TEST(CinemaCardHouseTest, ClimbingHeightsAreCutToWholeRungsTowardZero) {
    const struct {
        f32 climb, rung;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0656f, 1.0656f}, {2.2f, 2.1312f}, {-0.5f, 0.0f}, {-1.2f, -1.0656f}};
    for (const auto& c : cases) EXPECT_NEAR(CinemaEventZovaFlybyCardHouse::RungY(c.climb), c.rung, 1e-5f) << c.climb;
}

TEST_F(CinemaScenesTest, KingCardHouseRunsTheKeyInSlowMotionAndItsClimbersAndThrowers) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    ASSERT_TRUE(Markers({{"card_board", {}, tbVector3(3.0f, kFloorTop, 0.0f)},
                         {"stop_1", {}, tbVector3(-2.0f, kFloorTop, 0.0f)},
                         {"stop_2", {}, tbVector3(-2.0f, kFloorTop, 0.0f)},
                         {"stop_3", {}, tbVector3(-2.0f, kFloorTop, 0.0f)}}));
    Cast("devove", nullptr, -10.0f);
    NPCEntity* nombot = Cast("nombot", nullptr, 3.0f);
    NPCEntity* falkes = Cast("falkes", nullptr, -6.0f);
    NPCEntity* hedge = Cast("hedge", nullptr, 0.0f);
    Cast("bomb", nullptr, 1.0f);
    Cast("vudi", nullptr, -1.0f);
    NPCEntity* lashet = Cast("lashet", nullptr, 2.0f);
    Cast("hifen", nullptr, 4.0f);
    Cast("goat", nullptr, 6.0f);
    // No guard: the walker without one is skipped.
    auto* scene = Make<CinemaEventZovaFlybyCardHouse>();
    StateFrame();
    ASSERT_TRUE(scene->FoundDevove());
    EXPECT_EQ(scene->GetWalkingFalkes(), falkes);

    f32 slowFrom = -1.0f, slowUntil = -1.0f;
    f32 lastY = nombot->GetPosition().y;
    int32 rungs = 0, toggles = 0, lastFrame = CinemaCast::AnimOf(nombot)->GetFrame();
    std::vector<int32> lashetWalks = {scene->GetThrower(0).walk};
    f32 hedgeFarthest = hedge->GetPosition().x;
    while (scene->GetStateMachine().GetState() == 0 && scene->GetStateMachine().GetTimeInState() < 13.0f) {
        StateFrame();
        const f32 t = scene->GetStateMachine().GetTimeInState();
        if (Env()->GetTimeScale() < 1.0f && slowFrom < 0.0f) slowFrom = t;
        if (slowFrom >= 0.0f && slowUntil < 0.0f && Env()->GetTimeScale() == 1.0f) slowUntil = t;
        if (nombot->GetPosition().y != lastY) {
            ++rungs;
            EXPECT_NEAR(nombot->GetPosition().y - lastY, CinemaEventZovaFlybyCardHouse::kRungHeight, 1e-4f);
            lastY = nombot->GetPosition().y;
        }
        const int32 frame = CinemaCast::AnimOf(nombot)->GetFrame();
        if (frame != lastFrame) ++toggles;
        lastFrame = frame;
        if (scene->GetThrower(0).walk != lashetWalks.back()) lashetWalks.push_back(scene->GetThrower(0).walk);
        hedgeFarthest = std::max(hedgeFarthest, hedge->GetPosition().x);
    }
    EXPECT_EQ(scene->GetStateMachine().GetState(), 1) << "the bombs come after 12.25 s";
    EXPECT_NEAR(slowFrom, 11.5f, 2.0f * kDt);
    EXPECT_NEAR(slowUntil, 11.7f, 2.0f * kDt);
    EXPECT_EQ(Env()->GetTimeScale(), 1.0f);
    ASSERT_NE(scene->GetKeyProp(), nullptr);
    EXPECT_EQ(static_cast<CoinFlip*>(scene->GetKeyProp())->GetKind(), CoinFlip::kKind_Key);
    EXPECT_NEAR(hedgeFarthest, 2.5f * 3.5f, 0.1f) << "the hedge rolled the barrels from 7 s to 10.5 s";
    EXPECT_NEAR(hedge->GetPosition().x, hedgeFarthest - 18.0f * 0.35f, 0.4f) << "then ran off left from 11.9 s";
    EXPECT_FALSE(Env()->IsUsingTimeScale()) << "the screen's time runs unscaled again";
    // The nombot stood at the board from the start: 3 units a second for about 12 s.
    EXPECT_GE(rungs, 30);
    EXPECT_EQ(toggles, rungs) << "one frame toggle per rung";
    EXPECT_NEAR(nombot->GetPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(lashetWalks, (std::vector<int32>{0, 1, 2, 3})) << "walk up, stand, throw, leave";
    EXPECT_GT(lashet->GetPosition().x, -2.0f) << "the thrower walks back out to the right";

    std::string error;
    ASSERT_TRUE(SampleBundleCache::Write(&tbSampleDevoveBombs::WriteBundles, ".", &error)) << error;
    // The devove throws a bomb each time his throwing frame comes round (every 0.4 s).
    for (int32 f = 0; f < 60; ++f) StateFrame();
    EXPECT_EQ(scene->GetBombsThrown(), 3);

    // A level that ends in the slow motion leaves the screen at its normal pace.
    Restart();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    Cast("hedge", nullptr, 0.0f);
    auto* early = Make<CinemaEventZovaFlybyCardHouse>();
    for (int32 f = 0; f < 60 * 12 && Env()->GetTimeScale() == 1.0f; ++f) StateFrame();
    EXPECT_NEAR(Env()->GetTimeScale(), CinemaEventZovaFlybyCardHouse::kSlowMotion, 1e-6f);
    (void)early;
    m_scene.reset();
    EXPECT_EQ(Env()->GetTimeScale(), 1.0f);
}

TEST_F(CinemaScenesTest, KingHawfelWalkersKeepTheirPaceAndSettleAndTheHidersGetTheirBehaviours) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    NPCEntity* kelbun = Cast("kelbun", nullptr, -10.0f);
    NPCEntity* pumbis = Cast("pumbis", nullptr, -12.0f);
    NPCEntity* sunfel = Cast("sunfel", nullptr, 4.0f);
    NPCEntity* doder = Cast("doderUvedir", nullptr, 6.0f);
    auto* scene = Make<CinemaEventZovaFlybyHawfel>();
    Frames(3);
    ASSERT_NE(scene->GetKelbunMover(), nullptr);
    ASSERT_NE(scene->GetPumbisMover(), nullptr);
    EXPECT_NE(sunfel->FindComponent<DigPileCinemaBehavior>(), nullptr);
    EXPECT_NE(doder->FindComponent<BushPopupBehavior>(), nullptr);
    const f32 x0 = kelbun->GetPosition().x;
    Frame();
    EXPECT_NEAR(kelbun->GetPosition().x - x0, CinemaEventZovaFlybyHawfel::kWalkSpeed * kDt, 1e-4f);
    // At 3.1 a unit a second pumbis needs more than ten seconds for his 32 units.
    bool gearTurned = false;
    for (int32 f = 0; f < 60 * 13; ++f) {
        Frame();
        gearTurned = gearTurned || CinemaCast::IsPlaying(pumbis, "idleGearTurn");
    }
    EXPECT_NEAR(kelbun->GetPosition().x, -10.0f + 28.8f, 1e-3f);
    EXPECT_NEAR(pumbis->GetPosition().x, -12.0f + 32.0f, 1e-3f);
    EXPECT_TRUE(gearTurned) << "pumbis turns his gear once before he rests";
    EXPECT_TRUE(CinemaCast::IsPlaying(kelbun, "idleBackCoronation"));
    EXPECT_TRUE(CinemaCast::IsPlaying(pumbis, "idleBack"));
}

TEST_F(CinemaScenesTest, KingHouseOffersTheSpareHammockToTheFirstUnmetCrewRow) {
    // Rows 11, 14 and 8 fill the shoresman's, the acolyte's and the pelmek's hammocks.
    const struct {
        const char* idle;
        int32 row;
    } tiles[] = {{"shoresmanIdle", 11}, {"acolyteIdle", 14}, {"pelmekIdle", 8}};
    ZovaDefines::ConditionRow rows[15];
    for (uint32 mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        if (mask != 0) Restart();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        uint32 met = 0;
        for (int32 i = 0; i < 3; ++i) {
            if (mask & (1u << i)) met |= 1u << tiles[i].row;
        }
        ZovaDefines::SetConditionRows(rows, 15, met);
        std::vector<AnimTile*> made;
        for (const auto& t : tiles) {
            tbSpawnPoint* point =
                m_screen->MakePoint({{"animResource", tbSampleCinemaCast::kPath}, {"animSequence", t.idle}});
            auto* tile = new AnimTile(Env(), point, tbVector3(), tbVector3(), 0);
            tile->SetTypeKey(CinemaEventZovaFlybyHouse::kTileTypeKey);
            m_screen->AddToScreen(tile);
            made.push_back(tile);
        }
        Cast("scroll", nullptr, 0.0f);
        auto* scene = Make<CinemaEventZovaFlybyHouse>();
        Frame();
        EXPECT_TRUE(scene->HasFoundCast());
        const int32 spare = CinemaEventZovaFlybyHouse::ChooseSpareRow();
        int32 spares = 0;
        for (int32 i = 0; i < 3; ++i) {
            const bool isMet = (mask & (1u << i)) != 0;
            const char* expected = isMet ? tiles[i].idle : (tiles[i].row == spare ? "wiltopIdle" : "emptyHammock");
            EXPECT_TRUE(made[i]->GetAnim()->IsPlaying(expected)) << tiles[i].idle << " should play " << expected;
            if (made[i]->GetAnim()->IsPlaying("wiltopIdle")) ++spares;
        }
        EXPECT_EQ(spares, mask == 7 ? 0 : 1) << "exactly one spare hammock unless all three joined";
        scene->CheerCrew();
        for (int32 i = 0; i < 3; ++i) {
            if (mask & (1u << i)) {
                EXPECT_FALSE(made[i]->GetAnim()->IsPlaying(tiles[i].idle)) << "a joined member cheers";
            }
        }
        m_scene.reset();
        ZovaDefines::SetConditionRows(nullptr, 0);
    }
}

TEST_F(CinemaScenesTest, KingHouseRunsFromTheScrollsHopsToTheRobotsCheer) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    NPCEntity* scroll = Cast("scroll", nullptr, 0.0f, 4.0f);
    NPCEntity* bard = Cast("bard", nullptr, -2.0f);
    NPCEntity* nurse = Cast("nurse", nullptr, 10.0f);
    Cast("rooster", nullptr, 12.0f);
    NPCEntity* selmik = Cast("selmik", nullptr, 8.0f);
    NPCEntity* robot = Cast("robot", nullptr, 14.0f);
    auto* scene = Make<CinemaEventZovaFlybyHouse>();
    std::vector<f32> hopLows;
    f32 lastY = scroll->GetPosition().y;
    bool falling = false;
    for (int32 f = 0; f < 60 * 30 && scene->GetStep() < 7; ++f) {
        Frame();
        if (scene->GetStep() == 2) {
            const f32 y = scroll->GetPosition().y;
            if (y < lastY) falling = true;
            if (falling && y > lastY) {
                hopLows.push_back(lastY);
                falling = false;
            }
            lastY = y;
        }
    }
    ASSERT_EQ(scene->GetStep(), 7);
    EXPECT_NEAR(bard->GetPosition().x, -2.0f + 22.4f, 1e-3f);
    EXPECT_NEAR(scroll->GetPosition().x, 16.0f, 1e-3f);
    EXPECT_NEAR(nurse->GetPosition().x, 10.0f - 36.8f, 1e-3f);
    EXPECT_NEAR(selmik->GetPosition().x, 8.0f - 2.0f, 1e-4f);
    EXPECT_NEAR(robot->GetPosition().y, kFloorTop + 1.9f, 1e-4f) << "the robot is raised as it switches on";
    for (size_t i = 1; i < hopLows.size(); ++i) {
        EXPECT_NEAR(hopLows[i - 1] - hopLows[i], 3.2f, 0.1f) << "each hop lands 3.2 lower";
    }
    Frames(60 * 5);
    EXPECT_TRUE(CinemaCast::IsPlaying(robot, "cheer") || CinemaCast::IsPlaying(robot, "cheerIntro") ||
                CinemaCast::IsPlaying(robot, "walk") || CinemaCast::IsPlaying(robot, "turn"));
    EXPECT_TRUE(CinemaCast::IsPlaying(selmik, "wave"));
}

TEST_F(CinemaScenesTest, KingHallOfLaurelsGhostsDriftInTurnAndTheTrapDoorOpensIntoTheChase) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    NPCEntity* ghosts[3];
    for (int32 i = 0; i < 3; ++i) ghosts[i] = Cast(("ghost" + std::to_string(i)).c_str(), nullptr, -20.0f, 4.0f);
    for (int32 i = 0; i < 5; ++i) Cast(("npc" + std::to_string(i)).c_str(), nullptr, -10.0f + 2.0f * f32(i));
    NPCEntity* duelist = Cast("duelist", nullptr, -30.0f);
    NPCEntity* bigGhost = Cast("bigGhost", nullptr, -24.0f, 4.0f);
    auto* scene = Make<CinemaEventZovaFlybyHallOfLaurels>();
    f32 driftAt[3] = {-1.0f, -1.0f, -1.0f};
    while (scene->GetStep() == 0) {
        Frame();
        for (int32 i = 0; i < 3; ++i) {
            NPCGhostBehavior* glide = scene->GetGhostGlide(i);
            if (driftAt[i] < 0.0f && glide && glide->IsMoving()) driftAt[i] = scene->GetTime();
        }
    }
    EXPECT_TRUE(scene->IsDark());
    EXPECT_NE(bigGhost->FindComponent<NPCBigGhostBehavior>(), nullptr) << "the big ghost haunts the hall too";
    const f32 expected[3] = {2.8f, 3.5f, 2.4f};
    for (int32 i = 0; i < 3; ++i) EXPECT_NEAR(driftAt[i], expected[i], 1.5f * kDt) << "ghost " << i;
    EXPECT_NEAR(ghosts[2]->GetPosition().y, 4.0f - 1.6f, 0.05f) << "the drift ended by 7 s";
    EXPECT_FALSE(CinemaCast::AnimOf(duelist)->IsVisible()) << "the duelist is hidden until he joined";
    ASSERT_NE(scene->GetFirstRunner(), nullptr);

    EXPECT_TRUE(FramesUntil([&] { return scene->GetStep() == 3; }, 60 * 10));
    EXPECT_FALSE(scene->IsDark()) << "the lights came back in step 2";
    EXPECT_TRUE(FramesUntil([&] { return scene->IsTrapDoorOpen(); }, 60 * 5));
    EXPECT_NEAR(scene->GetTime(), 2.2f, 1.5f * kDt) << "the trap door opens 2.2 s into the chase";
    EXPECT_TRUE(scene->GetFirstRunner()->IsFacingLeft());
    EXPECT_TRUE(CinemaCast::IsPlaying(duelist, "walk"));
    for (int32 i = 0; i < 3; ++i) EXPECT_TRUE(ghosts[i]->IsFacingRight()) << i;
}

TEST_F(CinemaScenesTest, KingArmoryHatEitherFallsOrPullsTheShopNeverBoth) {
    for (const bool falls : {true, false}) {
        SCOPED_TRACE(falls);
        if (!falls) Restart();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        g_saveSlot.uMapEncounterFlags = falls ? CinemaEventZovaFlybyArmory::kHatFallsFlag : 0u;
        ASSERT_TRUE(Markers({{"shop0", {}, tbVector3(4.0f, kFloorTop, 0.0f)},
                             {"shop1", {}, tbVector3(5.0f, kFloorTop, 0.0f)},
                             {"shop2", {}, tbVector3(6.0f, kFloorTop, 0.0f)},
                             {"radarStop", {}, tbVector3(8.0f, kFloorTop, 0.0f)}}));
        NPCEntity* hat = Cast(falls ? "hatFall" : "hatPull", nullptr, 0.0f, 6.0f);
        CinemaCast::Play(hat, falls ? "jumpFall" : "pull", -1, 1.0f, true);
        NPCEntity* shopper = Cast("shopper0", nullptr, -4.0f);
        NPCEntity* radar = Cast("radar", nullptr, -6.0f);
        auto* scene = Make<CinemaEventZovaFlybyArmory>();
        EXPECT_EQ(scene->HatFalls(), falls);
        bool dropped = false;
        int32 movedOutOfMotion = 0;
        tbVector3 lastOffset = scene->GetShopOffset();
        for (int32 f = 0; f < 60 * 20; ++f) {
            Frame();
            // The frame the scene saw: the hat's own update ran before it in this frame.
            const bool motion = CinemaCast::AnimOf(hat)->GetBoolNode("motion", false);
            if (scene->GetHatBody() && scene->GetHatBody()->GetVelocity().y <= -42.0f + 1e-3f) dropped = true;
            const tbVector3 offset = scene->GetShopOffset();
            if (!falls && scene->GetStep() == 2 && !(offset == lastOffset) && !motion) ++movedOutOfMotion;
            lastOffset = offset;
        }
        ASSERT_EQ(scene->GetHat(), hat);
        ASSERT_NE(scene->GetHatBody(), nullptr);
        EXPECT_EQ(scene->GetStep(), 3);
        EXPECT_EQ(dropped, falls) << "only the falling hat is thrown down";
        EXPECT_EQ(movedOutOfMotion, 0) << "the pulled shop moves only in the hat's pulling frames";
        if (falls) {
            EXPECT_NEAR(scene->GetShopOffset().y, -24.0f, 1e-3f) << "the shop sank away";
        } else {
            EXPECT_NEAR(scene->GetShopOffset().x, 51.2f, 1e-3f) << "the shop was pulled along";
            EXPECT_TRUE(hat->IsFacingLeft()) << "the hat drags it back facing left";
        }
        ASSERT_NE(scene->GetShopperMover(0), nullptr);
        EXPECT_EQ(scene->GetShopperMover(1), nullptr) << "a missing shopper gets no mover";
        EXPECT_NEAR(shopper->GetPosition().x, 4.0f, 0.05f);
        EXPECT_TRUE(CinemaCast::IsPlaying(shopper, "idle"));
        EXPECT_NEAR(radar->GetPosition().x, 8.0f, 0.05f);
        EXPECT_TRUE(CinemaCast::IsPlaying(radar, "thinking"));
    }
}

TEST(CinemaZovaPostTest, TheDissolveErasesTheLastQuarterFourTimesAsFastAsTheFirstHalf) {
    const struct { int32 row, rate; } cases[] = {{0, 30}, {49, 30}, {50, 30}, {51, 60}, {75, 60}, {76, 120}, {99, 120}};
    for (const auto& c : cases) EXPECT_EQ(CinemaEventZovaVuvavaruvPost::DissolveRate(c.row, 100), c.rate) << c.row;
}

TEST_F(CinemaScenesTest, KingThroneRoomBeforeTheCreditsTossesOneCoinAndWaitsForEachDialogue) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    NPCEntity* king = Cast("zova", nullptr, 0.0f);
    NPCEntity* vuvavaruv = Cast("vuvavaruv", nullptr, 3.0f);
    NPCEntity* mom = Cast("mom", nullptr, -3.0f);
    auto* scene = Make<CinemaEventZovaVuvavaruvPre>();
    std::vector<int32> steps = {0};
    for (int32 f = 0; f < 60 * 60 && scene->GetStep() < 6; ++f) {
        Frame();
        if (scene->GetStep() != steps.back()) steps.push_back(scene->GetStep());
    }
    EXPECT_EQ(steps, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scene->GetKing(), king);
    EXPECT_EQ(scene->GetCoinsTossed(), 1) << "the coin is tossed exactly once";
    EXPECT_TRUE(CinemaCast::IsPlaying(king, "throneLaugh"));
    EXPECT_TRUE(CinemaCast::IsPlaying(vuvavaruv, "walkDejected"));
    EXPECT_TRUE(CinemaCast::IsPlaying(mom, "walk"));
    Frames(60 * 5);
    EXPECT_LT(vuvavaruv->GetPosition().x, 3.0f) << "vuvavaruv walks off to the left";
    EXPECT_LT(mom->GetPosition().x, -3.0f);
}

TEST_F(CinemaScenesTest, KingThroneRoomAfterTheCreditsDissolvesTheCardOpensTheDoorAndLeaves) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    // A small end card for the dissolve to cut: 40 columns, 20 rows.
    {
        tbAnbBundleWriter w;
        const int32 sequence = w.AddSequence("theEnd");
        for (int32 i = 0; i < 2; ++i) {
            const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(40, 20, 0xffffffffu), -20.0f, -10.0f);
            w.AddSequenceFrame(sequence, frame, 0.1f);
        }
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDirs("levels/tilesets_v2/sepia/animatedTiles", &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write("levels/tilesets_v2/sepia/animatedTiles/theEndDevedid.anb", w.Build(), &error))
            << error;
    }
    ASSERT_TRUE(Markers({{"gk_enter", {}, tbVector3(-8.0f, kFloorTop, 0.0f)}}));
    NPCEntity* king = Cast("zova", nullptr, 0.0f);
    auto* scene = Make<CinemaEventZovaVuvavaruvPost>();
    ASSERT_NE(scene->GetBoss(), nullptr);
    EXPECT_NEAR(scene->GetDoorOffset().y, CinemaEventZovaVuvavaruvPost::kDoorDown, 1e-6f);
    EXPECT_TRUE(FramesUntil([&] { return scene->GetStep() == 1; }, 60 * 5));
    ASSERT_NE(scene->GetEndCard(), nullptr);
    EXPECT_EQ(scene->GetKing(), king);
    // The card waits 4 s and then for a button.
    Frames(60 * 5);
    EXPECT_EQ(scene->GetStep(), 1);
    scene->PressLeaveButton();
    Frame();
    ASSERT_EQ(scene->GetStep(), 2);

    f32 doorUpAt = -1.0f;
    bool reachedBossIdle = false;
    for (int32 f = 0; f < 60 * 10 && !scene->HasAskedToLeave(); ++f) {
        Frame();
        if (doorUpAt < 0.0f && scene->GetDoorOffset().y >= 0.0f) doorUpAt = scene->GetTime();
        reachedBossIdle = reachedBossIdle || CinemaCast::IsPlaying(king, "bossIdle");
        if (scene->GetTime() > 1.75f && scene->GetTime() <= 2.2f) {
            EXPECT_GE(std::fabs(scene->GetDoorOffset().x), 0.1f - 1e-6f) << "the door shakes before it rises";
        }
    }
    EXPECT_GT(doorUpAt, 2.3f);
    EXPECT_LE(doorUpAt, 3.3f);
    EXPECT_TRUE(reachedBossIdle);
    EXPECT_NEAR(scene->GetDoorOffset().y, CinemaEventZovaVuvavaruvPost::kDoorDown, 1e-6f) << "shut again";
    EXPECT_NEAR(scene->GetTime(), 8.5f, 1.5f * kDt) << "the game returns to the splash screen at 8.5 s";
    // Every row lost columns by its rate, never below zero; the bottom rows went furthest.
    const int32 rows = scene->GetDissolveRows();
    ASSERT_EQ(rows, 20);
    for (int32 i = 0; i < rows; ++i) EXPECT_GE(scene->GetRowLimit(i), 0) << i;
    EXPECT_EQ(scene->GetRowLimit(rows - 1), 0);
    EXPECT_LE(scene->GetRowLimit(rows - 1), scene->GetRowLimit(0));
    // The asked change must not reach the next test's game flow.
    tbGameFlow::Reset();
}

TEST_F(CinemaScenesTest, KingAirshipStartGreensTheSkyInSevenStepsAndSlidesTheHatShopOnlyWhenItWasSeen) {
    for (const bool shopSeen : {true, false}) {
        SCOPED_TRACE(shopSeen);
        if (!shopSeen) Restart();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        g_saveSlot.uMapEncounterFlags = shopSeen ? CinemaEventZovaFlybyStart::kHatShopFlag : 0u;
        ASSERT_TRUE(Markers(
            {{"boat_idle", {}, tbVector3(0.0f, kFloorTop, 0.0f)}, {"hesmalin_end", {}, tbVector3(30.0f, 8.0f, 0.0f)}}));
        NPCEntity* hat = Cast("hat", nullptr, 10.0f);
        // The broken bow shows (the developer's selector) until the blast of state 3 hides it.
        g_sessionManager.SetDevSceneSelector(125);
        const tbVector3 bowAt(4.0f, kFloorTop, 0.0f);
        auto* bow = new AirshipBow(Env(), m_screen->MakePoint({}, bowAt), bowAt, tbVector3(1.0f, 1.0f, 1.0f), 0);
        m_screen->AddToScreen(bow);
        bow->SetCullMode(tbActor::kCull_Never);
        const tbActorWatch bowWatch(bow);
        g_sessionManager.SetDevSceneSelector(0);
        EXPECT_TRUE(static_cast<AnimTile*>(bow)->IsShown());
        auto* scene = Make<CinemaEventZovaFlybyStart>();
        std::vector<std::pair<int32, f32>> colourSteps, rainSteps;  // count, time in state 0
        std::vector<int32> states;
        bool sawHesmalin = false;
        for (int32 f = 0; f < 60 * 60 && scene->GetStateMachine().GetState() != 6; ++f) {
            StateFrame();
            sawHesmalin = sawHesmalin || scene->GetHesmalin() != nullptr;
            const int32 state = scene->GetStateMachine().GetState();
            if (states.empty() || states.back() != state) states.push_back(state);
            if (state != 0) continue;
            const f32 t = scene->GetStateMachine().GetTimeInState();
            if (colourSteps.empty() || colourSteps.back().first != scene->GetColourSteps())
                colourSteps.push_back({scene->GetColourSteps(), t});
            if (scene->GetRainCount() > 0 && (rainSteps.empty() || rainSteps.back().first != scene->GetRainCount()))
                rainSteps.push_back({scene->GetRainCount(), t});
        }
        EXPECT_EQ(states, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6})) << "the scene ends itself";
        ASSERT_EQ(colourSteps.size(), 7u);
        for (int32 i = 0; i < 7; ++i) {
            EXPECT_EQ(colourSteps[size_t(i)].first, i + 1);
            EXPECT_NEAR(colourSteps[size_t(i)].second, 0.6f * f32(i), 1.5f * kDt) << "step " << i + 1;
        }
        ASSERT_GE(rainSteps.size(), 3u);
        EXPECT_NEAR(rainSteps[0].second, 3.6f, 1.5f * kDt);
        for (size_t i = 1; i < rainSteps.size(); ++i) {
            EXPECT_NEAR(rainSteps[i].second - rainSteps[i - 1].second, 0.5f, 1.5f * kDt);
        }
        EXPECT_TRUE(sawHesmalin);
        ASSERT_FALSE(bowWatch.IsDeleted());
        EXPECT_FALSE(static_cast<AnimTile*>(bow)->IsShown()) << "the blast takes the bow";
        EXPECT_EQ(scene->GetHesmalin(), nullptr) << "she is gone at the end";
        if (shopSeen) {
            EXPECT_NEAR(scene->GetSlideDistance(), CinemaEventZovaFlybyStart::kSlideDistance, 16.0f * kDt)
                << "the slide stops after 11 units";
            EXPECT_LT(scene->GetHatShopOffset().y, 0.0f) << "then the shop falls";
            EXPECT_LT(hat->GetPosition().y, kFloorTop);
        } else {
            EXPECT_EQ(scene->GetHatShopOffset(), tbVector3());
            EXPECT_NEAR(hat->GetPosition().x, 10.0f, 1e-6f);
        }
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE);
        m_scene.reset();
        tbGameFlow::SetStepwiseChange(false);
        tbGameFlow::Reset();
    }
}

}  // namespace

}  // namespace CinemaScenesTests
