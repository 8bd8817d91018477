/*
 * Stores a mark's column in the field its kind selects; a later CommandEnd without a status also
 * wipes the earlier one.
 */
#include "terminal/prompt_marks.h"

#include <algorithm>

namespace term {

void PromptMarks::record(PromptMarkKind kind, int column, std::optional<int> exitStatus)
{
    // Clamping keeps a real column from equalling kNone: -1 becomes 0.
    const auto at = int16_t(std::clamp(column, 0, int(INT16_MAX)));
    switch (kind) {
    case PromptMarkKind::None: return;
    case PromptMarkKind::PromptStart: promptColumn = at; return;
    case PromptMarkKind::CommandStart: inputColumn = at; return;
    case PromptMarkKind::OutputStart: commandColumn = at; return;
    case PromptMarkKind::CommandEnd:
        endColumn = at;
        status = exitStatus.value_or(kNoStatus);
        return;
    }
}

} // namespace term
