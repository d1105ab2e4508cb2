// The dark digging knight on a plain floor: his action requests, the rock spray and the clod
// kick by chain and held direction, the two-clod limit and the failed dig, the dive's bounces,
// the one dark wave ball per swing, the dodge's hit rule and its attacker records.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/DirtProjectile.h"
#include "enemies/Projectile.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btDoderUvedir.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "fighters/btFighterFactory.h"
#include "tbRootChildren.h"
#include "tbSampleBattleGym.h"
#include "tbSampleDoderFighter.h"
#include "tbSampleEffects.h"
#include "tbSampleShooters.h"
#include "tbToolFiles.h"
#include "GymFighterDef.h"

namespace btDoderUvedirTests {

namespace {

bool WriteDoderData(const std::string& folder, std::string* error) {
    return tbSampleDoderFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbSampleShooters::WriteBundles(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btDoderUvedirTest : public FighterTestKit<btDoderUvedir> {
protected:
    btDoderUvedirTest() : FighterTestKit(&WriteDoderData, tbSampleDoderFighter::kBundle) {}

    btDoderUvedir* FlyingKnight() {
        btDoderUvedir* knight = AddFighter(tbVector3(0, 20, 0));
        Frame();
        Enter(knight, btPlayer::kStateAir);
        return knight;
    }
    void Frame() { m_screen.Frame(); }
    static f32 SpeedY(const btPlayer* fighter) { return fighter->GetBodyVelocity().y; }
    int32 CountBalls() { return tbRootChildren::CountLiveOfClass<Projectile>(m_screen.Env()); }
    /// One dig from standing until its clod leaves; the clod (null when none came).
    DirtProjectile* DigOnce(btDoderUvedir* knight) {
        const int32 before = knight->CountClods();
        Enter(knight, btDoderUvedir::kStateStoneStrike);
        FramesUntil(90, [&] { return knight->CountClods() > before; });
        for (int32 i = 0; i < 3; ++i) {
            if (auto* clod = static_cast<DirtProjectile*>(knight->GetObjectRefs().Get(btDoderUvedir::kClodGroup, i));
                clod && i == before)
                return clod;
        }
        return nullptr;
    }
};

TEST(btDoderUvedirTableTest, RocksKickAndBounce) {
    // The spray flies 3 units/s further for each clod already kicked in the chain.
    const struct {
        int32 kicks;
        f32 xs[4];
    } rocks[] = {{0, {2.4f, 3.65f, 4.9f, 6.15f}}, {1, {5.4f, 6.65f, 7.9f, 9.15f}}, {2, {8.4f, 9.65f, 10.9f, 12.15f}}};
    for (const auto& c : rocks) {
        for (int32 i = 0; i < btDoderUvedir::kRockCount; ++i) {
            const tbVector3 right = btDoderUvedir::RockVelocity(i, c.kicks, 1.0f);
            EXPECT_NEAR(right.x, c.xs[i], 1e-4f) << c.kicks << ":" << i;
            EXPECT_FLOAT_EQ(right.y, i % 2 == 0 ? 39.0f : 40.0f);
            EXPECT_NEAR(btDoderUvedir::RockVelocity(i, c.kicks, -1.0f).x, -c.xs[i], 1e-4f) << "mirrored";
        }
    }
    EXPECT_NEAR(btDoderUvedir::RockOffset(0, 1.0f).x, -0.6f, 1e-5f);
    EXPECT_NEAR(btDoderUvedir::RockOffset(3, -1.0f).x, -0.6f, 1e-5f);

    const struct {
        f32 facing;
        bool left, right;
        f32 speed;
    } kicks[] = {{1.0f, false, true, 6.4f},  {1.0f, true, false, 2.0f},  {1.0f, false, false, 4.3f},
                 {-1.0f, true, false, 6.4f}, {-1.0f, false, true, 2.0f}, {-1.0f, false, false, 4.3f}};
    for (const auto& c : kicks)
        EXPECT_FLOAT_EQ(btDoderUvedir::KickSpeed(c.facing, c.left, c.right), c.speed) << c.facing << c.left << c.right;

    const struct {
        uint32 flags;
        f32 speed, push;
    } bounces[] = {{0x40, 37.0f, 0.0f}, {0x40 | 0x800, 33.3f, -18.5f}, {0x40 | 0x1000, 33.3f, 18.5f},
                   {0x10, 12.0f, 0.0f}, {0x20, 24.0f, 0.0f},           {0x2, 24.0f, 0.0f},
                   {0x0, 0.0f, 0.0f}};
    for (const auto& c : bounces) {
        f32 push = 1.0f;
        EXPECT_NEAR(btPlayer::GetDownThrustBounce(c.flags, &push), c.speed, 1e-4f) << c.flags;
        EXPECT_FLOAT_EQ(push, c.push) << c.flags;
    }
}

TEST_F(btDoderUvedirTest, ActionRequestsByKindAndPlace) {
    btDoderUvedir* knight = StandingFighter();
    const struct {
        int32 action, state;
    } cases[] = {{btPlayer::kAction_Attack, btDoderUvedir::kStateDigSlash},
                 {btPlayer::kAction_Special, btDoderUvedir::kStateStoneStrike},
                 {btPlayer::kAction_Down, btDoderUvedir::kStateDive},
                 {btPlayer::kAction_FullChargeRelease, btDoderUvedir::kStateDarkWave}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_TRUE(knight->RequestAction(c.action));
        EXPECT_EQ(knight->GetState().GetPendingState(), c.state);
    }
    btDoderUvedir* flyer = FlyingKnight();
    flyer->RequestAction(btPlayer::kAction_Attack);
    EXPECT_EQ(flyer->GetState().GetPendingState(), btDoderUvedir::kStateDigSlashAir);
    EXPECT_EQ(flyer->GetMoveBlockReason(btDoderUvedir::kStoneStrikeRow), 1) << "no dig in the air";
}

TEST_F(btDoderUvedirTest, FactoryNumberSixBuildsHim) {
    BattleManager::FighterSpawn spawn;
    spawn.characterIndex = btFighterFactory::kDarkDigger;
    spawn.bundle = tbSampleDoderFighter::kBundle;
    spawn.position = tbVector3(0, 1, 0);
    EXPECT_NE(dynamic_cast<btDoderUvedir*>(btFighterFactory::Create(&m_screen.Env(), spawn)), nullptr);
}

TEST_F(btDoderUvedirTest, ADigSpraysRocksThenKicksAClodAndTwoClodsRefuseAThird) {
    btDoderUvedir* knight = StandingFighter();
    Enter(knight, btDoderUvedir::kStateStoneStrike);
    Frame();
    ASSERT_TRUE(knight->AreRocksThrown());
    int32 rocks = 0;
    for (int32 i = 0; i < btDoderUvedir::kRockCount; ++i) rocks += knight->GetRock(i) ? 1 : 0;
    EXPECT_EQ(rocks, btDoderUvedir::kRockCount);
    EXPECT_GT(knight->GetDigTimer(), 0.3f);
    ASSERT_LT(FramesUntil(60, [&] { return knight->CountClods() == 1; }), 60);
    EXPECT_EQ(knight->GetRock(0), nullptr) << "the kick lets the rocks go";
    EXPECT_EQ(knight->GetChainKicks(), 1);
    auto* clod = static_cast<DirtProjectile*>(knight->GetObjectRefs().Get(btDoderUvedir::kClodGroup, 0));
    ASSERT_NE(clod, nullptr);
    EXPECT_EQ(clod->GetKind(), DirtProjectile::kKind_BattleDirt);
    EXPECT_NEAR(clod->GetVelocity().x, knight->ApplyFacing(btDoderUvedir::kKickSpeed), 0.5f) << "nothing held";
    EXPECT_GT(clod->GetVelocity().y, 20.0f) << "kicked up";
    EXPECT_EQ(clod->GetThrower(), knight);
    const auto* flash = clod->FindComponent<LightningFlashComponent>();
    ASSERT_NE(flash, nullptr) << "the clod darkens in a lightning strike";
    EXPECT_EQ(flash->GetSprite(), clod->GetAnim());
    ASSERT_LT(FramesUntil(120, [&] { return State(knight) == btPlayer::kStateIdle; }), 120);

    // A second dig while the first clod flies; then the two refuse a third.
    ASSERT_NE(DigOnce(knight), nullptr);
    EXPECT_EQ(knight->CountClods(), 2);
    ASSERT_LT(FramesUntil(120, [&] { return State(knight) == btPlayer::kStateIdle; }), 120);
    ASSERT_EQ(knight->CountClods(), 2);
    EXPECT_EQ(knight->GetMoveBlockReason(btDoderUvedir::kStoneStrikeRow), 1) << "only a weak computer tries";
    knight->RequestAction(btPlayer::kAction_Special);
    EXPECT_EQ(knight->GetState().GetPendingState(), btDoderUvedir::kStateFailedDig);
    Frame();
    EXPECT_STREQ(knight->GetAnim()->IsPlaying("dirtDigSlash") ? "dirtDigSlash" : "", "dirtDigSlash")
        << "frozen in the dig";
    EXPECT_EQ(knight->GetAnim()->GetSpeed(), 0.0f);
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) != btDoderUvedir::kStateFailedDig; }), 60) << "the shake ends";
    EXPECT_LE(knight->CountClods(), 2) << "and no clod came of it";
}

