// The airship hub's scripted scenes: the arrivals with their rope drop, the crew introductions,
// the war-room discoveries and reveals, the tub's rise, the attack and the rescue. Each state has
// its enter body (OnEnterState) and its update body (the last part of UpdateState).
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/AnimEffect.h"
#include "framework/AirshipHubState.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkLayerSwap.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuCrown.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundHandle.h"
#include "towns/AirshipBrokenPF.h"
#include "towns/AirshipCrewTable.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

// Hub events the scenes tell apart.
constexpr int32 kHubEvent_Free = 1;
constexpr int32 kHubEvent_Intro = 4;
constexpr int32 kHubEvent_VevavuzuSecond = 13;
constexpr int32 kHubEvent_WarRoomHawfel = 14;

// Player states the scenes ask for.
constexpr int32 kPlayerState_Riding = 6;
constexpr int32 kPlayerState_Caught = 89;
constexpr int32 kPlayerState_Scene = 141;
constexpr int32 kPlayerState_Hidden = 145;
constexpr int32 kPlayerState_Watch = 146;

// Save bits.
constexpr uint32 kDialogue_TubVisit = 0x800;
constexpr uint32 kEncounter_SeenOff = 0x100000;
/// The session's modifier words the ship's intro clears.
constexpr int32 kShipIntroClearedWord_First = 2, kShipIntroClearedWord_Second = 3;

constexpr int32 kSound_Drop = 799;
constexpr int32 kSound_CrownThrow = 326;
constexpr int32 kSound_Quake = 163;
constexpr int32 kSound_QuakeRumble = 99;
constexpr int32 kExclamationEffect = 12;
constexpr int32 kDevSelect_Tub = 122;
constexpr int32 kModifier_NoPlatformContact = 170;
constexpr int32 kRopeState_Snaps = 10;
constexpr int32 kRopeState_Arrival = 13;
constexpr int32 kRopeState_Hidden = 19;
constexpr int32 kMaxPieces = 32;
constexpr int32 kMaxBrokenAtOnce = 16;

constexpr f32 kLaunchGravity = -92.0f;
constexpr f32 kFallGravity = -64.0f;
constexpr f32 kLaunchUpSpeed = 20.0f;
constexpr f32 kWalkAway = 64.0f;
constexpr f32 kTubRiseStep = 5.866667f;
constexpr f32 kRiseSeconds = 2.0f;
constexpr f32 kRisePause = 0.1f;
constexpr int32 kRiseSteps = 4;
constexpr f32 kViewEdgeInset = 3.2f;
constexpr f32 kWrapUpTime = 1.25f;
constexpr f32 kWrapUpWinAt = 0.95f;

/// The war room's reveals in their order; each banner has the index of its reveal.
enum HubReveal : int32 { kReveal_Vuvavaruv = 0, kReveal_Vevavuzu = 1, kReveal_Hawfel = 2, kReveal_Hesmalin = 3 };
/// His step to the right as the vevavuzu's war room scene starts.
const tbVector3 kWarRoomVuvavaruvStep(1.8f, 0.0f, 0.0f);
constexpr const char* kRevealKeys[] = {"WarRoomReveal_Vuvavaruv_01", "WarRoomReveal_Vevavuzu_01",
                                       "WarRoomReveal_Hawfel_01", "WarRoomReveal_Hesmalin_01"};

/// The trigger word the dialogue's current line carries; null when none runs.
const char* HubLineTrigger() {
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!dialogue.IsRunning()) return nullptr;
    const DialogueLine* line = dialogue.GetLine(dialogue.GetLineIndex());
    return line ? line->trigger : nullptr;
}

bool HubLineIs(const char* trigger) {
    const char* own = HubLineTrigger();
    return own && std::strcmp(own, trigger) == 0;
}

void HubSay(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

bool HubDialogueFinished() { return DialogueManager::GetInstance().IsFinished(); }

bool HubDialogueAtEnd() { return DialogueManager::GetInstance().IsAtEnd(); }

void HubControl(bool players) { PlayerUtil::SetInputEnabledAllActive(players); }

void HubPauseAllowed(bool allowed) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(allowed);
}

void HubPlay(tbAnimComponent* anim, const char* sequence, int32 loops = -1, f32 rate = 1.0f) {
    if (anim && anim->HasSequence(sequence)) anim->PlaySequence(sequence, loops, rate, false);
}

const char* HubBundle(int32 row) { return AirshipCrewTable::GetRow(row)->bundle; }

RatRopeBalloon* HubRope(const tbActorRef& ref) { return static_cast<RatRopeBalloon*>(ref.Get()); }

tbShape HubView(tbEnv* env) {
    tbShape view;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    return view;
}

}  // namespace

// --- Tables ------------------------------------------------------------------------------------

f32 AirshipHubScene::GetRopeDropTime(int32 k, int32 count) {
    const f32 t = 0.3f * f32(k) + 1.4f - 0.3f * f32(count - 1);
    return t > 0.0f ? t : 0.0f;
}

void AirshipHubScene::GetRiseStep(int32 step, f32* from, f32* to) {
    // The first tween only sets the rise going; the next makes the same first rise with the
    // tub, and each one after climbs another step.
    const int32 s = step < 1 ? 1 : step;
    *from = f32(s - 1) * kTubRiseStep;
    *to = f32(s) * kTubRiseStep;
}

// --- The cast ----------------------------------------------------------------------------------

tbVector3 AirshipHubScene::Cast::Position() const {
    if (actor) return actor->GetPosition();
    return anim ? anim->GetPosition() : tbVector3();
}

void AirshipHubScene::Cast::SetPosition(const tbVector3& p) const {
    if (actor)
        actor->SetPosition(p);
    else if (anim)
        anim->SetPosition(p);
}

void AirshipHubScene::Cast::Face(bool left) const {
    if (actor) {
        if (left)
            actor->FaceLeft();
        else
            actor->FaceRight();
    } else if (anim) {
        anim->SetScale(tbVector3(left ? -1.0f : 1.0f, 1.0f, 1.0f));
    }
}

void AirshipHubScene::Cast::Play(const char* sequence, int32 loops, f32 rate) const {
    HubPlay(anim, sequence, loops, rate);
}

bool AirshipHubScene::Cast::IsPlaying(const char* sequence) const { return anim && anim->IsPlaying(sequence); }

void AirshipHubScene::Cast::WalkBy(f32 distance, f32 speed, f32 rate) const {
    if (!anim) return;
    Play("walk", -1, rate);
    if (!mover) return;
    const tbVector3 p = Position();
    mover->SetSpeed(speed);
    mover->MoveTo(p.x + distance, p.y, p.z);
}

AirshipHubScene::Cast AirshipHubScene::GetCast(Figure figure) const {
    Cast cast;
    if (m_passengerAnim[figure]) {
        cast.anim = m_passengerAnim[figure];
        cast.mover = m_passengerMover[figure];
        return cast;
    }
    const tbActorRef* refs[kFigureCount] = {&m_mom, &m_vuvavaruv, &m_advisor, &m_acolyteDeck};
    cast.actor = refs[figure]->Get();
    cast.anim = AnimOf(cast.actor);
    cast.mover = MoverOf(cast.actor);
    if (!cast.anim) cast.actor = nullptr;
    return cast;
}

bool AirshipHubScene::TakeOverPassenger(Figure figure, int32 crewRow) {
    if (m_passengerAnim[figure]) return true;
    RatRopeBalloon* rope = HubRope(m_shipRope);
    const int32 index = FindRopePassenger(HubBundle(crewRow));
    if (!rope || index < 0) return false;
    tbAnimComponent* anim = rope->GetRider(index).anim;
    if (!anim) return false;
    // The scene steps the walker itself, only while the rope (which owns the anim) stands.
    m_passengerAnim[figure] = anim;
    m_passengerMover[figure] = new tbActorComponent(nullptr, anim, nullptr);
    return true;
}

