// The print service's log: levelled lines handed to a bounded queue and written to a UTF-16
// text file by a thread of their own, so that a slow disk delays a caller only once 200 lines
// wait.
//
// A line reads: local time "YYYY/MM/DD hh:mm:ss.mmm", tab, the level letter (D, M, W, E for
// levels 0-3), tab, the message, CR LF; the file is UTF-16LE and begins with a byte-order mark.
// Control characters in a message are written escaped ("\t", "\n", "\r", "\xHH"), so a file
// name with a tab or a line break cannot forge a line.
//
// The service's writer begins a new file 30 days after it opened the current one, at the first
// line after that; a file is named "OstPrintService-YYYYMM.log" after the month in which it was
// opened and lies in the "Log" folder of the shared data folder. A restarted service appends to
// the file of the current month.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "service/BlockingQueue.h"

namespace ost {

inline constexpr int kLogLevelDebug = 0;
inline constexpr int kLogLevelMessage = 1;
inline constexpr int kLogLevelWarning = 2;
inline constexpr int kLogLevelError = 3;
inline constexpr size_t kLogQueueCapacity = 200;
inline constexpr int64_t kLogRollPeriodSeconds = 2592000;  // 30 days

// The two clocks of the log: the local wall-clock time of an entry, and the monotonic seconds
// that decide when a file rolls over.
class ILogClock {
 public:
  virtual ~ILogClock() = default;
  virtual SYSTEMTIME LocalNow() = 0;
  virtual int64_t MonotonicSeconds() = 0;
};
ILogClock& SystemLogClock();

struct SLSLogData {
  uint32_t sequence = 0;  // from 1; 0 is the closing marker
  int64_t seconds = 0;    // the local wall-clock time as seconds since 1970 (no zone applied)
  int milliseconds = 0;
  int level = 0;
  std::u16string message;
};

// The local wall-clock time of an entry and back.
int64_t LocalSecondsOf(const SYSTEMTIME& local);
SYSTEMTIME LocalTimeOfSeconds(int64_t seconds);

// Escapes the control characters of a message.
std::u16string EscapeLogText(std::u16string_view text);

// --- Line formats ---

class ILSLogFile {
 public:
  virtual ~ILSLogFile() = default;
  virtual bool Open(const CString& path) = 0;
  virtual bool Close() = 0;
  virtual bool WriteEntry(const SLSLogData& entry) = 0;
};

// Appends UTF-16LE lines to a file that other programs may read but not write.
class CLSTextLogFile : public ILSLogFile {
 public:
  ~CLSTextLogFile() override;
  bool Open(const CString& path) override;
  bool Close() override;
  bool WriteEntry(const SLSLogData& entry) override;
  // The line of an entry, its line break as CR LF.
  virtual std::u16string FormatEntry(const SLSLogData& entry);
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

 protected:
  // Time, letter and message of a line, joined as the format wants.
  virtual std::u16string JoinLine(const std::u16string& time, char16_t letter, const std::u16string& message);

 private:
  int fd_ = -1;
};

// Time, tab, letter, tab, message.
class CLSTSVLogFile : public CLSTextLogFile {
 protected:
  std::u16string JoinLine(const std::u16string& time, char16_t letter, const std::u16string& message) override;
};

// --- Writers ---

class ILSLogWriter {
 public:
  virtual ~ILSLogWriter() = default;
  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool Write(const SLSLogData& entry) = 0;
};

class CLSFileLogWriter : public ILSLogWriter {
 public:
  CLSFileLogWriter(std::unique_ptr<ILSLogFile> file, CString path);
  bool Open() override;
  bool Close() override;
  bool Write(const SLSLogData& entry) override;
  const CString& FilePath() const { return path_; }
  ILSLogFile& File() { return *file_; }

 protected:
  virtual void UpdateFileName() {}
  CString path_;
  std::unique_ptr<ILSLogFile> file_;
};

class CLSRollingFileLogWriter : public CLSFileLogWriter {
 public:
  CLSRollingFileLogWriter(std::unique_ptr<ILSLogFile> file, const CString& basePath, ILogClock& clock);
  bool Write(const SLSLogData& entry) override;

 protected:
  void UpdateFileName() override { MakeFileName(); }
  virtual bool ShouldRoll() = 0;
  void MakeFileName();
  virtual CString MakeStem(const CString& baseName) = 0;

  ILogClock& clock_;
  CString folder_;
  CString baseName_;
  CString extension_;
  uint64_t entriesWritten_ = 0;
};

class CLSPeriodRollingFileLogWriter : public CLSRollingFileLogWriter {
 public:
  using CLSRollingFileLogWriter::CLSRollingFileLogWriter;
  bool Open() override;

 protected:
  bool ShouldRoll() override;
  virtual int64_t GetPeriodSeconds() = 0;
  int64_t openedAt_ = 0;
};

class CLSMonthlyRollingFileLogWriter : public CLSPeriodRollingFileLogWriter {
 public:
  using CLSPeriodRollingFileLogWriter::CLSPeriodRollingFileLogWriter;

 protected:
  CString MakeStem(const CString& baseName) override;
  int64_t GetPeriodSeconds() override { return kLogRollPeriodSeconds; }
};

// --- The log system ---

class CLSLogSystem {
 public:
  static CLSLogSystem& Instance();

  bool Write(int level, const char16_t* format, va_list args);
  void SetMinimumLevel(int level) { minimumLevel_.store(level); }
  // Installs a writer (deleting the previous one); refused unless the log is closed.
  bool SetWriter(std::unique_ptr<ILSLogWriter> writer);
  bool Start();
  // Writes what is queued, stops the writer thread and closes the writer.
  bool Close();
  bool IsRunning() const { return state_.load() == kRunning; }
  // The clock of the entries' times (the system's unless a test gives one).
  void SetClock(ILogClock* clock) { clock_.store(clock ? clock : &SystemLogClock()); }

 private:
  enum State : int { kRunning = 0, kWriteFailed = 1, kClosed = 2 };
  CLSLogSystem();
  void WriterThread();

  std::unique_ptr<ILSLogWriter> writer_;
  std::atomic<int> minimumLevel_{0};
  std::atomic<uint32_t> sequence_{0};
  std::atomic<int> state_{kClosed};
  std::atomic<ILogClock*> clock_;
  std::mutex lock_;  // pending count, closing flag, start and close
  int pending_ = 0;
  bool closing_ = false;
  std::thread thread_;
  CDSLinkedBlockingQueue<SLSLogData> queue_{kLogQueueCapacity};
};

// An entry of level 1 (messages) or 3 (errors), printf-style with the wide-format rules; false
// when it is filtered out or the log is not running.
bool Info(const char16_t* format, ...);
bool Error(const char16_t* format, ...);

// Makes sure a folder exists (with its parents); true when it does.
bool EnsureFolder(const CString& path, uint32_t mode = 0750);

// The service's log in `sharedFolder`/Log: level 1 and above, the monthly rolling writer on
// "OstPrintService.log" with tab-separated lines. False when the folder or the file cannot be
// made (the log then stays closed).
bool OpenServiceLog(const CString& sharedFolder, ILogClock& clock = SystemLogClock());

// Appends one line to this month's file of the service's log without taking the log's lock (a
// running service holds it): for a program refused because another service runs, whose reason
// belongs in that service's log. The line goes out in one write, so it never splits another's.
bool AppendToServiceLog(const CString& sharedFolder, int level, const CString& message,
                        ILogClock& clock = SystemLogClock());

}  // namespace ost
