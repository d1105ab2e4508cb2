#include "framework/InputButtonAnim.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/InputGlyphTables.h"
#include "framework/MenuAnim.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "text/tbRenderObjectFont.h"

int32 g_glyphPlayer = 0;

namespace {

constexpr int32 kKeyCount = 139;
constexpr int32 kLeftButton = 6;   // the face button the swap rule looks at
constexpr int32 kRightButton = 7;  // and the one it turns it into
constexpr const char* kAltAction = "buttonC";
constexpr const char* kKeypadWord = "Keypad ";
constexpr f32 kLabelOffsetGeneric = 0.55f;
constexpr f32 kLabelOffset = 0.7f;
/// Room left and right of a key's name on a blank cap widened to hold it.
constexpr f32 kLabelMargin = 0.4f;

/// Removes every "Keypad " from a key name, in place.
void DropKeypadWord(char* name) {
    const size_t n = std::strlen(kKeypadWord);
    while (char* at = std::strstr(name, kKeypadWord)) std::memmove(at, at + n, std::strlen(at + n) + 1);
}

}  // namespace

InputButtonAnim::InputButtonAnim(tbRenderPass* pass, const tbVector3& position, int32 code, bool keepHidden)
    : m_keepHidden(keepHidden), m_code(code), m_glyphSet(InputGlyphs::kSet_Keyboard) {
    // Nothing shows until an input is shown.
    m_anim = new tbAnimComponent(pass);
    MenuAnim::Load(m_anim, InputGlyphs::GetBundle(m_glyphSet));
    m_anim->SetVisible(false);
    AddComponent(m_anim, true);
    m_label.Init(tbTextDef(pass, kLabelFont).Content(" ").Colour(kWhite).Align(tbRenderObjectFont::kAlign_Centre));
    // A key written out on its cap stands on whole pixels, as the texts around it do.
    m_label.GetRenderObject().SetPixelSnap(true);
    m_label.SetVisible(false);
    AddComponent(&m_label, false);
    SetPosition(position.x, position.y, position.z);
}

InputButtonAnim::~InputButtonAnim() { RemoveComponent(&m_label); }

void InputButtonAnim::SetPosition(f32 x, f32 y, f32 z) {
    m_placedAt = tbVector3(x, y, z);
    Place();
}

f32 InputButtonAnim::CapWidth() const {
    // A frame is measured in pixels; the label and the line the glyph stands in, in world units.
    return m_anim->GetFrameWidth() * kPixelsToUnits;
}

f32 InputButtonAnim::CapStretch() const {
    const f32 frame = CapWidth();
    if (!m_textMode || frame <= 0.0f) return 1.0f;
    const f32 needed = m_label.GetTextWidth() + 2.0f * kLabelMargin;
    return needed > frame ? needed / frame : 1.0f;
}

void InputButtonAnim::Place() {
    // A key's name wider than the blank cap ("Escape") stretches the cap to the right and keeps
    // the name centred on it, so the name never spills over the words beside the glyph.
    const f32 stretch = CapStretch();
    if (stretch != m_appliedStretch) {
        const tbVector3& scale = m_anim->GetScale();
        m_anim->SetScale(tbVector3(stretch, scale.y, scale.z));
        m_appliedStretch = stretch;
    }
    const f32 x = m_placedAt.x, y = m_placedAt.y, z = m_placedAt.z;
    m_anim->SetPosition(tbVector3(x, y - 1.4f, z - 0.1f));
    // A plain cap keeps its label at the set's offset; a stretched one centres the name on itself.
    const f32 labelX = stretch > 1.0f                            ? CapWidth() * stretch * 0.5f
                       : m_glyphSet == InputGlyphs::kSet_Generic ? kLabelOffsetGeneric
                                                                 : kLabelOffset;
    m_label.SetPosition(tbVector3(x + labelX, y - 0.3f, z));
}

void InputButtonAnim::SetVisible(bool visible) {
    m_anim->SetVisible(visible);
    m_label.SetVisible(visible && m_textMode);
}

void InputButtonAnim::ShowLabel(bool shown) { m_label.SetVisible(shown); }

void InputButtonAnim::SetGlyphSet(int32 set) {
    if (set == m_glyphSet) return;
    m_glyphSet = set;
    MenuAnim::Load(m_anim, InputGlyphs::GetBundle(set));
}

tbController* InputButtonAnim::GetController() const {
    if (!tbInput::Exists()) return nullptr;
    if (m_playerIndex >= 0) return tbInput::GetControllerForPlayer(m_playerIndex);
    return tbInput::GetControllerForPlayer(g_glyphPlayer);
}

