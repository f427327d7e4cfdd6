/*
 * Turns a data document and a time range into a running external program. Each builder lists its
 * parts with their quoting and passes them, with the bare arguments, to Assemble, which measures
 * the line and fills the result. The start then uses the argument vector alone; the line exists
 * for the length check and as a readable form. StartConfigurator ties the steps together: it
 * chooses the program by file family, checks that it is installed, builds, starts, and shows one
 * error code when a step fails. Started processes stay in one locked, process-wide list that is
 * swept at the next start.
 */
#include "model/document/CommandLines.h"

#include <memory>
#include <mutex>
#include <string>

#include "foundation/SystemUtil.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// One argument as the command line writes it.
enum class EQuote { kQuoted, kPlain };

struct SPart {
  CString text;
  EQuote quote;
};

// The arguments and their command line; false when the line needs more than units - 1.
bool Assemble(const std::vector<SPart>& parts, const std::vector<CString>& arguments, int units, SCommandLine& out) {
  // Cleared before anything is checked, so a refused line leaves no arguments that a caller could
  // start by mistake.
  out = SCommandLine{};
  CString line;
  for (const SPart& part : parts) {
    if (!line.IsEmpty()) line += u' ';
    if (part.quote == EQuote::kQuoted) line += u'"';
    line += part.text;
    if (part.quote == EQuote::kQuoted) line += u'"';
  }
  // The terminating zero takes one unit: with a limit of 512 a line of 511 units passes and one of
  // 512 is refused.
  if (line.GetLength() > units - 1) return false;
  out.arguments = arguments;
  out.line = line;
  return true;
}

// Started programs that may still run: each is reaped once it has ended. The list is never
// destroyed, so that the end of the viewer does not stop a program it started.
struct SStarted {
  std::mutex lock;
  std::vector<std::unique_ptr<CProcess>> running;
};

// The local static is constructed on the first call, and the language guarantees a single
// construction even when two threads arrive together.
SStarted& Started() {
  static auto* started = new SStarted;
  return *started;
}

}  // namespace

void FormatCommandLineTime(int64_t seconds, int milliseconds, CString& out) {
  out.Empty();
  try {
    CGFormatDateTimeMs(static_cast<time_t>(seconds), milliseconds, &out);
  } catch (const CGException&) {
    // Drops whatever was written before the exception. The range builder then carries on with an
    // empty time, and its argument becomes a bare "/BTS=" or "/BTE=".
    out.Empty();
  }
}

bool BuildTimeRangeCommandLine(const CString& program, const CString& file, int64_t startSeconds, int startMs,
                               int64_t endSeconds, int endMs, bool withList, int bufferUnits, SCommandLine& out) {
  CString start, end;
  FormatCommandLineTime(startSeconds, startMs, start);
  FormatCommandLineTime(endSeconds, endMs, end);
  const CString bts = CString(u"/BTS=") + start, bte = CString(u"/BTE=") + end;
  std::vector<SPart> parts = {
      {program, EQuote::kQuoted}, {file, EQuote::kQuoted}, {bts, EQuote::kQuoted}, {bte, EQuote::kQuoted}};
  // The same order as the parts, but without quotes: the quotes belong to the line only. A new
  // switch has to go into both lists, as /LIF does below, or the measured line no longer stands
  // for what is started.
  std::vector<CString> arguments = {program, file, bts, bte};
  if (withList) {
    parts.push_back({u"/LIF", EQuote::kPlain});
    arguments.push_back(u"/LIF");
  }
  return Assemble(parts, arguments, bufferUnits, out);
}

