// The explosion: its table and attacks, the start delay, blink, sound and end, what it strikes,
// and every spawn operation's places, delays, masks, shared ids and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/Explosion.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbActorRef.h"
#include "tbLogCapture.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleDataCopy.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace ExplosionTests {

namespace {

class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
    }
    void TearDown() override {
        for (int32 flag : {217, 220, 221, 228, 229}) g_sessionManager.SetFlag(flag, false);
        m_screen.reset();
    }
    tbEnv& Env() { return m_screen->Env(); }
    /// The explosions on the screen in the order they were added.
    std::vector<Explosion*> Explosions() { return tbRootChildren::LiveOfType<Explosion>(Env(), Explosion::kTypeKey); }
    static uint32 Mask(Explosion* e) { return e->GetCombat().GetAttackMask(); }
    static int32 Id(Explosion* e) { return e->GetCombat().GetAttackData().GetId(); }
    static tbVector3 Offset(Explosion* e, const tbVector3& centre) { return e->GetPosition() - centre; }
    static bool Near(const tbVector3& a, f32 x, f32 y) {
        return std::fabs(a.x - x) < 1e-3f && std::fabs(a.y - y) < 1e-3f;
    }

    std::unique_ptr<PlayerTestScreen> m_screen;
};

TEST_F(ExplosionTest, TableRowsMasksAndAttacks) {
    const struct {
        int32 type;
        const char* bundle;
        const char* sequence;
        uint32 mask;
        f32 z;
    } cases[] = {
        {0, "effects/explosionSmall.anb", "Default", 15, -1.0f},
        {4, "effects/bombPillar.anb", "bombExplode", 13, -1.0f},
        {6, "effects/bombPillar.anb", "bombExplodeRep2", 15, 0.9f},
        {7, "effects/devoveExplosion.anb", "bombExplosion", 13, -1.0f},
        {8, "effects/devoveExplosion.anb", "bombExplosion", 30, -1.0f},
        {14, "effects/explosionPurple.anb", "breakLargeAtk", 30, -1.0f},
        {16, "objects/lightningBall.anb", "lightningBallExplosion", 30, -1.0f},
        {21, "effects/earthRazer.anb", "explosion", 30, 0.9f},
        {27, "effects/poofs.anb", "omniPoof", 15, -1.0f},
        {30, "effects/battleExplosionCascade.anb", "pillar", 15, 0.9f},
        {33, "battle/btVudiClusterExplosion.anb", "Default", 30, -1.0f},
        {34, "playerDevove/component.anb", "component3", 15, -1.0f},
    };
    for (const auto& c : cases) {
        const ExplosionRow* row = Explosion::GetRow(c.type);
        ASSERT_NE(row, nullptr) << c.type;
        EXPECT_STREQ(row->bundle, c.bundle) << c.type;
        EXPECT_STREQ(row->sequence, c.sequence) << c.type;
        Explosion e(&Env(), ExplosionDef(tbVector3(1, 2, 0), c.type));
        EXPECT_EQ(Mask(&e), c.mask) << c.type;
        EXPECT_FLOAT_EQ(e.GetZOffset(), c.z) << c.type;
        EXPECT_EQ(e.GetTypeKey(), Explosion::kTypeKey);
    }
    // Every hero bomb spares the heroes, reaches dig piles and is of attack type 20.
    for (int32 type = 8; type <= 15; ++type) {
        Explosion e(&Env(), ExplosionDef(tbVector3(), type).Player(0));
        EXPECT_EQ(Mask(&e), 30u) << type;
        EXPECT_EQ(e.GetCombat().GetAttackData().GetType(), 20) << type;
        EXPECT_TRUE(e.GetCombat().GetAttackData().HasFlags(0x800)) << type;
        EXPECT_EQ(e.GetPlayerIndex(), 0);
    }
    Explosion plain(&Env(), ExplosionDef(tbVector3(), 0)), weak(&Env(), ExplosionDef(tbVector3(), 0).Weak(true));
    EXPECT_FLOAT_EQ(plain.GetCombat().GetAttackData().GetDamage(), 2.0f);
    EXPECT_FLOAT_EQ(weak.GetCombat().GetAttackData().GetDamage(), 1.0f);
    EXPECT_EQ(plain.GetCombat().GetAttackData().GetType(), 7);
    Explosion vudi(&Env(), ExplosionDef(tbVector3(), 33));
    EXPECT_TRUE(vudi.GetCombat().GetAttackData().HasFlags(0, 8)) << "hit flag bit 35";
    EXPECT_EQ(Explosion::kExplosionAttackChain.m_flags, 0x2000u);
    EXPECT_FLOAT_EQ(Explosion::kExplosionAttackBurst.m_invulnerableTime, 0.25f);
}

