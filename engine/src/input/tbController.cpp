#include "input/tbController.h"

#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbFileFault.h"
#include "input/tbDefaultActionMap.h"
#include "data/tbFileReader.h"
#include "input/tbControllerActRecorder.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbKeyboard.h"
#include "math/tbShape.h"

namespace {

constexpr uint32 kKeyCount = uint32(tbKeyboard::kKeyCount);
constexpr int32 kChannels = tbControllerDevicePC::kChannels;
constexpr f32 kMaxIdle = 10000.0f;

// D-pad directions and the left stick's directions stand in for each other when rebinding.
int32 PairedDirection(int32 code) {
    switch (code) {
        case 0: return 17;
        case 1: return 18;
        case 2: return 19;
        case 3: return 20;
        case 17: return 0;
        case 18: return 1;
        case 19: return 2;
        case 20: return 3;
        default: return code;
    }
}

// Kind 4 shares its button layout with no other kind; the kinds of the split-pad group (the
// two halves of a split pad among them) share theirs only with each other.
constexpr int32 kKindWithOwnLayout = 4;
bool IsInSplitPadGroup(int32 kind) { return kind == 3 || kind == 8 || kind == 9; }

}  // namespace

bool tbController::KindsDiffer(int32 kindA, int32 kindB) {
    if (kindA < 0 || kindB < 0) return kindA != kindB;
    if (kindA == kindB) return false;
    if (kindA == kKindWithOwnLayout || kindB == kKindWithOwnLayout) return true;
    return IsInSplitPadGroup(kindA) != IsInSplitPadGroup(kindB);
}

tbController::tbController()
    : m_ownsActionMap(1), m_updateEnabled(1), m_enabled(1), m_touchEnabled(1), m_mergeAllChannels(0),
      m_keyboard(nullptr), m_recorder(nullptr), m_device(nullptr), m_ownedMap(nullptr), m_reader(nullptr),
      m_mapFromReader(false), m_channel(0), m_inputType(kInputKeyboard), m_lastInputChannel(0), m_lastStep(0.0f),
      m_keyboardOnly(0), m_idleTime(0.0f) {
    std::memset(m_raw, 0, sizeof(m_raw));
    std::memset(m_previousRaw, 0, sizeof(m_previousRaw));
    std::memset(m_fButtonDown, 0, sizeof(m_fButtonDown));
    std::memset(m_fButtonDownTime, 0, sizeof(m_fButtonDownTime));
    std::memset(m_fButtonUpTime, 0, sizeof(m_fButtonUpTime));
}

tbController::~tbController() {
    ReleaseOwnedMap();
    delete m_reader;
}

void tbController::ReleaseOwnedMap() {
    if (m_ownedMap && m_map.GetData() == m_ownedMap) m_map.Unbind();
    std::free(m_ownedMap);
    m_ownedMap = nullptr;
    if (m_mapFromReader) {
        m_map.Unbind();
        m_reader->ReleaseReadAll();
        m_mapFromReader = false;
    }
}

bool tbController::LoadActionMap(const char* path) {
    ReleaseOwnedMap();
    m_map.Unbind();
    if (!m_reader) m_reader = new tbFileReader();
    void* data = m_reader->ReadAll(path, __FILE__, __LINE__, false);
    const uint32 size = data ? m_reader->GetFileSize() : 0;
    // A map taken into use before (an archive's copy, flagged in place) may hold rebound
    // inputs: only its mark still compares.
    const uint8* bytes = static_cast<const uint8*>(data);
    const bool used = bytes && size >= tbActionMap::kHeaderBytes && tbBytes::ReadU32(bytes) != 0;
    const char* why = !data  ? nullptr
                      : used ? tbActionMap::kMark.CheckMarkOnly(bytes, size)
                             : tbActionMap::kMark.Check(bytes, size);
    if (data && !why && m_map.Bind(data, size)) {
        m_mapFromReader = true;
        return true;
    }
    if (data) m_reader->ReleaseReadAll();
    // Without its map a controller fires no action at all: the game's own defaults stand in.
    if (!data) {
        tbFileFault::Report(path, "is missing: the default controls are used");
    } else {
        tbFileFault::Report(path, "is not a usable action map: %s; the default controls are used",
                            why ? why : "its records do not fit in it");
    }
    const std::vector<uint8>& defaults = tbDefaultActionMap::GetImage();
    return LoadActionMapImage(defaults.data(), uint32(defaults.size()));
}

