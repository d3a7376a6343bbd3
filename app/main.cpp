// The program's entry point.
#include <cstring>
#include <iostream>

#include "foundation/Foundation.h"

int main(int argc, char** argv) {
  RegisterFoundation();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "Vequor 20 (64 bit)\n";
      return 0;
    }
  }
  std::cout << "Vequor 20 (64 bit)\n";
  return 0;
}
