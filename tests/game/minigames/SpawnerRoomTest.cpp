// The enemy gym's spawner room, played over the sample data through the game flow: with the
// hero in it, the bubble, cannon and rat spawners spawn on their own rules (the rats' two
// spawners taking turns), the manager sends its trio's enemies through warnings, and the zone
// sends bouncers in from beyond the view's edges, facing in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameRun.h"
#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawnZone.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/EndlessSpawnerManager.h"
#include "tbActorWatch.h"
#include "tbSampleParts.h"
#include "tbSampleSpawners.h"
#include "world/tbGameCamera.h"

namespace SpawnerRoomTests {

namespace {

/// Room 21 of the gym: rooms are 40 wide from -40; this one is wider than the view.
constexpr f32 kSpawnerRoomLeft = -40.0f + 21.0f * 40.0f;
constexpr int32 kBubbleType = 23, kRatType = 33, kCannonballType = 43, kBouncerType = 58, kBeetleType = 258;

class SpawnerRoomTest : public SampleGameTest {
protected:
    /// The room's actors of `type`: the gym's other rooms have bubbles, rats and beetles too.
    static int32 Count(int32 type) {
        int32 n = 0;
        for (tbActor* actor : FindAll(Screen(), type)) {
            const f32 x = actor->GetPosition().x;
            n += (x >= kSpawnerRoomLeft && x <= kSpawnerRoomLeft + tbSampleSpawners::kRoomWidth) ? 1 : 0;
        }
        return n;
    }
    static bool StepUntil(f32 seconds, const std::function<bool()>& done) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [] { StepFrames(1); }, done);
    }
};

