// The enemy base on a test enemy: its hit answers and fixed damages, the hit stop that freezes
// it, knockback directions, hazard and crush deaths, the difficulty flags, the size cheat, and
// the defeat with its drops under a seeded generator, down to a hero taking the gems it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <vector>

#include "PlayerTestScreen.h"
#include "tbActorWatch.h"
#include "TestEnemy.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "framework/EnemyHitPoint.h"
#include "framework/RivalUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/CrushDetector.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbRootChildren.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace EnemyEntityTests {

namespace {

/// A walking enemy on a character body with the knock flag and no push component; when it
/// throws itself it sets its own throw before the base's hit runs, as such kinds do.
class WalkingEnemy : public EnemyEntity {
public:
    static constexpr f32 kThrowX = 14.0f, kThrowY = 28.0f;
    WalkingEnemy(tbEnv* env, const tbVector3& feet, bool throwsItself)
        : EnemyEntity(env, nullptr, feet), m_throwsItself(throwsItself) {
        SetTypeKey(TestEnemy::kTypeKey);
        SetEnemyFlags(kEnemyFlag_Knockback);
        const tbVector3 half(0.5f, 0.5f, 0.5f);
        MakeCharacter(feet, &half, 1.0f, 0, 0x10);
        m_combat.Init(env, nullptr, 5.0f, 2, 1);
        InitPhysics();
    }
    void OnDamaged(const AttackData& attack) override {
        if (m_throwsItself) SetVelocity(tbVector3(kThrowX, kThrowY, 0.0f));
        EnemyEntity::OnDamaged(attack);
    }
    bool ThrowsItselfWhenHit() const override { return m_throwsItself; }

private:
    bool m_throwsItself;
};

AttackData Attack(int32 type, f32 damage = 1.0f, f32 knockX = 1.0f, uint64 flags = 0, int32 player = 0) {
    AttackData attack;
    attack.SetType(type);
    attack.SetDamage(damage);
    attack.SetKnockbackDir(tbVector3(knockX, 0.5f, 0.0f));
    attack.SetForce(10.0f);
    attack.SetFlags(flags);
    attack.SetPlayerIndex(player);
    return attack;
}

class EnemyEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(1234);
        AddFloor(-30.0f, 30.0f, 0.0f);
        m_floor = m_lastSolid;
    }
    void AddFloor(f32 x0, f32 x1, f32 top, uint32 category = 0x1) {
        gkEnv& env = m_screen.Env();
        auto* floor = new tbActor(&env, nullptr);
        floor->SetCullMode(0);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            env.GetPhysicsWorld(), floor,
            tbBoxBodyDef(tbVector3((x0 + x1) * 0.5f, top - 1.0f, 0.0f), tbVector3((x1 - x0) * 0.5f, 0.5f, 1.0f))
                .Filter(category, 0xffff)
                .Static());
        floor->AttachPhysicsComponent(body, true);
        env.AddActor(floor);
        m_lastSolid = body;
    }
    TestEnemy* Make(f32 health, uint32 flags = 0, tbSpawnPoint* point = nullptr, f32 x = 6.0f) {
        auto* enemy = new TestEnemy(&m_screen.Env(), point, tbVector3(x, 0.0f, 0.0f), health, flags);
        m_screen.Env().AddActor(enemy);
        m_screen.Frame();
        return enemy;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    std::vector<RirozudoPickup*> Gems() {
        return tbRootChildren::LiveOfType<RirozudoPickup>(m_screen.Env(), RirozudoPickup::kTypeKey);
    }
    int32 GemValue() {
        int32 sum = 0;
        for (RirozudoPickup* gem : Gems()) sum += gem->GetValue();
        return sum;
    }

    PlayerTestScreen m_screen;
    tbPhysicsComponentBox2D* m_lastSolid = nullptr;
    tbPhysicsComponentBox2D* m_floor = nullptr;
};

