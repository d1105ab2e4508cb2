#include "heroes/DoroDoduzu.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/NumberEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "objects/FloatingCrown.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/HealingTearsManager.h"
#include "heroes/ZovaPoseThrone.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BagRetrievalBeacon.h"
#include "pickups/PickupMagnetComponent.h"
#include "player/PlayerRules.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

// Session modifier flags the king reads.
constexpr int32 kKingFlag_BagBeacon = 71;
constexpr int32 kKingFlag_FastRun = 161;
constexpr int32 kKingFlag_FasterRun = 162;
constexpr int32 kKingFlag_FastLadder = 163;
constexpr int32 kKingFlag_FasterLadder = 164;
constexpr int32 kKingFlag_QuickBash = 167;
constexpr int32 kKingFlag_QuickerBash = 168;
constexpr int32 kKingFlag_QuickCharge = 218;
constexpr int32 kKingFlag_Demo = 233;
constexpr int32 kKingFlag_ChargeAndPress = 234;
constexpr int32 kKingFlag_DownCharge = 259;

constexpr f32 kKingLadderSpeed = 8.3f;
constexpr f32 kKingMagnetRange = 5.44f;
constexpr int32 kKingFlashLayers = 8;
constexpr int32 kKingFlash_Ready = 17;
constexpr int32 kKingFlash_Cursed = 15;
constexpr uint32 kKingNumberColour = 0xFFFCC038u;
constexpr int32 kKingSound_GoldBlink = 247;
constexpr f32 kKingGoldBlinkTime = 0.4f;
constexpr int32 kKingMoneyForBlink = 99998;
constexpr f32 kKingDownPoseTime = 0.6f;
constexpr f32 kKingCryTime = 0.5f;
constexpr uint32 kKingCond_NoBlock = 0x100;
constexpr uint32 kKingCond_AirBashOk = 0x100000;

bool KingFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

const char* KingBundle(int32 playerIndex) {
    const char* variant = BodySwap::GetVariantPath(48, playerIndex);
    return variant ? variant : DoroDoduzu::kBundle;
}

/// The states entered with the bash speed kept (capped) rather than reset.
bool KeepsBashSpeed(int32 state) {
    return state == 4 || state == 6 || state == 7 || state == 34 || (state >= 90 && state <= 96) ||
           (state >= 99 && state <= 101) || (state >= 116 && state <= 125) || state == 131;
}

bool KeepsChargeByte(int32 state) { return state == 90 || state == 91 || state == 92 || (state >= 94 && state <= 96); }

}  // namespace

// --- Construction ---------------------------------------------------------------------------------------

namespace {
bool s_kingAbilitySwitches[DoroDoduzu::kAbilitySwitchCount] = {};
}  // namespace

bool DoroDoduzu::GetAbilitySwitch(int32 index) {
    return index >= 0 && index < kAbilitySwitchCount && s_kingAbilitySwitches[index];
}

void DoroDoduzu::SetAbilitySwitches(bool first, bool second, bool third) {
    s_kingAbilitySwitches[0] = first;
    s_kingAbilitySwitches[1] = second;
    s_kingAbilitySwitches[2] = third;
}

f32 DoroDoduzu::ScaleRunSpeed(f32 speed) {
    if (KingFlag(kKingFlag_FastRun)) speed *= 1.5f;
    if (KingFlag(kKingFlag_FasterRun)) speed *= 3.0f;
    return speed;
}

f32 DoroDoduzu::ScaleLadderSpeed(f32 speed) {
    if (KingFlag(kKingFlag_FastLadder)) speed *= 2.0f;
    if (KingFlag(kKingFlag_FasterLadder)) speed *= 4.0f;
    return speed;
}

f32 DoroDoduzu::ComputeSpeedFactor() {
    if (KingFlag(kKingFlag_QuickerBash)) return 2.0f;
    if (KingFlag(kKingFlag_QuickBash)) return 1.5f;
    return 1.0f;
}

bool DoroDoduzu::IsCompletedSlot() { return g_saveSlot.uGameCompleteCount > 0; }

