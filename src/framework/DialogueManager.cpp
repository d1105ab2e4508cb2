#include "framework/DialogueManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrameSet.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbReferenceHash.h"
#include "core/tbString.h"
#include "core/tbUtf8.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/BodySwap.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueSpeaker.h"
#include "framework/DialogueTextFilter.h"
#include "framework/DialogueTriggers.h"
#include "framework/Game.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SoundTables.h"
#include "framework/TextSplice.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbFont.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"
#include "text/tbTextTagColor.h"

namespace {

constexpr const char* kPrefixes[DialogueManager::kPrefixCount] = {"GKM_",  "GKF_", "WMK_", "DVK_",
                                                                  "DDVK_", "ZVK_", "DEF_"};
constexpr const char* kPainterQuestion = "Question_painterRevYesNo_1";
constexpr const char* kSecondChoiceFirst = "DEF_FairyGodmotherIntro_Costume_Remove_Yes";
constexpr const char* kTriggerPrefix = "Trigger";
constexpr int32 kVoiceScene = 0;
constexpr f32 kAutoAdvanceIdle = 0.5f;
constexpr int32 kDialogueManagerBlinkFrames = 80;
constexpr int32 kBlinkShownAbove = 40;

// The box, in world units of the screen camera.
constexpr int32 kBoxColumns = 22;
constexpr int32 kBoxRowsA = 3;
constexpr int32 kBoxRowsB = 4;
constexpr int32 kPortraitBoxSize = 3;
constexpr int32 kBoxStyleA = 2;
constexpr int32 kBoxStyleB = 11;
constexpr f32 kBoxIndent = 4.8f;
constexpr f32 kTextIndent = 5.5f;
constexpr f32 kTextDrop = 0.8f;
constexpr f32 kPortraitInset = 2.4f;
/// The most a portrait may span inside its box of three tiles, clear of the box's rim.
constexpr f32 kPortraitRoom = 4.0f;
constexpr f32 kArrowInsetX = 1.4f;
constexpr f32 kArrowDrop = 4.1f;
constexpr f32 kDialogueManagerFrameDepth = 1.0f;
// The key line stands just under the box, ending where the arrow does, so that it never covers
// the page's text or its answers; its glyphs follow the player's bindings.
constexpr f32 kKeyHintGap = -0.6f;
constexpr f32 kKeyHintDrop = 1.3f;
constexpr f32 kKeyHintWidth = 20.0f;
constexpr uint32 kKeyHintAlign = 0x40 | 0x08 | 0x02;
// The words come from the dialogue table, in the player's language; a table without them still
// shows the keys.
constexpr const char* kKeyHintNextRow = "dialogue_keys_next";
constexpr const char* kKeyHintChooseRow = "dialogue_keys_choose";
constexpr const char* kKeyHintNextKeys = "<b menuaction=buttonA></b>";
constexpr const char* kKeyHintChooseKeys = "<b menuaction=left></b><b menuaction=right></b> <b menuaction=buttonA></b>";

// The Japanese portraits of four bundles, unless the body of the character is swapped.
struct JapanesePortrait {
    const char* bundle;
    const char* japanese;
    int32 bodySwapCharacter;
};
constexpr JapanesePortrait kJapanesePortraits[] = {
    {"dialogue/charPortraitRirir.anb", "dialogue/charPortraitRirirJPN.anb", -1},
    {"dialogue/charPortraitsKbK.anb", "dialogue/charPortraitsKbKJPN.anb", 9},
    {"dialogue/charPortraitRadar.anb", "dialogue/charPortraitRadarJPN.anb", -1},
    {"dialogue/charPortraitE.anb", "dialogue/charPortraitEJPN.anb", 11},
};

char s_dialogueManagerText[DialogueManager::kTextBufferSize];
char s_formatted[DialogueManager::kTextBufferSize];

int32 DialogueManagerLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool IsJapaneseLanguage(int32 language) {
    return language == kLanguage_JapaneseKanji || language == kLanguage_JapaneseKana;
}
bool DialogueManagerIsWideLanguage(int32 language) {
    return language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
           language == kLanguage_ChineseTraditional;
}
bool DialogueManagerIsCjk(int32 language) {
    return language == kLanguage_JapaneseKanji || DialogueManagerIsWideLanguage(language);
}
bool DialogueManagerIsChinese(int32 language) {
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

int32 LinesPerPage(int32 language, bool custom) {
    if (language == kLanguage_JapaneseKanji || DialogueManagerIsChinese(language)) return 2;
    if (language == kLanguage_Korean && custom) return 2;
    return 3;
}

f32 LineSpacing(int32 language) {
    if (language == kLanguage_Korean) return 0.3f;
    if (DialogueManagerIsChinese(language)) return 0.0f;
    return 0.4f;
}

/// Whether a string table can be loaded: already held, or its files are in the data. A table
/// under "loctext" that nothing holds yet is read as a master and its language segments.
bool IsTableAvailable(const char* path) {
    if (!path || !path[0]) return false;
    if (tbStringTableFormat::GetCache().Find(path)) return true;
    if (!tbString::Contains(path, "loctext")) return tbFileReader::IsAvailable(path);
    char name[DialogueManager::kTablePathSize];
    const int32 length = TextSplice::Copy(name, sizeof(name), path);
    if (length == 0 || length < int32(std::strlen(path))) return false;
    name[length - 1] = 'm';
    if (!tbFileReader::IsAvailable(name)) return false;
    for (const int32 language : {tbPlatform::GetInstance().GetLanguage(), int32(kLanguage_English)}) {
        tbStringTableFormat::GetLocalizedSegmentName(name, path, sizeof(name), language);
        if (!tbFileReader::IsAvailable(name)) return false;
    }
    return true;
}

bool DialogueManagerIsBundleAvailable(const char* path) {
    return path && path[0] && (tbAnbFormat::GetCache().Find(path) || tbFileReader::IsAvailable(path));
}

/// The game's event of a voice name, -1 when it has none.
int32 FindSoundEvent(const char* name) {
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < kSoundEventCount; ++i) {
        if (g_soundEvents[i].hash == hash) return i;
    }
    return -1;
}

void PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (event < 0 || !sound.IsInitialised() || sound.GetSceneCount() <= kVoiceScene) return;
    sound.Play(event, sound.GetScene(kVoiceScene));
}

/// Characters of a name as they show: for a name in a colour tag, those inside the tag.
int32 CountNameChars(const char* name) {
    const char* open = std::strchr(name, '>');
    if (!open) {
        const char* cursor = name;
        return int32(tbUtf8::Count(cursor, false));
    }
    const char* close = std::strchr(open, '<');
    uint32 bytes = uint32(close ? close - open : std::strlen(open));
    const char* cursor = open;
    int32 count = 0;
    while (bytes > 0 && tbUtf8::DecodeBounded(bytes, cursor) != 0) ++count;
    return count - 1;
}

/// Whether a text holds a conversion that writes through an argument ("%n"): data texts are
/// formatted with the caller's arguments, never with one that stores.
bool HasStoringConversion(const char* text) {
    for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0123456789.*'hlLqjzt", *p)) ++p;
        if (*p == 'n') return true;
    }
    return false;
}

void HideAnim(tbAnimComponent* anim) {
    if (anim) anim->SetVisible(false);
}

}  // namespace

/// What a row's speaker resolved to.
struct DialogueManager::ResolvedSpeaker {
    /// The speaker as the same-speaker test of the next row sees it.
    uint32 keyHash = 0;
    bool blank = false;
    /// Off for the sepia speaker, whose portrait has no body-swap variants.
    bool bodySwapPortrait = true;
    const char* bundle = nullptr;
    int32 palette = -1;
    const char* name = nullptr;
    int32 voice = kVoice_Default;
};

// --- Lifecycle -------------------------------------------------------------------------------------

DialogueManager& DialogueManager::GetInstance() {
    static DialogueManager s_instance;
    return s_instance;
}

