// The rival knight's meteor: where it starts and how it falls, the burst into four chunks, the
// meteorite's palettes, the blow that breaks it into six trembling chunks and the explosion,
// the shatter, and the hit rules by state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "anim/tbAnimComponent.h"
#include "bosses/MeteorProjectile.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleRivalKnight.h"
#include "tbTestFrame.h"

namespace MeteorProjectileTests {

namespace {

using M = MeteorProjectile;

class MeteorProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRivalKnight::WriteBundles(".", &error)) << error;
        // The floor of a room as tall as the knight's: a meteor is a ghost for its first 0.4 s.
        m_kit.AddSolid(-EnemyTestKit::kRoomHalfX - 4.0f, EnemyTestKit::kRoomHalfX + 4.0f, kFloorY - 2.0f, kFloorY);
    }
    static constexpr f32 kFloorY = -10.0f;
    M* Drop(f32 facing, bool stay, f32 x = 0.0f) {
        auto* meteor =
            new M(m_kit.ScreenEnv(), nullptr, tbVector3(x, kFloorY, 0.0f), tbVector3(facing, 0.0f, 0.0f), stay);
        m_kit.AddToScreen(meteor);
        return meteor;
    }
    bool RunUntil(M* meteor, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); }, [&] { return meteor->GetState() == state; });
    }
    std::vector<Projectile*> Chunks() { return tbRootChildren::LiveOfClass<Projectile>(m_kit.Env()); }

    // The landing's background flash draws through a render device.
    tbGLTestContext m_gl;
    EnemyTestKit m_kit{false};
};

TEST_F(MeteorProjectileTest, ItComesFromBehindItsLandingPlaceAboveTheRoomAndFallsDiagonally) {
    const f32 top = m_kit.Screen().Camera().GetBoundsOverride().GetMax().y;
    const struct { f32 facing, startX, vx; } rows[] = {{-1.0f, 18.0f, -38.0f}, {1.0f, -18.0f, 38.0f}};
    for (const auto& r : rows) {
        M* meteor = Drop(r.facing, false);
        EXPECT_NEAR(meteor->GetPosition().x, r.startX, 1e-3f) << r.facing;
        // Its body's foot: the body stands on the start point.
        EXPECT_NEAR(meteor->GetPosition().y - 1.2f, top + 1.2f, 2e-3f);
        ASSERT_NE(meteor->GetBody(), nullptr);
        EXPECT_EQ(meteor->GetBody()->GetVelocity().x, r.vx);
        EXPECT_EQ(meteor->GetBody()->GetVelocity().y, -38.0f);
        meteor->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(MeteorProjectileTest, ABurstingMeteorLeavesTwoRisingChunksEachSideAndGoesAfterItsFlash) {
    M* meteor = Drop(1.0f, false);
    tbActorWatch watch(meteor);
    m_kit.Frames(1);
    EXPECT_EQ(meteor->GetHitFlags(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f, 0x1000)), 0u) << "falling";
    ASSERT_TRUE(RunUntil(meteor, M::kState_ImpactBurst, 2.0f));
    EXPECT_GE(meteor->GetStateComponent().GetTimeInState(), 0.0f);
    std::vector<Projectile*> chunks = Chunks();
    ASSERT_EQ(chunks.size(), 4u);
    int32 left = 0;
    for (Projectile* chunk : chunks) {
        auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(chunk->GetPhysics());
        const tbVector3 v = body ? body->GetVelocity() : chunk->GetPhysics()->GetLinearVelocity();
        EXPECT_EQ(std::abs(v.x), 5.0f);
        EXPECT_TRUE(v.y == 10.0f || v.y == 16.0f) << v.y;
        left += v.x < 0.0f ? 1 : 0;
        EXPECT_EQ(chunk->GetLifetime(), 15.0f);
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(meteor->GetHitFlags(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f, 0x1000)), 0u) << "burst";
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
}

TEST_F(MeteorProjectileTest, AMeteoriteCyclesItsPalettesAndABounceBreaksIt) {
    M* meteor = Drop(-1.0f, true);
    tbActorWatch watch(meteor);
    ASSERT_TRUE(RunUntil(meteor, M::kState_Meteorite, 2.0f));
    std::vector<int32> steps;
    for (int32 i = 0; i < FrameRun::FramesIn(0.75f); ++i) {
        m_kit.Frames(1);
        if (steps.empty() || steps.back() != meteor->GetPaletteStep()) steps.push_back(meteor->GetPaletteStep());
    }
    // 85, 86, 85, 84, ...: one step each sixth of a second.
    EXPECT_EQ(steps, (std::vector<int32>{0, 1, 2, 3, 0}));
    EXPECT_EQ(M::kMeteoritePalettes[1], 85);
    EXPECT_EQ(M::kMeteoritePalettes[3], 85);

    const struct {
        int32 type;
        uint64 flags;
        uint32 result;
    } hits[] = {{4, 0x1000, 193}, {4, 0, 66}, {2, 0x1000, 10}, {5, 0, 10}};
    for (const auto& h : hits)
        EXPECT_EQ(meteor->GetHitFlags(EnemyTestKit::Blow(h.type, tbVector3(), 1.0f, 1.0f, h.flags)), h.result)
            << h.type;

    meteor->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f, 0x1000), 0);
    ASSERT_TRUE(RunUntil(meteor, M::kState_Destroyed, 0.5f));
    EXPECT_EQ(meteor->GetHitFlags(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f, 0x1000)), 0u) << "once only";
    m_kit.RunFor(0.9f);
    // Six chunks tremble about it from 0.7 s on.
    EXPECT_EQ(Chunks().size(), 6u);
    for (int32 i = 0; i < M::kChunkCount; ++i) EXPECT_NE(meteor->GetChunk(i), nullptr) << i;
    EXPECT_FALSE(meteor->GetCombat().IsAttackEnabled());
    EXPECT_EQ(meteor->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
    // At 1.3 s they fly out level, three each way.
    int32 right = 0;
    for (Projectile* chunk : Chunks()) {
        auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(chunk->GetPhysics());
        const f32 vx = body ? body->GetVelocity().x : chunk->GetPhysics()->GetLinearVelocity().x;
        if (vx > 0.0f) ++right;
        EXPECT_GE(std::abs(vx), 38.0f);
    }
    EXPECT_EQ(right, 3);
}

TEST_F(MeteorProjectileTest, AShatterWhileTremblingReplacesTheChunksWithFourFlyingOnes) {
    M* meteor = Drop(1.0f, true);
    ASSERT_TRUE(RunUntil(meteor, M::kState_Meteorite, 2.0f));
    meteor->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f, 0x1000), 0);
    ASSERT_TRUE(RunUntil(meteor, M::kState_Destroyed, 0.5f));
    m_kit.RunFor(0.9f);
    std::vector<std::unique_ptr<tbActorWatch>> trembling;
    for (Projectile* chunk : Chunks()) trembling.emplace_back(new tbActorWatch(chunk));
    ASSERT_EQ(trembling.size(), 6u);
    tbActorWatch watch(meteor);
    meteor->Shatter();
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsDeleted());
    for (const auto& w : trembling) EXPECT_TRUE(w->IsDeleted());
    EXPECT_EQ(Chunks().size(), 4u);
}

}  // namespace

}  // namespace MeteorProjectileTests
