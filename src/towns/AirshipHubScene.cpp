#include "towns/AirshipHubScene.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AirshipHubState.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/HubLayerTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "towns/AirshipCrewTable.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

AirshipHubScene* AirshipHubScene::s_instance = nullptr;
uint8 AirshipHubScene::s_sceneAlive = 0;
uint8 AirshipHubScene::s_hubEventCached = 0;
int32 AirshipHubScene::s_hubEvent = 0;
int32 AirshipHubScene::s_lastOutsideState = 0;
uint8 AirshipHubScene::s_airborne = 0;
uint8 AirshipHubScene::s_skyGalleonBackdrop = 0;
uint8 AirshipHubScene::s_skyTraffic = 0;
uint8 AirshipHubScene::s_vuvavaruvArrival = 0;
uint8 AirshipHubScene::s_underAttack = 0;
uint8 AirshipHubScene::s_introSceneActive = 0;
uint8 AirshipHubScene::s_extraLineReady = 0;
int32 g_debugSceneOverride = 0;

namespace {

/// Where the war room scenes' crew stand: along the table's centre, or from the jump point.
constexpr f32 kHubMomAtTable = 2.4f, kHubVuvavaruvAtTable = -3.52f, kHubMomLookout = -2.4f;
constexpr f32 kHubRoosterAtTable = 7.6f, kHubBardAtTable = -11.2f;
constexpr f32 kHubAcolyteAtJump = -7.2f, kHubVuvavaruvAtJump = 0.2f;
/// His depth while he looks through the telescope.
constexpr f32 kHubTelescopeDepth = 1.6f;
/// A crew arrival saves only when one of the session's flag words 2 to 7 holds a flag.
constexpr int32 kHubFlagWord_First = 2, kHubFlagWord_Last = 7;

bool HubFlagsHeld() {
    for (int32 i = kHubFlagWord_First; i <= kHubFlagWord_Last; ++i) {
        if (g_sessionManager.GetFlagWord(i) != 0) return true;
    }
    return false;
}

constexpr int32 kStateMap = 114;
constexpr int32 kStateAirship = GAMESTATE_ZVK_AIRSHIP;
constexpr int32 kStateDeathTally = 291;
constexpr int32 kStateBossChallenge = GAMESTATE_CHALLENGE_WAMSELZVK;
constexpr int32 kStateEndingFlyby = GAMESTATE_CINEMA_ENDING_FLYBY_START;
constexpr int32 kStateSkyGalleon = 93;

// Hub events.
constexpr int32 kEvent_Free = 1;
constexpr int32 kEvent_Intro = 4;
constexpr int32 kEvent_Vuvavaruv = 6;
constexpr int32 kEvent_Acolyte = 7;
constexpr int32 kEvent_Hawfel = 10;
constexpr int32 kEvent_WarRoomVuvavaruv = 11;
constexpr int32 kEvent_WarRoomVevavuzu = 12;
constexpr int32 kEvent_WarRoomHawfel = 14;
constexpr int32 kEvent_HatShop = 15;
constexpr int32 kEvent_Attack = 19;
constexpr int32 kEvent_AttackAgain = 20;
constexpr int32 kEvent_SeenOff = 22;

// Save bits.
constexpr uint64 kHigh = 1ull << 32;
constexpr uint64 kProgress_Vuvavaruv = 0x80;
constexpr uint64 kProgress_Acolyte = 0x400000;
constexpr uint64 kProgress_Hawfel = 0x8 * kHigh;
constexpr uint64 kDue_Vuvavaruv = 0x640;
constexpr uint64 kDue_Vevavuzu = 0x46000;
constexpr uint64 kDue_Hawfel = 0x30000000 | (0x2 * kHigh);
constexpr uint32 kDialogue_FlyingChoice = 0x400000;
constexpr uint32 kTicket_SkyGalleon = 0x1000;
constexpr uint32 kMeritStatueCoins = 135;

// Developer scene selectors the hub event obeys.
constexpr int32 kSelect_HatShop = 123;
constexpr int32 kSelect_Vuvavaruv = 114;
constexpr int32 kSelect_Acolyte = 115;
constexpr int32 kSelect_Hawfel = 116;
constexpr int32 kSelect_WarRoomVuvavaruv = 127;
constexpr int32 kSelect_WarRoomVevavuzu = 120;
constexpr int32 kSelect_WarRoomHawfel = 121;
constexpr int32 kSelect_Free = 119;
constexpr int32 kSelect_SeenOff = 125;
constexpr int32 kSelect_Attack = 124;

constexpr int32 kFlightMusic = 541;
constexpr int32 kFlightSoundScene = 2;
constexpr f32 kQuakeTime = 2.8f;

struct BackdropPath {
    int32 state;
    const char* path;
};
constexpr BackdropPath kBackdropPaths[] = {
    {81, "levels/event/airshipBGPlainsDay.ltb"},       {82, "levels/event/airshipBGPlainsMorning.ltb"},
    {83, "levels/event/airshipBGPlainsNight.ltb"},     {84, "levels/event/airshipBGCardHouseNight.ltb"},
    {85, "levels/event/airshipBGVuvavaruv.ltb"},       {86, "levels/event/airshipBGOssuary.ltb"},
    {87, "levels/event/airshipBGPlainsNight.ltb"},     {88, "levels/event/airshipBGBrassNarwhal.ltb"},
    {89, "levels/event/airshipBGCinderCitadel.ltb"},   {90, "levels/event/airshipBGPlainsNight.ltb"},
    {91, "levels/event/airshipBGDerelictFrigate.ltb"}, {92, "levels/event/airshipBGClockwork.ltb"},
    {94, "levels/event/airshipBGHawfel.ltb"},          {95, "levels/event/airshipBGTower.ltb"},
};
constexpr const char* kSkyGalleonBackdropPath = "levels/event/airshipBGSkyGalleon.ltb";

bool AirshipAny(uint64 mask) { return ((g_saveSlot.uProgressFlags | g_saveSlot.uProgressSecretFlags) & mask) != 0; }

/// Puts a crew row's bundle on the session's rope list; `checked` skips a bundle already on
/// it. The list never grows past its size: a refused entry is logged.
void RegisterRopeRow(int32 row, bool checked) {
    const AirshipCrewTable::Row* r = AirshipCrewTable::GetRow(row);
    if (!r) return;
    if (checked && g_sessionManager.FindRopeBalloon(r->bundle) >= 0) return;
    if (g_sessionManager.GetRopeBalloonCount() >= SessionManager::kMaxRopeBalloon) {
        tbLog("AirshipHubScene: the rope list is full; %s stays off the rope\n", r->bundle);
        return;
    }
    g_sessionManager.AddRopeBalloon(r->bundle, nullptr, 0, 0, 0);
}

int32 ChooseHubEvent() {
    SaveData& slot = g_saveSlot;
    const int32 d = g_sessionManager.GetDevSceneSelector();
    const int32 previous = tbGameFlow::GetPreviousState();
    const int32 current = tbGameFlow::GetState();
    if (g_sessionManager.GetHatRopeFlag() == 1 || d == kSelect_HatShop) {
        slot.uMapEncounterFlags |= AirshipHubScene::kEncounter_HatShop;
        RegisterRopeRow(AirshipCrewTable::kRow_HatKnight, true);
        g_sessionManager.SetHatRopeFlag(1);
        return kEvent_HatShop;
    }
    if (((slot.uProgressFlags & kProgress_Vuvavaruv) &&
         !(slot.uDialogueFlags & AirshipHubScene::kDialogue_Vuvavaruv)) ||
        d == kSelect_Vuvavaruv) {
        RegisterRopeRow(AirshipCrewTable::kRow_Vuvavaruv, true);
        return kEvent_Vuvavaruv;
    }
    if (((slot.uProgressFlags & kProgress_Acolyte) && !(slot.uDialogueFlags & AirshipHubScene::kDialogue_Acolyte)) ||
        d == kSelect_Acolyte) {
        RegisterRopeRow(AirshipCrewTable::kRow_Acolyte, true);
        return kEvent_Acolyte;
    }
    if (((slot.uProgressFlags & kProgress_Hawfel) == kProgress_Hawfel &&
         !(slot.uDialogueFlags & AirshipHubScene::kDialogue_Hawfel)) ||
        d == kSelect_Hawfel) {
        RegisterRopeRow(AirshipCrewTable::kRow_Hawfel, true);
        return kEvent_Hawfel;
    }
    if ((AirshipAny(kDue_Vuvavaruv) && !(slot.uMapEncounterFlags & AirshipHubScene::kEncounter_WarRoomVuvavaruv)) ||
        d == kSelect_WarRoomVuvavaruv) {
        return kEvent_WarRoomVuvavaruv;
    }
    if (AirshipAny(kDue_Vevavuzu) && !(slot.uMapEncounterFlags & AirshipHubScene::kEncounter_WarRoomVevavuzu)) {
        if (d == kSelect_WarRoomVevavuzu) slot.uDialogueFlags |= AirshipHubScene::kDialogue_Vuvavaruv;
        return kEvent_WarRoomVevavuzu;
    }
    if (d == kSelect_WarRoomVevavuzu) {
        slot.uDialogueFlags |= AirshipHubScene::kDialogue_Vuvavaruv;
        return kEvent_WarRoomVevavuzu;
    }
    if ((AirshipAny(kDue_Hawfel) && !(slot.uMapEncounterFlags & AirshipHubScene::kEncounter_WarRoomHawfel)) ||
        d == kSelect_WarRoomHawfel) {
        return kEvent_WarRoomHawfel;
    }
    if (d == kSelect_Free) {
        RegisterRopeRow(AirshipCrewTable::kRow_Vuvavaruv, false);
        return kEvent_Free;
    }
    const bool collected = (slot.uMealTicketCollected & kTicket_SkyGalleon) != 0;
    const bool turnedIn = (slot.uMealTicketTurnedIn & kTicket_SkyGalleon) != 0;
    if ((collected && turnedIn && !(slot.uDialogueFlags & AirshipHubScene::kDialogue_SeenOff)) ||
        d == kSelect_SeenOff) {
        slot.uMealTicketCollected |= kTicket_SkyGalleon;
        slot.uMealTicketTurnedIn |= kTicket_SkyGalleon;
        return kEvent_SeenOff;
    }
    const bool flyingChoice = (slot.uDialogueFlags & kDialogue_FlyingChoice) != 0;
    const bool due = collected && !turnedIn && (slot.uHubFlags & AirshipHubScene::kHub_ShipIntro) &&
                     (flyingChoice || (AirshipHubScene::s_airborne && previous == kStateDeathTally) ||
                      AirshipHubScene::IsBalloonState(previous));
    if (due || current == kStateBossChallenge || d == kSelect_Attack) {
        AirshipHubScene::s_airborne = 1;
        slot.uMealTicketCollected |= kTicket_SkyGalleon;
        if (d == kSelect_Attack) {
            slot.uHubFlags |= AirshipHubScene::kHub_MomIntro | AirshipHubScene::kHub_ShipIntro;
            slot.uProgressFlags |= kProgress_Vuvavaruv;
            slot.uDialogueFlags |= AirshipHubScene::kDialogue_Vuvavaruv;
        }
        return (flyingChoice || previous == kStateDeathTally) ? kEvent_AttackAgain : kEvent_Attack;
    }
    if (slot.uHubFlags & AirshipHubScene::kHub_ShipIntro) return kEvent_Free;
    const bool roosterMissing =
        g_sessionManager.FindRopeBalloon(AirshipCrewTable::GetRow(AirshipCrewTable::kRow_Rooster)->bundle) < 0;
    RegisterRopeRow(AirshipCrewTable::kRow_Rooster, true);
    if (roosterMissing) RegisterRopeRow(AirshipCrewTable::kRow_Bard, false);
    return kEvent_Intro;
}

int32 HookBackdropState() { return AirshipHubScene::GetBackdropState(); }

}  // namespace

