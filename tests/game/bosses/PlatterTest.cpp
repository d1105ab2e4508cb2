// The platter: which attacks strike it, the loot of each kind (served single and double), the
// random loot, the bomb rule of a finished save, the king's unscrewing and the one drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "SaveSlotScope.h"
#include "StruckObjectKit.h"
#include "tbActorWatch.h"
#include "anim/tbAnimComponent.h"
#include "bosses/Platter.h"
#include "combat/CombatCore.h"
#include "framework/ItemDefines.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvTargetPractice.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"
#include "effects/NumberEffect.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "pickups/ItemPickup.h"
#include "pickups/Pickup.h"
#include "player/CameraBoundComponent.h"
#include "tbGLTestContext.h"
#include "tbSamplePrizeObjects.h"

namespace PlatterTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::kFrame;

constexpr int32 kKingCharacter = 3;

/// A camera-bound section running, as the rappel manager installs it.
class BoundSection : public CameraBoundComponent::Counter {
public:
    void AddBoundObject() override {}
    void RemoveBoundObject() override {}
    int32 GetBoundCount() const override { return 0; }
};

class PlatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        std::string error;
        ASSERT_TRUE(SampleBundleCache::Write(&tbSamplePrizeObjects::WriteBundles, ".", &error)) << error;
        Open(gkEnv::kMode_Stage);
    }
    void TearDown() override {
        m_screen.reset();
        g_targetPracticeManager = nullptr;
    }
    void Open(int32 mode) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    Platter* Make(int32 kind, int32 variant = 0, const ObjectTestScreen::Properties& keys = {},
                  const tbVector3& at = tbVector3()) {
        return m_screen->Spawn<Platter>(keys, at, kind, variant);
    }
    std::vector<int32> Items() {
        std::vector<tbActor*> found(16, nullptr);
        const uint32 n = m_screen->Env().FindActorsByType(16, found.data(), Pickup::kTypeKey);
        std::vector<int32> ids;
        for (uint32 i = 0; i < n; ++i) ids.push_back(static_cast<ItemPickup*>(found[i])->GetItemId());
        return ids;
    }
    uint32 Bombs() { return m_screen->Env().CountActorsByType(Bomb::kTypeKey); }
    /// Breaks the platter with a thrust and runs the frame that hands out its loot.
    void Break(Platter* platter) {
        AttackData hit = Attack(3);
        platter->GetCombat().ReceiveHit(hit, 0);
        m_screen->Frame(kFrame);
    }

    SaveSlotScope m_save;
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(PlatterTest, HitRulesByAttackFlagsAndSection) {
    ObjectTestHero* king = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, 0.0f, 0.0f), 0, kKingCharacter);
    const struct {
        int32 type;
        uint64 flags;
        bool bound;
        uint32 answer;
    } cases[] = {
        {3, 0, false, 33},       {4, 0, false, 33},     {11, 0, false, 33},    {40, 0, false, 33},
        {19, 0, false, 33},      {20, 0, false, 33},    {26, 0, false, 33},    {39, 0, false, 33},
        {5, 0, false, 0},        {5, 0x80, false, 33},  {1, 0x80, false, 33},  {1, 0, false, 0},
        {5, 0x400, false, 33},   {7, 0x100, false, 33}, {7, 0x800, false, 33}, {34, 0, false, 0x40001},
        {35, 0, false, 0x40001}, {6, 0, false, 0},      {46, 0, false, 0},     {6, 0, true, 0},
        {7, 0, false, 0},        {7, 0, true, 33},      {2, 0, true, 33},
    };
    BoundSection section;
    for (const auto& c : cases) {
        CameraBoundComponent::SetCounter(c.bound ? &section : nullptr);
        Platter* platter = Make(Platter::kKind_Apple);
        AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        EXPECT_EQ(platter->GetHitFlags(Attack(spec)), c.answer) << c.type << " flags " << c.flags << " " << c.bound;
        platter->Destroy();
    }
    CameraBoundComponent::SetCounter(nullptr);

    // Only the swing that opens and the opening types lift the lid while they are asked.
    Platter* platter = Make(Platter::kKind_Apple);
    platter->GetHitFlags(Attack(26));
    EXPECT_TRUE(platter->IsOpened());
    // An invulnerable platter takes nothing.
    Platter* struck = Make(Platter::kKind_Apple, 0, {}, tbVector3(5.0f, 0.0f, 0.0f));
    AttackSpec stab;
    stab.type = 4;
    stab.attacker = king;
    AttackData hit = Attack(stab);
    hit.SetInvulnerableTime(0.5f);
    struck->GetCombat().ReceiveHit(hit, 0);
    EXPECT_EQ(struck->GetHitFlags(Attack(3)), 0u);
}

