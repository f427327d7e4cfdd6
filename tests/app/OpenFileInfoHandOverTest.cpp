// The open-file-info hand-over against the data-server stand-in: list and measurement mode, the
// download attributes and managers of the opened documents, the error boxes (with copy data
// refused while a measurement-mode box shows), unsafe names, and the download levels removed at
// the end of the run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/LearningModelPanelHost.h"
#include "app/frame/MainFrame.h"
#include "app/documents/OpenFileInfoHandOver.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"
#include "app/documents/ViewerDoc.h"
#include "app/views/ZrView.h"
#include "model/analysis/AnalysisFiles.h"
#include "model/analysis/DocumentAnalysis.h"
#include "platform/MessageBox.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "dataserver/MessageConversion.h"
#include "dataserver/ServerFiles.h"
#include "foundation/ByteOrder.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "tests/support/DataServerPeer.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/OpenFileInfoBuilder.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::DataServerPeer;

const char kDataSet[] = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

// Two digits make one byte, in text order and with no group swapped: "a0a1a2..." gives g[0] = 0xa0
// and g[1] = 0xa1. A short text leaves the remaining bytes zero, digits after the 32nd are
// ignored, and std::stoi throws on a pair that does not begin with a hex digit.
DSGuid GuidFromHex(const std::string& hex) {
  DSGuid g{};
  for (size_t i = 0; i < 16 && 2 * i + 1 < hex.size(); ++i)
    g[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return g;
}

std::string PeerFiles(const std::vector<std::string>& names) {
  std::string s = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    // The separator goes before an entry unless it is the first, so no comma trails. The explicit
    // std::string is what makes the first + a concatenation, since two character pointers cannot
    // be added.
    s += (i ? ", " : "") + std::string("{\"name\": ") + test::JsonString(names[i]) + ", \"size\": 300, \"seed\": " +
         std::to_string(i + 1) + ", \"sequence\": \"00000000000000000000000000000000\", \"start\": [" +
         std::to_string(1700000000 + i) + ", 1, 4], \"end\": [" + std::to_string(1700000060 + i) +
         ", 0, 1], \"data_count\": 7, \"file_id\": \"" + std::string(32, 'f') + "\"}";
  }
  return s + "]";
}

// The stand-in's files a document of the fake host is made for.
struct OpenedDoc {
  // The reader stands before the document because members are destroyed in reverse order: the
  // document goes first, while the reader it was loaded from still exists.
  std::unique_ptr<CScriptedFileAccess> reader;
  std::unique_ptr<CGDataDoc> doc;
  CString path;
};

