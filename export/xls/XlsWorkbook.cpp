#include "export/xls/XlsWorkbook.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "export/xls/BiffRecords.h"
#include "export/xls/CompoundFile.h"
#include "foundation/ByteOrder.h"
#include "foundation/zip/ZipIo.h"
#include "platform/AtomicFile.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"

namespace ost {

using xls::kRowsPerBlock;

namespace {

constexpr int kPoolSize = 10;
constexpr int kMaxSheets = 100;
constexpr size_t kCopyChunk = 1 << 20;
constexpr size_t kLabelSize = 14;   // LABELSST and RK records with their headers
constexpr size_t kNumberSize = 18;  // NUMBER record with its header

bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT; }

// A work file of the workbook's folder, written through a buffer.
struct WorkFile {
  zip::File file;
  std::unique_ptr<zip::AppendWriter> out;

  bool create(const CPrivateFolder& folder, const std::string& name) {
    const int fd = folder.CreateFile(name);
    if (fd < 0) return false;
    file.adopt(fd);
    out = std::make_unique<zip::AppendWriter>(file);
    return true;
  }
  bool append(const void* p, size_t n) { return out && out->append(p, n); }
  int error() const { return file.lastError() ? file.lastError() : errno; }
};

struct Sheet {
  CString name;
  WorkFile records;
  bool hasCells = false;
  uint16_t firstRow = 0;  // 0-based rows of the first and the last cell
  uint16_t lastRow = 0;
};

}  // namespace

struct SXlsWorkbook {
  bool inUse = false;
  CString destination;
  CPrivateFolder folder;
  WorkFile strings;
  std::vector<std::unique_ptr<Sheet>> sheets;
  uint32_t referenceCount = 0;  // text cells written
  uint32_t uniqueCount = 0;     // distinct texts in the shared-string file
  std::unordered_map<std::u16string, uint32_t> stringIndex;

  void reset() {
    sheets.clear();
    strings = WorkFile();
    folder.Remove();
    stringIndex = {};
    destination.Empty();
    referenceCount = uniqueCount = 0;
  }
};

