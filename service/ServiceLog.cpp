/*
 * Takes log lines from any thread and has one writer thread append them to a file named after the
 * month. Write stamps, formats and escapes a line on the caller's thread and queues it;
 * WriterThread takes it out and hands it to the writer, which may first roll to a new file. The
 * count pending_, kept under lock_, lets Close tell whether the writer thread still has lines to
 * drain or is asleep and needs a marker to wake it. AppendToServiceLog goes around all this and
 * adds a single line straight to the file.
 */
#include "service/ServiceLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileBytes.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

// Local time stamps the lines and names the files; the monotonic clock measures how long a file
// has been open, so setting the system time does not disturb that measure.
class CSystemLogClock final : public ILogClock {
 public:
  SYSTEMTIME LocalNow() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t;
  }
  int64_t MonotonicSeconds() override {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec;
  }
};

constexpr char16_t kLevelLetters[4] = {u'D', u'M', u'W', u'E'};

}  // namespace

ILogClock& SystemLogClock() {
  static CSystemLogClock clock;
  return clock;
}

// Counts local time as it reads on the clock, with no time zone applied, and LocalTimeOfSeconds
// turns it back the same way. 01:02:03 adds 3723 to the seconds of its day; a year before 1900
// gives 0.
int64_t LocalSecondsOf(const SYSTEMTIME& t) {
  if (t.wYear < 1900) return 0;
  return DaysFromCivil(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

SYSTEMTIME LocalTimeOfSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division rounds toward zero, so a negative count needs moving to the day before: -1 gives day
  // 0 and rest -1, corrected to day -1 and 86399, which is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  SYSTEMTIME t{};
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wDayOfWeek =
      static_cast<uint16_t>(DayOfWeek(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)));
  t.wHour = static_cast<uint16_t>(rest / 3600);
  t.wMinute = static_cast<uint16_t>(rest / 60 % 60);
  t.wSecond = static_cast<uint16_t>(rest % 60);
  return t;
}

