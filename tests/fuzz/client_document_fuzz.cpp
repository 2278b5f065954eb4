// libFuzzer target: a client document of any bytes, read by the e-filing program's readers:
// the header (the status walk), the forms a batch reads, and the whole document with its link
// table. Each must answer 1 or 0; a refused document leaves no database behind. A profile file
// Q7K.pro of the same bytes is read too (the same magic and stored values).
#include <cstddef>
#include <cstdint>

#include "kernel/kdatabase.h"
#include "main/docforms.h"
#include "main/docheader.h"
#include "main/document.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

// The forms database of the run, from the one the ordinary build made (TAX_FUZZ_FRMS_DB).
const char* FormsDatabase() {
    static const std::string path = [] {
        const char* env = std::getenv("TAX_FUZZ_FRMS_DB");
        return std::string(env && *env ? env : TAX_FUZZ_DEFAULT_FRMS_DB);
    }();
    return path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("client.95", data, size);
    KDocHeader header;
    const int h = ReadDocHeaderFile(path.c_str(), &header);
    if (h != 0 && h != 1)
        fuzzsupport::Broken("the header reader answered neither 1 nor 0");
    {
        KReadForms forms;
        if (ReadDocumentForms(path.c_str(), {6, 3, 1}, forms) == 1)
            AllFormsRead(forms);
        FreeReadForms(forms);
    }
    {
        KDocReadContext context;
        context.frmsDbPath = FormsDatabase();
        const int read = ReadDocument(context, path.c_str());
        if (read == 1) {
            ApplyLinkTable(context);
        } else if (context.pDatabase != nullptr || !context.links.empty()) {
            fuzzsupport::Broken("a refused document left a database or links");
        }
    }
    {
        KDatabase db;
        if (db.Load(FormsDatabase()) == 1)
            ReadProfileFile(db, path.c_str());
    }
    return 0;
}
