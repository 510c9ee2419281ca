// An extended attribute read ahead for a folder's entries stands in for the
// kernel's answer only for the same file with the same change time, once;
// the folder's names stand for a read of it only while its stamp is the
// same and nothing could have hidden a change from the stamp.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "dos_test_support.h"
#include "pcside/dos/hostfs/look_ahead.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
namespace hostfs = pcside::dos::hostfs;

// The attribute the tests look ahead for, and the one that ask uses unless told otherwise.
constexpr const char* kName = "user.DOSATTRIB";

// The outcome of one question to the look-ahead. When ahead is false the other fields say nothing
// about the file; error is filled in only when n is negative.
struct Answer {
  bool ahead = false;  // what was read ahead stood in
  ssize_t n = 0;
  int error = 0;
  std::string value;
};

// What was read ahead is kept outside the fixture and would outlive a test, so it is forgotten
// both before and after each one.
class LookAhead : public ::testing::Test {
 protected:
  void SetUp() override { hostfs::forgetLookAhead(); }
  void TearDown() override { hostfs::forgetLookAhead(); }

  // Identifies the folder by device and inode, so that another folder put at the same path would
  // get a different key.
  hostfs::FolderKey key() const {
    struct stat st {};
    stat(folder.c_str(), &st);
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }
  struct stat statOf(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(stat((folder + "/" + name).c_str(), &st), 0) << name;
    return st;
  }
  Answer ask(const std::string& name, const struct stat& st, const char* attribute = kName) const {
    char value[256];
    Answer a;
    // errno is cleared first and read right after the call, so that error holds what this answer
    // set and not a leftover from earlier.
    errno = 0;
    a.ahead = hostfs::lookedAhead(folder, key(), name.c_str(), attribute, st, value, sizeof value, a.n);
    a.error = a.n < 0 ? errno : 0;
    // The value is copied by its length, not as a C string, because a binary value may contain
    // zero bytes.
    if (a.n > 0) a.value.assign(value, static_cast<size_t>(a.n));
    return a;
  }

