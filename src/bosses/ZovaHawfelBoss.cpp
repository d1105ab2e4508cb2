#include "bosses/ZovaHawfelBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelPalette.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelBomb.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningFlashComponent.h"
#include "framework/FairyObjectLists.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "core/tbLogOnce.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/AngleBouncer.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/CrushDetector.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

ZovaHawfelBoss* ZovaHawfelBoss::s_instance = nullptr;

const BossEntity::DefTable ZovaHawfelBoss::kDefs = {{kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0},
                                                    {kHealth, kCoopHealth, kPalette, 0}};

namespace {

constexpr uint32 kZovaHawfelCategory = 0x10, kZovaHawfelMask = 0x82C5;
constexpr uint32 kZovaHawfelEnemyFlags = 0xC01C;
constexpr int32 kZovaHawfelAfterDialogue = 20;
constexpr uint32 kZovaHawfelBodyPriority = 3;
const tbVector3 kZovaHawfelAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kZovaHawfelSeatOffset(-8.0f, 6.4f, 0.0f);
const AttackDef kZovaHawfelBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr f32 kZovaHawfelWallTime = 1.5f;
constexpr int32 kZovaHawfelWallCurve = 40;
constexpr int32 kTrailPalette = 577;
constexpr f32 kTrailOffTime = 2.0f / 15.0f;
/// The block move starts the blocks from this frame of its intro, and ends after its idle time
/// or once he took this many hits with the blocks running.
constexpr int32 kZovaHawfelBlocksFrame = 7;
constexpr f32 kZovaHawfelBlockMoveTime = 0.8f;
constexpr int32 kZovaHawfelBlockMoveHits = 2;
constexpr f32 kZovaHawfelLaserHoldTime = 1.0f, kZovaHawfelLaserRecoverTime = 0.1f;
/// The bomb leaves his claws on this frame of the drop.
constexpr int32 kZovaHawfelBombFrame = 2;
constexpr f32 kZovaHawfelBombRecoverTime = 0.5f;
/// The teleport leaves its bouncer on this frame of the way out; the trail shows from the first
/// time and fades from the second, and the move lasts the third.
constexpr int32 kZovaHawfelLeaveBouncerFrame = 4;
constexpr f32 kZovaHawfelTrailOnTime = 0.1f, kZovaHawfelTrailFadeTime = 0.8f, kZovaHawfelTeleportTime = 1.0f;
constexpr int32 kZovaHawfelSound_Laugh = 718;
constexpr int32 kZovaHawfelLaughLoops = 6;
/// The dash's wind-up shake, scaled down to a tremble of the sprite.
constexpr f32 kZovaHawfelDashShakeScale = 0.04f;

}  // namespace

ZovaHawfelBoss::ZovaHawfelBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kDefs) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    SetCullMode(kCull_Never);
    FaceLeft();
    m_bDropsEssence = true;
    SetBoss(true);
    SetStateAfterDialogue(kZovaHawfelAfterDialogue);
    m_state.SetState(kState_Dormant);

    MakeSprite(kBundle, kZovaHawfelAnimOffset);
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body =
            m_pAnim ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                          world, this,
                          tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Priority(kZovaHawfelBodyPriority))
                    : nullptr;
        if (body) {
            body->SetFriction(1.0f);
            body->SetCollisionFilter(kZovaHawfelCategory, kZovaHawfelMask);
            body->m_pushable = 1;
            // His hover and his dash turn on the ceiling and the floor by the speed they met
            // them with: a body that dropped that speed on contact would cling to the ceiling.
            body->m_stopAtCeiling = 0;
            body->m_stopOnLanding = 0;
            body->SetShouldCollide(&ZovaHawfelBoss::CanCollideWith);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        }
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    InitPhysics();
    // Nothing in his arena squeezes him to death: his blocks pass into him where a wall holds him,
    // and his hover keeps him between the closing walls. Hovering against a wall's body as a
    // block comes up on his other side, he would read as crushed at any health.
    if (m_pCrushDetector) m_pCrushDetector->m_enabled = false;
    AddBodyKnockback(env);
    SetEnemyFlags(kZovaHawfelEnemyFlags);

    m_spawnPos = position;
    m_seatPos = position + kZovaHawfelSeatOffset;
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    // The companion fairy keeps an eye on the king.
    FairyObjectLists::Set(0, this);
    FairyObjectLists::s_birdKingBoss.Set(this);

    gkEnv* screen = GetScreen();
    m_skipIntro = (spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f) || (screen && screen->IsModeChallenge());
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arenaBounds, position, true);
    } else {
        m_arenaBounds = tbShape(position, 24.0f, 13.5f, 1.0f);
    }
    m_arenaCentre = m_arenaBounds.GetCenterRef();
    ApplyDifficulty();
    m_baseAnimOffset = m_pAnim ? m_pAnim->GetOffset() : kZovaHawfelAnimOffset;
    InitArenaLayers();
    if (m_pAnim) {
        // The teleport leaves copies of him behind; it is off until he teleports.
        m_trail = new (std::nothrow) AnimTrailComponent(m_pAnim, kBundle, "teleport");
        if (m_trail) {
            m_trail->SetEnabled(false);
            AddComponent(m_trail, true);
        }
    }
    m_lightningFlash = new (std::nothrow) LightningFlashComponent(this);
    if (m_lightningFlash) {
        m_lightningFlash->SetTargets(this, m_pAnim);
        AddComponent(m_lightningFlash, true);
    }
}

