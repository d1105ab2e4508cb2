// Fish: what taking one gives by kind, the kinds refused, the water's pull, the hook's hold and
// the throw toward the fisher, how long a fish stays on land, and the ichor fish's chalice offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "heroes/FishEntity.h"
#include "math/tbRandom.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupHooks.h"
#include "player/WaterListener.h"
#include "scene/tbActor.h"
#include "tbLogCapture.h"
#include "tbSampleFishing.h"
#include "tbSamplePickups.h"
#include "world/tbEnv.h"

namespace FishEntityTests {

namespace {

tbComponent* MakeLink(tbActor* owner, tbPhysicsComponentBox2D* body, bool off) {
    auto* link = new HookLinkComponent(owner->GetEnv(), body);
    link->SetCollisionOff(off);
    owner->AddComponent(link, true);
    return link;
}

/// A stand-in hook: an actor of the line's type with a character body carrying the hook bit.
struct Hook {
    tbActor* actor = nullptr;
    tbPhysicsCharacterBox2D* body = nullptr;
};

class FishEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleFishing::WriteBundles(".", &error)) << error;
        m_saved = PickupHooks::Get();
        PickupHooks& hooks = PickupHooks::Get();
        hooks.makeHookLink = &MakeLink;
        hooks.attachToHook = [](tbComponent* link, tbPhysicsComponentBox2D* hook, f32 facing) {
            static_cast<HookLinkComponent*>(link)->AttachToHook(hook, facing);
        };
        hooks.isLinked = [](const tbComponent* link) {
            return static_cast<const HookLinkComponent*>(link)->IsLinked();
        };
        hooks.getSide = [](const tbComponent* link) { return static_cast<const HookLinkComponent*>(link)->GetSide(); };
        tbRandom::Seed(5);
    }
    void TearDown() override { PickupHooks::Get() = m_saved; }

    FishEntity* Make(int32 kind, const tbVector3& at, f32 facing = 1.0f) {
        FishEntity* fish = FishEntity::Make(&m_screen.Env(), nullptr, at, tbVector3(facing, 0.0f, 0.0f), kind);
        if (fish) m_screen.Env().AddActor(fish);
        return fish;
    }
    Hook MakeHook(const tbVector3& at, bool facingLeft) {
        Hook hook;
        hook.actor = new tbActor(&m_screen.Env(), nullptr);
        hook.actor->SetTypeKey(HookLinkComponent::kHookTypeKey);
        hook.actor->SetCullMode(0);
        if (facingLeft) hook.actor->FlipFacing();
        hook.actor->SetPosition(at);
        hook.body = tbPhysicsUtils::CreateCharacterBody(
            m_screen.Env().GetPhysicsWorld(), hook.actor,
            tbCharacterBodyDef(at, tbVector3(0.2f, 0.2f, 0.5f)).Priority(5).PlaceBody());
        hook.body->SetCollisionFilter(HookLinkComponent::kHookCategory, 0);
        hook.body->SetUserIndex(reinterpret_cast<intptr_t>(hook.actor));
        hook.actor->AttachPhysicsComponent(hook.body, true);
        if (!hook.body->IsInManager()) hook.body->AddToManager();
        m_screen.Env().AddActor(hook.actor);
        return hook;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame();
    }
    /// Frames until the fish is in `state`, at most `limit`; the frames played.
    int32 RunUntil(FishEntity* fish, int32 state, int32 limit) {
        int32 frames = 0;
        while (fish->GetState() != state && frames < limit) {
            m_screen.Frame();
            ++frames;
        }
        return frames;
    }

    PlayerTestScreen m_screen;
    PickupHooks m_saved;
};

