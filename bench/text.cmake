# Number text speed: RealToText and TextToReal per call on the values map files hold.
add_executable(bench_text ${CMAKE_CURRENT_LIST_DIR}/TextBench.cpp)
target_link_libraries(bench_text PRIVATE orvandel_core benchmark::benchmark)
