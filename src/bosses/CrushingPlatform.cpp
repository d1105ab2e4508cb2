#include "bosses/CrushingPlatform.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef CrushingPlatform::kCrushAttack = {1.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.1f, 0x2,
                                                  nullptr, 0.0f};

namespace {

constexpr f32 kCrushPressNormal = 0.1f;
constexpr f32 kCrushScrollRate = 5.0f, kCrushScrollSpeed = 0.8f;
constexpr f32 kCrushOverlapDepth = 10.0f;

tbShape CrushBodyBox(const tbPhysicsComponentBox2D* body) {
    const tbVector3 half = body->GetHalfExtents();
    return tbShape(body->GetPosition(), half.x, half.y, kCrushOverlapDepth);
}

}  // namespace

CrushingPlatform::CrushingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& extents, f32 rotation)
    : MovingPlatform(env, spawnPoint, position, extents, rotation, 0), m_combat(this) {
    SetTypeKey(kTypeKey);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttack(kCrushAttack);
    AddComponent(&m_combat, false);
    if (m_body) m_body->SetContactListener(this);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
}

CrushingPlatform::~CrushingPlatform() { RemoveComponent(&m_combat); }

bool CrushingPlatform::IsPinned(int32 playerIndex) const {
    return playerIndex >= 0 && playerIndex < kMaxPlayers && m_pinned[playerIndex].Get() != nullptr;
}

bool CrushingPlatform::IsSwitchedOn() const { return m_body && m_body->GetCategoryBits() != 0; }

void CrushingPlatform::OnCollision(const tbCollisionContact& contact) {
    MovingPlatform::OnCollision(contact);
    auto* owner = contact.other ? reinterpret_cast<tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (!owner || owner->GetTypeKey() != 1) return;
    auto* player = dynamic_cast<Player*>(owner);
    if (!player) return;
    // Only the eight player slots have room; any other index is not a player of this screen.
    const int32 index = player->GetPlayerIndex();
    if (index < 0 || index >= kMaxPlayers) return;
    m_contacts[index].Set(owner);
    m_contactNormals[index] = contact.normal;
}

void CrushingPlatform::Crush(int32 index, tbActor* actor) {
    auto* player = dynamic_cast<Player*>(actor);
    if (!player) return;
    CombatCore& target = player->GetCombat();
    m_combat.SetAttackMask(1);
    if (m_combat.IsAttackEnabled() && (target.GetDefenseMask() & m_combat.GetAttackMask()) != 0) {
        AttackData attack(m_combat.GetAttackData());
        attack.SetOrigin(GetPosition());
        attack.SetSourceShape(m_combat.GetAttackShape());
        attack.SetTargetCore(&target);
        target.ReceiveHit(attack, 0);
    }
    m_combat.SetAttackMask(0);
    if (m_contacts[index].Get()) m_pinned[index].Set(actor);
}

void CrushingPlatform::Update(float dt) {
    // The body moves in the physics step after this update: a change of place shows up against
    // the place of the previous update, a move just asked for as pending movement.
    const bool pending = m_body && (m_body->GetMovement().x != 0.0f || m_body->GetMovement().y != 0.0f);
    MovingPlatform::Update(dt);
    const tbVector3 after = GetPosition();
    const bool moving = (m_hasLastPosition && !(m_lastPosition == after)) || pending;
    m_lastPosition = after;
    m_hasLastPosition = true;
    if (m_wasMoving && !moving) {
        ++m_impacts;
        LevelObjectUtil::PlaySound(m_sound, kImpactSound);
    }
    m_wasMoving = moving;

    const bool showsPalette =
        m_anim && PaletteManager::Exists() && m_anim->GetOverridePalette() &&
        m_anim->GetOverridePalette() == PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true);
    if (showsPalette && moving) {
        m_paletteScrollRate = kCrushScrollRate;
        m_paletteScrollOffset -= kCrushScrollSpeed * dt;
    } else {
        m_paletteScrollRate = 1.0f;
        m_paletteScrollOffset = 0.0f;
    }

    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        const tbShape& room = camera->GetBoundsOverride();
        const tbVector3 lo = room.GetMin() - tbVector3(kBoundsMargin, kBoundsMargin, 0.0f);
        const tbVector3 hi = room.GetMax() + tbVector3(kBoundsMargin, kBoundsMargin, 0.0f);
        const tbVector3 p = GetPosition();
        // On the widened edge counts as outside.
        const bool inside = p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
        if (m_body && !inside && m_body->GetCategoryBits() != 0) {
            m_body->SetCollisionFilter(0, 0);
            m_combat.SetAttackEnabled(false);
            if (m_anim) m_anim->SetVisible(false);
        } else if (m_body && inside && m_body->GetCategoryBits() == 0) {
            m_body->SetCollisionFilter(MovingPlatform::kCategory, 0);
            m_combat.SetAttackEnabled(true);
            if (m_anim) m_anim->SetVisible(true);
        }
    }

    for (int32 i = 0; i < kMaxPlayers; ++i) {
        if (tbActor* pinned = m_pinned[i].Get()) {
            const tbPhysicsComponentBox2D* own = m_body;
            const tbPhysicsComponentBox2D* theirs = static_cast<const tbPhysicsComponentBox2D*>(
                dynamic_cast<Player*>(pinned) ? static_cast<Player*>(pinned)->GetBody() : nullptr);
            if (!own || !theirs || !CrushBodyBox(own).Overlaps(CrushBodyBox(theirs))) m_pinned[i].Set(nullptr);
        }
        tbActor* touched = m_contacts[i].Get();
        bool crushed = m_pinned[i].Get() != nullptr;
        if (!crushed && touched) {
            auto* player = dynamic_cast<Player*>(touched);
            const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr;
            const tbVector3& n = m_contactNormals[i];
            crushed = body && ((body->IsTouchingWallLeft() && n.x > kCrushPressNormal) ||
                               (body->IsTouchingWallRight() && n.x < -kCrushPressNormal) ||
                               (body->IsOnGround() && n.y > kCrushPressNormal) ||
                               (body->IsTouchingCeiling() && n.y < -kCrushPressNormal));
        }
        if (crushed) Crush(i, m_pinned[i].Get() ? m_pinned[i].Get() : touched);
        m_contacts[i].Set(nullptr);
    }
}
