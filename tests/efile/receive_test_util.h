// Helpers of the tests of the processing of received files: a workspace with the nine tables,
// efile.ini, the Batch, Received and download folders and a fixed clock; rows written from
// "FIELD=value" words and the tables dumped as text in the same words; edits of such dumps;
// the received files of the fixed layouts; client documents with their status bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "efile/received/process.h"
#include "efile/received/receivedpath.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "main/docheader.h"
#include "tests/efile/efiling_test_util.h"
#include "tools/fixtures/docfile.h"
#include "tools/netpeer/core/interchange151.h"
#include "tools/netpeer/core/spec151.h"

namespace receivetest {

// One table row: its field values as text, and its deletion mark.
struct Row {
    std::string table;
    std::map<std::string, std::string> values;
    bool deleted = false;
};
using Rows = std::vector<Row>;

// Fields left out of dumps: the clock's values are checked on their own, PATH holds the
// test's folder.
inline bool Dumped(const char* field) {
    const std::string f = field;
    return f != FIELD_DATE && f != FIELD_TIME && f != FIELD_PATH;
}

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// "table [*] F=V F=V" per line ("*" marks a deleted row).
inline Rows ParseRows(const std::string& text) {
    Rows rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        Row row;
        row.table = w[0];
        for (size_t i = 1; i < w.size(); ++i) {
            if (w[i] == "*") {
                row.deleted = true;
                continue;
            }
            const size_t eq = w[i].find('=');
            row.values[w[i].substr(0, eq)] = w[i].substr(eq + 1);
        }
        rows.push_back(row);
    }
    return rows;
}

// The text of rows, fields in schema order, unset numbers 0 and unset texts empty.
inline std::string RenderRows(const Rows& rows) {
    std::string out;
    for (const TableSchema& s : BookTables()) {
        const std::string name = std::string(s.name).substr(0, std::string(s.name).find('.'));
        for (const Row& r : rows) {
            if (r.table != name)
                continue;
            out += name + (r.deleted ? " *" : "");
            for (const TableField& f : s.fields) {
                if (!Dumped(f.name))
                    continue;
                auto it = r.values.find(f.name);
                std::string v = it != r.values.end() ? it->second : (f.type == 'N' ? "0" : "");
                out += std::string(" ") + f.name + "=" + v;
            }
            out += "\n";
        }
    }
    return out;
}

// Edits of rows: "table#n F=V ..." changes row n (from 1) of the table, "+table F=V ..." adds
// a row, "-table#n" drops one.
inline Rows EditRows(Rows rows, const std::string& edits) {
    std::istringstream in(edits);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        if (w[0][0] == '+') {
            Row r = ParseRows(w[0].substr(1) + line.substr(line.find(w[0]) + w[0].size()))[0];
            rows.push_back(r);
            continue;
        }
        const bool drop = w[0][0] == '-';
        const std::string ref = drop ? w[0].substr(1) : w[0];
        const std::string table = ref.substr(0, ref.find('#'));
        const int n = std::stoi(ref.substr(ref.find('#') + 1));
        int seen = 0;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->table != table || ++seen != n)
                continue;
            if (drop) {
                rows.erase(it);
            } else {
                for (size_t i = 1; i < w.size(); ++i) {
                    const size_t eq = w[i].find('=');
                    it->values[w[i].substr(0, eq)] = w[i].substr(eq + 1);
                }
            }
            break;
        }
        EXPECT_EQ(seen, n) << "no row " << ref;
    }
    return rows;
}

// A fixed record: `length` bytes counting its four digits, zeros ("0") where nothing is
// placed, the texts at their offsets, then CR LF.
inline std::string Record(size_t length, std::initializer_list<std::pair<size_t, std::string>> at,
                          char fill = '0') {
    std::string r(length, fill);
    const std::string digits = std::to_string(length);
    r.replace(0, 4, std::string(4 - digits.size(), '0') + digits);
    for (const auto& [offset, text] : at)
        r.replace(offset, text.size(), text);
    return r + "\r\n";
}

// A report header line of `length` bytes: blanks where nothing is placed, then CR LF.
inline std::string Header(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string r(length, ' ');
    for (const auto& [offset, text] : at)
        r.replace(offset, text.size(), text);
    return r + "\r\n";
}

