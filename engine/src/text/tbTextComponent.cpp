#include "text/tbTextComponent.h"

#include <cstdarg>
#include <cstdio>

#include "core/tbAssert.h"
#include "core/tbList.h"
#include "render/tbRenderPass.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextTag.h"

namespace {

char s_formatBuffer[tbTextComponent::kFormatBufferSize];

}  // namespace

tbTextComponent::tbTextComponent() = default;

tbTextComponent::~tbTextComponent() { Unlink(); }

bool tbTextComponent::Init(const tbTextDef& def) {
    m_renderObject.SetColor(def.colour);
    SetScale(def.scale);
    m_renderPass = def.pass;
    m_renderObject.SetTagRenderPass(def.pass);
    m_renderObject.SetBox(def.boxEnabled, def.boxWidth, def.boxHeight, nullptr);
    m_renderObject.SetUpperCase(def.upperCase);
    m_renderObject.SetAlignFlags(def.alignFlags);
    m_visible = 1;
    m_renderObject.SetFont(def.fontPath, def.fontOption);
    m_visibleLines = def.visibleLines;
    SetText(def.text, 0);
    m_renderObject.Relayout();
    return true;
}

void tbTextComponent::SetText(const char* text, int32 length) { m_renderObject.SetText(length, text, m_visibleLines); }

void tbTextComponent::SetTextF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(s_formatBuffer, sizeof(s_formatBuffer), format, args);
    va_end(args);
    SetText(s_formatBuffer, 0);
}

void tbTextComponent::LayOutNow() {
    m_renderObject.SetGlyphScale(m_scale.x, m_scale.y, m_scale.z);
    m_renderObject.Relayout();
    m_renderObject.Update(0.0f);
}

void tbTextComponent::SetFont(const char* path, uint32 option) { m_renderObject.SetFont(path, option); }

void tbTextComponent::SetAlpha(f32 alpha) {
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    const uint32 a = (uint32)(int32)(alpha * 255.0f);
    m_renderObject.SetColor((m_renderObject.GetColor() & 0x00FFFFFFu) | (a << 24));
}

void tbTextComponent::SetScale(const tbVector3& scale) {
    m_scale = scale;
    m_renderObject.SetGlyphScale(scale.x, scale.y, scale.z);
}

void tbTextComponent::Link() {
    if (m_registered || !m_renderPass) return;
    m_renderPass->AddRenderObject(&m_renderObject);
    m_registered = 1;
}

void tbTextComponent::Unlink() {
    if (!m_registered) return;
    if (m_renderPass)
        m_renderPass->RemoveRenderObject(&m_renderObject);
    else
        m_renderObject.m_listNode.Unlink();
    m_registered = 0;
}

void tbTextComponent::SetVisible(bool visible) {
    // Hiding an already hidden text still reaches the tags: what they draw apart from the text
    // may have been shown by a build since.
    if (!visible) {
        if (tbList* tags = GetFormatTags()) tags->ForEach<tbTextTag>([](tbTextTag* tag) { tag->OnTextHidden(); });
    }
    if ((m_visible != 0) == visible) return;
    m_visible = visible ? 1 : 0;
    if (!visible) Unlink();
}

void tbTextComponent::SetRenderPass(tbRenderPass* pass) {
    Unlink();
    m_renderPass = pass;
    // The pictures its tags place in the line (a key's cap) are drawn with the text: they were
    // left in the pass the text began in, which the new one's screen may not draw.
    if (m_renderObject.GetTagRenderPass() != pass) {
        m_renderObject.SetTagRenderPass(pass);
        m_renderObject.Relayout();
    }
}

void tbTextComponent::EnsureRegistered() {
    const char* text = m_renderObject.GetText();
    if (!m_registered && text && text[0]) Link();
}

void tbTextComponent::SetCameraIndex(uint8 index) {
    TB_ASSERT(index < tbRenderPass::kCamera_Count, "nCameraIdx < kCamera_Count");
    if (index < tbRenderPass::kCamera_Count) m_renderObject.m_cameraIndex = index;
}

void tbTextComponent::SetRepeatable(bool on) {
    if (on)
        m_renderObject.m_flags &= ~(uint32)tbRenderObject::kFlag_NoRepeat;
    else
        m_renderObject.m_flags |= tbRenderObject::kFlag_NoRepeat;
}

void tbTextComponent::SetFlag40(bool on) {
    if (on)
        m_renderObject.m_flags &= ~(uint32)tbRenderObject::kFlag_TextLayout;
    else
        m_renderObject.m_flags |= tbRenderObject::kFlag_TextLayout;
}

