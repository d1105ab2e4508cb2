// The gem: its kinds and the spawn keys (with out-of-range kinds and treasure ids), the treasure
// word that keeps a taken gem away, the money splits of the spawn functions (amounts beyond 16
// bits are not wrapped, a fighter's drop carries its team), timed and sparkle-in gems, the wrap
// through the view's edge, and the factory rows that build it.
#include <gtest/gtest.h>

#include <string>

#include <map>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "effects/AnimEffect.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/RirozudoPickup.h"
#include "render/tbRenderDevice.h"
#include "scene/tbSpawnPoint.h"
#include "tbRootChildren.h"
#include "tbSamplePickups.h"
#include "tbTempFolder.h"
#include "tbTestFrame.h"

namespace RirozudoPickupTests {

namespace {

class RirozudoPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(5);
        gkEnv& env = m_screen.Env();
        auto* floor = new tbActor(&env, nullptr);
        floor->SetCullMode(0);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            env.GetPhysicsWorld(), floor,
            tbBoxBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(60.0f, 0.5f, 1.0f)).Filter(0x1, 0xffff).Static());
        floor->AttachPhysicsComponent(body, true);
        env.AddActor(floor);
    }
    RirozudoPickup* FromPoint(const PlayerTestScreen::Properties& properties,
                              int32 kind = RirozudoPickup::kKindFromSpawn) {
        auto* gem =
            new RirozudoPickup(&m_screen.Env(), m_screen.MakePoint(properties), tbVector3(4.0f, 0.0f, 0.0f), kind);
        m_screen.Env().AddActor(gem);
        return gem;
    }
    std::vector<RirozudoPickup*> Gems() {
        return tbRootChildren::LiveOfType<RirozudoPickup>(m_screen.Env(), RirozudoPickup::kTypeKey);
    }
    /// Gem value -> how many.
    std::map<int32, int32> Split() {
        std::map<int32, int32> split;
        for (RirozudoPickup* gem : Gems()) ++split[gem->GetValue()];
        return split;
    }
    void Clear() {
        for (RirozudoPickup* gem : Gems()) gem->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame(kFrame);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }

    PlayerTestScreen m_screen;
};

TEST_F(RirozudoPickupTest, KindsFromTheSpawnKeys) {
    const struct {
        const char* type;
        int32 kind;
    } cases[] = {{nullptr, 0}, {"0", 0}, {"3", 3}, {"5", 5}, {"6", 0}, {"-1", 0}, {"99", 0}};
    for (const auto& c : cases) {
        PlayerTestScreen::Properties properties;
        if (c.type) properties.push_back({"TYPE", c.type});
        RirozudoPickup* gem = FromPoint(properties);
        EXPECT_EQ(gem->GetKind(), c.kind) << (c.type ? c.type : "none");
        EXPECT_EQ(gem->GetTypeKey(), RirozudoPickup::kTypeKey);
    }
    const int32 values[] = {1, 5, 10, 20, 50, 200};
    for (int32 k = 0; k < RirozudoPickup::kKindCount; ++k) EXPECT_EQ(RirozudoPickup::GetKindRow(k).value, values[k]);
}

TEST_F(RirozudoPickupTest, TreasureIdsAreRememberedInTheGroupWord) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(-20.0f, 0.0f, 0.0f));
    Frames(10);
    hero->Enter(0);
    const int32 group = m_screen.Env().GetRirozudoGroup();
    RirozudoPickup* gem = FromPoint({{"TYPE", "2"}, {"RIROZUDOID", "7"}});
    EXPECT_EQ(gem->GetRirozudoId(), 7);
    const int32 money = hero->GetMoney();
    gem->OnTouchedBy(hero, true);
    EXPECT_EQ(hero->GetMoney(), money + 10);
    EXPECT_TRUE((g_saveSlot.rRirozudoFlags[group] >> 7) & 1u);
    RirozudoPickup* again = FromPoint({{"TYPE", "2"}, {"RIROZUDOID", "7"}});
    EXPECT_TRUE(again->IsDestroyPending()) << "a taken treasure is never seen again";

    const struct {
        const char* id;
        int32 expected;
    } ids[] = {{"31", 31}, {"32", -1}, {"40", -1}, {"-5", -1}};
    for (const auto& c : ids) {
        RirozudoPickup* g = FromPoint({{"RIROZUDOID", c.id}});
        EXPECT_EQ(g->GetRirozudoId(), c.expected) << c.id;
        const uint32 word = g_saveSlot.rRirozudoFlags[group];
        g->OnTouchedBy(hero, true);
        if (c.expected < 0) {
            EXPECT_EQ(g_saveSlot.rRirozudoFlags[group], word) << "no bit beyond the word is touched";
        }
    }
}

