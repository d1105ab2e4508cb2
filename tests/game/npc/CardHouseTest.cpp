// The card houses of the king campaign on a small screen: the houses' requirement lists and the
// champion's key as battles are won, the winners' start-up after a won match and the crew's
// call-in, the barkeep's juice round for one and two players, the card rival's start-up, the
// followers' tables, the challengers (tospel, hampuf, fire blob), the horn player's whirlwind,
// and the sample card house up to the champion's card trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "tbLogCapture.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "core/tbList.h"
#include "framework/AssetManager.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueTriggers.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameManager.h"
#include "cards/CardInitiation.h"
#include "CardKeyPlayer.h"
#include "framework/CardWinReturnFlag.h"
#include "framework/DialogueManager.h"
#include "framework/gkWorld.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "npc/CardHouseBossBehavior.h"
#include "npc/CardHouseFollowerBehavior.h"
#include "npc/CardRivalBehavior.h"
#include "npc/CardWinnerBehavior.h"
#include "npc/FireBlobBehavior.h"
#include "npc/HampufBehavior.h"
#include "npc/JuiceRoundBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "world/tbLayerManager.h"
#include "player/Player.h"
#include "npc/RopeRuzezeBehavior.h"
#include "npc/RunningKidBehavior.h"
#include "npc/ShipCrewBehavior.h"
#include "npc/TospelBehavior.h"
#include "npc/WarpWupenkBehavior.h"
#include "objects/TornadoWarp.h"
#include "physics/tbPhysicsCategories.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleCardHouse.h"
#include "tbSampleConfetti.h"
#include "tbSamplePlatforms.h"
#include "tbSampleRatRope.h"
#include "tbSampleZovaHero.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "world/tbGameCamera.h"

namespace CardHouseTests {

namespace {

/// The card data the tests play with: the battles of the four houses and the rival's two, by
/// index; the slot's win bits say which are won.
const char* const kBattles[] = {"boy",        "fiposk", "horseAdventurer", "fenmok", "smiths",  "mospom",
                                "moleMinion", "vudi",   "lashet",          "nusink", "hampuf",  "dogs",
                                "tilmal",     "red",    "tospel",          "zavodo", "cardia1", "cardia2"};

constexpr int32 kBattleCount = int32(sizeof(kBattles) / sizeof(kBattles[0]));

const char* FakeBattleName(int32 index) { return index >= 0 && index < kBattleCount ? kBattles[index] : nullptr; }

void Win(const char* name) { g_saveSlot.SetCardBattleWon(uint32(DialogueTriggers::FindCardBattle(name))); }

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
        tbGameFlow::Update(0.05f);
}

class CardHouseTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleCardHouse::WriteBundles(".", &error)) << error;
        m_savedHooks = DialogueHooks::Get();
        DialogueHooks::Get().getCardBattleName = &FakeBattleName;
        CardWinReturnFlag::Clear();
    }
    void TearDown() override {
        DialogueHooks::Get() = m_savedHooks;
        RatRopeBalloonHooks::Get().setCrewState = nullptr;
        CardWinReturnFlag::Clear();
        g_sessionManager.SetPlayerCount(0);
        TownsfolkTest::TearDown();
        tbGameFlow::Reset();
    }
    /// An NPC of the card houses' figure with the behaviour, its spawn point's two values and name.
    NPCEntity* Make(const char* behavior, const tbVector3& at, ObjectTestScreen::Properties keys = {}, f32 value = 0.0f,
                    f32 second = 0.0f, const char* name = nullptr) {
        keys.push_back({"animResource", tbSampleCardHouse::kFigurePath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        tbSpawnPoint* point = m_screen->MakePoint(keys, at);
        point->SetKeptValue(0, value);
        point->SetKeptValue(1, second);
        if (name) point->SetNameHash(tbHash::HashString(name));
        auto* npc = new NPCEntity(&m_screen->Env(), point, at);
        m_screen->AddToScreen(npc);
        return npc;
    }
    template <class T>
    static T* Behavior(NPCEntity* npc) {
        T* found = nullptr;
        const_cast<tbList&>(npc->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
            if (!found) found = dynamic_cast<T*>(c);
        });
        return found;
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    ObjectTestHero* AddHero(f32 x, int32 index = 0) {
        g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
        g_sessionManager.SetPlayerCount(index + 1);
        return ObjectTestHero::Add(*m_screen, tbVector3(x, 1.0f, 0.0f), index);
    }
    /// The king (or a co-op partner of his kind) as player `index`, standing on the floor.
    DoroDoduzu* AddKing(f32 x, int32 index = 0) {
        std::string error;
        EXPECT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
        g_sessionManager.SetPlayerCount(index + 1);
        auto* king = new DoroDoduzu(&m_screen->Env(), nullptr, tbVector3(x, 1.0f, 0.0f), 1.0f, index);
        m_screen->Env().AddActor(king);
        m_screen->Env().AddPlayer(king);
        king->GetState().SetState(Player::kPlayerState_Idle, true);
        return king;
    }
    DialogueHooks m_savedHooks;
};

TEST_F(CardHouseTest, TheChampionsKeyFollowsHisHousesWins) {
    const ObjectTestScreen::Properties keys = {
        {"dialog", "closed"}, {"dialogCard", "challenge"}, {"dialogCardReturn", "again"}, {"dialogRun", "run"}};
    const auto keyOf = [&](int32 state, std::vector<const char*> won, int32 index = 0) -> std::string {
        g_saveSlot = SaveData();
        for (const char* name : won) Win(name);
        GoToState(state);
        ObjectTestScreen::Properties k = keys;
        k.push_back({"INDEX", std::to_string(index)});
        NPCEntity* boss = Make("cardZova", tbVector3(0.0f, 1.0f, 0.0f), k);
        Frames(1);
        const char* key = boss->GetNPCComponent().m_dialogKey;
        const std::string out = key ? key : "(spawn dialog)";
        boss->Destroy();
        Frames(1);
        return out;
    };
    const int32 house2 = GAMESTATE_ZVK_WORLD2_CARD_1, dogs = GAMESTATE_ZVK_WORLD3_CARD_1;
    EXPECT_EQ(keyOf(house2, {}), "(spawn dialog)");
    EXPECT_EQ(keyOf(house2, {"smiths", "mospom"}), "(spawn dialog)") << "one regular still open";
    EXPECT_EQ(keyOf(house2, {"smiths", "mospom", "moleMinion"}), "challenge");
    EXPECT_EQ(keyOf(house2, {"smiths", "mospom", "moleMinion", "vudi"}), "again");
    // A dog of the third house whose own table is won runs to his seat before the champion opens.
    EXPECT_EQ(keyOf(dogs, {"nusink"}, 1), "run");
    EXPECT_EQ(keyOf(dogs, {"nusink"}, 0), "(spawn dialog)");
}

TEST_F(CardHouseTest, TalkingToAClosedChampionMarksHimSoVudiKeepsQuietLater) {
    GoToState(GAMESTATE_ZVK_WORLD2_CARD_1);
    NPCEntity* boss = Make("cardZova", tbVector3(0.0f, 1.0f, 0.0f), {{"dialogCard", "challenge"}});
    auto* behavior = Behavior<CardHouseBossBehavior>(boss);
    ASSERT_NE(behavior, nullptr);
    Frames(1);
    EXPECT_EQ(behavior->GetBehaviorValue(), 0.0f);
    boss->GetNPCComponent().m_talking = true;
    Frames(1);
    boss->GetNPCComponent().m_talking = false;
    EXPECT_EQ(behavior->GetBehaviorValue(), CardHouseBossBehavior::kTalkedValue);
    EXPECT_EQ(behavior->GetState(), CardHouseBossBehavior::kState_Wait);
}

TEST_F(CardHouseTest, AChampionOutsideTheHousesWaitsAndSaysWhy) {
    GoToState(GAMESTATE_ZVK_WORLD3_FAIRY_GLADE);
    tbLogCapture log;
    NPCEntity* boss = Make("cardZova", tbVector3(0.0f, 1.0f, 0.0f), {{"dialogCard", "challenge"}}, 0.0f,
                           CardHouseBossBehavior::kSeatedValue);
    Frames(3);
    auto* behavior = Behavior<CardHouseBossBehavior>(boss);
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->GetHouse(), 0);
    EXPECT_EQ(behavior->GetState(), CardHouseBossBehavior::kState_Wait) << "a seated value does not seat him here";
    EXPECT_EQ(boss->GetNPCComponent().m_dialogKey, nullptr);
}