void tbController::Update(f32 dt) {
    if (!m_keyboard) m_inputType = kInputPad;
    if (!m_updateEnabled || !m_enabled) {
        Clear(false);
        return;
    }
    const int32 c = m_mergeAllChannels ? 0 : int32(m_channel);
    const tbControllerDevicePC* device = m_device;
    ReadChannel(device, c, dt);
    if (m_mergeAllChannels && device) MergeOtherChannels(*device);
    UpdateButtonTimes(dt);
}

void tbController::ReadChannel(const tbControllerDevicePC* device, int32 c, f32 dt) {
    if (device && !m_keyboardOnly) {
        std::memcpy(m_raw, device->GetButtonValues(c), sizeof(m_raw));
        m_leftStick = device->GetLeftStick(c);
        m_rightStick = device->GetRightStick(c);
    } else {
        std::memset(m_raw, 0, sizeof(m_raw));
        m_leftStick = m_rightStick = tbVector3();
    }

    if ((device && device->IsPresent(c)) || (m_keyboard && c == kChannels - 1)) {
        m_idleTime = 0.0f;
    } else {
        m_idleTime += dt;
        if (m_idleTime > kMaxIdle) m_idleTime = kMaxIdle;
    }

    for (int32 i = 0; i < kTouchMax; ++i) {
        for (int32 s = 0; s < kTouchCount; ++s) {
            m_previousTouch[i][s] = m_touch[i][s];
            m_touch[i][s] = (c == 0 && device) ? device->GetTouchPoint(i, s) : tbVector3();
        }
    }

    for (int32 b = 0; b < kButtons; ++b) {
        if (m_raw[b] != 0.0f) {
            m_lastInputChannel = 0;
            break;
        }
    }
}

// Every other present channel adds its presses (the strongest value wins) and its sticks, which
// are then averaged over all the channels that took part.
void tbController::MergeOtherChannels(const tbControllerDevicePC& device) {
    int32 merged = 0;
    for (int32 m = 1; m < kChannels; ++m) {
        if (!device.IsPresent(m)) continue;
        const f32* values = device.GetButtonValues(m);
        bool any = false;
        for (int32 b = 0; b < kButtons; ++b) {
            if (values[b] > m_raw[b]) m_raw[b] = values[b];
            if (values[b] != 0.0f) any = true;
        }
        if (any) m_lastInputChannel = m;
        m_leftStick += device.GetLeftStick(m);
        m_rightStick += device.GetRightStick(m);
        ++merged;
    }
    if (merged > 0) {
        const f32 n = f32(1 + merged);
        m_leftStick.x /= n;
        m_leftStick.y /= n;
        m_rightStick.x /= n;
        m_rightStick.y /= n;
    }
}

void tbController::UpdateButtonTimes(f32 dt) {
    for (int32 b = 0; b < kButtons; ++b) {
        const f32 v = m_raw[b];
        const f32 p = m_previousRaw[b];
        m_fButtonDown[b] = (v > 0.0f && p == 0.0f) ? v : 0.0f;
        if (v == 0.0f && p > 0.0f)
            m_fButtonUpTime[b] = m_fButtonDownTime[b] != 0.0f ? m_fButtonDownTime[b] : m_lastStep;
        else
            m_fButtonUpTime[b] = 0.0f;
        m_fButtonDownTime[b] = (v > 0.0f && p > 0.0f) ? m_fButtonDownTime[b] + dt : 0.0f;
        if (m_fButtonDown[b] != 0.0f && b < kPadButtons) m_inputType = kInputPad;
    }
    m_lastStep = dt;
    std::memcpy(m_previousRaw, m_raw, sizeof(m_previousRaw));
}

