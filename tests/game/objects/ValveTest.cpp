// The valve: hit flags by attack type, the spin of one and of many strikes, "DECREASE", the
// reading readers take, a held wheel, and the factory's type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/ObjectClasses.h"
#include "objects/Valve.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleTravellers.h"

namespace ValveTests {

namespace {

TEST(ValveTable, HitFlagsByAttackType) {
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{5, 321u}, {28, 0u}, {27, 0x40001u}, {0, 65u}, {18, 65u}};
    for (const auto& c : cases) EXPECT_EQ(Valve::HitFlagsFor(c.type), c.flags) << c.type;
}

class ValveTest : public SampleObjectScreenTest {
protected:
    ValveTest() : SampleObjectScreenTest(&tbSampleTravellers::WriteBundles) {}
    Valve* Make(const ObjectTestScreen::Properties& keys = {}) {
        Valve* valve = m_screen->Spawn<Valve>(keys, tbVector3(2.0f, 0.0f, 0.0f));
        valve->SetCullMode(tbActor::kCull_Never);
        return valve;
    }
    /// Seconds until the spin has run out, frame by frame.
    f32 SpinSeconds(Valve* valve) {
        int32 frames = 0;
        while (valve->GetSpinTime() > 0.0f && frames < 6000) {
            m_screen->Frame(1.0f / 60.0f);
            ++frames;
        }
        return f32(frames) / 60.0f;
    }
    static void Strike(Valve* valve) { valve->OnDamaged(AttackData()); }
};

TEST_F(ValveTest, OneStrikeSpinsBrieflyAndTenReachTheTopLevel) {
    Valve* valve = Make();
    EXPECT_NEAR(valve->GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(valve->GetPosition().y, 1.6f, 1e-5f);
    m_screen->Frame();
    EXPECT_EQ(valve->GetValue(), 0.0f);
    Strike(valve);
    EXPECT_FLOAT_EQ(valve->GetSpinLevel(), 0.2f);
    EXPECT_FLOAT_EQ(valve->GetSpinTime(), 1.1f);
    EXPECT_EQ(valve->GetHitFrameCount(), 2);
    EXPECT_EQ(ObjectSoundLog::Count(Valve::kStrikeSound), 1);
    EXPECT_FLOAT_EQ(valve->GetValue(), 0.1f) << "half the rate: level 0.2 at a full spin";
    m_screen->Frame(0.55f);
    EXPECT_NEAR(valve->GetValue(), 0.05f, 1e-4f) << "the rate falls with the time left";
    EXPECT_EQ(valve->GetHitFrameCount(), 1);
    EXPECT_NEAR(SpinSeconds(valve), 0.55f, 0.02f);
    EXPECT_EQ(valve->GetSpinLevel(), 0.0f);

    for (int32 i = 0; i < 10; ++i) Strike(valve);
    EXPECT_NEAR(valve->GetSpinLevel(), 2.0f, 1e-4f);
    EXPECT_NEAR(valve->GetSpinTime(), 2.0f, 1e-4f);
    Strike(valve);
    EXPECT_FLOAT_EQ(valve->GetSpinLevel(), 2.0f) << "capped";
    EXPECT_NEAR(valve->GetSpinTime(), 2.1f, 1e-4f);
}

TEST_F(ValveTest, DecreaseStretchesTheSpinAndABadOneIsLogged) {
    Valve* slow = Make({{"DECREASE", "0.5"}});
    Strike(slow);
    EXPECT_NEAR(SpinSeconds(slow), 2.2f, 0.02f);

    tbLogCapture log;
    Valve* bad = Make({{"DECREASE", "-2"}});
    EXPECT_FLOAT_EQ(bad->GetDecrease(), 1.0f);
    EXPECT_TRUE(log.Contains("\"DECREASE\""));
    Valve* still = Make({{"DECREASE", "0"}});
    EXPECT_EQ(still->GetDecrease(), 0.0f);
    Strike(still);
    for (int32 i = 0; i < 120; ++i) m_screen->Frame();
    EXPECT_FLOAT_EQ(still->GetSpinTime(), 1.1f) << "0 keeps it spinning";
}

TEST_F(ValveTest, AHeldWheelKeepsItsTurnUntilStruck) {
    Valve* valve = Make();
    valve->SetMaxSpeed(2.0f);
    valve->SetSpeed(1.0f);
    for (int32 i = 0; i < 60; ++i) m_screen->Frame();
    EXPECT_NEAR(valve->GetValue(), 0.25f, 1e-6f);
    Strike(valve);
    EXPECT_FLOAT_EQ(valve->GetValue(), 0.1f);
}

TEST_F(ValveTest, TheFactoryBuildsIt) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(4.0f, 2.0f, 0.0f));
    tbActor* actor = EntityFactory::Create(&m_screen->Env(), point, Valve::kTypeKey, tbVector3(4.0f, 2.0f, 0.0f),
                                           tbVector3(), 0.0f, 0, 0);
    EXPECT_NE(dynamic_cast<Valve*>(actor), nullptr);
    if (actor) m_screen->Env().AddActor(actor);
    EntityFactory::ClearRegistry();
    gkLevelHooks::Get() = gkLevelHooks();
}

}  // namespace

}  // namespace ValveTests
