// The NPC component: the dialogue list read from the spawn point and stepped from talk to talk
// in its three orders, the talk zone and what starts a talk, and what the end of a talk hands
// out. The owner is a small listening actor; no dialogue table is loaded, so every dialogue
// finishes as soon as it starts and one frame is one whole talk.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "framework/NPCEventListener.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "menus/ShopMenu.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"

namespace NPCComponentTests {

namespace {

/// An owner that records the codes its component sends.
class ListeningActor : public tbActor, public NPCEventListener {
public:
    ListeningActor(tbEnv* env, tbSpawnPoint* point, const tbVector3& at) : tbActor(env, point) { SetPosition(at); }
    void OnEvent(int32 code) override { codes.push_back(code); }
    std::vector<int32> codes;
};

class NPCComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cases of one test each start on a fresh screen; only one screen may live at a time.
        m_screen.reset();
        g_sessionManager.Reset();
        g_saveSlot.Reset(false);
        m_screen = std::make_unique<ObjectTestScreen>();
    }

    /// An owner at the origin with its component initialised from `keys` (null: no spawn point).
    NPCComponent& Make(const ObjectTestScreen::Properties* keys) {
        tbSpawnPoint* point = keys ? m_screen->MakePoint(*keys) : nullptr;
        m_owner = new ListeningActor(&m_screen->Env(), point, tbVector3());
        m_component = new NPCComponent();
        m_component->Init(m_owner, m_owner, nullptr);
        m_owner->AddComponent(m_component, true);
        m_screen->AddToScreen(m_owner);
        return *m_component;
    }
    NPCComponent& Make(const ObjectTestScreen::Properties& keys) { return Make(&keys); }

