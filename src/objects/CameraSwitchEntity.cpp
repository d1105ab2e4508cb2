#include "objects/CameraSwitchEntity.h"

#include "core/tbAssert.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

CameraSwitchEntity::CameraSwitchEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    m_stayHigh = (spawnPoint && spawnPoint->HasProperty("STAYHIGH")) ? 1 : 0;
    SetPosition(position);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    m_cameraHigh = (camera && camera->AreRoomsInverted()) ? 1 : 0;
    if (!m_stayHigh) {
        if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) screen->RaiseCameraSwitchFlag();
        SetCullMode(kCull_Never);
        return;
    }
    m_active = 0;
    if ((g_saveSlot.uDialogueFlags & kDialogueEncounterOver) != 0 &&
        g_sessionManager.GetEntryMarker() != kEntryKeepsEncounter) {
        m_stayHigh = 0;
        if (spawnPoint) spawnPoint->SetPersistMode(1);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (gkEnvPlayer* player = GetFirstPlayer()) {
        const tbVector3 at = player->GetActor()->GetPosition();
        player->SetCameraAnchor(tbVector3(at.x, camera ? camera->GetPosition().y : at.y, at.z), true, 0.0f);
    }
}

gkEnvPlayer* CameraSwitchEntity::GetFirstPlayer() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    return screen ? screen->GetPlayer(0) : nullptr;
}

void CameraSwitchEntity::ToggleCamera() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->InvertRooms();
}

CameraSwitchEntity::DoubleMaker CameraSwitchEntity::s_doubleMaker = nullptr;

void CameraSwitchEntity::StartEncounter() {
    ++m_encounterCount;
    if (s_doubleMaker && GetEnv()) {
        if (tbActor* boss = s_doubleMaker(GetEnv(), GetPosition())) {
            GetEnv()->AddActor(boss, true);
            return;
        }
    }
    tbLog("CameraSwitchEntity: no double of the first hero could be made at (%.2f, %.2f)\n",
          GetPosition().x + kBossOffsetX, GetPosition().y + kBossOffsetY);
}

void CameraSwitchEntity::Update(float dt) {
    gkEnvPlayer* player = GetFirstPlayer();
    if (player) {
        const tbVector3 marker = GetPosition();
        const tbVector3 at = player->GetActor()->GetPosition();
        if (m_active) {
            if (m_cameraHigh) {
                if (marker.y < at.y && player->IsOnGround()) {
                    m_cameraHigh = 0;
                    ToggleCamera();
                    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->RaiseReturnFlag();
                    player->SetConditionFlags(kReturnedFlag);
                }
            } else if (marker.y > at.y) {
                m_cameraHigh = 1;
                ToggleCamera();
                if (marker.x > at.x && g_sessionManager.GetEntryMarker() != kEntryKeepsEncounter) StartEncounter();
            }
        } else if (m_stayHigh && marker.y > at.y) {
            player->SetCameraAnchorTimer(kAnchorHoldTime);
        }
    }
    tbActor::Update(dt);
}
