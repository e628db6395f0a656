# The recovery copy: what the GUI thread pays for a copy of a full map (the snapshot and the
# worker's start), beside the whole write the worker then does.
add_executable(bench_recovery ${CMAKE_CURRENT_LIST_DIR}/RecoveryBench.cpp)
target_link_libraries(bench_recovery PRIVATE orvandel_test_support benchmark::benchmark)
