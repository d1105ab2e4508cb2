// The airship's crew on a small screen: the panic run and its end, the hub queries without a hub,
// the cook's three rounds and the dish, the smith's delivery and fitting, the engineer's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "framework/ZovaDefines.h"
#include "framework/SessionManager.h"
#include "npc/ShipBardBehavior.h"
#include "npc/ShipGhostBehavior.h"
#include "npc/GrandmaWitchBehavior.h"
#include "npc/ShipMomBehavior.h"
#include "npc/ShipPainterBehavior.h"
#include "towns/AirshipPainting.h"
#include "player/Player.h"
#include "npc/SongScrollFall.h"
#include "npc/ShipRoosterBehavior.h"
#include "npc/ShipSelmikBehavior.h"
#include "npc/ShipVuvavaruvBehavior.h"
#include "npc/ShipWheelBehavior.h"
#include "towns/AirshipWheel.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleAirshipCrew.h"
#include "towns/AirshipHubScene.h"

namespace AirshipCrewTests {

namespace {

class AirshipCrewTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
        ResetHub();
    }
    void TearDown() override {
        ResetHub();
        TownsfolkTest::TearDown();
    }
    static void ResetHub() {
        AirshipHubScene::s_underAttack = 0;
        AirshipHubScene::s_introSceneActive = 0;
        AirshipHubScene::s_extraLineReady = 0;
    }
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleAirshipCrew::kPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        keys.push_back({"dialog", "crew_spawn_line"});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 1.0f, 0.0f));
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
};

TEST_F(AirshipCrewTest, TheSmithPanicsOnTheSpotTurningWithinItsTimerUntilTheAttackIsCleared) {
    g_saveSlot.uProgressFlags = ShipCrewBehavior::kProgress_FirstBoss;
    AirshipHubScene hub;
    hub.ForceSceneState(AirshipHubScene::kState_Attack);
    AirshipHubScene::s_underAttack = 1;
    NPCEntity* smith = Make("shipVuvavaruv");
    auto* behavior = Behavior<ShipVuvavaruvBehavior>(smith);
    ASSERT_NE(behavior, nullptr);
    Frames(1);
    ASSERT_EQ(behavior->GetState(), ShipVuvavaruvBehavior::kState_Panic);
    EXPECT_STREQ(smith->GetNPCComponent().m_dialogKey, "NPC_armorShopPanic_01");
    EXPECT_STREQ(smith->GetNPCComponent().m_nextDialogKey, "NPC_armorShop_04") << "the greeting comes after";
    EXPECT_TRUE(smith->IsPlaying("panic"));

    const f32 x = smith->GetPosition().x;
    bool facing = smith->IsFacingLeft();
    int32 sinceTurn = 0, longest = 0, turns = 0;
    for (int32 i = 0; i < 180; ++i) {
        Frames(1);
        ++sinceTurn;
        if (smith->IsFacingLeft() != facing) {
            facing = smith->IsFacingLeft();
            longest = std::max(longest, sinceTurn);
            sinceTurn = 0;
            ++turns;
            EXPECT_GE(behavior->GetPanicTimer(), 0.05f);
            EXPECT_LE(behavior->GetPanicTimer(), 0.3f);
        }
    }
    EXPECT_GE(turns, 10);
    EXPECT_LE(longest, 19) << "a turn at least every 0.3 s";
    EXPECT_EQ(smith->GetPosition().x, x) << "the smith does not run";
    EXPECT_FALSE(behavior->GetHammerAnim()->IsVisible());

    hub.m_attackCleared = true;
    Frames(2);
    EXPECT_EQ(behavior->GetState(), ShipVuvavaruvBehavior::kState_Serve);
    EXPECT_TRUE(smith->IsFacingLeft());
    EXPECT_TRUE(behavior->GetHammerAnim()->IsVisible());
}

TEST_F(AirshipCrewTest, WithoutAHubSceneTheCrewServesAndNeverPanics) {
    g_saveSlot.uHubFlags = ShipCrewBehavior::kHub_MomAboard;
    AirshipHubScene::s_underAttack = 1;
    NPCEntity* cook = Make("shipMom");
    auto* behavior = Behavior<ShipMomBehavior>(cook);
    ASSERT_NE(behavior, nullptr);
    Frames(3);
    EXPECT_EQ(behavior->GetState(), ShipMomBehavior::kState_Serve);
    EXPECT_STREQ(cook->GetNPCComponent().m_dialogKey, "NPC_healthShop_03");
    EXPECT_FALSE(AirshipHubScene::IsInAttackPhase());
    EXPECT_FALSE(AirshipHubScene::IsNotSettled());
    EXPECT_EQ(AirshipHubScene::GetDestinationId(), 0);
}

