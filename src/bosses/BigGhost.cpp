#include "bosses/BigGhost.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "bosses/BossRetry.h"
#include "enemies/DevedidBit.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/ParticlePresets.h"
#include "effects/SparkleEffect.h"
#include "enemies/GhostEncroacher.h"
#include "enemies/GhostOrbChain.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/GhostOrb.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kBigGhostTile = 1.6f;
constexpr f32 kBigGhostSpriteZ = -0.5f, kBigGhostSpawnRaise = 2.2f;
constexpr uint32 kBigGhostFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
constexpr f32 kBigGhostHealth = 20.0f, kBigGhostCoopHealth = 26.0f, kBigGhostVariantHealth = 14.0f,
              kBigGhostDecoyHealth = 1.0f;
/// The reaper's and king's ghost is the weaker variant, save on a challenge screen, where it
/// takes the first campaign's health.
constexpr BossEntity::DefTable kGhostDefs = {{kBigGhostHealth, kBigGhostCoopHealth, BigGhost::kPalette, 0},
                                             {kBigGhostHealth, kBigGhostCoopHealth, BigGhost::kPalette, 0},
                                             {kBigGhostVariantHealth, kBigGhostVariantHealth, BigGhost::kPalette, 1},
                                             {kBigGhostVariantHealth, kBigGhostVariantHealth, BigGhost::kPalette, 1}};
constexpr int32 kPathMode = 2;
/// The spawn point's kept value that the fight start sets (through BossRetry) and a retry reads.
constexpr uint32 kKeptFightMarker = 0;
constexpr int32 kLadderPlayerState = 33;
constexpr int32 kBigGhostNpcType = 90;
constexpr int32 kOrbChainType = 401, kMaxOrbChains = 50;
constexpr int32 kGhostOrbType = 175, kMaxGhostOrbs = 8;

// BigGhostSound and music events.
enum BigGhostSound : int32 {
    kBigGhostSound_Appear = 95,          // "EFFECT_BIGGHOST_APPEAR"
    kBigGhostSound_Disappear = 96,       // "EFFECT_BIGGHOST_DISAPPEAR"
    kBigGhostSound_Form = 97,            // "EFFECT_BIGGHOST_FORM"
    kBigGhostSound_Gather = 141,         // "EFFECT_BUBBLEDRAGON_DIE"
    kBigGhostSound_DoorSlide = 195,      // "EFFECT_ENEMY_BOSS_DOOR_SLIDE"
    kBigGhostSound_DoorLock = 196,       // "EFFECT_ENEMY_BOSS_DOOR_LOCK"
    kBigGhostSound_ExplodeMedium = 200,  // "EFFECT_EXPLODE_MEDIUM"
    kBigGhostSound_ExplodeLarge = 201,   // "EFFECT_EXPLODE_LARGE"
    kBigGhostSound_Slam = 346,           // "EFFECT_VEZADIZIVAV_SLAM"
    kBigGhostSound_Die = 843,            // "EFFECT_M_BOSS_BOSS_GHOST_DIE"
};
enum Music : int32 { kMusic_GhostBoss = 27, kMusic_Village = 60 };

// Movement.
const tbVector3 kSteerSpeed(2.4f, 2.5f, 0.0f);
constexpr f32 kBigGhostChaseFactor = 1.3f, kBigGhostDecoyCreep = 0.5f, kBigGhostDashSpeed = 20.0f;
constexpr f32 kLegShrink = 0.18f;
constexpr f32 kBobTime = 2.25f, kDriftLegTime = 4.0f, kBobLegY = 1.25f, kDriftLegY = 1.5f;
constexpr f32 kBobRise = 0.4f, kDriftHigh = 10.4f, kDriftLow = 6.4f, kSwoopReach = 6.4f, kSwoopPull = 3.2f;
constexpr f32 kDriftInset = 1.6f, kSwoopInset = 3.2f;
constexpr f32 kGhostTurnDelay = 0.4f, kDiagonalHold = 0.8f, kSteerRamp = 2.0f, kCommandHeight = 6.4f;
constexpr f32 kRiseHeight = 4.8f, kQuadrantInset = 4.0f;

// Times of the fight states (seconds).
constexpr f32 kBigGhostHoverWait = 1.0f, kBigGhostRiseTime = 1.5f, kBigGhostRiseJitterDelay = 0.25f,
              kBigGhostSwoopTime = 6.5f;
constexpr f32 kBigGhostCommandTime = 11.0f, kBigGhostKnockPush = 0.25f, kBigGhostKnockFaded = 1.5f;
constexpr f32 kSplitHide = 0.75f, kSplitFadeTime = 1.1f, kSplitShow = 1.0f, kDecoyChaseDelay = 1.0f;
constexpr f32 kDashHide = 0.3f, kDashFadeTime = 0.5f, kDashShow = 0.7f, kDashAppear = 0.8f, kDashTime = 1.0f;
constexpr f32 kDispelTime = 0.8f, kDispelShiver = 0.2f;
constexpr f32 kBigGhostHitImmunity = 0.1f, kBigGhostBlinkFast = 1.0f / 60.0f, kBigGhostBlinkSlow = 1.0f / 30.0f;
constexpr f32 kBigGhostShakeMagnitude = 40.0f, kBigGhostShakeTime = 0.6f, kBigGhostJitterScale = 0.08f;
constexpr f32 kSummonDelay = 0.35f;

// The encounter.
constexpr f32 kGatherRadius = 15.0f, kGatherInner = 0.75f, kGatherStream = 0.2f, kGatherStreamEnd = 3.5f;
constexpr f32 kGatherFormSound = 1.0f, kGatherTime = 4.0f, kGatherDelay = 0.2f;
constexpr f32 kBigGhostFormTime = 1.0f, kBigGhostRevealHealthBar = 0.5f, kBigGhostRevealTime = 2.4f;
/// The health bar's rate as the bar is bound and once the fight is on.
constexpr f32 kBindingRate = 0.4f, kFightRate = 1.0f;
constexpr f32 kBigGhostDeathTime = 3.0f, kBigGhostDeathSpeed = 6.0f, kBigGhostDeathFlashTime = 10000.0f;
constexpr f32 kBigGhostPaletteStart = 2.0f, kBigGhostPaletteStepTime = 0.4f, kBigGhostDefeatTime = 10.6f;
constexpr int32 kPaletteFirst = 112, kPaletteSteps = 4;
constexpr f32 kOutroPlaceTime = 0.2f;
constexpr f32 kDoorSlideEnd = -8.0f, kDoorSlideSpeed = 20.0f, kDoorSlideDelay = 1.2f;
constexpr f32 kIntroDialogueTime = 1.2f, kIntroFaceTime = 1.8f, kEdgeWalk = 7.2f;
constexpr f32 kSkullThreshold = 0.4f, kSwingRearm = 0.001f;

/// The orb-chain swing by health: below each fraction its value (the last row is the rest).
struct SwingRow {
    f32 below;
    f32 value;
};
constexpr SwingRow kSwingRows[] = {{0.2f, 2.0f}, {0.3f, 1.5f}, {0.4f, 1.0f}, {0.5f, 0.8f}, {0.6f, 0.5f}};
constexpr f32 kSwingRest = 0.6f;

constexpr const char* kBigGhostPaletteLayers[] = {"PF",        "PF_BG",   "PF_ROOM_6", "PF_BG_6",
                                                  "PF_ROOM_5", "PF_BG_5", "PF_ROOM_4", "PF_BG_4"};

/// The index of a named layer, -1 (and nothing to switch) when the level has none of that name.
int32 FindLayer(tbLayerManager* layers, const char* name) { return layers ? layers->GetLayerIndex(name) : -1; }

