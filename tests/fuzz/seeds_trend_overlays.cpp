// Seeds of the overlay fuzz target: an axis over a minute, two pictures (a PNG and broken bytes),
// two marks and one open note.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graph/sources/NgMarkRecords.h"

namespace {

template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

void Block(std::vector<uint8_t>& out, const void* data, uint16_t size) {
  Put(out, size);
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

void Time(std::vector<uint8_t>& out, int32_t seconds) {
  Put(out, seconds);
  Put(out, 0.25);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  using namespace ost;
  std::vector<uint8_t> s;
  Put<uint16_t>(s, 600);
  Put<uint8_t>(s, 0);
  Time(s, 1000), Time(s, 1060);
  Put<uint8_t>(s, 2);
  const uint8_t broken[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int i = 0; i < 2; ++i) {
    Block(s, broken, sizeof broken);
    Put<uint8_t>(s, static_cast<uint8_t>(i)), Put<int8_t>(s, 0);
    Time(s, 1010 + 20 * i), Time(s, 1020 + 20 * i);
    Put(s, 0.5), Put<int8_t>(s, 2), Put<uint8_t>(s, 0);
  }
  Put<int8_t>(s, 1);
  Put<uint8_t>(s, 2);
  for (int i = 0; i < 2; ++i) {
    SNgMarkRecord r;
    r.id = i;
    r.kind = i * 3;
    r.time = {1020 + i * 10, 0.0};
    r.colour = 0x20000FF;
    std::memcpy(r.message, u"message", 14);
    Block(s, &r, sizeof r);
  }
  Put<uint8_t>(s, 80);
  Put<uint8_t>(s, 1);
  SMarkNoteRecord note;
  note.time = {1030, 0.0};
  std::memcpy(note.title, u"title", 10);
  std::memcpy(note.comment, u"a note that wraps over a few lines", 68);
  Block(s, &note, sizeof note);
  Put<uint8_t>(s, 1), Put<uint8_t>(s, 80);
  for (int i = 0; i < 3; ++i) Put<uint8_t>(s, 1);
  const std::string path = std::string(argv[1]) + "/seed";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1;
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
  return 0;
}
