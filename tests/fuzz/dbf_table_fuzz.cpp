// libFuzzer target: a dBASE III table of any bytes. Open must refuse what does not hold
// together; an open table is walked row by row with every field read in each of its forms, a
// row changed and one appended, and Close must leave a table that opens again with the same
// fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "efile/tables/dbftable.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("fuzz.dbf", data, size);
    DbfTable table;
    if (!table.Open(path.c_str()))
        return 0;
    const int fields = table.GetFieldList()->GetCount();
    int rows = 0;
    for (table.Go(1); !table.Eof() && rows < 256; table.Skip(), ++rows) {
        table.IsDeleted();
        for (int i = 0; i < fields; ++i) {
            std::string text;
            int32_t number = 0;
            double real = 0;
            table.GetFieldByIndex(i, text);
            table.GetFieldByIndex(i, number);
            table.GetFieldByIndex(i, real);
            table.GetFieldRaw(i, text);
        }
    }
    // A field that cannot take the text (a number field, say) is refused; the row goes all the
    // same.
    if (fields > 0 && table.AppendBlank() && !table.PutFieldByIndex(0, "fuzz"))
        table.BlankRecord();
    if (table.GetRecordCount() > 0 && !table.Delete())
        fuzzsupport::Broken("the appended row cannot be marked deleted");
    table.Close();
    DbfTable again;
    if (!again.Open(path.c_str()) || again.GetFieldList()->GetCount() != fields)
        fuzzsupport::Broken("a table written back does not open with its fields");
    again.Close();
    return 0;
}
