// A stand-in host editor (not ours): appends its working folder and each
// argument to the file $RECORDER_LOG, one per line, then appends "edited\n"
// to the file its last argument names, as an editor saving it would.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* log = std::getenv("RECORDER_LOG");
  if (!log) return 2;
  FILE* f = std::fopen(log, "a");
  if (!f) return 2;
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) return 2;
  std::fprintf(f, "cwd %s\n", cwd);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "arg %s\n", argv[i]);
  std::fclose(f);
  if (argc < 2) return 0;
  FILE* out = std::fopen(argv[argc - 1], "a");
  if (!out) return 1;
  std::fputs("edited\n", out);
  std::fclose(out);
  return 0;
}
