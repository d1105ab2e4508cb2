#include "objects/VariableBlockObject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "objects/BlockKinds.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kVariableTile = 1.6f;
constexpr f32 kVariableHalf = 0.8f;
constexpr f32 kVariableBodyDepth = 1.6f;
constexpr f32 kVariableRectDepth = 10.0f;
constexpr f32 kVariableArtDepth = 3.0f;
constexpr f32 kVariableBreakDepth = 0.9f;
constexpr f32 kVariableArtScale = 1.005f;
constexpr f32 kVariableLinkReach = 1.7f;
constexpr f32 kVariableLinkAlign = 0.1f;
constexpr f32 kVariableFriction = 1.0f;
constexpr uint32 kVariableDefenseMask = 4;
constexpr f32 kVariableKnockTime = 0.1f;
constexpr f32 kVariableKnockReach = 0.2f;
constexpr f32 kVariableQueryInset = 0.0001f;
constexpr uint32 kVariableQueryFilter = 0x1c;
constexpr const char* kVariableFirstSequence = "rightMid";
/// The rectangle's frame takes no style of its own: every piece is the block art's.
constexpr int32 kVariableRectFrameType = 0;
constexpr uint32 kVariableRectFollowPosition = 1;

/// The rectangle's pieces, whole and cracked: fill, the corners bottom-left, bottom-right,
/// top-left, top-right, then the edges left, right, top, bottom.
constexpr int32 kVariableRectPieceCount = 9;
constexpr const char* kVariableRectPieces[2][kVariableRectPieceCount] = {
    {"midMid", "leftBottom", "rightBottom", "leftTop", "rightTop", "leftMid", "rightMid", "midTop", "midBottom"},
    {"midMidCracked", "leftBottomCracked", "rightBottomCracked", "leftTopCracked", "rightTopCracked", "leftMidCracked",
     "rightMidCracked", "midTopCracked", "midBottomCracked"},
};

/// Per kind: the tile art, the rectangle art, and the hit flags of a valid hit.
struct VariableKindRow {
    int32 kind;
    const char* tileBundle;
    const char* rectBundle;
    uint32 hitFlags;
};
constexpr VariableKindRow kVariableKinds[] = {
    {VariableBlockObject::kKind_Dirt, "objects/dirtBlockVariable.anb", "objects/dirtBlockVariableS.anb", 161},
    {VariableBlockObject::kKind_DoubleDig, "objects/doubleDigBlockVariable.anb", "objects/doubleDigBlockVariableS.anb",
     33},
    {VariableBlockObject::kKind_Sand, "objects/sandBlockVariable.anb", "objects/dirtBlockVariableS.anb", 129},
};
constexpr uint32 kVariableKingDoubleDigFlags = 0x200021;
constexpr uint32 kVariableKingHero = 3;

/// Attack types that never dig.
constexpr int32 kVariableNeverTypes[] = {10, 11, 13, 18, 28, 29, 32, 43, 46, 58};
constexpr uint32 kVariableNeverFlagHigh = 1;  // bit 32 of the 64-bit flags
constexpr int32 kVariableIgnoredAttacker = 162;
constexpr int32 kVariableSlash = 2;
constexpr uint32 kVariableSlashFlag = 0x2000;
constexpr uint32 kVariableSlashHit = 2;
/// What a hit must be to crack a double-dig block rather than break it.
constexpr int32 kVariableNoCrackType = 17;
constexpr uint32 kVariableNoCrackFlagHigh = 4;  // bit 34
constexpr int32 kVariableCrackTypes[] = {7, 34};
constexpr f32 kVariableCrackDamage = 1.0f;
/// A hit with this flag writes who broke the block into its spawn point's kept value.
constexpr uint32 kVariableMarkBreakerFlag = 0x200000;
constexpr uint32 kVariableBreakerSlot = 1;
/// The small poof a block of a flagged spawn point leaves where it stood.
constexpr int32 kVariableEffect_Poof = 3;
constexpr f32 kVariablePoofDepth = -1.5f;

/// The border sequence by neighbours: bit 0 left, 1 up, 2 right, 3 down.
constexpr const char* kVariableSequences[16] = {
    nullptr, "hRight",   "vBottom", "rightBottom", "hLeft",   "hMid",   "leftBottom", "midBottom",
    "vTop",  "rightTop", "vMid",    "rightMid",    "leftTop", "midTop", "leftMid",    "midMid",
};

const VariableKindRow& VariableKindOf(int32 kind) {
    for (const VariableKindRow& row : kVariableKinds) {
        if (row.kind == kind) return row;
    }
    return kVariableKinds[0];
}

