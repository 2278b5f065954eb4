// The lists that the communication program leaves behind, and the answers waiting to be sent.
//
// FILERECV.INI (files received, section "[FileReceived]") and FILETRSF.INI (files sent,
// "[FileTransmitted]") are text files in the working directory. Lines are read whole, whatever
// their length (CR LF, LF or a lone CR end them; a last line without a line end is a line),
// until one equals the section header exactly (case counts); then every following line that
// begins with a decimal digit gives one entry: the text after its first "=" (appended at the
// list's end; an entry may be empty), with the number before the "=" as its data word (up to
// 2^31 - 1). The first line that does not begin with a digit ends the section. A digit-led
// line without "=" is skipped. A file that cannot be opened, or has no header, leaves the
// list as it was.
//
// The paths come from another program: they are taken as written here; whoever moves or
// deletes the files checks and confines them first.
#pragma once

#include "platform/toolkit/strlist.h"

constexpr const char* FILE_RECEIVED_LIST = "FILERECV.INI";
constexpr const char* FILE_TRANSMITTED_LIST = "FILETRSF.INI";

void ReadReceivedFileList(tk::StringList& list);
void ReadTransmittedFileList(tk::StringList& list);

// Puts the X12 997 answers waiting in the Batch directory (files matching "F???????.997")
// in front of the list, when the Federal destination ([EFile] Federal_Dest) is of type 1
// (X12). The directory is listed sorted by name without case and each path is inserted at the
// front, so the answers come first, in reverse name order. 1, or 0 after message 30000 when
// Federal_Dest is missing or its destination cannot be loaded.
int AddPendingAcknowledgments(tk::StringList& list);
