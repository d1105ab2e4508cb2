#include "minigames/BattleBarWave.h"

#include "framework/gkEnv.h"
#include "minigames/BattleBarSpawner.h"
#include "minigames/BattleBarWaveDef.h"
#include "world/tbEnv.h"

namespace {
// A wave made without a record places nothing and is finished once no counted enemy is left.
constexpr f32 kBattleBarWaveEmptyDelay = 0.0f;
constexpr uint32 kBattleBarWaveEmptyThreshold = 0;
}  // namespace

BattleBarWave::BattleBarWave(tbEnv* env, const tbVector3& position, const BattleBarWaveDef* record)
    : tbActor(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    if (!record) {
        auto* own = new BattleBarWaveDef();
        own->startDelay = kBattleBarWaveEmptyDelay;
        own->threshold = kBattleBarWaveEmptyThreshold;
        record = own;
        m_ownsRecord = 1;
    }
    m_record = record;
    m_delayLeft = record->startDelay;
    m_spawns = record->spawns;
    m_state.SetState(kState_Created);
}

BattleBarWave::~BattleBarWave() {
    RemoveComponent(&m_state);
    if (m_ownsRecord) delete m_record;
}

bool BattleBarWave::IsFinished() const {
    const int32 state = m_state.GetState();
    return state == kState_Finished || state == kState_Over;
}

void BattleBarWave::PlaceSpawners() {
    if (!m_spawns) return;
    while (const BattleBarSpawnDef* entry = m_spawns[m_nextEntry]) {
        ++m_nextEntry;
        AddChild(new BattleBarSpawner(GetEnv(), GetPosition(), entry));
    }
}

void BattleBarWave::DestroySpawners() {
    GetChildren().ForEach<tbActor>([](tbActor* child) {
        if (auto* spawner = dynamic_cast<BattleBarSpawner*>(child)) spawner->DestroyAll();
    });
    // An aborted wave still waiting for its start places nothing afterwards.
    if (m_spawns) {
        while (m_spawns[m_nextEntry]) ++m_nextEntry;
    }
}

void BattleBarWave::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Created: m_state.SetState(kState_Waiting); break;
        case kState_Waiting: {
            m_delayLeft -= m_state.GetDeltaTime();
            if (m_delayLeft > 0.0f) break;
            PlaceSpawners();
            const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
            const uint32 count = screen ? screen->GetEnemyCount() : 0u;
            if (count <= m_record->threshold) m_state.SetState(kState_Finished);
            break;
        }
        case kState_Finished:
            if (GetChildren().GetHead() == nullptr) m_state.SetState(kState_Over);
            break;
        case kState_Over: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
