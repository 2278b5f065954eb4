// ravot: the stand-in for the communication program "ravot.exe", for tests and the sample
// workspace. It dials nothing: the network is a folder on this machine (session.h tells what
// one session does).
//
//   ravot            (no arguments; started in the e-filing program's working directory)
//
// Settings, from the environment (never from efile.ini):
//   RAVOT_NETWORK         the network folder; default "../network" from the working directory
//   RAVOT_PEER            the far side run on the outbox before fetching: a program path, or
//                         "none"; default netpeer as this build made it
//   RAVOT_FAULT           a fault switch of session.h, or unset
//   SENDORA_DOWNLOAD_DIR  the download folder; default "download" in the working directory
//                         (the e-filing program reads the same setting)
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/ravot/session.h"

namespace {

std::string Setting(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

int main(int argc, char**) {
    if (argc != 1)
        return 2;
    ravot::Options o;
    o.network = Absolute(Setting("RAVOT_NETWORK", "../network"));
    o.download = Absolute(Setting("SENDORA_DOWNLOAD_DIR", "download"));
    std::string peer = Setting("RAVOT_PEER", RAVOT_DEFAULT_PEER);
    o.peer = peer == "none" ? std::string() : peer;
    o.fault = Setting("RAVOT_FAULT", "");
    return ravot::RunSession(o);
}