namespace {

std::mutex g_poolLock;
std::array<SXlsWorkbook, kPoolSize> g_pool;

bool IsOpen(const SXlsWorkbook* book) { return book && book->inUse; }

void Free(SXlsWorkbook* book) {
  book->reset();
  std::lock_guard<std::mutex> lock(g_poolLock);
  book->inUse = false;
}

// Ends a workbook for a fatal code: every work file and the folder go, the context is freed.
uint32_t Fatal(SXlsWorkbook* book, uint32_t code) {
  Free(book);
  return code;
}

// A failed write: a full disk says so, any other failure gives the operation's code.
uint32_t WriteFailure(SXlsWorkbook* book, int err, uint32_t code) {
  return Fatal(book, IsDiskFull(err) ? kXlsDiskFull : code);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The checks every cell passes: an open workbook (else kXlsNotOpen), an existing sheet, a
// row in 1-65536 that does not go back, a column in 1-256.
uint32_t CheckCell(const SXlsWorkbook* book, int sheet, int row, int column, uint32_t refusal) {
  if (!IsOpen(book)) return kXlsNotOpen;
  if (sheet < 0 || sheet >= static_cast<int>(book->sheets.size())) return refusal;
  if (row < 1 || row > kXlsMaxRows || row - 1 < book->sheets[sheet]->lastRow) return refusal;
  if (column < 1 || column > kXlsMaxColumns) return refusal;
  return kXlsDone;
}

void StoreCellHead(uint8_t* r, uint16_t id, uint16_t size, int row, int column, uint16_t xf) {
  StoreLE16(r, id);
  StoreLE16(r + 2, size);
  StoreLE16(r + 4, static_cast<uint16_t>(row - 1));
  StoreLE16(r + 6, static_cast<uint16_t>(column - 1));
  StoreLE16(r + 8, xf);
}

// Appends a finished cell record to its sheet's work file.
uint32_t AppendCell(SXlsWorkbook* book, int sheet, int row, const uint8_t* record, size_t n, uint32_t failure) {
  Sheet& s = *book->sheets[sheet];
  if (!s.records.append(record, n)) return WriteFailure(book, s.records.error(), failure);
  if (!s.hasCells) s.firstRow = static_cast<uint16_t>(row - 1);
  s.hasCells = true;
  s.lastRow = static_cast<uint16_t>(row - 1);
  return kXlsDone;
}

uint32_t PutNumberCell(SXlsWorkbook* book, int sheet, int row, int column, double value, uint16_t xf) {
  uint8_t record[kNumberSize];
  uint32_t rk;
  if (CXlsWorkbook::EncodeRk(value, rk)) {
    StoreCellHead(record, xls::kRk, 10, row, column, xf);
    StoreLE32(record + 10, rk);
    return AppendCell(book, sheet, row, record, kLabelSize, kXlsNumberWriteFailed);
  }
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  StoreCellHead(record, xls::kNumber, 14, row, column, xf);
  StoreLE64(record + 10, bits);
  return AppendCell(book, sheet, row, record, kNumberSize, kXlsNumberWriteFailed);
}

// The index of a text in the shared strings: a known text counts one more reference; a new one
// is appended to the shared-string file, the first in the SST record, each later one whole in
// a CONTINUE record of its own (so no text is ever split). False when the write failed.
bool AddSharedString(SXlsWorkbook* book, const CString& text, uint32_t& index) {
  if (auto it = book->stringIndex.find(text.str()); it != book->stringIndex.end()) {
    ++book->referenceCount;
    index = it->second;
    return true;
  }
  const uint16_t units = static_cast<uint16_t>(text.GetLength());
  ByteWriter w;
  if (book->referenceCount == 0)
    w.u16(xls::kSst).u16(static_cast<uint16_t>(2 * units + 11)).zeros(8);
  else
    w.u16(xls::kContinue).u16(static_cast<uint16_t>(2 * units + 3));
  w.u16(units).u8(0x01).utf16(text.view());
  if (!book->strings.append(w.buffer().data(), w.size())) return false;
  index = book->uniqueCount++;
  ++book->referenceCount;
  book->stringIndex.emplace(text.str(), index);
  return true;
}

// Reads the cell records of a sheet's work file in order.
class RecordReader {
 public:
  explicit RecordReader(zip::File& file) : file_(file), buffer_(kCopyChunk) {}

  // The next record, or null at the end; `failed` tells a read error or a damaged record.
  const uint8_t* next(size_t& size) {
    if (end_ - pos_ < 4 && !refill()) return nullptr;
    const uint16_t id = LoadLE16(&buffer_[pos_]);
    size = id == xls::kNumber ? kNumberSize : kLabelSize;
    if (id != xls::kNumber && id != xls::kRk && id != xls::kLabelSst) {
      failed_ = true;
      return nullptr;
    }
    if (end_ - pos_ < size && !refill()) return nullptr;
    if (end_ - pos_ < size) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* record = &buffer_[pos_];
    pos_ += size;
    return record;
  }
  bool failed() const { return failed_; }

 private:
  bool refill() {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    const int64_t n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) failed_ = true;
    if (n <= 0) {
      if (end_ != 0 && !failed_) failed_ = true;  // a record cut short
      return false;
    }
    end_ += static_cast<size_t>(n);
    return true;
  }

  zip::File& file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool failed_ = false;
};

uint16_t RecordRow(const uint8_t* r) { return LoadLE16(r + 4); }
uint16_t RecordColumn(const uint8_t* r) { return LoadLE16(r + 6); }

// Writes one worksheet substream. False when a read or write failed.
bool WriteSheet(zip::AppendWriter& out, Sheet& sheet, bool firstSheet) {
  const uint32_t first = sheet.firstRow;
  const uint32_t last = sheet.lastRow;
  const uint32_t blocks = sheet.hasCells ? (last - first + 1 + kRowsPerBlock - 1) / kRowsPerBlock : 0;
  ByteWriter head;
  size_t indexSlots = 0;
  xls::PutSheetHead(head, sheet.hasCells, first, last, blocks, indexSlots);
  const uint64_t headAt = out.position();
  if (!out.append(head.buffer().data(), head.size())) return false;

  if (sheet.hasCells) {
    if (!sheet.records.out->flush() || ::lseek(sheet.records.file.fd(), 0, SEEK_SET) != 0) return false;
    RecordReader reader(sheet.records.file);
    ByteWriter dbCellPositions;
    std::vector<uint8_t> cells;
    size_t size = 0;
    const uint8_t* pending = reader.next(size);
    for (uint32_t block = 0; block < blocks; ++block) {
      const uint32_t blockStart = first + block * kRowsPerBlock;
      const uint32_t blockEnd = blockStart + kRowsPerBlock - 1;
      std::array<uint32_t, kRowsPerBlock> rowBytes{};
      uint16_t lowColumn = 0xFFFF, highColumn = 0;
      cells.clear();
      while (pending && RecordRow(pending) <= blockEnd) {
        if (RecordRow(pending) < blockStart) return false;  // rows never go back
        rowBytes[RecordRow(pending) - blockStart] += static_cast<uint32_t>(size);
        lowColumn = std::min(lowColumn, RecordColumn(pending));
        highColumn = std::max(highColumn, RecordColumn(pending));
        cells.insert(cells.end(), pending, pending + size);
        pending = reader.next(size);
      }
      if (reader.failed()) return false;
      ByteWriter rows;
      uint16_t rowsWithCells = 0;
      for (int r = 0; r < kRowsPerBlock; ++r) {
        if (rowBytes[r] == 0) continue;
        ++rowsWithCells;
        rows.u16(xls::kRow)
            .u16(16)
            .u16(static_cast<uint16_t>(blockStart + r))
            .u16(lowColumn)
            .u16(static_cast<uint16_t>(highColumn + 1))
            .u16(xls::kRowHeight)
            .u16(0)
            .u16(0)
            .u16(0x0100)
            .u16(15);
      }
      if (!out.append(rows.buffer().data(), rows.size()) || !out.append(cells.data(), cells.size())) return false;
      dbCellPositions.u32(static_cast<uint32_t>(out.position() - xls::kSectorSize));
      ByteWriter dbCell;
      dbCell.u16(xls::kDbCell)
          .u16(static_cast<uint16_t>(4 + 2 * rowsWithCells))
          .u32(static_cast<uint32_t>(xls::kRowRecordSize * rowsWithCells + cells.size()));
      bool firstRow = true;
      uint32_t previous = 0;
      for (int r = 0; r < kRowsPerBlock; ++r) {
        if (rowBytes[r] == 0) continue;
        dbCell.u16(static_cast<uint16_t>(firstRow ? xls::kRowRecordSize * (rowsWithCells - 1) : previous));
        firstRow = false;
        previous = rowBytes[r];
      }
      if (!out.append(dbCell.buffer().data(), dbCell.size())) return false;
    }
    if (pending || reader.failed()) return false;  // records outside the sheet's rows
    if (!out.patch(headAt + indexSlots, dbCellPositions.buffer().data(), dbCellPositions.size())) return false;
  }
  ByteWriter tail;
  xls::PutSheetTail(tail, firstSheet);
  return out.append(tail.buffer().data(), tail.size());
}

// Copies the rest of a work file into the stream.
bool CopyInto(zip::AppendWriter& out, zip::File& file) {
  std::vector<uint8_t> chunk(kCopyChunk);
  for (;;) {
    const int64_t n = file.read(chunk.data(), chunk.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!out.append(chunk.data(), static_cast<size_t>(n))) return false;
  }
}

// Writes the whole compound file into `book`; false at the first failed read or write.
bool WriteCompoundFile(SXlsWorkbook* book, zip::AppendWriter& out) {
  const uint8_t zeros[xls::kSectorSize] = {};
  if (!out.append(zeros, sizeof zeros)) return false;  // the header's place

  // Workbook globals.
  std::vector<CString> names;
  for (const auto& s : book->sheets) names.push_back(s->name);
  ByteWriter globals;
  std::vector<size_t> boundSheets;
  xls::PutGlobalsHead(globals, names, boundSheets);
  if (!out.append(globals.buffer().data(), globals.size())) return false;
  if (book->uniqueCount == 0) {
    ByteWriter sst;
    sst.u16(xls::kSst).u16(8).u32(0).u32(0);
    if (!out.append(sst.buffer().data(), sst.size())) return false;
  } else {
    uint8_t counts[8];
    StoreLE32(counts, book->referenceCount);
    StoreLE32(counts + 4, book->uniqueCount);
    zip::File& strings = book->strings.file;
    if (!strings.writeAt(4, counts, sizeof counts) || ::lseek(strings.fd(), 0, SEEK_SET) != 0 ||
        !CopyInto(out, strings))
      return false;
  }
  ByteWriter tail;
  xls::PutGlobalsTail(tail);
  if (!out.append(tail.buffer().data(), tail.size())) return false;

  // The sheets, each at the stream position its BOUNDSHEET gives.
  std::vector<uint64_t> sheetStarts;
  for (size_t i = 0; i < book->sheets.size(); ++i) {
    sheetStarts.push_back(out.position() - xls::kSectorSize);
    if (!WriteSheet(out, *book->sheets[i], i == 0)) return false;
  }
  const uint64_t streamSize = out.position() - xls::kSectorSize;
  if (streamSize > 0xFFFFFFFFu) return false;  // beyond the stream's 32-bit positions

  // Zero fill to whole sectors, at least 4096 bytes; then the rest of the compound file.
  uint64_t padded = (streamSize + xls::kSectorSize - 1) / xls::kSectorSize * xls::kSectorSize;
  if (padded < xls::kMinimumStream) padded = xls::kMinimumStream;
  for (uint64_t left = padded - streamSize; left > 0;) {
    const size_t k = static_cast<size_t>(std::min<uint64_t>(left, sizeof zeros));
    if (!out.append(zeros, k)) return false;
    left -= k;
  }
  const xls::CompoundShape shape = xls::ShapeFor(padded);
  if (!xls::WriteCompoundTail(shape, streamSize,
                              [&](const uint8_t* sector) { return out.append(sector, xls::kSectorSize); }))
    return false;
  const auto header = xls::CompoundHeader(shape);
  if (!out.patch(0, header.data(), header.size())) return false;
  for (size_t i = 0; i < boundSheets.size(); ++i) {
    uint8_t position[4];
    StoreLE32(position, static_cast<uint32_t>(sheetStarts[i]));
    if (!out.patch(xls::kSectorSize + boundSheets[i], position, 4)) return false;
  }
  return out.flush();
}

// 1904-based day number of a proleptic Gregorian date (days from civil).
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return int64_t{era} * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

double DayFraction(int hour, int minute, int second) { return (hour * 3600.0 + minute * 60.0 + second) / 86400.0; }

}  // namespace

