#include "cards/CardTutorialArrow.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "cards/CardGameManager.h"
#include "framework/MenuAnim.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr const char* kArrowBundle = "cards/carder.anb";

}  // namespace

CardTutorialArrow::CardTutorialArrow(const CardGameManager* manager) : m_manager(manager), m_state(this) {
    AddComponent(&m_state, false);
    m_arrow = MenuAnim::Make(&passWorld, kArrowBundle, "tutorialArrow", tbVector3(0.0f, -50.0f, 0.0f));
    m_frame = MenuAnim::Make(&passWorld, kArrowBundle, "tutorialArrowFrame", tbVector3(0.0f, -50.0f, 0.0f));
    AddComponent(m_arrow, true);
    AddComponent(m_frame, true);
    m_arrow->SetVisible(false);
    m_frame->SetVisible(false);
    m_state.SetState(kState_Hidden, true);
}

CardTutorialArrow::~CardTutorialArrow() { RemoveComponent(&m_state); }

void CardTutorialArrow::PointAtHand(const CardMovesListItem& step) {
    m_step[0] = int32(step.handSlot);
    m_step[1] = int32(step.x);
    m_step[2] = step.y;
    m_step[3] = step.type;
    m_step[4] = int32(step.winning);
    m_state.SetState(kState_AtHand, true);
}

void CardTutorialArrow::PointAtCell(const CardMovesListItem& step) {
    m_step[0] = int32(step.handSlot);
    m_step[1] = int32(step.x);
    m_step[2] = step.y;
    m_step[3] = step.type;
    m_step[4] = int32(step.winning);
    m_state.SetState(kState_AtCell, true);
}

void CardTutorialArrow::HideArrow() { m_state.SetState(kState_Hidden); }

void CardTutorialArrow::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hidden:
            m_arrow->SetVisible(false);
            m_frame->SetVisible(false);
            break;
        case kState_AtHand: {
            const tbVector3 at = CardGameManager::CardHandToWorld(m_step[0], 0, 10);
            m_arrow->SetPosition(at + tbVector3(3.6f, 0.0f, -3.0f));
            m_arrow->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
            m_arrow->SetAngle(0.0f);
            m_arrow->SetVisible(true);
            m_frame->SetVisible(false);
            m_glideFrom = m_glideTo = at + tbVector3(3.6f, 0.0f, 0.0f);
            break;
        }
        case kState_AtCell: {
            const int32 x = m_step[1], y = m_step[2];
            tbVector3 a = m_manager->CardCellToWorld(x, y, 8);
            tbVector3 b = m_manager->CardCellToWorld(x, y, 10);
            tbVector3 s = a;
            f32 rotation = 0.0f, mirror = 1.0f;
            switch (m_step[3]) {
                case 0:
                    a.y -= 4.0f;
                    rotation = -kHalfPi;
                    b.y -= 1.1f;
                    break;
                case 1:
                    a.x += 4.0f;
                    mirror = -1.0f;
                    b.x += 1.1f;
                    break;
                case 2:
                    a.y += 4.0f;
                    rotation = kHalfPi;
                    b.y += 1.1f;
                    break;
                case 3:
                    a.x = s.x - 4.0f;
                    b.x -= 1.2f;
                    break;
                default:
                    a.x = s.x - 4.0f;
                    s = a;
                    b = m_manager->CardCellToWorld(x, y, 4);
                    break;
            }
            m_arrow->SetScale(tbVector3(mirror, 1.0f, 1.0f));
            m_arrow->SetAngle(rotation);
            m_arrow->SetPosition(a + tbVector3(0.0f, 0.0f, -3.0f));
            m_frame->SetPosition(b + tbVector3(0.0f, 0.0f, 1.5f));
            m_arrow->SetVisible(true);
            m_frame->SetVisible(true);
            m_glideFrom = a;
            m_glideTo = (a + s) * 0.5f;
            m_glide.Start(kTweenCurve_InOutQuad, 1.0f);
            break;
        }
        default: break;
    }
}

void CardTutorialArrow::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Hidden) return;
    const int32 f = int32(m_state.GetTimeInState() * 60.0f);
    if (state == kState_AtHand || m_step[3] == 0) {
        m_arrow->SetVisible(f % 100 < 50);
        return;
    }
    const int32 m = f % 120;
    m_arrow->SetVisible(m < 110);
    if (m > 20) {
        m_glide.Update(m_state.GetDeltaTime());
        const tbVector3 at = m_glideFrom + (m_glideTo - m_glideFrom) * m_glide.m_value;
        m_arrow->SetPosition(at + tbVector3(0.0f, 0.0f, -3.0f));
    }
    if (m_glide.IsDone() && m >= 110) m_glide.Start(kTweenCurve_InOutQuad, 1.0f);
}

void CardTutorialArrow::Update(float dt) { UpdateComponents(dt); }
