#include "input/tbControllerDevicePC.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "core/tbHash.h"
#include "core/tbString.h"
#include "data/tbFileReader.h"
#include "platform/tbKeyboardLighting.h"

namespace {

// SDL on this platform reports USB pads as bus/vendor/product/version GUIDs ("03000000...") and
// its own database and the shipped mapping files are written in that form. Rewriting them to
// the vendor/product form that another platform's SDL reports would make every mapping miss.
constexpr bool kMappingsUsePidVidGuids = false;

constexpr f32 kStickDeadZone = 7849.0f;
constexpr f32 kStickRange = 24918.0f;
constexpr f32 kDirectionThreshold = 0.52f;
constexpr f32 kMaxTimeSincePresent = 0.3f;
constexpr f32 kPresentIdleCap = 1000000.0f;

char* s_environmentMapping = nullptr;
f32 s_viewLeft = 0.0f;
f32 s_viewTop = 0.0f;
f32 s_viewWidth = 0.0f;
f32 s_viewHeight = 0.0f;

struct NameRule {
    const char* text;
    int32 kind;
};

// First match wins, so the generic "XBox" comes after the Xbox One names.
constexpr NameRule kNameRules[] = {
    {"PS3", 2},
    {"PS2", 2},
    {"Dualshock", 2},
    {"PS4", 11},
    {"HORIPADmini4", 11},
    {"HORIminiwiredgamepad", 11},
    {"Nintendo Switch Pro Controller", 10},
    {"SwitchPro", 10},
    {"Joycon(R)", 9},
    {"Joycon(L)", 8},
    {"XBone", 5},
    {"Xone", 5},
    {"XboxOne", 5},
    {"Xbox One", 5},
    {"X360", 1},
    {"XBox", 1},
    {"XInputController", 1},
    {"XInput Controller", 1},
};

constexpr int32 kGlyphIndices[16] = {12, 13, 14, 15, 4, 1, 3, 2, 10, 5, 8, 11, 6, 9, 7, 5};

bool ContainsNoCase(const char* haystack, const char* needle) {
    const size_t n = std::strlen(needle);
    for (const char* h = haystack; *h; ++h) {
        size_t i = 0;
        while (i < n && h[i] && tbString::FoldCase(h[i]) == tbString::FoldCase(needle[i])) ++i;
        if (i == n) return true;
    }
    return false;
}

bool IsSeparator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// SDL's mapping parser takes one line; a multi-line text goes in line by line.
template <typename OnLine>
void ForEachLine(const char* text, size_t length, OnLine onLine) {
    size_t start = 0;
    int32 number = 0;
    char line[4096];
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && !IsSeparator(text[i])) continue;
        if (i > start) {
            const size_t n = i - start;
            ++number;
            if (n < sizeof(line)) {
                std::memcpy(line, text + start, n);
                line[n] = '\0';
                onLine(line, number);
            } else {
                tbLog("Warning: Binding %i Failed\n", number);
            }
        }
        start = i + 1;
    }
}

bool AddMappingLine(char* line) {
    if (kMappingsUsePidVidGuids) tbControllerDevicePC::NormalizeMappingGuid(line);
    return SDL_GameControllerAddMapping(line) >= 0;
}

}  // namespace

