#include "zezadurar/AutoPrintSettings.h"

#include <set>

#include "foundation/lang/ErrorBox.h"
#include "foundation/lang/LangStrings.h"
#include "platform/Locale.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

// The error box of the folder collision: code 75, shown as number 3176.
constexpr int kFolderDuplicatedBoxNumber = 3176;

template <size_t N>
void WriteText(ByteWriter& w, const char16_t (&field)[N]) {
  const size_t n = WideLength(field, N);
  for (size_t i = 0; i < N; ++i) w.u16(i < n ? field[i] : 0);
}

template <size_t N>
void ReadText(ByteReader& r, char16_t (&field)[N]) {
  for (size_t i = 0; i < N; ++i) field[i] = r.u16();
}

template <size_t N>
void WriteBytes(ByteWriter& w, const uint8_t (&field)[N]) {
  w.bytes(field, N);
}

template <size_t N>
void ReadBytes(ByteReader& r, uint8_t (&field)[N]) {
  r.bytes(field, N);
}

void SerializeHeader(const SAPSettingHeader& h, ByteWriter& w) {
  w.u32(h.Version).zeros(4);
  WriteText(w, h.ProductName);
  w.u8(h.ExecuteMode).u8(h.SaveAction).zeros(6);
  w.u32(h.PasswordOn).u32(h.IntervalHours).u32(h.OutputLanguage);
  w.u8(h.ReferenceHour).u8(h.ReferenceMinute).u8(h.ReferenceSecond).zeros(1);
  w.u32(h.TaskCount).zeros(4);
}

void ParseHeader(ByteReader& r, SAPSettingHeader& h) {
  h.Version = r.u32();
  r.skip(4);
  ReadText(r, h.ProductName);
  h.ExecuteMode = r.u8();
  h.SaveAction = r.u8();
  r.skip(6);
  h.PasswordOn = r.u32();
  h.IntervalHours = r.u32();
  h.OutputLanguage = r.u32();
  h.ReferenceHour = r.u8();
  h.ReferenceMinute = r.u8();
  h.ReferenceSecond = r.u8();
  r.skip(1);
  h.TaskCount = r.u32();
  r.skip(4);
}

CString DocumentsFolder() { return CString(Utf8ToUtf16(GetPersonalFolder())); }

}  // namespace

void SerializeTaskSetting(const SAPTaskSetting& t, ByteWriter& w) {
  w.u8(t.TaskOn).u8(t.RangeAll).u8(t.Statistics).u8(t.ColorPrint).u8(t.Legend).u8(t.SerialNoPrefix);
  WriteBytes(w, t.PrintGroups);
  w.u8(t.TaskType).zeros(7);
  w.i16(t.TaskIndex).i16(t.PaperSize).i16(t.Orientation).i16(t.LineThick).i16(t.ActiveYAxisNo);
  w.i16(t.YAxisColumnNum).i16(t.PrintGraphFormat).i16(t.GraphGrid).i16(t.GraphSubGrid);
  w.i16(t.CircularSplit).i16(t.CircularSubSplit);
  w.u32(t.DeviceKinds).u32(t.FileKind).u32(t.ChannelNameKind).u32(t.YAxisZone).u32(t.LegendPosition);
  w.u32(t.GraphFontSize).u32(t.PrintTypes).u32(t.ReportKinds).u32(t.OutputFormat).u32(t.ConvertData);
  w.u32(t.ConvertGroupFrom).u32(t.ConvertGroupTo).u32(t.ConvertStep).u32(t.PageCombination);
  WriteBytes(w, t.RangeStart);
  w.zeros(1);
  WriteBytes(w, t.RangeEnd);
  w.zeros(1);
  WriteText(w, t.PrinterName);
  WriteText(w, t.ReservedText);
  WriteText(w, t.TaskName);
  WriteText(w, t.SearchFolder);
  WriteText(w, t.OutputFolder);
  WriteBytes(w, t.HeaderItems.Items);
  w.zeros(6);
  WriteText(w, t.HeaderItems.CommentText);
}

