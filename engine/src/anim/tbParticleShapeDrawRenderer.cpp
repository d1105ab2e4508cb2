#include "anim/tbParticleShapeDrawRenderer.h"

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEmitter.h"
#include "render/tbShapeDraw.h"

tbParticleShapeDrawRenderer::~tbParticleShapeDrawRenderer() { Cleanup(nullptr); }

void tbParticleShapeDrawRenderer::Cleanup(tbParticleEffect*) {
    delete m_shapeDraw;
    m_shapeDraw = nullptr;
}

void tbParticleShapeDrawRenderer::BuildDrawData(tbParticleEffect* effect, tbParticleEmitter* emitter, f32 dt) {
    if (!m_shapeDraw) m_shapeDraw = new tbShapeDraw(effect->m_passWorldBlend, 0, 2 * (int32)emitter->m_capacity);
    const tbVector3 origin = effect->GetPosition();
    m_shapeDraw->SetPosition(origin);
    const tbVector3* positions = emitter->Positions();
    const uint32* colours = emitter->Colors();
    for (uint32 i = 0; i < emitter->GetLiveCount(); ++i) {
        const uint16 index = emitter->GetLiveIndex(i);
        const tbVector3 p = emitter->m_noOffset ? positions[index] : positions[index] - origin;
        const uint32 colour = colours ? colours[index] : 0xFFFFFFFFu;
        m_shapeDraw->AddLine(tbVector3(p.x - 0.1f, p.y - 0.1f, p.z), tbVector3(p.x + 0.1f, p.y + 0.1f, p.z), colour);
        m_shapeDraw->AddLine(tbVector3(p.x - 0.1f, p.y + 0.1f, p.z), tbVector3(p.x + 0.1f, p.y - 0.1f, p.z), colour);
    }
    m_shapeDraw->Update(dt);
}
