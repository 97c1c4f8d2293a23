# Open CASCADE's IGES reader for the benchmarks that time it beside ours:
# OCCT_FOUND_FOR_BENCH, OCCT_INCLUDE_FOR_BENCH, OCCT_LIBS_FOR_BENCH.
find_path(OCCT_INCLUDE_FOR_BENCH IGESControl_Reader.hxx PATHS /usr/include/opencascade /usr/local/include/opencascade)
set(OCCT_LIBS_FOR_BENCH)
set(OCCT_FOUND_FOR_BENCH ${OCCT_INCLUDE_FOR_BENCH})
foreach(lib TKIGES TKXSBase TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep)
  find_library(OCCT_FOR_BENCH_${lib} ${lib})
  if(OCCT_FOR_BENCH_${lib})
    list(APPEND OCCT_LIBS_FOR_BENCH ${OCCT_FOR_BENCH_${lib}})
  else()
    set(OCCT_FOUND_FOR_BENCH)
  endif()
endforeach()
