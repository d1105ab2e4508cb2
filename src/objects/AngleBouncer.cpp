#include "objects/AngleBouncer.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "enemies/AngleBouncerZone.h"
#include "framework/PaletteManager.h"
#include "framework/PaletteTable.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kAngleBouncerHealth = 4.0f;
constexpr f32 kRedHealth = 200.0f;
/// A summoned, single or one-hit bouncer goes at the first hit.
constexpr f32 kSingleHitHealth = 1.0f;
/// A bomber watches this far to each side by default.
constexpr f32 kBomberTriggerRangeX = 16.0f;
/// The sprite's rattle runs until it is stopped.
constexpr f32 kAngleBouncerEndlessShake = -1.0f;
constexpr uint32 kAngleBouncerDefenseMask = 2, kAngleBouncerAttackMask = 1, kAngleBouncerRiderDefenseMask = 4;
constexpr int32 kSoundHit = 191, kSoundDeath = 99, kSoundWake = 258, kSoundAwake = 138;
constexpr f32 kRattle = 20.0f;
/// How much of the rattle shows on the hurt bouncer, and on the stone as it wakes.
constexpr f32 kHurtShakeScale = 0.1f, kWakeShakeScale = 0.2f;
constexpr f32 kHurtFlashBattle = 0.4667f, kHurtFlash = 0.3333f;
constexpr f32 kStunDepth = 7.5f;
constexpr f32 kSummonedArmTime = 0.1f;
constexpr f32 kAppearMargin = 1.6f;
constexpr f32 kAngleBouncerOnTop = -0.5f;
/// A screen without the bosses' bomb: said once, not at every merge.
bool s_bombLogged = false;

f32 TileKey(tbSpawnPoint* point, const char* key, f32 value) {
    return point->HasProperty(key) ? point->GetPropertyFloat(key, 0.0f) * AngleBouncer::kTile : value;
}

}  // namespace

tbVector3 AngleBouncer::BounceAtView(const tbVector3& direction, const tbVector3& position, const tbVector3& viewMin,
                                     const tbVector3& viewMax, bool rider) {
    tbVector3 d = direction;
    if ((d.y > 0.0f && position.y > viewMax.y - kEdgeMargin) || (d.y < 0.0f && position.y < viewMin.y + kEdgeMargin)) {
        d.y = -d.y;
    }
    if (!rider && ((d.x > 0.0f && position.x > viewMax.x - kEdgeMargin) ||
                   (d.x < 0.0f && position.x < viewMin.x + kEdgeMargin))) {
        d.x = -d.x;
    }
    return d;
}

int32 AngleBouncer::FindPalette(const char* path) {
    for (int32 i = 0; i < kPaletteCount; ++i) {
        if (g_paletteTable[i].path && std::strcmp(g_paletteTable[i].path, path) == 0) return i;
    }
    return -1;
}

tbVector3 AngleBouncer::BounceInZone(const tbVector3& direction, const tbVector3& position, const tbVector3& halfSize,
                                     const tbShape& zone) {
    tbVector3 d = direction;
    const tbVector3 lo = zone.GetMin(), hi = zone.GetMax();
    const f32 aheadY = position.y + d.y * halfSize.y;
    if (aheadY < lo.y || aheadY > hi.y) d.y = -d.y;
    const f32 aheadX = position.x + d.x * halfSize.x;
    if (aheadX < lo.x || aheadX > hi.x) d.x = -d.x;
    return d;
}

tbVector3 AngleBouncer::BounceAtContacts(const tbVector3& direction, uint8 bits) {
    tbVector3 d = direction;
    if ((d.x > 0.0f && (bits & tbPhysicsComponentBox2D::kContactWallRight)) ||
        (d.x < 0.0f && (bits & tbPhysicsComponentBox2D::kContactWallLeft))) {
        d.x = -d.x;
    }
    if ((d.y > 0.0f && (bits & tbPhysicsComponentBox2D::kContactCeiling)) ||
        (d.y < 0.0f && (bits & tbPhysicsComponentBox2D::kContactGround))) {
        d.y = -d.y;
    }
    return d;
}

