// The reaper's ending scenes played frame by frame at 1/60 s in small fixture levels, each run
// as its controller runs it: the level, the scene's state machine, then its own update.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tbActorWatch.h"
#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "cutscenes/CinemaSceneTable.h"
#include "cutscenes/DevedidSceneAlchemyLab.h"
#include "cutscenes/DevedidSceneArmory.h"
#include "cutscenes/DevedidSceneBrassNarwhal.h"
#include "cutscenes/DevedidSceneCampfire.h"
#include "cutscenes/DevedidSceneCoronation.h"
#include "cutscenes/DevedidSceneEndingStart.h"
#include "cutscenes/DevedidSceneGearworkSpire.h"
#include "cutscenes/DevedidSceneLocket.h"
#include "cutscenes/DevedidSceneSkyGalleon.h"
#include "cutscenes/DevedidSceneVillageOfDeath.h"
#include "cutscenes/DevedidSceneVuvavaruv.h"
#include "cutscenes/GenericObjectCinema.h"
#include "effects/LightningArea.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/GhostEncroacher.h"
#include "objects/CoinFlip.h"
#include "physics/tbActorComponent.h"
#include "render/tbTexture.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCEntity.h"
#include "objects/AnimTile.h"
#include "objects/FlyingSkiff.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleCinemaCast.h"
#include "tbSampleEndingProps.h"
#include "tbSampleHesmalinEndings.h"
#include "tbSampleRivalKnight.h"
#include "tbSampleUndead.h"
#include "app/tbGameFlow.h"
#include "towns/ZadorazirOdaderBoat.h"

namespace DevedidScenesTests {

namespace {

constexpr f32 kDt = 1.0f / 60.0f;
constexpr f32 kFloor = 0.0f;

class DevedidScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        std::string error;
        ASSERT_TRUE(tbSampleCinemaCast::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleEndingProps::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleUndead::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, kFloor);
    }
    void TearDown() override {
        m_scene.reset();
        m_screen.reset();
        tbGameFlow::Reset();
        g_saveSlot = SaveData();
    }

    gkEnv* Env() { return &m_screen->Env(); }
    NPCEntity* Npc(const char* name, f32 x, f32 y = kFloor) {
        const tbVector3 at(x, y, 0.0f);
        tbSpawnPoint* point = m_screen->MakePoint(
            {{"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", name}}, at);
        auto* npc = new NPCEntity(Env(), point, at);
        m_screen->AddToScreen(npc);
        npc->SetCullMode(tbActor::kCull_Never);
        return npc;
    }
    AnimTile* Tile(const char* sequence, f32 x) {
        tbSpawnPoint* point = m_screen->MakePoint(
            {{"animResource", tbSampleEndingProps::kSpireTilesPath}, {"animSequence", sequence}}, tbVector3(x, 0, 0));
        auto* tile = new AnimTile(Env(), point, tbVector3(x, 0, 0), tbVector3(), 0);
        tile->SetTypeKey(46);
        m_screen->AddToScreen(tile);
        return tile;
    }
    template <class Scene>
    Scene* Make() {
        auto* scene = new Scene(Env(), nullptr);
        m_scene.reset(scene);
        return scene;
    }
    void Frame() {
        m_screen->Frame(kDt);
        m_scene->GetStateMachine().Update(kDt);
        m_scene->Update(kDt);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) Frame();
    }
    /// Frames until `done` holds, at most `frames`; answers the frames it took, or -1.
    template <typename Done>
    int32 FramesUntil(Done done, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return i;
            Frame();
        }
        return done() ? frames : -1;
    }
    int32 State() const { return m_scene->GetStateMachine().GetState(); }
    f32 TimeInState() const { return m_scene->GetStateMachine().GetTimeInState(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<CinemaEvent> m_scene;
};

bool Plays(tbActor* actor, const char* sequence) {
    auto* npc = static_cast<NPCEntity*>(actor);
    return npc && npc->GetAnim() && npc->GetAnim()->IsPlaying(sequence);
}

}  // namespace

TEST(DevedidSceneTableTest, TheReapersVignettesBuildTheirOwnScenes) {
    const struct {
        int32 state;
        const char* scene;
    } cases[] = {
        {GAMESTATE_SEPIA_POST, "DevedidSceneSepiaPost"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_PR, "DevedidSceneVuvavaruv"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL, "DevedidSceneAlchemyLab"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM, "DevedidSceneSkyGalleon"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT, "DevedidSceneGearworkSpire"},
        {GAMESTATE_CINEMA_ENDING_CORONATION, "DevedidSceneCoronation"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV, "DevedidSceneVillageOfDeath"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW, "DevedidSceneBrassNarwhal"},
        {GAMESTATE_CINEMA_ENDING_FLYBY_START, "DevedidSceneEndingStart"},
        {GAMESTATE_CINEMA_ENDING_ARMORY, "DevedidSceneArmory"},
        {GAMESTATE_CINEMA_ENDING_LOCKET, "DevedidSceneLocket"},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, "DevedidSceneCampfire"},
    };
    for (const auto& c : cases) {
        const CinemaSceneTable::Row* row = CinemaSceneTable::Find(c.state, kPlayerType_Devedid);
        ASSERT_NE(row, nullptr) << c.state;
        EXPECT_STREQ(row->sceneName, c.scene);
    }
}

