#include "npc/CurioNPC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "menus/TitleBanner.h"
#include "npc/NPCComponent.h"
#include "objects/AnimTile.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/ItemPickup.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "math/tbShape.h"
#include "pickups/HealthOrb.h"
#include "player/Player.h"
#include "world/tbGameCamera.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kCurioMarkerPrefix = "cc";
constexpr const char* kCurioBrideBundle = "NPCs/skullBride.anb";
constexpr const char* kCurioSkullLayer = "skulls1";
constexpr int32 kCurioDecorType = 46;
constexpr int32 kCurioMaxFound = 20;
constexpr uint32 kCurioLowProgress = 0xFFF;
constexpr int32 kCurioGoldWordByte = 2;
constexpr int32 kCurioActiveWordByte = 6;
constexpr int32 kCurioGoldPaidByte = 21;
constexpr int32 kCurioGoldSound = 287;
constexpr int32 kCurioSkullAchievement = 66;
constexpr int32 kCurioHubMusic = 750;
constexpr int32 kCurioPopSound = 198, kCurioLandSound = 193;
const tbVector3 kCurioTossStart(2.08f, 1.6f, 0.0f);
constexpr f32 kCurioTossVX = -6.0f, kCurioTossVY = 14.0f;
constexpr f32 kCurioTossDepth = 15.0f;
constexpr f32 kCurioBrideOffset = 2.8f;
constexpr f32 kCurioPaceSpeed = 15.0f;
constexpr f32 kCurioPaceRange = 4.0f;
constexpr f32 kCurioViewMargin = -6.4f;
constexpr f32 kCurioGravity = -81.6f;
constexpr int32 kCurioChallengeMusic = 759;
constexpr int32 kCurioSkullChallenge = 3;
constexpr int32 kCurioMirrorChallenge = 5;
constexpr f32 kCurioWalkSpeed = 9.25f;
constexpr int32 kCurioFadeOut = kTransition_WipeTopClose, kCurioFadeIn = kTransition_WipeBottomOpen;
constexpr f32 kCurioFadeTime = 0.8f;
constexpr int32 kCurioWarpSound = 339, kCurioReturnSound = 822;
constexpr int32 kCurioButtonJump = 6, kCurioButtonRight = 47;
constexpr int32 kCurioSurpriseSound = 247;
constexpr const char* kCurioChallengeBanner = "cchallenge_intro_ddvk";
constexpr int32 kCurioBrideJumpSound = 391;
constexpr f32 kCurioBrideJumpGravity = -96.0f;
constexpr int32 kCurioArmorPickup = 168, kCurioArmorPose = 167, kCurioCaltrops = 160;
constexpr int32 kCurioGiftSound = 384;
constexpr int32 kCurioSkullArmor = 7;
constexpr int32 kCurioReloadFadeIn = kTransition_SidesClose, kCurioReloadFadeOut = kTransition_SidesOpen;

}  // namespace

const char* const CurioNPC::s_curioChallengeNames[kChallengeCount] = {
    "sickle",  "scythe", "claw", "skull",    "lantern", "mirror", "stone",
    "feather", "blink",  "time", "skeleton", "dance",   "armor",
};
const char* const CurioNPC::s_curioMarkerTypeNames[kMarkerTypeCount] = {"start", "end"};

int32& CurioNPC::CurioChallenge() { return g_sessionManager.GetJoinRecord(0).m_word4; }

int32 CurioNPC::ChallengeOfPurchase(int32 itemId) {
    // Only the thirteen challenge items start one; any other purchase is dropped.
    const int32 index = itemId - kFirstChallengeItem;
    return (index >= 0 && index < kChallengeCount) ? index : kNoChallenge;
}

void CurioNPC::PaySkulls(uint32 coins, uint32 stageCollectables, bool reunited, uint32* paid, uint32* left) {
    if (coins > 1 && stageCollectables >= kArmorCollectables && !reunited) {
        *paid = coins - 1;
        *left = 1;
    } else {
        *paid = coins;
        *left = 0;
    }
}

int32 CurioNPC::TossedPieces(uint32 tossCount) {
    const uint32 n = tossCount == 0 ? 1u : tossCount;
    return int32(n < uint32(kMaxTossedPieces) ? n : uint32(kMaxTossedPieces));
}

CurioNPC::Talk CurioNPC::ChooseTalk(const SaveData& slot) {
    Talk talk{nullptr, false, false, -1};
    uint32 collected = 0;
    bool forSale = false;
    for (int32 n = kFirstCurioSlot; n <= kLastCurioSlot; ++n) {
        const SubWeaponDefinition& row = SubWeaponUtil::GetSubWeapon(n);
        if (slot.uSubWeaponCollected & (uint64(1) << n)) {
            ++collected;
        } else if (row.shopPrice != 0 && ((slot.uProgressFlags & uint64(uint32(row.progressFlagMask))) ==
                                              uint64(uint32(row.progressFlagMask)) ||
                                          slot.uGameCompleteCount > 0)) {
            forSale = true;
        }
    }
    const bool reunited = (slot.uDialogueFlags & kDialogue_Reunited) != 0;
    if (!(slot.uDialogueFlags & kDialogue_Met)) {
        talk.key = "skullReturn_intro_01";
        talk.shopOpen = forSale && collected < kCurioCount;
    } else if (collected < kCurioCount) {
        talk.shopOpen = forSale;
        talk.key = forSale ? "skullReturn_01" : "skullReturn_out_01";
    } else if (slot.uCoinCollectables > 1) {
        const bool keepOne = slot.CountStageCollectables() >= kArmorCollectables && !reunited;
        talk.goldWord = int32(keepOne ? slot.uCoinCollectables - 1 : slot.uCoinCollectables);
        talk.key = reunited ? "skullReturnReunited_gold_multi_01" : "skullReturn_gold_multi_01";
        talk.excited = true;
    } else if (slot.uCoinCollectables == 1) {
        talk.key = reunited ? "skullReturnReunited_gold_01" : "skullReturn_gold_01";
        talk.excited = true;
    } else if (slot.uDialogueFlags & kDialogue_ArmorDone) {
        talk.key = "skullChallenge_completed";
    } else {
        talk.key = reunited ? "skullChallenge_findMore_01" : "skullReturn_curio_out_01";
    }
    return talk;
}

