#include "menus/NameEntryPrompt.h"

#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/CornerCursor.h"
#include "framework/MenuSound.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/NameKeyboards.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kNameEntryPromptFont = "fonts/pressStart_8.fnt";
/// Languages 5, 9, 10 and 11 keep the font as named.
constexpr uint32 kLanguageMask = 3616;
constexpr uint32 kNoColumn = 0xFFFFFFFFu;
const tbVector3 kNameAnchor(0.0f, 3.0f, 0.0f);

constexpr const char* kDefaultNames[] = {"defaultName_gorvin", "defaultName_devove", "defaultName_devedid",
                                         "defaultName_zova"};

enum NameEntryPromptLanguage : int32 {
    kNameEntryPromptJapaneseKanji = 5,
    kNameEntryPromptJapaneseKana = 6,
    kNameEntryPromptKorean = 9,
    kNameEntryPromptChineseS = 10,
    kNameEntryPromptChineseT = 11
};

int32 NameEntryPromptLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

bool IsKoreanOrChinese(int32 language) {
    return language == kNameEntryPromptKorean || language == kNameEntryPromptChineseS ||
           language == kNameEntryPromptChineseT;
}

/// The special key under a column of a keyboard, 0 when none.
uint32 SpecialUnder(int32 mode, bool kanaKeys, int32 column) {
    if (mode == NameEntryPrompt::kKeyboardMode_Alphanumeric) {
        // Without the kana mode keys END is the only key below: every column leads to it.
        if (column >= 9 || !kanaKeys) return NameEntryPrompt::kNameKey_End;
        return NameEntryPrompt::kNameKey_Hiragana + uint32(column / 3);
    }
    return NameEntryPrompt::kNameKey_Hiragana + uint32(column / 5);
}

/// Home columns of keys 67 to 70.
constexpr uint32 kAlphaHome[4] = {0, 3, 6, 9};
constexpr uint32 kKanaHome[4] = {3, 7, 11, 15};