TEST_F(ExplosionTest, BombModifiersMultiplyHeroBombsOnly) {
    g_sessionManager.SetFlag(228, true);
    g_sessionManager.SetFlag(229, true);
    const struct {
        int32 type;
        bool weak;
        f32 damage;
    } cases[] = {{8, false, 16.0f}, {8, true, 8.0f}, {15, false, 16.0f}, {7, false, 2.0f}, {16, false, 2.0f}};
    for (const auto& c : cases) {
        Explosion e(&Env(), ExplosionDef(tbVector3(), c.type).Weak(c.weak));
        EXPECT_FLOAT_EQ(e.GetCombat().GetAttackData().GetDamage(), c.damage) << c.type << " " << c.weak;
    }
}

TEST_F(ExplosionTest, TypesOutsideTheTableAreLoggedAndRemoved) {
    for (int32 type : {35, -1, 1000}) {
        tbLogCapture log;
        auto* e = new Explosion(&Env(), ExplosionDef(tbVector3(), type));
        Env().AddActor(e);
        EXPECT_TRUE(e->IsDestroyPending()) << type;
        EXPECT_TRUE(log.Contains("Explosion: type " + std::to_string(type) + " is not in the explosion table"));
        m_screen->Frame();
        EXPECT_EQ(Env().CountActorsByType(Explosion::kTypeKey), 0u) << type;
    }
    EXPECT_EQ(Explosion::GetRow(35), nullptr);
    EXPECT_EQ(Explosion::GetRow(-1), nullptr);
}

TEST_F(ExplosionTest, DelayHidesAndDisarmsThenShowsAndSounds) {
    auto* e = new Explosion(&Env(), ExplosionDef(tbVector3(), 0).Delay(2.5f * kFrame));
    e->SetSoundEvent(199);
    Env().AddActor(e);
    for (int32 frame = 1; frame <= 2; ++frame) {
        m_screen->Frame();
        EXPECT_FALSE(e->GetAnim()->IsVisible()) << frame;
        EXPECT_FALSE(e->GetCombat().IsAttackEnabled()) << frame;
        EXPECT_EQ(e->GetAnim()->GetSpeed(), 0.0f);
        EXPECT_EQ(e->GetPlayedSound(), -1);
    }
    m_screen->Frame();
    EXPECT_TRUE(e->GetAnim()->IsVisible());
    EXPECT_TRUE(e->GetCombat().IsAttackEnabled());
    EXPECT_EQ(e->GetAnim()->GetFrame(), 0);
    EXPECT_EQ(e->GetPlayedSound(), 199);

    // Without a delay the sound is heard on the first update all the same.
    auto* now = new Explosion(&Env(), ExplosionDef(tbVector3(), 0).Attack(false));
    now->SetSoundEvent(200);
    Env().AddActor(now);
    m_screen->Frame();
    EXPECT_EQ(now->GetPlayedSound(), 200);
}

TEST_F(ExplosionTest, PlaysOnceAndLeavesWithItsAnimation) {
    auto* e = new Explosion(&Env(), ExplosionDef(tbVector3(), 0));
    Env().AddActor(e);
    tbActorRef ref(e);
    EXPECT_NEAR(e->GetThreatTime(), tbSampleEffects::kExplosionFrames * tbSampleEffects::kExplosionFrameSeconds, 1e-3f);
    int32 frames = 0;
    while (ref.Get() && frames < 120) {
        m_screen->Frame();
        ++frames;
    }
    const f32 life = f32(frames) * kFrame;
    EXPECT_NEAR(life, tbSampleEffects::kExplosionFrames * tbSampleEffects::kExplosionFrameSeconds, 3.0f * kFrame);

    // A blinking one toggles its sprite every frame once it runs.
    auto* blink = new Explosion(&Env(), ExplosionDef(tbVector3(), 0).Attack(false));
    blink->SetBlinking(true);
    Env().AddActor(blink);
    m_screen->Frame();
    const bool first = blink->GetAnim()->IsVisible();
    m_screen->Frame();
    EXPECT_NE(blink->GetAnim()->IsVisible(), first);
}

