#pragma once
// The wait box: nothing but its caption bar, shown while the organ stores or erases. One
// instance serves the whole run; each use sets the caption, begins, and is ended by the code
// that hears the organ's answer, or by the user closing the box.
#include <string>

#include "dialogs/modeless_dialog.h"

namespace harmovel {

class WaitDialog : public ModelessDialog {
  public:
    static constexpr char kStoringCaption[] = "  Storing:  Please, Wait...";
    static constexpr char kErasingCaption[] = "  Erasing:  Please, Wait...";

    static constexpr int kWidthDlu = 209;
    static constexpr int kHeightDlu = 9;

    const std::string& caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }

  private:
    std::string caption_;
};

}  // namespace harmovel
