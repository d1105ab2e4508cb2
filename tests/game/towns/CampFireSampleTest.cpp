// The sample dream-sequence level run as the game runs it: from the village the heroes rest and
// walk off into the next game state; from the plains they dream, the figure falls, and the level
// ends the same way once they wake.
#include <gtest/gtest.h>

#include <vector>

#include "DigTestKit.h"
#include "SampleGameTest.h"
#include "StatePath.h"
#include "anim/tbParticleSystem.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "menus/TitleBanner.h"
#include "heroes/RidizoZedove.h"
#include "objects/FireBury.h"
#include "towns/CampFire.h"
#include "towns/VovaNPC.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace CampFireSampleTests {

namespace {

using C = CampFire;

class CampFireSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
    }
    static C* Scene() { return Screen() ? static_cast<C*>(Screen()->FindActorByType(C::kTypeKey)) : nullptr; }
    /// Frames until the scene reaches `state` or the level ends; `each` runs before every frame.
    template <class Each>
    void PlayTo(int32 state, int32 frames, Each&& each) {
        for (int32 i = 0; i < frames && Scene() && Scene()->GetState() != state; ++i) {
            each();
            StepFrames(1);
            if (Scene()) StatePath::Note(m_path, Scene()->GetState());
        }
    }
    /// Walks the first hero out of the room and runs until the game state changes.
    void WalkOff() {
        tbActor* hero = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
        ASSERT_NE(hero, nullptr);
        hero->SetPosition(tbVector3(Scene()->GetExitShape().GetMax().x + 1.0f, hero->GetPosition().y, 0.0f));
        for (int32 i = 0; i < 600 && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE; ++i) StepFrames(1);
        EXPECT_NE(tbGameFlow::GetState(), GAMESTATE_DREAM_SEQUENCE) << StatePath::Text(m_path);
    }
    /// Wakes the first hero and walks him out of the room with the keys, as a player would:
    /// the arrows only shake a sleeper, the banner names the jump that wakes him.
    void WakeAndWalkOffWithTheKeys() {
        constexpr int32 kRightKey = 79, kJumpKey = 14;  // SDL_SCANCODE_RIGHT, SDL_SCANCODE_K
        ASSERT_NE(Scene()->GetTitleBanner(), nullptr) << "nothing tells the sleeper which key wakes him";
        EXPECT_STREQ(Scene()->GetTitleBanner()->GetTitle(), "Jump (K or Space) to wake up");
        // The banner keeps coming back while he sleeps.
        for (int32 i = 0; i < 60 * 5; ++i) Frame();
        ASSERT_NE(Scene()->GetTitleBanner(), nullptr);
        Press(kJumpKey);
        m_input.Key(kRightKey, true);
        for (int32 i = 0; i < 60 * 30 && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE; ++i) {
            Frame();
            if (i == 60 * 3 && Scene()) {
                EXPECT_EQ(Scene()->GetTitleBanner(), nullptr) << "awake, he needs no banner";
            }
        }
        m_input.Key(kRightKey, false);
        EXPECT_NE(tbGameFlow::GetState(), GAMESTATE_DREAM_SEQUENCE) << StatePath::Text(m_path);
    }
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(CampFireSampleTest, FromTheVillageTheHeroesRestAndWalkOn) {
    Enter(GAMESTATE_VILLAGE, 60);
    Enter(GAMESTATE_DREAM_SEQUENCE, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_DREAM_SEQUENCE);
    C* fire = Scene();
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->GetFirePit(), nullptr);
    ASSERT_NE(VovaNPC::s_instance, nullptr);
    EXPECT_EQ(VovaNPC::s_instance->GetState(), VovaNPC::kState_Passive) << "the camp fire's Vova only stands by";
    // The dream's layers stay hidden through a rest.
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 dream = layers->GetLayerIndex("PF_DREAM");
    ASSERT_GE(dream, 0);
    EXPECT_FALSE(layers->IsLayerVisible(dream));
    PlayTo(C::kState_Leave, 60 * 20, [] {});
    ASSERT_EQ(Scene()->GetState(), C::kState_Leave) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {C::kState_Doze, C::kState_LongFade, C::kState_FadeIn}));
    EXPECT_FALSE(layers->IsLayerVisible(dream));
    // Woken, the pit lies as ashes; once it has settled a breaker digs it out at once.
    FireBury* pit = fire->GetFirePit();
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->GetState(), FireBury::kState_Day);
    StepFrames(FireBury::kDaySettleUpdates + 1);
    const int32 before = DigTestKit::GemTotal(*Screen());
    EXPECT_NE(pit->GetCombat().ReceiveHit(DigTestKit::Hit(DigObject::kAttack_Explosion, DigObject::kHitFlag_Breaks), 0),
              0u);
    StepFrames(2);
    EXPECT_GE(pit->GetMoneyDropped(), 150u);
    EXPECT_EQ(DigTestKit::GemTotal(*Screen()) - before, int32(pit->GetMoneyDropped()));
    WakeAndWalkOffWithTheKeys();
}

