velkator_add_fuzz(fuzz_fsm_reader ${CMAKE_CURRENT_LIST_DIR}/FsmReaderFuzz.cpp)
