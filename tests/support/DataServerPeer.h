// The data-server stand-in (dataserver_peer.py under Debian's /usr/bin/python3) as seen from a
// test: started once, scripted through its standard input, asked what it received.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ost::test {

// One request as the peer received and decoded it (its own decoding, by its own tables).
struct PeerRequest {
  std::map<std::string, std::string> fields;  // values already unquoted (UTF-8)

  bool Has(const std::string& key) const { return fields.count(key) != 0; }
  std::string Text(const std::string& key) const;
  std::u16string Text16(const std::string& key) const;
  int64_t Int(const std::string& key) const;  // 0 when absent
};

class DataServerPeer {
 public:
  DataServerPeer();
  ~DataServerPeer();
  DataServerPeer(const DataServerPeer&) = delete;
  DataServerPeer& operator=(const DataServerPeer&) = delete;

  bool ok() const { return pid_ > 0 && controlPort_ != 0; }
  uint16_t controlPort() const { return controlPort_; }
  uint16_t dataPort() const { return dataPort_; }

  // Sends one command (a JSON object) and answers the first line of the answer; the further
  // lines of a multi-line answer go to `more`. Commands from several threads (a progress
  // dialog's callback beside the test) take turns: each question is read with its own answer.
  std::string Command(const std::string& json, std::vector<std::string>* more = nullptr);

  // Shorthands. `actionsJson` is a JSON array of actions.
  bool Clear();
  bool Set(const std::string& fieldsJson);  // the members of a "set" command, without braces
  bool Script(uint32_t command, const std::string& actionsJson);
  bool Files(const std::string& filesJson, const std::string& dataSetHex = "");
  std::vector<PeerRequest> Log();
  std::vector<uint8_t> Bytes(size_t index, bool wire, size_t offset, size_t length);

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;   // the peer's standard input
  FILE* out_ = nullptr;  // its standard output
  uint16_t controlPort_ = 0;
  uint16_t dataPort_ = 0;
  std::mutex commands_;
};

// A JSON string literal of a UTF-8 or UTF-16 text.
std::string JsonString(const std::string& utf8);
std::string JsonString(const std::u16string& utf16);

// The bytes of a peer file: byte i is block[i % 4093], block[j] = (seed*131 + j*31 + (j*j >> 3)).
uint8_t PeerFileByte(uint32_t seed, uint64_t offset);

}  // namespace ost::test
