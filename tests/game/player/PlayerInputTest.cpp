// The player's input: controller and scripted buttons under the control switch, press buffers
// by frame, the relic button's campaign rule, recorded acts and the idle poses.
#include <gtest/gtest.h>

#include <SDL.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "input/tbInput.h"
#include "tbLogCapture.h"

namespace PlayerInputTests {

namespace {

class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() {
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        m_hero = m_screen.AddHero();
        m_hero->RefetchController();
        m_hero->Enter(Player::kPlayerState_Idle);
    }
    ~PlayerInputTest() override { ReleaseAll(); }
    /// A frame of the input system with the key held (or let go).
    void Key(int32 scancode, bool down) {
        m_screen.Input().Key(scancode, down);
        m_screen.Input().Frame();
    }
    void Idle() { m_screen.Input().Frame(); }
    void ReleaseAll() {
        for (int32 key : {SDL_SCANCODE_K, SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_A, SDL_SCANCODE_D,
                          SDL_SCANCODE_W, SDL_SCANCODE_S}) {
            m_screen.Input().Key(key, false);
        }
        m_screen.Input().Frame();
        m_screen.Input().Frame();
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero;
};

TEST_F(PlayerInputTest, ControlScriptedAndControllerSources) {
    ASSERT_NE(m_hero->GetController(), nullptr);
    using Query = bool (*)(const TestHero&);
    struct Row {
        const char* what;
        int32 key, scripted;
        Query query;
        bool pressQuery, controlFree;
    } const rows[] = {
        {"jump pressed", SDL_SCANCODE_K, 6, [](const TestHero& h) { return h.IsJumpPressed(); }, true, false},
        {"jump held", SDL_SCANCODE_K, -1, [](const TestHero& h) { return h.IsJumpHeld(); }, false, false},
        {"attack pressed", SDL_SCANCODE_J, 54, [](const TestHero& h) { return h.IsAttackPressed(); }, true, false},
        {"attack held", SDL_SCANCODE_J, 53, [](const TestHero& h) { return h.IsAttackHeld(false); }, false, false},
        {"attack held regardless", SDL_SCANCODE_J, 53, [](const TestHero& h) { return h.IsAttackHeld(true); }, false,
         true},
        {"left", SDL_SCANCODE_A, 44, [](const TestHero& h) { return h.IsHoldingLeft(); }, false, false},
        {"right", SDL_SCANCODE_D, 47, [](const TestHero& h) { return h.IsHoldingRight(); }, false, false},
        {"down", SDL_SCANCODE_S, 62, [](const TestHero& h) { return h.IsHoldingDown(); }, false, false},
        {"up", SDL_SCANCODE_W, 66, [](const TestHero& h) { return h.IsHoldingUp(); }, false, false},
        {"left pressed", SDL_SCANCODE_A, -1, [](const TestHero& h) { return h.IsLeftPressed(); }, true, false},
        {"down held", SDL_SCANCODE_S, -1, [](const TestHero& h) { return h.IsDownHeld(); }, false, true},
        {"up held", SDL_SCANCODE_W, -1, [](const TestHero& h) { return h.IsUpHeld(); }, false, true},
    };
    for (const Row& row : rows) {
        for (int32 combo = 0; combo < 8; ++combo) {
            const bool control = combo & 1, scripted = (combo & 2) && row.scripted >= 0, key = combo & 4;
            SCOPED_TRACE(testing::Message() << row.what << (control ? " control" : "") << (scripted ? " scripted" : "")
                                            << (key ? " key" : ""));
            ReleaseAll();
            m_hero->ClearScriptedInput();
            m_hero->SetInputEnabled(control);
            if (scripted) m_hero->SetScriptedInput(row.scripted, true);
            if (key) Key(row.key, true);
            // A held time counts from the frame after the press.
            if (key && !row.pressQuery) Idle();
            const bool expected = scripted || (key && (control || row.controlFree));
            EXPECT_EQ(row.query(*m_hero), expected);
            if (key && row.pressQuery) {
                Idle();
                EXPECT_EQ(row.query(*m_hero), scripted) << "a press lasts one frame";
            }
        }
    }
    m_hero->SetInputEnabled(true);
}

TEST_F(PlayerInputTest, ButtonCIsAttackOrRelicByCampaign) {
    Key(SDL_SCANCODE_L, true);
    EXPECT_TRUE(m_hero->IsAttackPressed()) << "no relic button in this campaign: C attacks";
    EXPECT_FALSE(m_hero->IsRelicPressed());
    ReleaseAll();
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_J, true);
    EXPECT_TRUE(m_hero->IsRelicPressed()) << "up and attack";
    EXPECT_TRUE(m_hero->IsRelicHeld());
    ReleaseAll();