void ZovaHawfelBoss::ForEachWallBody(int32 record, void (*fn)(tbPhysicsCharacterBox2D*, void*), void* context) const {
    tbEnv* env = GetEnv();
    tbLevel* level = env ? env->GetLevel() : nullptr;
    const int32 index = m_layers[record].bodyLayer;
    if (!level || index < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    const uint32 count = level->GetLayerBodyCount(index);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i] && tbPhysicsCharacterBox2D::IsCharacter(bodies[i]))
            fn(static_cast<tbPhysicsCharacterBox2D*>(bodies[i]), context);
    }
}

void ZovaHawfelBoss::InitArenaLayers() {
    static const char* const kLayerNames[kArenaLayers] = {"PF_DOOR", "PF_WALL", "throneFront", "throneEggs",
                                                          "throneBack"};
    static const char* const kBodyLayerNames[kWallLayers] = {"no_climb_l", "no_climb_r"};
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    for (int32 i = 0; i < kArenaLayers; ++i) m_layers[i].layer = layers ? layers->GetLayerIndex(kLayerNames[i]) : -1;
    if (!level) return;
    for (int32 i = 0; i < kWallLayers; ++i) {
        ArenaLayer& record = m_layers[i];
        record.bodyLayer = level->FindLayerIndex(kBodyLayerNames[i]);
        if (record.bodyLayer < 0) {
            // A level without the arena's wall bodies is bad data: the walls then close as
            // pictures only.
            static bool s_told = false;
            tbLogOnce(s_told, "ZovaHawfelBoss: the level has no body layer \"%s\"; its walls do not move\n",
                      kBodyLayerNames[i]);
            continue;
        }
        record.category = level->GetLayerCategory(record.bodyLayer);
        struct Read {
            ArenaLayer* record;
            bool fromLeft;
        } read{&record, i == 0};
        ForEachWallBody(
            i,
            [](tbPhysicsCharacterBox2D* body, void* context) {
                const Read& r = *static_cast<Read*>(context);
                r.record->mask = body->GetMaskBits();
                // The left wall's inner edge is its right side, the right wall's its left.
                const f32 x = body->GetPosition().x, half = body->GetHalfExtents().x;
                const f32 edge = r.fromLeft ? x + half : x - half;
                if (!r.record->hasEdge) r.record->restEdge = edge;
                r.record->restEdge =
                    r.fromLeft ? std::max(r.record->restEdge, edge) : std::min(r.record->restEdge, edge);
                r.record->hasEdge = true;
                // The closing walls shove the heroes before them.
                body->m_pusher = 1;
                if (!body->IsInManager()) body->AddToManager();
            },
            &read);
    }
}

void ZovaHawfelBoss::UpdateArenaLayers(f32 dt) {
    m_wallTween.Update(dt);
    const f32 t = m_wallTween.m_value;
    const tbVector3 wall = m_wallFrom + (m_wallTo - m_wallFrom) * t;
    m_layers[0].offset = m_doorOffset + wall;
    m_layers[1].offset = tbVector3(-wall.x, wall.y, 0.0f);
    const tbVector3 throne = m_throneFrom + (m_throneTo - m_throneFrom) * t;
    for (int32 i = kWallLayers; i < kArenaLayers; ++i) m_layers[i].offset = throne;
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < kArenaLayers; ++i) {
        const ArenaLayer& record = m_layers[i];
        if (layers && record.layer >= 0)
            layers->SetLayerOffset(record.layer, record.prevOffset.x, record.prevOffset.y, record.prevOffset.z);
    }
    for (int32 i = 0; i < kWallLayers; ++i) {
        struct Move {
            tbVector3 delta;
            f32 dt;
        } move{m_layers[i].offset - m_layers[i].prevOffset, dt};
        ForEachWallBody(
            i,
            [](tbPhysicsCharacterBox2D* body, void* context) {
                const Move& m = *static_cast<Move*>(context);
                // The level built the wall bodies with a step of 0 and leaves them to the layer's
                // owner: stepped here with his frame, the movement below is carried out.
                body->Update(m.dt);
                if (m.delta == tbVector3()) return;
                if (m.dt != 0.0f) {
                    body->AddMovement(m.delta * (1.0f / m.dt));
                } else {
                    body->SetPosition(body->GetPosition() + m.delta);
                }
            },
            &move);
    }
    for (ArenaLayer& record : m_layers) record.prevOffset = record.offset;
}

