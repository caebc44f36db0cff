# The one pattern for the optional backends. Each has the cache option
# TINTOMAT_WITH_<NAME>:
#   AUTO (the default)  built when everything it needs is found
#   ON                  the configure fails and names what is missing
#   OFF                 not built; the program has no such backend
#
#   tintomat_backend_option(<NAME> "<what it is>"
#     [PKG_CONFIG <module>...]   pkg-config modules, linked together as
#                                PkgConfig::TINTOMAT_<NAME>
#     [QT <module>...]           Qt 6 modules, such as DBus
#     [QT_PRIVATE <module>...]   Qt 6 modules whose private headers it includes)
#
# sets TINTOMAT_<NAME>_BUILT, seen by the whole project.
find_package(PkgConfig)

# Appends to missing_out the pkg-config modules of modules that are not found.
function(_tintomat_missing_pkg_config missing_out)
  set(missing ${${missing_out}})
  foreach(module IN LISTS ARGN)
    if(NOT PkgConfig_FOUND)
      list(APPEND missing "pkg-config (for ${module})")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "TINTOMAT_PROBE_${module}" probe)
    pkg_check_modules(${probe} QUIET ${module})
    if(NOT ${probe}_FOUND)
      list(APPEND missing "${module} (pkg-config)")
    endif()
  endforeach()
  set(${missing_out} ${missing} PARENT_SCOPE)
endfunction()

# Appends to missing_out the Qt 6 modules that are not found, and with
# PRIVATE those whose private headers are not installed.
function(_tintomat_missing_qt missing_out kind)
  set(missing ${${missing_out}})
  foreach(module IN LISTS ARGN)
    find_package(Qt6 QUIET COMPONENTS ${module})
    if(NOT TARGET Qt6::${module})
      list(APPEND missing "Qt6${module}")
      continue()
    endif()
    if(kind STREQUAL "PRIVATE")
      # Qt up to 6.8 defines the private target whether its headers are
      # installed or not; from 6.9 it is a package of its own.
      find_package(Qt6 QUIET COMPONENTS ${module}Private)
      set(headersFound OFF)
      if(TARGET Qt6::${module}Private)
        get_target_property(dirs Qt6::${module}Private INTERFACE_INCLUDE_DIRECTORIES)
        set(headersFound ON)
        foreach(dir IN LISTS dirs)
          if(NOT dir MATCHES "^\\$<" AND NOT IS_DIRECTORY "${dir}")
            set(headersFound OFF)
          endif()
        endforeach()
      endif()
      if(NOT headersFound)
        list(APPEND missing "Qt6${module}'s private headers")
      endif()
    endif()
  endforeach()
  set(${missing_out} ${missing} PARENT_SCOPE)
endfunction()

function(tintomat_backend_option name description)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "PKG_CONFIG;QT;QT_PRIVATE")
  set(option TINTOMAT_WITH_${name})
  set(${option} AUTO CACHE STRING "Build ${description}: AUTO (when what it needs is found), ON or OFF")
  set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
  set(mode ${${option}})
  if(NOT mode MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "${option} is \"${mode}\"; it takes AUTO, ON or OFF")
  endif()

  set(built OFF)
  if(mode STREQUAL "OFF")
    message(STATUS "Building without ${description} (${option}=OFF)")
  else()
    set(missing)
    _tintomat_missing_pkg_config(missing ${ARG_PKG_CONFIG})
    _tintomat_missing_qt(missing PUBLIC ${ARG_QT})
    _tintomat_missing_qt(missing PRIVATE ${ARG_QT_PRIVATE})
    list(JOIN missing ", " missingText)
    if(missing AND mode STREQUAL "ON")
      message(FATAL_ERROR "${option}=ON, but ${description} needs what is not found here: ${missingText}. "
        "scripts/setup installs it; -D${option}=OFF builds without it.")
    elseif(missing)
      message(STATUS "Building without ${description}: not found: ${missingText}")
    else()
      set(built ON)
      if(ARG_PKG_CONFIG)
        pkg_check_modules(TINTOMAT_${name} REQUIRED QUIET IMPORTED_TARGET ${ARG_PKG_CONFIG})
      endif()
      message(STATUS "Building ${description}")
    endif()
  endif()
  set(TINTOMAT_${name}_BUILT ${built} CACHE INTERNAL "Whether ${description} is built")
endfunction()
