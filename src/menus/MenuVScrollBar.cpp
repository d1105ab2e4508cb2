#include "menus/MenuVScrollBar.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"

namespace {
constexpr f32 kMenuVScrollBarQuarterTurn = 1.5707964f;
constexpr f32 kSliderTop = 1.5f;
}  // namespace

MenuVScrollBar::MenuVScrollBar(tbEnv* env, tbRenderPass* pass, f32 length, Orientation orientation)
    : tbActor(env, nullptr), m_segmentCount(length > 0.0f ? int32(length) : 0) {
    const bool vertical = orientation == kVertical;
    m_slider = MakeAnim(pass, "slider", tbVector3(0.0f, kSliderTop, 5.0f), vertical);
    for (int32 i = 0; i < m_segmentCount; ++i) {
        const tbVector3 at = vertical ? tbVector3(0.0f, -kSegmentSpacing * f32(i), 6.0f)
                                      : tbVector3(kSegmentSpacing * f32(i), 0.0f, 6.0f);
        m_backs.push_back(MakeAnim(pass, "slider_back", at, vertical));
    }
}

tbAnimComponent* MenuVScrollBar::MakeAnim(tbRenderPass* pass, const char* sequence, const tbVector3& offset,
                                          bool turned) {
    tbAnimComponent* anim = new tbAnimComponent(pass);
    if (MenuAnim::Load(anim, kBundle)) anim->PlaySequence(sequence, -1, 1.0f, false);
    if (turned) anim->SetAngle(kMenuVScrollBarQuarterTurn);
    anim->SetFollowTarget(&GetTransform(),
                          tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    anim->SetOffset(offset);
    AddComponent(anim, true);
    return anim;
}

void MenuVScrollBar::SetScrollFraction(f32 fraction) {
    m_fraction = fraction;
    m_slider->SetOffset(tbVector3(0.0f, kSliderTop - fraction * f32(m_segmentCount) * kSegmentSpacing, 0.0f));
}

void MenuVScrollBar::SetScrollFractionH(f32 fraction) {
    m_fraction = fraction;
    m_slider->SetOffset(tbVector3(fraction * f32(m_segmentCount) * kSegmentSpacing - 0.1f, 0.0f, 0.0f));
}

void MenuVScrollBar::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    m_slider->SetVisible(visible);
    for (tbAnimComponent* back : m_backs) back->SetVisible(visible);
}
