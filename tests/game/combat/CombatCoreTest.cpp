// The combat core's hit flow between two cores on a screen's registry: the owners' answers
// against the attack flags, damage timeouts, protection, hit stops, facing, the copy rules of
// attack records, cores without a listener and the recursive hide and pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFighter.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackDefs.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatFlags.h"
#include "combat/DefenseShape.h"
#include "framework/ObjectUtil.h"
#include "framework/ScreenWrapArea.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"

namespace CombatCoreTests {

namespace {

std::string Join(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
}

AttackDef Attack(f32 damage, uint64 flags) {
    AttackDef def = AttackDefs::kDefault;
    def.m_damage = damage;
    def.m_flags = flags;
    def.m_invulnerableTime = 0.5f;
    return def;
}

/// An attacker A whose box lies on a target T's box; A strikes T only.
class CombatCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_registry = new CombatEnv();
        m_env.AddComponent(m_registry, true);
        m_attacker = Add("A", 3.0f, 0, kCombatMask_Heroes);
        m_attacker->SetAttackBox(tbVector3(0, 0, 0), 1, 1);
        m_target = Add("T", 3.0f, kCombatMask_Heroes, 0);
        m_target->SetDefenseBox(tbVector3(0.5f, 0, 0), 1, 1);
    }
    CombatFighter* Add(const char* name, f32 health, uint32 defense, uint32 attack) {
        auto* fighter = new CombatFighter(&m_env, name, &m_calls, health, defense, attack);
        m_env.AddActor(fighter);
        return fighter;
    }

    tbEnv m_env;
    CombatEnv* m_registry = nullptr;
    std::vector<std::string> m_calls;
    CombatFighter* m_attacker = nullptr;
    CombatFighter* m_target = nullptr;
};

