#pragma once

#include <string>

#include "core/tbTypes.h"
#include "framework/gkEnvBanner.h"

/// The level intro banner: a title text (a challenge's title, or the level's own title when
/// none is given) and its display byte. It is not drawn yet and so is done at once.
class TitleBanner : public gkEnvBanner {
    TB_COMPONENT_TYPE(TitleBanner)

public:
    /// Null shows the level's own title.
    explicit TitleBanner(const char* title);

    void Update(float) override {}
    bool IsDone() const override { return true; }
    void Suppress() override { m_display = 0; }

    const std::string& GetTitle() const { return m_title; }
    bool IsLevelTitle() const { return m_levelTitle; }
    bool IsShown() const { return m_display != 0; }

private:
    std::string m_title;
    bool m_levelTitle;
    uint8 m_display = 1;
};
