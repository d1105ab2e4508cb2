#include "bosses/GigaDevoveBoss.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/PlayerHUD.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

enum GigaDevoveBossSound : int32 {
    kGigaDevoveSound_TopHit = 191,
    kGigaDevoveSound_Crack = 173,
    kGigaDevoveSound_FadeIn = 220,
    kGigaDevoveSound_FadeIn2 = 185,
    kGigaDevoveSound_FadeIn3 = 436,
    kGigaDevoveSound_Appear = 435,
    kGigaDevoveSound_Break = 276,
    kGigaDevoveSound_Break2 = 141,
    kGigaDevoveSound_Drop = 99,
    kGigaDevoveSound_Drop2 = 357,
    kGigaDevoveSound_Stun = 152,
    kGigaDevoveSound_Stun2 = 381,
    kGigaDevoveSound_Stun3 = 171,
    kGigaDevoveSound_Stun4 = 216,
    kGigaDevoveSound_Recover = 111,
    kGigaDevoveSound_Recovered = 136,
    kGigaDevoveSound_Death = 185,
    kGigaDevoveSound_DeathFlash = 844,
    kGigaDevoveSound_Frame = 409,
    kGigaDevoveSound_Outro = 432,
    kGigaDevoveSound_Present = 446,
    kGigaDevoveSound_Throw = 157,
    kGigaDevoveSound_Throw2 = 436,
    kGigaDevoveSound_End = 435,
};

const AttackDef kGigaDevoveTopAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef kGigaDevoveBottomAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.1f, 2, nullptr, 0.0f};

constexpr uint32 kGigaDevoveEnemyFlags = 0xC01C;
constexpr int32 kGigaDevoveGroundType = 171;
constexpr int32 kGigaDevoveRemovedType = 195;
constexpr int32 kGigaDevoveFadePalettes[] = {220, 221, 222, 223, 224, 225};
constexpr f32 kGigaDevoveFadeStart = 1.2f, kGigaDevoveFadeStep = 0.6f, kGigaDevoveFadeEnd = 5.1f;
constexpr uint32 kGigaDevoveIntroLight = 0xFF006400u, kGigaDevoveOutroLight = 0xFFF0C864u;
constexpr int32 kGigaDevoveLightPriority = 5;
constexpr uint32 kGigaDevoveCurveInQuad = 0, kGigaDevoveCurveInOutQuad = 2, kGigaDevoveCurveOutCubic = 5;
constexpr int32 kGigaDevoveEssenceSerum = 37, kGigaDevoveEssenceTaken = 40;
constexpr const char* kGigaDevoveGlassLayers[] = {"stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2",
                                                  "stainedGlassCrack3"};
/// The serum's shimmer steps through the essences' colours.
constexpr int32 kGigaDevoveSerumColours[] = {28, 79, 194, 49, 124, 122, 109, 129};
constexpr f32 kGigaDevoveDebris[5][2] = {{5.0f, 5.0f}, {-5.0f, -5.0f}, {-10.0f, -8.0f}, {8.5f, 8.0f}, {0.0f, -3.0f}};

const tbTexture* GigaDevovePalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// The screen's main player (null when none plays).
gkEnvPlayer* GigaDevoveHero() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}

/// The dialogue's current line carries the trigger `key`.
bool GigaDevoveLineIs(const DialogueManager& dialogue, const char* key) {
    const char* entry = dialogue.GetCurrentEntry();
    return entry && std::strcmp(entry, key) == 0;
}

/// The serum's colour step, shared by every giant of this kind.
int32 s_gigaDevoveSerumColour = 0;

}  // namespace

GigaDevoveBoss* GigaDevoveBoss::CreateOn(tbEnv* env, const tbVector3& position, bool intro, f32 anchorHeight) {
    if (!env) return nullptr;
    const tbGameCamera* camera = env->GetGameCamera();
    tbVector3 cam = position;
    f32 viewH = 18.0f;
    if (camera) {
        cam = camera->GetPosition();
        tbShape view;
        camera->GetViewBounds(view);
        viewH = view.GetSize().y;
    }
    if (anchorHeight == 0.0f) anchorHeight = cam.y - viewH * 0.5f + 2.48f;
    auto* boss = new (std::nothrow) GigaDevoveBoss(env, position, tbVector3(cam.x, anchorHeight, 0.0f));
    if (!boss) return nullptr;
    env->AddActor(boss);
    if (intro) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic);
        boss->GetStateComponent().SetState(kState_Intro);
    }
    return boss;
}

GigaDevoveBoss* GigaDevoveBoss::Create(f32 x, f32 y, f32 z, bool intro, f32 anchorHeight) {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return CreateOn(env, tbVector3(x, y, z), intro, anchorHeight);
}

