#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::printf("-> Data Translator (LINUX) V2015.2\n");
  return 1;
}
