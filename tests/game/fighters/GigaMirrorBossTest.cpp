// The giant mirror boss in the battle gym: its health and rests by table, the hits it refuses by
// form, slot and type, the inert mirror of the other battle kinds, the first attack's timing,
// its shots bursting as it dies, the story fight through both forms to the stage end, and the
// boss's own plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BattleGameTest.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/GigaMirrorAttack.h"
#include "fighters/GigaMirrorBoss.h"
#include "fighters/GigaMirrorGround.h"
#include "fighters/GigaMirrorHangingBG.h"
#include "fighters/GigaMirrorProj.h"
#include "fighters/GigaMirrorTractorBeam.h"
#include "fighters/btPlayer.h"
#include "fighters/btPlayerHUD.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "player/HealthHUD.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "scene/tbActorRef.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "world/tbGameCamera.h"

namespace GigaMirrorBossTests {

namespace {

using B = GigaMirrorBoss;

TEST(GigaMirrorBossRules, HealthByJoinedPlayersAndRestByDifficulty) {
    const struct {
        int32 joined;
        f32 health;
    } healths[] = {{0, 20.0f}, {1, 20.0f}, {2, 40.0f}, {3, 20.0f}, {4, 20.0f}};
    for (const auto& c : healths) EXPECT_FLOAT_EQ(B::HealthFor(c.joined), c.health) << c.joined;
    const struct {
        int32 difficulty;
        f32 rest;
    } rests[] = {{BattleSettings::kStory_Easy, 7.5f},
                 {BattleSettings::kStory_Medium, 6.0f},
                 {BattleSettings::kStory_Hard, 5.0f}};
    for (const auto& c : rests) EXPECT_FLOAT_EQ(B::RestFor(c.difficulty), c.rest) << c.difficulty;
}

TEST(GigaMirrorBossRules, AMaceVolleyNeverThrowsBothMacesAtOneSpeed) {
    tbRandom::Seed(5);
    for (int32 i = 0; i < 500; ++i) {
        f32 first = 0.0f, second = 0.0f;
        GigaMirrorAttack::DrawMaceSpeeds(&first, &second);
        EXPECT_NE(std::fabs(first), std::fabs(second)) << i;
        EXPECT_LE(std::fabs(first), 14.0f);
        EXPECT_GE(std::fabs(first), 1.0f);
    }
}

TEST(GigaMirrorBossRules, ARandomFloorSinksShortSegmentsAndFourWideOnesWhenLow) {
    for (bool low : {false, true}) {
        for (uint32 seed = 1; seed <= 40; ++seed) {
            tbRandom::Seed(seed);
            int32 last[B::kBlockCount], levels[B::kBlockCount];
            const int32 count = B::DrawFloorLayout(low, false, last, levels);
            ASSERT_GT(count, 0);
            int32 sunk = 0, raised = 0, blocks = 0;
            for (int32 s = 0; s < count; ++s) {
                ASSERT_GE(last[s], 0) << seed;
                blocks += last[s] + 1;
                if (levels[s] == -1) {
                    ++sunk;
                    // A forced width unless the first drawn length already was that width.
                    if (last[0] != (low ? 3 : 2)) {
                        EXPECT_EQ(last[s], low ? 3 : 2) << seed << " " << s;
                    }
                }
                if (levels[s] == 1) ++raised;
            }
            EXPECT_LE(sunk, low ? 3 : 2) << seed;
            EXPECT_LE(raised, 2) << seed;
            EXPECT_LE(blocks, 30) << "the recorded segments end within the row";
            EXPECT_GE(blocks + last[count] + 1, 30) << "and the next one holds its last block";
        }
    }
}

TEST(GigaMirrorBossRules, HallLayersWalkTheirSwapsInTurnAndHide) {
    const struct {
        int32 layer, step, limit, swap;
    } cases[] = {
        {0, 0, 3, 0},      {0, 2, 3, 2},     {0, 3, 3, 3},     {0, 9, 3, 3},  {0, 4, 5, -1},
        {3, 11, 3, 0},     {3, 13, 3, 1},    {3, 100, 3, 3},   {1, 8, 3, 4},  {1, 9, 3, -1},
        {2, 10000, 3, -1}, {9, 10000, 3, 3}, {9, 1001, 5, -1}, {9, 35, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(B::HallLayerSwap(c.layer, c.step, c.limit), c.swap) << c.layer << " " << c.step << " " << c.limit;
}

TEST(GigaMirrorBossRules, TheHolesClearInsideTheBodyEllipseAndBeyondTheGlassOne) {
    uint8 pixels[8 * 10];
    const auto fill = [&] {
        for (uint8& p : pixels) p = 7;
    };
    fill();
    // The body hole: a circle of radius 2 around (4, 4) in an 8 x 8 image of pitch 10.
    EXPECT_EQ(B::ClearEllipse({pixels, 8, 8, 10}, tbVector3(4.0f, 4.0f, 0.0f), tbVector3(2.0f, 2.0f, 0.0f), false), 13);
    EXPECT_EQ(pixels[4 * 10 + 4], 0);
    EXPECT_EQ(pixels[0], 7);
    EXPECT_EQ(pixels[4 * 10 + 9], 7) << "the row's padding is left alone";
    // The glass keeps only what lies within the square root of 0.1 of its radii.
    fill();
    B::ClearEllipse({pixels, 8, 8, 10}, tbVector3(4.0f, 4.0f, 0.0f), tbVector3(4.0f, 4.0f, 0.0f), true, 0.1f);
    EXPECT_EQ(pixels[4 * 10 + 4], 7);
    EXPECT_EQ(pixels[4 * 10 + 5], 7);
    EXPECT_EQ(pixels[4 * 10 + 6], 0);
    fill();
    B::ClearEllipse({pixels, 8, 8, 10}, tbVector3(4.0f, 4.0f, 0.0f), tbVector3(0.0f, 3.0f, 0.0f), true, 0.1f);
    EXPECT_EQ(pixels[4 * 10 + 4], 0) << "a zero radius clears the whole glass";
}

TEST(GigaMirrorBossRules, TheWalkInEndsRightOfTheFirstStartAndFarLeftOfTheSecond) {
    EXPECT_FLOAT_EQ(B::WalkInTarget(10.0f, 0, true), 14.8f);
    EXPECT_FLOAT_EQ(B::WalkInTarget(10.0f, 1, true), -18.0f);
    EXPECT_FLOAT_EQ(B::WalkInTarget(10.0f, 0, false), 10.0f);
    EXPECT_FLOAT_EQ(B::WalkInTarget(10.0f, 2, true), 10.0f);
}

TEST(GigaMirrorBossRules, TheRevealLightRisesToFullRedOverFortyHallSteps) {
    EXPECT_EQ(B::RevealLightColor(0), 0xFF000000u) << "dark before the first step";
    EXPECT_EQ(B::RevealLightColor(40), 0xFF0000FFu);
    EXPECT_EQ(B::RevealLightColor(400), 0xFF0000FFu) << "and held there";
    for (int32 step : {4, 10, 20, 30}) {
        const uint32 colour = B::RevealLightColor(step);
        EXPECT_GT(colour & 0xFFu, 0u) << step;
        EXPECT_EQ(colour & 0xFFFF00u, 0u) << step << ": red only";
    }
}

TEST(GigaMirrorBossRules, TheBodyShuddersHarderAsItDiesAndHardestAsItAbsorbs) {
    const struct {
        int32 state;
        f32 clock, magnitude;
    } cases[] = {{B::kState_PhaseWon, 0.0f, 20.0f},   {B::kState_Death, 0.0f, 3.0f},
                 {B::kState_Death, 2.0f, 6.0f},       {B::kState_Death, 6.0f, 12.0f},
                 {B::kState_EyePops, 50.0f, 12.0f},   {B::kState_Absorb, 0.0f, 12.0f},
                 {B::kState_Absorb, 6.0f, 24.0f},     {B::kState_Absorb, 60.0f, 24.0f},
                 {B::kState_MirrorFight, 3.0f, 0.0f}, {B::kState_MonsterFight, 3.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(B::ShudderMagnitude(c.state, c.clock), c.magnitude) << c.state << " " << c.clock;
}

class GigaMirrorBossTest : public BattleGameTest {
protected:
    void TearDown() override {
        BattleStoryRecord::Reset();
        BattleGameTest::TearDown();
    }
    /// A story run at its boss stage entered on the mirror's own stage, the run's fighter
    /// `character` in slot 0.
    void EnterStoryMirror(int32 character) {
        // A run starts from the set-up menu, which works out the fighters a save has unlocked:
        // the mirror's clones are drawn from them.
        BattleSettings::LoadCharacterEntries();
        BattleStoryRecord::StartRun(character, BattleSettings::kStory_Medium);
        BattleStoryRecord::s_stageIndex = BattleStoryRecord::kBossStage;
        BattleSettings::SetMode(BattleSettings::kKind_Story);
        BattleSettings::SetSlotCharacter(0, character);
        Enter(GAMESTATE_BATTLE_GIGA_MIRROR, 30, kFrameStep);
    }
    /// The gym with one human in slot 0 and a computer in slot 1, in battle kind `kind`.
    void EnterGym(int32 kind) {
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        Enter(GAMESTATE_BATTLE_GYM, 120, kFrameStep);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        m_manager->EndLineUp();
        BattleSettings::SetMode(kind);
        for (int32 c = 0; c < BattleSettings::kCharacterCount; ++c)
            BattleSettings::SetCharacterAvailability(c, BattleSettings::kAvailable);
    }
    B* AddBoss() {
        gkEnvPlayer* first = Screen()->GetPlayer(0);
        const tbVector3 at = first && first->GetActor() ? first->GetActor()->GetPosition() : tbVector3();
        auto* boss = new B(nullptr, Screen(), at + tbVector3(0.0f, 6.0f, 0.0f));
        Screen()->AddActor(boss);
        return boss;
    }
    /// Frames until `done` holds, at most `seconds`; false when it never did.
    template <typename Fn>
    bool RunUntil(f32 seconds, Fn done) {
        for (int32 i = 0; i < int32(seconds / kFrameStep); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static AttackData Attack(int32 slot, int32 type) {
        AttackData attack;
        attack.SetPlayerIndex(slot);
        attack.SetType(type);
        attack.SetDamage(1.0f);
        return attack;
    }
    /// The pieces of the machine's debris on the screen that show `sequence`; `mirrored` counts
    /// those thrown flipped.
    int32 MachinePieces(const char* sequence, int32* mirrored = nullptr) {
        int32 count = 0;
        if (mirrored) *mirrored = 0;
        for (tbActor* actor : FindAll(Screen(), 0)) {
            auto* piece = dynamic_cast<DebrisEffect*>(actor);
            if (!piece || piece->GetAnimIndex() != DebrisEffect::kAnim_PipePiece ||
                !piece->GetAnim()->IsPlaying(sequence))
                continue;
            ++count;
            if (mirrored && piece->GetTransform().GetScale().x < 0.0f) ++*mirrored;
        }
        return count;
    }
    /// The first slot with a controller to light; -1 none.
    static int32 LitSlot() {
        for (int32 slot = 0; slot < ControllerLight::kSlotCount; ++slot) {
            if (tbInput::GetController(slot)) return slot;
        }
        return -1;
    }
    BattleManager* m_manager = nullptr;
};

TEST_F(GigaMirrorBossTest, TheMirrorsOwnSlotsTakeItsCrownAndWrapPalettesOnItsStageOnly) {
    EnterStoryMirror(0);
    ASSERT_NE(Screen(), nullptr);
    int32 mirror = -1;
    for (int32 slot = 0; slot < BattleSettings::kSlotCount && mirror < 0; ++slot) {
        if (BattleSettings::GetSlot(slot)->temporary == BattleSettings::kSlotAttribute_Mirror) mirror = slot;
    }
    ASSERT_GE(mirror, 0) << "the mirror holds its captive in a slot of its own";
    EXPECT_EQ(BattleSettings::GetOverheadPalette(mirror), BattleSettings::kMirrorOverheadPalette);
    EXPECT_EQ(BattleSettings::GetWrapPalette(mirror), BattleSettings::kMirrorWrapPalette);
    EXPECT_EQ(BattleSettings::GetOverheadPalette(0), 1352) << "the player's slot keeps its own";
    EXPECT_EQ(BattleSettings::GetWrapPalette(0), 971);
    // Off the mirror's stage the same word means nothing to the palettes.
    EnterGym(BattleSettings::kKind_Versus);
    BattleSettings::GetSlot(1)->temporary = BattleSettings::kSlotAttribute_Mirror;
    EXPECT_EQ(BattleSettings::GetOverheadPalette(1), 1351);
    EXPECT_EQ(BattleSettings::GetWrapPalette(1), 970);
}

TEST_F(GigaMirrorBossTest, TheStoryStagePlacesTheMirrorOnItsFloorRowBesideItsHangingDecor) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::SetSlotCharacter(0, 0);
    Enter(GAMESTATE_BATTLE_GIGA_MIRROR, 30, kFrameStep);
    ASSERT_NE(Screen(), nullptr);
    B* boss = B::GetInstance();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetBlockCount(), GigaMirrorGround::kFloorCount);
    std::vector<GigaMirrorGround*> walls;
    int32 floor = 0, rising = 0, dropping = 0;
    for (GigaMirrorGround* block : All<GigaMirrorGround>(Screen(), GigaMirrorGround::kTypeKey)) {
        if (block->GetBlockBody()) {
            ++floor;
            continue;
        }
        walls.push_back(block);
        rising += block->GetState() == GigaMirrorGround::kState_RiseIn;
        dropping += block->GetState() == GigaMirrorGround::kState_DropIn;
    }
    EXPECT_EQ(floor, GigaMirrorGround::kFloorCount) << "the walls have no bodies";
    EXPECT_EQ(walls.size(), size_t(2 * GigaMirrorGround::kWallColumns * GigaMirrorGround::kWallRows));
    EXPECT_EQ(rising, 3 * 6) << "the left wall's lowest six rows rise in";
    EXPECT_EQ(dropping, 3 * 3) << "the left wall's rows 7-9 drop in";
    EXPECT_EQ(All<tbActor>(Screen(), GigaMirrorHangingBG::kTypeKey).size(), 2u);
    EXPECT_EQ(boss->GetState(), B::kState_Intro);
    // The machine breaks loose in three throws of debris: its seven pieces, the back pipes two
    // to the left and four to the right, then the top pipes, three frames of three sequences
    // to each side, the right side's mirrored.
    ASSERT_TRUE(RunUntil(4.0f, [&] { return MachinePieces("machinePieces") > 0; }));
    EXPECT_EQ(MachinePieces("machinePieces"), 7);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return MachinePieces("pipesBackRight") > 0; }));
    EXPECT_EQ(MachinePieces("pipesBackLeft"), 2);
    EXPECT_EQ(MachinePieces("pipesBackRight"), 4);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return boss->GetState() == B::kState_Arrival; }));
    for (const char* sequence : {"pipesTop_Left1", "pipesTop_Left2", "pipesTop_LeftTop"}) {
        int32 mirrored = 0;
        EXPECT_EQ(MachinePieces(sequence, &mirrored), 6) << sequence;
        EXPECT_EQ(mirrored, 3) << sequence;
    }
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    EXPECT_TRUE(boss->IsFightActive());
    for (GigaMirrorGround* wall : walls) {
        EXPECT_EQ(wall->GetState(), GigaMirrorGround::kState_Wall);
        EXPECT_NEAR(wall->GetPosition().y, wall->GetHome().y, 1e-3f) << "every wall block stands at home";
    }
}

