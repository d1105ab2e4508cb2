#include "npc/NPCEntity.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCAppearRules.h"
#include "npc/NPCBehavior.h"
#include "npc/NPCBehaviorFactory.h"
#include "npc/NPCCompanionLists.h"
#include "npc/NPCHitBehavior.h"
#include "objects/LevelObjectUtil.h"
#include "objects/SfxEmitterComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {

constexpr uint32 kNPCEntityPermanentMode = 3;
constexpr uint32 kNPCEntityFollowAll = 15;
constexpr f32 kNPCEntityBodyDensity = 3.0f;
constexpr f32 kNPCEntityWanderBoxDensity = 1.0f;
constexpr f32 kNPCEntityWanderBoxHalf = 1.0f;
/// A wandering NPC's sprite stands on its box body's floor.
constexpr f32 kNPCEntityWanderSpriteOffsetY = -1.0f;
constexpr f32 kNPCEntityTurnBackShare = 0.75f;
constexpr f32 kNPCEntityGapLift = 0.2f;
constexpr f32 kNPCEntityTimeoutMin = 5.0f, kNPCEntityTimeoutSpan = 5.0f;
constexpr f32 kNPCEntityRareTimeoutMin = 25.0f, kNPCEntityRareTimeoutSpan = 10.0f;

f32 NPCEntityFloat(const tbSpawnPoint* point, const char* name, f32 fallback) {
    const char* text = point ? point->GetProperty(name) : nullptr;
    return text ? f32(std::atof(text)) : fallback;
}

}  // namespace

NPCEntity::NPCEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                     int32 spawnValue, const char* animOverride)
    : tbActor(env, spawnPoint), m_listenerNode(static_cast<tbActor*>(this)), m_spawnValue(spawnValue) {
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env))
        screen->GetRegistry(gkEnv::kRegistry_NPCs).PushBack(&m_listenerNode);
    SetTypeKey(kTypeKey);
    if (spawnPoint && spawnPoint->GetPersistMode() == kNPCEntityPermanentMode) SetCullMode(kCull_Never);
    SetPosition(position);
    Construct(position, scale, animOverride);
}

NPCEntity::~NPCEntity() {
    // Behaviours reach the talk component inside the NPC and the bodies they gave it: they go
    // first, while those still stand (the component list would free them after both).
    std::vector<NPCBehavior*> behaviors;
    for (tbListNode* node = GetComponentList().GetHead(); node; node = node->GetNext()) {
        if (auto* behavior = dynamic_cast<NPCBehavior*>(node->Get<tbComponent>())) behaviors.push_back(behavior);
    }
    for (NPCBehavior* behavior : behaviors) {
        const bool owned = behavior->IsOwned();
        RemoveComponent(behavior);
        if (owned) delete behavior;
    }
    // The talk component lives inside the NPC: it leaves the component list before it goes.
    RemoveComponent(&m_npcComponent);
    m_listenerNode.Unlink();
}

void NPCEntity::Construct(const tbVector3& position, const tbVector3& scale, const char* animOverride) {
    tbSpawnPoint* point = GetSpawnPoint();
    bool removeWhenBuilt = false;
    const char* path = animOverride;
    if (point) {
        const char* appearOn = point->GetProperty("appearOn");
        switch (NPCAppearRules::Decide(appearOn, point)) {
            case NPCAppearRules::kVerdict_RemoveAndStop: Destroy(); return;
            case NPCAppearRules::kVerdict_Remove: removeWhenBuilt = true; break;
            case NPCAppearRules::kVerdict_Appear: break;
        }
        if (appearOn && std::strcmp(appearOn, NPCAppearRules::kDemoZova) == 0) m_demoZova = 1;
        if (point->HasProperty("FACING")) m_npcComponent.m_faceOnTalk = false;
        m_timeoutRare = point->HasProperty("timeoutRare");
        if (!path) path = point->GetProperty("animResource");
    }
    if (path) {
        BuildSprite(BodySwap::GetVariantPathByName(path, 0), point, position);
        if (scale.x < 0.0f) FaceLeft();
        SetUpWandering(point, position);
        const NPCBehavior::Context context = {this, &m_npcComponent, point, GetEnv(), m_anim, position};
        if (NPCBehaviorFactory::Apply(context) == NPCBehaviorFactory::kResult_Stop) return;
        const char* hit = point ? point->GetProperty("behaviorHit") : nullptr;
        if (hit && (std::strcmp(hit, "blastAway") == 0 || std::strcmp(hit, "blastAwayTalk") == 0)) {
            const bool needsTalk = std::strcmp(hit, "blastAwayTalk") == 0;
            AddComponent(new NPCHitBehavior(this, &m_npcComponent, point, GetEnv(), m_anim, needsTalk), true);
        }
        ReadTimeout(point);
    }
    // Every NPC sounds what its frames name; one with nothing to show goes at once.
    AddComponent(new SfxEmitterComponent(this, m_anim), true);
    if (!m_anim) Destroy();
    m_npcComponent.Init(this, this, m_anim);
    AddComponent(&m_npcComponent, false);
    if (m_hasPhysicsShape && m_anim) m_npcComponent.m_promptHeight = m_anim->GetOffset().y;
    if (m_demoZova) {
        m_npcComponent.m_interactEnabled = false;
        if (m_anim) m_anim->SetVisible(false);
    }
    if (removeWhenBuilt) Destroy();
}