int32 EncodeUtf8(uint32 code, char* out) {
    TB_ASSERT(code < 0x10000, "code < 0x10000");
    if (code < 0x80) {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | (code >> 12));
    out[1] = char(0x80 | ((code >> 6) & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return 3;
}

}  // namespace

uint32 NameEntryPrompt::KeyId(int32 column, int32 row) {
    char name[16];
    std::snprintf(name, sizeof(name), "key_%02i%i", column, row);
    return tbHash::HashString(name);
}

uint32 NameEntryPrompt::Utf8DecodeChar(const char** cursor, int32* length) {
    const uint8* p = reinterpret_cast<const uint8*>(*cursor);
    uint32 code = 0;
    int32 n = 0;
    if (p[0] < 0x80) {
        code = p[0];
        n = 1;
    } else if ((p[0] & 0xE0) == 0xC0) {
        code = p[0] & 0x1Fu;
        n = 2;
    } else if ((p[0] & 0xF0) == 0xE0) {
        code = p[0] & 0x0Fu;
        n = 3;
    } else if ((p[0] & 0xF8) == 0xF0) {
        code = p[0] & 0x07u;
        n = 4;
    }
    // A sequence cut short by a byte that does not continue it is not a character.
    for (int32 i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) n = 0;
        if (n == 0) break;
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    if (n == 0) code = 0;
    *cursor += n;
    *length = n;
    return code;
}

NameEntryPrompt::NameEntryPrompt(int32 defaultNameIndex) : m_defaultNameIndex(defaultNameIndex) {
    AddComponent(&m_sound, false);
    const int32 language = NameEntryPromptLanguage();
    m_keyboardMode = (language == kNameEntryPromptJapaneseKana || language == kNameEntryPromptJapaneseKanji)
                         ? kKeyboardMode_Hiragana
                         : kKeyboardMode_Alphanumeric;
    m_bKanaKeys = language == kNameEntryPromptJapaneseKanji || language == kNameEntryPromptJapaneseKana;
    if (m_defaultNameIndex >= int32(TB_ARRAY_SIZE(kDefaultNames))) {
        tbLog("NameEntryPrompt: hero type %d has no default name\n", m_defaultNameIndex);
        m_defaultNameIndex = -1;
    }

    m_pMenuManager = new tbMenuManager(this);
    m_pMenuManager->SetLayout(kLayout, kStrings);
    // Return (start) finishes the name, as END does, instead of typing the key under the cursor.
    m_pMenuManager->SetStartCancels(true);
    m_pMenuManager->LoadPage(kPage);
    AddComponent(m_pMenuManager, true);

    m_pCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_pCursor->SetFollowTarget(m_pMenuManager->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                              tbTransformFollowerComponent::kFollow_Scale);
    AddComponent(m_pCursor, true);
    m_pMenuManager->SetListener(m_pCursor);

    m_pCaretText = new tbTextComponent();
    m_pCaretText->Init(tbTextDef(&passMenu, kNameEntryPromptFont)
                           .Content("_")
                           .Colour(kWhite)
                           .Box(true, 1.0f, 0.0f)
                           .Align(0x04)
                           .FontOption(kLanguageMask));
    // The prompt's texts stand on whole pixels, as the layout's keys do, so their strokes stay
    // white when the picture is magnified.
    m_pCaretText->GetRenderObject().SetPixelSnap(true);
    m_pCaretText->SetVisible(true);
    AddComponent(m_pCaretText, true);
    UpdateCaretPosition();

    m_pNameText = new tbTextComponent();
    m_pNameText->Init(tbTextDef(&passMenu, kNameEntryPromptFont)
                          .Content(m_rName)
                          .Colour(kWhite)
                          .Box(true, 8.0f, 0.0f)
                          .Align(0x01)
                          .FontOption(kLanguageMask));
    m_pNameText->GetRenderObject().SetPixelSnap(true);
    m_pNameText->SetPosition(kNameAnchor);
    m_pNameText->SetVisible(true);
    AddComponent(m_pNameText, true);

    for (uint32 key = kNameKey_Hiragana; key <= kNameKey_End; ++key) {
        tbMenuItem* item = m_pMenuManager->FindItemById(key);
        if (!item) continue;
        if (key != kNameKey_End && !m_bKanaKeys) {
            item->SetVisible(false, true, true);
            continue;
        }
        tbTextComponent* text = item->FindComponent<tbTextComponent>();
        if (key == kNameKey_End && IsKoreanOrChinese(language)) {
            if (tbTransformComponent* visual = item->GetVisual()) {
                visual->SetPosition(visual->GetPosition() + tbVector3(0.0f, 0.45f, 0.0f));
            }
            if (text) text->SetOffset(text->GetOffset() + tbVector3(0.0f, -0.4f, 0.0f));
        }
        if (m_bKanaKeys && language == kNameEntryPromptJapaneseKanji && text)
            text->SetFont(kNameEntryPromptFont, kLanguageMask);
        tbMenuAction* action = item->FindComponent<tbMenuAction>();
        if (!action) {
            action = new tbMenuAction(m_pMenuManager, key);
            item->AddComponent(action, true);
        }
        action->m_data = kNoColumn;
        if (m_bKanaKeys) {
            // The mode keys and End make one ring.
            const uint32 left = key == kNameKey_Hiragana ? uint32(kNameKey_End) : key - 1;
            const uint32 right = key == kNameKey_End ? uint32(kNameKey_Hiragana) : key + 1;
            action->SetTarget(kMenuInput_Left, left);
            action->SetTarget(kMenuInput_Right, right);
        }
        m_specialActions[key - kNameKey_Hiragana] = action;
    }
    const uint32 first = BuildKeyboard();
    m_pMenuManager->SetSelection(first, true, false);
}

NameEntryPrompt::~NameEntryPrompt() { RemoveComponent(&m_sound); }

tbMenuAction* NameEntryPrompt::SpecialAction(uint32 id) const {
    if (id < kNameKey_Hiragana || id > kNameKey_End) return nullptr;
    return m_specialActions[id - kNameKey_Hiragana];
}

void NameEntryPrompt::RemoveKeys() {
    for (int32 column = 0; column < kColumns; ++column) {
        for (int32 row = 0; row < 5; ++row) {
            tbMenuItem* item = m_pMenuManager->FindItemById(KeyId(column, row));
            if (!item) continue;
            m_pMenuManager->RemoveItem(item);
            delete item;
        }
    }
    std::memset(m_rTopRowKeyIds, 0, sizeof(m_rTopRowKeyIds));
    std::memset(m_rBottomRowKeyIds, 0, sizeof(m_rBottomRowKeyIds));
}

uint32 NameEntryPrompt::BuildKeyboard() {
    RemoveKeys();
    const bool kana = m_keyboardMode != kKeyboardMode_Alphanumeric;
    m_pCursor->m_minHalfSize = kana ? 0.4f : 0.5f;
    const uint32* home = kana ? kKanaHome : kAlphaHome;
    for (int32 i = 0; i < 4; ++i) {
        if (m_specialActions[i]) m_specialActions[i]->m_data = home[i];
    }
    const int32 language = NameEntryPromptLanguage();
    if (!kana && (language == kNameEntryPromptChineseS || language == kNameEntryPromptChineseT)) {
        m_pMenuManager->MoveItemVisual(kNameKey_End, tbVector3(0.0f, 0.2f, 0.0f));
    }
    TB_ASSERT(m_keyboardMode >= kKeyboardMode_Alphanumeric && m_keyboardMode <= kKeyboardMode_Katakana,
              "m_keyboardMode == kKeyboardMode_Alphanumeric");
    const int32 rows = kana ? NameKeyboards::kKanaRows : NameKeyboards::kAlphaRows;
    const int32 columns = kana ? NameKeyboards::kKanaColumns : NameKeyboards::kAlphaColumns;
    const bool kanji = language == kNameEntryPromptJapaneseKanji;
    for (int32 row = 0; row < rows; ++row) {
        for (int32 column = 0; column < columns; ++column) {
            uint32 code;
            tbVector3 at;
            if (kana) {
                code = NameKeyboards::KanaCode(column, row, m_keyboardMode == kKeyboardMode_Katakana);
                TB_ASSERT(code != 0, "uKeyValue");
                TB_ASSERT(code < 0x10000, "uKeyValue < 0x10000");
                const f32 step = kanji ? 1.42f : 1.34f;
                at = tbVector3(step * f32(column + column / 5) - (kanji ? 15.5f : 14.7f), 0.8f - 1.6f * f32(row), 0.0f);
            } else {
                code = NameKeyboards::g_alphanumeric[row][column];
                at = tbVector3(2.0f * f32(column) - 10.1f, 0.8f - 1.8f * f32(row), 0.0f);
            }
            char name[16];
            std::snprintf(name, sizeof(name), "key_%02i%i", column, row);
            tbMenuItem* item = new tbMenuItem();
            item->SetName(name);
            item->SetPage(kPage);
            item->SetId(item->GetNameHash());
            if (row == 0) m_rTopRowKeyIds[column] = item->GetId();
            if (row == rows - 1) m_rBottomRowKeyIds[column] = item->GetId();
            tbTransformComponent* transform = new tbTransformComponent();
            transform->SetPosition(at);
            item->AddComponent(transform, true);

            char caption[4] = {};
            EncodeUtf8(code, caption);
            tbTextComponent* text = new tbTextComponent();
            text->Init(tbTextDef(&passMenu, kNameEntryPromptFont)
                           .Content(caption)
                           .Colour(kWhite)
                           .Box(true, 6.0f, 0.0f)
                           .Align(0x04)
                           .FontOption(kLanguageMask));
            text->GetRenderObject().SetPixelSnap(true);
            text->SetFollowTarget(transform, tbTransformFollowerComponent::kFollow_Position |
                                                 tbTransformFollowerComponent::kFollow_Scale);
            text->SetOffset(tbVector3(0.0f, -0.4f, 0.0f));
            text->SetVisible(true);
            item->AddComponent(text, true);

            tbMenuAction* action = new tbMenuAction(m_pMenuManager, item->GetId());
            action->m_data = code;
            action->SetTarget(kMenuInput_Up, KeyId(column, (row + rows - 1) % rows));
            action->SetTarget(kMenuInput_Down, KeyId(column, (row + 1) % rows));
            action->SetTarget(kMenuInput_Left, KeyId((column + columns - 1) % columns, row));
            action->SetTarget(kMenuInput_Right, KeyId((column + 1) % columns, row));
            item->AddComponent(action, true);
            m_pMenuManager->AddItem(item);
        }
    }
    for (int32 column = 0; column < columns; ++column) {
        const uint32 special = SpecialUnder(m_keyboardMode, m_bKanaKeys, column);
        if (!special || !SpecialAction(special)) continue;
        if (tbMenuAction* top = m_pMenuManager->FindActionById(m_rTopRowKeyIds[column])) {
            top->SetTarget(kMenuInput_Up, special);
        }
        if (tbMenuAction* bottom = m_pMenuManager->FindActionById(m_rBottomRowKeyIds[column])) {
            bottom->SetTarget(kMenuInput_Down, special);
        }
    }
    return KeyId(0, 0);
}

bool NameEntryPrompt::CanChangeSelection(uint32 fromId, uint32 toId) {
    for (tbMenuAction* action : m_specialActions) {
        if (!action || action->m_data >= uint32(kColumns)) continue;
        action->SetTarget(kMenuInput_Up, m_rBottomRowKeyIds[action->m_data]);
        action->SetTarget(kMenuInput_Down, m_rTopRowKeyIds[action->m_data]);
    }
    // Leaving a special key vertically goes back to the column the cursor came from.
    if (tbMenuAction* target = SpecialAction(toId)) {
        for (int32 i = 0; i < kColumns; ++i) {
            if (fromId != 0 && (m_rTopRowKeyIds[i] == fromId || m_rBottomRowKeyIds[i] == fromId)) {
                target->SetTarget(kMenuInput_Up, m_rBottomRowKeyIds[i]);
                target->SetTarget(kMenuInput_Down, m_rTopRowKeyIds[i]);
                break;
            }
        }
    }
    return true;
}

void NameEntryPrompt::OnSelectionChanged(uint32) {
    if (m_bSkipSelectSound) {
        m_bSkipSelectSound = false;
        return;
    }
    MenuSound::Play(m_sound, kSound_Move, MenuSound::kScene_Game);
}

const char* NameEntryPrompt::GetDefaultName() const {
    if (m_defaultNameIndex < 0) return nullptr;
    const char* text = m_pMenuManager->GetText(kDefaultNames[m_defaultNameIndex]);
    return text && text[0] ? text : nullptr;
}

void NameEntryPrompt::OnSelectAction(uint32 id) {
    if (id == kNameKey_End) {
        if (m_rName[0] == 0) {
            const char* name = GetDefaultName();
            if (!name) {
                // Nothing to store: the prompt stays open.
                MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Game);
                return;
            }
            // A default too long for the buffer is cut at the last whole character.
            size_t n = 0;
            const char* cursor = name;
            int32 length = 0;
            while (*cursor && Utf8DecodeChar(&cursor, &length) != 0 && n + size_t(length) < size_t(kNameBytes)) {
                n += size_t(length);
            }
            if (name[n]) tbLog("NameEntryPrompt: the default name \"%s\" is longer than a name; it is cut\n", name);
            std::memset(m_rName, 0, sizeof(m_rName));
            std::memcpy(m_rName, name, n);
            ShowName();
        }
        MenuSound::Play(m_sound, kSound_End, MenuSound::kScene_Game);
        m_bDone = true;
        return;
    }
    if (id >= kNameKey_Hiragana && id <= kNameKey_Alphanumeric) {
        if (!SpecialAction(id)) return;
        MenuSound::Play(m_sound, kSound_Type, MenuSound::kScene_Game);
        m_keyboardMode = id == kNameKey_Hiragana   ? kKeyboardMode_Hiragana
                         : id == kNameKey_Katakana ? kKeyboardMode_Katakana
                                                   : kKeyboardMode_Alphanumeric;
        BuildKeyboard();
        return;
    }
    tbMenuItem* item = m_pMenuManager->FindItemById(id);
    tbMenuAction* action = item ? item->FindComponent<tbMenuAction>() : nullptr;
    if (!action) return;
    char bytes[4] = {};
    const int32 n = EncodeUtf8(action->m_data, bytes);
    // A loaded name of wide characters can fill the buffer before eight are counted.
    if (m_byteCount + n >= kNameBytes) return;
    MenuSound::Play(m_sound, kSound_Type, MenuSound::kScene_Game);
    std::memcpy(m_rName + m_byteCount, bytes, size_t(n));
    if (m_charCount < kMaxChars) {
        ++m_charCount;
        m_byteCount = uint8(m_byteCount + n);
        std::memset(m_rName + m_byteCount, 0, size_t(kNameBytes - m_byteCount));
    } else {
        // A ninth character stands after the eighth until the next key replaces it.
        std::memset(m_rName + m_byteCount + n, 0, size_t(kNameBytes - m_byteCount - n));
    }
    ShowName();
}

