// libFuzzer target: the readers under the processing of received files, on their own and fast:
// the classification by content, the fixed records of acknowledgments, and X12 segments with
// their elements and numbers. Each must stop within the bytes there, a record read whole must
// hold what its length says, and a number read must be the digits it stands for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "efile/received/classify.h"
#include "efile/received/fixedrecord.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("in.dat", data, size);
    GetFileTypeFromContent(path.c_str());
    {
        KTextFile file(path.c_str(), KVios::in);
        std::string record;
        for (int n = 0; n < 1000 && ReadFixedRecord(file, record, false); ++n) {
            if (record.size() < 4 ||
                std::stoi(record.substr(0, 4)) != static_cast<int>(record.size()))
                fuzzsupport::Broken("a record is not as long as its length says");
        }
    }
    {
        KTextFile file(path.c_str(), KVios::in);
        std::vector<std::string> segments;
        ReadAllSegments(file, segments);
        for (const std::string& seg : segments) {
            SegmentId(seg);
            for (int n = 0; n < 20; ++n) {
                std::string_view element;
                int32_t number = 0;
                if (SegmentElement(seg, n, element) &&
                    (element.data() < seg.data() ||
                     element.data() + element.size() > seg.data() + seg.size()))
                    fuzzsupport::Broken("an element lies outside its segment");
                if (SegmentNumber(seg, n, number) && number < 0)
                    fuzzsupport::Broken("a number read negative");
            }
            int32_t fixed = 0;
            FixedNumber(seg, size % 7, 1 + size % 10, fixed);
        }
    }
    return 0;
}
