#include "framework/CornerCursor.h"

#include "anim/tbAnimComponent.h"
#include "core/tbString.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderPass.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"

namespace {

constexpr f32 kCornerCursorSnapStep = 1.0f / 60.0f;
constexpr f32 kPulseReach = 0.1f;
constexpr uint32 kCornerCursorFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr uint32 kCornerCursorAlignLeft = 0x1, kCornerCursorAlignRight = 0x2, kCornerCursorAlignCentre = 0x4,
                 kCornerCursorAlignTop = 0x10, kCornerCursorAlignBottom = 0x20;
constexpr const char* kCornerCursorTargetNode = "world_collision";

/// Lower left, lower right, upper left, upper right.
const tbVector3 kCornerCursorDirections[CornerCursor::kCornerCount] = {
    {-1.0f, -1.2f, 0.0f}, {1.0f, -1.2f, 0.0f}, {-1.0f, 0.8f, 0.0f}, {1.0f, 0.8f, 0.0f}};

struct CornerStyle {
    const char* bundle;
    const char* sequences[CornerCursor::kCornerCount];
    int32 palette;
    uint32 follow;
    f32 angles[CornerCursor::kCornerCount];
    tbVector3 spread;
    f32 lowerRaise;
    tbVector3 styleOffset;
};

const CornerStyle kCornerCursorStyles[] = {
    {"menus/cornerCursor.anb",
     {"cursor_LL", "cursor_LR", "cursor_UL", "cursor_UR"},
     CornerCursor::kPalette_Default,
     kCornerCursorFollowPositionScale,
     {0.0f, 0.0f, 0.0f, 0.0f},
     {1.0f, 1.0f, 1.0f},
     0.0f,
     {0.0f, 0.0f, 0.0f}},
    {"menus/inventoryZova.anb",
     {"cursor", "cursor", "cursor", "cursor"},
     -1,
     tbTransformFollowerComponent::kFollow_Position,
     {1.5707964f, 3.1415927f, 0.0f, -1.5707964f},
     {1.0f, 1.0f, 1.0f},
     0.0f,
     {0.0f, 0.35f, 0.0f}},
    {"menus/cornerCursorBlackAndWhite.anb",
     {"cursor_LL", "cursor_LR", "cursor_UL", "cursor_UR"},
     -1,
     kCornerCursorFollowPositionScale,
     {0.0f, 0.0f, 0.0f, 0.0f},
     {0.6f, 0.9f, 1.0f},
     0.1f,
     {0.0f, 0.0f, 0.0f}},
};

const CornerStyle& CornerCursorStyleOf(int32 style) {
    return (style >= 0 && style < int32(sizeof(kCornerCursorStyles) / sizeof(kCornerCursorStyles[0])))
               ? kCornerCursorStyles[style]
               : kCornerCursorStyles[0];
}

f32 CornerCursorSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

bool HasTargetNode(const tbAnimComponent* anim, tbVector3* centre, tbVector3* halfSize) {
    if (!anim) return false;
    const tbVector3 size = anim->GetRectNodeSize(kCornerCursorTargetNode);
    if (size.x == 0.0f && size.y == 0.0f) return false;
    *centre = anim->GetRectNodePosition(kCornerCursorTargetNode);
    *halfSize = size;
    return true;
}

/// What the cursor adds to a followed anim's position for the anim's own follow offset: an anim
/// that follows a transform already stands at that transform plus its offset, so adding the
/// offset again would put the brackets that far beside it (a slider's knob, 18 units right of
/// its row, sent them off the screen).
tbVector3 FollowedAnimOffset(const tbAnimComponent* anim) {
    return anim->GetFollowTarget() ? tbVector3() : anim->GetOffset();
}

}  // namespace

CornerCursor::CornerCursor(int32 style) { SetStyle(style); }

CornerCursor::~CornerCursor() { DeleteCorners(); }

