// The battle items' flying companions and the Zuduraza's bomb ball: the ball's hit flags, knocks,
// bounces and predicted bounces, its fuse; the companion's choice of opponent, its lunges, its
// leaving when its owner is gone or its life runs out, and the hits it ignores.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "fighters/btAttackerFairy.h"
#include "fighters/btAttackerFairyBomb.h"
#include "fighters/btDefaultFighter.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleAttackerFairy.h"
#include "tbSampleBattleGym.h"
#include "tbToolFiles.h"

namespace btAttackerFairyTests {

namespace {

using Fairy = btAttackerFairy;
using Ball = btAttackerFairyBomb;

TEST(btAttackerFairyBombTable, HitFlagsFirstMatchWins) {
    const struct {
        int32 type;
        uint64 flags;
        bool shy;
        uint32 hit;
    } cases[] = {{1, Ball::kStruckFlag, true, 1},
                 {1, 0, false, 0},
                 {5, 0, true, 0},
                 {5, 0, false, 0x121},
                 {35, 0, false, 0x121},
                 {27, 0, false, 0x40121},
                 {28, 0, false, 0},
                 {4, 0, false, 0x41},
                 {55, 0, false, 1},
                 {20, 0, false, 1},
                 {40, 0, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(Ball::HitFlagsFor(c.type, c.flags, c.shy), c.hit) << c.type << c.shy;
}

TEST(btAttackerFairyBombTable, KnocksBouncesAndPredictedBounces) {
    const tbVector3 moving(4.0f, -5.0f, 0.0f), knock(0.5f, 1.0f, 0.0f);
    const struct {
        int32 type;
        bool ground;
        f32 vx, vy;
        bool batted;
    } knocks[] = {{4, true, 0.0f, 18.0f, false},  {4, false, 0.0f, -18.0f, false}, {34, false, 6.0f, 25.0f, true},
                  {5, false, 3.0f, 32.0f, true},  {27, true, 3.0f, 32.0f, true},   {27, false, 4.0f, -5.0f, true},
                  {7, false, 4.0f, -5.0f, false}, {2, false, 5.0f, 10.0f, false}};
    for (const auto& k : knocks) {
        bool batted = false;
        const tbVector3 v = Ball::KnockVelocity(k.type, knock, 10.0f, k.ground, moving, &batted);
        EXPECT_FLOAT_EQ(v.x, k.vx) << k.type << k.ground;
        EXPECT_FLOAT_EQ(v.y, k.vy) << k.type << k.ground;
        EXPECT_EQ(batted, k.batted) << k.type;
    }
    EXPECT_FLOAT_EQ(Ball::BounceRise(0), 28.0f);
    EXPECT_FLOAT_EQ(Ball::BounceRise(1), 22.0f);
    EXPECT_FLOAT_EQ(Ball::BounceRise(5), 19.0f);
    const struct {
        f32 nx, ny;
        int32 contacts;
        f32 vx, vy;
    } surfaces[] = {{0.0f, -1.0f, 0, 4.0f, 0.0f},
                    {0.0f, 1.0f, 0, 3.6f, 28.0f},
                    {0.0f, 1.0f, 2, 3.6f, 19.0f},
                    {-1.0f, 0.0f, 0, -4.0f, 6.0f},
                    {0.2f, 0.2f, 0, 0.0f, 0.0f}};
    for (const auto& s : surfaces) {
        const tbVector3 v = Ball::PredictBounce(tbVector3(4.0f, 6.0f, 0.0f), tbVector3(s.nx, s.ny, 0.0f), s.contacts);
        EXPECT_FLOAT_EQ(v.x, s.vx) << s.nx << s.ny;
        EXPECT_FLOAT_EQ(v.y, s.vy) << s.nx << s.ny;
    }
}

bool WriteFairyData(const std::string& folder, std::string* error) {
    return tbSampleAttackerFairy::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btAttackerFairyTest : public FighterTestKit<btDefaultFighter> {
protected:
    btAttackerFairyTest() : FighterTestKit(&WriteFairyData, tbSampleBattleGym::kFighterBundle) {}

    void Frame() { m_screen.Frame(); }
    btDefaultFighter* Player(const tbVector3& at, int32 index) {
        btDefaultFighter* fighter = StandingFighter(at, index);
        m_screen.Env().AddPlayer(fighter);
        return fighter;
    }
    Fairy* Summon(btPlayer* owner, int32 variant, const tbVector3& at) {
        auto* fairy = new Fairy(&m_screen.Env(), owner, at, variant, false, false);
        m_screen.Env().AddActor(fairy);
        return fairy;
    }
};

TEST_F(btAttackerFairyTest, TheNearestOpponentInReachIsChosenTheFirstOfEquals) {
    btDefaultFighter* owner = Player(tbVector3(0, 1, 0), 0);
    btDefaultFighter* far = Player(tbVector3(14.5f, 1, 0), 1);
    btDefaultFighter* right = Player(tbVector3(6, 1, 0), 2);
    btDefaultFighter* left = Player(tbVector3(-6, 1, 0), 3);
    Fairy* fairy = Summon(owner, Fairy::kVariant_Fairy, tbVector3(0, 4, 0));
    // Its owner is never chosen, nor one 14.4 or more away; of the two at 6 the first found.
    EXPECT_EQ(fairy->FindTarget(), right);
    left->SetPosition(tbVector3(-5, left->GetPosition().y, 0));
    EXPECT_EQ(fairy->FindTarget(), left) << "the smaller |dx| + |dy|";
    right->SetPosition(tbVector3(20, right->GetPosition().y, 0));
    left->SetPosition(tbVector3(-14.4f, left->GetPosition().y, 0));
    EXPECT_EQ(fairy->FindTarget(), nullptr);
    far->SetPosition(tbVector3(2, fairy->GetPosition().y + 19.2f, 0));
    EXPECT_EQ(fairy->FindTarget(), nullptr) << "19.2 or more above is out of reach too";
}

TEST_F(btAttackerFairyTest, TheAttackerFairyLungesThreeToSevenTimesThenRests) {
    btDefaultFighter* owner = Player(tbVector3(0, 1, 0), 0);
    Player(tbVector3(6, 1, 0), 1);
    Fairy* fairy = Summon(owner, Fairy::kVariant_Fairy, tbVector3(0, 4, 0));
    ASSERT_LT(FramesUntil(60, [&] { return fairy->GetState() == Fairy::kState_Lunge; }), 60);
    const int32 lunges = fairy->GetLungesLeft();
    EXPECT_GE(lunges, 3);
    EXPECT_LE(lunges, 7);
    EXPECT_NE(fairy->GetCombat().GetAttackMask(), 0u) << "a lunge strikes for its owner";
    EXPECT_EQ(fairy->GetCombat().GetAttackPlayerIndex(), 0);
    int32 started = 1;
    int32 previous = lunges;
    ASSERT_LT(FramesUntil(600,
                          [&] {
                              if (fairy->GetLungesLeft() != previous && fairy->GetState() == Fairy::kState_Lunge) {
                                  previous = fairy->GetLungesLeft();
                                  ++started;
                              }
                              return fairy->GetState() == Fairy::kState_Follow;
                          }),
              600);
    EXPECT_EQ(started, lunges);
    EXPECT_GE(fairy->GetActionTimer(), 1.9f) << "it rests 2 to 8 s";
    EXPECT_LE(fairy->GetActionTimer(), 8.0f);
    EXPECT_EQ(fairy->GetCombat().GetAttackMask(), 0u);
}

TEST_F(btAttackerFairyTest, ItLeavesWhenItsOwnerIsGoneOrItsLifeRunsOut) {
    btDefaultFighter* owner = Player(tbVector3(0, 1, 0), 0);
    const tbActorRef orphan(Summon(owner, Fairy::kVariant_Zuduraza, tbVector3(0, 4, 0)));
    btDefaultFighter* keeper = Player(tbVector3(-8, 1, 0), 1);
    Fairy* aged = Summon(keeper, Fairy::kVariant_Fairy, tbVector3(-8, 4, 0));
    const tbActorRef agedRef(aged);
    Frame();
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    ASSERT_NE(orphan.Get(), nullptr);
    EXPECT_EQ(static_cast<Fairy*>(orphan.Get())->GetState(), Fairy::kState_Leave);
    EXPECT_LT(FramesUntil(60, [&] { return !orphan.Get(); }), 60) << "gone half a second later";
    EXPECT_NE(aged->GetState(), Fairy::kState_Leave);
    aged->SetActionTimer(100.0f);
    const f32 life = aged->GetLife();
    const int32 frames = FramesUntil(1200, [&] { return !agedRef.Get() || aged->GetState() == Fairy::kState_Leave; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, life, 2.0f * PlayerTestScreen::kStep) << "it lives 16 s";
}

TEST_F(btAttackerFairyTest, ItIgnoresItsOwnersHitsAndType46) {
    btDefaultFighter* owner = Player(tbVector3(0, 1, 0), 0);
    Fairy* fairy = Summon(owner, Fairy::kVariant_Fairy, tbVector3(0, 4, 0));
    const struct {
        int32 player, type;
        uint32 flags;
    } hits[] = {{0, 1, 0}, {2, 46, 0}, {2, 27, 0x40001}, {2, 1, 0x41}};
    for (const auto& h : hits) {
        AttackData hit;
        hit.SetPlayerIndex(h.player);
        hit.SetType(h.type);
        EXPECT_EQ(fairy->GetHitFlags(hit), h.flags) << h.player << " " << h.type;
    }
    fairy->OnDamaged(AttackData());
    Frame();
    EXPECT_EQ(fairy->GetState(), Fairy::kState_Hurt);
    ASSERT_LT(FramesUntil(40, [&] { return fairy->GetState() == Fairy::kState_Follow; }), 40);
}

TEST_F(btAttackerFairyTest, ABallLightsOnItsThirdLandingAndBlowsUp) {
    auto* ball = new Ball(&m_screen.Env(), tbVector3(0, 2, 0), 0);
    m_screen.Env().AddActor(ball);
    const tbActorRef ref(ball);
    ball->Launch(tbVector3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ball->IsLaunched());
    EXPECT_FLOAT_EQ(ball->GetTimeLeft(), 2.0f);
    f32 litAt = -1.0f;
    int32 frames = 0;
    while (ref.Get() && frames < 600) {
        Frame();
        ++frames;

        if (litAt < 0.0f && ref.Get() && ball->GetFuse() > 0.0f) {
            litAt = frames * PlayerTestScreen::kStep;
            EXPECT_EQ(ball->GetContacts(), 3);
            EXPECT_TRUE(ball->GetAnim()->IsPlaying("ballFlash"));
        }
    }
    ASSERT_GT(litAt, 0.0f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NEAR(frames * PlayerTestScreen::kStep - litAt, Ball::kFuse, 2.0f * PlayerTestScreen::kStep);
}

}  // namespace

}  // namespace btAttackerFairyTests