TEST_F(ExplosionTest, StrikesByMask) {
    std::vector<std::string> log;
    auto* hero = new CombatFighter(&Env(), "hero", &log, 5.0f, 1, 0);
    auto* enemy = new CombatFighter(&Env(), "enemy", &log, 5.0f, 2, 0);
    hero->SetDefenseBox(tbVector3(0.5f, 0, 0), 0.5f, 0.5f);
    enemy->SetDefenseBox(tbVector3(-0.5f, 0, 0), 0.5f, 0.5f);
    Env().AddActor(hero);
    Env().AddActor(enemy);
    const auto hits = [&](const std::string& name) { return std::count(log.begin(), log.end(), name + ":OnDamaged"); };
    // A hero bomb strikes the enemy and never the hero; a delayed blast strikes nobody before
    // its delay has run out.
    Env().AddActor(new Explosion(&Env(), ExplosionDef(tbVector3(), 8).Player(0)));
    Env().AddActor(new Explosion(&Env(), ExplosionDef(tbVector3(), 0).Delay(0.5f)));
    for (int32 i = 0; i < 10; ++i) m_screen->Frame();
    EXPECT_EQ(hits("enemy"), 1);
    EXPECT_EQ(hits("hero"), 0);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame();
    EXPECT_EQ(hits("hero"), 1) << "the plain blast after its delay";
}

TEST_F(ExplosionTest, StaggeredRingAndCluster) {
    const tbVector3 c(10, 5, 0);
    ExplosionPatternDef burst(&Env(), c, 0);
    burst.hitsEnemies = false;
    burst.hitsHeroes = true;
    burst.isThreat = true;
    Explosion::SpawnStaggered(burst);
    std::vector<Explosion*> e = Explosions();
    ASSERT_EQ(e.size(), 5u);
    const f32 staggered[5][3] = {{2, -2, 2}, {2, 2, 4}, {-2, -2, 6}, {-2, 2, 8}, {0, 0, 0}};
    for (int32 k = 0; k < 5; ++k) {
        EXPECT_TRUE(Near(Offset(e[k], c), staggered[k][0], staggered[k][1])) << k;
        EXPECT_NEAR(e[k]->GetDelay(), staggered[k][2] * kFrame, 1e-5f) << k;
        EXPECT_EQ(Id(e[k]), Id(e[0])) << k;
        EXPECT_EQ(Mask(e[k]), 13u) << "no enemies";
        EXPECT_TRUE(e[k]->IsThreat());
    }
    for (Explosion* x : e) x->DeleteActor();

    // A ring with a player index is always type 2; the returned id is every member's.
    const int32 id = Explosion::SpawnRing(&Env(), c, 5, c, 0, 0);
    e = Explosions();
    ASSERT_EQ(e.size(), 7u);
    for (int32 k = 0; k < 7; ++k) {
        EXPECT_EQ(e[k]->GetType(), 2) << k;
        EXPECT_EQ(Id(e[k]), id) << k;
        const bool ring = k < 6;
        if (ring) {
            const f32 a = f32(k) * 3.14159265f / 3.0f;
            EXPECT_TRUE(Near(Offset(e[k], c), 2.56f * std::cos(a), 2.56f * std::sin(a))) << k;
            EXPECT_NEAR(e[k]->GetDelay(), f32(k % 3) * 4.0f * kFrame + 2.0f * kFrame, 1e-5f) << k;
            EXPECT_EQ(Mask(e[k]) & 3u, 1u) << "ring: heroes, not enemies";
            EXPECT_TRUE(e[k]->IsBlinking());
        } else {
            EXPECT_EQ(Mask(e[k]) & 3u, 3u) << "centre: both";
            EXPECT_EQ(e[k]->GetDelay(), 0.0f);
        }
        EXPECT_FLOAT_EQ(e[k]->GetCombat().GetAttackData().GetInvulnerableTime(), 1.0f / 12.0f);
        EXPECT_TRUE(e[k]->GetExplosionFlags() & Explosion::kFlag_NoOutline);
    }
    for (Explosion* x : e) x->DeleteActor();
    EXPECT_EQ(Explosion::SpawnRing(&Env(), c, 0, c, -1, 77), 77) << "a given id is shared";
    for (Explosion* x : Explosions()) x->DeleteActor();

    // Game state 327 makes a cluster of four and no centre.
    const struct {
        int32 state;
        size_t count;
    } clusters[] = {{0, 7}, {Explosion::kShortClusterState, 4}};
    for (const auto& k : clusters) {
        if (k.state) {
            tbGameFlow::ChangeState(k.state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
            for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != k.state || tbGameFlow::IsChangingState()); ++i) {
                tbGameFlow::Update(0.05f);
            }
            ASSERT_EQ(tbGameFlow::GetState(), k.state);
        }
        ExplosionPatternDef burst(&Env(), c, 8);
        burst.hitsEnemies = false;
        burst.playerIndex = 0;
        Explosion::SpawnCluster(burst);
        e = Explosions();
        EXPECT_EQ(e.size(), k.count) << k.state;
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i]->IsBlinking(), i < (k.count == 7 ? 6u : 4u));
            EXPECT_EQ(Mask(e[i]) & 2u, 0u);
            e[i]->DeleteActor();
        }
    }
}

