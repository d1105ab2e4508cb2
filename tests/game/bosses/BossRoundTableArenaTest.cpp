// The round-table arena of the sample data, played through the game flow: the seat bosses the
// factory builds (the wamsel, the kelbun, the pumbis knight on foot and in his machine, the
// rirozudo and the sunfel) are struck down once their fights are on, the other rounds pass at
// once, and the arena's own layers do their work (the water rises for the rirozudo boss's seat and drains again, the reaper's platforms
// blink in and out), the finale winds the chain up and the table's platform sinks once the
// escape opens; a hero past the way out ends the level.
// In the alchemist's campaign the first hero drops in and knocks the alchemist away across the
// arena's floor, fights last, strikes the alchemist down and walks off in the finale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "EnemyTestKit.h"
#include "bosses/BossRoundTable.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DoroDoduzuBoss.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "combat/CombatCore.h"
#include "enemies/EnemyEntity.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleRoundTable.h"
#include "world/tbLayerManager.h"
#include "tbTestFrame.h"

namespace BossRoundTableArenaTests {

namespace {

class BossRoundTableArenaTest : public SampleGameTest {
protected:
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }
    /// Runs frames until the arena stands in `state`, each line of dialogue closed as a player
    /// would close it; the states passed go into the path.
    bool RunArenaUntil(BossRoundTable* arena, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
            const int32 now = arena->GetState();
            if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            if (now == state) return true;
        }
        return false;
    }
    /// The seat bosses built so far, by type.
    static bool IsBuiltSeatBoss(int32 type) {
        return type == ZadorazirOdaderBoss::kTypeKey || type == VezadIzivavBoss::kTypeKey ||
               type == ZidizoDovazuBoss::kTypeKey || type == RirozudoRuzezeBoss::kTypeKey ||
               type == SunfelRuzezeBoss::kTypeKey || type == DaveravEruzarBoss::kTypeKey ||
               type == DoroDoduzuBoss::kTypeKey || type == RidizoZedoveBoss::kTypeKey;
    }
    /// One frame of the rush as a hero who outlasts every seat boss plays it: each line of
    /// dialogue is closed, and each built boss takes a finishing blow once its own fight is on.
    void StepRush(BossRoundTable* arena) {
        PlayerUtil::RefillHealthAllActive();
        StepFrames(1);
        // The words under the spool wait for the player's button.
        DialogueManager::GetInstance().CloseNow();
        for (int32 seat = 0; seat < BossRoundTable::kSeatCount; ++seat) {
            EnemyEntity* boss = arena->GetBoss(seat);
            if (!boss || boss->GetCombat().IsDead()) continue;
            const bool current = arena->GetState() == BossRoundTable::kState_Round &&
                                 arena->GetRound() < BossRoundTable::kSeatCount &&
                                 arena->GetFightOrder()[arena->GetRound()] == seat;
            if (auto* wamsel = dynamic_cast<ZadorazirOdaderBoss*>(boss)) {
                if (current && wamsel->GetState() == ZadorazirOdaderBoss::kState_Hover)
                    wamsel->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, wamsel->GetPosition(), 1.0f, 100.0f), 0);
            } else if (auto* kelbun = dynamic_cast<VezadIzivavBoss*>(boss)) {
                const int32 s = kelbun->GetState();
                if (s == VezadIzivavBoss::kState_Idle ||
                    (s >= VezadIzivavBoss::kState_Walk && s <= VezadIzivavBoss::kState_Landing &&
                     !kelbun->IsSpikeCreationPending())) {
                    kelbun->GetCombat().SetHealth(0.5f);
                    kelbun->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, kelbun->GetPosition(), 1.0f, 5.0f), 0);
                }
            } else if (auto* pumbis = dynamic_cast<ZidizoDovazuBoss*>(boss)) {
                if (pumbis->IsFightRunning() &&
                    (pumbis->GetHitFlags(EnemyTestKit::Blow(1, pumbis->GetPosition())) & 1)) {
                    pumbis->GetCombat().ReceiveHit(
                        EnemyTestKit::Blow(1, pumbis->GetPosition() - tbVector3(2, 0, 0), 1.0f, 40.0f), 0);
                    ++m_pumbisDefeats;
                }
            } else if (auto* rirozudo = dynamic_cast<RirozudoRuzezeBoss*>(boss)) {
                if (rirozudo->GetState() == RirozudoRuzezeBoss::kRzk_Idle)
                    rirozudo->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, rirozudo->GetPosition(), 1.0f, 1000.0f), 0);
            } else if (auto* reaper = dynamic_cast<DaveravEruzarBoss*>(boss)) {
                if (current && reaper->GetState() == DaveravEruzarBoss::kState_Fly) {
                    reaper->GetCombat().SetHealth(1.0f);
                    reaper->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, reaper->GetPosition(), 1.0f, 5.0f), 0);
                }
            } else if (auto* king = dynamic_cast<DoroDoduzuBoss*>(boss)) {
                if (current && king->GetState() == DoroDoduzuBoss::kState_Idle && !king->IsDead()) {
                    king->GetCombat().SetHealth(1.0f);
                    king->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, king->GetPosition(), 1.0f, 5.0f), 0);
                }
            } else if (auto* alchemist = dynamic_cast<RidizoZedoveBoss*>(boss)) {
                if (current && alchemist->IsFightActive() && alchemist->GetState() == RidizoZedoveBoss::kState_Decide) {
                    alchemist->GetCombat().SetHealth(1.0f);
                    alchemist->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, alchemist->GetPosition(), 1.0f, 5.0f), 0);
                }
            } else if (auto* sunfel = dynamic_cast<SunfelRuzezeBoss*>(boss)) {
                if (current && sunfel->GetState() == SunfelRuzezeBoss::kState_Idle && !sunfel->IsDying()) {
                    sunfel->GetCombat().SetHealth(1.0f);
                    sunfel->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, sunfel->GetPosition(), 1.0f, 5.0f), 0);
                }
            }
        }
    }
    /// The alchemist stands on the arena's floor between its sides.
    static void ExpectOnTheArenaFloor(const BossRoundTable* arena, const char* when) {
        auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0));
        ASSERT_NE(hero, nullptr) << when;
        const tbVector3 at = hero->GetPosition();
        EXPECT_TRUE(hero->IsOnGround()) << when << " at " << at.x << ", " << at.y;
        EXPECT_GE(at.y, tbSampleRoundTable::kFloorTop) << when;
        EXPECT_LT(at.y, tbSampleRoundTable::kFloorTop + 3.2f) << when;
        EXPECT_GT(at.x, arena->GetArena().GetMin().x) << when;
        EXPECT_LT(at.x, arena->GetArena().GetMax().x) << when;
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    std::vector<int32> m_path;
    int32 m_pumbisDefeats = 0;
};

}  // namespace

