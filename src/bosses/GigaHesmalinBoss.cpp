#include "bosses/GigaHesmalinBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/GigaHesmalinProj.h"
#include "bosses/ReriruVovadeGiga.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "math/tbRandom.h"
#include "data/tbFileReader.h"
#include "effects/ParticlePresets.h"
#include "effects/SpriteTextureCopy.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"

#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "render/tbTexture.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "app/tbGameFlow.h"

GigaHesmalinBoss* GigaHesmalinBoss::s_instance = nullptr;

namespace {

enum GigaHesmalinBossSound : int32 {
    kGigaHesmalinSound_Stream = 189,
    kGigaHesmalinSound_Kill = 188,
    kGigaHesmalinSound_Roar = 190,
    kGigaHesmalinSound_FadeIn = 220,
    kGigaHesmalinSound_FadeIn2 = 185,
    kGigaHesmalinSound_FadeIn3 = 436,
    kGigaHesmalinSound_Appear = 435,
    kGigaHesmalinSound_EyesShake = 455,
    kGigaHesmalinSound_Shot = 213,
    kGigaHesmalinSound_Mouth = 214,
    kGigaHesmalinSound_Fall = 217,
    kGigaHesmalinSound_Stomp = 216,
    kGigaHesmalinSound_Knocked = 358,
    kGigaHesmalinSound_Death = 185,
    kGigaHesmalinSound_DeathFlash = 844,
    kGigaHesmalinSound_Shatter = 839,
    kGigaHesmalinSound_Shatter2 = 218,
    kGigaHesmalinSound_Final = 842,
};

const BossEntity::DefTable kGigaHesmalinDefs = {
    {GigaHesmalinBoss::kHealth, GigaHesmalinBoss::kCoopHealth, GigaHesmalinBoss::kPalette, 0},
    {GigaHesmalinBoss::kHealth, GigaHesmalinBoss::kCoopHealth, GigaHesmalinBoss::kPalette, 0},
    {GigaHesmalinBoss::kHealth, GigaHesmalinBoss::kCoopHealth, GigaHesmalinBoss::kPalette, 0},
    {GigaHesmalinBoss::kHealth, GigaHesmalinBoss::kCoopHealth, GigaHesmalinBoss::kPalette, 0},
};

const AttackDef kGigaHesmalinBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

constexpr int32 kGigaHesmalinMusic = 22;
constexpr int32 kGigaHesmalinProjectileType = 151;
constexpr int32 kGigaHesmalinPlayerType = 1;
constexpr f32 kGigaHesmalinStep = 4.8f, kGigaHesmalinStepOffset = 1.6f;
constexpr f32 kGigaHesmalinHalfPi3 = 4.712389f;
constexpr uint32 kGigaHesmalinSine = 18, kGigaHesmalinLinear = 40, kGigaHesmalinOutQuad = 1;
constexpr int32 kGigaHesmalinFadePalettes[] = {104, 105, 106, 107};
constexpr int32 kGigaHesmalinDiePalette = 9, kGigaHesmalinCarrierPalette = 60;
constexpr const char* kGigaHesmalinGlassLayers[] = {"stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2",
                                                    "stainedGlassCrack3"};
/// The tower-debris emitters of the shatter: (preset value, depth).
constexpr f32 kGigaHesmalinDebris[5][2] = {{5.0f, 5.0f}, {-5.0f, -5.0f}, {-10.0f, -8.0f}, {8.5f, 8.0f}, {0.0f, -3.0f}};
/// The companion's states in which she is busy with a shield platform.
constexpr int32 kGigaHesmalinCompanionPlatformJump = 15, kGigaHesmalinCompanionPlatformHold = 16;

/// At or below this share of her health she sweeps across instead of bobbing.
constexpr f32 kGigaHesmalinSweepHealth = 0.85f;
/// The intro: the shake on each of her eyes' shake frames, how long the eyes look, and the
/// health meter's fill rate and delay as she appears.
constexpr f32 kGigaHesmalinEyesShake = 5.0f, kGigaHesmalinEyesShakeTime = 0.25f, kGigaHesmalinEyesTime = 3.0f;
constexpr f32 kGigaHesmalinMeterRate = 0.5f, kGigaHesmalinMeterDelay = 0.4f, kGigaHesmalinAppearTime = 2.4f;
/// The mouth has no raise animation to wait for; it opens after this long.
constexpr f32 kGigaHesmalinMouthRaiseTime = 0.5f;
/// The stomp: how much of the tremble shows while she aims, how far down the fall she starts
/// to hurt, and how long the landing hurts and lasts.
constexpr f32 kGigaHesmalinAimTrembleScale = 0.04f, kGigaHesmalinFallHurtsFrom = 0.75f;
constexpr f32 kGigaHesmalinStompHurtTime = 0.1f, kGigaHesmalinStompTime = 0.75f;
/// The ending: her tremble as she sinks, the wait before and the length of the first, mighty
/// roar and of the last one, the pause between them and the carry out.
constexpr f32 kGigaHesmalinDeathTremble = 0.25f;
constexpr f32 kGigaHesmalinMightyRoarWait = 0.6f, kGigaHesmalinMightyRoarTime = 2.0f;
constexpr f32 kGigaHesmalinLastRoarWait = 0.5f, kGigaHesmalinLastRoarTime = 0.5f, kGigaHesmalinRoarPause = 0.7f;
constexpr f32 kGigaHesmalinCarryTime = 5.4f;

const tbTexture* GigaHesmalinPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// The first active player, or null when none plays.
gkEnvPlayer* GigaHesmalinFirstPlayer() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}

}  // namespace

GigaHesmalinBoss* GigaHesmalinBoss::CreateOn(tbEnv* env, const tbVector3& position, bool skipIntro) {
    if (!env) return nullptr;
    auto* boss = new (std::nothrow) GigaHesmalinBoss(env, tbVector3(position.x, position.y - kCreateDrop, position.z));
    if (!boss) return nullptr;
    env->AddActor(boss);
    if (skipIntro) boss->GetStateComponent().SetState(kState_Appear);
    return boss;
}

GigaHesmalinBoss* GigaHesmalinBoss::Create(const tbVector3& position, bool skipIntro) {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return CreateOn(env, position, skipIntro);
}

GigaHesmalinBoss::GigaHesmalinBoss(tbEnv* env, const tbVector3& position)
    : BossEntity(env, nullptr, position, kGigaHesmalinDefs) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_state.SetState(kState_EyesIntro);
    SetCullMode(kCull_Never);
    FaceLeft();

    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    if (anim) {
        anim->PlaySequence("idle", -1);
        anim->SetVisible(false);
        m_bodyOffset = anim->GetOffset();
    }
    m_eyes = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 1.9f));
    if (m_eyes) {
        m_eyes->PlaySequence("eyesIntro", -1);
        m_eyes->SetVisible(false);
    }
    gkEnv* screen = GetScreen();
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 0.0f, 0)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(0, 0);
    }
    m_combat.Init(env, anim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    static const char* const kAttackBoxes[] = {"attack_collision", "attack_collision2", "attack_collision3"};
    m_combat.SetAttackBoxNames(kAttackBoxes);
    if (m_pBody) InitPhysics();
    ApplyDifficulty();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;

    m_spawn = m_previousPosition = m_currentPosition = m_hoverStart = m_hoverTarget = position;
    m_arenaCentreX = position.x;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, position, true);
        m_arenaCentreX = m_arena.GetCenterRef().x;
    }
    FindPieces();
    if (screen) {
        screen->SetLayerPaletteByName("PF_BG2", 109);
        screen->ShowLayer("PF", false);
        if (screen->IsModeChallenge()) PlayerUtil::SetInputEnabledAllActive(false);
    }
    s_instance = this;
}

GigaHesmalinBoss::~GigaHesmalinBoss() {
    ReleaseDissolveTexture();
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    if (s_instance == this) s_instance = nullptr;
}

