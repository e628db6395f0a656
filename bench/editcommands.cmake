# The edit commands on a full table: Paste of 10,000 planets, an edit of the properties
# panel on 10,000 selected planets, one arrow-key step of 10,000 selected planets.
if(TARGET benchmark::benchmark)
  add_executable(bench_editcommands ${CMAKE_CURRENT_LIST_DIR}/EditCommandsBench.cpp)
  target_link_libraries(bench_editcommands PRIVATE orvandel_core benchmark::benchmark)
endif()
