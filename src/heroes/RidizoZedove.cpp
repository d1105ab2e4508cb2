#include "heroes/RidizoZedove.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "enemies/Projectile.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/AchievementDefines.h"
#include "enemies/WizardSnow.h"
#include "system/tbAchievements.h"
#include "framework/BodySwap.h"
#include "framework/DevoveItemTable.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/JetMotion.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BagRetrievalBeacon.h"
#include "pickups/PickupMagnetComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Condition-word bits this hero writes by name.
constexpr uint32 kRidizoZedoveCond_Jump = 0x8;
constexpr uint32 kRidizoZedoveCond_Attack = 0x10;
constexpr uint32 kCond_Blocked = 0x100;
constexpr uint32 kRidizoZedoveCond_LowRecoil = 0x4000;
constexpr uint32 kRidizoZedoveCond_RunControl = 0x8000;
constexpr uint32 kRidizoZedoveCond_AirControl = 0x10000;
constexpr uint32 kCond_Ladder = 0x100000;
constexpr uint32 kCond_CarryMomentum = 0x20000000;

// The control words each state installs on entry.
constexpr uint32 kWord_Fall = 0x404104F0u;
constexpr uint32 kWord_BurstStart = 0x40401080u;
constexpr uint32 kWord_Launched = 0x401080u;
constexpr uint32 kWord_BurstJet = 0x60400480u;
constexpr uint32 kWord_BurstFloat = 0x4104F0u;
constexpr uint32 kWord_ThrowStanding = 0x2C00084u;
constexpr uint32 kRidizoZedoveWord_ThrowAir = 0x20C00080u;
constexpr uint32 kWord_ThrowLadder = 0x500080u;
constexpr uint32 kWord_Scripted = 0x3000u;

// Sounds by index.
constexpr int32 kRidizoZedoveSound_Land = 568;
constexpr int32 kRidizoZedoveSound_Throw = 302;
constexpr int32 kSound_RemoteDetonate = 571;
constexpr int32 kSound_LadderThrow = 296;
constexpr int32 kRidizoZedoveSound_Teleport = 297;
constexpr int32 kSound_AttackBurst = 557;
constexpr int32 kSound_GooBounce = 325;
constexpr int32 kBurstSounds[6] = {200, 557, 0, 344, 555, 200};
constexpr int32 kSound_CloudShot = 100;
constexpr int32 kSound_FrostDrop = 556;
/// Teleporting in: the wait before the puff (longer in a challenge), and how soon after it he shows.
constexpr f32 kRidizoZedoveTeleportWait = 0.7f, kRidizoZedoveChallengeTeleportWait = 1.4f;
constexpr f32 kRidizoZedoveTeleportShowAfter = 0.1f;
/// Momentum this small left in a jump is dropped.
constexpr f32 kRidizoZedoveMomentumFloor = 5.0f;
/// Loaded into a barrel, he spins this long before he is flung.
constexpr f32 kRidizoZedoveBarrelHold = 5.0f;
/// The burst: its start, and the launch before it with its palette cycling at half speed.
constexpr f32 kRidizoZedoveBurstStartTime = 1.0f / 30.0f, kRidizoZedoveLaunchedTime = 0.2f;
constexpr f32 kRidizoZedoveLaunchedPaletteRate = 0.5f;
/// Vanishing: the frame of its puff, and the frame from which he is hidden.
constexpr int32 kRidizoZedoveVanishPuffFrame = 2, kRidizoZedoveVanishGoneFrame = 4;

// RidizoZedoveSession modifier flags.
constexpr int32 kRidizoZedoveSession_BagBeacon = 71;
constexpr int32 kRidizoZedoveSession_FastRun = 161;
constexpr int32 kRidizoZedoveSession_FasterRun = 162;
constexpr int32 kSession_QuickPose = 167;
constexpr int32 kSession_QuickerPose = 168;
constexpr int32 kRidizoZedoveSession_DashBurst = 179;
constexpr int32 kSession_RandomOwnedParts = 211;
constexpr int32 kSession_RandomParts = 212;
constexpr int32 kSession_FastThrow = 213;
constexpr int32 kSession_NoLiveLimit = 214;
constexpr int32 kSession_QuickCharge = 218;
constexpr int32 kSession_ClusterOnly = 219;
constexpr int32 kSession_RandomOwnedBurst = 222;
constexpr int32 kSession_RandomBurst = 223;
constexpr int32 kSession_BurstSpeed15 = 224;
constexpr int32 kSession_BurstSpeed2 = 225;
constexpr int32 kSession_HighBurst = 226;
constexpr int32 kSession_HigherBurst = 227;
constexpr int32 kSession_ChargeAndThrow = 234;
constexpr int32 kSession_Dance = 215;
constexpr int32 kSession_BerserkerHeal = 177;
constexpr uint32 kDialogue_DanceBit = 1u << 9;
constexpr f32 kDanceSlide = 3.0f;

// Palette flash presets.
constexpr int32 kRidizoZedoveFlash_Charge = 8;
constexpr int32 kRidizoZedoveFlashPalettes = 4;

// Burst jet tuning.
constexpr f32 kJetSpeedY = 29.0f;
constexpr f32 kFloatMaxFall = -4.0f;
constexpr f32 kGooLandingSpeed = 14.0f;
constexpr f32 kWallBounceWindow = 0.1f;
constexpr f32 kBurstHover = 0.1333f;
constexpr f32 kRidizoZedoveGroundFriction = 23.0f;
constexpr f32 kPandemoniumFlicker = 0.7f;
constexpr int32 kTeleportEffectRow = 15;

