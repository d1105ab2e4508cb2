#include "ui/tbDevMenuSearch.h"

#include <SDL.h>

#include <cstring>

#include "app/tbGameFlow.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "render/tbRenderPass.h"
#include "ui/tbDevMenu.h"
#include "ui/tbDevMenuLine.h"
#include "ui/tbDevMenuStates.h"

namespace {

// Shifted forms of the keys that have one on the keyboard layout the panel assumes.
constexpr char kShifted[][2] = {
    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
    {'8', '*'}, {'9', '('}, {'0', ')'}, {'\'', '"'}, {'-', '_'}, {';', ':'}, {'=', '+'},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

/// Whether haystack contains needle, haystack's letters lowered and needle as typed.
bool Contains(const char* haystack, const char* needle) {
    if (!haystack) return false;
    const size_t n = std::strlen(needle);
    for (const char* h = haystack; *h; ++h) {
        size_t i = 0;
        while (i < n && h[i] && Lower(h[i]) == needle[i]) ++i;
        if (i == n) return true;
    }
    return false;
}

int32 Key(SDL_Keycode code) { return tbKeyboard::FindKeyForKeycode(code); }

void InitText(tbTextComponent& text) {
    text.Init(&passHud, tbDevMenuLine::kFont, "", 0xFFFFFFFFu, false, 0.0f, 0.0f, nullptr, 0, 0.1f, 0.1f, 0.1f, 0,
              0, false, 0);
    text.SetFollowLanguage(false);
}

}  // namespace

tbDevMenuSearch::tbDevMenuSearch(tbDevMenu* menu) : m_position(0.0f, 0.0f, 1.0f), m_menu(menu) {
    m_text[0] = '\0';
    std::memset(m_held, 0, sizeof(m_held));
    for (int32 i = 0; i < kResultMax; ++i) {
        m_results[i] = tbGameFlow::kGameStateNone;
        InitText(m_names[i]);
        InitText(m_categories[i]);
        m_names[i].SetVisible(false);
        m_categories[i].SetVisible(false);
    }
    InitText(m_field);
    m_field.SetPosition(tbVector3(m_position.x - 10.4f, m_position.y + 10.0f, m_position.z + 0.2f));
    m_field.SetVisible(false);
}

tbDevMenuSearch::~tbDevMenuSearch() {}

void tbDevMenuSearch::Show(bool visible) {
    m_visible = visible;
    m_field.SetVisible(visible);
    m_selection = -1;
    PlaceRows();
}

void tbDevMenuSearch::SetText(const char* text) {
    m_length = 0;
    while (text && text[m_length] && m_length < kTextMax) {
        m_text[m_length] = text[m_length];
        ++m_length;
    }
    m_text[m_length] = '\0';
    m_cursor = m_length;
    Edited();
}

void tbDevMenuSearch::Filter() {
    m_resultCount = 0;
    const tbDevMenuStates* states = tbDevMenu::GetStates();
    if (m_length > 0 && states) {
        for (int32 s = 0; s < states->GetCount() && m_resultCount < kResultMax; ++s) {
            const char* name = m_menu->GetStateName(s);
            const char* category = states->GetCategory(s);
            if (!Contains(name, m_text) && !Contains(category, m_text)) continue;
            m_names[m_resultCount].SetText(name);
            m_categories[m_resultCount].SetText(category ? category : "");
            m_results[m_resultCount++] = s;
        }
    }
    PlaceRows();
}

void tbDevMenuSearch::PlaceRows() {
    const f32 top = m_selection >= kRowsInView ? m_position.y + 8.8f - f32(kRowsInView - m_selection) * kRowStep
                                               : m_position.y + 8.8f;
    for (int32 i = 0; i < kResultMax; ++i) {
        const bool shown = m_visible && m_rowsShown && i < m_resultCount;
        const f32 y = top - kRowStep * f32(i);
        m_names[i].SetPosition(tbVector3(m_position.x - 10.4f, y, m_position.z + 0.2f));
        m_categories[i].SetPosition(tbVector3(m_position.x + 2.6f, y, m_position.z + 0.2f));
        m_names[i].SetColor(i == m_selection ? tbDevMenuLine::kColourHighlight : 0xFFFFFFFFu);
        m_names[i].SetVisible(shown);
        m_categories[i].SetVisible(shown);
    }
}

void tbDevMenuSearch::Select(int32 n) {
    if (n < -1) n = m_resultCount - 1;
    if (n >= m_resultCount) n = -1;
    m_selection = n;
    PlaceRows();
}

void tbDevMenuSearch::Edited() {
    m_field.SetText(m_text);
    m_selection = -1;
    Filter();
}

void tbDevMenuSearch::Type(char c) {
    if (m_length >= kTextMax) return;
    std::memmove(m_text + m_cursor + 1, m_text + m_cursor, size_t(m_length - m_cursor + 1));
    m_text[m_cursor++] = c;
    ++m_length;
    Edited();
}

void tbDevMenuSearch::StartSelected() {
    if (m_selection >= 0) m_menu->StartState(m_results[m_selection]);
}

void tbDevMenuSearch::HandleKey(int32 key, bool shift) {
    const bool selected = m_selection >= 0;
    if (key == Key(SDLK_RETURN)) {
        StartSelected();
    } else if (key == Key(SDLK_SPACE)) {
        if (selected)
            StartSelected();
        else
            Type(' ');
    } else if (key == Key(SDLK_BACKSPACE)) {
        if (m_cursor == 0) {
            Select(-1);
            return;
        }
        std::memmove(m_text + m_cursor - 1, m_text + m_cursor, size_t(m_length - m_cursor + 1));
        --m_cursor;
        --m_length;
        Edited();
    } else if (key == Key(SDLK_DELETE)) {
        if (m_cursor == m_length) {
            Select(-1);
            return;
        }
        std::memmove(m_text + m_cursor, m_text + m_cursor + 1, size_t(m_length - m_cursor));
        --m_length;
        Edited();
    } else if (key == Key(SDLK_UP)) {
        Select(m_selection - 1);
    } else if (key == Key(SDLK_DOWN)) {
        Select(m_selection + 1);
    } else if (key == Key(SDLK_RIGHT)) {
        if (selected)
            StartSelected();
        else if (m_cursor < m_length)
            ++m_cursor;
    } else if (key == Key(SDLK_LEFT)) {
        if (selected)
            Select(-1);
        else if (m_cursor > 0)
            --m_cursor;
    } else if (key == Key(SDLK_HOME)) {
        m_cursor = 0;
    } else if (key == Key(SDLK_END)) {
        m_cursor = m_length;
    } else if (key == Key(SDLK_LALT)) {
        m_rowsShown = !m_rowsShown;
        PlaceRows();
    } else if (selected && key == Key(SDLK_i)) {
        m_menu->GoToPinned();
    } else if (selected && key == Key(SDLK_p)) {
        m_menu->Pin(m_results[m_selection]);
    } else if (selected && key == Key(SDLK_u)) {
        m_menu->Unpin();
    } else if (key != Key(SDLK_TAB) && key != Key(SDLK_PAGEUP) && key != Key(SDLK_PAGEDOWN)) {
        char name[32];
        tbKeyboard::GetKeyName(name, sizeof(name), key);
        const char c = name[0];
        if (name[1] != '\0' || c < '\'' || c > 'z') return;
        if (!shift) {
            Type(Lower(c));
            return;
        }
        for (const auto& pair : kShifted)
            if (pair[0] == c) {
                Type(pair[1]);
                return;
            }
        Type(c);
    }
}

void tbDevMenuSearch::Paste(const char* text) {
    for (; text && *text; ++text) {
        if (*text == '\r') {
            StartSelected();
        } else if (*text != '\n') {
            Type(*text);
        }
    }
}

void tbDevMenuSearch::Update(f32 dt) {
    if (!m_visible) return;
    m_blink += dt;
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) {
        auto down = [pad](SDL_Keycode code) {
            const int32 k = Key(code);
            return pad->GetKeyDown(k) != 0.0f || pad->GetKeyHeldTime(k) > 0.0f;
        };
        const bool shift = down(SDLK_LSHIFT) || down(SDLK_RSHIFT);
        const bool ctrl = down(SDLK_LCTRL) || down(SDLK_RCTRL);
        const int32 keyV = Key(SDLK_v);
        for (int32 k = 0; k < tbKeyboard::kTableKeyCount; ++k) {
            bool fire = pad->GetKeyDown(k) != 0.0f;
            if (pad->GetKeyHeldTime(k) > 0.0f) {
                m_held[k] += dt;
                // Subtracting the step, never dividing by it: a zero step cannot stall the loop.
                if (m_held[k] >= kRepeatDelay) {
                    fire = true;
                    m_held[k] -= kRepeatStep;
                }
            } else {
                m_held[k] = 0.0f;
            }
            if (!fire) continue;
            if (ctrl && k == keyV) {
                char* clip = SDL_GetClipboardText();
                Paste(clip);
                SDL_free(clip);
                continue;
            }
            HandleKey(k, shift);
            if (!m_visible) return;
        }
    }
    m_field.Update(dt);
    for (int32 i = 0; i < m_resultCount; ++i) {
        m_names[i].Update(dt);
        m_categories[i].Update(dt);
    }
}
