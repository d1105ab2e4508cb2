#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "tbVirtualPad.h"

class tbController;

/// SDL's input layers, the input system and the default action map (from our writer) on every
/// controller, for tests that drive whole frames of input.
class tbInputTestScope {
public:
    static constexpr f32 kStep = 1.0f / 60.0f;

    tbInputTestScope();
    ~tbInputTestScope();
    bool Ok() const { return m_ok; }

    void Frame(f32 dt = kStep);
    void Key(int32 sdlScancode, bool down);
    void MouseButton(uint8 button, bool down);
    /// The map image all controllers share (rebinding tests change it).
    std::vector<uint8>& Map() { return m_map; }

private:
    tbSdlInputScope m_sdl;
    std::vector<uint8> m_map;
    bool m_ok;
};