constexpr AttackDef MakeJetDef() {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = 20.0f;
    def.m_knockbackDir = tbVector3(1.0f, 1.0f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 1;
    def.m_invulnerableTime = 0.1333f;
    def.m_damageTimeout = 0.5f;
    return def;
}

/// The cloud detonation's shot.
constexpr AttackDef MakeCloudShotDef() {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = 20.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = 7;
    def.m_type = 2;
    def.m_damageTimeout = 1.2f;
    def.m_flags = 0x4002000u;
    return def;
}
const AttackDef kCloudShot = MakeCloudShotDef();

constexpr const char* kSnowBundle = "playerDevove/snowExplosion.anb";
constexpr const char* kComponentBundle = "playerDevove/component.anb";

bool RidizoZedoveSession(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

f32 RidizoZedoveMoveToward(f32 value, f32 target, f32 step) {
    if (value < target) return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

/// Row ranges of the item table by equipment entry: casing, powder, fuse, detonation.
struct EntryRange {
    int32 category;
    int32 firstRow;
};
constexpr EntryRange kEntries[4] = {{DevoveItemTable::kCategory_Casing, 0},
                                    {DevoveItemTable::kCategory_Powder, 6},
                                    {DevoveItemTable::kCategory_Fuse, 12},
                                    {DevoveItemTable::kCategory_Detonation, 18}};
constexpr int32 kEntryRowCounts[4] = {6, 6, 6, 5};

/// A random owned component of the entry's category; the first row when none is owned.
int32 RandomOwnedVariant(int32 entry) {
    int32 owned[6];
    int32 count = 0;
    for (int32 i = 0; i < kEntryRowCounts[entry]; ++i) {
        const DevoveItemTable::Row& row = DevoveItemTable::GetRow(kEntries[entry].firstRow + i);
        if (DevoveItemTable::IsOwnedByCurrentSave(row.item)) owned[count++] = row.variant;
    }
    return count ? owned[tbRandom::Next() % uint32(count)] : 0;
}

}  // namespace

// --- Tables -------------------------------------------------------------------------------------------

const PlayerMovement RidizoZedove::kNormalMovement = kAlchemistMovement;
const PlayerMovement RidizoZedove::kHeavyMovement = [] {
    PlayerMovement m = kAlchemistMovement;
    m.runAccel = 14.0625f;
    m.runDecel = 18.75f;
    m.turnDecel = 17.5f;
    return m;
}();

const RidizoZedove::ThrowSpec& RidizoZedove::GetThrowSpec(int32 casing) {
    static constexpr ThrowSpec kThrows[6] = {
        {ThrowSpec::kSpawn_Release, {15.0f, 7.0f, 0.0f}, {28.2f, -28.0f, 0.0f}},
        {ThrowSpec::kSpawn_Release, {16.0f, -8.0f, 0.0f}, {12.0f, -22.0f, 0.0f}},
        {ThrowSpec::kSpawn_ReleaseBack, {9.5f, 26.0f, 0.0f}, {9.5f, 26.0f, 0.0f}},
        {ThrowSpec::kSpawn_Release, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {ThrowSpec::kSpawn_AheadBelow, {8.0f, 1.0f, 0.0f}, {3.0f, 4.0f, 0.0f}},
        {ThrowSpec::kSpawn_HeroHeight, {42.0f, 0.0f, 0.0f}, {42.0f, -36.0f, 0.0f}},
    };
    return kThrows[(casing >= 0 && casing < 6) ? casing : 0];
}

uint8 RidizoZedove::GetLiveLimit(int32 powder, int32 armour) {
    static constexpr uint8 kLimits[6] = {3, 1, 1, 3, 2, 2};
    if (armour == kArmour_Pandemonium) return 3;
    return kLimits[(powder >= 0 && powder < 6) ? powder : 0];
}

RidizoZedove::Throw RidizoZedove::ComputeThrow(int32 casing, bool airborne, bool doubled, const tbVector3& release,
                                               const tbVector3& hero, f32 facing) {
    const ThrowSpec& spec = GetThrowSpec(casing);
    tbVector3 at = release;
    switch (spec.spawn) {
        case ThrowSpec::kSpawn_ReleaseBack: at.x -= 0.8f; break;
        case ThrowSpec::kSpawn_AheadBelow:
            at.x = hero.x + 0.8f;
            at.y = release.y - 0.2f;
            break;
        case ThrowSpec::kSpawn_HeroHeight: at.y = hero.y; break;
        default: break;
    }
    tbVector3 v = airborne ? spec.air : spec.ground;
    v.x *= facing;
    if (doubled) v = v * 2.0f;
    return {at, v};
}

int32 RidizoZedove::GetEquippedVariant(int32 entry) {
    if (entry < 0 || entry > 3) return 0;
    const DevoveItemTable::Row& row = DevoveItemTable::FindRow(int32(g_saveSlot.rPlayerEquipment[entry]));
    // A stray id, or one of another category, reads the category's first row.
    if (row.category != kEntries[entry].category) return DevoveItemTable::GetRow(kEntries[entry].firstRow).variant;
    return row.variant;
}

void RidizoZedove::ShuffleLoadout(uint32 casing, uint32 powder, uint32 fuse, uint32 detonation, uint32 arcana,
                                  uint32 out[5]) {
    // The draws leave out the tracer powder and the remote and sticky fuses.
    out[0] = 70u + casing % 6u;
    out[1] = 82u + powder % 5u;
    out[2] = 76u + fuse % 4u;
    out[3] = 88u + detonation % 5u;
    out[4] = 93u + arcana % 9u;
}

// --- Construction ---------------------------------------------------------------------------------------

namespace {

const char* RidizoZedoveMainBundle(int32 playerIndex) {
    const char* variant = BodySwap::GetVariantPath(28, playerIndex);
    return variant ? variant : "playerDevove/ridizoZedove.anb";
}

}  // namespace

RidizoZedove::RidizoZedove(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing,
                           int32 playerIndex, bool copy)
    : Player(env, spawnPoint, position, facing, RidizoZedoveMainBundle(playerIndex), kDefaultPalette, kNormalMovement,
             playerIndex) {
    m_bombManager = new DevoveBombManager(env);
    m_pickupMagnet = new PickupMagnetComponent(env, this);
    m_characterId = kPlayerType_Devove;
    if (copy) SetFlag(kActorFlag_Copy);
    if (IsCopyActor()) return;
    m_hurtKnockVelocity = tbVector3(-16.0f, 20.0f, 0.0f);
    m_liveBombLimit = 3;
    m_currentPalette = kDefaultPalette;
    m_landSound = kRidizoZedoveSound_Land;
    m_subWeaponType = 5;
    m_burstSpeed = kBurstSpeed;
    m_paletteFlash = new PaletteFlashComponent(m_anim, kDefaultPalette, kDefaultPalette, kRidizoZedoveFlashPalettes);
    AddComponent(m_paletteFlash, true);
    AddComponent(m_bombManager, false);
    if (!(m_screen && m_screen->IsModeChallenge())) ComputeMaxMagic(false);
    m_magic = m_maxMagic;
    m_magicRefilling = 0;
    m_upgradeFlags = g_saveSlot.uPlayerUpgrades & ~0x4u;
    m_pickupMagnet->SetRange(6.8f);
    AddComponent(m_pickupMagnet, false);
    m_runningWave.SetOwner(this);
    ApplyEquipment();
    // Back from the death tally, the beacon points at the lost money bag.
    if (g_sessionManager.AreFlagsActive() && RidizoZedoveSession(kRidizoZedoveSession_BagBeacon) &&
        tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY && env) {
        env->AddActor(new BagRetrievalBeacon(env));
    }
    if (g_saveSlot.uPlayerHealthSpecial != 0 && !(m_screen && m_screen->IsModePassBy()) &&
        g_saveSlot.uPlayerType == uint32(kHeroType)) {
        AddMaxHealth(2 * int32(g_saveSlot.uPlayerHealthSpecial), true, true);
    }
}

RidizoZedove::~RidizoZedove() {
    m_runningWave.ReleaseWave();
    if (m_pickupMagnet) RemoveComponent(m_pickupMagnet);
    if (m_bombManager) RemoveComponent(m_bombManager);
    delete m_pickupMagnet;
    delete m_bombManager;
}

gkEnvPlayer* RidizoZedove::Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&,
                                  int32 playerIndex) {
    return new (std::nothrow) RidizoZedove(env, point, position, 1.0f, playerIndex);
}

// --- Equipment, palette and magic ---------------------------------------------------------------------

int32 RidizoZedove::ComputePaletteIndex() const {
    if (m_armor == kArmour_Pandemonium) return m_currentPalette;
    return HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
}

void RidizoZedove::SetPaletteNow(int32 index) {
    m_paletteIndex = index;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
    if (m_anim && palette) m_anim->GetRenderObject().m_palette = palette;
    if (m_paletteFlash) m_paletteFlash->SetPaletteIndex(index, true);
}

void RidizoZedove::RestorePalette() {
    const int32 index = ComputePaletteIndex();
    if (index != m_paletteIndex) SetPaletteNow(index);
}

void RidizoZedove::ApplyEquipment() {
    SetReducedDeathLoss(false);
    m_heavyFlag = false;
    m_move = kNormalMovement;
    switch (m_armor) {
        case kArmour_Heavy:
            m_move = kHeavyMovement;
            m_heavyFlag = true;
            break;
        case kArmour_Retrieval: SetReducedDeathLoss(true); break;
        case kArmour_Goo: m_gooCountdown = kGooCountdownStart; break;
        case kArmour_Pandemonium:
            m_currentPalette = kPandemoniumFirst + int32(tbRandom::Next() % uint32(kPandemoniumCount));
            g_sessionManager.GetLevelState().m_defaultWord = m_currentPalette;
            m_pandemoniumTimer = 6.0f;
            break;
        default: break;
    }
    SetPaletteNow(ComputePaletteIndex());
    if (!(m_screen && m_screen->IsModeChallenge())) HeroTypeDefs::ValidateAlchemyLoadout(&g_saveSlot);
    if (RidizoZedoveSession(kRidizoZedoveSession_FastRun)) m_move.maxRunSpeed *= 1.5f;
    if (RidizoZedoveSession(kRidizoZedoveSession_FasterRun)) m_move.maxRunSpeed *= 3.0f;
}

int32 RidizoZedove::ComputeMaxMagic(bool updateHud) {
    if (g_saveSlot.uPlayerMagicUpgrade > 2) g_saveSlot.uPlayerMagicUpgrade = 2;
    const int32 upgrades = int32(g_saveSlot.uPlayerMagicUpgrade);
    m_maxMagic = 50 + 25 * upgrades;
    if (updateHud) SetMaxMagic(m_maxMagic);
    return m_maxMagic;
}

void RidizoZedove::UpdateMagic(f32 dt) {
    if (m_magic >= m_maxMagic) {
        m_magicRegenTimer = kRegenStep;
        if (m_magicRefilling) {
            m_magicRefilling = 0;
            m_magicRegenTimer = 0.0f;
        }
        return;
    }
    if (m_magicRefilling) {
        const f32 max = f32(m_maxMagic);
        if (m_magicRegenTimer < 0.0f || m_magic != int32(max * m_magicRegenTimer / kRefillSeconds)) {
            m_magicRegenTimer = max > 0.0f ? f32(m_magic) / max * kRefillSeconds : 0.0f;
        } else {
            m_magicRegenTimer += dt;
        }
        const int32 magic = int32(max * m_magicRegenTimer / kRefillSeconds);
        m_magic = magic < 0 ? 0 : (magic > m_maxMagic ? m_maxMagic : magic);
        if (m_magic >= m_maxMagic) m_magicRefilling = 0;
        return;
    }
    m_magicRegenTimer -= dt;
    if (m_magicRegenTimer < 0.0f) {
        ++m_magic;
        m_magicRegenTimer = kRegenStep;
    }
}

f32 RidizoZedove::GetChargeTime() const {
    return RidizoZedoveSession(kSession_QuickCharge) ? kQuickChargeTime : kChargeTime;
}

void RidizoZedove::UpdateChargeGlow() {
    if (!m_paletteFlash) return;
    if (m_attackHeldTime < GetChargeTime() || m_flags.HasAnyFlag(kCond_Blocked) || m_combat.IsDead()) {
        m_paletteFlash->StopFlash(kRidizoZedoveFlash_Charge, true);
    } else if (m_anim && m_anim->IsPlaying("burstJet2") && m_burstTimer == 0.0f) {
        SetPaletteNow(kGooRefreshPalette);
    } else if (!m_paletteFlash->IsPlaying(kRidizoZedoveFlash_Charge)) {
        m_paletteFlash->PlayPreset(kRidizoZedoveFlash_Charge, true, -1.0f);
    }
    if (m_armor == kArmour_Retrieval && m_hasControl && m_pickupMagnet && IsOnLadder()) {
        m_pickupMagnet->SetTimer(1.0f / 30.0f);
    }
}

void RidizoZedove::UpdateAirTime(f32 dt) {
    if (m_airTime < 0.0f) return;
    const int32 s = m_state.GetState();
    const bool counts = !IsOnGround() && !m_combat.IsDead() && m_hasControl && (s < 35 || s >= 90) &&
                        s != kState_Vanish && s != kState_Reappear && s != kState_ScriptHold &&
                        !m_flags.HasAnyFlag(kCond_Blocked) && !IsOnLadder() && !m_touchingLadder;
    if (!counts) {
        m_airTime = 0.0f;
        return;
    }
    m_airTime += dt;
    if (m_airTime > kAirTimeForAchievement) {
        if (tbAchievements::Exists()) AchievementDefines::Unlock(kAirTimeAchievement, nullptr, 0.0f);
        m_airTime = -1.0f;
    }
}

// --- Per-frame hooks ------------------------------------------------------------------------------------

void RidizoZedove::RecomputeBurstSpeed() {
    m_burstSpeed = kBurstSpeed;
    if (RidizoZedoveSession(kSession_BurstSpeed15)) m_burstSpeed *= 1.5f;
    if (RidizoZedoveSession(kSession_BurstSpeed2)) m_burstSpeed *= 2.0f;
}

void RidizoZedove::UpdateControl(f32 dt) {
    if (!IsCopyActor()) {
        UpdateChargeGlow();
        UpdateMagic(dt);
        UpdateAirTime(dt);
        // The shine drink's dash lasts as long as its burst timer.
        if (m_burstTimer > 0.0f) {
            m_burstTimer = m_burstTimer > dt ? m_burstTimer - dt : 0.0f;
            if (m_burstTimer == 0.0f) m_dash = false;
        }
        m_runningWave.UpdateRunningWave(dt, m_burstTimer >= 0.3f && IsOnGround(), SpriteHeight());
        if (m_wallBounceTimer > 0.0f) m_wallBounceTimer = m_wallBounceTimer > dt ? m_wallBounceTimer - dt : 0.0f;
    }
    Player::UpdateControl(dt);
}

void RidizoZedove::PostUpdate(f32 dt) {
    Player::PostUpdate(dt);
    // The jet's glow cycles the sprite's palette on the burst's own time.
    if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = m_animPaletteTime;
    if (!IsCopyActor()) UpdateArmorEffects(dt);
    m_lastVelocity = m_body ? m_body->GetMovement() : tbVector3();
}

void RidizoZedove::MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) {
    Player::MoveBetweenPoints(dt, follower, from, to, fraction);
    UpdateChargeGlow();
    UpdateMagic(dt);
    if (m_animPaletteTime > 0.0f) {
        m_burstPaletteTime += dt;
        m_animPaletteTime = 0.6f * m_burstPaletteTime;
    }
    m_runningWave.FollowRunningWave(SpriteHeight());
    if (m_paletteFlash) m_paletteFlash->Update(dt);
}

void RidizoZedove::UpdateArmorEffects(f32 dt) {
    if (m_armor == kArmour_Ornate && m_anim) {
        if (m_anim->IsPlaying("runLoop")) PlayLoop("runOrnateAlt");
        if (m_anim->IsPlaying("jumpRise")) {
            PlayLoop(m_ornateJumpToggle ? "jumpRiseOrnate2" : "jumpRiseOrnate1");
            m_ornateJumpToggle ^= 1u;
        }
    }
    if (m_armor != kArmour_Pandemonium) return;
    if (m_pandemoniumFlicker > 0.0f) {
        // Each 12 frames the hero shows his palette for the last six and the glow for the rest.
        ++m_pandemoniumFrames;
        SetPaletteNow((m_pandemoniumFrames % 12) >= 6 ? m_currentPalette : kOrnateGlowPalette);
        m_pandemoniumFlicker -= dt;
        if (m_pandemoniumFlicker <= 0.0f) ShufflePandemonium();
        return;
    }
    m_pandemoniumTimer -= dt;
    if (m_pandemoniumTimer <= 0.0f) {
        m_pandemoniumFlicker = kPandemoniumFlicker;
        m_pandemoniumFrames = 0;
        SetPaletteNow(kOrnateGlowPalette);
    }
}

void RidizoZedove::ShufflePandemonium() {
    m_pandemoniumTimer = 6.0f;
    m_pandemoniumFlicker = 0.0f;
    m_animPaletteTime = 0.0f;
    const int32 last = m_currentPalette;
    int32 next = last;
    for (int32 draw = 0; draw < 5 && next == last; ++draw) {
        next = kPandemoniumFirst + int32(tbRandom::Next() % uint32(kPandemoniumCount));
    }
    m_currentPalette = next;
    g_sessionManager.GetLevelState().m_defaultWord = next;
    SetPaletteNow(next);
    uint32 loadout[5];
    const uint32 casing = tbRandom::Next(), powder = tbRandom::Next(), fuse = tbRandom::Next();
    const uint32 detonation = tbRandom::Next(), arcana = tbRandom::Next();
    ShuffleLoadout(casing, powder, fuse, detonation, arcana, loadout);
    for (int32 i = 0; i < 5; ++i) g_saveSlot.rPlayerEquipment[i] = loadout[i];
}

// --- Queries of the player base ---------------------------------------------------------------------------

uint32 RidizoZedove::ComputeHitFlags(const AttackData& attack) {
    const int32 s = m_state.GetState();
    if (s == kState_BurstStart || (s == kState_BurstJet && m_state.GetTimeInState() < 1.0f / 12.0f)) return 2;
    if ((m_upgradeFlags & 0x4u) && m_hasControl) return 1024;
    return Player::ComputeHitFlags(attack);
}

int32 RidizoZedove::GetSubWeapon(bool) const { return int32(g_saveSlot.rPlayerEquipment[4]); }

void RidizoZedove::SetSubWeapon(int32 type, bool check, bool, bool) {
    if (check && !HasSubWeapon(type)) return;
    g_saveSlot.rPlayerEquipment[4] = uint32(type);
}

bool RidizoZedove::HasAnySubWeapon(bool) const { return g_saveSlot.rPlayerEquipmentCollected[4] != 0; }

bool RidizoZedove::HasSubWeapon(int32 type) const { return DevoveItemTable::IsOwnedByCurrentSave(type); }

bool RidizoZedove::IsOnLadder() const { return Player::IsOnLadder() || m_state.GetState() == kState_ThrowLadder; }

bool RidizoZedove::IsAttackStarting() const {
    return m_state.GetState() == kState_ThrowStanding && m_state.GetTimeInState() < 0.2f;
}

tbVector3 RidizoZedove::GetThrowVelocity(bool strong) const {
    return tbVector3(0.8f * Facing(), strong ? 2.4f : 2.6f, 0.0f);
}

void RidizoZedove::ClearContactFlags() {
    if (m_burstMomentum != 0.0f) {
        m_burstMomentum = 0.0f;
        if (!m_flags.HasAnyFlag(kRidizoZedoveCond_RunControl)) m_flags.SetFlags(kRidizoZedoveCond_AirControl);
    }
    Player::ClearContactFlags();
}

void RidizoZedove::ClearAirCounters() {
    m_airThrowCount = 0;
    Player::ResetAirActions();
}

void RidizoZedove::StepGooCountdown() {
    if (m_armor != kArmour_Goo) return;
    const uint8 loss = uint8(tbRandom::Next() % 5u + 1u);
    if (m_gooCountdown < loss) {
        m_gooCountdown = kGooCountdownStart;
        if (GetEnv()) DebrisEffect::SpawnGooDrip(GetEnv(), GetPosition());
    } else {
        m_gooCountdown = uint8(m_gooCountdown - loss);
    }
}

void RidizoZedove::OnLand() {
    m_airThrowCount = 0;
    m_burstKind = 0;
    m_sound.Stop(kSound_AttackBurst, true);
    StepGooCountdown();
    Player::OnLand();
    LandingDecision();
}

void RidizoZedove::LandingDecision() {
    if (m_dash || !m_flags.HasAnyFlag(kCond_CarryMomentum)) return;
    const f32 run = m_move.maxRunSpeed;
    if (std::fabs(m_burstMomentum) < 8.0f && std::fabs(m_speedX) <= run) return;
    const f32 moving = m_burstMomentum != 0.0f ? m_burstMomentum : m_speedX;
    if (moving == 0.0f) return;
    f32 speed = std::fabs(m_burstMomentum) < 10.0f ? run * 0.5f : run;
    if (moving < 0.0f) speed = -speed;
    m_speedX = speed;
    const bool against = (speed > 0.0f) != IsFacingRight();
    if (against) {
        FlipFacing();
        RequestState(kPlayerState_Skid, true);
    } else {
        RequestState(kPlayerState_Run, true);
    }
}

void RidizoZedove::OnDamaged(const AttackData& attack) {
    const bool berserk = m_berserkerTime > 0.0f;
    BerserkerCounter();
    Player::OnDamaged(attack);
    if (berserk && RidizoZedoveSession(kSession_BerserkerHeal)) {
        Heal(int32(2.0f * attack.GetDamage()));
    } else if (!berserk && m_armor == kArmour_Heavy) {
        SetVelocity(tbVector3(-6.0f * Facing(), 20.0f, 0.0f));
    }
}

void RidizoZedove::OnSpecialHit(const AttackData&) {
    m_upgradeFlags &= ~0x4u;
    RequestState(kState_Launched);
}

void RidizoZedove::OnAttackLanded(CombatCore* target, uint32 flags) {
    Player::OnAttackLanded(target, flags);
    if (OnArcanaAttackLanded(flags)) return;
    // Heavy armour takes less of the recoil of his own hits; the low-recoil condition less still.
    const f32 recoil = m_knockback.GetSpeed();
    if (recoil == 0.0f) return;
    if (m_flags.HasAnyFlag(kRidizoZedoveCond_LowRecoil)) {
        m_knockback.SetSpeed(recoil * 0.6f);
    } else if (m_armor == kArmour_Heavy) {
        m_knockback.SetSpeed(recoil * 0.75f);
    }
}

// --- Buttons --------------------------------------------------------------------------------------------

bool RidizoZedove::OnChargeReleased(f32 heldSeconds) {
    const int32 s = m_state.GetState();
    if (heldSeconds <= GetChargeTime() || (s >= kState_BurstStart && s <= kState_BurstJet)) return false;
    RequestState(kState_BurstStart);
    return true;
}

void RidizoZedove::OnAttackPressed() {
    if (m_hasControl && IsAttackHeld(false) && m_attackHeldTime >= 0.4f &&
        !RidizoZedoveSession(kSession_ChargeAndThrow))
        return;
    if (m_flags.HasAnyFlag(kCond_Ladder)) {
        RequestState(kState_ThrowLadder, true);
    } else if (IsOnGround()) {
        RequestState(kState_ThrowStanding, true);
    } else if (m_airThrowCount <= 2) {
        RequestState(kState_ThrowAir, true);
    }
}

bool RidizoZedove::IsRemoteLimitReached() const {
    if (!m_bombManager || m_bombManager->HasJustDetonated()) return false;
    if (GetEquippedVariant(2) != kFuse_Remote) return false;
    const int32 powder = GetEquippedVariant(1);
    if (powder == kPowder_Component) return false;
    return m_bombManager->CountLive(powder) >= GetLiveLimit(powder, m_armor);
}

f32 RidizoZedove::GetThrowAnimSpeed() const {
    if (RidizoZedoveSession(kSession_QuickerPose)) return 3.0f;
    if (RidizoZedoveSession(kSession_QuickPose)) return 2.0f;
    return 1.0f;
}

void RidizoZedove::ThrowBomb(const tbVector3& release, bool airborne) {
    const tbVector3 hero = GetPosition();
    const tbVector3 anim = m_anim ? m_anim->GetOffset() : tbVector3();
    const tbVector3 point = hero + anim + release;
    int32 casing = GetEquippedVariant(0), powder = GetEquippedVariant(1), fuse = GetEquippedVariant(2);
    if (RidizoZedoveSession(kSession_RandomParts)) {
        casing = int32(tbRandom::Next() % 6u);
        powder = int32(tbRandom::Next() % 6u);
        fuse = int32(tbRandom::Next() % 6u);
    }
    if (RidizoZedoveSession(kSession_RandomOwnedParts)) {
        casing = RandomOwnedVariant(0);
        powder = RandomOwnedVariant(1);
        fuse = RandomOwnedVariant(2);
    }
    const f32 facing = Facing();
    const Throw toss = ComputeThrow(casing, airborne, RidizoZedoveSession(kSession_FastThrow), point, hero, facing);
    const tbVector3 &spawn = toss.spawn, &velocity = toss.velocity;
    // A powder with too many bombs live throws nothing (unless the session lifts the limit); a
    // remote fuse sets the old ones off.
    m_liveBombLimit = GetLiveLimit(powder, m_armor);
    const bool remote = fuse == kFuse_Remote;
    const uint8 live = m_bombManager ? m_bombManager->CountLive(powder) : 0;
    if (live >= m_liveBombLimit) {
        if (remote && m_bombManager) m_bombManager->DetonateRemote();
        if (!RidizoZedoveSession(kSession_NoLiveLimit)) return;
    }
    if (remote && m_bombManager) m_bombManager->DetonateRemote();
    if (RidizoZedoveSession(kSession_ClusterOnly)) powder = kPowder_Cluster;
    // The bombs themselves, each handed to the bomb manager.
    const auto make = [&](const tbVector3& at, const tbVector3& v) {
        RidizoZedoveBomb* bomb =
            new (std::nothrow) RidizoZedoveBomb(GetEnv(), {hero, v, m_playerIndex}, {casing, fuse, powder}, airborne);
        if (!bomb) return;
        bomb->SetPosition(at);
        if (GetEnv()) GetEnv()->AddActor(bomb);
        if (m_bombManager) m_bombManager->AddBomb(bomb);
        if (casing == kCasing_Orbit || casing == kCasing_Wire) bomb->SetOwner(this);
        if (casing == kCasing_Orbit) bomb->SetOrbit(-facing, -1.309f * facing);
    };
    make(spawn, velocity);
    if (casing == kCasing_Drop && ((m_bombManager ? m_bombManager->CountLive(powder) : 0) < m_liveBombLimit ||
                                   RidizoZedoveSession(kSession_NoLiveLimit))) {
        make(tbVector3(hero.x - 0.8f * facing, spawn.y, spawn.z), tbVector3(-velocity.x, velocity.y, velocity.z));
    }
    if (IsRemoteLimitReached() && m_bombManager) m_bombManager->FlashRemote();
}

void RidizoZedove::SpawnTeleportEffect() {
    if (!GetEnv()) return;
    auto* puff = new (std::nothrow)
        AnimEffect(GetEnv(), GetPosition() - tbVector3(0.0f, 1.6f, 0.0f), kTeleportEffectRow, !IsFacingRight());
    if (!puff) return;
    GetEnv()->AddActor(puff);
}

f32 RidizoZedove::SpriteHeight() const { return m_anim ? m_anim->GetOffset().y : 0.0f; }

void RidizoZedove::UpdateFrostDrops(f32 dt) {
    const int32 s = m_state.GetState();
    if (m_burstKind != kBurst_Sparkler || (s != kState_BurstJet && s != kPlayerState_Fall && s != kState_ThrowAir)) {
        return;
    }
    m_frostDropTimer -= dt;
    if (m_frostDropTimer > 0.0f) return;
    const bool fast =
        std::fabs(m_burstMomentum) >= 0.9f * m_burstSpeed && (s == kState_BurstJet || s == kPlayerState_Fall);
    m_frostDropTimer = fast ? 1.0f / 6.0f : 0.5333f;
    if (!GetEnv()) return;
    auto* drop = new (std::nothrow)
        WizardSnow(GetEnv(), GetPosition(), tbVector3(0.0f, -11.0f, 0.0f), MagicProjectile::kKind_Thrown, 0.5f);
    if (!drop) return;
    // The hero's own snowball strikes enemies.
    drop->SetAlternate(true);
    drop->GetCombat().GetAttackData().AddFlags(0x4000000u);
    drop->GetCombat().SetAttackPlayerIndex(m_playerIndex);
    GetEnv()->AddActor(drop);
    PlaySound(kSound_FrostDrop);
}

// --- Scripted entry points --------------------------------------------------------------------------------

void RidizoZedove::ScriptVanish() {
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    SetVelocity(tbVector3());
    RequestState(kState_Vanish, true);
}

void RidizoZedove::ScriptReappearAt(const tbVector3& at) {
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    SetVelocity(tbVector3());
    SetPosition(at, true);
    RequestState(kState_Reappear);
}

void RidizoZedove::ScriptForceBurst() {
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    if (m_dash && RidizoZedoveSession(kRidizoZedoveSession_DashBurst)) {
        SetVelocityY(0.0f);
    } else {
        SetVelocity(tbVector3());
    }
    RequestState(kState_BurstStart, true);
}

void RidizoZedove::ScriptHold() { RequestState(kState_ScriptHold, true); }

// --- Small helpers --------------------------------------------------------------------------------------

void RidizoZedove::SetGravityNow(f32 gravity) {
    m_bodyGravity = gravity;
    SetBodyGravity(gravity);
}

void RidizoZedove::AddMomentumToMovement() {
    if (m_body && m_burstMomentum != 0.0f) m_body->AddMovementX(m_burstMomentum);
}

bool RidizoZedove::WallOnSide(f32 direction) const {
    if (!m_body || direction == 0.0f) return false;
    return m_body->IsTouchingWall(direction < 0.0f);
}

bool RidizoZedove::TryGooWallBounce() {
    if (m_armor != kArmour_Goo || m_burstMomentum == 0.0f || !WallOnSide(m_burstMomentum)) return false;
    // The bounce needs at least half the burst speed against the wall.
    if (m_wallBounceCount < 2 && std::fabs(m_burstMomentum) >= 0.5f * m_burstSpeed) {
        m_wallBounceCount = m_wallBounceTimer > 0.0f ? 3 : uint8(m_wallBounceCount + 1);
        m_wallBounceTimer = kWallBounceWindow;
        m_burstRiseTime = 0.0f;
        m_burstKind = kBurst_Goo;
        m_burstHoverTime = kBurstHover;
        PlaySound(kSound_GooBounce);
        const f32 away = m_burstMomentum > 0.0f ? -1.0f : 1.0f;
        m_burstMomentum = away * m_burstSpeed;
        m_state.SetState(kState_BurstJet, true);
        return true;
    }
    m_burstMomentum = 0.0f;
    return false;
}

// --- State entry ------------------------------------------------------------------------------------------

void RidizoZedove::OnEnterState() {
    if (IsCopyActor()) return;
    RecomputeBurstSpeed();
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    if (state < kPlayerState_FirstOwn) {
        EnterSharedState(state, from);
        return;
    }
    switch (state) {
        case kState_BurstStart: EnterBurstStart(); break;
        case kState_Launched:
            m_flags.SetFlagWord(kWord_Launched);
            PlayLoop("getHit");
            SetGravityNow(0.0f);
            SetVelocity(tbVector3());
            m_burstRiseTime = 0.0f;
            SetPaletteNow(kFlashPalette);
            break;
        case kState_BurstJet: EnterBurstJet(); break;
        case kState_BurstFloat: EnterBurstFloat(); break;
        case kState_ThrowStanding: EnterThrowStanding(); break;
        case kState_ThrowAir: EnterThrowAir(from); break;
        case kState_ThrowLadder: EnterThrowLadder(); break;
        case kState_Vanish:
            m_flags.SetFlagWord(0);
            PlayOnce("throwStanding");
            m_throwReleased = 0;
            break;
        case kState_Reappear:
            m_flags.SetFlagWord(0);
            PlayOnce("idle");
            SetVisible(true);
            PlaySound(kRidizoZedoveSound_Teleport);
            SpawnTeleportEffect();
            break;
        case kState_ScriptHold: m_flags.SetFlagWord(0); break;
        default:
            if (IsArcanaStateNow()) {
                EnterArcanaState(state, from);
                break;
            }
            m_flags.SetFlagWord(kWord_Scripted);
            break;
    }
}

void RidizoZedove::EnterSharedState(int32 state, int32 from) {
    // The appear, tipping and flip-door poses are his own; the rest decorate the base's.
    switch (state) {
        case kPlayerState_EnterJumpIn: {
            // He appears where the wait outside the view stored his start, not where his
            // last death (if any) began.
            m_flags.SetFlagWord(kWord_Scripted);
            SetVisible(false);
            const tbVector3 at = GetRespawnPoint();
            SetPosition(at, true);
            if (m_body) m_body->SetPosition(at);
            return;
        }
        case kPlayerState_HurtLoop:
            m_flags.SetFlagWord(kWord_Scripted);
            PlayAnim("tippingSpin", -1, 0.0f, 1);
            return;
        case kPlayerState_Lunge:
            m_flags.SetFlagWord(kWord_Scripted);
            PlayOnce("flipDoorFlop");
            return;
        default: break;
    }
    Player::OnEnterState();
    switch (state) {
        case kPlayerState_Skid:
            if (HasOrnateArmor()) PlayOnce("skidOrnate");
            break;
        case kPlayerState_Fall: EnterSharedFall(from); break;
        case kPlayerState_Jump:
            DevoveItemTable::SetOwnedInCurrentSave(82);
            m_airThrowCount = 0;
            if (m_burstMomentum != 0.0f &&
                !((m_burstMomentum > 0.0f && IsHoldingRight()) || (m_burstMomentum < 0.0f && IsHoldingLeft()))) {
                m_burstMomentum = 0.0f;
            }
            m_flags.SetFlags(kCond_CarryMomentum);
            if (HasOrnateArmor() && m_anim && m_anim->IsPlaying("jumpAirStart")) PlayOnce("jumpAirStartOrnate");
            break;
        case kPlayerState_Hurt: m_burstKind = 0; break;
        case kPlayerState_DeathFall: StepGooCountdown(); break;
        case kPlayerState_Ladder: m_airJumpCount = 0; break;
        case kPlayerState_SpringJump:
            m_burstKind = 0;
            m_burstRiseTime = 0.0f;
            break;
        case kPlayerState_Celebrate: PlayOnce("celebrateIntro"); break;
        case kPlayerState_DeathDown: PlayLoop("stunned"); break;
        case kPlayerState_DeathCrush:
            if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(4.0f, 0.4f);
            break;
        case kPlayerState_HeldInPlace: PlayOnce("barrelLoad"); break;
        case kPlayerState_FlungToPoint: PlayOnce("barrelLaunched"); break;
        default: break;
    }
}

// A fall keeps an air jump while he has one left and carries a burst's momentum; the jet pose holds
// while the jet still burns.
void RidizoZedove::EnterSharedFall(int32 from) {
    m_flags.SetFlagWord(kWord_Fall);
    m_gravity = kGravity;
    SetGravityNow(m_gravity);
    m_speedX = 0.0f;
    if (m_airJumpCount < uint8(m_move.airJumps)) {
        m_flags.SetFlags(kRidizoZedoveCond_Jump);
    } else {
        m_flags.ClearFlags(kRidizoZedoveCond_Jump);
    }
    if (m_burstMomentum != 0.0f) {
        m_flags.ClearFlags(kRidizoZedoveCond_AirControl);
        m_flags.SetFlags(kCond_CarryMomentum);
    }
    const bool jet =
        m_burstTimer > 0.0f || (from == kState_BurstJet && (m_burstKind == kBurst_Attack || m_burstKind == kBurst_Goo));
    if (jet) {
        PlayLoop("burstJet2");
    } else if (!(m_anim && m_anim->IsPlaying("burstJet2"))) {
        PlayLoop("fall");
    }
}

void RidizoZedove::EnterBurstStart() {
    if (m_hasControl) ++g_saveSlot.rStats[9];
    int32 variant = GetEquippedVariant(3);
    if (RidizoZedoveSession(kSession_RandomOwnedBurst)) variant = RandomOwnedVariant(3);
    if (RidizoZedoveSession(kSession_RandomBurst)) variant = int32(tbRandom::Next() % 6u);
    m_burstKind = ToBurstKind(variant);
    m_flags.SetFlagWord(kWord_BurstStart);
    PlayOnce("burstJet");
    SetGravityNow(0.0f);
    m_burstRiseTime = 0.0f;
    if (m_dash && RidizoZedoveSession(kRidizoZedoveSession_DashBurst)) {
        SetVelocity(tbVector3(Facing() * m_burstSpeed, 0.0f, 0.0f));
    } else {
        SetVelocity(tbVector3());
    }
    m_burstMomentum = m_frostDropTimer = m_burstHoverTime = m_wallBounceTimer = 0.0f;
    m_wallBounceCount = 0;
    SpawnBurstBlast();
}

void RidizoZedove::SpawnBurstBlast() {
    const tbVector3 at = GetPosition();
    tbEnv* env = GetEnv();
    const int32 sound = kBurstSounds[m_burstKind >= 0 && m_burstKind < 6 ? m_burstKind : 0];
    if (sound) PlaySound(sound);
    const auto ringAndExplosion = [&](int32 ringType) {
        Explosion::SpawnRing(env, at, ringType, Explosion::kClusterRadius, m_playerIndex);
        if (Explosion* e = Explosion::AddToScreen(env, at + tbVector3(0.0f, -1.4f, 1.0f), 11, 0.0f, m_playerIndex)) {
            e->GetRequest().hitFlags |= 0x4000000u;
        }
    };
    switch (m_burstKind) {
        case kBurst_Standard: ringAndExplosion(8); break;
        case kBurst_Attack:
            Explosion::AddToScreen(env, at + tbVector3(0.0f, 0.0f, 1.0f), 9, 0.0f, m_playerIndex);
            break;
        case kBurst_Sparkler:
            if (env) {
                const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
                env->AddActor(new AnimEffect(env, at + offset, kSnowBundle, "explode", 0, !IsFacingRight()));
            }
            break;
        case kBurst_Float:
            if (env) DebrisEffect::SpawnBurst(env, at);
            ringAndExplosion(0);
            break;
        case kBurst_Cloud:
            Explosion::AddToScreen(env, at + tbVector3(0.0f, 0.1f, 1.0f), 10, 0.0f, m_playerIndex);
            PlaySound(kSound_CloudShot);
            SpawnCloudShot();
            break;
        default: break;
    }
}

void RidizoZedove::SpawnCloudShot() {
    if (!GetEnv()) return;
    ProjectileParams params;
    params.anbPath = kComponentBundle;
    params.animName = "projectile";
    params.size = tbVector3(0.7f, 0.7f, 0.0f);
    params.lifetime = 0.8f;
    params.attack = kCloudShot;
    const f32 f = Facing();
    auto* shot = new (std::nothrow) Projectile(GetEnv(), GetPosition() + tbVector3(1.6f * f, -0.6f, 0.0f),
                                               tbVector3(22.0f * f, 0.0f, 0.0f), params);
    if (!shot) return;
    shot->GetCombat().SetAttackPlayerIndex(m_playerIndex);
    if ((shot->IsFacingRight()) != IsFacingRight()) shot->FlipFacing();
    GetEnv()->AddActor(shot);
}

void RidizoZedove::EnterBurstJet() {
    m_flags.SetFlagWord(kWord_BurstJet);
    m_velocityFade.Reset();
    static const AttackDef kJet = MakeJetDef();
    SetupCombatCore(kJet, false);
    if (m_burstKind == kBurst_Attack || m_burstKind == kBurst_Goo) {
        PlayLoop("burstJet2");
        SetPaletteNow(kFlashPalette);
    } else {
        PlayOnce("burstJet");
    }
    tbVector3 v = GetBodyVelocity();
    if (!(m_dash && RidizoZedoveSession(kRidizoZedoveSession_DashBurst))) v.x = 0.0f;
    m_gooLandingBounce = 0;
    m_wallBounceTimer = 0.0f;
    m_burstPaletteTime = 1.0f / 60.0f;
    if (m_burstTimer > 0.0f) m_burstTimer = RidizoZedoveSession(kRidizoZedoveSession_DashBurst) ? 2.0f : 1.0f;
    if (m_burstKind == kBurst_Goo) {
        if ((m_burstMomentum > 0.0f) != IsFacingRight() && m_burstMomentum != 0.0f) FlipFacing();
        m_speedX = Facing();
    } else if (IsHoldingLeft()) {
        m_burstMomentum = -m_burstSpeed;
        if (IsFacingRight()) FlipFacing();
    } else if (IsHoldingRight()) {
        m_burstMomentum = m_burstSpeed;
        if (!IsFacingRight()) FlipFacing();
    } else if (m_dash) {
        m_burstMomentum = Facing() * m_burstSpeed;
    } else {
        m_burstMomentum = 0.0f;
    }
    f32 up = RidizoZedoveSession(kSession_HighBurst) ? 43.5f : kJetSpeedY;
    if (RidizoZedoveSession(kSession_HigherBurst)) up *= 2.5f;
    SetVelocity(tbVector3(v.x, up, 0.0f));
}

void RidizoZedove::EnterBurstFloat() {
    m_flags.SetFlagWord(kWord_BurstFloat);
    PlayLoop("fall");
    SetGravityNow(m_gravity);
    m_speedX = 0.0f;
    if (m_airJumpCount < uint8(m_move.airJumps)) m_flags.SetFlags(kRidizoZedoveCond_Jump);
}

void RidizoZedove::EnterThrowStanding() {
    TurnToHeld();
    m_flags.SetFlagWord(kWord_ThrowStanding);
    ++m_standingThrowCount;
    if (!RidizoZedoveSession(kSession_ChargeAndThrow)) m_attackHeldTime = 0.0f;
    const f32 speed = GetThrowAnimSpeed();
    if (IsRemoteLimitReached()) {
        PlayOnce("remoteDetonate", speed);
        PlaySound(kSound_RemoteDetonate);
    } else {
        PlayOnce(m_standingThrowCount <= 3 ? "throwStanding" : "throwStandingEnd", speed);
        PlaySound(kRidizoZedoveSound_Throw);
    }
    m_throwReleased = 0;
}

void RidizoZedove::EnterThrowAir(int32 from) {
    TurnToHeld();
    m_flags.SetFlagWord(kRidizoZedoveWord_ThrowAir);
    const f32 speed = GetThrowAnimSpeed();
    const bool remote = IsRemoteLimitReached();
    PlayOnce(remote ? "remoteDetonateAir" : "throwAir", speed);
    PlaySound(remote ? kSound_RemoteDetonate : kRidizoZedoveSound_Throw);
    m_speedX = m_lastVelocity.x;
    m_throwReleased = 0;
    if (!RidizoZedoveSession(kSession_ChargeAndThrow)) m_attackHeldTime = 0.0f;
    m_speedX *= m_airThrowCount == 0 ? 0.7f : 0.6f;
    if (m_burstKind == kBurst_Float) {
        SetGravityNow(0.0f);
        ++m_airThrowCount;
        return;
    }
    if (from != kState_ThrowAir) {
        if (m_airThrowCount == 0) {
            SetVelocityY(0.0f);
            SetGravityNow(0.0f);
        }
        TurnToHeld();
    }
    ++m_airThrowCount;
}

void RidizoZedove::EnterThrowLadder() {
    SetVelocity(tbVector3());
    SetGravityNow(0.0f);
    m_flags.SetFlagWord(kWord_ThrowLadder);
    m_speedX = 0.0f;
    if (!RidizoZedoveSession(kSession_ChargeAndThrow)) m_attackHeldTime = 0.0f;
    PlayOnce("throwLadder", GetThrowAnimSpeed());
    m_throwReleased = 0;
    PlaySound(kSound_LadderThrow);
    m_itemUseFlag = false;
}

// --- State update -----------------------------------------------------------------------------------------

void RidizoZedove::UpdateState() {
    if (IsCopyActor()) return;
    RecomputeBurstSpeed();
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    UpdateDrinkEffects(dt);
    if (IsArcanaStateNow()) {
        UpdateArcanaState(state, t, dt);
        return;
    }
    switch (state) {
        case kPlayerState_Fall: UpdateFallMomentum(t, dt); return;
        case kPlayerState_Jump:
            if (m_burstMomentum != 0.0f) UpdateJumpMomentum(dt);
            Player::UpdateState();
            return;
        case kPlayerState_EnterJumpIn: UpdateTeleportIn(t, dt); return;
        case kPlayerState_DeathDown:
        case kPlayerState_DeathCrush:
            if (state == kPlayerState_DeathDown) UpdateStunned(t);
            if (m_anim && AnimEnded()) m_anim->SetVisible(false);
            Player::UpdateState();
            return;
        case kPlayerState_HeldInPlace:
            Player::UpdateState();
            if (m_anim && m_anim->IsPlaying("barrelLoad") && AnimEnded()) {
                if (t >= kRidizoZedoveBarrelHold) {
                    RequestState(kPlayerState_FlungToPoint);
                } else {
                    PlayLoop("barrelSpin");
                }
            }
            return;
        case kPlayerState_Idle:
            Player::UpdateState();
            UpdateIdleDance();
            return;
        case kPlayerState_Celebrate:
            Player::UpdateState();
            if (m_anim && m_anim->IsPlaying("celebrateIntro") && AnimEnded()) {
                PlayLoop(HasOrnateArmor() ? "celebrateTooCool" : "celebrate");
            }
            return;
        case kState_BurstStart:
            if (t >= kRidizoZedoveBurstStartTime) RequestState(kState_BurstJet);
            return;
        case kState_Launched:
            m_burstPaletteTime += dt;
            m_animPaletteTime = kRidizoZedoveLaunchedPaletteRate * m_burstPaletteTime;
            if (t >= kRidizoZedoveLaunchedTime) RequestState(kState_BurstStart);
            return;
        case kState_BurstJet: UpdateBurstJet(t, dt); return;
        case kState_BurstFloat: UpdateBurstFloat(t, dt); return;
        case kState_CaneAttack:
        case kState_Reappear:
            if (AnimEnded()) RequestState(kPlayerState_Idle);
            return;
        case kState_ThrowStanding: UpdateThrowStanding(dt); return;
        case kState_ThrowAir: UpdateThrowAir(dt); return;
        case kState_ThrowLadder: UpdateThrowLadder(); return;
        case kState_Vanish: UpdateVanish(); return;
        case kState_ScriptHold: return;
        default:
            if (state >= kPlayerState_FirstOwn) return;
            Player::UpdateState();
            return;
    }
}

// A jump carries the burst's momentum, bounced off goo walls and stopped by others; turned
// against it, it brakes away, and a little of it left is dropped, air control coming back.
void RidizoZedove::UpdateJumpMomentum(f32 dt) {
    TryGooWallBounce();
    if (WallOnSide(m_burstMomentum)) {
        m_burstMomentum = 0.0f;
        m_flags.SetFlags(kRidizoZedoveCond_AirControl);
    } else {
        AddMomentumToMovement();
    }
    if ((m_burstMomentum > 0.0f) != IsFacingRight() && m_burstMomentum != 0.0f) {
        m_burstMomentum = RidizoZedoveMoveToward(m_burstMomentum, 0.0f, JetMotion::kBrake * dt);
    } else if (std::fabs(m_burstMomentum) <= kRidizoZedoveMomentumFloor && m_burstMomentum != 0.0f) {
        m_burstMomentum = 0.0f;
        m_flags.SetFlags(kRidizoZedoveCond_AirControl);
    }
}

// Teleporting into the level: the burst's sound and puff come after a wait (longer in a
// challenge), and he shows a moment later.
void RidizoZedove::UpdateTeleportIn(f32 t, f32 dt) {
    const f32 wait =
        (m_screen && m_screen->IsModeChallenge()) ? kRidizoZedoveChallengeTeleportWait : kRidizoZedoveTeleportWait;
    if (t >= wait && t - dt < wait) {
        PlaySound(kBurstSounds[kBurst_Standard]);
        SpawnTeleportEffect();
    }
    if (t >= wait + kRidizoZedoveTeleportShowAfter) {
        SetVisible(true);
        RequestState(kPlayerState_Idle);
    }
}

void RidizoZedove::UpdateVanish() {
    if (m_anim && m_anim->GetFrame() >= kRidizoZedoveVanishPuffFrame && !m_throwReleased) {
        // The puff is shown once, as the pose reaches its second frame.
        m_throwReleased = 1;
        PlaySound(kRidizoZedoveSound_Teleport);
        SpawnTeleportEffect();
    }
    if (m_anim && m_anim->GetFrame() >= kRidizoZedoveVanishGoneFrame) SetVisible(false);
}

void RidizoZedove::UpdateBurstJet(f32 t, f32 dt) {
    m_burstRiseTime += dt;
    SetGravityNow(JetMotion::RampGravity(m_burstRiseTime));
    if (TryGooWallBounce()) return;
    if (m_burstHoverTime > 0.0f) {
        m_burstHoverTime = m_burstHoverTime > dt ? m_burstHoverTime - dt : 0.0f;
        return;
    }
    UpdateFrostDrops(dt);
    AddMomentumToMovement();
    const bool jet2 = m_anim && m_anim->IsPlaying("burstJet2");
    if ((m_burstKind == kBurst_Attack && m_state.GetPreviousState() == kState_BurstStart) ||
        (m_burstKind == kBurst_Goo && jet2)) {
        m_burstPaletteTime += dt;
        m_animPaletteTime = 0.6f * m_burstPaletteTime;
    }
    if (IsOnGround() && t > JetMotion::kRampTime) {
        if (m_armor == kArmour_Goo && !m_gooLandingBounce) {
            m_gooLandingBounce = 1;
            m_burstMomentum *= 0.5f;
            SetVelocityY(kGooLandingSpeed);
        } else {
            OnLand();
        }
        return;
    }
    if (t >= 0.2f) {
        m_flags.SetFlags(kRidizoZedoveCond_Attack);
        if (m_burstKind == kBurst_Float) {
            RequestState(kState_BurstFloat);
        } else if (!m_state.IsStatePending()) {
            RequestState(kPlayerState_Fall);
        }
    }
}

void RidizoZedove::UpdateBurstFloat(f32 t, f32 dt) {
    if (m_hasControl) m_attackHeldTime = 0.0f;
    if (t > 0.2f) {
        m_burstMomentum = RidizoZedoveMoveToward(m_burstMomentum, 0.0f, JetMotion::kBrake * dt);
        if (std::fabs(m_burstMomentum) < m_move.maxRunSpeed) {
            m_flags.SetFlags(kRidizoZedoveCond_AirControl);
            m_burstMomentum = 0.0f;
        }
    }
    if (GetBodyVelocity().y < kFloatMaxFall) SetVelocityY(kFloatMaxFall);
    if (!m_hasControl) {
        m_burstKind = 0;
        RequestState(kPlayerState_Fall);
    } else if (IsHoldingDown()) {
        m_burstKind = 0;
        RequestState(kPlayerState_Fall);
        if (GetEnv()) DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    } else if (IsOnGround()) {
        OnLand();
        return;
    }
    UpdateFallMomentum(t, dt);
}

void RidizoZedove::UpdateFallMomentum(f32 t, f32 dt) {
    if (m_burstMomentum != 0.0f) {
        if (TryGooWallBounce()) return;
        if (m_armor != kArmour_Goo && WallOnSide(m_burstMomentum)) {
            m_burstMomentum = 0.0f;
            SetVelocity(tbVector3(0.0f, GetBodyVelocity().y, 0.0f));
        }
        if (std::fabs(m_burstMomentum) < m_burstSpeed && std::fabs(m_burstMomentum) < 4.0f) {
            m_burstMomentum = RidizoZedoveMoveToward(m_burstMomentum, 0.0f, JetMotion::kBrake * dt);
        }
        if (m_burstMomentum != 0.0f) {
            m_flags.ClearFlags(kRidizoZedoveCond_AirControl);
            AddMomentumToMovement();
        }
    }
    UpdateFrostDrops(dt);
    if (m_burstPaletteTime > 0.0f && ((m_burstKind == kBurst_Attack && m_state.GetPreviousState() == kState_BurstJet) ||
                                      (m_burstKind == kBurst_Goo && m_anim && m_anim->IsPlaying("burstJet2")))) {
        m_burstPaletteTime += dt;
        m_animPaletteTime = 0.6f * m_burstPaletteTime;
    }
    const f32 reset =
        RidizoZedoveSession(kSession_QuickerPose) ? 0.0f : (RidizoZedoveSession(kSession_QuickPose) ? 0.05f : 0.2f);
    if (t >= reset) m_airThrowCount = 0;
    TurnToHeld();
    if (m_burstHoverTime > 0.0f) m_burstHoverTime = m_burstHoverTime > dt ? m_burstHoverTime - dt : 0.0f;
    if (m_burstMomentum != 0.0f && (m_burstMomentum > 0.0f) != IsFacingRight()) {
        const bool jet2 = m_burstKind == kBurst_Goo && m_anim && m_anim->IsPlaying("burstJet2");
        m_burstMomentum = RidizoZedoveMoveToward(m_burstMomentum, 0.0f, (jet2 ? 60.0f : JetMotion::kBrake) * dt);
        if (m_burstMomentum == 0.0f) m_flags.SetFlags(kRidizoZedoveCond_AirControl);
    }
    if (m_armor == kArmour_Goo && !m_gooLandingBounce && IsOnGround() && m_burstKind == kBurst_Goo && m_anim &&
        m_anim->IsPlaying("burstJet2")) {
        PlaySound(kSound_GooBounce);
        static const AttackDef kJet = MakeJetDef();
        SetupCombatCore(kJet, false);
        m_gooLandingBounce = 1;
        SetVelocityY(32.0f);
        m_burstMomentum = 0.0f;
        if (m_airTime > 0.0f) m_airTime = 0.0f;
        return;
    }
    Player::UpdateState();
}

bool RidizoZedove::IsInDownPose() const {
    return m_anim && (m_anim->IsPlaying("idleDownDanceIntro") || m_anim->IsPlaying("idleAwkward") ||
                      m_anim->IsPlaying("idleDownDance") || m_anim->IsPlaying("idleDown"));
}

void RidizoZedove::UpdateIdleDance() {
    if (!m_anim) return;
    const bool request = RidizoZedoveSession(kSession_Dance) && (m_anim->IsPlaying("idle") || IsInDownPose());
    const bool unlocked = m_danceSeen && (g_saveSlot.uDialogueFlags & kDialogue_DanceBit) != 0;
    if (!request && !unlocked) return;
    m_danceSeen = 1;
    if (m_anim->IsPlaying("idleDownDanceIntro")) {
        if (AnimEnded()) PlayLoop("idleDownDance");
    } else if (m_anim->IsPlaying("idleDownDance")) {
        if (m_hasControl && !request && m_anim->GetBoolNode("motion", false) && m_body) {
            m_body->AddMovementX(kDanceSlide * Facing());
        }
    } else if (!m_anim->IsPlaying("idleAwkward") &&
               ((m_anim->IsPlaying("idleDown") && GetDownPoseTime() > 0.3f) || request)) {
        PlayOnce("idleDownDanceIntro");
    }
}

void RidizoZedove::UpdateStunned(f32 t) {
    if (t < 0.8f) {
        // The sprite shakes one random way around its place while the palette flickers.
        static constexpr f32 kJitter[4][2] = {{-0.08f, 0.0f}, {0.08f, 0.0f}, {0.0f, -0.08f}, {0.0f, 0.08f}};
        const uint32 way = tbRandom::Next() % 4u;
        if (m_anim) {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(
                tbVector3(m_collisionOffset.x + kJitter[way][0], m_collisionOffset.y + kJitter[way][1], o.z));
        }
        m_animPaletteTime = 0.5f * t;
        return;
    }
    if (m_anim && m_anim->IsPlaying("stunned")) {
        m_animPaletteTime = 0.0f;
        PlayOnce("death");
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(7.0f, 0.4f);
        AlignSpriteToBody();
    }
}

bool RidizoZedove::ReachedThrowNode() {
    if (!m_anim) return false;
    const tbVector3 node = m_anim->GetNodePosition("throw");
    return node.x != 0.0f || node.y != 0.0f;
}

void RidizoZedove::RenewBufferedPress() {
    if (m_anim && m_anim->GetBoolNode("buffer", false) && m_attackBuffer > 0) m_attackBuffer = kPressBufferFrames;
}

void RidizoZedove::UpdateThrowStanding(f32 dt) {
    if (m_anim && m_anim->GetBoolNode("cancel", false) && m_standingThrowCount < 3)
        m_flags.SetFlags(kRidizoZedoveCond_Attack);
    if (!m_throwReleased && ReachedThrowNode()) {
        m_throwReleased = 1;
        ThrowBomb(m_anim->GetNodePosition("throw"), false);
        StepGooCountdown();
    }
    if (IsOnGround()) ApplyFriction(kRidizoZedoveGroundFriction * dt);
    RenewBufferedPress();
    if (AnimEnded()) RequestState(kPlayerState_Idle);
}

void RidizoZedove::UpdateThrowAir(f32 dt) {
    if (m_anim && m_anim->GetBoolNode("cancel", false) && m_airThrowCount < 3)
        m_flags.SetFlags(kRidizoZedoveCond_Attack);
    if (m_throwReleased) {
        m_speedX = RidizoZedoveMoveToward(m_speedX, 0.0f, 20.8f * dt);
    } else if (ReachedThrowNode()) {
        m_throwReleased = 1;
        ThrowBomb(m_anim->GetNodePosition("throw"), true);
        StepGooCountdown();
        f32 up = 8.0f;
        if (m_burstKind == kBurst_Float) up = 4.0f;
        if (GetThrowAnimSpeed() > 1.0f) up = 5.0f;
        SetVelocityY(up);
        SetGravityNow(-40.0f);
    }
    if (m_burstKind == kBurst_Float && GetBodyVelocity().y < kFloatMaxFall) SetVelocityY(kFloatMaxFall);
    if (m_body) m_body->AddMovementX(m_speedX);
    UpdateFrostDrops(dt);
    RenewBufferedPress();
    if (AnimEnded()) {
        m_burstMomentum = m_speedX;
        RequestState(m_burstKind == kBurst_Float ? int32(kState_BurstFloat) : int32(kPlayerState_Fall));
    }
}

void RidizoZedove::UpdateThrowLadder() {
    if (!m_throwReleased && ReachedThrowNode()) {
        m_throwReleased = 1;
        ThrowBomb(m_anim->GetNodePosition("throw"), false);
    }
    if (!m_ladder) {
        RequestState(kPlayerState_Fall);
    } else if (AnimEnded()) {
        RequestState(kPlayerState_Ladder);
    }
}

// --- State exit -------------------------------------------------------------------------------------------

void RidizoZedove::OnExitState() {
    if (IsCopyActor()) return;
    // The machine has switched already: the state left is the previous one.
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    const bool carry = m_flags.HasAnyFlag(kCond_CarryMomentum);
    if (!carry) m_burstMomentum = 0.0f;
    m_combat.GetAttackData().SetFlags(0);
    const auto restoreGravity = [this] {
        m_gravity = kGravity;
        SetGravityNow(m_gravity);
    };
    const auto resetPaletteTime = [this] {
        m_animPaletteTime = 0.0f;
        m_burstPaletteTime = 0.0f;
        RestorePalette();
    };
    switch (left) {
        case kPlayerState_Fall:
        case kState_BurstFloat:
            if (m_burstPaletteTime > 0.0f) resetPaletteTime();
            if (left == kPlayerState_Fall) Player::OnExitState();
            return;
        case kPlayerState_Jump:
            restoreGravity();
            Player::OnExitState();
            return;
        case kPlayerState_DeathDown:
            if (next != kPlayerState_Dead && next != kPlayerState_DeathDown && m_anim) m_anim->SetVisible(true);
            m_animPaletteTime = 0.0f;
            AlignSpriteToBody();
            Player::OnExitState();
            return;
        case kPlayerState_Dead:
            if (next != kPlayerState_Dead && m_anim) m_anim->SetVisible(true);
            Player::OnExitState();
            return;
        case kPlayerState_Ladder:
            Player::OnExitState();
            if (next == kPlayerState_Idle) m_airJumpCount = 0;
            return;
        case kState_BurstJet:
        case kState_Launched:
        case kState_BurstStart:
            if (left == kState_BurstJet && m_dash && RidizoZedoveSession(kRidizoZedoveSession_DashBurst))
                m_burstMomentum = 0.0f;
            if (left != kState_BurstStart && next != kPlayerState_Fall) resetPaletteTime();
            if (carry) return;
            m_burstMomentum = 0.0f;
            restoreGravity();
            return;
        case kState_ThrowStanding:
            if (next != kState_ThrowStanding) m_standingThrowCount = 0;
            return;
        case kState_ThrowAir: restoreGravity(); return;
        case kState_ThrowLadder:
            if (next != kPlayerState_Hurt && next != kPlayerState_FloatUp && next != kPlayerState_DeathFall) {
                SetVelocity(tbVector3());
            }
            restoreGravity();
            if (!IsOnLadder()) m_itemUseFlag = true;
            return;
        default:
            if (left >= kState_BigBomb && left <= kState_BladedStaffAir) {
                ExitArcanaState(left, next);
                return;
            }
            if (left < kPlayerState_FirstOwn) Player::OnExitState();
            return;
    }
}
