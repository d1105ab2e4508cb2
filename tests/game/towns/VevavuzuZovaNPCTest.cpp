// The pond king over the sample pond and event stage, as the game runs them: whom he rises for,
// the whole visit of a first purchase (rise, talk, shop, the dance to the music's beats with his
// troupe, the pour into the chalice), the short dance and a dance without music, his anger at a
// fisher, and his two scenes elsewhere (the acolyte's and the fish performance).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FrameRun.h"
#include "ObjectSoundLog.h"
#include "SampleGameTest.h"
#include "StatePath.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "menus/ConfirmPrompt.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "player/Player.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuSpit.h"
#include "towns/VevavuzuZovaNPC.h"

namespace VevavuzuZovaNPCTests {

namespace {

using K = VevavuzuZovaNPC;
constexpr uint64 kChaliceA = uint64(1) << 11;

class VevavuzuZovaNPCTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        // Every event lasts a minute and a half: the dance music runs its whole length.
        ObjectSoundLog::Start(90.0f);
        g_saveSlot.uSubWeaponCollected = kChaliceA;
        g_saveSlot.rChaliceContents[0] = g_saveSlot.rChaliceContents[1] = 0;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uPlayerType = 0;
    }
    void TearDown() override {
        g_sessionManager.SetDevSceneSelector(0);
        SampleGameTest::TearDown();
        ObjectSoundLog::Stop();
    }
    static K* King() { return Screen() ? static_cast<K*>(Screen()->FindActorByType(K::kTypeKey)) : nullptr; }
    static Player* Hero() { return Screen() ? dynamic_cast<Player*>(Screen()->GetPlayer(0)) : nullptr; }
    /// Enters the pond (or the stage) and lets the king take his first state.
    K* EnterLevel(int32 state = GAMESTATE_VEVAVUZU_ZOVA) {
        if (!EnterWithFirstHero(state)) return nullptr;
        StepFrames(3);
        return King();
    }
    /// Frames until the king stands in `state`, at most `seconds` of them, noting his states; the
    /// dance music's clock, when `musicStep` is above 0, moves on that many seconds a frame.
    bool RunUntilState(K* king, int32 state, f32 seconds, f32 musicStep = 0.0f) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                if (musicStep > 0.0f && !king->GetMusic().IsEmpty()) {
                    tbSoundManager::GetInstance().UpdateEventSystem(kFrameStep);
                    m_musicAt += musicStep;
                    king->GetMusic()->SetPlayPosition(uint32(m_musicAt * 1000.0f + 0.5f));
                }
                Frame();
                StatePath::Note(m_path, king->GetState());
                m_moves.insert(king->GetZovaMove());
                m_patterns.insert(king->GetFishPattern());
                for (int32 i = 0; i < K::kFishCount; ++i) {
                    VevavuzuFish* fish = king->GetFish(i);
                    if (fish && fish->GetState() == VevavuzuFish::kState_Airborne) m_jumpers.insert(i);
                }
            },
            [&] { return king->GetState() == state; });
    }
    /// Reads the dialogue that runs to its end.
    void ReadAll() {
        for (int32 i = 0; i < 4 && DialogueManager::GetInstance().IsRunning(); ++i) ReadDialogue();
    }
    void Buy(ShopMenu* shop, int32 index) {
        for (int32 i = 0; i < 60 && shop->GetState() != ShopMenu::kState_Browsing; ++i) Frame();
        ASSERT_EQ(shop->GetState(), ShopMenu::kState_Browsing);
        ShopMenuItem* entry = shop->GetEntry(index);
        ASSERT_NE(entry, nullptr);
        shop->OnSelectAction(entry->GetId());
        for (int32 i = 0; i < 10 && !shop->GetConfirm(); ++i) Frame();
        ASSERT_NE(shop->GetConfirm(), nullptr);
        shop->GetConfirm()->OnSelectAction(shop->GetConfirm()->GetMenuManager()->FindItemByName("yes")->GetId());
        StepFrames(2);
    }
    std::vector<int32> m_path;
    std::set<int32> m_moves, m_patterns, m_jumpers;
    f32 m_musicAt = 0.0f;
};

