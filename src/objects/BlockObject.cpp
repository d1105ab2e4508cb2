#include "objects/BlockObject.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BlockHooks.h"
#include "objects/BlockKinds.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kBlockObjectFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

const tbVector3 kHalfBig(1.6f, 1.6f, 1.6f);
const tbVector3 kHalfSmall(0.8f, 0.8f, 1.6f);
/// Falling bodies are a hair smaller than the block, so that they slide down between blocks.
const tbVector3 kDynamicHalfBig(1.5995f, 1.5995f, 1.6f);
const tbVector3 kDynamicHalfSmall(0.7995f, 0.7995f, 1.6f);
/// The spawn position is this far right of a small block's centre.
constexpr f32 kSpawnShift = 0.8f;
constexpr f32 kCharacterLift = 0.007f;

constexpr f32 kBlockObjectSpriteDepth = 3.0f;
constexpr f32 kFireDepth = 2.8f;
constexpr f32 kMudDepth = -0.03f;
constexpr f32 kBreakDepth = 0.9f;
constexpr f32 kShakeLength = 0.1f;
constexpr f32 kBlockObjectShakeReach = 0.2f;
constexpr f32 kTrembleReach = 0.22f;
constexpr f32 kTrembleLength = 1.4f;
constexpr f32 kFallAccel = -3.2f;
constexpr f32 kBlockObjectFallSpeed = -14.0f;
constexpr f32 kFallAwayLength = 0.25f;
constexpr f32 kObsidianGravity = -60.2f;
constexpr f32 kObsidianAirTime = 0.05f;
constexpr f32 kGooSpreadDelay = 0.1333f;
constexpr f32 kDevoveCalmDelay = 0.3f;
constexpr f32 kPushAbove = 1.6f;
constexpr int32 kPuyoBurstFrame = 2;
constexpr int32 kSpreadMax = 256;

// Dynamic blocks.
constexpr f32 kDynamicGravityBig = -72.0f;
constexpr f32 kDynamicGravitySmall = -42.0f;
constexpr f32 kDynamicGravityAged = -20.0f;
constexpr f32 kFastFallSpeed = -35.0f;
constexpr f32 kFastFallGravity = -80.0f;
constexpr uint32 kLandingCategories = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block;
constexpr f32 kDynamicAttackScale = 0.9f;

// Masks.
constexpr uint32 kBlockObjectDefenseMask = 4;
/// The attack box of a block that hurts on touch: a hot or burning block.
constexpr uint32 kBlockObjectBodyAttackMask = 1;
constexpr uint32 kStaticMask = 0xFFFF;
constexpr uint32 kSensorCategory = kPhysCategory_Block;
constexpr uint32 kSensorMask = kPhysCategory_Kill;
constexpr uint32 kDevoveBlastMask = 13;
constexpr uint32 kDevoveBlastMaskCaused = 12;

// Palettes by index into the palette table.
constexpr int32 kPalette_HesmalinCool = 102;
constexpr int32 kPalette_HesmalinCooler = 524;
constexpr int32 kPalette_TowerCool = 664;
constexpr int32 kPalette_HesmalinHot = 101;
constexpr int32 kPalette_TowerHot = 663;
constexpr int32 kPalette_Devedid = 460;
constexpr int32 kPaletteFlashPalettes = 7;
constexpr int32 kPaletteFlashPreset = 10;

// Anim effect rows.
constexpr int32 kBlockObjectEffect_MoneyPoofSmall = 3;
constexpr int32 kEffect_MoneyPoofBig = 4;
constexpr int32 kBlockObjectEffect_Sparkle = 7;
constexpr int32 kBlockObjectEffect_Splash = 24;
constexpr f32 kMoneyPoofDepth = -1.5f;

// Attackers by type key.
constexpr int32 kBlockObjectKey_Player = 1;
constexpr int32 kKey_Scarab = 37;
constexpr int32 kKey_LavaDrop = 65;
constexpr int32 kKey_SecretDirt = 162;
constexpr int32 kKey_BossProjectile = 168;
constexpr int32 kKey_FishingLine = 189;
constexpr int32 kKey_BombRat = 330;

// Hit answers.
constexpr uint32 kHit_Pass = 0;
constexpr uint32 kBlockObjectHit_Damage = 0x1;
constexpr uint32 kBlockObjectHit_Bounce = 0x2;
constexpr uint32 kBlockObjectHit_Struck = 0x21;
constexpr uint32 kHit_Dug = 0xA1;
constexpr uint32 kHit_Sand = 0x81;
constexpr uint32 kBlockObjectHit_Recoil = 0x6;
constexpr uint32 kHit_RecoilFar = 0xA;
constexpr uint32 kHit_Stomp = 0x42;
constexpr uint32 kHit_KingStruck = 0x200021;

// Attack flags tested by the hit rules.
constexpr uint32 kFlag_Contact = 0x2;
constexpr uint32 kFlag_Probe = 0x20;
constexpr uint32 kBlockObjectFlag_Pierce = 0x2000;
constexpr uint32 kFlag_MarkSpawn = 0x200000;
constexpr uint32 kFlag_NoPush = 0x8000000;
constexpr uint32 kFlagHigh_Pass = 0x1;
constexpr uint32 kFlagHigh_NoCrack = 0x4;

const char* const kExDefenseBoxNames[] = {"attack_collision_ex"};

f32 BlockObjectSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

tbActor* OwnerOf(const tbPhysicsComponentBox2D* body) {
    return body ? reinterpret_cast<tbActor*>(body->GetUserIndex()) : nullptr;
}

int32 TypeKeyOf(const tbActor* actor) { return actor ? actor->GetTypeKey() : 0; }

const tbTexture* BlockObjectPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

bool HasSoundScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && sound.GetSceneCount() > LevelObjectUtil::kSoundScene;
}

}  // namespace

const AttackDef BlockObject::kPuyoBurstAttack = {1.0f,    20.0f, {1.0f, 1.0f, 0.0f}, 0, 13, 0.1333f, 1.0f, 0,
                                                 nullptr, 0.0f};
const AttackDef BlockObject::kHotAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 7, 0.1333f, 1.0f, 0, nullptr, 0.0f};
const AttackDef BlockObject::kDynamicAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 9, 0.1333f, 1.0f, 0, nullptr, 0.0f};
const AttackDef BlockObject::kDevoveAttack = {1.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 7, 0.0f, 1.0f, 2, nullptr, 0.0f};

int32 BlockObject::s_puyoLoopCount = 0;

// --- Construction --------------------------------------------------------------------------------

