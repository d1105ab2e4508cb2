#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class gkEnvBattle;
class tbAnimComponent;
class tbEnv;

/// The hit spark: one short contact animation of the spark table where an attack lands,
/// optionally after a delay, removed once it has played. In a versus battle the sparks of the
/// finishing blow keep playing, slowed, while the screen runs in slow motion.
class SpakEffect : public tbActor {
public:
    static constexpr int32 kRowCount = 23;

    SpakEffect(tbEnv* screen, const tbVector3& position, f32 direction, int32 kind, f32 delay);

    void Update(float dt) override;

    /// Faces left (a turned kind is never mirrored).
    void SetMirrored(bool on);
    void SetUpsideDown(bool on);
    /// The spark of a hit that decides a versus round.
    void SetLethal(bool on) { m_lethal = on; }

    int32 GetRow() const { return m_kind; }
    int32 GetKind() const { return m_kind; }
    f32 GetFacing() const { return m_direction; }
    f32 GetDelay() const { return m_delay; }
    bool IsMirrored() const { return m_mirrored; }
    bool IsUpsideDown() const { return m_upsideDown; }
    bool IsLethal() const { return m_lethal; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    gkEnvBattle* GetBattle() const;

    tbAnimComponent* m_anim = nullptr;
    f32 m_delay;
    int32 m_kind;
    bool m_lethal = false;
    f32 m_direction;
    bool m_mirrored = false;
    bool m_upsideDown = false;
};
