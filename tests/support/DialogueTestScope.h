#pragma once

#include <memory>
#include <string>

#include "core/tbTypes.h"

class tbGLTestContext;
class tbInputTestScope;

/// The dialogue over the sample data on a real render device: the sample folder, the asset
/// manager with its localized text and global assets (fonts, palettes, the speaker table), the
/// input system with the default action map, and the dialogue manager's tables loaded. The
/// session, the save slot, the language and the body-swap state start fresh and are reset
/// again when the scope ends, with the dialogue manager unloaded.
class DialogueTestScope {
public:
    DialogueTestScope();
    ~DialogueTestScope();
    DialogueTestScope(const DialogueTestScope&) = delete;
    DialogueTestScope& operator=(const DialogueTestScope&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    tbInputTestScope& Input() { return *m_input; }
    const std::string& Folder() const;

    /// Presses (or releases) a key and runs the input system's frame, as the main loop does
    /// before the game's update.
    void Key(int32 sdlScancode, bool down);
    /// One input frame with nothing changed.
    void Frame();

private:
    std::unique_ptr<tbGLTestContext> m_gl;
    std::unique_ptr<tbInputTestScope> m_input;
    std::string m_error;
    bool m_ok = false;
};
