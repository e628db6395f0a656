# Map file speed: native save and load, exchange export and turn-zero report of a full
# table, each beside a plain write of the same number of bytes.
add_executable(bench_mapfiles ${CMAKE_CURRENT_LIST_DIR}/MapFilesBench.cpp)
target_link_libraries(bench_mapfiles PRIVATE orvandel_test_support benchmark::benchmark)