void GigaHesmalinBoss::FindPieces() {
    tbEnv* env = GetEnv();
    if (!env) return;
    std::vector<tbActor*> found(kGroundCount + 1, nullptr);
    const uint32 n = env->FindActorsByType(kGroundCount + 1, found.data(), GigaHesmalinGround::kTypeKey);
    if (n != uint32(kGroundCount)) {
        // A room with another row still plays: the pillars found take the first places.
        tbLog("GigaHesmalinBoss: %u pillars found instead of %d; she works with those\n", n, kGroundCount);
    }
    const uint32 used = std::min<uint32>(n, kGroundCount);
    std::sort(found.begin(), found.begin() + used,
              [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
    for (uint32 i = 0; i < used; ++i) m_pillars[i].Set(found[i]);
    if (!m_companion.Get()) m_companion.Set(env->FindActorByType(ReriruVovadeGiga::kTypeKey));
}

GigaHesmalinGround* GigaHesmalinBoss::GetPillar(int32 index) const {
    if (index < 0 || index >= kGroundCount) return nullptr;
    return static_cast<GigaHesmalinGround*>(m_pillars[index].Get());
}

ReriruVovadeGiga* GigaHesmalinBoss::GetCompanion() const { return static_cast<ReriruVovadeGiga*>(m_companion.Get()); }

tbActor* GigaHesmalinBoss::GetTargetActor() {
    gkEnvPlayer* target = GetTarget();
    return target ? target->GetActor() : nullptr;
}

int32 GigaHesmalinBoss::PillarIndexAt(f32 x, f32 firstPillarX) {
    const f32 snapped = std::floor(x / kGigaHesmalinStep) * kGigaHesmalinStep + kGigaHesmalinStepOffset;
    const int32 index = int32((snapped - firstPillarX) / kGigaHesmalinStep);
    return std::min(std::max(index, 0), kGroundCount - 1);
}

// --- Small helpers ----------------------------------------------------------------------------

void GigaHesmalinBoss::Play(const char* name, int32 loops, bool restart, f32 rate) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, rate, restart);
}

void GigaHesmalinBoss::StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void GigaHesmalinBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void GigaHesmalinBoss::SetBodyAttack() {
    AttackDef attack = kGigaHesmalinBodyAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void GigaHesmalinBoss::SetAttackFlags(uint32 flags) { m_combat.SetAttackMask(flags); }

void GigaHesmalinBoss::StopKeptSound() {
    if (m_keptSound >= 0 && m_sound) m_sound->Stop(m_keptSound, true);
    m_keptSound = -1;
}

void GigaHesmalinBoss::KeepSound(int32 event) {
    StopKeptSound();
    PlaySound(event);
    m_keptSound = event;
}

void GigaHesmalinBoss::EachPillar(bool staggered) {
    for (int32 i = 0; i < kGroundCount; ++i) {
        if (GigaHesmalinGround* pillar = GetPillar(i)) pillar->SetStaggered(staggered);
    }
}

int32 GigaHesmalinBoss::CountDissolvedRows() const {
    return int32(std::count_if(m_dissolveWidth.begin(), m_dissolveWidth.end(), [](int32 w) { return w <= 0; }));
}

// --- Combat -----------------------------------------------------------------------------------

uint32 GigaHesmalinBoss::GetHitFlags(const AttackData& attack) {
    if (m_dying) return 0;
    const tbVector3& knock = attack.GetKnockbackDir();
    if (attack.GetType() == 1 && knock.x == 0.0f && knock.y == 1.0f && knock.z == 0.0f) return 0;
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kGigaHesmalinProjectileType && attacker->HasFlag(5)) return 0x2000;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x8u) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void GigaHesmalinBoss::OnDamaged(const AttackData& attack) {
    if (!m_secondHalf && HealthFraction() <= 0.6f) {
        m_secondHalf = true;
        m_actionCounter = 0;
    }
    if (attack.GetType() == 4) m_sincePogoHit = 0.0f;
    EnemyEntity::OnDamaged(attack);
}

// --- Hover ------------------------------------------------------------------------------------

void GigaHesmalinBoss::PickHoverX() {
    const tbVector3 p = GetPosition();
    m_hoverStart.x = p.x;
    if (m_phase == kPhase_Bob) {
        m_hoverTarget.x = p.x;
    } else if (m_phase != kPhase_Scripted) {
        const bool quick = m_secondHalf && m_state.GetState() == kState_Hover && m_actionCounter % 5 <= 1;
        const f32 margin = (quick ? 1.5f : 6.0f) * 1.6f;
        m_hoverTarget.x = m_arenaCentreX > p.x ? m_arena.GetMax().x - margin : m_arena.GetMin().x + margin;
    }
    if (m_phase == kPhase_Scripted) {
        StartTween(m_hoverX, m_moveDuration < 1.0f ? kGigaHesmalinLinear : kGigaHesmalinSine, m_moveDuration);
    } else {
        StartTween(m_hoverX, kGigaHesmalinSine, 8.0f);
    }
}

void GigaHesmalinBoss::PickHoverY() {
    m_hoverStart.y = GetPosition().y;
    if (m_phase == kPhase_Scripted) {
        StartTween(m_hoverY, m_moveDuration < 1.0f ? kGigaHesmalinLinear : kGigaHesmalinSine, m_moveDuration);
        return;
    }
    m_hoverTarget.y = m_spawn.y + (m_bobUp ? 0.4f : -0.4f);
    StartTween(m_hoverY, kGigaHesmalinSine, 2.0f);
    m_bobUp = !m_bobUp;
}

void GigaHesmalinBoss::Hover(f32 dt) {
    if (m_retarget || m_phase != m_previousPhase) {
        m_bobUp = false;
        PickHoverX();
        PickHoverY();
        m_retarget = false;
    }
    if (m_phase != kPhase_Scripted) {
        if (m_hoverX.IsDone()) PickHoverX();
        if (m_hoverY.IsDone()) PickHoverY();
    }
    tbVector3 p = GetPosition();
    p.x = m_hoverStart.x + (m_hoverTarget.x - m_hoverStart.x) * m_hoverX.m_value;
    p.y = m_hoverStart.y + (m_hoverTarget.y - m_hoverStart.y) * m_hoverY.m_value;
    SetPosition(p);
    const int32 state = m_state.GetState();
    const bool stomping = state >= kState_AimStomp && state <= kState_Rise;
    f32 factor = 1.0f;
    if (m_secondHalf && state == kState_Hover && m_actionCounter % 5 <= 1) {
        factor = 2.5f;
    } else if (HealthFraction() <= 0.4f && !stomping) {
        factor = 1.5f;
    }
    m_hoverX.Update(dt * factor);
    m_hoverY.Update(dt * factor);
    m_previousPhase = m_phase;
}

// --- What the companion asks ------------------------------------------------------------------

int32 GigaHesmalinBoss::GetHeadingSide() const {
    const f32 x = m_previousPosition.x;
    const bool late = m_hoverX.m_value >= 0.9f;
    if (x < m_hoverTarget.x) return late ? 1 : 0;
    if (x > m_hoverTarget.x) return late ? 0 : 1;
    return 2;
}

f32 GigaHesmalinBoss::PickDizadiSpot() const {
    const f32 x = GetPosition().x;
    switch (GetHeadingSide()) {
        case 0: return tbRandom::RangeF(x, x + 9.6f);
        case 1: return tbRandom::RangeF(x - 9.6f, x);
        default:
            return (tbRandom::Next() % 2 == 0) ? tbRandom::RangeF(x - 6.4f, x - 3.2f)
                                               : tbRandom::RangeF(x + 3.2f, x + 6.4f);
    }
}

bool GigaHesmalinBoss::IsHeadingToward(f32 x) const {
    if (!m_threat) return false;
    const f32 me = GetPosition().x;
    const bool near = std::fabs(me - x) < 9.6f;
    switch (GetHeadingSide()) {
        case 0: return near && x > me;
        case 1: return near && x < me;
        default: return near;
    }
}

f32 GigaHesmalinBoss::UpdateDizadiSpot() {
    const GigaHesmalinGround* first = GetPillar(0);
    const GigaHesmalinGround* last = GetPillar(kGroundCount - 1);
    if (!first || !last) return m_shieldSpotX;
    const f32 rowStart = first->GetPosition().x + 0.16f, rowEnd = last->GetPosition().x + 1.6f;
    const f32 length = rowEnd - rowStart;
    if (length <= 0.0f) return m_shieldSpotX;
    const ReriruVovadeGiga* companion = GetCompanion();
    const tbVector3 a = GetPosition() + m_emissionA;
    switch (m_pattern) {
        case 0:
        case 1: {
            const tbVector3 at = companion ? companion->GetPosition() : GetPosition();
            const f32 t = std::min(std::max((at.x - rowStart) / length, 0.0f), 1.0f);
            if (std::fabs(AngleTo(a, at) - m_sweepAngle) <= 0.8f) {
                m_shieldSpotX = rowStart + length * t;
            } else {
                const f32 u = (m_pattern == 0 ? 0.75f : 0.25f) + tbRandom::RangeF(-0.1f, 0.1f);
                m_shieldSpotX = rowStart + length * u;
            }
            break;
        }
        case 2: {
            f32 u = (GetPosition().x - rowStart) / length;
            if (m_state.GetTimeInState() < 1.0f) u += tbRandom::RangeF(-0.1f, 0.1f);
            m_shieldSpotX = rowStart + u * length;
            break;
        }
        case 4: m_shieldSpotX = rowStart + tbRandom::RangeF(0.0f, 1.0f) * length; break;
        default: break;
    }
    return m_shieldSpotX;
}

