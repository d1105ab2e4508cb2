// The alchemist's hub host's scenes played from their set-up to their end: the states each
// passes through, the stuck lever's three tries, the pillar pushed to the top, the health
// potion gift and what the ending scenes leave behind.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "VudiTestKit.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "heroes/DevoveEssence.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "objects/ChestMerchant.h"
#include "objects/PotionPillar.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace VudiScenesTests {

namespace {

constexpr uint32 kMet = VudiNPC::kDialogue_FirstMeeting;
constexpr uint32 kMetAndCamped = VudiNPC::kDialogue_FirstMeeting | VudiNPC::kDialogue_FirstCampfire;
/// The host stands here; the hero's spot at the talks and the transition pillar that carries
/// him both lie 7.8 to her right, and the camera is raised so that the pillars set him down on
/// the floor.
constexpr f32 kHostX = -14.2f, kHeroX = -6.4f, kCameraY = 8.96f;
/// The second camp fire's pillar rises at 9.6 in this view.
constexpr f32 kPillarHostX = 3.0f;

/// How a scene is set up: the game flow, the save and the host's spawn point.
struct SceneSetUp {
    int32 previous, current;
    uint64 progress;
    uint32 dialogue;
    bool above = false;
    f32 spawnValue = 0.0f;
    /// The second camp fire's pillar rises where the view puts it; the host stands so that the
    /// hero's spot lies there.
    f32 hostX = kHostX;
};

class VudiScenesTest : public VudiTest {
protected:
    VudiNPC* Enter(const SceneSetUp& s) {
        EnterStates(s.previous, s.current);
        g_saveSlot.uProgressFlags = s.progress;
        g_saveSlot.uDialogueFlags = s.dialogue;
        m_screen->MoveCamera(0.0f, kCameraY);
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(kHeroX, 0.0f, 0.0f));
        NPCEntity* npc = nullptr;
        m_host = Host(&npc, s.above, s.spawnValue, s.hostX);
        // Where the top of the second camp fire's pillar sets the hero down.
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, VudiNPC::kSurpriseHeight);
        return m_host;
    }
    /// One frame with `key` held (0 for none).
    void Frame(int32 key) {
        if (key != m_held) {
            if (m_held) m_screen->Input().Key(m_held, false);
            if (key) m_screen->Input().Key(key, true);
            m_held = key;
        }
        m_screen->Input().Frame();
        m_screen->Frame();
        if (m_trace.empty() || m_trace.back() != m_host->GetState()) m_trace.push_back(m_host->GetState());
    }
    /// Frames until `done`, at most `frames`, holding what `keyFor` names each frame.
    template <typename Done, typename Key>
    bool Play(int32 frames, Done done, Key keyFor) {
        for (int32 i = 0; i < frames && !done(); ++i) Frame(keyFor());
        Frame(0);
        return done();
    }
    template <typename Done>
    bool Play(int32 frames, Done done) {
        return Play(frames, done, [] { return 0; });
    }
    /// The host's state, and the time she has been in it.
    f32 TimeInState() const { return m_host->GetTimeInState(); }

    ObjectTestHero* m_hero = nullptr;
    VudiNPC* m_host = nullptr;
    std::vector<int32> m_trace;
    int32 m_held = 0;
};