TEST_F(btDoderUvedirTest, TurningBeforeADigStartsTheChainAgain) {
    btDoderUvedir* knight = StandingFighter();
    ASSERT_NE(DigOnce(knight), nullptr);
    EXPECT_EQ(knight->GetChainKicks(), 1);
    FramesUntil(120, [&] { return State(knight) == btPlayer::kStateIdle; });
    Enter(knight, btPlayer::kStateAir);
    FramesUntil(60, [&] { return knight->IsOnGround(); });
    Enter(knight, btPlayer::kStateIdle);
    Enter(knight, btDoderUvedir::kStateStoneStrike);
    EXPECT_EQ(knight->GetChainKicks(), 0) << "coming from another state restarts the count";
}

TEST_F(btDoderUvedirTest, TheDiveBouncesByHitFlagsAndNotWith0x400) {
    const struct {
        uint32 flags;
        f32 speedY;
    } cases[] = {{0x40, 37.0f}, {0x10, 12.0f}, {0x22, 24.0f}, {0x40 | 0x400, -1.0f}, {0x0, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        btDoderUvedir* knight = FlyingKnight();
        Enter(knight, btDoderUvedir::kStateDive);
        ASSERT_LT(FramesUntil(60, [&] { return SpeedY(knight) < 0.0f; }), 60) << "the dive drops";
        knight->OnAttackLanded(nullptr, c.flags);
        if (c.speedY > 0.0f) {
            EXPECT_NEAR(SpeedY(knight), c.speedY, 1e-3f);
        } else {
            EXPECT_LT(SpeedY(knight), 0.0f) << "no bounce";
        }
        knight->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btDoderUvedirTest, TheDiveLandsInItsShakeWithTheAttackOff) {
    btDoderUvedir* knight = AddFighter(tbVector3(0, 6, 0));
    Frame();
    Enter(knight, btDoderUvedir::kStateDive);
    ASSERT_LT(FramesUntil(120, [&] { return State(knight) == btDoderUvedir::kStateDiveLanding; }), 120);
    Frame();
    EXPECT_FALSE(knight->GetCombat().IsAttackEnabled());
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) != btDoderUvedir::kStateDiveLanding; }), 60);
    EXPECT_TRUE(knight->GetCombat().IsAttackEnabled()) << "back on once the shake is over";
}

