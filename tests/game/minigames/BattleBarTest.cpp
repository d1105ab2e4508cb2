// The wave battle: the driver's waves one after the other, each placing its spawners at once
// after its start delay; the screen's enemy count the spawners hold, the thresholds, the abort,
// the one callback after all is gone; recordless waves and the owner's wave table.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlayerTestScreen.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "minigames/BattleBar.h"
#include "minigames/BattleBarSpawnDef.h"
#include "minigames/BattleBarSpawner.h"
#include "minigames/BattleBarWave.h"
#include "minigames/BattleBarWaveDef.h"
#include "minigames/BattleBarWaveTable.h"
#include "minigames/BattleSpawnerEntry.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

namespace BattleBarTests {

/// The probe type: a row whose class the test replaces with a plain actor that records itself.
constexpr int32 kProbeType = 10;

struct ProbeMade {
    tbVector3 position, scale;
    int32 leapIn, entryMode;
};
std::vector<ProbeMade> g_probes;

tbActor* MakeBattleProbe(const EntityCreateArgs& args) {
    g_probes.push_back(
        {args.GetVector(2), args.GetVector(3), BattleSpawnerEntry::s_leapIn, BattleSpawnerEntry::s_entryMode});
    auto* probe = new tbActor(args.GetEnv(), args.GetSpawnPoint());
    probe->SetPosition(args.GetVector(2));
    return probe;
}

void CountCall(void* calls) { ++*static_cast<int32*>(calls); }

BattleBarSpawnDef Record(f32 delay, uint8 counts, f32 x = 0.0f) {
    BattleBarSpawnDef record;
    record.entityType = kProbeType;
    record.position = tbVector3(x, 1.0f, 0.0f);
    record.delay = delay;
    record.countsAsEnemy = counts;
    return record;
}

class BattleBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_probes.clear();
        EntityFactory::RegisterClass("SineKnife", &MakeBattleProbe);
    }
    void TearDown() override {
        BattleSpawnerEntry::s_leapIn = 0;
        BattleSpawnerEntry::s_entryMode = 0;
    }

    /// A driver on the screen running `waves` (null-terminated, kept by the test).
    BattleBar* Start(const BattleBarWaveDef* const* waves) {
        auto* bar = new BattleBar(&m_screen.Env(), tbVector3(2, 0, 0));
        bar->SetCompletionCallback(&CountCall, &m_calls);
        bar->SetWaves(waves, false);
        m_screen.Env().AddActor(bar);
        m_bar = std::make_unique<tbActorWatch>(bar);
        return bar;
    }
    int32 Count() { return m_screen.Env().GetEnemyCount(); }
    /// Every spawner and entity of the battle now, wave by wave.
    std::vector<BattleBarSpawner*> Spawners() {
        std::vector<BattleBarSpawner*> out;
        auto* bar = static_cast<BattleBar*>(m_bar->Get());
        if (!bar) return out;
        for (tbListNode* w = bar->GetChildren().GetHead(); w; w = w->GetNext()) {
            for (tbListNode* s = w->Get<tbActor>()->GetChildren().GetHead(); s; s = s->GetNext()) {
                if (auto* spawner = dynamic_cast<BattleBarSpawner*>(s->Get<tbActor>())) out.push_back(spawner);
            }
        }
        return out;
    }
    std::vector<tbActor*> Entities() {
        std::vector<tbActor*> out;
        for (BattleBarSpawner* spawner : Spawners()) {
            if (tbActor* entity = spawner->GetEntity()) out.push_back(entity);
        }
        return out;
    }
    void KillAll() {
        for (tbActor* entity : Entities()) entity->SetFlag(tbActor::kFlag_DestroyPending);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame();
    }
    /// Frames until the callback came (at most `limit`), -1 when it never did.
    int32 FramesUntilCalled(int32 limit) {
        for (int32 frame = 1; frame <= limit; ++frame) {
            m_screen.Frame();
            if (m_calls > 0) return frame;
        }
        return -1;
    }

    PlayerTestScreen m_screen;
    int32 m_calls = 0;
    std::unique_ptr<tbActorWatch> m_bar;
};