void AirshipHubScene::StepPassengerMovers(f32 dt) {
    if (!m_shipRope) {
        DropPassengerMovers();
        return;
    }
    for (tbActorComponent* mover : m_passengerMover) {
        if (mover) mover->Update(dt);
    }
}

void AirshipHubScene::DropPassengerMovers() {
    for (int32 i = 0; i < kFigureCount; ++i) {
        delete m_passengerMover[i];
        m_passengerMover[i] = nullptr;
        m_passengerAnim[i] = nullptr;
    }
}

// --- Helpers -----------------------------------------------------------------------------------

bool AirshipHubScene::LookUpRope(bool arrival) {
    if (m_shipRope) return false;
    tbEnv* env = GetEnv();
    m_shipRope.Set(env ? env->FindActorBySpawnName("ship_rope") : nullptr);
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (!rope) return false;
    if (!arrival) return true;
    rope->RequestState(kRopeState_Arrival);
    rope->Update(0.0f);
    g_sessionManager.ClearRopeBalloons();
    return true;
}

bool AirshipHubScene::FindDeckNpcs() {
    if (m_bardNpc) return false;
    m_bardNpc.Set(FindNpc("bard"));
    m_roosterNpc.Set(FindNpc("rooster"));
    return m_bardNpc.Get() != nullptr;
}

void AirshipHubScene::ReleaseLandedPassengers() {
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (!rope) return;
    for (int32 i = 0; i < rope->GetRiderCount(); ++i) {
        if (rope->GetRider(i).state == RopeRider::kLanded) ReleaseRopePassenger(i);
    }
}

void AirshipHubScene::DropPassenger(RatRopeBalloon* rope, int32 index, const tbVector3& point) {
    if (!rope || index < 0 || index >= rope->GetRiderCount()) return;
    RopeRider& rider = rope->GetRider(index);
    if (rider.state == RopeRider::kAttached) LevelObjectUtil::PlaySound(&m_sound, kSound_Drop);
    rider.state = RopeRider::kJumping;
    rope->SetPassengerPosition(index, point.x, point.y, point.z);
    // The drop point is where the jump heads: the rope launches the passenger along it.
    rope->SetRiderVelocity(index, point);
}

void AirshipHubScene::BreakPieces(int32 maximum) { ForEachHolePiece(maximum, &AirshipBrokenPF::Break); }

void AirshipHubScene::RestorePieces(int32 maximum) { ForEachHolePiece(maximum, &AirshipBrokenPF::Restore); }

void AirshipHubScene::ForEachHolePiece(int32 maximum, void (AirshipBrokenPF::*op)()) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* pieces[kMaxPieces];
    const uint32 count = env->FindActorsByType(uint32(maximum), pieces, AirshipBrokenPF::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* piece = dynamic_cast<AirshipBrokenPF*>(pieces[i]);
        if (piece && piece->GetHoleIndex() == 0) (piece->*op)();
    }
}

void AirshipHubScene::SaveAndSettle(bool giveControl) {
    g_saveManager.Save(true);
    if (giveControl) HubControl(true);
    m_state.SetState(kState_Settled);
}

// --- Enter bodies ------------------------------------------------------------------------------

void AirshipHubScene::OnEnterState() {
    const int32 state = m_state.GetState();
    tbEnv* env = GetEnv();
    switch (state) {
        case kState_Settled: EnterSettled(); break;
        case kState_ArrivalOnDeck:
        case kState_Attack: EnterArrival(); break;
        case kState_ShipIntro: EnterShipIntro(); break;
        case kState_MomIntro:
            HubControl(false);
            HubSay("airShipMomIntro_01");
            FaceRopePassengersLeft();
            TakeOverPassenger(kFigure_Mom, AirshipCrewTable::kRow_Mom);
            break;
        case kState_VuvavaruvAboard: EnterVuvavaruvAboard(); break;
        case kState_AcolyteAboard: EnterAcolyteAboard(); break;
        case kState_TubRises: EnterTubRises(); break;
        case kState_TubSpeaks: HubSay("NPC_vevavuzuZovaShip_01"); break;
        case kState_HawfelAboard: EnterHawfelAboard(); break;
        case kState_WarRoomVuvavaruv: EnterWarRoomVuvavaruv(); break;
        case kState_WarRoomVevavuzu: EnterWarRoomVevavuzu(); break;
        case kState_WarRoomVevavuzuSecond:
            OpenWarRoom(kEncounter_WarRoomVevavuzu);
            m_closeDone = 0;
            HubSay("WarRoomDiscover_Vevavuzu_01");
            break;
        case kState_WarRoomHawfel:
            OpenWarRoom(kEncounter_WarRoomHawfel);
            m_hawfelPhase = 0;
            HubSay("WarRoomDiscover_Hawfel_01");
            break;
        case kState_HatShop:
            HubControl(false);
            HubSay("Hat_ShopIntro_01");
            FaceRopePassengersLeft();
            break;
        case kState_Reveal:
            if (m_revealIndex >= kReveal_Vuvavaruv && m_revealIndex <= kReveal_Hesmalin) {
                HubSay(kRevealKeys[m_revealIndex]);
            }
            break;
        case kState_RevealWrapUp:
            CrewIdle();
            m_state.SetState(kState_HesmalinView);
            break;
        case kState_HesmalinView:
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
            break;
        case kState_AttackAlert:
            HubSay("WarRoomWamsel_01");
            g_sessionManager.SetAirshipScenePlayed(1);
            break;
        case kState_BattleStations: EnterBattleStations(); break;
        case kState_Boss: EnterCaptainBoards(env); break;
        case kState_SeenOff: EnterSeenOff(env); break;
        case kState_SkiffArrival: EnterSkiffArrival(env); break;
        case kState_Rescued: g_sessionManager.SetAirshipScenePlayed(1); break;
        default: break;
    }
}

void AirshipHubScene::EnterSettled() {
    s_introSceneActive = 0;
    HubControl(true);
    tbPhysicsComponentBox2D::SetPlatformContactMask(tbPhysicsComponentBox2D::kDefaultPlatformContactMask);
}

void AirshipHubScene::EnterShipIntro() {
    m_dialogueStarted = 0;
    HubControl(false);
    g_saveSlot.uHubFlags |= kHub_ShipIntro;
    // The intro runs with every relic free and the layers' wobble kept: the other modifiers of
    // the first two modifier words go.
    g_sessionManager.SetFlagWord(kShipIntroClearedWord_First, 0u);
    g_sessionManager.SetFlagWord(kShipIntroClearedWord_Second, 0u);
    g_sessionManager.SetFlag(SubWeaponUtil::kFlag_FreeRelics, true);
    g_sessionManager.SetFlag(gkLayerSwap::kPermanentWobbleFlag, true);
}

void AirshipHubScene::EnterHawfelAboard() {
    HubControl(false);
    g_saveSlot.uDialogueFlags |= kDialogue_Hawfel;
    // With the hawfel aboard only the sorceress is left to reveal; his banner shows him won.
    m_revealIndex = kReveal_Hesmalin;
    m_winDone = 1;
    SetBannerState(kReveal_Hawfel, true);
}

void AirshipHubScene::OpenWarRoom(uint32 encounterFlag) {
    g_saveSlot.uMapEncounterFlags |= encounterFlag;
    ReleaseRopePassenger(-1);
    HubControl(false);
}