void NPCEntity::BuildSprite(const char* path, tbSpawnPoint* point, const tbVector3& position) {
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const tbTexture* basePalette = nullptr;
    const tbTexture* overridePalette = nullptr;
    if (point && palettes) {
        if (const char* name = point->GetProperty("paletteResource")) basePalette = palettes->GetPaletteByName(name);
        if (const char* alt = point->GetProperty("paletteAlt")) {
            overridePalette = palettes->GetPaletteByName(alt);
        } else if (point->HasProperty("palettePlayerArmor")) {
            overridePalette = palettes->GetPalette(
                HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, g_saveSlot.uPlayerArmor, 0, false, -1), true);
        }
    }
    m_animPlayrate = NPCEntityFloat(point, "animPlayrate", 1.0f);

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(path, basePalette);
    m_anim->SetFollowTarget(&GetTransform(), kNPCEntityFollowAll);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kDefaultDepth));
    AddComponent(m_anim, true);

    NPCCompanionLists::Register(this, path, tbGameFlow::GetState());
    if (point) ReadLook(point, position);

    if (const char* sequence = point ? point->GetProperty("animSequence") : nullptr)
        m_anim->PlaySequence(sequence, -1, m_animPlayrate, false);
    if (overridePalette) m_anim->SetOverridePalette(overridePalette);
}

void NPCEntity::ReadLook(tbSpawnPoint* point, const tbVector3& position) {
    (void)position;
    // The sprites here have no under-HUD layer: "underHUD" draws in the world like the others.
    tbVector3 offset = m_anim->GetOffset();
    if (point->HasProperty("zPos")) offset.z = NPCEntityFloat(point, "zPos", kDefaultDepth);
    if (point->HasProperty("zPosBack")) offset.z = kBackDepth;
    if (point->HasProperty("zPosBackCard")) offset.z = kBackCardDepth;
    m_anim->SetOffset(offset);
    if (point->HasProperty("visible")) m_anim->SetVisible(false);
    if (point->HasProperty("physics") && AttachShapeBody(0, kBodyMask)) m_hasPhysicsShape = true;
}

tbPhysicsComponentBox2D* NPCEntity::AttachShapeBody(uint32 category, uint32 mask) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!m_anim || !world) return nullptr;
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, this, tbAnimShapeBodyDef(GetPosition(), m_anim, "world_collision").Gravity(kNPCEntityBodyDensity));
    if (!body) return nullptr;
    body->SetCollisionFilter(category, mask);
    AttachPhysicsComponent(body, true);
    m_physics = body;
    // The body moves the actor before the sprite follows it.
    RemoveComponent(m_anim);
    AddComponent(m_anim, true);
    return body;
}

tbPhysicsComponentBox2D* NPCEntity::AttachBoxBody(const tbVector3& bottom, const tbVector3& half, f32 gravityFactor,
                                                  uint32 category, uint32 mask) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return nullptr;
    tbPhysicsCharacterBox2D* body =
        tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, half).Gravity(gravityFactor));
    if (!body) return nullptr;
    body->SetCollisionFilter(category, mask);
    AttachPhysicsComponent(body, true);
    m_physics = body;
    if (m_anim) {
        RemoveComponent(m_anim);
        AddComponent(m_anim, true);
    }
    return body;
}