void tbController::Clear(bool withKeyboard) {
    std::memset(m_fButtonDown, 0, sizeof(m_fButtonDown));
    std::memset(m_fButtonDownTime, 0, sizeof(m_fButtonDownTime));
    std::memset(m_fButtonUpTime, 0, sizeof(m_fButtonUpTime));
    m_leftStick = m_rightStick = tbVector3();
    if (withKeyboard && m_keyboard) m_keyboard->ClearFrameArrays();
}

bool tbController::LoadActionMapImage(const void* data, uint32 size) {
    ReleaseOwnedMap();
    m_map.Unbind();
    if (!data) return false;
    m_ownedMap = std::malloc(size ? size : 1);
    if (!m_ownedMap) return false;
    std::memcpy(m_ownedMap, data, size);
    if (!m_map.Bind(m_ownedMap, size)) {
        ReleaseOwnedMap();
        return false;
    }
    return true;
}

bool tbController::SetActionMap(void* data, uint32 size) {
    if (!data) {
        TB_ASSERT_TEXT("actionsRef");
        return false;
    }
    if (m_ownsActionMap) ReleaseOwnedMap();
    m_ownsActionMap = 0;
    return m_map.Bind(data, size);
}

int32 tbController::FindAction(const char* name) const {
    if (!m_map.IsBound() || !name) return -1;
    return m_map.FindHash(tbActionMap::HashName(name));
}

bool tbController::IsPlayingBack() const { return m_recorder && m_recorder->IsPlaying(); }

bool tbController::KeyPlayback() const { return IsPlayingBack() && m_recorder->RecordsKeys(); }

f32 tbController::ActionPressed(const char* name) const {
    const int32 index = FindAction(name);
    return index < 0 ? 0.0f : ActionPressedByIndex(index);
}

f32 tbController::ActionHeldTime(const char* name) const {
    const int32 index = FindAction(name);
    return index < 0 ? 0.0f : ActionHeldTimeByIndex(index);
}

f32 tbController::ActionHeldTimeOrPressed(const char* name) const {
    const int32 index = FindAction(name);
    if (index < 0) return 0.0f;
    const f32 held = ActionHeldTimeByIndex(index);
    return held != 0.0f ? held : ActionPressedByIndex(index);
}

f32 tbController::ActionPressedByIndex(int32 a) const {
    if (!m_enabled) return 0.0f;
    if (IsPlayingBack()) return m_recorder->GetPressed(a);
    if (!m_map.IsBound() || a < 0 || a >= m_map.GetCount()) return 0.0f;
    for (int32 b = 0; b < tbActionMap::kBindings; ++b) {
        bool fired = false;
        bool failed = false;
        for (int32 i = 0; i < tbActionMap::kInputs && !failed; ++i) {
            const uint32 type = m_map.GetInputType(a, b, i);
            if (type == tbActionMap::kNone) break;
            const uint32 code = m_map.GetInputCode(a, b, i);
            bool pressed = false;
            if (type == tbActionMap::kPad && code < uint32(kButtons)) {
                if (m_fButtonDown[code] > 0.0f)
                    pressed = true;
                else if (!(m_fButtonDownTime[code] > 0.0f))
                    failed = true;
            } else if (type == tbActionMap::kKey && code < kKeyCount) {
                if (!m_keyboard) {
                    failed = true;
                    break;
                }
                if (GetKeyDown(int32(code)) > 0.0f)
                    pressed = true;
                else if (!(GetKeyHeldTime(int32(code)) > 0.0f))
                    failed = true;
            } else {
                continue;
            }
            fired = fired || pressed;
        }
        if (fired && !failed) return 1.0f;
    }
    return 0.0f;
}

