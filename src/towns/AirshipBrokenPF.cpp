#include "towns/AirshipBrokenPF.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "effects/DebrisEffect.h"
#include "enemies/HoverFatty.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr AirshipBrokenPF::Looks kBrokenPFLooks[] = {
    {"wallBroken", "wallFixed", "wallHole"},
    {"window2Broken", "window2Fixed", "window2Whole"},
    {"windowBroken", "windowFixed", "windowWhole"},
    {"window2Broken", "window2Fixed", "window2Whole"},
};
constexpr int32 kBrokenPFFlybyState = GAMESTATE_CINEMA_ENDING_FLYBY_START;
constexpr uint32 kBrokenPFEpisodeDone = 0x1000;
constexpr uint32 kBrokenPFHatShopOpen = 0x800;
constexpr f32 kBrokenPFMarkerRange = 3.2f;
constexpr f32 kBrokenPFBreakRange = 8.0f, kBrokenPFLastBreakRange = 11.2f;
constexpr f32 kBrokenPFShake = 23.0f, kBrokenPFShakeTime = 0.6f;
constexpr f32 kBrokenPFSoftShake = 12.0f, kBrokenPFSoftShakeTime = 0.2f;
const tbVector3 kBrokenPFDebrisBox(4.8f, 3.2f, 0.0f);
const tbVector3 kBrokenPFRiderOffset(0.8f, 0.8f, 0.0f);
constexpr f32 kBrokenPFCannonDepth = -25.0f, kBrokenPFCannonSpeed = 10.0f;

tbVector3 BrokenPFMarker(tbEnv* env, const char* name, bool* found) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const bool has = spawns && spawns->FindMarker(name);
    if (found) *found = has;
    return has ? spawns->GetMarkerPosition(name) : tbVector3();
}

}  // namespace

const AirshipBrokenPF::Looks& AirshipBrokenPF::GetLooks(int32 row) {
    return kBrokenPFLooks[(row >= 0 && row < 4) ? row : 0];
}

AirshipBrokenPF::AirshipBrokenPF(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    if (m_pAnim) m_pAnim->Update(0.0f);
    SetCullMode(kCull_OutsideNewArea);
    const uint32 current = m_pAnim ? m_pAnim->GetSequenceNameHash() : 0u;
    for (int32 row = 0; row < 4 && current; ++row) {
        const Looks& looks = kBrokenPFLooks[row];
        if (tbHash::HashString(looks.broken) == current || tbHash::HashString(looks.fixed) == current ||
            tbHash::HashString(looks.third) == current) {
            m_lookRow = row;
            break;
        }
    }
    ApplyLook();
}

AirshipBrokenPF::~AirshipBrokenPF() = default;

int32 AirshipBrokenPF::GetWord() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point ? int32(point->GetKeptValue(0)) : kWord_Whole;
}

void AirshipBrokenPF::SetWord(int32 word) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, f32(word));
}

void AirshipBrokenPF::PlayLook(const char* name) {
    if (m_pAnim) m_pAnim->PlaySequence(name, -1, 1.0f, false);
}

void AirshipBrokenPF::ApplyLook() {
    if (m_applied || !AirshipHubScene::s_instance) return;
    m_applied = 1;
    const Looks& looks = kBrokenPFLooks[m_lookRow];
    const f32 x = GetPosition().x;
    if (AirshipHubScene::s_skyTraffic) {
        char name[16];
        for (int32 i = 0; i < kHoleCount && m_holeIndex < 0; ++i) {
            std::snprintf(name, sizeof(name), "hole_break%d", i + 1);
            bool found = false;
            const tbVector3 marker = BrokenPFMarker(GetEnv(), name, &found);
            if (found && std::fabs(marker.x - x) <= kBrokenPFMarkerRange) {
                m_holeIndex = i;
                m_holeMarker = marker;
            }
        }
        PlayLook(m_holeIndex >= 0 && GetSpawnPoint() && GetWord() < kWord_Broken ? looks.third : looks.broken);
    } else {
        PlayLook((SaveManager::GetSaveSlot().uMealTicketTurnedIn & kBrokenPFEpisodeDone) ? looks.fixed : looks.third);
    }
    if (tbGameFlow::GetState() == kBrokenPFFlybyState) {
        // The fly-by's pieces take the first three holes; the first of them plays the third's part.
        m_holeIndex = -1;
        char name[16];
        for (int32 i = 0; i < 3 && m_holeIndex < 0; ++i) {
            std::snprintf(name, sizeof(name), "hole_break%d", i + 1);
            bool found = false;
            const tbVector3 marker = BrokenPFMarker(GetEnv(), name, &found);
            if (found && std::fabs(marker.x - x) <= kBrokenPFMarkerRange) m_holeIndex = i;
        }
        if (m_holeIndex == 0) m_holeIndex = 2;
    }
    if (m_pAnim) m_pAnim->Update(0.0f);
}

