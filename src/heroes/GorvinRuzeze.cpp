#include "heroes/GorvinRuzeze.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatQuery.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/GroundSpark.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/GorvinRuzezeTables.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/BagRetrievalBeacon.h"
#include "player/PlayerRules.h"
#include "world/tbGameCamera.h"

namespace T = GorvinRuzezeTables;

namespace {

// Condition-word bits of the player base this hero writes by name.
constexpr uint32 kCond_RunStart = 0x1;
constexpr uint32 kGorvinRuzezeCond_Jump = 0x8;
constexpr uint32 kGorvinRuzezeCond_Attack = 0x10;
constexpr uint32 kCond_Down = 0x20;
constexpr uint32 kGorvinRuzezeCond_Relic = 0x400;
constexpr uint32 kCond_Big = 0x1000;
constexpr uint32 kGorvinRuzezeCond_LowRecoil = 0x4000;
constexpr uint32 kGorvinRuzezeCond_RunControl = 0x8000;
constexpr uint32 kGorvinRuzezeCond_AirControl = 0x10000;
constexpr uint32 kGorvinRuzezeCond_RiseControl = 0x20000;
constexpr uint32 kCond_OnLadder = 0x100000;
constexpr uint32 kCond_AirDrift = 0x1000000;
constexpr uint32 kCond_Running = 0x2000000;
constexpr uint32 kCond_Charging = 0x8000000;
constexpr uint32 kCond_CatchKeep = 0x1800Fu;

// The control words each state installs on entry.
constexpr uint32 kWord_DigSlash = 0x3C00088u;
constexpr uint32 kWord_AirDigSlash = 0x1C90080u;
constexpr uint32 kWord_Charging = 0xAC08088u;
constexpr uint32 kWord_ChargeRelease = 0x3C80080u;
constexpr uint32 kWord_Thrust = 0x16104D0u;
constexpr uint32 kWord_LadderAttack = 0x500080u;
constexpr uint32 kWord_Punch = 0x3C84080u;
constexpr uint32 kWord_Bash = 0x3C04080u;
constexpr uint32 kWord_Swing = 0x2C84080u;
constexpr uint32 kWord_HeavyLanding = 0x400084u;
constexpr uint32 kWord_OrnateFall = 0x4104F0u;

// Hit flags a struck core answers with.
constexpr uint32 kGorvinRuzezeHit_Damage = 0x1;
constexpr uint32 kGorvinRuzezeHit_Bounce = 0x2;
constexpr uint32 kHit_Pushback = 0x10;
constexpr uint32 kHit_Hop = 0x20;
constexpr uint32 kHit_HighBounce = 0x40;
constexpr uint32 kGorvinRuzezeHit_Entity = 0x80;
constexpr uint32 kGorvinRuzezeHit_Killed = 0x200;
constexpr uint32 kHit_NoPogo = 0x400;
constexpr uint32 kHit_PushBack = 0x800;
constexpr uint32 kHit_PushAlong = 0x1000;
constexpr uint32 kHit_ToThrust = 0x8000;
constexpr uint32 kHit_Freeze = 0x800000;
/// The answers that bounce him: a heavy strike that lands one still holds its frame.
constexpr uint32 kGorvinRuzezeHit_Bounces = kHit_Pushback | kHit_Hop | kHit_HighBounce;

// A pogo off a hit: the share of a high bounce a push takes sideways, the push's fade, what is
// left of the bounce, and the downward bounce off a dropped-on enemy or a push-back hit.
constexpr f32 kPogoPushShare = 0.5f, kPogoPushFadeTime = 1.0f / 3.0f, kPogoPushedBounce = 0.9f;
constexpr f32 kPogoDownBounce = -12.0f;
/// A drop that lands a heavy strike turns into the down thrust this soon.
constexpr f32 kDropToThrustTime = 1.0f / 15.0f;

// Sounds of the project by index.
constexpr int32 kGorvinRuzezeSound_Bounce = 310;
constexpr int32 kSound_Swish = 312;
constexpr int32 kSound_Charged = 327;
constexpr int32 kSound_ChargeSwish = 328;
constexpr int32 kSound_ChargeLoop = 247;
constexpr int32 kGorvinRuzezeSound_Fireball = 271;
constexpr int32 kSound_HeavyLand = 262;
constexpr int32 kGorvinRuzezeSound_Whoosh = 338;
constexpr int32 kGorvinRuzezeSound_Drop = 373;
constexpr int32 kSound_DownPose = 104;
constexpr int32 kSound_BigHit = 601;
constexpr int32 kSound_BashHit = 602;
constexpr int32 kSound_Miss = 604;
constexpr int32 kSound_Swings[3] = {609, 610, 611};
constexpr int32 kSound_Celebrate = 309;
constexpr int32 kGorvinRuzezeSound_Land = 305;

// Palette flash presets.
constexpr int32 kFlash_Relic = 1;
constexpr int32 kGorvinRuzezeFlash_Charge = 2;
constexpr int32 kFlash_ChaosCharge = 3;
constexpr int32 kGorvinRuzezeFlash_Ichor = 4;
constexpr int32 kGorvinRuzezeFlash_Magnet = 6;
constexpr int32 kGorvinRuzezeFlashPalettes = 4;

// GorvinRuzezeSession modifier flags.
constexpr int32 kSession_DemoEntry = 233;
constexpr int32 kGorvinRuzezeSession_BagBeacon = 71;
constexpr int32 kSession_Bounce133 = 159;
constexpr int32 kSession_Bounce166 = 160;
constexpr int32 kGorvinRuzezeSession_FastRun = 161;
constexpr int32 kGorvinRuzezeSession_FasterRun = 162;
constexpr int32 kSession_Tuning2 = 163;
constexpr int32 kSession_Tuning4 = 164;
constexpr int32 kSession_DigRate2 = 167;
constexpr int32 kSession_DigRate3 = 168;
constexpr int32 kSession_FloorBounce = 171;
constexpr int32 kSession_Sprint = 203;

constexpr uint32 kGorvinRuzezeGroundRayMask = kPhysMask_Solid;
constexpr uint32 kFloorRayMask = kPhysMask_Solid & ~kPhysCategory_Hazard;
constexpr f32 kFlipLift = 0.4f;
constexpr uint32 kMask_MovingSolids = kPhysCategory_Platform;
constexpr uint32 kMask_Ladder = kPhysCategory_Ladder;

bool GorvinRuzezeSession(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

bool IsLocalExchange(const gkEnv* screen) { return screen && screen->IsModePassBy(); }

/// The lookup3 hashes of the anim names catch mode swaps, computed once.
struct CatchNames {
    uint32 inchOut, inchOutLookUp, jumpRise, jumpRiseReachUp, jumpRiseCatch, fall, jumpFallReachUp, jumpFallCatch, idle,
        idleLookUp, runLoop, runReachUp;
};
const CatchNames& Names() {
    static const CatchNames names = {tbHash::HashString("inchOut"),
                                     tbHash::HashString("inchOutLookUp"),
                                     tbHash::HashString("jumpRise"),
                                     tbHash::HashString("jumpRiseReachUp"),
                                     tbHash::HashString("jumpRiseCatchReriruVovade"),
                                     tbHash::HashString("fall"),
                                     tbHash::HashString("jumpFallReachUp"),
                                     tbHash::HashString("jumpFallCatchReriruVovade"),
                                     tbHash::HashString("idle"),
                                     tbHash::HashString("idleLookUp"),
                                     tbHash::HashString("runLoop"),
                                     tbHash::HashString("runReachUp")};
    return names;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------------

const char* GorvinRuzeze::GetBundlePath(int32 kind, int32 playerIndex) {
    static constexpr const char* kBasePaths[] = {"player/GorvinRuzeze.anb", "player/zareCombat.anb",
                                                 "player/GorvinChaos.anb"};
    const int32 k = (kind >= 1 && kind <= 2) ? kind : 0;
    // The variant table's second record names another bundle: the brawler's is chosen here.
    if (k == 1) return BodySwap::IsBodySwapped(0, playerIndex) ? "player/zareCombatBSwap.anb" : kBasePaths[1];
    const char* variant = BodySwap::GetVariantPath(k == 2 ? 2 : 0, playerIndex);
    return variant ? variant : kBasePaths[k];
}

namespace {

const char* GorvinRuzezeMainBundle(int32 playerIndex) {
    if (g_saveSlot.uPlayerType == 1 && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE) {
        return "player/GorvinRuzezeCampfire.anb";
    }
    return GorvinRuzeze::GetBundlePath(0, playerIndex);
}

}  // namespace

GorvinRuzeze::GorvinRuzeze(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing,
                           int32 playerIndex, bool copy)
    : Player(env, spawnPoint, position, facing, GorvinRuzezeMainBundle(playerIndex), 0, T::MovementA(), playerIndex) {
    m_characterId = kPlayerType_Gorvin;
    if (copy) SetFlag(kActorFlag_Copy);
    SelectInitialSubWeapon();
    ResetBounceSpeeds();
    if (m_subWeaponType > 13) m_subWeaponType = 0;
    // The second and third bundles stay in the cache, so switching to them costs nothing.
    const bool campfire = m_anim && m_anim->GetPath() && std::strstr(m_anim->GetPath(), "Campfire");
    if (!campfire) {
        const tbTexture* palette =
            PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(0, true) : nullptr;
        for (int32 kind = 0; kind < 2; ++kind) {
            const char* path = GetBundlePath(kind, m_playerIndex);
            tbAnimComponent* anim = new tbAnimComponent(nullptr);
            if (path && tbFileReader::IsAvailable(path)) anim->SetAnimResource(path, palette);
            m_preload[m_preloadCount++] = anim;
        }
    }
    if (IsCopyActor()) return;
    m_flipStyle = 0;
    m_landed = m_landedOnEntity = false;
    const int32 base = ComputePaletteIndex();
    m_paletteFlash = new PaletteFlashComponent(m_anim, base, base, kGorvinRuzezeFlashPalettes);
    AddComponent(m_paletteFlash, true);
    ApplyEquipment();
    // Back from the death tally, a beacon flashes the checkpoints toward the lost money bags.
    if (env && g_sessionManager.AreFlagsActive() && GorvinRuzezeSession(kGorvinRuzezeSession_BagBeacon) &&
        tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY) {
        env->AddActor(new BagRetrievalBeacon(env));
    }
    if (GorvinRuzezeSession(kSession_Tuning2)) m_tuning *= 2.0f;
    if (GorvinRuzezeSession(kSession_Tuning4)) m_tuning *= 4.0f;
}

GorvinRuzeze::~GorvinRuzeze() {
    for (int32 i = 0; i < m_preloadCount; ++i) delete m_preload[i];
    m_preloadCount = 0;
}

gkEnvPlayer* GorvinRuzeze::Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&,
                                  int32 playerIndex) {
    return new (std::nothrow) GorvinRuzeze(env, point, position, 1.0f, playerIndex);
}

void GorvinRuzeze::SelectInitialSubWeapon() {
    const uint64 collected = g_saveSlot.uSubWeaponCollected;
    // Player 0's relic is the save slot's; the others' their session join records.
    const int32 saved = int32(PlayerUtil::GetPlayerSubWeapon(m_playerIndex));
    int32 choice = 0;
    if (saved >= 1 && saved <= 12 && ((collected >> saved) & 1u)) {
        choice = saved;
    } else if ((collected >> 1) & 1u) {
        choice = 1;
        PlayerUtil::SetPlayerSubWeaponSlot(m_playerIndex, 0);
    }
    TB_ASSERT(choice < HeroTypeDefs::kSubWeaponCount, "m_subWeaponType < kSubWeaponCount");
    SetSubWeapon(choice, false, false, false);
    m_subWeaponType = choice;
}

void GorvinRuzeze::ResetBounceSpeeds() {
    m_bounceSpeeds[0] = T::kFirstBounce;
    m_bounceSpeeds[1] = T::kSecondBounce;
    m_bounceSpeeds[2] = T::kThirdBounce;
    f32 scale = 1.0f;
    if (GorvinRuzezeSession(kSession_Bounce133)) scale *= 1.33f;
    if (GorvinRuzezeSession(kSession_Bounce166)) scale *= 1.66f;
    for (f32& speed : m_bounceSpeeds) speed *= scale;
}

int32 GorvinRuzeze::ComputePaletteIndex() const {
    const int32 index = (IsLocalExchange(m_screen) && m_armor > 1) ? 0 : m_playerIndex;
    return HeroTypeDefs::GetPaletteIndex(0, uint32(m_armor), index, true, -1);
}

void GorvinRuzeze::RefreshPalette() {
    const int32 index = ComputePaletteIndex();
    if (index == m_paletteIndex) return;
    m_paletteIndex = index;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
    if (m_anim && palette) m_anim->GetRenderObject().m_palette = palette;
    if (m_paletteFlash) m_paletteFlash->SetPaletteIndex(index, true);
}

void GorvinRuzeze::ApplyEquipment() {
    const bool battleground = IsLocalExchange(m_screen);
    const T::ArmourRow& armour = T::Armour(m_armor);
    if (!(m_screen && m_screen->IsModeChallenge())) {
        const bool demoEntry =
            GorvinRuzezeSession(kSession_DemoEntry) && tbGameFlow::GetPreviousState() == kGameStateNone;
        if (!demoEntry) m_maxMagic = 10 * int32(g_saveSlot.uPlayerMagicUpgrade) + 30;
        if (m_magic > m_maxMagic) m_magic = m_maxMagic;
    }
    m_keepMoney = m_heavyArmour = m_sprinter = false;
    m_move = T::MovementA();
    m_upgradeFlags = g_saveSlot.uPlayerUpgrades;
    if (m_paletteFlash) m_paletteFlash->StopFlash(kGorvinRuzezeFlash_Charge, true);
    m_paletteIndex = -1;
    RefreshPalette();
    if (m_state.GetState() == kPlayerState_Idle && m_downPoseActive && m_secondBundle) {
        OnDownReleased();
        PlayLoop("idle");
    }
    if (armour.bonusMagic > 0) {
        m_maxMagic += armour.bonusMagic;
        m_magic = m_maxMagic;
    }
    if (armour.heavy) {
        m_move = T::MovementB();
        m_heavyArmour = true;
    }
    m_keepMoney = armour.keepMoney;
    m_sprinter = armour.sprint;
    if (armour.clearsUpgrades) m_upgradeFlags = 0;
    SetReducedDeathLoss(m_keepMoney);
    if (GorvinRuzezeSession(kGorvinRuzezeSession_FastRun)) m_move.maxRunSpeed *= 1.5f;
    if (GorvinRuzezeSession(kGorvinRuzezeSession_FasterRun)) m_move.maxRunSpeed *= 3.0f;
    if (GorvinRuzezeSession(kSession_Sprint)) m_sprinter = true;
    if (battleground) m_maxMagic = m_magic = 30;
}

void GorvinRuzeze::ClearRelicEffects() {
    // A phase cut short gives the displacer back, as its own end would.
    if (m_waverTimer > 0.0f) m_displacer.SetEnabled(true);
    m_waverTimer = 0.0f;
    if (m_paletteFlash) m_paletteFlash->StopFlash(kFlash_Relic, true);
    RefreshPalette();
}

void GorvinRuzeze::SetupAttack(const AttackDef& def, bool keepId) {
    const int32 id = m_combat.GetAttackData().GetId();
    SetupCombatCore(def, keepId);
    if (keepId) m_combat.GetAttackData().SetId(id);
    const uint32 extra = T::Armour(m_armor).attackFlags;
    if (extra) m_combat.GetAttackData().AddFlags(extra);
}

void GorvinRuzeze::SetBundle(int32 kind) {
    if (!m_anim || kind == m_bundleKind) return;
    const char* path = GetBundlePath(kind, m_playerIndex);
    if (!path || !tbFileReader::IsAvailable(path)) {
        tbLog("GorvinRuzeze: no bundle \"%s\"\n", path ? path : "");
        return;
    }
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true) : nullptr;
    m_anim->SetAnimResource(path, palette);
    m_bundleKind = kind;
    m_secondBundle = kind == 1;
    if (m_paletteFlash) m_paletteFlash->ApplyToAnim();
}

// --- Queries the base and the level ask -----------------------------------------------------------

bool GorvinRuzeze::IsOnLadder() const {
    const int32 s = m_state.GetState();
    return Player::IsOnLadder() || s == kState_LadderSlash || s == kState_LadderPunch || s == kState_ChaosLadderSlash;
}

bool GorvinRuzeze::IsDownThrusting() const {
    const int32 s = m_state.GetState();
    return s == kState_DownThrust || s == kState_Drop || s == kState_HeavyThrust;
}

bool GorvinRuzeze::IsAttackStarting() const {
    return m_state.GetState() == kState_DigSlash && m_state.GetTimeInState() <= 0.2f;
}

uint32 GorvinRuzeze::ComputeHitFlags(const AttackData& attack) {
    const int32 s = m_state.GetState();
    if ((s == kState_Punch || s == kState_ShoulderBash) && m_anim &&
        (m_anim->IsPlaying("bigPunch") || m_anim->IsPlaying("bigBoot") || m_anim->IsPlaying("ramHorns"))) {
        return kHit_NoPogo;
    }
    // Another player cannot bounce on a phased hero.
    if (attack.GetType() == 4 && attack.IsFromPlayer() && m_invulnBlinkTime > 0.0f && m_waverTimer > 0.0f) return 0;
    return Player::ComputeHitFlags(attack);
}

bool GorvinRuzeze::StartHeroIdlePose(f32 time, bool) { return m_armor == kArmour_Brawler && time >= 0.4f; }

void GorvinRuzeze::OnDownHeld(f32 time, bool up) {
    if (m_armor != kArmour_Brawler) {
        Player::OnDownHeld(time, up);
        return;
    }
    if (time < 0.4f || m_secondBundle) return;
    SetBundle(1);
    m_downPoseActive = true;
    PlayAnim("poseFull", 1, 1.0f, 1);
    RefreshPalette();
}

void GorvinRuzeze::OnDownReleased() {
    Player::OnDownReleased();
    if (m_armor == kArmour_Brawler || m_secondBundle) {
        m_secondBundle = false;
        SetBundle(0);
        RefreshPalette();
        StopSound(kSound_DownPose);
    }
}

// --- Routing ----------------------------------------------------------------------------------------

void GorvinRuzeze::StartAttack() {
    const bool ladder = m_flags.HasAnyFlag(kCond_OnLadder);
    if (m_armor == kArmour_Brawler) {
        if (ladder) {
            RequestState(kState_LadderPunch, true);
        } else if (m_sprint > 0.2f && IsOnGround()) {
            RequestState(kState_ShoulderBash, true);
        } else {
            RequestState(kState_Punch, true);
        }
        return;
    }
    if (m_armor == kArmour_Chaos) {
        RequestState(ladder ? kState_ChaosLadderSlash : kState_Swing, true);
        return;
    }
    if (ladder) {
        // The ladder slash spends a stored charge itself.
        RequestState(kState_LadderSlash, true);
        return;
    }
    if (m_storedCharge > 0.0f) {
        m_storedCharge = 0.0f;
        if (m_paletteFlash) m_paletteFlash->StopFlash(kGorvinRuzezeFlash_Charge, true);
        RequestState(kState_ChargeRelease, true);
        return;
    }
    RequestState(IsOnGround() ? kState_DigSlash : kState_AirDigSlash, true);
}

bool GorvinRuzeze::StartDownThrust() {
    const int32 state = m_armor == kArmour_Brawler ? kState_Drop
                        : m_armor == kArmour_Chaos ? kState_HeavyThrust
                                                   : kState_DownThrust;
    RequestState(state, false);
    return true;
}

// --- Low gravity, scripted moves, catch mode -------------------------------------------------------

void GorvinRuzeze::EnterLowGravity() {
    ExitLowGravity();
    m_move.jumpSpeed = 20.0f;
    m_move.maxRiseSpeed = 14.0f;
    m_move.jumpMinHold = 1.0f / 60.0f;
    m_move.jumpMaxHold = 2.0f / 3.0f;
    m_gravity = -40.0f;
    ApplyGravity();
    ResetBounceSpeeds();
    for (f32& speed : m_bounceSpeeds) speed *= 0.55f;
    m_lowGravity = true;
    m_heavyArmour = true;
    // Blown about, the body may tumble.
    if (m_body) m_body->SetFixedRotation(false);
    if (g_saveSlot.uGameCompleteCount == 0) m_lowGravitySave = true;
}

void GorvinRuzeze::ExitLowGravity() {
    if (m_body) m_body->SetFixedRotation(true);
    m_gravity = kGravity;
    ApplyGravity();
    m_lowGravity = m_lowGravitySave = false;
    ResetBounceSpeeds();
    if (m_armor == kArmour_Heavy) {
        m_move = T::MovementB();
        m_heavyArmour = true;
    } else {
        m_move = T::MovementA();
    }
}

void GorvinRuzeze::MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) {
    Player::MoveBetweenPoints(dt, follower, from, to, fraction);
    UpdateStoredCharge(dt);
    if (m_paletteFlash) m_paletteFlash->Update(dt);
    // A script that walks him ends a cast.
    if (m_state.GetState() == kState_FishingRod) RequestState(kPlayerState_Run);
}

