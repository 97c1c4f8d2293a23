// Damaged files: any byte of a drawing changed or the file cut anywhere,
// the reader reports and ends, without a crash or a hang.
#include <random>

#include "iges_fixture.h"

using igestest::Entity;

namespace {

class IgsRobustTest : public IgesTest {};

TEST_F(IgsRobustTest, ChangedBytesAndCutFiles) {
  const std::string gut = igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}, Entity{212, 0, "1,4,1.,1.,1,0.,0.,0,0,0.,0.,0.,4HTEXT;"},
                                           Entity{410, 0, "1,1.0;"}, Entity{404, 0, "1,5,0.,0.,1,3;"},
                                           Entity{402, 7, "2,1,3;"}, Entity{102, 0, "1,1;"},
                                           Entity{314, 0, "10.,20.,30.;"}, Entity{308, 0, "0,2HAB,1,1;"}});
  std::mt19937 zufall(4711);
  const char ersatz[] = {',', ';', 'H', '9', '-', '.', 'D', ' ', '\n', '\0', 'P', 'G', '0'};
  for (int i = 0; i < 300; ++i) {
    std::string text = gut;
    if (i % 3 == 0) {
      text.resize(zufall() % text.size());
    } else {
      for (int k = 0; k < 1 + i % 4; ++k) text[zufall() % text.size()] = ersatz[zufall() % sizeof ersatz];
    }
    TearDown();
    SetUp();
    lese_text(text);
    // The table never holds more rows than the Directory section has entries.
    EXPECT_LE(IGES_ELEM_ANZ, static_cast<int>(gut.size() / 162 + 1));
  }
}

}  // namespace
