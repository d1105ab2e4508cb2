#pragma once

#include "anim/tbParticleEffectAnimRenderer.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbRenderPass;
class tbTexture;
class tbTransformComponent;

/// Up to a fixed number of copies of frames of one single-texture bundle, drawn in one call.
/// Game code claims slots, writes each slot's frame and position, hides or frees slots; the
/// vertices are uploaded at most once per update, only when something changed. Hidden slots
/// move far behind the camera instead of being compacted, so slot numbers stay stable.
class tbAnimInstanced : public tbComponent {
    TB_COMPONENT_TYPE(tbAnimInstanced)

public:
    enum Follow : uint32 { kFollow_Position = 0x1 };
    enum Rotation : int32 { kRotate_None = 0, kRotate_QuarterCCW = 1, kRotate_QuarterCW = 2, kRotate_Half = 3 };
    static constexpr f32 kHiddenZ = -10000.0f;

    /// `flag` is kept for the caller and not used. With `trackOwners` slots can be owned and
    /// given up; with `boundsFromInstances` the bounds follow the written slots.
    tbAnimInstanced(const char* path, int32 maxCount, uint32 flag, bool trackOwners, bool boundsFromInstances);
    /// Leaves the pass and frees the slots and their vertex buffer.
    ~tbAnimInstanced() override;

    /// Moves the batch to its offset (plus the owner's position when following), fits the bounds and
    /// uploads the slots when any changed.
    void Update(float dt) override;

    /// Draws against palette (null: the frames' own colours), picking the frame texture to match.
    void SetTexture(const tbTexture* palette);
    /// The batch's offset in world units, added to every slot's position.
    void SetPosition(f32 x, f32 y, f32 z) { m_offset = tbVector3(x, y, z); }
    const tbVector3& GetPosition() const { return m_offset; }
    void SetDrawDepth(f32 depth) { m_renderObject.m_drawDepth = depth; }
    void SetPaletteCyclePhase(f32 phase) { m_renderObject.m_paletteCyclePhase = phase; }
    /// Shows or hides the whole batch by linking it into or out of its pass.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible != 0; }
    bool IsRegistered() const { return m_registered != 0; }
    /// Moves the batch to pass, linked there at once while visible.
    void SetRenderPass(tbRenderPass* pass);
    /// Positions then follow the owner's (with kFollow_Position); null stops following.
    void SetOwnerTransform(const tbTransformComponent* owner, uint32 follow);

    /// The bundle's index of the named sequence for SetInstance; -1 when it has none.
    int32 GetSequenceIndex(const char* name) const { return m_renderObject.FindSequenceIndex(name); }

    /// The next unused slot (asserts when all are taken); it shows nothing until SetInstance.
    int32 AddInstance();
    /// The lowest slot given up by its owner, else a new one.
    int32 AddInstanceWithOwner(const void* owner);
    /// The owner's slots become free; with `hide` they also stop being drawn.
    void RemoveOwner(const void* owner, bool hide);
    /// Hides a slot by moving it to kHiddenZ, or shows it at z 0 (an unrotated slot's own z is lost).
    void SetInstanceVisible(int32 slot, bool visible);
    /// Writes the slot's quad: the frame's first quad, turned by `rotation` (a Rotation)
    /// about the sprite origin, moved to `at`'s x and y; unrotated quads take its z, turned ones lie at 0.
    void SetInstance(int32 slot, int32 sequenceIndex, int32 frameInSequence, const tbVector3& at, int32 rotation);

    /// Slots handed out so far; a given-up slot stays counted and is handed out again.
    int32 GetCount() const { return m_count; }
    int32 GetMaxCount() const { return m_maxCount; }
    uint32 GetFlag() const { return m_flag; }
    /// The slot's owner, or null when it is free or owners are not tracked.
    const void* GetOwner(int32 slot) const { return m_owners ? m_owners[slot] : nullptr; }
    /// Whether slots changed since the last upload.
    bool IsDirty() const { return m_dirty != 0; }
    tbParticleEffectAnimRenderer& GetRenderObject() { return m_renderObject; }
    const tbParticleEffectAnimRenderer& GetRenderObject() const { return m_renderObject; }

private:
    void SetSlotZ(int32 slot, f32 z);

    tbParticleEffectAnimRenderer m_renderObject;
    const tbTransformComponent* m_ownerTransform = nullptr;
    uint32 m_follow = 0;
    uint8 m_registered = 0;
    uint8 m_visible = 1;
    uint8 m_dirty = 0;
    int32 m_count = 0;
    int32 m_maxCount = 0;
    uint32 m_flag = 0;
    tbVector3 m_offset;
    tbRenderPass* m_pass = nullptr;
    f32* m_vertexData = nullptr;
    const void** m_owners = nullptr;
    f32* m_corners = nullptr;  ///< three floats per vertex, four vertices per slot
    char m_path[64] = {};      ///< names the bundle in the log
};
