#include "guests/BrakkleRappelManager.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/Platter.h"
#include "core/tbAssert.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/DragonWhelp.h"
#include "enemies/FlyingRat.h"
#include "enemies/Hampuf.h"
#include "enemies/WizardEnemy.h"
#include "framework/HudHint.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleRappel.h"
#include "guests/GuestSectionPlayers.h"
#include "guests/PlayerBike.h"
#include "guests/PlayerRappel.h"
#include "guests/VehicleHandOver.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"

BrakkleRappelManager* BrakkleRappelManager::s_instance = nullptr;
tbVector3 BrakkleRappelManager::s_layerSteps[BrakkleRappelManager::kMaxScrollers];

namespace {

constexpr const char* kBrakkleRappelPlatformBundle = "objects/chasmPlatform.anb";
constexpr f32 kBrakkleRappelEdgeInset = 6.8f;
constexpr f32 kBrakkleRappelRise = 0.6f;
constexpr f32 kBrakkleRappelPlatterDrop = 2.656f;
constexpr f32 kBrakkleRappelCoopShift = 2.0f;
constexpr f32 kBrakkleRappelGuestOffsetX = 12.8f;
constexpr f32 kBrakkleRappelGuestOffsetY = -4.8f;
/// Two heroes take the ropes in a game for two; each is a player to the level (its type key).
constexpr int32 kBrakkleRappelCoopHeroes = 2;
constexpr int32 kBrakkleRappelHeroTypeKey = 1;
/// The descent's speed, and the ramp into it.
constexpr f32 kBrakkleRappelDescentSpeed = 20.0f, kBrakkleRappelSpeedUpTime = 1.0f;
constexpr int32 kBrakkleRappelStoryOrder[8] = {1, 4, 2, 6, 3, 5, 7, 0};

/// An entry of a wave as written: kind, x from the left (0) or right (1) edge plus an offset, and
/// the layer travel before it comes.
struct BrakkleRappelRow {
    int32 kind;
    int32 edge;
    f32 offset;
    f32 distance;
};

struct BrakkleRappelWave {
    f32 speed;
    const BrakkleRappelRow* rows;
    int32 count;
    f32 endDistance, endSpeed;
};

constexpr int32 kBrakkleRappelLeft = 0, kBrakkleRappelRight = 1;
constexpr BrakkleRappelRow kBrakkleWave0[] = {{14, kBrakkleRappelLeft, 0, 0},
                                              {14, kBrakkleRappelRight, 0, 0},
                                              {13, kBrakkleRappelLeft, 0, 2.7f},
                                              {13, kBrakkleRappelRight, 0, 0}};
constexpr BrakkleRappelRow kBrakkleWave1[] = {{0, kBrakkleRappelRight, 0, 8}, {1, kBrakkleRappelLeft, 0, 11.2f}};
constexpr BrakkleRappelRow kBrakkleWave2[] = {{2, kBrakkleRappelRight, 0, 6.4f}, {2, kBrakkleRappelLeft, 0, 6.4f}};
constexpr BrakkleRappelRow kBrakkleWave3[] = {{9, kBrakkleRappelRight, 0, 0},
                                              {9, kBrakkleRappelLeft, 0, 5.6f},
                                              {9, kBrakkleRappelRight, 0, 5.6f},
                                              {11, kBrakkleRappelLeft, 12.8f, 0}};
constexpr BrakkleRappelRow kBrakkleWave4[] = {{9, kBrakkleRappelLeft, 0, 0}, {9, kBrakkleRappelLeft, 0, 11.2f}};
constexpr BrakkleRappelRow kBrakkleWave5[] = {
    {10, kBrakkleRappelLeft, 0, 8},       {10, kBrakkleRappelLeft, 3.2f, 0},      {10, kBrakkleRappelLeft, 6.4f, 0},
    {10, kBrakkleRappelLeft, 9.6f, 0},    {10, kBrakkleRappelLeft, 12.8f, 0},     {10, kBrakkleRappelLeft, 16, 0},
    {10, kBrakkleRappelLeft, 19.2f, 0},   {1, kBrakkleRappelRight, -19.2f, 4.8f}, {10, kBrakkleRappelRight, 0, 9.6f},
    {10, kBrakkleRappelRight, -3.2f, 0},  {10, kBrakkleRappelRight, -6.4f, 0},    {10, kBrakkleRappelRight, -9.6f, 0},
    {10, kBrakkleRappelRight, -12.8f, 0}, {10, kBrakkleRappelRight, -16, 0},      {10, kBrakkleRappelRight, -19.2f, 0},
    {1, kBrakkleRappelLeft, 19.2f, 4.8f}, {10, kBrakkleRappelLeft, 0, 9.6f},      {10, kBrakkleRappelLeft, 3.2f, 0},
    {10, kBrakkleRappelLeft, 6.4f, 0},    {10, kBrakkleRappelLeft, 9.6f, 0},      {10, kBrakkleRappelLeft, 12.8f, 0},
    {10, kBrakkleRappelLeft, 16, 0},      {10, kBrakkleRappelLeft, 19.2f, 0},     {12, kBrakkleRappelRight, -19.2f, 8}};
constexpr BrakkleRappelRow kBrakkleWave6[] = {{10, kBrakkleRappelLeft, 1.6f, 0},   {10, kBrakkleRappelLeft, 8, 8},
                                              {1, kBrakkleRappelRight, -4.8f, 0},  {10, kBrakkleRappelRight, -8, 8},
                                              {10, kBrakkleRappelRight, -1.6f, 8}, {1, kBrakkleRappelLeft, 4.8f, 4.8f}};
constexpr BrakkleRappelRow kBrakkleWave7[] = {
    {3, kBrakkleRappelRight, -3.2f, 4.8f}, {3, kBrakkleRappelLeft, 3.2f, 0},     {10, kBrakkleRappelLeft, 0, 0},
    {10, kBrakkleRappelRight, 0, 0},       {10, kBrakkleRappelLeft, 0, 6.4f},    {10, kBrakkleRappelRight, 0, 0},
    {10, kBrakkleRappelLeft, 0, 6.4f},     {10, kBrakkleRappelRight, 0, 0},      {10, kBrakkleRappelLeft, 0, 6.4f},
    {10, kBrakkleRappelRight, 0, 0},       {10, kBrakkleRappelLeft, 0, 6.4f},    {10, kBrakkleRappelRight, 0, 0},
    {10, kBrakkleRappelLeft, 9.6f, 6.4f},  {10, kBrakkleRappelRight, -9.6f, 0},  {10, kBrakkleRappelLeft, 9.6f, 6.4f},
    {10, kBrakkleRappelRight, -9.6f, 0},   {10, kBrakkleRappelLeft, 9.6f, 6.4f}, {10, kBrakkleRappelRight, -9.6f, 0},
    {10, kBrakkleRappelLeft, 9.6f, 6.4f},  {10, kBrakkleRappelRight, -9.6f, 0},  {10, kBrakkleRappelLeft, 9.6f, 6.4f},
    {10, kBrakkleRappelRight, -9.6f, 0}};
constexpr BrakkleRappelRow kBrakkleWave8[] = {{1, kBrakkleRappelRight, -3.2f, 6.4f},
                                              {1, kBrakkleRappelLeft, 3.2f, 19.2f}};
constexpr BrakkleRappelRow kBrakkleWave9[] = {{2, kBrakkleRappelRight, 0, 6.4f}, {2, kBrakkleRappelLeft, 0, 0}};
constexpr BrakkleRappelRow kBrakkleWave10[] = {
    {10, kBrakkleRappelLeft, 1.6f, 4.8f},   {10, kBrakkleRappelRight, -8, 9.6f},   {10, kBrakkleRappelLeft, 8, 9.6f},
    {10, kBrakkleRappelRight, -1.6f, 9.6f}, {10, kBrakkleRappelLeft, 1.6f, 9.6f},  {10, kBrakkleRappelRight, -8, 9.6f},
    {10, kBrakkleRappelLeft, 8, 9.6f},      {10, kBrakkleRappelRight, -1.6f, 9.6f}};
constexpr BrakkleRappelRow kBrakkleWave11[] = {{12, kBrakkleRappelLeft, 12.8f, 0}};
constexpr BrakkleRappelRow kBrakkleWave12[] = {{3, kBrakkleRappelRight, -3.2f, 4.8f},
                                               {3, kBrakkleRappelLeft, 3.2f, 11.2f}};

#define BRAKKLE_WAVE(speed, rows, endDistance, endSpeed) \
    { speed, rows, int32(sizeof(rows) / sizeof(rows[0])), endDistance, endSpeed }
constexpr BrakkleRappelWave kBrakkleWaves[BrakkleRappelManager::kWaveCount] = {
    BRAKKLE_WAVE(6, kBrakkleWave0, 24.16f, 6),    BRAKKLE_WAVE(10, kBrakkleWave1, 25.76f, 10),
    BRAKKLE_WAVE(10, kBrakkleWave2, 22.56f, 10),  BRAKKLE_WAVE(10, kBrakkleWave3, 16.16f, 10),
    BRAKKLE_WAVE(10, kBrakkleWave4, 16.16f, 10),  BRAKKLE_WAVE(10, kBrakkleWave5, 22.56f, 10),
    BRAKKLE_WAVE(10, kBrakkleWave6, 16.16f, 10),  BRAKKLE_WAVE(10, kBrakkleWave7, 19.36f, 6),
    BRAKKLE_WAVE(13, kBrakkleWave8, 16.16f, 13),  BRAKKLE_WAVE(13, kBrakkleWave9, 19.36f, 13),
    BRAKKLE_WAVE(13, kBrakkleWave10, 19.36f, 13), BRAKKLE_WAVE(13, kBrakkleWave11, 32.16f, 13),
    BRAKKLE_WAVE(13, kBrakkleWave12, 32.16f, 13)};
#undef BRAKKLE_WAVE

/// The camera's view; false without a camera.
bool BrakkleRappelView(tbEnv* env, tbVector3* centre, tbVector3* half) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    *centre = camera->GetPosition();
    *half = view.GetHalfExtentsRef();
    return true;
}

}  // namespace

