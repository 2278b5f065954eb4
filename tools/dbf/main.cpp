// dbf: makes and shows the bookkeeping tables.
//   dbf create DIR   writes the nine empty tables into DIR, each whole under its name or not
//                    at all; an existing table that holds rows is left alone and reported, one
//                    that holds none (an earlier run's, or a file too short to hold a row,
//                    such as one a killed run of another writer left) is made again
//   dbf dump FILE    prints the table's fields and rows, one tab-separated line each:
//                      table <TAB> FILE <TAB> <count> records
//                      fields <TAB> NAME:C13 <TAB> ...   (type letter, length[.decimals])
//                      <record number> <TAB> '*' or '' <TAB> value <TAB> ...
//                    C/D values are the stored text, N values without decimals the number,
//                    other values their bytes as stored.
// Exit status: 0 done, 1 a table could not be made or read, 2 wrong arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "efile/tables/tables.h"
#include "kernel/dbfformat.h"
#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: dbf create DIR\n       dbf dump FILE\n");
    return 2;
}

// Whether a table file holds anything to keep: rows, or bytes past the descriptors that a
// table without rows would not have.
bool HoldsRows(const std::string& path) {
    DbfTable table;
    if (table.Open(path.c_str())) {
        const bool rows = table.GetRecordCount() > 0;
        table.Close();
        return rows;
    }
    // Not a table that opens: kept unless it is too short to hold the header of a table of one
    // field (a table cut off while it was being made).
    return GetFileSize(path.c_str()) >= DBF_HEADER_SIZE + DBF_DESCRIPTOR_SIZE + 2;
}

int CreateAll(const char* dir) {
    if (!dos::IsDirectory(dir)) {
        std::fprintf(stderr, "dbf: %s is not a directory\n", dir);
        return 1;
    }
    int status = 0;
    for (const TableSchema& schema : BookTables()) {
        std::string path = dir;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += schema.name;
        if (dos::Exists(path) && HoldsRows(path)) {
            std::fprintf(stderr, "dbf: %s already exists; left as it is\n", path.c_str());
            status = 1;
        } else if (!CreateTable(schema, path)) {
            std::fprintf(stderr, "dbf: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}

std::string FieldValue(DbfTable& table, const DbfFieldList& fields, int i) {
    const char type = fields.GetType(i);
    std::string text;
    if (type == 'C' || type == 'c' || type == 'D' || type == 'd') {
        table.GetFieldByIndex(i, text);
    } else if ((type == 'N' || type == 'n') && fields.GetDecimals(i) == 0) {
        int32_t value = 0;
        table.GetFieldByIndex(i, value);
        text = std::to_string(value);
    } else {
        table.GetFieldRaw(i, text);
    }
    return text;
}

int Dump(const char* file) {
    DbfTable table;
    if (!table.Open(file)) {
        std::fprintf(stderr, "dbf: %s is not a readable dBASE III table\n", file);
        return 1;
    }
    const DbfFieldList& fields = *table.GetFieldList();
    std::printf("table\t%s\t%u records\nfields", file, table.GetRecordCount());
    for (int i = 0; i < fields.GetCount(); ++i) {
        std::printf("\t%s:%c%u", fields.GetName(i), fields.GetType(i), fields.GetLength(i));
        if (fields.GetDecimals(i)) {
            std::printf(".%u", fields.GetDecimals(i));
        }
    }
    std::printf("\n");
    for (table.Go(1); !table.Eof(); table.Skip(1)) {
        std::string line = std::to_string(table.GetRecordNumber());
        line += table.IsDeleted() ? "\t*" : "\t";
        for (int i = 0; i < fields.GetCount(); ++i) {
            line += '\t';
            line += FieldValue(table, fields, i);
        }
        std::printf("%s\n", line.c_str());
    }
    if (std::fflush(stdout) != 0) {
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Usage();
    }
    if (std::strcmp(argv[1], "create") == 0) {
        return CreateAll(argv[2]);
    }
    if (std::strcmp(argv[1], "dump") == 0) {
        return Dump(argv[2]);
    }
    return Usage();
}
