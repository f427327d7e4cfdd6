/*
 * Builds one small image per sample format in memory and writes a chosen one to a test's folder,
 * so that a dialog can open it by path. PreviewSampleFiles pairs each image with the file name by
 * which tests look it up. The byte-vector overload of WriteBuiltFile forwards to the string one,
 * which writes the file and hands back its UTF-16 path.
 */
#include "tests/dialogs/DialogsTestFiles.h"

#include <fstream>

#include "platform/TextCodec.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost::test {

std::vector<SBuiltFile> PreviewSampleFiles() {
  std::vector<SBuiltFile> s;
  s.push_back({"kt-event.kld", BuildKtLegacyFile(SampleKtLegacy(2, 1))});
  s.push_back({"kt-display.kds", BuildKtLegacyFile(SampleKtLegacy(2, 2))});
  s.push_back({"pl.pds", BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes});
  s.push_back({"ktp.kds", BuildKtpFile(SampleKtpDataFile('0', 1)).bytes});
  s.push_back({"kta.KAD", BuildKtaImage(SampleKtaImage(false)).bytes});
  s.push_back({"nkt.TSD", BuildNktFile(RealisticNktFile(false, false))});
  s.push_back({"nl.kld", BuildNlFile(RealisticNlFile(false))});
  s.push_back({"zy.WLD", BuildZyFile(SampleZyFile(), true)});
  s.push_back({"fenlog.fen", BuildFenLogFile(SampleFenLogFixture(11)).bytes});
  s.push_back({"fenplus.fen", BuildFenPlusFile(SampleFenPlusFixture()).bytes});
  return s;
}

// The folder must exist, since ofstream creates none; a file of the same name is replaced. The
// stream closes as the function returns, before the caller can open the path.
CString WriteBuiltFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return CString(Utf8ToUtf16(path));
}

// The iterator range carries zero bytes over; a C string would end at the first.
CString WriteBuiltFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  return WriteBuiltFile(folder, name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace ost::test
