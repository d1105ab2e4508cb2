// The dark boomerang knight on a plain floor: his action requests and their limits, the
// boomerang's flight, hover, return and catch, its pulse and its fade with its owner, the flame
// palette steps and the battle AI's block reasons.
#include <gtest/gtest.h>

#include <algorithm>

#include "FighterTestKit.h"
#include "tbActorWatch.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimTrailComponent.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDarkRirirBoomerang.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "scene/tbActorRef.h"
#include "tbSampleRiririFighter.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace btDarkRiririTests {

namespace {

class btDarkRiririTest : public FighterTestKit<btDarkRirir> {
protected:
    btDarkRiririTest() : FighterTestKit(&tbSampleRiririFighter::Write, tbSampleRiririFighter::kBundle) {}

    btDarkRirir* AddKnight(const tbVector3& at = tbVector3(0, 1, 0)) { return AddFighter(at); }
    btDarkRirir* StandingKnight(const tbVector3& at = tbVector3(0, 1, 0)) { return StandingFighter(at); }
};

TEST_F(btDarkRiririTest, ActionRequestsByKindAndPlace) {
    btDarkRirir* knight = StandingKnight();
    ASSERT_TRUE(knight->IsOnGround());
    const struct {
        int32 kind;
        int32 state;
    } ground[] = {{btPlayer::kAction_Attack, btDarkRirir::kState_Slash},
                  {btPlayer::kAction_Special, btDarkRirir::kState_ThrowGround},
                  {btPlayer::kAction_FullChargeRelease, btDarkRirir::kState_Teleport}};
    for (const auto& c : ground) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(knight->RequestAction(c.kind));
        EXPECT_EQ(knight->GetState().GetPendingState(), c.state);
    }
    EXPECT_FALSE(knight->RequestAction(btPlayer::kAction_Down));
    // Sliding after a dive kick, attack is the rebound.
    Enter(knight, btDarkRirir::kState_KickLand);
    EXPECT_TRUE(knight->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(knight->GetState().GetPendingState(), btDarkRirir::kState_Rebound);
    // In the air the attack is the air slash.
    btDarkRirir* flier = AddKnight(tbVector3(-20, 20, 0));
    m_screen.Frame();
    ASSERT_FALSE(flier->IsOnGround());
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(flier->GetState().GetPendingState(), btDarkRirir::kState_SlashAir);
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(flier->GetState().GetPendingState(), btDarkRirir::kState_ThrowAir);
}

TEST_F(btDarkRiririTest, TheDiveKickShowsItsTrailUntilTheDiveIsOver) {
    btDarkRirir* knight = AddKnight(tbVector3(0, 12, 0));
    AnimTrailComponent* trail = knight->GetDiveTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->IsEnabled());
    Enter(knight, btDarkRirir::kState_DiveKick);
    ASSERT_EQ(State(knight), btDarkRirir::kState_DiveKick);
    const int32 shown = FramesUntil(30, [&] { return trail->IsEnabled(); });
    EXPECT_NEAR((shown + 1) * PlayerTestScreen::kStep, 0.13333334f, 1.5f * PlayerTestScreen::kStep);
    // The slide and the rebound after the dive keep it; leaving them takes it away.
    Enter(knight, btDarkRirir::kState_Rebound);
    EXPECT_TRUE(trail->IsEnabled());
    Enter(knight, btPlayer::kStateAir);
    EXPECT_FALSE(trail->IsEnabled());
}

TEST_F(btDarkRiririTest, TheDiveKickCarriesHimForwardAndDownOntoTheFloor) {
    // The dive is his character body's own velocity, so the body's sweep lands him on the floor.
    const f32 floor = StandingKnight(tbVector3(-20, 1, 0))->GetPosition().y;
    btDarkRirir* knight = AddKnight(tbVector3(0, 12, 0));
    m_screen.Frame();
    Enter(knight, btDarkRirir::kState_DiveKick);
    ASSERT_EQ(State(knight), btDarkRirir::kState_DiveKick);
    const tbVector3 start = knight->GetPosition();
    f32 lowest = start.y;
    const int32 frames = FramesUntil(90, [&] {
        lowest = std::min(lowest, knight->GetPosition().y);
        return State(knight) == btDarkRirir::kState_KickLand;
    });
    ASSERT_LT(frames, 90) << "the dive lands";
    EXPECT_GT(knight->GetPosition().x, start.x + 2.0f) << "forward, the way he faces";
    EXPECT_GT(lowest, floor - 0.05f) << "and no deeper than the floor";
    EXPECT_NEAR(knight->GetPosition().y, floor, 0.05f);
}

