// The curio shop's keeper: which purchase starts which challenge, what a gold-skull payment
// pays and keeps, how many pieces a toss throws, his talk by the save, and the challenge
// markers he looks up (a missing or out-of-range one is the zero vector, never a stop); the
// journey there and back, the armor challenge, the bride's revival and the dance to the music.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include <SDL.h>

#include "ObjectTestScreen.h"
#include "SampleGameTest.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DaveravEruzar.h"
#include "menus/ShopMenu.h"
#include "menus/TitleBanner.h"
#include "towns/TowerHubScene.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "ObjectTestHero.h"
#include "physics/tbPhysicsUtils.h"
#include "framework/gkWorld.h"
#include "scene/tbActorRef.h"
#include "world/tbSpawnManager.h"
#include "tbLevelWriter.h"
#include "npc/CurioNPC.h"
#include "player/Player.h"
#include "text/tbTextComponent.h"
#include <SDL.h>
#include "towns/RedSkeletonDancer.h"

namespace CurioNPCTests {

namespace {

using C = CurioNPC;
constexpr const char* kKeeperBundle = "curioKeeper.anb";
constexpr const char* kBrideBundle = "NPCs/skullBride.anb";

/// A figure whose every sequence lasts two frames of 0.1 s (the toss 22, past the 2 s at which
/// his toss ends).
std::vector<uint8> CurioTestFigure(uint32 colour, std::initializer_list<const char*> names) {
    tbAnbBundleWriter figure;
    const int32 frame = figure.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, colour), -4.0f, -8.0f);
    for (const char* name : names) {
        const int32 sequence = figure.AddSequence(name);
        const int32 frames = std::string(name) == "toss" ? 22 : 2;
        for (int32 i = 0; i < frames; ++i) figure.AddSequenceFrame(sequence, frame, 0.1f);
    }
    return figure.Build();
}
constexpr uint64 kAllCurios = ((uint64(1) << 24) - 1) & ~((uint64(1) << 13) - 1);

TEST(CurioNPCRules, OnlyTheThirteenChallengeItemsStartAChallenge) {
    for (int32 item = 148; item <= 163; ++item) {
        const int32 expected = (item >= 149 && item <= 161) ? item - 149 : C::kNoChallenge;
        EXPECT_EQ(C::ChallengeOfPurchase(item), expected) << "item " << item;
    }
    EXPECT_EQ(C::ChallengeOfPurchase(0), C::kNoChallenge);
    EXPECT_STREQ(C::s_curioChallengeNames[C::kChallenge_Dance], "dance");
    EXPECT_STREQ(C::s_curioChallengeNames[C::kChallenge_Armor], "armor");
}

TEST(CurioNPCRules, GoldSkullsPayFiveHundredEachAndOneIsKeptForTheRevival) {
    const struct {
        uint32 coins, collectables;
        bool reunited;
        uint32 paid, left;
    } cases[] = {
        {2, 100, false, 1, 1},  // one kept back for the bride's revival
        {2, 100, true, 2, 0},  {2, 99, false, 2, 0},  {1, 100, false, 1, 0},
        {0, 100, false, 0, 0}, {7, 120, false, 6, 1},
    };
    for (const auto& c : cases) {
        uint32 paid = 99, left = 99;
        C::PaySkulls(c.coins, c.collectables, c.reunited, &paid, &left);
        EXPECT_EQ(paid, c.paid) << c.coins << " " << c.collectables << " " << c.reunited;
        EXPECT_EQ(left, c.left) << c.coins << " " << c.collectables << " " << c.reunited;
    }
    EXPECT_EQ(C::TossedPieces(0), 1);
    EXPECT_EQ(C::TossedPieces(3), 3);
    EXPECT_EQ(C::TossedPieces(25), C::kMaxTossedPieces);
}

TEST(CurioNPCRules, TheTalkFollowsTheCuriosAndTheGoldSkulls) {
    const struct {
        uint32 dialogue;
        uint64 curios;
        uint32 coins;
        const char* key;
        bool excited;
    } cases[] = {
        {0, 0, 0, "skullReturn_intro_01", false},
        {C::kDialogue_Met, kAllCurios, 0, "skullReturn_curio_out_01", false},
        {C::kDialogue_Met, kAllCurios, 1, "skullReturn_gold_01", true},
        {C::kDialogue_Met | C::kDialogue_Reunited, kAllCurios, 1, "skullReturnReunited_gold_01", true},
        {C::kDialogue_Met, kAllCurios, 3, "skullReturn_gold_multi_01", true},
        {C::kDialogue_Met | C::kDialogue_Reunited, kAllCurios, 0, "skullChallenge_findMore_01", false},
        {C::kDialogue_Met | C::kDialogue_ArmorDone, kAllCurios, 0, "skullChallenge_completed", false},
    };
    for (const auto& c : cases) {
        SaveData slot = SaveData();
        slot.uDialogueFlags = c.dialogue;
        slot.uSubWeaponCollected = c.curios;
        slot.uCoinCollectables = c.coins;
        const C::Talk talk = C::ChooseTalk(slot);
        EXPECT_STREQ(talk.key, c.key) << std::hex << c.dialogue << " " << c.coins;
        EXPECT_EQ(talk.excited, c.excited) << c.key;
        EXPECT_FALSE(c.curios == kAllCurios && talk.shopOpen) << "all eleven: the shop closes";
    }
}

class CurioNPCTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = C::kReaperPlayerType;
        m_challenge = C::CurioChallenge();
        m_screen = std::make_unique<ObjectTestScreen>();
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint start;
        start.name = "cc_sickle_start";
        start.x = 120.0f;
        level.AddMarker(start);
        tbLevelWriter::SpawnPoint end;
        end.name = "cc_sickle_end";
        end.x = 240.0f;
        level.AddMarker(end);
        tbLevelWriter::SpawnPoint door;
        door.name = "curio_door";
        door.x = -200.0f;
        level.AddMarker(door);
        std::string error;
        ASSERT_TRUE(level.WriteFile("curio.lvb", &error)) << error;
        m_screen->Env().LoadLevel("curio.lvb");
        ASSERT_TRUE(tbToolFiles::Write(
            kKeeperBundle,
            CurioTestFigure(0xff40a0a0u,
                            {"idle",    "idleSkull", "HeadShake", "toss",       "walk",        "jumpRise", "jumpFall",
                             "excited", "surprise",  "revive",    "reviveHold", "reviveOutro", "bow",      "dance1",
                             "dance2",  "dance3",    "dance4",    "dance5",     "raisePose",   "danceBow", "lookDown"}),
            &error))
            << error;
        ASSERT_TRUE(tbToolFiles::MakeDirs("NPCs", &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(
            kBrideBundle,
            CurioTestFigure(0xffe0e0f0u, {"idle", "skullIdle", "skullTransform", "jumpRise", "jumpFall", "walk",
                                          "dance1", "dance2", "dance2b", "dance3", "raisePose", "danceBow"}),
            &error))
            << error;
        ASSERT_TRUE(tbToolFiles::Write(RedSkeletonDancer::kBundle,
                                       CurioTestFigure(0xff2020c0u, {"head", "riseFromGround", "dance"}), &error))
            << error;
    }
    /// A keeper as the level places him (without a shop).
    C* Keeper(const tbVector3& at = tbVector3()) {
        C* keeper = m_screen->Spawn<C>({{"animResource", kKeeperBundle}}, at);
        // The test screen has no rooms for his area's culling.
        keeper->SetCullMode(tbActor::kCull_Never);
        return keeper;
    }
    /// The hero, with a body for his own states (his idle reads its ground).
    ObjectTestHero* AddHero(const tbVector3& at) {
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, at, 0, C::kReaperPlayerType);
        if (hero)
            hero->SetBody(tbPhysicsUtils::CreateBoxBody(
                m_screen->Env().GetPhysicsWorld(), hero,
                tbBoxBodyDef(hero->GetPosition(), tbVector3(0.5f, 1.0f, 0.0f)).Filter(8, 0)));
        return hero;
    }
    /// Frames until `done` holds, for at most `seconds`; the keeper's states it passed while he
    /// was there.
    template <class Done>
    bool Run(f32 seconds, C* keeper, std::string* path, const Done& done) {
        tbActorRef watched(keeper);
        for (int32 i = 0; i < int32(seconds * 60.0f) && !done(); ++i) {
            m_screen->Frame();
            if (!watched.Get() || !path) continue;
            const std::string s = std::to_string(keeper->GetState()) + " ";
            if (path->size() < s.size() || path->compare(path->size() - s.size(), s.size(), s) != 0) *path += s;
        }
        return done();
    }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.ClearCheckpoint();
        C::CurioChallenge() = m_challenge;
        g_saveSlot = m_saved;
        tbGameFlow::Reset();
    }
    tbGLTestContext m_gl;
    SaveData m_saved;
    int32 m_challenge = C::kNoChallenge;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(CurioNPCTest, ChallengeMarkersAreFoundByNameAndMissingOnesAreTheZeroVector) {
    C::CurioChallenge() = C::kNoChallenge;
    C* keeper = Keeper();
    EXPECT_GT(keeper->GetChallengeMarker(C::kMarker_Start, 0).x, 0.0f);
    EXPECT_GT(keeper->GetChallengeMarker(C::kMarker_End, 0).x, keeper->GetChallengeMarker(C::kMarker_Start, 0).x);
    const tbVector3 zero;
    const struct {
        int32 type, index;
    } missing[] = {{C::kMarker_Start, 1}, {C::kMarker_End, C::kChallenge_Armor}, {2, 0}, {-1, 0}, {0, 13}, {0, -1}};
    for (const auto& m : missing) {
        const tbVector3 at = keeper->GetChallengeMarker(m.type, m.index);
        EXPECT_TRUE(at.x == zero.x && at.y == zero.y && at.z == zero.z) << m.type << " " << m.index;
    }
}