  // Waits until a change of the folder would show in its stamp.
  void waitUntilSettled() const {
    // Waits at most 500 times 10 ms, about five seconds. FAIL returns from this helper alone, so
    // the calling test goes on with the failure recorded.
    for (int i = 0; i < 500; ++i) {
      hostfs::FolderStamp stamp;
      if (hostfs::stampFolder(folder, stamp) && hostfs::settledNow(stamp, folder)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the folder did not settle";
  }
  // The names read ahead, if they stand for a read of the folder now.
  bool namesNow(std::set<std::string>& names) const {
    // The stamp is taken anew at each call, so it is the folder's present state that the names
    // read ahead are held against.
    hostfs::FolderStamp now;
    EXPECT_TRUE(hostfs::stampFolder(folder, now));
    names.clear();
    return hostfs::takeNamesReadAhead(folder, now, [&](std::string_view name, unsigned char type) {
      // Folders get a trailing slash, so comparing the sets checks the entry types along with the
      // names.
      names.insert(std::string(name) + (type == DT_DIR ? "/" : ""));
    });
  }

  testsupport::TestMachine m;
  // Must stay below m: members are initialised in the order they are declared, and this one asks
  // the machine for its folder.
  std::string folder = m.drive('C');
};

TEST_F(LookAhead, StandsInForTheSameFileWithTheSameChangeTimeOnce) {
  // The length is given because the value starts with a zero byte; without it the string would be
  // empty.
  const std::string blob("\0\0\x04\0\x04\0\0\0\x11\0\0\0\x06\0\0\0", 16);
  dostest::writeHost(folder + "/KEPT.TXT");
  dostest::setHostXattr(folder + "/KEPT.TXT", "0x21");
  dostest::writeHost(folder + "/BLOB.TXT");
  dostest::setHostXattr(folder + "/BLOB.TXT", blob);
  dostest::writeHost(folder + "/NONE.TXT");
  dostest::writeHost(folder + "/CHANGED.TXT");
  dostest::setHostXattr(folder + "/CHANGED.TXT", "0x2");
  dostest::writeHost(folder + "/REPLACED.TXT");
  dostest::writeHost(folder + "/GONE.TXT");
  dostest::setHostXattr(folder + "/GONE.TXT", "0x4");
  dostest::writeHost(folder + "/LONG.TXT");
  dostest::setHostXattr(folder + "/LONG.TXT", std::string(200, 'x'));
  // Taken while the file still exists, since the question about it is asked after its removal and
  // needs its old inode and change time.
  struct stat gone = statOf("GONE.TXT");

  hostfs::lookAhead(folder, kName, [] { return true; });
  // After the look-ahead: an attribute set anew, a file put in another's
  // place, a file removed (its stat as a search took it just before).
  dostest::setHostXattr(folder + "/CHANGED.TXT", "0x4");
  dostest::writeHost(folder + "/NEW.TXT");
  dostest::setHostXattr(folder + "/NEW.TXT", "0x1");
  // The name stays but now leads to the inode of NEW.TXT, so the answer kept for the old file must
  // not be used.
  fs::rename(folder + "/NEW.TXT", folder + "/REPLACED.TXT");
  fs::remove(folder + "/GONE.TXT");

  struct Case {
    const char* what;
    std::string name;
    bool ahead;
    ssize_t n;
    int error;
    std::string value;
  } cases[] = {
      {"a text value", "KEPT.TXT", true, 4, 0, "0x21"},
      {"the same entry again", "KEPT.TXT", false, 0, 0, ""},
      {"a binary blob", "BLOB.TXT", true, 16, 0, blob},
      {"no attribute", "NONE.TXT", true, -1, ENODATA, ""},
      {"set anew since", "CHANGED.TXT", false, 0, 0, ""},
      {"another file under the name", "REPLACED.TXT", false, 0, 0, ""},
      {"a value too long to keep", "LONG.TXT", false, 0, 0, ""},
      {"a file never seen", "OTHER.TXT", false, 0, 0, ""},
  };
  // The order of the cases matters: the second question about KEPT.TXT is refused because the
  // first one used up the answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat st {};
    // OTHER.TXT was never made, so it is asked about with a zeroed stat.
    if (c.name != "OTHER.TXT") st = statOf(c.name);
    Answer a = ask(c.name, st);
    EXPECT_EQ(a.ahead, c.ahead);
    if (!c.ahead) continue;
    EXPECT_EQ(a.n, c.n);
    EXPECT_EQ(a.error, c.error);
    EXPECT_EQ(a.value, c.value);
  }
  // No kernel is asked: a file gone since is answered as it was.
  Answer a = ask("GONE.TXT", gone);
  EXPECT_TRUE(a.ahead);
  EXPECT_EQ(a.value, "0x4");
}

TEST_F(LookAhead, OnlyTheFolderAndAttributeReadAheadAreAnswered) {
  dostest::writeHost(folder + "/FILE.TXT");
  dostest::setHostXattr(folder + "/FILE.TXT", "0x2");
  hostfs::lookAhead(folder, kName, [] { return true; });
  struct stat st = statOf("FILE.TXT");
  char value[16];
  ssize_t n = 0;
  // Path, name and attribute are right and only the inode is off by one, so the folder's key alone
  // must cause the refusal.
  EXPECT_FALSE(hostfs::lookedAhead(folder, hostfs::FolderKey{key().device, key().inode + 1}, "FILE.TXT", kName, st,
                                   value, sizeof value, n))
      << "another folder at the same path";
  // The same folder on the host and the same key, but spelled differently: the path text must
  // match as well.
  EXPECT_FALSE(hostfs::lookedAhead(folder + "/.", key(), "FILE.TXT", kName, st, value, sizeof value, n));
  EXPECT_FALSE(ask("FILE.TXT", st, "user.other").ahead);
  // The right question comes last. Its answer shows that there was something to give, and that the
  // refused questions did not use it up.
  EXPECT_TRUE(ask("FILE.TXT", st).ahead);
}

TEST_F(LookAhead, StopsWhenToldAndReadsNothingOfAFolderThatIsNot) {
  constexpr int kFiles = 200, kLooks = 40;  // time for all the names and some attributes
  for (int i = 0; i < kFiles; ++i) dostest::writeHost(folder + "/F" + std::to_string(i) + ".TXT");
  waitUntilSettled();
  int looks = 0;
  // The callback says yes 39 times and no on the 40th call. The later check that looks is exactly
  // 40 shows that it is not asked again after a no.
  hostfs::lookAhead(folder, kName, [&] { return ++looks < kLooks; });
  std::set<std::string> names;
  EXPECT_TRUE(namesNow(names)) << "the names come first, and are kept";
  EXPECT_EQ(names.size(), static_cast<size_t>(kFiles));
  int answered = 0;
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "F" + std::to_string(i) + ".TXT";
    // The bool adds 0 or 1. The total must lie strictly between 0 and 200, as the look-ahead was
    // cut off partway through the attributes.
    answered += ask(name, statOf(name)).ahead;
  }
  EXPECT_EQ(looks, kLooks);
  EXPECT_GT(answered, 0);
  EXPECT_LT(answered, kFiles) << "it stopped when told";