TEST_F(btDarkRiririTest, TheKickLandingSlidesItsOwnShortWayAndLeavesNoSpeedBehind) {
    // The landing slides on its own horizontal speed, which friction runs down in a fifth of a
    // second; the dive's velocity ends as he lands, or it would carry him across the arena.
    btDarkRirir* knight = AddKnight(tbVector3(0, 8, 0));
    m_screen.Frame();
    Enter(knight, btDarkRirir::kState_DiveKick);
    ASSERT_LT(FramesUntil(90, [&] { return State(knight) == btDarkRirir::kState_KickLand; }), 90);
    m_screen.Frame();
    EXPECT_EQ(knight->GetBodyVelocity().x, 0.0f) << "the dive's speed stays with the dive";
    const f32 landed = knight->GetPosition().x;
    ASSERT_LT(FramesUntil(120, [&] { return State(knight) != btDarkRirir::kState_KickLand; }), 120);
    EXPECT_EQ(State(knight), btPlayer::kStateIdle);
    EXPECT_GT(knight->GetPosition().x, landed) << "the slide goes on the way he dived";
    EXPECT_LT(knight->GetPosition().x, landed + 2.0f) << "12 units/s, slowed by 60 a second";
    const f32 stopped = knight->GetPosition().x;
    for (int32 i = 0; i < 30; ++i) m_screen.Frame();
    EXPECT_FLOAT_EQ(knight->GetPosition().x, stopped) << "and standing, he stands";
}

TEST_F(btDarkRiririTest, AFourthTeleportBeforeLandingIsRefused) {
    btDarkRirir* knight = AddKnight(tbVector3(-20, 40, 0));
    m_screen.Frame();
    for (int32 i = 0; i < btDarkRirir::kMaxTeleports; ++i) {
        ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_FullChargeRelease)) << i;
        m_screen.Frame();
        Enter(knight, btPlayer::kStateAir);
    }
    EXPECT_EQ(knight->GetTeleportCount(), btDarkRirir::kMaxTeleports);
    EXPECT_FALSE(knight->RequestAction(btPlayer::kAction_FullChargeRelease));
    EXPECT_EQ(knight->GetMoveBlockReason(6), 5);
    ASSERT_LT(FramesUntil(400, [&] { return knight->IsOnGround(); }), 400);
    m_screen.Frame();
    EXPECT_EQ(knight->GetTeleportCount(), 0) << "landing clears the count";
}

TEST_F(btDarkRiririTest, BoomerangFliesHoversReturnsAndIsCaught) {
    btDarkRirir* knight = StandingKnight();
    Enter(knight, btDarkRirir::kState_ThrowGround);
    ASSERT_LT(FramesUntil(30, [&] { return knight->GetBoomerang() != nullptr; }), 30);
    tbActorRef ref(knight->GetBoomerang());
    auto* boomerang = knight->GetBoomerang();
    EXPECT_GT(boomerang->GetPosition().x, knight->GetPosition().x) << "thrown ahead";
    EXPECT_EQ(knight->GetMoveBlockReason(3), 5) << "one boomerang at a time";
    // It stays in view: it flies for 0.5 s, hovers 1/15 s and comes back.
    int32 frames = 0;
    while (ref.Get() && boomerang->GetState() != btDarkRirirBoomerang::kState_Return && frames < 120) {
        m_screen.Frame();
        ++frames;
    }
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btDarkRirirBoomerang::kFlightTime + btDarkRirirBoomerang::kHoverTime,
                3.0f * PlayerTestScreen::kStep);
    // Back at the knight, who has not moved, it is caught (or ends at its throw point) and gone.
    ASSERT_LT(FramesUntil(240, [&] { return ref.Get() == nullptr; }), 240);
    EXPECT_EQ(knight->GetBoomerang(), nullptr);
}

TEST_F(btDarkRiririTest, BoomerangLeavingTheViewEarlyHoversLonger) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    btDarkRirir* knight = StandingKnight(tbVector3(view.GetMax().x - 3.0f, 1, 0));
    Enter(knight, btDarkRirir::kState_ThrowGround);
    ASSERT_LT(FramesUntil(30, [&] { return knight->GetBoomerang() != nullptr; }), 30);
    auto* boomerang = knight->GetBoomerang();
    ASSERT_LT(FramesUntil(30, [&] { return boomerang->GetState() == btDarkRirirBoomerang::kState_Hover; }), 30);
    const int32 hovered = FramesUntil(30, [&] { return boomerang->GetState() != btDarkRirirBoomerang::kState_Hover; });
    EXPECT_NEAR(hovered * PlayerTestScreen::kStep, btDarkRirirBoomerang::kEarlyHoverTime,
                2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(boomerang->GetState(), btDarkRirirBoomerang::kState_Return);
}