TEST_F(ExplosionTest, PlusColumnPillarEllipseAndSquare) {
    const tbVector3 c(0, 0, 0);
    {
        ExplosionPatternDef plus(&Env(), c, 8);
        plus.zOffset = 0.5f;
        plus.depthBias = 1.0f;
        plus.hitFlags = 0x4000;
        plus.playerIndex = 0;
        Explosion::SpawnPlus(plus);
    }
    std::vector<Explosion*> e = Explosions();
    ASSERT_EQ(e.size(), 5u);
    const f32 plus[4][3] = {{1.6f, 0, 14}, {0, 1.6f, 2}, {-1.6f, 0, 10}, {0, -1.6f, 6}};
    for (int32 k = 0; k < 4; ++k) {
        EXPECT_TRUE(Near(Offset(e[k], c), plus[k][0], plus[k][1])) << k;
        EXPECT_NEAR(e[k]->GetDelay(), plus[k][2] * kFrame, 1e-5f);
        EXPECT_EQ(Mask(e[k]) & 2u, 2u);
        EXPECT_TRUE(e[k]->GetCombat().GetAttackData().HasFlags(0x4000));
        EXPECT_FLOAT_EQ(e[k]->GetZOffset(), -0.5f);
        EXPECT_FLOAT_EQ(e[k]->GetDepthBias(), 1.0f);
    }
    EXPECT_EQ(Mask(e[4]) & 2u, 0u) << "the centre never strikes enemies";
    EXPECT_EQ(e[4]->GetPlayerIndex(), -1);
    for (Explosion* x : e) x->DeleteActor();

    g_sessionManager.SetFlag(220, true);
    Explosion::SpawnColumn(ExplosionPatternDef(&Env(), c, 0));
    e = Explosions();
    ASSERT_EQ(e.size(), 4u);
    for (int32 k = 0; k < 4; ++k) {
        EXPECT_TRUE(Near(Offset(e[k], c), 0.0f, k < 3 ? 2.56f * f32(k) : 0.0f)) << k;
        EXPECT_NEAR(e[k]->GetDelay(), k < 3 ? f32(k) * 4.0f * kFrame : 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(e[k]->GetCombat().GetAttackData().GetDamage(), 1.0f) << "weak";
        EXPECT_TRUE(e[k]->GetCombat().GetAttackData().HasFlags(0xC00));
        EXPECT_EQ(Mask(e[k]) & 16u, 16u);
        EXPECT_EQ(Id(e[k]), Id(e[0]));
        EXPECT_FLOAT_EQ(e[k]->GetTransform().GetScale().x, k < 3 ? 2.0f : 1.0f) << k;
    }
    EXPECT_EQ(Mask(e[3]) & 2u, 0u);
    for (Explosion* x : e) x->DeleteActor();
    g_sessionManager.SetFlag(220, false);

    ExplosionPatternDef pillarDef(&Env(), c, 9);
    pillarDef.symmetric = true;
    Explosion::SpawnPillar(pillarDef);
    e = Explosions();
    ASSERT_EQ(e.size(), 3u);
    const f32 pillar[3][2] = {{0, 0}, {1.6f, 8}, {-1.6f, 8}};
    const int32 pillarId = Id(e[0]);
    for (int32 k = 0; k < 3; ++k) {
        EXPECT_TRUE(Near(Offset(e[k], c), 0.0f, pillar[k][0])) << k;
        EXPECT_NEAR(e[k]->GetDelay(), pillar[k][1] * kFrame, 1e-5f);
        EXPECT_TRUE(e[k]->IsThreat());
        EXPECT_EQ(Id(e[k]), pillarId);
        e[k]->DeleteActor();
    }

    {
        ExplosionPatternDef ellipse(&Env(), c, 34);
        ellipse.attackId = 555;
        ellipse.hitsEnemies = false;
        ellipse.playerIndex = 1;
        ellipse.ignoreTimeScale = true;
        Explosion::SpawnEllipse(ellipse);
    }
    e = Explosions();
    ASSERT_EQ(e.size(), 8u);
    for (int32 k = 0; k < 8; ++k) {
        const f32 a = (90.0f + 45.0f * f32(k)) * 3.14159265f / 180.0f;
        EXPECT_TRUE(Near(Offset(e[k], c), 2.4f * std::cos(a), 2.24f * std::sin(a))) << k;
        EXPECT_NEAR(e[k]->GetDelay(), f32(k % 4) * 2.0f * kFrame + 2.0f * kFrame, 1e-5f);
        EXPECT_EQ(Id(e[k]), 555);
        EXPECT_EQ(e[k]->GetCombat().GetAttackData().GetType(), 60) << "the chain attack of type 34";
        EXPECT_EQ(Mask(e[k]) & 2u, 0u);
        EXPECT_TRUE(e[k]->HasFlag(tbActor::kFlag_UnscaledTime));
        e[k]->DeleteActor();
    }

    Explosion::SpawnSquare(&Env(), c, 0, 0.0f, 0.0f);
    e = Explosions();
    ASSERT_EQ(e.size(), 4u);
    const int32 squareId = Id(e[0]);
    for (int32 k = 0; k < 4; ++k) {
        EXPECT_EQ(Mask(e[k]) & 3u, 1u);
        EXPECT_TRUE(e[k]->IsBlinking());
        EXPECT_EQ(Id(e[k]), squareId);
        e[k]->DeleteActor();
    }
}

TEST_F(ExplosionTest, SeriesTiersCrossAndBigBurst) {
    const tbVector3 c(0, 0, 0);
    const struct {
        int32 tiers;
        size_t count;
    } tiers[] = {{1, 7}, {3, 21}, {5, 21}};
    for (const auto& t : tiers) {
        {
            ExplosionPatternDef series(&Env(), c, 0);
            series.hitsEnemies = false;
            series.hitsObjects = false;
            series.hitsHeroes = true;
            series.knockbackX = -1.0f;
            series.setOrigin = true;
            series.tiers = t.tiers;
            Explosion::SpawnSeries(series);
        }
        std::vector<Explosion*> e = Explosions();
        ASSERT_EQ(e.size(), t.count) << t.tiers;
        const int32 n = std::min(t.tiers, 3);
        for (size_t i = 0; i < e.size(); ++i) {
            const AttackData& a = e[i]->GetCombat().GetAttackData();
            EXPECT_TRUE(a.HasFlags(0x2000400));
            EXPECT_FLOAT_EQ(a.GetDamage(), 1.0f);
            EXPECT_FLOAT_EQ(a.GetKnockbackDir().x, -1.0f);
            EXPECT_EQ(Mask(e[i]) & 20u, 0u) << "no objects or dig piles";
            if (i < size_t(n)) {
                EXPECT_EQ(Mask(e[i]) & 3u, 1u) << "a tier's centre: heroes only";
            } else {
                const size_t tier = (i - size_t(n)) / 6;
                EXPECT_EQ(Id(e[i]), Id(e[tier])) << i;
                EXPECT_NEAR((e[i]->GetPosition() - c).Length(), 1.95f, 1e-3f);
            }
        }
        for (Explosion* x : e) x->DeleteActor();
    }

    // A cross of arm 2: 9 blasts, weak, knocked away from the centre.
    {
        ExplosionPatternDef cross(&Env(), c, 0);
        cross.hitsEnemies = false;
        cross.armLength = 2;
        Explosion::SpawnCross(cross);
    }
    std::vector<Explosion*> e = Explosions();
    ASSERT_EQ(e.size(), 9u);
    for (int32 i = 0; i < 8; ++i) {
        const int32 l = i % 2;
        EXPECT_NEAR((e[i]->GetPosition() - c).Length(), 2.0f * f32(l + 1), 1e-3f) << i;
        EXPECT_NEAR(e[i]->GetDelay(), f32(2 * l + 2) * kFrame, 1e-5f);
        EXPECT_FLOAT_EQ(e[i]->GetCombat().GetAttackData().GetKnockbackDir().x,
                        e[i]->GetPosition().x < 0 ? -1.0f : 1.0f);
        EXPECT_EQ(Id(e[i]), Id(e[0]));
        EXPECT_EQ(Mask(e[i]) & 2u, 0u);
    }
    EXPECT_EQ(e[8]->GetDelay(), 0.0f);
    for (Explosion* x : e) x->DeleteActor();

    tbRandom::Seed(7);
    Explosion::SpawnBigBurst(&Env(), c, 0, c);
    e = Explosions();
    EXPECT_EQ(e.size(), 2u * (6 + 12 + 18 + 24 + 4));
    for (Explosion* x : e) {
        EXPECT_EQ(x->GetCombat().GetAttackData().GetType(), 55);
        EXPECT_EQ(Mask(x) & 3u, 3u);
        EXPECT_GT(x->GetDelay(), 0.0f);
        x->DeleteActor();
    }
}

TEST_F(ExplosionTest, MapAndCardPatterns) {
    const tbVector3 c(0, 0, 0);
    Explosion::SpawnMapBurst(&Env(), c);
    std::vector<Explosion*> e = Explosions();
    ASSERT_EQ(e.size(), 5u);
    for (int32 k = 0; k < 5; ++k) {
        EXPECT_FALSE(e[k]->HasAttack());
        EXPECT_EQ(e[k]->GetSoundEvent(), k == 4 ? 200 : 199);
        EXPECT_FLOAT_EQ(e[k]->GetDepthBias(), 5.0f);
    }
    // The closing burst has no delay and is heard on its first update.
    m_screen->Frame();
    EXPECT_EQ(e[4]->GetPlayedSound(), 200);
    for (Explosion* x : Explosions()) x->DeleteActor();

    Explosion::SpawnMapPoofs(&Env(), c);
    e = Explosions();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0]->GetType(), 27);
    EXPECT_TRUE(Near(Offset(e[0], c), 1.6f, -1.6f));
    EXPECT_TRUE(Near(Offset(e[3], c), -1.6f, 1.6f));
    EXPECT_NEAR(e[7]->GetDelay(), 56.0f * kFrame, 1e-5f);
    for (Explosion* x : e) x->DeleteActor();

    tbRandom::Seed(3);
    Explosion::SpawnCardGrid(&Env(), c, 6.0f, 3.0f);
    e = Explosions();
    ASSERT_EQ(e.size(), 9u);
    std::vector<int32> delays;
    for (Explosion* x : e) {
        delays.push_back(int32(std::lround(x->GetDelay() / kFrame)));
        EXPECT_EQ(x->GetAnim()->GetRenderPass(), &passEffects);
        x->DeleteActor();
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<int32>{2, 4, 6, 8, 10, 12, 14, 16, 18})) << "every delay once";
}

