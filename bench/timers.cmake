velkator_add_bench(bench_timers ${CMAKE_CURRENT_LIST_DIR}/TimersBench.cpp
  ${CMAKE_SOURCE_DIR}/tests/debugger/DebugFileBuilder.cpp)
target_include_directories(bench_timers PRIVATE ${CMAKE_SOURCE_DIR}/tests/debugger)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(bench_timers PRIVATE Qt6::Test)
