// The hit-reacting decor tile: its answer to attacks of every type, the "hit" sequence played
// once per hit, restarted by a second hit, with the way back to "idle", and a real strike
// through a screen's combat registry that leaves it unharmed.
#include <gtest/gtest.h>

#include "CombatFighter.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/HitAnimTile.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace HitAnimTileTests {

namespace {

/// "hit" shows three frames of 0.05 s.
constexpr f32 kHitLength = 0.15f;

class HitAnimTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTestScreen::WriteDecor("decor.anb");
        m_properties[0] = {tbHash::HashString("animResource"), "decor.anb"};
        m_point.Init(&m_env, tbSpawnPointDef(410).Properties(m_properties, 1));
        m_tile = new HitAnimTile(&m_env, &m_point, tbVector3(), tbVector3(), 0);
        m_env.AddActor(m_tile);
        m_env.Update(kFrame);
    }
    /// Runs frames for about `seconds`.
    void RunFor(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) m_env.Update(kFrame);
    }
    uint32 DrawnFrame() const { return m_tile->GetAnim()->GetRenderObject().m_frameNumber; }

    tbTempFolder m_folder;
    tbEnv m_env;
    tbProperty m_properties[1];
    tbSpawnPoint m_point;
    HitAnimTile* m_tile = nullptr;
};

TEST_F(HitAnimTileTest, EveryAttackPassesWithoutDamageAndIsToldItStruck) {
    for (int32 type : {1, 2, 3, 4, 5, 6, 7, 19, 20, 32, 35}) {
        AttackData attack;
        attack.SetType(type);
        attack.SetDamage(3.0f);
        EXPECT_EQ(m_tile->GetHitFlags(attack), HitAnimTile::kHitAnswer) << type;
    }
    EXPECT_EQ(HitAnimTile::kHitAnswer, 0x40041u);
    EXPECT_EQ(m_tile->GetState(), HitAnimTile::kState_Idle);
    EXPECT_TRUE(m_tile->GetAnim()->IsPlaying("idle"));
}

TEST_F(HitAnimTileTest, AHitPlaysOnceAndASecondRestartsIt) {
    const AttackData attack;
    m_tile->OnDamaged(attack);
    m_env.Update(kFrame);
    EXPECT_EQ(m_tile->GetState(), HitAnimTile::kState_Hit);
    EXPECT_TRUE(m_tile->GetAnim()->IsPlaying("hit"));
    RunFor(0.08f);
    EXPECT_NE(DrawnFrame(), uint32(ObjectTestScreen::kHitFirstFrame)) << "past its first frame";

    // Struck again while "hit" plays: it starts over and lasts its whole length from here.
    m_tile->OnDamaged(attack);
    m_env.Update(kFrame);
    m_env.Update(0.0f);
    EXPECT_EQ(DrawnFrame(), uint32(ObjectTestScreen::kHitFirstFrame));
    RunFor(kHitLength - 0.05f);
    EXPECT_EQ(m_tile->GetState(), HitAnimTile::kState_Hit);
    RunFor(0.1f);
    EXPECT_EQ(m_tile->GetState(), HitAnimTile::kState_Idle);
    EXPECT_TRUE(m_tile->GetAnim()->IsPlaying("idle"));
}

TEST(HitAnimTileOnAScreen, StrikesThroughTheRegistryPlayHitAndDoNoDamage) {
    tbGLTestContext gl;
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    ObjectTestScreen::WriteDecor("decor.anb");
    ObjectTestScreen screen;
    tbSpawnPoint* point = screen.MakePoint({{"animResource", "decor.anb"}});
    auto* tile = new HitAnimTile(&screen.Env(), point, tbVector3(2.8f, 0.0f, 0.0f), tbVector3(), 0);
    screen.Env().AddActor(tile);
    screen.Frame();

    std::vector<std::string> calls;
    auto* attacker = new CombatFighter(&screen.Env(), "A", &calls, 3.0f, 0, HitAnimTile::kDefenseMask);
    screen.Env().AddActor(attacker);
    std::vector<uint32> landed;
    attacker->onLanded = [&landed](CombatCore*, uint32 flags) { landed.push_back(flags); };
    attacker->SetAttackBox(tile->GetPosition(), 0.5f, 0.5f);
    AttackDef strike;
    strike.m_damage = 2.0f;
    strike.m_type = 5;
    strike.m_damageTimeout = 0.25f;
    attacker->Core().SetAttack(strike);
    for (int32 i = 0; i < 3; ++i) screen.Frame();
    ASSERT_EQ(landed.size(), 1u) << "once within the attack's timeout";
    EXPECT_EQ(landed[0] & HitAnimTile::kHitAnswer, HitAnimTile::kHitAnswer);
    EXPECT_EQ(tile->GetState(), HitAnimTile::kState_Hit);
    EXPECT_FLOAT_EQ(tile->GetCombat().GetHealth(), HitAnimTile::kHealth);

    // Struck again later: it reacts again, still unharmed.
    for (int32 i = 0; i < 30; ++i) screen.Frame();
    EXPECT_EQ(landed.size(), 3u);
    EXPECT_FLOAT_EQ(tile->GetCombat().GetHealth(), HitAnimTile::kHealth);
    EXPECT_EQ(tile->GetState(), HitAnimTile::kState_Hit);
}

}  // namespace

}  // namespace HitAnimTileTests
