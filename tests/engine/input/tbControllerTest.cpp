#include <gtest/gtest.h>
#include "tbLogCapture.h"
#include "data/tbFileFault.h"
#include "core/tbLogOnce.h"

#include <SDL.h>

#include <fstream>
#include <string>
#include <vector>

#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbShape.h"
#include "tbActionMapWriter.h"
#include "tbInputTestScope.h"
#include "tbTempFolder.h"
#include "tbVirtualPad.h"

namespace tbControllerTests {

using tbActionMapWriter::Key;
using tbActionMapWriter::Pad;

namespace {

constexpr int32 kL1 = 8;
constexpr int32 kBpadDown = 5;
constexpr int32 kKeyA = 44;

class tbControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()); }

    // Gives controller 0 a map of its own.
    tbController* WithMap(const std::vector<tbActionMapWriter::Action>& actions) {
        std::string error;
        EXPECT_TRUE(tbActionMapWriter::Write(actions, &m_map, &error)) << error;
        tbController* c = tbInput::GetController(0);
        EXPECT_TRUE(c->SetActionMap(m_map.data(), uint32(m_map.size())));
        return c;
    }

    tbInputTestScope m_scope;
    std::vector<uint8> m_map;
};

}  // namespace

TEST_F(tbControllerTest, ChordsFireWhenTheirLastInputGoesDown) {
    tbVirtualPad pad;
    tbController* c = WithMap({{"chord", {{Pad(kL1), Pad(kBpadDown)}}}});
    m_scope.Frame();
    struct Step {
        int32 press;    // code going down this frame, -1 none
        int32 release;  // code going up this frame, -1 none
        f32 pressed;
        f32 held;
    };
    const f32 s = tbInputTestScope::kStep;
    const Step steps[] = {
        {kBpadDown, -1, 0.0f, 0.0f},  // the second input alone never fires
        {-1, kBpadDown, 0.0f, 0.0f}, {kL1, -1, 0.0f, 0.0f},
        {-1, -1, 0.0f, 0.0f},        {kBpadDown, -1, 1.0f, 0.0f},  // fires on the last input's press frame
        {-1, -1, 0.0f, s},                                         // held: the shorter of the two hold times
        {-1, -1, 0.0f, 2 * s},       {-1, kL1, 0.0f, 0.0f},
    };
    int32 frame = 0;
    for (const Step& step : steps) {
        if (step.press >= 0) pad.SetButton(step.press, true);
        if (step.release >= 0) pad.SetButton(step.release, false);
        m_scope.Frame();
        EXPECT_EQ(c->ActionPressed("chord"), step.pressed) << "frame " << frame;
        EXPECT_FLOAT_EQ(c->ActionHeldTime("chord"), step.held) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(c->ActionReleasedByIndex(0), 1.0f);
    // Both on the same frame fire too.
    pad.SetButton(kBpadDown, false);
    m_scope.Frame();
    pad.SetButton(kL1, true);
    pad.SetButton(kBpadDown, true);
    m_scope.Frame();
    EXPECT_EQ(c->ActionPressed("chord"), 1.0f);
    EXPECT_TRUE(c->AnyActionPressed());
    EXPECT_TRUE(c->AnyButtonPressed(false, false));
}

TEST_F(tbControllerTest, AKeyBindingWithoutAKeyboardStopsOnlyItsOwnBinding) {
    tbVirtualPad pad;
    tbController* c = WithMap({{"jump", {{Key(kKeyA)}, {Pad(kBpadDown)}}}});
    c->SetKeyboard(nullptr);
    m_scope.Frame();
    m_scope.Key(SDL_SCANCODE_A, true);
    m_scope.Frame();
    EXPECT_EQ(c->ActionPressed("jump"), 0.0f);
    EXPECT_EQ(c->GetKeyDown(kKeyA), 0.0f);
    pad.SetButton(kBpadDown, true);
    m_scope.Frame();
    EXPECT_EQ(c->ActionPressed("jump"), 1.0f);
}

TEST_F(tbControllerTest, RebindingReplacesLaterBindingsAndPairsDirections) {
    tbController* c = WithMap({
        {"up", {{Pad(0)}, {Pad(17)}, {}}},
        {"fire", {{Pad(4)}, {Key(kKeyA)}, {Pad(6)}, {Pad(7)}}},
    });
    const tbActionMap& map = c->GetActionMap();
    c->SetBinding("up", 0, false, 0, true);
    EXPECT_EQ(map.GetInputType(0, 0, 0), 1u);
    EXPECT_EQ(map.GetInputCode(0, 0, 0), 0u);
    EXPECT_EQ(map.GetInputType(0, 1, 0), 0u);  // removed, nothing later to move into its slot
    EXPECT_EQ(map.GetInputType(0, 2, 0), 1u);  // the first empty binding gets the paired stick direction
    EXPECT_EQ(map.GetInputCode(0, 2, 0), 17u);

    // Rebinding the pad leaves the keyboard binding alone and drops the other pad bindings.
    c->SetBinding("fire", 5, false, 0, false);
    EXPECT_EQ(c->GetBindingCode("fire", false, 0), 5);
    EXPECT_EQ(c->GetBindingCode("fire", true, 0), kKeyA);
    EXPECT_EQ(c->GetBindingCode("fire", false, 1), 7);
    EXPECT_EQ(c->GetBindingCode("fire", false, 2), -1);
    EXPECT_TRUE(c->IsCodeBound(false, 5));
    EXPECT_FALSE(c->IsCodeBound(false, 4));
    EXPECT_TRUE(c->IsCodeBound(true, kKeyA));

    // A code the device does not have clears the binding's first input.
    c->SetBinding("fire", 32, false, 0, false);
    EXPECT_EQ(map.GetInputType(1, 0, 0), 0u);
    EXPECT_EQ(map.GetInputCode(1, 0, 0), 0u);
    EXPECT_EQ(c->GetBindingCode("missing", false, 0), -1);
    c->SetBinding("missing", 3, false, 0, false);
}

TEST_F(tbControllerTest, LongestAndSecondHeldButtons) {
    tbVirtualPad pad;
    tbController* c = tbInput::GetController(0);
    m_scope.Frame();
    int32 index = 9;
    EXPECT_EQ(c->GetSecondHeldButton(false, &index), 0.0f);
    EXPECT_EQ(index, -1);
    pad.SetButton(0, true);
    for (int32 i = 0; i < 3; ++i) m_scope.Frame(1.0f);
    EXPECT_EQ(c->GetSecondHeldButton(false, &index), 2.0f);
    EXPECT_EQ(index, -1);
    pad.SetButton(1, true);
    for (int32 i = 0; i < 4; ++i) m_scope.Frame(1.0f);
    EXPECT_EQ(c->GetLongestHeldButton(false, &index), 6.0f);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(c->GetSecondHeldButton(false, &index), 6.0f);
    EXPECT_EQ(index, 1);
}

TEST_F(tbControllerTest, TouchPositionsInWorldUnitsAndShapes) {
    tbController* c = tbInput::GetController(0);
    m_scope.Frame();
    tbVector3 p;
    c->GetTouchPosition(&p, nullptr, 0, 0);
    EXPECT_EQ(p, tbVector3(-2.0f, -2.0f, -2.0f));  // the mouse is not over the game view
    tbTouchView view;
    view.width = 40.0f;
    view.height = 24.0f;
    view.position = tbVector3(100.0f, 50.0f, 7.0f);
    c->GetTouchPosition(&p, &view, 0, 0);
    EXPECT_FLOAT_EQ(p.x, -2.0f * 20.0f + 100.0f);
    EXPECT_FLOAT_EQ(p.y, -2.0f * 12.0f + 50.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    view.croppedHeight = true;
    c->GetTouchPosition(&p, &view, 0, 0);
    EXPECT_FLOAT_EQ(p.y, -2.0f * (12.0f * 1.6666666f * 0.5625f) + 50.0f - 0.75f);

    const tbShape around(tbVector3(-2.0f, -2.0f, 0.0f), 0.5f, 0.5f, 5.0f);
    const tbShape elsewhere(tbVector3(3.0f, 3.0f, 0.0f), 0.5f, 0.5f, 5.0f);
    EXPECT_TRUE(c->IsTouchInShape(around, nullptr, 0, false, -1));
    EXPECT_FALSE(c->IsTouchInShape(around, nullptr, 0, true, -1));  // not pressed
    EXPECT_FALSE(c->IsTouchInShape(elsewhere, nullptr, 0, false, 0));
    c->FindTouchInShape(&p, around, nullptr, 0, -1);
    EXPECT_EQ(p, tbVector3(-2.0f, -2.0f, -2.0f));
    c->FindTouchInShape(&p, elsewhere, nullptr, 0, -1);
    EXPECT_EQ(p, tbVector3());
    m_scope.MouseButton(SDL_BUTTON_LEFT, true);
    m_scope.Frame();
    EXPECT_TRUE(c->IsTouchInShape(around, nullptr, 0, true, 0));
    c->SetTouchEnabled(false);
    EXPECT_EQ(c->GetTouchDown(0, 0), 0.0f);
}

TEST_F(tbControllerTest, TheDefaultMapIsReadFromTheDataFolder) {
    tbTempFolder folder;  // the data folder while it lives
    std::vector<uint8> image;
    std::string error;
    ASSERT_TRUE(tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &image, &error));
    const std::string path = folder.File("controls_default.imb");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    tbInput::Destroy();
    tbInput::Create();
    tbController* c = tbInput::GetController(3);
    EXPECT_TRUE(c->HasActionMap());
    EXPECT_EQ(c->GetActionCount(), int32(tbActionMapWriter::DefaultActions().size()));
    EXPECT_EQ(c->FindAction("start"), 10);

    // A file cut short, zeroed, flipped or gone is told, and the game's own defaults stand in:
    // the controller still has its start action, on Return and the pad's start.
    std::vector<uint8> zeroed(image.size(), 0), flipped = image;
    flipped[flipped.size() / 2] ^= 0xFF;
    const struct {
        const char* what;
        std::vector<uint8> bytes;
        bool present;
        const char* told;
    } cases[] = {
        {"cut", std::vector<uint8>(image.begin(), image.begin() + 100), true, "is not a usable action map: damaged"},
        {"zeroed", zeroed, true, "is not a usable action map: not marked"},
        {"flipped", flipped, true, "is not a usable action map: damaged"},
        {"missing", {}, false, "is missing: the default controls are used"},
    };
    for (const auto& d : cases) {
        tbFileFault::Reset();
        tbLogOnceReset();
        std::remove(path.c_str());
        if (d.present) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(d.bytes.data()), std::streamsize(d.bytes.size()));
        }
        tbLogCapture log;
        EXPECT_TRUE(c->LoadActionMap("controls_default.imb")) << d.what;
        EXPECT_TRUE(c->HasActionMap()) << d.what;
        EXPECT_EQ(c->FindAction("start"), 10) << d.what;
        EXPECT_EQ(c->GetBindingCode("start", true, 0), 3) << d.what << ": Return";
        EXPECT_TRUE(log.Contains("\"controls_default.imb\" " + std::string(d.told))) << d.what << ": " << log.Text();
    }
}

