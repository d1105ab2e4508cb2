#include "bosses/DaveravEruzarEXBoss.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/HesmalinNPC.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningArea.h"
#include "effects/ShadowRuzezeComponent.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

DaveravEruzarEXBoss* g_devedidEXBoss = nullptr;

const AttackDef DaveravEruzarEXBoss::kTouchAttack = {1.0f, 25.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 1, 0.0f, 0.25f, 0};
const AttackDef DaveravEruzarEXBoss::kSlashAttack = {1.0f, 20.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 26, 0.13333334f,
                                                     1.0f, 0x80};
const AttackDef DaveravEruzarEXBoss::kDashSlashAttack = {1.0f, 20.0f, tbVector3(1.0f, 1.0f, 0.0f), 3, 27, 0.13333334f,
                                                         1.0f, 0};
const AttackDef DaveravEruzarEXBoss::kDashTargetAttack = {1.0f, 20.0f, tbVector3(1.0f, 1.0f, 0.0f), 0, 28, 0.13333334f,
                                                          1.0f, 0};
const AttackDef DaveravEruzarEXBoss::kWallAttack = {1.0f, 20.0f, tbVector3(1.0f, 1.0f, 0.0f), 0, 30, 0.0f, 1.0f, 0};
const AttackDef DaveravEruzarEXBoss::kDeathTouchAttack = {2.0f, 50.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 31, 0.0f,
                                                          2.0f, 0x2400};

namespace {

const BossEntity::DefTable kMirrorDefs = {
    {14.0f, 28.0f, EnemyEntity::kNoPalette, 1},
    {14.0f, 28.0f, EnemyEntity::kNoPalette, 1},
    {14.0f, 28.0f, EnemyEntity::kNoPalette, 1},
    {14.0f, 28.0f, EnemyEntity::kNoPalette, 1},
};

constexpr f32 kMirrorHealth[2] = {14.0f, 20.0f}, kMirrorCoopHealth[2] = {28.0f, 40.0f};
constexpr uint32 kMirrorEnemyFlags = 0xC01C;
constexpr uint32 kMirrorDefense = 2, kMirrorAttack = 1, kMirrorFightAttack = 5;
constexpr uint32 kMirrorCategory = 16, kMirrorMask = 0x82C5;
constexpr f32 kMirrorGravity = -96.0f, kMirrorDepth = 2.0f, kMirrorEffectDepthA = 1.8f, kMirrorEffectDepthB = 1.9f;
constexpr f32 kMirrorGlowDepth = 0.8f, kMirrorAttackScale = 0.85f, kMirrorDefenceScale = 1.1f;
constexpr int32 kMirrorPalette = 391, kMirrorTrailPalette = 441;
constexpr f32 kMirrorRoomInset = 3.2f, kMirrorPlayerShift = -12.8f, kMirrorWalk = 7.2f;
constexpr f32 kMirrorHiddenDrop = -4.8f, kMirrorHiddenRate = 20.0f, kMirrorHiddenFrom = 0.8f;
constexpr f32 kMirrorPush = 15.0f, kMirrorHitSpeed = 8.0f, kMirrorHitRise = 20.0f, kMirrorModeCap = 0.25f;
constexpr int32 kMirrorHeavyAttackType = 34, kMirrorCleanAttackType = 15;
constexpr int32 kMirrorSkeletonType = 106, kMirrorSkeletonMost = 5;
constexpr int32 kMirrorNoOutroFlag = 233;
constexpr f32 kMirrorDeathThrow = 20.0f, kMirrorDeathRise = 34.0f, kMirrorDefeatWait = 9.0f;
constexpr f32 kMirrorCoinGravity = -64.0f, kMirrorCoinRise = 20.0f, kMirrorCoinDepth = -3.0f;
constexpr f32 kMirrorCoinNear = 0.2f, kMirrorCoinFar = 20.0f, kMirrorCoinTalk = 2.2f;
constexpr f32 kMirrorTeleportWait = 2.5f, kMirrorLadderRise = 7.0f, kMirrorLadderTime = 5.0f;
constexpr uint32 kMirrorSeatedMask = 0x43;
/// How fast his health meter fills once it shows.
constexpr f32 kMirrorMeterRate = 0.4f;
/// The camera's shake when the hidden layer lands and when he teleports away.
constexpr f32 kMirrorLandShake = 5.0f, kMirrorLandShakeTime = 0.25f;
constexpr f32 kMirrorTeleportAnimSpeed = 0.8f;
constexpr f32 kMirrorBodyGravity = 3.0f;
/// The room he takes without a camera to measure one.
constexpr f32 kMirrorRoomHalfWidth = 20.0f, kMirrorRoomHalfHeight = 12.0f;
constexpr uint8 kMirrorTrailCopies = 2;
/// The stage's palette swap while the staged encounter's scene plays.
constexpr int32 kMirrorIntroPaletteSwap = 4;
/// His point's first kept value reaches 1 once his intro was seen.
constexpr uint32 kMirrorKept_Seen = 0;
constexpr f32 kMirrorSeen = 1.0f;
/// What the curio effect sprites hold until a move loads its own.
constexpr const char* kMirrorEffectBundle = "playerDevedid/deathTouch.anb";

enum DaveravEruzarEXBossSound : int32 {
    kMirrorSound_Land = 200,
    kMirrorSound_Rumble = 195,
    kMirrorSound_Die = 301,
    kMirrorSound_Hurt = 306,
    kMirrorSound_DeathLand = 307,
    kMirrorSound_Coin = 370,
    kMirrorSound_Teleport = 402,
    kMirrorSound_Strike = 410,
};

f32 MirrorSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

tbLayerManager* MirrorLayers(tbEnv* env) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

/// The scene dialogue's current line carries `trigger`.
bool MirrorTrigger(const char* trigger) {
    const char* entry = DialogueManager::GetInstance().GetCurrentEntry();
    return entry && std::strcmp(entry, trigger) == 0;
}

/// The first lightning area, for the scene's own flashes.
LightningArea* MirrorFirstArea() { return LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr; }

}  // namespace

// --- Construction ------------------------------------------------------------------------------

