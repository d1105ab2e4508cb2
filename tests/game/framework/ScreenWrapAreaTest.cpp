// The screen wrap areas: built from spawn points, paired by name, the box and point queries,
// the draw rule, the actor wrap with its vertical mark, and the pair coming apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbQuaternion.h"
#include "math/tbShapeOrientedBox.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleWrapRoom.h"

namespace ScreenWrapAreaTests {

namespace {

using Properties = ObjectTestScreen::Properties;

/// An actor that keeps the offsets it was wrapped by.
class WrapProbe : public tbActor {
public:
    using tbActor::tbActor;
    void OnWrapped(const tbVector3& offset) override { wraps.push_back(offset); }
    std::vector<tbVector3> wraps;
};

/// A room from (-20, -12) to (20, 12) whose left edge leads to its right edge and its bottom
/// to its top; the areas are one unit deep outside the room ("ACTUAL").
class ScreenWrapAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_left = Make("wrapL", {{"LEFT", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapR"}}, {-21, 0, 0}, {20, 240, 0});
        m_right = Make("wrapR", {{"RIGHT", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapL"}}, {21, 0, 0}, {20, 240, 0});
        m_bottom = Make("wrapB", {{"BOTTOM", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapT"}}, {0, -13, 0}, {400, 20, 0});
        m_top = Make("wrapT", {{"TOP", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapB"}}, {0, 13, 0}, {400, 20, 0});
        Frames(2);
    }
    void TearDown() override {
        m_screen.reset();
        ScreenWrapArea::SetWrapEnabled(true);
    }
    ScreenWrapArea* Make(const char* name, const Properties& properties, const tbVector3& at, const tbVector3& size) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, at);
        point->SetNameHash(tbHash::HashString(name));
        auto* area = new ScreenWrapArea(&m_screen->Env(), point, at, size);
        m_screen->AddToScreen(area);
        return area;
    }
    WrapProbe* Probe(const tbVector3& at) {
        auto* probe = new WrapProbe(&m_screen->Env(), nullptr);
        probe->SetCullMode(0);
        probe->SetPosition(at);
        m_screen->AddToScreen(probe);
        return probe;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    ScreenWrapArea* m_left = nullptr;
    ScreenWrapArea* m_right = nullptr;
    ScreenWrapArea* m_bottom = nullptr;
    ScreenWrapArea* m_top = nullptr;
};

TEST_F(ScreenWrapAreaTest, PairsRegisterOnceAndLeadToTheirPartners) {
    for (ScreenWrapArea* area : {m_left, m_right, m_bottom, m_top}) {
        EXPECT_EQ(area->GetState(), ScreenWrapArea::kState_Paired);
        EXPECT_TRUE(area->IsPaired());
    }
    EXPECT_EQ(m_left->GetPartner(), m_right);
    EXPECT_TRUE(m_left->IsRegistered());
    EXPECT_FALSE(m_right->IsRegistered());
    EXPECT_TRUE(m_bottom->IsRegistered());
    EXPECT_EQ(ScreenWrapArea::GetFirst(), m_left);
    EXPECT_EQ(ScreenWrapArea::GetNext(m_left), m_bottom);
    EXPECT_EQ(ScreenWrapArea::GetNext(m_bottom), nullptr);
    EXPECT_EQ(m_left->GetOffset(), tbVector3(40, 0, 1));
    EXPECT_EQ(m_right->GetOffset(), tbVector3(-40, 0, 1));
    EXPECT_EQ(m_bottom->GetOffset(), tbVector3(0, 24, 1));
    EXPECT_EQ(m_top->GetOffset(), tbVector3(0, -24, 1));
    EXPECT_TRUE(ScreenWrapArea::AnyActive());
    ScreenWrapArea::SetWrapEnabled(false);
    EXPECT_FALSE(ScreenWrapArea::AnyActive());
    EXPECT_EQ(ScreenWrapArea::GetFirst(), nullptr);
    tbVector3 out(9, 9, 9);
    EXPECT_FALSE(ScreenWrapArea::WrapBox(tbShape(tbVector3(20, 0, 0), 1, 1, 1), false, true, 0, &out));
    EXPECT_EQ(out, tbVector3());
    EXPECT_EQ(ScreenWrapArea::WrapPoint(tbVector3(-20.5f, 0, 0), &out), tbVector3(-20.5f, 0, 0));
    EXPECT_EQ(out, tbVector3());
}

TEST_F(ScreenWrapAreaTest, SpawnPropertiesSetSideReachAndRules) {
    const struct {
        const char* what;
        Properties properties;
        int32 side;
        tbVector3 centre, half;
        bool entering, paused, warp;
    } cases[] = {
        {"left, stretched", {{"LEFT", "1"}}, 1, {-1000, 0, 0}, {1001, 2, 100}, true, true, false},
        {"right, stretched", {{"RIGHT", "1"}}, 2, {1000, 0, 0}, {1001, 2, 100}, true, true, false},
        {"top: wraps only what is already in a vertical wrap",
         {{"TOP", "1"}},
         3,
         {0, 1000, 0},
         {1, 1002, 100},
         false,
         false,
         false},
        {"top with CANWRAP", {{"TOP", "1"}, {"CANWRAP", "1"}}, 3, {0, 1000, 0}, {1, 1002, 100}, true, false, false},
        {"bottom", {{"BOTTOM", "1"}}, 4, {0, -1000, 0}, {1, 1002, 100}, true, false, false},
        {"actual: the box as placed", {{"LEFT", "1"}, {"ACTUAL", "1"}}, 1, {0, 0, 0}, {1, 2, 100}, true, true, false},
        {"warp", {{"WARP", "1"}}, 0, {0, 0, 0}, {1, 2, 100}, true, true, true},
        {"an empty WARP is no warp", {{"WARP", ""}}, 0, {0, 0, 0}, {1, 2, 100}, true, true, false},
    };
    for (const auto& c : cases) {
        ScreenWrapArea* area = Make("probe", c.properties, tbVector3(), tbVector3(-20, 40, 0));
        EXPECT_EQ(area->GetSide(), c.side) << c.what;
        EXPECT_EQ(area->GetBox().GetCenterRef(), c.centre) << c.what;
        EXPECT_EQ(area->GetBox().GetHalfExtentsRef(), c.half) << c.what;
        EXPECT_EQ(area->GetPosition(), c.centre) << c.what;
        EXPECT_EQ(area->WrapsEntering(), c.entering) << c.what;
        EXPECT_EQ(area->WrapsPaused(), c.paused) << c.what;
        EXPECT_EQ(area->IsWarp(), c.warp) << c.what;
        EXPECT_FALSE(area->ShowsEdge()) << c.what;
        EXPECT_TRUE(area->HasFlag(ScreenWrapArea::kActorBit_Hidden)) << c.what;
        area->DeleteActor();
    }
}

TEST_F(ScreenWrapAreaTest, TheTowerRoomShowsEdgeTilesAlongEachSide) {
    std::string error;
    ASSERT_TRUE(tbSampleWrapRoom::WriteBundles(".", &error)) << error;
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(GAMESTATE_ZVK_WORLD4_TOWER_3, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f,
                            0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_ZVK_WORLD4_TOWER_3; ++i) tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD4_TOWER_3);
    // Boxes of 1.6 x 4.8 units (4.8 x 1.6 for top and bottom) about the origin: three tiles.
    const struct {
        const char* side;
        tbVector3 size, first, last;
        f32 turn;
    } cases[] = {
        {"LEFT", {16, 48, 0}, {0.8f, -2.4f, -1}, {0.8f, 0.8f, -1}, 0.0f},
        {"RIGHT", {16, 48, 0}, {-0.8f, 2.4f, -1}, {-0.8f, -0.8f, -1}, kPi},
        {"TOP", {48, 16, 0}, {-2.4f, -2.4f, 8}, {0.8f, -2.4f, 8}, -kHalfPi},
        {"BOTTOM", {48, 16, 0}, {2.4f, 5.6f, -1}, {-0.8f, 5.6f, -1}, kHalfPi},
    };
    for (const auto& c : cases) {
        ScreenWrapArea* area = Make("edge", {{c.side, "1"}, {"ACTUAL", "1"}}, tbVector3(), c.size);
        ASSERT_TRUE(area->ShowsEdge()) << c.side;
        ASSERT_EQ(area->GetEdgeTileCount(), 3) << c.side;
        for (int32 i : {0, 2}) {
            const tbAnimComponent* tile = area->GetEdgeTile(i);
            const tbVector3& want = i == 0 ? c.first : c.last;
            EXPECT_NEAR(tile->GetPosition().x, want.x, 1e-5f) << c.side << i;
            EXPECT_NEAR(tile->GetPosition().y, want.y, 1e-5f) << c.side << i;
            EXPECT_EQ(tile->GetPosition().z, want.z) << c.side << i;
            EXPECT_EQ(tile->GetAngle(), c.turn) << c.side << i;
            EXPECT_EQ(tile->GetOffset(), tbVector3(0, 0, -1)) << c.side << i;
            EXPECT_TRUE(tile->IsPlaying("idle")) << c.side << i;
            EXPECT_STREQ(tile->GetPath(), ScreenWrapArea::kEdgeBundle);
            EXPECT_FALSE(tile->IsVisible()) << "the area is hidden with all its parts";
        }
        area->DeleteActor();
    }
    tbGameFlow::Reset();
}

TEST_F(ScreenWrapAreaTest, BoxAndPointQueriesByPlace) {
    const struct {
        const char* what;
        tbVector3 centre;
        f32 halfHeight;
        bool forceEntering, forcePaused;
        int32 flags;
        bool wraps;
        tbVector3 offset;
    } cases[] = {
        {"inside the room", {0, 0, 0}, 1, false, true, 0, false, {}},
        {"at the right edge", {20, 0, 0}, 1, false, true, 0, true, {-40, 0, 1}},
        {"at the left edge", {-20, 0, 0}, 1, false, true, 0, true, {40, 0, 1}},
        {"at the top", {0, 12, 0}, 1, false, true, 0, false, {}},  // the top wraps nothing entering
        {"at the top, forced", {0, 12, 0}, 1, true, true, 0, true, {0, -24, 1}},
        {"in a corner: the vertical part wins", {20, -12, 0}, 1, false, true, 0, true, {0, 24, 2}},
        {"taller than the area", {20, 0, 0}, 13, false, false, ScreenWrapArea::kWrapFlag_WholeHeight, false, {}},
        {"as tall as the area", {20, 0, 0}, 11, false, true, ScreenWrapArea::kWrapFlag_WholeHeight, true, {-40, 0, 1}},
        {"bottom without forcing paused", {0, -12, 0}, 1, false, false, 0, false, {}},
    };
    for (const auto& c : cases) {
        tbVector3 out;
        EXPECT_EQ(ScreenWrapArea::WrapBox(tbShape(c.centre, 1, c.halfHeight, 1), c.forceEntering, c.forcePaused,
                                          c.flags, &out),
                  c.wraps)
            << c.what;
        EXPECT_EQ(out, c.offset) << c.what;
    }

    // A point takes only areas that wrap both entering and paused objects: the sides.
    const struct {
        const char* what;
        tbVector3 at, out;
    } points[] = {
        {"left", {-20.5f, 3, 0}, {19.5f, 3, 0}},
        {"right", {20.5f, -3, 0}, {-19.5f, -3, 0}},
        {"bottom wraps no paused object", {0, -12.5f, 0}, {0, -12.5f, 0}},
        {"top wraps nothing entering", {0, 12.5f, 0}, {0, 12.5f, 0}},
        {"inside", {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& p : points) EXPECT_EQ(ScreenWrapArea::WrapPoint(p.at), p.out) << p.what;

    // Inactive and warp areas are left out of every query.
    m_right->SetActive(false);
    m_left->SetActive(false);
    tbVector3 out;
    EXPECT_FALSE(ScreenWrapArea::WrapBox(tbShape(tbVector3(20, 0, 0), 1, 1, 1), false, true, 0, &out));
    EXPECT_EQ(ScreenWrapArea::WrapPoint(tbVector3(-20.5f, 0, 0)), tbVector3(-20.5f, 0, 0));
    m_left->SetActive(true);
    ScreenWrapArea* warp =
        Make("warpA", {{"WARP", "1"}, {"ACTUAL", "1"}, {"PARTNER", "warpB"}}, {0, 0, 0}, {20, 20, 0});
    Make("warpB", {{"WARP", "1"}, {"ACTUAL", "1"}, {"PARTNER", "warpA"}}, {10, 0, 0}, {20, 20, 0});
    Frames(2);
    ASSERT_TRUE(warp->IsRegistered());
    EXPECT_FALSE(ScreenWrapArea::WrapBox(tbShape(tbVector3(0, 0, 0), 0.5f, 0.5f, 1), true, true, 0, &out));
    EXPECT_EQ(ScreenWrapArea::WrapPoint(tbVector3(0, 0, 0)), tbVector3(0, 0, 0));
}

TEST_F(ScreenWrapAreaTest, TurnedBoxesUseTheirOwnShape) {
    // A thin box turned by 45 degrees reaches the edge only with its corner.
    const tbShapeOrientedBox reaching(tbVector3(18.8f, 0, 0), tbVector3(2, 0.1f, 1),
                                      QuatFromAxisAngle(0.7853982f, tbVector3(0, 0, 1)));
    const tbShapeOrientedBox upright(tbVector3(18.8f, 0, 0), tbVector3(0.1f, 2, 1), tbQuaternion());
    tbVector3 out;
    EXPECT_TRUE(ScreenWrapArea::WrapOrientedBox(reaching, false, true, 0, &out));
    EXPECT_EQ(out, tbVector3(-40, 0, 1));
    EXPECT_FALSE(ScreenWrapArea::WrapOrientedBox(upright, false, true, 0, &out));
    m_right->SetActive(false);
    m_left->SetActive(false);
    EXPECT_FALSE(ScreenWrapArea::WrapOrientedBox(reaching, false, true, 0, &out));
}

TEST_F(ScreenWrapAreaTest, ActorsComeOutAtThePartnerAndKeepTheVerticalMarkWhileDrawnAcross) {
    constexpr uint32 kVertical = ScreenWrapArea::kActorBit_Vertical;
    // Past the left area's inner edge by 0.5: the same distance before the right one's.
    WrapProbe* walker = Probe({-20.5f, 3, 0});
    ScreenWrapArea::WrapActors(m_screen->Env().GetRootActor());
    EXPECT_EQ(walker->GetPosition(), tbVector3(19.5f, 3, 0));
    ASSERT_EQ(walker->wraps.size(), 1u);
    EXPECT_EQ(walker->wraps[0], tbVector3(40, 0, 0));
    EXPECT_FALSE(walker->HasFlag(kVertical));

    // Jumping up into the top: not wrapped, it wraps only what is already in a vertical wrap.
    WrapProbe* jumper = Probe({0, 12.5f, 0});
    // Falling through the floor: up by the room's height, marked.
    WrapProbe* faller = Probe({5, -12.5f, 0});
    auto* sprite = new tbAnimComponent(&passWorld);
    faller->AddComponent(sprite, true);
    const struct {
        const char* what;
        bool drawnAcross;
        tbVector3 at;
        bool vertical;
    } steps[] = {
        {"falls through the bottom", true, {5, 11.5f, 0}, true},
        {"its sprite still drawn across the edge", true, {5, 11.5f, 0}, true},
        {"the sprite clear of the edge", false, {5, 11.5f, 0}, false},
    };
    for (const auto& s : steps) {
        uint32& flags = sprite->GetRenderObject().m_flags;
        flags = s.drawnAcross ? (flags | tbRenderObject::kFlag_WrapVertical)
                              : (flags & ~tbRenderObject::kFlag_WrapVertical);
        ScreenWrapArea::WrapActors(m_screen->Env().GetRootActor());
        EXPECT_EQ(faller->GetPosition(), s.at) << s.what;
        EXPECT_EQ(faller->HasFlag(kVertical), s.vertical) << s.what;
        EXPECT_EQ(ScreenWrapArea::IsDrawnWrapped(faller), s.drawnAcross) << s.what;
    }
    ASSERT_EQ(faller->wraps.size(), 1u);
    EXPECT_EQ(faller->wraps[0], tbVector3(0, 24, 0));
    EXPECT_EQ(jumper->GetPosition(), tbVector3(0, 12.5f, 0));
    EXPECT_TRUE(jumper->wraps.empty());
    // Marked as in a vertical wrap, the top takes it too.
    jumper->SetFlag(kVertical);
    ScreenWrapArea::WrapActors(m_screen->Env().GetRootActor());
    EXPECT_EQ(jumper->GetPosition(), tbVector3(0, -11.5f, 0));
    EXPECT_TRUE(jumper->HasFlag(kVertical));

    // Paused: wrapped by the sides, not by the bottom; hidden: not at all.
    WrapProbe* paused = Probe({20.5f, 0, 0});
    WrapProbe* pausedFaller = Probe({-5, -12.5f, 0});
    SetEntityPausedRecursive(paused, false);
    SetEntityPausedRecursive(pausedFaller, false);
    WrapProbe* hidden = Probe({20.5f, 0, 0});
    SetActorVisibleRecursive(hidden, false);
    ScreenWrapArea::WrapActors(m_screen->Env().GetRootActor());
    EXPECT_EQ(paused->GetPosition(), tbVector3(-19.5f, 0, 0));
    EXPECT_EQ(pausedFaller->GetPosition(), tbVector3(-5, -12.5f, 0));
    EXPECT_EQ(hidden->GetPosition(), tbVector3(20.5f, 0, 0));

    // The gameplay screen wraps its actors in the physics step.
    WrapProbe* later = Probe({-20.5f, -3, 0});
    m_screen->Frame();
    EXPECT_EQ(later->GetPosition(), tbVector3(19.5f, -3, 0));
}

TEST_F(ScreenWrapAreaTest, SpritesOnAnEdgeAreDrawnAgainAtThePartner) {
    ASSERT_TRUE(m_screen);
    tbAnimRenderObject object;
    object.m_bounds[tbRenderObject::kBounds_HalfWidth] = 1.0f;
    object.m_bounds[tbRenderObject::kBounds_HalfHeight] = 1.0f;
    object.m_bounds[tbRenderObject::kBounds_CentreX] = 0.0f;
    object.m_bounds[tbRenderObject::kBounds_CentreY] = 0.0f;
    const struct {
        const char* what;
        f32 x, y;
        uint32 flags;
        tbVector3 offset;
        bool verticalAfter;
    } cases[] = {
        {"inside", 0, 0, 0, {}, false},
        {"over the right edge", 19.5f, 0, 0, {-40, 0, 1}, false},
        {"over the floor", 0, -11.5f, 0, {0, 24, 1}, true},
        {"over the top, not in a vertical wrap", 0, 11.5f, 0, {}, false},
        {"over the top, in a vertical wrap", 0, 11.5f, tbRenderObject::kFlag_WrapVertical, {0, -24, 1}, true},
        {"paused over the floor", 0, -11.5f, tbRenderObject::kFlag_WrapPaused, {}, false},
        {"paused over the right edge", 19.5f, 0, tbRenderObject::kFlag_WrapPaused, {-40, 0, 1}, false},
        {"a side clears an old vertical mark", 19.5f, 0, tbRenderObject::kFlag_WrapVertical, {-40, 0, 1}, false},
    };
    for (const auto& c : cases) {
        object.m_transform.m[3] = c.x;
        object.m_transform.m[7] = c.y;
        object.m_flags = c.flags;
        EXPECT_EQ(ScreenWrapArea::GetRenderOffset(object), c.offset) << c.what;
        EXPECT_EQ(object.m_flags, c.flags) << c.what << ": the query leaves the marks alone";
    }
    // Pausing marks an actor's sprites with a mark of their own, not the text-layout flag.
    auto* owner = Probe({0, -11.5f, 0});
    SetEntityPausedRecursive(owner, false);
    auto* sprite = new tbAnimComponent(&passWorld);
    owner->AddComponent(sprite, true);
    EXPECT_FALSE(sprite->GetRenderObject().m_flags & tbRenderObject::kFlag_WrapPaused)
        << "a sprite added later is not marked";
    SetEntityPausedRecursive(owner, false);
    EXPECT_TRUE(sprite->GetRenderObject().m_flags & tbRenderObject::kFlag_WrapPaused);
    EXPECT_FALSE(sprite->GetRenderObject().m_flags & tbRenderObject::kFlag_TextLayout);
    SetEntityPausedRecursive(owner, true);
    EXPECT_FALSE(sprite->GetRenderObject().m_flags & tbRenderObject::kFlag_WrapPaused);
    EXPECT_FALSE(owner->HasFlag(ScreenWrapArea::kActorBit_Paused));
}

TEST_F(ScreenWrapAreaTest, APartnerThatIsNoWrapAreaKeepsTheAreaWaiting) {
    tbLogCapture log;
    auto* other = new tbActor(&m_screen->Env(), m_screen->MakePoint({}));
    other->GetSpawnPoint()->SetNameHash(tbHash::HashString("notAnArea"));
    other->SetCullMode(0);
    m_screen->AddToScreen(other);
    ScreenWrapArea* nobody = Make("lonely", {{"LEFT", "1"}, {"PARTNER", "nobody"}}, {-50, 0, 0}, {20, 20, 0});
    ScreenWrapArea* itself = Make("self", {{"LEFT", "1"}, {"PARTNER", "self"}}, {-50, 0, 0}, {20, 20, 0});
    ScreenWrapArea* wrong = Make("wrong", {{"LEFT", "1"}, {"PARTNER", "notAnArea"}}, {-50, 0, 0}, {20, 20, 0});
    Frames(3);
    for (ScreenWrapArea* area : {nobody, itself, wrong}) {
        EXPECT_EQ(area->GetState(), ScreenWrapArea::kState_Waiting);
        EXPECT_EQ(area->GetPartner(), nullptr);
        EXPECT_FALSE(area->IsRegistered());
    }
    const std::string text = log.Text();
    EXPECT_EQ(text.find("\"self\" is the area itself"), text.rfind("\"self\" is the area itself"));
    EXPECT_NE(text.find("\"self\" is the area itself"), std::string::npos);
    EXPECT_NE(text.find("\"notAnArea\" is no wrap area"), std::string::npos);
    EXPECT_EQ(ScreenWrapArea::WrapPoint(tbVector3(-50, 0, 0)), tbVector3(-50, 0, 0));
}

TEST_F(ScreenWrapAreaTest, DestroyingEitherAreaStopsThePair) {
    // The partner that is not listed goes: its pair leaves the list, the hook with the last.
    m_right->Destroy();
    EXPECT_EQ(m_left->GetPartner(), nullptr);
    EXPECT_FALSE(m_left->IsRegistered());
    EXPECT_EQ(ScreenWrapArea::GetFirst(), m_bottom);
    Frames(1);
    EXPECT_EQ(ScreenWrapArea::WrapPoint(tbVector3(-20.5f, 0, 0)), tbVector3(-20.5f, 0, 0));
    // The listed one goes: nothing is left to wrap.
    m_bottom->DeleteActor();
    EXPECT_EQ(m_top->GetPartner(), nullptr);
    EXPECT_FALSE(ScreenWrapArea::AnyActive());
    tbVector3 out;
    EXPECT_FALSE(ScreenWrapArea::WrapBox(tbShape(tbVector3(0, 12, 0), 20, 1, 1), true, true, 0, &out));
    Frames(1);
}

}  // namespace

}  // namespace ScreenWrapAreaTests
