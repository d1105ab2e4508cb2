#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuCapeProj.h"
#include "heroes/FairyFollower.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameManager.h"
#include "objects/TornadoWarp.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "tbSampleCardHouse.h"

namespace DoroDoduzuBladesTests {

using K = DoroDoduzu;

/// A bare level object of an entity type the king's landings answer to.
class LandingTarget : public tbActor {
public:
    LandingTarget(tbEnv* env, const tbVector3& at, int32 type) : tbActor(env, nullptr) {
        SetTypeKey(type);
        SetPosition(at);
    }
};

/// The whirlwinds' art (the card house's figure bundles).
void WriteWhirlwindArt() {
    std::string error;
    ASSERT_TRUE(tbSampleCardHouse::WriteBundles(".", &error)) << error;
}

/// Runs until the king leaves `state` or `limit` frames pass; the frames run.
int32 RunWhile(KingTestGym& gym, K* king, int32 state, int32 limit) {
    int32 n = 0;
    while (n < limit && king->GetPlayerState() == state) {
        gym.Frames(1);
        ++n;
    }
    return n;
}

TEST(DoroDoduzuBladesTest, ALandedSpinPicksItsLandingByTheStruckTypeStateAndFlags) {
    const struct {
        int32 state, type;
        uint32 flags;
        bool falling;
        uint32 defense;
        int32 expected;
    } cases[] = {
        {K::kState_SpinBounce, 371, 0, true, 0, K::kState_Drill},
        {K::kState_SpecialBounce, 371, 0, true, 0, K::kState_Drill},
        {K::kState_SpinBounce, 404, 0x200, true, 0, K::kState_BossDrill},
        {K::kState_SpinBounce, 404, 0, true, 0, 0},
        {K::kState_SpecialBounce, 404, 0x200, true, 0, 0},
        {K::kState_SpinBounce, 445, 0, true, 0, K::kState_PedestalSpin},
        {K::kState_SpecialBounce, 445, 0, true, 0, 0},
        {K::kState_SpinBounce, 385, 1, true, 0, K::kState_TornadoArrive},
        {K::kState_SpinBounce, 385, 1, false, 0, 0},
        {Player::kPlayerState_Fall, 385, 1, true, 0, K::kState_TornadoArrive},
        {Player::kPlayerState_Fall, 371, 0, true, 0, 0},
        {K::kState_SpecialBounce, 13, 0, true, 0x10, K::kState_SpecialBounce},
        {K::kState_SpinBounce, 13, 0, true, 0x10, 0},
        {K::kState_SpinBounce, 131, 0x2, true, 0, 0},
    };
    for (const auto& c : cases) {
        K::LandingQuery q;
        q.state = c.state;
        q.type = c.type;
        q.flags = c.flags;
        q.falling = c.falling;
        q.rise = c.falling ? -5.0f : 5.0f;
        q.defense = c.defense;
        EXPECT_EQ(K::LandingStateFor(q), c.expected) << "state " << c.state << " type " << c.type;
    }
}

TEST(DoroDoduzuBladesTest, LaunchesRiseByTheirCountAndTheWarpHidesByItsPartner) {
    EXPECT_FLOAT_EQ(K::LaunchSpeedForCount(0), 40.0f);
    EXPECT_FLOAT_EQ(K::LaunchSpeedForCount(1), 34.7f);
    EXPECT_FLOAT_EQ(K::LaunchSpeedForCount(2), 38.0f);
    EXPECT_FLOAT_EQ(K::LaunchSpeedForCount(3), 34.7f);
    const struct {
        bool camera, fromLeft;
        f32 hidden;
        bool heavy;
    } cases[] = {
        {true, true, 8.5f, true}, {true, false, 3.75f, false}, {false, true, 0.0f, false}, {false, false, 0.0f, false}};
    for (const auto& c : cases) {
        bool heavy = !c.heavy;
        EXPECT_FLOAT_EQ(K::WarpHiddenTime(c.camera, c.fromLeft, &heavy), c.hidden) << c.camera << c.fromLeft;
        EXPECT_EQ(heavy, c.heavy);
    }
}

TEST(DoroDoduzuBladesTest, TheSuperSpinRenewsLateOrDizzyAndItsWhirlRunsThroughThreePalettes) {
    const struct {
        f32 timer;
        bool normal, dizzy, freeFlag, renews;
    } cases[] = {
        {3.0f, true, false, false, false}, {2.5f, true, false, false, true}, {1.0f, false, false, false, false},
        {1.0f, false, true, false, true},  {3.4f, false, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(K::CanRenewSuperSpin(c.timer, c.normal, c.dizzy, c.freeFlag), c.renews) << c.timer;
    }
    const struct {
        f32 timer;
        int32 palette;
        f32 rate;
    } palettes[] = {{3.5f, 542, 0.5f}, {2.5f, 35, 0.25f}, {1.01f, 35, 0.25f}, {1.0f, 459, 0.2f}, {-1.0f, 459, 0.2f}};
    for (const auto& p : palettes) {
        f32 rate = 0.0f;
        EXPECT_EQ(K::SuperSpinPalette(p.timer, &rate), p.palette) << p.timer;
        EXPECT_FLOAT_EQ(rate, p.rate);
    }
}

TEST(DoroDoduzuBladesTest, TheSuperSpinRenewsOnlyLateGlidesOffHitsByItsOwnValuesAndStrikesWiderInTheAir) {
    KingTestGym gym;
    K* king = gym.King();
    g_saveSlot.uSubWeaponCollected |= uint64(1) << 33;
    king->SetSubWeapon(33, true, false, true);
    king->SetMagic(99);
    king->OnRelicPressed(0);
    gym.Frames(1);
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_SuperSpin));
    for (int32 i = 0; i < 60 && !king->GetAnim()->IsPlaying("superSpin"); ++i) gym.Frames(1);
    ASSERT_TRUE(king->GetAnim()->IsPlaying("superSpin"));
    const int32 magic = king->GetMagic();
    const f32 early = king->GetSuperSpinTimer();
    king->OnRelicPressed(0);
    EXPECT_FLOAT_EQ(king->GetSuperSpinTimer(), early) << "refused while more than 2.5 s are left";
    EXPECT_EQ(king->GetMagic(), magic);
    king->SetSuperSpinTimer(2.0f);
    king->OnRelicPressed(0);
    EXPECT_FLOAT_EQ(king->GetSuperSpinTimer(), 3.5f) << "renewed";
    EXPECT_LT(king->GetMagic(), magic) << "a renewal is paid";
    // Struck targets launch the top's glide by its own values, not the spin's presets.
    LandingTarget dummy(&gym.Screen().Env(), king->GetPosition(), 131);
    CombatCore core(nullptr);
    core.SetOwnerEntity(&dummy);
    const struct {
        uint32 flags;
        f32 launch;
    } hits[] = {{0x40u, 13.200001f}, {0x2u, 9.900001f}, {0x10u, 5.5f}};
    for (const auto& h : hits) {
        gym.Frames(10);
        king->OnAttackLanded(&core, h.flags);
        EXPECT_FLOAT_EQ(king->GetGlideLaunch(), h.launch) << h.flags;
        EXPECT_EQ(king->GetPlayerState(), int32(K::kState_SuperSpin));
    }
    bool air = false, ground = false;
    for (int32 i = 0; i < 120; ++i) {
        gym.Frames(1);
        if (king->GetPlayerState() != K::kState_SuperSpin) break;
        const uint8 shapes = king->GetCombat().GetAttackShapeCount();
        if (king->GetBody()->IsOnGround()) {
            ground = ground || shapes == 2;
        } else {
            air = air || shapes == 3;
        }
    }
    EXPECT_TRUE(air && ground) << "three attack shapes in the air, two on the ground";
}

