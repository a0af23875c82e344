velkator_add_bench(bench_fsm_editor ${CMAKE_CURRENT_LIST_DIR}/FsmEditorBench.cpp)
