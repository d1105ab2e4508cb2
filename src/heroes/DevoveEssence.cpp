#include "heroes/DevoveEssence.h"

#include <cmath>
#include <initializer_list>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/BossDeathFlash.h"
#include "effects/DebrisEffect.h"
#include "effects/SparkleEffect.h"
#include "enemies/EnemyEntity.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundEvent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr DevoveEssence::SourceRow kSources[] = {
    {28, 0xff003cc8u, 261, 271, 0},   {79, 0xff0010acu, 262, 272, 1},  {194, 0xfffcc038u, 265, 275, 2},
    {49, 0xff00c800u, 264, 274, 3},   {124, 0xff0000f8u, 266, 276, 4}, {122, 0xff142d2du, 267, 277, 5},
    {109, 0xff00461eu, 268, 278, 6},  {129, 0xffa07328u, 263, 273, 7}, {167, 0xffd400dcu, 260, 270, 0},
    {425, 0xffffffffu, 668, 669, -1},
};
/// The final boss's three essences, by their index.
constexpr int32 kMultiPalettes[3] = {665, 666, 667};
constexpr int32 kDevoveEssenceLightPriority = 5;
constexpr int32 kTintPalette = 29;

constexpr f32 kRaySpeed = 8.0f;
constexpr f32 kRayDecay = 0.04f;
constexpr f32 kRayDepth = -12.0f;
/// Ray i: its sequence is diagonal on odd i, and its turn.
constexpr f32 kRayTurns[DevoveEssence::kRayCount] = {kPi / 2, 0.0f, 0.0f, -kPi / 2, -kPi / 2, kPi, kPi, kPi / 2};

constexpr f32 kFlashStart = 0.025f;
constexpr f32 kFlashGrowth = 1.5f;
constexpr int32 kFlashToggles = 8;

constexpr f32 kReleaseSeconds = 3.0f;
constexpr f32 kDormantTakeControl = 0.25f;
constexpr f32 kBurstSeconds = 1.3f;
constexpr f32 kFlashesSeconds = 1.0f;
constexpr f32 kToHeroSeconds = 3.3f;
constexpr f32 kFrameMargin = 1.6f;
constexpr f32 kDevoveEssenceFrameDepth = -10.0f;
constexpr f32 kMoteBox = 3.2f;
constexpr int32 kSparkKind = 45;
constexpr int32 kMoteKind = 46;
constexpr f32 kDevoveEssenceHoverRise = 0.3f;
constexpr f32 kCarouselRadius = 3.4f;
/// The burst's frame is drawn as lines round the screen.
constexpr int32 kDevoveEssenceScreenFrameLines = 8;
/// The boss's tint lasts a blink (no time at all would take the default hurt flash's).
constexpr f32 kDevoveEssenceOwnerTintTime = 0.0001f;
/// The orb passes in front of the hero on its way to his hand, ahead of him at his chest.
constexpr f32 kDevoveEssenceToHeroDepth = -3.0f, kDevoveEssenceHeroHandAhead = 0.8f,
              kDevoveEssenceHeroHandHeight = 3.52f;
constexpr f32 kDevoveEssenceFlyOffSeconds = 0.75f;
constexpr f32 kDevoveEssenceRiseHeight = 6.4f, kDevoveEssenceRiseSeconds = 0.6f, kDevoveEssenceLiftHeight = 10.4f,
              kDevoveEssenceLiftSeconds = 5.0f;
constexpr f32 kDevoveEssenceReturnSeconds = 3.5f;
/// The sparkles the vanishing orb leaves, a little in front of it.
constexpr uint8 kDevoveEssenceVanishSparkles = 20;
const tbVector3 kDevoveEssenceVanishSparkleSpread(2.0f, 2.0f, 0.0f);
constexpr f32 kDevoveEssenceVanishSparkleDepth = -1.0f;