f32 VariableSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

/// The last frame a kind's break sound played, so a group breaking together sounds once.
uint64 s_variableBreakFrame[3] = {~0ull, ~0ull, ~0ull};

}  // namespace

const char* VariableBlockObject::SequenceFor(bool left, bool up, bool right, bool down) {
    return kVariableSequences[(left ? 1 : 0) | (up ? 2 : 0) | (right ? 4 : 0) | (down ? 8 : 0)];
}

VariableBlockObject::VariableBlockObject(tbEnv* env, tbSpawnPoint* point, const tbVector3& position,
                                         const tbVector3& size)
    : tbActor(env, point), m_state(this), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    std::snprintf(m_sequence, sizeof(m_sequence), "%s", kVariableFirstSequence);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    AddComponent(&m_state, false);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_VariableBlocks).PushBack(&m_registryNode);
    }
    if (point) {
        if (const char* id = point->GetProperty("ID")) m_groupId = atoi(id);
        m_rectMode = point->HasProperty("RECT") ? 1 : 0;
        if (const char* type = point->GetProperty("TYPE")) {
            if (std::strcmp(type, "DIRTDOUBLE") == 0) m_kind = kKind_DoubleDig;
            if (std::strcmp(type, "SAND") == 0) m_kind = kKind_Sand;
        }
        m_respawnTime = point->GetPropertyFloat("respawn", 0.0f);
    }

    tbVector3 half(kVariableHalf, kVariableHalf, kVariableBodyDepth);
    tbVector3 at = position + tbVector3(0.0f, kVariableHalf, 0.0f);
    if (m_rectMode) {
        half = tbVector3(std::fabs(size.x * 0.1f * 0.5f), std::fabs(size.y * 0.1f * 0.5f), kVariableBodyDepth);
        // A rectangle smaller than half a tile still holds one tile.
        if (std::lround(half.x * 2.0f / kVariableTile) < 1) half.x = kVariableHalf;
        if (std::lround(half.y * 2.0f / kVariableTile) < 1) half.y = kVariableHalf;
        at = position;
    }
    m_rect = tbShape(at, half.x, half.y, kVariableRectDepth);
    SetPosition(at);

    if (!m_rectMode) {
        m_anim = new tbAnimComponent(&passWorld);
        m_baseOffset = tbVector3(-kVariableHalf, -kVariableHalf, kVariableArtDepth);
        m_anim->SetOffset(m_baseOffset);
        m_anim->SetScale(tbVector3(kVariableArtScale, kVariableArtScale, 1.0f));
        m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        AddComponent(m_anim, true);
        LoadArt();
        PlaySequence(m_sequence);
    } else {
        m_tiles = new TiledRectAnim(kVariableRectFrameType);
        m_tiles->SetBundlePath(VariableKindOf(m_kind).rectBundle);
        m_tiles->SetRenderList(&passWorld);
        m_tiles->SetFollowTransform(&GetTransform(), kVariableRectFollowPosition);
        m_baseOffset = tbVector3(-half.x, half.y - kVariableTile, kVariableArtDepth);
        SetArtOffset(m_baseOffset);
        m_tiles->SetSize(int32(std::lround(half.x * 2.0f / kVariableTile)),
                         int32(std::lround(half.y * 2.0f / kVariableTile)), false);
        BuildRectTiles(false);
        AddComponent(m_tiles, true);
    }
    m_flash = new LightningFlashComponent(this);
    if (m_anim) {
        m_flash->SetTargets(this, m_anim);
    } else {
        m_flash->SetTiledTarget(this, m_tiles);
    }
    AddComponent(m_flash, true);
    m_combat->Init(env, m_anim, 1.0f, kVariableDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    if (m_rectMode) {
        if (DefenseShape* defense = m_combat->GetDefenseShape()) defense->SetBox(new tbShape(m_rect), 0);
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(at, half).Filter(kCategory, kMask).Static());
    }
    if (m_body) {
        m_body->SetFriction(kVariableFriction);
        AttachPhysicsComponent(m_body, true);
    }
    m_state.ForceState(kState_Intact);
}

VariableBlockObject::~VariableBlockObject() {
    m_registryNode.Unlink();
    RemoveComponent(&m_state);
}

VariableBlockObject* VariableBlockObject::GetNeighbour(int32 side) const {
    return (side >= 0 && side < kSideCount) ? static_cast<VariableBlockObject*>(m_neighbours[side].Get()) : nullptr;
}

