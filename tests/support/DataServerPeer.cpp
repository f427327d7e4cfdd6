#include "tests/support/DataServerPeer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/TextCodec.h"

namespace ost::test {
namespace {

std::string Unquote(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string ReadLine(FILE* f) {
  std::string line;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  return line;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

}  // namespace

std::string PeerRequest::Text(const std::string& key) const {
  const auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

std::u16string PeerRequest::Text16(const std::string& key) const { return Utf8ToUtf16(Text(key)); }

int64_t PeerRequest::Int(const std::string& key) const {
  const auto it = fields.find(key);
  return it == fields.end() ? 0 : std::strtoll(it->second.c_str(), nullptr, 10);
}

DataServerPeer::DataServerPeer() {
  int toPeer[2], fromPeer[2];
  if (pipe(toPeer) != 0) return;
  if (pipe(fromPeer) != 0) {
    close(toPeer[0]);
    close(toPeer[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toPeer[0], 0);
    dup2(fromPeer[1], 1);
    close(toPeer[0]);
    close(toPeer[1]);
    close(fromPeer[0]);
    close(fromPeer[1]);
    execl("/usr/bin/python3", "python3", OST_DATASERVER_PEER_SCRIPT, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toPeer[0]);
  close(fromPeer[1]);
  if (pid_ < 0) {
    close(toPeer[1]);
    close(fromPeer[0]);
    return;
  }
  in_ = fdopen(toPeer[1], "w");
  out_ = fdopen(fromPeer[0], "r");
  std::istringstream ready(ReadLine(out_));
  std::string word;
  unsigned control = 0, data = 0;
  if (ready >> word >> control >> data && word == "ready") {
    controlPort_ = static_cast<uint16_t>(control);
    dataPort_ = static_cast<uint16_t>(data);
  }
}

DataServerPeer::~DataServerPeer() {
  if (in_ && out_) {
    std::fputs("{\"cmd\": \"quit\"}\n", in_);
    std::fflush(in_);
    ReadLine(out_);  // its answer, so that it never writes into a closed pipe
  }
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  if (pid_ > 0) {
    int status = 0;
    // The peer ends on "quit"; a peer that hangs is ended.
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(20000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
}

std::string DataServerPeer::Command(const std::string& json, std::vector<std::string>* more) {
  std::lock_guard<std::mutex> turn(commands_);
  if (!in_ || !out_) return "error no peer";
  std::fputs(json.c_str(), in_);
  std::fputc('\n', in_);
  std::fflush(in_);
  std::string first = ReadLine(out_);
  if (first.rfind("ok ", 0) == 0 && json.find("\"log\"") != std::string::npos) {
    const long n = std::strtol(first.c_str() + 3, nullptr, 10);
    for (long i = 0; i < n; ++i) {
      std::string line = ReadLine(out_);
      if (more) more->push_back(std::move(line));
    }
  }
  return first;
}

bool DataServerPeer::Clear() { return Command("{\"cmd\": \"clear\"}") == "ok"; }

bool DataServerPeer::Set(const std::string& fieldsJson) {
  return Command("{\"cmd\": \"set\", " + fieldsJson + "}") == "ok";
}

bool DataServerPeer::Script(uint32_t command, const std::string& actionsJson) {
  return Command("{\"cmd\": \"script\", \"command\": " + std::to_string(command) + ", \"actions\": " + actionsJson +
                 "}") == "ok";
}

bool DataServerPeer::Files(const std::string& filesJson, const std::string& dataSetHex) {
  std::string c = "{\"cmd\": \"files\", \"files\": " + filesJson;
  if (!dataSetHex.empty()) c += ", \"data_set\": \"" + dataSetHex + "\"";
  return Command(c + "}") == "ok";
}

std::vector<PeerRequest> DataServerPeer::Log() {
  std::vector<std::string> lines;
  std::vector<PeerRequest> log;
  if (Command("{\"cmd\": \"log\"}", &lines).rfind("ok", 0) != 0) return log;
  for (const std::string& line : lines) {
    PeerRequest r;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      const size_t eq = word.find('=');
      if (eq != std::string::npos) r.fields[word.substr(0, eq)] = Unquote(word.substr(eq + 1));
    }
    log.push_back(std::move(r));
  }
  return log;
}

std::vector<uint8_t> DataServerPeer::Bytes(size_t index, bool wire, size_t offset, size_t length) {
  const std::string answer =
      Command("{\"cmd\": \"bytes\", \"index\": " + std::to_string(index) + ", \"form\": \"" + (wire ? "wire" : "host") +
              "\", \"offset\": " + std::to_string(offset) + ", \"length\": " + std::to_string(length) + "}");
  if (answer.rfind("ok ", 0) != 0) return {};
  return FromHex(answer.substr(3));
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

std::string JsonString(const std::u16string& utf16) {
  // Each unit as an escape, so that lone surrogates and NULs pass unchanged.
  std::string out = "\"";
  for (char16_t c : utf16) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
    out += buf;
  }
  return out + "\"";
}

uint8_t PeerFileByte(uint32_t seed, uint64_t offset) {
  const uint64_t j = offset % 4093;
  return static_cast<uint8_t>((seed * 131 + j * 31 + ((j * j) >> 3)) & 0xFF);
}

}  // namespace ost::test