TEST_F(CombatCoreTest, HitFlowByAnswerAndAttackFlags) {
    struct Case {
        const char* what;
        uint32 answer;
        uint64 attackFlags;
        f32 health, damage;
        f32 healthAfter, dealt;
        const char* calls;
        int32 timeouts;
        f32 attackerProtection, targetProtection;
        bool landed;
        int32 reportsInTwoSweeps;
    } const cases[] = {
        {"damage", 0x1, 0, 3, 1, 2, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x1) T:PrepareHit T:OnDamaged A:OnAttackLanded(0x1)", 1, 0.5f, 0.5f, true,
         1},
        {"probe", 0x1, kAttackFlag_Probe, 3, 1, 3, -1, "T:GetHitFlags A:OnAttackLanded(0x1)", 0, 0.5f, 0, true, 2},
        {"lethal", 0x1, 0, 1, 1, 0, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x1) T:PrepareHit T:OnKilled A:OnAttackLanded(0x201)", 1, 0.5f, 0.5f, true,
         1},
        {"cannot kill", 0x1, kAttackFlag_CannotKill, 5, 10, 1, 4,
         "T:GetHitFlags T:GetDamageTimeout(0x1) T:PrepareHit T:OnDamaged A:OnAttackLanded(0x1)", 1, 0.5f, 0.5f, true,
         1},
        {"cannot kill raises", 0x1, kAttackFlag_CannotKill, 0.5f, 1, 1, -0.5f,
         "T:GetHitFlags T:GetDamageTimeout(0x1) T:PrepareHit T:OnDamaged A:OnAttackLanded(0x1)", 1, 0.5f, 0.5f, true,
         1},
        {"no timeout alone", 0x20000, 0, 3, 1, 3, -1, "T:GetHitFlags T:PrepareHit A:OnAttackLanded(0x20000)", 0, 0.5f,
         0, true, 2},
        {"no timeout with damage", 0x20001, 0, 3, 1, 2, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x20001) T:PrepareHit T:OnDamaged A:OnAttackLanded(0x20001)", 1, 0.5f, 0.5f,
         true, 1},
        {"special alone", 0x400, 0, 3, 1, 3, -1, "T:GetHitFlags T:GetDamageTimeout(0x400) T:PrepareHit T:OnSpecialHit",
         1, 0, 0, false, 0},
        {"special with damage", 0x401, 0, 3, 1, 2, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x401) T:PrepareHit T:OnDamaged T:OnSpecialHit A:OnAttackLanded(0x401)", 1,
         0, 0.5f, false, 1},
        {"no attacker protection", 0x8001, 0, 3, 1, 2, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x8001) T:PrepareHit T:OnDamaged A:OnAttackLanded(0x8001)", 1, 0, 0.5f, true,
         1},
        {"protection", 0x3, 0, 3, 1, 2, 1,
         "T:GetHitFlags T:GetDamageTimeout(0x3) T:PrepareHit T:OnDamaged T:OnInvulnerabilityHit A:OnAttackLanded(0x3)",
         1, 0.5f, 0.5f, true, 1},
        {"refused", 0, 0, 3, 1, 3, -1, "T:GetHitFlags", 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CombatCore& attacker = m_attacker->Core();
        CombatCore& target = m_target->Core();
        attacker.SetInvulnerableTime(0.0f);
        target.SetHealthAndMax(c.health);
        target.SetInvulnerableTime(0.0f);
        target.CopyDamageTimeouts(CombatCore(nullptr));
        m_target->hitFlags = c.answer;
        m_target->lastDamageDealt = -1.0f;
        m_attacker->landedCount = 0;
        attacker.SetAttack(Attack(c.damage, c.attackFlags));
        m_calls.clear();

        m_registry->Resolve();
        EXPECT_EQ(Join(m_calls), c.calls);
        EXPECT_FLOAT_EQ(target.GetHealth(), c.healthAfter);
        EXPECT_FLOAT_EQ(m_target->lastDamageDealt, c.dealt);
        EXPECT_EQ(target.GetDamageTimeoutCount(), c.timeouts);
        EXPECT_FLOAT_EQ(attacker.GetInvulnerableTime(), c.attackerProtection);
        EXPECT_FLOAT_EQ(target.GetInvulnerableTime(), c.targetProtection);
        EXPECT_EQ(attacker.HasAttackLanded(), c.landed);
        EXPECT_EQ(target.GetLastHitSlot(), 0);

        m_registry->Resolve();
        EXPECT_EQ(m_attacker->landedCount, c.reportsInTwoSweeps);
    }
}

TEST_F(CombatCoreTest, AnAttackStrikesOnceUntilItsTimeoutRunsOut) {
    // Two boxes of one attack over the target: one hit. The timeout is the attack's 0.25 s plus
    // the target's 0.5 s.
    m_attacker->Core().SetAttackShapeCount(2);
    m_attacker->SetAttackBox(tbVector3(1, 0, 0), 1, 1, 1);
    m_target->extraTimeout = 0.5f;
    m_attacker->Core().SetAttack(Attack(0.5f, 0));
    m_registry->Resolve();
    m_registry->Resolve();
    EXPECT_EQ(m_target->damagedCount, 1);
    ASSERT_EQ(m_target->Core().GetDamageTimeoutCount(), 1);
    EXPECT_FLOAT_EQ(m_target->Core().GetDamageTimeoutEntry(0).m_seconds, 0.75f);

    m_target->Core().Update(0.7f);
    m_registry->Resolve();
    EXPECT_EQ(m_target->damagedCount, 1);
    m_target->Core().Update(0.1f);
    EXPECT_EQ(m_target->Core().GetDamageTimeoutCount(), 0);
    m_registry->Resolve();
    EXPECT_EQ(m_target->damagedCount, 2);

    // A copy is the same attack; a new record is another.
    const AttackData copy(m_attacker->Core().GetAttackData());
    EXPECT_EQ(m_target->Core().ReceiveHit(copy, 0), 0u);
    AttackData renewed(copy);
    renewed.RenewId();
    EXPECT_NE(m_target->Core().ReceiveHit(renewed, 0), 0u);
}

