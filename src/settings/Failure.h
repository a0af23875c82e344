#pragma once

#include <functional>

// The one way a caught failure is reported: "Ошибка в файле %s стр. %d" with
// the name of the source file and the line of the guarded code, in a plain
// message box; the operation then goes on after its guarded block.
void ReportFailure(const char* file, int line);

// Runs body; an exception is caught, reported for file:line and goes no
// further. Returns false when body threw.
bool RunGuarded(const char* file, int line, const std::function<void()>& body);

#define VK_GUARDED(...) ::RunGuarded(__FILE__, __LINE__, [&] { __VA_ARGS__; })
