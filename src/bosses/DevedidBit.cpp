#include "bosses/DevedidBit.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

DevedidBit::DevedidBit(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction,
                       bool variant)
    : tbActor(env, spawnPoint), m_state(this), m_direction(direction), m_variant(variant) {
    static bool s_logged = false;
    tbLogOnce(s_logged, "DevedidBit: the skull floater's flight is not built; it stays where it is put\n");
    SetPosition(position);
    if (direction.x < 0.0f) FaceLeft();
    m_state.SetState(kBitState_Idle);
    AddComponent(&m_state, false);
}

DevedidBit::~DevedidBit() { RemoveComponent(&m_state); }

void DevedidBit::Start(int32 mode) {
    m_started = true;
    m_startMode = mode;
}

void DevedidBit::OnEnterState() {
    if (m_state.GetState() == kBitState_End) SetFlag(kFlag_DestroyPending);
}

void DevedidBit::UpdateState() {}
