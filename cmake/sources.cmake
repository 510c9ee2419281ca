# Every library takes the sources of its folder, subfolders too, so a new
# file needs no CMake line; a program's main (main.cpp, NAME_main.cpp) stays
# out, as it goes into the program on top of the library.
function(pcside_library_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "[/_]main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
