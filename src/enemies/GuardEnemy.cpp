#include "enemies/GuardEnemy.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/EnemyHitPreparation.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/MuseumStage.h"
#include "framework/SessionManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kGuardEnemyHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kGuardEnemySpriteOffset(0.0f, -1.4f, 2.0f);
constexpr f32 kHiddenDepth = -0.5f, kDeathDepth = -7.5f, kDeathDrawDepth = -2.0f;
constexpr f32 kGuardEnemyGravity = -96.0f, kGuardEnemyHopGravity = -76.8f, kGuardEnemyGravityFactor = 3.0f;
constexpr uint32 kGuardEnemyPriority = 5, kGuardEnemyCategory = kPhysCategory_Enemy, kGuardEnemyMask = kPhysMask_Solid,
                 kGuardEnemyBattleMask = kPhysCategory_Level;
constexpr uint32 kGuardEnemyEnemyFlags = 0x103;
constexpr f32 kGuardEnemyTile = 1.6f;
/// The armory ending's guards walk at half speed.
constexpr f32 kGuardEnemyArmoryWalk = 0.5f;
constexpr f32 kGuardEnemyLowHealth = 1.0f;
/// An entering guard leaps in from six tiles off, from a side or from below; from below or above
/// he starts up to this far to either side, and from above two tiles over the view's top.
constexpr f32 kGuardEnemyEnterReach = 9.6f, kGuardEnemyEnterSpread = 2.0f, kGuardEnemyEnterAboveView = 3.2f;
constexpr int32 kGuardEnemyBattlePaletteCount = 4;

// Ranges of the decisions.
constexpr f32 kDodgeRange = 4.0f, kDodgeAgainRange = 3.2f, kHopRange = 10.4f, kHighJumpRange = 12.8f;
constexpr f32 kStepRange = 8.8f, kFarRange = 16.0f, kSpinRangeX = 14.4f, kSpinRangeY = 4.8f;
constexpr f32 kSwingReach = 3.8f, kPlungeAbove = 4.0f, kPlungeSide = 1.6f, kDashSwingReach = 1.9f;
/// The dash's trail fades out this long after the dash's drive ends.
constexpr f32 kTrailFadeTime = 0.1333333f;
constexpr f32 kJumpDrive = 15.0f, kFallLimit = -34.0f, kWaterFallLimit = -10.0f;

enum GuardEnemySound : int32 {
    kGuardEnemySound_Die = 192,
    kGuardEnemySound_LargeJump = 198,
    kGuardEnemySound_Pose = 247,
    kGuardEnemySound_Land = 246,
    kGuardEnemySound_Dash = 243,
    kGuardEnemySound_Swipe = 248,
    kGuardEnemySound_DownThrust = 109,
};
constexpr int32 kMusic_ArmoryBattle = 533;

// Hit answers and attack types.
constexpr uint32 kGuardEnemyAnswer_Ignore = 0, kGuardEnemyAnswer_Deflect = 2, kGuardEnemyAnswer_Hazard = 10;
constexpr int32 kType_HazardProof = 11;
constexpr uint64 kGuardEnemyHitFlag_FromOrigin = 0x2;

constexpr int32 kGuardEnemyBattlePalette = 974;  // "palettes/guardEnemyBattle.png"
constexpr int32 kFlashPreset = 31;
constexpr int32 kDebris_Dirt = 0, kDebris_Sword = 36;
constexpr int32 kGuardEnemyHeroAlchemist = 1;
constexpr uint64 kGuardEnemyFirstFiveProgressBits = 0x1F;

const tbTexture* GuardEnemyPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

f32 DrawCheckTimer() { return tbRandom::UnitF() + 0.25f; }

bool GuardEnemyIs(const char* text, const char* word) { return text && std::strcmp(text, word) == 0; }

int32 GameState() { return tbGameFlow::GetState(); }

}  // namespace

const GuardEnemy::VariantRow GuardEnemy::kVariants[kGuardVariantCount] = {
    {"normal", 2.0f, 204, kGuardAbility_Hop, 0.0f},                                                  // guardEnemy
    {"red", 3.0f, 208, kGuardAbility_HighJump, 0.0f},                                                // guardEnemyAlt4
    {"gold", 5.0f, 209, kGuardAbility_Hop | kGuardAbility_HighJump | kGuardAbility_SpinDash, 3.0f},  // guardEnemyAlt5
    {"battleVillage", 1.0f, kGuardEnemyBattlePalette,
     kGuardAbility_Hop | kGuardAbility_HighJump | kGuardAbility_SpinDash, 10.0f},
};

GuardEnemy::GuardEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                       int32 variant)
    : EnemyEntity(env, spawnPoint, position), m_lightningFlash(this), m_spawnScale(scale) {
    ChooseVariant(spawnPoint, variant);
    const VariantRow& row = kVariants[m_variant];
    m_abilities = row.abilities;
    m_spinDashCooldown = row.spinDashCooldown;
    m_paletteIndex = row.palette;
    const bool village = m_variant == kGuardVariant_BattleVillage;
    // The battle village's guard is a stage hazard: it exists only while the match has hazards.
    if (village && g_battleHazards == 0) SetFlag(kFlag_DestroyPending);
    m_state.SetState(kGuardState_Ready);
    tbAnimComponent* anim = SetupLooks(village);
    SetupBody(position, anim, row.health, village);
    m_celebrateCheckTimer = DrawCheckTimer();
    if (spawnPoint) ReadPointRoles(*spawnPoint);
    if (scale.x < 0.0f) FaceLeft();
    InitPhysics();
    // The entity type the factory built it for, whatever "type" made of it.
    SetTypeKey(kTypeNormal + ((variant >= 0 && variant < kGuardVariant_BattleVillage) ? variant : 0));
    if (village) {
        m_paletteFlash = new PaletteFlashComponent(anim, kGuardEnemyBattlePalette, kGuardEnemyBattlePalette,
                                                   kGuardEnemyBattlePaletteCount);
        m_paletteFlash->PlayPreset(kFlashPreset, false, -1.0f);
        AddComponent(m_paletteFlash, true);
        AddEnemyFlags(kEnemyFlag_HazardProof);
    }
}