TEST_F(AirshipCrewTest, TheCookRunsAboutWhileAttackedAndStaysAwayWhenSheDoesNotLiveAboard) {
    AirshipHubScene hub;
    hub.ForceSceneState(AirshipHubScene::kState_Attack);
    AirshipHubScene::s_underAttack = 1;
    g_saveSlot.uHubFlags = ShipCrewBehavior::kHub_MomAboard | ShipCrewBehavior::kHub_MomTalked;
    NPCEntity* cook = Make("shipMom");
    auto* behavior = Behavior<ShipMomBehavior>(cook);
    Frames(1);
    ASSERT_EQ(behavior->GetState(), ShipMomBehavior::kState_Panic);
    EXPECT_STREQ(cook->GetNPCComponent().m_nextDialogKey, "crew_spawn_line");
    f32 farthest = 0.0f;
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        farthest = std::max(farthest, std::fabs(cook->GetPosition().x - behavior->GetHome().x));
    }
    EXPECT_GT(farthest, 0.5f) << "she runs";
    EXPECT_LE(farthest, 2.4f + 6.0f / 60.0f + 1e-3f) << "and turns at 2.4";

    g_saveSlot.uHubFlags = 0;
    NPCEntity* away = Make("shipMom");
    EXPECT_TRUE(away->IsDestroyPending());
    EXPECT_EQ(away->GetSpawnPoint()->GetPersistMode(), ShipCrewBehavior::kPersist_KeepAway);
}

TEST_F(AirshipCrewTest, TheCookCooksThreeDifferentRoundsThenPresentsTheDish) {
    g_saveSlot.uHubFlags = ShipCrewBehavior::kHub_MomAboard | ShipCrewBehavior::kHub_MomTalked;
    for (int32 run = 0; run < 4; ++run) {
        NPCEntity* cook = Make("shipMom");
        auto* behavior = Behavior<ShipMomBehavior>(cook);
        Frames(1);
        cook->GetNPCComponent().m_busy = true;
        behavior->GetStateMachine().SetState(ShipMomBehavior::kState_Cook);
        std::vector<std::string> rounds;
        bool presented = false;
        for (int32 i = 0; i < 200; ++i) {
            Frames(1);
            // Each round is noted once, when the round counter reaches it.
            const int32 last = behavior->GetLastCookAnim();
            if (behavior->GetState() == ShipMomBehavior::kState_Cook && last >= 0 &&
                int32(rounds.size()) == behavior->GetCookRounds())
                rounds.push_back("shipCooking" + std::to_string(last + 1));
            presented = presented || cook->IsPlaying("presentFoodHealth");
            if (presented && behavior->GetState() == ShipMomBehavior::kState_Serve) break;
        }
        ASSERT_EQ(rounds.size(), 3u) << "run " << run;
        EXPECT_NE(rounds[0], rounds[1]);
        EXPECT_NE(rounds[1], rounds[2]);
        EXPECT_TRUE(presented) << "the health meal is presented for a purchase that is not the magic meal";
        EXPECT_EQ(behavior->GetState(), ShipMomBehavior::kState_Serve);
        EXPECT_FALSE(cook->GetNPCComponent().m_busy);
        EXPECT_TRUE(cook->IsPlaying("idle"));
        cook->Destroy();
    }
}

TEST_F(AirshipCrewTest, TheSmithsDeliveryOfANonArmourItemRunsToItsEndWithoutAPalette) {
    g_saveSlot.uProgressFlags = ShipCrewBehavior::kProgress_FirstBoss;
    g_saveSlot.uHubFlags = ShipCrewBehavior::kHub_SmithTalked;
    NPCEntity* smith = Make("shipVuvavaruv");
    auto* behavior = Behavior<ShipVuvavaruvBehavior>(smith);
    Frames(1);
    EXPECT_EQ(smith->GetNPCComponent().m_dialogKey, nullptr) << "the spawn line stands once he was talked to";
    for (int32 purchase = 0; purchase < 2; ++purchase) {
        smith->GetNPCComponent().m_busy = true;
        behavior->GetStateMachine().SetState(ShipVuvavaruvBehavior::kState_Delivery);
        Frames(2);
        ASSERT_NE(behavior->GetCarrierAnim(), nullptr);
        EXPECT_EQ(behavior->GetHeldArmourAnim()->GetOverridePalette(), nullptr);
        bool fitted = false;
        for (int32 i = 0; i < 600 && behavior->GetState() != ShipVuvavaruvBehavior::kState_Serve; ++i) {
            Frames(1);
            fitted = fitted || smith->IsPlaying("upgrade");
        }
        EXPECT_TRUE(fitted) << "purchase " << purchase;
        EXPECT_EQ(behavior->GetState(), ShipVuvavaruvBehavior::kState_Serve);
        EXPECT_FALSE(smith->GetNPCComponent().m_busy);
        EXPECT_EQ(behavior->GetCarrierAnim(), nullptr) << "the knight goes after each fitting";
        EXPECT_FALSE(behavior->GetHeldArmourAnim()->IsVisible());
    }
}

TEST(AirshipCrewTables, ArmourPalettes) {
    const int32 palettes[][2] = {{206, -1},  {207, 414}, {208, 536}, {209, 538}, {210, 534},
                                 {211, 537}, {212, 535}, {213, -1},  {186, -1}};
    for (const auto& row : palettes) EXPECT_EQ(ShipVuvavaruvBehavior::GetArmourPalette(row[0]), row[1]) << row[0];
}