void NameEntryPrompt::OnCancelAction(uint32) {
    if (m_startArmed) OnSelectAction(kNameKey_End);
}

void NameEntryPrompt::OnSecondaryAction(uint32) {
    tbMenuItem* item = m_pMenuManager->GetSelectedItem();
    const bool hasAction = item && item->FindComponent<tbMenuAction>();
    if (hasAction && m_charCount > 0) MenuSound::Play(m_sound, kSound_Delete, MenuSound::kScene_Game);
    if (m_rName[m_byteCount] != 0) {
        // Only the ninth character goes; the count stays.
        std::memset(m_rName + m_byteCount, 0, size_t(kNameBytes - m_byteCount));
    } else if (m_charCount > 0) {
        --m_charCount;
        --m_byteCount;
        while (m_byteCount > 0 && (uint8(m_rName[m_byteCount]) & 0xC0) == 0x80) --m_byteCount;
        std::memset(m_rName + m_byteCount, 0, size_t(kNameBytes - m_byteCount));
    }
    ShowName();
}

void NameEntryPrompt::Clear() {
    std::memset(m_rName, 0, sizeof(m_rName));
    m_charCount = 0;
    m_byteCount = 0;
}

void NameEntryPrompt::SetName(const char* name) {
    const char* defaultName = GetDefaultName();
    const int32 language = NameEntryPromptLanguage();
    if (!name || (IsKoreanOrChinese(language) && defaultName && std::strcmp(name, defaultName) == 0)) {
        Clear();
        ShowName();
        return;
    }
    // At most 27 bytes and nine characters are read, up to the first byte that starts no
    // character.
    size_t bytes = 0;
    int32 chars = 0, last = 0;
    const char* cursor = name;
    while (*cursor && chars < kMaxChars + 1) {
        int32 length = 0;
        const char* next = cursor;
        if (Utf8DecodeChar(&next, &length) == 0 || length == 0) break;
        if (bytes + size_t(length) >= size_t(kNameBytes)) break;
        bytes += size_t(length);
        last = length;
        ++chars;
        cursor = next;
    }
    Clear();
    std::memcpy(m_rName, name, bytes);
    if (chars > kMaxChars) {
        m_charCount = kMaxChars;
        m_byteCount = uint8(bytes - size_t(last));
    } else {
        m_charCount = uint8(chars);
        m_byteCount = uint8(bytes);
    }
    ShowName();
}

void NameEntryPrompt::ShowName() {
    m_pNameText->SetText(m_rName);
    UpdateCaretPosition();
}

void NameEntryPrompt::UpdateCaretPosition() {
    m_pCaretText->SetPosition(
        tbVector3(kNameAnchor.x - 3.6f + 0.8f * f32(m_charCount), kNameAnchor.y - 0.1f, kNameAnchor.z));
}

void NameEntryPrompt::Update(float dt) {
    // The press of start that opened the prompt is not a finished name: start counts once it
    // has been up.
    if (!m_startArmed && tbInput::Exists()) {
        const tbController* pad = tbInput::GetControllerForPlayer(0);
        m_startArmed = !pad || (pad->ActionPressed("start") == 0.0f && pad->ActionHeldTime("start") == 0.0f);
    }
    UpdateComponents(dt);
    m_blinkTime += dt;
    const int32 frame = int32(m_blinkTime * 60.0f);
    m_pCaretText->SetVisible(frame % 40 <= 20);
}