DialogueManager::DialogueManager() : m_renderPass(&passEffects), m_defaultRenderPass(&passEffects) {
    // The caches the manager holds references in must outlive it: made first, they go last.
    tbStringTableFormat::GetCache();
    tbAnbFormat::GetCache();
    tbSoundManager::GetInstance();
    m_sound = new tbSoundComponent();
    PaletteManager::SetOverrideChangedCallback([] { DialogueManager::GetInstance().ApplyPaletteOverride(); });
}

DialogueManager::~DialogueManager() {
    PaletteManager::SetOverrideChangedCallback(nullptr);
    Unload();
    m_dialogueTable.Release();
    m_speakerTable.Release();
    m_voice.Release();
    delete m_sound;
}

void DialogueManager::LoadTables(const char* dialogueTablePath, const char* speakerTablePath) {
    if (m_loaded) {
        CheckLanguage(false);
        return;
    }
    if (!IsTableAvailable(dialogueTablePath) || !IsTableAvailable(speakerTablePath)) {
        tbLog("DialogueManager: the dialogue tables \"%s\" and \"%s\" are not in the data\n",
              dialogueTablePath ? dialogueTablePath : "", speakerTablePath ? speakerTablePath : "");
        return;
    }
    tbFont::Get(kFontPath);
    if (TextSplice::Copy(m_tablePath, sizeof(m_tablePath), dialogueTablePath) < int32(std::strlen(dialogueTablePath))) {
        tbLog("DialogueManager: the dialogue table path \"%s\" is longer than %d bytes\n", dialogueTablePath,
              kTablePathSize - 1);
        return;
    }
    m_language = DialogueManagerLanguage();
    m_dialogueTable.Load(m_tablePath, m_language);
    m_speakerTable.Load(speakerTablePath, m_language);
    if (!m_dialogueTable.IsLoaded() || !m_speakerTable.IsLoaded()) {
        tbLog("DialogueManager: the dialogue tables did not load\n");
        m_dialogueTable.Release();
        m_speakerTable.Release();
        return;
    }

    CreateBox();

    const tbStringTableFormat* dialogue = m_dialogueTable.GetFormat();
    m_speakerColumn = dialogue->FindColumn("Speaker");
    m_branchColumn = dialogue->FindColumn("Branch");
    m_nextColumns[0] = dialogue->FindColumn("NextID");
    m_nextColumns[1] = dialogue->FindColumn("NextID2");
    m_nextColumns[2] = dialogue->FindColumn("NextID3");
    m_triggerColumn = dialogue->FindColumn("Trigger");
    m_textColumn =
        m_dialogueTable.IsSegmented() ? -1 : dialogue->FindColumn(tbStringTableFormat::GetLanguageName(m_language));

    ReadSpeakerColumns();
    const tbStringTableFormat* speakers = m_speakerTable.GetFormat();
    const int32 rows = int32(speakers->GetRowCount());
    m_speakerCount = rows > 1 ? rows - 1 : 0;
    m_speakers = m_speakerCount > 0 ? new (std::nothrow) DialogueSpeaker[size_t(m_speakerCount)] : nullptr;
    if (!m_speakers) m_speakerCount = 0;
    for (int32 i = 0; i < m_speakerCount; ++i) {
        const int32 row = i + 1;
        DialogueSpeaker& speaker = m_speakers[i];
        auto cell = [&](int32 column) -> const char* {
            const char* text = column >= 0 ? speakers->GetString(row, column) : nullptr;
            return text && text[0] && !tbStringTableFormat::IsErrorString(text) ? text : nullptr;
        };
        speaker.key = cell(m_keyColumn);
        speaker.keyHash = speakers->GetCellValue(row, m_keyColumn);
        if (speaker.keyHash == 0 && speaker.key) speaker.keyHash = tbHash::HashString(speaker.key);
        speaker.portrait = cell(m_portraitColumn);
        speaker.portraitZova = cell(m_portraitZovaColumn);
        speaker.anim = cell(m_animColumn);
        speaker.palette = cell(m_paletteColumn);
        const char* wildcard = cell(m_wildcardColumn);
        speaker.wildcardHash = wildcard ? tbHash::HashString(wildcard) : 0;
        speaker.voiceEvent = DialogueSpeaker::kDefaultVoiceEvent;
        if (const char* voice = cell(m_voiceColumn)) {
            speaker.voiceEvent = FindSoundEvent(voice);
            if (speaker.voiceEvent < 0) {
                tbLog("DialogueManager: speaker %s names no sound event \"%s\"\n", speaker.key ? speaker.key : "?",
                      voice);
            }
        }
        SetSpeakerNames(speaker, row);
    }

    for (int32 i = 0; i < kPrefixCount; ++i) m_prefixHashes[i] = tbHash::HashString(kPrefixes[i]);
    m_lineTime = 0.0f;
    m_lineIndex = 0;
    m_pageCompleteTime = 0.0f;
    m_lineCount = 0;
    m_loaded = true;
}

void DialogueManager::ReadSpeakerColumns() {
    const tbStringTableFormat* speakers = m_speakerTable.GetFormat();
    if (!speakers) return;
    const char* language = tbStringTableFormat::GetLanguageName(m_language);
    char name[96];
    m_nameColumn = speakers->FindColumn(language);
    std::snprintf(name, sizeof(name), "%sSwap", language);
    m_swapNameColumn = speakers->FindColumn(name);
    std::snprintf(name, sizeof(name), "%sSwapNeutral", language);
    m_neutralNameColumn = speakers->FindColumn(name);
    m_wildcardColumn = speakers->FindColumn("Wildcard");
    m_keyColumn = speakers->FindColumn("Speaker");
    m_portraitColumn = speakers->FindColumn("Portrait");
    m_portraitZovaColumn = speakers->FindColumn("PortraitZova");
    m_animColumn = speakers->FindColumn("Anim");
    m_voiceColumn = speakers->FindColumn("VO");
    m_paletteColumn = speakers->FindColumn("Palette");
}

void DialogueManager::SetSpeakerNames(DialogueSpeaker& speaker, int32 row) const {
    const tbStringTableFormat* speakers = m_speakerTable.GetFormat();
    auto cell = [&](int32 column) -> const char* {
        const char* text = column >= 0 ? speakers->GetString(row, column) : nullptr;
        return text && !tbStringTableFormat::IsErrorString(text) ? text : nullptr;
    };
    speaker.baseName = cell(m_nameColumn);
    const bool english = m_language == kLanguage_English;
    const char* swap = english ? cell(m_swapNameColumn) : nullptr;
    const char* neutral = english ? cell(m_neutralNameColumn) : nullptr;
    speaker.swapName = swap && swap[0] ? swap : speaker.baseName;
    speaker.neutralName = neutral && neutral[0] ? neutral : speaker.baseName;
    switch (speaker.key ? BodySwap::GetPronounModeForTag(speaker.key) : 0) {
        case BodySwap::kPronoun_Other: speaker.displayName = speaker.swapName; break;
        case BodySwap::kPronoun_Neutral: speaker.displayName = speaker.neutralName; break;
        default: speaker.displayName = speaker.baseName; break;
    }
}

void DialogueManager::ReloadLanguage(bool force) {
    if (m_loaded) CheckLanguage(force);
}

void DialogueManager::CheckLanguage(bool force) {
    const int32 language = DialogueManagerLanguage();
    if (!force && language == m_language) return;
    m_language = language;
    m_dialogueTable.RefreshLanguage(language);
    m_speakerTable.RefreshLanguage(language);
    const tbStringTableFormat* dialogue = m_dialogueTable.GetFormat();
    m_textColumn = m_dialogueTable.IsSegmented() || !dialogue
                       ? -1
                       : dialogue->FindColumn(tbStringTableFormat::GetLanguageName(language));
    ReadSpeakerColumns();
    for (int32 i = 0; i < m_speakerCount; ++i) SetSpeakerNames(m_speakers[i], i + 1);
}