// --- Construction ----------------------------------------------------------------------------------

CurioNPC::CurioNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position), m_state(this), m_spawnPosition(position) {
    SetTypeKey(kTypeKey);
    NPCComponent& talk = GetNPCComponent();
    int32& challenge = CurioChallenge();
    // A challenge left unfinished is dropped when the hub is entered, but not when the hero
    // comes back into it at its checkpoint (a death or a reload inside the challenge): the
    // challenge's keeper still needs to know which one runs.
    const bool inChallenge = g_sessionManager.GetCheckpoint().m_order == kCheckpoint_Challenge;
    if (talk.GetShop() && challenge >= 0 && !inChallenge) challenge = kNoChallenge;

    if (challenge <= kBackFromChallenge) {
        m_brideFollows = true;
        m_state.SetState(kState_BackWait);
    } else if (inChallenge && challenge >= 0) {
        m_state.SetState(challenge == kChallenge_Dance   ? kState_DanceIntro
                         : challenge == kChallenge_Armor ? kState_ArmorWalkIn
                                                         : kState_ChallengeRun);
    } else if (challenge >= 0) {
        FaceLeft();
        if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
        m_state.SetState(kState_AreaWait);
    } else {
        m_state.SetState(kState_Hub);
    }
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullMode(kCull_OnAreaChange);
    RefreshDialogue();
    if (spawnPoint) m_tossCount = uint32(spawnPoint->GetKeptValue(0));
    if (tbGameFlow::GetState() == kEndingState) {
        m_state.SetState(kState_EndingPace);
        return;
    }
    const bool reunited = (SaveManager::GetSaveSlot().uDialogueFlags & kDialogue_Reunited) != 0;
    if ((reunited || challenge == kChallenge_Dance) && challenge != kChallenge_Armor) {
        SpawnBride();
        if (challenge == kChallenge_Dance && GetBride() && GetBride()->GetAnim())
            GetBride()->GetAnim()->SetVisible(false);
    }
}

CurioNPC::~CurioNPC() {
    DeleteFades();
    // The level builds the keeper again with his bride: none may be left behind.
    if (tbActor* bride = m_bride.Get()) bride->SetFlag(kFlag_DestroyPending);
    RemoveComponent(&m_state);
}

void CurioNPC::DeleteFades() {
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
}

// --- Small operations ------------------------------------------------------------------------------

tbVector3 CurioNPC::GetChallengeMarker(int32 markerType, int32 challengeIndex) const {
    if (markerType < 0 || markerType >= kMarkerTypeCount || challengeIndex < 0 || challengeIndex >= kChallengeCount) {
        tbLog("CurioNPC: no challenge marker of type %d for challenge %d; the marker counts as missing\n", markerType,
              challengeIndex);
        return tbVector3();
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s_%s_%s", kCurioMarkerPrefix, s_curioChallengeNames[challengeIndex],
                  s_curioMarkerTypeNames[markerType]);
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbVector3 at = spawns ? spawns->GetMarkerPosition(name) : tbVector3();
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) tbLog("Curio Challenge Marker Not Found: %s\n", name);
    return at;
}

void CurioNPC::RefreshDialogue() {
    SaveData& slot = SaveManager::GetSaveSlot();
    if (slot.uPlayerType != kReaperPlayerType) return;
    const Talk talk = ChooseTalk(slot);
    NPCComponent& component = GetNPCComponent();
    if (talk.goldWord >= 0) g_sessionManager.GetLevelState().m_area[kCurioGoldWordByte] = uint8(talk.goldWord);
    if (talk.excited) PlaySequence("excited", -1);
    component.m_shopAvailable = talk.shopOpen;
    component.SetDialogueKey(talk.key);
    m_goldSeen = slot.uCoinCollectables;
}

void CurioNPC::SpawnBride() {
    if (GetBride() || !GetEnv()) return;
    const f32 dx = m_state.GetState() == kState_Revive ? 1.6f : kCurioBrideOffset;
    const f32 dy = GetAnim() ? GetAnim()->GetOffset().y : 0.0f;
    auto* bride = new (std::nothrow) NPCEntity(GetEnv(), nullptr, GetPosition() + tbVector3(dx, dy, 0.0f),
                                               tbVector3(1.0f, 1.0f, 1.0f), 0, kCurioBrideBundle);
    if (!bride) return;
    bride->GetNPCComponent().SetDialogueKey("skullChallenge_wife_01");
    bride->PlaySequence(m_state.GetState() == kState_Revive ? "skullIdle" : "idle", -1);
    bride->FaceTowardX(GetPosition().x);
    bride->SetCullMode(kCull_OnAreaChange);
    bride->GetNPCComponent().m_faceOnTalk = false;
    GetEnv()->AddActor(bride);
    m_bride.Set(bride);
}

void CurioNPC::SetSkullPilesJiggle(bool jiggle) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex(kCurioSkullLayer) : -1;
    if (layer < 0) return;
    tbActor* found[kCurioMaxFound];
    const uint32 count = GetEnv()->FindActorsByType(kCurioMaxFound, found, kCurioDecorType);
    for (uint32 i = 0; i < count; ++i) {
        auto* tile = dynamic_cast<AnimTile*>(found[i]);
        if (tile && tile->GetLayerIndex() == layer && tile->GetAnim())
            tile->GetAnim()->PlaySequence(jiggle ? "skullsJiggle" : "skullsIdle", -1, 1.0f, false);
    }
}

void CurioNPC::RemoveHealthOrbs() {
    if (!GetEnv()) return;
    tbActor* found[kCurioMaxFound];
    const uint32 count = GetEnv()->FindActorsByType(kCurioMaxFound, found, HealthOrb::kTypeKey);
    for (uint32 i = 0; i < count; ++i) found[i]->SetFlag(kFlag_DestroyPending);
}

Player* CurioNPC::Hero() const {
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

void CurioNPC::Say(const char* key) { GetNPCComponent().TalkNow(key); }

f32 CurioNPC::HeroHalfHeight(const Player* hero) {
    const tbPhysicsComponentBox2D* body = hero->GetBody();
    return body ? body->GetHalfExtents().y : 0.0f;
}

void CurioNPC::PutHero(Player* hero, const tbVector3& at) {
    // The hero's body carries him: moved with his sprite, and still, or the next frame puts him
    // back where the body was.
    if (tbPhysicsComponentBox2D* body = hero->GetBody()) {
        body->SetPosition(at);
        body->SetLinearVelocity(tbVector3());
    }
    hero->SetPosition(at, true);
}

void CurioNPC::SetTossCount(uint32 count) {
    m_tossCount = count;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, f32(count));
}

