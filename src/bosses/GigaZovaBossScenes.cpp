// The scripted stretches of the giant king's fight: the intro, the first defeat and the head
// breaking into phase 2, the final defeat with its explosions, and the outro scene.
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaHand.h"
#include "bosses/HesmalinNPC.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ExplodingDeath.h"
#include "effects/Explosion.h"
#include "effects/StarField.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbShapeDraw.h"
#include "pickups/Pickup.h"
#include "player/PlayerHUD.h"
#include "world/tbSpawnManager.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using GZH = GigaZovaHand;

/// The lightning strikes of the intro: when, how far beside the king, how many loops.
struct GigaZovaStrike {
    f32 time, x;
    int32 loops;
};
const GigaZovaStrike kGigaZovaStrikes[] = {
    {0.2f, 8.0f, 1}, {0.8f, -7.2f, 1}, {2.15f, -6.4f, 6}, {2.4f, 0.0f, 6}, {2.65f, 6.4f, 4}};

/// The camera shakes of the final defeat: when, how strong, how long.
struct GigaZovaQuake {
    f32 time, magnitude, seconds;
};
const GigaZovaQuake kGigaZovaQuakes[] = {{0.01f, 8.0f, 0.3f}, {0.9f, 12.0f, 0.4f}, {1.6f, 8.0f, 0.3f},
                                         {2.4f, 10.0f, 0.6f}, {4.0f, 15.0f, 0.3f}, {5.5f, 16.0f, 0.5f},
                                         {6.0f, 17.0f, 0.5f}, {6.5f, 18.0f, 0.5f}, {7.0f, 19.0f, 2.0f}};

/// The bursts of an exploding death: its length, the box it fills, how many and how often.
const GigaZovaBoss::BlastSet kGigaZovaFirstDefeatBlasts = {1.8f, 5.0f, 5.0f, 24.0f, 0.2333333f};
const GigaZovaBoss::BlastSet kGigaZovaHeadBreakBlasts = {1.7f, 2.8f, 3.0f, 15.0f, 0.2f};

/// The freed followers of the final defeat: when, their row of the king campaign's crew, how
/// they fly.
struct GigaZovaFollower {
    f32 time;
    int32 row;
    tbVector3 velocity;
};
const GigaZovaFollower kGigaZovaFollowers[] = {
    {0.5f, 4, {-6.0f, 29.0f, 0.0f}}, {1.5f, 5, {8.0f, 35.0f, 0.0f}}, {2.5f, 6, {3.0f, 42.0f, 0.0f}}};

/// The outro's marchers: bundle, first sequence (and frame), speed, where they start and where
/// they walk to, beside the first player.
struct GigaZovaMarcher {
    const char* bundle;
    const char* sequence;
    int32 frame;
    bool ironPalette;
    f32 speed;
    tbVector3 start;
    tbVector3 target;
    bool targetHasYZ;
};
const GigaZovaMarcher kGigaZovaMarchers[7] = {
    {"NPCs/tospel.anb", "walk", 0, false, 0.8f, {-25.6f, -1.4f, 0.0f}, {-5.6f, 0.0f, 0.0f}, false},
    {"NPCs/tospel.anb", "walk", 1, false, 0.8f, {-28.8f, -1.4f, 0.0f}, {-8.8f, 0.0f, 0.0f}, false},
    {"enemies/tospel.anb", "blobIdle", 0, false, 0.6f, {-27.2f, -1.4f, 0.0f}, {-12.0f, 0.0f, 0.0f}, false},
    {"NPCs/ironRuzeze.anb", "walk", 0, true, 0.5f, {-30.4f, -1.4f, 0.0f}, {-16.2f, 0.0f, 0.0f}, false},
    {"NPCs/ironRuzeze.anb", "walk", 0, true, 0.5f, {-36.4f, -1.4f, 0.0f}, {-19.0f, -2.0f, -0.6f}, true},
    {"NPCs/tospel.anb", "walk", 0, false, 0.7f, {19.2f, -1.4f, 0.0f}, {6.4f, 0.0f, 0.0f}, false},
    {"enemies/tospel.anb", "blobIdle", 0, false, 0.6f, {22.4f, -1.4f, 0.0f}, {9.6f, 0.0f, 0.0f}, false},
};

enum GigaZovaSceneSound : int32 {
    kGigaZovaSceneSound_Thunder = 125,
    kGigaZovaSceneSound_Boom = 107,
    kGigaZovaSceneSound_Defeat = 844,
    kGigaZovaSceneSound_Sink = 136,
    kGigaZovaSceneSound_Crash = 137,
    kGigaZovaSceneSound_Crack = 173,
    kGigaZovaSceneSound_Shatter = 133,
    kGigaZovaSceneSound_Rumble = 416,
    kGigaZovaSceneSound_Warp = 98,
    kGigaZovaSceneSound_Death = 185,
    kGigaZovaSceneSound_Blast = 184,
    kGigaZovaSceneSound_Jump = 198,
    kGigaZovaSceneSound_Spin = 93,
    kGigaZovaSceneSound_Laugh = 835,
    kGigaZovaSceneSound_Proclaim = 247,
};
constexpr int32 kGigaZovaMusic = 651, kGigaZovaOutroMusic = 668;
constexpr int32 kGigaZovaDefeatPalette = 9;
constexpr int32 kGigaZovaIronPalette = 18, kGigaZovaIronPaletteJapanese = 360;
constexpr int32 kGigaZovaNoControlFlag = 80;
constexpr f32 kGigaZovaSecondHealth = 20.0f;
/// The pickups the king hero collects once the fight is won, and how many of each are searched.
constexpr int32 kGigaZovaLootType = 446, kGigaZovaGemType = 441;
constexpr uint32 kGigaZovaMostLoot = 64;
/// The outro's first pan down to the winch, and where the heroes stand on it, in a row.
constexpr f32 kGigaZovaWinchPanTime = 2.5f, kGigaZovaWinchPanDrop = 24.0f;
constexpr f32 kGigaZovaWinchHeroX = 8.0f, kGigaZovaWinchHeroGap = 1.5f, kGigaZovaWinchHeroY = 4.8f;
/// The pans down and back, as far as the freed followers reach; the second way back is quicker.
constexpr f32 kGigaZovaCrewPanTime = 3.0f, kGigaZovaCrewPanBackAgainTime = 2.0f;
/// Where the sorceress comes in from, above and left of the leftmost hero.
const tbVector3 kGigaZovaHesmalinArrival(-6.4f, 18.0f, 0.0f);
/// The shake as she bursts.
constexpr f32 kGigaZovaBurstShake = 5.0f, kGigaZovaBurstShakeTime = 0.4f;
constexpr uint32 kGigaZovaLinear = 40, kGigaZovaSineIn = 16, kGigaZovaSineOut = 17, kGigaZovaSineInOut = 18,
                 kGigaZovaQuadOut = 1, kGigaZovaQuadInOut = 2, kGigaZovaBackInOut = 34;

