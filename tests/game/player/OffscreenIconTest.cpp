// The off-screen icon: shown while its hero is held out of play and outside the view, pinned to
// the screen edge, hidden once the hero is seen again or goes.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/OffscreenIcon.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace OffscreenIconTests {

namespace {

TEST(OffscreenIconTest, ASuspendedHeroOutsideTheViewIsPinnedToTheEdge) {
    PlayerTestScreen screen;
    TestHero* hero = screen.AddHero(0, nullptr, tbVector3(0, 3, 0));
    screen.Frame(kFrame);
    EXPECT_EQ(hero->GetOffscreenIcon(), nullptr);
    hero->Suspend(true);
    OffscreenIcon* icon = hero->GetOffscreenIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsShown());
    screen.Frame(kFrame);
    EXPECT_FALSE(icon->IsIconVisible()) << "the hero is in view";

    f32 hw = 0.0f, hh = 0.0f;
    OffscreenIcon::GetClamp(&hw, &hh);
    for (const f32 far : {60.0f, 600.0f}) {
        hero->SetPosition(tbVector3(far, 3, 0), true);
        hero->GetBody()->SetPosition(tbVector3(far, 3, 0));
        screen.Frame(kFrame);
        EXPECT_TRUE(icon->IsIconVisible()) << far;
        EXPECT_FLOAT_EQ(icon->GetScreenOffset().x, hw) << "at the edge whatever the distance: " << far;
    }

    // Leaving Suspended hides it.
    hero->RequestPlayerState(Player::kPlayerState_Fall);
    screen.Frame(kFrame);
    EXPECT_FALSE(icon->IsShown());
    EXPECT_FALSE(icon->IsIconVisible());
}

TEST(OffscreenIconTest, AnIconWhoseHeroGoesStaysHidden) {
    PlayerTestScreen screen;
    TestHero* hero = screen.AddHero(0, nullptr, tbVector3(600, 3, 0));
    // An icon held by another actor than its hero outlives it.
    auto* holder = new tbActor(&screen.Env(), nullptr);
    holder->SetCullMode(0);
    screen.Env().AddActor(holder);
    auto* icon = new OffscreenIcon(hero);
    holder->AddComponent(icon, true);
    icon->SetShown(true);
    screen.Frame(kFrame);
    EXPECT_TRUE(icon->IsIconVisible());
    tbActorWatch watch(hero);
    hero->SetFlag(tbActor::kFlag_DestroyPending);
    screen.Frame(kFrame);
    screen.Frame(kFrame);
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_FALSE(icon->IsIconVisible());
    EXPECT_FALSE(icon->IsShown());
}

}  // namespace

}  // namespace OffscreenIconTests
