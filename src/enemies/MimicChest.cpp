#include "enemies/MimicChest.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/GameStateTable.h"
#include "framework/ItemDefines.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kMimicMask = 0x82C7;
constexpr uint32 kMimicDefenseMask = 2, kMimicAttackMask = 0;
constexpr tbVector3 kMimicFoxOffset{0.0f, 0.0f, 2.0f};
constexpr f32 kMimicBackDepth = 2.1f, kMimicFrontDepth = 1.9f;
constexpr f32 kMimicTile = 1.6f;
/// The spawn point keeps the money left in its first value and the opened mark in its second.
constexpr uint32 kMimicKeptMoney = 0, kMimicKeptOpened = 1;

enum MimicSound : int32 {
    kMimicSound_ChestOpen = 152,  // "EFFECT_CHEST_OPEN"
    kMimicSound_JumpOut = 267,    // "EFFECT_SUNFELRUZEZE_JUMP_OUT"
    kMimicSound_Dive = 274,       // "EFFECT_SUNFELRUZEZE_DIVE"
    kMimicSound_Screech = 277,    // "EFFECT_MOLER_MOLER_SCREECH"
    kMimicSound_Land = 349,       // "EFFECT_VEZADIZIVAV_ICE_LAND"
    kMimicSound_Bounce = 376,     // "EFFECT_ROLLINGDEATH_BOUNCE_SMALL"
    kMimicSound_Yip = 774,        // "DEVEDID_SFX_YIP"
};
constexpr uint32 kMimicYipOdds = 9;

/// The four jumps, even odds: x speed and y speed ranges (pattern 0's x is a whole number).
struct MimicJumpRow {
    f32 xMin, xMax, yMin, yMax;
};
constexpr MimicJumpRow kMimicJumps[] = {
    {8.0f, 13.0f, 28.0f, 37.0f},
    {15.0f, 20.0f, 10.0f, 15.0f},
    {6.0f, 10.0f, 9.0f, 14.0f},
    {16.0f, 20.0f, 16.0f, 20.0f},
};
constexpr MimicJumpRow kMimicWallBumpJump = {8.0f, 12.0f, 9.0f, 14.0f};
constexpr int32 kMimicWholeSteps = 6;
constexpr f32 kMimicWallJumpYMin = 28.0f, kMimicWallJumpYMax = 37.0f;
constexpr f32 kMimicFallSpeed = 1.0f;

// Pit probes: six columns ahead, then up to thirteen beyond the first gap.
constexpr f32 kMimicProbeLength = 25.0f;
constexpr int32 kMimicNearProbes = 6, kMimicFarProbes = 13;
constexpr f32 kMimicWallBehind = 1.6f, kMimicWallAhead = 0.8f;
constexpr f32 kMimicHopX = 4.8f, kMimicHopY = 4.8f;
constexpr f32 kMimicAimLift = 0.1f, kMimicMinUpBoost = 10.0f;
constexpr f32 kMimicViewTop = 1.6f, kMimicViewBottom = 3.2f;
constexpr f32 kMimicCitadelTop = 6.4f, kMimicCitadelMargin = 2.4f, kMimicBlastworksMargin = 7.2f;

// Bursting open.
constexpr f32 kMimicBurstSpeed = 8.0f, kMimicBurstBrake = 16.0f;
constexpr f32 kMimicJiggle = 20.0f, kMimicJiggleTime = 0.5f, kMimicJiggleScale = 0.08f;
constexpr f32 kMimicScreechAt = 0.4f, kMimicLeapAt = 0.6f, kMimicHalvesAt = 1.0f, kMimicBurstEnd = 1.2f;
constexpr f32 kMimicHalfSpeedX = 5.0f, kMimicHalfSpeedY = 10.0f, kMimicHalfSpread = 2.0f;
constexpr f32 kMimicHalfGravity = 24.0f, kMimicHalfDepth = -1.0f, kMimicHalfGone = 2.4f;
constexpr int32 kMimicDebrisLock = 10;

