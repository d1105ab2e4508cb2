#include "enemies/ChainMace.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbHash.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kChainMaceDegrees = 0.017453292f;
constexpr f32 kChainMaceTile = 1.6f;
constexpr f32 kChainMaceMinLength = 2.0f, kChainMaceMaxLength = 6.0f, kChainMaceMaxSwingSpeed = 10.0f;
constexpr f32 kBallDepth = -4.0f;
constexpr int32 kChainMacePlatformPalette = 599, kChainMaceBattlePalette = 967;
constexpr int32 kBattleFlashPreset = 31;
constexpr uint16 kChainMacePersistGone = 1, kChainMacePersistPlatform = 11;
constexpr f32 kPlatformSearchTime = 1.0f;
constexpr f32 kRecoveryRate = 0.3f;
constexpr f32 kScatterGravity = 32.0f;
constexpr uint32 kChainMaceFollowPosition = tbTransformFollowerComponent::kFollow_Position;

enum ChainMaceAttackType : int32 {
    kChainMaceType_Down = 4,
    kChainMaceType_Unblockable = 6,
    kChainMaceType_Pass = 28,
    kChainMaceType_King34 = 34,
    kChainMaceType_King35 = 35,
    kChainMaceType_KingDown = 40,
    kChainMaceType_46 = 46,
    kChainMaceType_47 = 47,
    kChainMaceType_48 = 48
};
constexpr uint32 kChainMaceAnswer_Bounce = 6, kChainMaceAnswer_DownKing = 66, kChainMaceAnswer_Down = 34;

AttackDef MakeMaceAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 30.0f;
    def.m_knockbackDir = tbVector3(0.5f, 0.5f, 0.0f);
    def.m_type = 1;
    def.m_invulnerableTime = 1.0f;
    def.m_damageTimeout = 1.0f;
    def.m_flags = 0x400;
    return def;
}

bool ChainMaceIsKingCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

const tbTexture* ChainMacePalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

}  // namespace

const AttackDef ChainMace::kMaceAttack = MakeMaceAttack();

ChainMace::ChainMace(tbEnv* env, tbTransformComponent* pivot, const Def& def)
    : tbActor(env, nullptr), m_stateMachine(this), m_combatCore(this), m_pPivot(pivot), m_offset(def.offset),
      m_length(def.length), m_angle(def.startAngle), m_swingDir(def.swingDir), m_swingSpeed(def.swingSpeed),
      m_variant(def.variant) {
    SetTypeKey(kTypeKey);
}

ChainMace::ChainMace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_stateMachine(this), m_combatCore(this) {
    SetTypeKey(kTypeKey);
    m_pPivot = &GetTransform();
    if (const gkEnv* screen = PickupUtil::GetGameplayScreen(env)) {
        const gkEnvBattle* battle = screen->GetBattleManager();
        if (screen->IsModeBattle() && battle && battle->IsNoHazards()) {
            if (spawnPoint) spawnPoint->SetPersistMode(kChainMacePersistGone);
            SetFlag(kFlag_DestroyPending);
        }
    }
    SetPosition(position);
    if (spawnPoint) {
        const char* dir = spawnPoint->GetProperty("swingDir");
        if (dir && tbHash::HashString(dir) == tbHash::HashString("back")) m_swingDir = -1.0f;
        const f32 angle = spawnPoint->GetPropertyFloat("swingAngle", 0.0f);
        if (angle != 0.0f) m_angle = -angle * kChainMaceDegrees;
        if (spawnPoint->HasProperty("hawfel")) m_variant = kVariant_Platform;
        const f32 speed = spawnPoint->GetPropertyFloat("swingSpeed", 0.0f);
        if (speed != 0.0f) m_swingSpeed = std::clamp(speed, -kChainMaceMaxSwingSpeed, kChainMaceMaxSwingSpeed);
        if (spawnPoint->HasProperty("noHit")) m_noReverse = true;
        if (spawnPoint->HasProperty("noSpike")) SetUnspiked();
        const f32 length = spawnPoint->GetPropertyFloat("length", 0.0f);
        if (length != 0.0f) m_length = std::clamp(length, kChainMaceMinLength, kChainMaceMaxLength) * kChainMaceTile;
        const f32 depth = spawnPoint->GetPropertyFloat("zpos", 0.0f);
        if (depth != 0.0f) m_linkDepth = depth;
        if (const char* name = spawnPoint->GetProperty("PLATFORM")) {
            if (*name) m_platformName = name;
        }
    }
    m_swingDir *= scale.x < 0.0f ? -1.0f : 1.0f;
    SetCullModeFromSpawn();
    Init((m_noReverse && m_spiked) ? 16 : 15);
}

ChainMace::~ChainMace() { delete[] m_ppLinks; }

void ChainMace::SetUnspiked() {
    m_spiked = false;
    m_noReverse = true;
}

