// The camera switch entity with a test hero: the camera's room set toggled as the hero walks
// down and back up past the marker (back up only on the ground), the encounters a drop on the
// marker's left stages, and the "STAYHIGH" marker's anchor and its removal once the story has
// moved on.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/ObjectClasses.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbTestFrame.h"

namespace CameraSwitchEntityTests {

namespace {

const tbVector3 kMarker(0.0f, 0.0f, 0.0f);

class CameraSwitchEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override { m_screen.reset(); }

    CameraSwitchEntity* Make(const ObjectTestScreen::Properties& properties) {
        m_point = m_screen->MakePoint(properties);
        auto* marker = new CameraSwitchEntity(&m_screen->Env(), m_point, kMarker);
        m_screen->Env().AddActor(marker);
        return marker;
    }
    void Place(ObjectTestHero* hero, f32 x, f32 y, bool grounded) {
        hero->SetPosition(tbVector3(x, y, 0.0f));
        hero->SetOnGround(grounded);
        m_screen->Frame(kFrame);
    }
    bool IsCameraHigh() const { return m_screen->Camera().AreRoomsInverted(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(CameraSwitchEntityTest, WalkingDownAndBackUpPastTheMarkerTogglesTheCamera) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(4.0f, 3.0f, 0.0f));
    CameraSwitchEntity* marker = Make({});
    EXPECT_TRUE(m_screen->Env().IsCameraSwitchFlagSet());
    EXPECT_EQ(marker->GetCullMode(), 0);
    // (x, y, on ground) in turn, and the camera's side after each.
    struct Step {
        f32 x, y;
        bool grounded, high;
        int32 encounters;
    } const steps[] = {
        {4.0f, 3.0f, true, false, 0},   {4.0f, -3.0f, false, true, 0},  // down on the right: no encounter
        {4.0f, -4.0f, true, true, 0},   {4.0f, 3.0f, false, true, 0},   // back up, still in the air
        {4.0f, 3.0f, true, false, 0},                                   // and on the ground
        {-4.0f, -3.0f, false, true, 1},                                 // down on the left: the double
        {-4.0f, 3.0f, true, false, 1},  {-4.0f, -3.0f, true, true, 2},  // and again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << ", " << s.y << (s.grounded ? " grounded" : ""));
        Place(hero, s.x, s.y, s.grounded);
        EXPECT_EQ(IsCameraHigh(), s.high);
        EXPECT_EQ(marker->IsCameraHigh(), s.high);
        EXPECT_EQ(marker->GetEncounterCount(), s.encounters);
    }
    EXPECT_TRUE(m_screen->Env().IsReturnFlagSet());
    EXPECT_TRUE(hero->HasAnyConditionFlag(CameraSwitchEntity::kReturnedFlag));
}

TEST_F(CameraSwitchEntityTest, AfterACatapultArrivalTheDropStagesNoEncounter) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-4.0f, 3.0f, 0.0f));
    CameraSwitchEntity* marker = Make({});
    g_sessionManager.SetEntryMarker(CameraSwitchEntity::kEntryKeepsEncounter);
    Place(hero, -4.0f, -3.0f, true);
    EXPECT_TRUE(IsCameraHigh());
    EXPECT_EQ(marker->GetEncounterCount(), 0);
}

TEST_F(CameraSwitchEntityTest, AStayHighMarkerAnchorsTheCameraWhileTheHeroIsBelow) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(5.0f, 3.0f, 0.0f));
    m_screen->MoveCamera(1.0f, 2.0f);
    CameraSwitchEntity* marker = Make({{"STAYHIGH", "1"}});
    EXPECT_FALSE(marker->IsActive());
    EXPECT_FALSE(m_screen->Env().IsCameraSwitchFlagSet());
    EXPECT_TRUE(hero->IsAnchorOn());
    EXPECT_EQ(hero->GetAnchorPoint(), tbVector3(5.0f, 2.0f, 0.0f)) << "the hero's x at the camera's height";
    EXPECT_EQ(hero->GetAnchorTimer(), 0.0f);
    Place(hero, 5.0f, 3.0f, true);
    EXPECT_EQ(hero->GetAnchorTimer(), 0.0f);
    Place(hero, 5.0f, -3.0f, true);
    EXPECT_EQ(hero->GetAnchorTimer(), CameraSwitchEntity::kAnchorHoldTime);
    EXPECT_FALSE(IsCameraHigh()) << "it switches nothing";
}

TEST_F(CameraSwitchEntityTest, AStayHighMarkerIsGoneOnceTheStoryHasMovedOn) {
    struct Case {
        uint32 dialogue;
        int32 entry;
        bool stays;
    } const cases[] = {{0, 0, true},
                       {CameraSwitchEntity::kDialogueEncounterOver, 0, false},
                       {CameraSwitchEntity::kDialogueEncounterOver, CameraSwitchEntity::kEntryKeepsEncounter, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dialogue << " entry " << c.entry);
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_sessionManager.SetEntryMarker(c.entry);
        CameraSwitchEntity* marker = Make({{"STAYHIGH", "1"}});
        EXPECT_EQ(marker->IsDestroyPending(), !c.stays);
        EXPECT_EQ(marker->IsStayHigh(), c.stays);
        EXPECT_EQ(m_point->GetPersistMode(), c.stays ? 0u : 1u);
    }
}

TEST_F(CameraSwitchEntityTest, TheFactoryBuildsItForType200) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbActor* actor =
        EntityFactory::Create(&m_screen->Env(), m_screen->MakePoint({}), 200, kMarker, tbVector3(), 0.0f, 0, 0);
    EXPECT_NE(dynamic_cast<CameraSwitchEntity*>(actor), nullptr);
    delete actor;
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace CameraSwitchEntityTests