GigaDevoveBoss::GigaDevoveBoss(tbEnv* env, const tbVector3& position, const tbVector3& anchor)
    : EnemyEntity(env, nullptr, position), m_bottomCore(this), m_anchor(anchor) {
    m_state.SetState(kState_FightStart);
    SetPalette(kPalette);
    tbAnimComponent* top = MakeSprite(kTopBundle, tbVector3(0.0f, 0.0f, 2.0f));
    if (top) {
        top->PlaySequence("closed", -1, 1.0f);
        top->SetVisible(false);
    }
    m_bottom = PickupUtil::AddSprite(this, kBottomBundle, tbVector3(0.0f, 0.0f, 2.1f));
    if (m_bottom) {
        m_bottom->PlaySequence("open", -1, 0.0f);
        m_bottom->SetFrame(0);
        m_bottom->SetVisible(false);
    }
    m_charge = PickupUtil::AddSprite(this, kChargeBundle, tbVector3(0.0f, 0.0f, 2.05f));
    if (m_charge) {
        m_charge->PlaySequence("bottomChargeEffect", -1, 1.0f);
        m_charge->SetVisible(false);
    }
    gkEnv* screen = GetScreen();
    const tbVector3 half(0.2f, 0.2f, 0.2f);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, &half, 0.0f, 0)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(0, 0);
        body->SetVelocity(tbVector3());
    }
    m_combat.Init(env, top, kHealth, 2, 1);
    static const char* const kAttackBoxes[] = {"attack_collision", "attack_collision2", "attack_collision3"};
    static const char* const kTopDefense[] = {"defense_collision", "defense_collision2"};
    static const char* const kBottomDefense[] = {"defense_collision", "defense_collision2", "defense_collision3"};
    m_combat.SetAttackBoxNames(kAttackBoxes);
    m_combat.SetDefenseBoxNames(kTopDefense);
    SetTouchAttack(true);
    m_bottomCore.Init(env, m_bottom, kBottomHealth, 0, 0);
    m_bottomCore.SetAttack(kGigaDevoveBottomAttack);
    m_bottomCore.SetAttackBoxNames(kAttackBoxes);
    m_bottomCore.SetDefenseBoxNames(kBottomDefense);
    m_bottomCore.SetOwnerEntity(this);
    AddComponent(&m_bottomCore, false);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    SetEnemyFlags(kGigaDevoveEnemyFlags);
    SetCullMode(kCull_Never);
    if (m_pBody) InitPhysics();

    m_spawn = m_previousPosition = m_currentPosition = position;
    m_arenaCentre = position;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, position, true);
        m_arenaCentre = m_arena.GetCenterRef();
    }
    FaceLeft();
    if (env) {
        std::vector<tbActor*> found(kGroundCount + 1, nullptr);
        const uint32 n = env->FindActorsByType(kGroundCount + 1, found.data(), kGigaDevoveGroundType);
        if (n != uint32(kGroundCount)) {
            // A tower without the full row still plays; the pieces found are kept.
            tbLog("GigaDevoveBoss: %u ground pieces found instead of %d\n", n, kGroundCount);
        }
        for (uint32 i = 0; i < n && i < uint32(kGroundCount); ++i) m_ground[i].Set(found[i]);
    }
    SetTypeKey(kTypeKey);
    ApplyDifficulty();
    if (screen) {
        screen->SetLayerPaletteByName("PF_BG2", 109);
        screen->ShowLayer("PF", false);
    }
    m_state.SetState(kState_IntroFade);
    m_topMotion.m_position = position;
    m_topMotion.m_amplitude = tbVector3(0.0f, 0.4f, 0.0f);
    m_topMotion.m_anchor = m_spawn;
    m_bottomMotion.CopyFrom(m_topMotion);
    m_bottomMotion.m_position = position;
    FaceScreenCenter();
    for (BodyPart& part : m_parts) part.machine.SetState(kPart_Idle);
    m_startFacingLeft = IsFacingLeft();
    m_parts[kPart_Top].anim = top;
    m_parts[kPart_Bottom].anim = m_bottom;
    m_topMotion.m_facingRight = m_bottomMotion.m_facingRight = !IsFacingLeft();
}

GigaDevoveBoss::~GigaDevoveBoss() {
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    RemoveComponent(&m_bottomCore);
}

tbActor* GigaDevoveBoss::GetVudi() const { return m_vudi.Get(); }

// --- Small helpers ----------------------------------------------------------------------------

void GigaDevoveBoss::Play(tbAnimComponent* anim, const char* name, int32 loops, bool restart, f32 speed) {
    if (anim) anim->PlaySequence(name, loops, speed, restart);
}

bool GigaDevoveBoss::Done(const tbAnimComponent* anim) { return !anim || anim->GetLoopsRemaining() == 0; }

bool GigaDevoveBoss::Playing(const tbAnimComponent* anim, const char* name) { return anim && anim->IsPlaying(name); }

void GigaDevoveBoss::SetPalettes(int32 palette) {
    const tbTexture* texture = GigaDevovePalette(palette);
    if (m_pAnim) m_pAnim->SetOverridePalette(texture);
    if (m_bottom) m_bottom->SetOverridePalette(texture);
}

void GigaDevoveBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void GigaDevoveBoss::SetMasks(uint32 topAttack, uint32 topDefense, uint32 bottomAttack, uint32 bottomDefense) {
    m_combat.SetMasks(topDefense, topAttack);
    m_bottomCore.SetMasks(bottomDefense, bottomAttack);
}

tbVector3 GigaDevoveBoss::PlayerPosition() const {
    gkEnvPlayer* hero = GigaDevoveHero();
    tbActor* actor = hero ? hero->GetActor() : nullptr;
    return actor ? actor->GetPosition() : GetPosition();
}