bool ChainMace::InBattle() const { return PickupUtil::IsBattleScreen(GetEnv()); }

void ChainMace::Init(int32 palette) {
    m_stateMachine.SetState(kState_Swing);
    AddComponent(&m_stateMachine, false);
    SetCullMode(kCull_OnAreaChange);
    const bool battle = InBattle();
    const char* bundle = m_variant == kVariant_Herder     ? kHerderBundle
                         : m_variant == kVariant_Platform ? kPlatformBundle
                                                          : kMaceBundle;
    if (m_variant == kVariant_Platform) palette = kChainMacePlatformPalette;
    if (battle) {
        bundle = kBattleBundle;
        palette = kChainMaceBattlePalette;
    }
    const tbTexture* look = palette != 0 ? ChainMacePalette(palette) : nullptr;
    m_pBallAnim = new tbAnimComponent(&passWorld);
    m_pBallAnim->SetAnimResource(bundle);
    m_pBallAnim->PlaySequence(m_spiked ? "ball" : "ballBash", -1, 1.0f);
    if (look) m_pBallAnim->SetOverridePalette(look);
    m_pBallAnim->SetOffset(tbVector3(0.0f, 0.0f, kBallDepth));
    m_pBallAnim->SetFollowTarget(m_pPivot, kChainMaceFollowPosition);
    AddComponent(m_pBallAnim, true);
    if (battle) {
        auto* flash = new PaletteFlashComponent(m_pBallAnim, kChainMaceBattlePalette, kChainMaceBattlePalette, 4);
        flash->PlayPreset(kBattleFlashPreset, false, -1.0f);
        AddComponent(flash, true);
    }
    if (m_variant != kVariant_Mace) m_pBallAnim->SetVisible(false);
    m_combatCore.Init(GetEnv(), m_pBallAnim, 1.0f, 4, 1);
    m_combatCore.SetOwnerEntity(this);
    AttackDef attack = kMaceAttack;
    attack.m_pAttacker = this;
    m_combatCore.SetAttack(attack);
    AddComponent(&m_combatCore, false);
    auto* ballFlash = new LightningFlashComponent(this);
    ballFlash->SetTargets(this, m_pBallAnim);
    AddComponent(ballFlash, true);

    m_linkCount = uint32(uint8(m_length)) + 1;
    m_ppLinks = new tbAnimComponent*[m_linkCount];
    for (uint32 i = 0; i < m_linkCount; ++i) {
        auto* link = new tbAnimComponent(&passWorld);
        link->SetAnimResource(bundle);
        link->PlaySequence(m_spiked ? "chain" : "chainBash", -1, 1.0f);
        if (look) link->SetOverridePalette(look);
        link->SetFollowTarget(m_pPivot, kChainMaceFollowPosition);
        link->SetOffset(tbVector3(0.0f, 0.0f, m_linkDepth));
        auto* flash = new LightningFlashComponent(this);
        flash->SetTargets(this, link);
        AddComponent(flash, true);
        if (i == 0 && m_variant != kVariant_Platform) link->SetVisible(false);
        AddComponent(link, true);
        m_ppLinks[i] = link;
    }
    m_lengthFactor = m_prevLengthFactor = 1.0f;
    m_usePreviousPose = false;
    m_prevLength = m_length;
    m_prevAngle = m_angle;
    UpdateChain();

    if (m_variant != kVariant_Mace) {
        if (!s_platformHooks) {
            static bool s_logged = false;
            tbLogOnce(s_logged, "ChainMace: no bird platform can be hung (the level objects did not install it)\n");
            return;
        }
        tbSpawnPoint* point = m_lentSpawn ? m_lentSpawn : GetSpawnPoint();
        EnemyEntity* platform = s_platformHooks->make(GetEnv(), point, m_ballPosition, GetTransform().GetScale());
        if (!platform) return;
        if (m_variant == kVariant_Platform && GetSpawnPoint())
            GetSpawnPoint()->SetPersistMode(kChainMacePersistPlatform);
        s_platformHooks->hold(platform, this);
        platform->SetCullMode(tbActor::kCull_Never);
        platform->ClearSpawnPoint();
        AddChild(platform);
        m_angleBouncer.Set(platform);
    }
}

EnemyEntity* ChainMace::GetPlatform() const { return static_cast<EnemyEntity*>(m_angleBouncer.Get()); }

void ChainMace::FollowOwnTransform() {
    tbTransformComponent* own = &GetTransform();
    if (m_pPivot == own) return;
    const tbVector3 shift = m_pPivot ? m_pPivot->GetPosition() - own->GetPosition() : tbVector3();
    m_pPivot = own;
    auto refollow = [&](tbAnimComponent* anim) {
        anim->SetFollowTarget(own, kChainMaceFollowPosition);
        anim->SetOffset(anim->GetOffset() + tbVector3(shift.x, shift.y, 0.0f));
    };
    if (m_pBallAnim) refollow(m_pBallAnim);
    for (uint32 i = 0; i < m_linkCount; ++i) refollow(m_ppLinks[i]);
    m_offset = tbVector3();
}

