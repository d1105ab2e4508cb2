#include "objects/SoundParamObject.h"

#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kSoundParamCullMode = 2;
constexpr uint32 kAutoHighPersistMode = 5;
constexpr int32 kVillageSongs[] = {60, 64, 55};

bool SoundParamHasValue(const tbSpawnPoint* point, const char* name) {
    const char* text = point ? point->GetProperty(name) : nullptr;
    return text && *text;
}

}  // namespace

bool SoundParamObject::IsTriggered(int32 trigger, const tbVector3& object, const tbVector3& camera) {
    switch (trigger) {
        case kTrigger_AtOnce: return true;
        case kTrigger_PassedX: return object.x < camera.x;
        case kTrigger_PassedY: return object.y < camera.y;
        default: return false;
    }
}

bool SoundParamObject::AcceptsMusic(int32 state, uint32 saveWord, int32 musicId) {
    if (state != kLitState || saveWord != 0) return true;
    for (int32 song : kVillageSongs) {
        if (song == musicId) return true;
    }
    return false;
}

uint32 SoundParamObject::DimmedColor(uint32 base, f32 value) {
    // Only the low byte of the step counts, as the lights have always taken it.
    const int32 d = int32(uint32(int32(value * 20.0f)) & 0xffu);
    uint32 out = 0xff000000u;
    for (uint32 shift : {0u, 8u, 16u}) {
        int32 channel = int32((base >> shift) & 0xffu) - d;
        if (channel < 0) channel = 0;
        if (channel > 255) channel = 255;
        out |= uint32(channel) << shift;
    }
    return out;
}

SoundParamObject::SoundParamObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kSoundParamCullMode);
    if (spawnPoint) {
        m_index = spawnPoint->GetPropertyInt("INDEX", 0);
        m_value = spawnPoint->GetPropertyFloat("VALUE", 0.0f);
        m_byX = SoundParamHasValue(spawnPoint, "POS_X") ? 1 : 0;
        m_byY = SoundParamHasValue(spawnPoint, "POS_Y") ? 1 : 0;
        if (spawnPoint->HasProperty("HACK_AUTOHIGH")) {
            gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
            tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            if (tbSpawnPoint* last = spawns ? spawns->FindSpawnPoint("lastauto") : nullptr) {
                last->SetPersistMode(kAutoHighPersistMode);
            }
        }
    }
    SetPosition(position);
}

int32 SoundParamObject::GetTrigger() const {
    if (m_byX && m_byY) return kTrigger_Never;
    if (m_byX) return kTrigger_PassedX;
    if (m_byY) return kTrigger_PassedY;
    return kTrigger_AtOnce;
}

void SoundParamObject::Update(float dt) {
    if (!m_done) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const int32 trigger = GetTrigger();
        const bool needsCamera = trigger == kTrigger_PassedX || trigger == kTrigger_PassedY;
        const tbVector3 cameraAt = camera ? camera->GetPosition() : tbVector3();
        gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
        if ((!needsCamera || camera) && IsTriggered(trigger, GetPosition(), cameraAt) && world && world->HasMusic()) {
            const int32 state = tbGameFlow::GetState();
            const uint32 saveWord = g_saveSlot.uGameCompleteCount;
            if (AcceptsMusic(state, saveWord, world->GetMusicId())) world->SetMusicParameter(m_index, m_value);
            m_done = 1;
            if (state == kLitState && saveWord == 0) {
                ControllerLight::SetColorAll(DimmedColor(ControllerLight::GetDefaultColor(), m_value), kLightPriority);
            }
        }
    }
    tbActor::Update(dt);
}