void AirshipHubScene::EnterWarRoomVuvavaruv() {
    OpenWarRoom(kEncounter_WarRoomVuvavaruv);
    g_saveSlot.uHubFlags |= kHub_ShipIntro | kHub_MomIntro;
    HubSay("WarRoomDiscover_Vuvavaruv_01_mom");
}

void AirshipHubScene::EnterWarRoomVevavuzu() {
    HubControl(false);
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    vuvavaruv.Play("ruzeze");
    vuvavaruv.Face(false);
    vuvavaruv.SetPosition(vuvavaruv.Position() + kWarRoomVuvavaruvStep);
}

void AirshipHubScene::EnterArrival() {
    m_passengerStep[0] = m_passengerStep[1] = 0;
    m_throwing = 0;
    m_takenOver = 0;
    m_hatKnightFrame = -1;
    HubPauseAllowed(false);
}

void AirshipHubScene::EnterVuvavaruvAboard() {
    HubControl(false);
    HubSay("KP_ShipIntro_01");
    g_saveSlot.uDialogueFlags |= kDialogue_Vuvavaruv;
    FaceRopePassengersLeft();
    if (TakeOverPassenger(kFigure_Vuvavaruv, AirshipCrewTable::kRow_Vuvavaruv))
        GetCast(kFigure_Vuvavaruv).Play("idleHappy");
    m_wrapUpTimer = kWrapUpTime;
    m_roosterTimer = m_bardTimer = m_laughTimer = 0.0f;
    m_revealIndex = kReveal_Vevavuzu;
    m_surprisedBows = 0;
    FindDeckNpcs();
    tbActor* bard = m_bardNpc.Get();
    if (!bard) return;
    for (tbActor* npc : {bard, m_roosterNpc.Get()}) {
        if (!npc) continue;
        HubPlay(AnimOf(npc), "surprised");
        npc->FaceRight();
    }
}

void AirshipHubScene::EnterAcolyteAboard() {
    HubControl(false);
    g_saveSlot.uDialogueFlags |= kDialogue_Acolyte;
    HubSay("TG_ShipIntro_01");
    m_revealIndex = kReveal_Hawfel;
    FindDeckNpcs();
    HubPlay(AnimOf(m_bardNpc.Get()), "idleThoughtful");
    HubPlay(AnimOf(m_roosterNpc.Get()), "scratchChin");
    m_wrapUpTimer = kWrapUpTime;
}

void AirshipHubScene::EnterTubRises() {
    m_riseTween.m_begin = 0.0f;
    m_riseTween.m_change = 1.0f;
    m_riseTween.Start(kTweenCurve_InOutQuad, kRiseSeconds);
    m_winchOffset = 0.0f;
    m_winchSpeed = 0.0f;
    m_winchDone = 0;
    m_riseFrom = 0.0f;
    m_riseTo = kTubRiseStep;
    m_riseStep = 0;
    m_risePause = 0.0f;
    HubControl(false);
    PlayerUtil::RequestStateAllActive(kPlayerState_Watch);
    if (g_sessionManager.GetDevSceneSelector() == kDevSelect_Tub) g_sessionManager.SetDevSceneSelector(0);
}

void AirshipHubScene::EnterBattleStations() {
    HubControl(true);
    BreakPieces(kMaxBrokenAtOnce);
    if (RatRopeBalloon* rope = HubRope(m_shipRope)) rope->RequestState(kRopeState_Snaps);
    g_sessionManager.SetAirshipScenePlayed(1);
    const bool noContact = g_sessionManager.IsFlagSet(kModifier_NoPlatformContact);
    tbPhysicsComponentBox2D::SetPlatformContactMask(noContact ? 0u
                                                              : tbPhysicsComponentBox2D::kDefaultPlatformContactMask);
}

void AirshipHubScene::EnterCaptainBoards(tbEnv* env) {
    // The sky galleon's captain comes aboard at his mark.
    constexpr int32 kSkyGalleonBossType = 49;
    tbActor* boss =
        env ? EntityFactory::Create(env, nullptr, kSkyGalleonBossType, Marker("wamsel_spawn"), tbVector3(), 0.0f, 0, 1)
            : nullptr;
    if (boss) env->AddActor(boss);
    g_sessionManager.SetAirshipScenePlayed(1);
}

void AirshipHubScene::EnterSeenOff(tbEnv* env) {
    HubControl(false);
    PlayerUtil::SetVisibleAllActive(false);
    PlayerUtil::RequestStateAllActive(kPlayerState_Hidden);
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        const tbVector3 boat = Marker("boat_idle");
        camera->SetPosition(boat);
        camera->SetDesiredPosition(boat);
    }
    g_saveSlot.uDialogueFlags |= kDialogue_SeenOff;
    g_saveSlot.uMapEncounterFlags |= kEncounter_SeenOff;
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
    g_sessionManager.SetAirshipScenePlayed(1);
    tbPhysicsComponentBox2D::SetPlatformContactMask(tbPhysicsComponentBox2D::kDefaultPlatformContactMask);
}

void AirshipHubScene::EnterSkiffArrival(tbEnv* env) {
    PlayerUtil::SetVisibleAllActive(true);
    PlayerUtil::FaceAllActiveLeft();
    const tbVector3 flyIn = Marker("player_flyin");
    PlayerUtil::SetPositionAllActive(flyIn.x, flyIn.y + 1.41f, flyIn.z, 1.5f, 0);
    const tbShape view = HubView(env);
    const tbVector3 hi = view.GetMax();
    m_rideSkiffSlot = SpawnSkiff(3, hi.x + 8.0f, hi.y - 9.6f, 15.0f, -16.0f);
    m_roosterSkiffSlot = SpawnSkiff(2, hi.x + 24.0f, hi.y - 16.0f, 15.0f, -24.0f);
    PlayerUtil::SetSpriteDepthAllActive(13.0f);
    m_roosterSkiffStep = 1;
    m_skiffRooster.Set(nullptr);
    g_sessionManager.SetAirshipScenePlayed(1);
    tbPhysicsComponentBox2D::SetPlatformContactMask(tbPhysicsComponentBox2D::kDefaultPlatformContactMask);
}

// --- Per frame ---------------------------------------------------------------------------------

