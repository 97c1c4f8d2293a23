# dxflib (Debian libdxflib-dev) for the benchmarks that time it beside ours:
# DXFLIB_INCLUDE_DIR and DXFLIB_LIBRARY, both set when it is found.
find_path(DXFLIB_INCLUDE_DIR dl_dxf.h PATH_SUFFIXES dxflib)
find_library(DXFLIB_LIBRARY dxflib)
