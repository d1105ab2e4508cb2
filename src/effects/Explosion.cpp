#include "effects/Explosion.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/EffectHooks.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"

uint32 Explosion::s_createdCount = 0;
std::vector<Explosion::Request> Explosion::s_recent;

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef Explosion::kExplosionAttack = {2.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 7, 0.0f, 1.0f, 2};
const AttackDef Explosion::kExplosionAttackWeak = {1.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 7, 0.0f, 1.0f, 2};
const AttackDef Explosion::kExplosionAttackBurst = {2.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 55, 0.25f, 1.0f, 2};
const AttackDef Explosion::kExplosionAttackChain = {1.0f, 24.0f, {0.6f, 1.28f, 0.0f}, 7, 60, 0.5333f, 1.0f, 0x2000};

namespace {

constexpr ExplosionRow kExplosionRows[] = {
    /*  0 */ {"effects/explosionSmall.anb", "Default"},
    /*  1 */ {"effects/explosionSmall.anb", "Default"},
    /*  2 */ {"effects/battleBombExplosion.anb", "Default"},
    /*  3 */ {"effects/poisonExplode.anb", "Default"},
    /*  4 */ {"effects/bombPillar.anb", "bombExplode"},
    /*  5 */ {"effects/bombPillar.anb", "bombExplodeCascade"},
    /*  6 */ {"effects/bombPillar.anb", "bombExplodeRep2"},
    /*  7 */ {"effects/devoveExplosion.anb", "bombExplosion"},
    /*  8 */ {"effects/devoveExplosion.anb", "bombExplosion"},
    /*  9 */ {"effects/poisonExplode.anb", "UpgradeBomb"},
    /* 10 */ {"playerDevove/component.anb", "component3"},
    /* 11 */ {"effects/devoveExplosion.anb", "burstExplosion"},
    /* 12 */ {"effects/ridizoZedoveEffects.anb", "teleportExplosion"},
    /* 13 */ {"playerDevove/clusterExplosion.anb", "Default"},
    /* 14 */ {"effects/explosionPurple.anb", "breakLargeAtk"},
    /* 15 */ {"effects/poisonExplode.anb", "UpgradeBomb"},
    /* 16 */ {"objects/lightningBall.anb", "lightningBallExplosion"},
    /* 17 */ {"playerDevove/miniExplosions.anb", "mini1"},
    /* 18 */ {"playerDevove/miniExplosions.anb", "mini2"},
    /* 19 */ {"effects/pifunkExplosion.anb", "Default"},
    /* 20 */ {"effects/pifunkExplosionDevedid.anb", "Default"},
    /* 21 */ {"effects/earthRazer.anb", "explosion"},
    /* 22 */ {"effects/earthRazer.anb", "explosion3Rep"},
    /* 23 */ {"effects/moneyPoof.anb", "small"},
    /* 24 */ {"playerZova/cardBottle.anb", "burst"},
    /* 25 */ {"playerZova/cardBottle.anb", "burst2"},
    /* 26 */ {"playerZova/cardBottle.anb", "burst"},
    /* 27 */ {"effects/poofs.anb", "omniPoof"},
    /* 28 */ {"NPCs/devoveFairyA.anb", "bombExplosion"},
    /* 29 */ {"effects/battleExplosionCascade.anb", "explosion"},
    /* 30 */ {"effects/battleExplosionCascade.anb", "pillar"},
    /* 31 */ {"battle/btVudiExplosion.anb", "explosion"},
    /* 32 */ {"battle/btDevoveExplosion.anb", "bombExplosion"},
    /* 33 */ {"battle/btVudiClusterExplosion.anb", "Default"},
    /* 34 */ {"playerDevove/component.anb", "component3"},
};
static_assert(sizeof(kExplosionRows) / sizeof(kExplosionRows[0]) == Explosion::kTypeCount, "a row per explosion type");

/// The types that spare enemies, and those that spare heroes and reach dig piles.
constexpr int32 kMask13Types[] = {4, 7};
constexpr int32 kMask30Types[] = {8, 9, 11, 12, 13, 16, 19, 20, 21, 32, 33};
/// Types drawn in front of the gameplay sprites.
constexpr int32 kFrontTypes[] = {6, 21, 30};

constexpr f32 kExplosionFrame = 1.0f / 60.0f;
constexpr f32 kExplosionDegrees = 3.14159265f / 180.0f;
constexpr f32 kExplosionAnimZ = -1.0f;
constexpr f32 kFrontAnimZ = 0.9f;
constexpr uint32 kExplosionFollowAll = 15;
constexpr int32 kExplosionSoundScene = 0;

constexpr int32 kPaletteType15 = 287;
constexpr int32 kType_Purple = 15;
constexpr int32 kType_VudiCluster = 33;
constexpr uint32 kHighFlag_Bit35 = 8;
constexpr uint32 kHeroBombFlags = 0x800;
constexpr int32 kHeroBombAttackType = 20;

// Modifier flags: hero bombs doubled, quadrupled; explosions scaled by 2 and by 4; arms that
// always strike enemies; no items from deaths.
constexpr int32 kModifier_BombDamage2 = 228;
constexpr int32 kModifier_BombDamage4 = 229;
constexpr int32 kModifier_Scale2 = 220;
constexpr int32 kModifier_Scale4 = 221;
constexpr int32 kModifier_CrossHitsEnemies = 217;

const tbVector3 kBattleBombKnockback(1.3f, 2.2f, 0.0f);
const tbVector3 kBattleKnockback(1.0f, 2.75f, 0.0f);
constexpr f32 kBattleForce = 24.0f;

// The render passes by number, as the spawn operations name them.
tbRenderPass* const kExplosionPasses[] = {
    &passBackBuffer, &passBackground, &passHud,           &passWorld,  &passWorldBlend, &passWorldBlend2, &passEffects,
    &passMenu,       &passSaving,     &passScreenOverlay, &passTop,    &passUnsorted,   &passTransition,  &passSystem,
    &passScreen,     &passSpare1,     &passSpare2,        &passSpare3, &passSpare4};
constexpr int32 kCardPass = 6;

template <size_t N>
bool Contains(const int32 (&list)[N], int32 value) {
    for (int32 v : list) {
        if (v == value) return true;
    }
    return false;
}

gkEnv* ExplosionGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

bool IsBattle(tbEnv* env) {
    const gkEnv* screen = ExplosionGameplayScreen(env);
    return screen && screen->IsModeBattle();
}

bool ModifierSet(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

}  // namespace

const ExplosionRow* Explosion::GetRow(int32 type) {
    return type >= 0 && type < kTypeCount ? &kExplosionRows[type] : nullptr;
}

uint32 Explosion::GetBaseMask(int32 type) {
    if (Contains(kMask13Types, type)) return 13;
    if (Contains(kMask30Types, type)) return 30;
    return 15;
}

Explosion::Explosion(tbEnv* env, const ExplosionDef& def)
    : tbActor(env, nullptr), m_type(def.type), m_combat(this), m_delay(def.delay), m_hasAttack(def.hasAttack),
      m_weak(def.weak) {
    const tbVector3& position = def.position;
    const int32 type = def.type;
    ++s_createdCount;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_request.type = type;
    m_request.delay = def.delay;
    const ExplosionRow* row = GetRow(type);
    if (!row) {
        // Caller and level data: logged and gone, never looked up in the table.
        tbLog("Explosion: type %d is not in the explosion table\n", type);
        m_hasAttack = false;
        SetPosition(position);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_pAnim = new tbAnimComponent(&passWorld);
    const bool loaded = AnimEffect::LoadBundle(m_pAnim, row->bundle);
    m_pAnim->SetFollowTarget(&GetTransform(), kExplosionFollowAll);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, Contains(kFrontTypes, type) ? kFrontAnimZ : kExplosionAnimZ));
    m_pAnim->SetPosition(position);
    if (loaded && m_pAnim->HasSequence(row->sequence)) {
        m_pAnim->PlaySequence(row->sequence, 1, 1.0f, false);
    } else {
        if (loaded) tbLog("Explosion: \"%s\" has no sequence \"%s\"\n", row->bundle, row->sequence);
        m_pAnim->SetLoopCount(0);
    }
    AddComponent(m_pAnim, true);
    if (type == kType_Purple && PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPaletteType15, true)) {
            m_pAnim->SetOverridePalette(palette);
            m_pAnim->GetRenderObject().m_palette = palette;
        }
    }

    if (m_hasAttack) {
        m_combat.Init(env, m_pAnim, 0.0f, 0, GetBaseMask(type));
        m_combat.SetAttack(def.weak ? kExplosionAttackWeak : kExplosionAttack);
        AttackData& attack = m_combat.GetAttackData();
        attack.SetPlayerIndex(def.playerIndex);
        attack.SetAttacker(this);
        m_combat.SetOwnerEntity(this);
        if (IsHeroBomb(type)) SetHeroBombAttack();
        AddComponent(&m_combat, false);
        if (IsHeroBomb(type)) {
            if (ModifierSet(kModifier_BombDamage2)) attack.SetDamage(attack.GetDamage() * 2.0f);
            if (ModifierSet(kModifier_BombDamage4)) attack.SetDamage(attack.GetDamage() * 4.0f);
        }
        if (type == kType_VudiCluster) attack.AddFlags(0, kHighFlag_Bit35);
        if (IsBattle(env)) {
            attack.SetKnockbackDir(IsHeroBomb(type) ? kBattleBombKnockback : kBattleKnockback);
            attack.SetForce(kBattleForce);
        }
    }
    if (m_delay > 0.0f) {
        if (m_hasAttack) m_combat.SetAttackEnabled(false);
        m_pAnim->SetVisible(false);
        m_pAnim->SetSpeed(0.0f);
    }
    SetPosition(position);
    AddComponent(&m_sound, false);
}