BlockObject::BlockObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : tbActor(env, spawnPoint), m_dynamicMode(def.dynamicMode), m_pInstanced(def.instanced), m_state(this),
      m_kind(def.kind), m_variant(def.variant == kVariant_Small ? kVariant_Small : kVariant_Big),
      m_madeAtRunTime(spawnPoint == nullptr) {
    if (def.kind < 0 || def.kind >= kKindCount) {
        tbLog("BlockObject: kind %d is not a block kind; a dirt block stands in its place\n", int(def.kind));
        m_kind = kKind_Dirt;
    }
    AddComponent(&m_state, false);
    m_pCombat = new CombatCore(this);
    if (spawnPoint) SetTypeKey(int32(spawnPoint->GetType()));

    if ((IsDevove() && m_variant == kVariant_Big) || m_kind == kKind_WizardDirt) {
        m_state.SetState(kState_Form);
    } else if (IsHesmalin()) {
        // Placed ones wait for their boss to drive them.
        if (m_variant == kVariant_Big && !spawnPoint) m_state.SetState(kState_Form);
    } else {
        m_state.SetState(kState_Solid);
    }
    if (IsHesmalin()) SetTypeKey(kTypeKey_Hesmalin);

    CreateSprite(position);

    if (!m_pInstanced) {
        m_pCombat->Init(env, m_pAnim, 1.0f, kBlockObjectDefenseMask, 0);
        m_pCombat->SetOwnerEntity(this);
        m_pCombat->SetRoundUpDamage(true);
        if ((m_kind == kKind_HesmalinEX || m_kind == kKind_Tower) && !spawnPoint)
            m_pCombat->SetDefenseBoxNames(kExDefenseBoxNames);
        m_pFlash = new LightningFlashComponent(this);
        m_pFlash->SetTargets(this, m_pAnim, nullptr);
        AddComponent(m_pFlash, true);
    }
    AddComponent(m_pCombat, true);

    CreateBody(position);

    if (IsDevove() && m_kind != kKind_Devove && m_variant == kVariant_Small) {
        if (DefenseShape* defense = m_pCombat->GetDefenseShape()) defense->SetBoxScale(1.3f);
        GetTransform().SetScale(tbVector3(1.005f, 1.005f, 1.0f));
    }
    if (m_kind == kKind_Mud && m_pBody) m_pBody->AddCategoryBits(kCategory_Mud);
    if (m_kind == kKind_Devedid) {
        m_pPaletteFlash = new PaletteFlashComponent(m_pAnim, kPalette_Devedid, kPalette_Devedid, kPaletteFlashPalettes);
        AddComponent(m_pPaletteFlash, true);
        m_pPaletteFlash->PlayPreset(kPaletteFlashPreset, false, -1.0f);
    }
    if (m_pBody) {
        if (m_kind == kKind_TowerNoClimb) m_pBody->AddCategoryBits(kCategory_NoClimb);
        if (m_kind == kKind_Mud && !(spawnPoint && spawnPoint->HasProperty("CLIMB")))
            m_pBody->AddCategoryBits(kCategory_NoClimb);
    }
    if (m_kind == kKind_Bubble && spawnPoint && spawnPoint->HasProperty("COOP_ONLY") && !PlayerUtil::IsCoop()) {
        SetFlag(kFlag_DestroyPending);
    }
    if (spawnPoint) m_respawnTime = spawnPoint->GetPropertyFloat("respawn", 0.0f);

    if (m_pInstanced) {
        const tbVector3& offset = m_pAnim->GetOffset();
        m_pInstanced->SetRenderPass(&passWorld);
        m_pInstanced->SetDrawDepth(offset.z);
        const tbVector3 at = GetPosition();
        m_instance = m_pInstanced->AddInstanceWithOwner(this);
        m_pInstanced->SetInstance(m_instance, m_pInstanced->GetSequenceIndex("idle"), 0, at + offset,
                                  tbAnimInstanced::kRotate_None);
        m_pAnim->SetVisible(false);
    }

    m_pSound = new tbSoundComponent();
    AddComponent(m_pSound, true);
}

BlockObject::~BlockObject() {
    LeaveInstanced();
    EndPuyoShare();
    RemoveComponent(&m_state);
}

tbVector3 BlockObject::GetHalfExtents() const { return m_variant == kVariant_Small ? kHalfSmall : kHalfBig; }

bool BlockObject::IsCharacterBody() const {
    return m_dynamicMode != 0 || m_kind == kKind_Obsidian || m_kind == kKind_WizardDirt;
}

bool BlockObject::IsBossMade() const {
    return IsBigDevove() || (IsHesmalin() && m_variant == kVariant_Big && m_madeAtRunTime);
}

void BlockObject::CreateSprite(const tbVector3& position) {
    (void)position;
    const f32 hh = GetHalfExtents().y;
    const tbTexture* palette = nullptr;
    if (m_kind == kKind_Hesmalin) palette = BlockObjectPalette(kPalette_HesmalinCool);
    if (m_kind == kKind_HesmalinEX) palette = BlockObjectPalette(kPalette_HesmalinCooler);
    if (m_kind == kKind_Tower) palette = BlockObjectPalette(kPalette_TowerCool);
    if (m_kind == kKind_Dirt) {
        const int32 dirt = BlockKinds::GetDirtPalette(tbGameFlow::GetState());
        if (dirt >= 0) palette = BlockObjectPalette(dirt);
    }
    const char* bundle = GetAnimPath(m_kind, m_variant);
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(bundle, palette);
    m_pAnim->SetFollowTarget(&GetTransform(), kBlockObjectFollowPositionScale);
    m_pAnim->SetOffset(tbVector3(0.0f, -hh, kBlockObjectSpriteDepth));
    m_pAnim->GetRenderObject().m_stencilMasked = 1;
    AddComponent(m_pAnim, true);
    if (IsHesmalin()) {
        m_pFireAnim = new tbAnimComponent(&passWorld);
        m_pFireAnim->SetAnimResource(bundle, palette);
        m_pFireAnim->PlaySequence("fireOutro", 1, 1.0f, true);
        m_pFireAnim->SetFollowTarget(&GetTransform(), kBlockObjectFollowPositionScale);
        m_pFireAnim->SetOffset(tbVector3(0.0f, -hh, kFireDepth));
        m_pFireAnim->GetRenderObject().m_stencilMasked = 1;
        m_pFireAnim->SetVisible(false);
        AddComponent(m_pFireAnim, true);
    }
    if (m_kind == kKind_Mud) m_pAnim->SetOffset(tbVector3(0.0f, -hh, kMudDepth));

    tbSpawnPoint* point = GetSpawnPoint();
    if (m_kind == kKind_OneWay) {
        m_direction = point ? point->GetPropertyInt("DIR", kDir_Default) : kDir_Default;
        const char* name = m_direction == kDir_Up      ? "up"
                           : m_direction == kDir_Left  ? "left"
                           : m_direction == kDir_Right ? "right"
                                                       : "default";
        m_pAnim->PlaySequence(name, -1, 1.0f, false);
    } else if (m_kind == kKind_TowerNoClimb) {
        m_pAnim->PlaySequence("noclimb", -1, 1.0f, false);
    } else if (m_kind == kKind_Goo) {
        if (point && point->HasProperty("HAWFEL")) {
            m_kind = kKind_HawfelGoo;
            m_pAnim->PlaySequence("idleHawfel", -1, 1.0f, false);
        }
    } else {
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void BlockObject::CreateBody(const tbVector3& position) {
    const tbVector3 half = GetHalfExtents();
    const tbVector3 base(position.x + half.x - kSpawnShift, position.y, position.z);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!IsCharacterBody()) {
        SetPosition(tbVector3(base.x, position.y + half.y, position.z));
        CreateStaticBody();
        return;
    }
    SetPosition(base);
    if (!world) {
        tbLog("BlockObject: a falling block was made on a screen without physics; it stands still\n");
        SetPosition(tbVector3(base.x, position.y + half.y + kCharacterLift, position.z));
        return;
    }
    const tbVector3 dynamicHalf = m_variant == kVariant_Small ? kDynamicHalfSmall : kDynamicHalfBig;
    tbPhysicsCharacterBox2D* body =
        tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(base, dynamicHalf).Priority(2));
    if (!body) return;
    SetPosition(tbVector3(base.x, position.y + half.y + kCharacterLift, position.z));
    body->SetCollisionFilter(kCategory_Dynamic, kMask_Dynamic);
    if (m_dynamicMode && IsGoo()) {
        SetTypeKey(kTypeKey_Goo + m_variant);
        body->AddCategoryBits(kCategory_Goo);
    }
    if (m_dynamicMode) body->RemoveMaskBits(kCategory_Goo);
    body->SetUserIndex(reinterpret_cast<intptr_t>(this));
    AttachPhysicsComponent(body, true);
    m_pBody = body;
    body->m_acceleration = tbVector3();
    body->SetVelocity(tbVector3());
    if (m_dynamicMode) {
        body->m_acceleration =
            tbVector3(0.0f, m_variant == kVariant_Small ? kDynamicGravitySmall : kDynamicGravityBig, 0.0f);
        m_pCombat->SetAttack(kDynamicAttack);
        if (m_dynamicMode & kDynamic_FastFall) {
            body->SetVelocity(tbVector3(0.0f, kFastFallSpeed, 0.0f));
            body->m_acceleration = tbVector3(0.0f, kFastFallGravity, 0.0f);
        }
    } else {
        m_pSensor =
            tbPhysicsUtils::CreateBoxComponent(position, dynamicHalf, world, reinterpret_cast<intptr_t>(this), false);
        if (m_pSensor) {
            m_pSensor->SetCollisionFilter(kSensorCategory, kSensorMask);
            AddComponent(m_pSensor, true);
        }
    }
}

