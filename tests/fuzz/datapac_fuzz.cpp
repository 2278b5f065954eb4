// libFuzzer target: datapac.tel of any bytes, loaded into the scrolling list as the Datapac
// window loads it (lines of at most 255 characters); the list is then written back out and must
// hold no line longer than that.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui_util/xlister.h"
#include "kernel/kfile.h"
#include "platform/toolkit/headless.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    // The list measures its lines with the toolkit's fixed metrics.
    static const bool installed = (tk::headless::Install(), true);
    (void)installed;
    const std::string path = fuzzsupport::WriteInput("datapac.tel", data, size);
    XLister list;
    list.LoadFile(path.c_str());
    const std::string out = fuzzsupport::PathOf("back.txt");
    {
        KTextFile back(out.c_str(), KVios::out);
        list.WriteTo(back);
    }
    KTextFile back(out.c_str(), KVios::in);
    char line[1024];
    for (int n = 0; n < 100000; ++n) {
        const int got = back.ReadLine(line, sizeof line, '\n');
        if (got > static_cast<int>(MAX_XLISTER_LINE_LENGTH))
            fuzzsupport::Broken("a line of the list is longer than a list line may be");
        if (got < 0)
            break;
    }
    return 0;
}