TEST_F(CombatCoreTest, AFullTimeoutTableReplacesTheEntryClosestToExpiry) {
    CombatCore& core = m_target->Core();
    for (int32 i = 0; i < CombatCore::kDamageTimeoutCount; ++i) {
        const f32 seconds = (i == 7 || i == 12) ? 1.0f : 10.0f + f32(i);
        core.AddDamageTimeout({seconds, 100 + i}, 0.0f);
    }
    ASSERT_EQ(core.GetDamageTimeoutCount(), CombatCore::kDamageTimeoutCount);
    core.AddDamageTimeout({2.0f, 999}, 0.5f);
    EXPECT_EQ(core.GetDamageTimeoutCount(), CombatCore::kDamageTimeoutCount);
    EXPECT_EQ(core.GetDamageTimeoutEntry(7).m_id, 999);
    EXPECT_FLOAT_EQ(core.GetDamageTimeoutEntry(7).m_seconds, 2.5f);
    EXPECT_EQ(core.GetDamageTimeoutEntry(12).m_id, 112);

    // Expired entries make room by moving the last one into their place.
    core.Update(1.5f);
    EXPECT_EQ(core.GetDamageTimeoutCount(), CombatCore::kDamageTimeoutCount - 1);
    EXPECT_EQ(core.GetDamageTimeoutEntry(12).m_id, 100 + CombatCore::kDamageTimeoutCount - 1);
    EXPECT_TRUE(core.HasDamageTimeout(999));
    EXPECT_FALSE(core.HasDamageTimeout(112));
}

TEST_F(CombatCoreTest, ProtectionReportsItsStartAndEndOnce) {
    CombatCore& core = m_target->Core();
    m_calls.clear();
    core.SetInvulnerableTime(2.0f);
    for (int32 i = 0; i < 150; ++i) core.Update(1.0f / 60.0f);
    EXPECT_EQ(Join(m_calls), "T:OnInvulnerableStart T:OnInvulnerableEnd");
    EXPECT_EQ(core.GetInvulnerableTime(), 0.0f);
    m_calls.clear();
    core.SetInvulnerableTime(1.0f);
    core.ClearInvulnerable();
    core.ClearInvulnerable();
    EXPECT_EQ(Join(m_calls), "T:OnInvulnerableStart T:OnInvulnerableEnd");
}

TEST_F(CombatCoreTest, RoundUpRaisesOnlyDamageBetweenZeroAndOne) {
    m_target->Core().SetRoundUpDamage(true);
    const struct { f32 damage, prepared; } cases[] = {{0.25f, 1.0f}, {0.0f, 0.0f}, {1.5f, 1.5f}};
    for (const auto& c : cases) {
        AttackData attack(Attack(c.damage, 0));
        m_target->Core().PrepareHit(attack);
        EXPECT_EQ(attack.GetDamage(), c.prepared) << c.damage;
    }
}

TEST_F(CombatCoreTest, CoresWithoutAListenerTakeNoHitAndCallNothing) {
    auto* mute = new tbActor(&m_env, nullptr);
    m_env.AddActor(mute);
    CombatCore* core = new CombatCore(nullptr);
    mute->AddComponent(core, true);
    core->Init(&m_env, nullptr, 2.0f, kCombatMask_Heroes, kCombatMask_Heroes);
    core->GetDefenseShape()->SetBox(new tbShape(tbVector3(), 1, 1, 1), 0);
    core->GetAttackShape()->SetBox(new tbShape(tbVector3(), 1, 1, 1), 0);
    m_attacker->Core().SetAttack(Attack(1.0f, 0));
    core->SetAttack(Attack(1.0f, 0));
    m_registry->Resolve();
    EXPECT_EQ(core->GetHealth(), 2.0f);
    EXPECT_EQ(core->GetDamageTimeoutCount(), 0);
    EXPECT_EQ(m_target->damagedCount, 2) << "the attacker and the mute core strike the target";

    AttackData attack(Attack(0.5f, 0));
    EXPECT_EQ(core->ReceiveHit(attack, 0), 0u);
    core->PrepareHit(attack);
    core->ApplyHit(kHitFlag_Damage | kHitFlag_Protection | kHitFlag_Special, attack);
    EXPECT_EQ(core->GetHealth(), 1.5f);
    core->OnAttackLanded(&m_target->Core(), attack, kHitFlag_Damage, 0, 0);
    EXPECT_TRUE(core->HasAttackLanded());
    core->RegisterClash(&m_target->Core(), attack, kHitFlag_Clash);
    core->NotifyBattleOver();
    core->SetInvulnerableTime(1.0f);
    core->Update(2.0f);
    EXPECT_LE(core->GetInvulnerableTime(), 0.0f);
}

