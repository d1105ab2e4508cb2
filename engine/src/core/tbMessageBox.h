#pragma once

/// Blocking prompts to the user. Where no display exists (headless runs, CI) nothing is
/// shown: the calls answer at once as if the user had dismissed the box.
namespace tbMessageBox {

/// Whether a prompt can be shown at all.
bool IsAvailable();

/// Yes/No box; true when the user chose Yes.
bool AskYesNo(const char* title, const char* text);

/// OK box; returns when closed.
void ShowOk(const char* title, const char* text);

/// Hides the game window before a fatal report (the render device registers it).
void SetGameWindow(void* sdlWindow);
/// Hides the registered window, if any, so a fatal prompt is not covered by it.
void HideGameWindow();

}  // namespace tbMessageBox
