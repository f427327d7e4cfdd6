#include "fileaccess/frontend/QuickHeaderReaders.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "fileaccess/IFileAccess.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/PLFile.h"
#include "fileaccess/older/lib/KTADVFileAccessIF.h"
#include "fileaccess/older/lib/KtBinaryFile.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/older/lib/KtFields.h"
#include "fileaccess/older/lib/KtLegacyFile.h"
#include "fileaccess/older/lib/PplParamFile.h"

namespace ost {

namespace {

// Copies a NUL-terminated text of at most `size` bytes into the serial field.
template <size_t N>
void CopySerial(const char (&text)[N], char (&serial)[40]) {
  static_assert(N <= sizeof serial);
  std::memcpy(serial, text, N);
}

// The header values as the libraries of the KT, PL and KT-P files give them: times in eighths of
// a second, start and stop modes in the codes of those formats.
struct SKtFamilyHeader {
  int64_t firstScan, lastScan;
  SKtTime first, last;
  uint32_t familyFlags;
  int32_t timeCorrected, startMode, stopMode;
};

template <size_t N>
SOlderHeaderValues KtFamilyValues(const char (&serial)[N], const SKtFamilyHeader& h) {
  SOlderHeaderValues v{};
  CopySerial(serial, v.serial);
  v.firstScan = h.firstScan;
  v.lastScan = h.lastScan;
  v.firstScanSeconds = h.first.seconds;
  v.firstScanMilliseconds = h.first.eighths * 125;
  v.lastScanSeconds = h.last.seconds;
  v.lastScanMilliseconds = h.last.eighths * 125;
  v.familyFlags = h.familyFlags;
  v.timeCorrected = h.timeCorrected;
  v.startMode = MapKtStartMode(h.startMode);
  v.stopMode = MapKtStopMode(h.stopMode);
  return v;
}

// The older library's sources over a file already open for its detection: every read is all
// the bytes asked or a failure, as the library's own file sources answer.
class CLegacySourceOf final : public KtLegacySource {
 public:
  explicit CLegacySourceOf(const FileKindSource& file) : file_(file) {}
  uint64_t Size() const override { return file_.Size(); }
  bool ReadAt(uint64_t offset, void* out, size_t n) const override { return file_.ReadWhole(offset, out, n); }

 private:
  const FileKindSource& file_;
};

class CReadHandleOf final : public KtReadHandle {
 public:
  explicit CReadHandleOf(const FileKindSource& file) : file_(file) {}
  uint64_t Size() const override { return file_.Size(); }
  bool Seek(uint64_t offset) override {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    position_ = offset;
    return true;
  }
  bool Read(void* out, size_t n) override {
    if (!file_.ReadWhole(position_, out, n)) return false;
    position_ += n;
    return true;
  }

 private:
  const FileKindSource& file_;
  uint64_t position_ = 0;
};

}  // namespace

void FillOlderFileHeader(const SOlderHeaderValues& v, _SFAFileHeader* header) {
  ClearRecord(*header);
  // One character a byte, and never the last unit of the field: it stays the terminator.
  for (size_t i = 0; i + 1 < std::size(header->serialNumber) && i < sizeof v.serial && v.serial[i] != 0; ++i)
    header->serialNumber[i] = static_cast<unsigned char>(v.serial[i]);
  header->recordingValue = v.recordingValue;
  header->familyCode = ConvertKtFamilyFlags(v.familyFlags);
  header->recordingId = v.recordingId;
  header->timeCorrected = v.timeCorrected;
  header->linkFlag = -1;
  header->firstScan = v.firstScan;
  header->lastScan = v.lastScan;
  header->firstScanTime = {v.firstScanSeconds, v.firstScanMilliseconds, 1000};
  header->lastScanTime = {v.lastScanSeconds, v.lastScanMilliseconds, 1000};
  header->startMode = v.startMode;
  header->stopMode = v.stopMode;
}

int32_t ReadKtFileHeaderQuick(const char16_t* path, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  CFileKindSource file;
  if (!file.Open(path)) return kFaBadArgument;
  uint32_t family = 0;
  IdentifyFileFamily(file, &family);
  return ReadKtFileHeaderQuick(file, family, header);
}

int32_t ReadKtFileHeaderQuick(const FileKindSource& file, uint32_t family, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  SKtLegacyHeader kt;
  // The library answers the file's format byte, '0' or '1', when it read the header.
  const int format = KtLegacyReadFileHeaderFrom(std::make_unique<CLegacySourceOf>(file), &kt);
  if (format != '0' && format != '1') return kFaBadArgument;
  // The KT files carry no flag word of their own: detection's family code stands for it.
  FillOlderFileHeader(KtFamilyValues(kt.text1, {kt.firstScan, kt.lastScan, kt.first, kt.last, family, kt.setting,
                                                kt.startMode, kt.stopMode}),
                      header);
  return kFaOk;
}

int32_t ReadPlFileHeaderQuick(const char16_t* path, _SFAFileHeader* header) {
  return ReadPlFileHeaderQuick(path, header, DecodePlHeader);
}

int32_t ReadPlFileHeaderQuick(const char16_t* path, _SFAFileHeader* header, const PlHeaderDecoder& decoder) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  CFileKindSource file;
  if (!file.Open(path)) return MapKtFileError(kPlFileCannotOpen);
  return ReadPlFileHeaderQuick(file, header, decoder);
}

