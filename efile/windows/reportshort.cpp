// The short reports of the transmission report window (xmitreports.h): the 997, the
// encryption error, the transmission status and the network status. Their texts are the
// program's own, in both languages.
#include <string>
#include <string_view>

#include "efile/core/efilemsg.h"
#include "efile/windows/reportpages.h"
#include "efile/windows/xmitreports.h"
#include "efile/x12/x12reader.h"
#include "gui_util/xdialog.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"

namespace {

// A header is read just far enough to hold its last field: 54 + 2 = 56, 62 + 6 = 68 and 93 + 3 =
// 96. An offset moved without its header length would point past the bytes read.
constexpr size_t kEerHeader = 56;
constexpr size_t kEerCodeAt = 54;
constexpr size_t kTsrHeader = 68;
constexpr size_t kTsrErrorsAt = 62;
constexpr size_t kNetworkHeader = 96;
constexpr size_t kNetworkResultAt = 93;

const char* SuccessLines() {
    return gbUseFrench ? "Transmission reussie avec succes\n"
                         "Le fichier de transmission est maintenant pris en charge\n"
                         "\n"
                         "Le fichier de confirmation de traitement ou l'accuse de reception\n"
                         "devrait vous parvenir sous peu\n"
                       : "Successfully transmitted\n"
                         "This transmission file is accepted for the process\n"
                         "Acknowledgement file will follow...\n";
}

const char* RefusedLine() {
    return gbUseFrench ? "Transmission en erreur, fichier refuse.\n"
                       : "Error in transmission, file refused.\n";
}

// The empty line and the two lines that send the user to the guide.
const char* GuideLines() {
    // The accented letters are single bytes of the Windows character set. A hex escape takes in
    // all hex digits that follow it, so a letter from a to f directly after one would need a split
    // string.
    return gbUseFrench ? "\n"
                         "V\xE9rifiez le guide TED, chapitre 5, pages 5-23 \xE0 5-26,\n"
                         "pour la nature des erreurs.\n"
                       : "\n"
                         "Check the EFILE guide, chapter 5, pages 5-23 to 5-26,\n"
                         "for explanation.\n";
}

// The first n bytes of the file into header: 1; or 0 after message 24 (it cannot be opened,
// information) or 23 (it is shorter, information).
int ReadHeader(const char* path, size_t n, std::string& header) {
    KFile file;
    file.Open(path, KVios::in);
    if (!file.good()) {
        KReportInfo(MSG_CANNOT_OPEN, {path});
        return 0;
    }
    // Read writes straight into the string's buffer, so the string must have its full length
    // first.
    header.assign(n, '\0');
    if (!file.Read(header.data(), static_cast<int>(n))) {
        KReportInfo(MSG_READ_ERROR, {path});
        return 0;
    }
    return 1;
}

}  // namespace

// Gives one result text per AK9 segment, in file order. A file that reads to its end without an
// AK9 still returns 1, with text left empty.
int Build997Report(const char* path, std::string& text) {
    text.clear();
    // Collected apart from text, so a read error halfway leaves text empty instead of half filled.
    std::string lines;
    const int ok = ReadReportFile(path, [&lines](KTextFile& file) {
        std::string segment;
        for (;;) {
            const SegmentRead got = ReadSegment(file, segment);
            if (got == SegmentRead::kEnd)
                return ReportRead::kOk;
            // A segment that is too long is reported as a read error, not as a damaged report.
            if (got == SegmentRead::kTooLong)
                return ReportRead::kReadError;
            // Index 4 is the character after "AK9" and its separator: "AK9*A*1" has 'A' there and
            // counts as accepted. Other codes, and a segment too short to have one, count as
            // refused.
            if (segment.compare(0, 3, "AK9") == 0)
                lines += segment.size() > 4 && segment[4] == 'A' ? SuccessLines() : RefusedLine();
        }
    });
    if (ok)
        text = lines;
    return ok;
}

int BuildEerReport(const char* path, std::string& text) {
    text.clear();
    std::string header;
    if (!ReadHeader(path, kEerHeader, header))
        return 0;
    text = gbUseFrench ? "Erreur de cryptage: " : "Encryption error: ";
    // The two characters are shown as they stand in the file; nothing checks that they are digits.
    text.append(header.substr(kEerCodeAt, 2)).append("\n");
    text += gbUseFrench ? "S.V.P. contruisez un nouveau lot et transmettez-le...\n"
                        : "Please build a new batch and transmit it...\n";
    return 1;
}

int BuildTsrReport(const char* path, std::string& text) {
    text.clear();
    std::string header;
    if (!ReadHeader(path, kTsrHeader, header))
        return 0;
    // Three codes of two characters each. The view points into header, which must stay unchanged
    // while it is used.
    const std::string_view errors(header.data() + kTsrErrorsAt, 6);
    if (errors.substr(0, 2) == "00") {
        text = SuccessLines();
        return 1;
    }
    text = RefusedLine();
    // Up to three errors; a later pair "00" ends them.
    for (size_t i = 0; i < 3; ++i) {
        // "120500" gives "Error #1 : C12" and "Error #2 : C05", then the third pair ends the loop.
        // The first pair is known not to be "00" from the test above.
        const std::string_view code = errors.substr(2 * i, 2);
        if (i > 0 && code == "00")
            break;
        text += gbUseFrench ? "Erreur #" : "Error #";
        text.append(std::to_string(i + 1)).append(" : C").append(code).append("\n");
    }
    text += GuideLines();
    return 1;
}

int BuildNetworkStatusReport(const char* path, std::string& text) {
    text.clear();
    std::string header;
    if (!ReadHeader(path, kNetworkHeader, header))
        return 0;
    // The three characters are one code: "000" means success, while "012" gives the refusal,
    // "Error: 012" and the guide lines.
    const std::string_view result(header.data() + kNetworkResultAt, 3);
    if (result == "000") {
        text = SuccessLines();
        return 1;
    }
    text = RefusedLine();
    text.append(gbUseFrench ? "Erreur: " : "Error: ").append(result).append("\n");
    text += GuideLines();
    return 1;
}
