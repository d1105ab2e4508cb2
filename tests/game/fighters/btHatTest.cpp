// The hat knight on a plain floor: his action requests in both forms, the military remap and
// the form tuning a swap applies, the hat swap with its saucers and javelins, the cup toss and
// the teacup's end, the javelin's stick and rise, and the battle AI's block reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "enemies/OrbitProjectile.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btHat.h"
#include "fighters/btHatJavelin.h"
#include "fighters/btHatTeaProjectile.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIThreatObjects.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbGameCamera.h"
#include "scene/tbActorRef.h"
#include "tbSampleHatFighter.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btHatTests {

namespace {

class btHatTest : public FighterTestKit<btHat> {
protected:
    btHatTest() : FighterTestKit(&tbSampleHatFighter::Write, tbSampleHatFighter::kBundle) {}

    btHat* AddHat(const tbVector3& at = tbVector3(0, 1, 0)) { return AddFighter(at); }
    btHat* StandingHat(const tbVector3& at = tbVector3(0, 1, 0)) { return StandingFighter(at); }
    static btHatJavelin* Javelin(btHat* hat, int32 i) {
        return static_cast<btHatJavelin*>(hat->GetObjectRefs().Get(btHat::kGroup_Javelin, i));
    }
};

TEST_F(btHatTest, ActionRequestsByFormAndPlace) {
    btHat* hat = StandingHat();
    const struct {
        int32 form, kind, state;
    } cases[] = {{btHat::kForm_Fancy, btPlayer::kAction_Attack, btHat::kState_CupToss},
                 {btHat::kForm_Fancy, btPlayer::kAction_Special, btHat::kState_Saucer},
                 {btHat::kForm_Fancy, btPlayer::kAction_Down, btHat::kState_CaneHop},
                 {btHat::kForm_Fancy, btPlayer::kAction_FullChargeRelease, btHat::kState_HatSwap},
                 {btHat::kForm_Military, btPlayer::kAction_Attack, btHat::kState_Slash},
                 {btHat::kForm_Military, btPlayer::kAction_Special, btHat::kState_JavelinThrow},
                 {btHat::kForm_Military, btPlayer::kAction_FullChargeRelease, btHat::kState_HatSwap}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " kind " << c.kind);
        hat->SetForm(c.form);
        EXPECT_TRUE(hat->RequestAction(c.kind));
        EXPECT_EQ(hat->GetState().GetPendingState(), c.state);
    }
    EXPECT_FALSE(hat->RequestAction(btPlayer::kAction_Down)) << "the military form has no down action";
    // The cane hop never cuts into a swap that runs or waits.
    hat->SetForm(btHat::kForm_Fancy);
    hat->RequestAction(btPlayer::kAction_FullChargeRelease);
    EXPECT_FALSE(hat->RequestAction(btPlayer::kAction_Down));
    EXPECT_EQ(hat->GetState().GetPendingState(), btHat::kState_HatSwap);
    // In the air the fancy attack is the air toss.
    btHat* flier = AddHat(tbVector3(-20, 20, 0));
    m_screen.Frame();
    ASSERT_FALSE(flier->IsOnGround());
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(flier->GetState().GetPendingState(), btHat::kState_CupTossAir);
    flier->SetForm(btHat::kForm_Military);
    EXPECT_TRUE(flier->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(flier->GetState().GetPendingState(), btHat::kState_SlashAir);
}

TEST_F(btHatTest, FormTuningComesOnlyWithASwapAndGoesBackToTheRow) {
    btHat* hat = StandingHat();
    const f32 rowSpeed = FighterAttributes().movement.maxRunSpeed;
    EXPECT_FLOAT_EQ(hat->GetKnockbackScale(), 1.0f) << "building applies no form tuning";
    hat->SetForm(btHat::kForm_Military);
    EXPECT_FLOAT_EQ(hat->GetMovement().maxRunSpeed, 11.2f);
    EXPECT_FLOAT_EQ(hat->GetMovement().jumpSpeed, 32.0f);
    EXPECT_FLOAT_EQ(hat->GetKnockbackScale(), btHat::kMilitaryKnockback);
    hat->SetForm(btHat::kForm_Fancy);
    EXPECT_FLOAT_EQ(hat->GetMovement().maxRunSpeed, rowSpeed);
    EXPECT_FLOAT_EQ(hat->GetKnockbackScale(), btHat::kFancyKnockback);
    // The fast-run flag scales either form once.
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(161, true);
    btHat* fast = StandingHat(tbVector3(6, 1, 0));
    EXPECT_FLOAT_EQ(fast->GetMovement().maxRunSpeed, rowSpeed * 1.5f);
    fast->SetForm(btHat::kForm_Fancy);
    EXPECT_FLOAT_EQ(fast->GetMovement().maxRunSpeed, rowSpeed * 1.5f);
    fast->SetForm(btHat::kForm_Military);
    EXPECT_FLOAT_EQ(fast->GetMovement().maxRunSpeed, 11.2f * 1.5f);
    g_sessionManager.SetFlag(161, false);
    g_sessionManager.SetFlagsActive(false);
}

TEST_F(btHatTest, MilitaryFormShowsTheTwinOfEveryBasePose) {
    btHat* hat = StandingHat();
    EXPECT_TRUE(hat->GetAnim()->IsPlaying("idle"));
    hat->SetForm(btHat::kForm_Military);
    Enter(hat, btPlayer::kStateIdle);
    EXPECT_TRUE(hat->GetAnim()->IsPlaying("militaryIdle"));
    // Every twin the remap names is in the bundle.
    for (const auto& pair : btHat::kRemap) EXPECT_TRUE(hat->GetAnim()->HasSequence(pair[1])) << pair[1];
    hat->SetForm(btHat::kForm_Fancy);
    Enter(hat, btPlayer::kStateIdle);
    EXPECT_TRUE(hat->GetAnim()->IsPlaying("idle"));
}

TEST_F(btHatTest, HatSwapStopsAndExplodesTheSaucersThenTurnsMilitary) {
    btHat* hat = StandingHat();
    for (int32 i = 0; i < 2; ++i) {
        Enter(hat, btHat::kState_Saucer);
        ASSERT_LT(FramesUntil(60, [&] { return State(hat) != btHat::kState_Saucer; }), 60);
    }
    ASSERT_EQ(hat->GetObjectRefs().CountLive(btHat::kGroup_Saucer), 2);
    tbActorRef saucer(hat->GetObjectRefs().Get(btHat::kGroup_Saucer, 0));
    Enter(hat, btHat::kState_HatSwap);
    auto* saucerBody = dynamic_cast<tbPhysicsComponentBox2D*>(saucer.Get()->GetActorBody());
    ASSERT_NE(saucerBody, nullptr);
    EXPECT_EQ(saucerBody->GetLinearVelocity().x, 0.0f) << "the saucers stop at once";
    const int32 burst = FramesUntil(60, [&] { return hat->GetObjectRefs().CountLive(btHat::kGroup_Saucer) == 0; });
    EXPECT_NEAR((burst + 1) * PlayerTestScreen::kStep, 0.25f, 2.0f * PlayerTestScreen::kStep);
    ASSERT_LT(FramesUntil(120, [&] { return hat->GetAnim()->IsPlaying("summonHats"); }), 120);
    ASSERT_LT(FramesUntil(120, [&] { return hat->GetForm() == btHat::kForm_Military; }), 120);
    EXPECT_EQ(hat->GetOrbitHatCount(), btHat::kOrbitHatCount);
    EXPECT_EQ(hat->CountOrbitHats(), 0) << "the hats vanish as the grab starts";
    EXPECT_FLOAT_EQ(hat->GetMovement().maxRunSpeed, 11.2f);
    ASSERT_LT(FramesUntil(120, [&] { return State(hat) != btHat::kState_HatSwap; }), 120);
    EXPECT_EQ(State(hat), btPlayer::kStateIdle);
}

TEST_F(btHatTest, SwapInTheAirEndsRising) {
    btHat* hat = AddHat(tbVector3(0, 30, 0));
    m_screen.Frame();
    Enter(hat, btHat::kState_HatSwap);
    ASSERT_LT(FramesUntil(240, [&] { return State(hat) != btHat::kState_HatSwap; }), 240);
    EXPECT_EQ(State(hat), btPlayer::kStateJumpRise);
    EXPECT_EQ(hat->GetForm(), btHat::kForm_Military);
}

TEST_F(btHatTest, MilitaryJumpWindsUpFirst) {
    btHat* hat = StandingHat();
    hat->SetForm(btHat::kForm_Military);
    Enter(hat, btPlayer::kStateJump);
    EXPECT_EQ(State(hat), btHat::kState_JumpWindup);
    const int32 frames = FramesUntil(30, [&] { return State(hat) != btHat::kState_JumpWindup; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btHat::kWindupTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(hat), btPlayer::kStateJump);
}

TEST_F(btHatTest, CupTossThrowsACupThatShattersOnTheFloorWithOnePoof) {
    btHat* hat = StandingHat();
    Enter(hat, btHat::kState_CupToss);
    ASSERT_LT(FramesUntil(30, [&] { return hat->GetObjectRefs().CountLive(btHat::kGroup_TeaCup) == 1; }), 30);
    auto* cup = static_cast<btHatTeaProjectile*>(hat->GetObjectRefs().Get(btHat::kGroup_TeaCup, 0));
    EXPECT_GT(cup->GetVelocity().x, 0.0f);
    EXPECT_GT(cup->GetVelocity().y, 0.0f);
    tbActorRef ref(cup);
    ASSERT_LT(FramesUntil(120, [&] { return ref.Get() == nullptr || cup->HasShattered(); }), 120);
    EXPECT_TRUE(ref.Get() == nullptr || cup->GetTimeLeft() > 0.0f) << "the floor ended it before its time";
}

TEST_F(btHatTest, ABrainReadsTheTeacupsArcAndNoShotInATossWithBothCupsOut) {
    btHat* hat = StandingHat();
    Enter(hat, btHat::kState_CupToss);
    ASSERT_TRUE(hat->CanAIThrow()) << "a toss with a cup to throw";
    ASSERT_LT(FramesUntil(30, [&] { return hat->GetObjectRefs().CountLive(btHat::kGroup_TeaCup) == 1; }), 30);
    EXPECT_FALSE(hat->CanAIThrow()) << "its cup is out and flies as itself";
    // The cup falls as it flies: where it is half a second on is where its reading meets.
    auto* cup = static_cast<btHatTeaProjectile*>(hat->GetObjectRefs().Get(btHat::kGroup_TeaCup, 0));
    BattleAIThreatObjects::Threat threat;
    ASSERT_TRUE(BattleAIThreatObjects::ReadObject(cup, &threat));
    EXPECT_EQ(threat.gravity.y, btHatTeaProjectile::kGravity);
    for (int32 i = 0; i < 30; ++i) m_screen.Frame();
    const tbVector3 later = cup->GetPosition();
    ASSERT_FALSE(cup->HasShattered());
    EXPECT_NEAR(BattleAIThreatObjects::PredictImpact(threat, later, tbVector3(0.3f, 0.3f, 0.0f)), 0.5f, 0.1f);
    // The second cup; then, with both out, a free hat and its next toss throw nothing.
    ASSERT_LT(FramesUntil(60, [&] { return State(hat) == btPlayer::kStateIdle; }), 60);
    EXPECT_TRUE(hat->CanAIThrow());
    Enter(hat, btHat::kState_CupToss);
    ASSERT_LT(FramesUntil(30, [&] { return hat->GetObjectRefs().AreAllSet(btHat::kGroup_TeaCup); }), 30);
    ASSERT_LT(FramesUntil(60, [&] { return State(hat) == btPlayer::kStateIdle; }), 60);
    ASSERT_TRUE(hat->GetObjectRefs().AreAllSet(btHat::kGroup_TeaCup));
    EXPECT_FALSE(hat->CanAIThrow());
    Enter(hat, btHat::kState_CupToss);
    EXPECT_FALSE(hat->CanAIThrow()) << "an empty-handed toss";
    ASSERT_LT(FramesUntil(60, [&] { return State(hat) == btPlayer::kStateIdle; }), 60);
    hat->SetForm(btHat::kForm_Military);
    EXPECT_TRUE(hat->CanAIThrow()) << "the military form's quick moves are its slashes";
}

TEST_F(btHatTest, TeacupFallingPastItsSpawnShattersEightBelow) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    // Tossed from high up, straight down: the floor is far below, the view's bottom farther.
    const tbVector3 from(0.0f, view.GetMax().y - 1.0f, 0.0f);
    ASSERT_GT(from.y - view.GetMin().y, 12.0f);
    ASSERT_GT(from.y, 10.0f);
    auto* cup = new btHatTeaProjectile(&m_screen.Env(), from, tbVector3());
    m_screen.Env().AddActor(cup);
    // The screen deletes a shattered cup: watch it and keep what it last showed.
    tbActorRef ref(cup);
    f32 lastY = from.y, timeLeft = 0.0f;
    ASSERT_LT(FramesUntil(120,
                          [&] {
                              if (!ref.Get()) return true;
                              lastY = cup->GetPosition().y;
                              timeLeft = cup->GetTimeLeft();
                              return false;
                          }),
              120);
    EXPECT_NEAR(lastY, from.y - btHatTeaProjectile::kShatterDrop, 0.7f);
    EXPECT_GT(timeLeft, 0.0f) << "before its time ran out";
}

TEST_F(btHatTest, TeacupHitAnswersByType) {
    const struct {
        int32 type;
        bool ownGroup;
        uint32 flags;
    } cases[] = {{2, true, 0},   {2, false, 1},  {5, false, 2},  {4, false, 0x21}, {1, false, 1},
                 {44, false, 1}, {59, false, 1}, {36, false, 0}, {7, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(btHatTeaProjectile::HitFlagsFor(c.type, c.ownGroup), c.flags) << c.type << " " << c.ownGroup;
}

TEST_F(btHatTest, JavelinPoseByVelocity) {
    const f32 q = btHatJavelin::kQuarterTurn;
    const struct {
        f32 vx, vy;
        int32 frame;
        f32 rotation;
    } cases[] = {{10, 10, 1, 0}, {10, 0, 0, q},   {10, -10, 1, q}, {0, 10, 0, 0},
                 {0, -10, 0, 0}, {-10, 10, 1, q}, {-10, 0, 0, q},  {-10, -10, 1, 0}};
    for (const auto& c : cases) {
        int32 frame = -1;
        f32 rotation = -1.0f;
        btHatJavelin::PoseFor(tbVector3(c.vx, c.vy, 0), &frame, &rotation);
        EXPECT_EQ(frame, c.frame) << c.vx << " " << c.vy;
        EXPECT_FLOAT_EQ(rotation, c.rotation) << c.vx << " " << c.vy;
    }
}

TEST_F(btHatTest, JavelinPaletteByTeamAndPalette) {
    BattleSettings::Reset();
    const struct {
        int32 team, palette, expected;
    } cases[] = {{0, 0, 1027},    {1, 0, 1026},    {2, 0, 1028},    {3, 0, 1029},   {0, 1175, 1030},
                 {0, 1177, 1030}, {0, 1178, 1031}, {0, 1183, 1032}, {1, 1123, 1129}};
    for (const auto& c : cases)
        EXPECT_EQ(btHat::JavelinPalette(c.team, c.palette, -1), c.expected) << c.team << " " << c.palette;
    const struct {
        bool up, down;
        f32 vx, vy;
    } throws[] = {{false, false, 12.25f, 25.0f},
                  {true, false, 16.75f, 29.5f},
                  {false, true, 5.6f, 12.0f},
                  {true, true, 16.75f, 29.5f}};
    for (const auto& t : throws) {
        const tbVector3 v = btHat::JavelinVelocity(t.up, t.down);
        EXPECT_FLOAT_EQ(v.x, t.vx);
        EXPECT_FLOAT_EQ(v.y, t.vy);
    }
}

TEST_F(btHatTest, JavelinSticksRisesOnItsOwnersSlashAndBreaksInASwap) {
    btHat* hat = StandingHat();
    hat->SetForm(btHat::kForm_Military);
    Enter(hat, btHat::kState_JavelinThrow);
    ASSERT_LT(FramesUntil(60, [&] { return Javelin(hat, 0) != nullptr; }), 60);
    btHatJavelin* javelin = Javelin(hat, 0);
    ASSERT_LT(FramesUntil(180, [&] { return javelin->GetState() == btHatJavelin::kState_Stuck; }), 180);
    // Another fighter's hit knocks a javelin away; the owner's slash lifts it.
    AttackDef slash = {1.0f, 24.0f, {0.45f, 1.3f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};
    AttackData hit(slash);
    hit.SetAttacker(hat);
    javelin->OnDamaged(hit);
    m_screen.Frame();
    ASSERT_EQ(javelin->GetState(), btHatJavelin::kState_Rise);
    const tbVector3 start = javelin->GetRiseStart();
    ASSERT_LT(FramesUntil(60, [&] { return javelin->GetState() == btHatJavelin::kState_Hover; }), 60);
    EXPECT_NEAR(javelin->GetPosition().y - start.y, btHatJavelin::kRiseHeight, 0.01f);
    // A second javelin, then the swap: the stuck one breaks.
    Enter(hat, btPlayer::kStateIdle);
    Enter(hat, btHat::kState_JavelinThrow);
    ASSERT_LT(FramesUntil(60, [&] { return Javelin(hat, 1) != nullptr; }), 60);
    btHatJavelin* second = Javelin(hat, 1);
    ASSERT_LT(FramesUntil(60, [&] { return State(hat) == btPlayer::kStateIdle; }), 60);
    EXPECT_TRUE(hat->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(hat->GetState().GetPendingState(), btPlayer::kStateStagger) << "both javelins out";
    Enter(hat, btHat::kState_HatSwap);
    EXPECT_EQ(second->GetState(), btHatJavelin::kState_Break);
    tbActorRef ref(second);
    ASSERT_LT(FramesUntil(30, [&] { return ref.Get() == nullptr; }), 30) << "it explodes 0.25 s later";
}

TEST_F(btHatTest, AJavelinThrownIntoTheLevelStartsFromItsThrower) {
    const tbVector3 inFloor(0.0f, -1.0f, 0.0f), thrower(0.0f, 3.0f, 0.0f);
    auto* javelin = new btHatJavelin(&m_screen.Env(), inFloor, thrower, tbVector3(12.25f, 25.0f, 0.0f));
    m_screen.Env().AddActor(javelin);
    EXPECT_NEAR(javelin->GetPosition().y, thrower.y, 0.5f) << "its body stands on the point";
    auto* free = new btHatJavelin(&m_screen.Env(), tbVector3(2.0f, 3.0f, 0.0f), thrower, tbVector3());
    m_screen.Env().AddActor(free);
    EXPECT_NEAR(free->GetPosition().x, 2.0f, 0.01f) << "a free spawn point is kept";
    EXPECT_NEAR(free->GetPosition().y, 3.0f, 0.5f);
}

TEST_F(btHatTest, AStrikeFromAnyoneElseKnocksTheJavelinAway) {
    btHat* hat = StandingHat();
    hat->SetForm(btHat::kForm_Military);
    Enter(hat, btHat::kState_JavelinThrow);
    ASSERT_LT(FramesUntil(60, [&] { return Javelin(hat, 0) != nullptr; }), 60);
    btHatJavelin* javelin = Javelin(hat, 0);
    AttackDef blow = {1.0f, 24.0f, {-1.0f, 1.0f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};
    AttackData hit(blow);
    javelin->OnDamaged(hit);
    m_screen.Frame();
    EXPECT_EQ(javelin->GetState(), btHatJavelin::kState_FallAway);
    EXPECT_LT(javelin->GetBody()->GetVelocity().x, 0.0f);
}

TEST_F(btHatTest, LineUpHoldPicksTheMilitaryHatWithoutItsTuning) {
    btHat* hat = StandingHat();
    hat->SetAIStartMilitary(true);
    Enter(hat, btPlayer::kStateLineUpTaunt);
    ASSERT_LT(FramesUntil(90, [&] { return hat->GetForm() == btHat::kForm_Military; }), 90);
    EXPECT_FLOAT_EQ(hat->GetMovement().maxRunSpeed, FighterAttributes().movement.maxRunSpeed)
        << "the row's values until the first swap";
}

TEST_F(btHatTest, MoveBlockReasonsByRowAndForm) {
    btHat* hat = StandingHat();
    const struct {
        int32 form, row, reason;
    } cases[] = {{btHat::kForm_Fancy, 0, 0},    {btHat::kForm_Fancy, 6, 5},    {btHat::kForm_Fancy, 8, 5},
                 {btHat::kForm_Fancy, 12, 5},   {btHat::kForm_Military, 0, 5}, {btHat::kForm_Military, 2, 5},
                 {btHat::kForm_Military, 4, 5}, {btHat::kForm_Military, 6, 0}, {btHat::kForm_Military, 11, 5},
                 {btHat::kForm_Military, 12, 5}};
    for (const auto& c : cases) {
        hat->SetForm(c.form);
        EXPECT_EQ(hat->GetMoveBlockReason(c.row), c.reason) << "form " << c.form << " row " << c.row;
    }
    // The AI's swap waits for its timer.
    hat->SetAISwapTime(1.0f);
    BattleAIOpportunity o;
    o.row = 5;
    EXPECT_EQ(hat->AIQuery133(o), 0.0f);
    hat->SetAISwapTime(0.0f);
    EXPECT_EQ(hat->AIQuery133(o), 1.0f) << "reason " << hat->GetMoveBlockReason(5);
    // The first second of a cane hop offers nothing else.
    hat->SetForm(btHat::kForm_Fancy);
    Enter(hat, btHat::kState_CaneHop);
    EXPECT_EQ(hat->GetMoveBlockReason(0), 5);
    EXPECT_FALSE(hat->CanBeHit(AttackData())) << "invulnerable while hopping";
}

TEST_F(btHatTest, ContactResponseStopsOnFloorsAndBouncesOffWalls) {
    const tbVector3 v(10.0f, -5.0f, 0.0f);
    const tbVector3 floor = btHat::ContactResponse(v, tbVector3(0, 1, 0));
    EXPECT_EQ(floor.x, 0.0f);
    EXPECT_EQ(floor.y, 0.0f);
    const tbVector3 wall = btHat::ContactResponse(v, tbVector3(-1, 0, 0));
    EXPECT_FLOAT_EQ(wall.x, -4.0f);
    EXPECT_FLOAT_EQ(wall.y, -5.0f);
}

TEST_F(btHatTest, HitsInBothFormsAndWithACounterSetEveryFormBit) {
    btHat* hat = StandingHat();
    auto* victim = new btHat(&m_screen.Env(), GymFighterDef(tbVector3(4, 1, 0), 1.0f, tbSampleHatFighter::kBundle, 1));
    m_screen.Env().AddActor(victim);
    const AttackData hit;
    hat->SetForm(btHat::kForm_Military);
    hat->RecordDamageDealt(victim, &hit);
    EXPECT_EQ(hat->GetFormHitBits(), 0x1u);
    // A knock-out credit without a hit counts the form of the last hit on that victim.
    hat->SetForm(btHat::kForm_Fancy);
    hat->OnVictimHit(victim, &hit);
    EXPECT_EQ(hat->GetVictimForm(1), 2);
    hat->SetForm(btHat::kForm_Military);
    hat->RecordDamageDealt(victim, nullptr);
    EXPECT_EQ(hat->GetFormHitBits(), 0x3u);
    // A victim outside the eight battle slots records nothing (and writes nowhere).
    auto* stranger =
        new btHat(&m_screen.Env(), GymFighterDef(tbVector3(-4, 1, 0), 1.0f, tbSampleHatFighter::kBundle, 8));
    m_screen.Env().AddActor(stranger);
    hat->OnVictimHit(stranger, &hit);
    EXPECT_EQ(hat->GetVictimForm(8), 0);
    const uint32 before = hat->GetFormHitBits();
    hat->RecordDamageDealt(stranger, nullptr);
    EXPECT_EQ(hat->GetFormHitBits(), before);
    Enter(hat, btPlayer::kStateParryCounter);
    hat->RecordDamageDealt(victim, &hit);
    EXPECT_EQ(hat->GetFormHitBits(), 0x7u);
}

TEST_F(btHatTest, CaneHopBouncesOffTheFloorAndEndsOnceDownIsLetGo) {
    btHat* hat = StandingHat();
    Enter(hat, btHat::kState_CaneHop);
    ASSERT_LT(FramesUntil(30, [&] { return hat->GetAnim()->IsPlaying("fancyCaneBounceContact"); }), 30);
    ASSERT_LT(FramesUntil(30, [&] { return hat->GetAnim()->IsPlaying("fancyCaneBounceRise"); }), 30);
    EXPECT_GT(hat->GetBodyVelocity().y, 30.0f) << "the bounce launches at 36";
    const f32 floor = hat->GetPosition().y;
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_GT(hat->GetPosition().y, floor + 0.5f) << "and carries her up off the floor";
    EXPECT_LT(FramesUntil(10, [&] { return State(hat) != btHat::kState_CaneHop; }), 10)
        << "without down held the hop ends in the air";
}

// The combat core asks a fighter's clash gate only when two attacks meet: a plain hit goes by its
// hit filter, which must keep the hop as safe as the gate does.
TEST_F(btHatTest, APlainHitDoesNothingToAHopAndHurtsHimOutOfIt) {
    const AttackData cup(AttackDef{1.0f, 20.0f, {0.2f, 1.2f, 0.0f}, 0, 1, 1.0f / 12.0f, 1.0f, 0x2000});
    for (const bool hopping : {true, false}) {
        SCOPED_TRACE(hopping ? "hopping" : "standing");
        btHat* hat = StandingHat(tbVector3(hopping ? 0.0f : 12.0f, 1, 0));
        if (hopping) Enter(hat, btHat::kState_CaneHop);
        const f32 health = hat->GetCombat().GetHealth();
        EXPECT_EQ(hat->GetCombat().ReceiveHit(cup, 0) != 0, !hopping);
        EXPECT_EQ(hat->GetCombat().GetHealth() < health, !hopping);
        m_screen.Frame();
        EXPECT_EQ(State(hat) == btHat::kState_CaneHop, hopping) << "the hop goes on";
    }
}

// The hop's hold answer counts down only in a hop: asked before one (the row being weighed), it
// offers the row and leaves the hold's time alone.
TEST_F(btHatTest, TheHopRowIsOfferedOutsideAHopAndOnlyAHopSpendsItsHold) {
    btHat* hat = StandingHat();
    BattleAIOpportunity o;
    o.row = 4;
    EXPECT_TRUE(hat->AIQuery138(o)) << "before any hop has drawn its time";
    hat->AIQuery131(o);
    const f32 hold = hat->GetAIHopTime();
    ASSERT_GE(hold, 2.0f);
    for (int32 i = 0; i < 10; ++i) {
        m_screen.Frame();
        EXPECT_TRUE(hat->AIQuery138(o));
    }
    EXPECT_EQ(hat->GetAIHopTime(), hold);
    Enter(hat, btHat::kState_CaneHop);
    m_screen.Frame();
    EXPECT_TRUE(hat->AIQuery138(o));
    EXPECT_LT(hat->GetAIHopTime(), hold) << "a hop spends it";
}

TEST_F(btHatTest, HerLaunchesLiftHerUpToALowCeilingAndNoFurther) {
    // Each launch is her character body's own velocity, so its sweep stops her at the ceiling.
    const struct { int32 state, frames; } cases[] = {{btHat::kState_CupTossDodge, 20}, {btHat::kState_CaneHop, 40}};
    f32 x = -20.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        btHat* hat = StandingHat(tbVector3(x, 1, 0));
        const f32 floor = hat->GetPosition().y;
        const f32 ceiling = floor + 2.0f * hat->GetBody()->GetHalfExtents().y + 1.5f;
        m_screen.AddBlock(tbVector3(x, ceiling + 0.5f, 0.0f), tbVector3(4.0f, 0.5f, 1.0f));
        Enter(hat, c.state);
        f32 top = floor, fastest = hat->GetBodyVelocity().y;
        for (int32 i = 0; i < c.frames; ++i) {
            m_screen.Frame();
            top = std::max(top, hat->GetPosition().y);
            fastest = std::max(fastest, hat->GetBodyVelocity().y);
        }
        EXPECT_GT(fastest, 20.0f) << "launched at 28 or more";
        EXPECT_GT(top, floor + 1.0f) << "the launch lifted her";
        EXPECT_LT(top, ceiling) << "and the ceiling stopped her";
        x += 20.0f;
    }
}

TEST_F(btHatTest, HelmetSummonTurnsTheFormAndHoldsForTheScene) {
    btHat* hat = StandingHat();
    Enter(hat, btHat::kState_HelmetSummon);
    EXPECT_EQ(hat->GetForm(), btHat::kForm_Military);
    EXPECT_FLOAT_EQ(hat->GetMovement().maxRunSpeed, 11.2f) << "the summon applies the tuning at once";
    ASSERT_LT(FramesUntil(400, [&] { return hat->GetAnim()->IsPlaying("summonHatsGrabHelmet"); }), 400);
    EXPECT_EQ(hat->GetOrbitHatCount(), btHat::kOrbitHatCount);
    EXPECT_EQ(hat->CountOrbitHats(), 0);
    ASSERT_LT(FramesUntil(60, [&] { return State(hat) == Player::kPlayerState_ScriptHold; }), 60);
    EXPECT_TRUE(hat->GetAnim()->IsPlaying("zerodivozIdle"));
}

TEST_F(btHatTest, OrbitingHatsStrikeAsOneAttackOfTheirFighter) {
    const struct {
        int32 state;
        int32 kind;
        bool ownDefence;  ///< the hat keeps its own defence bit besides the fighter's team
    } rows[] = {{btHat::kState_HatSwap, OrbitProjectile::kKind_BattleFancyHat, true},
                {btHat::kState_HelmetSummon, OrbitProjectile::kKind_BattleMilitaryHat, false}};
    int32 index = 0;
    for (const auto& r : rows) {
        btHat* hat = StandingFighter(tbVector3(30.0f * index, 1, 0), index);
        ++index;
        Enter(hat, r.state);
        ASSERT_LT(FramesUntil(200, [&] { return hat->CountOrbitHats() >= 3; }), 200) << r.state;
        OrbitProjectile* first = hat->GetOrbitHat(0);
        ASSERT_NE(first, nullptr);
        const int32 id = first->GetCombat().GetAttackData().GetId();
        for (int32 i = 0; i < 3; ++i) {
            OrbitProjectile* orbit = hat->GetOrbitHat(i);
            ASSERT_NE(orbit, nullptr) << i;
            const CombatCore& core = orbit->GetCombat();
            const AttackData& attack = core.GetAttackData();
            EXPECT_EQ(attack.GetType(), 58) << i;
            EXPECT_FLOAT_EQ(attack.GetForce(), 34.0f) << i;
            EXPECT_EQ(attack.GetId(), id) << "one opponent is struck once by the six hats";
            EXPECT_EQ(core.GetAttackPlayerIndex(), hat->GetPlayerIndex()) << i;
            EXPECT_EQ(core.GetAttackMask() & 4u, 4u) << i;
            EXPECT_EQ(core.GetDefenseMask() & hat->GetTeamMask(), hat->GetTeamMask()) << i;
            EXPECT_EQ((core.GetDefenseMask() & ~hat->GetTeamMask()) != 0, r.ownDefence) << i;
        }
        EXPECT_EQ(first->GetKind() == r.kind, r.state == btHat::kState_HatSwap) << "the helmet's hats are helmets";
        // Each hat arms itself a moment after it appears, and circles its fighter.
        EXPECT_TRUE(first->GetCombat().IsAttackEnabled());
        const tbVector3 away = first->GetPosition() - hat->GetPosition();
        EXPECT_NEAR(std::sqrt(away.x * away.x + away.y * away.y), OrbitProjectile::kHatRadius, 0.5f);
    }
}

TEST_F(btHatTest, AHitByAnExtraShapeIsNoCaneBounce) {
    int32 index = 0;
    for (const bool byExtra : {true, false}) {
        btHat* hat = AddFighter(tbVector3(30.0f * index, 8, 0), index);
        ++index;
        // Rising from a hop bounces off what the cane lands on, as the hop itself does.
        Enter(hat, btPlayer::kStateLaunchedUp);
        ASSERT_EQ(State(hat), btPlayer::kStateLaunchedUp);
        hat->GetAnim()->PlaySequence("fancyCaneBounceRise", -1, 1.0f, true);
        CombatCore& core = hat->GetCombat();
        AttackShape* extra = core.AddAttackShape(1);
        ASSERT_NE(extra, nullptr);
        AttackData attack(AttackDef{1.0f, 20.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 1.0f / 12.0f, 0.5f, 0x42});
        attack.SetSourceShape(byExtra ? extra : core.GetAttackShape());
        core.OnAttackLanded(nullptr, attack, 0x2, 0, 0);
        EXPECT_EQ(hat->GetAnim()->IsPlaying("fancyCaneBounceContact"), !byExtra) << byExtra;
    }
}

// Only the fancy form's hop gets through a teacup tosser's reach: against a fancy hat knight
// anywhere the fancy form never takes the swap row and the military form takes nothing else;
// against a military one both forms fight as ever.
TEST_F(btHatTest, AgainstATeacupTosserTheComputerKeepsOrTakesTheFancyForm) {
    btHat* hat = StandingHat(tbVector3(0, 1, 0));
    btHat* foe = AddFighter(tbVector3(30, 1, 0), 1);
    constexpr int32 kToss = 0, kSwap = 5, kSlash = 6;
    const struct {
        int32 form, foeForm, row;
        bool offered;
    } cases[] = {
        {btHat::kForm_Fancy, btHat::kForm_Fancy, kSwap, false},
        {btHat::kForm_Fancy, btHat::kForm_Fancy, kToss, true},
        {btHat::kForm_Military, btHat::kForm_Fancy, kSwap, true},
        {btHat::kForm_Military, btHat::kForm_Fancy, kSlash, false},
        {btHat::kForm_Fancy, btHat::kForm_Military, kSwap, true},
        {btHat::kForm_Military, btHat::kForm_Military, kSlash, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " foe " << c.foeForm << " row " << c.row);
        hat->SetForm(c.form);
        foe->SetForm(c.foeForm);
        BattleAIOpportunity o;
        o.row = c.row;
        o.target = foe;
        EXPECT_EQ(hat->AIQuery140(o), c.offered);
    }
    // The military form's swap back is wished for at once, whatever the swap's wait.
    hat->SetForm(btHat::kForm_Military);
    foe->SetForm(btHat::kForm_Fancy);
    hat->SetAISwapTime(20.0f);
    BattleAIOpportunity swap;
    swap.row = kSwap;
    swap.target = foe;
    EXPECT_EQ(hat->AIQuery133(swap), 1.0f) << "reason " << hat->GetMoveBlockReason(kSwap);
    foe->SetForm(btHat::kForm_Military);
    EXPECT_EQ(hat->AIQuery133(swap), 0.0f);
}

TEST_F(btHatTest, TheComputerTurnsTowardAStuckJavelinInReach) {
    btHat* hat = StandingHat(tbVector3(0, 1, 0));
    hat->SetForm(btHat::kForm_Military);
    const struct {
        f32 x;
        bool turns;
    } rows[] = {{-3.0f, true}, {-8.0f, false}};
    for (const auto& r : rows) {
        hat->FaceRight();
        auto* javelin = new btHatJavelin(&m_screen.Env(), hat->GetPosition() + tbVector3(r.x, 0.5f, 0.0f),
                                         hat->GetPosition(), tbVector3(0.0f, -1.0f, 0.0f));
        javelin->SetOwner(hat);
        m_screen.Env().AddActor(javelin);
        ASSERT_FALSE(hat->GetObjectRefs().Add(btHat::kGroup_Javelin, javelin));
        ASSERT_LT(FramesUntil(60, [&] { return javelin->GetState() == btHatJavelin::kState_Stuck; }), 60);
        const tbVector3 stood = hat->GetPosition();
        BattleAIOpportunity o;
        o.row = 11;
        // The launch cannot be judged yet (the chooser's hit test always says no), so the score
        // stays 0, but the fighter has turned and stands where it stood.
        EXPECT_EQ(hat->AIQuery133(o), 0.0f) << r.x;
        EXPECT_EQ(hat->IsFacingLeft(), r.turns) << r.x;
        EXPECT_EQ(hat->GetPosition().x, stood.x) << r.x;
        hat->GetObjectRefs().Clear(btHat::kGroup_Javelin);
        javelin->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
    // The slash toward the javelin takes the queued launch's direction.
    hat->GetAttacks().QueueRow(12, -1);
    BattleAIOpportunity slash;
    slash.row = 11;
    EXPECT_EQ(hat->AIQuery135(slash), 1);
    EXPECT_EQ(hat->GetAttacks().GetDirectionValue(), -1.0f);
}

TEST_F(btHatTest, ThrustSeriesRunsThreeThrustsThenHolds) {
    btHat* hat = StandingHat();
    Enter(hat, btHat::kState_ThrustSeriesReady);
    int32 thrusts = 0, last = State(hat);
    for (int32 i = 0; i < 300 && State(hat) != Player::kPlayerState_ScriptHold; ++i) {
        m_screen.Frame();
        if (State(hat) == btHat::kState_ThrustSeries && last != btHat::kState_ThrustSeries) ++thrusts;
        last = State(hat);
    }
    EXPECT_EQ(State(hat), Player::kPlayerState_ScriptHold);
    EXPECT_EQ(thrusts, 3);
}

}  // namespace

}  // namespace btHatTests
