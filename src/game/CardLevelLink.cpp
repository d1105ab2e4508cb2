#include "game/CardLevelLink.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "core/tbList.h"
#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "npc/CardHouseFollowerBehavior.h"
#include "npc/NPCComponent.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnMarker.h"
#include "sound/tbSoundManager.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kCardLevelKingHero = 3;
constexpr int32 kCardLevelNpcTypeKey = 90, kCardLevelHeroTypeKey = 1;
constexpr int32 kCardLevelMaxNpcs = 64;
/// The gameplay world keeps its layers in two managers.
constexpr int32 kCardLevelLayerManagers = 2;
constexpr int32 kCardLevelLightPriority = 5;
constexpr int32 kCardLevelCoinItem = 184;
constexpr f32 kCardLevelReturnHeight = 1.41f;
constexpr f32 kCardLevelReturnSpacing = 1.5f;
constexpr int32 kCardLevelFacesLeftState = 78;
constexpr const char* kCardLevelReturnMarker = "win_return";

/// Null while the world is torn down around a match that is still running.
gkWorld* CardLevelWorld() { return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr; }

gkEnvPlayer* CardLevelKing() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetCharacterType() == kCardLevelKingHero) return player;
    }
    return nullptr;
}

Player* CardLevelFirstPlayer() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)) : nullptr;
}

const tbSpawnMarker* CardLevelFindMarker(const char* name) {
    const tbSpawnManager* spawns = g_currentEnv ? g_currentEnv->GetSpawnManager() : nullptr;
    if (!spawns) return nullptr;
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < spawns->GetMarkerCount(); ++i) {
        const tbSpawnMarker* marker = spawns->GetMarker(i);
        if (marker && marker->m_nameHash == hash) return marker;
    }
    return nullptr;
}

}  // namespace

bool CardLevelLink::HasLevel() const { return g_currentEnv != nullptr; }

tbVector3 CardLevelLink::GetPlayerPosition() const {
    tbActor* actor = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    return actor ? actor->GetPosition() : tbVector3();
}

int32 CardLevelLink::GetKingState() const {
    const gkEnvPlayer* king = CardLevelKing();
    return king ? king->GetPlayerState() : -1;
}

f32 CardLevelLink::GetKingTimeInState() const {
    const gkEnvPlayer* king = CardLevelKing();
    return king ? king->GetTimeInState() : 0.0f;
}

void CardLevelLink::MoveKingTo(const tbVector3& target, const tbVector3& second) {
    if (auto* king = dynamic_cast<DoroDoduzu*>(CardLevelKing()))
        king->MoveToPoint(target.x, target.y, target.z, second.x, second.y, second.z);
}

int32 CardLevelLink::FindMarkers(uint32 nameHash, Marker* out, int32 capacity) const {
    const tbSpawnManager* spawns = g_currentEnv ? g_currentEnv->GetSpawnManager() : nullptr;
    int32 count = 0;
    for (uint32 i = 0; spawns && i < spawns->GetMarkerCount() && count < capacity; ++i) {
        const tbSpawnMarker* marker = spawns->GetMarker(i);
        if (!marker || marker->m_nameHash != nameHash) continue;
        out[count].position = marker->m_position;
        out[count].value = marker->m_parameters.x;
        ++count;
    }
    return count;
}

void CardLevelLink::FacePlayersToTalker() {
    if (!g_currentEnv) return;
    tbActor* npcs[kCardLevelMaxNpcs];
    const uint32 count = g_currentEnv->FindActorsByType(kCardLevelMaxNpcs, npcs, kCardLevelNpcTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const NPCComponent* talk = npcs[i]->FindComponent<NPCComponent>();
        if (!talk || !talk->IsTalking()) continue;
        PlayerUtil::FaceAllActiveToward(npcs[i]);
        break;
    }
    PlayerUtil::ReleaseAllButtonsAllActive();
}

void CardLevelLink::UpdatePlayers(f32 dt) { PlayerUtil::UpdateAllActive(dt); }

void CardLevelLink::SetAllActiveFlag() { PlayerUtil::SetActiveMarkAllActive(true); }

uint32 CardLevelLink::GetLightColor() const {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    return controller ? controller->GetLightColor() : 0xFF000000u;
}

void CardLevelLink::SetLightColor(uint32 colour) { ControllerLight::SetColorAll(colour, kCardLevelLightPriority); }

void CardLevelLink::SetFrozen(bool on, tbComponent* runner) {
    gkWorld* world = CardLevelWorld();
    if (world) {
        if (on)
            world->SetPauseState(gkWorld::kPause_Card, runner);
        else
            world->ClosePause();
    }
    HideLevel(on);
    tbSoundManager::GetInstance().SetPaused(on);
}

void CardLevelLink::ForEachLevelAnim(const std::function<void(tbAnimComponent*)>& visit) {
    if (!g_currentEnv) return;
    g_currentEnv->GetRootActor()->GetChildren().ForEach<tbActor>([&visit](tbActor* actor) {
        // The hall's people stand where the board is drawn; a boss's own props stay hers.
        if (actor->GetTypeKey() != kCardLevelNpcTypeKey && actor->GetTypeKey() != kCardLevelHeroTypeKey) return;
        for (tbListNode* n = actor->GetComponentList().GetHead(); n; n = n->GetNext()) {
            if (auto* anim = dynamic_cast<tbAnimComponent*>(n->Get<tbComponent>())) visit(anim);
        }
    });
}

