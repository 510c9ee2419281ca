// Taking a typed command line apart: the redirections, the program word and
// the command tail, the way the DOS command interpreter reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// "> FILE", ">> FILE" and "< FILE" taken out of a line.
struct Redirections {
  std::string command;  // the line without them (the blanks around them stay)
  std::string input;    // "" when standard input stays the keyboard
  std::string output;   // "" when standard output stays the screen
  bool append = false;  // ">>"
  std::string error;    // a message when the line cannot be run as typed
};
Redirections takeRedirections(std::string_view line);

// The first word of a command and what follows it.
struct Verb {
  std::string word;  // as typed: "DIR", "C:\JANUS\AREAD", "A:"
  std::string tail;  // everything after the word, verbatim (leading blank kept)
};
// The word ends at a blank, a tab, "/", ",", ";", "=" or "+"; an internal
// command's name also ends at ".", "\" or ":" ("CD..", "CD\DOS", "DIR.EXE").
Verb splitVerb(std::string_view command, bool (*isInternal)(std::string_view upperName));

// The command that "/C" gives in COMMAND's own tail; false when the tail has
// no "/C" (the interpreter is then interactive).
bool commandFromTail(std::string_view tail, std::string& command);

// The tail's words, split at blanks, tabs, "," ";" and "="; a switch
// ("/W", also written on to a word as in "*.TXT/W") is taken apart from them.
struct Arguments {
  std::vector<std::string> words;
  std::vector<std::string> switches;  // upper case, with their slash: "/W"
};
Arguments splitArguments(std::string_view tail);

}  // namespace command
