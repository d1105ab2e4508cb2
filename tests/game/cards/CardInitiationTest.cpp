// The in-level card match runner on a fake level: the walk to the seat, the fades, the match
// it plays, the way back, the after-match dialogue and the payout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "DialogueTestScope.h"
#include "framework/SaveManager.h"
#include "SaveSlotScope.h"
#include "app/tbGameFlowTransitionFade.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameManager.h"
#include "cards/CardInitiation.h"
#include "cards/CardMatchLevel.h"
#include "core/tbHash.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueTriggers.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "system/tbAchievements.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"

namespace CardInitiationTests {

namespace {

constexpr f32 kStep = 1.0f / 30.0f;

/// A level that only remembers what it was asked.
class FakeCardLevel : public CardMatchLevel {
public:
    struct Coin {
        tbVector3 at;
        f32 launch;
    };

    bool HasLevel() const override { return true; }
    tbVector3 GetPlayerPosition() const override { return player; }
    int32 GetKingState() const override { return kingState; }
    f32 GetKingTimeInState() const override { return kingTime; }
    void MoveKingTo(const tbVector3& target, const tbVector3& second) override {
        walks.push_back(target);
        walks.push_back(second);
    }
    int32 FindMarkers(uint32 nameHash, Marker* out, int32 capacity) const override {
        int32 n = 0;
        for (const auto& m : markers)
            if (tbHash::HashString(m.first.c_str()) == nameHash && n < capacity) out[n++] = m.second;
        return n;
    }
    void FacePlayersToTalker() override { ++faced; }
    void UpdatePlayers(f32) override { ++playerUpdates; }
    void SetAllActiveFlag() override { activeFlag = true; }
    uint32 GetLightColor() const override { return 0xFF8040C0u; }
    void SetLightColor(uint32 colour) override { lights.push_back(colour); }
    void SetFrozen(bool on, tbComponent*) override { frozen = on; }
    void StopMusic() override { music = false; }
    void PlayLevelMusic() override { music = true; }
    void EndDarkMode() override {}
    bool GetChampionBeaten(bool* beaten) const override {
        *beaten = championBeaten;
        return hasHouse;
    }
    void RefreshCardHouseProgress() override { ++refreshes; }
    const char* GetDefeatedDialogue() const override { return "NPC_w1_defeated_01"; }
    bool AreAllHousesCleared() const override { return false; }
    void ReturnToChampionMarker(tbComponent*) override { returned = true; }
    void DropCrownCoin(const tbVector3& at, f32 launch) override { coins.push_back({at, launch}); }
    void OnCoinsCredited() override {}
    void AddMoney(int32 amount) override { money += amount; }
    void SpendMoney(int32 amount) override { money -= amount; }
    void PlaySound(int32 eventId) override { sounds.push_back(eventId); }
    void DefeatPlayer() override { defeated = true; }
    void UpdateCardCountPrompt() override {}
    uint64 GetStageMask() const override { return stageMask; }