SessionManager* GigaZovaSession() { return SessionManager::Exists() ? SessionManager::GetInstance() : nullptr; }

f32 GigaZovaSceneRandom(f32 lo, f32 hi) { return lo + (hi - lo) * tbRandom::Unit(); }

bool GigaZovaSessionFlag(int32 flag) {
    SessionManager* session = GigaZovaSession();
    return session && session->IsFlagSet(flag);
}

void GigaZovaHealPlayers() {
    if (GigaZovaSessionFlag(kGigaZovaNoControlFlag)) {
        PlayerUtil::SetHealthAllActive(g_saveSlot.uPlayerType == 3 ? 2.0f : 1.0f);
    } else {
        PlayerUtil::RefillHealthAllActive();
    }
}

void GigaZovaPlayMusic(int32 id) {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (world && !world->IsMusicPlaying(id)) {
        world->StopMusic();
        world->PlayMusic(id);
    }
}

void GigaZovaStopMusic() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

void GigaZovaFaceAll(bool right) {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
        if (!actor) continue;
        if (right) {
            actor->FaceRight();
        } else {
            actor->FaceLeft();
        }
    }
}

/// The first active hero, whom the outro's afterword and march turn to; null when none plays.
tbActor* GigaZovaFirstHero() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
}

}  // namespace

// --- Helpers -------------------------------------------------------------------------------------

f32 GigaZovaBoss::OutroPanDistanceFor(int32 metConditions, int32 rankedFollowers) {
    return (f32(metConditions + rankedFollowers) * 3.0f + 3.0f) * 1.6f;
}

f32 GigaZovaBoss::GetOutroPanDistance() const {
    int32 met = 0;
    for (int32 row = 8; row <= 14; ++row) met += ZovaDefines::IsConditionMetAt(row, 0) ? 1 : 0;
    return OutroPanDistanceFor(met, CountRankedFollowers(met, g_saveSlot.uPlayerType));
}

int32 GigaZovaBoss::CountRankedFollowers(int32 metConditions, uint32 heroType) {
    int32 ranked = 0;
    for (int32 row = 0; row <= 17; ++row) {
        const int32 rank = ZovaDefines::GetCrewRow(row).threshold;
        if (rank < 0 || rank < metConditions) continue;
        if (row == 15 && heroType >= 3) continue;
        ++ranked;
    }
    return ranked;
}

void GigaZovaBoss::SetHandsSolid(bool solid, bool inFront) {
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        hand->SetSolid(solid);
        hand->SetFrontInFront(inFront);
    }
}

void GigaZovaBoss::SetHandsState(int32 state) {
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->GetStateComponent().SetState(state, true);
    }
}

void GigaZovaBoss::BindMeter(f32 rate) {
    gkEnv* screen = GetScreen();
    if (PlayerHUD* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr) {
        hud->SetHealthTarget(this);
        hud->SetHealthTargetRate(rate);
    }
}

void GigaZovaBoss::StartPan(uint32 curve, f32 seconds, f32 dy) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->SetFollowTargets(false);
    camera->SetUseBoundsOverride(false);
    m_tweenMove.m_begin = 0.0f;
    m_tweenMove.m_change = 1.0f;
    m_tweenMove.Start(curve, seconds);
    m_cameraFrom = camera->GetPosition();
    m_cameraTo = m_cameraFrom + tbVector3(0.0f, dy, 0.0f);
}

bool GigaZovaBoss::UpdatePan(f32 hold) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_tweenMove.Update(m_frameTime);
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetUseBoundsOverride(false);
        const tbVector3 at = m_cameraFrom + (m_cameraTo - m_cameraFrom) * m_tweenMove.m_value;
        camera->SetPosition(at);
    }
    return m_tweenMove.IsDone() && m_state.GetTimeInState() > hold;
}

tbSpawnPoint* GigaZovaBoss::FindLinkedPoint(const char* name) const {
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbSpawnPoint* own = GetSpawnPoint();
    const char* linked = own ? own->GetProperty(name) : nullptr;
    return spawns && linked ? spawns->FindSpawnPoint(linked) : nullptr;
}

tbActor* GigaZovaBoss::GetOutroActor(int32 i) const {
    return (i >= 0 && i < kOutroActors) ? m_outroActors[i].Get() : nullptr;
}

// --- Entries -------------------------------------------------------------------------------------

bool GigaZovaBoss::EnterScene(int32 state) {
    const tbVector3 c = m_arenaCentre;
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_IntroRise:
            SetHandsSolid(false, true);
            GigaZovaStopMusic();
            return true;
        case kState_IntroLightning: return true;
        case kState_IntroHands:
        case kState_IntroLift: return EnterIntroHands(state, c);
        case kState_IntroLaugh:
            MoveHandsMirrored(tbVector3(9.6f, -3.1f, 0.0f), 1.5f, GZH::kState_Float, false);
            EnterLaugh();
            return true;
        case kState_IntroSkipped:
            if (m_pAnim) m_pAnim->PlaySequence("head", -1, 1.0f);
            GigaZovaHealPlayers();
            PlayerUtil::RefillMeterAllActive();
            GigaZovaPlayMusic(kGigaZovaMusic);
            if (m_state.GetPreviousState() != kState_IntroLaugh) SetHandsState(GZH::kState_Float);
            SetPalette(kPalette);
            SetPartsVisible(true, true);
            return true;
        case kState_FightStart: return EnterFightStart(screen);
        case kState_FirstDefeat: return EnterFirstDefeat();
        case kState_BodySinks: return EnterBodySinks(c);
        case kState_HeadBreak:
            m_combat.SetAttackShapeCount(2);
            AddBlasts(GetPosition(), kGigaZovaHeadBreakBlasts);
            m_rescueTime = 0.0f;
            m_stepFlag = false;
            ResetHeadOffset();
            return true;
        case kState_FinalDefeat: return EnterFinalDefeat(c);
        case kState_Death: return EnterDeath(screen);
        case kState_FinalRest: return EnterFinalRest(screen);
        case kState_Explosions: m_spawnTimer = 0.0f; return true;
        default: break;
    }
    if (state >= kState_OutroFirst && state <= kState_OutroLast) {
        EnterOutro(state);
        return true;
    }
    return false;
}

