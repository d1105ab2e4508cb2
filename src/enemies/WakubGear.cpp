#include "enemies/WakubGear.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "pickups/PickupUtil.h"

namespace {

constexpr f32 kWakubGearDepth = -5.0f;
constexpr f32 kWakubGearRaise = 0.2f;
constexpr f32 kUprightEpsilon = 0.0001f;
constexpr f32 kHeroDamage = 1.0f;
constexpr uint32 kWakubGearDefenseMask = 4, kWakubGearEnemyAttackMask = 1;
/// The attack masks of the heroes' gears by player; later players take the last.
constexpr uint32 kHeroAttackMasks[] = {0x82, 0x42, 0x2};

}  // namespace

const AttackDef WakubGear::kGearAttack = {2.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 1.0f, 0, nullptr, 0.0f};

const WakubGear::PathRow WakubGear::kPaths[4] = {
    {true, true, 2.0f * kPi / 3.0f, 0.0f, -kPi, false},
    {true, false, 2.0f * kPi / 3.0f, 0.0f, kPi, true},
    {false, true, 0.0f, 0.0f, 1.5f * kPi, true},
    {false, false, 0.0f, 0.0f, -1.5f * kPi, false},
};

WakubGear::WakubGear(tbEnv* env, const tbVector3& position, int32 playerIndex)
    : tbActor(env, nullptr), m_combat(this), m_playerIndex(playerIndex) {
    const bool hero = playerIndex >= 0;
    m_anim = PickupUtil::AddSprite(this, hero ? kHeroBundle : kEnemyBundle, tbVector3(0.0f, 0.0f, kWakubGearDepth));
    if (PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true));
    m_anim->PlaySequence("boomerGear", -1, 1.0f, true);
    uint32 attackMask = kWakubGearEnemyAttackMask;
    if (hero) {
        const int32 last = int32(sizeof(kHeroAttackMasks) / sizeof(kHeroAttackMasks[0])) - 1;
        attackMask = kHeroAttackMasks[playerIndex < last ? playerIndex : last];
    }
    m_combat.Init(env, m_anim, 1.0f, kWakubGearDefenseMask, attackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kGearAttack;
    attack.m_pAttacker = this;
    if (hero) attack.m_damage = kHeroDamage;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(playerIndex);
    AddComponent(&m_combat, false);
    if (hero) SetCullMode(kCull_OnAreaChange);
    SetPosition(position + tbVector3(0.0f, kWakubGearRaise, 0.0f));
}

WakubGear::~WakubGear() { RemoveComponent(&m_combat); }

uint32 WakubGear::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void WakubGear::Launch(f32 direction, bool down) {
    const bool right = direction > 0.0f;
    for (const PathRow& row : kPaths) {
        if (row.down != down || row.right != right) continue;
        m_pathAngle = row.startFixed + row.startPerDirection * direction;
        m_pathTarget = row.target;
        m_turnPositive = row.turnPositive;
    }
    Orient();
}

void WakubGear::Orient() {
    const f32 s = std::sin(m_pathAngle), c = std::cos(m_pathAngle);
    if (s < -kUprightEpsilon) {
        FaceLeft();
    } else if (s > kUprightEpsilon) {
        FaceRight();
    }
    if ((c > kUprightEpsilon && IsUpsideDown()) || (c < -kUprightEpsilon && !IsUpsideDown())) FlipVertical();
}

void WakubGear::Update(float dt) {
    tbActor::Update(dt);
    if (m_playerIndex >= 0 && GetClock() > kHeroCullAfter) SetCullMode(kCull_OutsideView);
    if (GetClock() > kLifetime) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    // The step carries the turning direction; it stops at the target without overshoot.
    ApproachValue(m_pathAngle, (m_turnPositive ? kTurnRate : -kTurnRate) * dt, m_pathTarget);
    MoveByVelocity(tbVector3(kSpeedX * std::sin(m_pathAngle), kSpeedY * std::cos(m_pathAngle), 0.0f));
    Orient();
}
