#include "runner/OutputJournal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Printers.h"
#include "platform/TextCodec.h"
#include "zezadurar/TaskFile.h"

namespace ost {
namespace {

struct SJournal {
  CString listPath;
  bool inFile = false;
  size_t fileIndex = 0;
  std::vector<CString> outputs;  // of the file now handled
  size_t firstQueueJob = 0;      // the first print job made for it (platform/Printers.h)
};

SJournal& Journal() {
  static SJournal* journal = new SJournal();  // never destroyed: the stop may come at exit
  return *journal;
}

}  // namespace

std::mutex& OutputJournalLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

void SetOutputList(const CString& listPath) {
  std::lock_guard lock(OutputJournalLock());
  Journal().listPath = listPath;
}

void BeginJournalFile(size_t fileIndex) {
  std::lock_guard lock(OutputJournalLock());
  SJournal& j = Journal();
  j.inFile = true;
  j.fileIndex = fileIndex;
  j.outputs.clear();
  j.firstQueueJob = QueueJobCount();
}

void NoteReservedOutput(const CString& path) {
  SJournal& j = Journal();
  if (!j.inFile) return;
  j.outputs.push_back(path);
  if (!j.listPath.IsEmpty()) AppendTaskOutput(j.listPath, j.fileIndex, path);
}

void EndJournalFile(const std::function<void()>& writeEnd) {
  std::lock_guard lock(OutputJournalLock());
  writeEnd();
  SJournal& j = Journal();
  j.inFile = false;
  j.outputs.clear();
}

namespace {

// The caller holds the lock.
int RemoveNoted() {
  SJournal& j = Journal();
  if (!j.inFile) return 0;
  int removed = 0;
  if (!j.listPath.IsEmpty()) removed = RemoveTaskOutputs(j.listPath, j.fileIndex);
  // Whatever the list could not take (it could not be written) goes by the names noted here.
  for (const CString& output : j.outputs) {
    const std::string path = Utf16ToUtf8(output.view());
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  j.outputs.clear();
  // The print jobs of the file go too: the file prints again, whole, when it runs again. After
  // the files, so that a print server slow to answer never keeps an output in place.
  CancelQueueJobsFrom(j.firstQueueJob);
  return removed;
}

}  // namespace

int RemoveUnfinishedOutputs() {
  std::lock_guard lock(OutputJournalLock());
  return RemoveNoted();
}

void StartStopWatcher() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
    // Held until the end: no new reservation, no file's end written meanwhile.
    OutputJournalLock().lock();
    RemoveNoted();
    ::_exit(128 + received);
  }).detach();
}

}  // namespace ost
