#include "platform/tbSoundOutput.h"

#include <SDL.h>

#include <cstring>

#include "platform/tbSoundResult.h"

namespace {
struct OutputKind {
    const char* name;
    const char* sdlDriver;  ///< null: not available through SDL
};

// Indexed by tbSoundOutputType.
const OutputKind kOutputKinds[kSoundOutput_Count] = {
    {"AUTODETECT", nullptr},
    {"UNKNOWN", nullptr},
    {"NOSOUND", nullptr},
    {"WAVWRITER", "disk"},
    {"NOSOUND_NRT", nullptr},
    {"WAVWRITER_NRT", "disk"},
    {"DSOUND", "directsound"},
    {"WINMM", "winmm"},
    {"WASAPI", "wasapi"},
    {"ASIO", nullptr},
    {"OSS", "dsp"},
    {"ALSA", "alsa"},
    {"ESD", "esd"},
    {"PULSEAUDIO", "pulseaudio"},
    {"COREAUDIO", "coreaudio"},
    {"XBOX360", nullptr},
    {"PSP", nullptr},
    {"PS3", nullptr},
    {"NGP", nullptr},
    {"WII", nullptr},
    {"3DS", nullptr},
    {"AUDIOTRACK", "android"},
    {"OPENSL", "openslES"},
    {"NACL", nullptr},
    {"WIIU", nullptr},
    {"ASOUND", nullptr},
    {"AUDIOOUT", nullptr},
    {"XAUDIO", nullptr},
};

bool s_hasOverrides = false;
tbSoundHostOverrides s_overrides;

bool IsNoSound(int32 type) { return type == kSoundOutput_NoSound || type == kSoundOutput_NoSoundNrt; }

int32 ChannelsForSpeakerMode(int32 mode) {
    switch (mode) {
        case kSoundSpeaker_Mono: return 1;
        case kSoundSpeaker_Quad: return 4;
        case kSoundSpeaker_Surround:
        case kSoundSpeaker_5Point1: return 6;
        case kSoundSpeaker_7Point1: return 8;
        default: return 2;
    }
}

int32 SpeakerModeForChannels(int32 channels) {
    switch (channels) {
        case 1: return kSoundSpeaker_Mono;
        case 4: return kSoundSpeaker_Quad;
        case 6: return kSoundSpeaker_5Point1;
        case 8: return kSoundSpeaker_7Point1;
        default: return kSoundSpeaker_Stereo;
    }
}

SDL_AudioFormat SdlFormat(int32 format) {
    switch (format) {
        case kSoundFormat_Pcm8: return AUDIO_S8;
        case kSoundFormat_Pcm24:
        case kSoundFormat_Pcm32: return AUDIO_S32SYS;
        case kSoundFormat_PcmFloat: return AUDIO_F32SYS;
        default: return AUDIO_S16SYS;
    }
}
}  // namespace

const char* tbSoundOutput::GetOutputTypeName(int32 type) {
    if (type < 0 || type >= kSoundOutput_Count) return "UNKNOWN";
    return kOutputKinds[type].name;
}

void tbSoundOutput::SetHostOverrides(const tbSoundHostOverrides* overrides) {
    s_hasOverrides = overrides != nullptr;
    s_overrides = overrides ? *overrides : tbSoundHostOverrides();
}