TEST_F(VudiScenesTest, EveryScenePlaysFromItsSetUpToItsEnd) {
    using V = VudiNPC;
    const struct {
        const char* name;
        SceneSetUp setUp;
        int32 scene;
        std::vector<int32> states;
        /// The game state the scene hands over to; 0 for none (it ends in the shop).
        int32 next;
    } cases[] = {
        {"shop", {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, kMet}, V::kScene_Shop, {0, 1}, 0},
        {"shop after a camp fire", {17, GAMESTATE_VILLAGE, 0x10, kMetAndCamped}, V::kScene_Shop, {0, 3, 4, 1}, 0},
        {"first meeting",
         {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, 0},
         V::kScene_FirstMeeting,
         {2, 4, 5, 6, 7, 8, 9, 10, 1},
         0},
        {"first camp fire", {14, GAMESTATE_VILLAGE, 0, kMet}, V::kScene_FirstCampfire, {0, 2, 4, 1}, 0},
        {"second camp fire",
         {15, GAMESTATE_VILLAGE, 0x82, kMetAndCamped, false, 0.0f, kPillarHostX},
         V::kScene_SecondCampfire,
         {13, 14, 16, 17, 4, 26, 27, 1},
         0},
        {"third camp fire",
         {18, GAMESTATE_VILLAGE, 0x38, kMetAndCamped},
         V::kScene_ThirdCampfire,
         {0, 18, 19, 20, 21, 22, 4, 26, 27, 1},
         0},
        {"fenmok-ruzeze encounter",
         {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, GAMESTATE_VILLAGE, 0, kMetAndCamped},
         V::kScene_Encounter,
         {23, 24, 25, 1},
         0},
        // The gift turns the sixth camp fire into the shop scene before the essence machine.
        {"sixth camp fire",
         {19, GAMESTATE_VILLAGE, 0x144, kMetAndCamped},
         V::kScene_Shop,
         {0, 25, 26, 27, 28, 29, 1},
         0},
        {"ending start",
         {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_FLYBY_START, 0, 0},
         V::kScene_EndingStart,
         {30},
         GAMESTATE_CINEMA_ENDING_FLYBY_PR},
        {"before the credits",
         {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 0, 0},
         V::kScene_PreCredits,
         {31, 32, 33, 34, 35},
         GAMESTATE_MENU_CREDITS},
        {"after the credits",
         {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 0, 0},
         V::kScene_PostCredits,
         {36},
         GAMESTATE_MENU_SPLASH},
        {"from the catapult",
         {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, kMet, true, 1.0f},
         V::kScene_FromCatapult,
         {2, 4, 5, 6, 7, 8, 9, 10, 1},
         0},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) Restart();
        first = false;
        m_trace.clear();
        VudiNPC* host = Enter(c.setUp);
        ASSERT_NE(host, nullptr) << c.name;
        // What the player does: pushes the pillar, pulls the stuck lever left, and ends the
        // last scene with start.
        const auto key = [&] {
            switch (host->GetState()) {
                case V::kState_PushDance: return int32(SDL_SCANCODE_RIGHT);
                case V::kState_StuckLever: return int32(SDL_SCANCODE_LEFT);
                case V::kState_AfterCredits: return (TimeInState() > 18.5f && !m_held) ? int32(SDL_SCANCODE_RETURN) : 0;
                default: return 0;
            }
        };
        const auto done = [&] {
            if (c.next) return tbGameFlow::GetNextState() == c.next || tbGameFlow::GetState() == c.next;
            return m_trace.size() >= c.states.size() && host->GetState() == V::kState_Shop && m_hero->IsInputEnabled();
        };
        EXPECT_TRUE(Play(60 * 60, done, key)) << c.name << ": " << Text(m_trace);
        EXPECT_EQ(m_trace, c.states) << c.name << ": " << Text(m_trace);
        EXPECT_EQ(host->GetScene(), c.scene) << c.name;
        if (!c.next) {
            for (int32 i = 0; i < 30; ++i) Frame(0);
            EXPECT_EQ(host->GetState(), V::kState_Shop) << c.name << ": the shop stays open";
            EXPECT_TRUE(m_hero->IsInputEnabled()) << c.name;
            EXPECT_FALSE(m_screen->Camera().IsIgnoringBounds()) << c.name;
        }
    }
}

const SceneSetUp kSecondCampfire = {15, GAMESTATE_VILLAGE, 0x82, kMetAndCamped, false, 0.0f, kPillarHostX};
const SceneSetUp kThirdCampfire = {18, GAMESTATE_VILLAGE, 0x38, kMetAndCamped};

