#pragma once

#include "core/tbTypes.h"

enum {
    kLanguage_English = 0,
    kLanguage_French,
    kLanguage_Italian,
    kLanguage_German,
    kLanguage_Spanish,
    kLanguage_JapaneseKanji,
    kLanguage_JapaneseKana,
    kLanguage_Russian,
    kLanguage_BrazilianPortuguese,
    kLanguage_Korean,
    kLanguage_ChineseSimplified,
    kLanguage_ChineseTraditional,
    kLanguage_Count
};

/// The current language, its availability and a few platform flags.
class tbPlatform {
public:
    /// The process-wide record, made on first use with every language available.
    static tbPlatform& GetInstance();

    /// Boot: timer resolution and the language the store reports.
    void InitLanguageFromStore();

    /// The language the game shows (a kLanguage_ value); the store's is kept apart for a reset.
    int32 GetLanguage() const { return m_language; }
    void SetLanguage(int32 language) { m_language = language; }
    /// Back to the language the store reported at boot.
    void ResetLanguageToStore() { m_language = m_storeLanguage; }
    int32 GetStoreLanguage() const { return m_storeLanguage; }
    void SetStoreLanguage(int32 language) { m_storeLanguage = language; }

    /// Marks a language offered in the options; asserts outside kLanguage_Count.
    void SetLanguageAvailable(int32 index, bool available);
    bool IsLanguageAvailable(int32 index) const;
    int32 GetAvailableLanguageCount() const { return m_availableCount; }

    const char* GetLanguageName() const { return GetLanguageName(m_language); }
    /// The language's name (GetLanguageSuffix: its file suffix); asserts and gives "" outside the range.
    const char* GetLanguageName(int32 index) const;
    const char* GetLanguageSuffix(int32 index) const;

    /// Whether the current language is Japanese in kanji, Korean or either Chinese (kana Japanese
    /// is not counted).
    bool IsCjkLanguage() const;
    /// Japanese in either script (languages 5 and 6).
    bool IsJapanese() const { return m_language == 5 || m_language == 6; }
    bool IsStoreLanguageJapanese() const { return m_storeLanguage == 5 || m_storeLanguage == 6; }

    /// Whether the store client ran at boot.
    bool IsStoreRunning() const { return m_storeRunning; }
    /// Cloud saves need the store running and the player's permission.
    bool IsCloudStorageUsable() const { return m_storeRunning && m_cloudStorageAllowed; }
    /// The player's permission for cloud saves.
    void SetCloudStorageAllowed(bool allowed) { m_cloudStorageAllowed = allowed; }
    bool IsSavingEnabled() const { return m_savingEnabled; }
    /// Off: the save manager queues no save writes until it is on again.
    void SetSavingEnabled(bool enabled) { m_savingEnabled = enabled; }

    /// Back to the state after construction (tests).
    void Reset();

    /// The language index for a store language name, or -1 when it is not one of ours.
    static int32 LanguageFromStoreName(const char* name);

private:
    tbPlatform() { Reset(); }

    int32 m_language;
    bool m_storeRunning;
    bool m_cloudStorageAllowed;
    bool m_savingEnabled;
    int32 m_storeLanguage;
    bool m_available[kLanguage_Count];
    int32 m_availableCount;
};
