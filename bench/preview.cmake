# The generation dialog's preview: a map of 1,000 races generated on the worker thread into
# the preview's own document, from the request to the result on the waiting thread (budget
# 150 ms), for Internal.dll (both layouts) and Spiral.dll.
add_executable(bench_preview ${CMAKE_CURRENT_LIST_DIR}/PreviewBench.cpp)
target_link_libraries(bench_preview PRIVATE orvandel_test_support benchmark::benchmark)
add_dependencies(bench_preview orvandel_internal orvandel_spiral)
target_compile_definitions(bench_preview PRIVATE ORVANDEL_APPDIR="${ORVANDEL_APPDIR}/")
