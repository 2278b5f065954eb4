// Whole files as bytes, for tests: read into a string or a byte vector, written from either.
// A file that cannot be read reads as nothing; a write says whether every byte went out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

std::string ReadFile(const std::string& path);
Bytes ReadBytes(const std::string& path);

// Creates or truncates the file. True when it was written and closed without error.
bool WriteFile(const std::string& path, std::string_view bytes);
bool WriteBytes(const std::string& path, const Bytes& bytes);

}  // namespace testsupport
