#include "frontend/BattleDifficultyMenu.h"

#include <cstdio>

#include "app/tbGameFlow.h"
#include "framework/Game.h"
#include "framework/MenuSound.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/ArrowCursor.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {
constexpr const char* kDifficultyFont = "fonts/pressStart_8.fnt";
constexpr const char* kDifficultyChoicesFormat =
    "<b anim=menus/battleDifficultyIcons.anb seq=easyNoBorder x=1.4 y=1.8></b>%s\n"
    "<b anim=menus/battleDifficultyIcons.anb seq=mediumNoBorder x=1.4 y=1.8></b>%s\n"
    "<b anim=menus/battleDifficultyIcons.anb seq=hardNoBorder x=1.4 y=1.8></b>%s";
constexpr int32 kDifficultyFrameStyle = 14;
constexpr uint32 kDifficultyTitleAlign = 20, kDifficultyChoicesAlign = 73;
constexpr f32 kDifficultyTextWidth = 12.5f;
constexpr uint32 kDifficultyTween_In = 25, kDifficultyTween_Out = 24;
constexpr int32 kDifficultySound_Move = 72;
constexpr int32 kDifficultySound_Confirm = 75;
constexpr f32 kDifficultyStartY = 16.0f, kDifficultyOutRise = 20.0f;
constexpr uint32 kDifficultyWhite = 0xFFFFFFFFu;
constexpr int32 kDifficultyCount = 3;
/// The texts' places from the panel's middle: the title under its top edge, the choices, and
/// the keys under them (their caps stand taller than their letters: their lines keep apart).
constexpr f32 kDifficultyTitleY = 3.8f, kDifficultyChoicesY = 0.8f, kDifficultyKeysY = -1.4f;
constexpr f32 kDifficultyKeysSpacing = 0.4f;
}  // namespace

BattleDifficultyMenu::BattleDifficultyMenu(BattleSetupMenuEnv* owner) : m_owner(owner), m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_panel = new TiledRectAnim(kDifficultyFrameStyle);
    m_panel->SetRenderList(&passMenu);
    m_panel->SetSize(kPanelWidth, kPanelHeight, 1);
    AddComponent(m_panel, true);
    auto text = [&](const char* s, uint32 align, f32 spacing) {
        tbTextComponent* t = new tbTextComponent();
        t->Init(tbTextDef(&passMenu, kDifficultyFont)
                    .Content(s)
                    .Colour(kDifficultyWhite)
                    .Box(true, kDifficultyTextWidth, 0.0f)
                    .Align(align));
        t->SetSpacing(spacing);
        AddComponent(t, true);
        return t;
    };
    const auto lookup = [&](const char* key) { return m_owner ? m_owner->GetText(key) : key; };
    m_title = text(lookup("battle_story_difficulty_choose"), kDifficultyTitleAlign, 0.2f);
    char choices[512];
    snprintf(choices, sizeof(choices), kDifficultyChoicesFormat, lookup("battle_cpu_1"), lookup("battle_cpu_2"),
             lookup("battle_cpu_3"));
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 spacing = 0.4f;
    if (language == 10 || language == 11) spacing = -0.2f;
    if (language == 9) spacing = 0.1f;
    m_choices = text(choices, kDifficultyChoicesAlign, spacing);
    m_keys = text(lookup("battle_story_difficulty_keys"), kDifficultyTitleAlign, kDifficultyKeysSpacing);
    m_cursor = new ArrowCursor();
    m_cursor->m_moveOnSelect = false;
    // The arrow stands before the chosen line's badge: it follows the choices, which are set
    // by position, so that it slides in with the panel and stands in front of it, and it
    // places itself from the line's start rather than from the centre of the wide text box.
    m_cursor->m_alignLines = true;
    m_cursor->SetFollowTarget(m_choices, tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_cursor, true);
    m_from = tbVector3(0.0f, kDifficultyStartY, 0.0f);
    m_to = tbVector3(0.0f, 0.0f, -5.0f);
    m_point = m_from;
    m_tween.Start(kDifficultyTween_In, kSlideTime);
    m_state.SetState(kState_Choosing);
    Place();
}

BattleDifficultyMenu::~BattleDifficultyMenu() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

