// The tossed prop on a flat floor at 1/60 s: its bounces by kind, the wall it turns back from,
// the key that bounces on the bottom of the view, the delayed coin, the hero's coin that hangs
// while time stands still, and the coin that rings on each landing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "objects/CoinFlip.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace CoinFlipTests {

namespace {

constexpr f32 kCoinFloor = 0.0f;
const tbVector3 kCoinFrom(0.0f, 3.0f, 0.0f);
const tbVector3 kCoinThrow(4.0f, 6.0f, 0.0f);

class CoinFlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, kCoinFloor);
        m_screen->MoveCamera(0.0f, 5.0f);
    }
    void TearDown() override { m_screen.reset(); }

    CoinFlip* Throw(int32 kind, const tbVector3& from = kCoinFrom, const tbVector3& velocity = kCoinThrow) {
        auto* coin = new CoinFlip(&m_screen->Env(), from, velocity, kind);
        m_screen->AddToScreen(coin);
        return coin;
    }
    /// Landing effects made so far (they are short-lived: counted as they are made).
    static int32 Effects() { return int32(AnimEffect::GetCreatedCount()); }

    /// The last velocities on each frame a bounce counted, the thrown one first.
    struct Trace {
        std::vector<tbVector3> before, after;
        int32 finalState = -1;
        bool left = false;
    };
    Trace Run(CoinFlip* coin, int32 frames = 600) {
        Trace trace;
        tbActorWatch watch(coin);
        uint32 bounces = 0;
        for (int32 i = 0; i < frames && !watch.IsLeaving(); ++i) {
            const tbVector3 last = coin->GetLastVelocity();
            m_screen->Frame();
            if (watch.IsLeaving()) break;
            if (coin->GetBounces() != bounces) {
                bounces = coin->GetBounces();
                trace.before.push_back(last);
                trace.after.push_back(coin->GetLastVelocity());
            }
        }
        trace.left = watch.IsLeaving();
        if (!trace.left) trace.finalState = coin->GetState();
        return trace;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(CoinFlipTest, EachKindBouncesThreeTimesWithItsOwnDampingAndEndsAsItsKindSays) {
    const struct {
        int32 kind;
        f32 sideFactor, riseFactor;
        /// -1: the prop is gone at the end.
        int32 endState;
        /// Bounces seen before it goes: the delayed coin goes in the frame of its third.
        size_t seen;
    } cases[] = {
        {CoinFlip::kKind_Coin, 0.5f, 1.0f / 1.5f, CoinFlip::kState_Resting, 3},
        {CoinFlip::kKind_Bomb, 0.5f, 1.0f / 1.5f, CoinFlip::kState_Resting, 3},
        {CoinFlip::kKind_Sack, 0.25f, 0.65f / 1.5f, CoinFlip::kState_Resting, 3},
        {CoinFlip::kKind_DelayedCoin, 0.5f, 1.0f / 1.25f, -1, 2},
        {CoinFlip::kKind_HeroCoin, 0.5f, 1.0f / 1.5f, -1, 3},
        {CoinFlip::kKind_SoundCoin, 0.25f, 0.65f / 1.5f, CoinFlip::kState_Resting, 3},
        // An unknown kind is a plain coin.
        {42, 0.5f, 1.0f / 1.5f, CoinFlip::kState_Resting, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CoinFlip* coin = Throw(c.kind);
        tbActorWatch watch(coin);
        const Trace trace = Run(coin);
        ASSERT_EQ(trace.before.size(), c.seen);
        for (size_t b = 0; b < trace.before.size(); ++b) {
            EXPECT_LT(trace.before[b].y, 0.0f) << "bounce " << b << " lands falling";
            if (b + 1 == CoinFlip::kLastBounce) {
                // The third bounce is the last: the prop stops there.
                EXPECT_EQ(trace.after[b].x, 0.0f);
                EXPECT_EQ(trace.after[b].y, 0.0f);
                continue;
            }
            EXPECT_NEAR(trace.after[b].y, -trace.before[b].y * c.riseFactor, 1e-3f) << "bounce " << b;
            EXPECT_NEAR(trace.after[b].x, trace.before[b].x * c.sideFactor, 1e-3f) << "bounce " << b;
        }
        EXPECT_EQ(trace.left, c.endState < 0);
        if (c.endState >= 0) {
            EXPECT_EQ(trace.finalState, c.endState);
            const tbVector3 rest = coin->GetPosition();
            StruckObjectKit::RunFor(*m_screen, 1.0f);
            EXPECT_NEAR(coin->GetPosition().x, rest.x, 1e-4f) << "a resting prop lies still";
            EXPECT_NEAR(coin->GetPosition().y, rest.y, 1e-4f);
            EXPECT_EQ(coin->GetAnim()->GetSpeed(), 0.0f);
            coin->Destroy();
            m_screen->Frame();
        }
        EXPECT_TRUE(watch.IsLeaving());
    }
}

TEST_F(CoinFlipTest, OneLandingCountsOnceAndAWallTurnsTheCoinBack) {
    StruckObjectKit::AddSolid(&m_screen->Env(), 3.0f, 4.0f, 10.0f, StruckObjectKit::kLevelSolid, 10.0f);
    CoinFlip* coin = Throw(CoinFlip::kKind_Coin, kCoinFrom, tbVector3(8.0f, 2.0f, 0.0f));
    bool turned = false;
    for (int32 i = 0; i < 600 && coin->GetState() != CoinFlip::kState_Resting; ++i) {
        const uint32 before = coin->GetBounces();
        m_screen->Frame();
        EXPECT_LE(coin->GetBounces(), before + 1);
        if (coin->GetBounces() != before) {
            EXPECT_FLOAT_EQ(coin->GetCooldown(), CoinFlip::kBounceCooldown);
        }
        turned = turned || coin->GetLastVelocity().x < 0.0f;
        EXPECT_LT(coin->GetPosition().x, 3.0f) << "the coin never passes the wall";
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(coin->GetState(), CoinFlip::kState_Resting);
    EXPECT_EQ(coin->GetBounces(), CoinFlip::kLastBounce);
}

TEST_F(CoinFlipTest, TheKeyFliesThroughTheFloorAndBouncesOnTheBottomOfTheViewWhereverTheCameraIs) {
    for (const f32 cameraY : {5.0f, 40.0f}) {
        SCOPED_TRACE(cameraY);
        m_screen->MoveCamera(0.0f, cameraY);
        m_screen->Frame();
        tbShape view;
        m_screen->Camera().GetViewBounds(view);
        const f32 bottom = view.GetCenterRef().y - view.GetHalfExtentsRef().y;
        CoinFlip* key = Throw(CoinFlip::kKind_Key, tbVector3(0.0f, cameraY, 0.0f), tbVector3(2.0f, 4.0f, 0.0f));
        const Trace trace = Run(key);
        ASSERT_EQ(trace.before.size(), 3u);
        EXPECT_EQ(trace.finalState, CoinFlip::kState_Resting);
        for (size_t b = 0; b + 1 < CoinFlip::kLastBounce; ++b) {
            EXPECT_NEAR(trace.after[b].y, -trace.before[b].y / 1.25f, 1e-3f);
            EXPECT_NEAR(trace.after[b].x, trace.before[b].x / 2.1f, 1e-3f);
        }
        EXPECT_GT(key->GetPosition().y, bottom) << "it rests above the edge it bounced on";
        EXPECT_LT(key->GetPosition().y, bottom + 2.2f + 1.0f);
        key->Destroy();
        m_screen->Frame();
    }
}

TEST_F(CoinFlipTest, TheDelayedCoinWaitsUnseenAndStillThenFliesWithItsThrow) {
    for (const f32 delay : {0.0f, 0.05f}) {
        SCOPED_TRACE(delay);
        CoinFlip* coin = Throw(CoinFlip::kKind_DelayedCoin);
        coin->SetStartDelay(delay);
        const tbVector3 start = coin->GetPosition();
        int32 hidden = 0;
        for (int32 i = 0; i < 6; ++i) {
            m_screen->Frame();
            if (!coin->GetAnim()->IsVisible()) {
                ++hidden;
                EXPECT_NEAR(coin->GetPosition().x, start.x, 1e-4f) << "frame " << i;
                EXPECT_NEAR(coin->GetPosition().y, start.y, 1e-4f) << "frame " << i;
            }
        }
        EXPECT_EQ(coin->GetState(), CoinFlip::kState_DelayedFlight);
        // Hidden at the ends of the two frames before 0.05 s; shown from the third.
        EXPECT_EQ(hidden, delay > 0.0f ? 2 : 0);
        EXPECT_GT(coin->GetPosition().x, start.x + 0.1f) << "then it flies";
        EXPECT_GT(coin->GetPosition().y, start.y) << "upward, as thrown";
        coin->Destroy();
        m_screen->Frame();
    }
    const int32 effects = Effects();
    CoinFlip* coin = Throw(CoinFlip::kKind_DelayedCoin);
    Run(coin);
    EXPECT_EQ(Effects() - effects, 1) << "the sparkle marks the first landing only";
    EXPECT_EQ(AnimEffect::GetLastType(), 7);
}

TEST_F(CoinFlipTest, TheHerosCoinHangsSpinningWhileTimeStandsStillThenFallsAndBlinksOut) {
    gkEnv& env = m_screen->Env();
    const int32 effects = Effects();
    env.SetFreezeTime(10.0f);
    CoinFlip* coin = Throw(CoinFlip::kKind_HeroCoin, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1.0f, 2.0f, 0.0f));
    tbActorWatch watch(coin);
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_EQ(coin->GetAnim()->GetSpeed(), 3.0f);
    const f32 hangY = coin->GetPosition().y;
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_NEAR(coin->GetPosition().y, hangY, 0.5f) << "it hangs where a fall would drop it by 16";
    EXPECT_EQ(coin->GetBounces(), 0u);
    env.SetFreezeTime(0.0f);
    m_screen->Frame();
    EXPECT_EQ(coin->GetAnim()->GetSpeed(), 1.0f);
    bool blinked = false;
    for (int32 i = 0; i < 600 && !watch.IsLeaving(); ++i) {
        m_screen->Frame();
        if (!watch.IsLeaving() && coin->GetState() == CoinFlip::kState_BlinkingOut) {
            blinked = true;
            EXPECT_FLOAT_EQ(coin->GetAnim()->GetOffset().y, -0.4f);
        }
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(Effects(), effects) << "the hero's coin lands without a splash";
}

TEST_F(CoinFlipTest, TheRingingCoinSoundsOnEachLandingWithoutASplashAndThePlainCoinTheOtherWay) {
    ObjectSoundLog::Start();
    for (const int32 kind : {int32(CoinFlip::kKind_SoundCoin), int32(CoinFlip::kKind_Coin)}) {
        SCOPED_TRACE(kind);
        ObjectSoundLog::Clear();
        const int32 effects = Effects();
        CoinFlip* coin = Throw(kind);
        Run(coin);
        const bool rings = kind == CoinFlip::kKind_SoundCoin;
        EXPECT_EQ(ObjectSoundLog::Count(CoinFlip::kBounceSound), rings ? 3 : 0);
        EXPECT_EQ(Effects() - effects, rings ? 0 : 3);
        if (!rings) {
            EXPECT_EQ(AnimEffect::GetLastType(), 13);
        }
    }
    ObjectSoundLog::Stop();
}

}  // namespace

}  // namespace CoinFlipTests
