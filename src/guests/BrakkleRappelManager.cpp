#include "guests/BrakkleRappelManager.h"

#include "core/tbAssert.h"

BrakkleRappelManager* BrakkleRappelManager::s_instance = nullptr;

BrakkleRappelManager::BrakkleRappelManager() {
    if (s_instance) tbLog("BrakkleRappelManager: a second rappel manager replaces the first\n");
    s_instance = this;
    CameraBoundComponent::SetCounter(this);
}

BrakkleRappelManager::~BrakkleRappelManager() {
    if (s_instance == this) s_instance = nullptr;
    if (CameraBoundComponent::GetCounter() == this) CameraBoundComponent::SetCounter(nullptr);
}

void BrakkleRappelManager::RestartBlend() {
    m_blend.Start(kBlendCurve, kBlendTime);
    ++m_blendStarts;
}

void BrakkleRappelManager::AddBoundObject() {
    if (m_boundCount++ == 0) RestartBlend();
}

void BrakkleRappelManager::RemoveBoundObject() {
    if (m_boundCount <= 0) {
        tbLog("BrakkleRappelManager: a bound object left that was never counted in\n");
        return;
    }
    if (--m_boundCount == 0) RestartBlend();
}