Explosion::~Explosion() {
    RemoveComponent(&m_sound);
    if (m_hasAttack) RemoveComponent(&m_combat);
}

void Explosion::SetHeroBombAttack() {
    if (!HasAttackShape("the hero-bomb attack")) return;
    const uint32 mask = (m_combat.GetAttackMask() & ~uint32(kMask_Heroes)) | kMask_Enemies | kMask_Buried;
    m_combat.SetAttackMask(mask);
    AttackData& attack = m_combat.GetAttackData();
    attack.AddFlags(kHeroBombFlags);
    attack.SetType(kHeroBombAttackType);
}

bool Explosion::HasAttackShape(const char* operation) const {
    if (m_hasAttack) return true;
    // Patterns may ask attack options of a blast built without one: nothing to change.
    static bool s_told = false;
    tbLogOnce(s_told, "Explosion: %s was asked of an explosion without an attack; skipped\n", operation);
    return false;
}

bool Explosion::IsBattleScreen(tbEnv* env) { return IsBattle(env); }

void Explosion::ApplyVersusOutline(tbEnv* env, tbAnimComponent* anim, const CombatCore& core, uint32 flags) {
    if (!anim || core.GetAttackMask() == 0) return;
    const int32 index = core.GetAttackData().GetPlayerIndex();
    // Slots past the versus table have no colour to draw.
    if (index < 0 || index >= BattleSettings::kVersusSlotCount || (flags & kFlag_NoOutline)) return;
    if (!IsBattle(env) || !BattleSettings::IsPlayerActive(index)) return;
    anim->GetRenderObject().m_outlineColour = BattleSettings::GetPlayerColor2(index);
}

void Explosion::PlayEvent(tbSoundComponent& sound, int32 event) {
    if (event < 0) return;
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || manager.GetSceneCount() <= kExplosionSoundScene) return;
    tbSoundHandle handle;
    sound.Play(handle, event, kExplosionSoundScene);
    handle.Release();
}