TEST(AirshipCrewTables, EngineerLinesBeforeAndAfterTheAnnouncement) {
    const struct {
        uint32 upgrades;
        bool firstBoss;
        bool announced;
        const char* key;
        bool shop;
        bool wave;
    } cases[] = {
        {0, false, false, "NPC_upgradeGuy_01", true, false},
        {6, false, false, "NPC_upgradeGuyOut_01", false, false},
        {6, false, true, "NPC_upgradeGuy_01", true, false},
        {14, false, true, "NPC_upgradeGuy_01", true, false},
        {15, false, true, "NPC_upgradeGuyOut_01", false, false},
        {2, false, false, "NPC_upgradeGuy_01", true, false},
        {6, true, false, "NPC_upgradeGuy_New_01", true, true},
        {6, true, true, "NPC_upgradeGuy_New_02", true, false},
        {15, true, false, "NPC_upgradeGuyOut_01", false, false},
    };
    for (const auto& c : cases) {
        const ShipSelmikBehavior::Choice choice = ShipSelmikBehavior::Choose(c.upgrades, c.firstBoss, c.announced);
        EXPECT_STREQ(choice.key, c.key) << c.upgrades << " " << c.firstBoss << " " << c.announced;
        EXPECT_EQ(choice.shopAvailable, c.shop) << c.upgrades;
        EXPECT_EQ(choice.newStock, c.wave) << c.upgrades;
    }
}

int32 NoWorlds(int32, int32) { return 0; }

TEST_F(AirshipCrewTest, TheEngineerFliesByInTheEndingOnceFourRecruitsAreAboard) {
    tbGameFlow::Reset();
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(ShipCrewBehavior::kGameState_EndingFlyBy, kTransition_FadeClose, kTransition_FadeClose,
                            0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != ShipCrewBehavior::kGameState_EndingFlyBy; ++i)
        tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), ShipCrewBehavior::kGameState_EndingFlyBy);
    ASSERT_EQ(ZovaDefines::GetConditionRow(ShipSelmikBehavior::kCrewRow).condition, 4);
    // Recruits of rows 8, 9, 13 and 14 (the pelmek, the duelist, the pupil, the second guest).
    const uint64 recruits[] = {0x400, 0x200, 0x100, 0x800000};
    for (int32 aboard = 3; aboard <= 4; ++aboard) {
        SCOPED_TRACE(aboard);
        g_saveSlot.uProgressFlags = 0;
        for (int32 i = 0; i < aboard; ++i) g_saveSlot.uProgressFlags |= recruits[i];
        ASSERT_EQ(ShipWheelBehavior::CountStoryConditionsMet(), aboard);
        NPCEntity* engineer = Make("shipSelmik");
        EXPECT_EQ(engineer->IsDestroyPending(), aboard < 4);
        if (aboard == 4) {
            Frames(1);
            EXPECT_EQ(Behavior<ShipSelmikBehavior>(engineer)->GetState(), ShipSelmikBehavior::kState_EndlessPanic);
        }
    }
    g_saveSlot.uProgressFlags = 0;
    tbGameFlow::Reset();
}

uint32 Milestones(int32 count) {
    uint32 bits = 0;
    for (int32 k = 0; k < count; ++k) bits |= 1u << (ShipCrewBehavior::kHub_FirstMilestoneBit + k);
    return bits;
}

TEST(AirshipCrewTables, HelmsmanStoryAndMilestones) {
    const struct {
        int32 met;
        uint32 hub;
        int32 story;
        int32 due;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, 2, 1},
        {1, Milestones(1), 1, 0},
        {3, Milestones(1), 2, 2},
        // A gap: the lowest missing milestone is announced first.
        {3, Milestones(3) & ~(1u << 24), 2, 2},
        {7, Milestones(6), 2, 7},
        {7, Milestones(7), 3, 0},
        {2, Milestones(7), 3, 0},
        {0, Milestones(2), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShipWheelBehavior::StoryProgress(c.met, c.hub), c.story) << c.met << " " << std::hex << c.hub;
        EXPECT_EQ(ShipWheelBehavior::MilestoneDue(c.met, c.hub), c.due) << c.met << " " << std::hex << c.hub;
    }
}