DaveravEruzarEXBoss::DaveravEruzarEXBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kMirrorDefs), m_moveFlags(nullptr, nullptr, nullptr),
      m_lightningFlash(this) {
    SetCullMode(kCull_Never);
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_bossType = spawnPoint ? spawnPoint->GetPropertyInt("bossType", kBossType_Duel) : kBossType_Duel;
    if (m_bossType != kBossType_Staged) m_bossType = kBossType_Duel;
    m_state.SetState(kState_Wait);
    SetPalette(uint16(kMirrorPalette));
    tbAnimComponent* anim = MakeSprites();
    MakeBody(anim, position);
    SetupCombat(anim);
    PlaceInRoom(position);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    if (anim) m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    FaceLeft();
    g_devedidEXBoss = this;
    FairyObjectLists::s_mirrorReaperBoss.Set(this);
    MakeEffects(anim);
    ApplyDifficulty();
    StartIntro(spawnPoint, position);
    if (!spawnPoint) {
        // Placed by a cutscene, which drives it from its seat.
        m_scripted = true;
        SetAnimHidden(true);
        m_state.SetState(kState_LocketSit);
    }
}

// His figure and the card deck he shows, both hidden until his fight shows them.
tbAnimComponent* DaveravEruzarEXBoss::MakeSprites() {
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kMirrorDepth));
    if (anim) {
        anim->PlaySequence("idle", -1, 1.0f);
        anim->SetVisible(false);
    }
    m_cardAnim = PickupUtil::AddSprite(this, kCardBundle, tbVector3(0.0f, 0.0f, kMirrorDepth));
    if (m_cardAnim) {
        m_cardAnim->PlaySequence("cardDeck", -1, 1.0f);
        m_cardAnim->SetVisible(false);
    }
    return anim;
}

void DaveravEruzarEXBoss::MakeBody(tbAnimComponent* anim, const tbVector3& position) {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (world && anim && anim->HasNode("world_collision_boss")) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, anim, "world_collision_boss").Gravity(kMirrorBodyGravity));
    }
    if (auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(m_pBody)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(kMirrorCategory, kMirrorMask);
        body->SetContactListener(this);
        body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(body, true);
        body->m_acceleration = tbVector3();
    } else if (GetEnv()) {
        static bool s_toldBody = false;
        tbLogOnce(s_toldBody, "DaveravEruzarEXBoss: its bundle has no \"world_collision_boss\" box; it has no body\n");
    }
}

// His combat core hits and is hit through his figure's boxes, a little smaller to strike and a
// little larger to be struck.
void DaveravEruzarEXBoss::SetupCombat(tbAnimComponent* anim) {
    const bool coop = PlayerUtil::IsCoop();
    m_combat.Init(GetEnv(), anim, coop ? kMirrorCoopHealth[m_bossType] : kMirrorHealth[m_bossType], kMirrorDefense,
                  kMirrorAttack);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    static const char* const kBoxes[] = {"defense_collision", "attack_collision"};
    m_combat.SetAttackBoxNames(kBoxes);
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kMirrorAttackScale);
    if (DefenseShape* shape = m_combat.GetDefenseShape()) shape->SetBoxScale(kMirrorDefenceScale);
    InitPhysics();
    m_knockback = AddBodyKnockback(GetEnv());
    m_moveFlags.SetOwner(anim, &m_combat, nullptr);
    SetEnemyFlags(kMirrorEnemyFlags);
}

// Placed by its body's centre, which stands above the spawn point's feet, in the camera's room.
void DaveravEruzarEXBoss::PlaceInRoom(const tbVector3& position) {
    m_spawnPosition = m_pBody ? m_pBody->GetPosition() : position;
    m_spawnPosition.z = position.z;
    SetPosition(m_spawnPosition);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_roomBounds, position, true);
    } else {
        m_roomBounds = tbShape(position, kMirrorRoomHalfWidth, kMirrorRoomHalfHeight, 1.0f);
    }
}

// The death touch effects and glows his curios show, and the after-images of his blink slash.
void DaveravEruzarEXBoss::MakeEffects(tbAnimComponent* anim) {
    const tbVector3 effectOffset = anim ? anim->GetOffset() : tbVector3();
    m_effectAnimA = PickupUtil::AddSprite(this, kMirrorEffectBundle,
                                          tbVector3(effectOffset.x, effectOffset.y, kMirrorEffectDepthA));
    m_effectAnimB = PickupUtil::AddSprite(this, kMirrorEffectBundle,
                                          tbVector3(effectOffset.x, effectOffset.y, kMirrorEffectDepthB));
    m_glowAnimA = PickupUtil::AddSprite(this, kGlowBundle, tbVector3(0.0f, 0.0f, kMirrorGlowDepth));
    m_glowAnimB = PickupUtil::AddSprite(this, kGlowBundle, tbVector3(0.0f, 0.0f, kMirrorGlowDepth));
    for (tbAnimComponent* a : {m_effectAnimA, m_effectAnimB, m_glowAnimA, m_glowAnimB}) {
        if (a) a->SetVisible(false);
    }
    // The after-images load the bundle themselves, which a data folder without it cannot give.
    if (anim && tbFileReader::IsAvailable(kBundle)) {
        m_trail = new (std::nothrow) AnimTrailComponent(anim, kBundle, "blinkSlashMove");
        if (m_trail) {
            m_trail->SetCopyCount(kMirrorTrailCopies);
            m_trail->SetEnabled(false);
            AddComponent(m_trail, true);
        }
    }
}

// A staged encounter not met before opens on its scene with the players hidden and moved aside,
// and brings the hidden reaper boss it hands the fight to.
void DaveravEruzarEXBoss::StartIntro(tbSpawnPoint* spawnPoint, const tbVector3& position) {
    gkEnv* screen = GetScreen();
    m_skipIntroDialogue = (spawnPoint && spawnPoint->GetKeptValue(kMirrorKept_Seen) >= kMirrorSeen) ||
                          (m_bossType == kBossType_Staged && (g_saveSlot.uProgressFlags & kReachedBit) != 0) ||
                          (screen && screen->IsModeChallenge());
    m_stagedIntro = m_bossType == kBossType_Staged && !m_skipIntroDialogue;
    if (m_stagedIntro) {
        PlayerUtil::SetInputEnabledAllActive(false);
        PlayerUtil::SetVisibleAllActive(false);
        PlayerUtil::MoveAllActiveBy(kMirrorPlayerShift, 0.0f, 0.0f);
        SetLayersPaletteSwap(kMirrorIntroPaletteSwap);
    }
    tbEnv* env = GetEnv();
    if (m_bossType != kBossType_Staged || !env) return;
    auto* reaper = new (std::nothrow) DaveravEruzarBoss(env, spawnPoint, position);
    if (!reaper) return;
    reaper->GetStateComponent().SetState(DaveravEruzarBoss::kState_Parked, true);
    env->AddActor(reaper);
    m_reaperBoss.Set(reaper);
}

