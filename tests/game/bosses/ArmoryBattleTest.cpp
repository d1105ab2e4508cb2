// The armory's event: where it starts by entry mode, done bit and the hub's scene word, how its
// townsfolk, crowds and ship move, its four waves of guards on the wave battle, and the
// sample armory as the game enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleBundleCache.h"
#include "SampleGameTest.h"
#include "SplineLevelKit.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "bosses/ArmoryBattle.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/BattleBar.h"
#include "minigames/BattleBarSpawner.h"
#include "npc/NPCEntity.h"
#include "npc/NPCPasserbyRect.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleLevelEvents.h"
#include "towns/AirshipHubScene.h"
#include "world/tbLayerManager.h"
#include "world/tbGameCamera.h"

namespace ArmoryBattleTests {

namespace {

using A = ArmoryBattle;

/// The guards come in as plain actors keyed by their entity type: the battle's part is which
/// and when.
tbActor* MakeGuardStandIn(const EntityCreateArgs& args) {
    auto* guard = new tbActor(args.GetEnv(), nullptr);
    guard->SetTypeKey(args.GetRequest().typeId);
    guard->SetPosition(args.GetVector(2));
    return guard;
}

/// The session's entry mode, the save's done bit and the hub's scene word for one test.
struct ArmoryStartScope {
    ArmoryStartScope(int32 mode, bool done, int32 hubScene = 0)
        : m_mode(g_sessionManager.GetEntryMarker()), m_flags(g_saveSlot.uDialogueFlags),
          m_hub(AirshipHubScene::s_hubEvent) {
        g_sessionManager.SetEntryMarker(mode);
        g_saveSlot.uDialogueFlags = done ? (m_flags | A::kDoneBit) : (m_flags & ~A::kDoneBit);
        AirshipHubScene::s_hubEvent = hubScene;
    }
    ~ArmoryStartScope() {
        g_sessionManager.SetEntryMarker(m_mode);
        g_saveSlot.uDialogueFlags = m_flags;
        AirshipHubScene::s_hubEvent = m_hub;
    }
    int32 m_mode;
    uint32 m_flags;
    int32 m_hub;
};

class ArmoryBattleKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbRandom::Seed(7);
        std::string error;
        ASSERT_TRUE(SampleBundleCache::Write(&tbSampleLevelEvents::WriteArmoryFolk, ".", &error)) << error;
        ASSERT_TRUE(EntityFactory::RegisterClass("GuardEnemy", &MakeGuardStandIn));
        ASSERT_TRUE(SplineLevelKit::Load(
            kit.Env(), {},
            {SplineLevelKit::Marker("marker_ll", {}, m_left), SplineLevelKit::Marker("marker_lr", {}, m_right),
             SplineLevelKit::Marker("marker_respawn", {}, m_respawn)}));
    }
    /// The event over an arena of 20 x 6 half extents whose floor is y 0.
    A* Event() {
        auto* event = new A(kit.ScreenEnv(), nullptr, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(400.0f, 120.0f, 0.0f), 0);
        kit.AddToScreen(event);
        return event;
    }
    /// The guards the battle's spawners hold now, by entity type.
    std::vector<tbActor*> Guards(A* event) {
        std::vector<tbActor*> out;
        BattleBar* battle = event->GetBattle();
        if (!battle) return out;
        for (tbListNode* w = battle->GetChildren().GetHead(); w; w = w->GetNext()) {
            for (tbListNode* n = w->Get<tbActor>()->GetChildren().GetHead(); n; n = n->GetNext()) {
                auto* spawner = dynamic_cast<BattleBarSpawner*>(n->Get<tbActor>());
                tbActor* guard = spawner ? spawner->GetEntity() : nullptr;
                if (guard && !guard->IsDestroyPending()) out.push_back(guard);
            }
        }
        return out;
    }
    static std::vector<int32> Types(const std::vector<tbActor*>& guards) {
        std::vector<int32> types;
        for (tbActor* g : guards) types.push_back(g->GetTypeKey());
        std::sort(types.begin(), types.end());
        return types;
    }
    tbLogCapture m_log;
    EnemyTestKit kit;
    const tbVector3 m_left = tbVector3(-17.0f, 1.0f, 0.0f), m_right = tbVector3(17.0f, 1.0f, 0.0f);
    const tbVector3 m_respawn = tbVector3(8.0f, 1.0f, 0.0f);
};

}  // namespace

