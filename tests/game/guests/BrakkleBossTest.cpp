// The guest controller and boss: its start by game state and progress, its checkpoint index and
// morph cooldowns as tables; the attack patterns, the drive-by queue and its bikes, the ram at a
// projectile, the sections it starts, and the pose, fight and defeat back to the fort in a room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BossRoomTest.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBoss.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbAnbBundleWriter.h"
#include "tbActorWatch.h"
#include "tbSampleGuestLevels.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"

namespace BrakkleBossTests {

using B = BrakkleBoss;

// --- Tables ---------------------------------------------------------------------------------------

TEST(BrakkleBossTablesTest, TheStartFollowsTheGameStateThePreviousStateAndTheProgress) {
    struct Row {
        int32 state, previous;
        bool challenge;
        f32 a, b;
        bool story;
        f32 wantA, wantB;
        int32 first;
    };
    const Row rows[] = {
        // From the fort the rappel is skipped: the course starts at its first section.
        {B::kGameState_Course, B::kGameState_Fort, false, 0, 0, true, 3, 1, B::kState_BikeSection},
        {B::kGameState_Course, B::kGameState_Fort, false, 4, 1, true, 4, 2, B::kState_BikeSection},
        // Entered another way, the stored progress decides.
        {B::kGameState_Course, B::kGameState_LevelMap, false, 0, 0, false, 0, 0, B::kState_RappelSection},
        {B::kGameState_Course, B::kGameState_Course, false, 0, 1, true, 3, 1, B::kState_BikeSection},
        {B::kGameState_Course, B::kGameState_LevelMap, false, 2, 0, false, 2, 0, B::kState_PoseStart},
        // The challenges: the rappel as stored, the course's last section, the fight at once.
        {B::kGameState_RappelChallenge, 0, true, 0, 0, false, 0, 0, B::kState_RappelSection},
        {B::kGameState_CourseChallenge, 0, true, 0, 0, false, 3, 0, B::kState_BikeSection},
        {B::kGameState_FightChallenge, 0, true, 0, 0, false, 2, 0, B::kState_PoseStart},
        // Anywhere else it plays the arrival.
        {B::kGameState_Fort, B::kGameState_LevelMap, false, 0, 0, false, 0, 0, B::kState_WaitHome},
        {B::kGameState_Fort, B::kGameState_Course, false, 0, 1, true, 0, 1, B::kState_WaitHome},
    };
    for (const Row& r : rows) {
        const B::Start start = B::PlanStart(r.state, r.previous, r.challenge, r.a, r.b);
        const std::string at = std::to_string(r.state) + " after " + std::to_string(r.previous) + " A " +
                               std::to_string(r.a) + " B " + std::to_string(r.b);
        EXPECT_EQ(start.story, r.story) << at;
        EXPECT_EQ(start.a, r.wantA) << at;
        EXPECT_EQ(start.b, r.wantB) << at;
        EXPECT_EQ(start.state, r.first) << at;
    }
}

TEST(BrakkleBossTablesTest, TheCheckpointIndexAndTheMorphCooldownFollowTheirValues) {
    const struct {
        f32 a;
        bool story;
        int32 index;
    } indexes[] = {{2, true, 4}, {2, false, 6}, {0, true, 0},    {1, false, 0},
                   {3, true, 0}, {3, false, 1}, {5.5f, true, 2}, {5.5f, false, 3}};
    for (const auto& r : indexes) EXPECT_EQ(B::CheckpointIndexFor(r.a, r.story), r.index) << r.a << " " << r.story;
    const struct {
        f32 health, cooldown;
    } cooldowns[] = {{0.9f, 8.0f}, {0.61f, 8.0f}, {0.6f, 5.0f}, {0.26f, 5.0f}, {0.25f, 4.0f}, {0.0f, 4.0f}};
    for (const auto& r : cooldowns) EXPECT_FLOAT_EQ(B::MorphCooldownFor(r.health), r.cooldown) << r.health;
}

// --- In a room ------------------------------------------------------------------------------------

class BrakkleBossTest : public BossRoomTest<BrakkleBoss> {
protected:
    BrakkleBossTest() : BossRoomTest(206) {}
    void WriteBundles() override {
        std::string error;
        const tbTempFolder& folder = Kit().Screen().Folder();
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("enemies"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(B::kBundle), tbSampleGuestLevels::BossBundle(), &error)) << error;
    }
    void TearDown() override {
        tbGameFlow::Reset();
        BossRoomTest::TearDown();
    }
    f32 CameraX() {
        const tbGameCamera* camera = Kit().Env().GetGameCamera();
        return camera ? camera->GetPosition().x : 0.0f;
    }
    f32 ViewHalfWidth() {
        const tbGameCamera* camera = Kit().Env().GetGameCamera();
        if (!camera) return 20.0f;
        tbShape view;
        camera->GetViewBounds(view);
        return view.GetHalfExtentsRef().x;
    }
};