// The application as the hand-over sees it: documents made from a scripted reader, and what
// was shown, posted and switched, in order.
struct RecordingHost : IHandOverHost {
  struct Opener : IReaderOpener {
    // Answers the reader set for the current load, whatever path is asked for. Close leaves it
    // alone because an OpenedDoc owns it; deleting it there would free it twice.
    IFileAccess* Open(const char16_t*) override { return current; }
    void Close(IFileAccess*) override {}
    IFileAccess* current = nullptr;
  };
  CGDataDoc* OpenDownloadedFile(const CString& path, bool checkOpen, bool& wasOpen) override {
    // The call is recorded before any outcome is known, so `opened` and `checks` also count calls
    // that end in nullptr. An empty `opened` therefore proves that the hand-over never asked.
    opened.push_back(path);
    checks.push_back(checkOpen);
    wasOpen = false;
    if (failOpen) return nullptr;
    // Without checkOpen a second document is made even for a path that is open already. A document
    // found here is returned as it is, with wasOpen set and nothing added to `docs`.
    if (checkOpen)
      for (OpenedDoc& d : docs)
        if (d.path == path) {
          wasOpen = true;
          return d.doc.get();
        }
    OpenedDoc d;
    d.reader = std::make_unique<CScriptedFileAccess>();
    test::SScriptedFileShape shape;
    shape.dataCount = 10;
    test::ScriptDataFile(*d.reader, shape);
    d.doc = std::make_unique<CGDataDoc>();
    d.path = path;
    // `current` is a bare pointer to this call's reader. The opener is installed just for
    // NewDocument and LoadDocument and taken out before the failure return, which destroys the
    // reader along with the rest of `d`.
    opener.current = d.reader.get();
    SetReaderOpener(&opener);
    d.doc->NewDocument();
    const bool loaded = d.doc->LoadDocument(path) == 1;
    SetReaderOpener(nullptr);
    if (!loaded) return nullptr;
    // The file is there while it opens.
    fileSeen.push_back(fs::exists(Utf16ToUtf8(path.view())));
    // Moving the OpenedDoc moves its unique_ptrs and not the objects behind them, so document
    // pointers given out earlier stay valid when the vector grows.
    docs.push_back(std::move(d));
    return docs.back().doc.get();
  }
  std::vector<CGDataDoc*> OpenDataDocs() override {
    std::vector<CGDataDoc*> out;
    for (OpenedDoc& d : docs) out.push_back(d.doc.get());
    return out;
  }
  void ActivateDocument(CGDataDoc& doc) override { events.push_back("activate"); }
  void ShowError(int code, const CString& text) override {
    // The copy-data state at the moment of the box becomes part of the event text. "error 40
    // refusing" thus shows that SetCopyDataAccepted(false) came before the box, which a check
    // after the run could not tell.
    events.push_back("error " + std::to_string(code) + (copyData ? " accepting" : " refusing"));
    texts.push_back(text);
  }
  void PostError(int code) override { events.push_back("post " + std::to_string(code)); }
  void SetCopyDataAccepted(bool accepted) override { copyData = accepted; }
  void NotifyLinkFilePanel(CGDataDoc&) override { events.push_back("link panel"); }

  Opener opener;
  std::vector<OpenedDoc> docs;
  std::vector<CString> opened;
  std::vector<bool> checks, fileSeen;
  std::vector<std::string> events;
  std::vector<CString> texts;
  bool copyData = true;
  bool failOpen = false;
};

class HandOver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { peer_ = new DataServerPeer; }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(peer_ && peer_->ok()) << "the stand-in did not start";
    ASSERT_TRUE(peer_->Clear());
    // The settings are the members of a JSON object without its braces. They are set before each
    // test because tests change them: one sets "availability" to 1, which must not reach the next.
    ASSERT_TRUE(peer_->Set("\"list_batch\": 1000000, \"info_batch\": 500, \"chunk_limit\": 1048576, "
                           "\"reply_version\": null, \"availability\": 0"));
    ASSERT_TRUE(temp_.ok());
    root_ = temp_.path() + "/DownloadFile/";
    fs::create_directories(root_);
  }

  // The header's server, ports, version, data set, source name and attribute values.
  std::vector<uint8_t> Image(const std::vector<test::OpenFileInfoEntryFields>& entries, const DSGuid& measurement = {}) {
    std::vector<uint8_t> b = test::BuildOpenFileInfo(static_cast<int32_t>(entries.size()), entries);
    const std::u16string host = u"127.0.0.1";
    for (size_t i = 0; i < host.size(); ++i) StoreLE16(b.data() + 2 * i, host[i]);
    StoreLE32(b.data() + 512, peer_->controlPort());
    StoreLE32(b.data() + 516, peer_->dataPort());
    StoreLE32(b.data() + 692, kDSVersion80);
    const DSGuid set = GuidFromHex(kDataSet);
    std::memcpy(b.data() + 696, set.data(), 16);
    const std::u16string source = u"Logger 1";
    for (size_t i = 0; i < source.size(); ++i) StoreLE16(b.data() + 712 + 2 * i, source[i]);
    std::memcpy(b.data() + 1752, measurement.data(), 16);
    StoreLE32(b.data() + 1792, 0xA1B2C3D4);
    // Bytes 1800 to 1847 get the distinct values 0x40 to 0x6F, so a value read from a wrong offset
    // shows up. The logger test later writes a time over the first 16 of them.
    for (size_t i = 0; i < 48; ++i) b[1800 + i] = static_cast<uint8_t>(0x40 + i);
    return b;
  }
  CZROpenFileInfoReader Reader(const std::vector<uint8_t>& bytes) {
    CZROpenFileInfoReader reader;
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is reported
    // here and the test still goes on with the reader.
    EXPECT_TRUE(reader.Parse(bytes));
    return reader;
  }
  // The result ends in a slash: file names are appended directly, and MadeFolders() is compared
  // with it character for character.
  std::string SetFolder() const { return root_ + Utf8ToUtf16ToUtf8(GuidToWString(GuidFromHex(kDataSet))) + "/"; }
  // There is a single conversion here, from UTF-16 to UTF-8.
  static std::string Utf8ToUtf16ToUtf8(const std::u16string& s) { return Utf16ToUtf8(s); }

  static DataServerPeer* peer_;
  // Declared before host_, so the documents that host_ still holds are destroyed before the
  // temporary folder goes.
  test::TempFolder temp_{"hand_over"};
  std::string root_;
  RecordingHost host_;
};

