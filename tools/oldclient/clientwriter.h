// Writes one of last year's client files from its description, through the model's layouts.
//
// The file: the 572-byte header block (the model's preset, then the description's fields and
// the section table), then the sections in this order: 6-byte cells, text cells, 7-byte cells
// (each one packed run of the storage's image from its first data slot), the Quebec three (and
// for data version 301 the second run of 7-byte cells), the form data positions (one u32 per
// form record), the form data (chunked packed data of the data holder's image: one pad byte,
// then each set form's int6 cells, text bytes and 7-byte cells), the form tokens, the tables
// (each its 32-byte header, then its records packed in chunks of 3000 bytes). An imploded
// file holds everything after the header block imploded (binary, 4096-byte dictionary), the
// compressed size at offset 304; positions count in the expanded file.
#pragma once

#include <string>

#include "tools/fixtures/bytes.h"
#include "tools/oldclient/clientdescription.h"
#include "tools/oldclient/oldclientmodel.h"

namespace oldclient {

// The file's bytes: false with a message when a setting does not fit the model.
bool WriteClientFile(const Model& model, const Description& description, fixtures::Bytes* out,
                     std::string* error);

}  // namespace oldclient
