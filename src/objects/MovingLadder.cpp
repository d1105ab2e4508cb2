#include "objects/MovingLadder.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnimSeq.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kLadderTileSize = 1.6f;
constexpr f32 kLadderHalfTile = 0.8f;
constexpr f32 kLadderDepth = 3.0f;
constexpr f32 kLadderBodyMargin = 0.0005f;
constexpr uint32 kLadderFollowFlags = 5;
/// The blink shows the tiles for the first half of every fifteenth of a second.
constexpr f32 kLadderBlinkPeriod = 1.0f / 15.0f;
constexpr f32 kLadderBlinkShown = 1.0f / 30.0f;
/// The climbable ladder's body lets bodies pass from above and below.
constexpr uint32 kLadderPassFlags = 0x300000;

bool LadderHasKey(const tbSpawnPoint* point, const char* key) { return point && point->HasProperty(key); }

}  // namespace

bool MovingLadder::IsBlinkVisible(f32 time) { return std::fmod(time, kLadderBlinkPeriod) <= kLadderBlinkShown; }

MovingLadder::MovingLadder(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                           f32 spawnValue)
    : tbActor(env, spawnPoint), m_lightning(this), m_spawnValue(spawnValue) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    if (extents.y < 0.0f) GetTransform().SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    const tbVector3 half(std::fabs(extents.x * 0.05f), std::fabs(extents.y * 0.05f), 0.0f);

    if (LadderHasKey(spawnPoint, "HALFTILE")) m_offsetX = false;
    m_isLadderArt = !LadderHasKey(spawnPoint, "STD");
    if (LadderHasKey(spawnPoint, "CONVEYOR")) {
        m_conveyorSpeed = kConveyorSpeed;
        if (spawnPoint->HasProperty("SPEED")) m_conveyorSpeed = spawnPoint->GetPropertyFloat("SPEED", kConveyorSpeed);
        const char* way = spawnPoint->GetProperty("CONVEYOR");
        if (way && std::strcmp(way, "DOWN") == 0) m_conveyorSpeed = -m_conveyorSpeed;
    }
    if (LadderHasKey(spawnPoint, "WAIT_FOR_PLAYER")) m_waiting = m_waitsForPlayer = true;

    m_tiles = new TiledRectAnimSeq();
    TiledRectAnimSeq& t = *m_tiles;
    const char* body = m_conveyorSpeed == 0.0f && m_isLadderArt ? "ladder" : "up";
    const char* top = m_isLadderArt ? "ladderTop" : "up";
    t.m_anbPath = m_isLadderArt ? kLadderBundle : kConveyorBundle;
    t.m_centerAnim = t.m_cornerAnim = t.m_barAnim = body;
    t.m_bottomLeftAnim = t.m_bottomRightAnim = t.m_leftAnim = t.m_rightAnim = t.m_bottomAnim = body;
    t.m_columnMiddleAnim = t.m_columnBottomAnim = body;
    t.m_topLeftAnim = t.m_topRightAnim = t.m_topAnim = t.m_columnTopAnim = top;
    t.SetRenderPass(&passWorld);
    // One row more than the box: the top cap stands above it.
    t.Build(int32(2.0f * half.x / kLadderTileSize), int32(2.0f * half.y / kLadderTileSize + kLadderTileSize), true);
    t.AttachTo(&GetTransform(), kLadderFollowFlags);
    t.SetPosition(-half.x, half.y, kLadderDepth);
    t.SetVisible(true);
    if (!m_isLadderArt && t.GetTile(0)) t.GetTile(0)->SetVisible(false);
    for (int32 i = 1; i < t.GetTileCount(); ++i) t.GetTile(i)->SetSpeed(m_conveyorSpeed * kRungSpeedFactor);

    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbVector3 bodyHalf(half.x + kLadderBodyMargin, half.y + kLadderBodyMargin, 0.0f);
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position - tbVector3(0.0f, bodyHalf.y, 0.0f), bodyHalf));
    }
    SetPosition(position);
    if (m_body) {
        m_body->m_acceleration = tbVector3();
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_body, true);
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(Category(), 0);
        m_body->SetContactListener(this);
        if (m_isLadderArt) m_body->SetCollisionFlags(kLadderPassFlags, 0);
    }
    AddComponent(m_tiles, true);

    EntitySplineParams params;
    // The ladder's path runs along its top: half its height down, never the half tile.
    params.m_offset = tbVector3(m_offsetX ? kLadderHalfTile : 0.0f, m_offsetY ? -kLadderHalfTile : -half.y, 0.0f);
    m_pathMover = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_pathMover) AddComponent(m_pathMover, true);
    const tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr;
    m_stopsAtEnd = mover && mover->GetParams().m_mode == tbSplineComponent::kMode_Stop;
    m_lightning.SetTiledSeqTarget(this, m_tiles);
    AddComponent(&m_lightning, false);
    m_lightning.SetEnabled(!LadderHasKey(spawnPoint, "IGNORELIGHTNING"));
    AddComponent(&m_sound, false);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_startPosition = GetPosition();
}