DoroDoduzu::DoroDoduzu(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, int32 playerIndex)
    : Player(env, spawnPoint, position, facing, KingBundle(playerIndex), kPalette, kKingMovement, playerIndex) {
    m_characterId = kHeroType;
    m_ladderSpeed = ScaleLadderSpeed(kKingLadderSpeed);
    m_move.maxRunSpeed = ScaleRunSpeed(kKingMovement.maxRunSpeed);
    m_baseRunSpeed = m_move.maxRunSpeed;
    m_speedFactor = ComputeSpeedFactor();
    if (KingFlag(kKingFlag_Demo)) {
        m_subWeaponType = 0;
    } else {
        g_saveSlot.uPlayerPotion = 10;
    }
    m_upgradeFlags = g_saveSlot.uPlayerUpgrades;
    m_bashEase.m_progress = 1.0f;

    m_tears = new (std::nothrow) HealingTearsManager(env, this);
    if (m_tears) AddComponent(m_tears, false);
    m_pickupMagnet = new (std::nothrow) PickupMagnetComponent(env, this);
    if (m_pickupMagnet) {
        m_pickupMagnet->SetRange(kKingMagnetRange);
        AddComponent(m_pickupMagnet, false);
    }
    if (m_anim) {
        const int32 palette =
            HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
        m_paletteFlash = new (std::nothrow) PaletteFlashComponent(m_anim, palette, kPalette, kKingFlashLayers);
        if (m_paletteFlash) AddComponent(m_paletteFlash, true);
        // The charged bash's after-images, switched on by the bash itself.
        m_trail = new (std::nothrow) AnimTrailComponent(m_anim, KingBundle(0), "shoulderBash");
        if (m_trail) {
            if (PaletteManager::Exists())
                m_trail->SetPalette(PaletteManager::GetInstance()->GetPalette(kTrailPalette, true));
            m_trail->SetEnabled(false);
            AddComponent(m_trail, true);
        }
        // The moves' second effect (the bash's slide spark, the roll's flash), hidden until played.
        m_secondEffect = new (std::nothrow) tbAnimComponent(&passWorld);
        if (m_secondEffect) {
            m_secondEffect->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                                 tbTransformFollowerComponent::kFollow_Scale);
            m_secondEffect->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, 0.98f));
            m_secondEffect->SetVisible(false);
            AddComponent(m_secondEffect, true);
        }
    }
    ReequipSubWeapon();
    m_combat.RefillHealth();
    m_combat.SetAttackShapeCount(2);
    m_lanternFlames = new (std::nothrow) LanternFlameManager(env, this, LanternFlame::kKind_King);
    if (m_lanternFlames) AddComponent(m_lanternFlames, false);
    if (m_body) m_fullBodySize = m_body->GetHalfExtents();
    if (m_anim) m_spriteRestDepth = m_anim->GetOffset().z;
    OnEquipmentChanged();
    if (env && g_sessionManager.AreFlagsActive() && KingFlag(kKingFlag_BagBeacon) &&
        tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY) {
        env->AddActor(new BagRetrievalBeacon(env));
    }
    // A spawn point marked for the fall-in drops him in from above at once.
    if (spawnPoint && spawnPoint->HasProperty("fall_in")) {
        m_fallIn = true;
        if (m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_Spawn) {
            m_state.SetState(kPlayerState_EnterOffscreen);
        }
    }
    const int32 game = tbGameFlow::GetState();
    if (game == 73) m_fairyCatch = true;
    if (IsCompletedSlot() && (game == 80 || (game == 79 && gkEnv::GetCollectableLevelIndex() != 124) || game == 36 ||
                              game == 55 || game == 68 || game == 78)) {
        m_freeRelic = true;
    }
}

DoroDoduzu::~DoroDoduzu() {
    m_liftedFollower.Set(nullptr);
    m_birdMount.Set(nullptr);
    m_crown.Set(nullptr);
    m_balloonHold.Set(nullptr);
    m_throne.Set(nullptr);
    m_watchedTarget.Set(nullptr);
    m_bombRat.Set(nullptr);
    RemoveShieldOverlay();
    m_jousters.Clear();
    for (tbActorRef& trumpet : m_trumpets) trumpet.Set(nullptr);
    if (m_floatingCrown) RemoveComponent(m_floatingCrown);
    delete m_floatingCrown;
    if (m_pickupMagnet) RemoveComponent(m_pickupMagnet);
    if (m_lanternFlames) RemoveComponent(m_lanternFlames);
    if (m_tears) RemoveComponent(m_tears);
    delete m_pickupMagnet;
    delete m_lanternFlames;
    delete m_tears;
}

gkEnvPlayer* DoroDoduzu::Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&,
                                int32 playerIndex) {
    return new (std::nothrow) DoroDoduzu(env, point, position, 1.0f, playerIndex);
}

// --- Equipment, palette, money and magic -----------------------------------------------------------------

void DoroDoduzu::OnEquipmentChanged() {
    RefreshPalette();
    UpdateFloatingCrown();
}

void DoroDoduzu::RefreshPalette() {
    const int32 index = HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
    m_paletteIndex = index;
    SetPalette(index);
    if (m_paletteFlash) m_paletteFlash->SetPaletteIndex(index, true);
}

void DoroDoduzu::SetPalette(int32 index) {
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
    if (m_anim && palette) m_anim->GetRenderObject().m_palette = palette;
    m_shownPalette = index;
}

int32 DoroDoduzu::GetMainPalette() const { return m_shownPalette; }

void DoroDoduzu::ShiftSprite(const tbVector3& shift) {
    m_spriteShift = shift;
    if (m_anim) m_anim->SetOffset(tbVector3(shift.x, m_alignedSpriteY + shift.y, m_spriteRestDepth + shift.z));
}

void DoroDoduzu::ReequipSubWeapon() {
    const int32 stored = int32(g_saveSlot.uPlayerSubWeaponCurrent);
    if (stored >= SubWeaponUtil::kFirstHeirloomSlot && stored <= SubWeaponUtil::kSecondDecreeSlot) {
        SetSubWeapon(stored, false, false, false);
    } else {
        // A stored value from an older or foreign slot selects none; it is noted rather than kept.
        if (stored != 0) tbLog("DoroDoduzu: stored sub-weapon %d is not the king's; none selected\n", stored);
        m_subWeaponType = 0;
    }
    if (m_subWeaponType >= SubWeaponUtil::kSubWeaponCount && m_subWeaponType != kNoSubWeapon) {
        TB_ASSERT_TEXT("m_subWeaponType < kSubWeaponCount");
    }
}

