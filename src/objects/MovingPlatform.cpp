#include "objects/MovingPlatform.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "anim/tbTween.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/ScreenWrapArea.h"
#include "framework/TiledRectAnimSeq.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/PlayerRules.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kGhostTile = "ghostWallSingle";
constexpr const char* kGhostFront = "ghostWallFront";
/// The single ghost wall stands this far off its spawn place, towards where it faces.
constexpr f32 kSingleWallShift = 0.4f;
/// A turned platform's sprite sits two tiles along its turned up.
constexpr f32 kTurnedLift = 3.2f;
/// The tiled body is a hair wider than its tiles so that neighbours meet without a seam.
constexpr f32 kTiledBodyMargin = 0.0005f;
constexpr uint32 kFollowPositionScale = 5;
/// The actor flag that removes it, and the one that keeps the wrap pass off the platform.
constexpr uint32 kActorFlagRemove = 0;
constexpr uint32 kActorFlagNoWrap = 2;
/// Bodies of this category (enemies) never reveal a ghost wall; these spawn types (none, the
/// player, and two heroes made by the session) do.
constexpr uint32 kGhostIgnoredCategory = kPhysCategory_Enemy;
constexpr int32 kGhostRevealers[] = {0, 1, 259, 291};
/// The wrap pass sees the platform as a box three times its width.
constexpr f32 kPlatformWrapBoxWidthFactor = 3.0f;
constexpr f32 kPlatformWrapBoxDepth = 1.0f;
/// Blink ticks: 240 a second, visible 4 of every 8.
constexpr f32 kGhostBlinkTicksPerSecond = 240.0f;
constexpr int32 kGhostBlinkPeriod = 8;
constexpr int32 kGhostBlinkVisibleTicks = 4;
constexpr f32 kPlatformSidewaysMin = 1.4f;
constexpr f32 kPlatformSidewaysMax = 1.6f;
/// The serial number of the next platform built.
int32 g_nextPlatformSerial = 0;

bool IsSepiaState(int32 state) { return state >= GAMESTATE_SEPIA_INTRO && state <= GAMESTATE_SEPIA_POST; }

bool HasKey(const tbSpawnPoint* point, const char* key) { return point && point->HasProperty(key); }

const char* Key(const tbSpawnPoint* point, const char* key) {
    const char* value = point ? point->GetProperty(key) : nullptr;
    return (value && *value) ? value : nullptr;
}

/// Makes the platform's body from the anim's rectangle node without moving the actor (the
/// body factory places its owner) and gives back by how much the anim's draw offset moved.
tbPhysicsCharacterBox2D* CharacterFromNode(tbActor* owner, tbAnimComponent* anim, const char* node,
                                           const tbVector3& position, tbVector3* nodeOffset) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    if (!world || !anim) return nullptr;
    const tbVector3 actorPlace = owner->GetPosition();
    const tbVector3 drawOffset = anim->GetOffset();
    tbPhysicsCharacterBox2D* body =
        tbPhysicsUtils::CreateCharacterFromAnimShape(world, owner, tbAnimShapeBodyDef(position, anim, node));
    if (nodeOffset) *nodeOffset = drawOffset - anim->GetOffset();
    anim->SetOffset(drawOffset);
    owner->SetPosition(actorPlace);
    if (body) {
        body->m_pusher = 1;
        body->m_acceleration = tbVector3();
    }
    return body;
}

}  // namespace

// --- The wrap collider ---------------------------------------------------------------------

MovingPlatformWrapCollider::MovingPlatformWrapCollider(MovingPlatform* owner, tbPhysicsCharacterBox2D* followed,
                                                       tbPhysicsCharacterBox2D* wrapBody)
    : m_followed(followed), m_wrapBody(wrapBody), m_owner(owner) {}

MovingPlatformWrapCollider::~MovingPlatformWrapCollider() { delete m_wrapBody; }

void MovingPlatformWrapCollider::Sync() {
    m_wrapped = false;
    if (!m_followed || !m_wrapBody) return;
    const tbVector3 centre = m_followed->GetPosition();
    const tbVector3 half = m_followed->GetHalfExtents();
    const tbShape box(centre, half.x * kPlatformWrapBoxWidthFactor, half.y, kPlatformWrapBoxDepth);
    tbVector3 offset;
    if (ScreenWrapArea::WrapBox(box, m_forceEntering, m_forcePaused, 0, &offset)) {
        offset.z = 0.0f;
        m_lastOffset = offset;
        m_wrapped = true;
        m_wrapBody->SetPosition(centre + offset);
    }
}