// Idle, knocked and hits.
constexpr f32 kMimicLongIdleMin = 0.2f, kMimicLongIdleMax = 0.25f, kMimicShortIdleMin = 0.01f,
              kMimicShortIdleMax = 0.08f;
constexpr uint32 kMimicLongIdleOdds = 5;
constexpr f32 kMimicKnockSettle = 0.1f;
constexpr tbVector3 kMimicKnock{15.0f, 12.0f, 0.0f};
constexpr int32 kMimicMoneyKept = 3;
constexpr uint32 kMimicClosedTypeA = 34, kMimicClosedTypeB = 35, kMimicClosedIgnored = 28;
constexpr uint32 kMimicClosedHeavyAnswer = 0x800021, kMimicAnswer = 65, kMimicBurstAnswer = 66;

const char* const kMimicFoxSequences[] = {"foxJumpRise", "foxJumpFall", "foxJumpLand", "foxIdle"};
enum : int32 { kMimicFox_Rise, kMimicFox_Fall, kMimicFox_Land, kMimicFox_Idle };

}  // namespace

tbVector3 MimicChest::JumpSpeed(int32 pattern, uint32 draw, f32 u0, f32 u1, bool wallBump) {
    if (wallBump) {
        const MimicJumpRow& r = kMimicWallBumpJump;
        return tbVector3(r.xMin + (r.xMax - r.xMin) * u0, r.yMin + (r.yMax - r.yMin) * u1, 0.0f);
    }
    const MimicJumpRow& r = kMimicJumps[std::clamp(pattern, 0, 3)];
    const f32 x = pattern == 0 ? r.xMin + f32(draw % kMimicWholeSteps) : r.xMin + (r.xMax - r.xMin) * u0;
    return tbVector3(x, r.yMin + (r.yMax - r.yMin) * u1, 0.0f);
}

int32 MimicChest::LootByName(const char* name, int32 current) {
    if (!name) return current;
    const int32 item = ItemDefines::FindByName(name);
    return item > 0 ? item : current;
}

MimicChest::MimicChest(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetPalette(kPalette);
    tbAnimComponent* fox = MakeSprite(kBundle, kMimicFoxOffset);
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
    if (palette) fox->SetOverridePalette(palette);
    fox->PlaySequence("foxHiding", -1, 1.0f, true);
    const f32 depths[2] = {kMimicBackDepth, kMimicFrontDepth};
    for (int32 i = 0; i < 2; ++i) {
        m_halves[i] = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, depths[i]));
        if (palette) m_halves[i]->SetOverridePalette(palette);
        m_halves[i]->PlaySequence(i == 0 ? "chestBack" : "chestFront", -1, 1.0f, true);
        m_jiggle[i].m_shakeX = 1;
        m_jiggle[i].m_shakeY = 1;
        m_halfFlash[i].SetTargets(this, m_halves[i]);
        AddComponent(&m_halfFlash[i], false);
    }
    m_foxFlash.SetTargets(this, fox);
    AddComponent(&m_foxFlash, false);

    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 3, 0)) {
        body->SetCollisionFilter(0, kMimicMask);
    }
    m_combat.Init(env, fox, kHealth, kMimicDefenseMask, kMimicAttackMask);
    SetTouchAttack(false);
    if (!IsKingCampaign()) m_combat.GetAttackData().SetDamage(kTouchDamage);
    AddEnemyFlags(kEnemyFlag_NoHitStop);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();

    int32 first = kMimicState_Hidden;
    if (spawnPoint) {
        ReadKeys(spawnPoint);
        if (spawnPoint->HasProperty("SLEEPING")) first = kMimicState_Sleeping;
        if (spawnPoint->GetKeptValue(kMimicKeptOpened) == 1.0f) {
            first = kMimicState_Idle;
            ShowHalves(false);
        }
    }
    m_state.SetState(first);
}

MimicChest::~MimicChest() = default;