tbControllerDevicePC::tbControllerDevicePC()
    : m_frameStep(0.0f), m_sticksAsDirections(1), m_reopenAll(false), m_reportedJoystickCount(0), m_lighting(nullptr),
      m_lightingActive(false), m_lastColourSent(0) {
    std::memset(m_present, 0, sizeof(m_present));
    std::memset(m_presentLastFrame, 0, sizeof(m_presentLastFrame));
    std::memset(m_buttons, 0, sizeof(m_buttons));
    std::memset(m_staging, 0, sizeof(m_staging));
    std::memset(m_lightColours, 0, sizeof(m_lightColours));
    for (int32 c = 0; c < kChannels; ++c) {
        m_timeSincePresent[c] = kMaxTimeSincePresent;
        m_idle[c] = kIdleStart;
        m_leftStick[c] = m_rightStick[c] = tbVector3();
        m_rawLeftStick[c] = m_rawRightStick[c] = tbVector3();
        m_kind[c] = 0;
        m_instanceId[c] = -1;
        m_joystick[c] = nullptr;
        m_controller[c] = nullptr;
        m_name[c] = nullptr;
        m_deviceIndex[c] = c;
    }
    for (int32 i = 0; i < kTouchMax; ++i) {
        m_touchScale[i] = tbVector3(1.0f, 1.0f, 1.0f);
        m_touchOffset[i] = tbVector3();
        for (int32 s = 0; s < kTouchCount; ++s) m_touch[i][s] = tbVector3(-2.0f, -2.0f, -2.0f);
    }

    ReadBindingFile();
    if (s_environmentMapping) {
        ForEachLine(s_environmentMapping, std::strlen(s_environmentMapping), [](char* line, int32) {
            if (!AddMappingLine(line)) tbLog("Warning: Custom Binding Failed\n");
        });
    }

    Scan();

    if (!tbCommandLine::HasSwitch("nochroma")) m_lightingActive = InitLighting();
}

tbControllerDevicePC::~tbControllerDevicePC() {
    for (int32 c = 0; c < kChannels; ++c) {
        if (m_controller[c]) SDL_GameControllerClose(m_controller[c]);
        m_controller[c] = nullptr;
        m_joystick[c] = nullptr;
    }
}

void tbControllerDevicePC::ReadBindingFile() {
    // Without the file SDL's own database is used alone.
    tbFileReader reader;
    const char* data = static_cast<const char*>(reader.ReadAll(kBindingFile, __FILE__, __LINE__, false));
    if (!data) return;
    const uint32 size = reader.GetFileSize();
    if (size > 0) AddMappingText(data, size);
    reader.ReleaseReadAll();
}

int32 tbControllerDevicePC::AddMappingText(const char* text, size_t length) {
    if (!text) return 0;
    int32 added = 0;
    ForEachLine(text, length, [&added](char* line, int32 number) {
        if (AddMappingLine(line))
            ++added;
        else
            tbLog("Warning: Binding %i Failed\n", number);
    });
    return added;
}

void tbControllerDevicePC::ReadEnvironmentMapping() {
    FreeEnvironmentMapping();
    const char* value = SDL_getenv("SDL_GAMECONTROLLERCONFIG");
    if (!value || !*value) return;
    const size_t length = std::strlen(value);
    s_environmentMapping = static_cast<char*>(std::malloc(length + 1));
    if (!s_environmentMapping) return;
    std::memcpy(s_environmentMapping, value, length + 1);
    if (kMappingsUsePidVidGuids) NormalizeMappingGuid(s_environmentMapping);
}

const char* tbControllerDevicePC::GetEnvironmentMapping() { return s_environmentMapping; }

void tbControllerDevicePC::FreeEnvironmentMapping() {
    std::free(s_environmentMapping);
    s_environmentMapping = nullptr;
}

void tbControllerDevicePC::NormalizeMappingGuid(char* mapping) {
    if (!mapping) return;
    const size_t mappingLen = std::strlen(mapping);
    const uint32 origChecksum = tbHash::hashlittle(mapping, mappingLen + 1, kNameHashSeed);
    bool rewritten = false;
    char* line = mapping;
    while (*line) {
        char* end = line;
        while (*end && *end != '\n') ++end;
        if (end - line >= 32 && std::strncmp(line, "03000000", 8) == 0) {
            char guid[32];
            std::memcpy(guid, line + 8, 4);
            std::memcpy(guid + 4, line + 16, 4);
            std::memset(guid + 8, '0', 12);
            std::memcpy(guid + 20, "504944564944", 12);
            std::memcpy(line, guid, 32);
            rewritten = true;
        }
        line = *end ? end + 1 : end;
    }
    if (!rewritten) {
        TB_ASSERT(origChecksum == tbHash::hashlittle(mapping, mappingLen + 1, kNameHashSeed));
    }
    TB_ASSERT(mapping[mappingLen] == '\0');
}

