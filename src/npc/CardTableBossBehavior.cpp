#include "npc/CardTableBossBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/BodySwap.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCCompanionLists.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"
#include "towns/CardHouse.h"
#include "towns/CardHouseTableFlag.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kCardTableBossListedTypes[] = {53, 26};
constexpr int32 kCardTableSecondHouse = 1;
constexpr tbVector3 kCardTableFlagAt(-2.5f, 2.6f, 0.0f);
constexpr f32 kCardTableLayerDepth = 4.3f, kCardTableDepth = 4.0f;
constexpr uint32 kCardTableVisitValue = 1;

}  // namespace

const CardTableBossBehavior::Row CardTableBossBehavior::kRows[kRowCount] = {
    {0x8000u, 78, "cindercitadelBoss_01", "sunfel"},
    {0x10000u, 88, "brassnarwhalBoss_01", "rirozudo"},
    {0x4000u, 26, "blastworksBoss_01", "devove"},
    {0x40000u, 73, "gearworkspireBoss_01", "pumbis"},
    {0x100000u, 84, "skygalleonBoss_01", "wamsel"},
    {0x20000u, 67, "derelictfrigateBoss_01", "kelbun"},
    {0x80u, 53, "ossuaryBoss_01", "devedid"},
    {0x100u, 121, "radarBoss_01", "radar"},
    {0x200u, 101, "boltBoss_01", "bolt"},
};

bool CardTableBossBehavior::IsBattleWon(const Row& row) {
    const CardDataHooks& cards = CardDataHooks::Get();
    return cards.isBattleWon && cards.isBattleWon(row.battle);
}

bool CardTableBossBehavior::NPCOwnsCardOf(const Row& row) {
    const CardDataHooks& cards = CardDataHooks::Get();
    const int32 battle = cards.findBattle ? cards.findBattle(row.battle) : -1;
    if (battle < 0) return false;
    for (uint32 i = 0; i < SaveData::kCardNPCOwnedMax; ++i) {
        if (g_saveSlot.GetNPCOwnedCard(i) != 0 && g_saveSlot.GetNPCOwnedBattle(i) == uint32(battle)) return true;
    }
    return false;
}

int32 CardTableBossBehavior::FindCandidates(int32* out, f32 visits, bool warRoom) {
    const uint32 beaten = g_saveSlot.uMapEncounterFlags;
    bool counts[kRowCount] = {};
    bool open[kRowCount] = {};
    bool otherOpen = false;
    for (int32 i = 0; i < kRowCount; ++i) {
        counts[i] = (beaten & kRows[i].bit) != 0;
        open[i] = counts[i] && !IsBattleWon(kRows[i]);
        if (open[i] && kRows[i].bit != kBit_WarRoomBoss) otherOpen = true;
    }
    int32 beatenCount = 0, openCount = 0;
    for (int32 i = 0; i < kRowCount; ++i) {
        if (warRoom && kRows[i].bit == kBit_WarRoomBoss && otherOpen) counts[i] = open[i] = false;
        beatenCount += counts[i] ? 1 : 0;
        openCount += open[i] ? 1 : 0;
    }
    int32 count = 0;
    for (int32 i = 0; i < kRowCount; ++i) {
        if (!counts[i]) continue;
        if (open[i] || NPCOwnsCardOf(kRows[i]) || openCount == 0 || visits >= f32(beatenCount)) out[count++] = i;
    }
    return count;
}