const tbTexture* VariableBlockObject::DirtPalette() const {
    if (m_kind != kKind_Dirt || !PaletteManager::Exists()) return nullptr;
    const int32 palette = BlockKinds::GetDirtPalette(tbGameFlow::GetState());
    return palette >= 0 ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
}

void VariableBlockObject::LoadArt() {
    if (m_anim) m_anim->SetAnimResource(VariableKindOf(m_kind).tileBundle, DirtPalette());
}

void VariableBlockObject::PlaySequence(const char* name) {
    if (m_anim) m_anim->PlaySequence(name, -1, 1.0f, false);
}

void VariableBlockObject::BuildRectTiles(bool cracked) {
    if (!m_tiles) return;
    const char* const* names = kVariableRectPieces[cracked ? 1 : 0];
    m_tiles->m_fillPiece = names[0];
    m_tiles->m_cornerPiece = nullptr;
    m_tiles->m_barPiece = nullptr;
    m_tiles->m_cornerPieces[TiledRectAnim::kCorner_BottomLeft] = names[1];
    m_tiles->m_cornerPieces[TiledRectAnim::kCorner_BottomRight] = names[2];
    m_tiles->m_cornerPieces[TiledRectAnim::kCorner_TopLeft] = names[3];
    m_tiles->m_cornerPieces[TiledRectAnim::kCorner_TopRight] = names[4];
    m_tiles->m_barPieces[TiledRectAnim::kEdge_Left] = names[5];
    m_tiles->m_barPieces[TiledRectAnim::kEdge_Right] = names[6];
    m_tiles->m_barPieces[TiledRectAnim::kEdge_Top] = names[7];
    m_tiles->m_barPieces[TiledRectAnim::kEdge_Bottom] = names[8];
    m_tiles->BuildTiles();
}

void VariableBlockObject::SetArtOffset(const tbVector3& offset) {
    if (m_anim) m_anim->SetOffset(offset);
    if (m_tiles) m_tiles->SetPosition(offset.x, offset.y, offset.z);
}

void VariableBlockObject::SetArtVisible(bool visible) {
    if (m_anim) m_anim->SetVisible(visible);
    if (m_tiles) m_tiles->SetVisible(visible);
}

void VariableBlockObject::SpawnRectBreakEffects() {
    tbEnv* env = GetEnv();
    if (!env || !m_tiles) return;
    const char* bundle = BlockKinds::GetBundle(m_kind, 0);
    const tbVector3 at = GetPosition();
    const tbVector3 half = (m_rect.GetMax() - m_rect.GetMin()) * 0.5f;
    for (int32 r = 0; r < m_tiles->GetHeight(); ++r) {
        for (int32 c = 0; c < m_tiles->GetWidth(); ++c) {
            const tbVector3 cell(at.x + kVariableHalf - half.x + kVariableTile * f32(c),
                                 at.y - half.y + kVariableTile * f32(r), at.z);
            env->AddActor(new AnimEffect(env, cell, bundle, "break", 0, false));
        }
    }
    // One sound for the whole rectangle: its tiles break in the same frame.
    LevelObjectUtil::PlaySound(m_sound, kSoundBreakEffect);
}

template <typename Fn>
void VariableBlockObject::WalkGroup(Fn&& fn) {
    if (m_visited) return;
    m_visited = 1;
    fn(this);
    for (int32 side = 0; side < kSideCount; ++side) {
        if (VariableBlockObject* other = GetNeighbour(side)) other->WalkGroup(fn);
    }
}

void VariableBlockObject::ClearVisited() {
    if (!m_visited) return;
    m_visited = 0;
    for (int32 side = 0; side < kSideCount; ++side) {
        if (VariableBlockObject* other = GetNeighbour(side)) other->ClearVisited();
    }
}

void VariableBlockObject::SetCollision(uint32 category, uint32 mask) {
    m_category = category;
    m_mask = mask;
    if (m_body) m_body->SetCollisionFilter(category, mask);
}

void VariableBlockObject::DisableCollisionGroup() {
    WalkGroup([](VariableBlockObject* b) { b->SetCollision(0, 0); });
    ClearVisited();
}

void VariableBlockObject::SetGroupState(int32 state) {
    WalkGroup([state](VariableBlockObject* b) { b->m_state.SetState(state, true); });
    ClearVisited();
}

bool VariableBlockObject::IsGroupReady() {
    bool ready = true;
    WalkGroup([&ready](VariableBlockObject* b) { ready = ready && b->m_ready; });
    ClearVisited();
    return ready;
}

