/*
 * Turns a line, typed or given after /C, into an action and an exit code. runInterpreter runs that
 * one line or enters the prompt loop, and both ways end in runCommandLine. There the redirections
 * come off first, then the verb is split from its tail and tried as an internal command, a drive
 * change and a program, in that order. The Session carries the echo state, the EXIT request, the
 * template and the environment from one line to the next, while a redirection lasts for one call.
 */
#include "outside/command/interpreter.h"

#include "outside/command/command_line.h"
#include "outside/command/dos_messages.h"
#include "outside/command/internal_commands.h"
#include "outside/command/line_editor.h"
#include "outside/command/output.h"
#include "outside/command/program_search.h"
#include "outside/command/redirection.h"
#include "pcside/dos/dos.h"
#include "pcside/text.h"

namespace command {
namespace {

namespace dos = pcside::dos;

bool isDriveChange(const std::string& word) {
  if (word.size() != 2 || word[1] != ':') return false;
  char letter = pcside::text::asciiUpper(word)[0];
  return letter >= 'A' && letter <= 'Z';
}

int changeDrive(char letter) {
  int drive = pcside::text::asciiUpper(std::string(1, letter))[0] - 'A';
  if (!dos::driveExists(drive)) return reportFailed("Invalid drive");
  // A drive that is not ready is not made current: nothing could be done on it.
  std::string current;
  // getCurrentDirectory counts drives from 1, with 0 for the current one, while driveExists and
  // selectDrive count from 0: for "C:" drive is 2 and the question is put for 3.
  if (int err = dos::getCurrentDirectory(drive + 1, current))
    return reportFailed(dosErrorText(err, std::string(1, letter) + ":"));
  dos::selectDrive(drive);
  return 0;
}

int startProgram(const Session& session, const Verb& verb) {
  std::string program = findProgram(verb.word, session.environment.value("PATH"));
  if (program.empty()) return reportFailed("Bad command or file name");
  int exitCode = 0;
  // The program's own exit code counts only when exec succeeded; a failed start becomes a message
  // and the interpreter's failure code.
  switch (dos::exec(program, verb.tail, exitCode)) {
    case dos::kOk: return exitCode;
    case dos::kNotEnoughMemory: return reportFailed("Program too big to fit in memory");
    case dos::kInvalidFormat: return reportFailed("EXEC failure");
    case dos::kAccessDenied: return reportFailed("Access denied");
    case dos::kInvalidParameter: return reportFailed("Invalid parameter");
    default: return reportFailed("Bad command or file name");
  }
}

void interactive(Session& session) {
  for (;;) {
    if (session.echo) screenWrite(promptText());
    std::optional<std::string> line = readCommandLine(session.lineTemplate);
    // Ctrl-C and a blank line go straight back to the prompt, without running anything or adding
    // an empty line.
    if (!line || pcside::text::trim(*line).empty()) continue;
    // Reset before the command runs, so that only a screen cleared by this very line suppresses
    // the blank line after it.
    session.screenCleared = false;
    runCommandLine(session, *line);
    if (session.exitRequested) return;
    if (session.echo && !session.screenCleared) screenWrite("\r\n");
  }
}

}  // namespace

std::string promptText() {
  char letter = static_cast<char>('A' + dos::currentDrive());
  std::string current;
  dos::getCurrentDirectory(0, current);
  // The backslash is added here, so an empty directory text gives "C:\>".
  return std::string(1, letter) + ":\\" + current + ">";
}

int runCommandLine(Session& session, std::string_view line) {
  Redirections r = takeRedirections(line);
  if (!r.error.empty()) return reportFailed(r.error);
  // Lives until this function returns: its destructor puts the handles back after the command has
  // finished, whichever return is taken.
  StandardRedirection redirection;
  if (!r.input.empty() || !r.output.empty()) {
    std::string error = redirection.apply(r);
    if (!error.empty()) return reportFailed(error);
  }
  // The files are already open at this point, so a line with only "> FILE" still creates the file.
  Verb verb = splitVerb(r.command, isInternal);
  if (verb.word.empty()) {
    // Blanks and separators (, ; =) alone do nothing; a switch or "+"
    // first names no command.
    std::string rest = pcside::text::trim(verb.tail);
    return !rest.empty() && (rest[0] == '/' || rest[0] == '+') ? reportFailed("Bad command or file name") : 0;
  }
  // Internal names win over programs of the same name.
  if (InternalCommand internal = findInternal(pcside::text::asciiUpper(verb.word))) return internal(session, verb.tail);
  if (isDriveChange(verb.word)) return changeDrive(verb.word[0]);
  return startProgram(session, verb);
}

int runInterpreter(const std::string& tail) {
  Session session;
  std::string line;
  if (commandFromTail(tail, line)) return runCommandLine(session, line);
  interactive(session);
  return 0;
}

}  // namespace command