// --- States --------------------------------------------------------------------------------------

void CurioNPC::OnEnterState() {
    NPCComponent& talk = GetNPCComponent();
    Player* hero = Hero();
    SaveData& slot = SaveManager::GetSaveSlot();
    m_lineStarted = false;
    switch (m_state.GetState()) {
        case kState_Hub: EnterHub(talk, slot); break;
        case kState_SkullsPaid:
            if (hero) {
                hero->SetInputEnabled(false);
                hero->FaceTowardX(GetPosition().x);
            }
            EnterToss();
            break;
        case kState_Toss: EnterToss(); break;
        case kState_Bought: EnterBought(talk, hero); break;
        case kState_BackWait: EnterBackWait(hero); break;
        case kState_BackPop: g_sessionManager.GetLevelState().m_area[kCurioActiveWordByte] = 0; break;
        case kState_BackTalk: EnterBackTalk(talk, slot); break;
        case kState_EndingPace: {
            const bool reunited = (slot.uDialogueFlags & kDialogue_Reunited) != 0;
            PlaySequence(reunited ? "coupleWalk" : "walk", -1);
            if (reunited && GetAnim()) GetAnim()->SetSpeed(0.0f);
            m_paceCentre = GetPosition();
            m_paceTimer = 0.0f;
            break;
        }
        case kState_EndingWalk:
            PlaySequence((slot.uDialogueFlags & kDialogue_Reunited) ? "coupleWalk" : "walk", -1, 1.5f);
            FaceLeft();
            break;
        case kState_EndingJump:
            PlaySequence((slot.uDialogueFlags & kDialogue_Reunited) ? "coupleJumpRise" : "jumpRise", -1);
            m_velocity = tbVector3(-4.0f, 18.0f, 0.0f);
            break;
        case kState_JumpIn: EnterJumpIn(talk, hero); break;
        case kState_AreaWait:
            if (hero) hero->SetVisible(false);
            if (GetAnim()) GetAnim()->SetVisible(false);
            break;
        case kState_DropIn: EnterDropIn(); break;
        case kState_WalkAside:
            PlaySequence("walk", -1);
            FaceRight();
            break;
        case kState_ChallengeRun: EnterChallengeRun(talk, hero); break;
        case kState_Done:
            talk.m_faceInsteadOfApproach = true;
            PlaySequence("walk", -1);
            FaceRight();
            CurioChallenge() = kBackFromChallenge;
            if (hero) hero->SetInputEnabled(false);
            break;
        case kState_Warp:
            DeleteFades();
            m_fades[0] = new (std::nothrow) tbGameFlowTransitionFade(kCurioFadeOut, kCurioFadeTime, 0.0f);
            m_fades[1] = new (std::nothrow) tbGameFlowTransitionFade(kCurioFadeIn, kCurioFadeTime, 0.0f);
            m_fadeSlot = 0;
            m_warpFrom = m_state.GetPreviousState();
            talk.m_talking = false;
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
            break;
        case kState_Revive: EnterRevive(); break;
        case kState_DanceIntro: EnterDanceIntro(); break;
        case kState_Dance: EnterDance(); break;
        case kState_DanceOutro: EnterDanceOutro(); break;
        case kState_ArmorWalkIn: EnterArmorWalkIn(); break;
        case kState_ArmorTalk:
            DialogueManager::GetInstance().ShowDialogue("skullChallenge_armor_01", true, false);
            break;
        case kState_ArmorLeave: EnterArmorLeave(); break;
        default: break;
    }
}

void CurioNPC::EnterHub(NPCComponent& talk, const SaveData& slot) {
    if (ShopMenu* shop = talk.GetShop()) shop->ClearPurchasedItem();
    RefreshDialogue();
    talk.m_faceInsteadOfApproach = false;
    talk.m_busy = false;
    talk.m_locked = false;
    const int32 previous = m_state.GetPreviousState();
    if (previous == kState_SkullsPaid || previous == kState_Toss) FaceLeft();
    if (slot.uGameCompleteCount == 0 && (uint32(slot.uProgressFlags) & kCurioLowProgress) !=
                                            (uint32(slot.uProgressFlagsRecruitReward) & kCurioLowProgress)) {
        PlaySequence("excited", -1);
    } else if (!GetAnim() || !GetAnim()->IsPlaying("excited")) {
        PlaySequence("idle", -1);
    }
}