// --- Static queries ----------------------------------------------------------------------------

int32 AirshipHubScene::GetHubEvent() {
    if (s_hubEventCached) return s_hubEvent;
    s_hubEvent = ChooseHubEvent();
    s_hubEventCached = 1;
    const int32 previous = tbGameFlow::GetPreviousState();
    if (previous != kStateMap && previous != kStateAirship) s_lastOutsideState = previous;
    return s_hubEvent;
}

void AirshipHubScene::ResetHubEvent() {
    s_hubEventCached = 0;
    s_hubEvent = 0;
    const int32 state = tbGameFlow::GetState();
    if (state != kStateMap && state != kStateAirship) s_lastOutsideState = 0;
}

int32 AirshipHubScene::GetBackdropState() {
    const int32 event = GetHubEvent();
    if (event == kEvent_Attack || event == kEvent_AttackAgain || event == kEvent_SeenOff || s_skyGalleonBackdrop) {
        s_skyGalleonBackdrop = 1;
        s_lastOutsideState = kStateSkyGalleon;
        return kStateSkyGalleon;
    }
    if (IsBalloonState(s_lastOutsideState)) return s_lastOutsideState;
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    return hooks.getKingMapBalloonState ? hooks.getKingMapBalloonState() : 0;
}

const char* AirshipHubScene::GetBackdropLevelPath() { return GetBackdropLevelPathFor(GetBackdropState()); }

