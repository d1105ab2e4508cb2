// The fighter's movement states and helpers: the wall nudge, the depth nudge, the view's top,
// the end of a move, the stagger and the standstill run; and its forms: the stored normal
// form, the fairy form in and out, the giant's overhead height and the effects that go with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btPlayerMovementTests {

namespace {

/// A plain fighter whose hero counters the tests set directly.
class OpenFighter : public btPlayer {
public:
    OpenFighter(tbEnv* env, const tbVector3& at, const FighterAttributes& attributes = FighterAttributes())
        : btPlayer(env, GymFighterDef(at, 1.0f, TestHero::kBundlePath, 0, attributes)) {}
    void SetDoubleSize(bool on) { m_doubleSize = on; }
    void SetSpeed(f32 speed) { m_speedX = speed; }
    void SetPalette(int32 index) { m_paletteIndex = index; }
    f32 GetSpeed() const { return m_speedX; }
};

class btPlayerMovementTest : public ::testing::Test {
protected:
    btPlayerMovementTest() {
        BattleSettings::Reset();
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        m_screen.AddFloor();
    }
    ~btPlayerMovementTest() override { BattleSettings::Reset(); }

    OpenFighter* Add(const tbVector3& at = tbVector3(2, 3, 0),
                     const FighterAttributes& attributes = FighterAttributes()) {
        auto* fighter = new OpenFighter(&m_screen.Env(), at, attributes);
        m_screen.Env().AddActor(fighter);
        fighter->RefetchController();
        return fighter;
    }
    /// A standing fighter, idle on the floor.
    OpenFighter* AddStanding(const FighterAttributes& attributes = FighterAttributes()) {
        OpenFighter* fighter = Add(tbVector3(2, 3, 0), attributes);
        for (int32 i = 0; i < 60 && !fighter->IsOnGround(); ++i) m_screen.Frame();
        fighter->GetState().SetState(btPlayer::kStateIdle, true);
        m_screen.Frame();
        return fighter;
    }
    /// A static box of the level's solid category.
    void AddWall(const tbVector3& center, const tbVector3& half) {
        auto* wall = new tbActor(&m_screen.Env(), nullptr);
        wall->SetCullMode(0);
        wall->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(m_screen.Env().GetPhysicsWorld(), wall,
                                          tbBoxBodyDef(center, half).Filter(0x1, 0xffff).Static()),
            true);
        m_screen.Env().AddActor(wall);
    }
    int32 State(const btPlayer* f) const { return f->GetState().GetState(); }
    /// Frames until the fighter leaves `state`, at most `limit`.
    void RunOut(const btPlayer* f, int32 state, int32 limit = 120) {
        for (int32 i = 0; i < limit && State(f) == state; ++i) m_screen.Frame();
    }

    PlayerTestScreen m_screen;
};

TEST_F(btPlayerMovementTest, NudgeOutOfWallsTakesTheFirstFreeStepEitherWay) {
    // A wall whose left face is at x = 20, reaching from the floor far up.
    AddWall(tbVector3(30.0f, 10.0f, 0.0f), tbVector3(10.0f, 10.0f, 1.0f));
    OpenFighter* fighter = Add(tbVector3(0.0f, 20.0f, 0.0f));
    constexpr f32 kHalf = 0.5f;
    const struct {
        f32 x;
        bool freed;
        f32 after;
    } cases[] = {
        {10.0f, true, 10.0f},          // free: nothing moves
        {19.75f, true, 19.45f},        // 0.25 deep on its right: +0.1, -0.1, +0.2, -0.2, +0.3 fail, -0.3 frees it
        {20.5f + 3.5f, false, 24.0f},  // nothing free within 3.0: it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        fighter->SetPosition(tbVector3(c.x, 12.0f, 0.0f), false);
        EXPECT_EQ(fighter->NudgeOutOfWalls(kHalf, kHalf, 1.0f, false), c.freed);
        EXPECT_NEAR(fighter->GetPosition().x, c.after, 1e-4f);
        EXPECT_NEAR(fighter->GetPosition().y, 12.0f, 1e-4f);
    }
    // Along y: a box sunk 0.15 into the floor's top (y = 0) comes up 0.2.
    fighter->SetPosition(tbVector3(0.0f, 0.35f, 0.0f), false);
    EXPECT_TRUE(fighter->NudgeOutOfWalls(kHalf, 0.5f, 1.0f, true));
    EXPECT_NEAR(fighter->GetPosition().y, 0.55f, 1e-4f);
}

