# The desktop program: the windows and dialogs as a library (shared with their tests and
# the paint benchmark) and the executable that starts them in the working folder.
set(CMAKE_AUTOMOC ON)
file(GLOB ORVANDEL_GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/*.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow/*.h
  ${CMAKE_CURRENT_LIST_DIR}/about/*.cpp ${CMAKE_CURRENT_LIST_DIR}/about/*.h
  ${CMAKE_CURRENT_LIST_DIR}/gameparams/*.cpp ${CMAKE_CURRENT_LIST_DIR}/gameparams/*.h
  ${CMAKE_CURRENT_LIST_DIR}/defeditor/*.cpp ${CMAKE_CURRENT_LIST_DIR}/defeditor/*.h
  ${CMAKE_CURRENT_LIST_DIR}/generation/*FormModule.cpp ${CMAKE_CURRENT_LIST_DIR}/generation/*FormModule.h
  ${CMAKE_CURRENT_LIST_DIR}/*/Qt*.cpp)
add_library(orvandel_gui STATIC ${ORVANDEL_GUI_SOURCES})
target_include_directories(orvandel_gui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvandel_gui PUBLIC orvandel_core Qt6::Widgets)

add_executable(orvandel ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(orvandel PRIVATE orvandel_gui)
set_target_properties(orvandel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVANDEL_APPDIR})
