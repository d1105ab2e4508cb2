#include "framework/gkEnvTargetPractice.h"

gkEnvTargetPractice* g_targetPracticeManager = nullptr;

void gkEnvTargetPractice::AddScore(int32 playerIndex, int32 points) {
    if (playerIndex < 0 || playerIndex >= kMaxPlayers) return;
    m_scores[playerIndex] += points;
    ++m_targetsHit[playerIndex];
}

int32 gkEnvTargetPractice::GetTargetsHit(int32 playerIndex) const {
    return (playerIndex < 0 || playerIndex >= kMaxPlayers) ? 0 : m_targetsHit[playerIndex];
}

int32 gkEnvTargetPractice::GetScore(int32 playerIndex) const {
    return (playerIndex < 0 || playerIndex >= kMaxPlayers) ? 0 : m_scores[playerIndex];
}
