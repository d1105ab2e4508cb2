#include "npc/RelicGuyBehavior.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "npc/HouseMomBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kRelicGuyPlaces[RelicGuyBehavior::kPlaceCount] = {"w1r1", "w1r2", "w1r3", "w2r1",
                                                                        "w2r2", "w2r3", "w3r1"};
constexpr int32 kRelicGuyPlaceHome = 0, kRelicGuyPlaceMoved = 1, kRelicGuyPlaceCardHouse = 2;
constexpr f32 kRelicGuyMovedLeft = 4.8f;
constexpr int32 kRelicGuyMomTypeKey = 90;
constexpr int32 kRelicGuyDialogueEnded = 7;

}  // namespace

int32 RelicGuyBehavior::PlaceOf(const char* appearOn) {
    for (int32 i = 0; appearOn && i < kPlaceCount; ++i) {
        if (std::strcmp(appearOn, kRelicGuyPlaces[i]) == 0) return i;
    }
    return 0;
}

RelicGuyBehavior::RelicGuyBehavior(const Context& context) : ShipCrewBehavior(context) {
    const tbSpawnPoint* point = context.spawnPoint;
    m_place = PlaceOf(point ? point->GetProperty("appearOn") : nullptr);
    m_placeBit = PlaceBit(m_place);
    if (m_npc) m_npc->SetCullMode(2);
    ChooseKey();
    if (m_npc && m_place == kRelicGuyPlaceMoved && (g_saveSlot.uHubFlags & kHub_HomeMoved)) {
        m_npc->FaceRight();
        m_npc->Translate(tbVector3(-kRelicGuyMovedLeft, 0.0f, 0.0f));
    }
    // The war room's scene has no place for him this visit.
    if (AirshipHubScene::s_instance && AirshipHubScene::s_instance->m_warRoomScene) {
        if (tbSpawnPoint* spawn = m_npc ? m_npc->GetSpawnPoint() : nullptr) spawn->SetPersistMode(kPersist_Visit);
        RemoveNPC(false);
    }
}

RelicGuyBehavior::~RelicGuyBehavior() = default;

bool RelicGuyBehavior::IntroPending() const {
    return m_place == kRelicGuyPlaceCardHouse && (g_saveSlot.uTowerFlags & kTower_CardHouseIntro) == 0 &&
           (g_saveSlot.uProgressFlags & kProgress_CardHouseOpen) != 0;
}

void RelicGuyBehavior::ChooseKey() {
    bool firstMeeting = true;
    if (IntroPending()) {
        SetKey(kCardHouseIntroLine);
    } else {
        firstMeeting = (g_saveSlot.uTowerFlags & m_placeBit) == 0;
        const tbSpawnPoint* point = m_context.spawnPoint;
        const char* base = point ? point->GetProperty("dialogue") : nullptr;
        std::snprintf(m_keyBuffer, sizeof(m_keyBuffer), "%s%s", base ? base : "", firstMeeting ? "_01" : "_02");
        SetKey(m_keyBuffer);
    }
    if (m_npcComponent) m_npcComponent->m_tipAmount = uint16(firstMeeting ? kTipAmount : 0);
}

void RelicGuyBehavior::UpdateAtHome() {
    if (!m_anim || !m_npcComponent || !DialogueManager::GetInstance().IsFinished()) return;
    const HouseMomBehavior* mom = nullptr;
    tbActor* found[8] = {};
    const uint32 count = m_env ? m_env->FindActorsByType(8, found, kRelicGuyMomTypeKey) : 0;
    for (uint32 i = 0; i < count && !mom; ++i) {
        const_cast<tbList&>(found[i]->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
            if (!mom) mom = dynamic_cast<const HouseMomBehavior*>(c);
        });
    }
    if (mom && mom->GetState() == HouseMomBehavior::kState_Reminder) {
        m_npcComponent->m_interactEnabled = false;
        if (!m_anim->IsPlaying("freakOut")) m_anim->PlaySequence("freakOut", -1, 2.0f, true);
    } else if (m_anim->IsPlaying("freakOut")) {
        m_anim->PlaySequence("sweatWipe", 1, 1.0f, true);
    } else if (m_anim->IsPlaying("sweatWipe")) {
        if (m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_npcComponent->m_interactEnabled = true;
        }
    } else if (!m_anim->IsPlaying("idle")) {
        m_anim->PlaySequence("idle", -1, 1.0f, true);
    }
}

void RelicGuyBehavior::Update(float dt) {
    RegisterListener();
    if (m_place == kRelicGuyPlaceHome) UpdateAtHome();
    if (m_npcComponent && m_npcComponent->m_talking) m_talked = true;
    if (m_talked && m_npcComponent && !m_npcComponent->m_talking && DialogueManager::GetInstance().IsFinished()) {
        m_talked = false;
        bool save = false;
        if (IntroPending()) {
            g_saveSlot.uTowerFlags |= kTower_CardHouseIntro;
            save = true;
        }
        g_saveSlot.uTowerFlags |= m_placeBit;
        if (save) g_saveManager.Save(true);
        ChooseKey();
    }
    m_state.Update(dt);
}

void RelicGuyBehavior::OnEvent(int32 code) {
    if (code != kRelicGuyDialogueEnded || !IsTrigger("TriggerWormDialogue")) return;
    g_saveSlot.uTowerFlags |= kTower_CardHouseIntro;
    ChooseKey();
    if (m_npcComponent) m_npcComponent->StartDialogue(m_npcComponent->m_dialogKey, true);
    DialogueManager::GetInstance().Refresh();
}
