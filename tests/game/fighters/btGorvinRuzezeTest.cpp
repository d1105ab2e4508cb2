// The digging fighter on a plain floor: his action requests, the one flare of the ember baton and
// its fizzle, the wand's hang in the air, the down thrust's bounces and guard, the charge
// slash's turn on a target-mode target, the victim marks and the AI's block reasons.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/MagicProjectile.h"
#include "enemies/WizardFireball.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btGorvinRuzeze.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleGorvinFighter.h"
#include "tbRootChildren.h"
#include "tbSampleShooters.h"
#include "tbToolFiles.h"
#include "GymFighterDef.h"

namespace btGorvinRuzezeTests {

namespace {

bool WriteGorvinData(const std::string& folder, std::string* error) {
    return tbSampleGorvinFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbSampleShooters::WriteBundles(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btGorvinRuzezeTest : public FighterTestKit<btGorvinRuzeze> {
protected:
    btGorvinRuzezeTest() : FighterTestKit(&WriteGorvinData, tbSampleGorvinFighter::kBundle) {}

    btGorvinRuzeze* AddDigger(const tbVector3& at) { return AddFighter(at); }
    btGorvinRuzeze* StandingDigger() { return StandingFighter(); }
    btGorvinRuzeze* FlyingDigger() {
        btGorvinRuzeze* digger = AddFighter(tbVector3(0, 20, 0));
        Frame();
        Enter(digger, btPlayer::kStateAir);
        return digger;
    }
    void Frame() { m_screen.Frame(); }
    static f32 SpeedY(const btPlayer* fighter) { return fighter->GetBodyVelocity().y; }
    int32 CountFlares() { return tbRootChildren::CountLiveOfClass<WizardFireball>(m_screen.Env()); }
};

TEST_F(btGorvinRuzezeTest, ActionRequestsByKindAndPlace) {
    btGorvinRuzeze* digger = StandingDigger();
    const struct {
        int32 action;
        int32 state;
    } cases[] = {{btPlayer::kAction_Attack, btGorvinRuzeze::kStateDigSlash},
                 {btPlayer::kAction_Special, btGorvinRuzeze::kStateWand},
                 {btPlayer::kAction_Down, btGorvinRuzeze::kStateDownThrust},
                 {btPlayer::kAction_FullChargeRelease, btGorvinRuzeze::kStateChargeSlash}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_TRUE(digger->RequestAction(c.action));
        EXPECT_EQ(digger->GetState().GetPendingState(), c.state);
    }
    EXPECT_FALSE(digger->RequestAction(btPlayer::kAction_ChargeRelease)) << "a short charge is the base's";
    btGorvinRuzeze* flyer = FlyingDigger();
    flyer->RequestAction(btPlayer::kAction_Attack);
    EXPECT_EQ(flyer->GetState().GetPendingState(), btGorvinRuzeze::kStateDigSlashAir);
}

TEST_F(btGorvinRuzezeTest, OneFlarePerWandAndAFizzleWhileItFlies) {
    btGorvinRuzeze* digger = StandingDigger();
    Enter(digger, btGorvinRuzeze::kStateWand);
    ASSERT_LT(FramesUntil(40, [&] { return digger->GetFlare() != nullptr; }), 40);
    // The "projectile" point stays on for several frames: still one flare.
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CountFlares(), 1);
    auto* flare = static_cast<MagicProjectile*>(digger->GetFlare());
    EXPECT_EQ(flare->GetKind(), MagicProjectile::kKind_Versus);
    EXPECT_GT(flare->GetVelocity().x, 0.0f) << "fired the way he faces";

    ASSERT_LT(FramesUntil(60, [&] { return State(digger) == btPlayer::kStateIdle; }), 60);
    EXPECT_EQ(digger->GetMoveBlockReason(btGorvinRuzeze::kWandRow), 1) << "only a weak computer tries the fizzle";
    digger->RequestAction(btPlayer::kAction_Special);
    EXPECT_EQ(digger->GetState().GetPendingState(), btGorvinRuzeze::kStateWandEmpty);
    Frame();
    f32 seconds = 2.0f;
    EXPECT_FALSE(digger->GetAIAttackHoldTime(btGorvinRuzeze::kWandRow, &seconds)) << "the fizzle is not wand time";
    const int32 frames = FramesUntil(60, [&] { return State(digger) != btGorvinRuzeze::kStateWandEmpty; });
    EXPECT_NEAR((frames + 1) * PlayerTestScreen::kStep, btGorvinRuzeze::kWandEmptyTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(CountFlares(), 1) << "the fizzle fires nothing";

    // The flare burns out after its lifetime and the wand is ready again.
    tbActorRef ref(digger->GetFlare());
    ASSERT_LT(FramesUntil(120, [&] { return ref.Get() == nullptr || ref.Get()->IsDestroyPending(); }), 120);
    EXPECT_EQ(digger->GetMoveBlockReason(btGorvinRuzeze::kWandRow), 0);
}

TEST_F(btGorvinRuzezeTest, AirWandHangsUnderLighterGravity) {
    btGorvinRuzeze* digger = FlyingDigger();
    const f32 startY = digger->GetPosition().y;
    Enter(digger, btGorvinRuzeze::kStateWand);
    EXPECT_FLOAT_EQ(static_cast<tbPhysicsCharacterBox2D*>(digger->GetBody())->m_acceleration.y,
                    btGorvinRuzeze::kWandAirGravity);
    f32 t = PlayerTestScreen::kStep;
    while (t < btGorvinRuzeze::kWandHangTime - PlayerTestScreen::kStep) {
        EXPECT_NEAR(SpeedY(digger), 0.0f, 1e-3f) << "held still at " << t;
        Frame();
        t += PlayerTestScreen::kStep;
    }
    EXPECT_NEAR(digger->GetPosition().y, startY, 0.5f);
    for (int32 i = 0; i < 6; ++i) Frame();
    EXPECT_LT(SpeedY(digger), 0.0f) << "falls after the hang";
}

TEST_F(btGorvinRuzezeTest, DownThrustBouncesByHitFlags) {
    const struct {
        const char* what;
        uint32 flags;
        bool hitStop;
        f32 speedY;
        f32 pushX;
    } cases[] = {{"strong", 0x40, false, 37.0f, 0.0f},
                 {"strong pushed left", 0x40 | 0x800, false, 33.3f, -18.5f},
                 {"strong pushed right", 0x40 | 0x1000, false, 33.3f, 18.5f},
                 {"small", 0x10, false, 12.0f, 0.0f},
                 {"medium", 0x22, false, 24.0f, 0.0f},
                 {"none", 0x0, false, -1.0f, 0.0f},
                 {"never with 0x400", 0x40 | 0x400, false, -1.0f, 0.0f},
                 {"never in a hit-stop", 0x40, true, -1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        btGorvinRuzeze* digger = FlyingDigger();
        Enter(digger, btGorvinRuzeze::kStateDownThrust);
        digger->GetBody()->SetLinearVelocity(tbVector3(0.0f, -10.0f, 0.0f));
        if (c.hitStop) digger->StartHitStop(0.5f);
        digger->OnAttackLanded(nullptr, c.flags);
        if (c.speedY > 0.0f) {
            EXPECT_NEAR(SpeedY(digger), c.speedY, 1e-3f);
        } else {
            EXPECT_LT(SpeedY(digger), 0.0f) << "no bounce";
        }
        digger->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btGorvinRuzezeTest, DownThrustIsHitOnlyByAThrustAndLandsWithoutBounce) {
    btGorvinRuzeze* digger = AddDigger(tbVector3(0, 4, 0));
    Frame();
    Enter(digger, btGorvinRuzeze::kStateDownThrust);
    AttackData slash, thrust;
    slash.SetType(5);
    thrust.SetType(4);
    EXPECT_FALSE(digger->CanBeHit(slash));
    EXPECT_TRUE(digger->CanBeHit(thrust));
    ASSERT_LT(FramesUntil(120, [&] { return State(digger) != btGorvinRuzeze::kStateDownThrust; }), 120);
    EXPECT_TRUE(digger->IsOnGround()) << "a thrust into nothing lands";
    EXPECT_TRUE(digger->CanBeHit(slash)) << "out of the thrust every attack hits again";
}

TEST_F(btGorvinRuzezeTest, ChargeSlashTurnsOnceOnATargetModeTarget) {
    btGorvinRuzeze* digger = StandingDigger();
    tbActor target(&m_screen.Env(), nullptr);
    target.SetTypeKey(btGorvinRuzeze::kTargetModeType);
    CombatCore core(nullptr);
    core.SetOwnerEntity(&target);
    Enter(digger, btGorvinRuzeze::kStateChargeSlash);
    const bool right = digger->IsFacingRight();
    digger->OnAttackLanded(&core, btGorvinRuzeze::kMarkHitFlag);
    EXPECT_NE(digger->IsFacingRight(), right);
    digger->OnAttackLanded(&core, btGorvinRuzeze::kMarkHitFlag);
    EXPECT_NE(digger->IsFacingRight(), right) << "the second hit does not turn him back";
    Enter(digger, btGorvinRuzeze::kStateChargeSlash);
    target.SetTypeKey(1);
    const bool now = digger->IsFacingRight();
    digger->OnAttackLanded(&core, btGorvinRuzeze::kMarkHitFlag);
    EXPECT_EQ(digger->IsFacingRight(), now) << "another target does not turn him";
}

TEST_F(btGorvinRuzezeTest, VictimMarksFollowTheMarkFlagAndIgnoreBadIndices) {
    btGorvinRuzeze* digger = StandingDigger();
    auto* victim = new btDefaultFighter(&m_screen.Env(),
                                        GymFighterDef(tbVector3(4, 1, 0), -1.0f, tbSampleBattleGym::kFighterBundle, 3));
    m_screen.Env().AddActor(victim);
    AttackData marked, plain;
    marked.SetFlags(btGorvinRuzeze::kMarkHitFlag);
    digger->OnVictimHit(victim, &marked);
    EXPECT_EQ(digger->GetMarkedVictim(3), victim);
    EXPECT_TRUE(digger->IsEffectRecordActive(victim, nullptr));
    EXPECT_TRUE(digger->IsEffectRecordActive(nullptr, &marked));
    EXPECT_FALSE(digger->IsEffectRecordActive(nullptr, &plain));
    digger->OnVictimHit(victim, &plain);
    EXPECT_EQ(digger->GetMarkedVictim(3), nullptr);
    EXPECT_FALSE(digger->IsEffectRecordActive(victim, nullptr));
    digger->OnVictimHit(nullptr, &marked);
    EXPECT_EQ(digger->GetMarkedVictim(8), nullptr);
    EXPECT_EQ(digger->GetMarkedVictim(-1), nullptr);
}

TEST_F(btGorvinRuzezeTest, DigSlashKeepsTheJumpAndReturnsToIdle) {
    btGorvinRuzeze* digger = StandingDigger();
    Enter(digger, btGorvinRuzeze::kStateDigSlash);
    EXPECT_TRUE(digger->GetFlags().HasAnyFlag(btPlayer::kAllow_Jump)) << "a dig slash cancels into a jump";
    digger->OnAttackLanded(nullptr, 0);
    EXPECT_TRUE(digger->GetFlags().HasAnyFlag(btPlayer::kAllow_Jump));
    ASSERT_LT(FramesUntil(60, [&] { return State(digger) == btPlayer::kStateIdle; }), 60);
}

}  // namespace

}  // namespace btGorvinRuzezeTests
