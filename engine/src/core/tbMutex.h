#pragma once

struct SDL_mutex;

/// One SDL mutex, made by the constructor and destroyed by the destructor.
class tbMutex {
public:
    tbMutex();
    ~tbMutex();
    tbMutex(const tbMutex&) = delete;
    tbMutex& operator=(const tbMutex&) = delete;

    void Lock();
    void Unlock();

private:
    SDL_mutex* m_mutex;
};

/// Holds a tbMutex for a scope.
class tbScopedLock {
public:
    explicit tbScopedLock(tbMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~tbScopedLock() { m_mutex.Unlock(); }
    tbScopedLock(const tbScopedLock&) = delete;
    tbScopedLock& operator=(const tbScopedLock&) = delete;

private:
    tbMutex& m_mutex;
};