void VariableBlockObject::LinkNeighbours() {
    m_linked = 1;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    const tbVector3 at = GetPosition();
    for (tbListNode* node = screen->GetRegistry(gkEnv::kRegistry_VariableBlocks).GetHead(); node;
         node = node->GetNext()) {
        auto* other = static_cast<VariableBlockObject*>(node->GetPayload());
        if (other == this || other->m_rectMode || other->m_groupId != m_groupId) continue;
        const tbVector3 d = other->GetPosition() - at;
        if (std::fabs(d.x) >= kVariableLinkReach || std::fabs(d.y) >= kVariableLinkReach) continue;
        if (std::fabs(d.y) < kVariableLinkAlign) {
            const bool right = d.x > 0.0f;
            m_neighbours[right ? kSide_Right : kSide_Left].Set(other);
            other->m_neighbours[right ? kSide_Left : kSide_Right].Set(this);
        } else if (std::fabs(d.x) < kVariableLinkAlign) {
            const bool up = d.y > 0.0f;
            m_neighbours[up ? kSide_Up : kSide_Down].Set(other);
            other->m_neighbours[up ? kSide_Down : kSide_Up].Set(this);
        } else {
            continue;
        }
        other->ChooseSequence();
    }
    ChooseSequence();
}

void VariableBlockObject::ChooseSequence() {
    const char* name = SequenceFor(GetNeighbour(kSide_Left), GetNeighbour(kSide_Up), GetNeighbour(kSide_Right),
                                   GetNeighbour(kSide_Down));
    if (name) std::snprintf(m_sequence, sizeof(m_sequence), "%s", name);
    if (m_state.GetState() == kState_Intact || m_state.GetState() == kState_Forming) PlaySequence(m_sequence);
}

uint32 VariableBlockObject::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    for (int32 never : kVariableNeverTypes) {
        if (type == never) return 0;
    }
    if (attack.HasFlags(0, kVariableNeverFlagHigh)) return 0;
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kVariableIgnoredAttacker) return 0;
    if (type == kVariableSlash && !attack.HasFlags(kVariableSlashFlag)) return kVariableSlashHit;
    const int32 state = m_state.GetState();
    if (state == kState_Broken || state == kState_Waiting) return 0;
    if (m_kind == kKind_DoubleDig && LevelObjectUtil::GetHeroType() == kVariableKingHero) {
        return kVariableKingDoubleDigFlags;
    }
    return VariableKindOf(m_kind).hitFlags;
}

void VariableBlockObject::OnKilled(const AttackData& attack) {
    const tbVector3& dir = attack.GetKnockbackDir();
    f32 kx = VariableSign(dir.x), ky = VariableSign(dir.y);
    if (kx != 0.0f && ky != 0.0f) ky = 0.0f;
    WalkGroup([kx, ky](VariableBlockObject* b) {
        b->m_knockDir[0] = kx;
        b->m_knockDir[1] = ky;
    });
    ClearVisited();
    if (m_kind == kKind_DoubleDig && m_state.GetState() == kState_Intact) {
        const int32 type = attack.GetType();
        const bool crackType = type == kVariableCrackTypes[0] || type == kVariableCrackTypes[1];
        if (type != kVariableNoCrackType && !attack.HasFlags(0, kVariableNoCrackFlagHigh) &&
            (attack.GetDamage() == kVariableCrackDamage || crackType)) {
            const AttackData::TimeoutEntry entry = attack.GetTimeoutEntry();
            WalkGroup([&entry](VariableBlockObject* b) {
                b->m_combat->AddDamageTimeout(entry, 0.0f);
                b->m_combat->SetDead(false);
                b->m_combat->SetHealthAndMax(1.0f);
            });
            ClearVisited();
            SetGroupState(kState_Cracked);
            return;
        }
    }
    // A block made without a spawn point has nowhere to keep who broke it.
    if (attack.HasFlags(kVariableMarkBreakerFlag) && GetSpawnPoint()) {
        const int32 index = attack.GetPlayerIndex();
        GetSpawnPoint()->SetKeptValue(kVariableBreakerSlot, index < 1 ? 1.0f : f32(index + 1));
    }
    DisableCollisionGroup();
    m_broken = 1;
    SetGroupState(kState_Broken);
}