void ShowLayer(tbLayerManager* layers, const char* name, bool visible) {
    const int32 index = FindLayer(layers, name);
    if (index >= 0) layers->SetLayerVisible(index, visible);
}

}  // namespace

bool BigGhost::IsArmed() { return g_saveSlot.AllProgressBitsSet(); }

bool BigGhost::IsRoomCleared() { return g_saveSlot.AreFirstGhostRoomsCleared(); }

f32 BigGhost::SwingValueFor(f32 healthFraction) {
    for (const SwingRow& row : kSwingRows) {
        if (healthFraction < row.below) return row.value;
    }
    return kSwingRest;
}

BigGhost::BigGhost(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, BigGhost* owner)
    : BossEntity(env, spawnPoint, position, kGhostDefs), m_owner(owner), m_isDecoy(owner != nullptr),
      m_animBaseOffset(0.0f, 0.0f, kBigGhostSpriteZ) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    if (spawnPoint && !IsAltCampaign()) SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kState_Dormant);

    tbAnimComponent* anim = MakeSprite(kBundle, m_animBaseOffset);
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    f32 health = challenge ? (PlayerUtil::IsCoop() ? kGhostDefs[0].coopHealth : kGhostDefs[0].health) : GetBossHealth();
    if (m_isDecoy) health = kBigGhostDecoyHealth;
    m_combat.Init(env, anim, health, 2, 1);
    SetTouchAttack(true);

    SetPosition(position + tbVector3(0.0f, kBigGhostSpawnRaise, 0.0f));
    FaceTarget(0.0f);
    AddEnemyFlags(kBigGhostFlags);
    m_swingSpeed = -10.0f;
    InitPhysics();

    if (spawnPoint) {
        EntitySplineParams params;
        params.m_loopMode = kPathMode;
        m_splineComponent = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_splineComponent) AddComponent(m_splineComponent, true);
    }
    m_home = GetPosition();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetBoundsAtPoint(m_room, m_home, true);
    m_roomCentre = m_room.GetCenterRef();
    m_moveMode = m_lastMoveMode = kMove_Bob;
    m_restartMove = true;
    m_legToggle = false;
    m_legDuration = 1.0f;

    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);

    // The lower of two stacked ghosts plugs the shaft above it when the fight starts.
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawnPoint && spawns) {
        tbSpawnPoint* ghosts[2] = {};
        const uint8 found = spawns->FindSpawnPointsOfType(ghosts, 2, kTypeKey);
        for (uint8 i = 0; i < found; ++i) {
            if (ghosts[i] && ghosts[i] != spawnPoint && ghosts[i]->GetPosition().y > spawnPoint->GetPosition().y) {
                m_isLowerGhost = true;
            }
        }
    }

    // The room's doors stand open until the encounter seals it; the level draws them all the same.
    if (spawnPoint && screen) ShowLayer(screen->GetLayerManager(0), "ghostDoors", false);

    anim->PlaySequence("idle", -1, 1.0f);
    Hide();
    m_lastPosition = GetPosition();
    if (m_isDecoy) {
        m_fightStarted = true;
        m_state.SetState(kState_Split);
    }
}

BigGhost::~BigGhost() {
    // A restart in the middle of the fade must not leak the fades still held.
    DeleteFades();
    if (m_deathParticles) {
        RemoveComponent(m_deathParticles);
        delete m_deathParticles;
    }
    RemoveComponent(&m_deathFlash);
}

void BigGhost::DeleteFades() {
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
}

BigGhost* BigGhost::GetDecoy(int32 index) const { return static_cast<BigGhost*>(m_decoys[index].Get()); }

GhostEncroacher* BigGhost::GetEncroacher(int32 index) const {
    return static_cast<GhostEncroacher*>(m_encroachers[index].Get());
}

bool BigGhost::HasPath() const { return m_splineComponent && m_splineComponent->GetSpline(); }

void BigGhost::SetSpriteVisible(bool visible) {
    if (m_pAnim) m_pAnim->SetVisible(visible);
}

tbVector3 BigGhost::DirectionToTarget() {
    if (!GetTarget()) return tbVector3();
    tbVector3 d = GetTargetPosition() - GetPosition();
    d.z = 0.0f;
    if (d.LengthSquared() <= 0.0f) return tbVector3();
    tbVector3 out;
    tbVector3::Normalize(d, out);
    return out;
}