TEST_F(CardHouseTest, WinnersComeOutOnlyAfterAWonMatchAndEachKindStartsInItsState) {
    using W = CardWinnerBehavior;
    const struct {
        const char* name;
        bool won;
        f32 second;
        int32 state;
    } cases[] = {
        {"hansel", false, 0.0f, W::kState_Hidden},  {"fnk", false, 0.0f, W::kState_Hidden},
        {"rooster", false, 0.0f, W::kState_Hidden}, {"hansel", true, 0.0f, W::kState_Wait},
        {"hansel", true, 1.0f, W::kState_Away},     {"fnk", true, 0.0f, W::kState_WalkOff},
        {"fnk", true, 2.0f, W::kState_Hidden},      {"rooster", true, 0.0f, W::kState_Hidden},
        {"rooster", true, 2.0f, W::kState_Wait},    {"rooster", false, W::kCrewIntroValue, W::kState_Wait},
    };
    // The knight talks first; with no dialogue running his talk is over at once and he walks off.
    for (const auto& c : cases) {
        CardWinReturnFlag::Set(CardWinReturnFlag::kBit_WinReturn, c.won);
        NPCEntity* npc = Make("cardZovaWin", tbVector3(0.0f, 1.0f, 0.0f), {}, 0.0f, c.second, c.name);
        Frames(1);
        auto* winner = Behavior<W>(npc);
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner->GetState(), c.state) << c.name << " won " << c.won << " second " << c.second;
        if (c.state == W::kState_Hidden) {
            EXPECT_FALSE(npc->GetAnim()->IsVisible()) << c.name;
        }
        npc->Destroy();
        Frames(1);
    }
}

TEST_F(CardHouseTest, TheWinnerWalkingOffCallsTheCrewInAtAFifthOfASecond) {
    using W = CardWinnerBehavior;
    AddHero(-6.0f);
    CardWinReturnFlag::Set(CardWinReturnFlag::kBit_WinReturn, true);
    const auto figure = [&](const char* name, f32 x, f32 second) {
        return Make("cardZovaWin", tbVector3(x, 1.0f, 0.0f), {}, 0.0f, second, name);
    };
    NPCEntity* knight = figure("fnk", 0.0f, 0.0f);
    NPCEntity* rooster = figure("rooster", 10.0f, 0.0f);
    NPCEntity* bard = figure("bard", 12.0f, 0.0f);
    auto* walker = Behavior<W>(knight);
    ASSERT_NE(walker, nullptr);
    for (int32 i = 0; i < 10 && walker->GetState() != W::kState_WalkOff; ++i) Frames(1);
    ASSERT_EQ(walker->GetState(), W::kState_WalkOff) << "no dialogue runs: his talk is over";
    ASSERT_EQ(Behavior<W>(rooster)->GetState(), W::kState_Hidden);
    int32 frames = 0;
    while (Behavior<W>(rooster)->GetState() != W::kState_WalkIn && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) / 60.0f, W::kCrewCallTime, 2.0f / 60.0f);
    EXPECT_EQ(Behavior<W>(bard)->GetState(), W::kState_WalkIn);
    EXPECT_NE(g_saveSlot.uDialogueFlags & W::kDialogue_CrewRopeIntro, 0u);
}