ZovaHawfelBoss::~ZovaHawfelBoss() {
    if (s_instance == this) s_instance = nullptr;
    // The level keeps its wall bodies: they go back to where the level put them.
    for (int32 i = 0; i < kWallLayers; ++i) {
        tbVector3 back = m_layers[i].prevOffset * -1.0f;
        ForEachWallBody(
            i,
            [](tbPhysicsCharacterBox2D* body, void* context) {
                body->SetPosition(body->GetPosition() + *static_cast<tbVector3*>(context));
                if (body->IsInManager()) body->RemoveFromManager();
            },
            &back);
    }
    RemoveComponent(&m_deathFlash);
}

bool ZovaHawfelBoss::CanCollideWith(tbPhysicsComponentBox2D* own, tbPhysicsComponentBox2D* other, const tbVector3&) {
    auto* owner = other ? dynamic_cast<tbActor*>(other->GetOwner()) : nullptr;
    if (!owner || owner->GetTypeKey() != ZovaHawfelBlock::kTypeKey) return true;
    auto* boss = own ? dynamic_cast<ZovaHawfelBoss*>(own->GetOwner()) : nullptr;
    auto* body =
        own && tbPhysicsCharacterBox2D::IsCharacter(own) ? static_cast<tbPhysicsCharacterBox2D*>(own) : nullptr;
    if (!boss || !body) return true;
    return !(body->GetVelocity() == tbVector3()) && !(boss->m_flipCooldown > 0.0f);
}

uint32 ZovaHawfelBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x8u) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void ZovaHawfelBoss::SetHoverSpeed(f32 x, f32 y) {
    m_hoverSpeedX = x;
    m_hoverSpeedY = y;
}

void ZovaHawfelBoss::ReachWallStage(int32 stage, f32 hoverSpeedX) {
    m_wallStage = stage;
    m_wallStagePending = true;
    m_state.SetState(kState_BlockMoveIntro);
    SetHoverSpeed(hoverSpeedX, 9.0f);
}

void ZovaHawfelBoss::OnDamaged(const AttackData& attack) {
    const f32 fraction = m_combat.GetHealthFraction();
    m_wasHit = true;
    // One hit may pass several thresholds: the stage lands on the deepest, with one step pending.
    if (fraction < 0.5f && m_wallStage < 1) ReachWallStage(1, 16.0f);
    if (fraction <= 0.3f && m_wallStage < 2) ReachWallStage(2, 14.0f);
    if (fraction <= 0.1f && m_wallStage < 3) ReachWallStage(3, 12.0f);
    if (fraction < 0.75f && m_phase == 0) {
        m_phase = 1;
        m_attackCounter = 0;
        m_phaseChanged = true;
    }
    if (fraction < 0.5f && m_phase == 1) {
        m_phase = 2;
        m_attackCounter = 0;
        m_phaseChanged = true;
    }
    if (fraction <= 0.9f && !m_belowNinety) {
        SetHoverSpeed(18.0f, 9.0f);
        m_idleTime = 1.5f;
        m_attackRepeats = 1;
        m_belowNinety = true;
        m_attackCounter %= 3u;
        m_state.SetState(kState_TeleportOut);
    }
    m_fast = fraction < 0.8f;
    EnemyEntity::OnDamaged(attack);
}

void ZovaHawfelBoss::RequestAttack(int32 attack) {
    m_attackKind = attack;
    switch (attack) {
        case kAttack_Laser: m_state.SetState(kState_LaserShotIntro); break;
        case kAttack_Bombs: m_state.SetState(kState_BombDrop); break;
        case kAttack_Teleport: m_state.SetState(kState_TeleportOut); break;
        case kAttack_BlockMove: m_state.SetState(kState_BlockMoveIntro); break;
        default: m_state.SetState(kState_DashIntro); break;
    }
}

