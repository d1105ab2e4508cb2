// The endless spawner: its first spawn by SPAWNTIME, QUICKSPAWN and OFFSET, alternating "A"/"B"
// spawners, the live count that holds a full spawner, MAX from level data, the managed
// redirect and the warning a manager's spawn goes through; and the goo manager's turns.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestScreen.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/EndlessSpawnerGooManager.h"
#include "scene/tbActor.h"
#include "tbLogCapture.h"

namespace EndlessSpawnerTests {

/// The probe type: a row whose class the test replaces with a plain actor that counts itself.
constexpr int32 kProbeType = 10;
int32 g_made = 0;

tbActor* MakeProbe(const EntityCreateArgs& args) {
    ++g_made;
    auto* probe = new tbActor(args.GetEnv(), args.GetSpawnPoint());
    probe->SetPosition(args.GetVector(2));
    probe->SetTypeKey(kProbeType);
    return probe;
}

class EndlessSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_made = 0;
        EntityFactory::RegisterClass("SineKnife", &MakeProbe);
    }
    void TearDown() override { EndlessSpawner::SetSpawnSetup(kProbeType, nullptr); }

    EndlessSpawner* Standalone(const PlayerTestScreen::Properties& keys, int32 max = 5, f32 interval = 3.0f,
                               f32 firstDelay = 1.0f) {
        EndlessSpawner::Def def;
        def.position = tbVector3(4, 2, 0);
        def.scale = tbVector3(1, 1, 1);
        def.type = kProbeType;
        def.max = max;
        def.interval = interval;
        def.firstDelay = firstDelay;
        auto* spawner = new EndlessSpawner(&m_screen.Env(), keys.empty() ? nullptr : m_screen.MakePoint(keys), def);
        m_screen.Env().AddActor(spawner);
        return spawner;
    }
    /// The frames until the probe count reaches `count` (at most `limit`).
    int32 FramesUntil(int32 count, int32 limit) {
        for (int32 frame = 1; frame <= limit; ++frame) {
            m_screen.Frame();
            if (g_made >= count) return frame;
        }
        return -1;
    }

    PlayerTestScreen m_screen;
};

