// The level gym's fishing room as a hero reaches it from the tower room on its right: he comes in
// on the room's entry ledge and stands there to fish, rather than dropping into a pit.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "framework/SaveManager.h"
#include "minigames/FishingPoint.h"
#include "minigames/FishingLine.h"
#include "heroes/GorvinRuzeze.h"
#include "scene/tbActor.h"
#include "tbSampleFishing.h"

namespace FishingRoomGymTests {

namespace {

/// The tower room's left edge, which is the fishing room's right edge.
constexpr f32 kFishingRoomRight = -60.0f;
constexpr f32 kFishingRoomLeft = kFishingRoomRight - tbSampleFishing::kRoomWidth;

class FishingRoomGymTest : public SampleGameTest {
protected:
    /// From the gym's start the hero holds Left through the tower room, as a player does, closes
    /// the rod's prompt with the confirm key once it has come up, and lets go half a second after
    /// the fishing room has come in.
    void WalkLeftIntoTheFishingRoom(tbActor* heroActor) {
        gkEnv* env = World()->GetEnv();
        int32 held = 0, prompted = 0;
        for (int32 i = 0; i < 60 * 30 && held < 30; ++i) {
            m_input.Key(SDL_SCANCODE_LEFT, true);
            gkEnvHud* hud = env->GetHud(0);
            if (hud && hud->HasPromptOpen() && ++prompted % 30 == 0) {
                Press(kConfirmKey);
                continue;
            }
            Frame();
            if (heroActor->GetPosition().x < kFishingRoomRight && !env->IsRoomTransitionRunning()) ++held;
        }
        m_input.Key(SDL_SCANCODE_LEFT, false);
        for (int32 i = 0; i < 60; ++i) Frame();
    }
};

TEST_F(FishingRoomGymTest, AHeroComingInFromTheTowerLandsOnTheEntryLedge) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* env = World()->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    const f32 floorY = heroActor->GetPosition().y;
    // Where a hero walking in from the tower room stands once the fishing room has come in: a
    // step past its right edge.
    const f32 entryX = kFishingRoomRight - 1.2f;
    MoveHero(heroActor, tbVector3(entryX, floorY + 0.2f, 0.0f));
    for (int32 i = 0; i < 240 && env->IsRoomTransitionRunning(); ++i) StepFrames(1);
    for (int32 i = 0; i < 2 * 60; ++i) StepFrames(1);
    EXPECT_TRUE(hero->IsOnGround()) << "at " << heroActor->GetPosition().x << ", " << heroActor->GetPosition().y;
    EXPECT_NEAR(heroActor->GetPosition().y, floorY, 0.5f) << "he stands on the ledge, not in a pit";
    EXPECT_GT(heroActor->GetPosition().x, kFishingRoomLeft + tbSampleFishing::kEntryLedgeLeft);
}

TEST_F(FishingRoomGymTest, AHeroStillHoldingLeftAsHeComesInStopsOnTheEntryLedge) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* env = World()->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    const f32 floorY = heroActor->GetPosition().y;
    // He walks in from the tower room holding Left, as a player does, and lets go half a second
    // after the fishing room has come in.
    MoveHero(heroActor, tbVector3(kFishingRoomRight + 2.0f, floorY + 0.2f, 0.0f));
    int32 held = 0;
    for (int32 i = 0; i < 600 && held < 30; ++i) {
        m_input.Key(SDL_SCANCODE_LEFT, true);
        Frame();
        if (heroActor->GetPosition().x < kFishingRoomRight && !env->IsRoomTransitionRunning()) ++held;
    }
    m_input.Key(SDL_SCANCODE_LEFT, false);
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(hero->IsOnGround()) << "at " << heroActor->GetPosition().x << ", " << heroActor->GetPosition().y;
    EXPECT_NEAR(heroActor->GetPosition().y, floorY, 0.5f) << "he stands on the ledge, not in a pit";
    EXPECT_GT(heroActor->GetPosition().x, kFishingRoomLeft + tbSampleFishing::kEntryLedgeLeft);
}