void Explosion::UpdateOutline() {
    if (m_hasAttack) ApplyVersusOutline(GetEnv(), m_pAnim, m_combat, m_flags);
}

void Explosion::Update(float dt) {
    if (!m_pAnim) {
        tbActor::Update(dt);
        return;
    }
    UpdateOutline();
    if (m_delay > 0.0f) {
        m_delay -= dt;
        if (m_delay <= 0.0f) GoOff();
        return;
    }
    if (!m_wentOff) {
        // Made without a delay: the sound is heard on the first update all the same.
        GoOff();
    } else {
        if (m_blinkTime > 0.0f) {
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = kBlinkPeriod;
                m_pAnim->ToggleVisible();
            }
        }
        if (m_pAnim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
    }
    tbActor::Update(dt);
}

void Explosion::GoOff() {
    m_wentOff = true;
    if (m_soundEvent >= 0) {
        m_playedSound = m_soundEvent;
        PlayEvent(m_sound, m_soundEvent);
    }
    if (m_requested) ApplyRequest();
    if (m_hasAttack) m_combat.SetAttackEnabled(true);
    m_pAnim->SetVisible(true);
    m_pAnim->SetSpeed(1.0f);
    Record();
}

Explosion::Request& Explosion::GetRequest() {
    if (m_requested) return m_request;
    m_requested = true;
    if (m_hasAttack) {
        const AttackData& a = m_combat.GetAttackData();
        m_request.damage = a.GetDamage();
        m_request.damageTimeout = a.GetTimeoutEntry().m_seconds;
        m_request.force = a.GetForce();
        m_request.invulnerableTime = a.GetInvulnerableTime();
        m_request.knockback = a.GetKnockbackDir();
        m_request.hitFlags = a.GetFlags();
        m_request.attackId = a.GetId();
    }
    return m_request;
}

void Explosion::ApplyRequest() {
    Request& r = m_request;
    if (r.scale != 1.0f) SetAnimScale(r.scale);
    if (r.depthOffset != 0.0f) AddZOffset(r.depthOffset);
    if (r.unscaledTime) SetFlag(kFlag_UnscaledTime);
    if (!m_hasAttack) return;
    AttackData& a = m_combat.GetAttackData();
    a.SetDamage(r.damage);
    a.SetTimeout(r.damageTimeout);
    a.SetForce(r.force);
    a.SetInvulnerableTime(r.invulnerableTime);
    a.SetKnockbackDir(r.knockback);
    a.SetFlags(r.hitFlags);
    if (r.attackId != 0) a.SetId(r.attackId);
    if (r.attackMaskAdd) m_combat.AddAttackMask(r.attackMaskAdd);
    if (r.attackMaskRemove) m_combat.RemoveAttackMask(r.attackMaskRemove);
    if (r.defenseMaskAdd) m_combat.AddDefenseMask(r.defenseMaskAdd);
}

void Explosion::Record() {
    Request r = m_request;
    r.position = GetPosition();
    r.typeKey = GetTypeKey();
    r.playerIndex = GetPlayerIndex();
    if (m_hasAttack) {
        const AttackData& a = m_combat.GetAttackData();
        r.damage = a.GetDamage();
        r.damageTimeout = a.GetTimeoutEntry().m_seconds;
        r.force = a.GetForce();
        r.invulnerableTime = a.GetInvulnerableTime();
        r.knockback = a.GetKnockbackDir();
        r.hitFlags = a.GetFlags();
        r.attackId = a.GetId();
    }
    if (s_recent.size() >= kRecentCount) s_recent.erase(s_recent.begin());
    s_recent.push_back(r);
}

void Explosion::OnBattleOver() {
    if (!IsBattle(GetEnv())) return;
    AnimEffect* puff = new AnimEffect(GetEnv(), GetPosition(), 0, false);
    puff->SetFlag(kFlag_UnscaledTime);
    GetEnv()->AddActor(puff);
    SetFlag(kFlag_DestroyPending);
}

void Explosion::SetDepthBias(f32 value) {
    if (m_pAnim) m_pAnim->GetRenderObject().m_drawDepth = value;
}

f32 Explosion::GetDepthBias() const { return m_pAnim ? m_pAnim->GetRenderObject().m_drawDepth : 0.0f; }

void Explosion::SetVisible(bool visible) {
    if (m_pAnim) m_pAnim->SetVisible(visible);
}

void Explosion::SetPlayerIndex(int32 index) {
    if (HasAttackShape("a player index")) m_combat.GetAttackData().SetPlayerIndex(index);
}

int32 Explosion::GetPlayerIndex() const { return m_hasAttack ? m_combat.GetAttackData().GetPlayerIndex() : -1; }

void Explosion::SetKnockbackX(f32 x) {
    if (!HasAttackShape("a knockback")) return;
    m_combat.GetAttackData().SetKnockbackDir(tbVector3(x, 0.0f, 0.0f));
    m_combat.SetFollowFacing(false);
}

f32 Explosion::GetThreatTime() const {
    const f32 delay = m_delay > 0.0f ? m_delay : 0.0f;
    if (!m_pAnim) return delay;
    f32 length = 0.0f;
    for (int32 i = 0; i < m_pAnim->GetFrameCount(); ++i) length += m_pAnim->GetFrameDuration(i);
    return delay + length - m_pAnim->GetPlayTime();
}

void Explosion::AddZOffset(f32 z) {
    if (m_pAnim) SetZOffset(GetZOffset() + z);
}

void Explosion::SetZOffset(f32 z) {
    if (!m_pAnim) return;
    const tbVector3 offset = m_pAnim->GetOffset();
    m_pAnim->SetOffset(tbVector3(offset.x, offset.y, z));
}

f32 Explosion::GetZOffset() const { return m_pAnim ? m_pAnim->GetOffset().z : 0.0f; }

