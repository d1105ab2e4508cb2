#include "enemies/Tospel.h"

#include <array>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "enemies/EnemyHitPreparation.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kTospelHalf = 0.799f;
constexpr tbVector3 kTospelHalfSize(kTospelHalf, kTospelHalf, 1.0f);
constexpr tbVector3 kTospelSpriteOffset(0.0f, -kTospelHalf, 2.0f);
constexpr f32 kTospelGravity = -96.0f, kTospelSpinGravity = -50.0f, kTospelGravityFactor = 3.0f;
constexpr uint32 kTospelPriority = 5, kTospelCategory = kPhysCategory_Enemy, kTospelMask = kPhysMask_Solid;
constexpr uint32 kTospelSpikeCategory = kPhysCategory_Hazard;
constexpr uint32 kTospelEnemyFlags = 0x103;
constexpr f32 kTospelHealth = 2.0f, kTospelCreditsHealth = 1.0f;
/// Rotations of a placed samurai: upside down (about a half turn) and a quarter turn either way.
constexpr f32 kTospelUpsideDownMin = 3.0f, kTospelUpsideDownMax = 3.2f;
constexpr f32 kTospelQuarterTurnMin = 1.5f, kTospelQuarterTurnMax = 1.6f;
/// How far a ceiling or wall samurai stands off its point onto the surface.
constexpr f32 kTospelFlippedRise = 4.0f * kTospelHalf, kTospelUpsideDownDrop = 1.6f, kTospelWallShift = 0.8f;
/// A multi samurai starts with the bow on 2 draws of 4, else with the sword.
constexpr uint32 kTospelMultiDraws = 4, kTospelMultiBowDraws = 2;
/// Credits numbers outside the table play the hidden rows; from number 3 on they are coloured.
constexpr int32 kTospelCredits_BelowRow = 1, kTospelCredits_AboveRow = 7, kTospelCredits_FirstColoured = 3;
constexpr int32 kVatTypeKey = 234;

enum TospelSound : int32 {
    kTospelSound_LavaDrop = 249,
    kTospelSound_Human = 252,
    kTospelSound_Puddle = 251,
    kTospelSound_LargeJump = 198,
    kTospelSound_Fire = 271,
    kTospelSound_DashSlide = 385,
    kTospelSound_Slash = 328,
};

enum TospelPalette : int32 { kTospelPalette_Blue = 87, kTospelPalette_Green = 88, kTospelPalette_Red = 89 };

/// Each window's samurai wears his window's colour.
constexpr int32 kTospelWindowPalettes[Tospel::kWindowCount] = {
    kTospelPalette_Red, kTospelPalette_Blue, kTospelPalette_Red,   kTospelPalette_Green,
    kTospelPalette_Red, kTospelPalette_Blue, kTospelPalette_Green,
};

constexpr const char* kTypeNames[Tospel::kTypeCount] = {"BOW", "SWORD", "CLAW", "MULTI"};
constexpr const char* kRising[Tospel::kFormCount] = {"blobToCeilingIdle", "bowJumpRise", "swordJumpRise", "clawSpin"};
constexpr const char* kFalling[Tospel::kFormCount] = {"blobToCeilingIdle", "bowJumpFall", "swordJumpFall", "clawSpin"};
constexpr const char* kLanding[Tospel::kFormCount] = {"blobToCeilingIdle", "bowIdle", "swordIdle", "clawSpin"};

/// One change of form: from, to, the sound and the sequence it plays.
struct FormChangeRow {
    int32 from, to;
    int32 sound;
    const char* sequence;
};
constexpr FormChangeRow kFormChanges[] = {
    {Tospel::kForm_Blob, Tospel::kForm_Bow, kTospelSound_Human, "blobToBow"},
    {Tospel::kForm_Blob, Tospel::kForm_Sword, kTospelSound_Human, "blobToSword"},
    {Tospel::kForm_Blob, Tospel::kForm_Claw, kTospelSound_Human, "blobToClaw"},
    {Tospel::kForm_Bow, Tospel::kForm_Blob, kTospelSound_Puddle, "bowToBlob"},
    {Tospel::kForm_Bow, Tospel::kForm_Sword, kTospelSound_Human, "bowToSword"},
    {Tospel::kForm_Sword, Tospel::kForm_Blob, kTospelSound_Puddle, "swordToBlob"},
    {Tospel::kForm_Sword, Tospel::kForm_Bow, kTospelSound_Human, "swordToBow"},
    {Tospel::kForm_Claw, Tospel::kForm_Blob, kTospelSound_Puddle, "clawToBlob"},
};

const tbTexture* PaletteTexture(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// The sign of a value, 0 counting as positive.
f32 TospelSignOf(f32 v) { return v >= 0.0f ? 1.0f : -1.0f; }

int32 RandomTimer4() { return 4 + int32(tbRandom::Next() % 4); }

/// The samurai neither pushes nor is pushed by the alchemist's vat.
bool PushFilter(tbPhysicsCharacterBox2D*, tbPhysicsCharacterBox2D* other, const tbVector3&) {
    const auto* owner = other ? dynamic_cast<const tbActor*>(other->GetOwner()) : nullptr;
    return !(owner && owner->GetTypeKey() == kVatTypeKey);
}

}  // namespace

const Tospel::WindowRow Tospel::kWindows[kWindowCount] = {
    {0.0f, 20.0f, 10.0f, 3.0f}, {0.0f, 15.0f, 12.0f, 2.0f}, {0.1f, 30.0f, 14.0f, 1.0f}, {0.2f, 10.0f, 13.0f, 5.0f},
    {0.05f, 5.0f, 5.0f, 2.0f},  {0.0f, 25.0f, 10.0f, 0.0f}, {0.07f, 18.0f, 8.0f, 3.0f},
};

const Tospel::CreditsRow Tospel::kCredits[kCreditsRows] = {
    {kState_SceneRun, -1},
    {kState_SceneHidden, -1},
    {kState_SceneHidden, -1},
    {kState_SceneBlobCreep, kTospelPalette_Green},
    {kState_SceneBlobCreep, kTospelPalette_Blue},
    {kState_SceneBlobStill, kTospelPalette_Blue},
    {kState_SceneBowStill, kTospelPalette_Green},
    {kState_SceneHidden, kTospelPalette_Red},
};

int32 Tospel::FindTypeName(const char* text) {
    static const std::array<uint32, kTypeCount> s_hashes = [] {
        std::array<uint32, kTypeCount> hashes{};
        for (int32 i = 0; i < kTypeCount; ++i) hashes[size_t(i)] = tbHash::HashString(kTypeNames[i]);
        return hashes;
    }();
    const uint32 hash = tbHash::HashString(text);
    if (hash == 0) return kType_None;
    for (int32 i = 0; i < kTypeCount; ++i) {
        if (s_hashes[size_t(i)] == hash) return i;
    }
    return kType_None;
}

ProjectileParams Tospel::ArrowParams(bool angled, bool campaign, const tbTexture* palette) {
    ProjectileParams p;
    p.anbPath = kBundle;
    p.animName = angled ? "arrowAngle" : "arrowForward";
    p.paletteObject = palette;
    p.flags = campaign ? 0x8000u : 0x1Du;
    p.attackMask = 1;
    p.collisionCategory = 0;
    p.collisionMask = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block;
    p.size = tbVector3(1.0f, 1.0f, 0.0f);
    p.lifetime = 20.0f;
    p.attack.m_damage = 2.0f;
    p.attack.m_force = 25.0f;
    p.attack.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    p.attack.m_subKind = 0;
    p.attack.m_type = 2;
    p.attack.m_damageTimeout = 0.25f;
    p.attack.m_flags = 0x40000;
    return p;
}