// --- Life ---------------------------------------------------------------------------------------

BrakkleRappelManager::BrakkleRappelManager(tbEnv* env, tbSpawnPoint* spawnPoint)
    : tbActor(env, nullptr), m_state(this), m_spawnPoint(spawnPoint) {
    SetCullMode(kCull_Never);
    if (s_instance) tbLog("BrakkleRappelManager: a second rappel manager replaces the first\n");
    s_instance = this;
    CameraBoundComponent::SetCounter(this);
    m_story = tbGameFlow::GetState() == kGameState_RappelChallenge ? 0 : 1;
    for (tbVector3& step : s_layerSteps) step = tbVector3();
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_hint = new HudHint();
    AddComponent(m_hint, true);
    m_state.SetState(kState_Idle);
}

BrakkleRappelManager::~BrakkleRappelManager() {
    RemoveComponent(&m_state);
    if (s_instance == this) s_instance = nullptr;
    if (CameraBoundComponent::GetCounter() == this) CameraBoundComponent::SetCounter(nullptr);
    for (tbVector3& step : s_layerSteps) step = tbVector3();
}

// --- Descent and holds ---------------------------------------------------------------------------

void BrakkleRappelManager::RestartRamp(uint32 curve, f32 seconds) {
    m_speedRamp.m_begin = 0.0f;
    m_speedRamp.m_change = 1.0f;
    m_speedRamp.Start(curve, seconds);
    ++m_rampStarts;
}