int32 tbControllerDevicePC::GetButtonGlyphIndex(int32 code) {
    return (code >= 0 && code < 16) ? kGlyphIndices[code] : 0;
}

tbVector3 tbControllerDevicePC::ApplyDeadZone(const tbVector3& v) {
    const f32 m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const f32 t = (m - kStickDeadZone) / kStickRange;
    if (t <= 0.0f) return tbVector3();
    return tbVector3(t * (v.x / m), t * (v.y / m), 0.0f);
}

tbVector3 tbControllerDevicePC::MapMouseToTouch(f32 x, f32 y, f32 left, f32 top, f32 width, f32 height) {
    if (left < x && x - left < width - 1.0f && top < y && y - top < height - 1.0f)
        return tbVector3(2.0f * (x - left) / width - 1.0f, 1.0f - 2.0f * (y - top) / height, -1.0f);
    return tbVector3(-2.0f, -2.0f, -2.0f);
}

void tbControllerDevicePC::SetGameViewRect(f32 left, f32 top, f32 width, f32 height) {
    s_viewLeft = left;
    s_viewTop = top;
    s_viewWidth = width;
    s_viewHeight = height;
}

int32 tbControllerDevicePC::ClassifyController(int32 sdlControllerType, const char* name) {
    switch (sdlControllerType) {
        case SDL_CONTROLLER_TYPE_PS4: return 11;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return 10;
        case SDL_CONTROLLER_TYPE_XBOX360: return 1;
        case SDL_CONTROLLER_TYPE_XBOXONE: return 5;
        default: break;
    }
    if (!name) return 0;
    for (const NameRule& rule : kNameRules)
        if (ContainsNoCase(name, rule.text)) return rule.kind;
    return 0;
}

void tbControllerDevicePC::Update(f32 dt) {
    m_frameStep = dt;
    Scan();
    SDL_GameControllerUpdate();
    if (m_lightingActive && m_lightColours[0] != m_lastColourSent) {
        for (int32 kind = 0; kind < tbKeyboardLighting::kDeviceKinds; ++kind) SendLighting(m_lightColours[0], kind);
        m_lastColourSent = m_lightColours[0];
    }
    for (int32 c = 0; c < kChannels; ++c) {
        std::memset(m_buttons[c], 0, sizeof(m_buttons[c]));
        m_leftStick[c] = m_rightStick[c] = tbVector3();
        m_timeSincePresent[c] = m_present[c] ? 0.0f : std::fmin(m_timeSincePresent[c] + dt, kMaxTimeSincePresent);
        m_presentLastFrame[c] = m_present[c];
        PollChannel(c);
        if (m_sticksAsDirections) {
            f32* b = m_buttons[c];
            const tbVector3& l = m_leftStick[c];
            const tbVector3& r = m_rightStick[c];
            if (l.y > kDirectionThreshold) b[17] = 1.0f;
            if (l.y < -kDirectionThreshold) b[18] = 1.0f;
            if (l.x < -kDirectionThreshold) b[19] = 1.0f;
            if (l.x > kDirectionThreshold) b[20] = 1.0f;
            if (r.y > kDirectionThreshold) b[22] = 1.0f;
            if (r.y < -kDirectionThreshold) b[23] = 1.0f;
            if (r.x < -kDirectionThreshold) b[24] = 1.0f;
            if (r.x > kDirectionThreshold) b[25] = 1.0f;
        }
        m_idle[c] += dt;
        if (m_present[c]) {
            if (m_idle[c] > kPresentIdleCap) m_idle[c] = kPresentIdleCap;
            for (int32 b = 0; b < kButtons; ++b) {
                if (m_buttons[c][b] != 0.0f) {
                    m_idle[c] = 0.0f;
                    break;
                }
            }
        } else if (m_idle[c] > kIdleStart) {
            m_idle[c] = kIdleStart;
        }
    }
}