bool GigaZovaBoss::EnterIntroHands(int32 state, const tbVector3& c) {
    SetHandsSolid(false, true);
    StartTweens(kGigaZovaLinear, 1.5f, kGigaZovaBackInOut, 1.5f);
    if (state == kState_IntroHands) {
        SetPositionWithHands(c - tbVector3(0.0f, 14.4f, 0.0f));
        PlaceHandsMirrored(tbVector3(3.2f, -9.6f, 0.0f));
    }
    m_moveFrom = GetPosition();
    m_moveTo = state == kState_IntroHands ? c - tbVector3(0.0f, 6.4f, 0.0f) : c + tbVector3(0.0f, 4.6f, 0.0f);
    m_moveTo.z = m_moveFrom.z;
    return true;
}

bool GigaZovaBoss::EnterFightStart(gkEnv* screen) {
    if (m_pAnim) m_headOffset0 = m_pAnim->GetOffset();
    if (m_pBodyAnim) m_bodyOffset0 = m_pBodyAnim->GetOffset();
    SetPalette(kPalette);
    SetPartsVisible(true, true);
    if (SessionManager* session = GigaZovaSession()) session->SetBossFightFlags(false, false);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::AddMaskBitsAllActive(32);
    // His arena's floor can give way: whoever falls out is put back instead of lost.
    PlayerUtil::SetFallOutRecoveryAllActive(true);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetCelebrateOverride(false);
    }
    GigaZovaHealPlayers();
    if (screen) screen->SetDeathHandlingSuppressed(false);
    BindMeter(1.0f);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 3.0f);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetBoundsAtPoint(view, camera->GetPosition(), true);
        const tbShape box(camera->GetPosition(), view.GetHalfExtentsRef().x, view.GetHalfExtentsRef().y, 1.0f);
        camera->SetBoundsOverride(box);
        camera->SetUseBoundsOverride(true);
        m_arenaCentre = camera->GetPosition();
    }
    if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    SetHandsSolid(true, false);
    m_state.SetState(kState_Idle);
    m_eyeAttackCountdown = 0.85f;
    if (SessionManager* session = GigaZovaSession()) {
        CheckpointRecord record{};
        record.m_position = m_arenaCentre + tbVector3(-16.4f, -8.485001f, 0.0f);
        record.m_levelId = int32(tbGameFlow::GetState());
        record.m_order = -2;
        record.m_valid = true;
        record.m_word = -3;
        session->SetCheckpoint(record);
    }
    return true;
}

bool GigaZovaBoss::EnterFirstDefeat() {
    m_eyeHitTime = 5.0f;
    // While his head breaks a hand fetches the fallen out of the pit instead.
    PlayerUtil::SetFallOutRecoveryAllActive(false);
    if (m_sound) m_sound->StopAll(true);
    m_deathFlash.Trigger(true);
    if (m_pRingAnim) m_pRingAnim->SetVisible(false);
    PlaySound(kGigaZovaSceneSound_Defeat);
    AddBlasts(GetPosition() - tbVector3(0.0f, 4.8f, 0.0f), kGigaZovaFirstDefeatBlasts);
    ResetHeadOffset();
    if (m_pMouthAnim) {
        m_pMouthAnim->PlaySequence("mouthOpen", 1, 0.0f, true);
        m_pMouthAnim->SetFrame(3);
        m_pMouthAnim->SetVisible(true);
    }
    SetHandsState(GZH::kState_Rest);
    return true;
}

bool GigaZovaBoss::EnterBodySinks(const tbVector3& c) {
    if (m_pMouthAnim) m_pMouthAnim->SetVisible(false);
    m_eyeHitTime = 0.0f;
    m_deathFlash.Trigger(false);
    if (m_pRingAnim) m_pRingAnim->SetVisible(true);
    m_tweenY.m_begin = 0.0f;
    m_tweenY.m_change = 1.0f;
    m_tweenY.Start(kGigaZovaSineIn, 0.9f);
    m_eyeAttackCountdown = 5.0f;
    m_eyeAttackClock = m_prevEyeAttackClock = 100.0f;
    m_eyeAttackMode = 5;
    m_moveFrom = m_moveTo = GetPosition();
    const f32 floorY = m_arenaShape.GetMin().y + 2.4f;
    bool nearHand = false;
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        const tbVector3 h(hand->GetPosition().x, std::fmax(hand->GetPosition().y, floorY), 0.0f);
        nearHand = nearHand || (std::fabs(h.x - GetPosition().x) <= 4.8f && std::fabs(h.y - GetPosition().y) <= 4.8f);
    }
    m_tweenMove.m_begin = 0.0f;
    m_tweenMove.m_change = 1.0f;
    m_tweenMove.m_progress = 1.0f;
    if (nearHand) {
        if (GetPosition().x > c.x + 3.2f) m_moveTo.x = c.x + 3.2f;
        if (GetPosition().x < c.x - 3.2f) m_moveTo.x = c.x - 3.2f;
        m_tweenMove.Start(kGigaZovaSineOut, 1.1f);
    }
    if (GetPosition().y < c.y) {
        m_tweenMove.Start(kGigaZovaSineOut, 1.1f);
        m_moveTo.y = c.y;
    }
    return true;
}

bool GigaZovaBoss::EnterFinalDefeat(const tbVector3& c) {
    m_moveFrom = GetPosition();
    m_moveTo = c;
    m_moveTo.z = m_moveFrom.z;
    m_tweenMove.m_begin = 0.0f;
    m_tweenMove.m_change = 1.0f;
    m_tweenMove.Start(kGigaZovaQuadInOut, 4.0f);
    m_eyeRollTime = 6.0f;
    m_lightClock = 0.0f;
    GigaZovaStopMusic();
    return true;
}

