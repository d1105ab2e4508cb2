#include <gtest/gtest.h>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrameSet.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "tbTestColours.h"

namespace tbAnimDrawTests {

namespace {

using Writer = tbAnbBundleWriter;

using namespace tbTestColours;
constexpr uint32 kBackground = 0xff202020u;

/// Two 20 x 10 frames centred on the origin: frame 0 is red | green, frame 1 green | red;
/// "blink" shows them for 0.1 s each, endlessly.
std::vector<uint8> BlinkBundle() {
    Writer w;
    for (int f = 0; f < 2; ++f) {
        Writer::Picture p = Writer::SolidPicture(20, 10, 0);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) p.pixels[y * 20 + x] = (x < 10) == (f == 0) ? kRed : kGreen;
        }
        w.AddFrame(p, -10.0f, -5.0f);
    }
    const int32 s = w.AddSequence("blink");
    w.AddSequenceFrame(s, 0, 0.1f);
    w.AddSequenceFrame(s, 1, 0.1f);
    return w.Build();
}

/// 800 x 480 uncropped main target: 20 target pixels per world unit, 2 per bundle pixel.
class tbAnimDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl.Device()->SetCroppedHeight(false);
        m_gl.Device()->SetGameResolution(400, 240);
        m_folder.WriteFile("blink.anb", BlinkBundle());
        tbRenderPass::SetScreenClearColor(kBackground);
        const uint32 first[4] = {0xff000000u, kRed, kGreen, 0xffffffffu};
        const uint32 second[4] = {0xff000000u, kBlue, kYellow, 0xffffffffu};
        m_palette.CreateFromPixels(first, 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        m_swapped.CreateFromPixels(second, 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        Frame();
    }
    void TearDown() override {
        m_palette.Destroy();
        m_swapped.Destroy();
    }
    void Frame() {
        m_gl.Device()->Render(1.0f / 60.0f);
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
    }
    /// The main-target pixel at world position (x, y).
    static uint32 At(f32 x, f32 y) { return tbGLTestContext::ReadPixel((int32)(400 + x * 20), (int32)(240 + y * 20)); }

    tbGLTestContext m_gl{800, 480};
    tbTempFolder m_folder;
    tbTexture m_palette;
    tbTexture m_swapped;
};

TEST_F(tbAnimDrawTest, PalettisedSpriteAnimatesAndSwapsPalettes) {
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("blink.anb", &m_palette, false, false);
    anim.PlaySequence("blink", -1, 1.0f, false);
    anim.SetPosition(tbVector3(5.0f, 2.0f, 0.0f));
    anim.Update(0.0f);
    Frame();
    EXPECT_EQ(kRed, At(4.5f, 2.0f));
    EXPECT_EQ(kGreen, At(5.5f, 2.0f));
    EXPECT_EQ(kRed, At(4.05f, 2.45f));
    EXPECT_EQ(kBackground, At(3.9f, 2.0f));
    EXPECT_EQ(kBackground, At(5.0f, 2.6f));
    EXPECT_EQ(kBackground, At(-5.0f, 2.0f));

    anim.Update(0.1f);  // draws frame 0 once more, then reaches frame 1
    anim.Update(0.0f);
    Frame();
    EXPECT_EQ(kGreen, At(4.5f, 2.0f));
    EXPECT_EQ(kRed, At(5.5f, 2.0f));

    // Same palette indices, other colours.
    anim.GetRenderObject().m_palette = &m_swapped;
    Frame();
    EXPECT_EQ(kYellow, At(4.5f, 2.0f));
    EXPECT_EQ(kBlue, At(5.5f, 2.0f));

    // Mirrored by a negative x scale.
    anim.GetRenderObject().m_palette = &m_palette;
    anim.SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    anim.Update(0.0f);
    Frame();
    EXPECT_EQ(kRed, At(4.5f, 2.0f));
    EXPECT_EQ(kGreen, At(5.5f, 2.0f));
}

TEST_F(tbAnimDrawTest, TintAddColourAndHiding) {
    tbAnimComponent anim(&passMenu);
    anim.SetAnimResource("blink.anb");
    anim.PlaySequence("blink", -1, 0.0f, false);
    anim.Update(0.0f);
    struct Case {
        uint32 tint, add;
        f32 flash;
        uint32 left;
    };
    const Case cases[] = {
        {0xffffffffu, 0, 0.0f, kRed},
        {0xff808080u, 0, 0.0f, 0xff000080u},
        {0xffffffffu, 0x00ff0000u, 0.0f, 0xffff00ffu},
        {0xffffffffu, 0, 0.5f, 0xff8080ffu},            // the flash brightens toward white
        {0xffffffffu, 0x00400000u, 2.0f, 0xffffffffu},  // and saturates
        {0x00ffffffu, 0, 0.0f, kBackground},            // alpha 0 hides
    };
    for (const Case& c : cases) {
        anim.GetRenderObject().m_tint = c.tint;
        anim.GetRenderObject().m_addColour = c.add;
        anim.SetFlashValue(c.flash);
        Frame();
        const uint32 got = At(-0.5f, 0.0f);
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR((int)((c.left >> shift) & 0xff), (int)((got >> shift) & 0xff), 1)
                << std::hex << c.tint << " " << c.add << " " << c.flash << " " << got;
        }
    }
    anim.GetRenderObject().m_tint = 0xffffffffu;
    anim.GetRenderObject().m_addColour = 0;
    anim.SetVisible(false);
    Frame();
    EXPECT_EQ(kBackground, At(-0.5f, 0.0f));
}

