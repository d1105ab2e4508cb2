// The hesmalin's later endings over the sample data through the game flow, with the dialogue
// tables the game loads at boot: beaten in her tower top, each campaign's ending runs from her
// first defeat to its last state, its lines read one by one with the confirm button as a player
// reads them, and the steps that wait on a line (her recovery, her turns, the lines that close
// by themselves) are timed against the line shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StatePath.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/HesmalinBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleHesmalinEndings.h"
#include "tbTestFrame.h"

namespace HesmalinEndingScenesTests {

namespace {

using B = HesmalinBoss;
/// A state she never takes: a scene read to it goes on until she leaves.
constexpr int32 kNoState = -1;

class HesmalinEndingScenesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    void TearDown() override {
        SampleGameTest::TearDown();
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    }

    /// Frames with input until she is in `state`, whose own words are left unread; every line
    /// shown before is confirmed once it is fully typed. The states she passed, in order.
    std::vector<int32> ReadScene(B* boss, tbActorWatch& watch, int32 state, f32 seconds) {
        std::vector<int32> path;
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
            if (boss->GetState() == state) break;
            if (IsLineTyped()) {
                Press(kConfirmKey);
            } else {
                Frame();
            }
        }
        return path;
    }
    /// Her tower top in a campaign: her intro read through, her fight and blows to her first
    /// defeat; null (with the failure said) when she is not beaten.
    B* BeatenInTheTower(uint32 campaign, std::unique_ptr<tbActorWatch>* watch) {
        BuildHeroes();
        g_saveSlot.uPlayerType = campaign;
        // As a file of the campaign starts: its lines are the campaign hero's.
        g_sessionManager.SetPlayersHero();
        B* boss = static_cast<B*>(EnterAndFindOne(GAMESTATE_TOWER_OF_END_4, B::kTypeKey, kFrame));
        if (!boss) return nullptr;
        watch->reset(new tbActorWatch(boss));
        EndHeroIntro();
        const std::vector<int32> intro = ReadScene(boss, **watch, B::kState_Choose, 60.0f);
        EXPECT_EQ(boss->GetState(), B::kState_Choose) << StatePath::Text(intro);
        if (!(*watch)->Get() || boss->GetState() != B::kState_Choose) return nullptr;
        for (int32 i = 0; i < 600 && (*watch)->Get() && boss->GetState() != EnemyEntity::kState_Death; ++i) {
            boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, boss->GetPosition(), 1.0f, 1.0f), 0);
            StepFrames(6);
        }
        EXPECT_EQ(boss->GetState(), EnemyEntity::kState_Death);
        return boss->GetState() == EnemyEntity::kState_Death ? boss : nullptr;
    }
    /// A hero whose entrance waits in its pose for a press (the reaper's) gets one, as a player
    /// would give it.
    static void EndHeroIntro() {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
        auto* hero = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
        if (!hero) return;
        for (int32 i = 0; i < 180 && hero->GetPlayerState() != Player::kPlayerState_EnterJumpIn; ++i) StepFrames(1);
        if (hero->GetPlayerState() != Player::kPlayerState_EnterJumpIn) return;
        StepFrames(90);
        hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
        StepFrames(1);
        hero->SetScriptedInput(Player::kScripted_JumpPressed, false);
    }
    /// Frames without input until the dialogue shows its last line as revealed (the moment her
    /// scene counts from); false when it does not within 10 s.
    static bool UntilLastLineShown() {
        const DialogueManager& dialogue = DialogueManager::GetInstance();
        auto shown = [&] { return dialogue.IsRunning() && dialogue.IsOnLastLine() && dialogue.IsLineRevealed(); };
        for (int32 i = 0; i < 600 && dialogue.IsRunning() && !shown(); ++i) StepFrames(1);
        return shown();
    }
    /// Frames without input while she stays in `state` and its dialogue runs, at most `seconds`;
    /// `each` sees the seconds so far after every frame. The seconds it took.
    template <typename Fn>
    static f32 SecondsInState(B* boss, int32 state, f32 seconds, Fn each) {
        const DialogueManager& dialogue = DialogueManager::GetInstance();
        int32 frames = 0;
        while (frames < int32(seconds * 60.0f) && boss->GetState() == state && dialogue.IsRunning()) {
            StepFrames(1);
            ++frames;
            each(f32(frames) * kFrame);
        }
        return f32(frames) * kFrame;
    }
};