void DialogueManager::Unload() {
    SetCardMatch(nullptr);
    if (!m_loaded) return;
    m_loaded = false;
    Stop();
    DeleteBox();
    delete[] m_speakers;
    m_speakers = nullptr;
    m_speakerCount = 0;
    m_dialogueTable.Release();
    m_speakerTable.Release();
}

// --- The box ---------------------------------------------------------------------------------------

f32 DialogueManager::GetScreenOffsetY() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

tbVector3 DialogueManager::GetBoxCorner() const { return m_customBoxPosition ? m_boxPosition : GetCameraCorner(); }

tbVector3 DialogueManager::GetCameraCorner() const {
    const tbCamera* camera = m_defaultRenderPass->GetCamera(0);
    if (!camera) return tbVector3();
    tbVector3 position;
    camera->GetPosition(&position);
    return tbVector3(position.x - camera->GetViewWidth() * 0.5f, position.y + camera->GetViewHeight() * 0.5f, 0.0f);
}

void DialogueManager::CreateBox() {
    const int32 rows[kBoxCount] = {kBoxRowsA, kBoxRowsB, kPortraitBoxSize};
    const int32 columns[kBoxCount] = {kBoxColumns, kBoxColumns, kPortraitBoxSize};
    const int32 styles[kBoxCount] = {kBoxStyleA, kBoxStyleB, kBoxStyleA};
    for (int32 i = 0; i < kBoxCount; ++i) {
        m_boxes[i] = new TiledRectAnim(styles[i], 0);
        m_boxes[i]->SetRenderList(m_renderPass);
        m_boxes[i]->SetSize(columns[i], rows[i], 1);
        m_boxes[i]->SetHidden(false);
    }
    PlaceBoxes();

    const tbCamera* camera = m_defaultRenderPass->GetCamera(0);
    const f32 viewWidth = camera ? camera->GetViewWidth() : 0.0f;
    const tbVector3 corner = GetCameraCorner();
    m_arrowHome = tbVector3(corner.x + viewWidth - kArrowInsetX, corner.y - kArrowDrop + GetScreenOffsetY(), corner.z);
    m_arrow = new tbAnimComponent(m_renderPass);
    if (DialogueManagerIsBundleAvailable(kArrowBundle)) {
        m_arrow->SetAnimResource(kArrowBundle);
        m_arrow->PlaySequence(kArrowSequence, -1, 0.0f);
        m_arrow->SetFrame(0);
    } else {
        tbLog("DialogueManager: the next-page arrow \"%s\" is not in the data\n", kArrowBundle);
    }
    m_arrow->SetPosition(m_arrowHome);
    m_arrow->SetVisible(false);
    m_keyHint = new tbTextComponent();
    m_keyHint->Init(
        tbTextDef(m_renderPass, kFontPath).Colour(m_textColour).Box(true, kKeyHintWidth, 0.0f).Align(kKeyHintAlign));
    m_keyHint->SetPosition(m_arrowHome - tbVector3(kKeyHintGap, kKeyHintDrop, 0.0f));
    m_keyHint->SetVisible(false);
    m_keyHintChoices = false;
    ApplyPaletteOverride();
}

void DialogueManager::UpdateKeyHint(bool shown, bool choices, f32 dt) {
    if (!m_keyHint) return;
    // Set again each time it shows, so a page starts from the tags and bindings of the moment.
    if (shown && (!m_keyHint->IsVisible() || choices != m_keyHintChoices)) {
        const int32 row = FindRow(choices ? kKeyHintChooseRow : kKeyHintNextRow);
        const char* words = row != tbStringTableFormat::kInvalidIndex ? RowText(row) : "";
        m_keyHint->SetText(words[0] ? words : (choices ? kKeyHintChooseKeys : kKeyHintNextKeys));
        m_keyHintChoices = choices;
    }
    m_keyHint->SetPosition(m_arrow->GetPosition() - tbVector3(kKeyHintGap, kKeyHintDrop, 0.0f));
    m_keyHint->SetVisible(shown);
    // Hidden, the text takes its key glyphs along.
    if (!shown) return;
    // A binding changed in the options shows on the next frame.
    ObjectUtil::RefreshTextButtons(m_keyHint);
    m_keyHint->Update(dt);
}

void DialogueManager::DeleteBox() {
    for (TiledRectAnim*& box : m_boxes) {
        delete box;
        box = nullptr;
    }
    delete m_arrow;
    m_arrow = nullptr;
    delete m_keyHint;
    m_keyHint = nullptr;
}

void DialogueManager::PlaceBoxes() {
    const tbVector3 corner = GetBoxCorner();
    const f32 top = corner.y + GetScreenOffsetY();
    // The frames lie a little further off than the text, portrait and arrow, so that the pass's
    // far-to-near order draws them first.
    const f32 z = corner.z + kDialogueManagerFrameDepth;
    if (m_boxes[kBox_A]) m_boxes[kBox_A]->SetPosition(corner.x + kBoxIndent, top, z);
    if (m_boxes[kBox_B]) m_boxes[kBox_B]->SetPosition(corner.x + kBoxIndent, top, z);
    if (m_boxes[kBox_C]) m_boxes[kBox_C]->SetPosition(corner.x, top, z);
}

void DialogueManager::SetBoxPosition(bool custom, f32 x, f32 y, f32 z) {
    m_customBoxPosition = custom;
    m_boxPosition = tbVector3(x, y, z);
    PlaceBoxes();
}

void DialogueManager::ResetBoxValues() {
    SetBoxPosition(false, 0.0f, 0.0f, 0.0f);
    SetRenderPass(m_defaultRenderPass);
    m_showSpeakerNames = true;
    m_versusSlot = -1;
}

void DialogueManager::SetRenderPass(tbRenderPass* pass) {
    if (!pass) pass = m_defaultRenderPass;
    m_renderPass = pass;
    for (TiledRectAnim* box : m_boxes) {
        if (box) box->SetRenderList(pass);
    }
    if (m_arrow) m_arrow->SetRenderPass(pass);
    if (m_keyHint) m_keyHint->SetRenderPass(pass);
}

tbVector3 DialogueManager::GetTextOrigin() const {
    const tbVector3 corner = GetBoxCorner();
    const f32 wide = DialogueManagerIsWideLanguage(DialogueManagerLanguage()) ? 0.3f : 0.0f;
    return tbVector3(corner.x + kTextIndent, corner.y + GetScreenOffsetY() - kTextDrop + wide, corner.z);
}

void DialogueManager::ShowBoxes(bool visible) {
    for (TiledRectAnim* box : m_boxes) {
        if (box) box->SetHidden(visible);
    }
    if (m_arrow) m_arrow->SetVisible(visible);
    if (m_keyHint) m_keyHint->SetVisible(false);
}

void DialogueManager::ReleaseBoxTiles() {
    // The frames are drawn as shapes until the HUD tile art exists: only the arrow has decoded
    // frames of its own.
    if (m_arrow && m_arrow->GetFrameSet()) m_arrow->GetFrameSet()->ClearTextureOverride();
}

void DialogueManager::ApplyPaletteOverride() {
    if (!m_loaded && !m_arrow) return;
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    if (!m_arrow) return;
    if (palettes && palettes->IsOverrideActive()) {
        if (tbAnimFrameSet* set = m_arrow->GetFrameSet()) {
            set->BuildTextureOverride(palettes->GetPalette(kPalette_Global, false));
        }
        m_arrow->SetOverridePalette(palettes->GetPalette(kPalette_GlobalSepia, false));
    } else {
        m_arrow->SetOverridePalette(m_arrow->GetFrameSet() ? m_arrow->GetFrameSet()->GetPalette() : nullptr);
    }
    m_arrow->Update(0.0f);
}

// --- Table cells -----------------------------------------------------------------------------------