// Four earlier transmissions:
//   7  F0000003.PRO  Federal fixed   interchange 5, group  9, returns 1 (a.95), 2 (b.95)
//   8  F0000004.EDI  Federal X12     interchange 6, group 10, returns 1 (c.95), 2 (d.95)
//   9  Q0000005.EDI  Quebec X12      interchange 7, group 11, return  1 (e.95)
//  10  S0000006.PRO  Send fixed      interchange 8, group 12, return  1 (f.95)
// Every document is marked sent (3) in each of its three bytes.
inline const char kBefore[] = R"(
batch BATCH_NAME=F0000003.PRO NOGS=9 NOST=1 NAME=a.95 CRYPTED=1
batch BATCH_NAME=F0000003.PRO NOGS=9 NOST=2 NAME=b.95 CRYPTED=1
batch BATCH_NAME=F0000004.EDI NOGS=10 NOST=1 NAME=c.95
batch BATCH_NAME=F0000004.EDI NOGS=10 NOST=2 NAME=d.95
batch BATCH_NAME=Q0000005.EDI NOGS=11 NOST=1 NAME=e.95
batch BATCH_NAME=S0000006.PRO NOGS=12 NOST=1 NAME=f.95 CRYPTED=1
transmit NOTRANSMIT=7 BATCH_NAME=F0000003.PRO STATUS=0
transmit NOTRANSMIT=8 BATCH_NAME=F0000004.EDI STATUS=0
transmit NOTRANSMIT=9 BATCH_NAME=Q0000005.EDI STATUS=0
transmit NOTRANSMIT=10 BATCH_NAME=S0000006.PRO STATUS=0
tisa NOTRANSMIT=7 NOISA=5
tisa NOTRANSMIT=8 NOISA=6
tisa NOTRANSMIT=9 NOISA=7
tisa NOTRANSMIT=10 NOISA=8
tgs NOISA=5 NOGS=9 GSSENT=1
tgs NOISA=6 NOGS=10 GSSENT=1
tgs NOISA=7 NOGS=11 GSSENT=1
tgs NOISA=8 NOGS=12 GSSENT=1
tst NOGS=9 NOST=1
tst NOGS=9 NOST=2
tst NOGS=10 NOST=1
tst NOGS=10 NOST=2
tst NOGS=11 NOST=1
tst NOGS=12 NOST=1
)";
inline const char* const kDocuments[] = {"a.95", "b.95", "c.95", "d.95", "e.95", "f.95"};

// The bytes of a received 151 from netpeer's description (tools/netpeer/core/spec151.h).
inline std::string Spec151(const std::string& desc) {
    netpeer::File151 file;
    std::string error, out;
    EXPECT_TRUE(netpeer::ParseSpec151(desc, file, error)) << error;
    EXPECT_TRUE(netpeer::Make151(file, out, error)) << error;
    return out;
}

// A 151 of one interchange and one group acknowledging group ackGroup of interchange ackIsa,
// one set per return (NOST, accepted).
inline std::string Make151(const std::string& sender, uint32_t isa, uint32_t gs, uint32_t ackGroup,
                           uint32_t ackIsa, const std::vector<std::pair<uint32_t, bool>>& returns) {
    netpeer::Group151 g;
    g.control = gs;
    g.ackGroup = ackGroup;
    g.ackInterchange = ackIsa;
    uint32_t control = 0;
    for (const auto& [nost, accepted] : returns)
        g.sets.push_back({++control, nost, accepted});
    netpeer::Interchange151 i;
    i.senderId = sender;
    i.control = isa;
    i.groups.push_back(g);
    netpeer::File151 file;
    file.interchanges.push_back(i);
    std::string out, error;
    EXPECT_TRUE(netpeer::Make151(file, out, error)) << error;
    return out;
}

