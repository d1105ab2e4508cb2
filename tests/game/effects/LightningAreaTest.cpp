// The lightning area: keys and layer lists, its states traced from a seeded clock, the black
// sides, the flash targets of the flash component frame by frame, and the area list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "effects/LightningArea.h"
#include "effects/LightningFlashComponent.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnimSeq.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleWrapRoom.h"
#include "world/tbLayerManager.h"
#include "tbTestFrame.h"

namespace LightningAreaTests {

namespace {

constexpr uint32 kBlack = 0xff000000u, kWhite = 0xffffffffu;

class LightningAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveRecord.uScreenEffectType = 0;
        tbRandom::Seed(7);
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override { g_saveRecord.uScreenEffectType = 0; }
    LightningArea* Make(ObjectTestScreen::Properties keys, f32 x = 0.0f) {
        return m_screen->Spawn<LightningArea>(keys, tbVector3(x, 0, 0), tbVector3(200, 200, 0));
    }
    uint32 Tint(const char* layer) { return m_screen->Layers().GetLayerTint(m_screen->Layer(layer)); }
    uint32 Add(const char* layer) { return m_screen->Layers().GetLayerAddColor(m_screen->Layer(layer)); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LightningAreaTest, KeysAndLayerLists) {
    tbLogCapture log;
    ObjectTestScreen::Properties keys = {
        {"BLACKLAYER", "PF_MAIN"}, {"BLACKLAYER1", "BG_HILLS"}, {"WHITELAYER", "BG_PAL"}, {"BLACKRIGHT", "1"}};
    // Numbered keys past 24 are dropped with a line; reading stops at the first gap.
    for (int32 i = 1; i <= 26; ++i) keys.push_back({"WHITELAYER" + std::to_string(i), "PF_SECRET"});
    keys.push_back({"BLACKLAYER3", "PF_SECRET"});
    LightningArea* area = Make(keys);
    EXPECT_EQ(area->GetTypeKey(), 126);
    EXPECT_EQ(area->GetCullMode(), 2);
    EXPECT_EQ(area->GetBlackLayer(0), m_screen->Layer("PF_MAIN"));
    EXPECT_EQ(area->GetBlackLayer(1), m_screen->Layer("BG_HILLS"));
    EXPECT_EQ(area->GetBlackLayer(3), -1);
    EXPECT_EQ(area->GetWhiteLayer(0), m_screen->Layer("BG_PAL"));
    EXPECT_EQ(area->GetWhiteLayer(24), m_screen->Layer("PF_SECRET"));
    EXPECT_TRUE(log.Contains("WHITELAYER25"));
    EXPECT_EQ(area->m_blackRight, 1);
    EXPECT_EQ(area->m_startStrike, 1);
    EXPECT_NEAR(area->GetShape().GetHalfExtentsRef().x, 10.0f, 1e-5f);

    LightningArea* dark = Make({{"ALWAYSDARK", "1"}});
    EXPECT_EQ(dark->m_alwaysDark, 1);
    EXPECT_EQ(dark->m_startStrike, 0);
    EXPECT_EQ(&LightningArea::GetAreaList(), &LightningArea::GetAreaList());
    EXPECT_EQ(LightningArea::GetFirst(), area);
    EXPECT_EQ(LightningArea::GetNext(area), dark);
    EXPECT_EQ(LightningArea::GetNext(dark), nullptr);
}

TEST_F(LightningAreaTest, StrikeSeriesFromTheFirstStrike) {
    LightningArea* area = Make({{"BLACKLAYER", "PF_MAIN"}, {"WHITELAYER", "BG_HILLS"}});
    // Idle is entered at the first update, and an area on screen with its start strike strikes
    // at once, with the longest flash.
    m_screen->Frame(kFrame);
    EXPECT_EQ(area->GetState(), LightningArea::kState_Strike);
    EXPECT_FLOAT_EQ(area->GetFlashTime(), 0.43f);
    EXPECT_EQ(area->GetStrikesLeft(), 0);
    // During the flash the look flickers between dark and lit; afterwards it stays dark.
    bool sawLit = false, sawDark = false;
    f32 t = 0.0f;
    while (area->GetState() == LightningArea::kState_Strike && t < 2.0f) {
        m_screen->Frame(kFrame);
        t += kFrame;
        if (t < 0.4f) (Tint("PF_MAIN") == kWhite ? sawLit : sawDark) = true;
    }
    EXPECT_TRUE(sawLit && sawDark);
    EXPECT_NEAR(t, 1.0f, 2.5f * kFrame);
    EXPECT_EQ(area->GetState(), LightningArea::kState_Dark);
    EXPECT_TRUE(area->IsDark());
    EXPECT_EQ(Tint("PF_MAIN"), kBlack);
    EXPECT_EQ(Add("BG_HILLS"), 0u);
    // After the last strike of a series the dark wait is short, and a new series follows.
    EXPECT_LE(area->GetDarkWait(), 0.25f);
    t = 0.0f;
    while (area->GetState() == LightningArea::kState_Dark && t < 3.0f) {
        m_screen->Frame(kFrame);
        t += kFrame;
    }
    EXPECT_EQ(area->GetState(), LightningArea::kState_Strike);
    EXPECT_GE(area->GetStrikesLeft(), 0);
    EXPECT_LE(area->GetStrikesLeft(), 2);
    EXPECT_LE(area->GetFlashTime(), 0.35f);
}

TEST_F(LightningAreaTest, ReducedFlashingStaysLitDisableAndAlwaysDark) {
    g_saveRecord.uScreenEffectType = 1;
    LightningArea* area = Make({{"BLACKLAYER", "PF_MAIN"}});
    for (int32 i = 0; i < 2; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(area->GetState(), LightningArea::kState_Strike);
    for (int32 i = 0; i < 20; ++i) {
        m_screen->Frame(kFrame);
        EXPECT_EQ(Tint("PF_MAIN"), kWhite) << i;
    }
    area->DeleteActor();
    g_saveRecord.uScreenEffectType = 0;

    LightningArea* off = Make({{"DISABLE", "1"}, {"BLACKLAYER", "PF_MAIN"}});
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(off->GetState(), LightningArea::kState_Disabled);
    EXPECT_FALSE(off->IsDark());
    EXPECT_EQ(Tint("PF_MAIN"), kWhite);
    off->DeleteActor();

    LightningArea* night = Make({{"ALWAYSDARK", "1"}, {"BLACKLAYER", "PF_MAIN"}});
    for (int32 i = 0; i < 200; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(night->GetState(), LightningArea::kState_Dark);
    EXPECT_EQ(Tint("PF_MAIN"), kBlack);
    // Going restores the lit look.
    night->DeleteActor();
    EXPECT_EQ(Tint("PF_MAIN"), kWhite);
    EXPECT_FALSE(LightningArea::HasAreaList());
}

TEST_F(LightningAreaTest, AnAreaOffScreenFallsBackToIdleAndBlackSidesForceIt) {
    LightningArea* far = Make({{"BLACKLAYER", "PF_MAIN"}}, 300.0f);
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(far->GetState(), LightningArea::kState_Idle);
    // While the screen is frozen an area takes part only from its black side.
    far->m_blackLeft = 1;
    m_screen->Env().SetUpdateActors(true);
    far->SetTimeScale(0.0f);
    m_screen->Frame(kFrame);
    EXPECT_TRUE(far->AffectsEntities());
    far->m_blackLeft = 0;
    m_screen->Frame(kFrame);
    EXPECT_FALSE(far->AffectsEntities());
}

TEST_F(LightningAreaTest, FlashTargetsTurnBlackWhileAnAreaIsDark) {
    auto* owner = new tbActor(&m_screen->Env(), nullptr);
    owner->SetCullMode(0);
    m_screen->Env().AddActor(owner);
    auto* anim = new tbAnimComponent(&passWorld);
    owner->AddComponent(anim, true);
    std::string error;
    ASSERT_TRUE(tbSampleWrapRoom::WriteBundles(".", &error)) << error;
    TiledRectAnimSeq seq;
    seq.m_anbPath = tbSampleWrapRoom::kStripPath;
    seq.Build(1, 1, false);
    tbAnimComponent* seqAnim = seq.GetTile(0);
    auto* flash = new LightningFlashComponent();
    flash->SetTargets(owner, anim);
    auto* seqFlash = new LightningFlashComponent();
    seqFlash->SetTiledSeqTarget(owner, &seq);
    // A sprite that belongs to no actor (a menu's crown) is left alone, even in the dark.
    tbAnimComponent unowned(&passWorld);
    unowned.GetRenderObject().m_tint = 0xff123456u;
    LightningFlashComponent ownerless(nullptr);
    ownerless.SetTargets(nullptr, &unowned);

    // No area: the targets are left alone.
    anim->GetRenderObject().m_tint = 0xff123456u;
    flash->Update(kFrame);
    EXPECT_EQ(anim->GetRenderObject().m_tint, 0xff123456u);

    LightningArea* area = Make({{"ALWAYSDARK", "1"}});
    const struct {
        const char* what;
        bool dark;
        uint32 tint;
    } frames[] = {
        {"dark", true, kBlack}, {"still dark", true, kBlack}, {"lit", false, kWhite}, {"dark again", true, kBlack}};
    for (const auto& f : frames) {
        area->m_dark = f.dark ? 1 : 0;
        flash->Update(kFrame);
        seqFlash->Update(kFrame);
        ownerless.Update(kFrame);
        EXPECT_EQ(anim->GetRenderObject().m_tint, f.tint) << f.what;
        EXPECT_EQ(unowned.GetRenderObject().m_tint, 0xff123456u) << f.what;
        EXPECT_FALSE(ownerless.IsFlashing()) << f.what;
        EXPECT_EQ(seqAnim->GetRenderObject().m_tint, f.tint) << f.what;
    }
    flash->SetEnabled(false);
    EXPECT_EQ(anim->GetRenderObject().m_tint, kWhite);
    EXPECT_FALSE(flash->IsFlashing());
    flash->SetEnabled(true);
    EXPECT_EQ(anim->GetRenderObject().m_tint, kBlack);
    // The last area gone: the list with it, and the targets stay as they are.
    area->DeleteActor();
    EXPECT_FALSE(LightningArea::HasAreaList());
    anim->GetRenderObject().m_tint = 0xff00ff00u;
    delete flash;
    delete seqFlash;
}

}  // namespace

}  // namespace LightningAreaTests