TEST_F(GigaMirrorBossTest, TheStoryStageHoldsTheRunsOwnFighterCaptiveOffTheStageForTheBoss) {
    EnterStoryMirror(3);
    ASSERT_NE(Screen(), nullptr);
    auto* manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
    ASSERT_NE(manager, nullptr);
    gkEnvPlayer* captive = manager->GetCaptiveFighter();
    ASSERT_NE(captive, nullptr);
    EXPECT_EQ(captive->GetPlayerIndex(), BattleManager::kCaptiveFirstSlot) << "the first free slot";
    EXPECT_EQ(BattleSettings::GetSlot(captive->GetPlayerIndex())->character, 3) << "the run's boss fighter";
    EXPECT_TRUE(captive->IsComputerControlled());
    EXPECT_EQ(manager->GetHud(captive->GetPlayerIndex()), nullptr) << "it gets no plate";
    B* boss = B::GetInstance();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetCaptiveFighter(), captive);
    EXPECT_EQ(BattleSettings::GetSlot(captive->GetPlayerIndex())->temporary, B::kCaptiveAttribute);
    // It stays off the stage through the intro and the walk-in into the fight.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    EXPECT_EQ(captive->GetPlayerState(), Player::kPlayerState_ExitStageQuiet);
    EXPECT_FALSE(captive->IsActive());
    auto* body = dynamic_cast<Player*>(captive->GetActor());
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->GetAnim()->IsVisible());
    // The stage's slot does not outlive it, whatever became of the boss.
    const int32 slot = captive->GetPlayerIndex();
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Enter(GAMESTATE_BATTLE_GYM, 30, kFrameStep);
    EXPECT_EQ(BattleSettings::GetSlot(slot)->character, BattleSettings::kNoCharacter);
}

