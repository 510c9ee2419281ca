/*
 * Splits a command line in stages by scanning characters from left to right, with small predicates
 * deciding where each kind of piece ends. Redirections are taken out of the whole line, the verb
 * is cut from a command, and a tail is split into words and switches. Quotes have no special
 * meaning at any stage.
 */
#include "outside/command/command_line.h"

#include <cctype>

#include "pcside/text.h"

namespace command {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsRedirectName(char c) { return isBlank(c) || c == '<' || c == '>' || c == '|'; }
bool endsWord(char c) { return isBlank(c) || c == '/' || c == ',' || c == ';' || c == '=' || c == '+'; }
bool endsInternalName(char c) { return endsWord(c) || c == '.' || c == '\\' || c == ':'; }
bool separatesArguments(char c) { return isBlank(c) || c == ',' || c == ';' || c == '='; }

}  // namespace

// On an error the fields hold only what was read so far, so error has to be looked at first.
Redirections takeRedirections(std::string_view line) {
  Redirections r;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '|') {
      r.error = "Pipes are not supported";
      return r;
    }
    if (c != '<' && c != '>') {
      r.command += c;
      ++i;
      continue;
    }
    bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < line.size() && isBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !endsRedirectName(line[i])) ++i;
    std::string name(line.substr(start, i - start));
    if (name.empty()) {
      r.error = "Syntax error";
      return r;
    }
    if (c == '<') {
      r.input = name;
    } else {
      r.output = name;
      // A later redirection replaces an earlier one together with its mode: "DIR >>A >B" ends with
      // output B and append false.
      r.append = append;
    }
  }
  return r;
}

Verb splitVerb(std::string_view command, bool (*isInternal)(std::string_view upperName)) {
  size_t start = 0;
  while (start < command.size() && isBlank(command[start])) ++start;
  size_t name = start;
  while (name < command.size() && !endsInternalName(command[name])) ++name;
  Verb v;
  // The short cut is tried first and holds only for an internal name: "CD.." gives "CD" and "..".
  // For "C:\JANUS\AREAD" it yields "C", which is no command, so the scan starts again with the
  // wider set of ends and keeps the whole path.
  if (name > start && isInternal(pcside::text::asciiUpper(command.substr(start, name - start)))) {
    v.word = command.substr(start, name - start);
    v.tail = command.substr(name);
    return v;
  }
  size_t end = start;
  while (end < command.size() && !endsWord(command[end])) ++end;
  v.word = command.substr(start, end - start);
  v.tail = command.substr(end);
  return v;
}

bool commandFromTail(std::string_view tail, std::string& command) {
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && isBlank(tail[i])) ++i;
    // The test is made only at the start of a blank-separated piece, so a "/C" written on to other
    // text is passed over. All that follows the C is returned verbatim, later slashes included.
    if (i + 1 < tail.size() && tail[i] == '/' && std::toupper(static_cast<unsigned char>(tail[i + 1])) == 'C') {
      command = tail.substr(i + 2);
      return true;
    }
    while (i < tail.size() && !isBlank(tail[i])) ++i;
  }
  return false;
}

// "*.TXT/W" gives the word "*.TXT" and the switch "/W", while "/WX" gives "/W" and then the word
// "X". A slash at the very end becomes a switch of its own.
Arguments splitArguments(std::string_view tail) {
  Arguments a;
  size_t i = 0;
  while (i < tail.size()) {
    if (separatesArguments(tail[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    if (tail[i] == '/') {
      // A switch is the slash and one character.
      i = std::min(i + 2, tail.size());
      a.switches.push_back(pcside::text::asciiUpper(tail.substr(start, i - start)));
      continue;
    }
    while (i < tail.size() && !separatesArguments(tail[i]) && tail[i] != '/') ++i;
    a.words.emplace_back(tail.substr(start, i - start));
  }
  return a;
}

}  // namespace command
