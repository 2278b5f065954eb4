// The seed maker of the fuzz targets: a seed corpus of real files for each target, made by the
// project's own writers (or copied from what the ordinary build wrote with them).
//
//   fuzz_make_seeds OUT BUILD TOP
// OUT gets one folder per target; BUILD is the ordinary build (its sample workspace, resource
// files, forms database and model libraries), TOP the repository (the golden batches of the
// tests). Exit status 0, or 1 when a seed could not be made.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "efile/core/compress.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "engine/filestream.h"
#include "engine/packed.h"
#include "engine/resourcelibrary.h"
#include "kernel/kdatabase.h"
#include "kernel/kform.h"
#include "main/document.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/filebytes.h"
#include "tools/enc/wrapper.h"
#include "tools/netpeer/core/answer.h"

namespace fs = std::filesystem;

namespace {

std::string gOut;
bool gOk = true;

void Fail(const std::string& what) {
    std::fprintf(stderr, "make_seeds: %s\n", what.c_str());
    gOk = false;
}

std::string SeedPath(const std::string& target, const std::string& name) {
    fs::create_directories(gOut + "/" + target);
    return gOut + "/" + target + "/" + name;
}

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    if (!testsupport::WriteFile(SeedPath(target, name), bytes)) {
        std::fprintf(stderr, "make_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
        gOk = false;
    }
}

// Copies every file of the folder whose name ends in `end` (all when empty).
void CopyAll(const std::string& target, const std::string& folder, const std::string& end) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() >= end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            Seed(target, name, testsupport::ReadFile(e.path().string()));
    }
}

void CopyOne(const std::string& target, const std::string& path) {
    if (!fs::is_regular_file(path)) {
        std::fprintf(stderr, "make_seeds: %s is missing\n", path.c_str());
        gOk = false;
        return;
    }
    Seed(target, fs::path(path).filename().string(), testsupport::ReadFile(path));
}

// A golden batch as Transmit sends it: stamped with its numbers (the group number of a fixed
// batch; the date, time and control numbers of an X12 one, which the golden files hold as
// '!') and a fixed batch in the encryption step's wrapper.
std::string AsSent(std::string bytes, int32_t group, int32_t interchange) {
    char digits[16];
    if (bytes.rfind("ISA*", 0) != 0) {
        std::snprintf(digits, sizeof digits, "%010d", group);
        if (bytes.size() >= 38)
            bytes.replace(28, 10, digits);
        return standin::WrapperLine(133) + bytes;
    }
    auto stamp = [&](const std::string& mark, const std::string& value) {
        const size_t at = bytes.find(mark);
        if (at != std::string::npos)
            bytes.replace(at, mark.size(), value);
    };
    std::snprintf(digits, sizeof digits, "%09d", interchange);
    stamp("!!!!!!!!!", digits);
    std::snprintf(digits, sizeof digits, "%09d", group);
    stamp("!!!!!!!!!", digits);
    stamp("!!!!!!", "010305");
    stamp("!!!!", "1407");
    return bytes;
}

// The answers of the network to the golden batches of the tests, sent under the numbers that
// the received-file target's tables book: acknowledgments, reports, 997 and 151 interchanges,
// news and statistics.
void ReceivedFiles(const std::string& top) {
    const std::string data = top + "/tests/efile/batches/data/";
    const struct {
        const char* sent;
        const char* golden;
        int32_t group, interchange;
    } batches[] = {{"F0000003.PRO", "batch_federal.pro", 9, 0},
                   {"S0000006.PRO", "batch_send.pro", 11, 0},
                   {"F0000004.EDI", "x12_813_federal.edi", 10, 6}};
    for (int variant = 0; variant < 3; ++variant) {
        netpeer::AnswerOptions options;
        options.rejected = variant == 1 ? std::vector<int32_t>{1} : std::vector<int32_t>{};
        options.encryptionError = variant == 2;
        options.extras = variant == 0;
        std::vector<netpeer::Answer> answers;
        for (const auto& b : batches) {
            std::string error;
            const std::string sent =
                AsSent(testsupport::ReadFile(data + b.golden), b.group, b.interchange);
            if (!netpeer::AnswerFile(b.sent, sent, options, answers, error)) {
                std::fprintf(stderr, "make_seeds: %s: %s\n", b.golden, error.c_str());
                gOk = false;
            }
        }
        for (const netpeer::Answer& a : netpeer::ExtraAnswers(options))
            answers.push_back(a);
        for (const netpeer::Answer& a : answers) {
            for (const char* target : {"received_file", "answer_readers"})
                Seed(target, std::to_string(variant) + "_" + a.name, a.bytes);
        }
    }
}

// Two resources of the model's library, as the split input of the engine targets: the length
// of the first (two bytes, little-endian), the first, the second.
void SplitSeed(const std::string& target, const std::string& library, const char* first,
               const char* second) {
    int status = 0;
    std::unique_ptr<engine::ResourceLibrary> lib =
        engine::LoadResourceLibrary(library.c_str(), &status);
    if (lib == nullptr) {
        std::fprintf(stderr, "make_seeds: %s does not read\n", library.c_str());
        gOk = false;
        return;
    }
    auto bytesOf = [&](const char* name) {
        for (const engine::ResourceType& type : lib->mTypes) {
            for (const engine::ResourceEntry& entry : type.names) {
                if (engine::SameWithoutCase(entry.name, name)) {
                    std::string bytes(entry.end - entry.start, '\0');
                    lib->mStream.Seek(static_cast<int32_t>(entry.start), engine::kSeekBegin);
                    lib->mStream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
                    return bytes;
                }
            }
        }
        return std::string();
    };
    const std::string a = bytesOf(first), b = bytesOf(second);
    std::string seed;
    seed += static_cast<char>(a.size() & 0xFF);
    seed += static_cast<char>((a.size() >> 8) & 0xFF);
    Seed(target, fs::path(library).filename().string(), seed + a + b);
}