void MovingPlatformWrapCollider::Update(float dt) {
    if (!m_followed || !m_wrapBody) return;
    m_wrapBody->SetPosition(m_followed->GetPosition());
    uint32 category = 0, mask = 0;
    m_followed->GetCollisionFilter(category, mask);
    m_wrapBody->SetCollisionFilter(category, mask);
    m_wrapBody->SetUserIndex(m_followed->GetUserIndex());
    m_wrapBody->SetContactListener(m_followed->GetContactListener());
    m_wrapBody->m_pusher = 1;
    Sync();
    m_wrapBody->Update(dt);
}

// --- The platform --------------------------------------------------------------------------

MovingPlatform::GhostFilter MovingPlatform::GhostWallFilter(f32 rotation, bool facesLeft) {
    GhostFilter f{kCategory, 0, tbVector3(0.0f, 1.0f, 0.0f)};
    if (rotation != 0.0f) {
        f.flags = kFlagsTurned;
        if (rotation > kPlatformSidewaysMin && rotation < kPlatformSidewaysMax) {
            f.flags = kFlagsTurnedUp;
            f.push = tbVector3(0.0f, -1.0f, 0.0f);
        } else if (rotation > -kPlatformSidewaysMax && rotation < -kPlatformSidewaysMin) {
            f.category = kPhysCategory_Soft;
        }
    } else {
        f.flags = kFlagsUpright | (facesLeft ? kFlagFacesLeft : kFlagFacesRight);
        f.push = tbVector3(facesLeft ? 1.0f : -1.0f, 0.0f, 0.0f);
    }
    return f;
}

bool MovingPlatform::IsRevealFrameVisible(f32 timer) {
    return (int32(timer * kGhostBlinkTicksPerSecond) % kGhostBlinkPeriod) < kGhostBlinkVisibleTicks;
}

MovingPlatform::MovingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                               const tbVector3& extents, f32 rotation, int32 variant)
    : tbActor(env, spawnPoint), m_lightning(this), m_variant(variant), m_rotation(rotation) {
    m_serial = g_nextPlatformSerial++;
    SetTypeKey(variant == kVariant_GhostWall ? kGhostWallTypeKey : kTypeKey);
    SetCullModeFromSpawn();
    const f32 width = extents.x, height = extents.y;
    if (height < 0.0f) GetTransform().SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    const tbVector3 half(std::fabs(width * kPixelsToUnits * 0.5f), std::fabs(height * kPixelsToUnits * 0.5f), 0.0f);
    tbVector3 place = position;
    bool wrap = false;
    bool facesLeft = false;
    if (variant == kVariant_GhostWall && std::fabs(width) == 1.0f && std::fabs(height) == 1.0f) {
        BuildSingleGhostWall(width, place, facesLeft);
    } else if (variant == kVariant_GhostWall) {
        BuildGhostTiles(spawnPoint, half, &facesLeft);
    } else {
        wrap = BuildPlatformSprite(spawnPoint);
    }
    if (m_anim) TurnSprite(spawnPoint, place);
    SetPosition(place);

    // The body: the sprite's rectangle, or a box of the tiles.
    if (m_anim) {
        AttachSpriteBody(place, wrap);
    } else if (m_tiles) {
        AttachTilesBody(position, half);
    }
    SetupBody(spawnPoint, facesLeft);
    LayPath(place, position);
    SetupLightning(spawnPoint);
    if (variant == kVariant_GhostWall) {
        m_revealSound = new (std::nothrow) tbSoundComponent();
        if (m_revealSound) AddComponent(m_revealSound, true);
    }
    if (m_wrapCollider) SetFlag(kActorFlagNoWrap);
    AddExtraCollider("spike_collision", position, width, height);
    AddExtraCollider("spike_collision2", position, width, height);
}

// A 1 x 1 ghost wall is one hidden sprite; upright, it stands off its place towards where it
// faces, and a negative width mirrors it.
void MovingPlatform::BuildSingleGhostWall(f32 width, tbVector3& place, bool& facesLeft) {
    m_anim = LevelObjectUtil::AddSprite(this, kGhostBundle, tbVector3(0.0f, 0.0f, kAnimDepth));
    m_anim->PlaySequence(kGhostFront, -1, 1.0f, false);
    m_anim->SetVisible(false);
    if (m_rotation != 0.0f) return;
    if (width < 0.0f) {
        tbVector3 scale = GetTransform().GetScale();
        scale.x = -scale.x;
        GetTransform().SetScale(scale);
        place.x += kSingleWallShift;
        facesLeft = true;
    } else {
        place.x -= kSingleWallShift;
    }
}

