#include "bosses/GigaCardiaBoss.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/AnimTrailComponent.h"
#include "effects/ParticlePresets.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "framework/DialogueCardMatch.h"
#include "framework/LevelLayerBodies.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaCardiaBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

GigaCardiaBoss* GigaCardiaBoss::s_instance = nullptr;

namespace {

enum GigaCardiaBossSound : int32 {
    kGigaCardiaSound_HopWhoosh = 214,
    kGigaCardiaSound_HopAcross = 217,
    kGigaCardiaSound_Escape = 358,
};

/// Below each phase's fraction of health the next phase begins.
constexpr f32 kGigaCardiaPhaseThresholds[GigaCardiaBoss::kLastPhase] = {0.9f, 0.75f, 0.6f, 0.5f, 0.35f};

/// The spawn point's kept value that the fight start sets: with it the intro is skipped.
constexpr uint32 kGigaCardiaIntroSeenValue = 0;

constexpr f32 kGigaCardiaSpriteZ = 2.0f;
constexpr f32 kGigaCardiaTableDepth = 1.9f, kGigaCardiaBodyFriction = 1.0f;
constexpr uint32 kGigaCardiaDefenseMask = 2, kGigaCardiaAttackMask = 1;
/// The screen flash is one quad; the flight leaves two after-images.
constexpr int32 kGigaCardiaFlashTriangles = 2, kGigaCardiaTrailCopies = 2;
constexpr uint32 kGigaCardiaHoverCurve = 18;  // sine in-out
constexpr f32 kGigaCardiaHoverXTime = 8.0f, kGigaCardiaHoverXFastTime = 2.0f, kGigaCardiaHoverXReach = 10.0f;
constexpr f32 kGigaCardiaHoverYTime = 2.0f, kGigaCardiaHoverYSway = 0.4f;
constexpr f32 kGigaCardiaHoverY3Time = 1.5f, kGigaCardiaHoverY3Sway = 1.6f;
/// The hover heights above home by pattern (pattern 3 has its own sway and time).
constexpr f32 kGigaCardiaHoverHeights[] = {1.92f, -4.8f, -3.2f, -2.4f, -8.0f};
constexpr int32 kGigaCardiaHoverPatterns = 5;
constexpr f32 kGigaCardiaCastTime = 5.0f;
constexpr f32 kGigaCardiaResetWait = 10000.0f, kGigaCardiaFirstWait = 1000.0f;

// The hop sequence.
constexpr f32 kGigaCardiaHopBack = 3.0f, kGigaCardiaHopUp = 1.0f, kGigaCardiaHopDown = 2.0f, kGigaCardiaHopTime = 1.0f;
constexpr f32 kGigaCardiaEscapeShake = 8.0f, kGigaCardiaEscapeShakeTime = 0.3f, kGigaCardiaEscapeLeave = 0.2f;
constexpr f32 kGigaCardiaAcrossReach = 32.0f;
constexpr f32 kGigaCardiaEscapeDip = 1.6f, kGigaCardiaEscapeDipTime = 0.24f, kGigaCardiaEscapeAcrossTime = 1.2f;
constexpr f32 kGigaCardiaHighAcrossTime = 1.8f, kGigaCardiaLowAcrossTime = 2.5f, kGigaCardiaLowAcrossDrop = 9.6f;
constexpr f32 kGigaCardiaAcrossRiseShare = 0.2f, kGigaCardiaAcrossFallShare = 0.8f;
constexpr f32 kGigaCardiaRestAgain = 0.1f, kGigaCardiaRestEnd = 0.6f;
constexpr f32 kGigaCardiaReturnLift = 0.32f, kGigaCardiaReturnLateLift = 0.96f, kGigaCardiaReturnTime = 1.2f;
constexpr f32 kGigaCardiaReturnScriptFrom = 0.4f;
constexpr int32 kGigaCardiaReturnLatePhase = 4;
constexpr uint32 kGigaCardiaCurveOutQuad = 1, kGigaCardiaCurveInQuad = 0, kGigaCardiaCurveOutSine = 17;

constexpr int32 kGigaCardiaSplashAttackType = 34;
constexpr const char* kGigaCardiaNoBounceLayer = "no_bounce2";

constexpr const char* kGigaCardiaRingFront = "cardRingFront";
constexpr const char* kGigaCardiaRingBack = "cardRingBack";
constexpr f32 kGigaCardiaRingBackDepth = 0.2f;

/// The star fields rise from below the view, far behind everything.
constexpr f32 kGigaCardiaStarDrop = 12.0f, kGigaCardiaStarDepth = 20.0f, kGigaCardiaStarDepthPerFrame = 0.1f;
constexpr tbVector3 kGigaCardiaStarRise(0.0f, 40.0f, 0.0f);

}  // namespace

