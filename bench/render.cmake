# A 4000 x 4000 PNG of 100,000 planets, painted and written.
if(TARGET orvandel_painting AND TARGET benchmark::benchmark)
  add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMaps.h)
  target_link_libraries(bench_render PRIVATE orvandel_painting benchmark::benchmark)
endif()
