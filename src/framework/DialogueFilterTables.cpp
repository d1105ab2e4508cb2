#include "framework/DialogueFilterTables.h"

namespace {

constexpr DialogueReplaceHelper R = kReplace_InPlace;
constexpr DialogueReplaceHelper G = kReplace_Growing;
constexpr DialogueReplaceHelper K = kReplace_Kana;

template <int32 N>
constexpr DialogueReplaceList List(const DialogueReplacePair (&pairs)[N]) {
    return DialogueReplaceList{pairs, N};
}

constexpr DialogueReplacePair kSpeechStyle[] = {
    {" me", " meesa", G},       {" Me", " Meesa", G},     {"Your", "Yoosa", G},      {"your", "yoosa", G},
    {"You're", "Yoosa", R},     {"you're", "yoosa", R},   {"You ", "Yoosa ", G},     {"you ", "yoosa ", G},
    {" us", " oosa", G},        {"This ", "Deesa ", G},   {"this ", "deesa ", G},    {"I ", "Meesa ", G},
    {"My ", "Meesa ", G},       {"my ", "meesa ", G},     {"thy ", "yoosa ", G},     {"Thy ", "Yoosa ", G},
    {"We've", "Weesa ", G},     {"we've", "weesa ", G},   {"We ", "Weesa ", G},      {"we ", "weesa ", G},
    {"okay ", "okeeday ", G},   {"ok ", "okeeday ", G},   {"rude ", "wude ", R},     {"fighting ", "crunchin' ", G},
    {"fight ", "crunchin' ", G},
};

// English and every language without a list of its own: the guest franchise's word in its
// three case forms first, then the game's own words.
constexpr DialogueReplacePair kSillyDefault[] = {
    {"brakkles", "butt", R}, {"Brakkles", "Butt", R}, {"BRAKKLES", "BUTT", R}, {"ruzeze", "butt", R},
    {"Ruzeze", "Butt", R},   {"Gorvin", "Butt", R},   {"gorvin", "butt", R},   {"Health", "Butt", R},
    {"health", "butt", R},   {"Magic", "Butt", R},    {"magic", "butt", R},
};

constexpr DialogueReplacePair kSillyFrench[] = {
    {"Destin", "Prout", R},  {"destin", "prout", R}, {"Courage", "Prout", R}, {"courage", "prout", R},
    {"Festin", "Prout", R},  {"festin", "prout", R}, {"Ruzeze", "Prout", R},  {"ruzeze", "prout", R},
    {"Gorvin", "Prout", R},  {"gorvin", "prout", R},
};

constexpr DialogueReplacePair kSillyItalian[] = {
    {"Gorvin", "Pupu", R},   {"gorvin", "pupu", R},   {"Magia", "Pupu", R}, {"magia", "pupu", R},
    {"Vita", "Pupu", R},     {"vita", "pupu", R},     {"Arma", "Pupu", R},  {"arma", "pupu", R},
    {"Reliquia", "Pupu", R}, {"reliquia", "pupu", R}, {"Torre", "Pupu", R}, {"torre", "pupu", R},
    {"Salute", "Pupu", R},   {"salute", "pupu", R},
};

constexpr DialogueReplacePair kSillyGerman[] = {
    {"ruzeze", "butt", R}, {"Ruzeze", "Butt", R}, {"Gorvin", "Butt", R}, {"gorvin", "butt", R},
};

constexpr DialogueReplacePair kSillySpanish[] = {
    {"Caballería", "Chufla", R}, {"caballería", "chufla", R}, {"Gorvinería", "Chufla", R},
    {"gorvinería", "chufla", R}, {"Albricias", "Chufla", R},  {"albricias", "chufla", R},
    {"Reliquia", "Chufla", R},   {"reliquia", "chufla", R},   {"Partitura", "Chufla", R},
    {"partitura", "chufla", R},  {"Vida", "Chufla", G},       {"vida", "chufla", G},
    {"Gorvin", "Chufla", G},     {"gorvin", "chufla", G},     {"Aala", "Chufla", G},
    {"aala", "chufla", G},       {"Orden", "Chufla", G},      {"orden", "chufla", G},
    {"Torre", "Chufla", G},      {"torre", "chufla", G},
};

constexpr DialogueReplacePair kSquidKanji[] = {
    {"ナイト", "イカ", R},         {"騎士団", "危惧衆", R},           {"騎士", "イカ", R},
    {"ボクメツ", "ゼツメツ", R},   {"ゴルビン", "吸盤", R},           {"ヘスマリン", "乙姫", R},
    {"魔力", "イカスミ", G},       {"体力", "度胸", R},               {"魔法", "漁法", R},
    {"勇者", "漁師", R},           {"レリック", "釣り具", R},         {"エッセンス", "ダシ汁", R},
    {"アルチ・ポーション", "究極のスープ", R},                          {"ポーション", "スープ", R},
    {"サイファーコイン", "サイファーコンブ", R},                        {"ボム", "ウニ", R},
};

constexpr DialogueReplacePair kSquidKana[] = {
    {"ナイト", "イカ", R},         {"きしだん", "きぐしゅう", K},     {"きし", "イカ", K},
    {"ボクメツ", "ゼツメツ", R},   {"ゴルビン", "きゅうばん", G},     {"ヘスマリン", "おとひめ", R},
    {"まりょく", "イカスミ", R},   {"たいりょく", "どきょう", R},     {"まほう", "ぎょほう", G},
    {"ゆうしゃ", "りょうし", R},   {"レリック", "つりぐ", R},         {"エッセンス", "ダシじる", R},
    {"アルチ・ポーション", "きゅうきょくスープ", R},                    {"ポーション", "スープ", R},
    {"サイファーコイン", "サイファーコンブ", R},                        {"ボム", "ウニ", R},
};

constexpr DialogueReplacePair kSamuraiKanji[] = {
    {"ナイト", "サムライ", G},         {"ゴルビン", "クワ", R},       {"騎士", "武士", R},
    {"ヘスマリン</f>様", "お局様</f>", R},                            {"ヘスマリン", "お局様", R},
    {"です。", "でござる。", G},       {"ありがとう", "かたじけない", G},
    {"あなた", "おぬし", R},           {"魔力", "妖力", R},           {"体力", "根性", R},
    {"魔法", "妖術", R},               {"勇者", "浪人", R},
};

constexpr DialogueReplacePair kSamuraiKana[] = {
    {"ナイト", "サムライ", G},         {"ゴルビン", "クワ", R},       {"きし", "ぶし", K},
    {"ヘスマリン</f>さま", "おつぼねさま</f>", R},                    {"ヘスマリン", "おつぼねさま", R},
    {"です。", "でござる。", G},       {"ありがとう", "かたじけない", G},
    {"あなた", "おぬし", R},           {"まりょく", "ようりょく", G}, {"たいりょく", "こんじょう", R},
    {"まほう", "ようじゅつ", G},       {"ゆうしゃ", "ろうにん", R},
};

constexpr DialogueReplaceList kNone = {nullptr, 0};
constexpr DialogueReplaceList kSpeechStyleList = List(kSpeechStyle);

constexpr DialogueReplaceList kSillyByLanguage[DialogueFilterTables::kLanguageCount] = {
    List(kSillyDefault), List(kSillyFrench),  List(kSillyItalian), List(kSillyGerman),
    List(kSillySpanish), kNone,               kNone,               List(kSillyDefault),
    List(kSillyDefault), List(kSillyDefault), List(kSillyDefault), List(kSillyDefault),
};

constexpr int32 kKanji = 5;
constexpr int32 kKana = 6;

}  // namespace

namespace DialogueFilterTables {

const DialogueReplaceList& GetSpeechStyle() { return kSpeechStyleList; }

const DialogueReplaceList& GetSillyWords(int32 language) {
    return language >= 0 && language < kLanguageCount ? kSillyByLanguage[language] : kSillyByLanguage[0];
}

const DialogueReplaceList& GetSquidWords(int32 language) {
    static constexpr DialogueReplaceList kKanjiList = List(kSquidKanji);
    static constexpr DialogueReplaceList kKanaList = List(kSquidKana);
    return language == kKanji ? kKanjiList : language == kKana ? kKanaList : kNone;
}

const DialogueReplaceList& GetSamuraiWords(int32 language) {
    static constexpr DialogueReplaceList kKanjiList = List(kSamuraiKanji);
    static constexpr DialogueReplaceList kKanaList = List(kSamuraiKana);
    return language == kKanji ? kKanjiList : language == kKana ? kKanaList : kNone;
}

}  // namespace DialogueFilterTables
