#include "heroes/DaveravEruzar.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimTrailComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/ShadowRuzezeComponent.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/BlockObject.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameManager.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BagRetrievalBeacon.h"
#include "player/OxygenBubbleComponent.h"
#include "player/PlayerRules.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "world/tbEnv.h"

namespace {

// Session modifier flags the reaper's frame reads.
constexpr int32 kReaperFlag_BagBeacon = 71;
/// How fast a heavy throw sends his lantern flames off.
constexpr f32 kHeavyFlameThrowSpeed = 14.0f;
constexpr int32 kReaperFlag_FastRun = 161;
constexpr int32 kReaperFlag_FasterRun = 162;
constexpr int32 kReaperFlag_FastLadder = 163;
constexpr int32 kReaperFlag_FasterLadder = 164;
constexpr int32 kReaperFlag_QuickDash = 167;
constexpr int32 kReaperFlag_QuickerDash = 168;
constexpr int32 kReaperFlag_NoCostume = 236;
constexpr int32 kReaperFlag_FastRails = 243;
constexpr int32 kReaperFlag_Regenerate = 246;

constexpr f32 kReaperLadderSpeed = 7.0f;
constexpr f32 kReaperMaxFall = -27.0f;
constexpr int32 kReaperJumpSound = 806;
constexpr int32 kReaperLandSound = 831;
constexpr f32 kReaperSecondCycleDamage = 16.0f;
constexpr int32 kReaperChallengeKeptMax = 50;
constexpr f32 kReaperMarkerDepth = 0.79999995f;
constexpr f32 kReaperPoseDepth = 0.8f;
constexpr f32 kReaperCurioDepth = 0.9f;
constexpr int32 kReaperMarkerOrder = 5;
constexpr f32 kReaperCoyoteTime = 0.1f;
constexpr f32 kReaperFastFall = -1.8f;
constexpr uint32 kReaperCond_NoBounce = 0x10000000u;
constexpr uint32 kReaperBounceCategory = 0x200u;
constexpr uint32 kReaperBreakableGround = 0x8000u;
constexpr int32 kReaperType_SparkBlock = 262;
constexpr int32 kReaperType_SparkBlockB = 263;
constexpr int32 kReaperType_BreakBlock = 73;
constexpr int32 kReaperType_BreakBlockB = 74;
constexpr int32 kReaperType_Spikes = 61;

bool ReaperFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

bool IsSepiaGameState(int32 state) { return (state >= 126 && state <= 129) || state == 245; }

tbActor* ReaperContactActor(const tbCollisionContact& contact) {
    return contact.other ? reinterpret_cast<tbActor*>(contact.other->GetUserIndex()) : nullptr;
}

int32 ReaperEntityType(const tbActor* actor) {
    if (!actor) return 0;
    const int32 spawned = PlayerSpawnType(actor);
    return spawned != 0 ? spawned : actor->GetTypeKey();
}

tbAnimComponent* MakeReaperAnim(DaveravEruzar* hero, const char* bundle, f32 depth) {
    auto* anim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (!anim) return nullptr;
    if (bundle && tbFileReader::IsAvailable(bundle)) anim->SetAnimResource(bundle);
    anim->SetFollowTarget(&hero->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    anim->GetRenderObject().m_drawDepth = depth;
    anim->SetVisible(false);
    hero->AddComponent(anim, true);
    return anim;
}

}  // namespace

const AttackDef DaveravEruzar::kSlashAttack = {1.0f, 20.0f, {1.0f, 0.0f, 0.0f}, 0, 26, 0.13333334f, 1.0f, 0x80u};
const AttackDef DaveravEruzar::kHeavySlashAttack = {2.0f, 40.0f, {1.0f, 0.0f, 0.0f}, 3, 26, 0.0f, 0.5f, 0xc00u};
const AttackDef DaveravEruzar::kWallKickAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 30, 0.0f, 1.0f, 0u};

// --- Construction ---------------------------------------------------------------------------------------

const char* DaveravEruzar::GetBundlePath(int32 playerIndex) {
    const char* variant = BodySwap::GetVariantPath(kBodySwapRecord, playerIndex);
    return variant ? variant : kBundle;
}