bool MimicChest::IsKingCampaign() const { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

void MimicChest::ReadKeys(tbSpawnPoint* point) {
    m_abort = point->HasProperty("ABORT");
    m_jumpHeight = point->GetPropertyFloat("JUMP_HEIGHT", kJumpHeight);
    if (point->HasProperty("SLEEPING")) {
        // A sleeping fox has left its chest already, with nothing in it.
        m_rangeX = point->GetPropertyFloat("RANGE_X", 0.0f) * kMimicTile;
        m_rangeY = point->GetPropertyFloat("RANGE_Y", 0.0f) * kMimicTile;
        m_waitTime = point->GetPropertyFloat("WAIT_TIME", kWaitTime);
        if (point->HasProperty("PIT_FALL")) m_avoidPits = false;
    } else {
        if (point->HasProperty("SONG")) {
            const int32 song = point->GetPropertyInt("SONG", 0);
            if (song >= 0 && song < kSongCount) {
                m_loot = kLoot_Song;
                m_song = song;
            } else {
                tbLog("MimicChest: song %d is not in the song list; no song loot\n", song);
            }
        } else if (point->HasProperty("MEAL")) {
            m_loot = kLoot_Meal;
        }
        m_money = point->GetPropertyInt("MONEYDROP", 0);
        m_treasureId = RirozudoPickup::ReadTreasureId(point);
        m_loot = LootByName(point->GetProperty("LOOTDROP"), m_loot);
    }
    const f32 kept = point->GetKeptValue(kMimicKeptMoney);
    if (kept > 0.0f) m_money = int32(kept);
    if (kept < 0.0f) m_money = 0;
}

void MimicChest::ShowHalves(bool visible) {
    for (tbAnimComponent* half : m_halves) {
        if (half) half->SetVisible(visible);
    }
}

uint32 MimicChest::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kState_Death || m_combat.IsDead()) return 0;
    if (state == kMimicState_Hidden) {
        const uint32 type = uint32(attack.GetType());
        if (type == kMimicClosedTypeA || type == kMimicClosedTypeB) return kMimicClosedHeavyAnswer;
        return type == kMimicClosedIgnored ? 0 : kMimicAnswer;
    }
    return state == kMimicState_Burst ? kMimicBurstAnswer : kMimicAnswer;
}

void MimicChest::PrepareHit(AttackData& attack) {
    if (m_state.GetState() == kMimicState_Hidden) attack.SetDamage(0.0f);
    EnemyEntity::PrepareHit(attack);
}

void MimicChest::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    const tbVector3 origin = attack.GetOrigin();
    const bool hasOrigin = origin.x != 0.0f || origin.y != 0.0f || origin.z != 0.0f;
    const bool fromLeft = hasOrigin ? origin.x < GetPosition().x : attack.GetKnockbackDir().x > 0.0f;
    m_hurtDirection = fromLeft ? 1.0f : -1.0f;
    if (m_state.GetState() == kMimicState_Hidden) {
        m_state.SetState(kMimicState_Burst);
        return;
    }
    DropSomeMoney(GetVelocity().x < 0.0f ? -1.0f : 1.0f);
    SetVelocity(tbVector3(kMimicKnock.x * m_hurtDirection, kMimicKnock.y, 0.0f));
    m_state.SetState(kMimicState_Knocked, true);
}

void MimicChest::DropSomeMoney(f32 side) {
    if (m_money <= kMimicMoneyKept) return;
    const int32 part = m_money / 4;
    m_money -= part;
    if (tbEnv* env = GetEnv()) {
        RirozudoPickup::DropMoney(
            env, GemDropDef(GetPosition() + tbVector3(0.0f, kDropLift, 0.0f), uint32(part)).Side(side));
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMimicKeptMoney, m_money > 0 ? f32(m_money) : -1.0f);
}

void MimicChest::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, kDropLift, 0.0f);
    if (m_money > 0) {
        RirozudoPickup::DropMoney(env, GemDropDef(at, uint32(m_money)).Side(ApplyFacing(1.0f)));
        m_money = 0;
        if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMimicKeptMoney, -1.0f);
    }
    if (m_loot != 0) {
        // The scroll and the ticket read their song or stage from the point's keys.
        tbSpawnPoint* carrier = (m_loot == kLoot_Song || m_loot == kLoot_Meal) ? GetSpawnPoint() : nullptr;
        env->AddActor(new ItemPickup(env, carrier, at, m_loot));
        m_loot = 0;
    }
}

