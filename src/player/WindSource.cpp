#include "player/WindSource.h"

#include <memory>

namespace {

std::unique_ptr<tbList>& WindSourceList() {
    static std::unique_ptr<tbList> s_list;
    return s_list;
}

}  // namespace

WindSource::WindSource() : m_node(this) {}

WindSource::~WindSource() {
    if (m_node.IsLinked()) m_node.Unlink();
}

void WindSource::Update(float dt) { m_step = m_direction * (m_strength * dt); }

void WindSource::SetActive(bool active) {
    if (active == m_active) return;
    if (active)
        GetSourceList().PushBack(&m_node);
    else if (m_node.IsLinked())
        m_node.Unlink();
    m_active = active;
}

tbList& WindSource::GetSourceList() {
    std::unique_ptr<tbList>& list = WindSourceList();
    if (!list) list = std::make_unique<tbList>();
    return *list;
}
