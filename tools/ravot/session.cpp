#include "tools/ravot/session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos/dospath.h"
#include "tools/ravot/standinio.h"
#include "tools/ravot/xmitfile.h"

extern char** environ;

namespace ravot {
namespace {

namespace fs = std::filesystem;

struct Service {
    char letter;
    const char* section;
};

// The sections each contact letter sends, in the order XMIT.INI holds them.
constexpr Service kServices[] = {
    {'F', "Federal"}, {'I', "Oxa2000"}, {'I', "OxaEDI"}, {'I', "OxaFed"}};

class Session {
public:
    explicit Session(const Options& o) : o_(o) {}

    int Run() {
        if (o_.fault == "no-output")
            return 0;
        std::string text;
        if (!standin::ReadWhole(dos::ToHostPath("XMIT.INI"), text)) {
            Trace("no XMIT.INI: nothing to do");
            WriteTrace();
            return 1;
        }
        XmitFile xmit;
        xmit.Parse(text);
        const std::string contact = xmit.Value("ENVIRONMENT", "Contact");
        Trace("contact " + contact);
        for (const Service& s : kServices) {
            if (contact.find(s.letter) != std::string::npos)
                Send(xmit, s.section);
        }
        if (contact.find('H') != std::string::npos)
            Trace("service H: called, nothing to send for it");
        if (!WriteList("FILETRSF.INI",
                       o_.fault == "bad-list" ? "FileTransmitted" : "[FileTransmitted]", sent_))
            return 1;
        RunPeer();
        Fetch();
        if (!WriteList("FILERECV.INI", "[FileReceived]", fetched_))
            return 1;
        WriteTrace();
        return 0;
    }

private:
    void Send(const XmitFile& xmit, const char* section) {
        const fs::path box = fs::path(o_.network) / "outbox" / section;
        std::error_code ec;
        fs::create_directories(box, ec);
        for (const std::string& path : xmit.Files(section)) {
            if (o_.fault == "first-only" && !sent_.empty()) {
                Trace(std::string(section) + ": line cut before " +
                      std::string(dos::FileNamePart(path)));
                continue;
            }
            const std::string name(dos::FileNamePart(path));
            if (name.empty() || name == "." || name == ".." ||
                !standin::CopyWhole(dos::ToHostPath(path), (box / name).string())) {
                Trace(std::string(section) + ": cannot send " + name);
                continue;
            }
            sent_.push_back(path);
            Trace(std::string(section) + ": sent " + name);
        }
    }

    void RunPeer() {
        if (o_.peer.empty())
            return;
        std::string arg0 = o_.peer, verb = "answer", net = o_.network;
        char* argv[] = {arg0.data(), verb.data(), net.data(), nullptr};
        // What the peer says goes to its log in the network folder, not to the user.
        const std::string log = (fs::path(o_.network) / "peer.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, o_.peer.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            Trace("the peer cannot be started");
            return;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        Trace(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "the peer answered"
                                                            : "the peer failed");
    }

    void Fetch() {
        std::error_code ec;
        const fs::path inbox = fs::path(o_.network) / "inbox";
        fs::create_directories(inbox, ec);
        fs::create_directories(o_.download, ec);
        std::vector<fs::path> waiting;
        for (const auto& e : fs::directory_iterator(inbox, ec)) {
            if (e.is_regular_file())
                waiting.push_back(e.path());
        }
        std::sort(waiting.begin(), waiting.end());
        for (const fs::path& from : waiting) {
            fs::path to = fs::path(o_.download) / from.filename();
            for (int n = 1; fs::exists(to); ++n)
                to = fs::path(o_.download) / (std::to_string(n) + "-" + from.filename().string());
            if (!standin::MoveWhole(from.string(), to.string())) {
                Trace("cannot store " + from.filename().string());
                continue;
            }
            fetched_.push_back(to.string());
            Trace("fetched " + to.filename().string());
        }
        if (o_.fault == "outside-path") {
            const fs::path stray = fs::path(o_.network) / "stray.txt";
            standin::WriteWhole(stray.string(), "not for the download folder\r\n");
            fetched_.push_back(stray.string());
        }
    }

    bool WriteList(const char* name, const std::string& header,
                   const std::vector<std::string>& paths) {
        std::string text = header + "\r\n";
        int n = 0;
        for (const std::string& p : paths)
            text += std::to_string(++n) + "=" + p + "\r\n";
        return standin::WriteWhole(name, text);
    }

    void Trace(const std::string& line) { trace_ += line + "\r\n"; }
    void WriteTrace() { standin::WriteWhole("termtrc.qlw", trace_); }

    const Options& o_;
    std::vector<std::string> sent_, fetched_;
    std::string trace_;
};

}  // namespace

int RunSession(const Options& options) {
    return Session(options).Run();
}

}  // namespace ravot
