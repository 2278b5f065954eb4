// The six counters of efile.ini.
//
// They live in section [EFile], each under its key id, written as "0x%08lX" (eight upper-case
// hexadecimal digits) and read as "0x" and hexadecimal digits. A missing key reads as 1; a
// value that does not parse also reads as 1.
//
//   135 Batch_Number         batch and answer file names (F, S, O files)
//   136 ISA_Number           X12 interchange control numbers of outgoing files
//   137 GS_Number            functional group control numbers of outgoing files
//   138 Reception_Number     names of stored received files, NORECEIVED
//   139 Transmission_Number  NOTRANSMIT of sent files
//   140 ESP_Number           the extension code of ESP files
#pragma once

#include <cstdint>

#include "kernel/kini.h"

uint32_t ReadEFileCounter(int keyId);

// Reads the counter (1 when missing), adds 1 and writes it back. 1 when efile.ini was
// rewritten, 0 when it could not be (the counter is then unchanged).
[[nodiscard]] int IncrementEFileCounter(int keyId);

// Raises the counter to atLeast when it is below (a number that was taken without it, such as
// a name found free beyond it). 1 when the counter is at least atLeast afterwards.
int RaiseEFileCounter(int keyId, uint32_t atLeast);

// While one lives, the counters are read from efile.ini once and their changes held, then
// written in one rewrite of the file (synced to the disk, as every rewrite is) at Flush or when
// it ends: the processing of one received file advances up to three counters, which would
// otherwise rewrite and sync efile.ini three times. Increment and Raise then answer 1; a rewrite
// that fails answers 0 from Flush (the destructor's flush reports nothing: call Flush to know),
// and the counters read as efile.ini holds them. One made while another lives adds nothing:
// the outer one writes.
class EFileCounterBatch {
public:
    EFileCounterBatch();
    ~EFileCounterBatch();
    EFileCounterBatch(const EFileCounterBatch&) = delete;
    EFileCounterBatch& operator=(const EFileCounterBatch&) = delete;

    [[nodiscard]] int Flush();
    // Flush when a counter other than keyId changed; else nothing is written and keyId's
    // change stays held for a later flush. For a counter whose every move another file also
    // records, so that a crash that loses the held value loses no number (Reception_Number
    // over a run of received files: RecoverReceptionNumber, efile/received/received.h).
    [[nodiscard]] int FlushExcept(int keyId);

private:
    bool nested_ = false;
};
