// machine.ini and key-script parsing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "pcside/boot.h"

#include "pcside/keyscript.h"
#include "pcside/machine.h"
#include "pcside/machine_ini.h"
#include "support/test_machine.h"

namespace {

// Each bad text goes straight to the parser under the name m.ini, and the message that comes back
// has to begin with that name. A fault in a line carries the line's number, counted from 1 with
// the section heading included. A drive without a path is a lack rather than a bad line, so its
// message has no number.
TEST(MachineIni, ErrorsNameTheFileTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[drive C]\npath = c\nkind = tape\n", "m.ini:3: kind must be floppy, fixed, jlink, ram or image, not 'tape'"},
      {"[drive 7]\n", "m.ini:1: a drive section needs a letter A to P"},
      {"path = c\n", "m.ini:1: 'path' stands before any section"},
      {"[display]\nadapter = plasma\n", "m.ini:2: adapter must be colour or mono"},
      {"[bios]\nmodel = XYZ\n", "m.ini:2: model must be a hex byte"},
      {"[bios]\nmemory = 1024\n", "m.ini:2: memory must be 64 to 640"},
      {"[drive C]\npath=c\n[drive C]\npath=d\n", "m.ini:3: drive C: is set twice"},
      {"[drive C]\nsize = lots\npath = c\n", "m.ini:2: size must be a number"},
      {"[drive C]\nlabel = C\n", "m.ini: drive C: has no path"},
      {"[amiga]\nDH0 = \n", "m.ini:2: volume DH0: needs a folder"},
      {"[amiga]\nD/H = x\n", "m.ini:2: an Amiga volume name is letters and digits"},
      {"[amiga]\nDH0 = d\nDH0.sidecars = maybe\n", "m.ini:3: dh0.sidecars must be uaem, \"uaem always\" or none"},
      {"[amiga]\nDH0.sidecars = uaem\n", "m.ini:2: sidecars for DH0: which has no folder"},
      {"[amiga]\nDF0 = w.adf\nDF0.sidecars = uaem\n", "m.ini:3: volume DF0: is a disk image, it has no sidecars"},
      {"[amiga]\nDH0.colour = red\n", "m.ini:2: unknown setting 'dh0.colour' in [amiga]"},
      {"[printer]\nfile = p\ncommand = lpr\n", "m.ini:3: the printer is either a file or a command"},
      {"[nonsense]\n", "m.ini:1: unknown section [nonsense]"},
      {"[dos]\nflavour = 6\n", "m.ini:2: unknown key 'flavour' in [dos]"},
      {"[drive C]\npath = c\nnoequals\n", "m.ini:3: expected key = value"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case: several texts define drive C, and a leftover one could be
    // taken for a drive set twice.
    pcside::MachineSettings s;
    std::string err = pcside::parseMachineIni(c.text, "/f", "m.ini", s);
    // Compares the beginning alone, so a message may go on after the expected words; one that is
    // empty or too short still fails.
    EXPECT_EQ(err.substr(0, std::string(c.error).size()), c.error) << c.text << " gave " << err;
  }
}

// Goes through bootMachine with a real folder, so that the refusal is seen where a machine would
// be made. The message starts with the full path of machine.ini.
TEST(MachineIni, SystemFoldersCannotBeDrives) {
  char dir[] = "/tmp/pcside-ini-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so dir has to be a writable array and not a
  // pointer to a literal.
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string folder = dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before bootMachine reads it.
  std::ofstream(folder + "/machine.ini") << "[drive C]\npath = /etc\n";
  std::string err = pcside::bootMachine(folder, folder + "/m.bin");
  EXPECT_EQ(err, folder + "/machine.ini: drive C: may not be the system folder /etc");
  EXPECT_FALSE(std::filesystem::exists(folder + "/m.bin"));
  std::filesystem::remove_all(folder);
}

// A machine.ini that cannot be read says why, and no machine is made: a
// folder in its place is not taken for an empty file.
TEST(MachineIni, AnUnreadableOneIsReportedWithItsReason) {
  char dir[] = "/tmp/pcside-ini-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string folder = dir;
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"missing", [] {}, "No such file or directory"},
      {"a folder", [&] { std::filesystem::create_directory(folder + "/machine.ini"); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left; remove_all takes a path that does not exist without
    // complaint.
    std::filesystem::remove_all(folder + "/machine.ini");
    c.make();
    std::string err = pcside::bootMachine(folder, folder + "/m.bin");
    // The reasons are the system's texts for ENOENT and EISDIR. On Linux a folder can be opened
    // for reading and fails at the read, so checking the open alone would miss the second case.
    EXPECT_EQ(err, folder + "/machine.ini: cannot be read (" + c.reason + ")");
    EXPECT_FALSE(std::filesystem::exists(folder + "/m.bin"));
  }
  std::filesystem::remove_all(folder);
}

TEST(MachineIni, ReadsEverySection) {
  pcside::MachineSettings s;
  std::string err = pcside::parseMachineIni(
      "; comment\n[drive c:]\npath = hd\nkind = FIXED\nlabel = work\nsize = 20M\nreadonly = yes\n"
      "[drive A]\npath = /abs/a\nkind = floppy\n"
      "[display]\nadapter = mono\nbackground = bright\n[bios]\nmodel = fc\nmemory = 512\n"
      "[dos]\npath = c:\\;c:\\dos\n[printer]\ncommand = lpr -P x\n[amiga]\nram: = amiga/ram\n"
      "[terminal]\nesc-timeout = 50\n",
      "/m", "m.ini", s);
  ASSERT_EQ(err, "");
  // Drives keep the order of the file: C comes first here, although A is the lower letter.
  ASSERT_EQ(s.drives.size(), 2u);
  EXPECT_EQ(s.drives[0].letter, 'C');
  // A relative path is joined to the base folder /m, while drive A's absolute path below stays as
  // written.
  EXPECT_EQ(s.drives[0].path, "/m/hd");
  EXPECT_EQ(s.drives[0].label, "WORK");
  // The M suffix counts in units of 1024 * 1024, so 20M is 20971520 bytes.
  EXPECT_EQ(s.drives[0].sizeBytes, 20u * 1024 * 1024);
  EXPECT_TRUE(s.drives[0].readOnly);
  EXPECT_EQ(s.drives[1].path, "/abs/a");
  EXPECT_TRUE(s.mono);
  EXPECT_TRUE(s.blinkAsBright);
  EXPECT_EQ(s.modelByte, 0xFC);
  EXPECT_EQ(s.memoryK, 512);
  // The text holds single backslashes, doubled here for C++. The DOS path is put in capitals,
  // unlike the printer command, which keeps its case.
  EXPECT_EQ(s.dosPath, "C:\\;C:\\DOS");
  EXPECT_EQ(s.printer.sink, pcside::PrinterSink::Command);
  EXPECT_EQ(s.printer.target, "lpr -P x");
  ASSERT_EQ(s.amiga.size(), 1u);
  EXPECT_EQ(s.amiga[0].volume, "RAM");
  EXPECT_EQ(s.amiga[0].path, "/m/amiga/ram");
  EXPECT_EQ(s.escTimeoutMs, 50);

  auto state = std::make_unique<pcside::MachineState>();
  // Defaults come first and the settings go over them; in the other order the defaults could undo
  // what the file asked for.
  pcside::setPowerOnDefaults(*state);
  pcside::applySettings(s, *state);
  EXPECT_EQ(state->videoMode, 7);
  // Drives count from 0 for A, so 2 is C, and drives[1] below is B, which the file does not
  // mention.
  EXPECT_EQ(state->currentDrive, 2);
  EXPECT_EQ(state->drives[2].kind, pcside::DriveKind::Fixed);
  EXPECT_EQ(state->drives[1].kind, pcside::DriveKind::None);
  // Monochrome 80 x 25 in bits 4-5, one floppy pair (count - 1 = 1), one printer.
  EXPECT_EQ((state->equipmentWord >> 4) & 3, 3);
}

TEST(KeyScript, TokensAndKeyCodes) {
  testsupport::TestMachine m;
  const pcside::MachineState& state = pcside::machine();
  std::string err =
      pcside::loadKeyScript("a<<<Enter><F10><Alt-d><Ctrl-C><ShiftTab><now><CtrlHome><dump:x.txt>", "/base");
  ASSERT_EQ(err, "");
  EXPECT_TRUE(state.headless);
  const pcside::ScriptToken* tokens = pcside::scriptTokens();
  std::vector<uint16_t> keys;
  for (uint32_t i = 0; i < state.scriptTokenCount; ++i)
    if (tokens[i].kind == pcside::ScriptTokenKind::Key) keys.push_back(tokens[i].key);
  // The high byte is the scan code and the low byte the character: 'a' is 0x1E with 0x61. Keys
  // without a character, such as F10, have 0 there. The doubled << gives one '<', 0x333C.
  EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x333C, 0x1C0D, 0x4400, 0x2000, 0x2E03, 0x0F00, 0x7700}));
  EXPECT_FALSE(tokens[6].now);
  // <now> makes no token of its own but marks the next one, so CtrlHome is token 7 and the dump
  // token 8.
  EXPECT_TRUE(tokens[7].now);
  EXPECT_EQ(tokens[8].kind, pcside::ScriptTokenKind::Dump);
  EXPECT_STREQ(pcside::scriptDumpPath(tokens[8]), "/base/x.txt");

  // Function keys out of range, however many digits their number has (a
  // number that overflowed an int once came out as F1).
  for (const char* name : {"F11", "F0", "F4294967297", "F99999999999999999999"})
    EXPECT_EQ(pcside::loadKeyScript(std::string("<") + name + ">", ""),
              std::string("unknown key <") + name + ">: function keys are F1 to F10");
  // With a letter after the digits it is no function key number, so the message leaves out the
  // range.
  EXPECT_EQ(pcside::loadKeyScript("<F1x>", ""), "unknown key <F1x>");
  // The length is given because a string built from the bare literal would end at the NUL. Offsets
  // count from 0.
  EXPECT_EQ(pcside::loadKeyScript(std::string("ab\0c", 4), ""), "a NUL byte at offset 2");
  // The offset is that of the opening <, not of the end where the > was missed.
  EXPECT_EQ(pcside::loadKeyScript("ab<Enter", ""), "unclosed < at offset 2");
  // A script in error leaves the one loaded before.
  EXPECT_EQ(state.scriptTokenCount, 9u);
  EXPECT_STREQ(pcside::scriptDumpPath(pcside::scriptTokens()[8]), "/base/x.txt");
}

