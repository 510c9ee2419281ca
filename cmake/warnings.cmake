# Warnings for the project's own targets, set on each target rather than
# globally, so that nothing imported (GoogleTest, Benchmark) gets them.
# PCSIDE_WERROR=ON makes them errors; CI builds that way.
option(PCSIDE_WERROR "Treat compiler warnings as errors" OFF)

set(PCSIDE_WARNINGS -Wall -Wextra)
if(PCSIDE_WERROR)
  list(APPEND PCSIDE_WARNINGS -Werror)
endif()

# Every library and program defined below `dir`.
function(pcside_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pcside_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(pcside_set_warnings)
  pcside_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${PCSIDE_WARNINGS})
    endif()
  endforeach()
endfunction()
