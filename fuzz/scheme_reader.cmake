velkator_add_fuzz(fuzz_scheme_reader ${CMAKE_CURRENT_LIST_DIR}/SchemeReaderFuzz.cpp)
