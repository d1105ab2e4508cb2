#include "render/tbRenderObject.h"

namespace {

uint32 s_constructionCount = 0;
constexpr uint32 kDepthOffsetSteps = 64;
constexpr f32 kDepthOffsetRange = -0.019f;

}  // namespace

tbRenderObject::tbRenderObject() : m_listNode(this) {
    tbMatrix4::Identity(&m_transform);
    m_bounds[kBounds_HalfWidth] = 0.0f;
    m_bounds[kBounds_HalfHeight] = 0.0f;
    m_bounds[kBounds_CentreX] = 0.0f;
    m_bounds[kBounds_CentreY] = 0.0f;
    m_depthOffset = DepthOffsetFor(s_constructionCount++);
}

tbRenderObject::~tbRenderObject() {
    if (m_listNode.IsLinked()) m_listNode.Unlink();
}

uint32 tbRenderObject::GetConstructionCount() { return s_constructionCount; }

f32 tbRenderObject::DepthOffsetFor(uint32 count) {
    return (f32)(count % kDepthOffsetSteps) / (f32)kDepthOffsetSteps * kDepthOffsetRange;
}