TEST_F(BossRoundTableArenaTest, EmptySeatsPassAndTheFinaleEndsTheLevel) {
    tbLogCapture log;
    BuildHeroes();
    Enter(GAMESTATE_TOWER_OF_END_3, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_3));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<BossRoundTable*> arenas = All<BossRoundTable>(screen, BossRoundTable::kTypeKey);
    ASSERT_EQ(arenas.size(), 1u);
    BossRoundTable* arena = arenas[0];
    EXPECT_FALSE(log.Contains("BossRoundTable: the level has no layer")) << log.Text();
    EXPECT_FALSE(log.Contains("BossRoundTable: the level lacks")) << log.Text();
    // The seats whose bosses are built hold them; the other rounds count as beaten.
    int32 wamselSeat = -1, kelbunSeat = -1, sunfelSeat = -1, reaperSeat = -1, kingSeat = -1;
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
        const int32 type = BossRoundTable::GetSeatType(s, arena->GetSpecialSeatIndex());
        if (IsBuiltSeatBoss(type)) {
            EXPECT_NE(arena->GetBoss(s), nullptr) << "seat " << s << " type " << type;
        } else {
            EXPECT_EQ(arena->GetBoss(s), nullptr) << s;
        }
        if (type == ZadorazirOdaderBoss::kTypeKey) wamselSeat = s;
        if (type == VezadIzivavBoss::kTypeKey) kelbunSeat = s;
        if (type == SunfelRuzezeBoss::kTypeKey) sunfelSeat = s;
        if (type == DaveravEruzarBoss::kTypeKey) reaperSeat = s;
        if (type == DoroDoduzuBoss::kTypeKey) kingSeat = s;
    }
    ASSERT_TRUE(wamselSeat >= 0 && kelbunSeat >= 0 && sunfelSeat >= 0 && reaperSeat >= 0);
    EnemyEntity* reaper = arena->GetBoss(reaperSeat);
    ASSERT_NE(dynamic_cast<DaveravEruzarBoss*>(reaper), nullptr) << "the reaper takes his seat";
    tbActorWatch reaperWatch(reaper);
    std::set<int32> reaperStates;
    auto* sunfel = dynamic_cast<SunfelRuzezeBoss*>(arena->GetBoss(sunfelSeat));
    ASSERT_NE(sunfel, nullptr);
    EXPECT_NE(sunfel->GetSeatSprite(), nullptr) << "it sits at the table eating";
    tbActorWatch sunfelWatch(sunfel);

    f32 highestWater = 0.0f;
    bool reaperShown = false;
    std::set<int32> wamselStates;
    EnemyEntity* wamsel = arena->GetBoss(wamselSeat);
    tbActorWatch wamselWatch(wamsel);
    int32 reaperWas = -1;
    bool hungWithDeathsCounting = false;
    for (int32 i = 0; i < 60 * 300 && arena->GetState() != BossRoundTable::kState_Escape; ++i) {
        StepRush(arena);
        if (wamselWatch.Get()) wamselStates.insert(wamsel->GetState());
        if (reaperWatch.Get()) {
            reaperStates.insert(reaper->GetState());
            if (reaper->GetState() == BossRoundTable::kBoss_Hanging && reaperWas != BossRoundTable::kBoss_Hanging)
                hungWithDeathsCounting = !screen->IsDeathHandlingSuppressed();
            reaperWas = reaper->GetState();
        }
        highestWater = std::max(highestWater, arena->GetWaterOffset());
        reaperShown = reaperShown || arena->IsReaperLayerShown();
    }
    ASSERT_EQ(arena->GetState(), BossRoundTable::kState_Escape) << PathText();
    // Every boss beaten at the table is drawn in front of its scenery from its defeat on.
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) {
        EnemyEntity* boss = arena->GetBoss(s);
        if (!boss || !IsBuiltSeatBoss(boss->GetTypeKey()) || !boss->GetAnim()) continue;
        EXPECT_FLOAT_EQ(boss->GetAnim()->GetOffset().z, EnemyEntity::kArenaDeathOffsetZ) << boss->GetTypeKey();
        EXPECT_FLOAT_EQ(boss->GetAnim()->GetRenderObject().m_drawDepth, EnemyEntity::kArenaDeathDrawDepth)
            << boss->GetTypeKey();
    }
    // Seated, flown in, beaten and left hanging for the table.
    const int32 wamselPath[] = {ZadorazirOdaderBoss::kState_FlyIn, ZadorazirOdaderBoss::kState_Death,
                                BossRoundTable::kBoss_Hanging};
    for (int32 state : wamselPath) {
        EXPECT_EQ(wamselStates.count(state), 1u) << state;
    }
    // He rises from his seat, flies his round, falls and is left hanging, without dying.
    for (int32 state : {int32(DaveravEruzarBoss::kState_TableRise), int32(DaveravEruzarBoss::kState_Fly),
                        int32(DaveravEruzarBoss::kState_Death), int32(DaveravEruzarBoss::kState_Defeated),
                        int32(BossRoundTable::kBoss_Hanging)})
        EXPECT_EQ(reaperStates.count(state), 1u) << state;
    EXPECT_NE(reaperWatch.Get(), nullptr);
    EXPECT_TRUE(hungWithDeathsCounting) << "once he hangs at the table, a hero's death ends the rush again";
    auto* kelbun = dynamic_cast<VezadIzivavBoss*>(arena->GetBoss(kelbunSeat));
    ASSERT_NE(kelbun, nullptr);
    EXPECT_TRUE(kelbun->GetCombat().IsDead()) << "its round was fought";
    EXPECT_FALSE(kelbun->IsSpikeCreationPending()) << "its first landing laid the spike row";
    for (int32 i = 0; i < VezadIzivavBoss::kCellCount; ++i) {
        EXPECT_EQ(kelbun->GetCell(i), nullptr) << "its death took cell " << i << " away";
    }
    EXPECT_EQ(m_pumbisDefeats, 2) << "the pumbis knight on foot and in his machine";
    if (kingSeat >= 0) {
        auto* king = dynamic_cast<DoroDoduzuBoss*>(arena->GetBoss(kingSeat));
        ASSERT_NE(king, nullptr);
        EXPECT_TRUE(king->IsDead()) << "the king's round was fought, not passed";
    }
    ASSERT_NE(sunfelWatch.Get(), nullptr);
    EXPECT_TRUE(sunfel->IsDying());
    EXPECT_FLOAT_EQ(highestWater, BossRoundTable::kWaterTop);
    EXPECT_FLOAT_EQ(arena->GetWaterOffset(), 0.0f) << "drained before the rush was won";
    EXPECT_TRUE(reaperShown);
    EXPECT_FALSE(arena->IsReaperLayerShown());
    EXPECT_TRUE(arena->AreArenaWallsUp());

    // The table's platform sinks 9.6 in 0.64 s.
    StepFrames(60);
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 platform = layers->GetLayerIndex("PF2");
    ASSERT_GE(platform, 0);
    EXPECT_LE(layers->GetLayerOffset(platform).y, -9.6f);
    EXPECT_GT(layers->GetLayerOffset(platform).y, -9.6f - 0.3f);

    // Blows on the chain let the bodies go down to the reaper, who is flung up off it and falls.
    std::vector<int32> wamselExit;
    auto watchWamsel = [&] {
        if (!wamselWatch.Get()) return;
        if (wamselExit.empty() || wamselExit.back() != wamsel->GetState()) wamselExit.push_back(wamsel->GetState());
    };
    for (int32 d = 0; d < BossRoundTable::kSeatCount && reaper->GetState() != BossRoundTable::kBoss_Fall; ++d) {
        arena->GetCombat().ReceiveHit(EnemyTestKit::Blow(3, tbVector3(), 1.0f, 1.0f, 0), 0);
        StepFrames(1);
        watchWamsel();
    }
    ASSERT_NE(reaperWatch.Get(), nullptr);
    const f32 hungAt = reaper->GetPosition().y;
    f32 top = hungAt;
    std::vector<int32> reaperExit;
    for (int32 i = 0; i < 60 && reaperWatch.Get(); ++i) {
        if (reaperExit.empty() || reaperExit.back() != reaper->GetState()) reaperExit.push_back(reaper->GetState());
        top = std::max(top, reaper->GetPosition().y);
        StepFrames(1);
        watchWamsel();
    }
    const std::vector<int32> flungPath = {DaveravEruzarBoss::kState_Flung, DaveravEruzarBoss::kState_FlungFall};
    EXPECT_EQ(reaperExit, flungPath);
    EXPECT_GT(top, hungAt + 3.0f);

    // The wamsel's body is let go from the chain too: he is flung off it and falls (the sample
    // arena has no floor under the chain for him to land on and stay as a talking NPC).
    for (int32 d = 0;
         d < BossRoundTable::kSeatCount && wamselWatch.Get() && wamsel->GetState() == BossRoundTable::kBoss_Hanging;
         ++d) {
        arena->GetCombat().ReceiveHit(EnemyTestKit::Blow(3, tbVector3(), 1.0f, 1.0f, 0), 0);
        StepFrames(1);
        watchWamsel();
    }
    for (int32 i = 0; i < 60 && wamselWatch.Get(); ++i) {
        StepFrames(1);
        watchWamsel();
    }
    const std::vector<int32> wamselFlung = {BossRoundTable::kBoss_Hanging, ZadorazirOdaderBoss::kState_Flung,
                                            ZadorazirOdaderBoss::kState_FlungFall};
    EXPECT_EQ(wamselExit, wamselFlung);

    gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(hero, nullptr);
    hero->SetPosition(tbVector3(arena->GetArena().GetMax().x + 13.0f, tbSampleRoundTable::kFloorTop, 0.0f), false);
    tbActorWatch watch(arena);
    StepFrames(1);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(arena->GetState(), BossRoundTable::kState_LevelEnd);
    EXPECT_TRUE(screen->IsStageClearRequested());
}

