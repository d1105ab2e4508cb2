#include "npc/NPCBehavior.h"

#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "world/tbGameCamera.h"

NPCBehavior::~NPCBehavior() = default;

void NPCBehavior::OnBallGone() {
    if (m_ballsInPlay > 0) --m_ballsInPlay;
}

void NPCBehavior::AddBallInPlay() {
    if (m_ballsInPlay < 0xFFFF) ++m_ballsInPlay;
}

void NPCBehavior::ShowDialogue(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

bool NPCBehavior::IsDialogueFinished() { return DialogueManager::GetInstance().IsFinished(); }

void NPCBehavior::SetKey(const char* key) const {
    if (m_context.component) m_context.component->SetDialogueKey(key);
}

void NPCBehavior::PlaySound(int32 event) {
    if (tbSoundManager::GetInstance().GetSceneCount() > 0) tbSoundManager::GetInstance().PlayOnFirstScene(event);
}

void NPCBehavior::PlayMusic(int32 music) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(music);
}

void NPCBehavior::StopMusic() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

void NPCBehavior::ShakeCamera(f32 magnitude, f32 seconds) const {
    if (tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr)
        camera->AddShake(magnitude, seconds);
}

gkEnv* NPCBehavior::GetScreen() const { return dynamic_cast<gkEnv*>(m_context.env); }

Player* NPCBehavior::GetMainPlayer() const {
    gkEnv* screen = GetScreen();
    gkEnvPlayer* main = screen ? screen->GetPlayer(0) : nullptr;
    return main ? dynamic_cast<Player*>(main) : nullptr;
}

f32 NPCBehavior::GetSpawnX() const {
    return m_context.spawnPoint ? m_context.spawnPoint->GetPosition().x : m_context.position.x;
}

void NPCBehavior::GatherPlayersBefore(f32 dx, f32 dy, f32 spacing) const {
    NPCEntity* npc = m_context.npc;
    if (!npc) return;
    PlayerUtil::FaceAllActiveToward(npc);
    const tbVector3 at = npc->GetPosition() + tbVector3(dx, dy, 0.0f);
    PlayerUtil::SetPositionAllActive(at.x, at.y, at.z, spacing, 0);
    if (gkEnvPlayer* first = PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr)
        npc->FaceActor(*first->GetActor());
}