bool GigaDevoveBoss::FromBottom(const AttackData& attack) const { return attack.GetTargetCore() == &m_bottomCore; }

tbVector3 GigaDevoveBoss::ArenaPoint(f32 a, f32 b, bool facingRight) const {
    f32 left = m_arena.GetMin().x + 6.4f, right = m_arena.GetMax().x - 6.4f;
    if (!facingRight) std::swap(left, right);
    return tbVector3(left + (right - left) * a, m_spawn.y + 1.6f * b, m_spawn.z);
}

tbVector3 GigaDevoveBoss::ToArenaCoords(const tbVector3& p, bool facingRight) const {
    f32 left = m_arena.GetMin().x + 6.4f, right = m_arena.GetMax().x - 6.4f;
    if (!facingRight) std::swap(left, right);
    const f32 span = right - left;
    return tbVector3(span != 0.0f ? (p.x - left) / span : 0.0f, (p.y - m_spawn.y) / 1.6f, 0.0f);
}

// --- Combat -----------------------------------------------------------------------------------

uint32 GigaDevoveBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated) return 0;
    const bool bottom = FromBottom(attack);
    if (!bottom && !Playing(m_pAnim, "open") && !Playing(m_pAnim, "stunned")) return 0x20046;
    const uint8 slot = bottom ? m_bottomCore.GetLastHitSlot() : m_combat.GetLastHitSlot();
    if (slot != 0) {
        if (slot == 2) return attack.GetType() == 19 ? 0xAu : 0x2000Au;
        return 0x20046;
    }
    return EnemyEntity::GetHitFlags(attack) | 0x20000u;
}

void GigaDevoveBoss::OnDamaged(const AttackData& attack) {
    if (!FromBottom(attack)) {
        PlaySound(kGigaDevoveSound_TopHit);
        if (attack.GetDamage() > 0.0f) {
            ++m_topHits;
            EnemyEntity::OnDamaged(attack);
        }
        return;
    }
    if (tbEnv* env = GetEnv()) {
        const tbVector3 node = m_bottom ? m_bottom->GetNodePosition("laser_shot") : tbVector3();
        const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
        const tbVector3 at = node + tbVector3(0.0f, 1.0f, 0.0f) + offset + m_bottomMotion.m_position;
        for (int32 i = 0; i < 5; ++i) DebrisEffect::SpawnShardBurst(env, at, 0.0f);
    }
    const bool weak = m_bottomCore.GetHealth() <= 1.0f;
    m_regenTimer = weak ? 4.0f : 2.0f;
    if (weak) PlaySound(kGigaDevoveSound_Crack);
}

void GigaDevoveBoss::OnKilled(const AttackData& attack) {
    if (FromBottom(attack)) {
        m_state.SetState(kState_BottomBroke);
        return;
    }
    EnemyEntity::OnKilled(attack);
}

// --- Main states ------------------------------------------------------------------------------

void GigaDevoveBoss::UpdateBottomFrames(f32 dt) {
    if (!m_bottom || !Playing(m_bottom, "open")) return;
    const f32 health = m_bottomCore.GetHealth();
    const int32 frame = int32(7.0f - health);
    if (frame < 6) {
        m_bottom->SetFrame(std::max(frame, 0));
        m_frameIndex = 6;
        m_frameTimer = 0.3f;
    } else {
        // Nearly broken: the flask flickers between its last two frames.
        m_frameTimer -= dt;
        if (m_frameTimer <= 0.0f) {
            m_frameTimer = 0.1f;
            m_frameIndex = 13 - m_frameIndex;
        }
        m_bottom->SetFrame(m_frameIndex);
    }
    if (health < kBottomHealth) {
        m_regenTimer -= dt;
        if (m_regenTimer <= 0.0f) {
            m_regenTimer = 1.1f;
            m_bottomCore.SetHealth(std::min(health + 1.0f, m_bottomCore.GetMaxHealth()));
        }
    } else {
        m_regenTimer = 1.1f;
    }
}

void GigaDevoveBoss::EnterFightStart() {
    m_step = 0;
    SetPalettes(kPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (m_bottom) m_bottom->SetVisible(true);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::AddMaskBitsAllActive(0x20);
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    PlayerUtil::SetBossFightFlagAll(true);
    const gkEnv* screen = GetScreen();
    if (g_saveSlot.uGameCompleteCount == 0 && g_saveSlot.uPlayerPotion < 2 && !(screen && screen->IsModeChallenge()))
        g_saveSlot.uPlayerPotion = 2;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbShape box(camera->GetPosition(), view.GetSize().x * 0.5f, view.GetSize().y * 0.5f, 1.0f);
        camera->SetBoundsOverride(box);
        m_arenaCentre = box.GetCenterRef();
    }
    if (gkEnv* s = GetScreen()) s->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
    SetMasks(1, 2, 1, 2);
    CheckpointRecord record;
    record.m_position = m_anchor;
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = -2;
    record.m_word = -3;
    record.m_valid = true;
    g_sessionManager.SetCheckpoint(record);
    m_state.SetState(kState_Hub);
}