DataServerPeer* HandOver::peer_ = nullptr;

TEST_F(HandOver, ListModeOpensEachEntryAndKeepsAnOpenDocumentsManager) {
  ASSERT_TRUE(peer_->Files(PeerFiles({"F0.kld", "F1.kld"}), kDataSet));
  test::FakeProgressDialog dialog;
  {
    // The block sets the end of the run: the folders are removed as handOver goes out of scope,
    // and the checks after the block depend on that.
    COpenFileInfoHandOver handOver(host_, root_);
    const CZROpenFileInfoReader first = Reader(Image({{1, 0, {u"F0.kld"}}, {1, 0, {u"F1.kld"}}}));
    EXPECT_EQ(handOver.ProcessReader(first), 0);
    ASSERT_EQ(host_.docs.size(), 2u);
    EXPECT_EQ(host_.opened, (std::vector<CString>{CString(Utf8ToUtf16(SetFolder() + "F0.kld")),
                                                  CString(Utf8ToUtf16(SetFolder() + "F1.kld"))}));
    // List mode asks the host to look for an open document of the same path, where measurement
    // mode passes false.
    EXPECT_EQ(host_.checks, (std::vector<bool>{true, true}));
    for (const OpenedDoc& d : host_.docs) {
      ASSERT_NE(d.doc->GetDownloadManager(), nullptr);
      EXPECT_EQ(d.doc->GetDownloadManager()->GetDownloadKind(), kDSDownloadListed);
      const SDownloadAttributes& a = d.doc->GetDownloadAttributes();
      EXPECT_EQ(a.value1792, 0xA1B2C3D4u);
      EXPECT_EQ(a.folderId, GuidFromHex(kDataSet));
      // The 48 bytes from offset 1800 are read as three values of 16 bytes. Byte 15 of value 2 is
      // byte 2 * 16 + 15 = 47 of the run, written as 0x40 + 47 = 0x6F.
      EXPECT_EQ(a.values[2][15], 0x40 + 47);
      EXPECT_FALSE(d.doc->IsDownloadedForMeasurement(DSGuid{}));
    }
    EXPECT_TRUE(host_.events.empty());
    CGZRFileDownloadMgr* kept = host_.docs[0].doc->GetDownloadManager();
    // The same file handed over again: the open document keeps its manager.
    const CZROpenFileInfoReader again = Reader(Image({{1, 0, {u"F0.kld"}}}));
    EXPECT_EQ(handOver.ProcessReader(again), 0);
    EXPECT_EQ(host_.docs.size(), 2u);
    EXPECT_EQ(host_.docs[0].doc->GetDownloadManager(), kept);
    // Three entries in two calls used this folder, yet it is listed once.
    EXPECT_EQ(handOver.MadeFolders(), (std::vector<std::string>{SetFolder()}));
    // A listed file stays on disk while the run lasts; a measurement's local copy is deleted as
    // soon as its document is loaded.
    EXPECT_TRUE(fs::exists(SetFolder() + "F0.kld"));
    host_.docs.clear();  // the documents (and their managers) close before the run ends
  }
  // The run made the data set's level: gone at its end; the download folder stays.
  EXPECT_FALSE(fs::exists(SetFolder()));
  EXPECT_TRUE(fs::exists(root_));
}

