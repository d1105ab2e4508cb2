#include "objects/LavaGooPool.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/DepenetrationListener.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kLavaGooPoolHalf = 0.8f, kLavaGooPoolReducedHalfY = 0.6f;
constexpr f32 kLavaGooPoolSpriteDepth = -0.9f;
constexpr f32 kLavaGooPoolWidthScale = 1.005f;
constexpr f32 kLavaGooPoolBlinkPeriod = 0.2f, kLavaGooPoolLateBlinkPeriod = 0.15f;
constexpr int32 kMeltFrames = 2;
constexpr f32 kLavaGooPoolSideNormal = 0.3f;
constexpr uint32 kPersistPermanent = 3;
constexpr uint64 kBattleLeftEdge = 0x2000, kBattleRightEdge = 0x4000, kBattleInner = 0x800;
/// The caves battle pushes fighters out of lava that hardens around them.
constexpr f32 kLavaGooPoolDepenInset = 0.01f;
/// The blastworks stage keeps only the pools near the screen solid and drawn.
constexpr f32 kLavaGooPoolNearScreen = 6.0f;

bool LavaGooPoolInCaves() { return tbGameFlow::GetState() == GAMESTATE_BATTLE_CINDER_CITADEL_CAVES; }

}  // namespace

bool LavaGooPool::IsSideContact(int32 tileType, f32 normalX) {
    if (tileType >= 6 && tileType <= 9) return normalX > kLavaGooPoolSideNormal;
    if (tileType >= 0 && tileType <= 3) return normalX < -kLavaGooPoolSideNormal;
    return false;
}

bool LavaGooPool::IsSideContact(f32 normalX) const { return IsSideContact(m_tileType, normalX); }

LavaGooPool::LavaGooPool(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (screen) screen->GetRegistry(gkEnv::kRegistry_LavaGooPools).PushBack(&m_registryNode);
    m_envTime = (spawnPoint && spawnPoint->HasProperty("envTime")) ? 1 : 0;
    const bool permanent = spawnPoint && spawnPoint->GetPersistMode() == kPersistPermanent;
    SetCullMode(m_envTime ? kCull_OutsideActive : (permanent ? kCull_Never : kCull_OutsideNewArea));

    const f32 halfY = (spawnPoint && spawnPoint->HasProperty("REDUCEY")) ? kLavaGooPoolReducedHalfY : kLavaGooPoolHalf;
    SetPosition(position + tbVector3(0.0f, halfY, 0.0f));
    const int32 type = spawnPoint ? spawnPoint->GetPropertyInt("TYPE", 0) : 0;
    if (type < 0 || type >= kTileTypeCount) {
        tbLog("LavaGooPool: TYPE %d is no tile type; drawn as type 0\n", type);
    } else {
        m_tileType = type;
    }

    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(-kLavaGooPoolHalf, -halfY, kLavaGooPoolSpriteDepth));
    m_pAnim->PlaySequence(kSequences[m_tileType], -1, 1.0f, false);
    if (spawnPoint && spawnPoint->HasProperty("DISPLAY")) m_pAnim->SetVisible(false);

    if (!(spawnPoint && spawnPoint->HasProperty("NOPHYSICS"))) {
        if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
            m_pBody = tbPhysicsUtils::CreateBoxBody(
                world, this,
                tbBoxBodyDef(GetPosition(), tbVector3(kLavaGooPoolHalf, halfY, kLavaGooPoolHalf))
                    .Filter(kGooCategory, 0)
                    .Static());
        }
        if (m_pBody) {
            m_pBody->SetStatic();
            m_pBody->SetFriction(1.0f);
            m_pBody->SetContactListener(this);
            if (screen && screen->IsModeBattle()) {
                const uint64 edge = m_tileType <= 3
                                        ? kBattleLeftEdge
                                        : (m_tileType >= 6 && m_tileType <= 9 ? kBattleRightEdge : kBattleInner);
                m_pBody->AddCollisionFlags(uint32(edge), 0);
            }
            AttachPhysicsComponent(m_pBody, true);
            if (LavaGooPoolInCaves()) {
                m_pDepen = new DepenetrationListener();
                m_pDepen->SetPhysics(m_pBody);
                m_pDepen->m_grow = tbVector3(-kLavaGooPoolDepenInset, -kLavaGooPoolDepenInset, -kLavaGooPoolDepenInset);
                AddComponent(m_pDepen, true);
                m_pDepen->SetEnabled(false);
            }
        }
    }
    GetTransform().SetScale(tbVector3(kLavaGooPoolWidthScale, 1.0f, 1.0f));
    SetActorScreenWrapRecursive(this, false);

    if (spawnPoint && spawnPoint->GetPropertyBool("GOO")) {
        SetGoo(true, 0.0f);
        m_gooStart = kPermanent;
    } else {
        SetGoo(false, 0.0f);
    }
}

LavaGooPool::~LavaGooPool() { m_registryNode.Unlink(); }

f32 LavaGooPool::Clock() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    return screen ? screen->GetTime() : 0.0f;
}

const LavaGooPool::Timing& LavaGooPool::GetTiming() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    return (screen && screen->IsModeBattle()) ? kBattleTiming : kTiming;
}

LavaGooPool* LavaGooPool::GetNeighbour(int32 side) const {
    return (side >= 0 && side < 4) ? static_cast<LavaGooPool*>(m_neighbours[side].Get()) : nullptr;
}