TEST_F(tbAnimDrawTest, OutlineSurroundsTheSpriteInEveryPassKind) {
    for (tbRenderPass* pass : {&passWorld, &passMenu}) {
        tbAnimComponent anim(pass);
        anim.SetAnimResource("blink.anb", &m_palette, false, false);
        anim.PlaySequence("blink", -1, 0.0f, false);
        anim.GetRenderObject().m_outlineColour = kBlue;
        anim.Update(0.0f);
        Frame();
        EXPECT_EQ(kRed, At(-0.5f, 0.0f));
        EXPECT_EQ(kGreen, At(0.95f, 0.0f));
        EXPECT_EQ(kBlue, At(1.05f, 0.0f)) << "0.1 units right of the edge";
        EXPECT_EQ(kBlue, At(-1.05f, 0.0f));
        EXPECT_EQ(kBlue, At(0.0f, 0.55f));
        EXPECT_EQ(kBackground, At(1.15f, 0.0f));
        EXPECT_EQ(kBackground, At(1.05f, 0.55f)) << "no diagonal copies";
    }
}

TEST_F(tbAnimDrawTest, SilhouetteBlacksOutWorldSpritesOnly) {
    tbAnimComponent world(&passWorld), menu(&passMenu);
    for (tbAnimComponent* anim : {&world, &menu}) {
        anim->SetAnimResource("blink.anb");
        anim->PlaySequence("blink", -1, 0.0f, false);
    }
    world.SetPosition(tbVector3(-5.0f, 0.0f, 0.0f));
    menu.SetPosition(tbVector3(5.0f, 0.0f, 0.0f));
    world.Update(0.0f);
    menu.Update(0.0f);
    tbAnimRenderObject::SetSilhouette(true);
    Frame();
    tbAnimRenderObject::SetSilhouette(false);
    EXPECT_EQ(0xff000000u, At(-5.5f, 0.0f));
    EXPECT_EQ(kRed, At(4.5f, 0.0f));
    Frame();
    EXPECT_EQ(kRed, At(-5.5f, 0.0f));
}

TEST_F(tbAnimDrawTest, StencilMaskedSpritesLeaveTheHudAlone) {
    tbAnimComponent hud(&passHud), sprite(&passWorld);
    for (tbAnimComponent* anim : {&hud, &sprite}) {
        anim->SetAnimResource("blink.anb");
        anim->PlaySequence("blink", -1, 0.0f, false);
    }
    hud.SetPosition(tbVector3(1.0f, 0.0f, 0.0f));
    hud.Update(0.0f);
    sprite.GetRenderObject().m_stencilMasked = 1;
    sprite.GetRenderObject().m_tint = 0xffff0000u;  // red becomes black, green stays black
    sprite.SetScale(tbVector3(2.0f, 2.0f, 1.0f));
    sprite.Update(0.0f);
    Frame();
    EXPECT_EQ(kRed, At(0.5f, 0.0f)) << "HUD pixel";
    EXPECT_EQ(0xff000000u, At(-0.5f, 0.0f)) << "sprite pixel outside the HUD";
}

TEST_F(tbAnimDrawTest, DrawPositionHookMovesWorldSpritesOnly) {
    tbAnimComponent world(&passWorld), menu(&passMenu);
    for (tbAnimComponent* anim : {&world, &menu}) {
        anim->SetAnimResource("blink.anb");
        anim->PlaySequence("blink", -1, 0.0f, false);
        anim->Update(0.0f);
    }
    tbAnimRenderObject::SetDrawPositionHook([](const tbVector3& p) { return tbVector3(p.x + 10.0f, p.y, p.z); });
    Frame();
    tbAnimRenderObject::SetDrawPositionHook(nullptr);
    EXPECT_EQ(kRed, At(9.5f, 0.0f)) << "the world sprite drawn 10 units right";
    EXPECT_EQ(kRed, At(-0.5f, 0.0f)) << "the menu sprite stays";
    EXPECT_EQ(0.0f, world.GetRenderObject().m_transform.m[3]);
}

}  // namespace

}  // namespace tbAnimDrawTests
