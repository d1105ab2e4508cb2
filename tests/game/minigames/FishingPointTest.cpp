// The fishing spot: seen only by a hero who can fish; tells a passing hook its catch and counts
// the hook's visits.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "framework/DevoveItemTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "math/tbVector3.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "minigames/FishingPoint.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

namespace FishingPointTests {

namespace {

constexpr uint64 kRodBit = uint64(1) << 9;

/// A save slot of a given hero with or without his rod, restored afterwards.
class FishingPointTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = g_saveSlot; }
    void TearDown() override { g_saveSlot = m_saved; }
    void FirstHero(bool rod) {
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uSubWeaponCollected = rod ? kRodBit : 0;
    }
    FishingPoint* Spot(tbSpawnPoint* point, const tbVector3& at = tbVector3(0, -6, 0)) {
        auto* spot = new FishingPoint(m_kit.ScreenEnv(), point, at);
        m_kit.AddToScreen(spot);
        return spot;
    }
    /// A contact from a body of `category` whose owner has `typeKey` (none for -1).
    tbCollisionContact Touch(int32 typeKey, uint32 category = FishingPoint::kHookCategory) {
        tbPhysicsComponentBox2D* body = m_kit.AddSolid(-0.2f, 0.2f, -6.2f, -5.8f, category);
        auto* owner = reinterpret_cast<tbActor*>(body->GetUserIndex());
        if (typeKey >= 0) {
            owner->SetTypeKey(typeKey);
        } else {
            body->SetUserIndex(0);
        }
        tbCollisionContact contact;
        contact.other = body;
        contact.otherShape = body->GetPrimaryShape();
        return contact;
    }

    EnemyTestKit m_kit{false};
    SaveData m_saved;
};

TEST_F(FishingPointTest, OnlyAHeroWithTheRodSeesTheSpot) {
    FirstHero(false);
    FishingPoint* gone = Spot(m_kit.Screen().MakePoint({{"FISH", "small"}}));
    EXPECT_TRUE(gone->IsDestroyPending());
    EXPECT_EQ(gone->GetBox(), nullptr);

    FirstHero(true);
    FishingPoint* spot = Spot(m_kit.Screen().MakePoint({{"FISH", "small"}}), tbVector3(4, -6, 0));
    EXPECT_FALSE(spot->IsDestroyPending());
    EXPECT_EQ(spot->GetTypeKey(), FishingPoint::kTypeKey);
    EXPECT_NEAR(spot->GetPosition().x, 3.2f, 1e-4f);
    EXPECT_NEAR(spot->GetPosition().y, -4.4f, 1e-4f);
    ASSERT_NE(spot->GetBox(), nullptr);
    EXPECT_EQ(spot->GetBox()->GetCategoryBits(), 0u);
    EXPECT_EQ(spot->GetBox()->GetMaskBits(), FishingPoint::kHookCategory) << "it notices hooks only";
    EXPECT_NE(spot->GetHookLink(), nullptr);
}

TEST_F(FishingPointTest, AStockedSpotTellsAPassingHookAndCountsItsVisits) {
    FirstHero(true);
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"FISH", "medium"}});
    point->SetFlag(true);
    FishingPoint* spot = Spot(point);
    tbActor* hero = new tbActor(m_kit.ScreenEnv(), nullptr);
    m_kit.AddToScreen(hero);
    auto* line = new FishingLine(m_kit.ScreenEnv(), hero, nullptr, tbVector3(1, 1, 0), 0, 0);
    hero->AddChild(line);
    tbCollisionContact contact;
    contact.other = line->GetHookBody();
    contact.otherShape = line->GetHookBody()->GetPrimaryShape();

    spot->OnCollision(contact);
    EXPECT_EQ(line->GetSpot(), nullptr) << "a hook that is not out yet has no hook category";
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 0.0f);

    line->GetHookBody()->AddCategoryBits(FishingPoint::kHookCategory);
    spot->OnCollision(contact);
    EXPECT_EQ(line->GetSpot(), point);
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 1.0f);
    spot->OnCollision(contact);
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 1.0f) << "the same cast touching again is one pass";
    spot->OnCollision(Touch(FishingLine::kTypeKey));
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 2.0f) << "every later pass";
    spot->OnCollision(Touch(-1));
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 2.0f) << "a body without an owner is ignored";
    // A fishing bomb's body carries the hook category too: the spot is handed to it.
    static tbSpawnPoint* s_bombSpot = nullptr;
    const FishingHooks saved = FishingHooks::Get();
    FishingHooks::Get().setBombSpot = [](tbActor*, tbSpawnPoint* given) {
        s_bombSpot = given;
        return true;
    };
    spot->OnCollision(Touch(FishingPoint::kBombTypeKey));
    EXPECT_EQ(s_bombSpot, point);
    FishingHooks::Get() = saved;

    point->SetFlag(false);
    point->SetKeptValue(FishingPoint::kReachedValue, 0.0f);
    line->SetFishingSpot(nullptr);
    spot->OnCollision(contact);
    EXPECT_EQ(line->GetSpot(), nullptr) << "an emptied spot tells nothing";
    EXPECT_EQ(point->GetKeptValue(FishingPoint::kReachedValue), 0.0f);
    EXPECT_TRUE(spot->GetHookLink()->IsLinked()) << "but its box still follows the hook";
}

TEST_F(FishingPointTest, TheAlchemistsUnreachedSpotsFillUpAgain) {
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    DevoveItemTable::SetCollected(SaveManager::GetSaveSlot(), 95);
    ASSERT_TRUE(PlayerUtil::HasFishingRod());
    tbSpawnPoint* unreached = m_kit.Screen().MakePoint({{"DVK_FISH", "small"}});
    tbSpawnPoint* reached = m_kit.Screen().MakePoint({{"DVK_FISH", "small"}});
    unreached->SetFlag(false);
    reached->SetFlag(false);
    reached->SetKeptValue(FishingPoint::kReachedValue, 1.0f);
    Spot(unreached);
    Spot(reached);
    EXPECT_TRUE(unreached->GetFlag());
    EXPECT_FALSE(reached->GetFlag());

    g_saveSlot.uPlayerType = 0;
    g_saveSlot.uSubWeaponCollected = kRodBit;
    tbSpawnPoint* first = m_kit.Screen().MakePoint({{"FISH", "small"}});
    first->SetFlag(false);
    Spot(first);
    EXPECT_FALSE(first->GetFlag()) << "outside the alchemist campaign an emptied spot stays empty";
}

}  // namespace

}  // namespace FishingPointTests
