// The tower's donation jars: the tier from the slot's donation word, the filling with its skip by
// "start", the thank-you line, the burst that forms the figure with the achievement for the two
// jars' tiers, the formed figure of later visits and its falling apart in the ending fly-by.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <string>

#include "TowerTestKit.h"
#include "ObjectTestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/RelicUpgradeMenu.h"
#include "npc/IdleFallBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TipJarBehavior.h"
#include "towns/ShadowKid.h"

namespace TipJarTests {

namespace {

using J = TipJarBehavior;

class TipJarTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-3.0f, 0.0f, 0.0f));
    }
    NPCEntity* Jar(bool relic, ObjectTestScreen::Properties keys = {}) {
        m_jar = Make(relic ? "relicUpgrade" : "armorerForm", keys, tbSampleTower::kJarPath);
        return m_jar;
    }
    J* Behaviour() { return Behavior<J>(m_jar); }
    /// A talk during which the donation lands in the slot.
    void Donate(uint32 bits) {
        m_jar->GetNPCComponent().m_talking = true;
        Frames(1);
        g_saveSlot.uDonation |= bits;
        m_jar->GetNPCComponent().m_talking = false;
        Frames(1);
    }
    /// One frame with "start" held or not.
    void Frame(bool start) {
        if (start != m_start) m_screen->Input().Key(SDL_SCANCODE_RETURN, start);
        m_start = start;
        m_screen->Input().Frame();
        m_screen->Frame();
    }
    int32 Kids() const {
        tbActor* found[64] = {};
        return int32(m_screen->Env().FindActorsByType(64, found, ShadowKid::kTypeKey));
    }

    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_jar = nullptr;
    bool m_start = false;
};

TEST_F(TipJarTest, TheTierIsTheHighestOfTheJarsThreeBits) {
    const struct {
        uint32 donation;
        int32 relic, armor;
    } cases[] = {{0x0, 0, 0},  {0x1, 1, 0},  {0x3, 2, 0},  {0x4, 3, 0}, {0x7, 3, 0}, {0x10, 0, 1},
                 {0x30, 0, 2}, {0x40, 0, 3}, {0x77, 3, 3}, {0x8, 0, 0}, {0x80, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(J::TierOf(c.donation, J::kRelicBase), c.relic) << std::hex << c.donation;
        EXPECT_EQ(J::TierOf(c.donation, J::kArmorBase), c.armor) << std::hex << c.donation;
    }
}

TEST_F(TipJarTest, ADonationFillsTheJarForTwoSecondsThenThanksAndAStartAfterTheSkipTimeChangesNothing) {
    Jar(true);
    Frames(2);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Waiting);
    EXPECT_TRUE(m_jar->IsPlaying("tipJar0"));
    EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, "curioUpgrade_jar_01");
    Donate(0x1);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Filling);
    EXPECT_FALSE(m_hero->IsInputEnabled()) << "the players wait while the coins pour in";
    int32 frames = 0;
    while (Behaviour()->GetState() == J::kState_Filling && frames < 300) {
        Frame(frames == 78);  // "start" at 1.3 s
        ++frames;
    }
    EXPECT_FALSE(Behaviour()->IsFast());
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 123);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Thanking);
    EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, "curioUpgrade_jar_03");
    EXPECT_TRUE(m_jar->IsPlaying("tipJar1"));
    Frames(1);
    EXPECT_STREQ(m_jar->GetNPCComponent().GetLastStartedKey(), "curioUpgrade_jar_03") << "the thanks start at once";
    Talk(m_jar);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Waiting);
    EXPECT_TRUE(m_hero->IsInputEnabled());
}

TEST_F(TipJarTest, StartEarlyInTheFillingShortensItAndSkipsTheThanks) {
    Jar(false);
    Frames(2);
    Donate(0x10);
    ASSERT_EQ(Behaviour()->GetState(), J::kState_Filling);
    int32 frames = 0;
    while (Behaviour()->GetState() == J::kState_Filling && frames < 300) {
        Frame(frames == 60);  // "start" at 1.0 s
        ++frames;
    }
    EXPECT_TRUE(Behaviour()->IsFast());
    EXPECT_LE(frames, 63) << "the filling ends once 0.2 s have passed";
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Waiting);
    EXPECT_TRUE(m_hero->IsInputEnabled());
    EXPECT_EQ(Behaviour()->GetTier(), 1);
    EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, "armorUpgrade_jar_01");
}

TEST_F(TipJarTest, ADonationThatChangesNoTierKeepsTheJarWaitingAndThePlayersInControl) {
    g_saveSlot.uDonation = 0x1;
    Jar(true);
    Frames(2);
    Donate(0x1);
    Frames(5);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Waiting);
    EXPECT_TRUE(m_hero->IsInputEnabled());
}