    tbVector3 player{0.0f, 0.0f, 0.0f};
    int32 kingState = 0;
    f32 kingTime = 0.0f;
    std::vector<std::pair<std::string, Marker>> markers;
    std::vector<tbVector3> walks;
    std::vector<uint32> lights;
    std::vector<Coin> coins;
    std::vector<int32> sounds;
    int32 faced = 0, playerUpdates = 0, refreshes = 0, money = 0;
    bool frozen = false, music = true, activeFlag = false, returned = false, defeated = false;
    bool hasHouse = false, championBeaten = false;
    uint64 stageMask = uint64(1) << 5;
};

struct Battles {
    int32 duel = -1, fire = -1, silent = -1, final = -1;
    std::vector<uint8> bytes;
};

/// Without the final battle its rows keep their place under another name.
Battles MakeBattles(bool withFinal) {
    Battles b;
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);
    const auto battle = [](const char* name) {
        tbCardDataWriter::Battle r;
        r.name = name;
        r.afterMatchDialogues[0] = "after_won";
        r.afterMatchDialogues[1] = "after_lost";
        r.afterMatchDialogues[2] = "after_draw";
        r.record.board = 2;
        r.record.firstSide = 0;
        r.record.opponentDeck = 2;
        r.record.opponentProfile = 2;
        r.record.gemCount = 2;
        r.record.m_gemStartPos[0] = -1;
        r.record.randomSeed = 3;
        r.record.coinBit = 255;
        r.record.playerDeck = 1;
        return r;
    };
    b.duel = w.AddBattle(battle("tableDuel"));
    b.fire = w.AddBattle(battle("fireMospomRematch"));
    tbCardDataWriter::Battle silent = battle("quietDuel");
    silent.afterMatchDialogues[2] = "";
    b.silent = w.AddBattle(silent);
    b.final = w.AddBattle(battle("cardia2"));
    b.bytes = w.Build();
    // The card data finds battles by the hash of their names.
    const uint32 from = tbHash::HashString("cardia2"), to = tbHash::HashString("xardia2");
    for (size_t i = 0; !withFinal && i + sizeof from <= b.bytes.size(); i += sizeof from)
        if (std::memcmp(&b.bytes[i], &from, sizeof from) == 0) std::memcpy(&b.bytes[i], &to, sizeof to);
    CardDataFormat::kMark.Sign(b.bytes.data(), uint32(b.bytes.size()));
    return b;
}

struct Scope {
    /// Null when another scope runs the input system.
    std::unique_ptr<tbInputTestScope> input;
    Battles battles;
    CardDataScope data{battles.bytes};
    SaveSlotScope slot;
    FakeCardLevel level;
    explicit Scope(bool ownInput = true, bool withFinal = true)
        : input(ownInput ? new tbInputTestScope() : nullptr), battles(MakeBattles(withFinal)) {
        CardMatchLevel::Install(&level);
        tbRandom::Seed(9);
    }
    ~Scope() {
        CardMatchLevel::Install(nullptr);
        g_cardSeatMarkerName = nullptr;
        g_enemyCardDuel = false;
        tbFont::FreeAll();
    }
};

/// Frames until `done` holds; false past the limit.
template <typename F>
bool RunUntil(Scope& s, CardInitiation& runner, F done, int32 limit = 600) {
    for (int32 i = 0; i < limit; ++i) {
        if (done()) return true;
        if (s.input) s.input->Frame();
        runner.Update(kStep);
    }
    return done();
}

/// Ends the running match at once with the result.
void EndMatch(Scope& s, CardInitiation& runner, int32 result) {
    CardGameManager* m = runner.GetManager();
    ASSERT_NE(m, nullptr);
    m->m_matchResult = result;
    m->GetStateMachine().SetState(CardGameManager::kMatchStateLeave);
    ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.GetState() == CardInitiation::kState_Return; }));
}

}  // namespace