void NPCEntity::SetUpWandering(tbSpawnPoint* point, const tbVector3& position) {
    m_wanderRange = NPCEntityFloat(point, "wanderRangeX", 0.0f) * kWanderRangeScale;
    if (m_wanderRange > 0.0f) {
        SetCullMode(kCull_OnAreaChange);
        m_wanderTimer = DrawIdlePhase();
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
        if (!m_physics && world) {
            const tbVector3 half(kNPCEntityWanderBoxHalf, kNPCEntityWanderBoxHalf, kNPCEntityWanderBoxHalf);
            AttachBoxBody(tbVector3(position.x, position.y - half.y, position.z), half, kNPCEntityWanderBoxDensity, 0,
                          kBodyMask);
        }
        tbVector3 offset = m_anim->GetOffset();
        offset.y = kNPCEntityWanderSpriteOffsetY;
        m_anim->SetOffset(offset);
    }
    if (!point) return;
    const f32 speed = NPCEntityFloat(point, "wanderSpeed", 0.0f);
    m_wanderSpeed = speed > 0.0f ? speed : 1.0f;
    m_wanderAlwaysMove = point->GetPropertyBool("wanderAlwaysMove");
    if (m_wanderAlwaysMove) {
        m_npcComponent.m_faceInsteadOfApproach = true;
        m_wanderTimer = 0.0f;
    }
    m_wanderAlwaysMoveNT = point->GetPropertyBool("wanderAlwaysMoveNT");
    if (m_wanderAlwaysMoveNT) m_wanderTimer = 0.0f;
}

void NPCEntity::ReadTimeout(tbSpawnPoint* point) {
    if (point) {
        m_stereoDepth = NPCEntityFloat(point, "stereoDepth", m_stereoDepth);
        m_timeoutAnim = point->GetProperty("timeoutAnim");
        if (m_timeoutAnim) m_timeoutOnIdle = point->HasProperty("timeoutOnIdle");
    }
    m_timeoutInterval = m_timeoutRare ? kNPCEntityRareTimeoutMin + kNPCEntityRareTimeoutSpan * tbRandom::Unit()
                                      : kNPCEntityTimeoutMin + kNPCEntityTimeoutSpan * tbRandom::Unit();
}

// --- Per frame --------------------------------------------------------------------------------

void NPCEntity::Update(float dt) {
    UpdateWander(dt);
    UpdateTimeout(dt);
    tbActor::Update(dt);
    if (m_speedX != 0.0f) MoveByVelocity(tbVector3(m_speedX, 0.0f, 0.0f));
}

