// The endless spawner manager: its keys and their bounds, the location modes, registration,
// and traced cycles on a screen: MAX 0, the cap, warnings that spawn and go with their entity,
// SPAWN_ALLDEAD, the cooldown and SPAWN_MIN 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayerTestScreen.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/Pickup.h"
#include "core/tbHash.h"
#include "effects/DebrisEffect.h"
#include "app/tbGameFlow.h"
#include "framework/EntityCreateArgs.h"
#include "framework/GameStateTable.h"
#include "framework/EntityFactory.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvTargetPractice.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/EndlessSpawnerManager.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"

namespace EndlessSpawnerManagerTests {

constexpr int32 kProbeType = 10;
std::vector<tbActor*> g_probes;

tbActor* MakeProbe(const EntityCreateArgs& args) {
    auto* probe = new tbActor(args.GetEnv(), args.GetSpawnPoint());
    probe->SetPosition(args.GetVector(2));
    g_probes.push_back(probe);
    return probe;
}

class EndlessSpawnerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_probes.clear();
        tbRandom::Seed(5);
        EntityFactory::RegisterClass("SineKnife", &MakeProbe);
    }

    EndlessSpawnerManager* Manager(const PlayerTestScreen::Properties& keys) {
        auto* manager = new EndlessSpawnerManager(&m_screen.Env(), m_screen.MakePoint(keys), tbVector3());
        m_screen.Env().AddActor(manager);
        return manager;
    }
    EndlessSpawner* Managed(int32 id, f32 x, const PlayerTestScreen::Properties& extra = {}) {
        PlayerTestScreen::Properties keys = {{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", std::to_string(id)}};
        keys.insert(keys.end(), extra.begin(), extra.end());
        auto* spawner = dynamic_cast<EndlessSpawner*>(EntityFactory::Create(
            &m_screen.Env(), m_screen.MakePoint(keys), kProbeType, tbVector3(x, 0, 0), tbVector3(1, 1, 1), 0.0f, 0, 0));
        m_screen.Env().AddActor(spawner);
        return spawner;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame();
    }

    PlayerTestScreen m_screen;
};

TEST_F(EndlessSpawnerManagerTest, KeysAreReadAndLevelDataIsKeptInBounds) {
    struct Case {
        PlayerTestScreen::Properties keys;
        int32 location, spawnMin, spawnMax, maxActive;
    };
    tbLogCapture log;
    const std::vector<Case> cases = {
        {{}, 0, 1, 1, 0},
        {{{"LOC", "FAR"}, {"SPAWN_MIN", "3"}}, 1, 3, 3, 0},
        {{{"LOC", "FAR_EQ"}, {"SPAWN_MIN", "2"}, {"SPAWN_MAX", "5"}, {"MAX", "4"}}, 2, 2, 5, 4},
        {{{"LOC", "FAR_EQBOSS"}, {"SPAWN_MAX", "99"}, {"MAX", "500"}}, 3, 1, 63, 128},
        {{{"LOC", "far"}, {"SPAWN_MIN", "-4"}, {"MAX", "-1"}}, 0, 0, 1, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const EndlessSpawnerManager* m = Manager(cases[i].keys);
        EXPECT_EQ(m->GetLocation(), cases[i].location) << i;
        EXPECT_EQ(m->GetSpawnMin(), cases[i].spawnMin) << i;
        EXPECT_EQ(m->GetSpawnMax(), cases[i].spawnMax) << i;
        EXPECT_EQ(m->GetMaxActive(), cases[i].maxActive) << i;
    }
    EXPECT_TRUE(log.Contains("SPAWN_MAX 99 is outside 0 to 63"));
    EXPECT_TRUE(log.Contains("MAX 500 is outside 0 to 128"));

    const EndlessSpawnerManager* timed = Manager({{"ID", "3"},
                                                  {"TIME_MIN", "5"},
                                                  {"TIME_MAX", "8"},
                                                  {"SPAWN_COOLDOWN", "2"},
                                                  {"ONSCREEN_OFFSET_X", "1"},
                                                  {"SPAWN_ALLDEAD", "1"},
                                                  {"CLOSE_GEM_COUNT", "2"},
                                                  {"BATTLE_MODE", "Targets"}});
    EXPECT_EQ(timed->GetId(), 3);
    EXPECT_FLOAT_EQ(timed->GetTimeMin(), 5.0f) << "outside a versus battle nothing is added";
    EXPECT_GE(timed->GetTimer(), 5.0f);
    EXPECT_LE(timed->GetTimer(), 8.0f);
    EXPECT_FLOAT_EQ(timed->GetOnScreenOffset(), 1.6f);
    EXPECT_TRUE(timed->IsAllDead());
    EXPECT_FALSE(timed->IsSameAllowed());
    EXPECT_EQ(timed->GetCloseGemCount(), 2);
    EXPECT_EQ(timed->GetBattleMode(), 2);
    EXPECT_EQ(timed->GetPlayerCount(), -1);
}

TEST(EndlessSpawnerManagerLocationTest, EachModeChoosesItsPlace) {
    const tbVector3 places[] = {tbVector3(0, 0, 0), tbVector3(10, 0, 0), tbVector3(20, 0, 0), tbVector3(35, 0, 0)};
    EndlessSpawnerManager::PlayerMark players[2];
    players[0].position = tbVector3(0, 0, 0);
    players[1].position = tbVector3(20, 0, 0);
    // FAR: the place whose nearest player is farthest: 35 (15 from the second player).
    EXPECT_EQ(EndlessSpawnerManager::ChooseLocation(1, places, 4, players, 2), 3);
    // FAR_EQ: the most even place (10, equally far from both) wins over the far one.
    EXPECT_EQ(EndlessSpawnerManager::ChooseLocation(2, places, 4, players, 2), 1);
    // FAR_EQBOSS: only 10 is even enough; it is drawn whatever the draw.
    for (const uint32 seed : {1u, 2u, 3u}) {
        tbRandom::Seed(seed);
        EXPECT_EQ(EndlessSpawnerManager::ChooseLocation(3, places, 4, players, 2), 1) << seed;
    }
    // No players: FAR takes the first place.
    EXPECT_EQ(EndlessSpawnerManager::ChooseLocation(1, places, 4, players, 0), 0);
    // Random stays within the candidates.
    for (int32 i = 0; i < 20; ++i) {
        const int32 c = EndlessSpawnerManager::ChooseLocation(0, places, 3, players, 2);
        EXPECT_TRUE(c >= 0 && c < 3);
    }
    EXPECT_EQ(EndlessSpawnerManager::ChooseLocation(2, places, 0, players, 2), -1);
}

TEST_F(EndlessSpawnerManagerTest, RegistrationRefusesStrangersAndASixtyFifthSpawner) {
    EndlessSpawnerManager* m = Manager({{"ID", "1"}});
    std::vector<EndlessSpawner*> spawners;
    for (int32 i = 0; i < 65; ++i) spawners.push_back(Managed(1, f32(i)));
    EndlessSpawner* stranger = Managed(2, 0.0f);
    tbLogCapture log;
    m_screen.Frame();
    EXPECT_EQ(m->GetSpawnerCount(), 64);
    EXPECT_TRUE(log.Contains("one more is refused"));
    EXPECT_EQ(stranger->GetManager(), nullptr);
    EXPECT_FALSE(m->RegisterSpawner(stranger, true));
    spawners[3]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(2);
    EXPECT_EQ(m->GetSpawnerCount(), 64) << "the refused one gets the freed place on its next search";
}

TEST_F(EndlessSpawnerManagerTest, MaxZeroSpawnsNothingThoughCyclesComeAndGo) {
    Manager({{"ID", "1"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.2"}});
    Managed(1, 0.0f);
    Frames(120);
    EXPECT_TRUE(g_probes.empty());
    tbActor* found[4] = {};
    EXPECT_EQ(m_screen.Env().FindActorsByType(4, found, EndlessSpawnWarning::kTypeKey), 0u);
}

TEST_F(EndlessSpawnerManagerTest, WarningsSpawnUnderTheCapAndGoWithTheirEntity) {
    EndlessSpawnerManager* m =
        Manager({{"ID", "1"}, {"MAX", "2"}, {"SPAWN_MIN", "3"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
    EndlessSpawner* a = Managed(1, 0.0f);
    Managed(1, 5.0f);
    Managed(1, 10.0f);
    Frames(10);
    EXPECT_EQ(m->GetActiveCount(), 2) << "three wanted, two allowed";
    tbActor* warnings[4] = {};
    ASSERT_EQ(m_screen.Env().FindActorsByType(4, warnings, EndlessSpawnWarning::kTypeKey), 2u);
    auto* warning = static_cast<EndlessSpawnWarning*>(warnings[0]);
    EXPECT_EQ(warning->GetState(), EndlessSpawnWarning::kState_Warning);
    EXPECT_EQ(warning->GetSpawnType(), kProbeType);
    EXPECT_FALSE(warning->IsGemSpawn());
    EXPECT_TRUE(g_probes.empty());
    Frames(int32(1.8f * 60.0f) + 2);
    ASSERT_EQ(g_probes.size(), 2u);
    EXPECT_EQ(warning->GetState(), EndlessSpawnWarning::kState_Spawned);
    Frames(120);
    EXPECT_EQ(g_probes.size(), 2u) << "the cap holds while both live";
    // One entity goes: its warning follows a frame later and frees the place.
    tbActor* gone = warning->GetEntity();
    gone->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(3);
    EXPECT_EQ(m_screen.Env().FindActorsByType(4, warnings, EndlessSpawnWarning::kTypeKey), 1u);
    EXPECT_EQ(m->GetActiveCount(), 1);
    Frames(10);
    EXPECT_EQ(m->GetActiveCount(), 2) << "the freed place is filled at the next cycle";
    (void)a;
}

TEST_F(EndlessSpawnerManagerTest, AWarningRingsItsPlaceUntilItsBurstBringsTheSpawn) {
    Manager({{"ID", "1"}, {"MAX", "1"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
    Managed(1, 0.0f);
    int32 frame = 0;
    tbActor* found[2] = {};
    while (m_screen.Env().FindActorsByType(2, found, EndlessSpawnWarning::kTypeKey) == 0 && frame++ < 30) {
        m_screen.Frame();
    }
    m_screen.Frame();
    EXPECT_EQ(tbRootChildren::CountOfClass<DebrisEffect>(m_screen.Env()), 10) << "the ring, from the first update";
    for (const DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen.Env())) {
        EXPECT_NEAR(piece->m_life, EndlessSpawnWarning::kDuration, 0.05f) << "it lasts the warning";
    }
    while (g_probes.empty() && frame++ < 200) m_screen.Frame();
    ASSERT_EQ(g_probes.size(), 1u);
    int32 fresh = 0;
    for (const DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen.Env()))
        fresh += piece->m_life > 0.3f;
    EXPECT_EQ(fresh, 4) << "the four-piece burst as the entity comes";
}

TEST_F(EndlessSpawnerManagerTest, AManagedGemIsTimedAndHangsUnlessTheLabPopsIt) {
    const int32 stage = tbGameFlow::GetState();
    for (const bool lab : {false, true}) {
        tbGameFlow::Reset();
        tbGameFlow::ChangeState(lab ? GAMESTATE_BATTLE_ALCHEMY_LAB : stage, kTransition_FadeClose,
                                kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(0.05f);
        m_screen.Reset(0);
        Manager({{"ID", "1"}, {"MAX", "1"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
        tbActor* spawner = EntityFactory::Create(
            &m_screen.Env(), m_screen.MakePoint({{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", "1"}, {"NO_WARNING", "1"}}),
            137, tbVector3(), tbVector3(1, 1, 1), 0.0f, 0, 0);
        ASSERT_NE(spawner, nullptr);
        m_screen.Env().AddActor(spawner);
        Pickup* gem = nullptr;
        for (int32 f = 0; f < 30 && !gem; ++f) {
            m_screen.Frame();
            gem = tbRootChildren::FirstOfClass<Pickup>(m_screen.Env());
        }
        ASSERT_NE(gem, nullptr) << "lab: " << lab;
        EXPECT_TRUE(gem->IsTimed()) << "lab: " << lab;
        ASSERT_NE(gem->GetPhysics(), nullptr);
        EXPECT_FLOAT_EQ(gem->GetPhysics()->GetGravityScale(), lab ? 2.0f : 0.0f) << "lab: " << lab;
        EXPECT_EQ((gem->GetPickupFlags() & Pickup::kPickup_Bounced) != 0, lab);
        if (lab) {
            const tbVector3 v = gem->GetPhysics()->GetLinearVelocity();
            EXPECT_GT(v.y, 20.0f) << "thrown up";
            EXPECT_TRUE(v.x == 0.0f || std::fabs(std::fabs(v.x) - 5.0f) < 0.01f) << v.x;
        }
    }
    tbGameFlow::Reset();
}

TEST_F(EndlessSpawnerManagerTest, AllDeadWaitsForTheLastSpawnToGo) {
    EndlessSpawnerManager* m = Manager({{"ID", "1"},
                                        {"MAX", "5"},
                                        {"SPAWN_ALLDEAD", "1"},
                                        {"TIME_MIN", "0.5"},
                                        {"TIME_MAX", "0.5"},
                                        {"SPAWN_SAMEALLOWED", "1"}});
    Managed(1, 0.0f);
    Frames(40);
    ASSERT_EQ(m->GetActiveCount(), 1);
    Frames(400);
    EXPECT_EQ(g_probes.size(), 1u) << "the timer is frozen while a spawn lives";
    g_probes[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(3);
    EXPECT_EQ(m->GetActiveCount(), 0);
    Frames(40);
    EXPECT_EQ(m->GetActiveCount(), 1) << "then the next timer runs";
}

TEST_F(EndlessSpawnerManagerTest, ACooledSpawnerRestsAndSpawnMinZeroRetries) {
    EndlessSpawnerManager* m = Manager({{"ID", "1"},
                                        {"MAX", "100"},
                                        {"SPAWN_COOLDOWN", "2"},
                                        {"SPAWN_SAMEALLOWED", "1"},
                                        {"TIME_MIN", "0.1"},
                                        {"TIME_MAX", "0.1"},
                                        {"SPAWN_MIN", "0"},
                                        {"SPAWN_MAX", "1"}});
    EndlessSpawner* spawner = Managed(1, 0.0f);
    std::vector<int32> spawnFrames;
    int32 last = 0;
    for (int32 frame = 1; frame <= 60 * 9; ++frame) {
        m_screen.Frame();
        if (m->GetActiveCount() > last) spawnFrames.push_back(frame);
        last = m->GetActiveCount();
    }
    ASSERT_GE(spawnFrames.size(), 3u);
    for (size_t i = 1; i < spawnFrames.size(); ++i) {
        EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], 120) << "never twice within the 2 s rest";
        EXPECT_LE(spawnFrames[i] - spawnFrames[i - 1], 130) << "a drawn count of 0 is retried at once";
    }
    EXPECT_TRUE(m->IsResting(spawner));
    spawner->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen.Frame();
    EXPECT_EQ(m->GetSpawnerCount(), 0);
    EXPECT_EQ(m->GetRestingCount(), 0) << "a spawner that goes leaves the rest list too";
}

/// A target match for the length of a test.
struct ManagerTestPractice {
    ManagerTestPractice() { g_targetPracticeManager = &practice; }
    ~ManagerTestPractice() { g_targetPracticeManager = nullptr; }
    gkEnvTargetPractice practice;
};

TEST_F(EndlessSpawnerManagerTest, TargetPracticeSpawnsOnlyAboveGroundAndHoldsTheTargets) {
    EndlessSpawnerManager* m =
        Manager({{"ID", "1"}, {"MAX", "100"}, {"SPAWN_SAMEALLOWED", "1"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
    // The block's top lies at y = 0.5.
    m_screen.AddBlock(tbVector3(10.0f, -0.5f, 0.0f), tbVector3(1.0f, 0.5f, 1.0f));
    Managed(1, 0.0f)->SetPosition(tbVector3(0.0f, 0.6f, 0.0f));
    Managed(1, 10.0f)->SetPosition(tbVector3(10.0f, 0.6f, 0.0f));
    Managed(1, 20.0f)->SetPosition(tbVector3(20.0f, 0.6f, 0.0f));
    ManagerTestPractice target;
    Frames(60);
    tbActor* warnings[16] = {};
    const size_t found = m_screen.Env().FindActorsByType(16, warnings, EndlessSpawnWarning::kTypeKey);
    ASSERT_GE(found, 3u);
    for (size_t i = 0; i < found; ++i) EXPECT_FLOAT_EQ(warnings[i]->GetPosition().x, 10.0f) << "only the grounded one";
    EXPECT_FLOAT_EQ(target.practice.GetHoldTime(), gkEnvTargetPractice::kWarningHold);
    EXPECT_GT(m->GetActiveCount(), 0);
}

/// A versus battle whose answers the test sets.
class ManagerTestBattle : public gkEnvBattle {
    TB_COMPONENT_TYPE(ManagerTestBattle)

public:
    static inline bool s_inactive = false, s_started = true;
    static inline f32 s_closeness = 0.0f;
    static inline int32 s_goal = 0;
    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer*) override {}
    void OnPlayerRemoved(gkEnvPlayer*) override {}
    void SetupArena(gkEnv*, tbSpawnManager*, tbLevel*) override {}
    bool IsNoHazards() const override { return false; }
    void UpdateMatch(f32) override {}
    bool IsSlotInactive(int32) const override { return s_inactive; }
    bool HasMatchStarted() const override { return s_started; }
    f32 GetGemCloseness(int32) const override { return s_closeness; }
    int32 GetTreasureGoal() const override { return s_goal; }
};

class EndlessSpawnerManagerVersusTest : public EndlessSpawnerManagerTest {
protected:
    void SetUp() override {
        EndlessSpawnerManagerTest::SetUp();
        ManagerTestBattle::s_inactive = false;
        ManagerTestBattle::s_started = true;
        ManagerTestBattle::s_closeness = 0.0f;
        ManagerTestBattle::s_goal = 10;
        gkLevelHooks::Get().createBattleManager = [] { return static_cast<gkEnvBattle*>(new ManagerTestBattle()); };
        m_screen.Reset(gkEnv::kMode_Battle);
        g_sessionManager.SetPlayerCount(2);
        g_sessionManager.SetPlayerJoined(0, true);
        g_sessionManager.SetPlayerJoined(1, true);
    }
};

TEST_F(EndlessSpawnerManagerVersusTest, TwoFightersWidenTheTimesAndHalveTheCounts) {
    ASSERT_NE(m_screen.Env().GetBattleManager(), nullptr);
    const EndlessSpawnerManager* m =
        Manager({{"TIME_MIN", "5"}, {"TIME_MAX", "8"}, {"SPAWN_MIN", "3"}, {"SPAWN_MAX", "5"}});
    EXPECT_FLOAT_EQ(m->GetTimeMin(), 6.0f);
    EXPECT_FLOAT_EQ(m->GetTimeMax(), 9.0f);
    EXPECT_EQ(m->GetSpawnMin(), 1);
    EXPECT_EQ(m->GetSpawnMax(), 2);
    EXPECT_EQ(m->GetCloseGemCount(), 2) << "a goal of 10: 3 - 1";
    const EndlessSpawnerManager* own = Manager({{"TIME_MIN", "5"}, {"TWO_PLAYER_ADD_TIME", "0.5"}});
    EXPECT_FLOAT_EQ(own->GetTimeMin(), 5.5f);
    g_sessionManager.SetPlayerJoined(1, false);
    EXPECT_FLOAT_EQ(Manager({{"TIME_MIN", "5"}, {"SPAWN_MIN", "3"}})->GetTimeMin(), 5.0f) << "one fighter: as placed";
}

TEST_F(EndlessSpawnerManagerVersusTest, TheMatchHoldsTheTimerAndAnEndedBattleRemovesTheManager) {
    ManagerTestBattle::s_started = false;
    EndlessSpawnerManager* m = Manager({{"ID", "1"}, {"MAX", "4"}, {"TIME_MIN", "0.5"}, {"TIME_MAX", "0.5"}});
    Managed(1, 0.0f);
    Frames(120);
    EXPECT_FLOAT_EQ(m->GetTimer(), 1.0f) << "held at a second until the match starts";
    ManagerTestBattle::s_inactive = true;
    const tbActorRef watch(m);
    Frames(2);
    EXPECT_EQ(watch.Get(), nullptr) << "the manager ends itself";
}

TEST_F(EndlessSpawnerManagerVersusTest, AGemThatWouldDecideWaitsTheCloseTime) {
    ManagerTestBattle::s_closeness = 0.5f;
    EndlessSpawnerManager* m = Manager({{"ID", "1"}, {"MAX", "4"}, {"TIME_MIN", "0.1"}, {"TIME_MAX", "0.1"}});
    EndlessSpawner* gem = dynamic_cast<EndlessSpawner*>(
        EntityFactory::Create(&m_screen.Env(), m_screen.MakePoint({{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", "1"}}), 11,
                              tbVector3(), tbVector3(1, 1, 1), 0.0f, 0, 0));
    ASSERT_NE(gem, nullptr);
    m_screen.Env().AddActor(gem);
    f32 longest = 0.0f;
    for (int32 f = 0; f < 12; ++f) {
        m_screen.Frame();
        longest = std::max(longest, m->GetTimer());
    }
    EXPECT_EQ(m->GetActiveCount(), 0) << "only gems: the cycle is skipped";
    EXPECT_NEAR(longest, 2.0f + (5.0f - 2.0f) * 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(m->GetCloseExtraTime(), 3.5f);
}

bool g_gateOpen = false;
bool ManagerTestGate(tbActor*, const tbSpawnPoint* point) { return g_gateOpen || !point; }

TEST_F(EndlessSpawnerManagerVersusTest, AGemItsControllerRefusesIsNoCandidate) {
    struct GateScope {
        GateScope() { EndlessSpawnerManager::SetSpawnGate(&ManagerTestGate); }
        ~GateScope() { EndlessSpawnerManager::SetSpawnGate(nullptr); }
    } gate;
    for (const bool open : {false, true}) {
        g_gateOpen = open;
        m_screen.Reset(gkEnv::kMode_Battle);
        tbSpawnPoint* named = m_screen.MakePoint({});
        named->SetNameHash(tbHash::hashlittle("rails", 5, kNameHashSeed));
        auto* rails = new tbActor(&m_screen.Env(), named);
        rails->SetCullMode(0);
        m_screen.Env().AddActor(rails);
        EndlessSpawnerManager* m = Manager({{"ID", "1"},
                                            {"MAX", "4"},
                                            {"SPAWN_MIN", "4"},
                                            {"SPAWN_MAX", "4"},
                                            {"TIME_MIN", "0.01"},
                                            {"TIME_MAX", "0.01"}});
        Managed(1, 1.0f);
        EndlessSpawner* gem = dynamic_cast<EndlessSpawner*>(EntityFactory::Create(
            &m_screen.Env(),
            m_screen.MakePoint({{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", "1"}, {"CONTROLLER", "rails"}}), 11,
            tbVector3(), tbVector3(1, 1, 1), 0.0f, 0, 0));
        ASSERT_NE(gem, nullptr);
        m_screen.Env().AddActor(gem);
        Frames(3);
        tbActor* warnings[4] = {};
        const size_t found = m_screen.Env().FindActorsByType(4, warnings, EndlessSpawnWarning::kTypeKey);
        int32 gems = 0;
        for (size_t i = 0; i < found; ++i) gems += static_cast<EndlessSpawnWarning*>(warnings[i])->IsGemSpawn();
        EXPECT_EQ(gems, open ? 1 : 0) << "gate open: " << open;
        EXPECT_EQ(m->GetActiveCount(), open ? 2 : 1) << "gate open: " << open;
    }
}

}  // namespace EndlessSpawnerManagerTests