Tospel::Tospel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, f32 rotation)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    const uint32 hero = SaveManager::GetSaveSlot().uPlayerType;
    m_altCampaign = hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
    int32 initForm = kType_None;
    if (spawnPoint) {
        initForm = ReadPlacement(*spawnPoint);
    } else {
        m_flags |= kFlag_Bow;
    }
    tbVector3 at = position;
    f32 facing = scale.x;
    if (!MountOnSurface(scale, rotation, at, facing)) TakeFirstForm(initForm);
    if (m_hasCredits) {
        const int32 row = (m_credits < 0 || m_credits >= kCreditsRows)
                              ? (m_credits < 0 ? kTospelCredits_BelowRow : kTospelCredits_AboveRow)
                              : m_credits;
        m_state.SetState(kCredits[row].state);
    }
    tbAnimComponent* anim = SetupLooks();
    SetupBody(at, anim);
    if (facing < 0.0f) FaceLeft();
    if (m_hasCredits) m_combat.SetHealth(kTospelCreditsHealth);
    InitPhysics();
    SetTypeKey(kTypeKey);
}

// The point's type, patrol, credits scene, window and timings. Answers the point's first form.
int32 Tospel::ReadPlacement(const tbSpawnPoint& point) {
    const int32 type = FindTypeName(point.GetProperty("TYPE"));
    m_typeIndex = type == kType_None ? kType_Bow : type;
    switch (m_typeIndex) {
        case kType_Sword: m_flags |= kFlag_Sword; break;
        case kType_Claw: m_flags |= kFlag_Claw; break;
        case kType_Multi: m_flags |= kFlag_Bow | kFlag_Sword | kFlag_Multi; break;
        default: m_flags |= kFlag_Bow; break;
    }
    const int32 initForm = FindTypeName(point.GetProperty("INIT_FORM"));
    if (point.GetPropertyBool("PATROL")) m_flags |= kFlag_Patrol;
    m_legacyPushable = point.HasProperty("LEGACY_PUSHABLE");
    m_hasCredits = point.HasProperty("credits");
    if (m_hasCredits) {
        m_credits = point.GetPropertyInt("credits", 0);
        SetCullMode(kCull_Never);
    }
    m_windowBreakIndex = point.GetPropertyInt("windowBreakIndex", 0);
    if (m_windowBreakIndex < 0 || m_windowBreakIndex >= kWindowCount) {
        // The window tables stop at 6: any other number is no window at all.
        tbLog("Tospel: \"windowBreakIndex\" %d is outside 0 to 6; the samurai enters no window\n", m_windowBreakIndex);
        m_windowBreakIndex = 0;
    }
    if (m_windowBreakIndex != 0) SetCullMode(kCull_Never);
    const f32 shotTime = point.GetPropertyFloat("SHOTTIME", 0.0f);
    if (shotTime > 0.0f) m_shotTime = shotTime;
    const f32 dropX = point.GetPropertyFloat("DROP_ENGAGE_X", 0.0f);
    if (dropX > 0.0f) m_dropRangeX = dropX;
    return initForm;
}

// A flipped or upside-down samurai starts on the ceiling, one turned a quarter on a wall; each
// stands off its point onto the surface. Answers false for one standing on the floor.
bool Tospel::MountOnSurface(const tbVector3& scale, f32 rotation, tbVector3& at, f32& facing) {
    const f32 turn = std::fabs(rotation);
    if (scale.y < 0.0f || (turn >= kTospelUpsideDownMin && turn <= kTospelUpsideDownMax)) {
        m_state.SetState(kState_CeilingIdle);
        if (scale.y < 0.0f) {
            at.y += kTospelFlippedRise;
        } else {
            facing = -facing;
            at.y -= kTospelUpsideDownDrop;
        }
        return true;
    }
    if (rotation > kTospelQuarterTurnMin && rotation < kTospelQuarterTurnMax) {
        m_wallDir.x = 1.0f;
        m_state.SetState(kState_WallIdle);
        at += tbVector3(-kTospelWallShift, -kTospelWallShift, 0.0f);
        return true;
    }
    if (rotation > -kTospelQuarterTurnMax && rotation < -kTospelQuarterTurnMin) {
        m_wallDir.x = -1.0f;
        m_state.SetState(kState_WallIdle);
        at += tbVector3(kTospelWallShift, -kTospelWallShift, 0.0f);
        return true;
    }
    return false;
}

// The point's first form when the type allows it; a multi samurai takes the bow or the sword at
// random.
void Tospel::TakeFirstForm(int32 initForm) {
    if (initForm == kType_Bow && HasFlag(kFlag_Bow)) {
        m_state.SetState(kState_BowIdle);
        m_form = kForm_Bow;
    } else if (initForm == kType_Sword && HasFlag(kFlag_Sword)) {
        m_state.SetState(kState_SwordIdle);
        m_form = kForm_Sword;
    } else if (initForm == kType_Claw && HasFlag(kFlag_Claw)) {
        m_state.SetState(kState_ClawIdle);
        m_form = kForm_Claw;
        m_clawTimer = f32(RandomTimer4());
    } else if (initForm == kType_Multi && m_typeIndex == kType_Multi) {
        const bool bow = tbRandom::Next() % kTospelMultiDraws < kTospelMultiBowDraws;
        m_state.SetState(bow ? kState_BowIdle : kState_SwordIdle);
        m_form = bow ? kForm_Bow : kForm_Sword;
    } else {
        // No first form, or one the type does not allow: the blob waits at rest.
        m_state.SetState(kState_BlobIdle);
    }
}

// The sprite and its colour: a window's or a credits scene's samurai takes its scene's colour,
// the others their type's.
tbAnimComponent* Tospel::SetupLooks() {
    m_paletteIndex = kTospelPalette_Red;
    tbAnimComponent* anim = MakeSprite(m_typeIndex == kType_Claw ? kClawBundle : kBundle, kTospelSpriteOffset);
    anim->PlaySequence("blobIdle", -1, 1.0f, true);
    if (m_windowBreakIndex != 0) {
        m_state.SetState(kState_WindowWait);
        m_paletteIndex = kTospelWindowPalettes[m_windowBreakIndex];
    } else if (m_hasCredits && m_credits >= kTospelCredits_FirstColoured) {
        m_paletteIndex = m_credits < kCreditsRows ? kCredits[m_credits].palette : kTospelPalette_Red;
    } else if (m_typeIndex == kType_Multi || m_typeIndex == kType_Claw) {
        m_paletteIndex = kTospelPalette_Blue;
    } else if (m_typeIndex == kType_Bow) {
        m_paletteIndex = kTospelPalette_Green;
    }
    SetPalette(uint16(m_paletteIndex));
    if (const tbTexture* palette = PaletteTexture(m_paletteIndex)) anim->SetOverridePalette(palette);
    return anim;
}

