// A held DbfTable: what it leaves at each commit against a table written at once, the file left
// alone until the commit, the changes of other writers it takes in at Reload, and the other
// tables of the program, which see its waiting writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dbf_testutil.h"
#include "efile/tables/dbftable.h"

using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// NOGS N10, NOST N10, ACK N1, NAME C40: 62 bytes a row, so that 1,500 rows pass the 64 KiB
// of one block of the held table's memory.
std::string MakeTable(const TempDir& dir, const std::string& name, int rows) {
    const std::string path = dir / name;
    EXPECT_TRUE(dbftest::MakeTable(
        path, {{"NOGS", 'N', 10}, {"NOST", 'N', 10}, {"ACK", 'N', 1}, {"NAME", 'C', 40}}));
    DbfTable t;
    EXPECT_EQ(t.Open(path.c_str()), 1);
    EXPECT_EQ(t.AppendRows(static_cast<size_t>(rows),
                           [](DbfTable& r, size_t i) {
                               return r.PutLong("NOGS", static_cast<int32_t>(i / 2 + 1)) &&
                                      r.PutLong("NOST", static_cast<int32_t>(i + 1)) &&
                                      r.PutString("NAME", "row " + std::to_string(i + 1));
                           }),
              1);
    EXPECT_EQ(t.Close(), 1);
    return path;
}

// What a step saw, so that the held and the plain table can be compared on their reads too.
std::string Seen(DbfTable& t) {
    int32_t nogs = -1, nost = -1;
    std::string name;
    t.GetField("NOGS", nogs);
    t.GetField("NOST", nost);
    t.GetField("NAME", name);
    return std::to_string(t.GetRecordNumber()) + ":" + std::to_string(nogs) + "/" +
           std::to_string(nost) + "/" + name + (t.IsDeleted() ? "*" : "") + " ";
}

bool AppendNamed(DbfTable& t, int32_t nogs, const std::string& name) {
    return t.AppendBlank() && t.PutLong("NOGS", nogs) && t.PutString("NAME", name);
}

struct Steps {
    const char* what;
    int rows;  // of the table before
    std::function<std::string(DbfTable&)> run;
};

const Steps kSteps[] = {
    {"rows appended, the last one read back before the commit", 3,
     [](DbfTable& t) {
         std::string seen;
         for (int i = 0; i < 3; ++i) {
             if (!AppendNamed(t, 90 + i, "new"))
                 return std::string("append failed");
         }
         t.Go(4);
         seen += Seen(t);
         t.Go(static_cast<int32_t>(t.GetRecordCount()));
         return seen + Seen(t);
     }},
    {"marks in place on rows apart, one deleted, read again after leaving them", 1500,
     [](DbfTable& t) {
         std::string seen;
         for (int32_t n : {1, 2, 700, 1499}) {
             t.Go(n);
             if (!t.PutLong("ACK", 1))
                 return std::string("put failed");
         }
         t.Go(1200);
         if (!t.Delete())
             return std::string("delete failed");
         for (int32_t n : {1, 2, 700, 1200, 1499, 1500})
             t.Go(n), seen += Seen(t);
         return seen;
     }},
    {"rows appended together across a block's end, then changed", 1050,
     [](DbfTable& t) {
         if (!t.AppendRows(20, [](DbfTable& r, size_t i) {
                 return r.PutLong("NOST", static_cast<int32_t>(5000 + i));
             }))
             return std::string("append failed");
         t.Go(1060);
         if (!t.PutString("NAME", "changed"))
             return std::string("put failed");
         std::string seen;
         for (int32_t n = 1055; n <= 1071; n += 4)
             t.Go(n), seen += Seen(t);
         return seen;
     }},
    {"a walk that reads every row and appends after it", 1500,
     [](DbfTable& t) {
         int64_t sum = 0;
         for (t.Go(1); !t.Eof(); t.Skip()) {
             int32_t v = 0;
             t.GetField("NOST", v);
             sum += v;
         }
         if (!AppendNamed(t, 7, "after the walk"))
             return std::string("append failed");
         return std::to_string(sum) + " " + Seen(t);
     }},
    {"the empty table's first row", 0,
     [](DbfTable& t) {
         if (!AppendNamed(t, 1, "first"))
             return std::string("append failed");
         return Seen(t);
     }},
    {"only read", 20,
     [](DbfTable& t) {
         t.Go(10);
         return Seen(t);
     }},
};

