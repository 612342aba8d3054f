#pragma once

#include <QString>
#include <string_view>

namespace melvo {

// A text the core marks with MELVO_TRANSLATABLE, in the user's language.
QString coreText(const char* context, std::string_view english);

}  // namespace melvo