void CornerCursor::DeleteCorners() {
    for (tbAnimComponent*& corner : m_corners) {
        delete corner;
        corner = nullptr;
    }
}

void CornerCursor::SetStyle(int32 style) {
    DeleteCorners();
    m_style = style;
    const CornerStyle& s = CornerCursorStyleOf(style);
    m_spread = s.spread;
    m_styleOffset = s.styleOffset;
    tbRenderPass* pass = m_renderPass ? m_renderPass : &passMenu;
    for (int32 i = 0; i < kCornerCount; ++i) {
        tbAnimComponent* corner = new tbAnimComponent(pass);
        m_cornerExtra[i] = tbVector3(0.0f, i <= kCorner_LowerRight ? s.lowerRaise : 0.0f, 0.0f);
        if (MenuAnim::Load(corner, s.bundle)) {
            MenuAnim::SetPalette(corner, s.palette);
            corner->PlaySequence(s.sequences[i], -1, 1.0f, false);
        }
        corner->SetAngle(s.angles[i]);
        corner->SetFollowTarget(this, s.follow);
        corner->SetVisible(m_visible);
        m_corners[i] = corner;
    }
}

void CornerCursor::Update(float dt) {
    UpdateBase(dt);
    if (m_timeRunning) m_time += dt;
    // The brackets spread for 49 of every 100 frames.
    m_pulse = !m_noPulse && int32(m_time * 60.0f) % 100 > 50;
    for (int32 i = 0; i < kCornerCount; ++i) {
        tbAnimComponent* corner = m_corners[i];
        if (!corner) continue;
        const tbVector3& d = kCornerCursorDirections[i];
        tbVector3 offset = m_offset + m_styleOffset + m_cornerExtra[i] +
                           tbVector3(d.x * m_halfSize.x * m_spread.x, d.y * m_halfSize.y * m_spread.y,
                                     d.z * m_halfSize.z * m_spread.z);
        if (m_pulse)
            offset += tbVector3(kPulseReach * CornerCursorSign(d.x), kPulseReach * CornerCursorSign(d.y), 0.0f);
        corner->SetOffset(offset);
        corner->Update(dt);
    }
}

void CornerCursor::MoveToItem(tbMenuItem* item) {
    if (!item) return;
    tbVector3 hookOffset, hookHalf;
    item->GetCursorPlacement(&hookOffset, &hookHalf);
    hookHalf = hookHalf * m_scale;
    if (hookHalf.x != 0.0f || hookHalf.y != 0.0f || hookHalf.z != 0.0f) {
        SetFollowTarget(item->GetVisual(), kCornerCursorFollowPositionScale);
        SetOffset(hookOffset);
        m_halfSize = hookHalf;
    } else if (tbAnimComponent* anim = item->FindComponent<tbAnimComponent>()) {
        tbVector3 centre, half;
        if (HasTargetNode(anim, &centre, &half)) {
            SetFollowTarget(anim, kCornerCursorFollowPositionScale);
            SetOffset(FollowedAnimOffset(anim) + centre + hookOffset);
            m_halfSize = tbVector3(half.x * m_scale, half.y * m_scale, m_halfSize.z);
        } else if (tbTextComponent* text = item->FindComponent<tbTextComponent>()) {
            MoveToText(text, -1);
            return;
        } else {
            m_halfSize = m_defaultHalfSize * m_scale;
        }
    } else if (tbTextComponent* text = item->FindComponent<tbTextComponent>()) {
        MoveToText(text, -1);
        return;
    } else {
        m_halfSize = m_defaultHalfSize * m_scale;
    }
    Update(kCornerCursorSnapStep);
}