void Tospel::SetupBody(const tbVector3& at, tbAnimComponent* anim) {
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(at, &kTospelHalfSize, kTospelGravityFactor, kTospelPriority, kTospelCategory)) {
        body->SetFriction(1.0f);
        body->m_pushFilter = &PushFilter;
        if (m_legacyPushable) body->m_pusher = 1;
    }
    SetGravity(kTospelGravity);
    m_combat.Init(GetEnv(), anim, kTospelHealth, kCombatMask_Enemies, kCombatMask_Heroes);
    SetTouchAttack(false);
    m_knockback.SetTargets(GetEnv(), m_pBody);
    AddComponent(&m_knockback, false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kTospelHalfSize,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kTospelEnemyFlags);
}

Tospel::~Tospel() = default;

// --- shared operations -----------------------------------------------------------------------

int32 Tospel::FormIdleState(int32 form) const {
    switch (form) {
        case kForm_Bow: return kState_BowIdle;
        case kForm_Sword: return kState_SwordIdle;
        case kForm_Claw: return kState_ClawIdle;
        default: return kState_BlobIdle;
    }
}

int32 Tospel::CreditsNumber() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point ? point->GetPropertyInt("credits", 0) : 0;
}

void Tospel::ResetFormTimer() { m_formTimer = f32(5 + int32(tbRandom::Next() % 3) + (HasFlag(kFlag_Multi) ? 0 : 1)); }

void Tospel::ChangeForm(int32 form, bool animate) {
    m_formTime = 0.0f;
    const int32 old = m_form;
    m_prevForm = m_form;
    m_form = form;
    if (old == kForm_Blob) m_formTimer = f32(int32(tbRandom::Next() % 3) + (HasFlag(kFlag_Multi) ? 5 : 6));
    if (animate) m_state.SetState(kState_FormChange, true);
}

void Tospel::EnterFormIdle() { m_state.SetState(FormIdleState(m_form)); }

bool Tospel::CheckFalling() {
    if (GetVelocity().y > -1.0f) return false;
    m_jumpDir = 0.0f;
    m_state.SetState(kState_Fall);
    return true;
}

bool Tospel::TryFormSwap() {
    if (m_formTime <= 4.0f) return false;
    if (m_form != kForm_Blob && m_formTimer <= 0.0f && HasFlag(kFlag_Triggered)) {
        m_clawTimer = f32(RandomTimer4());
        m_flags |= kFlag_Patrol | kFlag_CeilingClimb;
        ChangeForm(kForm_Blob, true);
        ResetFormTimer();
        return true;
    }
    if (HasFlag(kFlag_Sword) && m_form == kForm_Bow) {
        ChangeForm(kForm_Sword, true);
        return true;
    }
    if (HasFlag(kFlag_Bow) && m_form == kForm_Sword) {
        ChangeForm(kForm_Bow, true);
        return true;
    }
    return false;
}

bool Tospel::TryEngage(bool forced) {
    const int32 state = m_state.GetState();
    const bool haveTarget = GetTarget() != nullptr;
    if (state == kState_CeilingIdle || state == kState_CeilingPatrol) {
        const bool below = haveTarget && GetTargetPosition().y - GetPosition().y <= 0.0f;
        if ((below && IsTargetInRangeY(m_dropRangeY) && IsTargetInRangeX(m_dropRangeX, false)) || forced) {
            m_state.SetState(HasFlag(kFlag_Claw) ? kState_ClawSpin : kState_CeilingDrop);
            return true;
        }
        return false;
    }
    if (state == kState_WallIdle || state == kState_WallPatrol) {
        const bool away =
            haveTarget && TospelSignOf(m_wallDir.x) != TospelSignOf(GetTargetPosition().x - GetPosition().x);
        if (((away && IsTargetInRangeX(9.6f, false) && IsTargetInRangeY(9.6f)) || forced) && HasFlag(kFlag_Claw)) {
            m_state.SetState(kState_ClawSpin);
            return true;
        }
        return false;
    }
    if (!forced) {
        const f32 range = HasFlag(kFlag_Claw) ? 9.0f : 8.0f;
        if (!haveTarget || !IsTargetInRangeX(range, false)) return false;
        if (GetTargetPosition().y - GetPosition().y < 0.0f || !IsTargetInRangeY(6.4f)) return false;
        if (GetTargetDistance() > 16.0f) return false;
    }
    if (HasFlag(kFlag_Bow) && HasFlag(kFlag_Sword)) {
        ChangeForm(tbRandom::Next() % 10 >= 5 ? kForm_Sword : kForm_Bow, true);
    } else if (HasFlag(kFlag_Claw)) {
        m_clawEngaged = true;
        if (tbRandom::Next() % 10 < 5) {
            ChangeForm(kForm_Claw, true);
        } else {
            m_state.SetState(kState_ClawSpin);
        }
    } else if (HasFlag(kFlag_Bow)) {
        ChangeForm(kForm_Bow, true);
    } else if (HasFlag(kFlag_Sword)) {
        ChangeForm(kForm_Sword, true);
    }
    return true;
}

void Tospel::HopToward(f32 direction) {
    m_jumpDir = direction;
    m_state.SetState(Ray(tbVector3(3.2f * direction, 0.0f, 0.0f), 5) ? kState_HighJump : kState_LongJump);
}

bool Tospel::CanJumpBack() {
    if (!m_altCampaign) return true;
    if (IsTargetOnGround()) return !(GetPosition().y - 0.8f > GetTargetPosition().y);
    if (IsPastScreenEdge(ApplyFacing(-1.0f), 4.8f)) return false;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return true;
    const tbVector3 from = GetPosition();
    const tbRayCastResult hit = world->RayCast(from, from + MakeFacingVector(-4.8f, 0.0f),
                                               kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block);
    if (!hit.m_hit) return true;
    const tbVector3 centre = hit.m_point + tbVector3(ApplyFacing(-0.4f), 8.0f, 0.0f);
    return !world->QueryShape(tbShape(centre, 0.8f, 1.6f, 1.0f),
                              kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block, 0, false, 0);
}

void Tospel::FireArrow(bool angled) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(0.8f), angled ? -0.8f : -0.2f, 0.0f);
    const tbVector3 velocity(ApplyFacing(28.0f), angled ? -28.0f : 0.0f, 0.0f);
    env->AddActor(
        new Projectile(env, at, velocity, ArrowParams(angled, m_altCampaign, PaletteTexture(m_paletteIndex))));
}

void Tospel::OnSpawnedBySpawner() {
    m_state.SetState(BattleSpawnerEntry::s_leapIn == 1 ? kState_LongJump : kState_BlobIdle);
}

// --- helpers ---------------------------------------------------------------------------------

bool Tospel::InWater() const { return m_waterListener && m_waterListener->IsInWater(); }

bool Tospel::Ray(const tbVector3& offset, uint32 mask) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->RayCastHit(GetPosition(), GetPosition() + offset, mask);
}

uint32 Tospel::OwnMaskWithoutSpikes() const {
    return (m_pBody ? m_pBody->GetMaskBits() : kTospelMask) & ~kTospelSpikeCategory;
}

bool Tospel::CeilingEnded() const { return !Ray(tbVector3(0.0f, 1.0f, 0.0f), OwnMaskWithoutSpikes()); }

bool Tospel::WallEnded() const { return !Ray(tbVector3(m_wallDir.x, 0.0f, 0.0f), OwnMaskWithoutSpikes()); }

