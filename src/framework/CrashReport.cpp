#include "framework/CrashReport.h"

#include <SDL.h>

#include <cstring>

#include "core/tbAssert.h"
#include "platform/tbCrashReportLibrary.h"

namespace {
/// What the library is told about the application.
struct ApplicationInfo {
    uint32 size;
    const char* identifier;
    const char* prefix;
    const char16_t* applicationName;
    const char16_t* company;
    uint16 version[4];
};

/// How the library's handler behaves; the second word turns on its own process handling.
struct HandlerSettings {
    uint32 size;
    uint32 reserved0;
    uint32 ownProcessHandling;
    uint32 reserved[8];
};

typedef int32 (*InitFn)(const ApplicationInfo* info, const HandlerSettings* settings, int32 ownProcess);
typedef int32 (*IsReadyToExitFn)();
typedef int32 (*GetVersionFromAppFn)(ApplicationInfo* info);

const char16_t kApplicationName[] = u"Gorvin Ruzeze";
const char16_t kCompanyName[] = u"Tamberlow Games";
constexpr uint16 kFixedVersionMajor = 47106;
}  // namespace

const char* const CrashReport::kEntryPointNames[kEntryPointCount] = {
    "InitCrashRpt",       "SendReport",           "IsReadyToExit",
    "SetCustomInfo",      "AddUserInfoToReport",  "RemoveUserInfoFromReport",
    "AddFileToReport",    "RemoveFileFromReport", "GetVersionFromApp",
    "GetVersionFromFile",
};
const char CrashReport::kApplicationId[] = "5e1f7a2b-9c40-4d6e-a713-0f2e6b4c8d91";

CrashReport::CrashReport() {
    Load();
    if (m_loaded) Install(kApplicationId, nullptr, "Gorvin Ruzeze", "Tamberlow Games", true);
    if (m_entryPoints[kEntry_Init]) InstallFixedVersion();
}

CrashReport::~CrashReport() {
    if (IsReadyToExitFn ready = reinterpret_cast<IsReadyToExitFn>(m_entryPoints[kIsReadyToExit])) {
        while (ready() == 0) SDL_Delay(100);
    }
    if (m_fallbackHandle) tbCrashReportLibrary::RemoveFirstChanceHandler(m_fallbackHandle);
    m_fallbackHandle = nullptr;
    if (m_library) tbCrashReportLibrary::Close(m_library);
    m_library = nullptr;
}

void CrashReport::Load() {
    m_loaded = false;
    m_installed = false;
    std::memset(m_entryPoints, 0, sizeof(m_entryPoints));
    m_library = tbCrashReportLibrary::Open("crashrpt.dll");
    bool complete = m_library != nullptr;
    for (int32 i = 0; i < kEntryPointCount && m_library; ++i) {
        m_entryPoints[i] = tbCrashReportLibrary::FindEntryPoint(m_library, kEntryPointNames[i]);
        complete = complete && m_entryPoints[i] != nullptr;
    }
    m_loaded = complete;
    if (!m_loaded && !m_fallbackHandle) {
        m_fallbackHandle = tbCrashReportLibrary::AddFirstChanceHandler(&CrashReport::FallbackHandler);
    }
    tbLog("Crash reports: %s\n", m_loaded ? "loaded" : "not loaded");
}

bool CrashReport::Install(const char* identifier, const char* prefix, const char* applicationName, const char* company,
                          bool ownProcess) {
    (void)applicationName;
    (void)company;
    GetVersionFromAppFn getVersion = reinterpret_cast<GetVersionFromAppFn>(m_entryPoints[kGetVersionFromApp]);
    InitFn init = reinterpret_cast<InitFn>(m_entryPoints[kEntry_Init]);
    if (!getVersion || !init) return false;
    ApplicationInfo info = {};
    info.size = sizeof(info);
    info.identifier = identifier;
    info.prefix = prefix;
    info.applicationName = kApplicationName;
    info.company = kCompanyName;
    if (getVersion(&info) == 0) {
        info.version[0] = 1;
        info.version[1] = info.version[2] = info.version[3] = 0;
    }
    HandlerSettings settings = {};
    settings.size = sizeof(settings);
    settings.ownProcessHandling = 1;
    m_installed = init(&info, &settings, ownProcess ? 1 : 0) != 0;
    return m_installed;
}

void CrashReport::InstallFixedVersion() {
    InitFn init = reinterpret_cast<InitFn>(m_entryPoints[kEntry_Init]);
    ApplicationInfo info = {};
    info.size = sizeof(info);
    info.identifier = kApplicationId;
    info.applicationName = kApplicationName;
    info.company = kCompanyName;
    info.version[0] = kFixedVersionMajor;
    m_installed = init(&info, nullptr, 1) != 0;
}

int32 CrashReport::FallbackHandler(void* exceptionPointers) {
    // The handler receives the exception code as the first word of what it is given.
    if (!exceptionPointers) return 0;
    uint32 code = 0;
    std::memcpy(&code, exceptionPointers, sizeof(code));
    return code == kIgnoredExceptionCode ? -1 : 0;
}