TEST_F(BattleBarTest, OneWaveWithoutDelayPlacesAtOnceAndCallsBackAfterTheLastSpawner) {
    const BattleBarSpawnDef a = Record(0.0f, 1, 3.0f), b = Record(0.0f, 0, 5.0f);
    const BattleBarSpawnDef* spawns[] = {&a, &b, nullptr};
    BattleBarWaveDef wave;
    wave.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&wave, nullptr};
    BattleBar* bar = Start(waves);
    Frames(2);
    EXPECT_EQ(bar->GetState(), BattleBar::kState_Wave) << "states 0 and 1 take one update each";
    EXPECT_TRUE(Spawners().empty());
    Frames(1);
    ASSERT_EQ(Spawners().size(), 2u) << "placed in the wave's first waiting update";
    EXPECT_EQ(Count(), 1) << "only the counted record holds the count";
    Frames(1);
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(g_probes[0].position, tbVector3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(Entities()[0]->GetTypeKey(), kProbeType);
    EXPECT_EQ(Entities()[0]->GetCullMode(), tbActor::kCull_Never);
    Frames(30);
    EXPECT_EQ(m_calls, 0) << "the counted entity lives";
    Entities()[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(10);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(m_calls, 0) << "the uncounted entity still lives: the driver waits for it";
    EXPECT_FALSE(m_bar->IsDeleted());
    KillAll();
    EXPECT_GT(FramesUntilCalled(20), 0);
    Frames(2);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_bar->IsDeleted()) << "the driver removed itself";
}

TEST_F(BattleBarTest, ARecordListedTwiceMakesTwoEntitiesAtOnePlace) {
    const BattleBarSpawnDef a = Record(0.0f, 1, 7.0f);
    const BattleBarSpawnDef* spawns[] = {&a, &a, nullptr};
    BattleBarWaveDef wave;
    wave.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&wave, nullptr};
    Start(waves);
    Frames(4);
    EXPECT_EQ(Spawners().size(), 2u);
    EXPECT_EQ(Count(), 2);
    ASSERT_EQ(g_probes.size(), 2u);
    EXPECT_EQ(g_probes[0].position, g_probes[1].position);
}

TEST_F(BattleBarTest, ADelayedRecordCountsWhileItWaits) {
    const BattleBarSpawnDef late = Record(1.0f, 1);
    const BattleBarSpawnDef* spawns[] = {&late, nullptr};
    BattleBarWaveDef first, second;
    first.startDelay = 0.5f;
    first.spawns = spawns;
    second.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&first, &second, nullptr};
    BattleBar* bar = Start(waves);
    int32 placed = 0, made = 0;
    for (int32 frame = 1; frame <= 180 && !made; ++frame) {
        m_screen.Frame();
        if (!placed && !Spawners().empty()) placed = frame;
        if (!g_probes.empty()) made = frame;
        if (placed && !made) {
            EXPECT_EQ(Count(), 1) << frame;
            EXPECT_EQ(bar->GetWaveIndex(), 0) << "the waiting record holds the wave, frame " << frame;
        }
    }
    EXPECT_NEAR(placed / 60.0f, 0.5f, 4.0f / 60.0f) << "after the start delay";
    EXPECT_NEAR((made - placed) / 60.0f, 1.0f, 2.0f / 60.0f) << "the record's delay after the wave's";
    KillAll();
    Frames(8);
    EXPECT_EQ(bar->GetWaveIndex(), 1) << "threshold 0: the next wave once none is left";
}