TEST_F(HesmalinEndingScenesTest, TheAlchemistsRiseAndFlashesCloseTheirLastLinesByThemselves) {
    std::unique_ptr<tbActorWatch> watched;
    B* boss = BeatenInTheTower(kPlayerType_Devove, &watched);
    ASSERT_NE(boss, nullptr);
    tbActorWatch& watch = *watched;
    std::vector<int32> path = ReadScene(boss, watch, 58, 90.0f);
    ASSERT_EQ(boss->GetState(), 58) << StatePath::Text(path);
    DialogueManager& dialogue = DialogueManager::GetInstance();

    // He rises: 0.3 s after his last line is fully shown the fenmok ruzeze runs home, and 4.0 s
    // after it the line closes by itself. (She counts from the update after the one that
    // showed it.)
    ASSERT_TRUE(ConfirmLine());
    ASSERT_TRUE(UntilLastLineShown());
    tbActor* fenmok = boss->GetEndingActor(0);
    ASSERT_NE(fenmok, nullptr);
    tbAnimComponent* fenmokAnim = fenmok->FindComponent<tbAnimComponent>();
    ASSERT_NE(fenmokAnim, nullptr);
    EXPECT_FALSE(fenmokAnim->IsPlaying("run"));
    // He has risen by then, so the update that closes the line also goes on to her words.
    f32 ranAt = -1.0f;
    const f32 closedAt = SecondsInState(boss, 58, 5.0f, [&](f32 clock) {
        if (ranAt < 0.0f && fenmokAnim->IsPlaying("run")) ranAt = clock;
    });
    EXPECT_NEAR(ranAt, 0.3f + 0.5f * kFrame, kFrame);
    EXPECT_NEAR(closedAt, 4.0f + 0.5f * kFrame, kFrame);
    ASSERT_EQ(boss->GetState(), 59);
    path.push_back(59);

    // Her one line: the white flashes wait until it is fully shown, and it closes 1.7 s after.
    ASSERT_TRUE(UntilLastLineShown());
    EXPECT_EQ(boss->GetFlashDrawCount(), 0);
    EXPECT_NEAR(SecondsInState(boss, 59, 3.0f, [](f32) {}), 1.7f + 0.5f * kFrame, kFrame);
    EXPECT_FALSE(dialogue.IsRunning());
    EXPECT_GT(boss->GetFlashDrawCount(), 0);

    const std::vector<int32> rest = ReadScene(boss, watch, 61, 20.0f);
    path.insert(path.end(), rest.begin(), rest.end());
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), 61) << StatePath::Text(path);
    EXPECT_TRUE(StatePath::InOrder(path, {4, 37, 40, 41, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}))
        << StatePath::Text(path);
}

