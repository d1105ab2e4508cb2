#include "menus/TitleBanner.h"

#include <cstdio>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kTitleBannerAlign = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_IgnoreBox;
constexpr uint32 kTitleBannerHeroReaper = 2;
constexpr int32 kTitleBannerJapaneseKanji = 5;
constexpr int32 kTitleBannerJapaneseKana = 6;

bool TitleBannerIsSepiaState(int32 state) { return (state >= 126 && state <= 129) || state == 245; }

/// How far the Japanese intro line rises in the states whose art it would cover.
f32 JapaneseRise(int32 state) {
    switch (state) {
        case 15: return 0.8f;
        case 20: return 2.4f;
        case 23: return 4.0f;
        default: return 0.0f;
    }
}

}  // namespace

TitleBanner::TitleBanner(const char* text, bool literal) {
    Build();
    if (literal) {
        Show(text ? text : "");
        return;
    }
    LoadStrings();
    const char* string = text && m_strings.IsLoaded() ? m_strings.GetString(text) : nullptr;
    Show(text ? (string ? string : text) : "");
}

TitleBanner::TitleBanner(const char* title) {
    Build();
    if (title) {
        LoadStrings();
        const char* string = m_strings.IsLoaded() ? m_strings.GetString(title) : nullptr;
        Show(string ? string : title);
        return;
    }
    PickIntroLine();
}

TitleBanner::TitleBanner() {
    Build();
    PickIntroLine();
}

TitleBanner::TitleBanner(const char* key, int32 number, const tbTransformComponent* follow) {
    Build(follow);
    m_bBlink = 0;
    if (number >= 0) {
        SetText(key, number);
        return;
    }
    LoadStrings();
    const char* string = key && m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    Show(string ? string : (key ? key : ""));
}

TitleBanner::~TitleBanner() {
    delete m_text;
    m_strings.Release();
}

void TitleBanner::Build(const tbTransformComponent* follow) {
    if (PaletteManager::Exists()) m_colour = PaletteManager::GetInstance()->MapColor(kWhite);
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(follow ? &passHud : &passMenu, kFont).Colour(m_colour).Align(kTitleBannerAlign));
    if (follow) {
        // Over a player the banner moves with it, as the player's name tag does.
        m_following = true;
        m_text->SetFollowTarget(follow, tbTransformFollowerComponent::kFollow_Position);
    } else {
        m_text->SetCameraIndex(0);
    }
    SetOffset(0.0f, 0.0f, 0.0f);
    m_text->SetVisible(true);
}

void TitleBanner::LoadStrings() {
    if (m_strings.IsLoaded()) return;
    if (!(tbStringTableFormat::GetCache().Find(kStrings) || tbFileReader::IsAvailable(kStrings))) {
        static bool s_told = false;
        tbLogOnce(s_told, "TitleBanner: no \"%s\"; banners show their keys\n", kStrings);
        return;
    }
    m_strings.Load(kStrings, tbPlatform::GetInstance().GetLanguage());
}

void TitleBanner::Show(const char* text) {
    const char* replaced = BodySwap::ApplyPronouns(text ? text : "");
    std::snprintf(m_buffer, sizeof(m_buffer), "%s", replaced ? replaced : "");
    m_text->SetText(m_buffer);
}

void TitleBanner::PickIntroLine() {
    m_levelTitle = true;
    LoadStrings();
    const int32 line = int32(tbRandom::Next() % kIntroLines);
    const int32 state = tbGameFlow::GetState();
    const int32 hero = g_sessionManager.GetPlayerHero(0);
    const uint32 campaign = hero >= 0 ? uint32(hero) : 0u;
    char key[64];
    if (TitleBannerIsSepiaState(state)) {
        std::snprintf(key, sizeof(key), kSepiaKey, int32(tbRandom::Next() % kSepiaLines));
    } else {
        std::snprintf(key, sizeof(key), kIntroKeys[campaign < 4 ? campaign : 0], line);
    }
    const char* string = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    Show(string ? string : key);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == kTitleBannerJapaneseKanji || language == kTitleBannerJapaneseKana)
        SetOffset(0.0f, JapaneseRise(state), 0.0f);
    if (campaign == kTitleBannerHeroReaper) {
        // Waits, hidden and frozen, until the gameplay screen releases it.
        m_duration = kHeldDuration;
        m_bHeld = 1;
        SetVisible(false);
    }
}

void TitleBanner::SetFormattedText(const char* key, std::initializer_list<TextFormat::Arg> args) {
    LoadStrings();
    const char* format = key && m_strings.IsLoaded() ? m_strings.GetString(key) : key;
    char buffer[kTextLength];
    TextFormat::Format(buffer, sizeof(buffer), format ? format : "", args);
    Show(buffer);
}

void TitleBanner::SetOffset(f32 x, f32 y, f32 z) {
    m_offset = tbVector3(x, y, z);
    if (m_following) {
        m_text->SetOffset(m_offset + tbVector3(0.0f, 0.0f, 1.0f));
    } else {
        m_text->SetPosition(m_offset + tbVector3(0.0f, 0.0f, 1.0f));
    }
}

void TitleBanner::SetVisible(bool visible) { m_text->SetVisible(visible); }

bool TitleBanner::IsShown() const { return m_text->IsVisible(); }

void TitleBanner::Update(float dt) {
    if (m_bHeld) {
        m_heldTime += dt;
        if (m_heldTime < kMaxHeldTime) return;
        tbLog("TitleBanner: the held intro banner was not released; it runs now\n");
        m_bHeld = 0;
        return;
    }
    m_text->Update(dt);
    if (!m_bBlink) return;
    m_elapsed += dt;
    // 26 frames on, 24 off.
    const uint32 frame = uint32(m_elapsed * 60.0f);
    m_text->SetVisible(!m_suppressed && frame % 50 <= 25);
}