void BigGhost::ShakeCamera(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

tbVector3 BigGhost::GetRandomQuadrantPoint(int32 quadrant) const {
    if (quadrant < 0 || quadrant > 3) return GetPosition();
    const tbVector3 lo = m_room.GetMin(), hi = m_room.GetMax(), c = m_roomCentre;
    // Drawn x first, then y, so that a seed gives the same point whatever the compiler.
    const bool right = quadrant == 1 || quadrant == 3, upper = quadrant < 2;
    const f32 x = right ? tbRandom::Range(c.x, hi.x - kQuadrantInset) : tbRandom::Range(lo.x + kQuadrantInset, c.x);
    const f32 y = upper ? tbRandom::Range(c.y, hi.y - kQuadrantInset) : tbRandom::Range(lo.y + kQuadrantInset, c.y);
    return tbVector3(x, y, 0.0f);
}

// --- Hits -------------------------------------------------------------------------------------

uint32 BigGhost::GetHitFlags(const AttackData& attack) {
    if (m_dying || m_hitImmunity > 0.0f || !m_fightStarted) return 0;
    if (attack.HasFlags(kHitFlag_Ghostly)) return kAnswer_Damage;
    return m_isDecoy ? kAnswer_Special : 0;
}

void BigGhost::PrepareHit(AttackData& attack) {
    if (attack.GetDamage() < 1000.0f) attack.SetDamage(1.0f);
}

void BigGhost::OnDamaged(const AttackData& attack) {
    m_hitImmunity = kBigGhostHitImmunity;
    ++m_hitCount;
    m_hitThisFrame = true;
    BossEntity::OnDamaged(attack);
    if (IsAltCampaign() && !m_isDecoy && m_combat.GetHealthFraction() <= 0.5f) m_swingTimer = kSwingRearm;
}

void BigGhost::OnSpecialHit(const AttackData& attack) {
    const tbVector3 away = GetPosition() - attack.GetOrigin();
    m_knockVelocity = tbVector3(away.x, away.y, 0.0f) * f32(3 + int32(tbRandom::Next() % 2));
    FaceTowardX(attack.GetOrigin().x);
    m_state.SetState(kState_Knocked);
}

void BigGhost::OnKilled(const AttackData& attack) {
    if (m_isDecoy) {
        m_state.SetState(kState_Dispelled);
        return;
    }
    if (m_dying) return;
    if (attack.IsFromPlayer()) m_iLastAttacker = attack.GetPlayerIndex();
    RecordKill();
    m_state.SetState(kState_Dying);
}

// --- Movement ---------------------------------------------------------------------------------

void BigGhost::StartLegX() {
    const tbVector3 p = GetPosition();
    m_moveStart.x = p.x;
    switch (m_moveMode) {
        case kMove_Bob: m_moveTarget.x = p.x; break;
        case kMove_Rise: break;  // the rise set its target on entry
        default: {
            const f32 inset = m_moveMode == kMove_Drift ? kDriftInset : kSwoopInset;
            m_moveTarget.x = m_roomCentre.x > p.x ? m_room.GetMax().x - inset : m_room.GetMin().x + inset;
            break;
        }
    }
    m_moveTweenX.m_begin = 0.0f;
    m_moveTweenX.m_change = 1.0f;
    switch (m_moveMode) {
        case kMove_Bob: m_moveTweenX.Start(kTweenCurve_InOutQuad, kBobTime); break;
        case kMove_Drift: m_moveTweenX.Start(kTweenCurve_InOutQuad, kDriftLegTime); break;
        case kMove_Rise: m_moveTweenX.Start(kTweenCurve_InOutQuad, m_legDuration); break;
        default: m_moveTweenX.Start(kTweenCurve_InOutSine, m_legDuration); break;
    }
}

void BigGhost::StartLegY(bool firstLeg) {
    const tbVector3 p = GetPosition();
    m_moveStart.y = p.y;
    const f32 c = m_roomCentre.y;
    m_moveTweenY.m_begin = 0.0f;
    m_moveTweenY.m_change = 1.0f;
    switch (m_moveMode) {
        case kMove_Bob:
            m_moveTarget.y = m_legToggle ? p.y + kBobRise : p.y - kBobRise;
            m_moveTweenY.Start(kTweenCurve_InOutSine, kBobLegY);
            m_legToggle = !m_legToggle;
            break;
        case kMove_Drift:
            m_moveTarget.y = m_legToggle ? c + kDriftHigh : c + kDriftLow;
            m_moveTweenY.Start(kTweenCurve_InOutSine, kDriftLegY);
            m_legToggle = !m_legToggle;
            break;
        case kMove_Rise: m_moveTweenY.Start(kTweenCurve_InOutQuad, m_legDuration); break;
        default: {
            m_moveTarget.y = m_legToggle ? c + kSwoopReach : c - kSwoopReach;
            const bool pulled = !firstLeg && std::fabs(p.y - c) > kSwoopPull;
            if (pulled) m_moveTarget.y = c;
            m_moveTweenY.Start(pulled ? kTweenCurve_InCubic : kTweenCurve_OutCubic, m_legDuration * 0.5f);
            break;
        }
    }
}

void BigGhost::UpdateHover() {
    FaceTarget(0.0f);
    m_moveStart.z = GetPosition().z;
    if (m_restartMove || m_moveMode != m_lastMoveMode) {
        m_legToggle = false;
        StartLegX();
        StartLegY(true);
        m_restartMove = false;
    }
    if (m_moveTweenX.m_progress == 1.0f) {
        m_legDuration -= kLegShrink;
        StartLegX();
        if (m_moveMode == kMove_Swoop) {
            m_legToggle = !m_legToggle;
            StartLegY(true);
        }
    }
    if (m_moveTweenY.m_progress == 1.0f) StartLegY(false);
    tbVector3 p = GetPosition();
    p.x = m_moveStart.x + (m_moveTarget.x - m_moveStart.x) * m_moveTweenX.m_value;
    p.y = m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * m_moveTweenY.m_value;
    const f32 dt = GetDeltaTime();
    m_moveTweenX.Update(dt);
    m_moveTweenY.Update(dt);
    SetPosition(p);
    m_lastMoveMode = m_moveMode;
}

void BigGhost::Steer(const tbVector3& d, f32 dt, f32 ramp, f32 speedFactor) {
    const tbVector3 q(std::fabs(d.x) >= 0.5f ? (d.x > 0.0f ? 1.0f : -1.0f) : 0.0f,
                      std::fabs(d.y) >= 0.5f ? (d.y > 0.0f ? 1.0f : -1.0f) : 0.0f, d.z);
    const bool same = q.x == m_moveDirection.x && q.y == m_moveDirection.y && q.z == m_moveDirection.z;
    if (same) {
        if (m_moveDirection.x != 0.0f && m_moveDirection.y != 0.0f) {
            m_turnTimer += dt;
            if (m_turnTimer >= kDiagonalHold) {
                m_turnTimer = 0.0f;
                m_moveDirection.y = 0.0f;
            }
        }
    } else {
        m_turnTimer += dt;
        const bool none = m_moveDirection.x == 0.0f && m_moveDirection.y == 0.0f && m_moveDirection.z == 0.0f;
        if (m_turnTimer > kGhostTurnDelay || none) {
            m_moveDirection = q;
            m_turnTimer = 0.0f;
        }
    }
    m_velocity =
        tbVector3(m_moveDirection.x * kSteerSpeed.x, m_moveDirection.y * kSteerSpeed.y, 0.0f) * (ramp * speedFactor);
    if (m_velocity.x > 0.0f) {
        FaceRight();
    } else if (m_velocity.x < 0.0f) {
        FaceLeft();
    }
}

void BigGhost::UpdateBlink(f32 period) {
    m_blinkTimer -= m_state.GetDeltaTime();
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = period;
        if (m_pAnim) m_pAnim->ToggleVisible();
    }
}

void BigGhost::UpdateFade() {
    if (m_pAnim && m_pAnim->IsPlaying("phaseIntro") && m_pAnim->HasFinished("phaseIntro")) {
        m_pAnim->PlaySequence("phaseIdle", -1, 1.0f);
    }
}

void BigGhost::UpdateJitter(f32 dt) {
    m_shake.Update(dt);
    if (!m_pAnim) return;
    const tbVector3& o = m_shake.GetOffset();
    m_pAnim->SetOffset(m_animBaseOffset + tbVector3(o.x * kBigGhostJitterScale, o.y * kBigGhostJitterScale, 0.0f));
}

// --- Attacks ----------------------------------------------------------------------------------

void BigGhost::ChooseAttack() {
    const f32 wait = m_state.GetPreviousState() == kState_Swoop ? 0.0f : kBigGhostHoverWait;
    if (m_state.GetTimeInState() <= wait) return;
    m_driftTime = 6.0f;
    m_dashesLeft = 3 + int32(tbRandom::Next() % 2);
    if (tbRandom::Next() % 2 == 0 || m_attackCounter <= 3) m_driftTime = 10.0f;
    static constexpr int32 kCycle[] = {kState_Drift, kState_Rise, kState_DashFadeOut, kState_Summon,
                                       kState_SplitFadeOut};
    m_state.SetState(kCycle[m_attackCounter % 5]);
    ++m_attackCounter;
}

void BigGhost::Summon() {
    m_encroacherCount = 0;
    for (int32 i = 0; i < kEncroacherCount; ++i) {
        auto* ghost = new (std::nothrow) GhostEncroacher(GetEnv(), nullptr, GetPosition(), 0);
        if (!ghost) continue;
        ghost->SetCullMode(tbActor::kCull_Never);
        ghost->SetHomePoint(GetPosition());
        ghost->GetStateComponent().SetState(GhostEncroacher::kGhostState_Swarm);
        ghost->SetStartDelay(f32(i) * kSummonDelay);
        ghost->SetDropsOnDeath(false);
        GetEnv()->AddActor(ghost);
        m_encroachers[i].Set(ghost);
        ++m_encroacherCount;
    }
}

void BigGhost::Split() {
    if (m_isDecoy) return;
    int32 order[4] = {0, 1, 2, 3};
    for (int32 i = 0; i < 8; ++i) {
        const int32 a = int32(tbRandom::Next() % 4), b = int32(tbRandom::Next() % 4);
        if (a != b) std::swap(order[a], order[b]);
    }
    const f32 z = GetPosition().z;
    for (int32 i = 0; i < kDecoyCount; ++i) {
        tbVector3 at = GetRandomQuadrantPoint(order[i]);
        at.z = z;
        auto* decoy = new (std::nothrow) BigGhost(GetEnv(), nullptr, at, this);
        if (!decoy) continue;
        GetEnv()->AddActor(decoy);
        m_decoys[i].Set(decoy);
    }
    tbVector3 at = GetRandomQuadrantPoint(order[2]);
    at.z = z;
    SetPosition(at);
}

