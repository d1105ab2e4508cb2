// The residents of the reaper campaign's tower: the stage minions and their first-talk gems, the
// eating boss the asset manager chose, the patrons, the barkeep's lines by stages cleared, the edge
// farmer's praise of the reaper's poses, and the achievement for hearing them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerTestKit.h"
#include "anim/tbAnimComponent.h"
#include "framework/AssetManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "npc/DarkBarkeepBehavior.h"
#include "npc/EdgeFarmerBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerBossBehavior.h"
#include "npc/TowerFlags.h"
#include "npc/TowerMinionBehavior.h"
#include "ObjectTestHero.h"
#include "scene/tbActorRef.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace TowerResidentsTests {

namespace {

class TowerResidentsTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        m_madeAssets = !AssetManager::Exists();
        if (m_madeAssets) AssetManager::Create();
    }
    void TearDown() override {
        AssetManager::GetInstance()->SetTowerBossIndex(-1);
        if (m_madeAssets) AssetManager::Destroy();
        TowerTest::TearDown();
    }
    bool m_madeAssets = false;
};

TEST_F(TowerResidentsTest, AMinionPaysForItsFirstTalkByItsStageAndWhatItAlreadySaid) {
    const struct {
        const char* name;
        const char* appearOn;
        uint64 progress;
        uint32 heard;
        bool noReward;
        const char* dialog;
        bool removed;
        const char* firstKey;
        uint16 tip;
        uint32 towerAfter;
    } cases[] = {
        {"stage not cleared", "cindercitadelClear", 0x0, 0x0, false, "cinder_02", true, nullptr, 0, 0x0},
        {"first talk", "cindercitadelClear", 0x8, 0x0, false, "cinder_02", false, "cinder_01", 600, 0x4},
        {"heard before", "cindercitadelClear", 0x8, 0x4, false, "cinder_02", false, "cinder_02", 0, 0x4},
        {"no reward", "ossuaryClear", 0x80, 0x0, true, "ossuary_02", false, "cinder_01", 0, 0x40},
        {"plains, heard", "plainsClear", 0x1, 0x100, false, "plainsMinion_01", false, "plainsMinion_01", 1, 0x100},
        {"unknown stage", "moonClear", 0x0, 0x0, false, "moon_02", false, "cinder_01", 0, 0x0},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uTowerFlags = c.heard;
        ObjectTestScreen::Properties keys = {
            {"appearOn", c.appearOn}, {"dialogInitial", "cinder_01"}, {"dialog", c.dialog}};
        if (c.noReward) keys.push_back({"noReward", ""});
        NPCEntity* minion = Make("towerMinion", keys, tbSampleTower::kMinionPath);
        NPCComponent& talk = minion->GetNPCComponent();
        EXPECT_EQ(minion->IsDestroyPending(), c.removed) << c.name;
        if (c.removed) continue;
        EXPECT_STREQ(talk.m_dialogKey, c.firstKey) << c.name;
        EXPECT_TRUE(talk.m_dialogHeroVariant) << c.name;
        EXPECT_EQ(talk.m_tipAmount, c.tip) << c.name;
        Talk(minion);
        EXPECT_EQ(g_saveSlot.uTowerFlags, c.towerAfter) << c.name;
        if (c.towerAfter != 0) {
            EXPECT_STREQ(talk.m_dialogKey, c.dialog) << c.name;
            EXPECT_EQ(talk.m_tipAmount, 0u) << c.name;
        }
        minion->Destroy();
        Frames(1);
    }
}

TEST_F(TowerResidentsTest, TheBrassNarwhalMinionStandsRaised) {
    g_saveSlot.uProgressFlags = 0x10;
    NPCEntity* minion = Make("towerMinion", {{"appearOn", "brassnarwhalClear"}}, tbSampleTower::kMinionPath);
    EXPECT_FLOAT_EQ(minion->GetAnim()->GetOffset().y, TowerMinionBehavior::kRaisedOffsetY);
    EXPECT_EQ(Behavior<TowerMinionBehavior>(minion)->GetDialogueBit(), 0x8u);
}