// --- The fight loop ---------------------------------------------------------------------------

void GigaHesmalinBoss::UpdateBouncers() {
    bool any = false;
    for (gkEnvPlayer*& bouncer : m_bouncers) {
        if (bouncer && (!bouncer->IsActive() || bouncer->IsOnGround())) bouncer = nullptr;
        any = any || bouncer;
    }
    const int32 players = PlayerUtil::GetPlayerActiveCount();
    if (players > 1) {
        if (!any) m_bounceCount = 0;
    } else {
        gkEnvPlayer* first = GigaHesmalinFirstPlayer();
        if (!first || first->IsOnGround()) m_bounceCount = 0;
    }
}

bool GigaHesmalinBoss::CheckBounce() {
    const tbVector3 me = GetPosition();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor || !(actor->GetPosition().y > me.y) || !player->IsInDownwardAttack() || m_sincePogoHit > 0.7f)
            continue;
        if (m_state.GetPreviousState() == kState_Rise && m_sinceRise <= 2.5f && m_bounceCount >= 1) return true;
        const int32 index = player->GetPlayerIndex();
        if (index >= 0 && index < 8) m_bouncers[index] = player;
        ++m_bounceCount;
        if (m_bounceCount <= 2) {
            m_sincePogoHit = 0.8f;
            return false;
        }
        return true;
    }
    return false;
}

void GigaHesmalinBoss::ChooseAttack(f32 dt) {
    gkEnvPlayer* first = GigaHesmalinFirstPlayer();
    if (PlayerUtil::GetPlayerActiveCount() > 1 || (first && first->IsOnGround())) m_holdFlag = false;
    bool ready = true;
    if (ReriruVovadeGiga* companion = GetCompanion()) {
        const int32 s = companion->GetState();
        ready = !(s == kGigaHesmalinCompanionPlatformJump ||
                  (s == kGigaHesmalinCompanionPlatformHold && companion->GetStateComponent().GetTimeInState() <= 1.0f));
    }
    const int32 n = m_secondHalf ? 5 : 3;
    f32 wait = (m_secondHalf && m_actionCounter % n <= 1) ? 1.0f : 3.0f;
    if (HealthFraction() <= 0.4f) wait *= 0.5f;
    const f32 t = m_state.GetTimeInState();
    if (CheckBounce()) {
        m_extraWait += t;
        m_state.SetState(kState_KnockedAway);
        return;
    }
    if (!(t > wait - m_extraWait) || m_holdFlag || !ready) return;
    m_holdFlag = false;
    if (m_secondHalf && m_actionCounter % n <= 1) {
        if (m_pillarIndex < 0) {
            const GigaHesmalinGround* first = GetPillar(0);
            m_pillarIndex = PillarIndexAt(GetPosition().x, first ? first->GetPosition().x : 0.0f);
        }
        auto standing = [this](int32 i) {
            const GigaHesmalinGround* pillar = GetPillar(i);
            return pillar && pillar->IsStanding();
        };
        const int32 i = m_pillarIndex;
        if (standing(i) && (i < 2 || standing(i - 1)) && (i > 6 || standing(i + 1))) {
            m_stompRetryTime = 0.0f;
            m_phase = kPhase_Scripted;
            m_state.SetState(kState_AimStomp);
            ++m_actionCounter;
        } else if (m_stompRetryTime > 10.0f) {
            ++m_actionCounter;
            m_stompRetryTime = 0.0f;
        } else {
            m_stompRetryTime += dt;
            m_pillarIndex = -1;
            m_state.SetTimeInState(0.9f);
        }
        return;
    }
    if (m_actionCounter % n == n - 1) {
        m_handKind = kHand_Mouth;
        m_pattern = HealthFraction() <= 0.4f ? 2 : int32(tbRandom::Next() % 2);
    } else if (HealthFraction() <= 0.6f && m_actionCounter % (2 * n) < n) {
        m_handKind = kHand_Both;
        m_pattern = m_actionCounter % n == 2 ? 5 : (m_alternate ? 7 : 6);
        m_alternate = !m_alternate;
    } else {
        m_handKind = tbRandom::Next() % 2 == 0 ? kHand_Left : kHand_Right;
        m_pattern = 3;
    }
    m_state.SetState(kState_Raise);
    ++m_actionCounter;
}

// --- Attacks ----------------------------------------------------------------------------------

tbVector3 GigaHesmalinBoss::EmissionPoint(const char* node) const {
    return m_pAnim ? m_pAnim->GetOffset() + m_pAnim->GetNodePosition(node) : tbVector3();
}

f32 GigaHesmalinBoss::AngleTo(const tbVector3& from, const tbVector3& to) {
    return std::atan2(to.x - from.x, to.y - from.y);
}

void GigaHesmalinBoss::StartAttack() {
    m_attackDuration = 5.5f;
    m_shotCounter = 0;
    m_fireTimer = 0.0f;
    m_twoHand = m_shieldReached = false;
    m_emissionA = m_emissionB = tbVector3();
    switch (m_handKind) {
        case kHand_Mouth:
            m_emissionA = EmissionPoint("mouthEmission");
            PlaySound(kGigaHesmalinSound_Mouth);
            break;
        case kHand_Left: m_emissionA = EmissionPoint("leftHandEmission"); break;
        case kHand_Right: m_emissionA = EmissionPoint("rightHandEmission"); break;
        default:
            m_emissionA = EmissionPoint("leftHandEmission");
            m_emissionB = EmissionPoint("rightHandEmission");
            break;
    }
    if (m_handKind != kHand_Mouth) m_twoHand = true;
    switch (m_pattern) {
        case 0:
        case 1:
            m_sweepAngle = m_pattern == 0 ? kGigaHesmalinHalfPi3 : -kGigaHesmalinHalfPi3;
            UpdateDizadiSpot();
            KeepSound(kGigaHesmalinSound_Stream);
            break;
        case 2:
            m_sweepAngle2 = -kGigaHesmalinHalfPi3;
            m_sweepAngle = kGigaHesmalinHalfPi3;
            UpdateDizadiSpot();
            KeepSound(kGigaHesmalinSound_Stream);
            break;
        case 3: m_attackDuration = HealthFraction() <= 0.85f ? 4.0f : 6.0f; break;
        case 4:
            m_attackDuration = 4.0f;
            UpdateDizadiSpot();
            break;
        case 5: m_attackDuration = 4.2f; break;
        case 6: m_attackDuration = 6.0f; break;
        case 7: m_attackDuration = 4.0f; break;
        case 8:
            m_attackDuration = 4.0f;
            KeepSound(kGigaHesmalinSound_Stream);
            PlaySound(kGigaHesmalinSound_Kill);
            break;
        case 9:
            KeepSound(kGigaHesmalinSound_Roar);
            PlaySound(kGigaHesmalinSound_Final);
            break;
        default: break;
    }
}

void GigaHesmalinBoss::Fire(const tbVector3& from, const tbVector3& velocity, int32 kind, f32 delay, bool aimed) {
    tbEnv* env = GetEnv();
    if (!env) return;
    GigaHesmalinProj::Def def;
    def.velocity = velocity;
    def.owner = this;
    def.hand = m_twoHand;
    def.kind = kind;
    def.acceleration = tbVector3();
    auto* shot = new (std::nothrow) GigaHesmalinProj(env, from, def);
    if (!shot) return;
    if (delay > 0.0f) shot->SetDelay(delay);
    if (aimed) shot->SetAimed(true);
    AddChild(shot);
}

void GigaHesmalinBoss::FireAngle(const tbVector3& from, f32 angle, f32 speed) {
    Fire(from, tbVector3(std::sin(angle), std::cos(angle), 0.0f) * speed, GigaHesmalinProj::kKind_Straight);
}