f32 DaveravEruzar::ScaleLadderSpeed(f32 speed) {
    if (ReaperFlag(kReaperFlag_FastLadder)) speed *= 2.0f;
    if (ReaperFlag(kReaperFlag_FasterLadder)) speed *= 4.0f;
    return speed;
}

f32 DaveravEruzar::ComputeSpeedFactor() {
    if (ReaperFlag(kReaperFlag_QuickerDash)) return 2.0f;
    if (ReaperFlag(kReaperFlag_QuickDash)) return 1.5f;
    return 1.0f;
}

PlayerMovement DaveravEruzar::ScaledMovement() {
    PlayerMovement move = kReaperMovement;
    if (ReaperFlag(kReaperFlag_FastRun)) move.maxRunSpeed *= 1.5f;
    if (ReaperFlag(kReaperFlag_FasterRun)) move.maxRunSpeed *= 3.0f;
    return move;
}

DaveravEruzar::DaveravEruzar(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing,
                             int32 playerIndex)
    : Player(env, spawnPoint, position, facing, GetBundlePath(playerIndex), kBasePalette, ScaledMovement(),
             playerIndex) {
    m_characterId = kHeroType;
    m_ladderSpeed = ScaleLadderSpeed(kReaperLadderSpeed);
    m_maxFallSpeed = kReaperMaxFall;
    m_jumpSoundId = kReaperJumpSound;
    m_landSound = kReaperLandSound;
    m_hurtKnockVelocity = tbVector3(-10.0f, 24.0f, 0.0f);
    m_speedFactor = ComputeSpeedFactor();
    if (ReaperFlag(kReaperFlag_Regenerate)) m_armourBits |= kArmourBit_Regenerate;
    if (ReaperFlag(kReaperFlag_FastRails)) m_rail.m_speedScale = 2.0f;
    if (m_oxygen) {
        const bool close = g_saveSlot.uPlayerArmor == uint32(kArmour_Costume) || ReaperFlag(kReaperFlag_NoCostume) ||
                           BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) == 2;
        m_oxygen->SetOffset(close ? tbVector3(0.4f, 1.2f, 0.0f) : tbVector3(0.8f, 1.2f, 0.0f));
    }

    // His owned drawings: the dash targets' markers, the pose copy, the curio anim and the trail.
    // The markers stand at their target, not at him.
    for (int32 i = 0; i < 2; ++i) {
        m_markers[i] = MakeReaperAnim(this, kGlowBundle, kReaperMarkerDepth);
        if (m_markers[i]) m_markers[i]->SetFollowTarget(nullptr, 0);
    }
    if (m_markers[1]) m_markers[1]->GetRenderObject().m_depthOffset = f32(kReaperMarkerOrder) * -0.001f;
    const char* bundle = GetBundlePath(m_playerIndex);
    m_poseCopy = MakeReaperAnim(this, bundle, kReaperPoseDepth);
    m_curioAnim = MakeReaperAnim(this, nullptr, kReaperCurioDepth);
    // The trail reads its copies' bundle at once; without the bundle there is no trail.
    if (m_anim && tbFileReader::IsAvailable(bundle)) {
        m_blinkTrail = new (std::nothrow) AnimTrailComponent(m_anim, bundle, "blinkSlashMove");
        if (m_blinkTrail) {
            if (PaletteManager::Exists())
                m_blinkTrail->SetPalette(PaletteManager::GetInstance()->GetPalette(kTrailPalette, true));
            m_blinkTrail->SetCopyCount(2);
            m_blinkTrail->SetEnabled(false);
            AddComponent(m_blinkTrail, true);
        }
        const int32 palette =
            HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
        m_paletteFlash = new (std::nothrow) PaletteFlashComponent(m_anim, palette, kBasePalette, kPaletteFlashValue);
        if (m_paletteFlash) AddComponent(m_paletteFlash, true);
    }
    m_lanternFlames = new (std::nothrow) LanternFlameManager(env, this, LanternFlame::kKind_Reaper);
    if (m_lanternFlames) {
        m_lanternFlames->SetOffset(tbVector3(0.0f, 0.2f, 0.0f));
        AddComponent(m_lanternFlames, true);
    }

    // The meter: computed, unless a challenge stage left a maximum of its own.
    const bool challenge = m_screen && m_screen->IsModeChallenge();
    if (!challenge || m_maxMagic == kReaperChallengeKeptMax)
        m_maxMagic = ComputeMaxDarkness(g_saveSlot.uPlayerMagicUpgrade);
    m_magic = m_maxMagic;
    m_darknessTimer = 0.0f;

    const int32 game = tbGameFlow::GetState();
    if (g_saveSlot.uGameCompleteCount != 0 && !IsSepiaGameState(game)) {
        m_secondCycle = true;
        m_hardMode = true;
        m_damageTakenFactor = kReaperSecondCycleDamage;
    }
    ApplyArmour();
    SelectSavedCurio();
    if (env && g_sessionManager.AreFlagsActive() && ReaperFlag(kReaperFlag_BagBeacon) &&
        tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY) {
        env->AddActor(new BagRetrievalBeacon(env));
    }
}