DaveravEruzarEXBoss::~DaveravEruzarEXBoss() {
    if (g_devedidEXBoss == this) g_devedidEXBoss = nullptr;
    DismissShadow();
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    RemoveComponent(&m_lightningFlash);
}

DaveravEruzarEXBoss* DaveravEruzarEXBoss::GetInstance() { return g_devedidEXBoss; }

DaveravEruzarBoss* DaveravEruzarEXBoss::GetReaperBoss() const {
    return static_cast<DaveravEruzarBoss*>(m_reaperBoss.Get());
}

HesmalinNPC* DaveravEruzarEXBoss::GetCinemaActor(int32 which) const {
    return static_cast<HesmalinNPC*>((which == 0 ? m_cinemaActorA : m_cinemaActorB).Get());
}

// --- What a cutscene drives ---------------------------------------------------------------------

void DaveravEruzarEXBoss::RequestState(int32 state) {
    m_requestedState = state;
    ++m_requestCount;
    m_state.SetState(state, true);
}

void DaveravEruzarEXBoss::SetAnimHidden(bool hidden) {
    m_animHidden = hidden;
    if (m_pAnim) m_pAnim->SetVisible(!hidden);
}

void DaveravEruzarEXBoss::SetVelocityX(f32 vx) { EnemyEntity::SetVelocityX(vx); }

f32 DaveravEruzarEXBoss::GetVelocityX() const { return GetVelocity().x; }

// --- Small helpers -----------------------------------------------------------------------------

void DaveravEruzarEXBoss::Play(const char* sequence, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(sequence, loops, speed, restart);
}

bool DaveravEruzarEXBoss::IsPlaying(const char* sequence) const { return m_pAnim && m_pAnim->IsPlaying(sequence); }

bool DaveravEruzarEXBoss::HasFinished(const char* sequence) const {
    // A bundle without the sequence has nothing to wait for.
    if (!m_pAnim || !m_pAnim->HasSequence(sequence)) return true;
    return m_pAnim->IsPlaying(sequence) && m_pAnim->HasFinished(sequence);
}

bool DaveravEruzarEXBoss::FrameCarries(const char* node) const {
    if (!m_pAnim) return false;
    const int32 frame = m_pAnim->PeekFrameAfter(-m_state.GetDeltaTime());
    return m_pAnim->GetBoolNode(node, false, frame) || m_pAnim->GetBoolNode(node, false);
}

bool DaveravEruzarEXBoss::CurrentFrameShows(const char* node) const {
    return m_pAnim && m_pAnim->GetBoolNode(node, false);
}

void DaveravEruzarEXBoss::Sound(int32 event) { PlaySound(event); }

void DaveravEruzarEXBoss::StopSound(int32 event) {
    if (m_sound) m_sound->Stop(event, true);
}

f32 DaveravEruzarEXBoss::HealthFraction() const {
    const f32 most = m_combat.GetMaxHealth();
    return most > 0.0f ? m_combat.GetHealth() / most : 0.0f;
}

f32 DaveravEruzarEXBoss::HalfViewWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return m_roomBounds.GetHalfExtentsRef().x;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

tbVector3 DaveravEruzarEXBoss::BodyHalf() const {
    return m_pBody ? m_pBody->GetHalfExtents() : tbVector3(0.6f, 1.0f, 0.5f);
}

void DaveravEruzarEXBoss::SetLayersPaletteSwap(int32 swap) {
    tbLayerManager* layers = MirrorLayers(GetEnv());
    if (!layers) return;
    // A layer drawn without palettes for the swap keeps its own colours.
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) {
        if (layers->HasLayerPaletteSwap(int32(i), uint32(swap))) layers->SetLayerPaletteSwap(int32(i), uint32(swap));
    }
}

void DaveravEruzarEXBoss::OffsetHiddenLayer() {
    tbLayerManager* layers = MirrorLayers(GetEnv());
    const int32 layer = layers ? layers->GetLayerIndex(kHiddenLayer) : -1;
    if (layer >= 0) layers->SetLayerOffset(layer, m_hiddenLayerOffset.x, m_hiddenLayerOffset.y, m_hiddenLayerOffset.z);
}

void DaveravEruzarEXBoss::SetLightningAreaFlash(bool lit) {
    LightningArea* area = MirrorFirstArea();
    if (!area) return;
    if (lit) {
        area->m_blackLeft = 1;
        return;
    }
    area->SetFlash(false);
    area->m_blackRight = 0;
    area->m_blackLeft = 0;
}

bool DaveravEruzarEXBoss::StartDialogue(const char* key) {
    if (DialogueManager::GetInstance().ShowDialogue(key, true, false)) return true;
    static bool s_toldKey = false;
    tbLogOnce(s_toldKey, "DaveravEruzarEXBoss: no dialogue \"%s\"; the boss goes on without it\n", key);
    return false;
}

void DaveravEruzarEXBoss::FaceTargetClamped() {
    gkEnv* screen = GetScreen();
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    const tbVector3 at = GetPosition();
    const tbVector3 lo = m_roomBounds.GetMin(), hi = m_roomBounds.GetMax();
    const bool inside = at.x >= lo.x + kMirrorRoomInset && at.x <= hi.x - kMirrorRoomInset;
    if (first && first->GetActor() && inside) {
        FaceTowardX(first->GetActor()->GetPosition().x);
    } else {
        FaceTowardX(m_roomBounds.GetCenterRef().x);
    }
}

void DaveravEruzarEXBoss::ReturnToIdleOrFall() {
    if (m_defeated && !m_scripted) return;
    m_state.SetState(IsOnGround() ? kState_Idle : kState_Fall, true);
}

bool DaveravEruzarEXBoss::CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) {
    return !m_transforming && BossEntity::CanSpawnHeart(direction, position, reason);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 DaveravEruzarEXBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated) return 0;
    const int32 state = GetState();
    if (state == kState_Blink || (state == kState_DashSlash && m_dashFromBlink)) {
        // Mid-blink it is only struck inside the room, never while it passes an edge.
        const f32 reach = HalfViewWidth() - (BodyHalf().x + 0.01f);
        const f32 dx = GetPosition().x - m_roomBounds.GetCenterRef().x;
        if (!(dx > -reach && dx < reach)) return 0;
    }
    if (m_recoverTimer > 0.0f && attack.GetType() != kMirrorCleanAttackType) return 0;
    return DaveravEruzarBoss::RewriteHitFlags(BossEntity::GetHitFlags(attack));
}