TEST_F(BrakkleBossTest, PatternsRunInTheirCycleAndTheDriveByQueueHoldsFive) {
    B* boss = Boss(0.0f);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_WaitHome)
        << "outside the guest levels it waits to play the arrival";
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), B::kHealth);
    std::vector<int32> patterns;
    for (int32 i = 0; i < 10; ++i) {
        boss->NextAttackPattern();
        patterns.push_back(boss->GetAttackPattern());
    }
    EXPECT_EQ(patterns, (std::vector<int32>{1, 0, 2, 4, 0, 1, 0, 2, 4, 0}));
    for (int32 i = 0; i < B::kDriveBySlots; ++i) boss->QueueDriveBy(i % 2 ? 1 : -1);
    boss->QueueDriveBy(1);
    for (int32 i = 0; i < B::kDriveBySlots; ++i) EXPECT_EQ(boss->GetDriveBy(i), i % 2 ? 1 : -1) << i;
}

TEST_F(BrakkleBossTest, QueuedDriveBysSendGuestBikesAcrossByDirectionAndTurn) {
    B* boss = Boss(0.0f);
    boss->QueueDriveBy(-1);
    boss->QueueDriveBy(1);
    Kit().Frames(2);
    BrakkleBike* first = BrakkleBike::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), BrakkleBike::kState_DriveByRight) << "leftward, even counter";
    EXPECT_EQ(boss->GetDriveBy(0), 1) << "the queue moved up";
    EXPECT_EQ(boss->GetDriveByCounter(), 1);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return BrakkleBike::GetInstance() != first; }, 2.0f));
    EXPECT_EQ(BrakkleBike::GetInstance()->GetState(), BrakkleBike::kState_LeapByLeft) << "rightward, odd counter";
    EXPECT_FALSE(boss->IsDriveByQueued());
}

TEST_F(BrakkleBossTest, TheScreenEdgeAheadAndTheRamFollowTheFacing) {
    B* boss = Boss(0.0f);
    const f32 reach = ViewHalfWidth() - 6.4f;
    boss->SetPosition(tbVector3(CameraX() + reach + 0.5f, 0.0f, 0.0f));
    boss->FaceRight();
    EXPECT_TRUE(boss->IsAtScreenEdgeAhead());
    boss->FaceLeft();
    EXPECT_FALSE(boss->IsAtScreenEdgeAhead());
    boss->SetPosition(tbVector3(CameraX() - reach - 0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(boss->IsAtScreenEdgeAhead());

    boss->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    boss->FaceRight();
    auto* shot = new tbActor(Kit().ScreenEnv(), nullptr);
    shot->SetTypeKey(152);
    shot->SetCullMode(tbActor::kCull_Never);
    Kit().AddToScreen(shot);
    const struct {
        f32 x, y;
        bool rams;
    } rows[] = {{4.0f, 0.0f, true}, {-4.0f, 0.0f, false}, {7.0f, 0.0f, false},
                {4.0f, 1.6f, true}, {4.0f, 1.7f, false},  {4.0f, -2.4f, false}};
    for (const auto& r : rows) {
        shot->SetPosition(tbVector3(r.x, r.y, 0.0f));
        boss->GetStateComponent().CancelPendingState();
        EXPECT_EQ(boss->TryRamProjectile(), r.rams) << r.x << " " << r.y;
        if (r.rams) {
            EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_RamHorns);
        }
    }
}

TEST_F(BrakkleBossTest, EnteringTheGuestLevelSetsItsGlobalFlagAndKeepsTheOthers) {
    SaveRecord& record = SaveManager::GetSaveData();
    const uint32 kept = record.uMessagePromptsViewed;
    record.uMessagePromptsViewed = 0x4u;
    Boss(0.0f);
    EXPECT_EQ(record.uMessagePromptsViewed, 0x4u | B::kGlobalFlag_GuestLevelEntered);
    EXPECT_EQ(record.uMessagePromptsViewed & 0x2u, 0u) << "0x2 is the screen-size prompt's and the demo's";
    record.uMessagePromptsViewed = kept;
}

std::vector<int32> s_brakkleUnlocked;
void BrakkleBossRecordUnlock(int32 index, const tbAchievements::Record*, float) { s_brakkleUnlocked.push_back(index); }

TEST_F(BrakkleBossTest, TheBeatenBossUnlocksItsAchievementOnlyWhenTheFirstPlayersRecordIsFlagged) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &BrakkleBossRecordUnlock);
    for (const bool flagged : {false, true}) {
        s_brakkleUnlocked.clear();
        g_sessionManager.GetPlayerRecord(0).m_unknown2 = flagged ? 1 : 0;
        B* boss = Boss(0.0f);
        boss->RequestState(B::kState_Defeated, true);
        Kit().Frames(1);
        EXPECT_EQ(s_brakkleUnlocked, flagged ? std::vector<int32>{37} : std::vector<int32>{}) << flagged;
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        Kit().Frames(1);
    }
    g_sessionManager.GetPlayerRecord(0).m_unknown2 = 0;
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

