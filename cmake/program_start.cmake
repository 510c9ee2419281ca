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

# The code that common runs execute (each program's start and first frame,
# the shell's listing and key loop, the copy loop's children) is laid out
# together at the front of the text, in the order of the program's list in
# cmake/hot-functions, so that a start faults in a few pages instead of most
# of the text. The lists come from real runs (scripts/hot-functions remakes
# them); a name that a program lacks is passed over, so a stale list costs
# speed only. lld orders by symbol; where it cannot link the programs they
# are linked as before, unordered.
set(PCSIDE_HOT_FUNCTIONS ${CMAKE_SOURCE_DIR}/cmake/hot-functions)
set(PCSIDE_HOT_LAYOUT OFF)
if(NOT PCSIDE_FUZZ AND EXISTS ${PCSIDE_HOT_FUNCTIONS}/any-program.list)  # fuzzing: not what is measured
  set(hot_layout_options -fuse-ld=lld -Wl,--no-warn-symbol-ordering)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "${program_link_options};${hot_layout_options};-Wl,--symbol-ordering-file=${PCSIDE_HOT_FUNCTIONS}/any-program.list"
                    PCSIDE_LLD_ORDERS_SYMBOLS)
  if(PCSIDE_LLD_ORDERS_SYMBOLS)
    set(PCSIDE_HOT_LAYOUT ON)
    list(APPEND program_link_options ${hot_layout_options})
    # A program file that lld wrote through a mapping sits in the page cache
    # in single pages, and each start then takes a page fault for every few
    # pages it runs: written plainly, it starts about a quarter of a
    # millisecond sooner (as a copy of it, or an installed one, does).
    check_linker_flag(CXX "${program_link_options};-Wl,--no-mmap-output-file" PCSIDE_LLD_WRITES_PLAINLY)
    if(PCSIDE_LLD_WRITES_PLAINLY)
      list(APPEND program_link_options -Wl,--no-mmap-output-file)
    endif()
    # A list made for a program that had none is seen at the next build.
    file(GLOB hot_lists CONFIGURE_DEPENDS ${PCSIDE_HOT_FUNCTIONS}/*.list)
  endif()
endif()

# A position-independent program relocates its own pointers at every start
# (some 3,700 of them in the shell). Packed as a bitmap of the words to move
# (RELR), the table is 0.8 KB instead of 90 KB and takes a third of the
# instructions to apply. The C library linked in must know the form (glibc
# 2.36 and later).
if(PCSIDE_STATIC_PROGRAMS)
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <features.h>
#if !__GLIBC_PREREQ(2, 36)
#error no RELR
#endif
int main() {}" PCSIDE_LIBC_APPLIES_RELR)
  if(PCSIDE_LIBC_APPLIES_RELR)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "${program_link_options};-Wl,--pack-dyn-relocs=relr" PCSIDE_LINKER_PACKS_RELR)
    if(PCSIDE_LINKER_PACKS_RELR)
      list(APPEND program_link_options -Wl,--pack-dyn-relocs=relr)
    else()
      check_linker_flag(CXX "${program_link_options};-Wl,-z,pack-relative-relocs" PCSIDE_LINKER_PACKS_RELATIVE)
      if(PCSIDE_LINKER_PACKS_RELATIVE)
        list(APPEND program_link_options -Wl,-z,pack-relative-relocs)
      endif()
    endif()
  endif()
endif()

foreach(program pcside_launcher ${PCSIDE_PROGRAMS})
  if(NOT TARGET ${program})
    continue()
  endif()
  target_link_options(${program} PRIVATE ${program_link_options} -Wl,--gc-sections)
  if(PCSIDE_HOT_LAYOUT)
    get_target_property(name ${program} OUTPUT_NAME)
    if(NOT name)
      set(name ${program})
    endif()
    set(list ${PCSIDE_HOT_FUNCTIONS}/${name}.list)
    if(NOT EXISTS ${list})
      set(list ${PCSIDE_HOT_FUNCTIONS}/any-program.list)
    endif()
    target_link_options(${program} PRIVATE -Wl,--symbol-ordering-file=${list})
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${list})
  endif()
endforeach()