void DoroDoduzu::OnMoneyChanged() {
    if (IsCompletedSlot() && g_saveSlot.uPlayerMoney > uint32(kKingMoneyForBlink)) {
        m_goldBlinkTimer = kKingGoldBlinkTime;
        const int32 shown = GetMainPalette();
        if (shown != kGoldPalette && shown != kGoldBlinkPalette) {
            PlaySound(kKingSound_GoldBlink);
            const tbTexture* gold =
                PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kGoldPalette, true) : nullptr;
            if (m_screen) DebrisEffect::SpawnBurst(m_screen, GetPosition(), 0.0f, 0.0f, gold);
            SetPalette(kGoldPalette);
        }
    }
}

int32 DoroDoduzu::AddMagic(int32 amount) {
    const int32 before = m_magic;
    const int32 result = Player::AddMagic(amount);
    if (m_magic != before && !m_noNumbers && m_screen) {
        const tbVector3 at = GetPosition() + tbVector3(-0.6f, 1.6f, 0.0f);
        if (auto* number = new (std::nothrow) NumberEffect(m_screen, at, amount)) {
            number->SetColor(kKingNumberColour);
            m_screen->AddActor(number);
        }
    }
    return result;
}

bool DoroDoduzu::SpendMagicForRelic(int32 relic) {
    if (m_freeRelic || m_freeUseTimer > 0.0f) return true;
    return SpendMagic(SubWeaponUtil::GetSubWeaponMagicCost(m_playerIndex, relic, true));
}

bool DoroDoduzu::SpendMagic(int32 amount) {
    if (IsCompletedSlot()) {
        SpendMoney(SubWeaponUtil::GetZovaGoldCost(amount), true);
        return true;
    }
    const int32 before = m_magic;
    Player::SpendMagic(amount);
    if (!m_noNumbers && m_screen && amount != 0) {
        const tbVector3 at = GetPosition() + tbVector3(-0.6f, 1.6f, 0.0f);
        const int32 style = amount > before ? NumberEffect::kStyle_Flashing : NumberEffect::kStyle_Money;
        if (auto* number = new (std::nothrow) NumberEffect(m_screen, at, -amount, NumberEffect::kKind_Rising, style)) {
            number->SetColor(kKingNumberColour);
            m_screen->AddActor(number);
        }
    }
    return true;
}

// --- Queries -------------------------------------------------------------------------------------------

bool DoroDoduzu::IsInScriptedState() const {
    const int32 s = m_state.GetState();
    return s == 39 || s == 40 || Player::IsInScriptedState();
}

bool DoroDoduzu::WantsToEnter() const { return m_state.GetState() != kState_Bash && Player::WantsToEnter(); }

bool DoroDoduzu::IsProclaiming() const {
    return m_state.GetState() == kState_Proclamation && m_state.GetTimeInState() > 1.0f;
}

bool DoroDoduzu::IsInBashBounce() const {
    const int32 s = m_state.GetState();
    return s == kState_SpinBounce || s == kState_SinkingSpin || s == kState_SpecialBounce;
}

bool DoroDoduzu::IsSeatedSettled() const {
    return m_state.GetState() == kState_Seated && m_state.GetTimeInState() > 0.2f;
}

bool DoroDoduzu::IsOnSpecialGround() const {
    return m_body && m_body->IsOnGround() && (m_body->GetGroundCategories() & 0xC047u) != 0;
}

bool DoroDoduzu::IsOnGroundNow() const { return m_body && m_body->IsOnGround(); }

tbVector3 DoroDoduzu::GetThrowVelocity(bool strong) const {
    const tbVector3 v = strong ? tbVector3(1.3f, 1.7f, 0.0f) : tbVector3(1.0f, 2.5f, 0.0f);
    return tbVector3(v.x * Facing(), v.y, 0.0f);
}

bool DoroDoduzu::IsGrabbable() const { return m_state.GetState() != kState_CapeCounter && Player::IsGrabbable(); }

uint32 DoroDoduzu::ComputeHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_CapeCounter && m_anim &&
        (m_anim->IsPlaying("capeCounter") || m_anim->IsPlaying("capeCounterIntro") || m_anim->IsPlaying("capeRoll"))) {
        return 0x400042u;
    }
    return Player::ComputeHitFlags(attack);
}

void DoroDoduzu::MoveToPoint(f32 x, f32 y, f32 z, f32 a, f32 b, f32 c) {
    m_targets[0] = tbVector3(x, y, z);
    m_targets[1] = tbVector3(a, b, c);
    RequestState(kState_ScriptedWalk);
}

void DoroDoduzu::MoveByKeepingPoints(const tbVector3& velocity) {
    MoveByVelocity(velocity);
    m_targets[0] += velocity;
    m_targets[1] += velocity;
}

