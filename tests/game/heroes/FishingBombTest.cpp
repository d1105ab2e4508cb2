// The fishing bomb: its catch by draw and by spot and campaign, a bomb that bursts below the view
// and throws its catch to where it was thrown from, one that sinks in lava and brings up nothing,
// and one that bounces about too long and bursts as a plain bomb.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "DevoveBombKit.h"
#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "effects/Explosion.h"
#include "framework/SaveManager.h"
#include "heroes/FishingBomb.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "objects/LavaGooPool.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"

namespace FishingBombTests {

namespace {

using DevoveBombKit::RunFor;

struct MadeCatch {
    int32 kind;
    tbSpawnPoint* spot;
    FishCatchToss toss;
};
std::vector<MadeCatch> g_catches;

class FishingBombTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = DevoveBombKit::MakeGym();
        g_catches.clear();
        m_saved = FishingHooks::Get();
        FishingHooks::Get().makeCatch = [](tbEnv*, tbSpawnPoint* spot, int32 kind, const FishCatchLanding& landing,
                                           int32) -> tbActor* {
            g_catches.push_back({kind, spot, landing.toss});
            return nullptr;
        };
        FishingHooks::Get().isLavaPool = [](const tbActor* pool) {
            const auto* lava = dynamic_cast<const LavaGooPool*>(pool);
            return lava && !lava->IsGoo();
        };
        Explosion::ClearRecent();
    }
    void TearDown() override {
        FishingHooks::Get() = m_saved;
        m_screen.reset();
    }
    FishingBomb* Drop(const tbVector3& at, const tbVector3& origin, const tbVector3& velocity = tbVector3()) {
        auto* bomb = new FishingBomb(&m_screen->Env(), at, origin, velocity);
        m_screen->AddToScreen(bomb);
        return bomb;
    }
    int32 Columns() const {
        int32 n = 0;
        for (const Explosion::Request& r : Explosion::GetRecent()) n += r.type == 8 ? 1 : 0;
        return n;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    FishingHooks m_saved;
};

TEST_F(FishingBombTest, CatchesByDrawAndBySpotAndCampaign) {
    const struct {
        uint32 draw;
        int32 kind;
    } draws[] = {{0, 11}, {4, 11}, {5, 9}, {49, 9}, {50, 11}, {54, 11}, {255, 9}, {2147483647u, 9}};
    for (const auto& d : draws) EXPECT_EQ(FishingBomb::RandomCatchKind(d.draw), d.kind) << d.draw;

    const struct {
        const char* key;
        const char* value;
        uint32 hero;
        int32 kind;
    } spots[] = {
        {"FISH", "ichorCelerity", kPlayerType_Devove, 15},
        {"FISH", "ichorCelerity", 0, 6},
        {"FISH", "health", kPlayerType_Devove, 15},
        {"FISH", "health", 0, 13},
        {"FISH", "lava", kPlayerType_Devove, 12},
        {"DVK_FISH", "magicLarge", kPlayerType_Devove, 11},
        {"SONG", "3", kPlayerType_Devove, 8},
        {"FISH", "nothing", kPlayerType_Devove, 16},
    };
    for (const auto& s : spots) {
        g_saveSlot.uPlayerType = s.hero;
        const tbSpawnPoint* spot = m_screen->MakePoint({{s.key, s.value}});
        EXPECT_EQ(FishingBomb::SpotCatchKind(spot), s.kind) << s.key << " " << s.value << " hero " << s.hero;
    }
}

TEST_F(FishingBombTest, BelowTheViewItWaitsBurstsAndThrowsTheCatchHome) {
    m_screen->MoveCamera(0.0f, 40.0f);
    m_screen->Frame();
    tbSpawnPoint* spot = m_screen->MakePoint({{"FISH", "medium"}});
    FishingBomb* bomb = Drop(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(10.0f, 30.0f, 0.0f));
    EXPECT_FALSE(bomb->GetAnim()->IsVisible());
    EXPECT_FLOAT_EQ(bomb->GetAnchor().y, 29.6f);
    bomb->SetFishingSpot(spot);
    tbActorWatch watch(bomb);
    RunFor(*m_screen, 0.2f);
    ASSERT_EQ(bomb->GetState(), FishingBomb::kState_Waiting);
    EXPECT_TRUE(g_catches.empty()) << "nothing before the burst";
    RunFor(*m_screen, 0.45f);
    ASSERT_EQ(g_catches.size(), 1u);
    EXPECT_EQ(g_catches[0].kind, 1);
    EXPECT_EQ(g_catches[0].spot, spot);
    EXPECT_FLOAT_EQ(g_catches[0].toss.speedX, 9.0f) << "toward the thrower on the right";
    EXPECT_FLOAT_EQ(g_catches[0].toss.targetHeight, 29.6f) << "up to where it was thrown from";
    EXPECT_FALSE(spot->GetFlag()) << "the spot is fished out";
    EXPECT_EQ(Columns(), Explosion::kColumnCount) << "a harmless column";
    RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(watch.IsDeleted());

    // Without a stocked spot: magic one time in ten, trash (which needs the pond king) otherwise.
    g_catches.clear();
    spot->SetFlag(false);
    int32 magic = 0;
    for (int32 i = 0; i < 20; ++i) {
        FishingBomb* blind = Drop(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(-10.0f, 30.0f, 0.0f));
        blind->SetFishingSpot(spot);
        RunFor(*m_screen, 0.7f);
    }
    for (const MadeCatch& c : g_catches) magic += c.kind == FishingDefines::kCatch_MagicLarge ? 1 : 0;
    EXPECT_EQ(int32(g_catches.size()), magic) << "no trash without the pond king";
    EXPECT_LT(magic, 8);
}

TEST_F(FishingBombTest, InLavaItSinksAndBringsUpNothing) {
    auto* pool = new LavaGooPool(&m_screen->Env(), nullptr, tbVector3(0.5f, 3.0f, 0.0f));
    m_screen->AddToScreen(pool);
    FishingBomb* bomb = Drop(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(10.0f, 30.0f, 0.0f));
    bomb->SetFishingSpot(m_screen->MakePoint({{"FISH", "medium"}}));
    m_screen->Frame();
    // The pit's bottom: a body of the death zone's category under the bomb.
    tbPhysicsComponentBox2D* bottom = tbPhysicsUtils::CreateBoxBody(
        m_screen->Env().GetPhysicsWorld(), pool,
        tbBoxBodyDef(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(2.0f, 0.5f, 0.5f)).Filter(kPhysCategory_Kill, 0).Static());
    tbCollisionContact contact;
    contact.self = bomb->GetBody();
    contact.other = bottom;
    bomb->OnCollision(contact);
    m_screen->Frame();
    ASSERT_EQ(bomb->GetState(), FishingBomb::kState_Sinking);
    tbActorWatch watch(bomb);
    RunFor(*m_screen, 1.2f);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_TRUE(g_catches.empty());
    EXPECT_EQ(Columns(), Explosion::kColumnCount);
    delete bottom;
}

TEST_F(FishingBombTest, AFourthBounceBurstsItAsAPlainBomb) {
    // Between the gym's two walls a tile apart, thrown fast sideways.
    m_screen->MoveCamera(-20.0f, 6.0f);
    m_screen->Frame();
    FishingBomb* bomb =
        Drop(tbVector3(-20.0f, 4.4f, 0.0f), tbVector3(-20.0f, 30.0f, 0.0f), tbVector3(30.0f, 0.0f, 0.0f));
    // The fourth bounce bursts the bomb and removes it within the same frame.
    const tbActorWatch watch(bomb);
    int32 frames = 0, bounces = 0;
    while (!watch.IsDeleted() && frames < 25) {
        bounces = bomb->GetBounces();
        m_screen->Frame();
        ++frames;
    }
    ASSERT_TRUE(watch.IsDeleted()) << "still bouncing after " << frames << " frames";
    EXPECT_EQ(bounces, 3) << "three bounces, then the fourth bursts it";
    RunFor(*m_screen, 0.3f);
    EXPECT_FALSE(Explosion::GetRecent().empty()) << "it bursts as a plain bomb";
    EXPECT_TRUE(g_catches.empty()) << "a plain burst fishes nothing";
}

}  // namespace

}  // namespace FishingBombTests
