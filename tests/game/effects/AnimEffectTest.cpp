// The anim effect: its table as the generator writes it, the type behaviours, start delay,
// blink, lifetime and removal, the ring, the followed actor and the types outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/AnimEffectTable.h"
#include "effects/LightningFlashComponent.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "effects/SpakEffect.h"
#include "effects/SpakEffectTable.h"
#include "tbRootChildren.h"
#include "tbSampleDataCopy.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace AnimEffectTests {

namespace {

class AnimEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    tbEnv& Env() { return m_screen->Env(); }
    AnimEffect* Add(AnimEffect* effect) {
        Env().AddActor(effect);
        return effect;
    }
    /// Frames until the effect is gone (at most `limit` seconds); -1 when it stays.
    f32 Lifespan(AnimEffect* effect, f32 limit = 3.0f) {
        tbActorRef ref(effect);
        for (f32 t = kFrame; t < limit; t += kFrame) {
            m_screen->Frame(kFrame);
            if (!ref) return t;
        }
        return -1.0f;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AnimEffectTest, EveryRowPlaysItsSequenceFromTheSampleBundles) {
    for (int32 type = 0; type < AnimEffectTable::kRowCount; ++type) {
        const AnimEffectRow* row = AnimEffectTable::GetRow(type);
        ASSERT_NE(row, nullptr) << type;
        AnimEffect effect(&Env(), tbVector3(1, 2, 0), type, false);
        EXPECT_EQ(effect.GetTypeKey(), AnimEffect::kTypeKey);
        EXPECT_TRUE(effect.GetAnim()->IsPlaying(row->sequence)) << type << " " << row->bundle;
        EXPECT_FLOAT_EQ(effect.GetAnim()->GetOffset().z, row->depth) << type;
        EXPECT_EQ(effect.GetAnim()->GetLoopsRemaining(), row->loops) << type;
        EXPECT_EQ(effect.GetAnim()->GetFollowFlags(), 15u) << type;
    }
    // A few rows as written.
    EXPECT_STREQ(AnimEffectTable::GetRow(17)->sequence, "lightningBoltAngle");
    EXPECT_EQ(AnimEffectTable::GetRow(17)->loops, 2);
    EXPECT_EQ(AnimEffectTable::GetRow(5)->palette, 132);
    EXPECT_FLOAT_EQ(AnimEffectTable::GetRow(19)->depth, -5.0f);
    EXPECT_EQ(AnimEffectTable::GetRow(44), nullptr);
    EXPECT_EQ(AnimEffectTable::GetRow(-1), nullptr);
}

// The whole sample folder: bundles that other writers make carry the sequences the tables play.
TEST(AnimEffectSampleTest, TheSampleFolderHoldsEverySequenceTheTablesPlay) {
    tbGLTestContext gl;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
    tbEnv env;
    for (int32 type = 0; type < AnimEffectTable::kRowCount; ++type) {
        AnimEffect effect(&env, tbVector3(), type, false);
        EXPECT_TRUE(effect.GetAnim()->IsPlaying(AnimEffectTable::GetRow(type)->sequence)) << type;
    }
    for (int32 kind = 0; kind < SpakEffectTable::kRowCount; ++kind) {
        SpakEffect spark(&env, tbVector3(), 1.0f, kind, 0.0f);
        EXPECT_TRUE(spark.GetAnim()->IsPlaying(SpakEffectTable::GetRow(kind)->sequence)) << kind;
    }
}

TEST_F(AnimEffectTest, TypesOutsideTheTableAreLoggedAndLeaveAtOnce) {
    for (int32 type : {44, 95, -3}) {
        tbLogCapture log;
        AnimEffect* effect = Add(new AnimEffect(&Env(), tbVector3(), type, false));
        EXPECT_TRUE(log.Contains("not in the effect table")) << type;
        EXPECT_NE(effect->GetAnim(), nullptr);
        EXPECT_FLOAT_EQ(Lifespan(effect), kFrame) << type;
    }
}

TEST_F(AnimEffectTest, LifetimeDelayAndRemoval) {
    // The sample effect plays three frames of 0.05 s once.
    const f32 played = tbSampleEffects::kEffectFrames * tbSampleEffects::kEffectFrameSeconds;
    const f32 once = Lifespan(Add(new AnimEffect(&Env(), tbVector3(), 0, false)));
    EXPECT_NEAR(once, played, 2.5f * kFrame);

    // A start delay hides and freezes it, then it plays from the start.
    AnimEffect* delayed = Add(new AnimEffect(&Env(), tbVector3(), 0, false));
    delayed->m_startDelay = 0.2f;
    m_screen->Frame(kFrame);
    EXPECT_FALSE(delayed->GetAnim()->IsVisible());
    EXPECT_FLOAT_EQ(delayed->GetAnim()->GetSpeed(), 0.0f);
    EXPECT_NEAR(Lifespan(delayed) + kFrame, 0.2f + played, 3.0f * kFrame);

    // The fast poof plays at speed 2 until a delay ends, which sets speed 1.
    AnimEffect fast(&Env(), tbVector3(), AnimEffectTable::kType_FastPoof, false);
    EXPECT_FLOAT_EQ(fast.GetAnim()->GetSpeed(), 2.0f);
    AnimEffect* fastDelayed = Add(new AnimEffect(&Env(), tbVector3(), AnimEffectTable::kType_FastPoof, false));
    fastDelayed->m_startDelay = 0.05f;
    for (int32 i = 0; i < 5; ++i) m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(fastDelayed->GetAnim()->GetSpeed(), 1.0f);

    // Endless types end by their lifetime only, counted a frame late (the actor's stored time).
    for (int32 type : {AnimEffectTable::kType_LocketEnergy, AnimEffectTable::kType_HeartParticles}) {
        EXPECT_LT(Lifespan(Add(new AnimEffect(&Env(), tbVector3(), type, false)), 1.0f), 0.0f) << type;
        AnimEffect* timed = Add(new AnimEffect(&Env(), tbVector3(), type, false));
        timed->m_lifetime = 0.5f;
        EXPECT_NEAR(Lifespan(timed), 0.5f + kFrame, 1.5f * kFrame) << type;
    }
    // Kept on its last frame without remove-when-done.
    AnimEffect* kept = Add(new AnimEffect(&Env(), tbVector3(), 0, false));
    kept->m_removeWhenDone = false;
    EXPECT_LT(Lifespan(kept, 1.0f), 0.0f);
}

TEST_F(AnimEffectTest, VelocityBlinkAndOffsets) {
    AnimEffect* effect = Add(new AnimEffect(&Env(), tbVector3(0, 0, 0), AnimEffectTable::kType_LocketEnergy, false));
    effect->m_velocity = tbVector3(6, -3, 0);
    effect->m_blink = true;
    bool seen[2] = {false, false};
    for (int32 i = 0; i < 30; ++i) {
        m_screen->Frame(kFrame);
        seen[effect->GetAnim()->IsVisible() ? 1 : 0] = true;
    }
    EXPECT_NEAR(effect->GetPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(effect->GetPosition().y, -1.5f, 1e-3f);
    EXPECT_TRUE(seen[0] && seen[1]);

    AnimEffect* rising = Add(new AnimEffect(&Env(), tbVector3(), AnimEffectTable::kType_RisingPoof, false));
    AnimEffect* sinking = Add(new AnimEffect(&Env(), tbVector3(), AnimEffectTable::kType_SinkingPoof, false));
    AnimEffect* flames = Add(new AnimEffect(&Env(), tbVector3(), AnimEffectTable::kType_RisingFlames, false));
    EXPECT_GE(flames->GetRiseSpeed(), 0.05f);
    EXPECT_LE(flames->GetRiseSpeed(), 5.0f);
    for (int32 i = 0; i < 6; ++i) m_screen->Frame(kFrame);
    EXPECT_NEAR(rising->GetAnim()->GetOffset().y, 3.0f * 6 * kFrame, 1e-4f);
    EXPECT_NEAR(sinking->GetAnim()->GetOffset().y, -2.0f * 6 * kFrame, 1e-4f);
    EXPECT_NEAR(flames->GetPosition().y, flames->GetRiseSpeed() * 6 * kFrame, 1e-4f);

    // Face left mirrors through the actor's facing, not the sprite's scale.
    AnimEffect left(&Env(), tbVector3(), 0, true);
    EXPECT_TRUE(left.IsFacingLeft());
}

TEST_F(AnimEffectTest, TheRingPlacesEachEffectRoundTheCentre) {
    for (int32 count : {1, 4, 8}) {
        SCOPED_TRACE(count);
        tbRootChildren::DeleteAll(Env());
        AnimEffect::SpawnRing(&Env(), tbVector3(5, 5, 0), 1.6f, count, "effects/poofs.anb", "omniPoof",
                              "effects/omniPoofTiny.anb", "omniPoofTiny", 1);
        int32 i = 0;
        for (tbActor* actor : tbRootChildren::All(Env())) {
            auto* effect = static_cast<AnimEffect*>(actor);
            tbAnimComponent* anim = effect->GetAnim();
            const f32 theta = f32(i) * 2.0f * kPi / f32(count);
            EXPECT_NEAR(anim->GetOffset().x, -3.2f * std::sin(theta), 1e-4f) << i;
            EXPECT_NEAR(anim->GetOffset().y, 3.2f * std::cos(theta), 1e-4f) << i;
            const int32 quarters = (i % 2 == 0) ? i / 2 : (i + 2) / 2;
            EXPECT_NEAR(anim->GetAngle(), quarters * kPi * 0.5f, 1e-4f) << i;
            EXPECT_FLOAT_EQ(anim->GetSpeed(), 1.5f);
            EXPECT_EQ(anim->GetFollowFlags(), 1u);
            EXPECT_TRUE(effect->HasFlag(tbActor::kFlag_UnscaledTime));
            EXPECT_TRUE(anim->IsPlaying(i % 2 == 0 ? "omniPoof" : "omniPoofTiny")) << i;
            ++i;
        }
        EXPECT_EQ(i, count);
    }
    AnimEffect::SpawnRing(&Env(), tbVector3(), 1.0f, 0, "a", "b", "c", "d", 0);
}

TEST_F(AnimEffectTest, AFollowedActorIsWatched) {
    auto* mover = new tbActor(&Env(), nullptr);
    mover->SetCullMode(0);
    mover->SetPosition(tbVector3(3, 4, 0));
    Env().AddActor(mover);
    AnimEffect* effect = Add(new AnimEffect(&Env(), tbVector3(), AnimEffectTable::kType_LocketEnergy, false));
    effect->FollowTransform(mover);
    m_screen->Frame(kFrame);
    mover->SetPosition(tbVector3(7, 1, 0));
    m_screen->Frame(kFrame);
    EXPECT_NEAR(effect->GetAnim()->GetPosition().x, 7.0f, 1e-4f);
    mover->DeleteActor();
    m_screen->Frame(kFrame);
    // Back on its own transform, where the sprite last stood.
    EXPECT_NEAR(effect->GetPosition().x, 7.0f, 1e-4f);
    EXPECT_NEAR(effect->GetAnim()->GetPosition().x, 7.0f, 1e-4f);
    EXPECT_EQ(effect->GetAnim()->GetFollowTarget(), &effect->GetTransform());
}

TEST_F(AnimEffectTest, TheFallingCreatureHasABodyWhenItsBundleHasTheRectangle) {
    // Without the rectangle: no body, and the effect still plays.
    std::remove("NPCs/kinesk.anb");
    ObjectTestScreen::WriteDecor("NPCs/kinesk.anb", false);
    {
        tbLogCapture log;
        AnimEffect bodiless(&Env(), tbVector3(0, 2, 0), AnimEffectTable::kType_FallingCreature, false);
        EXPECT_EQ(bodiless.GetPhysics(), nullptr);
        EXPECT_TRUE(log.Contains("without a body"));
    }
    std::remove("NPCs/kinesk.anb");
    std::string error;
    ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
    AnimEffect creature(&Env(), tbVector3(0, 2, 0), AnimEffectTable::kType_FallingCreature, false);
    ASSERT_NE(creature.GetPhysics(), nullptr);
    EXPECT_FLOAT_EQ(creature.GetPhysics()->GetVelocity().y, 10.0f);
    EXPECT_TRUE(creature.GetAnim()->IsPlaying("wings"));
}

TEST_F(AnimEffectTest, TheLightningFlashIsAddedOwned) {
    AnimEffect* effect = Add(new AnimEffect(&Env(), tbVector3(), 0, false));
    effect->AddLightningFlash();
    auto* flash =
        static_cast<LightningFlashComponent*>(effect->FindComponent(LightningFlashComponent::GetStaticTypeId()));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->GetSprite(), effect->GetAnim());
    EXPECT_EQ(flash->GetOwner(), effect);
}

}  // namespace

}  // namespace AnimEffectTests