void DoroDoduzu::OnWrapped(const tbVector3& offset) { Player::OnWrapped(offset); }

void DoroDoduzu::SetVisible(bool visible) {
    m_effectVisible = false;
    Player::SetVisible(visible);
}

// --- Per-frame control -----------------------------------------------------------------------------------

void DoroDoduzu::UpdateControl(f32 dt) {
    if (!m_hasControl && m_screen) m_screen->SetTimeScale(1.0f);
    if (m_freeUseTimer > 0.0f) {
        m_freeUseTimer -= dt;
        if (m_freeUseTimer <= 0.0f) {
            m_freeUseTimer = 0.0f;
            if (m_paletteFlash) m_paletteFlash->StopFlash(1, false);
        }
    }
    if (m_crown && !IsInDeathState()) {
        m_crown->SetFlag(1);
        m_crown.Set(nullptr);
        m_crownTimer = 0.0f;
    }
    // The pickup magnet works through bash bounces and fast spins with the owned ability.
    if (m_pickupMagnet && (m_upgradeFlags & kUpgrade_BashMagnet) != 0) {
        const bool bouncing = m_hasControl && IsInBashBounce();
        const bool spinning = m_slideKind == 1 && m_state.GetState() == kPlayerState_Jump && IsSpinAttackPlaying();
        if (bouncing || spinning) m_pickupMagnet->SetTimer(1.0f / 30.0f);
    }
    UpdateSpeedRamp(dt);
    if (HasPresentRequest() && m_state.GetState() == kPlayerState_Idle && !m_state.IsStatePending()) {
        RequestState(kState_PresentItem);
    }
    Player::UpdateControl(dt);
}

void DoroDoduzu::PostUpdate(f32 dt) {
    Player::PostUpdate(dt);
    if (!m_paletteFlash) return;
    if (IsChargeReady()) {
        if (!m_paletteFlash->IsPlaying(kKingFlash_Ready)) m_paletteFlash->PlayPreset(kKingFlash_Ready, true, -1.0f);
    } else {
        m_paletteFlash->StopFlash(kKingFlash_Ready, false);
    }
}

void DoroDoduzu::MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) {
    Player::MoveBetweenPoints(dt, follower, from, to, fraction);
    UpdateInputBuffers(dt);
    m_bashClock += dt * m_speedFactor;
    const int32 s = m_state.GetState();
    if (s == kState_SamuraiSlash || s == kState_BashDown) {
        m_speedX = Facing() * m_move.jumpSpeed;
        ApplyGravity();
        RequestState(kPlayerState_Fall, true);
    } else if (s == kState_BashKnockBounce && m_state.GetTimeInState() < 0.083333336f) {
        RequestState(kState_BashSkid, true);
    } else if (s == kState_SpecialBounce) {
        RestoreCollisionFilter();
    }
    if (s != kState_BirdRide) m_birdMount.Set(nullptr);
    m_sweepCounter = 0;
}

bool DoroDoduzu::IsChargeReady() const {
    const f32 need = KingFlag(kKingFlag_QuickCharge) ? kQuickChargeTime : kChargeTime;
    return m_armor == kArmour_Charge && m_attackHeldTime >= need && !m_flags.HasAnyFlag(kKingCond_NoBlock) &&
           m_hasControl && !m_combat.IsDead();
}

// --- Buttons ---------------------------------------------------------------------------------------------

void DoroDoduzu::StartAttack() {
    const int32 s = m_state.GetState();
    if (m_hasControl && m_attackHeldTime >= kQuickChargeTime && IsAttackHeld(false) &&
        !KingFlag(kKingFlag_ChargeAndPress)) {
        return;  // a charge is building
    }
    if (KingFlag(kKingFlag_DownCharge) && IsHoldingDown() && m_pendingBounce == 0) {
        RequestState(kState_CannonballCharge, true);
        return;
    }
    if (s == kState_Bash) {
        RequestState(kState_Roll, true);
        return;
    }
    if (m_fairyCatch) {
        RequestState(kState_FairyCatch, true);
        return;
    }
    if (m_airBash == 0.0f || IsOnGroundNow() || m_flags.HasAnyFlag(kKingCond_AirBashOk)) {
        RequestState(kState_BashStart, true);
    }
}

bool DoroDoduzu::TryChargedAttack(f32 heldTime) {
    const f32 threshold = KingFlag(kKingFlag_QuickCharge) ? kQuickChargeTime : kChargeTime;
    if (heldTime <= threshold || m_armor != kArmour_Charge) return false;
    const int32 s = m_state.GetState();
    if (s == kState_BashStart || s == kState_ChargedBash || s == kState_ChargedBashDown) return false;
    if (IsOnGroundNow() && s == kState_Bash && std::fabs(m_bashSpeed) >= kBashCap) return false;
    int32 next = kState_ChargedBashDown;
    if (IsHoldingUp()) {
        next = kState_ChargedBash;
    } else if (!IsHoldingDown() || IsOnGroundNow()) {
        next = kState_BashStart;
    }
    RequestState(next, true);
    m_chargeByte = true;
    return true;
}