// Sounds.
constexpr int32 kSound_ReleaseA = 97, kSound_ReleaseB = 221;
constexpr int32 kSound_BurstA = 843, kSound_BurstB = 201;
constexpr int32 kDevoveEssenceSound_Flash = 203, kDevoveEssenceSound_Held = 247;
constexpr int32 kDevoveEssenceSound_RiseA = 124, kDevoveEssenceSound_RiseB = 297, kDevoveEssenceSound_RiseLate = 232,
                kDevoveEssenceSound_Lift = 163;

const tbTexture* DevoveEssencePalette(int32 index) {
    return (index >= 0 && PaletteManager::Exists()) ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

void DevoveEssenceStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------------

DevoveEssence::DevoveEssence(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                             int32 sourceType)
    : tbActor(env, spawnPoint), m_state(this) {
    SetPosition(position);
    m_ownerEnemy.Set(owner);
    Init(sourceType);
}

DevoveEssence::DevoveEssence(tbEnv* env, const tbVector3& position, tbActor* owner, int32 sourceType)
    : tbActor(env, nullptr), m_state(this) {
    SetPosition(position);
    m_ownerActor.Set(owner);
    Init(sourceType);
}

DevoveEssence::~DevoveEssence() {
    m_companion.Set(nullptr);
    if (!m_loopSound.IsEmpty()) m_loopSound->Stop(true);
    m_loopSound.Release();
}

tbActor* DevoveEssence::MakeDormant(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                                    int32 sourceType) {
    auto* orb = new (std::nothrow) DevoveEssence(env, spawnPoint, position, owner, sourceType);
    if (orb) orb->m_state.SetState(kState_Dormant, true);
    return orb;
}

void DevoveEssence::Init(int32 sourceType) {
    m_sourceType = sourceType;
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("essenceOrb", -1, 1.0f, false);
    if (sourceType == kType_CardFlag) {
        // The card game draws its flag on a pass of its own, which this screen does not have.
        m_state.SetState(kState_CardBurst);
    }
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, -0.6f));
    m_anim->SetFollowTarget(&GetTransform(), 5);
    AddComponent(m_anim, true);
    m_speed = 1.0f;
    SetCullMode(kCull_Never);
    m_rainbowIndex = -1;
    m_rainbowInterval = 0.2f;
    m_slotCount = 8.0f;
    AddComponent(&m_sound, false);
    SetTypeKey(kTypeKey);
}

// --- Tables -----------------------------------------------------------------------------------------------