void CardLevelLink::HideLevel(bool hide) {
    if (hide) {
        if (!g_currentEnv || !m_hiddenLayers.empty() || !m_hiddenAnims.empty()) return;
        for (int32 manager = 0; manager < kCardLevelLayerManagers; ++manager) {
            tbLayerManager* layers = g_currentEnv->GetLayerManager(manager);
            if (!layers || (manager > 0 && layers == g_currentEnv->GetLayerManager(0))) continue;
            for (uint32 i = 0; i < layers->GetLayerCount(); ++i) {
                if (!layers->IsLayerVisible(int32(i))) continue;
                layers->SetLayerVisible(int32(i), false);
                m_hiddenLayers.emplace_back(manager, int32(i));
            }
        }
        ForEachLevelAnim([this](tbAnimComponent* anim) {
            if (!anim->IsVisible()) return;
            anim->SetVisible(false);
            m_hiddenAnims.push_back(anim);
        });
        return;
    }
    for (const auto& [manager, index] : m_hiddenLayers) {
        if (tbLayerManager* layers = g_currentEnv ? g_currentEnv->GetLayerManager(manager) : nullptr)
            layers->SetLayerVisible(index, true);
    }
    m_hiddenLayers.clear();
    // Only the figures still on the screen are shown again; one that left meanwhile is gone.
    ForEachLevelAnim([this](tbAnimComponent* anim) {
        if (std::find(m_hiddenAnims.begin(), m_hiddenAnims.end(), anim) != m_hiddenAnims.end()) anim->SetVisible(true);
    });
    m_hiddenAnims.clear();
}

void CardLevelLink::StopMusic() {
    if (gkWorld* world = CardLevelWorld()) world->StopMusic();
}

void CardLevelLink::PlayLevelMusic() {
    if (gkWorld* world = CardLevelWorld()) world->PlayLevelMusic();
}

bool CardLevelLink::GetChampionBeaten(bool* beaten) const {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    if (!list || count <= 0) return false;
    *beaten = CardProgress::IsRequirementMet(list[count - 1]);
    return true;
}

void CardLevelLink::RefreshCardHouseProgress() {
    if (!g_currentEnv) return;
    tbActor* npcs[kCardLevelMaxNpcs];
    const uint32 count = g_currentEnv->FindActorsByType(kCardLevelMaxNpcs, npcs, kCardLevelNpcTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (auto* follower = npcs[i]->FindComponent<CardHouseFollowerBehavior>()) follower->RefreshNow();
    }
}

const char* CardLevelLink::GetDefeatedDialogue() const { return CardHouse::GetDefeatedDialogueKey(); }

bool CardLevelLink::AreAllHousesCleared() const { return CardHouse::AreAllChampionsDefeated(); }

void CardLevelLink::ReturnToChampionMarker(tbComponent* runner) {
    gkWorld* world = CardLevelWorld();
    if (world) world->SetPauseState(gkWorld::kPause_ItemInfo, runner);
    const tbSpawnMarker* marker = CardLevelFindMarker(kCardLevelReturnMarker);
    if (!marker || !g_currentEnv) return;
    const tbVector3 at = marker->m_position + tbVector3(0.0f, kCardLevelReturnHeight, 0.0f);
    const bool faceLeft = tbGameFlow::GetState() == kCardLevelFacesLeftState;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->SetPosition(at + tbVector3(f32(i) * kCardLevelReturnSpacing, 0.0f, 0.0f), false);
        if (tbActor* actor = player->GetActor()) {
            if (faceLeft)
                actor->FaceLeft();
            else
                actor->FaceRight();
        }
    }
    PlayerUtil::SetAllActiveIdle(true);
    g_currentEnv->TeleportCameraTo(at);
}

void CardLevelLink::DropCrownCoin(const tbVector3& at, f32 launch) {
    tbActor* target = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    if (!g_currentEnv || !target) return;
    auto* coin = new ItemPickup(g_currentEnv, nullptr, at, kCardLevelCoinItem);
    coin->LaunchToHeight(tbVector3(), at.y, launch);
    coin->AttachTo(target);
    g_currentEnv->AddActor(coin);
}

void CardLevelLink::OnCoinsCredited() { ItemPickup::CheckStageCollectables(); }

void CardLevelLink::AddMoney(int32 amount) {
    if (Player* player = CardLevelFirstPlayer()) player->AddMoney(amount, true);
}

void CardLevelLink::SpendMoney(int32 amount) {
    if (Player* player = CardLevelFirstPlayer()) player->SpendMoney(amount, true);
}

void CardLevelLink::PlaySound(int32 eventId) { MenuSound::Play(m_sound, eventId, MenuSound::kScene_Game); }

void CardLevelLink::DefeatPlayer() {
    if (g_currentEnv) g_currentEnv->OnLastPlayerDied(false);
}

void CardLevelLink::UpdateCardCountPrompt() {
    if (g_currentEnv) g_currentEnv->UpdateCardCountPrompt();
}

uint64 CardLevelLink::GetStageMask() const { return gkEnv::GetCurrentLevelProgressMask(); }
