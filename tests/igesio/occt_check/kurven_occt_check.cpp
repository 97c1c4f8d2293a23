// Reads an IGES file with Open CASCADE and checks that each listed point
// ("entity tolerance x y") lies on the curve of its entity (the entity's
// position in the Directory section, from 1) within the tolerance.
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstdio>
#include <fstream>
#include <map>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kurven_occt_check <file.igs> <points>\n");
    return 2;
  }
  IGESControl_Reader reader;
  if (reader.ReadFile(argv[1]) != IFSelect_RetDone) {
    std::printf("FAIL: %s not loaded\n", argv[1]);
    return 1;
  }
  Handle(IGESData_IGESModel) model = reader.IGESModel();
  std::map<int, TopoDS_Shape> formen;
  std::ifstream in(argv[2]);
  int n = 0, falsch = 0, gelesen = 0;
  double tol = 0, x = 0, y = 0, groesst = 0;
  while (in >> n >> tol >> x >> y) {
    ++gelesen;
    if (!formen.count(n)) {
      reader.ClearShapes();
      if (n < 1 || n > model->NbEntities() || !reader.TransferEntity(model->Entity(n)) || reader.NbShapes() < 1) {
        std::printf("FAIL: entity %d not transferred\n", n);
        return 1;
      }
      formen[n] = reader.OneShape();
    }
    BRepExtrema_DistShapeShape abstand(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, 0)).Vertex(), formen[n]);
    const double d = abstand.IsDone() ? abstand.Value() : 1e30;
    if (d > groesst) groesst = d;
    if (d > tol) {
      ++falsch;
      std::printf("entity %d: point (%g, %g) is %g from the curve (at most %g)\n", n, x, y, d, tol);
    }
  }
  std::printf("%s: %d points, %d off the curves, largest distance %g\n", argv[1], gelesen, falsch, groesst);
  return (falsch || gelesen == 0) ? 1 : 0;
}
