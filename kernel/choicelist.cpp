#include "kernel/choicelist.h"

#include <cstring>

#include "kernel/ktrim.h"

namespace {

// A bounded reader over one record's bytes, with the line rules of the text streams.
class RecordReader {
public:
    RecordReader(const char* data, size_t size) : p_(data), end_(data + size) {}

    bool ReadU16(uint16_t* v) {
        if (end_ - p_ < 2) {
            p_ = end_;
            return false;
        }
        *v = static_cast<uint16_t>(static_cast<unsigned char>(p_[0]) |
                                   (static_cast<unsigned char>(p_[1]) << 8));
        p_ += 2;
        return true;
    }

    // One line without its end (LF, CR LF or a lone CR), cut to kMaxChoiceText characters.
    // False when the record ended before the line's end; *line then holds what was there.
    bool ReadLine(std::string* line) {
        line->clear();
        while (p_ < end_) {
            const char c = *p_++;
            if (c == '\n') {
                return true;
            }
            if (c == '\r') {
                if (p_ < end_ && *p_ == '\n') {
                    ++p_;
                }
                return true;
            }
            if (line->size() < static_cast<size_t>(kMaxChoiceText)) {
                *line += c;
            }
        }
        return false;
    }

private:
    const char* p_;
    const char* end_;
};

}  // namespace

int ParseChoiceList(const char* data, size_t size, KChoiceList* list) {
    *list = KChoiceList();
    RecordReader in(data, size);
    uint16_t width = 0;
    std::string title;
    if (!in.ReadU16(&width) || !in.ReadLine(&title)) {
        return 0;
    }
    list->codeWidth = width;
    list->title = title;
    for (;;) {
        uint16_t code = 0;
        std::string text;
        if (!in.ReadU16(&code)) {
            break;
        }
        const bool whole = in.ReadLine(&text);
        if (text.empty()) {
            list->complete = whole;
            break;
        }
        if (!whole) {
            break;  // an entry cut off by the end of the record
        }
        list->entries.push_back({static_cast<int16_t>(code), text});
    }
    return 1;
}

std::string ChoiceShownText(std::string_view text) {
    const size_t q = text.find('?');
    if (q == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(TrimRight(text.substr(0, q)));
}

std::string ChoiceDisplayString(uint16_t codeWidth, const KChoiceEntry& entry) {
    std::string shown;
    if (codeWidth == 0) {
        shown = entry.text;
    } else if (entry.code == kNoChoiceCode) {
        shown = "  " + entry.text;
    } else {
        std::string code = std::to_string(entry.code);
        const size_t width = codeWidth < kMaxChoiceText ? codeWidth : kMaxChoiceText;
        if (code.size() < width) {
            code.insert(0, width - code.size(), ' ');
        }
        shown = code + ":  " + entry.text;
    }
    if (shown.size() > static_cast<size_t>(kMaxChoiceText)) {
        shown.resize(kMaxChoiceText);
    }
    for (char mark : {'!', '?'}) {
        const size_t at = shown.find(mark);
        if (at != std::string::npos) {
            shown[at] = ' ';
        }
    }
    return shown;
}

int FindChoiceText(const KChoiceList& list, int16_t code, std::string* text) {
    const KChoiceEntry* found = nullptr;
    for (const KChoiceEntry& e : list.entries) {
        if (code == kNoChoiceCode) {
            if (ChoiceShownText(e.text) == *text) {
                return 1;
            }
        } else if (e.code == code) {
            found = &e;
            break;
        }
    }
    if (!found) {
        text->clear();
        return 0;
    }
    *text = TrimRight(ChoiceShownText(found->text));
    return text->empty() ? 0 : 1;
}
