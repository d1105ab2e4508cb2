#include "framework/DialogueFilterTables.h"

namespace {

constexpr DialogueReplaceHelper DialogueFilterTablesR = kReplace_InPlace;
constexpr DialogueReplaceHelper DialogueFilterTablesG = kReplace_Growing;
constexpr DialogueReplaceHelper K = kReplace_Kana;

template <int32 N>
constexpr DialogueReplaceList List(const DialogueReplacePair (&pairs)[N]) {
    return DialogueReplaceList{pairs, N};
}

constexpr DialogueReplacePair kSpeechStyle[] = {
    {" me", " meesa", DialogueFilterTablesG},        {" Me", " Meesa", DialogueFilterTablesG},
    {"Your", "Yoosa", DialogueFilterTablesG},        {"your", "yoosa", DialogueFilterTablesG},
    {"You're", "Yoosa", DialogueFilterTablesR},      {"you're", "yoosa", DialogueFilterTablesR},
    {"You ", "Yoosa ", DialogueFilterTablesG},       {"you ", "yoosa ", DialogueFilterTablesG},
    {" us", " oosa", DialogueFilterTablesG},         {"This ", "Deesa ", DialogueFilterTablesG},
    {"this ", "deesa ", DialogueFilterTablesG},      {"I ", "Meesa ", DialogueFilterTablesG},
    {"My ", "Meesa ", DialogueFilterTablesG},        {"my ", "meesa ", DialogueFilterTablesG},
    {"thy ", "yoosa ", DialogueFilterTablesG},       {"Thy ", "Yoosa ", DialogueFilterTablesG},
    {"We've", "Weesa ", DialogueFilterTablesG},      {"we've", "weesa ", DialogueFilterTablesG},
    {"We ", "Weesa ", DialogueFilterTablesG},        {"we ", "weesa ", DialogueFilterTablesG},
    {"okay ", "okeeday ", DialogueFilterTablesG},    {"ok ", "okeeday ", DialogueFilterTablesG},
    {"rude ", "wude ", DialogueFilterTablesR},       {"fighting ", "crunchin' ", DialogueFilterTablesG},
    {"fight ", "crunchin' ", DialogueFilterTablesG},
};

// English and every language without a list of its own: the guest franchise's word in its
// three case forms first, then the game's own words.
constexpr DialogueReplacePair kSillyDefault[] = {
    {"brakkles", "butt", DialogueFilterTablesR}, {"Brakkles", "Butt", DialogueFilterTablesR},
    {"BRAKKLES", "BUTT", DialogueFilterTablesR}, {"ruzeze", "butt", DialogueFilterTablesR},
    {"Ruzeze", "Butt", DialogueFilterTablesR},   {"Gorvin", "Butt", DialogueFilterTablesR},
    {"gorvin", "butt", DialogueFilterTablesR},   {"Health", "Butt", DialogueFilterTablesR},
    {"health", "butt", DialogueFilterTablesR},   {"Magic", "Butt", DialogueFilterTablesR},
    {"magic", "butt", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSillyFrench[] = {
    {"Destin", "Prout", DialogueFilterTablesR},  {"destin", "prout", DialogueFilterTablesR},
    {"Courage", "Prout", DialogueFilterTablesR}, {"courage", "prout", DialogueFilterTablesR},
    {"Festin", "Prout", DialogueFilterTablesR},  {"festin", "prout", DialogueFilterTablesR},
    {"Ruzeze", "Prout", DialogueFilterTablesR},  {"ruzeze", "prout", DialogueFilterTablesR},
    {"Gorvin", "Prout", DialogueFilterTablesR},  {"gorvin", "prout", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSillyItalian[] = {
    {"Gorvin", "Pupu", DialogueFilterTablesR},   {"gorvin", "pupu", DialogueFilterTablesR},
    {"Magia", "Pupu", DialogueFilterTablesR},    {"magia", "pupu", DialogueFilterTablesR},
    {"Vita", "Pupu", DialogueFilterTablesR},     {"vita", "pupu", DialogueFilterTablesR},
    {"Arma", "Pupu", DialogueFilterTablesR},     {"arma", "pupu", DialogueFilterTablesR},
    {"Reliquia", "Pupu", DialogueFilterTablesR}, {"reliquia", "pupu", DialogueFilterTablesR},
    {"Torre", "Pupu", DialogueFilterTablesR},    {"torre", "pupu", DialogueFilterTablesR},
    {"Salute", "Pupu", DialogueFilterTablesR},   {"salute", "pupu", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSillyGerman[] = {
    {"ruzeze", "butt", DialogueFilterTablesR},
    {"Ruzeze", "Butt", DialogueFilterTablesR},
    {"Gorvin", "Butt", DialogueFilterTablesR},
    {"gorvin", "butt", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSillySpanish[] = {
    {"Caballería", "Chufla", DialogueFilterTablesR}, {"caballería", "chufla", DialogueFilterTablesR},
    {"Gorvinería", "Chufla", DialogueFilterTablesR}, {"gorvinería", "chufla", DialogueFilterTablesR},
    {"Albricias", "Chufla", DialogueFilterTablesR},  {"albricias", "chufla", DialogueFilterTablesR},
    {"Reliquia", "Chufla", DialogueFilterTablesR},   {"reliquia", "chufla", DialogueFilterTablesR},
    {"Partitura", "Chufla", DialogueFilterTablesR},  {"partitura", "chufla", DialogueFilterTablesR},
    {"Vida", "Chufla", DialogueFilterTablesG},       {"vida", "chufla", DialogueFilterTablesG},
    {"Gorvin", "Chufla", DialogueFilterTablesG},     {"gorvin", "chufla", DialogueFilterTablesG},
    {"Aala", "Chufla", DialogueFilterTablesG},       {"aala", "chufla", DialogueFilterTablesG},
    {"Orden", "Chufla", DialogueFilterTablesG},      {"orden", "chufla", DialogueFilterTablesG},
    {"Torre", "Chufla", DialogueFilterTablesG},      {"torre", "chufla", DialogueFilterTablesG},
};

constexpr DialogueReplacePair kSquidKanji[] = {
    {"ナイト", "イカ", DialogueFilterTablesR},
    {"騎士団", "危惧衆", DialogueFilterTablesR},
    {"騎士", "イカ", DialogueFilterTablesR},
    {"ボクメツ", "ゼツメツ", DialogueFilterTablesR},
    {"ゴルビン", "吸盤", DialogueFilterTablesR},
    {"ヘスマリン", "乙姫", DialogueFilterTablesR},
    {"魔力", "イカスミ", DialogueFilterTablesG},
    {"体力", "度胸", DialogueFilterTablesR},
    {"魔法", "漁法", DialogueFilterTablesR},
    {"勇者", "漁師", DialogueFilterTablesR},
    {"レリック", "釣り具", DialogueFilterTablesR},
    {"エッセンス", "ダシ汁", DialogueFilterTablesR},
    {"アルチ・ポーション", "究極のスープ", DialogueFilterTablesR},
    {"ポーション", "スープ", DialogueFilterTablesR},
    {"サイファーコイン", "サイファーコンブ", DialogueFilterTablesR},
    {"ボム", "ウニ", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSquidKana[] = {
    {"ナイト", "イカ", DialogueFilterTablesR},
    {"きしだん", "きぐしゅう", K},
    {"きし", "イカ", K},
    {"ボクメツ", "ゼツメツ", DialogueFilterTablesR},
    {"ゴルビン", "きゅうばん", DialogueFilterTablesG},
    {"ヘスマリン", "おとひめ", DialogueFilterTablesR},
    {"まりょく", "イカスミ", DialogueFilterTablesR},
    {"たいりょく", "どきょう", DialogueFilterTablesR},
    {"まほう", "ぎょほう", DialogueFilterTablesG},
    {"ゆうしゃ", "りょうし", DialogueFilterTablesR},
    {"レリック", "つりぐ", DialogueFilterTablesR},
    {"エッセンス", "ダシじる", DialogueFilterTablesR},
    {"アルチ・ポーション", "きゅうきょくスープ", DialogueFilterTablesR},
    {"ポーション", "スープ", DialogueFilterTablesR},
    {"サイファーコイン", "サイファーコンブ", DialogueFilterTablesR},
    {"ボム", "ウニ", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSamuraiKanji[] = {
    {"ナイト", "サムライ", DialogueFilterTablesG},
    {"ゴルビン", "クワ", DialogueFilterTablesR},
    {"騎士", "武士", DialogueFilterTablesR},
    {"ヘスマリン</f>様", "お局様</f>", DialogueFilterTablesR},
    {"ヘスマリン", "お局様", DialogueFilterTablesR},
    {"です。", "でござる。", DialogueFilterTablesG},
    {"ありがとう", "かたじけない", DialogueFilterTablesG},
    {"あなた", "おぬし", DialogueFilterTablesR},
    {"魔力", "妖力", DialogueFilterTablesR},
    {"体力", "根性", DialogueFilterTablesR},
    {"魔法", "妖術", DialogueFilterTablesR},
    {"勇者", "浪人", DialogueFilterTablesR},
};

constexpr DialogueReplacePair kSamuraiKana[] = {
    {"ナイト", "サムライ", DialogueFilterTablesG},
    {"ゴルビン", "クワ", DialogueFilterTablesR},
    {"きし", "ぶし", K},
    {"ヘスマリン</f>さま", "おつぼねさま</f>", DialogueFilterTablesR},
    {"ヘスマリン", "おつぼねさま", DialogueFilterTablesR},
    {"です。", "でござる。", DialogueFilterTablesG},
    {"ありがとう", "かたじけない", DialogueFilterTablesG},
    {"あなた", "おぬし", DialogueFilterTablesR},
    {"まりょく", "ようりょく", DialogueFilterTablesG},
    {"たいりょく", "こんじょう", DialogueFilterTablesR},
    {"まほう", "ようじゅつ", DialogueFilterTablesG},
    {"ゆうしゃ", "ろうにん", DialogueFilterTablesR},
};

constexpr DialogueReplaceList kDialogueFilterTablesNone = {nullptr, 0};
constexpr DialogueReplaceList kSpeechStyleList = List(kSpeechStyle);

constexpr DialogueReplaceList kSillyByLanguage[DialogueFilterTables::kLanguageCount] = {
    List(kSillyDefault), List(kSillyFrench),        List(kSillyItalian),       List(kSillyGerman),
    List(kSillySpanish), kDialogueFilterTablesNone, kDialogueFilterTablesNone, List(kSillyDefault),
    List(kSillyDefault), List(kSillyDefault),       List(kSillyDefault),       List(kSillyDefault),
};

constexpr int32 kDialogueFilterTablesKanji = 5;
constexpr int32 kDialogueFilterTablesKana = 6;

}  // namespace

namespace DialogueFilterTables {

const DialogueReplaceList& GetSpeechStyle() { return kSpeechStyleList; }

const DialogueReplaceList& GetSillyWords(int32 language) {
    return language >= 0 && language < kLanguageCount ? kSillyByLanguage[language] : kSillyByLanguage[0];
}

const DialogueReplaceList& GetSquidWords(int32 language) {
    static constexpr DialogueReplaceList kKanjiList = List(kSquidKanji);
    static constexpr DialogueReplaceList kKanaList = List(kSquidKana);
    return language == kDialogueFilterTablesKanji  ? kKanjiList
           : language == kDialogueFilterTablesKana ? kKanaList
                                                   : kDialogueFilterTablesNone;
}

const DialogueReplaceList& GetSamuraiWords(int32 language) {
    static constexpr DialogueReplaceList kKanjiList = List(kSamuraiKanji);
    static constexpr DialogueReplaceList kKanaList = List(kSamuraiKana);
    return language == kDialogueFilterTablesKanji  ? kKanjiList
           : language == kDialogueFilterTablesKana ? kKanaList
                                                   : kDialogueFilterTablesNone;
}

}  // namespace DialogueFilterTables