TEST(DoroDoduzuBladesTest, EachTurnedBlowFlashesByItsCountAndTheThirdOnTurnsThePalette) {
    const struct {
        int32 count, preset;
        bool third;
    } cases[] = {{1, 3, false}, {2, 6, false}, {3, 1, true}, {4, 1, true}, {7, 1, true}};
    for (const auto& c : cases) {
        const K::ParryLook look = K::ParryLookFor(c.count);
        EXPECT_EQ(look.flashPreset, c.preset) << c.count;
        EXPECT_EQ(look.thirdSound, c.third);
        EXPECT_EQ(look.parryPalette, c.third);
    }
    // In the move: blows that strike the raised cape count, and the third turns him to 209.
    KingTestGym gym;
    K* king = gym.King();
    king->AddMagic(99);
    KingTestGym::Enter(king, K::kState_CapeCounter);
    gym.Frames(2);
    ASSERT_TRUE(king->IsCapeUp());
    ASSERT_NE(king->GetShieldOverlay(), nullptr);
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_type = 3;
    for (int32 i = 0; i < 4; ++i) king->OnInvulnerabilityHit(AttackData(def));
    EXPECT_EQ(king->GetParryCount(), 4);
    // A blow outside the cape goes to the player base.
    gym.Frames(200);
    EXPECT_NE(king->GetPlayerState(), int32(K::kState_CapeCounter)) << "the hold ran out and the cape unfurled";
    EXPECT_EQ(king->GetShieldOverlay(), nullptr);
    EXPECT_FALSE(king->IsCapeUp());
}