const DevoveEssence::SourceRow* DevoveEssence::FindSource(int32 type) {
    for (const SourceRow& row : kSources) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

uint32 DevoveEssence::GetBossColour(int32 type) {
    const SourceRow* row = FindSource(type);
    return row ? row->colour : kWhite;
}

int32 DevoveEssence::GetBossPaletteId(int32 type) {
    const SourceRow* row = FindSource(type);
    return row ? row->orbPalette : -1;
}

int32 DevoveEssence::GetBossBottlePaletteId(int32 type) {
    const SourceRow* row = FindSource(type);
    return row ? row->bottlePalette : -1;
}

int32 DevoveEssence::GetBossSlot(int32 type) {
    const SourceRow* row = FindSource(type);
    return row && row->slot >= 0 ? row->slot : 0;
}

int32 DevoveEssence::GetShelfType(int32 slot) {
    return kSources[(slot >= 0 && slot < kShelfTypeCount) ? slot : 0].type;
}

void DevoveEssence::ApplyBossPalette(int32 type) {
    int32 id = GetBossPaletteId(type);
    if (m_multi && m_multiIndex >= 0 && m_multiIndex < 3) id = kMultiPalettes[m_multiIndex];
    const tbTexture* palette = DevoveEssencePalette(id);
    if (id < 0 || !m_anim) return;
    m_appliedPalette = id;
    if (palette) m_anim->GetRenderObject().m_palette = palette;
}

void DevoveEssence::ApplyBottlePalette(int32 type) {
    const int32 id = GetBossBottlePaletteId(type);
    if (id < 0 || !m_anim) return;
    m_appliedPalette = id;
    if (const tbTexture* palette = DevoveEssencePalette(id)) m_anim->GetRenderObject().m_palette = palette;
}

// --- Owners ---------------------------------------------------------------------------------------------

EnemyEntity* DevoveEssence::GetOwnerEnemy() const { return static_cast<EnemyEntity*>(m_ownerEnemy.Get()); }

DevoveEssence* DevoveEssence::GetLeader() const { return static_cast<DevoveEssence*>(m_leader.Get()); }

Player* DevoveEssence::Hero() const {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    gkEnvPlayer* player = screen ? screen->GetActivePlayer(0) : nullptr;
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

void DevoveEssence::TriggerRelease(f32 delay) {
    m_triggered = true;
    m_releaseDelay = delay;
}

void DevoveEssence::SetSerum(bool purified) {
    if (!m_anim) return;
    m_anim->SetAnimResource("objects/serumUltimus.anb");
    m_anim->PlaySequence(purified ? "purified" : "Default", -1, 1.0f, true);
    m_rainbow = !purified;
    m_serum = true;
}

void DevoveEssence::Launch(const tbVector3& velocity) {
    m_state.SetState(kState_Launched);
    m_velocity = velocity;
}

void DevoveEssence::StartMachineEntry(bool wait) {
    m_state.SetState(kState_MachineEntry);
    m_waitInMachine = wait;
}

void DevoveEssence::FlyTo(f32 x, f32 y, f32 z) {
    m_end = tbVector3(x, y, z);
    m_state.SetState(kState_FlyOff);
}

void DevoveEssence::PlaySound(int32 event) { LevelObjectUtil::PlaySound(&m_sound, event); }

// --- Per frame ----------------------------------------------------------------------------------------------

void DevoveEssence::Update(float dt) {
    if (m_rainbow) CycleBossColour(dt);
    if (m_followLayer != 0) FollowLayer();
    tbActor::Update(dt);
}

void DevoveEssence::CycleBossColour(f32 dt) {
    m_rainbowTimer -= dt;
    if (m_rainbowTimer > 0.0f) return;
    m_rainbowTimer = m_rainbowInterval;
    m_rainbowIndex = (m_rainbowIndex + 1) % kShelfTypeCount;
    const int32 type = GetShelfType(m_rainbowIndex);
    ApplyBossPalette(type);
    ControllerLight::SetColorAll(GetBossColour(type), kDevoveEssenceLightPriority);
}

void DevoveEssence::FollowLayer() {
    // The shelf layer scrolls: the sprites keep its offset so that the bottles stay on it.
    const tbVector3 offset = GetLayerOffset(m_followLayer - 1);
    for (tbAnimComponent* sprite : {m_anim, m_trail}) {
        if (!sprite) continue;
        const tbVector3 o = sprite->GetOffset();
        sprite->SetOffset(tbVector3(offset.x, offset.y, o.z));
    }
}

void DevoveEssence::IntegrateFlight(f32 dt) {
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
}

// --- Shared motion ------------------------------------------------------------------------------------------

void DevoveEssence::StartPath(uint32 curve, f32 seconds) { DevoveEssenceStartTween(m_tweenA, curve, seconds); }

void DevoveEssence::PathMove(f32 dt) {
    m_tweenA.Update(dt);
    SetPosition(m_start + (m_end - m_start) * m_tweenA.m_value);
}

void DevoveEssence::SplitPathMove(f32 dt) {
    m_tweenB.Update(dt);
    m_tweenC.Update(dt);
    const tbVector3 d = m_end - m_start;
    SetPosition(tbVector3(m_start.x + d.x * m_tweenB.m_value, m_start.y + d.y * m_tweenC.m_value,
                          m_start.z + d.z * m_tweenB.m_value));
}

void DevoveEssence::StartHover() {
    m_start = tbVector3();
    m_end = tbVector3(0.0f, kDevoveEssenceHoverRise, 0.0f);
    m_hoverSign = -1.0f;
    StartPath(kTweenCurve_InOutQuad, 0.5f);
    m_anchor = GetPosition();
}

void DevoveEssence::Hover(f32 dt) {
    m_tweenA.Update(dt);
    SetPosition(m_anchor + m_start + (m_end - m_start) * m_tweenA.m_value);
    if (!m_tweenA.IsDone()) return;
    m_start = m_end;
    m_end = tbVector3(m_end.x, m_hoverSign * kDevoveEssenceHoverRise, m_end.z);
    m_hoverSign = -m_hoverSign;
    StartPath(kTweenCurve_InOutSine, 2.0f);
}

tbVector3 DevoveEssence::ReleaseStart() const {
    if (EnemyEntity* owner = GetOwnerEnemy()) {
        tbVector3 at = owner->GetPosition();
        if (tbAnimComponent* anim = owner->GetAnim())
            at = at + anim->GetOffset() + anim->GetNodePosition("essence_spawn");
        return at;
    }
    if (tbActor* owner = m_ownerActor.Get()) {
        tbVector3 at = owner->GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
        return at;
    }
    // A boss gone before its orb leaves the orb where it is.
    return GetPosition();
}

void DevoveEssence::EmitSparks(f32 dt) {
    m_sparkTimer -= dt;
    if (m_sparkTimer > 0.0f) return;
    m_sparkTimer = 0.035f + tbRandom::Range(0.0f, 1.0f) * 0.03f;
    if (!GetEnv()) return;
    const f32 angle = tbRandom::Range(0.0f, 2.0f * kPi);
    const f32 speed = tbRandom::Range(10.0f, 15.0f);
    const tbTexture* palette = m_anim ? m_anim->GetRenderObject().m_palette : nullptr;
    auto* spark = new (std::nothrow)
        DebrisEffect(GetEnv(), GetPosition(), tbVector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f),
                     kSparkKind, palette);
    if (spark) GetEnv()->AddActor(spark);
}

void DevoveEssence::EmitMotes(f32 dt) {
    m_moteTimer -= dt;
    if (m_moteTimer > 0.0f) return;
    m_moteTimer = 0.045f + tbRandom::Range(0.0f, 1.0f) * 0.03f;
    if (!GetEnv()) return;
    EnemyEntity* owner = GetOwnerEnemy();
    tbVector3 half(kMoteBox, kMoteBox, 0.0f);
    if (owner && owner->GetAnim()) {
        const tbVector3 size = owner->GetAnim()->GetFrameSize() * kPixelsToUnits;
        half = tbVector3(size.x * 0.5f, size.y * 0.5f, 0.0f);
    }
    const tbVector3 at =
        GetPosition() + tbVector3(tbRandom::Range(-half.x, half.x), tbRandom::Range(-half.y, half.y), 0.0f);
    auto* mote = new (std::nothrow) DebrisEffect(GetEnv(), at, tbVector3(), kMoteKind, nullptr);
    if (!mote) return;
    if (owner) mote->SetGlideTarget(owner);
    GetEnv()->AddActor(mote);
}

void DevoveEssence::DrawScreenFrame(uint32 colour) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!m_screenFrame || !camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    tbShape frame;
    const tbVector3 centre = (view.GetMax() + view.GetMin()) * 0.5f;
    const tbVector3 half = view.GetMax() - centre;
    frame.SetCenter(tbVector3(centre.x, centre.y, kDevoveEssenceFrameDepth));
    frame.SetHalfExtents(tbVector3(half.x + kFrameMargin, half.y + kFrameMargin, 0.0f));
    m_screenFrame->AddRect(frame, colour, false);
}