void GigaHesmalinBoss::UpdateAttack(f32 dt) {
    const tbVector3 p = GetPosition();
    const tbVector3 a = p + m_emissionA, b = p + m_emissionB;
    const f32 t = m_state.GetTimeInState();
    const ReriruVovadeGiga* companion = GetCompanion();
    const tbVector3 companionAt = companion ? companion->GetPosition() : p;
    tbActor* target = GetTargetActor();
    const tbVector3 targetAt = target ? target->GetPosition() : p + tbVector3(0.0f, -1.0f, 0.0f);
    switch (m_pattern) {
        case 0:
        case 1:
        case 2: FireSweep(a, companionAt, t, dt); break;
        case 3: FireWeavePair(a, dt); break;
        case 4:
            m_shieldReached = true;
            Hover(dt);
            if (IsVolleyDue(0.5f, dt)) {
                const f32 base = AngleTo(a, targetAt) - 0.9f;
                PlaySound(kGigaHesmalinSound_Shot);
                for (f32 step : {0.6f, 1.2f, 1.8f}) FireAngle(a, base + step, 15.0f);
                Shake(2.0f, 0.3f);
            }
            break;
        case 5:
            Hover(dt);
            if (IsVolleyDue(m_shotCounter % 3 == 2 ? 0.95f : 0.1f, dt)) {
                const tbVector3 from = m_shotCounter % 6 < 3 ? a : b;
                FireAngle(from, AngleTo(from, targetAt), 15.0f);
                PlaySound(kGigaHesmalinSound_Shot);
                ++m_shotCounter;
                Shake(2.0f, 0.3f);
            }
            break;
        case 6:
        case 7:
            Hover(dt);
            if (t <= 1.0f && IsVolleyDue(0.225f, dt)) {
                PlaySound(kGigaHesmalinSound_Shot);
                const int32 kind = m_pattern == 6 ? GigaHesmalinProj::kKind_Orbit : GigaHesmalinProj::kKind_OrbitSpiral;
                const f32 delay =
                    m_pattern == 6 ? 2.25f + 1.1f * f32(m_shotCounter) : 2.25f - 0.225f * f32(m_shotCounter);
                Fire(a, tbVector3(), kind, delay);
                if (!(m_emissionB == tbVector3())) Fire(b, tbVector3(), kind, delay);
                ++m_shotCounter;
                Shake(2.0f, 0.3f);
            }
            break;
        case 8: FireAtFirstHero(a, targetAt, dt); break;
        case 9:
            if (IsVolleyDue(0.05f, dt)) {
                const f32 base = AngleTo(a, companionAt) - 0.375f;
                for (int32 k = 1; k <= 3; ++k) FireAngle(a, base + 0.15f * f32(k), 40.0f);
                m_shieldReached = true;
                ++m_shotCounter;
                Shake(2.0f, 0.3f);
            }
            break;
        default: break;
    }
}

// A volley is due when the fire timer has run out; it restarts at the pattern's period.
bool GigaHesmalinBoss::IsVolleyDue(f32 period, f32 dt) {
    if (m_fireTimer > 0.0f) {
        m_fireTimer -= dt;
        return false;
    }
    m_fireTimer = period;
    return true;
}

// Patterns 0 to 2 sweep a stream of shots round, two streams in pattern 2; the shield counts as
// reached once the sweep points at the companion.
void GigaHesmalinBoss::FireSweep(const tbVector3& a, const tbVector3& companionAt, f32 t, f32 dt) {
    if (t > (m_pattern == 2 ? 0.75f : 2.0f)) {
        if (m_pattern == 2 || std::fabs(AngleTo(a, companionAt) - m_sweepAngle) <= 0.34f) m_shieldReached = true;
    }
    UpdateDizadiSpot();
    if (IsVolleyDue(0.06f, dt)) {
        FireAngle(a, m_sweepAngle, 25.0f);
        m_sweepAngle += m_pattern == 1 ? 0.05f : (m_pattern == 0 ? -0.05f : -0.0375f);
        if (m_pattern == 2) {
            FireAngle(a, m_sweepAngle2, 25.0f);
            m_sweepAngle2 += 0.05f;
        }
        Shake(2.0f, 0.3f);
    }
}

// Pattern 3 sends two weaving shots out to either side, each the other's partner.
void GigaHesmalinBoss::FireWeavePair(const tbVector3& a, f32 dt) {
    Hover(dt);
    if (IsVolleyDue(1.6f, dt)) {
        PlaySound(kGigaHesmalinSound_Shot);
        tbEnv* env = GetEnv();
        GigaHesmalinProj::Def def;
        def.velocity = tbVector3(-5.0f, -4.6f, 0.0f);
        def.owner = this;
        def.hand = m_twoHand;
        def.kind = GigaHesmalinProj::kKind_Weave;
        def.acceleration = tbVector3();
        auto* left = env ? new (std::nothrow) GigaHesmalinProj(env, a, def) : nullptr;
        GigaHesmalinProj::Def gigaHesmalinProjDef;
        gigaHesmalinProjDef.velocity = tbVector3(5.0f, -4.6f, 0.0f);
        gigaHesmalinProjDef.owner = this;
        gigaHesmalinProjDef.hand = m_twoHand;
        gigaHesmalinProjDef.kind = GigaHesmalinProj::kKind_Weave;
        gigaHesmalinProjDef.acceleration = tbVector3();
        auto* right = env ? new (std::nothrow) GigaHesmalinProj(env, a, gigaHesmalinProjDef) : nullptr;
        if (left && right) {
            left->SetPartner(right);
            right->SetPartner(left);
        }
        if (left) AddChild(left);
        if (right) AddChild(right);
        Shake(2.0f, 0.3f);
    }
}

// Pattern 8 fans shots at the first hero; once that hero is down every hero's input stops.
void GigaHesmalinBoss::FireAtFirstHero(const tbVector3& a, const tbVector3& targetAt, f32 dt) {
    if (IsVolleyDue(0.05f, dt)) {
        gkEnvPlayer* first = GigaHesmalinFirstPlayer();
        tbActor* firstActor = first ? first->GetActor() : nullptr;
        const f32 base = AngleTo(a, firstActor ? firstActor->GetPosition() : targetAt) - 0.175f;
        for (int32 k = 1; k <= 5; ++k) {
            const f32 angle = base + 0.07f * f32(k);
            Fire(a, tbVector3(std::sin(angle), std::cos(angle), 0.0f) * 40.0f, GigaHesmalinProj::kKind_Straight, 0.0f,
                 true);
        }
        if (first) {
            const int32 s = first->GetPlayerState();
            if (first->IsDeadSettled() || s == 19 || s == 20 || s == 27 || s == 8)
                PlayerUtil::SetInputEnabledAllActive(false);
        }
        ++m_shotCounter;
        Shake(2.0f, 0.3f);
    }
}

// --- Death and outro --------------------------------------------------------------------------

void GigaHesmalinBoss::Tremble(f32 dt, f32 share) {
    const gkEnv* screen = GetScreen();
    const f32 factor = screen ? screen->GetDeathTimeFactor() : 1.0f;
    const f32 magnitude = std::min(std::max(factor * m_deathShakeTime / 6.0f * 9.0f + 3.0f, 1.0f), 12.0f);
    m_deathShakeTime += dt;
    if (m_tremble.GetTimeLeft() <= 0.0f) {
        m_tremble.SetDuration(1.0f);
    }
    m_tremble.SetMagnitude(magnitude);
    m_tremble.Update(dt);
    if (m_pAnim) m_pAnim->SetOffset(m_bodyOffset + m_tremble.GetOffset() * share);
}

void GigaHesmalinBoss::Sink(f32 dt) {
    m_deathTween.Update(dt);
    const tbVector3 to = m_spawn - tbVector3(0.0f, 4.0f, 0.0f);
    SetPosition(m_hoverStart + (to - m_hoverStart) * m_deathTween.m_value);
    if (IsOnGround()) {
        const tbVector3 v = GetVelocity();
        if (v.y < 0.0f) SetVelocityY(0.0f);
    }
}

void GigaHesmalinBoss::UpdateShatter(f32 dt) {
    Tremble(dt, 0.25f);
    Sink(dt);
    const gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) {
        PlayerUtil::CelebrateAll(false);
        return;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 floorY = camera ? camera->GetBoundsOverride().GetMin().y + 3.2f : m_spawn.y - 8.0f;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 at = actor->GetPosition();
        if (at.y < floorY) {
            player->ReturnToIdle(true);
            const tbPhysicsComponentBox2D* body = player->GetBody();
            const f32 half = body ? body->GetHalfExtents().y : 0.0f;
            tbVector3 slot;
            PlayerUtil::GetPlayerSlotOffset(&slot, player, 2.0f, 0);
            player->SetPosition(tbVector3(at.x, floorY + 0.00075f + half + slot.y, at.z), true);
        } else if (player->IsInDeathState() && player->IsOnGround()) {
            player->ReturnToIdle(true);
        }
    }
    if (m_state.GetTimeInState() > (screen ? screen->GetDeathTimeFactor() : 1.0f)) m_state.SetState(kState_Gather);
}

