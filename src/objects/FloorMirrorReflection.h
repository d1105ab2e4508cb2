#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbAnimComponent;
class tbTexture;

/// The second drawing of an actor inside the floor mirror: one mirror sprite for each of the
/// owner's sprites (up to five), mirrored about the mirror area's centre and pushed back in
/// depth, shown only while the owner stands in the area.
class FloorMirrorReflection : public tbComponent {
    TB_COMPONENT_TYPE(FloorMirrorReflection)

public:
    static constexpr int32 kMaxSlots = 5;
    static constexpr int32 kPlayerTypeKey = 1;
    static constexpr f32 kDepthValue = 12.0f;
    static constexpr f32 kStretch = 1.1f;
    static constexpr f32 kShift = 3.2f;
    static constexpr f32 kDepthPush = 9.5f;
    static constexpr f32 kNearestDepth = 10.1f;
    static constexpr f32 kBackMargin = 0.1f;
    static constexpr int32 kPlayerPalette = 539;
    static constexpr int32 kGlobalPalette = 450;
    static constexpr int32 kPlayerAnimRecord = 48;

    /// Where the reflection of a sprite at `source` sits for a mirror area centred at x
    /// `mirrorX`: mirrored with a stretch of 1.1, shifted 3.2 left, pushed 9.5 back and kept at
    /// least 10.1 deep; with a back depth also at most 0.1 in front of it.
    static tbVector3 MirrorPosition(const tbVector3& source, f32 mirrorX, bool hasBackDepth, f32 backDepth);

    /// The mirror may be null: it is then looked up by its type key on the first update.
    FloorMirrorReflection(tbActor* owner, tbActor* mirror);
    /// When the owner's screen holds a floor mirror, a reflection of the owner whose sprites
    /// drawn from `source` show `path` with `palette`, added to the owner (owned); else null.
    static FloorMirrorReflection* AddIfMirrored(tbActor* owner, const tbAnimComponent* source, const char* path,
                                                int32 palette);
    ~FloorMirrorReflection() override;

    void Update(float dt) override;

    /// Every slot drawn from `source` shows the bundle at `path` with the palette at `palette`
    /// (an index of the palette table).
    void SetSlotAnim(const tbAnimComponent* source, const char* path, int32 palette);

    int32 GetSlotCount() const;
    tbAnimComponent* GetMirrorAnim(int32 slot) const {
        return slot >= 0 && slot < kMaxSlots ? m_slots[slot].mirror : nullptr;
    }
    const tbAnimComponent* GetSourceAnim(int32 slot) const {
        return slot >= 0 && slot < kMaxSlots ? m_slots[slot].source : nullptr;
    }
    tbActor* GetMirror() const { return m_mirror; }

private:
    struct Slot {
        tbAnimComponent* mirror = nullptr;
        const tbAnimComponent* source = nullptr;
        uint8 forced = 0;
        uint8 changed = 0;
        uint32 sequence = 0;
        int32 frame = 0;
        tbTexture* remapped = nullptr;
    };
    void UpdateSlot(Slot& slot, bool inside, f32 dt);

    tbActor* m_ownerActor = nullptr;
    tbActor* m_mirror = nullptr;
    Slot m_slots[kMaxSlots];
};