void CornerCursor::MoveToText(tbTextComponent* text, int32 line) {
    if (!text) return;
    const tbFont* font = text->GetFont();
    const char* name = font ? font->GetPath() : "";
    const bool kanji = tbString::Contains(name, "kanji");
    const bool chinese = tbString::Contains(name, "chinese");
    const bool korean = tbString::Contains(name, "korean");
    f32 h = text->GetLineHeight();
    if (kanji) h -= 0.2f;
    if (chinese) h -= 0.8f;
    if (korean) h -= 0.4f;

    const bool wholeText = line < 0 || line >= text->GetLineCount();
    const f32 halfWidth = (wholeText ? text->GetTextWidth() : text->GetLineWidth(line)) * 0.5f;
    m_halfSize = tbVector3((halfWidth > m_minHalfSize ? halfWidth : m_minHalfSize) + m_padding.x,
                           (h * 0.5f > m_minHalfSize ? h * 0.5f : m_minHalfSize) + m_padding.y, m_halfSize.z);

    tbVector3 offset = m_useTargetOffset ? text->GetOffset() : tbVector3();
    SetFollowTarget(text, kCornerCursorFollowPositionScale);
    if (m_addTargetPosition) offset += text->GetPosition();
    if (chinese) {
        offset.y -= 0.25f;
    } else if (korean) {
        offset.y -= 0.05f;
    } else if (!kanji) {
        offset.y += 0.1f;
    }

    if (!wholeText) {
        offset.y = text->GetLinePosition(line).y + offset.y - 0.4f;
    } else {
        const uint32 align = text->GetAlignFlags();
        if (!(align & kCornerCursorAlignCentre)) {
            if (align & kCornerCursorAlignLeft) offset.x += halfWidth;
            if (align & kCornerCursorAlignRight) offset.x -= halfWidth;
        }
        if (m_multiLineText) {
            text->Update(0.0f);
            const int32 lines = text->GetLineCount();
            m_halfSize.y += f32(lines - 1) * h * 0.5f;
            offset.x -= text->GetBoxWidth() * 0.5f;
            if (lines > 1) offset.y -= h * 0.25f;
        }
        if (align & kCornerCursorAlignBottom) {
            offset.y += h * 0.5f;
        } else if (align & kCornerCursorAlignTop) {
            offset.y -= h * 0.5f;
        }
    }
    SetOffset(offset);
    Update(kCornerCursorSnapStep);
}

void CornerCursor::MoveToAnim(tbAnimComponent* anim) {
    if (!anim) return;
    tbVector3 centre, half;
    if (HasTargetNode(anim, &centre, &half)) {
        SetFollowTarget(anim, kCornerCursorFollowPositionScale);
        SetOffset(FollowedAnimOffset(anim) + centre);
        m_halfSize = tbVector3(half.x * m_scale, half.y * m_scale, m_halfSize.z);
    } else {
        m_halfSize = m_defaultHalfSize * m_scale;
    }
    Update(kCornerCursorSnapStep);
}

void CornerCursor::SetRenderPass(tbRenderPass* pass) {
    m_renderPass = pass;
    for (tbAnimComponent* corner : m_corners) {
        if (corner) corner->SetRenderPass(pass);
    }
}

void CornerCursor::SetPalette(int32 index) {
    for (tbAnimComponent* corner : m_corners) MenuAnim::SetPalette(corner, index);
}

void CornerCursor::SetPaletteDefault() { SetPalette(kPalette_Default); }
void CornerCursor::SetPaletteRed() { SetPalette(kPalette_Red); }
void CornerCursor::SetPaletteGreen() { SetPalette(kPalette_Green); }

void CornerCursor::SetVisible(bool visible) {
    m_visible = visible;
    for (tbAnimComponent* corner : m_corners) {
        if (corner) corner->SetVisible(visible);
    }
}

void CornerCursor::SetOffset(f32 x, f32 y, f32 z) { m_offset = tbVector3(x, y, z); }

void CornerCursor::Snap() { Update(0.0f); }

void CornerCursor::OnSelectionChanged(tbMenuItem* item, bool silent) {
    PlayMoveSound(silent);
    if (!item) {
        // The brackets stay where they were.
        SetFollowTarget(nullptr, 0);
        return;
    }
    MoveToItem(item);
}