TEST_F(HandOver, ADownloadErrorStopsTheListAndAnUnsafeNameIsRefused) {
  ASSERT_TRUE(peer_->Files(PeerFiles({"F0.kld", "F1.kld"}), kDataSet));
  test::FakeProgressDialog dialog;
  COpenFileInfoHandOver handOver(host_, root_);
  // The second entry is not on the server: error 40, and the third is not tried.
  const CZROpenFileInfoReader list = Reader(Image({{1, 0, {u"F0.kld"}}, {1, 0, {u"NotThere.kld"}}, {1, 0, {u"F1.kld"}}}));
  EXPECT_NE(handOver.ProcessReader(list), 0);
  EXPECT_EQ(host_.docs.size(), 1u);
  // In list mode the error box shows with copy data still accepted; in measurement mode the same
  // code shows with it refused.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"error 40 accepting"}));
  // A name that leaves the folder downloads and opens nothing.
  host_.events.clear();
  host_.opened.clear();
  const CZROpenFileInfoReader unsafe = Reader(Image({{1, 0, {u"../F0.kld"}}}));
  handOver.ProcessReader(unsafe);
  EXPECT_TRUE(host_.opened.empty());
  // The download manager refuses to fetch it already.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"error 40 accepting"}));
  // The set's folder followed by "../F0.kld" resolves to this path, so it is where an escaping
  // download would have landed.
  EXPECT_FALSE(fs::exists(root_ + "F0.kld"));
  // handOver ends with the test body but host_ ends with the fixture. Without this line the
  // documents and their managers would outlive the run that made them.
  host_.docs.clear();
}

TEST_F(HandOver, AFileThatDoesNotOpenPostsCode3) {
  ASSERT_TRUE(peer_->Files(PeerFiles({"F0.kld", "F1.kld"}), kDataSet));
  test::FakeProgressDialog dialog;
  COpenFileInfoHandOver handOver(host_, root_);
  host_.failOpen = true;
  // A document that does not open is no download error: the answer stays 0, the code is posted
  // instead of shown in a box, and the list still stops, so one of the two files was tried.
  EXPECT_EQ(handOver.ProcessReader(Reader(Image({{1, 0, {u"F0.kld"}}, {1, 0, {u"F1.kld"}}}))), 0);
  EXPECT_EQ(host_.opened.size(), 1u);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"post 3"}));
}