TEST_F(DevedidScenesTest, VuvavaruvTheKingKeepsHisPoseUntilElevenSecondsAndHoldsOnlyAfterTheIntro) {
    NPCEntity* king = Npc("zvk", 0.0f);
    Make<DevedidSceneVuvavaruv>();
    Frames(int32(DevedidSceneVuvavaruv::kProclaimAt * 60.0f) - 2);
    EXPECT_TRUE(Plays(king, "idle")) << "before 11 s the king keeps the sequence he had";
    const int32 intro = FramesUntil([&] { return Plays(king, "proclamationIntro"); }, 4);
    ASSERT_GE(intro, 0);
    // The intro runs four frames of 0.1 s; the hold comes only once it has run out.
    const int32 hold = FramesUntil([&] { return Plays(king, "proclamationIdle"); }, 60);
    EXPECT_NEAR(hold, 24, 2);
    Frames(60);
    EXPECT_TRUE(Plays(king, "proclamationIdle"));
}

TEST_F(DevedidScenesTest, AlchemyLabWalkersTurnAtTheBandTheKnightRisesAndTheAlchemistEndsAwkward) {
    m_screen->MoveCamera(0.0f, 0.0f);
    // Outside the band and facing away: turns on the first update. Inside: walks on.
    NPCEntity* farLeft = Npc("book", -30.0f);
    farLeft->FaceLeft();
    NPCEntity* farRight = Npc("fat", 14.0f);
    farRight->FaceRight();
    NPCEntity* inside = Npc("girl", 0.0f);
    inside->FaceRight();
    NPCEntity* devove = Npc("devove", 4.0f);
    NPCEntity* knight = Npc("miniGameRuzeze", 6.0f);
    auto* scene = Make<DevedidSceneAlchemyLab>();
    ASSERT_GE(FramesUntil([&] { return scene->GetWalker(0) != nullptr; }, 3), 0);
    // The first update that moves them.
    Frame();
    EXPECT_TRUE(farLeft->IsFacingRight());
    EXPECT_TRUE(farRight->IsFacingLeft());
    EXPECT_TRUE(inside->IsFacingRight());
    EXPECT_NEAR(inside->GetPosition().x, 8.0f * kDt, 1e-4f) << "the girl walks 8 units a second";
    EXPECT_FLOAT_EQ(inside->GetPosition().z, DevedidSceneAlchemyLab::kWalkerZ);
    EXPECT_EQ(scene->GetKnight(), knight);

    // The walkers stay inside the band for good: each turns back at its edge.
    f32 minX = 0.0f, maxX = 0.0f;
    const f32 knightY = knight->GetPosition().y;
    for (int32 f = 0; f < 60 * 9; ++f) {
        Frame();
        minX = std::min(minX, inside->GetPosition().x);
        maxX = std::max(maxX, inside->GetPosition().x);
    }
    EXPECT_GT(minX, -DevedidSceneAlchemyLab::kBandLeft - 0.2f);
    EXPECT_LT(maxX, DevedidSceneAlchemyLab::kBandRight + 0.2f);
    EXPECT_GT(maxX, DevedidSceneAlchemyLab::kBandRight - 0.2f) << "she reached the right edge";
    // 9 s in: the knight has risen 1.5 a second from 6.5 s on.
    EXPECT_NEAR(knight->GetPosition().y - knightY, (9.0f - DevedidSceneAlchemyLab::kRiseAfter) * 1.5f, 0.08f);

    ASSERT_GE(FramesUntil([&] { return State() == 1; }, 60), 0);
    EXPECT_TRUE(Plays(devove, "release"));
    ASSERT_GE(FramesUntil([&] { return State() == 2; }, 60), 0);
    Frame();
    EXPECT_TRUE(Plays(devove, "awkwardIdle"));
}