TEST_F(GigaMirrorBossTest, TheMirrorWonInARunLeadsToTheRunsCreditsAndWithoutOneToTheEnding) {
    for (bool run : {true, false}) {
        BattleStoryRecord::Reset();
        if (run) {
            BattleStoryRecord::StartRun(3, BattleSettings::kStory_Medium);
            BattleStoryRecord::s_stageIndex = BattleStoryRecord::kBossStage;
        }
        BattleSettings::SetMode(BattleSettings::kKind_Story);
        BattleSettings::SetSlotCharacter(0, 3);
        Enter(GAMESTATE_BATTLE_GIGA_MIRROR, 30, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_GIGA_MIRROR);
        auto* manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(manager, nullptr);
        BattleSettings::GetSlot(0)->won = true;
        manager->FinishStoryStage();
        const int32 next = tbGameFlow::GetNextState();
        EXPECT_EQ(next, run ? GAMESTATE_MENU_CREDITS : GAMESTATE_BATTLE_STORY_OUTRO) << run;
        SampleGameTest::RunUntil(next, 200);
        EXPECT_EQ(tbGameFlow::GetState(), next);
    }
    BattleStoryRecord::Reset();
}

TEST_F(GigaMirrorBossTest, OutsideTheStoryTheMirrorStandsInertAndNeverAttacks) {
    for (int32 kind : {BattleSettings::kKind_Versus, BattleSettings::kKind_Practice, BattleSettings::kKind_Targets}) {
        EnterGym(kind);
        B* boss = AddBoss();
        for (int32 i = 0; i < 300; ++i) Frame();
        EXPECT_EQ(boss->GetState(), B::kState_Inert) << kind;
        EXPECT_EQ(boss->GetAttackCount(), 0) << kind;
        EXPECT_EQ(boss->GetShotsFired(), 0) << kind;
        EXPECT_EQ(boss->GetHitFlags(Attack(0, 1)), 0u) << kind;
        EXPECT_EQ(boss->GetHud(), nullptr) << kind << ": a plate only in the story";
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
        EXPECT_EQ(B::GetInstance(), nullptr);
    }
}

TEST_F(GigaMirrorBossTest, HitsAreRefusedByFormSlotAndType) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    const struct {
        int32 slot, type;
        bool mirrorHurts, monsterHurts;
    } cases[] = {
        {0, 1, false, true},  {1, 1, false, true},   {4, 1, false, true},   {5, 1, false, false}, {6, 3, false, false},
        {7, 1, false, false}, {0, 44, false, false}, {2, 44, false, false}, {-1, 1, false, true},
    };
    for (const auto& c : cases) EXPECT_EQ(boss->GetHitFlags(Attack(c.slot, c.type)) != 0, c.mirrorHurts) << c.slot;
    boss->RequestPhase(B::kState_SecondPhase, false);
    ASSERT_TRUE(RunUntil(5.0f, [&] { return boss->GetState() == B::kState_MonsterFight; }));
    for (const auto& c : cases) {
        const uint32 flags = boss->GetHitFlags(Attack(c.slot, c.type));
        EXPECT_EQ(flags != 0, c.monsterHurts) << c.slot << " " << c.type;
        if (flags) {
            EXPECT_TRUE(flags & 8u) << "the attacker recoils";
        }
    }
}

TEST_F(GigaMirrorBossTest, TheFirstAttackComesOneSecondIntoTheFightAndTheNextAfterTheRest) {
    BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Hard;
    EnterGym(BattleSettings::kKind_Story);
    tbRandom::Seed(3);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->IsFightActive(); }));
    int32 frames = 0;
    while (boss->GetAttackCount() == 0 && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameStep, 1.0f, 3.0f * kFrameStep);
    // The rest of the hard difficulty runs from the end of one attack to the next one's queueing.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return boss->GetAttackCount() == 0; }));
    frames = 0;
    while (boss->GetAttackCount() == 0 && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameStep, 5.0f, 3.0f * kFrameStep);
    EXPECT_GT(boss->GetShotsFired(), 0);
}

TEST_F(GigaMirrorBossTest, ItsShotsBurstTheFrameAfterTheBossDies) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    boss->RequestPhase(B::kState_SecondPhase, false);
    ASSERT_TRUE(RunUntil(15.0f, [&] { return boss->GetState() == B::kState_MonsterFight; }));
    auto* shot = new GigaMirrorProj(Screen(), boss->GetPosition() + tbVector3(0.0f, -2.0f, 0.0f),
                                    tbVector3(0.0f, 0.1f, 0.0f), boss, GigaMirrorProj::kKind_Fireball);
    Screen()->AddActor(shot);
    Frame();
    ASSERT_EQ(shot->GetState(), GigaMirrorProj::kState_Fly);
    AttackData blow = Attack(0, 1);
    blow.SetDamage(1000.0f);
    boss->GetCombat().ApplyHit(boss->GetHitFlags(blow), blow);
    Frame();
    ASSERT_EQ(boss->GetState(), B::kState_Death);
    Frame();
    EXPECT_EQ(shot->GetState(), GigaMirrorProj::kState_Burst);
    EXPECT_EQ(boss->GetHitFlags(Attack(0, 1)), 0u) << "a killed boss refuses every hit";
    EXPECT_FLOAT_EQ(boss->GetBeamTimer(), 0.0f);
    EXPECT_FLOAT_EQ(boss->GetCloneTimer(), 0.0f);
    EXPECT_FLOAT_EQ(boss->GetEyeAttackTimer(), 0.0f);
}

