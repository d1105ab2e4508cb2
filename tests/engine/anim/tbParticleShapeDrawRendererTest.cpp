#include <gtest/gtest.h>

#include <memory>

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleShapeDrawRenderer.h"
#include "anim/tbParticleSystem.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"

namespace tbParticleShapeDrawRendererTests {

namespace {

TEST(tbParticleShapeDrawRenderer, EveryLiveParticleIsACrossInTheBlendedWorldPass) {
    tbGLTestContext gl;
    tbParticleEmitter emitter;
    emitter.m_capacity = 8;
    tbParticleScalarConstant three(3.0f);
    tbParticleBurst burst;
    burst.m_values[tbParticleBurst::kCount] = &three;
    tbParticleShapeDrawRenderer renderer;
    tbParticleRecord* properties[] = {&burst, &renderer};
    emitter.m_properties = properties;
    emitter.m_propertyCount = 2;
    const tbParticleEmitter* emitters[] = {&emitter};

    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> component(system.CreateEffect(1, emitters));
    component->SetPosition(tbVector3(4, 5, 0));
    component->SetEmitting(true);
    system.Update(1.0f / 60.0f);

    const tbParticleShapeDrawRenderer* copy =
        static_cast<const tbParticleShapeDrawRenderer*>(component->FindProperty(0, kParticleRecord_ShapeDrawRenderer));
    ASSERT_NE(copy->m_shapeDraw, nullptr);
    EXPECT_EQ(renderer.m_shapeDraw, nullptr);  // the descriptor stays untouched
    EXPECT_EQ(copy->m_shapeDraw->GetRenderPass(), &passWorldBlend);
    EXPECT_EQ(copy->m_shapeDraw->GetMaxLineVerts(), 32);
    EXPECT_EQ(copy->m_shapeDraw->GetRenderObject().m_lineBuffer->GetVertexCount(), 12);  // 3 x 2 lines
    EXPECT_FLOAT_EQ(copy->m_shapeDraw->GetRenderObject().m_transform.m[3], 4.0f);

    // Once the component goes and the particles die, the effect and its drawer go too.
    system.RemoveEffect(component.get());
    EXPECT_EQ(system.GetEffectCount(), 0);
}

}  // namespace

}  // namespace tbParticleShapeDrawRendererTests
