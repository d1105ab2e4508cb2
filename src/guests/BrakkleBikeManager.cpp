#include "guests/BrakkleBikeManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/HudHint.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkWorld.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/GuestSectionPlayers.h"
#include "guests/PlayerBike.h"
#include "guests/VehicleHandOver.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"
#include "world/tbSpawnManager.h"

BrakkleBikeManager* BrakkleBikeManager::s_instance = nullptr;
BrakkleBikeManager::ClearedHook BrakkleBikeManager::s_clearedHook = nullptr;

namespace {

constexpr const char* kBrakkleMarkBundle = "objects/fishingRod.anb";
constexpr f32 kBrakkleBikeLowering = 0.8f;
constexpr f32 kBrakkleFirstPieceShift = 6.8f;
constexpr f32 kBrakkleFirstPieceDrop = 1.6f;
constexpr f32 kBrakkleLaneLift = 5.2f;
constexpr f32 kBrakkleLaneOffsets[5] = {0.1f, 0.56f, 1.36f, 2.16f, 2.62f};
constexpr f32 kBrakkleObjectInset = 1.6f;
constexpr f32 kBrakkleWarningTime = 0.5f;
constexpr f32 kBrakkleRampTime = 3.0f;
constexpr f32 kBrakkleRampStart = -7.5f;
constexpr f32 kBrakkleFinalWait = 0.9f;
constexpr f32 kBrakkleExitWait = 3.0f;
constexpr f32 kBrakkleChasmGap = 100000.0f;
constexpr int32 kBrakkleSoundGap = 326;
constexpr int32 kBrakkleSoundFinal = 593;
constexpr int32 kBrakkleMusicRide = 590;
constexpr int32 kBrakkleFinalScene = 2;
/// Values drawn as the entry is queued: r in 7..14 and r2 in 0.2..1.
constexpr f32 kBrakkleRandR = -1000.0f;
constexpr f32 kBrakkleRandR2 = -2000.0f;

/// One row of a course pattern: kind, lane, delay, paramA, paramB, x offset.
struct BrakklePatternRow {
    int32 kind;
    int32 lane;
    f32 delay, paramA, paramB, xOffset;
};

// The lanes and drawn values as the pattern rows write them.
constexpr int32 kBkM = BrakkleBikeManager::kLane_Middle, kBkH = BrakkleBikeManager::kLane_High,
                kBkL = BrakkleBikeManager::kLane_Low, kBkB = BrakkleBikeManager::kLane_Bottom,
                kBkT = BrakkleBikeManager::kLane_Top, kBkQ = BrakkleBikeManager::kLane_Q,
                kBkR = BrakkleBikeManager::kLane_R;
constexpr f32 kBkRr = kBrakkleRandR, kBkR2 = kBrakkleRandR2;

constexpr BrakklePatternRow kBrakklePattern0[] = {{9, kBkM, 2, 0, 0, 0}, {2, kBkM, 0, 0, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern1[] = {{1, kBkM, 2, 0, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern2[] = {{3, kBkM, 1, 0, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern8[] = {
    {7, kBkH, 1.6f, 1, 0, 0},    {7, kBkL, 1.6f, 1, 0, 0},   {7, kBkH, 1.6f, 1, 0, 0}, {7, kBkL, 1.6f, 1, 0, 0},
    {7, kBkH, 1.6f, 1, 0, 0},    {7, kBkL, 1.6f, 1, 0, 0},   {7, kBkL, 1.1f, 1, 0, 0}, {7, kBkH, 1.1f, 1, 0, 0},
    {7, kBkH, 1.1f, 1, 0, 0},    {8, kBkM, 1.6f, 1, 0, 0},   {7, kBkL, 1.1f, 1, 0, 0}, {7, kBkH, 1.1f, 1, 0, 0},
    {8, kBkM, 1.1f, 1, 0, 0},    {8, kBkM, 1.1f, 1, 0, 0},   {8, kBkM, 1.1f, 1, 0, 0}, {7, kBkH, 1.6f, 0.7f, 0, 0},
    {7, kBkL, 0.7f, 0.7f, 0, 0}, {7, kBkH, 0.7f, 0.7f, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern9[] = {
    {10, kBkM, 0.7f, 0.7f, 0.5f, 0}, {8, kBkM, 0.7f, 0.7f, 0, 0},  {10, kBkM, 0.7f, 0.7f, 1, 0},
    {8, kBkM, 0.7f, 0.7f, 0, 0},     {8, kBkM, 1, 0.7f, 0, 0},     {10, kBkM, 0.7f, 0.7f, 1, 0},
    {7, kBkH, 0.7f, 0.7f, 0, 0},     {7, kBkL, 0.7f, 0.7f, 0, 0},  {7, kBkH, 0.7f, 0.7f, 0, 0},
    {10, kBkM, 0.7f, 0.7f, 1.5f, 0}, {7, kBkH, 0.7f, 0.7f, 0, 0},  {7, kBkL, 0.7f, 0.7f, 0, 0},
    {7, kBkH, 0.7f, 0.7f, 0, 0},     {7, kBkL, 0.7f, 0.7f, 0, 0},  {7, kBkH, 0.7f, 0.7f, 0, 0},
    {7, kBkL, 0.7f, 0.7f, 0, 0},     {10, kBkM, 0.7f, 0.7f, 2, 0}, {8, kBkM, 0.7f, 0.7f, 0, 0},
    {8, kBkM, 0.9f, 0.7f, 0, 0},     {5, kBkM, 0.9f, 0.7f, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern10[] = {
    {7, kBkH, 0.7f, 0.7f, 0, 0},   {7, kBkL, 0.7f, 0.7f, 0, 0},   {7, kBkH, 0.7f, 0.7f, 0, 0},
    {7, kBkL, 0.7f, 0.7f, 0, 0},   {7, kBkH, 1.2f, 0.55f, 0, 0},  {7, kBkL, 0.55f, 0.55f, 0, 0},
    {7, kBkH, 0.55f, 0.55f, 0, 0}, {7, kBkL, 0.55f, 0.55f, 0, 0}, {8, kBkM, 0.9f, 0.7f, 0, 0},
    {8, kBkM, 0.9f, 0.7f, 0, 0},   {8, kBkM, 0.9f, 0.7f, 0, 0},   {5, kBkM, 1.2f, 0.7f, 0, 0},
    {11, kBkM, 1.2f, 1, 2.5f, 0},  {12, kBkH, 2, 1.7f, kBkRr, 0}, {12, kBkL, 2, 1.7f, kBkRr, 0},
    {12, kBkL, 2, 1.7f, kBkRr, 0}, {8, kBkM, 0.7f, 0.7f, 0, 0},   {12, kBkH, 2, 1.7f, kBkRr, 0},
    {12, kBkL, 2, 1.7f, kBkRr, 0}, {11, kBkM, 2.2f, 1, 3, 0},     {8, kBkM, 0.7f, 0.7f, 0, 0},
    {7, kBkM, 0.9f, 0.7f, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern11[] = {
    {10, kBkM, 0.6f, 0.6f, 0.5f, 0}, {10, kBkM, 0.5f, 0.6f, 0.5f, 0}, {10, kBkM, 0.5f, 0.6f, 0.5f, 0},
    {8, kBkM, 0.9f, 0.7f, 0, 0},     {8, kBkM, 0.9f, 0.7f, 0, 0},     {10, kBkB, 0.9f, 0.7f, 2.5f, 0},
    {5, kBkM, 0.7f, 0.7f, 0, 0},     {5, kBkM, 0.7f, 0.7f, 0, 0},     {11, kBkM, 1, 0.7f, 3, 0},
    {13, kBkM, 3, 2.5f, 0.8f, 0},    {13, kBkM, 1, 2.5f, 0.8f, 0},    {13, kBkT, 0.6f, 5, 0.8f, 0},
    {13, kBkM, 2, 1.25f, 0.6f, 0},   {10, kBkM, 1.5f, 0.7f, 1, 0},    {0, kBkM, 1.5f, 0.7f, 0.65f, 0},
    {0, kBkM, 0.7f, 0.7f, 0.65f, 0}, {0, kBkM, 0.7f, 0.7f, 0.65f, 0}, {0, kBkM, 0.7f, 0.7f, 0.65f, 0},
    {0, kBkM, 0.7f, 0.7f, 0.65f, 0}, {12, kBkH, 0.7f, 0.7f, kBkRr, 0}};
constexpr BrakklePatternRow kBrakklePattern12[] = {
    {7, kBkH, 0.65f, 0, 0, 2.4f}, {7, kBkL, 0.65f, 0, 0, 2.4f}, {7, kBkH, 0.6f, 0, 0, 2.4f},
    {7, kBkL, 0.6f, 0, 0, 2.4f},  {7, kBkH, 0.55f, 0, 0, 2.4f}, {7, kBkL, 0.55f, 0, 0, 2.4f},
    {7, kBkH, 0.55f, 0, 0, 2.4f}, {7, kBkL, 0.55f, 0, 0, 2.4f}, {7, kBkH, 0.5f, 0, 0, 2.4f},
    {7, kBkL, 0.5f, 0, 0, 2.4f},  {7, kBkH, 0.5f, 0, 0, 2.4f},  {7, kBkL, 0.5f, 0, 0, 2.4f},
    {7, kBkH, 0.5f, 0, 0, 2.4f},  {7, kBkL, 0.5f, 0, 0, 2.4f},  {7, kBkH, 0.5f, 0, 0, 2.4f},
    {7, kBkL, 0.5f, 0, 0, 2.4f},  {7, kBkH, 0.5f, 0, 0, 2.4f},  {7, kBkL, 0.5f, 0, 0, 2.4f},
    {7, kBkH, 0.5f, 0, 0, 2.4f},  {7, kBkL, 0.5f, 0, 0, 2.4f},  {8, kBkM, 0.7f, 0.7f, 0, 0},
    {8, kBkM, 0.9f, 0.7f, 0, 0},  {12, kBkH, 1, 1, 9, 0},       {12, kBkL, 0, 1, 9, 0}};
constexpr BrakklePatternRow kBrakklePattern13[] = {
    {7, kBkH, 1.6f, 1, 0, 0}, {7, kBkL, 1.6f, 1, 0, 0}, {7, kBkH, 1.6f, 1, 0, 0},     {7, kBkL, 1.6f, 1, 0, 0},
    {7, kBkH, 1.6f, 1, 0, 0}, {7, kBkL, 1.6f, 1, 0, 0}, {10, kBkM, 1.6f, 1, 0.5f, 0}, {8, kBkM, 1.6f, 1, 0, 0},
    {7, kBkL, 1.1f, 1, 0, 0}, {7, kBkH, 1.1f, 1, 0, 0}, {7, kBkL, 1.1f, 1, 0, 0},     {7, kBkH, 1.1f, 1, 0, 0},
    {7, kBkH, 1.1f, 1, 0, 0}, {7, kBkL, 1.1f, 1, 0, 0}, {7, kBkL, 1.1f, 1, 0, 0},     {8, kBkM, 1.1f, 1, 0, 0},
    {8, kBkM, 1.1f, 1, 0, 0}, {10, kBkM, 1.1f, 1, 1, 0}};
constexpr BrakklePatternRow kBrakklePattern14[] = {
    {11, kBkM, 0.7f, 0.7f, 1, 0}, {8, kBkM, 1.1f, 1, 0, 0},     {11, kBkM, 1.3f, 1, 1.5f, 0},
    {8, kBkM, 1.1f, 1, 0, 0},     {12, kBkH, 1, 1.7f, 9, 0},    {12, kBkL, 1.5f, 1.7f, 9, 0},
    {12, kBkH, 1.5f, 1.7f, 9, 0}, {12, kBkL, 1.5f, 1.7f, 9, 0}, {8, kBkM, 2.1f, 1, 0, 0},
    {5, kBkM, 1.4f, 0.7f, 0, 0},  {11, kBkM, 1.4f, 0.7f, 2, 0}};
constexpr BrakklePatternRow kBrakklePattern15[] = {
    {13, kBkM, 0.5f, 2.5f, 0.8f, 0}, {13, kBkM, 1, 2.5f, 0.8f, 0},    {13, kBkT, 0.6f, 5, 0.8f, 0},
    {13, kBkM, 2, 1.25f, 0.6f, 0},   {10, kBkM, 2.2f, 0.7f, 2, 0},    {7, kBkL, 0.65f, 0.65f, 0, 0},
    {7, kBkH, 0.65f, 0.65f, 0, 0},   {7, kBkL, 0.65f, 0.65f, 0, 0},   {7, kBkH, 0.65f, 0.65f, 0, 0},
    {7, kBkL, 0.65f, 0.65f, 0, 0},   {7, kBkH, 0.65f, 0.65f, 0, 0},   {7, kBkL, 0.65f, 0.65f, 0, 0},
    {7, kBkH, 0.65f, 0.65f, 0, 0},   {13, kBkM, 0.5f, 2.5f, 0.8f, 0}, {8, kBkM, 1.5f, 0.7f, 0, 0},
    {8, kBkM, 1.1f, 0.7f, 0, 0},     {5, kBkM, 1.1f, 0.7f, 0, 0},     {11, kBkM, 1, 0.7f, 2.5f, 0}};
constexpr BrakklePatternRow kBrakklePattern16[] = {
    {7, kBkL, 1.55f, 0.55f, 0, 0}, {7, kBkH, 0.55f, 0.55f, 0, 0}, {7, kBkL, 0.55f, 0.55f, 0, 0},
    {7, kBkH, 0.55f, 0.55f, 0, 0}, {7, kBkL, 0.55f, 0.55f, 0, 0}, {7, kBkH, 0.55f, 0.55f, 0, 0},
    {7, kBkL, 0.55f, 0.55f, 0, 0}, {7, kBkH, 0.55f, 0.55f, 0, 0}, {7, kBkL, 0.55f, 0.55f, 0, 0},
    {7, kBkH, 0.55f, 0.55f, 0, 0}, {7, kBkL, 0.55f, 0.55f, 0, 0}, {7, kBkH, 0.55f, 0.55f, 0, 0},
    {12, kBkH, 1, 1, 9, 0},        {12, kBkL, 0, 1, 9, 0}};
constexpr BrakklePatternRow kBrakklePattern25[] = {{8, kBkM, 4, 1, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern26[] = {{6, kBkQ, 2.5f, 1, 0, 0}};
constexpr BrakklePatternRow kBrakklePattern29[] = {{10, kBkR, 2.5f, 1, kBkR2, 0}};
constexpr BrakklePatternRow kBrakklePattern30[] = {{10, kBkM, 2.5f, 1, kBkR2, 0}};

struct BrakklePattern {
    int32 number;
    const BrakklePatternRow* rows;
    int32 count;
};

#define BRAKKLE_PATTERN(n, rows) \
    { n, rows, int32(sizeof(rows) / sizeof(rows[0])) }
constexpr BrakklePattern kBrakklePatterns[] = {
    BRAKKLE_PATTERN(0, kBrakklePattern0),   BRAKKLE_PATTERN(1, kBrakklePattern1),
    BRAKKLE_PATTERN(2, kBrakklePattern2),   BRAKKLE_PATTERN(8, kBrakklePattern8),
    BRAKKLE_PATTERN(9, kBrakklePattern9),   BRAKKLE_PATTERN(10, kBrakklePattern10),
    BRAKKLE_PATTERN(11, kBrakklePattern11), BRAKKLE_PATTERN(12, kBrakklePattern12),
    BRAKKLE_PATTERN(13, kBrakklePattern13), BRAKKLE_PATTERN(14, kBrakklePattern14),
    BRAKKLE_PATTERN(15, kBrakklePattern15), BRAKKLE_PATTERN(16, kBrakklePattern16),
    BRAKKLE_PATTERN(25, kBrakklePattern25), BRAKKLE_PATTERN(26, kBrakklePattern26),
    BRAKKLE_PATTERN(27, kBrakklePattern26), BRAKKLE_PATTERN(29, kBrakklePattern29),
    BRAKKLE_PATTERN(30, kBrakklePattern30)};
#undef BRAKKLE_PATTERN

f32 BrakkleDrawValue(f32 value) {
    if (value == kBrakkleRandR) return tbRandom::RangeF(7.0f, 14.0f);
    if (value == kBrakkleRandR2) return tbRandom::RangeF(0.2f, 1.0f);
    return value;
}

void BrakklePlaySceneSound(tbSoundComponent* sound, int32 event, int32 scene) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!sound || !manager.IsInitialised() || manager.GetSceneCount() <= scene) return;
    tbSoundHandle handle;
    sound->Play(handle, event, scene);
}

template <class Piece>
int32 BrakklePlacePieces(gkEnv* screen, tbSpawnManager* spawns, uint32 type) {
    tbSpawnPoint* points[BrakkleBikeManager::kMaxPieces] = {};
    const uint8 count = spawns->FindSpawnPointsOfType(points, BrakkleBikeManager::kMaxPieces, type);
    int32 placed = 0;
    for (uint8 i = 0; i < count; ++i) {
        tbSpawnPoint* point = points[i];
        if (!point || point->GetSpawnedActor()) continue;
        Piece* piece = new (std::nothrow) Piece(screen, point, point->GetPosition(), point->GetCreationVector());
        if (!piece) continue;
        point->SetSpawnedActor(piece);
        screen->AddActor(piece);
        ++placed;
    }
    return placed;
}

}  // namespace

// --- Life ---------------------------------------------------------------------------------------

BrakkleBikeManager::BrakkleBikeManager(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, nullptr), m_state(this) {
    Init(env, spawnPoint);
    tbSpawnPoint* bike = BikeCourseSpawns::Find(env, BikeCourseSpawns::kBike);
    if (!bike) {
        tbLog("BrakkleBikeManager: the level has no \"bike\" spawn point; the course stays idle\n");
        return;
    }
    m_inert = 0;
    m_bikeStart = bike->GetPosition();
    if (!bike->GetFlag()) m_bikeStart.y -= kBrakkleBikeLowering;
    m_bikeStart.z = 0.0f;
    m_onBike = GetValueA() >= 2.0f ? 1 : 0;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (m_onBike && screen) {
        const bool coop = g_sessionManager.CountJoinedPlayers() > 1;
        if (coop) screen->SetCoop(true);
        for (int32 index = 0; index < (coop ? 2 : 1); ++index) {
            Player* previous = dynamic_cast<Player*>(screen->GetPlayer(index));
            PlayerBike* rider = PlayerBike::Create(env, nullptr, index, previous);
            if (!rider) continue;
            if (previous) {
                VehicleHandOver::Succeed(previous, rider);
            } else {
                screen->AddPlayer(rider);
            }
        }
        BrakkleBike::Create(env);
    }
    for (int32 i = 0; i < kFirstPieces; ++i) SpawnFloorPiece(BrakkleBikeFloor::kKind_Flat);
    m_pieceSpawned = 0;
    for (int32 i = 0; i < kMarkCount; ++i) {
        m_marks[i] = LevelObjectUtil::AddSprite(this, kBrakkleMarkBundle, tbVector3());
        m_marks[i]->PlaySequence("exclamation", -1, 1.0f);
        m_marks[i]->SetVisible(false);
    }
}

BrakkleBikeManager::BrakkleBikeManager(tbEnv* env) : tbActor(env, nullptr), m_state(this) { Init(env, nullptr); }

void BrakkleBikeManager::Init(tbEnv* env, tbSpawnPoint* spawnPoint) {
    (void)env;
    SetCullMode(kCull_Never);
    if (s_instance) tbLog("BrakkleBikeManager: a second course manager replaces the first\n");
    s_instance = this;
    BikeCourseScroll::SetCurrent(this);
    m_spawnPoint = spawnPoint;
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_hint = new HudHint();
    AddComponent(m_hint, true);
    m_state.SetState(kState_Idle);
}

BrakkleBikeManager::~BrakkleBikeManager() {
    RemoveComponent(&m_state);
    if (s_instance == this) s_instance = nullptr;
    if (BikeCourseScroll::GetCurrent() == this) BikeCourseScroll::SetCurrent(nullptr);
}

int32 BrakkleBikeManager::PlaceCourse(gkEnv* screen) {
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return 0;
    return BrakklePlacePieces<BrakkleBikeFloor>(screen, spawns, BrakkleBikeFloor::kTypeKey) +
           BrakklePlacePieces<BrakkleBikeObject>(screen, spawns, BrakkleBikeObject::kTypeKey);
}

// --- Values --------------------------------------------------------------------------------------

f32 BrakkleBikeManager::GetValueA() const { return m_spawnPoint ? m_spawnPoint->GetKeptValue(0) : 0.0f; }
f32 BrakkleBikeManager::GetValueB() const { return m_spawnPoint ? m_spawnPoint->GetKeptValue(1) : 0.0f; }
void BrakkleBikeManager::SetValueA(f32 value) {
    if (m_spawnPoint) m_spawnPoint->SetKeptValue(0, value);
}

BrakkleBikeFloor* BrakkleBikeManager::GetLastTakeOffPiece() const {
    return dynamic_cast<BrakkleBikeFloor*>(m_lastTakeOff.Get());
}

void BrakkleBikeManager::SetLastTakeOffPiece(BrakkleBikeFloor* piece) { m_lastTakeOff.Set(piece); }

BrakkleBikeFloor* BrakkleBikeManager::GetLastPiece() const {
    return dynamic_cast<BrakkleBikeFloor*>(m_lastPiece.Get());
}

void BrakkleBikeManager::SetScrollSpeed(f32 speed) {
    m_scrollSpeed = speed;
    if (!tbLayerAutoScrollManager::Exists()) return;
    const tbLayerAutoScrollManager* scrollers = tbLayerAutoScrollManager::GetInstance();
    for (tbActor* actor = scrollers->GetFirst(); actor;) {
        auto* scroller = static_cast<tbLayerAutoScroll*>(actor);
        if (scroller->GetPosition().y < m_bikeStart.y) {
            scroller->SetSpeed(tbVector3(speed, 0.0f, 0.0f));
            scroller->SetScrollEnabled(true, false);
        }
        actor = scrollers->GetNext(&scroller->GetScrollNode());
    }
}

void BrakkleBikeManager::UpdateTargetSpeed() {
    m_targetSpeed = kBaseSpeed;
    const f32 b = GetValueB();
    if (b >= 1.0f && m_section == 4) m_targetSpeed = -70.0f;
    if (b < 1.0f && m_section == 5) m_targetSpeed = -65.0f;
}

f32 BrakkleBikeManager::ViewEdge() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return camera->GetPosition().x + view.GetHalfExtentsRef().x;
}

f32 BrakkleBikeManager::GetLaneBase() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return kBrakkleLaneLift;
    tbShape view;
    camera->GetViewBounds(view);
    return camera->GetPosition().y - view.GetHalfExtentsRef().y + kBrakkleLaneLift;
}

f32 BrakkleBikeManager::GetLaneY(Lane lane) const {
    const int32 i = lane < kLane_Bottom ? kLane_Bottom : (lane > kLane_Top ? kLane_Top : lane);
    return GetLaneBase() + kBrakkleLaneOffsets[i];
}

// --- Floor ---------------------------------------------------------------------------------------

BrakkleBikeFloor* BrakkleBikeManager::SpawnFloorPiece(int32 kind) {
    m_pieceSpawned = 1;
    tbVector3 at;
    if (const BrakkleBikeFloor* last = GetLastPiece()) {
        at = last->GetNextPiecePoint();
    } else {
        tbShape bounds(m_bikeStart, 0.0f, 0.0f, 0.0f);
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            camera->GetBoundsAtPoint(bounds, m_bikeStart, false);
        at = tbVector3(bounds.GetMin().x - kBrakkleFirstPieceShift,
                       std::trunc(bounds.GetMin().y - kBrakkleFirstPieceDrop), 0.0f);
    }
    auto* piece = new (std::nothrow) BrakkleBikeFloor(GetEnv(), at, kind);
    if (!piece) return nullptr;
    if (GetEnv()) GetEnv()->AddActor(piece);
    if (m_frozenFloor) {
        piece->SetCullMode(kCull_Never);
        piece->SetScrollable(false);
    }
    m_lastPiece.Set(piece);
    m_lastTakeOff.Set(kind == BrakkleBikeFloor::kKind_SlantRight ? piece : nullptr);
    m_lastFloorKind = kind;
    return piece;
}

// --- Script --------------------------------------------------------------------------------------

void BrakkleBikeManager::ClearQueue() {
    m_readIndex = 0;
    m_queueLength = 0;
}

bool BrakkleBikeManager::MakeRoom() {
    if (m_queueLength < kQueueCapacity) return true;
    if (m_readIndex > 0) {
        for (int32 i = m_readIndex; i < m_queueLength; ++i) m_queue[i - m_readIndex] = m_queue[i];
        m_queueLength -= m_readIndex;
        m_readIndex = 0;
        return true;
    }
    tbLog("BrakkleBikeManager: the course queue is full (%d entries); an entry is refused\n", kQueueCapacity);
    return false;
}

bool BrakkleBikeManager::PushEntry(int32 kind, f32 lane, f32 delay, f32 paramA, f32 paramB, f32 xOffset) {
    if (!MakeRoom()) return false;
    const f32 perPiece = std::fabs(m_targetSpeed) / kPieceLength;
    BikeCourseEntry& entry = m_queue[m_queueLength++];
    entry.kind = kind;
    entry.lane = lane;
    entry.delay = std::trunc(delay * perPiece);
    const bool raw = kind == kEntry_Rat || kind == kEntry_Bouncer;
    entry.paramA = raw ? paramA : std::trunc(paramA * perPiece);
    entry.paramB = raw ? paramB : std::trunc(paramB * perPiece);
    entry.xOffset = xOffset;
    return true;
}

void BrakkleBikeManager::QueuePattern(int32 n) {
    ++m_patternCounter;
    const f32 base = GetLaneBase();
    f32 lanes[7];
    for (int32 i = 0; i < 5; ++i) lanes[i] = base + kBrakkleLaneOffsets[i];
    lanes[kLane_Q] = tbRandom::Next() % 2u == 0u ? lanes[kLane_High] : lanes[kLane_Low];
    const uint32 pick = tbRandom::Next() % 3u;
    lanes[kLane_R] = pick == 0u ? lanes[kLane_Bottom] : (pick == 1u ? lanes[kLane_Middle] : lanes[kLane_Top]);
    if (n == 28) {
        if (m_patternCounter <= 4) {
            PushEntry(6, lanes[kLane_Q], 2.5f, 1.0f, 0.0f);
            ++m_patternCounter;
            return;
        }
        const int32 wave = int32(tbRandom::Next() % 3u) + 2;
        for (int32 i = 0; i < wave; ++i) {
            const f32 delay = i == 0 ? 2.5f : tbRandom::RangeF(0.5f, 1.5f);
            const f32 paramB = tbRandom::RangeF(0.3f, 1.0f);
            const f32 paramA = tbRandom::RangeF(2.0f, 3.5f);
            PushEntry(kEntry_Bouncer, lanes[kLane_Middle], delay, paramA, paramB);
        }
        PushEntry(kEntry_Pause, lanes[kLane_Middle], 0.75f, 0.0f, 0.0f);
        m_patternCounter = 1;
        return;
    }
    for (const BrakklePattern& pattern : kBrakklePatterns) {
        if (pattern.number != n) continue;
        for (int32 i = 0; i < pattern.count; ++i) {
            const BrakklePatternRow& row = pattern.rows[i];
            PushEntry(row.kind, lanes[row.lane], row.delay, BrakkleDrawValue(row.paramA), BrakkleDrawValue(row.paramB),
                      row.xOffset);
        }
        return;
    }
}

void BrakkleBikeManager::QueueNextPatterns() {
    UpdateTargetSpeed();
    if (GetValueB() >= 1.0f) {
        static constexpr int32 kSetOne[5][2] = {{8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 1}};
        ClearQueue();
        if (m_section >= 0 && m_section <= 4) {
            QueuePattern(kSetOne[m_section][0]);
            QueuePattern(kSetOne[m_section][1]);
        } else if (m_section == 5) {
            m_targetSpeed = 0.0f;
        }
        return;
    }
    if (m_section == 0) {
        if (GuestState() == kGuestState_RideIn) QueuePattern(0);
        return;
    }
    if (m_section >= 1 && m_section <= 4) {
        ClearQueue();
        QueuePattern(12 + m_section);
        QueuePattern(0);
    } else if (m_section == 5) {
        ClearQueue();
        QueuePattern(int32(tbRandom::Next() % 6u) + 25);
    }
}

BrakkleBikeObject* BrakkleBikeManager::PlaceObject(int32 kind, const tbVector3& at, f32 paramA, f32 paramB) {
    auto* object = new (std::nothrow) BrakkleBikeObject(GetEnv(), at, kind, paramA, paramB);
    if (!object) return nullptr;
    if (GetEnv()) GetEnv()->AddActor(object);
    if (kind == BrakkleBikeObject::kKind_Ramp || kind == BrakkleBikeObject::kKind_FloatingRamp) {
        m_lastRamp.Set(object);
        m_lastFloatingRamp.Set(object);
    } else if (kind <= BrakkleBikeObject::kKind_WideDomino) {
        m_lastGround.Set(object);
    }
    return object;
}

void BrakkleBikeManager::HandleEntry(const BikeCourseEntry& entry, f32 edge) {
    const tbVector3 at(edge - kBrakkleObjectInset + entry.xOffset, entry.lane, 0.0f);
    switch (entry.kind) {
        case kEntry_Gap:
            m_gapCount = entry.paramB;
            m_warningTimer = kBrakkleWarningTime;
            LevelObjectUtil::PlaySound(m_sound, kBrakkleSoundGap);
            break;
        case kEntry_FinalGoal:
            PlaceObject(BrakkleBikeObject::kKind_GoalPost, at, entry.paramA, entry.paramB);
            m_finalGoal = 1;
            break;
        case kEntry_ChasmGoal:
            PlaceObject(BrakkleBikeObject::kKind_GoalPost, at, entry.paramA, entry.paramB);
            m_gapCount = kBrakkleChasmGap;
            break;
        case kEntry_Pause: break;
        default:
            if (entry.kind >= kEntry_FirstObject && entry.kind <= kEntry_Bouncer) {
                PlaceObject(entry.kind - kEntry_FirstObject, at, entry.paramA, entry.paramB);
                if (entry.kind == 10 || entry.kind == 11) m_wait = 1;
            }
            break;
    }
}

// --- Course step ---------------------------------------------------------------------------------

int32 BrakkleBikeManager::GuestState() const {
    const BrakkleBike* guest = BrakkleBike::GetInstance();
    return guest ? guest->GetState() : -1;
}

void BrakkleBikeManager::SetGuestState(int32 state) {
    if (BrakkleBike* guest = BrakkleBike::GetInstance()) guest->RequestState(state);
}

bool BrakkleBikeManager::AnyGoalCrossed() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return false;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        const PlayerBike* bike = dynamic_cast<const PlayerBike*>(screen->GetActivePlayer(i));
        if (bike && bike->IsActive() && bike->GetCourseCounter() > 0) return true;
    }
    return false;
}

void BrakkleBikeManager::RequestRiderStates(int32 state) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        if (PlayerBike* bike = dynamic_cast<PlayerBike*>(screen->GetActivePlayer(i))) bike->RequestPlayerState(state);
    }
}

void BrakkleBikeManager::RestartSpeedRamp(f32 start) {
    m_rampStart = start;
    m_speedRamp.m_begin = 0.0f;
    m_speedRamp.m_change = 1.0f;
    m_speedRamp.Start(0, kBrakkleRampTime);
}

void BrakkleBikeManager::AdvanceSection() {
    ++m_section;
    m_sectionCooldown = 1.0f;
    ClearQueue();
    SetValueA(GetValueA() + 1.0f);
    RestartSpeedRamp(kBrakkleRampStart);
    int32 index = int32(std::trunc(GetValueA() - 3.0f));
    if (GetValueB() == 0.0f) ++index;
    // A section before the first has no checkpoint to mark.
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (screen && index >= 0) screen->SetGuestCheckpointCount(index);
    if (m_finalGoal) m_finalTimer = kBrakkleFinalWait;
    UpdateTargetSpeed();
}

void BrakkleBikeManager::UpdateCourse() {
    const f32 dt = m_state.GetDeltaTime();
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    // Section advance and its cooldown.
    if (m_state.GetState() != kState_Cleared && m_sectionCooldown <= 0.0f && AnyGoalCrossed()) AdvanceSection();
    if (m_sectionCooldown > 0.0f) m_sectionCooldown -= dt;
    // The last goal's cue.
    if (m_finalTimer > 0.0f) {
        m_finalTimer -= dt;
        if (m_finalTimer <= 0.0f) {
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            BrakklePlaySceneSound(m_sound, kBrakkleSoundFinal, kBrakkleFinalScene);
            if (screen) screen->SetFreezeTimer(2.0f);
            RequestRiderStates(PlayerBike::kState_RespawnAbove);
            m_targetSpeed = 0.0f;
            m_exitTimer = kBrakkleExitWait;
        }
    }
    // Back to the ground level.
    if (m_exitTimer > 0.0f) {
        m_exitTimer -= dt;
        if (m_exitTimer <= 0.0f) {
            g_sessionManager.GetPlayerRecord(0).m_deaths = 0;
            g_sessionManager.SetEncounterResult(2);
            tbGameFlow::ChangeState(kGameState_GroundLevel, kTransition_BoxOpen, kTransition_BoxClose);
        }
    }
    // The guest's duel.
    if (m_section == 5 && GetValueB() == 0.0f && GuestState() == kGuestState_RideIn) {
        m_patternCounter = 10;
        SetGuestState(kGuestState_Duel);
    }
    // Floor.
    m_pieceSpawned = 0;
    m_regularSpawned = 0;
    const f32 edge = ViewEdge();
    const BrakkleBikeFloor* last = GetLastPiece();
    if (last && last->GetPosition().x < edge + 6.4f) {
        int32 kind;
        if (m_gapCount <= 0.0f) {
            kind = m_lastFloorKind == BrakkleBikeFloor::kKind_Gap ? BrakkleBikeFloor::kKind_SlantLeft
                                                                  : BrakkleBikeFloor::kKind_Flat;
            m_regularSpawned = kind == BrakkleBikeFloor::kKind_Flat ? 1 : 0;
        } else {
            m_wait = 0;
            m_gapStarted = 1;
            if (m_lastFloorKind == BrakkleBikeFloor::kKind_Flat) {
                kind = BrakkleBikeFloor::kKind_SlantRight;
            } else {
                kind = BrakkleBikeFloor::kKind_Gap;
                m_gapCount -= 1.0f;
            }
        }
        SpawnFloorPiece(kind);
    }
    // Refill.
    if (m_readIndex == m_queueLength && m_speedRamp.IsDone()) {
        if (m_section == 5 && GuestState() == kGuestState_Dying) {
            m_state.SetState(kState_GuestBeaten);
        } else {
            QueueNextPatterns();
        }
    }
    // Handling.
    while (m_readIndex < m_queueLength) {
        if (m_lastFloorKind != BrakkleBikeFloor::kKind_Flat || m_wait) break;
        BikeCourseEntry& entry = m_queue[m_readIndex];
        if (entry.delay > 0.0f) {
            if (m_regularSpawned) entry.delay -= 1.0f;
            break;
        }
        m_gapStarted = 0;
        if (entry.kind == kEntry_Hold) break;
        HandleEntry(entry, edge);
        ++m_readIndex;
    }
}

// --- Frame and states ----------------------------------------------------------------------------

void BrakkleBikeManager::UpdateMarks(f32 dt) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const int32 active = screen ? screen->GetActiveCount() : 0;
    if (m_warningTimer > 0.0f) m_warningTimer -= dt;
    for (int32 i = 0; i < kMarkCount; ++i) {
        if (!m_marks[i]) continue;
        const gkEnvPlayer* player = i < active ? screen->GetActivePlayer(i) : nullptr;
        const tbActor* actor = dynamic_cast<const tbActor*>(player);
        if (actor) m_marks[i]->SetOffset(actor->GetPosition() - GetPosition() + tbVector3(0.0f, 4.0f, 0.9f));
        m_marks[i]->SetVisible(actor && m_warningTimer > 0.0f);
    }
}

void BrakkleBikeManager::Update(float dt) {
    UpdateMarks(dt);
    tbActor::Update(dt);
}

void BrakkleBikeManager::OnEnterState() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    switch (m_state.GetState()) {
        case kState_Riding: {
            if (m_hint) m_hint->Show(kHintKey);
            m_scrolling = 1;
            m_targetSpeed = kBaseSpeed;
            RestartSpeedRamp(0.0f);
            SetScrollSpeed(0.0f);
            CheckpointRecord checkpoint = g_sessionManager.GetCheckpoint();
            checkpoint.m_position = m_bikeStart + tbVector3(0.0f, SessionManager::kCheckpointLift, 0.0f);
            g_sessionManager.RefCheckpoint() = checkpoint;
            tbShape bounds(m_bikeStart, 0.0f, 0.0f, 0.0f);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                camera->GetBoundsAtPoint(bounds, m_bikeStart, false);
                tbShape view;
                camera->GetViewBounds(view);
                const tbVector3 min = bounds.GetMin();
                const tbVector3 max(bounds.GetMax().x, min.y + 2.0f * view.GetHalfExtentsRef().y, bounds.GetMax().z);
                bounds = tbShape((min + max) * 0.5f, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f,
                                 bounds.GetHalfExtentsRef().z);
                camera->SetBoundsOverride(bounds);
            }
            m_section = tbGameFlow::GetState() == kGameState_LastSectionChallenge
                            ? 5
                            : std::max(0, int32(std::trunc(GetValueA() - 3.0f)));
            if (m_section > 0) {
                const tbVector3 at(bounds.GetMin().x + 2.4f, GetLaneBase() + 1.36f, 0.0f);
                if (BrakkleBikeObject* post = PlaceObject(BrakkleBikeObject::kKind_GoalPost, at, 0.0f, 0.0f))
                    post->SetHit(true);
            }
            if (BrakkleBike::GetInstance() && ((m_section >= 1 && m_section <= 5) || GetValueB() >= 1.0f)) {
                if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kBrakkleMusicRide);
                SetGuestState(kGuestState_RideIn);
            }
            UpdateTargetSpeed();
            break;
        }
        case kState_Cleared: {
            SetScrollSpeed(m_targetSpeed * 1.3f);
            RequestRiderStates(PlayerBike::kState_EndOfCourse);
            GuestSectionPlayers::SetControl(GetEnv(), false);
            if (screen) {
                screen->SetSpeedFactor(0.1f);
                if (!GuestSectionPlayers::ShowChallengeClear(GetEnv()) && s_clearedHook) s_clearedHook(this);
            }
            break;
        }
        case kState_PlayersOut:
            // The course is lost: the screen handles the heroes' deaths again.
            if (screen) screen->SetDeathHandlingSuppressed(false);
            SetScrollSpeed(0.0f);
            break;
        case kState_GuestBeaten: {
            m_warningTimer = 0.0f;
            ClearQueue();
            SetScrollSpeed(0.0f);
            ++m_section;
            tbActor* objects[kMaxPieces] = {};
            const uint32 count =
                GetEnv() ? GetEnv()->FindActorsByType(kMaxPieces, objects, BrakkleBikeObject::kTypeKey) : 0;
            for (uint32 i = 0; i < count; ++i) {
                const BrakkleBikeObject* object = dynamic_cast<const BrakkleBikeObject*>(objects[i]);
                if (object && !object->IsRamp()) objects[i]->SetFlag(kFlag_DestroyPending);
            }
            QueuePattern(2);
            break;
        }
        default: break;
    }
}

void BrakkleBikeManager::UpdateState() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    switch (m_state.GetState()) {
        case kState_Starting:
            if (m_state.GetUpdateCount() >= 2) m_state.SetState(kState_Riding);
            break;
        case kState_Riding:
            SetScrollSpeed(m_rampStart + (m_targetSpeed - m_rampStart) * m_speedRamp.m_value);
            m_speedRamp.Update(m_state.GetDeltaTime());
            UpdateCourse();
            if (GuestSectionPlayers::AreAllOut(GetEnv())) {
                m_state.SetState(kState_PlayersOut);
            } else if (GuestState() == kGuestState_Dying) {
                m_state.SetState(kState_GuestBeaten);
            }
            break;
        case kState_Cleared: {
            if (m_state.PassedTime(0.1f) && screen) screen->SetSpeedFactor(1.0f);
            UpdateCourse();
            if (m_state.GetTimeInState() < 1.0f || m_scrollSpeed == 0.0f || !screen) break;
            const tbGameCamera* camera = GetEnv()->GetGameCamera();
            const f32 ceiling = (camera ? camera->GetPosition().y : 0.0f) + 9.6f;
            bool settled = true;
            for (int32 i = 0; i < screen->GetActiveCount() && settled; ++i) {
                const Player* player = dynamic_cast<const Player*>(screen->GetActivePlayer(i));
                if (player) settled = player->GetBodyVelocity().y <= 10.0f && player->GetPosition().y < ceiling;
            }
            if (!settled) break;
            for (int32 i = 0; i < screen->GetActiveCount(); ++i)
                if (gkEnvPlayer* player = screen->GetActivePlayer(i))
                    player->SetHorizontalSpeed(std::fabs(m_scrollSpeed * 1.5f));
            SetScrollSpeed(0.0f);
            tbActor* pieces[kMaxPieces] = {};
            const uint32 count = GetEnv()->FindActorsByType(kMaxPieces, pieces, BrakkleBikeFloor::kTypeKey);
            for (uint32 i = 0; i < count; ++i) {
                if (BrakkleBikeFloor* piece = dynamic_cast<BrakkleBikeFloor*>(pieces[i])) {
                    piece->SetCullMode(kCull_Never);
                    piece->SetScrollable(false);
                }
            }
            m_frozenFloor = 1;
            for (int32 i = 0; i < kChasmPieces; ++i) SpawnFloorPiece(BrakkleBikeFloor::kKind_Gap);
            m_state.SetState(kState_Done);
            break;
        }
        case kState_PlayersOut: UpdateCourse(); break;
        case kState_GuestBeaten:
            UpdateCourse();
            if (GuestState() == kGuestState_Beaten) SetScrollSpeed(m_targetSpeed);
            if (AnyGoalCrossed()) {
                m_state.SetState(kState_Cleared);
            } else if (GuestSectionPlayers::AreAllOut(GetEnv())) {
                m_state.SetState(kState_PlayersOut);
            }
            break;
        case kState_Done:
            if (m_state.PassedTime(0.2f)) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
