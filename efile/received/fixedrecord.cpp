#include "efile/received/fixedrecord.h"

#include "efile/core/efilemsg.h"
#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"
#include "kernel/kreport.h"

namespace {

constexpr int kDigits = 4;

int Refuse(KFile& stream, std::string& record, bool report) {
    record.clear();
    if (report)
        KReportError(MSG_READ_ERROR, {stream.GetName()});
    return 0;
}

}  // namespace

int ReadFixedRecord(KFile& stream, std::string& record, bool report) {
    record.clear();
    char digits[kDigits];
    if (!stream.Read(digits, kDigits))
        return Refuse(stream, record, report);
    int length = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return Refuse(stream, record, report);
        length = length * 10 + (c - '0');
    }
    const int64_t here = stream.Tell();
    const int64_t size = stream.GetFile() ? GetStreamLength(stream.GetFile()) : -1;
    if (length < kDigits || here < 0 || size < here || length - kDigits > size - here)
        return Refuse(stream, record, report);
    record.assign(digits, kDigits);
    record.resize(static_cast<size_t>(length));
    if (length > kDigits && !stream.Read(record.data() + kDigits, length - kDigits))
        return Refuse(stream, record, report);
    stream.GetChar();  // the line end; the last record of a file may lack it
    return 1;
}