TEST(CardInitiation, AMatchRunsFromTheSeatBackToTheLevel) {
    Scope s;
    s.level.markers.push_back({"chair", {{4.0f, 1.0f, 0.0f}, -1.0f}});
    s.level.markers.push_back({"chair", {{2.0f, 5.0f, 0.0f}, 1.0f}});  // too high above the player
    CardInitiation runner(s.battles.duel, "tableDuel");
    runner.Update(0.0f);
    EXPECT_FALSE(runner.IsDone()) << "not started yet";
    runner.Start();
    runner.Update(kStep);
    ASSERT_EQ(runner.GetState(), CardInitiation::kState_Match);
    EXPECT_FALSE(runner.IsDone());
    EXPECT_FALSE(s.level.music);

    // The king walks to the nearest seat and turns toward its facing; the fade waits for him.
    ASSERT_TRUE(runner.IsWalkStarted());
    ASSERT_EQ(s.level.walks.size(), 2u);
    EXPECT_FLOAT_EQ(s.level.walks[0].x, 4.0f);
    EXPECT_FLOAT_EQ(s.level.walks[1].x, 0.0f);
    for (int32 i = 0; i < 10; ++i) runner.Update(kStep);
    EXPECT_EQ(runner.GetFade(0)->GetElapsed(), 0.0f);
    EXPECT_FALSE(runner.IsPaused());
    s.level.kingState = 158;
    s.level.kingTime = 0.3f;

    // Seated: the level freezes, the light darkens and the match opens once the fade is over.
    runner.Update(kStep);
    EXPECT_TRUE(s.level.frozen);
    ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.GetManager() != nullptr; }));
    ASSERT_FALSE(s.level.lights.empty());
    EXPECT_EQ(s.level.lights.back() & 0x00FFFFFFu, 0u) << "blended to black";
    EXPECT_EQ(runner.GetManager()->GetBattleIndex(), s.battles.duel);
    EXPECT_TRUE(runner.GetManager()->IsComputerSide(1));
    EXPECT_FALSE(runner.GetManager()->IsComputerSide(0));

    // A second start changes nothing while the match runs.
    CardGameManager* running = runner.GetManager();
    runner.Start();
    runner.Update(kStep);
    EXPECT_EQ(runner.GetManager(), running);
    EXPECT_EQ(runner.GetState(), CardInitiation::kState_Match);

    EndMatch(s, runner, CardInitiation::kResult_Lost);
    ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.IsDone(); }));
    EXPECT_EQ(runner.GetManager(), nullptr);
    EXPECT_FALSE(s.level.frozen);
    EXPECT_TRUE(s.level.music);
    EXPECT_TRUE(s.level.activeFlag);
    EXPECT_STREQ(runner.GetResultKey(), "after_lost");
}

TEST(CardInitiation, WithoutASeatInReachTheFadeBeginsAtOnce) {
    const struct {
        const char* name;
        const char* seatName;  // g_cardSeatMarkerName
        const char* marker;
        tbVector3 at;
        bool walks;
    } cases[] = {
        {"no marker", nullptr, "bench", {1.0f, 0.0f, 0.0f}, false},
        {"too far aside", nullptr, "chair", {9.7f, 0.0f, 0.0f}, false},
        {"too high", nullptr, "chair", {1.0f, 3.3f, 0.0f}, false},
        {"just in reach", nullptr, "chair", {-9.5f, 3.1f, 0.0f}, true},
        {"the boss's seat", "boss_chair", "boss_chair", {2.0f, 0.0f, 0.0f}, true},
        {"a chair while the boss talks", "boss_chair", "chair", {2.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scope s;
        g_cardSeatMarkerName = c.seatName;
        s.level.markers.push_back({c.marker, {c.at, 1.0f}});
        CardInitiation runner(s.battles.duel, "tableDuel");
        runner.Update(0.0f);
        runner.Start();
        runner.Update(kStep);
        runner.Update(kStep);
        EXPECT_EQ(runner.IsWalkStarted(), c.walks);
        EXPECT_EQ(runner.GetFade(0)->GetElapsed() > 0.0f, !c.walks);
    }
}

TEST(CardInitiation, AfterMatchDialogueFollowsResultAndFirstWin) {
    Scope s;
    const Battles& b = s.battles;
    const struct {
        const char* name;
        int32 battle;
        int32 result;
        bool firstWin;
        const char* dialogue;
    } cases[] = {
        {"first win", b.duel, CardInitiation::kResult_Won, true, "after_won"},
        {"repeat win", b.duel, CardInitiation::kResult_Won, false, nullptr},
        {"repeat win of the fire rematch", b.fire, CardInitiation::kResult_Won, false, "after_won"},
        {"loss", b.duel, CardInitiation::kResult_Lost, false, "after_lost"},
        {"draw", b.duel, CardInitiation::kResult_Draw, true, "after_draw"},
        {"a word of 0", b.silent, CardInitiation::kResult_Draw, true, nullptr},
        {"no battle", -1, CardInitiation::kResult_Won, true, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = CardInitiation::AfterMatchDialogue(c.battle, c.result, c.firstWin);
        if (c.dialogue)
            EXPECT_STREQ(got, c.dialogue) << c.name;
        else
            EXPECT_EQ(got, nullptr) << c.name;
    }
    EXPECT_EQ(CardInitiation::OpeningSound("vudi"), 716);
    EXPECT_EQ(CardInitiation::OpeningSound("hontatPuzzle2"), 717);
    EXPECT_EQ(CardInitiation::OpeningSound("tableDuel"), 715);
    EXPECT_EQ(CardInitiation::OpeningSound(nullptr), 715);
}

TEST(CardInitiation, BeatingTheHouseChampionReturnsToTheWinMarker) {
    Scope s;
    s.level.hasHouse = true;
    CardInitiation runner(s.battles.duel, "tableDuel");
    runner.Update(0.0f);
    runner.Start();
    ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.GetManager() != nullptr; }));
    g_saveSlot.SetCardBattleWon(uint32(s.battles.duel));
    s.level.championBeaten = true;
    EndMatch(s, runner, CardInitiation::kResult_Won);
    EXPECT_TRUE(s.level.returned);
    EXPECT_TRUE(g_sessionManager.GetCardHouseWord() & SessionManager::kCardHouse_ChampionBeaten)
        << "the house's NPCs learn that their champion fell";
    EXPECT_EQ(s.level.refreshes, 1) << "a first win refreshes the house's progress";
    EXPECT_STREQ(runner.GetResultKey(), "NPC_w1_defeated_01") << "instead of the win dialogue";
}