void DaveravEruzarEXBoss::OnDamaged(const AttackData& attack) {
    // A hit sends navigation back to spacing soon.
    if (m_modeTimer > kMirrorModeCap) m_modeTimer = kMirrorModeCap;
    f32 push = kMirrorPush;
    if (attack.HasFlags(2, 0)) {
        if (attack.GetOrigin().x > GetPosition().x) push = -kMirrorPush;
    } else if (attack.GetKnockbackDir().x < 0.0f) {
        push = -kMirrorPush;
    }
    BossEntity::OnDamaged(attack);
    if (!m_transforming && !m_defeated) {
        f32 vx = MirrorSign(push) * kMirrorHitSpeed;
        if (m_cornered) {
            vx = MirrorSign(GetCameraPosition().x - GetPosition().x) * kMirrorHitSpeed;
            m_cornered = false;
        }
        if (attack.GetType() == kMirrorHeavyAttackType && (tbRandom::Next() & 1u)) vx *= 1.75f;
        SetVelocity(tbVector3(vx, kMirrorHitRise, 0.0f));
        m_state.SetState(kState_GetHit, true);
    }
    if (m_bossType == kBossType_Staged && !m_transforming && HealthFraction() < kTransformFraction && !m_defeated) {
        m_transforming = true;
        m_state.SetState(kState_TransformIntro, true);
    }
}

void DaveravEruzarEXBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (GetState() != kState_DashSlash || m_dashFromBlink) return;
    HideMarkers();
    m_airShadowUsed = false;
    auto ignore = [&](f32 seconds) {
        if (target) m_combat.AddDamageTimeout(target->GetAttackData().GetTimeoutEntry(), seconds);
    };
    if (flags & 0x40000u) {
        Sound(kMirrorSound_Coin);
        ignore(0.7f);
        if (m_knockback) m_knockback->SetSpeed(0.0f);
    } else if (flags & 0x80000u) {
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
        Sound(325);
        m_dashDir = tbVector3(FacingSign(), 1.0f, 0.0f);
        if (!IsPlaying("dashSlashUp") && !IsPlaying("dashSlashUpFancy")) Play("dashSlashUp", 1, 1.0f, true);
    } else if (flags & 0x200u) {
        Sound(kMirrorSound_Coin);
        ignore(0.5f);
        if (m_knockback) m_knockback->SetSpeed(0.0f);
    } else {
        if (m_dashFreeze <= 0.0f) m_dashFreeze = 1.0f / 12.0f;
        m_dashBounce = true;
        if (m_knockback) m_knockback->SetSpeed(0.0f);
        if (flags & 0x2u) ignore(0.13333334f);
        StopSound(327);
        Sound(324);
    }
}

// --- States --------------------------------------------------------------------------------------

void DaveravEruzarEXBoss::OnEnterState() {
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kMirrorAttackScale);
    SetGravity(kMirrorGravity);
    m_combat.SetAttack(kTouchAttack);
    m_combat.GetAttackData().SetAttacker(this);
    const int32 state = GetState();
    if (state == kState_Idle || (state >= kState_Jump && state <= kState_Blink) || state == kState_GetHit) {
        EnterMoveState(state);
        return;
    }
    EnterEncounterState(state);
}

void DaveravEruzarEXBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (dt <= 0.0f) return;
    FindDashSlashTargets();
    if (m_recoverTimer > 0.0f) m_recoverTimer = std::fmax(0.0f, m_recoverTimer - dt);
    ServeShadowEnd(dt);
    const int32 state = GetState();
    if (state == kState_Idle || (state >= kState_Jump && state <= kState_Blink) || state == kState_GetHit) {
        UpdateMoveState(state, dt);
    } else {
        UpdateEncounterState(state, dt);
    }
    UpdateDecision();
}

void DaveravEruzarEXBoss::OnExitState() {
    for (tbAnimComponent* a : {m_effectAnimA, m_effectAnimB}) {
        if (!a) continue;
        a->SetVisible(false);
        a->SetSpeed(0.0f);
    }
    const int32 left = m_state.GetPreviousState(), next = GetState();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (left) {
        case kState_Jump:
        case kState_Fall:
            switch (next) {
                case kState_Jump:
                case kState_Fall:
                case kState_AirSlash:
                case kState_Sickle:
                case kState_DeathTouch:
                case kState_Stone:
                case kState_Shadow:
                case kState_Summon:
                case kState_Dismiss:
                case kState_Wheel: break;
                default: ClearWallValues(); break;
            }
            break;
        case kState_Skid:
            if (IsFacingLeft()) {
                FaceRight();
            } else {
                FaceLeft();
            }
            break;
        case kState_WallClimb:
            if (next != kState_Jump) ClearWallValues();
            SetGravity(kMirrorGravity);
            m_sinceClimb = 0.0f;
            if (body) body->ClearCollisionFlags(kClimbBodyFlags, 0);
            break;
        case kState_WallSpin:
        case kState_Wheel:
        case kState_Shadow:
        case kState_Summon:
        case kState_Dismiss:
            SetGravity(kMirrorGravity);
            if (m_shadow && !m_shadow->IsEnabled()) DismissShadow();
            break;
        case kState_DashSlash:
            if (next != kState_DashSlash && m_trail) m_trail->StartTimer(0.13333334f);
            break;
        case kState_BounceSpin:
            if (body) body->m_stopAtCeiling = 1;
            break;
        case kState_Blink:
            if (m_pAnim) {
                tbVector3 o = m_pAnim->GetOffset();
                o.z = kMirrorDepth;
                m_pAnim->SetOffset(o);
            }
            if (body) body->SetCollisionFilter(kMirrorCategory, kMirrorMask);
            SetGravity(kMirrorGravity);
            if (next != kState_DashSlash && m_trail) m_trail->StartTimer(0.13333334f);
            break;
        case kState_TransformIntro:
            DaveravEruzarBoss::SetLightningStrike(false);
            if (m_pAnim) m_pAnim->SetOffset(m_savedSpriteOffset);
            break;
        case kState_GetHit: EnemyEntity::SetVelocityX(0.0f); break;
        default: break;
    }
    if (left != kState_DashSlash || next != kState_DashSlash) {
        if (left == kState_DashSlash) m_dashFromBlink = false;
    }
}