// A script is as long as it needs to be: its part of the machine file grows
// for a long one, and a shorter one after it takes the same room.
TEST(KeyScript, ALongScriptIsKeptWholeAndAShortOneAfterItReplacesIt) {
  testsupport::TestMachine m;
  const pcside::MachineState& state = pcside::machine();
  std::string script;
  for (int i = 0; i < 100000; ++i) script += static_cast<char>('a' + i % 26);
  script += "<dump:end.txt><Enter>";
  const uint64_t before = state.fileBytes;
  ASSERT_EQ(pcside::loadKeyScript(script, "/base"), "");
  ASSERT_EQ(state.scriptTokenCount, 100002u);
  const pcside::ScriptToken* tokens = pcside::scriptTokens();
  for (int i = 0; i < 100000; ++i)
    ASSERT_EQ(tokens[i].key, pcside::characterKeyCode(static_cast<uint8_t>('a' + i % 26))) << i;
  EXPECT_STREQ(pcside::scriptDumpPath(tokens[100000]), "/base/end.txt");
  EXPECT_EQ(tokens[100001].key, 0x1C0D);
  const uint64_t grown = state.fileBytes;
  EXPECT_GT(grown, before + 100000 * sizeof(pcside::ScriptToken));
  // The upper bound allows two 4096-byte pages beyond the tokens, so growing by doubling, for
  // example, would fail here.
  EXPECT_LT(grown, before + 100002 * sizeof(pcside::ScriptToken) + 2 * 4096);

  ASSERT_EQ(pcside::loadKeyScript("x<dump:/y.txt>", "/base"), "");
  EXPECT_EQ(state.scriptTokenCount, 2u);
  EXPECT_EQ(state.scriptPosition, 0u);
  EXPECT_EQ(pcside::scriptTokens()[0].key, pcside::characterKeyCode('x'));
  EXPECT_STREQ(pcside::scriptDumpPath(pcside::scriptTokens()[1]), "/y.txt");
  // The file does not shrink for the shorter script.
  EXPECT_EQ(state.fileBytes, grown);
  // A program attaching later reads the same script.
  std::string path = pcside::machinePath();
  // state was bound before this attach, so the checks after it ask machine() anew.
  ASSERT_TRUE(pcside::attachMachine(path));
  EXPECT_EQ(pcside::machine().scriptTokenCount, 2u);
  EXPECT_STREQ(pcside::scriptDumpPath(pcside::scriptTokens()[1]), "/y.txt");
}

}  // namespace
