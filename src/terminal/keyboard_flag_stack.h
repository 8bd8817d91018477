#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace term {

/// The progressive-enhancement keyboard flags of one screen (1 disambiguate, 2 report event
/// types, 4 report alternate keys, 8 report all keys as escape codes, 16 report associated
/// text), with the stack of earlier values that CSI > u pushes and CSI < u pops.
class KeyboardFlagStack {
public:
    static constexpr uint8_t kAllFlags = 0x1F;
    /// Deeper pushes forget the oldest value.
    static constexpr size_t kMaxDepth = 64;

    uint8_t current() const { return current_; }
    /// CSI > flags u
    void push(uint8_t flags)
    {
        if (saved_.size() == kMaxDepth)
            saved_.erase(saved_.begin());
        saved_.push_back(current_);
        current_ = flags & kAllFlags;
    }
    /// CSI < n u: popping more than were pushed leaves all flags off.
    void pop(int n)
    {
        for (; n > 0; --n) {
            if (saved_.empty()) {
                current_ = 0;
                return;
            }
            current_ = saved_.back();
            saved_.pop_back();
        }
    }
    /// CSI = flags ; mode u: 1 sets exactly these flags, 2 adds them, 3 removes them.
    void set(uint8_t flags, int mode)
    {
        flags &= kAllFlags;
        if (mode == 1)
            current_ = flags;
        else if (mode == 2)
            current_ |= flags;
        else if (mode == 3)
            current_ &= uint8_t(~flags);
    }
    void reset()
    {
        current_ = 0;
        saved_.clear();
    }

private:
    uint8_t current_ = 0;
    std::vector<uint8_t> saved_;
};

} // namespace term
