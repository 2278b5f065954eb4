// Texts from UTF-8 sources to the program: the compiler stores code page 850, LoadResString
// gives them back in the Windows character set, byte for byte what iconv makes of the source.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kprofile.h"
#include "kernel/kresource.h"
#include "tooltest.h"

namespace {

using tooltest::Quote;
using tooltest::RunCommand;
using tooltest::TempDir;
using tooltest::WriteFile;

// The same UTF-8 text in Windows-1252, by iconv.
std::string IconvToWindows1252(const TempDir& dir, const std::string& utf8) {
    WriteFile(dir / "text.utf8", utf8);
    const auto r = RunCommand("iconv -f UTF-8 -t CP1252 " + Quote(dir / "text.utf8"));
    EXPECT_EQ(r.status, 0);
    return r.out;
}

TEST(tools_ResourceTexts, FrenchAccentsComeBackAsWindows1252) {
    SetKernelProgram(KProgram::Sendora);
    TempDir dir;
    const std::vector<std::string> texts = {
        "Déjà reçu : l'élève a payé ses impôts à Montréal.",
        "À ÉTÉ Ç È Ê Ë Î Ï Ô Û Ù Ü « guillemets » ° ± ½ ¼ ¾ £ ¥ ¢ ¿ ¡",
        "ça, où, naïf, Noël, forêt, août, dîner, bâton, crème, être, déçu",
    };
    std::string source = "output fr.rsf\n";
    for (size_t i = 0; i < texts.size(); ++i) {
        source += "string 900 " + std::to_string(i + 1) + " \"" + texts[i] + "\"\n";
    }
    WriteFile(dir / "fr.rcs", source);
    const auto built = RunCommand(std::string(TAX_RESCOMP) + " -o " + Quote(dir / "fr.rsf") + " " +
                                  Quote(dir / "fr.rcs") + " 2>&1");
    ASSERT_EQ(built.status, 0) << built.out;

    SetResourceFiles(dir.path() + "/", {"fr.rsf"}, "EFile.ini");
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string want = IconvToWindows1252(dir, texts[i]);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(LoadResString(900, static_cast<uint16_t>(i + 1)), want) << texts[i];
    }

    // The product's own French messages come back the same way.
    SetResourceFiles(std::string(TAX_RESOURCE_DIR) + "/", {"efile.rsf"}, "EFile.ini");
    EXPECT_EQ(std::string(LoadResString(900, 25)),
              IconvToWindows1252(dir, "Erreur d'écriture dans le fichier %s."));
    FreeResourceFiles();
}

}  // namespace
