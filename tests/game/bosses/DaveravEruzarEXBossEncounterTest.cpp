// The reaper's mirror in the king's encounter from the sample data: the staged scene plays on a
// first visit under the room's storm, the fight starts, and at 40 % the mirror hands the fight
// to the hidden reaper; a king who has beaten it comes back to the plain duel in the other room,
// fought to the coin, through the card deck's prompt, to the level's end.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "combat/AttackData.h"
#include "effects/LightningArea.h"
#include "world/tbLayerManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "menus/ItemInfoPrompt.h"
#include "player/PlayerHUD.h"
#include "tbActorWatch.h"

namespace DaveravEruzarEXBossEncounterTests {

namespace {

using Mirror = DaveravEruzarEXBoss;

class DaveravEruzarEXBossEncounterTest : public SampleGameTest {};

TEST_F(DaveravEruzarEXBossEncounterTest, TheKingsEncounterStagesTheMirrorAndItTransforms) {
    tbRandom::Seed(176);
    g_saveSlot.uPlayerType = 3;
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_DEVEDID));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Mirror*> mirrors = All<Mirror>(screen, Mirror::kTypeKey);
    ASSERT_EQ(mirrors.size(), 1u) << "the duel's mirror stays unbuilt far from its room";
    Mirror* mirror = mirrors[0];
    tbActorWatch watch(mirror);
    EXPECT_EQ(mirror->GetBossType(), 1);
    ASSERT_NE(mirror->GetReaperBoss(), nullptr);
    ASSERT_TRUE(LightningArea::HasAreaList() && LightningArea::GetFirst()) << "the room's storm";

    std::set<int32> seen;
    for (int32 i = 0; i < 60 * 30 && watch.Get() && mirror->GetState() != Mirror::kState_Idle; ++i) {
        tbGameFlow::Update(kFrameStep);
        DialogueManager::GetInstance().CloseNow();
        seen.insert(mirror->GetState());
    }
    ASSERT_EQ(mirror->GetState(), Mirror::kState_Idle);
    for (int32 state : {Mirror::kState_Scene, Mirror::kState_SceneDialogue, Mirror::kState_Darkness,
                        Mirror::kState_AfterScene, Mirror::kState_Music})
        EXPECT_TRUE(seen.count(state)) << state;
    EXPECT_NE(g_saveSlot.uProgressFlags & Mirror::kReachedBit, 0u);

    mirror->GetCombat().SetHealth(mirror->GetCombat().GetMaxHealth() * 0.35f);
    mirror->OnDamaged(AttackData());
    for (int32 i = 0; i < 60 * 6 && mirror->GetState() != Mirror::kState_Handover; ++i) {
        tbGameFlow::Update(kFrameStep);
        PlayerUtil::RefillHealthAllActive();
    }
    ASSERT_EQ(mirror->GetState(), Mirror::kState_Handover);
    tbGameFlow::Update(kFrameStep);
    EXPECT_NE(mirror->GetReaperBoss()->GetState(), DaveravEruzarBoss::kState_Parked) << "the reaper took over";
}

