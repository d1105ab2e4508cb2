// The combat registry of a gameplay screen: the per-frame and the after-physics passes, clashes,
// hits across a screen wrap seam, queries, hit predictions, sweeps whose callbacks make and
// destroy cores, and the development box drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "app/tbGameFlow.h"
#include "combat/AttackDefs.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatFlags.h"
#include "combat/CombatQuery.h"
#include "combat/DefenseShape.h"
#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "render/tbShapeDraw.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace CombatEnvTests {

namespace {

std::string Join(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
}

AttackDef Attack(f32 damage) {
    AttackDef def = AttackDefs::kDefault;
    def.m_damage = damage;
    return def;
}

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

/// A fighter that goes away in the middle of its own reaction.
class SelfDeletingFighter : public CombatFighter {
public:
    using CombatFighter::CombatFighter;
    void OnKilled(const AttackData& attack) override {
        CombatFighter::OnKilled(attack);
        DeleteActor();
    }
    void OnAttackLanded(CombatCore* target, uint32 flags) override {
        CombatFighter::OnAttackLanded(target, flags);
        if (deleteOnLanding) DeleteActor();
    }
    bool deleteOnLanding = false;
};

/// A gameplay screen built through the game's hooks, so its registry is the real one.
class CombatEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoToState(GAMESTATE_MOBILITY_GYM);
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        ControllerLight::Reset();
        GameAreas::Install();
        m_env = std::make_unique<gkEnv>(gkEnv::kMode_Stage);
        m_camera.Reset();
        m_camera.SetUseBoundsOverride(true);
        m_env->SetGameCamera(&m_camera);
        m_registry = static_cast<CombatEnv*>(m_env->GetCombatEnv());
        ASSERT_NE(m_registry, nullptr);
        ASSERT_EQ(m_env->FindComponent(CombatEnv::GetStaticTypeId()), m_registry);
    }
    void TearDown() override {
        m_env.reset();
        gkLevelHooks::Get() = gkLevelHooks();
        tbGameFlow::Reset();
    }
    template <typename Fighter = CombatFighter>
    Fighter* Add(const char* name, f32 health, uint32 defense, uint32 attack, f32 x = 0.0f) {
        auto* fighter = new Fighter(m_env.get(), name, &m_calls, health, defense, attack);
        m_env->AddActor(fighter);
        if (defense) fighter->SetDefenseBox(tbVector3(x, 0, 0), 1, 1);
        if (attack) fighter->SetAttackBox(tbVector3(x, 0, 0), 1, 1);
        if (attack) fighter->Core().SetAttack(Attack(1.0f));
        return fighter;
    }

    tbTempFolder m_folder;
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
    CombatEnv* m_registry = nullptr;
    std::vector<std::string> m_calls;
};

TEST_F(CombatEnvTest, TwoEntitiesExchangeHitsInBothPasses) {
    CombatFighter* hero = Add("H", 3.0f, kCombatMask_Heroes, kCombatMask_Enemies);
    CombatFighter* enemy = Add("E", 3.0f, kCombatMask_Enemies, kCombatMask_Heroes, 0.5f);
    enemy->Core().SetManualDefense(true);
    ASSERT_EQ(m_registry->GetManualDefenseList().GetSize(), 1);

    // The per-frame pass strikes only the defence in the per-frame list.
    m_registry->Update(kFrame);
    EXPECT_EQ(Join(m_calls), "H:GetHitFlags H:GetDamageTimeout(0x1) H:PrepareHit H:OnDamaged E:OnAttackLanded(0x1)");
    EXPECT_EQ(enemy->damagedCount, 0);
    // The pass after the physics step strikes the other.
    m_calls.clear();
    gkEnv::OnPhysicsStep(m_env.get());
    EXPECT_EQ(Join(m_calls), "E:GetHitFlags E:GetDamageTimeout(0x1) E:PrepareHit E:OnDamaged H:OnAttackLanded(0x1)");

    // A whole frame of the screen runs both passes; the timeouts hold the old attacks back.
    hero->Core().SetAttack(Attack(0.5f));
    m_calls.clear();
    m_env->Update(kFrame);
    EXPECT_EQ(Join(m_calls), "E:GetHitFlags E:GetDamageTimeout(0x1) E:PrepareHit E:OnDamaged H:OnAttackLanded(0x1)");
    EXPECT_FLOAT_EQ(enemy->Core().GetHealth(), 1.5f);
    EXPECT_FLOAT_EQ(hero->Core().GetHealth(), 2.0f);
}

