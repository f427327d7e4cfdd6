// Writes seed result files for the analysis result fuzz target into the folder given: two
// bytes of row count, then what the engine left as its result file.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path out = argv[1];
  auto write = [&](const std::string& name, int rows, const std::string& text) {
    std::ofstream f(out / name, std::ios::binary);
    f.put(static_cast<char>(rows & 0xFF));
    f.put(static_cast<char>(rows >> 8));
    f << text;
  };
  std::string result = "Time,score\r\n";
  for (int k = 0; k < 300; ++k) result += "2020/10/31 00:00," + std::to_string(k * 0.25) + "\r\n";
  write("result", 300, result);
  write("short", 600, "Time,score\n1.5\n x, -2e3\nnan\n");
  write("long-line", 10, "h\nx," + std::string(400, ' ') + "5\n,inf\n");
  write("empty", 20, "");
  return 0;
}
