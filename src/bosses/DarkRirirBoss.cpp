#include "bosses/DarkRirirBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/DarkRirirBoomerang.h"
#include "bosses/HesmalinNPC.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningFlashComponent.h"
#include "effects/ParticlePresets.h"
#include "effects/LightningArea.h"
#include "framework/BodySwap.h"
#include "framework/FairyObjectLists.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "npc/MirrorNPC.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

DarkRirirBoss* DarkRirirBoss::s_instance = nullptr;

const AttackDef DarkRirirBoss::kSlashAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef DarkRirirBoss::kDashAttack = {2.0f, 45.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

constexpr BossDef kDarkRirirDefs[BossEntity::kCampaignCount] = {
    {RirirBossPlan::kHealth, RirirBossPlan::kCoopHealth, DarkRirirBoss::kPalette, 0},
    {RirirBossPlan::kHealth, RirirBossPlan::kCoopHealth, DarkRirirBoss::kPalette, 0},
    {RirirBossPlan::kHealth, RirirBossPlan::kCoopHealth, DarkRirirBoss::kPalette, 0},
    {RirirBossPlan::kHealth, RirirBossPlan::kCoopHealth, DarkRirirBoss::kPalette, 0},
};
const tbVector3 kDarkRirirSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kDarkRirirShapeTriangles = 4;
/// Bit 0 of the save record's screen effects: no full-screen flashes.
constexpr uint32 kDarkRirirNoFlashes = 1u;
constexpr f32 kDarkRirirFlashStart = 0.025f;
constexpr f32 kDarkRirirFlashMargin = 1.6f;
constexpr uint32 kDarkRirirFlashColour = 0xffffffffu;

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

f32 DarkRirirBoss::JumpDelayFor(uint8 kind, int32 throwMode, f32 healthFraction) {
    if (kind == kJump_Throw && throwMode != 1) return kThrowJumpDelay;
    return healthFraction <= kLowHealth ? kLowHealthJumpDelay : kJumpDelay;
}

bool DarkRirirBoss::SkipsIntro(int32 mode, uint32 progressFlags, bool challenge) {
    return (progressFlags & RirirBossPlan::kIntroSeenFlag) != 0 || challenge || mode == kMode_BurstIn ||
           mode == kMode_Cameo;
}

int32 DarkRirirBoss::FirstStateFor(int32 mode) {
    switch (mode) {
        case kMode_Transformation: return kState_SceneStart;
        case kMode_BurstIn: return kState_Arrive;
        case kMode_Cameo: return kState_CameoIgnite;
        default: return kState_Wait;
    }
}

uint16 DarkRirirBoss::TeleportPaletteAt(f32 seconds) {
    if (seconds <= 1.0f / 15.0f) return 467;
    if (seconds <= 2.0f / 15.0f) return 468;
    if (seconds <= 0.2f) return 469;
    if (seconds <= 4.0f / 15.0f) return 470;
    if (seconds <= 1.0f / 3.0f) return 471;
    return kPalette;
}

// --- Construction --------------------------------------------------------------------------------

DarkRirirBoss::DarkRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 mode)
    : BossEntity(env, spawnPoint, position, kDarkRirirDefs), m_mode(mode) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    FairyObjectLists::s_darkRirirBoss.Set(this);
    SetBoss(true);
    m_bDropsEssence = true;
    m_state.SetState(kState_Wait);
    SetPalette(kPalette);
    MakeSprite(BodySwap::GetVariantPathByName(kBundle, 0), kDarkRirirSpriteOffset);
    Play("idleCombat", -1, true);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 3.0f, 5, RirirBossPlan::kCategory)) {
        body->SetCollisionFilter(RirirBossPlan::kCategory, RirirBossPlan::kMask);
        body->SetFriction(RirirBossPlan::kFriction);
    }
    if (m_pAnim) {
        m_transformAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPathByName(kBundle, 0), m_pAnim->GetOffset());
        if (m_transformAnim) {
            m_transformAnim->PlaySequence("idleCombat", -1, 1.0f, true);
            m_transformAnim->SetVisible(false);
        }
        m_trail =
            new (std::nothrow) AnimTrailComponent(m_pAnim, BodySwap::GetVariantPathByName(kBundle, 0), "teleport");
        if (m_trail) {
            AddComponent(m_trail, true);
            m_trail->SetEnabled(false);
        }
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), RirirBossPlan::kDefenseMask, RirirBossPlan::kAttackMask);
    SetAttack(RirirBossPlan::kTouchAttack);
    InitPhysics();
    SetEnemyFlags(RirirBossPlan::kEnemyFlags);
    m_spawnPosition = GetPosition();
    FaceRight();
    m_knockback = AddBodyKnockback(env);
    // The level's lightning lights him as it lights the room.
    m_lightning = new (std::nothrow) LightningFlashComponent(this);
    if (m_lightning) {
        m_lightning->SetTargets(this, m_pAnim);
        AddComponent(m_lightning, true);
    }
    m_shapeDraw = new (std::nothrow) tbShapeDraw(&passWorld, kDarkRirirShapeTriangles, 0);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    const gkEnv* screen = GetScreen();
    m_introSkipped = SkipsIntro(mode, g_saveSlot.uDialogueFlags, screen && screen->IsModeChallenge());
    // The body stands him on the given position; placing the actor there again would sink him
    // into the floor.
    // The burst from the glass plays on as the transformation's fight does.
    if (mode == kMode_BurstIn) m_mode = kMode_Transformation;
    m_state.SetState(FirstStateFor(mode));
    m_animRestOffset = m_pAnim ? m_pAnim->GetOffset() : kDarkRirirSpriteOffset;
    ApplyDifficulty();
}

