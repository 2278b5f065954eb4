// The text description of a 151 file that the netpeer tool reads (netpeer gen151 SPEC OUT).
//
// One statement per line; '#' starts a comment; words are separated by blanks; settings are
// key=value words (values without blanks), each optional with the defaults of
// interchange151.h:
//
//   interchange control=N sender=ID receiver=ID usage=P|T date=YYMMDD time=HHMM
//   group control=N sender=APP receiver=APP ackgroup=N ackisa=N id=TF
//   set control=N return=N status=accepted|rejected
//   eof       the end-of-file character 26 after the last interchange
//   crlf      segments end with CR LF instead of CR
//
// A group belongs to the interchange above it, a set to the group above it.
#pragma once

#include <string>

#include "tools/netpeer/core/interchange151.h"

namespace netpeer {

// Fills file from text. False with a message naming the line when a statement, key or value is
// not understood or a group or set has nothing to belong to.
bool ParseSpec151(const std::string& text, File151& file, std::string& error);

}  // namespace netpeer