TEST_F(FishEntityTest, TakingAFishGivesByKind) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 0.0f, 0.0f));
    Frames(1);
    const struct {
        int32 kind;
        bool taken;
        int32 health, money, maxHealth;
    } cases[] = {
        {0, true, 2, 0, 0},  {1, true, 8, 0, 0},  {2, true, 16, 0, 0}, {3, true, 0, 350, 0},
        {4, false, 0, 0, 0}, {5, false, 0, 0, 0}, {6, false, 0, 0, 0}, {9, false, 0, 0, 0},
        {13, true, 0, 0, 2}, {7, true, 0, 0, 0},  {15, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        hero->AddMaxHealth(0, false, false);
        hero->SetHealth(1, false);
        const int32 money = hero->GetMoney(), maxHealth = hero->GetMaxHealth();
        const uint32 eaten = g_saveSlot.uHealthFishEaten;
        FishEntity* fish = Make(c.kind, tbVector3(6.0f, 4.0f, 0.0f));
        ASSERT_NE(fish, nullptr) << c.kind;
        EXPECT_EQ(fish->ApplyTo(hero), c.taken) << c.kind;
        EXPECT_EQ(g_saveSlot.uHealthFishEaten - eaten, c.kind == 13 ? 1u : 0u) << c.kind;
        // A health fish refills as it raises the maximum.
        const int32 health = c.maxHealth > 0 ? hero->GetMaxHealth() : std::min(1 + c.health, hero->GetMaxHealth());
        EXPECT_EQ(int32(hero->GetCombatHealth()), health) << c.kind;
        EXPECT_EQ(hero->GetMoney() - money, c.money) << c.kind;
        EXPECT_EQ(hero->GetMaxHealth() - maxHealth, c.maxHealth) << c.kind;
        fish->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
    // A health fish for a hero at 20 or more is taken all the same, for nothing: the save does
    // not count it among those eaten.
    hero->AddMaxHealth(20 - hero->GetMaxHealth(), true, false);
    FishEntity* health = Make(13, tbVector3(6.0f, 4.0f, 0.0f));
    const uint32 eaten = g_saveSlot.uHealthFishEaten;
    EXPECT_TRUE(health->ApplyTo(hero));
    EXPECT_EQ(hero->GetMaxHealth(), 20);
    EXPECT_EQ(g_saveSlot.uHealthFishEaten, eaten) << "no health gained, none counted";
}

TEST_F(FishEntityTest, KindsWithoutARowAreRefusedAndTheUntouchableStayOutOfReach) {
    tbLogCapture log;
    for (int32 kind : {-1, 16, 40}) EXPECT_EQ(Make(kind, tbVector3()), nullptr) << kind;
    EXPECT_TRUE(log.Contains("kind 16 has no catch row"));
    for (int32 kind : {4, 9}) {
        FishEntity* fish = Make(kind, tbVector3(0.0f, 4.0f, 0.0f));
        fish->Launch(tbVector3(0.0f, 5.0f, 0.0f));
        Frames(1);
        EXPECT_EQ(fish->GetPhysics()->GetMaskBits() & Pickup::kPlayerCategory, 0u) << kind;
        EXPECT_EQ(fish->GetCollectDelay(), 0.0f) << kind;
        EXPECT_FALSE(fish->AttractTo(fish, false)) << kind;
    }
}

TEST_F(FishEntityTest, OnTheHookItFollowsThenFliesTowardTheFisher) {
    m_screen.AddFloor();
    for (bool left : {false, true}) {
        Hook hook = MakeHook(tbVector3(4.0f, 8.0f, 0.0f), left);
        FishEntity* fish = Make(1, tbVector3(4.0f, 8.0f, 0.0f));
        fish->HangOnHook(hook.body, left ? -1.0f : 1.0f);
        Frames(1);
        ASSERT_EQ(fish->GetState(), Pickup::kState_OnHook);
        EXPECT_TRUE(fish->IsOnHook());
        EXPECT_FALSE(fish->GetWaterListener()->HasSplashes()) << "no splashes on the hook";
        hook.body->SetPosition(tbVector3(5.0f, 12.0f, 0.0f));
        Frames(2);
        EXPECT_NEAR(fish->GetPosition().y, 12.0f, 0.05f) << "carried with the hook";
        hook.body->RemoveCategoryBits(HookLinkComponent::kHookCategory);
        Frames(2);
        EXPECT_EQ(fish->GetState(), Pickup::kState_Airborne);
        const tbVector3 v = fish->GetPhysics()->GetLinearVelocity();
        EXPECT_GT(v.y, 25.0f);
        // A hook facing right threw its line out to the right: the fish flies back left.
        EXPECT_LT(left ? -v.x : v.x, -7.0f) << (left ? "left" : "right");
        EXPECT_TRUE(fish->GetWaterListener()->HasSplashes());
        fish->SetFlag(tbActor::kFlag_DestroyPending);
        hook.actor->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(FishEntityTest, InWaterItSwimsAndVanishesOnLandItFlopsThenLeapsAway) {
    m_screen.AddFloor();
    // A pool wide enough that the swimmer never meets its edges.
    m_screen.AddBlock(tbVector3(-12.0f, 5.5f, 0.0f), tbVector3(18.0f, 8.0f, 0.5f), 0x100);
    FishEntity* swimmer = Make(0, tbVector3(-12.0f, 5.0f, 0.0f));
    swimmer->Launch(tbVector3(0.0f, -2.0f, 0.0f));
    EXPECT_LT(RunUntil(swimmer, FishEntity::kState_Swimming, 30), 30);
    EXPECT_TRUE(swimmer->IsInWater());
    EXPECT_EQ(swimmer->GetPhysics()->GetGravityScale(), 0.0f);
    // Blinking from 5 s, gone at 7 s (the clock set forward: the water's edges are not the test).
    swimmer->GetStateComponent().SetTimeInState(5.0f);
    int32 toggles = 0;
    bool visible = swimmer->GetAnim()->IsVisible();
    for (int32 i = 0; i < 30; ++i) {
        Frames(1);
        if (swimmer->GetAnim()->IsVisible() != visible) ++toggles;
        visible = swimmer->GetAnim()->IsVisible();
    }
    EXPECT_GE(toggles, 6) << "a blink every 1/15 s";
    EXPECT_EQ(swimmer->GetState(), FishEntity::kState_Swimming);
    swimmer->GetStateComponent().SetTimeInState(6.9f);
    EXPECT_LT(RunUntil(swimmer, Pickup::kState_Vanishing, 20), 20) << swimmer->GetState();

    FishEntity* flopper = Make(2, tbVector3(10.0f, 1.0f, 0.0f));
    flopper->Launch(tbVector3());
    ASSERT_LT(RunUntil(flopper, FishEntity::kState_Flopping, 60), 60);
    const f32 startX = flopper->GetPosition().x;
    const int32 frames = RunUntil(flopper, FishEntity::kState_LeapAway, 13 * 60);
    EXPECT_GE(frames, 6 * 60) << "a landing after 6 s leaps away";
    EXPECT_LE(frames, 12 * 60 + 1) << "and 12 s at the latest";
    EXPECT_LT(std::fabs(flopper->GetPosition().x - startX), 8.0f) << "it turns back toward where it landed";
    Frames(1);
    EXPECT_GT(flopper->GetPhysics()->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(flopper->GetPhysics()->GetMaskBits(), 0u) << "into the background, touching nothing";

    FishEntity* trash = Make(9, tbVector3(14.0f, 1.0f, 0.0f));
    trash->Launch(tbVector3());
    ASSERT_LT(RunUntil(trash, FishEntity::kState_Flopping, 60), 60);
    EXPECT_LE(RunUntil(trash, Pickup::kState_Vanishing, 90), 61) << "trash is gone a second after landing";
}

TEST_F(FishEntityTest, TheIchorFishOffersTheChalice) {
    constexpr uint64 kChaliceA = uint64(1) << SubWeaponUtil::kFirstChaliceSlot;
    constexpr uint64 kChaliceB = uint64(1) << SubWeaponUtil::kSecondChaliceSlot;
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 0.0f, 0.0f));
    m_screen.AddFloor();
    const struct {
        const char* name;
        uint64 owned;
        uint32 contents[2];
        bool coop;
        const char* dialogue;
        uint32 after[2];
        bool restocked;
    } cases[] = {
        {"no chalice", 0, {0, 0}, false, "Fish_NoChalice_01", {0, 0}, true},
        {"the second empty, poured in co-op",
         kChaliceA | kChaliceB,
         {2, 0},
         true,
         "Fish_FillChalice_01",
         {2, 3},
         false},
        {"the second empty, handed over solo",
         kChaliceA | kChaliceB,
         {2, 0},
         false,
         "Fish_FillChalice_01",
         {2, 3},
         false},
        {"both full", kChaliceA | kChaliceB, {1, 2}, false, "Fish_FullChalice_01", {1, 2}, true},
        {"an empty word not owned is skipped", kChaliceB, {0, 0}, true, "Fish_FillChalice_01", {0, 3}, false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uSubWeaponCollected = c.owned;
        g_saveSlot.rChaliceContents[0] = c.contents[0];
        g_saveSlot.rChaliceContents[1] = c.contents[1];
        g_sessionManager.GetLevelState().m_newItem = false;
        tbSpawnPoint* spot = m_screen.MakePoint({{"FISH", "ichorCelerity"}});
        spot->SetFlag(false);
        FishEntity* fish =
            FishEntity::Make(&m_screen.Env(), spot, tbVector3(3.0f, 2.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), 6);
        m_screen.Env().AddActor(fish);
        tbLogCapture log;
        // Solo or co-op as the case says: co-op pours straight into the chalice.
        g_sessionManager.SetCoop(c.coop);
        fish->Launch(tbVector3(0.0f, 10.0f, 0.0f));
        Frames(7);
        EXPECT_FALSE(fish->HasTalked()) << c.name << ": not before 2/15 s";
        Frames(2);
        EXPECT_TRUE(fish->HasTalked()) << c.name;
        EXPECT_TRUE(log.Contains(c.dialogue)) << c.name;
        Frames(2);
        EXPECT_EQ(fish->GetState(), FishEntity::kState_LeapAway) << c.name;
        EXPECT_EQ(g_saveSlot.rChaliceContents[0], c.after[0]) << c.name;
        EXPECT_EQ(g_saveSlot.rChaliceContents[1], c.after[1]) << c.name;
        EXPECT_EQ(spot->GetFlag(), c.restocked) << c.name;
        EXPECT_EQ(g_sessionManager.GetLevelState().m_newItem, c.coop) << c.name;
        fish->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
    g_sessionManager.SetCoop(false);
    (void)hero;
}

}  // namespace

}  // namespace FishEntityTests
