#pragma once

#include "core/tbTypes.h"

class tbSoundEventSystem;

/// Output kinds, numbered as the driver log and the output fallbacks expect.
enum tbSoundOutputType : int32 {
    kSoundOutput_AutoDetect = 0,
    kSoundOutput_Unknown = 1,
    kSoundOutput_NoSound = 2,
    kSoundOutput_WavWriter = 3,
    kSoundOutput_NoSoundNrt = 4,
    kSoundOutput_WavWriterNrt = 5,
    kSoundOutput_DirectSound = 6,
    kSoundOutput_WinMM = 7,
    kSoundOutput_Wasapi = 8,
    kSoundOutput_Asio = 9,
    kSoundOutput_Oss = 10,
    kSoundOutput_Alsa = 11,
    kSoundOutput_Esd = 12,
    kSoundOutput_PulseAudio = 13,
    kSoundOutput_CoreAudio = 14,
    kSoundOutput_Count = 28,
};

/// Driver capability bits.
enum : uint32 {
    kSoundCaps_HardwareEmulated = 0x2,
};

enum tbSoundSpeakerMode : int32 {
    kSoundSpeaker_Raw = 0,
    kSoundSpeaker_Mono = 1,
    kSoundSpeaker_Stereo = 2,
    kSoundSpeaker_Quad = 3,
    kSoundSpeaker_Surround = 4,
    kSoundSpeaker_5Point1 = 5,
    kSoundSpeaker_7Point1 = 6,
};

enum tbSoundFormat : int32 {
    kSoundFormat_None = 0,
    kSoundFormat_Pcm8 = 1,
    kSoundFormat_Pcm16 = 2,
    kSoundFormat_Pcm24 = 3,
    kSoundFormat_Pcm32 = 4,
    kSoundFormat_PcmFloat = 5,
};

enum tbSoundResampler : int32 {
    kSoundResampler_NoInterpolation = 0,
    kSoundResampler_Linear = 1,
};

/// What the host machine reports, replaced for tests that stand in for machines without a
/// device, with odd drivers, or whose output fails to open. -1 / null fields keep the real value.
struct tbSoundHostOverrides {
    int32 driverCount = -1;
    int32 driverListResult = 0;  ///< non-zero: reading the driver list fails with this code
    const char* driverName = nullptr;
    int32 driverCaps = -1;
    int32 driverSpeakerMode = -1;
    int32 openFailures = 0;  ///< the next n output opens fail to create their buffer
};

/// The low-level audio output under the event system: driver choice and the mixing format.
/// Sound leaves the program through an SDL audio device; with no sound data it mixes silence.
class tbSoundOutput {
public:
    /// The output kind's name; "UNKNOWN" outside the kinds.
    static const char* GetOutputTypeName(int32 type);
    /// Null restores the real host. The overrides are copied.
    static void SetHostOverrides(const tbSoundHostOverrides* overrides);

    /// The chosen output kind; when left to detect, the kind of SDL's driver. A kSoundResult_ code.
    int32 GetOutput(int32* type) const;
    /// Chooses the output before start-up.
    int32 SetOutput(int32 type);
    int32 GetNumDrivers(int32* count) const;
    /// Name of driver `id`, cut to `nameLength` - 1 characters.
    int32 GetDriverInfo(int32 id, char* name, int32 nameLength) const;
    int32 GetDriverCaps(int32 id, uint32* caps, int32* speakerMode) const;
    int32 GetDriver(int32* id) const;
    /// The mixing buffers, format and speaker mode, taken only before the output runs
    /// (kSoundResult_Initialized after; kSoundResult_InvalidParam for values out of range).
    int32 SetDSPBufferSize(uint32 length, int32 count);
    int32 SetSoftwareFormat(int32 sampleRate, int32 format, int32 outputChannels, int32 maxInputChannels,
                            int32 resampler);
    int32 SetSpeakerMode(int32 mode);
    /// 1 to 4 listeners.
    int32 Set3DNumListeners(int32 count);

    /// Whether the event system started the output.
    bool IsRunning() const { return m_running; }
    /// Whether an SDL device is open (false for the no-sound outputs).
    bool HasDevice() const { return m_device != 0; }
    int32 GetSampleRate() const { return m_sampleRate; }
    int32 GetFormat() const { return m_format; }
    int32 GetSpeakerMode() const { return m_speakerMode; }
    uint32 GetDSPBufferLength() const { return m_dspBufferLength; }
    int32 GetDSPBufferCount() const { return m_dspBufferCount; }
    int32 Get3DNumListeners() const { return m_listenerCount; }

private:
    friend class tbSoundEventSystem;
    tbSoundOutput();
    ~tbSoundOutput();
    int32 Start();
    void Stop();
    static void MixSilence(void* user, uint8* stream, int32 length);

    int32 m_outputType = kSoundOutput_AutoDetect;
    int32 m_sampleRate = 48000;
    int32 m_format = kSoundFormat_Pcm16;
    int32 m_resampler = kSoundResampler_Linear;
    int32 m_speakerMode = kSoundSpeaker_Stereo;
    uint32 m_dspBufferLength = 1024;
    int32 m_dspBufferCount = 4;
    int32 m_listenerCount = 1;
    uint32 m_device = 0;
    bool m_running = false;
    bool m_subsystemStarted = false;
};