DarkRirirBoss::~DarkRirirBoss() {
    if (s_instance == this) s_instance = nullptr;
    if (m_slowMotion && GetEnv()) {
        GetEnv()->SetUseTimeScale(false);
        GetEnv()->SetTimeScale(1.0f);
    }
    if (m_endlessShake) {
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
        m_endlessShake = nullptr;
    }
    RemoveComponent(&m_deathFlash);
    delete m_shapeDraw;
}

DarkRirirBoss* DarkRirirBoss::SpawnAt(tbEnv* env, const tbVector3& position, int32 mode) {
    if (!env) return nullptr;
    auto* boss = new (std::nothrow) DarkRirirBoss(env, nullptr, position, mode);
    if (!boss) return nullptr;
    boss->SetCullMode(kCull_Never);
    env->AddActor(boss);
    return boss;
}

DarkRirirBoss* DarkRirirBoss::SpawnBustIn(const tbVector3& position) {
    gkEnv* env = g_currentEnv;
    if (!env) return nullptr;
    const bool atMarker = position.x == 0.0f && position.y == 0.0f && position.z == 0.0f;
    tbVector3 at = position;
    if (atMarker) {
        if (tbSpawnManager* spawns = env->GetSpawnManager()) at = spawns->GetMarkerPosition(kBustInMarker);
    }
    return SpawnAt(env, at, atMarker ? kMode_Transformation : kMode_BurstIn);
}

// --- Helpers -------------------------------------------------------------------------------------

void DarkRirirBoss::Play(const char* name, int32 loops, bool restart, f32 speed) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool DarkRirirBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool DarkRirirBoss::TransformEnded() const { return !m_transformAnim || m_transformAnim->GetLoopsRemaining() == 0; }

void DarkRirirBoss::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void DarkRirirBoss::SetAnimPalette(uint16 palette) {
    if (m_pAnim && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
}

f32 DarkRirirBoss::CameraCentreX() const { return GetCameraPosition().x; }

f32 DarkRirirBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

void DarkRirirBoss::MoveX(f32 speed) {
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(speed));
}

void DarkRirirBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbCameraShakeRandom* shake = camera->AddShake(magnitude, seconds);
        if (seconds < 0.0f) m_endlessShake = shake;
    }
}

void DarkRirirBoss::StartWobble(f32 magnitude, f32 seconds) {
    m_wobble.m_shakeX = m_wobble.m_shakeY = 1;
    m_wobble.SetMagnitude(magnitude);
    m_wobble.SetDuration(seconds);
}

