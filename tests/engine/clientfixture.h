// A client file of the return model for the tests of the script context, the aliases and the
// table rules: the model's libraries opened as a client file opens them, its parts made, its
// three tables taken from their resources (as for a client file that holds none), the cell
// engine bound, the file current, and the compiled table rules installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cellaccess.h"
#include "engine/cellindex.h"
#include "engine/clientfile.h"
#include "engine/enginehooks.h"
#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/formsdir.h"
#include "engine/formstable.h"
#include "engine/resourcelibrary.h"
#include "engine/scriptcontext.h"
#include "engine/setstrings.h"
#include "engine/tablerules.h"
#include "engine/tempcells.h"
#include "engine/tempname.h"
#include "testsupport.h"

namespace engine::test {

struct ModelClient {
    TempDir dir;
    ClientFile client;

    ModelClient() {
        SetTempNameDirectory(dir.path().c_str());
        EXPECT_EQ(OpenResourceLibrary((std::string(TAX_MODEL_DIR) + "/QB1D.RES").c_str()), 1);
        OpenListedLibraries();
        LoadEngineCounts();
        EXPECT_EQ(CreateCellIndex(), 1);
        EXPECT_EQ(GetCellIndex()->Load(), 1);
        SetStringTable::LoadSetStrings();
        ResetFormBaseTable();
        FormDirectory directory;  // loads the shared tables
        EXPECT_EQ(OpenFormsTable(), 0);
        EXPECT_EQ(client.CreateTables(), 1);
        EXPECT_EQ(client.Cells().Allocate(), 1);
        client.Cells().LoadDefaults();
        EXPECT_EQ(client.Tokens().Init(), 1);
        EXPECT_EQ(client.AttachTables(), 1);
        client.BindArena();
        EXPECT_EQ(client.CreateScriptContext(), 1);
        EXPECT_EQ(client.LoadTables(nullptr), 1);
        client.Cells().BindEngine();
        SetCurrentClientFile(&client);
        SetCurrentContext(client.Context());
        InstallTableRules();
    }
    ~ModelClient() {
        SetCurrentClientFile(nullptr);
        FreeCellIndex();
    }

    ScriptContext& Context() { return *client.Context(); }
    std::string Text(uint32_t cell) {
        char buffer[256];
        client.Cells().GetText(cell, buffer, sizeof buffer);
        return buffer;
    }
    void Set(uint32_t cell, const std::string& text) {
        client.Cells().SetText(cell, text.c_str(), 0);
    }
    Cell Var(int k) { return ScriptVariable(k); }
};

// The engine's messages while one is alive.
struct Messages {
    Messages() {
        Texts().clear();
        SetMessageReceiver([](const char* text) { Texts().push_back(text); });
    }
    ~Messages() { SetMessageReceiver(nullptr); }
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
};

}  // namespace engine::test
