// The viewer: one running viewer per version and user. A second start hands its files to the
// running one and ends; the first opens its files in its main window, on the desktop when there
// is a display, else on the headless host.
//
// With OSTREVAN_HEADLESS_PNG naming a file, the viewer runs headless, writes its main window
// there as PNG when it is first idle and then closes as on a close request; the exit code is 1
// when the PNG could not be written.
#include <limits.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/AppCommands.h"
#include "app/commands/AutoPrintDialogs.h"
#include "app/startup/CommandLine.h"
#include "app/shell/ConfiguratorPrograms.h"
#include "app/frame/MainFrame.h"
#include "app/documents/OpenFileInfoHandOver.h"
#include "app/startup/ParentChannel.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"
#include "app/shell/ViewerPrintDialogs.h"
#include "app/frame/ViewerStartup.h"
#include "dialogs/ChannelSelectDialog.h"
#include "dialogs/HeaderSelectDlg.h"
#include "model/document/DocumentPorts.h"
#include "screens/DisplayHelpers.h"
#include "search/engine/LinkFileSearch.h"
#include "platform/ColorDialog.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SystemdServiceControl.h"
#include "platform/TextCodec.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkClipboard.h"
#include "platform/gtk/GtkColorDialog.h"
#include "platform/window/Clipboard.h"
#include "platform/gtk/GtkFileDialog.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkPrintDialog.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"

namespace {

using namespace ost;

CString ModuleFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return u".";
  std::string text(path, size_t(n));
  const size_t slash = text.rfind('/');
  return CString(Utf8ToUtf16(slash == std::string::npos ? text : text.substr(0, slash)));
}

CString CurrentFolder() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? CString(Utf8ToUtf16(path)) : CString(u"/");
}

void Log(const std::string& line) { std::fprintf(stderr, "Ostrevan: %s\n", line.c_str()); }

