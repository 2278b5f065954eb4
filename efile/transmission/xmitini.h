// XMIT.INI: what the communication program is to send and how it is to dial.
//
// Written as text with CR LF line ends into the working directory, sections in this order,
// each only when it applies and each followed by an empty line:
//   [ENVIRONMENT]  Language=F (French option set) or E; Software=T; IsColor=Yes;
//                  Contact=<letters> (below)
//   [Modem]        ComPort=1..4 for [EFile] Port 114..117; BaudRate=2400|4800|9600 for Baud
//                  119|120|121; DialUp=Yes (another Port or Baud value: no line)
//   [Message]      the non-empty strings of the modem record [EFile] Modem: Init, HangUp,
//                  the dial signal, Ok, Connect, Busy, NoAnswer, Voice, NoCarrier, NoDial,
//                  Error1 (the record's Error). The dial signal: a Signal string other than
//                  ATDP/ATDT (without case) is written as it stands, even empty; otherwise
//                  [EFile] Line 123 gives Signal=ATDP, 124 Signal=ATDT, another value no line.
//   [Federal]      (contact F) Manual=No; Phone (field kind 1 of the Federal destination);
//                  Protocol=X|1K|Z|K for [EFile] Protocol 126..129 (another value: no line);
//                  Carrier and NodeAddress by Federal_Dest and Transmission_Type (below);
//                  a destination of type 3: Nui, NuiPassword, BoxId, BoxPassword (kinds 6-9),
//                  otherwise BoxId, BoxPassword (kinds 2, 3) and EDI=Yes; then "n=path"
//                  (n from 1) for every listed file whose name begins with F or S
//   [Oxa]          (an Oxa service marked) Manual=No, Phone, BoxId, BoxPassword from the
//                  Federal destination's fields of kinds 1, 2, 3
//   [Oxa2000]      (an O file listed) [EFile] EPS_Dest must name a destination; "n=path" for
//                  every O file, but only when EPS_Dest is 31
//   [OxaEDI]       (Federal destination 15) "n=path" for every F or S file
//   [OxaFed]       (Federal destination 16) the same
//
// Contact letters: an F or S file (by its name part, either case) marks the Federal
// destination's service: 15 [OxaEDI], 16 [OxaFed], 18 the letter H, any other [Federal]; an O
// file marks [Oxa2000]; for Receive the Federal service is marked whatever the list holds.
// The text is F ([Federal]), I (any Oxa service), H (destination 18), in that order. Files of
// destination 18 are listed in no section: the communication program is told only the
// letter H, and nothing is sent for it.
//
// Node addresses (settings of this program, not of the user):
//   destinations 11, 12   Carrier=D  production 92100110  test 92100120
//   destinations 13, 14   Carrier=F  production 30600130  test 30600140
//   any other             Carrier=D  92100999
// Transmission_Type 132 is production and 133 test; for destinations 11 to 14 another value
// is message 30000.
//
// Missing settings: Federal_Dest, Modem, Port, Baud and Line always, and Protocol and
// Transmission_Type when [Federal] is written, give message 30000, as does a destination or
// modem record that cannot be loaded and an EPS_Dest missing or 0 when O files go. A field of
// a kind the destination lacks is written empty. A value or path holding CR or LF would add
// lines to the file: such a field or modem string is message 30000, and such a path is never
// listed (PrepareFilesToSend keeps it out of the exchange).
//
// The file holds the mailbox passwords, which the communication program needs. It is made
// complete in memory first, then written to a new file readable by the user only and renamed
// onto XMIT.INI, so that no half-written file is ever left; the exchange removes it as soon as
// the communication program has ended (transmit.h).
#pragma once

#include <string>

#include "efile/core/transmissiontype.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/setupids.h"

constexpr const char* XMIT_INI = "XMIT.INI";

// Values of the [EFile] settings (the control ids of the set-up dialog).
constexpr int PORT_COM1 = SETUP_PORT_FIRST;  // to SETUP_PORT_LAST: COM1-COM4
constexpr int BAUD_2400 = SETUP_BAUD_2400;
constexpr int BAUD_4800 = SETUP_BAUD_4800;
constexpr int BAUD_9600 = SETUP_BAUD_9600;
constexpr int LINE_PULSE = SETUP_LINE_PULSE;
constexpr int LINE_TONE = SETUP_LINE_TONE;
constexpr int PROTOCOL_XMODEM = SETUP_PROTOCOL_XMODEM;
constexpr int PROTOCOL_XMODEM_1K = SETUP_PROTOCOL_XMODEM_1K;
constexpr int PROTOCOL_ZMODEM = SETUP_PROTOCOL_ZMODEM;
constexpr int PROTOCOL_KERMIT = SETUP_PROTOCOL_KERMIT;

// Federal destinations with a service of their own.
constexpr int DEST_OXA_EDI = 15;
constexpr int DEST_OXA_FED = 16;
constexpr int DEST_PELLOR = 18;
// The ESP destination whose files are listed in [Oxa2000].
constexpr int DEST_OXA_2000 = 31;

// 1 when a path can stand on a line of XMIT.INI (it holds no CR or LF).
bool XmitIniCanList(const std::string& path);

// The whole text of XMIT.INI for the list (transmit 1 for Transmit, 0 for Receive). 1, or 0
// after a message (text then undefined).
int BuildXmitIni(const tk::StringList& list, int transmit, std::string& text);

// BuildXmitIni, then the file: 1, or 0 after a message (25 with "XMIT.INI" when it cannot be
// written; nothing is then left under that name).
[[nodiscard]] int WriteXmitIni(const tk::StringList& list, int transmit);