bool DoroDoduzu::StartHeroIdlePose(f32 time, bool up) {
    (void)time;
    if (!m_downPoseFlag) return false;
    const uint32 need = up ? kUpgrade_Throne : kUpgrade_Cry;
    // Without the ability the plain down pose (or the fancy one) runs through OnDownHeld.
    if ((m_upgradeFlags & need) == 0) return !up;
    return m_downPoseTime > kKingDownPoseTime || (!up && m_downPoseTime > kKingCryTime);
}

void DoroDoduzu::OnDownHeld(f32 time, bool up) {
    (void)time;
    const f32 held = m_downPoseTime;
    if (up) {
        if (m_downPoseFlag && !m_downPoseStarted && held > kKingDownPoseTime && (m_upgradeFlags & kUpgrade_Throne)) {
            PlayAnim("throneRise", 1, 1.0f, 0);
            m_downPoseStarted = true;
            m_downPose = true;
            m_downPoseActive = true;
            if (m_screen) {
                const tbVector3 seat = GetPosition() + tbVector3(0.0f, m_anim ? m_anim->GetOffset().y : 0.0f, 0.0f);
                if (auto* throne =
                        new (std::nothrow) ZovaPoseThrone(m_screen, this, seat, Facing(), GetMainPalette())) {
                    m_screen->AddActor(throne);
                    m_throne.Set(throne);
                }
            }
        }
        return;
    }
    if (m_downPoseFlag && held > kKingCryTime && (m_upgradeFlags & kUpgrade_Cry)) {
        if (!m_cry) EnterCry();
        return;
    }
    if (HasFancyArmor()) {
        if (m_anim && m_anim->IsPlaying("idleFancy")) {
            m_downPose = true;
            m_downPoseActive = true;
            m_anim->SetSequenceByName("idleDownFancy");
        }
        return;
    }
    Player::OnDownHeld(time, false);
}

void DoroDoduzu::EnterCry() {
    // Playing a sequence ends a running down pose, so the pose's bytes are set after it.
    PlayAnim("cry", -1, 1.0f, 0);
    m_cry = true;
    m_downPose = true;
    m_downPoseActive = true;
    if (m_hasControl && m_tears) m_tears->Start();
}

void DoroDoduzu::StopCry() {
    if (m_tears) m_tears->Stop();
    m_cry = false;
}

void DoroDoduzu::OnDownReleased() {
    if (m_downPose) {
        if (m_upgradeFlags & kUpgrade_Cry) StopCry();
        if (HasFancyArmor() && m_anim && m_anim->IsPlaying("idleDownFancy")) m_anim->SetSequenceByName("idleFancy");
    }
    m_downPose = m_downPoseStarted = m_cry = false;
    Player::OnDownReleased();
}

// --- Sub-weapons -----------------------------------------------------------------------------------------

int32 DoroDoduzu::GetSubWeaponState(int32 type) {
    static constexpr int32 kStates[12] = {123, 125, 117, 116, 124, 122, 119, 120, 121, 118, 126, 127};
    if (type < SubWeaponUtil::kFirstHeirloomSlot || type > SubWeaponUtil::kSecondDecreeSlot) return 0;
    return kStates[type - SubWeaponUtil::kFirstHeirloomSlot];
}

void DoroDoduzu::OnRelicPressed(int32 code) {
    const int32 type = m_subWeaponType;
    const tbActor* rat = m_bombRat.Get();
    const bool bombRatOut = rat != nullptr;
    const auto* bombRat = dynamic_cast<const DoroDoduzuBombRat*>(rat);
    const bool bombRatActive = bombRat ? bombRat->IsActive() : bombRatOut;
    int32 cost = SubWeaponUtil::GetSubWeaponMagicCost(m_playerIndex, type, true);
    if (m_freeRelic || m_freeUseTimer > 0.0f || (type == 27 && bombRatOut)) cost = 0;
    const auto refuse = [this]() {
        if (!IsSoundPlaying(kPlayerSound_Refused)) PlaySound(kPlayerSound_Refused);
        m_speedX = 0.0f;
        m_relicBuffer = 0;
    };
    if (IsCompletedSlot()) {
        if (!m_freeRelic && code != '#' && code != '$' && g_saveSlot.uPlayerMoney == 0) return;
    } else if (cost > m_magic) {
        refuse();
        return;
    }
    const int32 s = m_state.GetState();
    if (s == kState_SuperSpin && type == 33) {
        // Pressed again while spinning: the spin is renewed once it is running low or dizzy.
        const bool normal = m_anim && m_anim->IsPlaying("superSpin") && m_anim->GetSpeed() == 1.0f;
        const bool dizzy = m_anim && m_anim->IsPlaying("superSpinDizzy");
        if (CanRenewSuperSpin(m_superSpinTimer, normal, dizzy, KingFlag(184))) {
            RenewSuperSpin();
        } else {
            m_relicBuffer = 0;
        }
        return;
    }
    if (s == kState_SuperSpin && code != '!') {
        m_relicBuffer = 0;
        return;
    }
    bool fail = false;
    bool drop = false;
    switch (type) {
        case 25: fail = CountJousters() >= 3 && !KingFlag(183); break;
        case 27: fail = bombRatActive && !KingFlag(176); break;
        case 29: drop = m_bubbleCooldown > 0.0f && !KingFlag(178); break;
        case 31: drop = m_celebratePending && m_slashCount >= 2 && !KingFlag(180); break;
        case 32: fail = m_spinSlashCooldown > 0.0f && !KingFlag(179); break;
        case 33: drop = m_celebratePending; break;
        case 34:
            fail = (m_proclaimCooldown > 0.0f && !KingFlag(177)) || !IsOnGroundNow() ||
                   (m_body && (m_body->GetGroundCategories() & 0x800u) != 0) || IsRidingRail();
            break;
        case 35:
        case 36: {
            const bool passBy = m_screen && m_screen->IsModePassBy();
            const uint32 decree = g_saveSlot.rChaliceContents[type == 35 ? 0 : 1];
            fail = decree == 0 || passBy;
            break;
        }
        default: break;
    }
    const int32 next = GetSubWeaponState(type);
    if (next == 0) return;
    if (drop) {
        m_relicBuffer = 0;
        return;
    }
    if (fail) {
        refuse();
        return;
    }
    m_relicBuffer = 0;
    RequestState(next, true);
}

