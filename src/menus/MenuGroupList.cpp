#include "menus/MenuGroupList.h"

#include <cmath>

#include "core/tbAssert.h"
#include "math/tbShape.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbShapeDraw.h"
#include "scene/tbTransformComponent.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuListener.h"
#include "ui/tbMenuManager.h"

namespace {
constexpr int32 kBandTriangles = 4;
constexpr f32 kBandDepth = -21.0f;
}  // namespace

MenuGroupList::MenuGroupList(tbMenuManager* menuManager, f32 spacing)
    : m_menuManager(menuManager), m_spacing(spacing) {}

MenuGroupList::~MenuGroupList() { delete m_drawer; }

void MenuGroupList::EnableEdgeBands(tbRenderPass* pass, f32 bandHalfWidth) {
    delete m_drawer;
    m_drawer = new tbShapeDraw(pass, kBandTriangles, 0);
    m_bandHalfWidth = bandHalfWidth;
}

bool MenuGroupList::InGroup(const tbMenuItem* item) const { return item->GetGroup() == this; }

void MenuGroupList::RefreshItems() {
    if (!m_menuManager) return;
    tbMenuListener* cursor = m_menuManager->GetListener();
    const f32 rootY = m_menuManager->GetRoot()->GetPosition().y;
    const bool scrolling = IsScrolling();
    int32 index = 0;
    int32 before = 0;
    bool reachedFirst = false;
    bool windowEnded = false;
    tbMenuItem* previous = nullptr;
    for (tbListNode* node = m_menuManager->GetItems().GetHead(); node; node = node->GetNext()) {
        tbMenuItem* item = node->Get<tbMenuItem>();
        if (!InGroup(item)) continue;
        if (!m_firstItem) m_firstItem = item;
        if (item == m_firstItem) {
            reachedFirst = true;
            if (IsCountMode() && !m_scrollingUp && !scrolling && previous) previous->SetVisible(true, false, false);
            if (cursor) {
                const tbTextComponent* text = item->FindComponent<tbTextComponent>();
                const f32 y = text ? text->GetPosition().y : item->GetVisualPosition().y;
                cursor->SetVisible(y >= rootY);
            }
        } else if (!reachedFirst) {
            ++before;
        }
        if (IsCountMode()) {
            const int32 window = m_visibleCount + before + (scrolling && m_scrollingUp ? 1 : 0);
            if (reachedFirst && index < window) {
                item->SetVisible(true, false, false);
            } else {
                item->SetVisible(false, false, false);
                if (reachedFirst && !windowEnded) {
                    windowEnded = true;
                    m_lastItem = previous;
                }
            }
        }
        previous = item;
        ++index;
    }
    m_before = before;
    m_groupSize = index;

    if (cursor) {
        if (m_bottom > rootY) cursor->SetVisible(false);
        if (!IsCountMode()) {
            const f32 clipped = rootY > m_clipTop ? rootY : m_clipTop;
            cursor->SetOffset(0.0f, clipped - rootY, 0.0f);
            cursor->Snap();
        }
        if (m_cursorLimit != 0.0f && rootY >= m_cursorLimit) cursor->SetVisible(false);
    }
    if (m_scrollBar) {
        const int32 beyond = m_groupSize - m_visibleCount;
        if (beyond <= 0) {
            m_scrollBar->SetVisible(false);
        } else {
            m_scrollBar->SetScrollFraction(f32(before) / f32(beyond));
        }
    }
}

void MenuGroupList::DrawBands() {
    if (!m_drawer) return;
    m_drawer->SetPosition(tbVector3(0.0f, 0.0f, kBandDepth));
    if (m_drawBands) {
        if (m_topBandScale != 0.0f) {
            m_drawer->AddRect(tbShape(tbVector3(m_bandX, m_top + m_topBandOffset, 0.0f), m_bandHalfWidth,
                                      m_spacing * m_topBandScale, 1.0f),
                              kBandColour, true);
        }
        if (m_bottomBandScale != 0.0f) {
            m_drawer->AddRect(tbShape(tbVector3(m_bandX, m_bottom + m_bottomBandOffset, 0.0f), m_bandHalfWidth,
                                      m_spacing * m_bottomBandScale, 1.0f),
                              kBandColour, true);
        }
    }
    m_drawer->Update(0.0f);
}

void MenuGroupList::StartScroll(f32 y) {
    const bool up = y >= m_top - m_spacing;
    const bool down = !up && y <= m_bottom + m_spacing;
    if (!up && !down) return;
    if (m_spacing <= 0.0f) {
        // Rows of no height cannot be scrolled through.
        if (!m_reportedSpacing) tbLog("MenuGroupList: a row spacing of %f does not scroll\n", m_spacing);
        m_reportedSpacing = true;
        return;
    }
    m_scrollingUp = up;
    m_scrollStep = m_spacing;
    m_firstMoved = false;
    f32 h = 1.0f;
    if (m_proportional) {
        h = up ? (std::fabs(std::fabs(y) - std::fabs(m_top)) + m_spacing) / m_spacing
               : std::fabs(std::fabs(y) - std::fabs(m_bottom) + m_spacing) / m_spacing;
    }
    if (h > 2.0f) {
        const bool lockIdle = m_inputLock <= 0.0f;
        if (lockIdle) {
            m_inputLock = kInputLockTime;
            m_menuManager->SetEnabled(false);
        }
        // Upward the scroll hurries even while a lock runs; downward only with a new lock.
        if (up || lockIdle) h *= 2.0f;
    }
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_Linear, kScrollTime / h);
}

void MenuGroupList::StepScroll(f32 dt) {
    m_tween.Update(dt);
    f32 delta = (m_tween.m_value - m_tween.m_previousValue) * m_scrollStep;
    if (m_scrollingUp) delta = -delta;
    tbTransformComponent* root = m_menuManager->GetRoot();
    root->SetPosition(root->GetPosition() + tbVector3(0.0f, delta, 0.0f));
    tbMenuItem* previous = nullptr;
    bool moveNext = false;
    for (tbListNode* node = m_menuManager->GetItems().GetHead(); node; node = node->GetNext()) {
        tbMenuItem* item = node->Get<tbMenuItem>();
        if (!InGroup(item)) continue;
        if (tbTransformComponent* visual = item->GetVisual()) {
            visual->SetPosition(visual->GetPosition() + tbVector3(0.0f, delta, 0.0f));
        }
        if (moveNext) {
            m_firstItem = item;
            moveNext = false;
        }
        if (!m_firstMoved && item == m_firstItem) {
            m_firstMoved = true;
            if (m_scrollingUp) {
                if (previous) m_firstItem = previous;
            } else {
                moveNext = true;
            }
        }
        previous = item;
    }
    RefreshItems();
}

void MenuGroupList::Update(float dt) {
    if (!m_menuManager) return;
    DrawBands();
    RefreshItems();
    if (!IsScrolling() && m_inputLock > 0.0f) {
        m_inputLock -= dt;
        if (m_inputLock <= 0.0f) m_menuManager->SetEnabled(true);
    }
    if (!IsScrolling()) {
        StartScroll(m_menuManager->GetRoot()->GetPosition().y);
    } else {
        StepScroll(dt);
    }
    if (!IsCountMode()) {
        const f32 low = m_bottom + m_spacing * 0.5f, high = m_top - m_spacing * 0.5f;
        for (tbListNode* node = m_menuManager->GetItems().GetHead(); node; node = node->GetNext()) {
            tbMenuItem* item = node->Get<tbMenuItem>();
            const f32 y = item->GetVisualPosition().y;
            item->SetVisible(y >= low && y <= high, true, false);
        }
    }
}
