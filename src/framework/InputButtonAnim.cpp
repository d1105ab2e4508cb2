#include "framework/InputButtonAnim.h"

#include <cstring>

namespace {
const tbTextTagAttribute kAttributes[] = {
    {"key", InputButtonAnim::kKey},       {"action", InputButtonAnim::kAction},
    {"menuaction", InputButtonAnim::kMenuAction}, {"anim", InputButtonAnim::kAnim},
    {"seq", InputButtonAnim::kSeq},       {"x", InputButtonAnim::kX},
    {"y", InputButtonAnim::kY},           {"rate", InputButtonAnim::kRate},
    {"frame", InputButtonAnim::kFrame},   {"ignoretint", InputButtonAnim::kIgnoreTint},
    {"button", InputButtonAnim::kButton}, {"split", InputButtonAnim::kSplit},
    {"round", InputButtonAnim::kRound},   {"", -1},
};
}  // namespace

InputButtonAnim::InputButtonAnim() : tbTextTag(kType_Game) { m_attributes = kAttributes; }

void InputButtonAnim::SetAttribute(int32 index, const char* value, int32 valueLength) {
    if ((index != kAction && index != kMenuAction) || !value || valueLength < 0) return;
    const int32 length = valueLength < kMaxName - 1 ? valueLength : kMaxName - 1;
    std::memcpy(m_action, value, size_t(length));
    m_action[length] = '\0';
}

uint32 InputButtonAnim::GetDrawColor(uint32 lineColour) const {
    if (m_white) return 0xFFFFFFFFu;
    return m_forceColour ? m_forcedColour : lineColour;
}