TEST_F(VudiScenesTest, TheStuckLeverTakesThreeTriesEachOnlyWhileLeftIsHeld) {
    VudiNPC* host = Enter(kThirdCampfire);
    ASSERT_TRUE(Play(60 * 20, [&] { return host->GetState() == VudiNPC::kState_StuckLever; })) << Text(m_trace);
    for (int32 tries = 0; tries < 3; ++tries) {
        // Let go, the lever stands still however long the player waits.
        for (int32 i = 0; i < 90; ++i) Frame(0);
        EXPECT_EQ(host->GetLeverTries(), tries);
        EXPECT_EQ(host->GetState(), VudiNPC::kState_StuckLever);
        EXPECT_FALSE(m_hero->IsScriptedButtonHeld(44)) << "the hero pushes only while left is held";
        // Held, the push makes the try.
        int32 frames = 0;
        for (; frames < 120 && host->GetLeverTries() == tries; ++frames) Frame(SDL_SCANCODE_LEFT);
        EXPECT_EQ(host->GetLeverTries(), tries + 1);
        // The first 0.2 s of a try count once its line is read; the rest only while pushing.
        EXPECT_GE(frames, 17) << "a try takes 0.3 s of pushing";
    }
    Frame(0);
    EXPECT_EQ(host->GetState(), VudiNPC::kState_Darkness) << "the third try puts the lights out";
}

TEST_F(VudiScenesTest, ThePillarSinksBackUnlessItIsPushedToTheTop) {
    VudiNPC* host = Enter(kSecondCampfire);
    ASSERT_TRUE(Play(60 * 5, [&] { return host->GetState() == VudiNPC::kState_PushDance; })) << Text(m_trace);
    PotionPillar* pillar = host->GetPillar(0);
    ASSERT_NE(pillar, nullptr);
    for (int32 i = 0; i < 60; ++i) Frame(0);
    EXPECT_EQ(pillar->GetRiseValue(), 0.0f) << "unpushed it stays down";
    for (int32 i = 0; i < 30; ++i) Frame(SDL_SCANCODE_RIGHT);
    const f32 pushed = pillar->GetRiseValue();
    EXPECT_GT(pushed, 0.0f);
    // A push carries it on for a second; then it slides back by a tenth of its rise a second.
    for (int32 i = 0; i < 60 + 30; ++i) Frame(0);
    const f32 top = pillar->GetRiseValue();
    EXPECT_GT(top, pushed);
    for (int32 i = 0; i < 60; ++i) Frame(0);
    EXPECT_NEAR(pillar->GetRiseValue(), top - PotionPillar::kSlideBackRate, 0.02f);
    EXPECT_EQ(host->GetState(), VudiNPC::kState_PushDance);
    ASSERT_TRUE(Play(
        60 * 10, [&] { return host->GetState() == VudiNPC::kState_Surprise; },
        [] { return int32(SDL_SCANCODE_RIGHT); }));
    EXPECT_EQ(pillar->GetRiseValue(), 1.0f);
    ASSERT_TRUE(Play(60 * 2, [&] { return host->GetState() != VudiNPC::kState_Surprise; })) << Text(m_trace);
    EXPECT_TRUE(m_trace.back() == VudiNPC::kState_RunBack || m_trace.back() == VudiNPC::kState_Talk) << Text(m_trace);
    EXPECT_NEAR(m_hero->GetPosition().y, VudiNPC::kSurpriseHeight, 0.05f) << "set down at the brewhall's height";
}

TEST_F(VudiScenesTest, TheHealthPotionHealsEvenWhenTheUpgradesAreFull) {
    for (uint32 upgrades : {0u, 3u}) {
        Restart();
        m_trace.clear();
        g_saveSlot.uPlayerHealthUpgrade = upgrades;
        VudiNPC* host = Enter(kSecondCampfire);
        ASSERT_TRUE(Play(
            60 * 30, [&] { return host->GetState() == VudiNPC::kState_HealthPotion; },
            [&] { return host->GetState() == VudiNPC::kState_PushDance ? int32(SDL_SCANCODE_RIGHT) : 0; }))
            << Text(m_trace);
        m_hero->SetCombatHealth(1.0f);
        const int32 maxBefore = m_hero->GetMaxHealth();
        ASSERT_TRUE(Play(60 * 6, [&] { return host->GetState() == VudiNPC::kState_Shop; })) << Text(m_trace);
        EXPECT_EQ(g_saveSlot.uPlayerHealthUpgrade, upgrades < 3 ? upgrades + 1 : 3u) << upgrades;
        EXPECT_GE(m_hero->GetCombatHealth(), 3.0f) << upgrades << ": healed by 2";
        EXPECT_GE(m_hero->GetMaxHealth(), maxBefore) << upgrades;
    }
}

