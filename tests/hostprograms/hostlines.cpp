// A host test program (not ours) that prints numbered lines: 1,000, or as
// many as its argument says.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 1000;
  for (int i = 1; i <= lines; ++i) std::printf("line %4d of a host program that prints a thousand lines\n", i);
  return 0;
}