DaveravEruzar::~DaveravEruzar() {
    // The shadow copy is an owned component: the container deletes it.
    m_companion = nullptr;
    for (tbTexture*& palette : m_emotionPalettes) {
        delete palette;
        palette = nullptr;
    }
}

gkEnvPlayer* DaveravEruzar::Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&,
                                   int32 playerIndex) {
    return new (std::nothrow) DaveravEruzar(env, point, position, 1.0f, playerIndex);
}

// --- Queries and small operations -----------------------------------------------------------------------

bool DaveravEruzar::IsOnGroundNow() const { return m_body && m_body->IsOnGround(); }

bool DaveravEruzar::IsHoldingBack() const {
    return (IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight());
}

bool DaveravEruzar::IsHoldingAlong(f32 direction) const {
    return (direction > 0.0f && IsHoldingRight()) || (direction < 0.0f && IsHoldingLeft());
}

bool DaveravEruzar::IsInScriptedState() const {
    const int32 s = m_state.GetState();
    return (s >= kState_LocketRest && s <= kState_LocketLast) || Player::IsInScriptedState();
}

bool DaveravEruzar::IsDashSlashing() const {
    const int32 s = m_state.GetState();
    return s == kState_DashSlash || s == kState_DashSpin;
}

bool DaveravEruzar::CanStartDownPose(f32 time) const {
    return time > kDownPoseTime && ((m_armourBits & kArmourBit_ArmsCrossed) != 0 || tbGameFlow::GetState() == 117);
}

bool DaveravEruzar::IsHoldingFlame() const { return m_lanternFlames && m_lanternFlames->IsHolding(); }

uint32 DaveravEruzar::ComputeHitFlags(const AttackData& attack) {
    // A held lantern flame shields him from the flame-type attacks it answers.
    if (IsHoldingFlame() && attack.GetType() == 2 && !attack.HasFlags(0x400)) return 0;
    return Player::ComputeHitFlags(attack);
}

tbVector3 DaveravEruzar::GetThrowVelocity(bool strong) const {
    const tbVector3 v = strong ? tbVector3(2.4f, 1.4f, 0.0f) : tbVector3(2.6f, 2.2f, 0.0f);
    return tbVector3(v.x * Facing(), v.y, 0.0f);
}

void DaveravEruzar::SetHeavyThrowMode(bool on) {
    m_heavyThrow = on;
    m_hurtKnockVelocity = on ? tbVector3(-8.0f, 26.0f, 0.0f) : tbVector3(-10.0f, 24.0f, 0.0f);
}

void DaveravEruzar::ThrowLanternFlame() {
    if (!m_lanternFlames) return;
    // Heavy throws send the flames off faster; otherwise they leave at their own speed.
    m_lanternFlames->Fire(Facing(), m_heavyThrow ? kHeavyFlameThrowSpeed : 0.0f);
}

void DaveravEruzar::SetAirMomentum(f32 speed, int32 kind) {
    m_carriedSpeed = speed;
    m_launchKind = kind;
    m_momentumTimer = 0.0f;
}

void DaveravEruzar::ClearAirMomentum() {
    m_carriedSpeed = 0.0f;
    m_momentumTimer = 0.0f;
    m_launchKind = 0;
}

void DaveravEruzar::OnTouchGround() {
    m_chainedCount = 0;
    Player::ResetAirActions();
}

void DaveravEruzar::ResetAirActions() {
    m_chainedCount = 0;
    Player::ResetAirActions();
}

