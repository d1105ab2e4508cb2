#include "towns/CardHouseTableFlag.h"

#include "core/tbLogOnce.h"
#include "world/tbEnv.h"

CardHouseTableFlag::CardHouseTableFlag(tbEnv* env, int32 layer, const tbVector3& position, int32 battle)
    : tbActor(env, nullptr), m_layer(layer), m_battle(battle) {
    static bool s_told = false;
    tbLogOnce(s_told, "CardHouseTableFlag: the table flag's look is not built; it keeps its battle only\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

CardHouseTableFlag::~CardHouseTableFlag() = default;

CardHouseTableFlag* CardHouseTableFlag::Create(tbEnv* env, int32 layer, const tbVector3& position, int32 battle) {
    if (!env) return nullptr;
    auto* flag = new CardHouseTableFlag(env, layer, position, battle);
    env->AddActor(flag);
    return flag;
}