TEST_F(BrakkleBossTest, TheRappelSectionHandsOverToTheCourseWhenItIsFinished) {
    B* boss = Boss(0.0f);
    boss->RequestState(B::kState_RappelSection);
    Kit().Frames(2);
    BrakkleRappelManager* section = BrakkleRappelManager::GetInstance();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(boss->GetState(), B::kState_RappelSection);
    section->GetStateComponent().SetState(BrakkleRappelManager::kState_Finished, true);
    ASSERT_TRUE(RunUntilState(boss, B::kState_BikeSection, 0.5f));
    EXPECT_NE(BrakkleBikeManager::GetInstance(), nullptr) << "the course is made when none runs";
}

TEST_F(BrakkleBossTest, TheClearedCourseBringsThePoseTheFightAndTheDefeatLeadsBackToTheFort) {
    tbGameFlow::Reset();
    TestHero* hero = Hero(-8.0f);
    B* boss = Boss(6.0f);
    boss->StartPose();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Approach, 6.0f)) << Trace();
    for (int32 s : {B::kState_PoseStart, B::kState_Pointing, B::kState_FightStart})
        EXPECT_EQ(Seen().count(s), 1u) << s << ": " << Trace();
    EXPECT_FLOAT_EQ(boss->GetValueA(), 0.0f) << "no spawn point: the fight keeps nothing";
    // It fights: some blow or jump follows the approach.
    ASSERT_TRUE(RunUntil(
        boss,
        [&] {
            const int32 s = boss->GetState();
            return s == B::kState_Jump || s == B::kState_Punch || s == B::kState_Brake || s == B::kState_MorphLeap;
        },
        4.0f))
        << Trace();
    (void)hero;
    // Beaten, it falls, says farewell and runs off, and the game goes back to the fort.
    // (A hero struck down in the fight may have asked for its own way out; only the boss's counts.)
    tbGameFlow::Reset();
    boss->GetCombat().SetHealth(0.0f);
    boss->RequestState(B::kState_Defeat, true);
    const auto toFort = [] {
        return tbGameFlow::GetNextState() == B::kGameState_Fort || tbGameFlow::GetState() == B::kGameState_Fort;
    };
    ASSERT_TRUE(RunUntil(boss, toFort, 40.0f))
        << Trace() << " next " << tbGameFlow::GetNextState() << " now " << tbGameFlow::GetState();
    for (int32 s : {B::kState_Defeated, B::kState_Farewell, B::kState_RunOff, B::kState_Leave})
        EXPECT_EQ(Seen().count(s), 1u) << s << ": " << Trace();
    EXPECT_TRUE(boss->IsDefeated());
}

TEST_F(BrakkleBossTest, TheFarewellsEndGoesBackToTheFortOnceAsARestartAndMarksTheSlot) {
    tbGameFlow::Reset();
    B* boss = Boss(0.0f);
    g_saveSlot.uInfoFlags = 0x8u;
    g_saveSlot.uSubWeaponCollected = 0x800u;  // the first chalice only
    boss->RequestState(B::kState_Leave, true);
    Kit().Frames(1);
    EXPECT_EQ(g_saveSlot.uInfoFlags, 0x8u | B::kSlotFlag_GuestBossBeaten) << "beaten, and the other flags kept";
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0x800u) << "no second chalice for beating the guest";
    ASSERT_TRUE(RunUntil(
        boss, [] { return tbGameFlow::IsChangingState(); }, 4.0f))
        << Trace();
    EXPECT_GE(boss->GetStateComponent().GetTimeInState(), 3.5f);
    Kit().Frames(2);
    // The screen's restart kept the one change it found under way: to the fort, fades 4 and 3.
    EXPECT_EQ(tbGameFlow::GetNextState(), B::kGameState_Fort);
    const auto* fade = dynamic_cast<const tbGameFlowTransitionFade*>(tbGameFlow::GetUncoveringTransition());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetKind(), 4);
    EXPECT_TRUE(Kit().Env().IsRestartRequested());
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart) << "the fort is entered as a restart";
}

