#include "bosses/HatBossCarpet.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/HatBossCarpetBillow.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef HatBossCarpet::kCarpetAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 37, 0.0f, 0.5f, 0x1400,
                                                nullptr, 0.0f};

HatBossCarpet::HatBossCarpet(tbEnv* env, tbActor* owner, const tbVector3& start, const tbVector3& direction)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    SetPosition(start);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    const bool left = direction.x < 0.0f;
    m_headAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(left ? 0.2f : -0.2f, 0.0f, -0.6f));
    if (m_headAnim) m_headAnim->PlaySequence("unroll", -1, 1.0f, true);
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_headAnim, 5.0f, 0, 13);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kCarpetAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetShapesRotate(true);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_owner.Set(owner);
    for (int32 i = 0; i < kTileCount; ++i) {
        tbAnimComponent* tile = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
        m_tiles[i] = tile;
        if (!tile) continue;
        // The tiles lie where they were laid, not on the moving head.
        tile->SetFollowTarget(nullptr, 0);
        tile->SetPosition(tbVector3(start.x + (left ? -kTile : kTile) * f32(i), start.y, start.z - 0.7f));
        if (left) tile->SetScale(tbVector3(-1.0f, 1.0f, 0.0f));
        tile->PlaySequence("idle", 1, 1.0f, false);
        tile->SetVisible(false);
    }
    if (left) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Unrolling);
}

HatBossCarpet::~HatBossCarpet() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void HatBossCarpet::SetVisible(bool visible) {
    if (m_headAnim) m_headAnim->SetVisible(visible);
    for (tbAnimComponent* tile : m_tiles) {
        if (tile) tile->SetVisible(visible);
    }
}

int32 HatBossCarpet::CountVisibleTiles() const {
    int32 n = 0;
    for (const tbAnimComponent* tile : m_tiles) n += (tile && tile->IsVisible()) ? 1 : 0;
    return n;
}

void HatBossCarpet::RemoveBillows() {
    tbEnv* env = GetEnv();
    for (int32 i = 0; env && i < kMaxBillows; ++i) {
        tbActor* billow = env->FindActorByType(kBillowType);
        if (!billow) break;
        billow->SetFlag(kFlag_DestroyPending);
        // Marked gone, it is no longer one of the billows the next look finds.
        billow->SetTypeKey(-1);
    }
}

void HatBossCarpet::SpawnBillows(const tbVector3& position) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3& carpet = GetPosition();
    for (int32 side = 0; side < 2; ++side) {
        const f32 d = side == 0 ? 1.0f : -1.0f;
        auto* billow = new (std::nothrow)
            HatBossCarpetBillow(env, tbVector3(position.x + kBillowSpread * d, carpet.y - kBillowDrop, carpet.z),
                                tbVector3(kBillowSpeed * d, 0.0f, 0.0f));
        if (!billow) continue;
        if (side == 1) billow->FaceLeft();
        env->AddActor(billow);
    }
}

void HatBossCarpet::OnEnterState() {
    if (GetState() != kState_Laid || !m_headAnim) return;
    m_headAnim->SetVisible(false);
    m_headAnim->SetSpeed(0.0f);
}

void HatBossCarpet::UpdateState() {
    if (GetState() != kState_Unrolling) return;
    MoveByVelocity(tbVector3(ApplyFacing(kSpeed), 0.0f, 0.0f));
    const f32 head = GetPosition().x;
    const bool left = IsFacingLeft();
    for (int32 i = 0; i < kTileCount; ++i) {
        tbAnimComponent* tile = m_tiles[i];
        if (!tile || m_tileShown[i]) continue;
        const f32 x = tile->GetPosition().x;
        if (left ? x >= head - kTileReach : x <= head + kTileReach) {
            m_tileShown[i] = true;
            tile->PlaySequence("tile", 1, 1.0f, false);
            if (m_headAnim && m_headAnim->IsVisible()) tile->SetVisible(true);
        }
    }
    if (m_state.GetTimeInState() > kUnrollTime) m_state.SetState(kState_Laid);
}
