// Names of table records in the releases before 2000: upper case letters,
// digits, "$", "-" and "_", at most 31 characters, unique again after the
// change; the DWG and the DXF writer give them so, and every reference
// (an entity's layer, a reference's block) follows its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/record_names.h"

namespace {

using namespace kit;

TEST(RecordNames, BeforeR2000OnlyTheCharactersTheReleaseAllows) {
  const std::string forty = "a_layer_name_of_forty_characters_long_xy";
  // (name, as R13/R14 write it, as 2000 writes it)
  const struct {
    std::string name, r14, r2000;
  } cases[] = {
      {"Tavolo 2", "TAVOLO_2", "Tavolo 2"},
      {"a.b/c@d", "A_B_C_D", "a.b/c@d"},
      {"$Cost-12_x", "$COST-12_X", "$Cost-12_x"},
      {"*Model_Space", "*MODEL_SPACE", "*Model_Space"},  // a leading star stays
      {"A*B", "A_B", "A*B"},
      {"K\xFC" "che", "K\xDC" "CHE", "K\xFC" "che"},  // Latin-1 letters in upper case
      {"\\U+6D01\\U+5177 x", "\\U+6D01\\U+5177_X", "\\U+6D01\\U+5177 x"},  // escapes stay whole
      {forty, "A_LAYER_NAME_OF_FORTY_CHARACTER", forty},
      // Cut at 31 without splitting the escape that would reach beyond.
      {std::string(27, 'x') + "\\U+6D01", std::string(27, 'X'), std::string(27, 'x') + "\\U+6D01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameForRelease(c.name, Release::R14), c.r14) << c.name;
    EXPECT_EQ(nameForRelease(c.name, Release::R13), c.r14) << c.name;
    EXPECT_EQ(nameForRelease(c.name, Release::R2000), c.r2000) << c.name;
  }
}

TEST(RecordNames, NamesThatMeetAfterTheChangeAreMadeUnique) {
  const std::string forty = "a_layer_name_of_forty_characters_long_xy";
  const std::vector<std::string> names = {"TAVOLO_2", "Tavolo 2", "tavolo@2", "Walls", forty, forty + "z"};
  EXPECT_EQ(namesForRelease(names, Release::R14),
            (std::vector<std::string>{"TAVOLO_2", "TAVOLO_2_1", "TAVOLO_2_2", "WALLS",
                                      "A_LAYER_NAME_OF_FORTY_CHARACTER", "A_LAYER_NAME_OF_FORTY_CHARACT_1"}));
  // 2000 and later cut at 255 and mark with "~".
  const std::string long300(300, 'q');
  EXPECT_EQ(namesForRelease({long300, long300 + "r", "Tavolo 2"}, Release::R2000),
            (std::vector<std::string>{std::string(255, 'q'), std::string(253, 'q') + "~1", "Tavolo 2"}));
}

// Both writers of R13 and R14 give the records these names, and the
// entities and references find their records under them.
TEST(RecordNames, WrittenR13AndR14FilesHoldTheNamesAndTheirReferences) {
  const std::string forty = "a_layer_name_of_forty_characters_long_xy";
  for (FileType type : {FileType::Dwg, FileType::Dxf}) {
    for (Release r : {Release::R13, Release::R14}) {
      SCOPED_TRACE(std::string(type == FileType::Dwg ? "DWG " : "DXF ") + std::string(releaseName(r)));
      auto db = createDatabase();
      for (const std::string& name : {std::string("Tavolo 2"), std::string("TAVOLO_2"), forty}) {
        auto l = std::make_unique<LayerRecord>();
        l->name = name;
        db->addLayer(std::move(l));
      }
      auto block = std::make_unique<BlockRecord>();
      block->name = "my block";
      db->addBlock(std::move(block));
      auto inner = std::make_unique<Line>();
      inner->end = {1, 0, 0};
      db->appendEntity(db->blocks().find("my block"), std::move(inner));
      for (const std::string& layer : {std::string("Tavolo 2"), std::string("TAVOLO_2"), forty}) {
        auto line = std::make_unique<Line>();
        line->layer = layer;
        line->end = {5, 5, 0};
        db->appendEntity(db->modelSpace(), std::move(line));
      }
      auto ref = std::make_unique<BlockReference>();
      ref->block = "my block";
      db->appendEntity(db->modelSpace(), std::move(ref));

      std::string data;
      Status ws = writeData(*db, type, r, data);
      ASSERT_TRUE(ws.ok) << ws.message;
      std::unique_ptr<Database> back;
      ASSERT_TRUE(readData(data, back).ok);
      for (const char* name : {"TAVOLO_2", "TAVOLO_2_1", "A_LAYER_NAME_OF_FORTY_CHARACTER", "MY_BLOCK"}) {
        const bool found = back->layers().find(name) || back->blocks().find(name);
        EXPECT_TRUE(found) << name;
      }
      for (const auto& l : back->layers()) EXPECT_EQ(l->name, nameForRelease(l->name, r));
      const auto& ents = back->modelSpace()->entities;
      ASSERT_EQ(ents.size(), 4u);
      EXPECT_EQ(ents[0]->layer, "TAVOLO_2_1");
      EXPECT_EQ(ents[1]->layer, "TAVOLO_2");
      EXPECT_EQ(ents[2]->layer, "A_LAYER_NAME_OF_FORTY_CHARACTER");
      EXPECT_EQ(static_cast<const BlockReference&>(*ents[3]).block, "MY_BLOCK");
      bool noted = false;
      for (const auto& n : ws.notes) noted = noted || n.find("names changed to fit") != std::string::npos;
      EXPECT_TRUE(noted);
    }
  }
}

}  // namespace
