// The printer device "lpt1".
//
// The list and report windows print by opening "lpt1" for writing as a text file and writing
// their lines into it. Here the device name is mapped to a setting of our own, the printer
// target, instead of becoming a file "lpt1" in the working directory:
//   - a file, opened for appending, so that every print job lands after the last one; or
//   - a print command started with an argument vector (never through a shell), which reads
//     the job on its standard input; the job ends when the stream is closed, and Close then
//     waits for the command and answers -1, as a failed fclose would, when it did not end
//     with exit code 0. A command that stops reading early makes the writes fail (the stream
//     turns bad); it never ends this program (SIGPIPE is ignored from the first print on).
// The target comes from the setting SENDORA_PRINTER (an environment variable, or
// SetPrinterTarget):
//   "file:<path>"              the file (a DOS or host path)
//   "command:<program> <arg>..." the command; words are separated by blanks and passed as they
//                              stand; the program is looked up on PATH when it holds no '/'
// Without the setting the target is the command "lp -o raw", so that the bytes (CR LF line
// ends, form feeds, the Windows character set of the lines) reach the printer as they did.
// A setting of another form is refused: the printer stream is then not good.
//
// When the stream does not open, or Close finds that the job did not go through, Error()
// tells why (for the message that the list windows show): the setting was refused, the print
// command could not be started, the file or the command's input could not be written, or the
// command ended with an error (its exit status and the first line it wrote on its standard
// error, which goes to a temporary file rather than to the terminal).
//
// XPrinter is the KTextFile to print with: Open(name, mode) opens the printer target when the
// name is the printer device ("lpt1" in any case, with or without a ':') and is KTextFile::Open
// otherwise, so `SaveFile(name)` writes to a file or prints by the same code.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "kernel/kfile.h"

struct PrinterTarget {
    enum class Kind { kNone, kFile, kCommand };
    Kind kind = Kind::kNone;        // kNone: the setting was refused
    std::string path;               // kFile
    std::vector<std::string> argv;  // kCommand: the program, then its arguments
    std::string setting;            // the value parsed
};

enum class PrinterFailure { kNone, kSetting, kNotStarted, kNotWritten, kCommandFailed };

struct PrinterError {
    PrinterFailure failure = PrinterFailure::kNone;
    std::string what;  // the setting's value, the program, or the file
    int status = 0;    // kCommandFailed: the exit status (-1 when killed by a signal)
    std::string said;  // kCommandFailed: the first line of its standard error, or empty
};

// The setting's name.
constexpr const char* PRINTER_SETTING = "SENDORA_PRINTER";

// Parses a setting value as above; an empty value gives the default command.
PrinterTarget ParsePrinterSetting(std::string_view value);
// Replaces the target (the environment's value until then).
void SetPrinterTarget(const PrinterTarget& target);
// Back to the environment's value.
void ResetPrinterTarget();
PrinterTarget GetPrinterTarget();

// True for the printer device's name.
bool IsPrinterName(const char* name);

class XPrinter : public KTextFile {
public:
    XPrinter() = default;
    ~XPrinter() override;

    int Open(const char* name, int mode) override;
    int Close() override;

    // Why the last Open or Close of the printer failed (kNone when it did not).
    const PrinterError& Error() const { return mError; }

private:
    int OpenCommand(const std::vector<std::string>& argv);
    int Fail(PrinterFailure failure, const std::string& what);
    pid_t mChild = -1;
    FILE* mChildErrors = nullptr;  // the command's standard error
    std::string mTarget;           // the file or the program, for Error()
    PrinterError mError;
};
