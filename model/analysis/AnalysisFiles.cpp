/*
 * Prepares the texts that go to the engine, takes its result text apart, and moves both through a
 * private work folder. Rows are built up in a string by the append functions, and a writer puts
 * the bytes under a temporary name until its commit renames them. Results come back as a
 * length-limited read that is then parsed into one number per row. Learning periods and the time
 * estimate are plain calculations that touch no file.
 */
#include "model/analysis/AnalysisFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/AtomicFile.h"
#include "platform/PrivateFile.h"

namespace ost {

// Sorts a copy, then walks it once, comparing each period with its successor. For example (15,
// 30), (10, 20) and an unused entry sort to (-1, -1), (10, 20), (15, 30) and give (10, 14), (15,
// 30), (-1, -1).
LearningPeriods NormaliseLearningPeriods(std::span<const SLearningPeriod> periods) {
  LearningPeriods out{};
  const size_t n = std::min<size_t>(periods.size(), kLearningPeriodCount);
  if (n < 2) {
    if (n == 1) out[0] = periods[0];
    return out;
  }
  LearningPeriods sorted{};
  std::copy_n(periods.begin(), n, sorted.begin());
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (sorted[j].start < sorted[i].start) std::swap(sorted[i], sorted[j]);
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    SLearningPeriod& p = sorted[i];
    if (p.start == -1) continue;
    if (i + 1 < n) {
      SLearningPeriod& next = sorted[i + 1];
      // The swap carries the longer period into the next slot, where the next pass compares it
      // again, so three equal starts also leave one. The order by start is not disturbed, as both
      // starts are equal.
      if (p.start == next.start) {
        // Of two periods with one start the one that ends later goes on.
        if (p.end > next.end) std::swap(p, next);
        continue;
      }
      // The starts differ and ascend here, so next.start - 1 is never below p.start and the cut
      // cannot empty a period.
      out[k++] = {p.start, std::min(p.end, next.start - 1)};
    } else {
      out[k++] = p;
    }
  }
  return out;
}

// Interpolates between four measured corners, 2 and 50 channels by 100 and 10000 data, first along
// the data and then along the channels, and scales by the probe time. With 50 channels, 10000 data
// and a probe of 1968 ms the result is 4553.18 * 2, rounded to 9106. Inputs outside the corners
// extend the same straight lines.
int EstimateAnalysisSeconds(int channels, int64_t dataCount, int probeMs) {
  // Times measured on the reference machine, whose disk probe took 984 ms.
  constexpr double kLongest = 4553.18;
  constexpr double kFew = 3.11 / kLongest, kFewLong = 280.66 / kLongest;
  constexpr double kMany = 10.18 / kLongest, kManyLong = kLongest / kLongest;
  const double alongData = (static_cast<double>(dataCount) - 100.0) / 9900.0;
  const double few = kFew + (kFewLong - kFew) * alongData;
  const double many = kMany + (kManyLong - kMany) * alongData;
  const double share = few + (many - few) * (static_cast<double>(channels) - 2.0) / 48.0;
  const double seconds = std::floor(share * (probeMs / 984.0) * kLongest + 0.5);
  // The limits are tested while the value is still a double, because converting one that does not
  // fit an int is undefined.
  if (!(seconds > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(seconds);
}

bool IsSafeModelName(std::u16string_view name) {
  if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u'"' || c == u'\'') return false;
  return true;
}

void AppendWorkValue(std::string& text, double value) {
  // The largest double has 309 digits before the point; with a sign, the point, six decimals and
  // the two characters in front that is 319, so the buffer holds any value.
  char buffer[400];
  buffer[0] = ',';
  buffer[1] = ' ';
  // Fixed with six decimals is what "%f" writes; to_chars does it without the locale.
  const auto [end, error] = std::to_chars(buffer + 2, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (error == std::errc())
    text.append(buffer, end);
  else
    text.append(", 0.000000");
}

void AppendEvaluationHeader(std::string& text, int channels) {
  text += "Time";
  char buffer[32];
  // snprintf returns the length written, which append takes as its count. Numbering starts at 0
  // here but at 1 in the learning header.
  for (int j = 0; j < channels; ++j) text.append(buffer, std::snprintf(buffer, sizeof buffer, ",value%d", j));
  text += "\r\n";
}

void AppendLearningHeader(std::string& text, int channels) {
  text += "Time";
  char buffer[32];
  for (int j = 0; j < channels; ++j) text.append(buffer, std::snprintf(buffer, sizeof buffer, ",Tag%04d", j + 1));
  text += "\r\n";
}

void AppendWorkRow(std::string& text, std::span<const double> values) {
  text += kWorkFileTimeText;
  for (double v : values) AppendWorkValue(text, v);
  text += "\r\n";
}

namespace {

// The number at the front of a field as the C library's "%lf" would read it (blanks first, an
// optional sign); 0 when there is none.
double ReadResultNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  // from_chars takes a minus sign but not a plus, so a plus is stepped over first.
  if (i < field.size() && field[i] == '+') ++i;
  double value = 0.0;
  const auto [ptr, error] = std::from_chars(field.data() + i, field.data() + field.size(), value);
  // A number out of range also gives 0. Text after the number is ignored, which is how a CR at the
  // line's end drops out.
  return error == std::errc() ? value : 0.0;
}

}  // namespace

void ParseEvaluationResult(std::span<const uint8_t> bytes, std::span<double> values) {
  // Filled first, so rows that the text does not reach keep 0.
  std::fill(values.begin(), values.end(), 0.0);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t at = text.find('\n');  // the header line is skipped
  if (at == std::string_view::npos) return;
  ++at;
  for (size_t row = 0; row < values.size() && at < text.size(); ++row) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // Only the parsed part is cut; the next line is still found from the real line end, so a long
    // line does not shift the rows after it.
    std::string_view line = text.substr(at, std::min(end - at, kResultLineLimit));
    at = end + 1;
    const size_t comma = line.find(',');
    if (comma != std::string_view::npos) line.remove_prefix(comma + 1);
    values[row] = ReadResultNumber(line);
  }
}

