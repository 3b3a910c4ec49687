// Process entry of the application.
#include <cstdio>

int main() {
  std::puts("Halcy");
  return 0;
}
