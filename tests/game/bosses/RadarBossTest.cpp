// The whip boss's set-up and combat: his health alone and in co-op, the answers his hits get by
// state, type and height, his own bolts bursting on him, the king's campaign's barrier that
// shocks the striker on the next update (and never one who left), the power-up threshold by
// campaign, the projectiles he jumps over, the swing anchor he picks, the pendulum's turning
// points and rope, the walls that break at most five times, and the whip he keeps and deletes;
// the king's campaign's two ball forms; the hub cameo in slow motion; his defeat by campaign
// (the king's level end, the challenge's held defeat, the crying gems, the recruit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RadarBoss.h"
#include "bosses/RadarWhip.h"
#include "data/tbFileReader.h"
#include "enemies/Projectile.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "render/tbShapeDraw.h"
#include "world/tbGameCamera.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleRadarBoss.h"
#include "world/tbEnv.h"

namespace RadarBossTests {

namespace {

using B = RadarBoss;

TEST(RadarBossRules, ProjectilesHeJumpsOver) {
    const struct {
        tbVector3 offset;
        bool facingRight, dodged;
    } rows[] = {
        {{3.0f, 0.0f, 0.0f}, true, true},    // in front, level
        {{-3.0f, 0.0f, 0.0f}, true, false},  // behind
        {{-3.0f, 0.0f, 0.0f}, false, true},  // in front of one facing left
        {{6.4f, 0.0f, 0.0f}, true, true},    // at the reach
        {{6.5f, 0.0f, 0.0f}, true, false},   // past it
        {{2.0f, -2.4f, 0.0f}, true, true},   // 2.4 below him
        {{2.0f, -2.5f, 0.0f}, true, false},  // lower
        {{2.0f, 1.6f, 0.0f}, true, true},    // 1.6 above him
        {{2.0f, 1.7f, 0.0f}, true, false},   // higher
    };
    for (const auto& r : rows) {
        EXPECT_EQ(B::IsDodged(r.offset, r.facingRight), r.dodged)
            << r.offset.x << ", " << r.offset.y << " facing right " << r.facingRight;
    }
}

TEST(RadarBossRules, SwingAnchorChoice) {
    const tbVector3 a(-10.0f, 8.0f, 0.0f), b(10.0f, 8.0f, 0.0f), near(4.0f, 8.0f, 0.0f);
    const struct {
        tbVector3 first, second;
        f32 x;
        bool right;
        f32 last;
        f32 chosenX;
    } rows[] = {
        {near, b, 0.0f, true, 0.0f, 4.0f},  // both in front: the nearer
        {b, near, 0.0f, true, 0.0f, 4.0f},
        {near, tbVector3(-4.0f, 8.0f, 0.0f), 0.0f, true, 0.0f, 4.0f},  // one in front
        {tbVector3(4.0f, 8.0f, 0.0f), tbVector3(4.0f, 9.0f, 0.0f), 0.0f, true, 0.0f, 4.0f},
        {a, b, 12.0f, true, 9.0f, 10.0f},  // neither: nearer to the last anchor
        {a, b, 12.0f, true, -9.0f, -10.0f},
        {a, b, 12.0f, true, 0.0f, -10.0f},  // a tie keeps the first
    };
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(B::ChooseAnchor(r.first, r.second, r.x, r.right, r.last).x, r.chosenX)
            << r.first.x << " " << r.second.x << " from " << r.x;
    }
    // Both in front at one distance: the second.
    EXPECT_FLOAT_EQ(B::ChooseAnchor(tbVector3(4.0f, 8.0f, 0.0f), tbVector3(4.0f, 9.0f, 0.0f), 0.0f, true, 0.0f).y,
                    9.0f);
}

TEST(RadarBossRules, JumpHoldAndDropAttack) {
    const struct {
        int32 reason;
        bool king;
        f32 hold;
    } holds[] = {{B::kJump_Back, false, 1.0f / 30.0f},
                 {B::kJump_Forward, true, 0.05f},
                 {B::kJump_Projectile, false, 1.0f / 30.0f},
                 {B::kJump_Swing, false, 2.0f / 15.0f},
                 {B::kJump_Swing, true, 2.0f / 15.0f}};
    for (const auto& h : holds) EXPECT_FLOAT_EQ(B::RiseHoldFor(h.reason, h.king), h.hold) << h.reason << " " << h.king;
    const struct {
        f32 vy, dx;
        bool drops;
    } drops[] = {{-2.0f, 16.0f, true},
                 {-1.9f, 0.0f, false},
                 {-2.0f, 16.1f, false},
                 {-5.0f, -30.0f, true}};  // from the target's left side dx is always below 16
    for (const auto& d : drops) EXPECT_EQ(B::TakesDropAttack(d.vy, d.dx), d.drops) << d.vy << " " << d.dx;
}

class RadarBossTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_playerType = g_saveSlot.uPlayerType;
        m_dialogueFlags = g_saveSlot.uDialogueFlags;
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uDialogueFlags = 0;
        std::string error;
        m_kit.reset(new EnemyTestKit(true, 0));
        ASSERT_TRUE(tbSampleRadarBoss::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbFileReader::IsAvailable(RadarBoss::kBundle));
    }
    void TearDown() override {
        m_kit.reset();
        g_saveSlot.uPlayerType = m_playerType;
        g_saveSlot.uDialogueFlags = m_dialogueFlags;
    }
    RadarBoss* Make(uint32 campaign, const tbVector3& at = tbVector3(4.0f, 3.0f, 0.0f)) {
        g_saveSlot.uPlayerType = campaign;
        m_boss = m_kit->Spawn<RadarBoss>({}, at);
        return m_boss;
    }
    int32 CountShots() {
        tbActor* found[32];
        return int32(m_kit->ScreenEnv()->FindActorsByType(32, found, Projectile::kTypeKey));
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    RadarBoss* m_boss = nullptr;
    uint32 m_playerType = 0, m_dialogueFlags = 0;
};

