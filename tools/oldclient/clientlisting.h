// oldclient --list: what one of last year's client files holds, read on its own (not through
// the engine's client file): the header fields, the sections, and every cell of the cell
// sections that is not zero (by cell number when the model knows the place, else by slot), the
// token words, every form with stored data (its cells that are set, when the model names the
// form) and the records of the three tables (by field when the model holds the table's layout).
#pragma once

#include <string>

#include "tools/fixtures/bytes.h"
#include "tools/oldclient/oldclientmodel.h"

namespace oldclient {

// The listing; false with a message when the file cannot be read as a client file.
bool ListClientFile(const fixtures::Bytes& file, const Model* model, std::string* out,
                    std::string* error);

}  // namespace oldclient