TEST(CardInitiation, GivingUpAnEnemyDuelEndsTheLevelAsADeath) {
    const struct {
        bool duel;
        int32 choice;
        bool death;
    } cases[] = {
        {true, CardInitiation::kGiveUpChoice, true}, {false, CardInitiation::kGiveUpChoice, false}, {true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duel " << c.duel << " choice " << c.choice);
        Scope s;
        g_enemyCardDuel = c.duel;
        CardInitiation runner(s.battles.duel, "tableDuel");
        runner.Update(0.0f);
        runner.Start();
        ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.GetManager() != nullptr; }));
        EndMatch(s, runner, CardInitiation::kResult_Lost);
        runner.GetManager()->m_promptChoice = c.choice;
        ASSERT_TRUE(RunUntil(s, runner, [&] { return runner.IsDone(); }));
        EXPECT_EQ(s.level.defeated, c.death);
        EXPECT_EQ(s.level.music, !c.death) << "a death never goes back to the level's music";
    }
}

TEST(CardInitiation, PayoutDropsCoinsPaysMoneyAndSaves) {
    const struct {
        const char* name;
        int32 coins, coinBit, money;
        uint32 bitsAfter;
        int32 moneyAfter;
        std::vector<int32> sounds;
    } cases[] = {
        {"three coins from bit 1", 3, 1, 0, 0xEu, 0, {}},
        {"no coin bit", 2, -1, 50, 0u, 50, {287}},
        {"bits beyond 31 set nothing", 3, 30, -20, 0xC0000000u, -20, {383}},
        {"no coin bit at all", 1, 255, 0, 0u, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scope s;
        CardInitiation runner(s.battles.duel, "tableDuel");
        runner.m_coins = c.coins;
        runner.m_coinBit = c.coinBit;
        runner.m_money = c.money;
        runner.m_result = CardInitiation::kResult_Lost;
        const uint32 coinsBefore = g_saveSlot.uCoinCollectables;
        runner.Payout(true);
        EXPECT_EQ(g_saveSlot.rStageCollectables[5], c.bitsAfter);
        EXPECT_EQ(g_saveSlot.uCoinCollectables, coinsBefore + uint32(c.coins));
        EXPECT_EQ(s.level.money, c.moneyAfter);
        EXPECT_EQ(s.level.sounds, c.sounds);
        ASSERT_EQ(s.level.coins.size(), size_t(c.coins));
        EXPECT_FLOAT_EQ(s.level.coins[0].launch, c.money > 0 ? 0.8f : 0.0f);
    }

    // Three coins land 2.4 apart, centred on the player and 2.8 above him.
    Scope s;
    s.level.player = tbVector3(10.0f, 2.0f, 0.0f);
    CardInitiation runner(s.battles.duel, "tableDuel");
    runner.m_coins = 3;
    runner.Payout(false);
    ASSERT_EQ(s.level.coins.size(), 3u);
    const f32 xs[] = {7.6f, 10.0f, 12.4f};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.level.coins[size_t(i)].at.x, xs[i], 1e-4f);
        EXPECT_FLOAT_EQ(s.level.coins[size_t(i)].at.y, 4.8f);
    }
    EXPECT_TRUE(s.level.sounds.empty()) << "no sounds asked";
}

