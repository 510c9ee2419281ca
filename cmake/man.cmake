# Man pages: man(7) sources in doc/man, filled in with this build's version
# and install folders, installed compressed where gzip is at hand.
find_program(GZIP_PROGRAM gzip)
set(PCSIDE_MAN_PAGES pcside.1 pcside-programs.1)
set(man_outputs)
foreach(page ${PCSIDE_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/doc/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
      DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
      COMMENT "Compressing the man page ${page}")
    list(APPEND man_outputs ${CMAKE_BINARY_DIR}/man/${page}.gz)
  else()
    list(APPEND man_outputs ${CMAKE_BINARY_DIR}/man/${page})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