void DaveravEruzar::ClearContactFlags() {
    if (m_state.GetState() == kState_GroundGrind) {
        m_grindValue = 0.0f;
        m_state.SetState(kPlayerState_Idle, true);
    }
    ClearAirMomentum();
    Player::ClearContactFlags();
}

void DaveravEruzar::DropCompanion() {
    if (m_companion) {
        RemoveComponent(m_companion);
        delete m_companion;
        m_companion = nullptr;
    }
    m_companionWarning = 0;
}

void DaveravEruzar::SetVisible(bool visible) {
    if (m_blinkTrail && m_armor == kArmour_Fancy) m_blinkTrail->SetVisible(visible);
    Player::SetVisible(visible);
}

void DaveravEruzar::ApplyImpulse(f32 x, f32 y, f32 z) {
    const int32 s = m_state.GetState();
    const bool dashing = (s == kState_DashSlash && m_state.GetPreviousState() != 110) || s == kState_ChargedDashSlash;
    if (y > 0.0f && dashing && m_anim && !m_anim->IsPlaying("dashSlashUp") && !m_anim->IsPlaying("dashSlashUpFancy")) {
        PlayAnim(m_armor == kArmour_Fancy ? "dashSlashUpFancy" : "dashSlashUp", 1, 1.0f, 1);
    }
    Player::ApplyImpulse(x, y, z);
}

void DaveravEruzar::ApplyBossMovement() {
    m_move.maxRunSpeed = 20.0f;
    m_move.runAccel = 14.0f;
    m_move.runDecel = 1.0f / 60.0f;
    m_move.turnDecel = 0.6666667f;
    m_gravity = -40.0f;
    ApplyGravity();
    m_allowFlame = true;
}

void DaveravEruzar::UpdateMovementPhysics(f32 dt) {
    UpdateRailPickup();
    Player::UpdateMovementPhysics(dt);
    UpdateWallGrab();
}

void DaveravEruzar::OffsetStoredPositions(const tbVector3& offset) {
    m_targetSightPosition += offset;
    m_blinkDestination += offset;
    m_rescuePoint += offset;
    Player::OffsetStoredPositions(offset);
}

// --- Per-frame control -----------------------------------------------------------------------------------

void DaveravEruzar::UpdateControl(f32 dt) {
    UpdateChargeGlow(dt);
    UpdateDarknessTimer(dt);
    UpdateDashSlashTarget(dt);
    if (IsOnGroundNow()) {
        m_groundCategories = m_body->GetGroundCategories();
        m_groundCoyote = kReaperCoyoteTime;
    } else if (m_groundCoyote > 0.0f) {
        m_groundCoyote -= dt;
        if (m_groundCoyote <= 0.0f) {
            m_groundCoyote = 0.0f;
            m_groundCategories = 0;
        }
    }
    if (m_landingSpark) {
        m_landingSpark = false;
        SpawnLandingSpark(tbVector3(0.0f, -0.16f, 0.0f), tbVector3());
    }
    if (m_stomp) {
        m_stomp = false;
        m_bounceRequest = false;
    }
    Player::UpdateControl(dt);
    m_wasOnGround = IsOnGroundNow();
}

void DaveravEruzar::MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) {
    if (m_musicRestart) {
        m_musicRestart = false;
        if (gkWorld::Exists()) {
            gkWorld::GetInstance()->StopMusic();
            gkWorld::GetInstance()->PlayLevelMusic();
        }
    }
    Player::MoveBetweenPoints(dt, follower, from, to, fraction);
    UpdateChargeGlow(dt);
    if (m_paletteFlash) m_paletteFlash->Update(dt);
    if (m_curioAnim) m_curioAnim->Update(dt);
    if (m_poseCopy) m_poseCopy->Update(dt);
    for (tbAnimComponent* marker : m_markers) {
        if (marker) marker->SetVisible(false);
    }
    if (m_state.GetState() == kState_RailGrind) m_rail.Detach();
    UpdateDarknessTimer(dt);
}

// --- Combat ----------------------------------------------------------------------------------------------

void DaveravEruzar::OnDamaged(const AttackData& attack) {
    Player::OnDamaged(attack);
    m_flags.ClearFlags(kPlayerCond_RiseControl);
    if (IsHoldingFlame()) m_lanternFlames->Release(false);
    ClearAirMomentum();
}

