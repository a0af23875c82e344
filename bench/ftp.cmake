velkator_add_bench(bench_ftp ${CMAKE_CURRENT_LIST_DIR}/FtpBench.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/FtpTestServer.cpp)
target_include_directories(bench_ftp PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_ftp PRIVATE
  VELKATOR_FTP_SERVER_SCRIPT="${CMAKE_SOURCE_DIR}/tests/support/ftpserver.py")
