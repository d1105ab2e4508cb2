#pragma once

#include <string>

#include "core/tbList.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "input/tbController.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"

/// The button glyphs a text holds, in order, as their actions joined by spaces; a glyph that
/// does not show the code `controller` binds to its action reads "action(unbound)". Empty for a
/// text without glyphs or before its tags are parsed.
inline std::string GlyphActions(const tbTextComponent& text, tbController& controller) {
    std::string out;
    if (tbList* tags = text.GetFormatTags()) {
        tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
            if (tag->m_type != tbTextTag::kType_Game) return;
            const InputButtonAnim* glyph = static_cast<ButtonGlyphTag*>(tag)->GetGlyph();
            const char* action = glyph->GetAction();
            const bool bound = glyph->GetCode() == controller.GetBindingCode(action, true, 0);
            out += std::string(out.empty() ? "" : " ") + action + (bound ? "" : "(unbound)");
        });
    }
    return out;
}
