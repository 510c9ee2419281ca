# What a program linking a library can include: its public headers and
# those of the libraries below it, never their insides (see
# cmake/headers.cmake). The IncludeRules test checks the layers' direction.
pcside_header_probe(transfer pcside/dos/dos.h compiles)
pcside_header_probe(transfer pcside/dos/hostfs/listing_cache.h refused)
pcside_header_probe(transfer pcside/terminal/terminal.h refused)
pcside_header_probe(transfer pcside/boot.h refused)
pcside_header_probe(varnok pcside/keyscript.h refused)
pcside_header_probe(transfer transfer/skelvor.h compiles)
pcside_header_probe(transfer transfer/list_entry.h refused)
pcside_header_probe(varnok toolkit/screen.h compiles)
pcside_header_probe(varnok transfer/skelvor.h refused)
pcside_header_probe(janus_utilities outside/amiga/amiga_path.h compiles)
pcside_header_probe(janus_utilities outside/amiga/sidecar.h refused)
pcside_header_probe(command_interpreter outside/janus/report.h compiles)
pcside_header_probe(command_interpreter outside/janus/jlink_drive.h refused)
# The launcher's view: all of the PC side.
pcside_header_probe(pcside_inside pcside/terminal/terminal.h compiles)
pcside_header_probe(pcside_inside pcside/boot.h compiles)
pcside_public_headers_probe()
