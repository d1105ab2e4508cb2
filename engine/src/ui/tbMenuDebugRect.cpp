#include "ui/tbMenuDebugRect.h"

#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbShapeDraw.h"

tbMenuDebugRect::tbMenuDebugRect(tbRenderPass* pass, const tbVector3& position) {
    if (!tbRenderDevice::Exists()) return;
    m_shapeDraw = new tbShapeDraw(pass, 0, 4);
    m_shapeDraw->SetPosition(position);
}

tbMenuDebugRect::~tbMenuDebugRect() { delete m_shapeDraw; }

void tbMenuDebugRect::Update(float dt) {
    if (!m_shapeDraw) return;
    m_shapeDraw->AddRect(tbShape(tbVector3(), kHalfWidth, kHalfHeight, 0.0f), 0xFF000000u, false);
    m_shapeDraw->Update(dt);
}