TEST_F(VudiScenesTest, TheCastleShakesTheNamedTownsfolkRunAndTheMerchantBows) {
    // Two townsfolk who run when the castle shakes and one who stays where he is.
    std::vector<NPCEntity*> folk;
    for (const char* name : {"run", "runOff", "baker"}) {
        folk.push_back(m_screen->Spawn<NPCEntity>(
            {{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "idle"}, {"npcName", name}},
            tbVector3(6.0f + 4.0f * f32(folk.size()), 0.0f, 0.0f)));
        // The ending's crowd stays on the screen wherever the camera goes.
        folk.back()->SetCullMode(0);
    }
    std::vector<tbVector3> homes;
    for (NPCEntity* npc : folk) homes.push_back(npc->GetPosition());
    VudiNPC* host = Enter({GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_FLYBY_START, 0, 0});
    ASSERT_NE(host->GetZidev(), nullptr);
    bool leftOnce = false, signChanged = false, bowed = false;
    ASSERT_TRUE(Play(60 * 25, [&] {
        if (host->GetTimeInState() > 12.0f) {
            const f32 x = host->GetCastleOffset().x;
            signChanged = signChanged || (leftOnce && x > 0.0f);
            leftOnce = leftOnce || x < 0.0f;
        }
        if (auto* merchant = static_cast<ChestMerchant*>(host->GetChestMerchant()))
            bowed = bowed || merchant->GetState() == ChestMerchant::kState_Bow;
        return tbGameFlow::GetNextState() == GAMESTATE_CINEMA_ENDING_FLYBY_PR;
    }));
    EXPECT_GE(host->GetTimeInState(), 19.0f) << "the fly-by follows after 19 s";
    EXPECT_TRUE(leftOnce);
    EXPECT_FALSE(signChanged) << "the castle shakes on one side";
    EXPECT_EQ(host->GetFleeCount(), 2) << "each named one runs once";
    for (int32 i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(folk[size_t(i)]->GetPosition().x, homes[size_t(i)].x) << i << ": back where he started";
        EXPECT_FLOAT_EQ(folk[size_t(i)]->GetPosition().z, homes[size_t(i)].z - 5.0f) << i << ": deeper in the crowd";
    }
    EXPECT_EQ(folk[2]->GetPosition(), homes[2]) << "the baker stays";
    ASSERT_NE(host->GetChestMerchant(), nullptr);
    EXPECT_TRUE(static_cast<ChestMerchant*>(host->GetChestMerchant())->IsHighJump());
    EXPECT_TRUE(bowed);
}

TEST_F(VudiScenesTest, BeforeTheCreditsTheMinionsComeAndAfterThemNoButtonIsReadEarly) {
    VudiNPC* host = Enter({GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 0, 0});
    ASSERT_TRUE(Play(60 * 30, [&] { return host->GetState() == VudiNPC::kState_MinionsCome; })) << Text(m_trace);
    ASSERT_NE(host->GetMinion(0), nullptr);
    ASSERT_NE(host->GetMinion(1), nullptr);
    EXPECT_TRUE(host->GetMinion(0)->IsFacingRight()) << "they come in from the left";

    Restart();
    m_trace.clear();
    host = Enter({GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 0, 0});
    // Start held from the first frame, then tapped: nothing before 18 s.
    Play(
        int32(60 * 17.5f), [] { return false; }, [&] { return m_held ? 0 : int32(SDL_SCANCODE_RETURN); });
    EXPECT_NE(tbGameFlow::GetNextState(), int32(GAMESTATE_MENU_SPLASH)) << "no button ends the dance early";
    ASSERT_TRUE(Play(
        60 * 2, [] { return tbGameFlow::GetNextState() == GAMESTATE_MENU_SPLASH; },
        [&] { return m_held ? 0 : int32(SDL_SCANCODE_RETURN); }));
    EXPECT_GT(host->GetTimeInState(), 18.0f);
}

}  // namespace

}  // namespace VudiScenesTests
