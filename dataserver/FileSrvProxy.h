// CGZRFileSrvProxy: the client of one data set on one data server.
//
// Two TCP connections: the control connection carries the login, a keep-alive every 30 s and the
// goodbye; the data connection, attached to the logged-in session and opened on the data set,
// carries every request that lists, describes, downloads or uploads files. Downloads are
// written chunk by chunk (at most 1 MiB each) into local copies in the caller's download folder.
//
//   made --OpenSession--> session open (logged in, keep-alive timer running)
//        --Connect-----> connected (data connection attached and opened; IsConnected)
//        --Disconnect--> session open --CloseSession--> made
//
// Every data request is preceded by a keep-alive on the control connection and is not sent when
// that fails. A failed exchange on either connection clears the connected flag and closes that
// connection (the stream is out of step), so every later data request answers -999 without
// sending anything until the data connection is made again (Disconnect and Connect, or
// Reconnect). Nothing is retried.
//
// Results: 0 for success, the mapped server result (MapServerResult) for a server's error,
// -999 for a failed exchange, a connection that is not usable, a host that does not resolve or
// a reply that does not read, and -19 when Connect cannot set up its socket.
//
// Names that become local file names (a listing's names, a named download with its suffix, the
// name in a logging file's server path and record) must be plain names: others are refused
// with -999 before anything is created. So is a size the server announces (the size answer of a
// named download, a file's information record) that the download folder has no room for, and,
// for a named download, which brings a settings file, one above what a settings file can hold:
// no chunk is asked for and no copy is made. A transfer that goes wrong (a chunk that does not begin
// where it was asked or reaches past the asked range, a local write that fails) fails with -999
// and deletes the partial copy, so a copy left in the folder is whole.
//
// Everything runs on the UI thread; the keep-alive timer is a window-less timer of that thread,
// so it never interleaves with a transfer. The progress state is shared with the progress
// dialog's thread: the position under the main frame lock, the flags under the holder's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/ConnectParams.h"
#include "dataserver/Exchange.h"
#include "dataserver/FileInfo.h"
#include "dataserver/ServerFiles.h"
#include "foundation/Progress.h"
#include "foundation/Timers.h"
#include "platform/TcpClient.h"

namespace ost {

inline constexpr int kDSKeepAliveIntervalMs = 30000;
// TCP keep-alive probes of both connections: after 30 s of silence, then every second.
inline constexpr uint32_t kDSTcpKeepAliveIdleMs = 30000;
inline constexpr uint32_t kDSTcpKeepAliveIntervalMs = 1000;
// The most files one listing may add, and the most file objects of one information batch.
inline constexpr size_t kDSMaxListedFiles = 1000000;
inline constexpr size_t kDSInfoBatch = 500;

class CGZRFileSrvProxy : public ITimerListener, public CProgressHolderBase {
 public:
  explicit CGZRFileSrvProxy(const SFileSrvConnectParams& params);
  // Waits until no progress dialog polls the proxy, then closes both connections as
  // Disconnect and CloseSession do.
  ~CGZRFileSrvProxy() override;

  // The keep-alive timer sends a keep-alive; the data timer does nothing.
  void OnTimer(CListenerTimer* timer, uint32_t timerId) override;

  // ---- Session and connections
  virtual int Connect();
  // Closes the data set and says goodbye on the data connection (while it is usable), then
  // closes it. Answers 0.
  virtual int Disconnect();
  // Connects the control connection and logs in; on success keeps the session number and starts
  // the keep-alive timer.
  virtual int OpenSession();
  // Says goodbye on the control connection and closes it; -999 when it is not open.
  virtual int CloseSession();
  virtual int Attach(uint32_t sessionNumber);
  virtual bool IsConnected() const { return connected_; }
  // Rebuilds both connections unless connected; true when connected afterwards.
  virtual bool Reconnect();

  // A keep-alive on the control connection, sent only while connected; false (and no longer
  // connected) when it fails.
  bool KeepAlive();
  int OpenDataSet();
  int CloseDataSet();

