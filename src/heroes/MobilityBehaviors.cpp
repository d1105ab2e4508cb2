#include "heroes/MobilityBehaviors.h"

#include <new>

#include "heroes/RunningWave.h"
#include "player/Player.h"
#include "world/tbEnv.h"

RunningWave* MobilityBehaviors::GetWave() const { return static_cast<RunningWave*>(m_wave.Get()); }

void MobilityBehaviors::ReleaseWave() {
    if (RunningWave* wave = GetWave()) wave->PlayOutro();
    m_wave.Set(nullptr);
    m_time = 0.0f;
}

void MobilityBehaviors::UpdateRunningWave(f32 dt, bool active, f32 spriteHeight) {
    tbActor* owner = m_owner.Get();
    if (!owner || !active) {
        ReleaseWave();
        return;
    }
    const f32 before = m_time;
    m_time += dt;
    if (!GetWave() && before < kWaveDelay && m_time >= kWaveDelay && owner->GetEnv()) {
        const Player* player = dynamic_cast<const Player*>(owner);
        auto* wave = new (std::nothrow)
            RunningWave(owner->GetEnv(), owner->GetPosition(), player ? player->GetPlayerIndex() : 0);
        if (wave) {
            owner->GetEnv()->AddActor(wave);
            m_wave.Set(wave);
        }
    }
    FollowRunningWave(spriteHeight);
}

void MobilityBehaviors::FollowRunningWave(f32 spriteHeight) {
    tbActor* owner = m_owner.Get();
    RunningWave* wave = GetWave();
    if (!owner || !wave) return;
    tbVector3 at = owner->GetPosition();
    at.y += spriteHeight;
    wave->SetPosition(at);
    if (wave->IsFacingRight() != owner->IsFacingRight()) wave->FlipFacing();
}