TEST(AirshipCrewTables, HelmsmanLines) {
    using W = ShipWheelBehavior;
    const uint32 intro = ShipCrewBehavior::kTower_HelmIntro;
    const uint32 ship1 = ShipCrewBehavior::kTower_FancyShip1, ship2 = ShipCrewBehavior::kTower_FancyShip2;
    const uint32 info = ShipCrewBehavior::kHub_TravelInfo;
    const struct {
        W::LineInputs in;
        const char* key;
        W::Pose pose;
        bool heard;
    } cases[] = {
        {{0, info, true, true, true, 1}, "airshipHelmsman_intro_01", W::kPose_None, false},
        {{intro, 0, true, true, true, 1}, "airshipHelmsman_fancyShip2_01", W::kPose_None, false},
        // The first ship's line waits while the second's is pending, and after it was heard.
        {{intro | ship2, 0, true, true, false, 1}, "airshipHelmsman_SL_01", W::kPose_None, true},
        {{intro, 0, true, false, false, 0}, "airshipHelmsman_fancyShip1_01", W::kPose_None, false},
        {{intro | ship1, 0, true, false, false, 0}, "airshipHelmsman_01", W::kPose_None, false},
        {{intro, 0, false, false, false, 2}, "airshipHelmsman_story_SL_01", W::kPose_Thinking, false},
        {{intro, 0, false, false, true, 0}, "airshipHelmsman_02", W::kPose_Wave, false},
        {{intro, info, false, false, true, 1}, "airshipHelmsman_TSL_01", W::kPose_None, true},
        {{intro, info, false, false, true, 3}, "airshipHelmsman_TL_01", W::kPose_None, false},
        {{intro, info, false, false, true, 2}, "airshipHelmsman_story_TSL_01", W::kPose_Thinking, false},
    };
    for (const auto& c : cases) {
        const W::Line line = W::ChooseLineFor(c.in);
        EXPECT_STREQ(line.key, c.key);
        EXPECT_EQ(line.pose, c.pose) << c.key;
        EXPECT_EQ(line.storyHeard, c.heard) << c.key;
    }
}

TEST(AirshipCrewTables, RoosterDestinations) {
    const struct {
        int32 id;
        const char* key;
    } cases[] = {{0, nullptr},
                 {80, nullptr},
                 {81, "roosterGentAirship_plains"},
                 {84, "roosterGentAirship_plains"},
                 {85, "roosterGentAirship_vuvavaruv"},
                 {90, "roosterGentAirship_vevavuzu"},
                 {94, "roosterGentAirship_hawfel"},
                 {95, "roosterGentAirship_tower"},
                 {96, nullptr}};
    for (const auto& c : cases) {
        const char* line = ShipRoosterBehavior::DestinationLine(c.id);
        if (c.key)
            EXPECT_STREQ(line, c.key) << c.id;
        else
            EXPECT_EQ(line, nullptr) << c.id;
    }
}

TEST_F(AirshipCrewTest, TheHelmsmanAnnouncesTheLowestMissingMilestoneOnceEach) {
    ZovaDefines::ConditionRow rows[16];
    ZovaDefines::SetConditionRows(rows, 16, (1u << 8) | (1u << 9) | (1u << 12));
    EXPECT_EQ(ShipWheelBehavior::CountStoryConditionsMet(), 3);
    g_saveSlot.uHubFlags = 1u << 24;
    EXPECT_TRUE(ShipWheelBehavior::AnnounceMilestone());
    EXPECT_EQ(g_saveSlot.uHubFlags, Milestones(2));
    EXPECT_TRUE(ShipWheelBehavior::AnnounceMilestone());
    EXPECT_EQ(g_saveSlot.uHubFlags, Milestones(3));
    EXPECT_FALSE(ShipWheelBehavior::AnnounceMilestone()) << "no more than are met";
    ZovaDefines::SetConditionRows(nullptr, 0);
}

TEST_F(AirshipCrewTest, TheHelmsmanSteersWithHisWheelAndWithoutOne) {
    g_saveSlot.uTowerFlags = ShipCrewBehavior::kTower_HelmIntro;
    NPCEntity* alone = Make("shipWheel");
    Frames(2);
    EXPECT_STREQ(alone->GetNPCComponent().m_dialogKey, "airshipHelmsman_01");
    EXPECT_TRUE(alone->IsPlaying("steering")) << "no wheel, no wheel sequences, no fault";
    alone->Destroy();
    Frames(1);

    AirshipWheel* wheel = m_screen->Spawn<AirshipWheel>({{"animResource", tbSampleAirshipCrew::kPath}},
                                                        tbVector3(1.0f, 1.0f, 0.0f), tbVector3(), 0);
    NPCEntity* helmsman = Make("shipWheel");
    auto* behavior = Behavior<ShipWheelBehavior>(helmsman);
    ASSERT_NE(behavior, nullptr);
    EXPECT_NE(helmsman->FindComponent(ShipWheelBehavior::GetStaticTypeId()), nullptr) << "found by its type id";
    Frames(2);
    EXPECT_EQ(behavior->GetWheel(), wheel);
    const tbActorWatch wheelWatch(wheel);
    behavior->GetStateMachine().SetState(ShipWheelBehavior::kState_Steer, true);
    Frames(2);
    EXPECT_TRUE(wheel->GetAnim()->IsPlaying("steering"));
    behavior->Fall();
    Frames(2);
    EXPECT_EQ(behavior->GetWheel(), nullptr);
    EXPECT_TRUE(wheelWatch.IsLeaving()) << "the wheel goes with his fall";
    const f32 y = helmsman->GetPosition().y;
    Frames(10);
    EXPECT_GT(helmsman->GetPosition().y, y) << "he is thrown up first";
}