TEST_F(VevavuzuZovaNPCTest, HeRisesOnlyForAChaliceBearerAndGreetsOneWhoMetHimStanding) {
    struct Case {
        uint64 relics;
        uint32 dialogue;
        int32 selector;
        int32 state;
    };
    const Case cases[] = {
        {0, 0, 0, K::kState_Absent},
        {kChaliceA, 0, 0, K::kState_Wait},
        {0, K::kDialogue_Risen, 0, K::kState_Absent},
        {kChaliceA, K::kDialogue_Risen, 0, K::kState_Idle},
        // The developer selector hands the hero his chalice.
        {0, 0, 3, K::kState_Wait},
    };
    for (const Case& c : cases) {
        g_saveSlot.uSubWeaponCollected = c.relics;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_sessionManager.SetDevSceneSelector(c.selector);
        K* king = EnterLevel();
        ASSERT_NE(king, nullptr) << m_log.Text();
        EXPECT_EQ(king->GetState(), c.state) << c.relics << " " << c.dialogue << " " << c.selector;
        EXPECT_EQ(king->GetAnim()->IsVisible(), c.state == K::kState_Idle);
        EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 0);
        EXPECT_TRUE(g_saveSlot.HasChalice() || c.state == K::kState_Absent);
        int32 fish = 0;
        for (int32 i = 0; i < K::kFishCount; ++i) fish += king->GetFish(i) ? 1 : 0;
        EXPECT_EQ(fish, K::kFishCount);
        Enter(GAMESTATE_VILLAGE, 40, kFrameStep);
    }
}