TEST_F(GigaMirrorBossTest, OrbitingShotsCircleTheBossThenLaunchAtFiveAndTheHomingOneBurstsAfterFifteenSeconds) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    // The gym's fighters stand on the boss's floor row, in the shots' way: the flight is timed
    // only when nobody takes the hit.
    for (int32 slot = 0; slot < 2; ++slot) {
        if (auto* body = dynamic_cast<Player*>(Screen()->GetPlayer(slot)->GetActor())) body->SetHitImmune(true);
    }
    const tbVector3 base(3.0f, 0.0f, 0.0f);
    auto* straight = new GigaMirrorProj(Screen(), boss->GetPosition() + base, tbVector3(9.0f, 0.0f, 0.0f), boss,
                                        GigaMirrorProj::kKind_Orbit);
    auto* homing = new GigaMirrorProj(Screen(), boss->GetPosition() + base, tbVector3(9.0f, 0.0f, 0.0f), boss,
                                      GigaMirrorProj::kKind_OrbitHoming);
    homing->SetTarget(boss);
    for (GigaMirrorProj* shot : {straight, homing}) {
        shot->SetOrbitDelay(1.0f);
        Screen()->AddActor(shot);
    }
    while (straight->GetAge() <= 1.0f) {
        for (GigaMirrorProj* shot : {straight, homing}) {
            const tbVector3 d = shot->GetPosition() - (boss->GetPosition() + base);
            EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 1.5f + 0.3f * 1.5f) << "circles its place by the boss";
            EXPECT_FLOAT_EQ(shot->GetVelocity().x, 0.0f) << "the given velocity is not used while circling";
        }
        Frame();
    }
    Frame();
    EXPECT_EQ(straight->GetKind(), GigaMirrorProj::kKind_Fireball) << "flies on as a plain fireball";
    EXPECT_NEAR(straight->GetVelocity().y, -5.0f, 1e-4f) << "straight down without a target";
    EXPECT_EQ(homing->GetKind(), GigaMirrorProj::kKind_OrbitHoming);
    const tbVector3 v = homing->GetVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 5.0f, 1e-4f);
    ASSERT_TRUE(RunUntil(16.0f, [&] { return homing->GetState() != GigaMirrorProj::kState_Fly; }));
    EXPECT_EQ(homing->GetState(), GigaMirrorProj::kState_Burst);
    EXPECT_NEAR(homing->GetAge(), 15.0f, 2.0f * kFrameStep);
}

TEST(GigaMirrorBossRules, AWeavingShotSwingsWiderAwayFromItsHeadingThanAlongIt) {
    // The ages at which the swing's sine is 1 and -1.
    const f32 peak = kPi / 2.0f / GigaMirrorProj::kWeaveRate, trough = 3.0f * kPi / 2.0f / GigaMirrorProj::kWeaveRate;
    struct Case {
        f32 age, velocityX, offset;
    } cases[] = {
        {peak, 5.0f, 10.0f},    {trough, 5.0f, -16.0f}, {peak, -5.0f, -10.0f},
        {trough, -5.0f, 16.0f}, {peak, 0.0f, 16.0f},    {0.0f, 5.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GigaMirrorProj::WeaveOffset(c.age, c.velocityX), c.offset, 1e-4f) << c.age << " " << c.velocityX;
}

TEST_F(GigaMirrorBossTest, AWeavingPairFliesInMirrorImageAndOnlyTheLeftShotMarksTheCrossings) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    // High above the fighters, so that neither shot strikes one and bursts.
    const tbVector3 from = boss->GetPosition() + tbVector3(0.0f, 10.0f, 0.0f);
    auto* right = new GigaMirrorProj(Screen(), from, tbVector3(5.0f, -0.5f, 0.0f), boss, GigaMirrorProj::kKind_Weaving);
    auto* left = new GigaMirrorProj(Screen(), from, tbVector3(-5.0f, -0.5f, 0.0f), boss, GigaMirrorProj::kKind_Weaving);
    right->SetPartner(left);
    left->SetPartner(right);
    Screen()->AddActor(right);
    Screen()->AddActor(left);
    Frame();
    ASSERT_TRUE(
        RunUntil(5.0f, [&] { return left->GetCrossings() >= 2 || right->GetState() != GigaMirrorProj::kState_Fly; }));
    ASSERT_EQ(right->GetState(), GigaMirrorProj::kState_Fly);
    ASSERT_EQ(left->GetCrossings(), 2) << "one spark at each of the first two crossings";
    EXPECT_NEAR(right->GetPosition().x - from.x, from.x - left->GetPosition().x, 1e-3f);
    EXPECT_NEAR(right->GetPosition().y, left->GetPosition().y, 1e-4f);
    EXPECT_EQ(right->GetCrossings(), 0) << "a pair sparks once per crossing";
    // A shot that bursts first leaves its partner weaving on without sparks.
    AttackData strike = Attack(0, GigaMirrorProj::kStruckAttackType);
    right->OnKilled(strike);
    Frame();
    EXPECT_EQ(right->GetState(), GigaMirrorProj::kState_Burst);
    EXPECT_EQ(left->GetPartner(), nullptr);
    const int32 crossings = left->GetCrossings();
    const f32 age = left->GetAge();
    RunUntil(20.0f, [&] { return left->GetAge() > age + 1.5f || left->GetState() != GigaMirrorProj::kState_Fly; });
    EXPECT_EQ(left->GetCrossings(), crossings);
}

TEST_F(GigaMirrorBossTest, TheBossTakesTheManagersCaptiveWhoseSlotItEmptiesWhenItGoesAndItsShotsActForIt) {
    EnterGym(BattleSettings::kKind_Story);
    gkEnvPlayer* captive = Screen()->GetPlayer(1);
    ASSERT_NE(captive, nullptr);
    ASSERT_EQ(captive->GetPlayerIndex(), 1);
    g_sessionManager.SetPlayerJoined(1, false);
    B* boss = AddBoss();
    Frame();
    EXPECT_EQ(boss->GetCaptiveFighter(), nullptr) << "no captive until the manager keeps one";
    EXPECT_EQ(boss->GetHeldPlayer(), -1);
    m_manager->SetCaptiveFighter(captive);
    Frame();
    ASSERT_EQ(boss->GetCaptiveFighter(), captive);
    EXPECT_EQ(boss->GetHeldPlayer(), 1);
    EXPECT_EQ(BattleSettings::GetSlot(1)->temporary, B::kCaptiveAttribute);
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, B::kCaptiveComputerLevel);
    EXPECT_TRUE(g_sessionManager.IsPlayerJoined(1));
    // The first shot in flight strikes in the captive's name.
    GigaMirrorProj* shot = nullptr;
    const auto pick = [&](tbActor* actor) {
        auto* flying = dynamic_cast<GigaMirrorProj*>(actor);
        if (flying && flying->IsHarmful()) shot = flying;
    };
    ASSERT_TRUE(RunUntil(15.0f, [&] {
        for (GigaMirrorProj* s : All<GigaMirrorProj>(Screen(), GigaMirrorProj::kTypeKey)) pick(s);
        boss->GetChildren().ForEach<tbActor>(pick);  // some shots ride on the boss
        return shot != nullptr;
    }));
    EXPECT_EQ(shot->GetCombat().GetAttackData().GetPlayerIndex(), 1);
    // The boss leaves the slot empty behind it.
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    ASSERT_EQ(B::GetInstance(), nullptr);
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, BattleSettings::kNoCharacter);
    EXPECT_EQ(BattleSettings::GetSlot(1)->temporary, 0);
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, 0);
}