void BrakkleRappelManager::AddHold() {
    if (m_holdCount <= 0) {
        m_rampStart = m_descentSpeed;
        RestartRamp(kBlendCurve, kBlendTime);
    }
    ++m_holdCount;
}

void BrakkleRappelManager::RemoveHold() {
    if (m_holdCount <= 0) {
        tbLog("BrakkleRappelManager: a hold was released that was never taken\n");
        return;
    }
    if (--m_holdCount <= 0) {
        m_rampStart = m_descentSpeed;
        RestartRamp(kBlendCurve, kBlendTime);
    }
}

void BrakkleRappelManager::SetDescentSpeed(f32 speed) {
    m_descentSpeed = speed;
    if (!tbLayerAutoScrollManager::Exists()) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cameraY = camera ? camera->GetPosition().y : 0.0f;
    const tbLayerAutoScrollManager* scrollers = tbLayerAutoScrollManager::GetInstance();
    for (tbActor* actor = scrollers->GetFirst(); actor;) {
        auto* scroller = static_cast<tbLayerAutoScroll*>(actor);
        if (scroller->GetPosition().y > cameraY) {
            scroller->SetSpeed(tbVector3(0.0f, speed, 0.0f));
            scroller->SetScrollEnabled(false, true);
            if (!m_scrollersKept && m_scrollerCount < kMaxScrollers) m_scrollers[m_scrollerCount++].Set(scroller);
        }
        actor = scrollers->GetNext(&scroller->GetScrollNode());
    }
    m_scrollersKept = 1;
}