TEST_F(DevedidScenesTest, SkyGalleonTheWamselLaughsRisesThenBobsAboutHisTargetAndSummonsTheSkiffs) {
    // The level's propeller boat is built in the flyby's own game state, so it waits hidden.
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(GAMESTATE_CINEMA_ENDING_FLYBY_FM, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f,
                            0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_CINEMA_ENDING_FLYBY_FM; ++i)
        tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_FLYBY_FM);
    const tbVector3 boatAt(-20.0f, 12.0f, 0.0f);
    auto* boat = new ZadorazirOdaderBoat(Env(), m_screen->MakePoint({{"VEL_X", "3"}}, boatAt), boatAt, true);
    m_screen->AddToScreen(boat);

    NPCEntity* flyer = Npc("wmK", 0.0f, 2.0f);
    NPCEntity* edge = Npc("edge", 10.0f);
    auto* skiff = m_screen->Spawn<FlyingSkiff>({}, tbVector3(-10.0f, 10.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    skiff->SetBossControlled(false, true);
    const tbVector3 start = flyer->GetPosition();
    auto* scene = Make<DevedidSceneSkyGalleon>();
    Frames(2);
    ASSERT_EQ(scene->GetFlyer(), flyer);
    ASSERT_EQ(boat->GetState(), ZadorazirOdaderBoat::kState_Ending);
    EXPECT_EQ(State(), DevedidSceneSkyGalleon::kState_Laugh);
    EXPECT_TRUE(Plays(flyer, "attackLaugh"));
    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneSkyGalleon::kState_Rise; }, 70), 0);
    EXPECT_TRUE(skiff->HasStartFlag()) << "the skiffs wait until he summons";
    EXPECT_FLOAT_EQ(boat->GetPosition().x, boatAt.x) << "so does the boat";
    const int32 rise = FramesUntil([&] { return State() == DevedidSceneSkyGalleon::kState_Summon; }, 200);
    EXPECT_NEAR(rise, 108, 2) << "the rise takes 1.8 s";
    const tbVector3 target = start + DevedidSceneSkyGalleon::kRise;
    EXPECT_NEAR(scene->GetTarget().x, target.x, 1e-4f);
    EXPECT_NEAR(scene->GetTarget().y, target.y, 1e-4f);
    EXPECT_FALSE(skiff->HasStartFlag());
    EXPECT_TRUE(Plays(flyer, "summonLoop"));
    const f32 boatX = boat->GetPosition().x;
    Frames(30);
    EXPECT_NEAR(boat->GetPosition().x - boatX, 3.0f * 30 * kDt, 0.06f) << "the released boat crosses at VEL_X";

    // The bob swings the wamsel between 0.8 below and 0.8 above his target, turning back each
    // 0.8 s.
    f32 low = 1.0f, high = -1.0f;
    int32 flips = 0;
    bool flipped = scene->IsBobFlipped();
    for (int32 f = 0; f < 60 * 4; ++f) {
        Frame();
        const f32 offset = flyer->GetPosition().y - target.y;
        EXPECT_NEAR(flyer->GetPosition().x, target.x, 1e-4f);
        low = std::min(low, offset);
        high = std::max(high, offset);
        if (scene->IsBobFlipped() != flipped) ++flips;
        flipped = scene->IsBobFlipped();
    }
    EXPECT_NEAR(low, -DevedidSceneSkyGalleon::kBobReach, 0.05f);
    EXPECT_NEAR(high, DevedidSceneSkyGalleon::kBobReach, 0.05f);
    EXPECT_GE(flips, 4);
    ASSERT_GE(FramesUntil([&] { return Plays(edge, "praiseIntro"); }, 60 * 8), 0);
    EXPECT_NEAR(TimeInState(), DevedidSceneSkyGalleon::kPraiseAt, 2 * kDt);
    ASSERT_GE(FramesUntil([&] { return Plays(edge, "praiseIdle"); }, 60), 0);
}

TEST_F(DevedidScenesTest, GearworkSpireSpawnsRatsKnivesAndNumberedWalkersOnTheirTimers) {
    SplineLevelKit::Load(m_screen->Env(), {},
                         {{"nafon_start", {}, tbVector3(-20, 1, 0)},
                          {"rat_start", {}, tbVector3(-18, 4, 0)},
                          {"knife_start", {}, tbVector3(-16, 2, 0)}});
    Npc("pumbis", 0.0f);
    AnimTile* sword = Tile("swordMachineOpen", -4.0f);
    AnimTile* tip = Tile("tipAssemblerPress", 4.0f);
    auto* scene = Make<DevedidSceneGearworkSpire>();
    Frame();
    EXPECT_EQ(scene->GetSwordMachine(), sword);
    EXPECT_TRUE(sword->GetAnim()->IsPlaying("swordMachineIdle"));
    EXPECT_TRUE(tip->GetAnim()->IsPlaying("tipAssemblerIdle"));

    // Each kind's spawn times in seconds over 7 s: a timer that jumps up was reloaded as its
    // figure came. The newest walker carries the next number.
    std::vector<f32> times[DevedidSceneGearworkSpire::kSpawnerCount];
    std::vector<int32> serials;
    f32 last[DevedidSceneGearworkSpire::kSpawnerCount];
    for (int32 i = 0; i < DevedidSceneGearworkSpire::kSpawnerCount; ++i) last[i] = scene->GetTimer(i);
    bool swordOpen = false;
    for (int32 f = 2; f <= 60 * 7 + 6; ++f) {
        Frame();
        if (!swordOpen && sword->GetAnim()->IsPlaying("swordMachineOpen")) {
            swordOpen = true;
            EXPECT_NEAR(f * kDt, 1.0f, 2 * kDt);
        }
        for (int32 i = 0; i < DevedidSceneGearworkSpire::kSpawnerCount; ++i) {
            if (scene->GetTimer(i) > last[i]) times[i].push_back(f * kDt);
            last[i] = scene->GetTimer(i);
        }
        if (int32(serials.size()) < int32(times[DevedidSceneGearworkSpire::kSpawner_Walker].size())) {
            GenericObjectCinema* newest = nullptr;
            for (GenericObjectCinema* figure : tbRootChildren::OfClass<GenericObjectCinema>(*Env()))
                if (figure->GetKind() == GenericObjectCinema::kKind_Walker) newest = figure;
            ASSERT_NE(newest, nullptr);
            serials.push_back(newest->GetSerial());
        }
    }
    EXPECT_TRUE(swordOpen);
    EXPECT_TRUE(tip->GetAnim()->IsPlaying("tipAssemblerPress"));
    const struct {
        int32 kind;
        std::vector<f32> at;
    } cases[] = {
        {DevedidSceneGearworkSpire::kSpawner_Rat, {1.5f, 4.5f}},
        {DevedidSceneGearworkSpire::kSpawner_Knife, {1.8f, 2.9f, 4.0f, 5.1f, 6.2f}},
        {DevedidSceneGearworkSpire::kSpawner_Walker, {3.0f, 5.0f, 7.0f}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(times[c.kind].size(), c.at.size()) << c.kind;
        for (size_t i = 0; i < c.at.size(); ++i) EXPECT_NEAR(times[c.kind][i], c.at[i], 0.05f) << c.kind << " " << i;
    }
    EXPECT_EQ(serials, (std::vector<int32>{0, 1, 2}));
}

TEST_F(DevedidScenesTest, CoronationWithoutKnightsLightsEveryNpcOnceAndKeepsSearching) {
    NPCEntity* devedid = Npc("devedid", 0.0f);
    Npc("hesmalin", 4.0f);
    auto* scene = Make<DevedidSceneCoronation>();
    Frames(30);
    EXPECT_EQ(scene->GetKnightCount(), 0);
    EXPECT_EQ(scene->GetDevedid(), devedid);
    tbComponent* found[4];
    EXPECT_EQ(devedid->FindComponents(4, found, LightningFlashComponent::GetStaticTypeId()), 1u)
        << "a search that runs every frame gives each NPC one flash, not one a frame";
    // A knight who comes later is still found.
    Npc("towerRuzezeing", -4.0f);
    Frame();
    EXPECT_EQ(scene->GetKnightCount(), 1);
}

TEST_F(DevedidScenesTest, CoronationTheKnightsKneelWithinHalfASecondThenTheReaperBowsAndTheHesmalinCallsTheStorm) {
    std::vector<NPCEntity*> knights;
    for (int32 i = 0; i < 14; ++i) knights.push_back(Npc("towerRuzezeing", -20.0f + 2.0f * f32(i)));
    NPCEntity* devedid = Npc("devedid", 10.0f);
    NPCEntity* hesmalin = Npc("hesmalin", 14.0f, 2.0f);
    LightningArea* storm = m_screen->Spawn<LightningArea>({}, tbVector3(), tbVector3(400, 200, 0));
    auto* scene = Make<DevedidSceneCoronation>();
    Frame();
    EXPECT_EQ(scene->GetKnightCount(), DevedidSceneCoronation::kMaxKnights) << "at most 12 knights";

    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneCoronation::kState_Kneel; }, 60 * 13), 0);
    Frames(31);
    for (int32 i = 0; i < scene->GetKnightCount(); ++i) EXPECT_TRUE(Plays(scene->GetKnight(i), "idleBackKneel")) << i;
    EXPECT_FALSE(Plays(knights[13], "idleBackKneel")) << "the knights past the twelfth stand";

    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneCoronation::kState_Bow; }, 60), 0);
    const f32 y = devedid->GetPosition().y;
    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneCoronation::kState_Stand; }, 150), 0);
    EXPECT_NEAR(devedid->GetPosition().y, y + DevedidSceneCoronation::kBowDrop.y, 1e-3f);
    EXPECT_TRUE(Plays(devedid, "idleBackKneel"));
    Frame();
    EXPECT_TRUE(Plays(hesmalin, "stand"));

    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneCoronation::kState_Raise; }, 70), 0);
    // The storm strobes only while the time in the state lies between 0.5 and 1.5 s.
    for (int32 f = 0; f < 60 * 2; ++f) {
        Frame();
        const f32 t = TimeInState();
        if (t > 0.52f && t < 1.48f) {
            EXPECT_EQ(storm->m_flicker, 1) << t;
        } else if (t < 0.48f || t > 1.52f) {
            EXPECT_EQ(storm->m_flicker, 0) << t;
        }
    }
    EXPECT_TRUE(Plays(hesmalin, "armsRaiseHold"));
}

