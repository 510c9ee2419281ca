// AmigaDOS paths on the Amiga volumes: found case-blind, kept in the host's
// case, and never reaching outside their volume's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/amiga_path.h"

namespace {

using amiga::AmigaPath;
using amiga::PathRule;
using amiga::resolvePath;

// A dh0 volume with a file at its root, a file in a folder, and two links: one that leads out of
// the volume and one that stays in it.
class AmigaPaths : public ::testing::Test {
 protected:
  janustest::JanusMachine m;
  std::string outside;

  void SetUp() override {
    m.writeAmiga("dh0", "readme.txt", "r");
    m.writeAmiga("dh0", "Work/notes.txt", "n");
    outside = m.folder() + "/secret";
    m.writeAmiga("secret", "key.txt", "k");  // beside the volumes, not inside one
    symlink(outside.c_str(), m.amigaHost("dh0", "away").c_str());
    // The target is relative, so the host looks it up from dh0 itself and the link stays inside
    // the volume.
    symlink("Work", m.amigaHost("dh0", "Desk").c_str());
  }
};

struct Found {
  const char* typed;
  const char* amigaPath;
  const char* hostRelative;  // below the dh0 folder
  bool directory;
};

TEST_F(AmigaPaths, FindsNamesInAnyCaseAndShowsThemAsTheHostHasThem) {
  // One slash at the end changes nothing, but an empty name between slashes goes up:
  // Work//readme.txt enters Work, returns to the root and finds readme.txt there. Through the
  // link, amigaPath keeps the name Desk while hostPath has the real folder Work.
  const Found cases[] = {
      {"dh0:work/NOTES.TXT", "DH0:Work/notes.txt", "Work/notes.txt", false},
      {"DH0:Work/", "DH0:Work", "Work", true},
      {"Dh0:", "DH0:", "", true},
      // An empty name is AmigaDOS's parent folder.
      {"DH0:Work//readme.txt", "DH0:readme.txt", "readme.txt", false},
      {"DH0:Work/notes.txt/", "DH0:Work/notes.txt", "Work/notes.txt", false},
      // A link that stays inside the volume counts as what it points at.
      {"DH0:desk/Notes.txt", "DH0:Desk/notes.txt", "Work/notes.txt", false},
  };
  char real[4096];
  // hostPath comes back with links resolved, so the expected prefix must be resolved too, or a
  // temporary folder reached through a link would fail the comparison.
  ASSERT_TRUE(realpath(m.amigaHost("dh0").c_str(), real));
  for (const Found& c : cases) {
    AmigaPath p;
    ASSERT_EQ(resolvePath(c.typed, PathRule::MustExist, p), "") << c.typed;
    EXPECT_EQ(p.amigaPath, c.amigaPath) << c.typed;
    // The volume root has an empty hostRelative and must come back without a slash at its end.
    EXPECT_EQ(p.hostPath, std::string(real) + (*c.hostRelative ? "/" : "") + c.hostRelative) << c.typed;
    EXPECT_TRUE(p.exists) << c.typed;
    EXPECT_EQ(p.isDirectory, c.directory) << c.typed;
    EXPECT_EQ(p.volume, "DH0");
  }
}

// Only the last name is new. WORK exists, so it takes the host's spelling, Work.
TEST_F(AmigaPaths, ANewNameKeepsTheCaseItWasTypedIn) {
  AmigaPath p;
  ASSERT_EQ(resolvePath("dh0:WORK/New File.TXT", PathRule::MayBeMissing, p), "");
  EXPECT_FALSE(p.exists);
  EXPECT_EQ(p.amigaPath, "DH0:Work/New File.TXT");
  char real[4096];
  ASSERT_TRUE(realpath(m.amigaHost("dh0", "Work").c_str(), real));
  EXPECT_EQ(p.hostPath, std::string(real) + "/New File.TXT");
}

struct Refused {
  const char* typed;
  PathRule rule;
  const char* error;
};

TEST_F(AmigaPaths, RefusesWhatIsMissingOrLeavesTheVolume) {
  // MayBeMissing forgives only the last name, so NoDir/new.txt fails at NoDir. In Work///secret
  // the first empty name returns to the root and the second would climb above it.
  const Refused cases[] = {
      {"DH9:readme.txt", PathRule::MustExist, "No such Amiga volume DH9:"},
      {"readme.txt", PathRule::MustExist, "Not an Amiga path (VOLUME:path): readme.txt"},
      {":readme.txt", PathRule::MustExist, "Not an Amiga path (VOLUME:path): :readme.txt"},
      {"DH0:nothing.txt", PathRule::MustExist, "Object not found: DH0:nothing.txt"},
      {"DH0:NoDir/new.txt", PathRule::MayBeMissing, "Object not found: DH0:NoDir"},
      {"DH0:readme.txt/x", PathRule::MayBeMissing, "Not a directory: DH0:readme.txt"},
      {"DH0:/readme.txt", PathRule::MustExist, "Amiga path leaves its volume: DH0:/readme.txt"},
      {"DH0:Work///secret/key.txt", PathRule::MustExist, "Amiga path leaves its volume: DH0:Work///secret/key.txt"},
      {"DH0:../secret/key.txt", PathRule::MustExist, "Bad Amiga name \"..\" in DH0:../secret/key.txt"},
      {"DH0:Work/./notes.txt", PathRule::MustExist, "Bad Amiga name \".\" in DH0:Work/./notes.txt"},
      {"DH0:away/key.txt", PathRule::MustExist, "Amiga path leaves its volume: DH0:away/key.txt"},
      {"DH0:away", PathRule::MayBeMissing, "Amiga path leaves its volume: DH0:away"},
      {"DH0:Work:notes.txt", PathRule::MustExist, "Bad Amiga path DH0:Work:notes.txt"},
  };
  for (const Refused& c : cases) {
    AmigaPath p;
    EXPECT_EQ(resolvePath(c.typed, c.rule, p), c.error) << c.typed;
  }
}

TEST_F(AmigaPaths, AVolumeWhoseFolderIsMissingIsNotAvailable) {
  // rmdir removes only an empty folder, so df0 must hold nothing here. The volume stays
  // configured, hence a different message from the one for the unknown DH9:.
  rmdir(m.amigaHost("df0").c_str());
  AmigaPath p;
  EXPECT_EQ(resolvePath("DF0:x", PathRule::MayBeMissing, p), "Amiga volume DF0: is not available");
}

// The way back from host path to Amiga path; a path in no volume gives an empty string, not an
// error text.
TEST_F(AmigaPaths, HostPathsInsideAVolumeGetTheirAmigaPath) {
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0", "Work/notes.txt")), "DH0:Work/notes.txt");
  EXPECT_EQ(amiga::amigaPathOfHost(m.amigaHost("dh0")), "DH0:");
  EXPECT_EQ(amiga::amigaPathOfHost(outside), "");
}

}  // namespace