void DarkRirirBoss::JitterAnims(f32 scale, bool transformToo) {
    const tbVector3& o = m_wobble.GetOffset();
    const tbVector3 at = m_animRestOffset + tbVector3(o.x * scale, o.y * scale, 0.0f);
    if (m_pAnim) m_pAnim->SetOffset(at);
    if (transformToo && m_transformAnim) m_transformAnim->SetOffset(at);
}

void DarkRirirBoss::ResetAnimOffset() {
    if (!m_pAnim) return;
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    const f32 half = body ? body->GetHalfExtents().y : 0.0f;
    m_pAnim->SetOffset(tbVector3(0.0f, -half, m_pAnim->GetOffset().z));
}

void DarkRirirBoss::RestAnims() {
    if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
    if (m_transformAnim) m_transformAnim->SetOffset(m_animRestOffset);
}

void DarkRirirBoss::ShowTrail(bool on, int32 copies) {
    if (!m_trail) return;
    if (on) m_trail->SetCopyCount(uint8(copies));
    m_trail->SetEnabled(on);
}

void DarkRirirBoss::StartSparkles() {
    if (!m_sparkle) {
        m_sparkle = ParticlePresets::DreamStars(GetEnv(), 0.0f);
        if (!m_sparkle) return;
        m_sparkle->SetOffset(tbVector3(0.0f, -0.5f, 5.1f));
        m_sparkle->SetFollowTarget(&GetTransform(), 15);
        AddComponent(m_sparkle, true);
    }
    m_sparkle->SetEmitting(true);
}

void DarkRirirBoss::StartFlames() {
    for (tbParticleEffectComponent*& flame : m_fireParticles) {
        if (!flame) {
            flame = ParticlePresets::DarkRirirFlames(GetEnv(), 6.4f);
            if (!flame) return;
            ParticlePresets::SetEmitVector(flame, tbVector3(0.0f, tbRandom::Range(25.0f, 40.0f), 0.0f));
            flame->SetOffset(tbVector3(0.0f, -0.5f, 5.0f));
            flame->SetFollowTarget(&GetTransform(), 15);
            AddComponent(flame, true);
        }
        flame->SetEmitting(true);
    }
}

void DarkRirirBoss::RemoveFlames() {
    // The flames already in the air burn out; the boss owns the systems until he goes.
    for (tbParticleEffectComponent* flame : m_fireParticles) {
        if (flame) flame->SetEmitting(false);
    }
}

void DarkRirirBoss::StartScreenFlash() {
    m_screenFlashPeriod = kDarkRirirFlashStart;
    m_screenFlashCount = 0;
    m_screenFlashTime = kDarkRirirFlashStart;
    m_screenFlashOn = true;
    m_screenFlashActive = true;
}

void DarkRirirBoss::QueueViewFlash(f32 margin) {
    if (!m_shapeDraw || (g_saveRecord.uScreenEffectType & kDarkRirirNoFlashes)) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 c = view.GetCenterRef();
    m_shapeDraw->AddRect(tbShape(tbVector3(c.x, c.y, -10.0f), view.GetHalfExtentsRef().x + margin,
                                 view.GetHalfExtentsRef().y + margin, 0.0f),
                         kDarkRirirFlashColour, true);
}

void DarkRirirBoss::UpdateScreenFlash(f32 dt) {
    if (!m_screenFlashActive) return;
    if (m_screenFlashOn) QueueViewFlash(kDarkRirirFlashMargin);
    m_screenFlashTime -= dt;
    if (m_screenFlashTime > 0.0f) return;
    ++m_screenFlashCount;
    if ((m_screenFlashCount & 1) == 0) m_screenFlashPeriod *= 1.5f;
    m_screenFlashTime = m_screenFlashPeriod;
    if (m_screenFlashCount < 4) {
        m_screenFlashOn = !m_screenFlashOn;
    } else {
        m_screenFlashActive = false;
        m_screenFlashOn = false;
    }
}