// The factory's variant, or the one the point's "type" names; the hall of laurels leaves out
// the guards its visit does not hold.
void GuardEnemy::ChooseVariant(tbSpawnPoint* spawnPoint, int32 variant) {
    m_variant = (variant >= 0 && variant < kGuardVariantCount) ? variant : kGuardVariant_Normal;
    if (GameState() == GAMESTATE_HALL_OF_LAURELS) {
        SetCullMode(kCull_OnAreaChange);
        if (IsAbsentFromHall(spawnPoint)) SetFlag(kFlag_DestroyPending);
    }
    if (spawnPoint) {
        const char* type = spawnPoint->GetProperty("type");
        for (int32 i = 0; i < kGuardVariantCount; ++i) {
            if (GuardEnemyIs(type, kVariants[i].name)) {
                m_variant = i;
                break;
            }
        }
    }
    if (GameState() == GAMESTATE_CINEMA_ENDING_ARMORY) m_walkSpeed *= kGuardEnemyArmoryWalk;
}

tbAnimComponent* GuardEnemy::SetupLooks(bool village) {
    tbAnimComponent* anim = MakeSprite(village ? kBattleBundle : kBundle, kGuardEnemySpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(m_paletteIndex));
    if (const tbTexture* palette = GuardEnemyPalette(m_paletteIndex)) anim->SetOverridePalette(palette);
    if (HasAbility(kGuardAbility_SpinDash)) {
        m_trail = new AnimTrailComponent(anim, village ? kBattleBundle : kBundle, "jumpAttackRise");
        m_trail->SetEnabled(false);
        AddComponent(m_trail, true);
    }
    return anim;
}

void GuardEnemy::SetupBody(const tbVector3& position, tbAnimComponent* anim, f32 health, bool village) {
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, &kGuardEnemyHalfSize, kGuardEnemyGravityFactor,
                                                      kGuardEnemyPriority, kGuardEnemyCategory)) {
        body->SetFriction(1.0f);
        body->m_pusher = 1;
        if (village) body->SetCollisionFilter(kGuardEnemyCategory, kGuardEnemyBattleMask);
    }
    SetGravity(kGuardEnemyGravity);
    m_combat.Init(GetEnv(), anim, health, kCombatMask_Enemies, kCombatMask_Heroes);
    SetTouchAttack(false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kGuardEnemyHalfSize,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kGuardEnemyEnemyFlags);
}

// The point's entrance (a leap in from a side, from below or from above the view), its low
// health, its player side and its dialogue.
void GuardEnemy::ReadPointRoles(tbSpawnPoint& point) {
    const char* enter = point.GetProperty("enter");
    if (enter && *enter) {
        m_enterRange = point.GetPropertyFloat("enterXRange", 0.0f) * kGuardEnemyTile;
        const bool enteredBefore = point.HasProperty("enterOnce") && point.GetPersistMode() == kPersist_Entered;
        if (!enteredBefore) PlanEntrance(enter);
    }
    if (point.HasProperty("lowhealth")) m_combat.SetHealth(kGuardEnemyLowHealth);
    if (point.HasProperty("player")) m_combat.SetDefenseMask(kCombatMask_Heroes);
    const char* dialogue = point.GetProperty("dialogue");
    m_dialogueKey = (dialogue && *dialogue) ? dialogue : nullptr;
}

void GuardEnemy::PlanEntrance(const char* enter) {
    SetCullMode(kCull_OnAreaChange);
    // The body stands on the spawn point: its centre is where the leap lands.
    const tbVector3 home = GetPosition();
    m_homePosition = home;
    tbVector3 start = home;
    if (GuardEnemyIs(enter, "right")) {
        start += tbVector3(kGuardEnemyEnterReach, kGuardEnemyEnterReach, 0.0f);
    } else if (GuardEnemyIs(enter, "left")) {
        start += tbVector3(-kGuardEnemyEnterReach, kGuardEnemyEnterReach, 0.0f);
    } else if (GuardEnemyIs(enter, "bottom")) {
        start = tbVector3(home.x + tbRandom::Range(-kGuardEnemyEnterSpread, kGuardEnemyEnterSpread),
                          home.y - kGuardEnemyEnterReach, home.z);
    } else if (GuardEnemyIs(enter, "top")) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        f32 top = home.y + kGuardEnemyEnterReach;
        if (camera) {
            tbShape view;
            camera->GetViewBounds(view);
            top = view.GetMax().y;
        }
        start = tbVector3(home.x + tbRandom::Range(-kGuardEnemyEnterSpread, kGuardEnemyEnterSpread),
                          top + kGuardEnemyEnterAboveView, home.z);
    } else {
        return;
    }
    SetPosition(start);
    m_state.SetState(kGuardState_EnterWait);
}

GuardEnemy::~GuardEnemy() = default;

bool GuardEnemy::IsTrailOn() const { return m_trail && m_trail->IsEnabled(); }

// --- tests shared with the hall and the spawners ---------------------------------------------

bool GuardEnemy::IsAbsentFromHall(const tbSpawnPoint* spawnPoint) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool complete =
        slot.uPlayerType == kGuardEnemyHeroAlchemist
            ? slot.FirstMissingProgressBit() >= 64
            : (slot.uProgressFlags & kGuardEnemyFirstFiveProgressBits) == kGuardEnemyFirstFiveProgressBits;
    if (complete) return true;
    if (!spawnPoint) return false;
    if (spawnPoint->GetPersistMode() == kPersist_Defeated) return true;
    const char* appearOn = spawnPoint->GetProperty("appearOn");
    if (GuardEnemyIs(appearOn, "museumClear") && g_sessionManager.GetMuseumStage() <= 2) return true;
    if (GuardEnemyIs(appearOn, "museumHauntedNoBigGhost") && g_sessionManager.GetMuseumStage() >= 3) return true;
    return false;
}

void GuardEnemy::OnSpawnedBySpawner() {
    m_state.SetState(BattleSpawnerEntry::s_entryMode == 1 ? kGuardState_HighJump : kGuardState_Ready);
    if (m_variant != kGuardVariant_BattleVillage) return;
    // The hazard's request wins, also when it already stands in its ready state.
    if (m_state.GetState() == kGuardState_HazardReady) {
        m_state.CancelPendingState();
    } else {
        m_state.SetState(kGuardState_HazardReady);
    }
}