TEST(AirshipCrewTables, BardPricing) {
    const struct {
        uint32 collected;
        uint32 turnedIn;
        const char* key;
        int32 word;
    } cases[] = {
        {0, 0, "bardCoinUnder_01", 10},
        {9, 0, "bardCoinUnder_01", 10},
        {10, 0, "bardCoinOver_01", 900},
        {34, 10, "bardCoinOver_01", 1800},
        {34, 30, "bardCoinUnder_01", 40},
        {134, 130, "bardCoinUnder_01", 135},
        {135, 0, "bardCoinOver_01", 13 * 900 + 900},
        {135, 130, "bardCoinOver_01", 900},
    };
    for (const auto& c : cases) {
        const ShipBardBehavior::Price price = ShipBardBehavior::PriceFor(c.collected, c.turnedIn);
        EXPECT_STREQ(price.key, c.key) << c.collected << " " << c.turnedIn;
        EXPECT_EQ(price.word, c.word) << c.collected << " " << c.turnedIn;
    }
}

TEST(AirshipCrewTables, BardSongsPlayInOrderThenAtRandom) {
    g_saveSlot = SaveData();
    for (int32 i = 0; i < ShipBardBehavior::kSongCount; ++i)
        EXPECT_STREQ(ShipBardBehavior::NextSongLine(), ShipBardBehavior::GetSongLine(i)) << i;
    EXPECT_EQ(g_saveSlot.uLumbenLinesHeard, uint32(ShipBardBehavior::kSongCount));
    for (int32 i = 0; i < 20; ++i) {
        const char* line = ShipBardBehavior::NextSongLine();
        bool known = false;
        for (int32 k = 0; k < ShipBardBehavior::kSongCount; ++k)
            known = known || line == ShipBardBehavior::GetSongLine(k);
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(g_saveSlot.uLumbenLinesHeard, uint32(ShipBardBehavior::kSongCount)) << "the counter stops at twelve";
    g_saveSlot = SaveData();
}

TEST_F(AirshipCrewTest, TheBardCountsMedalsAndScattersHisScrollsWhenHeTrips) {
    g_saveSlot.uDialogueFlags = ShipCrewBehavior::kDialogue_BardMedals;
    g_saveSlot.rStageCollectables[0] = 0xFFFFu;
    g_saveSlot.rStageCollectables[3] = 0xFu;
    EXPECT_EQ(ShipBardBehavior::CountCollected(), 20u);
    NPCEntity* bard = Make("shipBard");
    auto* behavior = Behavior<ShipBardBehavior>(bard);
    ASSERT_NE(behavior, nullptr);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), ShipBardBehavior::kState_Seated);
    EXPECT_STREQ(bard->GetNPCComponent().m_dialogKey, "bardCoinCheck_01");
    EXPECT_TRUE(bard->IsPlaying("celebrate")) << "unpaid medals wait";

    g_saveSlot.uCoinCollectablesTurnedIn = ShipBardBehavior::kAllMedals;
    g_sessionManager.GetLevelState().m_chestWord = 7;
    behavior->RefreshMedalLine();
    EXPECT_STREQ(bard->GetNPCComponent().m_dialogKey, "bardCoinAllCollected_03");
    EXPECT_EQ(g_sessionManager.GetLevelState().m_chestWord, 0);

    m_screen->MoveCamera(0.0f, 0.0f);
    behavior->TripScene();
    std::vector<SongScrollFall*> scrolls;
    for (int32 i = 0; i < 180 && scrolls.empty(); ++i) {
        Frames(1);
        if (behavior->GetState() == ShipBardBehavior::kState_Land ||
            behavior->GetState() == ShipBardBehavior::kState_Kneel) {
            tbActor* found[16];
            const uint32 n = m_screen->Env().FindActorsByType(16, found, 0);
            for (uint32 k = 0; k < n; ++k)
                if (auto* scroll = dynamic_cast<SongScrollFall*>(found[k])) scrolls.push_back(scroll);
        }
    }
    EXPECT_EQ(scrolls.size(), 10u);
}

TEST_F(AirshipCrewTest, ASongScrollGoesOnceOffScreenOrAfterSixSecondsOfFalling) {
    m_screen->MoveCamera(0.0f, 0.0f);
    m_screen->Frame();
    auto* far =
        new SongScrollFall(&m_screen->Env(), tbVector3(0.0f, 0.0f, 0.0f), tbVector3(200.0f, 0.0f, 0.0f), 0.1f, 0.0f);
    auto* near =
        new SongScrollFall(&m_screen->Env(), tbVector3(0.0f, 0.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f), 0.1f, 0.0f);
    m_screen->AddToScreen(far);
    m_screen->AddToScreen(near);
    // A scroll that has gone is freed a frame later: watch them rather than read them.
    const tbActorWatch farWatch(far), nearWatch(near);
    int32 farGone = -1, nearGone = -1;
    for (int32 i = 0; i < 60 * 8 && nearGone < 0; ++i) {
        if (farGone < 0 && farWatch.IsLeaving()) farGone = i;
        if (nearWatch.IsLeaving()) nearGone = i;
        if (nearGone < 0) m_screen->Frame();
    }
    EXPECT_GE(farGone, 0);
    EXPECT_LE(farGone, 10) << "off screen it goes at once after its flight";
    EXPECT_GT(nearGone, 6 * 60) << "in view it falls for six seconds";
    EXPECT_LE(nearGone, 6 * 60 + 12);
}

