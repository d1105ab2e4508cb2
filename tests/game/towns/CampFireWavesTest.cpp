// The camp fire's dreams: which dream a return from the stages brings, the 38 dream enemies
// placed at the four corner markers, the two waves of each dream, and the wave slots' limit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EnemyTestKit.h"
#include "SplineLevelKit.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "minigames/BattleBar.h"
#include "minigames/BattleBarSpawner.h"
#include "tbActorWatch.h"
#include "math/tbVector3.h"
#include "towns/CampFire.h"

namespace CampFireWavesTests {

namespace {

using C = CampFire;

// Each stage group's bits, and one of them missing.
constexpr uint64 kGroup1 = 0x2 | 0x80, kGroup2 = 0x8 | 0x20 | 0x10, kGroup3 = 0x100 | 0x4 | 0x40;

constexpr int32 kStandInKey = 901;
// The dream enemies stand in as plain actors: the battle's part is when and where.
constexpr const char* kDreamOneClasses[] = {"SkeletonEnemy", "FlyingRat", "RuzezeEnemy", "AmphibianEnemy",
                                            "GhostEncroacher"};

tbActor* MakeDreamStandIn(const EntityCreateArgs& args) {
    auto* enemy = new tbActor(args.GetEnv(), nullptr);
    enemy->SetTypeKey(kStandInKey);
    enemy->SetPosition(args.GetVector(2));
    return enemy;
}

class CampFireWavesTest : public ::testing::Test {
protected:
    CampFire* Fire(const std::vector<SplineLevelKit::Marker>& markers) {
        if (!markers.empty()) {
            EXPECT_TRUE(SplineLevelKit::Load(kit.Env(), {}, markers));
        }
        auto* fire = new C(kit.ScreenEnv(), nullptr, tbVector3());
        kit.AddToScreen(fire);
        return fire;
    }
    EnemyTestKit kit;
    CampFire* m_fire = nullptr;
};

}  // namespace

TEST(CampFireDreamTypeTest, PreviousStateAndEveryBitOfItsGroup) {
    const struct {
        int32 previous;
        uint64 progress;
        int32 dream;
    } cases[] = {
        {14, kGroup1, 1},
        {15, kGroup1 | kGroup2, 1},
        {14, 0x2, 0},  // a bit missing
        {16, kGroup2, 2},
        {18, kGroup2, 2},
        {17, kGroup2 & ~0x20ull, 0},
        {19, kGroup3, 3},
        {21, kGroup3, 3},
        {20, kGroup1 | kGroup2, 0},
        {13, kGroup1 | kGroup2 | kGroup3, 0},  // the plains: the first dream
        {22, kGroup3, 0},
        {115, kGroup1, 0},
        {14, kGroup1 << 16, 0},  // only the low word counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::DreamTypeFor(c.previous, c.progress), c.dream) << c.previous << " " << std::hex << c.progress;
    }
}

TEST_F(CampFireWavesTest, RecordsTakeTheCornerMarkersAndFacing) {
    using M = SplineLevelKit::Marker;
    const tbVector3 ul(-10.0f, 8.0f, 0.0f), ur(10.0f, 8.0f, 0.0f), ll(-10.0f, 1.0f, 0.0f), lr(10.0f, 1.0f, 0.0f);
    C* fire = Fire({M("marker_ul", {}, ul), M("marker_ur", {}, ur), M("marker_ll", {}, ll), M("marker_lr", {}, lr)});
    fire->BuildWaveTable(kit.Env().GetSpawnManager(), 2);
    const struct {
        int32 record;
        int32 type;
        tbVector3 at;
        f32 facing, delay;
        bool counted;
    } rows[] = {
        {0, 18, ll, 1.0f, 0.0f, true},    {5, 106, lr, -1.0f, 0.0f, true},  {8, 96, ul, 1.0f, 5.0f, false},
        {11, 96, ur, -1.0f, 9.0f, false}, {18, 58, ll, -1.0f, 0.0f, false}, {33, 142, lr, 1.0f, 10.0f, false},
        {35, 45, lr, -1.0f, 6.0f, true},  {37, 145, ur, -1.0f, 0.0f, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.record);
        const CampFireSpawnRecord& record = fire->GetRecord(r.record);
        EXPECT_EQ(record.entityType, r.type);
        EXPECT_NEAR(record.position.x, r.at.x, 0.01f);
        EXPECT_NEAR(record.position.y, r.at.y, 0.01f);
        EXPECT_FLOAT_EQ(record.direction.x, r.facing);
        EXPECT_FLOAT_EQ(record.direction.y, 1.0f);
        EXPECT_FLOAT_EQ(record.delay, r.delay);
        EXPECT_EQ(record.counted != 0, r.counted);
    }
}

TEST_F(CampFireWavesTest, EachDreamHasItsTwoWaves) {
    C* fire = Fire({});
    const struct {
        int32 dream;
        int32 waves;
        size_t first, second;
        int32 secondWaveRepeat;  // a record the second wave lists twice, or -1
    } cases[] = {{0, 0, 0, 0, -1}, {1, 2, 8, 6, -1}, {2, 2, 12, 10, 8}, {3, 2, 6, 8, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dream);
        // No markers: every record stands at the zero vector.
        fire->BuildWaveTable(kit.Env().GetSpawnManager(), c.dream);
        ASSERT_EQ(fire->GetWaveCount(), c.waves);
        EXPECT_FLOAT_EQ(fire->GetRecord(0).position.x, 0.0f);
        if (c.waves == 0) continue;
        EXPECT_EQ(fire->GetWave(0).records.size(), c.first);
        EXPECT_EQ(fire->GetWave(1).records.size(), c.second);
        EXPECT_EQ(fire->GetWave(0).threshold, 0);
        EXPECT_EQ(fire->GetWave(1).threshold, 1);
        if (c.secondWaveRepeat >= 0) {
            int32 seen = 0;
            for (const CampFireSpawnRecord* r : fire->GetWave(1).records)
                seen += r == &fire->GetRecord(c.secondWaveRepeat);
            EXPECT_EQ(seen, 2);
        }
    }
}

TEST_F(CampFireWavesTest, AThirdWaveOrABadRecordIsRefused) {
    C* fire = Fire({});
    fire->BuildWaveTable(kit.Env().GetSpawnManager(), 1);
    int32 count = fire->GetWaveCount();
    const int32 records[] = {1, 2};
    EXPECT_FALSE(fire->AddWave(count, 0, 0.0f, 2, records));
    EXPECT_EQ(count, C::kWaveTypeCount);
    int32 fresh = 0;
    const int32 outside[] = {1, C::kCampFireRecordCount};
    EXPECT_FALSE(fire->AddWave(fresh, 0, 0.0f, 2, outside));
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(fire->GetWave(0).records.size(), 8u) << "the refused waves wrote nothing";
}

class CampFireBattleTest : public CampFireWavesTest {
protected:
    void SetUp() override {
        for (const char* name : kDreamOneClasses) ASSERT_TRUE(EntityFactory::RegisterClass(name, &MakeDreamStandIn));
    }
    void TearDown() override {
        for (const char* name : kDreamOneClasses) EntityFactory::RegisterClass(name, nullptr);
    }
    /// The stand-ins the battle's spawners hold now.
    int32 Living(tbActor** found, int32 capacity) {
        BattleBar* battle = m_fire ? m_fire->GetWaveBattle() : nullptr;
        int32 living = 0;
        if (!battle) return 0;
        for (tbListNode* w = battle->GetChildren().GetHead(); w; w = w->GetNext()) {
            for (tbListNode* n = w->Get<tbActor>()->GetChildren().GetHead(); n; n = n->GetNext()) {
                auto* spawner = dynamic_cast<BattleBarSpawner*>(n->Get<tbActor>());
                tbActor* entity = spawner ? spawner->GetEntity() : nullptr;
                if (entity && !entity->IsDestroyPending() && living < capacity) found[living++] = entity;
            }
        }
        return living;
    }
    int32 EnemyCount() { return kit.ScreenEnv() ? static_cast<gkEnv*>(kit.ScreenEnv())->GetEnemyCount() : -1; }
    /// Strikes down all but `keep` of the living stand-ins.
    void StrikeDown(int32 keep) {
        tbActor* found[32];
        const int32 n = Living(found, 32);
        for (int32 i = keep; i < n; ++i) found[i]->SetFlag(tbActor::kFlag_DestroyPending);
        kit.Frames(2);
    }
};

// Dream 1: eight enemies in the first wave (the rats after 1.5 and 4.0 s), the second wave once
// no counted one lives, the callback once the second wave is down to none after its threshold of one.
TEST_F(CampFireBattleTest, TheWavesRunOneAfterTheOtherAndCallBackOnce) {
    C* fire = m_fire = Fire({});
    fire->BuildWaveTable(kit.Env().GetSpawnManager(), 1);
    BattleBar* battle = fire->StartWaveBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(fire->GetWaveBattle(), battle);
    EXPECT_EQ(fire->StartWaveBattle(), battle) << "a running battle is not started twice";
    tbActor* found[32];
    kit.Frames(5);
    EXPECT_EQ(Living(found, 32), 4) << "the skeletons at once";
    EXPECT_EQ(EnemyCount(), 4) << "the rats never count";
    kit.RunFor(4.5f);
    EXPECT_EQ(Living(found, 32), 8);
    EXPECT_EQ(battle->GetWaveIndex(), 0);
    StrikeDown(1);
    EXPECT_EQ(battle->GetWaveIndex(), 0) << "threshold 0: one left holds the wave";
    StrikeDown(0);
    kit.Frames(8);
    EXPECT_EQ(battle->GetWaveIndex(), 1);
    EXPECT_EQ(Living(found, 32), 6);
    StrikeDown(1);
    kit.Frames(6);
    EXPECT_EQ(battle->GetWaveIndex(), 2) << "threshold 1 reached";
    EXPECT_FALSE(fire->AreWavesFinished()) << "one enemy of the battle still lives";
    StrikeDown(0);
    kit.Frames(8);
    EXPECT_TRUE(fire->AreWavesFinished());
    EXPECT_EQ(fire->GetWaveBattle(), nullptr);
}

TEST_F(CampFireBattleTest, TheDreamsEndRemovesItsWavesAtOnce) {
    C* fire = m_fire = Fire({});
    fire->BuildWaveTable(kit.Env().GetSpawnManager(), 1);
    BattleBar* battle = fire->StartWaveBattle();
    ASSERT_NE(battle, nullptr);
    kit.Frames(5);
    tbActorWatch watch(battle);
    fire->EndDream();
    EXPECT_EQ(fire->GetWaveBattle(), nullptr);
    kit.Frames(1);
    EXPECT_EQ(EnemyCount(), 0) << "every spawner went with the abort";
    kit.RunFor(5.0f);
    EXPECT_TRUE(watch.IsDeleted()) << "the battle wound down";
    EXPECT_FALSE(fire->AreWavesFinished()) << "the ended dream took its callback back";
}

}  // namespace CampFireWavesTests