void Tospel::Play(const char* name, int32 loops, bool restart, f32 speed) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool Tospel::Finished() const { return m_pAnim && m_pAnim->GetLoopsRemaining() == 0; }

void Tospel::Drive(f32 speed) {
    if (m_pBody) m_pBody->AddMovementX(speed);
}

f32 Tospel::PushSign(const AttackData& attack) const {
    const bool left = attack.HasFlags(0x2) ? attack.GetOrigin().x > GetPosition().x : attack.GetKnockbackDir().x < 0.0f;
    return left ? -1.0f : 1.0f;
}

void Tospel::HoldFallSpeed() {
    const f32 limit = InWater() ? -10.0f : -34.0f;
    if (GetVelocity().y < limit) SetVelocityY(limit);
}

void Tospel::SetWallPose() {
    if (!m_pAnim || m_pAnim->GetAngle() != 0.0f) return;
    m_combat.SetShapesRotate(true);
    const bool right = m_wallDir.x >= 0.0f;
    m_pAnim->SetAngle(right ? kHalfPi : -kHalfPi);
    m_pAnim->SetOffset(tbVector3(right ? kTospelHalf : -kTospelHalf, 0.0f, kTospelSpriteOffset.z));
}

void Tospel::ResetPose() {
    if (!m_pAnim) return;
    m_pAnim->SetOffset(kTospelSpriteOffset);
    m_pAnim->SetAngle(0.0f);
}

bool Tospel::IsRemovedBelowView() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !camera->IsBelowView(GetPosition().y, 2.5f, 1.0f, false)) return false;
    SetFlag(kFlag_DestroyPending);
    return true;
}

void Tospel::SpawnWindowShards() {
    // Twelve pieces of window glass from random points of the window, thrown toward the room.
    tbEnv* env = GetEnv();
    if (!env) return;
    constexpr int32 kShards = 12, kShardDebris = 89;
    constexpr f32 kWindowHalfX = 2.4f, kWindowHalfY = 3.2f;
    const f32 side = ApplyFacing(1.0f);
    for (int32 i = 0; i < kShards; ++i) {
        const tbVector3 at = GetPosition() + tbVector3(tbRandom::Range(-kWindowHalfX, kWindowHalfX),
                                                       tbRandom::Range(-kWindowHalfY, kWindowHalfY), 0.0f);
        const tbVector3 velocity(side * tbRandom::Range(6.0f, 14.0f), tbRandom::Range(4.0f, 12.0f), 0.0f);
        env->AddActor(new DebrisEffect(env, at, velocity, kShardDebris, nullptr));
    }
    ++m_shardBursts;
}

void Tospel::SpinLanding() {
    if (m_bouncesLeft > 0) {
        --m_bouncesLeft;
        const tbVector3 v = GetVelocity();
        SetVelocity(tbVector3(v.x * 0.8f, 16.0f, 0.0f));
        if (tbEnv* env = GetEnv()) {
            env->AddActor(
                new SpakEffect(env, GetPosition() + tbVector3(0.0f, -0.8f, 0.0f), ApplyFacing(-1.0f), 1, 0.0f));
        }
        return;
    }
    if (m_form == kForm_Blob) ChangeForm(kForm_Claw, false);
    m_state.SetState(kState_ClawIdle);
}

// --- hits ------------------------------------------------------------------------------------

uint32 Tospel::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if ((state == kState_ClawSpin || state == kState_ClawSpinFall) && m_pAnim && m_pAnim->IsPlaying("clawSpin")) {
        const int32 type = attack.GetType();
        if (type == 4 || type == 34 || type == 35 || type == 40) return 0;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void Tospel::PrepareHit(AttackData& attack) {
    EnemyHitPreparation::Prepare(attack);
    EnemyEntity::PrepareHit(attack);
}

void Tospel::OnDamaged(const AttackData& attack) {
    const f32 sign = PushSign(attack);
    m_knockback.Start((attack.HasFlags(0x20000) ? 50.0f : 30.0f) * sign, 1.0f / 6.0f, 200.0f * sign);
    const int32 state = m_state.GetState();
    if (m_form == kForm_Blob && state != kState_CeilingDrop && state != kState_ClawSpin) TryEngage(true);
    EnemyEntity::OnDamaged(attack);
}

void Tospel::OnInvulnerabilityHit(const AttackData& attack) {
    const f32 sign = PushSign(attack);
    m_knockback.Start((attack.HasFlags(0x20000) ? 30.0f : 15.0f) * sign, 1.0f / 6.0f, 200.0f * sign);
}

void Tospel::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    if (state == kState_SwordDash || (state == kState_Fall && m_form == kForm_Sword))
        m_state.SetState(kState_SwordSlash);
    EnemyEntity::OnAttackLanded(target, flags);
}

// --- states ----------------------------------------------------------------------------------

void Tospel::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    SetPusherFor(state);
    switch (state) {
        case kState_BlobIdle:
            Play("blobIdle", -1);
            SetVelocityX(0.0f);
            break;
        case kState_Death: EnterDeath(); break;
        case kState_BlobPatrol:
            Play("blobIdle", -1);
            m_jumpDir = ApplyFacing(1.0f);
            m_turnCount = 0;
            m_turnCooldown = 0.0f;
            break;
        case kState_BlobClimb:
        case kState_CeilingDrop:
            Play("blobToCeilingIntro", 1);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            PlaySound(kTospelSound_LavaDrop);
            break;
        case kState_CeilingIdle:
        case kState_CeilingPatrol: EnterCeiling(state); break;
        case kState_WallIdle:
        case kState_WallPatrol:
            Play("blobIdle", -1);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            SetWallPose();
            break;
        case kState_LongJump:
        case kState_HighJump: EnterJump(state); break;
        case kState_Fall: Play(kFalling[m_form], -1, true); break;
        case kState_FormChange: EnterFormChange(); break;
        case kState_BowIdle: Play("bowIdle", -1); break;
        case kState_BowShoot: EnterBowShoot(); break;
        case kState_BowJumpBack: EnterBowJumpBack(); break;
        case kState_SwordIdle:
            Play("swordIdle", -1);
            SetVelocityX(0.0f);
            if (previous == kState_Fall) FaceTarget(0.0f);
            break;
        case kState_SwordDash:
            Play("swordSlashRun", -1);
            m_tween.Start(16, 0.3f);
            PlaySound(kTospelSound_DashSlide);
            break;
        case kState_SwordSlash:
            Play("swordSlash", 1);
            m_tween.Start(17, 1.0f);
            PlaySound(kTospelSound_Slash);
            break;
        case kState_SwordAdvance: Play("swordWalk", -1, false, 1.0f); break;
        case kState_SwordRetreat: Play("swordWalk", -1, false, -1.0f); break;
        case kState_ClawIdle:
            Play("clawIdle", -1);
            SetVelocity(tbVector3());
            FaceTarget(2.0f);
            break;
        case kState_ClawSwipe: EnterClawSwipe(); break;
        case kState_ClawSpin: EnterClawSpin(); break;
        case kState_ClawSpinFall: EnterClawSpinFall(previous); break;
        case kState_ClawSpinToCeiling: EnterClawSpinToCeiling(); break;
        case kState_ClawSpinToWall: EnterClawSpinToWall(); break;
        case kState_SceneRun:
            Play("swordSlashRun", -1);
            m_tween.Start(4, 1.25f);
            break;
        case kState_SceneStand: Play("swordIdle", -1); break;
        case kState_SceneLeap: EnterSceneLeap(); break;
        case kState_SceneHidden:
        case kState_WindowWait: EnterHidden(); break;
        case kState_SceneBlobCreep: Play("blobIdle", -1, true); break;
        case kState_SceneBlobStill:
            AddEnemyFlags(kEnemyFlag_NoDrops);
            Play("blobIdle", -1, true);
            break;
        case kState_SceneBowStill:
            AddEnemyFlags(kEnemyFlag_NoDrops);
            Play("bowIdle", -1, true);
            break;
        case kState_WindowLeap: EnterWindowLeap(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Tospel::SetPusherFor(int32 state) {
    if (!m_legacyPushable) {
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
            const bool clinging = state == kState_CeilingIdle || state == kState_CeilingPatrol ||
                                  state == kState_WallIdle || state == kState_WallPatrol;
            body->m_pusher = clinging ? 0 : 1;
        }
    }
}

void Tospel::EnterDeath() {
    if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    m_knockback.Start(0.0f, 0.0f, 0.0f);
    if (InWater()) m_waterListener->SpawnBubbles(6);
    EnemyEntity::OnEnterState();
}

void Tospel::EnterCeiling(int32 state) {
    if (state == kState_CeilingIdle) SetVelocityX(0.0f);
    // Clinging: nothing may keep it sliding off (a first physics step can leave it falling).
    SetVelocityY(0.0f);
    if (!IsUpsideDown()) FlipVertical();
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, kTospelHalf, kTospelSpriteOffset.z));
    Play("blobIdle", -1);
    SetGravity(0.0f);
}