TEST_F(CurioNPCTest, TheArmorChallengeWalksInTalksAndReloadsTheLevelWithTheArmorOn) {
    // The level runs as the tower hub, so that its reload is a change of state.
    tbGameFlow::ChangeState(GAMESTATE_TOWER_HUB, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 10 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(1.0f / 60.0f);
    const int32 level = tbGameFlow::GetState();
    ASSERT_EQ(level, GAMESTATE_TOWER_HUB);
    ObjectTestHero* hero = AddHero(tbVector3(-2.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    C::CurioChallenge() = C::kChallenge_Armor;
    C* keeper = Keeper();
    std::string path;
    // Without the talk's data its lines end at once: he walks in, talks and walks off.
    ASSERT_TRUE(Run(12.0f, keeper, &path, [&] { return tbGameFlow::IsChangingState(); })) << path;
    EXPECT_EQ(path, "6 14 15 16 ");
    EXPECT_GE(keeper->GetPosition().x, m_screen->Camera().GetPosition().x + 3.2f) << "he met the hero at the centre";
    EXPECT_EQ(C::CurioChallenge(), C::kNoChallenge);
    EXPECT_NE(g_saveSlot.uDialogueFlags & C::kDialogue_ArmorDone, 0u);
    EXPECT_EQ(hero->GetArmor(), 7);
    EXPECT_EQ(g_sessionManager.GetJoinRecord(0).m_word2, 1) << "the reaper's entrance into the reloaded level";
    EXPECT_EQ(tbGameFlow::GetNextState(), level) << "the same level again";
    g_sessionManager.GetJoinRecord(0).m_word2 = 0;
}

TEST_F(CurioNPCTest, AChallengeRunsThereAndBackThroughTheTwoKeepers) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-2.0f, 0.0f, 0.0f), 0, C::kReaperPlayerType);
    ASSERT_NE(hero, nullptr);
    // A body for the hero's own states (his idle reads its ground).
    hero->SetBody(
        tbPhysicsUtils::CreateBoxBody(m_screen->Env().GetPhysicsWorld(), hero,
                                      tbBoxBodyDef(hero->GetPosition(), tbVector3(0.5f, 1.0f, 0.0f)).Filter(8, 0)));
    ASSERT_NE(hero->GetBody(), nullptr);
    const auto run = [&](f32 seconds, const auto& done) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && !done(); ++i) m_screen->Frame();
        return done();
    };
    gkEnv& env = m_screen->Env();
    const tbVector3 start = env.GetSpawnManager()->GetMarkerPosition("cc_sickle_start");
    const tbVector3 end = env.GetSpawnManager()->GetMarkerPosition("cc_sickle_end");
    const tbVector3 door = env.GetSpawnManager()->GetMarkerPosition("curio_door");

    // The hub's keeper sold challenge 0 ("sickle"): he and the hero jump into the pile and the
    // warp takes the hero to the challenge's start; the hub's keeper goes.
    C::CurioChallenge() = C::kNoChallenge;
    C* hub = Keeper();
    m_screen->Frame();
    C::CurioChallenge() = 0;
    hub->GetStateComponent().SetState(C::kState_JumpIn);
    tbActorRef hubRef(hub);
    ASSERT_TRUE(run(5.0f, [&] { return hubRef.Get() == nullptr || hub->IsDestroyPending(); }));
    EXPECT_NEAR(hero->GetPosition().x, start.x, 0.01f);
    EXPECT_FALSE(hero->IsInputEnabled());

    // The keeper the level has at the area drops in, talks, walks aside and waits at the end.
    ASSERT_EQ(C::CurioChallenge(), 0);
    C* area = Keeper(start);
    std::string path;
    ASSERT_TRUE(run(6.0f, [&] {
        const std::string s = std::to_string(area->GetState()) + " ";
        if (path.size() < s.size() || path.compare(path.size() - s.size(), s.size(), s) != 0) path += s;
        return area->GetState() == C::kState_ChallengeRun;
    })) << path;
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Challenge);
    EXPECT_NEAR(area->GetPosition().x, end.x, 0.01f);
    EXPECT_TRUE(hero->IsInputEnabled()) << "the course is the hero's";

    // His talk ends on its "complete" trigger (dialogue data): he walks off and the warp takes
    // the hero back to the curio door.
    area->GetStateComponent().SetState(C::kState_Done);
    tbActorRef areaRef(area);
    ASSERT_TRUE(run(5.0f, [&] { return areaRef.Get() == nullptr || area->IsDestroyPending(); }));
    EXPECT_EQ(C::CurioChallenge(), C::kBackFromChallenge);
    EXPECT_NEAR(hero->GetPosition().x, door.x + 0.8f, 0.01f);

    // The hub's keeper the level builds again meets him there and tosses his return.
    C* back = Keeper(door + tbVector3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(run(3.0f, [&] { return back->GetState() == C::kState_BackTalk; })) << back->GetState();
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Door);
    EXPECT_TRUE(hero->IsVisible()) << "he popped out of the pile";
}