void InputButtonAnim::RefreshGlyphSet(bool force) {
    if (!tbInput::Exists()) return;
    tbController* controller = tbInput::GetControllerForPlayer(g_glyphPlayer);
    if (m_playerIndex >= 0) {
        if (tbController* own = tbInput::GetControllerForPlayer(m_playerIndex)) controller = own;
    }
    int32 set = InputGlyphs::kSet_Keyboard;
    // The device that drives the controller now: its own channel unless it merges them. A
    // controller of a channel with no pad plugged in counts as a pad all the same; its player
    // has only the keyboard to press, so the glyph shows the key.
    const tbControllerDevicePC* device = tbInput::GetDevice();
    const int32 channel = controller ? controller->GetActiveChannel() : -1;
    const bool padPresent =
        device && channel >= 0 && channel < tbControllerDevicePC::kChannels && device->IsPresent(channel);
    if (controller && (force || (controller->IsUsingPad() && padPresent))) {
        const int32 kind = device ? device->GetControllerKind(channel) : 0;
        set = InputGlyphs::GetSetForDeviceKind(kind);
    }
    if (set == m_glyphSet) return;
    SetGlyphSet(set);
    Rebuild();
}

bool InputButtonAnim::SetAction(const char* name) {
    if (!name) name = "";
    const size_t length = std::strlen(name);
    if (length >= size_t(kActionLength)) {
        // Cut short it would name another action; nothing is shown instead.
        tbLog("InputButtonAnim: the action \"%s\" is longer than %i characters; no glyph\n", name, kActionLength - 1);
        m_action[0] = '\0';
        m_hasInput = false;
        m_anim->SetVisible(false);
        ShowLabel(false);
        return false;
    }
    std::memcpy(m_action, name, length + 1);
    Rebuild();
    return true;
}

void InputButtonAnim::SetPlayer(int32 player, bool refresh) {
    m_playerIndex = player;
    if (!refresh) return;
    RefreshGlyphSet(false);
    Rebuild();
}

int32 InputButtonAnim::FindBoundCode() const {
    const tbController* controller = GetController();
    if (!controller || !m_action[0]) return -1;
    return controller->GetBindingCode(m_action, m_glyphSet == InputGlyphs::kSet_Keyboard, 0);
}

void InputButtonAnim::Rebuild() {
    const tbController* controller = GetController();
    int32 code = FindBoundCode();
    const bool pad = m_glyphSet != InputGlyphs::kSet_Keyboard;
    if (controller && m_menuAction && pad && code == kLeftButton &&
        SaveManager::GetSaveData().uInputConfirmCancelSwap == 1) {
        if (controller->GetBindingCode(m_action, false, 1) == kRightButton ||
            controller->GetBindingCode(kAltAction, false, 0) == kRightButton ||
            controller->GetBindingCode(kAltAction, false, 1) == kRightButton) {
            code = kRightButton;
        }
    }
    if (!m_showBinding) return;
    if (code >= 0) {
        ShowInput(code);
    } else {
        m_hasInput = false;
        m_anim->SetVisible(false);
    }
}

void InputButtonAnim::RefreshBinding() {
    if (FindBoundCode() != m_code) Rebuild();
}

void InputButtonAnim::PlayGlyph(const char* sequence) { m_anim->PlaySequence(sequence, -1, 1.0f, false); }

void InputButtonAnim::ShowInput(int32 code) {
    if (!m_keepHidden) m_anim->SetVisible(true);
    m_code = code;
    m_hasInput = true;
    if (m_glyphSet == InputGlyphs::kSet_Keyboard) {
        if (code < 0 || code >= kKeyCount) {
            // No such key: nothing to picture.
            m_hasInput = false;
            m_anim->SetVisible(false);
            m_textMode = false;
            ShowLabel(false);
            return;
        }
        if (const char* sequence = InputGlyphs::FindKeySequence(code)) {
            PlayGlyph(sequence);
            ShowLabel(false);
            m_textMode = false;
            return;
        }
        PlayGlyph(InputGlyphs::kBlankKey);
        m_textMode = true;
        char name[64] = {};
        tbKeyboard::GetKeyName(name, sizeof(name), code);
        DropKeypadWord(name);
        m_label.SetText(name);
        m_label.Relayout();
        ShowLabel(!m_keepHidden);
        Place();
        return;
    }
    m_textMode = false;
    ShowLabel(false);
    if (InputGlyphs::IsTableSet(m_glyphSet)) {
        if (const char* sequence = InputGlyphs::FindPadSequence(m_glyphSet, code)) {
            PlayGlyph(sequence);
        } else {
            m_hasInput = false;
            m_anim->SetVisible(false);
        }
        return;
    }
    if (const char* sequence = InputGlyphs::FindPadSequence(m_glyphSet, code)) {
        PlayGlyph(sequence);
        return;
    }
    PlayGlyph(InputGlyphs::kBlankButton);
    m_label.SetTextF("%i", InputGlyphs::GetBlankNumber(code));
    m_label.Relayout();
    m_textMode = true;
    ShowLabel(!m_keepHidden);
}

void InputButtonAnim::SetBundle(const char* path) {
    MenuAnim::Load(m_anim, path);
    PlayGlyph("Default");
    m_action[0] = '\0';
    m_hasInput = true;
}

f32 InputButtonAnim::GetFrameWidth() const { return CapWidth() * CapStretch(); }

void InputButtonAnim::Update(float dt) {
    if (m_action[0]) RefreshGlyphSet(false);
    UpdateComponents(dt);
    // The cap's frame exists once its sequence has run a step: only then can a long name widen it.
    Place();
}