void BigGhost::UpdateDecoys() {
    FaceTarget(0.0f);
    for (tbActorRef& slot : m_decoys) {
        auto* decoy = static_cast<BigGhost*>(slot.Get());
        if (decoy && decoy->GetState() == kState_Dispelled) slot.Set(nullptr);
    }
    if (m_hitThisFrame) {
        for (tbActorRef& slot : m_decoys) {
            auto* decoy = static_cast<BigGhost*>(slot.Get());
            if (decoy && decoy->GetState() != kState_Dispelled) decoy->GetStateComponent().SetState(kState_Dispelled);
            slot.Set(nullptr);
        }
        m_state.SetState(kState_Hover);
    } else if (!m_decoys[0] && !m_decoys[1]) {
        m_state.SetState(kState_Hover);
    }
}

void BigGhost::ClearEncroachers(bool remove) {
    for (tbActorRef& slot : m_encroachers) {
        auto* ghost = static_cast<GhostEncroacher*>(slot.Get());
        if (ghost) {
            if (remove) {
                ghost->SetFlag(kFlag_DestroyPending);
            } else {
                ghost->GetStateComponent().SetState(GhostEncroacher::kGhostState_Dismiss);
            }
        }
        slot.Set(nullptr);
    }
    m_encroacherCount = 0;
}

// --- The encounter's pieces -------------------------------------------------------------------

void BigGhost::SetGhostDoorsClosed(bool closeDoors, bool skipWalls) {
    gkEnv* screen = Screen();
    if (!screen) return;
    if (closeDoors) {
        if (tbLayerManager* layers = screen->GetLayerManager(0)) {
            ShowLayer(layers, "ghostDoors", true);
            ShowLayer(layers, "LADDER", false);
        }
        tbLevel* level = screen->GetLevel();
        const int32 index = level ? level->FindLayerIndex("ladder") : -1;
        if (index < 0) {
            static bool s_logged = false;
            tbLogOnce(s_logged, "BigGhost: the level has no collision layer \"ladder\"; the shaft stays open\n");
        } else {
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
            for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
                if (!bodies[i]) continue;
                bodies[i]->SetCollisionFilter(0, 0);
                bodies[i]->Update(0.1f);
            }
        }
    }
    // The walls and the plug are level bodies: a screen without a loaded level has none.
    if (skipWalls || !screen->GetLevel() || screen->GetLevel()->GetCollisionLayerCount() == 0) return;
    screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 0.0f, 0.0f, 0);
    screen->AddScreenWallsAt(gkEnv::kWall_Bottom, 0.0f, kBigGhostTile, 0.0f, 0);
    // Every first visit closes the doors twice (entry and reveal): one plug is enough, and a
    // second would orphan the first, which the outro could then never take away.
    if (m_isLowerGhost && !m_doorBlocker.IsValid() && screen->GetLevel()) {
        const tbVector3 lo = m_room.GetMin(), hi = m_room.GetMax();
        tbShape box;
        box.SetCenter(tbVector3(lo.x + 7.2f, hi.y - 2.4f, 0.0f));
        box.SetHalfExtents(tbVector3(0.8f, 2.4f, 1.0f));
        screen->GetLevel()->AddCollisionShape(&m_doorBlocker, box, 1);
    }
}

void BigGhost::ReopenLadder() {
    gkEnv* screen = Screen();
    tbLevel* level = screen ? screen->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex("ladder") : -1;
    if (index < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(kPhysCategory_Ladder, 0);
    }
}

void BigGhost::StopPlayers(bool enabled) { PlayerUtil::SetInputEnabledAllActive(enabled); }

void BigGhost::PlacePlayersAtNpc(const tbVector3& npc) {
    PlayerUtil::SetFlagsAllActive(0x200);
    PlayerUtil::SetPositionAllActive(npc.x - 3.2f, npc.y + 1.4f, npc.z, 1.5f, 0);
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetAllActiveIdle(false);
    PlayerUtil::FaceAllActiveRight();
    PlayerUtil::SetVisibleAllActive(true);
    PlayerUtil::SetFlagsAllActive(0x200);
    PlayerUtil::UpdateAllActive(0.0f);
}

void BigGhost::SpawnGatherGhost(int32 index, f32 spread, f32 delay, bool stored, bool stream) {
    const f32 a = f32(index) / 5.0f * kPi;
    const tbVector3 u(std::sin(a) * kBigGhostTile, std::cos(a) * kBigGhostTile, 0.0f);
    const tbVector3 start = GetPosition() + u * kGatherRadius;
    auto* ghost = new (std::nothrow) GhostEncroacher(GetEnv(), nullptr, start, 0);
    if (!ghost) return;
    ghost->SetPosition(start);
    ghost->SetFlight(start, GetPosition() + u * spread);
    ghost->SetFlyIn(true);
    ghost->SetCullMode(tbActor::kCull_Never);
    ghost->SetHomePoint(GetPosition());
    ghost->GetStateComponent().SetState(GhostEncroacher::kGhostState_Gather);
    if (stream) ghost->SetStreamFlag(true);
    ghost->SetStartDelay(delay);
    GetEnv()->AddActor(ghost);
    if (stored) {
        for (tbActorRef& slot : m_encroachers) {
            if (!slot) {
                slot.Set(ghost);
                ++m_encroacherCount;
                break;
            }
        }
    }
    ++m_spawnedCount;
}

void BigGhost::UpdateSlidingDoor(f32 dt) {
    gkEnv* screen = Screen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 door = FindLayer(layers, "PF_DOOR3");
    if (door >= 0) layers->SetLayerOffset(door, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
    if (m_doorOffset.y <= kDoorSlideEnd) return;
    m_doorOffset.y -= kDoorSlideSpeed * dt;
    if (m_doorOffset.y <= kDoorSlideEnd) {
        m_doorOffset.y = kDoorSlideEnd;
        if (m_sound) m_sound->Stop(kBigGhostSound_DoorSlide, true);
        PlaySound(kBigGhostSound_ExplodeMedium);
        ShakeCamera(5.0f, 0.25f);
    }
}

void BigGhost::UpdateEncounterPrologue(f32 dt) {
    if (IsAltCampaign() && m_swingTimer != 0.0f && !m_isDecoy) {
        tbActor* chains[kMaxOrbChains] = {};
        const uint32 count = GetEnv() ? GetEnv()->FindActorsByType(kMaxOrbChains, chains, kOrbChainType) : 0;
        m_swingTimer -= dt;
        if (m_swingTimer <= 0.0f) {
            f32 v = SwingValueFor(m_combat.GetHealthFraction());
            if (m_swingSpeed > 0.0f) v = -v;
            ShakeCamera(6.0f, 0.3f);
            m_swingSpeed = v;
            m_swingProgress = 0.0f;
            m_swingTimer = 6.0f + 2.0f * tbRandom::UnitF();
        }
        m_swingProgress += dt;
        const f32 p = std::min(std::max(m_swingProgress, 0.0f), 1.0f);
        for (uint32 i = 0; i < count; ++i) static_cast<GhostOrbChain*>(chains[i])->SetPathSpeed(p * m_swingSpeed);
    }
    if (!IsAltCampaign() && !m_isDecoy && !m_skullsSpawned && m_fightStarted && !m_dying &&
        m_combat.GetHealthFraction() < kSkullThreshold) {
        m_skullsSpawned = true;
        const tbVector3 directions[kSkullCount] = {tbVector3(-1.0f, 1.0f, 1.0f), tbVector3(1.0f, 1.0f, 1.0f)};
        for (int32 i = 0; i < kSkullCount; ++i) {
            auto* skull = new (std::nothrow) DevedidBit(GetEnv(), nullptr, m_home, directions[i], false);
            if (!skull) continue;
            skull->Start(0);
            GetEnv()->AddActor(skull);
            m_skulls[i].Set(skull);
        }
    }
}

// --- States -----------------------------------------------------------------------------------

void BigGhost::EnterKnocked() {
    m_pAnim->PlaySequence("phaseIntro", 1, 1.0f);
    m_combat.SetAttackEnabled(false);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    PlaySound(kBigGhostSound_Disappear);
}

void BigGhost::EnterRise() {
    m_shake.SetMagnitude(kBigGhostShakeMagnitude);
    m_shake.SetDuration(kBigGhostShakeTime);
    m_legDuration = 1.3f;
    m_moveMode = kMove_Rise;
    m_restartMove = true;
    m_moveTarget = tbVector3(m_roomCentre.x, m_roomCentre.y + kRiseHeight, GetPosition().z);
}

void BigGhost::EnterSummon() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    Summon();
    m_state.SetState(kState_Command);
    PlaySound(kBigGhostSound_Appear);
}