TEST_F(CardHouseTest, ReachingTheFirstHousesRopeAlertsEveryPlayerAndCallsTheCrewIn) {
    using W = CardWinnerBehavior;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
    RatRopeBalloonHooks::Get().setCrewState = &ShipCrewBehavior::SetStateOf;
    GoToState(GAMESTATE_ZVK_WORLD1_CARD_1);
    g_saveSlot.uDialogueFlags &= ~W::kDialogue_CrewRopeIntro;
    ObjectTestHero* first = AddHero(-6.0f);
    ObjectTestHero* second = AddHero(6.0f, 1);
    second->FlipFacing();
    NPCEntity* rooster = Make("cardZovaWin", tbVector3(10.0f, 1.0f, 0.0f), {}, 0.0f, 0.0f, "rooster");
    NPCEntity* bard = Make("cardZovaWin", tbVector3(12.0f, 1.0f, 0.0f), {}, 0.0f, 0.0f, "bard");
    auto* rope =
        new RatRopeBalloon(&m_screen->Env(), nullptr, first->GetPosition() + tbVector3(0.0f, 0.6f, 0.0f), 1.0f, false);
    rope->SetCullMode(tbActor::kCull_Never);
    Frames(1);
    ASSERT_EQ(Behavior<W>(rooster)->GetState(), W::kState_Hidden) << "no match was won";
    const uint32 before = AnimEffect::GetCreatedCount();
    m_screen->AddToScreen(rope);
    for (int32 i = 0; i < 10 && Behavior<W>(rooster)->GetState() != W::kState_WalkIn; ++i) Frames(1);
    EXPECT_EQ(Behavior<W>(rooster)->GetState(), W::kState_WalkIn);
    EXPECT_EQ(Behavior<W>(bard)->GetState(), W::kState_WalkIn);
    EXPECT_FALSE(first->IsInputEnabled());

    // One mark per player, ahead of each as the rope turned him right.
    tbActor* found[16] = {};
    const uint32 count = m_screen->Env().FindActorsByType(16, found, AnimEffect::kTypeKey);
    std::vector<f32> offsets;
    for (uint32 i = 0; i < count; ++i) {
        auto* mark = static_cast<AnimEffect*>(found[i]);
        if (mark->GetEffectType() != RatRopeBalloon::kEffect_Exclamation) continue;
        const tbActor* owner =
            mark->GetPosition().x < 1.5f ? static_cast<tbActor*>(first) : static_cast<tbActor*>(second);
        offsets.push_back(mark->GetPosition().x - owner->GetPosition().x);
    }
    EXPECT_EQ(AnimEffect::GetCreatedCount() - before, 2u);
    ASSERT_EQ(offsets.size(), 2u);
    for (f32 dx : offsets) EXPECT_NEAR(dx, RatRopeBalloon::kCardHouseAlertReach, 0.3f);
}