void Tospel::EnterJump(int32 state) {
    Play(kRising[m_form], -1, true);
    SetVelocityY(state == kState_LongJump ? 31.0f : 42.0f);
    PlaySound(kTospelSound_LargeJump);
    if (m_form == kForm_Sword) FaceDirection(m_jumpDir);
}

void Tospel::EnterBowShoot() {
    Play("bowWalkFire", -1, true, 0.0f);
    SetVelocityX(0.0f);
    FireArrow(false);
    PlaySound(kTospelSound_Fire);
    m_quickShot = false;
}

void Tospel::EnterClawSwipe() {
    FaceTarget(2.0f);
    Play("clawSwipe", 1);
    m_tween.Start(17, 1.0f / 6.0f);
    m_clawEngaged = true;
    m_combat.SetAttackShapeCount(2);
}

void Tospel::EnterClawSpinFall(int32 previous) {
    Play("clawSpin", -1);
    m_bouncesLeft = m_spinCount % 3 == 0 ? 1 : 0;
    ++m_spinCount;
    m_clawTimer = f32(RandomTimer4());
    if (previous == kState_WallIdle || previous == kState_WallPatrol) SetVelocityY(10.0f);
    if (IsUpsideDown()) {
        FlipVertical();
        ResetPose();
    }
    SetGravity(kTospelSpinGravity);
}

void Tospel::EnterClawSpinToCeiling() {
    Play("clawSpinToCeiling", 1);
    ChangeForm(kForm_Blob, false);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    if (!IsUpsideDown()) FlipVertical();
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, kTospelHalf, kTospelSpriteOffset.z));
}

void Tospel::EnterClawSpinToWall() {
    Play("clawSpinToCeiling", 1);
    ChangeForm(kForm_Blob, false);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    SetWallPose();
}

void Tospel::EnterSceneLeap() {
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play(kRising[m_form], -1, true);
    SetVelocityY(CreditsNumber() == 2 ? 42.0f : 31.0f);
    SetGravity(kTospelGravity);
}

void Tospel::EnterHidden() {
    if (m_pAnim) m_pAnim->SetVisible(false);
    // It hangs where it was placed: the first physics step may already have set it falling.
    SetVelocity(tbVector3());
    SetGravity(0.0f);
}

void Tospel::EnterWindowLeap() {
    Play(kRising[m_form], -1, true);
    if (m_pAnim) m_pAnim->SetVisible(true);
    SetVelocityY(kWindows[m_windowBreakIndex].leapUp);
    SetGravity(kTospelGravity);
}

void Tospel::EnterFormChange() {
    FaceTarget(0.0f);
    SetVelocityX(0.0f);
    for (const FormChangeRow& row : kFormChanges) {
        if (row.from == m_prevForm && row.to == m_form) {
            PlaySound(row.sound);
            Play(row.sequence, 1);
            return;
        }
    }
}

void Tospel::EnterBowJumpBack() {
    m_bowJumpCooldown = HasFlag(kFlag_Multi) ? 1.0f : 1.5f;
    PlaySound(kTospelSound_LargeJump);
    m_shotsLeft = 3;
    m_shotTimer = 0.3f;
    m_highLaunch = false;
    if (m_windowBreakIndex != 0) {
        m_jumpDir = 1.0f;
        FaceRight();
    } else if (GetDirectionToTarget() > 0.0f) {
        m_jumpDir = -1.0f;
        FaceRight();
    } else {
        m_jumpDir = 1.0f;
        FaceLeft();
    }
    f32 up = 31.0f;
    if (m_altCampaign && !IsTargetOnGround()) {
        m_highLaunch = true;
        up = 38.0f;
        m_shotsLeft = 0;
    } else {
        const tbVector3 v = GetVectorFromTarget();
        const bool blocked = IsPastScreenEdge(m_jumpDir, 0.0f) || Ray(tbVector3(4.8f * m_jumpDir, 0.0f, 0.0f), 5) ||
                             (m_altCampaign && IsPastScreenEdge(m_jumpDir, 3.2f));
        if (blocked || (std::fabs(v.y) <= 2.4f && std::fabs(v.x) > 1.6f)) {
            m_jumpDir = -m_jumpDir;
            FlipFacing();
            if (m_altCampaign)
                m_quickShot = true;
            else
                m_shotsLeft = 0;
        }
    }
    Play(m_shotsLeft != 0 ? "bowJumpBack" : "bowJumpRise", -1, true);
    SetVelocityY(up);
}

void Tospel::EnterClawSpin() {
    const int32 previous = m_state.GetPreviousState();
    if (previous == kState_CeilingIdle || previous == kState_CeilingPatrol) m_clawTimer = f32(RandomTimer4());
    if (m_form == kForm_Claw) {
        Play("clawSpinReady", -1);
        m_bouncesLeft = m_spinCount % 3 == 0 ? 1 : 0;
    } else {
        Play("blobToClawSpin", -1);
        m_bouncesLeft = 0;
    }
    ++m_spinCount;
    SetVelocity(tbVector3());
    m_clawEngaged = true;
    m_highLaunch = false;
    m_spinBlockedTime = 0.0f;
}