void BigGhost::EnterCommand() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_turnTimer = 0.0f;
    m_moveDirection = DirectionToTarget();
    m_hitCount = 0;
}

void BigGhost::EnterDash() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_combat.SetAttackEnabled(true);
    SetSpriteVisible(true);
    --m_dashesLeft;
    m_moveDirection = DirectionToTarget();
    FaceTarget(0.0f);
}

void BigGhost::EnterDormant() {
    m_combat.SetAttackEnabled(false);
    if (IsAltCampaign()) {
        m_state.SetState(kState_VariantWait);
    } else if (IsRoomCleared()) {
        ReleaseHealthMeter();
    }
}

void BigGhost::EnterIntroEnter() {
    FaceTarget(0.0f);
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    Hide();
    gkEnvPlayer* lead = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    m_enteredByLadder = lead && lead->GetPlayerState() == kLadderPlayerState;
    SetGhostDoorsClosed(!m_enteredByLadder, false);
}

void BigGhost::EnterVariantIntro() {
    FaceTarget(0.0f);
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    Hide();
    PlayerUtil::ResetAllActive();
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

void BigGhost::EnterFadeOut() {
    DeleteFades();
    m_fades[0] = new tbGameFlowTransitionFade(kTransition_BarsClose, 1.0f, 0.5f);
    m_fades[1] = new tbGameFlowTransitionFade(kTransition_BarsOpen, 1.0f, 0.0f);
    m_fades[0]->Build();
    m_fades[1]->Build();
    m_fadeIndex = 0;
}

void BigGhost::OnEnterState() {
    const int32 state = m_state.GetState();
    gkEnv* screen = Screen();
    switch (state) {
        case kState_Hover:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_velocity = tbVector3();
            m_moveMode = kMove_Bob;
            m_restartMove = true;
            break;
        case kState_Chase:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_turnTimer = 0.0f;
            m_moveDirection = DirectionToTarget();
            break;
        case kState_Knocked: EnterKnocked(); break;
        case kState_Drift:
            m_moveMode = kMove_Drift;
            m_restartMove = true;
            break;
        case kState_Rise: EnterRise(); break;
        case kState_Swoop:
            m_moveMode = kMove_Swoop;
            m_legDuration = 1.5f;
            m_restartMove = true;
            break;
        case kState_Summon: EnterSummon(); break;
        case kState_Command: EnterCommand(); break;
        case kState_SplitFadeOut:
        case kState_DashFadeOut:
        case kState_DashFadeIn:
        case kState_Split: EnterSplitFadeOut(state); break;
        case kState_Decoys:
            m_combat.SetAttackEnabled(true);
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            break;
        case kState_Dash: EnterDash(); break;
        case kState_DashEnd:
            m_velocity = tbVector3();
            m_state.SetState(kState_DashFadeOut);
            break;
        case kState_Dispelled: EnterDispelled(); break;
        case kState_Dormant: EnterDormant(); break;
        case kState_IntroEnter: EnterIntroEnter(); break;
        case kState_VariantWait: EnterVariantWait(screen); break;
        case kState_VariantIntro: EnterVariantIntro(); break;
        case kState_Gather: EnterGather(); break;
        case kState_Form:
            m_pAnim->PlaySequence("phaseIdle", -1, 1.0f);
            m_blinkTimer = 0.0f;
            PlaySound(kBigGhostSound_Appear);
            break;
        case kState_Reveal: EnterReveal(); break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Dying: EnterDying(screen); break;
        case kState_Defeated: EnterDefeated(screen); break;
        case kState_FadeOut: EnterFadeOut(); break;
        case kState_Outro: EnterOutro(screen); break;
        default: BossEntity::OnEnterState(); break;
    }
}

void BigGhost::EnterSplitFadeOut(const int32 state) {
    if (state == kState_Split) {
        SetCullMode(kCull_Never);
        Split();
    }
    if (state == kState_DashFadeIn) {
        tbVector3 at = GetRandomQuadrantPoint(int32(tbRandom::Next() % 4));
        at.z = GetPosition().z;
        SetPosition(at);
    }
    m_pAnim->PlaySequence("phaseIntro", 1, 1.0f);
    if (state != kState_SplitFadeOut) Hide();
    m_combat.SetAttackEnabled(false);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    if (state == kState_Split) {
        PlaySound(kBigGhostSound_Appear);
    } else if (state != kState_DashFadeIn) {
        PlaySound(kBigGhostSound_Disappear);
    }
}

void BigGhost::EnterDispelled() {
    m_combat.SetAttackEnabled(false);
    m_pAnim->PlaySequence("death", -1, 1.0f);
    SetSpriteVisible(true);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    if (m_splineComponent) m_splineComponent->SetFrozen(true);
    PlaySound(kBigGhostSound_Disappear);
}

void BigGhost::EnterVariantWait(gkEnv* screen) {
    FaceTarget(0.0f);
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    Hide();
    if ((g_saveSlot.uDialogueFlags & kIntroSeenBit) && screen && screen->GetSpawnManager()) {
        const tbVector3 start =
            screen->GetSpawnManager()->GetMarkerPosition("player_start") + tbVector3(0.0f, 1.41f, 0.0f);
        PlayerUtil::SetPositionAllActive(start.x, start.y, start.z, 1.5f, 0);
        screen->MoveCameraTo(start);
        PlayerUtil::MoveAllActiveBy(-12.8f, 0.0f, 0.0f);
        StopPlayers(false);
        if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    }
}

void BigGhost::EnterGather() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    PlaySound(kBigGhostSound_Gather);
    m_combat.SetAttackEnabled(true);
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    Hide();
    m_spawnedCount = 0;
    StopPlayers(false);
    PlayerUtil::FaceAllActiveToward(this);
    for (int32 i = 0; i < kEncroacherCount; ++i) SpawnGatherGhost(i, kGatherInner, f32(i) * kGatherDelay, true, false);
}