MovingLadder::~MovingLadder() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_sound);
    m_shake.GetNode().Unlink();
}

bool MovingLadder::AreTilesVisible() const {
    const tbAnimComponent* tile = m_tiles ? m_tiles->GetTile(m_tiles->GetTileCount() - 1) : nullptr;
    return tile && tile->IsVisible();
}

void MovingLadder::SetTilesVisible(bool visible) {
    if (!m_tiles) return;
    m_tiles->SetVisible(visible);
    // The conveyor ladder never shows its first tile.
    if (!m_isLadderArt && m_tiles->GetTile(0)) m_tiles->GetTile(0)->SetVisible(false);
}

bool MovingLadder::IsOffScreen() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !m_body) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 c = view.GetCenterRef();
    const tbVector3 h = view.GetHalfExtentsRef() + tbVector3(kOffScreenMargin, kOffScreenMargin, 0.0f);
    const tbVector3 p = m_body->GetPosition();
    const tbVector3 b = m_body->GetHalfExtents();
    const bool overlapX = std::fabs(p.x - c.x) <= h.x + b.x;
    const bool overlapY = std::fabs(p.y - c.y) <= h.y + b.y;
    return !(overlapX && overlapY);
}

void MovingLadder::OnPlayerGrab() {
    if (m_waiting && m_grabShakeTime <= 0.0f) {
        m_grabShakeTime = kGrabShakeSeconds;
        m_shake.SetMagnitude(kShakeMagnitude);
        m_shake.SetDuration(kGrabShakeSeconds);
        for (int32 event : kGrabSounds) LevelObjectUtil::PlaySound(&m_sound, event);
    }
    tbEnv* env = GetEnv();
    if (!env || GetParent() != env->GetRootActor()) return;
    const bool pending = env->IsInActorWalk() && m_updatedFrame != env->GetFrameCounter();
    env->RemoveActor(this);
    env->AddActor(this, true);
    // The screen's walk would not come back to the front this frame: a ladder it had not
    // reached yet takes its update now, one that had updated already keeps its one.
    if (pending) Update(env->GetDeltaTime());
}

void MovingLadder::Vanish() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        auto* player = dynamic_cast<Player*>(PlayerUtil::GetPlayerEntity(i));
        if (player && m_body && player->GetLadder() == m_body) player->SetLadder(nullptr);
    }
    SetTilesVisible(false);
    m_vanishTime = 0.0f;
    m_waiting = m_waitsForPlayer;
    if (tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr) {
        mover->JumpToStart();
        mover->SetPaused(false);
        m_pathMover->Update(0.0f);
    }
    if (m_body) m_body->SetPosition(GetPosition());
    m_blinkTime = kRespawnBlink;
    if (m_body) m_body->SetCollisionFilter(0, 0);
}

void MovingLadder::Update(float dt) {
    if (GetEnv()) m_updatedFrame = GetEnv()->GetFrameCounter();
    tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr;
    if (m_waiting && mover) mover->SetPaused(true);

    if (m_grabShakeTime > 0.0f) {
        m_shake.Update(dt);
        m_grabShakeTime -= dt;
        const tbVector3 wobble = m_shake.GetOffset() * kShakeScale;
        SetPosition(GetPosition() + (wobble - m_shakeOffset));
        if (m_body) m_body->SetPosition(GetPosition());
        m_shakeOffset = wobble;
        SetTilesVisible(true);
        m_blinkTime = 0.0f;
        if (m_grabShakeTime <= 0.0f) {
            SetPosition(GetPosition() - m_shakeOffset);
            if (m_body) m_body->SetPosition(GetPosition());
            m_shakeOffset = tbVector3();
            if (mover) mover->SetPaused(false);
            m_waiting = false;
            m_grabShakeTime = 0.0f;
        }
    }

    if (m_blinkTime > 0.0f) {
        if (m_blinkTime < kSolidAgainBelow && m_body) m_body->SetCollisionFilter(Category(), 0);
        SetTilesVisible(IsBlinkVisible(m_blinkTime));
        m_blinkTime -= dt;
        if (m_blinkTime <= 0.0f) {
            m_blinkTime = 0.0f;
            if (m_body) m_body->SetCollisionFilter(Category(), 0);
            SetTilesVisible(true);
        }
    }

    if (m_stopsAtEnd && mover) {
        if (mover->GetState() == tbSplineComponent::kState_Stopped) {
            m_vanishTime += dt;
        } else if (!mover->IsPaused() && IsOffScreen()) {
            m_vanishTime += kOffScreenRate * dt;
        } else {
            if (m_vanishTime > 0.0f && m_blinkTime <= 0.0f) SetTilesVisible(true);
            m_vanishTime = 0.0f;
        }
        if (m_vanishTime >= kVanishAt) {
            Vanish();
        } else if (m_vanishTime >= kBlinkFrom) {
            SetTilesVisible(IsBlinkVisible(m_vanishTime));
        }
    }

    tbActor::Update(dt);
}