void ChainMace::FindNamedPlatform() {
    if (m_platformFound && !m_platformActor.Get()) {
        // The platform went away: the chain stays where it was.
        m_platformFound = false;
        m_platformMissing = true;
        FollowOwnTransform();
        return;
    }
    if (m_platformName.empty() || m_platformActor.Get() || m_platformMissing || !GetEnv()) return;
    if (tbActor* found = GetEnv()->FindActorBySpawnName(m_platformName.c_str())) {
        m_platformFound = true;
        m_platformActor.Set(found);
        m_pPivot = &found->GetTransform();
        m_pBallAnim->SetFollowTarget(m_pPivot, kChainMaceFollowPosition);
        for (uint32 i = 0; i < m_linkCount; ++i) m_ppLinks[i]->SetFollowTarget(m_pPivot, kChainMaceFollowPosition);
        return;
    }
    if (m_stateMachine.GetTimeInState() >= kPlatformSearchTime) {
        // A broken level: say so once and keep turning where the mace was placed.
        tbLog("ChainMace: no moving platform named \"%s\"; the mace turns in place\n", m_platformName.c_str());
        m_platformMissing = true;
    }
}

void ChainMace::PlaceChain(f32 length, f32 angle, const tbVector3& base) {
    const tbVector3 ball(std::sin(angle) * length, std::cos(angle) * length + base.y, m_pBallAnim->GetOffset().z);
    m_pBallAnim->SetOffset(ball);
    const f32 n = m_linkCount > 1 ? f32(m_linkCount - 1) : 1.0f;
    for (uint32 i = 0; i < m_linkCount; ++i) {
        const f32 k = f32(i) / n;
        const tbVector3 p(base.x + (ball.x - base.x) * k, base.y + (ball.y - base.y) * k, m_ppLinks[i]->GetOffset().z);
        m_ppLinks[i]->SetOffset(p);
    }
}

void ChainMace::UpdateChain() {
    if (!m_pBallAnim) return;
    tbVector3 base = m_offset;
    FindNamedPlatform();
    if (m_pPivot && m_pPivot != &GetTransform()) {
        SetPosition(m_pPivot->GetPosition() + base);
    }
    if (m_pPivot) base.x *= m_pPivot->GetScale().x;
    m_mountPoint = tbVector3(base.x, base.y, 0.0f);
    PlaceChain(m_lengthFactor * m_length, m_angle, base);
    const tbVector3 pivot = m_pPivot ? m_pPivot->GetPosition() : GetPosition();
    const tbVector3& ball = m_pBallAnim->GetOffset();
    m_ballPosition = tbVector3(ball.x + pivot.x, ball.y + pivot.y, ball.z + pivot.z);
    if (m_usePreviousPose) PlaceChain(m_prevLength * m_prevLengthFactor, m_prevAngle, base);
    m_prevLengthFactor = m_lengthFactor;
    m_prevLength = m_length;
    if (m_angle > kTwoPi) m_angle -= kTwoPi;
    if (m_angle < -kTwoPi) m_angle += kTwoPi;
    m_prevAngle = m_angle;
}

tbVector3 ChainMace::GetBallPositionAt(f32 t) const {
    const f32 angle = m_prevAngle + m_swingSpeed * t * m_swingDir;
    const f32 r = m_lengthFactor * m_length;
    const tbVector3 p = GetPosition();
    const f32 z = m_pBallAnim ? m_pBallAnim->GetOffset().z : 0.0f;
    return tbVector3(p.x + std::sin(angle) * r, p.y + std::cos(angle) * r + m_offset.y, z);
}

tbVector3 ChainMace::GetMountOffset() {
    FindNamedPlatform();
    const f32 sx = m_pPivot ? m_pPivot->GetScale().x : 1.0f;
    return tbVector3(m_offset.x * sx, m_offset.y, 0.0f);
}

void ChainMace::LosePlatform() {
    m_angleBouncer.Set(nullptr);
    if (m_owner) m_owner->OnPlatformLost();
    m_stateMachine.SetState(kState_Scatter);
}

void ChainMace::Break() {
    if (EnemyEntity* platform = GetPlatform()) {
        RemoveChild(platform);
        if (GetEnv()) GetEnv()->AddActor(platform);
        if (s_platformHooks) s_platformHooks->release(platform);
        m_angleBouncer.Set(nullptr);
        m_stateMachine.SetState(kState_Scatter);
        return;
    }
    if (IsDestroyPending()) return;
    if (tbEnv* env = GetEnv()) {
        tbVector3 at = m_ballPosition;
        at.z = 0.0f;
        env->AddActor(new AnimEffect(env, at, 0, false));
    }
    SetFlag(kFlag_DestroyPending);
}