bool MimicChest::ProbeGround(tbVector3* out, f32 length, f32 side, bool towardLeft) const {
    const tbVector3 p = GetPosition();
    tbVector3 start(p.x, p.y + m_jumpHeight * kMimicTile, 0.0f);
    tbVector3 end(start.x + (towardLeft ? -side : side), start.y - length, 0.0f);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 c = view.GetCenterRef(), h = view.GetHalfExtentsRef();
        start.y = std::min(start.y, c.y + h.y + kMimicViewTop);
        end.y = std::max(end.y, c.y - h.y - kMimicViewBottom);
        const int32 state = tbGameFlow::GetState();
        if (state == GAMESTATE_ZVK_WORLD2_CINDERCITADEL_3) {
            start.y = std::min(start.y, c.y + h.y - kMimicCitadelTop);
            if (std::fabs(end.x - c.x) > h.x - kMimicCitadelMargin) return false;
        } else if (state == GAMESTATE_ZVK_WORLD2_BLASTWORKS_2) {
            if (std::fabs(end.x - c.x) > h.x - kMimicBlastworksMargin) {
                *out = p;
                return true;
            }
        }
    }
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbRayCastResult hit = world->RayCast(start, end, m_pBody ? m_pBody->GetMaskBits() : 1u);
    if (!hit.m_hit) return false;
    *out = hit.m_point;
    return true;
}

void MimicChest::TurnBack() {
    FlipFacing();
    tbVector3 v = GetVelocity();
    v.x = -v.x;
    SetVelocity(v);
}

void MimicChest::AvoidPits() {
    if (!m_avoidPits) return;
    const bool left = IsFacingLeft();
    tbVector3 ground;
    int32 gap = 0;
    for (int32 k = 1; k <= kMimicNearProbes && gap == 0; ++k) {
        if (!ProbeGround(&ground, kMimicProbeLength, f32(k) * kMimicTile, left)) gap = k;
    }
    if (gap == 0) return;
    const f32 halfY = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
    const tbVector3 p = GetPosition();
    tbVector3 aim;
    bool found = false;
    for (int32 k = gap; k < gap + kMimicFarProbes && !found; ++k) {
        found = ProbeGround(&aim, kMimicProbeLength, f32(k + 2) * kMimicTile, left);
    }
    if (found) {
        // A wall standing on the landing would stop the jump short: turn back instead.
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        const f32 y = aim.y + halfY;
        const tbVector3 from(aim.x - ApplyFacing(kMimicWallBehind), y, 0.0f),
            to(aim.x + ApplyFacing(kMimicWallAhead), y, 0.0f);
        if (world && world->RayCastHit(from, to, m_pBody ? m_pBody->GetMaskBits() : 1u)) {
            TurnBack();
            return;
        }
    } else if (m_abort) {
        TurnBack();
        return;
    } else {
        aim = p + tbVector3(ApplyFacing(kMimicHopX), kMimicHopY, 0.0f);
    }
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    const f32 gravity = body ? body->m_acceleration.y : 0.0f;
    const tbVector3 v = GetVelocity();
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(p, aim + tbVector3(0.0f, halfY + kMimicAimLift, 0.0f), gravity,
                                                      v.y + kMimicMinUpBoost, true));
}

void MimicChest::StartJump() {
    FaceTarget(0.0f);
    PlayMimicSound(kMimicSound_Bounce);
    if (tbRandom::Next() % kMimicYipOdds == 0) PlayMimicSound(kMimicSound_Yip);
    const bool bump = m_wallBump && IsKingCampaign();
    const int32 pattern = bump ? 0 : int32(tbRandom::Next() % 4);
    const uint32 draw = pattern == 0 && !bump ? tbRandom::Next() : 0;
    const f32 u0 = (pattern == 0 && !bump) ? 0.0f : tbRandom::UnitF();
    const f32 u1 = tbRandom::UnitF();
    tbVector3 v = JumpSpeed(pattern, draw, u0, u1, bump);
    v.x = ApplyFacing(v.x);
    m_pAnim->PlaySequence(kMimicFoxSequences[kMimicFox_Rise], -1, 1.0f, true);
    SetVelocity(v);
    AvoidPits();
    m_wallBump = false;
}