void BigGhost::EnterReveal() {
    if (!IsAltCampaign()) {
        const tbVector3 p = GetPosition();
        const f32 sides[2] = {-0.8f, 0.8f};
        for (f32 side : sides) {
            auto* orb = new (std::nothrow)
                GhostOrb(GetEnv(), nullptr, p + tbVector3(side, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
            if (!orb) continue;
            GetEnv()->AddActor(orb);
            if (auto* body = orb->GetBody()) {
                body->SetVelocity(tbVector3(side < 0.0f ? -3.0f : 3.0f, 18.0f, 0.0f));
            }
        }
        SetGhostDoorsClosed(true, false);
    }
    m_shake.SetMagnitude(kBigGhostShakeMagnitude);
    m_shake.SetDuration(kBigGhostShakeTime);
    ClearEncroachers(true);
    m_spawnedCount = 0;
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    SetSpriteVisible(true);
    StopPlayers(false);
    PlayerUtil::FaceAllActiveToward(this);
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayMusic(kMusic_GhostBoss);
    }
}

void BigGhost::EnterFightStart(gkEnv* screen) {
    SetCullMode(kCull_Never);
    StopPlayers(true);
    m_fightStarted = true;
    g_sessionManager.SetBossFightFlags(false, false);
    SetHealthMeterRate(kFightRate);
    if (screen) screen->SetBossReward(int32(int16(GetMoneyValue())), true);
    BossRetry::MarkFightStarted(GetSpawnPoint(), 1.0f);
    m_combat.SetAttackMask(5);
    m_combat.SetDefenseMask(2);
    m_combat.GetAttackData().SetAttacker(this);
    FaceTarget(0.0f);
    m_state.SetState(kState_Hover);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_room, GetPosition(), true);
        camera->SetBoundsOverride(m_room);
        m_roomCentre = m_room.GetCenterRef();
    }
    SetSpriteVisible(true);
    m_combat.SetAttackEnabled(true);
    gkEnvPlayer* lead = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    const tbVector3 leadAt = lead ? lead->GetActor()->GetPosition() : GetPosition();
    CheckpointRecord record{};
    record.m_position = tbVector3(m_roomCentre.x - 8.0f, leadAt.y - 1.4f, leadAt.z);
    record.m_levelId = tbGameFlow::GetState();
    record.m_valid = true;
    record.m_order = -1;
    record.m_word = -1;
    g_sessionManager.SetCheckpoint(record);
    // The camera holds the room for the whole fight: no room change follows the players.
    if (screen) screen->SetRoomTransitionsEnabled(false);
    if (IsAltCampaign()) {
        g_saveSlot.uDialogueFlags |= kIntroSeenBit;
        m_doorOffset.y = kDoorSlideEnd;
        tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
        const int32 door = FindLayer(layers, "PF_DOOR3");
        if (door >= 0) layers->SetLayerOffset(door, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
    }
}

void BigGhost::EnterDying(gkEnv* screen) {
    m_shake.SetMagnitude(kBigGhostShakeMagnitude);
    m_shake.SetDuration(kBigGhostShakeTime);
    StartHurtFlash(kBigGhostDeathFlashTime, -1);
    m_moveStart = GetPosition();
    m_moveTarget = m_home;
    m_pAnim->PlaySequence("death", -1, kBigGhostDeathSpeed);
    m_combat.SetDead(true);
    m_dying = true;
    m_combat.ClearAttackMask();
    m_deathTween.m_begin = 0.0f;
    m_deathTween.m_change = 1.0f;
    m_deathTween.Start(kTweenCurve_InOutQuad, kBigGhostDeathTime);
    // A hero who falls while the ghost dies waits for the outro, not the death screen.
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kBigGhostSound_Die);
    if (IsAltCampaign()) {
        m_swingTimer = 0.0f;
        tbActor* chains[kMaxOrbChains] = {};
        const uint32 count = GetEnv()->FindActorsByType(kMaxOrbChains, chains, kOrbChainType);
        for (uint32 i = 0; i < count; ++i) static_cast<GhostOrbChain*>(chains[i])->SetPathSpeed(0.0f);
    }
    // A skull may have been beaten already: only the ones still about are ended.
    for (tbActorRef& skull : m_skulls) {
        if (auto* bit = static_cast<DevedidBit*>(skull.Get()))
            bit->GetStateComponent().SetState(DevedidBit::kBitState_End);
    }
}

void BigGhost::EnterDefeated(gkEnv* screen) {
    PlaySound(kBigGhostSound_ExplodeLarge);
    const tbVector3 p = GetPosition();
    AddComponent(SparkleEffect::MakeShortGlitter(GetEnv(), p), true);
    Hide();
    m_deathFlash.Trigger(false);
    if (IsAltCampaign()) {
        for (int32 i = 0; i < 8; ++i) {
            const f32 a = f32(i) * 0.125f * 2.0f * kPi;
            const tbVector3 dir(std::cos(a), std::sin(a), 0.0f);
            const tbVector3 start = p + dir * tbRandom::Range(0.5f, 1.5f);
            auto* ghost = new (std::nothrow) GhostEncroacher(GetEnv(), nullptr, start, 0);
            if (!ghost) continue;
            ghost->SetPosition(start);
            ghost->SetFlight(start, start + dir * 24.0f);
            ghost->SetCullMode(tbActor::kCull_Never);
            ghost->SetFlyIn(true);
            ghost->GetStateComponent().SetState(GhostEncroacher::kGhostState_Burst);
            ghost->Update(0.0f);
            GetEnv()->AddActor(ghost);
        }
    } else if (tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr) {
        ShowLayer(layers, "LADDER", false);
        for (const char* name : kBigGhostPaletteLayers) {
            const int32 index = FindLayer(layers, name);
            if (index >= 0) layers->SetLayerPaletteSwap(index, 1);
        }
    }
    m_paletteStep = 0;
    m_paletteTimer = 0.0f;
    m_deathParticles = ParticlePresets::DreamStars(GetEnv(), 0.0f);
    if (m_deathParticles) {
        m_deathParticles->SetOffset(tbVector3(0.0f, -0.5f, -5.1f));
        m_deathParticles->SetFollowTarget(&GetTransform(), 15);
        m_deathParticles->SetEmitting(true);
        AddComponent(m_deathParticles, false);
    }
}

void BigGhost::EnterOutro(gkEnv* screen) {
    if (screen) screen->SetDeathHandlingSuppressed(false);
    SetCullMode(kCull_Never);
    tbActor* orbs[kMaxGhostOrbs] = {};
    const uint32 orbCount = GetEnv()->FindActorsByType(kMaxGhostOrbs, orbs, kGhostOrbType);
    for (uint32 i = 0; i < orbCount; ++i) orbs[i]->SetFlag(kFlag_DestroyPending);
    if (m_deathParticles) {
        RemoveComponent(m_deathParticles);
        delete m_deathParticles;
        m_deathParticles = nullptr;
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Village);
    if (tbActor* npc = GetEnv()->FindActorByType(kBigGhostNpcType)) {
        PlayerUtil::SetAllActiveIdle(false);
        PlacePlayersAtNpc(npc->GetPosition());
    } else {
        static bool s_logged = false;
        tbLogOnce(s_logged, "BigGhost: the room has no NPC of type 90; the players keep their places\n");
    }
    if (screen) {
        screen->RemoveScreenWalls(gkEnv::kWall_Left);
        screen->RemoveScreenWalls(gkEnv::kWall_Right);
        screen->RemoveScreenWalls(gkEnv::kWall_Bottom);
    }
    g_saveSlot.uGhostRoomsCleared |= kRoomClearedBit;
    if (screen) screen->SetRoomTransitionsEnabled(true);
    if (m_isLowerGhost && m_doorBlocker.IsValid()) m_doorBlocker.SetCollisionFilter(0, 0);
    if (tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr) {
        ShowLayer(layers, "ghostDoors", false);
        ShowLayer(layers, "LADDER", true);
    }
    ReopenLadder();
}

void BigGhost::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_Rise:
            if (m_pAnim) m_pAnim->SetOffset(m_animBaseOffset);
            break;
        case kState_Command: ClearEncroachers(false); break;
        case kState_Split: SetSpriteVisible(true); break;
        default: break;
    }
}

