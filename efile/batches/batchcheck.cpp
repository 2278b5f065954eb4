/*
 * Tells whether a batch file was written to its end, judging by its structure. Fixed-record files
 * are walked record by record up to a trailer whose counts must agree; X12 files are judged by
 * their last line alone. BatchFileIsWhole picks the test from the file kind and loads the whole
 * file into memory for it.
 */
#include "efile/batches/batchcheck.h"

#include <string>

#include "efile/core/filekind.h"
#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"

namespace {

constexpr size_t kLengthDigits = 4;
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kControlWidth = 9;

// Reads exactly n digits at the given place; the value is set only when all of them are there.
bool Digits(std::string_view text, size_t at, size_t n, int* value) {
    if (at + n > text.size())
        return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    *value = v;
    return true;
}

}  // namespace

bool FixedBatchIsWhole(std::string_view bytes) {
    size_t at = 0;
    std::string_view last;
    while (at < bytes.size()) {
        int length = 0;
        // The length counts its own four digits but not the line end, so a record marked 0018
        // takes 20 bytes and the next one starts there. The smallest length, 6, leaves room for
        // the two characters after the length.
        if (!Digits(bytes, at, kLengthDigits, &length) || length < 6 ||
            at + static_cast<size_t>(length) + kLineEnd.size() > bytes.size() ||
            bytes.substr(at + static_cast<size_t>(length), kLineEnd.size()) != kLineEnd)
            return false;
        last = bytes.substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length) + kLineEnd.size();
    }
    int a = 0, b = 0, sum = 0;
    // In "001899000300050008" the counts are 3 and 5 and their sum 8, so the file is whole. An
    // empty file has no last record and fails on the size.
    return last.size() == 18 && last.substr(0, 6) == "001899" && Digits(last, 6, 4, &a) &&
           Digits(last, 10, 4, &b) && Digits(last, 14, 4, &sum) && a + b == sum;
}

bool X12BatchIsWhole(std::string_view bytes) {
    size_t end = bytes.size();
    // Line ends and the DOS end-of-file character, 26, may follow the last segment.
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == 26))
        --end;
    const std::string_view body = bytes.substr(0, end);
    const size_t cut = body.find_last_of("\r\n");
    const std::string_view segment = cut == std::string_view::npos ? body : body.substr(cut + 1);
    // IEA*<groups>*<control number of nine digits, or the writers' placeholder>
    const size_t star = segment.find('*', 4);
    // "IEA*1*000000001" passes: the second star is at index 5, and 5 + 1 + 9 is its length of 15.
    if (segment.substr(0, 4) != "IEA*" || star == std::string_view::npos || star == 4 ||
        segment.size() != star + 1 + kControlWidth)
        return false;
    int groups = 0;
    if (!Digits(segment, 4, star - 4, &groups))
        return false;
    for (const char c : segment.substr(star + 1)) {
        if (c != '!' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

bool BatchFileIsWhole(const char* path, uint16_t kind) {
    const bool fixed = kind == FILE_FEDERAL_FIXED || kind == FILE_SEND_FIXED;
    const bool x12 = kind == FILE_FEDERAL_X12 || kind == FILE_QUEBEC_X12 || kind == FILE_SEND_X12;
    // Other kinds have no test here and are reported whole without being opened.
    if (!fixed && !x12)
        return true;
    KFile file;
    if (!file.Open(path, KVios::in))
        return false;
    const int64_t size = GetStreamLength(file.GetFile());
    // Batches are small; one too large to read in one piece is not one of ours.
    if (size < 0 || size > INT32_MAX)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && !file.Read(bytes.data(), static_cast<int>(size)))
        return false;
    return fixed ? FixedBatchIsWhole(bytes) : X12BatchIsWhole(bytes);
}
