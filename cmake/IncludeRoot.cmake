# The layering that the README describes, enforced by the include path: no
# library has the source tree on its path. Each has an include folder of
# its own in the build tree that holds links to just the files and folders
# it offers, at their paths in the source tree, so that an include of
# anything else does not compile:
#
#   tintomat_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...)
#
# where each path, relative to the source tree, names a file or a folder. A
# target may have one root of each visibility. Tests and benchmarks, which
# reach into the layers, keep the whole source tree on their path.
function(tintomat_include_root target visibility)
  string(TOLOWER ${visibility} kind)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target}-${kind})
  # Links from an earlier configure that names fewer paths go.
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "tintomat_include_root(${target}): ${path} is not in the source tree")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# tintomat_backend_include_root(<target> <folder> [<path>...]): a backend
# under platform/capture/wayland/ sees the layer's public headers, the
# vocabulary, its own folder and the paths it names, not the other backends'.
function(tintomat_backend_include_root target folder)
  tintomat_include_root(${target} PRIVATE ${TINTOMAT_PLATFORM_PUBLIC} platform/capture/wayland/${folder} ${ARGN})
  target_link_libraries(${target} PUBLIC tintomat_vocabulary)
endfunction()
