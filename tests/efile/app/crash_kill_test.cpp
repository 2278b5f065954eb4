// Receive and the 997 answer killed at random moments, then the program started again (its
// start-up recovery, then the next exchange's processing of what the last one left): no file
// received before is lost, every fetched file ends stored, no reception number is booked twice
// and no half-made answer can be sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "efile/app/recovery.h"
#include "efile/core/counters.h"
#include "efile/core/efileini.h"
#include "efile/received/process.h"
#include "efile/tables/tables.h"
#include "kernel/kfilehelp.h"
#include "tests/efile/receive_test_util.h"
#include "tests/support/killchild.h"

namespace {

using receivetest::Header;
using receivetest::Record;

class efile_CrashKill : public receivetest::ReceiveTest {
protected:
    // The names and contents of a folder.
    std::map<std::string, std::string> Contents(const std::string& dir) {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Path(dir)))
            out[e.path().filename().string()] = Read(dir + "/" + e.path().filename().string());
        return out;
    }

    // Runs `work` in a child killed at random moments, `runs` times, each from the state
    // `fresh` makes; after each kill the program starts again and the next exchange processes
    // what the last one left (`check` then looks).
    void KillRepeatedly(int runs, const std::function<void()>& fresh,
                        const std::function<void()>& work, const std::function<void(int)>& check) {
        fresh();
        const auto whole = testsupport::RunAndKillAfter(work, std::chrono::seconds(30));
        std::mt19937 random(29);
        std::uniform_int_distribution<int64_t> at(0, whole.count());
        for (int run = 0; run < runs; ++run) {
            fresh();
            testsupport::RunAndKillAfter(work, std::chrono::microseconds(at(random)));
            RecoverAfterCrash();
            ProcessLeftoverDownloads();
            check(run);
        }
    }

    void Reset() {
        TearDown();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        reporter_.Clear();
    }
};

TEST_F(efile_CrashKill, ReceiveLosesNothing) {
    // Files stored before, some under the numbers this exchange is about to take.
    const std::map<std::string, std::string> earlier = {
        {"R0000001.UNK", "earlier 1\r\n"},
        {"R0000006.UNK", "earlier 6\r\n"},
        {"R0000007.ACK", "earlier acknowledgment\r\n"},
    };
    std::vector<std::pair<std::string, std::string>> fetched;
    for (int i = 0; i < 24; ++i)
        fetched.push_back(
            {"f" + std::to_string(i) + ".txt", "fetched " + std::to_string(i) + "\r\n"});
    // Three acknowledgments of one transmission, told apart by their filler.
    for (int i = 0; i < 3; ++i)
        fetched.push_back(
            {"a" + std::to_string(i) + ".ack",
             Record(137, {{4, "01"}, {28, "0000000009"}, {71, "0000"}, {100, std::to_string(i)}}) +
                 Record(6, {{4, "99"}})});
    fetched.push_back({"n.new", Header(120, {{0, "0104"}, {6, "01"}, {52, "NEWSNEWS"}})});

    KillRepeatedly(
        24,
        [&] {
            Reset();
            AddRows(receivetest::ParseRows(receivetest::kBefore));
            for (const auto& [name, bytes] : earlier)
                Write("received/" + name, bytes);
            std::string ini = "[FileReceived]\r\n";
            for (size_t i = 0; i < fetched.size(); ++i) {
                Write("download/" + fetched[i].first, fetched[i].second);
                ini += std::to_string(i + 1) + "=" + Path("download/" + fetched[i].first) + "\r\n";
            }
            Write("FILERECV.INI", ini);
        },
        [] { ProcessReceivedFiles(); },
        [&](int run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(Folder("download"), "");
            const std::map<std::string, std::string> stored = Contents("received");
            for (const auto& [name, bytes] : earlier)
                EXPECT_EQ(stored.at(name), bytes) << name;
            // Each fetched file once, nothing more: no work file, no copy.
            ASSERT_EQ(stored.size(), earlier.size() + fetched.size());
            for (const auto& [name, bytes] : fetched) {
                EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                                        [&](const auto& s) { return s.second == bytes; }),
                          1)
                    << name;
            }
            // No reception number twice, though the run that was cut short held the counter:
            // each row its own, and the counter past them all.
            DbfTable table;
            ASSERT_EQ(table.Open(Path(TABLE_RECEIVED).c_str()), 1);
            std::set<int32_t> numbers;
            for (table.Go(1); !table.Eof(); table.Skip()) {
                int32_t number = 0;
                ASSERT_EQ(table.GetField(FIELD_NORECEIVED, number), 1);
                EXPECT_TRUE(numbers.insert(number).second) << number;
            }
            table.Close();
            ASSERT_FALSE(numbers.empty());
            EXPECT_GT(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER),
                      static_cast<uint32_t>(*numbers.rbegin()));
        });
}

TEST_F(efile_CrashKill, NoHalfMadeAnswerCanBeSent) {
    // One 151 of many returns, answered with a 997 that the next exchange sends.
    std::vector<std::pair<uint32_t, bool>> returns;
    for (uint32_t n = 1; n <= 300; ++n)
        returns.push_back({n, true});
    const std::string in151 = receivetest::Make151("REVCAN", 31, 41, 10, 6, returns);
    KillRepeatedly(
        30,
        [&] {
            Reset();
            EarlierTransmissions();
            Write("download/in.151", in151);
            Write("FILERECV.INI", "[FileReceived]\r\n1=" + Path("download/in.151") + "\r\n");
        },
        [] { ProcessReceivedFiles(); },
        [&](int run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(Folder("download"), "");
            // The 151 is stored, whether it was processed before the kill or after it.
            const std::map<std::string, std::string> stored = Contents("received");
            EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                                    [&](const auto& s) { return s.second == in151; }),
                      1);
            // Every answer under a name that the next exchange would send is whole.
            for (const auto& [name, bytes] : Contents("batch")) {
                ASSERT_EQ(name.size(), 12u) << name;
                EXPECT_EQ(bytes.substr(0, 4), "ISA*") << name;
                EXPECT_EQ(bytes.substr(bytes.size() - 16), "IEA*1*!!!!!!!!!\r") << name;
                // ISA, GS, ST, AK1, AK2 and AK5 for each return, AK9, SE, GE, IEA.
                EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 8 + 2 * 300) << name;
            }
        });
}

}  // namespace
