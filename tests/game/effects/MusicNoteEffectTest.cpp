// The music note's paths: short, wavy and plain, and their lifetimes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "effects/MusicNoteEffect.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace MusicNoteEffectTests {

namespace {

TEST(MusicNoteEffectTest, Paths) {
    tbGLTestContext gl;
    ObjectTestScreen screen;
    const struct {
        const char* what;
        tbVector3 direction;
        bool isShort;
        int32 palette;
        f32 life;
    } cases[] = {{"short", {-1, 0, 0}, true, 0, 0.4f},
                 {"plain", {1, 0, 0}, false, 0, 1.2f},
                 {"wavy", {-1, 0, 0}, false, 345, 1.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* note = new MusicNoteEffect(&screen.Env(), tbVector3(), c.direction, c.isShort, c.palette);
        screen.Env().AddActor(note);
        EXPECT_EQ(note->GetAnim()->GetOffset(), tbVector3(0, -0.2f, 0.75f));
        tbActorRef ref(note);
        // The expected path, integrated the same way frame by frame.
        f32 life = c.life, x = 0, y = 0, t = 0;
        const f32 dir = c.direction.x < 0 ? -1.0f : 1.0f;
        tbVector3 last;
        while (ref && t < 2.0f) {
            const f32 cw = std::cos(3.14159265f * life / 0.33334f);
            if (c.isShort) {
                x += dir * 10.0f * kFrame;
                y += (2.5f * cw + 2.8f) * kFrame;
            } else if (c.palette == 345) {
                x += (2.5f * cw + 0.8f) * kFrame;
                y += 2.5f * kFrame;
            } else {
                x += 2.5f * dir * kFrame;
                y += (2.5f * cw + 0.8f) * kFrame;
            }
            life -= kFrame;
            last = note->GetPosition();
            screen.Frame(kFrame);
            t += kFrame;
            if (ref) {
                EXPECT_NEAR(note->GetPosition().x, x, 1e-3f);
                EXPECT_NEAR(note->GetPosition().y, y, 1e-3f);
            }
        }
        EXPECT_NEAR(t, c.life, 1.5f * kFrame);
        if (c.isShort) {
            EXPECT_NEAR(last.x, -4.0f, 0.2f);
        }
    }
}

}  // namespace

}  // namespace MusicNoteEffectTests