TEST_F(RadarBossTest, SetUpHealthVariantAndWhip) {
    Make(0);
    EXPECT_FLOAT_EQ(m_boss->GetCombat().GetMaxHealth(), 20.0f);
    EXPECT_FALSE(m_boss->IsKingVariant());
    EXPECT_FALSE(m_boss->HasQuickIntro());
    EXPECT_EQ(m_boss->GetStateComponent().GetPendingState(), B::kState_Wait);
    EXPECT_FLOAT_EQ(m_boss->GetBoltTimer(), -1.0f) << "no bolts fall before the power-up";
    EXPECT_EQ(m_boss->GetWallBreaks(), 1);
    ASSERT_NE(m_boss->GetWhip(), nullptr);
    EXPECT_NE(m_boss->GetPhysicsCharacter(), nullptr);

    // The whip is his alone: no screen holds it (a screen's deletion on top of his would free
    // it twice), and his deletion takes it along.
    tbActorWatch whip(m_boss->GetWhip());
    tbActorWatch boss(m_boss);
    m_boss->SetFlag(0);
    m_kit->Frames(1);
    EXPECT_TRUE(boss.IsDeleted());
    EXPECT_TRUE(whip.IsDeleted());

    // A slot that saw him before starts the fight short.
    g_saveSlot.uDialogueFlags = 0x4000;
    EXPECT_TRUE(Make(3)->HasQuickIntro());
    EXPECT_TRUE(m_boss->IsKingVariant());
}