void GigaDevoveBoss::EnterBottomBroke() {
    PartsIdle();
    Play(m_pAnim, "closed", -1);
    Play(m_bottom, "stunned", -1, true, 0.0f);
    SetMasks(0, 2, 0, 0);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const tbVector3 cam = camera ? camera->GetPosition() : GetPosition();
    const f32 halfW = camera ? view.GetSize().x * 0.5f : 16.0f;
    const f32 mid = (m_topMotion.m_position.x + m_bottomMotion.m_position.x) * 0.5f;
    const f32 target = std::min(std::max(mid, cam.x - halfW + 3.2f), cam.x + halfW - 3.2f);
    const f32 far =
        std::max(std::fabs(m_topMotion.m_position.x - target), std::fabs(m_bottomMotion.m_position.x - target));
    m_dropTime = std::min(std::max(far * 0.0625f, 0.0f), 1.0f);
    m_dropped = false;
    PlaySound(kGigaDevoveSound_Break);
    PlaySound(kGigaDevoveSound_Break2);
    PlaySound(kGigaDevoveSound_Crack);
    Shake(8.0f, m_dropTime + 0.3f);
    m_topMotion.SetWobble(80.0f);
    TweenTo(m_topMotion, tbVector3(target, m_spawn.y, m_spawn.z), kGigaDevoveCurveInQuad, m_dropTime + 0.6f);
    CopyTopIntoBottom();
}

void GigaDevoveBoss::UpdateBottomBroke() {
    const f32 t = m_state.GetTimeInState();
    if (t <= m_dropTime + 0.75f) {
        m_topMotion.SetWobble(80.0f);
        m_bottomMotion.SetWobble(80.0f);
    } else if (!m_dropped) {
        m_dropped = true;
        PlaySound(kGigaDevoveSound_Drop);
        PlaySound(kGigaDevoveSound_Drop2);
        m_topMotion.SetWobble(0.0f);
        m_bottomMotion.SetWobble(0.0f);
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 floorY = (camera ? camera->GetPosition().y : m_spawn.y) - 6.4f;
        TweenTo(m_topMotion, tbVector3(m_topMotion.m_position.x, floorY, m_spawn.z), kGigaDevoveCurveInQuad, 0.35f);
        CopyTopIntoBottom();
    }
    if (t > m_dropTime + 0.85f && m_topMotion.m_tweenX.IsDone() && m_topMotion.m_tweenY.IsDone())
        m_state.SetState(kState_Stunned);
}

void GigaDevoveBoss::EnterDeath() {
    SpawnEssence();
    Play(m_pAnim, "stunned", -1);
    Play(m_bottom, "stunned", -1);
    PlayerUtil::SetBossFightFlagAll(true);
    PlayerUtil::SetInputEnabledAllActive(false);
    if (tbEnv* env = GetEnv()) {
        tbActor* doomed[10] = {};
        const uint32 n = env->FindActorsByType(10, doomed, kGigaDevoveRemovedType);
        for (uint32 i = 0; i < n; ++i) doomed[i]->SetFlag(kFlag_DestroyPending);
    }
    gkEnv* screen = GetScreen();
    if (screen) screen->OnLevelExit();
    StartHurtFlash(10000.0f);
    PlaySound(kGigaDevoveSound_Death);
    m_combat.SetDead(true);
    m_defeated = true;
    m_combat.SetAttackMask(0);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 cam = camera ? camera->GetPosition() : GetPosition();
    TweenTo(m_topMotion, cam - tbVector3(0.0f, 3.2f, 0.0f), kGigaDevoveCurveOutCubic, 4.0f);
    CopyTopIntoBottom();
    m_deathFlash.Trigger(true);
    PlaySound(kGigaDevoveSound_DeathFlash);
    m_deathClock = 0.0f;
}

void GigaDevoveBoss::UpdateDefeatFrame(f32 dt) {
    m_deathClock += dt;
    gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) {
        gkEnvPlayer* hero = GigaDevoveHero();
        if (hero) hero->StartCelebrate(true, 0.0f, true);
        if (hero && hero->IsDeadOrCelebrating()) m_celebrate = true;
        return;
    }
    m_flickerTimer -= dt;
    if (m_flickerTimer <= 0.0f) {
        m_flickerTimer = 0.05f;
        if (m_flicker == 0) PlaySound(kGigaDevoveSound_Frame);
        ++m_flicker;
    }
    const f32 factor = screen ? screen->GetSpeedFactor() : 1.0f;
    if (m_deathClock > 2.0f * (factor > 0.0f ? factor : 1.0f)) m_state.SetState(kState_OutroPresent);
}