SXlsWorkbook* CXlsWorkbook::Create(const CString& destination, uint32_t* code) {
  uint32_t ignored;
  uint32_t& result = code ? *code : ignored;
  result = kXlsDone;
  if (destination.GetLength() < 5 || destination.GetLength() > 218) {
    result = kXlsBadPath;
    return nullptr;
  }
  if (!FolderExists(UserTempFolder())) {
    result = kXlsNoTempFolder;
    return nullptr;
  }
  SXlsWorkbook* book = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_poolLock);
    for (SXlsWorkbook& b : g_pool)
      if (!b.inUse) {
        book = &b;
        book->inUse = true;
        break;
      }
  }
  if (!book) {
    result = 0;
    return nullptr;
  }
  if (!book->folder.Create("ost-xls-")) {
    result = IsDiskFull(errno) ? kXlsDiskFull : kXlsCannotCreateBook;
    Free(book);
    return nullptr;
  }
  if (!book->strings.create(book->folder, "strings")) {
    result = IsDiskFull(errno) ? kXlsDiskFull : kXlsCannotCreateStrings;
    Free(book);
    return nullptr;
  }
  book->destination = destination;
  return book;
}

int CXlsWorkbook::AddSheet(SXlsWorkbook* book, const CString& name, uint32_t* code) {
  uint32_t ignored;
  uint32_t& result = code ? *code : ignored;
  result = kXlsDone;
  if (!IsOpen(book)) {
    result = kXlsNotOpen;
    return -1;
  }
  if (name.IsEmpty() || name.GetLength() > kXlsMaxSheetName) {
    result = kXlsBadSheetName;
    return -1;
  }
  if (book->sheets.size() >= kMaxSheets) {
    result = kXlsTooManySheets;
    return -1;
  }
  for (const auto& s : book->sheets)
    if (s->name == name) {  // only an exact, case-sensitive match is refused
      result = kXlsBadSheetName;
      return -1;
    }
  auto sheet = std::make_unique<Sheet>();
  sheet->name = name;
  char fileName[16];
  std::snprintf(fileName, sizeof fileName, "cells.%02d", static_cast<int>(book->sheets.size()));
  if (!sheet->records.create(book->folder, fileName)) {
    result = WriteFailure(book, errno, kXlsCannotCreateSheet);
    return -1;
  }
  book->sheets.push_back(std::move(sheet));
  return static_cast<int>(book->sheets.size()) - 1;
}

