// The viewer's command line: the switches a parent program or a user starts it with, and the
// data files it names.
//
// Switches are PWH=, GWH=, TSK=, CPD=, CDD=, CWD=, FID=, HTN=, APC=, OSF= (a key of four
// characters followed by a value) and LNK, SP, CP, CR, OTF (the whole argument), in any letter
// case, with or without a leading '/' or '-'. On Linux a path starts with '/', so a leading '/'
// makes a switch only when what follows is one of these; otherwise the argument is a path.
//
// The arguments come as argv elements, already split by the shell that started us: no
// re-tokenising of a raw command line is needed, and a quoted path arrives as one element.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/CString.h"

namespace ost {

// A 16-byte class id as the task switch carries it.
struct STaskId {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  bool IsZero() const;
  friend bool operator==(const STaskId&, const STaskId&) = default;
};

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; false (id untouched) for any other text.
bool ParseTaskId(std::u16string_view text, STaskId& id);

// Folders hold at most this many UTF-16 units with their terminator.
inline constexpr int kCommandPathUnits = 260;

class CKtvwCmdLineInfo {
 public:
  enum class EShellCommand { kFileNew, kFileOpen };

  // `moduleFolder` is the folder of the program file, without a trailing separator;
  // `currentFolder` the process's current directory. Both start every folder member.
  CKtvwCmdLineInfo(const CString& moduleFolder, const CString& currentFolder);

  // One argument. `isSwitch`: it was written with a leading '/' or '-', which `param` no longer
  // holds. The first argument that is no switch is the file name and makes the shell command
  // open-a-file.
  void ParseParam(const CString& param, bool isSwitch, bool isLast);

  // Every argv element after the program name, in order, with the Linux rule for a leading '/'.
  void ParseArguments(const std::vector<CString>& arguments);

  // True when the argument, as written, is one of the switches (so it names no file).
  static bool IsSwitchArgument(const CString& argument);

  uint64_t parentWindow = 0;
  uint64_t secondWindow = 0;
  CString workingFolder;
  CString dataFolder;
  CString programFolder;
  uint32_t documentNumber = 0;
  CString hostName;
  int linkAll = 0;
  int printConvertMode = 0;
  CString printConvertText;
  STaskId taskId;
  int addToRecentFiles = 1;
  CString openFileInfoPath;
  CString taskFilePath;
  int taskFile = 0;
  CString moduleFolder;

  EShellCommand shellCommand = EShellCommand::kFileNew;
  CString fileName;

 private:
  // Applies the switch of an argument (already without its leading '/' or '-'); false when the
  // key matches none.
  bool ApplySwitch(const CString& param);
  CString ApplyPathRule(const CString& value) const;
};

// The data files of the command line: every argument that is no switch and names an existing
// regular file, made absolute with every link resolved. None when the parent gave a document
// number (its file then comes by message) or the shell command is not open-a-file.
std::vector<CString> CollectCommandLineFiles(const CKtvwCmdLineInfo& info, const std::vector<CString>& arguments);

// The absolute path with every link resolved, or empty when the path names nothing.
CString ResolvePath(const CString& path);
// True when the path names an existing regular file (a link to one counts).
bool IsExistingFile(const CString& path);

}  // namespace ost