void Tospel::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_formTime += dt;
    if (m_formTimer > 0.0f) m_formTimer -= dt;
    if (m_clawTimer > 0.0f) m_clawTimer -= dt;
    if (!HasFlag(kFlag_Triggered) && PlayerUtil::GetPlayerActiveCount() > 0) {
        tbVector3 offset;
        PlayerUtil::OffsetFromNearestPlayer(&offset, GetPosition());
        if (std::fabs(offset.x) <= 4.8f) {
            m_flags |= kFlag_Triggered;
            ResetFormTimer();
        }
    }
    switch (m_state.GetState()) {
        case kState_BlobIdle: UpdateBlobIdle(); break;
        case kState_BlobPatrol: UpdateBlobPatrol(); break;
        case kState_BlobClimb: UpdateBlobClimb(); break;
        case kState_CeilingIdle: UpdateCeiling(false); break;
        case kState_CeilingPatrol: UpdateCeiling(true); break;
        case kState_CeilingDrop: UpdateCeilingDrop(); break;
        case kState_WallIdle: UpdateWall(false); break;
        case kState_WallPatrol: UpdateWall(true); break;
        case kState_LongJump:
        case kState_HighJump: UpdateJump(); break;
        case kState_Fall: UpdateFall(); break;
        case kState_FormChange:
            if (Finished()) EnterFormIdle();
            break;
        case kState_BowIdle: UpdateBowIdle(); break;
        case kState_BowShoot:
            if (m_bowJumpCooldown > 0.0f) m_bowJumpCooldown -= dt;
            if (m_state.GetTimeInState() > 0.2f) m_state.SetState(kState_BowIdle);
            break;
        case kState_BowJumpBack: UpdateBowJumpBack(); break;
        case kState_SwordIdle: UpdateSwordIdle(); break;
        case kState_SwordDash: UpdateSwordDash(); break;
        case kState_SwordSlash: UpdateSwordSlash(); break;
        case kState_SwordAdvance: UpdateSwordWalk(true); break;
        case kState_SwordRetreat: UpdateSwordWalk(false); break;
        case kState_ClawIdle: UpdateClawIdle(); break;
        case kState_ClawSwipe: UpdateClawSwipe(); break;
        case kState_ClawSpin: UpdateClawSpin(); break;
        case kState_ClawSpinFall:
            if (IsOnGround()) SpinLanding();
            break;
        case kState_ClawSpinToCeiling:
            if (Finished()) m_state.SetState(kState_CeilingPatrol);
            break;
        case kState_ClawSpinToWall:
            if (Finished()) m_state.SetState(kState_WallPatrol);
            break;
        case kState_SceneRun:
        case kState_SceneStand:
        case kState_SceneLeap:
        case kState_SceneHidden:
        case kState_SceneBlobCreep:
        case kState_SceneBlobStill:
        case kState_SceneBowStill:
        case kState_WindowWait:
        case kState_WindowLeap: UpdateScene(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void Tospel::UpdateBlobIdle() {
    const f32 time = m_state.GetTimeInState();
    if ((HasFlag(kFlag_Patrol) && time > 0.5f) || (HasFlag(kFlag_Claw) && m_clawEngaged)) {
        m_state.SetState(kState_BlobPatrol);
    }
    if (!HasFlag(kFlag_Triggered) || m_formTime > 4.0f) {
        TryEngage(false);
    } else if (HasFlag(kFlag_Claw) && m_clawEngaged && m_formTime > 1.0f) {
        m_state.SetState(kState_ClawSpin);
        CheckFalling();
        return;
    }
    CheckFalling();
}

void Tospel::UpdateBlobPatrol() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_turnCooldown > 0.0f) {
        m_turnCooldown -= dt;
        if (m_turnCooldown <= 0.0f) {
            m_turnCooldown = 0.0f;
            m_turnCount = 0;
        }
    }
    const bool turnDue =
        TestCollisionAhead(0.3f, 0.0f) || IsPastScreenEdge(ApplyFacing(0.8f), 0.0f) || IsTouchingWallAhead();
    if (turnDue) {
        if (m_turnCount < 2) {
            FlipFacing();
            if (m_turnCooldown > 0.0f) ++m_turnCount;
            m_turnCooldown = 0.2f;
        } else if (m_turnCount == 2) {
            m_turnCount = 3;
            m_turnCooldown = 5.0f;
        }
    }
    SetVelocityX(ApplyFacing(3.0f));
    if (!HasFlag(kFlag_Triggered) || m_formTime > 4.0f || (HasFlag(kFlag_Multi) && m_formTime > 3.0f) ||
        (HasFlag(kFlag_Claw) && m_formTime > 1.0f && IsFacingTarget())) {
        TryEngage(false);
    }
    if (HasFlag(kFlag_CeilingClimb) && m_clawTimer <= 0.0f && Ray(tbVector3(0.0f, 17.6f, 0.0f), 5)) {
        m_state.SetState(kState_BlobClimb);
    }
}

void Tospel::UpdateBlobClimb() {
    if (m_pAnim && m_pAnim->IsPlaying("blobToCeilingIdle")) {
        SetVelocityY(24.0f);
        if (m_pBody && m_pBody->IsTouchingCeiling()) {
            if (HasFlag(kFlag_Triggered)) FaceTarget(0.0f);
            m_state.SetState(kState_CeilingPatrol);
        }
    } else if (Finished()) {
        Play("blobToCeilingIdle", -1);
        SetGravity(0.0f);
        SetVelocityY(12.0f);
        SetPosition(GetPosition() + tbVector3(0.0f, 0.4f, 0.0f));
    }
}

void Tospel::UpdateCeiling(bool patrol) {
    const bool claw = HasFlag(kFlag_Claw);
    if (!patrol) {
        if (HasFlag(kFlag_Patrol) && m_state.GetTimeInState() > 0.5f) {
            m_state.SetState(kState_CeilingPatrol);
        } else if (!claw) {
            TryEngage(false);
            return;
        } else if (m_clawEngaged) {
            m_state.SetState(kState_CeilingPatrol);
        }
        if (claw) {
            if (CeilingEnded()) m_state.SetState(kState_ClawSpinFall);
            TryEngage(false);
        }
        return;
    }
    if (TestCollisionAhead(-1.3f, 0.0f) || IsPastScreenEdge(ApplyFacing(1.0f), 0.0f) || IsTouchingWallAhead()) {
        FlipFacing();
    }
    if (claw && CeilingEnded()) m_state.SetState(kState_ClawSpinFall);
    if (!HasFlag(kFlag_Triggered) || m_state.GetTimeInState() > 1.0f) TryEngage(false);
    SetVelocityX(ApplyFacing(3.0f));
}

void Tospel::UpdateCeilingDrop() {
    if (m_pAnim && m_pAnim->IsPlaying("blobToCeilingIntro") && Finished()) {
        Play("blobToCeilingIdle", -1);
        SetGravity(kTospelGravity);
        SetVelocityY(-12.0f);
        SetPosition(GetPosition() + tbVector3(0.0f, -0.4f, 0.0f));
    }
    if (!IsOnGround()) return;
    if (m_form != kForm_Blob) {
        m_prevForm = m_form;
        m_form = kForm_Blob;
    }
    if (!TryEngage(true)) m_state.SetState(kState_BlobIdle);
}

