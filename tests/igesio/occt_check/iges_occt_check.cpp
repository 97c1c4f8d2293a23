// Loads an IGES file with Open CASCADE's IGES reader and fails on any
// load-check fail, or when the entity count per type and form differs from
// the expected counts ("type form count" per line). With "--notes" in place
// of the counts it prints the text of every general note (type 212) as
// Open CASCADE reads it, one line per string.
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESDimen_GeneralNote.hxx>
#include <TCollection_HAsciiString.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_CheckTool.hxx>
#include <Interface_Static.hxx>
#include <Message_Msg.hxx>
#include <TCollection_AsciiString.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

int fails_of(const Interface_CheckIterator& list, const char* what) {
  int n = 0;
  for (list.Start(); list.More(); list.Next()) {
    const Handle(Interface_Check)& ch = list.Value();
    for (int i = 1; i <= ch->NbFails(); ++i) {
      std::printf("%s fail (entity %d): %s\n", what, list.Number(), ch->CFail(i));
      ++n;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: iges_occt_check <file.igs> [counts | --notes]\n");
    return 2;
  }
  IGESControl_Reader reader;
  if (reader.ReadFile(argv[1]) != IFSelect_RetDone) {
    std::printf("FAIL: %s not loaded\n", argv[1]);
    return 1;
  }
  Handle(IGESData_IGESModel) model = reader.IGESModel();
  int fails = fails_of(reader.WS()->ModelCheckList(), "load");
  Interface_CheckTool tool(model);
  fails += fails_of(tool.CompleteCheckList(), "check");
  std::map<std::pair<int, int>, int> found;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(IGESData_IGESEntity) e = model->Entity(i);
    ++found[{e->TypeNumber(), e->FormNumber()}];
  }
  int wrong = 0;
  const bool notes = argc > 2 && std::string(argv[2]) == "--notes";
  if (notes) {
    for (int i = 1; i <= model->NbEntities(); ++i) {
      Handle(IGESDimen_GeneralNote) n = Handle(IGESDimen_GeneralNote)::DownCast(model->Entity(i));
      if (n.IsNull()) continue;
      for (int k = 1; k <= n->NbStrings(); ++k) std::printf("note: %s\n", n->Text(k)->ToCString());
    }
  } else if (argc > 2) {
    std::map<std::pair<int, int>, int> expected;
    std::ifstream in(argv[2]);
    int t, f, n;
    while (in >> t >> f >> n) expected[{t, f}] = n;
    if (expected != found) {
      ++wrong;
      for (const auto& [k, n2] : expected)
        if (found[k] != n2) std::printf("type %d form %d: expected %d, read %d\n", k.first, k.second, n2, found[k]);
      for (const auto& [k, n2] : found)
        if (!expected.count(k)) std::printf("type %d form %d: not expected, read %d\n", k.first, k.second, n2);
    }
  }
  std::printf("%s: %d entities, %d fails\n", argv[1], model->NbEntities(), fails);
  return (fails || wrong) ? 1 : 0;
}
