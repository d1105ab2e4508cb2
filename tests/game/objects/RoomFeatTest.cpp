// The secret rooms' feat marker: its achievement a second after entering, counted only once no
// dialogue has run for half a second, the achievements by feat, the current feat, and the
// extra background of the alchemist's room on a finished save.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogueTestScope.h"
#include "ObjectTestScreen.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/RoomFeat.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbGLTestContext.h"
#include "tbSampleDialogue.h"

namespace RoomFeatTests {

namespace {

std::vector<int32> s_roomFeatUnlocks;
void RoomFeatRecordUnlock(int32 index, const tbAchievements::Record*, float) { s_roomFeatUnlocks.push_back(index); }

TEST(RoomFeatTable, AchievementByFeat) {
    const struct {
        const char* feat;
        int32 achievement;
    } cases[] = {{"dvk_room", 64}, {"ddvk_room", 80}, {"zvk_room", 98}, {"dvk", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& c : cases) EXPECT_EQ(RoomFeat::AchievementOf(c.feat), c.achievement) << (c.feat ? c.feat : "none");
}

class RoomFeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_madeAchievements = !tbAchievements::Exists();
        if (m_madeAchievements) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RoomFeatRecordUnlock);
        s_roomFeatUnlocks.clear();
    }
    void TearDown() override {
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeAchievements) tbAchievements::Destroy();
    }
    std::unique_ptr<RoomFeat> Make(const char* feat, tbSpawnPoint* point) {
        m_feat = {tbHash::HashString("feat"), feat};
        point->Init(nullptr, tbSpawnPointDef(RoomFeat::kTypeKey).Properties(&m_feat, 1));
        return std::make_unique<RoomFeat>(nullptr, point, tbVector3(3, 4, 0));
    }
    /// The world updates the dialogue before the screen's objects.
    void Frame(RoomFeat& feat, f32 dt) {
        DialogueManager::GetInstance().Update(dt);
        feat.Update(dt);
    }

    DialogueTestScope m_scope;
    bool m_madeAchievements = false;
    tbProperty m_feat{};
    tbSpawnPoint m_point, m_otherPoint;
};

TEST_F(RoomFeatTest, TheDelayWaitsForTheDialogueToBeQuiet) {
    std::unique_ptr<RoomFeat> feat = Make("dvk_room", &m_point);
    EXPECT_EQ(RoomFeat::GetCurrent(), feat.get());
    EXPECT_EQ(feat->GetPosition(), tbVector3(3, 4, 0));
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const struct {
        const char* what;
        int32 action;  // 1 starts a dialogue, 2 stops it
        f32 delay;
        size_t unlocks;
    } steps[] = {
        {"quiet for 0.3 s only", 0, 1.0f, 0},
        {"quiet for 0.6 s", 0, 0.7f, 0},
        {"a dialogue runs", 1, 0.7f, 0},
        {"still running", 0, 0.7f, 0},
        {"finished 0.3 s ago", 2, 0.7f, 0},
        {"finished 0.6 s ago", 0, 0.4f, 0},
        {"counting", 0, 0.1f, 0},
        {"run out: unlocked", 0, -0.2f, 1},
        {"once only", 0, -0.2f, 1},
    };
    for (const auto& s : steps) {
        if (s.action == 1) {
            ASSERT_TRUE(dialogue.ShowDialogue(tbSampleDialogue::kGreetingKey, true, false));
        }
        if (s.action == 2) dialogue.Stop();
        Frame(*feat, 0.3f);
        EXPECT_NEAR(feat->GetDelay(), s.delay, 1e-5f) << s.what;
        ASSERT_EQ(s_roomFeatUnlocks.size(), s.unlocks) << s.what;
    }
    EXPECT_EQ(s_roomFeatUnlocks[0], 64);
}

TEST_F(RoomFeatTest, AnUnknownFeatUnlocksNothingAndOnlyTheCurrentFeatClearsThePointer) {
    std::unique_ptr<RoomFeat> unknown = Make("no_room", &m_point);
    for (int32 i = 0; i < 10; ++i) Frame(*unknown, 0.3f);
    EXPECT_LE(unknown->GetDelay(), 0.0f);
    EXPECT_TRUE(s_roomFeatUnlocks.empty());

    std::unique_ptr<RoomFeat> later = Make("zvk_room", &m_otherPoint);
    EXPECT_EQ(RoomFeat::GetCurrent(), later.get());
    unknown.reset();
    EXPECT_EQ(RoomFeat::GetCurrent(), later.get()) << "an older feat going leaves the current one";
    // Left before its second has passed: nothing.
    Frame(*later, 0.3f);
    later.reset();
    EXPECT_EQ(RoomFeat::GetCurrent(), nullptr);
    EXPECT_TRUE(s_roomFeatUnlocks.empty());
}

TEST(RoomFeatLayer, TheAlchemistsRoomShowsItsExtraBackgroundOnAFinishedSave) {
    tbGLTestContext gl;
    std::vector<ObjectTestScreen::LayerSpec> layers = ObjectTestScreen::DefaultLayers();
    layers.push_back({RoomFeat::kGamePlusLayer, 1.0f, 10.0f, false});
    {
        ObjectTestScreen screen(0, layers);
        const int32 layer = screen.Layer(RoomFeat::kGamePlusLayer);
        ASSERT_GE(layer, 0);
        const struct {
            const char* feat;
            uint32 completed;
            bool startsShown, shown;
        } cases[] = {
            {"dvk_room", 0, true, false},
            {"dvk_room", 2, false, true},
            {"zvk_room", 0, true, true},  // other rooms leave the layer alone
        };
        for (const auto& c : cases) {
            g_saveSlot.uGameCompleteCount = c.completed;
            screen.Layers().SetLayerVisible(layer, c.startsShown);
            auto* feat = screen.Spawn<RoomFeat>({{"feat", c.feat}}, tbVector3());
            EXPECT_EQ(screen.Layers().IsLayerVisible(layer), c.shown) << c.feat << " " << c.completed;
            feat->DeleteActor();
        }
    }
    g_saveSlot.uGameCompleteCount = 0;
    // A level without the layer: nothing to show.
    ObjectTestScreen plain;
    auto* feat = plain.Spawn<RoomFeat>({{"feat", "dvk_room"}}, tbVector3());
    EXPECT_EQ(RoomFeat::GetCurrent(), feat);
}

}  // namespace

}  // namespace RoomFeatTests
