# Writes a manual page from the program's own --help and --version with help2man, so that the
# page never says anything the program does not. For a program with subcommands, the help of
# each subcommand follows as a section of its own.
#   cmake -D HELP2MAN=<help2man> -D PROGRAM=<program> -D NAME=<one line> -D OUTPUT=<page>
#         [-D SUBCOMMANDS=ON] [-D SECTIONS=<help2man include file>]
#         [-D SOURCE_DATE_EPOCH=<seconds>] -P manpage.cmake

get_filename_component(program_name "${PROGRAM}" NAME)
set(include_file "${OUTPUT}.h2m")
set(include_option "")

# Text shown as it is: no filling, and nothing troff would read as a request or an escape.
function(verbatim out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

if(SUBCOMMANDS)
  execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE top COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "\nSubcommands:\n[^\n]+(\n  [^\n]+)*" listed "${top}")
  string(REGEX MATCHALL "\n  [a-z]+ " names "${listed}")
  string(REGEX REPLACE "[\n ]" "" names "${names}")
  if(NOT names)
    message(FATAL_ERROR "no subcommands in ${program_name} --help")
  endif()
  file(WRITE "${include_file}" "[SUBCOMMANDS]\n")
  set(include_option "--include=${include_file}")
  foreach(name IN LISTS names)
    execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE help
                    COMMAND_ERROR_IS_FATAL ANY)
    verbatim(text "${help}")
    file(APPEND "${include_file}" ".SS \"${program_name} ${name}\"\n${text}")
  endforeach()
endif()

# Sections written by hand (examples, exit status, files) come after the ones from --help.
set(sections_option "")
if(SECTIONS)
  set(sections_option "--include=${SECTIONS}")
endif()

# help2man dates the page by SOURCE_DATE_EPOCH when it is set, so that a rebuild gives the same
# page.
if(DEFINED SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
endif()

# help2man reads the program's output in the locale it runs in; UTF-8 keeps the Japanese text.
# It runs the program through the shell, which would split a folder name with a blank in it:
# it is given the program by a path relative to the program's own folder.
# The installed page is compressed as Debian wants it, without a time stamp in the header.
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --locale=C.UTF-8 --section=1 "--name=${NAME}"
          ${include_option} ${sections_option} "--output=${OUTPUT}" ./${program_name}
  WORKING_DIRECTORY "${program_dir}"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${include_file}")
execute_process(COMMAND gzip -9 -n -f -k "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