void VariableBlockObject::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Intact:
            if (!m_rectMode && !m_linked) LinkNeighbours();
            break;
        case kState_Broken: {
            const int32 slot = m_kind == kKind_DoubleDig ? 1 : (m_kind == kKind_Sand ? 2 : 0);
            const uint64 frame = GetEnv() ? GetEnv()->GetFrameCounter() : 0;
            if (s_variableBreakFrame[slot] != frame) {
                s_variableBreakFrame[slot] = frame;
                if (const BlockKinds::Row* row = BlockKinds::Get(m_kind))
                    LevelObjectUtil::PlaySound(m_sound, row->breakSound);
            }
            if (m_anim) {
                m_anim->SetAnimResource(BlockKinds::GetBundle(m_kind, 0), DirtPalette());
                m_anim->SetOffset(tbVector3(0.0f, m_baseOffset.y, kVariableBreakDepth));
                m_anim->PlaySequence("break", 1, 1.0f, true);
            }
            if (m_tiles) {
                m_tiles->SetVisible(false);
                SpawnRectBreakEffects();
            }
            if (tbSpawnPoint* point = GetSpawnPoint()) {
                if (point->GetFlag() && GetEnv()) {
                    AnimEffect* poof = new AnimEffect(GetEnv(), GetPosition(), kVariableEffect_Poof, 0);
                    poof->SetDepth(kVariablePoofDepth);
                    GetEnv()->AddActor(poof);
                    LevelObjectUtil::PlaySound(m_sound, kSoundBreakEffect);
                }
                point->MarkRemoved();
            }
            SetCollision(0, 0);
            m_combat->SetDead(true);
            m_combat->SetDefenseMask(0);
            break;
        }
        case kState_Cracked: {
            if (m_anim) {
                char cracked[48];
                std::snprintf(cracked, sizeof(cracked), "%sCracked", m_sequence);
                m_anim->PlaySequence(cracked, -1, 1.0f, false);
            }
            BuildRectTiles(true);
            LevelObjectUtil::PlaySound(m_sound, kSoundCrack);
            break;
        }
        case kState_Forming:
            LevelObjectUtil::PlaySound(m_sound, kSoundForm);
            m_shown = 1;
            SetArtVisible(true);
            if (m_anim) m_anim->PlaySequence("form", 1, 1.0f, true);
            m_combat->SetDead(false);
            m_combat->SetHealthAndMax(1.0f);
            SetCollision(kCategory, kMask);
            m_broken = 0;
            if (m_rectMode) {
                // A re-formed rectangle is a block again: whole, hittable, intact.
                SetArtOffset(m_baseOffset);
                BuildRectTiles(false);
                m_combat->SetDefenseMask(kVariableDefenseMask);
                m_state.SetState(kState_Intact);
            }
            break;
        case kState_Waiting:
            m_shown = 0;
            SetArtVisible(false);
            break;
        default: break;
    }
}

void VariableBlockObject::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Broken:
            if (m_anim && !LevelObjectUtil::IsSequenceDone(m_anim, "break")) break;
            if (m_respawnTime > 0.0f) {
                m_state.SetState(kState_Waiting);
            } else {
                SetFlag(kFlag_DestroyPending);
            }
            break;
        case kState_Cracked: {
            const f32 t = m_state.GetTimeInState();
            if (t < kVariableKnockTime) {
                const f32 push = std::sin(t / kVariableKnockTime * 3.14159265f) * kVariableKnockReach;
                SetArtOffset(m_baseOffset + tbVector3(m_knockDir[0] * push, m_knockDir[1] * push, 0.0f));
            } else {
                SetArtOffset(m_baseOffset);
            }
            break;
        }
        case kState_Forming:
            if (m_anim && LevelObjectUtil::IsSequenceDone(m_anim, "form")) {
                m_combat->SetDefenseMask(kVariableDefenseMask);
                m_anim->SetOffset(m_baseOffset);
                LoadArt();
                ChooseSequence();
                PlaySequence(m_sequence);
                m_state.SetState(kState_Intact);
            }
            break;
        case kState_Waiting: {
            m_ready = 0;
            if (m_state.GetTimeInState() <= m_respawnTime) break;
            tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
            const tbVector3 lo = m_rect.GetMin(), hi = m_rect.GetMax();
            const tbVector3 centre = (lo + hi) * 0.5f;
            const f32 inset = kVariableQueryInset + tbPhysicsWorldComponent::kQuerySkin;
            const tbShape box(centre, (hi.x - lo.x) * 0.5f - inset, (hi.y - lo.y) * 0.5f - inset, kVariableBodyDepth);
            if (world && world->QueryShape(box, kVariableQueryFilter, 0, false, 0)) break;
            m_ready = 1;
            if (IsGroupReady()) SetGroupState(kState_Forming);
            break;
        }
        default: break;
    }
}
