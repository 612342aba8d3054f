#pragma once

#include <QString>
#include <string_view>

namespace melvo {

// A detail or reason of the check (English, made of the core's detail
// templates) in the user's language: read back against the templates, the
// longest first, with its values translated in turn. Values that are no
// template (names, numbers, paths) and text that matches none stay as they
// are, as do quoted values and keep, the song's own text (a file name, a
// tag's value, a line of it) where the detail holds it; parts joined by "; "
// are translated one by one.
QString translatedDetail(std::string_view english, std::string_view keep = {});

}  // namespace melvo