bool GigaZovaBoss::EnterDeath(gkEnv* screen) {
    m_eyeHitTime = 1000.0f;
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + tbVector3(0.0f, 3.0f, 0.0f));
    // His drop byte stays clear, so in the alchemist campaign this is only the tint: the
    // long flash below takes over from it and no essence falls.
    SpawnEssence();
    if (m_pAnim) m_pAnim->PlaySequence("headBroken", -1, 1.0f, false);
    for (bool left : {true, false}) {
        if (tbAnimComponent* laser = GetLaser(left)) laser->SetVisible(false);
    }
    // Nobody dies from here on, the play time stops and the level is recorded.
    PlayerUtil::SetNoDeathDropAll(true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetCountPlayTime(false);
    if (screen) screen->OnLevelExit();
    StartHurtFlash(10000.0f);
    PlaySound(kGigaZovaSceneSound_Death);
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    m_moveFrom = GetPosition();
    m_moveTo = m_moveFrom - tbVector3(0.0f, 4.0f, 0.0f);
    m_tweenMove.m_begin = 0.0f;
    m_tweenMove.m_change = 1.0f;
    m_tweenMove.Start(kGigaZovaQuadOut, 3.0f);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kGigaZovaSceneSound_Defeat);
    ShatterAllBlocks(kMaxBlocks);
    return true;
}

bool GigaZovaBoss::EnterFinalRest(gkEnv* screen) {
    m_deathFlash.Trigger(false);
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetCelebrateOverride(true);
    }
    // In the king's campaign the first hero takes what the fight left lying about.
    if (g_saveSlot.uPlayerType == 3 && screen && count > 0) {
        if (gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0)) {
            for (int32 type : {kGigaZovaLootType, kGigaZovaGemType}) {
                tbActor* found[kGigaZovaMostLoot];
                const uint32 n = screen->FindActorsByType(kGigaZovaMostLoot, found, type);
                for (uint32 k = 0; k < n; ++k) {
                    if (auto* pickup = dynamic_cast<Pickup*>(found[k])) pickup->TryCollectBy(first, true);
                }
            }
        }
    }
    // A challenge ends here: cleared, with no outro.
    if (screen && screen->IsModeChallenge() && screen->GetChallengeManager()) {
        screen->GetChallengeManager()->ShowClear(true);
    }
    return true;
}

void GigaZovaBoss::ResetHeadOffset() {
    if (!m_pAnim) return;
    tbVector3 head = m_pAnim->GetOffset();
    head.x = m_headOffset0.x;
    head.y = m_headOffset0.y;
    m_pAnim->SetOffset(head);
}

void GigaZovaBoss::AddBlasts(const tbVector3& centre, const BlastSet& set) {
    if (!GetEnv()) return;
    auto* blasts = new ExplodingDeath(GetEnv(), ExplodingDeath::Def(centre, set.duration)
                                                    .Box(tbVector3(), set.halfWidth, set.halfHeight)
                                                    .Bursts(set.count, set.interval));
    AddComponent(blasts, true);
}

void GigaZovaBoss::ShatterAllBlocks(uint32 most) {
    if (!GetEnv()) return;
    tbActor* blocks[kMaxBlocks];
    const uint32 found = GetEnv()->FindActorsByType(most < kMaxBlocks ? most : kMaxBlocks, blocks, kBlockType);
    for (uint32 i = 0; i < found; ++i) GigaZovaHand::ShatterBlock(blocks[i]);
}

// --- Updates -------------------------------------------------------------------------------------

bool GigaZovaBoss::UpdateScene(int32 state, f32 t) {
    const f32 dt = m_frameTime;
    const tbVector3 c = m_arenaCentre;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kState_IntroRise:
            if (t > 0.7f) m_state.SetState(kState_IntroLightning);
            return true;
        case kState_IntroLightning: UpdateLightning(t); return true;
        case kState_IntroHands:
        case kState_IntroLift: UpdateIntroHands(state, t, dt); return true;
        case kState_IntroSkipped:
            if (m_state.PassedTime(0.5f)) BindMeter(0.4f);
            if (t > 2.4f) m_state.SetState(kState_FightStart);
            return true;
        case kState_FightStart: return true;
        case kState_FirstDefeat:
            SetPalette(kGigaZovaDefeatPalette);
            SetPaletteBlend(0.75f * t);
            if (IsDeathFinished(-1)) {
                SetPalette(kPalette);
                SetPaletteBlend(0.0f);
                m_state.SetState(kState_BodySinks);
            }
            return true;
        case kState_BodySinks: UpdateSinking(t, dt); return true;
        case kState_HeadBreak: UpdateHeadBreak(t); return true;
        case kState_FinalDefeat: UpdateFinalDefeat(t); return true;
        case kState_Death:
        case kState_FinalRest: UpdateFinalRest(state, t, dt); return true;
        case kState_Explosions: UpdateExplosions(t); return true;
        default: break;
    }
    (void)c;
    (void)camera;
    if (state >= kState_OutroFirst && state <= kState_OutroLast) {
        UpdateOutro(state, t);
        return true;
    }
    return false;
}

// The intro's hands come in one after the other while the body rises into its place.
void GigaZovaBoss::UpdateIntroHands(int32 state, f32 t, f32 dt) {
    const bool hands = state == kState_IntroHands;
    if (hands && m_state.PassedTime(1.5f)) {
        SetPartsVisible(true, true);
        if (GigaZovaHand* hand = GetHand(true)) hand->GetStateComponent().SetState(GZH::kState_Entrance, true);
    }
    if (!hands && m_state.PassedTime(0.5f)) {
        if (GigaZovaHand* hand = GetHand(false)) hand->GetStateComponent().SetState(GZH::kState_Entrance, true);
    }
    if (t >= (hands ? 2.5f : 2.0f)) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
    }
    tbVector3 at = LerpTravel();
    if (!hands && t >= 1.9f) at.x += GigaZovaSceneRandom(-0.2f, 0.2f) * dt;
    if (!hands || t >= 2.5f) SetPositionWithHands(at);
    if (hands && m_state.PassedTime(3.3f)) GigaZovaPlayMusic(kGigaZovaMusic);
    if (t > 4.0f) m_state.SetState(hands ? kState_IntroLift : kState_IntroLaugh);
}

