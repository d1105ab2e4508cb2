#include "objects/FlipDoor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kSoundTurn = 202;
constexpr int32 kSoundLock = 203;
constexpr uint32 kFlipDoorFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

bool IsRidingState(int32 state) {
    return state == FlipDoor::kStateEnter || state == FlipDoor::kStateRide || state == FlipDoor::kStatePartner;
}

f32 FlipDoorDistanceSq(const tbVector3& a, const tbVector3& b) {
    const tbVector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

FlipDoor::FlipDoor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_position(position) {
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetPosition(position - tbVector3(kPanelShift, 0.0f, 0.0f));

    const int32 record = g_saveSlot.uPlayerType == kPlayerType_Devove ? kVariantDoorAlchemist : kVariantDoor;
    const int32 slots = g_sessionManager.GetPlayerCount();
    for (int32 i = 0; i < slots && i < kMaxSlots; ++i) {
        const char* path = BodySwap::GetVariantPath(record, i);
        auto* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(path ? path : "");
        anim->PlaySequence("idle", -1, 1.0f, false);
        anim->SetFollowTarget(&GetTransform(), kFlipDoorFollowPositionScale);
        anim->SetOffset(tbVector3(0.0f, 0.0f, kAnimDepth));
        anim->SetVisible(false);
        AddComponent(anim, true);
        m_doorAnims[m_doorAnimCount++] = anim;
    }
    if (m_doorAnimCount > 0) {
        m_pShown = m_doorAnims[0];
        m_pShown->SetVisible(true);
    }

    const char* out = spawnPoint ? spawnPoint->GetProperty("out") : nullptr;
    if (out) {
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
        const tbSpawnMarker* marker =
            (screen && screen->GetSpawnManager()) ? screen->GetSpawnManager()->FindMarker(out) : nullptr;
        if (marker) {
            m_exitPoint = marker->m_position;
        } else {
            tbLog("FlipDoor %08x: no marker \"%s\"; its riders come out at the origin\n", spawnPoint->GetNameHash(),
                  out);
        }
    } else if (spawnPoint) {
        tbLog("FlipDoor %08x: no \"out\" marker; its riders come out at the origin\n", spawnPoint->GetNameHash());
    }
}

FlipDoor::~FlipDoor() { ReleasePalette(); }

tbAnimComponent* FlipDoor::GetDoorAnim(int32 slot) const {
    return (slot >= 0 && slot < m_doorAnimCount) ? m_doorAnims[slot] : nullptr;
}

f32 FlipDoor::GetStandTime(int32 playerIndex) const {
    return (playerIndex >= 0 && playerIndex < kMaxSlots) ? m_standTime[playerIndex] : 0.0f;
}

void FlipDoor::SetRider(gkEnvPlayer* player) {
    m_rider = player;
    m_riderRef.Set(player ? player->GetActor() : nullptr);
}

void FlipDoor::ReleasePalette() {
    if (!m_pPalette) return;
    if (m_pShown && m_pShown->GetRenderObject().m_palette == m_pPalette)
        m_pShown->GetRenderObject().m_palette = nullptr;
    for (int32 i = 0; i < m_doorAnimCount; ++i) {
        if (m_doorAnims[i]->GetRenderObject().m_palette == m_pPalette)
            m_doorAnims[i]->GetRenderObject().m_palette = nullptr;
    }
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(m_pPalette);
    } else {
        delete m_pPalette;
    }
    m_pPalette = nullptr;
}

void FlipDoor::ApplyRiderPalette() {
    ReleasePalette();
    const gkEnvPlayer* rider = GetRider();
    if (!m_pShown || !rider || !PaletteManager::Exists()) return;
    const int32 index = rider->GetCharacterType() == kPlayerType_Devove ? kPaletteAlchemist : kPaletteHero;
    const tbTexture* door = PaletteManager::GetInstance()->GetPalette(index, true);
    const tbAnimComponent* sprite = rider->GetAnim();
    const tbTexture* own = sprite ? sprite->GetRenderObject().m_palette : nullptr;
    if (!door || !own) return;
    m_pPalette = PaletteManager::BuildRemappedPalette(door, door, own);
    m_pShown->GetRenderObject().m_palette = m_pPalette;
}

void FlipDoor::ShowRiderAnim() {
    const gkEnvPlayer* rider = GetRider();
    const int32 slot = rider ? rider->GetPlayerIndex() : -1;
    if (slot < 0 || slot >= m_doorAnimCount) return;
    for (int32 i = 0; i < m_doorAnimCount; ++i) m_doorAnims[i]->SetVisible(i == slot);
    m_pShown = m_doorAnims[slot];
    ApplyRiderPalette();
}