// Keeps an entry on one line and in its own column: line ends and tabs become visible text, and
// other control characters two hex digits, so 0x1B becomes \x1B. A backslash already in the text
// is left as it is.
std::u16string EscapeLogText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c >= 0x20 && c != 0x7F) {
      out += c;
    } else if (c == u'\t') {
      out += u"\\t";
    } else if (c == u'\n') {
      out += u"\\n";
    } else if (c == u'\r') {
      out += u"\\r";
    } else {
      static const char16_t kHex[] = u"0123456789ABCDEF";
      out += u"\\x";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// --- Line formats ---

CLSTextLogFile::~CLSTextLogFile() { Close(); }

// On success the file is locked, regular and begins with a byte order mark; fd_ is set only then,
// so a failed open leaves the object closed.
bool CLSTextLogFile::Open(const CString& path) {
  Close();
  const std::string native = Utf16ToUtf8(path.view());
  const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
  if (fd < 0) return false;
  // Others may read the file while we write it, but not write it themselves.
  struct stat st;
  // LOCK_NB makes a file held by another writer fail at once instead of blocking the caller.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Only an empty file gets the mark; reopening the same month's file appends after its lines.
  if (st.st_size == 0) {
    static const uint8_t kBom[2] = {0xFF, 0xFE};
    if (!WriteAllToDescriptor(fd, kBom, sizeof kBom)) {
      ::close(fd);
      return false;
    }
  }
  fd_ = fd;
  return true;
}

bool CLSTextLogFile::Close() {
  if (fd_ < 0) return true;
  // EINVAL means that the file cannot be synced at all, which is not counted as a failure. The
  // descriptor is closed whatever the result.
  const bool flushed = ::fdatasync(fd_) == 0 || errno == EINVAL;
  ::close(fd_);
  fd_ = -1;
  return flushed;
}

// A time stamp has 23 characters, so four blanks follow it, and four more follow the letter.
std::u16string CLSTextLogFile::JoinLine(const std::u16string& time, char16_t letter, const std::u16string& message) {
  // The time padded to 27 characters and the letter to 5.
  return FormatWide(u"%-27s%-5c%s\n", time.c_str(), letter, message.c_str());
}

// The tabs are sure separators because EscapeLogText has already replaced those inside the
// message.
std::u16string CLSTSVLogFile::JoinLine(const std::u16string& time, char16_t letter, const std::u16string& message) {
  return time + u'\t' + letter + u'\t' + message + u'\n';
}

std::u16string CLSTextLogFile::FormatEntry(const SLSLogData& entry) {
  const SYSTEMTIME t = LocalTimeOfSeconds(entry.seconds);
  const std::u16string time = FormatWide(u"%04d/%02d/%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
                                         t.wMinute, t.wSecond, entry.milliseconds);
  // A level outside 0 to 3 is written as '?' rather than read past the table.
  const char16_t letter = entry.level >= 0 && entry.level <= 3 ? kLevelLetters[entry.level] : u'?';
  const std::u16string line = JoinLine(time, letter, entry.message);
  // Text mode: every line feed goes out as CR LF.
  std::u16string out;
  out.reserve(line.size() + 2);
  for (char16_t c : line) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

bool CLSTextLogFile::WriteEntry(const SLSLogData& entry) {
  if (fd_ < 0) return false;
  const std::u16string line = FormatEntry(entry);
  std::string bytes;
  bytes.resize(line.size() * 2);
  // Low byte first, to match the FF FE mark whatever the machine's own byte order: 0x20AC is
  // written as AC 20.
  for (size_t i = 0; i < line.size(); ++i) {
    bytes[2 * i] = static_cast<char>(line[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(line[i] >> 8);
  }
  return WriteAllToDescriptor(fd_, bytes.data(), bytes.size());
}

// --- Writers ---

CLSFileLogWriter::CLSFileLogWriter(std::unique_ptr<ILSLogFile> file, CString path)
    : path_(std::move(path)), file_(std::move(file)) {}

bool CLSFileLogWriter::Open() {
  UpdateFileName();
  return file_->Open(path_);
}

bool CLSFileLogWriter::Close() { return file_->Close(); }

bool CLSFileLogWriter::Write(const SLSLogData& entry) { return file_->WriteEntry(entry); }

CLSRollingFileLogWriter::CLSRollingFileLogWriter(std::unique_ptr<ILSLogFile> file, const CString& basePath,
                                                 ILogClock& clock)
    : CLSFileLogWriter(std::move(file), basePath), clock_(clock) {
  folder_ = FolderOfPath(basePath);
  const CString name = NameOfPath(basePath);
  const int dot = name.ReverseFind(u'.');
  // The dot must not be the first character: "OstPrintService.log" splits into "OstPrintService"
  // and ".log", while ".log" stays whole as a name without extension.
  baseName_ = dot > 0 ? name.Left(dot) : name;
  extension_ = dot > 0 ? name.Mid(dot) : CString();
}

void CLSRollingFileLogWriter::MakeFileName() { path_ = JoinPath(folder_, MakeStem(baseName_) + extension_); }

// Rolls before writing, so the entry that finds the period over goes into the new file. If the old
// file cannot be closed or the new one opened, the entry is not written and the answer is false.
bool CLSRollingFileLogWriter::Write(const SLSLogData& entry) {
  if (ShouldRoll()) {
    if (!Close()) return false;
    MakeFileName();
    entriesWritten_ = 0;
    if (!Open()) return false;
  }
  const bool written = file_->WriteEntry(entry);
  if (written) ++entriesWritten_;
  return written;
}

bool CLSPeriodRollingFileLogWriter::Open() {
  UpdateFileName();
  const bool opened = file_->Open(path_);
  openedAt_ = clock_.MonotonicSeconds();
  return opened;
}

bool CLSPeriodRollingFileLogWriter::ShouldRoll() {
  const int64_t now = clock_.MonotonicSeconds();
  // An age of exactly one period does not roll yet. Age alone decides when to roll; the calendar
  // only gives the name.
  if (now - openedAt_ <= GetPeriodSeconds()) return false;
  if (entriesWritten_ > 0) return true;
  openedAt_ = now;  // nothing written in this file yet: its period starts again
  return false;
}

// In March 2024 "OstPrintService" becomes "OstPrintService-202403". A second roll within the month
// makes the same name, and the file is then appended to.
CString CLSMonthlyRollingFileLogWriter::MakeStem(const CString& baseName) {
  const SYSTEMTIME now = clock_.LocalNow();
  CString stem;
  stem.Format(u"%s-%04d%02d", baseName.c_str(), now.wYear, now.wMonth);
  return stem;
}

// --- The log system ---

CLSLogSystem::CLSLogSystem() : clock_(&SystemLogClock()) {}

CLSLogSystem& CLSLogSystem::Instance() {
  static CLSLogSystem* system = new CLSLogSystem();  // never deleted: lines may come until the end
  return *system;
}

bool CLSLogSystem::SetWriter(std::unique_ptr<ILSLogWriter> writer) {
  std::lock_guard lock(lock_);
  // The writer thread uses writer_ without the lock, so it may be replaced only while the log is
  // closed.
  if (state_.load() != kClosed) return false;
  writer_ = std::move(writer);
  return true;
}

bool CLSLogSystem::Start() {
  std::lock_guard lock(lock_);
  if (state_.load() == kRunning) return true;
  if (!writer_ || state_.load() != kClosed || !writer_->Open()) return false;
  closing_ = false;
  pending_ = 0;
  // Stored before the thread starts; afterwards it could overwrite a kWriteFailed that the thread
  // had already set.
  state_.store(kRunning);
  thread_ = std::thread([this] { WriterThread(); });
  return true;
}

bool CLSLogSystem::Write(int level, const char16_t* format, va_list args) {
  if (state_.load() != kRunning || level < minimumLevel_.load()) return false;
  {
    // The entry is announced under the lock before it is formatted, so a Close that comes in
    // between still waits for it to be queued and written.
    std::lock_guard lock(lock_);
    if (closing_) return false;
    ++pending_;
  }
  SLSLogData entry;
  const SYSTEMTIME now = clock_.load()->LocalNow();
  entry.seconds = LocalSecondsOf(now);
  entry.milliseconds = now.wMilliseconds;
  entry.level = level;
  // Formatted on the caller's thread, so pointers among the arguments need to live only as long as
  // this call.
  entry.message = EscapeLogText(FormatWideV(format, args));
  entry.sequence = ++sequence_;
  if (entry.sequence == 0) entry.sequence = ++sequence_;  // 0 is the closing marker
  queue_.Put(std::move(entry));
  return true;
}

void CLSLogSystem::WriterThread() {
  for (;;) {
    {
      // The writer claims an entry before it takes one, so pending_ is -1 while it sleeps in Take
      // on an empty queue. A Write raises that to 0 and its entry wakes the thread; two more
      // during the writing make 2, claimed one by one.
      std::lock_guard lock(lock_);
      if (closing_ && pending_ == 0) return;
      --pending_;
    }
    SLSLogData entry = queue_.Take();
    if (entry.sequence == 0) return;
    // Later calls of Write are refused after a failure, but the thread goes on draining the queue
    // until Close ends it.
    if (!writer_->Write(entry)) state_.store(kWriteFailed);
  }
}

bool CLSLogSystem::Close() {
  if (state_.load() == kClosed) return true;
  bool wake = false;
  {
    std::lock_guard lock(lock_);
    if (closing_) return true;
    closing_ = true;
    // Below zero the writer sleeps with no entry on its way, so an empty one with sequence 0 has
    // to wake it. Otherwise it finds closing_ set with pending_ at 0 after the last entry and ends
    // by itself.
    if (pending_ < 0) {
      ++pending_;
      wake = true;
    }
  }
  if (wake) queue_.Put(SLSLogData{});
  // Joined without the lock, since the writer thread needs it to see closing_. The file is closed
  // only after the join, when nothing writes to it any more.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(lock_);
  const bool closed = writer_ ? writer_->Close() : true;
  state_.store(kClosed);
  return closed;
}

namespace {

bool WriteLevel(int level, const char16_t* format, va_list args) {
  return CLSLogSystem::Instance().Write(level, format, args);
}

}  // namespace

// True means that the line was queued, not that it has reached the file.
bool Info(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool written = WriteLevel(kLogLevelMessage, format, args);
  va_end(args);
  return written;
}

bool Error(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool written = WriteLevel(kLogLevelError, format, args);
  va_end(args);
  return written;
}

bool EnsureFolder(const CString& path, uint32_t mode) { return !path.IsEmpty() && MakeFolderPath(path, mode); }

bool OpenServiceLog(const CString& sharedFolder, ILogClock& clock) {
  const CString folder = JoinPath(sharedFolder, kLogFolderName);
  if (!EnsureFolder(folder)) return false;
  CLSLogSystem& log = CLSLogSystem::Instance();
  log.SetMinimumLevel(kLogLevelMessage);
  // The address is kept and used for each later line, so the clock must outlive the log's use.
  log.SetClock(&clock);
  auto writer = std::make_unique<CLSMonthlyRollingFileLogWriter>(std::make_unique<CLSTSVLogFile>(),
                                                                 JoinPath(folder, u"OstPrintService.log"), clock);
  if (!log.SetWriter(std::move(writer))) return false;
  return log.Start();
}

// Takes no lock on the file, so it can add a line while a running service holds it. The name is
// built the same way as the rolling writer's, and the log folder must already exist.
bool AppendToServiceLog(const CString& sharedFolder, int level, const CString& message, ILogClock& clock) {
  const SYSTEMTIME now = clock.LocalNow();
  CString name;
  name.Format(u"OstPrintService-%04d%02d.log", now.wYear, now.wMonth);
  const std::string path = Utf16ToUtf8(JoinPath(JoinPath(sharedFolder, kLogFolderName), name).view());
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  SLSLogData entry;
  entry.sequence = 1;
  entry.seconds = LocalSecondsOf(now);
  entry.milliseconds = now.wMilliseconds;
  entry.level = level;
  entry.message = EscapeLogText(message.view());
  CLSTSVLogFile format;
  const std::u16string line = format.FormatEntry(entry);
  // Mark and line go out in a single appending write, so that the running service's lines do not
  // land between them.
  std::string bytes;
  if (st.st_size == 0) bytes = "\xFF\xFE";
  for (char16_t c : line) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return written;
}

}  // namespace ost