void ZovaHawfelBoss::ChooseNextAttack() {
    m_attackRepeats = 1;
    int32 attack = kAttack_Laser;
    if (m_phase == 0) {
        if (m_belowNinety) {
            m_idleTime = 1.5f;
            SetHoverSpeed(18.0f, 9.0f);
        } else {
            m_idleTime = 2.0f;
            SetHoverSpeed(14.0f, 9.0f);
        }
        m_bandCentreY = m_arenaCentre.y - 4.0f;
        m_bandBelow = m_bandAbove = 2.56f;
        m_hoverMode = 3;
        static constexpr int32 kCycle[4] = {kAttack_Laser, kAttack_Laser, kAttack_Bombs, kAttack_Teleport};
        attack = kCycle[m_attackCounter % (m_belowNinety ? 4u : 3u)];
        if (attack == kAttack_Bombs || (m_attackCounter % (m_belowNinety ? 4u : 3u) == 0 && m_attackCounter > 4))
            m_idleTime = 1.0f;
    } else if (m_phase == 1) {
        m_idleTime = 2.0f;
        SetHoverSpeed(18.0f, 9.0f);
        m_bandCentreY = m_arenaCentre.y + 2.5f;
        m_bandBelow = 2.56f;
        m_bandAbove = 3.56f;
        if (m_phaseChanged) {
            // The phase opens with a block move, then a long dash; the cycle starts after them.
            m_attackCounter = 0;
            if (m_attackKind != kAttack_BlockMove) {
                RequestAttack(kAttack_BlockMove);
                return;
            }
            m_dashTime = tbRandom::Range(5.0f, 6.0f);
            RequestAttack(kAttack_Dash);
            m_phaseChanged = false;
            return;
        }
        static constexpr int32 kCycle[7] = {kAttack_Bombs, kAttack_Bombs,     kAttack_Bombs, kAttack_Teleport,
                                            kAttack_Laser, kAttack_BlockMove, kAttack_Dash};
        attack = kCycle[m_attackCounter % 7u];
        if (attack == kAttack_Bombs) m_idleTime = 1.0f;
        if (attack == kAttack_Dash) m_dashTime = tbRandom::Range(3.0f, 4.0f);
    } else {
        m_idleTime = 2.0f;
        m_hoverMode = 4;
        static constexpr int32 kCycle[6] = {kAttack_Laser, kAttack_Bombs,    kAttack_Laser,
                                            kAttack_Bombs, kAttack_Teleport, kAttack_BlockMove};
        attack = kCycle[m_attackCounter % 6u];
    }
    m_attackCounter += 1;
    RequestAttack(attack);
    m_phaseChanged = false;
}

void ZovaHawfelBoss::SetBodyAttack() {
    AttackDef attack = kZovaHawfelBodyAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZovaHawfelBoss::StartWallStage() {
    if (!m_wallStagePending) return;
    m_wallFrom = m_wallTo;
    m_wallTo = tbVector3(kWallShift[m_wallStage], 0.0f, 0.0f);
    m_wallTween.Start(kZovaHawfelWallCurve, kZovaHawfelWallTime);
    m_wallStagePending = false;
    m_combat.AddHealth(kStageHeal, true);
}

void ZovaHawfelBoss::Play(const char* name, int32 loops, f32 speed) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, true);
}

int32 ZovaHawfelBoss::EnteredFrame() {
    const int32 frame = m_pAnim ? m_pAnim->GetFrame() : -1;
    const bool entered = frame != m_lastFrame;
    m_lastFrame = frame;
    return entered ? frame : -1;
}

tbPhysicsCharacterBox2D* ZovaHawfelBoss::Body() const {
    return m_pBody && tbPhysicsCharacterBox2D::IsCharacter(m_pBody) ? static_cast<tbPhysicsCharacterBox2D*>(m_pBody)
                                                                    : nullptr;
}

void ZovaHawfelBoss::SetBodyVelocity(const tbVector3& v) {
    if (tbPhysicsCharacterBox2D* body = Body()) body->SetVelocity(v);
}

ZovaHawfelBlock* ZovaHawfelBoss::GetBlock(int32 i) const {
    return (i == 0 || i == 1) ? static_cast<ZovaHawfelBlock*>(m_blocks[i].Get()) : nullptr;
}

void ZovaHawfelBoss::PickHoverDirectionX() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body || (m_hoverMode != 3 && m_hoverMode != 4)) return;
    tbVector3 v = body->GetVelocity();
    v.x = ApplyFacing(1.0f);
    body->SetVelocity(v);
}

void ZovaHawfelBoss::PickHoverDirectionY() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body || (m_hoverMode != 3 && m_hoverMode != 4)) return;
    tbVector3 v = body->GetVelocity();
    v.y = (tbRandom::Next() % 2u == 0u) ? -1.0f : 1.0f;
    body->SetVelocity(v);
}

void ZovaHawfelBoss::BounceInRoom() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    auto turn = [&] {
        v.x = -v.x;
        FlipFacing();
        m_flipCooldown = 0.2f;
    };
    if ((body->IsTouchingWallLeft() && v.x < 0.0f) || (body->IsTouchingWallRight() && v.x > 0.0f)) turn();
    if ((body->IsTouchingCeiling() && v.y > 0.0f) || (body->IsOnGround() && v.y < 0.0f)) v.y = -v.y;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        const tbVector3& p = GetPosition();
        if ((camera->IsAboveView(p.y, -1.0f, 1.0f, false) && v.y > 0.0f) ||
            (camera->IsBelowView(p.y, -1.0f, 1.0f, false) && v.y < 0.0f))
            v.y = -v.y;
        if ((camera->IsRightOfView(p.x, -1.0f, 1.0f, false) && v.x > 0.0f) ||
            (camera->IsLeftOfView(p.x, -1.0f, 1.0f, false) && v.x < 0.0f))
            turn();
    }
    // The camera room stays as wide as the hall while the walls close in: their inner edges
    // bound him too, or he hovers into a wall and its crush check kills him with health left.
    f32 left = 0.0f, right = 0.0f;
    if (GetWallInnerEdges(&left, &right)) {
        const f32 x = GetPosition().x, half = body->GetHalfExtents().x;
        if ((x + half >= right && v.x > 0.0f) || (x - half <= left && v.x < 0.0f)) turn();
    }
    body->SetVelocity(v);
}