AngleBouncer::AngleBouncer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                           bool summoned)
    : EnemyEntity(env, spawnPoint, position), m_single(summoned), m_summoned(summoned) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    tbSpawnPoint* p = spawnPoint;
    auto has = [p](const char* key) { return p && p->HasProperty(key); };
    m_rider = has("RIDE");
    m_bomber = has("BOMBER");
    m_stone = has("STONE");
    const char* bundle = m_bomber ? kBomberBundle : m_rider ? kRiderBundle : kBundle;
    m_pAnim = LevelObjectUtil::AddSprite(this, bundle, m_baseOffset);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    if (m_rider) {
        m_speed = kRiderSpeed;
        m_riderCullOnScreen = true;
    }
    CreateBody(env, position);
    m_combat.Init(env, m_pAnim, kAngleBouncerHealth, kAngleBouncerDefenseMask, kAngleBouncerAttackMask);
    InitPhysics();
    if (IsBattleScreen()) {
        AddEnemyFlags(kEnemyFlag_NoDrops);
        m_battleLifetime = kBattleLifetime;
    }
    if (p) ReadSpawnKeys(*p);
    if (m_single || m_oneHit) m_combat.SetHealthAndMax(kSingleHitHealth);
    if (m_rider) {
        m_combat.SetDefenseMask(kAngleBouncerRiderDefenseMask);
        m_startState = kState_Rider;
    }
    ChoosePalette(p);
    if (facing.x > 0.0f) FaceLeft();
    m_direction = tbVector3(IsFacingLeft() ? -1.0f : 1.0f, has("DOWN") ? -1.0f : 1.0f, 0.0f);
    if (m_pCharacter) m_pCharacter->SetVelocity(m_direction);
    if (m_stone) {
        m_pStoneAnim = LevelObjectUtil::AddSprite(this, kStoneBundle, m_baseOffset);
        m_pStoneAnim->PlaySequence("idle", -1, 1.0f, false);
        m_startState = kState_Stone;
        if (m_pCharacter) m_pCharacter->SetVelocity(tbVector3());
    }
    if (m_bomber) m_startState = kState_Bomber;
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetDuration(kAngleBouncerEndlessShake);
    if (m_summoned) {
        m_combat.SetAttackMask(0);
        m_combat.SetDefenseMask(0);
        AddEnemyFlags(kEnemyFlag_NoDrops);
    }
    if (has("OFFSCREEN")) {
        m_state.SetState(kState_OffScreen);
    } else if (m_spawnTime > 0.0f) {
        m_state.SetState(kState_SpawnWait);
    } else {
        m_state.SetState(m_startState);
    }
}

void AngleBouncer::CreateBody(tbEnv* env, const tbVector3& position) {
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pCharacter = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision"));
    }
    if (!m_pCharacter) return;
    m_pCharacter->m_acceleration = tbVector3();
    m_pBody = m_pCharacter;
    AttachPhysicsComponent(m_pCharacter, true);
    m_pCharacter->SetContactListener(this);
    m_savedCategory = m_rider ? kRiderCategory : kCategory;
    m_savedMask = m_rider ? kRiderMask : kMask;
    m_pCharacter->SetCollisionFilter(m_savedCategory, m_savedMask);
}

void AngleBouncer::ReadSpawnKeys(tbSpawnPoint& p) {
    if (p.HasProperty("RED")) {
        m_red = true;
        m_combat.SetHealthAndMax(kRedHealth);
    }
    if (p.HasProperty("SINGLE")) m_single = true;
    if (p.HasProperty("NO_SCREEN")) m_screenBounded = false;
    if (p.HasProperty("NO_COLLIDE") && m_pCharacter) {
        m_pCharacter->SetCollisionFilter(m_savedCategory = 0, m_savedMask = 0);
    }
    m_ridingSpeed = p.GetPropertyFloat("SPEED_RIDING", m_ridingSpeed);
    m_spawnTime = p.GetPropertyFloat("SPAWNTIME", 0.0f);
    if (m_bomber) {
        m_speed = kBomberSpeed;
        m_triggerRangeX = kBomberTriggerRangeX;
        m_triggerRangeY = 0.0f;
    }
    if (m_bomber || m_stone) {
        m_triggerRangeX = TileKey(&p, "TRIGGER_RANGE_X", m_triggerRangeX);
        m_triggerRangeY = TileKey(&p, "TRIGGER_RANGE_Y", m_triggerRangeY);
        m_triggerTime = p.GetPropertyFloat("TRIGGER_TIME", 0.0f);
    }
    if (m_bomber) {
        m_bombSpeed = p.GetPropertyFloat("BOMB_SPEED", 0.0f);
        m_explosionTime = p.GetPropertyFloat("EXPLOSION_TIME", 0.0f);
    }
    if (m_stone) m_pAnim->SetVisible(false);
    m_triggerOffsetX = TileKey(&p, "TRIGGER_RANGE_OFFSET_X", 0.0f);
    m_oneHit = p.HasProperty("ONE");
    m_speed = p.GetPropertyFloat("SPEED", m_speed);
}

