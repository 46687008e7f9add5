// The text shown for an error that ended a run, and the one for an error without a text.
#pragma once

#include <exception>
#include <string>

namespace sw::platform {

// The one text for an error that brings none of its own.
std::string UnknownErrorText();

// The text shown for an error: what() of a std::exception, UnknownErrorText() for any other;
// empty for no error.
std::string ErrorText(const std::exception_ptr& error);

}  // namespace sw::platform
