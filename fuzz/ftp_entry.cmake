velkator_add_fuzz(ftp_entry FtpEntryFuzz.cpp)