TEST_F(CampFireSampleTest, FromThePlainsTheyDreamAndWake) {
    Enter(GAMESTATE_PLAINS, 60);
    Enter(GAMESTATE_DREAM_SEQUENCE, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_DREAM_SEQUENCE);
    ASSERT_NE(Scene(), nullptr);
    ASSERT_NE(Scene()->GetFigure(), nullptr);
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    const int32 dream = layers ? layers->GetLayerIndex("BG_DREAM") : -1;
    ASSERT_GE(dream, 0);
    bool dreamShown = false, restFlagWhileWaiting = false, starsRose = false;
    int32 effectsBeforeStars = -1;
    PlayTo(C::kState_Leave, 60 * 60, [&] {
        dreamShown = dreamShown || layers->IsLayerVisible(dream);
        if (!Scene()->HasStars() && !starsRose) effectsBeforeStars = Screen()->GetParticleSystem()->GetEffectCount();
        starsRose = starsRose || Scene()->HasStars();
        if (Scene()->GetState() == C::kState_Wait) restFlagWhileWaiting = World()->IsInventoryForced();
    });
    ASSERT_EQ(Scene()->GetState(), C::kState_Leave) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {C::kState_DreamPan, C::kState_StarsRise, C::kState_Wait,
                                            C::kState_SlowCatch, C::kState_Flash, C::kState_WakeFlash}))
        << StatePath::Text(m_path);
    EXPECT_TRUE(dreamShown);
    EXPECT_TRUE(restFlagWhileWaiting) << "a tonic may be drunk while the heroes wait in the dream";
    EXPECT_FALSE(World()->IsInventoryForced()) << "awake, the rest is over";
    EXPECT_FALSE(layers->IsLayerVisible(dream)) << "awake, the dream is hidden again";
    EXPECT_TRUE(starsRose);
    // Left over, the dream's stars would hang over the woken camp and its wake-up banner.
    EXPECT_FALSE(Scene()->HasStars());
    StepFrames(1);
    EXPECT_EQ(Screen()->GetParticleSystem()->GetEffectCount(), effectsBeforeStars) << "the stars stay on screen";
    tbLevel* level = Screen()->GetLevel();
    const int32 floor = level ? level->FindLayerIndex("collision_hard1") : -1;
    ASSERT_GE(floor, 0);
    ASSERT_GT(level->GetLayerBodyCount(floor), 0u);
    uint32 category = 1, mask = 1;
    level->GetLayerBodies(floor)[0]->GetCollisionFilter(category, mask);
    EXPECT_EQ(category | mask, 0u) << "the dream's floor is gone";
    WalkOff();
}

// In the alchemist's campaign the visitor robs the chest and the level ends into the village.
TEST_F(CampFireSampleTest, TheAlchemistsNightEndsInTheVillage) {
    g_saveSlot.uPlayerType = 1;
    Enter(GAMESTATE_VILLAGE, 60);
    Enter(GAMESTATE_DREAM_SEQUENCE, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_DREAM_SEQUENCE);
    ASSERT_NE(Scene(), nullptr);
    ASSERT_NE(Scene()->GetVisitor(), nullptr);
    for (int32 i = 0; i < 60 * 60 && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE; ++i) {
        if (Scene()) StatePath::Note(m_path, Scene()->GetState());
        if (IsLineTyped())
            Press(kConfirmKey);
        else
            StepFrames(1);
    }
    EXPECT_TRUE(StatePath::InOrder(m_path, {C::kState_VisitorWalksIn, C::kState_FirstTalk, C::kState_Rummage,
                                            C::kState_SecondTalk, C::kState_VisitorLeaves}))
        << StatePath::Text(m_path);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_VILLAGE);
    g_saveSlot.uPlayerType = 0;
}

}  // namespace CampFireSampleTests