void GigaHesmalinBoss::EnterGather() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->ClearShakes();
        camera->AddShake(3.0f, -1.0f);
    }
    std::fill(std::begin(m_arrived), std::end(m_arrived), false);
    m_placed = false;
    const GigaHesmalinGround* first = GetPillar(0);
    const GigaHesmalinGround* last = GetPillar(kGroundCount - 1);
    const f32 rowStart = first ? first->GetPosition().x + 0.16f : m_arenaCentreX - 19.2f;
    const f32 rowEnd = last ? last->GetPosition().x + 1.6f : m_arenaCentreX + 19.2f;
    const ReriruVovadeGiga* companion = GetCompanion();
    const bool right = companion && companion->GetPosition().x > m_arenaCentreX;
    const f32 spot = rowStart + (rowEnd - rowStart) * (right ? 0.6f : 0.4f);
    m_hoverStart.x = spot;  // the gathering spot, kept for the companion's placing
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetCelebrateOverrideAllActive(true);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        if (i > 0) player->StartHiddenPose(PlayerUtil::GetPlayerActiveEntity(0));
        const f32 x = actor->GetPosition().x;
        const f32 near = std::fabs(x - (spot + 6.4f)) < std::fabs(x - (spot - 6.4f)) ? spot + 6.4f : spot - 6.4f;
        tbVector3 slot;
        PlayerUtil::GetPlayerSlotOffset(&slot, player, 2.0f, 0);
        if (i < 8) m_walkTarget[i] = tbVector3(near + slot.x, 0.0f, 0.0f);
    }
}

void GigaHesmalinBoss::UpdateGather() {
    const f32 t = m_state.GetTimeInState();
    ReriruVovadeGiga* companion = GetCompanion();
    const f32 spot = m_hoverStart.x;
    bool all = true;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && i < 8; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        if (player->IsInDeathState() && player->IsOnGround()) player->ReturnToIdle(true);
        const f32 dx = m_walkTarget[i].x - actor->GetPosition().x;
        if (!m_arrived[i] && std::fabs(dx) <= 0.4f) {
            m_arrived[i] = true;
            if (companion) actor->FaceTowardX(companion->GetPosition().x);
            player->ClearScriptedInput();
        }
        if (!m_arrived[i]) {
            player->SetScriptedInput(47, dx > 0.0f);
            player->SetScriptedInput(44, dx < 0.0f);
            all = false;
        }
    }
    if (companion) {
        const bool settled = companion->GetState() == ReriruVovadeGiga::kState_Decide;
        if (t > 3.0f && !settled) {
            companion->SetPosition(tbVector3(spot, StandingY(spot, companion->GetBody()), GetPosition().z));
        }
        gkEnvPlayer* first = GigaHesmalinFirstPlayer();
        if ((settled || t > 3.0f) && first && first->GetActor())
            companion->FaceTowardX(first->GetActor()->GetPosition().x);
    }
    if (!all && t > 4.0f && !m_placed) {
        m_placed = true;
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && i < 8; ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (!player || !player->GetActor()) continue;
            const f32 x = m_walkTarget[i].x;
            player->SetPosition(tbVector3(x, StandingY(x, player->GetBody()), GetPosition().z), true);
            player->ClearScriptedInput();
            player->ReturnToIdle(true);
            m_arrived[i] = true;
        }
        all = true;
    }
    const bool companionReady = !companion || companion->GetState() == ReriruVovadeGiga::kState_Decide;
    if (all && companionReady && m_state.GetUpdateCount() > 2) {
        gkEnvPlayer* first = GigaHesmalinFirstPlayer();
        if (companion && first && first->GetActor()) {
            companion->FaceTowardX(first->GetActor()->GetPosition().x);
            PlayerUtil::FaceAllActiveToward(companion);
        }
        m_state.SetState(kState_Dialogue);
    }
}

f32 GigaHesmalinBoss::StandingY(f32 x, const tbPhysicsComponentBox2D* body) const {
    // On the pillar under x (the row's floor); the arena's floor line without a row.
    const GigaHesmalinGround* first = GetPillar(0);
    const int32 index =
        first ? int32((x - (first->GetPosition().x - GigaHesmalinGround::kHalfWidth)) / GigaHesmalinGround::kSpacing)
              : -1;
    const GigaHesmalinGround* pillar = GetPillar(std::min(std::max(index, 0), kGroundCount - 1));
    const f32 floor = pillar ? pillar->GetTop().y : m_arena.GetCenterRef().y - 7.72f;
    return floor + 0.00075f + (body ? body->GetHalfExtents().y : 0.0f);
}

void GigaHesmalinBoss::EnterCarrier() {
    DialogueManager::GetInstance().ShowDialogue("Enc_DoderUvedir1_01", true, false);
    m_rumbleTimer = 1.0f;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbGameCamera* camera = env->GetGameCamera();
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const f32 viewW = camera ? view.GetSize().x : 32.0f, viewH = camera ? view.GetSize().y : 18.0f;
    const tbVector3 centre = m_arena.GetCenterRef();
    auto* carrier = new (std::nothrow) tbActor(env, nullptr);
    if (!carrier) return;
    carrier->SetCullMode(kCull_Never);
    carrier->SetPosition(tbVector3(centre.x - viewW * 0.8f, centre.y - viewH * 0.5f + 2.32f, GetPosition().z));
    env->AddActor(carrier);
    m_carrier.Set(carrier);
    m_carrierAnim = PickupUtil::AddSprite(carrier, kCarrierBundle, tbVector3(0.0f, 0.0f, 0.9f));
    if (m_carrierAnim) {
        m_carrierAnim->SetOverridePalette(GigaHesmalinPalette(kGigaHesmalinCarrierPalette));
        m_carrierAnim->PlaySequence("idle", -1);
    }
    m_carrierMover = new (std::nothrow) tbActorComponent(carrier, m_carrierAnim, nullptr);
    if (!m_carrierMover) return;
    carrier->AddComponent(m_carrierMover, true);
    m_carrierMover->SetStopAtTarget(true);
    m_carrierMover->SetSpeed(7.0f);
    const ReriruVovadeGiga* companion = GetCompanion();
    tbVector3 to = companion ? companion->GetPosition() - tbVector3(5.6f, 0.0f, 0.0f) : centre;
    if (camera && !camera->IsPointOnScreen(to.x, to.y, to.z, -1.0f, false)) to.x = carrier->GetPosition().x;
    m_carrierMover->MoveTo(to.x, carrier->GetPosition().y, to.z);
    m_carrierMover->PlayAnim("run", -1, 1.0f);
}

void GigaHesmalinBoss::UpdateCarrier() {
    if (!m_carrierMover || !m_carrierMover->IsStopped() || !m_carrierAnim) return;
    if (!m_carrierAnim->IsPlaying("idle")) m_carrierAnim->PlaySequence("idle", -1);
}

void GigaHesmalinBoss::UpdateCarry() {
    tbActor* carrier = m_carrier.Get();
    if (m_state.GetTimeInState() > 0.6f && carrier && m_carrierAnim && m_carrierAnim->IsPlaying("pickupGK") &&
        !m_carry) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        tbShape view;
        if (camera) camera->GetViewBounds(view);
        const tbVector3 cam = camera ? camera->GetPosition() : GetPosition();
        const f32 viewW = camera ? view.GetSize().x : 32.0f, viewH = camera ? view.GetSize().y : 18.0f;
        if (m_carrierMover) {
            m_carrierMover->SetSpeed(7.0f);
            m_carrierMover->MoveTo(cam.x - viewW * 0.8f, cam.y - viewH * 0.5f + 2.4f, GetPosition().z);
        }
        m_carry = true;
        if (gkEnvPlayer* first = GigaHesmalinFirstPlayer()) first->PlayAnim("runHeld", -1, 1.0f, 0);
    }
    if (m_state.GetTimeInState() > 0.6f) {
        for (int32 i = 1; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetScriptedInput(44, true);
        }
    }
}