bool ZovaHawfelBoss::GetWallInnerEdges(f32* left, f32* right) const {
    const ArenaLayer& l = m_layers[0];
    const ArenaLayer& r = m_layers[1];
    if (!l.hasEdge || !r.hasEdge) return false;
    *left = l.restEdge + l.prevOffset.x;
    *right = r.restEdge + r.prevOffset.x;
    return *left < *right;
}

void ZovaHawfelBoss::UpdateMoveAnim() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body || !m_pAnim) return;
    const f32 dx = body->GetStepDisplacement().x;
    if (!(std::fabs(dx) > 0.1f)) return;
    const bool forward = (dx < 0.0f) == IsFacingLeft();
    const char* name = forward ? "moveForward" : "moveBack";
    if (m_pAnim->IsPlaying("idle") || m_pAnim->IsPlaying("moveForward") || m_pAnim->IsPlaying("moveBack")) {
        if (!m_pAnim->IsPlaying(name)) m_pAnim->PlaySequence(name, -1, 1.0f, false);
    }
}

void ZovaHawfelBoss::UpdateHover() {
    FaceTarget(0.0f);
    if (m_hoverReset || m_hoverMode != m_hoverModeLast) {
        PickHoverDirectionX();
        PickHoverDirectionY();
        m_hoverReset = false;
    }
    f32 factor = m_speedFactor;
    if (m_fast && GetHurtFlashTime() > 0.0f) factor *= 1.5f;
    tbPhysicsCharacterBox2D* body = Body();
    if (body && (m_hoverMode == 3 || m_hoverMode == 4)) {
        BounceInRoom();
        if (m_hoverMode == 3 && (body->IsTouchingCeiling() || body->IsOnGround())) PickHoverDirectionY();
        if (body->GetVelocity() == tbVector3()) {
            PickHoverDirectionX();
            PickHoverDirectionY();
        }
        tbVector3 v = body->GetVelocity();
        v.x = (v.x < 0.0f ? -1.0f : 1.0f) * m_hoverSpeedX * factor;
        v.y = (v.y < 0.0f ? -1.0f : 1.0f) * m_hoverSpeedY * factor;
        if (m_hoverMode == 3) {
            const f32 y = GetPosition().y;
            if ((y >= m_bandCentreY + m_bandAbove && v.y > 0.0f) || (y <= m_bandCentreY - m_bandBelow && v.y < 0.0f))
                v.y = -v.y;
        }
        body->SetVelocity(v);
    }
    FaceTarget(0.0f);
    UpdateMoveAnim();
    m_hoverModeLast = m_hoverMode;
}

void ZovaHawfelBoss::UpdateBlocks() {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (!GetBlock(0) && !GetBlock(1)) {
        PlaySound(159);
        PlaySound(162);
        if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(7.0f, 0.8f);
        for (int32 i = 0; i < 2; ++i) {
            const tbVector3 at(m_arenaCentre.x, m_arenaCentre.y + (i == 0 ? -12.8f : 12.8f), m_arenaCentre.z);
            auto* block = new (std::nothrow) ZovaHawfelBlock(env, at, i);
            if (!block) continue;
            block->RiseIn();
            env->AddActor(block);
            m_blocks[i].Set(block);
        }
    }
    ZovaHawfelBlock* a = GetBlock(0);
    ZovaHawfelBlock* b = GetBlock(1);
    if (m_blocksStarted || !a || !b || !a->IsReady() || !b->IsReady()) return;
    m_blocksStarted = true;
    const uint32 turns = tbRandom::Next() % 3u;
    for (uint32 i = 0; i < turns; ++i) {
        a->ReverseDirection();
        b->ReverseDirection();
    }
    const f32 duration = f32(f64(tbRandom::Next()) / 2147483647.0 * 5.0 + 10.0);
    PlaySound(159);
    PlaySound(162);
    if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(5.0f, 0.5f);
    a->StartRun(duration, kBlockSpeed);
    b->StartRun(duration, kBlockSpeed);
}

void ZovaHawfelBoss::FireLaser() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 f = ApplyFacing(1.0f);
    const f32 speed = kLaserSpeed;
    ZovaHawfelLaser::Def def;
    def.origin = GetPosition() + tbVector3(1.1f * f, 1.0f, 0.0f);
    def.dir = tbVector3(f, 0.0f, 0.0f);
    def.offset = tbVector3();
    def.speed = speed;
    auto* laser = new (std::nothrow) ZovaHawfelLaser(env, def);
    if (laser) env->AddActor(laser);
}

