#include "tbRootChildren.h"

#include "core/tbList.h"

namespace tbRootChildren {

std::vector<tbActor*> All(tbEnv& env) {
    std::vector<tbActor*> children;
    env.GetRootActor()->GetChildren().ForEach<tbActor>([&](tbActor* actor) { children.push_back(actor); });
    return children;
}

int32 CountLiveOfType(tbEnv& env, int32 typeKey) { return int32(LiveOfType(env, typeKey).size()); }

void DeleteAll(tbEnv& env) {
    while (tbListNode* node = env.GetRootActor()->GetChildren().GetHead()) node->Get<tbActor>()->DeleteActor();
}

}  // namespace tbRootChildren