void DarkRirirBoss::UpdateTeleportFade(f32 dt) {
    if (m_teleportFade <= 0.0f) return;
    m_teleportFade -= dt;
    m_teleportFadeTime += dt;
    if (m_teleportFade <= 0.0f) {
        m_teleportFade = 0.0f;
        SetAnimPalette(m_fireForm ? kFirePalette : kPalette);
        return;
    }
    // The renderer has no palette mix: the fade alternates the two palettes every ten frames.
    const bool second = int32(m_teleportFadeTime * 60.0f) % 20 > 9;
    if (m_fireForm) {
        SetAnimPalette(second ? kFireFadePaletteA : kFireFadePaletteB);
    } else {
        SetAnimPalette(second ? kFadePaletteA : kFadePaletteB);
    }
}

void DarkRirirBoss::UpdateFlicker(f32 dt) {
    if (!m_fireForm || m_flickerStepTime <= 0.0f) return;
    if (m_flickerToggleTime > 0.0f) {
        m_flickerToggleTime -= dt;
        if (m_flickerToggleTime <= 0.0f) {
            m_flickerOff = !m_flickerOff;
            m_flickerToggleTime = tbRandom::Range(m_flickerMin, m_flickerMax);
        }
    }
    if (m_flickerOff) {
        SetAnimPalette(kFirePalette);
        return;
    }
    m_flickerStepTime -= dt;
    if (m_flickerStepTime > 0.0f) return;
    m_flickerPalette = m_flickerPalette == kFireFadePaletteA ? kFireFadePaletteB : kFireFadePaletteA;
    SetAnimPalette(m_flickerPalette);
    m_flickerStepTime = 1.0f / 15.0f;
}

void DarkRirirBoss::UpdateTeleportPalette() {
    if (GetHurtFlashTime() > 0.0f) return;
    SetAnimPalette(TeleportPaletteAt(m_state.GetTimeInState()));
}

void DarkRirirBoss::FlashLightning(bool on) {
    LightningArea::SetFirstFlickering(on && !(g_saveRecord.uScreenEffectType & kDarkRirirNoFlashes));
}

void DarkRirirBoss::ApplyWallLayer(const tbVector3& offset) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(kWallLayer) : -1;
    if (index < 0) return;
    layers->SetLayerOffset(index, offset.x, offset.y, offset.z);
}

void DarkRirirBoss::FollowLerp(f32 dt) {
    m_moveTween.Update(dt);
    const tbVector3 at = RirirBossPlan::Lerp(m_lerpStart, m_lerpEnd, m_moveTween.m_value);
    SetPosition(tbVector3(at.x, at.y, GetPosition().z));
    SetVelocity(tbVector3());
}

void DarkRirirBoss::FollowLerps(f32 dt) {
    m_moveTween.Update(dt);
    m_liftTween.Update(dt);
    const f32 x = m_lerpStart.x + (m_lerpEnd.x - m_lerpStart.x) * m_moveTween.m_value;
    const f32 y = m_lerpStart.y + (m_lerpEnd.y - m_lerpStart.y) * m_liftTween.m_value;
    SetPosition(tbVector3(x, y, GetPosition().z));
    SetVelocity(tbVector3());
}

void DarkRirirBoss::SpawnHesmalin() {
    tbEnv* env = GetEnv();
    if (m_hesmalin.Get() || !env) return;
    const gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbVector3 at = spawns ? spawns->GetMarkerPosition(kHesmalinMarker) : GetPosition();
    auto* hesmalin = new (std::nothrow) HesmalinNPC(env, at, HesmalinNPC::kVariant_Hesmalin);
    if (!hesmalin) return;
    hesmalin->FaceRightward();
    AddChild(hesmalin);
    m_hesmalin.Set(hesmalin);
}

void DarkRirirBoss::HesmalinState(int32 state) {
    if (auto* hesmalin = static_cast<HesmalinNPC*>(m_hesmalin.Get())) hesmalin->RequestState(state);
}