bool GuardEnemy::CheckFalling(int32 state) {
    if (GetVelocity().y > -1.0f) return false;
    m_jumpDirection = 0.0f;
    m_state.SetState(state);
    return true;
}

void GuardEnemy::StartJump() {
    if (HasAbility(kGuardAbility_HighJump)) {
        m_state.SetState(kGuardState_HighJump);
    } else if (HasAbility(kGuardAbility_Hop)) {
        m_state.SetState(kGuardState_Hop);
    }
}

bool GuardEnemy::TryDodge() {
    if (m_variant == kGuardVariant_BattleVillage || m_dodgeCooldown > 0.0f || !IsTargetInRangeX(kDodgeRange, false)) {
        return false;
    }
    m_state.SetState(kGuardState_Dodge);
    return true;
}

bool GuardEnemy::TryCelebrate() {
    m_celebrateCheckTimer -= m_state.GetDeltaTime();
    if (m_celebrateCheckTimer > 0.0f) return false;
    if (AreAllPlayersPassing() && !IsCinemaEnding()) {
        m_state.SetState(kGuardState_Celebrate);
        return true;
    }
    DrawCelebrateTimer();
    return false;
}

bool GuardEnemy::TryAirAttack() {
    if (!m_airAttackArmed || !GetTarget()) return false;
    const bool village = m_variant == kGuardVariant_BattleVillage;
    if ((GetTargetPosition() - GetPosition()).Length() <= kSwingReach && IsFacingTarget() && !village) {
        m_state.SetState(kGuardState_AirSwing);
        return true;
    }
    const int32 state = m_state.GetState();
    if (!HasAbility(kGuardAbility_HighJump) ||
        (m_state.GetPreviousState() != kGuardState_HighJump && state != kGuardState_HighJump)) {
        return false;
    }
    if (village && m_state.GetPreviousState() == kGuardState_HighJump && m_state.GetTimeInState() > 0.02f) {
        m_state.SetState(kGuardState_PlungeRise);
        return true;
    }
    const tbVector3 v = GetVectorFromTarget();
    if (v.y >= kPlungeAbove && std::fabs(v.x) <= kPlungeSide) {
        m_state.SetState(kGuardState_PlungeRise);
        return true;
    }
    return false;
}

// --- helpers ---------------------------------------------------------------------------------

bool GuardEnemy::IsCinemaEnding() const { return GameState() == GAMESTATE_CINEMA_ENDING_ARMORY; }

bool GuardEnemy::NoGroundAhead() const { return TestCollisionAhead(0.3f, 0.0f); }

bool GuardEnemy::NoGroundBehind() const { return TestCollisionAt(0.3f, ApplyFacing(-1.0f)); }

bool GuardEnemy::SpinDashReady() {
    if (m_spinDashCooldown >= 0.0f || !HasAbility(kGuardAbility_SpinDash) || !GetTarget()) return false;
    const tbVector3 v = GetVectorFromTarget();
    return std::fabs(v.x) <= kSpinRangeX && std::fabs(v.y) <= kSpinRangeY;
}

void GuardEnemy::DrawCelebrateTimer() { m_celebrateCheckTimer = DrawCheckTimer(); }

void GuardEnemy::StartScriptedMove(f32 seconds, const tbVector3& offset) {
    m_moveTween.Start(17, seconds);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    m_moveStart = GetPosition();
    m_moveTarget = m_moveStart + offset;
}

void GuardEnemy::ScriptedMove() {
    m_moveTween.Update(m_state.GetDeltaTime());
    const f32 t = m_moveTween.m_value;
    tbVector3 at = GetPosition();
    at.x = m_moveStart.x + (m_moveTarget.x - m_moveStart.x) * t;
    at.y = m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * t;
    SetPosition(at);
}

void GuardEnemy::DriveJump() {
    if (IsPastScreenEdge(m_jumpDirection, 0.0f)) m_jumpDirection = 0.0f;
    if (m_jumpDirection != 0.0f && m_pBody) m_pBody->AddMovementX(m_jumpDirection > 0.0f ? kJumpDrive : -kJumpDrive);
}

void GuardEnemy::SetSpin(f32 angle) {
    m_spinAngle = angle;
    if (m_pAnim) m_pAnim->SetAngle(1.1f * m_spinAngle);
}

bool GuardEnemy::IsLocked() const {
    if (PlayerUtil::GetPlayerActiveCount() <= 0) return false;
    const gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0);
    return first && !first->IsInputEnabled();
}

bool GuardEnemy::IsFightOn() const {
    // Without a battle manager there is no round being fought.
    const gkEnv* screen = GetScreen();
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    return battle && battle->IsFightOn();
}

void GuardEnemy::KnockFrom(const AttackData& attack, f32 factor) {
    const f32 x = GetPosition().x, originX = attack.GetOrigin().x;
    const bool right =
        attack.HasFlags(uint32(kGuardEnemyHitFlag_FromOrigin)) ? originX < x : attack.GetKnockbackDir().x > 0.0f;
    SetVelocity(tbVector3((right ? 14.0f : -14.0f) * factor, 28.0f * factor, 0.0f));
    FaceTowardX(originX);
}

// --- hits ------------------------------------------------------------------------------------

uint32 GuardEnemy::GetHitFlags(const AttackData& attack) {
    if (m_variant == kGuardVariant_BattleVillage) {
        return attack.GetType() == kType_HazardProof ? kGuardEnemyAnswer_Ignore : kGuardEnemyAnswer_Hazard;
    }
    if (m_dialogueKey && !DialogueManager::GetInstance().IsFinished()) return kGuardEnemyAnswer_Ignore;
    const int32 state = m_state.GetState();
    if (state == kGuardState_SpinWindup || state == kGuardState_SpinDash) return kGuardEnemyAnswer_Deflect;
    if (state == kGuardState_Dodge) return kGuardEnemyAnswer_Ignore;
    return EnemyEntity::GetHitFlags(attack);
}

void GuardEnemy::PrepareHit(AttackData& attack) {
    EnemyHitPreparation::Prepare(attack);
    EnemyEntity::PrepareHit(attack);
}

