// The block object: its answers to attacks by kind, state, attack type, flags, origin and hero;
// where each variant and mode stands and what body it gets; breaking, the money poof of an
// owning spawn point and the respawn that waits while something overlaps; the double-dig crack,
// the one-way shake, the leaf's rider, the bubble's co-op rule; the puyo loop's shared count and
// the once-a-frame break sounds; goo spreading through hot blocks and lava turning goo hot; a
// fishing hook that strikes a devove block reeling its line in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BlockTestKit.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "effects/EffectHooks.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "game/FishingLinks.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "objects/BlockHooks.h"
#include "objects/BlockObject.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/PickupHooks.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace BlockObjectTests {

namespace {

using Kind = BlockObject::Kind;
using BlockTestKit::RunFor;

AttackData Attack(int32 type, uint64 flags = 0, const tbVector3& origin = tbVector3(), tbActor* attacker = nullptr,
                  int32 player = -1) {
    AttackData attack;
    attack.SetType(type);
    attack.SetDamage(1.0f);
    attack.SetKnockbackDir(tbVector3(1.0f, 1.0f, 0.0f));
    attack.SetFlags(flags);
    attack.SetOrigin(origin);
    attack.SetAttacker(attacker);
    attack.SetPlayerIndex(player);
    return attack;
}

class BlockObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        BlockObject::ResetPuyoLoopCount();
        BlockTestKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
        BlockObject::ResetPuyoLoopCount();
    }
    BlockObject* Make(int32 kind, int32 variant = 0, const ObjectTestScreen::Properties* keys = nullptr,
                      const tbVector3& at = tbVector3(), uint32 dynamic = 0) {
        tbSpawnPoint* point = keys ? m_screen->MakePoint(*keys, at) : nullptr;
        BlockObject::Def def;
        def.kind = kind;
        def.variant = variant;
        def.dynamicMode = dynamic;
        auto* block = new BlockObject(&m_screen->Env(), point, at, def);
        m_screen->Env().AddActor(block);
        m_screen->Frame();
        return block;
    }
    tbActor* Attacker(int32 typeKey) {
        auto* actor = new tbActor(&m_screen->Env(), nullptr);
        actor->SetTypeKey(typeKey);
        actor->SetCullMode(0);
        m_screen->Env().AddActor(actor);
        return actor;
    }
    /// The whole hit through the block's combat core, as the registry gives it.
    /// Without the lethal bit the core adds to a killing hit.
    uint32 Strike(BlockObject* block, const AttackData& attack) {
        return block->GetCombat()->ReceiveHit(attack, 0) & ~uint32(0x200);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BlockObjectTest, HitAnswersByKindStateAttackFlagsAndHero) {
    tbActor* lava = Attacker(65);
    tbActor* bossShot = Attacker(168);
    tbActor* secretDirt = Attacker(162);
    const struct Case {
        int32 kind, variant, type;
        uint64 flags;
        tbActor* attacker;
        int32 player;
        uint32 heroType;
        uint32 answer;
    } cases[] = {
        {Kind::kKind_Dirt, 0, 18, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Dirt, 0, 29, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Dirt, 0, 28, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Slash, 0, 28, 0, nullptr, -1, 0, 0xA1},
        {Kind::kKind_Dirt, 0, 13, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Puyo, 0, 13, 0, nullptr, -1, 0, 0xA1},
        {Kind::kKind_Dirt, 0, 5, 1ull << 32, nullptr, -1, 0, 0},
        {Kind::kKind_Dirt, 0, 2, 0, nullptr, -1, 0, 2},
        {Kind::kKind_Dirt, 0, 2, 0x2000, nullptr, -1, 0, 0xA1},
        {Kind::kKind_Bubble, 0, 2, 0x2000, nullptr, -1, 0, 2},
        {Kind::kKind_Dirt, 0, 10, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Dirt, 0, 5, 0, secretDirt, -1, 0, 0},
        {Kind::kKind_Bubble, 0, 4, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Mud, 1, 5, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Sand, 0, 5, 0, nullptr, -1, 0, 0x81},
        {Kind::kKind_Tower, 1, 34, 0, nullptr, -1, 0, 0xA1},
        {Kind::kKind_Tower, 1, 30, 0, nullptr, -1, 0, 0x81},
        {Kind::kKind_Tower, 1, 5, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Leaf, 0, 5, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Dirt, 0, 5, 0, nullptr, -1, 0, 0xA1},
        {Kind::kKind_DoubleDig, 0, 5, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_DoubleDig, 0, 5, 0, nullptr, -1, 3, 0x200021},
        {Kind::kKind_Bubble, 0, 5, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_Goo, 0, 5, 0, nullptr, -1, 0, 0xA1},
        {Kind::kKind_Bomb, 0, 7, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_Bomb, 0, 5, 0, nullptr, -1, 0, 6},
        {Kind::kKind_Obsidian, 0, 7, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Hot, 0, 7, 0, nullptr, -1, 0, 0},
        {Kind::kKind_TowerNoClimb, 0, 7, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Hesmalin, 1, 5, 0, bossShot, -1, 0, 1},
        // Devove blocks: the big one (still forming) answers the heroes' moves, the small
        // ones only blasts.
        {Kind::kKind_Devove, 0, 4, 0, nullptr, -1, 0, 0x42},
        {Kind::kKind_Devove, 0, 14, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_Devove, 0, 5, 0, nullptr, -1, 0, 6},
        {Kind::kKind_Devove, 0, 26, 0, nullptr, -1, 0, 10},
        {Kind::kKind_Devove, 0, 7, 0, nullptr, -1, 0, 0},
        {Kind::kKind_Devove, 1, 7, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_Devove, 1, 7, 0, nullptr, 0, 0, 0},
        {Kind::kKind_Devove, 1, 19, 0, nullptr, -1, 0, 0},
        {Kind::kKind_DevoveDark, 1, 19, 0, nullptr, -1, 0, 0x21},
        {Kind::kKind_DevoveGuarded, 1, 7, 0, nullptr, 0, 1, 0},
        {Kind::kKind_DevoveGuarded, 1, 7, 0, nullptr, -1, 1, 0x21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant << " type " << c.type);
        g_saveSlot.uPlayerType = c.heroType;
        BlockObject* block = Make(c.kind, c.variant);
        EXPECT_EQ(block->GetHitFlags(Attack(c.type, c.flags, tbVector3(), c.attacker, c.player)), c.answer);
        block->SetFlag(tbActor::kFlag_DestroyPending);
    }
    g_saveSlot.uPlayerType = 0;

    // Blocks that are breaking or forming let everything pass.
    BlockObject* wizard = Make(Kind::kKind_WizardDirt);
    EXPECT_EQ(wizard->GetState(), BlockObject::kState_Form);
    EXPECT_EQ(wizard->GetHitFlags(Attack(5)), 0u);
    BlockObject* dirt = Make(Kind::kKind_Dirt);
    dirt->RequestBreak(false);
    m_screen->Frame();
    EXPECT_EQ(dirt->GetHitFlags(Attack(5)), 0u);

    // A lava drop turns goo hot at once.
    BlockObject* goo = Make(Kind::kKind_Goo);
    EXPECT_EQ(goo->GetHitFlags(Attack(5, 0, tbVector3(), lava)), 0u);
    EXPECT_EQ(goo->GetKind(), Kind::kKind_Hot);
    EXPECT_EQ(goo->GetTypeKey(), BlockObject::kTypeKey_Hot);
}