void CurioNPC::EnterBought(NPCComponent& talk, Player* hero) {
    talk.m_busy = true;
    if (hero) {
        hero->SetInputEnabled(false);
        hero->FaceTowardX(GetPosition().x);
        hero->SetSubWeapon(0, false, true, true);
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
    g_sessionManager.GetLevelState().m_area[kCurioActiveWordByte] = 1;
    if (hero) FaceTowardX(hero->GetPosition().x);
    talk.m_shopOpen = false;
}

void CurioNPC::EnterBackWait(Player* hero) {
    if (hero) {
        hero->SetVisible(false);
        hero->SetInputEnabled(false);
    }
    if (GetAnim()) GetAnim()->SetVisible(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kCurioHubMusic);
    SetPosition(GetPosition() - tbVector3(4.0f, 0.0f, 0.0f));
    FaceRight();
    if (hero) {
        hero->FaceLeft();
        // Beside the pile, standing on the floor the door's marker marks.
        gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
        tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        const tbVector3 door = spawns ? spawns->GetMarkerPosition("curio_door") : tbVector3();
        const f32 floor = door.y != 0.0f ? door.y : GetPosition().y;
        PutHero(hero, tbVector3(GetPosition().x + 4.8f, floor + HeroHalfHeight(hero) + 0.01f, GetPosition().z));
        hero->SetHealth(uint8(hero->GetMaxHealth()), true);
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
    if (m_brideFollows && GetBride()) {
        GetBride()->SetPosition(GetPosition() + tbVector3(0.0f, 0.8f, 0.0f));
        if (GetBride()->GetAnim()) GetBride()->GetAnim()->SetVisible(false);
        GetBride()->FaceRight();
    }
}

void CurioNPC::EnterBackTalk(NPCComponent& talk, const SaveData& slot) {
    PlaySequence("idle", -1);
    talk.m_busy = true;
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    CheckpointRecord door{};
    door.m_position = (spawns ? spawns->GetMarkerPosition("curio_door") : tbVector3()) - tbVector3(0.0f, 1.4f, 0.0f);
    door.m_levelId = tbGameFlow::GetState();
    door.m_order = kCheckpoint_Door;
    door.m_valid = false;
    door.m_word = -3;
    g_sessionManager.RefCheckpoint() = door;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
    g_sessionManager.GetLevelState().m_area[kCurioActiveWordByte] = 0;
    const int32 challenge = CurioChallenge();
    if (challenge == kBackFromFirstDance) {
        Say("skullChallenge_danceReturn_01");
    } else if (challenge != kBackFromDance) {
        Say(SubWeaponUtil::HasAllGorvinRuzezeRelics(slot.uSubWeaponCollected) ? "skullReturn_curio_out_01"
                                                                              : "skullChallenge_backAtHub");
    }
}

void CurioNPC::EnterJumpIn(NPCComponent& talk, Player* hero) {
    LevelObjectUtil::PlaySound(m_sound, kCurioPopSound);
    PlaySequence("jumpRise", -1);
    m_velocity = tbVector3(4.0f, 18.0f, 0.0f);
    talk.m_faceInsteadOfApproach = true;
    talk.m_busy = true;
    if (GetBride()) GetBride()->GetNPCComponent().m_talking = false;
    if (hero) {
        hero->SetInputEnabled(false);
        hero->FaceTowardX(GetPosition().x);
        FaceTowardX(hero->GetPosition().x);
    }
    talk.m_shopOpen = false;
}

void CurioNPC::EnterChallengeRun(NPCComponent& talk, Player* hero) {
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv()))
        screen->ReplaceBanner(new (std::nothrow) TitleBanner(kCurioChallengeBanner));
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kCurioChallengeMusic);
    PlaySequence("excited", -1);
    talk.SetDialogueKey("skullChallenge_complete");
    talk.m_locked = false;
    talk.m_faceInsteadOfApproach = false;
    if (hero) hero->SetInputEnabled(true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
    g_sessionManager.GetLevelState().m_area[kCurioActiveWordByte] = 1;
    if (CurioChallenge() == kCurioSkullChallenge && hero) hero->SetHealth(1, true);
    talk.m_shopOpen = false;
    if (gkWorld::Exists()) gkWorld::GetInstance()->ClosePause();
    const tbVector3 end = GetChallengeMarker(kMarker_End, CurioChallenge());
    if (end.x != 0.0f || end.y != 0.0f || end.z != 0.0f) SetPosition(end);
    FaceLeft();
}

// The hero drops back into the room he left, his checkpoint the challenge's own.
void CurioNPC::EnterDropIn() {
    NPCComponent& talk = GetNPCComponent();
    Player* hero = Hero();
    if (hero) {
        const f32 top = CameraTop();
        CheckpointRecord drop{};
        drop.m_position = hero->GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
        drop.m_levelId = tbGameFlow::GetState();
        drop.m_order = kCheckpoint_Challenge;
        drop.m_valid = true;
        drop.m_word = -3;
        g_sessionManager.RefCheckpoint() = drop;
        // He drops in from above the room, solid again after his fall through the pile.
        hero->FaceRight();
        hero->SetVisible(true);
        hero->RestoreCollisionFilter();
        hero->ResetGravity();
        PutHero(hero, tbVector3(hero->GetPosition().x, top + 10.0f, hero->GetPosition().z));
        hero->Update(0.0f);
        FaceTowardX(hero->GetPosition().x);
    }
    if (GetAnim()) GetAnim()->SetVisible(true);
    PlaySequence("jumpFall", -1);
    talk.m_busy = false;
    talk.m_talking = false;
}

void CurioNPC::OnExitState() {
    if (m_state.GetPreviousState() == kState_Warp) DeleteFades();
    if (m_state.GetPreviousState() == kState_Hub || m_state.GetState() != kState_Hub) {
        if (ShopMenu* shop = GetNPCComponent().GetShop()) shop->ClearPurchasedItem();
    }
}

void CurioNPC::EnterToss() {
    NPCComponent& talk = GetNPCComponent();
    const SaveData& slot = SaveManager::GetSaveSlot();
    m_followUp = false;
    talk.m_busy = true;
    talk.m_locked = true;
    if (!(slot.uDialogueFlags & kDialogue_Reunited) && slot.CountStageCollectables() >= kReuniteCollectables &&
        SubWeaponUtil::HasAllDaveravEruzarCurios(slot.uSubWeaponCollected) &&
        m_state.GetPreviousState() == kState_Hub) {
        PlaySequence("idle", -1);
    } else {
        FaceRight();
        PlaySequence("idleSkull", -1);
    }
}

void CurioNPC::Toss() {
    const int32 n = TossedPieces(m_tossCount);
    m_lastTossed = n;
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    for (int32 i = 0; i < n; ++i) {
        tbVector3 velocity(kCurioTossVX * facing, kCurioTossVY, 0.0f);
        tbVector3 at = GetPosition() + kCurioTossStart;
        if (i > 0) {
            velocity += tbVector3(tbRandom::RangeF(-1.0f, 1.0f), tbRandom::RangeF(-1.0f, 1.0f), 0.0f);
            at += tbVector3(tbRandom::RangeF(-0.6f, 0.6f), tbRandom::RangeF(-0.6f, 0.6f), 0.0f);
        }
        if (GetEnv()) DebrisEffect::SpawnRandomPiece(GetEnv(), at, facing, kCurioTossDepth);
        (void)velocity;
    }
}

