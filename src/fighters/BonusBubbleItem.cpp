#include "fighters/BonusBubbleItem.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/DefenseShape.h"
#include "data/tbFileReader.h"
#include "fighters/btPlayer.h"
#include "framework/ItemDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "scene/tbStateComponent.h"
#include "world/tbGameCamera.h"

BonusBubbleItem::ItemRelease BonusBubbleItem::s_release = nullptr;

namespace {
constexpr uint32 kBonusBubbleHit = 33;
/// The bubble turns back this far inside the view's edges.
constexpr f32 kBonusBubbleViewMargin = 1.5f;
/// The bubble is drawn in front of what it holds.
constexpr f32 kBonusBubbleDepth = -4.5f, kBonusBubbleItemDepth = -4.4f;
}  // namespace

BonusBubbleItem::BonusBubbleItem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 itemId)
    : tbActor(env, spawnPoint), m_combat(this), m_itemId(itemId) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_baseY = position.y;
    m_velocity = tbVector3((tbRandom::Next() & 1u) ? kDriftSpeedX : -kDriftSpeedX, kDriftSpeedY, 0.0f);
    m_combat.Init(env, nullptr, 1.0f, kDefenseMask, 0);
    m_combat.SetOwnerEntity(this);
    if (DefenseShape* defense = m_combat.GetDefenseShape())
        defense->SetBox(new tbShape(position, kRadius, kRadius, 1.0f), 0);
    AddComponent(&m_combat, false);
    m_bubbleSprite = AddSprite(kBubbleBundle, kBubbleSequence, kBonusBubbleDepth);
    if (itemId >= 0 && itemId < ItemDefines::kItemTypeCount) {
        const ItemDefinition& item = ItemDefines::Get(itemId);
        m_itemSprite = AddSprite(item.iconAnim, item.sequence, kBonusBubbleItemDepth);
    }
}

tbAnimComponent* BonusBubbleItem::AddSprite(const char* bundle, const char* sequence, f32 depth) {
    // A bundle the data lacks leaves the bubble working, only undrawn.
    if (!bundle || !tbFileReader::IsAvailable(bundle)) return nullptr;
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(bundle);
    anim->PlaySequence(sequence, -1, 1.0f, false);
    anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    anim->SetOffset(tbVector3(0.0f, 0.0f, depth));
    AddComponent(anim, true);
    return anim;
}

BonusBubbleItem::~BonusBubbleItem() { RemoveComponent(&m_combat); }

btPlayer* BonusBubbleItem::GetHeld() const { return dynamic_cast<btPlayer*>(m_held.Get()); }

void BonusBubbleItem::Trap(btPlayer* fighter) {
    if (!fighter || m_burst) return;
    m_held.Set(fighter);
    m_heldTime = 0.0f;
    fighter->GetState().SetState(btPlayer::kStateBubbleTrapped, true);
}

void BonusBubbleItem::Burst(bool revived) {
    if (m_burst) return;
    m_burst = true;
    if (btPlayer* fighter = GetHeld()) fighter->ReleaseFromBubble(revived);
    m_held.Set(nullptr);
    if (m_itemId != kNoItem && s_release) m_released.Set(s_release(GetEnv(), m_itemId, GetPosition()));
    Destroy();
}

uint32 BonusBubbleItem::GetHitFlags(const AttackData& attack) {
    // Only a fighter's blow pops it; its own prisoner cannot.
    const btPlayer* held = GetHeld();
    if (m_burst || attack.GetPlayerIndex() < 0 || (held && attack.GetPlayerIndex() == held->GetPlayerIndex())) return 0;
    return kBonusBubbleHit;
}

void BonusBubbleItem::OnDamaged(const AttackData&) { Burst(false); }

void BonusBubbleItem::OnKilled(const AttackData&) { Burst(false); }

bool BonusBubbleItem::CanCatch(const btPlayer* fighter) const {
    if (!fighter || m_burst || m_held.Get() || IsDestroyPending()) return false;
    if (!fighter->IsInDeathState() || fighter->IsExitingStage()) return false;
    const tbVector3 d = fighter->GetPosition() - GetPosition();
    return d.x * d.x + d.y * d.y <= kCatchRadius * kCatchRadius;
}

BonusBubbleItem* BonusBubbleItem::FindCatcher(tbEnv* env, const btPlayer* fighter) {
    if (!env || !fighter) return nullptr;
    constexpr uint32 kSearchMax = 16;
    tbActor* found[kSearchMax] = {};
    const uint32 count = env->FindActorsByType(kSearchMax, found, kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* bubble = dynamic_cast<BonusBubbleItem*>(found[i]);
        if (bubble && bubble->CanCatch(fighter)) return bubble;
    }
    return nullptr;
}

void BonusBubbleItem::TryCatch() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || m_held.Get()) return;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        auto* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
        if (!CanCatch(fighter)) continue;
        Trap(fighter);
        return;
    }
}

void BonusBubbleItem::Drift(f32 dt) {
    tbVector3 at = GetPosition();
    at.x += m_velocity.x * dt;
    m_baseY += m_velocity.y * dt;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 centre = view.GetCenterRef();
        const tbVector3 half = view.GetSize() * 0.5f;
        if ((at.x > centre.x + half.x - kBonusBubbleViewMargin && m_velocity.x > 0.0f) ||
            (at.x < centre.x - half.x + kBonusBubbleViewMargin && m_velocity.x < 0.0f))
            m_velocity.x = -m_velocity.x;
        if ((m_baseY > centre.y + half.y - kBonusBubbleViewMargin && m_velocity.y > 0.0f) ||
            (m_baseY < centre.y - half.y + kBonusBubbleViewMargin && m_velocity.y < 0.0f))
            m_velocity.y = -m_velocity.y;
    }
    at.y = m_baseY + std::sin(m_age * kBobRate) * kBobHeight;
    SetPosition(at);
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        if (tbShape* box = defense->GetBox(0)) box->GetCenterRef() = at;
    }
}

void BonusBubbleItem::Update(float dt) {
    tbActor::Update(dt);
    if (m_burst) return;
    m_age += dt;
    Drift(dt);
    if (btPlayer* fighter = GetHeld()) {
        fighter->SetPosition(GetPosition(), true);
        m_heldTime += dt;
        // Nobody freed it in time: the bubble gives its prisoner another life.
        if (m_heldTime >= kHoldTime) Burst(true);
        return;
    }
    TryCatch();
    if (!GetHeld() && m_age >= kLifetime) Burst(false);
}