TEST_F(RadarBossTest, HitFlagsByStateTypeAndHeight) {
    Make(0);
    const tbVector3 at = m_boss->GetPosition();
    const struct {
        int32 state, type;
        f32 above;
        uint32 flags;
    } rows[] = {
        {B::kState_PowerUp, 4, 0.0f, 70}, {B::kState_Beaten, 12, 0.0f, 70},  // untouchable
        {B::kState_Wait, 12, 0.0f, 6},    {B::kState_Swing, 12, 0.0f, 6},    // his own bolts
        {B::kState_WhipIdle, 4, 0.0f, 6}, {B::kState_Run, 4, 0.0f, 6},
        {B::kState_Run, 40, 0.5f, 6},     {B::kState_WhipIdle, 19, 3.2f, 10},
    };
    for (const auto& r : rows) {
        m_boss->GetStateComponent().ForceState(r.state, true);
        AttackData blow = EnemyTestKit::Blow(r.type, at + tbVector3(1.0f, r.above, 0.0f));
        EXPECT_EQ(m_boss->GetHitFlags(blow), r.flags) << "state " << r.state << " type " << r.type;
    }
    // Below those heights, or in other states, the enemy's own answer stands.
    m_boss->GetStateComponent().ForceState(B::kState_Run, true);
    AttackData low40 = EnemyTestKit::Blow(40, at + tbVector3(1.0f, 0.3f, 0.0f));
    AttackData low19 = EnemyTestKit::Blow(19, at + tbVector3(1.0f, 3.1f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_Jump, true);
    AttackData air4 = EnemyTestKit::Blow(4, at);
    m_boss->GetStateComponent().ForceState(B::kState_Run, true);
    const uint32 enemy40 = m_boss->EnemyEntity::GetHitFlags(low40);
    EXPECT_EQ(m_boss->GetHitFlags(low40), enemy40);
    EXPECT_EQ(m_boss->GetHitFlags(low19), m_boss->EnemyEntity::GetHitFlags(low19));
    m_boss->GetStateComponent().ForceState(B::kState_Jump, true);
    EXPECT_EQ(m_boss->GetHitFlags(air4), m_boss->EnemyEntity::GetHitFlags(air4));
}

TEST_F(RadarBossTest, HisOwnBoltBurstsIntoFourOutsideTheKingsCampaign) {
    Make(0);
    const int32 before = CountShots();
    m_boss->OnInvulnerabilityHit(EnemyTestKit::Blow(B::kBoltAttackType, m_boss->GetPosition()));
    EXPECT_EQ(CountShots() - before, 4);
    EXPECT_FLOAT_EQ(m_boss->GetLightFlashTime(), 0.4f);
    EXPECT_FLOAT_EQ(m_boss->GetBarrierTime(), 0.0f);
    m_boss->SpawnGroundBolts(false);
    EXPECT_EQ(CountShots() - before, 6) << "a landing sends one bolt each way along the floor";
}

TEST_F(RadarBossTest, TheBarrierShocksTheStrikerOnTheNextUpdateButNeverOneWhoLeft) {
    TestHero* hero = m_kit->AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    Make(3);
    // In the fight, past the intro that holds the heroes.
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    const int32 before = CountShots();
    m_boss->OnInvulnerabilityHit(EnemyTestKit::Blow(B::kBoltAttackType, m_boss->GetPosition()));
    EXPECT_FLOAT_EQ(m_boss->GetBarrierTime(), 1.0f);
    EXPECT_EQ(CountShots(), before) << "in the king's campaign the bolt raises the barrier instead";

    AttackData strike = EnemyTestKit::Blow(35, hero->GetPosition());
    strike.SetPlayerIndex(hero->GetPlayerIndex());
    m_boss->GetHitFlags(strike);
    EXPECT_EQ(m_boss->GetShockedPlayer(), hero);
    const f32 health = hero->GetCombat().GetHealth();
    m_kit->Frames(1);
    EXPECT_EQ(m_boss->GetShockedPlayer(), nullptr);
    EXPECT_LT(hero->GetCombat().GetHealth(), health) << "the striker is shocked, once";

    // A striker removed before the next update is forgotten, not touched: once his hurt has
    // passed, a new bolt raises the barrier again.
    for (int32 i = 0; i < 60 * 4 && hero->GetCombat().TestHit(m_boss->GetCombat().GetAttackData(), 0) == 0; ++i) {
        m_kit->Frames(1);
        m_boss->GetCombat().GetAttackData().RenewId();
    }
    m_boss->OnInvulnerabilityHit(EnemyTestKit::Blow(B::kBoltAttackType, m_boss->GetPosition()));
    m_boss->GetHitFlags(strike);
    ASSERT_EQ(m_boss->GetShockedPlayer(), hero);
    delete hero;
    EXPECT_EQ(m_boss->GetShockedPlayer(), nullptr);
    m_kit->Frames(1);

    // Without a barrier, a strike names nobody.
    m_boss->GetHitFlags(strike);
    m_kit->RunFor(1.1f);
    AttackData late = EnemyTestKit::Blow(35, m_boss->GetPosition());
    late.SetPlayerIndex(0);
    m_boss->GetHitFlags(late);
    EXPECT_EQ(m_boss->GetShockedPlayer(), nullptr);
}

TEST_F(RadarBossTest, PowerUpThresholdByCampaign) {
    const struct {
        uint32 campaign;
        f32 fraction;
        bool powers;
    } rows[] = {{0, 0.55f, false}, {0, 0.5f, true}, {1, 0.45f, true}, {3, 0.45f, false}, {3, 0.4f, true}};
    for (const auto& r : rows) {
        Make(r.campaign);
        CombatCore& core = m_boss->GetCombat();
        core.SetHealth(core.GetMaxHealth() * r.fraction);
        m_boss->CheckPhase();
        EXPECT_EQ(m_boss->GetStateComponent().GetPendingState() == B::kState_PowerUp, r.powers)
            << "campaign " << r.campaign << " at " << r.fraction;
    }
}

TEST_F(RadarBossTest, HeJumpsOnlyOverTheListedProjectilesInFrontOfHim) {
    Make(0);
    m_kit->Frames(1);
    m_boss->FaceRight();
    const struct {
        int32 type;
        f32 dx;
        bool jumps;
    } rows[] = {{184, 3.0f, true}, {225, 3.0f, true}, {152, -3.0f, false}, {151, 3.0f, false}, {186, 7.0f, false}};
    for (const auto& r : rows) {
        auto* shot = new tbActor(m_kit->ScreenEnv(), nullptr);
        shot->SetTypeKey(r.type);
        shot->SetPosition(m_boss->GetPosition() + tbVector3(r.dx, 0.0f, 0.0f));
        m_kit->ScreenEnv()->AddActor(shot);
        m_boss->GetStateComponent().SetState(B::kState_Run, true);
        m_boss->JumpOverProjectiles();
        EXPECT_EQ(m_boss->GetStateComponent().GetPendingState() == B::kState_Jump, r.jumps) << r.type << " at " << r.dx;
        if (r.jumps) {
            EXPECT_EQ(m_boss->GetJumpReason(), B::kJump_Projectile);
        }
        delete shot;
    }
}

TEST_F(RadarBossTest, ThePendulumTurnsPastFortyDegreesOnAFixedRope) {
    Make(0);
    m_kit->Frames(1);
    const tbVector3 anchor(0.0f, 14.0f, 0.0f);
    m_boss->SwingAnchor() = anchor;
    m_boss->SetRoomCenter(tbVector3(0.0f, 3.0f, 0.0f));
    // Straight below the anchor: the swing's start takes its angle from there.
    const tbVector3 below = anchor + tbVector3(0.0f, -B::kRopeLength, 0.0f);
    m_boss->SetPosition(below);
    m_boss->GetPhysicsCharacter()->SetPosition(below);
    m_boss->GetStateComponent().SetState(B::kState_Swing, true);
    m_kit->Frames(1);
    EXPECT_NEAR(std::fabs(m_boss->SwingAngle()), 3.14159265f, 0.05f);
    ASSERT_TRUE(m_boss->GetWhip()->IsShown()) << "the whip reaches for the anchor";
    int32 turns = 0;
    f32 lastDir = m_boss->SwingDir();
    for (int32 i = 0; i < 240 && turns < 2; ++i) {
        const f32 before = m_boss->SwingSpeed();
        m_kit->Frames(1);
        const tbVector3 p = m_boss->GetPosition();
        ASSERT_NEAR(std::hypot(p.x - anchor.x, p.y - anchor.y), B::kRopeLength, 1e-3f);
        if (m_boss->SwingDir() != lastDir) {
            ++turns;
            lastDir = m_boss->SwingDir();
            // The turn cuts the speed by a quarter before the new pull.
            const f32 dt = m_boss->GetStateComponent().GetDeltaTime();
            EXPECT_NEAR(m_boss->SwingSpeed(), before * 0.75f + lastDir * 12.0f * dt, 1e-3f);
        }
        ASSERT_LE(std::fabs(m_boss->SwingSpeed()), 3.6f + 1e-4f);
    }
    EXPECT_EQ(turns, 2);
}

TEST_F(RadarBossTest, WallsBreakOnlyInTheKingsCampaignAndAtMostFiveTimes) {
    Make(0);
    m_boss->BreakNextWall();
    EXPECT_EQ(m_boss->GetWallBreaks(), 1) << "only the king's campaign's arena breaks";
    Make(3);
    for (int32 landing = 1; landing <= 8; ++landing) m_boss->BreakNextWall();
    EXPECT_EQ(m_boss->GetWallBreaks(), B::kMaxWallBreaks) << "the sixth and later landings break nothing";
}

TEST_F(RadarBossTest, TheBustInTakesTheMarkerForTheZeroPosition) {
    RadarBoss* boss = RadarBoss::SpawnBustIn(tbVector3(3.0f, 2.0f, 0.0f));
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->GetPosition().x, 3.0f);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_CameoHidden);
}

