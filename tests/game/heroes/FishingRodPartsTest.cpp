// The rod on the fishing line: the rod shown with the attack a twelfth of a second into the cast,
// the pieces running down after the hook and gone again as it reels in, the hero's colour, the
// exclamation at a bite, the rod turning with the hero, and the hook's strikes.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/FishingRodParts.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "tbSampleFishing.h"

namespace FishingRodPartsTests {

namespace {

using L = FishingLine;

class FishingRodPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleFishing::WriteBundles(".", &error)) << error;
        m_saved = FishingHooks::Get();
        FishingHooks::Get() = FishingHooks();
        FishingHooks::Get().makeLineParts = &FishingRodParts::Make;
        g_sessionManager.SetFlag(L::kSession_SureCatch, true);
        m_hero = new tbActor(m_kit.ScreenEnv(), nullptr);
        m_hero->SetCullMode(0);
        m_hero->SetPosition(tbVector3(-4.0f, 6.0f, 0.0f));
        m_heroSprite = new tbAnimComponent(&passWorld);
        m_heroSprite->GetRenderObject().m_tint = 0xff30c060u;
        m_hero->AddComponent(m_heroSprite, true);
        m_kit.AddToScreen(m_hero);
    }
    void TearDown() override {
        FishingHooks::Get() = m_saved;
        g_sessionManager.SetFlag(L::kSession_SureCatch, false);
    }
    L* Cast() {
        auto* line = new L(m_kit.ScreenEnv(), m_hero, m_heroSprite, tbVector3(1.0f, 1.0f, 0.0f), 0x1u, 1);
        m_hero->AddChild(line);
        return line;
    }
    static FishingRodParts* Parts(L* line) { return static_cast<FishingRodParts*>(line->GetParts()); }
    static int32 VisibleSegments(FishingRodParts* parts) {
        int32 n = 0;
        for (int32 i = 0; i < FishingLineParts::kSegmentCount; ++i) n += parts->GetSegment(i)->IsVisible() ? 1 : 0;
        return n;
    }
    int32 RunUntil(L* line, int32 state, int32 limit = 600) {
        int32 frames = 0;
        while (line->GetState() != state && frames < limit) {
            m_kit.Frames(1);
            ++frames;
        }
        return frames;
    }

    EnemyTestKit m_kit{false};
    tbActor* m_hero = nullptr;
    tbAnimComponent* m_heroSprite = nullptr;
    FishingHooks m_saved;
};

TEST_F(FishingRodPartsTest, TheRodThePiecesAndTheExclamationFollowTheCast) {
    L* line = Cast();
    FishingRodParts* parts = Parts(line);
    ASSERT_NE(parts, nullptr);
    EXPECT_FLOAT_EQ(parts->GetHookHalfSize(), 0.2f) << "the rod's collision rectangle";
    EXPECT_FALSE(parts->GetRod()->IsVisible());
    EXPECT_FALSE(parts->GetCombat()->IsAttackEnabled());
    m_kit.Frames(6);
    EXPECT_TRUE(parts->GetRod()->IsVisible()) << "a twelfth of a second in";
    EXPECT_TRUE(parts->GetCombat()->IsAttackEnabled());
    EXPECT_EQ(parts->GetRod()->GetRenderObject().m_tint, 0xff30c060u) << "in the hero's colour";
    EXPECT_EQ(parts->GetSegment(7)->GetRenderObject().m_tint, 0xff30c060u);
    EXPECT_EQ(parts->GetCombat()->GetAttackData().GetType(), 17);
    EXPECT_EQ(VisibleSegments(parts), 0);

    RunUntil(line, L::kState_Waiting);
    ASSERT_EQ(line->GetState(), L::kState_Waiting);
    // The hook's sprite, which strikes, hangs where the hook body is.
    EXPECT_NEAR(parts->GetHook()->GetOffset().y + line->GetPosition().y, line->GetHookBody()->GetPosition().y, 0.5f);
    EXPECT_TRUE(parts->GetHook()->IsVisible());
    const int32 out = VisibleSegments(parts);
    EXPECT_GE(out, 10) << "the pieces ran down after the hook";
    EXPECT_TRUE(parts->GetSegment(0)->IsVisible());
    EXPECT_TRUE(parts->GetSegment(0)->IsPlaying("lineLower")) << "only the last piece is the line's end";
    EXPECT_TRUE(parts->GetSegment(out - 1)->IsPlaying("lineEnd"));

    while (!line->IsBiting() && RunUntil(line, L::kState_Reeling, 1) == 1) {}
    EXPECT_TRUE(parts->GetExclamation()->IsVisible()) << "the bite";
    const f32 height = parts->GetExclamation()->GetOffset().y;
    EXPECT_GE(height, 2.2f);
    EXPECT_LE(height, 2.6f);

    line->TryHook();
    m_kit.Frames(1);
    EXPECT_FALSE(parts->GetExclamation()->IsVisible()) << "hidden as the wait ends";
    EXPECT_TRUE(parts->GetCombat()->GetAttackMask() & 0x10u);
    EXPECT_TRUE(parts->GetCombat()->GetAttackData().HasFlags(0x800));
    EXPECT_TRUE(parts->GetSegment(0)->IsPlaying("lineLower"));
    m_kit.Frames(30);
    EXPECT_LT(VisibleSegments(parts), out) << "the pieces go as the hook comes up";
    RunUntil(line, L::kState_Done);
    EXPECT_FALSE(parts->GetCombat()->GetAttackMask() & 0x10u);
    EXPECT_TRUE(parts->GetRod()->IsVisible()) << "the rod stays until the hero puts it away";
}

TEST_F(FishingRodPartsTest, TheRodTurnsWithTheHero) {
    L* line = Cast();
    FishingRodParts* parts = Parts(line);
    m_kit.Frames(2);
    const f32 right = parts->GetRod()->GetOffset().x + line->GetPosition().x - m_hero->GetPosition().x;
    EXPECT_GT(right, 0.0f);
    m_hero->FlipFacing();
    m_kit.Frames(2);
    const f32 left = parts->GetRod()->GetOffset().x + line->GetPosition().x - m_hero->GetPosition().x;
    EXPECT_LT(left, 0.0f) << "on the other side of the hero";
    EXPECT_NEAR(left, -right, 0.11f) << "mirrored, the rod's small shift turned with it";
}

TEST_F(FishingRodPartsTest, AStrikeWhileFlyingReelsInAndAKillMarksTheRod) {
    L* line = Cast();
    RunUntil(line, L::kState_FlyingOut);
    m_kit.Frames(6);
    ASSERT_EQ(line->GetState(), L::kState_FlyingOut);
    g_saveSlot.uSubweaponTypeKill = 0;
    Parts(line)->OnAttackLanded(nullptr, 0x200u | 0x1u);
    m_kit.Frames(1);
    EXPECT_TRUE(line->IsReeling());
    EXPECT_TRUE(g_saveSlot.uSubweaponTypeKill & (1u << 9));
    // Once reeling, a strike changes nothing more.
    Parts(line)->OnAttackLanded(nullptr, 0x1u);
    m_kit.Frames(1);
    EXPECT_TRUE(line->IsReeling());
}

}  // namespace

}  // namespace FishingRodPartsTests