void NPCEntity::UpdateTimeout(f32 dt) {
    if (!m_anim) return;
    if (m_anim->IsVisible()) m_idleClock += dt;
    if (!m_timeoutAnim) return;
    if (!m_timeoutPlaying && m_idleClock > m_timeoutInterval) {
        if (m_timeoutOnIdle && !m_anim->IsPlaying("idle")) {
            // Only an idle NPC times out: it waits for the next interval and tries again.
            m_idleClock = 0.0f;
        } else {
            m_timeoutPlaying = true;
            m_anim->PlaySequence(m_timeoutAnim, 1, 1.0f, true);
        }
    }
    if (m_timeoutPlaying && m_anim->GetLoopsRemaining() == 0) {
        m_idleClock = 0.0f;
        m_timeoutPlaying = false;
        RollTimeoutInterval();
        m_anim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void NPCEntity::RollTimeoutInterval() {
    m_timeoutInterval =
        m_timeoutRare ? tbRandom::Range(kNPCEntityRareTimeoutMin, kNPCEntityRareTimeoutMin + kNPCEntityRareTimeoutSpan)
                      : tbRandom::Range(kNPCEntityTimeoutMin, kNPCEntityTimeoutMin + kNPCEntityTimeoutSpan);
}

void NPCEntity::UpdateWander(f32 dt) {
    if (m_npcComponent.m_shopOpen || m_wanderFrozen) return;
    if (m_walkOff) {
        if (HasSequence(m_walkAnim)) m_anim->PlaySequence(m_walkAnim, -1, 1.0f, false);
        m_isWalking = true;
        MoveAlongFacing(dt);
        return;
    }
    if (m_wanderRange == 0.0f || (m_npcComponent.m_talking && !m_wanderAlwaysMove)) {
        if (m_isWalking && HasSequence(m_idleAnim)) {
            m_anim->PlaySequence(m_idleAnim, -1, 1.0f, false);
            m_isWalking = false;
            m_wanderTimer = DrawIdlePhase();
        }
        return;
    }
    m_wanderTimer -= dt;
    if (m_physics && m_physics->IsTouchingWall(IsFacingLeft())) {
        FlipFacing();
        return;
    }
    if (m_wanderTimer <= 0.0f) {
        if (m_isWalking && !m_wanderAlwaysMove && !m_wanderAlwaysMoveNT) {
            m_wanderTimer = DrawIdlePhase();
            if (m_anim) m_anim->PlaySequence(m_idleAnim, -1, 1.0f, false);
            m_isWalking = false;
        } else {
            m_wanderTimer = f32(tbRandom::Next() % 91u + 48u) / 60.0f;
            if (m_anim) m_anim->PlaySequence(m_walkAnim, -1, 1.0f, false);
            m_isWalking = true;
            if (IsFarBehindFromSpawn(kNPCEntityTurnBackShare * m_wanderRange))
                FaceTowardX(GetSpawnPoint()->GetPosition().x);
        }
        return;
    }
    if (!m_isWalking) return;
    if (IsFarBehindFromSpawn(m_wanderRange)) m_wanderTimer = 0.0f;
    MoveAlongFacing(dt);
}

void NPCEntity::MoveAlongFacing(f32 dt) {
    const f32 step = m_wanderSpeed * kWalkUnitsPerSecond * m_walkSpeed;
    if (dt != 0.0f) MoveByVelocity(MakeFacingVector(step, 0.0f));
}

bool NPCEntity::IsFarBehindFromSpawn(f32 distance) const {
    const tbSpawnPoint* point = GetSpawnPoint();
    if (!point) return false;
    const f32 spawnX = point->GetPosition().x;
    if (IsFacingX(spawnX)) return false;
    return std::fabs(GetPosition().x - spawnX) >= distance;
}

f32 NPCEntity::DrawIdlePhase() const { return f32(tbRandom::Next() % 31u + 138u) / 60.0f * m_idleTimeScale; }

bool NPCEntity::HasSequence(const char* name) const { return m_anim && name && m_anim->HasSequence(name); }

// --- What others ask ---------------------------------------------------------------------------

bool NPCEntity::IsNamed(const char* name) const {
    const tbSpawnPoint* point = GetSpawnPoint();
    const char* own = point ? point->GetProperty("npcName") : nullptr;
    return own && name && std::strcmp(own, name) == 0;
}

void NPCEntity::OnEvent(int32 code) {
    if (code == kEvent_Celebrate && HasSequence("celebrate")) m_anim->PlaySequence("celebrate", -1, 1.0f, false);
}

void NPCEntity::StartWalk(const tbVector3& direction, f32 walkSpeed) {
    m_walkSpeed = walkSpeed;
    m_walkOff = true;
    m_npcComponent.m_locked = true;
    SetCullMode(kCull_OutsideActive);
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

void NPCEntity::SetIdleWalkAnims(const char* idleName, const char* walkName) {
    m_idleAnim = idleName;
    m_walkAnim = walkName;
}

void NPCEntity::StopWalking(bool playIdle) {
    m_isWalking = false;
    if (!playIdle) return;
    m_wanderTimer = DrawIdlePhase();
    if (m_anim && m_idleAnim) m_anim->PlaySequence(m_idleAnim, -1, 1.0f, false);
}

bool NPCEntity::IsGapAhead(f32 height, f32 stepX, bool backward) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!m_physics || !world) {
        tbLog("NPCEntity: a gap test needs a body; this NPC has none and sees no gap\n");
        return false;
    }
    const f32 lift = kNPCEntityGapLift - m_physics->GetHalfExtents().y;
    f32 side = stepX;
    if (side == 0.0f) side = backward ? -1.0f : 1.0f;
    const tbVector3 from = GetPosition() + tbVector3(side, height >= 0.0f ? lift : -lift, 0.0f);
    const tbVector3 to = from - tbVector3(0.0f, height, 0.0f);
    return !world->RayCast(from, to, m_physics->GetMaskBits()).m_hit;
}

void NPCEntity::PlaySequence(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim && name) m_anim->PlaySequence(name, loops, speed, restart);
}

bool NPCEntity::IsPlaying(const char* name) const { return m_anim && name && m_anim->IsPlaying(name); }

bool NPCEntity::IsSequenceDone(const char* name) const { return LevelObjectUtil::IsSequenceDone(m_anim, name); }
