#include "input/tbControllerActRecorder.h"

#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "input/tbController.h"
#include "input/tbKeyboard.h"
#include "math/tbRandom.h"

namespace {

constexpr int32 kKeys = tbKeyboard::kKeyCount;
uint32 s_runSeed = 0;

f32* AllocZeroed(int32 count) { return static_cast<f32*>(std::calloc(size_t(count > 0 ? count : 1), sizeof(f32))); }

}  // namespace

tbControllerActRecorder::tbControllerActRecorder()
    : m_pages(nullptr), m_pageCount(0), m_pageSize(kPageSize), m_actCount(0), m_ownsActs(1), m_recording(0),
      m_recordClock(0.0f), m_playing(0), m_finished(1), m_recordKeys(0), m_playbackClock(0.0f), m_held(nullptr),
      m_pressed(nullptr), m_released(nullptr), m_playbackCount(0), m_keyHeld(nullptr), m_keyPressed(nullptr),
      m_keyReleased(nullptr), m_actDisabled(nullptr), m_actWasActive(nullptr), m_disabledCount(0), m_cursor(0),
      m_recordedLastFrame(0), m_reportedBadAct(false), m_controller(nullptr) {
    for (int32 i = 0; i < kCallbackSlots; ++i) {
        m_userData[i] = nullptr;
        m_callbacks[i] = nullptr;
    }
    std::memset(m_keyWasActive, 0, sizeof(m_keyWasActive));
}

tbControllerActRecorder::~tbControllerActRecorder() {
    FreeArrays();
    FreeActs();
}

void tbControllerActRecorder::FreeArrays() {
    std::free(m_actDisabled);
    std::free(m_actWasActive);
    m_actWasActive = nullptr;
    std::free(m_held);
    std::free(m_pressed);
    std::free(m_released);
    std::free(m_keyHeld);
    std::free(m_keyPressed);
    std::free(m_keyReleased);
    m_actDisabled = nullptr;
    m_disabledCount = 0;
    m_held = m_pressed = m_released = nullptr;
    m_keyHeld = m_keyPressed = m_keyReleased = nullptr;
    m_playbackCount = 0;
}

void tbControllerActRecorder::FreeActs() {
    for (uint32 p = 0; p < m_pageCount; ++p) std::free(m_pages[p]);
    std::free(m_pages);
    m_pages = nullptr;
    m_pageCount = 0;
    m_actCount = 0;
    m_pageSize = kPageSize;
}

bool tbControllerActRecorder::AppendAct(const tbControllerAct& act) {
    if (m_actCount == m_pageSize * m_pageCount) {
        tbControllerAct** table =
            static_cast<tbControllerAct**>(std::realloc(m_pages, sizeof(tbControllerAct*) * (m_pageCount + 1)));
        if (!table) return false;
        m_pages = table;
        m_pages[m_pageCount] = static_cast<tbControllerAct*>(std::calloc(m_pageSize, sizeof(tbControllerAct)));
        if (!m_pages[m_pageCount]) return false;
        ++m_pageCount;
    }
    m_pages[m_actCount / m_pageSize][m_actCount % m_pageSize] = act;
    ++m_actCount;
    return true;
}

uint32 tbControllerActRecorder::GetActCount() const { return m_actCount; }

tbControllerAct tbControllerActRecorder::GetAct(uint32 index) const {
    if (index >= m_actCount) {
        TB_ASSERT_TEXT("index < m_numItems", "act %u of %u", index, m_actCount);
        return tbControllerAct{};
    }
    return ActAt(index);
}

void tbControllerActRecorder::Reset(bool freeActs) {
    for (int32 i = 0; i < kCallbackSlots; ++i) {
        m_userData[i] = nullptr;
        m_callbacks[i] = nullptr;
    }
    m_recordClock = 0.0f;
    m_playbackClock = 0.0f;
    m_cursor = 0;
    m_recordedLastFrame = m_recording;
    m_recording = 0;
    m_ownsActs = 1;
    m_playing = 0;
    m_finished = 1;
    FreeArrays();
    if (freeActs) FreeActs();
}

