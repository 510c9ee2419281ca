# The programs start often: for every command a user runs, and twice for
# every file a copy run copies. Linked whole (the C library too, as a
# position-independent static program), a start maps one file and binds
# nothing: no loader, no symbol look-ups, no relocations against other
# objects. Sections nothing calls are left out: a third less code for the
# shell, and fewer pages to map and keep resident.
#
# A C library linked in does not follow the system's updates of it: a
# distribution that wants that turns PCSIDE_STATIC_PROGRAMS off and the
# programs load the C library alone (the C++ runtime and the terminal
# libraries' archives stay linked in, see src/pcside). The static link
# refuses any use of the C library that would load parts of it at run time
# (user and host look-ups, character set conversions): those warnings stop
# the build.
if(PCSIDE_FUZZ)
  set(static_default OFF)  # the sanitizers' runtimes are shared libraries
else()
  set(static_default ON)
endif()
option(PCSIDE_STATIC_PROGRAMS "Link the programs statically, the C library included" ${static_default})

if(PCSIDE_STATIC_PROGRAMS)
  set(program_link_options -static-pie -Wl,--fatal-warnings)
else()
  set(program_link_options -static-libstdc++ -static-libgcc)
endif()
foreach(program pcside_launcher ${PCSIDE_PROGRAMS})
  if(TARGET ${program})
    target_link_options(${program} PRIVATE ${program_link_options} -Wl,--gc-sections)
  endif()
endforeach()