void DaveravEruzarEXBoss::EnterEncounterState(int32 state) {
    gkEnv* screen = GetScreen();
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    const tbVector3 centre = m_roomBounds.GetCenterRef();
    switch (state) {
        case kState_Wait: EnterWait(world); break;
        case kState_Scene: EnterSceneCast(centre); break;
        case kState_SceneDialogue:
            m_revealDone = false;
            StartDialogue(kSceneKey);
            break;
        case kState_Darkness:
            if (HesmalinNPC* a = GetCinemaActor(0)) a->RequestState(HesmalinNPC::kState_Leave);
            Play("introIdle", -1);
            break;
        case kState_Intro: EnterIntro(); break;
        case kState_AfterScene: EnterAfterScene(screen, world); break;
        case kState_Music: EnterMusic(screen, world); break;
        case kState_FightStart: EnterFightStart(screen, world); break;
        case kState_TransformIntro: EnterTransformIntro(); break;
        case kState_Transform:
            Play("transform", 1, 1.0f, true);
            // His transformation brings the scene's colours back to the stage.
            SetLayersPaletteSwap(kMirrorIntroPaletteSwap);
            break;
        case kState_Handover: EnterHandover(); break;
        case kState_Death: EnterDeath(); break;
        case kState_Defeated: EnterDefeated(); break;
        case kState_Outro: EnterOutro(world); break;
        case kState_Teleport: EnterTeleport(); break;
        case kState_LevelEnd:
            if (screen) screen->CompleteLevel(true, false, false);
            break;
        case kState_LocketSit: EnterLocketSit(); break;
        case kState_LocketStand: Play("locketSitOutroLong", 1, 1.0f, true); break;
        case kState_Ladder:
            Play("ladderClimb", -1);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            break;
        case kState_Still: break;
        default: BossEntity::OnEnterState(); break;
    }
}

void DaveravEruzarEXBoss::EnterWait(gkWorld* world) {
    SetGravity(0.0f);
    SetPosition(m_spawnPosition);
    if (world) world->StopMusic();
    if (m_pAnim) m_pAnim->SetVisible(false);
    m_combat.SetMasks(0, 0);
}

void DaveravEruzarEXBoss::EnterIntro() {
    PlayerUtil::ResetAllActive();
    PlayerUtil::FaceAllActiveToward(this);
    m_introTime = 0.0f;
    m_dialogueStarted = false;
    if (m_bossType == kBossType_Staged) {
        if (m_pAnim) m_pAnim->SetVisible(true);
        Play("introIdle", -1);
    }
}

void DaveravEruzarEXBoss::EnterAfterScene(gkEnv* screen, gkWorld* world) {
    FaceTargetClamped();
    if (gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr) first->SetInputEnabled(false);
    if (world) world->StopMusic();
    SetPosition(m_spawnPosition);
    SetCullMode(kCull_Never);
    PlayerUtil::SetVisibleAllActive(true);
    m_dialogueStarted = false;
}

void DaveravEruzarEXBoss::EnterMusic(gkEnv* screen, gkWorld* world) {
    BindHealthMeter(kMirrorMeterRate);
    if (world) {
        world->StopMusic();
        world->PlayMusic(kMusic);
    }
    if (gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr) first->SetInputEnabled(false);
}

void DaveravEruzarEXBoss::EnterOutro(gkWorld* world) {
    Play("intro", 1, 1.0f, true);
    FaceTargetClamped();
    PlayerUtil::EndCelebrationAllActive();
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::FaceAllActiveToward(this);
    if (world) world->SetMenuGateFlag(false);
    m_dialogueStarted = m_outroDialogueShown = m_coinThrown = m_coinLanded = false;
    m_outroTimer = 0.0f;
}

void DaveravEruzarEXBoss::EnterTeleport() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->AddShake(kMirrorLandShake, kMirrorLandShakeTime);
    }
    Play("teleportOut", 1, kMirrorTeleportAnimSpeed, true);
    Sound(kMirrorSound_Teleport);
}

void DaveravEruzarEXBoss::EnterLocketSit() {
    Play("locketSit", -1);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(kMirrorCategory, kMirrorSeatedMask);
    if (m_pAnim) m_pAnim->SetVisible(!m_animHidden);
    m_seated = true;
}

void DaveravEruzarEXBoss::EnterSceneCast(const tbVector3& centre) {
    tbEnv* env = GetEnv();
    auto* a = env ? new (std::nothrow) HesmalinNPC(env, centre + tbVector3(0.8f, -7.2f, 0.0f), 1) : nullptr;
    auto* b = env ? new (std::nothrow) HesmalinNPC(env, centre + tbVector3(-5.6f, -0.8f, 0.0f), 2) : nullptr;
    for (HesmalinNPC* npc : {a, b}) {
        if (!npc) continue;
        npc->FaceRightward();
        AddChild(npc);
    }
    if (b) b->RequestState(9);
    m_cinemaActorA.Set(a);
    m_cinemaActorB.Set(b);
    SetLightningAreaFlash(false);
    if (m_pAnim) m_pAnim->SetVisible(true);
}

void DaveravEruzarEXBoss::EnterFightStart(gkEnv* screen, gkWorld* world) {
    m_aiEnabled = true;
    g_sessionManager.SetBossFightFlags(false, false);
    g_sessionManager.RefCheckpoint().m_word = -2;
    // Every player the staged scene held gets control back, not only the first.
    PlayerUtil::SetInputEnabledAllActive(true);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 1.0f);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    if (world && world->GetMusicId() != kMusic) world->PlayMusic(kMusic);
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->LockFrames();
    }
    FaceTargetClamped();
    if (m_state.GetPreviousState() != kState_Music) {
        SetPosition(m_spawnPosition);
    }
    m_combat.SetMasks(kMirrorDefense, kMirrorFightAttack);
    m_state.SetState(kState_Idle);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    if (camera && first && first->GetActor()) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, first->GetActor()->GetPosition(), true);
        camera->SetBoundsOverride(bounds);
    }
    if (screen) {
        if (m_bossType == kBossType_Staged) {
            screen->AddScreenWallsAt(4, 0.0f, 500.0f, 0.0f, 0x80001);
            screen->AddScreenWallsAt(8, 0.0f, 500.0f, 0.0f, 0x80001);
            gkEnvRooms::WallsDef walls;
            walls.sides = 2;
            walls.yOffset = 32.0f;
            screen->AddScreenWalls(walls);
        } else {
            screen->AddScreenWallsAt(4, 1.0f, 500.0f, 0.0f, 1);
            screen->AddScreenWallsAt(8, -1.0f, 500.0f, 0.0f, 1);
            gkEnvRooms::WallsDef walls;
            walls.sides = 2;
            walls.yOffset = 32.0f;
            screen->AddScreenWalls(walls);
        }
    }
    if (m_bossType == kBossType_Staged) {
        g_saveSlot.uProgressFlags |= kReachedBit;
    } else {
        m_hiddenLayerOffset.y = kMirrorHiddenDrop;
        OffsetHiddenLayer();
    }
}