TEST_F(btDarkRiririTest, SpecialWithTheBoomerangInFlightOnlyStaggers) {
    btDarkRirir* knight = StandingKnight();
    Enter(knight, btDarkRirir::kState_ThrowGround);
    ASSERT_LT(FramesUntil(30, [&] { return knight->GetBoomerang() != nullptr; }), 30);
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) == btPlayer::kStateIdle; }), 60);
    ASSERT_NE(knight->GetBoomerang(), nullptr);
    EXPECT_EQ(knight->GetMoveBlockReason(5), 1) << "a flying boomerang is the low-skill pulse";
    EXPECT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(knight->GetState().GetPendingState(), btDarkRirir::kState_RecallStagger);
}

TEST_F(btDarkRiririTest, BoomerangFadesWhenItsOwnerIsKnockedOut) {
    btDarkRirir* knight = StandingKnight();
    Enter(knight, btDarkRirir::kState_ThrowGround);
    ASSERT_LT(FramesUntil(30, [&] { return knight->GetBoomerang() != nullptr; }), 30);
    auto* boomerang = knight->GetBoomerang();
    Enter(knight, btPlayer::kStateKOLaunch);
    m_screen.Frame();
    EXPECT_EQ(boomerang->GetState(), btDarkRirirBoomerang::kState_Fade);
    EXPECT_EQ(knight->GetBoomerang(), nullptr) << "a fading boomerang is forgotten";
}

TEST_F(btDarkRiririTest, AParryCounterShowsItsFlareOncePerCounter) {
    btDarkRirir* knight = StandingKnight();
    Enter(knight, btPlayer::kStateParryCounter);
    ASSERT_LT(FramesUntil(30, [&] { return knight->GetParryFlare() != nullptr; }), 30);
    tbActor* first = knight->GetParryFlare();
    tbActorWatch firstWatch(first);
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_EQ(knight->GetParryFlare(), first) << "one flare for the counter";
    EXPECT_EQ(first->GetPosition().x, knight->GetPosition().x + knight->GetAnim()->GetOffset().x);
    // Once it has played out, the next counter brings a flare of its own.
    ASSERT_LT(FramesUntil(120, [&] { return firstWatch.Get() == nullptr; }), 120);
    EXPECT_EQ(knight->GetParryFlare(), nullptr);
    Enter(knight, btPlayer::kStateIdle);
    Enter(knight, btPlayer::kStateParryCounter);
    EXPECT_LT(FramesUntil(30, [&] { return knight->GetParryFlare() != nullptr; }), 30);
}

TEST_F(btDarkRiririTest, FlamePaletteStepsAndTheOwnPaletteBack) {
    const struct {
        f32 seconds;
        int32 base, palette;
    } cases[] = {{0.05f, 464, 467}, {0.1f, 464, 468},  {0.19f, 464, 469}, {0.25f, 464, 470},
                 {0.3f, 464, 471},  {0.25f, 10, 1362}, {0.3f, 10, 1363},  {0.34f, 464, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(btDarkRirir::FlamePalette(c.seconds, c.base), c.palette) << c.seconds << " " << c.base;
}

TEST_F(btDarkRiririTest, MoveBlockReasonsByRow) {
    btDarkRirir* knight = StandingKnight();
    const struct { int32 row, reason; } standing[] = {{2, 5}, {5, 5}, {4, 2}};
    for (const auto& c : standing) EXPECT_EQ(knight->GetMoveBlockReason(c.row), c.reason) << c.row;
    // The rebound is open from the slide once the slide lets the attack through.
    Enter(knight, btDarkRirir::kState_KickLand);
    for (int32 i = 0; i < 6; ++i) m_screen.Frame();
    ASSERT_EQ(State(knight), btDarkRirir::kState_KickLand);
    EXPECT_NE(knight->GetMoveBlockReason(2), 5);
    int32 kind = 0;
    tbVector3 vector;
    f32 value = 0.0f;
    knight->AIQuery136(0, &kind, &vector, &value);
    EXPECT_EQ(kind, btPlayer::kAIAim_Target);
    int32 codes[btPlayer::kMaxMovementChoices] = {};
    int32 count = 0;
    knight->GetAIMovementChoices(codes, &count, tbVector3(), tbVector3(4, 0, 0));
    ASSERT_EQ(count, 8);
    EXPECT_EQ(codes[2], 4);
    EXPECT_EQ(codes[0] + codes[3], 3) << "walk and its other";
    EXPECT_EQ(codes[1] + codes[4], 11) << "fall and its other";
    EXPECT_EQ(codes[7], 10);
}

}  // namespace

}  // namespace btDarkRiririTests
