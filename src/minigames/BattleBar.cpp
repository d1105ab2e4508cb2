#include "minigames/BattleBar.h"

#include "core/tbLogOnce.h"
#include "framework/EntityFactory.h"
#include "world/tbEnv.h"

namespace {
bool s_battleBarToldOnce = false;
}  // namespace

BattleBar::BattleBar(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    SetPosition(position);
    tbLogOnce(s_battleBarToldOnce,
              "BattleBar: its bar, banners and wave music are not built; it only runs the given waves\n");
}

BattleBar::~BattleBar() = default;

int32 BattleBar::GetLivingCount() const {
    int32 living = 0;
    for (const tbActorRef& ref : m_spawned) {
        const tbActor* actor = ref.Get();
        if (actor && !actor->IsDestroyPending()) ++living;
    }
    for (const Pending& pending : m_pending) living += pending.spawn.counted ? 1 : 0;
    return living;
}

void BattleBar::StartWave() {
    m_waveStarted = true;
    for (const Spawn& spawn : m_waves[m_wave].spawns) m_pending.push_back({spawn, spawn.delay});
}

void BattleBar::StopWaves() {
    m_stopped = true;
    m_pending.clear();
    SetFlag(kFlag_DestroyPending);
}

void BattleBar::Update(float dt) {
    tbActor::Update(dt);
    if (m_stopped || m_finished) return;
    tbEnv* env = GetEnv();
    // Spawners of earlier waves keep waiting while the next wave runs.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        it->wait -= dt;
        if (it->wait > 0.0f) {
            ++it;
            continue;
        }
        tbActor* enemy = env ? EntityFactory::Create(env, nullptr, it->spawn.entityType, it->spawn.position,
                                                     tbVector3(), 0.0f, 0, 1)
                             : nullptr;
        if (enemy) {
            if ((it->spawn.direction.x < 0.0f) != enemy->IsFacingLeft()) enemy->FlipFacing();
            env->AddActor(enemy);
            m_spawned.emplace_back(enemy);
        }
        it = m_pending.erase(it);
    }
    if (m_wave < 0) {
        m_wave = 0;
        m_waveTimer = 0.0f;
        m_waveStarted = false;
    }
    if (m_wave < int32(m_waves.size())) {
        const Wave& wave = m_waves[m_wave];
        if (!m_waveStarted) {
            m_waveTimer += dt;
            if (m_waveTimer >= wave.startDelay) StartWave();
            return;
        }
        if (GetLivingCount() > wave.threshold) return;
        ++m_wave;
        m_waveTimer = 0.0f;
        m_waveStarted = false;
        return;
    }
    if (!m_pending.empty() || GetLivingCount() > 0) return;
    m_finished = true;
    SetFlag(kFlag_DestroyPending);
    if (m_callback) m_callback(m_argument);
}