class AirshipGhostTest : public AirshipCrewTest {
protected:
    void SetUp() override {
        AirshipCrewTest::SetUp();
        // A screen with the ship's main layer, indexed so that it takes the darkness swaps.
        m_screen.reset();
        m_screen =
            std::make_unique<ObjectTestScreen>(0, std::vector<ObjectTestScreen::LayerSpec>{{"PF", 1.0f, 0.0f, true}});
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
        m_hero = new Player(&m_screen->Env(), nullptr, tbVector3(3.0f, 1.0f, 0.0f), 0);
        m_screen->Env().AddActor(m_hero);
        m_screen->Env().AddPlayer(m_hero);
        Frames(30);
        m_ghost = Make("shipGhost");
        m_ghost->SetPosition(tbVector3(0.0f, m_hero->GetPosition().y, 0.0f));
        m_behavior = Behavior<ShipGhostBehavior>(m_ghost);
        ASSERT_NE(m_behavior, nullptr);
    }
    /// Puts the hero `x` from the ghost, level with him, and runs until the ghost is in `state`.
    int32 FramesUntilState(int32 state, int32 most) {
        for (int32 i = 0; i < most; ++i) {
            if (m_behavior->GetState() == state) return i;
            m_hero->SetPosition(m_heroAt, false);
            Frames(1);
        }
        return m_behavior->GetState() == state ? most : -1;
    }
    Player* m_hero = nullptr;
    NPCEntity* m_ghost = nullptr;
    ShipGhostBehavior* m_behavior = nullptr;
    tbVector3 m_heroAt;
};

TEST_F(AirshipGhostTest, HeAppearsNearTheKingAndGoesWhenHeStaysAwayForOneAndAHalfSeconds) {
    const f32 y = m_ghost->GetPosition().y;
    m_heroAt = tbVector3(6.6f, y, 0.0f);
    EXPECT_EQ(FramesUntilState(ShipGhostBehavior::kState_PhaseIn, 30), -1) << "beyond 6.4 he stays hidden";
    m_heroAt = tbVector3(6.2f, y, 0.0f);
    EXPECT_GE(FramesUntilState(ShipGhostBehavior::kState_PhaseIn, 5), 0);
    EXPECT_GE(FramesUntilState(ShipGhostBehavior::kState_Present, 60), 0);
    EXPECT_TRUE(m_ghost->GetAnim()->IsVisible());
    EXPECT_TRUE(m_ghost->GetNPCComponent().m_interactEnabled);

    // Away for a while, then back before 1.5 s: he stays.
    m_heroAt = tbVector3(6.6f, y, 0.0f);
    EXPECT_EQ(FramesUntilState(ShipGhostBehavior::kState_PhaseOut, 60), -1);
    EXPECT_GT(m_behavior->GetFarTime(), 0.9f);
    m_heroAt = tbVector3(6.6f, y, 0.0f);
    const int32 out = FramesUntilState(ShipGhostBehavior::kState_PhaseOut, 60);
    ASSERT_GE(out, 0) << "the far time adds up while he stands away";
    EXPECT_GE(FramesUntilState(ShipGhostBehavior::kState_Hidden, 60), 0);
    EXPECT_FALSE(m_ghost->GetNPCComponent().m_interactEnabled);
    m_heroAt = tbVector3(2.0f, y, 0.0f);
    EXPECT_GE(FramesUntilState(ShipGhostBehavior::kState_PhaseIn, 5), 0) << "coming near brings him back";
}

TEST_F(AirshipGhostTest, TheDarknessStepsDownToTheVeilAndLightensAgain) {
    tbLayerManager& layers = m_screen->Layers();
    const int32 pf = m_screen->Layer("PF");
    ASSERT_GE(pf, 0);
    m_behavior->GetStateMachine().SetState(ShipGhostBehavior::kState_Darken);
    std::vector<int32> levels;
    std::vector<int32> veiled;
    for (int32 i = 0; i < 60 * 4 && m_behavior->GetState() != ShipGhostBehavior::kState_FirstLine + 1; ++i) {
        Frames(1);
        if (levels.empty() || levels.back() != m_behavior->GetDarkLevel()) {
            levels.push_back(m_behavior->GetDarkLevel());
            veiled.push_back(m_behavior->IsVeilOn() ? 1 : 0);
            // The test layer has swap 1 only: the deeper levels leave it on 1.
            if (m_behavior->GetState() == ShipGhostBehavior::kState_Darken) {
                EXPECT_EQ(layers.GetLayerPaletteSwap(pf), 1u);
            }
        }
        if (m_behavior->GetState() == ShipGhostBehavior::kState_FirstLine && m_behavior->GetDarkLevel() == 0) break;
    }
    const std::vector<int32> expected = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(levels, expected);
    // The line starts from the veiled screen: the veil lifts with the first lighter step below 5.
    EXPECT_EQ(veiled, (std::vector<int32>{0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0})) << "the veil only at level 5";
    EXPECT_EQ(layers.GetLayerPaletteSwap(pf), 0u);
}