// The headless viewer's colour chooser answers OK with the colour OSTREVAN_HEADLESS_COLOR names
// as six hexadecimal digits RRGGBB, else Cancel, as a user who closes the chooser.
bool HeadlessColorAnswer(COLORREF& color) {
  const char* text = std::getenv("OSTREVAN_HEADLESS_COLOR");
  if (!text || std::strlen(text) != 6) return false;
  for (int i = 0; i < 6; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  const unsigned long rgb = std::strtoul(text, nullptr, 16);
  color = RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<CString> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(CString(Utf8ToUtf16(argv[i])));
  CKtvwCmdLineInfo info(ModuleFolder(), CurrentFolder());
  info.ParseArguments(arguments);
  const std::vector<CString> files = CollectCommandLineFiles(info, arguments);

  std::string why;
  const std::string folder = OpenChannelFolder(why);
  if (folder.empty()) Log("runs alone: " + why);
  // A start that is to write a picture runs on its own: it neither hands its files to a running
  // viewer nor takes the files of later starts, and keeps no settings.
  const char* png = std::getenv("OSTREVAN_HEADLESS_PNG");
  const bool wantsPng = png && *png;
  CInstanceLock instance;
  if (!wantsPng && !folder.empty() && !instance.TryAcquire(folder, InstanceName())) {
    HandOverToRunningViewer(folder, InstanceName(), info, files);
    PostToParentProgram(folder, info.parentWindow, kMsgSecondInstanceToParent, 0, 0);
    return 0;
  }
  // Print/convert viewers of any version take their turns.
  CInstanceLock loadFrame;
  if (info.printConvertMode && !folder.empty()) loadFrame.TryAcquire(folder, "LoadFrame", true);
  PostToParentProgram(folder, info.parentWindow, kMsgStartedToParent, 0, 1);

  const char* display = std::getenv("DISPLAY");
  const bool hasDisplay = display && *display;
  const bool headless = wantsPng || !hasDisplay || !StartGtkBackend();
  if (headless && !wantsPng && hasDisplay) {
    // An invisible viewer would take every later start's files: end instead.
    Log(std::string("cannot open the display ") + display);
    return 1;
  }
  // On the desktop the message boxes, the print dialog and the colour chooser are GTK's;
  // headless the boxes and the print dialog stay the silent ones and the colour chooser is the
  // scripted one (see HeadlessColorAnswer). The boxes come first: the language's start may
  // already show one.
  GtkMessageBox messageBox;
  GtkPrintDialog printDialog;
  GtkColorDialog colorDialog;
  COLORREF headlessColor = 0;
  const bool headlessColorOk = HeadlessColorAnswer(headlessColor);
  CScriptedColorDialog scriptedColorDialog(headlessColorOk, headlessColor);
  // The panels' copies go to the desktop's clipboard.
  GtkDesktopClipboard clipboard;
  if (!headless) {
    SetSystemMessageBox(&messageBox);
    SetSystemPrintDialog(&printDialog);
    SetSystemColorDialog(&colorDialog);
    SetSystemClipboard(&clipboard);
  } else {
    SetSystemColorDialog(&scriptedColorDialog);
  }
  struct SDialogsBack {
    ~SDialogsBack() {
      SetSystemClipboard(nullptr);
      SetSystemColorDialog(nullptr);
      SetSystemPrintDialog(nullptr);
      SetSystemMessageBox(nullptr);
    }
  } dialogsBack;
  std::unique_ptr<HeadlessHost> host;
  if (headless) {
    HeadlessHost::Options options;
    options.screen = {1280, 800};
    options.fakeClock = false;
    host = std::make_unique<HeadlessHost>(options);
  }

  // The print service is started and stopped through systemd.
  CSystemdServiceControl serviceControl;
  SetSystemServiceControl(&serviceControl);
  struct SServiceControlBack {
    ~SServiceControlBack() { SetSystemServiceControl(nullptr); }
  } serviceControlBack;
  // Every document's link-file search: Link Previous, Next and All, the link members and the
  // multi-file rows of Search Open find their files through it.
  InstallLinkFileSearch();
  struct SLinkSearchBack {
    ~SLinkSearchBack() { UninstallLinkFileSearch(); }
  } linkSearchBack;
  int exitCode = 0;
  {
    // The profile: HKEY_CURRENT_USER\Software\TARVESKO\QUMBRAX+ STANDARD\Ostrevan.
    CWinAppProfile profile(u"Ostrevan");
    profile.SetRegistryKey(u"TARVESKO");
    profile.SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
    // The start's registry changes reach the hive in one rewrite, before the message loop.
    CRegistryWriteBatch startWrites;
    CViewerStartup startup;
    startup.BeforeMainFrame(info.programFolder, info.printConvertMode != 0);
    // The configurators are looked up in the program folder.
    SetConfiguratorFolder(info.programFolder);

    // The socket outlives the frame that serves it; the hand-over's download folders go after
    // the frame and its documents.
    CChannelServer server;
    CMainFrame* framePointer = nullptr;
    CApplicationHandOverHost handOverHost([&framePointer](bool accepted) {
      if (framePointer) framePointer->SetCopyDataAccepted(accepted);
    });
    COpenFileInfoHandOver handOver(handOverHost);
    CMainFrame frame;
    framePointer = &frame;
    frame.SetOpenFileInfoHandler([&handOver](const CString& path) { handOver.ProcessOpenFileInfo(path); });
    if (!frame.Create(RECT{40, 40, 1240, 760})) {
      Log("cannot create the main window");
      return 1;
    }
    frame.UseProfile(&profile, info.printConvertMode == 0 && !wantsPng);
    startup.AttachMainFrame(frame);
    frame.SetPendingDocument(info.documentNumber, info.hostName);
    // The file dialogs on the desktop's file chooser, and the application's own commands.
    GtkOpenFileDialog openDialog;
    GtkSaveFileDialog saveDialog;
    GtkFolderDialog folderDialog;
    if (!headless) {
      SetSystemOpenFileDialog(&openDialog);
      SetSystemSaveFileDialog(&saveDialog);
      SetSystemFolderDialog(&folderDialog);
    }
    // The automatic print/convert command's password and settings dialogs.
    CViewerCommandDialogs commandDialogs([&frame] { return frame.Window(); });
    InstallPrintSettingDialog();
    InstallChannelSelectDialog();
    InstallHeaderSelectDialog();
    SAppCommandHost commandHost;
    commandHost.profile = &profile;
    commandHost.programFolder = info.programFolder;
    commandHost.writeBack = info.printConvertMode == 0;
    commandHost.openDocument = [&frame](const CString& path) { return frame.OpenDocumentFile(path, true); };
    commandHost.showError = [](int code) { return GetDataDocApplication().ShowErrorMessage(code); };
    commandHost.identity = startup.Identity();
    commandHost.dialogs = &commandDialogs;
    CAppCommands commands(commandHost);
    InstallAppCommands(frame, commands);
    if (info.parentWindow) {
      const uint64_t parent = info.parentWindow;
      frame.SetParentSender([folder, parent](uint32_t message, uint64_t wParam, uint32_t lParam) {
        PostToParentProgram(folder, parent, message, uint32_t(wParam), lParam);
      });
      frame.SetParentRequester([folder, parent](uint32_t message, std::vector<uint8_t> bytes, int32_t& answer) {
        return AskParentProgram(folder, parent, message, std::move(bytes), answer);
      });
    }
    // The logging program that handed a file over answers at its window's endpoint, as a parent
    // program does: the learning request (1120) and its result (1121) go there.
    InstallForeignCopyDataRoute(ProgramWindowRoute(folder));
    struct SForeignRouteBack {
      ~SForeignRouteBack() { InstallForeignCopyDataRoute(nullptr); }
    } foreignRouteBack;
    for (const CString& file : files) frame.OpenDocumentFile(file, info.addToRecentFiles != 0);

    // From here the running viewer takes the files of later starts.
    if (!folder.empty() && !wantsPng) {
      if (server.Bind(folder, InstanceName()))
        frame.ServeChannel(&server);
      else
        Log("cannot serve the viewer socket; later starts run alone");
    }

    startup.AfterCommandLineFiles(profile);
    if (!info.openFileInfoPath.IsEmpty()) handOver.ProcessOpenFileInfo(info.openFileInfoPath);
    commands.SetCommentPrintSettings(startup.CommentPrint());

    bool written = false;
    SetIdleHook([&](int) {
      frame.OnIdle();
      return false;
    });
    if (headless && png && *png) {
      const std::string target = png;
      SetIdleHook([&, target](int) {
        frame.OnIdle();
        if (written) return false;
        written = true;
        UpdateWindow(frame.Window());
        if (!host->WritePng(frame.Window(), target)) {
          Log("cannot write " + target);
          exitCode = 1;
        }
        PostMessage(frame.Window(), kMsgCloseViewer, 0, 0);
        return false;
      });
    }
    startWrites.Commit();
    const int loop = RunMessageLoop();
    SetIdleHook(nullptr);
    SetSystemOpenFileDialog(nullptr);
    SetSystemSaveFileDialog(nullptr);
    SetSystemFolderDialog(nullptr);
    if (exitCode == 0) exitCode = loop;
  }
  if (!headless) StopGtkBackend();
  return exitCode;
}
