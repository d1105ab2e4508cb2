#include "towns/AirshipHubScene.h"

AirshipHubScene* AirshipHubScene::s_instance = nullptr;
uint8 AirshipHubScene::s_underAttack = 0;
uint8 AirshipHubScene::s_introSceneActive = 0;
uint8 AirshipHubScene::s_extraLineReady = 0;
int32 g_debugSceneOverride = 0;

AirshipHubScene::AirshipHubScene() {
    s_instance = this;
    s_extraLineReady = 1;
}

AirshipHubScene::~AirshipHubScene() {
    if (s_instance == this) s_instance = nullptr;
}

bool AirshipHubScene::IsAttackCleared() { return !s_instance || s_instance->m_attackCleared; }

bool AirshipHubScene::IsInAttackPhase() {
    if (!s_instance) return false;
    const int32 state = s_instance->m_hubState;
    return state == kState_AttackAlert || state == kState_Attack || s_instance->m_pendingState == kState_Attack;
}

bool AirshipHubScene::IsNotSettled() { return s_instance && s_instance->m_hubState != kState_Settled; }

int32 AirshipHubScene::GetDestinationId() { return s_instance ? s_instance->m_destinationId : 0; }
