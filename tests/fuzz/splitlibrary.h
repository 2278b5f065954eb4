// What the engine's table targets share: an input split in two resources of a library of their
// own (the first two bytes are the little-endian length of the first part; the rest, cut there,
// gives both), as the seed maker writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Writes the library FORMS.RES of the two resources (type "402 ") in the fuzzing folder and
// answers its path; empty when the input is too short to say where it is cut.
std::string WriteSplitLibrary(const uint8_t* data, size_t size, const char* first,
                              const char* second);

}  // namespace fuzzsupport