void Tospel::UpdateWall(bool patrol) {
    if (!patrol) {
        if ((HasFlag(kFlag_Patrol) && m_state.GetTimeInState() > 0.5f) || (HasFlag(kFlag_Claw) && m_clawEngaged)) {
            m_state.SetState(kState_WallPatrol);
        }
        if (WallEnded()) m_state.SetState(kState_ClawSpinFall);
        TryEngage(false);
        return;
    }
    f32 speed = ApplyFacing(3.0f) * m_wallDir.x;
    const bool blocked = m_pBody && m_pBody->IsBlockedVertically(speed);
    if (!blocked && !IsPastScreenEdgeY(speed, 1.0f)) {
        if (WallEnded()) {
            m_state.SetState(kState_ClawSpinFall);
            SetVelocityY(speed);
            TryEngage(false);
            return;
        }
        if (!Ray(tbVector3(0.0f, speed > 0.0f ? 2.4f : -2.4f, 0.0f), 0x20)) {
            SetVelocityY(speed);
            TryEngage(false);
            return;
        }
    }
    FlipFacing();
    speed = -speed;
    SetVelocityY(speed);
    TryEngage(false);
}

void Tospel::UpdateJump() {
    const bool high = m_state.GetState() == kState_HighJump;
    if (IsPastScreenEdge(m_jumpDir, 0.0f)) m_jumpDir = 0.0f;
    if (m_jumpDir != 0.0f) Drive((high ? 8.0f : 16.0f) * TospelSignOf(m_jumpDir));
    if (m_pBody && m_pBody->IsTouchingCeiling() && GetVelocity().y > 19.0f) SetVelocityY(19.0f);
    if (!high && InWater() && m_state.GetTimeInState() < 0.1f) SetVelocity(tbVector3(0.0f, 31.0f, 0.0f));
    if (GetVelocity().y <= -10.0f) m_state.SetState(kState_Fall);
    if (IsOnGround() && m_state.GetTimeInState() > 0.15f) EnterFormIdle();
}

void Tospel::UpdateFall() {
    if (m_jumpDir != 0.0f)
        Drive((m_state.GetPreviousState() == kState_HighJump ? 8.0f : 16.0f) * TospelSignOf(m_jumpDir));
    HoldFallSpeed();
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        EnterFormIdle();
    }
}

void Tospel::UpdateBowIdle() {
    const gkEnv* screen = GetScreen();
    if (screen && !screen->IsIntroOver()) {
        m_state.SetTimeInState(0.0f);
        return;
    }
    const f32 range = SaveManager::GetSaveSlot().uPlayerType == 3 ? 6.4f : 4.8f;
    FaceTarget(0.0f);
    const tbVector3 v = GetVectorFromTarget();
    const f32 time = m_state.GetTimeInState();
    if (m_bowJumpCooldown > 0.0f) {
        m_bowJumpCooldown -= m_state.GetDeltaTime();
    } else if (GetTarget() && std::fabs(v.x) <= range && v.y >= -8.0f && v.y <= 6.4f && CanJumpBack()) {
        m_state.SetState(kState_BowJumpBack);
    }
    if (time >= m_shotTime || m_state.GetPreviousState() == kState_FormChange || (m_quickShot && time >= 0.2f)) {
        m_state.SetState(kState_BowShoot);
    }
    TryFormSwap();
}

void Tospel::UpdateBowJumpBack() {
    if (IsPastScreenEdge(m_jumpDir, 0.0f)) m_jumpDir = 0.0f;
    if (m_jumpDir != 0.0f) Drive(m_jumpDir * (m_highLaunch ? 7.0f : 17.0f));
    if (m_pAnim && m_pAnim->IsPlaying("bowJumpBackFire") && Finished()) Play("bowJumpBack", -1);
    m_shotTimer -= m_state.GetDeltaTime();
    if (m_shotTimer <= 0.0f && m_shotsLeft > 0) {
        m_shotTimer = 0.2f;
        --m_shotsLeft;
        FireArrow(true);
        PlaySound(kTospelSound_Fire);
        Play("bowJumpBackFire", 1, true);
        m_jumpDir = 0.0f;
        SetVelocityY(8.0f);
        SetGravity(m_shotsLeft > 0 ? -56.0f : kTospelGravity);
    }
    if (!m_highLaunch && GetVelocity().y <= -10.0f && m_shotsLeft == 0) m_state.SetState(kState_Fall);
    if (IsOnGround() && m_state.GetTimeInState() > 0.15f) {
        if (m_highLaunch) m_quickShot = true;
        EnterFormIdle();
    }
}

void Tospel::UpdateSwordIdle() {
    const f32 time = m_state.GetTimeInState();
    const int32 previous = m_state.GetPreviousState();
    const bool multi = HasFlag(kFlag_Multi);
    const bool ready = (previous == kState_SwordRetreat && time > 0.25f) || previous == kState_SwordAdvance ||
                       time > 0.8f || previous == kState_FormChange || (multi && time >= 0.4f);
    if (ready && IsAnyPlayerNear(12.8f)) {
        FaceTarget(0.0f);
        if (Ray(tbVector3(ApplyFacing(3.2f), 0.0f, 0.0f), 5)) {
            m_jumpDir = ApplyFacing(1.0f);
            m_state.SetState(kState_HighJump);
        } else if (IsBelowTarget(8.0f)) {
            if (IsTargetMovingVertically() || Ray(tbVector3(0.0f, 8.0f, 0.0f), 5)) {
                m_state.SetState(kState_SwordDash);
            } else {
                m_jumpDir = ApplyFacing(1.0f);
                m_state.SetState(kState_HighJump);
            }
        } else {
            m_state.SetState(kState_SwordDash);
        }
    } else if (time > (multi ? 1.0f : 2.0f)) {
        FaceTarget(0.0f);
        m_state.SetState(kState_SwordAdvance);
    }
    CheckFalling();
    TryFormSwap();
}

void Tospel::UpdateSwordDash() {
    Drive(ApplyFacing(m_tween.m_value * 18.0f + 4.0f));
    m_tween.Update(m_state.GetDeltaTime());
    if (m_state.PassedTime(0.2f)) PlaySound(kTospelSound_DashSlide);
    if (IsTouchingWallAhead() || IsPastScreenEdge(ApplyFacing(1.0f), 0.0f)) {
        FaceTarget(0.0f);
        m_state.SetState(kState_SwordIdle);
        return;
    }
    if (m_state.GetTimeInState() > 0.5f && !IsFacingTarget() && !IsAnyPlayerNear(8.0f)) {
        GetTarget(true);
        FaceTarget(0.0f);
        CheckFalling();
        m_state.SetState(kState_SwordRetreat);
        return;
    }
    if (m_pAnim) m_pAnim->SetSpeed(IsOnGround() ? 1.0f : 0.0f);
}

void Tospel::UpdateSwordSlash() {
    const f32 push = m_state.GetPreviousState() == kState_SwordDash ? 32.0f : 16.0f;
    Drive(ApplyFacing((1.0f - m_tween.m_value) * push));
    m_tween.Update(m_state.GetDeltaTime());
    if (!Finished()) return;
    FaceTarget(0.0f);
    CheckFalling();
    m_state.SetState(tbRandom::Next() % 10 > 5 ? kState_SwordAdvance : kState_SwordRetreat);
}

void Tospel::UpdateSwordWalk(bool advance) {
    const f32 direction = advance ? 1.0f : -1.0f;
    Drive(ApplyFacing(1.75f * direction));
    const bool wall = m_pBody && m_pBody->IsTouchingWall(advance ? IsFacingLeft() : IsFacingRight());
    const bool edge = !advance && IsPastScreenEdge(ApplyFacing(direction), 0.0f);
    if (m_state.GetTimeInState() > 0.8f || wall || edge) {
        const uint32 r = tbRandom::Next() % 10;
        if (r < 2) {
            m_state.SetState(kState_SwordIdle);
        } else if (r < 4) {
            HopToward(ApplyFacing(-1.0f));
        } else {
            HopToward(ApplyFacing(1.0f));
        }
    }
    CheckFalling();
}