void ZovaHawfelBoss::DropBomb() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 at = GetPosition();
    if (m_pAnim) at += m_pAnim->GetOffset() + m_pAnim->GetNodePosition("bomb");
    auto* bomb = new (std::nothrow) ZovaHawfelBomb(env, nullptr, at);
    if (!bomb) return;
    bomb->SetVelocity(tbVector3(10.0f * ApplyFacing(1.0f), 5.0f, 0.0f));
    bomb->Arm();
    env->AddActor(bomb);
}

void ZovaHawfelBoss::FinishRepeat(int32 again) {
    m_attackRepeats -= 1;
    m_state.SetState(m_attackRepeats > 0 ? again : kState_Idle);
}

void ZovaHawfelBoss::AimTeleport() {
    m_flyFrom = GetPosition();
    m_flyTo = m_flyFrom;
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    // Across the camera from the hero, inside the walls as far as they have closed.
    const f32 d = 12.8f - (m_wallFrom.x + (m_wallTo.x - m_wallFrom.x) * m_wallTween.m_value);
    tbVector3 hero = m_flyFrom;
    gkEnvPlayer* target = GetTarget();
    if (tbActor* actor = target ? target->GetActor() : nullptr) hero = actor->GetPosition();
    const tbVector3& c = camera->GetPosition();
    f32 x = c.x > hero.x ? c.x + d : c.x - d;
    if (std::fabs(x - m_flyFrom.x) < 9.6f) x = c.x < hero.x ? c.x + d : c.x - d;
    m_flyTo.x = x;
    m_flyTo.y = hero.y >= c.y - 1.6f ? c.y - 4.0f : c.y + 4.0f;
    TurnToward(m_flyTo.x - m_flyFrom.x);
    FlipFacing();
}

void ZovaHawfelBoss::LeaveBouncer() {
    tbEnv* env = GetEnv();
    if (!env || env->CountActorsByType(AngleBouncer::kTypeKey) >= kMaxBouncers) return;
    tbVector3 at = GetPosition();
    at.y += 1.44f;
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        tbShape view;
        camera->GetViewBounds(view);
        at.y = std::fmin(at.y, camera->GetPosition().y + view.GetHalfExtentsRef().y - 6.4f - 0.5f);
    }
    const tbVector3& scale = GetTransform().GetScale();
    auto* bouncer = new (std::nothrow) AngleBouncer(env, nullptr, at, tbVector3(-scale.x, scale.y, scale.z), true);
    if (!bouncer) return;
    bouncer->SetCullMode(kCull_Never);
    env->AddActor(bouncer);
}

void ZovaHawfelBoss::StartDash() {
    Play("dash", -1);
    PlaySound(722);
    m_dashDir = tbVector3(ApplyFacing(1.0f), (tbRandom::Next() % 2u == 0u) ? -1.0f : 1.0f, 0.0f);
    tbVector3::Normalize(m_dashDir, m_dashDir);
    m_dashSpeed = tbRandom::Range(30.0f, 31.0f);
    m_dashBounced = false;
}

void ZovaHawfelBoss::UpdateDash() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body || !m_pAnim) return;
    const tbVector3 v = body->GetVelocity();
    if ((body->IsTouchingWallLeft() && v.x < 0.0f) || (body->IsTouchingWallRight() && v.x > 0.0f)) {
        m_dashDir.x = -m_dashDir.x;
        tbVector3::Normalize(m_dashDir, m_dashDir);
        m_dashSpeed = tbRandom::Range(30.0f, 31.0f);
        m_pAnim->PlaySequence("dashOutro", 1, 2.0f, true);
        m_dashBounced = true;
    }
    if ((body->IsTouchingCeiling() && v.y > 0.0f) || (body->IsOnGround() && v.y < 0.0f)) {
        m_dashDir.y = -m_dashDir.y;
        tbVector3::Normalize(m_dashDir, m_dashDir);
        m_dashSpeed = tbRandom::Range(30.0f, 31.0f);
        m_pAnim->PlaySequence("dashOutro", 1, 1.0f, true);
    }
    if (m_pAnim->IsPlaying("dashOutro")) {
        // The bounce pause: still until the sequence is through, then the dash goes on.
        body->SetVelocity(tbVector3());
        if (!AnimEnded()) return;
        m_pAnim->PlaySequence("dash", -1, 1.0f, true);
        PlaySoundPitched(722, tbRandom::Range(0.65f, 0.8f), tbRandom::Range(-0.05f, 0.05f));
    }
    body->SetVelocity(m_dashDir * m_dashSpeed);
    if (m_dashBounced) {
        FlipFacing();
        m_dashBounced = false;
    }
    if (m_dashDir.y < 0.0f) {
        const bool left = IsFacingLeft();
        m_pAnim->SetAngle(left ? kHalfPi : -kHalfPi);
        m_pAnim->SetOffset(m_baseAnimOffset + tbVector3(left ? 2.8f : -2.8f, 2.5f, 0.0f));
    } else {
        m_pAnim->SetAngle(0.0f);
        m_pAnim->SetOffset(m_baseAnimOffset);
    }
}

