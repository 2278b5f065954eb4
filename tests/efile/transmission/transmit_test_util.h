// Fixtures of the Transmit tests: a working directory with the nine empty tables, efile.ini
// with the transmission settings and counters, the product's resource files, a fixed clock,
// small batch and answer files, and the tables read back row by row.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kini.h"
#include "tests/efile/efiling_test_util.h"

namespace transmittest {

using Row = std::map<std::string, std::string>;

// 5 March 2001, 14:07:09.
inline constexpr KClockTime kClock{2001, 3, 5, 14 * 3600 + 7 * 60 + 9};

class TransmitTest : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        UseProductResources();
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1) << s.name;
        Settings();
        KSetClock(&kClock);
    }
    void TearDown() override { KSetClock(nullptr); }

    // efile.ini: Federal destination 11, the sample's modem settings, test transmission, the
    // counters, and any further [EFile] lines.
    void Settings(const std::string& extra = "", uint32_t isa = 1, uint32_t gs = 1,
                  uint32_t transmission = 1) {
        char counters[160];
        std::snprintf(counters, sizeof counters,
                      "ISA_Number=0x%08X\r\nGS_Number=0x%08X\r\nTransmission_Number=0x%08X\r\n",
                      isa, gs, transmission);
        Write("efile.ini", "[Path]\r\nBatch=Batch\\\r\nReceived=Received\\\r\n[EFile]\r\n" + extra +
                               "Federal_Dest=11\r\nEPS_Dest=31\r\nModem=201\r\nPort=115\r\n"
                               "Baud=119\r\nLine=124\r\nProtocol=126\r\nTransmission_Type=133\r\n" +
                               counters);
        std::filesystem::create_directories(Path("Batch"));
        std::filesystem::create_directories(Path("Received"));
    }

    uint32_t Counter(int key) const { return ReadEFileCounter(key); }

    // Every record of a table, deleted ones included ("*" under key "deleted"), values trimmed.
    std::vector<Row> Rows(const char* table) {
        std::vector<Row> rows;
        DbfTable t;
        if (!t.Open(Path(table).c_str()))
            return rows;
        for (int32_t n = 1; n <= static_cast<int32_t>(t.GetRecordCount()); ++n) {
            t.Go(n);
            Row row;
            const DbfFieldList* fields = t.GetFieldList();
            for (int i = 0; i < fields->GetCount(); ++i) {
                std::string v;
                t.GetFieldRaw(i, v);
                v = v.c_str();  // text fields end at their first NUL
                while (!v.empty() && v.back() == ' ')
                    v.pop_back();
                while (!v.empty() && v.front() == ' ')
                    v.erase(v.begin());
                row[fields->GetName(i)] = v;
            }
            if (t.IsDeleted())
                row["deleted"] = "*";
            rows.push_back(row);
        }
        return rows;
    }

    void AddBatchRow(const std::string& batchName, int32_t nost, int32_t crypted = 0,
                     const std::string& path = "", const std::string& name = "") {
        DbfTable t;
        ASSERT_TRUE(t.Open(Path(TABLE_BATCH).c_str()));
        ASSERT_TRUE(t.AppendBlank());
        ASSERT_TRUE(t.PutString(FIELD_BATCH_NAME, batchName));
        ASSERT_TRUE(t.PutLong(FIELD_NOGS, 0));
        ASSERT_TRUE(t.PutLong(FIELD_NOGSL, 1));
        ASSERT_TRUE(t.PutLong(FIELD_NOST, nost));
        ASSERT_TRUE(t.PutString(FIELD_NAME, name));
        ASSERT_TRUE(t.PutString(FIELD_PATH, path));
        ASSERT_TRUE(t.PutString(FIELD_DATE, "20010304"));
        ASSERT_TRUE(t.PutLong(FIELD_TIME, 100));
        ASSERT_TRUE(t.PutLong(FIELD_CRYPTED, crypted));
        ASSERT_TRUE(t.Close());
    }

    // A fixed-record batch: record 01 (group number zeros at 28), two records 04 of the
    // returns 1 and 2, record 99.
    std::string MakePro(const std::string& name) {
        std::string header =
            "0100010"
            "2"
            "TRANS"
            "12345" +
            std::string(10, '0') + std::string(10, '0') + std::string(62, '0');
        std::string bytes = header + "\r\n";
        for (const char* id : {"TRANS00000001", "TRANS00000002"})
            bytes += "013704" + std::string(id) + std::string(118, 'x') + "\r\n";
        bytes += "001899000200000002\r\n";
        Write("Batch/" + name, bytes);
        return Path("Batch/" + name);
    }

    // An X12 813 batch of `sets` returns with the writers' placeholders.
    std::string MakeEdi(const std::string& name, int sets, const std::string& segmentEnd = "\r") {
        std::string s =
            "ISA*00*          *00*          *ZZ*OURBOX         *ZZ*REVCANTR       *"
            "!!!!!!*!!!!*U*00300*!!!!!!!!!*1*T*:" +
            segmentEnd + "GS*TF*T1234*GCRCCETT1*010305*1407*!!!!!!!!!*X*003041" + segmentEnd;
        for (int i = 1; i <= sets; ++i) {
            char st[16];
            std::snprintf(st, sizeof st, "%04d", i);
            s += std::string("ST*813*") + st + segmentEnd + "BTI*T6*T1*47*RCCET*010305" +
                 segmentEnd + "SE*3*" + st + segmentEnd;
        }
        s += "GE*" + std::to_string(sets) + "*!!!!!!!!!" + segmentEnd + "IEA*1*!!!!!!!!!" +
             segmentEnd;
        Write("Batch/" + name, s);
        return Path("Batch/" + name);
    }

    // A 997 answer to the group `group`, with interchange ids of the received lengths.
    std::string MakeAck(const std::string& name, const std::string& ownId,
                        const std::string& partnerId, int group) {
        char ak1[32];
        std::snprintf(ak1, sizeof ak1, "AK1*TF*%09d\r", group);
        const std::string s = "ISA*00*          *00*          *ZZ*" + ownId + "*ZZ*" + partnerId +
                              "*!!!!!!*!!!!*U*00300*!!!!!!!!!*1*T*:\r"
                              "GS*FA*T1234*REVCAN*010305*1407*!!!!!!!!!*X*003041\r"
                              "ST*997*0001\r" +
                              std::string(ak1) +
                              "AK2*151*000000001\rAK5*A\rAK9*A*000001*000001*000001\r"
                              "SE*6*0001\rGE*1*!!!!!!!!!\rIEA*1*!!!!!!!!!\r";
        Write("Batch/" + name, s);
        return Path("Batch/" + name);
    }

    void AddRgsRow(int32_t nogs) {
        DbfTable t;
        ASSERT_TRUE(t.Open(Path(TABLE_RGS).c_str()));
        ASSERT_TRUE(t.AppendBlank());
        ASSERT_TRUE(t.PutLong(FIELD_NOISA, 7));
        ASSERT_TRUE(t.PutLong(FIELD_NOGS, nogs));
        ASSERT_TRUE(t.PutLong(FIELD_ACKGEN, 1));
        ASSERT_TRUE(t.PutLong(FIELD_ACKSENT, 0));
        ASSERT_TRUE(t.PutLong(FIELD_ACKANSWER, 1));
        ASSERT_TRUE(t.Close());
    }

    // A program for the runner: a shell script in bin/ (SENDORA_PROGRAMS points there).
    void Program(const std::string& name, const std::string& body) {
        std::filesystem::create_directories(Path("bin"));
        Write("bin/" + name, "#!/bin/sh\n" + body);
        chmod(Path("bin/" + name).c_str(), 0755);
    }
};

}  // namespace transmittest