void ChainMace::DetachPlatform() { LosePlatform(); }

void ChainMace::CheckPush(f32 dt, bool withSine, bool greater, f32 pushValue, f32& push) {
    const f32 next = m_angle + dt * m_swingSpeed * m_swingDir;
    const f32 now = withSine ? std::sin(m_angle) : std::cos(m_angle);
    const f32 then = withSine ? std::sin(next) : std::cos(next);
    if (greater ? then > now : then < now) {
        m_swingDir = -m_swingDir;
        push = pushValue;
        const f32 cut = std::clamp((std::fabs(now - then) + 0.4f) / m_length, 0.0f, 1.0f);
        m_lengthFactor = std::clamp(m_lengthFactor - cut, 0.0f, 1.0f);
    }
}

void ChainMace::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    m_wallLeft = m_wallRight = false;
    f32 push = 0.0f;
    if (EnemyEntity* platform = GetPlatform()) {
        m_usePreviousPose = true;
        if (!s_platformHooks->isHeld(platform)) {
            LosePlatform();
        } else {
            tbPhysicsComponentBox2D* body = s_platformHooks->body(platform);
            const uint8 contacts = body ? body->GetContactBits() : 0;
            if (m_variant == kVariant_Platform) {
                if (body) body->SetCollisionFilter(body->GetCategoryBits(), 0);
            }
            if (m_variant == kVariant_Herder && contacts != 0) {
                m_wallLeft = (contacts & tbPhysicsComponentBox2D::kContactWallLeft) != 0;
                m_wallRight = (contacts & tbPhysicsComponentBox2D::kContactWallRight) != 0;
                m_swingDir = -m_swingDir;
                if (contacts & tbPhysicsComponentBox2D::kContactGround) CheckPush(dt, false, false, 3.0f, push);
                if (m_wallLeft) CheckPush(dt, true, false, 1.0f, push);
                if (m_wallRight) CheckPush(dt, true, true, 1.0f, push);
            } else if (m_lengthFactor < 1.0f) {
                m_lengthFactor = std::fmin(1.0f, m_lengthFactor + dt * kRecoveryRate);
            }
        }
    }
    if (m_stateMachine.GetState() == kState_Swing) {
        m_angle += dt * m_swingSpeed * m_swingDir;
        if (push != 0.0f) m_angle += dt * m_swingSpeed * m_swingDir * push;
        UpdateChain();
    } else {
        for (int32 i = 0; i < kScatterLinks; ++i) {
            m_scatterVelocities[i].y -= kScatterGravity * dt;
            if (uint32(i) < m_linkCount) {
                tbVector3 p = m_ppLinks[i]->GetOffset();
                p.x += m_scatterVelocities[i].x * dt;
                p.y += m_scatterVelocities[i].y * dt;
                m_ppLinks[i]->SetOffset(p);
            }
        }
        if (m_stateMachine.GetTimeInState() > kScatterTime) SetFlag(kFlag_DestroyPending);
    }
    if (EnemyEntity* platform = GetPlatform()) {
        if (s_platformHooks->isHeld(platform)) {
            s_platformHooks->place(platform, m_ballPosition);
        } else {
            LosePlatform();
        }
    }
}

void ChainMace::OnEnterState() {
    if (m_stateMachine.GetState() != kState_Scatter) return;
    for (tbVector3& v : m_scatterVelocities) {
        const f32 x = tbRandom::UnitF() * 10.0f - 5.0f;
        const f32 y = tbRandom::UnitF() * 10.0f - 5.0f;
        const f32 z = tbRandom::UnitF() * 4.0f - 4.0f;
        v = tbVector3(x, y, z);
    }
}

uint32 ChainMace::GetHitFlags(const AttackData& attack) {
    if (GetPlatform()) return 0;
    const int32 type = attack.GetType();
    if (m_spiked && (ChainMaceIsKingCampaign() || type == kChainMaceType_King34 || type == kChainMaceType_King35))
        return 0;
    if (type == kChainMaceType_Pass || type == kChainMaceType_Unblockable || type == kChainMaceType_46 ||
        type == kChainMaceType_47 || type == kChainMaceType_48) {
        return 0;
    }
    if (type == kChainMaceType_Down || type == kChainMaceType_KingDown)
        return ChainMaceIsKingCampaign() ? kChainMaceAnswer_DownKing : kChainMaceAnswer_Down;
    return kChainMaceAnswer_Bounce;
}

void ChainMace::OnInvulnerabilityHit(const AttackData& /*attack*/) {
    if (!m_noReverse) m_swingDir = -m_swingDir;
}