TEST_F(RirozudoPickupTest, DropMoneySplitsGreedily) {
    const struct {
        uint32 amount;
        uint32 flags;
        std::map<int32, int32> split;
    } cases[] = {
        {237, 0, {{200, 1}, {20, 1}, {10, 1}, {5, 1}, {1, 2}}},
        {237, 0x1, {{50, 4}, {20, 1}, {10, 1}, {5, 1}, {1, 2}}},
        {0, 0, {}},
        {65536 + 200, 0x40, {{200, 328}, {50, 2}, {20, 1}, {10, 1}, {5, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        RirozudoPickup::DropMoney(&m_screen.Env(),
                                  GemDropDef(tbVector3(0.0f, 2.0f, 0.0f), c.amount).Side(1.0f).Flags(c.flags));
        EXPECT_EQ(Split(), c.split) << c.amount << " flags " << c.flags;
        Clear();
    }
}

TEST_F(RirozudoPickupTest, RingsAndRandomGems) {
    RirozudoPickup::SpawnGemRing(&m_screen.Env(), tbVector3(0.0f, 3.0f, 0.0f), 3, 100, 0x40);
    std::vector<RirozudoPickup*> ring = Gems();
    ASSERT_EQ(ring.size(), 5u);
    for (RirozudoPickup* gem : ring) EXPECT_FALSE(gem->IsTimed()) << "0x40 untimed";
    Frames(1);
    EXPECT_EQ(ring[0]->GetState(), Pickup::kState_Ring);
    Clear();
    RirozudoPickup::SpawnGemRing(&m_screen.Env(), tbVector3(0.0f, 3.0f, 0.0f), 4, 40, 0);
    EXPECT_TRUE(Gems().empty()) << "less than one gem's value makes no ring";

    for (int32 i = 0; i < 20; ++i) {
        RirozudoPickup::RandomGemDef def;
        def.amount = 60;
        def.xScale = 1.0f;
        def.collectDelay = 0.5f;
        const int32 value = RirozudoPickup::DropRandomGem(&m_screen.Env(), tbVector3(), def);
        EXPECT_GT(value, 0);
        EXPECT_LE(value, 50);
    }
    RirozudoPickup::RandomGemDef dropDef;
    dropDef.xScale = 1.0f;
    dropDef.collectDelay = 0.5f;
    EXPECT_EQ(RirozudoPickup::DropRandomGem(&m_screen.Env(), tbVector3(), dropDef), 0);
}

TEST_F(RirozudoPickupTest, TimedAndSparkleInGems) {
    RirozudoPickup* timed = FromPoint({{"TIME", "0.5"}});
    EXPECT_FLOAT_EQ(timed->GetAppearTime(), 0.5f);
    RirozudoPickup* warned = FromPoint({{"SPARKLEIN", "1"}, {"SPARKLE_WARNING", "1"}, {"NOGRAV", "1"}});
    Frames(2);
    EXPECT_EQ(timed->GetState(), RirozudoPickup::kState_WaitAppear);
    EXPECT_EQ(warned->GetState(), RirozudoPickup::kState_Warning);
    EXPECT_FALSE(warned->HasGravity());
    for (int32 i = 0; i < 40 && m_screen.Env().GetTime() < 0.55f; ++i) Frames(1);
    Frames(2);
    EXPECT_EQ(timed->GetState(), Pickup::kState_Resting) << "appeared at its level time";
    EXPECT_TRUE(timed->IsTimed());
    Frames(int32(RirozudoPickup::kWarningTime * 60.0f));
    EXPECT_EQ(warned->GetState(), Pickup::kState_Resting) << "after the warning sparkle";
}

TEST_F(RirozudoPickupTest, TheFactoryRowsBuildGems) {
    const struct {
        int32 typeId;
        int32 kind;
    } cases[] = {{11, 4}, {12, 5}, {137, 0}};
    for (const auto& c : cases) {
        tbActor* actor = EntityFactory::Create(&m_screen.Env(), m_screen.MakePoint({}), c.typeId,
                                               tbVector3(2.0f, 0.0f, 0.0f), tbVector3(), 0.0f, 0, 1);
        ASSERT_NE(actor, nullptr) << c.typeId;
        EXPECT_EQ(static_cast<RirozudoPickup*>(actor)->GetKind(), c.kind);
        m_screen.Env().AddActor(actor);
    }
    ASSERT_NE(gkLevelHooks::Get().dropMoney, nullptr);
    Clear();
    gkLevelHooks::Get().dropMoney(&m_screen.Env(), tbVector3(), 26);
    EXPECT_EQ(Split(), (std::map<int32, int32>{{20, 1}, {5, 1}, {1, 1}}));
}

TEST_F(RirozudoPickupTest, AFightersDropCarriesItsTeamInABattleOnly) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(-20.0f, 0.0f, 0.0f));
    hero->SetTeam(2);
    RirozudoPickup::DropMoney(&m_screen.Env(), GemDropDef(tbVector3(0.0f, 2.0f, 0.0f), 26).Side(1.0f).Player(0));
    ASSERT_EQ(Gems().size(), 3u);
    for (RirozudoPickup* gem : Gems()) EXPECT_EQ(gem->GetTeam(), -1) << "no teams outside a battle";
}

TEST(RirozudoPickupBattleTest, AFightersDropCarriesItsTeam) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
    PlayerTestScreen battle(gkEnv::kMode_Battle);
    TestHero* fighter = battle.AddHero(0, nullptr, tbVector3(-20.0f, 0.0f, 0.0f));
    fighter->SetTeam(2);
    // A versus fighter joins the screen's table through the match, which this screen lacks.
    battle.Env().RegisterPlayer(fighter, true);
    const struct { int32 playerIndex, team; } cases[] = {{0, 2}, {-1, -1}, {7, -1}};
    for (const auto& c : cases) {
        RirozudoPickup* last = RirozudoPickup::DropMoney(
            &battle.Env(), GemDropDef(tbVector3(0.0f, 2.0f, 0.0f), 26).Side(1.0f).Player(c.playerIndex));
        ASSERT_NE(last, nullptr);
        int32 gems = 0;
        for (RirozudoPickup* gem : tbRootChildren::LiveOfType<RirozudoPickup>(battle.Env(), RirozudoPickup::kTypeKey)) {
            EXPECT_EQ(gem->GetTeam(), c.team) << c.playerIndex;
            gem->SetFlag(tbActor::kFlag_DestroyPending);
            ++gems;
        }
        EXPECT_EQ(gems, 3) << c.playerIndex;
        battle.Frame(kFrame);
    }
}