TEST_F(CardHouseTest, TheLastChampionsRopeKnightTakesHimToTheBalloonAfterTwoAndAHalfSeconds) {
    using W = CardWinnerBehavior;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    DoroDoduzu* king = AddKing(-6.0f);
    auto* rope = new RatRopeBalloon(&m_screen->Env(), nullptr, tbVector3(-6.0f, 6.0f, 0.0f), 1.0f, false);
    rope->SetCullMode(tbActor::kCull_Never);
    m_screen->AddToScreen(rope);
    king->SetRopeBalloon(rope);
    CardWinReturnFlag::Set(CardWinReturnFlag::kBit_WinReturn, true);
    NPCEntity* zavodo = Make("cardZavodoWin", tbVector3(2.0f, 1.0f, 0.0f), {}, 0.0f, 1.0f, "zavodo");
    auto* winner = Behavior<W>(zavodo);
    ASSERT_NE(winner, nullptr);
    ASSERT_EQ(winner->GetKind(), W::kKind_Zavodo);
    ASSERT_NE(winner->GetRopeKnight(), nullptr);
    g_sessionManager.ClearRopeBalloons();
    int32 frames = 0;
    while (g_sessionManager.GetRopeBalloonCount() == 0 && frames < 10 * 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(g_sessionManager.GetRopeBalloonCount(), 1) << "the knight adds him to the balloon";
    EXPECT_GE(g_sessionManager.FindRopeBalloon(tbSampleCardHouse::kFigurePath), 0);
    EXPECT_GT(winner->GetRopeTimer(), W::kBalloonWait);
    EXPECT_GE(f32(frames) / 60.0f, W::kBalloonWait);
    Frames(10);
    EXPECT_EQ(g_sessionManager.GetRopeBalloonCount(), 1) << "asked again every frame, he rides once";
    EXPECT_FALSE(zavodo->GetNPCComponent().m_interactEnabled) << "he cannot be talked to meanwhile";
}

TEST_F(CardHouseTest, TheJuiceRoundRunsItsBeatsForOneAndTwoPlayersAndHandsOverTheReward) {
    using J = JuiceRoundBehavior;
    std::string error;
    ASSERT_TRUE(tbSampleConfetti::Write(".", &error)) << error;
    for (int32 players = 1; players <= 2; ++players) {
        std::vector<DoroDoduzu*> heroes;
        for (int32 i = 0; i < players; ++i) heroes.push_back(AddKing(-4.0f - 2.0f * f32(i), i));
        NPCEntity* barkeep = Make("juiceRound", tbVector3(6.0f, 1.0f, 0.0f));
        auto* round = Behavior<J>(barkeep);
        ASSERT_NE(round, nullptr);
        Frames(1);
        round->GetStateMachine().SetState(J::kState_Crowd);
        std::vector<std::pair<int32, int32>> trace;  // (state, frame entered)
        int32 frame = 0;
        bool drinkersAtBar = false;
        while (frame < 20 * 60 && !(trace.size() > 1 && round->GetState() == J::kState_Idle)) {
            Frames(1);
            ++frame;
            if (trace.empty() || trace.back().first != round->GetState()) trace.push_back({round->GetState(), frame});
            if (round->GetState() == J::kState_Drink && round->GetStateMachine().GetTimeInState() > 2.0f) {
                drinkersAtBar = true;
                for (DoroDoduzu* hero : heroes) drinkersAtBar &= !hero->IsInputEnabled();
            }
        }
        const std::vector<int32> order = {J::kState_Crowd,        J::kState_Barrels, J::kState_Drink,
                                          J::kState_BarrelsLeave, J::kState_Reward,  J::kState_Idle};
        ASSERT_EQ(trace.size(), order.size()) << players << " players";
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(trace[i].first, order[i]) << i;
        // The beats' lengths: 3.6 s of crowd, 3.2 s of barrels, 6.6 s of drinking, 2.4 s of leaving.
        const f32 lengths[] = {3.6f, 3.2f, 6.6f, 2.4f, 1.8f};
        for (size_t i = 0; i + 1 < trace.size(); ++i)
            EXPECT_NEAR(f32(trace[i + 1].second - trace[i].second) / 60.0f, lengths[i], 3.0f / 60.0f) << i;
        EXPECT_TRUE(drinkersAtBar) << "every player is under scripted control while drinking";
        for (int32 i = 0; i < J::kPatronCount; ++i) EXPECT_NE(round->GetPatron(i), nullptr) << i;
        EXPECT_NE(g_saveSlot.uSubWeaponCollected, 0u) << "the reward relic is collected";
        EXPECT_STREQ(barkeep->GetNPCComponent().m_dialogKey, J::kDoneLine);
        for (DoroDoduzu* hero : heroes) EXPECT_TRUE(hero->IsInputEnabled()) << "control comes back";

        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
        g_saveSlot = SaveData();
    }
}

TEST_F(CardHouseTest, TheCardRivalStartsByHisWinsAndWhereTheKingCameFrom) {
    using R = CardRivalBehavior;
    const struct {
        std::vector<const char*> won;
        int32 previous;
        f32 value;
        bool removed;
        int32 state;
    } cases[] = {
        {{}, 0, 0.0f, false, R::kState_Idle},
        {{"cardia1"}, 0, 0.0f, false, R::kState_Idle},
        {{"cardia1", "cardia2"}, R::kMatchState, 0.0f, false, R::kState_BackFromMatch},
        {{"cardia1", "cardia2"}, R::kMatchState, 1.0f, true, R::kState_Idle},
        {{"cardia1", "cardia2"}, GAMESTATE_ZVK_WORLD1_CARD_1, 0.0f, true, R::kState_Idle},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        for (const char* name : c.won) Win(name);
        tbGameFlow::Reset();
        if (c.previous) GoToState(c.previous);
        tbGameFlow::ChangeState(GAMESTATE_ZVK_WORLD1_CARD_1, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f,
                                0.0f);
        for (int32 i = 0; i < 20 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(0.05f);
        NPCEntity* rival = Make("cardRival", tbVector3(0.0f, 1.0f, 0.0f), {}, c.value);
        auto* behavior = Behavior<R>(rival);
        ASSERT_NE(behavior, nullptr);
        EXPECT_EQ(rival->HasFlag(tbActor::kFlag_DestroyPending), c.removed) << c.won.size() << " " << c.previous;
        if (c.removed) continue;
        Frames(1);
        EXPECT_EQ(behavior->GetState(), c.state) << c.won.size() << " " << c.previous;
        rival->Destroy();
        Frames(1);
    }
}

TEST_F(CardHouseTest, TheFollowersReactToEachTableWonAndLeaveOnceTheHouseIsDone) {
    using F = CardHouseFollowerBehavior;
    GoToState(GAMESTATE_ZVK_WORLD2_CARD_1);
    AddHero(-6.0f);
    // The rooster waits hidden until the first table; his partner (marked "bottom") is there from the start.
    NPCEntity* rooster = Make("cardHouseFollower", tbVector3(-2.0f, 1.0f, 0.0f), {}, 0.0f, 0.0f, "rooster");
    NPCEntity* partner = Make("cardHouseFollower", tbVector3(-3.0f, 1.0f, 0.0f), {{"bottom", "1"}});
    Frames(2);
    auto* first = Behavior<F>(rooster);
    auto* second = Behavior<F>(partner);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTablesWon(), 0);
    const int32 partnerState = second->GetState();
    const int32 roosterState = first->GetState();
    EXPECT_TRUE(roosterState == F::kState_Hidden || partnerState == F::kState_Hidden) << "one of them waits unseen";

    Win("smiths");
    Frames(2);
    EXPECT_EQ(first->GetTablesWon(), 1);
    for (F* f : {first, second}) EXPECT_NE(f->GetState(), F::kState_Hidden) << "the first table brings both";

    // Each further table: a cheer, and the walk speeds up row by row.
    Win("mospom");
    Frames(1);
    EXPECT_TRUE(first->GetState() == F::kState_Celebrate || second->GetState() == F::kState_Celebrate);
    for (int32 tables = 0; tables < 3; ++tables) {
        EXPECT_LT(F::SpeedFor(tables, false), F::SpeedFor(tables + 1, false)) << tables;
        EXPECT_LT(F::WalkRateFor(tables), F::WalkRateFor(tables + 1)) << tables;
    }
    EXPECT_EQ(F::SpeedFor(7, true), F::SpeedFor(3, true)) << "beyond three tables the last row holds";

    // The champion beaten: the house is done and they leave for this visit.
    tbActorRef refs[2];
    refs[0].Set(rooster);
    refs[1].Set(partner);
    Win("moleMinion");
    Win("vudi");
    Frames(2);
    for (tbActorRef& ref : refs) EXPECT_TRUE(!ref.Get() || ref.Get()->HasFlag(tbActor::kFlag_DestroyPending));
}

TEST_F(CardHouseTest, WithoutItsMarkersTheRunningKidLeavesTheKingWhereHeStands) {
    using K = RunningKidBehavior;
    DoroDoduzu* king = AddKing(-6.0f);
    NPCEntity* kid = Make("runningKidZova", tbVector3(2.0f, 1.0f, 0.0f), {{"wanderRangeX", "2"}});
    auto* behavior = Behavior<K>(kid);
    ASSERT_NE(behavior, nullptr);
    Frames(2);
    // No "chair_kid": he has nowhere to run, keeps wandering and hands control back.
    king->SetInputEnabled(false);
    behavior->GetStateMachine().SetState(K::kState_Run);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), K::kState_Wander);
    EXPECT_TRUE(king->IsInputEnabled());
    // Seated all the same, with no "chair_playkid" the king is not walked anywhere.
    const tbVector3 before = king->GetPosition();
    behavior->GetStateMachine().SetState(K::kState_Seated);
    Frames(3);
    EXPECT_NE(king->GetState().GetState(), Player::kPlayerState_MoveToPoint);
    EXPECT_NEAR(king->GetPosition().x, before.x, 0.1f);
    EXPECT_TRUE(kid->IsPlaying("sitCards"));
}

