// The alchemist boss's arena bodies, the lid over his room, and the shafts that sink while he
// fights in the king's campaign and in the hesmalin's tower: the camera goes down in short
// steps, faster as his health falls and as fewer blocks stay in view, and his walls go with it.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "framework/LevelLayerBodies.h"
#include "objects/DevoveBlockManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

constexpr uint32 kDevoveShaftWallCategory = 1, kDevoveShaftKingWallCategory = 0x80001;
constexpr uint32 kDevoveShaftLidCategory = 1, kDevoveShaftLidMask = 0xffff;
constexpr f32 kDevoveShaftTile = 1.6f;
constexpr f32 kDevoveShaftFloorDrop = 12.8f;
constexpr f32 kDevoveShaftFloorReach = 1000.0f;
constexpr f32 kDevoveShaftStep = 0.2f, kDevoveShaftPause = 0.5f;
constexpr f32 kDevoveShaftEarly = 8.0f;
/// The scientist's dirt: past this many the king's shaft holds still.
constexpr int32 kDevoveShaftDirtType = 162;
constexpr int32 kDevoveShaftMostDirt = 85;
constexpr uint32 kDevoveShaftSilhouette = 0xff000000u, kDevoveShaftWhite = 0xffffffffu;

tbGameCamera* DevoveShaftCamera(tbEnv* env) { return env ? env->GetGameCamera() : nullptr; }

}  // namespace

f32 RidizoZedoveBoss::SinkSpeed(f32 fightTime, f32 healthFraction, int32 visibleBlocks, f32 blockDivisor) {
    if (fightTime < kDevoveShaftEarly) return (1.0f - healthFraction) * 0.5f + 0.5f;
    f32 share = 1.0f - (f32(visibleBlocks) - 80.0f) / blockDivisor;
    share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
    return share * 1.25f + 0.25f;
}

void RidizoZedoveBoss::CreateArenaBodies(int32 sides, f32 xOffset, f32 halfHeight, f32 depth) {
    tbEnv* env = GetEnv();
    tbGameCamera* camera = DevoveShaftCamera(env);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (!camera || !world) return;
    const tbShape& b = camera->GetBoundsOverride();
    const f32 w = depth + kDevoveShaftTile, o = xOffset * kDevoveShaftTile;
    const uint32 wallCategory = IsKing() ? kDevoveShaftKingWallCategory : kDevoveShaftWallCategory;
    auto box = [&](int32 index, f32 x0, f32 y0, f32 x1, f32 y1, bool character) {
        if (m_arenaWalls[index]) return;
        const tbVector3 half((x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 1.0f);
        tbPhysicsComponentBox2D* body = nullptr;
        if (character) {
            // A character's position is the bottom centre of its box.
            tbPhysicsCharacterBox2D* floor = tbPhysicsUtils::CreateCharacterBody(
                world, nullptr, tbCharacterBodyDef(tbVector3((x0 + x1) * 0.5f, y0, 0.0f), half).PlaceBody());
            if (floor) floor->SetCollisionFilter(kDevoveShaftWallCategory, 0);
            body = floor;
        } else {
            body = tbPhysicsUtils::CreateBoxBody(world, nullptr,
                                                 tbBoxBodyDef(tbVector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f), half)
                                                     .Filter(wallCategory, 0)
                                                     .Static());
        }
        if (!body) return;
        AddComponent(body, true);
        m_arenaWalls[index] = body;
    };
    const f32 minX = b.GetMin().x + o, maxX = b.GetMax().x + o, minY = b.GetMin().y, maxY = b.GetMax().y;
    if (sides & kArena_Left) box(0, minX - w, minY - halfHeight, minX, maxY + halfHeight, false);
    if (sides & kArena_Right) box(1, maxX, minY - halfHeight, maxX + w, maxY + halfHeight, false);
    if (sides & kArena_Floor) {
        box(2, minX - kDevoveShaftFloorReach, minY - w - halfHeight - kDevoveShaftFloorDrop,
            maxX + kDevoveShaftFloorReach, minY + halfHeight - kDevoveShaftFloorDrop, true);
    }
}

void RidizoZedoveBoss::AddLevelLid() {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (m_levelLid || !world) return;
    const f32 x0 = m_room.GetMin().x - 16.0f, x1 = m_room.GetMin().x + 19.2f;
    const f32 y0 = m_room.GetMax().y + 9.6f, y1 = m_room.GetMax().y + 2000.0f;
    m_levelLid = tbPhysicsUtils::CreateBoxBody(world, nullptr,
                                               tbBoxBodyDef(tbVector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f),
                                                            tbVector3((x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 1.0f))
                                                   .Filter(kDevoveShaftLidCategory, kDevoveShaftLidMask)
                                                   .Static());
    if (m_levelLid) AddComponent(m_levelLid, true);
}

void RidizoZedoveBoss::SilenceNoBounceLayer() {
    tbEnv* env = GetEnv();
    LevelLayerBodies::SilenceLayer(env ? env->GetLevel() : nullptr, "no_bounce");
}

void RidizoZedoveBoss::MoveShaft(f32 dy) {
    tbGameCamera* camera = DevoveShaftCamera(GetEnv());
    if (!camera) return;
    camera->SetPosition(camera->GetPosition() - tbVector3(0.0f, dy, 0.0f));
    camera->SetDesiredPosition(camera->GetDesiredPosition() - tbVector3(0.0f, dy, 0.0f));
    if (IsKing()) {
        tbShape bounds = camera->GetBoundsOverride();
        bounds.GetCenterRef().y -= dy;
        camera->SetBoundsOverride(bounds);
    }
    for (tbPhysicsComponentBox2D* body : m_arenaWalls) {
        if (body) body->SetPosition(body->GetPosition() - tbVector3(0.0f, dy, 0.0f));
    }
}

void RidizoZedoveBoss::UpdateSinkingCamera(f32 dt) {
    const bool tower = m_variant == kVariant_Hesmalin;
    const bool kingShaft = m_variant == kVariant_Level && IsKing();
    if (!m_fightActive || (!tower && !kingShaft)) return;
    if (kingShaft) {
        if (m_partnerPending) return;
        tbActor* dirt[kDevoveShaftMostDirt + 1];
        tbEnv* env = GetEnv();
        if (env && env->FindActorsByType(kDevoveShaftMostDirt + 1, dirt, kDevoveShaftDirtType) > kDevoveShaftMostDirt)
            return;
    }
    // The tower's black figure shows white only while a hit flashes on him.
    if (tower && m_silhouette && m_pAnim)
        m_pAnim->GetRenderObject().m_tint = GetHurtFlashTime() > 0.0f ? kDevoveShaftWhite : kDevoveShaftSilhouette;
    if (m_sinkDelay > 0.0f) {
        m_sinkDelay -= dt;
        // Counted out (to 0 or past it), the next step of the sinking starts.
        if (m_sinkDelay <= 0.0f) {
            m_sinkDelay = -1.0f;
            m_sinkTween.m_begin = 0.0f;
            m_sinkTween.m_change = 1.0f;
            m_sinkTween.Start(kTweenCurve_InOutQuad, kDevoveShaftStep);
        }
        return;
    }
    m_sinkTween.Update(dt);
    if (m_sinkTween.IsDone()) m_sinkDelay = kDevoveShaftPause;
    const f32 clock = tower ? m_lifeTime : m_fightTime;
    const int32 visible = m_blockGrid ? m_blockGrid->GetVisibleBlocks() : 0;
    MoveShaft(SinkSpeed(clock, HealthFraction(), visible, kingShaft ? 70.0f : 80.0f) * dt);
}