TEST_F(HesmalinEndingScenesTest, TheReaperEndingTurnsHerOnTheRivalsCuesAndRunsToHerLaugh) {
    std::unique_ptr<tbActorWatch> watched;
    B* boss = BeatenInTheTower(kPlayerType_Devedid, &watched);
    ASSERT_NE(boss, nullptr);
    tbActorWatch& watch = *watched;
    std::vector<int32> path = ReadScene(boss, watch, 70, 60.0f);
    ASSERT_EQ(boss->GetState(), 70) << StatePath::Text(path);

    // The rival's words: on each line's cue she turns, whichever way her hover would face.
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const struct {
        const char* cue;
        bool left;
    } lines[] = {{"EFaceRight", false}, {"EFaceLeft", true}, {"EFaceRight", false}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.cue);
        ASSERT_TRUE(WaitForLine());
        ASSERT_NE(dialogue.GetCurrentEntry(), nullptr);
        EXPECT_STREQ(dialogue.GetCurrentEntry(), line.cue);
        Frame();
        EXPECT_EQ(boss->IsFacingLeft(), line.left);
        EXPECT_EQ(boss->GetState(), 70);
        ASSERT_TRUE(ConfirmLine());
    }
    std::vector<int32> rest = ReadScene(boss, watch, 75, 30.0f);
    path.insert(path.end(), rest.begin(), rest.end());
    ASSERT_EQ(boss->GetState(), 75) << StatePath::Text(path);
    // The giant rival plays his part in the locket scenes once he is ready.
    GigaRirirBoss* giant = GigaRirirBoss::GetInstance();
    ASSERT_NE(giant, nullptr);
    giant->RequestState(GigaRirirBoss::kState_Ready);
    rest = ReadScene(boss, watch, 80, 30.0f);
    path.insert(path.end(), rest.begin(), rest.end());
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), 80) << StatePath::Text(path);
    EXPECT_TRUE(StatePath::InOrder(path, {4, 38, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}))
        << StatePath::Text(path);
}

TEST_F(HesmalinEndingScenesTest, TheKingEndingRecoversOnItsCuesAndRunsUntilSheLeaves) {
    ZovaDefines::ConditionRow rows[B::kCrowdSlots];
    for (int32 slot : {4, 5, 6}) rows[slot].bundle = tbSampleHesmalinEndings::kCourtierPath;
    struct RowsScope {
        explicit RowsScope(const ZovaDefines::ConditionRow* r) { ZovaDefines::SetConditionRows(r, B::kCrowdSlots); }
        ~RowsScope() { ZovaDefines::SetConditionRows(nullptr, 0); }
    } scope(rows);
    std::unique_ptr<tbActorWatch> watched;
    B* boss = BeatenInTheTower(kPlayerType_Zova, &watched);
    ASSERT_NE(boss, nullptr);
    tbActorWatch& watch = *watched;
    std::vector<int32> path = ReadScene(boss, watch, 39, 30.0f);
    ASSERT_EQ(boss->GetState(), 39) << StatePath::Text(path);
    ASSERT_NE(boss->GetCourtier(4), nullptr);

    // Her words: she recovers laughing on the cue "recover" and takes her own look again on
    // "recoverDone".
    DialogueManager& dialogue = DialogueManager::GetInstance();
    tbAnimComponent* anim = boss->GetMainAnim();
    ASSERT_NE(anim, nullptr);
    const struct {
        const char* cue;
        const char* playing;
    } lines[] = {{nullptr, "jewelShatterIntro"}, {"recover", "laugh"}, {"recoverDone", "idle"}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.playing);
        ASSERT_TRUE(WaitForLine());
        if (line.cue) {
            ASSERT_NE(dialogue.GetCurrentEntry(), nullptr);
            EXPECT_STREQ(dialogue.GetCurrentEntry(), line.cue);
        }
        Frame();
        EXPECT_TRUE(anim->IsPlaying(line.playing));
        EXPECT_EQ(boss->GetState(), 39);
        ASSERT_TRUE(ConfirmLine());
    }
    // The lanterns, the flashes and the crown; then she leaves the screen to the giant king.
    const std::vector<int32> rest = ReadScene(boss, watch, kNoState, 60.0f);
    path.insert(path.end(), rest.begin(), rest.end());
    // Her hand-over (67) removes her in the update that enters it.
    EXPECT_FALSE(watch.Get()) << StatePath::Text(path);
    EXPECT_TRUE(StatePath::InOrder(path, {4, 39, 63, 64, 65, 66})) << StatePath::Text(path);
}

}  // namespace

}  // namespace HesmalinEndingScenesTests
