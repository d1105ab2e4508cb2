#include "npc/KingBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/DoroDoduzuConfetti.h"
#include "player/Player.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

Player* KingBehavior::FirstHero() { return dynamic_cast<Player*>(FirstPlayer()); }

void KingBehavior::TakeControl() { PlayerUtil::SetInputEnabledAllActive(false); }

void KingBehavior::GiveControl() { PlayerUtil::SetInputEnabledAllActive(true); }

f32 KingBehavior::GetValue(uint32 index) const {
    const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    return point ? point->GetKeptValue(index) : 0.0f;
}

void KingBehavior::SetValue(uint32 index, f32 value) {
    if (tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr) point->SetKeptValue(index, value);
}

void KingBehavior::WalkKing(const tbVector3& target, const tbVector3& second) {
    if (PlayerUtil::GetPlayerCount() <= 0) return;
    gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
    if (!player) return;
    if (auto* king = dynamic_cast<DoroDoduzu*>(player->GetActor())) {
        king->MoveToPoint(target.x, target.y, target.z, second.x, second.y, second.z);
        return;
    }
    player->MoveToPoint(target, 0.0f, false);
}

bool KingBehavior::FindMarker(const char* name, tbVector3* out, bool& told) const {
    const gkEnv* level = Level();
    const tbSpawnManager* spawns = level ? level->GetSpawnManager() : nullptr;
    if (spawns && spawns->FindMarker(name)) {
        *out = spawns->GetMarkerPosition(name);
        return true;
    }
    if (!told) {
        told = true;
        tbLog("KingBehavior: the level has no marker \"%s\"; that walk stays unset\n", name);
    }
    return false;
}

const tbSpawnMarker* KingBehavior::FindNearestMarker(const char* name, const tbVector3& from, f32 maxHeight,
                                                     bool onScreen) const {
    const gkEnv* level = Level();
    const tbSpawnManager* spawns = level ? level->GetSpawnManager() : nullptr;
    const tbGameCamera* camera = onScreen ? Camera() : nullptr;
    if (!spawns || (onScreen && !camera)) return nullptr;
    const uint32 hash = tbHash::HashString(name);
    const tbSpawnMarker* best = nullptr;
    for (uint32 i = 0; i < spawns->GetMarkerCount(); ++i) {
        const tbSpawnMarker* marker = spawns->GetMarker(i);
        if (!marker || marker->m_nameHash != hash) continue;
        const tbVector3& at = marker->m_position;
        if (std::fabs(at.y - from.y) >= maxHeight) continue;
        if (camera && !camera->IsPointOnScreen(at.x, at.y, 0.0f, 0.0f, true)) continue;
        if (!best || std::fabs(at.x - from.x) < std::fabs(best->m_position.x - from.x)) best = marker;
    }
    return best;
}

tbSpawnPoint* KingBehavior::FindLinkedSpawn(const char* name) const {
    const gkEnv* level = Level();
    const tbSpawnManager* spawns = level ? level->GetSpawnManager() : nullptr;
    const tbSpawnPoint* own = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    const char* linked = own ? own->GetProperty(name) : nullptr;
    return spawns ? spawns->FindSpawnPoint(linked ? linked : name) : nullptr;
}

void KingBehavior::SetPalette(int32 index) {
    if (m_anim && PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(index, false));
}

bool KingBehavior::IsDialogueFinished() { return DialogueManager::GetInstance().IsFinished(); }

void KingBehavior::ReleaseAfterDialogue(bool on) const {
    if (gkEnv* level = Level()) level->SetDialogueWait(on);
}

void KingBehavior::Shake(f32 magnitude, f32 seconds) const {
    if (tbGameCamera* camera = Camera()) camera->AddShake(magnitude, seconds);
}

gkEnv* KingBehavior::Level() const { return dynamic_cast<gkEnv*>(m_env); }

tbGameCamera* KingBehavior::Camera() const { return m_env ? m_env->GetGameCamera() : nullptr; }

void KingBehavior::SetTalkable(bool on) {
    if (m_npcComponent) m_npcComponent->m_interactEnabled = on;
}

void KingBehavior::SetAnimDepth(f32 z) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

void KingBehavior::Play(const char* name, int32 loops, f32 speed) {
    if (m_anim) m_anim->PlaySequence(name, loops, speed, true);
}

bool KingBehavior::IsPlaying(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

bool KingBehavior::AnimFinished() const { return !m_anim || m_anim->GetLoopsRemaining() == 0; }

void KingBehavior::TalkNowNameless(const char* key) {
    DialogueManager::GetInstance().SetShowSpeakerNames(false);
    if (m_npcComponent) m_npcComponent->TalkNow(key);
}

void KingBehavior::SpawnConfetti(const tbVector3& first, const tbVector3& second, f32 depth) const {
    if (!m_env) return;
    auto* piece = new DoroDoduzuConfetti(m_env, first, second, false, 0.0f, false);
    if (tbAnimComponent* anim = piece->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = depth;
        anim->SetOffset(offset);
    }
    m_env->AddActor(piece);
}
