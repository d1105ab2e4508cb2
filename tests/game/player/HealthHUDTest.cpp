// The health bubbles: frames by health and kind, the fill rate and boss ticks, bonus bubbles,
// the ten-bubble cap, odd largest health, blinking and layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/CombatCore.h"
#include "player/HealthHUD.h"
#include "scene/tbActor.h"
#include "tbTestFrame.h"

namespace HealthHUDTests {

namespace {

/// An actor with a combat core whose health the row follows.
class Followed {
public:
    Followed() : m_actor(nullptr, nullptr), m_core(new CombatCore(nullptr)) { m_actor.AddComponent(m_core, true); }
    tbActor* Actor() { return &m_actor; }
    void SetHealth(f32 health) { m_core->SetHealth(health); }

private:
    tbActor m_actor;
    CombatCore* m_core;
};

std::vector<int32> Frames(const HealthHUD& hud) {
    std::vector<int32> frames;
    for (int32 i = 0; i < hud.GetCount(); ++i) frames.push_back(hud.GetFrame(i));
    return frames;
}

/// Updates until the shown value has reached the target (at most 5 s).
void Settle(HealthHUD& hud) {
    hud.Update(kFrame);
    for (int32 i = 0; i < 300 && !hud.IsSettled(); ++i) hud.Update(kFrame);
}

TEST(HealthHUDTest, FramesFollowTheHealthByKind) {
    const struct {
        const char* what;
        int32 kind, max;
        f32 health;
        int32 bonus;
        std::vector<int32> frames;
    } cases[] = {
        {"full", 0, 8, 8.0f, 0, {0, 0, 0, 0}},
        {"odd health: the last bubble half", 0, 8, 5.0f, 0, {0, 0, 1, 2}},
        {"a sliver of health is half a bubble", 0, 6, 0.3f, 0, {1, 2, 2}},
        {"no health: all empty", 0, 6, 0.0f, 0, {2, 2, 2}},
        {"bonus bubbles at the end of the row", 0, 20, 20.0f, 4, {0, 0, 0, 0, 0, 0, 0, 0, 3, 3}},
        {"a boss with 24 health over ten bubbles", 1, 20, 24.0f, 0, {0, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a boss with 23: the second layer starts half", 1, 20, 23.0f, 0, {0, 4, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a gold boss bar within the row", 17, 10, 7.0f, 0, {0, 0, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        Followed target;
        target.SetHealth(c.health);
        HealthHUD hud(nullptr, tbVector3(0.0f, 0.0f, 0.0f), c.max, c.kind, target.Actor(), false);
        hud.SetBonusCount(c.bonus, false);
        Settle(hud);
        EXPECT_EQ(Frames(hud), c.frames) << c.what;
    }
}

TEST(HealthHUDTest, TheShownValueMovesAtTheRateAndBossBarsTick) {
    Followed boss;
    boss.SetHealth(20.0f);
    HealthHUD bar(nullptr, tbVector3(0.0f, 0.0f, 0.0f), 20, HealthHUD::kKind_Boss, nullptr, false);
    bar.Update(kFrame);
    EXPECT_EQ(bar.GetShown(), 0.0f) << "a boss bar follows nothing yet and waits";
    bar.SetFollowed(boss.Actor());
    for (int32 i = 0; i < 10; ++i) bar.Update(kFrame);
    EXPECT_NEAR(bar.GetShown(), 5.0f, 1e-4f) << "half a point a frame";
    EXPECT_EQ(bar.GetFillTicks(), 2) << "a tick each two points filled";
    Settle(bar);
    EXPECT_EQ(bar.GetShown(), 20.0f);
    EXPECT_EQ(bar.GetFillTicks(), 10);
    boss.SetHealth(15.0f);
    bar.Update(kFrame);
    EXPECT_NEAR(bar.GetShown(), 19.5f, 1e-4f);
    Settle(bar);
    EXPECT_EQ(bar.GetFillTicks(), 10) << "draining does not tick";

    // Without a followed actor the row shows its fixed value.
    HealthHUD fixed(nullptr, tbVector3(0.0f, 0.0f, 0.0f), 6, HealthHUD::kKind_Player, nullptr, true);
    fixed.Update(kFrame);
    EXPECT_EQ(Frames(fixed), (std::vector<int32>{0, 0, 0}));
}

TEST(HealthHUDTest, TheRowKeepsToTenBubblesAndRoundsAnOddLargestUp) {
    HealthHUD hud(nullptr, tbVector3(1.0f, 2.0f, 3.0f), 24, HealthHUD::kKind_Player, nullptr, true);
    EXPECT_EQ(hud.GetCount(), 10) << "24 counts as 20";
    hud.SetMaxHealth(24);
    EXPECT_EQ(hud.GetCount(), 10) << "and keeps the cap when it changes";
    hud.SetMaxHealth(7);
    EXPECT_EQ(hud.GetCount(), 4) << "an odd largest health rounds the bubbles up";
    EXPECT_TRUE(hud.IsBubbleShown(3));
    EXPECT_FALSE(hud.IsBubbleShown(4));
    hud.Update(kFrame);
    EXPECT_EQ(Frames(hud), (std::vector<int32>{0, 0, 0, 1}));
    HealthHUD odd(nullptr, tbVector3(0.0f, 0.0f, 0.0f), 5, HealthHUD::kKind_Player, nullptr, true);
    EXPECT_EQ(odd.GetCount(), 3);

    // Positions by the kind's spacing; a centred row straddles its x.
    EXPECT_FLOAT_EQ(hud.GetFirstBubblePosition().x, 1.0f);
    EXPECT_FLOAT_EQ(hud.GetLastBubblePosition().x, 1.0f + 3 * 0.9f);
    hud.SetKind(5);
    EXPECT_FLOAT_EQ(hud.GetLastBubblePosition().x, 1.0f + 3 * 1.0f);
    hud.Relayout(0.0f, 0.0f, 0.0f, true, false);
    EXPECT_FLOAT_EQ(hud.GetFirstBubblePosition().x, -1.5f);
    EXPECT_FLOAT_EQ(hud.GetLastBubblePosition().x, 1.5f);
}

TEST(HealthHUDTest, TheLastBubbleBlinksAndAnEmptyRowDoesNothing) {
    HealthHUD hud(nullptr, tbVector3(0.0f, 0.0f, 0.0f), 6, HealthHUD::kKind_Player, nullptr, true);
    hud.PopLastBubble(0.5f);
    std::vector<bool> shown;
    for (int32 i = 0; i < 12; ++i) {
        hud.Update(kFrame);
        shown.push_back(hud.IsBubbleShown(2));
    }
    EXPECT_NE(std::count(shown.begin(), shown.end(), false), 0) << "it blinks";
    EXPECT_NE(std::count(shown.begin(), shown.end(), true), 0);
    EXPECT_TRUE(hud.IsBubbleShown(1)) << "only the last one";
    for (int32 i = 0; i < 30; ++i) hud.Update(kFrame);
    EXPECT_TRUE(hud.IsBubbleShown(2)) << "shown again once the blink ends";

    HealthHUD empty(nullptr, tbVector3(0.0f, 0.0f, 0.0f), 0, HealthHUD::kKind_Player, nullptr, true);
    empty.PopLastBubble(1.0f);
    empty.Update(kFrame);
    for (int32 i = 0; i < HealthHUD::kMaxBubbles; ++i) EXPECT_FALSE(empty.IsBubbleShown(i)) << i;
}

}  // namespace

}  // namespace HealthHUDTests
