#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "cards/CardViewer.h"
#include "render/tbRenderPass.h"
#include "tbSampleCards.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace CardViewerTests {

TEST(CardViewer, StepsThroughEverySampleCardOnBothSides) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleCards::Write(folder.Path(), &error)) << error;
    // The cheat cards' art is the inventory's bundle, beside the archives.
    folder.WriteFile("cards/cardCheater.anb", tbSampleCards::CarderBundle());
    g_cardData.Release();
    {
        CardViewer viewer(&passHud);
        viewer.Open();
        ASSERT_TRUE(g_cardData.IsLoaded());
        std::set<int32> seen;
        for (int32 step = 0; step < 40 && seen.insert(viewer.GetCardId()).second; ++step) {
            const int32 id = viewer.GetCardId();
            for (int32 side = 0; side < 2; ++side) {
                CardGameCard* card = viewer.GetCard(side);
                ASSERT_NE(card, nullptr) << id;
                EXPECT_EQ(card->GetBlock().owner, side) << id;
                ASSERT_NE(card->GetFaceLayer(), nullptr) << id;
                EXPECT_NE(card->GetFaceLayer()->GetBundle(), nullptr) << id << " side " << side;
                if (id > 0) {
                    for (int32 s = 0; s < 4; ++s)
                        EXPECT_EQ(card->GetArrowLayer(s) != nullptr, card->GetRecord().HasArrow(s)) << id;
                }
            }
            EXPECT_EQ(viewer.GetPanel()->GetCard() != nullptr, true) << id;
            // A real card in the computer's hand on the sample board always has somewhere to go.
            const std::string ai = viewer.GetAIMoveText();
            EXPECT_EQ(ai.rfind("AI move: ", 0), 0u) << id << " " << ai;
            if (id > 0 && id < tbSampleCards::kSampleCardCount) {
                EXPECT_EQ(ai.find("pass"), std::string::npos) << id << " " << ai;
            }
            viewer.Update(1.0f / 60.0f);
            viewer.Step(1);
        }
        // Every card of the data and the ten pseudo cards.
        EXPECT_EQ(int32(seen.size()), tbSampleCards::kSampleCardCount - 1 + 10);

        viewer.ToggleMirror(CardGameCard::kFlag_MirrorH);
        EXPECT_EQ(viewer.GetCard(1)->GetBlock().flags, CardGameCard::kFlag_MirrorH);
        viewer.Step(-1);
        EXPECT_EQ(viewer.GetCard(0)->GetBlock().flags, CardGameCard::kFlag_MirrorH);
    }
    g_cardData.Release();
    tbFont::FreeAll();
}

}  // namespace CardViewerTests