TEST_F(BrakkleBossTest, TheFightStartAndTheFallSetTheScreensDefeatByteAndTheCheckpointMarks) {
    Hero(-8.0f);
    B* boss = Boss(6.0f);
    const int32 players = g_sessionManager.GetPlayerCount();
    g_sessionManager.SetPlayerCount(2);
    for (int32 i = 0; i < SessionManager::kCheckpointTableSize; ++i) g_sessionManager.RefGuestCheckpoint(i) = 0;
    Kit().Env().SetDeathHandlingSuppressed(true);
    boss->StartPose();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Approach, 6.0f)) << Trace();
    EXPECT_FALSE(Kit().Env().IsDeathHandlingSuppressed()) << "the fight hands deaths back to the screen";
    EXPECT_EQ(g_sessionManager.RefGuestCheckpoint(0), 1);
    EXPECT_EQ(g_sessionManager.RefGuestCheckpoint(1), 1);
    EXPECT_EQ(g_sessionManager.RefGuestCheckpoint(2), 0) << "one mark per session player";

    // A second blow in the frame the first one's hit stop began glances off.
    const AttackData blow = Kit().Blow(1, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0);
    EXPECT_NE(boss->GetHitFlags(blow), 0x4Au);
    boss->GetCombat().StartHitStop(boss->GetAnim(), 0.1f, 0);
    EXPECT_EQ(boss->GetHitFlags(blow), 0x4Au);

    boss->GetCombat().SetHealth(0.0f);
    boss->RequestState(B::kState_Defeat, true);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeat, 0.5f)) << Trace();
    EXPECT_TRUE(Kit().Env().IsDeathHandlingSuppressed()) << "a hero's death during the fall ends nothing";
    ASSERT_NE(boss->GetAnim(), nullptr);
    EXPECT_FLOAT_EQ(boss->GetAnim()->GetOffset().z, 1.1f);
    g_sessionManager.SetPlayerCount(players);
}

TEST_F(BrakkleBossTest, TheShipFliesMirroredInItsCloseUpAndItsGuestsGoWithTheBoss) {
    B* boss = Boss(0.0f);
    boss->RequestState(B::kState_ShipPass, true);
    Kit().Frames(1);
    ASSERT_NE(boss->GetShip(), nullptr);
    EXPECT_TRUE(boss->IsFacingRight());
    EXPECT_FLOAT_EQ(boss->GetShip()->GetScale().x, 1.0f);
    boss->RequestState(B::kState_ShipClose, true);
    Kit().Frames(1);
    EXPECT_FLOAT_EQ(boss->GetShip()->GetScale().x, -1.0f) << "mirrored while the boss faces right";
    Kit().Frames(1);
    EXPECT_FLOAT_EQ(boss->GetShip()->GetScale().x, -1.0f) << "the boss's facing does not take it back";

    boss->RequestState(B::kState_ShipDrop, true);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->GetDroppedGuest(B::kGuestSlots - 1) != nullptr; }, 1.0f))
        << Trace();
    std::vector<std::unique_ptr<tbActorWatch>> guests;
    for (int32 i = 0; i < B::kGuestSlots; ++i) {
        tbActor* guest = boss->GetDroppedGuest(i);
        ASSERT_NE(guest, nullptr) << i;
        EXPECT_EQ(guest->GetParent(), boss) << i;
        guests.emplace_back(new tbActorWatch(guest));
    }
    Kit().Frames(3);
    EXPECT_EQ(dynamic_cast<BrakkleRappel*>(boss->GetDroppedGuest(0))->GetState(), BrakkleRappel::kState_ShipDrop)
        << "the guests play on as the boss's children";
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);
    for (int32 i = 0; i < B::kGuestSlots; ++i) EXPECT_EQ(guests[i]->Get(), nullptr) << i << " left with the boss";
}

TEST_F(BrakkleBossTest, TheSummonedGuestDropsOnItsRopeAndIsDismissedWhenTheBossFalls) {
    Hero(-8.0f);
    B* boss = Boss(6.0f);
    boss->StartPose();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Approach, 6.0f)) << Trace();
    boss->RequestState(B::kState_Summon, true);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->GetSummoned() != nullptr; }, 1.0f))
        << Trace();
    auto* guest = dynamic_cast<BrakkleRappel*>(boss->GetSummoned());
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(guest->IsScripted());
    EXPECT_EQ(guest->GetVariant(), 1);
    EXPECT_NE(guest->GetRope(), nullptr) << "summoned on a rope";
    EXPECT_EQ(guest->IsFacingRight(), boss->IsFacingRight());
    tbActorWatch watch(guest);
    boss->GetCombat().SetHealth(0.0f);
    boss->RequestState(B::kState_Defeat, true);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeat, 0.5f)) << Trace();
    Kit().Frames(1);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(guest->GetState(), BrakkleRappel::kState_WreckingBall)
        << "dismissed, it swings away rather than playing its own defeat";
    EXPECT_FALSE(guest->IsDone());
}

}  // namespace BrakkleBossTests