GigaCardiaBoss::GigaCardiaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    SaveManager::GetSaveData().uChallengeUnlocked |= kChallengeBit;
    m_state.SetState(kState_Summon);

    tbAnimComponent* anim = SetupLooks();
    SetupBody(position, anim);
    const tbVector3 spriteOffset = anim ? anim->GetOffset() : tbVector3(0.0f, 0.0f, kGigaCardiaSpriteZ);
    SetupRingsAndTable(spriteOffset);
    SetupCombat(env, anim);
    PlaceInArena(env, position, spriteOffset);
    SetupEffects(anim);
    HoldArena(spawnPoint);
    s_instance = this;
    CreateStarFields();
}

// Her palette and her main sprite, hidden until she is summoned.
tbAnimComponent* GigaCardiaBoss::SetupLooks() {
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kGigaCardiaSpriteZ));
    if (anim) {
        anim->PlaySequence("idle", -1, 1.0f, true);
        anim->SetVisible(false);
    }
    return anim;
}

// A body from the sprite's world box that touches nothing; without the box she has none.
void GigaCardiaBoss::SetupBody(const tbVector3& position, tbAnimComponent* anim) {
    gkEnv* screen = GetScreen();
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return;
    tbPhysicsCharacterBox2D* body = anim ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                                               world, this, tbAnimShapeBodyDef(position, anim, "world_collision"))
                                         : nullptr;
    if (!body) {
        tbLog("GigaCardiaBoss: her bundle has no \"world_collision\" box; she has no body\n");
        return;
    }
    body->SetFriction(kGigaCardiaBodyFriction);
    body->SetCollisionFilter(0, 0);
    body->SetTargetTransform(&GetTransform());
    AttachPhysicsComponent(body, true);
    m_pBody = body;
}

// The card rings drawn in front of and behind the giant form, and the card table she sits at for
// the match, left where she stands; all hidden.
void GigaCardiaBoss::SetupRingsAndTable(const tbVector3& spriteOffset) {
    m_ringFront = PickupUtil::AddSprite(this, kBundle, spriteOffset);
    m_ringBack = PickupUtil::AddSprite(this, kBundle, spriteOffset);
    if (m_ringFront) m_ringFront->PlaySequence(kGigaCardiaRingFront, -1);
    if (m_ringBack) m_ringBack->PlaySequence(kGigaCardiaRingBack, -1);
    for (tbAnimComponent* ring : {m_ringFront, m_ringBack}) {
        if (ring) ring->SetVisible(false);
    }
    m_table = PickupUtil::AddSprite(this, kTableBundle, tbVector3(0.0f, 0.0f, kGigaCardiaTableDepth));
    if (m_table) {
        m_table->PlaySequence("tableIdle", -1, 1.0f, true);
        m_table->SetVisible(false);
    }
}

// Her health, hit boxes and knockback; she hurts only through her attacks, never by touch.
void GigaCardiaBoss::SetupCombat(tbEnv* env, tbAnimComponent* anim) {
    m_combat.Init(env, anim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kGigaCardiaDefenseMask,
                  kGigaCardiaAttackMask);
    SetTouchAttack(false);
    static const char* const kAttackBoxes[] = {"attack_collision", "attack_collision2", "attack_collision3"};
    m_combat.SetAttackBoxNames(kAttackBoxes);
    SetEnemyFlags(kEnemyFlags);
    if (m_pBody) InitPhysics();
    m_knockback = new KnockbackComponent(m_pBody, 0.0f, 0.0f);
    m_knockback->SetTargets(env, m_pBody);
    AddComponent(m_knockback, true);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
}

