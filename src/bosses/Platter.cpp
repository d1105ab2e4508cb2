#include "bosses/Platter.h"

#include <new>

#include "combat/AttackData.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/EntityCreateArgs.h"
#include "framework/ItemDefines.h"
#include "math/tbShape.h"
#include "pickups/ItemPickup.h"
#include "world/tbEnv.h"

namespace {

struct LootRow {
    int32 kind;
    const char* name;
};
constexpr LootRow kLoot[] = {
    {Platter::kKind_Chicken, "CHICKEN"},
    {Platter::kKind_ChickenMagic, "CHICKENMAGIC"},
    {Platter::kKind_ChickenPotion, "CHICKENPOTION"},
    {Platter::kKind_HealthUpgrade, "HEALTHUPGRADE"},
};

}  // namespace

Platter::Platter(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, int32 flag)
    : tbActor(env, spawnPoint), m_combat(this), m_kind(kind), m_flag(flag) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_combat.Init(env, nullptr, 1.0f, kDefenseMask, 0);
    m_combat.SetOwnerEntity(this);
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        defense->SetBox(new tbShape(position, kHalfWidth, kHalfHeight, 1.0f), 0);
    }
    AddComponent(&m_combat, false);
}

Platter::~Platter() { RemoveComponent(&m_combat); }

tbActor* Platter::Create(const EntityCreateArgs& args) {
    return new (std::nothrow)
        Platter(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3), args.GetInt(4));
}

const char* Platter::GetLootName(int32 kind) {
    for (const LootRow& row : kLoot) {
        if (row.kind == kind) return row.name;
    }
    return nullptr;
}

void Platter::Update(float dt) {
    // The box moves with the platter as it slides along the table.
    if (DefenseShape* defense = m_combat.GetDefenseShape()) {
        if (tbShape* box = defense->GetBox(0)) *box = tbShape(GetPosition(), kHalfWidth, kHalfHeight, 1.0f);
    }
    tbActor::Update(dt);
}

tbActor* Platter::MakeMeal(tbEnv* env, const tbVector3& position) {
    Platter* platter = new Platter(env, nullptr, position, kKind_HealthUpgrade, 1);
    env->AddActor(platter);
    return platter;
}

void Platter::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_kind == kKind_HealthUpgrade) {
        ItemPickup* meal = new ItemPickup(GetEnv(), nullptr, GetPosition(), ItemDefines::kItem_HealthUpgrade);
        meal->SetTypeKey(kLootTypeKey);
        GetEnv()->AddActor(meal);
    } else {
        static bool s_told = false;
        tbLogOnce(s_told, "Platter: broken open; its loot (\"%s\") is not handed out yet\n",
                  GetLootName(m_kind) ? GetLootName(m_kind) : "none");
    }
    m_combat.SetDead(true);
    SetFlag(kFlag_DestroyPending);
}