void DevoveEssence::ResetFlashRhythm() {
    m_flashInterval = kFlashStart;
    m_flashTimer = kFlashStart;
    m_flashCount = 0;
}

bool DevoveEssence::StepFlashRhythm(f32 dt) {
    m_flashTimer -= dt;
    if (m_flashTimer > 0.0f) return false;
    ++m_flashCount;
    if (m_flashCount % 2 == 0) m_flashInterval *= kFlashGrowth;
    m_flashTimer = m_flashInterval;
    if (m_flashCount >= kFlashToggles) return false;
    m_flashOn = !m_flashOn;
    if (BossDeathFlash* flash = BossDeathFlash::GetCurrent()) flash->Trigger(!flash->IsActive());
    return true;
}

void DevoveEssence::CreateRays(f32 z, bool spriteBased) {
    tbVector3 origin = GetPosition();
    if (spriteBased && m_anim) origin = origin + m_anim->GetOffset();
    origin.z = z;
    for (int32 i = 0; i < kRayCount; ++i) {
        if (!m_rays[i]) {
            m_rays[i] = new tbAnimComponent(&passWorld);
            m_rays[i]->SetAnimResource(kBundle);
            AddComponent(m_rays[i], true);
        }
        tbAnimComponent* ray = m_rays[i];
        ray->PlaySequence((i & 1) ? "projectileAngle" : "projectile", -1, 1.0f, true);
        ray->SetAngle(kRayTurns[i]);
        ray->SetPosition(origin);
        ray->SetVisible(true);
        const f32 theta = f32(i) * kPi / 4.0f;
        m_rayVelocity[i] = tbVector3(kRaySpeed * std::sin(theta), kRaySpeed * std::cos(theta), 0.0f);
    }
}