void DaveravEruzarEXBoss::EnterTransformIntro() {
    Play("transformDevedidIntro", -1);
    m_glideStart = GetPosition();
    m_glideGoal = m_spawnPosition + tbVector3(0.0f, 4.8f, 0.0f);
    m_glideX.Start(kTweenCurve_InQuad, 2.0f);
    m_glideY.Start(kTweenCurve_InOutQuad, 1.5f);
    FaceScreenCenter();
    m_aiEnabled = false;
    if (m_pAnim) {
        m_savedSpriteOffset = m_pAnim->GetOffset();
        tbVector3 o = m_savedSpriteOffset;
        o.z = -4.5f;
        m_pAnim->SetOffset(o);
    }
    if (m_shadow && m_shadow->IsEnabled()) DismissShadow();
    HideMarkers();
}

void DaveravEruzarEXBoss::EnterHandover() {
    if (DaveravEruzarBoss* reaper = GetReaperBoss()) {
        reaper->SetPosition(GetPosition() + tbVector3(0.0f, 0.8f, 0.0f));
        if (tbPhysicsComponentBox2D* b = reaper->GetPhysicsCharacter()) b->SetPosition(reaper->GetPosition());
        if (IsFacingLeft()) {
            reaper->FaceLeft();
        } else {
            reaper->FaceRight();
        }
        reaper->GetStateComponent().SetState(DaveravEruzarBoss::kState_JoinFight, true);
        reaper->EnemyEntity::Update(0.0f);
    }
    if (m_pAnim) m_pAnim->SetVisible(false);
    m_combat.SetMasks(0, 0);
}

void DaveravEruzarEXBoss::EnterDefeated() {
    m_deathFlash.Trigger(false);
    tbActor* found[kMirrorSkeletonMost] = {};
    const uint32 count = GetEnv() ? GetEnv()->FindActorsByType(kMirrorSkeletonMost, found, kMirrorSkeletonType) : 0;
    for (uint32 i = 0; i < count; ++i) {
        if (auto* skeleton = dynamic_cast<SkeletonEnemy*>(found[i])) skeleton->OrderLeave();
    }
    if (m_bossType == kBossType_Staged) SetLayersPaletteSwap(0);
}

void DaveravEruzarEXBoss::UpdateEncounterState(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    gkEnv* screen = GetScreen();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kState_Wait: UpdateWait(screen, camera); break;
        case kState_Scene:
            if (t > 0.25f) m_state.SetState(kState_SceneDialogue);
            break;
        case kState_SceneDialogue: UpdateSceneDialogue(dialogue); break;
        case kState_Darkness: UpdateDarkness(t, camera); break;
        case kState_Intro: UpdateIntro(dt, t, screen, dialogue); break;
        case kState_AfterScene: UpdateAfterScene(t, dialogue); break;
        case kState_Music: UpdateMusic(dt, t, camera); break;
        case kState_TransformIntro:
        case kState_Transform: UpdateTransformIntro(state, dt, t, camera); break;
        case kState_Handover: UpdateHandover(); break;
        case kState_Death:
        case kState_Defeated: UpdateDeath(state, t, screen); break;
        case kState_Outro: UpdateOutro(dt, t, dialogue); break;
        case kState_Teleport:
            if (IsPlaying("teleportOut") && HasFinished("teleportOut") && m_pAnim) m_pAnim->SetVisible(false);
            if (t > kMirrorTeleportWait) m_state.SetState(kState_LevelEnd);
            break;
        case kState_LocketStand:
            if (HasFinished("locketSitOutroLong")) {
                m_seated = false;
                m_aiEnabled = true;
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Ladder: SetVelocityY(t < kMirrorLadderTime ? kMirrorLadderRise : 0.0f); break;
        case kState_LevelEnd:
        case kState_LocketSit:
        case kState_Still:
        case kState_FightStart: break;
        default: BossEntity::UpdateState(); break;
    }
}

void DaveravEruzarEXBoss::UpdateWait(gkEnv* screen, tbGameCamera* camera) {
    tbShape room;
    if (screen && screen->GetCurrentRoom().GetHalfExtentsRef().x > 0.0f) {
        room = screen->GetCurrentRoom();
    } else if (camera) {
        // Before the hero's first room change the room is the one he stands in: the
        // camera may still be on its way there.
        gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
        camera->GetBoundsAtPoint(room, first ? first->GetActor()->GetPosition() : camera->GetPosition(), true);
    }
    if (!camera || room.ContainsPoint(m_spawnPosition))
        m_state.SetState(m_stagedIntro && !m_skipIntroDialogue ? kState_Scene : kState_Intro);
}

void DaveravEruzarEXBoss::UpdateSceneDialogue(DialogueManager& dialogue) {
    if (!m_revealDone && MirrorTrigger("reveal")) {
        m_revealDone = true;
        if (HesmalinNPC* b = GetCinemaActor(1)) b->RequestState(10);
    }
    if (MirrorTrigger("laugh")) {
        Play("laugh", -1);
    } else {
        Play("idle", -1);
    }
    if (dialogue.IsFinished()) m_state.SetState(kState_Darkness);
}

void DaveravEruzarEXBoss::UpdateDarkness(const f32 t, tbGameCamera* camera) {
    if (m_state.PassedTime(0.5f)) {
        if (HesmalinNPC* b = GetCinemaActor(1)) b->RequestState(7);
    }
    SetLightningAreaFlash(t >= 0.2f && t <= 0.7f);
    if (m_state.PassedTime(0.2f)) {
        if (camera) camera->AddShake(8.0f, 0.3f);
        Sound(kMirrorSound_Strike);
    }
    const f32 swaps[4][2] = {{2.0f, 3.0f}, {2.4f, 2.0f}, {2.8f, 1.0f}, {3.2f, 0.0f}};
    for (const auto& s : swaps) {
        if (m_state.PassedTime(s[0])) SetLayersPaletteSwap(int32(s[1]));
    }
    if (t > 4.0f) m_state.SetState(kState_AfterScene);
}

