#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

/// Looks among the actors directly under a screen's root actor, in list order, for what a case
/// spawned. "Live" leaves out the actors whose destroy is pending; a class is matched as a
/// dynamic cast matches it, a type by the actor's type key.
namespace tbRootChildren {

/// Every child.
std::vector<tbActor*> All(tbEnv& env);
/// The children of type key `typeKey`.
template <class T = tbActor>
std::vector<T*> OfType(tbEnv& env, int32 typeKey);
template <class T = tbActor>
std::vector<T*> LiveOfType(tbEnv& env, int32 typeKey);
int32 CountLiveOfType(tbEnv& env, int32 typeKey);
/// The children of class `T`.
template <class T>
std::vector<T*> OfClass(tbEnv& env);
template <class T>
std::vector<T*> LiveOfClass(tbEnv& env);
template <class T>
int32 CountOfClass(tbEnv& env) {
    return int32(OfClass<T>(env).size());
}
template <class T>
int32 CountLiveOfClass(tbEnv& env) {
    return int32(LiveOfClass<T>(env).size());
}
/// The first child of class `T`, live or not; null when there is none.
template <class T>
T* FirstOfClass(tbEnv& env);
/// Deletes every child at once, as a case that starts over does.
void DeleteAll(tbEnv& env);

template <class T>
std::vector<T*> OfType(tbEnv& env, int32 typeKey) {
    std::vector<T*> found;
    for (tbActor* actor : All(env)) {
        if (actor->GetTypeKey() == typeKey) found.push_back(static_cast<T*>(actor));
    }
    return found;
}

template <class T>
std::vector<T*> LiveOfType(tbEnv& env, int32 typeKey) {
    std::vector<T*> found;
    for (tbActor* actor : All(env)) {
        if (actor->GetTypeKey() == typeKey && !actor->IsDestroyPending()) found.push_back(static_cast<T*>(actor));
    }
    return found;
}

template <class T>
std::vector<T*> OfClass(tbEnv& env) {
    std::vector<T*> found;
    for (tbActor* actor : All(env)) {
        if (T* match = dynamic_cast<T*>(actor)) found.push_back(match);
    }
    return found;
}

template <class T>
std::vector<T*> LiveOfClass(tbEnv& env) {
    std::vector<T*> found;
    for (tbActor* actor : All(env)) {
        T* match = dynamic_cast<T*>(actor);
        if (match && !actor->IsDestroyPending()) found.push_back(match);
    }
    return found;
}

template <class T>
T* FirstOfClass(tbEnv& env) {
    for (tbActor* actor : All(env)) {
        if (T* match = dynamic_cast<T*>(actor)) return match;
    }
    return nullptr;
}

}  // namespace tbRootChildren
