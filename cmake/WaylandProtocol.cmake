# tintomat_wayland_protocol(<target> <xml>): generates the client header and
# the glue code of one Wayland protocol into the target's build folder and
# adds them to the target, whose sources then include
# "<protocol>-client-protocol.h". It needs the pkg-config module
# wayland-scanner, which the backends that call it name in their option.
function(tintomat_wayland_protocol target xml)
  pkg_get_variable(scanner wayland-scanner wayland_scanner)
  if(NOT scanner)
    message(FATAL_ERROR "wayland-scanner is needed for ${xml}")
  endif()
  get_filename_component(name ${xml} NAME_WE)
  get_target_property(binaryDir ${target} BINARY_DIR)
  set(header ${binaryDir}/${name}-client-protocol.h)
  set(code ${binaryDir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${scanner} client-header ${xml} ${header}
    DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${scanner} private-code ${xml} ${code}
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${binaryDir})
endfunction()