TEST_F(CurioNPCTest, MissingChallengeMarkersKeepEveryoneWhereTheyAre) {
    ObjectTestHero* hero = AddHero(tbVector3(-2.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    // Challenge 1 ("scythe") has no markers in this level.
    C::CurioChallenge() = C::kNoChallenge;
    C* hub = Keeper();
    m_screen->Frame();
    const tbVector3 before = hero->GetPosition();
    C::CurioChallenge() = 1;
    hub->GetStateComponent().SetState(C::kState_JumpIn);
    tbActorRef hubRef(hub);
    ASSERT_TRUE(Run(5.0f, nullptr, nullptr, [&] { return hubRef.Get() == nullptr || hub->IsDestroyPending(); }));
    EXPECT_NEAR(hero->GetPosition().x, before.x, 0.5f) << "the warp moved nobody";

    // The keeper at the area waits where he dropped in.
    C* area = Keeper(tbVector3(60.0f, 0.0f, 0.0f));
    std::string path;
    ASSERT_TRUE(Run(8.0f, area, &path, [&] { return area->GetState() == C::kState_ChallengeRun; })) << path;
    const f32 dropX = area->GetPosition().x;
    m_screen->Frame();
    EXPECT_NEAR(area->GetPosition().x, dropX, 0.01f);
    EXPECT_GT(dropX, 60.0f) << "beside his place, where he walked aside";
}

TEST_F(CurioNPCTest, TheReviveRaisesTheBrideOutOfThePileAndHeadsForTheDance) {
    ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    C::CurioChallenge() = C::kNoChallenge;
    C* keeper = Keeper();
    m_screen->Frame();
    ASSERT_EQ(keeper->GetBride(), nullptr) << "not reunited yet: no bride at the shop";
    keeper->GetStateComponent().SetState(C::kState_Revive);
    std::string path;
    ASSERT_TRUE(Run(10.0f, keeper, &path, [&] { return keeper->GetState() == C::kState_JumpIn; })) << path;
    EXPECT_EQ(path, "3 5 ");
    NPCEntity* bride = keeper->GetBride();
    ASSERT_NE(bride, nullptr);
    EXPECT_EQ(C::CurioChallenge(), C::kChallenge_Dance);
    // Raised up and out beside him, she comes down onto his floor.
    EXPECT_NEAR(bride->GetPosition().x, keeper->GetPosition().x + 1.6f + 2.88f, 0.01f);
    EXPECT_NEAR(bride->GetPosition().y, keeper->GetPosition().y, 0.01f);
    EXPECT_TRUE(bride->IsPlaying("idle"));
    // She follows him into the pile, and goes with him.
    tbActorRef brideRef(bride);
    ASSERT_TRUE(Run(5.0f, nullptr, nullptr, [&] { return brideRef.Get() == nullptr; }));
}

/// A keeper at the dance's area after a restart there, with the bride already reunited (no
/// intro line), brought to the dance itself.
class CurioDanceTest : public CurioNPCTest {
protected:
    C* DancingKeeper() {
        g_saveSlot.uDialogueFlags = C::kDialogue_Met | C::kDialogue_Reunited;
        C::CurioChallenge() = C::kChallenge_Dance;
        CheckpointRecord restart{};
        restart.m_order = C::kCheckpoint_Challenge;
        g_sessionManager.RefCheckpoint() = restart;
        C* keeper = Keeper();
        for (int32 i = 0; i < 200 && keeper->GetState() != C::kState_Dance; ++i) m_screen->Frame();
        return keeper;
    }
};

TEST_F(CurioDanceTest, TheSectionsChangeOnTheWholeSecondsOfTheMusicAndTheDanceEndsAfterItsLastBeat) {
    ASSERT_NE(AddHero(tbVector3(0.0f, 0.0f, 0.0f)), nullptr);
    C* keeper = DancingKeeper();
    ASSERT_EQ(keeper->GetState(), C::kState_Dance);
    ASSERT_NE(keeper->GetBride(), nullptr);
    struct Change {
        int32 section;
        f32 at;
    };
    std::vector<Change> changes;
    std::vector<f32> dancersAt;
    f32 clock = 0.0f, widestSwing = 0.0f;
    int32 lastSection = keeper->GetDanceSection(), lastDancers = 0;
    for (int32 frame = 1; frame < 100 * 60 && keeper->GetState() == C::kState_Dance; ++frame) {
        clock = f32(frame) / 60.0f;
        keeper->SetMusicClock(clock);
        m_screen->Frame();
        if (keeper->GetDanceSection() != lastSection) {
            lastSection = keeper->GetDanceSection();
            changes.push_back({lastSection, clock});
        }
        if (keeper->GetDancerCount() != lastDancers) {
            lastDancers = keeper->GetDancerCount();
            dancersAt.push_back(clock);
            // The test screen has no rooms for their culling.
            RedSkeletonDancer* dancer = keeper->GetDancer(lastDancers - 1);
            if (dancer) dancer->SetCullMode(tbActor::kCull_Never);
        }
        widestSwing = std::max(widestSwing, std::fabs(keeper->GetSwingSpeed()));
        if (frame == 68 * 60 + 30) {
            // The music winds down: every skeleton still there is leaving.
            for (int32 k = 0; k < C::kDancerSlots; ++k) {
                RedSkeletonDancer* dancer = keeper->GetDancer(k);
                ASSERT_NE(dancer, nullptr) << k;
                EXPECT_EQ(dancer->GetState(), RedSkeletonDancer::kState_Leave) << k;
            }
        }
    }
    const Change expected[] = {{1, 1.0f},  {3, 4.0f},   {6, 12.0f},  {4, 20.0f},  {7, 28.0f},  {0, 35.0f},
                               {9, 36.0f}, {10, 39.0f}, {11, 53.0f}, {12, 57.0f}, {13, 68.0f}, {0, 80.0f}};
    ASSERT_EQ(changes.size(), std::size(expected));
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].section, expected[i].section) << "change " << i;
        EXPECT_NEAR(changes[i].at, expected[i].at, 0.02f) << "section " << expected[i].section;
    }
    EXPECT_EQ(keeper->GetState(), C::kState_DanceOutro);
    EXPECT_NEAR(clock, 96.0f, 0.02f) << "the first beat after 95 s ends it";
    EXPECT_LE(widestSwing, 5.0f);
    EXPECT_GT(widestSwing, 4.9f) << "the swing reaches its bound";
    // Six skeletons, one every 2 s from the first spawning section on; 44 rounds of pieces.
    ASSERT_EQ(dancersAt.size(), size_t(C::kDancerSlots));
    EXPECT_NEAR(dancersAt[0], 36.5f, 0.05f);
    EXPECT_NEAR(dancersAt[1] - dancersAt[0], 2.0f, 0.05f);
    EXPECT_EQ(keeper->GetDebrisRounds(), C::kMostDebrisRounds);
}