void GorvinRuzeze::SetCatchMode(bool on, bool restrictControls) {
    m_catchMode = on;
    m_catchRestrict = restrictControls;
}

void GorvinRuzeze::ApplyCatchMode() {
    const int32 state = m_state.GetState();
    if (state == kPlayerState_Carried) return;
    if (m_catchMode) {
        // The companion is looked up each time: the scenes may remove it, and without it the
        // hero's own poses still change while its steps are skipped.
        tbActor* companion = GetEnv() ? GetEnv()->FindActorByType(kCompanionTypeKey) : nullptr;
        (void)companion;
        const bool restrict = m_catchRestrict || m_catchHolding;
        if (((m_catchMode != m_catchModePrev) != (m_catchHolding != m_catchHoldingPrev))&& restrict) {
            if (IsOnGround()) {
                RequestState(kPlayerState_Idle);
            } else {
                RequestState(VelocityY() > 0.0f ? kPlayerState_Jump : kPlayerState_Fall);
            }
        }
        if (restrict) m_flags.SetFlagWord(m_flags.GetFlagWord() & kCond_CatchKeep);
        if (m_anim) {
            const CatchNames& n = Names();
            const uint32 now = m_anim->GetSequenceNameHash();
            uint32 swap = 0;
            if (!m_catchHolding && now == n.inchOut) swap = n.inchOutLookUp;
            if (now == n.jumpRise || (m_catchHolding && now == n.jumpRiseReachUp)) {
                swap = m_catchHolding ? n.jumpRiseCatch : n.jumpRiseReachUp;
            }
            if (now == n.fall || (m_catchHolding && now == n.jumpFallReachUp)) {
                swap = m_catchHolding ? n.jumpFallCatch : n.jumpFallReachUp;
            }
            if (!m_catchHolding && now == n.idle) swap = n.idleLookUp;
            if (!m_catchHolding && now == n.runLoop) swap = n.runReachUp;
            if (swap) m_anim->SetSequenceByHash(swap);
        }
        if (m_catchHolding && IsOnGround() && state != 48) {
            PlayLoop("holdingReriruVovade1");
            RequestState(48);
        }
    }
    m_catchModePrev = m_catchMode;
    m_catchHoldingPrev = m_catchHolding;
}