void DaveravEruzarEXBoss::UpdateIntro(f32 dt, const f32 t, gkEnv* screen, DialogueManager& dialogue) {
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kMirrorWalk);
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    const Player* hero = first ? dynamic_cast<const Player*>(first->GetActor()) : nullptr;
    if (hero && !hero->IsOnGround()) m_introTime = t;
    const f32 since = t - m_introTime;
    const f32 prev = since - dt;
    auto passed = [&](f32 at) { return prev < at && since >= at; };
    if (m_bossType == kBossType_Duel) {
        if (passed(0.6f)) {
            Sound(kMirrorSound_Strike);
            DaveravEruzarBoss::SetLightningStrike(true);
        }
        if (passed(0.7f)) {
            if (m_pAnim) m_pAnim->SetVisible(true);
            Play("introIdle", -1);
        }
        if (passed(1.0f)) DaveravEruzarBoss::SetLightningStrike(false);
    }
    const f32 talkAt = m_bossType == kBossType_Staged ? 0.5f : 2.0f;
    if (!m_dialogueStarted && since >= talkAt) {
        m_dialogueStarted = true;
        if (m_skipIntroDialogue || !StartDialogue(m_bossType == kBossType_Staged ? kStagedFightKey : kDuelKey)) {
            m_state.SetState(kState_Music);
        }
    } else if (m_dialogueStarted && dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Music);
    }
}

void DaveravEruzarEXBoss::UpdateAfterScene(const f32 t, DialogueManager& dialogue) {
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kMirrorWalk);
    if (!m_dialogueStarted && t > 1.0f) {
        m_dialogueStarted = true;
        if (m_skipIntroDialogue || !StartDialogue(kStagedFightKey)) m_state.SetState(kState_Music);
    } else if (m_dialogueStarted && dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Music);
    }
}

void DaveravEruzarEXBoss::UpdateMusic(f32 dt, const f32 t, tbGameCamera* camera) {
    if (m_state.PassedTime(0.1f)) Play("intro", 1, 1.0f, true);
    if (IsPlaying("intro") && HasFinished("intro")) Play("idle", -1);
    if (m_state.PassedTime(0.5f)) BindHealthMeter(kMirrorMeterRate);
    if (m_bossType == kBossType_Duel && t >= kMirrorHiddenFrom && m_hiddenLayerOffset.y > kMirrorHiddenDrop) {
        m_hiddenLayerOffset.y = std::fmax(kMirrorHiddenDrop, m_hiddenLayerOffset.y - kMirrorHiddenRate * dt);
        if (m_hiddenLayerOffset.y <= kMirrorHiddenDrop) {
            StopSound(kMirrorSound_Rumble);
            Sound(kMirrorSound_Land);
            if (camera) camera->AddShake(kMirrorLandShake, kMirrorLandShakeTime);
        }
        OffsetHiddenLayer();
    }
    if (t > 2.4f) m_state.SetState(kState_FightStart);
}

void DaveravEruzarEXBoss::UpdateTransformIntro(int32 state, f32 dt, const f32 t, tbGameCamera* camera) {
    if (state == kState_TransformIntro) {
        if (m_state.PassedTime(0.3f)) {
            Sound(kMirrorSound_Strike);
            DaveravEruzarBoss::SetLightningStrike(true);
        }
        if (m_state.PassedTime(0.9f)) {
            DaveravEruzarBoss::SetLightningStrike(false);
            SetLayersPaletteSwap(2);
        }
        if (m_pAnim) {
            const f32 jitter = (m_state.GetUpdateCount() & 1) ? 0.04f : -0.04f;
            m_pAnim->SetOffset(m_savedSpriteOffset + tbVector3(jitter, 0.0f, -4.5f - m_savedSpriteOffset.z));
        }
        if (t > 1.2f) {
            if (camera) camera->AddShake(5.0f, 0.4f);
            DaveravEruzarBoss::SetLightningStrike(true);
            Sound(kMirrorSound_Strike);
            m_state.SetState(kState_Transform);
        }
    } else {
        if (m_state.PassedTime(0.3f)) DaveravEruzarBoss::SetLightningStrike(false);
        if (HasFinished("transform")) m_state.SetState(kState_Handover);
    }
    m_glideX.Update(dt);
    m_glideY.Update(dt);
    const tbVector3 at(m_glideStart.x + (m_glideGoal.x - m_glideStart.x) * m_glideX.m_value,
                       m_glideStart.y + (m_glideGoal.y - m_glideStart.y) * m_glideY.m_value, GetPosition().z);
    SetGravity(0.0f);
    SetVelocity(tbVector3((at.x - GetPosition().x) / dt, (at.y - GetPosition().y) / dt, 0.0f));
}

void DaveravEruzarEXBoss::UpdateHandover() {
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    DaveravEruzarBoss* reaper = GetReaperBoss();
    if (m_state.IsStatePending()) return;
    if (!reaper) {
        // Its partner is gone: nothing to wait for, the mirror takes its own defeat.
        AttackData none;
        OnKilled(none);
        return;
    }
    const tbStateComponent& s = reaper->GetStateComponent();
    const bool dying = (s.IsStatePending() && s.GetPendingState() == DaveravEruzarBoss::kState_Death) ||
                       reaper->GetState() == DaveravEruzarBoss::kState_AltDefeated;
    if (dying) {
        AttackData none;
        OnKilled(none);
    }
}

void DaveravEruzarEXBoss::UpdateDeath(int32 state, const f32 t, gkEnv* screen) {
    UpdateDying();
    if (state == kState_Death) {
        if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
        return;
    }
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    const bool celebrate = CelebratesDefeat() && first;
    if (celebrate) {
        if (!first->IsDeadOrCelebrating()) first->StartCelebrate(false, 0.0f, false);
        // The boss-rush arena cheers the win once the celebration has run a second.
        if (SuppressesDrops() && !m_campaignSoundPlayed && first->IsDeathOrCelebrationDone(1.0f)) {
            first->PlayCampaignSound();
            m_campaignSoundPlayed = true;
        }
    }
    if (t > kMirrorDefeatWait && (!celebrate || PlayerUtil::AllCelebrationsDone(0.0f)) &&
        !(screen && screen->IsModeChallenge())) {
        const bool noOutro = g_sessionManager.IsFlagSet(kMirrorNoOutroFlag);
        m_state.SetState(noOutro ? kState_LevelEnd : kState_Outro);
    }
}