TEST_F(btDoderUvedirTest, TheDarkWaveThrowsOneBallPerSwing) {
    btDoderUvedir* knight = StandingFighter();
    Enter(knight, btDoderUvedir::kStateDarkWave);
    ASSERT_LT(FramesUntil(40, [&] { return knight->CountBalls() == 1; }), 40);
    // "proj_fire" stays set for two frames of the swing: still one ball.
    for (int32 i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(knight->CountBalls(), 1);
    auto* ball = static_cast<Projectile*>(knight->GetObjectRefs().Get(btDoderUvedir::kBallGroup, 0));
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->GetPosition().x, knight->GetPosition().x) << "thrown the way he faces";
}

TEST_F(btDoderUvedirTest, TheDodgeLetsOnlyTwoAttackTypesThroughAndNotesOnlyRealSlots) {
    btDoderUvedir* knight = StandingFighter();
    AttackData slash, grab;
    slash.SetType(5);
    grab.SetType(btDoderUvedir::kDodgePassType1);
    Enter(knight, btDoderUvedir::kStateDodge);
    EXPECT_EQ(knight->ComputeHitFlags(slash), 0u);
    EXPECT_GT(knight->GetDodgeBox().GetHalfExtentsRef().x, 0.5f) << "the dodge box is wider than the body";
    // Player indices outside the eight slots, and his own, are never noted.
    for (int32 index : {-1, 8, 99, knight->GetPlayerIndex()}) knight->RecordDodgeAttacker(index);
    for (int32 i = 0; i < 8; ++i) EXPECT_EQ(knight->GetDodgeAttacker(i), nullptr) << i;
    EXPECT_EQ(knight->GetDodgeAttacker(8), nullptr);
    ASSERT_LT(FramesUntil(120, [&] { return State(knight) != btDoderUvedir::kStateDodge; }), 120);
    EXPECT_EQ(knight->CountBalls(), 1) << "the dodge throws its ball too";
}