f32 BrakkleRappelManager::LayerTravel(int32 layer) {
    if (layer < 0 || layer >= kMaxScrollers || !m_scrollers[layer].Get()) {
        static bool s_told = false;
        if (!s_told) {
            s_told = true;
            tbLog("BrakkleRappelManager: wave layer %d has no scroller; it travels nowhere\n", layer);
        }
        return 0.0f;
    }
    return std::fabs(s_layerSteps[layer].y);
}

// --- Waves ---------------------------------------------------------------------------------------

void BrakkleRappelManager::ClearQueue() {
    m_readIndex = 0;
    m_queueLength = 0;
}

bool BrakkleRappelManager::PushEntry(int32 kind, f32 x, bool fromBelow, int32 layer, f32 distance, f32 speed) {
    if (m_queueLength >= kQueueCapacity) {
        tbLog("BrakkleRappelManager: the wave queue is full (%d entries); an entry is refused\n", kQueueCapacity);
        return false;
    }
    m_queue[m_queueLength++] = {kind, x, uint8(fromBelow ? 1 : 0), layer, distance, speed};
    return true;
}

void BrakkleRappelManager::QueueWave(int32 n) {
    if (n < 0 || n >= kWaveCount) return;
    tbVector3 centre, half;
    BrakkleRappelView(GetEnv(), &centre, &half);
    const f32 left = centre.x - half.x + kBrakkleRappelEdgeInset;
    const f32 right = centre.x + half.x - kBrakkleRappelEdgeInset;
    const BrakkleRappelWave& wave = kBrakkleWaves[n];
    for (int32 i = 0; i < wave.count; ++i) {
        const BrakkleRappelRow& row = wave.rows[i];
        PushEntry(row.kind, (row.edge == kBrakkleRappelLeft ? left : right) + row.offset, true, 0, row.distance,
                  wave.speed);
    }
    PushEntry(kEntry_WaveEnd, left, true, 0, wave.endDistance, wave.endSpeed);
}

void BrakkleRappelManager::RefillOrder() {
    m_orderRead = 0;
    if (m_story) {
        for (int32 i = 0; i < 8; ++i) m_order[i] = kBrakkleRappelStoryOrder[i];
        m_orderLength = 8;
    } else {
        for (int32 i = 0; i < 5; ++i) m_order[i] = 8 + i;
        m_orderLength = 5;
        for (int32 swap = 0; swap < 10; ++swap) {
            const uint32 a = tbRandom::Next() % 5u;
            const uint32 b = tbRandom::Next() % 5u;
            const int32 kept = m_order[a];
            m_order[a] = m_order[b];
            m_order[b] = kept;
        }
        BrakkleRappel* guest = GetGuest();
        if (guest && !m_rappellerStarted) {
            m_rappellerStarted = 1;
            guest->RequestState(kGuestState_Start);
        }
    }
    m_story = 0;
}

int32 BrakkleRappelManager::QueueNextWave() {
    if (m_orderRead >= m_orderLength) RefillOrder();
    const int32 wave = m_order[m_orderRead++];
    ClearQueue();
    QueueWave(wave);
    return wave;
}

