#include "minigames/BattleBar.h"

#include "minigames/BattleBarWave.h"
#include "minigames/BattleBarWaveDef.h"
#include "world/tbEnv.h"

BattleBar::BattleBar(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Created);
}

BattleBar::~BattleBar() {
    RemoveComponent(&m_state);
    if (m_ownsWaves) delete[] m_waves;
}

void BattleBar::Update(float dt) {
    if (IsDestroyPending()) return;
    tbActor::Update(dt);
}

void BattleBar::SetWaves(const BattleBarWaveDef* const* waves, bool owned) {
    if (m_ownsWaves && waves != m_waves) delete[] m_waves;
    m_waves = waves;
    m_ownsWaves = owned ? 1 : 0;
}

BattleBarWave* BattleBar::GetCurrentWave() const { return static_cast<BattleBarWave*>(m_currentWave.Get()); }

void BattleBar::Abort() {
    GetChildren().ForEach<tbActor>([](tbActor* child) {
        if (auto* wave = dynamic_cast<BattleBarWave*>(child)) wave->DestroySpawners();
    });
    m_state.SetState(kState_WindDown);
}

void BattleBar::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Wave: {
            // A missing table or a null first entry still runs one wave: an empty one.
            const BattleBarWaveDef* record = m_waves ? m_waves[m_waveIndex] : nullptr;
            auto* wave = new BattleBarWave(GetEnv(), GetPosition(), record);
            AddChild(wave);
            m_currentWave.Set(wave);
            break;
        }
        case kState_Done:
            if (m_callback) m_callback(m_argument);
            break;
        default: break;
    }
}

void BattleBar::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Created: m_state.SetState(kState_Starting); break;
        case kState_Starting: m_state.SetState(kState_Wave); break;
        case kState_Wave: {
            const BattleBarWave* wave = GetCurrentWave();
            if (!wave) {
                m_state.SetState(kState_WindDown);
                break;
            }
            if (!wave->IsFinished()) break;
            // The empty wave of a null first entry stood on the table's end: nothing follows it.
            const bool pastEnd = !m_waves || !m_waves[m_waveIndex];
            ++m_waveIndex;
            if (!pastEnd && m_waves[m_waveIndex]) {
                m_state.SetState(kState_Wave, true);
            } else {
                m_state.SetState(kState_WindDown);
            }
            break;
        }
        case kState_WindDown:
            if (GetChildren().GetHead() == nullptr) m_state.SetState(kState_Done);
            break;
        case kState_Done: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