void DevoveEssence::MoveRays(f32 dt) {
    for (int32 i = 0; i < kRayCount; ++i) {
        if (!m_rays[i]) continue;
        m_rays[i]->SetPosition(m_rays[i]->GetPosition() + m_rayVelocity[i] * dt);
        // 4 % of the speed per 1/60 s, whatever the frame step.
        m_rayVelocity[i] = m_rayVelocity[i] - m_rayVelocity[i] * (kRayDecay * 60.0f * dt);
    }
}

void DevoveEssence::TurnHeroToward(Player* hero, bool towardStart) {
    if (!hero) return;
    const tbActor* owner = GetOwnerEnemy();
    f32 x = towardStart ? m_start.x : GetPosition().x;
    // The first hero's double is turned toward first and then away from.
    if (m_sourceType == kType_GorvinRuzezeBoss && owner) x = owner->GetPosition().x;
    if (x != hero->GetPosition().x && (x > hero->GetPosition().x) != hero->IsFacingRight()) hero->FlipFacing();
    if (m_sourceType == kType_GorvinRuzezeBoss && owner) hero->FlipFacing();
}

// --- States ---------------------------------------------------------------------------------------------

void DevoveEssence::EnterRelease(bool toTop) {
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, -2.6f));
        m_anim->SetVisible(true);
        m_anim->PlaySequence("flameidle", -1, 1.0f, true);
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 cam = camera ? camera->GetPosition() : GetPosition();
    m_start = ReleaseStart();
    const f32 z = GetPosition().z;
    m_end = toTop ? tbVector3(GetPosition().x, cam.y + 3.2f, z) : tbVector3(cam.x, cam.y + 1.6f, z);
    SetPosition(m_start);
    StartPath(kTweenCurve_InOutQuad, kReleaseSeconds);
    if (GetEnv() && GetEnv()->GetGameCamera()) {
        GetEnv()->GetGameCamera()->AddShake(5.0f, 0.3f);
        GetEnv()->GetGameCamera()->AddShake(2.0f, 3.0f);
    }
    PlaySound(kSound_ReleaseA);
    PlaySound(kSound_ReleaseB);
}