// Her home, the arena the camera bounds there (her home alone without a camera) and the hover
// and script start from where she stands.
void GigaCardiaBoss::PlaceInArena(tbEnv* env, const tbVector3& position, const tbVector3& spriteOffset) {
    m_home = position;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, m_home, true);
        m_arenaCentre = m_arena.GetCenterRef();
    } else {
        m_arenaCentre = m_home;
    }
    FaceLeft();
    ResetScript(kGigaCardiaFirstWait);
    m_startOffset = m_home.x - m_arenaCentre.x;
    m_fightCentre = m_arenaCentre;
    m_previousPosition = m_currentPosition = position;
    m_hoverStart = m_hoverTarget = position;
    m_baseOffset = spriteOffset;
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
}

// The screen flash of her transformation and defeat, and the after-images of her flight.
void GigaCardiaBoss::SetupEffects(tbAnimComponent* anim) {
    m_screenFlash = new tbShapeDraw(&passWorld, kGigaCardiaFlashTriangles, 0);
    AddComponent(m_screenFlash, true);
    if (!anim) return;
    m_trail = new AnimTrailComponent(anim, "NPCs/cardiaEsper.anb", "idleAir");
    m_trail->SetEnabled(false);
    m_trail->SetCopyCount(kGigaCardiaTrailCopies);
    m_trail->SetWideSpacing(true);
    m_trail->SetPalette(anim->GetOverridePalette());
    AddComponent(m_trail, true);
}

// Her arena is one room: the camera stops following the players, and the room changes stop
// (the fight set-up narrows the camera's bounds to the view, which they would take for a
// room of its own and walk the players into). The players wait without meter for her intro,
// which a seen intro or a challenge skips to the health bar.
void GigaCardiaBoss::HoldArena(tbSpawnPoint* spawnPoint) {
    gkEnv* screen = GetScreen();
    if (screen) {
        screen->SetCameraHold(true);
        screen->SetRoomTransitionsEnabled(false);
    }
    ApplyDifficulty();
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::EmptyMeterAllActive();
    if ((spawnPoint && spawnPoint->GetKeptValue(kGigaCardiaIntroSeenValue) >= 1.0f) ||
        (screen && screen->IsModeChallenge())) {
        m_state.SetState(kState_HealthBar);
    }
}

GigaCardiaBoss::~GigaCardiaBoss() {
    // A match still held (she was removed during it) goes with her.
    delete m_cardMatch;
    m_cardMatch = nullptr;
    FreeDissolve();
    ReleaseHudCamera();
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    if (s_instance == this) s_instance = nullptr;
}

tbVector3 GigaCardiaBoss::StarFieldPlace(const tbVector3& camera, int32 frame) {
    return tbVector3(camera.x, camera.y - kGigaCardiaStarDrop,
                     kGigaCardiaStarDepth + kGigaCardiaStarDepthPerFrame * f32(frame));
}

void GigaCardiaBoss::CreateStarFields() {
    bool missing = false;
    for (int32 i = 0; i < kStarFieldCount; ++i) {
        tbParticleEffectComponent* field = ParticlePresets::CreateStarField(GetEnv(), kStarFieldFrames[i]);
        if (!field) {
            missing = true;
            continue;
        }
        ParticlePresets::SetEmitVector(field, kGigaCardiaStarRise);
        field->SetEmitting(true);
        field->SetPosition(StarFieldPlace(tbVector3(), kStarFieldFrames[i]));
        AddComponent(field, true);
        m_starFields[i] = field;
    }
    static bool s_told = false;
    if (missing) tbLogOnce(s_told, "GigaCardiaBoss: her screen makes no particles; her sky has no stars\n");
}

