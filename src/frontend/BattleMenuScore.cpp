#include "frontend/BattleMenuScore.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {
constexpr const char* kScoreFont = "fonts/pressStart_8.fnt";
constexpr const char* kScoreBadgeBundle = "menus/battleDifficultyIcons.anb";
constexpr int32 kScoreFrameStyle = 14;
constexpr uint32 kScoreWhite = 0xFFFFFFFFu;
constexpr uint32 kScoreTween_Slide = 26;
constexpr int32 kScoreMaskBits = 32;
/// Frame tiles are 1.6 units; the outline stands 0.1 clear of the first frame.
constexpr f32 kScoreHalfTile = 0.8f;
constexpr f32 kScoreOutlineMargin = 0.1f;
/// The story box stands as two frames, one under the other and 0.2 apart: the first holds the
/// clear and the best time, the second the fighter's name. The outline takes in both.
constexpr f32 kScoreStoryNameFrameTop = -1.8f;
constexpr f32 kScoreStoryOutlineDrop = 1.7f;
constexpr f32 kScoreOutlineDepth = 0.2f;
constexpr const char* kScoreDifficultyKeys[3] = {"battle_cpu_1", "battle_cpu_2", "battle_cpu_3"};
constexpr const char* kScoreBadges[3] = {"easy", "medium", "hard"};

/// `from` replaced by `to` everywhere in `text`, into `out`.
void ScoreReplace(const char* text, const char* from, const char* to, char* out, size_t size) {
    size_t n = 0;
    const size_t fromLength = std::strlen(from), toLength = std::strlen(to);
    for (const char* c = text; *c && n + 1 < size;) {
        if (std::strncmp(c, from, fromLength) == 0 && n + toLength < size) {
            std::memcpy(out + n, to, toLength);
            n += toLength;
            c += fromLength;
        } else {
            out[n++] = *c++;
        }
    }
    out[n] = '\0';
}
}  // namespace

BattleMenuScore::BattleMenuScore(BattleSetupMenuEnv* owner, int32 kind) : m_owner(owner), m_kind(kind), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(0);
}

BattleMenuScore::~BattleMenuScore() { RemoveComponent(&m_state); }

int32 BattleMenuScore::GetHardestClear(int32 character) {
    // The masks hold 32 characters; a higher index was never cleared.
    if (character < 0 || character >= kScoreMaskBits) return -1;
    const uint32 bit = 1u << uint32(character);
    if (g_saveRecord.uBattleArcadeCharsClearedHard & bit) return BattleSettings::kStory_Hard;
    if (g_saveRecord.uBattleArcadeCharsClearedMedium & bit) return BattleSettings::kStory_Medium;
    if (g_saveRecord.uBattleArcadeCharsClearedEasy & bit) return BattleSettings::kStory_Easy;
    return -1;
}

bool BattleMenuScore::FormatBestTime(f32 seconds, char* out, size_t size) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        snprintf(out, size, "-");
        return false;
    }
    const int32 minutes = int32(seconds / 60.0f);
    const int32 secs = int32(std::fmod(seconds, 60.0f));
    const int32 hundredths = int32(std::fmod(f64(seconds) * 100.0, 100.0));
    snprintf(out, size, "%02i:%02i:%02i", minutes, secs, hundredths);
    return true;
}