TEST_F(TowerResidentsTest, TheAchievementCountsEveryMinionAndBossButThreeMinions) {
    const struct {
        uint32 flags;
        bool unlocks;
    } cases[] = {
        {TowerFlags::kAchievementMask, true},
        {0x1FFFF, true},
        {TowerFlags::kAchievementMask & ~0x10000u, false},
        {TowerFlags::kAchievementMask & ~0x1u, false},
        {0x2 | 0x8 | 0x20, false},
    };
    for (const auto& c : cases) {
        Unlocks().clear();
        g_saveSlot.uTowerFlags = c.flags;
        EXPECT_EQ(TowerFlags::RunAchievementTest(), c.unlocks) << std::hex << c.flags;
        EXPECT_EQ(UnlockCount(TowerFlags::kAchievement_TowerHeard), c.unlocks ? 1 : 0) << std::hex << c.flags;
    }
    EXPECT_EQ(TowerFlags::kAchievementMask, 0x1FFD5u);

    // The last one heard is the cinder citadel's minion: the achievement comes as its talk ends.
    Unlocks().clear();
    g_saveSlot.uTowerFlags = TowerFlags::kAchievementMask & ~0x4u;
    g_saveSlot.uProgressFlags = 0x8;
    NPCEntity* minion = Make("towerMinion", {{"appearOn", "cindercitadelClear"}}, tbSampleTower::kMinionPath);
    Frames(1);
    EXPECT_EQ(UnlockCount(TowerFlags::kAchievement_TowerHeard), 0);
    Talk(minion);
    EXPECT_EQ(UnlockCount(TowerFlags::kAchievement_TowerHeard), 1);
}

TEST_F(TowerResidentsTest, TheEatingBossTakesItsRowAndSetsItsBitWhenHeard) {
    const struct {
        int32 index;
        const char* key;
        uint32 bit;
        int32 fairyList;
        bool watched;
    } cases[] = {
        {0, "vuvavaruvBoss_01", 0x200, TowerBossBehavior::kFairyList_FirstBoss, false},
        {3, "blastworksBoss_01", 0x2000, TowerBossBehavior::kFairyList_BlastworksBoss, false},
        {5, "skygalleonBoss_01", 0x400, -1, false},
        {7, "ossuaryBoss_01", 0x10000, -1, true},
    };
    for (const auto& c : cases) {
        g_saveSlot.uTowerFlags = 0;
        FairyObjectLists::ClearAll();
        AssetManager::GetInstance()->SetTowerBossIndex(c.index);
        NPCEntity* boss = Make("towerBoss", {}, tbSampleTower::kMinionPath);
        auto* behavior = Behavior<TowerBossBehavior>(boss);
        ASSERT_NE(behavior, nullptr);
        EXPECT_FALSE(boss->IsDestroyPending()) << c.index;
        EXPECT_STREQ(boss->GetNPCComponent().m_dialogKey, c.key) << c.index;
        EXPECT_GE(behavior->GetTimeoutTimer(), TowerBossBehavior::kTimeoutMin) << c.index;
        EXPECT_FLOAT_EQ(boss->GetAnim()->GetOffset().z, TowerBossBehavior::kDrawDepth);
        EXPECT_FLOAT_EQ(boss->GetStereoDepth(), TowerBossBehavior::kStereoDepth);
        if (c.fairyList >= 0) {
            EXPECT_EQ(FairyObjectLists::Get(c.fairyList), boss) << c.index;
        }
        EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get() == boss, c.watched) << c.index;
        if (c.index == TowerFlags::kBoss_Skeleton) {
            EXPECT_STREQ(boss->GetAnim()->GetPath(), TowerBossBehavior::kSkeletonBundle);
        }
        boss->GetNPCComponent().m_talking = true;
        Frames(1);
        EXPECT_TRUE(behavior->IsReacting());
        EXPECT_TRUE(boss->IsPlaying("react")) << c.index;
        boss->GetNPCComponent().m_talking = false;
        Frames(2);
        EXPECT_EQ(g_saveSlot.uTowerFlags, c.bit) << c.index;
        EXPECT_FALSE(behavior->IsReacting());
        boss->Destroy();
        Frames(1);
        EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get(), nullptr) << "the boss's going clears the watched NPC";
    }
}