void Explosion::SetAnimScale(f32 scale) { GetTransform().SetScale(tbVector3(scale, scale, 1.0f)); }

// --- The spawn operations -------------------------------------------------------------------------

Explosion* Explosion::Add(tbEnv* env, const ExplosionDef& def) {
    if (!env) return nullptr;
    Explosion* explosion = new Explosion(env, def);
    env->AddActor(explosion);
    return explosion;
}

Explosion* Explosion::AddToScreen(tbEnv* env, const tbVector3& position, int32 type, f32 delay, int32 playerIndex) {
    return Add(env, ExplosionDef(position, type).Delay(delay).Player(playerIndex));
}

void Explosion::ShareId(Explosion* e, int32* groupId) {
    if (!e->HasAttackShape("a shared attack id")) return;
    AttackData& attack = e->m_combat.GetAttackData();
    if (*groupId == 0)
        *groupId = attack.GetId();
    else
        attack.SetId(*groupId);
}

void Explosion::ScaleByModifiers(Explosion* e) {
    if (ModifierSet(kModifier_Scale2)) e->SetAnimScale(2.0f);
    if (ModifierSet(kModifier_Scale4)) e->SetAnimScale(4.0f);
}

void Explosion::UsePlayerPalette(Explosion* e, int32 playerIndex) {
    if (!PaletteManager::Exists() || !e->m_pAnim) return;
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(playerIndex);
    const int32 palette = slot ? BattleSettings::GetCharacterPalette(slot->character) : -1;
    if (palette < 0) return;
    if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(palette, true)) {
        e->m_pAnim->SetOverridePalette(texture);
        e->m_pAnim->GetRenderObject().m_palette = texture;
    }
}

namespace {

/// The player's own attack set-up; a player index with no player there is skipped.
void ModifyForPlayer(tbEnv* env, int32 playerIndex, CombatCore* core) {
    static bool s_told = false;
    EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.modifyCombatCore) {
        tbLogOnce(s_told, "Explosion: no player attack set-up is installed; explosions keep their own\n");
        return;
    }
    hooks.modifyCombatCore(env, playerIndex, core);
}

struct Offset {
    f32 x, y, delay;
};

constexpr Offset kStaggered[] = {{2.0f, -2.0f, 2.0f * kExplosionFrame},
                                 {2.0f, 2.0f, 4.0f * kExplosionFrame},
                                 {-2.0f, -2.0f, 6.0f * kExplosionFrame},
                                 {-2.0f, 2.0f, 8.0f * kExplosionFrame},
                                 {0.0f, 0.0f, 0.0f}};

constexpr f32 kRingRadius = 2.56f;
constexpr f32 kSmallRadius = 1.6f;
constexpr f32 kFairyRadius = 0.96f;
constexpr int32 kRingSize = 6;
constexpr int32 kType_Battle = 2;
constexpr int32 kType_Fairy = 28;
constexpr f32 kFairyZ = -1.15f;
constexpr f32 kRingInvulnerable = 1.0f / 12.0f;

f32 RadiusOf(int32 type) { return (type == 8 || type == 9) ? kSmallRadius : kRingRadius; }

tbVector3 OnCircle(const tbVector3& centre, f32 degrees, f32 rx, f32 ry) {
    return centre +
           tbVector3(std::cos(degrees * kExplosionDegrees) * rx, std::sin(degrees * kExplosionDegrees) * ry, 0.0f);
}

f32 RingDelay(int32 k) { return f32(k % 3) * 4.0f * kExplosionFrame + 2.0f * kExplosionFrame; }

}  // namespace

void Explosion::SpawnStaggered(const ExplosionPatternDef& def) {
    int32 id = 0;
    for (const Offset& p : kStaggered) {
        Explosion* e = Add(def.env, ExplosionDef(def.centre + tbVector3(p.x, p.y, 0.0f), def.type)
                                        .Attack(def.hasAttack)
                                        .Delay(p.delay)
                                        .Weak(def.weak)
                                        .Player(def.playerIndex));
        if (!e) return;
        e->m_isThreat = def.isThreat;
        if (!def.hasAttack) continue;
        ShareId(e, &id);
        if (!def.hitsEnemies) e->m_combat.RemoveAttackMask(kMask_Enemies);
        if (!def.hitsHeroes) e->m_combat.RemoveAttackMask(kMask_Heroes);
    }
}

int32 Explosion::SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, const tbVector3& origin, int32 playerIndex,
                           int32 attackId) {
    if (playerIndex >= 0) type = kType_Battle;
    int32 id = attackId;
    for (int32 k = 0; k <= kRingSize; ++k) {
        const bool ring = k < kRingSize;
        const tbVector3 at = ring ? OnCircle(centre, f32(k) * 360.0f / kRingSize, kRingRadius, kRingRadius) : centre;
        Explosion* e = Add(env, ExplosionDef(at, type).Delay(ring ? RingDelay(k) : 0.0f).Player(playerIndex));
        if (!e) return id;
        if (!e->m_hasAttack) continue;
        AttackData& attack = e->m_combat.GetAttackData();
        attack.SetInvulnerableTime(kRingInvulnerable);
        attack.SetOrigin(origin);
        if (ring) {
            e->SetBlinking(true);
            e->m_combat.RemoveAttackMask(kMask_Enemies);
            e->m_combat.AddAttackMask(kMask_Heroes);
        } else {
            e->m_combat.AddAttackMask(kMask_Enemies | kMask_Heroes);
        }
        ShareId(e, &id);
        if (playerIndex >= 0) {
            ModifyForPlayer(env, playerIndex, &e->m_combat);
            UsePlayerPalette(e, playerIndex);
            e->m_flags |= kFlag_NoOutline;
        }
    }
    return id;
}

