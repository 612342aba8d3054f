#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace melvo {

// One record of a CSV file (RFC 4180): the fields separated by commas, a
// field that holds a comma, a quote or a line break quoted with its quotes
// doubled, ended by CR LF. A field that begins with "=", "+", "-", "@", a
// tab or a carriage return gets a leading "'", so that no spreadsheet takes
// it for a formula; a NUL is written as U+FFFD.
std::string csvRecord(const std::vector<std::string_view>& fields);

}  // namespace melvo
