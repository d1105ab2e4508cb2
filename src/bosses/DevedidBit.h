#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;
class tbSpawnPoint;

/// The skull floater that a weakened big ghost lets loose. Its own flight is not built:
/// it keeps where it was put, its direction, its variant and the start it was given, and
/// answers its state changes; state 17 ends it. It neither moves nor hurts.
class DevedidBit final : public tbActor, public tbStateListener {
public:
    enum : int32 { kBitState_Idle = 1, kBitState_End = 17 };

    DevedidBit(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction,
               bool variant);
    ~DevedidBit() override;

    /// The start call its maker gives it once, right after construction.
    void Start(int32 mode);

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetDirection() const { return m_direction; }
    bool IsVariant() const { return m_variant; }
    int32 GetStartMode() const { return m_startMode; }
    bool IsStarted() const { return m_started; }

private:
    tbStateComponent m_state;
    tbVector3 m_direction;
    bool m_variant = false;
    bool m_started = false;
    int32 m_startMode = -1;
};
