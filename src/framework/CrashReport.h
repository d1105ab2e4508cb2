#pragma once

#include "core/tbTypes.h"

/// Crash reports through the crash-report library when it is present. One object lives from
/// static initialisation (before main) to program exit.
class CrashReport {
public:
    static constexpr int32 kEntryPointCount = 10;
    static constexpr uint32 kIgnoredExceptionCode = 0xCCE17000u;
    static const char* const kEntryPointNames[kEntryPointCount];
    static const char kApplicationId[];

    /// Loads the library and, when it is complete, installs reporting.
    CrashReport();
    /// Waits until the library is ready to exit, then removes the fallback handler.
    ~CrashReport();
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;

    /// Loaded only when the library opened and has every entry point; otherwise the fallback
    /// handler stands in.
    void Load();
    bool Install(const char* identifier, const char* prefix, const char* applicationName, const char* company,
                 bool ownProcess);
    /// The library's own notification code continues at the fault (-1); every other
    /// exception goes on to the next handler (0).
    static int32 FallbackHandler(void* exceptionPointers);

    bool IsLoaded() const { return m_loaded; }
    bool IsInstalled() const { return m_installed; }
    bool HasFallbackHandler() const { return m_fallbackHandle != nullptr; }

private:
    enum EntryPoint {
        kEntry_Init,
        kSendReport,
        kIsReadyToExit,
        kSetCustomInfo,
        kAddUserInfoToReport,
        kRemoveUserInfoFromReport,
        kAddFileToReport,
        kRemoveFileFromReport,
        kGetVersionFromApp,
        kGetVersionFromFile,
    };

    /// Reinstalls with the build's fixed version number, as the library expects after the
    /// first install.
    void InstallFixedVersion();

    void* m_library = nullptr;
    void* m_entryPoints[kEntryPointCount] = {};
    void* m_fallbackHandle = nullptr;
    bool m_loaded = false;
    bool m_installed = false;
};
