#include <algorithm>

#include "terminal/control_dispatcher.h"

namespace term {

namespace {
// Longer than any cursor name; a longer one is no name.
constexpr size_t kMaxNameLength = 64;
} // namespace

void ControlDispatcher::pointerShapeOsc(std::string_view name)
{
    // OSC 22 ; name: the pointer shape over the text, by an X cursor-font or CSS name; the host
    // maps the names it knows. An empty name goes back to the host's own shape.
    const bool isName = name.size() <= kMaxNameLength &&
        std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    if (isName)
        setPointerShape(name);
}

void ControlDispatcher::setPointerShape(std::string_view name)
{
    if (name == pointerShape_)
        return;
    pointerShape_ = name;
    if (listener_)
        listener_->pointerShapeChanged(pointerShape_);
}

} // namespace term
