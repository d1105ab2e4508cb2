#include "menus/ButtonHoldBox.h"

#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"

namespace {

// Each layer sits a little in front of the one it covers.
constexpr f32 kLayerStep = 0.01f;

// A hold that has not begun can report NaN; it shows as an empty box.
f32 ClampProgress(f32 v) {
    if (!(v > 0.0f)) return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

}  // namespace

ButtonHoldBox::ButtonHoldBox(tbRenderPass* pass) {
    tbRenderPass* target = pass ? pass : &passMenu;
    m_outline = new tbShapeDraw(target, 2, 0);
    m_bar = new tbShapeDraw(target, 2, 0);
    m_fill = new tbShapeDraw(target, 2, 0);
    Redraw();
}

ButtonHoldBox::~ButtonHoldBox() {
    delete m_fill;
    delete m_bar;
    delete m_outline;
}

void ButtonHoldBox::SetPosition(const tbVector3& position) {
    m_position = position;
    Redraw();
}

void ButtonHoldBox::SetAmount(f32 amount) {
    const f32 clamped = ClampProgress(amount);
    if (clamped == m_amount) return;
    m_amount = clamped;
    Redraw();
}

void ButtonHoldBox::SetFillColour(uint32 colour) {
    m_fillColour = colour;
    Redraw();
}

void ButtonHoldBox::SetShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    Redraw();
}

f32 ButtonHoldBox::GetFillWidth() const { return m_amount * 7.0f * 1.6f; }

void ButtonHoldBox::Redraw() {
    if (m_shown) {
        const tbVector3& p = m_position;
        m_outline->AddRect(tbShape(p, kOutlineWidth * 0.5f, kOutlineHeight * 0.5f, 0.0f), kWhite, true);
        m_bar->AddRect(tbShape(tbVector3(p.x, p.y, p.z - kLayerStep), kBarWidth * 0.5f, kBarHeight * 0.5f, 0.0f),
                       kBlack, true);
        const f32 width = GetFillWidth();
        if (width > 0.0f) {
            const f32 left = p.x - kBarWidth * 0.5f;
            m_fill->AddRect(tbShape(tbVector3(left + width * 0.5f, p.y, p.z - 2.0f * kLayerStep), width * 0.5f,
                                    kBarHeight * 0.5f, 0.0f),
                            m_fillColour, true);
        }
    }
    m_outline->Update(0.0f);
    m_bar->Update(0.0f);
    m_fill->Update(0.0f);
}