    /// One whole talk: started without the zone checks, over within the frame.
    void Talk() {
        m_component->m_autoTalk = true;
        m_screen->Frame();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    ListeningActor* m_owner = nullptr;
    NPCComponent* m_component = nullptr;
};

const ObjectTestScreen::Properties kThreeLines = {{"dialog", "line_a"}, {"dialog1", "line_b"}, {"dialog2", "line_c"}};

ObjectTestScreen::Properties WithOrder(const char* order) {
    ObjectTestScreen::Properties keys = kThreeLines;
    keys.push_back({"dialogOrder", order});
    return keys;
}

TEST_F(NPCComponentTest, DialogueOrdersStepThroughTheLinesOverFiveTalks) {
    const struct {
        const char* order;
        std::vector<int32> shown;
    } cases[] = {
        {"sequenceLoop", {0, 1, 2, 2, 2}},
        {"sequenceEnd", {0, 1, 2, 0, 1}},
        {"somethingElse", {0, 1, 2, 2, 2}},
    };
    const char* const keys[] = {"line_a", "line_b", "line_c"};
    for (const auto& c : cases) {
        SetUp();
        NPCComponent& talk = Make(WithOrder(c.order));
        std::vector<int32> shown;
        for (int32 i = 0; i < 5; ++i) {
            Talk();
            shown.push_back(talk.m_prevDialogIndex);
            EXPECT_STREQ(talk.GetLastStartedKey(), keys[talk.m_prevDialogIndex]) << c.order << " talk " << i;
        }
        EXPECT_EQ(shown, c.shown) << c.order;
        EXPECT_FALSE(talk.m_talking) << c.order;
    }
}

TEST_F(NPCComponentTest, RandomOrderNeverRepeatsALineAndKeepsASingleOne) {
    tbRandom::Seed(7);
    NPCComponent& talk = Make(WithOrder("random"));
    EXPECT_EQ(talk.m_dialogOrder, NPCComponent::kOrder_Random);
    int32 previous = talk.m_dialogIndex;
    for (int32 i = 0; i < 12; ++i) {
        Talk();
        EXPECT_NE(int32(talk.m_dialogIndex), previous) << "talk " << i;
        EXPECT_LT(talk.m_dialogIndex, 3);
        previous = talk.m_dialogIndex;
    }
    SetUp();
    NPCComponent& single = Make({{"dialog", "only"}, {"dialogOrder", "random"}});
    for (int32 i = 0; i < 3; ++i) Talk();
    EXPECT_EQ(single.m_dialogIndex, 0);
    EXPECT_STREQ(single.GetLastStartedKey(), "only");
}

TEST_F(NPCComponentTest, TheListCountsUpToAGapAndAtMostAByte) {
    NPCComponent& gap = Make({{"dialog", "a"}, {"dialog1", "b"}, {"dialog3", "d"}});
    EXPECT_EQ(gap.GetDialogCount(), 2) << "dialog3 lies past the gap";
    SetUp();
    EXPECT_EQ(Make({{"dialog1", "b"}}).GetDialogCount(), 0) << "without \"dialog\" there is no list";

    SetUp();
    ObjectTestScreen::Properties many = {{"dialog", "l0"}};
    for (int32 i = 1; i < 300; ++i) many.push_back({"dialog" + std::to_string(i), "l" + std::to_string(i)});
    NPCComponent& full = Make(many);
    EXPECT_EQ(full.GetDialogCount(), 255);
    full.SelectDialog(254);
    for (int32 i = 0; i < 2; ++i) Talk();
    EXPECT_EQ(full.m_dialogIndex, 254) << "the loop order stays on the last counted line";
}

TEST_F(NPCComponentTest, ZoneSizesReplaceTheDefaultsOnlyWhenPositive) {
    const struct {
        const char* x;
        f32 expected;
    } cases[] = {{"5.5", 5.5f}, {"0", 3.2f}, {"-2", 3.2f}};
    for (const auto& c : cases) {
        SetUp();
        EXPECT_FLOAT_EQ(Make({{"dialog", "a"}, {"interactX", c.x}}).m_interactX, c.expected) << c.x;
    }
    SetUp();
    NPCComponent& talk = Make({{"dialog", "a"}, {"interactOffsetX", "2"}});
    // The zone stands 1.2 above the feet: 2 ± 3.2 across, 1.2 ± 0.7 high.
    EXPECT_TRUE(talk.IsInTalkZone(tbVector3(5.1f, 1.2f, 0.0f)));
    EXPECT_FALSE(talk.IsInTalkZone(tbVector3(-1.3f, 1.2f, 0.0f)));
    EXPECT_FALSE(talk.IsInTalkZone(tbVector3(2.0f, 2.0f, 0.0f)));
    EXPECT_FALSE(talk.IsInTalkZone(tbVector3(2.0f, 1.2f, 1.5f)));
}

TEST_F(NPCComponentTest, UpPressedInTheZoneStartsATalk) {
    // Both heroes read the keyboard, so one press reaches them both: the first one talks, the
    // second only hears his refusal.
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    tbInput::SetPlayerChannel(1, tbInput::kKeyboardChannel);
    const struct {
        const char* what;
        f32 x;
        bool press, canEnter, talks;
    } cases[] = {
        {"up in the zone", 1.0f, true, true, true},
        {"no press", 1.0f, false, true, false},
        {"outside the zone", 4.0f, true, true, false},
        {"kept out of entrances", 1.0f, true, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Make({{"dialog", "line_a"}});
        ObjectTestHero* main = ObjectTestHero::Add(*m_screen, tbVector3(c.x, 1.2f, 0.0f));
        ObjectTestHero* other = ObjectTestHero::Add(*m_screen, tbVector3(-1.0f, 1.2f, 0.0f), 1);
        for (ObjectTestHero* hero : {main, other}) {
            hero->RefetchController();
            hero->EnterState(Player::kPlayerState_Idle);
        }
        main->SetEnterFlag(c.canEnter);
        m_screen->Frame();
        if (c.press) m_screen->Input().Key(SDL_SCANCODE_W, true);
        m_screen->Input().Frame();
        m_screen->Frame();
        const bool started = std::find(m_owner->codes.begin(), m_owner->codes.end(),
                                       int32(NPCComponent::kEvent_TalkStarted)) != m_owner->codes.end();
        EXPECT_EQ(started, c.talks) << c.what;
        EXPECT_EQ(other->GetLastSound() == 253, c.press) << c.what << ": the second player's refusal";
        m_screen->Input().Key(SDL_SCANCODE_W, false);
        m_screen->Input().Frame();
    }
}

TEST_F(NPCComponentTest, ATalkSendsItsCodesInOrder) {
    Make({{"dialog", "hello"}});
    Talk();
    // Starting, started, the end (stepping the list) once the dialogue finished.
    EXPECT_EQ(m_owner->codes,
              (std::vector<int32>{NPCComponent::kEvent_DialogueStarting, NPCComponent::kEvent_TalkStarted,
                                  NPCComponent::kEvent_DialogueEnded}));
}

TEST_F(NPCComponentTest, NothingToSayOrAHeldComponentStartsNoTalk) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.5f, 0.0f, 0.0f));
    (void)hero;
    NPCComponent& silent = Make(nullptr);
    m_screen->Frame();
    EXPECT_FALSE(silent.m_talking);
    EXPECT_TRUE(m_owner->codes.empty());

    SetUp();
    NPCComponent& held = Make({{"dialog", "a"}});
    held.m_interactEnabled = false;
    held.m_autoTalk = true;
    m_screen->Frame();
    EXPECT_TRUE(m_owner->codes.empty()) << "a switched-off component does not talk";
    EXPECT_TRUE(held.m_autoTalk);
}