void BrakkleRappelManager::UpdateWaves(f32 dt) {
    if (m_readIndex < m_queueLength) {
        const f32 target = m_holdCount > 0 ? 0.0f : m_rampTarget;
        SetDescentSpeed(m_rampStart + m_speedRamp.m_value * (target - m_rampStart));
        m_speedRamp.Update(dt);
    }
    while (m_readIndex < m_queueLength) {
        RappelWaveEntry& entry = m_queue[m_readIndex];
        entry.distance -= LayerTravel(entry.layer);
        if (entry.distance > 0.0f) break;
        m_rampStart = m_descentSpeed;
        m_rampTarget = entry.speed;
        RestartRamp(kBlendCurve, kBlendTime);
        Spawn(entry);
        ++m_readIndex;
    }
    if (m_readIndex >= m_queueLength) QueueNextWave();
}

void BrakkleRappelManager::Spawn(const RappelWaveEntry& entry) {
    tbEnv* env = GetEnv();
    if (!env || entry.kind == kEntry_WaveEnd) return;
    tbVector3 centre, half;
    BrakkleRappelView(env, &centre, &half);
    const f32 y =
        entry.fromBelow ? centre.y - kBrakkleRappelRise * 2.0f * half.y : centre.y + kBrakkleRappelRise * 2.0f * half.y;
    const tbVector3 at(entry.x, y, 0.0f);
    const tbVector3 one(1.0f, 1.0f, 1.0f);
    tbActor* made = nullptr;
    EnemyEntity* enemy = nullptr;
    switch (entry.kind) {
        case kEntry_Rat:
        case kEntry_RatVariant:
        case kEntry_RatSecondVariant:
            enemy = new (std::nothrow) FlyingRat(env, nullptr, at, entry.kind == kEntry_Rat ? 0 : 1);
            if (enemy) enemy->FaceScreenCenter();
            break;
        case kEntry_Bubble:
            enemy = new (std::nothrow) BubbleEnemy(env, nullptr, at, 0);
            if (enemy) enemy->FaceScreenCenter();
            break;
        case kEntry_Whelp:
        case kEntry_WhelpVariant:
            enemy = new (std::nothrow) DragonWhelp(env, nullptr, at, one, entry.kind == kEntry_WhelpVariant ? 1 : 0);
            if (enemy) enemy->FaceScreenCenter();
            break;
        case kEntry_Wizard: {
            // A wizard always arrives standing on a platform of its own.
            RappelWaveEntry platform = entry;
            platform.kind = kEntry_Platform;
            Spawn(platform);
            enemy = new (std::nothrow) WizardEnemy(env, nullptr, at, 0);
            if (enemy) enemy->FaceScreenCenter();
            break;
        }
        case kEntry_Platform: {
            auto* platform = new (std::nothrow) tbActor(env, nullptr);
            if (!platform) return;
            platform->SetTypeKey(kChasmPlatformType);
            platform->SetPosition(at);
            tbAnimComponent* anim =
                LevelObjectUtil::AddSprite(platform, kBrakkleRappelPlatformBundle, tbVector3(0.0f, -0.8f, 15.0f));
            const tbGameCamera* camera = env->GetGameCamera();
            const bool left = camera && at.x < camera->GetPosition().x;
            anim->PlaySequence(left ? "left" : "Default", -1, 1.0f, true);
            made = platform;
            break;
        }
        case kEntry_Platter:
            made =
                new (std::nothrow) Platter(env, nullptr, at - tbVector3(0.0f, kBrakkleRappelPlatterDrop, 0.0f), 2, 0);
            break;
        default:
            if (entry.kind >= kEntry_Hampuf && entry.kind <= kEntry_HampufPattern3) {
                auto* hampuf = new (std::nothrow) Hampuf(env, nullptr, at, one, true);
                if (!hampuf) return;
                if (entry.kind == kEntry_HampufVariant) hampuf->m_rappelDescend = true;
                if (entry.kind >= kEntry_HampufPattern0) hampuf->m_rappelBlowDir = entry.kind - kEntry_HampufPattern0;
                hampuf->FaceAwayFromScreenCenter();
                enemy = hampuf;
            }
            break;
    }
    if (enemy) made = enemy;
    if (!made) return;
    made->SetCullMode(kCull_Never);
    const int32 layer = entry.layer >= 0 && entry.layer < kMaxScrollers ? entry.layer : 0;
    auto* bound = new (std::nothrow) CameraBoundComponent(env, made, &s_layerSteps[layer]);
    if (bound) {
        made->AddComponent(bound, true);
        bound->Activate();
    }
    env->AddActor(made);
}

