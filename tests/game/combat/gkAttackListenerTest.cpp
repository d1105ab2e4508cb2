// The sparks an applied hit asks for, by hit flags, attack type and sub-kind, and the team test
// beside the listener.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/gkAttackListener.h"
#include "effects/EffectClasses.h"
#include "effects/SpakEffect.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "tbRootChildren.h"
#include "world/tbEnv.h"

namespace gkAttackListenerTests {

namespace {

struct Spark {
    int32 row;
    f32 delay;
    bool mirrored, upsideDown, lethal;
};

class gkAttackListenerTest : public ::testing::Test {
protected:
    gkAttackListenerTest() : m_listener(&m_env, &m_anim) {
        EffectClasses::Register();
        m_anim.SetPosition(tbVector3(10, 5, 0));
        m_anim.SetOffset(tbVector3(0, 0.5f, 0));
    }
    std::vector<SpakEffect*> Sparks() {
        std::vector<SpakEffect*> found;
        for (tbActor* actor : tbRootChildren::All(m_env)) found.push_back(static_cast<SpakEffect*>(actor));
        return found;
    }
    void Clear() { tbRootChildren::DeleteAll(m_env); }
    AttackData Hit(int32 type, int32 sub, f32 damage, const tbVector3& knockback, bool attacker = true) {
        AttackDef def = AttackDefs::kDefault;
        def.m_type = type;
        def.m_subKind = sub;
        def.m_damage = damage;
        def.m_knockbackDir = knockback;
        AttackData attack(def);
        attack.SetOrigin(tbVector3(20, 5, 0));
        if (attacker) attack.SetAttacker(&m_attacker);
        return attack;
    }