// --- Small helpers ------------------------------------------------------------------------------------

bool GorvinRuzeze::IsFading() const { return m_velocityFade.GetFade().x != 0.0f || m_velocityFade.GetFade().y != 0.0f; }

void GorvinRuzeze::FallChoice() {
    const bool launch =
        m_jumpHeld && m_flags.HasAnyFlag(kGorvinRuzezeCond_RiseControl) && (m_moveFlags & kMove_WaterJump);
    RequestState(launch ? kPlayerState_Launch : kPlayerState_Fall);
}

void GorvinRuzeze::ZeroBody() {
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
}

void GorvinRuzeze::StopSound(int32 event) {
    // His sounds come both from his animations (the sound component) and from PlaySound.
    m_sound.Stop(event, true);
    Player::StopSound(event, true);
}

bool GorvinRuzeze::FloorAhead(f32 extra) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const f32 f = Facing();
    const tbVector3 from = GetPosition() + tbVector3((0.2f + extra) * f, 0.0f, 0.0f);
    return world->RayCastHit(from, from - tbVector3(0.0f, 2.8f, 0.0f), kFloorRayMask);
}

bool GorvinRuzeze::TargetInReach() {
    CombatEnv* registry = m_screen ? dynamic_cast<CombatEnv*>(m_screen->GetCombatEnv()) : nullptr;
    AttackShape* shape = m_combat.GetAttackShape();
    if (!registry || !shape) return false;
    m_combat.RemoveAttackMask(4);
    const f32 f = Facing();
    const tbShape box(GetPosition() + tbVector3(1.6f * f, 1.6f, 0.0f), 3.2f, 3.2f, 1.6f);
    CombatQuery query(true);
    return registry->QueryAttack(&box, shape, false, &query) != 0;
}

// --- State entry ------------------------------------------------------------------------------------

void GorvinRuzeze::OnEnterState() {
    if (IsCopyActor()) return;
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    m_landed = m_landedOnEntity = false;
    if (from >= kState_Punch && from <= kState_HeavyThrust) {
        SetBundle(0);
        RefreshPalette();
    }
    if (state >= kState_Punch && state <= kState_Drop) {
        SetBundle(1);
        RefreshPalette();
    }
    m_chargeHold = true;

    if (state < kPlayerState_FirstOwn) {
        EnterSharedState(state, from);
        ApplyCatchMode();
        return;
    }

    // The hero's own states: the base's prologue clears the word and keeps where it came from.
    Player::OnEnterState();
    switch (state) {
        case kState_DigSlash:
        case kState_AirDigSlash: EnterDigSlash(state, from); break;
        case kState_Charging: EnterCharging(from); break;
        case kState_ChargeRelease: EnterChargeRelease(from); break;
        case kState_DownThrust: EnterDownThrust(from); break;
        case kState_LadderSlash: EnterLadderSlash(false); break;
        case kState_Punch: EnterPunch(); break;
        case kState_LadderPunch:
            ZeroBody();
            m_flags.SetFlagWord(kWord_LadderAttack);
            m_speedX = 0.0f;
            PlayOnce("ladderPunch", m_digSlashRate);
            SetupAttack(T::kBigStrike);
            break;
        case kState_ShoulderBash: EnterShoulderBash(); break;
        case kState_Drop: EnterDrop(from); break;
        case kState_Swing: EnterSwing(); break;
        case kState_ChaosLadderSlash: EnterLadderSlash(true); break;
        case kState_HeavyThrust:
            m_flags.SetFlagWord(kWord_Thrust);
            if (m_move.airJumps > f32(m_airJumpCount)) m_flags.SetFlags(kGorvinRuzezeCond_Jump);
            PlaySound(kGorvinRuzezeSound_Whoosh);
            PlayLoop("downThrust");
            SetupAttack(T::kDownThrust);
            if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
            break;
        case kState_HeavyLanding:
            m_speedX = 0.0f;
            m_flags.SetFlagWord(kWord_HeavyLanding);
            PlayLoop("downThrust");
            m_combat.SetAttackEnabled(false);
            StopSound(kGorvinRuzezeSound_Whoosh);
            PlaySound(kSound_HeavyLand);
            m_relicTimer = 0.4f;
            break;
        default: EnterRelicState(state, from); break;
    }
    ApplyCatchMode();
}