bool ZovaHawfelBoss::IsSceneState(int32 state) {
    return state == kState_Death || (state >= kState_Dormant && state <= kState_FightStart) ||
           (state >= kState_Defeated && state <= kState_LevelEnd);
}

void ZovaHawfelBoss::OnEnterState() {
    m_speedFactor = 1.0f;
    if (m_pAnim) m_pAnim->SetOffset(m_baseAnimOffset);
    SetBodyAttack();
    m_lastFrame = m_pAnim ? m_pAnim->GetFrame() : -1;
    if (IsSceneState(m_state.GetState())) {
        EnterScene(m_state.GetState());
        m_lastFrame = m_pAnim ? m_pAnim->GetFrame() : -1;
        return;
    }
    switch (m_state.GetState()) {
        case kState_Idle:
            Play("idle", -1);
            UpdateMoveAnim();
            m_combat.SetDefenseMask(2);
            return;
        case kState_BlockMoveIntro:
            Play("blockMoveIntro", 1);
            m_blocksStarted = false;
            SetBodyVelocity(tbVector3());
            m_blockMoveHits = 0;
            break;
        case kState_BlockMoveIdle:
            Play("blockMoveIdle", -1);
            StartWallStage();
            break;
        case kState_BlockMoveOutro: Play("blockMoveOutro", 1); break;
        case kState_LaserShotIntro:
            Play("laserShotIntro", 1);
            SetBodyVelocity(tbVector3());
            FaceTarget(0.0f);
            break;
        case kState_LaserShotHold:
            Play("laserShotHold", -1);
            FireLaser();
            break;
        case kState_LaserRecover: Play("idle", -1); break;
        case kState_BombDrop:
            Play("bombDrop", 1, 0.8f);
            m_speedFactor = 0.75f;
            break;
        case kState_BombDropEnd: m_speedFactor = 0.75f; break;
        case kState_BombRecover: Play("idle", -1); break;
        case kState_TeleportOut:
            Play("teleportOut", 1);
            PlaySound(719);
            SetBodyVelocity(tbVector3());
            break;
        case kState_Teleport:
            if (m_pAnim) m_pAnim->SetVisible(false);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            PlaySound(108);
            m_tweenX.Start(1, 0.8f);
            m_tweenY.Start(1, 1.0f);
            SetBodyVelocity(tbVector3());
            if (m_trail) {
                m_trail->PlayAnim("teleport");
                m_trail->SetCopyCount(3);
                m_trail->SetCopyFrames(false);
                if (PaletteManager::Exists())
                    m_trail->SetPalette(PaletteManager::GetInstance()->GetPalette(kTrailPalette, true));
            }
            AimTeleport();
            break;
        case kState_TeleportIn:
            Play("teleportIn", 1);
            PlaySound(211);
            break;
        case kState_DashIntro:
            Play("dashIntro", 1);
            FaceTarget(0.0f);
            m_animShake.SetMagnitude(40.0f);
            m_animShake.SetDuration(0.6f);
            SetBodyVelocity(tbVector3());
            break;
        case kState_Dash: StartDash(); break;
        case kState_DashOutro: Play("dashOutro", 1); break;
        default: EnemyEntity::OnEnterState(); return;
    }
    m_lastFrame = m_pAnim ? m_pAnim->GetFrame() : -1;
}

void ZovaHawfelBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_flipCooldown > 0.0f) m_flipCooldown -= dt;
    ZovaHawfelPalette::Cycle(m_pAnim, kPalette, true, 4.0f, 0.8f, dt);
    if (m_audienceActive) UpdateAudience(kAudience_Hide);
    const int32 state = m_state.GetState();
    if (IsSceneState(state)) {
        UpdateScene(state, t, dt);
    } else {
        UpdateFightState(state, t, dt);
    }
    UpdateArenaLayers(dt);
    m_wasHit = false;
}