// The body and the ring sink away while the hands blink out, the crash shatters every block and
// enrages him, and the head is left to break.
void GigaZovaBoss::UpdateSinking(f32 t, f32 dt) {
    if (m_state.PassedTime(0.75f)) {
        for (bool left : {true, false}) {
            if (GigaZovaHand* hand = GetHand(left)) hand->StartBlink();
        }
    }
    if (t >= 2.0f) {
        m_tweenY.Update(dt);
        for (tbAnimComponent* part : {m_pBodyAnim, m_pRingAnim}) {
            if (!part) continue;
            tbVector3 offset = part->GetOffset();
            offset.y = m_tweenY.m_value * -21.6f - 3.2f;
            part->SetOffset(offset);
        }
        for (bool left : {true, false}) {
            if (GigaZovaHand* hand = GetHand(left)) hand->SetArmVisible(false);
        }
    }
    if (m_state.PassedTime(2.0f)) PlaySound(kGigaZovaSceneSound_Sink);
    if (m_state.PassedTime(3.25f)) {
        PlaySound(kGigaZovaSceneSound_Crash);
        Shake(9.0f, 0.6f);
        m_enraged = true;
        ShatterAllBlocks(64);
    }
    if (t >= 2.5f && t <= 3.7f && GetPosition().x != m_moveTo.x && GetPosition().y != m_moveTo.y &&
        !m_tweenMove.IsDone()) {
        m_tweenMove.Update(dt);
        SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_tweenMove.m_value);
    }
    if (m_state.PassedTime(3.75f)) {
        if (m_pRingAnim) m_pRingAnim->SetVisible(false);
        if (m_pBodyAnim) m_pBodyAnim->SetVisible(false);
        for (bool left : {true, false}) {
            if (GigaZovaHand* hand = GetHand(left)) hand->SetArmVisible(false);
        }
        m_state.SetState(kState_HeadBreak);
    }
}

// Beaten, the head glides to its rest shaking; in a challenge the heroes celebrate there, elsewhere
// the explosions follow.
void GigaZovaBoss::UpdateFinalRest(int32 state, f32 t, f32 dt) {
    m_tweenMove.Update(dt);
    SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_tweenMove.m_value);
    if (m_pAnim && m_headShake.GetTimeLeft() > 0.0f) {
        m_headShake.Update(dt);
        tbVector3 head = m_headRest + m_headShake.GetOffset() * 0.25f;
        head.z = m_pAnim->GetOffset().z;
        m_pAnim->SetOffset(head);
    }
    if (state == kState_Death) {
        if (IsDeathFinished(-1)) m_state.SetState(kState_FinalRest);
        return;
    }
    gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) {
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        for (int32 i = 0; i < count; ++i) {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetCelebrateOverride(true);
        }
        return;
    }
    if (t > kPostBossDelay) m_state.SetState(kState_Explosions);
}

void GigaZovaBoss::UpdateLightning(f32 t) {
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const f32 cameraY = camera ? camera->GetPosition().y : GetPosition().y;
    for (const GigaZovaStrike& strike : kGigaZovaStrikes) {
        if (!m_state.PassedTime(strike.time) || !env) continue;
        const bool first = &strike == &kGigaZovaStrikes[0];
        auto* bolt = new AnimEffect(env, tbVector3(GetPosition().x + strike.x, cameraY - 12.8f, 5.0f),
                                    "effects/bigLightning.anb", "strikeFull", 0, first);
        if (tbAnimComponent* anim = bolt->GetAnim()) anim->PlaySequence("strikeFull", strike.loops, 1.0f, true);
        env->AddActor(bolt);
        Shake(8.0f, 1.0f / 3.0f);
        if (strike.time > 2.15f && m_sound) m_sound->Stop(kGigaZovaSceneSound_Thunder, true);
        PlaySound(kGigaZovaSceneSound_Thunder);
    }
    // The white flash between the strikes; the controller light goes dark with it.
    const bool calm = (SaveManager::GetSaveData().uScreenEffectType & 1u) != 0;
    m_screenFlash = !calm && ((t >= 3.0f && t < 3.25f) || (t >= 3.75f && t < 4.0f));
    ControllerLight::SetColorAll(m_screenFlash ? 0x00000000u : 0xFFFFFFFFu, 5);
    if (m_screenFlash && m_pFlashDraw && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 half = view.GetHalfExtentsRef() + tbVector3(1.6f, 1.6f, 0.0f);
        m_pFlashDraw->SetPosition(tbVector3(0.0f, 0.0f, -10.0f));
        m_pFlashDraw->AddRect(tbShape(camera->GetPosition(), half.x, half.y, 0.0f), 0xFFFFFFFFu, true);
    }
    if (m_state.PassedTime(2.15f) && camera) m_introShake = camera->AddShake(10.0f, -1.0f);
    if (m_state.PassedTime(4.0f) && camera) {
        camera->ClearShakes();
        m_introShake = nullptr;
    }
    if (m_state.PassedTime(5.25f)) {
        PlaySound(kGigaZovaSceneSound_Boom);
        Shake(8.0f, 0.6f);
    }
    if (m_state.PassedTime(7.25f)) {
        PlaySound(kGigaZovaSceneSound_Boom);
        Shake(9.0f, 0.6f);
        m_screenFlash = false;
        m_state.SetState(kState_IntroHands);
    }
}