CardTableBossBehavior::CardTableBossBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (!m_npc) return;
    m_npc->SetCullMode(2);
    tbSpawnPoint* point = m_npc->GetSpawnPoint();
    const f32 visits = point ? point->GetKeptValue(kCardTableVisitValue) : 0.0f;
    const bool warRoom = AirshipHubScene::s_instance && AirshipHubScene::s_instance->m_warRoomScene;
    int32 candidates[kRowCount] = {};
    const int32 count = FindCandidates(candidates, visits, warRoom);
    if (count == 0) {
        if (m_anim) m_anim->SetVisible(false);
        if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
        if (point) point->SetPersistMode(kPersist_Visit);
        RemoveNPC(false);
        return;
    }
    const auto* level = dynamic_cast<const gkEnv*>(m_env);
    const uint32 visitWord = level ? level->GetVisitRandom() : 0u;
    m_choice = candidates[(visitWord + uint32(visits)) % uint32(count)];
    if (point) point->SetKeptValue(kCardTableVisitValue, visits + 1.0f);
    const Row& row = kRows[m_choice];
    const char* bundle = BodySwap::GetVariantPath(row.type, 0);
    for (int32 listed : kCardTableBossListedTypes) {
        if (row.type == listed) NPCCompanionLists::Register(m_npc, bundle, tbGameFlow::GetState());
    }
    m_timeoutTimer = 10.0f + tbRandom::Range(0.0f, 10.0f);
    if (m_anim) {
        if (bundle && tbFileReader::Exists(bundle)) {
            m_anim->SetAnimResource(bundle);
        } else {
            tbLog("CardTableBossBehavior: no look \"%s\" for boss type %d; the seat keeps its own\n",
                  bundle ? bundle : "", row.type);
        }
        m_anim->PlaySequence("idle", -1, 1.0f, true);
    }
    const char* key = row.key;
    if (row.bit == kBit_Blastworks) {
        const char* champion = CardHouse::GetChampionName(kCardTableSecondHouse);
        const CardDataHooks& cards = CardDataHooks::Get();
        if (champion && cards.isBattleWon && cards.isBattleWon(champion)) key = kBlastworksVudiLine;
    }
    SetKey(key);
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex(kTableLayer) : -1;
    const CardDataHooks& cards = CardDataHooks::Get();
    const int32 battle = cards.findBattle ? cards.findBattle(row.battle) : -1;
    // The flag lives in the environment, which frees it; the table only keeps a handle.
    CardHouseTableFlag* flag = m_env
                                   ? CardHouseTableFlag::Create(m_env, nullptr, m_npc->GetPosition() + kCardTableFlagAt,
                                                                {tbVector3(), layer, battle, true})
                                   : nullptr;
    if (flag) m_env->AddActor(flag);
    m_tableFlag.Set(flag);
    if (m_anim) {
        m_anim->GetRenderObject().m_drawDepth = kCardTableLayerDepth;
        tbVector3 offset = m_anim->GetOffset();
        offset.z = kCardTableDepth;
        m_anim->SetOffset(offset);
    }
}

CardTableBossBehavior::~CardTableBossBehavior() {
    if (tbActor* flag = m_tableFlag.Get()) flag->SetFlag(tbActor::kFlag_DestroyPending);
}

void CardTableBossBehavior::Update(float dt) {
    RegisterListener();
    if (!m_npc || m_choice < 0) return;
    const bool talking = m_npcComponent && m_npcComponent->m_talking;
    if (talking) {
        g_cardSeatMarkerName = kSeatMarker;
        if (!m_reacted && m_anim && m_anim->HasSequence("react")) {
            m_reacted = true;
            m_anim->PlaySequence("react", 1, 1.0f, true);
        }
        m_talking = true;
    } else if (m_talking) {
        if (tbActor* king = FirstPlayer()) {
            if (!m_npc->IsFacingActor(*king)) m_npc->FlipFacing();
        }
        if (DialogueManager::GetInstance().IsFinished()) {
            g_cardSeatMarkerName = nullptr;
            m_talking = false;
            m_reacted = false;
        }
    }
    if (!m_anim) return;
    if (m_anim->IsPlaying("idle")) {
        m_timeoutTimer -= dt;
        if (m_timeoutTimer <= 0.0f) {
            if (m_anim->HasSequence("timeOut")) m_anim->PlaySequence("timeOut", 1, 1.0f, true);
            m_timeoutTimer = tbRandom::Range(10.0f, 20.0f);
        }
    } else if (m_anim->GetLoopsRemaining() == 0) {
        m_anim->PlaySequence("idle", -1, 1.0f, true);
    }
}
