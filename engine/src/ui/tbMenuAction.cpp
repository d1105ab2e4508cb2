#include "ui/tbMenuAction.h"

#include "core/tbAssert.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuManager.h"

tbMenuAction::tbMenuAction(tbMenuManager* manager, uint32 value) : m_value(value), m_manager(manager) {}

void tbMenuAction::Update(float dt) {
    // The timer runs only in frames in which the held direction reached this action.
    if (m_repeatTimer >= 0.0f && m_inputTaken) {
        m_inputTaken = false;
        m_repeatTimer += dt;
    }
}

uint32 tbMenuAction::GetTarget(uint32 direction) const {
    if (!(direction < kMenuInputDirCount)) {
        TB_ASSERT_TEXT("dir < kMenuInputDirCount", "direction %u", direction);
        return 0;
    }
    return m_targets[direction];
}

void tbMenuAction::SetTarget(uint32 direction, uint32 id) {
    if (!(direction < kMenuInputDirCount)) {
        TB_ASSERT_TEXT("dir < kMenuInputDirCount", "direction %u", direction);
        return;
    }
    m_targets[direction] = id;
}

void tbMenuAction::Activate(bool held) {
    m_repeatTimer = 0.0f;
    m_inputTaken = false;
    m_repeatDelay = held ? kHeldDelay : kPressDelay;
}

void tbMenuAction::OnDeselected() { m_repeatTimer = -1.0f; }

void tbMenuAction::OnInput(int32 input, bool held) {
    if (!m_manager) return;
    m_inputTaken = true;
    tbMenuImplementor* implementor = m_manager->GetImplementor();
    if (input >= 0 && input < int32(kMenuInputDirCount)) {
        if (held && !(m_repeatTimer > m_repeatDelay)) return;
        const uint32 target = m_targets[input];
        if (target != 0) {
            m_manager->SetSelection(target, false, held);
        } else if (!held && implementor) {
            implementor->OnUnboundDirection(input);
        }
        return;
    }
    if (held) return;
    switch (input) {
        case kMenuInput_Select: m_manager->Select(m_value); break;
        case kMenuInput_Secondary: m_manager->Secondary(m_value); break;
        case kMenuInput_Cancel:
            if (implementor) implementor->OnCancelAction(m_value);
            break;
        case kMenuInput_PageLeft:
            if (implementor) implementor->OnPageAction(-1);
            break;
        case kMenuInput_PageRight:
            if (implementor) implementor->OnPageAction(1);
            break;
        default: break;
    }
}