void GuardEnemy::OnDamaged(const AttackData& attack) {
    KnockFrom(attack, 1.0f);
    m_state.SetState(kGuardState_Hurt);
    EnemyEntity::OnDamaged(attack);
}

void GuardEnemy::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    KnockFrom(attack, 1.15f);
}

void GuardEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    m_dodgeCooldown = 1.0f;
    EnemyEntity::OnAttackLanded(target, flags);
}

// --- states ----------------------------------------------------------------------------------

void GuardEnemy::OnEnterState() {
    m_actionTime = 0.0f;
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const bool village = m_variant == kGuardVariant_BattleVillage;
    tbAnimComponent* anim = m_pAnim;
    if (!anim) return;
    switch (state) {
        case kGuardState_Idle:
            anim->PlaySequence("idle", -1, 1.0f, false);
            SetVelocityX(0.0f);
            break;
        case kState_Death: EnterDeath(); break;
        case kGuardState_Fall: anim->PlaySequence("jumpAttackFall", -1, 1.0f, true); break;
        case kGuardState_Hop: EnterHop(); break;
        case kGuardState_Crouch: EnterCrouch(village); break;
        case kGuardState_HighJump: EnterHighJump(); break;
        case kGuardState_EnterWait:
            anim->SetVisible(false);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            anim->SetOffset(tbVector3(kGuardEnemySpriteOffset.x, kGuardEnemySpriteOffset.y, kHiddenDepth));
            break;
        case kGuardState_EnterLeap: EnterEntranceLeap(); break;
        case kGuardState_EnterLand: anim->PlaySequence("jumpAttackFall", -1, 1.0f, true); break;
        case kGuardState_Hurt:
            anim->PlaySequence("getHit", -1, 1.0f, true);
            m_dodgeWallState = 0;
            m_wallBump = 0;
            break;
        case kGuardState_Dodge: EnterDodge(); break;
        case kGuardState_HazardReady:
            anim->PlaySequence("idle", -1, 1.0f, false);
            SetVelocityX(0.0f);
            m_stepDuration = tbRandom::Float(2.0f) + 2.0f;
            if (previous == kGuardState_Fall) FaceTarget(0.0f);
            break;
        case kGuardState_HazardRetreat:
        case kGuardState_HazardAdvance:
            anim->PlaySequence("sidle", -1, state == kGuardState_HazardRetreat ? -1.0f : 1.0f, false);
            FaceTarget(0.0f);
            break;
        case kGuardState_Ready: EnterReady(previous, village); break;
        case kGuardState_AirSwing:
            anim->PlaySequence("jumpAttackSwing", 1, 1.0f, false);
            m_airAttackArmed = false;
            break;
        case kGuardState_PlungeRise:
            anim->PlaySequence("jumpAttackRise", -1, 2.0f, false);
            StartScriptedMove(0.5f, tbVector3(0.0f, 1.6f, 0.0f));
            m_airAttackArmed = false;
            if (village) m_combat.SetAttackEnabled(false);
            break;
        case kGuardState_Plunge:
            anim->PlaySequence("jumpAttackSwingHold", 1, 1.0f, false);
            SetVelocity(tbVector3(0.0f, -34.0f, 0.0f));
            PlaySound(kGuardEnemySound_DownThrust);
            break;
        case kGuardState_SpinWindup: EnterSpinWindup(village); break;
        case kGuardState_SpinDash: EnterSpinDash(village); break;
        case kGuardState_Advance:
            anim->PlaySequence("sidle", -1, 1.0f, false);
            m_stepDuration = tbRandom::Float(1.5f) + 0.5f;
            break;
        case kGuardState_StepForward:
            anim->PlaySequence("sidle", -1, 0.5f, false);
            m_stepDuration = tbRandom::Float(0.5f) + 0.5f;
            break;
        case kGuardState_Retreat:
            anim->PlaySequence("sidle", -1, -1.0f, false);
            m_stepDuration = tbRandom::Float(1.0f) + 0.4f;
            break;
        case kGuardState_StepBack:
            anim->PlaySequence("sidle", -1, -0.5f, false);
            m_stepDuration = tbRandom::Float(0.4f) + 0.4f;
            break;
        case kGuardState_Celebrate:
            FaceTarget(0.8f);
            anim->PlaySequence("celebrate", -1, 0.5f, false);
            break;
        default: break;
    }
}

void GuardEnemy::EnterHop() {
    m_pAnim->PlaySequence("jumpAttackRise", -1, 1.0f, true);
    SetVelocityY(m_wallBump == 2 ? 32.0f : 20.8f);
    if (m_wallBump == 2) m_wallBump = 0;
    PlaySound(kGuardEnemySound_LargeJump);
    FaceTarget(0.0f);
    SetGravity(kGuardEnemyHopGravity);
    m_jumpDirection = ApplyFacing(1.0f);
    m_airAttackArmed = true;
}

void GuardEnemy::EnterCrouch(bool village) {
    FaceTarget(0.0f);
    if (village && GetSpawnPoint()) FaceTowardX(GetSpawnPoint()->GetPosition().x);
    m_pAnim->PlaySequence("dodge", -1, 2.0f, false);
    StartScriptedMove(0.4f, tbVector3(ApplyFacing(-0.3f), -0.3f, 0.0f));
    m_airAttackArmed = false;
    m_jumpDirection = 0.0f;
    PlaySound(kGuardEnemySound_Pose);
}

void GuardEnemy::EnterEntranceLeap() {
    m_pAnim->SetVisible(true);
    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
    SetGravity(kGuardEnemyGravity);
    m_pAnim->PlaySequence("jumpAttackRise", -1, 1.0f, true);
    const tbVector3 v =
        tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_homePosition, kGuardEnemyGravity, 10.0f, true);
    SetVelocity(v);
    FaceDirection(v.x);
}

void GuardEnemy::EnterReady(int32 previous, bool village) {
    if (village) {
        m_state.SetState(kGuardState_HazardReady);
        return;
    }
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    SetVelocityX(0.0f);
    m_stepDuration = tbRandom::Float(2.0f) + 2.0f;
    if (previous == kGuardState_Fall) FaceTarget(0.0f);
}