TEST_F(CombatEnvTest, ClashesOnlyWhenSwitchedOnAndWhileTheBoxesAreFresh) {
    // Both attacks overlap; the defences lie apart, so only a clash can be found.
    CombatFighter* a = Add("A", 3.0f, kCombatMask_Heroes, kCombatMask_Enemies);
    CombatFighter* b = Add("B", 3.0f, kCombatMask_Enemies, kCombatMask_Heroes);
    a->SetDefenseBox(tbVector3(-10, 0, 0), 1, 1);
    b->SetDefenseBox(tbVector3(10, 0, 0), 1, 1);
    a->Core().SetAttackClashes(true);
    b->Core().SetAttackClashes(true);

    m_registry->Resolve();
    EXPECT_EQ(Join(m_calls), "") << "clashes are off by default";
    m_registry->SetClashesEnabled(true);
    m_registry->Resolve();
    EXPECT_EQ(Join(m_calls),
              "A:GetDamageTimeout(0x10000) A:OnAttackRegistered(0x10000) "
              "B:GetDamageTimeout(0x10000) B:OnAttackRegistered(0x10000)");
    m_calls.clear();
    m_registry->Resolve();
    EXPECT_EQ(Join(m_calls), "") << "each side keeps the other's attack in its timeouts";

    // Fresh attacks, but boxes older than 1/15 s clash no more.
    a->Core().Update(0.1f);
    b->Core().Update(0.1f);
    a->Core().SetAttack(Attack(1.0f));
    b->Core().SetAttack(Attack(1.0f));
    m_registry->Resolve();
    EXPECT_EQ(Join(m_calls), "");
}

TEST_F(CombatEnvTest, AnAttackAcrossTheWrapSeamStrikesOnce) {
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "after the physics step" : "per frame");
        m_calls.clear();
        // A room from x -20 to 20 whose left edge leads to its right edge.
        tbSpawnPoint leftPoint, rightPoint;
        const tbProperty leftSide[] = {{tbHash::HashString("LEFT"), "1"}, {tbHash::HashString("ACTUAL"), "1"}};
        const tbProperty rightSide[] = {{tbHash::HashString("RIGHT"), "1"}, {tbHash::HashString("ACTUAL"), "1"}};
        leftPoint.Init(nullptr, tbSpawnPointDef(0).Properties(leftSide, 2));
        rightPoint.Init(nullptr, tbSpawnPointDef(0).Properties(rightSide, 2));
        ScreenWrapArea left(nullptr, &leftPoint, tbVector3(-21, 0, 0), tbVector3(20, 240, 0));
        ScreenWrapArea right(nullptr, &rightPoint, tbVector3(21, 0, 0), tbVector3(20, 240, 0));
        CombatFighter* attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
        attacker->SetAttackBox(tbVector3(20.5f, 0, 0), 1, 1);
        CombatFighter* target = Add("T", 3.0f, kCombatMask_Heroes, 0);
        target->SetDefenseBox(tbVector3(-20.5f, 0, 0), 0.5f, 0.5f);
        target->Core().SetManualDefense(manual);

        m_env->Update(kFrame);
        EXPECT_EQ(target->damagedCount, 0) << "no wrap areas: the boxes are apart";
        left.SetPartner(&right);
        right.SetPartner(&left);
        ASSERT_TRUE(ScreenWrapArea::AnyActive());
        EXPECT_FLOAT_EQ(left.GetOffset().x, 40.0f);
        EXPECT_FLOAT_EQ(right.GetOffset().x, -40.0f);
        m_env->Update(kFrame);
        m_env->Update(kFrame);
        EXPECT_EQ(target->damagedCount, 1);
        EXPECT_EQ(attacker->Core().GetAttackShape()->GetSlotOffset(0), tbVector3(-40, 0, 1));
        EXPECT_EQ(target->Core().GetDefenseShape()->GetSlotOffset(0), tbVector3(40, 0, 1));
        // Taken out of the wrap, the attacker's boxes stay on its own side of the seam.
        SetActorScreenWrapRecursive(attacker, false);
        m_env->Update(kFrame);
        EXPECT_EQ(attacker->Core().GetAttackShape()->GetSlotOffset(0), tbVector3());
        EXPECT_EQ(target->Core().GetDefenseShape()->GetSlotOffset(0), tbVector3(40, 0, 1));
        attacker->DeleteActor();
        target->DeleteActor();
    }
    EXPECT_FALSE(ScreenWrapArea::AnyActive());
}

