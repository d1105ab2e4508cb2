// The darkness well: who is in need in each campaign, the orbs left alone by a player who needs
// nothing or stands out of range, sent to a player in need, and grown back 2 to 3 s later each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/DarknessWell.h"
#include "pickups/HealthOrb.h"
#include "tbGLTestContext.h"
#include "tbSampleKingObjects.h"
#include "tbSamplePickups.h"

namespace DarknessWellTests {

namespace {

TEST(DarknessWellTable, NeedByCampaign) {
    using Need = DarknessWell::Need;
    const Need full = {4, 4, 8.0f, 8.0f, 10, false};
    const Need lowMagic = {3, 4, 8.0f, 8.0f, 10, false};
    const Need hurt = {4, 4, 5.0f, 8.0f, 10, false};
    const Need broke = {4, 4, 8.0f, 8.0f, 0, false};
    const Need brokeBlocked = {4, 4, 8.0f, 8.0f, 0, true};
    const struct {
        const char* what;
        Need need;
        uint32 hero, cleared;
        bool want;
    } cases[] = {
        {"full, first hero", full, 0, 1, false},
        {"short of magic", lowMagic, 0, 0, true},
        {"short of magic, king", lowMagic, 3, 0, true},
        {"hurt reaper, fresh save", hurt, 2, 0, false},
        {"hurt reaper, cleared save", hurt, 2, 1, true},
        {"hurt first hero, cleared", hurt, 0, 1, false},
        {"penniless king, cleared", broke, 3, 2, true},
        {"penniless king, fresh", broke, 3, 0, false},
        {"penniless king, actor 441", brokeBlocked, 3, 1, false},
        {"hurt king, cleared", hurt, 3, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(DarknessWell::IsInNeed(c.need, c.hero, c.cleared), c.want) << c.what;
    EXPECT_EQ(DarknessWell::OrbPlace(1, 3), tbVector3(0.0f, 4.8f, 0.0f));
    EXPECT_EQ(DarknessWell::OrbPlace(0, 0), tbVector3(-1.4f, 2.0f, 0.0f));
}

class DarknessWellTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleKingObjects::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uGameCompleteCount = 0;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    DarknessWell* MakeWell() {
        tbSpawnPoint* point = m_screen->MakePoint({{"RANGE", "2"}}, tbVector3());
        auto* well = new DarknessWell(&m_screen->Env(), point, tbVector3(), tbVector3(1, 1, 0));
        m_screen->Env().AddActor(well);
        return well;
    }
    void Run(f32 seconds) { StruckObjectKit::RunFor(*m_screen, seconds); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(DarknessWellTest, OrbsGoToAPlayerInNeedAndGrowBack) {
    DarknessWell* well = MakeWell();
    EXPECT_NEAR(well->GetRange(), 3.2f, 1e-5f);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(1.0f, 0.0f, 0.0f));
    hero->SetMagic(hero->GetMaxMagic());
    HealthOrb* first[DarknessWell::kOrbCount] = {};
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) {
        first[i] = well->GetOrb(i);
        ASSERT_NE(first[i], nullptr);
    }
    Run(0.2f);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) EXPECT_EQ(well->GetOrb(i), first[i]) << "nothing needed";

    hero->SetMagic(hero->GetMaxMagic() - 1);
    hero->SetPosition(tbVector3(6.0f, 0.0f, 0.0f));
    Run(0.1f);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) EXPECT_EQ(well->GetOrb(i), first[i]) << "out of range";

    hero->SetPosition(tbVector3(1.0f, 0.0f, 0.0f));
    Run(StruckObjectKit::kFrame * 2);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) {
        EXPECT_EQ(well->GetOrb(i), nullptr) << i;
        EXPECT_GE(well->GetRefillTimer(i), 1.9f) << i;
        EXPECT_LE(well->GetRefillTimer(i), DarknessWell::kRefillMax) << i;
    }
    // Keep the orbs from reaching the hero's magic again while the well regrows them.
    hero->SetMagic(hero->GetMaxMagic());
    Run(1.9f);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) EXPECT_EQ(well->GetOrb(i), nullptr) << "not before 2 s";
    Run(1.2f);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i) {
        ASSERT_NE(well->GetOrb(i), nullptr) << "grown back by 3 s";
        EXPECT_FLOAT_EQ(well->GetRefillTimer(i), 0.0f);
    }
}

}  // namespace

}  // namespace DarknessWellTests
