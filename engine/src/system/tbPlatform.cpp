#include "system/tbPlatform.h"

#include <cstring>

#include "core/tbAssert.h"
#include "platform/tbStoreClient.h"
#include "system/tbStore.h"

namespace {
struct LanguageRecord {
    const char* name;
    const char* suffix;
};

constexpr LanguageRecord kLanguages[kLanguage_Count] = {
    {"English", "_eng"},
    {"French", "_fra"},
    {"Italian", "_ita"},
    {"German", "_deu"},
    {"Spanish", "_spa"},
    {"Japanese - Kanji", "_jpn"},
    {"Japanese - Kana", "_jpn"},
    {"Russian", "_rus"},
    {"Brazilian Portuguese", "_por"},
    {"Korean", "_kor"},
    {"Chinese - Simplified", "_zhs"},
    {"Chinese - Traditional", "_zht"},
};

struct StoreLanguage {
    const char* storeName;
    int32 language;
};

constexpr StoreLanguage kStoreLanguages[] = {
    {"german", kLanguage_German},
    {"italian", kLanguage_Italian},
    {"french", kLanguage_French},
    {"spanish", kLanguage_Spanish},
    {"latam", kLanguage_Spanish},
    {"russian", kLanguage_Russian},
    {"brazilian", kLanguage_BrazilianPortuguese},
    {"japanese", kLanguage_JapaneseKanji},
    {"koreana", kLanguage_Korean},
    {"schinese", kLanguage_ChineseSimplified},
    {"tchinese", kLanguage_ChineseTraditional},
};
}  // namespace

tbPlatform& tbPlatform::GetInstance() {
    static tbPlatform s_platform;
    return s_platform;
}

void tbPlatform::Reset() {
    m_language = 0;
    m_storeRunning = false;
    m_cloudStorageAllowed = false;
    m_savingEnabled = true;
    m_storeLanguage = 0;
    for (bool& available : m_available) available = true;
    m_availableCount = kLanguage_Count;
}

int32 tbPlatform::LanguageFromStoreName(const char* name) {
    if (!name) return -1;
    for (const StoreLanguage& entry : kStoreLanguages) {
        if (std::strcmp(entry.storeName, name) == 0) return entry.language;
    }
    return -1;
}

void tbPlatform::InitLanguageFromStore() {
    // SDL's timers already run at millisecond resolution here; there is nothing to raise.
    if (tbStore::IsRunning()) {
        m_storeRunning = true;
        m_cloudStorageAllowed = true;
        tbStoreClient& client = tbStoreClient::Get();
        if (client.HasApps()) {
            const int32 language = LanguageFromStoreName(client.GetCurrentGameLanguage());
            if (language >= 0) m_language = language;
        }
    }
    m_storeLanguage = m_language;
}

void tbPlatform::SetLanguageAvailable(int32 index, bool available) {
    if (index < 0 || index >= kLanguage_Count) {
        TB_ASSERT_TEXT("language < kLanguage_Count", "language %d", index);
        return;
    }
    if (m_available[index] == available) return;
    m_available[index] = available;
    m_availableCount += available ? 1 : -1;
}

bool tbPlatform::IsLanguageAvailable(int32 index) const {
    if (index < 0 || index >= kLanguage_Count) return false;
    return m_available[index];
}

const char* tbPlatform::GetLanguageName(int32 index) const {
    if (index < 0 || index >= kLanguage_Count) {
        TB_ASSERT_TEXT("language < kLanguage_Count", "language %d", index);
        return "";
    }
    return kLanguages[index].name;
}

const char* tbPlatform::GetLanguageSuffix(int32 index) const {
    if (index < 0 || index >= kLanguage_Count) {
        TB_ASSERT_TEXT("language < kLanguage_Count", "language %d", index);
        return "";
    }
    return kLanguages[index].suffix;
}

bool tbPlatform::IsCjkLanguage() const {
    return m_language == 5 || m_language == 9 || m_language == 10 || m_language == 11;
}