TEST_F(AirshipGhostTest, AtMostThirtyTwoAnimsAreTintedAndADeadOwnersRecordIsSkipped) {
    NPCEntity* figure = Make("none");
    m_behavior->TintAnim(figure->GetAnim(), figure);
    for (int32 i = 0; i < 40; ++i) m_behavior->TintAnim(m_ghost->GetAnim(), nullptr);
    EXPECT_EQ(m_behavior->GetTintCount(), ShipGhostBehavior::kMaxTints);
    figure->Destroy();
    Frames(2);
    for (int32 level = 0; level < ShipGhostBehavior::kDarkLevels; ++level) m_behavior->SetDarkness(level);
    m_behavior->SetDarkness(0);
    EXPECT_EQ(m_behavior->GetTintCount(), ShipGhostBehavior::kMaxTints);
}

TEST(AirshipCrewTables, PainterStatesAfterJobsAndReverts) {
    using P = ShipPainterBehavior;
    const uint32 revert1 = 1u << 11, revert2 = 1u << 12;
    const struct {
        f32 first;
        uint32 hub;
        uint32 reverts;
        int32 state;
        f32 firstAfter;
    } cases[] = {
        {0.0f, 0, 0, P::kState_Easel, 0.0f},
        {0.0f, 1u << 6, 2, P::kState_Easel, 0.0f},
        {-1.0f, P::kRepaintPending, 0, P::kState_Celebrate, -1.0f},
        {0.0f, P::kRepaintPending, 0, P::kState_PaintedHull, -2.0f},
        {0.0f, revert1, 1, P::kState_PaintedHull, -2.0f},
        {2.0f, 0, 0, P::kState_PaintedHull, 2.0f},
        {0.0f, 0, 3, P::kState_Gone, 0.0f},
        // A pending repaint still shows after the third revert.
        {0.0f, revert2, 3, P::kState_PaintedHull, -2.0f},
    };
    for (const auto& c : cases) {
        f32 first = c.first;
        EXPECT_EQ(P::InitialState(&first, c.hub, c.reverts), c.state) << c.first << " " << c.hub << " " << c.reverts;
        EXPECT_EQ(first, c.firstAfter) << c.first << " " << c.hub;
    }
    const struct {
        uint32 hub;
        uint32 upgrades;
        f32 second;
        const char* key;
        bool revision;
    } lines[] = {
        {0, 0, 0.0f, "painter_01", false},
        {1u << 7, 0, 0.0f, "painter_06", false},
        {(1u << 6) | (1u << 8), 0, 0.0f, "painter_09", false},
        {P::kPaintBits, 0, 0.0f, "painter_12", false},
        {P::kPaintBits, P::kUpgradeLine, 1.0f, "painter_14", false},
        {P::kPaintBits, P::kUpgradeLine, 0.0f, "painter_rev_01_1", false},
        {P::kRevisionStarted, 0, 0.0f, "painter_rev_01_1_1", true},
        {P::kRevisionStarted | P::kRevisionAcknowledged, 0, 0.0f, "painter_rev_01_1", false},
    };
    for (const auto& l : lines) {
        bool revision = false;
        EXPECT_STREQ(P::GetLine(P::LineCase(l.hub, l.upgrades, l.second, &revision)), l.key) << std::hex << l.hub;
        EXPECT_EQ(revision, l.revision) << l.key;
    }
}

TEST_F(AirshipCrewTest, BuyingAPaintJobMakesThePainterCelebrateAndTheHullChangesOnTheNextVisit) {
    AirshipPainting* painting = m_screen->Spawn<AirshipPainting>({}, tbVector3(5.0f, 3.0f, 0.0f), tbVector3(), 0);
    NPCEntity* painter = Make("shipPainter");
    auto* behavior = Behavior<ShipPainterBehavior>(painter);
    Frames(2);
    ASSERT_EQ(behavior->GetState(), ShipPainterBehavior::kState_Easel);
    EXPECT_STREQ(painter->GetNPCComponent().m_dialogKey, "painter_01");
    EXPECT_EQ(behavior->GetPainting(), painting);

    g_saveSlot.uHubFlags |= 1u << 6;  // what the painter trigger sets
    Frames(2);
    EXPECT_EQ(behavior->GetState(), ShipPainterBehavior::kState_Celebrate);
    EXPECT_TRUE(painter->IsPlaying("celebrate"));
    EXPECT_NE(g_saveSlot.uHubFlags & ShipPainterBehavior::kRepaintPending, 0u);
    EXPECT_EQ(painting->GetSpawnPoint()->GetKeptValue(1), AirshipPainting::kNoPaint) << "the hull waits";

    // The next visit: the level is loaded afresh, its spawn values cleared.
    painter->Destroy();
    Frames(1);
    NPCEntity* next = Make("shipPainter");
    auto* again = Behavior<ShipPainterBehavior>(next);
    Frames(2);
    EXPECT_EQ(again->GetState(), ShipPainterBehavior::kState_PaintedHull);
    EXPECT_TRUE(next->IsPlaying("paintState1"));
    EXPECT_EQ(g_saveSlot.uHubFlags & ShipPainterBehavior::kRepaintPending, 0u);
    EXPECT_NEAR(next->GetPosition().y, 3.0f - 1.6f, 1e-4f) << "he stands on the painting's place";
    EXPECT_FALSE(next->GetNPCComponent().m_interactEnabled);
}