void GigaZovaBoss::UpdateHeadBreak(f32 t) {
    const f32 dt = m_frameTime;
    if (m_state.PassedTime(1.2f)) {
        for (int32 i = 0; i < 19; ++i)
            DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition(), GigaZovaSceneRandom(-1.0f, 1.0f));
        for (int32 i = 0; i < 5; ++i)
            DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition(), GigaZovaSceneRandom(-1.0f, 1.0f));
        if (m_pAnim) m_pAnim->PlaySequence("headBroken", -1, 1.0f);
        m_pEyeLeftAnim->PlaySequence("eyeLeftBroken", 1, 0.0f);
        m_pEyeRightAnim->PlaySequence("eyeRightBroken", 1, 0.0f);
        m_eyesBroken = true;
        m_eyeHitTime = 0.0f;
    }
    if (m_state.PassedTime(0.9f)) PlaySound(kGigaZovaSceneSound_Crack);
    if (m_state.PassedTime(2.7f)) PlaySoundPitched(kGigaZovaSceneSound_Shatter, -1.0f, -0.1f);
    if (m_state.PassedTime(4.3f)) PlaySoundPitched(kGigaZovaSceneSound_Rumble, -1.0f, -0.25f);
    if (m_state.PassedTime(3.25f)) m_combat.SetAttackShapeCount(1);
    if (m_state.PassedTime(4.5f) && m_pStarField)
        m_pStarField->GetStateComponent().SetState(StarField::kState_Appearing);
    // Who fell into the pit while the head broke is fished out by a hand.
    const f32 pitY = m_arenaShape.GetMin().y;
    if (t >= 0.2f) {
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        for (int32 i = 0; i < count; ++i) {
            tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
            if (!actor || actor->GetPosition().y > pitY) continue;
            PlayerUtil::SetInputEnabledAllActive(false);
            if (m_stepFlag) continue;
            m_stepFlag = true;
            m_rescueTime = 3.5f;
            m_sideFlag = actor->GetPosition().x > m_arenaCentre.x;
            if (GigaZovaHand* hand = GetHand(m_sideFlag)) {
                m_moveFrom = hand->GetPosition();
                m_moveFrom.y = std::fmax(m_moveFrom.y, pitY + 2.4f);
                hand->MoveTo(tbVector3(hand->GetPosition().x, m_arenaCentre.y - 17.6f, 0.0f), 0.5f, GZH::kState_Rest,
                             false, kGigaZovaLinear);
            }
        }
    }
    if (m_stepFlag && m_rescueTime > 0.0f) {
        const f32 before = m_rescueTime;
        m_rescueTime -= dt;
        GigaZovaHand* hand = GetHand(m_sideFlag);
        if (before > 2.9f && m_rescueTime <= 2.9f && hand) {
            const int32 count = PlayerUtil::GetPlayerActiveCount();
            for (int32 i = 0; i < count; ++i) {
                tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
                if (!actor || actor->GetPosition().y > pitY) continue;
                actor->SetPosition(hand->GetPosition() + tbVector3(0.0f, 3.2f, 0.0f));
                if (actor->GetPosition().x < GetPosition().x) {
                    actor->FaceRight();
                } else {
                    actor->FaceLeft();
                }
            }
        }
        if (before > 2.2f && m_rescueTime <= 2.2f && hand)
            hand->MoveTo(m_moveFrom, 0.8f, GZH::kState_Rest, false, kGigaZovaLinear);
    }
    if (t >= 4.8f) {
        const f32 health = GigaZovaSessionFlag(kGigaZovaNoControlFlag) ? 1.0f : kGigaZovaSecondHealth;
        m_combat.SetHealthAndMax(health);
        BindMeter(0.4f);
        m_combat.SetDead(false);
    }
    if (t > 5.3f && m_rescueTime <= 0.0f) {
        PlayerUtil::SetInputEnabledAllActive(true);
        PlayerUtil::SetFallOutRecoveryAllActive(true);
        m_flightDelay = 0.25f;
        GigaZovaPlayMusic(kGigaZovaMusic);
        m_state.SetState(kState_Idle);
    }
}

void GigaZovaBoss::UpdateFinalDefeat(f32 t) {
    const f32 dt = m_frameTime;
    const tbVector3 before = GetPosition();
    m_tweenMove.Update(dt);
    SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_tweenMove.m_value);
    // The king hero rides along.
    if (g_saveSlot.uPlayerType == 3 && PlayerUtil::GetPlayerActiveCount() > 0) {
        if (tbActor* first = PlayerUtil::GetPlayerActiveEntity(0))
            first->SetPosition(first->GetPosition() + (GetPosition() - before));
    }
    for (const GigaZovaQuake& quake : kGigaZovaQuakes) {
        if (m_state.PassedTime(quake.time)) Shake(quake.magnitude, quake.seconds);
    }
    if (m_pStarField) {
        if (m_state.PassedTime(0.5f)) m_pStarField->SlowToStop(0.5f);
        if (m_state.PassedTime(5.75f)) {
            m_pStarField->m_accel = 19.0f;
            m_pStarField->m_speedLimit = 0.65f;
            m_pStarField->m_mode = StarField::kMode_TimedWarp;
            PlaySound(kGigaZovaSceneSound_Warp);
        }
        if (m_state.PassedTime(7.0f)) m_pStarField->GetStateComponent().SetState(StarField::kState_Vanishing);
    }
    for (bool left : {true, false}) {
        if (!m_state.PassedTime(left ? 1.9f : 3.9f)) continue;
        GigaZovaHand* hand = GetHand(left);
        if (hand && hand->GetState() != GZH::kState_Orbit)
            hand->GetStateComponent().SetState(GZH::kState_Explode, true);
        // From now on the king lets that hand go, whether or not it is still there.
        m_handsForgotten[left ? 0 : 1] = true;
    }
    const f32 p = m_state.GetProgress(6.5f, 0.5f);
    m_lightClock += 3.0f * p * dt;
    const int32 f = int32(m_lightClock * 60.0f) % 60;
    ControllerLight::SetColorAll(f >= 30 ? 0xFFA07800u : 0xFF969696u, 5);
    if (t > 9.0f) m_state.SetState(kState_Death);
}

void GigaZovaBoss::UpdateExplosions(f32 t) {
    const f32 dt = m_frameTime;
    tbEnv* env = GetEnv();
    if (!env) return;
    if (t < 3.8f) {
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f) {
            auto* blast =
                new Explosion(env, ExplosionDef(GetPosition() + tbVector3(GigaZovaSceneRandom(-1.8f, 1.8f),
                                                                          GigaZovaSceneRandom(-4.8f, 4.8f), 0.0f),
                                                0)
                                       .Attack(false));
            blast->SetDepthBias(GigaZovaSceneRandom(-1.5f, -0.5f));
            env->AddActor(blast);
            m_spawnTimer = t > 1.0f ? 1.0f / 30.0f : 1.0f / 12.0f;
        }
    }
    for (const GigaZovaFollower& follower : kGigaZovaFollowers) {
        if (!m_state.PassedTime(follower.time)) continue;
        const char* bundle = ZovaDefines::GetCrewRow(follower.row).bundle;
        if (!bundle || !*bundle || !ZovaDefines::IsConditionMetAt(follower.row, 0)) {
            static bool s_noFollower = false;
            tbLogOnce(s_noFollower,
                      "GigaZovaBoss: a freed follower is not in the crew or has no bundle; none flies out\n");
            continue;
        }
        const bool last = &follower == &kGigaZovaFollowers[2];
        auto* flier =
            new AnimEffect(env, GetPosition(), bundle, last ? "idle" : "jump", 0, &follower == &kGigaZovaFollowers[0]);
        flier->SetVelocity(follower.velocity);
        flier->SetDepth(-1.5f);
        env->AddActor(flier);
        PlaySound(last ? kGigaZovaSceneSound_Spin : kGigaZovaSceneSound_Jump);
    }
    if (m_state.PassedTime(4.0f)) {
        SetPartsVisible(false, false);
        if (m_pAnim) m_pAnim->SetVisible(false);
        for (int32 i = 0; i < 4; ++i) {
            auto* blast =
                new Explosion(env, ExplosionDef(GetPosition() + tbVector3(GigaZovaSceneRandom(-2.2f, 2.2f),
                                                                          GigaZovaSceneRandom(-5.0f, 5.0f), 0.0f),
                                                0)
                                       .Attack(false));
            blast->SetDepthBias(GigaZovaSceneRandom(-1.5f, -0.5f));
            env->AddActor(blast);
        }
        PlaySound(kGigaZovaSceneSound_Blast);
        Shake(14.0f, 0.25f);
    }
    for (f32 at : {4.2f, 4.3f, 4.4f}) {
        if (!m_state.PassedTime(at)) continue;
        const int32 palettes[3] = {461, 24, 11};
        for (int32 i = 0; i < 3; ++i) {
            auto* sparkle = new AnimEffect(
                env,
                GetPosition() + tbVector3(GigaZovaSceneRandom(-3.0f, 3.0f), GigaZovaSceneRandom(-5.8f, 5.8f), 0.0f),
                "effects/pickupSparklePal.anb", "sparkle", 0, false);
            if (tbAnimComponent* anim = sparkle->GetAnim()) {
                PaletteManager* manager = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
                anim->SetOverridePalette(manager ? manager->GetPalette(palettes[i], true) : nullptr);
                anim->SetFlashValue(i == 0 ? 0.18f : 0.04f);
                anim->SetSpeed(0.75f);
            }
            sparkle->SetDepth(GigaZovaSceneRandom(-4.0f, -1.0f));
            env->AddActor(sparkle);
        }
    }
    if (t > 5.4f) m_state.SetState(kState_OutroFirst);
}