uint32_t CXlsWorkbook::WriteText(SXlsWorkbook* book, int sheet, int row, int column, const CString& text) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsTextRefused); c != kXlsDone) return c;
  if (text.IsEmpty() || text.GetLength() > kXlsMaxText) return kXlsTextRefused;
  uint32_t index;
  if (!AddSharedString(book, text, index)) return WriteFailure(book, book->strings.error(), kXlsTextWriteFailed);
  uint8_t record[kLabelSize];
  StoreCellHead(record, xls::kLabelSst, 10, row, column, xls::kTextXf);
  StoreLE32(record + 10, index);
  return AppendCell(book, sheet, row, record, kLabelSize, kXlsTextWriteFailed);
}

uint32_t CXlsWorkbook::WriteNumber(SXlsWorkbook* book, int sheet, int row, int column, double value, int decimals) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsNumberRefused); c != kXlsDone) return c;
  if (decimals < -1 || decimals > 10) return kXlsNumberRefused;
  const uint16_t xf = static_cast<uint16_t>(decimals == -1 ? 39 : 28 + decimals);
  return PutNumberCell(book, sheet, row, column, value, xf);
}

uint32_t CXlsWorkbook::WriteExpNumber(SXlsWorkbook* book, int sheet, int row, int column, double value, int decimals) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsNumberRefused); c != kXlsDone) return c;
  if (decimals < 0 || decimals > 4) return kXlsNumberRefused;
  return PutNumberCell(book, sheet, row, column, value, static_cast<uint16_t>(41 + decimals));
}