void AirshipHubScene::UpdateState() {
    if (m_bare) return;
    const f32 dt = m_state.GetDeltaTime();
    StepPassengerMovers(dt);
    // The crew's upkeep and the traffic.
    UpdateCrew();
    UpdateSkiffs();
    UpdateCannonballs();
    UpdateTraffic();
    // The walk to the table.
    UpdateWalkToTable();
    // The rooster who jumps off his skiff.
    UpdateRoosterSkiff();
    // The card statue appears once its card is won.
    if (!s_airborne && m_statueCardPending && (g_saveSlot.uDialogueFlags & kDialogue_StatueCard)) {
        m_statueCardPending = 0;
        SetLayerShown("PF_BG0_STATUE_CARD", true);
    }
    // The state's body.
    const int32 state = m_state.GetState();
    const tbVector3 table = Marker("table_center");
    switch (state) {
        case kState_ArrivalOnDeck: UpdateArrival(false); break;
        case kState_Attack: UpdateArrival(true); break;
        case kState_ShipIntro:
        case kState_VuvavaruvAboard:
        case kState_AcolyteAboard: UpdateIntroduction(state); break;
        case kState_MomIntro: UpdateMomIntro(); break;
        case kState_TubRises: UpdateTubRise(); break;
        case kState_TubSpeaks:
            if (HubDialogueFinished()) {
                g_saveSlot.uDialogueFlags |= kDialogue_TubVisit;
                SaveAndSettle(true);
            }
            break;
        case kState_HawfelAboard: UpdateHawfelAboard(); break;
        case kState_WarRoomVuvavaruv:
            PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kViewEdgeInset);
            if (HubDialogueFinished()) {
                GetCast(kFigure_Mom).WalkBy(-kWalkAway, 12.0f, 1.5f);
                SaveAndSettle(true);
            }
            break;
        case kState_WarRoomVevavuzu: UpdateWarRoomVevavuzu(table); break;
        case kState_WarRoomVevavuzuSecond: UpdateWarRoomVevavuzuSecond(); break;
        case kState_WarRoomHawfel: UpdateWarRoomHawfel(); break;
        case kState_HatShop:
            if (HubDialogueFinished()) {
                ReleaseRopePassenger(-1);
                SaveAndSettle(true);
            }
            break;
        case kState_Reveal: UpdateReveal(); break;
        case kState_HesmalinView: UpdateHesmalinView(); break;
        case kState_AttackAlert:
            LookUpRope(false);
            ReleaseLandedPassengers();
            if (HubDialogueFinished()) m_state.SetState(kState_BattleStations);
            break;
        case kState_BattleStations: UpdateBattleStations(); break;
        case kState_SeenOff:
            if (!tbGameFlow::HasTransition()) m_state.SetState(kState_SkiffArrival);
            break;
        case kState_SkiffArrival: UpdateSkiffArrival(); break;
        case kState_Rescued:
            if (HubDialogueFinished()) {
                g_saveManager.Save(true);
                m_state.SetState(kState_Settled);
            }
            break;
        default: break;
    }
    // The hawfel burst runs on outside its own scene.
    if (state != kState_WarRoomHawfel && m_burstActive) UpdateHawfels(true);
    // The crew's startle, then its swap for the NPC figures.
    UpdateStartle();
    SwapCrewForNPCs();
}

void AirshipHubScene::UpdateMomIntro() {
    if (HubDialogueAtEnd()) {
        g_saveSlot.uHubFlags |= kHub_MomIntro | kHub_ShipIntro;
        ReleaseRopePassenger(-1);
        m_state.SetState(kState_Settled);
        g_saveManager.Save(true);
    }
}

void AirshipHubScene::UpdateHawfelAboard() {
    if (m_state.PassedTime(0.5f)) {
        for (int32 row : {5, 14}) HubPlay(m_crew[row] ? m_crewAnim[row] : nullptr, "idleBasic", -1, 0.25f);
        HubPlay(AnimOf(m_roosterNpc.Get()), "idle");
        HubPlay(AnimOf(m_bardNpc.Get()), "idle");
        m_revealIndex = kReveal_Hesmalin;
        m_state.SetState(kState_Reveal);
    }
}

void AirshipHubScene::UpdateWarRoomVevavuzu(const tbVector3& table) {
    if (!m_bardNpc && FindDeckNpcs()) {
        for (tbActor* npc : {m_bardNpc.Get(), m_roosterNpc.Get()}) {
            if (tbAnimComponent* anim = AnimOf(npc)) anim->SetVisible(false);
        }
    }
    if (LookUpRope(false)) {
        RatRopeBalloon* rope = HubRope(m_shipRope);
        rope->SetMotion(tbVector3(0.0f, -8.0f, 0.0f));
        rope->RequestState(kRopeState_Arrival);
        rope->SetHoldFlag(0);
        rope->Update(0.0f);
        g_sessionManager.ClearRopeBalloons();
    }
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    const Cast mom = GetCast(kFigure_Mom);
    if (HubLineIs("smile")) {
        vuvavaruv.Play("jumpDownLand");
        mom.Play("surprisedIdle");
    } else {
        mom.Play("idle");
    }
    if (vuvavaruv.anim) {
        tbVector3 offset = vuvavaruv.anim->GetOffset();
        offset.z = vuvavaruv.IsPlaying("ruzeze") && vuvavaruv.anim->GetFrame() == 3 ? 2.8f : 0.8f;
        vuvavaruv.anim->SetOffset(offset);
    }
    if (m_state.PassedTime(0.4f)) HubSay("WarRoomDiscover_Vevavuzu_MP_01");
    if (m_state.GetTimeInState() > 0.4f && HubDialogueFinished()) {
        struct Arrival {
            tbActorRef* deck;
            int32 row;
            f32 dx, rate, speed;
            tbActor* npc;
        };
        const Arrival arrivals[] = {
            {&m_roosterDeck, AirshipCrewTable::kRow_Rooster, -20.0f, 1.25f, 10.0f, m_roosterNpc.Get()},
            {&m_bardDeck, AirshipCrewTable::kRow_Bard, -26.0f, 1.0f, 8.0f, m_bardNpc.Get()},
        };
        for (const Arrival& a : arrivals) {
            tbActorComponent* mover = nullptr;
            tbActor* deck = SpawnDeckActor(tbVector3(table.x + a.dx, table.y, table.z), HubBundle(a.row), kDeckDepth,
                                           nullptr, &mover);
            if (!deck) continue;
            deck->SetCullMode(kCull_Never);
            a.deck->Set(deck);
            HubPlay(AnimOf(a.npc), "idle ");
            if (!a.npc) continue;
            const tbVector3 to = a.npc->GetPosition();
            mover->SetSpeed(a.speed);
            mover->PlayAnim("walk", -1, a.rate);
            mover->MoveTo(to.x, deck->GetPosition().y, deck->GetPosition().z);
        }
        m_hubEvent = kHubEvent_VevavuzuSecond;
        if (RatRopeBalloon* rope = HubRope(m_shipRope)) rope->SetHoldFlag(1);
        m_state.SetState(kState_ArrivalOnDeck);
    }
}

void AirshipHubScene::UpdateWarRoomVevavuzuSecond() {
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kViewEdgeInset);
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    const Cast mom = GetCast(kFigure_Mom);
    const bool clapping = vuvavaruv.IsPlaying("clap");
    if (HubLineIs("close")) {
        if (!clapping && !m_closeDone) {
            m_closeDone = 1;
            vuvavaruv.Play("idleHappy");
            vuvavaruv.Face(false);
            vuvavaruv.WalkBy(3.2f, 9.0f, 1.0f);
            mom.Play("idleEmbarassed");
        } else if (!clapping) {
            mom.Play("idleWise");
        }
    } else if (clapping) {
        mom.Play("idle");
    }
    if (HubLineIs("snap")) {
        mom.Face(true);
        mom.Play("idle");
    }
    if (HubDialogueFinished()) {
        vuvavaruv.WalkBy(-kWalkAway, 12.0f, 1.5f);
        mom.WalkBy(-kWalkAway, 12.0f, 1.5f);
        SaveAndSettle(true);
    }
}

void AirshipHubScene::UpdateHesmalinView() {
    if (m_state.PassedTime(1.0f)) HubSay("WarRoomReveal_HesmalinView_01");
    if (m_state.GetTimeInState() > 1.0f && HubDialogueAtEnd()) {
        CrewWalkOff();
        g_saveManager.Save(true);
        m_state.SetState(kState_Settled);
    }
}

void AirshipHubScene::UpdateBattleStations() {
    LookUpRope(false);
    ReleaseLandedPassengers();
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (rope && !rope->IsReleasing() && rope->GetState() != kRopeState_Hidden) rope->RequestState(kRopeState_Hidden);
    tbVector3 mark = Marker("wamsel_spawn");
    mark.z = 0.0f;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsUsingBoundsOverride() && camera->IsPointInBoundsOverride(mark)) HubControl(false);
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->GetSpawnBox().ContainsPoint(mark)) m_state.SetState(kState_Boss);
}