TEST_F(BossRoundTableArenaTest, TheAlchemistsRushBringsTheFirstHeroDownAndEndsWithTheWalkOff) {
    using B = GorvinRuzezeBoss;
    g_saveSlot.uPlayerType = 1;
    BuildHeroes();
    Enter(GAMESTATE_TOWER_OF_END_3, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_3));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<BossRoundTable*> arenas = All<BossRoundTable>(screen, BossRoundTable::kTypeKey);
    ASSERT_EQ(arenas.size(), 1u);
    BossRoundTable* arena = arenas[0];
    tbActorWatch arenaWatch(arena);
    auto* boss = dynamic_cast<B*>(arena->GetBoss(2));
    ASSERT_NE(boss, nullptr) << "the alchemist's special seat holds the first hero";
    EXPECT_EQ(arena->GetFightOrder()[7], 2) << "he fights last";
    tbActorWatch bossWatch(boss);

    // The introduction: he drops in from above, knocks the alchemist away (hurt, so that he
    // stops where he lands), the second words.
    ASSERT_TRUE(RunArenaUntil(arena, BossRoundTable::kState_KnockAway, 30.0f)) << PathText();
    gkEnvPlayer* alchemist = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(alchemist, nullptr);
    EXPECT_EQ(alchemist->GetPlayerState(), int32(Player::kPlayerState_Hurt));
    ASSERT_TRUE(RunArenaUntil(arena, BossRoundTable::kState_ArenaSetup, 30.0f)) << PathText();
    ExpectOnTheArenaFloor(arena, "the arena's set-up");
    const std::vector<int32> intro = {BossRoundTable::kState_Intro, BossRoundTable::kState_HeroDropsIn,
                                      BossRoundTable::kState_KnockAway, BossRoundTable::kState_SecondIntro,
                                      BossRoundTable::kState_ArenaSetup};
    const auto from = std::find(m_path.begin(), m_path.end(), BossRoundTable::kState_Intro);
    EXPECT_EQ(std::vector<int32>(from, m_path.end()), intro) << PathText();
    ASSERT_NE(bossWatch.Get(), nullptr);
    EXPECT_EQ(boss->GetState(), BossRoundTable::kBoss_Seated) << "he landed and took his seat";

    // The empty seats pass and the built seat bosses are beaten; his round starts last and he
    // takes up the fight.
    for (int32 i = 0; i < 60 * 300 && !(arena->GetState() == BossRoundTable::kState_Round && arena->GetRound() == 7);
         ++i) {
        StepRush(arena);
    }
    ASSERT_EQ(arena->GetState(), BossRoundTable::kState_Round) << PathText();
    ASSERT_EQ(arena->GetRound(), 7);
    for (int32 i = 0; i < 60 * 20 && !boss->IsFightStarted(); ++i) StepFrames(1);
    ASSERT_TRUE(boss->IsFightStarted()) << boss->GetState();
    ExpectOnTheArenaFloor(arena, "his fight's start");
    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 60 && boss->GetState() != B::kBoss_Beaten; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(B::kWindowPiercingType, boss->GetPosition(), 1.0f, 5.0f), 0);
        StepFrames(1);
    }
    ASSERT_EQ(boss->GetState(), int32(B::kBoss_Beaten));

    // He gets up and strikes the alchemist down: here no essence calls the alchemist up, so he
    // keeps his fall, thrown sideways and colliding with nothing, under the first hero's flash.
    auto runBoss = [&](int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && boss->GetState() != state; ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
        }
        return boss->GetState() == state;
    };
    ASSERT_TRUE(runBoss(B::kBoss_ChargeRelease, 30.0f)) << boss->GetState();
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(player->GetBody());
    ASSERT_NE(body, nullptr);
    const f32 gravity = body->m_acceleration.y;
    const f32 speedY = body->GetVelocity().y;
    ASSERT_TRUE(runBoss(B::kBoss_StrikeDown, 1.0f)) << boss->GetState();
    uint32 category = 1, mask = 1;
    body->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 0u);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(body->m_acceleration.y, gravity);
    EXPECT_LE(body->GetVelocity().y, std::max(speedY, 0.0f)) << "no lift without an essence";
    EXPECT_EQ(std::fabs(body->GetVelocity().x), 20.0f);
    EXPECT_EQ(boss->GetDeathFlash().GetStyle(), BossDeathFlash::kStyle_FirstHero);

    // His victory parks him; the finale takes the second descent and the alchemist walks off.
    ASSERT_TRUE(RunArenaUntil(arena, BossRoundTable::kState_LevelEnd, 90.0f))
        << PathText() << " boss " << boss->GetState();
    const std::vector<int32> finale = {
        BossRoundTable::kState_RushWon,        BossRoundTable::kState_Descent, BossRoundTable::kState_WindUp,
        BossRoundTable::kState_HangDialogue,   BossRoundTable::kState_Escape,  BossRoundTable::kState_SecondDescent,
        BossRoundTable::kState_EscapeDialogue, BossRoundTable::kState_WalkOff, BossRoundTable::kState_LevelEnd};
    const auto won = std::find(m_path.begin(), m_path.end(), BossRoundTable::kState_RushWon);
    EXPECT_EQ(std::vector<int32>(won, m_path.end()), finale) << PathText();
    ASSERT_NE(arenaWatch.Get(), nullptr);
    EXPECT_TRUE(screen->IsStageClearRequested());
}

}  // namespace BossRoundTableArenaTests