void BigGhost::UpdateState() {
    const f32 dt = GetDeltaTime();
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    UpdateFrameStart(state, dt);

    const bool facingByPath = HasPath();
    switch (state) {
        case kState_Hover:
            UpdateHover();
            ChooseAttack();
            break;
        case kState_Chase: UpdateChase(dt, facingByPath); break;
        case kState_Knocked: UpdateKnocked(t, facingByPath); break;
        case kState_Drift:
            UpdateHover();
            if (t >= m_driftTime) m_state.SetState(kState_Hover);
            break;
        case kState_Rise:
            if (t > kBigGhostRiseJitterDelay) UpdateJitter(dt);
            UpdateHover();
            if (t >= kBigGhostRiseTime) m_state.SetState(kState_Swoop);
            break;
        case kState_Swoop:
            UpdateHover();
            if (t > kBigGhostSwoopTime && m_moveTweenX.m_progress == 1.0f) m_state.SetState(kState_Hover);
            break;
        case kState_Command: UpdateCommand(dt, t); break;
        case kState_SplitFadeOut:
        case kState_Split:
        case kState_Decoys: UpdateSplitState(state, t); break;
        case kState_DashFadeOut:
        case kState_DashFadeIn:
        case kState_Dash:
        case kState_DashEnd: UpdateDashState(state, t); break;
        case kState_Dispelled: UpdateDispelled(t); break;
        case kState_Dormant: UpdateDormant(); break;
        case kState_IntroEnter: UpdateIntroEnter(dt); break;
        case kState_VariantWait: UpdateVariantWait(); break;
        case kState_VariantIntro: UpdateVariantIntro(dt, t); break;
        case kState_Gather: UpdateGather(dt, t); break;
        case kState_Form: UpdateForm(dt, t); break;
        case kState_Reveal: UpdateReveal(dt, t); break;
        case kState_FightStart: break;
        case kState_Dying: UpdateDying(dt); break;
        case kState_Defeated: UpdateDefeated(dt, t); break;
        case kState_FadeOut: UpdateFadeOut(dt); break;
        case kState_Outro: UpdateOutro(dt, t); break;
        default: BossEntity::UpdateState(); break;
    }
    m_lastPosition = GetPosition();
    m_hitThisFrame = false;
}

// Every state's frame starts the same: a decoy left alone bursts, the prologue and the called
// ghosts move on, and he drifts by his velocity unless a path carries him.
void BigGhost::UpdateFrameStart(const int32 state, const f32 dt) {
    auto* owner = static_cast<BigGhost*>(m_owner.Get());
    // A decoy whose owner is gone or dying bursts.
    if (m_isDecoy && (!owner || owner->m_dying) && state != kState_Dispelled) m_state.SetState(kState_Dispelled);
    UpdateEncounterPrologue(dt);
    LeadEncroachers();
    if (m_hitImmunity > 0.0f) m_hitImmunity -= dt;
    if (HasPath()) m_velocity = tbVector3();
    m_velocity.z = 0.0f;
    SetPosition(GetPosition() + m_velocity * dt);
}

void BigGhost::UpdateChase(const f32 dt, const bool facingByPath) {
    if (!facingByPath) {
        Steer(DirectionToTarget(), dt, m_state.GetProgress(kSteerRamp, 0.0f), kBigGhostChaseFactor);
    } else if (GetPosition().x > m_lastPosition.x) {
        FaceRight();
    } else {
        FaceLeft();
    }
}

// The fight's intro waits for the first frame that moves the clock.
void BigGhost::UpdateIntroEnter(const f32 dt) {
    if (dt == 0.0f) return;
    StopPlayers(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Gather);
}

void BigGhost::UpdateVariantWait() {
    gkEnv* screen = Screen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns || spawns->GetSpawnBox().ContainsPoint(m_home)) m_state.SetState(kState_VariantIntro);
}

void BigGhost::UpdateReveal(const f32 dt, const f32 t) {
    UpdateJitter(dt);
    RevealHealthMeter(kBigGhostRevealHealthBar, kBindingRate);
    if (t > kBigGhostRevealTime) {
        m_pAnim->SetOffset(m_animBaseOffset);
        m_state.SetState(kState_FightStart);
    }
}

// The encroaching ghosts he called keep him as their home; a dead one is let go.
void BigGhost::LeadEncroachers() {
    for (tbActorRef& slot : m_encroachers) {
        auto* ghost = static_cast<GhostEncroacher*>(slot.Get());
        if (!ghost) continue;
        if (ghost->GetState() == kState_Death) {
            slot.Set(nullptr);
        } else {
            ghost->SetHomePoint(GetPosition());
        }
    }
}

// The split: he blinks out and back in among his decoys, creeping toward the target.
void BigGhost::UpdateSplitState(int32 state, f32 t) {
    switch (state) {
        case kState_SplitFadeOut:
            UpdateBlink(kBigGhostBlinkSlow);
            UpdateFade();
            if (t > kSplitHide) {
                Hide();
                m_combat.SetAttackEnabled(true);
            }
            if (t >= kSplitFadeTime) m_state.SetState(kState_Split);
            break;
        case kState_Split:
            UpdateBlink(kBigGhostBlinkSlow);
            UpdateFade();
            if (t > kSplitShow) {
                SetSpriteVisible(true);
                m_combat.SetAttackEnabled(true);
                m_state.SetState(m_isDecoy ? kState_Chase : kState_Decoys);
            }
            break;
        case kState_Decoys:
            UpdateDecoys();
            if (t > kDecoyChaseDelay && m_state.GetPendingState() != kState_Hover) {
                const tbVector3 d = DirectionToTarget();
                m_velocity = tbVector3(d.x * kSteerSpeed.x, d.y * kSteerSpeed.y, 0.0f) * kBigGhostDecoyCreep;
            }
            break;
        default: break;
    }
}

// The dash: he blinks out and back in, then dashes until he hits or runs out of time, as many
// times as he has dashes left.
void BigGhost::UpdateDashState(int32 state, f32 t) {
    switch (state) {
        case kState_DashFadeOut:
            UpdateBlink(kBigGhostBlinkSlow);
            UpdateFade();
            if (t > kDashHide) {
                Hide();
                m_combat.SetAttackEnabled(false);
            }
            if (t >= kDashFadeTime) m_state.SetState(kState_DashFadeIn);
            break;
        case kState_DashFadeIn:
            UpdateBlink(kBigGhostBlinkSlow);
            UpdateFade();
            if (t > kDashShow) {
                SetSpriteVisible(true);
                m_combat.SetAttackEnabled(true);
            }
            if (t >= kDashAppear) m_state.SetState(m_dashesLeft < 1 ? kState_Hover : kState_Dash);
            break;
        case kState_Dash:
            m_velocity = m_moveDirection * kBigGhostDashSpeed;
            if (t >= kDashTime || m_hitThisFrame) m_state.SetState(kState_DashEnd);
            break;
        case kState_DashEnd: break;
        default: break;
    }
}

void BigGhost::UpdateKnocked(const f32 t, const bool facingByPath) {
    if (!facingByPath) {
        if (t <= kBigGhostKnockPush) {
            const f32 p = m_state.GetProgress(kBigGhostKnockPush, 0.0f);
            m_velocity = m_knockVelocity - tbVector3(p, p, p);
        } else {
            m_velocity = tbVector3();
        }
    } else if (GetPosition().x > m_lastPosition.x) {
        FaceRight();
    } else {
        FaceLeft();
    }
    UpdateBlink(kBigGhostBlinkFast);
    UpdateFade();
    if (m_state.PassedTime(kBigGhostKnockFaded)) m_pAnim->PlaySequence("phaseOutro", 1, 1.0f);
    if (t > kBigGhostKnockFaded && m_pAnim->IsPlaying("phaseOutro") && m_pAnim->HasFinished("phaseOutro")) {
        SetSpriteVisible(true);
        m_combat.SetAttackEnabled(true);
        m_state.SetState(kState_Chase);
    }
}