TEST_F(GigaMirrorBossTest, ACaptiveThatIsDeletedIsForgottenByTheManagerAndTheBoss) {
    EnterGym(BattleSettings::kKind_Story);
    gkEnvPlayer* captive = Screen()->GetPlayer(1);
    ASSERT_NE(captive, nullptr);
    B* boss = AddBoss();
    m_manager->SetCaptiveFighter(captive);
    Frame();
    ASSERT_EQ(boss->GetCaptiveFighter(), captive);
    captive->GetActor()->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    EXPECT_EQ(m_manager->GetCaptiveFighter(), nullptr);
    EXPECT_EQ(boss->GetCaptiveFighter(), nullptr);
    Frame();
    EXPECT_EQ(boss->GetCaptiveFighter(), nullptr) << "and takes no other";
}

TEST_F(GigaMirrorBossTest, TheStoryFightRunsThroughBothFormsToTheStageEnd) {
    BattleStoryRecord::StartRun(0, BattleSettings::kStory_Medium);
    BattleStoryRecord::s_stageIndex = BattleStoryRecord::kBossStage;
    EnterGym(BattleSettings::kKind_Story);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    EXPECT_TRUE(m_manager->IsFightOn());
    EXPECT_FALSE(B::IsDefeatedState());

    // The humans reach the treasure target: the mirror slides home, then shows its monster.
    m_manager->SetTargetScore(3);
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 3);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return boss->GetState() == B::kState_PhaseWon; }));
    EXPECT_FALSE(boss->IsFightActive());
    StepFrames(2);
    EXPECT_GT(std::fabs(boss->GetBodyShift().x) + std::fabs(boss->GetBodyShift().y), 0.0f) << "it shudders home";
    EXPECT_LE(std::fabs(boss->GetBodyShift().x), 20.0f * 0.05f * 0.25f);
    EXPECT_TRUE(B::BlocksSpawns());
    ASSERT_TRUE(RunUntil(5.0f, [&] { return boss->GetState() == B::kState_Reveal; }));
    bool defeatedThroughout = true;
    // The controllers glow red with the reveal's hall steps, and take the stage's own colour
    // back as the second phase starts.
    const int32 litSlot = LitSlot();
    // A fighter's own blinks share the light, so most frames, not all, show the reveal's.
    int32 stepFrames = 0, redFrames = 0;
    ASSERT_TRUE(RunUntil(12.0f, [&] {
        if (boss->GetState() == B::kState_Reveal) {
            defeatedThroughout = defeatedThroughout && B::IsDefeatedState();
            if (litSlot >= 0 && boss->GetHallStep() > 0) {
                ++stepFrames;
                redFrames += ControllerLight::GetColor(litSlot) == B::RevealLightColor(boss->GetHallStep());
            }
        }
        return boss->GetState() == B::kState_SecondPhase;
    }));
    EXPECT_TRUE(defeatedThroughout);
    ASSERT_GE(litSlot, 0) << "a controller to light";
    EXPECT_GT(redFrames * 2, stepFrames);
    EXPECT_EQ(ControllerLight::GetColor(litSlot), ControllerLight::GetDefaultColor());
    EXPECT_TRUE(B::IsDefeatedState()) << "the state after the reveal still counts until the rule changes";
    ASSERT_TRUE(RunUntil(3.0f, [&] { return boss->GetState() == B::kState_MonsterFight; }));
    EXPECT_EQ(BattleSettings::GetBattleMode(), BattleSettings::kGameMode_Survival);
    EXPECT_FALSE(B::IsDefeatedState());
    EXPECT_TRUE(boss->IsMonsterForm());
    EXPECT_FALSE(boss->IsEyePresent(7));
    EXPECT_EQ(boss->GetBody()->GetOffset().x, 0.0f) << "and stands still to fight";

    // Hit down in the monster form, it dies and its outro ends the story stage.
    const f32 health = boss->GetCombat().GetHealth();
    for (int32 i = 0; i < 100 && !boss->IsDefeated(); ++i) {
        AttackData blow = Attack(0, 1);
        blow.SetDamage(2.0f);
        const uint32 flags = boss->GetHitFlags(blow);
        ASSERT_NE(flags, 0u);
        boss->GetCombat().ApplyHit(flags, blow);
        Frame();
    }
    EXPECT_GT(health, 0.0f);
    // Its death retires the arena's lava pools.
    auto* pool = new tbActor(Screen(), nullptr);
    pool->SetTypeKey(61);
    Screen()->AddActor(pool);
    ASSERT_TRUE(boss->IsDefeated());
    Frame();
    Frame();
    EXPECT_TRUE(All<tbActor>(Screen(), 61).empty());
    for (int32 b = 0; b < boss->GetBlockCount(); ++b) {
        EXPECT_EQ(boss->GetBlock(b)->GetState(), GigaMirrorGround::kState_Settle) << b;
        EXPECT_FLOAT_EQ(boss->GetBlock(b)->GetThrowTimer(), 0.0f);
    }
    EXPECT_TRUE(BattleSettings::HasSlotWon(0));
    EXPECT_FALSE(BattleSettings::HasSlotWon(1)) << "a computer slot does not share the story win";
    auto* human = dynamic_cast<Player*>(Screen()->GetPlayer(0)->GetActor());
    ASSERT_NE(human, nullptr);
    EXPECT_TRUE(human->IsHitImmune()) << "nothing hurts the fighters once it is dead";
    // Its death flash blinks seven times, slowing, and ends dark; with minimal screen effects it
    // keeps its timing but draws nothing.
    SaveManager::GetSaveData().uScreenEffectType |= 1u;
    bool drawn = false, lit = false;
    for (int32 i = 0; i < 69; ++i) {
        drawn = drawn || boss->IsFlashDrawn();
        lit = lit || boss->IsFlashOn();
        Frame();
    }
    EXPECT_TRUE(lit);
    EXPECT_FALSE(drawn);
    EXPECT_GE(boss->GetFlashCount(), 8);
    EXPECT_FALSE(boss->IsFlashOn());
    EXPECT_EQ(ControllerLight::GetColor(litSlot), ControllerLight::GetDefaultColor()) << "dark: the stage's colour";
    SaveManager::GetSaveData().uScreenEffectType &= ~1u;
    // A hole eats the body and the glass dissolves, each on the boss's own copy of its texture.
    ASSERT_TRUE(RunUntil(12.0f, [&] { return boss->GetState() == B::kState_Absorb; }));
    EXPECT_STREQ(boss->GetBody()->GetPath(), B::kBodyDeathBundle) << "the body dies in its own frames";
    EXPECT_TRUE(boss->GetThroat()->IsPlaying("absorbEffect")) << "and its throat draws the arena in";
    StepFrames(30);
    tbTexture* body = boss->GetBodyHoleTexture();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(boss->GetBody()->GetTextureOverride(), body) << "the body draws its own copy";
    const auto texelAt = [](const tbTexture* t, int32 x, int32 y) {
        const int32 bytes = tbTexture::GetBytesPerPixel(t->GetFormat());
        const uint8* p = t->GetData() + size_t(std::min(y, t->GetHeight() - 1)) * size_t(t->GetPitch()) +
                         size_t(std::min(x, t->GetWidth() - 1) * bytes);
        uint32 v = 0;
        for (int32 b = 0; b < bytes; ++b) v |= uint32(p[b]) << (8 * b);
        return v;
    };
    // The hole opens at (119, 146): the sample's body is smaller, so its nearest texel shows it.
    EXPECT_EQ(texelAt(body, 119, 146), 0u) << "the hole is cut";
    EXPECT_NE(texelAt(boss->GetBody()->GetCurrentFrame()->GetTexture(), 119, 146), 0u)
        << "the bundle's own texture is untouched";
    EXPECT_NE(texelAt(body, 0, 0), 0u) << "the hole has not reached the far corner";
    const f32 grown = boss->GetHoleRadius().x;
    StepFrames(30);
    EXPECT_GT(boss->GetHoleRadius().x, grown);
    ASSERT_TRUE(gkWorld::GetInstance()->IsTransitionHoldEnabled());
    ASSERT_TRUE(RunUntil(8.0f, [&] { return boss->GetState() == B::kState_GlassDeath; }));
    EXPECT_FALSE(gkWorld::GetInstance()->IsTransitionHoldEnabled())
        << "the change of state the stage end asks for does not freeze the glass's last seconds";
    StepFrames(60);
    EXPECT_STREQ(boss->GetGlass()->GetPath(), B::kGlassDeathBundle);
    tbTexture* glass = boss->GetGlassHoleTexture();
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(boss->GetGlass()->GetTextureOverride(), glass);
    EXPECT_LT(boss->GetHoleRadius().x, 100.0f) << "the glass shrinks from its rim";
    EXPECT_EQ(texelAt(glass, 0, 0), 0u) << "its rim is gone";
    EXPECT_NE(texelAt(glass, 37, 60), 0u) << "its middle is left";
    ASSERT_TRUE(RunUntil(25.0f, [&] { return tbGameFlow::IsChangingState(); })) << boss->GetState();
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_STORY_OUTRO);
    EXPECT_EQ(boss->GetPopCount(), 7) << "the monster's seven eyes burst";
    for (int32 eye = 0; eye < 8; ++eye)
        EXPECT_EQ(boss->GetEyeBurst(eye) != nullptr, eye < 7) << eye << ": a burst where it was";
    EXPECT_TRUE(
        All<tbActor>(Screen(), GigaMirrorGround::kTypeKey).size() <
        size_t(GigaMirrorGround::kFloorCount + 2 * GigaMirrorGround::kWallColumns * GigaMirrorGround::kWallRows))
        << "the blocks are pulled in";
}

