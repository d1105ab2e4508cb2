#pragma once

#include <cstddef>

#include "core/tbAssert.h"

/// The accessor pattern of every manager: one static instance, asserted on misuse.
template <typename T>
class tbSingleton {
public:
    /// Makes the instance with new; asserts when one already exists.
    static T* Create() {
        if (s_singleton != NULL) tbAssert("s_singleton == NULL", "engine/src/tbSingleton", 12, "");
        s_singleton = new T();
        return s_singleton;
    }

    /// Registers an instance made elsewhere (a derived class or one built with arguments).
    static T* Register(T* instance) {
        if (s_singleton != NULL) tbAssert("s_singleton == NULL", "engine/src/tbSingleton", 12, "");
        s_singleton = instance;
        return s_singleton;
    }

    /// The instance; asserts when none was made (use Exists to ask first).
    static T* GetInstance() {
        if (!s_singleton) tbAssert("s_singleton", "engine/src/tbSingleton", 24, "");
        return s_singleton;
    }

    static bool Exists() { return s_singleton != NULL; }

    /// Deletes the instance and clears the slot, so Create may run again.
    static void Destroy() {
        if (!s_singleton) tbAssert("s_singleton", "engine/src/tbSingleton", 30, "");
        delete s_singleton;
        s_singleton = NULL;
    }

protected:
    static T* s_singleton;
};

template <typename T>
T* tbSingleton<T>::s_singleton = NULL;