TEST_F(DevedidScenesTest, VillageOfDeathTheCoupleDancesOnlyWhenWedAndIsSetUpOnce) {
    const struct {
        bool wed;
        const char* groomPlays;
        f32 groomX;
        bool brideStays;
    } cases[] = {{true, "dance2", 0.0f, true}, {false, "idleSkull", -DevedidSceneVillageOfDeath::kGroomStep, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wed);
        TearDown();
        SetUp();
        if (c.wed) g_saveSlot.uDialogueFlags |= DevedidSceneVillageOfDeath::kWeddingFlag;
        NPCEntity* groom = Npc("groom", 0.0f);
        NPCEntity* bride = Npc("bride", 2.0f);
        auto* scene = Make<DevedidSceneVillageOfDeath>();
        tbActorWatch brideWatch(bride);
        Frames(30);
        EXPECT_EQ(scene->GetGroom(), groom);
        EXPECT_TRUE(Plays(groom, c.groomPlays));
        EXPECT_NEAR(groom->GetPosition().x, c.groomX, 1e-4f) << "his step is taken once, not every frame";
        EXPECT_NEAR(groom->GetPosition().z, DevedidSceneVillageOfDeath::kCoupleBack, 1e-4f);
        EXPECT_EQ(brideWatch.IsDeleted() || bride->IsDestroyPending(), !c.brideStays);
        if (c.brideStays) {
            EXPECT_TRUE(Plays(bride, "dance1"));
            EXPECT_NEAR(bride->GetPosition().z, DevedidSceneVillageOfDeath::kCoupleBack, 1e-4f);
        }
    }
}