void AirshipHubScene::UpdateSkiffArrival() {
    HubControl(false);
    const bool riding = m_rideSkiffSlot >= 0 && m_skiffs[m_rideSkiffSlot].anim;
    const TrafficSlot& skiff = m_skiffs[riding ? m_rideSkiffSlot : 0];
    const tbVector3 ride(skiff.x - 1.3f, skiff.y + 0.5f, 0.0f);
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(1.0f)) PlayerUtil::RequestStateAllActive(kPlayerState_Riding);
    if (t <= 1.0f) {
        if (riding) PlayerUtil::SetPositionAllActive(ride.x, ride.y, ride.z, 0.0f, 0);
    } else {
        tbVector3 centre;
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewCentre(&centre);
        if (PlayerUtil::WalkActivePlayersTo(centre.x + 1.6f)) PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::SetSpriteDepthAllActive(13.0f - 13.0f * m_state.GetProgress(0.5f, 1.0f));
    }
    if (m_state.PassedTime(1.5f)) HubSay("propellerShipSaved_01");
    if (t > 1.5f) {
        PlayerUtil::SetSpriteDepthAllActive(0.0f);
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Rescued);
    }
}

void AirshipHubScene::UpdateWalkToTable() {
    m_reachedTable = 0;
    if (!m_walkToTable) return;
    const bool arrived = PlayerUtil::WalkActivePlayersTo(Marker("table_center").x);
    if (m_state.GetState() == kState_Settled || arrived) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_walkToTable = 0;
        m_reachedTable = arrived ? 1 : 0;
    }
}

// --- The arrivals ------------------------------------------------------------------------------

void AirshipHubScene::UpdateArrival(bool inFlight) {
    // The bard and the rooster stay out of sight while they still ride the rope.
    if (!m_bardNpc && FindDeckNpcs()) {
        m_bardRegistered = g_sessionManager.FindRopeBalloon(HubBundle(AirshipCrewTable::kRow_Bard)) >= 0;
        m_roosterRegistered = g_sessionManager.FindRopeBalloon(HubBundle(AirshipCrewTable::kRow_Rooster)) >= 0;
        const bool hideAll = m_hubEvent == kHubEvent_WarRoomHawfel;
        tbAnimComponent* bard = AnimOf(m_bardNpc.Get());
        tbAnimComponent* rooster = AnimOf(m_roosterNpc.Get());
        if (bard && (m_bardRegistered || hideAll)) bard->SetVisible(false);
        if (rooster && (m_roosterRegistered || hideAll)) rooster->SetVisible(false);
        if (m_hubEvent == 6 || m_hubEvent == 10 || m_hubEvent == 11 || m_hubEvent == 12) {
            if (tbActor* r = m_roosterNpc.Get()) r->FaceTowardX(m_bardNpc.Get()->GetPosition().x);
        }
    }
    // The pelmek joins the crew as the advisor while he still hangs on.
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (rope && !m_advisor && !m_passengerAnim[kFigure_Advisor]) {
        const int32 i = FindRopePassenger(HubBundle(AirshipCrewTable::kRow_Advisor));
        if (i >= 0 && rope->GetRider(i).state == RopeRider::kAttached &&
            TakeOverPassenger(kFigure_Advisor, AirshipCrewTable::kRow_Advisor)) {
            rope->GetRider(i).usesExitDoor = 0;
        }
    }
    switch (m_hubEvent) {
        case 4:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
        case 13:
            if (m_passengerStep[0] == -1) m_walkToTable = 1;
            break;
        default: break;
    }
    if (m_hubEvent == 7 && rope && !m_acolyteDeck && !m_passengerAnim[kFigure_Acolyte]) {
        const int32 i = FindRopePassenger(HubBundle(AirshipCrewTable::kRow_Acolyte));
        if (i >= 0 && rope->GetRider(i).state == RopeRider::kLanded &&
            TakeOverPassenger(kFigure_Acolyte, AirshipCrewTable::kRow_Acolyte)) {
            rope->GetRider(i).state = RopeRider::kHub;
            const Cast acolyte = GetCast(kFigure_Acolyte);
            acolyte.Play("walk");
            const tbVector3 p = acolyte.Position();
            acolyte.mover->MoveTo(Marker("table_center").x - 4.0f, p.y, p.z);
        }
    }
    if (m_hubEvent == kHubEvent_VevavuzuSecond) UpdateCrownThrow();
    if (m_hubEvent == kHubEvent_WarRoomHawfel) UpdateHawfels(false);
    if (!inFlight) LookUpRope(true);
    UpdateRopeDrop();
    if (inFlight) {
        if (m_state.PassedTime(0.01f)) RestorePieces(kMaxPieces);
        rope = HubRope(m_shipRope);
        if (m_state.PassedTime(0.6f) && rope) {
            SpawnCannonball(0, rope->GetPosition().x, HubView(GetEnv()).GetMin().y - 3.2f, 15.0f, 15.0f);
        }
        if (m_state.PassedTime(1.2f)) {
            LevelObjectUtil::ShakeCamera(GetEnv(), 23.0f, 0.6f);
            if (m_cannonballs[0].anim) m_cannonballs[0].depth = 0.0f;
            BreakPieces(kMaxBrokenAtOnce);
            if (rope) rope->RequestState(kRopeState_Snaps);
            DropRemainingInFlight();
        }
        if (m_state.GetTimeInState() > 1.2f) {
            if (!m_takenOver) {
                m_takenOver = 1;
                HubControl(false);
                PlayerUtil::RequestStateAllActive(kPlayerState_Scene);
            }
            ReleaseLandedPassengers();
        }
    }
    const f32 settle = inFlight ? 1.5f : 1.0f;
    const bool standing = PlayerUtil::AllActiveOnGround() && m_state.GetTimeInState() > settle;
    if (standing || PlayerUtil::FindActivePlayerInState(kPlayerState_Caught)) {
        HubPauseAllowed(true);
        m_state.SetState(m_hubEvent);
    }
}

void AirshipHubScene::UpdateRopeDrop() {
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (!rope) return;
    RatRopeBalloon* lists[2] = {rope, rope->GetCompanion()};
    const int32 hatKnight =
        g_sessionManager.GetHatRopeFlag() == 1 ? FindRopePassenger(HubBundle(AirshipCrewTable::kRow_HatKnight)) : -1;
    for (int32 list = 0; list < 2; ++list) {
        RatRopeBalloon* r = lists[list];
        int32& k = m_passengerStep[list];
        if (!r || k < 0) continue;
        const int32 n = r->GetRiderCount();
        if (m_state.GetTimeInState() < GetRopeDropTime(k, n)) continue;
        if (k >= n) {
            if (list == 0) {
                HubControl(false);
                PlayerUtil::RequestStateAllActive(kPlayerState_Scene);
            }
            k = -1;
            continue;
        }
        const int32 index = n - k - 1;
        if (list == 0 && index == hatKnight) {
            if (tbAnimComponent* anim = r->GetRider(index).anim) anim->PlaySequence("hangOnThrow", 1, 1.0f, true);
            m_throwing = 1;
        } else {
            DropPassenger(r, index, tbVector3(2.5f * f32(index) - 12.0f, 12.0f * f32(index) + 20.0f, 0.0f));
        }
        ++k;
    }
    if (m_throwing) UpdateHatKnightThrow();
    if (m_state.GetTimeInState() > 1.0f && (m_hubEvent == kHubEvent_Free || m_hubEvent == kHubEvent_Intro))
        ReleaseLandedPassengers();
}