TEST_F(BlockObjectTest, TheOneWayBlockBreaksOnlyFromItsOpenSide) {
    // A big block from the spawn position (0, 0) stands at (0.8, 1.6) with half extents 1.6.
    const struct {
        const char* dir;
        tbVector3 origin;
        uint32 answer;
    } cases[] = {{"1", {0.8f, 3.5f, 0}, 0x21},  {"1", {0.8f, 0.0f, 0}, 2},    {"3", {0.8f, 3.5f, 0}, 0},
                 {"3", {-1.0f, 1.6f, 0}, 0x21}, {"3", {2.6f, 1.6f, 0}, 2},    {"4", {2.6f, 1.6f, 0}, 0x21},
                 {"4", {0.8f, 3.5f, 0}, 0},     {"0", {0.8f, -5.0f, 0}, 0x21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIR " << c.dir << " from " << c.origin.x << ", " << c.origin.y);
        const ObjectTestScreen::Properties keys = {{"DIR", c.dir}};
        BlockObject* block = Make(Kind::kKind_OneWay, 0, &keys);
        EXPECT_EQ(block->GetHitFlags(Attack(5, 0, c.origin)), c.answer);
        block->SetFlag(tbActor::kFlag_DestroyPending);
    }

    // Struck from below, an "up" block shakes for 0.1 s and stays.
    const ObjectTestScreen::Properties up = {{"DIR", "1"}};
    BlockObject* block = Make(Kind::kKind_OneWay, 0, &up);
    EXPECT_TRUE(block->GetAnim()->IsPlaying("up"));
    AttackData below = Attack(5, 0, tbVector3(0.8f, 0.0f, 0.0f));
    below.SetInvulnerableTime(0.5f);
    EXPECT_EQ(Strike(block, below), 2u);
    m_screen->Frame();
    EXPECT_EQ(block->GetState(), BlockObject::kState_Cracked);
    m_screen->Frame();
    EXPECT_NE(block->GetAnim()->GetOffset().x, 0.0f) << "shaking along the hit";
    ASSERT_NE(block->GetCombat()->GetDefenseShape(), nullptr);
    EXPECT_TRUE(block->GetCombat()->GetDefenseShape()->GetFlags() & CombatShape::kFlag_Frozen)
        << "its guard holds still while it shakes";
    RunFor(*m_screen, 0.12f);
    EXPECT_EQ(block->GetState(), BlockObject::kState_Solid);
    EXPECT_EQ(block->GetAnim()->GetOffset().x, 0.0f);
    EXPECT_FALSE(block->GetCombat()->GetDefenseShape()->GetFlags() & CombatShape::kFlag_Frozen)
        << "the shake over, its guard follows the block again";
    EXPECT_FALSE(block->IsDestroyPending());
}

TEST_F(BlockObjectTest, EachVariantAndModeStandsOnItsOwnBody) {
    const struct {
        int32 kind, variant;
        uint32 dynamic;
        tbVector3 position;
        f32 half;
        bool character, sensor;
        uint32 category;
    } cases[] = {
        {Kind::kKind_Dirt, 0, 0, {0.8f, 1.6f, 0}, 1.6f, false, false, 0x8000},
        {Kind::kKind_Dirt, 1, 0, {0.0f, 0.8f, 0}, 0.8f, false, false, 0x8000},
        {Kind::kKind_Goo, 1, 0, {0.0f, 0.8f, 0}, 0.8f, false, false, 0x8200},
        {Kind::kKind_Hot, 0, 0, {0.8f, 1.6f, 0}, 1.6f, false, false, 0x88000},
        {Kind::kKind_Obsidian, 0, 0, {0.8f, 1.607f, 0}, 1.5995f, true, true, 0x9000},
        {Kind::kKind_Dirt, 0, 1, {0.8f, 1.607f, 0}, 1.5995f, true, false, 0x9000},
        {Kind::kKind_Goo, 1, 2, {0.0f, 0.807f, 0}, 0.7995f, true, false, 0x9200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant << " mode " << c.dynamic);
        BlockObject::Def def;
        def.kind = c.kind;
        def.variant = c.variant;
        def.dynamicMode = c.dynamic;
        auto* block = new BlockObject(&m_screen->Env(), nullptr, tbVector3(), def);
        m_screen->Env().AddActor(block);
        EXPECT_NEAR(block->GetPosition().x, c.position.x, 1e-4f);
        EXPECT_NEAR(block->GetPosition().y, c.position.y, 1e-4f);
        ASSERT_NE(block->GetBody(), nullptr);
        // The physics answers a body's half extents with its broad-phase margin.
        EXPECT_NEAR(block->GetBody()->GetHalfExtents().x, c.half + 0.102f, 1e-3f);
        EXPECT_EQ(tbPhysicsCharacterBox2D::IsCharacter(block->GetBody()), c.character);
        EXPECT_EQ(block->GetSensor() != nullptr, c.sensor);
        EXPECT_EQ(block->GetBody()->GetCategoryBits(), c.category);
        EXPECT_NEAR(block->GetTopY(), c.position.y + (c.variant ? 0.8f : 1.6f), 1e-4f);
        block->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    // The boss's blocks collide with nothing until they form, and placed ones wait for it.
    const ObjectTestScreen::Properties none;
    BlockObject* placed = Make(Kind::kKind_Tower, 0, &none);
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(placed->GetState(), -1);
    EXPECT_EQ(placed->GetTypeKey(), BlockObject::kTypeKey_Hesmalin);
    EXPECT_EQ(placed->GetBody()->GetMaskBits(), 0u);
    BlockObject* made = Make(Kind::kKind_Tower, 0);
    EXPECT_EQ(made->GetState(), BlockObject::kState_Form);
}

TEST_F(BlockObjectTest, ABrokenBlockIsGoneUnlessItRespawnsWhenItsPlaceIsFree) {
    const ObjectTestScreen::Properties respawn = {{"respawn", "1"}};
    BlockObject* block = Make(Kind::kKind_Dirt, 1, &respawn);
    tbSpawnPoint* point = block->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(block->GetRespawnTime(), 1.0f);
    EXPECT_EQ(Strike(block, Attack(5)), 0xA1u);
    m_screen->Frame();
    EXPECT_EQ(block->GetState(), BlockObject::kState_Break);
    EXPECT_EQ(block->GetBreakCause(), BlockObject::kBreak_Hit);
    EXPECT_TRUE(point->IsRemoved()) << "gone for the visit";
    EXPECT_EQ(block->GetSpawnPoint(), nullptr);
    uint32 category = 1, mask = 1;
    block->GetBody()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category | mask, 0u);
    RunFor(*m_screen, 0.3f);
    EXPECT_EQ(block->GetState(), BlockObject::kState_Gone);
    EXPECT_FALSE(block->GetAnim()->IsVisible());

    // Something of a hero's category in its place keeps it waiting.
    tbActor* sitter = BlockTestKit::AddFaller(&m_screen->Env(), block->GetPosition(), 0.3f);
    BlockTestKit::BodyOf(sitter)->m_acceleration = tbVector3();
    RunFor(*m_screen, 1.5f);
    EXPECT_EQ(block->GetState(), BlockObject::kState_Gone);
    sitter->SetFlag(tbActor::kFlag_DestroyPending);
    RunFor(*m_screen, 0.1f);
    EXPECT_EQ(block->GetState(), BlockObject::kState_Reform);
    EXPECT_TRUE(block->GetAnim()->IsVisible());
    RunFor(*m_screen, 0.3f);
    EXPECT_EQ(block->GetState(), BlockObject::kState_Solid);
    EXPECT_EQ(block->GetCombat()->GetDefenseMask(), 4u);
    EXPECT_EQ(Strike(block, Attack(5)), 0xA1u) << "and it can be broken again";

    // Without a respawn time the block leaves when its break has played.
    BlockObject* plain = Make(Kind::kKind_Dirt, 1);
    plain->RequestBreak(false);
    RunFor(*m_screen, 0.2f);
    EXPECT_FALSE(plain->IsDestroyPending());
    const uint32 before = m_screen->Env().CountActorsByType(0);
    RunFor(*m_screen, 0.1f);
    EXPECT_LT(m_screen->Env().CountActorsByType(0), before);
}

TEST_F(BlockObjectTest, AnOwningSpawnPointPoofsMoneyAndTheDoubleDigBlockCracksFirst) {
    const ObjectTestScreen::Properties none;
    BlockObject* block = Make(Kind::kKind_DoubleDig, 0, &none);
    block->GetSpawnPoint()->SetHasDependants(true);
    ObjectSoundLog::Clear();
    EXPECT_EQ(Strike(block, Attack(5)), 0x21u);
    m_screen->Frame();
    EXPECT_EQ(block->GetState(), BlockObject::kState_Cracked) << "a hit of exactly 1.0 only cracks it";
    EXPECT_EQ(ObjectSoundLog::Count(BlockObject::kSound_Crack), 1);
    EXPECT_TRUE(block->GetAnim()->IsPlaying("cracked"));
    AttackData second = Attack(5);
    second.RenewId();
    EXPECT_EQ(Strike(block, second), 0xA1u);
    m_screen->Frame();
    EXPECT_EQ(block->GetState(), BlockObject::kState_Break);
    EXPECT_EQ(ObjectSoundLog::Count(113), 1);
    EXPECT_EQ(ObjectSoundLog::Count(BlockObject::kSound_MoneyPoof), 1);

    // A hit that marks its spawn point writes the breaking player there; a block made without
    // one has nowhere to write it and breaks all the same.
    const ObjectTestScreen::Properties keys;
    BlockObject* marked = Make(Kind::kKind_Dirt, 1, &keys);
    tbSpawnPoint* point = marked->GetSpawnPoint();
    marked->OnKilled(Attack(5, 0x200000, tbVector3(), nullptr, 2));
    EXPECT_EQ(point->GetKeptValue(1), 3.0f);
    BlockObject* loose = Make(Kind::kKind_Dirt, 1);
    loose->OnKilled(Attack(5, 0x200000, tbVector3(), nullptr, 0));
    m_screen->Frame();
    EXPECT_EQ(loose->GetState(), BlockObject::kState_Break);
}

TEST_F(BlockObjectTest, ThePuyoLoopIsCountedByShareAndBreakSoundsPlayOnceAFrame) {
    std::vector<BlockObject*> puyos, dirt;
    for (int32 i = 0; i < 5; ++i)
        puyos.push_back(Make(Kind::kKind_Puyo, 1, nullptr, tbVector3(-10.0f + 2.0f * f32(i), 0, 0)));
    for (int32 i = 0; i < 3; ++i)
        dirt.push_back(Make(Kind::kKind_Dirt, 1, nullptr, tbVector3(-10.0f + 2.0f * f32(i), 5, 0)));
    // One deleted unbroken gives back nothing: it took nothing.
    BlockObject* unbroken = Make(Kind::kKind_Puyo, 1, nullptr, tbVector3(10, 0, 0));
    unbroken->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(BlockObject::GetPuyoLoopCount(), 0);

    ObjectSoundLog::Clear();
    for (BlockObject* b : puyos) b->RequestBreak(false);
    for (BlockObject* b : dirt) b->RequestBreak(false);
    m_screen->Frame();
    EXPECT_EQ(BlockObject::GetPuyoLoopCount(), 5);
    EXPECT_EQ(ObjectSoundLog::Count(BlockObject::kSound_PuyoLoop), 1);
    EXPECT_EQ(ObjectSoundLog::Count(BlockObject::kSound_Land), 1) << "the dirt blocks' sound, once";
    EXPECT_TRUE(puyos[0]->HasPuyoShare());
    EXPECT_EQ(puyos[0]->GetCombat()->GetAttackMask(), 4u) << "the burst strikes";
    EXPECT_EQ(puyos[0]->GetCombat()->GetAttackData().GetType(), 13);

    puyos[0]->RequestBreak(false);
    m_screen->Frame();
    EXPECT_EQ(BlockObject::GetPuyoLoopCount(), 5) << "a breaking block is not counted twice";

    RunFor(*m_screen, 0.4f);
    EXPECT_EQ(BlockObject::GetPuyoLoopCount(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(BlockObject::kSound_PuyoLoopEnd), 1);
    BlockObject::PlayKindSound(Kind::kKind_Puyo, nullptr, true);
    EXPECT_EQ(BlockObject::GetPuyoLoopCount(), 0) << "never below 0";
}

TEST_F(BlockObjectTest, GooSpreadsThroughTouchingHotBlocksInTurn) {
    // A row of hot blocks side by side (3.2 apart, within the 0.4 margin), one set apart.
    std::vector<BlockObject*> hot;
    for (int32 i = 0; i < 4; ++i) {
        BlockObject* b = Make(Kind::kKind_Hot, 0, nullptr, tbVector3(-12.0f + 3.2f * f32(i), 0, 0));
        b->SetTypeKey(BlockObject::kTypeKey_Hot);
        hot.push_back(b);
    }
    BlockObject* apart = Make(Kind::kKind_Hot, 0, nullptr, tbVector3(8.0f, 0, 0));
    apart->SetTypeKey(BlockObject::kTypeKey_Hot);
    for (BlockObject* b : hot) {
        EXPECT_EQ(b->GetCombat()->GetAttackMask(), 1u) << "hot without water";
        EXPECT_EQ(b->GetCombat()->GetAttackData().GetType(), 7);
    }

    hot[0]->ConvertToGoo();
    m_screen->Frame();
    EXPECT_EQ(hot[0]->GetState(), BlockObject::kState_GooSplash);
    EXPECT_EQ(hot[0]->GetTypeKey(), BlockObject::kTypeKey_Goo);
    EXPECT_EQ(hot[1]->GetKind(), Kind::kKind_Hot) << "it spreads 0.1333 s after it forms";
    RunFor(*m_screen, 0.15f);
    EXPECT_EQ(hot[1]->GetKind(), Kind::kKind_Goo);
    EXPECT_EQ(hot[2]->GetKind(), Kind::kKind_Hot);
    RunFor(*m_screen, 0.5f);
    for (BlockObject* b : hot) {
        EXPECT_EQ(b->GetKind(), Kind::kKind_Goo);
        EXPECT_EQ(b->GetCombat()->GetAttackMask(), 0u);
        EXPECT_EQ(b->GetBody()->GetCategoryBits() & (BlockObject::kCategory_Goo | BlockObject::kCategory_Hot),
                  BlockObject::kCategory_Goo);
    }
    EXPECT_EQ(apart->GetKind(), Kind::kKind_Hot);
}

TEST_F(BlockObjectTest, TheBubbleBlockIsForCoopOnlyWhenItSaysSo) {
    const ObjectTestScreen::Properties coopOnly = {{"COOP_ONLY", "1"}};
    BlockObject::Def def;
    def.kind = Kind::kKind_Bubble;
    BlockObject* single = new BlockObject(&m_screen->Env(), m_screen->MakePoint(coopOnly), tbVector3(), def);
    EXPECT_TRUE(single->IsDestroyPending());
    delete single;
    g_sessionManager.SetCoop(true);
    BlockObject* coop = Make(Kind::kKind_Bubble, 0, &coopOnly);
    EXPECT_FALSE(coop->IsDestroyPending());
    g_sessionManager.SetCoop(false);
}

TEST_F(BlockObjectTest, AHookThatStrikesADevoveBlockReelsItsLineIn) {
    // The game's fishing wiring, put back afterwards for the rest of the program.
    const BlockHooks blocks = BlockHooks::Get();
    const FishingHooks fishing = FishingHooks::Get();
    const EffectHooks effects = EffectHooks::Get();
    const PickupHooks pickups = PickupHooks::Get();
    FishingLinks::Install();
    auto* hero = new tbActor(&m_screen->Env(), nullptr);
    hero->SetCullMode(0);
    m_screen->Env().AddActor(hero);
    auto* line = new FishingLine(&m_screen->Env(), hero, nullptr, tbVector3(1.0f, 1.0f, 0.0f), 0x1u, 1);
    hero->AddChild(line);
    // A line that has barely left the rod is wound back within the frame it is pulled.
    auto pulled = [line] { return line->IsReeling() || line->IsDone(); };
    m_screen->Frame();
    ASSERT_FALSE(pulled());

    // A devove block lets the hook's blow pass, but pulls back the line it came from; any
    // other attacker's blow of that kind pulls nothing.
    BlockObject* devove = Make(Kind::kKind_Devove, 1);
    EXPECT_EQ(devove->GetHitFlags(Attack(17, 0, tbVector3(), hero)), 0u);
    m_screen->Frame();
    EXPECT_FALSE(pulled());
    EXPECT_EQ(devove->GetHitFlags(Attack(17, 0, tbVector3(), line)), 0u);
    m_screen->Frame();
    EXPECT_TRUE(pulled());
    BlockHooks::Get() = blocks;
    FishingHooks::Get() = fishing;
    EffectHooks::Get() = effects;
    PickupHooks::Get() = pickups;
}

TEST_F(BlockObjectTest, TheLeafBlockCracksUnderItsRiderAndBreaksWhenItStepsOff) {
    BlockObject* leaf = Make(Kind::kKind_Leaf, 0);
    const tbVector3 top(leaf->GetPosition().x, leaf->GetTopY() + 0.6f, 0.0f);
    // A scarab never becomes its rider.
    tbActor* scarab = BlockTestKit::AddFaller(&m_screen->Env(), top, 0.5f, 37);
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(leaf->GetRider(), nullptr);
    scarab->SetFlag(tbActor::kFlag_DestroyPending);
    RunFor(*m_screen, 0.1f);

    tbActor* hero = BlockTestKit::AddFaller(&m_screen->Env(), top, 0.5f, 1);
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(leaf->GetRider(), hero);
    EXPECT_TRUE(leaf->GetAnim()->IsPlaying("crack"));
    EXPECT_EQ(leaf->GetState(), BlockObject::kState_Solid);
    hero->SetPosition(tbVector3(10.0f, 5.0f, 0.0f));
    RunFor(*m_screen, 0.1f);
    EXPECT_EQ(leaf->GetState(), BlockObject::kState_Break);
}

}  // namespace

}  // namespace BlockObjectTests