bool ParseTaskSetting(ByteReader& r, SAPTaskSetting& t) {
  if (!r.need(kTaskSettingSize)) return false;
  t.TaskOn = r.u8();
  t.RangeAll = r.u8();
  t.Statistics = r.u8();
  t.ColorPrint = r.u8();
  t.Legend = r.u8();
  t.SerialNoPrefix = r.u8();
  ReadBytes(r, t.PrintGroups);
  t.TaskType = r.u8();
  r.skip(7);
  t.TaskIndex = r.i16();
  t.PaperSize = r.i16();
  t.Orientation = r.i16();
  t.LineThick = r.i16();
  t.ActiveYAxisNo = r.i16();
  t.YAxisColumnNum = r.i16();
  t.PrintGraphFormat = r.i16();
  t.GraphGrid = r.i16();
  t.GraphSubGrid = r.i16();
  t.CircularSplit = r.i16();
  t.CircularSubSplit = r.i16();
  t.DeviceKinds = r.u32();
  t.FileKind = r.u32();
  t.ChannelNameKind = r.u32();
  t.YAxisZone = r.u32();
  t.LegendPosition = r.u32();
  t.GraphFontSize = r.u32();
  t.PrintTypes = r.u32();
  t.ReportKinds = r.u32();
  t.OutputFormat = r.u32();
  t.ConvertData = r.u32();
  t.ConvertGroupFrom = r.u32();
  t.ConvertGroupTo = r.u32();
  t.ConvertStep = r.u32();
  t.PageCombination = r.u32();
  ReadBytes(r, t.RangeStart);
  r.skip(1);
  ReadBytes(r, t.RangeEnd);
  r.skip(1);
  ReadText(r, t.PrinterName);
  ReadText(r, t.ReservedText);
  ReadText(r, t.TaskName);
  ReadText(r, t.SearchFolder);
  ReadText(r, t.OutputFolder);
  ReadBytes(r, t.HeaderItems.Items);
  r.skip(6);
  ReadText(r, t.HeaderItems.CommentText);
  return r.ok();
}

std::vector<uint8_t> SerializeSettingImage(const SAPSettingImage& image) {
  ByteWriter w;
  w.buffer().reserve(kSettingImageSize);
  SerializeHeader(image.header, w);
  for (const auto& t : image.tasks) SerializeTaskSetting(t, w);
  return w.take();
}

bool ParseSettingImage(std::span<const uint8_t> bytes, SAPSettingImage& image) {
  if (bytes.size() < kSettingImageSize) return false;
  ByteReader r(bytes.first(kSettingImageSize));
  ParseHeader(r, image.header);
  for (auto& t : image.tasks) ParseTaskSetting(r, t);
  return r.ok();
}

bool HasValidSettingFields(const SAPSettingHeader& header) {
  return header.Version == kSettingVersion && FieldText(header.ProductName) == kSettingProductName &&
         WideLength(header.ProductName, 32) < 32;
}

bool IsValidSettingImage(std::span<const uint8_t> bytes) {
  if (bytes.size() != kSettingImageSize) return false;
  SAPSettingImage image;
  return ParseSettingImage(bytes, image) && HasValidSettingFields(image.header);
}