// The ordinary platform's sprite: the point's bundle, else the plain or the sepia one. Answers
// whether the platform keeps solid across a screen wrap edge.
bool MovingPlatform::BuildPlatformSprite(tbSpawnPoint* spawnPoint) {
    const char* bundle = Key(spawnPoint, "ANIM");
    if (!bundle) bundle = IsSepiaState(tbGameFlow::GetState()) ? kSepiaBundle : kBundle;
    m_anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kAnimDepth));
    m_anim->PlaySequence("Default", -1, 1.0f, false);
    // The ordinary platform never turns.
    m_rotation = 0.0f;
    return HasKey(spawnPoint, "WRAP");
}

void MovingPlatform::TurnSprite(tbSpawnPoint* spawnPoint, tbVector3& place) {
    m_anim->SetFollowTarget(&GetTransform(), kFollowPositionScale);
    m_anim->SetAngle(m_rotation);
    if (m_rotation != 0.0f) place += LevelObjectUtil::TurnedZ(tbVector3(0.0f, kTurnedLift, 0.0f), m_rotation);
    if (const char* sequence = Key(spawnPoint, "SEQUENCE")) m_anim->PlaySequence(sequence, -1, 1.0f, false);
    m_anim->Update(0.0f);
}

void MovingPlatform::AttachSpriteBody(const tbVector3& place, bool wrap) {
    // The body factory lifts the actor onto the box it builds, as every riding platform's.
    m_body = PlatformUtil::AttachAnimBody(this, m_anim, place, kCategory, 0, "MovingPlatform");
    if (!m_body || !wrap) return;
    tbPhysicsCharacterBox2D* second = CharacterFromNode(this, m_anim, "world_collision", place, nullptr);
    if (!second) return;
    second->SetTargetTransform(nullptr);
    m_wrapCollider = new (std::nothrow) MovingPlatformWrapCollider(this, m_body, second);
    if (!m_wrapCollider) delete second;
}

void MovingPlatform::AttachTilesBody(const tbVector3& position, const tbVector3& half) {
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv())) {
        const tbVector3 bodyHalf(half.x + kTiledBodyMargin, half.y + kTiledBodyMargin, 0.0f);
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position - tbVector3(0.0f, bodyHalf.y, 0.0f), bodyHalf));
        if (m_body) {
            m_body->m_pusher = 1;
            m_body->m_acceleration = tbVector3();
        }
    }
    SetPosition(position);
}

// The body's filter: the platform's, the ghost wall's passing directions, and the sprite's ice,
// no-climb and soft nodes; the point's looks and its co-op rule come in between.
void MovingPlatform::SetupBody(tbSpawnPoint* spawnPoint, bool facesLeft) {
    if (m_body && m_tiles) AttachPhysicsComponent(m_body, true);
    if (m_body) {
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(kCategory, 0);
        m_body->SetContactListener(this);
    }
    if (m_wrapCollider) AddComponent(m_wrapCollider, true);
    if (m_tiles) AddComponent(m_tiles, true);

    if (HasKey(spawnPoint, "HALFTILE")) m_offsetX = false;
    const char* behindHud = Key(spawnPoint, "BEHIND_HUD");
    if (m_anim && (HasKey(spawnPoint, "STENCIL") || behindHud)) m_anim->GetRenderObject().m_stencilMasked = 1;
    if (HasKey(spawnPoint, "COOP_ONLY") && !PlayerUtil::IsCoop()) {
        if (m_anim) m_anim->SetVisible(false);
        SetFlag(kActorFlagRemove);
    }

    if (m_variant == kVariant_GhostWall && m_body) {
        const GhostFilter filter = GhostWallFilter(m_rotation, facesLeft);
        m_body->SetCollisionFlags(filter.flags, 0);
        m_body->SetCollisionFilter(filter.category, 0);
        m_pushDirection = filter.push;
    }
    if (!m_anim || !m_body) return;
    if (m_anim->HasNode("ice")) {
        m_body->SetCollisionFilter(kIceCategory, 0);
        if (m_anim->GetBoolNode("dir_up", false)) m_body->AddCollisionFlags(kFlagHazardUp, 0);
    }
    if (m_anim->HasNode("no_climb")) m_body->SetCollisionFilter(kNoClimbCategory, 0);
    if (m_anim->HasNode("SOFT")) m_body->AddCategoryBits(kPhysCategory_Soft);
}

