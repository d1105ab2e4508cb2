#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"

/// The mirror figure of the tower hub. A scene breaks it (the figure hides while the rival
/// knight bursts out of the glass) and restores it, which shows the figure again, gives every
/// active player control back and takes over the reference to the dark acolyte that the scene
/// handed on. Its own hub scene, which decides when the knight bursts in, is not built yet.
class MirrorNPC : public NPCEntity {
public:
    static constexpr int32 kTypeKey = 243;
    static constexpr const char* kBundle = "NPCs/mirror.anb";

    MirrorNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~MirrorNPC() override;

    /// The glass shatters: the figure hides.
    void Break();
    /// The figure shows again, the players get control back and the acolyte is kept here.
    void Restore();

    bool IsBroken() const { return m_broken; }
    tbActor* GetAcolyte() const { return m_acolyte.Get(); }

    /// The reference a scene points at the acolyte it spawned, for the mirror to take over.
    static tbActorRef& SharedAcolyte();

private:
    tbActorRef m_acolyte;
    bool m_broken = false;
};
