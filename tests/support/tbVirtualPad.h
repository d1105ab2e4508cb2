#pragma once

#include "core/tbTypes.h"

struct _SDL_Joystick;

/// A virtual game controller attached through SDL, driven by engine button codes, for tests
/// that need a pad where none is plugged in. SDL's game-controller layer must be running.
class tbVirtualPad {
public:
    tbVirtualPad();
    ~tbVirtualPad();
    tbVirtualPad(const tbVirtualPad&) = delete;
    tbVirtualPad& operator=(const tbVirtualPad&) = delete;

    bool IsAttached() const { return m_joystick != nullptr; }
    /// Presses or releases the SDL button behind an engine code (0-8, 10, 11, 13-15); the
    /// triggers (9, 12) are moved to full or rest.
    void SetButton(int32 engineCode, bool down);
    /// Sets an SDL axis directly (SDL_GameControllerAxis numbering, SDL units).
    void SetAxis(int32 sdlAxis, int16 value);
    void Detach();

private:
    int32 m_deviceIndex;
    int32 m_instanceId;
    _SDL_Joystick* m_joystick;
};

/// Starts SDL's video (dummy driver) and game-controller layers for one test and stops them after.
class tbSdlInputScope {
public:
    tbSdlInputScope();
    ~tbSdlInputScope();
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};