void GigaHesmalinBoss::CarryPlayer() {
    tbActor* carrier = m_carrier.Get();
    gkEnvPlayer* first = GigaHesmalinFirstPlayer();
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!m_carry || !carrier || !hero) return;
    tbVector3 offset = m_carrierAnim ? m_carrierAnim->GetOffset() : tbVector3();
    if (tbAnimComponent* heroAnim = first->GetAnim()) offset = offset - heroAnim->GetOffset();
    first->SetPosition(carrier->GetPosition() + offset - tbVector3(0.0f, 0.2f, 0.0f), true);
    if (hero->IsFacingLeft() != carrier->IsFacingLeft()) hero->FlipFacing();
    hero->Update(0.0f);
}

void GigaHesmalinBoss::ReleaseDissolveTexture() { SpriteTextureCopy::Release(m_pAnim, &m_dissolveTexture); }

void GigaHesmalinBoss::UpdateDissolve(f32 dt) {
    if (m_dissolveWidth.empty()) {
        if (m_pAnim) {
            m_pAnim->SetSpeed(0.0f);
            m_pAnim->Update(dt);
        }
        tbTexture* texture = SpriteTextureCopy::Get(m_pAnim, &m_dissolveTexture, &m_dissolveSource, "GigaHesmalinBoss");
        if (!texture) return;
        const int32 rows = texture->GetHeight();
        m_dissolveWidth.assign(size_t(rows), texture->GetWidth());
        m_dissolveDelay.resize(size_t(rows));
        for (int32 i = 0; i < rows; ++i) {
            f32 delay = (1.0f - f32(i) / f32(rows)) * 9.0f;
            delay = i % 5 == 0 ? delay * 0.5f : delay + tbRandom::RangeF(0.0f, 1.0f) * 1.5f;
            m_dissolveDelay[size_t(i)] = delay;
        }
    }
    if (m_dissolveStep <= 0.0f) {
        m_dissolveStep = 0.02f;
        tbTexture* texture = m_dissolveTexture;
        uint8* pixels = texture ? texture->GetWritableData() : nullptr;
        if (pixels) {
            const int32 rows = int32(m_dissolveWidth.size());
            const int32 bytes = tbTexture::GetBytesPerPixel(texture->GetFormat());
            for (int32 i = 0; i < rows && i < texture->GetHeight(); ++i) {
                if (!(m_dissolveDelay[size_t(i)] < m_dissolveElapsed)) continue;
                const f32 f = 1.0f - f32(i) / f32(rows);
                int32& width = m_dissolveWidth[size_t(i)];
                width = std::max(0, width - (f < 0.25f ? 16 : (f < 0.5f ? 8 : 2)));
                uint8* row = pixels + size_t(i) * size_t(texture->GetPitch());
                const int32 from = std::min(width, texture->GetWidth());
                std::fill(row + size_t(from) * size_t(bytes), row + size_t(texture->GetWidth()) * size_t(bytes),
                          uint8(0));
            }
            texture->UploadAll();
            texture->RenewId();
        }
    } else {
        m_dissolveStep -= dt;
    }
    m_dissolveElapsed += dt;
}

// --- States -----------------------------------------------------------------------------------

void GigaHesmalinBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    m_threat = false;
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    ReriruVovadeGiga* companion = GetCompanion();
    switch (state) {
        case kState_EyesIntro:
            if (m_eyes) {
                m_eyes->PlaySequence("eyesIntro", 1, 1.0f, true);
                m_eyes->SetVisible(true);
            }
            if (m_pAnim) m_pAnim->SetVisible(false);
            break;
        case kState_FadeIn: EnterFadeIn(); break;
        case kState_Appear: EnterAppear(); break;
        case kState_BattleStart: EnterBattleStart(screen, camera, companion); break;
        case kState_Hover:
            m_threat = true;
            Play("idle", -1);
            SetBodyAttack();
            m_pillarIndex = -1;
            break;
        case kState_Raise: {
            SetAttackFlags(0);
            static const char* const kRaise[] = {"mightyRoarIntro", "leftHandRaise", "rightHandRaise",
                                                 "bothHandsRaise"};
            Play(kRaise[m_handKind & 3], m_handKind == kHand_Mouth ? -1 : 1, true);
            break;
        }
        case kState_Attack: {
            SetAttackFlags(0);
            static const char* const kHold[] = {"mightyRoar", "leftHandRaisedIdle", "rightHandRaisedIdle",
                                                "bothHandsRaisedIdle"};
            Play(kHold[m_handKind & 3], -1, true);
            StartAttack();
            break;
        }
        case kState_Lower: EnterLower(); break;
        case kState_AimStomp: EnterAimStomp(); break;
        case kState_Fall: EnterFall(); break;
        case kState_Stomp:
            if (companion) companion->SetWanderTimer(0.1f);
            Play("pillarStomp", 1, true);
            Shake(10.0f, 0.85f);
            if (GigaHesmalinGround* pillar = GetPillar(m_pillarIndex)) pillar->Stomp();
            m_threat = true;
            PlaySound(kGigaHesmalinSound_Stomp);
            break;
        case kState_Rise: EnterRise(companion); break;
        case kState_KnockedAway: EnterKnockedAway(); break;
        case kState_Death: EnterDeath(screen, companion); break;
        case kState_Shatter: EnterShatter(screen); break;
        case kState_Gather: EnterGather(); break;
        case kState_Dialogue:
            DialogueManager::GetInstance().ShowDialogue("Enc_GigaGone1_01", true, false);
            m_dialogueTimer = 0.0f;
            break;
        case kState_RoarIntro:
            SetAttackFlags(0);
            m_handKind = kHand_Mouth;
            Play("mightyRoarIntro", -1, true);
            m_pattern = m_roar ? 8 : 9;
            break;
        case kState_Roar:
            SetAttackFlags(0);
            Play("mightyRoar", -1, true);
            StartAttack();
            if (m_roar) Shake(9.0f, 4.0f);
            DialogueManager::GetInstance().CloseNow();
            break;
        case kState_RoarAgain: EnterRoarAgain(camera); break;
        case kState_RoarPause: Play("idle", -1); break;
        case kState_CarrierRuns: EnterCarrier(); break;
        case kState_CarrierToHero: EnterCarrierToHero(); break;
        case kState_CarrierTalk: DialogueManager::GetInstance().ShowDialogue("Enc_DoderUvedir2_01", true, false); break;
        case kState_Carry: EnterCarry(); break;
        case kState_End:
            if (screen) screen->RestartLevel(false);
            break;
        default:
            if (state < kState_FirstOwn) EnemyEntity::OnEnterState();
            break;
    }
}

void GigaHesmalinBoss::EnterFadeIn() {
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->SetOverridePalette(GigaHesmalinPalette(kGigaHesmalinFadePalettes[0]));
    }
    EachPillar(false);
    PlaySound(kGigaHesmalinSound_FadeIn);
    PlaySound(kGigaHesmalinSound_FadeIn2);
    PlaySound(kGigaHesmalinSound_FadeIn3);
}

void GigaHesmalinBoss::EnterAppear() {
    EachPillar(false);
    if (m_pAnim) {
        m_pAnim->SetOverridePalette(GigaHesmalinPalette(kPalette));
        m_pAnim->SetVisible(true);
    }
    if (m_eyes) m_eyes->SetVisible(false);
    Play("idle", -1);
    if (m_sound) m_sound->StopAll(true);
    PlaySound(kGigaHesmalinSound_Appear);
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayMusic(kGigaHesmalinMusic);
    }
}

void GigaHesmalinBoss::EnterBattleStart(gkEnv* screen, tbGameCamera* camera, ReriruVovadeGiga* companion) {
    EachPillar(false);
    if (m_pAnim) {
        m_pAnim->SetOverridePalette(GigaHesmalinPalette(kPalette));
        m_pAnim->SetVisible(true);
    }
    if (m_eyes) m_eyes->SetVisible(false);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::AddMaskBitsAllActive(32);
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    BindHealthMeter();
    SetHealthMeterRate(1.0f);
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbShape box(camera->GetPosition(), view.GetSize().x * 0.5f, view.GetSize().y * 0.5f, 1.0f);
        camera->SetBoundsOverride(box);
        m_arena = box;
        m_arenaCentreX = box.GetCenterRef().x;
    }
    if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
    SetAttackFlags(1);
    m_combat.SetDefenseMask(2);
    if (companion) companion->GetStateComponent().SetState(ReriruVovadeGiga::kState_Decide);
    if (const GigaHesmalinGround* pillar = GetPillar(3)) {
        CheckpointRecord record;
        record.m_position = pillar->GetTop() + tbVector3(0.0f, 0.115f, 0.0f);
        record.m_levelId = tbGameFlow::GetState();
        record.m_valid = true;
        record.m_order = -2;
        record.m_word = -3;
        g_sessionManager.SetCheckpoint(record);
    }
    m_state.SetState(kState_Hover);
}