void tbControllerDevicePC::PollChannel(int32 c) {
    m_present[c] = 0;
    if (SDL_GameController* pad = m_controller[c]) {
        m_present[c] = 1;
        const f32 touch = c == 0 ? m_staging[0][kTouchButton] : 0.0f;
        f32* s = m_staging[c];
        std::memset(s, 0, sizeof(m_staging[c]));
        if (c == 0) s[kTouchButton] = touch;
        static constexpr struct {
            int32 code;
            SDL_GameControllerButton button;
        } kButtonMap[] = {
            {0, SDL_CONTROLLER_BUTTON_DPAD_UP},
            {1, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
            {2, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
            {3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
            {4, SDL_CONTROLLER_BUTTON_Y},
            {5, SDL_CONTROLLER_BUTTON_A},
            {6, SDL_CONTROLLER_BUTTON_X},
            {7, SDL_CONTROLLER_BUTTON_B},
            {8, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
            {10, SDL_CONTROLLER_BUTTON_LEFTSTICK},
            {11, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
            {13, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
            {14, SDL_CONTROLLER_BUTTON_START},
            {15, SDL_CONTROLLER_BUTTON_BACK},
        };
        for (const auto& m : kButtonMap)
            if (SDL_GameControllerGetButton(pad, m.button)) s[m.code] = 1.0f;
        if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0) s[9] = 1.0f;
        if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0) s[12] = 1.0f;
        m_rawLeftStick[c] = tbVector3(f32(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                      -f32(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)), 0.0f);
        m_rawRightStick[c] = tbVector3(f32(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)),
                                       -f32(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)), 0.0f);
        std::memcpy(m_buttons[c], s, sizeof(m_buttons[c]));
        if (c == 0) m_buttons[0][kTouchButton] = 0.0f;
        const tbVector3 left = ApplyDeadZone(m_rawLeftStick[c]);
        const tbVector3 right = ApplyDeadZone(m_rawRightStick[c]);
        if (left.x != 0.0f || left.y != 0.0f)
            m_leftStick[c] = left;
        else
            m_rawLeftStick[c] = tbVector3();
        if (right.x != 0.0f || right.y != 0.0f)
            m_rightStick[c] = right;
        else
            m_rawRightStick[c] = tbVector3();
    }
    if (c == 0) {
        m_buttons[0][kTouchButton] = m_staging[0][kTouchButton] != 0.0f ? 1.0f : 0.0f;
        int32 x = 0;
        int32 y = 0;
        SDL_GetMouseState(&x, &y);
        m_touch[0][0] = MapMouseToTouch(f32(x), f32(y), s_viewLeft, s_viewTop, s_viewWidth, s_viewHeight);
    }
}

void tbControllerDevicePC::ClearChannel(int32 c) {
    if (m_controller[c]) SDL_GameControllerClose(m_controller[c]);
    m_controller[c] = nullptr;
    m_joystick[c] = nullptr;
    m_instanceId[c] = -1;
    m_name[c] = nullptr;
}

void tbControllerDevicePC::TakeController(int32 c) {
    m_joystick[c] = SDL_GameControllerGetJoystick(m_controller[c]);
    m_instanceId[c] = SDL_JoystickInstanceID(m_joystick[c]);
    m_name[c] = SDL_GameControllerName(m_controller[c]);
    m_kind[c] = ClassifyController(SDL_GameControllerGetType(m_controller[c]), m_name[c]);
}

void tbControllerDevicePC::Scan() {
    const int32 joysticks = SDL_NumJoysticks();
    // More pads than channels: the extra ones are never opened (channel device indices stay
    // below the channel count), so a 17th pad is ignored instead of stopping the game.
    if (joysticks > kChannels && joysticks != m_reportedJoystickCount)
        tbLog("Warning: %i joysticks attached, only the first %i are used\n", joysticks, kChannels);
    m_reportedJoystickCount = joysticks;

    const f32 keptTouch = m_staging[0][kTouchButton];
    bool changed = false;
    for (int32 c = 0; c < kChannels; ++c) {
        if (m_controller[c]) {
            if (!SDL_GameControllerGetAttached(m_controller[c])) {
                ClearChannel(c);
                changed = true;
            } else if (m_reopenAll) {
                SDL_GameControllerClose(m_controller[c]);
                m_controller[c] = SDL_GameControllerOpen(m_deviceIndex[c]);
                if (m_controller[c])
                    TakeController(c);
                else
                    ClearChannel(c);
            }
            if (m_controller[c]) continue;
        }
        // SDL hands out one handle per device: a device that another channel already holds is
        // given back and the two channels trade device indices. Bounded so that a tangle of
        // indices can never spin.
        for (int32 tries = 0; tries < kChannels; ++tries) {
            const int32 index = m_deviceIndex[c];
            if (index >= SDL_NumJoysticks() || !SDL_IsGameController(index)) break;
            m_controller[c] = SDL_GameControllerOpen(index);
            if (!m_controller[c]) break;
            int32 holder = -1;
            for (int32 o = 0; o < kChannels; ++o)
                if (o != c && m_controller[o] == m_controller[c]) holder = o;
            if (holder < 0) break;
            ClearChannel(c);
            m_deviceIndex[c] = m_deviceIndex[holder];
            m_deviceIndex[holder] = index;
        }
        if (m_controller[c]) {
            TakeController(c);
            changed = true;
        }
    }
    for (int32 c = 0; c < kChannels; ++c) {
        if (m_controller[c]) continue;
        m_instanceId[c] = -1;
        m_joystick[c] = nullptr;
        m_name[c] = nullptr;
        std::memset(m_staging[c], 0, sizeof(m_staging[c]));
        m_rawLeftStick[c] = m_rawRightStick[c] = tbVector3();
    }
    m_staging[0][kTouchButton] = keptTouch;
    m_reopenAll = changed;
}

bool tbControllerDevicePC::InitLighting() {
    m_lighting = nullptr;
    const tbKeyboardLighting::Library* library = tbKeyboardLighting::Load();
    if (!library) return false;
    // A library that will not initialise still counts as present, but nothing is sent to it.
    if (!library->Init || library->Init() != 0) return true;
    if (!library->CreateEffect || !library->CreateKeyboardEffect || !library->CreateMouseEffect ||
        !library->CreateHeadsetEffect || !library->CreateMousepadEffect || !library->CreateKeypadEffect ||
        !library->SetEffect || !library->DeleteEffect || !library->QueryDevice)
        return false;
    m_lighting = library;
    return true;
}

void tbControllerDevicePC::SendLighting(uint32 colour, int32 kind) {
    if (!m_lighting) return;
    uint32 colours[132];
    for (uint32& c : colours) c = colour;
    using namespace tbKeyboardLighting;
    switch (kind) {
        case 0: m_lighting->CreateKeyboardEffect(kEffectCustom, colours, nullptr); break;
        case 1: m_lighting->CreateMousepadEffect(kEffectCustom, colours, nullptr); break;
        case 2: m_lighting->CreateMouseEffect(kEffectCustomMouse, colours, nullptr); break;
        case 3: m_lighting->CreateHeadsetEffect(kEffectStatic, colours, nullptr); break;
        case 4: m_lighting->CreateKeypadEffect(kEffectCustom, colours, nullptr); break;
        default: break;
    }
}
