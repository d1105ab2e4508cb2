#include <gtest/gtest.h>

#include <string>

#include "framework/CornerCursor.h"
#include "framework/TiledRectAnim.h"
#include "tbGLTestContext.h"
#include "tbMenuLayoutWriter.h"
#include "tbSoundTestProject.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "ui/tbMenuDebugRect.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "sound/tbSoundManager.h"

namespace tbMenuLayoutTests {

namespace {

const char* kLayout = R"(
page main
item name=play id=1 down=2 text=play color=gold x=100 y=50 flags=1 depth=2
item name=quit id=2 up=1 text="quit now" color=nosuch x=100 y=30 flags=6
item name=box id=3 frame=4 width=5 height=3 x=20 y=40 flags=3 tileData=1 depth=7
item name=debug id=4 frame=-1 x=0 y=0
)";

const tbNamedColor kColours[] = {{"gold", 0xFF00C0FFu}};

class tbMenuLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_gl.Device(), nullptr);
        tbMenuLayoutWriter writer;
        std::string error;
        ASSERT_TRUE(tbMenuLayoutWriter::ParseText(kLayout, &writer, &error)) << error;
        m_gl.Folder().WriteFile("layout.mnb", writer.Build());
        g_namedColors = kColours;
        g_namedColorCount = 1;
        tbMenuManager::GameHooks hooks;
        hooks.createFrame = &TiledRectAnim::Create;
        tbMenuManager::SetGameHooks(hooks);
    }
    void TearDown() override {
        tbMenuManager::SetGameHooks(tbMenuManager::GameHooks());
        g_namedColors = nullptr;
        g_namedColorCount = 0;
        tbFont::FreeAll();  // the font cache outlives a menu, as it does in a run
    }
    tbGLTestContext m_gl;
};

}  // namespace

TEST_F(tbMenuLayoutTest, ItemsGetTextsFramesAndOutlinesFromTheirRecords) {
    tbMenuManager menu(nullptr);
    menu.SetLayout("layout.mnb", nullptr);
    menu.LoadPage("main");

    tbTextComponent* play = menu.FindItemById(1)->FindComponent<tbTextComponent>();
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(play->GetText(), "play");  // no string table: the text as stored
    EXPECT_EQ(play->GetColor(), 0xFF00C0FFu);
    EXPECT_EQ(play->GetAlignFlags(), uint32(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top));
    EXPECT_FLOAT_EQ(play->GetPosition().x, 10.0f);
    tbTextComponent* quit = menu.FindItemById(2)->FindComponent<tbTextComponent>();
    EXPECT_EQ(quit->GetColor(), 0xFFFFFFFFu);  // unknown colour name
    EXPECT_EQ(quit->GetAlignFlags(), uint32(tbRenderObjectFont::kAlign_Middle | tbRenderObjectFont::kAlign_Right));

    TiledRectAnim* frame = menu.FindItemById(3)->FindComponent<TiledRectAnim>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 5);
    EXPECT_EQ(frame->GetHeight(), 3);
    EXPECT_TRUE(frame->HasTileOffsets());
    EXPECT_FLOAT_EQ(frame->GetPosition().x, 2.0f - 5 * 0.5f * 1.6f);  // centred on the item
    EXPECT_FLOAT_EQ(frame->GetPosition().y, 4.0f + 3 * 0.5f * 1.6f);
    EXPECT_FLOAT_EQ(frame->GetDepth(), 7.0f);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_NE(menu.FindItemById(4)->FindComponent<tbMenuDebugRect>(), nullptr);

    // Visibility reaches texts and frames alike.
    menu.FindItemById(3)->SetVisible(false, true, true);
    menu.FindItemById(3)->SetVisible(true, false, true);
    EXPECT_TRUE(frame->IsShown());
    menu.SetItemsVisible(false);
    EXPECT_FALSE(play->IsVisible());
    EXPECT_FALSE(frame->IsShown());
    menu.FindItemById(1)->SetText("again");
    EXPECT_STREQ(play->GetText(), "again");
    menu.Update(1.0f / 60.0f);
}

TEST_F(tbMenuLayoutTest, CursorFollowsTheSelection) {
    struct Menu : tbMenuImplementor {
    } implementor;
    tbMenuManager menu(&implementor);
    CornerCursor cursor;
    menu.SetListener(&cursor);
    menu.SetLayout("layout.mnb", nullptr);
    menu.LoadPage("main");
    auto textOf = [&](uint32 id) { return menu.FindItemById(id)->FindComponent<tbTextComponent>(); };
    EXPECT_EQ(cursor.GetFollowTarget(), textOf(1));
    menu.SetSelection(2, false, false);
    EXPECT_EQ(cursor.GetFollowTarget(), textOf(2));
    EXPECT_FLOAT_EQ(cursor.GetPosition().y, textOf(2)->GetPosition().y + cursor.GetOffset().y);
    menu.RemovePage(nullptr);
    EXPECT_EQ(cursor.GetFollowTarget(), nullptr) << "detached when its page went";
}

TEST_F(tbMenuLayoutTest, CursorMovesPlayTheirSoundInTheFirstSceneUnlessSilent) {
    tbSoundTestProject::Init();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    struct Menu : tbMenuImplementor {
    } implementor;
    tbMenuManager menu(&implementor);
    CornerCursor cursor;
    menu.SetListener(&cursor);
    menu.SetLayout("layout.mnb", nullptr);
    menu.LoadPage("main");
    menu.SetSelection(2, false, false);
    EXPECT_FALSE(sound.IsEventPlaying(tbSoundTestProject::kSelect, 0)) << "no sound set";
    cursor.m_moveSound = tbSoundTestProject::kSelect;
    menu.SetSelection(1, true, false);  // silent
    EXPECT_FALSE(sound.IsEventPlaying(tbSoundTestProject::kSelect, 0));
    menu.SetSelection(2, false, false);
    sound.UpdateEventSystem(1.0f / 60.0f);
    EXPECT_TRUE(sound.IsEventPlaying(tbSoundTestProject::kSelect, 0));
    EXPECT_FALSE(sound.IsEventPlaying(tbSoundTestProject::kSelect, 1));
    sound.Shutdown();
}

}  // namespace tbMenuLayoutTests