// The shared states he enters in his own way around the base's entry.
void GorvinRuzeze::EnterSharedState(int32 state, int32 from) {
    switch (state) {
        case kPlayerState_Idle:
        case kPlayerState_Ladder:
            m_propellerKills = m_propellerAirUses = 0;
            m_knuckleChainTime = 0.0f;
            break;
        case kPlayerState_Run:
            m_propellerKills = m_propellerAirUses = 0;
            m_knuckleChainTime = 0.0f;
            m_swingWindow = 0.0f;
            break;
        case kPlayerState_SpringJump:
            if (m_upgradeFlags & kUpgrade_Charge) m_attackHeldTime = m_attackHeldTimePrev = 0.0f;
            break;
        case kPlayerState_CampfireSleep: ClearRelicEffects(); break;
        case 57:
        case 60:
            if (m_waverTimer > 0.0f) m_displacer.SetEnabled(true);
            m_waverTimer = 0.0f;
            RefreshPalette();
            break;
        default: break;
    }
    const bool ornateFall = state == kPlayerState_Fall && from == kPlayerState_Jump && m_flipStyle != 0 &&
                            !(IsAttackHeld(false) && (m_upgradeFlags & kUpgrade_Charge));
    if (ornateFall) {
        // The flip carries on into the fall: the base's fall entry would restart the pose.
        Player::OnEnterState();
        m_flags.SetFlagWord(kWord_OrnateFall);
        ApplyGravity();
        m_speedX = 0.0f;
    } else {
        Player::OnEnterState();
    }
    if (state == kPlayerState_Run && m_sprinter && (HasSprintStartRequest() || m_sprint != 0.0f)) {
        ClearSprintStartRequest();
        PlayLoop("runLoop", 2.0f);
        m_sprint = 1.0f;
        m_speedX = m_move.slideSpeedScale * Facing();
    }
    if (state == kPlayerState_Fall || state == kPlayerState_Jump || state == kPlayerState_Launch)
        EnterSharedAir(state, from);
    if ((state == kPlayerState_CatapultFling || state == kPlayerState_CatapultLanding) && m_armor == kArmour_Ornate) {
        m_flipStyle = 4;
        PlayLoop("flip4");
        TurnSprite(kHalfPi * Facing(), true);
    }
    if (state == 67 && m_armor == kArmour_Ornate) {
        PlayOnce("celebrate");
        DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
        PlaySound(kSound_Celebrate);
    }
}

// Into the air an attack held with the charge upgrade keeps charging, and the ornate armour picks a
// flip for the jump.
void GorvinRuzeze::EnterSharedAir(int32 state, int32 from) {
    const bool fromAttack = from == kState_DigSlash || from == kState_AirDigSlash || from == kState_Charging;
    const bool keep = state == kPlayerState_Fall && (from == kPlayerState_Jump || from == kPlayerState_Launch);
    const bool charge = fromAttack && IsAttackHeld(false) && (m_upgradeFlags & kUpgrade_Charge);
    if (charge) {
        m_chargingInAir = true;
        if (from != kState_Charging) m_attackHeldTime = 0.0f;
    } else if (!keep) {
        m_chargingInAir = false;
    }
    if (m_chargingInAir) {
        m_flags.SetFlags(kCond_Charging);
        PlayLoop("chargeSlashFall");
    }
    if (state == kPlayerState_Jump && m_armor == kArmour_Ornate) {
        m_flipStyle = uint8(tbRandom::Next() % 4u + 1u);
        if (m_flipStyle == 3) PlayOnce("flip4Intro");
    }
}

void GorvinRuzeze::EnterDigSlash(int32 state, int32 from) {
    m_attackHeldTime = 0.0f;
    m_hitFrozen = false;
    TurnToHeld();
    m_attackBuffer = 0;
    if (state == kState_DigSlash) {
        m_flags.SetFlagWord(kWord_DigSlash);
        if (m_body && m_body->IsOnGround() && !m_body->WasOnGround()) ResetAirActions();
    } else {
        m_flags.SetFlagWord(kWord_AirDigSlash);
        if (m_jumpHoldTime > 0.0f && from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
    }
    m_digSlashRate =
        GorvinRuzezeSession(kSession_DigRate3) ? 3.0f : (GorvinRuzezeSession(kSession_DigRate2) ? 2.0f : 1.0f);
    PlayOnce("digSlash", m_digSlashRate);
    SetupAttack((m_upgradeFlags & kUpgrade_Breaker) ? T::kDigSlashBreaker : T::kDigSlash);
    m_combat.SetAttackMask(16);
}

void GorvinRuzeze::EnterLadderSlash(bool chaos) {
    ZeroBody();
    if (chaos) {
        SetupAttack(T::kSlash);
        m_combat.GetAttackData().AddFlags(kGorvinRuzezeHit_Entity);
        m_speedX = 0.0f;
    } else if (m_storedCharge > 0.0f) {
        m_storedCharge = 0.0f;
        if (m_paletteFlash) m_paletteFlash->StopFlash(kGorvinRuzezeFlash_Charge, true);
        SetupAttack(T::kChargeSlash);
    } else {
        SetupAttack(T::kSlash);
    }
    m_flags.SetFlagWord(kWord_LadderAttack);
    m_attackBuffer = 0;
    PlayOnce("ladderSlash", m_digSlashRate);
}

void GorvinRuzeze::EnterDownThrust(int32 from) {
    m_flags.SetFlagWord(kWord_Thrust);
    if (m_move.airJumps > f32(m_airJumpCount)) m_flags.SetFlags(kGorvinRuzezeCond_Jump);
    PlayLoop("downThrust");
    // From the armours' own thrusts the attack keeps its id: a target already struck is not
    // struck again.
    SetupAttack(T::kDownThrust, from == kState_Drop || from == kState_HeavyThrust);
    if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
}

void GorvinRuzeze::EnterCharging(int32 from) {
    m_flags.SetFlagWord(kWord_Charging);
    PlayLoop("chargeSlashIdle");
    TurnToHeld();
    if (IsOnGround()) {
        m_flags.SetFlags(kGorvinRuzezeCond_RunControl);
        if (IsHoldingLeft()) m_speedX = -m_move.maxRunSpeed;
        if (IsHoldingRight()) m_speedX = m_move.maxRunSpeed;
    }
    if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
}

void GorvinRuzeze::EnterChargeRelease(int32 from) {
    m_flags.SetFlagWord(kWord_ChargeRelease);
    PlayOnce("chargeSlashRelease");
    SetupAttack(T::kChargeSlash);
    m_attackHeldTime = 0.0f;
    m_hitFrozen = false;
    if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
    PlaySound(kSound_ChargeSwish);
}

void GorvinRuzeze::EnterPunch() {
    TurnToHeld();
    m_hops = 0;
    m_landedOnEntity = m_reverseLunge = false;
    m_combat.AddAttackMask(16);
    SetupAttack(T::kPunch);
    m_flags.SetFlagWord(kWord_Punch);
    m_speedX = 0.0f;
    m_lungeProgress = 0.0f;
    m_lungeTime = 1.0f / 15.0f;
    const bool ground = IsOnGround();
    if (!TargetInReach()) {
        PlaySound(kSound_Miss);
        PlayOnce((m_swingCombo & 1) ? "punchR" : "punchL");
        ++m_swingCombo;
        m_groundedStrike = ground;
        if (!ground && m_jumpHoldTime > 0.0f) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
    } else {
        m_flags.SetFlags(kCond_Big);
        PlayOnce((tbRandom::Next() % 10u) >= 5u ? "bigPunch" : "bigBoot");
        SetupAttack(T::kBigStrike);
        ZeroBody();
        m_groundedStrike = ground;
        m_lungeTime = ground ? 0.8f : 0.5f;
    }
    m_combat.AddAttackMask(4);
}

void GorvinRuzeze::EnterShoulderBash() {
    m_flags.SetFlagWord(kWord_Bash);
    m_speedX = 0.0f;
    m_landed = m_reverseLunge = m_bashHopped = false;
    m_lungeProgress = 0.0f;
    m_lungeTime = 0.5f;
    SetupAttack(T::kShoulderBash);
    m_combat.GetAttackData().SetDamage(2.0f);
    if (!TargetInReach()) {
        PlaySound(kSound_Miss);
        m_combat.GetAttackData().SetDamage(1.0f);
        PlayOnce("shoulderBash");
        if (IsOnGround()) SetVelocityY(12.0f);
    } else {
        m_lungeTime = 1.0f;
        SetupAttack(T::kBigStrike);
        PlayOnce("ramHorns");
        if (IsOnGround()) SetVelocityY(18.0f);
    }
}

void GorvinRuzeze::EnterDrop(int32 from) {
    m_flags.SetFlagWord(kWord_Thrust);
    PlayOnce("gorvinDrop");
    PlaySound(kGorvinRuzezeSound_Drop);
    AttackDef drop = T::kDownThrust;
    drop.m_flags |= kHit_Freeze;
    drop.m_subKind = 6;
    drop.m_invulnerableTime = 0.1f;
    drop.m_damageTimeout = 0.5f;
    SetupAttack(drop);
    ApplyGravity();
    if (m_move.airJumps > f32(m_airJumpCount)) m_flags.SetFlags(kGorvinRuzezeCond_Jump);
    m_speedX = 0.0f;
    m_relicTimer = 0.0f;
    m_landed = false;
    m_velocityFade.Reset();
    if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeCond_RiseControl);
}