TEST_F(CombatEnvTest, QueriesStopAtTheFirstResultUnlessAskedNotTo) {
    CombatFighter* attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
    CombatFighter* other = Add("O", 3.0f, 0, kCombatMask_Heroes);
    other->Core().SetAttack(AttackDefs::kEnemyTouch);
    CombatFighter* first = Add("T1", 3.0f, kCombatMask_Heroes, 0);
    CombatFighter* second = Add("T2", 3.0f, kCombatMask_Heroes, 0);
    first->hitFlags = 0x1;
    second->hitFlags = 0x4;
    AttackShape* shape = attacker->Core().GetAttackShape();
    const tbShape* box = shape->GetBox(0);

    EXPECT_EQ(m_registry->QueryAttack(box, shape, false, nullptr), 0x1u);
    CombatQuery all(false);
    EXPECT_EQ(m_registry->QueryAttack(box, shape, false, &all), 0x5u);
    EXPECT_FALSE(all.IsStopped());
    EXPECT_EQ(all.GetTarget(), &second->Core());
    EXPECT_EQ(m_registry->QueryAttack(box, shape, true, nullptr), 0u) << "the manual list is empty";
    second->Core().SetManualDefense(true);
    EXPECT_EQ(m_registry->QueryAttack(box, shape, true, nullptr), 0x4u);
    second->Core().SetManualDefense(false);

    // Against one defence: the two attacks get different answers.
    first->answer = [](const AttackData& attack) { return attack.GetType() == 1 ? 0x8u : 0x2u; };
    DefenseShape* defense = first->Core().GetDefenseShape();
    EXPECT_EQ(m_registry->QueryDefense(defense->GetBox(0), defense, nullptr), 0x2u);
    CombatQuery every(false);
    EXPECT_EQ(m_registry->QueryDefense(defense->GetBox(0), defense, &every), 0xAu);

    // Queries change nothing.
    EXPECT_EQ(first->Core().GetHealth(), 3.0f);
    EXPECT_EQ(first->Core().GetDamageTimeoutCount(), 0);
    EXPECT_EQ(first->damagedCount + second->damagedCount, 0);
}

TEST_F(CombatEnvTest, PredictionsOfLethalAndQuarterHits) {
    struct Case {
        f32 maximum, health, damage;
        uint32 answer;
        bool predicted;
    } const cases[] = {
        {1, 1, 1, 0x1, true},        {1, 1, 0.5f, 0x1, false}, {3, 1, 1, 0x81, false},
        {3, 1, 1, 0, false},         {10, 8, 1, 0x1, true},     // 0.8 to 0.7 crosses 0.75
        {10, 7, 1, 0x1, false},      {10, 5.5f, 1, 0x1, true},  // crosses 0.5 on a target of 8 or more
        {4, 2.2f, 0.5f, 0x1, false},                            // a half crossing counts only from 8
        {4, 1.1f, 0.5f, 0x1, true},                             // 0.275 to 0.15 crosses 0.25
    };
    CombatFighter* attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
    CombatFighter* target = Add("T", 3.0f, kCombatMask_Heroes, 0);
    AttackShape* shape = attacker->Core().GetAttackShape();
    for (const Case& c : cases) {
        target->Core().SetMaxHealth(c.maximum);
        target->Core().SetHealth(c.health);
        target->hitFlags = c.answer;
        attacker->Core().SetAttack(Attack(c.damage));
        EXPECT_EQ(m_registry->PredictHit(shape->GetBox(0), shape), c.predicted)
            << c.maximum << " " << c.health << " " << c.damage << " " << c.answer;
    }
    target->Core().SetManualDefense(true);
    target->Core().SetMaxHealth(1);
    target->Core().SetHealth(1);
    target->hitFlags = 1;
    EXPECT_FALSE(m_registry->PredictHit(shape->GetBox(0), shape)) << "the manual list is not asked";
}

