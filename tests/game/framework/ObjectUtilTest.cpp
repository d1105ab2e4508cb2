#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "framework/ObjectUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"

namespace ObjectUtilTests {

TEST(ObjectUtilShuffle, CountOneDrawsTwicePerRoundAndNeverSwaps) {
    tbRandom::Seed(77);
    int32 one = 5;
    ObjectUtil::ShuffleArray(1, &one);
    EXPECT_EQ(one, 5);
    const uint32 after = tbRandom::Next();
    tbRandom::Seed(77);
    for (int32 i = 0; i < 4; ++i) tbRandom::Next();
    EXPECT_EQ(after, tbRandom::Next());

    tbRandom::Seed(77);
    ObjectUtil::ShuffleArray(0, nullptr);
    EXPECT_EQ(after, (tbRandom::Seed(77), tbRandom::Next(), tbRandom::Next(), tbRandom::Next(), tbRandom::Next(),
                      tbRandom::Next()));
}

TEST(ObjectUtilShuffle, KeepsEveryValue) {
    tbRandom::Seed(3);
    std::vector<int32> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ObjectUtil::ShuffleArray((int32)values.size(), values.data());
    std::vector<int32> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_NE(values, sorted);
}

class ObjectUtilPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint32> colours(16);
        for (uint32 i = 0; i < 16; ++i) colours[i] = 0xFF000000u | (i * 0x10u);
        m_palette.CreateFromPixels(colours.data(), 16, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    }
    tbGLTestContext m_gl;
    tbTexture m_palette;
};

TEST_F(ObjectUtilPaletteTest, CyclesForwardBackwardAndFromAStart) {
    struct Case {
        f32 start, phase;
        int32 index;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0}, {0.0f, 0.25f, 4},  {0.0f, -0.25f, 11}, {0.0f, 1.0f, 0},
        {0.0f, 1.5f, 8}, {8.0f, 0.25f, 12}, {8.0f, 0.5f, 8},    {8.0f, -0.1f, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectUtil::GetPaletteCycleIndex(&m_palette, c.start, c.phase), c.index)
            << "start " << c.start << " phase " << c.phase;
    }
    EXPECT_EQ(ObjectUtil::GetPaletteColor(&m_palette, 0.0f, 0.25f), 0xFF000040u);
}

TEST(ObjectUtilVisibility, HidesTheFirst128SpritesAndEveryChild) {
    tbActor parent(nullptr, nullptr);
    tbActor* child = new tbActor(nullptr, nullptr);
    parent.AddChild(child);
    std::vector<tbAnimComponent*> anims;
    for (int32 i = 0; i < 130; ++i) {
        anims.push_back(new tbAnimComponent(&passWorld));
        parent.AddComponent(anims.back(), true);
    }
    tbAnimComponent* childAnim = new tbAnimComponent(&passWorld);
    child->AddComponent(childAnim, true);

    SetActorVisibleRecursive(&parent, false);
    EXPECT_TRUE(parent.HasFlag(2));
    EXPECT_TRUE(child->HasFlag(2));
    EXPECT_NE(anims[127]->GetRenderObject().m_flags & 0x10u, 0u);
    EXPECT_EQ(anims[128]->GetRenderObject().m_flags & 0x10u, 0u);
    EXPECT_TRUE(anims[129]->IsVisible());
    EXPECT_FALSE(anims[0]->IsVisible());
    EXPECT_FALSE(childAnim->IsVisible());

    SetActorVisibleRecursive(&parent, true);
    EXPECT_FALSE(child->HasFlag(2));
    EXPECT_EQ(anims[0]->GetRenderObject().m_flags & 0x10u, 0u);
    EXPECT_TRUE(childAnim->IsVisible());
}

}  // namespace ObjectUtilTests