const char* AirshipHubScene::GetBackdropLevelPathFor(int32 state) {
    for (const BackdropPath& row : kBackdropPaths) {
        if (row.state == state) return row.path;
    }
    return kSkyGalleonBackdropPath;
}

int32 AirshipHubScene::GetPlatformLayerGroupCount() { return HubLayerTable::kGroupCount; }

const char* AirshipHubScene::GetPlatformLayerName(int32 group, int32 variant) {
    return HubLayerTable::GetLayerName(group, variant);
}

bool AirshipHubScene::IsInvasion() {
    const int32 event = GetHubEvent();
    return event == kEvent_Attack || event == kEvent_AttackAgain;
}

void AirshipHubScene::InstallHooks() {
    AssetManager::PreloadHooks preload = AssetManager::GetPreloadHooks();
    preload.getAirshipBackdrop = &HookBackdropState;
    preload.isAirshipInvasion = &IsInvasion;
    AssetManager::SetPreloadHooks(preload);
    gkLevelHooks::Get().getAirshipBackdropState = &HookBackdropState;
    gkLevelHooks::Get().resetAirshipHubEvent = &ResetHubEvent;
    gkLevelHooks::Get().getAirshipBackdropPath = &GetBackdropLevelPath;
}

// --- Queries of the crew -----------------------------------------------------------------------