TEST(CardInitiation, ACardTriggerOfTheDialogueStartsTheMatch) {
    DialogueTestScope dialogue;
    ASSERT_TRUE(dialogue.Ok()) << dialogue.Error();
    Scope s(false);
    DialogueHooks& hooks = DialogueHooks::Get();
    const DialogueHooks saved = hooks;
    hooks.getCardBattleName = [](int32 index) -> const char* {
        return index < g_cardData.GetBattleCount() ? g_cardData.GetBattle(index).GetName() : nullptr;
    };
    hooks.createCardMatch = &CardInitiation::Create;
    DialogueManager& dm = DialogueManager::GetInstance();
    DialogueTriggers::HandleEndTrigger(dm, "TriggerCard_tableDuel");
    auto* runner = dynamic_cast<CardInitiation*>(dm.GetCardMatch());
    ASSERT_NE(runner, nullptr);
    runner->Update(kStep);
    EXPECT_EQ(runner->GetState(), CardInitiation::kState_Match);
    EXPECT_FALSE(dm.IsFinished()) << "the dialogue waits for the match";
    dm.SetCardMatch(nullptr);
    hooks = saved;
}

namespace {
std::vector<int32> s_cardInitiationFeats;
void CardInitiationRecordFeat(int32 index, const tbAchievements::Record*, float) {
    s_cardInitiationFeats.push_back(index);
}
}  // namespace

TEST(CardInitiation, TheBattlesFeatNeedsTheFinalBattleAndEveryCountedWin) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &CardInitiationRecordFeat);
    const auto payWin = [](bool withFinal, bool allWon) {
        Scope s(true, withFinal);
        const int32 final = g_cardData.FindBattleIndex("cardia2");
        const int32 last = final >= 0 ? final : g_cardData.GetBattleCount() - 1;
        for (int32 i = 1; i <= last; ++i) {
            const char* name = g_cardData.GetBattle(i).GetName();
            const bool counted =
                !std::strstr(name, "teacher") && !std::strstr(name, "fireMospom") && !std::strstr(name, "challenge");
            if (allWon || !counted || i != last - 1) g_saveSlot.SetCardBattleWon(uint32(i));
        }
        s_cardInitiationFeats.clear();
        CardInitiation runner(s.battles.duel, "tableDuel");
        runner.m_result = CardInitiation::kResult_Won;
        runner.Payout(true);
        return std::find(s_cardInitiationFeats.begin(), s_cardInitiationFeats.end(), 96) != s_cardInitiationFeats.end();
    };
    EXPECT_TRUE(payWin(true, true));
    EXPECT_FALSE(payWin(true, false)) << "one counted battle is missing";
    EXPECT_FALSE(payWin(false, true)) << "no final battle, no range to have won";
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

}  // namespace CardInitiationTests