TEST_F(PlatterTest, VersusPlayerAttacksOtherThanTheStabStrikeIt) {
    Open(gkEnv::kMode_Battle);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, 0.0f, 0.0f), 0);
    // The battle manager chooses its loot among the platter items in play: none here.
    const uint32 mask = BattleSettings::GetOptions().itemEnableMask;
    BattleSettings::GetOptions().itemEnableMask = 0;
    Platter* platter = Make(Platter::kKind_Apple);
    EXPECT_EQ(platter->GetKind(), int32(Platter::kKind_None)) << "the battle manager chooses its loot";
    BattleSettings::GetOptions().itemEnableMask = mask;
    const struct {
        int32 type;
        bool player;
        uint32 answer;
    } cases[] = {{7, true, 33}, {7, false, 0}, {4, true, 33}, {11, false, 33}, {6, true, 0}};
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.attacker = c.player ? hero : nullptr;
        spec.player = c.player ? 0 : -1;
        EXPECT_EQ(platter->GetHitFlags(Attack(spec)), c.answer) << c.type << " " << c.player;
    }
    // Kind 23, none in play: broken, it drops nothing.
    Break(platter);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(Bombs(), 0u);
}

TEST_F(PlatterTest, EachKindDropsItsItemsSingleAndDouble) {
    using D = std::vector<int32>;
    const int32 chicken = ItemDefines::kItem_Chicken, magic = ItemDefines::kItem_MagicLarge;
    const struct {
        int32 kind;
        D single, doubled;
    } cases[] = {
        {Platter::kKind_Apple, {ItemDefines::kItem_Apple}, {ItemDefines::kItem_Apple}},
        {Platter::kKind_Carrot, {ItemDefines::kItem_Carrot}, {ItemDefines::kItem_Carrot}},
        {Platter::kKind_Chicken, {chicken}, {chicken, chicken}},
        {Platter::kKind_ChickenMagic, {chicken, magic}, {chicken, magic, chicken, magic}},
        {Platter::kKind_ChickenPotion, {chicken}, {chicken, chicken}},
        {Platter::kKind_HealthUpgrade, {ItemDefines::kItem_HealthUpgrade}, {ItemDefines::kItem_HealthUpgrade}},
        {Platter::kKind_ChickenFlying, {243}, {243}},
        {Platter::kKind_Bomb, {}, {}},
        {Platter::kKind_TargetBonus, {}, {}},
        {Platter::kKind_None, {}, {}},
    };
    for (const auto& c : cases) {
        for (bool doubled : {false, true}) {
            Open(gkEnv::kMode_Stage);
            Platter* platter = Make(c.kind);
            const tbActorWatch watch(platter);
            platter->SetDouble(doubled);
            Break(platter);
            D got = Items();
            std::sort(got.begin(), got.end());
            D want = doubled ? c.doubled : c.single;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << c.kind << (doubled ? " double" : " single");
            EXPECT_EQ(Bombs(), c.kind == Platter::kKind_Bomb ? 1u : 0u) << c.kind;
            EXPECT_TRUE(watch.IsLeaving()) << c.kind;
        }
    }
    // The alchemist's potion platter serves a potion beside the chicken.
    Platter::ItemDrop drops[4];
    ASSERT_EQ(Platter::GetItemDrops(Platter::kKind_ChickenPotion, true, 1, drops), 4);
    EXPECT_EQ(drops[1].item, 65);
    EXPECT_EQ(drops[2].speedX, -12.0f);
}

TEST_F(PlatterTest, RandomLootIsAppleCarrotChickenOrBombAndAnAppleUnderTheTimedRun) {
    std::vector<int32> seen(4, 0);
    for (uint32 seed = 1; seed <= 24; ++seed) {
        tbRandom::Seed(seed);
        Platter* platter = Make(Platter::kKind_Random);
        platter->DropLoot(false);
        ASSERT_GE(platter->GetKind(), 0);
        ASSERT_LE(platter->GetKind(), 3);
        ++seen[size_t(platter->GetKind())];
        platter->Destroy();
    }
    for (int32 kind = 0; kind < 4; ++kind) EXPECT_GT(seen[size_t(kind)], 0) << kind;
    g_sessionManager.SetFlag(Platter::kAppleOnlyFlag, true);
    for (uint32 seed = 1; seed <= 6; ++seed) {
        tbRandom::Seed(seed);
        Platter* platter = Make(Platter::kKind_Random);
        platter->DropLoot(false);
        EXPECT_EQ(platter->GetKind(), int32(Platter::kKind_Apple)) << seed;
    }
}

TEST_F(PlatterTest, LootByNameAndTheBombRuleOfAFinishedSave) {
    EXPECT_EQ(Make(Platter::kKind_Random, 0, {{"LOOTDROP", "CARROT"}})->GetKind(), int32(Platter::kKind_Carrot));
    EXPECT_EQ(Make(Platter::kKind_Chicken, 0, {{"LOOTDROP", "PIE"}})->GetKind(), int32(Platter::kKind_Chicken))
        << "an unknown name keeps the kind";
    g_saveSlot.uGameCompleteCount = 1;
    EXPECT_EQ(Make(Platter::kKind_Chicken, 0, {{"LOOTDROP", "CARROT"}})->GetKind(), int32(Platter::kKind_Bomb));
    EXPECT_EQ(Make(Platter::kKind_ChickenMagic)->GetKind(), int32(Platter::kKind_ChickenMagic));
    EXPECT_EQ(Make(Platter::kKind_HealthUpgrade, 1)->GetKind(), int32(Platter::kKind_HealthUpgrade))
        << "the variant keeps its loot";
}