bool AirshipHubScene::IsAttackCleared() { return !s_instance || s_instance->m_attackCleared; }

bool AirshipHubScene::IsInAttackPhase() { return s_instance && s_instance->IsLaunching(); }

bool AirshipHubScene::IsNotSettled() { return s_instance && s_instance->IsBusy(); }

int32 AirshipHubScene::GetDestinationId() { return s_instance ? s_instance->m_destinationId : 0; }

bool AirshipHubScene::IsLaunching() const {
    const int32 state = m_state.GetState();
    return state == kState_AttackAlert || state == kState_Attack ||
           (m_state.IsStatePending() && m_state.GetPendingState() == kState_Attack);
}

bool AirshipHubScene::AreAllPlatformsBroken() const {
    tbEnv* env = GetEnv();
    if (!env) return true;
    // A broken piece counts once it is on its way out of the level.
    constexpr int32 kBrokenPieceKey = 398;
    tbActor* pieces[16];
    const uint32 count = env->FindActorsByType(16, pieces, kBrokenPieceKey);
    for (uint32 i = 0; i < count; ++i) {
        if (!pieces[i]->IsDestroyPending()) return false;
    }
    return true;
}

// --- Construction ------------------------------------------------------------------------------

AirshipHubScene::AirshipHubScene() : tbActor(nullptr, nullptr), m_state(this), m_bare(true) {
    s_instance = this;
    s_extraLineReady = 1;
    m_state.ForceState(kState_Settled, true);
}