const char* DialogueManager::Cell(int32 row, int32 column) const {
    const tbStringTableFormat* table = m_dialogueTable.GetFormat();
    if (!table || row < 0 || column < 0) return nullptr;
    const char* text = table->GetString(row, column);
    return text && text[0] && !tbStringTableFormat::IsErrorString(text) ? text : nullptr;
}

uint32 DialogueManager::CellHash(int32 row, int32 column) const {
    const tbStringTableFormat* table = m_dialogueTable.GetFormat();
    if (!table || row < 0 || column < 0) return 0;
    const uint32 stored = table->GetCellValue(row, column);
    if (stored != 0) return stored;
    const char* text = Cell(row, column);
    return text ? tbHash::HashString(text) : 0;
}

const char* DialogueManager::RowText(int32 row) const {
    const tbStringTableFormat* table = m_dialogueTable.GetFormat();
    if (!table || row < 0) return "";
    const char* text = m_dialogueTable.IsSegmented()
                           ? table->GetSubTableString(row, m_language == kLanguage_JapaneseKana ? 1 : 0)
                           : table->GetString(row, m_textColumn);
    return text ? text : "";
}

int32 DialogueManager::FindRow(const char* key) const {
    const tbStringTableFormat* table = m_dialogueTable.GetFormat();
    return table && key && key[0] ? table->FindRow(key) : tbStringTableFormat::kInvalidIndex;
}

// --- Starting --------------------------------------------------------------------------------------

bool DialogueManager::StartDialogue(const char* key, bool useHeroPrefix, int32 checkContinuation, ...) {
    va_list args;
    va_start(args, checkContinuation);
    const bool done = Start(key, useHeroPrefix, checkContinuation != 0, &args);
    va_end(args);
    return done;
}

bool DialogueManager::ShowDialogue(const char* key, bool useHeroPrefix, bool checkContinuation) {
    return Start(key, useHeroPrefix, checkContinuation, nullptr);
}

const char* DialogueManager::GetPrefixText(int32 index) {
    return index >= 0 && index < kPrefixCount ? kPrefixes[index] : nullptr;
}

int32 DialogueManager::FindStartRow(const char* key, bool useHeroPrefix, char* usedKey) const {
    if (!key) return tbStringTableFormat::kInvalidIndex;
    if (!useHeroPrefix) {
        TextSplice::Copy(usedKey, kKeyBufferSize, key);
        return FindRow(usedKey);
    }
    const int32 prefixes[3] = {m_prefixIndex, kPrefix_DEF, m_prefixIndex != kPrefix_GKM ? kPrefix_GKM : -1};
    for (int32 prefix : prefixes) {
        if (prefix < 0) break;
        std::snprintf(usedKey, kKeyBufferSize, "%s%s", kPrefixes[prefix], key);
        const int32 row = FindRow(usedKey);
        if (row >= 0) return row;
    }
    return tbStringTableFormat::kInvalidIndex;
}

bool DialogueManager::IsContinuation(const char* usedKey, int32 row) const {
    const uint32 keyHash = tbHash::HashString(usedKey);
    const uint32 speaker = CellHash(row, m_speakerColumn);
    const int32 rows = int32(m_dialogueTable.GetRowCount());
    for (int32 r = 0; r < rows; ++r) {
        bool leadsHere = false;
        for (int32 column : m_nextColumns) leadsHere = leadsHere || CellHash(r, column) == keyHash;
        if (leadsHere && CellHash(r, m_speakerColumn) == speaker) return true;
    }
    return false;
}

bool DialogueManager::ResolveSpeaker(uint32 speakerHash, ResolvedSpeaker* out) const {
    out->keyHash = speakerHash;
    if (speakerHash == tbHash::HashString(kBlankSpeaker)) {
        out->blank = true;
        if (const DialogueSpeaker* record = FindRowByKey(speakerHash)) out->voice = record->voiceEvent;
        return true;
    }
    bool nameFound = false;
    const DialogueHooks& hooks = DialogueHooks::Get();
    DialogueHooks::VersusSpeaker versus;
    if (m_versusSlot >= 0 && hooks.getVersusSpeaker && hooks.getVersusSpeaker(m_versusSlot, &versus) &&
        (speakerHash == versus.keyHashes[0] || speakerHash == versus.keyHashes[1])) {
        out->bundle = versus.portrait;
        out->palette = versus.paletteIndex;
        out->keyHash = versus.keyHashes[0];
        if (const DialogueSpeaker* record = FindRowByKey(versus.keyHashes[0])) {
            out->voice = record->voiceEvent;
            out->name = record->displayName && record->displayName[0] ? record->displayName : kMissingName;
            nameFound = record->displayName != nullptr;
        }
    }
    if (!nameFound) {
        const uint32 prefixHash = m_prefixHashes[m_prefixIndex];
        const DialogueSpeaker* record = nullptr;
        for (int32 i = 0; i < m_speakerCount && !record; ++i) {
            const DialogueSpeaker& s = m_speakers[i];
            if (s.keyHash == speakerHash && (s.wildcardHash == 0 || s.wildcardHash == prefixHash)) record = &s;
        }
        if (!record) {
            tbLog("DialogueManager: no speaker with the key hash %08x\n", speakerHash);
            return false;
        }
        bool hero = record->wildcardHash == prefixHash;
        if (record->key && std::strcmp(record->key, kSepiaSpeaker) == 0) {
            out->bodySwapPortrait = false;
            if (g_saveSlot.uPlayerType == kPlayerType_Devedid) hero = true;
        }
        out->bundle = record->GetPortrait();
        out->palette = -1;
        if (m_overrideSpeakerHash != 0 && m_overrideSpeakerHash == speakerHash &&
            !(out->bundle && tbString::EqualsNoCase(out->bundle, kGenericPortrait))) {
            out->palette = m_overridePalette;
        } else if (record->palette && PaletteManager::Exists()) {
            out->palette = PaletteManager::GetInstance()->FindPalette(record->palette);
        }
        out->name = record->displayName && record->displayName[0] ? record->displayName : kMissingName;
        out->voice = record->voiceEvent;
        if (hero) {
            out->palette = HeroTypeDefs::GetBasePalette(g_saveSlot.uPlayerType);
            if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_sessionManager.IsFlagSet(kFlag_GiantKing)) {
                out->bundle = kGiantKingPortrait;
                out->palette = -1;
            }
        }
        if (!out->bundle) {
            tbLog("DialogueManager: speaker %s has no portrait\n", record->key ? record->key : "?");
            return false;
        }
    }
    if (!DialogueManagerIsBundleAvailable(out->bundle)) {
        tbLog("DialogueManager: the portrait \"%s\" is not in the data\n", out->bundle ? out->bundle : "");
        return false;
    }
    return true;
}