TEST_F(EnemyEntityTest, HitFlagsByStateFlagsAndType) {
    const struct {
        uint32 flags;
        int32 type;
        f32 damage;
        uint32 answer;
    } cases[] = {
        {0, 5, 1.0f, 0x45},
        {0, 5, 9.0f, 0x41},
        {EnemyEntity::kEnemyFlag_SpecialOnHit, 5, 1.0f, 0x145},
        {EnemyEntity::kEnemyFlag_SpecialOnKill, 5, 9.0f, 0x141},
        {EnemyEntity::kEnemyFlag_SpecialOnKill, 5, 1.0f, 0x45},
        {0, 46, 1.0f, 0},
        {EnemyEntity::kEnemyFlag_Type29Proof, 29, 1.0f, 0},
        {0, 29, 1.0f, 0x45},
    };
    for (const auto& c : cases) {
        TestEnemy* enemy = Make(3.0f, c.flags);
        EXPECT_EQ(enemy->GetHitFlags(Attack(c.type, c.damage)), c.answer) << c.flags << " type " << c.type;
        enemy->SetFlag(tbActor::kFlag_DestroyPending);
    }
    TestEnemy* dying = Make(3.0f);
    dying->GetStateComponent().SetState(EnemyEntity::kState_Death);
    Frames(1);
    EXPECT_EQ(dying->GetHitFlags(Attack(5)), 0u) << "attacks pass through a dying enemy";
    TestEnemy* dead = Make(3.0f);
    dead->GetCombat().SetDead(true);
    EXPECT_EQ(dead->GetHitFlags(Attack(5)), 0u);
}