TEST_F(NPCComponentTest, TalkNowSpeaksTheKeyAndKeepsTheOwnersOwn) {
    NPCComponent& talk = Make({{"dialog", "own"}});
    talk.SetDialogueKey("set_by_owner");
    talk.TalkNow("now");
    EXPECT_STREQ(talk.GetLastStartedKey(), "now");
    EXPECT_STREQ(talk.GetDialogueKey(), "set_by_owner");
    EXPECT_TRUE(talk.m_dialogHeroVariant);
}

TEST_F(NPCComponentTest, TheEndOfATalkDropsRewardAndTipAndClearsTheSpawnFlag) {
    const struct {
        const char* name;
        bool spawnPoint;
        int32 reward;
        uint16 tip;
        int32 items;
        bool gems;
    } cases[] = {
        {"reward and tip", true, 5, 30, 1, true},
        {"no reward", true, NPCComponent::kNoRewardItem, 0, 0, false},
        {"tip only", true, NPCComponent::kNoRewardItem, 12, 0, true},
        {"passer-by without a spawn point", false, 5, 12, 1, true},
    };
    for (const auto& c : cases) {
        SetUp();
        const ObjectTestScreen::Properties keys = {{"dialog", "a"}};
        NPCComponent& talk = Make(c.spawnPoint ? &keys : nullptr);
        if (!c.spawnPoint) talk.SetDialogueKey("a");
        if (tbSpawnPoint* point = m_owner->GetSpawnPoint()) point->SetFlag(true);
        talk.m_rewardItem = c.reward;
        talk.m_tipAmount = c.tip;
        Talk();
        EXPECT_EQ(tbRootChildren::CountOfClass<ItemPickup>(m_screen->Env()), c.items) << c.name;
        EXPECT_EQ(tbRootChildren::CountOfClass<RirozudoPickup>(m_screen->Env()) > 0, c.gems) << c.name;
        EXPECT_EQ(talk.m_rewardItem, NPCComponent::kNoRewardItem) << c.name;
        EXPECT_EQ(talk.m_tipAmount, 0) << c.name;
        if (tbSpawnPoint* point = m_owner->GetSpawnPoint()) {
            EXPECT_EQ(point->GetFlag(), c.items == 0 && !c.gems) << c.name;
        }
    }
}

TEST_F(NPCComponentTest, FlagsAndKeyClearingApplyWhenTheTalkEnds) {
    NPCComponent& talk = Make({{"dialog", "a"}});
    talk.SetDialogueKey("once");
    talk.m_dialogFlagsOnEnd = 0x40u;
    talk.m_clearKeyOnEnd = true;
    Talk();
    EXPECT_STREQ(talk.GetLastStartedKey(), "once");
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x40u, 0x40u);
    EXPECT_EQ(talk.GetDialogueKey(), nullptr);
    EXPECT_FALSE(talk.m_clearKeyOnEnd);
}

TEST_F(NPCComponentTest, ShopsAreBuiltByName) {
    EXPECT_NE(Make({{"shop", "recipe"}}).GetShop(), nullptr);
    SetUp();
    const ShopMenu* cards = Make({{"shop", "cardShop"}}).GetShop();
    ASSERT_NE(cards, nullptr) << "the card merchant opens the card shop";
    EXPECT_EQ(cards->GetCurrencyMode(), ShopMenu::kCurrency_Card);
    SetUp();
    NPCComponent& trigger = Make({{"shoptrigger", "recipe"}, {"shop_nofunds", "poor"}});
    ASSERT_NE(trigger.GetShop(), nullptr);
    EXPECT_TRUE(trigger.m_shopByTrigger);
    EXPECT_STREQ(trigger.GetShop()->m_noFundsKey, "poor");
    SetUp();
    NPCComponent& animated = Make({{"shop", "recipe"}, {"prePurchaseAnim0", "wave"}});
    EXPECT_TRUE(animated.m_hasPrePurchaseAnims);
    EXPECT_FALSE(animated.GetShop()->m_bAwardImmediately) << "the component hands the goods over itself";
}

}  // namespace

}  // namespace NPCComponentTests