void DevoveEssence::UpdateRelease(f32 dt) {
    EmitMotes(dt);
    if (m_state.GetState() == kState_Release) {
        if (Player* hero = Hero()) hero->StartCelebrate(false, 0.0f, false);
    }
    PathMove(dt);
    if (m_tweenA.IsDone()) m_state.SetState(kState_Hover);
}

void DevoveEssence::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Idle:
            if (m_anim) m_anim->PlaySequence("essenceOrb", -1, 1.0f, false);
            return;
        case kState_Dormant:
            if (m_anim) m_anim->SetVisible(false);
            // A boss may die before its orb's first frame: its trigger must not be lost.
            if (!m_triggered) m_releaseDelay = 0.0f;
            return;
        case kState_Release: EnterRelease(false); return;
        case kState_ReleaseTop: EnterRelease(true); return;
        case kState_Hover: StartHover(); return;
        case kState_Burst: EnterBurst(); return;
        case kState_Flashes: EnterFlashes(); return;
        case kState_ToHero: EnterToHero(); return;
        case kState_FlyOff:
        case kState_Rise:
        case kState_Lift:
        case kState_Return: EnterPathState(state); return;
        case kState_Vanish:
            if (m_anim) m_anim->SetVisible(false);
            AddComponent(new SparkleEffect(GetEnv(), GetPosition(), kDevoveEssenceVanishSparkles,
                                           kDevoveEssenceVanishSparkleSpread, kDevoveEssenceVanishSparkleDepth),
                         true);
            return;
        case kState_HoverHere: StartHover(); return;
        case kState_Carousel: EnterCarousel(); return;
        default: EnterSceneState(state); return;
    }
}

// The orb bursts open: its sounds, the screen's frame lines and the rays.
void DevoveEssence::EnterBurst() {
    if (m_anim) m_anim->PlaySequence("essenceOrb", -1, 1.0f, false);
    PlaySound(kSound_BurstA);
    PlaySound(kSound_BurstB);
    if (!m_screenFrame) {
        m_screenFrame = new tbShapeDraw(&passWorld, 0, kDevoveEssenceScreenFrameLines);
        AddComponent(m_screenFrame, true);
    }
    CreateRays(kRayDepth, false);
}

// The boss flashes in the essence's colours while the rays fade; a single essence's hero holds
// out his hand for it.
void DevoveEssence::EnterFlashes() {
    if (EnemyEntity* owner = GetOwnerEnemy()) owner->StartHurtFlash(kDevoveEssenceOwnerTintTime, kTintPalette);
    ResetFlashRhythm();
    m_flashOn = false;
    ApplyBossPalette(m_sourceType);
    for (int32 i = 0; i < kRayCount; ++i) {
        if (m_rays[i]) m_rays[i]->PlaySequence((i & 1) ? "projectileAngleDissipate" : "projectileDissipate", 1);
    }
    PlaySound(kDevoveEssenceSound_Flash);
    if (!m_multi) {
        if (Player* hero = Hero()) {
            hero->PlayAnim("presentItem", -1, 1.0f, 1);
            TurnHeroToward(hero, false);
        }
    }
}

// The orb comes in front of the hero to his raised hand; he ends facing the way he did.
void DevoveEssence::EnterToHero() {
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, kDevoveEssenceToHeroDepth));
    }
    m_start = GetPosition();
    m_end = m_start;
    m_rewardPaid = false;
    if (Player* hero = Hero()) {
        const bool facedRight = hero->IsFacingRight();
        TurnHeroToward(hero, false);
        const f32 facing = hero->IsFacingRight() ? 1.0f : -1.0f;
        m_end =
            hero->GetPosition() + tbVector3(kDevoveEssenceHeroHandAhead * facing, kDevoveEssenceHeroHandHeight, 0.0f);
        m_end.z = m_start.z;
        if (hero->IsFacingRight() != facedRight) hero->FlipFacing();
    }
    DevoveEssenceStartTween(m_tweenB, kTweenCurve_InOutQuad, kToHeroSeconds);
    DevoveEssenceStartTween(m_tweenC, kTweenCurve_InQuad, kToHeroSeconds);
}

