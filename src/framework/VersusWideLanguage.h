#pragma once

/// The versus setup screen's wide-language flag: its panels need more room in every language
/// but English and Japanese - Kana. Computed from the current language.
namespace VersusWideLanguage {
bool IsSet();
}  // namespace VersusWideLanguage