void AirshipHubScene::UpdateHatKnightThrow() {
    RatRopeBalloon* rope = HubRope(m_shipRope);
    const int32 i = FindRopePassenger(HubBundle(AirshipCrewTable::kRow_HatKnight));
    if (!rope || i < 0) return;
    RopeRider& rider = rope->GetRider(i);
    tbAnimComponent* anim = rider.anim;
    const bool hanging = rider.state == RopeRider::kAttached;
    const int32 frame = anim ? anim->GetFrame() : -1;
    const bool frameChanged = hanging && m_hatKnightFrame >= 0 && frame != m_hatKnightFrame;
    m_hatKnightFrame = frame;
    rope->SetThrown(true, frameChanged ? tbVector3(0.0f, 1.6f, 0.0f) : tbVector3());
    if (hanging && anim && anim->HasFinished("hangOnThrow"))
        DropPassenger(rope, i, tbVector3(2.5f * f32(i) - 12.0f, 12.0f * f32(i) + 20.0f, 0.0f));
}

void AirshipHubScene::DropRemainingInFlight() {
    RatRopeBalloon* rope = HubRope(m_shipRope);
    if (!rope) return;
    RatRopeBalloon* lists[2] = {rope, rope->GetCompanion()};
    for (int32 list = 0; list < 2; ++list) {
        RatRopeBalloon* r = lists[list];
        int32& k = m_passengerStep[list];
        if (!r || k < 0) continue;
        for (int32 index = r->GetRiderCount() - k - 1; index >= 0; --index)
            DropPassenger(r, index, tbVector3(2.5f * f32(index) - 18.0f, 12.0f * f32(index) + 25.0f, 0.0f));
        k = -1;
        if (list == 0 && !m_takenOver) {
            m_takenOver = 1;
            HubControl(false);
            PlayerUtil::RequestStateAllActive(kPlayerState_Scene);
        }
    }
}

void AirshipHubScene::UpdateCrownThrow() {
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    const Cast mom = GetCast(kFigure_Mom);
    tbEnv* env = GetEnv();
    if (m_state.PassedTime(0.4f) && vuvavaruv) {
        LevelObjectUtil::PlaySound(&m_sound, kSound_CrownThrow);
        const tbVector3 at = vuvavaruv.Position();
        if (env) env->AddActor(new AnimEffect(env, at + tbVector3(0.0f, 5.0f, 0.0f), kExclamationEffect, false));
        m_crownVelocity = tbPhysicsUtils::ComputeLaunchVelocity(at, at + tbVector3(-1.8f, 0.0f, 0.0f), kLaunchGravity,
                                                                kLaunchUpSpeed, false);
        vuvavaruv.Play("jump");
        tbVector3 node = vuvavaruv.anim->GetNodePosition("crown");
        node.x = -node.x;
        const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
        const f32 side = camera && camera->GetPosition().x < at.x ? -15.0f : 15.0f;
        tbVector3 from = at + node;
        from.z = -0.6f;
        if (env)
            env->AddActor(new DoroDoduzuCrown(env, from, tbVector3(side, 28.0f, 0.0f), DoroDoduzu::kPalette, false));
        tbVector3 offset = vuvavaruv.anim->GetOffset();
        offset.z = kDeckDepth;
        vuvavaruv.anim->SetOffset(offset);
        m_crownFalling = 1;
    }
    if (m_state.PassedTime(0.5f) && mom) {
        mom.Face(false);
        if (env)
            env->AddActor(new AnimEffect(env, mom.Position() + tbVector3(0.0f, 5.0f, 0.0f), kExclamationEffect, false));
    }
    if (!m_crownFalling || !vuvavaruv) return;
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 p = vuvavaruv.Position();
    m_crownVelocity.y += 0.5f * kLaunchGravity * dt;
    p = p + m_crownVelocity * dt;
    m_crownVelocity.y += 0.5f * kLaunchGravity * dt;
    const f32 floor = mom ? mom.Position().y : p.y;
    if (p.y <= floor && m_crownVelocity.y < 0.0f) {
        p.y = floor;
        vuvavaruv.Play("idle");
        vuvavaruv.Face(false);
        m_crownVelocity = tbVector3();
        m_crownFalling = 0;
    }
    vuvavaruv.SetPosition(p);
}

// --- Introductions -----------------------------------------------------------------------------

void AirshipHubScene::UpdateShipIntro(tbAnimComponent* bardAnim, tbAnimComponent* roosterAnim) {
    if (m_state.PassedTime(0.5f)) {
        HubSay("airShipIntro_01");
        m_dialogueStarted = 1;
    }
    FaceSpeaker();
    RatRopeBalloon* rope = HubRope(m_shipRope);
    for (int32 i = 0; rope && i < rope->GetRiderCount(); ++i) {
        RopeRider& rider = rope->GetRider(i);
        if (rider.anim) rider.anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        rider.state = RopeRider::kLeaving;
    }
    // The bard and the rooster walk off the rope into their own places.
    struct Arrival {
        int32 row;
        tbAnimComponent* npc;
        const char* sequence;
        uint8* shown;
    };
    const Arrival arrivals[] = {{AirshipCrewTable::kRow_Bard, bardAnim, "idleThoughtful", &m_bardShown},
                                {AirshipCrewTable::kRow_Rooster, roosterAnim, "cardHouse1", &m_roosterShown}};
    for (const Arrival& a : arrivals) {
        if (*a.shown) continue;
        const int32 i = FindRopePassenger(HubBundle(a.row));
        tbAnimComponent* passenger = rope && i >= 0 ? rope->GetRider(i).anim : nullptr;
        if (!a.npc) {
            *a.shown = 1;
        } else if (!passenger) {
            // Nobody rides in for that seat: the NPC stands there as it is.
            a.npc->SetVisible(true);
            *a.shown = 1;
        } else if (passenger->GetPosition().x <= a.npc->GetPosition().x) {
            passenger->SetVisible(false);
            a.npc->SetVisible(true);
            a.npc->PlaySequence(a.sequence, -1, 1.0f, false);
            *a.shown = 1;
        }
    }
    const bool arrived = PlayerUtil::WalkActivePlayersTo(Marker("table_center").x);
    if (HubDialogueAtEnd() && m_dialogueStarted && arrived && m_bardShown && m_roosterShown) {
        m_revealIndex = kReveal_Vuvavaruv;
        m_state.SetState(kState_Reveal);
    }
}

void AirshipHubScene::UpdateVuvavaruvAboard(tbActor* bard, tbActor* rooster, tbAnimComponent* bardAnim,
                                            tbAnimComponent* roosterAnim, const f32 dt) {
    if (!bard) {
        WrapUpIntroduction(dt, true);
        return;
    }
    if (m_state.PassedTime(0.4f)) HubPlay(bardAnim, "surprisedBowIntro", 1);
    if (m_state.PassedTime(0.5f)) {
        HubPlay(roosterAnim, "surprisedBowIntro", 1);
        if (rooster) rooster->SetPosition(rooster->GetPosition() + tbVector3(-0.8f, 0.0f, 0.0f));
    }
    if (m_reachedTable) {
        PlayerUtil::FaceAllActiveRight();
        PlayerUtil::PlayAnimAllActive("armsCrossed", -1, 1.0f, 0);
    }
    for (tbAnimComponent* anim : {bardAnim, roosterAnim}) {
        if (anim && anim->HasFinished("surprisedBowIntro")) HubPlay(anim, "surprisedBow");
    }
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    if (HubLineIs("friends")) {
        if (!(m_laughTimer > 0.0f)) {
            vuvavaruv.Play("idleLaughing");
            RatRopeBalloon* rope = HubRope(m_shipRope);
            const int32 i = FindRopePassenger(HubBundle(AirshipCrewTable::kRow_Vuvavaruv));
            if (rope && i >= 0) rope->GetRider(i).state = RopeRider::kHub;
        }
        m_roosterTimer = 0.1f;
        m_bardTimer = 0.2f;
        m_laughTimer = 0.1f;
    }
    if (m_laughTimer > 0.0f && vuvavaruv.IsPlaying("idleLaughing") && vuvavaruv.anim->GetSequenceTime() > 3.0f)
        vuvavaruv.Play("idleHappy");
    if (m_roosterTimer > 0.0f) {
        m_roosterTimer -= dt;
        if (m_roosterTimer <= 0.0f) {
            HubPlay(roosterAnim, "idle");
            if (!m_walkToTable) PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
        }
    }
    if (m_bardTimer > 0.0f) {
        m_bardTimer -= dt;
        if (m_bardTimer <= 0.0f) HubPlay(bardAnim, "idle");
    }
    if (HubLineIs("TriggerRevealWin") && !m_winDone) {
        vuvavaruv.Play("idleHappy");
        CrewCelebrate();
        if (rooster) rooster->FaceLeft();
    }
    WrapUpIntroduction(dt, true);
}