void GorvinRuzeze::EnterSwing() {
    if (IsHoldingLeft() || IsHoldingRight()) {
        TurnToHeld();
        if (!IsOnGround()) m_speedX = 0.8f * m_move.maxRunSpeed * Facing();
    }
    m_attackBuffer = 0;
    m_combat.AddAttackMask(16);
    SetupAttack(T::kSlash);
    m_flags.SetFlagWord(kWord_Swing);
    if (m_swingWindow > 0.0f) {
        ++m_swingCombo;
    } else {
        m_swingCombo = 0;
    }
    m_swingWindow = T::kSwingWindow;
    AttackData& attack = m_combat.GetAttackData();
    const char* name = "swing";
    if (m_swingCombo == 1) {
        attack.AddFlags(kGorvinRuzezeHit_Entity);
        name = "swing2";
    } else if (m_swingCombo == 2) {
        attack.AddFlags(0x2C00u);
        name = "swing3";
        m_swingWindow = 0.0f;
        m_swingCombo = 0;
    } else {
        attack.AddFlags(kGorvinRuzezeHit_Entity);
    }
    attack.SetInvulnerableTime(1.0f / 60.0f);
    PlayOnce(name, m_digSlashRate);
}

// --- State update -------------------------------------------------------------------------------------

void GorvinRuzeze::UpdateStoredCharge(f32 dt) {
    const int32 glow = m_armor == kArmour_Chaos ? kFlash_ChaosCharge : kGorvinRuzezeFlash_Charge;
    if (m_storedCharge > 0.0f) {
        m_storedCharge -= dt;
        if (m_storedCharge <= 0.0f) {
            m_storedCharge = 0.0f;
            if (m_paletteFlash) m_paletteFlash->StopFlash(glow, true);
        }
        return;
    }
    const int32 s = m_state.GetState();
    const bool charging =
        s == kState_Charging ||
        (m_chargingInAir && (s == kPlayerState_Fall || s == kPlayerState_Jump || s == kPlayerState_Launch));
    if ((m_upgradeFlags & kUpgrade_Charge) && charging) {
        if (m_attackHeldTimePrev < T::kChargeHold && m_attackHeldTime >= T::kChargeHold) {
            PlaySound(kSound_Charged);
            if (m_paletteFlash) m_paletteFlash->PlayPreset(kGorvinRuzezeFlash_Charge, true, -1.0f);
        }
        return;
    }
    if (m_paletteFlash) m_paletteFlash->StopFlash(glow, true);
}

bool GorvinRuzeze::IsChargingState(int32 state) const {
    return state == kState_Charging || (m_chargingInAir && (state == kPlayerState_Fall || state == kPlayerState_Jump ||
                                                            state == kPlayerState_Launch));
}

void GorvinRuzeze::UpdateState() {
    if (IsCopyActor()) return;
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    // The prelude.
    if (m_lowGravity && m_body && m_body->IsTouchingCeiling() && VelocityY() > 2.0f) SetVelocityY(2.0f);
    if (m_paletteFlash && m_paletteFlash->IsPlaying(kGorvinRuzezeFlash_Ichor) && m_invulnTime <= 0.0f) {
        m_paletteFlash->StopFlash(kGorvinRuzezeFlash_Ichor, true);
    }
    m_chainLock -= dt;
    UpdateStoredCharge(dt);
    m_strikeSoundPlayed = false;
    if (m_paletteFlash && m_paletteFlash->IsPlaying(kGorvinRuzezeFlash_Magnet))
        m_paletteFlash->StopFlash(kGorvinRuzezeFlash_Magnet, true);
    UpdatePhase(dt);
    if (m_armor == kArmour_Chaos && state != kState_Swing) {
        m_swingWindow -= dt;
        if (m_swingWindow < 0.0f) m_swingCombo = 0;
    }

    switch (state) {
        case kState_DigSlash:
        case kState_AirDigSlash: UpdateDigSlash(state, t, dt); return;
        case kState_Charging: UpdateCharging(t); return;
        case kState_ChargeRelease: UpdateChargeRelease(); return;
        case kState_DownThrust: UpdateDownThrust(t); return;
        case kState_LadderSlash:
        case kState_ChaosLadderSlash:
            if (state == kState_ChaosLadderSlash) FireChargedSwingFireball();
            UpdateLadderSlash(t);
            return;
        case kState_Punch: UpdatePunch(t, dt); return;
        case kState_LadderPunch:
            if (t >= 0.2f && t - dt < 0.2f) PlaySound(kSound_BigHit);
            if (!LiveLadder()) {
                RequestState(kPlayerState_Fall);
            } else if (AnimEnded()) {
                RequestState(kPlayerState_Ladder);
            }
            return;
        case kState_ShoulderBash: UpdateShoulderBash(t, dt); return;
        case kState_Drop: UpdateDrop(t, dt); return;
        case kState_Swing: UpdateSwing(t, dt); return;
        case kState_HeavyThrust: UpdateHeavyThrust(t); return;
        case kState_HeavyLanding: UpdateHeavyLanding(t); return;
        default:
            if (UpdateRelicState(state, t, dt)) return;
            break;
    }
    Player::UpdateState();
    if (state == kPlayerState_Run && m_sprinter) UpdateSprintRun(dt);
    if (state == kPlayerState_Fall || state == kPlayerState_Jump || state == kPlayerState_Launch)
        UpdateAirCharge(state, t);
    if (state == kPlayerState_Jump || state == kPlayerState_Launch || state == kPlayerState_Fall ||
        state == kPlayerState_CatapultFling || state == kPlayerState_CatapultLanding) {
        UpdateOrnateFlip(dt);
    }
    if (state == kPlayerState_CatapultLanding && m_armor == kArmour_Ornate) {
        if (VelocityY() < -50.0f) SetVelocityY(-50.0f);
        if (IsOnGround()) {
            SetVelocityY(0.0f);
            ApplyGravity();
            PlaySound(kGorvinRuzezeSound_Land);
            RequestState(67);
        }
    }
    if (state == 67 && m_armor == kArmour_Ornate && t >= 1.25f) RequestState(kPlayerState_Idle);
}

void GorvinRuzeze::UpdateDigSlash(int32 state, f32 t, f32 dt) {
    if (t >= 1.0f / 12.0f && t - dt < 1.0f / 12.0f) PlaySound(kSound_Swish);
    if (!IsAttackHeld(false) && !IsAttackPressed()) m_chargeHold = false;
    const bool lunging = (m_moveFlags & 0x4u) && !m_combat.HasAttackLanded();
    // Follow-through: once the blade has left its first frame the dig becomes a slash.
    if (m_combat.GetAttackData().GetType() != 5 && m_anim && m_anim->GetFrame() > 0) {
        if (lunging) m_speedX = 18.0f * Facing();
        // Only the dig reaches what lies in the ground; the slash strikes what the hero's own
        // attacks strike.
        ResetAttackMask();
        SetupAttack(T::kSlash);
        if (state == kState_DigSlash && IsOnGround() && (m_upgradeFlags & kUpgrade_GroundSpark) && IsAtFullHealth() &&
            !m_relics.IsFull(FighterData::kGroup_GroundSpark)) {
            tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
            const tbVector3 from = GetPosition() + tbVector3(1.2f * Facing(), -1.0f, 0.0f);
            if (world) {
                tbRayCastResult hit =
                    world->RayCast(from, from - tbVector3(0.0f, 1.0f, 0.0f), kGorvinRuzezeGroundRayMask);
                if (hit.m_hit) {
                    GroundSpark* spark =
                        new GroundSpark(GetEnv(), hit.m_point, Facing(), m_combat.GetAttackData().GetId(),
                                        m_combat.GetAttackMask(), m_playerIndex);
                    m_relics.Register(FighterData::kGroup_GroundSpark, spark);
                    GetEnv()->AddActor(spark);
                }
            }
        }
    }
    if (lunging) SetVelocityY(0.0f);
    if (IsOnGround()) {
        if (!((m_moveFlags & 0x4u) && IsFading())) ApplyFriction(T::kFriction * dt);
        if (!m_hitFrozen) m_flags.SetFlags(kGorvinRuzezeCond_Jump);
        m_flags.SetFlags(kCond_Running);
        m_flags.ClearFlags(kGorvinRuzezeCond_AirControl);
        if (AnimEnded()) {
            if (m_chargeHold && IsAttackHeld(false) && (m_upgradeFlags & kUpgrade_Charge)) {
                m_attackHeldTime = 0.0f;
                RequestState(kState_Charging);
            } else {
                m_flags.SetFlags(kCond_RunStart);
                RequestState(kPlayerState_Idle);
            }
        }
        return;
    }
    m_flags.ClearFlags(kCond_Running | kGorvinRuzezeCond_Jump);
    if (!(m_moveFlags & 0x4u)) {
        m_flags.SetFlags(kGorvinRuzezeCond_AirControl);
        m_speedX = 0.0f;
    } else {
        m_flags.ClearFlags(kGorvinRuzezeCond_AirControl);
        if (!IsFading()) ApplyFriction(T::kFriction * dt);
    }
    if (AnimEnded()) FallChoice();
}