void GigaDevoveBoss::EnterOutro() {
    PlaySound(kGigaDevoveSound_Outro);
    EndHurtFlash();
    SetPosition(tbVector3());
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const tbVector3 cam = camera ? camera->GetPosition() : GetPosition();
    const f32 viewW = camera ? view.GetSize().x : 32.0f, viewH = camera ? view.GetSize().y : 18.0f;
    if (env) {
        m_vudiMover = ObjectUtil::SpawnSimpleActor(
            env, tbVector3(cam.x - viewW * 0.25f, cam.y - viewH * 0.5f + 2.32f, GetPosition().z), kVudiBundle);
        if (m_vudiMover) {
            m_vudi.Set(m_vudiMover->GetActor());
            m_vudiMover->PlayAnim("idle", -1, 1.0f);
        }
    }
    gkEnvPlayer* hero = GigaDevoveHero();
    if (tbActor* actor = hero ? hero->GetActor() : nullptr) {
        hero->SetPosition(tbVector3(cam.x, actor->GetPosition().y, actor->GetPosition().z), true);
        hero->SetVisible(true);
        actor->FaceLeft();
        hero->SetInputEnabled(false);
    }
    PlayerUtil::SetAllActiveIdle(true);
    if (env && hero && hero->GetActor()) {
        const tbVector3 at = hero->GetActor()->GetPosition();
        auto* essence = new (std::nothrow) DevoveEssence(env, tbVector3(at.x, cam.y, at.z), this, 0);
        if (essence) {
            essence->SetCullMode(kCull_Never);
            essence->GetStateComponent().ForceState(kGigaDevoveEssenceSerum);
            env->AddActor(essence);
            m_essence.Set(essence);
        }
    }
    ControllerLight::SetColorAll(kGigaDevoveOutroLight, kGigaDevoveLightPriority);
}

void GigaDevoveBoss::UpdateOutroToss(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    gkEnvPlayer* hero = GigaDevoveHero();
    tbActor* actor = hero ? hero->GetActor() : nullptr;
    tbAnimComponent* heroAnim = hero ? hero->GetAnim() : nullptr;
    const f32 t = m_state.GetTimeInState();
    if (auto* essence = dynamic_cast<DevoveEssence*>(m_essence.Get())) {
        if (dialogue.IsFinished() || GigaDevoveLineIs(dialogue, "collect")) {
            essence->GetStateComponent().SetState(kGigaDevoveEssenceTaken);
            m_essence.Set(nullptr);
            if (hero && !Playing(heroAnim, "throwStandingEnd")) hero->PlayAnim("idle", -1, 1.0f, 0);
        }
    }
    if (!m_throwStarted && t > 0.8f && (dialogue.IsFinished() || GigaDevoveLineIs(dialogue, "toss"))) {
        m_throwStarted = true;
        if (hero) {
            hero->PlayAnim("throwStandingEnd", 1, 1.0f, 0);
            if (heroAnim) heroAnim->Update(0.0f);
        }
        if (actor) actor->FaceRight();
    }
    if (m_throwStarted && m_heroTimer < 0.0f && hero && !Playing(heroAnim, "throwStandingEnd")) {
        hero->PlayAnim("idle", -1, 1.0f, 0);
        if (actor) actor->FaceLeft();
        m_heroTimer = 0.1f;
    } else if (m_heroTimer >= 0.0f) {
        m_heroTimer += dt;
    }
    if (m_throwStarted && !m_thrown && heroAnim && actor) {
        const tbVector3 node = heroAnim->GetNodePosition("throw");
        if (node.x != 0.0f || node.y != 0.0f) {
            m_thrown = true;
            PlaySound(kGigaDevoveSound_Throw);
            PlaySound(kGigaDevoveSound_Throw2, 0.5f);
            if (tbEnv* env = GetEnv()) {
                const tbVector3 from = actor->GetPosition() + node + heroAnim->GetOffset();
                const f32 side = actor->IsFacingLeft() ? -1.0f : 1.0f;
                auto* flask = new (std::nothrow) RidizoZedoveBomb(env, {from, tbVector3(8.5f * side, 18.0f, 0.0f), 0},
                                                                  RidizoZedoveBomb::kKind_Serum, false);
                if (flask) {
                    if (tbAnimComponent* flaskAnim = flask->GetAnim()) {
                        tbVector3 offset = flaskAnim->GetOffset();
                        offset.z = offset.z - 1.0f + (m_pAnim ? m_pAnim->GetOffset().z : 0.0f);
                        flaskAnim->SetOffset(offset);
                    }
                    env->AddActor(flask);
                    m_flask.Set(flask);
                }
            }
        }
    }
    if (dialogue.IsRunning() && dialogue.IsOnLastLine() && dialogue.IsLineRevealed()) {
        m_dialogueTimer += dt;
        if (m_dialogueTimer > 2.5f) dialogue.CloseNow();
    }
    UpdateSerum(dt);
    if ((m_state.GetUpdateCount() / 10) % 2 == 0) {
        ControllerLight::SetColorAll(kGigaDevoveOutroLight, kGigaDevoveLightPriority);
    } else {
        ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaDevoveLightPriority);
    }
    if (m_thrown && m_heroTimer > 1.0f && dialogue.IsFinished()) m_state.SetState(kState_OutroLeave);
}