    // A relic binding mask whose campaign bit is set puts the relic on C.
    m_hero->ApplyRecordedAct(Player::kAct_RelicBinding, 2);
    ASSERT_TRUE(m_hero->UsesRelicOnButtonC());
    Key(SDL_SCANCODE_L, true);
    EXPECT_FALSE(m_hero->IsAttackPressed()) << "C never counts as attack";
    EXPECT_TRUE(m_hero->IsRelicPressed()) << "and the relic needs no up";
    EXPECT_FALSE(m_hero->IsAttackHeld(false));
}

TEST_F(PlayerInputTest, UpEntersOnlyWithControlTheChestBitAndTheEntranceByte) {
    EXPECT_TRUE(m_hero->CanEnter()) << "on from construction";
    const struct {
        const char* what;
        bool control, chestBit, enterByte, expected;
    } cases[] = {
        {"all hold", true, true, true, true},
        {"no control", false, true, true, false},
        {"a state without the chest bit", true, false, true, false},
        {"kept out of entrances", true, true, false, false},
    };
    for (const auto& c : cases) {
        ReleaseAll();
        m_hero->SetInputEnabled(c.control);
        // The standing states carry the chest bit in their capability word.
        if (c.chestBit)
            m_hero->SetConditionFlags(Player::kCondition_Chest);
        else
            m_hero->ClearConditionFlags(Player::kCondition_Chest);
        m_hero->SetEnterFlag(c.enterByte);
        Key(SDL_SCANCODE_W, true);
        EXPECT_EQ(m_hero->WantsToEnter(), c.expected) << c.what;
        Idle();
        EXPECT_FALSE(m_hero->WantsToEnter()) << c.what << ": holding up is no new press";
    }
    m_hero->SetInputEnabled(true);
    m_hero->SetEnterFlag(true);
}

TEST_F(PlayerInputTest, PressBuffersByFrame) {
    Key(SDL_SCANCODE_K, true);
    m_hero->UpdateInputBuffers(PlayerTestScreen::kStep);
    EXPECT_EQ(m_hero->GetJumpBuffer(), 5);
    const int32 expected[] = {4, 3, 2, 1, 0, 0};
    for (int32 frame = 0; frame < 6; ++frame) {
        Idle();
        m_hero->UpdateInputBuffers(PlayerTestScreen::kStep);
        EXPECT_EQ(m_hero->GetJumpBuffer(), expected[frame]) << frame;
    }
    m_hero->RearmJumpBuffer();
    EXPECT_EQ(m_hero->GetJumpBuffer(), 0) << "an empty buffer stays empty";
    // A press four frames before a landing is still there; re-armed, it lasts five more.
    Key(SDL_SCANCODE_K, false);
    Key(SDL_SCANCODE_K, true);
    m_hero->UpdateInputBuffers(PlayerTestScreen::kStep);
    for (int32 frame = 0; frame < 4; ++frame) {
        Idle();
        m_hero->UpdateInputBuffers(PlayerTestScreen::kStep);
    }
    EXPECT_EQ(m_hero->GetJumpBuffer(), 1);
    m_hero->RearmJumpBuffer();
    EXPECT_EQ(m_hero->GetJumpBuffer(), 5);
    m_hero->ClearJumpBuffer();
    EXPECT_EQ(m_hero->GetJumpBuffer(), 0);
    // The scripted press fills the buffer too.
    m_hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    m_hero->UpdateInputBuffers(PlayerTestScreen::kStep);
    EXPECT_EQ(m_hero->GetAttackBuffer(), 5);
}

TEST_F(PlayerInputTest, ScriptedButtons) {
    m_hero->SetScriptedInput(6, true);
    m_hero->SetScriptedInput(6, true);
    EXPECT_EQ(m_hero->GetScriptedPressCount(), 2);
    EXPECT_TRUE(m_hero->IsJumpHeld());
    m_hero->SetScriptedInput(6, false);
    EXPECT_EQ(m_hero->GetScriptedPressCount(), 0);
    EXPECT_FALSE(m_hero->IsJumpPressed());
    m_hero->SetScriptedInput(67, true);
    EXPECT_TRUE(m_hero->GetScriptedInput(6)) << "a one-shot jump";
    EXPECT_EQ(m_hero->GetScriptedPressCount(), 1);
    m_hero->SetScriptedInput(100, true);
    EXPECT_TRUE(m_hero->GetScriptedInput(100)) << "kept for its caller";

    tbLogCapture log;
    for (int32 index : {-1, 139, 1000}) {
        m_hero->SetScriptedInput(index, true);
        EXPECT_FALSE(m_hero->GetScriptedInput(index));
    }
    EXPECT_TRUE(log.Contains("scripted button -1 does not exist"));
    EXPECT_TRUE(log.Contains("scripted button 139 does not exist"));

    // Control given back releases every scripted button: nothing stays stuck.
    m_hero->SetInputEnabled(false);
    m_hero->SetScriptedInput(44, true);
    m_hero->SetHorizontalSpeed(3.0f);
    m_hero->SetInputEnabled(true);
    EXPECT_FALSE(m_hero->GetScriptedInput(44));
    EXPECT_FALSE(m_hero->GetScriptedInput(100));
    EXPECT_EQ(m_hero->GetScriptedPressCount(), 0);
    EXPECT_FLOAT_EQ(m_hero->GetHorizontalSpeed(), 0.0f);
    EXPECT_TRUE(m_hero->HasAnyConditionFlag(1104)) << "in state 0 the control flags return";
}

TEST_F(PlayerInputTest, RecordedActsAreHeldToTheirRanges) {
    struct Case {
        int32 kind, value, stored;
    } const cases[] = {
        {5, 12, 12}, {5, 13, 0}, {5, -1, 0}, {5, -2147483647, 0}, {6, 40, 40},  {6, 250, 100}, {6, -5, 0},
        {7, 6, 6},   {7, 7, 0},  {7, -3, 0}, {8, 2, 2},           {9, 0xff, 7}, {9, -1, 7},    {11, 99, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_hero->ApplyRecordedAct(c.kind, c.value), c.stored) << c.kind << " " << c.value;
        switch (c.kind) {
            case 5: EXPECT_EQ(m_hero->GetSubWeaponType(), c.stored); break;
            case 6:
                EXPECT_EQ(m_hero->GetMagic(), c.stored);
                EXPECT_EQ(m_hero->GetMaxMagic(), c.stored);
                break;
            case 7: EXPECT_EQ(m_hero->GetArmor(), c.stored); break;
            case 9: EXPECT_EQ(m_hero->GetUpgradeFlags(), uint32(c.stored)); break;
            default: break;
        }
    }
    // An armour change keeps the largest magic the player had before it.
    m_hero->ApplyRecordedAct(6, 60);
    m_hero->SetMagic(10);
    m_hero->ApplyRecordedAct(7, 2);
    EXPECT_EQ(m_hero->GetMagic(), 60);
    EXPECT_EQ(m_hero->GetMaxMagic(), 60);
    // The recorder's callback form.
    Player::OnRecordedAct(m_hero, 8, 3);
    EXPECT_EQ(m_hero->GetWeapon(), 3);
    Player::OnRecordedAct(nullptr, 8, 4);
}

TEST_F(PlayerInputTest, IdlePoses) {
    tbAnimComponent* anim = m_hero->GetAnim();
    ASSERT_TRUE(anim->IsPlaying("idle"));
    Key(SDL_SCANCODE_S, true);
    m_hero->UpdateIdlePose();
    EXPECT_TRUE(anim->IsPlaying("idleDown"));
    EXPECT_TRUE(m_hero->IsDownPoseActive());
    Key(SDL_SCANCODE_S, false);
    Idle();
    m_hero->UpdateIdlePose();
    EXPECT_TRUE(anim->IsPlaying("idle")) << "standing up again";
    EXPECT_FALSE(m_hero->IsDownPoseActive());
    EXPECT_FLOAT_EQ(m_hero->GetDownPoseTime(), 0.0f);

    // A forced down counts as held; a hero without the plain down pose asks its own pose first.
    m_hero->SetForceDown(true);
    m_hero->m_downPoseFlag = false;
    m_hero->UpdateIdlePose();
    EXPECT_FALSE(anim->IsPlaying("idleDown")) << "the flag off: no down pose at all";
    m_hero->m_downPoseFlag = true;
    m_hero->UpdateIdlePose();
    EXPECT_TRUE(anim->IsPlaying("idleDown"));
    m_hero->PlayAnim("poked", -1, 1.0f, 0);
    EXPECT_FALSE(m_hero->IsDownPoseActive()) << "playing a sequence leaves the down pose";
    m_hero->UpdateIdlePose();
    EXPECT_TRUE(anim->IsPlaying("idle")) << "a poke ends";
}

}  // namespace

}  // namespace PlayerInputTests