void CurioNPC::UpdateToss(bool waitForLine) {
    const f32 t = m_state.GetTimeInState();
    const bool reunited = (SaveManager::GetSaveSlot().uDialogueFlags & kDialogue_Reunited) != 0;
    tbAnimComponent* anim = GetAnim();
    Player* hero = Hero();
    const bool lineDone = !waitForLine || DialogueManager::GetInstance().IsFinished();
    if (t > 1.1f && lineDone && anim) {
        if (anim->IsPlaying("idleSkull") && !reunited) {
            anim->PlaySequence("HeadShake", 2, 1.0f, true);
            if (hero) hero->SetInputEnabled(true);
        } else if (anim->HasFinished("HeadShake") || (anim->IsPlaying("idleSkull") && reunited)) {
            anim->PlaySequence("toss", 7, 1.0f, true);
            if (m_followUp && hero) hero->SetInputEnabled(true);
            m_followUp = false;
            if (m_tossCount == 0) m_tossCount = 1;
            Toss();
        }
    }
    const bool tossing = anim && anim->IsPlaying("toss");
    SetSkullPilesJiggle(tossing && anim->GetPlayTime() >= 0.9f && anim->GetPlayTime() <= 1.75f);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger && std::string(trigger) == "skullRevive" && anim) {
        // The bride's revival waits for the last word of the talk that leads to it.
        if (dialogue.IsFinished()) {
            PlaySequence("surprise", -1);
            m_state.SetState(kState_Revive);
            dialogue.ClearCurrentEntry();
            return;
        }
        if (!anim->IsPlaying("surprise")) {
            FaceRight();
            PlaySequence("surprise", -1);
            LevelObjectUtil::PlaySound(m_sound, kCurioSurpriseSound);
        }
        return;
    }
    if (tossing && anim->GetLoopsRemaining() == 0) {
        if (trigger && std::string(trigger) == "skullArmor") {
            if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kCurioSkullAchievement, 0.0f, false);
            CurioChallenge() = kChallenge_Armor;
            m_state.SetState(kState_JumpIn);
            dialogue.ClearCurrentEntry();
        } else if (anim->GetPlayTime() >= 2.0f) {
            m_state.SetState(kState_Hub);
        }
    } else if (!tossing && anim && anim->IsPlaying("idle") && t > 1.1f && lineDone && !anim->IsPlaying("HeadShake")) {
        m_state.SetState(kState_Hub);
    }
}

void CurioNPC::UpdateHub(f32 dt) {
    NPCComponent& talk = GetNPCComponent();
    SaveData& slot = SaveManager::GetSaveSlot();
    if (talk.IsTalking()) {
        PlaySequence("idle", -1, 1.0f, false);
        slot.uProgressFlagsRecruitReward = slot.uProgressFlags;
    }
    ShopMenu* shop = talk.GetShop();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (shop && shop->GetPurchasedItem() != 0) {
        const int32 item = shop->GetPurchasedItem();
        const int32 challenge = ChallengeOfPurchase(item);
        if (challenge != kNoChallenge) {
            CurioChallenge() = challenge;
            m_state.SetState(kState_Bought);
            const int32 slotIndex = SubWeaponUtil::GetSubWeaponIndex(item);
            if (slotIndex != 0) SetTossCount(uint32(SubWeaponUtil::GetSubWeapon(slotIndex).shopPrice));
        } else {
            tbLog("CurioNPC: item %d starts no curio challenge; the purchase is dropped\n", item);
        }
        shop->ClearPurchasedItem();
        dialogue.ClearCurrentEntry();
        talk.m_shopOpen = false;
        return;
    }
    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger && dialogue.IsFinished()) {
        const std::string word(trigger);
        if (word == "introOver") {
            slot.uDialogueFlags |= kDialogue_Met;
            RefreshDialogue();
            dialogue.ClearCurrentEntry();
            slot.uProgressFlagsRecruitReward = slot.uProgressFlags;
        } else if (word == "skullGold") {
            LevelObjectUtil::PlaySound(m_sound, kCurioGoldSound);
            uint32 paid = 0, left = 0;
            PaySkulls(slot.uCoinCollectables, slot.CountStageCollectables(),
                      (slot.uDialogueFlags & kDialogue_Reunited) != 0, &paid, &left);
            m_tossCount = paid;
            slot.uCoinCollectables = left;
            if (Player* hero = Hero()) hero->AddMoney(int32(paid) * kSkullPrice);
            g_sessionManager.GetLevelState().m_area[kCurioGoldPaidByte] = 1;
            RefreshDialogue();
            dialogue.ClearCurrentEntry();
            m_state.SetState(kState_SkullsPaid);
        } else if (word == "dance") {
            dialogue.ClearCurrentEntry();
            CurioChallenge() = kChallenge_Dance;
            m_state.SetState(kState_JumpIn);
        }
    } else if (!talk.IsTalking() && !talk.m_shopOpen && slot.uCoinCollectables != m_goldSeen) {
        RefreshDialogue();
    }
    if (m_talkDelay > 0.0f) {
        m_talkDelay -= dt;
        if (m_talkDelay <= 0.0f) RefreshDialogue();
    }
}

void CurioNPC::UpdateSkullsPaid(const SaveData& slot, bool reunited) {
    if (m_state.PassedTime(1.0f)) {
        const uint32 collectables = slot.CountStageCollectables();
        if (!reunited && collectables >= kReuniteCollectables) {
            Say("skullReturn_reunite_01");
        } else if (!(slot.uDialogueFlags & kDialogue_ArmorDone) && collectables >= kArmorCollectables) {
            Say("skullReturn_armorComplete_01");
        } else if (reunited) {
            Say("skullReturnReunited_post_01");
            m_followUp = true;
        } else {
            Say("skullReturn_post_01");
        }
    }
    UpdateToss(true);
}