void ZovaHawfelBoss::UpdateFightState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Idle:
            UpdateHover();
            if (t > m_idleTime) ChooseNextAttack();
            break;
        case kState_BlockMoveIntro:
        case kState_BlockMoveIdle:
        case kState_BlockMoveOutro: UpdateBlockMove(state, t); break;
        case kState_LaserShotIntro:
        case kState_LaserShotHold:
        case kState_LaserRecover: UpdateLaserShot(state, t); break;
        case kState_BombDrop:
        case kState_BombDropEnd:
        case kState_BombRecover: UpdateBombDrop(state, t); break;
        case kState_TeleportOut:
        case kState_Teleport:
        case kState_TeleportIn: UpdateTeleport(state, t, dt); break;
        case kState_DashIntro:
        case kState_Dash:
        case kState_DashOutro: UpdateDashAttack(state, t, dt); break;
        case 9:
            EnemyEntity::UpdateState();
            FaceTarget(0.0f);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void ZovaHawfelBoss::UpdateBlockMove(int32 state, f32 t) {
    switch (state) {
        case kState_BlockMoveIntro:
            if (m_pAnim && m_pAnim->GetFrame() >= kZovaHawfelBlocksFrame) UpdateBlocks();
            if (m_wasHit) ++m_blockMoveHits;
            if (AnimEnded()) m_state.SetState(kState_BlockMoveIdle);
            break;
        case kState_BlockMoveIdle:
            if (m_wasHit) ++m_blockMoveHits;
            UpdateBlocks();
            if (t > kZovaHawfelBlockMoveTime || (m_blockMoveHits >= kZovaHawfelBlockMoveHits && m_blocksStarted))
                m_state.SetState(kState_BlockMoveOutro);
            break;
        default:
            UpdateBlocks();
            if (AnimEnded()) FinishRepeat(kState_BlockMoveIntro);
            break;
    }
}

void ZovaHawfelBoss::UpdateLaserShot(int32 state, f32 t) {
    switch (state) {
        case kState_LaserShotIntro:
            if (AnimEnded()) m_state.SetState(kState_LaserShotHold);
            break;
        case kState_LaserShotHold:
            if (t > kZovaHawfelLaserHoldTime) m_state.SetState(kState_LaserRecover);
            break;
        default:
            if (t > kZovaHawfelLaserRecoverTime) FinishRepeat(kState_LaserShotIntro);
            break;
    }
}

void ZovaHawfelBoss::UpdateBombDrop(int32 state, f32 t) {
    UpdateHover();
    switch (state) {
        case kState_BombDrop:
            if (EnteredFrame() == kZovaHawfelBombFrame) {
                DropBomb();
                m_state.SetState(kState_BombDropEnd);
            }
            break;
        case kState_BombDropEnd:
            if (AnimEnded()) m_state.SetState(kState_BombRecover);
            break;
        default:
            if (t > kZovaHawfelBombRecoverTime) FinishRepeat(kState_BombDrop);
            break;
    }
}

void ZovaHawfelBoss::UpdateTeleport(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_TeleportOut:
            if (EnteredFrame() == kZovaHawfelLeaveBouncerFrame) LeaveBouncer();
            if (AnimEnded()) m_state.SetState(kState_Teleport);
            break;
        case kState_Teleport:
            if (m_trail && m_state.PassedTime(kZovaHawfelTrailOnTime)) m_trail->SetEnabled(true);
            if (m_trail && m_state.PassedTime(kZovaHawfelTrailFadeTime)) m_trail->StartTimer(kTrailOffTime);
            StepTweenMove(dt);
            if (t > kZovaHawfelTeleportTime) m_state.SetState(kState_TeleportIn);
            break;
        default:
            if (!AnimEnded()) break;
            m_attackRepeats -= 1;
            if (m_attackRepeats > 0) {
                m_state.SetState(kState_TeleportOut);
            } else if (m_pAnim && m_pAnim->IsPlaying("laugh")) {
                m_state.SetState(kState_Idle);
            } else {
                PlaySound(kZovaHawfelSound_Laugh);
                Play("laugh", kZovaHawfelLaughLoops);
            }
            break;
    }
}

void ZovaHawfelBoss::UpdateDashAttack(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_DashIntro:
            m_animShake.Update(dt);
            if (m_pAnim) {
                const tbVector3& o = m_animShake.GetOffset();
                m_pAnim->SetOffset(m_baseAnimOffset + tbVector3(o.x, o.y, 0.0f) * kZovaHawfelDashShakeScale);
            }
            if (!(m_animShake.GetTimeLeft() > 0.0f)) m_state.SetState(kState_Dash);
            break;
        case kState_Dash:
            UpdateDash();
            if (t > m_dashTime) m_state.SetState(kState_DashOutro);
            break;
        default:
            if (AnimEnded()) FinishRepeat(kState_DashIntro);
            break;
    }
}

void ZovaHawfelBoss::OnExitState() {
    switch (m_state.GetState()) {
        case kState_Teleport:
            if (m_pAnim) m_pAnim->SetVisible(true);
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(2);
            if (m_trail) m_trail->StartTimer(kTrailOffTime);
            return;
        case kState_Dash:
            if (m_pAnim) {
                m_pAnim->SetOffset(m_baseAnimOffset);
                m_pAnim->SetAngle(0.0f);
            }
            return;
        case kState_BombDrop:
        case kState_BombDropEnd: m_speedFactor = 1.0f; return;
        default: EnemyEntity::OnExitState(); return;
    }
}
