#include "service/BlockingQueue.h"

namespace ost {

CDSTaskQueue::CDSTaskQueue(int workerCount) {
  for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { Work(); });
}

CDSTaskQueue::~CDSTaskQueue() { Shutdown(); }

bool CDSTaskQueue::Put(ITask* task, IAsyncTaskListener* listener) {
  if (!task || IsShuttingDown()) return false;
  queue_.Put({task, listener});
  return true;
}

bool CDSTaskQueue::IsShuttingDown() const {
  std::lock_guard lock(stateLock_);
  return shuttingDown_;
}

void CDSTaskQueue::Work() {
  for (;;) {
    auto [task, listener] = queue_.Take();
    if (!task) return;               // the end mark of Shutdown
    if (IsShuttingDown()) continue;  // queued before the shutdown: dropped
    const bool result = task->Run();
    if (listener) listener->OnTaskDone(task, result);
  }
}

void CDSTaskQueue::Shutdown() {
  {
    std::lock_guard lock(stateLock_);
    if (shuttingDown_) return;
    shuttingDown_ = true;
  }
  for (size_t i = 0; i < workers_.size(); ++i) queue_.Put({nullptr, nullptr});
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  queue_.Clear();
}

}  // namespace ost