void AirshipHubScene::UpdateIntroduction(int32 state) {
    tbActor* bard = m_bardNpc.Get();
    tbActor* rooster = m_roosterNpc.Get();
    tbAnimComponent* bardAnim = AnimOf(bard);
    tbAnimComponent* roosterAnim = AnimOf(rooster);
    const f32 dt = m_state.GetDeltaTime();
    if (state == kState_ShipIntro) {
        UpdateShipIntro(bardAnim, roosterAnim);
        return;
    }
    if (state == kState_VuvavaruvAboard) {
        UpdateVuvavaruvAboard(bard, rooster, bardAnim, roosterAnim, dt);
        return;
    }
    // The acolyte.
    const Cast acolyte = GetCast(kFigure_Acolyte);
    if (acolyte.mover && acolyte.mover->IsStopped() && !acolyte.IsPlaying("idleBasic")) acolyte.Play("idleBasic");
    if (HubLineIs("TriggerRevealWin") && !m_winDone) {
        PlayerUtil::FaceAllActiveRight();
        CrewCelebrate();
        HubPlay(roosterAnim, "wave");
        HubPlay(bardAnim, "music2");
    }
    WrapUpIntroduction(dt, false);
}

void AirshipHubScene::WrapUpIntroduction(f32 dt, bool vuvavaruv) {
    if (!HubDialogueAtEnd()) return;
    m_wrapUpTimer -= dt;
    if (m_wrapUpTimer <= kWrapUpWinAt && !m_winDone) {
        m_winDone = 1;
        SetBannerState(m_revealIndex - 1, true);
    }
    if (m_wrapUpTimer > 0.0f) return;
    tbActor* rooster = m_roosterNpc.Get();
    if (vuvavaruv) {
        if (!m_walkToTable) PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
        HubPlay(AnimOf(rooster), "idle");
        HubPlay(AnimOf(m_bardNpc.Get()), "idle");
        PlayerUtil::FaceAllActiveLeft();
        if (rooster) rooster->FaceLeft();
        CrewWalkOff();
    } else {
        if (g_airshipCrewHooks.bardWarRoomSeat) g_airshipCrewHooks.bardWarRoomSeat(m_bardNpc.Get());
        CrewWalkOff();
        if (g_airshipCrewHooks.roosterWarRoomPose) g_airshipCrewHooks.roosterWarRoomPose(rooster);
    }
    m_state.SetState(kState_Reveal);
}

// --- The tub, the reveal and the hawfel's war room ---------------------------------------------

void AirshipHubScene::UpdateTubRise() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_risePause > 0.0f) {
        m_risePause -= dt;
        m_winchSpeed = 0.0f;
        return;
    }
    m_riseTween.Update(dt);
    const f32 value = m_riseTween.m_value;
    m_winchSpeed = (value - m_riseTween.m_previousValue) * (m_riseTo - m_riseFrom) * 11.0f;
    if (m_riseStep >= 1) m_winchOffset = m_riseFrom + (m_riseTo - m_riseFrom) * value;
    if (!m_riseTween.IsDone()) return;
    ++m_riseStep;
    if (m_riseStep < kRiseSteps) {
        GetRiseStep(m_riseStep, &m_riseFrom, &m_riseTo);
        m_riseTween.Start(kTweenCurve_InOutQuad, kRiseSeconds);
        m_risePause = kRisePause;
        return;
    }
    m_winchDone = 1;
    m_state.SetState(kState_TubSpeaks);
}

void AirshipHubScene::UpdateReveal() {
    FaceSpeaker();
    const int32 index = m_revealIndex;
    tbAnimComponent* rooster = AnimOf(m_roosterNpc.Get());
    if (HubLineIs("faceRoosterScratch") && !m_unfoldDone) {
        m_unfoldDone = 1;
        SetBannerState(index, false);
    }
    if (HubLineIs("TriggerReveal") && !m_unfoldDone) {
        m_unfoldDone = 1;
        if (index == 2)
            PlayerUtil::FaceAllActiveLeft();
        else
            SetBannerState(index, false);
    }
    if (HubLineIs("TriggerRevealWin") && !m_winDone) {
        m_winDone = 1;
        SetBannerState(index - 1, true);
    }
    if (HubLineIs("TriggerWalk") || HubLineIs("allLeave")) CrewWalkOff();
    if (HubLineIs("TriggerCheer") && DialogueManager::GetInstance().GetRevealCount() > 40.0f) CrewCelebrate();
    if (HubLineIs("wave")) HubPlay(rooster, "wave");
    if (HubLineIs("cross")) HubPlay(rooster, "cross");
    if (HubLineIs("vevavuzuPlayer")) {
        if (tbAnimComponent* acolyte = AnimOf(m_acolyteDeck.Get())) acolyte->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    }
    if (HubLineIs("vevavuzuLeave")) {
        ReleaseLandedPassengers();
        if (g_airshipCrewHooks.roosterWarRoomPose) g_airshipCrewHooks.roosterWarRoomPose(m_roosterNpc.Get());
    }
    if (!HubDialogueAtEnd()) return;
    if (index == 1 && g_airshipCrewHooks.setBowDelay) {
        g_airshipCrewHooks.setBowDelay(m_bardNpc.Get(), 1.0f);
        g_airshipCrewHooks.setBowDelay(m_roosterNpc.Get(), 0.1f);
    }
    if (index > 0 && !m_winDone) SetBannerState(index - 1, true);
    if (index < 3 && !m_unfoldDone) SetBannerState(index, false);
    m_winDone = m_unfoldDone = 1;
    ReleaseRopePassenger(-1);
    if (index == 3) {
        HubPlay(rooster, "warRoom1");
        m_state.SetState(kState_RevealWrapUp);
        return;
    }
    CrewWalkOff();
    SaveAndSettle(true);
}