void BlockObject::CreateStaticBody() {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return;
    uint32 category = kCategory_Block;
    uint32 mask = kStaticMask;
    if (IsGoo()) category |= kCategory_Goo;
    if (m_kind == kKind_Hot) {
        category |= kCategory_Hot;
        mask = 0;
    }
    // Bodies are made at the actor's place; the factory would lift an owner onto the box.
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        world, nullptr, tbBoxBodyDef(GetPosition(), GetHalfExtents()).Filter(category, mask).Static());
    if (!body) return;
    // The boss's blocks collide with nothing until they form again.
    if (IsHesmalin()) body->SetMaskBits(0);
    body->SetStatic();
    body->SetUserIndex(reinterpret_cast<intptr_t>(this));
    AttachPhysicsComponent(body, true);
    m_pBody = body;
}

// --- Small operations ----------------------------------------------------------------------------

const char* BlockObject::GetAnimPath(int32 kind, int32 variant) { return BlockKinds::GetBundle(kind, variant); }

bool BlockObject::IsBlockType(int32 typeKey) { return BlockKinds::IsBlockTypeKey(typeKey); }

f32 BlockObject::GetTopY() const { return GetPosition().y + GetHalfExtents().y; }

bool BlockObject::IsBurning() const {
    const int32 state = m_state.GetState();
    return state == kState_Ignite || state == kState_Burning || state == kState_FireOut;
}

void BlockObject::RequestBreak(bool onlyFromIdle) {
    const int32 state = m_state.GetState();
    if (state == kState_Break) return;
    if (onlyFromIdle && state != kState_Solid && state != kState_GooSplash) return;
    m_state.SetState(kState_Break);
}

void BlockObject::Launch(f32 vx, f32 vy, f32 vz) {
    if (!(m_dynamicMode & kDynamic_Armed)) return;
    if (m_pBody && tbPhysicsCharacterBox2D::IsCharacter(m_pBody)) {
        static_cast<tbPhysicsCharacterBox2D*>(m_pBody)->SetVelocity(tbVector3(vx, vy, vz));
    }
    m_dynamicMode = (m_dynamicMode & ~uint32(kDynamic_Armed)) | kDynamic_Launched;
}

void BlockObject::FinishFormFalling() {
    if (m_state.GetState() == kState_Form) m_state.SetState(kState_Fall);
}

void BlockObject::FinishFormBreaking() {
    if (m_state.GetState() == kState_Form) m_state.SetState(kState_Break);
}

void BlockObject::Extinguish() {
    const int32 state = m_state.GetState();
    if (state != kState_FireOut && state != kState_Solid) m_state.SetState(kState_FireOut);
}

void BlockObject::SetIntangible(bool intangible) {
    if (intangible) {
        if (!m_pBody) return;
        tbPhysicsComponentBox2D* body = m_pBody;
        m_pBody = nullptr;
        DetachPhysicsComponent(body);
        delete body;
        return;
    }
    if (!m_pBody) CreateStaticBody();
    if (m_pBody) m_pBody->SetStatic();
}

void BlockObject::MoveBy(f32 dx, f32 dy, f32 dz) {
    const tbVector3 d(dx, dy, dz);
    const f32 dt = GetDeltaTime();
    if (!m_pBody || dt == 0.0f) {
        SetPosition(GetPosition() + d);
        return;
    }
    const tbVector3 velocity = d * (1.0f / dt);
    if (tbPhysicsCharacterBox2D::IsCharacter(m_pBody)) {
        static_cast<tbPhysicsCharacterBox2D*>(m_pBody)->SetVelocity(velocity);
    } else {
        m_pBody->SetLinearVelocity(velocity);
    }
}

void BlockObject::SetOpaque(bool opaque) {
    if (m_pAnim) m_pAnim->GetRenderObject().m_opaque = opaque ? 1 : 0;
}

void BlockObject::SetSpriteOffset(f32 x, f32 y) {
    if (!m_pAnim) return;
    const tbVector3& offset = m_pAnim->GetOffset();
    m_pAnim->SetOffset(tbVector3(x, y, offset.z));
}

void BlockObject::StopColliding() {
    if (m_pBody && m_kind != kKind_Bubble) m_pBody->SetCollisionFilter(0, 0);
}

void BlockObject::SetCoolPalette() {
    int32 index = -1;
    if (m_kind == kKind_Hesmalin) index = kPalette_HesmalinCool;
    if (m_kind == kKind_HesmalinEX) index = kPalette_HesmalinCooler;
    if (m_kind == kKind_Tower) index = kPalette_TowerCool;
    const tbTexture* palette = index >= 0 ? BlockObjectPalette(index) : nullptr;
    if (palette && m_pAnim) m_pAnim->GetRenderObject().m_palette = palette;
}

void BlockObject::LeaveInstanced() {
    if (!m_pInstanced) return;
    m_pInstanced->RemoveOwner(this, true);
    if (m_pAnim) m_pAnim->SetVisible(m_pInstanced->IsVisible());
    m_pInstanced = nullptr;
    m_instance = -1;
}

// --- Sounds --------------------------------------------------------------------------------------

