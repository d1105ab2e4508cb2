#include "towns/CampFire.h"

#include <utility>
#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundComponent.h"
#include "core/tbLogOnce.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkWorld.h"
#include "heroes/RidizoZedove.h"
#include "menus/TitleBanner.h"
#include "minigames/BattleBar.h"
#include "objects/FireBury.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

enum CampFireCorner : uint8 { kCorner_UL, kCorner_UR, kCorner_LL, kCorner_LR, kCornerCount };
constexpr const char* kCornerMarkers[kCornerCount] = {"marker_ul", "marker_ur", "marker_ll", "marker_lr"};

struct CampFireRecordRow {
    int32 entityType;
    CampFireCorner corner;
    f32 facing;
    f32 delay;
    int32 secondWord;
    uint8 counted;
};

// The dream enemies: 18 ruzeze, 106 skeleton, 96 crow bomber, 33 flying rat, 119 encroacher,
// 58 angle bouncer, 131 amphibian, 136 ghost encroacher, 142 dire wolf, 45 propeller minion,
// 145 spear viking.
constexpr CampFireRecordRow kCampFireRecordRows[CampFire::kCampFireRecordCount] = {
    {18, kCorner_LL, 1.0f, 0.0f, 1, 1},   {18, kCorner_LR, -1.0f, 0.0f, 1, 1},  {18, kCorner_LL, 1.0f, 0.0f, 0, 1},
    {18, kCorner_LR, -1.0f, 0.0f, 0, 1},  {106, kCorner_LL, 1.0f, 0.0f, 1, 1},  {106, kCorner_LR, -1.0f, 0.0f, 1, 1},
    {106, kCorner_LL, 1.0f, 0.0f, 0, 1},  {106, kCorner_LR, -1.0f, 0.0f, 0, 1}, {96, kCorner_UL, 1.0f, 5.0f, 0, 0},
    {96, kCorner_UR, -1.0f, 5.0f, 0, 0},  {96, kCorner_UL, 1.0f, 9.0f, 0, 0},   {96, kCorner_UR, -1.0f, 9.0f, 0, 0},
    {33, kCorner_UL, 1.0f, 1.5f, 0, 0},   {33, kCorner_UR, -1.0f, 1.5f, 0, 0},  {33, kCorner_UL, 1.0f, 4.0f, 0, 0},
    {33, kCorner_UR, -1.0f, 4.0f, 0, 0},  {119, kCorner_UL, 1.0f, 6.0f, 0, 0},  {119, kCorner_UR, -1.0f, 6.0f, 0, 0},
    {58, kCorner_LL, -1.0f, 0.0f, 0, 0},  {58, kCorner_LR, 1.0f, 0.0f, 0, 0},   {58, kCorner_LL, -1.0f, 3.0f, 0, 0},
    {58, kCorner_LR, 1.0f, 3.0f, 0, 0},   {58, kCorner_LL, -1.0f, 6.0f, 0, 0},  {58, kCorner_LR, 1.0f, 6.0f, 0, 0},
    {131, kCorner_LL, -1.0f, 0.0f, 0, 1}, {131, kCorner_LR, 1.0f, 0.0f, 0, 1},  {136, kCorner_LL, -1.0f, 0.0f, 0, 0},
    {136, kCorner_LR, 1.0f, 0.0f, 0, 0},  {142, kCorner_LL, -1.0f, 0.0f, 0, 0}, {142, kCorner_LR, 1.0f, 0.0f, 0, 0},
    {142, kCorner_LL, -1.0f, 2.0f, 0, 0}, {142, kCorner_LR, 1.0f, 2.0f, 0, 0},  {142, kCorner_LL, -1.0f, 10.0f, 0, 0},
    {142, kCorner_LR, 1.0f, 10.0f, 0, 0}, {45, kCorner_LL, 1.0f, 3.0f, 1, 1},   {45, kCorner_LR, -1.0f, 6.0f, 1, 1},
    {145, kCorner_UL, 1.0f, 0.0f, 1, 1},  {145, kCorner_UR, -1.0f, 0.0f, 1, 1},
};

constexpr int32 kMaxWaveRecords = 12;
struct CampFireWaveRow {
    int32 count;
    int32 records[kMaxWaveRecords];
};
// Per dream type 1 to 3: wave 0 (threshold 0) and wave 1 (threshold 1).
constexpr CampFireWaveRow kCampFireWaveRows[CampFire::kDreamTypeCount - 1][CampFire::kWaveTypeCount] = {
    {{8, {4, 5, 6, 7, 12, 13, 14, 15}}, {6, {2, 3, 25, 24, 26, 27}}},
    {{12, {0, 1, 8, 9, 10, 11, 16, 17, 18, 19, 22, 23}}, {10, {2, 3, 8, 8, 16, 17, 18, 19, 20, 21}}},
    {{6, {36, 37, 34, 35, 33, 32}}, {8, {36, 37, 28, 29, 31, 31, 33, 33}}},
};