TEST_F(CurioDanceTest, TheDanceEndsWhenItsMusicStopsOrAfterItsLongestTime) {
    ASSERT_NE(AddHero(tbVector3(0.0f, 0.0f, 0.0f)), nullptr);
    C* keeper = DancingKeeper();
    ASSERT_EQ(keeper->GetState(), C::kState_Dance);
    // A music clock stuck short of the end: the longest dance is 150 s.
    keeper->SetMusicClock(10.0f);
    f32 danced = 0.0f;
    for (; danced < 160.0f && keeper->GetState() == C::kState_Dance; danced += 0.25f) m_screen->Frame(0.25f);
    EXPECT_EQ(keeper->GetState(), C::kState_DanceOutro);
    EXPECT_NEAR(danced, 150.25f, 0.3f);

    // No music followed at all: the dance ends in its first frame.
    C* other = DancingKeeper();
    ASSERT_EQ(other->GetState(), C::kState_Dance);
    m_screen->Frame();
    m_screen->Frame();
    EXPECT_EQ(other->GetState(), C::kState_DanceOutro);
}

TEST_F(CurioDanceTest, TheOutroMarksTheCoupleReunitedOnceAndWarpsEveryoneBackToTheDoor) {
    const struct {
        bool reunited;
        int32 challenge;
    } cases[] = {{false, C::kBackFromFirstDance}, {true, C::kBackFromDance}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reunited);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Env().LoadLevel("curio.lvb");
        ObjectTestHero* hero = AddHero(tbVector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(hero, nullptr);
        g_saveSlot.uDialogueFlags = C::kDialogue_Met | (c.reunited ? C::kDialogue_Reunited : 0u);
        C::CurioChallenge() = C::kChallenge_Dance;
        C* keeper = Keeper();
        keeper->GetStateComponent().SetState(C::kState_DanceOutro);
        tbActorRef ref(keeper);
        std::string path;
        ASSERT_TRUE(Run(6.0f, keeper, &path, [&] { return ref.Get() == nullptr || keeper->IsDestroyPending(); }))
            << path;
        EXPECT_NE(g_saveSlot.uDialogueFlags & C::kDialogue_Reunited, 0u);
        EXPECT_EQ(C::CurioChallenge(), c.challenge);
        const tbVector3 door = m_screen->Env().GetSpawnManager()->GetMarkerPosition("curio_door");
        EXPECT_NEAR(hero->GetPosition().x, door.x + 0.8f, 0.01f);
    }
}

/// The tower hub of the sample data, where the keeper's shop stands by the hero's start and
/// each challenge has a room of its own right of the hub.
class CurioTowerHubTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The talk's lines and their cues.
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        g_saveSlot.uPlayerType = C::kReaperPlayerType;
        g_saveSlot.uProgressFlags = TowerHubScene::kProgress_IntroSeen;
        g_saveSlot.uDialogueFlags = C::kDialogue_Met;
        m_challenge = C::CurioChallenge();
        C::CurioChallenge() = C::kNoChallenge;
    }
    void TearDown() override {
        C::CurioChallenge() = m_challenge;
        g_sessionManager.ClearCheckpoint();
        SampleGameTest::TearDown();
    }
    /// The keeper that serves the hub's shop (with a shop) or a challenge room (without).
    static C* Keeper(bool withShop) {
        for (C* keeper : All<C>(Screen(), C::kTypeKey)) {
            if ((keeper->GetNPCComponent().GetShop() != nullptr) == withShop && !keeper->IsDestroyPending())
                return keeper;
        }
        return nullptr;
    }
    /// Frames, confirming each line once it is typed out, until `done` holds.
    template <class Done>
    bool Play(f32 seconds, const Done& done) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && !done(); ++i) {
            // A line typed out, or a prompt over the paused world, waits for the confirm key.
            if (IsLineTyped() || (i % 20 == 0 && World() && World()->GetPauseState() == gkWorld::kPause_ItemInfo))
                Press(kConfirmKey);
            else
                Frame();
        }
        return done();
    }
    int32 m_challenge = C::kNoChallenge;
};