bool DialogueManager::Start(const char* key, bool useHeroPrefix, bool checkContinuation, va_list* args) {
    m_lineTime = m_pageCompleteTime = m_blinkTime = m_timeSinceFinished = 0.0f;
    m_listener = nullptr;
    m_jumped = false;
    m_textSpeed = kDefaultTextSpeed;
    DeleteLines();
    if (!m_loaded) {
        tbLog("DialogueManager: \"%s\" was started before the dialogue tables loaded\n", key ? key : "");
        return false;
    }
    m_textColour = PaletteManager::Exists() ? PaletteManager::GetInstance()->MapColor(kWhite) : kWhite;
    m_cjkLayout = DialogueManagerIsCjk(DialogueManagerLanguage());

    char usedKey[kKeyBufferSize];
    int32 row = FindStartRow(key, useHeroPrefix, usedKey);
    if (row < 0) {
        tbLog("DialogueManager: the dialogue table has no row \"%s\"\n", key ? key : "");
        return false;
    }
    const bool continuation = checkContinuation && IsContinuation(usedKey, row);
    const bool japanese = IsJapaneseLanguage(DialogueManagerLanguage());
    uint32 previousSpeaker = 0;
    bool hasPrevious = false;
    for (int32 visited = 0;; ++visited) {
        if (visited >= kMaxLines) {
            tbLog("DialogueManager: the dialogue \"%s\" runs on past %d rows; it stops there\n", usedKey, kMaxLines);
            return false;
        }
        const uint32 speakerHash = CellHash(row, m_speakerColumn);
        const char* next = Cell(row, m_nextColumns[0]);
        const char* branch = Cell(row, m_branchColumn);
        const char* rowText = RowText(row);
        const char* trigger = Cell(row, m_triggerColumn);
        if (speakerHash == 0) return false;

        ResolvedSpeaker speaker;
        if (!ResolveSpeaker(speakerHash, &speaker)) {
            tbLog("DialogueManager: the dialogue \"%s\" is not shown\n", usedKey);
            DeleteLines();
            return false;
        }

        int32 prefixChars = 0;
        const bool sameSpeaker = hasPrevious && speaker.keyHash == previousSpeaker;
        if (sameSpeaker || speaker.blank || !m_showSpeakerNames || (continuation && visited == 0)) {
            TextSplice::Copy(s_dialogueManagerText, sizeof(s_dialogueManagerText), rowText);
        } else {
            const char* separator = japanese ? "「" : ": ";
            std::snprintf(s_dialogueManagerText, sizeof(s_dialogueManagerText), "%s%s%s", speaker.name, separator,
                          rowText);
            const char* cursor = separator;
            prefixChars = int32(tbUtf8::Count(cursor, false)) + CountNameChars(speaker.name);
        }
        previousSpeaker = speaker.keyHash;
        hasPrevious = true;

        if (args && !HasStoringConversion(s_dialogueManagerText)) {
            va_list copy;
            va_copy(copy, *args);
            std::vsnprintf(s_formatted, sizeof(s_formatted), s_dialogueManagerText, copy);
            va_end(copy);
        } else {
            if (args) tbLog("DialogueManager: row \"%s\" holds a storing conversion; shown unformatted\n", usedKey);
            TextSplice::Copy(s_formatted, sizeof(s_formatted), s_dialogueManagerText);
        }
        DialogueTextFilter::FilterText(s_formatted);

        if (!AddRowPages(row, speaker, s_formatted, prefixChars, trigger)) {
            tbLog("DialogueManager: the dialogue \"%s\" holds more than %d pages; it stops there\n", usedKey,
                  kMaxLines);
            return false;
        }
        if (branch) {
            if (m_lineCount > 0) m_lines[m_lineCount - 1].choices = branch;
            return true;
        }
        const int32 nextRow = FindRow(next);
        if (nextRow < 0) {
            m_waitForRelease = true;
            return true;
        }
        row = nextRow;
    }
}

