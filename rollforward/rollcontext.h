#pragma once
// The three objects every roll routine works through while one old file is rolled forward:
// last year's client file (its cells), this year's return document (the taxpayer's forms
// database on page 0) and the cell index that the client file's libraries made. The driver
// owns them for one list entry; routines receive them, so each can be tried on its own.

namespace engine {
class CellIndex;
class CellStore;
class ClientFile;
}  // namespace engine
class KDatabase;
class KPersonDatabases;
class ReturnDocument;

struct RollContext {
    engine::ClientFile* client = nullptr;
    ReturnDocument* document = nullptr;
    engine::CellIndex* index = nullptr;

    // Last year's cells (the client file's cell store).
    engine::CellStore& OldCells() const;
    // Page 0's forms database of the return document.
    KDatabase& Forms() const;
    // The document's pages, as the link functions take them.
    KPersonDatabases& Pages() const;
};