TEST_F(GigaMirrorBossTest, TheStoryBossPlateSitsRightOfTheGapCountsItsColourAndShowsTheMonster) {
    EnterGym(BattleSettings::kKind_Story);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    B* boss = AddBoss();
    btPlayerHUD* plate = boss->GetHud();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsBossPlate());
    EXPECT_EQ(plate->GetColumn(), 2);
    ASSERT_NE(m_manager->GetHud(0), nullptr);
    const auto* first = dynamic_cast<const btPlayerHUD*>(m_manager->GetHud(0));
    ASSERT_NE(first, nullptr);
    // The gym's two fighters were seated in the line-up, in columns 1 and 2; the boss takes 2
    // past the gap, 3 further.
    EXPECT_EQ(first->GetColumn(), 1);
    int32 width = 0, height = 0;
    tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    const btPlayerHUD::Row row = btPlayerHUD::GetRow(width, height, 2);
    EXPECT_NEAR(plate->GetBaseX() - first->GetBaseX(), btPlayerHUD::kBossShift + row.step + row.gap, 0.1f);
    EXPECT_EQ(plate->GetColorIndex(), btPlayerHUD::kBossColorIndex);
    EXPECT_EQ(plate->GetBackPalette(), btPlayerHUD::kBossBackPalette);
    EXPECT_STREQ(plate->GetPortraitPath(), btPlayerHUD::kBossPortrait);
    EXPECT_EQ(plate->GetMaxHealth(), int32(boss->GetCombat().GetMaxHealth()));
    EXPECT_EQ(plate->GetHealth()->GetCount(), HealthHUD::kMaxBubbles) << "its bubbles stand full";
    EXPECT_EQ(plate->GetStockLeft(), 0);

    m_manager->SetScore(btPlayerHUD::kBossColorIndex, 5);
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_STREQ(plate->GetNameText()->GetText(), "BOSS");
    EXPECT_EQ(plate->GetGemShown(), 5) << "the score at the boss's colour";
    EXPECT_FALSE(plate->GetStockText()->IsVisible());
    EXPECT_FALSE(plate->GetCrownIcon()->IsVisible());
    EXPECT_FALSE(plate->IsPortraitDefeated());

    boss->RequestPhase(B::kState_SecondPhase, false);
    Frame();
    EXPECT_STREQ(plate->GetPortraitPath(), B::kMonsterPortrait);
    boss->GetCombat().SetHealth(0.0f);
    Frame();
    EXPECT_TRUE(plate->IsPortraitDefeated());
    // The plate goes with its boss.
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    EXPECT_EQ(B::GetInstance(), nullptr);
}

TEST_F(GigaMirrorBossTest, WhileTheMirrorStandsOutsideTreasureNoFighterPlateCycles) {
    EnterGym(BattleSettings::kKind_Versus);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    // The last seconds of a timed match light the first place's plate.
    m_manager->SetTimeLimit(1);
    m_manager->SetElapsed(50.0f);
    Frame();
    const auto* plate = dynamic_cast<const btPlayerHUD*>(m_manager->GetHud(0));
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(m_manager->IsFinalCountdown());
    EXPECT_TRUE(plate->IsBackCycling());
    B* boss = AddBoss();
    Frame();
    EXPECT_FALSE(plate->IsBackCycling()) << "the mirror stands and the rule is survival";
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    EXPECT_TRUE(plate->IsBackCycling());
}

TEST_F(GigaMirrorBossTest, TheStoryFloorIsThirtyBlocksThrownByGroupsOfFourBeforeTheFirstRebuild) {
    EnterGym(BattleSettings::kKind_Story);
    tbRandom::Seed(9);
    B* boss = AddBoss();
    ASSERT_EQ(boss->GetBlockCount(), GigaMirrorGround::kFloorCount);
    // The starting segments: 3, 3, 3, 3, 6, 3, 3, 3, 3 blocks at level, raised, level, sunk, ...
    const int32 levels[9] = {0, 1, 0, -1, 0, -1, 0, 1, 0};
    const int32 firsts[9] = {0, 3, 6, 9, 12, 18, 21, 24, 27};
    for (int32 s = 0; s < 9; ++s) {
        EXPECT_EQ(boss->GetBlockSegment(firsts[s]), s);
        EXPECT_EQ(boss->GetBlockLevel(firsts[s]), levels[s]) << s;
    }
    EXPECT_EQ(boss->GetSegmentCount(), 9);
    for (int32 s = 0; s < 9; ++s) EXPECT_EQ(boss->GetSegmentLast(s), 3);
    for (int32 b = 0; b < boss->GetBlockCount(); ++b) boss->GetBlock(b)->Request(GigaMirrorGround::kState_Floor);
    Frame();
    for (int32 round = 0; round < 10; ++round) {
        boss->LaunchFloorBlocks();
        std::vector<int32> thrown;
        for (int32 b = 0; b < boss->GetBlockCount(); ++b) {
            GigaMirrorGround* block = boss->GetBlock(b);
            if (block->GetThrowTimer() > 0.0f) {
                thrown.push_back(b);
                block->SetThrowTimer(0.0f);
            }
        }
        int32 perGroup[8] = {};
        for (int32 b : thrown) {
            EXPECT_LE(b % 4, 2) << "never a group's last block";
            ++perGroup[b / 4];
        }
        for (int32 g = 0; g < 8; ++g) EXPECT_LE(perGroup[g], 1) << g;
        EXPECT_GE(int32(thrown.size()), 7);
    }
}