f32 tbController::ActionHeldTimeByIndex(int32 a) const {
    if (!m_enabled) return 0.0f;
    if (IsPlayingBack()) return m_recorder->GetHeld(a);
    if (!m_map.IsBound() || a < 0 || a >= m_map.GetCount()) return 0.0f;
    for (int32 b = 0; b < tbActionMap::kBindings; ++b) {
        bool usable = false;
        bool failed = false;
        f32 value = 0.0f;
        for (int32 i = 0; i < tbActionMap::kInputs; ++i) {
            const uint32 type = m_map.GetInputType(a, b, i);
            if (type == tbActionMap::kNone) break;
            const uint32 code = m_map.GetInputCode(a, b, i);
            f32 t;
            if (type == tbActionMap::kPad && code < uint32(kButtons)) {
                t = m_fButtonDownTime[code];
            } else if (type == tbActionMap::kKey && code < kKeyCount) {
                if (!m_keyboard) {
                    failed = true;
                    break;
                }
                t = GetKeyHeldTime(int32(code));
            } else {
                continue;
            }
            if (!(t > 0.0f)) {
                failed = true;
                break;
            }
            value = usable ? (t < value ? t : value) : t;
            usable = true;
        }
        if (usable && !failed) return value;
    }
    return 0.0f;
}

f32 tbController::ActionReleasedByIndex(int32 a) const {
    if (!m_enabled) return 0.0f;
    if (IsPlayingBack()) return m_recorder->GetReleased(a);
    if (!m_map.IsBound() || a < 0 || a >= m_map.GetCount()) return 0.0f;
    for (int32 b = 0; b < tbActionMap::kBindings; ++b) {
        bool released = false;
        bool failed = false;
        for (int32 i = 0; i < tbActionMap::kInputs && !failed; ++i) {
            const uint32 type = m_map.GetInputType(a, b, i);
            if (type == tbActionMap::kNone) break;
            const uint32 code = m_map.GetInputCode(a, b, i);
            if (type == tbActionMap::kPad && code < uint32(kButtons)) {
                if (m_fButtonUpTime[code] > 0.0f)
                    released = true;
                else if (!(m_fButtonDownTime[code] > 0.0f))
                    failed = true;
            } else if (type == tbActionMap::kKey && code < kKeyCount) {
                if (!m_keyboard) {
                    failed = true;
                    break;
                }
                if (m_keyboard->GetKeyReleased(int32(code)) > 0.0f)
                    released = true;
                else if (!(m_keyboard->GetKeyHeldTime(int32(code)) > 0.0f))
                    failed = true;
            }
        }
        if (released && !failed) return 1.0f;
    }
    return 0.0f;
}

bool tbController::AnyActionPressed() const {
    if (!m_enabled) return false;
    for (int32 a = 0; a < m_map.GetCount(); ++a)
        if (ActionPressedByIndex(a) != 0.0f) return true;
    return false;
}

bool tbController::AnyActionActive() const {
    if (!m_enabled) return false;
    for (int32 a = 0; a < m_map.GetCount(); ++a)
        if (ActionHeldTimeByIndex(a) != 0.0f || ActionPressedByIndex(a) != 0.0f) return true;
    return false;
}

int32 tbController::GetBindingCode(const char* name, bool keyboard, int32 n) const {
    const int32 a = FindAction(name);
    if (a < 0) return -1;
    const uint32 wanted = keyboard ? tbActionMap::kKey : tbActionMap::kPad;
    int32 seen = 0;
    for (int32 b = 0; b < tbActionMap::kBindings; ++b) {
        for (int32 i = 0; i < tbActionMap::kInputs; ++i) {
            if (m_map.GetInputType(a, b, i) != wanted) continue;
            if (seen++ == n) return int32(m_map.GetInputCode(a, b, i));
        }
    }
    return -1;
}