void Explosion::SpawnBigBurst(tbEnv* env, const tbVector3& centre, int32 type, const tbVector3& origin) {
    static constexpr int32 kRings[] = {6, 12, 18, 24};
    static constexpr f32 kJitter = 0.3f;
    for (int32 pass = 0; pass < 2; ++pass) {
        for (int32 ring = 0; ring < 4; ++ring) {
            const int32 n = kRings[ring];
            const f32 radius = kRingRadius + 8.64f * f32(n - 6) / 18.0f;
            int32 id = 0;
            const auto setUp = [&](Explosion* e) {
                e->m_combat.SetAttack(kExplosionAttackBurst);
                e->m_combat.GetAttackData().SetAttacker(e);
                ShareId(e, &id);
                e->m_combat.AddAttackMask(kMask_Enemies | kMask_Heroes);
                e->m_combat.GetAttackData().SetOrigin(origin);
            };
            for (int32 k = 0; k < n; ++k) {
                tbVector3 at = OnCircle(centre, f32(k) * 360.0f / f32(n), radius, radius);
                at.x += tbRandom::RangeF(-kJitter, kJitter);
                at.y += tbRandom::RangeF(-kJitter, kJitter);
                const f32 step = pass == 0 ? f32(ring) * 0.07f : 0.42f;
                const f32 delay = tbRandom::RangeF(0.0f, 0.19f) + 0.01f + f32(k % 3) * 2.0f * kExplosionFrame +
                                  kExplosionFrame + step;
                Explosion* e = Add(env, ExplosionDef(at, type).Delay(delay));
                if (!e) return;
                if (e->m_hasAttack) setUp(e);
            }
            Explosion* e = Add(env, ExplosionDef(centre, type).Delay(tbRandom::RangeF(0.0f, 0.1f)));
            if (e && e->m_hasAttack) setUp(e);
        }
    }
}

void Explosion::SpawnPlus(const ExplosionPatternDef& def) {
    tbEnv* env = def.env;
    const tbVector3& centre = def.centre;
    const int32 type = def.type;
    const bool hasAttack = def.hasAttack;
    const bool hitsEnemies = def.hitsEnemies;
    const f32 zOffset = def.zOffset;
    const f32 depthBias = def.depthBias;
    const uint32 hitFlags = def.hitFlags;
    const int32 playerIndex = def.playerIndex;
    const int32 maskOverride = def.maskOverride;
    static constexpr f32 kDelays[] = {14.0f * kExplosionFrame, 2.0f * kExplosionFrame, 10.0f * kExplosionFrame,
                                      6.0f * kExplosionFrame};
    const f32 radius = type == kType_Fairy ? kFairyRadius : RadiusOf(type);
    int32 id = 0;
    for (int32 k = 0; k <= 4; ++k) {
        const bool ring = k < 4;
        const tbVector3 at = ring ? OnCircle(centre, f32(k) * 90.0f, radius, radius) : centre;
        Explosion* e = Add(
            env,
            ExplosionDef(at, type).Attack(hasAttack).Delay(ring ? kDelays[k] : 0.0f).Player(ring ? playerIndex : -1));
        if (!e) return;
        e->SetDepthBias(e->GetDepthBias() + depthBias);
        if (type == kType_Fairy)
            e->SetZOffset(kFairyZ);
        else
            e->AddZOffset(zOffset);
        if (!hasAttack || !e->m_hasAttack) continue;
        ShareId(e, &id);
        e->m_combat.GetAttackData().AddFlags(hitFlags);
        if (!ring || !hitsEnemies) e->m_combat.RemoveAttackMask(kMask_Enemies);
        if (maskOverride != -1) e->m_combat.SetAttackMask(uint32(maskOverride));
    }
}

void Explosion::SpawnColumn(const ExplosionPatternDef& def) {
    const f32 r = RadiusOf(def.type);
    int32 id = 0;
    for (int32 k = 0; k <= 3; ++k) {
        const bool column = k < 3;
        const tbVector3 at = column ? def.centre + tbVector3(0.0f, r * f32(k), 0.0f) : def.centre;
        Explosion* e = Add(def.env, ExplosionDef(at, def.type)
                                        .Attack(def.hasAttack)
                                        .Delay(column ? f32(k) * 4.0f * kExplosionFrame : 0.0f)
                                        .Weak(true)
                                        .Player(def.playerIndex));
        if (!e) return;
        e->SetDepthBias(e->GetDepthBias() + def.depthBias);
        e->AddZOffset(def.zOffset);
        if (!def.hasAttack || !e->m_hasAttack) continue;
        ShareId(e, &id);
        e->m_combat.GetAttackData().AddFlags(0xC00);
        e->m_combat.AddAttackMask(kMask_Buried);
        if (column) {
            if (!def.hitsEnemies)
                e->m_combat.RemoveAttackMask(kMask_Enemies);
            else
                ScaleByModifiers(e);
        } else {
            e->m_combat.RemoveAttackMask(kMask_Enemies);
        }
    }
}

void Explosion::SpawnPillar(const ExplosionPatternDef& def) {
    const f32 r = RadiusOf(def.type);
    static constexpr f32 kSymmetricY[] = {0.0f, 1.0f, -1.0f};
    static constexpr f32 kSymmetricDelay[] = {0.0f, 8.0f * kExplosionFrame, 8.0f * kExplosionFrame};
    int32 id = 0;
    for (int32 k = 0; k < 3; ++k) {
        const f32 y = def.symmetric ? kSymmetricY[k] * r : f32(k) * r;
        const f32 delay = def.symmetric ? kSymmetricDelay[k] : f32(k) * 4.0f * kExplosionFrame;
        Explosion* e = Add(def.env, ExplosionDef(def.centre + tbVector3(0.0f, y, 0.0f), def.type)
                                        .Delay(delay)
                                        .Weak(true)
                                        .Player(def.playerIndex));
        if (!e) return;
        e->m_isThreat = true;
        e->AddZOffset(def.zOffset);
        if (!e->m_hasAttack) continue;
        ShareId(e, &id);
        e->m_combat.GetAttackData().AddFlags(0xC00);
        e->m_combat.AddAttackMask(kMask_Buried);
        if (def.playerIndex >= 0) {
            ModifyForPlayer(def.env, def.playerIndex, &e->m_combat);
            if (def.usePlayerPalette) UsePlayerPalette(e, def.playerIndex);
            e->m_flags |= kFlag_NoOutline;
        }
        ScaleByModifiers(e);
    }
}