struct DreamTypeRow {
    int32 firstState, lastState;
    uint64 requiredBits;
    int32 dreamType;
};
constexpr DreamTypeRow kDreamTypeRows[] = {
    {14, 15, 0x2 | 0x80, 1},
    {16, 18, 0x8 | 0x20 | 0x10, 2},
    {19, 21, 0x100 | 0x4 | 0x40, 3},
};
constexpr uint64 kProgressLowWord = 0xFFFF;

bool s_thirdWaveLogged = false;
bool s_badRecordLogged = false;

}  // namespace

CampFire::CampFire(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(0);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Settle);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    // Without a render device nothing is drawn: the scene runs without its drawer.
    if (tbRenderDevice::Exists()) {
        m_drawer = new tbShapeDraw(&passEffects, kFlashTriangles, 0);
        AddComponent(m_drawer, true);
    }
    const bool dream = tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE;
    if (env) {
        // The pit burns until the heroes wake from the night: then it lies as ashes to dig.
        auto* pit = new FireBury(env, nullptr, position);
        env->AddActor(pit);
        m_pit.Set(pit);
    }
    if (IsAlchemistCampaign() && env) CreateVisitor(spawnPoint, position, direction);
    if (dream) {
        PlayerUtil::SetInputEnabledAllActive(false);
        PlayerUtil::StartCampfireRestAllActive();
        PlayerUtil::SetNoDeathDropAll(true);
        if (tbActor* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr)
            m_fireSpot = first->GetPosition();
        gkEnv* screen = dynamic_cast<gkEnv*>(env);
        const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        if (spawns) m_marker1 = spawns->GetMarkerPosition(kDreamSkyMarker);
        if (env && Figure().make) {
            if (tbActor* figure = Figure().make(env, m_marker1 + tbVector3(0.0f, 12.8f, 0.0f))) {
                env->AddActor(figure);
                m_figure.Set(figure);
            }
        }
        m_dreamType = GetDreamType();
        if (GetDreamPreviousState() != GAMESTATE_PLAINS && m_dreamType == 0) m_longIntro = 0;
        if (gkWorld::Exists())
            gkWorld::GetInstance()->PlayMusic(m_longIntro && m_dreamType != 0 ? kLongDreamMusicTrack : kRestMusicTrack);
        BuildWaveTable(spawns, m_dreamType);
        m_recordedCamera = tbVector3();
        m_dreamEnded = 0;
    } else {
        m_state.SetState(kState_Idle);
    }
    HideDreamLayers();
}

void CampFire::CreateVisitor(tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction) {
    tbEnv* env = GetEnv();
    auto* visitor = new RidizoZedove(env, spawnPoint, position + tbVector3(-25.6f, 1.6f, 0.0f), direction.x, 0);
    visitor->SetInputEnabled(false);
    visitor->ReturnToIdle(true);
    tbVector3 offset = visitor->GetSpriteOffset();
    offset.z = -1.0f;
    visitor->SetSpriteOffset(offset);
    env->AddActor(visitor);
    m_visitor.Set(visitor);
    // The first HUD shows the visitor: she is the campaign's alchemist.
    if (gkEnv* screen = dynamic_cast<gkEnv*>(env)) {
        if (gkEnvHud* hud = screen->GetHud(0)) hud->SetTarget(visitor);
    }
    // The visitor plays the alchemist here; the hero who watches takes no armour to the scene.
    if (auto* first =
            dynamic_cast<Player*>(PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayerEntity(0) : nullptr)) {
        first->SetArmorOnly(0);
        first->SetDisplacerEnabled(false);
    }
}

BattleBar* CampFire::GetWaveBattle() const { return static_cast<BattleBar*>(m_battle.Get()); }

BattleBar* CampFire::StartWaveBattle() {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    if (BattleBar* running = GetWaveBattle()) return running;
    for (int32 i = 0; i < kCampFireRecordCount; ++i) {
        const CampFireSpawnRecord& from = m_records[i];
        BattleBarSpawnDef& to = m_battleRecords[i];
        to = BattleBarSpawnDef();
        to.entityType = from.entityType;
        to.position = from.position;
        to.scale = from.direction;
        to.delay = from.delay;
        to.countsAsEnemy = from.counted;
    }
    m_battleWaves.Clear();
    for (int32 w = 0; w < m_waveCount; ++w) {
        std::vector<const BattleBarSpawnDef*> spawns;
        for (const CampFireSpawnRecord* record : m_waves[w].records) {
            spawns.push_back(&m_battleRecords[record - m_records]);
        }
        m_battleWaves.AddWave(uint32(m_waves[w].threshold > 0 ? m_waves[w].threshold : 0), m_waves[w].startDelay,
                              spawns.data(), int32(spawns.size()));
    }
    auto* battle = new BattleBar(env, GetPosition());
    battle->SetCompletionCallback(&CampFire::OnWavesFinished, this);
    battle->SetWaves(m_battleWaves.MakeTable(), true);
    env->AddActor(battle);
    m_battle.Set(battle);
    m_wavesFinished = false;
    return battle;
}

