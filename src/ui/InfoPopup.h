#pragma once
// Informative pop-ups raised by the game during play: a title, one line of text, a picture from the
// interface atlas and one button that closes the pop-up (the close button closes it too). They go
// through WindowPopup::Init, so while another pop-up is shown (or the interface holds pop-ups back)
// they wait in its queue by priority. Main thread only.
#include <cstdint>
#include <string>

#include "ui/PopupData.h"

namespace kitout {

struct InfoPopup {
  // The texts are shown as given (already localized); an empty spriteName hides the picture.
  static PopupData Make(const std::string& title, const std::string& description, const std::string& spriteName,
                        const std::string& buttonText, int32_t priority);
  // Hands `data` to the scene's pop-up window; false when the scene has none.
  static bool Request(const PopupData& data);
};

}  // namespace kitout