void AirshipBrokenPF::Update(float dt) {
    if (!m_applied) ApplyLook();
    if (GetSpawnPoint() && m_holeIndex >= 0 && GetWord() < kWord_Broken) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 range = m_holeIndex == 3 ? kBrokenPFLastBreakRange : kBrokenPFBreakRange;
        if (camera && std::fabs(camera->GetPosition().x - GetPosition().x) < range) Break();
    }
    if (GetWord() == kWord_RiderDue && !m_rider && dt != 0.0f) {
        if (m_riderSpawned)
            SetWord(kWord_Broken);
        else
            SpawnRider();
    }
    AnimTile::Update(dt);
}

bool AirshipBrokenPF::IsDown() const { return GetWord() == kWord_Broken || (m_pAnim && !m_pAnim->IsVisible()); }

void AirshipBrokenPF::Break() {
    // A piece whose rider is still to come is broken too: breaking it again would shake the
    // camera and let a second rider out of the same hole.
    if (GetWord() != kWord_Whole || (m_pAnim && !m_pAnim->IsVisible())) return;
    const bool flyby = tbGameFlow::GetState() == kBrokenPFFlybyState;
    if (flyby && (SaveManager::GetSaveSlot().uMapEncounterFlags & kBrokenPFHatShopOpen)) return;
    SetWord(kWord_Broken);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    bool soft = false;
    if (flyby) {
        bool found = false;
        const tbVector3 marker = BrokenPFMarker(env, "hole_noshake", &found);
        soft = found && std::fabs(marker.x - at.x) <= kBrokenPFMarkerRange;
    }
    LevelObjectUtil::ShakeCamera(env, soft ? kBrokenPFSoftShake : kBrokenPFShake,
                                 soft ? kBrokenPFSoftShakeTime : kBrokenPFShakeTime);
    SpawnRider();
    if (env) {
        if (m_holeIndex == 0 || m_holeIndex == 1 || m_holeIndex == 3) {
            DebrisEffect::SpawnBoxParticles(env, at, kBrokenPFDebrisBox, 1.0f);
        } else if (m_holeIndex == 2) {
            DebrisEffect::SpawnAirshipPieces(env, at, kBrokenPFDebrisBox, 1.0f);
        } else if (flyby) {
            DebrisEffect::SpawnAirshipPieces(env, at, kBrokenPFDebrisBox, 1.0f);
            if (AirshipHubScene* hub = AirshipHubScene::s_instance)
                hub->SpawnCannonball(0, at.x, at.y, kBrokenPFCannonDepth, kBrokenPFCannonSpeed);
        }
    }
    if (m_pAnim) {
        m_pAnim->PlaySequence(kBrokenPFLooks[m_lookRow].broken, -1, 1.0f, false);
        m_pAnim->Update(0.0f);
    }
}

void AirshipBrokenPF::Restore() {
    if (!m_pAnim || (GetWord() != kWord_Broken && m_pAnim->IsVisible())) return;
    m_pAnim->PlaySequence(kBrokenPFLooks[m_lookRow].third, -1, 1.0f, false);
    m_pAnim->Update(0.0f);
    m_visibleEnabled = true;
    m_pAnim->SetVisible(true);
    SetWord(kWord_Whole);
}

void AirshipBrokenPF::SpawnRider() {
    if (m_holeIndex < 1 || m_holeIndex > 3) return;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() - kBrokenPFRiderOffset;
    HoverFatty* rider = new HoverFatty(env, nullptr, at, tbVector3(-1.0f, 1.0f, 1.0f));
    env->AddActor(rider);
    m_rider.Set(rider);
    SetWord(kWord_RiderDue);
    m_riderSpawned = 1;
}