void GuardEnemy::EnterSpinWindup(bool village) {
    FaceTarget(0.0f);
    if (village) {
        if (GetSpawnPoint()) FaceTowardX(GetSpawnPoint()->GetPosition().x);
        m_combat.SetAttackEnabled(false);
    }
    m_pAnim->PlaySequence("jumpAttackRise", -1, 2.0f, false);
    StartScriptedMove(IsCinemaEnding() ? 2.25f : 0.7f, tbVector3(ApplyFacing(-1.2f), 0.0f, 0.0f));
    m_jumpDirection = 0.0f;
    m_airAttackArmed = false;
    PlaySound(kGuardEnemySound_Pose);
}

void GuardEnemy::EnterSpinDash(bool village) {
    m_airAttackArmed = false;
    m_pAnim->PlaySequence("jumpAttackRise", -1, 2.0f, false);
    PlaySound(kGuardEnemySound_Dash);
    if (village) m_combat.SetAttackEnabled(true);
    if (m_trail) {
        m_trail->SetEnabled(true);
        m_trail->SetCopyCount(2);
        m_trail->PlayAnim("jumpAttackRise");
    }
    m_sparkTimer = 0.0f;
}

void GuardEnemy::EnterHighJump() {
    const bool village = m_variant == kGuardVariant_BattleVillage;
    if (village) {
        if (m_state.GetPreviousState() != kGuardState_Crouch) {
            m_state.SetState(kGuardState_Crouch);
            return;
        }
        m_combat.SetAttackEnabled(false);
    }
    m_pAnim->PlaySequence("jumpAttackRise", -1, 1.0f, true);
    SetVelocityY(42.0f);
    PlaySound(kGuardEnemySound_LargeJump);
    FaceTarget(0.0f);
    if (village) {
        SetVelocityY(28.0f);
        if (GetSpawnPoint()) FaceTowardX(GetSpawnPoint()->GetPosition().x);
    }
    m_jumpDirection = ApplyFacing(8.0f);
    m_airAttackArmed = true;
}

void GuardEnemy::EnterDodge() {
    m_pAnim->PlaySequence("dodge", -1, 1.0f, true);
    SetVelocityY((m_dodgeWallState == 2 || m_dodgeWallState == 3) ? 36.0f : 22.0f);
    PlaySound(kGuardEnemySound_LargeJump);
    m_combat.SetAttackEnabled(false);
    if (m_variant == kGuardVariant_BattleVillage) {
        if (GetSpawnPoint()) FaceTowardX(GetSpawnPoint()->GetPosition().x + 1.6f);
        FlipFacing();
        SetVelocityY(14.0f);
    } else if (m_dodgeWallState == 3) {
        FlipFacing();
        m_dodgeWallState = 0;
    } else if (m_dodgeWallState != 2) {
        if (std::fabs(GetCameraPosition().x - GetPosition().x) >= 14.4f) {
            FaceAwayFromScreenCenter();
        } else {
            FaceTarget(0.0f);
        }
        m_dodgeWallState = 0;
    }
}

void GuardEnemy::EnterDeath() {
    if (!(m_uEnemyFlags & kEnemyFlag_Silent)) PlaySound(kGuardEnemySound_Die);
    OnDefeated(m_fDeathDirection, false);
    m_combat.ClearAttackMask();
    m_bSavedAttackEnabled = false;
    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
    m_pAnim->SetOffset(tbVector3(kGuardEnemySpriteOffset.x, kGuardEnemySpriteOffset.y, kDeathDepth));
    m_pAnim->GetRenderObject().m_drawDepth = kDeathDrawDepth;
    m_pAnim->PlaySequence("death", -1, 1.0f, true);
    if (m_waterListener && m_waterListener->IsInWater()) m_waterListener->SpawnBubbles(6);
    if (GameState() == GAMESTATE_HALL_OF_LAURELS && GetSpawnPoint()) GetSpawnPoint()->SetPersistMode(kPersist_Defeated);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 velocity(IsFacingLeft() ? 4.0f : -4.0f, 34.0f, 0.0f);
    auto* sword = new DebrisEffect(env, GetPosition(), velocity, kDebris_Sword, GuardEnemyPalette(m_paletteIndex));
    if (IsFacingLeft()) sword->FaceLeft();
    sword->SetDepthBias(-1.0f);
    env->AddActor(sword);
}

void GuardEnemy::SpawnPlungeDirt() {
    // Four dirt pieces fanned out from below the feet, each rising at 19 to 21.
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, -2.2f, 0.0f);
    constexpr int32 kPieces = 4;
    for (int32 i = 0; i < kPieces; ++i) {
        const f32 side = -1.0f + 2.0f * f32(i) / f32(kPieces - 1);
        const tbVector3 velocity(side * 8.0f, tbRandom::Range(19.0f, 21.0f), 0.0f);
        auto* piece = new DebrisEffect(env, at, velocity, kDebris_Dirt, nullptr);
        piece->SetDepthBias(-1.0f);
        env->AddActor(piece);
    }
}

void GuardEnemy::UpdateDeath(const f32 time) {
    if (time < 2.5f && IsOnScreen(3.2f)) return;
    ReleaseWaveOwner();
    SetFlag(kFlag_DestroyPending);
}

void GuardEnemy::UpdateEnterWait() {
    if (IsDestroyPending()) return;
    if (m_dialogueKey) PlayerUtil::SetInputEnabledAllActive(false);
    const bool control = PlayerUtil::GetPlayerActiveCount() > 0 && PlayerUtil::GetPlayerActive(0) &&
                         PlayerUtil::GetPlayerActive(0)->IsInputEnabled();
    const int32 stage = g_sessionManager.GetMuseumStage();
    const bool phase = stage == 1 || stage == 5;
    if ((control || phase) && (m_enterRange == 0.0f || IsTargetNearSpawn(m_enterRange, false))) {
        m_state.SetState(kGuardState_EnterLeap);
    }
}

void GuardEnemy::UpdateHurt(const f32 time) {
    if (IsLeavingCameraBounds(GetVelocity().x)) SetVelocityX(0.0f);
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        SetVelocity(tbVector3());
        FaceTarget(0.0f);
        m_state.SetState(kGuardState_Ready);
    } else if (time > 0.6666667f) {
        SetVelocityX(0.0f);
        m_state.SetState(kGuardState_Fall);
    }
}

