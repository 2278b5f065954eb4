// frmsdb: writes the forms database file frms.db from its text source, and
// lists a frms.db file as text.
//   frmsdb write SOURCE OUT
//   frmsdb list FILE

#include "tools/fixtures/frmsdb.h"

#include "tools/fixtures/writelist.h"

int main(int argc, char** argv) {
    return fixtures::RunWriteListTool("frmsdb", fixtures::WriteFrmsDbFromSource,
                                      fixtures::ListFrmsDb, argc, argv);
}