AngleBouncer::~AngleBouncer() = default;

void AngleBouncer::ChoosePalette(const tbSpawnPoint* point) {
    // The last form that names a palette wins, as the keys are read in this order.
    const char* path = nullptr;
    if (point && point->HasProperty("RED")) path = "palettes/tospelRed.png";
    if (m_single) path = "palettes/angleBouncerSingleHit.png";
    if (m_oneHit) path = "palettes/tospelGreen.png";
    if (m_bomber) path = "palettes/zovaHawfel.png";
    if (path) {
        const int32 index = FindPalette(path);
        if (index >= 0) m_paletteIndex = index;
    }
    if (m_rider && !m_bomber) {
        // The platform keeps its own colours and cycles them.
        m_paletteIndex = kRiderPalette;
        m_pAnim->GetRenderObject().m_paletteCycleStart = kRiderCycleRate;
        return;
    }
    SetPalette(uint16(m_paletteIndex));
    if (PaletteManager::Exists())
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true));
}

tbVector3 AngleBouncer::GetVelocity() const {
    f32 speed = m_speed;
    if (m_slow) {
        speed = kSlowSpeed;
    } else if (m_rider && m_riderCount > 0) {
        speed = m_ridingSpeed;
    }
    return m_direction * speed;
}

void AngleBouncer::AttachToHolder(tbActor* holder) {
    m_pHolder = holder;
    m_state.SetState(kState_Held);
}

void AngleBouncer::PlaceOnHolder(const tbVector3& point) {
    if (m_pHolder) {
        // Faces away from what holds it.
        const bool holderLeft = m_pHolder->GetPosition().x < GetPosition().x;
        if (holderLeft == IsFacingLeft()) FaceLeft();
    }
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, -3.0f));
    const f32 dt = m_state.GetDeltaTime();
    if (m_pCharacter && dt != 0.0f) {
        m_pCharacter->SetVelocity((point - GetPosition()) * (1.0f / dt));
    } else {
        SetPosition(point);
    }
}

void AngleBouncer::Release() {
    m_pAnim->SetOffset(m_baseOffset);
    m_pHolder = nullptr;
    SetCullMode(kCull_OnAreaChange);
    m_state.SetState(kState_Moving);
    m_direction.x = IsFacingLeft() ? -1.0f : 1.0f;
    if (m_pCharacter) m_pCharacter->SetVelocity(m_direction);
}

uint32 AngleBouncer::GetHitFlags(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    // Bouncers summoned by one player's fighter do not strike each other.
    if (attacker && attacker->GetTypeKey() == kTypeKey &&
        attack.GetPlayerIndex() == m_combat.GetAttackData().GetPlayerIndex()) {
        return 0;
    }
    if (IsBattleScreen() && attack.GetFlags() == 0) return 0;
    if (attacker && attacker->GetTypeKey() == 444) return 0;
    if (m_rider) return attack.GetType() == 34 ? 66 : 0;
    if (m_stone && (m_state.GetState() == kState_Stone || m_state.GetState() == kState_Wake)) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack) & ~4u;
    if (flags == 0) return 0;
    if (attack.GetType() == 27) flags |= 0x40000;
    if (flags & 0x40) flags = (flags & ~0x40u) | 0x20;
    if (m_single) flags |= 0x200000;
    return flags;
}