void GorvinRuzeze::UpdateLadderSlash(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    if (t >= 1.0f / 12.0f && t - dt < 1.0f / 12.0f) {
        PlaySound(m_combat.GetAttackData().HasFlags(kHit_NoPogo) ? kSound_ChargeSwish : kSound_Swish);
    }
    if (!LiveLadder()) {
        RequestState(kPlayerState_Fall);
    } else if (AnimEnded()) {
        RequestState(kPlayerState_Ladder);
    }
}

void GorvinRuzeze::UpdateDownThrust(f32 t) {
    if (IsOnGround() && VelocityY() <= 0.0f) {
        if (GorvinRuzezeSession(kSession_FloorBounce)) {
            SetVelocity(tbVector3(0.0f, m_bounceSpeeds[0], 0.0f));
            PlaySound(kGorvinRuzezeSound_Bounce);
            RequestState(kState_DownThrust, true);
        } else {
            OnLand();
        }
        return;
    }
    if ((m_armor == kArmour_Chaos || m_armor == kArmour_Brawler) && VelocityY() <= 9.0f && t >= 0.25f && !IsFading()) {
        m_flags.SetFlags(kCond_Down);
    }
}

void GorvinRuzeze::UpdateAirCharge(int32 state, f32 t) {
    if (!m_chargingInAir) return;
    if (!IsAttackHeld(false)) {
        if (m_attackHeldTimePrev >= T::kChargeHold) {
            m_chargingInAir = false;
            DecideChargeRelease();
        } else if (m_attackHeldTimePrev > 0.0f || m_flags.HasAnyFlag(kCond_Charging)) {
            m_chargingInAir = false;
            PlayLoop(state == kPlayerState_Fall ? "fall" : "jumpRise");
            m_flags.ClearFlags(kCond_Charging);
        }
        return;
    }
    const bool landed = IsOnGround() && (state == kPlayerState_Fall || t > 0.15f);
    if (landed && m_attackHeldTime > 0.0f) {
        if (IsHoldingLeft()) m_speedX = -m_move.maxRunSpeed;
        if (IsHoldingRight()) m_speedX = m_move.maxRunSpeed;
        RequestState(kState_Charging, true);
    }
}

void GorvinRuzeze::UpdateCharging(f32) {
    if (IsOnGround()) {
        m_flags.ClearFlags(kGorvinRuzezeCond_AirControl);
        m_flags.SetFlags(kGorvinRuzezeCond_RunControl | kGorvinRuzezeCond_Jump);
        const bool left = IsHoldingLeft(), right = IsHoldingRight();
        if (left || right) {
            const bool along = right == IsFacingRight();
            const char* inch = along ? "chargeSlashInchRight" : "chargeSlashInchLeft";
            if (m_anim && !m_anim->IsPlaying(inch)) PlayLoop(inch);
        } else if (m_anim && m_anim->GetSequenceTime() >= 1.0f / 15.0f && !m_anim->IsPlaying("chargeSlashIdle")) {
            PlayLoop("chargeSlashIdle");
            m_speedX = 0.0f;
        } else if (!left && !right) {
            m_speedX = 0.0f;
        }
    } else {
        m_flags.ClearFlags(kGorvinRuzezeCond_RunControl | kGorvinRuzezeCond_Jump);
        m_flags.SetFlags(kGorvinRuzezeCond_AirControl);
    }
    if (IsAttackHeld(false)) return;
    if (m_attackHeldTimePrev >= T::kChargeHold) {
        RequestState(kState_ChargeRelease);
    } else {
        RequestState(IsOnGround() ? kPlayerState_Idle : kPlayerState_Fall);
    }
}

void GorvinRuzeze::UpdateChargeRelease() {
    const f32 dt = m_state.GetDeltaTime();
    if (IsOnGround()) {
        m_flags.ClearFlags(kGorvinRuzezeCond_AirControl);
        ApplyFriction(T::kFriction * dt);
    } else {
        m_flags.SetFlags(kGorvinRuzezeCond_AirControl);
        m_speedX = 0.0f;
    }
    if (!AnimEnded()) return;
    if (IsOnGround()) {
        RequestState(kPlayerState_Idle);
    } else {
        FallChoice();
    }
}

void GorvinRuzeze::UpdateHeroInput(f32 dt) {
    if (m_sprinter) UpdateSprintStartRequest(dt);
}

void GorvinRuzeze::UpdateSprintStartRequest(f32 dt) {
    if (m_sprintStartRequest) {
        m_sprintStartTimer -= dt;
        if (m_sprintStartTimer <= 0.0f) ClearSprintStartRequest();
    }
    // The tap timer is signed by the direction of the first press, as the double tap's is.
    const f32 tap = IsRightPressed() ? kPlayerDoubleTapWindow : (IsLeftPressed() ? -kPlayerDoubleTapWindow : 0.0f);
    if (tap != 0.0f && !(m_moveFlags & kMove_OnIce)) {
        if (m_sprintTapTimer * tap > 0.0f) {
            m_sprintStartRequest = true;
            m_sprintStartTimer = kPlayerDoubleTapWindow;
            m_sprintTapTimer = 0.0f;
        } else {
            m_sprintTapTimer = tap;
        }
        return;
    }
    if (m_sprintTapTimer == 0.0f) return;
    const f32 left = std::fabs(m_sprintTapTimer) - dt;
    m_sprintTapTimer = left <= 0.0f ? 0.0f : std::copysign(left, m_sprintTapTimer);
}

void GorvinRuzeze::UpdateSprintRun(f32 dt) {
    if (!m_hasControl) return;
    if (HasSprintStartRequest()) {
        RequestState(kPlayerState_Run, true);
        return;
    }
    if (m_sprint == 0.0f) return;
    if (m_moveFlags & kMove_OnIce) {
        m_sprint = 0.0f;
        RequestState(kPlayerState_Run, true);
        return;
    }
    const bool along = IsFacingRight() ? IsHoldingRight() : IsHoldingLeft();
    m_sprint = along ? 1.0f : std::fmax(0.0f, m_sprint - 5.0f * dt);
}

void GorvinRuzeze::UpdatePunch(f32 t, f32 dt) {
    const bool big = m_anim && (m_anim->IsPlaying("bigPunch") || m_anim->IsPlaying("bigBoot"));
    const bool invulnerable = m_combat.IsInvulnerable();
    if (!big) {
        if (IsOnGround()) {
            AlignSpriteToBody();
            m_flags.ClearFlags(kGorvinRuzezeCond_AirControl);
            if (t <= 0.1f && (FloorAhead(0.0f) || FloorAhead(m_collisionOffset.x)) && m_body) {
                m_body->AddMovementX(4.0f * Facing());
            }
        } else {
            m_flags.SetFlags(kGorvinRuzezeCond_AirControl);
        }
        if (m_anim && m_anim->HasNode("cancel")) m_flags.SetFlags(kGorvinRuzezeCond_Relic | kGorvinRuzezeCond_Attack);
        if (AnimEnded()) {
            if (IsOnGround()) {
                RequestState(kPlayerState_Idle);
            } else {
                FallChoice();
            }
        }
        return;
    }
    if (t >= 0.2f && t - dt < 0.2f) PlaySound(kSound_BigHit);
    if (IsFading()) m_reverseLunge = true;
    const bool motion = m_anim && m_anim->HasNode("motion");
    const bool floor = !m_groundedStrike || FloorAhead(0.0f) || FloorAhead(m_collisionOffset.x);
    if (!invulnerable && motion && floor) {
        if (m_lungeTime > 0.0f) m_lungeProgress = std::fmin(1.0f, m_lungeProgress + dt / m_lungeTime);
        f32 speed = (1.0f - m_lungeProgress) * (m_groundedStrike ? 15.0f : 28.0f);
        if (m_reverseLunge) speed *= -0.5f;
        if (m_body) m_body->AddMovementX(speed * Facing());
    }
    if (!invulnerable && VelocityY() <= 0.0f && (IsOnGround() || m_hops == 0) && motion && m_hops < 2 &&
        m_groundedStrike) {
        ApplyGravity();
        SetVelocityY(12.0f - 4.0f * f32(m_hops));
        ++m_hops;
    }
    if (AnimEnded() || (!m_groundedStrike && t >= 0.75f)) {
        RequestState(IsOnGround() ? kPlayerState_Idle : kPlayerState_Fall);
    }
}

void GorvinRuzeze::UpdateShoulderBash(f32 t, f32 dt) {
    if (IsFading()) m_reverseLunge = true;
    const bool invulnerable = m_combat.IsInvulnerable();
    if (!invulnerable && m_lungeTime > 0.0f) m_lungeProgress = std::fmin(1.0f, m_lungeProgress + dt / m_lungeTime);
    const f32 left = 1.0f - m_lungeProgress;
    if (m_anim && m_anim->IsPlaying("ramHorns")) {
        if (!invulnerable && m_body) m_body->AddMovementX(left * (m_reverseLunge ? -4.0f : 18.0f) * Facing());
        if ((t > 0.1f && IsOnGround()) || t > 0.8f) RequestState(kPlayerState_Idle);
        return;
    }
    if (!m_combat.HasAttackLanded() || m_landedOnEntity) {
        if (m_body) m_body->AddMovementX(left * 12.0f * Facing());
    } else {
        if (!m_bashHopped) {
            m_bashHopped = true;
            SetVelocityY(12.0f);
        }
        if (m_body) m_body->AddMovementX(left * -6.0f * Facing());
    }
    if (t > 0.5f) RequestState(kPlayerState_Idle);
}