TEST_F(PlatterTest, AHitAfterTheDropDropsNothingMore) {
    Platter* platter = Make(Platter::kKind_Chicken);
    platter->DropLoot(true);
    ASSERT_EQ(Items().size(), 1u);
    tbActor* item = nullptr;
    m_screen->Env().FindActorsByType(1, &item, Pickup::kTypeKey);
    EXPECT_FLOAT_EQ(static_cast<Pickup*>(item)->GetCollectDelay(), Platter::kItemRest) << "held a moment";
    platter->DropLoot(true);
    Break(platter);
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(PlatterTest, TheKingsStabUnscrewsTheLidAndTheLootComesOutAtOnce) {
    ObjectTestHero* king = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, 0.0f, 0.0f), 0, kKingCharacter);
    StruckObjectKit::AddSolid(&m_screen->Env(), -20.0f, 20.0f, -1.0f);
    Platter* platter = Make(Platter::kKind_Apple);
    AttackSpec spec;
    spec.type = 4;
    spec.attacker = king;
    spec.player = 0;
    platter->GetCombat().ReceiveHit(Attack(spec), 0);
    ASSERT_EQ(Items().size(), 1u) << "at once";
    EXPECT_TRUE(platter->IsUnscrewing());
    EXPECT_TRUE(platter->GetCombat().IsDead());
    std::vector<tbActor*> found(1, nullptr);
    m_screen->Env().FindActorsByType(1, found.data(), Pickup::kTypeKey);
    EXPECT_LT(static_cast<Pickup*>(found[0])->GetCollectDelay(), Platter::kItemRest)
        << "the king's food is not held back";
    const tbActorWatch watch(platter);
    f32 t = 0.0f;
    for (; t < 2.0f && !watch.IsLeaving(); t += kFrame) {
        m_screen->Frame(kFrame);
        if (t < 0.9f && !watch.IsLeaving()) {
            EXPECT_TRUE(platter->GetPlate()->IsVisible());
            EXPECT_TRUE(platter->GetLid()->IsPlaying("lidUnscrew"));
        }
    }
    EXPECT_NEAR(t, Platter::kUnscrewSeconds, 3.0f * kFrame);
    EXPECT_EQ(Items().size(), 1u) << "nothing more when it opens";

    // Anyone else's stab only knocks the lid: the loot waits for a breaking blow and is held.
    Platter* plain = Make(Platter::kKind_Apple, 0, {}, tbVector3(6.0f, 0.0f, 0.0f));
    const tbActorWatch plainWatch(plain);
    AttackData stab = Attack(4);
    plain->GetCombat().ReceiveHit(stab, 0);
    m_screen->Frame(kFrame);
    EXPECT_FALSE(plainWatch.IsLeaving());
    Break(plain);
    EXPECT_TRUE(plainWatch.IsLeaving());
}

TEST_F(PlatterTest, TheTargetBonusScoresOnlyInTheTargetModeAndForAPlayer) {
    // Outside the target mode, or with no player to score it, the bonus scores nothing.
    Platter* outside = Make(Platter::kKind_TargetBonus);
    AttackSpec spec;
    spec.type = 3;
    spec.player = 0;
    outside->GetCombat().ReceiveHit(Attack(spec), 0);
    m_screen->Frame(kFrame);
    EXPECT_EQ(m_screen->Env().CountActorsByType(NumberEffect::kTypeKey), 0u);

    BattleTargetManager mode;
    Platter* nobody = Make(Platter::kKind_TargetBonus);
    nobody->GetCombat().ReceiveHit(Attack(3), 0);
    m_screen->Frame(kFrame);
    EXPECT_EQ(m_screen->Env().CountActorsByType(NumberEffect::kTypeKey), 0u);
    Platter* scored = Make(Platter::kKind_TargetBonus);
    scored->GetCombat().ReceiveHit(Attack(spec), 0);
    m_screen->Frame(kFrame);
    EXPECT_EQ(m_screen->Env().CountActorsByType(NumberEffect::kTypeKey), 1u) << "50 shown over the platter";
    EXPECT_EQ(mode.GetBonusCount(0), 1) << "the manager counts the player's bonus";
    EXPECT_EQ(mode.GetScore(0), Platter::kTargetBonus);
    EXPECT_EQ(mode.GetScore(1), 0);

    // The mode's platters fall, and leave once they are out of sight below.
    Platter* falling = Make(Platter::kKind_Apple);
    const tbActorWatch watch(falling);
    const f32 y = falling->GetPosition().y;
    m_screen->Frame(kFrame);
    EXPECT_LT(falling->GetPosition().y, y) << "it falls";
    StruckObjectKit::RunFor(*m_screen, 3.0f);
    EXPECT_TRUE(watch.IsLeaving());
    g_targetPracticeManager = nullptr;
}

}  // namespace

}  // namespace PlatterTests
