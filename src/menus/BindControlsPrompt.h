#pragma once

#include "core/tbTypes.h"
#include "menus/BindActionTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class CornerCursor;
class InputButtonAnim;
class PlayerIndicator;
class RelicInputNote;
class TiledRectAnim;
class tbAnimComponent;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// The binding editor of the options' controls page: the bindable actions with their primary
/// and alternate inputs for the keyboard or the pad. It rebinds every action in turn or one
/// chosen action, refuses reserved inputs and inputs another action holds (flashing that
/// action), and keeps the result in the controller and, for the first player, in "input.bin".
class BindControlsPrompt : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(BindControlsPrompt)

public:
    enum Mode : int32 { kMode_Idle = 0, kMode_All = 1, kMode_One = 2, kMode_Choose = 3 };
    static constexpr int32 kRows = BindActionTable::kBindActionCount;
    static constexpr const char* kBundle = "menus/bindingScreen.anb";
    static constexpr f32 kAlternateWait = 0.4f;
    static constexpr f32 kFlashTime = 0.4f;
    static constexpr uint32 kFlashColour = 0xff0010aau;
    static constexpr uint32 kFlashEndColour = 0xff0038fcu;
    static constexpr uint32 kHighlightColour = 0xff00e0ffu;
    static constexpr int32 kSound_Refused = 83;
    static constexpr int32 kSound_Taken = 84;
    static constexpr int32 kSound_Finished = 85;
    static constexpr int32 kNoInput = -1;

    /// Builds the panel over the options' menu (its texts) for that player's controller.
    BindControlsPrompt(tbMenuManager* menu, int32 player);
    ~BindControlsPrompt() override;

    void Update(float dt) override;

    void ShowKeyboard();
    void ShowPad();
    void SetMode(int32 mode);
    void RestoreDefaults(bool saving);

    int32 GetMode() const { return m_mode; }
    int32 GetRow() const { return m_row; }
    int32 GetSlot() const { return m_slot; }
    bool IsKeyboard() const { return m_keyboard; }
    bool IsSaving() const { return m_saves; }
    f32 GetFlash(int32 row) const { return row >= 0 && row < kRows ? m_flash[row] : 0.0f; }
    tbTextComponent* GetLabel(int32 row) const { return row >= 0 && row < kRows ? m_labels[row] : nullptr; }
    const TiledRectAnim* GetFrame() const { return m_frame; }
    InputButtonAnim* GetButton(int32 row, int32 slot) const;
    int32 GetCaptured(int32 row, int32 slot) const;
    RelicInputNote* GetNote() const { return m_relicNote; }
    tbTextComponent* GetPressText() const { return m_pressText; }
    tbAnimComponent* GetGlyph() const { return m_glyph; }

    bool m_done = false;

private:
    // The construction's steps, in order.
    f32 MakeFrame(f32 top, f32 labelDrop);
    void MakeGlyph();
    void MakeRows(f32 top, f32 step, f32 labelDrop, int32 player);
    void MakeTexts(int32 language, bool quick, f32 top, f32 hintY, f32 quickY);
    void MakeMarkers(int32 player);
    const char* Text(const char* key) const;
    void PlaySound(int32 event);
    tbTextComponent* MakeText(const char* text, f32 x, f32 y, f32 z, f32 boxWidth);
    void RefreshGlyphs();
    void ShowGlyphInput(InputButtonAnim* button, int32 code);
    void SetPressText();
    void ShowRowPrompt(int32 row);
    void ShowRowChosen();
    void ShowNoteFor(int32 row);
    void StopLetter(int32 row);
    void PlayLetter(int32 row);
    int32 NextRow(int32 row, int32 step) const;
    /// The input pressed this frame that may be bound here, kNoInput when none (or refused).
    int32 CaptureInput(bool checkController, bool alwaysAccepts);
    bool IsPressedDown(int32 input) const;
    void Flash(int32 row);
    void UpdateBinding(float dt);
    void TakeInput(int32 input);
    void FinishAll();
    void CancelBinding();
    void FinishChoosing();
    void WriteConfig();

    tbMenuManager* m_menu;
    int32 m_mode = kMode_Idle;
    bool m_keyboard = false;
    TiledRectAnim* m_frame = nullptr;
    f32 m_slotTimer = 0.0f;
    tbAnimComponent* m_glyph = nullptr;
    int32 m_row = 0;
    int32 m_slot = 0;
    f32 m_flash[kRows] = {};
    tbTextComponent* m_labels[kRows] = {};
    InputButtonAnim* m_buttons[kRows][BindActionTable::kSlotCount] = {};
    tbAnimComponent* m_letters[kRows] = {};
    int32 m_captured[kRows][BindActionTable::kSlotCount] = {};
    tbController* m_controller = nullptr;
    int32 m_deviceKind = -1;
    tbTextComponent* m_pressText = nullptr;
    tbTextComponent* m_hintText = nullptr;
    tbTextComponent* m_quickText = nullptr;
    RelicInputNote* m_relicNote = nullptr;
    CornerCursor* m_cursor = nullptr;
    PlayerIndicator* m_indicator = nullptr;
    f32 m_labelX = 0.8f;
    bool m_firstFrame = true;
    /// The press that started a mode is not taken as its first binding.
    bool m_skipCapture = false;
    bool m_saves = true;
    tbSoundComponent m_sound;
};