void DarkRirirBoss::RemoveHesmalin() {
    if (tbActor* hesmalin = m_hesmalin.Get()) hesmalin->SetFlag(kFlag_DestroyPending);
    m_hesmalin.Set(nullptr);
}

tbActor* DarkRirirBoss::FindMirrorFigure() const {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    tbActor* found[1] = {};
    return env->FindActorsByType(1, found, MirrorNPC::kTypeKey) ? found[0] : nullptr;
}

void DarkRirirBoss::CheckStartPressed(f32 after) {
    if (m_startPressed || m_state.GetTimeInState() <= after) return;
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (pad && pad->ActionPressed("start") != 0.0f) m_startPressed = true;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 DarkRirirBoss::GetHitFlags(const AttackData& attack) {
    if (GetState() == kState_Teleport) {
        // Teleporting, only one kind of blow reaches him, and only while he can still be seen.
        if (attack.GetType() != kTeleportHitType || !m_pAnim || !m_pAnim->IsVisible()) return 0;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void DarkRirirBoss::OnDamaged(const AttackData& attack) {
    m_attackTimer = TimerAfterHit(m_attackTimer);
    EnemyEntity::OnDamaged(attack);
}

void DarkRirirBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (GetState() == kState_SlashDash) m_dashLanded = true;
    EnemyEntity::OnAttackLanded(target, flags);
}

// --- Boomerangs ----------------------------------------------------------------------------------

void DarkRirirBoss::RemoveBoomerangs() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[2];
    const uint32 n = env->FindActorsByType(2, found, DarkRirirBoomerang::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* boomerang = dynamic_cast<DarkRirirBoomerang*>(found[i])) boomerang->Vanish();
    }
}

bool DarkRirirBoss::CatchBoomerang() {
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* found[2];
    const uint32 n = env->FindActorsByType(2, found, DarkRirirBoomerang::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        tbActor* boomerang = found[i];
        // One that removed itself is already gone.
        if (boomerang->HasFlag(kFlag_DestroyPending)) continue;
        if ((boomerang->GetPosition() - GetPosition()).Length() > kCatchReach) continue;
        PlaySound(370);
        boomerang->SetFlag(kFlag_DestroyPending);
        return true;
    }
    return false;
}

// --- States --------------------------------------------------------------------------------------

void DarkRirirBoss::OnEnterState() {
    const int32 state = GetState();
    if (EnterEntrance(state) || EnterScene(state) || EnterFight(state) || EnterEnding(state)) return;
    EnemyEntity::OnEnterState();
}

void DarkRirirBoss::UpdateState() {
    if (HasFlag(kFlag_DestroyPending)) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_wobble.Update(dt);
    UpdateScreenFlash(dt);
    if (m_shapeDraw) m_shapeDraw->Update(dt);
    UpdateTeleportFade(dt);
    UpdateFlicker(dt);
    const int32 state = GetState();
    if (UpdateEntrance(state, t, dt) || UpdateScene(state, t, dt) || UpdateFight(state, t, dt) ||
        UpdateEnding(state, t, dt)) {
        return;
    }
    EnemyEntity::UpdateState();
}

void DarkRirirBoss::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = GetState();
    switch (left) {
        case kState_Throw:
            ResetAnimOffset();
            SetGravity(RirirBossPlan::kGravity);
            break;
        case kState_DiveKick:
            if (next != kState_KickRebound) ShowTrail(false, 0);
            ResetAnimOffset();
            SetGravity(RirirBossPlan::kGravity);
            break;
        case kState_KickRebound:
            ShowTrail(false, 0);
            SetGravity(RirirBossPlan::kGravity);
            break;
        case kState_WallGrab: SetGravity(RirirBossPlan::kGravity); break;
        case kState_Teleport:
        case kState_SlashDash:
            if (m_pAnim) m_pAnim->SetVisible(true);
            if (next != kState_Teleport) m_combat.SetAttackEnabled(true);
            SetGravity(RirirBossPlan::kGravity);
            break;
        case kState_CameoHover:
            RestAnims();
            ShowTrail(false, 0);
            if (m_transformAnim) m_transformAnim->SetVisible(false);
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}
