// The cauldron's oil drops: the fall at a fixed speed, the landing on the level with one splash
// sound for drops that land together, removal below the view without a splash, the catcher's
// hit, and the cauldron pouring real drops (magma drops stopping on one more category).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "framework/gkEnv.h"
#include "objects/DropCauldron.h"
#include "objects/LevelObjectUtil.h"
#include "objects/OilDrop.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace OilDropTests {

namespace {

class OilDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    OilDrop* Drop(f32 x, f32 y) {
        auto* drop = new OilDrop(&m_screen->Env(), tbVector3(x, y, 0.0f));
        m_screen->AddToScreen(drop);
        return drop;
    }
    void Floor(f32 y) {
        auto* floor = new tbActor(&m_screen->Env(), nullptr);
        tbPhysicsComponentBox2D* body =
            tbPhysicsUtils::CreateBoxBody(LevelObjectUtil::GetPhysicsWorld(&m_screen->Env()), floor,
                                          tbBoxBodyDef(tbVector3(0.0f, y, 0.0f), tbVector3(20.0f, 0.5f, 1.0f))
                                              .Filter(kPhysCategory_Level, 0)
                                              .Static());
        floor->AttachPhysicsComponent(body, true);
        m_screen->AddToScreen(floor);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(OilDropTest, ADropFallsAtItsSpeedAndLeavesBelowTheViewWithoutASplash) {
    const int32 sounds = OilDrop::GetLandingSoundCount();
    tbActorRef drop(Drop(0.0f, 2.0f));
    const f32 startY = drop->GetPosition().y;
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    ASSERT_TRUE(drop.Get());
    // Half a second at 24 units a second.
    EXPECT_NEAR(startY - drop->GetPosition().y, 12.0f, 1.0f);
    int32 frames = 0;
    while (drop.Get() && frames < 600) {
        EXPECT_EQ(static_cast<OilDrop*>(drop.Get())->GetState(), OilDrop::kState_Falling);
        m_screen->Frame(kFrame);
        ++frames;
    }
    EXPECT_FALSE(drop.Get()) << "still falling after 10 s";
    EXPECT_EQ(OilDrop::GetLandingSoundCount(), sounds);
}

TEST_F(OilDropTest, DropsLandingTogetherSplashWithOneSoundAndGo) {
    Floor(-4.0f);
    const int32 sounds = OilDrop::GetLandingSoundCount();
    tbActorRef left(Drop(-3.0f, 2.0f));
    tbActorRef right(Drop(3.0f, 2.0f));
    int32 landed = 0;
    for (int32 i = 0; i < 60 && (left.Get() || right.Get()); ++i) {
        m_screen->Frame(kFrame);
        for (tbActorRef* ref : {&left, &right}) {
            if (ref->Get() && static_cast<OilDrop*>(ref->Get())->GetState() == OilDrop::kState_Landed) ++landed;
        }
    }
    EXPECT_EQ(landed, 2);
    EXPECT_FALSE(left.Get());
    EXPECT_FALSE(right.Get());
    EXPECT_EQ(OilDrop::GetLandingSoundCount(), sounds + 1);
    // A later landing sounds again.
    tbActorRef late(Drop(0.0f, 2.0f));
    for (int32 i = 0; i < 60 && late.Get(); ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(OilDrop::GetLandingSoundCount(), sounds + 2);
}

TEST_F(OilDropTest, OnlyTheCatchersOwnHitsStopADrop) {
    const struct {
        int32 ownerType;
        uint32 flags;
        bool lands;
    } cases[] = {{312, 0x1, true}, {312, 0x4000, true}, {312, 0x2, false}, {311, 0x1, false}};
    for (const auto& c : cases) {
        OilDrop* drop = Drop(0.0f, 2.0f);
        tbActorRef ref(drop);
        m_screen->Frame(kFrame);
        auto* catcher = new tbActor(&m_screen->Env(), nullptr);
        catcher->SetTypeKey(c.ownerType);
        CombatListener listener;
        CombatCore core(&listener);
        core.SetOwnerEntity(catcher);
        drop->OnAttackRegistered(&core, c.flags);
        m_screen->Frame(kFrame);
        // A caught drop lands and is gone within the frame; any other keeps falling.
        EXPECT_EQ(ref.Get() == nullptr, c.lands) << c.ownerType << " " << c.flags;
        if (ref.Get()) {
            EXPECT_EQ(drop->GetState(), OilDrop::kState_Falling);
            drop->SetFlag(tbActor::kFlag_DestroyPending);
        }
        delete catcher;
        m_screen->Frame(kFrame);
    }
}

TEST_F(OilDropTest, CauldronsPourRealDropsAndMagmaStopsOnMore) {
    const struct {
        ObjectTestScreen::Properties keys;
        bool extraMask;
    } cases[] = {{{{"TIME_ON", "1"}, {"TIME_OFF", "0.5"}}, false},
                 {{{"TIME_ON", "1"}, {"TIME_OFF", "0.5"}, {"OIL_LAVA_DEATH", ""}}, true}};
    for (const auto& c : cases) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        DropCauldron* cauldron = m_screen->Spawn<DropCauldron>(c.keys, tbVector3(0.0f, 6.0f, 0.0f));
        while (!cauldron->IsPouring()) m_screen->Frame(kFrame);
        for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
        const uint32 count = m_screen->Env().CountActorsByType(OilDrop::kTypeKey);
        EXPECT_GE(count, 1u);
        EXPECT_LE(int32(count), cauldron->GetDropCount());
        auto* drop = static_cast<OilDrop*>(m_screen->Env().FindActorByType(OilDrop::kTypeKey));
        ASSERT_TRUE(drop && drop->GetBody());
        EXPECT_EQ((drop->GetBody()->GetMaskBits() & OilDrop::kMaskBit32) != 0, c.extraMask);
        // Drops leave where the cauldron hangs, a little below its mouth.
        EXPECT_LT(drop->GetPosition().y, cauldron->GetPosition().y);
    }
}

}  // namespace

}  // namespace OilDropTests