TEST_F(RirozudoPickupTest, AnUpwardWrapFlashesBothViewEdgesAndHidesTheGemAWhile) {
    RirozudoPickup* gem = FromPoint({{"TYPE", "1"}});
    Frames(30);
    ASSERT_EQ(gem->GetState(), Pickup::kState_Resting);
    auto wrapEffects = [&]() { return tbRootChildren::LiveOfType(m_screen.Env(), AnimEffect::kTypeKey); };
    const uint32 made = AnimEffect::GetCreatedCount();
    gem->OnWrapped(tbVector3(0.0f, -20.0f, 0.0f));
    EXPECT_EQ(AnimEffect::GetCreatedCount(), made) << "a wrap downward shows nothing";
    EXPECT_NE(gem->GetState(), RirozudoPickup::kState_Wrapped);

    gem->GetPhysics()->SetLinearVelocity(tbVector3(3.0f, -7.0f, 0.0f));
    gem->OnWrapped(tbVector3(0.0f, 20.0f, 0.0f));
    ASSERT_EQ(AnimEffect::GetCreatedCount(), made + 2);
    EXPECT_EQ(gem->GetPhysics()->GetLinearVelocity().y, 0.0f);
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
    const f32 top =
        view.GetMax().y + (cropped ? RirozudoPickup::kWrapIntroLiftCropped : RirozudoPickup::kWrapIntroLift);
    std::vector<f32> heights;
    for (tbActor* effect : wrapEffects()) {
        EXPECT_EQ(effect->GetPosition().x, gem->GetPosition().x);
        heights.push_back(effect->GetPosition().y);
    }
    EXPECT_EQ(heights, (std::vector<f32>{view.GetMin().y, top})) << "outro at the bottom, intro above the top";

    Frames(1);
    EXPECT_EQ(gem->GetState(), RirozudoPickup::kState_Wrapped);
    gem->OnWrapped(tbVector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(AnimEffect::GetCreatedCount(), made + 2) << "no second flash while hidden";
    Frames(int32(RirozudoPickup::kWrapHideTime * 60.0f) + 2);
    EXPECT_NE(gem->GetState(), RirozudoPickup::kState_Wrapped) << "falls again after the pause";
}

}  // namespace

}  // namespace RirozudoPickupTests