TEST(tbControllerKindsTest, LayoutsFitWithinTheSplitPadGroupAndOutsideIt) {
    const struct {
        int32 a, b;
        bool differ;
    } cases[] = {
        {8, 9, false}, {3, 8, false}, {1, 5, false}, {0, 11, false}, {2, 2, false},
        {4, 4, false}, {1, 8, true},  {9, 10, true}, {3, 0, true},   {4, 1, true},
        {5, 4, true},  {-1, 2, true}, {2, -1, true}, {-1, -2, true}, {-1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tbController::KindsDiffer(c.a, c.b), c.differ) << c.a << " " << c.b;
        EXPECT_EQ(tbController::KindsDiffer(c.b, c.a), c.differ) << c.b << " " << c.a;
    }
}

TEST(tbControllerDeathTest, OutOfRangeButtonsAndTouchesAssert) {
    tbController c;
    EXPECT_EXIT(c.GetButtonDown(32), ::testing::ExitedWithCode(255), "uButton < TB_ARRAY_SIZE\\(m_fButtonDown\\)");
    EXPECT_EXIT(c.GetButtonUpTime(40), ::testing::ExitedWithCode(255), "m_fButtonUpTime");
    EXPECT_EXIT(c.GetTouchDown(2, 0), ::testing::ExitedWithCode(255), "index < TB_TOUCH_MAX && touch < TB_TOUCH_COUNT");
    EXPECT_EXIT(c.SetActionMap(nullptr, 0), ::testing::ExitedWithCode(255), "actionsRef");
}

}  // namespace tbControllerTests
