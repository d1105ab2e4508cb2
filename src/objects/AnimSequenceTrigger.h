#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/AnimTile.h"

class tbShape;
class tbSoundComponent;

/// A decor tile that switches, once and for good, to another sequence when a hero first
/// enters its zone, and plays a sound as it does: a gate that opens, a statue that crumbles.
/// The spawn point remembers the switch (its first kept value is 1), so a fired trigger comes
/// back already switched and silent. A cutscene may fire it directly.
class AnimSequenceTrigger : public AnimTile {
public:
    /// The zone reaches this far either side of the tile without a "trigger" node.
    static constexpr f32 kDefaultHalfWidth = 1.6f;
    /// The spawn point's kept value of a fired trigger.
    static constexpr f32 kFiredValue = 1.0f;

    AnimSequenceTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                        int32 layerIndex);
    ~AnimSequenceTrigger() override;

    void Update(float dt) override;

    /// Fires unless it has fired already.
    void Trigger();
    bool HasFired() const { return m_fired != 0; }
    /// The zone as the next update tests it.
    tbShape GetZone() const;

private:
    void LoopTriggeredSequence();

    tbVector3 m_halfExtents;
    tbVector3 m_offset;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_fired = 0;
    uint8 m_useY = 0;
};
