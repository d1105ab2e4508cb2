// The bomb manager: live counts by powder with the tracer bursts on the screen, the 33rd bomb
// uncounted, the remote detonation and its flag, the flash, the vat link, and slots that empty
// themselves when their bombs go.
#include <gtest/gtest.h>

#include <memory>

#include "DevoveBombKit.h"
#include "ObjectTestScreen.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "heroes/RidizoZedoveVat.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"

namespace DevoveBombManagerTests {

namespace {

using Bomb = RidizoZedoveBomb;

class DevoveBombManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = DevoveBombKit::MakeGym();
        m_manager = std::make_unique<DevoveBombManager>(&m_screen->Env());
    }
    void TearDown() override {
        m_manager.reset();
        m_screen.reset();
    }
    Bomb* Add(int32 powder, int32 fuse = Bomb::kFuse_Long, f32 x = 0.0f) {
        auto* bomb = new Bomb(&m_screen->Env(), {tbVector3(x, 8.0f, 0.0f), tbVector3(), 0},
                              {Bomb::kCasing_Orbit, fuse, powder}, false);
        m_screen->AddToScreen(bomb);
        m_manager->AddBomb(bomb);
        return bomb;
    }
    RidizoZedoveTracer* AddTracer(int32 id) {
        auto* tracer = new RidizoZedoveTracer(&m_screen->Env(), tbVector3(-30.0f, 6.0f, 0.0f), tbVector3(),
                                              tbVector3(1.0f, 0.0f, 0.0f), 0, 0);
        tracer->GetCombat().GetAttackData().SetId(id);
        m_screen->AddToScreen(tracer);
        return tracer;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<DevoveBombManager> m_manager;
};

TEST_F(DevoveBombManagerTest, CountsByPowderAndTracerBursts) {
    Add(Bomb::kPowder_Black);
    Add(Bomb::kPowder_Black);
    Add(Bomb::kPowder_Tracer);
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Black), 2);
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Component), 0) << "no chain holds parts";
    // Two tracers of one burst share an id: one live burst; an id of 0 never counts.
    AddTracer(501);
    AddTracer(501);
    AddTracer(0);
    EXPECT_EQ(m_manager->CountTracerBursts(), 1);
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Tracer), 2);
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Cascade), 1);
}

TEST_F(DevoveBombManagerTest, AtMostNineTracerBurstsAreToldApart) {
    // Ten tracers are searched, and the tenth entry of the id list is never used.
    for (int32 id = 601; id <= 610; ++id) AddTracer(id);
    EXPECT_EQ(m_manager->CountTracerBursts(), 9);
    AddTracer(611);
    EXPECT_EQ(m_manager->CountTracerBursts(), 9);
}

TEST_F(DevoveBombManagerTest, ThirtyThirdBombGoesUncountedAndSlotsEmpty) {
    Bomb* first = nullptr;
    for (int32 i = 0; i < 33; ++i) {
        Bomb* b = Add(Bomb::kPowder_Black);
        if (i == 0) first = b;
    }
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Black), 32);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(m_manager->GetBomb(0), nullptr) << "the watched slot empties itself";
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Black), 31);
    Add(Bomb::kPowder_Black);
    EXPECT_EQ(m_manager->CountLive(Bomb::kPowder_Black), 32);
}

TEST_F(DevoveBombManagerTest, RemoteDetonationAndFlash) {
    g_saveSlot.rPlayerEquipment[2] = Bomb::kRemoteFuseItem;
    Bomb* remote = Add(Bomb::kPowder_Black, Bomb::kFuse_Remote);
    Bomb* timed = Add(Bomb::kPowder_Black, Bomb::kFuse_Long, 2.0f);
    m_screen->Frame();
    m_manager->FlashRemote();
    EXPECT_TRUE(remote->IsArmedFlashOn());
    EXPECT_FALSE(timed->IsArmedFlashOn());
    tbActorWatch remoteWatch(remote), timedWatch(timed);
    m_manager->DetonateRemote();
    EXPECT_TRUE(m_manager->HasJustDetonated());
    m_screen->Frame();
    EXPECT_TRUE(remoteWatch.IsLeaving() || remoteWatch.IsDeleted());
    EXPECT_FALSE(timedWatch.IsLeaving());
    Add(Bomb::kPowder_Black);
    EXPECT_FALSE(m_manager->HasJustDetonated()) << "cleared by the next bomb";
}

TEST_F(DevoveBombManagerTest, VatLink) {
    auto* vat = new RidizoZedoveVat(&m_screen->Env(), nullptr, tbVector3(0.0f, 8.0f, 0.0f), -1);
    m_screen->AddToScreen(vat);
    m_manager->SetVat(vat);
    EXPECT_EQ(m_manager->GetVat(), vat);
    tbActorWatch watch(vat);
    m_manager->RemoveVat();
    EXPECT_EQ(m_manager->GetVat(), nullptr);
    m_screen->Frame();
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "broken as it is let go";
    m_manager->RemoveVat();  // nothing linked: nothing to do
    // A vat that went by itself empties the link, so the next one may be set.
    auto* second = new RidizoZedoveVat(&m_screen->Env(), nullptr, tbVector3(0.0f, 8.0f, 0.0f), -1);
    m_screen->AddToScreen(second);
    m_manager->SetVat(second);
    second->Break();
    m_screen->Frame();
    m_screen->Frame();
    EXPECT_EQ(m_manager->GetVat(), nullptr);
}

}  // namespace

}  // namespace DevoveBombManagerTests