void tbControllerActRecorder::SetRecording(bool on, bool reset) {
    m_recordedLastFrame = m_recording;
    if (on && !m_recording) {
        const int32 count = m_controller ? m_controller->GetActionCount() : 0;
        if (reset) {
            TB_ASSERT(m_controller);
            Reset(true);
            m_cursor = 0;
        }
        if (reset || !m_actDisabled) {
            std::free(m_actDisabled);
            std::free(m_actWasActive);
            m_actDisabled = static_cast<uint8*>(std::calloc(size_t(count > 0 ? count : 1), 1));
            m_actWasActive = static_cast<uint8*>(std::calloc(size_t(count > 0 ? count : 1), 1));
            m_disabledCount = (m_actDisabled && m_actWasActive) ? count : 0;
        }
        std::memset(m_keyWasActive, 0, sizeof(m_keyWasActive));
    }
    m_recording = on ? 1 : 0;
}

void tbControllerActRecorder::SetActDisabled(int32 action, bool disabled) {
    TB_ASSERT(m_actDisabled);
    if (!m_actDisabled) return;
    if (action < 0 || action >= m_disabledCount) {
        tbLog("tbControllerActRecorder: no action %d to disable\n", action);
        return;
    }
    m_actDisabled[action] = disabled ? 1 : 0;
}

void tbControllerActRecorder::SetPlaying(bool on, bool reset) {
    if (on && !m_playing) {
        if (reset) {
            TB_ASSERT(m_controller);
            Reset(false);
            const int32 count = m_controller ? m_controller->GetActionCount() : 0;
            m_held = AllocZeroed(count);
            m_pressed = AllocZeroed(count);
            m_released = AllocZeroed(count);
            m_playbackCount = (m_held && m_pressed && m_released) ? count : 0;
            if (m_recordKeys) {
                m_keyHeld = AllocZeroed(kKeys);
                m_keyPressed = AllocZeroed(kKeys);
                m_keyReleased = AllocZeroed(kKeys);
            }
            m_cursor = 0;
        } else {
            ZeroPlayback();
        }
    }
    m_playing = on ? 1 : 0;
}

void tbControllerActRecorder::ZeroPlayback() {
    if (m_held) std::memset(m_held, 0, sizeof(f32) * size_t(m_playbackCount));
    if (m_pressed) std::memset(m_pressed, 0, sizeof(f32) * size_t(m_playbackCount));
    if (m_released) std::memset(m_released, 0, sizeof(f32) * size_t(m_playbackCount));
    if (m_keyHeld) std::memset(m_keyHeld, 0, sizeof(f32) * kKeys);
    if (m_keyPressed) std::memset(m_keyPressed, 0, sizeof(f32) * kKeys);
    if (m_keyReleased) std::memset(m_keyReleased, 0, sizeof(f32) * kKeys);
}

void tbControllerActRecorder::PushAct(const tbControllerAct& act) {
    if (!AppendAct(act)) tbLog("tbControllerActRecorder: out of memory, act dropped\n");
}

void tbControllerActRecorder::SetCallback(tbControllerActCallback callback, void* userData, int32 slot) {
    if (slot < 0 || slot >= kCallbackSlots) {
        TB_ASSERT_TEXT("slot < kCallbackSlots", "slot %d", slot);
        return;
    }
    m_callbacks[slot] = callback;
    m_userData[slot] = userData;
}

bool tbControllerActRecorder::KeysActive() const { return m_recordKeys && m_controller && m_controller->GetKeyboard(); }