    tbEnv m_env;
    tbActor m_attacker{nullptr, nullptr};
    tbAnimComponent m_anim{&passWorld};
    gkAttackListener m_listener;
};

TEST_F(gkAttackListenerTest, SparkRowsByHit) {
    struct Case {
        const char* what;
        bool sparksOnDamage;
        uint32 flags;
        int32 type, sub;
        f32 damage;
        tbVector3 knockback;
        int32 mode;
        bool attacker;
        std::vector<Spark> sparks;
    } const cases[] = {
        {"damage", true, 0x1, 4, 0, 1, {-1, 0, 0}, 0, true, {{10, 0, true, false, false}}},
        {"lethal damage", true, 0x201, 4, 0, 1, {1, 0, 0}, 0, true, {{10, 0, false, false, true}}},
        {"type 44", true, 0x1, 44, 0, 1, {1, 0, 0}, 0, true, {{9, 0, false, false, false}}},
        {"no damage", true, 0x1, 4, 0, 0, {1, 0, 0}, 0, true, {{9, 0, false, false, false}}},
        {"heavy", true, 0x1, 2, 11, 1, {1, 0, 0}, 0, true, {{12, 0, false, false, false}}},
        {"default type", true, 0x1, 2, 0, 1, {1, 0, 0}, 0, true, {}},
        {"no attacker", true, 0x1, 4, 0, 1, {1, 0, 0}, 0, false, {}},
        {"scatter", true, 0x1, 4, 12, 1, {1, 0, 0}, 0, true, {{13, 0.05f, false, false, false}}},
        {"scatter pair",
         true,
         0x1,
         4,
         12,
         1,
         {1, 0, 0},
         1,
         true,
         {{13, 0.05f, false, false, false}, {13, 0.1f, false, false, false}}},
        {"burst", false, 0x101, 5, 0, 1, {1, 0, 0}, 0, true, {{0, 0, false, false, false}}},
        {"reflected thrust", false, 0x80001, 27, 3, 1, {1, -1, 0}, 0, true, {{7, 0, false, true, false}}},
        {"bounce", false, 0x2, 4, 4, 1, {1, 0, 0}, 0, true, {{1, 0, false, false, false}}},
        {"rising",
         false,
         0x1,
         4,
         8,
         1,
         {1, 0, 0},
         0,
         true,
         {{5, 0, false, false, false}, {6, 2.0f / 60.0f, false, false, false}, {5, 4.0f / 60.0f, false, false, false}}},
        {"slash with protection", false, 0x2, 4, 10, 1, {1, 0, 0}, 0, true, {}},
        {"special", false, 0x1, 4, 5, 1, {1, 0, 0}, 0, true, {{3, 0, false, false, false}}},
        {"special lethal", false, 0x201, 4, 5, 1, {1, 0, 0}, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        m_listener.SetSparksOnDamage(c.sparksOnDamage);
        m_listener.SetSparkMode(c.mode);
        m_listener.OnHit(c.flags, Hit(c.type, c.sub, c.damage, c.knockback, c.attacker));
        const std::vector<SpakEffect*> sparks = Sparks();
        ASSERT_EQ(sparks.size(), c.sparks.size());
        for (size_t i = 0; i < sparks.size(); ++i) {
            EXPECT_EQ(sparks[i]->GetRow(), c.sparks[i].row) << i;
            EXPECT_FLOAT_EQ(sparks[i]->GetDelay(), c.sparks[i].delay) << i;
            EXPECT_EQ(sparks[i]->IsMirrored(), c.sparks[i].mirrored) << i;
            EXPECT_EQ(sparks[i]->IsUpsideDown(), c.sparks[i].upsideDown) << i;
            EXPECT_EQ(sparks[i]->IsLethal(), c.sparks[i].lethal) << i;
        }
    }
}

TEST_F(gkAttackListenerTest, SparksSitTowardTheOriginAndLeaveAfterOneUpdate) {
    m_listener.SetSparksOnDamage(true);
    AttackData near = Hit(4, 0, 1, {1, 0, 0});
    m_listener.OnHit(0x1, near);
    AttackData far = Hit(4, 0, 1, {1, 0, 0});
    far.SetOrigin(tbVector3(50, 5, 0));
    m_listener.OnHit(0x1, far);
    m_listener.SetSparksOnDamage(false);
    m_listener.OnHit(0x1, Hit(4, 5, 1, {1, 0, 0}));
    m_listener.OnHit(0x80001, Hit(27, 3, 1, {1, -1, 0}));
    const std::vector<SpakEffect*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), 4u);
    const tbVector3 expected[] = {{11.5f, 4.5f, 0}, {10, 4.5f, 0}, {10, 5.4f, 0}, {23.3f, 4.0f, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(sparks[i]->GetPosition().x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(sparks[i]->GetPosition().y, expected[i].y, 1e-4) << i;
    }

    // The slash sparks alternate their row.
    Clear();
    m_listener.OnHit(0, Hit(4, 10, 1, {1, 0, 0}));
    m_listener.OnHit(0, Hit(4, 10, 1, {1, 0, 0}));
    std::vector<SpakEffect*> slashes = Sparks();
    ASSERT_EQ(slashes.size(), 2u);
    EXPECT_NE(slashes[0]->GetRow(), slashes[1]->GetRow());
    EXPECT_GE(slashes[0]->GetRow(), 18);
    EXPECT_LE(slashes[0]->GetRow(), 19);

    m_env.Update(1.0f / 60.0f);
    EXPECT_TRUE(m_env.GetRootActor()->GetChildren().IsEmpty());
}

TEST_F(gkAttackListenerTest, NothingWithoutAScreen) {
    gkAttackListener lost(nullptr, &m_anim);
    lost.SetSparksOnDamage(true);
    lost.OnHit(0x1, Hit(4, 0, 1, {1, 0, 0}));
    EXPECT_TRUE(m_env.GetRootActor()->GetChildren().IsEmpty());
}

TEST(AttackTypeMatches, OwnTeamByTheSourcesDefenceMask) {
    CombatCore team(nullptr);
    team.Init(nullptr, nullptr, 1.0f, 0x41, 0x1);
    AttackData fromTeam(AttackDefs::kDefault);
    fromTeam.SetSourceShape(team.GetAttackShape());
    const AttackData unsourced(AttackDefs::kDefault);
    struct Case {
        uint32 mask;
        const AttackData* attack;
        bool matches;
    } const cases[] = {{0x40, &fromTeam, true}, {0x80, &fromTeam, false}, {0x0, &fromTeam, false},
                       {0x1, &fromTeam, false}, {0x41, &fromTeam, true},  {0x40, &unsourced, false}};
    for (const Case& c : cases) EXPECT_EQ(AttackTypeMatches(c.mask, *c.attack), c.matches) << c.mask;
}

}  // namespace

}  // namespace gkAttackListenerTests