void AngleBouncer::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    PlaySound(kSoundHit);
    const int32 type = attack.GetType();
    StartHurtFlash((IsBattleScreen() || type == 4 || type == 40) ? kHurtFlashBattle : kHurtFlash);
}

void AngleBouncer::OnCollision(const tbCollisionContact& contact) {
    EnemyEntity::OnCollision(contact);
    if (!m_rider || !contact.other) return;
    if (contact.normal.y < kAngleBouncerOnTop) {
        // Something came down on top: a hero or an enemy riding it, at most as many as it keeps.
        const uint32 categories = contact.other->GetCategoryBits();
        if (categories & (kPhysCategory_Player | kPhysCategory_Enemy)) {
            bool known = false;
            for (int32 i = 0; i < m_riderCount; ++i) known = known || m_riders[i] == contact.other;
            if (!known && m_riderCount < kMaxRiders) m_riders[m_riderCount++] = contact.other;
        } else {
            m_touchAbove = true;
        }
    } else if (contact.normal.y > 0.5f) {
        m_touchBelow = true;
    } else if (contact.normal.x < -0.5f) {
        m_touchRight = true;
    } else if (contact.normal.x > 0.5f) {
        m_touchLeft = true;
    }
}

bool AngleBouncer::TriggerHolds() {
    if (!GetTarget()) return false;
    const tbVector3 target = GetTargetPosition();
    if (m_triggerRangeX != 0.0f && std::fabs(target.x - (GetPosition().x + m_triggerOffsetX)) > m_triggerRangeX)
        return false;
    if (m_triggerRangeY != 0.0f && !IsTargetInRangeY(m_triggerRangeY)) return false;
    return true;
}

void AngleBouncer::Hide() {
    m_pAnim->SetVisible(false);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    if (m_pCharacter) m_pCharacter->SetCollisionFilter(0, 0);
}

void AngleBouncer::Appear() {
    m_pAnim->SetVisible(true);
    if (m_pCharacter) m_pCharacter->SetCollisionFilter(m_savedCategory, m_savedMask);
    m_combat.SetAttackMask(kAngleBouncerAttackMask);
    m_combat.SetDefenseMask(m_rider ? kAngleBouncerRiderDefenseMask : kAngleBouncerDefenseMask);
    m_state.SetState(m_startState);
}

void AngleBouncer::Move(f32 dt) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3& p = GetPosition();
    const tbVector3 before = m_direction;
    bool inZone = false;
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) {
        const tbVector3 half = m_pCharacter ? m_pCharacter->GetHalfExtents() : tbVector3();
        for (tbListNode* node = screen->GetRegistry(gkEnv::kRegistry_BouncerZones).GetHead(); node;
             node = node->GetNext()) {
            const AngleBouncerZone* zone = node->Get<AngleBouncerZone>();
            const tbShape& area = zone->GetArea();
            const tbVector3 lo = area.GetMin(), hi = area.GetMax();
            if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
            inZone = true;
            if (!zone->IsDestroyZone()) {
                m_direction = BounceInZone(m_direction, p, half, area);
                continue;
            }
            const bool inside =
                p.x - half.x >= lo.x && p.y - half.y >= lo.y && p.x + half.x <= hi.x && p.y + half.y <= hi.y;
            if (inside) SetFlag(kFlag_DestroyPending);
        }
    }
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        if (!m_enteredScreen) {
            if (camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) {
                m_enteredScreen = true;
                if (m_riderCullOnScreen) SetCullMode(kCull_OutsideActive);
            }
        } else if (m_screenBounded && (!inZone || m_bounceOnScreenInZone)) {
            // Each axis turns at most once a frame.
            const tbVector3 turned = BounceAtView(before, p, view.GetMin(), view.GetMax(), m_rider);
            if (m_direction.x == before.x) m_direction.x = turned.x;
            if (m_direction.y == before.y) m_direction.y = turned.y;
        }
    }
    if (m_pCharacter) {
        uint8 bits = 0;
        if (m_rider) {
            bits = uint8((m_touchBelow ? tbPhysicsComponentBox2D::kContactGround : 0) |
                         (m_touchAbove ? tbPhysicsComponentBox2D::kContactCeiling : 0) |
                         (m_touchRight ? tbPhysicsComponentBox2D::kContactWallRight : 0) |
                         (m_touchLeft ? tbPhysicsComponentBox2D::kContactWallLeft : 0));
            for (int32 i = 0; i < m_riderCount; ++i) {
                // A rider pressed against a ceiling would be squashed: the bouncer turns down.
                if (m_riders[i]->IsTouchingCeiling() && m_direction.y > 0.0f) m_direction.y = -m_direction.y;
            }
        } else {
            bits = m_pCharacter->GetContactBits();
        }
        const tbVector3 turned = BounceAtContacts(m_direction, bits);
        // Each axis turns at most once a frame.
        if (m_direction.x == before.x) m_direction.x = turned.x;
        if (m_direction.y == before.y) m_direction.y = turned.y;
    }
    if (m_direction.x != before.x) FlipFacing();
    if (m_stunTime > 0.0f) {
        m_stunTime -= dt;
        m_pAnim->SetOffset(tbVector3(m_baseOffset.x, m_baseOffset.y, kStunDepth));
        if (m_stunTime <= 0.0f) {
            m_pAnim->SetOffset(m_baseOffset);
            if (m_pCharacter) m_pCharacter->SetVelocity(GetVelocity());
        }
    } else if (m_pCharacter) {
        m_pCharacter->SetVelocity(GetVelocity());
    }
}

