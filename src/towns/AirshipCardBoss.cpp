#include "towns/AirshipCardBoss.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "scene/tbSpawnPoint.h"
#include "towns/CardHouse.h"

AirshipCardBoss::AirshipCardBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    const char* sequence = spawnPoint ? spawnPoint->GetProperty("animSequence") : nullptr;
    if (sequence && std::strcmp(sequence, "vudiIdle") == 0)
        m_kind = kKind_Vudi;
    else if (sequence && std::strcmp(sequence, "dogsIdle") == 0)
        m_kind = kKind_Dogs;
    else if (sequence && std::strcmp(sequence, "zavodo") == 0)
        m_kind = kKind_Zavodo;
    ApplyLook();
}

AirshipCardBoss::~AirshipCardBoss() = default;

const char* AirshipCardBoss::ChooseLook(int32 kind, bool second, bool third, bool fourth) {
    switch (kind) {
        case kKind_Vudi:
            if (second) return third ? "vudiDogIdle" : "vudiIdle";
            return third ? "dogAloneIdle" : nullptr;
        case kKind_Dogs: return third ? "dogsIdle" : nullptr;
        case kKind_Zavodo: return fourth ? "zavodo" : nullptr;
        default: return nullptr;
    }
}

void AirshipCardBoss::ApplyLook() {
    if (m_kind == kKind_None || !m_pAnim) return;
    const char* look = ChooseLook(m_kind, CardHouse::IsChampionDefeated(CardHouse::GetHouseState(1)),
                                  CardHouse::IsChampionDefeated(CardHouse::GetHouseState(2)),
                                  CardHouse::IsChampionDefeated(CardHouse::GetHouseState(3)));
    m_visibleEnabled = look != nullptr;
    if (look && !m_pAnim->IsPlaying(look)) m_pAnim->PlaySequence(look, -1, 1.0f, false);
}

void AirshipCardBoss::Update(float dt) {
    ApplyLook();
    AnimTile::Update(dt);
}
