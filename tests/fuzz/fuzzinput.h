// What the fuzz targets share: a private folder per fuzzing process, the input written as a
// file of it (the readers under test read files by name), the program's reporting made silent
// (every message a reader shows on bad input is expected), and the check that ends a target
// when a reader broke its contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

// The folder, made once (under $TMPDIR or /tmp) and removed at exit; the process's working
// folder is set to it, so that files the readers look for by bare name are found there.
const std::string& Folder();
// The path of name in the folder.
std::string PathOf(std::string_view name);
// Writes the bytes under name in the folder (replacing what was there); its path.
std::string WriteInput(std::string_view name, const uint8_t* data, size_t size);
std::string WriteInput(std::string_view name, std::string_view bytes);
// Every message of the kernel's reporting is dropped.
void SilenceReports();
// Ends the run as a crash when a reader broke its contract.
[[noreturn]] void Broken(const char* what);

}  // namespace fuzzsupport
