// The sample tower hub run as the game runs it: with the campaign's stages cleared its residents,
// donation jars, giant skeleton and fire knight stand in the room with their behaviours, and the
// lantern over the knight, broken, drops the flame that lights him.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "StruckObjectKit.h"
#include "app/tbGameFlow.h"
#include "enemies/MimicBall.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "npc/DancerDdvkBehavior.h"
#include "npc/DarkBarkeepBehavior.h"
#include "npc/EdgeFarmerBehavior.h"
#include "npc/FireRuzezeBehavior.h"
#include "npc/GrandmaMirrorBehavior.h"
#include "npc/HawfelBehavior.h"
#include "npc/KissOfDeathBehavior.h"
#include "npc/NPCEntity.h"
#include "npc/PatronBehavior.h"
#include "npc/PetNPC.h"
#include "npc/RirirCarryBehavior.h"
#include "npc/SuperSkeletonBehavior.h"
#include "npc/TipJarBehavior.h"
#include "npc/TowerBossBehavior.h"
#include "npc/TowerFlags.h"
#include "npc/TowerMinionBehavior.h"
#include "objects/InfiniteSlashObject.h"
#include "scene/tbSpawnPoint.h"

namespace TowerHubSampleTests {

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;

class TowerHubSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    }
    void EnterHub() {
        Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
        ASSERT_NE(World(), nullptr);
        Frames(10);
    }
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kFrame);
    }
    static NPCEntity* Resident(const char* spawnName) {
        return Screen() ? dynamic_cast<NPCEntity*>(Screen()->FindActorBySpawnName(spawnName)) : nullptr;
    }
    template <class T>
    static T* BehaviorOf(const char* spawnName) {
        NPCEntity* npc = Resident(spawnName);
        T* found = nullptr;
        if (npc) {
            const_cast<tbList&>(npc->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
                if (!found) found = dynamic_cast<T*>(c);
            });
        }
        return found;
    }
};

TEST_F(TowerHubSampleTest, WithEveryStageClearedTheHubHoldsItsResidentsSetPiecesAndJars) {
    g_saveSlot.uProgressFlags = 0x1FF;
    EnterHub();
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("minionKeep"), nullptr);
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("minionPlains"), nullptr);
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("minionOssuary"), nullptr);
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("minionTower"), nullptr);
    EXPECT_NE(BehaviorOf<PatronBehavior>("patron"), nullptr);
    EXPECT_NE(BehaviorOf<DarkBarkeepBehavior>("barkeep"), nullptr);
    EXPECT_NE(BehaviorOf<EdgeFarmerBehavior>("edgeFarmer"), nullptr);
    EXPECT_NE(BehaviorOf<KissOfDeathBehavior>("kissOfDeath"), nullptr);
    const TowerBossBehavior* boss = BehaviorOf<TowerBossBehavior>("eatingBoss");
    ASSERT_NE(boss, nullptr);
    EXPECT_GE(boss->GetBossIndex(), 0) << "a beaten boss eats in the hub";
    const TipJarBehavior* relic = BehaviorOf<TipJarBehavior>("relicJar");
    const TipJarBehavior* armor = BehaviorOf<TipJarBehavior>("armorJar");
    ASSERT_NE(relic, nullptr);
    ASSERT_NE(armor, nullptr);
    EXPECT_TRUE(relic->IsRelicJar());
    EXPECT_FALSE(armor->IsRelicJar());
    EXPECT_EQ(relic->GetState(), TipJarBehavior::kState_Waiting);
    const SuperSkeletonBehavior* skeleton = BehaviorOf<SuperSkeletonBehavior>("superSkeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_GE(skeleton->GetDoorLayer(), 0) << "the hub has the skeleton's door";
    EXPECT_GE(skeleton->GetDoorCollision(), 0);
    EXPECT_NE(BehaviorOf<FireRuzezeBehavior>("fireKnight"), nullptr);
    EXPECT_STREQ(Resident("barkeep")->GetNPCComponent().m_dialogKey, "DarkJuiceMaid_04");
}