void Tospel::UpdateClawIdle() {
    const tbVector3 v = GetVectorFromTarget();
    const bool target = GetTarget() != nullptr;
    if (target && std::fabs(v.x) <= 19.2f) m_clawEngaged = true;
    const f32 time = m_state.GetTimeInState();
    if (target && m_state.PassedTime(0.2f) && std::fabs(v.x) <= 5.76f && std::fabs(v.y) < 6.4f) {
        m_state.SetState(kState_ClawSwipe);
    } else if (IsOnGround() && m_clawEngaged) {
        if (time > 0.25f) TryFormSwap();
        const f32 wait = m_state.GetPreviousState() == kState_FormChange ? 0.2f : 0.8f;
        if (time > wait) m_state.SetState(kState_ClawSpin);
    }
}

void Tospel::UpdateClawSwipe() {
    if (m_pAnim && m_pAnim->GetBoolNode("motion", false)) {
        Drive(ApplyFacing((1.0f - m_tween.m_value) * 48.0f));
        m_tween.Update(m_state.GetDeltaTime());
        if (!m_tween.IsDone()) SetVelocityY(0.1f);
    }
    if (IsRemovedBelowView()) return;
    if (Finished() && IsOnGround()) {
        if (!TryFormSwap() && !m_state.IsStatePending()) m_state.SetState(kState_ClawSpin);
    }
}

void Tospel::UpdateClawSpin() {
    const f32 time = m_state.GetTimeInState();
    if (m_state.PassedTime(0.35f)) {
        Play("clawSpin", -1);
        const int32 previous = m_state.GetPreviousState();
        if (IsUpsideDown()) {
            SetVelocity(tbVector3(0.0f, -16.0f, 0.0f));
        } else if (previous == kState_WallIdle || previous == kState_WallPatrol) {
            ResetPose();
            SetVelocity(tbVector3(m_wallDir.x * -10.0f, 10.0f, 0.0f));
            SetPosition(GetPosition() + tbVector3(0.0f, -0.8f, 0.0f));
            SetGravity(kTospelSpinGravity);
            return;
        } else if (m_clawTimer <= 0.0f && Ray(tbVector3(ApplyFacing(3.52f), 16.0f, 0.0f), 0x8005)) {
            m_highLaunch = true;
            SetVelocity(tbVector3(ApplyFacing(9.0f), 37.0f, 0.0f));
        } else {
            if (m_clawTimer <= 0.0f) m_clawTimer = f32(1 + int32(tbRandom::Next() % 3));
            SetVelocity(tbVector3(ApplyFacing(10.0f), 25.0f, 0.0f));
        }
        SetGravity(kTospelSpinGravity);
        return;
    }
    if (time <= 0.35f) return;
    const f32 vx = GetVelocity().x;
    const bool blocked = m_pBody && m_pBody->IsBlockedHorizontally(vx);
    if (blocked) m_spinBlockedTime += m_state.GetDeltaTime();
    if (IsPastScreenEdge(vx, 0.4f) || blocked) {
        if (m_bouncesLeft <= 0 && time > 0.5f && m_spinBlockedTime > 1.0f / 12.0f) {
            m_wallDir.x = TospelSignOf(vx);
            m_state.SetState(kState_ClawSpinToWall);
        } else {
            SetVelocityX(-vx);
        }
    }
    if (IsRemovedBelowView()) return;
    if (m_highLaunch && m_pBody && m_pBody->IsTouchingCeiling()) {
        m_state.SetState(kState_ClawSpinToCeiling);
    } else if (IsOnGround()) {
        SpinLanding();
    }
}

void Tospel::UpdateScene() {
    const int32 state = m_state.GetState();
    const f32 time = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const int32 credits = CreditsNumber();
    switch (state) {
        case kState_SceneRun: {
            const bool landed = m_state.GetPreviousState() == kState_SceneLeap;
            const f32 speed = landed ? 10.0f : (1.0f - m_tween.m_value) * 24.0f + 10.0f;
            const f32 runTime = landed ? (credits == 2 ? 3.75f : 4.25f) : 6.6f;
            Drive(ApplyFacing(speed));
            m_tween.Update(dt);
            if (time > runTime) m_state.SetState(kState_SceneStand);
            if (m_pAnim) m_pAnim->SetSpeed(IsOnGround() ? 1.0f : 0.0f);
            break;
        }
        case kState_SceneLeap:
            Drive(ApplyFacing(26.0f));
            if (GetVelocity().y <= -10.0f) Play(kFalling[m_form], -1, true);
            if (IsOnGround() && time > 0.0f) m_state.SetState(kState_SceneRun);
            break;
        case kState_SceneHidden:
            if (time > (credits == 2 ? 1.5f : 1.0f)) m_state.SetState(kState_SceneLeap);
            break;
        case kState_SceneBlobCreep: Drive(ApplyFacing(1.0f)); break;
        case kState_WindowWait: {
            const WindowRow& row = kWindows[m_windowBreakIndex];
            if (m_state.PassedTime(1.75f) && m_windowBreakIndex != 2) {
                SpawnWindowShards();
            }
            if (time > 1.75f + row.extraWait) m_state.SetState(kState_WindowLeap);
            break;
        }
        case kState_WindowLeap: {
            const WindowRow& row = kWindows[m_windowBreakIndex];
            if (!IsOnGround()) Drive(ApplyFacing(row.leapSide));
            if (GetVelocity().y <= -10.0f) Play(kFalling[m_form], -1, true);
            if (IsOnGround() && time > 0.0f) {
                if (time > row.landPause) {
                    FaceRight();
                    m_jumpDir = 1.0f;
                    EnterFormIdle();
                } else {
                    Play(kLanding[m_form], -1);
                }
            }
            break;
        }
        default: break;
    }
}

void Tospel::OnExitState() {
    // The component has switched already: the state left is the previous one.
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    m_combat.SetAttackMask(1);
    SetTouchAttack(false);
    switch (left) {
        case kState_CeilingDrop:
            if (IsUpsideDown()) FlipVertical();
            if (m_pAnim) m_pAnim->SetOffset(kTospelSpriteOffset);
            break;
        case kState_WallIdle:
        case kState_WallPatrol:
        case kState_ClawSpinToWall:
            if (next != kState_WallIdle && next != kState_WallPatrol && next != kState_ClawSpin) ResetPose();
            break;
        case kState_ClawSwipe: m_combat.SetAttackShapeCount(1); break;
        case kState_ClawSpin:
            if (m_highLaunch) m_clawTimer = f32(RandomTimer4());
            if (next != kState_CeilingIdle && next != kState_CeilingPatrol) SetGravity(kTospelGravity);
            if (IsUpsideDown()) {
                FlipVertical();
                if (m_pAnim) m_pAnim->SetOffset(kTospelSpriteOffset);
            }
            break;
        case kState_SwordDash:
        case kState_SceneRun:
            if (m_pAnim) m_pAnim->SetSpeed(1.0f);
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}