tbSoundOutput::tbSoundOutput() { m_subsystemStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

tbSoundOutput::~tbSoundOutput() {
    Stop();
    if (m_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int32 tbSoundOutput::GetOutput(int32* type) const {
    if (!type) return kSoundResult_InvalidParam;
    if (m_outputType != kSoundOutput_AutoDetect || !m_subsystemStarted) {
        *type = m_outputType;
        return kSoundResult_Ok;
    }
    // Left to choose by itself, the output is whatever SDL picked for this machine.
    const char* current = SDL_GetCurrentAudioDriver();
    *type = kSoundOutput_Unknown;
    if (current && std::strcmp(current, "dummy") == 0) {
        *type = kSoundOutput_NoSound;
        return kSoundResult_Ok;
    }
    for (int32 i = 0; i < kSoundOutput_Count; ++i) {
        if (current && kOutputKinds[i].sdlDriver && std::strcmp(current, kOutputKinds[i].sdlDriver) == 0) {
            *type = i;
            break;
        }
    }
    return kSoundResult_Ok;
}

int32 tbSoundOutput::SetOutput(int32 type) {
    if (m_running) return kSoundResult_Initialized;
    if (type < 0 || type >= kSoundOutput_Count) return kSoundResult_InvalidParam;
    if (!IsNoSound(type) && type != kSoundOutput_AutoDetect && !kOutputKinds[type].sdlDriver) {
        return kSoundResult_Unsupported;
    }
    m_outputType = type;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::GetNumDrivers(int32* count) const {
    if (!count) return kSoundResult_InvalidParam;
    *count = 0;
    if (s_hasOverrides && s_overrides.driverListResult != kSoundResult_Ok) return s_overrides.driverListResult;
    if (s_hasOverrides && s_overrides.driverCount >= 0) {
        *count = s_overrides.driverCount;
        return kSoundResult_Ok;
    }
    if (!m_subsystemStarted) return kSoundResult_Enumeration;
    const int n = SDL_GetNumAudioDevices(0);
    if (n < 0) return kSoundResult_Enumeration;
    *count = n;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::GetDriverInfo(int32 id, char* name, int32 nameLength) const {
    int32 count = 0;
    const int32 r = GetNumDrivers(&count);
    if (r != kSoundResult_Ok) return r;
    if (id < 0 || id >= count) return kSoundResult_InvalidDriver;
    if (!name || nameLength <= 0) return kSoundResult_Ok;
    const char* driverName = nullptr;
    if (s_hasOverrides && s_overrides.driverName) {
        driverName = s_overrides.driverName;
    } else if (m_subsystemStarted) {
        driverName = SDL_GetAudioDeviceName(id, 0);
    }
    if (!driverName) driverName = "";
    std::strncpy(name, driverName, static_cast<size_t>(nameLength) - 1);
    name[nameLength - 1] = '\0';
    return kSoundResult_Ok;
}

int32 tbSoundOutput::GetDriverCaps(int32 id, uint32* caps, int32* speakerMode) const {
    int32 count = 0;
    const int32 r = GetNumDrivers(&count);
    if (r != kSoundResult_Ok) return r;
    if (id < 0 || id >= count) return kSoundResult_InvalidDriver;
    if (caps)
        *caps = (s_hasOverrides && s_overrides.driverCaps >= 0) ? static_cast<uint32>(s_overrides.driverCaps) : 0u;
    if (speakerMode) {
        int32 mode = kSoundSpeaker_Stereo;
        SDL_AudioSpec spec;
        if (m_subsystemStarted && SDL_GetAudioDeviceSpec(id, 0, &spec) == 0)
            mode = SpeakerModeForChannels(spec.channels);
        if (s_hasOverrides && s_overrides.driverSpeakerMode >= 0) mode = s_overrides.driverSpeakerMode;
        *speakerMode = mode;
    }
    return kSoundResult_Ok;
}

int32 tbSoundOutput::GetDriver(int32* id) const {
    if (!id) return kSoundResult_InvalidParam;
    *id = 0;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::SetDSPBufferSize(uint32 length, int32 count) {
    if (m_running) return kSoundResult_Initialized;
    if (length == 0 || count <= 0) return kSoundResult_InvalidParam;
    m_dspBufferLength = length;
    m_dspBufferCount = count;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::SetSoftwareFormat(int32 sampleRate, int32 format, int32, int32, int32 resampler) {
    if (m_running) return kSoundResult_Initialized;
    if (sampleRate < 8000 || format < kSoundFormat_Pcm8 || format > kSoundFormat_PcmFloat) {
        return kSoundResult_InvalidParam;
    }
    m_sampleRate = sampleRate;
    m_format = format;
    m_resampler = resampler;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::SetSpeakerMode(int32 mode) {
    if (m_running) return kSoundResult_Initialized;
    if (mode < kSoundSpeaker_Raw || mode > kSoundSpeaker_7Point1) return kSoundResult_InvalidParam;
    m_speakerMode = mode;
    return kSoundResult_Ok;
}

int32 tbSoundOutput::Set3DNumListeners(int32 count) {
    if (count < 1 || count > 4) return kSoundResult_InvalidParam;
    m_listenerCount = count;
    return kSoundResult_Ok;
}

void tbSoundOutput::MixSilence(void*, uint8* stream, int32 length) {
    SDL_memset(stream, 0, static_cast<size_t>(length));
}

int32 tbSoundOutput::Start() {
    if (m_running) return kSoundResult_Initialized;
    if (IsNoSound(m_outputType)) {
        m_running = true;
        return kSoundResult_Ok;
    }
    if (m_outputType != kSoundOutput_AutoDetect) {
        const char* wanted = kOutputKinds[m_outputType].sdlDriver;
        const char* current = m_subsystemStarted ? SDL_GetCurrentAudioDriver() : nullptr;
        if (!current || std::strcmp(current, wanted) != 0) {
            char previous[64] = "";
            if (current) SDL_strlcpy(previous, current, sizeof(previous));
            if (SDL_AudioInit(wanted) != 0) {
                // Put the machine's own driver back so a later fallback can still use it.
                if (previous[0]) SDL_AudioInit(previous);
                return kSoundResult_OutputInit;
            }
        }
    }
    if (!m_subsystemStarted || !SDL_GetCurrentAudioDriver()) return kSoundResult_OutputInit;
    if (s_hasOverrides && s_overrides.openFailures > 0) {
        --s_overrides.openFailures;
        return kSoundResult_OutputCreateBuffer;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = m_sampleRate;
    want.format = SdlFormat(m_format);
    want.channels = static_cast<Uint8>(ChannelsForSpeakerMode(m_speakerMode));
    want.samples = static_cast<Uint16>(m_dspBufferLength > 0xFFFFu ? 0xFFFFu : m_dspBufferLength);
    want.callback = &tbSoundOutput::MixSilence;
    want.userdata = this;
    SDL_AudioSpec have;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return kSoundResult_OutputCreateBuffer;
    m_device = device;
    m_running = true;
    SDL_PauseAudioDevice(device, 0);
    return kSoundResult_Ok;
}

void tbSoundOutput::Stop() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_running = false;
}