void GigaHesmalinBoss::EnterLower() {
    SetAttackFlags(0);
    m_shieldSpotX = -1.0f;
    if (m_handKind == kHand_Mouth) {
        m_state.SetState(kState_Hover);
        return;
    }
    static const char* const kLower[] = {"", "leftHandLower", "rightHandLower", "bothHandsLower"};
    Play(kLower[m_handKind & 3], 1, true);
}

void GigaHesmalinBoss::EnterAimStomp() {
    m_tremble.SetMagnitude(40.0f);
    m_tremble.SetDuration(0.9f);
    SetAttackFlags(0);
    m_moveDuration = 0.5f;
    m_phase = kPhase_Scripted;
    const GigaHesmalinGround* pillar = GetPillar(m_pillarIndex);
    const f32 x = pillar ? pillar->GetPosition().x : GetPosition().x;
    m_hoverTarget.x = std::floor(x / kGigaHesmalinStep) * kGigaHesmalinStep + kGigaHesmalinStepOffset;
    m_retarget = true;
}

void GigaHesmalinBoss::EnterFall() {
    SetBodyAttack();
    Play("fall", -1, true);
    m_retarget = true;
    m_phase = kPhase_Scripted;
    const GigaHesmalinGround* pillar = GetPillar(m_pillarIndex);
    const f32 x = pillar ? pillar->GetPosition().x : GetPosition().x;
    m_hoverTarget.x = std::floor(x / kGigaHesmalinStep) * kGigaHesmalinStep + kGigaHesmalinStepOffset;
    m_hoverTarget.y = (pillar ? pillar->GetTop().y : GetPosition().y) - 3.76f - (m_pillarIndex % 2 ? 3.2f : 0.0f);
    m_moveDuration = 0.3f;
    PlaySound(kGigaHesmalinSound_Fall);
}

void GigaHesmalinBoss::EnterRise(ReriruVovadeGiga* companion) {
    if (companion) companion->SetWanderTimer(0.1f);
    SetAttackFlags(1);
    SetBodyAttack();
    Play("rise", 1, true);
    m_hoverTarget.y = m_spawn.y;
    m_retarget = true;
    m_threat = true;
    m_moveDuration = 1.35f;
    m_sinceRise = 0.0f;
}

void GigaHesmalinBoss::EnterKnockedAway() {
    Shake(10.0f, 1.0f);
    PlaySound(kGigaHesmalinSound_Knocked);
    PlaySound(kGigaHesmalinSound_Mouth);
    Play("idle", -1, false, 2.0f);
    if (m_pAnim) m_pAnim->SetSpeed(2.0f);
    const tbVector3 p = GetPosition();
    m_hoverStart = m_hoverTarget = p;
    const f32 reach = (7.5f + tbRandom::RangeF(0.0f, 1.0f) + (m_bounceCount > 5 ? 4.0f : 0.0f)) * 1.6f;
    m_hoverTarget.x += p.x > m_arenaCentreX ? -reach : reach;
    m_hoverTarget.y = m_spawn.y;
    StartTween(m_hoverX, kGigaHesmalinOutQuad, 1.0f);
    StartTween(m_hoverY, kGigaHesmalinOutQuad, 1.0f);
}

void GigaHesmalinBoss::EnterDeath(gkEnv* screen, ReriruVovadeGiga* companion) {
    SpawnEssence();
    Play("idle", -1);
    PlayerUtil::SetNoDeathDropAll(true);
    if (screen) screen->OnLevelExit();
    StartHurtFlash(10000.0f);
    EachPillar(true);
    PlaySound(kGigaHesmalinSound_Death);
    GetChildren().ForEach<tbActor>([](tbActor* child) {
        if (auto* shot = dynamic_cast<GigaHesmalinProj*>(child))
            shot->GetStateComponent().SetState(GigaHesmalinProj::kState_Explode);
    });
    m_combat.SetDead(true);
    m_dying = true;
    SetAttackFlags(0);
    m_deathShakeTime = 0.0f;
    m_hoverStart = GetPosition();
    StartTween(m_deathTween, kGigaHesmalinOutQuad, 3.0f);
    m_shieldReached = false;
    m_deathFlash.Trigger(true);
    PlaySound(kGigaHesmalinSound_DeathFlash);
    if (companion) companion->SetHesmalinDefeated(true);
    m_shieldSpotX = -1.0f;
}

void GigaHesmalinBoss::EnterShatter(gkEnv* screen) {
    m_deathFlash.Trigger(false);
    if (screen) {
        for (const char* layer : kGigaHesmalinGlassLayers) screen->ShowLayer(layer, false);
    }
    for (int32 i = 0; i < 5; ++i) {
        tbParticleEffectComponent* emitter = ParticlePresets::TowerDebris(GetEnv(), kGigaHesmalinDebris[i][0]);
        if (!emitter) continue;
        emitter->SetFollowTarget(&GetTransform(), 15);
        emitter->SetOffset(tbVector3(0.0f, 0.0f, kGigaHesmalinDebris[i][1]));
        emitter->SetEmitting(true);
        AddComponent(emitter, true);
        m_debris[i] = emitter;
    }
    if (!(screen && screen->IsModeChallenge())) {
        PlaySound(kGigaHesmalinSound_Shatter);
        PlaySound(kGigaHesmalinSound_Shatter2);
    }
}

void GigaHesmalinBoss::EnterRoarAgain(tbGameCamera* camera) {
    SetAttackFlags(0);
    if (camera) {
        camera->ClearShakes();
        camera->AddShake(3.0f, -1.0f);
    }
    m_shieldReached = false;
    m_roar = !m_roar;
    m_state.SetState(kState_RoarPause);
}

void GigaHesmalinBoss::EnterCarrierToHero() {
    gkEnvPlayer* first = GigaHesmalinFirstPlayer();
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (m_carrierMover && hero) {
        const tbVector3 at = hero->GetPosition();
        m_carrierMover->MoveTo(at.x, m_carrier.Get()->GetPosition().y, at.z);
        m_carrierMover->PlayAnim("run", -1, 1.0f);
    }
}

void GigaHesmalinBoss::EnterCarry() {
    FaceRight();
    if (m_pAnim) {
        if (tbFileReader::IsAvailable(kDieBundle)) {
            ReleaseDissolveTexture();
            m_pAnim->SetAnimResource(kDieBundle);
        } else {
            static bool s_told = false;
            tbLogOnce(s_told, "GigaHesmalinBoss: no \"%s\"; her body dissolves as it is\n", kDieBundle);
        }
        m_pAnim->PlaySequence("Default", -1, 0.0f, true);
        m_pAnim->SetOverridePalette(GigaHesmalinPalette(kGigaHesmalinDiePalette));
    }
    tbActor* carrier = m_carrier.Get();
    if (m_carrierAnim) m_carrierAnim->PlaySequence("pickupGK", 1, 1.0f, true);
    gkEnvPlayer* first = GigaHesmalinFirstPlayer();
    if (carrier && first && first->GetActor() && carrier->IsFacingLeft() != first->GetActor()->IsFacingLeft())
        carrier->FlipFacing();
}

void GigaHesmalinBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    if (!m_companion.Get() && GetEnv()) m_companion.Set(GetEnv()->FindActorByType(ReriruVovadeGiga::kTypeKey));

    m_sinceRise += dt;
    UpdateRumble(dt);
    m_sincePogoHit += dt;
    if (state < kState_AimStomp || state > kState_Rise) {
        m_phase = HealthFraction() <= kGigaHesmalinSweepHealth ? kPhase_Sweep : kPhase_Bob;
    }
    UpdateBouncers();

    const bool handled = UpdateIntroState(state, t) || UpdateHandState(state, t, dt) ||
                         UpdateStompState(state, t, dt) || UpdateEndingState(state, t, dt);
    if (!handled && state < kState_FirstOwn) EnemyEntity::UpdateState();

    m_previousPosition = m_currentPosition;
    m_currentPosition = GetPosition();
    CarryPlayer();
}

bool GigaHesmalinBoss::UpdateIntroState(int32 state, f32 t) {
    switch (state) {
        case kState_EyesIntro:
            if (m_eyes && m_eyes->HasFrameChanged() && m_eyes->HasNode("shake")) {
                Shake(kGigaHesmalinEyesShake, kGigaHesmalinEyesShakeTime);
                PlaySound(kGigaHesmalinSound_EyesShake);
            }
            if (t > kGigaHesmalinEyesTime) m_state.SetState(kState_FadeIn);
            return true;
        case kState_FadeIn: UpdateFadeIn(t); return true;
        case kState_Appear:
            RevealHealthMeter(kGigaHesmalinMeterRate, kGigaHesmalinMeterDelay);
            if (t > kGigaHesmalinAppearTime) m_state.SetState(kState_BattleStart);
            return true;
        default: return false;
    }
}