TEST_F(HandOver, NoEntriesAndNoMeasurementShow27WithAnEmptyName) {
  COpenFileInfoHandOver handOver(host_, root_);
  const std::string path = temp_.path() + "/empty.ofi";
  {
    const std::vector<uint8_t> bytes = Image({});
    // The stream closes at the end of its block, which puts all bytes on disk before
    // ProcessOpenFileInfo reads the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(handOver.ProcessOpenFileInfo(Utf8ToUtf16(path).c_str()), 0);
  EXPECT_TRUE(handOver.WasProcessed());
  EXPECT_FALSE(fs::exists(path)) << "the reader deletes the file";
  EXPECT_EQ(host_.events, (std::vector<std::string>{"error 27 refusing"}));
  // The text starts with a blank because a file name stands before it, and here that name is
  // empty.
  EXPECT_EQ(host_.texts, (std::vector<CString>{u" File is not found."}));
  // Together with "refusing" in the event, this shows that copy data was refused for the time of
  // the box and accepted again afterwards.
  EXPECT_TRUE(host_.copyData);
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_TRUE(handOver.MadeFolders().empty());
}

TEST_F(HandOver, MeasurementModeDownloadsOpensAttachesAndActivatesTheSecondTime) {
  ASSERT_TRUE(peer_->Files(PeerFiles({"L0001.kld"}), kDataSet));
  // The raw string keeps both backslashes of each pair, which JSON then reads as one. The part
  // after the last backslash, L0001.kld, is the name the local copy gets below.
  ASSERT_TRUE(peer_->Set(R"("logging_path": "D:\\Logging\\Set01\\L0001.kld", "second_value": 3)"));
  test::FakeProgressDialog dialog;
  const DSGuid measurement = GuidFromHex("0102030405060708090a0b0c0d0e0f10");
  // Another viewer's data set level is there already: kept at the end.
  fs::create_directories(SetFolder());
  const std::string measurementFolder = SetFolder() + Utf16ToUtf8(GuidToWString(measurement)) + "/";
  {
    COpenFileInfoHandOver handOver(host_, root_);
    EXPECT_EQ(handOver.ProcessReader(Reader(Image({}, measurement))), 0);
    ASSERT_EQ(host_.docs.size(), 1u);
    EXPECT_EQ(host_.opened[0], CString(Utf8ToUtf16(measurementFolder + "L0001.kld")));
    EXPECT_EQ(host_.checks, (std::vector<bool>{false}));
    // The file existed while the document loaded, and the check further down finds it gone: the
    // copy may be deleted after the load but not before.
    EXPECT_EQ(host_.fileSeen, (std::vector<bool>{true}));
    CGDataDoc& doc = *host_.docs[0].doc;
    ASSERT_NE(doc.GetDownloadManager(), nullptr);
    EXPECT_EQ(doc.GetDownloadManager()->GetDownloadKind(), kDSDownloadLogging);
    EXPECT_TRUE(doc.IsDownloadedForMeasurement(measurement));
    EXPECT_EQ(host_.events, (std::vector<std::string>{"link panel"}));
    // The local copy goes once the document has it.
    EXPECT_FALSE(fs::exists(measurementFolder + "L0001.kld"));
    // The same measurement again: its document comes forward, nothing is downloaded.
    ASSERT_TRUE(peer_->Clear());
    EXPECT_EQ(handOver.ProcessReader(Reader(Image({}, measurement))), 0);
    EXPECT_EQ(host_.docs.size(), 1u);
    EXPECT_EQ(host_.events, (std::vector<std::string>{"link panel", "activate"}));
    EXPECT_TRUE(peer_->Log().empty());
    // The data set's folder existed before the run and is therefore not listed; just the
    // measurement's level below it will be removed.
    EXPECT_EQ(handOver.MadeFolders(), (std::vector<std::string>{measurementFolder}));
    host_.docs.clear();
  }
  EXPECT_FALSE(fs::exists(measurementFolder));
  EXPECT_TRUE(fs::exists(SetFolder())) << "a level this run did not make stays";
}

TEST_F(HandOver, AMeasurementDownloadErrorShows40WithCopyDataRefused) {
  ASSERT_TRUE(peer_->Files(PeerFiles({"L0001.kld"}), kDataSet));
  ASSERT_TRUE(peer_->Set(R"("availability": 1)"));
  test::FakeProgressDialog dialog;
  COpenFileInfoHandOver handOver(host_, root_);
  // Any measurement that is not zero selects this mode when there are no entries; the value itself
  // does not matter, as the download fails first.
  EXPECT_NE(handOver.ProcessReader(Reader(Image({}, GuidFromHex("11111111111111111111111111111111")))), 0);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"error 40 refusing"}));
  EXPECT_TRUE(host_.copyData);
  EXPECT_TRUE(host_.docs.empty());
}

