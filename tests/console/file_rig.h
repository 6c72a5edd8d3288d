#pragma once
// The console with its file commands, against the simulated organ: modal runs deliver the
// organ's bytes, move its clock with the host's and let the scripted user act between rounds;
// files go to a folder of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/parameter_tags.h"
#include "files/config_file.h"
#include "resources/strings.h"
#include "support/console_rig.h"

namespace harmovel::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const std::string& path, const Bytes& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A folder below the system's temporary folder, removed afterwards.
class Folder {
  public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hv-console-files-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty());
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// SysEx messages of a byte stream.
inline std::vector<Bytes> SysExMessages(const Bytes& stream) {
    std::vector<Bytes> out;
    Bytes cur;
    for (uint8_t b : stream) {
        if (b == 0xF0) cur.clear();
        cur.push_back(b);
        if (b == 0xF7) out.push_back(cur);
    }
    return out;
}

inline bool IsCancel(const Bytes& m) { return m == Bytes{0xF0, 0x7E, 0x00, 0x7D, 0x00, 0xF7}; }
inline bool IsDumpHeader(const Bytes& m) { return m.size() > 6 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x01; }
inline bool IsDumpRequest(const Bytes& m) { return m.size() > 6 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x03; }

struct FileRig : Rig {
    explicit FileRig(const sim::SimConfig& c = Model(0x61, 0x00)) : Rig(c) {
        host.modalPump = [this] {
            dialogs.ServeUser();
            ports.organ.tick(host.Now());
            ports.device.pump();
        };
    }
    // The Volume knob of the Param EDIT view.
    CControl& Volume() { return *console->paramEditPage().FindControl(VoiceFieldTag(kVolume)); }
    CConsole& c() { return *console; }
    sim::OrganSimulator& organ() { return ports.organ; }
    COrganLink& link() { return console->link(); }
    OrganModel* model() { return console->link().organ(); }
    void Command(int id) { console->OnCommand(id); }
    // The menu bar's item for a command, as the platform shows it (submenus searched).
    const platform::MenuItem* MenuItemOf(int command) const { return ItemIn(host.menuBar.items, command); }
    static const platform::MenuItem* ItemIn(const std::vector<platform::MenuItem>& items, int command) {
        for (const auto& item : items) {
            if (item.kind == platform::MenuItem::Kind::kCommand && item.command == command) return &item;
            if (const platform::MenuItem* inner = ItemIn(item.items, command)) return inner;
        }
        return nullptr;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // Messages the editor wrote since the last call.
    std::vector<Bytes> SentMessages() { return SysExMessages(Sent()); }
    // The configuration of the current model, as Save writes it.
    files::ConfigurationFile Current() {
        return files::ConfigurationOf(*model(), console->SetupOptions(), console->SetupValues());
    }
    Folder folder;
};

// The selected voice's volume as its knob shows it, and the user's turn of it (a commit of the
// knob, as a release of the mouse makes).
inline int ShownVolume(FileRig& rig) { return static_cast<int>(rig.Volume().GetValue()); }
inline void EditVolume(FileRig& rig, int value) {
    rig.Volume().SetValue(static_cast<float>(value));
    rig.c().paramEditPage().OnChildCommit(VoiceFieldTag(kVolume));
}
// A volume other than `value`.
inline int OtherValue(int value) { return value == 64 ? 65 : 64; }

}  // namespace harmovel::test
