#include "ui/tbDevMenuSearch.h"

#include <SDL.h>

#include <cstring>

#include "app/tbGameFlow.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "ui/tbDevMenu.h"
#include "ui/tbDevMenuLine.h"
#include "ui/tbDevMenuStates.h"

namespace {

// Shifted forms of the keys that have one on the keyboard layout the panel assumes.
constexpr char kShifted[][2] = {
    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'}, {'6', '^'}, {'7', '&'},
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

// Rows and the field are laid out from the panel position; their glyphs hang one line height
// below their positions.
constexpr f32 kNameX = -10.4f;
constexpr f32 kCategoryX = 2.6f;
constexpr f32 kFirstRowY = 8.8f;
constexpr f32 kFieldY = 10.0f;
constexpr f32 kTextZ = 0.2f;
constexpr f32 kFrameLeft = -10.8f;
constexpr f32 kFrameRight = 16.4f;
constexpr f32 kPanelTop = 9.0f;
constexpr f32 kFieldTop = 10.4f;
constexpr f32 kFieldBottom = 9.2f;
constexpr f32 kLineHeight = 1.0f;  // of the panel's font
// The HUD pass draws in ascending depth and keeps the first colour of every pixel (its stencil),
// so the shapes come after the texts to lie behind them.
constexpr f32 kShapeZ = 0.3f;

/// The same box at depth 0: the shapes' own translation carries their depth, which is what
/// the pass sorts by.
tbShape Flat(const tbShape& box) {
    const tbVector3& c = box.GetCenterRef();
    const tbVector3& h = box.GetHalfExtentsRef();
    return tbShape(tbVector3(c.x, c.y, 0.0f), h.x, h.y, 0.0f);
}

tbShape BoxFromEdges(f32 left, f32 right, f32 top, f32 bottom, f32 z) {
    return tbShape(tbVector3((left + right) * 0.5f, (top + bottom) * 0.5f, z), (right - left) * 0.5f,
                   (top - bottom) * 0.5f, 0.0f);
}

void InitText(tbTextComponent& text) {
    text.Init(tbTextDef(&passHud, tbDevMenuLine::kFont));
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
    m_field.SetPosition(tbVector3(m_position.x + kNameX, m_position.y + kFieldY, m_position.z + kTextZ));
    m_field.SetVisible(false);
}

tbDevMenuSearch::~tbDevMenuSearch() {
    delete m_panelShapes;
    delete m_fieldShapes;
}

void tbDevMenuSearch::Show(bool visible) {
    m_visible = visible;
    m_field.SetVisible(visible);
    m_selection = -1;
    PlaceRows();
    ShowShapes(visible);
}

void tbDevMenuSearch::ShowShapes(bool shown) {
    if (m_panelShapes) m_panelShapes->SetRenderPass(shown ? &passHud : nullptr);
    if (m_fieldShapes) m_fieldShapes->SetRenderPass(shown ? &passHud : nullptr);
}

tbShape tbDevMenuSearch::GetPanelFrame() const {
    // A selection past the view keeps its row in the slot after the last one.
    const f32 lastRowBottom = kFirstRowY - f32(kRowsInView) * kRowStep - kLineHeight;
    return BoxFromEdges(m_position.x + kFrameLeft, m_position.x + kFrameRight, m_position.y + kPanelTop,
                        m_position.y + lastRowBottom - 0.2f, m_position.z + kShapeZ);
}

tbShape tbDevMenuSearch::GetFieldFrame() const {
    return BoxFromEdges(m_position.x + kFrameLeft, m_position.x + kFrameRight, m_position.y + kFieldTop,
                        m_position.y + kFieldBottom, m_position.z + kShapeZ);
}

bool tbDevMenuSearch::GetTextCursor(tbVector3* top, tbVector3* bottom) const {
    if (m_selection >= 0 || (int32(m_blink * 60.0f) % kBlinkPeriod) >= kBlinkShown) return false;
    const tbVector3& field = m_field.GetPosition();
    const f32 x = field.x + (m_cursor > 0 ? m_field.GetCharPositionOrEnd(m_cursor).x : 0.0f);
    *top = tbVector3(x, field.y, m_position.z + kShapeZ);
    *bottom = tbVector3(x, field.y - kLineHeight, m_position.z + kShapeZ);
    return true;
}

bool tbDevMenuSearch::GetSelectionBar(tbShape* bar) const {
    if (m_selection < 0 || m_selection >= m_resultCount || !m_rowsShown) return false;
    const f32 y = m_names[m_selection].GetPosition().y;
    *bar = BoxFromEdges(m_position.x + kFrameLeft, m_position.x + kFrameRight, y, y - kRowStep, m_position.z + kShapeZ);
    return true;
}

void tbDevMenuSearch::Draw(f32 dt) {
    // Outlines only need a device; the panel itself works without one.
    if (!m_panelShapes) {
        if (!tbRenderDevice::Exists()) return;
        m_panelShapes = new tbShapeDraw(&passHud, 2, 4);
        m_fieldShapes = new tbShapeDraw(&passHud, 0, 5);
        const tbVector3 depth(0.0f, 0.0f, m_position.z + kShapeZ);
        m_panelShapes->SetPosition(depth);
        m_fieldShapes->SetPosition(depth);
    }
    m_panelShapes->AddRect(Flat(GetPanelFrame()), kFrameColour, false);
    tbShape bar;
    if (GetSelectionBar(&bar)) m_panelShapes->AddRect(Flat(bar), kSelectionColour, true);
    m_fieldShapes->AddRect(Flat(GetFieldFrame()), kFrameColour, false);
    tbVector3 top, bottom;
    if (GetTextCursor(&top, &bottom)) {
        m_fieldShapes->AddLine(tbVector3(top.x, top.y, 0.0f), tbVector3(bottom.x, bottom.y, 0.0f), kCursorColour);
    }
    m_panelShapes->Update(dt);
    m_fieldShapes->Update(dt);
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
    const f32 top = m_selection >= kRowsInView ? m_position.y + kFirstRowY - f32(kRowsInView - m_selection) * kRowStep
                                               : m_position.y + kFirstRowY;
    for (int32 i = 0; i < kResultMax; ++i) {
        const bool shown = m_visible && m_rowsShown && i < m_resultCount;
        const f32 y = top - kRowStep * f32(i);
        m_names[i].SetPosition(tbVector3(m_position.x + kNameX, y, m_position.z + kTextZ));
        m_categories[i].SetPosition(tbVector3(m_position.x + kCategoryX, y, m_position.z + kTextZ));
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
    if (HandleStartKey(key) || HandleEraseKey(key) || HandleMoveKey(key)) return;
    if (key == Key(SDLK_LALT)) {
        m_rowsShown = !m_rowsShown;
        PlaceRows();
        return;
    }
    if (m_selection >= 0 && HandlePinKey(key)) return;
    if (key != Key(SDLK_TAB) && key != Key(SDLK_PAGEUP) && key != Key(SDLK_PAGEDOWN)) TypeKey(key, shift);
}

bool tbDevMenuSearch::HandleStartKey(int32 key) {
    if (key == Key(SDLK_RETURN)) {
        StartSelected();
    } else if (key == Key(SDLK_SPACE)) {
        if (m_selection >= 0)
            StartSelected();
        else
            Type(' ');
    } else {
        return false;
    }
    return true;
}

bool tbDevMenuSearch::HandleMoveKey(int32 key) {
    const bool selected = m_selection >= 0;
    if (key == Key(SDLK_UP)) {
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
    } else {
        return false;
    }
    return true;
}

bool tbDevMenuSearch::HandleEraseKey(int32 key) {
    if (key == Key(SDLK_BACKSPACE)) {
        if (m_cursor == 0) {
            Select(-1);
            return true;
        }
        std::memmove(m_text + m_cursor - 1, m_text + m_cursor, size_t(m_length - m_cursor + 1));
        --m_cursor;
    } else if (key == Key(SDLK_DELETE)) {
        if (m_cursor == m_length) {
            Select(-1);
            return true;
        }
        std::memmove(m_text + m_cursor, m_text + m_cursor + 1, size_t(m_length - m_cursor));
    } else {
        return false;
    }
    --m_length;
    Edited();
    return true;
}

bool tbDevMenuSearch::HandlePinKey(int32 key) {
    if (key == Key(SDLK_i)) {
        m_menu->GoToPinned();
    } else if (key == Key(SDLK_p)) {
        m_menu->Pin(m_results[m_selection]);
    } else if (key == Key(SDLK_u)) {
        m_menu->Unpin();
    } else {
        return false;
    }
    return true;
}

void tbDevMenuSearch::TypeKey(int32 key, bool shift) {
    char name[32];
    tbKeyboard::GetKeyName(name, sizeof(name), key);
    const char c = name[0];
    // Only the printable keys with one-letter names type.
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
    Draw(dt);
}