AirshipHubScene::AirshipHubScene(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 /*extra*/)
    : tbActor(env, spawnPoint), m_state(this) {
    // The base, the slots (empty by their construction) and the module state.
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
    s_sceneAlive = 1;
    s_instance = this;
    s_extraLineReady = 1;
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Settled);

    // Sequences, flags and timers.
    s_airborne = 0;
    m_quakeTimer = kQuakeTime;
    const int32 gameState = tbGameFlow::GetState();
    const int32 previous = tbGameFlow::GetPreviousState();
    m_isEndingFlyby = gameState == kStateEndingFlyby ? 1 : 0;
    const bool attack = ReadVisit();
    DressDeck();
    bool save = ChooseFirstState(attack, gameState, previous);
    if (attack) PlayFlightMusic();
    // The crew on deck.
    if (m_hubEvent == kEvent_Vuvavaruv || m_hubEvent == kEvent_Acolyte || m_hubEvent == kEvent_Hawfel) PlaceCrew();
    // The boss challenge and a return from the map.
    if (gameState == kStateBossChallenge) {
        m_state.SetState(kState_Boss);
        save = false;
    } else if (gameState == kStateAirship && previous == kStateMap) {
        m_state.SetState(kState_Settled);
        save = false;
    }
    // Layers and colliders.
    ApplyLayers();
    // The save.
    if (save && HubFlagsHeld()) g_saveManager.Save(true);
    // The selector is spent; the ending flyby only runs the traffic.
    g_sessionManager.SetDevSceneSelector(0);
    if (m_isEndingFlyby) m_state.SetState(kState_EndingFlyby);
}

// The visit's event, whether the ship flies under attack, and the balloon destination behind it.
bool AirshipHubScene::ReadVisit() {
    m_hubEvent = GetHubEvent();
    const bool attack = m_hubEvent == kEvent_Attack || m_hubEvent == kEvent_AttackAgain;
    if (attack) {
        s_airborne = 1;
        s_skyGalleonBackdrop = 1;
    }
    s_underAttack = attack ? 1 : 0;
    s_introSceneActive = m_hubEvent == kEvent_Intro ? 1 : 0;
    const int32 backdrop = GetBackdropState();
    m_destinationId = IsBalloonState(backdrop) ? backdrop : 0;
    g_airshipHubFlag = 1;
    return attack;
}