TEST_F(CombatCoreTest, HitStopKindsAndTheWeakStopRule) {
    tbTempFolder folder;
    tbAnbBundleWriter writer;
    const int32 frame = writer.AddFrame(tbAnbBundleWriter::SolidPicture(2, 2, 0xffffffffu), 0, 0);
    writer.AddSequenceFrame(writer.AddSequence("idle"), frame, 1.0f);
    folder.WriteFile("stop.anb", writer.Build());
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("stop.anb");
    anim.PlaySequence("idle", -1, 1.0f, true);

    struct Case {
        int32 first, second;
        bool sameFrame, accepted;
        f32 elapsedAfter;
    } const cases[] = {
        {3, 1, true, false, 0.6f},  // a weak stop yields to a stronger one begun this frame
        {1, 2, true, true, 0.3f},   // a lengthening stop after a weak one: the frame lasts 0.3 s longer
        {1, 1, true, true, 0.7f},  {3, 1, false, true, 0.7f},  // in the next frame the weak stop is taken
        {3, 7, true, true, 0.6f},                              // kind 7 leaves the animation alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        CombatCore& core = m_target->Core();
        core.Update(0.0f);
        anim.SetFrameElapsed(0.2f);
        ASSERT_TRUE(core.StartHitStop(&anim, 0.4f, c.first));
        EXPECT_TRUE(core.HasHitStopStarted());
        EXPECT_NEAR(anim.GetFrameElapsed(), c.first == 7 ? 0.2f : 0.6f, 1e-5);
        if (!c.sameFrame) core.Update(0.0f);
        m_calls.clear();
        EXPECT_EQ(core.StartHitStop(&anim, 0.3f, c.second), c.accepted);
        EXPECT_EQ(core.GetHitStopKind(), c.accepted ? c.second : c.first);
        EXPECT_FLOAT_EQ(core.GetInvulnerableTime(), c.accepted ? 0.3f : 0.4f);
        EXPECT_EQ(Join(m_calls), c.accepted ? "T:OnInvulnerableStart" : "");
        if (c.first != 7) {
            EXPECT_NEAR(anim.GetFrameElapsed(), c.elapsedAfter, 1e-5);
        }
    }
}

