// The viewer's command line: its switches read into the start-up options.
#include "app/startup/CommandLine.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform/TextCodec.h"

namespace ost {
namespace {

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

CString Upper(const CString& s) {
  std::u16string out(s.str());
  for (auto& c : out) c = AsciiUpper(c);
  return CString(out);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// What "%x" reads: blanks, an optional sign, an optional "0x", then hex digits; 0 when no digit
// follows. Digits beyond the width wrap, as a conversion into an unsigned of that width does.
uint64_t ReadHex(std::u16string_view text, int bits) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') && i + 2 < text.size() &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  uint64_t value = 0;
  bool any = false;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    value = (value << 4) | uint64_t(HexDigit(text[i]));
    any = true;
  }
  if (!any) return 0;
  if (negative) value = 0 - value;
  if (bits < 64) value &= (uint64_t(1) << bits) - 1;
  return value;
}

CString QuoteTrim(const CString& value) {
  CString out = value;
  out.Trim(u'"');
  return out;
}

CString Limit(const CString& path) {
  return path.GetLength() < kCommandPathUnits ? path : path.Left(kCommandPathUnits - 1);
}

constexpr const char16_t* kWholeSwitches[] = {u"LNK", u"SP", u"CP", u"CR", u"OTF"};
constexpr const char16_t* kKeySwitches[] = {u"PWH=", u"GWH=", u"TSK=", u"CPD=", u"CDD=",
                                            u"CWD=", u"FID=", u"HTN=", u"APC=", u"OSF="};

}  // namespace

bool STaskId::IsZero() const { return *this == STaskId{}; }

bool ParseTaskId(std::u16string_view text, STaskId& id) {
  // {8-4-4-4-12}
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
  static constexpr int kDashes[] = {9, 14, 19, 24};
  for (int d : kDashes)
    if (text[d] != u'-') return false;
  std::u16string hex;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == u'-') {
      bool isDash = false;
      for (int d : kDashes) isDash |= size_t(d) == i;
      if (!isDash) return false;
      continue;
    }
    if (HexDigit(text[i]) < 0) return false;
    hex += text[i];
  }
  if (hex.size() != 32) return false;
  auto read = [&](size_t at, size_t n) {
    uint64_t v = 0;
    for (size_t k = 0; k < n; ++k) v = (v << 4) | uint64_t(HexDigit(hex[at + k]));
    return v;
  };
  STaskId out;
  out.data1 = uint32_t(read(0, 8));
  out.data2 = uint16_t(read(8, 4));
  out.data3 = uint16_t(read(12, 4));
  for (size_t k = 0; k < 8; ++k) out.data4[k] = uint8_t(read(16 + 2 * k, 2));
  id = out;
  return true;
}

CKtvwCmdLineInfo::CKtvwCmdLineInfo(const CString& module, const CString& current)
    : workingFolder(Limit(current)),
      dataFolder(Limit(current)),
      programFolder(Limit(module)),
      moduleFolder(Limit(module)) {}

CString CKtvwCmdLineInfo::ApplyPathRule(const CString& value) const {
  if (value.GetAt(0) == u'.') return Limit(moduleFolder + value.Mid(1));
  return Limit(value);
}

bool CKtvwCmdLineInfo::ApplySwitch(const CString& param) {
  const CString upper = Upper(param);
  const CString key = upper.GetLength() > 4 ? upper.Left(4) : upper;
  const CString value = param.GetLength() > 4 ? param.Mid(4) : CString();
  if (key == u"PWH=") {
    parentWindow = ReadHex(value.view(), 32);
  } else if (key == u"GWH=") {
    secondWindow = ReadHex(value.view(), 64);
  } else if (key == u"TSK=") {
    if (!ParseTaskId(value.view(), taskId)) taskId = STaskId{};
  } else if (key == u"CPD=") {
    programFolder = ApplyPathRule(value);
  } else if (key == u"CDD=") {
    dataFolder = ApplyPathRule(value);
  } else if (key == u"CWD=") {
    workingFolder = ApplyPathRule(value);
  } else if (key == u"FID=") {
    documentNumber = uint32_t(ReadHex(value.view(), 32));
  } else if (key == u"HTN=") {
    hostName = value;
  } else if (key == u"APC=") {
    taskFilePath = QuoteTrim(value);
    taskFile = 1;
  } else if (upper == u"LNK") {
    linkAll = 1;
  } else if (upper == u"SP" || upper == u"CP" || upper == u"CR") {
    printConvertMode = 1;
    printConvertText = upper;
  } else if (upper == u"OTF") {
    addToRecentFiles = 0;
  } else if (key == u"OSF=") {
    openFileInfoPath = QuoteTrim(value);
    addToRecentFiles = 0;
  } else {
    return false;
  }
  return true;
}

void CKtvwCmdLineInfo::ParseParam(const CString& param, bool isSwitch, bool isLast) {
  if (!isSwitch && shellCommand == EShellCommand::kFileNew) {
    fileName = param;
    shellCommand = EShellCommand::kFileOpen;
  }
  ApplySwitch(param);
}

bool CKtvwCmdLineInfo::IsSwitchArgument(const CString& argument) {
  CString rest = argument;
  if (rest.GetAt(0) == u'/' || rest.GetAt(0) == u'-') rest = rest.Mid(1);
  const CString upper = Upper(rest);
  for (const char16_t* whole : kWholeSwitches)
    if (upper == whole) return true;
  if (upper.GetLength() < 4) return false;
  const CString key = upper.Left(4);
  for (const char16_t* k : kKeySwitches)
    if (key == k) return true;
  return false;
}

void CKtvwCmdLineInfo::ParseArguments(const std::vector<CString>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const CString& a = arguments[i];
    const bool isLast = i + 1 == arguments.size();
    const bool marked = a.GetAt(0) == u'/' || a.GetAt(0) == u'-';
    // "-x" is a switch as it always was; "/x" only when x is one of ours, else a path.
    const bool isSwitch = a.GetAt(0) == u'-' || (marked && IsSwitchArgument(a));
    ParseParam(isSwitch ? a.Mid(1) : a, isSwitch, isLast);
  }
}

CString ResolvePath(const CString& path) {
  std::string utf8;
  if (path.IsEmpty() || !PathToUtf8(path.view(), utf8)) return {};
  char resolved[PATH_MAX];
  if (!realpath(utf8.c_str(), resolved)) return {};
  return CString(Utf8ToUtf16(resolved));
}

bool IsExistingFile(const CString& path) {
  std::string utf8;
  if (path.IsEmpty() || !PathToUtf8(path.view(), utf8)) return false;
  struct stat st {};
  return stat(utf8.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<CString> CollectCommandLineFiles(const CKtvwCmdLineInfo& info, const std::vector<CString>& arguments) {
  std::vector<CString> files;
  if (info.shellCommand != CKtvwCmdLineInfo::EShellCommand::kFileOpen || info.documentNumber != 0) return files;
  for (const CString& a : arguments) {
    if (a.GetAt(0) == u'-' || CKtvwCmdLineInfo::IsSwitchArgument(a)) continue;
    if (!IsExistingFile(a)) continue;
    CString full = ResolvePath(a);
    if (full.IsEmpty() || full.GetLength() >= kCommandPathUnits) continue;
    files.push_back(full);
  }
  return files;
}

}  // namespace ost
