#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/tbTypes.h"

class tbGLTestContext;
class tbInputTestScope;
class tbRenderPass;

/// What the menu widget tests run on: a real device over the sample data folder with the
/// localized texts mounted and the game's text tags installed, the input system, and a sound
/// layer with an event for every index the menus play, which records each start.
class MenuTestScope {
public:
    static constexpr f32 kStep = 1.0f / 60.0f;
    static constexpr int32 kSoundEvents = 512;

    struct Sound {
        int32 event;
        int32 scene;
        bool operator==(const Sound& o) const { return event == o.event && scene == o.scene; }
    };

    MenuTestScope();
    ~MenuTestScope();
    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    const std::string& Folder() const;
    tbInputTestScope& Input() { return *m_input; }

    /// Writes a menu layout from its text form (tool_mnb's) into the data folder.
    bool WriteLayout(const std::string& path, const std::string& text);
    /// One frame of the main loop's input; then the caller updates its menu.
    void Frame();
    void Key(int32 sdlScancode, bool down);
    /// Puts touch 0 (the mouse) at a point of the 40 x 24 screen; the left button presses it.
    void TouchAt(f32 x, f32 y);
    void Touch(bool down);

    /// Every sound started since the last call, in order.
    std::vector<Sound> TakeSounds();

    /// Clears the main target to black, draws the passes and reads the target back.
    void Draw(std::initializer_list<tbRenderPass*> passes);
    /// The colour (alpha cleared) at a point of the screen camera's 40 x 24 view.
    uint32 At(f32 x, f32 y) const;
    /// How many pixels of a box of the view have this colour (alpha cleared).
    int32 CountColour(f32 left, f32 bottom, f32 right, f32 top, uint32 colour) const;
    /// How many pixels of a box of the view are not black.
    int32 CountLit(f32 left, f32 bottom, f32 right, f32 top) const;
    /// How many pixels of a box of the view are grey, neither black nor white: the fringes a text
    /// filtered between its texels leaves round white strokes on a magnified target.
    int32 CountGrey(f32 left, f32 bottom, f32 right, f32 top) const;

private:
    std::unique_ptr<tbGLTestContext> m_gl;
    std::unique_ptr<tbInputTestScope> m_input;
    std::vector<uint32> m_pixels;
    uint32 m_width = 0, m_height = 0;
    std::string m_error;
    bool m_ok = false;
};
