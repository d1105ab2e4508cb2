#pragma once

#include "anim/tbParticleEffectAnimRenderer.h"
#include "anim/tbParticleProperty.h"
#include "core/tbTypes.h"

/// Draws an emitter's live particles as frames of an animation bundle, one quad each, with
/// one vertex buffer and one draw call in the effect's world pass. The frame of a particle
/// comes from its age, its life or a fixed start, offset per particle by its seed.
class tbParticleAnimRenderer : public tbParticleRecord {
public:
    enum FrameMode : uint32 {
        kFrameMode_Fixed = 0,     ///< the first frame (plus the particle's offset)
        kFrameMode_Life = 1,      ///< the run of frames spread over the particle's lifetime
        kFrameMode_Rate = 2,      ///< frames at the frame rate, looping over the run
        kFrameMode_RateHeld = 3,  ///< frames at the frame rate, holding the run's last one
    };

    tbParticleAnimRenderer() : tbParticleRecord(kParticleRecord_AnimRenderer) {}
    /// The copy holds references of its own; it is drawn once it first builds draw data.
    tbParticleAnimRenderer(const tbParticleAnimRenderer& other);
    ~tbParticleAnimRenderer() override;

    /// Also draws the per-particle frame offsets once for the whole process.
    bool SetAnimResource(const char* path);
    /// Frame numbers then run over the named sequence's entries; an unknown name clears it.
    void SetSequence(const char* name) { m_renderer.SetSequence(name); }

    uint32 GetCopySize() const override { return tbParticleArena::RoundUp(sizeof(*this)); }
    tbParticleRecord* CopyInto(tbParticleArena& arena) const override { return arena.Place(*this); }
    /// Leaves the pass and frees the vertex buffer (through the device's deferred free).
    void Cleanup(tbParticleEffect*) override;
    /// Writes one quad per live particle (up to the shared quad indices' reach) and links the renderer
    /// into the effect's world pass on first use.
    void BuildDrawData(tbParticleEffect* effect, tbParticleEmitter* emitter, f32 dt) override;

    /// The frame number (within the sequence, or the bundle) a particle shows.
    uint32 FrameFor(const tbParticleEmitter* emitter, uint16 index, uint32 n, uint32 m) const;

    /// The 256 per-particle frame offsets of renderers with the random flag, drawn on the first
    /// SetAnimResource from a stream of this seed (the same table every run).
    static constexpr uint32 kRandomTableSeed = 0x9E3779B9u;
    static const uint8* GetRandomTable();

    tbParticleEffectAnimRenderer m_renderer;
    uint32 m_frameMode = kFrameMode_Fixed;
    f32 m_frameRate = 0.0f;  ///< frames per second
    uint32 m_firstFrame = 0;
    uint32 m_spanFlag = 0;    ///< frame runs span the whole bundle, not only the sequence
    uint32 m_randomFlag = 0;  ///< particles start at a random offset in the run
    f32 m_drawDepth = 0.0f;

private:
    /// The corners the written quads reach, relative to the effect.
    struct QuadExtent {
        f32 minX, minY, maxX, maxY;
    };
    /// The vertex buffer for the emitter's particles, as many as the shared indices reach, in
    /// the effect's world pass; false where nothing can be drawn yet.
    bool MakeVertexBuffer(tbParticleEffect* effect, const tbParticleEmitter& emitter);
    /// The quads of the first `live` live particles, at their frames, into the vertex buffer.
    QuadExtent WriteQuads(tbParticleEmitter* emitter, const tbVector3& origin, uint32 live, uint32 n, uint32 m);
    void SetBounds(uint32 live, const QuadExtent& extent);

    tbRenderPass* m_pass = nullptr;
    uint32 m_maxQuads = 0;
};