void GigaDevoveBoss::UpdateSerum(f32 dt) {
    auto* flask = dynamic_cast<RidizoZedoveBomb*>(m_flask.Get());
    if (!flask) return;
    if (!m_serum) {
        if (!flask->GetBody() || !flask->GetBody()->IsOnGround()) return;
        tbAnimComponent* flaskAnim = flask->GetAnim();
        const tbVector3 o = flaskAnim ? flaskAnim->GetOffset() : tbVector3();
        m_serum = PickupUtil::AddSprite(flask, kSerumBundle, tbVector3(o.x, o.y, -8.0f));
        if (m_serum) m_serum->PlaySequence("crack1", -1);
        m_crackTimer = 1.5f;
        m_serumFrom = flask->GetPosition();
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 cam = camera ? camera->GetPosition() : m_serumFrom;
        m_serumTo = tbVector3(cam.x, cam.y, m_serumFrom.z);
        m_serumPath.m_begin = 0.0f;
        m_serumPath.m_change = 1.0f;
        m_serumPath.Start(kGigaDevoveCurveInOutQuad, 8.0f);
        Shake(14.0f, 10.0f);
        for (int32 i = 0; i < 5; ++i) {
            tbParticleEffectComponent* emitter = ParticlePresets::TowerDebris(GetEnv(), kGigaDevoveDebris[i][0]);
            if (!emitter) continue;
            emitter->SetFollowTarget(&flask->GetTransform(), 15);
            emitter->SetOffset(tbVector3(0.0f, kGigaDevoveDebris[i][1], 24.0f));
            emitter->SetEmitting(true);
            AddComponent(emitter, true);
            m_debris[i] = emitter;
        }
    }
    m_serumClock += dt;
    m_serumPath.Update(dt);
    flask->SetPosition(m_serumFrom + (m_serumTo - m_serumFrom) * m_serumPath.m_value);
    m_crackTimer -= dt;
    if (m_crackTimer <= 0.0f && m_serum) {
        if (m_serum->IsPlaying("crack1")) {
            m_serum->PlaySequence("crack2", -1);
            m_crackTimer = 2.5f;
            Shake(30.0f, 0.3f);
        } else if (m_serum->IsPlaying("crack2")) {
            m_serum->PlaySequence("crack3", -1);
            m_crackTimer = 1.0f;
            Shake(36.0f, 0.3f);
        }
    }
    m_spinTimer -= dt;
    if (m_spinTimer <= 0.0f && m_serum) {
        m_serum->SetAngle(m_serum->GetAngle() + 1.5707964f);
        if (m_serum->IsPlaying("crack1")) {
            m_spinTimer = tbRandom::Range(0.2f, 0.3f);
        } else if (m_serum->IsPlaying("crack2")) {
            m_spinTimer = tbRandom::Range(0.1f, 0.2f);
        } else {
            m_spinTimer = tbRandom::Range(0.05f, 0.1f);
        }
    }
    m_colourTimer -= dt;
    if (m_colourTimer <= 0.0f) {
        Shake(10.0f, 0.1f);
        s_gigaDevoveSerumColour = (s_gigaDevoveSerumColour + 1) % 8;
        if (tbAnimComponent* flaskAnim = flask->GetAnim()) {
            const int32 palette = DevoveEssence::GetBossPaletteId(kGigaDevoveSerumColours[s_gigaDevoveSerumColour]);
            flaskAnim->SetOverridePalette(GigaDevovePalette(palette));
        }
        m_colourTimer = tbRandom::Range(0.2f, 0.3f);
    }
}

void GigaDevoveBoss::EndOfFrame() {
    m_previousPosition = m_currentPosition;
    m_currentPosition = GetPosition();
    const tbVector3 offset = m_bottomMotion.m_position - GetPosition();
    const bool apart = m_bottomMotion.m_facingRight != m_topMotion.m_facingRight;
    for (tbAnimComponent* anim : {m_bottom, m_charge}) {
        if (!anim) continue;
        tbVector3 o = anim->GetOffset();
        o.x = offset.x;
        o.y = offset.y;
        anim->SetOffset(o);
        if (apart) {
            anim->SetScale(tbVector3(m_bottomMotion.m_facingRight ? 1.0f : -1.0f, 1.0f, 1.0f));
            anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        } else {
            anim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
            anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                       tbTransformFollowerComponent::kFollow_Scale);
        }
    }
}

void GigaDevoveBoss::EnterIntroFade() {
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (m_bottom) m_bottom->SetVisible(true);
    SetPalettes(104);
    Shake(2.0f, 6.15f);
    PlaySound(kGigaDevoveSound_FadeIn);
    PlaySound(kGigaDevoveSound_FadeIn2);
    PlaySound(kGigaDevoveSound_FadeIn3);
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayMusic(kMusic);
    }
}