TEST_F(DevedidScenesTest, VillageOfDeathTheCompanyMarchesTheGhostsRiseTheVillagersFleeAndTheChaseEnds) {
    SplineLevelKit::Load(m_screen->Env(), {},
                         {{"enemies_low", {}, tbVector3(20, 0, 0)},
                          {"enemies_high", {}, tbVector3(30, 2, 0)},
                          {"enemies_chase", {}, tbVector3(10, 0, 0)},
                          {"house_wall", {}, tbVector3(-10, 2, 0)}});
    std::vector<NPCEntity*> villagers;
    for (int32 i = 0; i < DevedidSceneVillageOfDeath::kVillagerCount; ++i) {
        const std::string name = "npc" + std::to_string(i);
        villagers.push_back(Npc(name.c_str(), -4.0f + 2.0f * f32(i)));
    }
    std::vector<GhostEncroacher*> ghosts;
    std::vector<tbActorWatch> ghostWatches;
    for (int32 i = 0; i < DevedidSceneVillageOfDeath::kGhostCount; ++i) {
        ghosts.push_back(m_screen->Spawn<GhostEncroacher>({}, tbVector3(24.0f + 2.0f * f32(i), 4.0f, 0.0f)));
        ghostWatches.emplace_back(ghosts.back());
    }
    auto* scene = Make<DevedidSceneVillageOfDeath>();
    Frame();
    ASSERT_NE(scene->GetWalker(7), nullptr);
    EXPECT_NEAR(scene->GetWalker(3)->GetActor()->GetPosition().x, 20.0f + 11.5199995f, 1e-3f);
    EXPECT_NEAR(scene->GetWalker(7)->GetActor()->GetPosition().x, 30.0f + 3.52f, 1e-3f);
    EXPECT_EQ(scene->GetGhostCount(), 3);

    // The march's chain: each step fires alone, in order, at its time.
    const f32 chain[] = {0.5f, 1.3666667f, 1.5f, 1.55f, 1.8f, 5.0f};
    std::vector<f32> fired;
    int32 step = 0;
    while (State() == DevedidSceneVillageOfDeath::kState_March && fired.size() < 8) {
        Frame();
        if (scene->GetMarchStep() != step) {
            EXPECT_EQ(scene->GetMarchStep(), step + 1) << "one crossing an update";
            step = scene->GetMarchStep();
            fired.push_back(TimeInState());
        }
    }
    ASSERT_EQ(fired.size(), TB_ARRAY_SIZE(chain));
    for (size_t i = 0; i + 1 < fired.size(); ++i) EXPECT_NEAR(fired[i], chain[i], 1.5f * kDt) << i;
    // A ghost that has gone about its business may have left the screen already.
    for (const tbActorWatch& ghost : ghostWatches) {
        if (ghost.IsDeleted()) continue;
        EXPECT_NE(static_cast<GhostEncroacher*>(ghost.Get())->GetState(), GhostEncroacher::kGhostState_Wait);
    }

    Frame();
    ASSERT_EQ(State(), DevedidSceneVillageOfDeath::kState_Flee);
    ASSERT_NE(scene->GetVillager(0), nullptr);
    const f32 late = villagers[2]->GetPosition().x;
    Frames(int32(0.5f * 60.0f));
    EXPECT_LT(villagers[0]->GetPosition().x, -4.0f) << "the first villagers run at 0.25 s";
    EXPECT_FLOAT_EQ(villagers[2]->GetPosition().x, late) << "the third waits until 1.1 s";
    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneVillageOfDeath::kState_Chase; }, 60 * 4), 0);
    EXPECT_LT(villagers[2]->GetPosition().x, late);

    ASSERT_GE(FramesUntil([&] { return !scene->GetWalker(0)->GetAnim()->IsVisible(); }, 70), 0);
    EXPECT_NEAR(TimeInState(), 0.98333335f, 1.5f * kDt) << "the first skeleton goes up in smoke";
    Frames(60 * 3);
    EXPECT_FALSE(scene->GetWalker(1)->GetAnim()->IsVisible());
    EXPECT_EQ(State(), DevedidSceneVillageOfDeath::kState_Chase) << "the scene stays in the chase";
}

TEST_F(DevedidScenesTest, BrassNarwhalALevelWithoutAQueueWaitsInItsSearch) {
    Npc("rirozudo", 10.0f);
    Make<DevedidSceneBrassNarwhal>();
    Frames(60);
    EXPECT_EQ(State(), DevedidSceneBrassNarwhal::kState_Search);
}

TEST_F(DevedidScenesTest, BrassNarwhalTheQueueShufflesThreeTimesTheFrontCatchesOneSackAndWalksOff) {
    std::vector<NPCEntity*> queue = {Npc("moneyLine", -6.0f), Npc("moneyLine", -4.0f), Npc("nelib", -2.0f),
                                     Npc("moneyFront", 0.0f)};
    NPCEntity* treasurer = Npc("rirozudo", 11.0f);
    auto* scene = Make<DevedidSceneBrassNarwhal>();
    std::vector<f32> startX;
    for (NPCEntity* npc : queue) startX.push_back(npc->GetPosition().x);
    for (int32 round = 0; round < DevedidSceneBrassNarwhal::kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneBrassNarwhal::kState_Shuffle; }, 60 * 5), 0);
        // The last member sets out 2.2 s after the first; the others in between.
        const int32 last = scene->GetQueueCount() - 1;
        EXPECT_NEAR(scene->GetDelay(last), DevedidSceneBrassNarwhal::kLastStart, 1e-4f);
        for (int32 i = 0; i < last; ++i) {
            EXPECT_GE(scene->GetDelay(i), 0.0f);
            EXPECT_LE(scene->GetDelay(i), DevedidSceneBrassNarwhal::kLastStart);
        }
        ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneBrassNarwhal::kState_Move; }, 60), 0);
    }
    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneBrassNarwhal::kState_Throw; }, 60 * 5), 0);
    EXPECT_EQ(scene->GetRound(), DevedidSceneBrassNarwhal::kRounds);
    for (size_t i = 0; i < queue.size(); ++i)
        EXPECT_NEAR(queue[i]->GetPosition().x, startX[i] + 3.0f * DevedidSceneBrassNarwhal::kStep, 1e-3f) << i;
    EXPECT_TRUE(Plays(queue[3], "handOut"));

    ASSERT_GE(FramesUntil([&] { return State() == DevedidSceneBrassNarwhal::kState_Leave; }, 60 * 3), 0);
    EXPECT_EQ(scene->GetThrowCount(), 1) << "one sack a throw";
    EXPECT_TRUE(Plays(treasurer, "typing") || Plays(treasurer, "throw"));
    Frame();
    EXPECT_EQ(scene->GetSack(), nullptr);
    EXPECT_TRUE(tbRootChildren::LiveOfClass<CoinFlip>(*Env()).empty());
    const f32 frontX = queue[3]->GetPosition().x;
    Frames(60 * 6);
    EXPECT_NEAR(queue[3]->GetPosition().x, frontX + DevedidSceneBrassNarwhal::kLeaveDx, 0.1f);
    EXPECT_TRUE(Plays(queue[3], "walkCoins"));
    EXPECT_NEAR(queue[0]->GetPosition().x, startX[0] + 4.0f * DevedidSceneBrassNarwhal::kStep, 1e-3f);
}