TEST_F(EnemyEntityTest, FixedDamagesReplaceTheAttacksOwn) {
    const struct {
        uint32 flags;
        int32 type;
        f32 damage;
        uint64 attackFlags;
        f32 expected;
    } cases[] = {
        {EnemyEntity::kEnemyFlag_FixedDamage, 18, 7.0f, 0, 1.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 10, 7.0f, 0, 1.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 4, 7.0f, 0, 7.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 4, 7.0f, 0x1000000, 1.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 31, 7.0f, 0, 2.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 39, 7.0f, 0, 3.0f},
        {EnemyEntity::kEnemyFlag_FixedDamage, 43, 0.5f, 0, 3.0f},
        {0, 31, 7.0f, 0, 7.0f},
        {0, 44, 0.0f, 0, 1.0f},
        {0, 5, 0.5f, 0x200, 6.0f},
    };
    for (const auto& c : cases) {
        TestEnemy* enemy = Make(6.0f, c.flags);
        AttackData attack = Attack(c.type, c.damage, 1.0f, c.attackFlags);
        enemy->PrepareHit(attack);
        EXPECT_FLOAT_EQ(attack.GetDamage(), c.expected) << "type " << c.type;
        enemy->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(EnemyEntityTest, HitStopFreezesTheEnemyAndGivesTheAttackBack) {
    TestEnemy* enemy = Make(5.0f);
    Frames(30);
    enemy->steps.clear();
    ASSERT_TRUE(enemy->GetCombat().IsAttackEnabled());
    const tbVector3 before = enemy->GetPosition();
    enemy->OnDamaged(Attack(5, 1.0f, 1.0f, 0x400000));
    EXPECT_GT(enemy->GetHitStopTime(), 0.0f);
    EXPECT_FALSE(enemy->GetCombat().IsAttackEnabled());
    Frames(10);
    for (f32 step : enemy->steps) EXPECT_EQ(step, 0.0f) << "no step reaches the enemy during its hit stop";
    EXPECT_NEAR(enemy->GetPosition().x, before.x, 1e-3f);
    Frames(20);
    EXPECT_EQ(enemy->GetHitStopTime(), 0.0f);
    EXPECT_TRUE(enemy->GetCombat().IsAttackEnabled()) << "the saved attack switch returns";
    EXPECT_GT(enemy->steps.back(), 0.0f);
    EXPECT_EQ(g_lastEnemyHitPoint.x, enemy->GetPosition().x) << "a player's hit marks the point";
}

TEST_F(EnemyEntityTest, AHurtFlashWithoutPaletteOnlyHoldsTheAttack) {
    TestEnemy* enemy = Make(5.0f);
    enemy->OnDamaged(Attack(5, 1.0f));
    EXPECT_EQ(enemy->GetShownPalette(), -1);
    EXPECT_FALSE(enemy->GetCombat().IsAttackEnabled());
    Frames(19);
    EXPECT_FALSE(enemy->GetCombat().IsAttackEnabled());
    Frames(3);
    EXPECT_TRUE(enemy->GetCombat().IsAttackEnabled()) << "back after a third of a second";

    TestEnemy* painted = Make(5.0f, 0, nullptr, 10.0f);
    painted->SetPalette(400);
    painted->StartHurtFlash(0.1f, -1);
    EXPECT_EQ(painted->GetShownPalette(), EnemyEntity::kHurtPalette);
    Frames(8);
    EXPECT_EQ(painted->GetShownPalette(), 400);
}

TEST_F(EnemyEntityTest, KnockbackFollowsTheHitOrTheOrigin) {
    const struct {
        f32 knockX;
        uint64 flags;
        f32 originX;
        f32 sign;
    } cases[] = {{1.0f, 0, 0.0f, 1.0f}, {-1.0f, 0, 0.0f, -1.0f}, {1.0f, 0x2, 9.0f, -1.0f}, {-1.0f, 0x2, 2.0f, 1.0f}};
    for (const auto& c : cases) {
        TestEnemy* enemy = Make(5.0f, EnemyEntity::kEnemyFlag_Knockback);
        AttackData attack = Attack(5, 1.0f, c.knockX, c.flags);
        attack.SetOrigin(tbVector3(c.originX, 0.5f, 0.0f));
        enemy->ApplyKnockback(attack);
        const f32 vx = enemy->GetPhysicsCharacter()->GetLinearVelocity().x;
        if (c.flags & 0x2) {
            // A body contact without a fade pushes by the hit's own direction and force.
            EXPECT_FLOAT_EQ(vx, c.knockX * 10.0f);
        } else {
            EXPECT_GT(vx * c.sign, 0.0f) << c.knockX;
        }
        enemy->SetFlag(tbActor::kFlag_DestroyPending);
    }
    TestEnemy* pushed = Make(5.0f, EnemyEntity::kEnemyFlag_Knockback | EnemyEntity::kEnemyFlag_StrongKnockback);
    auto* knockback = new KnockbackComponent(pushed->GetPhysicsCharacter(), 0.0f, 0.0f);
    pushed->AddComponent(knockback, true);
    AttackData contact = Attack(5, 1.0f, 1.0f, 0x2);
    contact.SetOrigin(tbVector3(9.0f, 0.5f, 0.0f));
    pushed->ApplyKnockback(contact);
    EXPECT_EQ(knockback->GetSpeed(), -50.0f) << "a body contact pushes away from an origin on its right";
    EXPECT_EQ(knockback->GetDeceleration(), -200.0f);
    pushed->ApplyKnockback(Attack(5, 1.0f, -1.0f));
    EXPECT_EQ(knockback->GetSpeed(), -50.0f);
    pushed->ApplyKnockback(Attack(5, 1.0f, 1.0f));
    EXPECT_EQ(knockback->GetSpeed(), 50.0f);
    TestEnemy* still = Make(5.0f, EnemyEntity::kEnemyFlag_Knockback);
    still->ApplyKnockback(Attack(5, 1.0f, 1.0f, 0x400000));
    EXPECT_EQ(still->GetPhysicsCharacter()->GetLinearVelocity().x, 0.0f) << "attack flag 0x400000 pushes nothing";
}

TEST_F(EnemyEntityTest, AWalkerWithoutAPushTakesTheHitsKnockOrKeepsItsOwnThrow) {
    const struct {
        bool throwsItself;
        tbVector3 velocity;
    } cases[] = {{false, tbVector3(-10.0f, 5.0f, 0.0f)},
                 {true, tbVector3(WalkingEnemy::kThrowX, WalkingEnemy::kThrowY, 0.0f)}};
    for (const auto& c : cases) {
        auto* enemy = new WalkingEnemy(&m_screen.Env(), tbVector3(6.0f, 0.0f, 0.0f), c.throwsItself);
        m_screen.Env().AddActor(enemy);
        Frames(2);
        ASSERT_NE(enemy->GetCharacter(), nullptr);
        const f32 x0 = enemy->GetPosition().x;
        enemy->OnDamaged(Attack(5, 1.0f, -1.0f));
        EXPECT_FLOAT_EQ(enemy->GetVelocity().x, c.velocity.x) << c.throwsItself;
        EXPECT_FLOAT_EQ(enemy->GetVelocity().y, c.velocity.y) << c.throwsItself;
        Frames(1);
        // The velocity is the one its step moves it by.
        EXPECT_NEAR(enemy->GetPosition().x - x0, c.velocity.x * kFrame, 0.05f) << c.throwsItself;
        enemy->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(EnemyEntityTest, HangingStopsTheVelocityAWalkerMovesBy) {
    auto* enemy = new WalkingEnemy(&m_screen.Env(), tbVector3(6.0f, 0.0f, 0.0f), false);
    m_screen.Env().AddActor(enemy);
    Frames(2);
    tbPhysicsUtils::SetBodyVelocity(enemy->GetPhysicsCharacter(), tbVector3(6.0f, 0.0f, 0.0f));
    enemy->GetStateComponent().SetState(EnemyEntity::kState_Hanging);
    Frames(1);
    ASSERT_EQ(enemy->GetState(), EnemyEntity::kState_Hanging);
    const f32 x = enemy->GetPosition().x;
    Frames(3);
    EXPECT_FLOAT_EQ(enemy->GetVelocity().x, 0.0f);
    EXPECT_NEAR(enemy->GetPosition().x, x, 1e-4f) << "a hanging enemy slides no further";
}

TEST_F(EnemyEntityTest, HazardsKillUnlessTheEnemyIsProof) {
    AddFloor(40.0f, 41.0f, 50.0f, 0x20);
    tbPhysicsComponentBox2D* spikes = m_lastSolid;
    AddFloor(42.0f, 43.0f, 50.0f, 0x80);
    tbPhysicsComponentBox2D* lava = m_lastSolid;
    auto touch = [](TestEnemy* enemy, tbPhysicsComponentBox2D* body) {
        tbCollisionContact contact;
        contact.other = body;
        contact.otherShape = body->GetPrimaryShape();
        enemy->OnCollision(contact);
    };
    const struct {
        uint32 flags;
        bool lava;
        bool dies;
        uint32 deathFlag;
    } cases[] = {{0, false, true, EnemyEntity::kDeath_Hazard},
                 {EnemyEntity::kEnemyFlag_HazardProof, false, false, 0},
                 {0, true, false, 0},
                 {EnemyEntity::kEnemyFlag_LavaKills, true, true, EnemyEntity::kDeath_Lava}};
    for (const auto& c : cases) {
        TestEnemy* enemy = Make(50.0f, c.flags);
        touch(enemy, c.lava ? lava : spikes);
        Frames(1);
        EXPECT_EQ(enemy->GetState() == EnemyEntity::kState_Death, c.dies) << c.flags;
        EXPECT_EQ(enemy->GetDeathFlags() & (EnemyEntity::kDeath_Hazard | EnemyEntity::kDeath_Lava), c.deathFlag);
        Frames(10);
    }
}

TEST_F(EnemyEntityTest, ACrushedEnemyDies) {
    TestEnemy* enemy = Make(50.0f);
    Frames(30);
    ASSERT_NE(enemy->m_pCrushDetector, nullptr);
    // A ceiling presses on its head while something pushes: the detector reports it crushed.
    AddFloor(4.0f, 8.0f, 3.0f);
    tbPhysicsComponentBox2D* ceiling = m_lastSolid;
    enemy->m_pCrushDetector->m_forced = true;
    tbPhysicsComponentBox2D* body = enemy->GetPhysicsCharacter();
    body->OnContact(tbVector3(0.0f, 1.0f, 0.0f), m_floor, m_floor->GetPrimaryShape().Get(),
                    body->GetPrimaryShape().Get());
    body->OnContact(tbVector3(0.0f, -1.0f, 0.0f), ceiling, ceiling->GetPrimaryShape().Get(),
                    body->GetPrimaryShape().Get());
    ASSERT_TRUE(enemy->m_pCrushDetector->IsCrushed());
    enemy->Update(kFrame);
    Frames(1);
    EXPECT_EQ(enemy->GetState(), EnemyEntity::kState_Death);
    EXPECT_TRUE(enemy->GetDeathFlags() & EnemyEntity::kDeath_Crushed);
    TestEnemy* proof = Make(50.0f, EnemyEntity::kEnemyFlag_NoCrush, nullptr, 12.0f);
    EXPECT_EQ(proof->m_pCrushDetector, nullptr);
}

TEST_F(EnemyEntityTest, DifficultyFlagsOnEveryHit) {
    g_sessionManager.SetFlag(79, true);
    TestEnemy* enemy = Make(10.0f);
    enemy->GetCombat().SetHealth(5.0f);
    enemy->ApplyDifficulty();
    EXPECT_EQ(enemy->GetCombat().GetHealth(), 2.0f);
    EXPECT_EQ(enemy->GetCombat().GetMaxHealth(), 5.0f);
    enemy->ApplyDifficulty();
    EXPECT_EQ(enemy->GetCombat().GetHealth(), 1.0f) << "kept: every hit halves again";
    EXPECT_EQ(enemy->GetCombat().GetMaxHealth(), 2.0f);
    g_sessionManager.SetFlag(79, false);
    g_sessionManager.SetFlag(78, true);
    enemy->ApplyDifficulty();
    EXPECT_EQ(enemy->GetCombat().GetMaxHealth(), 1.0f);
    g_sessionManager.SetFlag(78, false);
}

TEST_F(EnemyEntityTest, TheSizeCheatScalesOnlyDuringTheActorUpdate) {
    g_sessionManager.SetFlag(191, true);
    g_sessionManager.SetFlag(192, true);
    TestEnemy* enemy = Make(5.0f);
    const tbVector3 scale = enemy->GetTransform().GetScale();
    EXPECT_TRUE(enemy->ApplySizeCheat());
    EXPECT_FLOAT_EQ(enemy->GetTransform().GetScale().y, scale.y * 2.0f);
    enemy->UndoSizeCheat(true);
    for (int32 i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(enemy->GetTransform().GetScale().y, scale.y) << "frame " << i;
    }
    g_sessionManager.SetFlag(191, false);
    g_sessionManager.SetFlag(192, false);
}

TEST_F(EnemyEntityTest, DefeatDropsMoneyOncePerSpawnPoint) {
    tbSpawnPoint* point = m_screen.MakePoint({});
    TestEnemy* enemy = Make(1.0f, 0, point);
    enemy->OnKilled(Attack(5, 1.0f));
    Frames(1);
    EXPECT_EQ(enemy->GetState(), EnemyEntity::kState_Death);
    EXPECT_EQ(enemy->GetLastAttacker(), 0);
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated, 1);
    EXPECT_EQ(GemValue(), RivalUtil::GetMoneyValue(TestEnemy::kTypeKey, point));
    EXPECT_FALSE(point->GetFlag()) << "the spawn point gives its money once";
    const tbActorWatch watch(enemy);
    Frames(10);
    EXPECT_TRUE(watch.IsLeaving() || Gems().size() > 0);

    const int32 before = GemValue();
    TestEnemy* again = Make(1.0f, 0, point);
    again->OnKilled(Attack(5, 1.0f));
    Frames(1);
    EXPECT_EQ(GemValue(), before) << "a respawned enemy of the same point drops none";

    TestEnemy* always = Make(1.0f, EnemyEntity::kEnemyFlag_AlwaysMoney, point);
    always->OnKilled(Attack(5, 1.0f));
    Frames(1);
    EXPECT_EQ(GemValue(), before + RivalUtil::GetMoneyValue(TestEnemy::kTypeKey, point));

    const int32 withAlways = GemValue();
    TestEnemy* none =
        Make(1.0f, EnemyEntity::kEnemyFlag_NoDrops | EnemyEntity::kEnemyFlag_AlwaysMoney, m_screen.MakePoint({}));
    AttackData bonus = Attack(10, 1.0f);
    none->OnKilled(bonus);
    Frames(1);
    EXPECT_EQ(GemValue(), withAlways) << "flag 0x4 drops nothing, not even the bonus";
}

TEST_F(EnemyEntityTest, ASureItemStrikeAndABonusStrikeDropItemPickups) {
    g_saveSlot.uPlayerType = 0;
    const struct {
        uint64 flags;
        bool withPoint;
        std::vector<int32> items;      // sorted
    } cases[] = {{0x4000, false, {}},  // 4 or 5 by the roll: checked below
                 {0x10000, true, {1}},
                 {0x10000, false, {}}};
    for (const auto& c : cases) {
        m_screen.Reset(gkEnv::kMode_Stage);
        AddFloor(-30.0f, 30.0f, 0.0f);
        TestEnemy* enemy = Make(1.0f, 0, c.withPoint ? m_screen.MakePoint({}) : nullptr);
        tbRandom::Seed(99);
        enemy->OnKilled(Attack(5, 1.0f, 1.0f, c.flags));
        Frames(1);
        std::vector<int32> items;
        for (ItemPickup* item : tbRootChildren::LiveOfClass<ItemPickup>(m_screen.Env())) {
            items.push_back(item->GetItemId());
            EXPECT_GT(item->GetStoredVelocity().y, 0.0f) << "thrown up";
        }
        std::sort(items.begin(), items.end());
        if (c.flags == 0x4000) {
            ASSERT_EQ(items.size(), 1u) << "a sure item always drops";
            EXPECT_TRUE(items[0] == 4 || items[0] == 5) << items[0];
        } else {
            EXPECT_EQ(items, c.items) << "the bonus item needs the spawn point's money";
        }
    }
}

TEST_F(EnemyEntityTest, DeathFlagsFromTheKillingAttack) {
    const struct {
        int32 type;
        int32 subKind;
        uint64 flags;
        uint32 deathFlags;
    } cases[] = {{10, 0, 0, EnemyEntity::kDeath_BonusMoney},   {5, 6, 0, EnemyEntity::kDeath_Debris},
                 {5, 0, 0x4000, EnemyEntity::kDeath_SureItem}, {5, 0, 0x10000, EnemyEntity::kDeath_BonusItem},
                 {39, 0, 0, EnemyEntity::kDeath_GemFlag4},     {42, 0, 0, EnemyEntity::kDeath_Scatter}};
    for (const auto& c : cases) {
        TestEnemy* enemy = Make(1.0f, EnemyEntity::kEnemyFlag_NoDrops);
        AttackData attack = Attack(c.type, 1.0f, 0.0f, c.flags);
        AttackDef def = attack.GetDef();
        def.m_subKind = c.subKind;
        AttackData withKind(def);
        withKind.SetPlayerIndex(0);
        enemy->OnKilled(withKind);
        EXPECT_EQ(enemy->GetDeathFlags(), c.deathFlags) << "type " << c.type;
        EXPECT_EQ(enemy->GetDeathDirection(), 1.0f) << "a knockback of 0 counts as 1";
        Frames(1);
    }
    m_screen.Reset(gkEnv::kMode_Battle);
    TestEnemy* battle = Make(1.0f, EnemyEntity::kEnemyFlag_NoDrops);
    battle->OnKilled(Attack(5, 1.0f, 1.0f, 0x4000 | 0x10000));
    EXPECT_EQ(battle->GetDeathFlags(), 0u) << "a battle-mode kill never sets 0x4 or 0x8";
}

TEST_F(EnemyEntityTest, DeathLengthsByType) {
    TestEnemy* enemy = Make(1.0f, EnemyEntity::kEnemyFlag_NoDrops);
    enemy->GetStateComponent().SetState(EnemyEntity::kState_Death);
    Frames(1);
    enemy->SetTypeKey(286);
    enemy->GetStateComponent().SetTimeInState(0.08f);
    EXPECT_FALSE(enemy->IsDeathFinished(0));
    enemy->GetStateComponent().SetTimeInState(0.09f);
    EXPECT_TRUE(enemy->IsDeathFinished(0));
    enemy->SetTypeKey(28);
    EXPECT_FALSE(enemy->IsDeathFinished(0));
    enemy->GetStateComponent().SetTimeInState(0.61f);
    EXPECT_TRUE(enemy->IsDeathFinished(0));
    enemy->SetTypeKey(TestEnemy::kTypeKey);
    EXPECT_FALSE(enemy->IsDeathFinished(0));
}

TEST_F(EnemyEntityTest, DeathLengthsFollowTheScreensDeathTimeFactor) {
    TestEnemy* enemy = Make(1.0f, EnemyEntity::kEnemyFlag_NoDrops);
    enemy->GetStateComponent().SetState(EnemyEntity::kState_Death);
    Frames(1);
    ASSERT_FLOAT_EQ(m_screen.Env().GetDeathTimeFactor(), 1.0f);
    // A boss hurries the deaths on its screen to a sixth.
    m_screen.Env().SetDeathTimeFactor(1.0f / 6.0f);
    const struct {
        int32 type;
        f32 length;
    } cases[] = {{TestEnemy::kTypeKey, 2.5f}, {28, 0.6f}, {286, 1.0f / 12.0f}};
    for (const auto& c : cases) {
        enemy->SetTypeKey(c.type);
        enemy->GetStateComponent().SetTimeInState(c.length / 6.0f - 0.005f);
        EXPECT_FALSE(enemy->IsDeathFinished(0)) << c.type;
        enemy->GetStateComponent().SetTimeInState(c.length / 6.0f + 0.005f);
        EXPECT_TRUE(enemy->IsDeathFinished(0)) << c.type;
    }
    m_screen.Env().SetDeathTimeFactor(1.0f);
}

TEST_F(EnemyEntityTest, TheHeroDefeatsAnEnemyAndTakesItsGems) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(2.0f, 0.0f, 0.0f));
    Frames(30);
    hero->Enter(0);
    hero->SetConditionFlags(Player::kCondition_CanCollect);
    const int32 money = hero->GetMoney();
    tbSpawnPoint* point = m_screen.MakePoint({{"FIRE", "1"}});
    TestEnemy* enemy = Make(2.0f, 0, point, 4.0f);
    AttackData hit = Attack(5, 2.0f, 1.0f, 0, 0);
    hit.SetAttacker(hero);
    enemy->GetCombat().ReceiveHit(hit, 0);
    Frames(1);
    ASSERT_EQ(enemy->GetState(), EnemyEntity::kState_Death);
    const int32 value = RivalUtil::GetMoneyValue(TestEnemy::kTypeKey, point);
    ASSERT_EQ(GemValue(), value);
    Frames(90);
    for (RirozudoPickup* gem : Gems()) {
        hero->SetPosition(gem->GetPosition(), false);
        Frames(20);
    }
    Frames(60);
    EXPECT_EQ(hero->GetMoney(), money + value);
    EXPECT_TRUE(Gems().empty());
}

}  // namespace

}  // namespace EnemyEntityTests