// The states that carry the orb along a path from where it is: off the screen, up over the boss,
// the slow lift, and back to its anchor.
void DevoveEssence::EnterPathState(int32 state) {
    switch (state) {
        case kState_FlyOff:
            m_start = GetPosition();
            StartPath(kTweenCurve_InQuad, kDevoveEssenceFlyOffSeconds);
            return;
        case kState_Rise:
            if (m_anim) m_anim->PlaySequence("essenceOrb", -1, 1.0f, false);
            m_start = GetPosition();
            m_end = m_start + tbVector3(0.0f, kDevoveEssenceRiseHeight, 0.0f);
            StartPath(kTweenCurve_InOutQuad, kDevoveEssenceRiseSeconds);
            ApplyBossPalette(m_sourceType);
            PlaySound(kDevoveEssenceSound_RiseA);
            PlaySound(kDevoveEssenceSound_RiseB);
            PlaySound(kDevoveEssenceSound_Flash);
            return;
        case kState_Lift:
            if (m_anim) m_anim->PlaySequence("essenceOrb", -1, 1.0f, false);
            m_start = GetPosition();
            m_end = tbVector3(m_start.x, m_start.y + kDevoveEssenceLiftHeight, m_start.z);
            StartPath(kTweenCurve_InOutQuad, kDevoveEssenceLiftSeconds);
            return;
        case kState_Return:
            if (m_anim && !m_serum) m_anim->PlaySequence("flameidle", -1, 1.0f, false);
            m_start = GetPosition();
            m_end = m_anchor;
            StartPath(kTweenCurve_InOutQuad, kDevoveEssenceReturnSeconds);
            return;
        default: return;
    }
}

// The carousel turns about a point above the view's centre (the orb's own place without a camera).
void DevoveEssence::EnterCarousel() {
    m_start = tbVector3();
    m_end = tbVector3();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_anchor = (camera ? camera->GetPosition() : GetPosition()) + tbVector3(0.0f, kCarouselRadius, 0.0f);
    m_slot = 0;
}

void DevoveEssence::UpdateDormant(f32 dt) {
    if (!m_triggered || m_releaseDelay <= 0.0f) return;
    if (m_releaseDelay <= kDormantTakeControl) {
        if (GetEnv()) GetEnv()->SetTimeScale(1.0f);
        if (Player* hero = Hero()) hero->SetInputEnabled(false);
    }
    m_releaseDelay -= dt;
    if (m_releaseDelay <= 0.0f) {
        m_releaseDelay = 0.0f;
        m_state.SetState(kState_Release);
    }
}

void DevoveEssence::UpdateHoverAfter(f32 dt, f32 t) {
    const int32 from = m_state.GetPreviousState();
    if (from == kState_ToHero || from == kState_ReleaseTop) EmitSparks(dt);
    Hover(dt);
    if (from == kState_Release && t > 1.0f) {
        Player* hero = Hero();
        if (hero) hero->StartCelebrate(false, 0.0f, false);
        if (hero && hero->GetPlayerState() == kCelebrateState && hero->GetTimeInState() > kCelebrateWait) {
            m_state.SetState(kState_Burst);
        }
    } else if (from == kState_ReleaseTop && t > 1.0f) {
        m_state.SetState(kState_Burst);
    }
}

