#pragma once
// The file commands of the menus: opening, saving and exporting a configuration, moving memory
// dumps and firmware files between the disk and the organ, and loading voice files and groups
// of voices into the organ's stops. The transfers run in the transfer engine; the window gives
// the views and the selected voice.
//
// A configuration read from a file stands for an organ the editor is not linked to: opened while
// linked, it is either uploaded (and the editor links again to show what the organ now holds)
// or the editor unlinks, keeping the file's model, so that no edit goes to voices of the organ
// that the file's channels and IDs happen to address.
#include <cstdint>
#include <optional>
#include <string>

#include "files/config_file.h"
#include "console/organ_snapshots.h"
#include "files/dump_file.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "platform/changes_question.h"
#include "platform/host.h"

namespace harmovel {

class COrganLink;
class CTransferEngine;
class CTransferDialogs;
class CMaintenance;
class CWorkFile;

// What the file commands need of the window.
// The file dialog of a configuration file (Open, Save, Compare With...).
platform::FileDialogOptions ConfigFileDialog();

class FileWindow {
  public:
    virtual ~FileWindow() = default;
    // The selected voice's controls go into its record; the record goes into the controls.
    virtual void StoreSelectedVoice() = 0;
    virtual void ReloadSelectedVoice() = 0;
    // The options block the Setup view was built from, and the values of its settings.
    virtual LayoutOptions SetupOptions() const = 0;
    virtual SetupValueMap SetupValues() const = 0;
    // A configuration read from a file takes the place of the model, unlinked, with its views.
    virtual void ShowConfiguration(const files::ConfigurationFile& config) = 0;
    // The Link switch goes off; the model stays (it is the file's, not the organ's).
    virtual void UnlinkKeepingModel() = 0;
    // The Link switch, as the user would see and turn it.
    virtual bool LinkSwitchOn() const = 0;
    virtual void SetLinkSwitch(int value) = 0;
    // The stop tab of this stop shows this caption.
    virtual void ShowStopTabText(int stopNumber, const std::string& text) = 0;
    // The status line shows this caption and value.
    virtual void ShowStatus(const std::string& caption, const std::string& value) = 0;
};

class CFileCommands {
  public:
    // Questions and notices of the commands beyond the file texts.
    static constexpr char kAskSaveDownloadElsewhere[] =
        "The data received from the organ has not been saved. \nDo you want to save it in another place? ";
    static constexpr char kAskOpenWhileLinkedFormat[] =
        "The editor is linked to the organ. \nDo you want to unlink it and open \"%s\"? ";
    // After a save that left out sections the organ announced but never reported.
    static constexpr char kSectionsLeftOutCaptionFormat[] = "%zu sections not saved";
    static constexpr char kSectionsLeftOutValue[] = "never reported by organ";
    // Before unsaved edits of the file worked on would be discarded.
    static constexpr char kAskSaveChangesFormat[] = "Save the changes to %s?";

    // `questions` asks whether unsaved changes are saved; without it they are never
    // discarded (whatever would discard them does not go ahead). `snapshots` keeps the organ in
    // the library after a Save and before anything overwrites it.
    CFileCommands(platform::Host& host, COrganLink& link, CTransferEngine& engine, CTransferDialogs& transfers,
                  CMaintenance& maintenance, FileWindow& window, CWorkFile& workFile,
                  platform::ChangesQuestion* questions, OrganSnapshots& snapshots);

    // File, Open: asks for a configuration file and opens it.
    void Open();
    // Opens this configuration file as Open does once the file is chosen; true when it was read
    // (whether it was then uploaded or not).
    bool OpenPath(const std::string& path);
    // A configuration file handed to the editor from outside (its command line, a second start,
    // a file manager): opened without an organ. While linked the user is asked first, and the
    // editor unlinks before it opens; false when the user declined or the file was refused.
    bool OpenHandedOver(const std::string& path);
    // A configuration from elsewhere (the organ library) opened without an organ, as
    // OpenHandedOver opens a file (`name` names it in the question); false when declined.
    bool OpenOffline(const files::ConfigurationFile& config, const std::string& name);
    // A configuration sent to the linked organ, as Open does once the user said yes (only the
    // differences where the user takes that); the organ's state before is kept in the library.
    // Nothing but a notice while not linked.
    void Restore(const files::ConfigurationFile& config);
    // File, Save: to the file worked on without asking, or as Save As when there is none.
    // File, Save As: to the file the user names (the current name proposed). Nothing without
    // an organ model; true once the model is on the disk.
    bool Save();
    bool SaveAs();
    // File, Export.
    void Export();
    // Before the model is replaced or the window closes: unsaved changes of the file worked on
    // are saved or discarded as the user says. False when the user cancelled (or the save
    // failed, or nobody can be asked): the caller then leaves everything as it is.
    bool ConfirmDiscardChanges();
    // Tools: Download from Organ, Upload to Organ, Update Firmware.
    void DownloadDump(files::DumpArea area);
    void UploadDump(files::DumpArea area);
    void UpdateFirmware();
    // Stops MAP: a voice file into this stop; a group of voices.
    void ImportVoice(int stopNumber);
    void ImportGroup();

    // A command is running (it may be waiting in one of its dialogs or transfers).
    bool busy() const { return busy_ > 0; }
    // The configuration file worked on (opened, or saved to last); the model is that file's
    // while the link says it is from a file.
    const std::string& openedPath() const;

  private:
    struct Busy;
    bool NeedLinked();
    bool SaveTo(const std::string& path);
    void UploadConfiguration();
    // The linked organ into the library, as the state a command is about to overwrite.
    void KeepBeforeOverwrite();
    // After Open while linked: where every difference from the organ (`organ`, as it was before
    // the file took its place) can be sent as it is, offers to send only those; true when it
    // did (or the organ went meanwhile), false for the whole upload.
    bool SendDifferences(const files::ConfigurationFile& organ, const files::ConfigurationFile& file);
    bool Notice(const char* text);
    bool Ask(const std::string& text);

    platform::Host& host_;
    COrganLink& link_;
    CTransferEngine& engine_;
    CTransferDialogs& transfers_;
    CMaintenance& maintenance_;
    FileWindow& window_;
    CWorkFile& workFile_;
    platform::ChangesQuestion* questions_;
    OrganSnapshots& snapshots_;
    int busy_ = 0;
};

}  // namespace harmovel
