# The Wayland screen captures are modules of their own, which the program
# loads only once its loader chooses one: an X11 session never maps them nor
# PipeWire or the Wayland client library they link.
#
#   tintomat_capture_module(<name> <library> <entry.cpp>)
#
# makes tintomat-capture-<name>.so of the static library and the source that
# defines its entry (platform/capture/ScreenCaptureModule.h). The build puts
# it next to the program (app/), the install into <libdir>/tintomat/; the
# loader looks in both places, in that order.
include(GNUInstallDirs)
set(TINTOMAT_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/tintomat)
# Relative to the program's folder, so that it holds for any prefix, the
# package's too.
file(RELATIVE_PATH TINTOMAT_MODULE_DIR_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TINTOMAT_MODULE_INSTALL_DIR})
target_compile_definitions(tintomat_platform PRIVATE
  TINTOMAT_VERSION="${PROJECT_VERSION}" TINTOMAT_MODULE_DIR_FROM_PROGRAM="${TINTOMAT_MODULE_DIR_FROM_PROGRAM}")

function(tintomat_capture_module name library entry)
  set(target tintomat_capture_${name})
  add_library(${target} MODULE ${entry})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME tintomat-capture-${name}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
  target_compile_definitions(${target} PRIVATE TINTOMAT_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${target} PRIVATE ${library})
  # The entry is all it exports. Everything else it needs it links itself,
  # checked where no sanitizer runtime is left for the program to bring.
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  if(NOT TINTOMAT_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${TINTOMAT_MODULE_INSTALL_DIR})
  # Whatever builds the program builds its modules.
  add_dependencies(tintomat_platform ${target})
endfunction()
