// Seeds of the digital view fuzz target: a table of special doubles (not numbers, infinities,
// +-1e300, the exponent edge) with their status words, then a view of four columns of both data
// kinds over ten million rows, the default time code and a selection.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::vector<uint8_t> s;
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           1e300,
                           -1e300,
                           1234.4,
                           -4.2,
                           90061.4};
  const uint16_t statuses[] = {0x0000, 0x3030, 0x6000, 0x700F, 0xC000, 0x0005, 0xF0F0, 0x0000};
  Put<uint8_t>(s, 8);
  for (int i = 0; i < 8; ++i) Put(s, values[i]), Put(s, statuses[i]);
  for (int i = 0; i < 4; ++i) {
    Put<int8_t>(s, static_cast<int8_t>(i * 3 - 2));
    Put<uint8_t>(s, i & 1), Put<uint8_t>(s, i >> 1), Put<uint8_t>(s, i + 1), Put<uint8_t>(s, 1);
  }
  Put<uint8_t>(s, 1);
  Put<uint8_t>(s, 150), Put<uint8_t>(s, 100), Put<uint8_t>(s, 1), Put<uint8_t>(s, 17);
  Put<uint8_t>(s, 2);
  Put<uint8_t>(s, 4);
  for (int i = 0; i < 4; ++i) {
    Put<uint8_t>(s, 1 + (i & 1)), Put<int8_t>(s, 3), Put<uint8_t>(s, 0), Put<uint8_t>(s, i == 3 ? 1 : 0);
    Put(s, 0.1), Put<uint8_t>(s, 0);
  }
  Put<int64_t>(s, 10000000), Put<int64_t>(s, 1700000000), Put<uint32_t>(s, 1), Put(s, 0.9996);
  Put<int8_t>(s, 1), Put<int8_t>(s, 0), Put<uint8_t>(s, 1), Put<uint8_t>(s, 1), Put<uint8_t>(s, 1);
  Put<uint16_t>(s, 0x1123), Put<int16_t>(s, -540);
  Put<int64_t>(s, 3), Put<int64_t>(s, 9), Put<int64_t>(s, -5), Put<int64_t>(s, 20), Put<uint8_t>(s, 1);
  Put<int64_t>(s, 5000000), Put<uint8_t>(s, 0);
  for (int i = 0; i < 4; ++i) Put<uint8_t>(s, i), Put<int16_t>(s, 60), Put<int16_t>(s, 30 + 18 * i), Put<uint8_t>(s, 4);
  const std::string path = std::string(argv[1]) + "/seed";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1;
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
  return 0;
}
