// The alchemist girl and her potion: the power and look by charge, the three chained snaps and
// where their potions appear, the snap target under a ceiling, the air snap chain limit, the
// sideways bomb burst carried into the fall; the potion's hit flags and reflection, the burst of
// one that arms inside a wall, the pop and the fizzle of a blocked one, and her hazard test.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "fighters/btVudi.h"
#include "fighters/btVudiPotion.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleEffects.h"
#include "tbSampleVudiFighter.h"

namespace btVudiTests {

namespace {

bool WriteVudiData(const std::string& folder, std::string* error) {
    return tbSampleVudiFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbSampleDevoveBombs::WriteBundles(folder, error);
}

using Girl = btVudi;
using Potion = btVudiPotion;

TEST(btVudiTable, PowerAndLookByCharge) {
    const struct {
        f32 charge;
        int32 power, palette;
    } cases[] = {{0.0f, 0, 7},
                 {0.3f, 0, 7},
                 {1.0f / 3.0f, 1, Potion::kPalettePower1},
                 {0.6f, 1, Potion::kPalettePower1},
                 {2.0f / 3.0f, 2, Potion::kPalettePower2},
                 {1.5f, 2, Potion::kPalettePower2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Girl::PowerForCharge(c.charge), c.power) << c.charge;
        EXPECT_EQ(Potion::PaletteFor(c.power, 7), c.palette) << c.charge;
    }
    EXPECT_EQ(Potion::PaletteFor(0, -1), -1) << "no owner palette keeps its own";
}

TEST(btVudiPotionTable, HitFlagsAndReflectionByAttackType) {
    const struct {
        int32 type;
        uint32 flags;
        bool reflects;
    } hits[] = {{1, 0x41, true},   {4, 0x41, true},  {27, 0x41, false}, {59, 0x41, false}, {5, 0x101, true},
                {26, 0x101, true}, {34, 0x41, true}, {2, 0, false},     {20, 0, false}};
    for (const auto& h : hits) {
        EXPECT_EQ(Potion::HitFlagsFor(h.type), h.flags) << h.type;
        EXPECT_EQ(Potion::Reflects(h.type), h.reflects) << h.type;
    }
    const struct {
        int32 type;
        f32 kx, ky, vx, vy;
    } knocks[] = {{4, 1.0f, 2.0f, 0.0f, -32.0f},    {5, 1.0f, 2.0f, 33.0f, 22.0f}, {5, -1.0f, 2.0f, -33.0f, 22.0f},
                  {1, -0.5f, 1.0f, -20.0f, 14.0f},  {1, 0.0f, 1.0f, 20.0f, 14.0f}, {26, 1.0f, -0.6f, 19.25f, -11.0f},
                  {1, -1.0f, 0.0f, -19.25f, -11.0f}};
    for (const auto& k : knocks) {
        const tbVector3 v = Potion::ReflectVelocity(k.type, tbVector3(k.kx, k.ky, 0.0f));
        EXPECT_FLOAT_EQ(v.x, k.vx) << k.type << " " << k.kx;
        EXPECT_FLOAT_EQ(v.y, k.vy) << k.type << " " << k.kx;
    }
}

class btVudiTest : public FighterTestKit<btVudi> {
protected:
    btVudiTest() : FighterTestKit(&WriteVudiData, tbSampleVudiFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    Potion* MakePotion(const tbVector3& at, int32 power, const tbVector3& velocity = tbVector3()) {
        Potion::Def def;
        def.position = at;
        def.velocity = velocity;
        def.ownerIndex = 1;
        def.power = power;
        auto* potion = new Potion(&m_screen.Env(), def);
        m_screen.Env().AddActor(potion);
        return potion;
    }
    Potion* LivePotion(Girl* girl, int32 i) {
        return dynamic_cast<Potion*>(girl->GetObjectRefs().Get(Girl::kPotionGroup, i));
    }
    static AttackData Blow(int32 type, f32 kx, f32 ky) {
        AttackData hit;
        hit.SetType(type);
        hit.SetKnockbackDir(tbVector3(kx, ky, 0.0f));
        return hit;
    }
    static bool Gone(const tbActorRef& ref) { return !ref.Get() || ref.Get()->IsDestroyPending(); }
};

TEST_F(btVudiTest, ThreeChainedSnapsConjureFurtherAheadThenTheFourthIsRefused) {
    Girl* girl = StandingFighter();
    const f32 x = girl->GetPosition().x;
    ASSERT_TRUE(girl->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(State(girl), Girl::kStateSnap);
    EXPECT_TRUE(girl->GetSparkle()->IsVisible()) << "the sparkle marks where the potion comes";
    EXPECT_NEAR(girl->GetSparkle()->GetPosition().x, x + Girl::kSnapAhead, 0.05f);
    const f32 expected[3] = {4.0f, 8.8f, 13.6f};
    for (int32 snap = 0; snap < 3; ++snap) {
        SCOPED_TRACE(snap);
        ASSERT_LT(FramesUntil(60, [&] { return girl->GetSnapCount() == snap + 1; }), 60);
        Potion* potion = LivePotion(girl, snap);
        ASSERT_NE(potion, nullptr);
        EXPECT_EQ(potion->GetPower(), 0) << "a snap not held";
        EXPECT_NEAR(potion->GetPosition().x, x + expected[snap], 0.05f);
        EXPECT_GT(potion->GetVelocity().y, 0.0f) << "it rises straight up";
        EXPECT_FLOAT_EQ(potion->GetVelocity().x, 0.0f);
        if (snap < 2) {
            ASSERT_LT(FramesUntil(60, [&] { return girl->GetFlags().HasAnyFlag(btPlayer::kAllow_Special); }), 60);
            EXPECT_EQ(girl->GetMoveBlockReason(4 + snap), 0) << "the next snap's row opens";
            ASSERT_TRUE(girl->RequestAction(btPlayer::kAction_Special));
            Frame();
        }
    }
    EXPECT_EQ(girl->GetMoveBlockReason(3), 5);
    EXPECT_EQ(girl->GetMoveBlockReason(5), 5) << "the third snap's row is spent";
    bool opened = false;
    FramesUntil(60, [&] {
        if (State(girl) != Girl::kStateSnap) return true;
        opened = opened || girl->GetFlags().HasAnyFlag(btPlayer::kAllow_Special);
        return false;
    });
    EXPECT_FALSE(opened) << "no fourth snap";
    EXPECT_FALSE(girl->GetSparkle()->IsVisible());
}

TEST_F(btVudiTest, TheSnapTargetIsPulledDownUnderACeiling) {
    Girl* girl = StandingFighter();
    const tbVector3 open = girl->GetSnapTargetPoint();
    EXPECT_NEAR(open.y - girl->GetPosition().y, Girl::kSnapRise, 1e-3f);
    // A block standing on the point given: its underside 4.0 above her.
    m_screen.AddBlock(girl->GetPosition() + tbVector3(4.0f, 4.0f, 0.0f), tbVector3(1.0f, 0.5f, 1.0f));
    Frame();
    const tbVector3 under = girl->GetSnapTargetPoint();
    EXPECT_NEAR(under.x, open.x, 1e-4f);
    EXPECT_NEAR(under.y - girl->GetPosition().y, 4.0f, 0.05f) << "down to the ray's hit height";
}

TEST_F(btVudiTest, AFourthAirSnapChainWaitsForTheLanding) {
    Girl* girl = AddFighter(tbVector3(0, 40, 0));
    Frame();
    for (int32 chain = 0; chain < 3; ++chain) {
        SCOPED_TRACE(chain);
        Enter(girl, btPlayer::kStateAir);
        ASSERT_TRUE(girl->RequestAction(btPlayer::kAction_Special));
        Frame();
        ASSERT_EQ(State(girl), Girl::kStateSnap);
    }
    Enter(girl, btPlayer::kStateAir);
    EXPECT_EQ(girl->GetAirSnapCount(), 3u);
    EXPECT_FALSE(girl->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(girl->GetMoveBlockReason(3), 5);
    ASSERT_LT(FramesUntil(600, [&] { return girl->IsOnGround(); }), 600);
    Frame();
    EXPECT_EQ(girl->GetAirSnapCount(), 0u);
    EXPECT_TRUE(girl->RequestAction(btPlayer::kAction_Special));
}

TEST_F(btVudiTest, ASidewaysBurstCarriesItsSpeedIntoTheFall) {
    Girl* girl = StandingFighter();
    girl->SetScriptedInput(Player::kScripted_RightHeld, true);
    ASSERT_TRUE(girl->RequestAction(btPlayer::kAction_FullChargeRelease));
    ASSERT_LT(FramesUntil(10, [&] { return State(girl) == Girl::kStateBurst; }), 10);
    girl->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_FLOAT_EQ(girl->GetBurstSpeed(), Girl::kBurstSideSpeed);
    EXPECT_FLOAT_EQ(girl->GetBurstDirection(), 1.0f);
    EXPECT_EQ(girl->GetObjectRefs().Count(Girl::kBombGroup), 1) << "the burst's bomb";
    ASSERT_LT(FramesUntil(120, [&] { return State(girl) == btPlayer::kStateAir; }), 120);
    const f32 x = girl->GetPosition().x;
    Frame();
    Frame();
    EXPECT_GT(girl->GetPosition().x - x, 0.2f) << "still sliding with no direction held";
    EXPECT_LT(girl->GetBurstSpeed(), Girl::kBurstSideSpeed) << "and slowing";
}

TEST_F(btVudiTest, APotionArmedInsideAWallBurstsAndAFreeOneArms) {
    // Tall enough that the potion is still inside when it arms, having fallen all the while.
    m_screen.AddBlock(tbVector3(10, -0.5f, 0), tbVector3(2, 8, 1));
    const tbActorRef walled(MakePotion(tbVector3(10, 8, 0), 0));
    Potion* free = MakePotion(tbVector3(-10, 8, 0), 0);
    const tbActorRef freeRef(free);
    const int32 frames = FramesUntil(60, [&] { return Gone(walled); });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, Potion::kArmTime, 2.0f * PlayerTestScreen::kStep);
    ASSERT_NE(freeRef.Get(), nullptr);
    EXPECT_TRUE(free->IsArmed());
    EXPECT_TRUE(free->GetCombat().IsAttackEnabled());
}

TEST_F(btVudiTest, AFallingPotionKeepsToItsFallLimitAndStopsSidewaysWhenArmed) {
    // The limit and the stop act on the velocity the potion's character body moves by.
    Potion* thrown = MakePotion(tbVector3(0, 25, 0), 0, tbVector3(6.0f, -50.0f, 0.0f));
    Frame();
    EXPECT_GE(thrown->GetBody()->GetVelocity().y, Potion::kFallLimit - 1.0f);
    const f32 y = thrown->GetPosition().y;
    Frame();
    EXPECT_LE(y - thrown->GetPosition().y, -Potion::kFallLimit * PlayerTestScreen::kStep * 1.1f)
        << "a frame's fall stays within the limit";

    Potion* drifting = MakePotion(tbVector3(-10, 8, 0), 0, tbVector3(6.0f, 0.0f, 0.0f));
    const tbActorRef ref(drifting);
    ASSERT_LT(FramesUntil(60, [&] { return Gone(ref) || drifting->IsArmed(); }), 60);
    ASSERT_FALSE(Gone(ref));
    EXPECT_EQ(drifting->GetBody()->GetVelocity().x, 0.0f) << "armed, it drifts no further sideways";
    const f32 x = drifting->GetPosition().x;
    Frame();
    // An armed potion may burst on the next frame; only one still in the air can be read.
    if (!Gone(ref)) {
        EXPECT_NEAR(drifting->GetPosition().x, x, 1e-4f);
    }
}

TEST_F(btVudiTest, ABlockedStrongPotionPopsOnceThenFizzlesAway) {
    Potion* potion = MakePotion(tbVector3(0, 1, 0), 1, tbVector3(3, 0, 0));
    const tbActorRef ref(potion);
    Frame();
    potion->OnAttackLanded(nullptr, 0x2);
    EXPECT_FALSE(potion->IsFizzled()) << "a strong potion survives its first block";
    EXPECT_FALSE(potion->GetCombat().GetAttackData().HasFlags(Potion::kSurvivesBlockFlag));
    EXPECT_FLOAT_EQ(potion->GetVelocity().y, 21.0f);
    EXPECT_FLOAT_EQ(potion->GetAcceleration().y, -80.0f);
    Frame();
    potion->OnAttackLanded(nullptr, 0x2);
    EXPECT_TRUE(potion->IsFizzled());
    EXPECT_EQ(potion->GetCombat().GetAttackMask(), 0u);
    const int32 frames = FramesUntil(60, [&] { return Gone(ref); });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, Potion::kFizzleTime, 2.0f * PlayerTestScreen::kStep);
    Potion* weak = MakePotion(tbVector3(5, 10, 0), 0);
    weak->OnAttackLanded(nullptr, 0x2);
    EXPECT_TRUE(weak->IsFizzled()) << "a weak one fizzles at the first block";
    const tbActorRef burst(MakePotion(tbVector3(-5, 10, 0), 2));
    static_cast<Potion*>(burst.Get())->OnAttackLanded(nullptr, 0x1);
    EXPECT_TRUE(Gone(burst)) << "a plain hit (no block) bursts it";
}

TEST_F(btVudiTest, AStruckBackPotionFliesForTheStrikerAndIsHerHazardWhenStrong) {
    Potion* strong = MakePotion(tbVector3(0, 2, 0), 2, tbVector3(5.4f, 12.0f, 0.0f));
    const tbActorRef strongRef(strong);
    for (int32 i = 0; i < 10; ++i) Frame();
    ASSERT_NE(strongRef.Get(), nullptr);
    AttackData own;
    own.SetAttacker(strong);
    EXPECT_FALSE(Girl::IsOwnHazard(&own)) << "not before it is struck back";
    strong->OnKilled(Blow(1, -0.5f, 1.0f));
    EXPECT_TRUE(strong->IsReflected());
    EXPECT_FLOAT_EQ(strong->GetAge(), 0.0f);
    EXPECT_FLOAT_EQ(strong->GetTimeLeft(), Potion::kThreatTime);
    EXPECT_FLOAT_EQ(strong->GetVelocity().x, -20.0f);
    EXPECT_TRUE(strong->IsFacingLeft());
    EXPECT_TRUE(strong->GetCombat().GetAttackData().HasFlags(Potion::kReflectedFlag));
    EXPECT_TRUE(Girl::IsOwnHazard(&own));
    EXPECT_FALSE(Girl::IsOwnHazard(nullptr));
    Potion* weak = MakePotion(tbVector3(5, 2, 0), 1);
    weak->OnKilled(Blow(4, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(weak->GetVelocity().y, -32.0f) << "slammed down";
    AttackData weakHit;
    weakHit.SetAttacker(weak);
    EXPECT_FALSE(Girl::IsOwnHazard(&weakHit)) << "only a strong potion is her hazard";
    const tbActorRef popped(MakePotion(tbVector3(-5, 2, 0), 0));
    static_cast<Potion*>(popped.Get())->OnKilled(Blow(2, 1.0f, 1.0f));
    EXPECT_TRUE(Gone(popped)) << "a thrown attack bursts it";
}

}  // namespace

}  // namespace btVudiTests