TEST_F(TowerResidentsTest, WithoutABossInTheTableTheBossNPCGoes) {
    for (int32 index : {-1, TowerFlags::kBossCount, 12}) {
        AssetManager::GetInstance()->SetTowerBossIndex(index);
        NPCEntity* boss = Make("towerBoss", {}, tbSampleTower::kMinionPath);
        EXPECT_TRUE(boss->IsDestroyPending()) << index;
        EXPECT_FALSE(boss->GetNPCComponent().m_interactEnabled) << index;
        EXPECT_FALSE(boss->GetAnim()->IsVisible()) << index;
        Frames(1);
    }
}

TEST_F(TowerResidentsTest, ThePatronStaysAwayUntilItsStageIsClearedAndCannotBeTalkedTo) {
    const struct {
        const char* appearOn;
        uint64 progress;
        bool removed;
    } cases[] = {{"skygalleonClear", 0x0, true}, {"skygalleonClear", 0x4, false}, {"nowhereClear", 0x0, false}};
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        NPCEntity* patron = Make("patron", {{"appearOn", c.appearOn}, {"d", "2.5"}}, tbSampleTower::kPatronPath);
        EXPECT_EQ(patron->IsDestroyPending(), c.removed) << c.appearOn << " " << c.progress;
        EXPECT_FALSE(patron->GetNPCComponent().m_interactEnabled);
        EXPECT_FLOAT_EQ(patron->GetAnim()->GetOffset().z, 2.5f);
        EXPECT_FLOAT_EQ(patron->GetStereoDepth(), 2.5f);
        Frames(1);
    }
}

TEST_F(TowerResidentsTest, TheBarkeepsLineGrowsWithTheStagesCleared) {
    const struct {
        uint64 progress;
        const char* key;
    } cases[] = {{0x0, "DarkJuiceMaid_01"},  {0x3, "DarkJuiceMaid_01"},  {0x6, "DarkJuiceMaid_02"},
                 {0x1E, "DarkJuiceMaid_03"}, {0xFE, "DarkJuiceMaid_03"}, {0x1FE, "DarkJuiceMaid_04"},
                 {0x1FF, "DarkJuiceMaid_04"}};
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        NPCEntity* barkeep = Make("darkBarkeep", {}, tbSampleTower::kBarkeepPath);
        EXPECT_STREQ(barkeep->GetNPCComponent().m_dialogKey, c.key) << std::hex << c.progress;
        EXPECT_FLOAT_EQ(barkeep->GetIdleTimeScale(), DarkBarkeepBehavior::kIdleTimeScale);
        barkeep->Destroy();
        Frames(1);
    }
}

constexpr const char* kPoserPath = "players/towerPoser.anb";

