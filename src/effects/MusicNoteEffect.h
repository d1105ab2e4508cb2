#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;

/// A musical note that floats away from a singer or an instrument in a wavy line and vanishes
/// after a moment.
class MusicNoteEffect : public tbActor {
public:
    static constexpr const char* kBundle = "effects/musicNote.anb";
    static constexpr int32 kWavyPalette = 345;

    MusicNoteEffect(tbEnv* screen, const tbVector3& position, const tbVector3& direction, bool isShort, int32 palette);

    void Update(float dt) override;

    tbAnimComponent* GetAnim() const { return m_anim; }
    f32 GetLife() const { return m_life; }
    bool IsWavy() const { return m_wavy; }

private:
    tbAnimComponent* m_anim = nullptr;
    f32 m_dirX;
    f32 m_life;
    bool m_short;
    bool m_wavy;
};
