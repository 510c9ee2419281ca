# The programs start often: for every command a user runs, and twice for
# every file a copy run copies. With the C++ runtime linked into them (and
# the terminal libraries' archives, see src/pcside), a start loads and binds
# the C library alone. Sections nothing calls are left out: a third less code
# for the shell, and fewer pages to map and keep resident.
foreach(program pcside_launcher ${PCSIDE_PROGRAMS})
  if(TARGET ${program})
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
endforeach()