void GorvinRuzeze::UpdateDrop(f32 t, f32 dt) {
    const bool landedHit = m_combat.HasAttackLanded();
    if (m_combat.IsInvulnerable() && landedHit) {
        m_flags.ClearFlags(kGorvinRuzezeCond_AirControl | kGorvinRuzezeCond_Attack);
        if (m_attackBuffer > 0) m_attackBuffer = kPressBufferFrames;
        if (m_jumpBuffer > 0) m_jumpBuffer = kPressBufferFrames;
    } else if (!landedHit && !IsFading()) {
        if (t >= 1.0f) {
            RequestState(kState_DownThrust);
        } else if (t >= 1.5f) {
            m_flags.SetFlags(kGorvinRuzezeCond_AirControl | kGorvinRuzezeCond_Attack);
        }
    } else if (!m_landedOnEntity) {
        if (m_relicTimer > 0.0f) {
            m_relicTimer -= dt;
            if (m_relicTimer <= 0.0f) RequestState(kState_DownThrust);
        }
    } else if (!m_flags.HasAnyFlag(kGorvinRuzezeCond_AirControl)) {
        m_flags.SetFlags(kGorvinRuzezeCond_AirControl | kGorvinRuzezeCond_Attack | kGorvinRuzezeCond_Jump);
    } else {
        m_flags.ClearFlags(kGorvinRuzezeCond_Jump);
        m_flags.SetFlags(kGorvinRuzezeCond_AirControl | kGorvinRuzezeCond_Attack);
    }
    if (IsOnGround() && VelocityY() <= 0.0f) OnLand();
}

void GorvinRuzeze::UpdateSwing(f32 t, f32 dt) {
    FireChargedSwingFireball();
    const bool third = m_anim && m_anim->IsPlaying("swing3");
    if (t >= 1.0f / 6.0f && !third) {
        if (m_attackBuffer > 0) {
            m_attackBuffer = kPressBufferFrames;
        } else if (m_jumpBuffer > 0) {
            m_jumpBuffer = kPressBufferFrames;
        }
    }
    if (t >= 1.0f / 12.0f && t - dt < 1.0f / 12.0f) {
        const int32 which = third ? 2 : (m_anim && m_anim->IsPlaying("swing2") ? 1 : 0);
        PlaySound(kSound_Swings[which]);
    }
    if (!third || t < 0.46666667f) {
        SetVelocityY(0.25f);
    } else if (t - dt < 0.46666667f) {
        SetVelocityY(-4.0f);
    }
    if (m_anim && m_anim->HasNode("cancel")) {
        if (!third) m_flags.SetFlags(kGorvinRuzezeCond_Attack);
        if (IsOnGround()) {
            m_flags.SetFlags(kGorvinRuzezeCond_Jump);
        } else {
            m_flags.ClearFlags(kGorvinRuzezeCond_Jump);
        }
    }
    if (t >= 0.2f) {
        if (!third && m_attackBuffer >= 1 && m_attackBuffer <= 4) m_attackBuffer = kPressBufferFrames;
        if (m_jumpBuffer == 1) m_jumpBuffer = 2;
    }
    if (!IsOnGround()) {
        DecelerateX(32.0f * dt);
        if (m_body) m_body->AddMovementX(m_speedX);
        m_flags.SetFlags(kCond_AirDrift);
    } else {
        m_flags.ClearFlags(kCond_AirDrift);
        ApplyFriction(T::kFriction * dt);
    }
    if (AnimEnded()) RequestState(IsOnGround() ? kPlayerState_Idle : kPlayerState_Fall);
}

void GorvinRuzeze::FireChargedSwingFireball() {
    if (m_storedCharge <= 0.0f || !m_anim || !m_anim->HasNode("projectile") || !GetEnv()) return;
    m_storedCharge = 0.0f;
    PlaySound(kGorvinRuzezeSound_Fireball);
    ProjectileParams params;
    params.anbPath = GetBundlePath(2, m_playerIndex);
    params.animName = "fireball";
    params.size = tbVector3(0.6f, 0.6f, 0.5f);
    params.lifetime = 60.0f;
    params.attack = T::kFireball;
    const f32 f = Facing();
    Projectile* shot = new Projectile(GetEnv(), GetPosition() + tbVector3(4.8f * f, -0.8f, 0.0f),
                                      tbVector3(28.0f * f, 0.0f, 0.0f), params);
    shot->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetId());
    GetEnv()->AddActor(shot, true);
    if (GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(7.5f, 0.2f);
}

void GorvinRuzeze::UpdateHeavyThrust(f32) {
    if (m_combat.HasAttackLanded() || IsFading()) {
        DebrisEffect::SpawnBarrelSmoke(GetEnv(), GetPosition() - tbVector3(0.0f, 0.8f, 0.0f));
        RequestState(kState_DownThrust);
        if (GetEnv()) {
            AnimEffect* burst = new AnimEffect(GetEnv(), GetPosition() - tbVector3(0.0f, 1.8f, 0.0f),
                                               GetBundlePath(2, m_playerIndex), "fireballExplode", 0, !IsFacingRight());
            GetEnv()->AddActor(burst);
        }
        return;
    }
    if (IsOnGround() && VelocityY() <= 0.0f && !IsFading()) {
        PlayOnce("idle");
        if (GetEnv()) {
            ProjectileParams params;
            params.anbPath = GetBundlePath(2, m_playerIndex);
            params.animName = "gorvinDropLand";
            params.lifetime = 0.26666668f;
            params.attack = T::kDropBurst;
            // The burst only strikes where it lands: it needs no body.
            params.endFlags = Projectile::kEnd_NoBody;
            Projectile* burst =
                new Projectile(GetEnv(), GetPosition() - tbVector3(0.0f, 2.4f, 0.0f), tbVector3(), params);
            burst->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetId());
            GetEnv()->AddActor(burst, true);
        }
        DebrisEffect::SpawnBarrelSmoke(GetEnv(), GetPosition() - tbVector3(0.0f, 1.2f, 0.0f));
        RequestState(kState_HeavyLanding);
    }
}

void GorvinRuzeze::UpdateHeavyLanding(f32 t) {
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(tbRandom::Range(-0.2f, 0.2f), o.y, o.z));
    }
    if (t >= 0.26666668f) {
        AlignSpriteToBody();
        OnLand();
    }
}

void GorvinRuzeze::TurnSprite(f32 angle, bool lifted) {
    m_flipAngle = angle;
    if (!m_anim) return;
    m_anim->SetAngle(angle);
    AlignSpriteToBody();
    // A sprite on its side is drawn higher, so the turned figure stays clear of the floor.
    if (lifted) m_anim->SetOffset(m_anim->GetOffset() + tbVector3(0.0f, kFlipLift, 0.0f));
}

void GorvinRuzeze::UpdateOrnateFlip(f32 dt) {
    if (m_flipStyle == 0) return;
    const int32 s = m_state.GetState();
    if (s == kPlayerState_Jump || s == kPlayerState_Launch) {
        const f32 vy = VelocityY();
        const f32 t = m_state.GetTimeInState();
        if (m_flipStyle < 4 && vy <= 24.0f && t <= 0.13333334f) {
            TurnSprite(0.0f, false);
            if (t <= 1.0f / 30.0f) {
                m_flipStyle = 0;
                return;
            }
            m_flipStyle = 4;
            PlayOnce("flip3");
        } else if (m_flipStyle == 1 && vy <= 20.0f && m_anim && !m_anim->IsPlaying("flip1")) {
            PlayOnce("flip1");
        } else if (m_flipStyle == 2 && vy <= 22.0f && m_anim && !m_anim->IsPlaying("flip2")) {
            PlayOnce("flip2");
        } else if (m_flipStyle == 3 && m_anim && m_anim->HasFinished("flip4Intro")) {
            m_flipStyle = 4;
            PlayLoop("flip4");
            TurnSprite(kHalfPi * Facing(), true);
        }
    }
    m_flipSparkleTimer -= dt;
    if (m_flipSparkleTimer <= 0.0f) {
        m_flipSparkleTimer = 0.05f;
        DebrisEffect::SpawnSpread(
            GetEnv(), DebrisSpreadDef(GetPosition() - tbVector3(Facing(), 0.0f, 0.0f), 1).Rise(10.0f, 15.0f));
    }
    if (m_flipStyle == 4 && m_anim && m_anim->IsPlaying("flip4")) {
        m_flipRotationTimer -= dt;
        if (m_flipRotationTimer <= 0.0f) {
            m_flipRotationTimer = 1.0f / 15.0f;
            TurnSprite(std::fmod(m_flipAngle + kHalfPi * Facing(), 4.0f * kHalfPi), true);
        }
    }
}

// --- State exit -------------------------------------------------------------------------------------------

