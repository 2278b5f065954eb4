// libFuzzer target: the forms database frms.db of any bytes. Load must answer 1 or 0; a
// database it accepted must hold forms whose copies can be made (multipage forms) and found.
#include <cstddef>
#include <cstdint>

#include "kernel/kdatabase.h"
#include "kernel/kform.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("frms.db", data, size);
    ResetAppForms();
    KDatabase db;
    const int loaded = db.Load(path.c_str());
    if (loaded != 0 && loaded != 1)
        fuzzsupport::Broken("Load answered neither 1 nor 0");
    if (loaded == 0 && db.GetMaxForms() != 0)
        fuzzsupport::Broken("a refused file left forms");
    for (uint16_t form = 0; form < db.GetMaxForms() && form < 64; ++form) {
        KForm* f = db.GetForm(form);
        if (f == nullptr)
            fuzzsupport::Broken("a form of the database is missing");
        if (f->IsMultipageForm()) {
            const uint16_t copy = db.AddCopy(form);
            if (copy != 0 && f->FindCopy(copy) == nullptr)
                fuzzsupport::Broken("a new copy cannot be found");
        }
    }
    ResetAppForms();
    return 0;
}
