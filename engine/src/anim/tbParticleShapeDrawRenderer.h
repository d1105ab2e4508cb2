#pragma once

#include "anim/tbParticleProperty.h"
#include "core/tbTypes.h"

class tbShapeDraw;

/// Draws each live particle as a small cross of two lines; a debugging view of emitters.
class tbParticleShapeDrawRenderer : public tbParticleRecord {
public:
    tbParticleShapeDrawRenderer() : tbParticleRecord(kParticleRecord_ShapeDrawRenderer) {}
    tbParticleShapeDrawRenderer(const tbParticleShapeDrawRenderer& other) : tbParticleRecord(other.m_type) {}
    ~tbParticleShapeDrawRenderer() override;

    uint32 GetCopySize() const override { return tbParticleArena::RoundUp(sizeof(*this)); }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override { return arena.Place(*this); }
    /// Deletes the shape draw.
    void Cleanup(tbParticleEffect*) override;
    /// Queues a cross of 0.2 units in each live particle's colour (white without colours).
    void BuildDrawData(tbParticleEffect* effect, tbParticleEmitter* emitter, f32 dt) override;

    /// Made on first use, in the effect's blended world pass.
    tbShapeDraw* m_shapeDraw = nullptr;
};
