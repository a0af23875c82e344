velkator_add_fuzz(fuzz_ftp_entry ${CMAKE_CURRENT_LIST_DIR}/FtpEntryFuzz.cpp)