void CurioNPC::UpdateBackPop(Player* hero, f32 t) {
    if (m_state.PassedTime(0.2f)) SetSkullPilesJiggle(true);
    if (m_state.PassedTime(0.5f)) {
        LevelObjectUtil::PlaySound(m_sound, kCurioPopSound);
        PlaySequence("jumpRise", -1);
        if (GetAnim()) GetAnim()->SetVisible(true);
    }
    if (m_state.PassedTime(0.7f) && hero) {
        // Out of the pile he stands on the hub's floor again, solid and at rest.
        PutHero(hero, hero->GetPosition() + tbVector3(0.0f, 1.6f, 0.0f));
        hero->FaceLeft();
        hero->RestoreCollisionFilter();
        hero->ResetGravity();
        hero->ReturnToIdle(true);
    }
    if (m_state.PassedTime(0.7333f) && hero) hero->SetVisible(true);
    if (m_state.PassedTime(1.1f)) {
        FaceLeft();
        LevelObjectUtil::PlaySound(m_sound, kCurioLandSound);
        PlaySequence("idle", -1);
    }
    if (m_state.PassedTime(m_brideFollows && GetBride() ? 1.4f : 1.25f)) SetSkullPilesJiggle(false);
    if (m_brideFollows && GetBride() && m_state.PassedTime(1.0f) && GetBride()->GetAnim()) {
        GetBride()->GetAnim()->SetVisible(true);
        GetBride()->PlaySequence("idle", -1);
        GetBride()->FaceLeft();
    }
    if (t > (m_brideFollows ? 1.9f : 1.4f)) m_state.SetState(kState_BackTalk);
}

void CurioNPC::UpdateEndingPace(f32 dt, bool reunited) {
    if (!reunited) {
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        SetPosition(GetPosition() + tbVector3(facing * kCurioPaceSpeed * dt, 0.0f, 0.0f));
        m_paceTimer -= dt;
        if (std::fabs(GetPosition().x - m_paceCentre.x) > kCurioPaceRange || m_paceTimer <= 0.0f) {
            if (IsFacingRight())
                FaceLeft();
            else
                FaceRight();
            m_paceTimer = tbRandom::RangeF(0.05f, 0.2f);
        }
    }
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsPointOnScreen(GetPosition().x, GetPosition().y, GetPosition().z, kCurioViewMargin, false))
        m_state.SetState(kState_EndingWalk);
}

void CurioNPC::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool reunited = (slot.uDialogueFlags & kDialogue_Reunited) != 0;
    Player* hero = Hero();
    switch (m_state.GetState()) {
        case kState_Hub: UpdateHub(dt); break;
        case kState_SkullsPaid: UpdateSkullsPaid(slot, reunited); break;
        case kState_Toss: UpdateToss(false); break;
        case kState_Bought:
            if (m_state.PassedTime(0.5f)) Say("skullChallenge_warpToChallenge");
            if (t > 0.5f && DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_JumpIn);
            break;
        case kState_JumpIn:
        case kState_AreaWait:
        case kState_DropIn:
        case kState_WalkAside:
        case kState_ChallengeRun:
        case kState_Done: UpdateJourney(dt); break;
        case kState_Warp: UpdateWarp(dt); break;
        case kState_Revive: UpdateRevive(dt); break;
        case kState_DanceIntro: UpdateDanceIntro(dt); break;
        case kState_Dance: UpdateDanceState(dt); break;
        case kState_DanceOutro: UpdateDanceOutro(); break;
        case kState_ArmorWalkIn: UpdateArmorWalkIn(dt); break;
        case kState_ArmorTalk: UpdateArmorTalk(dt); break;
        case kState_ArmorLeave: UpdateArmorLeave(dt); break;
        case kState_BackWait:
            if (m_state.PassedTime(1.0f)) m_state.SetState(kState_BackPop);
            break;
        case kState_BackPop: UpdateBackPop(hero, t); break;
        case kState_BackTalk:
            if (t > 0.1f && DialogueManager::GetInstance().IsFinished()) {
                // His talk stays held open until the hub state lets it go.
                if (hero) hero->SetInputEnabled(true);
                m_state.SetState(CurioChallenge() == kBackFromChallenge ? kState_Toss : kState_Hub);
                CurioChallenge() = kNoChallenge;
                g_saveManager.Save(true);
            }
            break;
        case kState_EndingPace: UpdateEndingPace(dt, reunited); break;
        case kState_EndingWalk: {
            const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
            SetPosition(GetPosition() + tbVector3(facing * kCurioPaceSpeed * dt, 0.0f, 0.0f));
            if (GetPosition().x < m_paceCentre.x - 6.4f) m_state.SetState(kState_EndingJump);
            break;
        }
        case kState_EndingJump:
            m_velocity.y += kCurioGravity * dt;
            SetPosition(GetPosition() + m_velocity * dt);
            if (m_velocity.y <= -4.0f && GetAnim() && !GetAnim()->IsPlaying("jumpFall") &&
                !GetAnim()->IsPlaying("coupleFall"))
                PlaySequence(reunited ? "coupleFall" : "jumpFall", -1);
            break;
        default: break;
    }
}

// --- The journey to a challenge and back ---------------------------------------------------------

void CurioNPC::UpdateJumpIn(f32 dt, f32 t, Player* hero, int32 challenge) {
    if (m_state.PassedTime(0.1f) && hero) hero->SetScriptedInput(kCurioButtonJump, true);
    if (m_state.PassedTime(0.5f) && hero) hero->SetScriptedInput(kCurioButtonJump, false);
    if (m_state.PassedTime(0.6667f)) m_velocity.x = 0.0f;
    if (NPCEntity* bride = GetBride(); bride && challenge != kChallenge_Armor) UpdateBrideJump(bride, dt, t);
    m_velocity.y = std::max(m_velocity.y + kCurioGravity * dt, -34.0f);
    if (m_velocity.y <= 4.0f && GetAnim() && !GetAnim()->IsPlaying("jumpFall")) PlaySequence("jumpFall", -1);
    // Through the floor, behind the pile.
    SetPosition(GetPosition() + m_velocity * dt);
    if (t > 1.2f) {
        LevelObjectUtil::PlaySound(m_sound, kCurioWarpSound);
        m_state.SetState(kState_Warp);
    }
}

void CurioNPC::UpdateBrideJump(NPCEntity* bride, f32 dt, f32 t) {
    // The bride follows him into the pile a moment later.
    if (m_state.PassedTime(0.3667f)) {
        bride->PlaySequence("jumpRise", -1);
        bride->FaceRight();
        m_brideVelocity = tbVector3(5.0f, 20.0f, 0.0f);
        m_brideGravity = kCurioBrideJumpGravity;
        LevelObjectUtil::PlaySound(m_sound, kCurioBrideJumpSound);
    }
    if (t > 0.3667f) {
        m_brideVelocity.y += m_brideGravity * dt;
        bride->SetPosition(bride->GetPosition() + m_brideVelocity * dt);
        if (t >= 0.5f && m_brideVelocity.y <= 4.0f && !bride->IsPlaying("jumpFall"))
            bride->PlaySequence("jumpFall", -1);
    }
}

