#include "fighters/BattleAIBrain.h"

#include <algorithm>

#include "fighters/BattleAICommandInput.h"
#include "fighters/btPlayer.h"
#include "math/tbRandom.h"

namespace {

constexpr f32 kRespawnWaitMin = 0.3f;
constexpr f32 kRespawnWaitMax = 1.2f;

}  // namespace

BattleAIBrain::BattleAIBrain(int32 difficulty) : m_difficulty(difficulty) {
    const f32 skill = f32(difficulty) * 0.125f;
    m_skill = skill < 0.0f ? 0.0f : (skill > 1.0f ? 1.0f : skill);
}

void BattleAIBrain::SetLevel(int32 level) {
    m_difficulty = level > 0 ? level - 1 : 0;
    m_skill = std::min(1.0f, std::max(0.0f, f32(m_difficulty) * 0.125f));
}

void BattleAIBrain::Attach(btPlayer* fighter, int32 character, int32 flags) {
    (void)flags;
    m_fighter = fighter;
    m_input = fighter ? &fighter->GetAIInput() : nullptr;
    m_characterIndex = character;
}

void BattleAIBrain::Init(btPlayer* fighter, int32 characterNumber, bool withNavigation) {
    (void)withNavigation;
    m_fighter = fighter;
    m_input = fighter ? &fighter->GetAIInput() : nullptr;
    m_characterIndex = characterNumber;
    m_profile.Fill(characterNumber - 1);
}

void BattleAIBrain::Update(f32 dt) {
    ++m_calls.updates;
    if (m_respawnWait > 0.0f) m_respawnWait -= dt;
    if (!m_input) return;
    m_input->Update(dt);
    m_input->ReleaseAll();
}

void BattleAIBrain::OnHurt(int32 state) {
    ++m_calls.hurts;
    m_calls.lastHurtState = state;
}

void BattleAIBrain::Reset() {
    ++m_calls.resets;
    m_currentMove = MoveStart();
}

void BattleAIBrain::OnTeleported() { ++m_calls.teleports; }

void BattleAIBrain::SetMovementConfigurations(int32 count, const BattleAIMovementConfig* table) {
    ++m_calls.movementSets;
    m_movements.clear();
    if (count <= 0 || !table) return;
    m_movements.assign(table, table + count);
}

void BattleAIBrain::NotifyMove(int32 kind, int32 word, uint32 sequence) {
    ++m_calls.moveNotices;
    m_currentMove.kind = kind;
    m_currentMove.word = word;
    m_currentMove.sequence = sequence;
}

void BattleAIBrain::StartRespawnWait(int32 playersInMatch) {
    const f32 roll = f32(tbRandom::Next() % 1001u) / 1000.0f;
    m_respawnWait = kRespawnWaitMin + (kRespawnWaitMax - kRespawnWaitMin) * roll;
    if (playersInMatch < 3) m_respawnWait *= 0.5f;
}