TEST_F(ExplosionTest, AttackOptionsOnABlastWithoutAttackAreSkipped) {
    tbLogCapture log;
    auto* e = new Explosion(&Env(), ExplosionDef(tbVector3(), 0).Attack(false));
    Env().AddActor(e);
    e->SetKnockbackX(1.0f);
    e->SetPlayerIndex(2);
    EXPECT_EQ(e->GetPlayerIndex(), -1);
    EXPECT_TRUE(log.Contains("without an attack"));
    // A plus without an attack asks nothing of the attack.
    {
        ExplosionPatternDef plus(&Env(), tbVector3(), 0);
        plus.hasAttack = false;
        plus.hitFlags = 0x400;
        plus.maskOverride = 7;
        Explosion::SpawnPlus(plus);
    }
    m_screen->Frame();
}

// The whole sample folder: every explosion type plays its sequence, and the chain bomb's bundle
// carries its stages with their "chain" marker.
TEST(ExplosionSampleTest, TheSampleFolderHoldsEveryBlast) {
    tbGLTestContext gl;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
    tbEnv env;
    for (int32 type = 0; type < Explosion::kTypeCount; ++type) {
        Explosion e(&env, ExplosionDef(tbVector3(), type).Attack(false));
        EXPECT_TRUE(e.GetAnim()->IsPlaying(Explosion::GetRow(type)->sequence)) << type;
        EXPECT_GT(e.GetThreatTime(), 0.0f) << type;
    }
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("playerDevove/component.anb");
    for (const char* stage : {"component1", "component2", "componentShrink"}) {
        anim.PlaySequence(stage, 1, 1.0f, true);
        bool marked = false;
        for (int32 f = 0; f < anim.GetFrameCount(); ++f) marked = marked || anim.HasNode("chain", f);
        EXPECT_TRUE(marked) << stage;
        EXPECT_FALSE(anim.HasNode("chain", 0)) << stage << ": the window opens after the first frame";
    }
    EXPECT_TRUE(anim.HasSequence("component3core"));
}

}  // namespace

}  // namespace ExplosionTests
