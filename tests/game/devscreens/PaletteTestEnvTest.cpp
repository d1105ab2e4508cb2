// The palette test screen over the sample data: its labels, the palette wraps, the shift keys
// and what a rebuild through F4 keeps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "devscreens/PaletteTestEnv.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace PaletteTestEnvTests {

namespace {

int32 NoWorlds(int32, int32) { return 0; }

class PaletteTestEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        PaletteTestEnv::ResetRemembered();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        g_saveSlot.uPlayerType = 0;
    }
    void TearDown() override {
        m_env.reset();
        PaletteTestEnv::ResetRemembered();
    }
    PaletteTestEnv& Open() {
        m_env.reset();
        m_env = std::make_unique<PaletteTestEnv>();
        return *m_env;
    }
    void Frame() {
        m_scope.Frame();
        m_env->Update(MenuTestScope::kStep);
    }
    void Tap(SDL_Scancode key) {
        m_scope.Key(key, true);
        Frame();
        m_scope.Key(key, false);
        Frame();
    }
    MenuTestScope m_scope;
    std::unique_ptr<PaletteTestEnv> m_env;
};

}  // namespace

TEST_F(PaletteTestEnvTest, HeroBundlesFollowTheVariantTableSpelling) {
    const struct {
        uint32 hero;
        const char* bundle;
    } cases[] = {{0, "player/GorvinRuzeze.anb"},
                 {1, "playerDevove/ridizoZedove.anb"},
                 {2, "playerDevedid/daveravEruzar.anb"},
                 {3, "playerZova/doroDoduzu.anb"},
                 {9, "player/GorvinRuzeze.anb"}};
    for (const auto& c : cases) EXPECT_STREQ(PaletteTestEnv::GetHeroBundle(c.hero), c.bundle) << c.hero;
}

TEST_F(PaletteTestEnvTest, PalettesWrapAtBothEndsAndTheShiftResets) {
    PaletteTestEnv& env = Open();
    EXPECT_STREQ(env.GetPaletteLabel()->GetText(), "Pal: None");
    EXPECT_EQ(env.GetHero()->GetOverridePalette(), nullptr);
    EXPECT_TRUE(env.GetHero()->IsPlaying("idle"));
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), PaletteTestEnv::kClearColour);

    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(PaletteTestEnv::GetPaletteIndex(), 0);
    EXPECT_STREQ(env.GetPaletteLabel()->GetText(), "Pal: 0 /gk_default.png");
    EXPECT_EQ(env.GetHero()->GetOverridePalette(), PaletteManager::GetInstance()->GetPalette(0, true));
    Tap(SDL_SCANCODE_UP);
    EXPECT_NEAR(PaletteTestEnv::GetShift(), 0.02f, 1e-5f);
    EXPECT_STREQ(env.GetShiftLabel()->GetText(), "Shift: 0.02\n");
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(PaletteTestEnv::GetPaletteIndex(), PaletteTestEnv::kLastPalette);
    EXPECT_EQ(PaletteTestEnv::GetShift(), 0.0f) << "a new palette starts unshifted";
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(PaletteTestEnv::GetPaletteIndex(), 0);

    // Held past 0.6 s the shift runs by a quarter per second.
    m_scope.Key(SDL_SCANCODE_DOWN, true);
    for (int32 i = 0; i < 60; ++i) Frame();
    m_scope.Key(SDL_SCANCODE_DOWN, false);
    Frame();
    EXPECT_LT(PaletteTestEnv::GetShift(), -0.02f - 0.05f);
    EXPECT_GT(PaletteTestEnv::GetShift(), -0.02f - 0.25f * 0.5f);
}

TEST_F(PaletteTestEnvTest, SequencesWrapAndF4RebuildKeepsPaletteSequenceAndShift) {
    PaletteTestEnv& env = Open();
    const int32 count = env.GetHero()->GetSequenceCount();
    ASSERT_GE(count, 3);
    const int32 idle = PaletteTestEnv::GetSequenceIndex();
    for (int32 i = 0; i < count; ++i) Tap(SDL_SCANCODE_E);
    EXPECT_EQ(PaletteTestEnv::GetSequenceIndex(), idle) << "a full round comes back";
    Tap(SDL_SCANCODE_Q);
    EXPECT_EQ(PaletteTestEnv::GetSequenceIndex(), (idle + count - 1) % count);
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_UP);

    // The screen runs as its game state, so F4 asks for that state again.
    tbGameFlow::ChangeState(GAMESTATE_PALETTE_TEST, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
    for (int32 i = 0; i < 600 && tbGameFlow::GetState() != GAMESTATE_PALETTE_TEST; ++i)
        tbGameFlow::Update(MenuTestScope::kStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_PALETTE_TEST);
    for (int32 i = 0; i < 600 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(MenuTestScope::kStep);
    Tap(SDL_SCANCODE_F4);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::GetState());
    const int32 sequence = PaletteTestEnv::GetSequenceIndex();
    for (int32 i = 0; i < 600 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(MenuTestScope::kStep);
    ASSERT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_PALETTE_TEST);
    // The rebuilt screen (the state entered again) shows what the old one held.
    PaletteTestEnv& again = Open();
    EXPECT_STREQ(again.GetPaletteLabel()->GetText(), "Pal: 1 /gkMagic.png");
    EXPECT_EQ(PaletteTestEnv::GetSequenceIndex(), sequence);
    EXPECT_NEAR(again.GetHero()->GetRenderObject().m_paletteCyclePhase, 0.02f, 1e-5f);
}

}  // namespace PaletteTestEnvTests