// The path is laid for the spawn place; the platform rides it from where it stands.
void MovingPlatform::LayPath(const tbVector3& place, const tbVector3& position) {
    EntitySplineParams params;
    params.m_offset = (place - position) + tbVector3(m_offsetX ? kHalfTile : 0.0f, m_offsetY ? -kHalfTile : 0.0f, 0.0f);
    params.m_offset.z = 0.0f;
    if (m_anim && m_anim->HasNode("half_x")) params.m_offset.x -= kHalfTile;
    m_pathMover = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_pathMover) AddComponent(m_pathMover, true);
}

void MovingPlatform::SetupLightning(tbSpawnPoint* spawnPoint) {
    m_baseOffset = m_tiles ? m_tiles->GetPosition() : (m_anim ? m_anim->GetOffset() : tbVector3());
    if (m_tiles)
        m_lightning.SetTiledSeqTarget(this, m_tiles);
    else
        m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_lightning.SetEnabled(!HasKey(spawnPoint, "IGNORELIGHTNING"));
}

void MovingPlatform::BuildGhostTiles(tbSpawnPoint* spawnPoint, const tbVector3& half, bool* facesLeft) {
    m_tiles = new TiledRectAnimSeq();
    TiledRectAnimSeq& t = *m_tiles;
    t.m_anbPath = kGhostBundle;
    t.m_centerAnim = t.m_cornerAnim = t.m_barAnim = kGhostTile;
    t.m_topLeftAnim = t.m_topRightAnim = t.m_bottomLeftAnim = t.m_bottomRightAnim = kGhostTile;
    t.m_leftAnim = t.m_rightAnim = t.m_topAnim = t.m_bottomAnim = kGhostTile;
    t.m_columnTopAnim = t.m_columnMiddleAnim = t.m_columnBottomAnim = kGhostTile;
    f32 shiftX = 0.0f, shiftY = 0.0f;
    if (HasKey(spawnPoint, "LEFT")) {
        t.m_rotation = kHalfPi;
        shiftX = -kTileSize;
    }
    if (HasKey(spawnPoint, "RIGHT")) {
        t.m_rotation = -kHalfPi;
        shiftX = kTileSize;
        *facesLeft = true;
    }
    if (HasKey(spawnPoint, "UP")) m_rotation = -kHalfPi;
    if (HasKey(spawnPoint, "DOWN")) {
        m_rotation = kHalfPi;
        t.m_rotation = kPi;
        shiftX = kTileSize;
        shiftY = -kTileSize;
    }
    t.SetRenderPass(&passWorld);
    t.Build(int32(2.0f * half.x / kTileSize), int32(2.0f * half.y / kTileSize), true);
    t.AttachTo(&GetTransform(), kFollowPositionScale);
    t.SetPosition(-half.x + shiftX, half.y + shiftY, kAnimDepth);
    t.SetVisible(false);
}

MovingPlatform::~MovingPlatform() {
    // The lightning is a member: it leaves the component list before the actor tears down.
    RemoveComponent(&m_lightning);
}

void MovingPlatform::SetPathOffset(f32 x, f32 y, f32 z) {
    if (m_pathMover && m_pathMover->GetMover()) m_pathMover->GetMover()->SetOffset(tbVector3(x, y, z));
}

void MovingPlatform::AddExtraCollider(const char* node, const tbVector3& position, f32 width, f32 height) {
    (void)width;
    if (!m_anim || !m_anim->HasNode(node)) return;
    int32 i = 0;
    while (i < kExtraColCount && m_extraColliders[i]) ++i;
    TB_ASSERT(i < kExtraColCount);
    if (i >= kExtraColCount) return;
    tbVector3 nodeOffset;
    tbPhysicsCharacterBox2D* body = CharacterFromNode(this, m_anim, node, position, &nodeOffset);
    if (!body) return;
    body->SetTargetTransform(nullptr);
    AddComponent(body, true);
    body->SetCollisionFilter(kHazardCategory, 0);
    // The body factory already turned the node's offset with an upside-down platform; the
    // hazard's side is read from the art's own offset.
    const tbVector3 at = GetPosition() + nodeOffset;
    body->SetPosition(at);
    m_extraOffsets[i] = at - GetPosition();
    const f32 artOffsetY = nodeOffset.y * (GetTransform().GetScale().y < 0.0f ? -1.0f : 1.0f);
    const f32 side = height * artOffsetY;
    if (side > 0.0f)
        body->SetCollisionFlags(kFlagHazardUp, 0);
    else if (side < 0.0f)
        body->SetCollisionFlags(kFlagHazardDown, 0);
    body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
    m_extraColliders[i] = body;
}

