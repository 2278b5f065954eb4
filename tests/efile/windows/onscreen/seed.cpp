// reportwin_seed DIR: books four earlier transmissions, the files that came back for them and
// a news message in the program's folder DIR of a workspace (its tables and its Received
// folder, as the sample workspace has them), so that the on-screen test finds something in
// the transmission list, its report windows and the news window:
//   3      F0000003.EDI  Federal X12, rejected: a 997 and a 151 (one return accepted, one not)
//   12345  S0012345.PRO  Send fixed, not sent: an encryption error report
//   2      O0000002.ESP  ESP file, awaiting a reply
//   1      F0000001.PRO  Federal fixed, rejected: a status report and an acknowledgment
// and two messages of the tax authority's news: a plain one and, newer, a compressed one with
// an English and a French block.
// Exit status: 0 done, 1 a table or file could not be written, 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "efile/core/compress.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"

namespace {

struct Value {
    const char* field;
    std::string text;  // numbers as their digits
};

bool Append(const std::string& dir, const char* table, const std::vector<Value>& values) {
    DbfTable t;
    if (t.Open((dir + "/" + table).c_str()) != 1 || t.AppendBlank() != 1)
        return false;
    const TableSchema* schema = FindTableSchema(table);
    for (const Value& v : values) {
        char type = 'C';
        for (const TableField& f : schema->fields)
            if (std::string(f.name) == v.field)
                type = f.type;
        const int ok =
            type == 'N' ? t.PutLong(v.field, std::stoi(v.text)) : t.PutString(v.field, v.text);
        if (ok != 1)
            return false;
    }
    return t.Close() == 1;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// `length` characters, blanks where nothing is placed, then CR LF.
std::string Line(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string r(length, ' ');
    for (const auto& [offset, text] : at)
        r.replace(offset, text.size(), text);
    return r + "\r\n";
}

std::string Acknowledgment() {
    return Line(137, {{0, "013701"},
                      {8, "TX001"},
                      {13, "00001"},
                      {28, "0000000009"},
                      {38, "20030305"},
                      {46, "101500"},
                      {52, "REF00001"},
                      {67, "0002"},
                      {71, "0001"}}) +
           Line(88, {{0, "008805"}, {6, "0000100000001"}, {19, "TREMBLAY, MARIE"}}) +
           Line(88, {{0, "008805"}, {6, "0000100000002"}, {19, "GAGNON, JEAN-FRANCOIS"}}) +
           Line(136, {{0, "013606"},
                      {6, "0000100000003"},
                      {19, "ROY, ISABELLE"},
                      {88, "000104000211000000000000000000000000000000000000"}}) +
           Line(18, {{0, "001899"}});
}

std::string Interchange151() {
    const char* segments[] = {
        // One segment in two lines (the parentheses tell clang that no comma is missing).
        ("ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    *030306*0915*U*"
         "00300*000000077*0*T*:"),
        "GS*TF*REVCAN*TRANSMITTER*030306*0915*61*X*003041",
        "ST*151*0001",
        "BTA*AT",
        "BTI*T6*77*ZZ*REVCAN*20030306*X*47*0000300000001*Y*TX001",
        "REF*43*1",
        "REF*X7*10",
        "REF*FI*6",
        "SE*7*0001",
        "ST*151*0002",
        "BTA*RD",
        "BTI*T6*77*ZZ*REVCAN*20030306*X*47*0000300000002*Y*TX001",
        "REF*43*2",
        "REF*ZZ*1*THE SPOUSE'S SOCIAL INSURANCE NUMBER IS NOT VALID",
        "PBI*000211",
        "SE*9*0002",
        "GE*2*61",
        "IEA*1*000000077",
    };
    std::string out;
    for (const char* s : segments)
        out += std::string(s) + "\r";
    return out;
}

// A compressed message: its 104-byte header, then the text imploded.
bool CompressedNews(const std::string& path, const std::string& text) {
    std::string header(104, ' ');
    header.replace(0, 8, "01040001");
    header.replace(52, 8, "NEWSNEWS");
    const std::string plain = path + ".txt";
    const std::string packed = path + ".bin";
    bool ok = WriteFile(plain, text) && AllocCompressBuffer() == 1 &&
              ImplodeFile(plain.c_str(), packed.c_str()) == kCompressOk;
    std::string bytes;
    if (ok) {
        FILE* f = std::fopen(packed.c_str(), "rb");
        ok = f != nullptr;
        for (int c; ok && (c = std::fgetc(f)) != EOF;)
            bytes += static_cast<char>(c);
        if (f != nullptr)
            std::fclose(f);
    }
    std::remove(plain.c_str());
    std::remove(packed.c_str());
    return ok && WriteFile(path, header + bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reportwin_seed DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string received = dir + "/Received/";
    struct Transmission {
        const char* number;
        const char* name;
        const char* date;
        const char* status;
    };
    const Transmission transmissions[] = {{"1", "F0000001.PRO", "20030301", "3"},
                                          {"2", "O0000002.ESP", "20030302", "0"},
                                          {"12345", "S0012345.PRO", "20030304", "99"},
                                          {"3", "F0000003.EDI", "20030303", "3"}};
    bool ok = true;
    for (const Transmission& t : transmissions)
        ok = ok && Append(dir, TABLE_TRANSMIT,
                          {{FIELD_NOTRANSMIT, t.number},
                           {FIELD_BATCH_NAME, t.name},
                           {FIELD_DATE, t.date},
                           {FIELD_TIME, "37800"},
                           {FIELD_STATUS, t.status}});
    const char* tisa[][2] = {{"1", "5"}, {"3", "6"}, {"12345", "7"}};
    for (const auto& r : tisa)
        ok = ok && Append(dir, TABLE_TISA, {{FIELD_NOTRANSMIT, r[0]}, {FIELD_NOISA, r[1]}});
    const char* tgs[][4] = {{"5", "9", "1", "0"}, {"6", "10", "1", "0"}, {"7", "11", "0", "0"}};
    for (const auto& r : tgs)
        ok = ok && Append(dir, TABLE_TGS,
                          {{FIELD_NOISA, r[0]},
                           {FIELD_NOGS, r[1]},
                           {FIELD_GSSENT, "1"},
                           {FIELD_ACKREC, r[2]},
                           {FIELD_ACKANSWER, r[3]}});
    const char* tst[][4] = {{"9", "1", "1", "1"},  {"9", "2", "1", "1"},  {"9", "3", "1", "0"},
                            {"10", "1", "1", "1"}, {"10", "2", "1", "0"}, {"11", "1", "0", "0"}};
    for (const auto& r : tst)
        ok = ok && Append(dir, TABLE_TST,
                          {{FIELD_NOGS, r[0]},
                           {FIELD_NOST, r[1]},
                           {FIELD_ACK, r[2]},
                           {FIELD_ACKANSWER, r[3]}});
    const std::string news = [] {
        std::string h(104, ' ');
        h.replace(0, 8, "01040000");
        return h +
               "!A\r\nNew forms for the coming year are on their way.\r\nElectronic filing "
               "opens on February 10.\r\n!END\r\n!F\r\nLes nouveaux formulaires de l'an "
               "prochain sont en route.\r\nLa transmission \xE9lectronique ouvre le 10 "
               "f\xE9vrier.\r\n!END\r\n";
    }();
    const struct {
        const char* transmission;
        const char* name;
        std::string bytes;
    } files[] = {
        {"1", "R0000001.TSR", Line(68, {{0, "01TSR"}, {22, "0000000009"}, {62, "000000"}})},
        {"1", "R0000001.ACK", Acknowledgment()},
        {"3", "R0000003.997",
         "ISA*00*X\rST*997*0001\rAK1*TF*10\rAK9*A*2*2*2\rSE*4*0001\rIEA*1*000000051\r"},
        {"3", "R0000003.151", Interchange151()},
        {"12345", "R0012345.EER", Line(56, {{0, "A1"}, {22, "0000000011"}, {54, "07"}})},
        {"0", "R0000010.NEW", news},
        {"0", "R0000011.NEW",
         "!A\r\nElectronic filing of 2002 returns ends on April 30.\r\nThank you for filing "
         "electronically.\r\n!END\r\n!F\r\nLa transmission \xE9lectronique des d\xE9"
         "clarations de 2002\r\nse termine le 30 avril.\r\nMerci de transmettre par voie "
         "\xE9lectronique.\r\n!END\r\n"},
    };
    int reception = 1;
    for (const auto& f : files) {
        const bool written = std::string(f.name) == "R0000011.NEW"
                                 ? CompressedNews(received + f.name, f.bytes)
                                 : WriteFile(received + f.name, f.bytes);
        ok = ok && written &&
             Append(dir, TABLE_RECEIVED,
                    {{FIELD_NOTRANSMIT, f.transmission},
                     {FIELD_NORECEIVED, std::to_string(reception++)},
                     {FIELD_BATCH_NAME, f.name},
                     {FIELD_DATE, "20030306"},
                     {FIELD_TIME, "33300"}});
    }
    if (!ok) {
        std::fprintf(stderr, "reportwin_seed: cannot write the tables or files in %s\n",
                     dir.c_str());
        return 1;
    }
    return 0;
}
