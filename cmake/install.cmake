# Where an installation puts things: the launcher on PATH, the programs of
# the PC side in a folder of their own (machine folders name them, the
# launcher finds them there), man pages, bash completion and the README.

# The programs a machine folder can name; a new one is added here.
set(PCSIDE_PROGRAMS
    VARNOKSW QUIRZA MORVA14 SKELVOR
    AREAD AWRITE JLINK ATIME AMOUSE
    COMMAND
    FORMAT CHKDSK DISKCOPY LABEL)

install(TARGETS pcside_launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The page renderer that `pcside print` and the programs' PDF jobs run.
install(TARGETS printed_pages_program RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pcside)
foreach(program ${PCSIDE_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pcside)
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/data/bash-completion/pcside
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pcside)