void BlockObject::PlayKindSound(int32 kind, tbSoundComponent* sound, bool stop) {
    if (stop) {
        if (kind != kKind_Puyo || s_puyoLoopCount <= 0) return;
        if (--s_puyoLoopCount > 0) return;
        LevelObjectUtil::StopSceneSound(kSound_PuyoLoop, true);
        LevelObjectUtil::PlaySound(sound, kSound_PuyoLoopEnd);
        return;
    }
    if (kind == kKind_Puyo) {
        ++s_puyoLoopCount;
        if (HasSoundScene() &&
            !tbSoundManager::GetInstance().IsEventPlaying(kSound_PuyoLoop, LevelObjectUtil::kSoundScene)) {
            LevelObjectUtil::PlaySound(sound, kSound_PuyoLoop);
        }
    }
    const BlockKinds::Row* row = BlockKinds::Get(kind);
    if (!row || row->breakSound < 0) return;
    if (!gkEnv::TakeBlockSound(kind)) return;
    LevelObjectUtil::PlaySound(sound, row->breakSound);
    if (row->secondSound >= 0) LevelObjectUtil::PlaySound(sound, row->secondSound);
}

void BlockObject::StartBreakSound() {
    // A puyo block holds at most one share of the loop, so that it can only give back what it
    // took: else a block that never broke would end another's loop, or leave it running.
    if (m_kind == kKind_Puyo) {
        if (m_puyoShare) return;
        m_puyoShare = true;
    }
    PlayKindSound(m_kind, m_pSound, false);
}

void BlockObject::EndPuyoShare() {
    if (!m_puyoShare) return;
    m_puyoShare = false;
    PlayKindSound(kKind_Puyo, m_pSound, true);
}

// --- Hits ----------------------------------------------------------------------------------------

uint32 BlockObject::GetHitFlags(const AttackData& attack) {
    uint32 answer = kHit_Pass;
    if (AnswersBeforeKind(attack, &answer)) return answer;
    switch (m_kind) {
        case kKind_Dirt:
        case kKind_DoubleDig:
        case kKind_Puyo:
        case kKind_Sand:
        case kKind_WizardDirt:
        case kKind_Bubble:
        case kKind_Hesmalin:
        case kKind_HesmalinEX:
        case kKind_Tower:
        case kKind_Devedid:
        case kKind_Slash:
        case kKind_Goo:
        case kKind_HawfelGoo:
        case kKind_Leaf: return GetDugHitFlags(attack);
        case kKind_OneWay: return GetOneWayHitFlags(attack);
        case kKind_Bomb: {
            const int32 type = attack.GetType();
            if (type == 6 || type == 7) {
                return m_state.GetState() == kState_Solid ? kBlockObjectHit_Struck : kBlockObjectHit_Recoil;
            }
            return kBlockObjectHit_Recoil;
        }
        default: break;
    }
    return IsDevove() ? GetDevoveHitFlags(attack) : kHit_Pass;
}

bool BlockObject::AnswersBeforeKind(const AttackData& attack, uint32* answer) {
    const int32 type = attack.GetType();
    const int32 attacker = TypeKeyOf(attack.GetAttacker());
    const uint32 playerType = LevelObjectUtil::GetHeroType();
    *answer = kHit_Pass;
    if (type == 18 && !IsDevove()) return true;
    if (type == 11 || type == 29 || type == 32 || type == 43 || type == 46 || type == 58) return true;
    if (type == 28 && m_kind != kKind_Devedid && m_kind != kKind_Slash) return true;
    if (m_kind == kKind_Devove && type != 18 && type != 4 && type != 5 && attack.IsFromPlayer() && playerType == 0) {
        return true;
    }
    if (type == 13 && m_kind != kKind_Puyo) return true;
    if (attack.HasFlags(0, kFlagHigh_Pass)) return true;

    if (IsHesmalin() && attacker == kKey_BossProjectile) {
        LevelObjectUtil::ShakeCamera(GetEnv(), 2.0f, 0.1f);
        *answer = kBlockObjectHit_Damage;
        return true;
    }
    if (type == 2 && (!attack.HasFlags(kBlockObjectFlag_Pierce) || m_kind == kKind_Bubble)) {
        *answer = kBlockObjectHit_Bounce;
        return true;
    }
    if (type == 11 || type == 10) return true;
    if (attacker == kKey_SecretDirt) return true;
    if (m_kind == kKind_Bubble && (type == 4 || type == 40)) return true;
    if (m_kind == kKind_Goo && attacker == kKey_LavaDrop) {
        ConvertToHot();
        return true;
    }
    return m_kind == kKind_Mud;
}

uint32 BlockObject::GetDugHitFlags(const AttackData& attack) const {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if (state == kState_Break || state == kState_Form) return kHit_Pass;
    if (m_kind == kKind_Sand) return kHit_Sand;
    if (m_kind == kKind_Tower) return (type == 34 || type == 35) ? kHit_Dug : (type == 30 ? kHit_Sand : kHit_Pass);
    if (m_kind == kKind_Leaf) return kHit_Pass;
    // A cracked double-dig block is dug like the rest; a whole one and a bubble are struck.
    if (m_kind == kKind_DoubleDig && state == kState_Cracked) return kHit_Dug;
    if (m_kind != kKind_DoubleDig && m_kind != kKind_Bubble) return kHit_Dug;
    return LevelObjectUtil::GetHeroType() == 3 ? kHit_KingStruck : kBlockObjectHit_Struck;
}

uint32 BlockObject::GetOneWayHitFlags(const AttackData& attack) const {
    const tbVector3 o = attack.GetOrigin();
    const tbVector3 c = GetPosition();
    const tbVector3 h = m_pBody ? m_pBody->GetHalfExtents() : GetHalfExtents();
    const bool above = o.y > c.y + h.y;
    switch (m_direction) {
        case kDir_Up: return above ? kBlockObjectHit_Struck : kBlockObjectHit_Bounce;
        case kDir_Left: return above ? kHit_Pass : (o.x < c.x - h.x ? kBlockObjectHit_Struck : kBlockObjectHit_Bounce);
        case kDir_Right: return above ? kHit_Pass : (o.x > c.x + h.x ? kBlockObjectHit_Struck : kBlockObjectHit_Bounce);
        default: return kBlockObjectHit_Struck;
    }
}

uint32 BlockObject::GetDevoveHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 attacker = TypeKeyOf(attack.GetAttacker());
    if (m_kind == kKind_DevoveGuarded && attack.IsFromPlayer()) return kHit_Pass;
    if (type == 17) {
        if (attacker == kKey_FishingLine) BlockHooks::ReelInFishingLine(attack.GetAttacker());
        return kHit_Pass;
    }
    if (m_variant == kVariant_Big) {
        if (type == 4 || type == 40) return kHit_Stomp;
        if (type == 14) return kBlockObjectHit_Struck;
        if (type == 5 || type == 34 || type == 35) return kBlockObjectHit_Recoil;
        if (type == 26 || type == 27) return kHit_RecoilFar;
    }
    const bool blast = (type == 19 || type == 20) && (m_kind == kKind_DevoveDark || m_kind == kKind_DevoveGuarded);
    if (!(type == 7 || type == 18 || type == 6 || blast)) return kHit_Pass;
    if (m_state.GetState() != kState_Solid) return kHit_Pass;
    if (type == 19 && attack.HasFlags(kFlag_Probe)) OnKilled(attack);
    if (m_kind == kKind_Devove) return kBlockObjectHit_Struck;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsBelowView(GetTopY(), 0.0f, 1.0f, false)) return kHit_Pass;
    return kBlockObjectHit_Struck;
}