// Each list of steps on a held table and on a plain one, twice over (with a Reload between):
// the held table's file is untouched until each commit, and then holds the plain one's bytes.
TEST(efile_DbfHeld, EachCommitLeavesThePlainTablesBytes) {
    for (const Steps& s : kSteps) {
        SCOPED_TRACE(s.what);
        TempDir dir;
        const std::string plainPath = MakeTable(dir, "plain.dbf", s.rows);
        const std::string heldPath = dir / "held.dbf";
        ASSERT_TRUE(WriteBytes(heldPath, ReadBytes(plainPath)));
        DbfTable plain, held;
        held.SetHeld(true);
        ASSERT_EQ(plain.Open(plainPath.c_str()), 1);
        ASSERT_EQ(held.Open(heldPath.c_str()), 1);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const Bytes before = ReadBytes(heldPath);
            const std::string plainSaw = s.run(plain);
            EXPECT_EQ(s.run(held), plainSaw);
            EXPECT_EQ(ReadBytes(heldPath), before);
            ASSERT_EQ(plain.Commit(), 1);
            ASSERT_EQ(held.Commit(), 1);
            EXPECT_EQ(ReadBytes(heldPath), ReadBytes(plainPath));
            ASSERT_EQ(plain.Reload(), 1);
            ASSERT_EQ(held.Reload(), 1);
            EXPECT_EQ(Seen(held), Seen(plain));
        }
        ASSERT_EQ(plain.Close(), 1);
        ASSERT_EQ(held.Close(), 1);
        EXPECT_EQ(ReadBytes(heldPath), ReadBytes(plainPath));
    }
}

// Sets the file's modification time to a fixed moment long past, as a writer that keeps the
// length and then sets the time would leave it.
void SetOldTime(const std::string& path) {
    const struct timespec times[2] = {{978307200, 0}, {978307200, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The row bytes of record n of a table of the layout above.
size_t RowAt(const Bytes& b, int32_t n) {
    return DbfGetHeaderLength(b.data()) + static_cast<size_t>(n - 1) * DbfGetRecordLength(b.data());
}

struct OtherWriter {
    const char* what;
    std::function<void(const std::string& path)> change;
    uint32_t count;     // the held table's count after its Reload
    int32_t row;        // a row to look at
    const char* value;  // its NAME, or null when Reload answers 0
};

const OtherWriter kOthers[] = {
    {"a row changed in place at the same length",
     [](const std::string& path) {
         Bytes b = ReadBytes(path);
         b[RowAt(b, 2) + 22 + 4] = 'X';  // "row 2" becomes "row X"
         ASSERT_TRUE(WriteBytes(path, b));
         SetOldTime(path);
     },
     3, 2, "row X"},
    {"a row appended, as another program appends",
     [](const std::string& path) {
         Bytes b = ReadBytes(path);
         Bytes row(DbfGetRecordLength(b.data()), ' ');
         const std::string name = "theirs";
         std::fill(row.begin() + 22, row.end(), 0);
         std::copy(name.begin(), name.end(), row.begin() + 22);
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(RowAt(b, 4)), row.begin(), row.end());
         DbfSetRecordCount(b.data(), 4);
         ASSERT_TRUE(WriteBytes(path, b));
     },
     4, 4, "theirs"},
    {"the file replaced under its name by a longer table",
     [](const std::string& path) {
         TempDir other;
         const std::string made = MakeTable(other, "new.dbf", 5);
         ASSERT_EQ(std::rename(made.c_str(), path.c_str()), 0);
     },
     5, 5, "row 5"},
    {"the file removed", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); },
     0, 1, nullptr},
};

