// The graphic-attribute mapper on drawings of the kit: layers by line-style
// class and by name, name correction, colours both ways, line types both
// ways, dimension and text styles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwg_test_util.h"
#include "igesmodel/igs_strc_mass.h"
#include "kit/kit.h"

namespace {

// Adds a drawing database to the adapter fixture. GoogleTest constructs the fixture anew for each
// test, so a layer or style made in one test cannot satisfy a lookup in another.
class GraphAttrTest : public dwgtest::AdapterTest {
 protected:
  std::unique_ptr<kit::Database> db = kit::createDatabase();

  VELM_ATTR attr(int lineForm, int width, int colour, const char* layer = "") {
    VELM_ATTR a;
    // set() has to come first: it fills the whole record, and the assignments after it replace the
    // five values a test cares about.
    a.set();
    a.line_form = lineForm;
    a.line_dick = width;
    a.farb_numm = colour;
    a.LayerName = layer;
    return a;
  }
  // Writes one attribute set on a fresh line of the given class.
  kit::Line written(VELM_ATTR a, int elementClass = kClassLine) {
    kit::Line line;
    // The attribute set is passed by pointer, but it is this function's own copy, so the caller's
    // set stays as it was. The line is not added to the database; the layers and line types it
    // refers to are, and tests look them up there afterwards.
    ga().SetAttributes(&a, *db, line, 1, elementClass);
    return line;
  }
};

TEST_F(GraphAttrTest, LineStyleLayersInModeOne) {
  // In this mode the layer follows from line style and element class; the element's own layer name
  // matters just when no such layer matches.
  ga().graphAttrMode() = 1;
  kit::Line line = written(attr(5, 25, 3));
  EXPECT_EQ(line.layer, "BRANNOX_STYLE_5");
  const kit::LayerRecord* layer = db->layers().find("BRANNOX_STYLE_5");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->color, 7);
  EXPECT_EQ(layer->linetype, "DEFAULT");  // number 5 is not assigned
  EXPECT_EQ(line.color, kit::kColorByLayer) << "mode 1 keeps the database's colour";

  struct Case {
    int elementClass;
    const char* layer;
  } cases[] = {{kClassText, "BRANNOX_STYLE_TEXT"},
               {kClassMeasure, "BRANNOX_STYLE_MEASURE"},
               {kClassHatch, "BRANNOX_STYLE_HATCH"},
               {kClassFilledHatch, "BRANNOX_STYLE_FILLEDHATCH"},
               {kClassFilledHiddenHatch, "BRANNOX_STYLE_FILLEDHIDDENHATCH"}};
  // Line form, width, colour and layer name are the same in all five cases, so the element class
  // alone decides the result. "Wall" does not show up because a style layer was found.
  for (const Case& c : cases) EXPECT_EQ(written(attr(1, 25, 3, "Wall"), c.elementClass).layer, c.layer);

  // A width of exactly the upper limit matches no line-style layer: the
  // default pattern "#" with the element's layer name.
  EXPECT_EQ(written(attr(5, 101192, 3, "Wall")).layer, "WALL");
  // One below the limit still matches, so the width range is open at its upper end: 101191 is
  // inside, 101192 is outside.
  EXPECT_EQ(written(attr(5, 101191, 3, "Wall")).layer, "BRANNOX_STYLE_5");

  // Filled hidden hatches fall back to filled hatches, then to hatches.
  ga().restoreDefaults();
  ga().graphAttrMode() = 1;
  ga().AddLineStyleLayer(kClassHatch, 0, 0.0, 1.0, "HATCHES");
  VELM_ATTR a = attr(1, 0, 1, "Wall");
  // The entry of the filled hidden class itself comes first, so the HATCHES layer added above is
  // not taken while that entry exists. The name comes back in its stored mixed case; upper case
  // appears when attributes are written to an entity.
  EXPECT_STREQ(ga().GetLineStyleLayer(&a, kClassFilledHiddenHatch).c_str(), "Brannox_Style_filledhiddenhatch");
}

