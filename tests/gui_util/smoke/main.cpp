// Shows one message box on screen (the backend chosen at start-up) and prints the result:
// the program the on-screen smoke test drives with xdotool.
//   gui_smoke RESOURCE_DIR
#include <cstdio>
#include <string>

#include "gui_util/msgbox.h"
#include "kernel/kresource.h"
#include "platform/toolkit/fltk/start.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gui_smoke RESOURCE_DIR\n");
    return 2;
  }
  if (!tk::StartBackend()) return 3;
  SetResourceFiles(std::string(argv[1]) + "/", {"smoke.rse"}, "smoke");
  int result = MsgBoxYesNo(100, {12});
  std::printf("result %d\n", result);
  std::fflush(stdout);
  FreeResourceFiles();
  return 0;
}