void Explosion::SpawnCluster(const ExplosionPatternDef& def) {
    const bool shortRing = tbGameFlow::GetState() == kShortClusterState;
    const int32 count = shortRing ? kClusterRingShort : kClusterRing;
    int32 id = 0;
    for (int32 k = 0; k <= count; ++k) {
        const bool ring = k < count;
        if (!ring && shortRing) break;
        const tbVector3 at =
            ring ? OnCircle(def.centre, f32(k) * 360.0f / f32(count), kClusterRadius, kClusterRadius) : def.centre;
        Explosion* e = Add(
            def.env,
            ExplosionDef(at, def.type).Attack(def.hasAttack).Delay(ring ? RingDelay(k) : 0.0f).Player(def.playerIndex));
        if (!e) return;
        if (def.renderPass >= 0 && def.renderPass < int32(sizeof(kExplosionPasses) / sizeof(kExplosionPasses[0])) &&
            e->m_pAnim) {
            e->m_pAnim->SetRenderPass(kExplosionPasses[def.renderPass]);
        }
        if (ring) e->SetBlinking(true);
        e->SetDepthBias(e->GetDepthBias() + def.depthBias);
        e->AddZOffset(def.zOffset);
        if (!def.hasAttack || !e->m_hasAttack) continue;
        ShareId(e, &id);
        if (!ring || !def.hitsEnemies) e->m_combat.RemoveAttackMask(kMask_Enemies);
    }
}

void Explosion::SpawnEllipse(const ExplosionPatternDef& def) {
    tbEnv* env = def.env;
    const tbVector3& centre = def.centre;
    const int32 type = def.type;
    const int32 attackId = def.attackId;
    const bool hasAttack = def.hasAttack;
    const bool hitsEnemies = def.hitsEnemies;
    const f32 zOffset = def.zOffset;
    const f32 depthBias = def.depthBias;
    const int32 playerIndex = def.playerIndex;
    const bool ignoreTimeScale = def.ignoreTimeScale;
    const int32 maskOverride = def.maskOverride;
    static constexpr f32 kRadiusX = 2.4f, kRadiusY = 2.24f;
    static constexpr int32 kChainType = 34;
    for (int32 k = 0; k < 8; ++k) {
        const tbVector3 at = OnCircle(centre, 90.0f + f32(k) * 45.0f, kRadiusX, kRadiusY);
        Explosion* e = Add(env, ExplosionDef(at, type)
                                    .Attack(hasAttack)
                                    .Delay(f32(k % 4) * 2.0f * kExplosionFrame + 2.0f * kExplosionFrame)
                                    .Player(playerIndex));
        if (!e) return;
        e->SetDepthBias(e->GetDepthBias() + depthBias);
        e->AddZOffset(zOffset);
        if (ignoreTimeScale) e->SetFlag(kFlag_UnscaledTime);
        if (!hasAttack || !e->m_hasAttack) continue;
        if (type == kChainType) {
            e->m_combat.SetAttack(kExplosionAttackChain);
            e->m_combat.GetAttackData().SetAttacker(e);
            e->m_combat.GetAttackData().SetPlayerIndex(playerIndex);
        }
        e->m_combat.GetAttackData().SetId(attackId);
        if (!hitsEnemies) e->m_combat.RemoveAttackMask(kMask_Enemies);
        if (maskOverride != -1) e->m_combat.SetAttackMask(uint32(maskOverride));
    }
}

void Explosion::SpawnSeries(const ExplosionPatternDef& def) {
    tbEnv* env = def.env;
    const tbVector3& centre = def.centre;
    const int32 type = def.type;
    bool hasAttack = def.hasAttack;
    const bool hitsEnemies = def.hitsEnemies;
    const bool hitsObjects = def.hitsObjects;
    const bool hitsHeroes = def.hitsHeroes;
    const f32 knockbackX = def.knockbackX;
    const f32 zOffset = def.zOffset;
    const f32 depthBias = def.depthBias;
    const int32 playerIndex = def.playerIndex;
    const bool setOrigin = def.setOrigin;
    int32 tiers = def.tiers;
    const int32 maskOverride = def.maskOverride;
    static constexpr f32 kSeriesRadius = 1.95f;
    static constexpr f32 kPointDelay[] = {4.0f * kExplosionFrame, 0.0f, 2.0f * kExplosionFrame,
                                          4.0f * kExplosionFrame, 0.0f, 2.0f * kExplosionFrame};
    static constexpr f32 kTierDelay[] = {0.0f, 0.25f, 0.5f};
    if (tiers > 3) tiers = 3;
    if (tiers < 0) tiers = 0;
    // A knockback and a damage are set on every one of them: they need their attack.
    if (!hasAttack) {
        static bool s_told = false;
        tbLogOnce(s_told, "Explosion: a series without an attack was asked for; its explosions get one\n");
        hasAttack = true;
    }
    const auto common = [&](Explosion* e) {
        e->SetKnockbackX(knockbackX);
        e->AddZOffset(zOffset);
        AttackData& attack = e->m_combat.GetAttackData();
        attack.SetDamage(1.0f);
        attack.AddFlags(0x2000400);
        if (!hitsObjects) e->m_combat.RemoveAttackMask(kMask_Objects | kMask_Buried);
        if (setOrigin) attack.SetOrigin(centre);
        if (maskOverride != -1) {
            e->m_combat.SetAttackMask(uint32(maskOverride));
            attack.SetInvulnerableTime(0.15f);
        }
    };
    int32 ids[3] = {0, 0, 0};
    for (int32 t = 0; t < tiers; ++t) {
        Explosion* e = Add(env, ExplosionDef(centre, type).Attack(hasAttack).Delay(kTierDelay[t]).Player(playerIndex));
        if (!e) return;
        e->SetDepthBias(e->GetDepthBias() + 2.0f * depthBias);
        if (!e->m_hasAttack) continue;
        common(e);
        e->m_combat.RemoveAttackMask(kMask_Enemies);
        if (hitsHeroes) e->m_combat.AddAttackMask(kMask_Heroes);
        ids[t] = e->m_combat.GetAttackData().GetId();
    }
    for (int32 t = 0; t < tiers; ++t) {
        for (int32 k = 0; k < 6; ++k) {
            const f32 angle = f32(k) * 60.0f + (t == 1 ? 30.0f : 0.0f);
            f32 delay = kPointDelay[k];
            if (t == 1 && (k == 2 || k == 5))
                delay = 4.0f * kExplosionFrame;
            else if (t == 1 && (k == 0 || k == 3))
                delay = 2.0f * kExplosionFrame;
            delay += kTierDelay[t];
            Explosion* e = Add(env, ExplosionDef(OnCircle(centre, angle, kSeriesRadius, kSeriesRadius), type)
                                        .Attack(hasAttack)
                                        .Delay(delay)
                                        .Player(playerIndex));
            if (!e) return;
            e->SetDepthBias(e->GetDepthBias() + depthBias);
            if (!e->m_hasAttack) continue;
            common(e);
            if (ids[t] != 0) e->m_combat.GetAttackData().SetId(ids[t]);
            if (!hitsEnemies) e->m_combat.RemoveAttackMask(kMask_Enemies);
        }
    }
}

