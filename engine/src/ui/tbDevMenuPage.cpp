#include "ui/tbDevMenuPage.h"

tbDevMenuPage::tbDevMenuPage(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, bool root)
    : tbDevMenuLine(menu, parent, name), m_open(root), m_root(root) {}

tbDevMenuPage::~tbDevMenuPage() {
    tbDevMenuLine* line = m_firstChild;
    while (line) {
        tbDevMenuLine* next = line->m_next;
        delete line;
        line = next;
    }
}

void tbDevMenuPage::Update(float dt) {
    tbDevMenuLine::Update(dt);
    for (tbDevMenuLine* line = m_firstChild; line; line = line->m_next) line->Update(dt);
}

void tbDevMenuPage::AppendChild(tbDevMenuLine* child) {
    child->m_parent = this;
    child->m_previous = m_lastChild;
    child->m_next = nullptr;
    if (m_lastChild)
        m_lastChild->m_next = child;
    else
        m_firstChild = child;
    m_lastChild = child;
    ++m_childCount;
    if (m_open && !m_focus) m_focus = m_firstChild;
}

bool tbDevMenuPage::MatchesId(int32 id) {
    if (id == m_id) {
        m_focus = nullptr;
        return true;
    }
    for (tbDevMenuLine* line = m_firstChild; line; line = line->m_next) {
        if (line->MatchesId(id)) {
            m_open = true;
            m_focus = line;
            return true;
        }
    }
    return false;
}

bool tbDevMenuPage::MatchesName(const char* name) {
    for (tbDevMenuLine* line = m_firstChild; line; line = line->m_next) {
        if (line->MatchesName(name)) {
            m_open = true;
            m_focus = line;
            return true;
        }
    }
    return false;
}

tbDevMenuLine* tbDevMenuPage::FindFocus(tbVector3* position, bool active) {
    if (!active) return nullptr;
    if (!m_focus || !m_open) return m_root ? nullptr : this;
    return m_focus->FindFocus(position, true);
}

tbVector3 tbDevMenuPage::Place(const tbVector3& position, bool active, bool highlight) {
    const uint32 colour = m_root ? kColourRoot : (m_parent && m_parent->IsRoot() ? kColourTop : kColourDeep);
    const bool onOwnLine = highlight && (!m_focus || !m_open);
    Show(position, active, onOwnLine ? kColourHighlight : colour);
    tbVector3 last = position;
    const bool childrenActive = active && m_open;
    for (tbDevMenuLine* line = m_firstChild; line; line = line->m_next) {
        tbVector3 at = position;
        at.x += kIndent;
        at.y = last.y - (childrenActive ? kLineStep : 0.0f);
        const tbVector3 end = line->Place(at, childrenActive, highlight && m_open && line == m_focus);
        if (childrenActive) last = end;
    }
    return last;
}

void tbDevMenuPage::Collapse() {
    m_open = false;
    m_focus = nullptr;
    for (tbDevMenuLine* line = m_firstChild; line; line = line->m_next) line->Collapse();
}

void tbDevMenuPage::Enter(bool fromEnd) {
    if (fromEnd && m_open && m_lastChild) {
        m_focus = m_lastChild;
        m_lastChild->Enter(true);
    } else {
        m_focus = nullptr;
    }
}

bool tbDevMenuPage::Focus(tbDevMenuLine* line, bool fromEnd) {
    m_focus = line;
    if (line) line->Enter(fromEnd);
    return true;
}

bool tbDevMenuPage::Input(int32 code) {
    if (!m_open) {
        if (code == kDevMenuInput_Select || code == kDevMenuInput_Right) {
            m_open = true;
            m_focus = nullptr;
            return true;
        }
        return false;
    }
    switch (code) {
        case kDevMenuInput_Up:
            if (m_focus && m_focus->IsOpen() && m_focus->Input(code)) return true;
            if (m_focus) {
                if (m_focus->m_previous) return Focus(m_focus->m_previous, true);
                if (m_root) return Focus(m_lastChild, true);
                m_focus = nullptr;
                return true;
            }
            if (m_root) return Focus(m_lastChild, true);
            return false;
        case kDevMenuInput_Down:
            if (m_focus && m_focus->IsOpen() && m_focus->Input(code)) return true;
            if (m_focus) {
                if (m_focus->m_next) return Focus(m_focus->m_next, false);
                if (m_root) return Focus(m_firstChild, false);
                return false;
            }
            if (m_firstChild) return Focus(m_firstChild, false);
            return false;
        case kDevMenuInput_Left:
        case kDevMenuInput_Back:
            if (m_focus && m_focus->IsOpen() && m_focus->Input(code)) return true;
            if (!m_root) {
                m_open = false;
                m_focus = nullptr;
            }
            return true;
        case kDevMenuInput_Pin: return m_focus ? m_focus->Input(code) : false;
        case kDevMenuInput_Right:
        case kDevMenuInput_Select:
            if (m_focus) return m_focus->Input(code);
            if (!m_root) Collapse();
            return true;
        default: return false;
    }
}
