#pragma once
// The configuration file the editor works on: which file the model was opened from or last
// saved to, and whether the model holds edits the file lacks. The window's title names it.
#include <functional>
#include <string>
#include <string_view>

namespace harmovel {

class CWorkFile {
  public:
    // The title format: the title the window has without a file (the application's, with the
    // organ's name while linked), then the file's name and the modified mark.
    static constexpr char kTitleFormat[] = "%s - %s%s";
    static constexpr char kModifiedMark[] = "*";

    // `changed` is told whenever the title would change.
    explicit CWorkFile(std::function<void()> changed) : changed_(std::move(changed)) {}

    // The model is this file's as it is on the disk: opened from it, or just written to it.
    void Opened(const std::string& path);
    void Saved(const std::string& path) { Opened(path); }
    // The model is no file's any more (a link replaced it, or it is gone).
    void Forget();
    // The model was edited; `offline` edits (of a model from a file) are unsaved work.
    void Edited();
    // The unsaved edits are given up: the model is about to be replaced or closed.
    void DiscardChanges();

    bool known() const { return !path_.empty(); }
    bool modified() const { return modified_; }
    const std::string& path() const { return path_; }
    // The file's name without its folder, as the questions and the title show it.
    std::string name() const;
    // The window's title for `plainTitle`, the title without a file.
    std::string Title(std::string_view plainTitle) const;

  private:
    std::function<void()> changed_;
    std::string path_;
    bool modified_ = false;
};

}  // namespace harmovel
