// The boomerang fighter on a plain floor: his move events by slots, place and recall, the throw's
// angle, the AI's block reasons and recall score, the both-out blink, the forward jump's drift,
// the dive kick's bounces, the parry's ring of fire; and his boomerang's flight, hang, return,
// catch and drop, its recall from off screen, its hit rules and its end without a thrower.
#include <gtest/gtest.h>

#include <cmath>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "effects/AnimTrailComponent.h"
#include "enemies/OrbitProjectile.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btRirir.h"
#include "fighters/btRirirBoomerang.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleRirirFighter.h"
#include "world/tbGameCamera.h"

namespace btRirirTests {

namespace {

using Boomerang = btRirirBoomerang;

/// Something a boomerang can strike: an entity of a type, with an attack of its own.
struct StruckThing : tbActor, CombatListener {
    StruckThing(tbEnv* env, int32 type) : tbActor(env, nullptr), core(this) {
        SetTypeKey(type);
        core.SetOwnerEntity(this);
    }
    CombatCore core;
};

class btRirirTest : public FighterTestKit<btRirir> {
protected:
    btRirirTest() : FighterTestKit(&tbSampleRirirFighter::Write, tbSampleRirirFighter::kBundle) {}

    /// A fighter whose held directions the test sets through the scripted inputs.
    btRirir* Scripted(const tbVector3& at = tbVector3(0, 1, 0)) {
        btRirir* r = StandingFighter(at);
        r->SetInputProcessing(true);
        return r;
    }
    static void Hold(btRirir* r, bool up, bool down, bool left = false, bool right = false) {
        r->SetScriptedInput(Player::kScripted_UpHeld, up);
        r->SetScriptedInput(Player::kScripted_DownHeld, down);
        r->SetScriptedInput(Player::kScripted_LeftHeld, left);
        r->SetScriptedInput(Player::kScripted_RightHeld, right);
    }
    static int32 Next(const btRirir* r) {
        return r->GetState().IsStatePending() ? r->GetState().GetPendingState() : r->GetState().GetState();
    }
    /// Throws from where he stands and runs until the boomerang is out.
    Boomerang* ThrowOne(btRirir* r) {
        const int32 slot = r->FindFreeBoomerangSlot();
        Enter(r, r->IsOnGround() ? btRirir::kStateThrow : btRirir::kStateThrowAir);
        FramesUntil(30, [&] { return r->GetBoomerang(slot) != nullptr; });
        return r->GetBoomerang(slot);
    }
    /// Frames until the boomerang is in `state`, or gone.
    int32 UntilState(const tbActorRef& ref, int32 state, int32 limit) {
        return FramesUntil(limit,
                           [&] { return !ref.Get() || static_cast<Boomerang*>(ref.Get())->GetState() == state; });
    }
    tbShape View() {
        tbShape view;
        m_screen.Camera().GetViewBounds(view);
        return view;
    }
    static AttackData Blow(int32 type, int32 player) {
        AttackData hit;
        hit.SetType(type);
        hit.SetPlayerIndex(player);
        hit.SetKnockbackDir(tbVector3(-1.0f, 1.0f, 0.0f));
        return hit;
    }
};

TEST_F(btRirirTest, MoveEventsBySlotsPlaceAndRecall) {
    btRirir* r = Scripted();
    PlayerMovement move = r->GetMovement();
    move.airJumps = 1.0f;
    r->SetMovement(move);
    Boomerang* first = ThrowOne(r);
    ASSERT_NE(first, nullptr);
    Enter(r, btPlayer::kStateIdle);
    // One out: special throws the second.
    EXPECT_TRUE(r->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(Next(r), btRirir::kStateThrow);
    Boomerang* second = ThrowOne(r);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetSlot(), 1);
    EXPECT_EQ(r->GetObjectRefs().Count(btRirir::kBoomerangGroup), 2) << "both in the fighter's record";
    Enter(r, btPlayer::kStateIdle);
    // Both out: special recalls, and again while they fly home does nothing.
    EXPECT_TRUE(r->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(Next(r), btRirir::kStateRecall);
    first->Recall();
    m_screen.Frame();
    Enter(r, btPlayer::kStateIdle);
    EXPECT_FALSE(r->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(Next(r), btPlayer::kStateIdle);

    const struct {
        const char* what;
        bool air, down;
        int32 state, kind;
        bool asked;
        int32 next;
    } rows[] = {
        {"ground attack: tornado", false, false, 0, btPlayer::kAction_Attack, true, btRirir::kStateTornado},
        {"air attack: air tornado", true, false, 4, btPlayer::kAction_Attack, true, btRirir::kStateTornadoAir},
        {"air attack with down: dive kick", true, true, 4, btPlayer::kAction_Attack, true, btRirir::kStateDiveKick},
        {"just launched: no dive kick", true, true, btPlayer::kStateLaunchedUp, btPlayer::kAction_Attack, false,
         btPlayer::kStateLaunchedUp},
        {"air jump: forward jump", true, false, 4, btPlayer::kAction_Jump, true, btRirir::kStateForwardJump},
        {"ground jump: the base's own", false, false, 0, btPlayer::kAction_Jump, false, 0},
        {"parry: the base's", false, false, 0, btPlayer::kAction_Parry, true, btPlayer::kStateParry},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.what);
        if (r->GetBody()) r->GetBody()->SetLinearVelocity(tbVector3());
        r->SetPosition(tbVector3(0, c.air ? 20.0f : 1.41f, 0), false);
        Enter(r, c.air ? btPlayer::kStateAir : btPlayer::kStateIdle);
        FramesUntil(10, [&] { return r->IsOnGround() != c.air; });
        r->ResetAirActions();
        Enter(r, c.state);
        ASSERT_EQ(r->IsOnGround(), !c.air);
        Hold(r, false, c.down);
        EXPECT_EQ(r->RequestAction(c.kind), c.asked);
        EXPECT_EQ(Next(r), c.next);
        Hold(r, false, false);
    }
}

TEST_F(btRirirTest, TheThrowTurnsByTheHeldDirectionAndTheFacing) {
    const struct {
        bool up, down, left;
        f32 angle;
    } cases[] = {{false, false, false, 0.0f}, {true, false, false, 0.7f}, {false, true, false, -0.7f},
                 {true, false, true, -0.7f},  {false, true, true, 0.7f},  {false, false, true, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(btRirir::ThrowAngle(c.up, c.down, c.left), c.angle) << c.up << c.down << c.left;
    // Up while facing left throws up and to the left, at the throw's speed.
    btRirir* r = Scripted();
    r->FaceLeft();
    Hold(r, true, false);
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->GetBody(), nullptr);
    const tbVector3 v = b->GetBody()->GetVelocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(std::atan2(v.y, -v.x), 0.7f, 0.05f);
}

TEST_F(btRirirTest, TheAIRefusesThrowsWithBothOutAndTheRecallWithASlotFree) {
    btRirir* r = StandingFighter();
    const auto reasons = [&](int32 expectThrow, int32 expectRecall) {
        for (int32 row = 1; row <= 3; ++row) EXPECT_EQ(r->GetMoveBlockReason(row) == 5, expectThrow == 5) << row;
        EXPECT_EQ(r->GetMoveBlockReason(btRirir::kRecallRow) == 5, expectRecall == 5);
    };
    reasons(0, 5);
    EXPECT_EQ(r->ScoreRecall(r), 0.0f) << "no recall with a slot free";
    ThrowOne(r);
    Enter(r, btPlayer::kStateIdle);
    reasons(0, 5);
    Enter(r, btPlayer::kStateIdle);
    ThrowOne(r);
    Enter(r, btPlayer::kStateIdle);
    reasons(5, 0);
    // The dive kick's row waits out the launch's first moments.
    Enter(r, btPlayer::kStateLaunchedUp);
    EXPECT_EQ(r->GetMoveBlockReason(5), 5);
    // The recall score: nothing for a target within 5.6, more the farther it is, at most 0.95.
    Enter(r, btPlayer::kStateIdle);
    btRirir* near = AddFighter(r->GetPosition() + tbVector3(5.0f, 0, 0), 1);
    btRirir* far = AddFighter(r->GetPosition() + tbVector3(12.0f, 0, 0), 2);
    btRirir* farther = AddFighter(r->GetPosition() + tbVector3(40.0f, 0, 0), 3);
    EXPECT_EQ(r->ScoreRecall(near), 0.0f);
    EXPECT_NEAR(r->ScoreRecall(far), 144.0f / 400.0f, 0.01f);
    EXPECT_FLOAT_EQ(r->ScoreRecall(farther), 0.95f);
    BattleAIOpportunity o;
    o.target = far;
    o.row = btRirir::kRecallRow;
    EXPECT_FLOAT_EQ(r->AIQuery133(o), r->ScoreRecall(far));
}

TEST_F(btRirirTest, TheBothOutBlinkShowsFourFramesOnFourOffInTheFirst31Of120) {
    int32 on = 0, lastOn = -1;
    for (int32 frame = 0; frame < 240; ++frame) {
        const bool shown = btRirir::IsBlinkOn((f32(frame) + 0.5f) / 60.0f);
        EXPECT_EQ(shown, frame % 120 <= 30 && frame % 8 < 4) << frame;
        if (shown) {
            ++on;
            lastOn = frame % 120;
        }
    }
    EXPECT_EQ(on, 32);
    EXPECT_EQ(lastOn, 27);
    // After a recall it starts again at phase 1.0 s: no flash until the next two-second mark.
    for (f32 t = 1.0f + 1.0f / 120.0f; t < 2.0f; t += 1.0f / 60.0f) EXPECT_FALSE(btRirir::IsBlinkOn(t)) << t;
    EXPECT_TRUE(btRirir::IsBlinkOn(2.0f + 1.0f / 120.0f));
    btRirir* r = StandingFighter();
    ThrowOne(r);
    Enter(r, btPlayer::kStateIdle);
    ThrowOne(r);
    Enter(r, btPlayer::kStateIdle);
    m_screen.Frame();
    EXPECT_GT(r->GetFlashClock(), 0.0f);
    EXPECT_GT(r->GetBothOutTime(), 0.0f);
    Enter(r, btRirir::kStateRecall);
    m_screen.Frame();
    EXPECT_NEAR(r->GetFlashClock(), 1.0f, 0.02f);
}

TEST_F(btRirirTest, ABoomerangFliesOutHangsAndIsCaughtBackNearTheThrower) {
    btRirir* r = StandingFighter();
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    const tbActorRef ref(b);
    EXPECT_EQ(b->GetPendingState(), Boomerang::kState_Thrown);
    m_screen.Frame();
    EXPECT_NEAR(b->GetTimeLeft(), 0.4f, 0.05f);
    const int32 out = UntilState(ref, Boomerang::kState_Hanging, 90);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(out * PlayerTestScreen::kStep, Boomerang::kOutTime, 3.0f * PlayerTestScreen::kStep);
    EXPECT_GT(b->GetPosition().x - r->GetPosition().x, 8.0f) << "it flew out ahead";
    m_screen.Frame();
    EXPECT_FLOAT_EQ(b->GetTimeLeft(), 0.2f);
    const int32 hung = UntilState(ref, Boomerang::kState_Returning, 30);
    EXPECT_NEAR(hung * PlayerTestScreen::kStep, Boomerang::kHangTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_FLOAT_EQ(b->GetMaxSpeed(), 1.5f * btRirir::kThrowSpeed);
    m_screen.Frame();
    EXPECT_LT(b->GetTimeLeft(), 0.6f);
    // Back at the thrower, who has not moved, it is caught and his slot is free again.
    ASSERT_LT(UntilState(ref, Boomerang::kState_Caught, 120), 120);
    ASSERT_NE(ref.Get(), nullptr);
    m_screen.Frame();
    EXPECT_EQ(r->GetBoomerang(0), nullptr);
    EXPECT_TRUE(r->HasNoProjectiles());
    EXPECT_LT(FramesUntil(10, [&] { return !ref.Get(); }), 10);
}

TEST_F(btRirirTest, AThrowerWhoWalksAwayFindsItDroppedAtTheAnchorAndPicksItUp) {
    btRirir* r = StandingFighter();
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    const tbActorRef ref(b);
    const tbVector3 anchor = b->GetAnchor();
    // He walks off before it is home.
    r->SetPosition(r->GetPosition() + tbVector3(-10.0f, 0, 0), false);
    ASSERT_LT(UntilState(ref, Boomerang::kState_Dropped, 180), 180);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(b->GetPosition().x, anchor.x, 0.6f);
    const tbVector3 hop = b->GetBody()->GetVelocity();
    EXPECT_FLOAT_EQ(std::fabs(hop.x), Boomerang::kDropHop.x);
    EXPECT_LE(hop.y, Boomerang::kDropHop.y);
    EXPECT_EQ(r->GetBoomerang(0), b) << "a dropped boomerang keeps its slot";
    // It settles on the floor, and walking over it picks it up.
    FramesUntil(60, [&] { return b->GetBody()->IsOnGround(); });
    r->SetPosition(tbVector3(b->GetPosition().x, r->GetPosition().y, 0), false);
    ASSERT_LT(FramesUntil(10, [&] { return !ref.Get() || b->GetState() == Boomerang::kState_Caught; }), 10);
    m_screen.Frame();
    EXPECT_EQ(r->GetBoomerang(0), nullptr);
}

TEST_F(btRirirTest, ARecallFromOffScreenBringsItBackBesideTheThrower) {
    btRirir* r = StandingFighter();
    ThrowOne(r);
    Enter(r, btPlayer::kStateIdle);
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->GetSlot(), 1);
    // Off screen it waits for a recall.
    b->GetStateComponent().SetState(Boomerang::kState_OffScreen, true);
    m_screen.Frame();
    ASSERT_EQ(b->GetState(), Boomerang::kState_OffScreen);
    EXPECT_FALSE(b->GetAnim()->IsVisible());
    b->Recall();
    m_screen.Frame();
    ASSERT_EQ(b->GetState(), Boomerang::kState_Recalled);
    // Slot 1 comes in from his left (it has already taken one step home).
    EXPECT_NEAR(b->GetPosition().x, r->GetPosition().x - Boomerang::kRecallAppearX, 3.0f);
    EXPECT_LT(b->GetPosition().x, r->GetPosition().x - 3.0f);
    EXPECT_NEAR(b->GetPosition().y, r->GetPosition().y + Boomerang::kRecallAppearY, 2.0f);
    EXPECT_TRUE(b->IsRecalled());
    const tbActorRef ref(b);
    EXPECT_LT(UntilState(ref, Boomerang::kState_Caught, 60), 60);
}

TEST_F(btRirirTest, BoomerangHitRulesAndLandedHits) {
    btRirir* r = StandingFighter();
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    AttackData high = Blow(1, 3);
    high.SetFlags(uint64(0x20) << 32);
    const struct {
        AttackData hit;
        uint32 flags;
    } hits[] = {{Blow(1, 0), 0}, {Blow(46, 3), 0}, {Blow(47, 3), 0}, {Blow(57, 3), 0}, {high, 0}, {Blow(1, 3), 1}};
    for (const auto& c : hits) EXPECT_EQ(b->GetHitFlags(c.hit), c.flags) << c.hit.GetType();
    btRirir* victim = AddFighter(tbVector3(30, 1, 0), 1);

    const struct {
        const char* what;
        int32 type, attack;
        uint32 flags;
        int32 state;
        bool bounced;
    } landed[] = {
        {"a target without the break flag: nothing", 425, 1, 0, Boomerang::kState_Thrown, false},
        {"a broken target: home", 425, 1, 0x80000, Boomerang::kState_Returning, true},
        {"a pass-through entity: nothing", 351, 1, 0, Boomerang::kState_Thrown, false},
        {"a plain hit: home at 28", 1, 1, 0, Boomerang::kState_Returning, true},
        {"a shot: home, its blow spent", 1, 2, 0, Boomerang::kState_Returning, true},
        {"a hard hit: knocked down", 1, 1, 0x2, Boomerang::kState_Dropped, true},
    };
    for (const auto& c : landed) {
        SCOPED_TRACE(c.what);
        Boomerang* fresh = new Boomerang(&m_screen.Env(), r, r->GetPosition() + tbVector3(2, 1, 0),
                                         tbVector3(btRirir::kThrowSpeed, 0, 0), false);
        m_screen.Env().AddActor(fresh);
        m_screen.Frame();
        StruckThing thing(&m_screen.Env(), c.type);
        CombatCore* struck = &thing.core;
        if (c.type == 1) {
            // A fighter, with an attack of its own.
            struck = &victim->GetCombat();
            struck->GetAttackData().SetType(c.attack);
        }
        fresh->OnAttackLanded(struck, c.flags);
        EXPECT_EQ(fresh->GetPendingState(), c.state);
        EXPECT_EQ(fresh->IsBounced(), c.bounced);
        if (c.state == Boomerang::kState_Returning) {
            EXPECT_FLOAT_EQ(fresh->GetSpeed(), Boomerang::kBouncedReturnSpeed);
        }
        fresh->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btRirirTest, ABoomerangWhoseThrowerIsGoneEnds) {
    btRirir* r = StandingFighter();
    Boomerang* b = ThrowOne(r);
    ASSERT_NE(b, nullptr);
    const tbActorRef ref(b);
    r->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_LT(FramesUntil(10, [&] { return !ref.Get(); }), 10) << "it ends instead of homing on nobody";
}

TEST_F(btRirirTest, TheDiveKickBouncesHigherOffAHitThanOffAWall) {
    btRirir* r = AddFighter(tbVector3(-20, 14, 0));
    m_screen.Frame();
    Enter(r, btRirir::kStateDiveKick);
    ASSERT_EQ(State(r), btRirir::kStateDiveKick);
    // A player struck by the kick counts as his effect.
    btRirir* victim = AddFighter(tbVector3(30, 1, 0), 1);
    m_screen.Frame();
    AttackData kick = r->GetCombat().GetAttackData();
    kick.SetSourceShape(r->GetCombat().GetAttackShape());
    r->GetCombat().OnAttackLanded(&victim->GetCombat(), kick, 0, 0, 0);
    EXPECT_TRUE(r->HasActiveEffect(0));
    // The kick has landed: he bounces back up at 24.
    FramesUntil(20, [&] { return State(r) != btRirir::kStateDiveKick; });
    ASSERT_EQ(State(r), btRirir::kStateDiveBounce);
    m_screen.Frame();
    EXPECT_NEAR(r->GetBodyVelocity().y, btRirir::kHitBounceY, 2.0f);
    EXPECT_TRUE(r->HasActiveEffect(0)) << "the bounce keeps it";
    // Landing clears it.
    FramesUntil(120, [&] { return r->IsOnGround(); });
    m_screen.Frame();
    EXPECT_FALSE(r->HasActiveEffect(0));

    // Against a wall on his facing side he bounces off it at 14.
    m_screen.AddBlock(tbVector3(3.0f, 10.0f, 0), tbVector3(0.5f, 20.0f, 1.0f));
    r = AddFighter(tbVector3(1.0f, 14, 0), 2);
    m_screen.Frame();
    r->FaceRight();
    Enter(r, btRirir::kStateDiveKick);
    ASSERT_LT(FramesUntil(40, [&] { return State(r) == btRirir::kStateDiveBounce; }), 40);
    m_screen.Frame();
    EXPECT_NEAR(r->GetBodyVelocity().y, btRirir::kWallBounceY, 2.0f);
    EXPECT_LT(r->GetBodyVelocity().x, 0.0f) << "away from the wall";
}

TEST_F(btRirirTest, ADiveKickThatMissesLandsShakingAndStandsUp) {
    btRirir* r = AddFighter(tbVector3(0, 8, 0));
    m_screen.Frame();
    const tbVector3 offset = r->GetAnim()->GetOffset();
    Enter(r, btRirir::kStateDiveKick);
    ASSERT_LT(FramesUntil(90, [&] { return State(r) != btRirir::kStateDiveKick; }), 90);
    ASSERT_EQ(State(r), btRirir::kStateDiveLand);
    EXPECT_FALSE(r->HasActiveEffect(0));
    m_screen.Frame();
    EXPECT_LE(std::fabs(r->GetAnim()->GetOffset().x - offset.x), 0.1f);
    const int32 shook = FramesUntil(30, [&] { return State(r) != btRirir::kStateDiveLand; });
    EXPECT_NEAR((shook + 2) * PlayerTestScreen::kStep, 0.2f, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(r), btPlayer::kStateIdle);
    EXPECT_FLOAT_EQ(r->GetAnim()->GetOffset().x, offset.x) << "the shake ends where the sprite was";
}

// Something that holds the kick up without reporting ground under it (the character sweep
// can stop him on a platform's lip with no contact side kept) must not hold him in the kick
// for good: put back where he was every frame, he gives it up for the plain fall.
TEST_F(btRirirTest, AKickHeldUpWithNoGroundUnderItGivesWayToTheFall) {
    btRirir* r = AddFighter(tbVector3(0, 8, 0));
    m_screen.Frame();
    Enter(r, btRirir::kStateDiveKick);
    // Past the hop back, into the kick.
    FramesUntil(30, [&] { return r->GetBodyVelocity().y < 0.0f && r->GetState().GetTimeInState() > 0.25f; });
    ASSERT_EQ(State(r), btRirir::kStateDiveKick);
    const tbVector3 held = r->GetPosition();
    const int32 frames = FramesUntil(60, [&] {
        r->GetBody()->SetPosition(r->GetBody()->GetPosition() + (held - r->GetPosition()));
        r->SetPosition(held, true);
        return State(r) != btRirir::kStateDiveKick;
    });
    EXPECT_LT(frames, 20);
    EXPECT_EQ(State(r), btPlayer::kStateAir);
    // A kick that falls freely is left alone until it lands.
    btRirir* free = AddFighter(tbVector3(6, 14, 0), 1);
    m_screen.Frame();
    Enter(free, btRirir::kStateDiveKick);
    ASSERT_LT(FramesUntil(120, [&] { return State(free) != btRirir::kStateDiveKick; }), 120);
    EXPECT_EQ(State(free), btRirir::kStateDiveLand);
}

TEST_F(btRirirTest, AVerticalWrapEndsTheDiveKickAndTheForwardJump) {
    for (int32 state :
         {int32(btRirir::kStateDiveKick), int32(btRirir::kStateForwardJump), int32(btRirir::kStateTornadoAir)}) {
        SCOPED_TRACE(state);
        btRirir* r = AddFighter(tbVector3(0, 14, 0));
        m_screen.Frame();
        Enter(r, state);
        r->OnWrapped(tbVector3(0, -30.0f, 0));
        EXPECT_EQ(Next(r) == btPlayer::kStateAir, state != btRirir::kStateTornadoAir);
        r->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btRirirTest, TheForwardJumpDriftsWithAHeldDirectionAndOnlySteersWithout) {
    btRirir* r = AddFighter(tbVector3(0, 14, 0));
    r->SetInputProcessing(true);
    m_screen.Frame();
    // Right held: a full drift at 12.5, facing right.
    Hold(r, false, false, false, true);
    Enter(r, btRirir::kStateForwardJump);
    EXPECT_FLOAT_EQ(r->GetBoostSpeed(), btRirir::kBoostSpeed);
    EXPECT_TRUE(r->IsFacingRight());
    ASSERT_NE(r->GetTrail(), nullptr);
    EXPECT_TRUE(r->GetTrail()->IsEnabled());
    EXPECT_TRUE(r->IsPassing());
    const f32 x0 = r->GetPosition().x;
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_GT(r->GetPosition().x, x0 + 0.3f) << "the drift carries him";
    // Against the drift it fades at 16 a second.
    Hold(r, false, false, true, false);
    const f32 before = r->GetBoostSpeed();
    m_screen.Frame();
    EXPECT_NEAR(r->GetBoostSpeed(), before - 16.0f * PlayerTestScreen::kStep, 0.01f);
    // No direction: the short drift only takes the steering down to 0.7 while "jumpForward" plays.
    Hold(r, false, false);
    r->SetPosition(tbVector3(0, 14, 0), false);
    Enter(r, btPlayer::kStateAir);
    r->ResetAirActions();
    Enter(r, btRirir::kStateForwardJump);
    EXPECT_FLOAT_EQ(r->GetBoostSpeed(), 0.0f);
    EXPECT_NEAR(r->GetBoostTime(), btRirir::kShortBoostTime, PlayerTestScreen::kStep + 1e-4f);
    m_screen.Frame();
    EXPECT_FLOAT_EQ(r->GetRunSpeedScale(), 0.7f);
    EXPECT_TRUE(r->GetFlags().HasAnyFlag(0x90000));
    // Landing gives the steering back whole.
    FramesUntil(180, [&] { return r->IsOnGround(); });
    FramesUntil(10, [&] { return State(r) == btPlayer::kStateIdle || State(r) == btPlayer::kStateRun; });
    EXPECT_FLOAT_EQ(r->GetRunSpeedScale(), 1.0f);
}

TEST_F(btRirirTest, TheParryCounterRingsHimWithFiveShotsReleasedAt04Seconds) {
    btRirir* r = StandingFighter();
    Enter(r, btPlayer::kStateParryCounter);
    ASSERT_EQ(State(r), btPlayer::kStateParryCounter);
    OrbitProjectile* shots[btRirir::kOrbitShots] = {};
    for (int32 i = 0; i < btRirir::kOrbitShots; ++i) {
        shots[i] = dynamic_cast<OrbitProjectile*>(r->GetOrbitShot(i));
        ASSERT_NE(shots[i], nullptr) << i;
        EXPECT_EQ(shots[i]->GetKind(), OrbitProjectile::kKind_FireBall);
        EXPECT_FLOAT_EQ(shots[i]->GetOrbitParam(), btRirir::kOrbitShotParam);
        EXPECT_TRUE(shots[i]->m_released);
    }
    const f32 gap = std::remainder(shots[1]->GetOrbitAngle() - shots[0]->GetOrbitAngle(), 6.2831853f);
    EXPECT_NEAR(gap, btRirir::kOrbitShotGap, 1e-3f) << "a fifth of a turn apart";
    // A shot that goes before the release is skipped, never touched again.
    const tbActorRef second(shots[1]);
    shots[1]->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen.Frame();
    ASSERT_EQ(second.Get(), nullptr);
    EXPECT_EQ(r->GetOrbitShot(1), nullptr);
    // The rest are kept until 0.4 s into the counter, or until it ends if that is sooner.
    const tbActorRef first(shots[0]);
    FramesUntil(40, [&] { return r->GetOrbitShot(0) == nullptr; });
    if (State(r) == btPlayer::kStateParryCounter) {
        EXPECT_NEAR(r->GetState().GetTimeInState(), btRirir::kOrbitShotRelease, 2.0f * PlayerTestScreen::kStep);
    } else {
        EXPECT_EQ(r->GetState().GetPreviousState(), btPlayer::kStateParryCounter);
        EXPECT_LT(r->GetState().GetTimeInState(), 2.0f * PlayerTestScreen::kStep) << "released as it ended";
    }
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(shots[0]->GetState(), OrbitProjectile::kState_Fizzle);
    EXPECT_LT(FramesUntil(40, [&] { return !first.Get(); }), 40) << "a released shot goes soon";
}

}  // namespace

}  // namespace btRirirTests