namespace {

constexpr int32 kMapSound = 199;
constexpr int32 kMapSoundLast = 200;

void MapPattern(tbEnv* env, const tbVector3& centre, int32 type, f32 offset, f32 depthBias) {
    for (int32 k = 0; k < 8; ++k) {
        tbVector3 at = centre;
        f32 delay = 56.0f * kExplosionFrame;
        if (k < 7) {
            at += tbVector3((k & 2) ? -offset : offset, (k % 2 == 0) ? -offset : offset, 0.0f);
            delay = 8.0f * f32(k) * kExplosionFrame + 2.0f * kExplosionFrame;
        }
        Explosion* e = new Explosion(env, ExplosionDef(at, type).Attack(false).Delay(delay));
        e->SetSoundEvent(k == 4 ? kMapSoundLast : kMapSound);
        e->SetDepthBias(depthBias);
        env->AddActor(e);
    }
}

}  // namespace

void Explosion::SpawnMapBurst(tbEnv* env, const tbVector3& centre) {
    if (!env) return;
    static constexpr Offset kPoints[] = {{1.28f, -1.28f, 14.0f * kExplosionFrame},
                                         {1.28f, 1.28f, 28.0f * kExplosionFrame},
                                         {-1.28f, -1.28f, 42.0f * kExplosionFrame},
                                         {-1.28f, 1.28f, 56.0f * kExplosionFrame},
                                         {0.0f, 0.0f, 0.0f}};
    for (int32 k = 0; k < 5; ++k) {
        Explosion* e = Add(env, ExplosionDef(centre + tbVector3(kPoints[k].x, kPoints[k].y, 0.0f), 0)
                                    .Attack(false)
                                    .Delay(kPoints[k].delay));
        e->SetSoundEvent(k == 4 ? kMapSoundLast : kMapSound);
        e->SetDepthBias(5.0f);
    }
}

void Explosion::SpawnMapPoofs(tbEnv* env, const tbVector3& centre) {
    if (env) MapPattern(env, centre, 27, 1.6f, -2.0f);
}

void Explosion::SpawnMapBombs(tbEnv* env, const tbVector3& centre) {
    if (env) MapPattern(env, centre, 7, 1.28f, 5.0f);
}