// The application's host passes the hand-over's calls to the main frame's ports.
TEST(HandOverHost, UsesTheApplicationsPorts) {
  struct Shell : ILinkShell {
    void PostErrorMessage(int code) override { posted.push_back(code); }
    void BringDocumentToFront(const char16_t* path) override { fronted.push_back(path); }
    // The answer is the same document for any path, so the returned pointer does not show whether
    // the document was found open. The tests below read that from wasOpen.
    CGDataDoc* OpenDocumentFile(const char16_t* path) override {
      opened.push_back(path);
      return answer;
    }
    void UpdateLinkView(CGDataDoc* doc, int direction) override { linkViews.push_back(direction); }
    std::vector<int> posted, linkViews;
    std::vector<CString> fronted, opened;
    CGDataDoc* answer = nullptr;
  } shell;
  struct Application : IDataDocApplication {
    int ShowErrorMessage(int code) override {
      shown.push_back(code);
      return 1;
    }
    int ShowErrorMessageText(int code, const CString& text) override {
      shown.push_back(code);
      texts.push_back(text);
      return 1;
    }
    std::vector<CGDataDoc*> GetOpenDataDocs() const override { return docs; }
    std::vector<int> shown;
    std::vector<CString> texts;
    std::vector<CGDataDoc*> docs;
  } application;
  SetLinkShell(&shell);
  SetDataDocApplication(&application);
  std::vector<bool> accepted;
  CApplicationHandOverHost host([&](bool a) { accepted.push_back(a); });
  CGDataDoc doc;
  doc.SetPathName(u"/d/set/F0.kld", 0);
  application.docs = {&doc};
  shell.answer = &doc;
  bool wasOpen = false;
  EXPECT_EQ(host.OpenDownloadedFile(u"/d/set/F0.kld", true, wasOpen), &doc);
  EXPECT_TRUE(wasOpen);
  // wasOpen is still true from the call before, so finding it false afterwards proves that the
  // host writes it and does not merely leave it alone.
  EXPECT_EQ(host.OpenDownloadedFile(u"/d/set/F1.kld", true, wasOpen), &doc);
  EXPECT_FALSE(wasOpen);
  EXPECT_EQ(host.OpenDownloadedFile(u"/d/set/F0.kld", false, wasOpen), &doc);
  EXPECT_FALSE(wasOpen) << "not asked";
  host.ActivateDocument(doc);
  host.ShowError(40, CString());
  host.ShowError(27, u" File is not found.");
  host.PostError(3);
  host.SetCopyDataAccepted(false);
  host.NotifyLinkFilePanel(doc);
  // All three calls reached the shell, the one for the open document included: the host notes that
  // it is open and still lets the shell answer.
  EXPECT_EQ(shell.opened.size(), 3u);
  EXPECT_EQ(shell.fronted, (std::vector<CString>{doc.GetFullPath()}));
  EXPECT_EQ(application.shown, (std::vector<int>{40, 27}));
  // Both codes were shown but one text was recorded: an error with an empty text goes through
  // ShowErrorMessage, one with a text through ShowErrorMessageText.
  EXPECT_EQ(application.texts, (std::vector<CString>{u" File is not found."}));
  EXPECT_EQ(shell.posted, (std::vector<int>{3}));
  EXPECT_EQ(accepted, (std::vector<bool>{false}));
  EXPECT_EQ(shell.linkViews, (std::vector<int>{-1}));
  // Both ports are global pointers to objects on this test's stack, so they are withdrawn before
  // those objects go.
  SetDataDocApplication(nullptr);
  SetLinkShell(nullptr);
}

// The learning engine of a run that trains nothing (the answers below end before training).
class NoTrainingEngine : public IAnalysisEngine {
 public:
  bool CreateEvaluationEngine() override { return false; }
  bool LoadEvaluationModel(const std::string&) override { return false; }
  bool EvaluateFile(const std::string&, const std::string&) override { return false; }
  void EndEvaluation(int64_t) override {}
  int GetModelTagNum(const std::string&) override { return 0; }
  bool RunTraining(const std::string&, const std::string&, int& exitCode) override {
    exitCode = 1;
    return false;
  }
};