TEST_F(CardHouseTest, TheHampufsApproachWindowWidensAfterHerFirstTalk) {
    using H = HampufBehavior;
    const struct {
        bool met;
        f32 kingX, kingY;
        bool swoops;
    } cases[] = {
        {false, -6.0f, 1.0f, true}, {false, -2.0f, 1.0f, false}, {false, -6.0f, -1.0f, false},
        {true, -2.0f, 1.0f, true},  {true, 5.0f, -4.0f, true},   {true, 10.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.met ? H::kDialogue_Met : 0u;
        ObjectTestHero* hero = AddHero(c.kingX);
        hero->SetPosition(tbVector3(c.kingX, c.kingY, 0.0f));
        NPCEntity* hampuf = Make("cardHampuf", tbVector3(0.0f, 1.0f, 0.0f));
        auto* behavior = Behavior<H>(hampuf);
        ASSERT_NE(behavior, nullptr);
        hero->SetPosition(tbVector3(c.kingX, c.kingY, 0.0f));
        Frames(2);
        EXPECT_EQ(hampuf->GetAnim()->IsVisible(), c.swoops) << "she waits unseen above";
        EXPECT_EQ(behavior->GetState() != H::kState_Above, c.swoops) << c.met << " " << c.kingX << " " << c.kingY;
        if (c.swoops) {
            Frames(60);
            EXPECT_EQ(behavior->GetState(), H::kState_Seated);
            EXPECT_NEAR(hampuf->GetPosition().x, behavior->GetSeat().x, 0.01f);
            EXPECT_TRUE(hampuf->IsPlaying("sitCards"));
        }
        hampuf->Destroy();
        hero->Destroy();
        Frames(1);
    }
    // A talk that ends remembers her.
    g_saveSlot.uDialogueFlags = 0;
    NPCEntity* hampuf = Make("cardHampuf", tbVector3(0.0f, 1.0f, 0.0f));
    Behavior<H>(hampuf)->OnEvent(NPCComponent::kEvent_DialogueEnded);
    EXPECT_EQ(g_saveSlot.uDialogueFlags, H::kDialogue_Met);
}

TEST_F(CardHouseTest, AFireBlobDousesOnceInALiquid) {
    NPCEntity* blob = Make("cardFireBlob", tbVector3(0.0f, 1.0f, 0.0f), {{"dialog", "hot"}});
    auto* behavior = Behavior<FireBlobBehavior>(blob);
    ASSERT_NE(behavior, nullptr);
    ASSERT_NE(behavior->GetBody(), nullptr);
    EXPECT_EQ(behavior->GetBody()->GetCategoryBits(), FireBlobBehavior::kBodyCategory);
    Frames(1);
    const f32 standY = blob->GetPosition().y;
    Frames(30);
    EXPECT_FALSE(behavior->IsDoused()) << "the floor is no liquid";
    EXPECT_NEAR(blob->GetPosition().y, standY, 0.05f) << "his body passes through the floor, so it must not fall";

    // A goo drop slides into him.
    auto* drop = new tbActor(&m_screen->Env(), nullptr);
    drop->SetCullMode(0);
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
        LevelObjectUtil::GetPhysicsWorld(&m_screen->Env()), drop,
        tbCharacterBodyDef(tbVector3(3.0f, standY - 0.3f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f)).PlaceBody());
    ASSERT_NE(body, nullptr);
    body->SetCollisionFilter(kPhysCategory_Goo, FireBlobBehavior::kBodyCategory | kPhysCategory_Level);
    drop->AttachPhysicsComponent(body, true);
    m_screen->Env().AddActor(drop);
    body->SetVelocity(tbVector3(-12.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 60 && !behavior->IsDoused(); ++i) Frames(1);
    ASSERT_TRUE(behavior->IsDoused());
    EXPECT_TRUE(blob->IsPlaying("idleDoused"));
    EXPECT_STREQ(blob->GetNPCComponent().m_dialogKey, FireBlobBehavior::kDousedKey);

    // Later contacts change nothing.
    blob->GetNPCComponent().m_dialogKey = "later";
    blob->PlaySequence("idle", -1);
    Frames(3);
    EXPECT_STREQ(blob->GetNPCComponent().m_dialogKey, "later");
    EXPECT_TRUE(blob->IsPlaying("idle"));
}

TEST_F(CardHouseTest, ATospelWithHisChairOffScreenNeverSitsDown) {
    using T = TospelBehavior;
    SplineLevelKit::Load(m_screen->Env(), {}, {{"chair", {}, tbVector3(200.0f, 0.0f, 0.0f)}});
    AddHero(-6.0f);
    NPCEntity* tospel = Make("cardTospel", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<T>(tospel);
    ASSERT_NE(behavior, nullptr);
    EXPECT_FALSE(behavior->HasChair());
    EXPECT_NE(behavior->GetBody(), nullptr);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), T::kState_Patrol);
    // Sent up to the ceiling anyway, he lands and bows.
    behavior->GetStateMachine().SetState(T::kState_Ceiling);
    int32 frames = 0;
    while (behavior->GetState() != T::kState_Seated && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(behavior->GetState(), T::kState_Seated);
    EXPECT_TRUE(tospel->IsPlaying("bowIdle"));
    EXPECT_STREQ(tospel->GetNPCComponent().m_dialogKey, T::kMissKey);
    EXPECT_EQ(behavior->GetBehaviorValue(), 0.0f);
}

TEST_F(CardHouseTest, ATospelWhoSatBeforeStartsAtTheTableInViewOnceTheCameraIsPlaced) {
    using T = TospelBehavior;
    // A level builds him while its camera still stands at the origin, where another player's
    // chair is in view; the camera comes to the hero's end of the hall only after that.
    SplineLevelKit::Load(m_screen->Env(), {},
                         {{"chair", {}, tbVector3(8.0f, 1.0f, 0.0f)}, {"chair", {}, tbVector3(-40.0f, 1.0f, 0.0f)}});
    AddHero(-46.0f);
    m_screen->MoveCamera(0.0f, 0.0f);
    NPCEntity* tospel = Make("cardTospel", tbVector3(-44.0f, 1.0f, 0.0f), {}, 1.0f);
    auto* behavior = Behavior<T>(tospel);
    m_screen->MoveCamera(-40.0f, 0.0f);
    Frames(2);
    ASSERT_TRUE(behavior->HasChair());
    EXPECT_NEAR(behavior->GetChair().x, -40.0f, 0.01f);
    EXPECT_EQ(behavior->GetState(), T::kState_Seated);
    EXPECT_NEAR(tospel->GetPosition().x, -40.0f - T::kSeatLeftOfChair, 0.01f);
    EXPECT_TRUE(tospel->IsPlaying("cardsIdle"));
    EXPECT_TRUE(tospel->IsFacingRight());
}

TEST_F(CardHouseTest, TheHornPlayerOpensTheNearestWhirlwindWhenTheKingPerforms) {
    using W = WarpWupenkBehavior;
    ObjectTestHero* king = AddHero(-6.0f);
    tbSpawnPoint* point =
        m_screen->MakePoint({{"ID", "1"}, {"HORN", "1"}}, tbVector3(6.0f, 1.0f, 0.0f), TornadoWarp::kPersist_Intro);
    auto* warp = new TornadoWarp(&m_screen->Env(), point, tbVector3(6.0f, 1.0f, 0.0f));
    m_screen->AddToScreen(warp);
    auto* far = new TornadoWarp(
        &m_screen->Env(), m_screen->MakePoint({{"ID", "2"}}, tbVector3(30.0f, 1.0f, 0.0f), TornadoWarp::kPersist_Intro),
        tbVector3(30.0f, 1.0f, 0.0f));
    m_screen->AddToScreen(far);
    NPCEntity* horn = Make("warpWupenk", tbVector3(2.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<W>(horn);
    ASSERT_NE(behavior, nullptr);
    Frames(10);
    EXPECT_EQ(behavior->GetState(), W::kState_Idle);
    EXPECT_FALSE(warp->IsActive());

    king->SetPerforming(true);
    Frames(2);
    ASSERT_EQ(behavior->GetState(), W::kState_Horn);
    EXPECT_EQ(behavior->GetBehaviorValue(), 1.0f) << "remembered for the king's way back";
    EXPECT_TRUE(horn->IsPlaying("hornWarpIntro"));
    int32 frames = 0;
    while (!warp->IsActive() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(warp->IsActive()) << "the horn's blast opens it";
    EXPECT_EQ(behavior->GetWarp(), warp) << "the nearest of the whirlwinds";
    EXPECT_FALSE(far->IsActive());
    EXPECT_TRUE(horn->IsPlaying("hornWarpLoop"));
}

class CardHouseSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
};

TEST_F(CardHouseSampleTest, TheSampleHouseSeatsItsChampionAndReachesHisCardTrigger) {
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_WORLD1_CARD_1, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_CARD_1)) << m_log.Text();
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"tospel", "hampuf", "fireBlob", "kid", "tilmal", "rooster", "bard", "barkeep", "wupenk"})
        EXPECT_NE(screen->FindObjectByName(name), nullptr) << name << "\n" << m_log.Text();
    auto* champion = dynamic_cast<NPCEntity*>(screen->FindObjectByName("fenmok"));
    ASSERT_NE(champion, nullptr) << m_log.Text();
    auto* boss = champion->FindComponent<CardHouseBossBehavior>();
    ASSERT_NE(boss, nullptr);
    StepFrames(2);
    EXPECT_EQ(champion->GetNPCComponent().m_dialogKey, nullptr) << "his own line until the regulars are beaten";
    // The house's regulars are in the sample card data; their wins open the champion.
    for (const char* regular : {"boy", "fiposk", "horseAdventurer"}) {
        const int32 battle = DialogueTriggers::FindCardBattle(regular);
        ASSERT_GE(battle, 0) << regular;
        g_saveSlot.SetCardBattleWon(uint32(battle));
    }
    StepFrames(2);
    EXPECT_STREQ(champion->GetNPCComponent().m_dialogKey, "NPC_fenmok_challenge_01");

    // The challenge's trigger seats him with the trapdoor show; his seated line deals the cards.
    champion->GetNPCComponent().TalkNow("NPC_fenmok_challenge_01");
    for (int32 i = 0; i < 8 && !DialogueManager::GetInstance().IsFinished(); ++i) {
        if (!WaitForLine()) break;
        ConfirmLine();
    }
    int32 frames = 0;
    while (boss->GetState() != CardHouseBossBehavior::kState_Seated && frames < 600) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(boss->GetState(), CardHouseBossBehavior::kState_Seated) << m_log.Text();
    EXPECT_TRUE(boss->HasSwitchedLayers());
    for (int32 i = 0; i < 8 && !DialogueManager::GetInstance().IsFinished(); ++i) {
        if (!WaitForLine()) break;
        ConfirmLine();
    }
    StepFrames(5);
    // The trigger finds his battle in the card data and the match starts at the table: the level
    // freezes around it once the king sits.
    EXPECT_EQ(m_log.Text().find("the card data has no battle \"fenmok\""), std::string::npos) << m_log.Text();
    EXPECT_EQ(m_log.Text().find("no card match could be made"), std::string::npos) << m_log.Text();
    ASSERT_NE(DialogueManager::GetInstance().GetCardMatch(), nullptr);
    for (int32 i = 0; i < 600 && gkWorld::GetInstance()->GetPauseState() != gkWorld::kPause_Card; ++i) Frame();
    EXPECT_EQ(gkWorld::GetInstance()->GetPauseState(), gkWorld::kPause_Card) << m_log.Text();
}