void tbController::SetBinding(const char* name, int32 code, bool keyboard, int32 n, bool pairDirections) {
    const int32 a = FindAction(name);
    if (a < 0) return;
    const uint32 d = keyboard ? tbActionMap::kKey : tbActionMap::kPad;
    int32 k = -1;
    for (int32 b = 0, seen = 0; b < tbActionMap::kBindings; ++b) {
        const uint32 first = m_map.GetInputType(a, b, 0);
        if (first != d && first != tbActionMap::kNone) continue;
        if (seen++ == n) {
            k = b;
            break;
        }
    }
    if (k < 0) return;
    if (m_map.GetInputType(a, k, 0) == tbActionMap::kNone) m_map.SetInputType(a, k, 0, d);
    m_map.SetInput(a, k, 0, d, uint32(code));

    // Later bindings of the same device are dropped: the new binding replaces them.
    int32 firstEmpty = -1;
    for (int32 j = k + 1; j < tbActionMap::kBindings; ++j) {
        const uint32 first = m_map.GetInputType(a, j, 0);
        if (first == tbActionMap::kNone) {
            firstEmpty = j;
            break;
        }
        if (first != d) continue;
        m_map.SetInputType(a, j, 0, tbActionMap::kNone);
        for (int32 last = tbActionMap::kBindings - 1; last > j; --last) {
            const uint32 lastType = m_map.GetInputType(a, last, 0);
            if (lastType == tbActionMap::kNone) continue;
            m_map.SetInput(a, j, 0, lastType, m_map.GetInputCode(a, last, 0));
            m_map.SetInputType(a, last, 0, tbActionMap::kNone);
            break;
        }
    }
    if (firstEmpty >= 0 && !keyboard && pairDirections) {
        const int32 pair = PairedDirection(code);
        if (pair != code) m_map.SetInput(a, firstEmpty, 0, tbActionMap::kPad, uint32(pair));
    }
    const bool outOfRange = code < 0 || (keyboard ? code >= int32(kKeyCount) : code >= kButtons);
    if (outOfRange) m_map.SetInput(a, k, 0, tbActionMap::kNone, 0);
}

bool tbController::IsCodeBound(bool keyboard, int32 code) const {
    if (!m_enabled || !m_map.IsBound()) return false;
    const uint32 wanted = keyboard ? tbActionMap::kKey : tbActionMap::kPad;
    for (int32 a = 0; a < m_map.GetCount(); ++a)
        for (int32 b = 0; b < tbActionMap::kBindings; ++b)
            for (int32 i = 0; i < tbActionMap::kInputs; ++i)
                if (m_map.GetInputType(a, b, i) == wanted && m_map.GetInputCode(a, b, i) == uint32(code)) return true;
    return false;
}

f32 tbController::GetButtonDown(uint32 uButton) const {
    if (!(uButton < TB_ARRAY_SIZE(m_fButtonDown))) {
        TB_ASSERT_TEXT("uButton < TB_ARRAY_SIZE(m_fButtonDown)");
        return 0.0f;
    }
    return m_enabled ? m_fButtonDown[uButton] : 0.0f;
}

f32 tbController::GetButtonDownTime(uint32 uButton) const {
    if (!(uButton < TB_ARRAY_SIZE(m_fButtonDownTime))) {
        TB_ASSERT_TEXT("uButton < TB_ARRAY_SIZE(m_fButtonDownTime)");
        return 0.0f;
    }
    return m_enabled ? m_fButtonDownTime[uButton] : 0.0f;
}

f32 tbController::GetButtonUpTime(uint32 uButton) const {
    if (!(uButton < TB_ARRAY_SIZE(m_fButtonUpTime))) {
        TB_ASSERT_TEXT("uButton < TB_ARRAY_SIZE(m_fButtonUpTime)");
        return 0.0f;
    }
    return m_enabled ? m_fButtonUpTime[uButton] : 0.0f;
}

f32 tbController::GetButtonHeld(uint32 button) const { return GetButtonDownTime(button) + GetButtonDown(button); }

f32 tbController::GetKeyDown(int32 key) const {
    if (!m_enabled || !m_keyboard) return 0.0f;
    if (KeyPlayback()) return m_recorder->GetPlaybackKeyPressed(key);
    return m_keyboard->GetKeyDown(key);
}