bool BuildFileCommandLine(bool asFile, const CString& program, const CString& file, int bufferUnits,
                          SCommandLine& out) {
  if (asFile) {
    // The switch and its quoted value are one argument: /File="path".
    const CString value = CString(u"/File=\"") + file + u"\"";
    // The part is plain because its text already carries the quotes around the path; quoting it
    // again would enclose the whole switch. The argument holds the path bare, since no shell is
    // there to strip quotes from it.
    return Assemble({{program, EQuote::kQuoted}, {value, EQuote::kPlain}}, {program, CString(u"/File=") + file},
                    bufferUnits, out);
  }
  const CString compare = CString(u"/CMP=") + file;
  return Assemble({{program, EQuote::kQuoted}, {file, EQuote::kQuoted}, {compare, EQuote::kQuoted}},
                  {program, file, compare}, bufferUnits, out);
}

bool BuildComparisonCommandLine(const CString& program, const CString& a, const CString& b, const CString& t, int32_t n,
                                SCommandLine& out) {
  CString number;
  number.Format(u"%d", n);
  return Assemble({{program, EQuote::kQuoted},
                   {u"/diff", EQuote::kPlain},
                   {a, EQuote::kQuoted},
                   {b, EQuote::kQuoted},
                   {t, EQuote::kQuoted},
                   {number, EQuote::kQuoted}},
                  {program, u"/diff", a, b, t, number}, kComparisonLineUnits, out);
}

bool StartProgramNoWait(const SCommandLine& command) {
  if (command.arguments.empty()) return false;
  std::vector<std::string> argv;
  for (size_t i = 0; i < command.arguments.size(); ++i) {
    std::string utf8;
    if (i == 0) {
      // Only the program path can be refused by its conversion, which ends the start; the
      // remaining arguments are converted without a check.
      if (!PathToUtf8(command.arguments[i].view(), utf8)) return false;
    } else {
      utf8 = Utf16ToUtf8(command.arguments[i].view());
    }
    argv.push_back(std::move(utf8));
  }
  SStarted& started = Started();
  // Held to the end of the function, so that sweeping, starting and appending are one step for
  // other threads.
  std::lock_guard<std::mutex> hold(started.lock);
  // Programs that have ended meanwhile are reaped.
  std::erase_if(started.running, [](const std::unique_ptr<CProcess>& p) {
    // A wait of zero only polls. Any answer other than a timeout drops the entry, so an ended
    // program stays listed until the next start.
    const ProcessWait state = p->Wait(0);
    return state != ProcessWait::kTimedOut;
  });
  auto process = std::make_unique<CProcess>();
  if (!process->Start(argv)) return false;
  started.running.push_back(std::move(process));
  return true;
}

int StartConfigurator(CGDataDoc& doc, int64_t startSeconds, int startMs, int64_t endSeconds, int endMs, bool linkFlag) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGFileBlock* first = blocks ? blocks->GetFirstBlock() : nullptr;
  if (!first) return 0;
  IDataDocApplication& app = GetDataDocApplication();
  const uint32_t family = doc.GetFileFamily();
  // Stays -1 for a family without a program. The path is then empty and the installed check below
  // reports it, so the default case of the switch is reached by the server kind alone.
  int kind = -1;
  if (family == 0x07 || family == 0x08)
    kind = kConfiguratorKtp;
  else if (family == 0x0A || family == 0x0B)
    kind = kConfiguratorKt;
  else if (doc.IsTimeZoneFamily())
    kind = kConfiguratorServer;
  const CString program = kind >= 0 ? app.GetFileServerExePath(kind) : CString();
  if (program.IsEmpty() || !IsRegularFile(program)) {
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  const CString file = first->GetPath();
  SCommandLine command;
  bool built = false;
  switch (kind) {
    case kConfiguratorKtp:
      built = BuildTimeRangeCommandLine(program, file, startSeconds, startMs, endSeconds, endMs, linkFlag,
                                        kConfiguratorLineUnits, command);
      break;
    case kConfiguratorKt: built = BuildFileCommandLine(false, program, file, kConfiguratorLineUnits, command); break;
    default: built = BuildFileCommandLine(true, program, file, kConfiguratorLineUnits, command); break;
  }
  if (!built || !StartProgramNoWait(command)) {
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  return 1;
}

}  // namespace ost