void DevoveEssence::UpdateFlashes(f32 dt, f32 t) {
    EmitSparks(dt);
    for (tbAnimComponent* ray : m_rays) {
        if (ray && ray->IsVisible() && ray->GetLoopsRemaining() == 0) ray->SetVisible(false);
    }
    if (!m_flashOn) {
        if (m_multi) {
            ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kDevoveEssenceLightPriority);
        } else if (GetBossPaletteId(m_sourceType) >= 0) {
            ControllerLight::SetColorAll(GetBossColour(m_sourceType), kDevoveEssenceLightPriority);
        }
    } else {
        DrawScreenFrame(kWhite);
        ControllerLight::SetColorAll(kWhite, kDevoveEssenceLightPriority);
    }
    StepFlashRhythm(dt);
    if (!m_multi && t >= 0.25f && t - dt < 0.25f) {
        if (Player* hero = Hero()) hero->PlayCampaignSound();
        PlaySound(kDevoveEssenceSound_Held);
    }
    if (t >= kFlashesSeconds) m_state.SetState(m_multi ? kState_Carousel : kState_ToHero);
}

void DevoveEssence::UpdateToHero(f32 dt, f32 t) {
    EmitSparks(dt);
    Player* hero = Hero();
    if (hero && t >= 0.1f && t - dt < 0.1f) {
        hero->PlayAnim("presentItem", -1, 1.0f, 1);
        TurnHeroToward(hero, true);
    }
    if (t >= 1.0f && !m_rewardPaid) {
        m_rewardPaid = true;
        // The boss reward kept in the level's record goes to the hero once.
        LevelState& level = g_sessionManager.GetLevelState();
        if (hero && level.m_bossReward > 0) hero->AddMoney(level.m_bossReward);
        level.m_bossReward = 0;
    }
    SplitPathMove(dt);
    if (m_tweenB.IsDone()) {
        AddComponent(SparkleEffect::MakeGlitter(GetEnv(), GetPosition()), true);
        m_state.SetState(kState_Hover);
    }
}

void DevoveEssence::UpdateCarousel(f32 t) {
    static constexpr f32 kPhases[3] = {0.0f, -kPi, kPi / 2};
    const f32 progress = Clamp01((t - 1.0f) / 2.0f);
    const f32 phase = kPhases[(m_multiIndex >= 0 && m_multiIndex < 3) ? m_multiIndex : 0];
    m_angle = t * (5.0f + 4.0f * progress) + phase;
    // The radius turned about the vertical axis: x by the cosine, depth by the sine.
    SetPosition(m_anchor + tbVector3(kCarouselRadius * std::cos(m_angle), 0.0f, -kCarouselRadius * std::sin(m_angle)));
}

void DevoveEssence::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    IntegrateFlight(dt);
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Dormant: UpdateDormant(dt); return;
        case kState_Release:
        case kState_ReleaseTop: UpdateRelease(dt); return;
        case kState_Hover: UpdateHoverAfter(dt, t); return;
        case kState_Burst:
            EmitSparks(dt);
            if (m_multiIndex == 0) {
                DrawScreenFrame(kWhite);
                ControllerLight::SetColorAll(kWhite, kDevoveEssenceLightPriority);
            }
            MoveRays(dt);
            if (t >= kBurstSeconds) m_state.SetState(kState_Flashes);
            return;
        case kState_Flashes: UpdateFlashes(dt, t); return;
        case kState_ToHero: UpdateToHero(dt, t); return;
        case kState_FlyOff:
            PathMove(dt);
            if (m_tweenA.IsDone()) m_state.SetState(kState_Vanish);
            return;
        case kState_Rise:
            if (t >= 0.25f && t - dt < 0.25f) PlaySound(kDevoveEssenceSound_RiseLate);
            PathMove(dt);
            if (t >= 2.0f) m_state.SetState(kState_Lift);
            return;
        case kState_Lift:
            if (t >= 0.25f && t - dt < 0.25f) PlaySound(kDevoveEssenceSound_Lift);
            PathMove(dt);
            return;
        case kState_Return:
            PathMove(dt);
            if (m_tweenA.IsDone()) m_state.SetState(kState_HoverHere);
            return;
        case kState_HoverHere: Hover(dt); return;
        case kState_Carousel:
            EmitSparks(dt);
            UpdateCarousel(t);
            return;
        default: UpdateSceneState(state, dt, t); return;
    }
}