TEST_F(DaveravEruzarEXBossEncounterTest, AKingWhoBeatTheStagedMirrorDuelsItToTheCoin) {
    tbRandom::Seed(1760);
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uProgressFlags |= Mirror::kReachedBit | (uint64(Mirror::kBeatenBit) << 32);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_DEVEDID));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Mirror* duel = nullptr;
    Mirror* staged = nullptr;
    // The duel's mirror comes out once the camera has settled on the king's room.
    for (int32 i = 0; i < 60 && !duel; ++i) {
        for (Mirror* m : All<Mirror>(screen, Mirror::kTypeKey)) (m->GetBossType() == 0 ? duel : staged) = m;
        if (!duel) StepFrames(1);
    }
    ASSERT_NE(duel, nullptr) << "the king starts in the duel's room";
    ASSERT_NE(staged, nullptr);
    tbActorWatch watch(duel);

    std::vector<int32> path = {duel->GetState()};
    auto run = [&](int32 until, int32 frames) {
        for (int32 i = 0; i < frames && watch.Get() && duel->GetState() != until; ++i) {
            tbGameFlow::Update(kFrameStep);
            DialogueManager::GetInstance().CloseNow();
            PlayerUtil::RefillHealthAllActive();
            if (watch.Get() && duel->GetState() != path.back()) path.push_back(duel->GetState());
        }
        return watch.Get() && duel->GetState() == until;
    };
    ASSERT_TRUE(run(Mirror::kState_Idle, 60 * 20));
    // The wait ends on the level's first frame and the fight start hands over to idle as it begins.
    const std::vector<int32> opening = {Mirror::kState_Intro, Mirror::kState_Music, Mirror::kState_Idle};
    EXPECT_EQ(path, opening);
    EXPECT_EQ(staged->GetState(), Mirror::kState_Wait) << "the staged mirror's room is empty";
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 bars = layers->GetLayerIndex("PF_HIDDEN");
    ASSERT_GE(bars, 0);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(bars).y, -4.8f) << "the bar dropped to shut the room";

    duel->GetCombat().SetHealth(0.5f);
    duel->GetCombat().ReceiveHit(EnemyTestKit::Blow(15, duel->GetPosition(), 1.0f, 3.0f), 0);
    const size_t fought = path.size();
    run(Mirror::kState_Teleport, 60 * 40);
    const std::vector<int32> ending(path.begin() + std::ptrdiff_t(fought), path.end());
    const std::vector<int32> defeat = {Mirror::kState_Death, Mirror::kState_Defeated, Mirror::kState_Outro};
    ASSERT_GE(ending.size(), defeat.size());
    EXPECT_EQ(std::vector<int32>(ending.begin(), ending.begin() + 3), defeat);
    EXPECT_TRUE(duel->IsCoinThrown()) << "the coin flies in the outro";
    ASSERT_TRUE(gkWorld::Exists());
    gkWorld* world = gkWorld::GetInstance();
    EXPECT_FALSE(world->IsMenuGateOpen()) << "the outro shuts the menus";

    // The coin is the king's card deck: its prompt holds play, the mirror with it, until the
    // player confirms it; then the outro goes on to the teleport and the level's end.
    auto* hud = dynamic_cast<PlayerHUD*>(screen->GetHud(0));
    ASSERT_NE(hud, nullptr);
    ItemInfoPrompt* prompt = nullptr;
    for (int32 i = 0; i < 60 * 10 && watch.Get() && !prompt; ++i) {
        tbGameFlow::Update(kFrameStep);
        DialogueManager::GetInstance().CloseNow();
        auto* open = static_cast<ItemInfoPrompt*>(hud->GetItemPrompt());
        if (open && open->GetState() == ItemInfoPrompt::kState_Shown) prompt = open;
    }
    ASSERT_NE(prompt, nullptr) << "the deck's prompt is shown";
    EXPECT_EQ(prompt->GetItemType(), Mirror::kCoinItem);
    EXPECT_TRUE(world->IsPaused());
    const f32 held = duel->GetClock();
    StepFrames(30);
    EXPECT_EQ(duel->GetState(), Mirror::kState_Outro);
    EXPECT_EQ(duel->GetClock(), held) << "play waits for the prompt";
    Press(kConfirmKey);
    for (int32 i = 0; i < 60 && hud->GetItemPrompt(); ++i) StepFrames(1);
    EXPECT_EQ(hud->GetItemPrompt(), nullptr) << "the confirmed prompt closes";

    run(Mirror::kState_LevelEnd, 60 * 20);
    const std::vector<int32> leaving = {Mirror::kState_Outro, Mirror::kState_Teleport, Mirror::kState_LevelEnd};
    ASSERT_GE(path.size(), leaving.size());
    EXPECT_EQ(std::vector<int32>(path.end() - 3, path.end()), leaving);
    world->SetMenuGateFlag(true);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 60 * 10, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_LEVELMAP)) << "the level is complete";
}

TEST_F(DaveravEruzarEXBossEncounterTest, TheDeveloperSelectorBringsTheKingStraightToTheDuel) {
    g_saveSlot.uPlayerType = 3;
    g_sessionManager.SetDevSceneSelector(1);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 20, kFrameStep);
    g_sessionManager.SetDevSceneSelector(0);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const uint64 beaten = Mirror::kReachedBit | (uint64(Mirror::kBeatenBit) << 32);
    EXPECT_EQ(g_saveSlot.uProgressFlags & beaten, beaten);
    bool duel = false;
    for (int32 i = 0; i < 60 && !duel; ++i) {
        for (Mirror* m : All<Mirror>(screen, Mirror::kTypeKey)) duel = duel || m->GetBossType() == 0;
        if (!duel) StepFrames(1);
    }
    EXPECT_TRUE(duel) << "the king starts in the duel's room";
}

}  // namespace

}  // namespace DaveravEruzarEXBossEncounterTests
