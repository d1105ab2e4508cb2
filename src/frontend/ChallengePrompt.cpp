#include "frontend/ChallengePrompt.h"

#include "app/tbGameFlow.h"
#include "framework/Game.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnim.h"
#include "input/tbInput.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kChallengePromptFont = "fonts/pressStart_8.fnt";
constexpr const char* kChallengePromptStrings = "loctext/menus.stb";
constexpr int32 kChallengePromptFrameType = 2;
constexpr int32 kChallengePromptFrameWidth = 15;
constexpr int32 kChallengePromptFrameHeight = 7;
constexpr f32 kChallengePromptTextBox = 21.5f;
constexpr int32 kChallengePromptSound_Open = 386;
constexpr int32 kChallengePromptSound_Close = 385;
constexpr int32 kChallengePromptSound_Confirm = 78;
constexpr uint32 kChallengePromptWhite = 0xFFFFFFFFu;
// The title, the description and the hints are centred on their lines, from their top.
constexpr uint32 kChallengePromptCentred = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top;
// The frame's inside ends 1.8 under the prompt's point: the two hints share one line above it,
// the confirm hint left of the middle and the back hint right of it, each in half the box.
constexpr f32 kChallengePromptHintY = -0.6f;
constexpr f32 kChallengePromptHintX = 5.0f;
constexpr f32 kChallengePromptHintBox = 9.6f;

}  // namespace

ChallengePrompt::ChallengePrompt(tbEnv* screen, int32 row, const tbVector3& position)
    : m_row(row), m_position(position) {
    (void)screen;
    AddComponent(&m_sound, false);
    m_strings.Load(kChallengePromptStrings, tbPlatform::GetInstance().GetLanguage());
}

ChallengePrompt::~ChallengePrompt() {
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
}

void ChallengePrompt::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > MenuSound::kScene_Interface)
        MenuSound::Play(m_sound, event, MenuSound::kScene_Interface);
}

tbTextComponent* ChallengePrompt::MakeText(const char* key, uint32 colour, const tbVector3& at, f32 box) {
    const char* text = m_strings.IsLoaded() && key ? m_strings.GetString(key) : nullptr;
    auto* label = new tbTextComponent();
    label->Init(tbTextDef(&passScreenOverlay, kChallengePromptFont)
                    .Content(text ? text : (key ? key : ""))
                    .Colour(colour)
                    .Box(true, box, 0.0f)
                    .Align(kChallengePromptCentred));
    label->SetSpacing(0.2f);
    label->SetPosition(at);
    AddComponent(label, true);
    return label;
}

void ChallengePrompt::BuildTexts() {
    const ChallengeEntry* entry = ChallengeTable::GetEntry(m_row);
    const tbVector3& p = m_position;
    m_title = MakeText(entry ? entry->nameKey : nullptr, kTitleColour, tbVector3(p.x, p.y + 4.7f, p.z + 4.0f),
                       kChallengePromptTextBox);
    m_title->Update(0.0f);
    // A title over two or three lines pushes the description down.
    f32 d = 2.0f;
    if (m_title->GetLineCount() > 1) d = 1.0f;
    if (m_title->GetLineCount() > 2) d = 0.0f;
    m_descriptionPosition = tbVector3(p.x, p.y + d + 1.2f, p.z);
    m_description = MakeText(entry ? entry->descriptionKey : nullptr, kChallengePromptWhite, m_descriptionPosition,
                             kChallengePromptTextBox);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 y = p.y + kChallengePromptHintY + ((language == 10 || language == 11) ? 0.2f : 0.0f);
    m_confirmHint = MakeText("confirm_button_a", kChallengePromptWhite, tbVector3(p.x - kChallengePromptHintX, y, p.z),
                             kChallengePromptHintBox);
    m_backHint = MakeText("back_button_b", kChallengePromptWhite, tbVector3(p.x + kChallengePromptHintX, y, p.z),
                          kChallengePromptHintBox);
}

void ChallengePrompt::Update(float dt) {
    UpdateComponents(dt);
    const tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const bool moving = tbGameFlow::HasTransition();
    const bool confirm = !moving && pad && Game::IsConfirmPressed(pad, true, true, false);
    const bool cancel = !moving && pad && Game::IsCancelPressed(pad, true, false);
    switch (m_state) {
        case kState_Opening:
            if (!m_frame) {
                m_openDelay -= dt;
                if (m_openDelay > 0.0f) break;
                m_frame = new TiledRectAnim(kChallengePromptFrameType);
                m_frame->SetRenderList(&passScreenOverlay);
                m_frame->SetSize(kChallengePromptFrameWidth, kChallengePromptFrameHeight, true);
                m_frame->SetPosition(m_position.x - 12.0f, m_position.y + f32(kChallengePromptFrameHeight) + 0.8f,
                                     m_position.z + 10.0f);
                m_frame->SetVisible(true);
                m_frame->StartGrowRows();
                AddComponent(m_frame, true);
                PlaySound(kChallengePromptSound_Open);
            } else if (!m_frame->IsAnimating()) {
                BuildTexts();
                m_state = kState_Waiting;
            }
            break;
        case kState_Waiting:
            m_countdown -= dt;
            if (confirm) {
                PlaySound(kChallengePromptSound_Confirm);
                PlayerUtil::SetupSinglePlayerSession();
                m_state = kState_Starting;
                if (const ChallengeEntry* entry = ChallengeTable::GetEntry(m_row))
                    tbGameFlow::ChangeState(entry->state, kTransition_SidesOpen, kTransition_SidesClose);
            } else if (cancel) {
                m_countdown = 0.0f;
                m_frame->StartShrinkRows();
                PlaySound(kChallengePromptSound_Close);
                for (tbTextComponent* text : {m_title, m_description, m_confirmHint, m_backHint})
                    if (text) text->SetVisible(false);
                m_state = kState_Closing;
            }
            break;
        case kState_Closing:
            if (!m_frame->IsAnimating()) m_state = kState_Done;
            break;
        default: break;
    }
}
