// The NPCs whose talk keeps its progress: the heard lines of the slot and the line picked from
// them, the recruiter's refill, the joker's achievement and his audience, the fancy folk who are
// paid off, the farmer who watches the dig piles, the gear fan and the gauntlet zare.
#include <gtest/gtest.h>

#include <string>

#include "DigTestKit.h"
#include "StoryNpcTest.h"
#include "framework/SessionManager.h"
#include "heroes/TrundleCog.h"
#include "npc/FancyPayOffBehavior.h"
#include "npc/DigPileWatcherBehavior.h"
#include "npc/GearFanBehavior.h"
#include "npc/HontatBehavior.h"
#include "npc/LumbenBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/RecruitRewardBehavior.h"
#include "npc/ZareGiftBehavior.h"
#include "objects/DigPile.h"
#include "player/Player.h"
#include "tbLevelWriter.h"
#include "tbSampleHero.h"

namespace DialogueProgressTests {

namespace {

const ObjectTestScreen::Properties kThreeLines = {{"dialog", "LINE_A"}, {"dialog1", "LINE_B"}, {"dialog2", "LINE_C"}};

class DialogueProgressTest : public StoryNpcTest {
protected:
    /// A talk through the NPC's current line; with no dialogue tables the component ends it
    /// within a frame or two.
    void Talk(NPCEntity* npc) {
        NPCComponent& component = npc->GetNPCComponent();
        component.m_talking = true;
        for (int32 i = 0; i < 10 && component.IsTalking(); ++i) Frames(1);
        Frames(1);
    }
    static const char* Key(NPCEntity* npc) {
        const char* key = npc->GetNPCComponent().m_dialogKey;
        return key ? key : "";
    }
};

TEST_F(DialogueProgressTest, EachLineIsHeardOnceInOrderAndThenAtRandom) {
    const struct {
        uint32 heard;
        const char* first;
        bool random;
    } cases[] = {{0x0, "LINE_A", false},
                 {0x1, "LINE_B", false},
                 {0x5, "LINE_B", false},
                 {0x3, "LINE_C", false},
                 {0x7, nullptr, true}};
    for (const auto& c : cases) {
        g_saveSlot.uSambisLinesHeard = c.heard;
        NPCEntity* npc = Npc("hearAll", tbVector3(0.0f, 1.0f, 0.0f), kThreeLines);
        Frames(1);
        EXPECT_EQ(npc->GetNPCComponent().m_dialogOrder == NPCComponent::kOrder_Random, c.random) << c.heard;
        if (c.first) {
            EXPECT_STREQ(Key(npc), c.first) << c.heard;
        }
        npc->Destroy();
        Frames(1);
    }

    // Talked through from nothing: every line is marked as its talk ends, then the order turns.
    g_saveSlot.uSambisLinesHeard = 0;
    NPCEntity* npc = Npc("hearAll", tbVector3(0.0f, 1.0f, 0.0f), kThreeLines);
    Frames(1);
    const uint32 after[] = {0x1, 0x3, 0x7};
    for (uint32 heard : after) {
        Talk(npc);
        EXPECT_EQ(g_saveSlot.uSambisLinesHeard, heard);
    }
    EXPECT_EQ(npc->GetNPCComponent().m_dialogOrder, int32(NPCComponent::kOrder_Random));
}

TEST_F(DialogueProgressTest, AListLongerThanTheHeardBitsCountsItsFirstThirtyTwoLines) {
    ObjectTestScreen::Properties keys;
    for (int32 i = 0; i < 34; ++i)
        keys.push_back({i == 0 ? std::string("dialog") : "dialog" + std::to_string(i), "LINE_" + std::to_string(i)});
    g_saveSlot.uSambisLinesHeard = 0xFFFFFFFFu;
    NPCEntity* npc = Npc("hearAll", tbVector3(0.0f, 1.0f, 0.0f), keys);
    Frames(1);
    EXPECT_EQ(npc->GetNPCComponent().m_dialogOrder, int32(NPCComponent::kOrder_Random)) << "all 32 with a bit heard";
    g_saveSlot.uSambisLinesHeard = 0x7FFFFFFFu;
    npc = Npc("hearAll", tbVector3(4.0f, 1.0f, 0.0f), keys);
    Frames(1);
    EXPECT_STREQ(Key(npc), "LINE_31");
}

TEST_F(DialogueProgressTest, TheJokerEarnsHisAchievementForTheFirstSetOnly) {
    const struct {
        const char* behavior;
        uint32 SaveData::*heard;
        bool achievement;
    } cases[] = {{"hontat", &SaveData::uHontatLinesHeard, true}, {"hontat2", &SaveData::uHontatLinesHeard2, false}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        const size_t before = Unlocked().size();
        NPCEntity* hontat = Npc(c.behavior, tbVector3(0.0f, 1.0f, 0.0f), kThreeLines);
        Frames(1);
        NPCComponent& component = hontat->GetNPCComponent();
        for (int32 line = 0; line < 3; ++line) {
            EXPECT_STREQ(Key(hontat), ("LINE_" + std::string(1, char('A' + line))).c_str()) << c.behavior;
            EXPECT_EQ(Unlocked().size(), before) << "not before the last line";
            // The joke's closing animation marks the line.
            component.m_talking = true;
            component.m_postAnimPlaying = true;
            for (int32 i = 0; i < 10 && component.IsTalking(); ++i) Frames(1);
        }
        EXPECT_EQ(g_saveSlot.*c.heard, 0x7u) << c.behavior;
        EXPECT_EQ(Unlocked().size() > before, c.achievement) << c.behavior;
        if (c.achievement) {
            EXPECT_EQ(Unlocked().back(), HontatBehavior::kAchievement);
        }
        EXPECT_EQ(component.m_dialogOrder, int32(NPCComponent::kOrder_Random));
        hontat->Destroy();
        Frames(1);
    }
}

TEST_F(DialogueProgressTest, OnlyTheBattleAudienceLaughsAtTheJoker) {
    NPCEntity* hontat = Npc("hontat", tbVector3(0.0f, 1.0f, 0.0f), kThreeLines);
    NPCEntity* plain = Npc("lumben", tbVector3(3.0f, 1.0f, 0.0f));
    NPCEntity* battle = Npc("rereruRazaer", tbVector3(-3.0f, 1.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(Behavior<LumbenBehavior>(battle)->GetHontat(), hontat);
    EXPECT_FLOAT_EQ(Behavior<LumbenBehavior>(battle)->GetJokeTime(), 0.0f) << "the joker idles";

    hontat->PlaySequence("hey", -1);
    Frames(25);
    EXPECT_FALSE(battle->IsPlaying("jokeReact")) << "half a second into the joke";
    Frames(10);
    EXPECT_TRUE(battle->IsPlaying("jokeReact"));
    EXPECT_FALSE(plain->IsPlaying("jokeReact"));
    EXPECT_FLOAT_EQ(Behavior<LumbenBehavior>(plain)->GetJokeTime(), 0.0f);

    // The joker gone, his audience keeps still.
    hontat->Destroy();
    Frames(3);
    EXPECT_EQ(Behavior<LumbenBehavior>(battle)->GetHontat(), nullptr);
}

TEST_F(DialogueProgressTest, TheRecruiterRefillsOncePerNewStageUpToTheLimit) {
    SaveData slot;
    const struct {
        uint32 playerType, meals, limit;
    } limits[] = {{0, 0, RecruitRewardBehavior::kLimit},
                  {0, 2, RecruitRewardBehavior::kServingLimit},
                  {uint32(kPlayerType_Zova), 0, RecruitRewardBehavior::kKingLimit}};
    for (const auto& l : limits) {
        slot.uPlayerType = l.playerType;
        slot.uMealsToServe = l.meals;
        EXPECT_EQ(RecruitRewardBehavior::PotionLimit(slot), l.limit) << l.playerType << " " << l.meals;
    }

    const struct {
        uint32 potions;
        uint64 progress, rewarded;
        bool refill;
    } cases[] = {{4, 0x3, 0x1, true}, {5, 0x3, 0x1, false}, {0, 0x3, 0x3, false}, {0, 0x1003, 0x3, false}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerPotion = c.potions;
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uProgressFlagsRecruitReward = c.rewarded;
        ObjectTestHero* hero = AddHero(tbVector3(-2.0f, 1.0f, 0.0f));
        NPCEntity* npc = Npc("recruitReward", tbVector3(0.0f, 1.0f, 0.0f), kThreeLines);
        Frames(1);
        const std::string label = std::to_string(c.potions) + " " + std::to_string(c.progress);
        EXPECT_EQ(Behavior<RecruitRewardBehavior>(npc)->IsRewardPending(), c.refill) << label;
        EXPECT_STREQ(Key(npc), c.refill ? RecruitRewardBehavior::kRefillKey : "LINE_A") << label;
        Talk(npc);
        EXPECT_EQ(g_saveSlot.uProgressFlagsRecruitReward, c.refill ? c.progress : c.rewarded) << label;
        EXPECT_FALSE(Behavior<RecruitRewardBehavior>(npc)->IsRewardPending());
        EXPECT_STRNE(Key(npc), RecruitRewardBehavior::kRefillKey) << "the next talk is a line of his list";
        npc->Destroy();
        hero->Destroy();
        Frames(1);
    }
}

TEST_F(DialogueProgressTest, TheFancyFolkArePaidOffByTheirBitOrByTheAlchemistsArrival) {
    using F = FancyPayOffBehavior;
    const struct {
        int32 index;
        uint32 flags;
        int32 arrival;
        uint32 playerType;
        bool paid;
    } cases[] = {
        {0, 0, 0, 0, true},
        {1, 0, 0, 0, false},
        {1, F::kPaidBits[0], 0, 0, true},
        {2, F::kPaidBits[0], 0, 0, false},
        {3, F::kPaidBits[2], 0, 0, true},
        {4, 0, 0, 0, true},
        {1, 0, 3, 1, true},
        {1, 0, 3, 0, false},
        {1, 0, F::kArrival_Catapult, 1, false},
        {1, F::kDialogue_CatapultSeen, F::kArrival_Catapult, 1, true},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uDialogueFlags = c.flags;
        g_saveSlot.uPlayerType = c.playerType;
        g_sessionManager.SetEntryMarker(c.arrival);
        NPCEntity* npc =
            Npc("fancyPayOff", tbVector3(0.0f, 1.0f, 0.0f), {{"fancyPayOffIndex", std::to_string(c.index)}});
        const std::string label = std::to_string(c.index) + " " + std::to_string(c.flags) + " " +
                                  std::to_string(c.arrival) + " " + std::to_string(c.playerType);
        EXPECT_EQ(Behavior<F>(npc)->IsPaidOff(), c.paid) << label;
        EXPECT_EQ(npc->IsDestroyPending(), c.paid) << "one paid off is gone at once: " << label;
        Frames(1);
    }

    // Paid off while he stands there, he walks off once the talk is over.
    g_saveSlot = SaveData();
    g_sessionManager.SetEntryMarker(0);
    NPCEntity* npc = Npc("fancyPayOff", tbVector3(0.0f, 1.0f, 0.0f), {{"fancyPayOffIndex", "2"}});
    Frames(2);
    EXPECT_FALSE(npc->IsWalkingOff());
    g_saveSlot.uDialogueFlags |= F::kPaidBits[1];
    Frames(1);
    EXPECT_TRUE(npc->IsWalkingOff());
}

class DigPileFarmerTest : public DialogueProgressTest {
protected:
    void SetUp() override {
        DialogueProgressTest::SetUp();
        DigTestKit::WriteBundles();
    }
    /// The hedge with a dig pile's spawn point far out of view, so that the farmer watches piles.
    void LoadPileLevel() {
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint pile;
        pile.type = uint16(DigPileWatcherBehavior::kPileType);
        pile.x = 3000.0f;
        level.AddSpawnPoint(pile);
        std::string error;
        ASSERT_TRUE(level.WriteFile("hedge.lvb", &error)) << error;
        m_screen->Env().LoadLevel("hedge.lvb");
    }
    NPCEntity* Farmer() {
        return Npc("killDigPile", tbVector3(0.0f, 1.0f, 0.0f), {{"dialogEvent", "NPC_hedgeFarmer_01"}});
    }
};

TEST_F(DigPileFarmerTest, TheFarmerRemembersHowHisPileWasDugForTheVisit) {
    const struct {
        f32 kept;
        const char* key;
        const char* sequence;
    } cases[] = {{0.0f, "NPC_hedgeFarmer_01", "celebrate"},
                 {DigPileWatcherBehavior::kOutcome_Broken, "NPC_hedgeFarmer_04", "watching"},
                 {DigPileWatcherBehavior::kOutcome_Fished, "NPC_hedgeFarmer_03", "celebrate"}};
    for (const auto& c : cases) {
        NPCEntity* farmer = Farmer();
        farmer->GetSpawnPoint()->SetKeptValue(1, c.kept);
        Frames(1);
        EXPECT_TRUE(Behavior<DigPileWatcherBehavior>(farmer)->IsSettled()) << c.kept;
        EXPECT_STREQ(Key(farmer), c.key) << c.kept;
        EXPECT_TRUE(farmer->IsPlaying(c.sequence)) << c.kept;
        farmer->Destroy();
        Frames(1);
    }
}

TEST_F(DigPileFarmerTest, HeWatchesTheDiggingAndSettlesOnHowItEnds) {
    const struct {
        bool breaker;
        const char* key;
        f32 kept;
    } cases[] = {{true, "NPC_hedgeFarmer_04", DigPileWatcherBehavior::kOutcome_Broken},
                 {false, "NPC_hedgeFarmer_03", DigPileWatcherBehavior::kOutcome_Fished}};
    LoadPileLevel();
    for (const auto& c : cases) {
        ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
        auto* pile = new DigPile(&m_screen->Env(), m_screen->MakePoint({}), tbVector3(5.0f, 0.0f, 0.0f));
        pile->SetTypeKey(DigPile::kTypeKey);
        m_screen->Env().AddActor(pile);
        NPCEntity* farmer = Farmer();
        Frames(2);
        EXPECT_FALSE(Behavior<DigPileWatcherBehavior>(farmer)->IsSettled());
        if (c.breaker) {
            pile->m_dugByBreaker = 1;
        } else {
            pile->m_hitByLine = 1;
        }
        Frames(1);
        EXPECT_TRUE(Behavior<DigPileWatcherBehavior>(farmer)->IsSettled());
        EXPECT_STREQ(Key(farmer), c.key);
        EXPECT_FLOAT_EQ(farmer->GetSpawnPoint()->GetKeptValue(1), c.kept);
        if (c.breaker) {
            // Sour, he keeps an eye on the hero.
            hero->SetPosition(tbVector3(-4.0f, 1.0f, 0.0f));
            Frames(1);
            EXPECT_TRUE(farmer->IsFacingLeft());
            hero->SetPosition(tbVector3(4.0f, 1.0f, 0.0f));
            Frames(1);
            EXPECT_FALSE(farmer->IsFacingLeft());
        }
        farmer->Destroy();
        pile->Destroy();
        hero->Destroy();
        Frames(1);
    }
}

TEST_F(DialogueProgressTest, TheGearFanCheersTheCogAndKeepsCheeringAMomentAfterIt) {
    std::string error;
    ASSERT_TRUE(tbSampleHero::Write(".", &error)) << error;
    NPCEntity* fan = Npc("TrundleCogEnthusiast", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<GearFanBehavior>(fan);
    Frames(1);
    EXPECT_STREQ(Key(fan), "");

    auto* cog = new TrundleCog(&m_screen->Env(), tbVector3(6.0f, 1.0f, 0.0f), 1.0f, 0);
    cog->SetTypeKey(TrundleCog::kTypeKey);
    m_screen->Env().AddActor(cog);
    for (int32 i = 0;
         i < 120 && cog->GetState() != TrundleCog::kState_Unfolding && cog->GetState() != TrundleCog::kState_Waiting;
         ++i)
        Frames(1);
    Frames(1);
    EXPECT_STREQ(Key(fan), GearFanBehavior::kCogKey);
    EXPECT_TRUE(fan->IsPlaying("hey"));
    EXPECT_FLOAT_EQ(behavior->GetCheerTimer(), GearFanBehavior::kHeyAfterglow);
    EXPECT_FALSE(fan->IsFacingLeft()) << "toward the cog";

    cog->Lift();
    Frames(2);
    EXPECT_TRUE(fan->IsPlaying("clap"));
    EXPECT_FLOAT_EQ(behavior->GetCheerTimer(), GearFanBehavior::kClapAfterglow);

    cog->Destroy();
    Frames(2);
    EXPECT_TRUE(fan->IsPlaying("hey")) << "the afterglow";
    // A talk holds the afterglow where it is.
    const f32 held = behavior->GetCheerTimer();
    for (int32 i = 0; i < 90; ++i) {
        fan->GetNPCComponent().m_talking = true;
        Frames(1);
    }
    EXPECT_FLOAT_EQ(behavior->GetCheerTimer(), held);
    Frames(62);
    EXPECT_STREQ(Key(fan), "");
    EXPECT_TRUE(fan->IsPlaying("idle"));
}

TEST_F(DialogueProgressTest, TheGauntletZareCallsTheHeroOverOnceAndThenTalksByTheArmour) {
    ObjectTestHero* hero = AddHero(tbVector3(-12.0f, 1.0f, 0.0f));
    NPCEntity* zare = Npc("ZareGauntlets", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<ZareGiftBehavior>(zare);
    EXPECT_NEAR(hero->GetPosition().x, ZareGiftBehavior::kCallX, 0.01f) << "called over";
    EXPECT_NE(g_saveSlot.uDialogueFlags & ZareGiftBehavior::kDialogue_Offered, 0u);
    EXPECT_TRUE(zare->GetNPCComponent().m_autoTalk);
    EXPECT_STREQ(Key(zare), "ZaresGift_01");
    Talk(zare);
    EXPECT_FALSE(behavior->IsIntroPending());
    EXPECT_STREQ(Key(zare), "ZaresGift_04");

    const struct {
        int32 armor;
        uint32 collected;
        const char* key;
    } cases[] = {
        {ZareGiftBehavior::kGauntletArmor, 0x1FF, "ZaresGift_07"}, {2, 0x7, "ZaresGift_04"}, {3, 0x80, "ZaresGift_11"}};
    for (const auto& c : cases) {
        g_saveSlot.uArmorCollected = c.collected;
        hero->SetArmorOnly(c.armor);
        Frames(1);
        EXPECT_STREQ(Key(zare), c.key) << c.armor;
    }
    hero->SetPosition(tbVector3(-12.0f, 1.0f, 0.0f));
    Talk(zare);
    EXPECT_FLOAT_EQ(hero->GetPosition().x, -12.0f) << "called over only once";
}

}  // namespace

}  // namespace DialogueProgressTests