void MimicChest::Update(float dt) {
    EnemyEntity::Update(dt);
    if (m_halvesFlying) UpdateHalves(dt);
}

void MimicChest::UpdateHalves(f32 dt) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    bool anyVisible = false;
    for (int32 i = 0; i < 2; ++i) {
        tbAnimComponent* half = m_halves[i];
        if (!half || !half->IsVisible()) continue;
        const tbVector3 fall(0.0f, -kMimicHalfGravity * dt, 0.0f);
        m_halfVelocity[i] += fall;
        tbVector3 p = half->GetPosition() + m_halfVelocity[i] * dt;
        p.z = kMimicHalfDepth;
        half->SetPosition(p);
        m_halfVelocity[i] += fall;
        if (camera && p.y < view.GetMin().y - kMimicHalfGone) {
            half->SetVisible(false);
        } else {
            anyVisible = true;
        }
    }
    if (!anyVisible) m_halvesFlying = false;
}

void MimicChest::OnEnterState() {
    tbAnimComponent* fox = m_pAnim;
    switch (m_state.GetState()) {
        case kMimicState_Hidden:
            fox->PlaySequence("foxHiding", -1, 1.0f, true);
            m_halves[0]->PlaySequence("chestBack", -1, 1.0f, true);
            m_halves[1]->PlaySequence("chestFront", -1, 1.0f, true);
            break;
        case kMimicState_Burst: {
            fox->PlaySequence("foxHiding", -1, 1.0f, true);
            PlayMimicSound(kMimicSound_ChestOpen);
            SetVelocityX(kMimicBurstSpeed * m_hurtDirection);
            if (tbPhysicsCharacterBox2D* body = GetCharacter())
                body->m_acceleration.x = -kMimicBurstBrake * m_hurtDirection;
            for (int32 i = 0; i < 2; ++i) {
                tbAnimComponent* half = m_halves[i];
                m_halfOffset[i] = half->GetOffset();
                half->SetFollowTarget(nullptr, 0);
                half->SetScale(GetTransform().GetScale());
                half->SetPosition(GetPosition());
                m_jiggle[i].SetMagnitude(kMimicJiggle);
                m_jiggle[i].SetDuration(kMimicJiggleTime);
            }
            m_halvesLaunched = false;
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMimicKeptOpened, 1.0f);
            if (tbEnv* env = GetEnv()) {
                DebrisEffect::SpawnTossedPiece(env, fox->GetPosition(), ApplyFacing(1.0f), kMimicDebrisLock);
            }
            break;
        }
        case kMimicState_Idle:
            fox->PlaySequence("idle", -1, 1.0f, true);
            m_combat.SetAttackMask(1);
            m_idleTime = tbRandom::Next() % kMimicLongIdleOdds == 0
                             ? tbRandom::RangeF(kMimicLongIdleMin, kMimicLongIdleMax)
                             : tbRandom::RangeF(kMimicShortIdleMin, kMimicShortIdleMax);
            break;
        case kMimicState_Jump:
            m_fallShown = m_fallLooped = false;
            StartJump();
            break;
        case kMimicState_Knocked:
            fox->PlaySequence(kMimicFoxSequences[kMimicFox_Fall], -1, 1.0f, true);
            PlayMimicSound(kMimicSound_Yip);
            break;
        case kMimicState_Sleeping:
            fox->PlaySequence("foxHiding", -1, 1.0f, true);
            ShowHalves(false);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void MimicChest::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kMimicState_Hidden: break;
        case kMimicState_Burst: UpdateBurst(t, dt); break;
        case kMimicState_Idle:
            if (t >= m_idleTime) m_state.SetState(kMimicState_Jump);
            break;
        case kMimicState_Jump: UpdateJump(t, dt); break;
        case kMimicState_Knocked:
            if (t >= kMimicKnockSettle && IsOnGround()) {
                SetVelocityX(0.0f);
                if (IsKingCampaign() && IsTouchingWallAhead()) {
                    m_wallBump = true;
                    FlipFacing();
                }
                m_state.SetState(kMimicState_Idle);
            }
            break;
        case kMimicState_Sleeping: {
            const bool outside = (m_rangeX > 0.0f && !IsTargetInRangeX(m_rangeX, false)) ||
                                 (m_rangeY > 0.0f && !IsTargetInRangeY(m_rangeY));
            if (outside) break;
            m_waitTime -= dt;
            if (m_waitTime <= 0.0f) m_state.SetState(kMimicState_Idle);
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}

void MimicChest::UpdateBurst(f32 t, f32 dt) {
    if (m_state.PassedTime(kMimicScreechAt)) PlayMimicSound(kMimicSound_Screech);
    if (m_state.PassedTime(kMimicLeapAt)) {
        PlayMimicSound(kMimicSound_Dive);
        PlayMimicSound(kMimicSound_JumpOut);
        m_pAnim->PlaySequence(kMimicFoxSequences[kMimicFox_Idle], -1, 1.0f, true);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
        SetVelocityX(0.0f);
    }
    if (t < kMimicHalvesAt) {
        JiggleHalves(dt);
    } else if (!m_halvesLaunched) {
        LaunchHalves();
    }
    if (t >= kMimicBurstEnd) m_state.SetState(kMimicState_Idle);
}

void MimicChest::JiggleHalves(f32 dt) {
    for (int32 i = 0; i < 2; ++i) {
        m_jiggle[i].Update(dt);
        const tbVector3 shake(m_jiggle[i].GetOffset().x * kMimicJiggleScale, 0.0f, 0.0f);
        m_halves[i]->SetPosition(GetPosition() + m_halfOffset[i] + shake);
    }
}

void MimicChest::LaunchHalves() {
    m_halvesLaunched = true;
    for (int32 i = 0; i < 2; ++i) {
        const f32 r = tbRandom::UnitF();
        // The back half flies off behind the fox, the front half ahead of it.
        const f32 x = kMimicHalfSpeedX + kMimicHalfSpread * r;
        m_halfVelocity[i] = tbVector3(ApplyFacing(i == 0 ? -x : x), kMimicHalfSpeedY + kMimicHalfSpread * r, 0.0f);
    }
    m_halvesFlying = true;
}

void MimicChest::UpdateJump(f32 t, f32 dt) {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    tbVector3 v = GetVelocity();
    if (t <= dt && IsTouchingWallAhead()) {
        v.y = tbRandom::RangeF(kMimicWallJumpYMin, kMimicWallJumpYMax);
        SetVelocity(v);
        AvoidPits();
        v = GetVelocity();
    }
    if (IsPastScreenEdge(v.x, 0.0f)) {
        v.x = 0.0f;
        SetVelocity(v);
    }
    ShowFall(v, body && body->IsTouchingCeiling());
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (t > dt && v.y <= 0.0f && IsOnGround()) {
        SetVelocityX(0.0f);
        m_pAnim->PlaySequence(kMimicFoxSequences[kMimicFox_Land], 1, 1.0f, true);
        m_state.SetState(kMimicState_Idle, true);
    }
}

void MimicChest::ShowFall(const tbVector3& v, bool ceiling) {
    if (!m_fallShown && (v.y <= kMimicFallSpeed || ceiling)) {
        m_fallShown = true;
        if (ceiling && v.y > 0.0f) SetVelocityY(0.0f);
        m_pAnim->PlaySequence(kMimicFoxSequences[kMimicFox_Fall], 1, 1.0f, true);
    } else if (m_fallShown && !m_fallLooped && m_pAnim->HasFinished(kMimicFoxSequences[kMimicFox_Fall])) {
        m_fallLooped = true;
        PlayMimicSound(kMimicSound_Land);
        m_pAnim->PlaySequence(kMimicFoxSequences[kMimicFox_Fall], -1, 1.0f, true);
    }
}

void MimicChest::OnExitState() {
    if (m_state.GetPreviousState() == kMimicState_Burst) {
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
        SetVelocityX(0.0f);
    }
    EnemyEntity::OnExitState();
}
