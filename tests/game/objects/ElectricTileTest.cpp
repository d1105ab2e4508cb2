// The electric tile: a landing sets off every idle tile of the screen (charging ones are left
// alone), the charge, fire and cool timings, the two bolts with their delayed mask, the sounds
// only on screen, and the bolts' centred-contact test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "objects/ElectricTile.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace ElectricTileTests {

namespace {

class ElectricTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    ElectricTile* Make(f32 x) { return m_screen->Spawn<ElectricTile>({}, tbVector3(x, 0.0f, 0.0f), 0.0f); }
    void RunFor(f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kFrame) m_screen->Frame(kFrame);
    }
    std::vector<Projectile*> Bolts() {
        tbActor* found[16];
        const uint32 n = m_screen->Env().FindActorsByType(16, found, Projectile::kTypeKey);
        std::vector<Projectile*> bolts;
        for (uint32 i = 0; i < n; ++i) bolts.push_back(static_cast<Projectile*>(found[i]));
        return bolts;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ElectricTileTest, ATileSitsOnItsSpawnPointWithAStaticMovingSolidBody) {
    ElectricTile* tile = Make(3.2f);
    m_screen->Frame();
    ASSERT_NE(tile->GetBody(), nullptr);
    EXPECT_TRUE(tile->GetBody()->IsStatic());
    EXPECT_EQ(tile->GetBody()->GetCategoryBits(), 4u);
    EXPECT_NEAR(tile->GetPosition().x, 3.2f, 1e-4f);
    EXPECT_NEAR(tile->GetPosition().y, 0.8f, 1e-4f);
    EXPECT_NEAR(tile->GetBody()->GetPosition().x, 3.2f, 1e-4f);
}

TEST_F(ElectricTileTest, ActivatingOneStartsEveryIdleTileButRestartsNone) {
    ElectricTile* a = Make(0.0f);
    ElectricTile* b = Make(1.6f);
    ElectricTile* c = Make(3.2f);
    m_screen->Frame();
    b->Activate();
    m_screen->Frame();
    for (ElectricTile* tile : {a, b, c}) EXPECT_EQ(tile->GetState(), ElectricTile::kState_Charging);

    RunFor(0.2f);
    const f32 chargedFor = a->GetStateComponent().GetTimeInState();
    c->Activate();  // already charging: nothing restarts
    m_screen->Frame();
    EXPECT_GT(a->GetStateComponent().GetTimeInState(), chargedFor);
}

TEST_F(ElectricTileTest, TheCycleChargesFiresTwoBoltsAndCoolsOnItsTimings) {
    ElectricTile* tile = Make(0.0f);
    m_screen->Frame();
    tile->Activate();
    // The time from the activation at which each state is entered.
    std::vector<std::pair<int32, f32>> entered;
    int32 last = ElectricTile::kState_Idle;
    size_t boltsAtFiring = 0;
    for (f32 t = kFrame; t < 1.5f; t += kFrame) {
        m_screen->Frame(kFrame);
        if (tile->GetState() == last) continue;
        last = tile->GetState();
        entered.emplace_back(last, t);
        if (last != ElectricTile::kState_Firing) continue;
        const std::vector<Projectile*> bolts = Bolts();
        boltsAtFiring = bolts.size();
        int32 up = 0, down = 0;
        for (Projectile* bolt : bolts) {
            ASSERT_NE(bolt->GetPhysics(), nullptr);
            const f32 vy = bolt->GetPhysics()->GetLinearVelocity().y;
            up += vy > 31.0f ? 1 : 0;
            down += vy < -31.0f ? 1 : 0;
            EXPECT_EQ(bolt->GetCombat().GetAttackData().GetType(), 6);
        }
        EXPECT_EQ(up, 1);
        EXPECT_EQ(down, 1);
    }
    const std::vector<std::pair<int32, f32>> expected = {{ElectricTile::kState_Charging, 0.0f},
                                                         {ElectricTile::kState_Firing, 0.4667f},
                                                         {ElectricTile::kState_Cooling, 0.6667f},
                                                         {ElectricTile::kState_Idle, 1.1334f}};
    ASSERT_EQ(entered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entered[i].first, expected[i].first);
        EXPECT_NEAR(entered[i].second, expected[i].second, 2.5f * kFrame) << "state " << expected[i].first;
    }
    EXPECT_EQ(boltsAtFiring, 2u);
    EXPECT_EQ(ObjectSoundLog::Count(ElectricTile::kSound_Charge), 1);
    EXPECT_EQ(ObjectSoundLog::Count(ElectricTile::kSound_Fire), 1);
}

