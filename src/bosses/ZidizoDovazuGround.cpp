#include "bosses/ZidizoDovazuGround.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbTransformComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr uint32 kPumbisGroundCategory = 4;
constexpr int32 kGroundMissiles = 32;
constexpr int32 kGroundCrumbleEffect = 3;
constexpr int32 kGroundSoundCrumble = 199;  // EFFECT_EXPLODE_SMALL
constexpr f32 kGroundTileFall = 0.1f, kGroundDebrisFall = -1.5f;
}  // namespace

ZidizoDovazuGround::ZidizoDovazuGround(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                       const tbVector3& size, const tbTransformComponent* machine)
    : tbActor(env, spawnPoint), m_lightning(this), m_state(this), m_machine(machine) {
    const bool king = g_saveSlot.uPlayerType == kPlayerType_Zova;
    m_hiddenRows = king ? 4 : 3;
    int32 columns = int32(size.x);
    int32 rows = int32(size.y) + m_hiddenRows;
    // The tile arrays hold 12 x 12: a larger block is cut down to them, never written past.
    if (columns < 1 || columns > kMaxSide || rows > kMaxSide) {
        tbLog("ZidizoDovazuGround: a block of %d x %d tiles does not fit %d x %d; it is cut down\n", columns, rows,
              kMaxSide, kMaxSide);
        columns = std::min(std::max(columns, 1), kMaxSide);
        rows = std::min(rows, kMaxSide);
    }
    m_columns = columns;
    m_rows = rows;
    const tbVector3 anchor(position.x + 0.8f, position.y + kTile * size.y - 0.8f, 0.0f);
    m_crumble = tbVector3(anchor.x - 0.8f, anchor.y - 0.8f, 0.0f);
    m_rightEdge = tbVector3(m_crumble.x + kTile * f32(m_columns), anchor.y - 0.8f, 0.0f);
    SetPosition(anchor);

    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    const char* tiles = king ? kKingTilesPath : kTilesPath;
    for (int32 i = 0; i < m_columns; ++i) {
        for (int32 j = 0; j < m_rows; ++j) {
            const int32 k = i * kMaxSide + j;
            const tbVector3 at(anchor.x + kTile * f32(i), anchor.y - kTile * f32(j), 0.0f);
            if (world) {
                m_bodies[k] = tbPhysicsUtils::CreateBoxBody(
                    world, this,
                    tbBoxBodyDef(at, tbVector3(0.8f, 0.8f, 0.5f)).Filter(kPumbisGroundCategory, 0).Static());
                if (m_bodies[k]) AddComponent(m_bodies[k], true);
            }
            m_sprites[k] =
                PickupUtil::AddSprite(this, tiles, tbVector3(kTile * f32(i) - 0.8f, -kTile * f32(j) - 0.8f, 0.0f));
            if (m_sprites[k]) {
                m_sprites[k]->SetScale(tbVector3(1.0005f, 1.0005f, 1.0f));
                m_sprites[k]->PlaySequence(TileSequence(i, j, m_columns, m_rows), -1, 0.0f, true);
            }
        }
    }
    m_state.SetState(0, true);
    AddComponent(&m_state, false);
    m_lightning.SetTargets(this, nullptr);
    AddComponent(&m_lightning, false);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_Never);
}

ZidizoDovazuGround::~ZidizoDovazuGround() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_state);
}

const char* ZidizoDovazuGround::TileSequence(int32 column, int32 row, int32 columns, int32 rows) {
    const bool first = column == 0, last = column == columns - 1;
    const bool top = row == 0, bottom = row == rows - 1;
    if (first) return top ? "topLeft" : (bottom ? "lowerLeft" : "midLeft");
    // The bottom-right tile lies in the hidden rows: it shows the top-right tile.
    if (last) return (top || bottom) ? "topRight" : "midRight";
    return top ? "topMiddle" : (bottom ? "lowMiddle" : "middle");
}

tbPhysicsComponentBox2D* ZidizoDovazuGround::GetTileBody(int32 column, int32 row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
    return m_bodies[column * kMaxSide + row];
}

tbAnimComponent* ZidizoDovazuGround::GetTileSprite(int32 column, int32 row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
    return m_sprites[column * kMaxSide + row];
}

void ZidizoDovazuGround::OffsetStoredPositions(const tbVector3& offset) {
    // A shift in the frame the block was laid in is already in the place it was given.
    if (m_firstFrame) return;
    m_crumble += offset;
    m_rightEdge += offset;
}

bool ZidizoDovazuGround::IsCrumbleDue(f32 dt) const {
    if (m_machine) {
        const f32 reach = g_saveSlot.uPlayerType == kPlayerType_Zova ? kKingReach : kReach;
        if (m_machine->GetPosition().x + reach > m_crumble.x) return true;
    }
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* missiles[kGroundMissiles] = {};
    const uint32 n = env->FindActorsByType(kGroundMissiles, missiles, ZidizoDovazuPlatformMissile::kTypeKey);
    const tbGameCamera* camera = env->GetGameCamera();
    for (uint32 i = 0; i < n; ++i) {
        auto* missile = dynamic_cast<ZidizoDovazuPlatformMissile*>(missiles[i]);
        if (!missile) continue;
        const tbVector3 at = missile->GetPosition();
        const f32 half = missile->GetBody() ? missile->GetBody()->GetHalfExtents().x : 0.0f;
        const bool reached = at.x + missile->GetVelocity().x * dt + half - 0.1f >= m_crumble.x;
        const bool onScreen = !camera || camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false);
        if (reached && m_crumble.y >= at.y - kTile && onScreen) return true;
    }
    return false;
}

void ZidizoDovazuGround::Crumble() {
    tbEnv* env = GetEnv();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(2.5f, 0.25f);
    const int32 column = m_crumbled;
    for (int32 j = 0; j < FallingRows(); ++j) {
        m_columnTimers[column] = kGroundTileFall;
        const int32 k = column * kMaxSide + j;
        if (m_sprites[k]) m_sprites[k]->SetVisible(false);
        if (env) {
            const tbVector3 at = m_bodies[k] ? m_bodies[k]->GetPosition()
                                             : GetPosition() + tbVector3(kTile * f32(column), -kTile * f32(j), 0.0f);
            auto* debris = new (std::nothrow) AnimEffect(env, at, kGroundCrumbleEffect, false);
            if (debris) {
                debris->SetVelocity(tbVector3(0.0f, kGroundDebrisFall, 0.0f));
                env->AddActor(debris);
            }
        }
    }
    Explosion::PlayEvent(m_sound, kGroundSoundCrumble);
    m_crumbled += 1;
    m_crumble.x += kTile;
}

void ZidizoDovazuGround::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_firstFrame = false;
    for (int32 i = 0; i < m_columns; ++i) {
        if (m_columnTimers[i] <= 0.0f) continue;
        m_columnTimers[i] -= dt;
        if (m_columnTimers[i] > 0.0f) continue;
        m_columnTimers[i] = 0.0f;
        for (int32 j = 0; j < FallingRows(); ++j)
            if (tbPhysicsComponentBox2D* body = m_bodies[i * kMaxSide + j]) body->SetCollisionFilter(0, 0);
    }
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const bool onScreen = !camera || camera->IsPointOnScreen(m_crumble.x, m_crumble.y, m_crumble.z, 0.0f, false);
    if (m_crumbled < m_columns && onScreen && IsCrumbleDue(dt)) Crumble();
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        if (view.GetMin().x - kBehindView > m_rightEdge.x) SetFlag(kFlag_DestroyPending);
    }
}
