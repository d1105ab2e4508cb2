// Secret dirt tiles: the hit rules by kind and attacker, a 2 x 2 block clearing its four cells
// in every layer, chain strikes kept to their "ID", the crumble loop shared by tiles breaking
// together, and a tile with no valid layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/gkEnv.h"
#include "objects/SecretJingle.h"
#include "objects/SecretPFDirt.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"

namespace SecretPFDirtTests {

namespace {

// The tile value the test layers are drawn with.
constexpr uint16 kDirtTile = 0x8001;

class SecretPFDirtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Env().CreateLevelComponents();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    SecretPFDirt* Make(ObjectTestScreen::Properties properties, const tbVector3& at,
                       int32 type = SecretPFDirt::kTypeKey) {
        auto* tile = new SecretPFDirt(&m_screen->Env(), m_screen->MakePoint(properties, at), at, type);
        m_screen->AddToScreen(tile);
        return tile;
    }
    /// Puts a tile in the layer's cell and says what was there.
    uint16 Swap(const char* layer, f32 x, f32 y, uint16 value) {
        return m_screen->Layers().SetTile(m_screen->Layer(layer), x, y, 0.0f, value, false);
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) m_screen->Frame(kFrame);
    }
    static AttackData Attack(int32 type, tbActor* attacker = nullptr, uint32 flags = 0) {
        AttackDef def;
        def.m_type = type;
        def.m_pAttacker = attacker;
        def.m_flags = flags;
        return AttackData(def);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(SecretPFDirtTest, TheHitRulesGoByKindAndAttacker) {
    SecretPFDirt* plain = Make({{"LAYER", "PF_MAIN"}}, tbVector3(0.0f, 0.0f, 0.0f));
    SecretPFDirt* barrel = Make({{"LAYER", "PF_MAIN"}, {"BARREL", ""}}, tbVector3(4.0f, 0.0f, 0.0f));
    SecretPFDirt* cannon = Make({{"LAYER", "PF_MAIN"}, {"CANNON", ""}, {"NOPLAYER", ""}}, tbVector3(8.0f, 0.0f, 0.0f));
    SecretPFDirt* dirt = Make({{"LAYER", "PF_MAIN"}, {"DIRT", ""}}, tbVector3(12.0f, 0.0f, 0.0f));
    SecretPFDirt* pbomb = Make({{"LAYER", "PF_MAIN"}, {"PBOMB", ""}}, tbVector3(16.0f, 0.0f, 0.0f));
    tbActor barrelActor(&m_screen->Env(), nullptr), cannonball(&m_screen->Env(), nullptr),
        pbombActor(&m_screen->Env(), nullptr);
    barrelActor.SetTypeKey(217);
    cannonball.SetTypeKey(43);
    pbombActor.SetTypeKey(282);
    EXPECT_EQ(barrel->GetKind(), SecretPFDirt::kKind_Barrel | SecretPFDirt::kKind_NoPlayer);
    EXPECT_EQ(cannon->GetKind(), SecretPFDirt::kKind_Cannon) << "a cannon's tile takes \"NOPLAYER\" away";
    const struct {
        SecretPFDirt* tile;
        AttackData attack;
        uint32 flags;
        const char* what;
    } cases[] = {
        {plain, Attack(1), SecretPFDirt::kHit, "a plain strike"},
        {plain, Attack(28), 0, "attack type 28"},
        {plain, Attack(43), 0, "attack type 43"},
        {plain, Attack(2), 0, "a light slash"},
        {plain, Attack(2, nullptr, 0x4000000), SecretPFDirt::kHit, "a heavy slash"},
        {plain, Attack(10), 0, "attack type 10"},
        {barrel, Attack(1), 0, "a player's strike on a barrel's tile"},
        {barrel, Attack(19, &barrelActor), SecretPFDirt::kHit, "the barrel's blast"},
        {cannon, Attack(19, &cannonball), SecretPFDirt::kHit, "the cannonball"},
        {cannon, Attack(19, &barrelActor), SecretPFDirt::kHit, "cannon tiles are open to other strikes"},
        {barrel, Attack(19, &cannonball), 0, "a cannonball on a barrel's tile"},
        {dirt, Attack(1), 0, "dirt breaks only by a neighbour"},
        {dirt, Attack(7, plain), SecretPFDirt::kHit, "a neighbouring tile's strike"},
        {pbomb, Attack(1), 0, "a plain strike on a bomb tile"},
        {pbomb, Attack(19, &pbombActor), SecretPFDirt::kHit, "the bomb"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.tile->GetHitFlags(c.attack), c.flags) << c.what;
}

TEST_F(SecretPFDirtTest, AChainStrikeKeepsToItsId) {
    SecretPFDirt* three = Make({{"LAYER", "PF_MAIN"}, {"ID", "3"}}, tbVector3(0.0f, 0.0f, 0.0f));
    SecretPFDirt* five = Make({{"LAYER", "PF_MAIN"}, {"ID", "5"}}, tbVector3(4.0f, 0.0f, 0.0f));
    SecretPFDirt* otherThree = Make({{"LAYER", "PF_MAIN"}, {"ID", "3"}}, tbVector3(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(three->GetHitFlags(Attack(7, five)), 0u);
    EXPECT_EQ(three->GetHitFlags(Attack(7, otherThree)), SecretPFDirt::kHit);
}

TEST_F(SecretPFDirtTest, ABlockClearsItsFourCellsInEveryLayerAndStaysGone) {
    // On a tile's lower edge, as a level places it: the tile stands 0.8 higher, at the cell's centre.
    const tbVector3 at(-12.0f, 1.6f, 0.0f);
    const f32 top = at.y + 0.8f;
    for (const char* layer : {"PF_MAIN", "PF_SECRET"}) {
        for (int32 i = 0; i < 3; ++i) {
            for (int32 j = 0; j < 3; ++j) Swap(layer, at.x + 1.6f * i, top - 1.6f * j, kDirtTile);
        }
    }
    SecretPFDirt* block = Make({{"LAYER", "PF_MAIN"}, {"LAYER2", "PF_SECRET"}}, at, SecretPFDirt::kBlockTypeKey);
    tbSpawnPoint* point = block->GetSpawnPoint();
    const tbActorWatch watch(block);
    Run(1);
    block->OnKilled(Attack(1));
    EXPECT_TRUE(block->IsBroken());
    EXPECT_TRUE(point->IsRemoved());
    EXPECT_EQ(point->GetPersistMode(), 1u);
    for (const char* layer : {"PF_MAIN", "PF_SECRET"}) {
        for (int32 i = 0; i < 3; ++i) {
            for (int32 j = 0; j < 3; ++j) {
                const bool inBlock = i < 2 && j < 2;
                EXPECT_EQ(Swap(layer, at.x + 1.6f * i, top - 1.6f * j, kDirtTile), inBlock ? 0 : kDirtTile)
                    << layer << " " << i << "," << j;
            }
        }
    }
    Run(20);
    EXPECT_TRUE(watch.IsDeleted()) << "gone once its break time has run";
}

TEST_F(SecretPFDirtTest, TilesBreakingTogetherShareOneCrumbleLoopAndItsEnd) {
    SecretPFDirt* tiles[3];
    for (int32 i = 0; i < 3; ++i) tiles[i] = Make({{"LAYER", "PF_MAIN"}}, tbVector3(1.6f * i, 0.0f, 0.0f));
    SecretPFDirt* unbroken = Make({{"LAYER", "PF_MAIN"}}, tbVector3(30.0f, 0.0f, 0.0f));
    Run(1);
    ObjectSoundLog::Clear();
    for (SecretPFDirt* tile : tiles) tile->OnKilled(Attack(1));
    EXPECT_EQ(SecretPFDirt::GetCrumbleCount(), 3);
    EXPECT_EQ(ObjectSoundLog::Count(SecretPFDirt::kSoundCrumble), 1) << "one loop for the three";
    // A tile removed unbroken never lowers the count.
    unbroken->SetFlag(tbActor::kFlag_DestroyPending);
    Run(1);
    EXPECT_EQ(SecretPFDirt::GetCrumbleCount(), 3);
    EXPECT_EQ(ObjectSoundLog::Count(SecretPFDirt::kSoundCrumbleEnd), 0);
    Run(20);
    EXPECT_EQ(SecretPFDirt::GetCrumbleCount(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(SecretPFDirt::kSoundCrumbleEnd), 1) << "after the last one is gone";
}

TEST_F(SecretPFDirtTest, ATileWithNoValidLayerRemovesItself) {
    SecretPFDirt* tile = Make({{"LAYER", "NO_SUCH_LAYER"}}, tbVector3());
    EXPECT_LT(tile->GetLayer(0), 0);
    EXPECT_TRUE(tile->IsDestroyPending());
}

TEST_F(SecretPFDirtTest, ASecretJingleHeardOnceStaysSilentWhenItsRoomIsEnteredAgain) {
    tbSpawnPoint* point = m_screen->MakePoint({});
    auto* first = new SecretJingle(&m_screen->Env(), point, tbVector3());
    m_screen->AddToScreen(first);
    ObjectSoundLog::Clear();
    Run(10);
    EXPECT_EQ(ObjectSoundLog::Count(SecretJingle::kSoundJingle), 0) << "a moment after the room opens";
    Run(10);
    EXPECT_EQ(ObjectSoundLog::Count(SecretJingle::kSoundJingle), 2) << "the jingle and its echo";
    EXPECT_GT(point->GetKeptValue(0), 0.0f);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    Run(1);
    auto* again = new SecretJingle(&m_screen->Env(), point, tbVector3());
    m_screen->AddToScreen(again);
    Run(30);
    EXPECT_EQ(ObjectSoundLog::Count(SecretJingle::kSoundJingle), 2);
}

}  // namespace

}  // namespace SecretPFDirtTests
