// The item icons over the sample data: every bundle, sequence and frame the item and
// sub-weapon icons play is in the folder, and the preview list's item page draws them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SubWeaponUtil.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/ItemPreview.h"
#include "menus/SubWeaponIcon.h"
#include "menus/PromptPreviewEnv.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "tbLogCapture.h"
#include "tbSampleItems.h"
#include "tbSampleWords.h"
#include "text/tbTextComponent.h"

namespace tbSampleItemsTests {

namespace {

constexpr const char* kMissing = "is not in the data";
constexpr int32 kJapanese = 5;

class tbSampleItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        m_language = tbPlatform::GetInstance().GetLanguage();
    }
    void TearDown() override {
        tbPlatform::GetInstance().SetLanguage(m_language);
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
    }

    MenuTestScope m_scope;
    int32 m_language = 0;
};

TEST_F(tbSampleItemsTest, EveryIconSequenceHoldsTheFramesItsRowsStepToAndEachCurioItsOwnPicture) {
    const std::vector<tbSampleItems::IconNeed> needs = tbSampleItems::IconNeeds();
    ASSERT_FALSE(needs.empty());
    for (const tbSampleItems::IconNeed& need : needs) {
        // A bundle the folder lacks would stop the program in the loader: fail it here.
        if (!tbFileReader::IsAvailable(need.bundle.c_str())) {
            ADD_FAILURE() << "no bundle " << need.bundle;
            continue;
        }
        tbAnimComponent anim(&passMenu);
        anim.SetAnimResource(need.bundle.c_str());
        ASSERT_NE(anim.GetFrameSet(), nullptr) << need.bundle;
        ASSERT_TRUE(anim.HasSequence(need.sequence.c_str())) << need.bundle << " " << need.sequence;
        anim.PlaySequence(need.sequence.c_str(), -1, 0.0f, true);
        EXPECT_GE(anim.GetFrameCount(), need.frames) << need.bundle << " " << need.sequence;
        anim.SetFrame(need.frames - 1);
        anim.Update(0.0f);
        EXPECT_GT(anim.GetFrameSize().x, 0.0f) << need.bundle << " " << need.sequence;
    }

    // A shop offers several curios side by side: each one's first picture is a frame of its own.
    std::vector<std::unique_ptr<tbAnimComponent>> anims;
    std::set<const tbAnimFrame*> frames;
    for (int32 type = ItemDefines::kItem_FirstCurio; type <= ItemDefines::kItem_LastCurio; ++type) {
        const ItemDefinition& row = ItemDefines::Get(type);
        anims.push_back(std::make_unique<tbAnimComponent>(&passMenu));
        tbAnimComponent& anim = *anims.back();
        anim.SetAnimResource(row.iconAnim);
        ASSERT_TRUE(anim.HasSequence(row.sequence)) << type;
        anim.PlaySequence(row.sequence, -1, 0.0f, true);
        anim.SetFrame(0);
        anim.Update(0.0f);
        ASSERT_NE(anim.GetCurrentFrame(), nullptr) << type;
        EXPECT_TRUE(frames.insert(anim.GetCurrentFrame()).second) << type << " looks like another curio";
    }
}

TEST_F(tbSampleItemsTest, EveryItemAndSlotFindsItsBundleInBothLanguages) {
    for (int32 language : {0, kJapanese}) {
        tbPlatform::GetInstance().SetLanguage(language);
        tbLogCapture log;
        for (int32 type = 0; type < ItemDefines::kItemTypeCount; ++type) {
            const ItemDefinition& row = ItemDefines::Get(type);
            ItemIcon icon(&passMenu, tbVector3(0.0f, 0.0f, 0.0f), true, type);
            if (row.iconAnim[0] == '\0' || row.iconAnim[0] == ' ' || !icon.GetPicture()->IsVisible()) continue;
            const IconAnim* picture = icon.GetPicture();
            ASSERT_NE(picture->GetFrameSet(), nullptr) << type;
            EXPECT_TRUE(picture->IsPlaying(picture->GetSequence())) << type << " " << picture->GetSequence();
            EXPECT_EQ(picture->GetFrame(), picture->GetLookFrame()) << type;
            if (icon.GetFrame()) {
                EXPECT_TRUE(icon.GetFrame()->IsPlaying(icon.GetFrame()->GetSequence())) << type;
            }
            if (icon.GetDecreeBackdrop()) {
                EXPECT_TRUE(icon.GetDecreeBackdrop()->IsPlaying("decreeEmpty")) << type;
            }
        }
        // The curios step through their levels and the relics keep their overheat overlay.
        for (uint32 level : {0u, 1u, 2u}) {
            for (uint32& slotLevel : g_saveSlot.rSubWeaponUpgradeLevel) slotLevel = level;
            for (int32 slot = 0; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
                SubWeaponIcon icon(&passMenu, tbVector3(0.0f, 0.0f, 0.0f), true, slot);
                icon.ShowOverheat(&passMenu, true);
                icon.Update(0.0f);
            }
        }
        EXPECT_FALSE(log.Contains(kMissing)) << log.Text();
    }
}

TEST_F(tbSampleItemsTest, ThePreviewListsItemPageDrawsTheIcon) {
    auto lit = [&](int32 itemType) {
        PromptPreviewEnv env;
        for (int32 i = 0; i < PromptPreviewEnv::GetEntryCount(); ++i) {
            const PromptPreviewEnv::Entry entry = PromptPreviewEnv::GetEntry(i);
            if (entry.kind == PromptPreviewEnv::kEntry_Item && entry.value == itemType) env.SetSelection(i);
        }
        env.Open();
        for (int32 f = 0; f < 10; ++f) {
            m_scope.Frame();
            env.Update(MenuTestScope::kStep);
        }
        EXPECT_EQ(env.GetPreviewKind(), PromptPreviewEnv::kEntry_Item);
        // The sample texts of a plain row are its name and a line about it.
        const ItemDefinition& row = ItemDefines::Get(itemType);
        if (itemType != 52 && env.GetPreview()) {
            const auto* preview = static_cast<const ItemPreview*>(env.GetPreview());
            const std::string name = tbSampleWords::Spaced(row.name);
            EXPECT_EQ(preview->GetName()->GetText(), name) << itemType;
            EXPECT_EQ(std::string(preview->GetDescription()->GetText()), "About the " + name + ".");
        }
        m_scope.Draw({&passMenu});
        return m_scope.CountLit(-13.0f, 1.0f, -11.0f, 3.0f);
    };
    // The shop's exit has no picture: what lights the icon's square beyond it is the icon.
    const int32 blank = lit(52);
    for (int32 type : {1, 35, 45, 150, 203}) EXPECT_GT(lit(type), blank + 20) << type;
}

}  // namespace

}  // namespace tbSampleItemsTests