void AngleBouncer::Update(float dt) {
    m_age += dt;
    UpdatePaletteCycle(dt);
    if (m_summoned && m_age >= kSummonedArmTime && m_state.GetState() != kState_Death &&
        m_state.GetState() != kState_OffScreen && m_state.GetState() != kState_SpawnWait) {
        m_combat.SetAttackMask(kAngleBouncerAttackMask);
        m_combat.SetDefenseMask(kAngleBouncerDefenseMask);
    }
    if (m_battleLifetime > 0.0f) {
        if (LevelObjectUtil::IsBattleInactive(GetEnv()) && m_battleLifetime > 1.0f) m_battleLifetime = 1.0f;
        m_battleLifetime -= dt;
        if (m_battleLifetime <= 1.0f && GetHurtFlashTime() <= 0.0f && m_battleLifetime > 0.0f) StartHurtFlash(1.0f);
        if (m_battleLifetime <= 0.0f && m_state.GetState() != kState_Death) m_state.SetState(kState_Death);
    }
    EnemyEntity::Update(dt);
    m_touchBelow = m_touchAbove = m_touchRight = m_touchLeft = false;
    m_riderCount = 0;
}

void AngleBouncer::UpdatePaletteCycle(f32 dt) {
    tbAnimRenderObject& look = m_pAnim->GetRenderObject();
    if (m_bomber) {
        if (GetHurtFlashTime() > 0.0f) {
            look.m_paletteCyclePhase = 0.0f;
            look.m_paletteCycleStart = kNoCycleRate;
            return;
        }
        look.m_paletteCycleStart = kBomberCycleRate;
    }
    look.m_paletteCyclePhase -= dt * ((m_rider && m_riderCount == 0) ? kIdleRiderShiftFall : kShiftFall);
}