// The event's set-up: the crew its scene opens with, placed along the war room's table or the
// jump point, at the table's depth.
void AirshipHubScene::DressDeck() {
    const tbVector3 table = Marker("table_center");
    auto beside = [&table](const tbVector3& mark, f32 dx) { return tbVector3(mark.x + dx, mark.y, table.z); };
    switch (m_hubEvent) {
        case kEvent_Vuvavaruv:
            g_saveSlot.uHubFlags |= kHub_ShipIntro;
            g_saveSlot.uProgressFlags |= kProgress_Vuvavaruv;
            s_vuvavaruvArrival = 1;
            break;
        case kEvent_WarRoomVuvavaruv:
            PlaceOnDeck(m_mom, {AirshipCrewTable::kRow_Mom, beside(table, kHubMomAtTable), "idle", false, kDeckDepth});
            g_saveSlot.uHubFlags |= kHub_MomIntro | kHub_ShipIntro;
            break;
        case kEvent_WarRoomVevavuzu:
            PlaceOnDeck(m_vuvavaruv, {AirshipCrewTable::kRow_Vuvavaruv, beside(table, kHubVuvavaruvAtTable), "hey",
                                      true, kDeckDepth});
            PlaceOnDeck(m_mom, {AirshipCrewTable::kRow_Mom, beside(table, kHubMomAtTable), "idle", true, kDeckDepth});
            g_saveSlot.uHubFlags |= kHub_MomIntro | kHub_ShipIntro;
            g_saveSlot.uProgressFlags |= kProgress_Vuvavaruv;
            break;
        case kEvent_WarRoomHawfel: {
            const tbVector3 jump = Marker("jump_to_pos");
            PlaceOnDeck(m_acolyteDeck, {AirshipCrewTable::kRow_Acolyte, beside(jump, kHubAcolyteAtJump), "idleBasic",
                                        false, kDeckDepth});
            PlaceOnDeck(m_vuvavaruv, {AirshipCrewTable::kRow_Vuvavaruv, beside(jump, kHubVuvavaruvAtJump),
                                      "telescopeLook", true, kHubTelescopeDepth});
            PlaceOnDeck(
                m_mom, {AirshipCrewTable::kRow_Mom, beside(table, kHubMomLookout), "telescopeLook", false, kDeckDepth});
            PlaceOnDeck(m_roosterDeck,
                        {AirshipCrewTable::kRow_Rooster, beside(table, kHubRoosterAtTable), "cross", true, kDeckDepth});
            PlaceOnDeck(m_bardDeck,
                        {AirshipCrewTable::kRow_Bard, beside(table, kHubBardAtTable), "idle", false, kDeckDepth});
            break;
        }
        default: break;
    }
}

void AirshipHubScene::PlaceOnDeck(tbActorRef& ref, const DeckPlace& place) {
    const AirshipCrewTable::Row* r = AirshipCrewTable::GetRow(place.row);
    tbActorComponent* mover = nullptr;
    tbActor* owner = SpawnDeckActor(place.at, r->bundle, place.depth, nullptr, &mover);
    if (!owner) return;
    if (place.left)
        owner->FaceLeft();
    else
        owner->FaceRight();
    mover->PlayAnim(place.sequence, -1, 1.0f);
    ref.Set(owner);
}

// The first state of the visit; answers whether the visit saves once the ship is dressed (a
// crew arrival from elsewhere does).
bool AirshipHubScene::ChooseFirstState(bool attack, int32 gameState, int32 previous) {
    if (m_state.GetPendingState() == kState_Settled) {
        if (m_hubEvent == kEvent_SeenOff)
            m_state.SetState(kEvent_SeenOff);
        else if (attack)
            m_state.SetState(kState_Attack);
        else if (m_hubEvent == kEvent_WarRoomVevavuzu)
            m_state.SetState(kEvent_WarRoomVevavuzu);
        else
            m_state.SetState(kState_ArrivalOnDeck);
    }
    const int32 pending = m_state.GetPendingState();
    return (m_hubEvent == kEvent_Free || attack) && (pending == kState_ArrivalOnDeck || pending == kState_Attack) &&
           g_sessionManager.GetRopeBalloonCount() > 0 && gameState != previous && previous != kStateDeathTally;
}

void AirshipHubScene::PlayFlightMusic() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (tbSoundScene* scene = kFlightSoundScene < sound.GetSceneCount() ? sound.GetScene(kFlightSoundScene) : nullptr)
        scene->StopAll(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kFlightMusic);
}

AirshipHubScene::~AirshipHubScene() {
    ClearTraffic();
    DropPassengerMovers();
    if (!m_bare) {
        RemoveComponent(&m_state);
        RemoveComponent(&m_sound);
        // A reload or the death tally returns to the same flight.
        const int32 next = tbGameFlow::GetNextState();
        if (next != kStateDeathTally && next != tbGameFlow::GetState()) {
            s_airborne = 0;
            s_skyGalleonBackdrop = 0;
        }
        s_skyTraffic = 0;
        s_sceneAlive = 0;
        s_vuvavaruvArrival = 0;
        g_airshipHubFlag = 0;
    }
    if (s_instance == this) s_instance = nullptr;
}

