// The reasons the system gives for a failed file operation, in Russian words for the user.
#pragma once

#include <string>
#include <vector>

// The Russian reason for the errno value `code`: "на диске нет свободного места" for ENOSPC and
// so on; for a code without its own words, the system's text after "системная ошибка N".
std::string RussianSystemError(int code);

// The errno values RussianSystemError has words for.
std::vector<int> KnownSystemErrors();