TEST_F(TowerHubSampleTest, AFreshSlotShowsTheTowersOwnResidentsAndNoStagesMinions) {
    EnterHub();
    EXPECT_EQ(Resident("minionKeep"), nullptr);
    EXPECT_EQ(Resident("kissOfDeath"), nullptr);
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("minionTower"), nullptr);
    EXPECT_NE(BehaviorOf<TipJarBehavior>("relicJar"), nullptr);
    EXPECT_NE(BehaviorOf<SuperSkeletonBehavior>("superSkeleton"), nullptr);
    EXPECT_NE(BehaviorOf<FireRuzezeBehavior>("fireKnight"), nullptr);
    // The knight wanders on a body of his own: it stands on the floor, not inside it and falling.
    const f32 knightY = Resident("fireKnight")->GetPosition().y;
    Frames(120);
    EXPECT_NEAR(Resident("fireKnight")->GetPosition().y, knightY, 0.05f);
}

TEST_F(TowerHubSampleTest, TheBrokenLanternsFlameLightsTheKnightAndTheLanternStaysBroken) {
    EnterHub();
    FireRuzezeBehavior* knight = BehaviorOf<FireRuzezeBehavior>("fireKnight");
    ASSERT_NE(knight, nullptr);
    auto* lantern = dynamic_cast<InfiniteSlashObject*>(Screen()->FindActorBySpawnName("knightLantern"));
    ASSERT_NE(lantern, nullptr);
    Resident("fireKnight")->SetWanderFrozen(true);
    for (int32 hit = 0; hit < 3 && lantern->GetState() != InfiniteSlashObject::kState_Broken; ++hit) {
        lantern->GetCombat().ReceiveHit(StruckObjectKit::Attack(5), 0);
        Frames(30);
    }
    ASSERT_EQ(lantern->GetState(), InfiniteSlashObject::kState_Broken);
    int32 frames = 0;
    while (knight->GetState() != FireRuzezeBehavior::kState_NewForm && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(knight->GetState(), FireRuzezeBehavior::kState_NewForm);
    EXPECT_NE(g_saveSlot.uTowerFlags & TowerFlags::kTower_FireRed, 0u);
    Frames(120);
    ASSERT_NE(lantern->GetSpawnPoint(), nullptr);
    EXPECT_FLOAT_EQ(lantern->GetSpawnPoint()->GetKeptValue(1), 1.0f) << "the lit lantern stays broken";
}

TEST_F(TowerHubSampleTest, TheReaperMoversStandOnTheShelvesAndABallTossedInWakesThePet) {
    EnterHub();
    const DancerDdvkBehavior* dancer = BehaviorOf<DancerDdvkBehavior>("dancer");
    ASSERT_NE(dancer, nullptr);
    EXPECT_NE(BehaviorOf<TowerMinionBehavior>("dancer"), nullptr)
        << "the dancer's first key comes from her minion part";
    EXPECT_NE(BehaviorOf<GrandmaMirrorBehavior>("grandmaMirror"), nullptr);
    const HawfelBehavior* hawfel = BehaviorOf<HawfelBehavior>("hawfel");
    ASSERT_NE(hawfel, nullptr);
    const RirirCarryBehavior* carrier = BehaviorOf<RirirCarryBehavior>("ririrCarry");
    ASSERT_NE(carrier, nullptr);
    EXPECT_NE(carrier->GetPath(), nullptr) << "the hub has the carrier's path";
    auto* pet = dynamic_cast<PetNPC*>(Screen()->FindActorBySpawnName("pet"));
    ASSERT_NE(pet, nullptr);
    // The game's balls are made at run time; one tossed in beside the pet, on its shelf.
    Screen()->AddActor(new MimicBall(Screen(), nullptr, pet->GetPosition() + tbVector3(2.4f, 1.6f, 0.0f)));
    const tbVector3 at = Resident("hawfel")->GetPosition();
    Frames(60);
    EXPECT_GT(std::fabs(Resident("hawfel")->GetPosition().x - at.x), 1.0f) << "the hawfel flies";
    EXPECT_NE(pet->GetState(), PetNPC::kState_Sleeping) << "awake for the tossed ball";
    EXPECT_NE(pet->GetBall(), nullptr);
}

}  // namespace

}  // namespace TowerHubSampleTests
