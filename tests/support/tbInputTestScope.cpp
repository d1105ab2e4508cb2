#include "tbInputTestScope.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "tbActionMapWriter.h"

tbInputTestScope::tbInputTestScope() : m_ok(false) {
    if (!m_sdl.Ok()) return;
    std::string error;
    if (!tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &m_map, &error)) return;
    tbInput::Create();
    tbKeyboard::GetInstance()->Clear();
    for (int32 c = 0; c < 16; ++c)
        if (!tbInput::GetController(c)->SetActionMap(m_map.data(), uint32(m_map.size()))) return;
    m_ok = true;
}

tbInputTestScope::~tbInputTestScope() {
    if (tbInput::Exists()) {
        tbKeyboard::GetInstance()->Clear();
        tbInput::Destroy();
    }
}

void tbInputTestScope::Frame(f32 dt) { tbInput::Update(dt); }

void tbInputTestScope::Key(int32 scancode, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    tbInput::OnSdlEvent(e);
}

void tbInputTestScope::MouseButton(uint8 button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    tbInput::OnSdlEvent(e);
}