void FlipDoor::StartExit(gkEnvPlayer* player) {
    SetRider(player);
    ShowRiderAnim();
    LevelObjectUtil::PlaySound(m_sound, kSoundTurn);
    if (m_pShown) m_pShown->PlaySequence("flipExit", 1, 1.0f, true);
    m_exitTimer = -1.0f;
}

bool FlipDoor::IsOnStep(const gkEnvPlayer& player) const {
    const tbVector3 p = const_cast<gkEnvPlayer&>(player).GetActor()->GetPosition();
    return std::fabs(p.x - (m_position.x + kStepX)) <= kStepHalfX &&
           std::fabs(p.y - (m_position.y + kStepY)) <= kStepHalfY;
}

gkEnvPlayer* FlipDoor::FindStepRider(f32 dt) {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    bool riding = false;
    for (int32 i = 0; i < count; ++i) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && IsRidingState(player->GetPlayerState())) riding = true;
    }
    f32 times[kMaxSlots] = {};
    gkEnvPlayer* longest = nullptr;
    f32 best = 0.0f;
    for (int32 i = 0; i < count && !riding; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        const int32 slot = player ? player->GetPlayerIndex() : -1;
        if (slot < 0 || slot >= kMaxSlots) continue;
        const int32 state = player->GetPlayerState();
        const bool free = state == 0 || state == kStateFlop;
        if (!free || !player->IsOnGround() || !IsOnStep(*player)) continue;
        times[slot] = m_standTime[slot] + dt;
        if (times[slot] > best) {
            best = times[slot];
            longest = player;
        }
    }
    // Whoever stepped off, or never stood here, starts again from nothing.
    for (int32 i = 0; i < kMaxSlots; ++i) m_standTime[i] = times[i];
    return longest;
}

gkEnvPlayer* FlipDoor::FindArrivingRider(int32 state) const {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || player->GetPlayerState() != state) continue;
        tbVector3 target;
        player->GetFlipDoorTarget(&target);
        if (FlipDoorDistanceSq(target, m_position) < kExitReachSq) return player;
        if (state == kStatePartner) return nullptr;
    }
    return nullptr;
}

bool FlipDoor::IsArrivingAlone(gkEnvPlayer* partner) const {
    tbVector3 nearest;
    PlayerUtil::GetNearestOtherPlayerDistanceSq(&nearest, partner);
    return nearest.x > kAlonePartnerSq;
}

void FlipDoor::UpdateIdle(f32 dt) {
    if (gkEnvPlayer* arriving = FindArrivingRider(kStateRide)) {
        m_exitTimer += dt;
        if (m_exitTimer >= kExitDelay) StartExit(arriving);
        return;
    }
    gkEnvPlayer* stepper = FindStepRider(dt);
    if (stepper && m_cooldown <= 0.0f && GetStandTime(stepper->GetPlayerIndex()) >= kStandTime) {
        SetRider(stepper);
        ShowRiderAnim();
        stepper->EnterFlipDoor(this, m_exitPoint);
        m_exitTimer = 0.0f;
        if (m_pShown) m_pShown->PlaySequence("flip", 1, 1.0f, true);
        LevelObjectUtil::PlaySound(m_sound, kSoundTurn);
        for (f32& t : m_standTime) t = 0.0f;
        return;
    }
    gkEnvPlayer* partner = FindArrivingRider(kStatePartner);
    if (partner && IsArrivingAlone(partner)) {
        StartExit(partner);
    } else if (m_cooldown <= 0.0f) {
        m_exitTimer = 0.0f;
        SetRider(nullptr);
    } else {
        m_cooldown -= dt;
        if (m_cooldown < 0.0f) m_cooldown = 0.0f;
    }
}

void FlipDoor::Update(float dt) {
    if (m_pShown && m_pShown->IsPlaying("flip")) {
        if (m_pShown->HasFinished("flip")) {
            LevelObjectUtil::PlaySound(m_sound, kSoundLock);
            m_pShown->PlaySequence("idle", -1, 1.0f, false);
        }
    } else if (m_pShown && m_pShown->IsPlaying("flipExit")) {
        gkEnvPlayer* rider = GetRider();
        if (rider && rider->GetPlayerState() == kStateWait) {
            m_cooldown = kCooldown;
            m_pShown->PlaySequence("idle", -1, 1.0f, false);
        } else if (m_pShown->HasFinished("flipExit")) {
            LevelObjectUtil::PlaySound(m_sound, kSoundLock);
            if (rider) rider->StartKnockback();
            m_pShown->PlaySequence("idle", -1, 1.0f, false);
            m_cooldown = kCooldown;
        }
    } else {
        UpdateIdle(dt);
    }
    tbActor::Update(dt);
}