TEST_F(BattleBarTest, AThresholdLetsTheNextWaveStartWhileSomeLive) {
    const BattleBarSpawnDef a = Record(0.0f, 1), waiting = Record(100.0f, 1);
    const BattleBarSpawnDef* firstSpawns[] = {&a, &a, &a, nullptr};
    const BattleBarSpawnDef* secondSpawns[] = {&waiting, nullptr};
    BattleBarWaveDef first, second;
    first.threshold = 1;
    first.spawns = firstSpawns;
    second.spawns = secondSpawns;
    const BattleBarWaveDef* waves[] = {&first, &second, nullptr};
    BattleBar* bar = Start(waves);
    Frames(4);
    ASSERT_EQ(Entities().size(), 3u);
    Entities()[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(8);
    EXPECT_EQ(bar->GetWaveIndex(), 0) << "two left, threshold 1";
    Entities()[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(8);
    EXPECT_EQ(bar->GetWaveIndex(), 1) << "one left: the next wave begins";
    EXPECT_EQ(Count(), 2) << "the survivor and the second wave's waiting record";
}

TEST_F(BattleBarTest, AbortRemovesEverySpawnerAtOnceAndTheCallbackStillComesOnce) {
    const BattleBarSpawnDef a = Record(0.0f, 1), late = Record(5.0f, 1);
    const BattleBarSpawnDef* spawns[] = {&a, &late, &a, nullptr};
    BattleBarWaveDef first, second;
    first.spawns = spawns;
    second.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&first, &second, nullptr};
    BattleBar* bar = Start(waves);
    Frames(5);
    std::vector<std::unique_ptr<tbActorWatch>> watches;
    for (tbActor* actor : Entities()) watches.emplace_back(new tbActorWatch(actor));
    for (BattleBarSpawner* spawner : Spawners()) watches.emplace_back(new tbActorWatch(spawner));
    ASSERT_EQ(watches.size(), 5u);
    ASSERT_EQ(Count(), 3);
    bar->Abort();
    Frames(1);
    for (const auto& watch : watches) EXPECT_TRUE(watch->IsDeleted());
    EXPECT_EQ(Count(), 0);
    EXPECT_GT(FramesUntilCalled(20), 0);
    Frames(400);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(g_probes.size(), 2u) << "neither the late record nor the second wave made anything";
}

TEST_F(BattleBarTest, AWaveAbortedBeforeItsStartPlacesNothing) {
    const BattleBarSpawnDef a = Record(0.0f, 1);
    const BattleBarSpawnDef* spawns[] = {&a, nullptr};
    BattleBarWaveDef wave;
    wave.startDelay = 1.0f;
    wave.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&wave, nullptr};
    BattleBar* bar = Start(waves);
    Frames(10);
    bar->Abort();
    EXPECT_GT(FramesUntilCalled(120), 0);
    EXPECT_TRUE(g_probes.empty());
    EXPECT_EQ(m_calls, 1);
}

TEST_F(BattleBarTest, MissingRecordsRunAnEmptyWave) {
    const BattleBarSpawnDef unknown = [] {
        BattleBarSpawnDef record = Record(0.0f, 1);
        record.entityType = 0;
        return record;
    }();
    const BattleBarSpawnDef* unknownSpawns[] = {&unknown, nullptr};
    BattleBarWaveDef noList, unknownType;
    unknownType.spawns = unknownSpawns;
    const BattleBarWaveDef* nullFirst[] = {nullptr};
    const BattleBarWaveDef* listless[] = {&noList, nullptr};
    const BattleBarWaveDef* unmade[] = {&unknownType, nullptr};
    const struct {
        const char* name;
        const BattleBarWaveDef* const* waves;
    } cases[] = {{"no table", nullptr},
                 {"null first wave", nullFirst},
                 {"no spawn list", listless},
                 {"a type the factory does not make", unmade}};
    for (const auto& c : cases) {
        m_calls = 0;
        BattleBar* bar = Start(c.waves);
        Frames(3);
        const BattleBarWave* wave = bar->GetCurrentWave();
        ASSERT_NE(wave, nullptr) << c.name;
        EXPECT_EQ(wave->OwnsRecord(), c.waves == nullptr || c.waves[0] == nullptr) << c.name;
        EXPECT_EQ(FramesUntilCalled(20) > 0, true) << c.name;
        EXPECT_EQ(Count(), 0) << c.name;
        Frames(2);
        EXPECT_TRUE(m_bar->IsDeleted()) << c.name;
    }
    EXPECT_TRUE(g_probes.empty());
}