void BattleMenuScore::Build() {
    m_built = true;
    m_narrow = m_kind == kKind_StoryTime && Game::IsCjkLanguage();
    const int32 heights[3] = {m_kind == kKind_StoryTime ? 3 : kHeight, m_narrow ? 3 : kBarHeight, 2};
    for (int32 i = 0; i < 3; ++i) {
        m_frames[i] = new TiledRectAnim(kScoreFrameStyle);
        m_frames[i]->SetRenderList(&passMenu);
        m_frames[i]->SetSize(kWidth, heights[i], 1);
        // The story box's bar frame would lie across its first frame's edges: its two texts
        // stand in the first frame alone.
        const bool shown = m_kind == kKind_StoryTime ? i != 1 || m_narrow : i < 2;
        m_frames[i]->SetVisible(shown);
        AddComponent(m_frames[i], true);
    }
    if (tbRenderDevice::Exists()) {
        // Added after the frames so that the outline collected in LayOut is uploaded in the
        // same update.
        m_outline = new tbShapeDraw(&passMenu, 0, 4);
        AddComponent(m_outline, true);
    }
    auto text = [&](f32 width, uint32 align) {
        tbTextComponent* t = new tbTextComponent();
        t->Init(tbTextDef(&passMenu, kScoreFont).Colour(kScoreWhite).Box(true, width, 0.0f).Align(align));
        AddComponent(t, true);
        return t;
    };
    const bool story = m_kind == kKind_StoryTime;
    m_title = text(story ? 9.0f : 10.0f, story ? 76u : 9u);
    m_name = text(9.0f, story ? 12u : 17u);
    m_label = text(9.0f, story ? 12u : 17u);
    m_label->SetVisible(false);
    m_value = text(9.0f, story ? 12u : 17u);
    if (story) {
        m_icon = MenuAnim::Make(&passMenu, kScoreBadgeBundle, "easy", tbVector3());
        m_icon->SetVisible(false);
        AddComponent(m_icon, true);
    }
}

void BattleMenuScore::SetContent(int32 character, f32 x, f32 y, f32 z, bool cooperative) {
    m_target = tbVector3(x, y, z);
    m_character = character;
    m_cooperative = cooperative;
    if (!m_built) Build();
    Fill();
    LayOut();
}

void BattleMenuScore::Fill() {
    const auto lookup = [&](const char* key) { return m_owner ? m_owner->GetText(key) : key; };
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const int32 c = m_character;
    char buffer[256];
    // The name: the fighter's speaker name, with the long names of some languages cut.
    const char* name = BattleSettings::GetCharacterName(c);
    if (language == 7 && c == 3 && name) {
        ScoreReplace(name, "-", "-\n", buffer, sizeof(buffer));
        m_name->SetText(buffer);
    } else if ((language == 1 || language == 2) && c == 11) {
        m_name->SetText(lookup("hesmalin_prompt_trunc"));
    } else if (language == 3 && c == 15) {
        m_name->SetText(lookup("nalket_prompt_trunc"));
    } else {
        m_name->SetText(name ? name : " ");
    }
    m_name->SetColor(kScoreWhite);

    if (m_kind == kKind_StoryTime) {
        const int32 hardest = GetHardestClear(c);
        if (hardest >= 0) {
            snprintf(buffer, sizeof(buffer), "%s\n<f c=0x38C0FC>%s</f>", lookup("battle_arcade_characterClear"),
                     lookup(kScoreDifficultyKeys[hardest]));
            m_title->SetText(buffer);
        } else {
            m_title->SetText(lookup("battle_arcade_characterUnclear"));
        }
        char time[32];
        const f32 best = (c >= 0 && c < 20) ? g_saveRecord.uBattleArcadeBestTimes[c] : -1.0f;
        const bool shown = hardest >= 0 && FormatBestTime(best, time, sizeof(time));
        if (!shown) snprintf(time, sizeof(time), "-");
        if (Game::IsCjkLanguage()) {
            snprintf(buffer, sizeof(buffer), "%s\n ", lookup("battle_besttime"));
            m_label->SetText(buffer);
            m_label->SetVisible(true);
            snprintf(buffer, sizeof(buffer), " \n%s", time);
        } else {
            m_label->SetVisible(false);
            snprintf(buffer, sizeof(buffer), "%s\n%s", lookup("battle_besttime"), time);
        }
        m_value->SetText(buffer);
        if (m_icon) {
            if (hardest >= 0) m_icon->PlaySequence(kScoreBadges[hardest], -1, 1.0f, true);
            m_icon->SetVisible(hardest >= 0);
        }
        return;
    }
    const char* title = lookup(m_kind == kKind_SessionScore ? "battle_highscore" : "battle_totalhighscore");
    if (language == 3) {
        ScoreReplace(title, "-", "-\n", buffer, sizeof(buffer));
        m_title->SetText(buffer);
    } else {
        m_title->SetText(title);
    }
    if (m_cooperative || c == kCooperativeEntry) {
        m_name->SetText(lookup("battle_cooperative"));
        m_name->SetColor(m_cooperative ? kScoreWhite : kCooperativeColour);
    }
    snprintf(buffer, sizeof(buffer), "%u", BattleSettings::GetTargetHighScore(c, m_kind == kKind_SavedScore));
    m_value->SetText(buffer);
}

