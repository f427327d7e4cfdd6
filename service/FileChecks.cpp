#include "service/FileChecks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/LastError.h"
#include "platform/TextCodec.h"
#include "reports/text/TSVFormat.h"
#include "service/ServiceLog.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

struct SExtension {
  const char16_t* text;
  uint32_t group;
  uint32_t fileKind;  // the FileKind whose records take it; 99 for none
};

constexpr uint32_t kNoFileKind = 99;

constexpr SExtension kExtensions[] = {
    {u".tev", kDeviceKindTq, kFileKindData},   {u".tds", kDeviceKindTq, kFileKindData},
    {u".tse", kDeviceKindTq, kFileKindData},   {u".tsd", kDeviceKindTq, kFileKindData},
    {u".tre", kDeviceKindTq, kFileKindReport}, {u".tmn", kDeviceKindTq, kFileKindManual},
    {u".kae", kDeviceKindKt, kFileKindData},   {u".kad", kDeviceKindKt, kFileKindData},
    {u".kse", kDeviceKindKt, kFileKindData},   {u".ksd", kDeviceKindKt, kFileKindData},
    {u".kar", kDeviceKindKt, kFileKindReport}, {u".kam", kDeviceKindKt, kFileKindManual},
    {u".yxe", kDeviceKindZy, kFileKindData},
};

constexpr const char16_t* kAcceptedKtModels[] = {u"KT1000", u"KT1000N", u"KT2000", u"HB1000", u"HN1000"};

const SExtension* FindExtension(const CString& path) {
  const CString name = NameOfPath(path);
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return nullptr;
  const CString extension = name.Mid(dot);
  for (const auto& e : kExtensions)
    if (extension.CompareNoCase(e.text) == 0) return &e;
  return nullptr;
}

// A lease break is signalled with SIGIO, whose default action ends the process; the service
// gives its leases back at once, so the signal is not needed.
void IgnoreLeaseBreakSignal() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(SIGIO, &ignore, nullptr);
    }
  });
}

int64_t NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

}  // namespace

bool IsFileReady(const CString& path, int* error) {
  IgnoreLeaseBreakSignal();
  const std::string native = Utf16ToUtf8(path.view());
  const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket (or a device without its hardware) is refused as any other file that is not a
    // regular file.
    if (error) *error = errno == ENXIO ? kOpenErrorAccessDenied : static_cast<int>(WindowsErrorOfErrno(errno));
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = kOpenErrorAccessDenied;
    return false;
  }
  bool ready;
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ready = true;
  } else if (errno == EAGAIN) {
    ready = false;
  } else {
    // No lease here: quiet for a second counts as closed.
    const int64_t changed = st.st_mtim.tv_sec > st.st_ctim.tv_sec ? st.st_mtim.tv_sec : st.st_ctim.tv_sec;
    ready = NowSeconds() - changed >= 1;
  }
  ::close(fd);
  if (!ready && error) *error = kOpenErrorSharing;
  return ready;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when it is not one.
size_t Utf8SequenceAt(std::string_view s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(at);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t min, cp;
  if ((c & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(at + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool IsUtf8Name(std::string_view name) {
  for (size_t at = 0; at < name.size();) {
    const size_t n = Utf8SequenceAt(name, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

CString EscapedName(std::string_view name) {
  std::string text;
  static const char digits[] = "0123456789abcdef";
  for (size_t at = 0; at < name.size();) {
    const size_t n = Utf8SequenceAt(name, at);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(name[at++]);
      text += {'\\', 'x', digits[c >> 4], digits[c & 15]};
    } else if (name[at] == '\\') {
      text += "\\\\";
      ++at;
    } else {
      text.append(name.substr(at, n));
      at += n;
    }
  }
  return CString(Utf8ToUtf16(text));
}

bool CanOpenExclusively(const CString& path) {
  int error = 0;
  if (IsFileReady(path, &error)) return true;
  Error(u"Fail to open file %s. code = %d ", path.c_str(), error);
  return false;
}

uint32_t ExtensionGroupOf(const CString& path) {
  const SExtension* e = FindExtension(path);
  return e ? e->group : 0;
}

void CPSRMTSVRecord::GetField(CString& field) const {
  field.Empty();
  const int tab = line_.Find(u'\t');
  if (tab < 0) return;
  const int next = line_.Find(u'\t', tab + 1);
  field = next < 0 ? line_.Mid(tab + 1) : line_.Mid(tab + 1, next - tab - 1);
}

bool ReadDeviceModel(const CString& path, CString& model) {
  if (IFileAccess* reader = OpenFileAccess(path)) {
    _SFADeviceInfo info{};
    const bool read = reader->GetDeviceInfo(&info) == 0;
    if (read) model = CString(info.modelName, static_cast<int>(WideLength(info.modelName, 24)));
    CloseFileAccess(reader);
    return read;
  }
  CTSVFormatData data;
  data.Init();
  CTSVHandlerFile file(path);
  if (data.Read(file) != kTSVOk) return false;
  CString line;
  data.GetFormatHeader().GetModel(&line);
  CPSRMTSVRecord(line).GetField(model);
  return true;
}

bool HasAcceptedExtension(const CString& path) { return FindExtension(path) != nullptr; }

bool IsAcceptedFileKind(const CString& path) {
  const SExtension* e = FindExtension(path);
  if (!e) return false;
  if (e->group != kDeviceKindKt) return true;
  CString model;
  ReadDeviceModel(path, model);
  if (model.IsEmpty()) return true;
  for (const char16_t* accepted : kAcceptedKtModels)
    if (model.CompareNoCase(accepted) == 0) return true;
  return false;
}

bool MatchesDeviceKinds(const CString& path, const SAPTaskSetting& record) {
  return (ExtensionGroupOf(path) & record.DeviceKinds) != 0;
}

bool MatchesFileKind(const CString& path, const SAPTaskSetting& record) {
  const SExtension* e = FindExtension(path);
  return e && e->fileKind != kNoFileKind && e->fileKind == record.FileKind;
}

}  // namespace ost
