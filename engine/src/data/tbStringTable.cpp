#include "data/tbStringTable.h"

#include <cstdio>
#include <cstring>

#include "core/tbMemory.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbStringTableFormat.h"

namespace {
tbPakFile* s_languageArchive = nullptr;
constexpr int32 kKanaLanguage = 6;
}  // namespace

tbStringTable::tbStringTable() : m_language(0), m_column(0), m_loaded(false), m_segmented(false), m_format(nullptr) {
    m_path[0] = '\0';
}

tbStringTable::~tbStringTable() { Release(); }

void tbStringTable::SetLanguageArchive(tbPakFile* archive) { s_languageArchive = archive; }
tbPakFile* tbStringTable::GetLanguageArchive() { return s_languageArchive; }

void tbStringTable::Load(const char* path, int32 language) {
    std::snprintf(m_path, sizeof(m_path), "%s", path);
    tbStringTableFormat* format = tbStringTableFormat::Acquire(m_path, nullptr, tbMemory::GetResourceHeap(), language);
    Release();
    m_format = format;
    if (!m_format) return;
    m_format->SetShowMissing(true);
    m_segmented = m_format->IsSegmented();
    RefreshLanguage(language);
    m_loaded = true;
}

void tbStringTable::Release() {
    tbStringTableFormat::Release(m_format);
    m_format = nullptr;
    m_loaded = false;
    m_segmented = false;
}

void tbStringTable::RefreshLanguage(int32 language) {
    m_language = language;
    if (!m_format) return;
    if (!m_segmented) {
        m_column = m_format->FindColumn(tbStringTableFormat::GetLanguageName(language));
        return;
    }
    m_column = -1;
    const int32 loaded = m_format->GetLanguage();
    if (loaded == language || (loaded >= 5 && loaded <= 6 && language >= 5 && language <= 6)) return;
    // The segment is normally inside the language's archive. Without a held reference the
    // archive is loaded for the read when it exists; loose segment files are read otherwise.
    tbPakFile* archive = nullptr;
    if (!s_languageArchive) {
        char name[32];
        std::snprintf(name, sizeof(name), "loctext%s.pak", tbStringTableFormat::GetLanguageSuffix(language));
        if (tbFileReader::Exists(name)) archive = tbStringTableFormat::LoadLanguagePak(language);
    }
    m_format->LoadLanguage(m_path, language);
    tbPakFile::Release(archive);
}

const char* tbStringTable::GetStringByRow(int32 row) const {
    if (!m_loaded) return nullptr;
    if (m_segmented) return m_format->GetSubTableString(row, m_language == kKanaLanguage ? 1 : 0);
    return m_format->GetString(row, m_column);
}

const char* tbStringTable::GetString(const char* key) const {
    if (key && std::strcmp(key, " ") == 0) return key;
    if (!m_loaded || !key) return nullptr;
    return GetStringByRow(m_format->FindRow(key));
}

const char* tbStringTable::GetEnglishString(const char* key) const {
    if (key && std::strcmp(key, " ") == 0) return key;
    if (!m_loaded || !key) return nullptr;
    const int32 row = m_format->FindRow(key);
    if (m_segmented) return m_format->GetEnglishString(row);
    return m_format->GetString(row, m_format->FindColumn("English"));
}

const char* tbStringTable::GetStringByHash(uint32 hash) const {
    if (!m_loaded) return nullptr;
    return GetStringByRow(m_format->FindRowByHash(hash));
}

int32 tbStringTable::FindRow(const char* key) const { return m_loaded ? m_format->FindRow(key) : 0; }

uint32 tbStringTable::GetRowCount() const { return m_loaded ? m_format->GetRowCount() : 0; }

const char* tbStringTable::GetRowText(int32 row) const { return m_loaded ? m_format->GetString(row, 0) : nullptr; }

void tbStringTable::SetShowMissing(bool on) {
    if (m_loaded) m_format->SetShowMissing(on);
}
