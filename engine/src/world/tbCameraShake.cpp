#include "world/tbCameraShake.h"

tbCameraShake::tbCameraShake() : m_node(this) {}

tbCameraShake::~tbCameraShake() { m_node.Unlink(); }

void tbCameraShake::SetDuration(f32 seconds) {
    m_timeLeft = seconds;
    m_endless = seconds < 0.0f ? 1 : 0;
}
