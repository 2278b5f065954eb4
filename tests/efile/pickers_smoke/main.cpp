// The program the on-screen picker test drives with xdotool.
//   pickers_smoke RESOURCE_DIR WORKSPACE
// Makes WORKSPACE a small e-filing workspace when it holds no efile.ini (efile.ini with the
// clients and batch folders, three client documents eligible for a Federal batch), works in
// it, runs the Federal batch picker for Batch\F0000001.PRO and prints "result N, chosen M".
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "efile/batchpick.h"
#include "gui_util/msgbox.h"
#include "kernel/kresource.h"
#include "platform/toolkit/fltk/start.h"
#include "tools/fixtures/docfile.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

bool MakeWorkspace(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir / "Clients", ec);
  std::filesystem::create_directories(dir / "Batch", ec);
  if (!WriteText(dir / "efile.ini", "[Path]\r\nClients=Clients\r\nBatch=Batch\\\r\n[EFile]\r\nFederal_Dest=11\r\n")) {
    return false;
  }
  struct Client {
    const char* file;
    const char* name;
    const char* sin;
  };
  const Client clients[] = {{"Tremblay.95", "TREMBLAY MARIE", "46454286"},
                            {"Gagnon.95", "GAGNON PIERRE", "123456782"},
                            {"Roy.95", "ROY LUCIE", "130692544"}};
  for (const Client& c : clients) {
    const std::string text = std::string("name \"") + c.name + "\"\nsin " + c.sin +
                             "\nstatus 1 1 0 0\nform toaefs\n  copy 1\n    3 S \"TR777000001\"\n";
    std::string err;
    if (!fixtures::WriteDocFromDescription(text, (dir / "Clients" / c.file).string(), &err)) {
      std::fprintf(stderr, "%s: %s\n", c.file, err.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pickers_smoke RESOURCE_DIR WORKSPACE\n");
    return 2;
  }
  const std::filesystem::path workspace(argv[2]);
  if (!std::filesystem::exists(workspace / "efile.ini") && !MakeWorkspace(workspace)) return 4;
  if (chdir(workspace.c_str()) != 0) return 4;
  if (!tk::StartBackend()) return 3;
  SetResourceFiles(std::string(argv[1]) + "/", {"efile.rse"}, "efile.ini");
  InstallMessageBoxReporter();
  int32_t result = 0;
  size_t chosen = 0;
  {
    FederalBatchDialog picker("Batch\\F0000001.PRO");
    result = picker.DoModal();
    chosen = picker.Chosen() != nullptr ? picker.Chosen()->Count() : 0;
  }
  std::printf("result %d, chosen %zu\n", static_cast<int>(result), chosen);
  std::fflush(stdout);
  FreeResourceFiles();
  return 0;
}
