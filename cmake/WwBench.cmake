# One line per benchmark program:
#
#   ww_add_bench(<name> SOURCES <files...> [LIBS <libraries...>])
#
# The program links Google Benchmark; it brings its own main (BENCHMARK_MAIN() or one that
# makes what it needs first, such as an application object).
function(ww_add_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ww_add_bench(${name}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} benchmark::benchmark)
endfunction()