TEST_F(GigaMirrorBossTest, ABlockRefusesAThrowWhileBusyAndFliesAtTheTargetOtherwise) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_EQ(boss->GetBlockCount(), GigaMirrorGround::kFloorCount);
    GigaMirrorGround* block = boss->GetBlock(12);
    block->Request(GigaMirrorGround::kState_Floor);
    Frame();
    EXPECT_TRUE(block->GetDepenetration().IsEnabled()) << "a standing block pushes fighters out of it";
    for (int32 state : {GigaMirrorGround::kState_Hold, GigaMirrorGround::kState_Gone}) {
        block->Request(state);
        Frame();
        EXPECT_FALSE(block->ArmThrow()) << state;
        EXPECT_FLOAT_EQ(block->GetThrowTimer(), 0.0f) << state;
        EXPECT_FALSE(block->GetDepenetration().IsEnabled()) << state;
    }
    block->Request(GigaMirrorGround::kState_Floor);
    Frame();
    EXPECT_TRUE(block->GetDepenetration().IsEnabled());
    for (GigaMirrorGround* wall : All<GigaMirrorGround>(Screen(), GigaMirrorGround::kTypeKey)) {
        if (!wall->GetBlockBody()) {
            EXPECT_FALSE(wall->GetDepenetration().IsEnabled()) << "walls are decor";
        }
    }
    ASSERT_TRUE(block->ArmThrow());
    EXPECT_FALSE(block->ArmThrow()) << "its throw timer already runs";
    Frame();
    EXPECT_EQ(block->GetState(), GigaMirrorGround::kState_WindUp);
    EXPECT_TRUE(block->IsActive());
    EXPECT_FALSE(block->ArmThrow()) << "winding up";
    ASSERT_TRUE(RunUntil(2.0f, [&] { return block->GetState() == GigaMirrorGround::kState_Thrown; }));
    EXPECT_FALSE(block->ArmThrow()) << "flying";
    EXPECT_FALSE(block->GetDepenetration().IsEnabled()) << "flying";
    // Once it has left the screen it bursts, then lies gone until it rises back 20 s later.
    ASSERT_TRUE(RunUntil(5.0f, [&] { return block->GetState() == GigaMirrorGround::kState_Gone; }));
    ASSERT_TRUE(RunUntil(21.0f, [&] { return block->GetState() != GigaMirrorGround::kState_Gone; }));
    EXPECT_EQ(block->GetState(), GigaMirrorGround::kState_Raise);
}

TEST_F(GigaMirrorBossTest, AClimbingBlockRisesFromItsPlaceOnTheFloorOrFromFarBelowAfterItsDelay) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_EQ(boss->GetBlockCount(), GigaMirrorGround::kFloorCount);
    GigaMirrorGround* fromFloor = boss->GetBlock(12);
    GigaMirrorGround* fromGone = boss->GetBlock(14);
    fromFloor->Request(GigaMirrorGround::kState_Floor);
    fromGone->Request(GigaMirrorGround::kState_Gone);
    Frame();
    const f32 floorY = fromFloor->GetPosition().y;
    fromFloor->Request(GigaMirrorGround::kState_Climb, 0.5f);
    fromGone->Request(GigaMirrorGround::kState_Climb, 0.5f);
    Frame();
    Frame();
    ASSERT_EQ(fromFloor->GetState(), GigaMirrorGround::kState_Climb);
    EXPECT_NEAR(fromFloor->GetPosition().y, floorY, 0.05f) << "a floor block climbs from where it stands";
    EXPECT_NEAR(fromGone->GetPosition().y, fromGone->GetHome().y - GigaMirrorGround::kClimbStart, 0.05f);
    ASSERT_TRUE(RunUntil(6.0f, [&] {
        return fromFloor->GetState() == GigaMirrorGround::kState_Follow &&
               fromGone->GetState() == GigaMirrorGround::kState_Follow;
    }));
    for (GigaMirrorGround* block : {fromFloor, fromGone})
        EXPECT_NEAR(block->GetPosition().y, block->GetHome().y + GigaMirrorGround::kClimbHeight, 0.5f);
}

TEST_F(GigaMirrorBossTest, ABlockWhoseTrembleIsCutShortSitsStillAgain) {
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    GigaMirrorGround* block = boss->GetBlock(12);
    ASSERT_NE(block, nullptr);
    block->Request(GigaMirrorGround::kState_Floor);
    Frame();
    tbAnimComponent* sprite = block->FindComponent<tbAnimComponent>();
    ASSERT_NE(sprite, nullptr);
    const tbVector3 still = sprite->GetOffset();
    block->Request(GigaMirrorGround::kState_Tremble);
    bool shook = false;
    for (int32 i = 0; i < 3; ++i) {
        Frame();
        ASSERT_EQ(block->GetState(), GigaMirrorGround::kState_Tremble);
        shook = shook || sprite->GetOffset().x != still.x || sprite->GetOffset().y != still.y;
    }
    ASSERT_TRUE(shook);
    block->Request(GigaMirrorGround::kState_Floor);
    Frame();
    ASSERT_EQ(block->GetState(), GigaMirrorGround::kState_Floor);
    EXPECT_FLOAT_EQ(sprite->GetOffset().x, still.x);
    EXPECT_FLOAT_EQ(sprite->GetOffset().y, still.y);
}

TEST_F(GigaMirrorBossTest, TheCloneBagSkipsTheStoryPlayersAndRepeatsOnlyWhenUsedUp) {
    EnterGym(BattleSettings::kKind_Story);
    for (int32 c = 0; c < BattleSettings::kCharacterCount; ++c)
        BattleSettings::SetCharacterAvailability(c, c < 6 ? BattleSettings::kAvailable : BattleSettings::kShownLocked);
    BattleStoryRecord::s_humans[0].character = 1;
    BattleStoryRecord::s_humans[1].character = 4;
    B* boss = AddBoss();
    for (int32 round = 0; round < 3; ++round) {
        std::vector<int32> drawn;
        for (int32 i = 0; i < 4; ++i) drawn.push_back(boss->NextCloneCharacter());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<int32>{0, 2, 3, 5})) << round;
    }
}

TEST_F(GigaMirrorBossTest, OnEasyASecondCloneWaitsForTheFirstOnesDeath) {
    BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Easy;
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    boss->SetCloneTimer(0.05f);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return boss->GetClone(0) != nullptr; })) << boss->GetGlassPhase();
    auto* first = dynamic_cast<btPlayer*>(boss->GetClone(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPlayerIndex(), B::kFirstCloneSlot);
    EXPECT_EQ(m_manager->GetHud(B::kFirstCloneSlot), nullptr) << "a clone has no plate";
    EXPECT_NE(m_manager->GetHud(0), nullptr);
    EXPECT_TRUE(first->IsTransforming());
    EXPECT_GT(boss->GetAttackHoldTime(), 0.0f) << "the first clone holds the eyes";
    EXPECT_NE(BattleSettings::GetSlot(B::kFirstCloneSlot)->character, BattleStoryRecord::s_humans[0].character);
    // Its second timer runs out while it lives: the boss only retries.
    boss->SetCloneTimer(0.05f);
    for (int32 i = 0; i < 120; ++i) {
        Frame();
        EXPECT_LE(boss->GetCloneTimer(), 0.1f + 1e-4f);
        EXPECT_EQ(boss->GetClone(1), nullptr);
        EXPECT_EQ(boss->GetClone(0), first);
    }
    first->KillOutright();
    ASSERT_TRUE(RunUntil(3.0f, [&] { return boss->GetClone(0) && boss->GetClone(0) != first; }));
    EXPECT_EQ(dynamic_cast<btPlayer*>(boss->GetClone(0))->GetPlayerIndex(), B::kFirstCloneSlot);
}