TEST_F(btPlayerMovementTest, DepthNudgeIsClampedAndReturns) {
    OpenFighter* fighter = AddStanding();
    tbAnimComponent* anim = fighter->GetAnim();
    ASSERT_NE(anim, nullptr);
    const struct { f32 d, depth; } cases[] = {{3.0f, 1.75f}, {-3.0f, 0.75f}, {0.2f, 1.45f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, 1.0f));
        fighter->NudgeDepth(c.d);
        EXPECT_NEAR(anim->GetOffset().z, c.depth, 1e-5f);
        EXPECT_EQ(fighter->GetDepthNudgeTime(), btPlayer::kDepthNudgeTime);
    }
    // A sprite put far in front or behind for a move is left alone.
    anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, 5.0f));
    fighter->NudgeDepth(0.2f);
    EXPECT_EQ(anim->GetOffset().z, 5.0f);
    // Once the nudge time runs out the sprite goes back to its base depth + 1.
    anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, 1.0f));
    fighter->NudgeDepth(0.5f);
    for (int32 i = 0; i < 60 * 8 && fighter->GetDepthNudgeTime() > 0.0f; ++i) m_screen.Frame(0.1f);
    EXPECT_NEAR(anim->GetOffset().z, fighter->GetDepthBase() + 1.0f, 1e-5f);
}

TEST_F(btPlayerMovementTest, ViewTopLimitByRenderHeight) {
    const struct {
        f32 cameraY;
        int32 height;
        f32 offsetY, top;
    } cases[] = {
        {10.0f, 480, 0.0f, 29.2f}, {10.0f, 240, 0.0f, 14.2f}, {0.0f, 720, 1.0f, 30.2f}, {-5.0f, 360, 0.0f, 8.2f}};
    for (const auto& c : cases)
        EXPECT_NEAR(btPlayer::ViewTopLimit(c.cameraY, c.height, c.offsetY), c.top, 1e-4f) << c.height;
}

TEST_F(btPlayerMovementTest, EndMoveRunsOrStandsOnTheGroundAndFallsInTheAir) {
    OpenFighter* fighter = AddStanding();
    fighter->SetScriptedInput(Player::kScripted_RightHeld, true);
    fighter->GetState().CancelPendingState();
    fighter->EndMove();
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateRun);
    EXPECT_GT(fighter->GetSpeed(), 0.0f);
    // Let go while running, it stands still and may run again.
    fighter->GetState().SetState(btPlayer::kStateRun, true);
    m_screen.Frame();
    fighter->SetScriptedInput(Player::kScripted_RightHeld, false);
    fighter->GetState().CancelPendingState();
    fighter->EndMove();
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateIdle);
    EXPECT_EQ(fighter->GetSpeed(), 0.0f);
    EXPECT_TRUE(fighter->GetFlags().HasAnyFlag(btPlayer::kAllow_Run));
    // In the air the held direction is ignored.
    fighter->SetScriptedInput(Player::kScripted_RightHeld, true);
    fighter->GetState().CancelPendingState();
    fighter->SetPosition(fighter->GetPosition() + tbVector3(0.0f, 10.0f, 0.0f), true);
    m_screen.Frame();
    ASSERT_FALSE(fighter->IsOnGround());
    fighter->GetState().CancelPendingState();
    fighter->EndMove();
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateAir);
}

