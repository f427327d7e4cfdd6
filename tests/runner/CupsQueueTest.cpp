// A Print task on a CUPS queue through the runner program: a private scheduler takes the job, and
// its capture backend shows the document and the job's options.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Printers.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Printer.h"
#include "runner/OutputJournal.h"
#include "tests/runner/CupsServer.h"
#include "tests/runner/RunnerProgram.h"
#include "tests/support/process/ChildProcess.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(CupsQueue, APrintTaskSpoolsThePdfWithItsMediaOrientationAndColour) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(test::ToolAvailable("pdfinfo"));
  test::TempDir dir;
  const fs::path t1 = dir.path() / "T1.tsd";
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
  SAPTaskSetting record = test::PdfRecord(dir.path() / "unused");
  record.TaskType = kTaskTypePrint;
  SetFieldText(record.PrinterName, u"capq");
  const fs::path task = dir.path() / "task.apt";
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()})));
  EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task.string()), "CUPS_SERVER=" + cups.Server()), 0);

  const test::CommandResult result = test::RunPython(dir.path().string(), R"PY(
import struct, sys
print(struct.unpack_from("<Ii", open(sys.argv[1], "rb").read(), 2280 + 520))
)PY",
                                                     {task.string()});
  EXPECT_EQ(result.output, "(3, 0)\n");
  ASSERT_TRUE(cups.WaitCompleted("capq-1")) << cups.Lp("lpstat -W all -o").output;
  const std::string info = test::RunCommand("pdfinfo " + test::ShellQuote(cups.Capture("job-1.pdf").string()) +
                                            " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
                               .output;
  EXPECT_EQ(info, "1 841.89 x 595.276\n");
  const std::string options = test::ReadWholeFile(cups.Capture("job-1.options"));
  EXPECT_EQ(options.substr(0, options.find('\n')), "T1.tsd") << "the job's title is the document's";
  EXPECT_NE(options.find("media=iso_a4_210x297mm"), std::string::npos) << options;
  EXPECT_NE(options.find("orientation-requested=4"), std::string::npos) << options;
  EXPECT_NE(options.find("print-color-mode=color"), std::string::npos) << options;
}

TEST(CupsQueue, TheDestinationsLeadTheListDefaultFirstWithTheirMappedMedia) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  cupsSetServer(cups.Server().c_str());
  CCupsPrinterList list;
  const std::vector<CString> names = list.PrinterNames();
  const std::vector<int16_t> raw = list.PrinterPaperCodes(u"capq");
  const std::vector<int16_t> papers = list.PrinterPaperCodes(u"apq");
  cupsSetServer(nullptr);
  // The default queue leads although another sorts before it.
  EXPECT_EQ(names, (std::vector<CString>{u"capq", u"apq", CString(kPdfPrinterName)}));
  EXPECT_TRUE(raw.empty()) << "a raw queue names no media";
  // The postcard (jpn_hagaki_100x148mm) has no paper code: left out.
  EXPECT_EQ(papers, (std::vector<int16_t>{9, 1}));
}

// What the runner's stop does (SIGTERM): the job of the unfinished file, made at its StartDoc and
// never sent, is cancelled, not left held in the queue; the job of a file whose end was written
// stays. The queue is stopped so that a finished job waits in it, where a cancel would reach it.
TEST(CupsQueue, AStopCancelsTheJobOfTheUnfinishedFileAndKeepsTheFinishedOnes) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  ASSERT_EQ(cups.Lp("cupsdisable capq").status, 0);
  cupsSetServer(cups.Server().c_str());
  SetOutputList(CString());
  const auto startJob = [](CDC& dc, const char16_t* name) {
    DOCINFOW doc;
    doc.lpszDocName = name;
    return CreatePrinterDC(dc, u"capq", DEVMODEW{}, CString()) && dc.StartDoc(doc) > 0 && dc.StartPage() > 0 &&
           dc.EndPage() > 0;
  };

  BeginJournalFile(0);
  CDC finished;
  ASSERT_TRUE(startJob(finished, u"done.tsd"));
  ASSERT_GT(finished.EndDoc(), 0);
  EndJournalFile([] {});

  BeginJournalFile(1);
  CDC unfinished;
  ASSERT_TRUE(startJob(unfinished, u"half.tsd"));
  const std::string before = cups.Lp("lpstat -o capq").output;
  EXPECT_NE(before.find("capq-1 "), std::string::npos) << before;
  EXPECT_NE(before.find("capq-2 "), std::string::npos) << before;

  RemoveUnfinishedOutputs();
  const std::string after = cups.Lp("lpstat -o capq").output;
  // Its document ends before the server is forgotten: its cancel would find no server.
  unfinished.AbortDoc();
  cupsSetServer(nullptr);
  EXPECT_NE(after.find("capq-1 "), std::string::npos) << "the finished file's job stays: " << after;
  EXPECT_EQ(after.find("capq-2 "), std::string::npos) << "the unfinished file's job is cancelled: " << after;
  EXPECT_NE(cups.Lp("lpstat -W completed -o capq").output.find("capq-2 "), std::string::npos)
      << "a cancelled job is listed with the ended ones";
}