TEST_F(RadarBossTest, TheQuickIntroLocksTheArenaAndStartsTheFight) {
    g_saveSlot.uDialogueFlags = 0x4000;
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(0, tbVector3(6.0f, 3.0f, 0.0f));
    std::vector<int32> frames = {m_boss->GetStateComponent().GetPendingState()};
    for (int32 i = 0; i < 60 * 6 && m_boss->GetState() != B::kState_Run; ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
    }
    // The fight start passes in the frame it is entered: it asks for the run at once.
    const std::vector<int32> path = {B::kState_Wait, B::kState_ArenaLock, B::kState_Ready, B::kState_Run};
    EXPECT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    // The arena lock still waits its second with the quick intro, and the ready state 2.4 s.
    int32 lock = 0, ready = 0;
    for (int32 s : frames) {
        lock += s == B::kState_ArenaLock;
        ready += s == B::kState_Ready;
    }
    EXPECT_NEAR(lock / 60.0f, 1.0f, 0.05f);
    EXPECT_NEAR(ready / 60.0f, 2.4f, 0.05f);
    EXPECT_NE(g_saveSlot.uDialogueFlags & 0x4000u, 0u);
}

TEST_F(RadarBossTest, AJumpHoldsItsRiseAndTheWhipStrikesOnlyBeforeTheActiveFrame) {
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(0, tbVector3(6.0f, 3.0f, 0.0f));
    m_kit->Frames(2);
    m_boss->GetStateComponent().SetState(B::kState_Jump, true);
    m_kit->Frames(1);
    ASSERT_EQ(m_boss->GetState(), B::kState_Jump);
    EXPECT_FLOAT_EQ(m_boss->GetRiseHoldTime(), 1.0f / 30.0f);

    m_boss->GetStateComponent().SetState(B::kState_WhipAttack, true);
    m_kit->Frames(1);
    tbAnimComponent* anim = m_boss->GetAnim();
    ASSERT_NE(anim, nullptr);
    int32 whipFrames = 0;
    for (int32 i = 0; i < 40 && m_boss->GetState() == B::kState_WhipAttack; ++i) {
        const int32 next = anim->PeekFrameAfter(1.0f / 60.0f);
        m_kit->Frames(1);
        if (m_boss->GetState() != B::kState_WhipAttack) break;
        const f32 timeout = m_boss->GetCombat().GetAttackData().GetDef().m_damageTimeout;
        const bool whip = timeout == B::kWhipAttack.m_damageTimeout;
        whipFrames += whip;
        EXPECT_EQ(whip, anim->HasNode("active", next) || anim->HasNode("active", anim->PeekFrameAfter(0.0f)))
            << "frame " << i;
    }
    EXPECT_GT(whipFrames, 0) << "the lash frame carries the whip attack";
}

