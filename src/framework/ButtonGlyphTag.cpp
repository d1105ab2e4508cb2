#include "framework/ButtonGlyphTag.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/Game.h"
#include "framework/InputButtonAnim.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"

static_assert(ButtonGlyphTag::kActionLength == InputButtonAnim::kActionLength, "one action field");

namespace {

const tbTextTagAttribute kAttributes[] = {
    {"key", ButtonGlyphTag::kKey},
    {"action", ButtonGlyphTag::kAction},
    {"menuaction", ButtonGlyphTag::kMenuAction},
    {"anim", ButtonGlyphTag::kAnim},
    {"seq", ButtonGlyphTag::kSeq},
    {"x", ButtonGlyphTag::kX},
    {"y", ButtonGlyphTag::kY},
    {"rate", ButtonGlyphTag::kRate},
    {"frame", ButtonGlyphTag::kFrame},
    {"ignoretint", ButtonGlyphTag::kIgnoreTint},
    {"button", ButtonGlyphTag::kButton},
    {"split", ButtonGlyphTag::kSplit},
    {"round", ButtonGlyphTag::kRound},
    {"", -1},
};

/// The key indices the "key" attribute names.
struct NamedKey {
    const char* name;
    int32 key;
};
constexpr NamedKey kNamedKeys[] = {{"backspace", 0}, {"F4", 100}, {"1", 22}, {"+", 16}};

constexpr f32 kMeasureStep = 1.0f / 60.0f;
constexpr f32 kButtonGlyphTagRaise = 0.3f;
constexpr f32 kWideLanguageRoom = 0.3f;
constexpr const char* kTextOffsetNode = "text_offset";
constexpr const char* kQuickSelectAction = "buttonR";
constexpr const char* kPlainSelectAction = "select";

enum ButtonGlyphTagLanguage : int32 {
    kButtonGlyphTagKanji = 5,
    kButtonGlyphTagKana = 6,
    kButtonGlyphTagKorean = 9,
    kButtonGlyphTagSimplified = 10,
    kButtonGlyphTagTraditional = 11,
};

int32 CurrentLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

bool ButtonGlyphTagIsWideLanguage(int32 language) {
    return language == kButtonGlyphTagKanji || language == kButtonGlyphTagKana || language == kButtonGlyphTagKorean ||
           language == kButtonGlyphTagSimplified || language == kButtonGlyphTagTraditional;
}

/// The name the confirm/cancel swap makes of a menu action (the name itself for others).
const char* Swapped(const char* name) {
    const char* mapped = Game::MapSwappedActionName(name);
    return mapped ? mapped : name;
}

}  // namespace

tbTextTag* ButtonGlyphTag::Factory::Create(tbRenderPass* pass, int32, int32) { return new ButtonGlyphTag(pass); }

ButtonGlyphTag::ButtonGlyphTag(tbRenderPass* pass)
    : tbTextTag(kType_Game), m_glyph(new InputButtonAnim(pass, tbVector3(), 0, true)) {
    m_attributes = kAttributes;
}

ButtonGlyphTag::~ButtonGlyphTag() { delete m_glyph; }

void ButtonGlyphTag::SetAction(const char* name) { m_glyph->SetAction(name); }

void ButtonGlyphTag::SetAttribute(int32 index, const char* value, int32 valueLength) {
    if (!value || valueLength < 0) return;
    if (valueLength > kMaxValue) {
        tbLog("ButtonGlyphTag: a value of %i characters is longer than %i; ignored\n", valueLength, kMaxValue);
        if (index == kAction || index == kMenuAction || index == kButton) m_glyph->SetVisible(false);
        return;
    }
    char text[kMaxValue + 1];
    std::memcpy(text, value, size_t(valueLength));
    text[valueLength] = '\0';

    switch (index) {
        case kKey:
            for (const NamedKey& key : kNamedKeys) {
                if (std::strcmp(text, key.name) == 0) m_glyph->ShowInput(key.key);
            }
            break;
        case kAction:
        case kMenuAction:
        case kSplit: {
            m_menuAction = index != kAction;
            m_glyph->m_menuAction = m_menuAction;
            // The swap in effect now: a later change is followed from here on.
            m_cancelName = Game::GetCancelButtonName();
            if (index == kSplit) {
                m_quickSelect = true;
                m_quickSelectOn = Game::IsRelicQuickSelect();
                SetAction(m_quickSelectOn ? kQuickSelectAction : kPlainSelectAction);
            } else if (index == kMenuAction) {
                m_baseAction[0] = '\0';
                if (valueLength < kActionLength) std::memcpy(m_baseAction, text, size_t(valueLength) + 1);
                SetAction(Swapped(text));
            } else {
                SetAction(text);
            }
            break;
        }
        case kAnim: m_glyph->SetBundle(text); break;
        case kSeq: m_glyph->GetAnim()->PlaySequence(text, -1, m_rate, false); break;
        case kRate: m_rate = f32(std::atof(text)); break;
        case kFrame: {
            tbAnimComponent* anim = m_glyph->GetAnim();
            const int32 count = anim->GetFrameCount();
            int32 frame = std::atoi(text);
            // A frame past the sequence shows its last one.
            if (frame >= count) frame = count - 1;
            if (frame < 0) frame = 0;
            anim->SetFrame(frame);
            m_rate = 0.0f;
            anim->SetSpeed(0.0f);
            break;
        }
        case kX: m_offset.x = f32(std::atof(text)); break;
        case kY: m_offset.y = f32(std::atof(text)); break;
        case kIgnoreTint: m_ignoreTint = true; break;
        case kButton: m_glyph->ShowInput(tbInput::FindButtonByName(m_menuAction ? Swapped(text) : text)); break;
        default: break;
    }
}