TEST_F(CurioTowerHubTest, UpAtTheStartTalksToTheKeeperBesideTheHeroNotTheFarmerFurtherOff) {
    // The hero starts inside both the keeper's talk zone and the edge farmer's; the keeper is
    // the nearer, so his shop opens and the farmer keeps still. A new game's first hero walks in.
    g_saveSlot = SaveData();
    Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
    StepFrames(5);
    C* hub = Keeper(true);
    ASSERT_NE(hub, nullptr);
    auto* farmer = dynamic_cast<NPCEntity*>(Screen()->FindActorBySpawnName("edgeFarmer"));
    ASSERT_NE(farmer, nullptr);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    ASSERT_NE(player, nullptr);
    // Where a new game's hero stands: the hub's start, 2.8 from the farmer and 1.6 from the keeper.
    for (int32 i = 0; i < 120; ++i) Frame();
    MoveHero(player->GetActor(),
             tbVector3(-12.0f, player->GetActor()->GetPosition().y, player->GetActor()->GetPosition().z));
    for (int32 i = 0; i < 30; ++i) Frame();
    const tbVector3 at = player->GetActor()->GetPosition();
    ASSERT_TRUE(farmer->GetNPCComponent().IsInTalkZone(at)) << "the case needs both zones to hold the hero";
    ASSERT_TRUE(hub->GetNPCComponent().IsInTalkZone(at));
    const auto talking = [&] { return hub->GetNPCComponent().IsTalking() || farmer->GetNPCComponent().IsTalking(); };
    for (int32 i = 0; i < 120 && !talking(); ++i) (i % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
    EXPECT_TRUE(hub->GetNPCComponent().IsTalking());
    EXPECT_FALSE(farmer->GetNPCComponent().IsTalking());
}

TEST_F(CurioTowerHubTest, ABoughtChallengeRunsInItsRoomAndTheHeroComesBackToTheCurioDoor) {
    Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
    StepFrames(5);
    C* hub = Keeper(true);
    ASSERT_NE(hub, nullptr) << "the hub's keeper with his shop";
    gkEnvPlayer* player = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    ASSERT_NE(player, nullptr);
    tbActor* hero = player->GetActor();
    tbSpawnManager* spawns = Screen()->GetSpawnManager();
    const tbVector3 start = spawns->GetMarkerPosition("cc_sickle_start");
    const tbVector3 end = spawns->GetMarkerPosition("cc_sickle_end");
    const tbVector3 door = spawns->GetMarkerPosition("curio_door");
    ASSERT_GT(start.x, 20.0f) << "the challenge has a room of its own";

    // The shop reports the purchase of the first challenge item.
    ASSERT_NE(hub->GetNPCComponent().GetShop(), nullptr);
    hub->GetNPCComponent().GetShop()->SetPurchasedItem(C::kFirstChallengeItem);
    ASSERT_TRUE(Play(30.0f,
                     [&] {
                         C* area = Keeper(false);
                         return area && area->GetState() == C::kState_ChallengeRun;
                     }))
        << "hub keeper " << (Keeper(true) ? Keeper(true)->GetState() : -1) << ", challenge's "
        << (Keeper(false) ? Keeper(false)->GetState() : -1) << ", line running "
        << DialogueManager::GetInstance().IsRunning();
    C* area = Keeper(false);
    EXPECT_EQ(C::CurioChallenge(), 0);
    EXPECT_NEAR(area->GetPosition().x, end.x, 0.01f);
    EXPECT_GT(hero->GetPosition().x, start.x - 3.2f) << "the hero dropped in at the challenge";
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Challenge);
    EXPECT_NE(Screen()->GetIntroBanner(), nullptr) << "the challenge's banner";

    // The course ends at his talk; its "complete" cue sends both back to the curio door, where
    // the hub's keeper pops out of the pile and sees the hero off.
    area->GetStateComponent().SetState(C::kState_Done);
    ASSERT_TRUE(Play(30.0f,
                     [&] {
                         C* back = Keeper(true);
                         return back && back->GetState() == C::kState_Hub && C::CurioChallenge() == C::kNoChallenge;
                     }))
        << "hub keeper " << (Keeper(true) ? Keeper(true)->GetState() : -1);
    EXPECT_LT(std::fabs(hero->GetPosition().x - door.x), 8.0f) << "back by the door";
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Door);
}

