// Builder-made files of every reader kind load into a data document through the readers' front
// end, and the document holds what the file's own reader answers: data count, samples and
// their statuses, alarms, messages and groups. The document's samples and statuses also equal
// what the builder's description says it laid (its formula, rows, plan or scans).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/logger/LoggerTestSupport.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/StoredElements.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// The stored element bytes and the common status code that a builder laid for value t (0, or
// 1 for the maximum) of a channel (in the reader's order) at a scan.
using LaidSample = std::function<void(int channel, int64_t scan, int t, uint64_t& element, uint16_t& code)>;

struct SKindFile {
  std::string name;
  std::function<std::vector<uint8_t>()> build;
  LaidSample laid;
};

// A builder's table of rows (the value of series s at scan i): one series a channel, two for
// display data (data kind 1); these files hold no abnormal status.
LaidSample RowsLaid(const std::vector<std::vector<int32_t>>& rows, uint8_t dataKind) {
  const int perScan = dataKind == 1 ? 2 : 1;
  return [rows, perScan](int channel, int64_t scan, int t, uint64_t& element, uint16_t& code) {
    element = static_cast<uint64_t>(
        static_cast<int64_t>(rows[static_cast<size_t>(scan)][static_cast<size_t>(channel * perScan + t)]));
    code = 0;
  };
}

void PrintTo(const SKindFile& c, std::ostream* os) { *os << c.name; }

std::vector<SKindFile> KindFiles() {
  std::vector<SKindFile> files;
  test::KtLegacySpec kt = test::SampleKtLegacy(2, 1);
  kt.last64 = kt.before60 + static_cast<int32_t>(kt.rows.size());
  files.push_back({"Kt", [kt] { return test::BuildKtLegacyFile(kt); }, RowsLaid(kt.rows, kt.dataKind)});
  test::KtImageSpec pl = test::SampleKtImage('!', 1, 16);
  pl.second64 = pl.before60 + static_cast<int32_t>(pl.rows.size());
  files.push_back({"Pl", [pl] { return test::BuildKtDataImage(pl).bytes; }, RowsLaid(pl.rows, pl.dataKind)});
  test::KtpFileSpec ktp = test::SampleKtpDataFile('1', 0);
  test::KtImageSpec ktpImage = test::SampleKtpImage('1', 0);
  ktpImage.second64 = ktpImage.before60 + static_cast<int32_t>(ktpImage.rows.size());
  ktp.sections[1].body = test::BuildKtDataImage(ktpImage).bytes;
  files.push_back({"Ktp", [ktp] { return test::BuildKtpFile(ktp).bytes; }, RowsLaid(ktpImage.rows, ktpImage.dataKind)});
  const test::KtaImagePlan kta = test::SampleKtaImage(false);
  // The plan's values in channel order, one or two a channel; its one marker is the 16-bit
  // over-range value, and every other sample is normal.
  const LaidSample ktaLaid = [kta](int channel, int64_t scan, int t, uint64_t& element, uint16_t& code) {
    const std::vector<int64_t>& values = kta.samples[static_cast<size_t>(scan)].values;
    const size_t perChannel = values.size() / kta.channels.size();
    const int64_t value = values[static_cast<size_t>(channel) * perChannel + static_cast<size_t>(t)];
    element = static_cast<uint64_t>(value);
    code = (kta.channels[static_cast<size_t>(channel)].flags & 0xFF) == 2 && value == 0x7FFF ? kFaStatusPlusOver : 0;
  };
  files.push_back({"Kta", [kta] { return test::BuildKtaImage(kta).bytes; }, ktaLaid});
  for (const bool bigEndian : {true, false}) {
    for (const bool secured : {false, true}) {
      const test::NktFileSpec nkt = test::RealisticNktFile(bigEndian, secured);
      const std::vector<int> positions = test::PositionsByKey(nkt);
      const LaidSample laid = [nkt, positions](int channel, int64_t scan, int t, uint64_t& element, uint16_t& code) {
        const int position = positions[static_cast<size_t>(channel)];
        const uint16_t word = test::NktSampleStatus(position, scan, t);
        // A channel without a value width keeps its two states in the status word's sign.
        element = (nkt.channels[static_cast<size_t>(position)].format & 0xFF) == 0
                      ? ((word & 0x8000) ? 1 : 0)
                      : test::NktSampleValue(nkt.channels[static_cast<size_t>(position)], position, scan, t);
        code = test::ExpectedStatusCode(word);
      };
      files.push_back({std::string("Nkt") + (bigEndian ? "Big" : "Little") + (secured ? "Secured" : "Plain"),
                       [nkt] { return test::BuildNktFile(nkt); }, laid});
    }
  }
  const test::NlFileSpec nl = test::RealisticNlFile(false);
  // The data entry with the channel's key, its status words by the format's table.
  const LaidSample nlLaid = [nl](int channel, int64_t scan, int t, uint64_t& element, uint16_t& code) {
    const SNKTChannelKey key = nl.channels[static_cast<size_t>(channel)].key;
    const auto d = std::find_if(nl.dataChannels.begin(), nl.dataChannels.end(),
                                [&](const test::NlDataChannelSpec& e) { return e.key == key; });
    const size_t at = static_cast<size_t>(scan * nl.ValuesPerScan() + t);
    element = d->values[at];
    code = test::ExpectedNlStatusCode(d->status[at]);
  };
  files.push_back({"Nl", [nl] { return test::BuildNlFile(nl); }, nlLaid});
  const test::ZyFileSpec zy = test::SampleZyFile();
  // The scans of the segments in turn, one value a channel; the sample's markers are +OVER
  // (32767) and SKIP (-32766) of a measuring channel and -OVER (0x80018001) of a math channel,
  // and every other sample is normal.
  std::vector<test::ZyScanSpec> zyScans;
  for (const test::ZySegmentSpec& segment : zy.segments)
    zyScans.insert(zyScans.end(), segment.scans.begin(), segment.scans.end());
  const LaidSample zyLaid = [zy, zyScans](int channel, int64_t scan, int, uint64_t& element, uint16_t& code) {
    const int32_t value = zyScans[static_cast<size_t>(scan)].values[static_cast<size_t>(channel)];
    const uint16_t kind = zy.channels[static_cast<size_t>(channel)].kind;
    element = static_cast<uint64_t>(static_cast<int64_t>(value));
    code = kind == 1 && value == 32767                               ? kFaStatusPlusOver
           : kind == 1 && value == -32766                            ? kFaStatusSkip
           : kind == 2 && value == static_cast<int32_t>(0x80018001u) ? kFaStatusMinusOver
                                                                     : 0;
  };
  files.push_back({"Zy", [zy] { return test::BuildZyFile(zy, true); }, zyLaid});
  const test::FenLogFileFixture fenl = test::SampleFenLogFixture(11);
  const LaidSample fenlLaid = [fenl](int channel, int64_t scan, int, uint64_t& element, uint16_t& code) {
    const size_t record = test::kFenLogSampleRecords[channel];
    element = static_cast<uint64_t>(static_cast<int64_t>(fenl.scans[static_cast<size_t>(scan)].values[record]));
    code = test::kFenLogSampleCodes[static_cast<size_t>(channel)][static_cast<size_t>(scan)];
  };
  files.push_back({"FenLogger", [fenl] { return test::BuildFenLogFile(fenl).bytes; }, fenlLaid});
  const test::FenPlusFileFixture plus = test::SampleFenPlusFixture();
  const LaidSample plusLaid = [plus](int channel, int64_t scan, int, uint64_t& element, uint16_t& code) {
    element = static_cast<uint64_t>(
        static_cast<int64_t>(plus.scans[static_cast<size_t>(scan)].values[static_cast<size_t>(channel)]));
    code = test::kFenPlusSampleCodes[static_cast<size_t>(channel)][static_cast<size_t>(scan)];
  };
  files.push_back({"Fen32Plus", [plus] { return test::BuildFenPlusFile(plus).bytes; }, plusLaid});
  return files;
}

