// Fields of the configured destinations.
//
// The destination of a batch type is [EFile] Federal_Dest (key 124) for types 0, 1, 3 and 4
// and Quebec_Dest (key 125) for type 2; GetTransmitterCode also takes Federal_Dest for type 5.
// A missing key, a destination id of 0, a destination record that cannot be loaded, and any
// other batch type: message 30000 and result 0.
//
// The destination's fields are walked from the first; the text of the first field of the
// wanted kind is the answer, up to its first NUL.
#pragma once

#include <cstdint>
#include <string>

class Destination;
class KForm;

// Loads the destination of a batch type into dest (the key rule above, with or without type
// 5). 1, or 0 after message 30000.
int LoadBatchDestination(Destination& dest, uint16_t batchType, bool sendStatusIsFederal = false);

// The sender id (field kind 2); without such a field message 30000 and 0.
int GetDestSenderId(std::string& text, uint16_t batchType);
// The receiver id (field kind 4); without such a field message 30000 and 0.
int GetDestReceiverId(std::string& text, uint16_t batchType);
// The transmitter code (field kind 12); without such a field the first 5 characters of
// element 3 (batch types 0, 1) or element 25 (types 3, 4) of the return's main form, when it
// is a text (otherwise, and for the other types, the text is empty). 1, or 0 after message
// 30000 when the destination cannot be had.
int GetTransmitterCode(std::string& text, uint16_t batchType, const KForm* mainForm);
