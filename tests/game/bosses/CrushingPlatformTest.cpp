// The rival knight's crushing platform in micro-worlds with the test hero: a hero pressed to
// the floor, into a wall or up to the ceiling is crushed, one standing on top or pushed along
// with nothing behind is not; a pinned hero is struck every tenth of a second until the bodies
// part; the switch-off outside the camera's room and on its widened edge, and the one thud per
// stop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/CrushingPlatform.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"

namespace CrushingPlatformTests {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// The platform's bundle: a slab of 6.4 by 1.6 units centred on its position.
void WritePlatformBundle() {
    Writer out;
    const int32 sequence = out.AddSequence("Default");
    const int32 frame = out.AddFrame(Writer::SolidPicture(64, 16, 0xff8080a0u), -32.0f, -8.0f);
    out.AddFrameNode(frame, Node::Rect("world_collision", 0.0f, 0.0f, 32.0f, 8.0f));
    out.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 0.0f, 32.0f, 8.0f));
    out.AddSequenceFrame(sequence, frame, 1.0f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("objects", &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(MovingPlatform::kBundle, out.Build(), &error)) << error;
}

class CrushingPlatformTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;

    void SetUp() override { m_kit.reset(new EnemyTestKit(true, 0)); }
    void Reset() {
        m_watch.reset();
        m_kit.reset();
        m_kit.reset(new EnemyTestKit(true, 0));
    }
    CrushingPlatform* Platform(const tbVector3& at) {
        WritePlatformBundle();
        auto* platform = new CrushingPlatform(m_kit->ScreenEnv(), nullptr, at, tbVector3(64, 16, 0), 0.0f);
        m_kit->AddToScreen(platform);
        m_watch.reset(new tbActorWatch(platform));
        return platform;
    }
    TestHero* Hero(f32 x, f32 y = 0.0f) {
        TestHero* hero = m_kit->AddHero(tbVector3(x, y, 0.0f));
        // As the factory marks every hero.
        hero->SetTypeKey(1);
        hero->GetCombat().SetHealthAndMax(40.0f);
        // As a hero in a level: moving solids push it.
        if (tbPhysicsCharacterBox2D::IsCharacter(hero->GetBody())) {
            static_cast<tbPhysicsCharacterBox2D*>(hero->GetBody())->m_pushable = 1;
            hero->GetBody()->AddMaskBits(MovingPlatform::kCategory);
        }
        return hero;
    }
    /// Frames with the platform driven at `velocity`.
    void Drive(CrushingPlatform* platform, const tbVector3& velocity, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (platform->GetBody()) platform->GetBody()->AddMovement(velocity);
            m_kit->Frames(1);
        }
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(CrushingPlatformTest, CrushesAgainstTheFloorButNotFromBelowOrBeside) {
    enum Setup { kDownToFloor, kStandingOnTop, kBesideIt, kIntoAWall, kUpToTheCeiling };
    const struct {
        const char* name;
        Setup setup;
        bool crushed;
    } cases[] = {
        {"down to the floor", kDownToFloor, true},
        // The normal points from the hero down at the platform, not against its ground.
        {"standing on top", kStandingOnTop, false},
        {"pushed along, nothing behind", kBesideIt, false},
        {"pushed into a wall", kIntoAWall, true},
        {"lifted to the ceiling", kUpToTheCeiling, true},
    };
    for (const auto& c : cases) {
        Reset();
        CrushingPlatform* platform = nullptr;
        TestHero* hero = nullptr;
        tbVector3 drive;
        switch (c.setup) {
            case kDownToFloor:
                hero = Hero(0.0f);
                platform = Platform(tbVector3(0.0f, 5.0f, 0.0f));
                drive = tbVector3(0.0f, -6.0f, 0.0f);
                break;
            case kStandingOnTop:
                platform = Platform(tbVector3(0.0f, 0.2f, 0.0f));
                hero = Hero(0.0f, 2.0f);
                drive = tbVector3(0.0f, 2.0f, 0.0f);
                break;
            case kBesideIt:
                hero = Hero(-8.4f);
                platform = Platform(tbVector3(-3.0f, 0.2f, 0.0f));
                drive = tbVector3(-6.0f, 0.0f, 0.0f);
                break;
            case kIntoAWall:
                m_kit->AddSolid(-12.0f, -10.0f, -1.0f, 8.0f);
                hero = Hero(-8.4f);
                platform = Platform(tbVector3(-3.0f, 0.2f, 0.0f));
                drive = tbVector3(-6.0f, 0.0f, 0.0f);
                break;
            case kUpToTheCeiling:
                m_kit->AddSolid(-6.0f, 6.0f, 5.6f, 8.0f);
                platform = Platform(tbVector3(0.0f, 0.2f, 0.0f));
                hero = Hero(0.0f, 2.0f);
                drive = tbVector3(0.0f, 3.0f, 0.0f);
                break;
        }
        m_kit->Frames(20);
        const f32 before = hero->GetCombat().GetHealth();
        Drive(platform, drive, 90);
        EXPECT_EQ(hero->GetCombat().GetHealth() < before, c.crushed) << c.name;
    }
}