TEST_F(TipJarTest, TheTopTierBurstsTheJarAndFormsTheFigureWithTheAchievementOnlyForBothJarsBits) {
    const struct {
        uint32 before;
        bool unlocks;
    } cases[] = {{0x3 | 0x10, true}, {0x3, false}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uDonation = c.before;
        Unlocks().clear();
        Jar(true);
        Frames(2);
        Donate(0x4);
        ASSERT_TRUE(RunUntil(200, [&] { return Behaviour()->GetState() == J::kState_Burst; }));
        Frames(1);
        EXPECT_EQ(Behaviour()->GetKidCount(), 3) << "three children leap out";
        ASSERT_TRUE(RunUntil(200, [&] { return Behaviour()->GetState() == J::kState_Gathering; }));
        EXPECT_EQ(UnlockCount(J::kAchievement_JarBurst), c.unlocks ? 1 : 0) << std::hex << c.before;
        ASSERT_TRUE(RunUntil(400, [&] { return Behaviour()->GetState() == J::kState_Formed; }));
        EXPECT_GT(Behaviour()->GetKidCount(), 3) << "more gather from the screen's edges";
        EXPECT_NE(Behavior<IdleFallBehavior>(m_jar), nullptr);
        EXPECT_TRUE(m_jar->GetNPCComponent().m_shopAvailable);
        Frames(1);
        EXPECT_STREQ(m_jar->GetNPCComponent().GetLastStartedKey(), "curioUpgrade_intro_01") << "it speaks at once";
        EXPECT_NE(g_saveSlot.uDialogueFlags & J::kDialogue_CurioIntro, 0u);
        m_jar->Destroy();
        Frames(1);
    }
}

TEST_F(TipJarTest, AFullJarStandsFormedAndKeysByTheRelicsLeftToUpgrade) {
    const struct {
        uint64 collected;
        uint32 level13;
        const char* key;
    } cases[] = {{uint64(1) << 13, 0, "curioUpgrade_01"},
                 {uint64(1) << 13, 1, "curioUpgrade_out_01"},
                 {uint64(0x7FF) << 13, 1, "curioUpgrade_01"}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uDonation = 0x4;
        g_saveSlot.uDialogueFlags = J::kDialogue_CurioIntro;
        g_saveSlot.uSubWeaponCollected = c.collected;
        g_saveSlot.rSubWeaponUpgradeLevel[13] = c.level13;
        for (int32 i = 14; i <= 23; ++i) g_saveSlot.rSubWeaponUpgradeLevel[i] = 0;
        Jar(true);
        Frames(1);
        EXPECT_EQ(Behaviour()->GetState(), J::kState_Formed);
        EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, c.key) << std::hex << c.collected;
        m_jar->Destroy();
        Frames(1);
    }
    // Every relic collected and upgraded.
    g_saveSlot.uSubWeaponCollected = uint64(0x7FF) << 13;
    for (int32 i = 13; i <= 23; ++i) g_saveSlot.rSubWeaponUpgradeLevel[i] = 1;
    Jar(true);
    Frames(1);
    EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, "curioUpgrade_complete_01");
    m_jar->Destroy();
    Frames(1);
    // The armour jar's figure, its introduction heard.
    g_saveSlot.uDonation = 0x40;
    g_saveSlot.uDialogueFlags |= J::kDialogue_ArmorIntro;
    Jar(false);
    Frames(1);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_Formed);
    EXPECT_STREQ(m_jar->GetNPCComponent().m_dialogKey, "armor_01");
}

TEST_F(TipJarTest, InTheEndingFlyByTheFigureFallsApartWhenTheCameraComesNear) {
    EnterStates(0, J::kGameState_EndingFlyBy);
    g_saveSlot.uDonation = 0x4;
    m_screen->MoveCamera(8.0f, 0.0f);
    Jar(true);
    Frames(30);
    EXPECT_EQ(Behaviour()->GetState(), J::kState_EndingStand);
    m_screen->MoveCamera(3.0f, 0.0f);
    ASSERT_TRUE(RunUntil(60, [&] { return Behaviour()->GetState() == J::kState_Unforming; }));
    ASSERT_TRUE(RunUntil(120, [&] { return Behaviour()->GetState() == J::kState_Gone; }));
    Frames(1);
    EXPECT_FALSE(m_jar->GetAnim()->IsVisible());
    EXPECT_GE(Kids(), 5) << "five children leap away as the figure goes";
}

TEST_F(TipJarTest, TheRelicJarStaysAwayUnderItsSessionFlagAndTakesTheLevelsNoFundsLine) {
    Jar(true, {{"shop_nofunds", "curioUpgrade_jar_needmore"}});
    ASSERT_NE(Behaviour()->GetRelicMenu(), nullptr);
    EXPECT_STREQ(Behaviour()->GetRelicMenu()->m_noFundsKey, "curioUpgrade_jar_needmore");
    EXPECT_FALSE(m_jar->IsDestroyPending());
    m_jar->Destroy();
    Frames(1);
    Jar(true);
    EXPECT_EQ(Behaviour()->GetRelicMenu()->m_noFundsKey, RelicUpgradeMenu().m_noFundsKey) << "the menu keeps its own";
    m_jar->Destroy();
    Frames(1);
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(J::kSessionFlag_NoRelicJar, true);
    EXPECT_TRUE(Jar(true)->IsDestroyPending());
    EXPECT_FALSE(Jar(false)->IsDestroyPending()) << "the armour jar does not heed it";
}

}  // namespace

}  // namespace TipJarTests