// --- Outro ---------------------------------------------------------------------------------------

void GigaZovaBoss::EnterOutro(int32 state) {
    const f32 d = GetOutroPanDistance();
    switch (state) {
        case kState_OutroWinch: EnterOutroWinch(); break;
        case kState_OutroPanToCrew: StartPan(kGigaZovaSineInOut, kGigaZovaCrewPanTime, -d); break;
        case kState_OutroPanBack: StartPan(kGigaZovaSineInOut, kGigaZovaCrewPanTime, d); break;
        case kState_OutroHesmalinArrives: EnterOutroHesmalin(); break;
        case kState_OutroTalk:
            DialogueManager::GetInstance().ShowDialogue("Enc_GigaOutro_01", true, false);
            PlayerUtil::SetItemUseFlagAllActive(false);
            GigaZovaFaceAll(true);
            break;
        case kState_OutroHeroesTurn:
            GigaZovaFaceAll(false);
            PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
            break;
        case kState_OutroPanToCrewAgain: StartPan(kGigaZovaSineInOut, kGigaZovaCrewPanTime, -d); break;
        case kState_OutroPanBackAgain: StartPan(kGigaZovaSineInOut, kGigaZovaCrewPanBackAgainTime, d); break;
        case kState_OutroAfterword: {
            DialogueManager::GetInstance().ShowDialogue("Enc_GigaOutroPost_01", true, false);
            if (tbActor* first = GigaZovaFirstHero()) first->FaceRight();
            break;
        }
        case kState_OutroMarch: EnterOutroMarch(); break;
        case kState_OutroHesmalinBursts:
            Shake(kGigaZovaBurstShake, kGigaZovaBurstShakeTime);
            if (HesmalinNPC* hesmalin = static_cast<HesmalinNPC*>(m_hesmalin.Get()))
                hesmalin->GetStateComponent().SetState(HesmalinNPC::kState_Burst);
            break;
        case kState_OutroRestart:
            if (gkEnv* screen = GetScreen()) screen->RestartLevel(false);
            break;
        default: break;
    }
}

void GigaZovaBoss::EnterOutroWinch() {
    tbEnv* env = GetEnv();
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    StartPan(kGigaZovaLinear, kGigaZovaWinchPanTime, -kGigaZovaWinchPanDrop);
    PlayerUtil::SetInputEnabledAllActive(false);
    tbSpawnPoint* winch = FindLinkedPoint("winch");
    if (!winch) {
        static bool s_noWinch = false;
        tbLogOnce(s_noWinch, "GigaZovaBoss: no spawn point \"winch\" is linked; the heroes stay where they are\n");
        return;
    }
    winch->Spawn(env ? env->GetRootActor() : nullptr, false);
    for (int32 i = 0; i < count; ++i) {
        tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
        if (!actor) continue;
        const tbVector3 stand(kGigaZovaWinchHeroX + kGigaZovaWinchHeroGap * f32(i), kGigaZovaWinchHeroY, 0.0f);
        actor->SetPosition(winch->GetPosition() + stand);
        actor->FaceLeft();
    }
}

void GigaZovaBoss::EnterOutroHesmalin() {
    tbVector3 left;
    PlayerUtil::GetLeftmostActivePlayerPosition(&left);
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* hesmalin = new HesmalinNPC(env, left + kGigaZovaHesmalinArrival, HesmalinNPC::kVariant_Hesmalin);
    hesmalin->FaceLeft();
    env->AddActor(hesmalin);
    hesmalin->GetStateComponent().SetState(HesmalinNPC::kState_FlyDownRight);
    m_hesmalin.Set(hesmalin);
}

void GigaZovaBoss::EnterOutroMarch() {
    tbActor* first = GigaZovaFirstHero();
    if (first) first->FaceLeft();
    const tbVector3 p = first ? first->GetPosition() : GetPosition();
    const bool japanese = GigaZovaSession() && GigaZovaSession()->IsJapanese();
    if (!GetEnv()) return;
    for (int32 i = 0; i < kOutroActors; ++i) EnterOutroMarcher(i, p, japanese);
}

void GigaZovaBoss::EnterOutroMarcher(int32 i, const tbVector3& p, bool japanese) {
    const GigaZovaMarcher& row = kGigaZovaMarchers[i];
    // A marcher whose bundle the data lacks stays away; the others march.
    tbActorComponent* walker = tbFileReader::IsAvailable(row.bundle)
                                   ? ObjectUtil::SpawnSimpleActor(GetEnv(), p + row.start, row.bundle)
                                   : nullptr;
    if (!walker || !walker->GetActor()) {
        static bool s_noMarcher = false;
        tbLogOnce(s_noMarcher, "GigaZovaBoss: an outro marcher's bundle is not in the data; it is left out\n");
        return;
    }
    if (tbAnimComponent* anim = walker->GetAnim()) {
        anim->PlaySequence(row.sequence, -1, 1.0f, true);
        if (row.frame) anim->SetFrame(row.frame);
        if (row.ironPalette) {
            PaletteManager* manager = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
            const int32 palette = japanese ? kGigaZovaIronPaletteJapanese : kGigaZovaIronPalette;
            anim->SetOverridePalette(manager ? manager->GetPalette(palette, true) : nullptr);
        }
    }
    walker->SetSpeed(row.speed);
    const tbVector3 start = p + row.start;
    const tbVector3 to = row.targetHasYZ ? p + row.target : tbVector3(p.x + row.target.x, start.y, start.z);
    walker->MoveTo(to.x, to.y, to.z);
    m_outroActors[i].Set(walker->GetActor());
    m_outroWalkers[i] = walker;
}