void BigGhost::UpdateCommand(const f32 dt, const f32 t) {
    tbVector3 d;
    if (GetTarget()) {
        d = GetTargetPosition() + tbVector3(0.0f, kCommandHeight, 0.0f) - GetPosition();
        d.z = 0.0f;
        if (d.LengthSquared() > 0.0f) tbVector3::Normalize(d, d);
    }
    Steer(d, dt, m_state.GetProgress(kSteerRamp, 0.0f), 1.0f);
    bool live = false;
    for (const tbActorRef& slot : m_encroachers) live = live || slot;
    if (t > kBigGhostCommandTime || !live || (IsAltCampaign() && m_hitCount > 1)) m_state.SetState(kState_Hover);
}

void BigGhost::UpdateDispelled(const f32 t) {
    m_velocity = tbVector3();
    if (m_pAnim) {
        tbVector3 offset = m_pAnim->GetOffset();
        offset.x = tbRandom::Range(-kDispelShiver, kDispelShiver);
        m_pAnim->SetOffset(offset);
    }
    if (t >= kDispelTime && !IsDestroyPending()) {
        const tbVector3 corner = GetPosition() + tbVector3(-1.0f, -1.0f, 0.0f);
        const tbVector3 spots[4] = {tbVector3(0, 0, 0), tbVector3(2, 0, 0), tbVector3(0, 2, 0), tbVector3(2, 2, 0)};
        for (const tbVector3& spot : spots) {
            if (auto* poof = new (std::nothrow) AnimEffect(GetEnv(), corner + spot, 0, false)) GetEnv()->AddActor(poof);
        }
        SetFlag(kFlag_DestroyPending);
    }
}

void BigGhost::UpdateDormant() {
    if (IsAltCampaign()) {
        m_state.SetState(kState_VariantWait);
        return;
    }
    gkEnv* screen = Screen();
    const bool challenge = screen && screen->IsModeChallenge();
    // The challenge arena has no haunted level around it: its ghost fights whatever the
    // slot's ghost rooms say.
    if (!challenge && (IsRoomCleared() || !IsArmed())) return;
    tbSpawnPoint* point = GetSpawnPoint();
    const f32 marker = point ? point->GetKeptValue(kKeptFightMarker) : 0.0f;
    if (marker < 1.0f && !challenge) {
        m_state.SetState(kState_IntroEnter);
    } else if (m_state.GetUpdateCount() > 1) {
        m_state.SetState(kState_Reveal);
    }
}

void BigGhost::UpdateVariantIntro(const f32 dt, const f32 t) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (t > kDoorSlideDelay) UpdateSlidingDoor(dt);
    gkEnv* screen = Screen();
    const bool seen = g_saveSlot.uDialogueFlags & kIntroSeenBit;
    if ((screen && screen->IsModeChallenge()) || seen) {
        m_state.SetState(kState_Gather);
        return;
    }
    if (m_state.PassedTime(kIntroDialogueTime))
        DialogueManager::GetInstance().ShowDialogue("BigGhost_Intro_01", true, false);
    if (t <= kIntroDialogueTime) PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kEdgeWalk);
    if (t > kIntroDialogueTime) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (t < kIntroFaceTime) {
            PlayerUtil::FaceAllActiveLeft();
        } else {
            PlayerUtil::FaceAllActiveRight();
        }
        StopPlayers(false);
        if (DialogueManager::GetInstance().IsFinished()) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            PlayerUtil::FaceAllActiveRight();
            if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Left, 1.0f, 500.0f, 0.0f, 1);
            m_state.SetState(kState_Gather);
        }
    }
}

void BigGhost::UpdateGather(const f32 dt, const f32 t) {
    FaceTarget(0.0f);
    if (m_state.PassedTime(kGatherFormSound)) PlaySound(kBigGhostSound_Form);
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f && t < kGatherStreamEnd) {
        m_spawnTimer = kGatherStream;
        const f32 s = t <= 2.0f ? 0.0f : 1.0f - (t - 2.0f) * 0.5f;
        SpawnGatherGhost(int32(m_spawnedCount), 1.0f, kGatherStream - s * 0.1f, false, true);
    }
    if (!IsAltCampaign()) {
        if (PlayerUtil::WalkActivePlayersTo(m_roomCentre.x)) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            if (!m_enteredByLadder) PlayerUtil::FaceAllActiveToward(this);
        }
    } else {
        gkEnv* screen = Screen();
        if (m_state.PassedTime(1.0f) && m_state.GetPreviousState() == kState_VariantIntro && screen) {
            screen->AddScreenWallsAt(gkEnv::kWall_Left, 1.0f, 500.0f, 0.0f, 1);
        }
        UpdateSlidingDoor(dt);
        PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kEdgeWalk);
    }
    if (t > kGatherTime) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Form);
    }
}

void BigGhost::UpdateForm(const f32 dt, const f32 t) {
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = kBigGhostBlinkSlow;
        m_pAnim->ToggleVisible();
    }
    if (t > kBigGhostFormTime) {
        if (m_enteredByLadder) {
            PlaySound(kBigGhostSound_Slam);
            PlaySound(kBigGhostSound_DoorLock);
            SetGhostDoorsClosed(true, true);
        }
        ShakeCamera(9.0f, 1.0f);
        m_state.SetState(kState_Reveal);
    }
}

void BigGhost::UpdateDying(const f32 dt) {
    m_velocity = tbVector3();
    const f32 scale = GetEnv() && GetEnv()->GetTimeScale() > 0.0f ? GetEnv()->GetTimeScale() : 1.0f;
    m_deathTween.Update(dt / scale);
    tbVector3 p;
    LerpVector(p, m_moveStart, m_moveTarget, m_deathTween.m_value);
    SetPosition(p);
    UpdateJitter(dt);
    if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
}

void BigGhost::UpdateDefeated(const f32 dt, const f32 t) {
    PlayerUtil::CelebrateAll(true);
    if (t > kBigGhostPaletteStart) {
        m_paletteTimer -= dt;
        if (m_paletteTimer <= 0.0f && m_paletteStep < kPaletteSteps) {
            m_paletteTimer = kBigGhostPaletteStepTime;
            gkEnv* screen = Screen();
            tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
            const int32 background = FindLayer(layers, "BG");
            if (background >= 0) {
                const int32 palette = kPaletteFirst + m_paletteStep;
                layers->SetLayerPalette(background, PaletteManager::GetInstance()->GetPalette(palette, true));
            }
            ++m_paletteStep;
        }
    }
    if (t > kBigGhostDefeatTime && PlayerUtil::AllCelebrationsDone(0.0f)) {
        if (IsAltCampaign()) {
            if (!m_restartRequested) {
                m_restartRequested = true;
                if (gkEnv* screen = Screen()) screen->RestartLevel(false);
            }
        } else {
            m_state.SetState(kState_FadeOut);
        }
    }
}

void BigGhost::UpdateFadeOut(const f32 dt) {
    if (m_fades[m_fadeIndex]) m_fades[m_fadeIndex]->Update(dt);
    if (m_fadeIndex == 0 && m_fades[0] && m_fades[0]->IsDone()) {
        delete m_fades[0];
        m_fades[0] = nullptr;
        m_fadeIndex = 1;
        if (m_fades[1]) m_fades[1]->Update(dt);
        m_state.SetState(kState_Outro);
    }
}

void BigGhost::UpdateOutro(const f32 dt, const f32 t) {
    if (t <= kOutroPlaceTime) {
        if (tbActor* npc = GetEnv()->FindActorByType(kBigGhostNpcType)) PlacePlayersAtNpc(npc->GetPosition());
    } else {
        StopPlayers(true);
        g_saveSlot.uProgressFlags |= kProgressBit;
    }
    tbGameFlowTransitionFade*& fade = m_fades[m_fadeIndex];
    if (fade) {
        fade->Update(dt);
        if (fade->IsDone()) {
            delete fade;
            fade = nullptr;
            ReleaseHealthMeter();
            SetFlag(kFlag_DestroyPending);
        }
    }
}
