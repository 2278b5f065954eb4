// clientdoc: writes a client document (or a profile file Q7K.pro) from a small
// text description, and lists either file as text.
//   clientdoc write DESCRIPTION OUT
//   clientdoc list FILE
// The description text is told in tools/fixtures/docfile.h.

#include "tools/fixtures/docfile.h"
#include "tools/fixtures/writelist.h"

int main(int argc, char** argv) {
    return fixtures::RunWriteListTool("clientdoc", fixtures::WriteDocFromDescription,
                                      fixtures::ListDocFile, argc, argv);
}