TEST_F(btPlayerMovementTest, AHeldJumpRisesForTheBlocksLongestHoldAndATapForItsShortest) {
    // The alchemist's shortest and longest holds are one: his tap rises as high as his held jump.
    const struct {
        const char* name;
        PlayerMovement move;
    } blocks[] = {{"first hero", kFirstHeroMovement}, {"alchemist", kAlchemistMovement}, {"king", kKingMovement}};
    for (const auto& b : blocks) {
        for (const int32 heldFrames : {1, 3, 120}) {
            SCOPED_TRACE(testing::Message() << b.name << ", jump held " << heldFrames << " frames");
            FighterAttributes attributes;
            attributes.movement = b.move;
            attributes.movement.field12 = 0.0f;  // no float at the top: the rise alone
            OpenFighter* fighter = AddStanding(attributes);
            const f32 ground = fighter->GetPosition().y;
            f32 top = ground;
            for (int32 frame = 0; frame < 180; ++frame) {
                m_screen.Input().Key(SDL_SCANCODE_K, frame < heldFrames);
                m_screen.Input().Frame();
                m_screen.Frame();
                top = std::max(top, fighter->GetPosition().y);
                if (frame > 10 && fighter->IsOnGround()) break;
            }
            m_screen.Input().Key(SDL_SCANCODE_K, false);
            m_screen.Input().Frame();
            // What the computer fighters' routes plan with, to within a frame of the rise.
            const BattleNavMover mover = BattleAINavigator::MoverOf(fighter);
            const f32 hold = std::min(std::max(f32(heldFrames) / 60.0f, b.move.jumpMinHold), b.move.jumpMaxHold);
            EXPECT_NEAR(top - ground, mover.RiseFor(hold, b.move.jumpSpeed), b.move.jumpSpeed / 60.0f);
            fighter->Destroy();
            m_screen.Frame();
        }
    }
}

TEST_F(btPlayerMovementTest, AnAirJumpRisesAtTheAirJumpSpeed) {
    // A long shortest hold, so that the two speeds part clearly.
    FighterAttributes attributes;
    attributes.movement = kFirstHeroMovement;
    attributes.movement.jumpMinHold = attributes.movement.jumpMaxHold = 0.1f;
    attributes.movement.airJumps = 1.0f;
    attributes.movement.airJumpSpeed = 20.0f;
    OpenFighter* fighter = AddStanding(attributes);
    const auto tap = [&] {
        m_screen.Input().Key(SDL_SCANCODE_K, true);
        m_screen.Input().Frame();
        m_screen.Frame();
        m_screen.Input().Key(SDL_SCANCODE_K, false);
        m_screen.Input().Frame();
    };
    tap();
    for (int32 i = 0; i < 120 && fighter->GetBodyVelocity().y > 0.0f; ++i) m_screen.Frame();
    ASSERT_FALSE(fighter->IsOnGround());
    const f32 apex = fighter->GetPosition().y;
    tap();
    EXPECT_EQ(fighter->GetAirJumpCount(), 1);
    f32 top = apex;
    for (int32 i = 0; i < 120 && !fighter->IsOnGround(); ++i) {
        m_screen.Frame();
        top = std::max(top, fighter->GetPosition().y);
    }
    const BattleNavMover mover = BattleAINavigator::MoverOf(fighter);
    EXPECT_NEAR(top - apex, mover.RiseFor(mover.minHold, 20.0f), 20.0f / 60.0f);
    EXPECT_NEAR(mover.MaxReach() - mover.MaxJumpHeight(), mover.RiseFor(mover.minHold, 20.0f), 1e-4f);
}

TEST_F(btPlayerMovementTest, APropellerPackSlowsTheFallOnlyWhileJumpIsHeld) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "jump held" : "jump tapped");
        OpenFighter* fighter = AddStanding();
        fighter->ApplyBattleItem(nullptr, 247, true, tbVector3());
        m_screen.Frame();
        ASSERT_TRUE(fighter->HasPropeller());
        // A jump, and on down past its top.
        for (int32 frame = 0; frame < 90 && !(frame > 10 && fighter->IsOnGround()); ++frame) {
            m_screen.Input().Key(SDL_SCANCODE_K, held || frame == 0);
            m_screen.Input().Frame();
            m_screen.Frame();
        }
        m_screen.Input().Key(SDL_SCANCODE_K, false);
        m_screen.Input().Frame();
        if (held) {
            EXPECT_FALSE(fighter->IsOnGround()) << "still floating down";
            EXPECT_NEAR(fighter->GetBodyVelocity().y, btPlayer::kPropellerFallSpeed, 0.1f);
        } else {
            EXPECT_TRUE(fighter->IsOnGround()) << "a tapped jump falls at the usual speed";
        }
        fighter->Destroy();
        m_screen.Frame();
    }
}

