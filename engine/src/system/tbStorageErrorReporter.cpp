#include "system/tbStorageErrorReporter.h"

tbStorageErrorReporter& tbStorageErrorReporter::GetInstance() {
    static tbStorageErrorReporter s_reporter;
    return s_reporter;
}

int32 tbStorageErrorReporter::Report(int32 code) {
    CreatePrompt create;
    {
        tbScopedLock lock(m_mutex);
        if (m_shown) return 1;
        if (code < 6) {
            m_lastCode = code;
            return 0;
        }
        if (!m_create) return 2;
        create = m_create;
    }
    // The prompt is built outside the lock: the game's prompt code may report again.
    const int32 result = create(code);
    tbScopedLock lock(m_mutex);
    if (result == 0) {
        m_shown = true;
        SetSoundPaused(true);
    }
    m_lastCode = code;
    return result;
}

void tbStorageErrorReporter::UpdateShownPrompt(float dt) {
    UpdatePrompt update;
    {
        tbScopedLock lock(m_mutex);
        if (!m_shown || m_lastCode < 2) return;
        update = m_update;
    }
    if (update && !update(dt)) return;
    tbScopedLock lock(m_mutex);
    m_shown = false;
    SetSoundPaused(false);
}

bool tbStorageErrorReporter::IsShown() {
    tbScopedLock lock(m_mutex);
    return m_shown;
}

int32 tbStorageErrorReporter::GetLastCode() {
    tbScopedLock lock(m_mutex);
    return m_lastCode;
}

void tbStorageErrorReporter::SetCallbacks(CreatePrompt create, UpdatePrompt update) {
    tbScopedLock lock(m_mutex);
    m_create = create;
    m_update = update;
}

void tbStorageErrorReporter::Reset() {
    tbScopedLock lock(m_mutex);
    m_shown = false;
    m_lastCode = 0;
    m_create = nullptr;
    m_update = nullptr;
}

void tbStorageErrorReporter::SetSoundPaused(bool paused) {
    // tbSoundManager::SetPaused(paused) once the sound manager lands.
    (void)paused;
}