void tbTextComponent::Update(float dt) {
    m_renderObject.SetEnabled(m_visible != 0);
    tbTransformFollowerComponent::Update(dt);
    m_renderObject.SetGlyphScale(m_scale.x, m_scale.y, m_scale.z);

    tbMatrix4& m = m_renderObject.m_transform;
    tbMatrix4::Identity(&m);
    m.m[0] = m_scale.x;
    m.m[5] = m_scale.y;
    m.m[10] = m_scale.z;
    m.m[3] = m_position.x;
    m.m[7] = m_position.y;
    m.m[11] = m_position.z;

    m_renderObject.Update(dt);

    const tbVector3 origin = GetTextOrigin();
    m_renderObject.m_bounds[tbRenderObject::kBounds_CentreX] = origin.x - m_position.x;
    m_renderObject.m_bounds[tbRenderObject::kBounds_CentreY] = origin.y - m_position.y;
    m_renderObject.m_bounds[tbRenderObject::kBounds_HalfWidth] = GetTextWidth() * 0.5f;
    m_renderObject.m_bounds[tbRenderObject::kBounds_HalfHeight] = GetTextHeight() * 0.5f;

    if (m_visible) {
        const char* text = m_renderObject.GetText();
        if (!m_registered && text && text[0]) Link();
    } else {
        Unlink();
    }
}

f32 tbTextComponent::GetTextWidth() const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    if (!r) return 0.0f;
    f32 widest = 0.0f;
    for (uint32 i = 0; i < r->numLines; ++i) {
        if (m_renderObject.GetLines()[i].width > widest) widest = m_renderObject.GetLines()[i].width;
    }
    return widest;
}

f32 tbTextComponent::GetTextHeight() const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    return r ? r->lineHeight + r->totalHeight : 0.0f;
}

f32 tbTextComponent::GetLineHeight() const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    return r ? r->lineHeight : 0.0f;
}

int32 tbTextComponent::GetLineCount() const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    return r ? (int32)r->numLines : 0;
}

f32 tbTextComponent::GetLineWidth(int32 index) const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    if (!r) return 0.0f;
    if (!(index >= 0 && index < s32(r->numLines))) {
        TB_ASSERT_TEXT("index < s32(m_renderObject.m_formatResults->numLines)");
        return 0.0f;
    }
    return m_renderObject.GetLines()[index].width;
}

int32 tbTextComponent::GetShownLineCount() const {
    const int32 lines = GetLineCount();
    const uint32 visible = m_renderObject.GetVisibleLineCount();
    return (uint32)lines < visible ? lines : (int32)visible;
}

tbList* tbTextComponent::GetFormatTags() const {
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    return r ? const_cast<tbList*>(&r->openTags) : nullptr;
}

tbVector3 tbTextComponent::GetCharPosition(int32 index) const {
    if (!m_renderObject.GetFormatResults() || index < 0 || index >= m_renderObject.GetRenderCharCount()) {
        return tbVector3(0.0f, 0.0f, 0.0f);
    }
    const tbRenderChar& c = m_renderObject.GetRenderChars()[index];
    return tbVector3(c.x, c.y, c.phase);
}

tbVector3 tbTextComponent::GetCharPositionOrEnd(int32 index) const {
    const int32 count = m_renderObject.GetRenderCharCount();
    if (!m_renderObject.GetFormatResults() || count == 0) return tbVector3(0.0f, 0.0f, 0.0f);
    if (index >= 0 && index < count) return GetCharPosition(index);
    const tbRenderChar& last = m_renderObject.GetRenderChars()[count - 1];
    return tbVector3(last.x + last.advance, last.y, last.phase);
}

f32 tbTextComponent::GetBoxWidth() const {
    return m_renderObject.GetFormatResults() ? m_renderObject.GetBoxWidth() : 0.0f;
}

tbVector3 tbTextComponent::GetTextOrigin() const {
    return tbVector3(m_position.x + GetTextWidth() * 0.5f, m_position.y - GetTextHeight() * 0.5f, m_position.z);
}

tbVector3 tbTextComponent::GetLinePosition(int32 index) const {
    f32 x = 0.0f, y = 0.0f;
    m_renderObject.GetBoxOffset(&x, &y);
    const uint32 flags = m_renderObject.GetAlignFlags();
    const f32 height = GetTextHeight();
    if (flags & tbRenderObjectFont::kAlign_Bottom)
        y += height;
    else if (flags & tbRenderObjectFont::kAlign_Middle)
        y += height * 0.5f;
    const tbTextFormatResults* r = m_renderObject.GetFormatResults();
    const f32 width = r && index >= 0 && (uint32)index < r->numLines ? m_renderObject.GetLines()[index].width : 0.0f;
    const bool right = (flags & tbRenderObjectFont::kAlign_Right) && !(flags & tbRenderObjectFont::kAlign_Centre);
    const bool centre = (flags & tbRenderObjectFont::kAlign_Centre) && !(flags & tbRenderObjectFont::kAlign_Right);
    if (right)
        x -= width;
    else if (centre)
        x -= width * 0.5f;
    y -= GetLineHeight() * (f32)index;
    return tbVector3(x, y, 0.0f);
}
