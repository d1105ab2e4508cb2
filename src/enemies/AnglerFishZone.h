#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbSoundComponent;
struct tbVector3;

/// A box of the angler fish's stretch that level code reads: plain, or a destroy zone
/// ("DESTROY"). Zones link themselves in their screen's angler list (the payload is the zone);
/// they have no states.
class AnglerFishZone : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 395;
    /// The extent is in pixels: a tenth of it is the box's size.
    static constexpr f32 kPixelToUnit = 0.1f;

    AnglerFishZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);
    ~AnglerFishZone() override;

    void OnEnterState() override {}
    void UpdateState() override {}
    void OnExitState() override {}

    const tbShape& GetBox() const { return m_box; }
    bool IsDestroyZone() const { return m_destroy; }

private:
    tbStateComponent m_state;
    tbShape m_box;
    tbSoundComponent* m_sound = nullptr;
    tbListNode m_listNode;
    bool m_destroy = false;
};