TEST_F(DevedidScenesTest, EndingStartTurnsTheWindowsLeftOfTheMirrorOnceOnItsSecondUpdate) {
    SplineLevelKit::Load(m_screen->Env(), {}, {{"magic_mirror", {}, tbVector3(0, 0, 0)}});
    AnimTile* left = Tile("window2", -8.0f);
    AnimTile* right = Tile("window1", 8.0f);
    AnimTile* leftWall = Tile("crack1", -4.0f);
    const tbVector3 offset = left->GetAnim()->GetOffset();
    Make<DevedidSceneEndingStart>();
    for (int32 update = 1; update <= 4; ++update) {
        Frame();
        const bool turned = update >= DevedidSceneEndingStart::kMirrorWindowsOnUpdate;
        EXPECT_EQ(left->GetTransform().GetScale().x, turned ? -1.0f : 1.0f) << update;
        EXPECT_NEAR(left->GetAnim()->GetOffset().x, offset.x + (turned ? DevedidSceneEndingStart::kWindowShift : 0.0f),
                    1e-4f)
            << "turned once, on the second update: " << update;
    }
    EXPECT_EQ(right->GetTransform().GetScale().x, 1.0f) << "right of the mirror";
    EXPECT_EQ(leftWall->GetTransform().GetScale().x, 1.0f) << "not a window";
}

