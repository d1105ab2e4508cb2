#include "minigames/FishingPoint.h"

#include <new>

#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {
constexpr tbVector3 kFishingPointOffset(-0.8f, 1.6f, 0.0f);
constexpr tbVector3 kFishingPointHalf(0.8f, 0.8f, 0.5f);
constexpr int32 kFishingPointCullMode = 2;
}  // namespace

FishingPoint::FishingPoint(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    // A hero who cannot fish sees no spots.
    if (!PlayerUtil::HasFishingRod()) {
        Destroy();
        return;
    }
    SetPosition(position + kFishingPointOffset);
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (world) {
        // The body is placed by its bottom edge.
        m_box = tbPhysicsUtils::CreateBoxBody(GetPosition() - tbVector3(0.0f, kFishingPointHalf.y, 0.0f),
                                              kFishingPointHalf, world, this, 0.0f, 0, kHookCategory, false);
    }
    if (m_box) {
        m_box->SetContactListener(this);
        m_box->SetCollisionFilter(0, kHookCategory);
        AttachPhysicsComponent(m_box, true);
        m_hookLink = new (std::nothrow) HookLinkComponent(env, m_box);
        if (m_hookLink) AddComponent(m_hookLink, true);
    }
    SetCullMode(kFishingPointCullMode);
    FishingHooks& hooks = FishingHooks::Get();
    if (hooks.makeSparkle) m_sparkle = hooks.makeSparkle(this);
    // In the alchemist campaign a spot no hook ever reached fills up again.
    if (spawnPoint && g_saveSlot.uPlayerType == kPlayerType_Devove && spawnPoint->GetKeptValue(kReachedValue) == 0.0f &&
        !spawnPoint->GetFlag()) {
        spawnPoint->SetFlag(true);
    }
}

FishingPoint::~FishingPoint() = default;

bool FishingPoint::IsStocked() const { return GetSpawnPoint() && GetSpawnPoint()->GetFlag(); }

void FishingPoint::Update(float dt) {
    tbActor::Update(dt);
    FishingHooks& hooks = FishingHooks::Get();
    if (!m_sparkle || !hooks.burstSparkle) return;
    if (!IsStocked()) {
        hooks.burstSparkle(m_sparkle, 0);
        return;
    }
    m_sparkleTimer -= dt;
    if (m_sparkleTimer <= 0.0f) {
        hooks.burstSparkle(m_sparkle, kSparkleCount);
        m_sparkleTimer = kSparkleInterval;
    }
}

void FishingPoint::OnCollision(const tbCollisionContact& contact) {
    // The box still follows a passing hook, stocked or not.
    if (m_hookLink) m_hookLink->OnContact(contact);
    tbSpawnPoint* spot = GetSpawnPoint();
    if (!spot || !spot->GetFlag() || !contact.other || !contact.otherShape.IsValid()) return;
    if (!(contact.otherShape.GetCategoryBits() & kHookCategory)) return;
    // A body without an owner actor tells nothing about what passed.
    auto* other = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    if (!other) return;
    // A hook waiting in the box touches it every frame: one cast or one bomb is one pass, so a
    // spot's first catch still counts as its first.
    bool newPass = true;
    if (other->GetTypeKey() == FishingLine::kTypeKey) {
        // Only a real line keeps the spot; anything else of its type is merely counted.
        if (auto* line = dynamic_cast<FishingLine*>(other)) {
            newPass = line->GetSpot() != spot;
            line->SetFishingSpot(spot);
        }
    } else if (other->GetTypeKey() == kBombTypeKey) {
        if (FishingHooks::Get().setBombSpot) newPass = FishingHooks::Get().setBombSpot(other, spot);
    }
    if (newPass) spot->SetKeptValue(kReachedValue, spot->GetKeptValue(kReachedValue) <= 0.0f ? 1.0f : 2.0f);
}