// --- Level helpers -----------------------------------------------------------------------------

tbVector3 AirshipHubScene::Marker(const char* name) const {
    gkEnv* env = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    return spawns ? spawns->GetMarkerPosition(name) : tbVector3();
}

void AirshipHubScene::SetLayerShown(const char* name, bool shown) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const int32 index = layers && name ? layers->GetLayerIndex(name) : -1;
    if (index < 0) return;
    layers->SetLayerVisible(index, shown);
    layers->SetLayerFlag(index, shown ? 1 : 0);
}

void AirshipHubScene::SetColliders(const char* layer, uint32 category, uint32 mask) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex(layer) : -1;
    if (index < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    const uint32 count = level->GetLayerBodyCount(index);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, mask);
    }
}

tbActor* AirshipHubScene::SpawnDeckActor(const tbVector3& at, const char* bundle, f32 depth, tbAnimComponent** animOut,
                                         tbActorComponent** moverOut) {
    tbEnv* env = GetEnv();
    if (!env || !bundle) return nullptr;
    tbActor* actor = new tbActor(env, nullptr);
    actor->SetCullMode(kCull_OutsideActive);
    actor->SetPosition(at);
    env->AddActor(actor);
    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(bundle);
    anim->SetOffset(tbVector3(0.0f, 0.0f, depth));
    anim->SetFollowTarget(&actor->GetTransform(),
                          tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    tbActorComponent* mover = new tbActorComponent(actor, anim, nullptr);
    actor->AddComponent(mover, true);
    actor->AddComponent(anim, true);
    if (animOut) *animOut = anim;
    if (moverOut) *moverOut = mover;
    return actor;
}

void AirshipHubScene::ApplyLayers() {
    const bool shop = (g_saveSlot.uMapEncounterFlags & kEncounter_HatShop) != 0;
    const bool fanciest = ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub);
    const bool fancy = ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyHub);
    SetLayerShown("FSHOP_BG2", shop);
    for (const char* name : {"FSHOP_PF", "FSHOP_MG", "FSHOP_BG"}) SetLayerShown(name, shop && !fanciest);
    for (const char* name : {"FSHOP_PF_FANCY2", "FSHOP_MG_FANCY2", "FSHOP_BG_FANCY2"})
        SetLayerShown(name, shop && fanciest);
    if (!m_isEndingFlyby) SetColliders("collision_hard_shop", shop ? 1u : 0u, 0u);
    if (s_airborne) {
        SetLayerShown("LADDER", false);
        SetColliders("ladder", 0u, 0u);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(2.0f, -1.0f);
        s_skyTraffic = 1;
        s_skyGalleonBackdrop = 1;
    } else if (!m_isEndingFlyby) {
        SetColliders("collision_hard_attack", 0u, 0u);
    }
    const int32 variant = fanciest ? 2 : (fancy ? 1 : 0);
    for (int32 group = 0; group < HubLayerTable::kGroupCount; ++group) {
        for (int32 v = 0; v < HubLayerTable::kStyleCount; ++v) {
            const bool shown = v == variant && (group != HubLayerTable::kGroup_Attack || s_airborne);
            SetLayerShown(GetPlatformLayerName(group, v), shown);
        }
    }
    if (!(g_saveSlot.uDialogueFlags & kDialogue_StatueCard)) {
        m_statueCardPending = 1;
        SetLayerShown("PF_BG0_STATUE_CARD", false);
    }
    if (g_saveSlot.uCoinCollectablesTurnedIn < kMeritStatueCoins) SetLayerShown("PF_BG0_STATUE_MERIT", false);
}
