# The screen read on Wayland desktops through the screen-cast portal, with
# frames from PipeWire. ON needs libpipewire and Qt's D-Bus module, OFF
# builds without it, AUTO builds it when both are found. The pure parts
# (where a stream lies on the screen, the pointer in a buffer's metadata,
# reading a region of a mapped frame) are a library of their own, so that
# their tests link nothing else.
set(TINTOMAT_WITH_PORTAL AUTO CACHE STRING "Build the screen-cast portal backend: ON, OFF or AUTO")
set_property(CACHE TINTOMAT_WITH_PORTAL PROPERTY STRINGS ON OFF AUTO)
set(portalBuilt OFF)
if(NOT TINTOMAT_WITH_PORTAL STREQUAL "OFF")
  set(portalRequired)
  if(TINTOMAT_WITH_PORTAL STREQUAL "ON")
    set(portalRequired REQUIRED)
  endif()
  find_package(PkgConfig ${portalRequired})
  if(PkgConfig_FOUND)
    pkg_check_modules(TINTOMAT_PIPEWIRE ${portalRequired} IMPORTED_TARGET libpipewire-0.3)
  endif()
  find_package(Qt6 COMPONENTS DBus ${portalRequired})
  if(TINTOMAT_PIPEWIRE_FOUND AND TARGET Qt6::DBus)
    set(portalBuilt ON)
  endif()
endif()

if(portalBuilt)
  add_library(tintomat_wayland_frames STATIC
    capture/wayland/portal/CursorMeta.cpp
    capture/wayland/portal/FrameBuffer.cpp
    capture/wayland/portal/FrameRegion.cpp
    capture/wayland/portal/StreamLayout.cpp
  )
  target_include_directories(tintomat_wayland_frames PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tintomat_wayland_frames PUBLIC PkgConfig::TINTOMAT_PIPEWIRE)

  add_library(tintomat_wayland_portal STATIC
    capture/wayland/portal/CaptureLogging.cpp
    capture/wayland/portal/PipeWireStreams.cpp
    capture/wayland/portal/PortalCaptureFactory.cpp
    capture/wayland/portal/PortalScreenCapture.cpp
    capture/wayland/portal/PortalSession.cpp
  )
  set_target_properties(tintomat_wayland_portal PROPERTIES AUTOMOC ON)
  target_include_directories(tintomat_wayland_portal PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tintomat_wayland_portal
    PUBLIC tintomat_wayland_frames
    PRIVATE Qt6::Gui Qt6::DBus PkgConfig::TINTOMAT_PIPEWIRE)

  target_compile_definitions(tintomat_platform PRIVATE TINTOMAT_WITH_PORTAL)
  target_link_libraries(tintomat_platform PRIVATE tintomat_wayland_portal)
else()
  message(STATUS "Building without the screen-cast portal: Wayland desktops cannot be read through it")
endif()
set(TINTOMAT_PORTAL_BUILT ${portalBuilt} PARENT_SCOPE)
