#include "tools/netpeer/core/answer.h"

#include <algorithm>
#include <filesystem>

#include "efile/core/efilenames.h"
#include "efile/core/fieldfmt.h"
#include "efile/core/filekind.h"
#include "tools/enc/wrapper.h"
#include "tools/netpeer/core/answerparts.h"
#include "tools/ravot/standinio.h"

namespace netpeer {
namespace {

namespace fs = std::filesystem;

// The outbox's services, as the communication program names its folders.
constexpr const char* kServices[] = {"Federal", "Oxa2000", "OxaEDI", "OxaFed"};

std::string NewsMessage() {
    // Bytes 6-7 "00": a plain message of the tax authority's news; the text from offset 104.
    std::string header =
        "010400"
        "00" +
        field::Text("", 44) + field::Text("NEWSNEWS", 52);
    return header +
           "!A\r\nNew forms for the coming year are on their way.\r\n!END\r\n"
           "!F\r\nLes nouveaux formulaires de l'an prochain sont en route.\r\n!END\r\n";
}

}  // namespace

bool AnswerFile(std::string_view name, std::string_view bytes, const AnswerOptions& options,
                std::vector<Answer>& out, std::string& error) {
    const std::string n(name);
    switch (GetFileTypeFromName(n.c_str())) {
        case FILE_FEDERAL_FIXED:
        case FILE_SEND_FIXED: {
            std::string batch;
            if (!standin::Unwrap(bytes, batch)) {
                error = "not in the encryption step's form";
                return false;
            }
            return AnswerFixedBatch(name, batch, options, out, error);
        }
        case FILE_FEDERAL_X12:
        case FILE_QUEBEC_X12:
        case FILE_SEND_X12:
            return AnswerX12Batch(name, bytes, options, out, error);
        default:
            return true;  // answers, ESP and other files get no answer
    }
}

std::vector<Answer> ExtraAnswers(const AnswerOptions&) {
    return {{"news.txt", NewsMessage()},
            {"stat-hr8.txt", "HR8 00012 00010 00002 00001 00000\r\n"},
            {"stat-hr9.txt", "HR9 00120 00100 00020 00010 00005\r\n"}};
}

bool AnswerOutbox(const std::string& network, const AnswerOptions& options, std::string& log) {
    std::error_code ec;
    const fs::path root(network), inbox = root / "inbox";
    fs::create_directories(inbox, ec);
    bool ok = true;
    auto deliver = [&](const Answer& a) {
        if (!standin::WriteWhole((inbox / a.name).string(), a.bytes)) {
            log += "cannot write " + a.name + "\n";
            ok = false;
        }
    };
    for (const char* service : kServices) {
        const fs::path box = root / "outbox" / service, done = root / "delivered" / service;
        if (!fs::is_directory(box, ec))
            continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(box, ec)) {
            if (e.is_regular_file())
                files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        fs::create_directories(done, ec);
        for (const fs::path& f : files) {
            const std::string name = f.filename().string();
            std::string bytes, error;
            std::vector<Answer> answers;
            if (!standin::ReadWhole(f.string(), bytes)) {
                log += "cannot read " + name + "\n";
                ok = false;
                continue;
            }
            if (!AnswerFile(name, bytes, options, answers, error))
                log += std::string(service) + "/" + name + " not answered: " + error + "\n";
            for (const Answer& a : answers)
                deliver(a);
            log += std::string(service) + "/" + name + ": " + std::to_string(answers.size()) +
                   " answers\n";
            if (!standin::MoveWhole(f.string(), (done / name).string()))
                ok = false;
        }
    }
    if (options.extras) {
        for (const Answer& a : ExtraAnswers(options))
            deliver(a);
    }
    return ok;
}

}  // namespace netpeer
