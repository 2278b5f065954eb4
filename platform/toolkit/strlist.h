// A list of texts, each with a 32-bit value: what list boxes are filled from and what
// the dialogs collect (chosen files, choice entries with their codes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct StringListEntry {
    std::string text;
    int32_t data = 0;
    bool operator==(const StringListEntry&) const = default;
};

class StringList {
public:
    void Add(std::string_view text, int32_t data = 0) {
        entries_.push_back({std::string(text), data});
    }
    void AddFront(std::string_view text, int32_t data = 0) {
        entries_.insert(entries_.begin(), {std::string(text), data});
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // nullptr when index is out of range.
    const StringListEntry* At(size_t index) const {
        return index < entries_.size() ? &entries_[index] : nullptr;
    }
    bool Remove(size_t index) {
        if (index >= entries_.size())
            return false;
        entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
        return true;
    }
    void Clear() { entries_.clear(); }
    const std::vector<StringListEntry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const StringList&) const = default;

private:
    std::vector<StringListEntry> entries_;
};

}  // namespace tk
