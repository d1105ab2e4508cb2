#include "scene/tbComponent.h"

#include <atomic>

namespace {
std::atomic<int32> s_nextTypeId{1};
}

tbComponent::tbComponent() : m_node(this) {}

tbComponent::~tbComponent() { m_node.Unlink(); }

int32 tbComponent::AllocateTypeId() { return s_nextTypeId.fetch_add(1); }