TEST_F(FishingRoomGymTest, AHeroWithoutARodWhoWalksLeftThroughTheTowerTakesOneAndFindsTheSpots) {
    g_saveSlot.uSubWeaponCollected = 0;
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* env = World()->GetEnv();
    ASSERT_FALSE(PlayerUtil::HasFishingRod());
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    WalkLeftIntoTheFishingRoom(heroActor);
    EXPECT_LT(heroActor->GetPosition().x, kFishingRoomRight) << "never reached the fishing room";
    EXPECT_TRUE(PlayerUtil::HasFishingRod()) << "the way to the pits gave him no rod";
    EXPECT_GE(FindAll(env, FishingPoint::kTypeKey).size(), 6u) << "no sparkling spots to fish";

    // Back into the tower room and left again: the rod he holds is not laid out, nor its prompt
    // opened, a second time.
    for (bool right : {true, false}) {
        const SDL_Scancode key = right ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
        int32 inside = 0, again = 0;
        for (int32 i = 0; i < 60 * 20 && inside < 30; ++i) {
            m_input.Key(key, true);
            gkEnvHud* hud = env->GetHud(0);
            if (hud && hud->HasPromptOpen()) ++again;
            Frame();
            const f32 x = heroActor->GetPosition().x;
            const bool there = right ? x > kFishingRoomRight + 4.0f : x < kFishingRoomRight;
            if (there && !env->IsRoomTransitionRunning()) ++inside;
        }
        m_input.Key(key, false);
        EXPECT_EQ(inside, 30) << (right ? "never got back to the tower room" : "never got back to the pits");
        EXPECT_EQ(again, 0) << "the rod's prompt came up again walking " << (right ? "right" : "left");
    }
}

TEST_F(FishingRoomGymTest, AFishCaughtWithTheKeysFromAFreshSpotIsCounted) {
    g_saveSlot.uSubWeaponCollected = 0;
    g_saveSlot.uFishingSpotsFished = 0;
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<GorvinRuzeze*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    WalkLeftIntoTheFishingRoom(heroActor);
    ASSERT_TRUE(PlayerUtil::HasFishingRod());
    // He fishes from the ledge left of the lava pit, which lets his line down onto the spot at
    // the left edge of the pit beyond; the line from the entry ledge drops into the lava, where
    // no spot lies and a catch is counted nowhere.
    MoveHero(heroActor, tbVector3(kFishingRoomLeft + tbSampleFishing::kPitLeft[2] + tbSampleFishing::kPitWidth + 1.1f,
                                  heroActor->GetPosition().y + 0.2f, 0.0f));
    for (int32 i = 0; i < 60; ++i) Frame();
    // Up held and J cast the line; J again while the fish bites hooks it.
    m_input.Key(SDL_SCANCODE_UP, true);
    Frame();
    Press(SDL_SCANCODE_J);
    m_input.Key(SDL_SCANCODE_UP, false);
    bool cast = false, hooked = false;
    tbSpawnPoint* spot = nullptr;
    for (int32 i = 0; i < 60 * 30; ++i) {
        FishingLine* line = hero->GetFishingLine();
        cast = cast || line;
        if (line) hooked = hooked || line->IsHooked();
        if (line && line->GetSpot()) spot = line->GetSpot();
        if (cast && (!line || line->IsDone())) break;
        if (line && line->IsBiting()) {
            Press(SDL_SCANCODE_J);
            continue;
        }
        Frame();
    }
    ASSERT_TRUE(cast) << "Up and J cast no line";
    ASSERT_TRUE(hooked) << "nothing bit, or J did not hook it";
    ASSERT_NE(spot, nullptr) << "the line reached no spot";
    EXPECT_EQ(spot->GetKeptValue(FishingPoint::kReachedValue), 1.0f) << "one cast is one pass, however long it waits";
    EXPECT_EQ(g_saveSlot.uFishingSpotsFished, 1u) << "the first catch from a spot no hook had reached";
}

}  // namespace

}  // namespace FishingRoomGymTests