TEST_F(btPlayerMovementTest, StaggerShakesThenEndsWhereTheFighterIs) {
    const struct {
        f32 height;  // above the floor when the stagger starts in the air; 0 starts it standing
        int32 after;
    } cases[] = {{0.0f, btPlayer::kStateIdle},
                 // Landing before the stagger's time is up ends on the ground.
                 {0.3f, btPlayer::kStateIdle},
                 {30.0f, btPlayer::kStateAir}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        OpenFighter* fighter = AddStanding();
        if (c.height > 0.0f) {
            fighter->SetPosition(fighter->GetPosition() + tbVector3(0.0f, c.height, 0.0f), true);
            fighter->GetState().SetState(btPlayer::kStateAir, true);
            m_screen.Frame();
        }
        const tbVector3 offset = fighter->GetAnim()->GetOffset();
        fighter->GetState().SetState(btPlayer::kStateStagger, true);
        m_screen.Frame();
        ASSERT_EQ(State(fighter), btPlayer::kStateStagger);
        EXPECT_EQ(fighter->GetSavedSpriteOffset(), offset);
        EXPECT_NEAR(std::fabs(fighter->GetAnim()->GetOffset().x), btPlayer::kStaggerShake, 1e-5f) << "the shake";
        RunOut(fighter, btPlayer::kStateStagger);
        EXPECT_EQ(State(fighter), c.after);
        EXPECT_EQ(fighter->GetAnim()->GetOffset().x, offset.x) << "the sprite is back in place";
        fighter->Destroy();
        m_screen.Frame();
    }
}

TEST_F(btPlayerMovementTest, TheSettleStopsTheVelocityTheBodyMovesByAndIsMovingReadsIt) {
    OpenFighter* fighter = Add(tbVector3(0.0f, 20.0f, 0.0f));
    m_screen.Frame();
    tbPhysicsUtils::SetBodyVelocity(fighter->GetBody(), tbVector3(8.0f, 0.0f, 0.0f));
    EXPECT_TRUE(fighter->IsMoving()) << "drifting by its own velocity";
    fighter->GetState().SetState(btPlayer::kStateSettle, true);
    m_screen.Frame();
    ASSERT_EQ(State(fighter), btPlayer::kStateSettle);
    EXPECT_EQ(fighter->GetBodyVelocity().x, 0.0f);
    const f32 x = fighter->GetPosition().x;
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_EQ(fighter->GetPosition().x, x) << "settled, it drifts no further";
}

TEST_F(btPlayerMovementTest, RunFromAStandstillStepsOutFirst) {
    OpenFighter* fighter = AddStanding();
    fighter->SetInchOutAllowed(true);
    fighter->GetState().SetState(btPlayer::kStateRun, true);
    m_screen.Frame();
    ASSERT_EQ(State(fighter), btPlayer::kStateRun);
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("inchOut"));
    EXPECT_FALSE(fighter->GetFlags().HasAnyFlag(btPlayer::kTurningRun));
    // A boosted run skips the step: it loops at twice the playback speed and may turn.
    fighter->GetState().SetState(btPlayer::kStateIdle, true);
    m_screen.Frame();
    fighter->SetRunBoostTime(0.5f);
    fighter->GetState().SetState(btPlayer::kStateRun, true);
    m_screen.Frame();
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("runLoop"));
    EXPECT_EQ(fighter->GetAnim()->GetSpeed(), 2.0f);
    EXPECT_TRUE(fighter->GetFlags().HasAnyFlag(btPlayer::kTurningRun));
}

TEST_F(btPlayerMovementTest, FairyFormInTwiceAndOutRestoresTheStoredForm) {
    OpenFighter* fighter = AddStanding();
    fighter->StoreNormalForm();
    const btPlayer::NormalForm stored = fighter->GetNormalForm();
    ASSERT_TRUE(stored.stored);
    for (int32 i = 0; i < 2; ++i) {
        fighter->EnterFairyForm(false);
        EXPECT_TRUE(fighter->IsFairyForm());
        EXPECT_NEAR(fighter->GetBody()->GetHalfExtents().x, btPlayer::kFairyHalfSize + btPlayer::kFormBodyShrink,
                    1e-5f);
        EXPECT_NE(fighter->GetFairyDefenceBox(), nullptr);
        EXPECT_NE(fighter->GetFairyAttackBox(), nullptr);
        EXPECT_NEAR(fighter->GetArrowHeight(), btPlayer::kFairyOverheadRaise, 1e-5f);
    }
    EXPECT_EQ(fighter->GetNormalForm().bodyHalfExtents, stored.bodyHalfExtents) << "only storing writes the form";
    fighter->LeaveFairyForm();
    EXPECT_FALSE(fighter->IsFairyForm());
    // The body comes back the size it had, not grown by what its reported extents carry.
    EXPECT_NEAR(fighter->GetBody()->GetHalfExtents().x, stored.bodyHalfExtents.x, 1e-5f);
    EXPECT_NEAR(fighter->GetBody()->GetHalfExtents().y, stored.bodyHalfExtents.y, 1e-5f);
    EXPECT_EQ(fighter->GetFairyDefenceBox(), nullptr);
    EXPECT_EQ(fighter->GetAnim()->GetOffset(), stored.spriteOffset);
    EXPECT_NEAR(fighter->GetArrowHeight(), stored.overheadHeight, 1e-5f);
    // Leaving again, outside the fairy form, changes nothing.
    const tbVector3 half = fighter->GetBody()->GetHalfExtents();
    fighter->LeaveFairyForm();
    EXPECT_EQ(fighter->GetBody()->GetHalfExtents(), half);
}