TEST_F(GraphAttrTest, LayerNamesInModeZero) {
  // Names go to upper case, blanks and "+" become underscores, while "$" and "-" stay. A trailing
  // underscore is dropped unless it is the whole name. The last name is cut to 31 characters: 26
  // letters and the digits 01234.
  struct Case {
    const char* brannox;
    const char* dwg;
  } cases[] = {
      {"Wall 1", "WALL_1"},
      {"layer_", "LAYER"},
      {"_", "_"},
      {"a+b$c-d", "A_B$C-D"},
      {"Abcdefghijklmnopqrstuvwxyz0123456789ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(attr(1, 0, 1, c.brannox)).layer, c.dwg) << c.brannox;
  // Five names give one message, so replaced characters and a dropped underscore go unreported.
  // The text shows the cut name before it is put in upper case.
  EXPECT_EQ(dwgtest::joined(), "1:Name too long, truncated to: Abcdefghijklmnopqrstuvwxyz01234\n");

  // An element without a layer name: program error and the layer EMPTY.
  dwgtest::messages().clear();
  EXPECT_EQ(written(attr(1, 0, 1, "")).layer, "EMPTY");
  EXPECT_EQ(dwgtest::joined(), "3:Empty Layername in intermediate file. Using 'EMPTY'\n");

  // An assignment wins over the pattern; default mode 1 takes the pattern as it is.
  ga().AddLayerAssign("Wall", "wall-01");
  EXPECT_EQ(written(attr(1, 0, 1, "Wall")).layer, "WALL-01");
  ga().SetDefaultLayer("Common", 2, 4);
  // The test does not set this mode itself; it is 1 after SetDefaultLayer was given a name without
  // "#". "Roof" then leaves no trace in the layer name, and the last argument, 4, is the colour of
  // the layer created.
  EXPECT_EQ(ga().defaultLayerMode(), 1);
  EXPECT_EQ(written(attr(1, 0, 1, "Roof")).layer, "COMMON");
  EXPECT_EQ(db->layers().find("COMMON")->color, 4);
}

TEST_F(GraphAttrTest, ColoursWritten) {
  // Lines and fills have separate tables, and different entries for colour 3 show which one was
  // used. Colour 1 has no entry set here and maps to itself. 0 means by block, while 256 and
  // numbers outside the table become by layer.
  ga().lineOutMap()[3] = 5;
  ga().fillOutMap()[3] = 6;
  struct Case {
    int brannox;
    int line, fill;
  } cases[] = {
      {3, 5, 6}, {1, 1, 1}, {255, 0, 0},  // entry 255 stays 0
      {0, kit::kColorByBlock, kit::kColorByBlock},
      {256, kit::kColorByLayer, kit::kColorByLayer},
      {300, kit::kColorByLayer, kit::kColorByLayer},
      {-3, kit::kColorByLayer, kit::kColorByLayer},
  };
  for (const Case& c : cases) {
    VELM_ATTR a = attr(1, 0, c.brannox, "L");
    kit::Line line;
    ga().SetColor(&a, line);
    EXPECT_EQ(line.color, c.line) << c.brannox;
    // Both setters write the same colour field of the entity, so the line colour has to be checked
    // before this call replaces it.
    ga().SetFillColor(&a, line);
    EXPECT_EQ(line.color, c.fill) << c.brannox;
  }
}

TEST_F(GraphAttrTest, ColoursRead) {
  ga().lineInMap()[4] = 9;
  auto layer = std::make_unique<kit::LayerRecord>();
  layer->name = "Hot";
  layer->color = 300;
  db->addLayer(std::move(layer));
  auto off = std::make_unique<kit::LayerRecord>();
  off->name = "Off";
  // A negative colour marks a layer that is switched off; its magnitude is still the colour.
  off->color = -4;
  db->addLayer(std::move(off));
  // An entity's own colour is resolved directly, and by layer goes on to the layer's colour, which
  // passes through the same table: for "Off", -4 becomes 4 and entry 4 gives 9. Taking the
  // magnitude is for layers alone: -7 on an entity gives the block colour 5, as do 900 and a
  // missing layer.
  struct Case {
    int colour;
    const char* layer;
    int brannox;
  } cases[] = {
      {4, "0", 9},     {254, "0", 254},  {255, "0", 5},  // index 255: the block colour
      {kit::kColorByBlock, "0", -1},     {kit::kColorByLayer, "0", 7},
      {kit::kColorByLayer, "Hot", 5},    // layer index 300: the block colour
      {kit::kColorByLayer, "Off", 9},    // an off layer by its magnitude
      {kit::kColorByLayer, "Missing", 5},
      {-7, "0", 5},    {900, "0", 5},
  };
  for (const Case& c : cases) {
    kit::Line line;
    line.color = c.colour;
    line.layer = c.layer;
    VELM_ATTR out;
    ga().GetColor(*db, line, &out);
    EXPECT_EQ(out.farb_numm, c.brannox) << c.colour << " " << c.layer;
  }
  // Changing the block colour shows that the 5 expected above is read from this setting and is not
  // a constant, and that fills use it for index 255 too.
  ga().blockColor() = 2;
  kit::Line line;
  line.color = 255;
  VELM_ATTR out;
  ga().GetFillColor(*db, line, &out);
  EXPECT_EQ(out.farb_numm, 2);
}

TEST_F(GraphAttrTest, LineTypesReadAndWritten) {
  // Writing: an assigned line style becomes a line type of its pattern.
  const double dashes[2] = {5.0, -2.5};
  ga().assignedStyles().add(2, "DASHED", "__ __ __", 2, dashes, 0.0);
  kit::Line line = written(attr(2, 0, 1, "L"));
  EXPECT_EQ(line.linetype, "DASHED");
  const kit::LinetypeRecord* lt = db->linetypes().find("DASHED");
  ASSERT_NE(lt, nullptr);
  EXPECT_EQ(lt->description, "__ __ __");
  EXPECT_DOUBLE_EQ(lt->patternLength(), 7.5);
  // The comparison ignores case because the name is the one a new line starts with, not one the
  // mapper wrote.
  EXPECT_STRCASEEQ(written(attr(-1, 0, 1, "L")).linetype.c_str(), "BYLAYER") << "a negative number sets none";

  // Reading.
  auto center = std::make_unique<kit::LinetypeRecord>();
  center->name = "CENTER2";
  center->description = "____ _ ____";
  center->dashes = {5.0, -2.5};
  db->addLinetype(std::move(center));
  // "dashed" finds the assigned style DASHED in spite of its case. CENTER2 has no assignment under
  // its name, but its dashes equal those of style 2, and it reads as 2. It stands here twice to
  // show that a repeated type is recorded once.
  struct Case {
    const char* linetype;
    int lineForm;
  } cases[] = {{"ByBlock", 1}, {"dashed", 2}, {"CENTER2", 2}, {"CENTER2", 2}, {"ByLayer", 1}};
  for (const Case& c : cases) {
    kit::Line in;
    in.linetype = c.linetype;
    VELM_ATTR out;
    ga().GetLineType(*db, in, &out);
    EXPECT_EQ(out.line_form, c.lineForm) << c.linetype;
  }
  // CENTER2 was met once; the layer's Continuous through ByLayer once.
  ASSERT_EQ(ga().metStyles().count(), 2);
  // Styles are kept in the order they were met. DASHED is absent because it was resolved through
  // its assignment, and ByBlock leaves no entry either.
  EXPECT_EQ(ga().metStyles()[0].name, "CENTER2");
  EXPECT_EQ(ga().metStyles()[1].name, "Continuous");
  ASSERT_EQ(KIT_LINIEN_STATISTIK.benutzt.size(), 2u);
  // Each pair holds the line form handed out and the name found in the drawing.
  EXPECT_EQ(KIT_LINIEN_STATISTIK.benutzt[0], (std::pair<int, std::string>(2, "CENTER2")));
}

TEST_F(GraphAttrTest, LayersReadIntoTheLayerList) {
  auto frozen = std::make_unique<kit::LayerRecord>();
  frozen->name = "WALL-01";
  frozen->color = 3;
  frozen->flags = kit::LayerRecord::Frozen;
  db->addLayer(std::move(frozen));
  // The assignment made for writing also works backwards: layer WALL-01 of the drawing is read as
  // "Wall", whatever the case of the assigned name.
  ga().AddLayerAssign("Wall", "wall-01");
  kit::Line line;
  line.layer = "WALL-01";
  line.linetype = "Continuous";
  // The second pass meets a layer that is already listed; the null next pointer below depends on
  // its being recognised.
  for (int i = 0; i < 2; ++i) {
    VELM_ATTR out;
    ga().GetAttributes(*db, line, &out);
    EXPECT_EQ(out.LayerName, "Wall");
    EXPECT_EQ(out.line_dick, 0);
  }
  const LAYER_LIST& list = ga().layerList();
  ASSERT_TRUE(list.name.has_value());
  EXPECT_EQ(*list.name, "Wall");
  // The frozen flag of the layer record arrives as state 2.
  EXPECT_EQ(list.state, 2);
  EXPECT_EQ(list.colour, 3);
  EXPECT_EQ(list.next, nullptr) << "a layer is listed once";
}

TEST_F(GraphAttrTest, DimensionStylesPerKind) {
  IGES_MASS distance;
  distance.code = 1;
  kit::Dimension first, second, third;
  // The first dimension of a kind creates its style in the database and makes it the current one
  // in the header.
  ga().SetDimStyle(first, *db, &distance);
  EXPECT_EQ(first.style, "BX_DIST");
  const kit::DimStyleRecord* style = db->dimStyles().find("BX_DIST");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->get(kit::DimVar::Dimtxt), 3.5);
  EXPECT_EQ(style->get(kit::DimVar::Dimasz), 3.5);
  EXPECT_EQ(style->get(kit::DimVar::Dimtad), 1);
  EXPECT_EQ(db->header().getText("$DIMSTYLE", ""), "BX_DIST");

  // This height affects styles created from now on. BX_DIST already exists and is reused
  // unchanged, while BX_RADIUS, first needed below, gets a text height of 5.0 where BX_DIST got
  // 3.5.
  DwgOut::setLastTextHeight(5.0);
  const std::size_t styles = db->dimStyles().size();
  ga().SetDimStyle(second, *db, &distance);
  EXPECT_EQ(second.style, "BX_DIST");
  EXPECT_EQ(db->dimStyles().size(), styles) << "the cached style is reused";

  IGES_MASS radius;
  // 3 + 8 is 11, binary 1011; its lowest three bits are 011, so the kind is again 3.
  radius.code = 3 + 8;  // only the lowest three bits count
  ga().SetDimStyle(third, *db, &radius);
  EXPECT_EQ(third.style, "BX_RADIUS");
  EXPECT_EQ(db->dimStyles().find("BX_RADIUS")->get(kit::DimVar::Dimtxt), 5.0);
}

TEST_F(GraphAttrTest, TextStyleFromTheFontName) {
  VELM_ATTR a = attr(1, 0, 1, "L");
  a.style_name = "isocp";
  kit::Text t1, t2;
  ga().SetTextStyle(&a, t1, *db);
  // The second text meets the style the first one created and must end up with the same name.
  ga().SetTextStyle(&a, t2, *db);
  EXPECT_EQ(t1.style, "isocp");
  EXPECT_EQ(t2.style, "isocp");
  ASSERT_NE(db->textStyles().find("ISOCP"), nullptr);
  EXPECT_EQ(db->textStyles().find("ISOCP")->fontFile, "isocp");
}

TEST_F(GraphAttrTest, ThicknessOnlyOnItsKinds) {
  VELM_ATTR a = attr(1, 0, 1, "L");
  kit::Line line;
  // Both entities start at 2.0, so a thickness that was reset can be told from one that was left
  // alone.
  line.thickness = 2.0;
  kit::Ellipse ellipse;
  ellipse.thickness = 2.0;
  ga().SetThickness(&a, line);
  ga().SetThickness(&a, ellipse);
  EXPECT_EQ(line.thickness, 0.0);
  EXPECT_EQ(ellipse.thickness, 2.0);
}

TEST_F(GraphAttrTest, LayerDefinitions) {
  // The constructor's definitions: the default layer in slot 0, then 1..29.
  ASSERT_EQ(ga().layerDefinitions().size(), 30u);
  EXPECT_STREQ(ga().layerDefinitions()[0].name.c_str(), "#");
  EXPECT_STREQ(ga().layerDefinitions()[1].name.c_str(), "BRANNOX_STYLE_1");
  // The name matches slot 1 regardless of case. The last argument decides what happens to the
  // existing entry: 0 keeps its colour 7, 1 replaces it with the given 6. Both outcomes are
  // reported.
  ga().handle_AddLayerDef("brannox_style_1", 4, 6, 0);
  EXPECT_EQ(ga().layerDefinitions()[1].colour, 7);
  ga().handle_AddLayerDef("brannox_style_1", 4, 6, 1);
  EXPECT_EQ(ga().layerDefinitions()[1].colour, 6);
  EXPECT_EQ(dwgtest::joined(),
            "0:Autocad Layer BRANNOX_STYLE_1 already defined.\n5:Using previous definition.\n"
            "0:Autocad Layer BRANNOX_STYLE_1 already defined.\n5:Overwriting previous definition.\n");
}

}  // namespace