void SetTaskSettingDefaults(SAPTaskSetting& t, int index) {
  t.TaskOn = 0;
  t.RangeAll = 1;
  t.Statistics = 0;
  t.ColorPrint = 1;
  t.Legend = 1;
  t.SerialNoPrefix = 0;
  for (auto& g : t.PrintGroups) g = 1;
  t.TaskType = kTaskTypePrint;
  t.TaskIndex = static_cast<int16_t>(index);
  t.PaperSize = 9;  // A4
  t.Orientation = 1;
  t.LineThick = 2;
  t.ActiveYAxisNo = 1;
  t.YAxisColumnNum = 1;
  t.PrintGraphFormat = 0;
  t.GraphGrid = 16;
  t.GraphSubGrid = 0;
  t.CircularSplit = 16;
  t.CircularSubSplit = 0;
  t.DeviceKinds = kDeviceKindTq | kDeviceKindKt | kDeviceKindZy;
  t.FileKind = kFileKindData;
  t.ChannelNameKind = 0;
  t.YAxisZone = 1;
  t.LegendPosition = 3;
  t.GraphFontSize = 2;
  t.PrintTypes = 1;
  t.ReportKinds = 1;
  t.OutputFormat = 0;
  t.ConvertData = 1;
  t.ConvertGroupFrom = 1;
  t.ConvertGroupTo = 60;
  t.ConvertStep = 1;
  t.PageCombination = 0;
  t.RangeStart[0] = t.RangeStart[1] = t.RangeStart[2] = 0;
  t.RangeEnd[0] = 23;
  t.RangeEnd[1] = 59;
  t.RangeEnd[2] = 59;
  SetFieldText(t.PrinterName, u"");
  SetFieldText(t.ReservedText, u"");
  CString name;
  name.Format(u"Task%03d", index + 1);
  SetFieldText(t.TaskName, name.view());
  const CString documents = DocumentsFolder();
  if (!documents.IsEmpty()) {
    SetFieldText(t.SearchFolder, documents.view());
    SetFieldText(t.OutputFolder, documents.view());
  }
  for (int i = 0; i < kHeaderItemFlagCount; ++i) t.HeaderItems.Items[i] = i <= 22 ? 1 : 0;
}

void SetDefaultSettingImage(SAPSettingImage& image) {
  image = SAPSettingImage{};
  SAPSettingHeader& h = image.header;
  h.Version = kSettingVersion;
  SetFieldText(h.ProductName, kSettingProductName);
  h.ExecuteMode = kExecuteAuto;
  h.SaveAction = kSaveActionOff;
  h.PasswordOn = 0;
  h.IntervalHours = 1;
  h.OutputLanguage = GetSystemDefaultLangID();
  h.ReferenceHour = h.ReferenceMinute = h.ReferenceSecond = 0;
  h.TaskCount = kTaskSettingCount;
  for (int i = 0; i < kTaskSettingCount; ++i) SetTaskSettingDefaults(image.tasks[i], i);
}

void SetDefaultsOfDisabledTasks(SAPSettingImage& image) {
  for (int i = 0; i < kTaskSettingCount; ++i)
    if (image.tasks[i].TaskOn == 0) SetTaskSettingDefaults(image.tasks[i], i);
}

int CountEnabledTasks(const SAPSettingImage& image) {
  const uint32_t count = image.header.TaskCount < kTaskSettingCount ? image.header.TaskCount : kTaskSettingCount;
  int enabled = 0;
  for (uint32_t i = 0; i < count; ++i) enabled += image.tasks[i].TaskOn != 0;
  return enabled;
}

bool CheckFolderDuplicates(const SAPSettingImage& image, CString* message, bool show) {
  std::set<int> colliding;
  for (int i = 0; i < kTaskSettingCount; ++i) {
    if (!image.tasks[i].TaskOn) continue;
    const CString search = NormalizeFolderPath(FieldText(image.tasks[i].SearchFolder));
    for (int j = 0; j < kTaskSettingCount; ++j) {
      if (!image.tasks[j].TaskOn) continue;
      if (search == NormalizeFolderPath(FieldText(image.tasks[j].OutputFolder))) {
        colliding.insert(i);
        colliding.insert(j);
      }
    }
  }
  if (colliding.empty()) return false;
  CString text = LoadLangString(IDS_AP_FOLDER_DUPLICATED);
  text += u"\n\nTask No. :\n";
  CString numbers;
  for (int index : colliding) numbers.AppendFormat(u"%03d,", index + 1);
  // The comma after the last number goes only from a list of several; a task listed alone keeps it.
  text += colliding.size() > 1 ? numbers.Left(numbers.GetLength() - 1) : numbers;
  if (message) *message = text;
  if (show) ShowCodeMessageBox(nullptr, kFolderDuplicatedBoxNumber, kStyleError, text, MB_OK | MB_ICONERROR);
  return true;
}

}  // namespace ost