void BlockObject::OnKilled(const AttackData& attack) {
    const tbVector3& knock = attack.GetKnockbackDir();
    m_hitDirection = tbVector3(BlockObjectSign(knock.x), BlockObjectSign(knock.y), 0.0f);
    if (m_hitDirection.x != 0.0f && m_hitDirection.y != 0.0f) m_hitDirection.y = 0.0f;

    tbActor* attacker = attack.GetAttacker();
    if (IsGoo() && TypeKeyOf(attacker) == kBlockObjectKey_Player && !attack.HasFlags(kFlag_NoPush)) {
        const tbVector3 c = GetPosition();
        const tbVector3& o = attack.GetOrigin();
        const bool toRight = attack.HasFlags(kFlag_Contact) ? o.x > c.x : knock.x < 0.0f;
        f32 x = toRight ? 1.0f : -1.0f;
        f32 y = 0.0f;
        if (o.y >= c.y + kPushAbove || attack.GetType() == 4) {
            x = 0.0f;
            y = 1.0f;
        }
        gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(attacker);
        if (player && player->CanBePushed(x, y, 0.0f)) player->ApplyImpulse(x, y, 0.0f);
    }

    if (m_kind == kKind_DoubleDig && m_state.GetState() == kState_Solid && attack.GetType() != 17 &&
        !attack.HasFlags(0, kFlagHigh_NoCrack) && (attack.GetDamage() == 1.0f || attack.GetType() == 7)) {
        m_state.SetState(kState_Cracked);
        return;
    }
    // A block made without a spawn point has nowhere to keep who broke it.
    if (attack.HasFlags(kFlag_MarkSpawn) && GetSpawnPoint()) {
        const int32 index = attack.GetPlayerIndex();
        GetSpawnPoint()->SetKeptValue(1, index < 1 ? 1.0f : f32(index + 1));
    }
    StopColliding();
    m_breakCause = kBreak_Hit;
    if (IsBigDevove() && m_kind != kKind_Devove && (attack.GetType() == 19 || attack.GetType() == 20)) {
        m_breakCause = kBreak_DevoveBlast;
    }
    m_state.SetState(kState_Break);
}

void BlockObject::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_kind != kKind_OneWay) return;
    const tbVector3& knock = attack.GetKnockbackDir();
    m_hitDirection = tbVector3(BlockObjectSign(knock.x), BlockObjectSign(knock.y), 0.0f);
    if (m_hitDirection.x != 0.0f && m_hitDirection.y != 0.0f) m_hitDirection.y = 0.0f;
    m_state.SetState(kState_Cracked, true);
}

void BlockObject::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_dynamicMode == 0) return;
    m_breakCause = kBreak_Hit;
    m_state.SetState(kState_Break);
}

// --- Contacts ------------------------------------------------------------------------------------

void BlockObject::OnCollision(const tbCollisionContact& contact) {
    tbActor* owner = OwnerOf(contact.other);
    switch (m_kind) {
        case kKind_Goo:
            if (TypeKeyOf(owner) == kKey_LavaDrop) ConvertToHot();
            break;
        case kKind_Leaf: {
            const bool standsOn =
                contact.normal.y < -0.5f && contact.other && (contact.other->GetCollisionFlags() & 1u) == 0;
            if (!standsOn || !owner || owner->GetTypeKey() == kKey_Scarab) break;
            if (m_rider.Get() && owner != m_rider.Get()) {
                if (m_state.GetState() != kState_Break) m_state.SetState(kState_Break);
            } else if (owner->GetTypeKey() != kKey_BombRat) {
                m_rider.Set(owner);
            }
            break;
        }
        case kKind_Mud:
            if (contact.normal.y < -0.5f && contact.other && contact.other->GetPosition().x - GetPosition().x < 0.8f) {
                m_hitDirection.y = 1.0f;
                m_rider.Set(owner);
            }
            break;
        case kKind_Bubble: m_rider.Set(owner); break;
        default: break;
    }
}

// --- Goo and hot blocks --------------------------------------------------------------------------

void BlockObject::ConvertToHot() {
    m_kind = kKind_Hot;
    if (m_pBody) {
        m_pBody->AddCategoryBits(kCategory_Hot);
        m_pBody->RemoveCategoryBits(kCategory_Goo);
    }
    if (m_pAnim) {
        m_pAnim->SetAnimResource(GetAnimPath(kKind_Hot, m_variant));
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    }
    m_pCombat->SetAttackMask(kBlockObjectBodyAttackMask);
    m_pCombat->SetAttack(kHotAttack);
    m_cooled = false;
    SetTypeKey(kTypeKey_Hot + m_variant);
    m_state.SetState(kState_Solid, true);
}

void BlockObject::ConvertToGoo() {
    m_kind = kKind_Goo;
    if (m_pBody) {
        m_pBody->RemoveCategoryBits(kCategory_Hot);
        m_pBody->AddCategoryBits(kCategory_Goo);
    }
    m_pCombat->SetAttackMask(0);
    if (m_pAnim) {
        m_pAnim->SetAnimResource(GetAnimPath(kKind_Goo, m_variant));
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    }
    SetTypeKey(kTypeKey_Goo + m_variant);
    m_state.SetState(kState_GooSplash);
}

void BlockObject::SpreadGoo() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kSpreadMax];
    const int32 keys[] = {kTypeKey_Hot, kTypeKey_Hot + 1};
    const uint32 count = env->FindActorsByTypes(kSpreadMax, found, keys, 2);
    const f32 margin = m_variant == kVariant_Small ? 0.2f : 0.4f;
    const tbVector3 ownHalf =
        (m_pBody ? m_pBody->GetHalfExtents() : GetHalfExtents()) + tbVector3(margin, margin, 0.0f);
    const tbShape own(GetPosition(), ownHalf.x, ownHalf.y, ownHalf.z);
    for (uint32 i = 0; i < count; ++i) {
        // Only blocks take the hot blocks' keys.
        BlockObject* other = static_cast<BlockObject*>(found[i]);
        if (other == this || other->IsDestroyPending() || other->GetState() != kState_Solid) continue;
        const tbVector3 half = other->GetHalfExtents() + tbVector3(margin, margin, 0.0f);
        if (own.Overlaps2D(tbShape(other->GetPosition(), half.x, half.y, half.z))) other->ConvertToGoo();
    }
}

