// A program killed (SIGKILL) while it appends rows loses none of the rows an append reported:
// the count in the header follows each append instead of waiting for Close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbf_testutil.h"
#include "efile/tables/tables.h"

namespace {

// In the child: appends rows for ever, each with NOGS = its row number, and writes the number of
// every row whose AppendBlank succeeded to `fd`.
[[noreturn]] void AppendUntilKilled(const std::string& path, int fd, int32_t pauseAfter) {
    DbfTable t;
    if (!t.Open(path.c_str()))
        _exit(3);
    for (int32_t row = 1;; ++row) {
        if (!t.AppendBlank())
            _exit(4);
        if (write(fd, &row, sizeof row) != sizeof row)
            _exit(5);
        if (!t.PutLong(FIELD_NOGS, row) || !t.PutLong(FIELD_NOST, row * 2))
            _exit(6);
        if (row == pauseAfter) {
            for (;;)
                pause();
        }
    }
}

// Runs the child until it has reported `rows` appends (and then, unless `stopThere`, a while
// longer), kills it and answers the last row it reported.
int32_t KillWhileAppending(const std::string& path, int32_t rows, bool stopThere) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        AppendUntilKilled(path, fds[1], stopThere ? rows : INT32_MAX);
    }
    close(fds[1]);
    int32_t last = 0, row = 0;
    while (last < rows && read(fds[0], &row, sizeof row) == sizeof row)
        last = row;
    kill(pid, SIGKILL);
    // Reports already in the pipe still count: the child had appended those rows.
    while (read(fds[0], &row, sizeof row) == sizeof row)
        last = row;
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return last;
}

void ExpectRowsKept(const std::string& path, int32_t reported) {
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    // At most one append may have been under way beyond the last report.
    ASSERT_GE(t.GetRecordCount(), static_cast<uint32_t>(reported));
    ASSERT_LE(t.GetRecordCount(), static_cast<uint32_t>(reported) + 1);
    // Every row the child left for the next one carries its values; the last reported row
    // exists (its values reach the file only when the row is left).
    for (int32_t row = 1; row < reported; ++row) {
        ASSERT_EQ(t.Go(row), 1);
        int32_t nogs = -1, nost = -1;
        ASSERT_EQ(t.GetField(FIELD_NOGS, nogs), 1);
        ASSERT_EQ(t.GetField(FIELD_NOST, nost), 1);
        ASSERT_EQ(nogs, row);
        ASSERT_EQ(nost, row * 2);
        ASSERT_EQ(t.IsDeleted(), 0);
    }
    ASSERT_EQ(t.Go(reported), 1);
    EXPECT_EQ(t.GetRecordNumber(), reported);
}

}  // namespace

TEST(efile_DbfKill, RowsSurviveAKillAfterAppend) {
    for (bool stopThere : {true, false}) {
        SCOPED_TRACE(stopThere ? "killed while idle after the appends" : "killed mid-append");
        testsupport::TempDir dir;
        const std::string path = dir / TABLE_TST;
        ASSERT_TRUE(CreateTable(*FindTableSchema(TABLE_TST), path));
        const int32_t reported = KillWhileAppending(path, 300, stopThere);
        ASSERT_GE(reported, 300);
        ExpectRowsKept(path, reported);
    }
}
