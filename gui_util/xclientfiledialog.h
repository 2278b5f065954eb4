// The picker of client documents (pattern "*.95").
//
// It starts in the clients directory, [Path] Clients of efile.ini (key 100), when that names
// an existing directory; otherwise in the program's current directory. It lists only the
// documents whose header can be read (ReadDocHeaderFile), and a single click on one shows
// its name (2001), its social insurance number under data mask 12 (2011), its second name
// (2021) and the text (1800, status byte 0) (2031); a document whose header cannot be read
// leaves those texts as they were.
#pragma once

#include <cstdint>

#include "gui_util/xfiledialog.h"
#include "gui_util/xfiledialogids.h"
#include "main/docheader.h"

class XClientFileDialog : public XFileDialog {
public:
    explicit XClientFileDialog(int16_t dialogId);

    int AcceptFile(const char* path) override;
    void ShowFileInfo(const char* path) override;

    const KDocHeader& DocHeader() const { return mDocHeader; }

protected:
    KDocHeader mDocHeader;
};

// The string type of the status names.
constexpr uint16_t kStatusNameResType = 1800;
