// The shield-and-thrust knight on a plain floor: his shield's hit flags by state, attack type
// and origin, the block's push signs, the actions by charge and anchors out, the short release's
// single thrust, the anchor toss with its fall cap and the empty throw while it flies, the down
// thrust's bounce off his own anchor, the toss starting in front of him facing either side, and a
// blocked blow turning into the parry.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/FallSpeedCapComponent.h"
#include "enemies/Projectile.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btZerodivoz.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleBattleGym.h"
#include "tbSampleZerodivozFighter.h"
#include "tbToolFiles.h"

namespace btZerodivozTests {

namespace {

bool WriteZerodivozData(const std::string& folder, std::string* error) {
    return tbSampleZerodivozFighter::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btZerodivozTest : public FighterTestKit<btZerodivoz> {
protected:
    btZerodivozTest() : FighterTestKit(&WriteZerodivozData, tbSampleZerodivozFighter::kBundle) {}
    void Frame() { m_screen.Frame(); }
};

TEST(btZerodivozTableTest, ShieldHitFlagsAndBlockPush) {
    using K = btZerodivoz;
    const tbVector3 high(0.0f, 1.0f, 0.0f), low(0.0f, 0.2f, 0.0f), right(2.0f, 0.0f, 0.0f), left(-2.0f, 0.0f, 0.0f);
    const struct {
        int32 state;
        bool shieldAnim;
        int32 type;
        uint32 flags;
        tbVector3 origin;
        f32 knockX;
        bool facingLeft;
        uint32 out;
    } cases[] = {{K::kStateBlockUp, false, 4, 0, low, 0.0f, false, 70},     // a down thrust on the raised shield
                 {K::kStateBlockUp, false, 4, 0x400, low, 0.0f, false, 0},  // unless it ignores shields
                 {K::kStateBlockUp, false, 20, 0, high, 0.0f, false, 38},   // from above
                 {K::kStateBlockUp, false, 2, 0, high, 0.0f, false, 38},
                 {K::kStateBlockUp, false, 20, 0, low, 0.0f, false, 0},  // not high enough
                 {K::kStateBlockUp, false, 5, 0, high, 0.0f, false, 0},
                 {K::kStateShield, false, 1, 0, right, -0.5f, false, 6},  // from the front, facing right
                 {K::kStateShield, false, 1, 0, left, -0.5f, false, 0},   // from behind
                 {K::kStateShield, false, 1, 0, left, 0.5f, true, 6},     // from the front, facing left
                 {K::kStateShield, false, 1, 0, right, 0.5f, true, 0},
                 {K::kStateIdle, true, 1, 0, right, -0.5f, false, 6},  // the shield fall and rise poses
                 {K::kStateIdle, false, 1, 0, right, -0.5f, false, 0},
                 {K::kStateShield, false, 1, 0x400, right, -0.5f, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(K::ShieldHitFlags({c.state, c.shieldAnim, c.facingLeft}, {c.type, c.flags, c.origin, c.knockX}),
                  c.out)
            << c.state << " type " << c.type;

    const struct {
        uint32 flags;
        tbVector3 origin;
        f32 knockX;
        f32 speed, deceleration;
    } pushes[] = {{0, left, 0.5f, 15.0f, 210.0f},
                  {0, right, -0.5f, -15.0f, -210.0f},
                  {0x20000, left, 0.5f, 30.0f, 210.0f},
                  {2, right, 0.5f, -15.0f, -210.0f},
                  {2, left, -0.5f, 15.0f, 210.0f}};
    for (const auto& c : pushes) {
        f32 speed = 0.0f, deceleration = 0.0f;
        K::BlockPush(c.flags, c.origin, c.knockX, &speed, &deceleration);
        EXPECT_FLOAT_EQ(speed, c.speed) << c.flags;
        EXPECT_FLOAT_EQ(deceleration, c.deceleration) << c.flags;
    }
    tbVector3 upTravel, downTravel;
    K::GetTravelVectors(&upTravel, &downTravel);
    EXPECT_FLOAT_EQ(upTravel.y, 9.0f);
    EXPECT_FLOAT_EQ(downTravel.y, -9.0f);
    EXPECT_FLOAT_EQ(downTravel.x, 3.0f);
}

TEST_F(btZerodivozTest, AShortReleaseThrustsOnceAndTheTossKeepsOneAnchorOut) {
    btZerodivoz* knight = StandingFighter();
    EXPECT_FALSE(knight->RequestAction(btPlayer::kAction_Attack)) << "no charge, no shield";
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_ChargeRelease));
    Frame();
    EXPECT_EQ(State(knight), btZerodivoz::kStateThrustReady);
    EXPECT_FALSE(knight->IsFlurry());
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btZerodivoz::kStateThrust; }), 30);
    EXPECT_TRUE(knight->GetAnim()->IsPlaying("thrust"));
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) != btZerodivoz::kStateThrust; }), 60);

    Enter(knight, btPlayer::kStateIdle);
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(State(knight), btZerodivoz::kStateAnchorToss);
    ASSERT_LT(FramesUntil(30, [&] { return knight->CountAnchors() == 1; }), 30);
    auto* anchor = static_cast<Projectile*>(knight->GetObjectRefs().Get(btZerodivoz::kAnchorGroup, 0));
    ASSERT_NE(anchor, nullptr);
    EXPECT_NE(anchor->FindComponent<FallSpeedCapComponent>(), nullptr) << "its fall is capped";
    Frame();
    EXPECT_GT(anchor->GetPhysics()->GetLinearVelocity().y, 20.0f) << "tossed up";
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) == btPlayer::kStateIdle; }), 60);
    EXPECT_EQ(knight->GetMoveBlockReason(btZerodivoz::kTossRow), 1) << "only a weak computer tries a second";
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    Frame();
    EXPECT_EQ(State(knight), btZerodivoz::kStateEmptyThrow) << "one anchor out: the empty throw";
    EXPECT_EQ(knight->CountAnchors(), 1);
}