// Packed sections and imploded bodies of texts and tables, by the engine's and the program's
// own writers.
void Coded(const std::string& build) {
    const std::vector<std::string> raw = {
        std::string(300, ' ') + "TORCBA  .00" + std::string(40, '\0') + "Jean Tremblay",
        testsupport::ReadFile(build + "/samples/workspace/efile/datapac.tel"),
        testsupport::ReadFile(build + "/samples/workspace/efile/batch.dbf")};
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string name = "raw" + std::to_string(i);
        const std::string path = fuzzsupport::WriteInput(name, raw[i]);
        engine::FileStream in, out;
        engine::PackState state;
        const std::string packed = fuzzsupport::PathOf(name + ".pck");
        if (in.Open(path.c_str(), engine::kOpenLibrary) != 1 ||
            out.Open(packed.c_str(), engine::kOpenCreate) != 1 ||
            state.AttachBuffer(nullptr, 3000) != 1) {
            Fail(name + " cannot be packed");
            continue;
        }
        engine::WritePackedChunks(out, in, static_cast<uint32_t>(raw[i].size()), state);
        out.Close();
        Seed("engine_packed", name + ".pck", testsupport::ReadFile(packed));
        const std::string imploded = fuzzsupport::PathOf(name + ".imp");
        if (ImplodeFile(path.c_str(), imploded.c_str()) != kCompressOk) {
            Fail(name + " cannot be imploded");
            continue;
        }
        Seed("engine_imploded", name + ".imp", testsupport::ReadFile(imploded));
        Seed("esp_file", name + ".psr", raw[i]);
    }
}

// A batch.dbf with rows (the empty tables come from the workspace).
void TableWithRows() {
    const std::string path = fuzzsupport::PathOf("batch.dbf");
    DbfTable t;
    if (!CreateTable(*FindTableSchema(TABLE_BATCH), path) || !t.Open(path.c_str())) {
        Fail(path + " cannot be made");
        return;
    }
    bool ok = true;
    for (int32_t n = 1; n <= 3; ++n) {
        ok = ok && t.AppendBlank() && t.PutString(FIELD_BATCH_NAME, "F0000003.PRO") &&
             t.PutLong(FIELD_NOGS, 9) && t.PutLong(FIELD_NOST, n) &&
             t.PutString(FIELD_NAME, "TREMBLAY.95") &&
             t.PutString(FIELD_PATH, "C:\\TAX\\CLIENTS\\") && t.PutString(FIELD_DATE, "20010305") &&
             t.PutLong(FIELD_TIME, 50829);
    }
    ok = ok && t.Delete();
    if (!t.Close() || !ok) {
        Fail(path + " cannot be filled");
        return;
    }
    Seed("dbf_table", "batch_rows.dbf", testsupport::ReadFile(path));
}

// The profile Q7K.pro, written by the program's writer from the forms database with the first
// values of the profile form filled in (texts get a city, every value a flag).
void Profile(const std::string& frmsDb) {
    KDatabase db;
    const std::string path = fuzzsupport::PathOf("Q7K.pro");
    KFormCopy* copy = db.Load(frmsDb.c_str()) == 1 ? db.FindCopy(PROFILE_FORM, 0) : nullptr;
    if (copy == nullptr)
        return Fail(frmsDb + " has no profile form");
    for (uint16_t i = 0; i < copy->GetMaxElems() && i < 8; ++i) {
        KFlagType* value = copy->e(i);
        if (auto* text = dynamic_cast<KString*>(value))
            text->Assign("MTL");
        value->SetFlags(1);
    }
    if (WriteProfileFile(db, path.c_str()) != 1)
        return Fail(path + " cannot be written");
    Seed("client_document", "Q7K.pro", testsupport::ReadFile(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_make_seeds OUT BUILD TOP\n");
        return 2;
    }
    gOut = argv[1];
    const std::string build = argv[2], top = argv[3];
    const std::string workspace = build + "/samples/workspace";
    fuzzsupport::SilenceReports();
    AllocCompressBuffer();

    for (const char* ini : {"/efile/efile.ini", "/Q7K_SYS.ini", "/Q7K_USR.ini"})
        CopyOne("ini_file", workspace + ini);
    CopyAll("resource_file", build + "/resources", ".rse");
    CopyAll("resource_file", build + "/resources", ".rsf");
    CopyOne("forms_database", workspace + "/efile/frms.db");
    CopyAll("client_document", workspace + "/efile/Clients", ".95");
    Profile(workspace + "/efile/frms.db");
    CopyAll("dbf_table", workspace + "/efile", ".dbf");
    TableWithRows();
    ReceivedFiles(top);
    CopyOne("datapac", workspace + "/efile/datapac.tel");
    CopyAll("engine_library", build + "/resources/model", ".RES");
    CopyAll("engine_library", workspace + "/lastyear", ".RES");
    SplitSeed("engine_formsdir", build + "/resources/model/QB1D.RES", "$TO", "wks");
    SplitSeed("engine_formrecords", build + "/resources/model/QB1D.RES", "local", "locstr");
    Coded(build);
    Seed("exchange_lists", "filerecv.ini",
         "[FileReceived]\r\n1=C:\\EFILE\\DOWN\\R0000001.ACK\r\n2=download/in.151\r\n");
    Seed("exchange_lists", "filetrsf.ini",
         "[FileTransmitted]\r\n1=C:\\EFILE\\BATCH\\F0000003.PRO\r\n2=\r\n3=/srv/a.997\r\n");
    return gOk ? 0 : 1;
}