void GigaZovaBoss::UpdateOutro(int32 state, f32 t) {
    switch (state) {
        case kState_OutroWinch:
            if (UpdatePan(4.0f)) m_state.SetState(kState_OutroPanToCrew);
            break;
        case kState_OutroPanToCrew:
            if (UpdatePan(5.0f)) m_state.SetState(kState_OutroPanBack);
            break;
        case kState_OutroPanBack:
            if (UpdatePan(3.0f)) m_state.SetState(kState_OutroHesmalinArrives);
            break;
        case kState_OutroHesmalinArrives:
            if (t > 3.0f) m_state.SetState(kState_OutroTalk);
            break;
        case kState_OutroTalk: {
            DialogueManager& dialogue = DialogueManager::GetInstance();
            if (const char* trigger = dialogue.GetCurrentEntry()) {
                if (std::strcmp(trigger, "face") == 0) {
                    dialogue.ClearCurrentEntry();
                    GigaZovaFaceAll(false);
                } else if (std::strcmp(trigger, "think") == 0) {
                    dialogue.ClearCurrentEntry();
                    PlayerUtil::PlayAnimAllActive("armsCrossed", -1, 1.0f, 0);
                } else if (std::strcmp(trigger, "proclaim") == 0) {
                    dialogue.ClearCurrentEntry();
                }
            }
            if (dialogue.IsFinished()) m_state.SetState(kState_OutroHeroesTurn);
            break;
        }
        case kState_OutroHeroesTurn: {
            const int32 count = PlayerUtil::GetPlayerActiveCount();
            for (int32 i = 0; i < count; ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (!player) continue;
                if (m_state.PassedTime(1.0f)) {
                    player->SetScriptedInput(53, true);
                    player->SetScriptedInput(54, true);
                }
                if (m_state.PassedTime(1.1f)) {
                    player->SetScriptedInput(53, false);
                    player->SetScriptedInput(54, true);
                    player->ClearScriptedInput();
                }
            }
            if (t > 3.0f) m_state.SetState(kState_OutroPanToCrewAgain);
            break;
        }
        case kState_OutroPanToCrewAgain:
            if (UpdatePan(8.0f)) m_state.SetState(kState_OutroPanBackAgain);
            break;
        case kState_OutroPanBackAgain:
            if (UpdatePan(3.0f)) m_state.SetState(kState_OutroAfterword);
            break;
        case kState_OutroAfterword:
            if (DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_OutroMarch);
            break;
        case kState_OutroMarch: UpdateMarch(t); break;
        case kState_OutroHesmalinBursts:
            if (m_state.PassedTime(0.8f)) {
                Shake(10.0f, 0.4f);
                if (tbActor* hesmalin = m_hesmalin.Get()) hesmalin->SetFlag(kFlag_DestroyPending);
                m_hesmalin.Set(nullptr);
            }
            if (t > 2.0f) m_state.SetState(kState_OutroRestart);
            break;
        default: break;
    }
}

void GigaZovaBoss::UpdateMarch(f32 t) {
    if (m_state.PassedTime(0.7f)) {
        if (HesmalinNPC* hesmalin = static_cast<HesmalinNPC*>(m_hesmalin.Get())) {
            if (tbAnimComponent* anim = hesmalin->GetAnim()) anim->PlaySequence("laugh", -1, 1.0f, true);
        }
        PlaySound(kGigaZovaSceneSound_Laugh);
    }
    const bool japanese = GigaZovaSession() && GigaZovaSession()->IsJapanese();
    for (int32 i = 0; i < kOutroActors; ++i) {
        if (!m_outroActors[i].Get() || !m_outroWalkers[i]) continue;
        tbAnimComponent* anim = m_outroWalkers[i]->GetAnim();
        if (!anim) continue;
        const bool blob = i == 2 || i == 6;
        if (t < 4.0f && m_outroWalkers[i]->IsStopped()) {
            if (blob) {
                if (anim->IsPlaying("blobIdle")) anim->PlaySequence("blobToSword", 1, 1.0f, true);
                if (anim->IsPlaying("blobToSword") && anim->GetLoopsRemaining() == 0)
                    anim->PlaySequence("swordIdle", -1, 1.0f, true);
            } else if (!anim->IsPlaying("idle")) {
                anim->PlaySequence("idle", -1, 1.0f, true);
            }
        }
        if (i == 3 || i == 4) {
            if (m_state.PassedTime(5.2f + 0.25f * f32(i))) {
                AnimEffect::LoadBundle(anim, "enemies/ironRuzezeEndingZova.anb");
                anim->PlaySequence("kneel", 1, 1.0f, true);
                PaletteManager* manager = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
                const int32 palette = japanese ? kGigaZovaIronPaletteJapanese : kGigaZovaIronPalette;
                anim->SetOverridePalette(manager ? manager->GetPalette(palette, true) : nullptr);
            }
        } else if (m_state.PassedTime(4.1f)) {
            if (blob) AnimEffect::LoadBundle(anim, "NPCs/tospel.anb");
            anim->PlaySequence("salute", 1, 1.0f, true);
        }
    }
    if (m_state.PassedTime(3.5f)) PlayerUtil::PlayAnimAllActive("proclamationIntro", -1, 1.0f, 0);
    if (m_state.PassedTime(220.0f / 60.0f)) {
        PlaySound(kGigaZovaSceneSound_Proclaim);
        PlayerUtil::SetItemUseFlagAllActive(false);
        PlayerUtil::PlayAnimAllActive("proclamationIdle", -1, 1.0f, 0);
        GigaZovaPlayMusic(kGigaZovaOutroMusic);
    }
    if (t > 7.0f) m_state.SetState(kState_OutroHesmalinBursts);
}