TEST_F(RadarBossTest, ThePowerUpStartsTheFallingBoltsOnceAndFlashesOnlyAfterItsFirstMoments) {
    EXPECT_FLOAT_EQ(B::FlashStepFor(false), 0.1f);
    EXPECT_FLOAT_EQ(B::FlashStepFor(true), 0.2f);
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(0, tbVector3(6.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    m_boss->GetCombat().SetHealth(m_boss->GetCombat().GetMaxHealth() * 0.5f);
    m_kit->Frames(1);
    ASSERT_EQ(m_boss->GetState(), B::kState_PowerUp);
    std::vector<int32> frames;
    f32 firstChange = -1.0f;
    uint8 index = m_boss->GetFlashColorIndex();
    for (int32 i = 0; i < 60 * 8 && m_boss->GetState() == B::kState_PowerUp; ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
        if (m_boss->GetBoltTimer() >= 0.0f && firstChange < 0.0f && m_boss->GetFlashColorIndex() != index &&
            m_boss->GetFlashColorIndex() != 2) {
            firstChange = m_boss->GetStateComponent().GetTimeInState();
        }
        index = m_boss->GetFlashColorIndex();
    }
    EXPECT_EQ(m_boss->GetState(), B::kState_Run) << StateTrace::Text(frames);
    EXPECT_GE(m_boss->GetBoltTimer(), 0.0f) << "the bolts keep falling from the power-up on";
    EXPECT_GT(firstChange, 0.8f) << "the flash holds its colour for the first 0.8 s";
    // Once powered, the threshold asks for nothing more.
    m_boss->CheckPhase();
    EXPECT_NE(m_boss->GetStateComponent().GetPendingState(), B::kState_PowerUp);

    // The next bolt falls from the view's top and keeps above him as he runs.
    tbActor* bolt = nullptr;
    const f32 top = m_boss->GetPosition().y + 4.0f;
    for (int32 i = 0; i < 60 * 3 && !bolt; ++i) {
        m_kit->Frames(1);
        tbActor* found[32];
        const uint32 n = m_kit->ScreenEnv()->FindActorsByType(32, found, Projectile::kTypeKey);
        for (uint32 k = 0; k < n && !bolt; ++k) {
            if (found[k]->GetPosition().y > top) bolt = found[k];
        }
    }
    ASSERT_NE(bolt, nullptr);
    tbActorWatch falling(bolt);
    for (int32 i = 0; i < 4 && !falling.IsDeleted(); ++i) {
        // Wherever he goes meanwhile.
        const tbVector3 to = m_boss->GetPosition() + tbVector3(1.5f, 0.0f, 0.0f);
        m_boss->SetPosition(to);
        m_boss->GetPhysicsCharacter()->SetPosition(to);
        m_kit->Frames(1);
        if (falling.IsDeleted()) break;
        EXPECT_NEAR(bolt->GetPosition().x, m_boss->GetPosition().x, 0.2f) << "frame " << i;
    }
}

TEST_F(RadarBossTest, TheFightLoopRunsJumpsAndWhipsAndABeatenBossDies) {
    // The room's own walls, inside the screen's.
    m_kit->AddSolid(-20.0f, -17.6f, 0.0f, 12.0f);
    m_kit->AddSolid(17.6f, 20.0f, 0.0f, 12.0f);
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(0, tbVector3(6.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_Run);
    std::vector<int32> frames;
    for (int32 i = 0; i < 60 * 12; ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
    }
    const std::vector<int32> path = StateTrace::Path(frames);
    auto saw = [&](int32 state) { return std::find(path.begin(), path.end(), state) != path.end(); };
    EXPECT_TRUE(saw(B::kState_Jump)) << StateTrace::Text(frames);
    EXPECT_TRUE(saw(B::kState_Fall)) << StateTrace::Text(frames);
    EXPECT_TRUE(saw(B::kState_WhipAttack)) << StateTrace::Text(frames);
    EXPECT_GT(path.size(), 6u) << "he keeps moving: " << StateTrace::Text(frames);
    const tbVector3 p = m_boss->GetPosition();
    EXPECT_TRUE(std::fabs(p.x) < 20.0f && p.y > -2.0f && p.y < 14.0f) << p.x << ", " << p.y;

    tbActorWatch watch(m_boss);
    m_boss->GetCombat().SetHealth(0.5f);
    m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, m_boss->GetPosition(), 1.0f, 5.0f), 0);
    m_kit->RunFor(0.5f);
    EXPECT_TRUE(watch.IsDeleted() || m_boss->GetCombat().IsDead());
}

TEST(RadarBossRules, BallReboundsAndTearSides) {
    const struct {
        uint32 bounces;
        f32 speed;
    } rows[] = {{0, 32.0f}, {1, 32.0f}, {2, 24.0f}, {3, 24.0f}, {4, 22.0f}, {9, 22.0f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(B::BallBounceSpeed(r.bounces), r.speed) << r.bounces;
    // The first of the eight gems leaves seven: thrown left, then right, and so on.
    for (uint32 left = 0; left < 8; ++left) EXPECT_FLOAT_EQ(B::TearSide(left), (left & 1u) ? -1.0f : 1.0f) << left;
}

/// The boss beaten: health gone, his death runs from the next frame.
void RadarBossKill(RadarBoss* boss) {
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 5.0f), 0);
}

class RadarBossScenesTest : public RadarBossTest {
protected:
    void Walls() {
        m_kit->AddSolid(-20.0f, -17.6f, 0.0f, 40.0f);
        m_kit->AddSolid(17.6f, 20.0f, 0.0f, 40.0f);
    }
    /// Plays until the boss is in `state` (or `seconds` have passed); the states seen.
    std::vector<int32> RunUntil(int32 state, f32 seconds) {
        std::vector<int32> frames;
        for (int32 i = 0; i < int32(seconds * 60.0f) && m_boss->GetState() != state; ++i) {
            m_kit->Frames(1);
            frames.push_back(m_boss->GetState());
        }
        return frames;
    }
    int32 CountGems() {
        tbActor* found[32];
        return int32(m_kit->ScreenEnv()->FindActorsByType(32, found, RirozudoPickup::kTypeKey));
    }
};

TEST_F(RadarBossScenesTest, TheBouncingBallReboundsLowerEachTimeAndRollsOutAfterSixSeconds) {
    Walls();
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(3, tbVector3(6.0f, 3.0f, 0.0f));
    m_kit->Frames(2);
    m_boss->SetRoomCenter(tbVector3(0.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().SetState(B::kState_BounceBall, true);
    std::vector<f32> rebounds;
    std::vector<int32> frames;
    uint32 bounces = 0;
    f32 minX = 100.0f, maxX = -100.0f;
    for (int32 i = 0; i < 60 * 10 && m_boss->GetState() != B::kState_Run; ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
        minX = std::min(minX, m_boss->GetPosition().x);
        maxX = std::max(maxX, m_boss->GetPosition().x);
        if (m_boss->GetState() == B::kState_BounceBall && m_boss->GetBounceCount() != bounces) {
            bounces = m_boss->GetBounceCount();
            rebounds.push_back(m_boss->GetVelocity().y);
        }
    }
    const std::vector<int32> path = {B::kState_BounceBall, B::kState_BallOutro, B::kState_Run};
    EXPECT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    int32 ballFrames = 0;
    for (int32 s : frames) ballFrames += s == B::kState_BounceBall;
    EXPECT_GT(ballFrames / 60.0f, 6.0f) << "the ball bounces for six seconds";
    ASSERT_GE(rebounds.size(), 4u);
    for (size_t i = 0; i < rebounds.size(); ++i) {
        // Read after the frame's physics step: gravity has taken one frame's speed.
        EXPECT_NEAR(rebounds[i], B::BallBounceSpeed(uint32(i)), 1.0f) << "bounce " << i;
    }
    EXPECT_TRUE(minX > -17.6f && maxX < 17.6f) << "the walls turn the ball: " << minX << " to " << maxX;
    EXPECT_FLOAT_EQ(m_boss->GetVelocity().x, 0.0f) << "the roll-out ends standing";
}

TEST_F(RadarBossScenesTest, TheAirBallRicochetsThenLandsInTheDropAttack) {
    Walls();
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(3, tbVector3(0.0f, 3.0f, 0.0f));
    m_kit->Frames(2);
    m_boss->SetRoomCenter(tbVector3(0.0f, 0.0f, 0.0f));
    m_boss->FaceRight();
    m_boss->GetStateComponent().SetState(B::kState_AirBall, true);
    std::vector<int32> frames;
    int32 turnsX = 0, turnsY = 0;
    tbVector3 last(25.0f, 25.0f, 0.0f);
    for (int32 i = 0; i < 60 * 9 && m_boss->GetState() != B::kState_Run; ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
        const tbVector3 v = m_boss->GetMoveVector();
        if (m_boss->GetState() != B::kState_AirBall || v.x == 0.0f) continue;
        turnsX += (v.x > 0.0f) != (last.x > 0.0f);
        turnsY += (v.y > 0.0f) != (last.y > 0.0f);
        ASSERT_FLOAT_EQ(std::fabs(v.x), 25.0f);
        ASSERT_FLOAT_EQ(std::fabs(v.y), 25.0f);
        last = v;
    }
    const std::vector<int32> path = {B::kState_AirBall, B::kState_AirBallOutro, B::kState_DropAttack, B::kState_Run};
    EXPECT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    EXPECT_GT(turnsX, 0) << "the walls turn it";
    EXPECT_GT(turnsY, 1) << "the floor and the view's top turn it";
}

TEST_F(RadarBossScenesTest, TheCameoRunsInSlowMotionUntilItsBurstHasPassedThenHandsTheHubBack) {
    TestHero* hero = m_kit->AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    // High in the air, as at the hub's window.
    m_boss = RadarBoss::SpawnBustIn(tbVector3(4.0f, 8.0f, 0.0f));
    ASSERT_NE(m_boss, nullptr);
    tbActorWatch watch(m_boss);
    gkEnv& screen = m_kit->Env();
    std::vector<int32> frames;
    f32 slowUntil = -1.0f, lastSlowTime = -1.0f;
    bool lockedInBurst = true;
    for (int32 i = 0; i < 60 * 30 && !watch.IsDeleted(); ++i) {
        m_kit->Frames(1);
        if (watch.IsDeleted()) break;
        frames.push_back(m_boss->GetState());
        if (m_boss->GetState() != B::kState_CameoBurst) continue;
        const f32 t = m_boss->GetStateComponent().GetTimeInState();
        lockedInBurst = lockedInBurst && !hero->IsInputEnabled();
        if (screen.GetSpeedFactor() < 1.0f) {
            EXPECT_FLOAT_EQ(screen.GetSpeedFactor(), B::kCameoSlowMotion);
            lastSlowTime = t;
        } else if (slowUntil < 0.0f) {
            slowUntil = t;
        }
    }
    ASSERT_TRUE(watch.IsDeleted()) << StateTrace::Text(frames);
    std::vector<int32> path;
    for (int32 s = B::kState_CameoHidden; s <= B::kState_CameoGone; ++s) path.push_back(s);
    EXPECT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    // The factor comes back on the first frame whose burst clock passes 0.8 x 0.15.
    EXPECT_LE(lastSlowTime, 0.8f * B::kCameoSlowMotion);
    EXPECT_GT(slowUntil, 0.8f * B::kCameoSlowMotion);
    EXPECT_LT(slowUntil, 0.8f * B::kCameoSlowMotion + 0.02f);
    EXPECT_FLOAT_EQ(screen.GetSpeedFactor(), 1.0f);
    EXPECT_TRUE(lockedInBurst) << "the heroes are held through the burst";
    EXPECT_TRUE(hero->IsInputEnabled()) << "the hub is handed back";
    EXPECT_NE(g_saveSlot.uDialogueFlags & B::kDialogue_RadarSeen, 0u) << "a later fight starts short";
    EXPECT_NE(g_saveSlot.uDialogueFlags & B::kDialogue_RadarPosed, 0u);
}

TEST_F(RadarBossScenesTest, TheKingsDefeatEndsTheLevelWithoutTalk) {
    m_kit->AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    const uint32 encounters = g_saveSlot.uMapEncounterFlags;
    g_saveSlot.uMapEncounterFlags = 0;
    Make(3, tbVector3(4.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    RadarBossKill(m_boss);
    std::vector<int32> frames;
    for (int32 i = 0; i < 60 * 30 && !m_kit->Env().IsStageClearRequested(); ++i) {
        m_kit->Frames(1);
        frames.push_back(m_boss->GetState());
    }
    EXPECT_EQ(StateTrace::Path(frames).back(), B::kState_Defeated) << StateTrace::Text(frames);
    EXPECT_GT(m_boss->GetStateComponent().GetTimeInState(), 7.0f);
    EXPECT_TRUE(m_kit->Env().IsStageClearRequested());
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & B::kEncounter_RadarBeaten, 0u);
    g_saveSlot.uMapEncounterFlags = encounters;
}

TEST_F(RadarBossScenesTest, AChallengesBeatenBossIsHeldInHisDefeatWithTheHeroesGathered) {
    m_kit.reset();
    m_kit.reset(new EnemyTestKit(true, gkEnv::kMode_Challenge));
    m_kit->AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    Make(0, tbVector3(4.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    RadarBossKill(m_boss);
    std::vector<int32> frames = RunUntil(-1, 20.0f);
    EXPECT_EQ(StateTrace::Path(frames).back(), B::kState_Defeated) << StateTrace::Text(frames);
    EXPECT_GT(m_boss->GetStateComponent().GetTimeInState(), 8.0f);
    EXPECT_TRUE(m_boss->IsPlayersGathered());
    EXPECT_FALSE(m_kit->Env().IsStageClearRequested());
}

TEST_F(RadarBossScenesTest, StruckWhileCryingHeThrowsOutEightGemsAtMostAlternatingSides) {
    TestHero* hero = m_kit->AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    Make(2, tbVector3(4.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    RadarBossKill(m_boss);
    std::vector<int32> frames = RunUntil(B::kState_Beaten, 30.0f);
    const std::vector<int32> path = {B::kState_Death, B::kState_Defeated, B::kState_Crying, B::kState_Beaten};
    ASSERT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    m_kit->Frames(30);
    EXPECT_EQ(CountGems(), 0) << "no gems until he is struck";
    EXPECT_TRUE(hero->IsInputEnabled());

    std::vector<f32> sides;
    for (int32 hit = 0; hit < 2; ++hit) {
        // His core answers the blow as one it cannot hurt, and the answer makes him cry.
        AttackData blow = EnemyTestKit::Blow(5, m_boss->GetPosition());
        blow.RenewId();
        m_boss->GetCombat().ReceiveHit(blow, 0);
        EXPECT_FLOAT_EQ(m_boss->GetCryTime(), 2.0f);
        EXPECT_FLOAT_EQ(m_boss->GetAnim()->GetSpeed(), 2.0f) << "he cries faster";
        for (int32 i = 0; i < 60 * 3; ++i) {
            const uint8 before = m_boss->GetTearsLeft();
            const tbVector3 eye = m_boss->GetPosition() + m_boss->MakeFacingVector(0.8f, 0.0f);
            m_kit->Frames(1);
            if (m_boss->GetTearsLeft() == before) continue;
            tbActor* found[32];
            const uint32 n = m_kit->ScreenEnv()->FindActorsByType(32, found, RirozudoPickup::kTypeKey);
            ASSERT_GT(n, 0u);
            sides.push_back(found[n - 1]->GetPosition().x < eye.x ? -1.0f : 1.0f);
        }
        EXPECT_FLOAT_EQ(m_boss->GetAnim()->GetSpeed(), 1.0f) << "the fast crying ends";
    }
    EXPECT_EQ(m_boss->GetTearsLeft(), 0);
    ASSERT_EQ(sides.size(), size_t(B::kTearCount)) << "eight gems in all, however often he is struck";
    for (size_t i = 0; i < sides.size(); ++i) EXPECT_FLOAT_EQ(sides[i], (i % 2 == 0) ? -1.0f : 1.0f) << "gem " << i;

    // A hero walking to the edge of the view ends the level.
    EXPECT_FALSE(m_kit->Env().IsStageClearRequested());
    tbShape view;
    m_kit->Env().GetGameCamera()->GetViewBounds(view);
    hero->SetPosition(tbVector3(view.GetMin().x + 1.0f, hero->GetPosition().y, 0.0f));
    m_kit->Frames(1);
    EXPECT_TRUE(m_kit->Env().IsStageClearRequested());
}

TEST_F(RadarBossScenesTest, TheAlchemistTalksToHimAndRecruitsHimInANewLook) {
    m_kit->AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    Make(1, tbVector3(4.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().ForceState(B::kState_WhipIdle);
    m_kit->Frames(2);
    m_boss->SetRoomCenter(tbVector3(0.0f, 3.0f, 0.0f));
    RadarBossKill(m_boss);
    std::vector<int32> frames = RunUntil(B::kState_Beaten, 30.0f);
    const std::vector<int32> path = {B::kState_Death, B::kState_Defeated, B::kState_GetUp, B::kState_Beaten};
    ASSERT_EQ(StateTrace::Path(frames), path) << StateTrace::Text(frames);
    m_kit->Frames(1);
    ASSERT_NE(m_boss->GetRecruitTalk(), nullptr) << "beaten he can be talked to";

    m_boss->GetStateComponent().SetState(B::kState_Recruit);
    frames = RunUntil(B::kState_NewLook, 6.0f);
    ASSERT_EQ(m_boss->GetState(), B::kState_NewLook) << StateTrace::Text(frames);
    m_kit->Frames(1);
    EXPECT_NEAR(m_boss->GetPosition().x, 4.8f, 0.1f);
    tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetPosition().x, -4.8f, 0.8f);
    EXPECT_NE(g_saveSlot.uDialogueFlags & B::kDialogue_RadarPosed, 0u);
    EXPECT_TRUE(m_boss->GetAnim()->IsPlaying("idle"));
}

TEST_F(RadarBossScenesTest, ThePowerUpOutlinesTheViewInTheFlashColour) {
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    Make(0, tbVector3(6.0f, 3.0f, 0.0f));
    m_boss->GetStateComponent().SetState(B::kState_PowerUp, true);
    m_kit->Frames(1);
    ASSERT_EQ(m_boss->GetState(), B::kState_PowerUp);
    ASSERT_NE(m_boss->GetOutline(), nullptr);
    int32 outlined = 0;
    for (int32 i = 0; i < 60 * 8 && m_boss->GetState() == B::kState_PowerUp; ++i) {
        m_kit->Frames(1);
        if (m_boss->GetAnim()->IsPlaying("powerUpIdle")) outlined += m_boss->GetOutline()->GetDrawnLineVertCount() == 8;
    }
    EXPECT_GT(outlined, 0) << "four edges a frame while he stands powered";
    m_kit->Frames(2);
    EXPECT_EQ(m_boss->GetOutline()->GetDrawnLineVertCount(), 0) << "gone once the power-up is over";
}

}  // namespace

}  // namespace RadarBossTests