TEST_F(CurioTowerHubTest, TheCoupleDancesInTheDanceRoomToTheEndAndComesBackTogether) {
    g_saveSlot.uDialogueFlags = C::kDialogue_Met | C::kDialogue_Reunited;
    Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
    StepFrames(5);
    C* hub = Keeper(true);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->GetBride(), nullptr) << "a reunited couple keeps the shop together";
    // The hub's "dance" cue.
    C::CurioChallenge() = C::kChallenge_Dance;
    hub->GetStateComponent().SetState(C::kState_JumpIn);
    ASSERT_TRUE(Play(30.0f, [&] {
        C* area = Keeper(false);
        return area && area->GetState() == C::kState_Dance;
    }));
    C* area = Keeper(false);
    ASSERT_NE(area->GetBride(), nullptr);
    // The test runs without a sound device: the dance follows a clock of its own, one frame a
    // frame.
    int32 sections = 0, lastSection = area->GetDanceSection(), frames = 0;
    ASSERT_TRUE(Play(160.0f, [&] {
        area->SetMusicClock(f32(++frames) / 60.0f);
        if (area->GetDanceSection() != lastSection) {
            lastSection = area->GetDanceSection();
            ++sections;
        }
        return area->GetState() != C::kState_Dance;
    }));
    EXPECT_EQ(area->GetState(), C::kState_DanceOutro);
    EXPECT_EQ(sections, 12) << "the song ran through every section";
    EXPECT_GT(area->GetMusicTime(), 95.0f);
    EXPECT_EQ(area->GetDancerCount(), C::kDancerSlots);
    ASSERT_TRUE(Play(30.0f,
                     [&] {
                         C* back = Keeper(true);
                         return back && back->GetState() == C::kState_Hub && C::CurioChallenge() == C::kNoChallenge;
                     }))
        << "hub keeper " << (Keeper(true) ? Keeper(true)->GetState() : -1);
    EXPECT_NE(Keeper(true)->GetBride(), nullptr) << "she came back with him";
}

TEST_F(CurioTowerHubTest, WithEveryCurioBackHisTalkRaisesTheBrideAndTakesEveryoneToTheDance) {
    g_saveSlot.uSubWeaponCollected = kAllCurios;
    for (int32 i = 0; i < 3; ++i) g_saveSlot.rStageCollectables[i] = 0x0FFFFFFFu;  // 84 collectables
    ASSERT_GE(g_saveSlot.CountStageCollectables(), C::kReuniteCollectables);
    Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
    StepFrames(5);
    C* hub = Keeper(true);
    ASSERT_NE(hub, nullptr);
    // A gold skull paid: his follow-up line ends on the revival's cue.
    hub->GetStateComponent().SetState(C::kState_SkullsPaid);
    std::string path;
    ASSERT_TRUE(Play(40.0f, [&] {
        if (C* keeper = Keeper(true)) {
            const std::string st = std::to_string(keeper->GetState()) + " ";
            if (path.size() < st.size() || path.compare(path.size() - st.size(), st.size(), st) != 0) path += st;
        }
        C* area = Keeper(false);
        return area && area->GetState() == C::kState_Dance;
    })) << path;
    EXPECT_EQ(path.substr(0, 8), "0 1 3 5 ") << path;
    C* area = Keeper(false);
    EXPECT_NE(area->GetBride(), nullptr) << "she dropped into the dance room with him";
    const tbVector3 start = Screen()->GetSpawnManager()->GetMarkerPosition("cc_dance_start");
    EXPECT_GT(area->GetPosition().x, start.x - 12.8f);
}

