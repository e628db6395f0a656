# The fairness figures of a full table: computed whole and after an edit step; with the
# painter, the overlay over a view.
if(TARGET benchmark::benchmark)
  add_executable(bench_fairness ${CMAKE_CURRENT_LIST_DIR}/FairnessBench.cpp)
  target_link_libraries(bench_fairness PRIVATE orvandel_core benchmark::benchmark)
  if(TARGET orvandel_painting)
    target_link_libraries(bench_fairness PRIVATE orvandel_painting)
    target_compile_definitions(bench_fairness PRIVATE ORVANDEL_BENCH_OVERLAY)
  endif()
endif()

# The fairness panel of the map window after an edit step (figures, marks, sorted lines).
if(TARGET benchmark::benchmark AND TARGET orvandel_gui)
  add_executable(bench_fairness_panel ${CMAKE_CURRENT_LIST_DIR}/FairnessPanelBench.cpp)
  target_link_libraries(bench_fairness_panel PRIVATE orvandel_gui benchmark::benchmark)
endif()