void CurioNPC::UpdateDropIn(f32 t, Player* hero, int32 challenge, DialogueManager& dialogue) {
    const f32 limit = challenge == kCurioSkullChallenge ? 4.0f : 0.9667f;
    if (m_state.PassedTime(1.0f / 30.0f) && hero) {
        hero->PlayAnim("spin", -1, 1.0f, 0);
        if (tbPhysicsComponentBox2D* body = hero->GetBody()) body->SetLinearVelocity(tbVector3(0.0f, -27.0f, 0.0f));
    }
    if (GetAnim() && !GetAnim()->IsPlaying("idle") && t > 0.1f) {
        LevelObjectUtil::PlaySound(m_sound, kCurioLandSound);
        PlaySequence("idle", -1);
    }
    if (challenge == kCurioSkullChallenge && (m_state.PassedTime(1.4f) || m_state.PassedTime(1.9f))) {
        if (IsFacingRight())
            FaceLeft();
        else
            FaceRight();
    }
    if (m_state.PassedTime(limit)) {
        const char* line = challenge == kCurioMirrorChallenge                    ? "skullChallenge_nocurse_start"
                           : SaveManager::GetSaveSlot().uSubWeaponCollected != 0 ? "skullChallenge_start_short"
                                                                                 : "skullChallenge_start";
        dialogue.ShowDialogue(line, true, false);
    }
    if (t > limit && dialogue.IsAtEnd()) m_state.SetState(kState_WalkAside);
}

void CurioNPC::UpdateChallengeRun(Player* hero, NPCComponent& talk, DialogueManager& dialogue) {
    if (!talk.m_faceInsteadOfApproach && !talk.IsTalking() && hero) {
        const tbVector3 p = hero->GetPosition();
        const tbVector3 me = GetPosition();
        if (p.x >= me.x - 3.2f && p.y >= me.y - 1.6f && hero->IsOnGround()) {
            talk.m_faceInsteadOfApproach = true;
            talk.SetTalkRequested(true);
            hero->SetInputEnabled(false);
        } else if (p.x >= me.x + 2.4f && p.y >= me.y - 1.6f &&
                   !(hero->GetCharacterType() == kReaperPlayerType && hero->GetPlayerState() == 110)) {
            hero->SetInputEnabled(false);
            hero->StartFalling();
        }
    }
    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger && std::string(trigger) == "complete" && dialogue.IsAtEnd()) {
        dialogue.ClearCurrentEntry();
        talk.m_busy = true;
        m_state.SetState(kState_Done);
    }
}

void CurioNPC::UpdateJourney(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    Player* hero = Hero();
    NPCComponent& talk = GetNPCComponent();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const int32 challenge = CurioChallenge();
    switch (m_state.GetState()) {
        case kState_JumpIn: UpdateJumpIn(dt, t, hero, challenge); break;
        case kState_AreaWait:
            if (m_state.PassedTime(1.0f))
                m_state.SetState(challenge == kChallenge_Armor   ? kState_ArmorWalkIn
                                 : challenge == kChallenge_Dance ? kState_DanceIntro
                                                                 : kState_DropIn);
            break;
        case kState_DropIn: UpdateDropIn(t, hero, challenge, dialogue); break;
        case kState_WalkAside:
            SetPosition(GetPosition() + tbVector3(kCurioWalkSpeed * dt, 0.0f, 0.0f));
            if (t > 0.6667f) m_state.SetState(kState_ChallengeRun);
            break;
        case kState_ChallengeRun: UpdateChallengeRun(hero, talk, dialogue); break;
        case kState_Done:
            SetPosition(GetPosition() + tbVector3(kCurioWalkSpeed * dt, 0.0f, 0.0f));
            if (hero) hero->SetScriptedInput(kCurioButtonRight, true);
            if (t > 0.8667f) {
                if (hero) hero->ClearScriptedInput();
                m_state.SetState(kState_Warp);
            }
            break;
        default: break;
    }
}

void CurioNPC::UpdateWarp(f32 dt) {
    tbGameFlowTransitionFade* fade = m_fades[m_fadeSlot];
    if (!fade) return;
    if (!fade->IsDone()) fade->Update(dt);
    if (!fade->IsDone()) return;
    if (m_fadeSlot == 0) {
        delete m_fades[0];
        m_fades[0] = nullptr;
        m_fadeSlot = 1;
        if (m_fades[1]) m_fades[1]->Update(dt);
        Warp();
        return;
    }
    delete m_fades[1];
    m_fades[1] = nullptr;
    // The destination is served by the keeper the level has there.
    SetFlag(kFlag_DestroyPending);
}

void CurioNPC::Warp() {
    Player* hero = Hero();
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (hero) hero->SetMagic(hero->GetMaxMagic());
    FaceRight();
    tbVector3 destination = spawns ? spawns->GetMarkerPosition("curio_door") : tbVector3();
    tbVector3 target = destination;
    bool moved = true;
    const bool back = m_warpFrom == kState_Done || m_warpFrom == 13 || m_warpFrom == 16;
    if (GetAnim()) GetAnim()->SetVisible(false);
    if (back) {
        target = destination + tbVector3(0.8f, 0.0f, 0.0f);
        if (hero) {
            hero->ReturnToIdle(true);
            hero->SetVisible(false);
        }
        LevelObjectUtil::PlaySound(m_sound, kCurioReturnSound);
    } else {
        const tbVector3 start = GetChallengeMarker(kMarker_Start, CurioChallenge());
        // A missing start marker keeps everyone where they are.
        moved = start.x != 0.0f || start.y != 0.0f || start.z != 0.0f;
        destination = target = start;
        if (hero) {
            hero->FaceRight();
            hero->SetVisible(false);
        }
    }
    if (hero) {
        hero->SetInputEnabled(false);
        hero->ClearScriptedInput();
        if (tbPhysicsComponentBox2D* body = hero->GetBody()) body->SetLinearVelocity(tbVector3());
    }
    m_velocity = tbVector3();
    RemoveHealthOrbs();
    if (moved) {
        SetPosition(destination);
        // The markers stand on the floor: the hero's body goes on them, not into it.
        if (hero) PutHero(hero, target + tbVector3(0.0f, HeroHalfHeight(hero), 0.0f));
        if (screen) screen->MoveCameraTo(destination);
    }
    PlaySequence("idle", -1);
}