void BattleMenuScore::SlideOut() {
    m_from = m_target;
    m_to = m_target + tbVector3(kSlideDistance, 0.0f, 0.0f);
    m_tween.Start(kScoreTween_Slide, kSlideTime);
    m_moving = true;
}

void BattleMenuScore::LayOut() {
    if (!m_built) return;
    const tbVector3 p = m_moving ? m_from + (m_to - m_from) * m_tween.m_value : m_target;
    if (m_kind == kKind_StoryTime) {
        const f32 n = m_narrow ? 1.0f : 0.0f;
        m_frames[0]->SetPosition(p.x - 5.6f, p.y + 3.2f + 3.8f * n, p.z);
        m_frames[1]->SetPosition(p.x - 5.6f, p.y + 2.4f - 0.1f * n, p.z - 0.1f);
        m_frames[2]->SetPosition(p.x - 5.6f, m_narrow ? p.y - 2.4f : p.y + kScoreStoryNameFrameTop, p.z + 0.1f);
        m_title->SetPosition(tbVector3(p.x + 0.2f, p.y + 1.9f + 2.52f * n, p.z - 1.0f));
        m_label->SetPosition(tbVector3(p.x + 0.2f, p.y - 0.5f + 0.3f * n, p.z - 1.0f));
        m_value->SetPosition(tbVector3(p.x + 0.2f, p.y - 0.5f + 0.3f * n, p.z - 1.0f));
        m_name->SetPosition(tbVector3(p.x + 0.2f, p.y - 2.9f - 1.2f * n, p.z - 1.0f));
        if (m_icon) m_icon->SetPosition(tbVector3(p.x - 3.9f, p.y + 2.5f + 1.4f * n, p.z - 2.0f));
        return;
    }
    m_frames[0]->SetPosition(p.x - 5.6f, p.y + 3.2f, p.z);
    m_frames[1]->SetPosition(p.x - 5.6f, p.y + 1.6f + 0.8f, p.z - 0.1f);
    m_title->SetPosition(tbVector3(p.x - 0.1f, p.y + 1.9f, p.z - 1.0f));
    m_name->SetPosition(tbVector3(p.x - 0.6f, p.y + 0.5f, p.z - 1.0f));
    m_value->SetPosition(tbVector3(p.x - 0.6f, p.y - 2.1f, p.z - 1.0f));
}

void BattleMenuScore::DrawOutline() {
    if (!m_outline || !m_frames[0]) return;
    const tbVector3& f = m_frames[0]->GetPosition();
    const f32 w = f32(m_frames[0]->GetWidth()), h = f32(m_frames[0]->GetHeight());
    const f32 drop = m_kind != kKind_StoryTime ? 0.0f : (m_narrow ? 1.2f : kScoreStoryOutlineDrop);
    const tbVector3 centre(f.x + kScoreHalfTile * w, f.y - kScoreHalfTile * h - drop, f.z + kScoreOutlineDepth);
    const uint32 colour = m_owner ? m_owner->GetThemeColor() : kScoreWhite;
    m_outline->AddRect(tbShape(centre, kScoreHalfTile * w + kScoreOutlineMargin,
                               kScoreHalfTile * h + kScoreOutlineMargin + drop, 0.0f),
                       colour, false);
}

void BattleMenuScore::Update(float dt) {
    if (m_moving) m_tween.Update(dt);
    LayOut();
    DrawOutline();
    UpdateComponents(dt);
}