void GuardEnemy::UpdateAirSwing() {
    DriveJump();
    if (IsOnGround()) {
        m_state.SetState(kGuardState_Ready);
    } else if (m_pAnim && m_pAnim->GetLoopsRemaining() == 0) {
        m_state.SetState(kGuardState_Fall);
    }
}

void GuardEnemy::UpdatePlunge(const bool village) {
    if (!IsOnGround() || !m_pAnim) return;
    if (!m_pAnim->IsPlaying("jumpAttackSwingHold2")) {
        PlaySound(kGuardEnemySound_Land);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            if (village)
                camera->AddShake(3.0f, 0.2f);
            else
                camera->AddShake(7.0f, 0.5f);
        }
        SpawnPlungeDirt();
        m_pAnim->PlaySequence("jumpAttackSwingHold2", -1, 1.0f, false);
    } else if (m_pAnim->GetSequenceTime() >= 0.5f) {
        m_state.SetState(kGuardState_Dodge);
    }
}

void GuardEnemy::UpdateSpinWindup(const f32 dt, const bool village) {
    ScriptedMove();
    if (!village) SetSpin(m_spinAngle + m_moveTween.m_value * dt);
    if (m_moveTween.IsDone()) {
        DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
        m_state.SetState(kGuardState_SpinDash);
    }
}

void GuardEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_actionTime += dt;
    if (m_dodgeCooldown > 0.0f) m_dodgeCooldown -= dt;
    if (m_spinDashCooldown > 0.0f) m_spinDashCooldown -= dt;
    const int32 state = m_state.GetState();
    const f32 time = m_state.GetTimeInState();
    const bool village = m_variant == kGuardVariant_BattleVillage;
    switch (state) {
        case kGuardState_Idle: CheckFalling(kGuardState_Fall); break;
        case kState_Death: UpdateDeath(time); break;
        case kGuardState_Fall: UpdateFall(); break;
        case kGuardState_Hop:
        case kGuardState_HighJump: UpdateJump(); break;
        case kGuardState_Crouch:
        case kGuardState_PlungeRise:
            if (state == kGuardState_PlungeRise && time > 0.3f) m_combat.SetAttackEnabled(true);
            ScriptedMove();
            if (m_moveTween.IsDone())
                m_state.SetState(state == kGuardState_Crouch ? kGuardState_HighJump : kGuardState_Plunge);
            break;
        case kGuardState_EnterWait: UpdateEnterWait(); break;
        case kGuardState_EnterLeap:
            if (m_dialogueKey) PlayerUtil::SetInputEnabledAllActive(false);
            CheckFalling(kGuardState_EnterLand);
            break;
        case kGuardState_EnterLand: UpdateEnterLand(); break;
        case kGuardState_Hurt: UpdateHurt(time); break;
        case kGuardState_Dodge: UpdateDodge(); break;
        case kGuardState_HazardReady: UpdateHazardReady(); break;
        case kGuardState_HazardRetreat: UpdateHazardWalk(true); break;
        case kGuardState_HazardAdvance: UpdateHazardWalk(false); break;
        case kGuardState_Ready: UpdateReady(); break;
        case kGuardState_AirSwing: UpdateAirSwing(); break;
        case kGuardState_Plunge: UpdatePlunge(village); break;
        case kGuardState_SpinWindup: UpdateSpinWindup(dt, village); break;
        case kGuardState_SpinDash: UpdateSpinDash(); break;
        case kGuardState_Advance: UpdateAdvance(); break;
        case kGuardState_StepForward:
            FaceTarget(0.0f);
            if (m_pBody) m_pBody->AddMovementX(ApplyFacing(m_walkSpeed * 0.5f));
            if (TryCelebrate() || TryDodge()) break;
            if (m_actionTime > m_stepDuration || NoGroundAhead()) m_state.SetState(kGuardState_Ready);
            break;
        case kGuardState_Retreat: UpdateRetreat(); break;
        case kGuardState_StepBack:
            FaceTarget(0.0f);
            if (m_pBody) m_pBody->AddMovementX(ApplyFacing(-m_walkSpeed * 0.5f));
            if (TryDodge()) break;
            if (m_actionTime > m_stepDuration || NoGroundBehind()) m_state.SetState(kGuardState_Ready);
            break;
        case kGuardState_Celebrate:
            if (!AreAllPlayersPassing() && time > 2.0f) m_state.SetState(kGuardState_Ready);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void GuardEnemy::UpdateReady() {
    const f32 time = m_state.GetTimeInState();
    const int32 previous = m_state.GetPreviousState();
    const bool hopReady =
        (previous == kGuardState_Retreat && time > 0.25f) || previous == kGuardState_Advance || time >= 0.7f;
    const bool locked = IsLocked();
    if (m_dialogueKey && DialogueManager::GetInstance().IsFinished()) {
        if (locked && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_ArmoryBattle);
        PlayerUtil::SetInputEnabledAllActive(true);
    }
    FaceTarget(0.0f);
    if (!locked && !TryCelebrate() && !TryDodge()) {
        if (SpinDashReady()) {
            m_state.SetState(kGuardState_SpinWindup);
        } else if (hopReady && IsTargetInRangeX(kHopRange, false) && HasAbility(kGuardAbility_Hop)) {
            m_state.SetState(kGuardState_Hop);
        } else if (time >= 0.8f && IsTargetInRangeX(kHighJumpRange, false) && HasAbility(kGuardAbility_HighJump)) {
            m_state.SetState(kGuardState_HighJump);
        } else if (time >= 0.5f) {
            if (IsTargetInRangeX(kStepRange, false)) {
                m_state.SetState(kGuardState_Retreat);
            } else if (!IsTargetInRangeX(kFarRange, false)) {
                m_state.SetState(kGuardState_Advance);
            } else if (time >= m_stepDuration) {
                m_state.SetState(tbRandom::Next() % 4 == 0 ? kGuardState_StepBack : kGuardState_StepForward);
            }
        }
    }
    CheckFalling(kGuardState_Fall);
}

void GuardEnemy::UpdateAdvance() {
    FaceTarget(0.0f);
    if (!IsTargetInRangeX(kFarRange, false)) m_actionTime = 0.0f;
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(m_walkSpeed));
    bool done = false;
    if (IsCinemaEnding() && m_spinDashCooldown < 0.0f && HasAbility(kGuardAbility_SpinDash) &&
        m_state.GetTimeInState() > 3.0f) {
        m_state.SetState(kGuardState_SpinWindup);
        done = true;
    }
    if (!done && !TryCelebrate() && !TryDodge()) {
        const bool wall = IsTouchingWallAhead();
        if (m_actionTime > m_stepDuration || wall || IsTargetInRangeX(kStepRange, false)) {
            if (wall) m_wallBump = 2;
            const uint32 r = tbRandom::Next() % 10;
            if (r < 2) {
                m_state.SetState(kGuardState_Ready);
            } else if (SpinDashReady()) {
                m_state.SetState(kGuardState_SpinWindup);
            } else {
                StartJump();
            }
        }
    }
    CheckFalling(kGuardState_Fall);
    if (NoGroundAhead() && !m_state.IsStatePending()) m_state.SetState(kGuardState_Ready);
}

