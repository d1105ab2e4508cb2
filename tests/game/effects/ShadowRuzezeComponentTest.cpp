// The shadow double traced through real frames: coming out, the turn through the hero with
// its blink (harmless under the first hero's rule, armed under the other), the warning and
// going-back modes, the off timer, its own sequence, the attack mirror with its damage cap and
// renewed ids, the hittable shadow that never dies, and the pickups it collects for its hero.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "TouchRecordingPickup.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/ShadowRuzezeComponent.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPickup.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "tbSampleSpriteLooks.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace ShadowRuzezeComponentTests {

namespace {

using S = ShadowRuzezeComponent;
namespace looks = tbSampleSpriteLooks;

class ShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write("shadow.anb", looks::BuildShadowBundle(), &error)) << error;
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 0.0f, 0.0f));
        m_screen.Frame();
        // The hero's look: a sprite of the shadow bundle on the hero, with an attack of its own.
        m_source = new tbAnimComponent(&passWorld);
        m_source->SetAnimResource("shadow.anb");
        m_source->PlaySequence("idle", -1, 1.0f);
        m_source->SetFollowTarget(&m_hero->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_hero->AddComponent(m_source, true);
        m_sourceCombat = std::make_unique<CombatCore>(nullptr);
        m_sourceCombat->Init(&m_screen.Env(), m_source, 10.0f, 0, 1);
        AttackDef def;
        def.m_damage = 5.0f;
        def.m_type = 7;
        m_sourceCombat->SetAttack(def);
        m_sourceCombat->SetAttackEnabled(true);
    }
    void TearDown() override {
        if (m_shadow) m_hero->RemoveComponent(m_shadow);
        delete m_shadow;
        m_sourceCombat.reset();
    }
    /// The first hero's shadow (rule 0) or another hero's (rule 1).
    S* Make(int32 rule) {
        m_hero->m_characterId = rule == 0 ? 0 : 2;
        m_shadow = new S(m_source, "shadow.anb", static_cast<gkEnvPlayer*>(m_hero), m_sourceCombat.get(), nullptr,
                         &m_screen.Env());
        m_hero->AddComponent(m_shadow, false);
        return m_shadow;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Frames until the shadow settles in mode 0 at its target, counting its visibility flips
    /// and whether its attack was armed on the way.
    struct Run {
        int32 frames = 0, flips = 0;
        bool armedWhileMoving = false;
    };
    Run UntilSettled(f32 target) {
        Run run;
        bool shown = m_shadow->GetAnim()->IsVisible();
        while ((m_shadow->GetMode() != S::kMode_Follow || m_shadow->GetDistance() != target) && run.frames < 200) {
            Frames(1);
            ++run.frames;
            if (m_shadow->GetAnim()->IsVisible() != shown) ++run.flips;
            shown = m_shadow->GetAnim()->IsVisible();
            if (m_shadow->GetDistance() != target && m_shadow->GetCombat().IsAttackEnabled())
                run.armedWhileMoving = true;
        }
        return run;
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
    tbAnimComponent* m_source = nullptr;
    std::unique_ptr<CombatCore> m_sourceCombat;
    S* m_shadow = nullptr;
};

TEST_F(ShadowTest, ComesOutThenTurnsThroughTheHeroBlinking) {
    const struct {
        int32 rule;
        bool armedWhileTurning;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        m_hero->FaceRight();
        S* shadow = Make(c.rule);
        EXPECT_EQ(shadow->GetNodeRule(), c.rule);
        Frames(3);
        EXPECT_FALSE(shadow->GetAnim()->IsVisible()) << "off until enabled";
        shadow->SetEnabled(true);
        EXPECT_EQ(shadow->GetMode(), S::kMode_ComingOut);
        const Run out = UntilSettled(1.0f);
        EXPECT_NEAR(out.frames, 20, 1) << "out at 3 offsets a second";
        EXPECT_GE(out.flips, out.frames - 2) << "it blinks on every step while it moves";
        Frames(1);
        EXPECT_TRUE(shadow->GetAnim()->IsVisible());
        EXPECT_TRUE(shadow->GetCombat().IsAttackEnabled()) << "settled: armed as the hero is";
        const tbVector3 at = shadow->GetAnim()->GetPosition(), hero = m_source->GetPosition();
        EXPECT_NEAR(at.x - hero.x, S::kOffsetX, 1e-4f);
        EXPECT_NEAR(at.z - hero.z, S::kDepth, 1e-4f);

        m_hero->FaceLeft();
        const Run turn = UntilSettled(-1.0f);
        EXPECT_NEAR(turn.frames, 19, 1) << "through the hero at 6.5 offsets a second";
        EXPECT_EQ(turn.armedWhileMoving, c.armedWhileTurning);
        EXPECT_NEAR(shadow->GetAnim()->GetPosition().x - m_source->GetPosition().x, -S::kOffsetX, 1e-4f);

        m_hero->RemoveComponent(m_shadow);
        delete m_shadow;
        m_shadow = nullptr;
    }
}

TEST_F(ShadowTest, WarningBlinksInPlaceGoingBackReturnsAndTheOffTimerHidesIt) {
    m_hero->FaceRight();
    S* shadow = Make(0);
    shadow->SetEnabled(true);
    UntilSettled(1.0f);
    shadow->SetMode(S::kMode_Warning);
    int32 flips = 0;
    bool shown = shadow->GetAnim()->IsVisible();
    for (int32 i = 0; i < 10; ++i) {
        Frames(1);
        flips += shadow->GetAnim()->IsVisible() != shown;
        shown = shadow->GetAnim()->IsVisible();
        EXPECT_FLOAT_EQ(shadow->GetDistance(), 1.0f);
        EXPECT_FALSE(shadow->GetCombat().IsAttackEnabled());
    }
    EXPECT_EQ(flips, 10);

    shadow->SetMode(S::kMode_GoingBack);
    const Run back = UntilSettled(0.0f);
    EXPECT_NEAR(back.frames, 20, 1) << "back at 3 offsets a second";
    Frames(1);
    EXPECT_GT(shadow->GetDistance(), 0.0f) << "then out again while enabled";

    shadow->StartOffTimer(0.25f);
    shadow->StartOffTimer(5.0f);  // a running timer is kept
    Frames(16);
    EXPECT_FALSE(shadow->IsEnabled());
    EXPECT_EQ(shadow->GetMode(), S::kMode_GoingBack);
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_FALSE(shadow->GetAnim()->IsVisible()) << "switched off by its timer, it stays hidden";
        EXPECT_FALSE(shadow->GetCombat().IsAttackEnabled());
        Frames(1);
    }
}