struct ChallengerCase {
    int32 house;
    const char* name;
};

struct ChampionCase {
    int32 house;
    const char* talker;
    /// Who ends at the table, and in which state: the dogs stay in their stack.
    std::vector<const char*> seated;
    int32 seatState;
    const char* regulars[3];
    const char* challenge;
};

class CardHouseChampionTest : public CardHouseSampleTest, public ::testing::WithParamInterface<ChampionCase> {};

TEST_P(CardHouseChampionTest, OnceTheRegularsAreBeatenHisChallengeSeatsHimAndDealsTheCards) {
    // Each later house's seating show (the alchemist's lever and table, the dogs' run to their
    // seats, the lanterns) ends at the table with the champion's seated line, whose trigger
    // starts his match.
    const ChampionCase& c = GetParam();
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(c.house, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), c.house) << m_log.Text();
    auto* talker = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName(c.talker));
    ASSERT_NE(talker, nullptr) << m_log.Text();
    std::vector<CardHouseBossBehavior*> bosses;
    for (const char* name : c.seated) {
        auto* npc = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName(name));
        ASSERT_NE(npc, nullptr) << name << "\n" << m_log.Text();
        bosses.push_back(npc->FindComponent<CardHouseBossBehavior>());
        ASSERT_NE(bosses.back(), nullptr) << name;
    }
    for (const char* regular : c.regulars) {
        const int32 battle = DialogueTriggers::FindCardBattle(regular);
        ASSERT_GE(battle, 0) << regular;
        g_saveSlot.SetCardBattleWon(uint32(battle));
    }
    StepFrames(2);
    ASSERT_STREQ(talker->GetNPCComponent().m_dialogKey, c.challenge);
    talker->GetNPCComponent().TalkNow(c.challenge);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    for (int32 i = 0; i < 30 * 60 && !dialogue.GetCardMatch(); ++i) {
        if (IsLineTyped())
            ConfirmLine();
        else
            Frame();
    }
    for (size_t i = 0; i < bosses.size(); ++i) EXPECT_EQ(bosses[i]->GetState(), c.seatState) << c.seated[i];
    EXPECT_EQ(m_log.Text().find("the card data has no battle"), std::string::npos) << m_log.Text();
    ASSERT_NE(dialogue.GetCardMatch(), nullptr) << m_log.Text();
}