TEST_F(GigaMirrorBossTest, TheFirstBeamPullsOneTreasureAloneDelaysTheNextEyeAttackAndShuddersAsItGrabs) {
    BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Hard;
    EnterGym(BattleSettings::kKind_Story);
    B* boss = AddBoss();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    gkEnvPlayer* human = Screen()->GetPlayer(0);
    const tbVector3 at = human->GetActor()->GetPosition();
    std::vector<tbActor*> pickups;
    for (int32 type : {B::kGemHolderType, 11, 12, 137}) {
        auto* pickup = new tbActor(Screen(), nullptr);
        pickup->SetTypeKey(type);
        pickup->SetPosition(at + tbVector3(f32(pickups.size()) * 2.0f, 0.5f, 0.0f));
        Screen()->AddActor(pickup);
        pickups.push_back(pickup);
    }
    tbActor* chosen[B::kBeamMax] = {};
    ASSERT_EQ(boss->ChooseBeamPickups(chosen), 2);
    EXPECT_EQ(chosen[0], pickups[1]) << "the gem holder is never pulled";
    EXPECT_EQ(chosen[1], pickups[2]);
    // Wait for the rest between two attacks, then let the first beam come.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return boss->GetAttackCount() == 0 && boss->GetAttackRestTime() > 1.0f; }));
    const f32 rest = boss->GetAttackRestTime();
    boss->SetBeamTimer(0.001f);
    Frame();
    ASSERT_NE(boss->GetBeam(0), nullptr);
    EXPECT_EQ(boss->GetBeam(1), nullptr) << "the first beam comes alone";
    EXPECT_FALSE(boss->IsFirstBeamPending());
    EXPECT_NEAR(boss->GetAttackRestTime(), rest + 5.0f, 2.0f * kFrameStep);
    EXPECT_NEAR(boss->GetBeamTimer(), 4.0f, 1e-4f);
    auto* beam = static_cast<GigaMirrorTractorBeam*>(boss->GetBeam(0));
    EXPECT_EQ(beam->GetTarget(), pickups[1]);
    ASSERT_EQ(boss->ChooseBeamPickups(chosen), 2);
    EXPECT_EQ(chosen[0], pickups[2]) << "a pulled treasure is not chosen again";
    EXPECT_EQ(chosen[1], pickups[3]);
    // The sphere shudders a little about the point where it closed on the gem.
    ASSERT_TRUE(RunUntil(5.0f, [&] { return beam->GetState() == GigaMirrorTractorBeam::kState_Grab; }));
    const f32 reach = GigaMirrorTractorBeam::kGrabShake * 0.05f * GigaMirrorTractorBeam::kGrabShakeScale + 1e-4f;
    int32 moved = 0;
    while (boss->GetBeam(0) && beam->GetState() == GigaMirrorTractorBeam::kState_Grab) {
        const tbVector3 d = beam->GetSphere() - beam->GetGrabPoint();
        EXPECT_LE(std::fabs(d.x), reach);
        EXPECT_LE(std::fabs(d.y), reach);
        moved += d.x != 0.0f || d.y != 0.0f;
        Frame();
    }
    EXPECT_GT(moved, 0);
    // The beam seizes the gem in a holder and hauls it into the boss.
    ASSERT_TRUE(RunUntil(5.0f, [&] { return boss->GetBeam(0) == nullptr; }));
}

TEST_F(GigaMirrorBossTest, TheFightLocksTheCameraToItsViewAndTheBossOutlivesTheFightersFreedom) {
    EnterGym(BattleSettings::kKind_Story);
    tbRandom::Seed(3);
    B* boss = AddBoss();
    const tbActorRef ref(boss);
    tbGameCamera* camera = Screen()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->IsFightActive(); }));
    ASSERT_TRUE(camera->IsUsingBoundsOverride());
    const tbShape lock = camera->GetBoundsOverride();
    EXPECT_NEAR(lock.GetHalfExtentsRef().x, camera->GetViewWidth() * 0.5f, 1e-4f);
    EXPECT_NEAR(lock.GetHalfExtentsRef().y, camera->GetViewHeight() * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(lock.GetHalfExtentsRef().z, 1.0f);
    EXPECT_EQ(boss->GetBoundsCenter().x, lock.GetCenterRef().x);
    EXPECT_EQ(boss->GetBoundsCenter().y, lock.GetCenterRef().y);
    // With the fighters free to move, the room check must not slide the screen out of the lock:
    // its area flush deleted the boss a few seconds into the fight.
    for (int32 i = 0; i < int32(8.0f / kFrameStep); ++i) {
        Frame();
        ASSERT_NE(ref.Get(), nullptr) << "the boss went " << i * kFrameStep << " s into the fight";
    }
    EXPECT_GT(boss->GetShotsFired(), 0);
    const tbShape still = camera->GetBoundsOverride();
    EXPECT_EQ(still.GetCenterRef().x, lock.GetCenterRef().x);
    EXPECT_EQ(still.GetHalfExtentsRef().x, lock.GetHalfExtentsRef().x);
}

}  // namespace

TEST_F(GigaMirrorBossTest, AStoryRunsMirrorFightOnItsOwnStageEndsWithTheBossBeaten) {
    // The stage itself, not the gym: its floor row, its respawners and its treasure. The run's
    // fighter is left to stand where the walk-in brings it, so it wins the mirror phase only if
    // it stays on the row, the treasure reaches it and the reveal's hall layers can be shown; the
    // monster it has to hit down itself.
    EnterStoryMirror(0);
    ASSERT_NE(Screen(), nullptr);
    B* boss = B::GetInstance();
    ASSERT_NE(boss, nullptr);
    auto* fighter = dynamic_cast<Player*>(Screen()->GetPlayer(0)->GetActor());
    ASSERT_NE(fighter, nullptr);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return boss->GetState() == B::kState_MirrorFight; }));
    const f32 rowTop = boss->GetBlock(GigaMirrorGround::kFloorCount / 2)->GetHome().y + 0.8f;
    EXPECT_GT(fighter->GetPosition().y, rowTop) << "the walk-in ends on the row";
    EXPECT_NE(Screen()->GetPlayer(0)->GetPlayerState(), int32(Player::kPlayerState_DeathCrush))
        << "standing on the blocks crushes nobody";
    // The clones are held: the phase is the stage's to show, not a fight an idle fighter could
    // lose to computers that punish it.
    const auto holdClones = [&](bool held) {
        for (int32 slot = 1; slot < gkEnv::kPlayerMax; ++slot) {
            gkEnvPlayer* player = Screen()->GetPlayer(slot);
            auto* clone = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
            if (clone && clone->GetBrain()) clone->GetBrain()->SetHeld(held);
        }
    };
    ASSERT_TRUE(RunUntil(720.0f,
                         [&] {
                             holdClones(true);
                             return boss->GetState() == B::kState_MonsterFight;
                         }))
        << "the first phase never ended; the boss is in state " << boss->GetState();
    holdClones(false);
    // The monster's shots strike in its captive's name; none of them, nor the captive, wears the
    // boss down while the run's fighter stands idle.
    ASSERT_GE(boss->GetHeldPlayer(), 0) << "a captive to strike for";
    const f32 full = boss->GetCombat().GetHealth();
    ASSERT_FALSE(RunUntil(60.0f, [&] { return boss->IsDefeated() || boss->GetCombat().GetHealth() < full; }))
        << "an idle fighter's boss lost health to " << full - boss->GetCombat().GetHealth();
    for (int32 i = 0; i < 100 && !boss->IsDefeated(); ++i) {
        AttackData blow = Attack(0, 1);
        blow.SetDamage(2.0f);
        if (const uint32 flags = boss->GetHitFlags(blow)) boss->GetCombat().ApplyHit(flags, blow);
        Frame();
    }
    ASSERT_TRUE(boss->IsDefeated()) << "the fighter's blows beat it";
    ASSERT_TRUE(RunUntil(60.0f, [&] { return tbGameFlow::IsChangingState(); }));
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_CREDITS) << "the run goes on to its credits";
}

}  // namespace GigaMirrorBossTests