TEST_F(ShadowTest, MirrorsTheHerosPoseUntilItsOwnSequencePlays) {
    m_hero->FaceRight();
    S* shadow = Make(1);
    shadow->SetEnabled(true);
    m_source->PlaySequence("attack", -1, 0.0f, true);
    m_source->SetFrame(1);
    Frames(2);
    EXPECT_TRUE(shadow->GetAnim()->IsPlaying("attack")) << "the copy step wins over the stand";
    EXPECT_EQ(shadow->GetAnim()->GetFrame(), 1);

    shadow->PlayOwnAnim("vanish");
    Frames(3);
    EXPECT_TRUE(shadow->IsPlayingOwn());
    EXPECT_TRUE(shadow->GetAnim()->IsPlaying("vanish"));
    Frames(20);
    EXPECT_FALSE(shadow->IsPlayingOwn());
    EXPECT_TRUE(shadow->GetAnim()->IsPlaying("attack"));
}

TEST_F(ShadowTest, TheMirroredAttackIsCappedAndRenewedUnderTheFirstHerosRule) {
    const struct {
        int32 rule;
        bool renewed;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        S* shadow = Make(c.rule);
        shadow->SetEnabled(true);
        UntilSettled(m_hero->IsFacingLeft() ? -1.0f : 1.0f);
        Frames(1);
        const AttackData& hero = m_sourceCombat->GetAttackData();
        const AttackData& mine = shadow->GetCombat().GetAttackData();
        EXPECT_EQ(shadow->GetLastAttackId(), hero.GetId());
        EXPECT_FLOAT_EQ(mine.GetDamage(), S::kMaxDamage);
        EXPECT_TRUE(mine.HasFlags(0x48000000u));
        EXPECT_EQ(mine.GetType(), 7);
        EXPECT_EQ(mine.GetId() != hero.GetId(), c.renewed);
        EXPECT_EQ(shadow->GetCombat().GetAttackMask(), m_sourceCombat->GetAttackMask());

        m_sourceCombat->SetAttackEnabled(false);
        Frames(1);
        EXPECT_FALSE(shadow->GetCombat().IsAttackEnabled()) << "settled, it is armed exactly as the hero";
        AttackDef weak;
        weak.m_damage = 0.5f;
        m_sourceCombat->SetAttack(weak);
        m_sourceCombat->SetAttackEnabled(true);
        Frames(1);
        EXPECT_FLOAT_EQ(shadow->GetCombat().GetAttackData().GetDamage(), 0.5f) << "a new attack is copied anew";
        EXPECT_TRUE(shadow->GetCombat().IsAttackEnabled());

        m_hero->RemoveComponent(m_shadow);
        delete m_shadow;
        m_shadow = nullptr;
        AttackDef strong;
        strong.m_damage = 5.0f;
        strong.m_type = 7;
        m_sourceCombat->SetAttack(strong);
    }
}

