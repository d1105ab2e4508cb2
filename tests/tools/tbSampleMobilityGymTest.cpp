// The mobility gym of the sample data, entered as the game enters it: the first hero is built
// from its player point, lands on the ground and answers the buttons with his moves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/BounceProjectile.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/TrundleCog.h"
#include "math/tbShape.h"
#include "world/tbGameCamera.h"
#include "SampleGameTest.h"
#include "tbActorWatch.h"
#include "tbSampleMobilityGym.h"

namespace tbSampleMobilityGymTests {

namespace {

class tbSampleMobilityGymTest : public SampleGameTest {
protected:
    static bool IsStanding(const GorvinRuzeze* hero) {
        return hero->IsOnGround() && hero->GetPlayerState() == Player::kPlayerState_Idle;
    }
    /// The first hero in the gym, given whole frames until he stands idle on the ground; the
    /// base's entrance from outside the view may still wait, so a hero not standing by then is
    /// dropped. Null when no hero came.
    GorvinRuzeze* StandingHero() {
        auto* hero = dynamic_cast<GorvinRuzeze*>(EnterWithFirstHero(GAMESTATE_MOBILITY_GYM));
        if (!hero) return nullptr;
        for (int32 i = 0; i < 240 && !IsStanding(hero); ++i) Frame();
        if (!IsStanding(hero)) {
            hero->RequestPlayerState(Player::kPlayerState_Fall);
            for (int32 i = 0; i < 120 && !IsStanding(hero); ++i) Frame();
        }
        return hero;
    }
};

TEST_F(tbSampleMobilityGymTest, TheFirstHeroRunsAndDigSlashesInTheGym) {
    auto* hero = dynamic_cast<GorvinRuzeze*>(EnterWithFirstHero(GAMESTATE_MOBILITY_GYM));
    ASSERT_NE(hero, nullptr) << "the factory builds the first hero for the player type";
    gkWorld* world = World();
    tbActorWatch watch(hero);
    const auto standing = [&] { return hero->IsOnGround() && hero->GetPlayerState() == Player::kPlayerState_Idle; };
    for (int32 i = 0; i < 240 && !standing(); ++i) world->Update(1.0f / 60);
    // The base's entrance from outside the view may still wait; the gym is about the moves.
    if (!standing()) {
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        for (int32 i = 0; i < 120 && !standing(); ++i) world->Update(1.0f / 60);
    }
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_NEAR(hero->GetPosition().y, tbSampleMobilityGym::kGroundTop + 1.6f, 0.3f) << "the body's centre";
    EXPECT_TRUE(hero->GetAnim() != nullptr);

    const f32 startX = hero->GetPosition().x;
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    for (int32 i = 0; i < 30; ++i) world->Update(1.0f / 60);
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_GT(hero->GetPosition().x, startX + 2.0f) << "he runs";
    for (int32 i = 0; i < 60; ++i) world->Update(1.0f / 60);

    hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    world->Update(1.0f / 60);
    hero->SetScriptedInput(Player::kScripted_AttackPressed, false);
    world->Update(1.0f / 60);
    EXPECT_EQ(hero->GetPlayerState(), GorvinRuzeze::kState_DigSlash);
    bool idleAgain = false;
    for (int32 i = 0; i < 60 && !idleAgain; ++i) {
        world->Update(1.0f / 60);
        idleAgain = hero->GetPlayerState() == Player::kPlayerState_Idle;
    }
    EXPECT_TRUE(idleAgain) << "the dig slash ends";
}

TEST_F(tbSampleMobilityGymTest, TheCogWaitsOnTheGroundAndTheOrbStaysInTheRoom) {
    auto* hero = dynamic_cast<GorvinRuzeze*>(EnterWithFirstHero(GAMESTATE_MOBILITY_GYM));
    ASSERT_NE(hero, nullptr);
    gkWorld* world = World();
    gkEnv* env = world->GetEnv();
    tbActorWatch watch(hero);
    const auto standing = [&] { return hero->IsOnGround() && hero->GetPlayerState() == Player::kPlayerState_Idle; };
    for (int32 i = 0; i < 240 && !standing(); ++i) world->Update(1.0f / 60);
    if (!standing()) {
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        for (int32 i = 0; i < 120 && !standing(); ++i) world->Update(1.0f / 60);
    }
    ASSERT_TRUE(IsStanding(hero));

    hero->SetMagic(30);
    hero->UseSubWeapon(6);
    world->Update(1.0f / 60);
    EXPECT_EQ(hero->GetPlayerState(), GorvinRuzeze::kState_TrundleCog);
    TrundleCog* cog = nullptr;
    for (int32 i = 0; i < 90 && !cog; ++i) {
        world->Update(1.0f / 60);
        cog = dynamic_cast<TrundleCog*>(env->FindActorByType(TrundleCog::kTypeKey));
    }
    ASSERT_NE(cog, nullptr);
    tbActorWatch cogWatch(cog);
    for (int32 i = 0; i < 90 && !cogWatch.IsLeaving() && !cog->IsResting(); ++i) world->Update(1.0f / 60);
    ASSERT_FALSE(cogWatch.IsLeaving());
    EXPECT_TRUE(cog->IsResting()) << "it lands and unfolds on the gym's ground";
    EXPECT_NEAR(cog->GetPosition().y, tbSampleMobilityGym::kGroundTop + 0.8f, 0.3f);

    for (int32 i = 0; i < 60; ++i) world->Update(1.0f / 60);
    hero->SetMagic(30);
    hero->UseSubWeapon(10);
    world->Update(1.0f / 60);
    EXPECT_EQ(hero->GetPlayerState(), GorvinRuzeze::kState_ChaosOrb);
    BounceProjectile* orb = nullptr;
    for (int32 i = 0; i < 30 && !orb; ++i) {
        world->Update(1.0f / 60);
        orb = dynamic_cast<BounceProjectile*>(env->FindActorByType(BounceProjectile::kTypeKey));
    }
    ASSERT_NE(orb, nullptr);
    tbActorWatch orbWatch(orb);
    const tbShape room = env->GetGameCamera()->GetBoundsOverride();
    int32 frames = 0;
    for (; frames < 200 && !orbWatch.IsLeaving(); ++frames) {
        world->Update(1.0f / 60);
        if (orbWatch.IsLeaving()) break;
        ASSERT_LT(std::fabs(orb->GetPosition().x - room.GetCenterRef().x), room.GetHalfExtentsRef().x + 1.0f) << frames;
        ASSERT_GT(orb->GetPosition().y, tbSampleMobilityGym::kGroundTop - 0.5f) << "it bounces on the ground";
    }
    EXPECT_NEAR(frames, 150, 3) << "it lives 2.5 s";
}

TEST_F(tbSampleMobilityGymTest, ACogThrownIntoTheNotchIsPinched) {
    g_saveSlot.uPlayerType = 0;
    Enter(GAMESTATE_MOBILITY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(20.0f);
    world->Update(1.0f / 60);
    const f32 notch = tbSampleMobilityGym::kNotchLeft + 0.5f * tbSampleMobilityGym::kTileSize;
    // One over open ground right of the notch waits its five seconds; one that lands in the
    // notch is pinched between its sides at once.
    auto* open = new TrundleCog(env, tbVector3(notch + 5.0f, tbSampleMobilityGym::kGroundTop + 2.0f, 0.0f), 1.0f, 0);
    auto* notched = new TrundleCog(env, tbVector3(notch, tbSampleMobilityGym::kGroundTop - 0.6f, 0.0f), 1.0f, 0);
    env->AddActor(open);
    env->AddActor(notched);
    tbActorWatch openWatch(open), notchedWatch(notched);
    const auto gone = [](const tbActorWatch& w) { return w.IsDeleted() || w.IsLeaving(); };
    int32 frames = 0;
    for (; frames < 180 && !gone(notchedWatch); ++frames) world->Update(1.0f / 60);
    EXPECT_TRUE(gone(notchedWatch)) << "pinched in the notch";
    EXPECT_LT(frames, 120);
    for (int32 i = 0; i < 120 && !gone(openWatch) && !open->IsResting(); ++i) world->Update(1.0f / 60);
    ASSERT_FALSE(gone(openWatch));
    EXPECT_TRUE(open->IsResting()) << "the other waits on the ground";
}

TEST_F(tbSampleMobilityGymTest, UpHeldAtTheLadderClimbsItFrameByFrame) {
    GorvinRuzeze* hero = StandingHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(IsStanding(hero));
    hero->SetPosition(tbVector3(tbSampleMobilityGym::kLadderX + 0.3f, tbSampleMobilityGym::kGroundTop + 2.0f, 0.0f),
                      true);
    for (int32 i = 0; i < 60 && !(IsStanding(hero) && hero->IsTouchingLadder()); ++i) Frame();
    ASSERT_TRUE(IsStanding(hero));
    ASSERT_TRUE(hero->IsTouchingLadder()) << "the feet touch the ladder";

    // Up held through the keyboard and the action map: onto the ladder, then up it every frame
    // until the get-up over its top.
    m_input.Key(SDL_SCANCODE_UP, true);
    int32 onLadder = -1;
    for (int32 i = 0; i < 10 && onLadder < 0; ++i) {
        Frame();
        if (hero->GetPlayerState() == Player::kPlayerState_Ladder) onLadder = i;
    }
    ASSERT_GE(onLadder, 0) << "Up at the ladder takes it; state " << hero->GetPlayerState();
    EXPECT_FLOAT_EQ(hero->GetPosition().x, tbSampleMobilityGym::kLadderX) << "snapped onto it";
    f32 last = hero->GetPosition().y;
    bool gotUp = false;
    for (int32 i = 0; i < 240 && !gotUp; ++i) {
        Frame();
        const f32 y = hero->GetPosition().y;
        gotUp = hero->GetPlayerState() != Player::kPlayerState_Ladder;
        if (!gotUp && !hero->GetAnim()->IsPlaying("ladderClimbGetUp")) {
            ASSERT_GT(y, last) << "frame " << i << ": climbing";
            ASSERT_NEAR(y - last, 6.0f / 60.0f, 0.02f) << "frame " << i;
        }
        last = y;
    }
    m_input.Key(SDL_SCANCODE_UP, false);
    EXPECT_TRUE(gotUp) << "over the top";
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_GT(hero->GetPosition().y, tbSampleMobilityGym::kLedgeTop) << "standing above the ladder's top";
}

TEST_F(tbSampleMobilityGymTest, TheHeroAtTheLadderIsDrawnInFrontOfIt) {
    GorvinRuzeze* hero = StandingHero();
    ASSERT_NE(hero, nullptr);
    hero->SetPosition(tbVector3(tbSampleMobilityGym::kLadderX, tbSampleMobilityGym::kGroundTop + 2.0f, 0.0f), true);
    for (int32 i = 0; i < 60 && !(IsStanding(hero) && hero->IsTouchingLadder()); ++i) Frame();
    ASSERT_TRUE(IsStanding(hero) && hero->IsTouchingLadder()) << "at the foot of the ladder";

    // The ladder shows above his head, where nothing stands before it, and his body hides it.
    RenderFrame();
    const uint32 ladder = tbSampleMobilityGym::kLadderColor & 0xFFFFFFu;
    const f32 x = hero->GetPosition().x;
    EXPECT_EQ(DrawnColour(tbVector3(x, tbSampleMobilityGym::kLedgeTop + 0.8f, 0.0f)), ladder) << "the ladder is drawn";
    const uint32 body = DrawnColour(tbVector3(x, hero->GetPosition().y, 0.0f));
    EXPECT_NE(body, ladder) << "the hero is drawn in front of the ladder";
    EXPECT_NE(body, gkEnv::kClearColor & 0xFFFFFFu) << "the hero is drawn";
}

}  // namespace

}  // namespace tbSampleMobilityGymTests