TEST_F(CrushingPlatformTest, APinnedHeroIsStruckAgainAtMostEveryTenthOfASecond) {
    TestHero* hero = Hero(0.0f);
    CrushingPlatform* platform = Platform(tbVector3(0.0f, 5.0f, 0.0f));
    m_kit->Frames(20);
    const int32 index = hero->GetPlayerIndex();
    for (int32 frames = 0; frames < 120 && !platform->IsPinned(index); ++frames) {
        Drive(platform, tbVector3(0.0f, -6.0f, 0.0f), 1);
    }
    ASSERT_TRUE(platform->IsPinned(index));
    // Held down, the hero is struck again and again, the blows spaced by the attack's timeout.
    // (The hero's own blink after a blow is ended: the spacing looked at is the platform's.)
    f32 health = hero->GetCombat().GetHealth();
    std::vector<int32> blows;
    for (int32 i = 0; i < 60; ++i) {
        hero->EndInvulnerability();
        Drive(platform, tbVector3(0.0f, -1.0f, 0.0f), 1);
        if (hero->GetCombat().GetHealth() < health) blows.push_back(i);
        health = hero->GetCombat().GetHealth();
    }
    EXPECT_GE(blows.size(), 3u);
    for (size_t i = 1; i < blows.size(); ++i) EXPECT_GE(blows[i] - blows[i - 1], 6) << i;
    // Lifted clear of the hero, the pin lets go and the blows stop.
    platform->SetPosition(tbVector3(0.0f, 9.0f, 0.0f));
    m_kit->Frames(3);
    EXPECT_FALSE(platform->IsPinned(index));
    health = hero->GetCombat().GetHealth();
    for (int32 i = 0; i < 30; ++i) {
        hero->EndInvulnerability();
        m_kit->Frames(1);
    }
    EXPECT_EQ(hero->GetCombat().GetHealth(), health);
}

TEST_F(CrushingPlatformTest, OutsideTheCameraRoomItNeitherCollidesNorShows) {
    // The kit's room spans x -20 to 20 and y -12 to 12; the margin is 2.2 units.
    const struct {
        tbVector3 at;
        bool on;
    } cases[] = {
        {{0.0f, 0.2f, 0.0f}, true},    {{22.1f, 0.2f, 0.0f}, true}, {{22.2f, 0.2f, 0.0f}, false},
        {{-22.3f, 0.2f, 0.0f}, false}, {{0.0f, 10.0f, 0.0f}, true}, {{0.0f, 16.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        Reset();
        CrushingPlatform* platform = Platform(c.at);
        m_kit->Frames(2);
        EXPECT_EQ(platform->IsSwitchedOn(), c.on) << c.at.x << " " << c.at.y;
        EXPECT_EQ(platform->GetAnim()->IsVisible(), c.on) << c.at.x << " " << c.at.y;
        EXPECT_EQ(platform->GetCombat().IsAttackEnabled(), c.on) << c.at.x << " " << c.at.y;
    }
    // Back inside it switches on again.
    Reset();
    CrushingPlatform* platform = Platform(tbVector3(23.0f, 0.2f, 0.0f));
    m_kit->Frames(2);
    ASSERT_FALSE(platform->IsSwitchedOn());
    platform->SetPosition(tbVector3(10.0f, 0.2f, 0.0f));
    m_kit->Frames(2);
    EXPECT_TRUE(platform->IsSwitchedOn());
    EXPECT_TRUE(platform->GetAnim()->IsVisible());
}

TEST_F(CrushingPlatformTest, OneThudPerStopNeverAtRest) {
    CrushingPlatform* platform = Platform(tbVector3(0.0f, 4.0f, 0.0f));
    m_kit->Frames(30);
    EXPECT_EQ(platform->GetImpactCount(), 0) << "at rest from the start";
    Drive(platform, tbVector3(3.0f, 0.0f, 0.0f), 30);
    EXPECT_EQ(platform->GetImpactCount(), 0) << "still moving";
    m_kit->Frames(60);
    EXPECT_EQ(platform->GetImpactCount(), 1);
    Drive(platform, tbVector3(-3.0f, 0.0f, 0.0f), 10);
    m_kit->Frames(60);
    EXPECT_EQ(platform->GetImpactCount(), 2);
}

}  // namespace

}  // namespace CrushingPlatformTests
