// The scroll-collecting bard: his greeting by the save, the first talk's gift, the exchange of
// scrolls for gold, his song menu (none in the king campaign), the song kept in his spawn
// point and the notes he floats while it plays; and the save slot's scroll queries under him.
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "effects/MusicNoteEffect.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "frontend/SongMenu.h"
#include "npc/BardNPC.h"
#include "npc/NPCComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleSongs.h"
#include "tbToolFiles.h"

namespace BardNPCTests {

namespace {

uint64 BardBits(int32 first, int32 count) {
    uint64 bits = 0;
    for (int32 i = first; i < first + count; ++i) bits |= uint64(1) << i;
    return bits;
}

constexpr f32 kBardFrame = 1.0f / 60.0f;

class BardNPCTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDirsFor(tbSampleSongs::kBardPath, &error) &&
                    tbToolFiles::Write(tbSampleSongs::kBardPath, tbSampleSongs::BuildBard(), &error))
            << error;
    }
    BardNPC* Bard(f32 keptSong = 0.0f) {
        tbSpawnPoint* point =
            m_screen->MakePoint({{"animResource", tbSampleSongs::kBardPath}, {"animSequence", "idle"}}, tbVector3());
        point->SetKeptValue(0, keptSong);
        auto* bard = new BardNPC(&m_screen->Env(), point, tbVector3());
        m_screen->AddToScreen(bard);
        return bard;
    }
    static const char* Key(BardNPC* bard) { return bard->GetNPCComponent().m_dialogKey; }
};

TEST(BardScrollQueries, OnlyTheFortySevenScrollBitsCount) {
    const struct {
        uint64 collected, turnedIn;
        uint32 count, turned;
        int32 first;
        bool has46, has47;
    } cases[] = {
        {0, 0, 0, 0, 47, false, false},
        {~uint64(0), 0, 47, 0, 0, true, false},
        {~uint64(0), ~uint64(0), 47, 47, 47, true, false},
        {BardBits(47, 17), BardBits(47, 17), 0, 0, 47, false, false},  // the musician's bits and above
        {BardBits(0, 47) | BardBits(50, 3), BardBits(0, 46), 47, 46, 46, true, false},
        {0x5, 0x1, 2, 1, 2, false, false},
    };
    for (const auto& c : cases) {
        SaveData slot;
        slot.uSongScrollsCollected = c.collected;
        slot.uSongScrollsTurnedIn = c.turnedIn;
        EXPECT_EQ(slot.CountSongScrollsCollected(), c.count) << std::hex << c.collected;
        EXPECT_EQ(slot.CountSongScrollsTurnedIn(), c.turned) << std::hex << c.turnedIn;
        EXPECT_EQ(slot.FirstSongScrollToTurnIn(), c.first) << std::hex << c.collected;
        EXPECT_EQ(slot.HasSongScroll(46), c.has46);
        EXPECT_EQ(slot.HasSongScroll(47), c.has47);
    }
}

TEST_F(BardNPCTest, TheGreetingFollowsTheSave) {
    const struct {
        uint32 dialogue, encounter;
        uint64 collected, turnedIn;
        const char* key;
        bool heroVariant, celebrates, cameo;
    } cases[] = {
        {0, 0, BardBits(0, 9), 0, "NPC_bard_initial_01", true, false, false},
        {0, BardNPC::kEncounter_Cameo, 0, 0, "NPC_bard_initial_01", true, false, false},
        {BardNPC::kDialogue_Met, BardNPC::kEncounter_Cameo, 0, 0, "NPC_bard_cameo1_01", false, true, true},
        {BardNPC::kDialogue_Met | BardNPC::kDialogue_CameoHeard, BardNPC::kEncounter_Cameo, 0, 0, "NPC_bard_greet_01",
         true, false, false},
        {BardNPC::kDialogue_Met, 0, BardBits(0, 4), BardBits(0, 3), "NPC_bard_scrollNew_01", false, true, false},
        {BardNPC::kDialogue_Met, 0, BardBits(0, 6), BardBits(0, 3), "NPC_bard_scrollNewMulti_01", false, true, false},
        {BardNPC::kDialogue_Met, 0, BardBits(0, 6), BardBits(0, 6), "NPC_bard_greet_01", true, false, false},
        // A scroll of the musician's own is none of the bard's business.
        {BardNPC::kDialogue_Met, 0, BardBits(0, 6) | BardBits(48, 2), BardBits(0, 6), "NPC_bard_greet_01", true, false,
         false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_saveSlot.uMapEncounterFlags = c.encounter;
        g_saveSlot.uSongScrollsCollected = c.collected;
        g_saveSlot.uSongScrollsTurnedIn = c.turnedIn;
        BardNPC* bard = Bard();
        EXPECT_STREQ(Key(bard), c.key);
        EXPECT_EQ(bard->GetNPCComponent().m_dialogHeroVariant, c.heroVariant) << c.key;
        EXPECT_EQ(bard->IsPlaying("celebrate"), c.celebrates) << c.key;
        EXPECT_EQ(bard->IsCameoActive(), c.cameo) << c.key;
        bard->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(BardNPCTest, TheFirstTalkGivesFiveScrollsAndTheCameoIsHeardOnce) {
    BardNPC* bard = Bard();
    bard->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & BardNPC::kDialogue_Met);
    EXPECT_EQ(g_saveSlot.uSongScrollsCollected, BardBits(1, 5));
    EXPECT_EQ(g_saveSlot.uSongScrollsTurnedIn, BardBits(1, 5));
    EXPECT_TRUE(g_sessionManager.GetLevelState().m_newItem);
    EXPECT_STREQ(Key(bard), "NPC_bard_greet_01");
    bard->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_EQ(g_saveSlot.uSongScrollsCollected, BardBits(1, 5)) << "given once";

    g_saveSlot.uMapEncounterFlags = BardNPC::kEncounter_Cameo;
    bard->RefreshGreeting();
    ASSERT_TRUE(bard->IsCameoActive());
    bard->OnEvent(NPCComponent::kEvent_TalkStarted);
    EXPECT_FALSE(bard->IsCameoActive());
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & BardNPC::kDialogue_CameoHeard);
    EXPECT_EQ(bard->GetSongMenu()->GetSongCount(), SongMenu::kRegularSongCount + SongMenu::kSpecialSongCount)
        << "the cameo's songs join the list at once";
    bard->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_STREQ(Key(bard), "NPC_bard_greet_01");
}

TEST_F(BardNPCTest, AnExchangePaysFiveHundredAScrollAndNamesOneOfThem) {
    const struct {
        uint64 collected, turnedIn;
        int32 taken;
    } cases[] = {{BardBits(1, 5), BardBits(1, 5), 0},
                 {BardBits(1, 6), BardBits(1, 5), 1},
                 {BardBits(1, 5) | 0x1 | (uint64(1) << 30) | (uint64(1) << 46), BardBits(1, 5), 3}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(3.0f, 0.0f, 0.0f));
        hero->SetMoney(0, false);
        g_saveSlot.uDialogueFlags = BardNPC::kDialogue_Met;
        g_saveSlot.uSongScrollsCollected = c.collected;
        g_saveSlot.uSongScrollsTurnedIn = c.turnedIn;
        BardNPC* bard = Bard();
        EXPECT_EQ(bard->Exchange(), c.taken);
        EXPECT_EQ(hero->GetMoney(), c.taken * BardNPC::kGoldPerScroll);
        EXPECT_EQ(g_saveSlot.CountSongScrollsToTurnIn(), 0u);
        EXPECT_EQ(g_sessionManager.GetLevelState().m_newItem, c.taken > 0);
        if (c.taken == 0) continue;
        const int32 named = bard->GetExchangedScroll();
        EXPECT_TRUE((c.collected & ~c.turnedIn) >> named & 1) << "one of the scrolls just handed in: " << named;
    }
}

