velkator_add_fuzz(fuzz_fsm_clipboard ${CMAKE_CURRENT_LIST_DIR}/FsmClipboardFuzz.cpp)