TEST_F(btDoderUvedirTest, TheDodgeHopCarriesHimBackAndForgetsTheRunHeCameFrom) {
    // Run right, then dodge: the hop's own speed takes him back to the left and friction runs it
    // down after he lands. The run's speed, left in place, would carry him on to the right
    // through the swing instead.
    btDoderUvedir* knight = StandingFighter();
    knight->SetScriptedInput(Player::kScripted_RightHeld, true);
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) == btPlayer::kStateRun; }), 60);
    for (int32 i = 0; i < 30; ++i) Frame();
    knight->SetScriptedInput(Player::kScripted_RightHeld, false);
    const f32 start = knight->GetPosition().x;
    Enter(knight, btDoderUvedir::kStateDodge);
    f32 previous = knight->GetPosition().x;
    bool onward = false;
    ASSERT_LT(FramesUntil(120,
                          [&] {
                              const f32 x = knight->GetPosition().x;
                              onward = onward || x > previous + 1e-4f;
                              previous = x;
                              return State(knight) != btDoderUvedir::kStateDodge;
                          }),
              120);
    EXPECT_FALSE(onward) << "never on the way he ran";
    EXPECT_LT(knight->GetPosition().x, start - 4.0f) << "the hop takes him back";
    for (int32 i = 0; i < 30; ++i) Frame();
    const f32 stopped = knight->GetPosition().x;
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(knight->GetPosition().x, stopped) << "and then he stands";
}

TEST_F(btDoderUvedirTest, TheDodgeNotesTheRivalWhoseShotReachesItsBox) {
    btDoderUvedir* knight = StandingFighter();
    auto* rival = new btDefaultFighter(&m_screen.Env(),
                                       GymFighterDef(tbVector3(8, 1, 0), -1.0f, tbSampleBattleGym::kFighterBundle, 1));
    m_screen.Env().AddActor(rival);
    m_screen.Env().AddPlayer(knight);
    m_screen.Env().AddPlayer(rival);
    g_sessionManager.SetPlayerCount(2);
    Frame();
    // A shot of the rival's hanging just in front of him.
    ProjectileParams params;
    params.anbPath = tbSampleDoderFighter::kBundle;
    params.animName = "darkWaveBall";
    params.attackMask = ~0u;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = 3.0f;
    params.attack = {1.0f, 10.0f, {0.5f, 1.0f, 0.0f}, 3, 5, 0.1f, 1.0f, 0};
    auto* shot = new Projectile(
        &m_screen.Env(), knight->GetPosition() + tbVector3(knight->ApplyFacing(0.8f), 0.0f, 0.0f), tbVector3(), params);
    shot->GetCombat().GetAttackData().SetPlayerIndex(rival->GetPlayerIndex());
    m_screen.Env().AddActor(shot);
    Enter(knight, btDoderUvedir::kStateDodge);
    Frame();
    EXPECT_EQ(knight->GetDodgeAttacker(1), rival);
    EXPECT_EQ(knight->GetDodgeAttacker(0), nullptr) << "never himself";
}

TEST_F(btDoderUvedirTest, UpTauntLoopsAfterItsIntroAndAFullChargeShowsAfterTheIdle) {
    EXPECT_TRUE(UpTauntLeadsInto(StandingFighter(), "tauntUpIntro", "tauntUp"));

    // Attack held in the idle: the charge fills, but the pose waits for the idle's 0.9 s.
    btDoderUvedir* charger = StandingFighter(tbVector3(8, 1, 0), 1);
    tbAnimComponent* pose = charger->GetAnim();
    pose->PlaySequence("idle", -1, 1.0f, true);
    charger->SetScriptedInput(Player::kScripted_AttackHeld, true);
    f32 idleTime = 0.0f;
    FramesUntil(240, [&] {
        if (pose->IsPlaying("idle")) idleTime = pose->GetSequenceTime();
        return pose->IsPlaying("charge");
    });
    ASSERT_TRUE(pose->IsPlaying("charge"));
    EXPECT_GE(idleTime, btDoderUvedir::kChargePoseAfter - 1.0f / 30.0f);
    EXPECT_GE(charger->GetCharge(), charger->GetChargeTime());
    // An attack starts the charge afresh.
    Enter(charger, btDoderUvedir::kStateDigSlash);
    EXPECT_LT(charger->GetCharge(), 0.05f);
}

}  // namespace

}  // namespace btDoderUvedirTests