// The running viewer's frame takes an open-file-info file that a second start of the program
// hands over; the document it opens keeps the logging program's window as its requester, and the
// logging program's answers, sent from another process over the viewer's channel, reach the
// view whose request waits for them.
class LearningHandOver : public HandOver {
 protected:
  void SetUp() override {
    HandOver::SetUp();
    ASSERT_TRUE(test::UsePinnedFonts());
    std::string why;
    channel_ = OpenChannelFolder(temp_.path(), why);
    ASSERT_FALSE(channel_.empty()) << why;
    // The test holds the instance lock and the channel as a running viewer does. A second start
    // that uses the same runtime folder then finds a viewer to hand its file to.
    ASSERT_TRUE(lock_.TryAcquire(channel_, InstanceName()));
    ASSERT_TRUE(server_.Bind(channel_, InstanceName()));
    SetDocumentAnalysisRuntime(&engine_, &work_);
    SetSystemMessageBox(&boxes_);
    // Made here and not as a plain member because root_ is empty until HandOver::SetUp has run.
    handOver_ = std::make_unique<COpenFileInfoHandOver>(appHost_, root_);
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
    frame_.SetOpenFileInfoHandler([this](const CString& path) { handOver_->ProcessOpenFileInfo(path); });
  }
  void TearDown() override {
    // The box, the engine and the work folder are members of this fixture. TearDown runs before
    // they are destroyed, so the global pointers do not outlast them.
    SetSystemMessageBox(nullptr);
    SetDocumentAnalysisRuntime(nullptr, nullptr);
  }
  // Serves the viewer's channel as the frame does while `command` runs in another process;
  // answers its output.
  std::string ServeWhile(const std::string& command) {
    // The command blocks its own thread while this one keeps serving the channel and the windows;
    // waiting for it here directly would leave the other process without an answer. `output` is
    // written by that thread and read after join(), so the flag alone needs to be atomic.
    std::atomic<bool> done{false};
    std::string output;
    std::thread other([&] {
      output = test::RunCommand(command + " 2>&1");
      done = true;
    });
    // Generous: the other process may start slowly beside a compiler or under the sanitizers.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done && std::chrono::steady_clock::now() < limit) {
      server_.ServePending([this](const SChannelMessage& m) { return DispatchViewerMessage(frame_, m); });
      // Work that a dispatched message leaves in the window queue is finished before the channel
      // is served again.
      host_.PumpUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    other.join();
    return output;
  }
  // The logging program's messages, each on a connection of its own, sent by Python; the
  // viewer's answers in order.
  std::string SendFromLogger(const std::string& messages) {
    // Each argument after the socket path is "message:wparam", in hex or decimal. "0x462:0x10002"
    // is sent as four little-endian 32-bit numbers, 0x462, 0x10002, 0, 0, and a signed 32-bit
    // answer is read back, or "none" if the connection closes early. The script stands in double
    // quotes for the shell, so it must contain no double quote, dollar sign, backtick or
    // backslash.
    const std::string script =
        "import socket,struct,sys\n"
        "out=[]\n"
        "for item in sys.argv[2:]:\n"
        "    m,w=(int(x,0) for x in item.split(':'))\n"
        "    s=socket.socket(socket.AF_UNIX); s.settimeout(120); s.connect(sys.argv[1])\n"
        "    s.sendall(struct.pack('<IIII',m,w,0,0))\n"
        "    a=b''\n"
        "    while len(a)<4:\n"
        "        c=s.recv(4-len(a))\n"
        "        if not c: break\n"
        "        a+=c\n"
        "    out.append(str(struct.unpack('<i',a)[0]) if len(a)==4 else 'none')\n"
        "    s.close()\n"
        "print(' '.join(out))\n";
    return ServeWhile("/usr/bin/python3 -c \"" + script + "\" '" + channel_ + "/" + InstanceName() + ".sock' " +
                      messages);
  }

  test::ToolBarStripScope strips_;
  // Hides the base fixture's RecordingHost of the same name: in this fixture host_ is the window
  // host, and the hand-over works through appHost_.
  HeadlessHost host_{SIZE{1280, 800}};
  NoTrainingEngine engine_;
  CAnalysisWorkFolder work_;
  RecordingMessageBox boxes_{IDOK};
  std::string channel_;
  CInstanceLock lock_;
  CChannelServer server_;
  // The download folders go after the frame and its documents.
  CApplicationHandOverHost appHost_{[this](bool accepted) { frame_.SetCopyDataAccepted(accepted); }};
  std::unique_ptr<COpenFileInfoHandOver> handOver_;
  CMainFrame frame_;
};

