// Failures of the copy go to standard error, one line each, with the path
// and the system's reason.
#pragma once

#include <string>

void Report_Copy_Failure(const std::string& path, const std::string& reason);