// --- State frame -----------------------------------------------------------------------------------------

bool DoroDoduzu::InBashCarryState(int32 state) const { return KeepsBashSpeed(state); }

void DoroDoduzu::RunUnknownState(int32 state) {
    if (m_toldUnknownState) return;
    m_toldUnknownState = true;
    tbLog("DoroDoduzu: state %d is none of his; he goes back to the shared states\n", state);
}

void DoroDoduzu::OnEnterState() {
    const int32 s = m_state.GetState();
    m_sweepWord = 0;
    CarryIntoState(s);
    if (EnterSharedState(s)) return;
    if (EnterOwnState(s)) return;
    if (s >= kState_Bash) {
        RunUnknownState(s);
        PlayAnim("idle", -1, 1.0f, 0);
        return;
    }
    Player::OnEnterState();
}

void DoroDoduzu::CarryIntoState(int32 s) {
    // The bash family carries its speed in, capped; every other state starts at rest.
    if (KeepsBashSpeed(s)) {
        if (m_bashSpeed > kBashCap) m_bashSpeed = kBashCap;
        if (m_bashSpeed < -kBashCap) m_bashSpeed = -kBashCap;
    } else {
        ResetBashMomentum();
    }
    if (s >= kState_DuelChallenge && s <= kState_HeartHammer && m_glideTimer < 0.26666668f && !m_glideLock) {
        f32 carry = m_glideSpeed;
        carry = carry < -10.0f ? -10.0f : (carry > 10.0f ? 10.0f : carry);
        m_speedX += carry;
    }
    if (s != 4 && s != 7 && s != kState_SpinBounce) ResetGlideTimer();
    if (!KeepsChargeByte(s)) m_chargeByte = false;
}

// The shared states he answers in his own way: true when `s` was one of them.
bool DoroDoduzu::EnterSharedState(int32 s) {
    switch (s) {
        case kPlayerState_Hurt:
            ResetBashMomentum();
            ResetGlideTimer();
            ClearComboValues();
            Player::OnEnterState();
            return true;
        case kPlayerState_Ladder: Player::OnEnterState(); return true;
        case kPlayerState_SpringJump:
            Player::OnEnterState();
            ClearComboValues();
            return true;
        case kPlayerState_Shaken:
            // The cursed attack holds him on its first frame, flashing, until it lets go.
            BeginSubWeaponMove();
            m_speedX = 0.0f;
            Player::OnEnterState();
            PlayAnim("attackCursed", -1, 0.0f, 1);
            if (m_paletteFlash) m_paletteFlash->PlayPreset(kKingFlash_Cursed, true, -1.0f);
            return true;
        case kPlayerState_Run:
            // Out of a roll he is already running: no run-start.
            if (m_state.GetPreviousState() == kState_Roll) m_skipRunStart = true;
            Player::OnEnterState();
            return true;
        case kPlayerState_Idle:
            Player::OnEnterState();
            if (IsChargeReady() && m_anim && m_anim->IsPlaying("idle")) {
                PlayAnim(m_armor == kArmour_Charge && IsHoldingUp() ? "idleReadyUp" : "idleReady", -1, 1.0f, 0);
            }
            return true;
        case kPlayerState_SpikeHit: EnterRatSave(); return true;
        case kPlayerState_Fall:
        case kPlayerState_Jump: EnterKingAir(s); return true;
        case kPlayerState_EnterOffscreen:
            Player::OnEnterState();
            EnterFallIn();
            return true;
        case kPlayerState_DeathDown:
            Player::OnEnterState();
            EnterCrownDrop();
            return true;
        case kPlayerState_Celebrate:
            // The hearts still out come to him when he celebrates.
            Player::OnEnterState();
            PlayAnim("celebrateIntro", 1, 1.0f, 1);
            if (m_screen) m_screen->CollectKingHearts();
            return true;
        case kPlayerState_ChestRummage:
            if (m_body) SetVelocity(tbVector3());
            ResetGlideTimer();
            ResetBashMomentum();
            ClearComboValues();
            Player::OnEnterState();
            return true;
        case kPlayerState_Suspended:
            if (m_floatingCrown) m_floatingCrown->SetShown(true);
            ResetMoveTimers();
            ResetBashMomentum();
            ResetGlideTimer();
            Player::OnEnterState();
            return true;
        default: return false;
    }
}