void DaveravEruzarEXBoss::UpdateOutro(f32 dt, const f32 t, DialogueManager& dialogue) {
    if (IsPlaying("intro") && HasFinished("intro")) Play("idle", -1);
    if (!m_dialogueStarted && t > 0.2f) {
        m_dialogueStarted = true;
        if (!StartDialogue(m_bossType == kBossType_Staged ? kStagedOutroKey : kDuelOutroKey))
            m_outroDialogueShown = true;
        return;
    }
    if (!m_dialogueStarted) return;
    if (m_bossType == kBossType_Staged) {
        if (dialogue.IsFinished()) m_state.SetState(kState_Teleport);
        return;
    }
    UpdateCoin(dt);
}

// --- Defeat ----------------------------------------------------------------------------------------

void DaveravEruzarEXBoss::EnterDeath() {
    DaveravEruzarBoss* reaper = GetReaperBoss();
    if (reaper && reaper->GetState() != DaveravEruzarBoss::kState_Parked) {
        // The mirror plays the final defeat in the reaper's place.
        BindHealthMeter();
        m_combat.SetHealth(0.0f);
        SetPosition(reaper->GetPosition() - tbVector3(0.0f, 0.8f, 0.0f));
        if (tbAnimComponent* anim = reaper->GetAnim()) anim->SetVisible(false);
        if (m_pAnim) m_pAnim->SetVisible(true);
    }
    SpawnEssence();
    Play("getHit", -1, 1.0f, true);
    m_moveFlags.SetFlagWord(0);
    m_combat.SetDead(true);
    m_defeated = true;
    m_combat.SetAttackMask(0);
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    Sound(kMirrorSound_Die);
    Sound(kMirrorSound_Hurt);
    if (m_pAnim) {
        tbVector3 o = m_pAnim->GetOffset();
        o.z = kMirrorDepth;
        m_pAnim->SetOffset(o);
    }
    if (m_bossType == kBossType_Staged) g_saveSlot.uProgressFlags |= uint64(kBeatenBit) << 32;
    // The one call of the enemy base's shared boss-defeat values (SetArenaDeathValues, with the
    // screen's boss-defeated mark) belongs here; the base does not carry it yet.
    DismissShadow();
    HideMarkers();
    const f32 toCentre = MirrorSign(GetCameraPosition().x - GetPosition().x);
    SetVelocity(tbVector3(toCentre * kMirrorDeathThrow, kMirrorDeathRise, 0.0f));
    SetGravity(kMirrorGravity);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
    m_deathLanded = false;
    m_cloakSpawned = false;
}

void DaveravEruzarEXBoss::UpdateDying() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    const tbVector3 v = GetVelocity();
    if (body && v.y < 0.0f) body->SetCollisionFilter(kMirrorCategory, kMirrorMask);
    if (IsOnGround() && v.y <= 0.0f && !m_deathLanded) {
        m_deathLanded = true;
        SetVelocity(tbVector3());
        TriggerEssence();
        Play("death", 1, 1.0f, true);
        StopSound(kMirrorSound_Hurt);
        Sound(kMirrorSound_DeathLand);
    }
    if (!m_cloakSpawned && IsPlaying("getHit") && v.y <= 2.0f && GetEnv() && tbFileReader::IsAvailable(kBundle)) {
        m_cloakSpawned = true;
        const tbVector3 at = GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3());
        auto* cloak = new (std::nothrow) AnimEffect(GetEnv(), at, kBundle, "deathCloak", 0, IsFacingLeft());
        if (cloak) GetEnv()->AddActor(cloak);
        Play("deathFall", 1, 1.0f, true);
    }
}

void DaveravEruzarEXBoss::UpdateCoin(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    gkEnv* screen = GetScreen();
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!m_coinThrown && !m_coinLanded && (m_outroDialogueShown || dialogue.IsFinished())) {
        m_outroDialogueShown = true;
        if (!IsPlaying("throwCoin")) Play("throwCoin", 1, 1.0f, true);
        if (m_pAnim && (m_pAnim->GetFrame() >= 2 || HasFinished("throwCoin"))) {
            m_coinThrown = true;
            tbVector3 node = GetPosition();
            if (m_pAnim) node = GetPosition() + m_pAnim->GetNodePosition("card_pos");
            m_coinOrigin = node;
            m_coinTarget = hero ? hero->GetPosition() : node;
            m_coinVelocity = tbPhysicsUtils::ComputeLaunchVelocity(m_coinOrigin, m_coinTarget, kMirrorCoinGravity,
                                                                   kMirrorCoinRise, false);
            if (m_cardAnim) {
                m_cardAnim->SetVisible(true);
                m_cardAnim->SetOffset(tbVector3(node.x - GetPosition().x, node.y - GetPosition().y, kMirrorCoinDepth));
            }
        }
        return;
    }
    if (m_coinThrown && !m_coinLanded) {
        m_coinVelocity.y += kMirrorCoinGravity * dt;
        tbVector3 at = GetPosition() + (m_cardAnim ? m_cardAnim->GetOffset() : tbVector3());
        at += m_coinVelocity * dt;
        if (m_cardAnim)
            m_cardAnim->SetOffset(tbVector3(at.x - GetPosition().x, at.y - GetPosition().y, kMirrorCoinDepth));
        const bool arrived =
            std::fabs(at.x - m_coinTarget.x) < kMirrorCoinNear || std::fabs(at.y - m_coinTarget.y) < kMirrorCoinNear ||
            std::fabs(at.y - m_coinTarget.y) > kMirrorCoinFar || (m_coinVelocity.y < 0.0f && at.y < m_coinTarget.y);
        if (arrived) {
            m_coinLanded = true;
            m_outroTimer = 0.0f;
            if (hero && GetEnv()) {
                auto* coin = new (std::nothrow)
                    ItemPickup(GetEnv(), nullptr, hero->GetPosition() - tbVector3(0.0f, 0.4f, 0.0f), kCoinItem);
                if (coin) {
                    GetEnv()->AddActor(coin);
                    coin->TryCollectBy(first, true);
                }
                first->PresentItem(0);
            }
            if (m_cardAnim) m_cardAnim->SetVisible(false);
            FaceTowardX(GetPosition().x - (m_coinTarget.x - GetPosition().x));
            Sound(kMirrorSound_Coin);
            Play("idle", -1);
        }
        return;
    }
    if (!m_coinLanded) return;
    const f32 before = m_outroTimer;
    m_outroTimer += dt;
    if (before < kMirrorCoinTalk && m_outroTimer >= kMirrorCoinTalk) {
        if (!StartDialogue(kCoinOutroKey)) m_state.SetState(kState_Teleport);
    } else if (m_outroTimer >= kMirrorCoinTalk && dialogue.IsFinished()) {
        m_state.SetState(kState_Teleport);
    }
}
