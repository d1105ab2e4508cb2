#include "framework/MessagePrompt.h"

#include "framework/Game.h"
#include "input/tbInput.h"

MessagePrompt::MessagePrompt(f32 x, f32 y, f32 z, int32 kind, int32 renderPass)
    : m_position{x, y, z}, m_kind(kind), m_renderPass(renderPass) {}

MessagePrompt::~MessagePrompt() = default;

void MessagePrompt::Update(f32 dt) {
    (void)dt;
    if (!m_open || m_answer == kAnswerConfirmed) return;
    if (!tbInput::Exists()) return;
    if (Game::IsConfirmPressed(tbInput::GetControllerForPlayer(0), true, false, false)) m_answer = kAnswerConfirmed;
}

int32 MessagePrompt::GetKindForStorageError(int32 code) {
    switch (code) {
        case 6: return 44;
        case 7: return 43;
        case 8: return 45;
        default: return 0;
    }
}