f32 tbController::GetKeyHeldTime(int32 key) const {
    if (!m_enabled || !m_keyboard) return 0.0f;
    if (KeyPlayback()) return m_recorder->GetPlaybackKeyHeld(key);
    return m_keyboard->GetKeyHeldTime(key);
}

bool tbController::IsKeyActive(int32 key) const { return GetKeyDown(key) > 0.0f || GetKeyHeldTime(key) > 0.0f; }

bool tbController::AnyKeyPressed() const {
    if (!m_enabled || !m_keyboard) return false;
    for (int32 k = 0; k < int32(kKeyCount); ++k)
        if (GetKeyDown(k) != 0.0f) return true;
    return false;
}

bool tbController::AnyButtonPressed(bool includeTouch, bool includeDirections) const {
    if (!m_enabled) return false;
    for (int32 b = 0; b < kButtons; ++b) {
        const bool direction = b < 4 || (b >= 17 && b <= 25);
        const bool touch = b >= kPadButtons;
        if ((direction && !includeDirections) || (touch && !includeTouch)) continue;
        if (m_fButtonDown[b] != 0.0f) return true;
    }
    return false;
}

f32 tbController::GetMaxButtonValue() const {
    f32 best = 0.0f;
    if (!m_enabled) return best;
    for (int32 b = 0; b < kPadButtons; ++b) best = m_raw[b] > best ? m_raw[b] : best;
    return best;
}

f32 tbController::GetLongestHeldButton(bool includeTouch, int32* index) const {
    f32 best = 0.0f;
    int32 bestIndex = -1;
    if (m_enabled) {
        const int32 count = includeTouch ? kButtons : kPadButtons;
        for (int32 b = 0; b < count; ++b) {
            if (m_fButtonDownTime[b] > best) {
                best = m_fButtonDownTime[b];
                bestIndex = b;
            }
        }
    }
    if (index) *index = bestIndex;
    return best;
}

f32 tbController::GetSecondHeldButton(bool includeTouch, int32* index) const {
    int32 bestIndex = -1;
    const f32 best = GetLongestHeldButton(includeTouch, &bestIndex);
    f32 second = 0.0f;
    int32 secondIndex = -1;
    if (m_enabled) {
        const int32 count = includeTouch ? kButtons : kPadButtons;
        for (int32 b = 0; b < count; ++b) {
            if (b != bestIndex && m_fButtonDownTime[b] > second) {
                second = m_fButtonDownTime[b];
                secondIndex = b;
            }
        }
    }
    if (index) *index = secondIndex;
    return best;
}

int32 tbController::GetActiveChannel() const {
    if (!m_mergeAllChannels) return int32(m_channel);
    if (!m_device) return m_lastInputChannel;
    if (m_device->IsPresent(m_lastInputChannel)) return m_lastInputChannel;
    for (int32 c = 0; c < kChannels; ++c)
        if (m_device->WasPresentLastFrame(c)) return c;
    return m_lastInputChannel;
}

f32 tbController::TouchValue(const f32* values, int32 index, int32 slot) const {
    if (!m_enabled || !m_touchEnabled) return 0.0f;
    const int32 base = kPadButtons + 3 * index;
    if (slot >= 0) return values[base + slot];
    for (int32 s = 0; s < kTouchCount; ++s)
        if (values[base + s] != 0.0f) return 1.0f;
    return 0.0f;
}