  hostfs::lookAhead(folder + "/NOSUCH", kName, [] { return true; });
  EXPECT_FALSE(ask("F0.TXT", statOf("F0.TXT")).ahead) << "what was read before is gone";
}

TEST_F(LookAhead, TheNamesStandForAReadOfTheFolderWhileItsStampHolds) {
  dostest::writeHost(folder + "/ONE.TXT");
  dostest::writeHost(folder + "/two.txt");
  fs::create_directory(folder + "/SUB");
  const std::set<std::string> all{"ONE.TXT", "two.txt", "SUB/"};
  auto always = [] { return true; };
  std::set<std::string> names;

  hostfs::lookAhead(folder, kName, always);
  EXPECT_FALSE(namesNow(names)) << "read just after a change, which the stamp might not show";

  waitUntilSettled();
  hostfs::lookAhead(folder, kName, always);
  ASSERT_TRUE(namesNow(names));
  EXPECT_EQ(names, all);
  EXPECT_FALSE(namesNow(names)) << "taken once";

  // The names were taken above, so they have to be read again before a change can be shown to
  // spoil them.
  hostfs::lookAhead(folder, kName, always);
  dostest::writeHost(folder + "/NEW.TXT");
  EXPECT_FALSE(namesNow(names)) << "the folder changed since";

  for (int i = 0; i < 20; ++i) dostest::writeHost(folder + "/F" + std::to_string(i) + ".TXT");
  // With the folder settled, the refusal below cannot be blamed on a recent change; it must come
  // from the reading cut short.
  waitUntilSettled();
  hostfs::lookAhead(folder, kName, [] { return false; });
  EXPECT_FALSE(namesNow(names)) << "not all were read";
}

TEST_F(LookAhead, AFolderBiggerThanWhatIsReadAheadIsReadWhole) {
  for (int i = 0; i < 1000; ++i) dostest::writeHost(folder + "/F" + std::to_string(i) + ".TXT");
  waitUntilSettled();
  hostfs::lookAhead(folder, kName, [] { return true; });
  std::set<std::string> names;
  // The folder had settled and was not stopped, so its size is the reason the names are not
  // offered.
  EXPECT_FALSE(namesNow(names));
  pcside::dos::SearchRecord r{};
  int found = 0;
  // The search has to read the folder itself here. Counting to exactly 1000 shows that no entry
  // was lost or listed twice at the point where the look-ahead ended.
  for (int err = pcside::dos::findFirst("C:\\*.*", 0x37, r); err == 0; err = pcside::dos::findNext(r)) ++found;
  EXPECT_EQ(found, 1000);
}

}  // namespace