TEST_F(CombatEnvTest, ASweepSurvivesAKillThatDestroysAndMakesCores) {
    // The first kill takes the next target with it and drops a new core in its place.
    CombatFighter* attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
    CombatFighter* first = Add("T1", 1.0f, kCombatMask_Heroes, 0);
    CombatFighter* second = Add("T2", 1.0f, kCombatMask_Heroes, 0);
    CombatFighter* third = Add("T3", 1.0f, kCombatMask_Heroes, 0);
    CombatFighter* drop = nullptr;
    first->onKilled = [&](const AttackData&) {
        second->DeleteActor();
        drop = Add("D", 1.0f, kCombatMask_Heroes, 0);
    };
    m_registry->Resolve();
    EXPECT_EQ(first->killedCount, 1);
    EXPECT_EQ(third->killedCount, 1) << "the target after the deleted one is still swept";
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->killedCount, 1) << "the new core joined the end of the list";
    EXPECT_EQ(attacker->landedCount, 3);
    first->onKilled = nullptr;
}

TEST_F(CombatEnvTest, ASweepSurvivesATargetThatDeletesItself) {
    CombatFighter* attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
    Add<SelfDeletingFighter>("S", 1.0f, kCombatMask_Heroes, 0);
    CombatFighter* last = Add("L", 1.0f, kCombatMask_Heroes, 0);
    std::vector<CombatCore*> targets;
    attacker->onLanded = [&](CombatCore* target, uint32) { targets.push_back(target); };
    m_registry->Resolve();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], nullptr) << "the struck target went away during the hit";
    EXPECT_EQ(targets[1], &last->Core());
    EXPECT_EQ(last->killedCount, 1);
}

TEST_F(CombatEnvTest, AnAttackerThatDeletesItselfEndsItsSweep) {
    auto* attacker = Add<SelfDeletingFighter>("X", 1.0f, 0, kCombatMask_Heroes);
    attacker->deleteOnLanding = true;
    CombatFighter* first = Add("Y1", 1.0f, kCombatMask_Heroes, 0);
    CombatFighter* second = Add("Y2", 1.0f, kCombatMask_Heroes, 0);
    m_registry->Resolve();
    EXPECT_EQ(first->killedCount, 1);
    EXPECT_EQ(second->killedCount, 0);
    EXPECT_EQ(m_registry->GetAttackList().GetSize(), 2) << "the targets' own attack shapes";
}

TEST_F(CombatEnvTest, TheBoxDrawingLivesWhileTheFlagsAreSet) {
    tbGLTestContext gl;
    Add("A", 3.0f, kCombatMask_Heroes, kCombatMask_Enemies);
    Add("B", 3.0f, kCombatMask_Enemies, 0, 2.0f);
    m_registry->UpdateDebugDraw(kFrame);
    EXPECT_EQ(m_registry->GetDebugDrawer(), nullptr);
    for (uint32 flags : {0x1u, 0x2u, 0x3u, 0x7u}) {
        CombatEnv::SetDebugDraw(flags);
        m_registry->UpdateDebugDraw(kFrame);
        ASSERT_NE(m_registry->GetDebugDrawer(), nullptr) << flags;
        EXPECT_EQ(m_registry->GetDebugDrawer()->GetMaxLineVerts(), 2 * CombatEnv::kDebugLines);
        EXPECT_EQ(m_registry->GetDebugDrawer()->GetMaxTriangleVerts(), 3 * CombatEnv::kDebugTriangles);
    }
    CombatEnv::SetDebugDraw(0);
    m_registry->UpdateDebugDraw(kFrame);
    EXPECT_EQ(m_registry->GetDebugDrawer(), nullptr);
    m_env.reset();
}

}  // namespace

}  // namespace CombatEnvTests
