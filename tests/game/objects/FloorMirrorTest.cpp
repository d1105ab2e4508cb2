// The floor mirror: where reflections sit and how deep, the reflection shown only inside the
// area, the king's standing timer and his way into the card menu after the cooldown, the
// "Mirror" layer's depth and the level without that layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "cards/VantrixMultiplayerMenu.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/FloorMirror.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/FloorMirrorVisitor.h"
#include "player/PlayerCompanion.h"
#include "render/tbRenderPass.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleKingObjects.h"
#include "tbSampleLanterns.h"

namespace FloorMirrorTests {

namespace {

/// The king as the mirror sees him: asks to enter when told, and records what it told him.
class KingHero : public ObjectTestHero, public FloorMirrorVisitor {
public:
    using ObjectTestHero::ObjectTestHero;
    bool WantsToEnter() const override { return wantsToEnter; }
    /// Held in the state the test names: the player's own moves are not what is tested.
    int32 GetPlayerState() const override { return playerState; }
    void SetInMirrorArea(bool in) override { inside = in; }
    void WalkToMirrorSeat(const tbVector3& at) override { seat = at, ++walks; }
    void SetMirrorVisited() override { ++visits; }

    bool wantsToEnter = false, inside = false;
    int32 playerState = 0;
    tbVector3 seat;
    int32 walks = 0, visits = 0;
};

/// A plain actor with one sprite, to carry a reflection.
class Dummy : public tbActor {
public:
    Dummy(tbEnv* env, const tbVector3& at) : tbActor(env, nullptr) {
        SetPosition(at);
        sprite = new tbAnimComponent(&passWorld);
        sprite->SetAnimResource(tbSampleKingObjects::kChairPath);
        sprite->PlaySequence("idle", -1, 1.0f, false);
        sprite->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        AddComponent(sprite, true);
    }
    tbAnimComponent* sprite = nullptr;
};

/// The king's companion as the mirror sees it: one sprite and the bundle it wears.
class MirrorCompanion : public Dummy, public PlayerCompanion {
public:
    MirrorCompanion(tbEnv* env, const tbVector3& at) : Dummy(env, at) {}
    static PlayerCompanion* Create(Player* owner, int32, bool) {
        auto* companion = new MirrorCompanion(owner->GetEnv(), owner->GetPosition());
        owner->GetEnv()->AddActor(companion);
        return companion;
    }
    tbActor* GetCompanionActor() override { return this; }
    int32 GetCompanionKind() const override { return 7; }
    int32 GetOwnerIndex() const override { return 0; }
    int32 GetCompanionState() const override { return 0; }
    void SetVisible(bool visible) override { sprite->SetVisible(visible); }
    void Place(const tbVector3&, bool) override {}
    void SetFollowSlot(int32) override {}
    void Dismiss() override {}
    void AttendToFirstPlayer() override {}
    const char* GetAnimPath() const override { return tbSampleKingObjects::kChairPath; }
};

std::vector<ObjectTestScreen::LayerSpec> MirrorLayers(bool withMirror) {
    std::vector<ObjectTestScreen::LayerSpec> layers = ObjectTestScreen::DefaultLayers();
    if (withMirror) layers.push_back({FloorMirror::kMirrorLayer, 1.0f, 24.0f, false});
    layers.push_back({FloorMirror::kPortraitLayer, 1.0f, 25.0f, false});
    return layers;
}

class FloorMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleKingObjects::WriteBundles(".", &error)) << error;
        g_saveSlot.uPlayerType = FloorMirror::kKingHero;
        g_saveSlot.uProgressFlags = 1u << FloorMirror::kUsableProgressBit;
        g_sessionManager.SetFlag(FloorMirror::kQuickEnterFlag, false);
    }
    void TearDown() override { g_saveSlot.uPlayerType = 0, g_saveSlot.uProgressFlags = 0; }
    void Open(bool withMirror = true) {
        m_screen.reset();  // one screen at a time: it holds singletons
        m_screen = std::make_unique<ObjectTestScreen>(0, MirrorLayers(withMirror));
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    FloorMirror* AddMirror() {
        auto* mirror = new FloorMirror(&m_screen->Env(), nullptr, tbVector3(), tbVector3(1, 1, 0), 0);
        m_screen->Env().AddActor(mirror);
        return mirror;
    }
    KingHero* AddKing(const tbVector3& at) {
        auto* king = new KingHero(&m_screen->Env(), at, 0, 0);
        m_screen->Env().AddActor(king);
        m_screen->Env().AddPlayer(king);
        return king;
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(FloorMirrorReflectionTable, PositionsAndDepthBounds) {
    const struct {
        f32 offset, z;
        bool back;
        f32 wantDx, wantZ;
    } cases[] = {
        {1.0f, 0.0f, true, -5.4f, 10.1f},    // one unit right: 1 x 1.1 x -2 - 3.2 left of the sprite
        {0.0f, 1.0f, true, -3.2f, 10.5f},    // on the centre: only the shift
        {-2.0f, 0.0f, true, 1.2f, 10.1f},    // left of the centre: drawn to the right of the sprite
        {0.0f, 5.0f, true, -3.2f, 11.9f},    // pushed behind the back layer: held 0.1 in front of it
        {0.0f, 5.0f, false, -3.2f, 14.5f},   // no back layer: no far bound
        {0.0f, -9.0f, false, -3.2f, 10.1f},  // but the near bound holds
    };
    for (const auto& c : cases) {
        const tbVector3 source(10.0f + c.offset, 2.0f, c.z);
        const tbVector3 got = FloorMirrorReflection::MirrorPosition(source, 10.0f, c.back, 12.0f);
        EXPECT_NEAR(got.x - source.x, c.wantDx, 1e-4f) << c.offset;
        EXPECT_FLOAT_EQ(got.y, 2.0f);
        EXPECT_NEAR(got.z, c.wantZ, 1e-4f) << c.z;
    }
}

TEST_F(FloorMirrorTest, ReflectionShowsOnlyInsideTheArea) {
    Open();
    FloorMirror* mirror = AddMirror();
    auto* owner = new Dummy(&m_screen->Env(), tbVector3(5.6f, 0.0f, 0.0f));
    m_screen->Env().AddActor(owner);
    auto* reflection = new FloorMirrorReflection(owner, nullptr);
    owner->AddComponent(reflection, true);
    ASSERT_EQ(reflection->GetSlotCount(), 1);
    owner->sprite->SetEffectTime(0.75f);
    Run(0.1f);
    EXPECT_EQ(reflection->GetMirror(), mirror) << "found by its type key";
    tbAnimComponent* shown = reflection->GetMirrorAnim(0);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FLOAT_EQ(shown->GetEffectTime(), 0.75f) << "the reflection shades in step with its source";
    // The area is centred 4.6 right of the mirror; the owner stands one unit right of that.
    EXPECT_NEAR(shown->GetPosition().x, 5.6f - 5.4f, 1e-3f);
    EXPECT_GE(shown->GetPosition().z, FloorMirrorReflection::kNearestDepth);
    EXPECT_LE(shown->GetPosition().z, 24.0f - FloorMirrorReflection::kBackMargin);
    EXPECT_FLOAT_EQ(shown->GetScale().x, -owner->sprite->GetScale().x);

    owner->SetPosition(tbVector3(30.0f, 0.0f, 0.0f));
    Run(0.05f);
    EXPECT_FALSE(shown->IsVisible()) << "outside the area";
}

TEST_F(FloorMirrorTest, TheKingsCompanionGetsAFreshReflectionOfThisMirror) {
    Open();
    FloorMirror* mirror = AddMirror();
    const PlayerCompanion::CreateFn savedCreator = PlayerCompanion::GetCreator();
    const int32 savedCampaign = g_sessionManager.GetCompanionCampaign();
    PlayerCompanion::SetCreator(&MirrorCompanion::Create);
    g_sessionManager.SetCompanionCampaign(4);
    KingHero* king = AddKing(tbVector3(1.0f, 0.0f, 0.0f));
    king->SpawnFairy(false);
    PlayerCompanion::SetCreator(savedCreator);
    g_sessionManager.SetCompanionCampaign(savedCampaign);
    ASSERT_NE(king->GetFairy(), nullptr);
    tbActor* companion = king->GetFairy()->GetCompanionActor();
    // A reflection it brought from elsewhere goes.
    companion->AddComponent(new FloorMirrorReflection(companion, nullptr), true);
    Run(0.03f);
    tbComponent* found[4] = {};
    EXPECT_EQ(companion->FindComponents(4, found, FloorMirrorReflection::GetStaticTypeId()), 1u);
    Run(0.1f);
    EXPECT_EQ(companion->FindComponents(4, found, FloorMirrorReflection::GetStaticTypeId()), 1u)
        << "the old reflection is replaced, not joined";
    auto* reflection = static_cast<FloorMirrorReflection*>(found[0]);
    EXPECT_EQ(reflection->GetMirror(), mirror);
    EXPECT_TRUE(reflection->GetMirrorAnim(0)->IsVisible()) << "the companion stands in the area";
}

TEST_F(FloorMirrorTest, KingStandsFacingRightAndEntersAfterTheCooldown) {
    for (const bool quick : {false, true}) {
        Open();
        g_sessionManager.SetFlag(FloorMirror::kQuickEnterFlag, quick);
        FloorMirror* mirror = AddMirror();
        KingHero* king = AddKing(tbVector3(1.0f, 0.0f, 0.0f));
        king->FaceRight();
        Run(0.3f);
        EXPECT_TRUE(king->inside);
        EXPECT_GT(mirror->GetStandingTime(), 0.2f) << quick;
        king->FaceLeft();
        Run(0.05f);
        EXPECT_FLOAT_EQ(mirror->GetStandingTime(), 0.0f) << "facing left stops the timer";

        king->playerState = 4;
        Run(0.05f);
        EXPECT_FLOAT_EQ(mirror->GetStandingTime(), 0.0f) << "nor while not standing";
        king->playerState = 0;

        // 0.45 s have passed: the menu waits for the cooldown.
        king->wantsToEnter = true;
        f32 waited = 0.45f;
        while (mirror->GetState() != FloorMirror::kState_Menu && waited < 2.0f) {
            Run(StruckObjectKit::kFrame);
            waited += StruckObjectKit::kFrame;
        }
        EXPECT_NEAR(waited, quick ? 0.5f : 1.0f, 0.1f) << quick;
        EXPECT_FALSE(king->IsInputEnabled()) << "seated, the king has no control";
        king->wantsToEnter = false;
        Run(0.4f);
        // The two-player card menu opened 0.2 s in; the king keeps waiting until its players
        // leave it.
        auto* menu = dynamic_cast<VantrixMultiplayerMenu*>(mirror->GetMenu());
        ASSERT_NE(menu, nullptr) << quick;
        EXPECT_EQ(mirror->GetState(), FloorMirror::kState_Menu);
        for (int32 i = 0; i < 120 && menu->GetState() != VantrixMultiplayerMenu::kState_Browsing; ++i)
            Run(StruckObjectKit::kFrame);
        Run(0.4f);
        EXPECT_FALSE(king->IsInputEnabled());
        menu->OnSecondaryAction(0);
        Run(0.2f);
        EXPECT_EQ(mirror->GetState(), FloorMirror::kState_Idle) << quick;
        EXPECT_EQ(king->walks, 1);
        EXPECT_NEAR(king->seat.x, FloorMirror::kSeatOffsetX, 1e-4f);
        EXPECT_EQ(king->visits, 1);
        EXPECT_TRUE(king->IsInputEnabled());
        EXPECT_EQ(mirror->GetMenu(), nullptr);
        g_sessionManager.SetFlag(FloorMirror::kQuickEnterFlag, false);
    }
}

TEST_F(FloorMirrorTest, UnusableMirrorOrOtherHeroNeverOpens) {
    const struct {
        uint32 hero;
        uint64 progress;
    } cases[] = {{FloorMirror::kKingHero, 0}, {2, 1u << FloorMirror::kUsableProgressBit}};
    for (const auto& c : cases) {
        Open();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uProgressFlags = c.progress;
        FloorMirror* mirror = AddMirror();
        KingHero* king = AddKing(tbVector3(1.0f, 0.0f, 0.0f));
        king->wantsToEnter = true;
        Run(1.5f);
        EXPECT_EQ(mirror->GetState(), FloorMirror::kState_Idle) << c.hero;
        EXPECT_EQ(king->walks, 0) << c.hero;
    }
}

TEST_F(FloorMirrorTest, MirrorLayerDepthAndTheLevelWithoutIt) {
    Open(true);
    FloorMirror* mirror = AddMirror();
    const int32 layer = m_screen->Layer(FloorMirror::kMirrorLayer);
    EXPECT_TRUE(mirror->HasBackDepth());
    EXPECT_FLOAT_EQ(mirror->GetBackDepth(), 24.0f);
    AddKing(tbVector3(1.0f, 0.0f, 0.0f))->FaceRight();
    Run(0.05f);
    mirror->RequestState(FloorMirror::kState_Short);
    Run(0.02f);
    EXPECT_FLOAT_EQ(m_screen->Layers().GetLayerDepth(layer), FloorMirror::kFrontDepth);
    static_cast<KingHero*>(m_screen->Env().GetPlayer(0)->GetActor())->FaceLeft();
    Run(0.05f);
    EXPECT_EQ(mirror->GetState(), FloorMirror::kState_Idle);
    EXPECT_FLOAT_EQ(m_screen->Layers().GetLayerDepth(layer), 24.0f) << "given back on leaving the short idle";

    tbLogCapture log;
    Open(false);
    FloorMirror* bare = AddMirror();
    EXPECT_FALSE(bare->HasBackDepth());
    EXPECT_TRUE(log.Contains("no \"Mirror\" layer"));
    bare->RequestState(FloorMirror::kState_Short);
    Run(0.05f);  // no layer depth to change, and nothing breaks
}

}  // namespace

}  // namespace FloorMirrorTests