TEST_F(TowerResidentsTest, TheEdgeFarmerPraisesAHeldPoseAndARailSlashAndPaysEachOnce) {
    tbAnbBundleWriter w;
    for (const char* name : {"idle", "idleDownArmsCrossed"}) {
        const int32 seq = w.AddSequence(name);
        const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 16, 0xff808080u), -4.0f, -16.0f);
        w.AddSequenceFrame(seq, frame, 0.2f);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("players", &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(kPoserPath, w.Build(), &error)) << error;
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 0.0f, 0.0f));
    tbAnimComponent* heroAnim = hero->AddSprite(kPoserPath);
    ASSERT_NE(heroAnim, nullptr);
    NPCEntity* farmer = Make("edgeFarmer", {}, tbSampleTower::kFarmerPath);
    auto* behavior = Behavior<EdgeFarmerBehavior>(farmer);
    ASSERT_NE(behavior, nullptr);
    NPCComponent& talk = farmer->GetNPCComponent();

    // The hero's own states play their sequences; the test holds the pose before every frame.
    bool posing = false;
    const auto frame = [&] {
        if (posing) heroAnim->PlaySequence("idleDownArmsCrossed", -1, 1.0f, false);
        m_screen->Frame();
    };
    const auto framesUntilPraise = [&] {
        int32 frames = 0;
        while (!behavior->IsPraising() && frames < 120) {
            frame();
            ++frames;
            if (frames == 30) {
                EXPECT_TRUE(farmer->IsPlaying("watching"));
            }
        }
        return frames;
    };

    // The pose: watched at once, praised only after a whole second.
    posing = true;
    const int32 poseFrames = framesUntilPraise();
    EXPECT_GE(poseFrames, 60);
    EXPECT_LE(poseFrames, 62);
    EXPECT_GT(behavior->GetPoseTime(), EdgeFarmerBehavior::kPoseSeconds);
    EXPECT_FALSE(behavior->IsPraisingSlash());
    EXPECT_STREQ(talk.m_dialogKey, "EdgeFarmer_02");
    EXPECT_EQ(talk.m_tipAmount, EdgeFarmerBehavior::kPraiseTip);
    posing = false;
    heroAnim->PlaySequence("idle", -1, 1.0f, true);
    Talk(farmer);
    EXPECT_TRUE(TowerFlags::Has(TowerFlags::kTower_FarmerPose));
    EXPECT_TRUE(farmer->IsPlaying("praiseOutro"));
    ASSERT_TRUE(RunUntil(60, [&] { return !behavior->IsPraising(); }));

    // The pose praised again pays nothing.
    talk.m_tipAmount = 0;
    posing = true;
    EXPECT_LT(framesUntilPraise(), 120);
    EXPECT_EQ(talk.m_tipAmount, 0u);
    posing = false;
    heroAnim->PlaySequence("idle", -1, 1.0f, true);
    Talk(farmer);
    ASSERT_TRUE(RunUntil(60, [&] { return !behavior->IsPraising(); }));

    // The rail slash: half a second is enough, and it pays once of its own.
    int32 frames = 0;
    ASSERT_TRUE(RunUntil(60, [&] {
        hero->EnterState(EdgeFarmerBehavior::kHeroState_RailSlash);
        ++frames;
        return behavior->IsPraising();
    }));
    EXPECT_LE(frames, 40);
    EXPECT_GE(frames, 30);
    EXPECT_TRUE(behavior->IsPraisingSlash());
    EXPECT_STREQ(talk.m_dialogKey, "EdgeFarmer_03");
    EXPECT_EQ(talk.m_tipAmount, EdgeFarmerBehavior::kPraiseTip);
}

TEST_F(TowerResidentsTest, TheFarmerDoesNotSeeAPoseFromAfar) {
    tbAnbBundleWriter w;
    const int32 seq = w.AddSequence("idleDownArmsCrossed");
    w.AddSequenceFrame(seq, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 16, 0xff808080u), -4.0f, -16.0f), 0.2f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("players", &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(kPoserPath, w.Build(), &error)) << error;
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, 0.0f, 0.0f));
    tbAnimComponent* heroAnim = hero->AddSprite(kPoserPath);
    NPCEntity* farmer = Make("edgeFarmer", {}, tbSampleTower::kFarmerPath);
    for (int32 i = 0; i < 120; ++i) {
        heroAnim->PlaySequence("idleDownArmsCrossed", -1, 1.0f, false);
        m_screen->Frame();
    }
    EXPECT_FALSE(Behavior<EdgeFarmerBehavior>(farmer)->IsPraising());
    EXPECT_FLOAT_EQ(Behavior<EdgeFarmerBehavior>(farmer)->GetPoseTime(), 0.0f);
}

}  // namespace

}  // namespace TowerResidentsTests