TEST_F(CombatCoreTest, KnockbackTurnsToTheOwnersFacingAndTheOriginFollowsTheSprite) {
    tbActor owner(&m_env, nullptr);
    tbAnimComponent anim(&passWorld);
    anim.SetFollowTarget(&owner.GetTransform(),
                         tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    CombatCore core(m_attacker);
    core.Init(nullptr, &anim, 1.0f, 0, 1);
    struct Case {
        f32 knockbackX, ownerScaleX;
        bool follow;
        f32 expected;
    } const cases[] = {
        {1, -1, true, -1}, {-1, -1, true, -1}, {-1, 1, true, 1}, {0, -1, true, 0}, {1, -1, false, 1},
    };
    for (const Case& c : cases) {
        owner.GetTransform().SetScale(tbVector3(c.ownerScaleX, 1, 1));
        owner.SetPosition(tbVector3(3, 4, 0));
        anim.Update(0.0f);
        core.SetFollowFacing(c.follow);
        AttackDef def = AttackDefs::kDefault;
        def.m_knockbackDir.x = c.knockbackX;
        core.SetAttack(def);
        EXPECT_EQ(core.GetAttackData().GetKnockbackDir().x, c.expected) << c.knockbackX << " " << c.ownerScaleX;
        EXPECT_EQ(core.GetAttackData().GetOrigin(), tbVector3(3, 4, 0));
        EXPECT_FALSE(core.HasAttackLanded());
    }
}

TEST_F(CombatCoreTest, NewAttacksTakeFreshIdsAndKeepThePlayer) {
    CombatCore& core = m_attacker->Core();
    core.SetAttackPlayerIndex(2);
    const int32 before = core.GetAttackData().GetId();
    core.SetAttack(AttackDefs::kEnemyTouch);
    EXPECT_GT(core.GetAttackData().GetId(), before);
    EXPECT_EQ(core.GetAttackPlayerIndex(), 2);
    EXPECT_EQ(core.GetAttackData().GetType(), 1);
    EXPECT_FLOAT_EQ(core.GetAttackData().GetTimeoutEntry().m_seconds, 0.1f);
    EXPECT_TRUE(core.GetAttackData().HasFlags(kAttackFlag_BodyContact));
    core.SetAttackPlayerIndex(-1);
    EXPECT_EQ(core.GetAttackPlayer(), nullptr);
    EXPECT_FALSE(core.GetAttackData().IsFromPlayer());
    AttackData copy;
    copy.Copy(core.GetAttackData());
    EXPECT_EQ(copy.GetId(), core.GetAttackData().GetId());
    copy.AddFlags(0, 0x20);
    EXPECT_TRUE(copy.HasFlags(0, 0x20));
    EXPECT_EQ(copy.GetFlags(), kAttackFlag_BodyContact | (uint64(0x20) << 32));
}

TEST_F(CombatCoreTest, RecursiveHideAndPauseWriteEveryCore) {
    auto* child = new CombatFighter(&m_env, "C", &m_calls, 1.0f, 0, 0);
    m_target->AddChild(child);
    SetActorVisibleRecursive(m_target, false);
    EXPECT_FALSE(m_target->Core().IsVisible());
    EXPECT_FALSE(child->Core().IsVisible());
    EXPECT_TRUE(m_target->Core().IsActive());
    SetActorVisibleRecursive(m_target, true);
    EXPECT_TRUE(child->Core().IsVisible());

    SetEntityPausedRecursive(m_target, false);
    EXPECT_FALSE(m_target->Core().IsActive());
    EXPECT_FALSE(child->Core().IsActive());
    EXPECT_TRUE(child->HasFlag(3));
    EXPECT_TRUE(m_target->Core().IsVisible());
    SetEntityPausedRecursive(m_target, true);
    EXPECT_TRUE(child->Core().IsActive());
    EXPECT_FALSE(child->HasFlag(3));
}

TEST_F(CombatCoreTest, MaskAccessorsWithoutShapesDoNothing) {
    CombatCore bare(m_attacker);
    bare.SetAttackMask(3);
    bare.AddDefenseMask(3);
    EXPECT_EQ(bare.GetAttackMask(), 0u);
    EXPECT_EQ(bare.GetDefenseMask(), 0u);
    EXPECT_FALSE(bare.IsAttackEnabled());
    bare.Init(nullptr, nullptr, 4.0f, 0x2, 0x1);
    bare.AddAttackMask(0x4);
    bare.RemoveDefenseMask(0x2);
    EXPECT_EQ(bare.GetAttackMask(), 0x5u);
    EXPECT_EQ(bare.GetDefenseMask(), 0u);
    EXPECT_EQ(bare.GetHealthFraction(), 1.0f);
    bare.SetMaxHealth(0.0f);
    EXPECT_EQ(bare.GetHealthFraction(), 0.0f);
}

void TooManyDefenseBoxes() {
    CombatCore core(nullptr);
    core.SetDefenseShapeCount(6);
}

TEST(CombatCoreDeathTest, BoxCountsAboveFiveAssert) {
    EXPECT_EXIT(TooManyDefenseBoxes(), ::testing::ExitedWithCode(255),
                "uDefenseShapeCount <= CombatShape::kCombatShapeCount");
}

}  // namespace

}  // namespace CombatCoreTests