TEST_F(ElectricTileTest, ABoltMeetsTheTilesOnlyAfterItsDelay) {
    ElectricTile* tile = Make(0.0f);
    m_screen->Frame();
    tile->Activate();
    RunFor(0.48f);
    std::vector<Projectile*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 2u);
    tbActorWatch watch(bolts[0]);
    EXPECT_EQ(bolts[0]->GetPhysics()->GetMaskBits(), ElectricTile::kBoltMask);
    RunFor(ElectricTile::kBoltArmDelay + 2.0f * kFrame);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(static_cast<Projectile*>(watch.Get())->GetPhysics()->GetMaskBits(), ElectricTile::kBoltArmedMask);
}

TEST_F(ElectricTileTest, ATileOffScreenFiresSilently) {
    // Kept alive out of view, as a tile of a wide room is.
    constexpr uint32 kNeverCulled = 3;
    const tbVector3 at(30.0f, 0.0f, 0.0f);
    auto* far = new ElectricTile(&m_screen->Env(), m_screen->MakePoint({}, at, kNeverCulled), at, 0.0f);
    m_screen->AddToScreen(far);
    m_screen->Frame();
    far->Activate();
    for (int32 i = 0; i < 60 && far->GetState() != ElectricTile::kState_Firing; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(far->GetState(), ElectricTile::kState_Firing);
    EXPECT_EQ(ObjectSoundLog::Count(ElectricTile::kSound_Charge), 0);
    EXPECT_EQ(ObjectSoundLog::Count(ElectricTile::kSound_Fire), 0);
}

TEST_F(ElectricTileTest, OnlyAPlayerOrABarrelRobotLandingFromAboveSetsItOff) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(&m_screen->Env());
    ASSERT_NE(world, nullptr);
    const struct {
        int32 key;
        f32 normalY;
        bool starts;
    } cases[] = {{1, -1.0f, true}, {384, -0.9f, true}, {1, -0.4f, false}, {1, 1.0f, false}, {57, -1.0f, false}};
    for (const auto& c : cases) {
        ElectricTile* tile = Make(0.0f);
        auto* other = new tbActor(&m_screen->Env(), nullptr);
        other->SetTypeKey(c.key);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            world, other, tbBoxBodyDef(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f)).Filter(8, 0));
        other->AttachPhysicsComponent(body, true);
        m_screen->AddToScreen(other);
        m_screen->Frame();
        tbCollisionContact contact;
        contact.other = body;
        contact.self = tile->GetBody();
        contact.normal = tbVector3(0.0f, c.normalY, 0.0f);
        tile->OnCollision(contact);
        m_screen->Frame();
        EXPECT_EQ(tile->GetState() == ElectricTile::kState_Charging, c.starts) << c.key << " " << c.normalY;
        tile->SetFlag(tbActor::kFlag_DestroyPending);
        other->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(ElectricTileTest, ABoltCountsAsOnATileOnlyWhenCentredOnIt) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(&m_screen->Env());
    ASSERT_NE(world, nullptr);
    auto* owner = new tbActor(&m_screen->Env(), nullptr);
    m_screen->AddToScreen(owner);
    std::unique_ptr<tbPhysicsComponentBox2D> own(
        tbPhysicsUtils::CreateBoxBody(world, owner, tbBoxBodyDef(tbVector3(), tbVector3(0.8f, 0.8f, 0.0f)).Static()));
    const struct {
        f32 x, y;
        bool centred;
    } cases[] = {
        {0.0f, 0.0f, true}, {0.1f, -0.1f, true}, {0.6f, 0.0f, false}, {0.0f, 0.6f, false}, {5.0f, 0.0f, false}};
    for (const auto& c : cases) {
        std::unique_ptr<tbPhysicsComponentBox2D> bolt(tbPhysicsUtils::CreateBoxBody(
            world, owner, tbBoxBodyDef(tbVector3(c.x, c.y, 0.0f), tbVector3(0.2f, 0.2f, 0.0f))));
        EXPECT_EQ(ElectricTile::IsCentredOn(own.get(), bolt.get()), c.centred) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(ElectricTile::IsCentredOn(own.get(), nullptr));
}

}  // namespace

}  // namespace ElectricTileTests