uint32_t CXlsWorkbook::WriteDate(SXlsWorkbook* book, int sheet, int row, int column, int year, int month, int day,
                                 int style) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsDateRefused); c != kXlsDone) return c;
  const int32_t days = DayNumber1904(year, month, day);
  if (days < 0 || style < 0 || style > 4) return kXlsDateRefused;
  return PutNumberCell(book, sheet, row, column, days, static_cast<uint16_t>(22 + style));
}

uint32_t CXlsWorkbook::WriteTime(SXlsWorkbook* book, int sheet, int row, int column, int hour, int minute, int second,
                                 int style) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsTimeRefused); c != kXlsDone) return c;
  if (!ValidTime(hour, minute, second) || style != 0) return kXlsTimeRefused;
  return PutNumberCell(book, sheet, row, column, DayFraction(hour, minute, second), 27);
}

uint32_t CXlsWorkbook::WriteDateTime(SXlsWorkbook* book, int sheet, int row, int column, int year, int month, int day,
                                     int hour, int minute, int second, int style) {
  if (uint32_t c = CheckCell(book, sheet, row, column, kXlsDateRefused); c != kXlsDone) return c;
  const int32_t days = DayNumber1904(year, month, day);
  if (days < 0) return kXlsDateRefused;
  if (!ValidTime(hour, minute, second)) return kXlsTimeRefused;
  if (style < 0 || style > 5) return kXlsDateRefused;
  return PutNumberCell(book, sheet, row, column, days + DayFraction(hour, minute, second),
                       static_cast<uint16_t>(22 + style));
}