void DaveravEruzar::OnKilled(const AttackData& attack) {
    Player::OnKilled(attack);
    m_flags.ClearFlags(kPlayerCond_RiseControl);
    if (IsHoldingFlame()) m_lanternFlames->Release(false);
    ClearAirMomentum();
}

// --- Contacts --------------------------------------------------------------------------------------------

void DaveravEruzar::OnCollision(const tbCollisionContact& contact) {
    tbActor* other = ReaperContactActor(contact);
    const int32 type = ReaperEntityType(other);
    if (!m_flags.HasAnyFlag(kReaperCond_NoBounce) && contact.other &&
        (contact.other->GetCategoryBits() & kReaperBounceCategory) != 0 && contact.normal.y > 0.5f &&
        (type == kReaperType_SparkBlock || type == kReaperType_SparkBlockB)) {
        m_landingSpark = true;
    }
    if (contact.normal.y > 0.1f && other && m_body && GetBodyVelocity().y < kReaperFastFall) {
        if (type == kReaperType_BreakBlock || type == kReaperType_BreakBlockB) {
            if (auto* block = dynamic_cast<BlockObject*>(other)) {
                block->RequestBreak(true);
                m_stomp = true;
                return;
            }
        }
    }
    Player::OnCollision(contact);
}

bool DaveravEruzar::CanCollide(const tbCollisionContact& contact) {
    tbActor* other = ReaperContactActor(contact);
    if (ReaperEntityType(other) != kReaperType_Spikes || std::fabs(contact.normal.x) <= 0.3f) return true;
    if (m_untouchable) return true;
    if (m_invulnBlinkTime > 0.0f || m_invulnTime > 0.0f || m_state.GetState() == kPlayerState_DeathFall) return false;
    if (m_spikesKill || m_combat.GetHealth() <= 0.0f) {
        RequestState(kPlayerState_DeathLaunched, true);
        return false;
    }
    m_spikeKnockback = tbVector3(contact.normal.x > 0.3f ? 1.0f : -1.0f, 1.0f, 0.0f);
    RequestState(kPlayerState_SpikeHit, true);
    return false;
}

// --- State frame -----------------------------------------------------------------------------------------

void DaveravEruzar::RunUnknownState(int32 state) {
    if (m_toldUnknownState) return;
    m_toldUnknownState = true;
    tbLog("DaveravEruzar: state %d is none of his; he goes back to the shared states\n", state);
}

void DaveravEruzar::EnterUnknownState(int32 state) {
    RunUnknownState(state);
    m_flags.SetFlagWord(0x400080u);
    PlayAnim("idle", -1, 1.0f, 0);
}

void DaveravEruzar::OnEnterState() {
    const int32 s = m_state.GetState();
    m_attackState = false;
    if (s >= kState_Slash && s <= kState_Last) {
        Player::OnEnterState();
        if (s <= kState_ChargedSlash) {
            EnterSlashState(s, m_state.GetPreviousState());
        } else if (s <= kState_HookPull) {
            EnterDashState(s, m_state.GetPreviousState());
        } else if (s == kState_RailGrind || s == kState_GroundGrind) {
            EnterGrindState(s, m_state.GetPreviousState());
        } else if (s == kState_WallClimb || s == kState_WallClimbEnd) {
            EnterClimbState(s, m_state.GetPreviousState());
        } else if (s >= kState_HurtTeleport && s <= kState_LedgeLeap) {
            EnterShowState(s);
        } else if (s >= kState_LocketRest && s <= kState_FloatStand) {
            EnterSceneState(s, m_state.GetPreviousState());
        } else if (s >= kState_ScriptedJump && s <= kState_SpinSlam) {
            EnterPoseState(s, m_state.GetPreviousState());
        } else if (IsThrownCurioState(s)) {
            EnterThrownCurio(s);
        } else if (IsHeldCurioState(s)) {
            EnterHeldCurio(s);
        } else if (IsMagicCurioState(s)) {
            EnterMagicCurio(s);
        } else {
            EnterUnknownState(s);
        }
        return;
    }
    if (s == kPlayerState_Fall || s == kPlayerState_Jump) {
        EnterAir(s);
        return;
    }
    if (EnterShared(s)) return;
    Player::OnEnterState();
}