TEST(ArmoryBattleRulesTest, StartStateByEntryModeDoneBitAndHubScene) {
    const struct {
        int32 mode;
        bool done;
        int32 hub;
        int32 state;
    } cases[] = {
        {0, false, 0, A::kState_Idle},         // the plain visit: only the hidden boss
        {0, false, 19, A::kState_Idle},        // the hub's word needs a visit of the event
        {0, true, 0, A::kState_Done},          // played before
        {1, false, 0, A::kState_SetUp},        // the whole intro
        {1, false, 19, A::kState_BattleCall},  // the hub sends it to its battle
        {2, false, 0, A::kState_BattleCall},   // a restart after the intro
        {2, true, 0, A::kState_Done},          // the done bit outranks the first checkpoint
        {3, false, 0, A::kState_Done},         // a restart after the farewell
        {3, true, 19, A::kState_BattleCall},   // the hub's word is the last rule
        {5, false, 0, A::kState_Idle},         // catapulted in
        {5, true, 19, A::kState_Idle},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(A::ChooseStartState(c.mode, c.done, c.hub), c.state) << c.mode << " " << c.done << " " << c.hub;
    }
}

TEST(ArmoryBattleRulesTest, RatesFollowTheSignedOrUnsignedSpeed) {
    // Townsfolk and deck walkers by their signed speed: left-runners animate faster than
    // right-runners of the same speed.
    const struct {
        f32 speed, townsfolk, deck;
    } cases[] = {{-20.0f, 3.0f, 5.0f}, {-10.0f, 2.5f, 3.75f}, {10.0f, 1.5f, 1.25f}, {20.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(A::TownsfolkAnimRate(c.speed), c.townsfolk, 1e-5f) << c.speed;
        EXPECT_NEAR(A::DeckAnimRate(c.speed), c.deck, 1e-5f) << c.speed;
    }
    // Knights by their unsigned speed, from the slowest to the fastest.
    EXPECT_NEAR(A::CrowdAnimRate(8.0f), 1.2f, 1e-5f);
    EXPECT_NEAR(A::CrowdAnimRate(15.0f), 1.0f, 1e-5f);
}

TEST(ArmoryBattleRulesTest, TheShipsSpeedStopsGrowingAtItsCaps) {
    tbVector3 v;
    const f32 dt = 1.0f / 60.0f;
    for (int32 frame = 1; frame <= 600; ++frame) {
        A::AccelerateShip(v, dt);
        const f32 t = f32(frame) * dt;
        EXPECT_NEAR(v.x, std::fmin(15.0f * t, 25.0f), 1e-3f) << frame;
        EXPECT_NEAR(v.y, std::fmin(2.5f * t, 8.0f), 1e-3f) << frame;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_FLOAT_EQ(v.x, A::kShipMaxSpeedX);
    EXPECT_FLOAT_EQ(v.y, A::kShipMaxSpeedY);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

// Entry mode 1 sets the townsfolk out across the arena, all running away from the hero; a
// townsperson or knight that goes is forgotten, never moved again.
TEST_F(ArmoryBattleKitTest, TownsfolkRunFromTheHeroAndAreWatched) {
    // The hero first: a screen that places it outside the armory resets the entry mode.
    TestHero* hero = kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    ArmoryStartScope start(SessionManager::kEntry_Respawn, false);
    A* event = Event();
    kit.Frames(1);
    ASSERT_EQ(event->GetState(), A::kState_SetUp);
    const f32 heroX = hero->GetPosition().x;
    for (int32 i = 0; i < A::kTownsfolkCount; ++i) {
        SCOPED_TRACE(i);
        NPCEntity* npc = event->GetTownsfolk(i);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->GetTypeKey(), NPCEntity::kSceneFigureTypeKey) << "never one of the level's own";
        const tbVector3 at = npc->GetPosition();
        EXPECT_GE(at.x, -20.0f + 3.2f);
        EXPECT_LE(at.x, 20.0f - 3.2f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        const f32 vx = event->GetTownsfolkVelocity(i).x;
        EXPECT_GE(std::fabs(vx), 10.0f);
        EXPECT_LE(std::fabs(vx), 20.0f);
        EXPECT_EQ(vx < 0.0f, at.x < heroX) << "away from the hero";
        EXPECT_EQ(npc->IsFacingLeft(), vx < 0.0f);
    }
    event->GetTownsfolk(0)->SetFlag(tbActor::kFlag_DestroyPending);
    NPCEntity* runner = event->GetTownsfolk(1);
    const f32 from = runner->GetPosition().x;
    // Through state 1 into state 2, where the left crowd walks in.
    kit.RunFor(0.65f);
    ASSERT_EQ(event->GetState(), A::kState_LeftCrowd);
    EXPECT_EQ(event->GetTownsfolk(0), nullptr);
    EXPECT_NE(runner->GetPosition().x, from);
    EXPECT_EQ(runner->GetPosition().x > from, event->GetTownsfolkVelocity(1).x > 0.0f);

    const int32 knights = event->GetLeftCrowdCount();
    EXPECT_GE(knights, 6);
    EXPECT_LE(knights, 8);
    for (int32 i = 0; i < knights; ++i) {
        NPCEntity* knight = event->GetLeftCrowd(i);
        ASSERT_NE(knight, nullptr);
        EXPECT_GE(knight->GetPosition().x, -20.0f - 9.6f - 0.5f);
        EXPECT_LE(knight->GetPosition().x, -20.0f - 3.2f + 0.5f);
        const f32 speed = event->GetLeftCrowdVelocity(i).x;
        EXPECT_GE(speed, 8.0f);
        EXPECT_LE(speed, 15.0f);
    }
    NPCEntity* knight = event->GetLeftCrowd(0);
    const f32 knightFrom = knight->GetPosition().x;
    event->GetLeftCrowd(1)->SetFlag(tbActor::kFlag_DestroyPending);
    kit.Frames(6);
    EXPECT_EQ(event->GetLeftCrowd(1), nullptr);
    EXPECT_GT(knight->GetPosition().x, knightFrom) << "the left crowd walks right";
}

// The whole intro of entry mode 1 plays through to the battle's call: the first talk, the
// hero's step and his walk right with the right crowd coming, then his scripted walk to the
// respawn marker, where he stops, and the second talk; with no talk data each talk ends at once.
TEST_F(ArmoryBattleKitTest, EntryModeOneWalksTheHeroToTheMarkerAndCallsTheBattle) {
    TestHero* hero = kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    ArmoryStartScope start(SessionManager::kEntry_Respawn, false);
    A* event = Event();
    std::vector<int32> frames;
    bool heldInStep = false, walkedRight = false;
    for (int32 frame = 0; frame < 60 * 12 && event->GetState() != A::kState_BattleCall; ++frame) {
        kit.Frames(1);
        frames.push_back(event->GetState());
        if (event->GetState() == A::kState_HeroStep) heldInStep = heldInStep || !hero->IsInputEnabled();
        if (event->GetState() == A::kState_RightCrowd)
            walkedRight = walkedRight || hero->GetScriptedInput(Player::kScripted_RightHeld);
    }
    const std::vector<int32> intro = {A::kState_SetUp,    A::kState_Townsfolk, A::kState_LeftCrowd,
                                      A::kState_Intro,    A::kState_HeroStep,  A::kState_RightCrowd,
                                      A::kState_Approach, A::kState_BattleCall};
    EXPECT_EQ(StateTrace::Path(frames), intro) << StateTrace::Text(frames);
    EXPECT_TRUE(heldInStep) << "the hero's own input is off from his step on";
    EXPECT_TRUE(walkedRight);
    EXPECT_GE(event->GetRightCrowdCount(), 1);
    const f32 x = hero->GetPosition().x;
    EXPECT_GE(x, m_respawn.x - 0.5f - 0.5f) << "stopped at the marker";
    EXPECT_LE(x, m_respawn.x + 1.0f + 0.5f) << "stopped at the marker";
    EXPECT_FALSE(m_log.Contains("marker_respawn"));
}

// Entry mode 2 skips the intro: the crowds stand about the camera and cheer, and after 0.2 s the
// battle's four waves run, each only once every guard of the waves before is down; the victory
// comes after the last guard's spawner has gone.
TEST_F(ArmoryBattleKitTest, EntryModeTwoRunsTheFourWavesToTheVictory) {
    ArmoryStartScope start(SessionManager::kEntry_WaveA, false);
    kit.Env().GetGameCamera()->SetPosition(tbVector3(5.0f, 0.0f, 0.0f));
    A* event = Event();
    kit.Frames(1);
    ASSERT_EQ(event->GetState(), A::kState_BattleCall);
    EXPECT_EQ(g_sessionManager.GetEntryMarker(), SessionManager::kEntry_WaveA) << "no new checkpoint";
    const f32 cameraX = kit.Env().GetGameCamera()->GetPosition().x;
    ASSERT_GE(event->GetRightCrowdCount(), 3);
    ASSERT_LE(event->GetRightCrowdCount(), 5);
    for (int32 i = 0; i < event->GetLeftCrowdCount(); ++i) {
        const f32 x = event->GetLeftCrowd(i)->GetPosition().x;
        EXPECT_TRUE(x >= cameraX - 20.8f && x <= cameraX - 16.0f) << x;
    }
    for (int32 i = 0; i < event->GetRightCrowdCount(); ++i) {
        NPCEntity* knight = event->GetRightCrowd(i);
        EXPECT_TRUE(knight->GetPosition().x >= cameraX + 16.0f && knight->GetPosition().x <= cameraX + 20.8f);
        EXPECT_TRUE(knight->IsFacingLeft());
    }

    // The records: at the markers, facing inward, every guard counted.
    const struct {
        int32 record, type;
        bool right;
    } records[] = {{0, 201, false}, {1, 201, true}, {4, 202, false}, {5, 202, true}, {6, 203, true}};
    for (const auto& r : records) {
        const BattleBarSpawnDef& def = event->GetSpawnRecord(r.record);
        EXPECT_EQ(def.entityType, r.type) << r.record;
        EXPECT_FLOAT_EQ(def.position.x, (r.right ? m_right : m_left).x) << r.record;
        EXPECT_FLOAT_EQ(def.scale.x, r.right ? -1.0f : 1.0f) << r.record;
        EXPECT_EQ(def.countsAsEnemy, 1) << r.record;
    }
    EXPECT_FALSE(event->AddWave(0, 0.0f, {0})) << "a fifth wave";
    EXPECT_FALSE(event->AddWave(0, 0.0f, {A::kSpawnRecordCount})) << "a record past the seven";
    EXPECT_TRUE(m_log.Contains("no collision layer \"collision_soft\"")) << "the kit's level has none";
    EXPECT_EQ(event->GetWaves().GetCount(), A::kWaveTypeCount);

    kit.RunFor(0.25f);
    ASSERT_EQ(event->GetState(), A::kState_Battle);
    BattleBar* battle = event->GetBattle();
    ASSERT_NE(battle, nullptr);
    tbActorWatch watch(battle);
    const std::vector<std::vector<int32>> waves = {
        {201, 201}, {201, 201, 202, 202}, {201, 201, 201, 201}, {202, 202, 203}};
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE(w);
        std::vector<tbActor*> guards;
        for (int32 f = 0; f < 120 && guards.empty(); ++f) {
            kit.Frames(1);
            guards = Guards(event);
        }
        ASSERT_EQ(Types(guards), waves[w]);
        // One guard left holds the next wave back.
        for (size_t g = 1; g < guards.size(); ++g) guards[g]->SetFlag(tbActor::kFlag_DestroyPending);
        kit.Frames(30);
        EXPECT_EQ(Guards(event).size(), 1u);
        EXPECT_EQ(event->GetState(), A::kState_Battle);
        guards[0]->SetFlag(tbActor::kFlag_DestroyPending);
    }
    kit.RunFor(1.0f);
    EXPECT_EQ(event->GetState(), A::kState_Victory);
    EXPECT_EQ(event->GetBattle(), nullptr);
    EXPECT_EQ(event->GetLeftCrowdCount() + event->GetRightCrowdCount(), 0) << "the crowds go at the victory";
    EXPECT_TRUE(watch.IsDeleted());
}

// With the hub's battle word the call to arms leads straight to the victory: no guards come.
TEST_F(ArmoryBattleKitTest, TheHubsBattleWordSkipsTheGuards) {
    ArmoryStartScope start(SessionManager::kEntry_Respawn, false, A::kHubSceneBattle);
    A* event = Event();
    kit.Frames(1);
    ASSERT_EQ(event->GetState(), A::kState_BattleCall);
    kit.RunFor(0.25f);
    EXPECT_EQ(event->GetState(), A::kState_Victory);
    EXPECT_EQ(event->GetBattle(), nullptr);
    EXPECT_TRUE(Guards(event).empty());
}

// The lift-off sets the done bit and ten figures on the deck; as the ship departs they ride
// along with it, walkers turned back at the deck's left end, which moves with the ship.
TEST_F(ArmoryBattleKitTest, TheDeckRidesWithTheShip) {
    ArmoryStartScope start(SessionManager::kEntry_WaveA, false);
    A* event = Event();
    kit.Frames(1);
    event->RequestState(A::kState_LiftOff);
    kit.Frames(1);
    ASSERT_EQ(event->GetState(), A::kState_LiftOff);
    EXPECT_NE(g_saveSlot.uDialogueFlags & A::kDoneBit, 0u);
    NPCEntity* joker = event->GetTownsfolk(0);
    ASSERT_NE(joker, nullptr);
    EXPECT_NEAR(joker->GetPosition().x, -20.0f + 11.2f, 1e-4f);
    EXPECT_NEAR(joker->GetPosition().y, 22.4f, 1e-4f);
    EXPECT_FALSE(joker->IsFacingLeft());
    for (int32 i = 1; i < A::kTownsfolkCount; ++i) {
        ASSERT_NE(event->GetTownsfolk(i), nullptr) << i;
        EXPECT_NEAR(event->GetTownsfolk(i)->GetPosition().x, -20.0f + 19.2f + f32(i) * 3.2f, 1e-3f) << i;
        EXPECT_NEAR(std::fabs(event->GetTownsfolkVelocity(i).x), 3.0f, 1.0f) << i;
    }
    const f32 limitAtStart = event->GetDeckLeftLimit();
    EXPECT_NEAR(limitAtStart, -20.0f + 17.6f, 1e-4f);
    event->RequestState(A::kState_Departure);
    const tbVector3 jokerFrom = joker->GetPosition();
    for (int32 frame = 0; frame < 90; ++frame) {
        kit.Frames(1);
        for (int32 i = 1; i < A::kTownsfolkCount; ++i)
            ASSERT_GE(event->GetTownsfolk(i)->GetPosition().x, event->GetDeckLeftLimit() - 0.5f) << i << " " << frame;
    }
    ASSERT_EQ(event->GetState(), A::kState_Departure);
    const tbVector3 ship = event->GetShipVelocity();
    EXPECT_GT(ship.x, 0.0f);
    EXPECT_GT(ship.y, 0.0f);
    // The joker only rides: he moved as far as the deck's left end did.
    EXPECT_NEAR(joker->GetPosition().x - jokerFrom.x, event->GetDeckLeftLimit() - limitAtStart, 0.05f);
    EXPECT_GT(joker->GetPosition().y, jokerFrom.y);
}

class ArmoryBattleSampleTest : public SampleGameTest {
protected:
    static A* FindEvent() {
        std::vector<tbActor*> found = FindAll(Screen(), A::kTypeKey);
        return found.size() == 1 ? dynamic_cast<A*>(found[0]) : nullptr;
    }
};

// The plain first visit: the first hero's double comes in above the marker, a passer-by among
// the level's markers, and the event is gone; the sample level has every layer the event switches.
TEST_F(ArmoryBattleSampleTest, EntryModeZeroLeavesOnlyTheHiddenBoss) {
    ArmoryStartScope start(SessionManager::kEntry_Enter, false);
    Enter(GAMESTATE_ARMORER);
    ASSERT_NE(Screen(), nullptr);
    StepFrames(2);
    EXPECT_EQ(FindEvent(), nullptr);
    std::vector<GorvinRuzezeBoss*> bosses = All<GorvinRuzezeBoss>(Screen(), GorvinRuzezeBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    // In the armory he shows himself at once and walks between the markers, taking nobody on.
    EXPECT_TRUE(bosses[0]->IsWalkPointMode());
    EXPECT_TRUE(bosses[0]->IsPassive());
    EXPECT_NEAR(bosses[0]->GetSpawnPosition().x, 8.0f, 0.5f);
    EXPECT_FALSE(m_log.Contains("ArmoryBattle: the level has no")) << m_log.Text();
}

// Played before: the event stands in its last state with the ship gone, the level's NPCs after
// the battle and the street's flag raised.
TEST_F(ArmoryBattleSampleTest, TheDoneBitGoesStraightToTheEnd) {
    ArmoryStartScope start(SessionManager::kEntry_Enter, true);
    Enter(GAMESTATE_ARMORER);
    ASSERT_NE(Screen(), nullptr);
    StepFrames(2);
    A* event = FindEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetState(), A::kState_Done);
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    for (const char* name : A::kShipLayers) {
        const int32 index = layers->GetLayerIndex(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_FALSE(layers->IsLayerVisible(index)) << name;
    }
    EXPECT_EQ(Named(Screen(), NPCEntity::kTypeKey, "customer"), nullptr) << "no place after the battle";
    auto* armorer = dynamic_cast<NPCEntity*>(Named(Screen(), NPCEntity::kTypeKey, "armorer"));
    ASSERT_NE(armorer, nullptr);
    std::vector<NPCPasserbyRect*> rects = All<NPCPasserbyRect>(Screen(), 143);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0]->HasEventFlag());
}

}  // namespace ArmoryBattleTests
