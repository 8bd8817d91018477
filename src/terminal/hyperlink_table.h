#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace term {

/// An OSC 8 hyperlink: its target and the program's id (empty when it gave none).
struct Hyperlink {
    std::string uri;
    std::string id;
    friend bool operator==(const Hyperlink&, const Hyperlink&) = default;
};

/// The targets of the hyperlinks that cells carry: a cell keeps only the number of its entry.
/// The same link (equal id and target) always gets the same number. The numbers are bounded;
/// when all are taken, the numbers no cell carries any more are freed, and a link that still
/// finds no free number is not recorded (its text stays, without the link).
class HyperlinkTable {
public:
    /// Marks in `used` (indexed by number) every number some cell still carries.
    using UsageScan = std::function<void(std::vector<bool>& used)>;

    HyperlinkTable(uint16_t maxNumber, UsageScan scan);

    /// The number of a link, recording it when new; 0 when no number is free.
    uint16_t intern(std::string_view uri, std::string_view id);
    /// The link with a number; nullptr for 0 and numbers not in use.
    const Hyperlink* find(uint16_t number) const;

private:
    static std::string keyOf(std::string_view uri, std::string_view id);
    void freeUnused();

    uint16_t maxNumber_;
    UsageScan scan_;
    std::vector<Hyperlink> links_; // index = number - 1; empty uri = free
    std::vector<uint16_t> free_;
    std::unordered_map<std::string, uint16_t> numbers_;
    int internsBeforeNextScan_ = 0;
};

} // namespace term
