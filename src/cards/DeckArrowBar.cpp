#include "cards/DeckArrowBar.h"

#include "anim/tbAnimComponent.h"

#include "cards/CardDeckManager.h"
#include "cards/DeckInfoDisplay.h"
#include "framework/MenuAnim.h"
#include "math/tbMathUtil.h"

namespace {

constexpr const char* kBarCarder = "cards/carder.anb";
constexpr const char* kBalanceBundle = "cards/balanceMenu.anb";
/// The grid frame of a kind's notch: strength 1, strength 2+, bomb, wall, countdown, conveyor.
constexpr int32 kKindFrames[CardDeckManager::kArrowKinds] = {2, 1, 0, 0, 3, 4};
constexpr f32 kArrowAngles[4] = {0.0f, kPi * 0.5f, kPi, -kPi * 0.5f};
const tbVector3 kArrowOffsets[4] = {tbVector3(0.0f, -0.1f, 0.0f), tbVector3(0.2f, 0.3f, 0.0f),
                                    tbVector3(0.0f, 0.4f, 0.0f), tbVector3(-0.2f, 0.3f, 0.0f)};

}  // namespace

DeckArrowBar::DeckArrowBar(DeckInfoDisplay* display, CardDeckManager* editor, int32 direction)
    : m_pDisplay(display), m_pEditor(editor), m_renderPass(editor ? editor->GetRenderPass() : nullptr),
      m_direction(direction & 3) {
    for (int32 i = 0; i < kElements; ++i) {
        const bool arrow = i == kArrowElement;
        m_notches[i] = MenuAnim::Make(m_renderPass, arrow ? kBarCarder : kBalanceBundle,
                                      arrow ? "arrowIndicator" : "grid", tbVector3());
        m_backs[i] = MenuAnim::Make(m_renderPass, arrow ? kBarCarder : kBalanceBundle,
                                    arrow ? "arrowIndicatorBack" : "notches", tbVector3());
        if (arrow) {
            m_notches[i]->SetAngle(kArrowAngles[m_direction]);
            m_backs[i]->SetAngle(kArrowAngles[m_direction]);
        }
        m_notches[i]->SetVisible(false);
        m_backs[i]->SetVisible(false);
        AddComponent(m_notches[i], true);
        AddComponent(m_backs[i], true);
        m_look[i] = kLook_Hidden;
    }
}

tbVector3 DeckArrowBar::GetElementPosition(int32 i) const {
    tbVector3 at(m_base.x, m_base.y + kNotchStep * f32(i), m_base.z);
    if (i < kElements && m_look[i] == kLook_Arrow) at = at + kArrowOffsets[m_direction];
    return at;
}

void DeckArrowBar::Add(int32 look) {
    if (m_notchCount >= kElements) return;
    m_look[m_notchCount++] = look;
}

void DeckArrowBar::Update(float dt) {
    for (int32& look : m_look) look = kLook_Hidden;
    m_notchCount = 0;
    if (m_shown && m_pEditor) {
        for (int32 kind = 0; kind < CardDeckManager::kArrowKinds; ++kind) {
            // Past 16 arrows the bar is full: its places stay 16 and the arrow ends it.
            for (int32 n = 0; n < m_pEditor->m_arrowTotals[kind][m_direction] && m_notchCount < kPlaces; ++n) Add(kind);
        }
        while (m_notchCount < kPlaces) Add(kLook_Empty);
        Add(kLook_Arrow);
    }
    for (int32 i = 0; i < kElements; ++i) {
        m_notches[i]->SetVisible(false);
        m_backs[i]->SetVisible(false);
    }
    for (int32 i = 0; i < m_notchCount; ++i) {
        const int32 look = m_look[i];
        const int32 e = i;
        const tbVector3 at = GetElementPosition(i);
        m_notches[e]->SetPosition(at);
        m_backs[e]->SetPosition(at);
        m_notches[e]->SetVisible(true);
        if (look >= 0 && look < CardDeckManager::kArrowKinds) {
            m_notches[e]->SetSpeed(0.0f);
            if (kKindFrames[look] < m_notches[e]->GetFrameCount()) m_notches[e]->SetFrame(kKindFrames[look]);
            m_backs[e]->SetVisible(true);
        } else if (look == kLook_Arrow) {
            m_backs[e]->SetVisible(true);
        }
    }
    UpdateComponents(dt);
}
