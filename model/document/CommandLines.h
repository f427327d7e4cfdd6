// Starting the maker's other programs for a data document: the recorder configuration programs
// (handed the document's file) and the hardware configurator's settings comparison ("/diff").
//
// A program is started from an argument vector, never from a command string, so a quote, blank
// or other character in a file path or a text taken from a file stays inside its argument. The
// programs still bound the command line they accept: each start also builds the line that the
// argument vector stands for (each argument in double quotes, separated by blanks), and a line
// that would not fit the program's limit is refused, never cut.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"

namespace ost {

class CGDataDoc;

// The error box code of a program that could not be started ("Failed to start ...").
inline constexpr int kErrorProgramStart = 35;
// The most characters of a command line, its terminating zero included.
inline constexpr int kConfiguratorLineUnits = 512;
inline constexpr int kComparisonLineUnits = 1024;

// Kinds of GetFileServerExePath: the KTPConfig program, the KtConfigure program, the hardware
// configurator's server program.
inline constexpr int kConfiguratorKtp = 0;
inline constexpr int kConfiguratorKt = 1;
inline constexpr int kConfiguratorServer = 2;

struct SCommandLine {
  std::vector<CString> arguments;  // the program path first
  CString line;                    // the command line the arguments stand for
};

// The date in the configured date order and month style, a blank and "hh:mm:ss.mmm", of UTC
// seconds in the PC's zone; empty for a time that cannot be converted.
void FormatCommandLineTime(int64_t seconds, int milliseconds, CString& out);

// "program" "file" "/BTS=start" "/BTE=end" [/LIF]. False (and `out` empty) when the line would
// need more than bufferUnits - 1 characters.
bool BuildTimeRangeCommandLine(const CString& program, const CString& file, int64_t startSeconds, int startMs,
                               int64_t endSeconds, int endMs, bool withList, int bufferUnits, SCommandLine& out);
// asFile: "program" /File="file"; otherwise "program" "file" "/CMP=file".
bool BuildFileCommandLine(bool asFile, const CString& program, const CString& file, int bufferUnits, SCommandLine& out);
// "program" /diff "a" "b" "t" "n" (n in decimal), within kComparisonLineUnits.
bool BuildComparisonCommandLine(const CString& program, const CString& a, const CString& b, const CString& t, int32_t n,
                                SCommandLine& out);

// Starts the program of the arguments without waiting for it; false when it cannot be started.
// A started program is reaped when it ends and is not stopped when the viewer ends.
bool StartProgramNoWait(const SCommandLine& command);

// The configuration program of the document's family, handed its file (and for the KT-P family
// the given data range with the link flag): 1 started; 0 after error 35 when the family has no
// program, the program is not installed, its line is too long or it cannot be started.
int StartConfigurator(CGDataDoc& doc, int64_t startSeconds, int startMs, int64_t endSeconds, int endMs, bool linkFlag);

}  // namespace ost