uint32_t CXlsWorkbook::Close(SXlsWorkbook* book) {
  if (!IsOpen(book)) return kXlsNotOpen;
  if (book->sheets.empty()) return Fatal(book, kXlsNoSheet);
  if (!book->strings.out->flush()) return WriteFailure(book, book->strings.error(), kXlsWriteFailed);
  for (auto& s : book->sheets)
    if (!s->records.out->flush()) return WriteFailure(book, s->records.error(), kXlsWriteFailed);

  WorkFile compound;
  if (!compound.create(book->folder, "workbook.xls")) return WriteFailure(book, errno, kXlsWriteFailed);
  if (!WriteCompoundFile(book, *compound.out) || !compound.file.close())
    return WriteFailure(book, compound.error(), kXlsWriteFailed);
  const int moved = MoveFileReplacing(CString(Utf8ToUtf16(book->folder.PathOf("workbook.xls"))), book->destination);
  if (moved != 0) return Fatal(book, IsDiskFull(moved) ? kXlsDiskFull : kXlsWriteFailed);
  return Fatal(book, kXlsDone);
}

void CXlsWorkbook::Discard(SXlsWorkbook* book) {
  if (IsOpen(book)) Free(book);
}

bool CXlsWorkbook::IsFatal(uint32_t code) {
  switch (code) {
    case kXlsCannotCreateBook:
    case kXlsCannotCreateFolder:
    case kXlsCannotCreateStrings:
    case kXlsWriteFailed:
    case kXlsStringsHeaderFailed:
    case kXlsCannotCreateSheet:
    case kXlsSheetHeaderFailed:
    case kXlsTextWriteFailed:
    case kXlsNumberWriteFailed:
    case kXlsNoSheet:
    case kXlsNoDestination:
    case kXlsDiskFull: return true;
    default: return false;
  }
}

bool CXlsWorkbook::EncodeRk(double value, uint32_t& rk) {
  constexpr uint64_t kLow34 = (uint64_t{1} << 34) - 1;
  auto bitsOf = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
  };
  // Whole: no fractional bits and a magnitude of at least 1, within the RK integer's 30 bits.
  auto smallWhole = [](double v) {
    return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) >= 1 && v >= -536870912.0 && v <= 536870911.0;
  };
  auto asInteger = [](double v, uint32_t flags) {
    return (static_cast<uint32_t>(static_cast<int32_t>(v)) << 2) | flags;
  };
  const uint64_t bits = bitsOf(value);
  if ((bits & kLow34) == 0) {
    rk = static_cast<uint32_t>(bits >> 32) & ~3u;
    return true;
  }
  if (smallWhole(value)) {
    rk = asInteger(value, 2);
    return true;
  }
  // Hundredths: kept only when a reader's division by 100 gives the value back to the bit.
  const double hundredfold = value * 100;
  const uint64_t hundredBits = bitsOf(hundredfold);
  uint32_t candidate;
  double readBack;
  if ((hundredBits & kLow34) == 0) {
    candidate = (static_cast<uint32_t>(hundredBits >> 32) & ~3u) | 1;
    readBack = hundredfold / 100;
  } else if (smallWhole(hundredfold)) {
    candidate = asInteger(hundredfold, 3);
    readBack = static_cast<int32_t>(hundredfold) / 100.0;
  } else {
    return false;
  }
  if (bitsOf(readBack) != bits) return false;
  rk = candidate;
  return true;
}

int32_t CXlsWorkbook::DayNumber1904(int year, int month, int day) {
  if (year < 1904 || year > 3199 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return -1;
  return static_cast<int32_t>(DaysFromCivil(year, month, day) - DaysFromCivil(1904, 1, 1));
}

}  // namespace ost