class ReceiveTest : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        WriteEfileIni({"[Path]", "Batch=batch\\", "Received=received\\", "[EFile]",
                       "Reception_Number=0x00000005", "Batch_Number=0x00000020",
                       "Transmission_Type=133"});
        for (const char* d : {"batch", "received", "download"})
            std::filesystem::create_directory(Path(d));
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1) << s.name;
        SetDownloadDirectory(Path("download"));
        KSetClock(&clock_);
    }
    void TearDown() override {
        ResetDownloadDirectory();
        KSetClock(nullptr);
    }

    void AddRows(const Rows& rows) {
        for (const Row& r : rows) {
            DbfTable t;
            ASSERT_EQ(t.Open(Path(r.table + ".dbf").c_str()), 1) << r.table;
            ASSERT_EQ(t.AppendBlank(), 1);
            const TableSchema* s = FindTableSchema(r.table + ".dbf");
            for (const auto& [field, value] : r.values) {
                const std::string& name = field;  // clang 14 lets no lambda capture a binding
                const auto f = std::find_if(s->fields.begin(), s->fields.end(),
                                            [&](const TableField& x) { return name == x.name; });
                ASSERT_NE(f, s->fields.end()) << field;
                if (f->type == 'N') {
                    ASSERT_EQ(t.PutLong(field, std::stoi(value)), 1) << field;
                } else {
                    ASSERT_EQ(t.PutString(field, value), 1) << field;
                }
            }
            if (r.table == "batch") {
                ASSERT_EQ(t.PutString(FIELD_PATH, dir_.path() + "/"), 1);
            }
            if (r.deleted) {
                ASSERT_EQ(t.Delete(), 1);
            }
            ASSERT_EQ(t.Close(), 1);
        }
    }

    // Every row of the nine tables, as RenderRows writes them.
    std::string Dump() {
        Rows rows;
        for (const TableSchema& s : BookTables()) {
            const std::string name = std::string(s.name).substr(0, std::string(s.name).find('.'));
            DbfTable t;
            EXPECT_EQ(t.Open(Path(s.name).c_str()), 1) << s.name;
            for (t.Go(1); !t.Eof(); t.Skip()) {
                Row r;
                r.table = name;
                r.deleted = t.IsDeleted();
                for (const TableField& f : s.fields) {
                    if (!Dumped(f.name))
                        continue;
                    if (f.type == 'N') {
                        int32_t v = 0;
                        EXPECT_EQ(t.GetField(f.name, v), 1);
                        r.values[f.name] = std::to_string(v);
                    } else {
                        std::string v;
                        EXPECT_EQ(t.GetField(f.name, v), 1);
                        while (!v.empty() && v.back() == ' ')
                            v.pop_back();
                        r.values[f.name] = v;
                    }
                }
                rows.push_back(r);
            }
            t.Close();
        }
        return RenderRows(rows);
    }

    // Puts the files into the download folder, lists them (or the paths given) in
    // FILERECV.INI and processes the list.
    void Receive(const std::vector<std::pair<std::string, std::string>>& files,
                 const std::vector<std::string>& listed = {}) {
        std::string ini = "[FileReceived]\r\n";
        int n = 0;
        for (const auto& [name, bytes] : files) {
            Write("download/" + name, bytes);
            if (listed.empty())
                ini += std::to_string(++n) + "=" + Path("download/" + name) + "\r\n";
        }
        for (const std::string& p : listed)
            ini += std::to_string(++n) + "=" + p + "\r\n";
        Write("FILERECV.INI", ini);
        ProcessReceivedFiles();
    }

    // The names in a folder, sorted, joined by blanks.
    std::string Folder(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path(dir)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : " ") + n;
        return out;
    }

    // A client document with its Federal, Quebec and Send status bytes.
    void Document(const std::string& name, int federal, int quebec, int send) {
        std::string err;
        const std::string text = "name \"DOE\"\nstatus 7 " + std::to_string(federal) + " " +
                                 std::to_string(quebec) + " " + std::to_string(send) +
                                 "\nform towsnd\n  copy 1\n    0 S \"X\"\n";
        ASSERT_TRUE(fixtures::WriteDocFromDescription(text, Path(name), &err)) << err;
    }
    // "F Q S" of a document.
    std::string DocStatus(const std::string& name) {
        KDocHeader h;
        if (ReadDocHeaderFile(Path(name).c_str(), &h) != 1)
            return "unreadable";
        return std::to_string(h.bFederalStatus) + " " + std::to_string(h.bQuebecStatus) + " " +
               std::to_string(h.bSendStatus);
    }

    // The tables of kBefore, and its documents marked sent in each byte.
    void EarlierTransmissions(const std::string& edits = {}) {
        AddRows(EditRows(ParseRows(kBefore), edits));
        for (const char* d : kDocuments)
            Document(d, 3, 3, 3);
    }

    KClockTime clock_{2003, 3, 5, 14 * 3600 + 7 * 60 + 9};
};

}  // namespace receivetest