int32_t ReadPlFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header, const PlHeaderDecoder& decoder) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  // The library's header read: the first 220 bytes, all of them, then the decoder.
  uint8_t bytes[kPlHeaderSize];
  if (file.ReadAt(0, bytes, sizeof bytes) != sizeof bytes) return MapKtFileError(kPlFileReadFailure);
  if (!decoder) return MapKtFileError(kPlFileNoParser);
  SPlHeaderValues pl;
  if (const int r = decoder(std::span<const uint8_t, kPlHeaderSize>(bytes), pl); r != 0) return MapKtFileError(r);
  FillOlderFileHeader(KtFamilyValues(pl.serial, {pl.firstScan,
                                                 pl.lastScan,
                                                 {pl.firstScanSeconds, pl.firstScanEighths},
                                                 {pl.lastScanSeconds, pl.lastScanEighths},
                                                 pl.flags,
                                                 pl.timeCorrection,
                                                 pl.startMode,
                                                 pl.stopMode}),
                      header);
  return kFaOk;
}

int32_t ReadKtpFileHeaderQuick(const char16_t* path, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  CFileKindSource file;
  if (!file.Open(path)) return MapKtFileError(kKtBinCannotOpen);
  return ReadKtpFileHeaderQuick(file, header);
}

int32_t ReadKtpFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  SKtpQuickHeader ktp;
  CReadHandleOf handle(file);
  if (const int r = ReadKtpQuickHeaderFrom(handle, &ktp); r != 0) return MapKtFileError(r);
  const SKtQuickHeader& image = ktp.image;
  SOlderHeaderValues v =
      KtFamilyValues(image.identification, {image.firstDataNumber, image.header64, image.first, image.last,
                                            image.familyFlags, image.byte72, image.startMode, image.stopMode});
  v.recordingValue = image.header192;
  // The container's 32-bit time value leads the recording identifier.
  v.recordingId.data1 = ktp.valueA;
  FillOlderFileHeader(v, header);
  return kFaOk;
}

int32_t ReadKtaFileHeaderQuick(const char16_t* path, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  CFileKindSource file;
  if (!file.Open(path)) return MapKtFileError(kKtaCannotOpen);
  return ReadKtaFileHeaderQuick(file, header);
}

int32_t ReadKtaFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header) {
  if (!header) return kFaBadArgument;
  ClearRecord(*header);
  SKtaFileHeaderInfo kta;
  const KtaFileReader read = [&file](uint64_t offset, uint8_t* out, size_t n) { return file.ReadAt(offset, out, n); };
  if (const int32_t r = ReadKtaFileHeader(file.Size(), read, &kta); r != 0) return MapKtFileError(r);
  SOlderHeaderValues v{};
  CopySerial(kta.headerText, v.serial);
  v.firstScan = kta.firstSample;
  v.lastScan = kta.lastSample;
  v.firstScanSeconds = kta.startTime.seconds;
  v.firstScanMilliseconds = kta.startTime.milliseconds;
  v.lastScanSeconds = kta.lastTime.seconds;
  v.lastScanMilliseconds = kta.lastTime.milliseconds;
  v.familyFlags = kta.fileKindFlags;
  v.timeCorrected = static_cast<int32_t>(kta.valueD);
  v.startMode = MapKtaStartMode(kta.valueG);
  v.stopMode = MapKtaStopMode(kta.valueH);
  v.recordingValue = kta.valueA;
  // The 16-byte start time as the library hands it out, its integers in host order.
  std::memcpy(&v.recordingId.data1, kta.value24, 4);
  std::memcpy(&v.recordingId.data2, kta.value24 + 4, 2);
  std::memcpy(&v.recordingId.data3, kta.value24 + 6, 2);
  std::memcpy(v.recordingId.data4, kta.value24 + 8, 8);
  FillOlderFileHeader(v, header);
  return kFaOk;
}

}  // namespace ost