double Element(const uint8_t* p, int type) {
  switch (type) {
    case 2: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 8: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case 9: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case 4: {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case 5: {
      double v;
      std::memcpy(&v, p, 8);
      return v;
    }
    case 6: {
      int64_t v;
      std::memcpy(&v, p, 8);
      return static_cast<double>(v);
    }
    case 1: return *p;
    default: return *p != 0 ? 1.0 : 0.0;
  }
}

// The channel status of a common status code.
int StatusOfCode(int code) {
  static const int kMap[16] = {0, 6, 7, 8, 9, 10, 11, 12, 12, 9, 3, 0, 0, 0, 0, 0};
  return kMap[code & 0x0F];
}

// The application with its batch groups, so that batch files take the batch path.
class CBatchApplication : public IDataDocApplication {
 public:
  CBatchApplication() { SetDataDocApplication(this); }
  ~CBatchApplication() override { SetDataDocApplication(nullptr); }
  CGBatchGroupMgr* GetBatchGroupMgr() override { return &batches; }
  CGBatchGroupMgr batches;
};

class ReaderKindsLoad : public ::testing::TestWithParam<SKindFile> {
 protected:
  CBatchApplication app_;
};

TEST_P(ReaderKindsLoad, TheDocumentHoldsWhatTheReaderAnswers) {
  test::TempFolder folder("kinds");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/" + GetParam().name + ".dat";
  ASSERT_TRUE(test::WriteFile(path.c_str(), GetParam().build()));
  const std::u16string wide = Utf8ToUtf16(path);

  IFileAccess* reader = OpenFileAccess(wide.c_str());
  ASSERT_NE(reader, nullptr);
  _SFAFileHeader header{};
  _SFADeviceInfo device{};
  ASSERT_EQ(reader->GetFileHeader(&header), kFaOk);
  ASSERT_EQ(reader->GetDeviceInfo(&device), kFaOk);

  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(wide.c_str()), 1);
  ASSERT_EQ(doc.GetDataCount(), device.dataCount);
  const CGFileBlock* block = doc.GetFileBlockManager()->GetFirstBlock();

  int32_t alarms = 0;
  ASSERT_EQ(reader->GetAlarmCount(&alarms), kFaOk);
  EXPECT_EQ(block->GetAlarmCount(), alarms);
  int32_t messages = 0;
  ASSERT_EQ(reader->GetMessageCount(&messages), kFaOk);
  EXPECT_EQ(block->GetMessageCount(), messages + (reader->GetTriggerMode() != 0) + (header.linkFlag == 1 ? 2 : 0));
  int32_t groups = 0;
  ASSERT_EQ(reader->GetGroupCount(&groups), kFaOk);
  for (int g = 0; g < std::min(groups, 200); ++g) {
    _SFAGroupInfo info{};
    ASSERT_EQ(reader->GetGroupInfo(g, &info), kFaOk);
    if (info.present) {
      EXPECT_EQ(doc.GetGroupDataManager()->GetGroupName(g), CString(info.name).Left(32)) << g;
    }
  }

  // Every sample and status of every file channel, against the reader's own reads.
  const bool minMax = (header.familyCode & 0x1) == 0;
  const int k = minMax ? 2 : 1;
  const int n = device.dataCount;
  for (int c = 0; c < doc.GetSourceChannelCount(); ++c) {
    const CGKtDefaultChSetting* s = doc.GetSourceChannelSetting(c);
    if (s->HasNoData()) continue;
    const int size = test::StoredElementSize(s->GetDataType());
    if (size == 0) continue;
    std::vector<uint8_t> values(static_cast<size_t>(n) * k * size);
    std::vector<uint16_t> codes(static_cast<size_t>(n) * k);
    int32_t valuesRead = 0, codesRead = 0;
    const int32_t valuesAnswer = reader->ReadChannelValues(c, 0, n, values.data(), &valuesRead);
    ASSERT_EQ(reader->ReadStatusCodes(c, 0, n, codes.data(), &codesRead), kFaOk);
    // A channel whose values the reader does not hand out has no data.
    if (valuesAnswer == kFaNotSupported)
      valuesRead = 0;
    else
      ASSERT_EQ(valuesAnswer, kFaOk);
    // Values without any status code (the older recorders' float channels) are normal values.
    if (codesRead == 0 && valuesRead > 0) {
      std::fill(codes.begin(), codes.end(), uint16_t{0});
      codesRead = valuesRead;
    }
    // Only the samples both reads delivered are data.
    const int read = std::min(valuesRead, codesRead);
    for (int i = read; i < n; ++i) {
      int status = -1;
      s->GetRawMinAtIndex(i, status);
      ASSERT_EQ(status, 3) << c << " " << i;
    }
    for (int i = 0; i < read; ++i) {
      int status = -1;
      const double v = s->GetRawMinAtIndex(i, status);
      ASSERT_EQ(v, Element(&values[static_cast<size_t>(i) * k * size], s->GetDataType())) << c << " " << i;
      ASSERT_EQ(status, StatusOfCode(codes[static_cast<size_t>(i) * k])) << c << " " << i;
      if (minMax) {
        const double high = s->GetRawMaxAtIndex(i, status);
        ASSERT_EQ(high, Element(&values[(static_cast<size_t>(i) * k + 1) * size], s->GetDataType())) << c << " " << i;
        ASSERT_EQ(status, StatusOfCode(codes[static_cast<size_t>(i) * k + 1])) << c << " " << i;
      }
      for (int t = 0; t < k; ++t) {
        uint64_t element = 0;
        uint16_t code = 0;
        GetParam().laid(c, i, t, element, code);
        uint8_t bytes[8];
        std::memcpy(bytes, &element, sizeof bytes);
        const double held = t == 0 ? s->GetRawMinAtIndex(i, status) : s->GetRawMaxAtIndex(i, status);
        ASSERT_EQ(held, Element(bytes, s->GetDataType())) << "laid " << c << " " << i << " " << t;
        ASSERT_EQ(status, StatusOfCode(code)) << "laid " << c << " " << i << " " << t;
      }
    }
  }
  CloseFileAccess(reader);

  // Files of the families that sign in batches never enable Apply Signature unless signed in
  // batches: an NL or Zy file answers recording mode 0 and takes the batch path.
  if (GetParam().name == "Nl" || GetParam().name == "Zy") {
    ASSERT_EQ(doc.GetFileBlockManager()->GetLastBasicInfo()->GetRecordMode(), 0);
    EXPECT_EQ(app_.batches.GetChildCount(), 1);  // the batch path was taken
    EXPECT_EQ(doc.GetSignatureCommandState(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ReaderKindsLoad, ::testing::ValuesIn(KindFiles()),
                         [](const ::testing::TestParamInfo<SKindFile>& info) { return info.param.name; });

}  // namespace
}  // namespace ost