TEST_F(LearningHandOver, TheLoggerOfTheHandOverIsTheRequesterAndItsAnswersReachTheView) {
  const std::string data = temp_.path() + "/served.tsd";
  ASSERT_TRUE(test::WriteFile(data.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  ASSERT_TRUE(peer_->Files("[{\"name\": \"L0001.tsd\", \"content_path\": " + test::JsonString(data) +
                               ", \"sequence\": \"00000000000000000000000000000000\", \"data_count\": 3600}]",
                           kDataSet));
  test::FakeProgressDialog dialog;
  const std::string info = temp_.path() + "/handed.ofi";
  std::vector<uint8_t> image = Image({{1, 0, {u"L0001.tsd"}}});
  // The request's time: 2026-12-29 06:30:15.250, a Tuesday.
  const uint16_t time[8] = {2026, 12, 2, 29, 6, 30, 15, 250};
  // The eight words follow SYSTEMTIME's order, with the day of the week (2, counted from Sunday as
  // 0) before the day. Word 3, the day 29, lands at offset 1806.
  for (int i = 0; i < 8; ++i) StoreLE16(image.data() + 1800 + 2 * i, time[i]);
  ASSERT_TRUE(test::WriteFile(info.c_str(), image));

  // A second start with the file hands it to this viewer and ends.
  const std::string env = "XDG_RUNTIME_DIR='" + temp_.path() + "' OSTREVAN_ROOT='" + temp_.path() + "/root' DISPLAY= ";
  // The runtime folder is the one the fixture's channel was opened in, which is how the new
  // process finds this viewer. Its output is not used; the opened document is the proof.
  ServeWhile(env + "'" OSTREVAN_PROGRAM "' 'OSF=" + info + "'");
  ASSERT_EQ(frame_.DataDocuments().size(), 1u);
  CViewerDoc* doc = frame_.DataDocuments()[0];
  ASSERT_NE(doc->GetAnalysis(), nullptr);
  // The header holds 32 bits with the top bit set. Going through uintptr_t widens them with zeros,
  // so a sign-extended handle would not compare equal.
  EXPECT_EQ(doc->GetAnalysis()->GetRequesterWindow(), reinterpret_cast<HWND>(uintptr_t{0xA1B2C3D4}));
  const SYSTEMTIME& requestTime = doc->GetAnalysis()->GetAnalysisTime();
  EXPECT_EQ(requestTime.wYear, 2026);
  EXPECT_EQ(requestTime.wDay, 29);
  EXPECT_EQ(requestTime.wMilliseconds, 250);
  ILearningRequest* request = doc->GetLearningRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->GetRequesterWindow(), reinterpret_cast<HWND>(uintptr_t{0xA1B2C3D4}));
  EXPECT_FALSE(fs::exists(info)) << "the hand-over's file is read once and deleted";

  // Execute sent the request: the answer is waited for. An acknowledgement now finds no view
  // waiting for it; the answer "a group is learning" reaches the view, which shows error 44 and
  // ends the request.
  frame_.LearningModelPanel()->OnReflectRequested(*doc->GetDataDoc());
  ASSERT_EQ(request->GetState(), kLearningRequested);
  // The request is in the requested state, so the acknowledgement 0x463 is answered 0 and changes
  // nothing. The answer 0x462 that follows is taken, gives 1 and returns the request to idle.
  EXPECT_EQ(SendFromLogger("0x463:1 0x462:0x10002"), "0 1\n");
  EXPECT_EQ(request->GetState(), kLearningIdle);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  // The same error is shown directly to get its text for comparison, so the test need not repeat
  // the wording.
  GetDataDocApplication().ShowErrorMessage(kErrorGroupLearning);
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  EXPECT_EQ(boxes_.Boxes()[0].text, boxes_.Boxes()[1].text) << "error 44";

  // Once the result went, the acknowledgement ends the request; a second one finds no view.
  request->SetState(kLearningResultSent);
  // The state was set by hand because nothing is trained here. The first acknowledgement is taken
  // (1) and makes the request idle, so the second is answered 0; neither adds a box.
  EXPECT_EQ(SendFromLogger("0x463:1 0x463:1"), "1 0\n");
  EXPECT_EQ(request->GetState(), kLearningIdle);
  EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

}  // namespace
}  // namespace ost
