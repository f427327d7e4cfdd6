#include "platform/TimeChangeWatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace ost {
namespace {

int64_t WallNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string CTimeChangeWatch::SystemZoneKey() {
  std::string key;
  if (const char* tz = std::getenv("TZ")) key += std::string("TZ=") + tz;
  char target[512];
  const ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) key += "|" + std::string(target, static_cast<size_t>(n));
  struct stat st {};
  if (stat("/etc/localtime", &st) == 0) key += "|" + std::to_string(static_cast<long long>(st.st_mtime));
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) {
    key += "|" + std::to_string(local.tm_gmtoff);
    if (local.tm_zone) key += std::string("|") + local.tm_zone;
  }
  return key;
}

CTimeChangeWatch::CTimeChangeWatch() : CTimeChangeWatch(SSources{WallNowMs, SteadyNowMs, SystemZoneKey}) {}

CTimeChangeWatch::CTimeChangeWatch(SSources sources, int64_t toleranceMs)
    : sources_(std::move(sources)), toleranceMs_(toleranceMs) {}

bool CTimeChangeWatch::Poll() {
  const int64_t offset = sources_.wallMs() - sources_.steadyMs();
  std::string zone = sources_.zone();
  if (!started_) {
    started_ = true;
    offsetMs_ = offset;
    zone_ = std::move(zone);
    return false;
  }
  const int64_t moved = offset - offsetMs_;
  const bool clockSet = moved > toleranceMs_ || moved < -toleranceMs_;
  const bool zoneChanged = zone != zone_;
  // A slow drift is followed without counting as a change.
  offsetMs_ = offset;
  zone_ = std::move(zone);
  return clockSet || zoneChanged;
}

}  // namespace ost