TEST_F(CurioTowerHubTest, FromTheKeysABoughtChallengeIsRunToItsEndAndTheHeroWalksTheHubAgain) {
    // A reaper new to the tower, played by the keys alone: along the hub's floor for its gold
    // skulls, Up at the keeper, Return to buy and Right and Return to say yes, K through his
    // lines, Right along the course to him, then Right again back in the hub.
    ASSERT_EQ(g_saveSlot.uCoinCollectables, 0u);
    LoadMenuAssets();
    Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
    StepFrames(5);
    C* hub = Keeper(true);
    ASSERT_NE(hub, nullptr);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    ASSERT_NE(player, nullptr);
    auto* hero = dynamic_cast<Player*>(player->GetActor());
    ASSERT_NE(hero, nullptr);
    for (int32 i = 0; i < 120; ++i) Frame();
    // He starts sitting over his locket, a hint over him naming the keys that stand him up; a
    // jump does, and the hint goes.
    const auto* reaper = dynamic_cast<const DaveravEruzar*>(hero);
    ASSERT_NE(reaper, nullptr);
    const auto* hint = dynamic_cast<const TitleBanner*>(reaper->GetStandHint());
    ASSERT_NE(hint, nullptr) << "no hint over the seated reaper";
    EXPECT_TRUE(hint->IsShown());
    EXPECT_NE(std::string(hint->GetTitle()).find("stand up"), std::string::npos) << hint->GetTitle();
    for (int32 i = 0; i < 240 && (hero->GetPlayerState() != Player::kPlayerState_Idle || !hero->IsOnGround()); ++i)
        (i % 30 == 0) ? Press(SDL_SCANCODE_K) : Frame();
    EXPECT_FALSE(hint->IsShown()) << "the hint stays once he stands";
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 i = 0; i < 60 * 8 && hero->GetPosition().x < 15.0f; ++i) IsLineTyped() ? Press(kConfirmKey) : Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_GE(g_saveSlot.uCoinCollectables, 16u) << "the skulls along the floor; hero at " << hero->GetPosition().x;
    NPCComponent& talk = hub->GetNPCComponent();
    for (int32 i = 0; i < 1200 && !talk.m_shopOpen; ++i) {
        const f32 off = hero->GetPosition().x - hub->GetPosition().x;
        m_input.Key(SDL_SCANCODE_LEFT, off > 1.6f);
        m_input.Key(SDL_SCANCODE_RIGHT, off < -1.6f);
        if (IsLineTyped())
            Press(kConfirmKey);
        else
            (std::fabs(off) <= 1.6f && !talk.IsTalking() && i % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
    }
    m_input.Key(SDL_SCANCODE_LEFT, false);
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    ASSERT_TRUE(talk.m_shopOpen) << "Up beside the keeper opens his shop; hero at " << hero->GetPosition().x
                                 << ", keeper at " << hub->GetPosition().x << ", talking " << talk.IsTalking()
                                 << ", shop available " << talk.m_shopAvailable << ", input " << hero->IsInputEnabled()
                                 << ", state " << hero->GetPlayerState() << " type " << hero->GetCharacterType();
    for (int32 i = 0; i < 30; ++i) Frame();
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 20; ++i) Frame();
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Play(40.0f,
                     [&] {
                         C* area = Keeper(false);
                         return area && area->GetState() == C::kState_ChallengeRun && hero->IsInputEnabled();
                     }))
        << "hub keeper " << (Keeper(true) ? Keeper(true)->GetState() : -1) << ", challenge's "
        << (Keeper(false) ? Keeper(false)->GetState() : -1) << ", challenge " << C::CurioChallenge()
        << ", line running " << DialogueManager::GetInstance().IsRunning() << " finished "
        << DialogueManager::GetInstance().IsFinished() << ", shop open " << hub->GetNPCComponent().m_shopOpen
        << ", pause " << World()->GetPauseState() << ", typed " << IsLineTyped() << " \""
        << (DialogueManager::GetInstance().GetLine(DialogueManager::GetInstance().GetLineIndex())
                ? DialogueManager::GetInstance().GetLine(DialogueManager::GetInstance().GetLineIndex())->text->GetText()
                : "")
        << "\"";
    EXPECT_EQ(C::CurioChallenge(), 0);
    EXPECT_TRUE(hero->IsVisible()) << "the hero dropped into the room in sight";
    EXPECT_LE(g_saveSlot.uCoinCollectables, 11u) << "the sickle's trial was paid for";
    // Along the course to the keeper at its end: his talk's cue ends it.
    const auto backInHub = [&] {
        C* back = Keeper(true);
        return back && back->GetState() == C::kState_Hub && C::CurioChallenge() == C::kNoChallenge &&
               hero->IsVisible() && hero->IsInputEnabled();
    };
    bool jump = false;
    for (int32 i = 0; i < 60 * 60 && !backInHub(); ++i) {
        C* area = Keeper(false);
        const bool running = area && area->GetState() == C::kState_ChallengeRun;
        // A player runs on as a new one would, past where the keeper stops him.
        m_input.Key(SDL_SCANCODE_RIGHT, running);
        // Hop the course's ledge as a player would.
        jump = running && (i % 24) < 20;
        m_input.Key(SDL_SCANCODE_K, jump && !DialogueManager::GetInstance().IsRunning());
        if (IsLineTyped())
            Press(kConfirmKey);
        else
            Frame();
    }
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    m_input.Key(SDL_SCANCODE_K, false);
    ASSERT_TRUE(backInHub()) << "hub keeper " << (Keeper(true) ? Keeper(true)->GetState() : -1) << ", challenge's "
                             << (Keeper(false) ? Keeper(false)->GetState() : -1) << ", challenge "
                             << C::CurioChallenge() << ", hero visible " << hero->IsVisible() << " at "
                             << hero->GetPosition().x;
    const tbVector3 door = Screen()->GetSpawnManager()->GetMarkerPosition("curio_door");
    EXPECT_LT(std::fabs(hero->GetPosition().x - door.x), 8.0f) << "back by the curio door";
    // Back at the door he comes down onto the hub's floor and stays on it, rather than hanging
    // where the challenge's room left him or dropping through the floor.
    for (int32 i = 0; i < 120 && !hero->IsOnGround(); ++i) IsLineTyped() ? Press(kConfirmKey) : Frame();
    EXPECT_TRUE(hero->IsOnGround()) << "at " << hero->GetPosition().x << ", " << hero->GetPosition().y;
    EXPECT_NEAR(hero->GetPosition().y, door.y, 3.2f) << "on the floor by the door";
    // His talk at the door may open his shop again, as any talk with him does; leaving it with
    // Escape, the hub is the hero's again: Right walks him.
    C* back = Keeper(true);
    for (int32 i = 0; i < 60 * 4; ++i) {
        if (back && back->GetNPCComponent().m_shopOpen && i % 20 == 0)
            Press(SDL_SCANCODE_ESCAPE);
        else if (IsLineTyped() || i % 78 == 0)
            Press(kConfirmKey);
        else
            Frame();
    }
    ASSERT_FALSE(back && back->GetNPCComponent().m_shopOpen) << "Escape leaves his shop";
    const f32 before = hero->GetPosition().x;
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 i = 0; i < 60; ++i) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_GT(hero->GetPosition().x, before + 1.0f) << "the hero walks the hub again";
    EXPECT_LT(hero->GetPosition().x, 20.0f) << "in the hub, not back in the challenge's room";
    EXPECT_GT(hero->GetPosition().y, door.y) << "on the hub's floor, not fallen through it";
    EXPECT_EQ(Screen()->GetCurrentRoomIndex(), 0) << "the camera shows the hub";
    EXPECT_FALSE(m_log.Contains("no challenge marker"));
}

}  // namespace

}  // namespace CurioNPCTests