void BlockObject::UpdateHot() {
    if (!m_pBody) return;
    m_pBody->SetContactListener(this);
    if (m_pBody->GetContactFlags() & kCategory_Goo) {
        ConvertToGoo();
        return;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    const bool water =
        world && world->QueryShape(tbShape(GetPosition(), 1.0f, 0.3f, 0.5f), kPhysCategory_Water, 0, false, 0);
    if (!water) {
        m_pCombat->SetAttackMask(kBlockObjectBodyAttackMask);
        if (!m_cooled) return;
        m_cooled = false;
        if (GetEnv()) GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kBlockObjectEffect_Sparkle, 0));
        m_pBody->AddCategoryBits(kCategory_Hot);
        if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        return;
    }
    m_pCombat->SetAttackMask(0);
    if (m_cooled) return;
    m_cooled = true;
    if (m_pAnim) m_pAnim->PlaySequence("coolIdle", -1, 1.0f, false);
    if (GetEnv()) GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kBlockObjectEffect_Splash, 0));
    m_pBody->RemoveCategoryBits(kCategory_Hot);
}

// --- States --------------------------------------------------------------------------------------

void BlockObject::PlayIdle() {
    if (!m_pAnim) return;
    if (m_kind == kKind_HawfelGoo) {
        m_pAnim->PlaySequence("idleHawfel", -1, 1.0f, false);
    } else if (m_kind == kKind_Mud) {
        const tbSpawnPoint* point = GetSpawnPoint();
        const char* climb = !point                        ? nullptr
                            : point->HasProperty("LEFT")  ? "climb_l"
                            : point->HasProperty("RIGHT") ? "climb_r"
                                                          : nullptr;
        if (climb) {
            m_pAnim->PlaySequence(climb, -1, 1.0f, false);
            SetOpaque(false);
        } else {
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        }
    } else if (m_kind != kKind_OneWay && m_kind != kKind_TowerNoClimb) {
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void BlockObject::OnEnterState() {
    const int32 state = m_state.GetState();
    if (m_kind != kKind_Bubble && m_kind != kKind_Leaf) SetOpaque(true);
    tbPhysicsCharacterBox2D* character = (m_pBody && tbPhysicsCharacterBox2D::IsCharacter(m_pBody))
                                             ? static_cast<tbPhysicsCharacterBox2D*>(m_pBody)
                                             : nullptr;
    switch (state) {
        case kState_Solid: EnterSolid(character); break;
        case kState_GooSplash: DebrisEffect::SpawnGooDissipate(GetEnv(), GetPosition()); break;
        case kState_Cracked:
            if (m_kind == kKind_OneWay) {
                if (DefenseShape* defense = m_pCombat->GetDefenseShape()) defense->SetFrozen(true);
            } else {
                if (m_pAnim) m_pAnim->PlaySequence("cracked", -1, 1.0f, false);
                LevelObjectUtil::PlaySound(m_pSound, kSound_Crack);
            }
            break;
        case kState_Break: EnterBreak(); break;
        case kState_Tremble:
            if (character) {
                character->m_acceleration = tbVector3();
                character->SetVelocity(tbVector3());
            }
            break;
        case kState_Fall:
            if (character) character->m_acceleration = tbVector3(0.0f, kFallAccel, 0.0f);
            break;
        case kState_FallAway:
            if (character) character->m_acceleration = tbVector3(0.0f, kFallAccel, 0.0f);
            if (m_pBody) m_pBody->SetCollisionFilter(0, kMask_Dynamic);
            break;
        case kState_Form: EnterForm(); break;
        case kState_Ignite: EnterIgnite(); break;
        case kState_Burning:
            if (m_pFireAnim) m_pFireAnim->PlaySequence("fire", -1, 1.0f, true);
            break;
        case kState_FireOut:
            if (m_pFireAnim) m_pFireAnim->PlaySequence("fireOutro", 1, 1.0f, true);
            break;
        case kState_Reform: EnterReform(); break;
        case kState_Gone:
            if (m_pAnim) m_pAnim->SetVisible(false);
            // Its break is over: the block no longer holds the puyo loop while it waits.
            EndPuyoShare();
            break;
        default: break;
    }
}

void BlockObject::EnterSolid(tbPhysicsCharacterBox2D* character) {
    PlayIdle();
    if (m_kind == kKind_Hot) {
        m_pCombat->SetAttackMask(kBlockObjectBodyAttackMask);
        m_pCombat->SetAttack(kHotAttack);
    }
    if (IsHesmalin()) {
        if (m_pFireAnim) m_pFireAnim->SetVisible(false);
        m_pCombat->SetMasks(kBlockObjectDefenseMask, 0);
        SetCoolPalette();
    }
    if (m_kind == kKind_Obsidian && character) character->m_acceleration = tbVector3(0.0f, kObsidianGravity, 0.0f);
}

void BlockObject::EnterForm() {
    SetOpaque(false);
    if (!m_pAnim) return;
    // The alchemist's small block forms by playing its break backwards.
    if (IsDevove() && m_variant == kVariant_Small) {
        m_pAnim->PlaySequence("break", 1, -1.0f, true);
    } else {
        m_pAnim->PlaySequence("form", 1, 1.0f, true);
    }
    const tbTexture* hot = m_kind == kKind_Tower ? BlockObjectPalette(kPalette_TowerHot)
                           : (m_kind == kKind_Hesmalin || m_kind == kKind_HesmalinEX)
                               ? BlockObjectPalette(kPalette_HesmalinHot)
                               : nullptr;
    if (hot) m_pAnim->GetRenderObject().m_palette = hot;
}

void BlockObject::EnterIgnite() {
    m_pCombat->SetDefenseMask(0);
    m_pCombat->SetAttackMask(kBlockObjectBodyAttackMask);
    m_pCombat->SetAttack(kDevoveAttack);
    if (m_pFireAnim) {
        m_pFireAnim->SetVisible(true);
        m_pFireAnim->PlaySequence("fireIntro", 1, 1.0f, true);
    }
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
}

void BlockObject::EnterReform() {
    LevelObjectUtil::PlaySound(m_pSound, kSound_Reform);
    if (m_pAnim) {
        m_pAnim->PlaySequence("form", 1, 1.0f, true);
        m_pAnim->SetVisible(true);
    }
    SetOpaque(false);
    m_pCombat->SetDead(false);
    m_pCombat->RefillHealth();
    if (m_pBody) m_pBody->SetCollisionFilter(kCategory_Block, kStaticMask);
}

void BlockObject::OnExitState() {
    if (m_state.GetPreviousState() == kState_Cracked && m_kind == kKind_OneWay) {
        if (DefenseShape* defense = m_pCombat->GetDefenseShape()) defense->SetFrozen(false);
    }
}

void BlockObject::EnterBreak() {
    SetOpaque(false);
    StartBreakSound();
    LeaveInstanced();
    tbEnv* env = GetEnv();
    if (IsBossMade() && m_pAnim) {
        m_pAnim->SetAnimResource("effects/explosionPurple.anb");
        LevelObjectUtil::ShakeCamera(env, 9.0f, 0.5f);
        LevelObjectUtil::PlaySound(m_pSound, kSound_DevoveBurst);
        BlockHooks::NotifyAlchemistBossBlockBurst();
        LevelObjectUtil::PlaySound(m_pSound, kSound_DevoveBurst2);
    }
    if (m_pAnim) {
        m_pAnim->PlaySequence("break", 1, 1.0f, true);
        const tbVector3& offset = m_pAnim->GetOffset();
        m_pAnim->SetOffset(tbVector3(offset.x, offset.y, kBreakDepth));
    }
    if (m_kind == kKind_Puyo) {
        if (AttackShape* shape = m_pCombat->GetAttackShape()) shape->ClearBox();
        const tbSpawnPoint* point = GetSpawnPoint();
        if (point && point->HasProperty("CUSTOM")) {
            m_customFlags |= kCustom_BurstBox;
            m_pCombat->SetAttackMask(0);
            m_pCombat->SetAnimation(nullptr);
            BuildBurstBox();
        } else {
            m_pCombat->SetAttackMask(4);
            m_pCombat->SetAttack(kPuyoBurstAttack);
        }
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        if (point->HasDependants() && env) {
            AnimEffect* poof =
                new AnimEffect(env, GetPosition(),
                               m_variant == kVariant_Big ? kEffect_MoneyPoofBig : kBlockObjectEffect_MoneyPoofSmall, 0);
            poof->SetDepth(kMoneyPoofDepth);
            env->AddActor(poof);
            LevelObjectUtil::PlaySound(m_pSound, kSound_MoneyPoof);
        }
        point->MarkRemoved();
        ClearSpawnPoint();
    }
    if (m_pBody) {
        StopColliding();
        m_pBody->SetGravityScale(0.0f);
    }
    m_pCombat->SetDead(true);
    m_pCombat->SetDefenseMask(0);
    if (m_dynamicMode && m_pBody && tbPhysicsCharacterBox2D::IsCharacter(m_pBody)) {
        tbPhysicsCharacterBox2D* character = static_cast<tbPhysicsCharacterBox2D*>(m_pBody);
        if (m_kind == kKind_Puyo && m_breakCause != kBreak_None) {
            character->SetCollisionFilter(0, kMask_Dynamic);
        } else {
            character->SetVelocity(tbVector3());
            character->m_acceleration = tbVector3();
        }
    }
    if (m_kind == kKind_Devedid) ReleaseShadowKids();
    if (IsBigDevove()) {
        const bool caused =
            (m_kind == kKind_DevoveDark || m_kind == kKind_DevoveGuarded) && m_breakCause == kBreak_DevoveBlast;
        m_pCombat->SetAttackMask(caused ? kDevoveBlastMaskCaused : kDevoveBlastMask);
        m_pCombat->SetAttack(kDevoveAttack);
        SetSpriteOffset(0.0f, 0.0f);
    }
}

void BlockObject::BuildBurstBox() {
    AttackShape* shape = m_pCombat->GetAttackShape();
    if (!shape) return;
    const tbSpawnPoint* point = GetSpawnPoint();
    const tbVector3 half = (m_pBody ? m_pBody->GetHalfExtents() : GetHalfExtents()) - tbVector3(0.2f, 0.2f, 0.0f);
    const f32 widen = m_variant == kVariant_Small ? 0.4f : 0.6f;
    const tbVector3 c = GetPosition();
    tbVector3 lo(c.x - half.x, c.y - half.y, c.z - half.z);
    tbVector3 hi(c.x + half.x, c.y + half.y, c.z + half.z);
    if (point && point->HasProperty("L")) lo.x -= widen;
    if (point && point->HasProperty("R")) hi.x += widen;
    if (point && point->HasProperty("U")) hi.y += widen;
    if (point && point->HasProperty("D")) lo.y -= widen;
    shape->SetBox(new tbShape(tbShapeFromCorners(lo, hi)), 0);
}

void BlockObject::ReleaseShadowKids() {
    tbEnv* env = GetEnv();
    const int32 count = 2 + int32(tbRandom::Next() % 3);
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < count; ++i) {
        const bool right = i < count / 2;
        const f32 r = tbRandom::Range(-0.2f, 1.6f);
        const tbVector3 kid(right ? at.x + r : at.x - r, at.y + tbRandom::Range(-1.6f, 1.6f), at.z);
        BlockHooks::ReleaseShadowKid(env, kid, right ? 1.0f : -1.0f);
    }
}

bool BlockObject::IsPuyoBurstFrame() const {
    return m_pAnim && m_pAnim->IsPlaying("break") && m_pAnim->GetFrame() == kPuyoBurstFrame;
}

void BlockObject::UpdateDynamic() {
    if (!m_pBody || !tbPhysicsCharacterBox2D::IsCharacter(m_pBody)) return;
    tbPhysicsCharacterBox2D* body = static_cast<tbPhysicsCharacterBox2D*>(m_pBody);
    if (m_state.GetState() == kState_Break) {
        if (m_kind != kKind_Puyo) m_pCombat->SetAttackMask(0);
        return;
    }
    if (m_variant == kVariant_Small && HasAgedOneSecond())
        body->m_acceleration = tbVector3(0.0f, kDynamicGravityAged, 0.0f);
    if ((m_dynamicMode & kDynamic_FastFall) && body->IsOnGround() &&
        (body->GetGroundCategories() & kLandingCategories)) {
        body->m_acceleration = tbVector3();
    }
    if (m_floorHeight != 0.0f && GetPosition().y < m_floorHeight) {
        tbVector3 p = GetPosition();
        p.y = m_floorHeight;
        SetPosition(p);
        body->SetVelocity(tbVector3());
        body->m_acceleration = tbVector3();
    }
    if (!(m_dynamicMode & (kDynamic_FastFall | kDynamic_LandingSound)) && body->IsOnGround() &&
        (body->GetGroundCategories() & kPhysCategory_Level)) {
        m_dynamicMode |= kDynamic_LandingSound;
        LevelObjectUtil::PlaySound(m_pSound, kSound_Land);
    }
    const tbVector3& v = body->GetVelocity();
    m_pCombat->SetAttackMask((v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) ? 1u : 0u);
    AttackShape* attack = m_pCombat->GetAttackShape();
    DefenseShape* defense = m_pCombat->GetDefenseShape();
    const tbShape* guard = defense ? defense->GetBox(0) : nullptr;
    if (attack && guard) {
        if (!m_pDynamicAttackBox || attack->GetBox(0) != m_pDynamicAttackBox) {
            m_pDynamicAttackBox = new tbShape();
            attack->SetBox(m_pDynamicAttackBox, 0);
        }
        m_pDynamicAttackBox->SetCenter(guard->GetCenterRef());
        m_pDynamicAttackBox->SetHalfExtents(guard->GetHalfExtentsRef() * kDynamicAttackScale);
    }
    const bool wallLeft = body->IsTouchingWallLeft() && (body->GetWallCategories(true) & 1u);
    const bool wallRight = body->IsTouchingWallRight() && (body->GetWallCategories(false) & 1u);
    if (wallLeft || wallRight) m_state.SetState(kState_Break);
}

void BlockObject::UpdateSolid() {
    tbEnv* env = GetEnv();
    const f32 dt = GetDeltaTime();
    switch (m_kind) {
        case kKind_Bubble: {
            if (!m_pBody) break;
            const bool battle = LevelObjectUtil::IsBattleScreen(env);
            if (battle) m_pBody->SetContactListener(this);
            if (m_pBody->IsTouchingCeiling() && (m_pBody->GetContactFlags() & 8u)) {
                const tbActor* rider = m_rider.Get();
                const gkEnvPlayer* player = (rider && rider->GetTypeKey() == kBlockObjectKey_Player)
                                                ? LevelObjectUtil::FindPlayerOf(rider)
                                                : nullptr;
                if (!(battle && player && player->IsComputerControlled())) m_state.SetState(kState_Break);
            }
            break;
        }
        case kKind_Obsidian:
            m_airTime = (m_pBody && m_pBody->IsOnGround()) ? 0.0f : m_airTime + dt;
            if (m_airTime > kObsidianAirTime) m_state.SetState(kState_Tremble);
            break;
        case kKind_DevoveDark:
        case kKind_DevoveGuarded: {
            const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
            if (camera && camera->IsAboveView(GetTopY() + 1.6f, 0.0f, 1.0f, false)) m_state.SetState(kState_Break);
            break;
        }
        case kKind_Hot: UpdateHot(); break;
        case kKind_Leaf:
            if (!m_pBody) break;
            m_pBody->SetContactListener(this);
            if (m_pBody->IsTouchingCeiling()) {
                if (m_rider.Get() && m_pAnim && m_pAnim->IsPlaying("idle"))
                    m_pAnim->PlaySequence("crack", -1, 1.0f, false);
            } else if (m_rider.Get()) {
                m_state.SetState(kState_Break);
            }
            break;
        default: break;
    }
}

void BlockObject::UpdateShake() {
    const f32 hh = GetHalfExtents().y;
    if (m_state.GetTimeInState() < kShakeLength) {
        const f32 wave = std::sin(m_state.GetProgress(kShakeLength) * kPi) * kBlockObjectShakeReach;
        SetSpriteOffset(wave * m_hitDirection.x, wave * m_hitDirection.y - hh);
        return;
    }
    SetSpriteOffset(0.0f, -hh);
    if (m_kind == kKind_OneWay) m_state.SetState(kState_Solid);
}

void BlockObject::UpdateBreak() {
    if (m_kind == kKind_Devove && m_variant == kVariant_Big && m_state.GetTimeInState() >= kDevoveCalmDelay &&
        BlockHooks::IsAlchemistBossReaperOrKing()) {
        m_pCombat->SetAttackMask(0);
    }
    if (m_kind == kKind_Puyo && (m_customFlags & kCustom_BurstBox)) {
        const bool burst = IsPuyoBurstFrame();
        if (burst && m_pCombat->GetAttackMask() == 0) m_pCombat->SetAttack(kPuyoBurstAttack);
        m_pCombat->SetAttackMask(burst ? 4u : 0u);
    }
    if (m_kind == kKind_Bubble && m_pBody && m_pAnim && m_pAnim->GetBoolNode("collision_off", false)) {
        m_pBody->SetCollisionFilter(0, 0);
    }
    if (LevelObjectUtil::IsSequenceDone(m_pAnim, "break")) {
        if (m_respawnTime > 0.0f) {
            m_state.SetState(kState_Gone);
        } else {
            SetFlag(kFlag_DestroyPending);
        }
    }
}

void BlockObject::UpdateFall(tbPhysicsCharacterBox2D* character) {
    if (!character) return;
    character->SetVelocity(tbVector3(0.0f, kBlockObjectFallSpeed, 0.0f));
    if (character->GetContactFlags() & 0x20u) {
        m_state.SetState(kState_FallAway);
    } else if (character->IsOnGround() &&
               (character->GetGroundCategories() & (kPhysCategory_Level | kPhysCategory_Platform))) {
        m_state.SetState(kState_Solid);
    }
}

void BlockObject::UpdateFallAway(tbPhysicsCharacterBox2D* character) {
    if (m_kind == kKind_Obsidian) {
        // It falls out of the level; its spawn point may build it again later.
        if (tbSpawnPoint* point = GetSpawnPoint()) {
            point->SetSpawnedActor(nullptr);
            point->SetState(tbSpawnPoint::kState_Culled);
            ClearSpawnPoint();
        }
    }
    if (character) character->SetVelocity(tbVector3(0.0f, kBlockObjectFallSpeed, 0.0f));
    if (m_state.GetTimeInState() > kFallAwayLength) SetFlag(kFlag_DestroyPending);
}

void BlockObject::UpdateGone() {
    if (m_state.GetTimeInState() > m_respawnTime) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 half =
            (m_pBody ? m_pBody->GetHalfExtents() : GetHalfExtents()) - tbVector3(0.0001f, 0.0001f, 0.0001f);
        const bool occupied =
            world && world->QueryShape(tbShape(GetPosition(), half.x, half.y, half.z), kCategory_Occupant, 0, false, 0);
        if (!occupied) m_state.SetState(kState_Reform);
    }
}