void AngleBouncer::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Death:
            if (m_pHolder) m_pHolder = nullptr;
            PlaySound(kSoundDeath);
            EnemyEntity::OnEnterState();
            break;
        case kState_Rider:
        case kState_Bomber: m_pAnim->PlaySequence("idle", -1, 1.0f, false); [[fallthrough]];
        case kState_Moving:
            if (m_pCharacter) m_pCharacter->SetVelocity(GetVelocity());
            break;
        case kState_OffScreen: Hide(); break;
        case kState_SpawnWait:
            Hide();
            SetCullMode(kCull_OnAreaChange);
            break;
        case kState_Merge: m_pAnim->PlaySequence("merge", 0, 1.0f, true); break;
        case kState_Hurt:
            if (m_pCharacter) m_pCharacter->SetVelocity(tbVector3());
            m_shake.SetMagnitude(kRattle);
            break;
        case kState_Held: break;
        case kState_Stone:
            m_pStoneAnim->PlaySequence("idle", -1, 1.0f, false);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            break;
        case kState_Wake:
            m_shake.SetMagnitude(kRattle);
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            PlaySound(kSoundWake);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void AngleBouncer::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Moving:
            Move(dt);
            if (GetHurtFlashTime() > 0.0f) m_state.SetState(kState_Hurt);
            break;
        case kState_Rider:
            Move(dt);
            m_pAnim->PlaySequence(m_riderCount > 0 ? "steppedOn" : "idle", -1, 1.0f, false);
            break;
        case kState_Bomber:
            Move(dt);
            if (TriggerRunsOut(dt)) m_state.SetState(kState_Merge);
            break;
        case kState_Merge:
            Move(dt);
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "merge")) TurnIntoBomb();
            break;
        case kState_OffScreen:
            if (camera) UpdateOffScreen(*camera);
            break;
        case kState_SpawnWait:
            if (t >= m_spawnTime) AppearBesideView(camera);
            break;
        case kState_Hurt:
            m_shake.Update(dt);
            m_pAnim->SetOffset(m_baseOffset + ShakeOffset(kHurtShakeScale));
            if (GetHurtFlashTime() <= 0.0f) {
                m_pAnim->SetOffset(m_baseOffset);
                m_state.SetState(kState_Moving);
            }
            break;
        case kState_Held: break;
        case kState_Stone:
            if (TriggerRunsOut(dt)) m_state.SetState(kState_Wake);
            break;
        case kState_Wake: UpdateWake(t, dt); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

bool AngleBouncer::TriggerRunsOut(f32 dt) {
    if (!TriggerHolds()) return false;
    // Once seen, it stays on its way to waking or merging.
    m_triggerRangeX = m_triggerRangeY = m_triggerOffsetX = 0.0f;
    m_triggerTime -= dt;
    return m_triggerTime <= 0.0f;
}

tbVector3 AngleBouncer::ShakeOffset(f32 scale) const {
    const tbVector3& s = m_shake.GetOffset();
    return tbVector3(s.x * scale, s.y * scale, 0.0f);
}

void AngleBouncer::TurnIntoBomb() {
    const bool left = IsFacingLeft();
    const f32 speed = (m_bombSpeed != 0.0f ? m_bombSpeed : m_speed) * (left ? -1.0f : 1.0f);
    const tbVector3 at = GetPosition() + tbVector3(kBombOffset, kBombOffset, 0.0f);
    if (!s_bombMaker || !s_bombMaker(GetEnv(), at, left, speed, m_explosionTime)) {
        tbLogOnce(s_bombLogged, "AngleBouncer: no bomb could be made; the bomber merges and leaves without one\n");
    }
    SetFlag(kFlag_DestroyPending);
}

void AngleBouncer::UpdateOffScreen(const tbGameCamera& camera) {
    const tbVector3& p = GetPosition();
    if (!m_seenOffScreen) {
        if (camera.IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) {
            m_seenOffScreen = true;
            if (m_riderCullOnScreen) SetCullMode(kCull_OutsideActive);
        }
    } else if (!camera.IsPointOnScreen(p.x, p.y, p.z, kAppearMargin, false)) {
        Appear();
    }
}

void AngleBouncer::AppearBesideView(const tbGameCamera* camera) {
    SetCullModeFromSpawn();
    if (camera) {
        // It comes in a tile beyond the view's edge on the side it faces away from.
        const tbVector3& p = GetPosition();
        tbShape view;
        camera->GetViewBounds(view);
        const f32 x = IsFacingLeft() ? view.GetMax().x + kTile : view.GetMin().x - kTile;
        SetPosition(tbVector3(x, p.y, p.z));
    }
    Appear();
}

void AngleBouncer::UpdateWake(f32 t, f32 dt) {
    m_shake.Update(dt);
    m_pStoneAnim->SetOffset(m_baseOffset + ShakeOffset(kWakeShakeScale));
    if (t < kWakeTime) return;
    PlaySound(kSoundAwake);
    m_combat.SetAttackMask(kAngleBouncerAttackMask);
    m_combat.SetDefenseMask(kAngleBouncerDefenseMask);
    m_pStoneAnim->SetVisible(false);
    m_pAnim->SetVisible(true);
    m_state.SetState(kState_Moving);
}