void ButtonGlyphTag::ApplyBareFlags() {
    if (!m_openPosition || m_openLength <= 2) return;
    // Past "<b", word by word up to ">": a word without "=" is a flag.
    const char* p = m_openPosition + 1;
    const char* end = m_openPosition + m_openLength - 1;
    while (p < end && *p != ' ') ++p;
    while (p < end) {
        while (p < end && *p == ' ') ++p;
        const char* word = p;
        while (p < end && *p != ' ' && *p != '=' && *p != '/') ++p;
        const size_t length = size_t(p - word);
        const bool bare = p >= end || *p == ' ' || *p == '/';
        if (bare && length == 5 && std::strncmp(word, "split", 5) == 0 && !m_quickSelect) {
            SetAttribute(kSplit, "", 0);
        } else if (bare && length == 10 && std::strncmp(word, "ignoretint", 10) == 0) {
            m_ignoreTint = true;
        }
        while (p < end && *p != ' ') ++p;
    }
}

f32 ButtonGlyphTag::GetGlyphWidth() const {
    f32 width = m_glyph->GetFrameWidth();
    if (ButtonGlyphTagIsWideLanguage(CurrentLanguage()) && (!m_owner || !m_owner->IsUsingBaseFont()))
        width += kWideLanguageRoom;
    return width;
}

void ButtonGlyphTag::OnParsed() {
    ApplyBareFlags();
    m_glyph->SetVisible(false);
    m_glyph->Update(kMeasureStep);
    m_glyph->SetVisible(false);
    m_width = GetGlyphWidth();
}

void ButtonGlyphTag::Begin(tbRenderObjectFont* owner) { m_owner = owner; }

void ButtonGlyphTag::OnTextHidden() { m_glyph->SetVisible(false); }

void ButtonGlyphTag::SetTintOverride(uint32 colour) {
    m_tintOverride = true;
    m_overrideColour = colour;
}

void ButtonGlyphTag::SetTime(f32 dt) {
    tbTextTag::SetTime(dt);
    if (m_menuAction && !m_quickSelect) {
        const char* cancel = Game::GetCancelButtonName();
        if (std::strcmp(cancel, m_cancelName) != 0) {
            m_cancelName = cancel;
            // The glyph shows what the swap in effect makes of the name it was written with.
            if (m_baseAction[0]) {
                SetAction(Swapped(m_baseAction));
            } else {
                m_glyph->Rebuild();
            }
        }
    }
    if (m_quickSelect) {
        const bool on = Game::IsRelicQuickSelect();
        if (on != m_quickSelectOn) {
            m_quickSelectOn = on;
            SetAction(on ? kQuickSelectAction : kPlainSelectAction);
        }
    }
    m_dt = dt;
    if (m_placed && m_owner) {
        m_glyph->Update(dt);
        m_width = GetGlyphWidth();
        m_owner->SetCharAdvance(m_charIndex, m_line, m_width * m_owner->GetGlyphScale()[0]);
    }
    m_tintOverridePrev = m_tintOverride;
    m_tintOverride = false;
}

void ButtonGlyphTag::Apply(tbRenderObjectFont* owner, int32 characterIndex, int32 line) {
    if (!owner || characterIndex < 0 || characterIndex >= owner->GetRenderCharCount()) return;
    const tbRenderChar& c = owner->GetRenderChars()[characterIndex];
    const tbMatrix4& origin = owner->m_transform;
    tbVector3 p(c.x + origin.m[3], c.y + origin.m[7], origin.m[11]);
    p.y += kButtonGlyphTagRaise;
    if (!owner->IsUsingBaseFont()) {
        switch (CurrentLanguage()) {
            case kButtonGlyphTagKanji:
                p.x += 0.1f;
                p.y -= 0.2f;
                break;
            case kButtonGlyphTagKana: p.x += 0.1f; break;
            case kButtonGlyphTagSimplified:
            case kButtonGlyphTagTraditional:
                p.x += 0.1f;
                p.y -= 0.5f;
                break;
            case kButtonGlyphTagKorean:
                p.x += 0.1f;
                p.y -= 0.3f;
                break;
            default: break;
        }
    }
    tbAnimComponent* anim = m_glyph->GetAnim();
    if (anim->HasNode(kTextOffsetNode)) p += anim->GetNodePosition(kTextOffsetNode);
    p += m_offset;

    // Revealed, and with something to show: an unbound action stays hidden.
    const bool visible = owner->IsCharRevealed(characterIndex, line) && m_glyph->HasInput();
    anim->SetVisible(visible);
    m_glyph->GetLabel().SetVisible(visible && m_glyph->IsTextMode());

    if (tbRenderDevice::Exists()) {
        uint32 targetW = 0, targetH = 0;
        tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &targetW, &targetH);
        const f32 s = 10.0f * f32(targetW) / f32(tbRenderDevice::kBaseWidth);
        if (s > 0.0f) {
            p.x = std::floor(p.x * s + 0.5f) / s;
            p.y = std::floor(p.y * s + 0.5f) / s;
        }
    }
    m_glyph->SetPosition(p.x, p.y, p.z);
    m_glyph->Update(m_dt);

    const uint32 colour = (m_tintOverride || m_tintOverridePrev) ? m_overrideColour : c.colour;
    if (m_applyTint) anim->GetRenderObject().m_tint = m_ignoreTint ? kWhite : colour;
    if (m_glyph->IsTextMode()) m_glyph->GetLabel().SetColor(colour);

    m_owner = owner;
    m_line = line;
    m_charIndex = characterIndex;
    m_placed = true;
    m_width = GetGlyphWidth();
    owner->SetCharAdvance(characterIndex, line, m_width * owner->GetGlyphScale()[0]);
}
