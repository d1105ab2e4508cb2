#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Sky Galleon of the alchemist's ending: once the captain has been in view for a while,
/// he and the table turn awkward, once.
class CinemaEventDevoveFlybySkyGalleon : public CinemaEvent {
public:
    CinemaEventDevoveFlybySkyGalleon(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    bool HasReacted() const { return m_reacted != 0; }

private:
    int32 m_reacted = 0;
    tbActorRef m_table;
    tbActorRef m_dvk;
};