// His own states, family by family: true when `s` belongs to one.
bool DoroDoduzu::EnterOwnState(int32 s) {
    if (s >= kState_EnterDrop && s <= kState_WakeRight) {
        EnterEntrance(s, m_state.GetPreviousState());
        return true;
    }
    if (IsBashStateId(s)) {
        EnterBashFamily(s, m_state.GetPreviousState());
        return true;
    }
    if (s >= kState_Roll && s <= kState_RollWall) {
        EnterRollFamily(s);
        return true;
    }
    if (IsSpinStateId(s)) {
        EnterSpinFamily(s, m_state.GetPreviousState());
        return true;
    }
    if (IsRelicStateId(s)) {
        EnterRelicState(s, m_state.GetPreviousState());
        return true;
    }
    if (IsBladeStateId(s)) {
        EnterBladeState(s, m_state.GetPreviousState());
        return true;
    }
    if (IsLandingStateId(s)) {
        EnterLanding(s, m_state.GetPreviousState());
        return true;
    }
    if (IsRideStateId(s)) {
        EnterRide(s, m_state.GetPreviousState());
        return true;
    }
    if (IsBalloonRideStateId(s)) {
        EnterBalloonRide(s, m_state.GetPreviousState());
        return true;
    }
    if (IsWarpRideStateId(s)) {
        EnterWarpRide(s);
        return true;
    }
    if (IsKnockStateId(s)) {
        EnterKnock(s);
        return true;
    }
    if (IsSeatStateId(s)) {
        EnterSeat(s);
        return true;
    }
    if (IsTeleportStateId(s)) {
        EnterTeleport(s);
        return true;
    }
    return false;
}

void DoroDoduzu::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    CountDownTimers(dt);
    UpdateWallGrab(dt);
    UpdateBlockTrail(dt);
    const int32 s = m_state.GetState();
    if (UpdateSharedState(s, dt)) return;
    if (s >= kState_EnterDrop && s <= kState_WakeRight) {
        UpdateEntrance(s, dt, m_state.GetTimeInState());
        return;
    }
    if (m_bounceFresh > 0) --m_bounceFresh;
    if (UpdateOwnState(s, dt)) return;
    if (s >= kState_Bash) {
        RunUnknownState(s);
        // A number none of his moves answers gives the king back to the shared states after a frame.
        if (m_state.GetTimeInState() > 0.0f && !m_state.IsStatePending()) {
            RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
        }
        return;
    }
    if (s == kPlayerState_Fall || s == kPlayerState_Jump || s == kPlayerState_Launch) {
        UpdateHorizontalMomentum(dt, true, true);
        UpdateGlide(dt);
        if (m_slideKind == 1) UpdateSlide(dt);
    }
    Player::UpdateState();
    if (s == kPlayerState_Fall || s == kPlayerState_Jump) UpdateKingAir(s);
    UpdateAppearance();
}

void DoroDoduzu::CountDownTimers(f32 dt) {
    if (IsOnGroundNow()) {
        m_airBash = 0.0f;
    } else if (m_airBash > 0.0f) {
        m_airBash = m_airBash > dt ? m_airBash - dt : 0.0f;
    }
    if (m_sweepTimer > 0.0f) {
        m_sweepTimer -= dt;
        if (m_sweepTimer <= 0.0f) {
            m_sweepTimer = 0.0f;
            m_sweepWord = 0;
        }
    }
    if (m_crownTimer > 0.0f) m_crownTimer = m_crownTimer > dt ? m_crownTimer - dt : 0.0f;
    if (m_spinSlashCooldown > 0.0f) m_spinSlashCooldown = m_spinSlashCooldown > dt ? m_spinSlashCooldown - dt : 0.0f;
    if (m_proclaimCooldown > 0.0f) m_proclaimCooldown = m_proclaimCooldown > dt ? m_proclaimCooldown - dt : 0.0f;
    if (m_bubbleCooldown > 0.0f) m_bubbleCooldown = m_bubbleCooldown > dt ? m_bubbleCooldown - dt : 0.0f;
    if (m_comboTimer > 0.0f) {
        m_comboTimer -= dt;
        if (m_comboTimer <= 0.0f) {
            m_comboTimer = 0.0f;
            m_relicStep = 0;
        }
    }
    if (m_bounceCooldown > 0.0f) m_bounceCooldown = m_bounceCooldown > dt ? m_bounceCooldown - dt : 0.0f;
    if (m_knockbackTimer > 0.0f) m_knockbackTimer = m_knockbackTimer > dt ? m_knockbackTimer - dt : 0.0f;
    // Counted down in every state: a roll that ends standing must not leave the dirt marker up.
    if (m_rollHitMarker > 0) --m_rollHitMarker;
}