TEST_F(btZerodivozTest, TheTossLeavesHisHandTheSameWayFacingEitherSide) {
    // The throw pose is drawn facing right and mirrored with him: facing left, the anchor must
    // still start in front of him, as far ahead and as high as facing right.
    struct Case {
        bool air;
        bool left;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    tbVector3 startRight[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.air ? "in the air" : "on the ground") +
                     (c.left ? ", facing left" : ", facing right"));
        btZerodivoz* knight = c.air ? AddFighter(tbVector3(0, 8, 0)) : StandingFighter();
        Frame();
        ASSERT_EQ(knight->IsOnGround(), !c.air);
        if (c.left)
            knight->FaceLeft();
        else
            knight->FaceRight();
        Enter(knight, btZerodivoz::kStateAnchorToss);
        ASSERT_LT(FramesUntil(30, [&] { return knight->CountAnchors() == 1; }), 30);
        const auto* anchor = static_cast<Projectile*>(knight->GetObjectRefs().Get(btZerodivoz::kAnchorGroup, 0));
        ASSERT_NE(anchor, nullptr);
        const f32 ahead = c.left ? -1.0f : 1.0f;
        const tbVector3 start(ahead * (anchor->GetPosition().x - knight->GetPosition().x),
                              anchor->GetPosition().y - knight->GetPosition().y, 0.0f);
        EXPECT_GT(start.x, 0.0f) << "the anchor starts in front of him";
        if (!c.left) {
            startRight[c.air] = start;
        } else {
            EXPECT_NEAR(start.x, startRight[c.air].x, 1e-2f) << "as far ahead as facing right";
            EXPECT_NEAR(start.y, startRight[c.air].y, 1e-2f) << "and as high";
        }
        knight->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btZerodivozTest, TheDownThrustBouncesAndNotesHisOwnAnchor) {
    btZerodivoz* knight = AddFighter(tbVector3(0, 8, 0));
    Frame();
    Enter(knight, btZerodivoz::kStateAnchorToss);
    ASSERT_LT(FramesUntil(30, [&] { return knight->CountAnchors() == 1; }), 30);
    auto* anchor = static_cast<Projectile*>(knight->GetObjectRefs().Get(btZerodivoz::kAnchorGroup, 0));
    Enter(knight, btZerodivoz::kStateDownThrust);
    EXPECT_FALSE(knight->HasAnchorBounce());
    knight->OnAttackLanded(&anchor->GetCombat(), 0x40);
    EXPECT_TRUE(knight->HasAnchorBounce());
    EXPECT_TRUE(knight->HasActiveEffect(0)) << "his answer to every effect query";
    EXPECT_NEAR(knight->GetBodyVelocity().y, 37.0f, 1e-3f);
    ASSERT_LT(FramesUntil(180, [&] { return knight->IsOnGround(); }), 180);
    Frame();
    EXPECT_FALSE(knight->HasAnchorBounce()) << "the ground clears it";
}

TEST_F(btZerodivozTest, ABlowTheShieldStopsBecomesTheParryAndAShotChangesNothing) {
    btZerodivoz* knight = StandingFighter();
    Enter(knight, btZerodivoz::kStateShield);
    AttackData shot;
    shot.SetType(2);
    knight->OnInvulnerabilityHit(shot);
    EXPECT_FALSE(knight->GetState().IsStatePending()) << "a stopped shot changes nothing";
    EXPECT_EQ(knight->GetHitStopTime(), 0.0f);
    AttackData slash;
    slash.SetType(1);
    slash.SetOrigin(knight->GetPosition() + tbVector3(2, 0, 0));
    slash.SetKnockbackDir(tbVector3(-0.5f, 1.0f, 0.0f));
    knight->OnInvulnerabilityHit(slash);
    EXPECT_EQ(knight->GetState().GetPendingState(), btZerodivoz::kStateShieldParry);
    EXPECT_GT(knight->GetHitStopTime(), 0.0f);
    // The riposte: attack in the parry thrusts plainly.
    Frame();
    ASSERT_EQ(State(knight), btZerodivoz::kStateShieldParry);
    EXPECT_TRUE(knight->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(knight->GetState().GetPendingState(), btZerodivoz::kStateThrustReady);
    EXPECT_FALSE(knight->IsFlurry());
}

TEST_F(btZerodivozTest, FactoryNumberNineteenBuildsHim) {
    BattleManager::FighterSpawn spawn;
    spawn.characterIndex = btFighterFactory::kThrustKnight;
    spawn.bundle = tbSampleZerodivozFighter::kBundle;
    spawn.position = tbVector3(0, 1, 0);
    auto* knight = dynamic_cast<btZerodivoz*>(btFighterFactory::Create(&m_screen.Env(), spawn));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetCharacterType(), btZerodivoz::kCharacterId);
    EXPECT_EQ(knight->GetAttacks().GetOwnRowCount(), btZerodivoz::kAttackRowCount);
}

}  // namespace

}  // namespace btZerodivozTests