void GuardEnemy::UpdateRetreat() {
    FaceTarget(0.0f);
    if (IsTargetInRangeX(kStepRange, false)) m_actionTime = 0.0f;
    const f32 time = m_state.GetTimeInState();
    if (IsPastScreenEdge(ApplyFacing(-1.0f), 0.0f) || (NoGroundBehind() && time > 0.1f)) {
        m_dodgeWallState = 2;
        m_state.SetState(kGuardState_Ready);
    }
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(-m_walkSpeed));
    if (!TryCelebrate() && !TryDodge()) {
        if (time > 1.0f && IsTargetInRangeX(12.4f, false)) {
            m_state.SetState(kGuardState_Dodge);
        } else if (m_actionTime > m_stepDuration || IsLeavingCameraBounds(ApplyFacing(-1.0f)) ||
                   (m_pBody && m_pBody->IsTouchingWall(!IsFacingLeft()))) {
            const uint32 r = tbRandom::Next() % 10;
            if (r < 2) {
                m_state.SetState(kGuardState_Ready);
            } else if (SpinDashReady()) {
                m_state.SetState(kGuardState_SpinWindup);
            } else {
                StartJump();
            }
        }
    }
    CheckFalling(kGuardState_Fall);
}

void GuardEnemy::UpdateDodge() {
    f32 dx = ApplyFacing(m_dodgeWallState == 2 ? -5.0f : -14.0f);
    if (IsLeavingCameraBounds(dx)) {
        dx = 0.0f;
    } else if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv())) {
        const tbVector3 centre = GetPosition() + ApplyFacingToVector(tbVector3(-0.2f, -0.2f, -0.2f));
        const tbShape box(centre, kGuardEnemyHalfSize.x, kGuardEnemyHalfSize.y, kGuardEnemyHalfSize.z);
        if (world->QueryShape(box, kPhysCategory_Ladder, 0, false, 0)) dx = 0.0f;
    }
    if (m_pBody) m_pBody->AddMovementX(dx);
    // The body still stands where the hop started until the physics has moved it once.
    if (!IsOnGround() || m_state.GetUpdateCount() <= 1) return;
    const bool blocked = m_pBody && m_pBody->IsBlockedHorizontally(dx);
    if (blocked) {
        m_dodgeWallState = m_dodgeWallState == 2 ? 3 : 2;
    } else {
        m_dodgeWallState = 1;
    }
    const bool near = GetTarget() && (GetTargetPosition() - GetPosition()).Length() < kDodgeAgainRange;
    if (near && m_variant != kGuardVariant_BattleVillage) {
        m_state.SetState(kGuardState_Dodge, true);
    } else {
        m_combat.SetAttackEnabled(true);
        m_dodgeCooldown = 0.4f;
        m_state.SetState(kGuardState_Ready);
    }
}

void GuardEnemy::UpdateHazardAggro(f32 dt) {
    if (IsTargetInRangeY(6.4f)) {
        m_hazardAggro += dt;
    } else if (m_hazardAggro > 0.0f) {
        m_hazardAggro -= 0.3f * dt;
    }
}

void GuardEnemy::UpdateHazardReady() {
    const f32 dt = m_state.GetDeltaTime();
    FaceTarget(0.0f);
    if (!IsFightOn()) m_state.SetState(kGuardState_HazardReady, true);
    const gkEnvPlayer* target = GetTarget();
    const bool canAct = !(target && target->IsComputerControlled());
    UpdateHazardAggro(dt);
    const f32 time = m_state.GetTimeInState();
    const bool charged = m_hazardAggro > 1.8f && m_walkFinished && canAct;
    if (SpinDashReady() && charged) {
        m_hazardAggro = 0.0f;
        m_walkFinished = false;
        m_state.SetState(kGuardState_SpinWindup);
    } else if (time >= 0.8f && IsTargetInRangeX(kHighJumpRange, false) && HasAbility(kGuardAbility_HighJump) &&
               charged) {
        m_hazardAggro = 0.0f;
        m_walkFinished = false;
        m_state.SetState(kGuardState_HighJump);
    } else if (time >= 0.5f) {
        if (IsTargetInRangeX(kStepRange, false) && canAct) {
            if (!NoGroundBehind()) m_state.SetState(kGuardState_HazardRetreat);
        } else if (!IsTargetInRangeX(kFarRange, false)) {
            if (!NoGroundAhead()) m_state.SetState(kGuardState_HazardAdvance);
        } else if (time >= m_stepDuration) {
            if (tbRandom::Next() % 4 == 0) {
                if (!NoGroundBehind()) m_state.SetState(kGuardState_StepBack);
            } else if (!NoGroundAhead()) {
                m_state.SetState(kGuardState_StepForward);
            }
        }
    }
}

void GuardEnemy::UpdateHazardWalk(bool retreat) {
    UpdateHazardAggro(m_state.GetDeltaTime());
    const bool edge = retreat ? NoGroundBehind() : NoGroundAhead();
    if (edge && m_state.GetTimeInState() > 0.1f) {
        m_walkFinished = true;
        m_state.SetState(kGuardState_Ready);
        return;
    }
    m_walkFinished = false;
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(retreat ? -m_walkSpeed : m_walkSpeed));
}

