/*
 * Talks to the data server over two TCP connections: control carries login and keep-alives, data
 * carries the listing, information, downloads and uploads. OpenSession must come before Connect,
 * since Attach hands the session number from the login to the data connection; Disconnect and
 * CloseSession undo them in reverse. Requests pass through ExchangeChecked, which sends a
 * keep-alive on control before each data request and clears connected_ when an exchange fails.
 * From then on data requests are refused until a new connection is made. Larger replies land in
 * buffers that EnsureBuffers makes once and later calls reuse.
 */
#include "dataserver/FileSrvProxy.h"

#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/ClientMessages.h"
#include "dataserver/LocalNames.h"
#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "platform/PrivateFile.h"
#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"
#include "settings/SettingLayout.h"

namespace ost {
namespace {

// The machine's own name, when it resolves (empty otherwise), at most 255 units.
std::u16string LocalHostName() {
  char name[256] = {};
  // The last byte is withheld from the call and stays zero, so a name cut short is still
  // terminated.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  // Only whether the name resolves to an IPv4 address counts; the addresses found are dropped.
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return {};
  freeaddrinfo(found);
  std::u16string text = Utf8ToUtf16(name);
  if (text.size() > kDSMaxNameLength) text.resize(kDSMaxNameLength);
  return text;
}

// A buffer that already has the size is kept with its old contents. After a failure it is empty,
// so the next call tries again.
bool Allocate(std::vector<uint8_t>& buffer, size_t size) {
  if (buffer.size() == size) return true;
  try {
    buffer.assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    buffer.clear();
    return false;
  }
}

// A size the server announces becomes the end of a transfer: one the download folder has no
// room for is refused before anything is asked for or written.
bool FitsDownloadFolder(const std::string& folder, uint64_t size) {
  uint64_t available = 0;
  // A folder whose free space cannot be found out counts as one without room.
  return GetAvailableSpace(folder, available) && size <= available;
}

}  // namespace

// Opens no connection. The host name is looked up once here and sent with each login.
CGZRFileSrvProxy::CGZRFileSrvProxy(const SFileSrvConnectParams& params)
    : keepAliveTimer_(kDSKeepAliveIntervalMs, this),
      dataTimer_(kDSKeepAliveIntervalMs, this),
      hostName_(LocalHostName()),
      params_(params) {}

CGZRFileSrvProxy::~CGZRFileSrvProxy() {
  WaitUntilDialogReleased();
  // The data connection goes first, because its farewell requests need a keep-alive on the control
  // connection. With connected_ already false, both requests return without sending anything.
  if (data_.IsConnected()) {
    CloseDataSet();
    SayGoodbye(Link::kData);
  }
  dataTimer_.StopIfRunning();
  data_.Close();
  connected_ = false;
  if (control_.IsConnected()) SayGoodbye(Link::kControl);
  keepAliveTimer_.StopIfRunning();
  control_.Close();
}

void CGZRFileSrvProxy::OnTimer(CListenerTimer* timer, uint32_t) {
  // Ticks of dataTimer_ arrive here too and are ignored.
  if (timer == &keepAliveTimer_) KeepAlive();
}

// Gives each request its own sequence number. Counting goes through unsigned, so the number wraps
// after the largest int32_t instead of overflowing.
DSRequestHeader CGZRFileSrvProxy::NextHeader() {
  DSRequestHeader header;
  header.version = params_.protocolVersion;
  header.sequence = static_cast<uint32_t>(sequence_);
  sequence_ = static_cast<int32_t>(static_cast<uint32_t>(sequence_) + 1);
  return header;
}

int CGZRFileSrvProxy::ConnectSocket(CTcpClient& socket, int32_t port) {
  socket.Close();
  // Checked before the cast to 16 bits, which would turn 65536 into port 0.
  if (port <= 0 || port > 65535 || params_.serverHostName.empty()) return kDSResultFailed;
  if (socket.Connect(Utf16ToUtf8(params_.serverHostName), static_cast<uint16_t>(port), waitMs_) != TcpResult::kOk) {
    socket.Close();
    return kDSResultFailed;
  }
  // No-delay is set by the connection itself; the waits of every call replace the sockets'
  // send and receive time-outs.
  if (!socket.SetKeepAlive(kDSTcpKeepAliveIdleMs, kDSTcpKeepAliveIntervalMs)) {
    socket.Close();
    return kDSResultNoSocket;
  }
  return kDSResultOk;
}

// Sends one request and waits for its reply. `received` views the caller's `reply` buffer, so it
// holds only until that buffer is reused; on failure it is empty. True means only that a reply
// came: the server's own result is still to be read from it.
bool CGZRFileSrvProxy::ExchangeChecked(Link link, uint8_t* request, size_t length, size_t capacity,
                                       std::span<uint8_t> reply, std::span<const uint8_t>& received, bool allowed) {
  received = {};
  // Nothing is sent here, but a refused data request, or one with length 0, still marks the
  // connection as down.
  if (!allowed || length == 0) {
    if (link == Link::kData) connected_ = false;
    return false;
  }
  // The keep-alive itself travels on the control link, so this call does not recurse any further.
  // If control is gone, the data request is not sent.
  if (link == Link::kData && !KeepAlive()) return false;
  CTcpClient& socket = link == Link::kControl ? control_ : data_;
  size_t replyLength = 0;
  const ExchangeStatus status =
      ExchangeMessage(socket, request, length, capacity, reply.data(), reply.size(), true, waitMs_, &replyLength);
  if (status != ExchangeStatus::kOk) {
    // Cleared for a failure on either link: data requests depend on the control connection as
    // well.
    connected_ = false;
    return false;
  }
  received = reply.first(replyLength);
  return true;
}

// For requests whose reply matters only for its result code. A failed exchange gives
// kDSResultFailed; otherwise the server's code is mapped.
int CGZRFileSrvProxy::SimpleRequest(Link link, uint8_t* request, size_t length, size_t capacity, bool allowed) {
  uint8_t reply[kDSSmallReplyBuffer];
  std::span<const uint8_t> received;
  if (!ExchangeChecked(link, request, length, capacity, reply, received, allowed)) return kDSResultFailed;
  return MapServerResult(ReplyResult(received));
}

// ---- Session and connections

int CGZRFileSrvProxy::OpenSession() {
  const int connected = ConnectSocket(control_, params_.controlPort);
  if (connected != kDSResultOk) return kDSResultFailed;
  uint8_t request[kDSLoginLength];
  const size_t length =
      BuildLoginRequest(request, NextHeader(), hostName_, params_.loginText, params_.loginId, params_.loginNumber);
  uint8_t reply[kDSSmallReplyBuffer];
  std::span<const uint8_t> received;
  // The login travels on the control connection before any data connection exists.
  if (!ExchangeChecked(Link::kControl, request, length, sizeof request, reply, received, true)) return kDSResultFailed;
  const int32_t result = ReplyResult(received);
  if (result == 0) {
    uint32_t session = 0;
    if (!ReadLoginReply(received, session)) return kDSResultFailed;
    params_.sessionNumber = static_cast<int32_t>(session);
    keepAliveTimer_.Start();
  }
  return MapServerResult(result);
}

int CGZRFileSrvProxy::CloseSession() {
  // The keep-alive stops with the session in every case: a timer left running would go on
  // trying a connection that is gone.
  if (!control_.IsConnected()) {
    keepAliveTimer_.StopIfRunning();
    return kDSResultFailed;
  }
  // The connection is closed even when the goodbye fails; the goodbye's result is what the caller
  // gets.
  const int result = SayGoodbye(Link::kControl);
  keepAliveTimer_.StopIfRunning();
  control_.Close();
  return result;
}

int CGZRFileSrvProxy::ConnectData() {
  const int result = ConnectSocket(data_, params_.dataPort);
  // Set before Attach and OpenDataSet run, because both are data requests and would be refused
  // while it is false.
  if (result == kDSResultOk) connected_ = true;
  return result;
}

// Needs a session from OpenSession and refuses to run while connected_ is set. Attaching to the
// session comes before opening the data set; a failure of either clears connected_, so that no
// later data request goes out.
int CGZRFileSrvProxy::Connect() {
  if (connected_) return kDSResultFailed;
  data_.Close();
  int result = ConnectData();
  if (result != kDSResultOk) return result;
  dataTimer_.Start();
  result = Attach(static_cast<uint32_t>(params_.sessionNumber));
  if (result == kDSResultOk) result = OpenDataSet();
  if (result != kDSResultOk) connected_ = false;
  return result;
}

int CGZRFileSrvProxy::Disconnect() {
  if (data_.IsConnected()) {
    // The results of both farewells are ignored: the connection is closed whatever the server
    // answers.
    CloseDataSet();
    SayGoodbye(Link::kData);
  }
  dataTimer_.StopIfRunning();
  data_.Close();
  connected_ = false;
  return kDSResultOk;
}

// Builds everything anew after a lost connection, starting with the login, because Attach needs
// the number of the new session. With connected_ still set it changes nothing and returns true.
bool CGZRFileSrvProxy::Reconnect() {
  if (connected_) return true;
  keepAliveTimer_.StopIfRunning();
  dataTimer_.StopIfRunning();
  control_.Close();
  data_.Close();
  if (OpenSession() != kDSResultOk) return false;
  if (ConnectData() != kDSResultOk) {
    // The new session is of no use without a data connection, so it is ended again.
    CloseSession();
    data_.Close();
    return false;
  }
  dataTimer_.Start();
  if (Attach(static_cast<uint32_t>(params_.sessionNumber)) != kDSResultOk || OpenDataSet() != kDSResultOk) {
    connected_ = false;
    return false;
  }
  return true;
}

int CGZRFileSrvProxy::Attach(uint32_t sessionNumber) {
  uint8_t request[kDSAttachLength];
  const size_t length = BuildAttachRequest(request, NextHeader(), sessionNumber);
  return SimpleRequest(Link::kData, request, length, sizeof request, connected_);
}

bool CGZRFileSrvProxy::KeepAlive() {
  // No keep-alive goes out while connected_ is false, which includes the time between OpenSession
  // and Connect.
  if (!connected_) return false;
  uint8_t request[kDSKeepAliveLength];
  const size_t length = BuildKeepAliveRequest(request, NextHeader());
  uint8_t reply[kDSSmallReplyBuffer];
  std::span<const uint8_t> received;
  // Only whether the exchange went through counts, not the reply's result.
  return ExchangeChecked(Link::kControl, request, length, sizeof request, reply, received, true);
}

int CGZRFileSrvProxy::SayGoodbye(Link link) {
  uint8_t request[kDSGoodbyeLength];
  const size_t length = BuildGoodbyeRequest(request, NextHeader());
  // Allowed even when connected_ is false, so that control can say goodbye after the data
  // connection is gone. On the data link the keep-alive in ExchangeChecked still stops it then.
  return SimpleRequest(link, request, length, sizeof request, true);
}

int CGZRFileSrvProxy::OpenDataSet() {
  uint8_t request[kDSOpenDataSetLength];
  const size_t length = BuildOpenDataSetRequest(request, NextHeader(), params_.dataSetId);
  return SimpleRequest(Link::kData, request, length, sizeof request, connected_);
}

int CGZRFileSrvProxy::CloseDataSet() {
  uint8_t request[kDSCloseDataSetBuffer];
  const size_t length = BuildCloseDataSetRequest(request, NextHeader());
  return SimpleRequest(Link::kData, request, length, sizeof request, connected_);
}

// Called at the start of the larger operations, so that a lack of memory becomes a failed result
// instead of an exception. After the first success the calls find the sizes right and allocate
// nothing.
bool CGZRFileSrvProxy::EnsureBuffers() {
  if (!Allocate(listReply_, kDSListReplyLength) || !Allocate(infoRequest_, kDSFileInfoLength) ||
      !Allocate(infoReply_, kDSFileInfoReplyBuffer) || !Allocate(chunkReply_, kDSChunkReplyBuffer) ||
      !Allocate(uploadRequest_, kDSWriteChunkHeadLength + kDSMaxChunk) || !Allocate(staging_, kDSMaxChunk))
    return false;
  try {
    records_.resize(kDSMaxInfoRecords);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// ---- Listing and information

int CGZRFileSrvProxy::ListFiles(CGZRFileSrvDataFileList& list) {
  if (!EnsureBuffers()) return kDSResultFailed;
  std::vector<std::u16string> names;
  size_t listed = 0;
  bool repeat = false;
  for (;;) {
    uint8_t request[kDSListFilesLength];
    const size_t length = BuildListFilesRequest(request, NextHeader(), repeat);
    std::span<const uint8_t> reply;
    if (!ExchangeChecked(Link::kData, request, length, sizeof request, listReply_, reply, connected_))
      return kDSResultFailed;
    const int32_t result = ReplyResult(reply);
    if (result != 0) return MapServerResult(result);
    if (!ReadListReply(reply, names)) return kDSResultFailed;
    const bool more = ReplyContinues(reply);
    // A continuation that brings no name would be asked for again and again.
    if (more && names.empty()) return kDSResultFailed;
    listed += names.size();
    // Counted over all answers and tested before adding, so a server that keeps continuing cannot
    // fill the list without end.
    if (listed > kDSMaxListedFiles) return kDSResultFailed;
    for (const std::u16string& name : names)
      if (!list.AddFile(name)) return kDSResultFailed;
    if (!more) return kDSResultOk;
    repeat = true;
  }
}

// Describes the first kDSInfoBatch files at most. When an answer is continued, the next request
// names only the files after the last match: of 5 files with 0 to 2 described, it asks for 3 and
// 4. An empty span returns kDSResultOk without a request.
int CGZRFileSrvProxy::GetFileInfos(std::span<CGZRFileSrvDataFile* const> files) {
  if (!EnsureBuffers()) return kDSResultFailed;
  const int count = static_cast<int>(std::min(files.size(), kDSInfoBatch));
  std::vector<std::u16string> names;
  int lastMatched = -1;
  int lastResult = kDSResultOk;
  for (;;) {
    const int first = lastMatched + 1;
    if (first >= count) return lastResult;
    names.clear();
    for (int i = first; i < count; ++i) names.push_back(files[i]->GetName());
    const size_t length = BuildFileInfoRequest(infoRequest_, NextHeader(), names);
    std::span<const uint8_t> reply;
    if (!ExchangeChecked(Link::kData, infoRequest_.data(), length, infoRequest_.size(), infoReply_, reply, connected_))
      return kDSResultFailed;
    size_t received = 0;
    bool continues = false;
    const int mapped = ParseFileInfoReply(reply, records_, received, continues);
    // Records come back in the order of the request: each is matched from the file after the
    // last matched one on, and one that matches nothing there is dropped.
    for (size_t r = 0; r < received; ++r) {
      for (int i = lastMatched + 1; i < count; ++i) {
        if (files[i]->HasName(records_[r].name)) {
          files[i]->SetInfo(records_[r]);
          // Files passed over are not asked for again: if the answer holds the first and third of
          // three files, the second keeps the information it had.
          lastMatched = i;
          break;
        }
      }
    }
    lastResult = mapped;
    if (mapped != kDSResultOk || ReplyResult(reply) != 0 || !continues) return mapped;
    // A continued answer that described none of the files asked for would be asked again and
    // again.
    if (lastMatched < first) return kDSResultFailed;
  }
}

// ---- Transfers

template <class Build, class Append>
int CGZRFileSrvProxy::ReceiveChunks(uint64_t last, bool progress, Build build, Append append) {
  // Both ends of a range are inclusive: a file of 1000 bytes has `last` 999. If the first answer
  // brings bytes 0 to 511, the next request asks for 512 to 999. An empty file must not come here,
  // since its size - 1 would wrap around.
  uint64_t next = 0;
  for (;;) {
    uint8_t request[kDSReadChunkLength];
    const size_t length = build(std::span<uint8_t>(request), next, last);
    std::span<const uint8_t> reply;
    if (!ExchangeChecked(Link::kData, request, length, sizeof request, chunkReply_, reply, connected_))
      return kDSResultFailed;
    const int32_t result = ReplyResult(reply);
    if (result != 0) return MapServerResult(result);
    DSChunk chunk;
    if (!ReadChunkReply(reply, chunk)) return kDSResultFailed;
    // A chunk from another place than asked, or past the asked range, would leave a copy that
    // is not the server's file.
    if (chunk.first != next || chunk.last > last) return kDSResultFailed;
    if (progress) SetProgressPosition(static_cast<double>(chunk.last));
    // `chunk.bytes` has to be consumed before the next round, which receives into the same
    // chunkReply_.
    if (!append(chunk.bytes)) return kDSResultFailed;
    if (chunk.last >= last) return kDSResultOk;
    next = chunk.last + 1;
  }
}

int CGZRFileSrvProxy::DownloadFileByName(const std::u16string& folder, std::u16string_view name,
                                         std::u16string_view suffix) {
  std::u16string fileName(name);
  fileName += suffix;
  const std::string path = JoinLocalPath(Utf16ToUtf8(folder), fileName);
  // The limit applies to the name with its suffix, as that is what the server is asked for.
  if (fileName.size() > kDSMaxNameLength || path.empty()) return kDSResultFailed;
  if (!EnsureBuffers()) return kDSResultFailed;

  uint8_t request[kDSFileSizeLength];
  size_t length = BuildFileSizeRequest(request, NextHeader(), fileName);
  uint8_t reply[kDSSmallReplyBuffer];
  std::span<const uint8_t> received;
  if (!ExchangeChecked(Link::kData, request, length, sizeof request, reply, received, connected_))
    return kDSResultFailed;
  const int32_t result = ReplyResult(received);
  if (result != 0) return MapServerResult(result);
  uint64_t size = 0;
  if (!ReadFileSizeReply(received, size)) return kDSResultFailed;
  // Success without a transfer: no local copy is created, and size - 1 below stays valid.
  if (size == 0) return kDSResultOk;
  // What is fetched by name is a settings file, which can hold no more than its layout allows.
  if (size > kSettingFileMaxSize || !FitsDownloadFolder(Utf16ToUtf8(folder), size)) return kDSResultFailed;

  // A copy that cannot be made shows at the first append, which fails the transfer.
  CreateLocalCopyFile(path);
  const int done = ReceiveChunks(
      size - 1, false,
      [&](std::span<uint8_t> buffer, uint64_t first, uint64_t last) {
        return BuildReadChunkRequest(buffer, NextHeader(), fileName, first, last);
      },
      [&](std::span<const uint8_t> bytes) { return AppendToPrivateFile(path, bytes); });
  // A partial copy is removed, so that it is not taken for the whole file.
  if (done != kDSResultOk) RemovePrivateFile(path);
  return done;
}

// The size must already be in the file's information, from GetFileInfos or GetLoggingFileInfo,
// since it sets the end of the transfer. The copy is registered only when it is complete and
// deleted when the transfer fails.
int CGZRFileSrvProxy::ReadFileToCopy(CGZRFileSrvDataFile& file, bool logging, bool progress) {
  // A complete copy is not fetched again; no request is sent for it.
  if (file.IsLocalCopyComplete()) return kDSResultOk;
  if (file.GetDownloadPath().empty() || !EnsureBuffers()) return kDSResultFailed;
  const uint64_t size = file.GetInfo().size;
  if (!FitsDownloadFolder(Utf16ToUtf8(file.GetDownloadFolder()), size)) return kDSResultFailed;
  file.CreateLocalFile();
  if (size == 0) {
    // Nothing to ask for: the empty copy is the whole file.
    if (!file.IsLocalCopyComplete()) return kDSResultFailed;
    file.RegisterLocalCopy();
    return kDSResultOk;
  }
  const uint64_t last = size - 1;
  if (progress) {
    // The range ends at the last byte's offset because ReceiveChunks reports offsets: 1000 bytes
    // give 0 to 999.
    SetProgressRange(0, static_cast<double>(last));
    ShowProgressDialog(*this);
  }
  const std::u16string serverPath = file.GetServerFolder() + file.GetName();
  int result = ReceiveChunks(
      last, progress,
      [&](std::span<uint8_t> buffer, uint64_t first, uint64_t to) {
        // A file being recorded is asked for by its full server path, a listed one by its bare
        // name.
        return logging ? BuildReadLoggingChunkRequest(buffer, NextHeader(), serverPath, first, to)
                       : BuildReadChunkRequest(buffer, NextHeader(), file.GetName(), first, to);
      },
      [&](std::span<const uint8_t> bytes) { return file.AppendToLocalFile(bytes); });
  if (result == kDSResultOk) {
    // The end of the transfer alone is not enough: the copy must also pass as complete before
    // others may find it in the registry.
    if (file.IsLocalCopyComplete()) {
      file.RegisterLocalCopy();
    } else {
      result = kDSResultFailed;
    }
  }
  if (progress) {
    // The position at the maximum lets the dialog close.
    SetProgressPosition(static_cast<double>(last));
    // Reached after a failed transfer too, so that the dialog does not stay open.
    CProgressHolderBase::OnProgressComplete();
  }
  if (result != kDSResultOk) file.DeleteLocalFile();
  return result;
}

int CGZRFileSrvProxy::ReadListedFile(CGZRFileSrvDataFile& file) { return ReadFileToCopy(file, false, false); }

int CGZRFileSrvProxy::ReadLoggingFile(CGZRFileSrvDataFile& file, bool showProgress) {
  return ReadFileToCopy(file, true, showProgress);
}

int CGZRFileSrvProxy::ReadServerFile(CGZRFileSrvDataFile& file) {
  return file.CarriesLoggingIds() ? ReadLoggingFile(file, false) : ReadListedFile(file);
}

// Asks where the recording identified by the file's ids and numbers lies. With availability 0 the
// path is split into folder and name, which GetLoggingFileInfo and ReadFileToCopy join again
// without adding a separator. Other availability values also return kDSResultOk but leave the file
// object alone. The outputs are set only on success.
int CGZRFileSrvProxy::LocateLoggingFile(CGZRFileSrvDataFile& file, uint32_t& availability, int64_t& secondValue) {
  uint8_t request[kDSLocateLength];
  const size_t length =
      BuildLocateLoggingFileRequest(request, NextHeader(), params_.dataSetId, file.GetLoggingNumber1(),
                                    file.GetLoggingNumber2(), file.GetLoggingId1(), file.GetLoggingId2());
  uint8_t reply[kDSLocateReplyLength];
  std::span<const uint8_t> received;
  if (!ExchangeChecked(Link::kData, request, length, sizeof request, reply, received, connected_))
    return kDSResultFailed;
  DSLocateReply locate;
  if (!ReadLocateReply(received, locate)) {
    // An unreadable reply that carries a server error passes that error on; one with result 0 is a
    // plain failure.
    const int32_t result = ReplyResult(received);
    return result != 0 ? MapServerResult(result) : kDSResultFailed;
  }
  if (locate.availability == 0) {
    // The name part of the server path names the local copy.
    std::u16string folder, name;
    if (!SplitServerPath(locate.serverPath, folder, name) || name.size() > kDSMaxNameLength) return kDSResultFailed;
    file.SetServerFolder(folder);
    file.MutableInfo().name = name;
  }
  availability = locate.availability;
  secondValue = locate.secondValue;
  return kDSResultOk;
}

// LocateLoggingFile must have filled in the folder and name first. The information is taken over
// only when the reply is read completely.
int CGZRFileSrvProxy::GetLoggingFileInfo(CGZRFileSrvDataFile& file) {
  uint8_t request[kDSLoggingFileInfoLength];
  const size_t length = BuildLoggingFileInfoRequest(request, NextHeader(), file.GetServerFolder() + file.GetName());
  uint8_t reply[kDSLoggingFileInfoReplyLength];
  std::span<const uint8_t> received;
  int result = kDSResultFailed;
  if (ExchangeChecked(Link::kData, request, length, sizeof request, reply, received, connected_)) {
    result = MapServerResult(ReplyResult(received));
    SFileSrvDataFileInfo info;
    if (result == kDSResultOk) {
      if (ReadLoggingFileInfoReply(received, info)) {
        file.SetInfo(info);
      } else {
        result = kDSResultFailed;
      }
    }
  }
  // Without current information a local copy could not be judged complete, so it is dropped.
  if (result != kDSResultOk) file.DeleteLocalFile();
  return result;
}

int CGZRFileSrvProxy::UploadFile(const std::u16string& localPath) {
  const size_t cut = localPath.find_last_of(u'/');
  // A path without a slash is itself the name.
  const std::u16string name = cut == std::u16string::npos ? localPath : localPath.substr(cut + 1);
  if (name.empty() || name.size() > kDSMaxNameLength) return kDSResultFailed;
  CRegularFileReader reader;
  if (!reader.Open(Utf16ToUtf8(localPath)) || reader.Size() == 0) return kDSResultFailed;
  if (!EnsureBuffers()) return kDSResultFailed;
  // Taken once, so a file that grows meanwhile is sent only up to this size and the loop ends.
  const uint64_t size = reader.Size();
  uint64_t next = 0;
  for (;;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size - next, kDSMaxChunk));
    const std::span<uint8_t> chunk(staging_.data(), n);
    // A chunk that cannot be read whole is never sent with stale bytes.
    if (!reader.ReadAt(next, chunk)) return kDSResultFailed;
    // A file of exactly two chunks has its second one marked as last; no empty chunk follows. One
    // of two and a half takes three requests.
    const bool lastChunk = next + n >= size;
    const size_t length = BuildWriteChunkRequest(uploadRequest_, NextHeader(), name, next, chunk, lastChunk);
    uint8_t reply[kDSSmallReplyBuffer];
    std::span<const uint8_t> received;
    if (!ExchangeChecked(Link::kData, uploadRequest_.data(), length, uploadRequest_.size(), reply, received,
                         connected_))
      return kDSResultFailed;
    const int result = MapServerResult(ReplyResult(received));
    if (result != kDSResultOk) return result;
    if (lastChunk) return kDSResultOk;
    next += n;
  }
}

// ---- Progress

void CGZRFileSrvProxy::GetProgressRange(double& minimum, double& maximum) {
  CMainFrameLockScope lock;
  minimum = rangeMinimum_;
  maximum = rangeMaximum_;
}

void CGZRFileSrvProxy::GetProgressPosition(double& position) {
  CMainFrameLockScope lock;
  // The dialog gets whole numbers only.
  position = std::trunc(position_);
}

void CGZRFileSrvProxy::GetProgressTitle(CString& text) { text = LoadLangString(IDS_WAIT); }

// The dialog shows no message for a transfer; the text is left as it came in.
void CGZRFileSrvProxy::GetProgressMessage(CDC*, CFont*, int, CString&) {}

void CGZRFileSrvProxy::SetProgressRange(double minimum, double maximum) {
  {
    CMainFrameLockScope lock;
    rangeMinimum_ = minimum;
    rangeMaximum_ = maximum;
    // Set under the same lock as the range, so the dialog does not see the old position in a new
    // range.
    position_ = minimum;
  }
  ResetProgressFlags();
}

void CGZRFileSrvProxy::SetProgressPosition(double position) {
  CMainFrameLockScope lock;
  position_ = position;
}

}  // namespace ost