void CampFire::OnWavesFinished(void* campFire) {
    auto* fire = static_cast<CampFire*>(campFire);
    if (!fire) return;
    fire->m_battle.Set(nullptr);
    fire->m_wavesFinished = true;
    if (fire->GetState() <= kState_Wait) fire->RequestState(kState_Wait);
}

CampFire::~CampFire() {
    ReleaseBanner();
    DeleteTransitions();
    // A battle that outlives the scene must not call back into it nor read its records.
    if (BattleBar* battle = GetWaveBattle()) {
        battle->SetCompletionCallback(nullptr, nullptr);
        battle->SetFlag(kFlag_DestroyPending);
    }
    // The pit belongs to the scene: it goes with it.
    if (tbActor* pit = m_pit.Get()) pit->SetFlag(kFlag_DestroyPending);
}

FireBury* CampFire::GetFirePit() const { return static_cast<FireBury*>(m_pit.Get()); }

int32 CampFire::GetDreamPreviousState() {
    const int32 forced = g_sessionManager.GetDevSceneSelector();
    return IsForcedDreamState(forced) ? forced : tbGameFlow::GetPreviousState();
}

int32 CampFire::GetDreamType() {
    // The developer's selector plays the dream of that return with its group completed.
    const int32 forced = g_sessionManager.GetDevSceneSelector();
    if (IsForcedDreamState(forced)) return DreamTypeFor(forced, kProgressLowWord);
    return DreamTypeFor(tbGameFlow::GetPreviousState(), g_saveSlot.uProgressFlags);
}

int32 CampFire::DreamTypeFor(int32 previousState, uint64 progressFlags) {
    const uint64 low = progressFlags & kProgressLowWord;
    for (const DreamTypeRow& row : kDreamTypeRows) {
        if (previousState < row.firstState || previousState > row.lastState) continue;
        return (low & row.requiredBits) == row.requiredBits ? row.dreamType : 0;
    }
    return 0;
}

void CampFire::InstallHooks() {
    AssetManager::PreloadHooks hooks = AssetManager::GetPreloadHooks();
    hooks.getDreamType = &CampFire::GetDreamType;
    AssetManager::SetPreloadHooks(hooks);
}

void CampFire::ClearWaves() {
    for (CampFireWave& wave : m_waves) wave = CampFireWave();
    m_waveCount = 0;
}

void CampFire::BuildWaveTable(const tbSpawnManager* spawns, int32 dreamType) {
    ClearWaves();
    tbVector3 corners[kCornerCount];
    for (int32 i = 0; i < kCornerCount; ++i) {
        if (spawns) corners[i] = spawns->GetMarkerPosition(kCornerMarkers[i]);
    }
    for (int32 i = 0; i < kCampFireRecordCount; ++i) {
        const CampFireRecordRow& row = kCampFireRecordRows[i];
        CampFireSpawnRecord& record = m_records[i];
        record = CampFireSpawnRecord();
        record.entityType = row.entityType;
        record.position = corners[row.corner];
        record.direction = tbVector3(row.facing, 1.0f, 1.0f);
        record.delay = row.delay;
        record.secondWord = row.secondWord;
        record.counted = row.counted;
    }
    if (dreamType <= 0 || dreamType >= kDreamTypeCount) return;
    constexpr int32 kThresholds[kWaveTypeCount] = {0, 1};
    for (int32 w = 0; w < kWaveTypeCount; ++w) {
        const CampFireWaveRow& row = kCampFireWaveRows[dreamType - 1][w];
        AddWave(m_waveCount, kThresholds[w], 0.0f, row.count, row.records);
    }
}

bool CampFire::AddWave(int32& waveCount, int32 threshold, f32 startDelay, int32 recordCount,
                       const int32* recordIndices) {
    // The wave slots are fixed: a third wave would write past them.
    if (waveCount < 0 || waveCount >= kWaveTypeCount) {
        tbLogOnce(s_thirdWaveLogged, "CampFire: Max Waves! (%d slots); the wave is refused\n", kWaveTypeCount);
        return false;
    }
    for (int32 i = 0; i < recordCount; ++i) {
        if (recordIndices[i] < 0 || recordIndices[i] >= kCampFireRecordCount) {
            tbLogOnce(s_badRecordLogged, "CampFire: wave record %d lies outside the %d records; the wave is refused\n",
                      recordIndices[i], kCampFireRecordCount);
            return false;
        }
    }
    CampFireWave& wave = m_waves[waveCount];
    wave = CampFireWave();
    wave.startDelay = startDelay;
    wave.threshold = threshold;
    for (int32 i = 0; i < recordCount; ++i) wave.records.push_back(&m_records[recordIndices[i]]);
    ++waveCount;
    return true;
}
