#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

/// What the whistler and the musicians share: the place they stand (the reference of their
/// distance tests and of their notes), a sound component of their own, and the notes that float
/// off while they play.
class MusicianBehavior : public NPCBehavior {
public:
    explicit MusicianBehavior(const Context& context) : NPCBehavior(context), m_origin(context.position) {}
    ~MusicianBehavior() override;

    f32 GetNoteCooldown() const { return m_noteCooldown; }
    const tbVector3& GetOrigin() const { return m_origin; }

protected:
    void CountNoteCooldown(f32 dt) { m_noteCooldown -= dt; }
    /// A note from the frame's "note_point" when the frame has "notes" and the cooldown is over.
    void UpdateNotes(int32 palette, f32 cooldown);
    /// The current frame just changed to one with the bool node "sfx".
    bool IsSfxFrame() const;
    void PlaySound(int32 event);

    tbVector3 m_origin;
    tbSoundComponent m_sound;
    tbSoundHandle m_soundHandle;
    f32 m_noteCooldown = 0.0f;
};