void AirshipHubScene::UpdateWarRoomHawfel() {
    const tbVector3 jump = Marker("jump_to_pos");
    if (PlayerUtil::WalkActivePlayersTo(jump.x + 5.2f)) PlayerUtil::FaceAllActiveRight();
    const f32 dt = m_state.GetDeltaTime();
    if (m_hawfelPhase == 0 && HubDialogueFinished()) m_hawfelPhase = 1;
    if (m_hawfelPhase == 1) {
        if (m_quakeTimer > 0.0f) {
            m_quakeTimer -= dt;
            UpdateHawfels(true);
            if (m_startleStep == 0) LevelObjectUtil::ShakeCamera(GetEnv(), 2.0f, 0.3f);
            if (m_quakeTimer <= 1.9f && m_startleStep == 0) {
                m_startleStep = 1;
                LevelObjectUtil::PlaySound(&m_sound, kSound_Quake);
                LevelObjectUtil::PlaySound(&m_sound, kSound_QuakeRumble, 0.7f);
                LevelObjectUtil::ShakeCamera(GetEnv(), 8.0f, 0.4f);
            }
        }
        if (m_quakeTimer <= 0.0f) {
            HubSay("WarRoomDiscover_Hawfel_02");
            m_hawfelPhase = 2;
        }
        return;
    }
    if (DialogueManager::GetInstance().IsRunning()) UpdateHawfels(false);
    if (m_hawfelPhase == 2 && HubDialogueFinished()) {
        if (tbActor* acolyte = m_acolyteDeck.Get()) {
            if (tbActorComponent* mover = MoverOf(acolyte)) {
                mover->PlayAnim("walk", -1, 1.5f);
                mover->MoveTo(acolyte->GetPosition().x - kWalkAway, acolyte->GetPosition().y, 0.0f);
            }
        }
        const std::pair<tbActorRef*, tbActor*> decks[] = {{&m_roosterDeck, m_roosterNpc.Get()},
                                                          {&m_bardDeck, m_bardNpc.Get()}};
        for (const auto& d : decks) {
            tbActor* deck = d.first->Get();
            tbActorComponent* mover = MoverOf(deck);
            if (!mover || !d.second) continue;
            mover->PlayAnim("walk", -1, 1.5f);
            mover->MoveTo(d.second->GetPosition().x, deck->GetPosition().y, deck->GetPosition().z);
        }
        if (!m_burstActive) UpdateHawfels(true);
        SaveAndSettle(true);
    }
}

// --- The sequences beside the states -----------------------------------------------------------

void AirshipHubScene::UpdateRoosterSkiff() {
    if (m_roosterSkiffStep == 0) return;
    tbEnv* env = GetEnv();
    const tbShape view = HubView(env);
    const tbVector3 lo = view.GetMin();
    tbActor* rooster = m_skiffRooster.Get();
    tbActorComponent* mover = MoverOf(rooster);
    if (m_roosterSkiffStep >= 2 && !rooster) {
        m_roosterSkiffStep = 0;
        return;
    }
    switch (m_roosterSkiffStep) {
        case 1: {
            if (m_roosterSkiffSlot < 0 || !m_skiffs[m_roosterSkiffSlot].anim) return;
            TrafficSlot& skiff = m_skiffs[m_roosterSkiffSlot];
            if (skiff.x > lo.x + 15.2f) return;
            skiff.anim->SetAnimResource("objects/flyingSkiffEmpty.anb");
            skiff.anim->PlaySequence("idle", -1, 1.0f, false);
            tbActorComponent* walker = nullptr;
            tbActor* actor = SpawnDeckActor(tbVector3(skiff.x - 1.3f, skiff.y + 0.5f, 0.0f),
                                            HubBundle(AirshipCrewTable::kRow_Rooster), 0.0f, nullptr, &walker);
            if (!actor) {
                m_roosterSkiffStep = 0;
                return;
            }
            actor->SetCullMode(kCull_OutsideActive);
            walker->SetGravity(kFallGravity);
            walker->PlayAnim("jumpRise", -1, 1.0f);
            walker->MoveTo(lo.x + 12.8f, actor->GetPosition().y, 0.0f);
            walker->SetVelocity(tbVector3(walker->GetVelocity().x, 8.0f, 0.0f));
            m_skiffRooster.Set(actor);
            m_roosterSkiffStep = 2;
            break;
        }
        case 2: {
            if (!mover) return;
            if (mover->GetVelocity().y < 0.0f) HubPlay(AnimOf(rooster), "jumpFall");
            tbVector3 p = rooster->GetPosition();
            if (p.y > lo.y + 3.2f) return;
            p.y = lo.y + 3.2f;
            rooster->SetPosition(p);
            HubPlay(AnimOf(rooster), "idle");
            mover->SetGravity(0.0f);
            mover->SetVelocity(tbVector3());
            mover->Stop();
            rooster->FaceRight();
            m_roosterSkiffStep = 3;
            break;
        }
        case 3:
            if (!mover || !HubDialogueFinished()) return;
            mover->PlayAnim("walk", -1, 1.0f);
            mover->MoveTo(lo.x - 6.4f, rooster->GetPosition().y, 0.0f);
            m_roosterSkiffStep = 4;
            break;
        default: break;
    }
}

void AirshipHubScene::UpdateStartle() {
    const Cast mom = GetCast(kFigure_Mom);
    const Cast vuvavaruv = GetCast(kFigure_Vuvavaruv);
    if (!mom || !vuvavaruv) return;
    const int32 state = m_state.GetState();
    const bool warRoom = state == kState_WarRoomHawfel;
    const f32 dt = m_state.GetDeltaTime();
    auto integrate = [&](f32 gravity) {
        tbVector3 p = vuvavaruv.Position();
        m_startleVelocity.y += 0.5f * gravity * dt;
        p = p + m_startleVelocity * dt;
        m_startleVelocity.y += 0.5f * gravity * dt;
        vuvavaruv.SetPosition(p);
        return p;
    };
    switch (m_startleStep) {
        case 0:
            if (!warRoom && m_burstActive) {
                vuvavaruv.Play("surprisedJump");
                m_startleStep = 1;
            }
            break;
        case 1:
            mom.Play("surprisedHold");
            vuvavaruv.Play("surprisedJump");
            vuvavaruv.Face(false);
            m_startleVelocity = tbPhysicsUtils::ComputeLaunchVelocity(vuvavaruv.Position(), mom.Position(),
                                                                      kLaunchGravity, kLaunchUpSpeed, false);
            m_startleStep = 2;
            break;
        case 2: {
            mom.Play("surprisedIdle");
            vuvavaruv.Play("surprisedJump");
            const tbVector3 p = integrate(kLaunchGravity);
            if (m_startleVelocity.y < 0.0f && p.y <= mom.Position().y + 0.3f) {
                mom.Play("surprisedCatch", 1);
                vuvavaruv.Play("surprisedCaught", 1);
                m_startleVelocity = tbVector3();
                m_startleStep = 3;
            }
            break;
        }
        case 3: {
            if (warRoom) PlayerUtil::FaceAllActiveLeft();
            if (!mom.IsPlaying("surprisedHold") && mom.anim->HasFinished("surprisedCatch")) {
                mom.Play("surprisedHold");
                vuvavaruv.Play("surprisedHeld");
            }
            const bool held = mom.IsPlaying("surprisedHold") && mom.anim->GetSequenceTime() > 0.5f;
            if (HubLineIs("down") || (!warRoom && held)) {
                m_startleVelocity = tbVector3(-5.0f, 3.0f, 0.0f);
                mom.Play("idle");
                vuvavaruv.Play("jumpDown");
                vuvavaruv.SetPosition(vuvavaruv.Position() + tbVector3(0.0f, 1.0f, 0.0f));
                m_startleStep = 4;
            }
            break;
        }
        case 4: {
            tbVector3 p = integrate(kFallGravity);
            const f32 floor = mom.Position().y;
            if (m_startleVelocity.y < 0.0f && p.y <= floor) {
                p.y = floor;
                vuvavaruv.SetPosition(p);
                vuvavaruv.Play("idle");
                m_startleVelocity = tbVector3();
                m_startleStep = 5;
            }
            break;
        }
        case 5:
            if (warRoom) break;
            mom.Face(true);
            vuvavaruv.Face(true);
            mom.WalkBy(-kWalkAway, 7.0f, 1.5f);
            vuvavaruv.WalkBy(-kWalkAway, 12.0f, 1.5f);
            m_startleStep = 6;
            break;
        default: break;
    }
}