void DaveravEruzar::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_rail.m_speedScale = (ReaperFlag(kReaperFlag_FastRails) && m_hasControl) ? 2.0f : 1.0f;
    if (IsInWater() && m_body && m_body->IsTouchingCeiling() && GetBodyVelocity().y > 2.0f) {
        SetVelocityY(2.0f);
    }
    const int32 s = m_state.GetState();
    if (s >= kState_Slash && s <= kState_Last) {
        if (s <= kState_ChargedSlash) {
            UpdateSlashState(s, dt);
        } else if (s <= kState_HookPull) {
            UpdateDashState(s, dt);
        } else if (s == kState_RailGrind) {
            UpdateRailGrind(dt);
        } else if (s == kState_GroundGrind) {
            UpdateGroundGrind(dt);
        } else if (s == kState_WallClimb) {
            UpdateWallClimb(dt);
        } else if (s == kState_WallClimbEnd) {
            UpdateClimbHop(dt);
        } else if (s == kState_HurtTeleport) {
            UpdateHurtTeleport(dt);
        } else if (s == kState_TeleportIn) {
            UpdateTeleportIn(dt);
        } else if (s == kState_PowerUp) {
            UpdatePowerUp(dt);
        } else if (s == kState_LedgeLeap) {
            UpdateLedgeLeap(dt);
        } else if (s >= kState_LocketRest && s <= kState_FloatStand) {
            UpdateSceneState(s, dt);
        } else if (s >= kState_ScriptedJump && s <= kState_SpinSlam) {
            UpdatePoseState(s, dt);
        } else if (IsThrownCurioState(s)) {
            UpdateThrownCurio(s, dt);
        } else if (IsHeldCurioState(s)) {
            UpdateHeldCurio(s, dt);
        } else if (IsMagicCurioState(s)) {
            UpdateMagicCurio(s, dt);
        } else {
            RunUnknownState(s);
            // A number none of his moves answers gives him back to the shared states after a frame.
            if (m_state.GetUpdateCount() > 1 && !m_state.IsStatePending()) {
                RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
            }
        }
        ApplyFancyLook();
        return;
    }
    if (s == kPlayerState_Fall || s == kPlayerState_Jump) {
        UpdateAir(s, dt);
        ApplyFancyLook();
        return;
    }
    if (!UpdateShared(s, dt)) Player::UpdateState();
    if (s == kPlayerState_Idle) UpdateIdlePoses(dt);
    ApplyFancyLook();
}

void DaveravEruzar::OnExitState() {
    const int32 next = m_state.GetState();
    const int32 left = m_state.GetPreviousState();
    if (m_poseCopy) m_poseCopy->SetVisible(false);
    m_poseCopyHidePending = true;
    if (m_curioAnim) m_curioAnim->SetVisible(false);
    m_combat.ClearAttackMask();
    if (left >= kState_Slash && left <= kState_Last) {
        if (left >= kState_DashSlash && left <= kState_HookPull) ExitDashState(left, next);
        if (left == kState_RailGrind || left == kState_GroundGrind) ExitGrindState(left);
        if (left == kState_WallClimb || left == kState_WallClimbEnd) ExitClimbState(left, next);
        if (left >= kState_HurtTeleport && left <= kState_PowerUp) ExitShowState(left, next);
        if (left >= kState_LocketRest && left <= kState_LocketLast) ExitSceneState(left);
        if (left >= kState_ScriptedJump && left <= kState_SpinSlam && ExitPoseState(left, next)) return;
        if (left == kCurioState_Wheel) ApplyGravity();
        if (IsHeldCurioState(left)) ExitHeldCurio(left);
        if (IsMagicCurioState(left)) ExitMagicCurio(left, next);
        if (left == kState_LedgeLeap || (left >= kState_DeathLying && left <= kState_SpinSlam) ||
            (IsThrownCurioState(left) && left != kCurioState_Wheel)) {
            Player::OnExitState();
            return;
        }
        m_slashProjectile = false;
        m_airSlashDash = false;
        return;
    }
    if (left == kPlayerState_Fall || left == kPlayerState_Jump) {
        ExitAir(left, next);
        return;
    }
    if (ExitShared(left, next)) return;
    Player::OnExitState();
}
