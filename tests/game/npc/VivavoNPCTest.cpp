// The village musician: his greetings, his own fifteen songs, which bombs he catches and when,
// the spray that ends in idle and drops his spawn point's scroll once (never one outside the
// bard's scrolls), the powders kept across visits and the prompt lock a tossed paper holds.
#include <gtest/gtest.h>

#include <string>

#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "npc/NPCComponent.h"
#include "npc/VivavoNPC.h"
#include "pickups/ItemPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace VivavoNPCTests {

namespace {

using V = VivavoNPC;
constexpr const char* kVivavoTestBundle = "NPCs/vivavoTest.anb";

void WriteVivavoBundle() {
    using W = tbAnbBundleWriter;
    W w;
    auto add = [&](const char* name, int32 frames, const char* boolNode, int32 boolFrom) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < frames; ++i) {
            const int32 frame = w.AddFrame(W::SolidPicture(16, 28, 0xff40a060u), -8.0f, -28.0f);
            if (boolNode && i >= boolFrom) w.AddFrameNode(frame, W::Node::Bool(boolNode, true));
            w.AddSequenceFrame(sequence, frame, 0.1f);
        }
    };
    for (const char* name : {"idle", "music1", "music2", "music3", "celebrate", "paperGet", "bombGet", "longIdle"})
        add(name, 2, nullptr, 0);
    // The burst: the mouth opens for half a second, then the catch is ready again.
    const int32 burst = w.AddSequence("bombExplode");
    for (int32 i = 0; i < 8; ++i) {
        const int32 frame = w.AddFrame(W::SolidPicture(16, 28, 0xff40a060u), -8.0f, -28.0f);
        if (i >= 1 && i <= 5) w.AddFrameNode(frame, W::Node::Bool("open", true));
        if (i >= 6) w.AddFrameNode(frame, W::Node::Bool("reset", true));
        w.AddSequenceFrame(burst, frame, 0.1f);
    }
    w.AddBundleNode(W::Node::Point("top", 0.0f, -30.0f));
    w.AddBundleNode(W::Node::Point("mouth", 2.0f, -24.0f));
    w.AddBundleNode(W::Node::Point("note_point", 4.0f, -30.0f));
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(kVivavoTestBundle, &error) &&
                tbToolFiles::Write(kVivavoTestBundle, w.Build(), &error))
        << error;
}

/// A thing of a type key he reacts to: a tossed paper or a bomb.
class VivavoTestThing : public tbActor {
public:
    VivavoTestThing(tbEnv* env, int32 typeKey, const tbVector3& at) : tbActor(env, nullptr) {
        SetTypeKey(typeKey);
        SetPosition(at);
    }
};

class VivavoNPCTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        WriteVivavoBundle();
    }
    V* Musician(const char* song = "3") {
        return m_screen->Spawn<V>({{"animResource", kVivavoTestBundle}, {"animSequence", "idle"}, {"SONG", song}},
                                  tbVector3());
    }
    tbActor* Thing(int32 typeKey, const tbVector3& at) {
        auto* thing = new VivavoTestThing(&m_screen->Env(), typeKey, at);
        m_screen->AddToScreen(thing);
        return thing;
    }
    tbVector3 Top(V* musician) { return musician->GetPosition() + musician->GetAnim()->GetNodePosition("top"); }
    int32 Scrolls() {
        tbActor* found[8] = {};
        int32 scrolls = 0;
        const uint32 count = m_screen->Env().FindActorsByType(8, found, Pickup::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            const auto* item = dynamic_cast<const ItemPickup*>(found[i]);
            scrolls += (item && item->GetItemId() == V::kSongScrollItem && !found[i]->IsDestroyPending()) ? 1 : 0;
        }
        return scrolls;
    }
    /// A bomb caught on his head, its burst run out.
    void CatchAndBurst(V* musician) {
        tbActor* bomb = Thing(V::kBombTypeKey, Top(musician));
        musician->CatchBombs();
        ASSERT_TRUE(bomb->IsDestroyPending());
        for (int32 i = 0; i < 240 && !musician->IsPlaying("idle"); ++i) m_screen->Frame();
        ASSERT_TRUE(musician->IsPlaying("idle")) << "a burst always ends";
    }
};