TEST_F(BattleBarTest, TheSpawnerPublishesItsEntryAndForgetsADyingEntity) {
    BattleBarSpawnDef leaping = Record(0.0f, 1), plain = Record(0.0f, 1);
    leaping.leapIn = 1;
    leaping.entryMode = 1;
    leaping.scale = tbVector3(-1, 1, 1);
    const BattleBarSpawnDef* spawns[] = {&leaping, &plain, nullptr};
    BattleBarWaveDef wave;
    wave.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&wave, nullptr};
    Start(waves);
    Frames(4);
    ASSERT_EQ(g_probes.size(), 2u);
    EXPECT_EQ(g_probes[0].leapIn, 1);
    EXPECT_EQ(g_probes[0].entryMode, 1);
    EXPECT_EQ(g_probes[1].leapIn, 0) << "each adoption writes its own entry";
    EXPECT_EQ(g_probes[1].entryMode, 0);
    EXPECT_EQ(g_probes[0].scale, tbVector3(-1, 1, 1)) << "the scale goes to the constructor";
    // A dying enemy hands its slot back: the spawner goes, and its entity with it.
    BattleBarSpawner* spawner = Spawners()[0];
    tbActorWatch entity(spawner->GetEntity());
    spawner->ClearEntity(spawner->GetEntity());
    Frames(3);
    EXPECT_TRUE(entity.IsDeleted());
    EXPECT_EQ(Count(), 1);
}

TEST_F(BattleBarTest, ADriverRemovedBeforeItsEndNeitherRunsNorCallsBack) {
    const BattleBarSpawnDef a = Record(0.0f, 1);
    const BattleBarSpawnDef* spawns[] = {&a, nullptr};
    BattleBarWaveDef wave;
    wave.spawns = spawns;
    const BattleBarWaveDef* waves[] = {&wave, nullptr};
    BattleBar* bar = Start(waves);
    Frames(4);
    ASSERT_EQ(Count(), 1);
    bar->SetCompletionCallback(nullptr, nullptr);
    bar->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(1);
    EXPECT_TRUE(m_bar->IsDeleted());
    EXPECT_EQ(Count(), 0) << "its spawners gave their counts back";
    EXPECT_EQ(m_calls, 0);
}

TEST(BattleBarWaveTableTest, WavesPastTheSlotsOrWithAMissingRecordAreRefused) {
    tbLogCapture log;
    const BattleBarSpawnDef a = Record(0.0f, 1), b = Record(0.0f, 0);
    BattleBarWaveTable table(4);
    EXPECT_TRUE(table.AddWave(0, 0.0f, {&a, &b}));
    EXPECT_TRUE(table.AddWave(2, 1.5f, {&b, &a, &a}));
    EXPECT_FALSE(table.AddWave(0, 0.0f, {&a, nullptr, &b}));
    EXPECT_TRUE(table.AddWave(0, 0.0f, {&a}));
    EXPECT_TRUE(table.AddWave(0, 0.0f, {}));
    EXPECT_FALSE(table.AddWave(0, 0.0f, {&a}));
    EXPECT_TRUE(log.Contains("Max Waves!"));
    ASSERT_EQ(table.GetCount(), 4);
    const BattleBarWaveDef& second = table.GetWave(1);
    EXPECT_EQ(second.threshold, 2u);
    EXPECT_EQ(second.startDelay, 1.5f);
    EXPECT_EQ(second.spawns[0], &b);
    EXPECT_EQ(second.spawns[2], &a);
    EXPECT_EQ(second.spawns[3], nullptr);
    EXPECT_EQ(table.GetWave(3).spawns[0], nullptr) << "an empty list places nothing";
    const BattleBarWaveDef** made = table.MakeTable();
    EXPECT_EQ(made[0], &table.GetWave(0));
    EXPECT_EQ(made[3], &table.GetWave(3));
    EXPECT_EQ(made[4], nullptr);
    delete[] made;
}

}  // namespace BattleBarTests
