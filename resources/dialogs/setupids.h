// The ids of the transmission set-up dialogs and of their controls, written once for the
// tables (setup.cpp), the dialogs' code and the tests.
//
// The radios of 30011 are also the values that the set-up stores in efile.ini ([EFile] Port,
// BaudRate, Line, Protocol and Transmission_Type hold the id of the checked radio), so these
// numbers are part of the stored settings.
#pragma once

#include <cstdint>

constexpr int16_t DLG_TRANSMIT_SETUP = 30011;
constexpr int16_t DLG_TRANSMIT_SETUP_FRENCH = 31011;
constexpr int16_t DLG_DESTINATION_DEFAULT = 30012;
constexpr int16_t DLG_MODEM_DEFAULT = 30013;

// Controls of dialog 30011 (and 31011); OK and Cancel are tk::kIdOk and tk::kIdCancel.
constexpr int32_t SETUP_DEST_GROUP = 100;
constexpr int32_t SETUP_RADIO_ESP = 101;
constexpr int32_t SETUP_RADIO_FEDERAL = 102;
constexpr int32_t SETUP_RADIO_QUEBEC = 103;
constexpr int32_t SETUP_DEST_COMBO = 105;
constexpr int32_t SETUP_DEST_DEFAULT = 106;
constexpr int32_t SETUP_ZERBIN = 109;
constexpr int32_t SETUP_MODEM_LABEL = 110;
constexpr int32_t SETUP_MODEM_COMBO = 111;
constexpr int32_t SETUP_MODEM_DEFAULT = 112;
constexpr int32_t SETUP_PORT_GROUP = 113;
constexpr int32_t SETUP_PORT_FIRST = 114;  // COM1 to COM4
constexpr int32_t SETUP_PORT_LAST = 117;
constexpr int32_t SETUP_BAUD_GROUP = 118;
constexpr int32_t SETUP_BAUD_2400 = 119;
constexpr int32_t SETUP_BAUD_4800 = 120;
constexpr int32_t SETUP_BAUD_9600 = 121;
constexpr int32_t SETUP_BAUD_FIRST = SETUP_BAUD_2400;
constexpr int32_t SETUP_BAUD_LAST = SETUP_BAUD_9600;
constexpr int32_t SETUP_LINE_GROUP = 122;
constexpr int32_t SETUP_LINE_PULSE = 123;
constexpr int32_t SETUP_LINE_TONE = 124;
constexpr int32_t SETUP_LINE_FIRST = SETUP_LINE_PULSE;
constexpr int32_t SETUP_LINE_LAST = SETUP_LINE_TONE;
constexpr int32_t SETUP_PROTOCOL_GROUP = 125;
constexpr int32_t SETUP_PROTOCOL_XMODEM = 126;
constexpr int32_t SETUP_PROTOCOL_XMODEM_1K = 127;
constexpr int32_t SETUP_PROTOCOL_ZMODEM = 128;
constexpr int32_t SETUP_PROTOCOL_KERMIT = 129;
constexpr int32_t SETUP_PROTOCOL_FIRST = SETUP_PROTOCOL_XMODEM;
constexpr int32_t SETUP_PROTOCOL_LAST = SETUP_PROTOCOL_KERMIT;
constexpr int32_t SETUP_TYPE_GROUP = 131;
constexpr int32_t SETUP_TYPE_PRODUCTION = 132;
constexpr int32_t SETUP_TYPE_TEST = 133;

// Dialog 30012: row r (0 to 4) is label DEST_LABEL_FIRST + r and edit DEST_EDIT_FIRST + r.
constexpr int32_t DEST_ROWS = 5;
constexpr int32_t DEST_LABEL_FIRST = 100;
constexpr int32_t DEST_EDIT_FIRST = 200;

// Dialog 30013: row r (0 to 10) is edit MODEM_EDIT_FIRST + r and its label
// MODEM_LABEL_FIRST + r.
constexpr int32_t MODEM_ROWS = 11;
constexpr int32_t MODEM_EDIT_FIRST = 111;
constexpr int32_t MODEM_LABEL_FIRST = 211;