TEST_F(AirshipCrewTest, TheStatKeeperArrivesHoversAndFliesOffAfterTheTalk) {
    NPCEntity* witch = Make("grandmaWitch");
    // Her spawn point keeps her running while she is away off screen, as the airship's does.
    witch->SetCullMode(tbActor::kCull_Never);
    auto* behavior = Behavior<GrandmaWitchBehavior>(witch);
    const tbVector3 rest = witch->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f);
    std::vector<int32> states;
    for (int32 i = 0; i < 60 * 6 && behavior->GetState() != GrandmaWitchBehavior::kState_Hover; ++i) {
        Frames(1);
        if (states.empty() || states.back() != behavior->GetState()) states.push_back(behavior->GetState());
    }
    // The hub is settled from the start: she leaves her rest on the first frame.
    EXPECT_EQ(states, (std::vector<int32>{GrandmaWitchBehavior::kState_Pause, GrandmaWitchBehavior::kState_Arrive,
                                          GrandmaWitchBehavior::kState_Hover}));
    EXPECT_NEAR(witch->GetPosition().x, rest.x, 0.01f);
    EXPECT_STREQ(witch->GetNPCComponent().m_dialogKey, "NPC_statKeeper_01");
    EXPECT_TRUE(witch->GetNPCComponent().m_interactEnabled);
    EXPECT_EQ(witch->GetNPCComponent().m_interactX, 4.5f);

    // A talk holds her 1.5 s after it ends, then she leaves and comes back after 5 s away.
    witch->GetNPCComponent().m_talking = true;
    Frames(1);
    witch->GetNPCComponent().m_talking = false;
    int32 frames = 0;
    while (behavior->GetState() == GrandmaWitchBehavior::kState_Hover && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 90, 2);
    EXPECT_EQ(behavior->GetState(), GrandmaWitchBehavior::kState_Leave);
    frames = 0;
    while (behavior->GetState() != GrandmaWitchBehavior::kState_Pause && frames < 60 * 15) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(behavior->GetState(), GrandmaWitchBehavior::kState_Pause) << "she comes back";
    EXPECT_GT(frames, 60 * 9) << "after her four-second flight and five seconds away";
}

TEST_F(AirshipCrewTest, TheRoosterRunsOffOnceTheAttackIsOverAndStaysAwayThatVisit) {
    AirshipHubScene hub;
    hub.ForceSceneState(AirshipHubScene::kState_AttackAlert);
    AirshipHubScene::s_underAttack = 1;
    tbSpawnPoint* point = m_screen->MakePoint({{"animResource", tbSampleAirshipCrew::kPath},
                                               {"animSequence", "idle"},
                                               {"behavior", "shipRooster"},
                                               {"dialog", "crew_spawn_line"}},
                                              tbVector3(0.0f, 1.0f, 0.0f));
    auto* rooster = new NPCEntity(&m_screen->Env(), point, tbVector3(0.0f, 1.0f, 0.0f));
    m_screen->AddToScreen(rooster);
    auto* behavior = Behavior<ShipRoosterBehavior>(rooster);
    ASSERT_NE(behavior, nullptr);
    EXPECT_NE(rooster->FindComponent(ShipRoosterBehavior::GetStaticTypeId()), nullptr);
    Frames(30);
    EXPECT_EQ(behavior->GetState(), ShipRoosterBehavior::kState_Panic);
    EXPECT_FALSE(rooster->GetNPCComponent().m_interactEnabled);
    EXPECT_LE(std::fabs(rooster->GetPosition().x), 7.2f + 0.25f + 1e-3f) << "he turns at 7.2";

    hub.ForceSceneState(AirshipHubScene::kState_Settled);
    Frames(2);
    ASSERT_EQ(behavior->GetState(), ShipRoosterBehavior::kState_RunOff);
    EXPECT_EQ(point->GetKeptValue(1), ShipRoosterBehavior::kRanOff);
    const f32 x = rooster->GetPosition().x;
    Frames(30);
    EXPECT_NEAR(rooster->GetPosition().x - x, 10.0f, 0.5f) << "he leaves to the right";

    rooster->Destroy();
    Frames(1);
    auto* again = new NPCEntity(&m_screen->Env(), point, tbVector3(0.0f, 1.0f, 0.0f));
    m_screen->AddToScreen(again);
    EXPECT_TRUE(again->IsDestroyPending()) << "he ran off before";

    AirshipHubScene::s_underAttack = 0;
    hub.m_destinationId = 86;
    NPCEntity* settled = Make("shipRooster");
    EXPECT_STREQ(settled->GetNPCComponent().m_dialogKey, "roosterGentAirship_ossuary");
}

}  // namespace

}  // namespace AirshipCrewTests