TEST(DoroDoduzuBladesTest, TheCapeLightsAFlameForEachParryAndTheUnfurlCastsOnlyTheLitOnes) {
    KingTestGym gym;
    K* king = gym.King();
    king->AddMagic(99);
    KingTestGym::Enter(king, K::kState_CapeCounter);
    gym.Frames(2);
    LanternFlameManager* flames = king->GetLanternFlames();
    ASSERT_NE(flames, nullptr);
    ASSERT_EQ(flames->GetPhase(), LanternFlameManager::kPhase_Holding);
    const auto shown = [flames]() {
        int32 n = 0;
        for (int32 slot = 0; slot < LanternFlameManager::kKingFlames; ++slot) {
            const LanternFlame* flame = flames->GetFlame(slot);
            n += flame && flame->GetAnim() && flame->GetAnim()->IsVisible() ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(shown(), 0) << "the three flames wait unseen until a blow lights one";
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_type = 3;
    for (int32 i = 0; i < 2; ++i) king->OnInvulnerabilityHit(AttackData(def));
    EXPECT_EQ(flames->GetCharge(), 2u);
    EXPECT_EQ(shown(), 2);
    LanternFlame* lit[2] = {flames->GetFlame(0), flames->GetFlame(1)};
    for (int32 i = 0; i < 240 && flames->IsActive(); ++i) gym.Frames(1);
    ASSERT_FALSE(flames->IsActive()) << "the unfurl casts the formation";
    tbActor* found[8] = {};
    const uint32 live = gym.Screen().Env().FindActorsByType(8, found, LanternFlame::kTypeKey);
    int32 casting = 0;
    for (uint32 i = 0; i < live; ++i) {
        auto* flame = static_cast<LanternFlame*>(found[i]);
        if (flame->IsDestroyPending()) continue;
        EXPECT_TRUE(flame == lit[0] || flame == lit[1]) << "the unlit flame is gone";
        casting += flame->GetState() == LanternFlame::kState_Cast ? 1 : 0;
    }
    EXPECT_EQ(casting, 2);
}

TEST(DoroDoduzuBladesTest, ACapeShotStrikesCirclesAndTrailsByItsLevel) {
    const struct {
        int32 level;
        int32 type;
        f32 force, timeout;
        const char* anim;
        const char* trail;
        bool trailStrikes;
        f32 radius;
    } cases[] = {
        {0, 2, 10.0f, 0.6666667f, "projectileL1", "projectileL1Small", true, 1.2f},
        {1, 2, 10.0f, 0.6666667f, "projectileL1", "projectileL1Small", false, 1.2f},
        {3, 2, 20.0f, 0.16666667f, nullptr, "projectileL1Small", true, 1.2f},
        {4, 2, 20.0f, 0.16666667f, nullptr, "projectileL1", false, 1.2f},
        {5, 2, 20.0f, 0.16666667f, "projectileL1", "projectileL1Small", true, 1.2f},
        {6, 43, 40.0f, 0.6666667f, "projectileFinal", nullptr, false, 0.7f},
    };
    KingTestGym gym;
    for (const auto& c : cases) {
        const AttackDef& a = DoroDoduzuCapeProj::AttackForLevel(c.level);
        EXPECT_EQ(a.m_type, c.type) << c.level;
        EXPECT_FLOAT_EQ(a.m_force, c.force) << c.level;
        EXPECT_FLOAT_EQ(a.m_damageTimeout, c.timeout) << c.level;
        EXPECT_EQ(a.m_flags, 0x2000402u);
        auto* shot = new DoroDoduzuCapeProj(&gym.Screen().Env(), tbVector3(0.0f, 4.0f, 0.0f), c.level, 0u, 77);
        gym.Screen().Env().AddActor(shot);
        EXPECT_EQ(shot->GetTypeKey(), 344);
        EXPECT_EQ(shot->GetCombat().GetAttackData().GetId(), 77) << "the creator's attack id";
        EXPECT_FLOAT_EQ(shot->GetOrbitRadius(), c.radius);
        EXPECT_EQ(shot->GetAnim()->IsVisible(), c.anim != nullptr) << c.level;
        if (c.anim) {
            EXPECT_TRUE(shot->GetAnim()->IsPlaying(c.anim)) << c.level;
        }
        EXPECT_EQ(shot->GetTrail() != nullptr, c.trail != nullptr) << c.level;
        EXPECT_EQ(shot->GetTrailCore(0) != nullptr, c.trailStrikes) << c.level;
        if (c.trailStrikes) {
            EXPECT_EQ(shot->GetTrailCore(2)->GetAttackData().GetId(), 77);
        }
    }
    // A shot launched straight up is drawn turned a quarter and still circles its line.
    auto* up = new DoroDoduzuCapeProj(&gym.Screen().Env(), tbVector3(0.0f, 4.0f, 0.0f), 1, 0u, 5);
    gym.Screen().Env().AddActor(up);
    up->Launch(0.0f, 20.0f, 0.0f);
    EXPECT_NEAR(up->GetAnim()->GetAngle(), 1.5707964f, 1e-6f);
    // Two level-5 shots with opposite phases and spins braid around one line; level 6 changes depth.
    auto* a = new DoroDoduzuCapeProj(&gym.Screen().Env(), tbVector3(0.0f, 4.0f, 0.0f), 5, 0u, 6);
    auto* b = new DoroDoduzuCapeProj(&gym.Screen().Env(), tbVector3(0.0f, 4.0f, 0.0f), 5, 0u, 6);
    auto* fin = new DoroDoduzuCapeProj(&gym.Screen().Env(), tbVector3(0.0f, 4.0f, 0.0f), 6, 0u, 7);
    for (auto* s : {a, b, fin}) gym.Screen().Env().AddActor(s);
    a->SetOrbitSpeed(-14.0f);
    b->SetOrbitSpeed(14.0f);
    b->SetOrbitAngle(3.14159265f);
    a->Launch(28.0f, 0.0f, 0.0f);
    b->Launch(28.0f, 0.0f, 0.0f);
    fin->Launch(-32.0f, 0.0f, 0.0f);
    EXPECT_TRUE(fin->IsFacingLeft());
    EXPECT_LT(fin->GetCombat().GetAttackData().GetKnockbackDir().x, 0.0f) << "the knockback follows the launch";
    bool nearDepth = false, farDepth = false;
    for (int32 i = 0; i < 40; ++i) {
        gym.Frames(1);
        EXPECT_NEAR(a->GetCentre().y, b->GetCentre().y, 1e-5f);
        EXPECT_NEAR(a->GetPosition().y - 4.0f, 4.0f - b->GetPosition().y, 1e-3f) << "mirror images about the line";
        EXPECT_NEAR(up->GetPosition().x - up->GetCentre().x, -std::sin(up->GetOrbitAngle()) * 1.2f, 1e-4f);
        const f32 depth = fin->GetAnim()->GetOffset().z;
        nearDepth = nearDepth || depth == -0.6f;
        farDepth = farDepth || std::fabs(depth + 0.61f) < 1e-6f;
    }
    EXPECT_TRUE(nearDepth && farDepth) << "the final shot passes behind its path";
    gym.Frames(100);
    EXPECT_EQ(gym.Count(DoroDoduzuCapeProj::kTypeKey), 0) << "every shot burns out after 1.9 s";
}

TEST(DoroDoduzuBladesTest, ALanternCastThrowsRealCapeShotsFromItsRows) {
    KingTestGym gym;
    LanternFlame::CastShot shot = {5, tbVector3(2.0f, 3.0f, 0.0f), -28.0f, 14.0f, 3.14159265f, 1, 0, 91};
    tbActor* made = DoroDoduzuCapeProj::MakeFromCast(&gym.Screen().Env(), shot);
    ASSERT_NE(made, nullptr);
    auto* proj = static_cast<DoroDoduzuCapeProj*>(made);
    EXPECT_EQ(proj->GetLevel(), 5);
    EXPECT_FLOAT_EQ(proj->GetVelocity().x, -28.0f);
    EXPECT_FLOAT_EQ(proj->GetOrbitSpeed(), 14.0f);
    EXPECT_FLOAT_EQ(proj->GetOrbitAngle(), 3.14159265f);
    EXPECT_EQ(proj->GetCombat().GetAttackData().GetId(), 91);
    EXPECT_EQ(proj->GetCombat().GetAttackPlayerIndex(), 0);
    gym.Frames(1);
    EXPECT_EQ(gym.Count(DoroDoduzuCapeProj::kTypeKey), 1);
    EXPECT_LT(proj->GetCentre().x, 2.0f);
}

TEST(DoroDoduzuBladesTest, ADrillInto371LastsFiveAndAHalfSecondsAndThrowsHimLeftIntoTheStagger) {
    KingTestGym gym;
    K* king = gym.King();
    auto* target = new LandingTarget(&gym.Screen().Env(), king->GetPosition() + tbVector3(0.0f, -1.0f, 0.0f), 371);
    gym.Screen().Env().AddActor(target);
    king->SetLandingTarget(target);
    // A second player loses the controls with him.
    TestHero::WriteBundles();
    auto* partner = new TestHero(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(4.0f, 0.0f, 0.0f), 1);
    gym.Screen().Env().AddActor(partner);
    gym.Screen().Env().RegisterPlayer(partner, true);
    ASSERT_EQ(PlayerUtil::GetPlayerActiveCount(), 2);
    KingTestGym::Enter(king, K::kState_Drill);
    EXPECT_TRUE(king->IsLandingLocked());
    EXPECT_FALSE(king->IsInputEnabled());
    EXPECT_FALSE(partner->IsInputEnabled());
    const int32 frames = RunWhile(gym, king, K::kState_Drill, 600);
    EXPECT_NEAR(frames / 60.0f, 5.5f, 2.0f / 60.0f);
    EXPECT_EQ(king->GetPlayerState(), int32(Player::kPlayerState_Stagger));
    EXPECT_TRUE(king->IsFacingLeft());
    const tbVector3 v = king->GetBodyVelocity();
    EXPECT_NEAR(v.x, 10.0f, 0.5f);
    EXPECT_NEAR(v.y, 16.0f, 2.0f);
    EXPECT_FALSE(king->IsLandingLocked()) << "leaving the drill gives the controls back";
    EXPECT_TRUE(king->IsInputEnabled());
    EXPECT_TRUE(partner->IsInputEnabled());
}

TEST(DoroDoduzuBladesTest, AnAirborneSamuraiChargeWaitsAtHalfASecondAndCostsNothingWhenItGivesUp) {
    {
        KingTestGym gym;
        K* king = gym.King();
        king->AddMagic(20);
        const int32 magic = king->GetMagic();
        king->GetBody()->SetPosition(tbVector3(0.0f, 300.0f, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Fall);
        gym.Frames(2);
        KingTestGym::Enter(king, K::kState_SamuraiSlash);
        f32 most = 0.0f;
        const int32 frames = RunWhile(gym, king, K::kState_SamuraiSlash, 200);
        most = king->GetChargeTimer();
        EXPECT_FLOAT_EQ(most, 0.5f) << "the charge stops at its full time in the air";
        EXPECT_NEAR(frames / 60.0f, 2.0f, 2.0f / 60.0f) << "the airborne limit";
        EXPECT_EQ(king->GetPlayerState(), int32(Player::kPlayerState_Fall));
        EXPECT_EQ(king->GetMagic(), magic) << "a charge that gives up costs nothing";
    }
    // On the ground the dash starts after the charge and pays then.
    KingTestGym ground;
    K* slasher = ground.King();
    slasher->AddMagic(20);
    const int32 before = slasher->GetMagic();
    KingTestGym::Enter(slasher, K::kState_SamuraiSlash);
    ground.Frames(20);
    EXPECT_EQ(slasher->GetMagic(), before) << "nothing is paid while charging";
    bool dashed = false;
    for (int32 i = 0; i < 30 && !dashed; ++i) {
        ground.Frames(1);
        dashed = slasher->GetAnim()->IsPlaying("samuraiSlash");
    }
    EXPECT_TRUE(dashed);
    EXPECT_LT(slasher->GetMagic(), before) << "paid at the start of the dash";
}

TEST(DoroDoduzuBladesTest, TheSpinSlashLandsOnlyAfterThreeQuartersOfASecondAndItsShocksCarryHisAttackId) {
    {
        KingTestGym gym;
        K* king = gym.King();
        king->AddMagic(20);
        KingTestGym::Enter(king, K::kState_SpinSlash);
        EXPECT_FLOAT_EQ(king->GetSpinSlashCooldown(), 1.0833334f);
        bool groundedEarly = false;
        while (king->GetTimeInState() < 0.7f) {
            groundedEarly = groundedEarly || king->GetBody()->IsOnGround();
            EXPECT_FALSE(king->GetAnim()->IsPlaying("spinSlashLand")) << king->GetTimeInState();
            gym.Frames(1);
        }
        EXPECT_TRUE(groundedEarly) << "he started on the ground";
        bool landed = false;
        for (int32 i = 0; i < 120 && !landed; ++i) {
            gym.Frames(1);
            landed = king->GetAnim()->IsPlaying("spinSlashLand");
        }
        ASSERT_TRUE(landed);
        EXPECT_GT(king->GetTimeInState(), 0.75f);
        const int32 id = king->GetCombat().GetAttackData().GetId();
        const tbVector3 slam = king->GetSlamOrigin();
        gym.Frames(8);
        EXPECT_EQ(king->GetShockCount(), 3);
        tbActor* found[8] = {};
        const uint32 n = gym.Screen().Env().FindActorsByType(8, found, Projectile::kTypeKey);
        ASSERT_EQ(n, 3u);
        const f32 ahead[3] = {0.6f, 3.8f, 7.0f};
        for (uint32 i = 0; i < n; ++i) {
            auto* shock = static_cast<Projectile*>(found[i]);
            EXPECT_EQ(shock->GetCombat().GetAttackData().GetId(), id) << "a target the dive struck is not struck again";
            bool placed = false;
            for (f32 a : ahead) placed = placed || std::fabs(shock->GetPosition().x - (slam.x + a)) < 0.05f;
            EXPECT_TRUE(placed) << shock->GetPosition().x - slam.x;
        }
    }
    // Without ground the spin ends after 2.5 s through the ordinary finish, with no slam.
    KingTestGym air;
    K* high = air.KingInTheAir(400.0f);
    high->AddMagic(20);
    KingTestGym::Enter(high, K::kState_SpinSlash);
    const int32 frames = RunWhile(air, high, K::kState_SpinSlash, 400);
    EXPECT_NEAR(frames / 60.0f, 2.5f, 2.0f / 60.0f);
    EXPECT_EQ(high->GetShockCount(), 0);
}

TEST(DoroDoduzuBladesTest, TheSpinSlashAndTheSamuraiSlashsEndLiftHimOffTheFloor) {
    // Both rises are set on the velocity his character body moves by.
    const struct {
        const char* what;
        int32 state;
        f32 lift;
    } cases[] = {{"spin slash", K::kState_SpinSlash, 5.0f}, {"samurai slash", K::kState_SamuraiSlash, 0.8f}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        king->AddMagic(20);
        const f32 floor = king->GetPosition().y;
        KingTestGym::Enter(king, c.state);
        f32 highest = floor;
        for (int32 i = 0; i < 180 && king->GetPlayerState() == c.state; ++i) {
            gym.Frames(1);
            highest = std::max(highest, king->GetPosition().y);
        }
        EXPECT_GT(highest, floor + c.lift) << c.what;
    }
}

TEST(DoroDoduzuBladesTest, AFairyCatchCatchesOnlyTheFirstFairyInItsBoxAndTheNextPressReleasesThem) {
    KingTestGym gym;
    K* king = gym.King();
    king->SetCatchesFairies(true);
    FairyFollower* fairies[2] = {};
    const int32 kinds[2] = {FairyFollower::kKind_Zova, FairyFollower::kKind_Devove};
    for (int32 i = 0; i < 2; ++i) {
        FairyFollower::Def def;
        def.position = king->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f);
        def.kind = kinds[i];
        def.mode = FairyFollower::kMode_Level;
        fairies[i] = new FairyFollower(&gym.Screen().Env(), nullptr, nullptr, def);
        gym.Screen().Env().AddActor(fairies[i]);
    }
    gym.Frames(2);
    KingTestGym::Enter(king, K::kState_FairyCatch);
    ASSERT_FALSE(king->IsFairyRelease());
    bool caught = false;
    for (int32 i = 0; i < 20 && !caught; ++i) {
        if (const tbShape* box = king->GetCombat().GetAttackShape()->GetBox(0)) {
            for (FairyFollower* f : fairies) f->SetPosition(box->GetCenterRef() - tbVector3(0.0f, 1.0f, 0.0f));
        }
        gym.Frames(1);
        caught = fairies[0]->IsBusy() || fairies[1]->IsBusy();
    }
    ASSERT_TRUE(caught);
    EXPECT_TRUE(fairies[0]->IsBusy()) << "the first of the list";
    EXPECT_FALSE(fairies[1]->IsBusy()) << "only one fairy is caught";
    EXPECT_EQ(g_saveSlot.uFavoriteFairy, uint32(kinds[0]));
    RunWhile(gym, king, K::kState_FairyCatch, 120);
    EXPECT_LT(king->GetPlayerState(), int32(K::kState_Bash));
    // With a fairy held the press lets every fairy go and catches none.
    KingTestGym::Enter(king, K::kState_FairyCatch);
    EXPECT_TRUE(king->IsFairyRelease());
    EXPECT_EQ(g_saveSlot.uFavoriteFairy, 0u);
    gym.Frames(3);
    EXPECT_FALSE(fairies[0]->IsBusy());
}

TEST(DoroDoduzuBladesTest, ASpinIntoAnUnpairedWhirlwindWarpsHimOntoItAndOutIntoTheSpinBounce) {
    KingTestGym gym;
    WriteWhirlwindArt();
    K* king = gym.King();
    auto* whirl = gym.Screen().Spawn<TornadoWarp>({{"ID", "-1"}}, tbVector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(whirl->HasNoPartnerId());
    EXPECT_EQ(whirl->FindPartner(), whirl);
    king->SetLandingTarget(whirl);
    KingTestGym::Enter(king, K::kState_TornadoArrive);
    bool held = false;
    for (int32 i = 0; i < 240 && king->GetPlayerState() == K::kState_TornadoArrive; ++i) {
        gym.Frames(1);
        held = held || std::fabs(king->GetPosition().y - 1.7f) < 1e-3f;
    }
    EXPECT_TRUE(held) << "held 1.7 above the whirlwind";
    EXPECT_TRUE(king->IsWarped());
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_SpinBounce));
    EXPECT_EQ(king->GetBounceKind(), DoroDoduzu::kBounceKind_Jolt);
    EXPECT_TRUE(whirl->IsVanishing());
    EXPECT_NEAR(king->GetPosition().x, 3.0f, 0.5f);
}

TEST(DoroDoduzuBladesTest, APartnerThatHoldsTheCameraHidesHimLongerWhenHeComesFromItsLeft) {
    const struct {
        f32 partnerX;
        f32 hidden;
        int32 exitState;
    } cases[] = {{30.0f, 8.5f, 151}, {-30.0f, 3.75f, K::kState_SpinBounce}};
    for (const auto& c : cases) {
        KingTestGym gym;
        WriteWhirlwindArt();
        K* king = gym.King();
        auto* whirl = gym.Screen().Spawn<TornadoWarp>({{"ID", "4"}}, tbVector3(2.0f, 0.0f, 0.0f));
        auto* partner =
            gym.Screen().Spawn<TornadoWarp>({{"ID", "4"}, {"CAMERA", "TRUE"}}, tbVector3(c.partnerX, 0.0f, 0.0f));
        ASSERT_EQ(whirl->FindPartner(), partner);
        partner->SetCullMode(tbActor::kCull_Never);
        king->SetLandingTarget(whirl);
        KingTestGym::Enter(king, K::kState_TornadoArrive);
        f32 hidden = 0.0f;
        for (int32 i = 0; i < 120 && hidden == 0.0f; ++i) {
            gym.Frames(1);
            hidden = king->GetHiddenTimer();
        }
        EXPECT_NEAR(hidden, c.hidden, 1.0f / 30.0f) << c.partnerX;
        EXPECT_FALSE(king->GetAnim()->IsVisible());
        EXPECT_EQ(king->IsHeavyThrow(), c.exitState == 151);
        int32 seen = king->GetPlayerState();
        for (int32 i = 0; i < 900 && seen == K::kState_TornadoArrive; ++i) {
            gym.Frames(1);
            seen = king->GetPlayerState();
        }
        EXPECT_EQ(seen, c.exitState) << c.partnerX;
        EXPECT_NEAR(king->GetPosition().x, c.partnerX, 0.5f);
    }
}

TEST(DoroDoduzuBladesTest, AFallingSpinThatStrikesAWhirlwindEntersTheWarp) {
    KingTestGym gym;
    WriteWhirlwindArt();
    K* king = gym.King();
    gym.Screen().Spawn<TornadoWarp>({{"ID", "-1"}}, tbVector3(0.0f, 0.0f, 0.0f));
    king->GetBody()->SetPosition(tbVector3(0.0f, 6.0f, 0.0f));
    king->SetBounceKind(DoroDoduzu::kBounceKind_Recoil);
    KingTestGym::Enter(king, K::kState_SpinBounce);
    bool warped = false;
    for (int32 i = 0; i < 180 && !warped; ++i) {
        gym.Frames(1);
        warped = king->GetPlayerState() == K::kState_TornadoArrive;
    }
    EXPECT_TRUE(warped);
}

}  // namespace DoroDoduzuBladesTests