TEST_F(SpawnerRoomTest, EverySpawnerOfTheRoomSpawnsByItsRules) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    ASSERT_NE(hero, nullptr);
    const f32 middle = kSpawnerRoomLeft + tbSampleSpawners::kRoomWidth * 0.5f;
    // Left of the room's middle, well inside the zone's player zone.
    const f32 heroX = middle - 4.0f;
    PutHeroInRoom(hero, heroX, middle);
    EndlessSpawnerManager* manager = nullptr;
    ASSERT_TRUE(StepUntil(2.0f, [&] {
        manager = static_cast<EndlessSpawnerManager*>(Named(Screen(), EndlessSpawnerManager::kTypeKey, "spawnManager"));
        return manager != nullptr;
    })) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("no bundle objects/cannon")) << "the cannon's balls are preloaded";

    // Within a few seconds every spawner has made its kind; the warnings come first for the
    // manager's points.
    bool warned = false;
    const f32 view = middle;
    // The rats in the order they come, by the side of the spawner that made them: "A" first, and
    // "B" only on its second turn.
    std::vector<std::unique_ptr<tbActorWatch>> rats;
    std::vector<int32> ratSides;
    const auto watchRats = [&] {
        for (tbActor* rat : All<tbActor>(Screen(), kRatType)) {
            bool known = false;
            for (const auto& watch : rats) known = known || watch->Get() == rat;
            if (known) continue;
            rats.emplace_back(new tbActorWatch(rat));
            ratSides.push_back(rat->GetPosition().x < view ? 0 : 1);
        }
    };
    // Each bouncer of the zone comes in just beyond the left or the right edge of the camera's
    // view, facing into it, at a height within the view. Which edge is a coin flip per spawn, so
    // the sides a short run sees are the stream's luck; where and which way each one comes is
    // the zone's rule, checked on the frame it is first seen (by then it, and the view settling
    // on the hero, have moved at most a step). It comes in from open space: half a second later
    // it flies inside the view, not held off by a wall it started in.
    const tbGameCamera* camera = Screen()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::unique_ptr<tbActorWatch>> bouncers;
    std::vector<int32> bouncerAges;
    std::string strayBouncers, heldBouncers;
    const auto watchBouncers = [&] {
        tbVector3 centre;
        camera->GetViewCentre(&centre);
        const f32 halfW = camera->GetViewWidth() * 0.5f, halfH = camera->GetViewHeight() * 0.5f;
        constexpr f32 kBeyondEdge = 1.0f, kInset = 4.0f, kStep = 1.0f;
        constexpr int32 kComeInFrames = 30;
        for (size_t i = 0; i < bouncers.size(); ++i) {
            tbActor* bouncer = bouncers[i]->Get();
            if (!bouncer || ++bouncerAges[i] != kComeInFrames) continue;
            const f32 x = bouncer->GetPosition().x;
            if (std::fabs(x - centre.x) > halfW - kStep)
                heldBouncers +=
                    " " + std::to_string(x) + " with the view's centre at " + std::to_string(centre.x) + ";";
        }
        for (tbActor* bouncer : All<tbActor>(Screen(), kBouncerType)) {
            bool known = false;
            for (const auto& watch : bouncers) known = known || watch->Get() == bouncer;
            if (known) continue;
            bouncers.emplace_back(new tbActorWatch(bouncer));
            bouncerAges.push_back(0);
            const tbVector3 at = bouncer->GetPosition();
            const bool fromLeft = at.x < centre.x;
            const f32 edge = fromLeft ? centre.x - halfW - kBeyondEdge : centre.x + halfW + kBeyondEdge;
            const bool placed = std::fabs(at.x - edge) <= kStep && at.y >= centre.y - halfH + kInset - kStep &&
                                at.y <= centre.y + halfH - kInset + kStep;
            if (!placed || bouncer->IsFacingLeft() == fromLeft)
                strayBouncers += " (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") facing " +
                                 (bouncer->IsFacingLeft() ? "left" : "right") + " with the view's centre at " +
                                 std::to_string(centre.x) + ", " + std::to_string(centre.y) + " and its half size " +
                                 std::to_string(halfW) + " by " + std::to_string(halfH) + ";";
        }
    };
    // The room's enemies knock the hero about: he is put back in the player zone as he leaves it.
    const auto keepHero = [&] {
        tbActor* now = Screen()->FindActorByType(1);
        if (now && std::fabs(now->GetPosition().x - heroX) > tbSampleSpawners::kPlayerZoneWidth * 0.25f)
            MoveHero(now, tbVector3(heroX, now->GetPosition().y, 0.0f));
    };
    ASSERT_TRUE(StepUntil(12.0f,
                          [&] {
                              keepHero();
                              warned = warned || Count(EndlessSpawnWarning::kTypeKey) > 0;
                              watchBouncers();
                              watchRats();
                              return Count(kBubbleType) > 0 && Count(kCannonballType) > 0 && Count(kBeetleType) > 0 &&
                                     !bouncers.empty() && warned && ratSides.size() >= 2;
                          }))
        << "bubbles " << Count(kBubbleType) << " rats " << ratSides.size() << " cannonballs " << Count(kCannonballType)
        << " beetles " << Count(kBeetleType) << " bouncers " << bouncers.size() << " warned " << warned << "\n"
        << m_log.Text();
    EXPECT_EQ(strayBouncers, "") << "bouncers off the view's edges or facing out";
    // Every bouncer seen so far gets its half second to come in.
    StepUntil(1.0f, [&] {
        keepHero();
        watchBouncers();
        return false;
    });
    EXPECT_EQ(heldBouncers, "") << "bouncers still beyond the view's edge half a second after they came";
    EXPECT_EQ(ratSides[0], 0) << "the A spawner's quick first rat";
    EXPECT_EQ(ratSides[1], 1) << "then the B spawner's";
    EXPECT_LE(Count(kBeetleType), tbSampleSpawners::kManagerMax) << "the manager's MAX";
    EXPECT_LE(Count(kRatType), 4) << "two spawners of MAX 2";
    EXPECT_LE(Count(kBouncerType), tbSampleSpawners::kZoneCap) << "the zone's CAP";
}

}  // namespace

}  // namespace SpawnerRoomTests