// The shared states he runs in his own way: true when `s` was one of them.
bool DoroDoduzu::UpdateSharedState(int32 s, f32 dt) {
    switch (s) {
        case kPlayerState_Hurt:
        case kPlayerState_DeathFall:
            Player::UpdateState();
            UpdateAppearance();
            return true;
        case kPlayerState_SpringJump:
            UpdateHorizontalMomentum(dt, true, true);
            Player::UpdateState();
            UpdateAppearance();
            return true;
        case kPlayerState_Idle:
            UpdateIdleTimeOuts();
            Player::UpdateState();
            UpdateReadyStance();
            UpdateAppearance();
            return true;
        case kPlayerState_Run:
            UpdateRunSprint();
            if (m_state.IsStatePending() && m_state.GetPendingState() == kState_Skate) return true;
            Player::UpdateState();
            UpdateAppearance();
            return true;
        case kPlayerState_SpikeHit: UpdateRatSave(); return true;
        case kPlayerState_DeathPit:
            Player::UpdateState();
            UpdateCrownDropInPit();
            UpdateAppearance();
            return true;
        case kPlayerState_Celebrate:
            Player::UpdateState();
            UpdateCelebrate();
            UpdateAppearance();
            return true;
        case kPlayerState_EnterOffscreen:
            Player::UpdateState();
            UpdateFallInWait();
            return true;
        default: return false;
    }
}

// His own states, family by family: true when `s` belongs to one.
bool DoroDoduzu::UpdateOwnState(int32 s, f32 dt) {
    if (IsBashStateId(s)) {
        UpdateBashFamily(s, dt);
        return true;
    }
    if (s >= kState_Roll && s <= kState_RollWall) {
        UpdateRollFamily(s, dt);
        return true;
    }
    if (IsSpinStateId(s)) {
        UpdateSpinFamily(s, dt);
        return true;
    }
    if (IsRelicStateId(s)) {
        UpdateRelicState(s, dt);
        return true;
    }
    if (IsBladeStateId(s)) {
        UpdateBladeState(s, dt);
        return true;
    }
    if (IsLandingStateId(s)) {
        UpdateLanding(s, dt);
        return true;
    }
    if (IsRideStateId(s)) {
        UpdateRide(s, dt);
        return true;
    }
    if (IsBalloonRideStateId(s)) {
        UpdateBalloonRide(s);
        return true;
    }
    if (IsWarpRideStateId(s)) {
        UpdateWarpRide(s);
        return true;
    }
    if (IsKnockStateId(s)) {
        UpdateKnock(s, dt);
        return true;
    }
    if (IsSeatStateId(s)) {
        UpdateSeat(s);
        return true;
    }
    if (IsTeleportStateId(s)) {
        UpdateTeleport(s, dt);
        return true;
    }
    return false;
}

void DoroDoduzu::OnExitState() {
    const int32 next = m_state.GetState();
    const int32 left = m_state.GetPreviousState();
    m_combat.ClearAttackMask();
    if ((left == 4 || left == 6) && next != 4 && next != 6 && next != kState_Skate && next != kState_SpinBounce) {
        ResetMoveTimers();
    }
    if (left == kPlayerState_Hurt || left == kPlayerState_Stagger) {
        if (m_body) m_speedX = GetBodyVelocity().x;
    }
    if (left == kPlayerState_Shaken && m_paletteFlash) m_paletteFlash->StopFlash(kKingFlash_Cursed, false);
    if (left == kPlayerState_SpikeHit) {
        ExitRatSave(left, next);
        return;
    }
    if (IsRideStateId(left)) {
        ExitRide(left, next);
        return;
    }
    if (IsBalloonRideStateId(left)) {
        ExitBalloonRide(left, next);
        return;
    }
    if (IsWarpRideStateId(left)) {
        ExitWarpRide(left, next);
        return;
    }
    if (IsKnockStateId(left)) {
        ExitKnock(left, next);
        return;
    }
    if (IsSeatStateId(left)) {
        ExitSeat(left, next);
        return;
    }
    if (IsTeleportStateId(left)) {
        ExitTeleport(left, next);
        return;
    }
    if (IsBashStateId(left)) {
        ExitBashFamily(left, next);
        return;
    }
    if (left >= kState_Roll && left <= kState_RollWall) {
        ExitRollFamily(left);
        return;
    }
    if (IsSpinStateId(left)) {
        ExitSpinFamily(left, next);
        return;
    }
    if (IsRelicStateId(left)) {
        ExitRelicState(left, next);
        return;
    }
    if (IsBladeStateId(left)) {
        ExitBladeState(left, next);
        return;
    }
    if (IsLandingStateId(left)) {
        ExitLanding(left, next);
        return;
    }
    if (left >= kState_EnterBalloon && left <= kState_WakeRight) {
        ExitEntrance(left, next);
        return;
    }
    if (left == kState_EnterDrop) {
        ShiftSprite(tbVector3());
        // A drop that hands over to another entrance leaves the level's start to that one.
        if (next >= kState_EnterBalloon && next <= kState_WakeRight) return;
    }
    if (left >= kState_Bash) return;
    Player::OnExitState();
    if (left == kPlayerState_Fall) ApplyGravity();
}