tbController* BattleDifficultyMenu::Controller() const {
    if (!tbInput::Exists()) return nullptr;
    const int32 leader = m_owner && m_owner->GetLeader() >= 0 ? m_owner->GetLeader() : 0;
    return tbInput::GetControllerForPlayer(leader);
}

void BattleDifficultyMenu::Place() {
    m_point = m_from + (m_to - m_from) * m_tween.m_value;
    const tbVector3& p = m_point;
    m_panel->SetPosition(p.x - f32(kPanelWidth) * 0.8f,
                         p.y + f32(kPanelHeight) * 0.5f * TiledRectAnim::kTileSize - 0.4f, p.z + 0.4f);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 shiftX = 0.0f, shiftY = 0.0f, cursorShift = 0.0f;
    if (language == 3) shiftX = -0.4f;
    if (language == 4 || language == 10 || language == 11) shiftX = -0.8f;
    if (language == 9) shiftY = 0.2f;
    if (language == 10 || language == 11) cursorShift = -0.5f;
    if (language == 9) cursorShift = -0.3f;
    if (language == 5) cursorShift = -0.2f;
    m_title->SetPosition(p + tbVector3(0.0f, kDifficultyTitleY, -0.5f));
    m_choices->SetPosition(p + tbVector3(-2.0f + shiftX, kDifficultyChoicesY + shiftY, -0.5f));
    m_keys->SetPosition(p + tbVector3(0.0f, kDifficultyKeysY, -0.5f));
    const int32 line = BattleSettings::GetOptions().storyDifficulty;
    m_cursor->m_offset = tbVector3(cursorShift, 0.0f, 0.0f);
    m_cursor->MoveToText(m_choices, line);
    m_cursor->SetVisible(m_cursorVisible);
}

void BattleDifficultyMenu::Update(float dt) {
    m_tween.Update(dt);
    UpdateComponents(dt);
    Place();
}

void BattleDifficultyMenu::OnEnterState() {
    switch (GetState()) {
        case kState_Choosing:
            m_cursorVisible = true;
            m_title->SetVisible(true);
            m_choices->SetVisible(true);
            m_keys->SetVisible(true);
            BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Medium;
            for (BattleHoldRepeat& hold : m_holds) hold.Reset();
            break;
        case kState_Confirmed:
            FrontendMusic::StopAll();
            MenuSound::Play(m_sound, kDifficultySound_Confirm, MenuSound::kScene_Game);
            if (m_owner) m_owner->PlaySound(kDifficultySound_Confirm);
            break;
        case kState_SlideOut:
            m_from = m_point;
            m_to = m_point + tbVector3(0.0f, kDifficultyOutRise, 0.0f);
            m_tween.Start(kDifficultyTween_Out, kSlideTime);
            break;
        default: break;
    }
}

void BattleDifficultyMenu::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Choosing: {
            tbController* controller = Controller();
            bool fired[BattleHoldRepeat::kDirectionCount];
            BattleHoldRepeat::ReadAll(controller, dt, m_holds, fired);
            int32& difficulty = BattleSettings::GetOptions().storyDifficulty;
            int32 next = difficulty;
            if (fired[BattleHoldRepeat::kDown]) next = (next + 1) % kDifficultyCount;
            if (fired[BattleHoldRepeat::kUp]) next = (next + kDifficultyCount - 1) % kDifficultyCount;
            if (next != difficulty) {
                difficulty = next;
                if (m_owner) m_owner->PlaySound(kDifficultySound_Move);
            }
            if (!controller || tbGameFlow::IsChangingState() || m_state.IsStatePending()) break;
            // Confirm wins over cancel pressed in the same frame.
            if (Game::IsConfirmPressed(controller, false, false, false)) {
                m_state.SetState(kState_Confirmed);
            } else if (Game::IsCancelPressed(controller, false, false) || controller->GetIdleTime() >= kBackHold) {
                m_state.SetState(kState_Cancelled);
            }
            break;
        }
        case kState_Confirmed:
            m_cursorVisible = (t - static_cast<f32>(static_cast<int32>(t / 0.1f)) * 0.1f) > 0.05f;
            if (t >= kConfirmBlink) {
                m_cursorVisible = true;
                m_state.SetState(kState_Done);
            }
            break;
        default: break;
    }
}

tbAnimComponent* BattleDifficultyMenu::GetCursorArrow() const { return m_cursor ? m_cursor->GetArrow() : nullptr; }