void GuardEnemy::UpdateJump() {
    const int32 state = m_state.GetState();
    const f32 time = m_state.GetTimeInState();
    const bool village = m_variant == kGuardVariant_BattleVillage;
    if (village && time > 0.3f) m_combat.SetAttackEnabled(true);
    DriveJump();
    const tbVector3 v = GetVelocity();
    if (m_pBody && m_pBody->IsTouchingCeiling() && v.y > 19.0f) SetVelocityY(19.0f);
    if (state == kGuardState_Hop && time < 0.1f && m_waterListener && m_waterListener->IsInWater()) {
        SetVelocity(tbVector3(0.0f, 26.0f, 0.0f));
    }
    if (GetVelocity().y <= -10.0f) m_state.SetState(kGuardState_Fall);
    TryAirAttack();
    if (IsOnGround() && time > 0.15f) {
        if (IsTouchingWallAhead()) m_wallBump = 2;
        m_dodgeCooldown = 0.25f;
        m_state.SetState(kGuardState_Ready);
    }
    if (village && m_state.IsStatePending()) m_combat.SetAttackEnabled(true);
}

void GuardEnemy::UpdateFall() {
    if (m_jumpDirection != 0.0f && m_pBody) {
        m_pBody->AddMovementX(m_jumpDirection > 0.0f ? kJumpDrive : -kJumpDrive);
        if (IsTouchingWallAhead()) {
            m_wallBump = 2;
            m_jumpDirection = 0.0f;
        }
    }
    const f32 limit = (m_waterListener && m_waterListener->IsInWater()) ? kWaterFallLimit : kFallLimit;
    if (GetVelocity().y < limit) SetVelocityY(limit);
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        if (IsTouchingWallAhead()) m_wallBump = 2;
        m_dodgeCooldown = 0.25f;
        m_state.SetState(kGuardState_Ready);
    } else {
        TryAirAttack();
    }
}

void GuardEnemy::UpdateSpinDash() {
    const f32 dt = m_state.GetDeltaTime();
    const bool village = m_variant == kGuardVariant_BattleVillage;
    const f32 k = village ? 0.15f : 0.0f;
    if (!village) SetSpin(m_spinAngle + dt);
    const bool ledge = village && TestCollisionAhead(0.3f, 0.0f);
    if (!IsLeavingCameraBounds(ApplyFacing(1.0f)) && !ledge && m_pBody) {
        m_pBody->AddMovementX(ApplyFacing(64.0f * (1.0f - m_state.GetProgress(0.5f - k, 0.0f))));
    }
    const f32 time = m_state.GetTimeInState();
    if (m_state.PassedTime(0.4f - k) && m_trail) m_trail->StartTimer(kTrailFadeTime);
    if (time < 0.5f - k) {
        m_sparkTimer -= dt;
        if (m_sparkTimer <= 0.0f) {
            DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition(), ApplyFacing(-1.0f), 0.0f, 0.0f, 1.0f / 3.0f);
            m_sparkTimer = 1.0f / 30.0f;
        }
    }
    if (GetTarget() && std::fabs(GetTargetPosition().x - GetPosition().x) <= kDashSwingReach && m_pAnim &&
        !m_pAnim->IsPlaying("jumpAttackSwing")) {
        if (m_trail) m_trail->PlayAnim("jumpAttackSwing");
        m_pAnim->PlaySequence("jumpAttackSwing", 1, 1.0f, false);
        PlaySound(kGuardEnemySound_Swipe);
    }
    if (time >= 0.7f - k) m_state.SetState(kGuardState_Fall);
}

void GuardEnemy::UpdateEnterLand() {
    const tbVector3 at = GetPosition();
    if (std::fabs(m_homePosition.x - at.x) < kGuardEnemyTile && std::fabs(m_homePosition.y - at.y) < kGuardEnemyTile &&
        m_pBody) {
        m_pBody->SetCollisionFilter(kGuardEnemyCategory, kGuardEnemyMask);
    }
    bool landed = false;
    if (!m_dialogueKey) {
        if (IsBelowCameraBounds()) {
            m_state.SetState(kState_Death);
        } else if (IsOnGround()) {
            m_dodgeCooldown = 0.25f;
            SetVelocity(tbVector3());
            m_state.SetState(kGuardState_Ready);
            landed = true;
        }
    } else {
        PlayerUtil::SetInputEnabledAllActive(false);
        if (IsOnGround()) {
            DialogueManager::GetInstance().ShowDialogue(m_dialogueKey, true, false);
            SetVelocity(tbVector3());
            m_state.SetState(kGuardState_Ready);
            landed = true;
        }
    }
    if (landed) {
        FaceDirection(m_spawnScale.x);
        if (GetSpawnPoint()) GetSpawnPoint()->SetPersistMode(kPersist_Entered);
    }
}

void GuardEnemy::OnExitState() {
    // The component has switched already: the state left is the previous one.
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    const bool village = m_variant == kGuardVariant_BattleVillage;
    switch (left) {
        case kGuardState_EnterLand:
            if (m_pAnim) m_pAnim->SetOffset(kGuardEnemySpriteOffset);
            break;
        case kGuardState_Dodge: m_combat.SetAttackEnabled(true); break;
        case kGuardState_Ready:
            if (next == kGuardState_Dodge)
                m_wallBump = 0;
            else
                m_dodgeWallState = 0;
            break;
        case kGuardState_Hop:
        case kGuardState_Crouch:
        case kGuardState_PlungeRise: SetGravity(kGuardEnemyGravity); break;
        case kGuardState_SpinWindup:
        case kGuardState_SpinDash:
            if (left == kGuardState_SpinWindup && next == kGuardState_SpinDash) break;
            SetSpin(0.0f);
            SetGravity(kGuardEnemyGravity);
            if (village) m_combat.SetAttackEnabled(true);
            m_spinDashCooldown = village ? 10.0f : 5.0f;
            if (m_trail) m_trail->SetEnabled(false);
            break;
        default: break;
    }
    m_combat.SetAttackMask(1);
    SetTouchAttack(false);
    if (village) m_combat.GetAttackData().AddFlags(0x400, 0);
    EnemyEntity::OnExitState();
}
