// A host folder beside a volume whose name starts like the volume's folder
// (dh0-other beside dh0) lies outside the volume: no path, link, list or
// host-path lookup may treat it as part of DH0:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/amiga_path.h"
#include "outside/amiga/list_writer.h"

namespace {

using amiga::AmigaPath;
using amiga::PathRule;

class VolumeNeighbour : public ::testing::Test {
 protected:
  janustest::JanusMachine m;

  void SetUp() override {
    m.writeAmiga("dh0", "mine.txt", "m");
    m.writeAmiga("dh0-other", "secret.txt", "s");
    m.writeAmiga("dh0-other", "Deep/key.txt", "k");
    m.writeAmiga("dh0x", "x.txt", "x");
    // Links out of DH0: whose targets' paths begin with the volume's folder.
    symlink("../dh0-other", m.amigaHost("dh0", "peer").c_str());
    symlink("../dh0-other/secret.txt", m.amigaHost("dh0", "peer.txt").c_str());
    symlink("../dh0x", m.amigaHost("dh0", "px").c_str());
    symlink((m.folder() + "/dh0-other/Deep").c_str(), m.amigaHost("dh0", "deep").c_str());
  }
};

TEST_F(VolumeNeighbour, LinksIntoAFolderNamedLikeTheVolumeLeaveIt) {
  const char* typed[] = {"DH0:peer", "DH0:peer/secret.txt", "DH0:peer.txt", "DH0:px/x.txt", "DH0:deep/key.txt",
                         "DH0:PEER/Deep/key.txt"};
  for (const char* path : typed) {
    for (PathRule rule : {PathRule::MustExist, PathRule::MayBeMissing}) {
      AmigaPath p;
      EXPECT_EQ(amiga::resolvePath(path, rule, p), std::string("Amiga path leaves its volume: ") + path) << path;
    }
  }
  // A new file through such a link would be written outside, so it is refused too.
  AmigaPath p;
  EXPECT_EQ(amiga::resolvePath("DH0:peer/new.txt", PathRule::MayBeMissing, p),
            "Amiga path leaves its volume: DH0:peer/new.txt");
  EXPECT_FALSE(janustest::HostExists(m.amigaHost("dh0-other", "new.txt")));
}

TEST_F(VolumeNeighbour, HostPathsThereHaveNoAmigaPath) {
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0-other", "secret.txt")), "");
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0-other")), "");
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0x")), "");
  // The volume's own files still have theirs, also reached through a link.
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0", "mine.txt")), "DH0:mine.txt");
}

TEST_F(VolumeNeighbour, TheListOfTheVolumeLeavesThemOut) {
  ASSERT_EQ(amiga::writeDirectoryList("DH0:"), "");
  std::string list = m.readAmiga("ram", "PCDLIST.BBD");
  EXPECT_NE(list.find("/mine.txt\r\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("secret"), std::string::npos) << list;
  EXPECT_EQ(list.find("key.txt"), std::string::npos) << list;
  EXPECT_EQ(list.find("x.txt"), std::string::npos) << list;
}

}  // namespace
