// The test programs' main. Each takes its locale from the environment, as the app does once GTK
// starts, so LANG=de_DE.UTF-8 runs a group as on a German desktop; the system's reasons stay in
// English, the wording the tests compare.
#include <gmock/gmock.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_MESSAGES, "C");
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