bool GigaHesmalinBoss::UpdateHandState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Hover:
            Hover(dt);
            ChooseAttack(dt);
            return true;
        case kState_Raise:
            if (m_handKind != kHand_Mouth) Hover(dt);
            if (m_handKind == kHand_Mouth ? t > kGigaHesmalinMouthRaiseTime : AnimEnded())
                m_state.SetState(kState_Attack);
            return true;
        case kState_Attack: UpdateAttackState(t, dt); return true;
        case kState_Lower:
            if (m_handKind != kHand_Mouth) Hover(dt);
            m_pattern = 0;
            if (AnimEnded()) m_state.SetState(kState_Hover);
            return true;
        case kState_KnockedAway: UpdateKnockedAway(dt); return true;
        default: return false;
    }
}

bool GigaHesmalinBoss::UpdateStompState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_AimStomp:
            Hover(dt);
            m_tremble.Update(dt);
            if (m_pAnim) m_pAnim->SetOffset(m_bodyOffset + m_tremble.GetOffset() * kGigaHesmalinAimTrembleScale);
            if (m_tremble.GetTimeLeft() <= 0.0f && m_hoverX.IsDone()) m_state.SetState(kState_Fall);
            return true;
        case kState_Fall:
            if (m_hoverY.m_value > kGigaHesmalinFallHurtsFrom) SetAttackFlags(1);
            Hover(dt);
            if (m_hoverY.IsDone() && !m_retarget) m_state.SetState(kState_Stomp);
            return true;
        case kState_Stomp:
            if (t > kGigaHesmalinStompHurtTime) SetAttackFlags(0);
            if (t > kGigaHesmalinStompTime) m_state.SetState(kState_Rise);
            return true;
        case kState_Rise:
            Hover(dt);
            if (m_hoverY.IsDone() && !m_retarget) m_state.SetState(kState_Hover);
            return true;
        default: return false;
    }
}

bool GigaHesmalinBoss::UpdateEndingState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Death:
            Sink(dt);
            Tremble(dt, kGigaHesmalinDeathTremble);
            if (IsDeathFinished(-1)) m_state.SetState(kState_Shatter);
            return true;
        case kState_Shatter: UpdateShatter(dt); return true;
        case kState_Gather: UpdateGather(); return true;
        case kState_Dialogue: UpdateDialogueWait(dt); return true;
        case kState_RoarIntro:
            if (t > (m_roar ? kGigaHesmalinMightyRoarWait : kGigaHesmalinLastRoarWait)) m_state.SetState(kState_Roar);
            return true;
        case kState_Roar:
            UpdateAttack(dt);
            if (m_roar ? t > kGigaHesmalinMightyRoarTime : t > kGigaHesmalinLastRoarTime)
                m_state.SetState(m_roar ? kState_RoarAgain : kState_CarrierRuns);
            return true;
        case kState_RoarPause:
            if (t > kGigaHesmalinRoarPause) m_state.SetState(kState_RoarIntro);
            return true;
        case kState_CarrierRuns: UpdateCarrierRuns(dt); return true;
        case kState_CarrierToHero: UpdateCarrierToHero(dt); return true;
        case kState_CarrierTalk:
            UpdateAttack(dt);
            if (DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_Carry);
            return true;
        case kState_Carry:
            UpdateCarry();
            UpdateDissolve(dt);
            UpdateAttack(dt);
            if (t > kGigaHesmalinCarryTime) m_state.SetState(kState_End);
            return true;
        case kState_End: UpdateEnd(dt); return true;
        default: return false;
    }
}

void GigaHesmalinBoss::UpdateRumble(f32 dt) {
    if (m_rumbleTimer > 0.0f) {
        m_rumbleTimer -= dt;
        if (m_rumbleTimer <= 0.0f) {
            m_rumbleTimer = 0.75f + tbRandom::RangeF(0.0f, 1.0f) * 2.25f;
            Shake(14.0f, 0.4f);
        }
    }
}

void GigaHesmalinBoss::UpdateFadeIn(f32 t) {
    int32 palette = -1;
    if (t >= 3.75f) {
        palette = kPalette;
    } else if (t >= 3.0f) {
        palette = kGigaHesmalinFadePalettes[3];
    } else if (t >= 2.25f) {
        palette = kGigaHesmalinFadePalettes[2];
    } else if (t >= 1.5f) {
        palette = kGigaHesmalinFadePalettes[1];
    }
    if (palette >= 0 && m_pAnim) m_pAnim->SetOverridePalette(GigaHesmalinPalette(palette));
    if (t >= 4.5f) m_state.SetState(kState_Appear);
}

void GigaHesmalinBoss::UpdateAttackState(f32 t, f32 dt) {
    UpdateAttack(dt);
    if (PlayerUtil::IsCoop() && m_pattern != 4 && CheckBounce()) {
        SetAttackFlags(0);
        m_shieldSpotX = -1.0f;
        m_pattern = 0;
        m_state.SetState(kState_Hover);
    } else if (t > m_attackDuration) {
        m_state.SetState(kState_Lower);
    }
}

void GigaHesmalinBoss::UpdateKnockedAway(f32 dt) {
    tbVector3 p = GetPosition();
    p.x = m_hoverStart.x + (m_hoverTarget.x - m_hoverStart.x) * m_hoverX.m_value;
    p.y = m_hoverStart.y + (m_hoverTarget.y - m_hoverStart.y) * m_hoverY.m_value;
    SetPosition(p);
    m_hoverX.Update(dt);
    m_hoverY.Update(dt);
    if (m_hoverX.IsDone()) m_state.SetState(kState_Hover);
}

void GigaHesmalinBoss::UpdateDialogueWait(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (dialogue.IsRunning()) m_dialogueTimer += dt;
    if (dialogue.IsFinished() ||
        (dialogue.IsRunning() && m_dialogueTimer > 1.0f / 60.0f && dialogue.GetRevealCount() > 28.0f)) {
        m_state.SetState(kState_RoarIntro);
    }
}

void GigaHesmalinBoss::UpdateCarrierRuns(f32 dt) {
    UpdateAttack(dt);
    if (ReriruVovadeGiga* companion = GetCompanion(); companion && m_carrier.Get())
        companion->FaceTowardX(m_carrier.Get()->GetPosition().x);
    UpdateCarrier();
    if (DialogueManager::GetInstance().IsFinished() && m_carrierMover && m_carrierMover->IsStopped())
        m_state.SetState(kState_CarrierToHero);
}

void GigaHesmalinBoss::UpdateCarrierToHero(f32 dt) {
    UpdateAttack(dt);
    if (m_carrierMover && m_carrierMover->IsStopped()) {
        UpdateCarrier();
        if (const ReriruVovadeGiga* companion = GetCompanion(); companion && m_carrier.Get())
            m_carrier.Get()->FaceTowardX(companion->GetPosition().x);
        m_state.SetState(kState_CarrierTalk);
    }
}

void GigaHesmalinBoss::UpdateEnd(f32 dt) {
    UpdateDissolve(dt);
    UpdateAttack(dt);
    if (!m_soundsStopped && tbGameFlow::GetTransitionElapsed() > 5.0f) {
        m_soundsStopped = true;
        tbSoundManager& sounds = tbSoundManager::GetInstance();
        for (int32 i = 0; i < sounds.GetSceneCount(); ++i) {
            if (tbSoundScene* scene = sounds.GetScene(i)) scene->StopAll(true);
        }
    }
}

void GigaHesmalinBoss::OnExitState() {
    const int32 state = m_state.GetState();
    const int32 next = m_state.GetPendingState();
    switch (state) {
        case kState_Hover:
            if (next != kState_KnockedAway) m_extraWait = 0.0f;
            break;
        case kState_KnockedAway:
            m_retarget = true;
            if (m_pAnim) m_pAnim->SetSpeed(1.0f);
            break;
        case kState_AimStomp:
            if (m_pAnim) m_pAnim->SetOffset(m_bodyOffset);
            break;
        case kState_Rise: m_moveDuration = 4.0f; break;
        case kState_Attack: StopKeptSound(); break;
        default:
            if (state < kState_FirstOwn) EnemyEntity::OnExitState();
            break;
    }
}
