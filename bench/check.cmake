# The map check of a full table (problems panel, orvandel-cli check), and an edit step with
# the check that follows it.
if(TARGET benchmark::benchmark)
  add_executable(bench_check ${CMAKE_CURRENT_LIST_DIR}/CheckBench.cpp)
  target_link_libraries(bench_check PRIVATE orvandel_core benchmark::benchmark)
endif()