TEST_F(VivavoNPCTest, TheGreetingFollowsTheSave) {
    const struct {
        uint32 dialogue;
        uint64 turnedIn;
        bool paperCaught;
        const char* key;
    } cases[] = {
        {0, 0, false, "vivavo_initial_01"},
        {V::kDialogue_Met, 0, false, "vivavo_greet_01"},
        {V::kDialogue_Met, (uint64(1) << 41) - 1, false, "vivavo_allSongs_01"},
        {V::kDialogue_Met | V::kDialogue_AllSongsHeard, (uint64(1) << 41) - 1, false, "vivavo_greet_01"},
        {V::kDialogue_Met, 0, true, "vivavo_newSong_01"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_saveSlot.uSongScrollsTurnedIn = c.turnedIn;
        V* musician = Musician();
        if (c.paperCaught) {
            Thing(V::kPaperTypeKey, musician->GetPosition());
            musician->CatchPapers();
        }
        EXPECT_STREQ(musician->GetNPCComponent().m_dialogKey, c.key);
        musician->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    // The first talk's end marks him met.
    g_saveSlot = SaveData();
    V* musician = Musician();
    musician->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & V::kDialogue_Met);
    EXPECT_STREQ(musician->GetNPCComponent().m_dialogKey, "vivavo_greet_01");
}

TEST_F(VivavoNPCTest, HisOwnSongsAreTheFifteenBitsAfterTheBardsScrolls) {
    const struct {
        uint64 turnedIn;
        int32 own;
    } cases[] = {{(uint64(1) << 47) - 1, 0}, {uint64(1) << 47, 1}, {(uint64(0x7fff)) << 47, 15}, {~uint64(0), 15}};
    for (const auto& c : cases) {
        g_saveSlot.uSongScrollsTurnedIn = c.turnedIn;
        EXPECT_EQ(V::CountOwnSongs(V::kOwnSongCount), c.own) << std::hex << c.turnedIn;
    }
}

TEST_F(VivavoNPCTest, HeCatchesABombOnlyWhenFreeAndOnlyTheFirst) {
    const struct {
        const char* playing;
        bool talking;
        bool caught;
    } cases[] = {
        {"idle", false, true},      {"music2", false, true},       {"celebrate", false, true},
        {"idle", true, false},      {"paperGet", false, false},    {"bombGet", false, false},
        {"longIdle", false, false}, {"bombExplode", false, false},  // before the "reset" node
    };
    for (const auto& c : cases) {
        V* musician = Musician();
        musician->PlaySequence(c.playing, -1);
        musician->GetNPCComponent().m_talking = c.talking;
        tbActor* bomb = Thing(V::kBombTypeKey, Top(musician) + tbVector3(0.5f, 0.5f, 0.0f));
        tbActor* far = Thing(V::kBombTypeKey, Top(musician) + tbVector3(1.0f, 1.0f, 0.0f));
        musician->CatchBombs();
        EXPECT_EQ(bomb->IsDestroyPending(), c.caught) << c.playing << " " << c.talking;
        EXPECT_FALSE(far->IsDestroyPending()) << "out of reach";
        musician->GetNPCComponent().m_talking = false;
        for (tbActor* a : {static_cast<tbActor*>(musician), bomb, far}) a->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    V* musician = Musician();
    tbActor* first = Thing(V::kBombTypeKey, Top(musician));
    tbActor* second = Thing(V::kBombTypeKey, Top(musician));
    musician->CatchBombs();
    EXPECT_TRUE(first->IsDestroyPending());
    EXPECT_FALSE(second->IsDestroyPending()) << "one bomb at a time";
    EXPECT_TRUE(musician->IsPlaying("bombGet"));
    EXPECT_FALSE(musician->GetNPCComponent().CanTalk()) << "no talk while it bursts";
}

TEST_F(VivavoNPCTest, TheFirstBurstShakesTheScrollLooseOnce) {
    const struct {
        const char* song;
        uint64 collected;
        int32 scrolls;
    } cases[] = {{"3", 0, 1}, {"3", uint64(1) << 3, 0}, {"60", 0, 0}, {"-1", 0, 0}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        g_saveSlot.uSongScrollsCollected = c.collected;
        V* musician = Musician(c.song);
        CatchAndBurst(musician);
        EXPECT_EQ(Scrolls(), c.scrolls) << c.song;
        EXPECT_TRUE(musician->IsSongPickupSpawned());
        EXPECT_TRUE(musician->GetNPCComponent().CanTalk());
        EXPECT_TRUE(g_saveSlot.uPowdersSampled & 0x1) << "the black powder burst out of him";
        CatchAndBurst(musician);
        EXPECT_EQ(Scrolls(), c.scrolls) << "once per level";
    }
}

TEST_F(VivavoNPCTest, PowdersAddUpAcrossVisits) {
    g_saveSlot.uPowdersSampled = 0x1b;  // four powders from earlier visits
    V::RecordPowder(2);
    EXPECT_EQ(g_saveSlot.uPowdersSampled, 0x1fu);
    V::RecordPowder(5);
    EXPECT_EQ(g_saveSlot.uPowdersSampled & 0x3f, 0x3fu);
    V::RecordPowder(40);
    EXPECT_EQ(g_saveSlot.uPowdersSampled, 0x3fu) << "no kind outside the word";
}

TEST_F(VivavoNPCTest, ATossedPaperAnywhereLocksTheTalkAndAQuarterSecondAfter) {
    V* musician = Musician();
    tbActor* paper = Thing(V::kPaperTypeKey, musician->GetPosition() + tbVector3(0.0f, 20.0f, 0.0f));
    m_screen->Frame();
    EXPECT_TRUE(musician->GetNPCComponent().m_locked);
    EXPECT_FALSE(paper->IsDestroyPending()) << "too high to catch";
    paper->SetFlag(tbActor::kFlag_DestroyPending);
    int32 lockedFrames = 0;
    for (int32 i = 0; i < 30; ++i) {
        m_screen->Frame();
        lockedFrames += musician->GetNPCComponent().m_locked ? 1 : 0;
    }
    EXPECT_NEAR(lockedFrames, 15, 2);
    EXPECT_FALSE(musician->GetNPCComponent().m_locked);
}

}  // namespace

}  // namespace VivavoNPCTests