// A relay between the runner and the scheduler that passes every request but a job's document
// (Send-Document, the one request with a "last-document" attribute): from there on it takes that
// connection's bytes and passes nothing, so the runner is caught with its job made and its
// document on the way, and the file names the catch. It writes its port to a file when it
// listens. Arguments: scheduler host, scheduler port, port file, catch file.
constexpr const char* kDocumentHoldingRelay = R"PY(
import os, socket, sys, threading
upstream = (sys.argv[1], int(sys.argv[2]))
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
with open(sys.argv[3] + ".tmp", "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(sys.argv[3] + ".tmp", sys.argv[3])

def pump(source, target, watch):
    tail, held = b"", False
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            if watch and not held and b"last-document" in tail + data:
                held = True
                open(sys.argv[4], "w").close()
            tail = data[-32:]
            if not held:
                target.sendall(data)
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

def serve(client):
    server = socket.create_connection(upstream)
    threading.Thread(target=pump, args=(client, server, True), daemon=True).start()
    pump(server, client, False)

while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
)PY";

bool WaitForFile(const fs::path& path, test::ChildProcess& alive) {
  for (int i = 0; i < 600; ++i) {
    if (fs::exists(path)) return true;
    if (!alive.Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The runner itself, stopped by SIGTERM while its job waits for its document: the job does not
// stay held in the queue.
TEST(CupsQueue, ARunnerStoppedWhileItSendsItsJobCancelsTheJob) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  test::TempDir dir;
  const fs::path t1 = dir.path() / "T1.tsd", task = dir.path() / "task.apt";
  const fs::path portFile = dir.path() / "relay.port", caught = dir.path() / "relay.caught";
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
  SAPTaskSetting record = test::PdfRecord(dir.path() / "unused");
  record.TaskType = kTaskTypePrint;
  SetFieldText(record.PrinterName, u"capq");
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()})));

  const std::string server = cups.Server();
  test::ChildProcess relay;
  ASSERT_TRUE(relay.Start({"/usr/bin/python3", "-c", kDocumentHoldingRelay, server.substr(0, server.find(':')),
                           server.substr(server.find(':') + 1), portFile.string(), caught.string()}));
  ASSERT_TRUE(WaitForFile(portFile, relay)) << "the relay did not listen";
  const std::string through = "127.0.0.1:" + test::ReadWholeFile(portFile);

  test::ChildProcess runner;
  ASSERT_TRUE(runner.Start({RUNNER_PROGRAM_PATH, "/APC=" + task.string()},
                           [&] { setenv("CUPS_SERVER", through.c_str(), 1); }));
  ASSERT_TRUE(WaitForFile(caught, runner)) << "the runner sent no document: " << cups.Lp("lpstat -W all -o").output;
  // The runner waits 5 s for the document's answer and then cancels the job itself; on a machine
  // slow enough to pass that before the signal, the job goes all the same.
  runner.Signal(SIGTERM);
  const int code = runner.WaitFor(60000);
  EXPECT_TRUE(code == 128 + SIGTERM || code == 0) << code;
  const std::string queue = cups.Lp("lpstat -o capq").output;
  EXPECT_EQ(queue.find("capq-1 "), std::string::npos) << "the job is cancelled, not left held: " << queue;
  EXPECT_NE(cups.Lp("lpstat -W completed -o capq").output.find("capq-1 "), std::string::npos)
      << "the job was made, and ended";
}

}  // namespace
}  // namespace ost