tbAnimComponent* DialogueManager::MakePortrait(const char* bundle, const tbVector3& at, int32 palette) const {
    tbAnimComponent* portrait = new tbAnimComponent(m_renderPass);
    portrait->SetAnimResource(bundle);
    if (palette >= 0 && PaletteManager::Exists()) {
        portrait->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
    portrait->PlaySequence(kPortraitSequence, -1, 1.0f);
    portrait->SetPosition(at);
    portrait->SetVisible(false);
    portrait->Update(0.0f);
    // A picture drawn larger than the portrait's box (a versus fighter's large art) is shrunk
    // into it and stood on its middle: it ran over the box's edge and the line beside it.
    const tbVector3 size = portrait->GetFrameSize() * 0.1f;
    const f32 larger = size.x > size.y ? size.x : size.y;
    if (larger > kPortraitRoom) {
        const f32 scale = kPortraitRoom / larger;
        portrait->SetScale(tbVector3(scale, scale, 1.0f));
        const tbVector3 centre = portrait->GetFrameCenter() * (0.1f * scale);
        portrait->SetPosition(at - tbVector3(centre.x, centre.y, 0.0f));
        portrait->Update(0.0f);
    }
    return portrait;
}

tbTextComponent* DialogueManager::MakeRowText(const char* text, int32 language, int32 linesPerPage, f32 extraY) const {
    tbTextComponent* textComponent = new tbTextComponent();
    textComponent->Init(tbTextDef(m_renderPass, kFontPath)
                            .Content(BodySwap::ApplyPronouns(text))
                            .Colour(m_textColour)
                            .Box(true, kTextBoxWidth, 0.0f)
                            .Align(kTextAlign)
                            .VisibleLines(uint32(linesPerPage)));
    textComponent->SetSpacing(LineSpacing(language));
    textComponent->SetVisible(false);
    textComponent->SetPosition(GetTextOrigin() + tbVector3(0.0f, extraY, 0.0f));
    textComponent->Update(0.0f);
    return textComponent;
}

void DialogueManager::OverrideTagColours(tbTextComponent* textComponent) {
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    if (palettes && palettes->IsOverrideActive()) {
        if (tbList* tags = textComponent->GetFormatTags()) {
            tbListIterator it(*tags);
            while (tbTextTag* tag = it.NextItem<tbTextTag>()) {
                if (tag->m_type != tbTextTag::kType_Color) continue;
                auto* colour = static_cast<tbTextTagColor*>(tag);
                colour->SetOverride(palettes->MapColor(colour->GetColor()), true);
            }
        }
    }
}

void DialogueManager::ResolvePortraits(const ResolvedSpeaker& speaker, const char** bundle,
                                       const char** japaneseBundle) {
    *bundle = speaker.bodySwapPortrait ? BodySwap::GetVariantPathByName(speaker.bundle, 0) : speaker.bundle;
    if (!DialogueManagerIsBundleAvailable(*bundle)) {
        tbLog("DialogueManager: the portrait \"%s\" is not in the data; \"%s\" shows\n", *bundle, speaker.bundle);
        *bundle = speaker.bundle;
    }
    *japaneseBundle = GetJapanesePortrait(speaker.bundle);
    if (speaker.bodySwapPortrait)
        *japaneseBundle = BodySwap::GetVariantPathByName(*japaneseBundle, 0);
    else
        *japaneseBundle = speaker.bundle;
    if (!DialogueManagerIsBundleAvailable(*japaneseBundle)) *japaneseBundle = *bundle;
}

int32 DialogueManager::CountedCharsFrom(tbTextComponent* textComponent, int32 firstLine) {
    textComponent->SetFirstVisibleLine(uint32(firstLine));
    textComponent->Update(0.0f);
    const tbRenderObjectFont& object = textComponent->GetRenderObject();
    const tbRenderChar* chars = object.GetRenderChars();
    const int32 begin = object.GetFirstVisibleChar();
    int32 count = 0;
    for (int32 i = begin; chars && i >= 0 && i < begin + object.GetVisibleCharCount(); ++i) {
        if (chars[i].counted) ++count;
    }
    return count;
}

bool DialogueManager::AddRowPages(int32 row, const ResolvedSpeaker& speaker, const char* text, int32 prefixChars,
                                  const char* trigger) {
    const int32 language = DialogueManagerLanguage();
    const bool wideBox = m_cjkLayout && !m_customBoxPosition && language != kLanguage_JapaneseKanji;
    m_arrow->SetPosition(wideBox ? m_arrowHome + tbVector3(0.8f, -0.8f, 0.0f) : m_arrowHome);
    const int32 linesPerPage = LinesPerPage(language, m_customBoxPosition);
    const f32 extraY = DialogueManagerIsChinese(language) && !m_customBoxPosition ? 0.2f : 0.0f;

    tbTextComponent* textComponent = MakeRowText(text, language, linesPerPage, extraY);
    const int32 lines = textComponent->GetLineCount();
    if (lines <= 0) {
        delete textComponent;
        return true;
    }

    OverrideTagColours(textComponent);

    const char* bundle = nullptr;
    const char* japaneseBundle = nullptr;
    if (!speaker.blank) ResolvePortraits(speaker, &bundle, &japaneseBundle);
    const tbVector3 corner = GetBoxCorner();
    const tbVector3 portraitAt(corner.x + kPortraitInset, corner.y + GetScreenOffsetY() - kPortraitInset, corner.z);

    bool owned = false;
    for (int32 first = 0; first < lines; first += linesPerPage) {
        if (m_lineCount >= uint32(kMaxLines)) {
            if (!owned) delete textComponent;
            return false;
        }
        DialogueLine& page = m_lines[m_lineCount];
        page = DialogueLine();
        page.row = row;
        page.text = textComponent;
        page.ownsText = !owned;
        owned = true;
        page.linesPerPage = linesPerPage;
        page.firstLine = first;
        page.voiceEvent = speaker.voice;
        page.trigger = trigger;
        page.prefixChars = first == 0 ? prefixChars : 0;
        if (bundle) {
            page.portrait = MakePortrait(bundle, portraitAt, speaker.palette);
            page.portraitJapanese = MakePortrait(japaneseBundle, portraitAt, speaker.palette);
        }
        page.charCount += CountedCharsFrom(textComponent, first);
        ++m_lineCount;
    }
    textComponent->SetFirstVisibleLine(0);
    return true;
}

void DialogueManager::DeleteLines() {
    for (uint32 i = 0; i < m_lineCount; ++i) {
        DialogueLine& page = m_lines[i];
        delete page.portrait;
        delete page.portraitJapanese;
        if (page.ownsText) delete page.text;
        page = DialogueLine();
    }
    for (Choice& choice : m_choices) {
        delete choice.text;
        choice = Choice();
    }
    m_choiceCount = 0;
    m_selection = 0;
    m_promptBuilt = false;
    delete m_cursor;
    m_cursor = nullptr;
    delete m_answerKey;
    m_answerKey = nullptr;
    m_lineIndex = 0;
    m_lineCount = 0;
}

void DialogueManager::Stop() {
    m_jumped = false;
    StopVoice();
    DeleteLines();
    m_currentTrigger = nullptr;
    Update(0.0f);
    m_overrideSpeakerHash = 0;
    m_overridePalette = 0;
    SetCardMatch(nullptr);
}

void DialogueManager::CloseNow() {
    m_lineIndex = m_lineCount;
    m_lineTime = 0.0f;
    m_pageCompleteTime = 0.0f;
}

// --- Queries ---------------------------------------------------------------------------------------

bool DialogueManager::IsFinished() const { return (!m_cardMatch || m_cardMatch->IsDone()) && IsAtEnd(); }

bool DialogueManager::HasRow(const char* key) const {
    return key && FindRow(key) != tbStringTableFormat::kInvalidIndex;
}

bool DialogueManager::HasEntry(const char* name) const {
    return m_currentTrigger && name && std::strcmp(m_currentTrigger, name) == 0;
}

f32 DialogueManager::GetRevealCount() const { return IsRunning() ? m_lines[m_lineIndex].revealed : kNotRunningReveal; }

bool DialogueManager::IsLineRevealed() const {
    if (!IsRunning()) return false;
    const DialogueLine& page = m_lines[m_lineIndex];
    return page.revealed >= f32(page.charCount - 1);
}

int32 DialogueManager::GetCurrentVoice() const { return IsRunning() ? m_lines[m_lineIndex].voiceEvent : -1; }

bool DialogueManager::HasBranch(const char* key) const { return Cell(FindRow(key), m_branchColumn) != nullptr; }

bool DialogueManager::HasLineBreak(const char* key) const {
    const int32 row = FindRow(key);
    return row >= 0 && std::strchr(RowText(row), '\n') != nullptr;
}

bool DialogueManager::HasTags(const char* key) const {
    const int32 row = FindRow(key);
    return row >= 0 && std::strpbrk(RowText(row), "<>") != nullptr;
}

const DialogueSpeaker* DialogueManager::FindRowByKey(uint32 hash) const {
    for (int32 i = 0; i < m_speakerCount; ++i) {
        if (m_speakers[i].keyHash == hash) return &m_speakers[i];
    }
    return nullptr;
}

const DialogueSpeaker* DialogueManager::GetSpeaker(int32 index) const {
    return index >= 0 && index < m_speakerCount ? &m_speakers[index] : nullptr;
}

const char* DialogueManager::GetLineForHero(int32 heroIndex) const {
    if (!m_loaded) return nullptr;
    const int32 prefix = heroIndex < 0 ? m_prefixIndex : heroIndex;
    if (prefix >= kPrefixCount) return nullptr;
    for (int32 i = 0; i < m_speakerCount; ++i) {
        if (m_speakers[i].wildcardHash == m_prefixHashes[prefix]) return m_speakers[i].displayName;
    }
    return nullptr;
}

const char* DialogueManager::GetHeroPortrait(bool bodySwapName, bool japanese, int32 heroIndex) const {
    if (!m_loaded) return nullptr;
    const int32 prefix = heroIndex < 0 ? m_prefixIndex : heroIndex;
    if (prefix >= kPrefixCount) return nullptr;
    for (int32 i = 0; i < m_speakerCount; ++i) {
        if (m_speakers[i].wildcardHash == m_prefixHashes[prefix]) {
            return m_speakers[i].GetPortraitVariant(bodySwapName, japanese);
        }
    }
    return nullptr;
}

const char* DialogueManager::GetJapanesePortrait(const char* path) {
    if (!path) return path;
    for (const JapanesePortrait& row : kJapanesePortraits) {
        if (!tbString::EqualsNoCase(path, row.bundle)) continue;
        if (row.bodySwapCharacter >= 0 && BodySwap::IsBodySwapped(row.bodySwapCharacter, 0)) return path;
        return row.japanese;
    }
    return path;
}

const DialogueLine* DialogueManager::GetLine(int32 index) const {
    return index >= 0 && index < int32(m_lineCount) ? &m_lines[index] : nullptr;
}

// --- Settings --------------------------------------------------------------------------------------

void DialogueManager::SetSpeakerPrefix(int32 index) {
    if (index < 0 || index >= kPrefixCount) {
        tbLog("DialogueManager: no speaker prefix %d\n", index);
        return;
    }
    m_prefixIndex = index;
}

void DialogueManager::SetInputDevices(int32 count, const int32* playerIndexes) {
    if (count > kMaxInputDevices) count = kMaxInputDevices;
    if (count < 0) count = 0;
    m_inputCount = count;
    for (int32 i = 0; i < kMaxInputDevices; ++i) m_inputPlayers[i] = i < count && playerIndexes ? playerIndexes[i] : -1;
}

void DialogueManager::SetPortraitPaletteOverride(uint32 speakerHash, int32 palette) {
    m_overrideSpeakerHash = speakerHash;
    m_overridePalette = speakerHash ? palette : 0;
}

void DialogueManager::SetCardMatch(DialogueCardMatch* match) {
    if (m_cardMatch == match) return;
    delete m_cardMatch;
    m_cardMatch = match;
}

// --- Per frame -------------------------------------------------------------------------------------

DialogueManager::Input DialogueManager::ReadInput() const {
    Input in;
    if (!tbInput::Exists()) return in;
    for (int32 i = 0; i < m_inputCount; ++i) {
        const int32 player = m_inputPlayers[i];
        if (player < 0) continue;
        const tbController* controller = tbInput::GetControllerForPlayer(player);
        if (!controller) continue;
        in.left = in.left || controller->ActionPressed("left") > 0.0f;
        in.right = in.right || controller->ActionPressed("right") > 0.0f;
        in.a = in.a || controller->ActionPressed("buttonA") > 0.0f;
        in.b = in.b || controller->ActionPressed("buttonB") > 0.0f;
        in.c = in.c || controller->ActionPressed("buttonC") > 0.0f;
        in.start = in.start || controller->ActionPressed("start") > 0.0f;
        if (m_autoAdvance && !controller->HadPadWithin(kAutoAdvanceIdle)) in.start = true;
        in.back = in.back || controller->ActionPressed(Game::GetCancelButtonName()) > 0.0f ||
                  Game::IsAltCancelPressed(controller);
    }
    return in;
}

void DialogueManager::Refresh() {
    Update(0.0f);
    UpdateLines(0.0f);
}

void DialogueManager::Update(f32 dt) {
    if (m_updateDepth >= kMaxNestedUpdates) {
        tbLog("DialogueManager: choices lead on more than %d times in one frame\n", kMaxNestedUpdates);
        return;
    }
    ++m_updateDepth;
    UpdateStep(dt);
    --m_updateDepth;
}

void DialogueManager::UpdateStep(f32 dt) {
    m_jumped = false;
    if (!m_loaded) return;
    const char* remembered = m_currentTrigger;
    m_sound->Update(dt);
    CheckLanguage(false);
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (m_restorePause) {
        if (world && world->GetPauseState() != gkWorld::kPause_Dialogue) world->SetPauseHold(true);
        m_restorePause = false;
    }

    bool endedNow = false;
    if (!IsRunning()) {
        CloseFinishedBox();
    } else if (tbAchievements::Exists() && tbAchievements::GetInstance()->GetQueuedCount() > 0) {
        HideForAchievement();
        return;
    } else {
        endedNow = UpdateRunningPage(world, dt, &remembered);
    }

    if (m_cardMatch && m_cardMatchUpdate) UpdateCardMatch(world, dt);

    if (endedNow) HandleEndTrigger(m_currentTrigger);
    if (m_currentTrigger != remembered) HandleLineTrigger(m_currentTrigger);

    if ((m_cardMatch && !m_cardMatch->IsDone()) || IsRunning())
        m_timeSinceFinished = 0.0f;
    else
        m_timeSinceFinished += dt;
    m_skipGate = true;
}

void DialogueManager::CloseFinishedBox() {
    if (m_lineCount > 0) {
        StopVoice();
        ShowBoxes(false);
        DeleteLines();
        m_restorePause = true;
    } else {
        ShowBoxes(false);
    }
}

void DialogueManager::HideForAchievement() {
    // The achievement banner takes the screen; the page waits under it until the banner goes.
    ShowBoxes(false);
    const DialogueLine& page = m_lines[m_lineIndex];
    HideAnim(page.portrait);
    HideAnim(page.portraitJapanese);
    if (page.text) page.text->SetVisible(false);
    StopVoice();
}

bool DialogueManager::UpdateRunningPage(gkWorld* world, f32 dt, const char** remembered) {
    const Input in = ReadInput();
    if (world && world->GetPauseState() != gkWorld::kPause_Dialogue) world->SetPauseHold(false);

    UpdateBoxFrames(dt);
    DialogueLine* page = &m_lines[m_lineIndex];
    const bool complete = RevealPage(*page, dt);

    UpdateLines(dt);
    m_currentTrigger = page->trigger;
    UpdatePageWidgets(*page, complete, dt);

    if (m_promptBuilt && m_choiceCount > 0) MoveSelection(in);

    const bool pressed = in.a || in.b || in.c;
    if (!pressed) m_waitForRelease = false;
    if (!complete && !m_waitForRelease && pressed) m_fastReveal = true;
    if (m_fastReveal) page->revealed += kFastRevealSpeed * dt;

    if (complete && (pressed || (m_promptBuilt && in.start))) ConfirmPage(in, dt, remembered);
    if (in.start && m_skipGate && IsRunning()) SkipToLastPage();

    if ((!m_cardMatch || m_cardMatch->IsDone()) && IsAtEnd()) {
        m_restorePause = true;
        return true;
    }
    return false;
}

void DialogueManager::UpdateBoxFrames(f32 dt) {
    m_arrow->SetVisible(false);
    m_arrow->Update(dt);
    const bool wideBox = m_cjkLayout && !m_customBoxPosition && DialogueManagerLanguage() != kLanguage_JapaneseKanji;
    m_boxes[kBox_A]->SetHidden(!wideBox);
    m_boxes[kBox_B]->SetHidden(wideBox);
    m_boxes[kBox_C]->SetHidden(true);
    for (TiledRectAnim* box : m_boxes) box->Update(dt);
}

bool DialogueManager::RevealPage(DialogueLine& page, f32 dt) {
    if (page.revealed < f32(page.prefixChars)) page.revealed = f32(page.prefixChars);
    page.revealed += m_textSpeed * dt;
    const f32 count = f32(page.charCount);
    if (page.revealed < count - 1.0f)
        PlayVoice();
    else if (m_voicePlaying)
        StopVoice();
    const bool complete = page.revealed >= count;
    if (complete) {
        page.revealed = count;
        m_fastReveal = false;
        m_waitForRelease = false;
    }
    return complete;
}

void DialogueManager::UpdatePageWidgets(const DialogueLine& page, bool complete, f32 dt) {
    const bool lastPage = m_lineIndex + 1 >= m_lineCount;
    if (complete) {
        if (page.choices && !m_promptBuilt) {
            BuildChoicePrompt(page);
        } else if (!lastPage && (int32(m_blinkTime * 60.0f) % kDialogueManagerBlinkFrames) > kBlinkShownAbove) {
            m_arrow->SetVisible(true);
        }
    }

    UpdateKeyHint(complete && (!m_promptBuilt || m_choiceCount > 0), m_promptBuilt && m_choiceCount > 0, dt);

    m_lineTime += dt;
    m_blinkTime += dt;
    if (complete) m_pageCompleteTime += dt;
    for (Choice& choice : m_choices) {
        if (choice.text) choice.text->Update(dt);
    }
    if (m_cursor) m_cursor->Update(dt);
    if (m_answerKey) m_answerKey->Update(dt);
}

void DialogueManager::MoveSelection(const Input& in) {
    const int32 before = m_selection;
    if (in.left) {
        PlaySound(kSound_ChoiceMove);
        m_selection = m_selection > 0 ? m_selection - 1 : m_choiceCount - 1;
    }
    if (in.right) {
        PlaySound(kSound_ChoiceMove);
        m_selection = m_selection + 1 < m_choiceCount ? m_selection + 1 : 0;
    }
    if (m_selection != before) MoveCursorToSelection();
}

void DialogueManager::ConfirmPage(const Input& in, f32 dt, const char** remembered) {
    m_fastReveal = false;
    m_waitForRelease = true;
    if (!m_promptBuilt) {
        ++m_lineIndex;
        m_lineTime = m_pageCompleteTime = 0.0f;
        if (IsRunning()) PlayVoice();
    } else if (in.back && m_selection != m_choiceCount - 1 && m_choiceCount > 0) {
        PlaySound(kSound_ChoiceMove);
        m_selection = m_choiceCount - 1;
        MoveCursorToSelection();
    } else {
        ConfirmChoice(dt, remembered);
    }
}

void DialogueManager::ConfirmChoice(f32 dt, const char** remembered) {
    m_skipGate = false;
    PlaySound(kSound_ChoiceConfirm);
    const char* target = m_selection < m_choiceCount ? m_choices[m_selection].target : nullptr;
    if (!target || std::strncmp(target, kTriggerPrefix, 7) == 0) {
        m_currentTrigger = target;
        ++m_lineIndex;
        m_lineTime = m_pageCompleteTime = 0.0f;
    } else {
        ShowDialogue(target, false, false);
    }
    Update(dt);
    *remembered = m_currentTrigger;
    m_skipGate = false;
}

void DialogueManager::SkipToLastPage() {
    DialogueLine& last = m_lines[m_lineCount - 1];
    if (last.choices) {
        m_lineIndex = m_lineCount - 1;
        last.revealed = kMaxRevealed;
        m_currentTrigger = last.trigger;
    } else if (m_lineIndex + 1 < m_lineCount) {
        m_currentTrigger = last.trigger;
        m_lineIndex = m_lineCount;
        m_jumped = true;
    } else {
        ++m_lineIndex;
    }
    m_lineTime = m_pageCompleteTime = 0.0f;
}

void DialogueManager::UpdateCardMatch(gkWorld* world, f32 dt) {
    m_restorePause = false;
    if (world && world->GetPauseState() != gkWorld::kPause_Dialogue) world->SetPauseHold(false);
    m_cardMatch->Update(dt);
    if (m_cardMatch && m_cardMatch->IsDone()) {
        DialogueCardMatch* match = m_cardMatch;
        m_cardMatch = nullptr;
        const char* result = match->GetResultKey();
        if (result && result[0]) {
            char key[kKeyBufferSize];
            TextSplice::Copy(key, sizeof(key), result);
            delete match;
            ShowDialogue(key, true, false);
        } else {
            delete match;
            m_restorePause = true;
        }
    }
}

void DialogueManager::UpdateLines(f32 dt) {
    const bool running = IsRunning();
    if (running) {
        DialogueLine& page = m_lines[m_lineIndex];
        if (page.revealed > kMaxRevealed) page.revealed = kMaxRevealed;
        page.text->SetVisibleCharLimit(uint32(page.revealed));
    }
    const tbTextComponent* current = running ? m_lines[m_lineIndex].text : nullptr;
    for (uint32 i = 0; i < m_lineCount; ++i) {
        if (running && i == m_lineIndex) continue;
        DialogueLine& page = m_lines[i];
        if (page.text != current) page.text->SetVisible(false);
        for (tbAnimComponent* portrait : {page.portrait, page.portraitJapanese}) {
            if (!portrait) continue;
            portrait->SetVisible(false);
            portrait->Update(dt);
        }
        if (page.ownsText && page.text != current) page.text->Update(dt);
    }
    if (!running) return;
    DialogueLine& page = m_lines[m_lineIndex];
    page.text->SetFirstVisibleLine(uint32(page.firstLine));
    page.text->SetVisible(true);
    page.text->Update(dt);
    if (page.portrait) {
        const bool japanese = g_sessionManager.IsJapanese();
        page.portrait->SetVisible(!japanese);
        page.portraitJapanese->SetVisible(japanese);
        page.portrait->Update(dt);
        page.portraitJapanese->Update(dt);
    }
}

// --- Choices ---------------------------------------------------------------------------------------

int32 DialogueManager::CollectChoices(const char* firstChoiceKey, const char** texts, int32 maxCount) const {
    int32 count = 0;
    const char* key = firstChoiceKey;
    while (key && count < maxCount) {
        const int32 row = FindRow(key);
        if (row < 0) {
            tbLog("DialogueManager: the answer row \"%s\" is not in the dialogue table\n", key);
            break;
        }
        texts[count++] = RowText(row);
        key = Cell(row, m_nextColumns[0]);
    }
    if (key && count >= maxCount) {
        tbLog("DialogueManager: the answers from \"%s\" run on past %d; the rest is left out\n", firstChoiceKey,
              maxCount);
    }
    if (firstChoiceKey && std::strcmp(firstChoiceKey, kPainterQuestion) == 0) {
        // The revision already paid for is not offered again.
        const uint32 flags = g_saveSlot.uHubFlags;
        int32 skip = (flags & DialogueTriggers::kPaintingBits[0]) ? 0 : -1;
        if (flags & DialogueTriggers::kPaintingBits[1]) ++skip;
        if (flags & DialogueTriggers::kPaintingBits[2]) ++skip;
        if (skip < 0) skip = 0;
        if (skip < count) {
            for (int32 i = skip; i + 1 < count; ++i) texts[i] = texts[i + 1];
            --count;
        }
    }
    return count;
}

void DialogueManager::BuildChoicePrompt(const DialogueLine& page) {
    m_promptBuilt = true;
    const char* texts[kMaxChoices] = {};
    m_choiceCount = CollectChoices(page.choices, texts, kMaxChoices);
    if (m_choiceCount == 0) return;

    const int32 language = DialogueManagerLanguage();
    const tbVector3 origin = GetTextOrigin();
    const f32 h = page.text->GetLineHeight();
    f32 y = origin.y - 2.0f * h - 0.3f;
    if (language == kLanguage_JapaneseKanji || (DialogueManagerIsWideLanguage(language) && m_customBoxPosition)) {
        y = origin.y - h - 0.4f;
    } else if (DialogueManagerIsWideLanguage(language)) {
        y = origin.y - 2.0f * h + 0.1f;
    }
    const f32 spacing = kChoiceBoxWidth / f32(m_choiceCount);
    for (int32 i = 0; i < m_choiceCount; ++i) {
        Choice& choice = m_choices[i];
        choice.text = new tbTextComponent();
        choice.text->Init(tbTextDef(m_renderPass, kFontPath)
                              .Content(texts[i])
                              .Colour(m_textColour)
                              .Box(true, spacing + 10.0f, 0.0f)
                              .Align(kChoiceAlign));
        choice.text->SetPosition(tbVector3(origin.x + spacing * 0.5f + f32(i) * spacing, y, origin.z));
        choice.text->Update(0.0f);
        choice.target = Cell(page.row, m_nextColumns[i]);
    }
    m_selection = 0;
    if (m_choiceCount == 2 && m_choices[0].target && std::strcmp(m_choices[0].target, kSecondChoiceFirst) == 0) {
        m_selection = 1;
    }
    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetRenderPass(m_renderPass);
    MoveCursorToSelection();
    // The answers alone do not say which key picks one: the confirm key's glyph stands at the
    // end of their row, below the continue arrow's corner, which a question leaves empty.
    m_answerKey = new tbTextComponent();
    m_answerKey->Init(tbTextDef(m_renderPass, kFontPath)
                          .Content(kAnswerKeyText)
                          .Colour(m_textColour)
                          .Box(true, 6.0f, 0.0f)
                          .Align(kChoiceAlign));
    const tbVector3 corner = m_arrow ? m_arrow->GetPosition() : m_arrowHome;
    m_answerKey->SetPosition(tbVector3(corner.x - 0.6f, m_choices[0].text->GetPosition().y, corner.z));
    m_answerKey->Update(0.0f);
}

void DialogueManager::MoveCursorToSelection() {
    if (m_selection < 0 || m_selection >= m_choiceCount || !m_choices[m_selection].text) return;
    m_cursorAnchor.SetPosition(m_choices[m_selection].text->GetPosition());
    if (m_cursor) m_cursor->MoveToText(m_choices[m_selection].text, -1);
}

// --- Voice -----------------------------------------------------------------------------------------

void DialogueManager::PlayVoice() {
    if (!IsRunning()) return;
    DialogueLine& page = m_lines[m_lineIndex];
    if (page.voiceEvent == kVoice_Varkon) page.voiceEvent = kVoice_Player;
    if (tbGameFlow::HasTransition()) return;
    const int32 event = page.voiceEvent;
    if (m_voicePlaying && event == m_lastVoice && (event == kVoice_Yip || !m_voice.IsEmpty())) return;
    if (!m_voice.IsEmpty()) m_voice->Stop(false);
    m_voice.Release();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (event >= 0 && sound.IsInitialised() && sound.GetSceneCount() > kVoiceScene) {
        m_sound->Play(m_voice, event, kVoiceScene);
    }
    m_lastVoice = event;
    m_voicePlaying = true;
}

void DialogueManager::StopVoice() {
    if (!m_voice.IsEmpty()) m_voice->Stop(false);
    m_voice.Release();
    m_lastVoice = -1;
    m_voicePlaying = false;
}

// --- Triggers --------------------------------------------------------------------------------------

void DialogueManager::HandleLineTrigger(const char* trigger) { DialogueTriggers::HandleLineTrigger(*this, trigger); }

void DialogueManager::HandleEndTrigger(const char* trigger) { DialogueTriggers::HandleEndTrigger(*this, trigger); }
