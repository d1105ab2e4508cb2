#include "devscreens/AchievementArrows.h"

#include "anim/tbAnimComponent.h"

namespace {

tbAnimComponent* MakeArrow(tbRenderPass* pass, const char* sequence, const tbVector3& at) {
    tbAnimComponent* arrow = new tbAnimComponent(pass);
    arrow->SetAnimResource(AchievementArrows::kBundle);
    arrow->PlaySequence(sequence, -1, 1.0f, false);
    arrow->SetPosition(at);
    return arrow;
}

}  // namespace

AchievementArrows::AchievementArrows(tbEnv* env, tbRenderPass* pass, const Def& def)
    : tbActor(env, nullptr), m_left(MakeArrow(pass, "arrow_left", def.left)),
      m_right(MakeArrow(pass, "arrow_right", def.right)), m_minimum(def.minimum), m_maximum(def.maximum),
      m_value(def.minimum), m_blink(def.blink), m_wrap(def.wrap) {
    AddComponent(m_left, true);
    AddComponent(m_right, true);
    SetValue(def.minimum);
}

void AchievementArrows::SetValue(int32 value) {
    if (m_wrap) {
        const int32 count = m_maximum - m_minimum + 1;
        value = count > 0 ? m_minimum + ((value - m_minimum) % count + count) % count : m_minimum;
    } else {
        value = value < m_minimum ? m_minimum : value > m_maximum ? m_maximum : value;
    }
    m_value = value;
    m_left->SetVisible(!m_blink || m_wrap || value > m_minimum);
    m_right->SetVisible(!m_blink || m_wrap || value < m_maximum);
}