void LavaGooPool::SetFilter(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

void LavaGooPool::KeepNearScreen() {
    const bool nearby = LevelObjectUtil::IsOnScreen(this, kLavaGooPoolNearScreen);
    const uint32 category = nearby ? kLavaCategory : 0, mask = nearby ? kLavaMask : 0;
    if (m_pBody && (m_pBody->GetCategoryBits() != category || m_pBody->GetMaskBits() != mask)) {
        SetFilter(category, mask);
    }
    if (m_pAnim) m_pAnim->SetVisible(nearby);
}

void LavaGooPool::ApplyPalette(int32 palette) {
    m_palette = palette;
    if (PaletteManager::Exists()) m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void LavaGooPool::SetBlinkPalette(bool goo) { ApplyPalette(goo ? kPaletteGoo : kPaletteLava); }

void LavaGooPool::LinkNeighbours() {
    if (m_linked) return;
    m_linked = 1;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    const tbVector3 at = GetPosition();
    for (tbListNode* node = screen->GetRegistry(gkEnv::kRegistry_LavaGooPools).GetHead(); node;
         node = node->GetNext()) {
        auto* other = node->Get<LavaGooPool>();
        if (!other || other == this) continue;
        const tbVector3 there = other->GetPosition();
        const f32 dx = there.x - at.x, dy = there.y - at.y;
        if (std::fabs(dx) > kNeighbourReach || std::fabs(dy) > kNeighbourReach) continue;
        if (std::fabs(dy) < kAligned) {
            const int32 side = dx > 0.0f ? kSide_Right : kSide_Left;
            m_neighbours[side].Set(other);
            other->m_neighbours[side == kSide_Right ? kSide_Left : kSide_Right].Set(this);
        }
        if (std::fabs(dx) < kAligned) {
            const int32 side = dy > 0.0f ? kSide_Up : kSide_Down;
            m_neighbours[side].Set(other);
            other->m_neighbours[side == kSide_Up ? kSide_Down : kSide_Up].Set(this);
        }
    }
}

void LavaGooPool::SetGoo(bool on, f32 paletteDelay) {
    m_paletteDelay = paletteDelay;
    m_gooContact = 0;
    if (!on) {
        m_gooStart = 0.0f;
        SetFilter(kLavaCategory, kLavaMask);
        ApplyPalette(kPaletteLava);
        m_pAnim->SetSpeed(1.0f);
        return;
    }
    const f32 clock = Clock();
    // A hardened tile's start must differ from lava's 0, even at the screen's first instant.
    m_gooStart = clock > 0.0f ? clock : 1e-6f;
    SetFilter(kGooCategory, kGooMask);
    if (m_pDepen) m_pDepen->SetEnabled(true);
    m_returnCounter = 0;
    LinkNeighbours();
    for (const tbActorRef& ref : m_neighbours) {
        auto* next = static_cast<LavaGooPool*>(ref.Get());
        if (next && (next->m_gooStart == 0.0f || next->m_returnCounter > 0)) next->SetGoo(true, 0.0f);
    }
    ApplyPalette(paletteDelay > 0.0f ? kPaletteLava : kPaletteGoo);
    m_pAnim->SetSpeed(0.0f);
}

void LavaGooPool::OnCollision(const tbCollisionContact&) {
    if (m_pBody && (m_pBody->GetContactFlags() & kGooBit)) m_gooContact = 1;
}

void LavaGooPool::UpdateGoo(f32 dt) {
    m_blinking = 0;
    if (m_paletteDelay > 0.0f) {
        m_paletteDelay -= dt;
        if (m_paletteDelay <= 0.0f) {
            m_paletteDelay = 0.0f;
            ApplyPalette(kPaletteGoo);
        }
    }
    const Timing& timing = GetTiming();
    const f32 elapsed = Clock() - m_gooStart;
    if (m_returnCounter < 1) {
        if (elapsed >= timing.hold + timing.meltMargin) {
            m_returnCounter = kMeltFrames;
            SetFilter(kMeltCategory, kMeltMask);
        } else if (elapsed > timing.hold) {
            m_blinking = 1;
            const f32 period =
                elapsed >= timing.hold + timing.lateBlink ? kLavaGooPoolLateBlinkPeriod : kLavaGooPoolBlinkPeriod;
            SetBlinkPalette(std::fmod(elapsed, period) > period * 0.5f);
        }
    } else if (m_gooContact) {
        m_gooStart = 0.0f;
        SetGoo(true, 0.0f);
    } else if (--m_returnCounter == 0) {
        m_gooStart = 0.0f;
        SetGoo(false, 0.0f);
    }
}

void LavaGooPool::Update(float dt) {
    if (m_pDepen && m_pDepen->IsEnabled()) m_pDepen->SetEnabled(false);
    if (m_gooStart == 0.0f && m_pBody && (m_pBody->GetContactFlags() & kGooBit)) SetGoo(true, 0.0f);
    if (tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD2_BLASTWORKS_1) KeepNearScreen();
    tbActor::Update(dt);
    if (m_gooStart > 0.0f) UpdateGoo(dt);
    if (m_envTime && m_pAnim) {
        const f32 frame = m_pAnim->GetFrameDuration(0);
        const int32 count = m_pAnim->GetFrameCount();
        if (frame > 0.0f && count > 0) {
            m_pAnim->SetFrame(int32(Clock() / frame) % count);
            m_pAnim->SetSpeed(0.0f);
        }
    }
    // A static body is never woken to forget its contacts: each step's are read and dropped.
    if (m_pBody) m_pBody->ClearContacts();
}
