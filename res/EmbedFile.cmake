# Turns a file into a C++ source that defines its bytes as an array, so the
# program carries the file without reading it at run time.
#
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<name> -DHEADER=<include> -P EmbedFile.cmake
#
# The source defines `const unsigned char <name>[]` and
# `const std::size_t <name>Size`, as declared in the header it includes.

foreach(argument INPUT OUTPUT SYMBOL HEADER)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${argument}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)

# Sixteen bytes a line keeps the generated source readable in a diff viewer.
set(line_of_bytes "")
foreach(i RANGE 1 16)
  string(APPEND line_of_bytes "[0-9a-f][0-9a-f]")
endforeach()
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${input_name} by EmbedFile.cmake. Do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
  "extern const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL});\n")
