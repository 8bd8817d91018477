#include "terminal/control_dispatcher.h"

namespace term {

namespace {

// As xterm, the stack keeps the last ten pushes.
constexpr size_t kMostSavedTitles = 10;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes pairs of hex digits; nullopt when the text is not such pairs.
std::optional<std::string> decodeHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string decoded;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += char(high * 16 + low);
    }
    return decoded;
}

} // namespace

void ControlDispatcher::titleOsc(int command, std::string_view text)
{
    std::string name(text);
    if (hexTitles_) {
        auto decoded = decodeHex(text);
        if (!decoded)
            return;
        name = *decoded;
    }
    if (command != 1) {
        title_ = name;
        if (listener_)
            listener_->titleChanged(title_);
    }
    if (command != 2) {
        iconName_ = name;
        if (listener_)
            listener_->iconNameChanged(iconName_);
    }
}

void ControlDispatcher::pushTitles(int which)
{
    if (which < 0 || which > 2)
        return;
    if (titleStack_.size() == kMostSavedTitles)
        titleStack_.erase(titleStack_.begin());
    titleStack_.push_back({title_, iconName_});
}

void ControlDispatcher::popTitles(int which)
{
    if (which < 0 || which > 2 || titleStack_.empty())
        return;
    SavedTitles saved = std::move(titleStack_.back());
    titleStack_.pop_back();
    if (which != 1 && saved.title != title_) {
        title_ = std::move(saved.title);
        if (listener_)
            listener_->titleChanged(title_);
    }
    if (which != 2 && saved.iconName != iconName_) {
        iconName_ = std::move(saved.iconName);
        if (listener_)
            listener_->iconNameChanged(iconName_);
    }
}

void ControlDispatcher::setTitleModes(const Sequence& s, bool on)
{
    // Of the four modes only the first, hexadecimal input, changes anything here: titles are
    // always taken as UTF-8 and never reported back.
    for (int i = 0; i < s.paramCount; ++i) {
        if (s.params[size_t(i)] == 0)
            hexTitles_ = on;
    }
}

void ControlDispatcher::resetTitleModes()
{
    hexTitles_ = false;
    titleStack_.clear();
}

} // namespace term