TEST_F(EndlessSpawnerTest, TheFirstSpawnFollowsItsTimingKeys) {
    struct Case {
        PlayerTestScreen::Properties keys;
        f32 firstSeconds;
    };
    const std::vector<Case> cases = {
        {{}, 1.0f},
        {{{"SPAWNTIME", "2"}}, 2.0f},
        {{{"QUICKSPAWN", "1"}}, 1.0f / 60.0f},
        {{{"QUICKSPAWN", "1"}, {"OFFSET", "0.5"}}, 1.0f / 60.0f + 0.5f},
        {{{"SPAWNTIME", "2"}, {"OFFSET", "0.5"}}, 2.5f},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        g_made = 0;
        EndlessSpawner* spawner = Standalone(cases[i].keys);
        const int32 frames = FramesUntil(1, 400);
        EXPECT_NEAR(frames / 60.0f, cases[i].firstSeconds, 1.5f / 60.0f) << "case " << i;
        spawner->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(EndlessSpawnerTest, AlternatingSpawnersTakeTurnsAndOthersKeepTheirInterval) {
    EndlessSpawner* a = Standalone({{"INTERVAL", "A"}}, 20, 1.0f, 0.5f);
    EndlessSpawner* b = Standalone({{"INTERVAL", "B"}}, 20, 1.0f, 0.5f);
    std::vector<int32> aCounts, bCounts;
    for (int32 second = 0; second < 4; ++second) {
        for (int32 f = 0; f < 60; ++f) m_screen.Frame();
        aCounts.push_back(a->CountLinkedSpawns());
        bCounts.push_back(b->CountLinkedSpawns());
    }
    EXPECT_EQ(aCounts, (std::vector<int32>{1, 1, 2, 2})) << "A on the first and third expiry";
    EXPECT_EQ(bCounts, (std::vector<int32>{0, 1, 1, 2})) << "B on the second and fourth";
}

TEST_F(EndlessSpawnerTest, ACountedSpawnHoldsAFullSpawnerUntilItReportsItsEnd) {
    EndlessSpawner::SetSpawnSetup(kProbeType, [](EndlessSpawner&, tbActor&) { return true; });
    EndlessSpawner* spawner = Standalone({{"QUICKSPAWN", "1"}}, 1, 0.5f, 0.5f);
    m_screen.Frame();
    ASSERT_EQ(g_made, 1);
    EXPECT_EQ(spawner->GetLiveCount(), 1);
    for (int32 f = 0; f < 120; ++f) m_screen.Frame();
    EXPECT_EQ(g_made, 1) << "full: the countdown waits at the interval";
    EXPECT_FLOAT_EQ(spawner->GetCountdown(), 0.5f);
    spawner->ReleaseOne();
    EXPECT_EQ(FramesUntil(2, 60), 30) << "the interval runs from the release";
}

TEST_F(EndlessSpawnerTest, UncountedSpawnsNeverFillTheSpawner) {
    // Cannonballs and other types without a counting set-up: MAX does not limit them.
    Standalone({{"QUICKSPAWN", "1"}}, 1, 0.25f, 0.25f);
    for (int32 f = 0; f < 70; ++f) m_screen.Frame();
    EXPECT_EQ(g_made, 5);
}

TEST_F(EndlessSpawnerTest, LevelDataMaxIsKeptWithinEightBitsAndStartKeysSpawnAtOnce) {
    tbLogCapture log;
    EXPECT_EQ(Standalone({{"MAX", "300"}})->GetMax(), 255);
    EXPECT_EQ(Standalone({{"MAX", "-2"}})->GetMax(), 0);
    EXPECT_TRUE(log.Contains("MAX 300 is outside 0 to 255"));
    EXPECT_EQ(g_made, 0);
    Standalone({{"STARTSPAWN", "1"}});
    EXPECT_EQ(g_made, 1);
    EndlessSpawner* near = Standalone({{"START_AT_SPAWN", "1"}});
    EXPECT_EQ(g_made, 2);
    ASSERT_NE(near->GetLastEntity(), nullptr);
    EXPECT_FLOAT_EQ(near->GetLastEntity()->GetPosition().x, 4.0f);
    EXPECT_EQ(near->GetLastEntity()->GetSpawnPoint(), nullptr) << "spawns are detached from the spawner's point";
}

TEST_F(EndlessSpawnerTest, AManagedPointBecomesASpawnerThatNeverSpawnsByItself) {
    tbSpawnPoint* point = m_screen.MakePoint({{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", "7"}, {"QUICKSPAWN", "1"}});
    tbActor* made =
        EntityFactory::Create(&m_screen.Env(), point, kProbeType, tbVector3(1, 1, 0), tbVector3(-1, 1, 1), 0.0f, 0, 0);
    auto* spawner = dynamic_cast<EndlessSpawner*>(made);
    ASSERT_NE(spawner, nullptr);
    m_screen.Env().AddActor(spawner);
    EXPECT_TRUE(spawner->IsManaged());
    EXPECT_EQ(spawner->GetTypeKey(), EndlessSpawner::kManagedTypeKey);
    EXPECT_EQ(spawner->GetEntityType(), kProbeType);
    EXPECT_EQ(spawner->GetId(), 7);
    EXPECT_TRUE(spawner->IsFacingLeft());
    for (int32 f = 0; f < 120; ++f) m_screen.Frame();
    EXPECT_EQ(g_made, 0) << "without its manager it only searches";
    EXPECT_EQ(spawner->GetManager(), nullptr);
}

TEST(EndlessSpawnerGooManagerTurnsTest, SlotsDripThenBurstOnTheCycle) {
    EndlessSpawnerGooManager goo;
    int spawner[4];
    for (int32 i = 0; i < 4; ++i) goo.SetSpawner(i, reinterpret_cast<EndlessSpawner*>(&spawner[i]));
    auto* s1 = reinterpret_cast<EndlessSpawner*>(&spawner[1]);
    auto* s2 = reinterpret_cast<EndlessSpawner*>(&spawner[2]);
    const f32 dt = 1.0f / 100.0f;
    std::vector<f32> opened(4, -1.0f), burst(4, -1.0f);
    for (int32 step = 1; step <= 1000; ++step) {
        goo.Advance(dt);
        for (int32 i = 0; i < 4; ++i) {
            if (opened[i] < 0.0f && goo.GetSlotState(i) == EndlessSpawnerGooManager::kSlot_Open) opened[i] = step * dt;
            if (burst[i] < 0.0f && goo.GetSlotState(i) == EndlessSpawnerGooManager::kSlot_Dropping) {
                burst[i] = step * dt;
            }
        }
    }
    EXPECT_NEAR(opened[1], 5.0f, 0.011f) << "slot 1 drips first, in the step the cycle starts";
    for (const int32 i : {0, 2, 3}) {
        EXPECT_NEAR(opened[i], 5.24f, 0.011f) << i;
        EXPECT_NEAR(burst[i] - opened[i], 3.0f, 0.021f) << i;
    }
    EXPECT_FALSE(goo.CanSpawn(s1)) << "a bursting slot stops dripping";
    EXPECT_TRUE(goo.TakeBurst(s2));
    EXPECT_FALSE(goo.TakeBurst(s2)) << "a burst is taken once";
    EXPECT_NEAR(goo.GetCycleTimer(), 20.0f - (10.0f - 5.0f), 0.02f);

    tbLogCapture log;
    goo.SetSpawner(4, s1);
    EXPECT_TRUE(log.Contains("goo INDEX 4 is not 0 to 3"));
    EXPECT_EQ(goo.FindSlot(s1), 1) << "the refused slot leaves the spawner where it was";
}

}  // namespace EndlessSpawnerTests