// A held table takes in at Reload what others wrote since its last commit, and its next
// commit writes over what they left only where it changed something itself.
TEST(efile_DbfHeld, ReloadTakesInOtherWriters) {
    for (const OtherWriter& o : kOthers) {
        SCOPED_TRACE(o.what);
        TempDir dir;
        const std::string path = MakeTable(dir, "t.dbf", 3);
        DbfTable held;
        held.SetHeld(true);
        ASSERT_EQ(held.Open(path.c_str()), 1);
        held.Go(1);
        ASSERT_EQ(held.PutLong("ACK", 1), 1);
        ASSERT_EQ(held.Commit(), 1);
        for (int32_t n = 1; n <= 3; ++n)
            held.Go(n);  // every row is now in memory
        o.change(path);
        if (o.value == nullptr) {
            EXPECT_EQ(held.Reload(), 0);
            EXPECT_EQ(held.IsOpen(), 0);
            continue;
        }
        ASSERT_EQ(held.Reload(), 1);
        EXPECT_EQ(held.GetRecordCount(), o.count);
        ASSERT_EQ(held.Go(o.row), 1);
        std::string name;
        ASSERT_EQ(held.GetField("NAME", name), 1);
        EXPECT_EQ(name, o.value);
        // Our next change lands on the file as it is now.
        const Bytes theirs = ReadBytes(path);
        ASSERT_EQ(held.PutLong("ACK", 1), 1);
        ASSERT_EQ(held.Commit(), 1);
        Bytes expected = theirs;
        expected[RowAt(expected, o.row) + 21] = '1';
        const Bytes now = ReadBytes(path);
        ASSERT_EQ(now.size(), expected.size());
        EXPECT_TRUE(std::equal(now.begin() + 4, now.end(), expected.begin() + 4));  // past the date
    }
}

// Another table of the program that opens or reads the file sees the held table's waiting
// writes as if they had been written at once; what it writes, the held table reads.
TEST(efile_DbfHeld, OtherTablesOfTheProgramSeeItsWrites) {
    TempDir dir;
    const std::string path = MakeTable(dir, "t.dbf", 3);
    DbfTable held;
    held.SetHeld(true);
    ASSERT_EQ(held.Open(path.c_str()), 1);
    ASSERT_TRUE(AppendNamed(held, 40, "waiting"));
    held.Go(2);  // the appended row is left: written, as far as the program is concerned
    ASSERT_EQ(held.PutLong("ACK", 1), 1);

    DbfTable plain;
    ASSERT_EQ(plain.Open(path.c_str()), 1);
    EXPECT_EQ(plain.GetRecordCount(), 4u);
    ASSERT_EQ(plain.Go(4), 1);
    EXPECT_EQ(Seen(plain), "4:40/0/waiting ");

    // Row 2 is still the held table's current, changed record; row 3 is changed by the other.
    held.Go(1);
    ASSERT_EQ(plain.Go(3), 1);
    ASSERT_EQ(plain.PutString("NAME", "plain's"), 1);
    ASSERT_EQ(plain.Close(), 1);
    ASSERT_EQ(held.Go(3), 1);
    EXPECT_EQ(Seen(held), "3:2/3/plain's ");
    ASSERT_EQ(held.Go(2), 1);
    int32_t ack = 0;
    ASSERT_EQ(held.GetField("ACK", ack), 1);
    EXPECT_EQ(ack, 1);
    ASSERT_EQ(held.Close(), 1);

    DbfTable after;
    ASSERT_EQ(after.Open(path.c_str()), 1);
    std::string seen;
    for (after.Go(1); !after.Eof(); after.Skip())
        seen += Seen(after);
    EXPECT_EQ(seen, "1:1/1/row 1 2:1/2/row 2 3:2/3/plain's 4:40/0/waiting ");
}

// A program killed while its held table has rows and changes waiting leaves the table as it was
// at its last commit.
TEST(efile_DbfHeld, AKillBeforeTheCommitLeavesTheLastCommit) {
    TempDir dir;
    const std::string path = MakeTable(dir, "t.dbf", 3);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        DbfTable t;
        t.SetHeld(true);
        if (!t.Open(path.c_str()) || !AppendNamed(t, 5, "committed") || !t.Commit())
            _exit(3);
        for (int32_t i = 0; i < 50; ++i) {
            if (!AppendNamed(t, 6, "waiting"))
                _exit(4);
        }
        t.Go(1);
        if (!t.PutLong("ACK", 1) || !t.Go(2))
            _exit(5);
        const char ready = 1;
        if (write(fds[1], &ready, 1) != 1)
            _exit(6);
        for (;;)
            pause();
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    const Bytes atKill = ReadBytes(path);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadBytes(path), atKill);
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    EXPECT_EQ(t.GetRecordCount(), 4u);
    ASSERT_EQ(t.Go(4), 1);
    EXPECT_EQ(Seen(t), "4:5/0/committed ");
    ASSERT_EQ(t.Go(1), 1);
    int32_t ack = -1;
    ASSERT_EQ(t.GetField("ACK", ack), 1);
    EXPECT_EQ(ack, 0);
}

}  // namespace
