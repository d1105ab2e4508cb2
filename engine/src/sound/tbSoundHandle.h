#pragma once

#include "core/tbList.h"

class tbSoundEvent;

/// Follows a playing event and empties itself when the event ends, so a holder never keeps
/// a finished event. Test IsEmpty before using the event.
class tbSoundHandle {
public:
    tbSoundHandle() : m_node(this) {}
    /// Stops following the event; the sound itself plays on.
    ~tbSoundHandle() { Release(); }
    tbSoundHandle(const tbSoundHandle&) = delete;
    tbSoundHandle& operator=(const tbSoundHandle&) = delete;

    /// Stops following; the event plays on.
    void Release();
    /// Follows whatever `other` follows.
    void Assign(const tbSoundHandle& other);

    bool IsEmpty() const { return m_event == nullptr; }
    /// The followed event; null once it ended.
    tbSoundEvent* GetEvent() const { return m_event; }
    tbSoundEvent* operator->() const { return m_event; }

private:
    friend class tbSoundManager;
    friend class tbSoundScene;
    friend class tbSoundComponent;
    friend class tbSoundEvent;
    void Follow(tbSoundEvent* event);

    tbListNode m_node;
    tbSoundEvent* m_event = nullptr;
};
