#include "cutscenes/CinemaEventDevoveFlybySkyGalleon.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"

namespace {

constexpr f32 kDsgReactAt = 13.0f;

/// Told once per run, whichever scene of this class finds the member missing.
bool s_dsgToldTable = false;

}  // namespace

CinemaEventDevoveFlybySkyGalleon::CinemaEventDevoveFlybySkyGalleon(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventDevoveFlybySkyGalleon::Update(float dt) {
    AdvanceClock(dt);
    if (!m_dvk.Get()) {
        const CinemaCast::NpcSlot slots[] = {{"table", &m_table}, {"dvk", &m_dvk}};
        CinemaCast::FillSlots(m_env, slots, 2);
        return;
    }
    tbActor* dvk = m_dvk.Get();
    if (m_reacted || m_time <= kDsgReactAt || !CinemaCast::IsOnScreen(m_env, dvk->GetPosition())) return;
    // A level without the table still has its captain react.
    if (!m_table.Get()) CinemaCast::NoteMissing(s_dsgToldTable, "CinemaEventDevoveFlybySkyGalleon", "table");
    m_reacted = 1;
    CinemaCast::Play(m_table.Get(), "awkward", -1);
    CinemaCast::Play(dvk, "awkward", -1);
    RestartClock();
}
