# The programs start often: for every command a user runs, and twice for
# every file a copy run copies. With the C++ runtime linked into them (and
# the terminal libraries' archives, see src/pcside), a start loads and binds
# the C library alone.
foreach(program pcside_launcher ${PCSIDE_PROGRAMS})
  if(TARGET ${program})
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endforeach()