void tbControllerActRecorder::Record() {
    if (!m_controller) return;
    int32 count = m_controller->GetActionCount();
    // Act indices above 254 are key acts, so actions past that cannot be recorded.
    if (count > int32(kKeyActBase)) count = int32(kKeyActBase);
    const bool keys = KeysActive();
    const tbKeyboard* keyboard = m_controller->GetKeyboard();
    auto disabled = [this](int32 i) { return i < m_disabledCount && m_actDisabled && m_actDisabled[i]; };
    if (!m_recordedLastFrame) {
        PushAct({m_recordClock, uint16(m_controller->GetActionCount()), kStart});
        for (int32 i = 0; i < count; ++i)
            if (!disabled(i) && m_controller->ActionHeldTimeByIndex(i) != 0.0f)
                PushAct({m_recordClock, uint16(i), kHeldAtStart});
        if (keys)
            for (int32 k = 0; k < kKeys; ++k)
                if (keyboard->GetKeyHeldTime(k) != 0.0f)
                    PushAct({m_recordClock, uint16(k + kKeyActBase), kHeldAtStart});
    }
    for (int32 i = 0; i < count; ++i) {
        if (disabled(i)) continue;
        const bool pressed = m_controller->ActionPressedByIndex(i) != 0.0f;
        const bool released = m_controller->ActionReleasedByIndex(i) != 0.0f;
        const bool held = m_controller->ActionHeldTimeByIndex(i) != 0.0f;
        if (pressed) PushAct({m_recordClock, uint16(i), kPressed});
        if (released) PushAct({m_recordClock, uint16(i), kReleased});
        if (i < m_disabledCount) {
            if (m_actWasActive[i] && !pressed && !released && !held) PushAct({m_recordClock, uint16(i), kEnded});
            m_actWasActive[i] = (pressed || held) ? 1 : 0;
        }
    }
    if (keys) {
        for (int32 k = 0; k < kKeys; ++k) {
            const bool pressed = keyboard->GetKeyDown(k) != 0.0f;
            const bool released = keyboard->GetKeyReleased(k) != 0.0f;
            const bool held = keyboard->GetKeyHeldTime(k) != 0.0f;
            const uint16 index = uint16(k + kKeyActBase);
            if (pressed) PushAct({m_recordClock, index, kPressed});
            if (released) PushAct({m_recordClock, index, kReleased});
            if (m_keyWasActive[k] && !pressed && !released && !held) PushAct({m_recordClock, index, kEnded});
            m_keyWasActive[k] = (pressed || held) ? 1 : 0;
        }
    }
}

void tbControllerActRecorder::ReportBadAct(const tbControllerAct& act) {
    // One line per recording is enough to point at a corrupt or foreign file.
    if (m_reportedBadAct) return;
    m_reportedBadAct = true;
    tbLog("tbControllerActRecorder: act index %u (kind %u) does not fit this controller; ignored\n",
          unsigned(act.index), unsigned(act.kind));
}

void tbControllerActRecorder::PlayAct(const tbControllerAct& act) {
    const bool inputAct = act.kind <= kHeldAtStart || act.kind == kEnded;
    if (act.index >= kKeyActBase && inputAct) {
        if (KeysActive() && m_keyPressed) {
            const uint32 key = act.index - kKeyActBase;
            if (key >= uint32(kKeys)) {
                ReportBadAct(act);
            } else if (act.kind == kPressed) {
                m_keyPressed[key] = 1.0f;
            } else if (act.kind == kReleased) {
                m_keyHeld[key] = 0.0f;
                m_keyReleased[key] = 1.0f;
            } else if (act.kind == kEnded) {
                m_keyHeld[key] = 0.0f;
            } else {
                m_keyHeld[key] = 1.0f;
            }
        }
    } else if (inputAct) {
        if (act.index >= uint32(m_playbackCount)) {
            ReportBadAct(act);
        } else if (act.kind == kPressed) {
            m_pressed[act.index] = 1.0f;
        } else if (act.kind == kReleased) {
            m_held[act.index] = 0.0f;
            m_released[act.index] = 1.0f;
        } else if (act.kind == kEnded) {
            m_held[act.index] = 0.0f;
        } else {
            m_held[act.index] = 1.0f;
        }
    } else if (act.kind == kStart) {
        ZeroPlayback();
    }
    if (act.kind > 4) {
        for (int32 slot = 0; slot < kCallbackSlots; ++slot)
            if (m_callbacks[slot]) m_callbacks[slot](m_userData[slot], act.kind, act.index);
    }
}