// --- Frame and states ----------------------------------------------------------------------------

void BrakkleRappelManager::Update(float dt) {
    // The remembered layers' travel this frame, which the bound objects follow and the waves count.
    for (int32 i = 0; i < kMaxScrollers; ++i) {
        const tbLayerAutoScroll* scroller = static_cast<const tbLayerAutoScroll*>(m_scrollers[i].Get());
        s_layerSteps[i] = scroller ? scroller->GetSpeed() * dt : tbVector3();
    }
    tbActor::Update(dt);
}

BrakkleRappel* BrakkleRappelManager::GetGuest() const { return static_cast<BrakkleRappel*>(m_guest.Get()); }

int32 BrakkleRappelManager::GuestState() const {
    const BrakkleRappel* guest = GetGuest();
    return guest ? guest->GetState() : -1;
}

void BrakkleRappelManager::OnEnterState() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    switch (m_state.GetState()) {
        case kState_Setup: EnterSetup(screen); break;
        case kState_SpeedUp: RestartRamp(kTweenCurve_InQuad, kBrakkleRappelSpeedUpTime); break;
        case kState_Descent: EnterDescent(); break;
        case kState_PlayersOut: SetDescentSpeed(0.0f); break;
        case kState_GuestBeaten:
            SetDescentSpeed(0.0f);
            GuestSectionPlayers::ShowChallengeClear(GetEnv());
            break;
        case kState_ToBikes: EnterToBikes(screen); break;
        case kState_Finished: GuestSectionPlayers::SetControl(GetEnv(), true); break;
        default: break;
    }
}

// The heroes take to their ropes at the rappel point, side by side in a game for two, each set
// to fall to the bikes below; the guest hangs off to the side.
void BrakkleRappelManager::EnterSetup(gkEnv* screen) {
    tbSpawnPoint* rappel = BikeCourseSpawns::Find(GetEnv(), "rappel");
    tbSpawnPoint* bike = BikeCourseSpawns::Find(GetEnv(), BikeCourseSpawns::kBike);
    if (!rappel || !bike || !screen) {
        tbLog("BrakkleRappelManager: the level lacks its \"rappel\" or \"bike\" spawn point; no descent\n");
        return;
    }
    const bool coop = g_sessionManager.CountJoinedPlayers() > 1;
    if (coop) screen->SetCoop(true);
    for (int32 index = 0; index < (coop ? kBrakkleRappelCoopHeroes : 1); ++index) {
        tbVector3 at = rappel->GetPosition();
        if (index > 0) at.x -= kBrakkleRappelCoopShift;
        Player* previous = dynamic_cast<Player*>(screen->GetPlayer(index));
        auto* hero = new (std::nothrow) PlayerRappel(GetEnv(), rappel, at, rappel->GetCreationVector(), index);
        if (!hero) continue;
        hero->SetTypeKey(kBrakkleRappelHeroTypeKey);
        tbVector3 fall = bike->GetPosition();
        if (index > 0) fall.x -= kBrakkleRappelCoopShift;
        hero->SetFallTarget(fall);
        hero->SetInputEnabled(true);
        GetEnv()->AddActor(hero);
        if (previous && previous != static_cast<gkEnvPlayer*>(hero)) {
            VehicleHandOver::Succeed(previous, hero);
        } else {
            screen->AddPlayer(hero);
        }
    }
    const tbVector3 at =
        rappel->GetPosition() + tbVector3(kBrakkleRappelGuestOffsetX, kBrakkleRappelGuestOffsetY, 0.0f);
    m_guest.Set(BrakkleRappel::Create(GetEnv(), at, true));
}

