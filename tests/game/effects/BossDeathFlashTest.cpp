// The boss death flash of each campaign traced through real frames of a gameplay screen (its
// layers, speed, lights, globals, revive and the drawn picture read back), and the hurt flash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "data/tbPakFile.h"
#include "effects/BossDeathFlash.h"
#include "effects/HurtFlashComponent.h"
#include "effects/LightningFlashComponent.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"

namespace BossDeathFlashTests {

namespace {

constexpr uint32 kRgb = 0x00ffffffu;

/// Holds the flash as a boss does: a member, owned by itself, updated with its components.
class FlashOwner : public tbActor {
public:
    explicit FlashOwner(tbEnv* env) : tbActor(env, nullptr) {
        SetCullMode(0);
        m_flash.SetOwner(this);
        AddComponent(&m_flash, false);
    }
    BossDeathFlash m_flash;
};

class BossDeathFlashTest : public ::testing::Test {
protected:
    /// 400 by 240 pixels: one pixel a tenth of a unit, the king's bars span the view exactly.
    BossDeathFlashTest() : m_gl(400, 240) {}
    void SetUp() override {
        g_saveRecord.uScreenEffectType = 0;
        g_saveSlot.uPlayerType = 0;
        tbRandom::Seed(11);
        // The whole view on screen, so that a pixel is a tenth of a unit both ways.
        m_gl.Device()->SetCroppedHeight(false);
        m_screen = std::make_unique<ObjectTestScreen>();
        ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
        for (int32 slot = 0; slot < ControllerLight::kSlotCount && m_slot < 0; ++slot) {
            if (tbInput::GetController(slot)) m_slot = slot;
        }
        ASSERT_GE(m_slot, 0) << "a controller to light";
    }
    void TearDown() override {
        m_screen.reset();
        g_saveRecord.uScreenEffectType = 0;
        g_saveSlot.uPlayerType = 0;
    }
    FlashOwner* Owner(uint32 campaign) {
        g_saveSlot.uPlayerType = campaign;
        auto* owner = new FlashOwner(&m_screen->Env());
        m_screen->AddToScreen(owner);
        return owner;
    }
    uint32 Light() const { return ControllerLight::GetColor(m_slot); }
    void Frames(int32 n, f32 dt = 1.0f / 60.0f) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(dt);
    }
    /// The drawn colour at a point of the world.
    uint32 Pixel(f32 x, f32 y) {
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        const tbGameCamera& camera = m_screen->Camera();
        const f32 px = (x - camera.GetPosition().x) / camera.GetViewWidth() * f32(w) + f32(w) * 0.5f;
        const f32 py = (y - camera.GetPosition().y) / camera.GetViewHeight() * f32(h) + f32(h) * 0.5f;
        return tbGLTestContext::ReadPixel(int32(px), int32(py)) & kRgb;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    int32 m_slot = -1;
};

TEST_F(BossDeathFlashTest, StartAndStopTraceTheScreen) {
    const struct {
        uint32 campaign;
        int32 style;
        f32 interval;
        bool second;
    } cases[] = {
        {0, 0, 0.12f, false}, {1, 1, 0.12f, false}, {2, 2, 0.12f, false}, {3, 3, 0.2f, true}, {7, 0, 0.12f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        tbLayerManager& layers = m_screen->Layers();
        const int32 secret = m_screen->Layer("PF_SECRET");
        layers.SetLayerVisible(secret, false);
        FlashOwner* owner = Owner(c.campaign);
        BossDeathFlash& flash = owner->m_flash;
        EXPECT_EQ(flash.GetStyle(), c.style);
        EXPECT_EQ(flash.GetSecondDrawer() != nullptr, c.second);

        const uint32 kept = 0xff123456u;
        ControllerLight::SetColorAll(kept, ControllerLight::kPriority_Normal);
        flash.Trigger(false);
        EXPECT_EQ(Light(), kept) << "a stop before any start does nothing";

        flash.Trigger(true);
        EXPECT_FLOAT_EQ(flash.GetStepInterval(), c.interval);
        EXPECT_FLOAT_EQ(m_screen->Env().GetSpeedFactor(), BossDeathFlash::kTimeScale);
        for (uint32 i = 0; i < layers.GetLayerCount(); ++i) EXPECT_FALSE(layers.IsLayerVisible(int32(i))) << i;
        EXPECT_EQ(tbAnimRenderObject::IsSilhouette(), c.style == BossDeathFlash::kStyle_Reaper);
        // A second start saves nothing anew: the layers it hid stay remembered as visible.
        flash.Trigger(true);
        Frames(3);
        EXPECT_TRUE(g_bossDeathFlashActive);
        EXPECT_EQ(g_activeBossDeathFlash, &flash);

        flash.Trigger(false);
        EXPECT_FALSE(g_bossDeathFlashActive);
        EXPECT_EQ(g_activeBossDeathFlash, nullptr);
        EXPECT_FLOAT_EQ(m_screen->Env().GetSpeedFactor(), 1.0f);
        EXPECT_FALSE(tbAnimRenderObject::IsSilhouette());
        EXPECT_EQ(Light(), ControllerLight::GetDefaultColor());
        for (uint32 i = 0; i < layers.GetLayerCount(); ++i) {
            EXPECT_EQ(layers.IsLayerVisible(int32(i)), int32(i) != secret) << i;
        }
        EXPECT_EQ(flash.GetMainDrawer()->GetRenderObject().m_triangleBuffer->GetVertexCount(), 0) << "nothing drawn";
        layers.SetLayerVisible(secret, true);
        owner->DeleteActor();
        Frames(1);
    }
}

TEST_F(BossDeathFlashTest, DestroyedWhileRunningGivesTheScreenBack) {
    FlashOwner* owner = Owner(2);
    owner->m_flash.Trigger(true);
    Frames(2);
    ASSERT_TRUE(g_bossDeathFlashActive);
    tbActorWatch watch(owner);
    owner->DeleteActor();
    Frames(1);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_FALSE(g_bossDeathFlashActive);
    EXPECT_EQ(g_activeBossDeathFlash, nullptr);
    EXPECT_FLOAT_EQ(m_screen->Env().GetSpeedFactor(), 1.0f);
    EXPECT_FALSE(tbAnimRenderObject::IsSilhouette());
    for (uint32 i = 0; i < m_screen->Layers().GetLayerCount(); ++i) {
        EXPECT_TRUE(m_screen->Layers().IsLayerVisible(int32(i))) << i;
    }
}

TEST_F(BossDeathFlashTest, FrozenOwnerStillStepsOnTheFrameTime) {
    FlashOwner* owner = Owner(0);
    owner->SetTimeScale(0.0f);
    owner->m_flash.Trigger(true);
    owner->m_flash.Update(0.05f);  // the first step
    owner->m_flash.Update(0.05f);
    EXPECT_FLOAT_EQ(owner->m_flash.GetStepTimer(), 0.12f - 0.05f) << "no division by the owner's zero";
    owner->m_flash.Trigger(false);
}

TEST_F(BossDeathFlashTest, LevelsOfManyLayersAreAllRemembered) {
    std::vector<ObjectTestScreen::LayerSpec> specs;
    static char names[70][8];
    for (int32 i = 0; i < 70; ++i) {
        snprintf(names[i], sizeof(names[i]), "L%d", i);
        specs.push_back({names[i], 1.0f, 0.0f, false});
    }
    m_screen.reset();
    m_screen = std::make_unique<ObjectTestScreen>(0, specs);
    m_screen->Layers().SetLayerVisible(66, false);
    FlashOwner* owner = Owner(0);
    owner->m_flash.Trigger(true);
    EXPECT_FALSE(m_screen->Layers().IsLayerVisible(69));
    owner->m_flash.Trigger(false);
    for (int32 i = 0; i < 70; ++i) EXPECT_EQ(m_screen->Layers().IsLayerVisible(i), i != 66) << i;
}

TEST_F(BossDeathFlashTest, FirstHeroColoursChangeEachStepOrStayWithTheSetting) {
    for (const bool once : {false, true}) {
        SCOPED_TRACE(once);
        g_saveRecord.uScreenEffectType = once ? 1u : 0u;
        FlashOwner* owner = Owner(0);
        BossDeathFlash& flash = owner->m_flash;
        flash.Trigger(true);
        // Frames of 1/20 s run the flash at 0.015 s; a step every 0.12 s is 8 frames.
        std::vector<uint32> colours;
        for (int32 i = 0; i < 40; ++i) {
            Frames(1, 1.0f / 20.0f);
            if (colours.empty() || colours.back() != flash.GetColor()) colours.push_back(flash.GetColor());
            EXPECT_EQ(Light(), flash.GetColor()) << i;
            EXPECT_EQ(flash.GetColor() >> 24, 0xffu);
        }
        EXPECT_EQ(colours.size(), once ? 1u : 5u);
        EXPECT_EQ(Pixel(0.0f, 0.0f), flash.GetColor() & kRgb) << "the fill covers the view";
        flash.Trigger(false);
        owner->DeleteActor();
        Frames(1);
    }
}

TEST_F(BossDeathFlashTest, AlchemistPulsesTheLightsGreenOverBlack) {
    FlashOwner* owner = Owner(1);
    owner->m_flash.Trigger(true);
    for (int32 i = 0; i < 30; ++i) {
        Frames(1);
        const int32 frames = int32(owner->m_flash.GetElapsed() * 60.0f);
        const f32 t = f32(frames % 18) / 18.0f;
        const uint32 expected = 0xff000000u + (uint32(t * 207.0f) + 32u) * 256u + uint32(t * 66.0f);
        EXPECT_EQ(Light(), expected) << i;
    }
    EXPECT_EQ(owner->m_flash.GetColor(), BossDeathFlash::kBlack);
    EXPECT_EQ(Pixel(3.0f, -2.0f), 0u);
}

TEST_F(BossDeathFlashTest, ReaperShowsWhiteBehindSilhouettes) {
    FlashOwner* owner = Owner(2);
    owner->m_flash.Trigger(true);
    Frames(2);
    EXPECT_EQ(owner->m_flash.GetColor(), BossDeathFlash::kWhite);
    EXPECT_EQ(Light(), BossDeathFlash::kWhite);
    EXPECT_TRUE(g_bossDeathSilhouettes);
    EXPECT_EQ(Pixel(-5.0f, 4.0f), kRgb);
    owner->m_flash.Trigger(false);
    EXPECT_FALSE(g_bossDeathSilhouettes);
}

TEST_F(BossDeathFlashTest, KingBarsSweepAtAFixedScreenSize) {
    FlashOwner* owner = Owner(3);
    BossDeathFlash& flash = owner->m_flash;
    flash.Trigger(true);
    // Frames of 1/30 s run the flash at 0.01 s: after ten the first bars are half way.
    Frames(10, 1.0f / 30.0f);
    EXPECT_EQ(flash.GetStepCount(), 1);
    EXPECT_EQ(Light(), BossDeathFlash::kGold);
    EXPECT_FLOAT_EQ(flash.GetMainDrawer()->GetDrawValue(), BossDeathFlash::kMainDrawValue);
    EXPECT_FLOAT_EQ(flash.GetSecondDrawer()->GetDrawValue(), BossDeathFlash::kSecondDrawValue);
    // Its first step: gold bands over black. Bar 0 of the middle band reaches from the left edge to
    // x = 5.6, bar 2 (its tween the shortest) to 12; the lower band's bar 0 from 30 - 25.6 on.
    const uint32 gold = BossDeathFlash::kGold & kRgb;
    const struct {
        f32 x, y;
        uint32 colour;
    } step1[] = {{0.0f, -3.5f, gold},  {8.0f, -3.5f, 0u},   {8.0f, -0.5f, gold}, {14.0f, -0.5f, 0u},
                 {0.0f, -11.8f, gold}, {-8.0f, -11.8f, 0u}, {0.0f, 4.6f, gold},  {-8.0f, 4.6f, 0u}};
    for (const auto& p : step1) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

    // The flash's second step (0.2 s of flash time on): dark red columns over gold.
    Frames(20, 1.0f / 30.0f);
    EXPECT_EQ(flash.GetStepCount(), 2);
    EXPECT_EQ(flash.GetColor(), BossDeathFlash::kGold);
    EXPECT_EQ(Light(), BossDeathFlash::kDarkRed);
    // Its third step and on: gold over dark red, then gold over gold.
    Frames(20, 1.0f / 30.0f);
    EXPECT_EQ(flash.GetStepCount(), 3);
    EXPECT_EQ(flash.GetColor(), BossDeathFlash::kDarkRed);
    Frames(20, 1.0f / 30.0f);
    EXPECT_EQ(flash.GetColor(), BossDeathFlash::kGold);
    EXPECT_EQ(Pixel(0.0f, 0.0f), gold);
    EXPECT_EQ(BossDeathFlash::GetStepColor(0), BossDeathFlash::kBlack);
}

TEST_F(BossDeathFlashTest, RunningFlashRevivesPlayersUnlessCleared) {
    for (const uint32 campaign : {0u, 3u}) {
        SCOPED_TRACE(campaign);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0, 0, 0));
        FlashOwner* owner = Owner(campaign);
        owner->m_flash.Trigger(true);
        Frames(1);
        hero->GetCombat().SetHealth(0.0f);
        Frames(1);
        EXPECT_FLOAT_EQ(hero->GetCombat().GetHealth(), campaign == 3 ? 2.0f : 1.0f);
        owner->m_flash.m_revivePlayers = false;
        hero->GetCombat().SetHealth(0.0f);
        Frames(1);
        EXPECT_FLOAT_EQ(hero->GetCombat().GetHealth(), 0.0f);
        owner->m_flash.Trigger(false);
        owner->DeleteActor();
        hero->DeleteActor();
        Frames(1);
    }
}

TEST(HurtFlashComponentTest, FlashesAThirdOfASecondAndGivesThePaletteBack) {
    tbGLTestContext gl;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(gl.Folder().Path(), &error)) << error;
    tbPakFile* global = tbPakFile::Acquire("global.pak");
    PaletteManager palettes;
    tbAnimComponent anim(&passWorld);
    LightningFlashComponent lightning;
    HurtFlashComponent flash;
    const struct {
        int32 palette;
        bool withAnim;
    } cases[] = {{12, true}, {HurtFlashComponent::kNoPalette, true}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        anim.SetOverridePalette(nullptr);
        lightning.SetEnabled(true);
        flash.Init(c.withAnim ? &anim : nullptr, &lightning, c.palette);
        flash.Start();
        const bool recolours = c.palette != HurtFlashComponent::kNoPalette;
        EXPECT_FLOAT_EQ(flash.GetTimeLeft(), 1.0f / 3.0f);
        EXPECT_EQ(anim.GetOverridePalette(), recolours && c.withAnim ? palettes.GetPalette(9, true) : nullptr);
        EXPECT_EQ(lightning.IsEnabled(), !recolours);
        flash.Update(0.1f);
        if (c.withAnim) {
            EXPECT_NEAR(anim.GetFlashValue(), (1.0f / 3.0f - 0.1f) * 0.75f, 1e-5f);
        }
        flash.Start();  // a restart runs the whole third again
        flash.Update(0.3f);
        EXPECT_GT(flash.GetTimeLeft(), 0.0f);
        flash.Update(0.1f);
        EXPECT_EQ(flash.GetTimeLeft(), 0.0f);
        EXPECT_EQ(anim.GetFlashValue(), 0.0f);
        EXPECT_EQ(anim.GetOverridePalette(), recolours && c.withAnim ? palettes.GetPalette(12, true) : nullptr);
        EXPECT_TRUE(lightning.IsEnabled());
    }
    tbPakFile::Release(global);
}

}  // namespace

}  // namespace BossDeathFlashTests