  // ---- Files
  // Lists the data set's files into `list` (one new file object per name, after those it
  // holds), following continuations.
  int ListFiles(CGZRFileSrvDataFileList& list);
  // Fetches the information of up to 500 files (in list order) and stores each record in the
  // file of its name, following continuations.
  int GetFileInfos(std::span<CGZRFileSrvDataFile* const> files);
  // Downloads the file `name` followed by `suffix` into `folder`: its size, then its chunks. A
  // file of size 0 gives 0 and no local copy.
  int DownloadFileByName(const std::u16string& folder, std::u16string_view name, std::u16string_view suffix = {});
  // Downloads a listed file into its local copy; 0 at once when the copy is already complete.
  // The completed copy is registered with the file's registry.
  int ReadListedFile(CGZRFileSrvDataFile& file);
  // Asks where a file that the server is recording lies. When it is available (availability
  // 0), the file's server folder and name are taken from the answer.
  int LocateLoggingFile(CGZRFileSrvDataFile& file, uint32_t& availability, int64_t& secondValue);
  // The information of a file being recorded; on a failure its local copy is deleted.
  int GetLoggingFileInfo(CGZRFileSrvDataFile& file);
  // Downloads a file being recorded; with progress, shows the progress dialog for the proxy.
  int ReadLoggingFile(CGZRFileSrvDataFile& file, bool showProgress);
  // ReadLoggingFile without progress for a file with logging identifiers, else ReadListedFile.
  int ReadServerFile(CGZRFileSrvDataFile& file);
  // Sends a local file (by its name) to the server in chunks of at most 1 MiB; -999 when it
  // cannot be read whole or is empty.
  int UploadFile(const std::u16string& localPath);

  // ---- Progress (the dialog's side)
  void GetProgressRange(double& minimum, double& maximum) override;
  // The position, truncated to a whole number.
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;  // "Wait"
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;
  int CanCancel() override { return 0; }  // a transfer cannot be cancelled

  // ---- Progress (the operation's side)
  // Sets the range and clears the position and the flags.
  void SetProgressRange(double minimum, double maximum);
  void SetProgressPosition(double position);

  const SFileSrvConnectParams& GetConnectParams() const { return params_; }
  const std::u16string& GetLocalHostName() const { return hostName_; }
  const CTcpClient& GetControlSocket() const { return control_; }
  const CTcpClient& GetDataSocket() const { return data_; }
  bool IsKeepAliveRunning() const { return keepAliveTimer_.IsRunning(); }
  // Each wait of an exchange (30,000 ms unless a caller says otherwise).
  void SetWaitMs(uint32_t waitMs) { waitMs_ = waitMs; }

 private:
  enum class Link { kControl, kData };

  DSRequestHeader NextHeader();
  // Connects a socket to the server's host at `port`: 0, -999 when the host does not resolve
  // or the connection fails, -19 when its options cannot be set.
  int ConnectSocket(CTcpClient& socket, int32_t port);
  int ConnectData();
  // One exchange: on the data connection only after a successful keep-alive, and only when
  // allowed. False when nothing or no usable reply came back; clears the connected flag then.
  bool ExchangeChecked(Link link, uint8_t* request, size_t length, size_t capacity, std::span<uint8_t> reply,
                       std::span<const uint8_t>& received, bool allowed);
  int SayGoodbye(Link link);
  // The result of a reply that carries nothing but its result.
  int SimpleRequest(Link link, uint8_t* request, size_t length, size_t capacity, bool allowed);
  bool EnsureBuffers();

  // Receives the bytes 0 .. last of a file chunk by chunk: `build` makes the request of one
  // range, `append` stores one chunk. With progress the position follows each chunk.
  template <class Build, class Append>
  int ReceiveChunks(uint64_t last, bool progress, Build build, Append append);
  int ReadFileToCopy(CGZRFileSrvDataFile& file, bool logging, bool progress);

  CListenerTimer keepAliveTimer_;
  CListenerTimer dataTimer_;
  CTcpClient data_;
  CTcpClient control_;
  bool connected_ = false;
  int32_t sequence_ = 0;
  std::u16string hostName_;
  SFileSrvConnectParams params_;
  uint32_t waitMs_ = kDataServerWaitMs;

  // The large message buffers, made on first use and kept.
  std::vector<uint8_t> listReply_;
  std::vector<uint8_t> infoRequest_;
  std::vector<uint8_t> infoReply_;
  std::vector<SFileSrvDataFileInfo> records_;
  std::vector<uint8_t> chunkReply_;
  std::vector<uint8_t> uploadRequest_;
  std::vector<uint8_t> staging_;

  // Progress: the range is set before the dialog is asked for and only read afterwards; the
  // position under the main frame lock.
  double rangeMinimum_ = 0;
  double rangeMaximum_ = 0;
  double position_ = 0;
};

}  // namespace ost