uint64_t ResultFileReadLimit(int64_t rows) {
  // Allows for the header and one spare line, each with two bytes for its line end: 100 rows give
  // 102 * 258 = 26316 bytes, and a negative count is taken as 0.
  return (static_cast<uint64_t>(std::max<int64_t>(rows, 0)) + 2) * (kResultLineLimit + 2);
}

bool CAnalysisWorkFolder::Create() { return folder_.Create("ostrevan-ai-"); }

bool CWorkFileWriter::Begin(const CAnalysisWorkFolder& folder, const std::string& name) {
  // A writer can be used again; whatever an earlier, uncommitted use left is dropped first.
  Abort();
  failed_ = false;
  if (!folder.IsCreated()) return false;
  path_ = folder.PathOf(name);
  part_ = folder.PathOf(name + ".part");
  // A leftover part file would make the exclusive creation below fail.
  RemovePrivateFile(part_);
  fd_ = folder.CreateFile(name + ".part");
  if (fd_ < 0) {
    // The name is forgotten so that a later Abort does not remove a file this writer did not
    // create.
    part_.clear();
    return false;
  }
  return true;
}

bool CWorkFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  // write may take fewer bytes than asked, so the rest is offered again. A failure is remembered,
  // and Commit then refuses to rename an incomplete file.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool CWorkFileWriter::Commit() {
  if (fd_ < 0) return false;
  // Flushed, renamed and checked through the descriptor it was written through.
  const int renamed = failed_ || ::fsync(fd_) != 0 ? EIO : RenameWrittenFile(fd_, part_, path_);
  ::close(fd_);
  fd_ = -1;
  if (renamed == kReplacedByAnother) part_.clear();  // the names lead to another's file
  if (renamed != 0) {
    Abort();
    return false;
  }
  part_.clear();
  return true;
}

// Can be called repeatedly, and the destructor relies on that: after a successful Commit both the
// descriptor and the part name are cleared, so nothing is removed.
void CWorkFileWriter::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!part_.empty()) RemovePrivateFile(part_);
  part_.clear();
}

bool CAnalysisWorkFolder::WriteFile(const std::string& name, std::string_view bytes) const {
  CWorkFileWriter writer;
  return writer.Begin(*this, name) && writer.Append(bytes) && writer.Commit();
}

bool CAnalysisWorkFolder::RemoveFile(const std::string& name) const {
  if (!IsCreated()) return true;
  const std::string path = folder_.PathOf(name);
  RemovePrivateFile(path);
  struct stat st;
  // lstat looks at the name itself, so a link whose target is gone still counts as a file left.
  return ::lstat(path.c_str(), &st) != 0;
}

bool CAnalysisWorkFolder::ReadFile(const std::string& name, uint64_t limit, std::vector<uint8_t>& bytes) const {
  bytes.clear();
  if (!IsCreated()) return false;
  CRegularFileReader reader;
  if (!reader.Open(folder_.PathOf(name))) return false;
  // A file longer than the limit is cut there without an error, and an empty file is a successful
  // read of no bytes.
  bytes.resize(static_cast<size_t>(std::min(reader.Size(), limit)));
  if (!bytes.empty() && !reader.ReadAt(0, bytes)) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace ost
