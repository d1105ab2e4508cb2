#include "objects/SecretJingle.h"

#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kSecretJingleCullMode = 2;
/// The kept value that says the jingle was heard.
constexpr int32 kSecretJingleHeardSlot = 0;
constexpr f32 kSecretJingleHeard = 1.0f;

}  // namespace

SecretJingle::SecretJingle(tbEnv* env, tbSpawnPoint* point, const tbVector3& position) : tbActor(env, point) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kSecretJingleCullMode);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (point && point->GetKeptValue(kSecretJingleHeardSlot) > 0.0f) {
        m_delay = 0.0f;
        m_played = true;
    }
}

void SecretJingle::Update(float dt) {
    tbActor::Update(dt);
    if (m_delay <= 0.0f) return;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (screen && screen->IsRoomTransitionRunning()) return;
    m_delay -= dt;
    if (m_delay > 0.0f) return;
    m_delay = 0.0f;
    m_played = true;
    LevelObjectUtil::PlaySound(m_sound, kSoundJingle);
    LevelObjectUtil::PlaySound(m_sound, kSoundJingle, kEchoVolume);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kSecretJingleHeardSlot, kSecretJingleHeard);
}
