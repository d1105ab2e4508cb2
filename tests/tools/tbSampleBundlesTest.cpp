#include <gtest/gtest.h>

#include <string>

#include "anim/tbAnimComponent.h"
#include "render/tbRenderPass.h"
#include "tbSampleBundles.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"

namespace tbSampleBundlesTests {

TEST(tbSampleBundles, BootBundlesHoldTheirSequences) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleData::Build(folder.Path(), &error)) << error;
    struct Case {
        const char* path;
        std::vector<const char*> sequences;
    };
    const Case cases[] = {
        {"menus/cursors.anb",
         {"arrow_dialogue", "arrow_left", "arrow_right", "selectionFrame", "slider", "slider_back"}},
        {"HUD/savingIcon.anb", {"saving"}},
        {tbSampleBundles::kMovingGrassPath, {"wave"}},
    };
    for (const Case& c : cases) {
        tbAnimComponent anim(&passMenu);
        anim.SetAnimResource(c.path);
        ASSERT_NE(nullptr, anim.GetFrameSet()) << c.path;
        for (const char* name : c.sequences) {
            anim.PlaySequence(name, -1, 1.0f, true);
            EXPECT_TRUE(anim.IsPlaying(name)) << c.path << " " << name;
            anim.Update(1.0f);
            EXPECT_GT(anim.GetFrameSize().x, 0.0f) << name;
        }
    }
}

}  // namespace tbSampleBundlesTests
