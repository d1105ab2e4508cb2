#include "menus/ArrowCursor.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"

namespace {

constexpr f32 kArrowCursorSnapStep = 1.0f / 60.0f;
constexpr f32 kArrowCursorMinHalfWidth = 0.5f;
constexpr int32 kArrowCursorBlinkFrames = 80;
constexpr int32 kBlinkShownFrames = 40;
constexpr uint32 kArrowCursorAlignLeft = 0x1, kArrowCursorAlignRight = 0x2, kArrowCursorAlignCentre = 0x4,
                 kArrowCursorAlignTop = 0x10, kArrowCursorAlignBottom = 0x20;
constexpr const char* kArrowCursorTargetNode = "world_collision";
constexpr uint32 kMaxAnims = 16;

}  // namespace

ArrowCursor::ArrowCursor() : m_arrow(new tbAnimComponent(&passMenu)) {
    if (MenuAnim::Load(m_arrow, kBundle)) m_arrow->PlaySequence(kSequence, -1, 1.0f, false);
    m_arrow->SetFollowTarget(this, kFollow_Position | kFollow_Scale);
}

ArrowCursor::~ArrowCursor() { delete m_arrow; }

void ArrowCursor::Update(float dt) {
    UpdateBase(dt);
    if (m_timeRunning) m_time += dt;
    // 40 frames shown, 40 hidden.
    m_blinkOn = !(m_blink && int32(m_time * 60.0f) % kArrowCursorBlinkFrames >= kBlinkShownFrames);
    m_arrow->SetOffset(tbVector3(-m_halfSize.x - 0.6f, 0.5f * m_halfSize.y - 0.6f, 0.0f));
    m_arrow->Update(dt);
    m_arrow->SetVisible(m_visible && m_blinkOn);
}

void ArrowCursor::MoveToText(tbTextComponent* text, int32 line) {
    if (!text) return;
    const bool wholeText = line < 0 || line >= text->GetLineCount();
    const f32 halfWidth = (wholeText ? text->GetTextWidth() : text->GetLineWidth(line)) * 0.5f;
    m_halfSize =
        tbVector3(halfWidth > kArrowCursorMinHalfWidth ? halfWidth : kArrowCursorMinHalfWidth, 0.5f, m_halfSize.z);
    tbVector3 offset = text->GetOffset();
    if (m_addTargetPosition) offset += text->GetPosition();
    if (m_dropTargetOffset) offset -= text->GetOffset();
    offset.y += 0.1f;
    if (!wholeText) offset.y = text->GetLinePosition(line).y + offset.y - 0.4f;
    if (wholeText || m_alignLines) {
        const uint32 align = text->GetAlignFlags();
        if (!(align & kArrowCursorAlignCentre)) {
            if (align & kArrowCursorAlignLeft) offset.x += halfWidth;
            if (align & kArrowCursorAlignRight) offset.x -= halfWidth;
        }
        const f32 h = text->GetLineHeight();
        if (align & kArrowCursorAlignBottom) {
            offset.y += h * 0.5f;
        } else if (align & kArrowCursorAlignTop) {
            offset.y -= h * 0.5f;
        }
    }
    SetOffset(m_offset + offset);
    Update(kArrowCursorSnapStep);
}

void ArrowCursor::MoveToItem(tbMenuItem* item) {
    if (!item) return;
    tbComponent* anims[kMaxAnims];
    const uint32 count = item->FindComponents(kMaxAnims, anims, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) {
        const tbAnimComponent* anim = static_cast<const tbAnimComponent*>(anims[i]);
        const tbVector3 size = anim->GetRectNodeSize(kArrowCursorTargetNode);
        if (size.x == 0.0f && size.y == 0.0f) continue;
        const tbVector3 centre = anim->GetRectNodePosition(kArrowCursorTargetNode);
        const tbVector3 offset = anim->GetOffset() + centre;
        SetOffset(tbVector3(offset.x, offset.y, GetOffset().z));
        m_halfSize = tbVector3(size.x, size.y, m_halfSize.z);
        Update(kArrowCursorSnapStep);
        return;
    }
    if (tbTextComponent* text = item->FindComponent<tbTextComponent>()) {
        MoveToText(text, -1);
        return;
    }
    m_halfSize = tbVector3(1.0f, 1.0f, 1.0f);
    Update(kArrowCursorSnapStep);
}

void ArrowCursor::SetPaletteRed() { MenuAnim::SetPalette(m_arrow, kPalette_Red); }

void ArrowCursor::ClearPalette() { MenuAnim::SetPalette(m_arrow, -1); }

void ArrowCursor::OnSelectionChanged(tbMenuItem* item, bool silent) {
    PlayMoveSound(silent);
    m_time = 0.0f;
    m_visible = true;
    m_arrow->SetVisible(true);
    if (m_moveOnSelect) MoveToItem(item);
}
