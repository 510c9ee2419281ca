// A search looks at entries through a descriptor on its folder: a folder
// put in place of another at the same path is searched as itself, sizes are
// fresh for every search, and the descriptor does not outlive the search or
// the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>

#include "dos_test_support.h"
#include "pcside/dos/handles.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

std::map<std::string, uint32_t> sizesIn(const std::string& pattern) {
  std::map<std::string, uint32_t> found;
  dos::SearchRecord r{};
  for (int e = dos::findFirst(pattern, 0x16, r); e == 0; e = dos::findNext(r)) found[r.name] = r.size;
  return found;
}

int descriptorsOn(const std::string& hostPath) {
  std::string target = fs::canonical(hostPath).string();
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    char link[PATH_MAX];
    ssize_t n = readlink(entry.path().c_str(), link, sizeof link - 1);
    if (n > 0 && std::string(link, static_cast<size_t>(n)) == target) ++count;
  }
  return count;
}

TEST(SearchDescriptor, AFolderPutInPlaceOfAnotherIsSearchedAsItself) {
  testsupport::TestMachine m;
  m.writeFile('C', "DIR/A.TXT", "1");
  m.writeFile('C', "DIR/B.TXT", "22");
  EXPECT_EQ(sizesIn("C:\\DIR\\*.TXT"), (std::map<std::string, uint32_t>{{"A.TXT", 1}, {"B.TXT", 2}}));
  dos::SearchRecord r{};
  ASSERT_EQ(dos::findFirst("C:\\DIR\\*.TXT", 0, r), 0);  // left off: its folder stays open
  fs::rename(m.drive('C') + "/DIR", m.drive('C') + "/OLD");
  m.writeFile('C', "DIR/A.TXT", "4444");
  m.writeFile('C', "DIR/C.TXT", "333");
  EXPECT_EQ(sizesIn("C:\\DIR\\*.TXT"), (std::map<std::string, uint32_t>{{"A.TXT", 4}, {"C.TXT", 3}}));
  ASSERT_EQ(dos::findFirst("C:\\DIR\\*.TXT", 0, r), 0);
  m.writeFile('C', "DIR/C.TXT", "55555");  // the folder is unchanged, the file is not
  EXPECT_EQ(sizesIn("C:\\DIR\\*.TXT"), (std::map<std::string, uint32_t>{{"A.TXT", 4}, {"C.TXT", 5}}));
}

TEST(SearchDescriptor, NeitherAFinishedSearchNorAnEndedProgramKeepsTheFolderOpen) {
  testsupport::TestMachine m;
  m.writeFile('C', "DIR/A.TXT", "1");
  m.writeFile('C', "DIR/B.TXT", "2");
  const std::string folder = m.drive('C') + "/DIR";
  sizesIn("C:\\DIR\\*.*");
  EXPECT_EQ(descriptorsOn(folder), 0);
  dos::SearchRecord r{};
  ASSERT_EQ(dos::findFirst("C:\\DIR\\*.*", 0, r), 0);
  ASSERT_EQ(dos::findNext(r), 0);  // abandoned here, as a halted program leaves it
  dos::resetHandleTable();
  EXPECT_EQ(descriptorsOn(folder), 0);
}

}  // namespace