void GigaCardiaBoss::PlaceStarFields() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    for (int32 i = 0; i < kStarFieldCount; ++i) {
        if (m_starFields[i]) m_starFields[i]->SetPosition(StarFieldPlace(camera->GetPosition(), kStarFieldFrames[i]));
    }
}

tbVector3 GigaCardiaBoss::AimPoint(tbEnv* env) {
    if (s_instance && s_instance->GetTarget()) return s_instance->GetTargetPosition();
    tbVector3 centre;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewCentre(&centre);
    return centre;
}

bool GigaCardiaBoss::IsCancelling() {
    return s_instance && (s_instance->m_hitGrace > 0 || s_instance->m_cancelGrace > 0);
}

bool GigaCardiaBoss::IsGoneOrDying() { return !s_instance || s_instance->m_invulnerable; }

const tbTexture* GigaCardiaBoss::Palette(uint16 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

void GigaCardiaBoss::ShakeCamera(tbEnv* env, f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

int32 GigaCardiaBoss::AdvancePhase(int32 phase, f32 fraction) {
    while (phase >= 0 && phase < kLastPhase && fraction < kGigaCardiaPhaseThresholds[phase]) ++phase;
    return phase;
}

void GigaCardiaBoss::Play(const char* name, int32 loops, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, 1.0f, restart);
}

bool GigaCardiaBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void GigaCardiaBoss::StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void GigaCardiaBoss::ResetScript(f32 waitTime) {
    m_script[0] = ScriptEntry();
    m_script[0].kind = kScriptEnd;
    m_script[0].time = waitTime;
    m_scriptCursor = -1;
}

void GigaCardiaBoss::RestartScript() { ResetScript(kGigaCardiaResetWait); }

uint32 GigaCardiaBoss::GetHitFlags(const AttackData& attack) {
    if (m_invulnerable) return 0;
    const tbVector3& knock = attack.GetKnockbackDir();
    if (attack.GetType() == kGigaCardiaSplashAttackType && std::fabs(knock.x) < 1.0f && knock.y != 0.0f) {
        return 0x800002;
    }
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x8) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void GigaCardiaBoss::OnDamaged(const AttackData& attack) {
    const int32 before = m_phase;
    m_phase = AdvancePhase(m_phase, m_combat.GetHealthFraction());

    const int32 index = attack.GetPlayerIndex();
    if (index >= 0 && index < kMaxHitPlayers) {
        m_repeatHits = m_hitPlayers[index] ? m_repeatHits + 1 : 0;
        gkEnvPlayer* player = PlayerUtil::IsValidPlayerIndex(index) ? PlayerUtil::GetPlayer(index) : nullptr;
        m_hitPlayers[index] = player;
    } else {
        m_repeatHits = 0;
    }

    const bool phaseAdvanced = m_phase != before;
    if (phaseAdvanced || m_repeatHits > RepeatHitLimit(m_phase)) {
        m_escapeHop = true;
        m_state.SetState(kState_HopStart);
        if (phaseAdvanced) m_cycle = 0;
        m_hitGrace = 2;
        m_repeatHits = 0;
        ResetScript(kGigaCardiaResetWait);
    }
    EnemyEntity::OnDamaged(attack);
}

void GigaCardiaBoss::OnEnterState() {
    const int32 s = m_state.GetState();
    if (IsIntroState(s)) {
        EnterIntro(s);
        return;
    }
    if (IsDefeatState(s)) {
        EnterDefeat(s);
        return;
    }
    switch (s) {
        case kState_Fight: {
            Play("idle", -1);
            AttackDef attack = kBodyAttack;
            attack.m_pAttacker = this;
            m_combat.SetAttack(attack);
            m_hoverRefresh = true;
            break;
        }
        case kState_Idle25:
        case kState_Idle26:
        case kState_Idle27: m_combat.SetAttackMask(0); break;
        case kState_HopStart: EnterHopStart(); break;
        case kState_HopAcross: EnterHopAcross(); break;
        case kState_HopRest: CancelCrystals(); break;
        case kState_HopReturn: EnterHopReturn(); break;
        default:
            if (m_state.GetState() < kState_FirstOwn) EnemyEntity::OnEnterState();
            break;
    }
}

void GigaCardiaBoss::UpdateState() {
    if (m_hitGrace > 0) --m_hitGrace;
    if (m_cancelGrace > 0) --m_cancelGrace;
    if (m_noBounceCountdown > 0 && --m_noBounceCountdown == 1) {
        // Her level's bouncy floor stops colliding once she is there.
        tbEnv* env = GetEnv();
        if (!LevelLayerBodies::SilenceLayer(env ? env->GetLevel() : nullptr, kGigaCardiaNoBounceLayer)) {
            static bool s_told = false;
            tbLogOnce(s_told, "GigaCardiaBoss: the level has no layer \"no_bounce2\"; nothing to switch off\n");
        }
    }
    for (gkEnvPlayer*& player : m_hitPlayers) {
        if (player && (!player->IsActive() || player->IsOnGround())) player = nullptr;
    }
    const f32 dt = m_state.GetDeltaTime();
    if (m_orbitPause > 0.0f) {
        m_orbitPause -= dt;
    } else {
        m_orbitClock += 2.0f * dt;
    }
    m_castTimer = m_castTimer > dt ? m_castTimer - dt : 0.0f;
    PlaceStarFields();

    switch (m_state.GetState()) {
        case kState_Fight:
            UpdateHover();
            UpdateCasting();
            RunScript();
            break;
        case kState_Idle25:
            UpdateHover();
            if (AnimEnded()) m_state.SetState(kState_Idle26);
            break;
        case kState_Idle26:
            UpdateHover();
            if (m_state.PassedTime(1.0f)) m_state.SetState(kState_Idle27);
            break;
        case kState_Idle27:
            UpdateHover();
            if (AnimEnded()) m_state.SetState(kState_Fight);
            break;
        case kState_HopStart:
            UpdateHop();
            if (m_escapeHop ? m_state.PassedTime(kGigaCardiaEscapeLeave) : m_hoverY.IsDone()) {
                m_state.SetState(kState_HopAcross);
            }
            break;
        case kState_HopAcross:
            UpdateHop();
            if (m_hoverY.IsDone() && !m_hopFalling) {
                // Back down (or up) toward the height it left from.
                const f32 y = GetPosition().y;
                m_hoverTarget.y = m_hoverStart.y;
                m_hoverStart.y = y;
                StartTween(m_hoverY, kGigaCardiaCurveInQuad, kGigaCardiaAcrossFallShare * m_moveDuration);
                m_hopFalling = true;
            }
            if (m_move.IsDone()) m_state.SetState(kState_HopRest);
            break;
        case kState_HopRest:
            if (m_hopCount > 0 ? m_state.PassedTime(kGigaCardiaRestAgain) : m_state.PassedTime(kGigaCardiaRestEnd)) {
                m_state.SetState(m_hopCount > 0 ? kState_HopAcross : kState_HopReturn);
            }
            break;
        case kState_HopReturn:
            if (m_move.m_value > kGigaCardiaReturnScriptFrom) RunScript();
            m_move.Update(dt);
            SetPosition(MovePoint());
            if (m_move.IsDone()) m_state.SetState(kState_Fight);
            break;
        default:
            if (IsIntroState(m_state.GetState())) {
                UpdateIntro(m_state.GetState());
            } else if (IsDefeatState(m_state.GetState())) {
                // The last (the change of game state) has nothing to update.
                if (m_state.GetState() != kState_Leave) UpdateDefeat(m_state.GetState());
            } else {
                EnemyEntity::UpdateState();
            }
            break;
    }
    UpdateRings();
    m_previousPosition = m_currentPosition;
    m_currentPosition = GetPosition();
}

void GigaCardiaBoss::UpdateRings() {
    const bool mainShown = m_pAnim && m_pAnim->IsVisible();
    const struct {
        tbAnimComponent* ring;
        const char* sequence;
        f32 depth;
    } rings[] = {{m_ringFront, kGigaCardiaRingFront, 0.0f},
                 {m_ringBack, kGigaCardiaRingBack, kGigaCardiaRingBackDepth}};
    for (const auto& r : rings) {
        if (!r.ring) continue;
        if (!m_ringsShown || !mainShown) {
            r.ring->SetVisible(false);
            continue;
        }
        r.ring->SetOffset(m_pAnim->GetOffset() + tbVector3(0.0f, 0.0f, r.depth));
        r.ring->SetOverridePalette(m_pAnim->GetOverridePalette());
        r.ring->SetVisible(r.ring->IsPlaying(r.sequence));
    }
}

void GigaCardiaBoss::UpdateCasting() {
    if (!m_pAnim) return;
    if (m_castTimer > 0.0f) {
        if (Playing("castMagicIntro") && AnimEnded()) {
            Play("castMagicIdle", -1);
        } else if (!Playing("castMagicIntro") && !Playing("castMagicIdle")) {
            Play("castMagicIntro", 1);
        }
    } else if (Playing("castMagicIdle")) {
        Play("castMagicOutro", 1);
    } else if (AnimEnded()) {
        Play("idle", -1);
    }
}

void GigaCardiaBoss::UpdateHover() {
    if (m_hoverRefresh || m_hoverPattern != m_lastHoverPattern) {
        m_hoverXSide = m_hoverYSide = false;
        PickHoverTargetX();
        PickHoverTargetY();
        m_hoverRefresh = false;
    }
    if (m_hoverX.IsDone()) PickHoverTargetX();
    if (m_hoverY.IsDone()) PickHoverTargetY();
    tbVector3 p = GetPosition();
    p.x = m_hoverStart.x + (m_hoverTarget.x - m_hoverStart.x) * m_hoverX.m_value;
    p.y = m_hoverStart.y + (m_hoverTarget.y - m_hoverStart.y) * m_hoverY.m_value;
    SetPosition(p);
    const f32 dt = m_state.GetDeltaTime();
    m_hoverX.Update(dt);
    m_hoverY.Update(dt);
    m_lastHoverPattern = m_hoverPattern;
}

void GigaCardiaBoss::PickHoverTargetX() {
    m_hoverStart.x = GetPosition().x;
    f32 seconds = kGigaCardiaHoverXTime;
    if (m_hoverPattern == 2 || m_hoverPattern == 4) {
        m_hoverTarget.x = IsFacingLeft() ? m_arenaCentre.x + m_startOffset : m_arenaCentre.x - m_startOffset;
        m_hoverTarget.x += m_hoverXSide ? kGigaCardiaHoverXReach : -kGigaCardiaHoverXReach;
        if (m_hoverPattern == 4) seconds = kGigaCardiaHoverXFastTime;
    } else {
        // It drifts back to its home distance on the side it is on.
        m_hoverTarget.x =
            GetPosition().x < m_arenaCentre.x ? m_arenaCentre.x - m_startOffset : m_arenaCentre.x + m_startOffset;
    }
    StartTween(m_hoverX, kGigaCardiaHoverCurve, seconds);
    m_hoverXSide = !m_hoverXSide;
}

void GigaCardiaBoss::PickHoverTargetY() {
    m_hoverStart.y = GetPosition().y;
    const int32 pattern = m_hoverPattern >= 0 && m_hoverPattern < kGigaCardiaHoverPatterns ? m_hoverPattern : 0;
    const bool slow = pattern == 3;
    const f32 sway = slow ? kGigaCardiaHoverY3Sway : kGigaCardiaHoverYSway;
    m_hoverTarget.y = m_home.y + kGigaCardiaHoverHeights[pattern] + (m_hoverYSide ? sway : -sway);
    StartTween(m_hoverY, kGigaCardiaHoverCurve, slow ? kGigaCardiaHoverY3Time : kGigaCardiaHoverYTime);
    m_hoverYSide = !m_hoverYSide;
}

f32 GigaCardiaBoss::HoverY() const { return m_hoverStart.y + (m_hoverTarget.y - m_hoverStart.y) * m_hoverY.m_value; }

tbVector3 GigaCardiaBoss::MovePoint() const { return m_moveStart + (m_moveTarget - m_moveStart) * m_move.m_value; }

void GigaCardiaBoss::UpdateHop() {
    const f32 dt = m_state.GetDeltaTime();
    m_move.Update(dt);
    m_hoverY.Update(dt);
    tbVector3 p = MovePoint();
    p.y = HoverY();
    SetPosition(p);
}

void GigaCardiaBoss::EnterHopStart() {
    m_hopCount = 1;
    Play("idle", -1);
    const tbVector3 p = GetPosition();
    m_moveStart = m_moveTarget = p;
    m_hoverStart.y = m_hoverTarget.y = p.y;
    if (m_escapeHop) {
        // It holds where it was struck until it leaves.
        StartTween(m_hoverY, kGigaCardiaHoverCurve, kGigaCardiaHopTime);
        StartTween(m_move, kGigaCardiaHoverCurve, kGigaCardiaHopTime);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            camera->AddShake(kGigaCardiaEscapeShake, kGigaCardiaEscapeShakeTime);
        }
        PlaySound(kGigaCardiaSound_Escape);
        PlaySound(kGigaCardiaSound_HopWhoosh);
    } else {
        m_moveTarget.x = p.x - ApplyFacing(kGigaCardiaHopBack);
        m_hoverTarget.y = (m_hopParity % 2 == 0) ? p.y + kGigaCardiaHopUp : p.y - kGigaCardiaHopDown;
        ++m_hopParity;
        StartTween(m_move, kGigaCardiaHoverCurve, kGigaCardiaHopTime);
        StartTween(m_hoverY, kGigaCardiaHoverCurve, kGigaCardiaHopTime);
    }
    CancelCrystals();
}