f32 tbController::GetTouchDown(int32 index, int32 touch) const {
    if (!(index >= 0 && index < kTouchMax && touch < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX && touch < TB_TOUCH_COUNT");
        return 0.0f;
    }
    return TouchValue(m_fButtonDown, index, touch);
}

f32 tbController::GetTouchHeld(int32 index, int32 slot) const {
    if (!(index >= 0 && index < kTouchMax && slot < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX");
        return 0.0f;
    }
    if (!m_enabled || !m_touchEnabled) return 0.0f;
    const int32 base = kPadButtons + 3 * index;
    if (slot >= 0) return m_fButtonDownTime[base + slot] + m_fButtonDown[base + slot];
    for (int32 s = 0; s < kTouchCount; ++s)
        if (m_fButtonDownTime[base + s] + m_fButtonDown[base + s] != 0.0f) return 1.0f;
    return 0.0f;
}

f32 tbController::GetTouchUp(int32 index, int32 slot) const {
    if (!(index >= 0 && index < kTouchMax && slot < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX");
        return 0.0f;
    }
    return TouchValue(m_fButtonUpTime, index, slot);
}

tbVector3 tbController::TouchPointToView(const tbTouchView* view, int32 index, int32 slot) const {
    const tbVector3& t = m_touch[index][slot];
    if (!view) return t;
    tbVector3 scale(1.0f, 1.0f, 1.0f);
    tbVector3 offset(1.0f, 1.0f, 1.0f);
    if (m_channel == 0 && m_device) {
        scale = m_device->GetTouchScale(index);
        offset = m_device->GetTouchOffset(index);
    }
    f32 h = view->height * 0.5f;
    f32 cy = view->position.y;
    if (view->croppedHeight) {
        h = view->height * 0.5f * 1.6666666f * 0.5625f;
        cy -= 0.75f;
    }
    return tbVector3((offset.x + scale.x * t.x) * view->width * 0.5f + view->position.x,
                     (offset.y + scale.y * t.y) * h + cy, view->position.z);
}

void tbController::GetTouchPosition(tbVector3* out, const tbTouchView* view, int32 index, int32 slot) const {
    if (!out) return;
    if (!(index >= 0 && index < kTouchMax && slot >= 0 && slot < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX && touch < TB_TOUCH_COUNT");
        *out = tbVector3();
        return;
    }
    *out = TouchPointToView(view, index, slot);
}

bool tbController::IsTouchInShape(const tbShape& shape, const tbTouchView* view, int32 index, bool mustBeDown,
                                  int32 slot) const {
    if (!(index >= 0 && index < kTouchMax && slot < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX && touch < TB_TOUCH_COUNT");
        return false;
    }
    const int32 base = kPadButtons + 3 * index;
    if (slot < 0) {
        for (int32 s = 0; s < kTouchCount; ++s) {
            const tbVector3 p = TouchPointToView(view, index, s);
            if (mustBeDown && (!m_enabled || m_fButtonDown[base + s] == 0.0f)) continue;
            if (shape.ContainsPoint(p)) return true;
        }
        return false;
    }
    if (!shape.ContainsPoint(TouchPointToView(view, index, 0))) return false;
    if (!mustBeDown) return true;
    return m_enabled && m_fButtonDown[base + slot] != 0.0f;
}

void tbController::FindTouchInShape(tbVector3* out, const tbShape& shape, const tbTouchView* view, int32 index,
                                    int32 slot) const {
    if (!out) return;
    *out = tbVector3();
    if (!(index >= 0 && index < kTouchMax && slot < kTouchCount)) {
        TB_ASSERT_TEXT("index < TB_TOUCH_MAX && touch < TB_TOUCH_COUNT");
        return;
    }
    const int32 last = slot < 0 ? kTouchCount : 1;
    for (int32 s = 0; s < last; ++s) {
        const tbVector3 p = TouchPointToView(view, index, s);
        if (shape.ContainsPoint(p)) {
            *out = p;
            return;
        }
    }
}

void tbController::SetLightColor(uint32 colour) {
    if (!m_enabled || !m_device || !m_device->IsLightingActive()) return;
    if (m_mergeAllChannels || m_keyboard) m_device->SetLightColor(colour);
}

uint32 tbController::GetLightColor() const { return m_device ? m_device->GetLightColor(int32(m_channel)) : 0; }

void tbController::RefreshLight() {
    if (m_device) m_device->RefreshLight();
}