void GorvinRuzeze::OnExitState() {
    if (IsCopyActor()) return;
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kPlayerState_Fall:
            TurnSprite(0.0f, false);
            m_flipStyle = 0;
            break;
        case kPlayerState_Jump:
        case kPlayerState_CatapultLanding:
            if (next != kPlayerState_Fall) TurnSprite(0.0f, false);
            break;
        case kState_DigSlash:
        case kState_AirDigSlash: ResetAttackMask(); return;
        case kState_Charging: StopSound(kSound_ChargeLoop); return;
        case kState_DownThrust: m_pogoChain = 0; return;
        case kState_LadderSlash:
        case kState_LadderPunch:
        case kState_ChaosLadderSlash:
            if (next != kPlayerState_Hurt && next != kPlayerState_FloatUp && next != kPlayerState_DeathFall) {
                SetVelocity(tbVector3());
            }
            if (m_body) m_body->AddMaskBits(kMask_MovingSolids);
            ApplyGravity();
            // Off the ladder for good (no regrab delay running): ladders catch him again.
            if (m_ladderRegrabDelay <= 0.0f && !IsTouchingLadder() && next != kPlayerState_Ladder) {
                if (m_body) m_body->AddMaskBits(kMask_Ladder);
                m_displacer.SetEnabled(false);
            }
            return;
        case kState_Punch:
            ResetAttackMask();
            ApplyGravity();
            AlignSpriteToBody();
            OnInvulnerableEnd();
            return;
        case kState_ShoulderBash:
            OnInvulnerableEnd();
            ApplyGravity();
            return;
        case kState_HeavyThrust: AlignSpriteToBody(); [[fallthrough]];
        case kState_Drop:
            OnInvulnerableEnd();
            m_pogoChain = 0;
            ApplyGravity();
            return;
        case kState_HeavyLanding:
            AlignSpriteToBody();
            m_combat.SetAttackEnabled(true);
            return;
        case kState_ChargeRelease:
        case kState_Swing: return;
        default:
            if (ExitRelicState(left, next)) return;
            break;
    }
    Player::OnExitState();
}

// --- Combat ---------------------------------------------------------------------------------------------

void GorvinRuzeze::PrepareHit(AttackData& attack) {
    Player::PrepareHit(attack);
    if (m_armor == kArmour_Magic && attack.GetDamage() > 0.0f) attack.SetDamage(attack.GetDamage() + 1.0f);
}

void GorvinRuzeze::OnDamaged(const AttackData& attack) {
    Player::OnDamaged(attack);
    if (m_armor != kArmour_Heavy || m_velocityFade.GetFade().y > 0.0f) return;
    if (attack.GetType() == 4 && attack.IsFromPlayer()) return;
    SetVelocity(tbVector3(-2.0f * Facing(), 20.0f, 0.0f));
}

void GorvinRuzeze::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    const uint32 attackFlags = uint32(m_combat.GetAttackData().GetFlags());
    PlayStrikeSound();
    f32 bounce = 0.0f;
    bool bounced = false;
    if (IsDownThrusting() && !(flags & kHit_NoPogo)) {
        bounced = PogoOffHit(state, flags, bounce);
    } else if (!IsDownThrusting()) {
        if (state == kState_DigSlash) FreezeDigSlash();
    }
    if ((flags & kGorvinRuzezeHit_Entity) && target && target->GetDefenseShape()) {
        m_landedOnEntity = true;
        if (const tbActor* struck = target->GetOwnerEntity()) m_struckPosition = struck->GetPosition();
    } else {
        m_landed = true;
    }
    Player::OnAttackLanded(target, flags);
    // The heavy strikes hold their frame.
    if ((attackFlags & kHit_Freeze) && !(flags & kHit_ToThrust) &&
        (!(flags & kGorvinRuzezeHit_Damage) || (flags & kGorvinRuzezeHit_Bounces))) {
        HoldStrikeFrame(state, bounced, bounce);
    }
    ScaleRecoil(flags, attackFlags);
    CountRelicKill(target, flags);
}

void GorvinRuzeze::PlayStrikeSound() {
    // The brawler's strike sounds, once per attack.
    if (m_strikeSoundPlayed || !m_anim) return;
    if (m_anim->IsPlaying("bigPunch") || m_anim->IsPlaying("bigBoot") || m_anim->IsPlaying("ramHorns")) {
        PlaySound(kSound_BigHit);
        m_strikeSoundPlayed = true;
    } else if (m_anim->IsPlaying("shoulderBash")) {
        PlaySound(kSound_BashHit);
        m_strikeSoundPlayed = true;
    }
}

bool GorvinRuzeze::PogoOffHit(int32 state, uint32 flags, f32& bounce) {
    m_airJumpCount = 0;
    if (m_chainLock <= 0.0f) CountPogoChain();
    m_flags.ClearFlags(kGorvinRuzezeCond_RiseControl);
    const bool invulnerable = m_combat.IsInvulnerable();
    bool bounced = false;
    if (flags & kHit_HighBounce) {
        bounce = m_bounceSpeeds[0];
        if (flags & (kHit_PushBack | kHit_PushAlong)) {
            const f32 push = kPogoPushShare * bounce * ((flags & kHit_PushBack) ? -1.0f : 1.0f);
            m_velocityFade.SetX(push, kPogoPushFadeTime);
            bounce *= kPogoPushedBounce;
        }
        if (!invulnerable) SetVelocity(tbVector3(0.0f, bounce, 0.0f));
        bounced = true;
        PlaySound(kGorvinRuzezeSound_Bounce);
    } else if ((flags & (kGorvinRuzezeHit_Entity | kGorvinRuzezeHit_Damage | kHit_Hop)) ==
                   (kGorvinRuzezeHit_Entity | kGorvinRuzezeHit_Damage | kHit_Hop) &&
               state == kState_Drop) {
        bounce = kPogoDownBounce;
        if (!invulnerable) SetVelocity(tbVector3(0.0f, bounce, 0.0f));
        bounced = true;
    } else if (flags & kHit_Pushback) {
        bounce = kPogoDownBounce;
        if (!invulnerable) SetVelocity(tbVector3(0.0f, bounce, 0.0f));
        bounced = true;
        PlaySound(kGorvinRuzezeSound_Bounce);
    } else if (flags & (kHit_Hop | kGorvinRuzezeHit_Bounce)) {
        bounce = m_bounceSpeeds[1];
        if (!invulnerable) SetVelocity(tbVector3(0.0f, bounce, 0.0f));
        bounced = true;
        PlaySound(kGorvinRuzezeSound_Bounce);
    }
    if (state == kState_Drop && (flags & kHit_ToThrust)) RequestState(kState_DownThrust, true);
    return bounced;
}

void GorvinRuzeze::CountPogoChain() {
    ++m_pogoChain;
    m_chainLock = T::kChainLockTime;
    // The pogo armour stores a charge at the second pogo of a chain.
    if (m_armor == kArmour_Pogo && m_pogoChain > 1) {
        m_pogoChain = 0;
        if (m_paletteFlash) m_paletteFlash->PlayPreset(kGorvinRuzezeFlash_Charge, true, -1.0f);
        if (m_storedCharge <= 0.0f) PlaySound(kSound_Charged);
        m_storedCharge = T::kStoredChargeTime;
    }
}

void GorvinRuzeze::FreezeDigSlash() {
    // The ground dig slash freezes on its hit.
    const f32 freeze = m_combat.GetAttackData().GetInvulnerableTime();
    if (freeze > 0.0f) {
        if (m_anim) m_anim->SetFrameTimeLeft(freeze);
        m_speedX = 0.0f;
        m_hitFrozen = true;
        m_flags.ClearFlags(kGorvinRuzezeCond_Jump);
    } else {
        m_flags.SetFlags(kGorvinRuzezeCond_Jump);
    }
}

void GorvinRuzeze::HoldStrikeFrame(int32 state, bool bounced, f32 bounce) {
    const f32 hold = m_combat.GetAttackData().GetInvulnerableTime();
    if (state == kState_Drop) {
        m_relicTimer = kDropToThrustTime;
    } else if (m_anim) {
        m_anim->RewindFrameTime(hold);
    }
    m_combat.SetInvulnerableTime(hold);
    SetBodyGravity(0.0f);
    if (bounced) m_freezeVelocity = tbVector3(0.0f, bounce, 0.0f);
}

void GorvinRuzeze::ScaleRecoil(uint32 flags, uint32) {
    const f32 recoil = m_knockback.GetSpeed();
    if (recoil == 0.0f) return;
    f32 scale = 1.0f;
    const int32 state = m_state.GetState();
    if (m_armor == kArmour_Brawler && (flags & kGorvinRuzezeHit_Killed) &&
        m_flags.HasAnyFlag(kGorvinRuzezeCond_LowRecoil)) {
        scale = (flags & kGorvinRuzezeHit_Bounce) ? 1.0f : 0.5f;
    } else if (m_armor == kArmour_Chaos && state == kState_Swing) {
        const bool third = m_anim && m_anim->IsPlaying("swing3");
        if (third && (flags & (kGorvinRuzezeHit_Damage | kGorvinRuzezeHit_Bounce)) &&
            !(flags & kGorvinRuzezeHit_Killed)) {
            scale = 1.3f;
        } else {
            scale = (flags & kGorvinRuzezeHit_Bounce) ? 0.85f : 0.55f;
        }
    } else if (m_flags.HasAnyFlag(kGorvinRuzezeCond_LowRecoil)) {
        scale = 0.6f;
    } else {
        scale = T::Armour(m_armor).recoilScale;
    }
    m_knockback.SetSpeed(recoil * scale);
}
