#include "efile/received/classify.h"

#include <cstring>

#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/received/heldreceived.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"

namespace {

// A line of at most 255 characters and its NUL; the tests look no further than offset 60.
constexpr int kLineMax = 256;

// 1 when text stands at offset at of line (a NUL-terminated line of at most 255 characters
// in a cleared buffer, so offsets past its end read NULs and never match).
bool At(const char* line, int at, const char* text) {
    return std::strncmp(line + at, text, std::strlen(text)) == 0;
}

bool OneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Reads the next line into a cleared buffer; false when nothing more could be read.
bool NextLine(KTextFile& file, char* buf) {
    std::memset(buf, 0, kLineMax);
    const int n = file.ReadLine(buf, kLineMax, '\n');
    return n >= 0 || buf[0] != '\0';
}

uint16_t NewsKind(const char* line) {
    struct Rule {
        const char* text;
        uint16_t kind;
    };
    // TXLETTER is compared over its first six characters only.
    static constexpr Rule kRules[] = {
        {"TXLETT", FILE_TAX_LETTER}, {"TAXTIPS", FILE_TAX_TIPS}, {"TROUBLE", FILE_TROUBLE_SHOOTING},
        {"BUDGET", FILE_BUDGET},     {"NEWSNEWS", FILE_RC_NEWS}, {"OURNEWS", FILE_NEWS_INFORMATION},
        {"SCHEDULE", FILE_SCHEDULE},
    };
    if (At(line, 6, "00"))
        return FILE_RC_NEWS;
    for (const Rule& r : kRules) {
        if (At(line, 52, r.text))
            return r.kind;
    }
    return FILE_UNKNOWN;
}

// The interchange's first transaction set header decides.
uint16_t X12Kind(KTextFile& file) {
    char buf[kLineMax];
    while (file.good() && !file.eof() && NextLine(file, buf)) {
        if (At(buf, 0, "ST")) {
            if (At(buf, 3, "151"))
                return FILE_X12_151;
            if (At(buf, 3, "997"))
                return FILE_X12_997;
            return FILE_UNKNOWN;
        }
    }
    return FILE_UNKNOWN;
}

uint16_t Classify(const char* line, KTextFile& file) {
    if (At(line, 0, "00") && At(line, 47, "SAMPLE"))
        return FILE_UNKNOWN;
    if (At(line, 0, "0137"))
        return FILE_ACKNOWLEDGMENT;
    if (At(line, 0, "0104"))
        return NewsKind(line);
    if (OneOf(line[0], "01") && OneOf(line[1], "127"))
        return FILE_TRANSMISSION_STATUS;
    if (At(line, 0, "EX") || At(line, 0, "IX"))
        return FILE_RETURN_STATUS;
    if (OneOf(line[0], "AB") && OneOf(line[1], "127"))
        return FILE_ENCRYPTION_ERROR;
    if (At(line, 0, "ISA"))
        return X12Kind(file);
    if (At(line, 56, "*ED"))
        return FILE_NETWORK_STATUS;
    if (At(line, 0, "HR8") || At(line, 0, "HR9"))
        return FILE_STATISTICS;
    return FILE_UNKNOWN;
}

}  // namespace

uint16_t GetFileTypeFromContent(const char* path) {
    ReceivedStream file;
    if (!file.OpenReceived(path)) {
        KReportError(MSG_CANNOT_OPEN, {path});
        return FILE_UNKNOWN;
    }
    if (file.Length() == 0)
        return FILE_UNKNOWN;
    char line[kLineMax];
    NextLine(file, line);
    if (file.bad()) {
        KReportError(MSG_READ_ERROR, {path});
        return FILE_UNKNOWN;
    }
    return Classify(line, file);
}
