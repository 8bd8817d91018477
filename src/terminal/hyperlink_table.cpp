#include "terminal/hyperlink_table.h"

namespace term {

HyperlinkTable::HyperlinkTable(uint16_t maxNumber, UsageScan scan)
    : maxNumber_(maxNumber), scan_(std::move(scan))
{}

std::string HyperlinkTable::keyOf(std::string_view uri, std::string_view id)
{
    // Neither part can hold a control character, so '\n' separates them unambiguously.
    std::string key(id);
    key += '\n';
    key += uri;
    return key;
}

uint16_t HyperlinkTable::intern(std::string_view uri, std::string_view id)
{
    std::string key = keyOf(uri, id);
    if (auto it = numbers_.find(key); it != numbers_.end())
        return it->second;
    if (free_.empty() && links_.size() == maxNumber_)
        freeUnused();
    uint16_t number;
    if (!free_.empty()) {
        number = free_.back();
        free_.pop_back();
        links_[number - 1] = Hyperlink{std::string(uri), std::string(id)};
    } else if (links_.size() < maxNumber_) {
        links_.push_back(Hyperlink{std::string(uri), std::string(id)});
        number = uint16_t(links_.size());
    } else {
        return 0;
    }
    numbers_.emplace(std::move(key), number);
    return number;
}

const Hyperlink* HyperlinkTable::find(uint16_t number) const
{
    if (number == 0 || number > links_.size() || links_[number - 1].uri.empty())
        return nullptr;
    return &links_[number - 1];
}

void HyperlinkTable::freeUnused()
{
    // Scanning every cell is costly, so a scan that freed little waits for as many further
    // links as it would take to fill a quarter of the table.
    if (internsBeforeNextScan_ > 0) {
        --internsBeforeNextScan_;
        return;
    }
    std::vector<bool> used(size_t(maxNumber_) + 1, false);
    scan_(used);
    for (uint16_t number = 1; number <= links_.size(); ++number) {
        Hyperlink& link = links_[number - 1];
        if (used[number] || link.uri.empty())
            continue;
        numbers_.erase(keyOf(link.uri, link.id));
        link = Hyperlink{};
        free_.push_back(number);
    }
    if (free_.size() < size_t(maxNumber_) / 4)
        internsBeforeNextScan_ = maxNumber_ / 4;
}

} // namespace term