INSTANTIATE_TEST_SUITE_P(SampleHouses, CardHouseChampionTest,
                         ::testing::Values(ChampionCase{GAMESTATE_ZVK_WORLD2_CARD_1,
                                                        "vudi",
                                                        {"vudi"},
                                                        CardHouseBossBehavior::kState_Seated,
                                                        {"smiths", "mospom", "moleMinion"},
                                                        "NPC_vudi_challenge_01"},
                                           ChampionCase{GAMESTATE_ZVK_WORLD3_CARD_1,
                                                        "dog0",
                                                        {"dog0", "dog1", "dog2"},
                                                        CardHouseBossBehavior::kState_Seat,
                                                        {"lashet", "nusink", "hampuf"},
                                                        "NPC_dogs_challenge_01"},
                                           ChampionCase{GAMESTATE_ZVK_WORLD4_CARD_1,
                                                        "zavodo",
                                                        {"zavodo"},
                                                        CardHouseBossBehavior::kState_Seated,
                                                        {"tilmal", "red", "tospel"},
                                                        "NPC_zavodo_challenge_01"}),
                         [](const ::testing::TestParamInfo<ChampionCase>& info) {
                             return "House" + std::to_string(info.param.house);
                         });

class CardHouseChallengerTest : public CardHouseSampleTest, public ::testing::WithParamInterface<ChallengerCase> {};

TEST_P(CardHouseChallengerTest, TalkedToWithUpHeStartsHisMatch) {
    // Each house is entered through the game flow; a challenger's talk names his battle, which the
    // sample card data must hold, or the talk ends with no match and the house cannot be played.
    const int32 house = GetParam().house;
    const char* name = GetParam().name;
    LoadMenuAssets();
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(house, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), house) << m_log.Text();
    EXPECT_EQ(m_log.Text().find("is missing"), std::string::npos) << m_log.Text();
    tbActor* hero = Screen()->FindActorByType(1);
    ASSERT_NE(hero, nullptr);
    // Entered straight, as from the developer menu, with no card screen before it: the card data
    // is not loaded until a talk asks for a battle.
    g_cardData.Release();
    ASSERT_FALSE(g_cardData.IsLoaded());
    auto* challenger = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName(name));
    ASSERT_NE(challenger, nullptr);
    // The hero walks up to him by the keyboard (a patrolling challenger keeps moving) and
    // presses Up once he stands in the talk zone; each line is confirmed as it is typed.
    NPCComponent& talk = challenger->GetNPCComponent();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    bool talked = false;
    int32 held = 0;
    for (int32 i = 0; i < 30 * 60 && !dialogue.GetCardMatch(); ++i) {
        const bool busy = dialogue.IsRunning() || talk.IsTalking();
        const bool close = talk.IsInTalkZone(hero->GetPosition());
        const int32 towards =
            challenger->GetPosition().x > hero->GetPosition().x ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
        const int32 wanted = busy || close ? 0 : towards;
        if (held != wanted) {
            if (held) m_input.Key(held, false);
            if (wanted) m_input.Key(wanted, true);
            held = wanted;
        }
        if (IsLineTyped()) {
            talked = true;
            ConfirmLine();
        } else if (!busy && close && i % 2 == 0) {
            Press(SDL_SCANCODE_UP);
        } else {
            Frame();
        }
    }
    if (held) m_input.Key(held, false);
    EXPECT_TRUE(talked);
    EXPECT_EQ(m_log.Text().find("the card data has no battle"), std::string::npos) << m_log.Text();
    ASSERT_NE(dialogue.GetCardMatch(), nullptr) << m_log.Text();
    for (int32 i = 0; i < 20 * 60 && gkWorld::GetInstance()->GetPauseState() != gkWorld::kPause_Card; ++i) Frame();
    ASSERT_EQ(gkWorld::GetInstance()->GetPauseState(), gkWorld::kPause_Card) << m_log.Text();
    // The board is drawn where the hall stands: the hall's floor and figures are hidden under it.
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    const int32 floor = layers ? layers->GetLayerIndex("PF") : -1;
    ASSERT_GE(floor, 0);
    EXPECT_FALSE(layers->IsLayerVisible(floor)) << "the hall's floor over the board";
    ASSERT_NE(challenger->GetAnim(), nullptr);
    EXPECT_FALSE(challenger->GetAnim()->IsVisible()) << "the challenger over the board";

    // The match is played by the keys to its result however the board fills: a turn the
    // player cannot move in ends it, and a lost one is left by the retry menu's give-up. The
    // hall comes back and the hero walks again.
    CardKeyPlayer player;
    int32 result = -1, turn = 0, stuckTurn = -1, lastState = -1, side = -1;
    for (int32 i = 0; i < 60 * 60 * 10 && dialogue.GetCardMatch(); ++i) {
        auto* match = dynamic_cast<CardInitiation*>(dialogue.GetCardMatch());
        CardGameManager* m = match ? match->GetManager() : nullptr;
        int32 key = 0;
        if (m) {
            CardAIMove move{};
            turn = m->GetTurnNumber();
            lastState = m->GetState();
            side = m->GetCurrentPlayer();
            if (m->GetState() == CardGameManager::kMatchStateChooseCard && m->GetCurrentPlayer() == 0 &&
                !CardKeyPlayer::FirstLegalMove(*m, -1, &move))
                stuckTurn = turn;
            if (m->GetState() >= CardGameManager::kMatchStateResult && result < 0) result = m->GetState();
            key = player.NextKey(*m, i);
        } else if (IsLineTyped() && i % 10 == 0) {
            key = kConfirmKey;
        }
        key ? Press(key) : Frame();
    }
    EXPECT_EQ(dialogue.GetCardMatch(), nullptr) << "the match never ended; at turn " << turn << " in state "
                                                << lastState << " with side " << side << " to move";
    EXPECT_GE(result, int32(CardGameManager::kMatchStateResult));
    EXPECT_EQ(stuckTurn, -1) << "a turn began with no legal move for the player";
    for (int32 i = 0; i < 30 * 60 && !dialogue.IsFinished(); ++i) IsLineTyped() ? Press(kConfirmKey) : Frame();
    StepFrames(30);
    EXPECT_EQ(gkWorld::GetInstance()->GetPauseState(), gkWorld::kPause_None);
    EXPECT_TRUE(layers->IsLayerVisible(floor)) << "the hall comes back";
    EXPECT_TRUE(challenger->GetAnim()->IsVisible());
    const f32 before = hero->GetPosition().x;
    m_input.Key(SDL_SCANCODE_LEFT, true);
    for (int32 i = 0; i < 40; ++i) Frame();
    m_input.Key(SDL_SCANCODE_LEFT, false);
    EXPECT_LT(hero->GetPosition().x, before - 0.5f) << "the hero walks the hall again";
}

