#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// A spark of the 24-row spark table at a point. The spark art and its player are not built
/// yet: the actor keeps what it was asked to show, draws nothing and leaves after its first
/// update.
class SpakEffect : public tbActor {
public:
    static constexpr int32 kRowCount = 24;

    SpakEffect(tbEnv* screen, const tbVector3& position, f32 facing, int32 row, f32 delay);

    void Update(float dt) override;

    void SetMirrored(bool on) { m_mirrored = on; }
    void SetUpsideDown(bool on) { m_upsideDown = on; }
    void SetLethal(bool on) { m_lethal = on; }

    int32 GetRow() const { return m_row; }
    f32 GetFacing() const { return m_facing; }
    f32 GetDelay() const { return m_delay; }
    bool IsMirrored() const { return m_mirrored; }
    bool IsUpsideDown() const { return m_upsideDown; }
    bool IsLethal() const { return m_lethal; }

private:
    int32 m_row;
    f32 m_facing;
    f32 m_delay;
    bool m_mirrored = false;
    bool m_upsideDown = false;
    bool m_lethal = false;
};
