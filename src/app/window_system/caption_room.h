#pragma once

class QPushButton;

namespace melvo {

// How many twips wider a button must be to show its caption whole, 0 when
// it fits: a translated caption may be longer than the English one its
// window was laid out for.
float captionOverflowTwips(const QPushButton& button);

}  // namespace melvo
