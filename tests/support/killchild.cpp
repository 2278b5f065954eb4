#include "tests/support/killchild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::chrono::microseconds RunAndKillAfter(const std::function<void()>& work,
                                          std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::chrono::microseconds(0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const char go = 1;
        if (write(fds[1], &go, 1) != 1)
            _exit(3);
        work();
        _exit(0);
    }
    close(fds[1]);
    char go = 0;
    const bool started = read(fds[0], &go, 1) == 1;
    close(fds[0]);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (started && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start >= delay) {
            kill(pid, SIGKILL);
            break;
        }
        usleep(20);
    }
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace testsupport