void BlockObject::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 hh = GetHalfExtents().y;
    tbPhysicsCharacterBox2D* character = (m_pBody && tbPhysicsCharacterBox2D::IsCharacter(m_pBody))
                                             ? static_cast<tbPhysicsCharacterBox2D*>(m_pBody)
                                             : nullptr;
    if (m_pSensor) m_pSensor->SetPosition(GetPosition());
    if (m_dynamicMode) UpdateDynamic();

    switch (state) {
        case kState_Solid: UpdateSolid(); break;
        case kState_GooSplash:
            if (m_state.PassedTime(kGooSpreadDelay)) SpreadGoo();
            break;
        case kState_Cracked: UpdateShake(); break;
        case kState_Break: UpdateBreak(); break;
        case kState_Tremble:
            if (m_state.GetTimeInState() > kTrembleLength) {
                SetSpriteOffset(0.0f, -hh);
                m_state.SetState(kState_Fall);
            } else {
                SetSpriteOffset(tbRandom::Range(-kTrembleReach, kTrembleReach), -hh);
            }
            break;
        case kState_Fall: UpdateFall(character); break;
        case kState_FallAway: UpdateFallAway(character); break;
        case kState_Form: {
            const char* name = (IsDevove() && m_variant == kVariant_Small) ? "break" : "form";
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, name)) {
                if (IsHesmalin()) m_state.SetState(kState_Ignite);
                if (IsDevove()) m_state.SetState(kState_Solid);
            }
            break;
        }
        case kState_Ignite:
            if (LevelObjectUtil::IsSequenceDone(m_pFireAnim, "fireIntro")) m_state.SetState(kState_Burning);
            break;
        case kState_FireOut:
            if (LevelObjectUtil::IsSequenceDone(m_pFireAnim, "fireOutro")) m_state.SetState(kState_Solid);
            break;
        case kState_Reform:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "form")) {
                m_pCombat->SetDefenseMask(kBlockObjectDefenseMask);
                if (m_kind != kKind_Bubble) SetOpaque(true);
                m_state.SetState(kState_Solid);
            }
            break;
        case kState_Gone: UpdateGone(); break;
        default: break;
    }
    if (m_pInstanced && m_pAnim) m_pAnim->SetVisible(false);
    // A static box never wakes, so its contacts would stay; what touches it is reported anew
    // every step.
    if (m_pBody && m_pBody->IsStatic()) m_pBody->ClearContacts();
}