void Explosion::SpawnCross(const ExplosionPatternDef& def) {
    tbEnv* env = def.env;
    const tbVector3& centre = def.centre;
    const int32 type = def.type;
    bool hasAttack = def.hasAttack;
    const bool hitsEnemies = def.hitsEnemies;
    int32 armLength = def.armLength;
    const f32 zOffset = def.zOffset;
    const f32 depthBias = def.depthBias;
    const int32 playerIndex = def.playerIndex;
    const int32 maskOverride = def.maskOverride;
    static constexpr f32 kArms[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    if (armLength < 0) armLength = 0;
    if (!hasAttack) {
        static bool s_told = false;
        tbLogOnce(s_told, "Explosion: a cross without an attack was asked for; its explosions get one\n");
        hasAttack = true;
    }
    int32 id = 0;
    const auto setUp = [&](Explosion* e, const tbVector3& at) {
        e->SetDepthBias(e->GetDepthBias() + depthBias);
        e->AddZOffset(zOffset);
        if (!e->m_hasAttack) return;
        e->SetKnockbackX(at.x < centre.x ? -1.0f : 1.0f);
        e->m_combat.GetAttackData().AddFlags(0x400);
        ShareId(e, &id);
        if (hitsEnemies)
            ScaleByModifiers(e);
        else if (!ModifierSet(kModifier_CrossHitsEnemies))
            e->m_combat.RemoveAttackMask(kMask_Enemies);
        if (maskOverride != -1) e->m_combat.SetAttackMask(uint32(maskOverride));
    };
    for (const auto& arm : kArms) {
        for (int32 l = 0; l < armLength; ++l) {
            const f32 distance = 2.0f * f32(l + 1);
            const tbVector3 at = centre + tbVector3(arm[0] * distance, arm[1] * distance, 0.0f);
            Explosion* e = Add(env, ExplosionDef(at, type)
                                        .Attack(hasAttack)
                                        .Delay(f32(2 * l + 2) * kExplosionFrame)
                                        .Weak(true)
                                        .Player(playerIndex));
            if (!e) return;
            setUp(e, at);
        }
    }
    if (Explosion* e = Add(env, ExplosionDef(centre, type).Attack(hasAttack).Weak(true).Player(playerIndex)))
        setUp(e, centre);
}

void Explosion::SpawnCardGrid(tbEnv* env, const tbVector3& centre, f32 halfWidth, f32 halfHeight) {
    if (!env) return;
    int32 order[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32 swap = 0; swap < 18; ++swap) {
        const int32 a = int32(tbRandom::Next() % 9u), b = int32(tbRandom::Next() % 9u);
        if (a == b) continue;
        const int32 t = order[a];
        order[a] = order[b];
        order[b] = t;
    }
    const f32 w = halfWidth, h = halfHeight;
    for (int32 cell = 0; cell < 9; ++cell) {
        const int32 c = cell % 3, r = cell / 3;
        tbVector3 at = centre + tbVector3(-2.0f * w / 3.0f + f32(c) * 2.0f * w / 3.0f,
                                          2.0f * h / 3.0f - f32(r) * 2.0f * h / 3.0f, 0.0f);
        at.x += tbRandom::RangeF(-w / 3.0f, w / 3.0f);
        at.y += tbRandom::RangeF(-h / 3.0f, h / 3.0f);
        Explosion* e = Add(env, ExplosionDef(at, 25).Attack(false).Delay(f32(order[cell]) * 2.0f * kExplosionFrame));
        if (e->m_pAnim) e->m_pAnim->SetRenderPass(kExplosionPasses[kCardPass]);
    }
}

void Explosion::SpawnCardRow(tbEnv* env, const tbVector3& centre, f32 halfWidth, f32 halfHeight) {
    if (!env) return;
    const bool alongX = halfHeight < halfWidth;
    for (int32 i = 0; i < 4; ++i) {
        const f32 step = (f32(i) - 1.5f) * 0.5f;
        tbVector3 at = centre;
        if (alongX) {
            at.x += halfWidth * step + tbRandom::RangeF(-halfWidth / 4.0f, halfWidth / 4.0f);
            at.y += tbRandom::RangeF(-halfHeight, halfHeight);
        } else {
            at.y += halfHeight * step + tbRandom::RangeF(-halfHeight / 4.0f, halfHeight / 4.0f);
            at.x += tbRandom::RangeF(-halfWidth, halfWidth);
        }
        Explosion* e = Add(env, ExplosionDef(at, 20).Attack(false));
        if (!e->m_pAnim) continue;
        e->m_pAnim->SetRenderPass(kExplosionPasses[kCardPass]);
        e->SetZOffset(0.0f);
        if (e->m_pAnim->GetFrameCount() > 3) e->m_pAnim->SetFrame(3);
        e->m_pAnim->Update(0.0f);
    }
}

void Explosion::SpawnSquare(tbEnv* env, const tbVector3& centre, int32 type, f32 zOffset, f32 depthBias) {
    int32 id = 0;
    for (int32 k = 0; k < 4; ++k) {
        Explosion* e = Add(
            env, ExplosionDef(OnCircle(centre, f32(k) * 90.0f, kRingRadius, kRingRadius), type).Delay(RingDelay(k)));
        if (!e) return;
        e->SetBlinking(true);
        e->SetDepthBias(e->GetDepthBias() + depthBias);
        e->AddZOffset(zOffset);
        if (!e->m_hasAttack) continue;
        ShareId(e, &id);
        e->m_combat.RemoveAttackMask(kMask_Enemies);
        e->m_combat.AddAttackMask(kMask_Heroes);
    }
}

// --- The alchemist's own patterns ------------------------------------------------------------------

void Explosion::SpawnSeries(tbEnv* env, const tbVector3& start, int32 type, f32 direction, int32 playerIndex) {
    const f32 step = direction < 0.0f ? -kSeriesSpacing : kSeriesSpacing;
    for (int32 k = 0; k < kSeriesCount; ++k) {
        AddToScreen(env, start + tbVector3(step * f32(k), 0.0f, 0.0f), type, f32(k) * 4.0f * kExplosionFrame,
                    playerIndex);
    }
}

void Explosion::SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, f32 radius, int32 playerIndex) {
    for (int32 k = 0; k < kRingCount; ++k) {
        const tbVector3 at = OnCircle(centre, f32(k) * 360.0f / f32(kRingCount), radius, radius);
        AddToScreen(env, at, type, f32(k + 1) * 2.0f * kExplosionFrame, playerIndex);
    }
}

void Explosion::SpawnCross(tbEnv* env, const tbVector3& centre, int32 type, int32 armLength, int32 playerIndex) {
    static constexpr f32 kArms[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    AddToScreen(env, centre, type, 0.0f, playerIndex);
    for (int32 k = 0; k < armLength; ++k) {
        const f32 distance = kCrossSpacing * f32(k + 1);
        for (const auto& arm : kArms) {
            AddToScreen(env, centre + tbVector3(arm[0] * distance, arm[1] * distance, 0.0f), type,
                        f32(2 * k + 2) * kExplosionFrame, playerIndex);
        }
    }
}

void Explosion::SpawnColumn(tbEnv* env, const tbVector3& base, int32 type, int32 playerIndex) {
    for (int32 k = 0; k < kColumnCount; ++k) {
        AddToScreen(env, base + tbVector3(0.0f, kColumnSpacing * f32(k), 0.0f), type, f32(k) * 4.0f * kExplosionFrame,
                    playerIndex);
    }
}

Explosion* Explosion::SpawnSmoke(tbEnv* env, const tbVector3& position, const tbVector3& drift, int32 playerIndex) {
    Explosion* smoke = AddToScreen(env, position, kSmokeType, 0.0f, playerIndex);
    if (smoke) smoke->GetRequest().drift = drift;
    return smoke;
}