void GigaDevoveBoss::EnterIntro() {
    SetPalettes(kPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (m_bottom) m_bottom->SetVisible(true);
    if (m_sound) m_sound->StopAll(true);
    PlaySound(kGigaDevoveSound_Appear);
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    ControllerLight::SetColorAll(kGigaDevoveIntroLight, kGigaDevoveLightPriority);
}

void GigaDevoveBoss::EnterHub() {
    Play(m_pAnim, "closed", -1);
    Play(m_bottom, "open", -1, false, 0.0f);
    AttackDef attack = kGigaDevoveTopAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    SetMasks(1, 2, 1, 2);
    HoverAt(m_topMotion, 0.0f, 0.0f);
    HoverAt(m_bottomMotion, 0.0f, 0.0f);
}

void GigaDevoveBoss::EnterReturnHome() {
    Play(m_pAnim, "closed", -1);
    Play(m_bottom, "open", -1, false, 0.0f);
    const bool right = !IsFacingLeft();
    const tbVector3 home = ArenaPoint(0.0f, 0.0f, right);
    const f32 width = std::max(m_arena.GetSize().x - 16.0f, 0.001f);
    for (GigaDevoveMotion* m : {&m_topMotion, &m_bottomMotion}) {
        const f32 d = std::max(std::fabs(home.x - m->m_position.x), std::fabs(home.y - m->m_position.y));
        TweenTo(*m, home, kGigaDevoveCurveInOutQuad, 0.1f + 2.0f * std::min(std::max(d / width, 0.0f), 1.0f));
    }
}

void GigaDevoveBoss::EnterStunned() {
    PlaySound(kGigaDevoveSound_Stun);
    PlaySound(kGigaDevoveSound_Stun2);
    PlaySound(kGigaDevoveSound_Stun3);
    PlaySound(kGigaDevoveSound_Stun4);
    m_topHits = 0;
    Play(m_pAnim, "openToStunned", 1, true);
    Play(m_bottom, "stunned", -1, false, 1.0f);
    Shake(10.0f, 0.8f);
    for (GigaDevoveMotion* m : {&m_topMotion, &m_bottomMotion}) {
        m->m_anchor = m->m_position;
        m->m_mode = GigaDevoveMotion::kMode_Hover;
        m->m_xToggle = false;
        m->m_curve = kGigaDevoveCurveInQuad;
        m->Restart();
    }
    SetMasks(1, 2, 1, 0);
}

void GigaDevoveBoss::EnterRecover() {
    PlaySound(kGigaDevoveSound_Recover);
    TweenTo(m_topMotion, tbVector3(m_topMotion.m_position.x, m_spawn.y, m_spawn.z), kGigaDevoveCurveInOutQuad, 1.0f);
    CopyTopIntoBottom();
    Play(m_pAnim, "stunnedToOpen", 1, true);
    Play(m_bottom, "close", 1, true);
}

void GigaDevoveBoss::EnterDefeatFrame() {
    m_deathClock = 0.0f;
    m_flicker = 0;
    m_flickerTimer = 0.0f;
    m_deathFlash.Trigger(false);
    if (gkEnv* screen = GetScreen()) {
        for (const char* layer : kGigaDevoveGlassLayers) screen->ShowLayer(layer, false);
    }
    StartHurtFlash(10000.0f);
}

void GigaDevoveBoss::EnterOutroLeave() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(10.0f, -1.0f);
    if (m_vudiMover) {
        m_vudiMover->PlayAnim("walk", -1, 1.0f);
        const tbVector3 at = m_vudiMover->GetPosition();
        m_vudiMover->MoveTo(at.x - 50.0f, at.y, at.z);
    }
}

void GigaDevoveBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    m_topMotion.SetWobble(0.0f);
    m_bottomMotion.SetWobble(0.0f);
    if (state != kState_Attack) PartsIdle();
    switch (state) {
        case kState_IntroFade: EnterIntroFade(); break;
        case kState_Intro: EnterIntro(); break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Hub: EnterHub(); break;
        case kState_ReturnHome: EnterReturnHome(); break;
        case kState_BottomBroke: EnterBottomBroke(); break;
        case kState_Stunned: EnterStunned(); break;
        case kState_Recover: EnterRecover(); break;
        case kState_StepBack:
        case kState_Dash:
        case kState_Settle: EnterCross(state); break;
        case kState_Death: EnterDeath(); break;
        case kState_DefeatFrame: EnterDefeatFrame(); break;
        case kState_OutroPresent: EnterOutro(); break;
        case kState_OutroToss:
            DialogueManager::GetInstance().ShowDialogue("Enc_GigaOutro_01", true, false);
            m_dialogueTimer = 0.0f;
            break;
        case kState_OutroLeave: EnterOutroLeave(); break;
        default:
            if (state < kState_FirstOwn) EnemyEntity::OnEnterState();
            break;
    }
}

void GigaDevoveBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    if (m_bottom && m_pAnim) m_bottom->SetOverridePalette(m_pAnim->GetOverridePalette());
    UpdateBottomFrames(dt);
    PlayerUtil::RemoveMaskBitsAllActive(0x20);
    m_topMotion.m_facingRight = !IsFacingLeft();
    UpdateParts(dt);
    UpdateMotions(dt);

    switch (state) {
        case kState_IntroFade:
        case kState_Intro: UpdateIntro(state, t); break;
        case kState_Hub: ChooseAttack(); break;
        case kState_ReturnHome: {
            const bool done = m_topMotion.m_tweenX.IsDone() && m_topMotion.m_tweenY.IsDone() &&
                              m_bottomMotion.m_tweenX.IsDone() && m_bottomMotion.m_tweenY.IsDone();
            if (done && t > 0.0f) {
                m_topMotion.Restart();
                m_bottomMotion.Restart();
                m_state.SetState(kState_Hub);
            }
            break;
        }
        case kState_BottomBroke: UpdateBottomBroke(); break;
        case kState_Stunned:
        case kState_Recover: UpdateStun(state, t); break;
        case kState_StepBack:
        case kState_Dash:
        case kState_Settle: UpdateCross(state); break;
        case kState_Attack: UpdateAttackRunning(); break;
        case kState_Death: {
            if (IsOnGround()) SetVelocity(tbVector3());
            m_deathClock += dt;
            const gkEnv* screen = GetScreen();
            const f32 factor = screen ? screen->GetSpeedFactor() : 1.0f;
            if (m_deathClock > 4.0f * (factor > 0.0f ? factor : 1.0f)) m_state.SetState(kState_DefeatFrame);
            break;
        }
        case kState_DefeatFrame:
            if (IsOnGround()) SetVelocity(tbVector3());
            UpdateDefeatFrame(dt);
            break;
        case kState_OutroPresent:
        case kState_OutroToss:
        case kState_OutroLeave: UpdateOutro(state, t, dt); break;
        default:
            if (state < kState_FirstOwn) EnemyEntity::UpdateState();
            break;
    }
    EndOfFrame();
}

