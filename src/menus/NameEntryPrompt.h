#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class tbMenuAction;
class tbMenuManager;
class tbTextComponent;

/// The on-screen keyboard on which the player names a save file: the four special keys of
/// page "nameEntry" of "menus/fileSelect.mnb" and typed keys built from the keyboard tables.
/// A name holds at most 8 characters and one replaceable ninth, in UTF-8 within 28 bytes.
class NameEntryPrompt : public tbMenuImplementor, public tbComponent, public tbComponentContainer {
public:
    enum KeyboardMode : int32 {
        kKeyboardMode_Alphanumeric = 0,
        kKeyboardMode_Hiragana = 1,
        kKeyboardMode_Katakana = 2,
    };
    enum NameKey : uint32 {
        kNameKey_Hiragana = 67,
        kNameKey_Katakana = 68,
        kNameKey_Alphanumeric = 69,
        kNameKey_End = 70,
    };
    static constexpr int32 kNameBytes = 28;
    static constexpr int32 kMaxChars = 8;
    static constexpr int32 kColumns = 20;
    static constexpr const char* kLayout = "menus/fileSelect.mnb";
    static constexpr const char* kPage = "nameEntry";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr int32 kSound_Move = 82;
    static constexpr int32 kSound_Delete = 83;
    static constexpr int32 kSound_Type = 84;
    static constexpr int32 kSound_End = 85;
    /// End refused: the name is empty and there is no default name.
    static constexpr int32 kSound_Refused = 253;

    /// The slot's hero type (0 to 3) picks the default name; -1 has none.
    explicit NameEntryPrompt(int32 defaultNameIndex);
    ~NameEntryPrompt() override;

    void Update(float dt) override;

    void SetName(const char* name);
    bool IsDone() const { return m_bDone; }
    const char* GetName() const { return m_rName; }

    bool CanChangeSelection(uint32 fromId, uint32 toId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    /// Start (Return) finishes the name as END does.
    void OnCancelAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    int32 GetKeyboardMode() const { return m_keyboardMode; }
    int32 GetCharCount() const { return m_charCount; }
    int32 GetByteCount() const { return m_byteCount; }
    bool HasKanaKeys() const { return m_bKanaKeys; }
    tbMenuManager* GetMenuManager() const { return m_pMenuManager; }
    CornerCursor* GetCursor() const { return m_pCursor; }
    tbTextComponent* GetNameText() const { return m_pNameText; }
    tbTextComponent* GetCaretText() const { return m_pCaretText; }
    uint32 GetTopRowKey(int32 column) const { return m_rTopRowKeyIds[column]; }
    uint32 GetBottomRowKey(int32 column) const { return m_rBottomRowKeyIds[column]; }
    /// The item id of a typed key ("key_%02i%i").
    static uint32 KeyId(int32 column, int32 row);
    /// The default name's text, null when there is none.
    const char* GetDefaultName() const;

    /// One UTF-8 sequence of 1 to 4 bytes by its lead byte; any other lead byte gives length 0
    /// and code point 0.
    static uint32 Utf8DecodeChar(const char** cursor, int32* length);

private:
    uint32 BuildKeyboard();
    void RemoveKeys();
    void UpdateCaretPosition();
    void ShowName();
    void Clear();
    tbMenuAction* SpecialAction(uint32 id) const;

    bool m_bKanaKeys = false;
    int32 m_keyboardMode = kKeyboardMode_Alphanumeric;
    uint32 m_rTopRowKeyIds[kColumns] = {};
    uint32 m_rBottomRowKeyIds[kColumns] = {};
    bool m_bDone = false;
    /// Start finishes the name only once it has been up since the prompt opened.
    bool m_startArmed = false;
    CornerCursor* m_pCursor = nullptr;
    tbMenuManager* m_pMenuManager = nullptr;
    char m_rName[kNameBytes] = {};
    tbTextComponent* m_pNameText = nullptr;
    tbTextComponent* m_pCaretText = nullptr;
    tbSoundComponent m_sound;
    uint8 m_charCount = 0;
    uint8 m_byteCount = 0;
    f32 m_blinkTime = 0.0f;
    bool m_bSkipSelectSound = true;
    int32 m_defaultNameIndex;
    tbMenuAction* m_specialActions[4] = {};
};
