# Each library shows other targets only its public headers, so an include of
# another library's inside does not compile.
#
#   pcside_headers(TARGET FOLDER PUBLIC HEADER...)
#
# FOLDER is the library's folder below src/ (pcside, help/cmdhelp). Its own
# sources see all of it, through a link to it at the same path in a private
# include folder. Everyone else sees the PUBLIC headers alone (paths below
# src/, wildcards allowed), through a folder in the build tree holding a link
# to each at its path, made at configure time. A public header's own
# includes must be public too: the compiler looks for them from the link's
# folder, which holds only the public ones.
#
# TARGET_inside (an interface library) gives a test of the inside the
# private folder as well.
function(pcside_headers target folder)
  cmake_parse_arguments(arg "" "" "PUBLIC" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})

  # The public folder holds real folders and links to files only, so
  # removing it never reaches into src/.
  file(REMOVE_RECURSE ${root}/public)
  file(MAKE_DIRECTORY ${root}/public)
  set(public)
  foreach(pattern ${arg_PUBLIC})
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${pattern})
    if(NOT headers)
      message(FATAL_ERROR "${target}: no public header ${pattern} in src/")
    endif()
    foreach(header ${headers})
      get_filename_component(dir ${root}/public/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${header} ${root}/public/${header} SYMBOLIC)
      list(APPEND public ${header})
    endforeach()
  endforeach()

  set(private ${root}/private/${folder})
  get_filename_component(dir ${private} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${private} SYMBOLIC)

  target_include_directories(${target} PRIVATE ${root}/private)
  target_include_directories(${target} PUBLIC ${root}/public)
  set_property(TARGET ${target} PROPERTY PCSIDE_PUBLIC_HEADERS ${public})
  set_property(GLOBAL APPEND PROPERTY PCSIDE_LIBRARIES_WITH_HEADERS ${target})
  add_library(${target}_inside INTERFACE)
  target_include_directories(${target}_inside INTERFACE ${root}/private)
  target_link_libraries(${target}_inside INTERFACE ${target})
endfunction()

# A test that compiles `#include "HEADER"` as a program linking CONSUMER
# would: with `compiles` it must compile, with `refused` the compiler must
# not find the header.
function(pcside_header_probe consumer header expectation)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${header})
    message(FATAL_ERROR "header probe: no src/${header}")
  endif()
  string(MAKE_C_IDENTIFIER "${consumer}/${header}" id)
  set(name header_probe.${consumer}.${header})
  pcside_probe_test(${name} ${consumer} ${id} "#include \"${header}\"\n")
  if(expectation STREQUAL "refused")
    # GCC and clang word it differently.
    string(REPLACE "." "\\." pattern "${header}")
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "fatal error: '?${pattern}'?:? (No such file or directory|file not found)")
  elseif(NOT expectation STREQUAL "compiles")
    message(FATAL_ERROR "header probe: ${expectation} is neither compiles nor refused")
  endif()
endfunction()

# A test that every public header of every library compiles with what a
# program linking the library sees: what a public header includes is public.
function(pcside_public_headers_probe)
  get_property(libraries GLOBAL PROPERTY PCSIDE_LIBRARIES_WITH_HEADERS)
  foreach(library ${libraries})
    get_target_property(headers ${library} PCSIDE_PUBLIC_HEADERS)
    set(text "")
    foreach(header ${headers})
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
    pcside_probe_test(public_headers.${library} ${library} public_${library} "${text}")
  endforeach()
endfunction()

# Compiles TEXT (and an empty main) with the include folders a program
# linking CONSUMER gets.
function(pcside_probe_test name consumer id text)
  set(source ${CMAKE_BINARY_DIR}/header_probes/${id}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}int main() {}\n")
  set(includes "$<TARGET_PROPERTY:${consumer},INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "-I$<JOIN:${includes},;-I>" ${source}
           COMMAND_EXPAND_LISTS)
endfunction()
