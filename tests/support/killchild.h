// Kill tests: a piece of work run in a child process that is killed (SIGKILL) at a chosen
// moment, so that a test can look at what the work left on disk, as after a crash or a power
// cut at that instant.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Forks; the child runs work and ends (_exit(0)). The parent waits until the child has
// started the work, then kills it `delay` later unless it ended first. Answers how long the
// child ran after it started, so that a first run with a long delay tells how long the whole
// work takes.
std::chrono::microseconds RunAndKillAfter(const std::function<void()>& work,
                                          std::chrono::microseconds delay);

}  // namespace testsupport
