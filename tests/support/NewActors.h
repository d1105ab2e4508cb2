#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "world/tbEnv.h"

/// Counts the actors of class `T` that come onto a screen, for the cases that check how many a
/// maker made while they come and go: every one seen is watched, so an actor made where a gone
/// one stood is still new.
template <class T>
class NewActors {
public:
    /// The actors of `T` under the screen's root that were not there at the last look.
    int32 Take(tbEnv& env) {
        int32 made = 0;
        for (T* actor : tbRootChildren::OfClass<T>(env)) {
            bool seen = false;
            for (const auto& watch : m_seen) seen = seen || watch->Get() == actor;
            if (seen) continue;
            m_seen.emplace_back(new tbActorWatch(actor));
            ++made;
        }
        return made;
    }

private:
    std::vector<std::unique_ptr<tbActorWatch>> m_seen;
};
