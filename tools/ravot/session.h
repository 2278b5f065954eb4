// One session of the stand-in communication program.
//
// In the working directory (the e-filing program's), in this order:
//   1. XMIT.INI is read (its name in any case); without it the session writes its trace and
//      ends with nothing sent and no lists;
//   2. for the letters of [ENVIRONMENT] Contact: F sends the numbered files of [Federal], I
//      those of [OxaEDI], [OxaFed] and [Oxa2000], H nothing (the service is only named in the
//      trace). A file is "sent" by copying it into <network>/outbox/<section>/<name>; its path
//      goes to FILETRSF.INI as XMIT.INI wrote it. Paths are DOS or host paths, found through
//      the DOS path layer. The files themselves are never changed;
//   3. FILETRSF.INI: "[FileTransmitted]" and "n=path" lines, CR LF;
//   4. the peer (netpeer answer <network>) runs, when one is set, to answer what reached the
//      outbox;
//   5. every file waiting in <network>/inbox/ is moved into the download folder (a name that is
//      taken there gets a number in front) and listed in FILERECV.INI: "[FileReceived]" and
//      "n=path" lines with the file's absolute path;
//   6. the trace file termtrc.qlw: the services called, the names sent and fetched. It never
//      holds a password, a mailbox id or a telephone number.
//
// Fault switches (Options::fault) for the tests:
//   first-only    sends only the first file of the session
//   bad-list      writes FILETRSF.INI without its section header (a list the reader cannot use)
//   no-output     does nothing at all: nothing sent, no list, no trace
//   outside-path  also lists in FILERECV.INI a file of the network folder, outside the download
//                 folder, which the e-filing program must refuse
#pragma once

#include <string>

namespace ravot {

struct Options {
    std::string network;   // the network folder (absolute)
    std::string download;  // the download folder (absolute)
    std::string peer;      // the peer program, or empty for none
    std::string fault;     // a fault switch, or empty
};

// 0 when the session ran (whatever it sent), 1 when XMIT.INI is missing or a list cannot be
// written.
int RunSession(const Options& options);

}  // namespace ravot