void tbControllerActRecorder::Update(f32 dt) {
    if (m_recording) {
        Record();
        m_recordClock += dt;
    }
    m_recordedLastFrame = m_recording;
    m_finished = 1;
    if (!m_playing) return;

    for (int32 i = 0; i < m_playbackCount; ++i) {
        const f32 p = m_pressed[i];
        m_pressed[i] = 0.0f;
        m_released[i] = 0.0f;
        m_held[i] = (m_held[i] != 0.0f || p > 0.0f) ? m_held[i] + dt : 0.0f;
    }
    if (KeysActive() && m_keyPressed) {
        for (int32 k = 0; k < kKeys; ++k) {
            const f32 p = m_keyPressed[k];
            m_keyPressed[k] = 0.0f;
            m_keyReleased[k] = 0.0f;
            m_keyHeld[k] = (m_keyHeld[k] != 0.0f || p > 0.0f) ? m_keyHeld[k] + dt : 0.0f;
        }
    }
    if (m_cursor >= m_actCount) {
        m_playbackClock += dt;
        return;
    }
    m_finished = 0;
    while (m_cursor < m_actCount && ActAt(m_cursor).time <= m_playbackClock) {
        PlayAct(ActAt(m_cursor));
        ++m_cursor;
    }
    m_playbackClock += dt;
}

uint32 tbControllerActRecorder::BuildImage(void* dest, uint32 capacity) const {
    const uint32 size = kHeaderBytes + m_actCount * uint32(sizeof(tbControllerAct));
    if (!dest || capacity < size) return size;
    uint8* out = static_cast<uint8*>(dest);
    const uint32 header[3] = {m_actCount, s_runSeed, 0};
    std::memcpy(out, header, sizeof(header));
    for (uint32 i = 0; i < m_actCount; ++i)
        std::memcpy(out + kHeaderBytes + i * sizeof(tbControllerAct), &ActAt(i), sizeof(tbControllerAct));
    return size;
}

bool tbControllerActRecorder::Save(const char* fileName) const {
    const uint32 size = BuildImage(nullptr, 0);
    void* image = std::malloc(size);
    if (!image) return false;
    BuildImage(image, size);
    tbFileReader file;
    bool ok = file.Open(fileName, tbFileReader::kMode_WriteSave, false);
    if (ok) {
        ok = file.Write(image, int32(size));
        ok = file.Close() && ok;
    }
    std::free(image);
    if (!ok) tbLog("tbControllerActRecorder: could not write the recording \"%s\"\n", fileName);
    return ok;
}

bool tbControllerActRecorder::Load(const void* fileImage, uint32 size, bool reseed) {
    Reset(true);
    m_reportedBadAct = false;
    if (!fileImage || size < kHeaderBytes) {
        tbLog("tbControllerActRecorder: recording of %u bytes has no header\n", size);
        return false;
    }
    const uint8* in = static_cast<const uint8*>(fileImage);
    uint32 header[3];
    std::memcpy(header, in, sizeof(header));
    const uint32 count = header[0];
    if (count > (size - kHeaderBytes) / sizeof(tbControllerAct)) {
        tbLog("tbControllerActRecorder: recording claims %u acts but holds %u bytes\n", count, size);
        return false;
    }
    if (count > 0) {
        m_pageSize = count;
        for (uint32 i = 0; i < count; ++i) {
            tbControllerAct act;
            std::memcpy(&act, in + kHeaderBytes + i * sizeof(tbControllerAct), sizeof(act));
            if (!AppendAct(act)) {
                FreeActs();
                tbLog("tbControllerActRecorder: out of memory for %u acts\n", count);
                return false;
            }
        }
    }
    if (reseed) tbRandom::Seed(header[1]);
    return true;
}

void tbControllerActRecorder::SetRunSeed(uint32 seed) { s_runSeed = seed; }

uint32 tbControllerActRecorder::GetRunSeed() { return s_runSeed; }