TEST_F(VevavuzuZovaNPCTest, AFirstVisitRisesTalksSellsDancesWithTheTroupeAndPours) {
    K* king = EnterLevel();
    ASSERT_NE(king, nullptr) << m_log.Text();
    Player* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const tbVector3 standing = king->GetPosition();
    ASSERT_TRUE(RunUntilState(king, K::kState_Rise, 2.0f));
    EXPECT_LT(king->GetPosition().y, standing.y - 10.0f) << "he starts deep in the pond";
    ASSERT_TRUE(RunUntilState(king, K::kState_Idle, 7.0f)) << StatePath::Text(m_path);
    EXPECT_NEAR(king->GetPosition().y, standing.y, 0.01f);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & K::kDialogue_Risen);

    // Up, facing him from the bank, starts the talk; its end opens his shop.
    for (int32 i = 0; i < 30 && king->GetState() != K::kState_Talk; ++i) Press(SDL_SCANCODE_UP);
    ASSERT_EQ(king->GetState(), K::kState_Talk)
        << "hero at " << hero->GetPosition().x << ", " << hero->GetPosition().y << "; king at " << standing.y;
    EXPECT_EQ(ReadDialogue(), "Vevavuzu Zova: BLUB! A chalice bearer at my royal pond!");
    ReadAll();
    ASSERT_TRUE(RunUntilState(king, K::kState_Shop, 1.0f)) << StatePath::Text(m_path);
    ShopMenu* shop = king->GetShop();
    ASSERT_FALSE(shop->IsClosed());
    Buy(shop, 0);
    // One empty chalice: the shop closes after one purchase.
    ASSERT_TRUE(RunUntilState(king, K::kState_FirstPurchase, 3.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(king->GetPurchase(0), ItemDefines::kItem_IchorHealthMagic);
    EXPECT_EQ(g_saveSlot.rChaliceContents[0], 0u) << "not poured yet";
    ReadAll();

    // The hop up, the hang and the drop into the dance, which runs to the music's end.
    ASSERT_TRUE(RunUntilState(king, K::kState_Dance, 3.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {K::kState_HopUp, K::kState_Hang, K::kState_Drop, K::kState_Dance}));
    ASSERT_FALSE(king->GetMusic().IsEmpty());
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & K::kDialogue_Danced);
    ASSERT_TRUE(RunUntilState(king, K::kState_Pour, 60.0f, 0.1f)) << StatePath::Text(m_path);
    EXPECT_NEAR(king->GetMusicTime(), 51.0f, 0.35f) << "the dance ends with its music";
    // A beat every 0.3 s of the 51 (the clock reads every one), every move but the short
    // dance's, and the troupe's patterns with their fountain fish.
    EXPECT_GE(king->GetBeatsFound(), 165);
    EXPECT_LE(king->GetBeatsFound(), 171);
    for (int32 move : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) EXPECT_TRUE(m_moves.count(move)) << "move " << move;
    for (int32 pattern = 1; pattern <= 9; ++pattern) EXPECT_TRUE(m_patterns.count(pattern)) << pattern;
    EXPECT_GE(int32(m_jumpers.size()), 12) << "the troupe jumps";

    // The pour: a drop into the chalice, then his line and the idle.
    ASSERT_TRUE(RunUntilState(king, K::kState_AfterPour, 3.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(g_saveSlot.rChaliceContents[0],
              uint32(ItemDefines::kItem_IchorHealthMagic - ItemDefines::kItem_IchorEmpty));
    ReadAll();
    ASSERT_TRUE(RunUntilState(king, K::kState_Idle, 2.0f)) << StatePath::Text(m_path);
}

TEST_F(VevavuzuZovaNPCTest, TheShortDanceStartsAt37AndPoursAndNoMusicEndsADanceAtOnce) {
    g_saveSlot.uDialogueFlags = K::kDialogue_Risen | K::kDialogue_Danced;
    K* king = EnterLevel();
    ASSERT_NE(king, nullptr);
    ASSERT_EQ(king->GetState(), K::kState_Idle);
    king->RequestState(K::kState_ShortDance);
    StepFrames(2);
    EXPECT_FLOAT_EQ(king->GetMusicOffset(), 37.0f);
    EXPECT_TRUE(king->IsPourAfterDance());
    ASSERT_TRUE(RunUntilState(king, K::kState_Pour, 20.0f, 0.1f)) << StatePath::Text(m_path);
    EXPECT_NEAR(king->GetMusicTime(), 50.5f, 0.35f);
    EXPECT_TRUE(m_patterns.count(7) && m_patterns.count(9));
    EXPECT_FALSE(m_patterns.count(1)) << "the troupe's opening is left out";

    ASSERT_TRUE(RunUntilState(king, K::kState_AfterPour, 3.0f)) << StatePath::Text(m_path);
    ReadAll();
    ASSERT_TRUE(RunUntilState(king, K::kState_Idle, 2.0f)) << StatePath::Text(m_path);

    // Music that stands still hands the dance to the frame clock after 120 updates.
    m_path.clear();
    king->RequestState(K::kState_Dance);
    ASSERT_TRUE(RunUntilState(king, K::kState_Dance, 0.1f));
    StepFrames(K::kStallUpdates + 1);
    EXPECT_EQ(king->GetStallFrames(), K::kStallUpdates);
    const f32 stalledAt = king->GetMusicTime();
    StepFrames(60);
    EXPECT_NEAR(king->GetMusicTime() - stalledAt, 1.0f, 0.05f);
    EXPECT_GT(king->GetBeatsFound(), 0);

    // With the music gone the dance ends on its first update, without a pour.
    ObjectSoundLog::Stop();
    m_path.clear();
    king->RequestState(K::kState_Dance, true);
    ASSERT_TRUE(RunUntilState(king, K::kState_DanceOver, 0.05f)) << StatePath::Text(m_path);
    EXPECT_TRUE(king->GetMusic().IsEmpty());
}

TEST_F(VevavuzuZovaNPCTest, AFisherIsScoldedOnlyWhileHeIdles) {
    g_saveSlot.uDialogueFlags = K::kDialogue_Risen;
    K* king = EnterLevel();
    ASSERT_NE(king, nullptr);
    ASSERT_EQ(king->GetState(), K::kState_Idle);
    EXPECT_TRUE(king->IsIdleForFishing());
    king->OnPondFished();
    ASSERT_TRUE(RunUntilState(king, K::kState_Angry, 1.0f));
    EXPECT_FALSE(king->IsIdleForFishing());
    EXPECT_EQ(ReadDialogue(), "Vevavuzu Zova: WHO FISHES IN MY POND?!");
    ASSERT_TRUE(RunUntilState(king, K::kState_Idle, 1.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(Hero()->HasControl());
}

TEST_F(VevavuzuZovaNPCTest, OnTheStageHeGoopsTheAcolyteForTheReaperAndLeadsThePerformanceOtherwise) {
    K* king = EnterLevel(GAMESTATE_EVENT_01);
    ASSERT_NE(king, nullptr) << m_log.Text();
    ASSERT_TRUE(RunUntilState(king, K::kState_Performance, 2.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {K::kState_PerformanceSetUp, K::kState_Performance}));
    RunUntilState(king, -1, 6.0f);
    EXPECT_GT(king->GetPerformanceClock(), 5.0f);
    EXPECT_GE(king->GetBeatsFound(), 10);

    Enter(GAMESTATE_VILLAGE, 40, kFrameStep);
    // The reaper's scene needs no hero of his own.
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    m_path.clear();
    Enter(GAMESTATE_EVENT_01, 60, kFrameStep);
    king = King();
    ASSERT_NE(king, nullptr);
    ASSERT_TRUE(RunUntilState(king, K::kState_Transformed, 12.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {K::kState_ReaperScene, K::kState_ReaperSpit, K::kState_Gooped}));
}

}  // namespace

}  // namespace VevavuzuZovaNPCTests
