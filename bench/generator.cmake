# Generation speed and quality: Internal.dll (both layouts) and Spiral.dll filling 100,000
# planets for 10,000 races, and maps of 25 to 1,000 races, beside fills of the same records
# with unconstrained random positions.
add_executable(bench_generator ${CMAKE_CURRENT_LIST_DIR}/GeneratorBench.cpp)
target_link_libraries(bench_generator PRIVATE orvandel_test_support benchmark::benchmark)
add_dependencies(bench_generator orvandel_internal orvandel_spiral)
target_compile_definitions(bench_generator PRIVATE ORVANDEL_APPDIR="${ORVANDEL_APPDIR}/")
