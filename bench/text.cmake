# Number text speed (RealToText, TextToReal) and definitions file reads and writes.
add_executable(bench_text ${CMAKE_CURRENT_LIST_DIR}/TextBench.cpp)
target_link_libraries(bench_text PRIVATE orvandel_core benchmark::benchmark)
target_compile_definitions(bench_text PRIVATE ORVANDEL_DEFINE_LST="${PROJECT_SOURCE_DIR}/data/Define.lst")