void GigaCardiaBoss::EnterHopAcross() {
    const tbVector3 p = GetPosition();
    m_moveStart = m_moveTarget = p;
    PlaySound(kGigaCardiaSound_HopAcross);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool onScreen = camera && camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false);
    if (!onScreen) {
        if (p.x > m_arenaCentre.x) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    m_moveTarget.x = m_arenaCentre.x + ApplyFacing(kGigaCardiaAcrossReach);
    --m_hopCount;
    m_hopFalling = false;
    m_hoverStart.y = p.y;
    if (m_escapeHop) {
        m_hoverTarget.y = p.y - kGigaCardiaEscapeDip;
        m_moveDuration = kGigaCardiaEscapeAcrossTime;
        StartTween(m_hoverY, kGigaCardiaCurveOutQuad, kGigaCardiaEscapeDipTime);
    } else {
        const bool even = m_hopParity % 2 == 0;
        m_hoverTarget.y = even ? m_home.y : m_home.y - kGigaCardiaLowAcrossDrop;
        m_moveDuration = even ? kGigaCardiaHighAcrossTime : kGigaCardiaLowAcrossTime;
        StartTween(m_hoverY, kGigaCardiaCurveOutQuad, kGigaCardiaAcrossRiseShare * m_moveDuration);
    }
    StartTween(m_move, kGigaCardiaCurveOutSine, m_moveDuration);
}

void GigaCardiaBoss::EnterHopReturn() {
    const tbVector3 p = GetPosition();
    // The height jumps to home y here, while the boss is still far out where the crossing left it.
    m_moveStart = tbVector3(p.x, m_home.y, p.z);
    m_moveTarget = tbVector3(m_home.x, m_home.y + kGigaCardiaReturnLift, m_home.z);
    if (m_phase >= kGigaCardiaReturnLatePhase) m_moveTarget.y += kGigaCardiaReturnLateLift;
    if (m_arenaCentre.x > p.x) {
        FaceRight();
        m_moveTarget.x = m_arenaCentre.x - m_startOffset;
    } else {
        FaceLeft();
        m_moveTarget.x = m_arenaCentre.x + m_startOffset;
    }
    StartTween(m_move, kGigaCardiaCurveOutSine, kGigaCardiaReturnTime);
}