TEST_F(btPlayerMovementTest, LeavingAFairyFormWithoutAStoredFormChangesNothing) {
    OpenFighter* fighter = Add();
    // A fighter placed by no battle manager has no stored form.
    ASSERT_FALSE(fighter->GetNormalForm().stored);
    fighter->EnterFairyForm(false);
    fighter->LeaveFairyForm();
    EXPECT_TRUE(fighter->IsFairyForm());
    EXPECT_NEAR(fighter->GetBody()->GetHalfExtents().x, btPlayer::kFairyHalfSize + btPlayer::kFormBodyShrink, 1e-5f);
}

TEST_F(btPlayerMovementTest, AGiantsOverheadHeightsAreDoubled) {
    OpenFighter* fighter = AddStanding();
    const f32 height = fighter->GetArrowHeight();
    fighter->SetDoubleSize(true);
    fighter->StoreNormalForm();
    EXPECT_NEAR(fighter->GetNormalForm().overheadHeight, height * 2.0f, 1e-5f);
    fighter->EnterFairyForm(false);
    EXPECT_NEAR(fighter->GetArrowHeight(), btPlayer::kFairyOverheadRaise * 2.0f, 1e-5f);
}

TEST_F(btPlayerMovementTest, DestroyAttachedEffectsTakesEveryFollower) {
    OpenFighter* fighter = AddStanding();
    auto* other = new OpenFighter(&m_screen.Env(), tbVector3(8, 3, 0));
    m_screen.Env().AddActor(other);
    // More followers than any fixed list would hold, and one of another fighter.
    std::vector<AnimEffect*> followers;
    for (int32 i = 0; i < 140; ++i) {
        auto* effect = new AnimEffect(&m_screen.Env(), fighter->GetPosition(), TestHero::kBundlePath, "idle", 0, false);
        effect->FollowTransform(fighter);
        m_screen.Env().AddActor(effect);
        followers.push_back(effect);
    }
    auto* kept = new AnimEffect(&m_screen.Env(), other->GetPosition(), TestHero::kBundlePath, "idle", 0, false);
    kept->FollowTransform(other);
    m_screen.Env().AddActor(kept);
    fighter->DestroyAttachedEffects();
    int32 pending = 0;
    for (AnimEffect* effect : followers) pending += effect->IsDestroyPending() ? 1 : 0;
    EXPECT_EQ(pending, 140);
    EXPECT_FALSE(kept->IsDestroyPending());
}

TEST_F(btPlayerMovementTest, AFixedPaletteKeepsItsPaletteButTheTimeIsKept) {
    OpenFighter* fighter = AddStanding();
    fighter->GetAnim()->SetFlashValue(0.5f);
    fighter->SetPalette(btPlayer::kFixedPalette);
    fighter->ShowPaletteFor(2.0f, 40);
    EXPECT_EQ(fighter->GetPaletteShowTime(), 2.0f);
    EXPECT_EQ(fighter->GetAnim()->GetFlashValue(), 0.5f) << "nothing else changes";
    fighter->SetPalette(0);
    fighter->ShowPaletteFor(0.0f, -1);
    EXPECT_NEAR(fighter->GetPaletteShowTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(fighter->GetAnim()->GetFlashValue(), 0.0f);
}

}  // namespace

}  // namespace btPlayerMovementTests