// --- The armor challenge -------------------------------------------------------------------------

void CurioNPC::EnterArmorWalkIn() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    f32 left = GetPosition().x;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        left = view.GetMin().x;
    }
    Player* hero = Hero();
    if (hero) {
        PutHero(hero, tbVector3(left - 4.8f, hero->GetPosition().y, hero->GetPosition().z));
        hero->SetVisible(true);
        if (tbPhysicsComponentBox2D* body = hero->GetBody()) body->SetLinearVelocity(tbVector3());
        hero->RestoreCollisionFilter();
        hero->ResetGravity();
        hero->ReturnToIdle(true);
        FaceTowardX(hero->GetPosition().x);
    }
    SetPosition(tbVector3(left - 4.8f, GetPosition().y, GetPosition().z));
    m_velocity = tbVector3(kCurioWalkSpeed, 0.0f, 0.0f);
    PlaySequence("walk", -1);
    FaceRight();
    m_talkDelay = 0.0f;
    m_armorStep = 0;
    m_armorArrived = false;
    GetNPCComponent().m_busy = false;
    GetNPCComponent().m_talking = false;
}

void CurioNPC::UpdateArmorWalkIn(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const f32 centre = CameraPosition().x;
    Player* hero = Hero();
    if (m_state.PassedTime(1.0f / 30.0f) && GetAnim()) GetAnim()->SetVisible(true);
    if (m_state.PassedTime(1.5f) && hero) hero->SetScriptedInput(kCurioButtonRight, true);
    if (t > 1.5f && hero && hero->GetPosition().x >= centre - 6.4f) hero->ClearScriptedInput();
    SetPosition(GetPosition() + tbVector3(m_velocity.x * dt, 0.0f, 0.0f));
    if (t > 1.0f && !m_armorArrived && GetPosition().x >= centre + 3.2f) {
        m_armorArrived = true;
        m_velocity.x = 0.0f;
        PlaySequence("idle", -1);
        FaceLeft();
        if (hero) hero->ClearScriptedInput();
    }
    if (m_armorArrived && t > 3.0f) m_state.SetState(kState_ArmorTalk);
}

void CurioNPC::GiveArmorItem(int32 pickupItem, int32 posedItem) {
    Player* hero = Hero();
    if (!hero || !GetEnv()) return;
    const tbVector3 at = hero->GetPosition() + hero->GetThrowVelocity(false);
    auto* pickup = new (std::nothrow) ItemPickup(GetEnv(), nullptr, at, pickupItem);
    if (pickup) {
        GetEnv()->AddActor(pickup);
        pickup->TryCollectBy(hero);
    }
    hero->PresentItem(posedItem);
    LevelObjectUtil::PlaySound(m_sound, kCurioGiftSound);
    m_talkDelay = 2.75f;
}

void CurioNPC::UpdateArmorTalk(f32 dt) {
    static const char* const kFollowingLines[] = {"skullChallenge_armor_04", "skullChallenge_armor_07",
                                                  "skullChallenge_armor_09"};
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_talkDelay > 0.0f) {
        m_talkDelay -= dt;
        if (m_talkDelay <= 0.0f) {
            if (m_armorStep >= 0 && m_armorStep < 3) dialogue.ShowDialogue(kFollowingLines[m_armorStep], true, false);
            ++m_armorStep;
            return;
        }
    }
    if (IsPlaying("bow") && GetAnim() && GetAnim()->GetLoopsRemaining() == 0) PlaySequence("idle", -1);
    SetPosition(GetPosition() + tbVector3(m_velocity.x * dt, 0.0f, 0.0f));
    const char* entry = dialogue.GetCurrentEntry();
    const std::string trigger = entry ? entry : "";
    if (dialogue.IsFinished() && m_talkDelay <= 0.0f) {
        if (trigger == "giveArmor") {
            dialogue.ClearCurrentEntry();
            GiveArmorItem(kCurioArmorPickup, kCurioArmorPose);
            PlaySequence("bow", 1);
        } else if (trigger == "giveCaltrops") {
            dialogue.ClearCurrentEntry();
            GiveArmorItem(kCurioCaltrops, kCurioCaltrops);
            if (Player* hero = Hero()) hero->SetInputEnabled(false);
        } else if (trigger == "walk") {
            dialogue.ClearCurrentEntry();
            m_velocity.x = kCurioWalkSpeed / 2.0f;
            PlaySequence("walk", -1, 0.5f);
            FaceRight();
            m_talkDelay = 2.0f;
        } else {
            m_state.SetState(kState_ArmorLeave);
        }
    } else if (trigger == "giveArmor") {
        dialogue.ClearCurrentEntry();
        if (Player* hero = Hero()) FaceTowardX(hero->GetPosition().x);
    } else if (trigger == "advise") {
        dialogue.ClearCurrentEntry();
        FaceRight();
        PlaySequence("lookDown", -1);
        m_velocity.x = 0.0f;
    }
}

void CurioNPC::EnterArmorLeave() {
    FaceRight();
    m_velocity.x = kCurioWalkSpeed;
    PlaySequence("walk", -1);
    CurioChallenge() = kNoChallenge;
    SaveManager::GetSaveSlot().uDialogueFlags |= kDialogue_ArmorDone;
    // The reaper makes his special entrance into the level it reloads.
    g_sessionManager.GetJoinRecord(0).m_word2 = 1;
}

void CurioNPC::UpdateArmorLeave(f32 dt) {
    SetPosition(GetPosition() + tbVector3(m_velocity.x * dt, 0.0f, 0.0f));
    if (m_state.PassedTime(1.5f)) {
        if (Player* hero = Hero()) hero->SetScriptedInput(kCurioButtonRight, true);
    }
    if (!m_state.PassedTime(5.0f)) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetArmor(kCurioSkullArmor);
    }
    g_saveManager.Save(true);
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv())) screen->StoreLevelState();
    tbGameFlow::ChangeState(tbGameFlow::GetState(), kCurioReloadFadeIn, kCurioReloadFadeOut, 1.0f, 1.0f, 0.1333f);
}