// The descent holds the camera to the view it starts in; the challenge waits for its start, the
// story for the guest.
void BrakkleRappelManager::EnterDescent() {
    ClearQueue();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        camera->SetBoundsOverride(
            tbShape(camera->GetPosition(), view.GetHalfExtentsRef().x, view.GetHalfExtentsRef().y, 1.0f));
    }
    SetDescentSpeed(kBrakkleRappelDescentSpeed);
    if (m_hint) m_hint->Show(kHintKey);
    m_rampStart = kBrakkleRappelDescentSpeed;
    m_rampTarget = kBrakkleRappelDescentSpeed;
    if (tbGameFlow::GetState() == kGameState_RappelChallenge) {
        m_mode = kMode_WaitStart;
    } else {
        m_mode = kMode_WaitGuest;
        GuestSectionPlayers::SetControl(GetEnv(), true);
    }
}

// The heroes let go for their final fall and the bike course takes over; outside a challenge
// the camera's bounds move to the first hero.
void BrakkleRappelManager::EnterToBikes(gkEnv* screen) {
    SetDescentSpeed(0.0f);
    if (screen) {
        for (int32 i = 0; i < screen->GetActiveCount(); ++i)
            if (PlayerRappel* hero = dynamic_cast<PlayerRappel*>(screen->GetActivePlayer(i)))
                hero->RequestPlayerState(PlayerRappel::kState_FinalFall);
    }
    GuestSectionPlayers::SetControl(GetEnv(), false);
    auto* course = new (std::nothrow) BrakkleBikeManager(GetEnv(), m_spawnPoint);
    if (course && GetEnv()) GetEnv()->AddActor(course);
    if (screen && !screen->IsModeChallenge()) {
        tbGameCamera* camera = GetEnv()->GetGameCamera();
        const tbActor* first = dynamic_cast<const tbActor*>(screen->GetActivePlayer(0));
        if (camera && first) {
            tbShape bounds;
            camera->GetBoundsAtPoint(bounds, first->GetPosition(), true);
            camera->SetBoundsOverride(bounds);
        }
    }
}

void BrakkleRappelManager::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    switch (m_state.GetState()) {
        case kState_Setup:
            if (m_state.GetUpdateCount() >= 2) m_state.SetState(kState_SpeedUp);
            break;
        case kState_SpeedUp:
            m_speedRamp.Update(dt);
            SetDescentSpeed(10.0f + 10.0f * m_speedRamp.m_value);
            if (m_speedRamp.IsDone()) m_state.SetState(kState_Descent);
            break;
        case kState_Descent:
            if (m_mode == kMode_WaitStart) {
                if (m_state.PassedTime(1.5f)) {
                    GuestSectionPlayers::SetControl(GetEnv(), true);
                    m_mode = kMode_Waves;
                    m_rappellerStarted = 1;
                }
            } else if (m_mode == kMode_WaitGuest) {
                // Without a rappelling guest the waves start at once.
                if (!m_guest.Get() || GuestState() == kGuestState_Joined) m_mode = kMode_Waves;
            } else if (m_mode == kMode_Waves) {
                UpdateWaves(dt);
            }
            if (GuestSectionPlayers::AreAllOut(GetEnv())) {
                m_state.SetState(kState_PlayersOut);
            } else if (GuestState() == kGuestState_Dying) {
                m_state.SetState(kState_GuestBeaten);
            }
            break;
        case kState_GuestBeaten: {
            const BrakkleRappel* guest = GetGuest();
            if (!guest || guest->IsDone()) m_state.SetState(kState_ToBikes);
            break;
        }
        case kState_ToBikes: {
            if (!screen || screen->GetActiveCount() == 0) break;
            bool onBikes = true;
            for (int32 i = 0; i < screen->GetActiveCount() && onBikes; ++i) {
                const PlayerBike* bike = dynamic_cast<const PlayerBike*>(screen->GetActivePlayer(i));
                onBikes = bike && bike->GetPlayerState() == PlayerBike::kState_Ride;
            }
            if (onBikes) m_state.SetState(kState_Finished);
            break;
        }
        default: break;
    }
}