TEST_F(ShadowTest, OnlyAHittableShadowIsStruckAndItNeverLosesHealth) {
    S* shadow = Make(1);
    const auto flags = [&](int32 kind) {
        AttackDef def;
        def.m_type = kind;
        return shadow->GetHitFlags(AttackData(def));
    };
    const struct {
        int32 kind;
        uint32 plain, hittable;
    } cases[] = {{2, 1, 1}, {5, 0, 1}, {28, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(flags(c.kind), c.plain) << c.kind;
    AttackData blow;
    shadow->OnDamaged(blow);
    EXPECT_FALSE(shadow->WasHit());
    shadow->MakeHittable();
    EXPECT_TRUE(shadow->IsHittable());
    EXPECT_EQ(shadow->GetCombat().GetAttackShapeCount(), 2);
    EXPECT_EQ(shadow->GetCombat().GetDefenseMask(), 2u);
    for (const auto& c : cases) EXPECT_EQ(flags(c.kind), c.hittable) << c.kind;
    AttackDef def;
    def.m_damage = 300.0f;
    AttackData heavy(def);
    shadow->PrepareHit(heavy);
    EXPECT_FLOAT_EQ(heavy.GetDamage(), 0.0f);
    shadow->OnDamaged(heavy);
    EXPECT_TRUE(shadow->WasHit());
}

TEST_F(ShadowTest, CollectsPickupsInItsBoxForTheHero) {
    m_hero->FaceRight();
    S* shadow = Make(0);
    shadow->SetCollectPickups(true);
    shadow->SetEnabled(true);
    UntilSettled(1.0f);
    const tbVector3 at = shadow->GetAnim()->GetPosition();
    struct Case {
        int32 key;
        tbVector3 offset;
        bool touched;
        TouchRecordingPickup* pickup;
    };
    std::vector<Case> cases = {{135, {0.0f, 1.0f, 0.0f}, true, nullptr},   {89, {1.5f, 4.7f, 0.0f}, true, nullptr},
                               {137, {-1.5f, -1.5f, 0.0f}, true, nullptr}, {135, {1.7f, 1.6f, 0.0f}, false, nullptr},
                               {135, {0.0f, 4.9f, 0.0f}, false, nullptr},  {242, {0.0f, 1.0f, 0.0f}, false, nullptr}};
    for (Case& c : cases) {
        c.pickup = new TouchRecordingPickup(&m_screen.Env(), c.key, at + c.offset);
        c.pickup->SetCullMode(0);
        m_screen.Env().AddActor(c.pickup);
    }
    Frames(1);
    for (const Case& c : cases) {
        EXPECT_EQ(c.pickup->touches > 0, c.touched) << c.key << " at " << c.offset.x << "," << c.offset.y;
        if (c.touched) {
            EXPECT_EQ(c.pickup->toucher, static_cast<gkEnvPlayer*>(m_hero));
            EXPECT_FALSE(c.pickup->wasForced);
        }
    }
}

}  // namespace

}  // namespace ShadowRuzezeComponentTests