INSTANTIATE_TEST_SUITE_P(SampleHouses, CardHouseChallengerTest,
                         ::testing::Values(ChallengerCase{GAMESTATE_ZVK_WORLD1_CARD_1, "hampuf"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD1_CARD_1, "fireBlob"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD1_CARD_1, "tilmal"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD1_CARD_1, "tospel"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD1_CARD_1, "kid"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD2_CARD_1, "smiths"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD3_CARD_1, "lashet"},
                                           ChallengerCase{GAMESTATE_ZVK_WORLD4_CARD_1, "red"}),
                         [](const ::testing::TestParamInfo<ChallengerCase>& info) {
                             return "House" + std::to_string(info.param.house) + "_" + info.param.name;
                         });

TEST_F(CardHouseSampleTest, TheSampleHousesMerchantKeepsTheCardShop) {
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_WORLD1_CARD_1, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_CARD_1)) << m_log.Text();
    auto* merchant = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName("relicGuy"));
    ASSERT_NE(merchant, nullptr) << m_log.Text();
    ShopMenu* shop = merchant->GetNPCComponent().GetShop();
    ASSERT_NE(shop, nullptr) << m_log.Text();
    EXPECT_EQ(shop->GetCurrencyMode(), ShopMenu::kCurrency_Card);
    shop->Open();
    for (int32 i = 0; i < 120 && shop->GetState() != ShopMenu::kState_Browsing; ++i) Frame();
    ASSERT_EQ(shop->GetState(), ShopMenu::kState_Browsing) << m_log.Text();
    ASSERT_NE(shop->GetEntry(0), nullptr);
    EXPECT_EQ(shop->GetEntry(0)->GetItemType(), 171) << "the first group's pack";
    EXPECT_EQ(shop->GetEntry(0)->GetPrice(), 400);
}

TEST_F(CardHouseSampleTest, TheBarkeepsRoundIgnoresHisTriggerOnceItIsUnderWay) {
    using J = JuiceRoundBehavior;
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_WORLD1_CARD_1, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_CARD_1)) << m_log.Text();
    auto* barkeep = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName("barkeep"));
    ASSERT_NE(barkeep, nullptr) << m_log.Text();
    auto* round = barkeep->FindComponent<J>();
    ASSERT_NE(round, nullptr);
    StepFrames(2);
    const auto talk = [&] {
        barkeep->GetNPCComponent().TalkNow("NPC_barkeep_01");
        for (int32 i = 0; i < 4 && !DialogueManager::GetInstance().IsFinished(); ++i) {
            if (!WaitForLine()) break;
            ConfirmLine();
        }
    };
    talk();
    std::vector<int32> trace;
    bool talkedAgain = false;
    for (int32 frame = 0; frame < 30 * 60 && round->GetState() != J::kState_Reward; ++frame) {
        Frame();
        if (trace.empty() || trace.back() != round->GetState()) trace.push_back(round->GetState());
        if (!talkedAgain && round->GetState() == J::kState_Crowd && round->GetStateMachine().GetTimeInState() > 2.0f) {
            // The patrons are coming in: the barkeep's trigger again neither restarts nor holds the round.
            talkedAgain = true;
            talk();
            const int32 state = round->GetState();
            EXPECT_TRUE(state > J::kState_Crowd ||
                        (state == J::kState_Crowd && round->GetStateMachine().GetTimeInState() > 2.0f))
                << "state " << state;
            if (trace.back() != state) trace.push_back(state);
        }
    }
    ASSERT_TRUE(talkedAgain) << m_log.Text();
    EXPECT_EQ(trace, (std::vector<int32>{J::kState_Crowd, J::kState_Barrels, J::kState_Drink, J::kState_BarrelsLeave,
                                         J::kState_Reward}));
}

}  // namespace

}  // namespace CardHouseTests
