# Whole orvandel-cli processes (convert of a full map, start-up) in processor time, beside
# cp and /bin/true.
if(TARGET benchmark::benchmark AND UNIX)
  add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/CliProcessBench.cpp)
  target_link_libraries(bench_cli PRIVATE benchmark::benchmark)
  target_compile_definitions(bench_cli PRIVATE ORVANDEL_CLI="$<TARGET_FILE:orvandel-cli>")
  add_dependencies(bench_cli orvandel-cli orvandel_internal)
endif()