TEST_F(BardNPCTest, AllScrollsHandedInEarnTheLineAndThenTheAchievement) {
    g_saveSlot.uDialogueFlags = BardNPC::kDialogue_Met;
    g_saveSlot.uSongScrollsCollected = g_saveSlot.uSongScrollsTurnedIn = BardBits(0, 46);
    BardNPC* bard = Bard();
    bard->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_STREQ(Key(bard), "NPC_bard_scrollAllCollected_01");
    EXPECT_TRUE(bard->GetNPCComponent().m_autoTalk) << "he calls the hero back to hear it";
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & BardNPC::kDialogue_AllCollectedSaid);
    bard->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_STREQ(Key(bard), "NPC_bard_greet_01");
}

TEST_F(BardNPCTest, PlayOpensTheMenuAndHoldsTheTalkOutsideTheKingCampaign) {
    for (uint32 campaign : {uint32(kPlayerType_Gorvin), uint32(kPlayerType_Zova)}) {
        TearDown();
        SetUp();
        g_saveSlot.uPlayerType = campaign;
        g_saveSlot.uDialogueFlags = BardNPC::kDialogue_Met;
        BardNPC* bard = Bard();
        const bool king = campaign == kPlayerType_Zova;
        EXPECT_EQ(bard->GetSongMenu() == nullptr, king);
        bard->AnswerDialogue("Play");
        EXPECT_EQ(bard->GetNPCComponent().m_busy, !king);
        if (!king) {
            EXPECT_FALSE(bard->GetSongMenu()->IsClosed());
        }
        bard->AnswerDialogue("TriggerLevelSelect");
        EXPECT_TRUE(bard->IsPlaying("idle"));
    }
}

TEST_F(BardNPCTest, AKeptSongFloatsNotesWithALongRestAfterEveryFourth) {
    g_saveSlot.uDialogueFlags = BardNPC::kDialogue_Met;
    BardNPC* bard = Bard(12.0f);
    EXPECT_EQ(bard->GetPlayingSong(), 12) << "a rebuilt bard plays on";
    EXPECT_TRUE(bard->IsPlaying("music1") || bard->IsPlaying("music2") || bard->IsPlaying("music3") ||
                bard->IsPlaying("music4"));
    f32 lastNote = 0.0f, time = 0.0f;
    int32 seen = 0;
    for (int32 i = 0; i < 600 && seen < 8; ++i) {
        m_screen->Frame(kBardFrame);
        time += kBardFrame;
        if (bard->GetNotes().m_count == seen) continue;
        ++seen;
        const f32 gap = time - lastNote;
        lastNote = time;
        if (seen == 1) continue;
        // The note after every fourth waits 64/60 s, the others 16/60 s.
        const f32 expected = (seen - 1) % 4 == 0 ? NoteFloater::kLongGap : NoteFloater::kGap;
        EXPECT_NEAR(gap, expected, 1.5f * kBardFrame) << "note " << seen;
    }
    EXPECT_EQ(seen, 8);
}

}  // namespace

}  // namespace BardNPCTests