// The intro fades his palettes in and binds the health meter to him.
void GigaDevoveBoss::UpdateIntro(int32 state, f32 t) {
    switch (state) {
        case kState_IntroFade: {
            int32 palette = -1;
            if (t >= kGigaDevoveFadeStart + kGigaDevoveFadeStep * 6.0f) {
                palette = kPalette;
            } else if (t >= kGigaDevoveFadeStart) {
                palette = kGigaDevoveFadePalettes[int32((t - kGigaDevoveFadeStart) / kGigaDevoveFadeStep)];
            }
            if (palette >= 0) SetPalettes(palette);
            if (t >= kGigaDevoveFadeEnd) m_state.SetState(kState_Intro);
            break;
        }
        case kState_Intro:
            if (m_state.PassedTime(0.5f)) {
                if (gkEnv* screen = GetScreen()) {
                    if (auto* hud = dynamic_cast<PlayerHUD*>(screen->GetHud(0))) {
                        hud->SetHealthTarget(this);
                        hud->SetHealthTargetRate(0.4f);
                    }
                }
            }
            if (t > 2.4f) m_state.SetState(kState_FightStart);
            break;
        default: break;
    }
}

// Stunned for longer the more of the top is left, or until struck six times, he recovers and heads
// home or back to choosing his next attack.
void GigaDevoveBoss::UpdateStun(int32 state, f32 t) {
    switch (state) {
        case kState_Stunned: {
            if (Done(m_pAnim) && !Playing(m_pAnim, "stunned")) {
                Play(m_pAnim, "stunned", -1, true);
                PlaySound(kGigaDevoveSound_FadeIn);
            }
            const f32 fraction = TopFraction();
            const f32 length = fraction <= 0.3f ? 3.75f : (fraction <= 0.85f ? 4.25f : 5.0f);
            if (t > length || m_topHits > 5) m_state.SetState(kState_Recover);
            break;
        }
        case kState_Recover:
            if (Playing(m_pAnim, "stunnedToOpen") && Done(m_pAnim)) Play(m_pAnim, "open", -1, true);
            if (m_topMotion.m_tweenX.IsDone() && m_topMotion.m_tweenY.IsDone() && t > 0.0f) {
                PlaySound(kGigaDevoveSound_Recovered);
                m_topMotion.Restart();
                m_bottomMotion.Restart();
                const tbVector3 home = ArenaPoint(0.0f, 0.0f, !IsFacingLeft());
                if (std::fabs(home.x - GetPosition().x) >= 9.6f) {
                    m_state.SetState(IsFacingTarget() ? kState_ReturnHome : kState_StepBack);
                } else {
                    m_state.SetState(kState_Hub);
                }
            }
            break;
        default: break;
    }
}

// The outro: the hero presents the prize, tosses it, and the level restarts under a flashing light.
void GigaDevoveBoss::UpdateOutro(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_OutroPresent:
            SetPosition(tbVector3());
            if (m_state.PassedTime(1.0f)) {
                PlaySound(kGigaDevoveSound_Present);
                if (gkEnvPlayer* hero = GigaDevoveHero()) hero->PlayAnim("presentItem", -1, 1.0f, 0);
            }
            if (t >= 3.0f) m_state.SetState(kState_OutroToss);
            break;
        case kState_OutroToss:
            SetPosition(tbVector3());
            UpdateOutroToss(dt);
            break;
        case kState_OutroLeave: {
            SetPosition(tbVector3());
            if ((m_state.GetUpdateCount() / 8) % 2 == 0) {
                ControllerLight::SetColorAll(kGigaDevoveOutroLight, kGigaDevoveLightPriority);
            } else {
                ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaDevoveLightPriority);
            }
            UpdateSerum(dt);
            if (gkEnvPlayer* hero = GigaDevoveHero()) hero->SetScriptedInput(44, true);
            if (m_state.PassedTime(1.0f)) {
                if (gkEnv* screen = GetScreen()) screen->RestartLevel(false);
                if (m_sound) m_sound->StopAll(false);
                PlaySound(kGigaDevoveSound_End, 0.4f);
            }
            if (m_state.PassedTime(1.5f)) {
                if (m_sound) m_sound->StopAll(false);
                PlaySound(kGigaDevoveSound_End, 0.5f);
            }
            break;
        }
        default: break;
    }
}

void GigaDevoveBoss::OnExitState() {
    const int32 state = m_state.GetState();
    if (state == kState_Recover) m_bottomCore.RefillHealth();
    if (state < kState_FirstOwn) EnemyEntity::OnExitState();
}