bool MovingPlatform::IsWallVisible() const {
    if (m_tiles) {
        const tbAnimComponent* tile = m_tiles->GetTile(0);
        return tile && tile->IsVisible();
    }
    return m_anim && m_anim->IsVisible();
}

void MovingPlatform::SetWallVisible(bool visible) {
    if (m_tiles)
        m_tiles->SetVisible(visible);
    else if (m_anim)
        m_anim->SetVisible(visible);
}

void MovingPlatform::PlaceWall(const tbVector3& recoil) {
    const tbVector3 at = m_baseOffset + recoil;
    if (m_tiles)
        m_tiles->SetPosition(at.x, at.y, at.z);
    else if (m_anim)
        m_anim->SetOffset(at);
}

void MovingPlatform::Update(float dt) {
    tbActor::Update(dt);

    // The target course draws its platforms in the level's own tiles.
    if (m_anim && tbGameFlow::GetState() == GAMESTATE_BATTLE_TARGETS) {
        tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
        const int32 pf = layers ? layers->GetLayerIndex("PF") : -1;
        const tbLayerBatch* batch = pf >= 0 ? layers->GetLayerFirstBatch(pf) : nullptr;
        if (batch && batch->m_texture) m_anim->GetRenderObject().m_texture = const_cast<tbTexture*>(batch->m_texture);
    }

    if (m_variant == 1 && m_ghostTimer > 0.0f) {
        m_ghostTimer -= dt;
        const f32 clamped =
            m_ghostTimer < 0.0f ? 0.0f : (m_ghostTimer > kRevealSeconds ? kRevealSeconds : m_ghostTimer);
        const f32 progress = kRevealSeconds - clamped;
        const f32 eased = progress >= kRecoilTweenSeconds
                              ? 1.0f
                              : tbTween::EvaluateCurve(kRecoilCurve, progress, 0.0f, 1.0f, kRecoilTweenSeconds);
        tbVector3 recoil = m_pushDirection * (-(1.0f - eased) * kRecoilDistance);
        if (m_ghostTimer > 0.0f) {
            SetWallVisible(IsRevealFrameVisible(m_ghostTimer));
        } else {
            m_ghostTimer = kRevealed;
            SetWallVisible(true);
            recoil = tbVector3();
        }
        PlaceWall(recoil);
    }

    const tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr;
    const bool jumped = (mover && mover->JumpedThisFrame()) || dt <= 0.0f;
    for (int32 i = 0; i < kExtraColCount; ++i) {
        tbPhysicsCharacterBox2D* extra = m_extraColliders[i];
        if (!extra) continue;
        if (jumped || !m_body)
            extra->SetPosition(GetPosition() + m_extraOffsets[i]);
        else
            extra->AddMovement(m_body->GetMovement());
    }

    if (m_wrapCollider && m_body) {
        if (tbPhysicsCharacterBox2D* wrapBody = m_wrapCollider->GetWrapBody())
            wrapBody->SetMovement(m_body->GetMovement());
        m_wrapCollider->Sync();
    }
}

void MovingPlatform::OnCollision(const tbCollisionContact& contact) {
    if (m_variant != 1 || !contact.other) return;
    const auto* user = reinterpret_cast<const tbActor*>(contact.other->GetUserIndex());
    if (!user || (contact.other->GetCategoryBits() & kGhostIgnoredCategory)) return;
    const int32 type = PlayerSpawnType(user);
    bool revealer = false;
    for (int32 t : kGhostRevealers) revealer = revealer || t == type;
    if (!revealer || m_ghostTimer != 0.0f) return;
    m_ghostTimer = kRevealSeconds;
    LevelObjectUtil::PlaySound(m_revealSound, kRevealSound);
}