TEST_F(DevedidScenesTest, EndingStartTheMirrorSpinsCracksThriceAndShattersInSlowMotion) {
    std::string error;
    ASSERT_TRUE(tbSampleRivalKnight::WriteFigures(".", &error)) << error;
    auto* mirror = new MirrorNPC(Env(), nullptr, tbVector3(0.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(mirror);
    AnimTile* crack = Tile("crack1", 0.0f);
    AnimTile* window = Tile("window3", 10.0f);
    auto* scene = Make<DevedidSceneEndingStart>();
    ASSERT_GE(FramesUntil([&] { return TimeInState() >= 4.0f; }, 60 * 5), 0);
    EXPECT_EQ(scene->GetMirror(), mirror);
    EXPECT_EQ(scene->GetFlipCount(), 6);
    EXPECT_NEAR(scene->GetGlow(), DevedidSceneEndingStart::kGlowTo, 1e-3f);
    EXPECT_GT(scene->GetLightAccumulator(), 0.0f);

    // At 4.3 s the glow's target drops to 0 after its tween has ended: the glow and the lights
    // stop at once.
    ASSERT_GE(FramesUntil([&] { return mirror->GetMode() == MirrorNPC::kMode_DarkRirir; }, 30), 0);
    EXPECT_NEAR(TimeInState(), 4.3f, 1.5f * kDt);
    Frame();
    EXPECT_EQ(scene->GetGlow(), 0.0f);
    EXPECT_EQ(scene->GetLightAccumulator(), 0.0f);
    ASSERT_GE(FramesUntil([&] { return mirror->GetMode() == MirrorNPC::kMode_AllStages; }, 60 * 3), 0);
    EXPECT_NEAR(TimeInState(), 6.5f, 1.5f * kDt);

    ASSERT_GE(FramesUntil([&] { return crack->GetAnim()->IsPlaying("crack2"); }, 60), 0);
    EXPECT_NEAR(TimeInState(), 6.8f, 1.5f * kDt);
    EXPECT_EQ(scene->GetCrackedTile(), crack);
    ASSERT_GE(FramesUntil([&] { return crack->GetAnim()->IsPlaying("crack3"); }, 60 * 3), 0);
    EXPECT_NEAR(TimeInState(), 9.1f, 1.5f * kDt);
    ASSERT_GE(FramesUntil([&] { return Env()->GetTimeScale() != 1.0f; }, 60 * 3), 0);
    EXPECT_NEAR(TimeInState(), DevedidSceneEndingStart::kShatterAt, 1.5f * kDt);
    EXPECT_FLOAT_EQ(Env()->GetTimeScale(), DevedidSceneEndingStart::kSlowScale);
    EXPECT_TRUE(crack->GetAnim()->IsPlaying("shatter"));
    EXPECT_TRUE(window->GetAnim()->IsPlaying("window3Shatter"));
    ASSERT_GE(FramesUntil([&] { return Env()->GetTimeScale() == 1.0f; }, 60), 0);
    EXPECT_NEAR(TimeInState(), DevedidSceneEndingStart::kShatterAt + DevedidSceneEndingStart::kSlowFor, 1.5f * kDt);
    Frames(30);
    EXPECT_TRUE(window->GetAnim()->IsPlaying("window3Shattered"));
    EXPECT_FALSE(crack->IsShown()) << "the shattered glass is gone";
}

TEST_F(DevedidScenesTest, ArmoryTheWindowPeopleFreakOutThenFleeTwoSecondsIn) {
    std::vector<NPCEntity*> windows = {Npc("windowFreak", -4.0f, 4.0f), Npc("windowFreak", 4.0f, 4.0f)};
    auto* scene = Make<DevedidSceneArmory>();
    ASSERT_GE(FramesUntil([&] { return scene->GetPhase() == DevedidSceneArmory::kPhase_Freak; }, 90), 0);
    EXPECT_NEAR(scene->GetTime(), 1.0f, 2.5f * kDt);
    EXPECT_EQ(scene->GetWindowCount(), 2);
    ASSERT_GE(FramesUntil([&] { return scene->GetPhase() == DevedidSceneArmory::kPhase_Flee; }, 90), 0);
    EXPECT_NEAR(scene->GetTime(), 2.05f, 2.5f * kDt) << "0.75 s of counting, then 1.3 s";
    for (NPCEntity* npc : windows)
        EXPECT_LT(std::abs(npc->GetPosition().x) - 4.0f, DevedidSceneArmory::kWindowRange + 0.2f);
    const f32 x = windows[0]->GetPosition().x;
    Frames(30);
    EXPECT_NEAR(windows[0]->GetPosition().x, x + 10.0f, 0.05f) << "they run off right at 20 a second";
    EXPECT_TRUE(windows[0]->IsFacingRight());
}

TEST_F(DevedidScenesTest, ArmoryAStreetPersonFleesOnceSeenForASecondInAllAndOneNeverSeenPacesOn) {
    // No window people: the street people still keep the time they have been seen.
    m_screen->MoveCamera(0.0f, 0.0f);
    NPCEntity* seen = Npc("panic", 0.0f);
    NPCEntity* unseen = Npc("panic", 400.0f);
    auto* scene = Make<DevedidSceneArmory>();
    ASSERT_GE(FramesUntil([&] { return scene->GetStreetCount() == 2; }, 5), 0);
    // Two looks of 0.6 s, away from him in between.
    for (const f32 cameraX : {0.0f, 200.0f, 0.0f}) {
        m_screen->MoveCamera(cameraX, 0.0f);
        Frames(36);
        if (cameraX != 0.0f) {
            EXPECT_EQ(scene->GetStreetMode(0), DevedidSceneArmory::kMode_Pacing);
        }
    }
    EXPECT_EQ(scene->GetStreetMode(0), DevedidSceneArmory::kMode_Fleeing);
    EXPECT_GE(scene->GetStreetSeen(0), DevedidSceneArmory::kSeenFor);
    const f32 x = seen->GetPosition().x;
    Frames(60);
    EXPECT_NEAR(seen->GetPosition().x, x + 15.0f, 0.1f);
    EXPECT_EQ(scene->GetStreetMode(1), DevedidSceneArmory::kMode_Pacing);
    EXPECT_LT(std::abs(unseen->GetPosition().x - 400.0f), DevedidSceneArmory::kStreetRange + 0.2f);
}

TEST_F(DevedidScenesTest, LocketEmotionPalettesSwapOnlyTheColoursBothPalettesHold) {
    const auto make = [](std::vector<uint32> colours, f32 used) {
        auto texture = std::make_unique<tbTexture>();
        texture->CreateFromPixels(colours.data(), int32(colours.size()), 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        texture->SetPaletteLength(used);
        return texture;
    };
    // The hero's first colour, three used ones and one past the used width.
    const auto hero = make({0xFF000001u, 0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000AAu}, 4.0f);
    const auto reference = make({0xFF000001u, 0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu}, 4.0f);
    // A target shorter than the reference: the colour found past its end stays.
    const auto target = make({0xFF111111u, 0xFF2222AAu, 0xFF2222BBu}, 3.0f);
    const struct {
        const tbTexture* reference;
        const tbTexture* target;
        std::vector<uint32> expected;
    } cases[] = {
        {reference.get(), target.get(), {0xFF000001u, 0xFF2222AAu, 0xFF2222BBu, 0xFF0000CCu, 0xFF0000AAu}},
        {nullptr, target.get(), {0xFF000001u, 0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000AAu}},
        {reference.get(), nullptr, {0xFF000001u, 0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000AAu}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<tbTexture> built =
            DevedidSceneLocket::BuildEmotionPalette(hero.get(), c.reference, c.target);
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(built->GetWidth(), 5);
        EXPECT_FLOAT_EQ(built->GetPaletteLength(), 4.0f);
        const auto* colours = reinterpret_cast<const uint32*>(built->GetData());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(colours[i], c.expected[i]) << i;
    }
    EXPECT_EQ(DevedidSceneLocket::BuildEmotionPalette(nullptr, reference.get(), target.get()), nullptr);
}

TEST_F(DevedidScenesTest, LocketTheReaperTeleportsInLooksSitsAndTheRoomSwapsItsColoursEveryFourTenths) {
    NPCEntity* devedid = Npc("devedid", 0.0f);
    devedid->GetSpawnPoint()->SetNameHash(tbHash::HashString("devedid"));
    auto* scene = Make<DevedidSceneLocket>();
    Frame();
    ASSERT_EQ(scene->GetDevedid(), devedid);
    EXPECT_FALSE(devedid->GetAnim()->IsVisible()) << "hidden until he teleports in";
    EXPECT_NEAR(devedid->GetPosition().x, DevedidSceneLocket::kHide.x, 1e-4f);

    std::vector<std::pair<int32, f32>> steps;
    std::vector<f32> swaps;
    int32 palette = 0;
    f32 t = kDt;
    for (int32 f = 0; f < 60 * 30 && scene->GetStep() < 8; ++f) {
        Frame();
        t += kDt;
        if ((steps.empty() ? 0 : steps.back().first) != scene->GetStep()) steps.push_back({scene->GetStep(), t});
        if (scene->GetPaletteIndex() != palette) {
            palette = scene->GetPaletteIndex();
            swaps.push_back(t);
        }
    }
    ASSERT_EQ(scene->GetStep(), 8);
    ASSERT_GE(steps.size(), 8u);
    EXPECT_EQ(steps[0].first, 1);
    EXPECT_NEAR(steps[0].second, DevedidSceneLocket::kArriveAfter, 2 * kDt);
    EXPECT_TRUE(devedid->GetAnim()->IsVisible());
    EXPECT_NEAR(devedid->GetPosition().x, DevedidSceneLocket::kSitDown.x, 1e-3f) << "he sits left of where he stood";
    EXPECT_NEAR(devedid->GetPosition().y, DevedidSceneLocket::kSitDown.y, 1e-3f);
    EXPECT_TRUE(devedid->GetAnim()->IsPlaying("locketSit"));
    // Swaps 1 to 6, the first as the colours begin, then one every 0.4 s, and no more.
    ASSERT_EQ(swaps.size(), size_t(DevedidSceneLocket::kEmotionCount));
    for (size_t i = 1; i < swaps.size(); ++i)
        EXPECT_NEAR(swaps[i] - swaps[i - 1], DevedidSceneLocket::kPaletteStep, 1.5f * kDt) << i;
    Frames(60);
    EXPECT_EQ(scene->GetPaletteIndex(), DevedidSceneLocket::kEmotionCount);
}

TEST_F(DevedidScenesTest, CampfireTheKnightRunsInPlaceRunsUpSpeaksAndTheReaperFliesTransformsAndSummons) {
    std::string error;
    ASSERT_TRUE(tbSampleHesmalinEndings::WriteBundles(".", &error)) << error;
    NPCEntity* devedid = Npc("devedid", 4.0f);
    devedid->GetSpawnPoint()->SetNameHash(tbHash::HashString("devedid"));
    const tbVector3 fire(10.0f, 0.0f, 0.0f);
    auto* scene = new DevedidSceneCampfire(Env(), nullptr, fire.x, fire.y, fire.z);
    m_scene.reset(scene);
    ASSERT_NE(scene->GetKnight(), nullptr);
    EXPECT_NEAR(scene->GetKnight()->GetPosition().x, fire.x - DevedidSceneCampfire::kKnightStart, 1e-4f);

    // He runs in place for 3 s before he moves.
    Frames(int32(DevedidSceneCampfire::kRunInPlaceFor * 60.0f) - 2);
    EXPECT_NEAR(scene->GetKnight()->GetPosition().x, fire.x - DevedidSceneCampfire::kKnightStart, 1e-4f);
    EXPECT_EQ(scene->GetStep(), 0);
    ASSERT_GE(FramesUntil([&] { return scene->GetKnightMover()->IsStopped() && scene->GetStep() == 2; }, 60 * 5), 0);
    EXPECT_NEAR(scene->GetKnight()->GetPosition().x, fire.x, 1e-3f);
    // He speaks 0.6 s after he has begun to stand with his arms crossed (the dialogue is over
    // at once without its tables).
    const int32 speaks = FramesUntil([&] { return scene->GetStep() >= 4; }, 120);
    EXPECT_NEAR(speaks, 37, 2);
    const f32 leaveFrom = scene->GetKnight()->GetPosition().x;
    Frames(60);
    EXPECT_NEAR(scene->GetKnight()->GetPosition().x, leaveFrom - 12.0f * DevedidSceneCampfire::kLeaveFactor, 0.1f)
        << "he leaves at 8 units a second";

    ASSERT_GE(FramesUntil([&] { return scene->GetStep() == 6; }, 60 * 5), 0);
    const tbVector3 start = devedid->GetPosition();
    ASSERT_GE(FramesUntil([&] { return scene->GetStep() == 7; }, 60 * 5), 0);
    EXPECT_NEAR(devedid->GetPosition().x, start.x + DevedidSceneCampfire::kFlight.x, 1e-3f);
    EXPECT_NEAR(devedid->GetPosition().y, start.y + DevedidSceneCampfire::kFlight.y, 1e-3f);
    ASSERT_GE(FramesUntil([&] { return scene->GetStep() == 8; }, 60 * 3), 0);
    EXPECT_TRUE(devedid->GetAnim()->IsPlaying("idle")) << "transformed";
    ASSERT_GE(FramesUntil([&] { return scene->GetStep() == 9; }, 60 * 4), 0);
    EXPECT_TRUE(devedid->GetAnim()->IsPlaying("summonClosed"));
}

}  // namespace DevedidScenesTests
