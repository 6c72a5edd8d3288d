/*
 * Exercises QtDialogHost, which shows Qt windows for plain dialog objects, and checks both the
 * widgets and what ends up in those objects. The modal dialogs block in their Run call, so a test
 * first arms a poll with WhenDialogShown; its callback inspects the dialog, works the controls and
 * ends it from inside its loop. The other boxes return at once: the test changes the dialog
 * object, passes it to the matching Update call and turns the event loop while it waits for an
 * end. Widgets are looked up by object name, so renaming one breaks these tests.
 */
#include "qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/capture_id_dialog.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/organ_info_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/wait_dialog.h"
#include "model/records.h"
#include "qt/qt_test_app.h"

namespace harmovel {
namespace {

using platform::QtDialogHost;

// With HV_DIALOG_SHOTS set to a folder, each dialog is written there as a PNG for a person to
// look at.
void Shoot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("HV_DIALOG_SHOTS");
    // An unset variable reads as empty, so an ordinary run writes no picture.
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Acts on the modal window `find` returns as soon as it is shown. If it never shows, the test
// fails and whatever modal window there is gets closed, so nothing waits for ever.
template <typename W>
void WhenModalShown(std::function<W*()> find, std::function<void(W&)> act) {
    // The timer has no parent and outlives this call; both ways out of the lambda stop it and
    // delete it. deleteLater is used because the lambda runs inside the timer's own signal.
    auto* poll = new QTimer;
    // Held by pointer because the lambda is not mutable and could not count up a captured int.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, find, act] {
        if (W* w = find(); w != nullptr && w->isVisible()) {
            // Stopped before act runs: in a nested loop the timer would fire again and act a
            // second time on the same window.
            poll->stop();
            poll->deleteLater();
            act(*w);  // may run a nested modal loop of its own
            return;
        }
        // 2000 tries at 5 ms each make a bound of about ten seconds.
        if (++*tries > 2000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the expected dialog was never shown";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        }
    });
    poll->start(5);
}

// Call this before the blocking Run call. The callback runs while that call is still on the stack,
// so it may capture the test's locals by reference.
void WhenDialogShown(const char* name, std::function<void(QDialog&)> act) {
    const QString wanted = QString::fromLatin1(name);
    WhenModalShown<QDialog>(
        [wanted]() -> QDialog* {
            // A modal window of another name, such as an error box in front, does not match, and
            // the poll goes on.
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return d != nullptr && d->objectName() == wanted ? d : nullptr;
        },
        std::move(act));
}

// Message boxes are matched by type alone, so whichever one is the active modal window is taken.
void WhenMessageBoxShown(std::function<void(QMessageBox&)> act) {
    WhenModalShown<QMessageBox>(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        std::move(act));
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
    // Null when no child has both this name and this type, so a wrong type looks the same as a
    // missing widget.
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Types into the focused widget the way a keyboard does, one key event a character.
void Type(QWidget& target, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 and only the text is filled in, which is what a line edit inserts.
        // sendEvent delivers at once, so the result can be read on return.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &press);
    }
}

void PressKey(QWidget& target, int key) {
    // The opposite of Type(): a key code without text, for keys such as Escape.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

// Each test gets a host of its own without a main window, so a box reused within one test is not
// carried into the next.
class QtDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureQtApp(); }
    QtDialogHost host{nullptr};
};

// --- Configuration

const std::vector<std::string> kPorts = {"/dev/ttyS0", "/dev/ttyUSB0", "Demo organ (simulated)"};

TEST_F(QtDialogsTest, ConfigurationShowsTheSettingsWithTheTemplatesTexts) {
    ConfigurationDialog dialog(kPorts);
    dialog.Initialise(1, "", true);
    // The callback copies what it sees into this, and the checks follow after the dialog has
    // closed. current starts at -2 because -1 is already Qt's value for no choice.
    struct Seen {
        QString title;
        QStringList groups;
        QString portLabel;
        QStringList items;
        int current = -2;
        QString checkText;
        bool checked = false;
        QString ok, cancel;
        bool okDefault = false;
        QSize size;
    } seen;
    WhenDialogShown("configurationDialog", [&](QDialog& d) {
        seen.title = d.windowTitle();
        for (QGroupBox* g : d.findChildren<QGroupBox*>()) seen.groups << g->title();
        // The texts of all labels are joined, so the comparison with "Port:" also shows that no
        // other label says anything.
        for (QLabel* l : d.findChildren<QLabel*>()) seen.portLabel += l->text();
        auto* list = Child<QComboBox>(d, "portList");
        auto* check = Child<QCheckBox>(d, "autoLink");
        auto* ok = Child<QPushButton>(d, "okButton");
        auto* cancel = Child<QPushButton>(d, "cancelButton");
        ASSERT_TRUE(list && check && ok && cancel);
        for (int i = 0; i < list->count(); ++i) seen.items << list->itemText(i);
        seen.current = list->currentIndex();
        seen.checkText = check->text();
        seen.checked = check->isChecked();
        seen.ok = ok->text();
        seen.cancel = cancel->text();
        seen.okDefault = ok->isDefault();
        seen.size = d.size();
        Shoot(d, "configuration");
        // Ends the dialog's loop, which lets the Run call below return false.
        cancel->click();
    });
    EXPECT_FALSE(host.RunConfigurationDialog(dialog));
    EXPECT_EQ(seen.title, "  Configuration");
    EXPECT_EQ(seen.groups, (QStringList{" RS-232 ", " OPTIONS "}));
    EXPECT_EQ(seen.portLabel, "Port:");
    EXPECT_EQ(seen.items, (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "Demo organ (simulated)"}));
    EXPECT_EQ(seen.current, 1);
    EXPECT_EQ(seen.checkText, "      Auto-Link On Startup");
    EXPECT_TRUE(seen.checked);
    EXPECT_EQ(seen.ok, "OK");
    EXPECT_EQ(seen.cancel, "Cancel");
    EXPECT_TRUE(seen.okDefault);
    // The template size in dialog units is a minimum; the layout may need more room with another
    // font.
    const QSize templ = platform::DialogUnitsToPixels(QApplication::font(), 143, 108);
    EXPECT_GE(seen.size.width(), templ.width());
    EXPECT_GE(seen.size.height(), templ.height());
}

TEST_F(QtDialogsTest, ConfigurationOkTakesTheChoiceAndCancelOrEscapeDropIt) {
    struct Case {
        const char* how;  // "ok", "cancel", "escape"
        bool result;
        int portIndex;
        bool autoLink;
    };
    // The cancel and escape rows expect index 0 and false, the values given to Initialise,
    // although the controls were changed.
    const Case cases[] = {
        {"ok", true, 2, true},
        {"cancel", false, 0, false},
        {"escape", false, 0, false},
    };
    for (const Case& c : cases) {
        ConfigurationDialog dialog(kPorts);
        dialog.Initialise(0, "/dev/ttyS0", false);
        const std::string how = c.how;
        WhenDialogShown("configurationDialog", [&](QDialog& d) {
            // The same changes are made in each case, so only the way of closing decides whether
            // they reach the dialog object.
            Child<QComboBox>(d, "portList")->setCurrentIndex(2);
            Child<QCheckBox>(d, "autoLink")->setChecked(true);
            if (how == "ok") {
                Child<QPushButton>(d, "okButton")->click();
            } else if (how == "cancel") {
                Child<QPushButton>(d, "cancelButton")->click();
            } else {
                PressKey(d, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(host.RunConfigurationDialog(dialog), c.result) << c.how;
        EXPECT_EQ(dialog.portIndex(), c.portIndex) << c.how;
        EXPECT_EQ(dialog.autoLink(), c.autoLink) << c.how;
        EXPECT_EQ(dialog.accepted(), c.result) << c.how;
    }
}

TEST_F(QtDialogsTest, ConfigurationSaysWhichPortWouldNotOpenAndWhy) {
    ConfigurationDialog dialog(kPorts);
    // This device is not in kPorts, so it has to be added to the list to be shown as chosen.
    dialog.Initialise(0, "/dev/ttyUSB7", false);
    dialog.ReportOpenFailure("/dev/ttyUSB7", "Permission denied",
                             "Add your user to the group \"dialout\".");
    QString said, current;
    QStringList items;
    // Becomes true only if the label is visible, lies inside the dialog and is at least as tall as
    // its wrapped text needs at that width.
    bool fits = false;
    WhenDialogShown("configurationDialog", [&](QDialog& d) {
        auto* failure = d.findChild<QLabel*>("openFailure");
        auto* list = Child<QComboBox>(d, "portList");
        ASSERT_TRUE(failure && list);
        said = failure->text();
        current = list->currentText();
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        // The whole text is inside the dialog, not cut off by the template's size.
        fits = failure->isVisible() && d.rect().contains(failure->geometry()) &&
               failure->height() >= failure->heightForWidth(failure->width());
        Shoot(d, "configuration-open-failure");
        Child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_TRUE(host.RunConfigurationDialog(dialog));
    EXPECT_EQ(said, QString("/dev/ttyUSB7 could not be opened: Permission denied.\n"
                            "Add your user to the group \"dialout\"."));
    EXPECT_EQ(current, QString("/dev/ttyUSB7"));
    // The three ports of kPorts and the device that was tried.
    EXPECT_EQ(items.size(), 4);
    EXPECT_TRUE(fits);
    EXPECT_EQ(dialog.portName(), "/dev/ttyUSB7") << "OK keeps the device that was tried";
}

// The list takes a device typed in; OK keeps it. Picking an entry again keeps that entry.
TEST_F(QtDialogsTest, ConfigurationTakesADeviceTypedIn) {
    struct Case {
        QString typed;
        std::string name;
    };
    // A device not listed, one that is listed, and an empty text, which gives an empty name and
    // does not fall back to the first port.
    const Case cases[] = {{QStringLiteral("/dev/ttyXR2"), "/dev/ttyXR2"},
                          {QStringLiteral("/dev/ttyUSB0"), "/dev/ttyUSB0"},
                          {QString(), ""}};
    for (const Case& c : cases) {
        ConfigurationDialog dialog(kPorts);
        dialog.Initialise(0, "/dev/ttyS0", false);
        bool editable = false;
        WhenDialogShown("configurationDialog", [&](QDialog& d) {
            auto* list = Child<QComboBox>(d, "portList");
            editable = list->isEditable();
            // Changes the text but not the current index, which stays on the first entry; OK must
            // therefore go by the text.
            list->setEditText(c.typed);
            Child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_TRUE(host.RunConfigurationDialog(dialog));
        EXPECT_TRUE(editable);
        EXPECT_EQ(dialog.portName(), c.name) << c.typed.toStdString();
    }
    // Shown chosen, a device the system does not list is the current text.
    ConfigurationDialog dialog(kPorts);
    dialog.Initialise(0, "", false);
    // Initialise has chosen the first port; this call then puts the device in use in its place.
    dialog.ShowPortInUse("/dev/pts/5");
    QString current;
    WhenDialogShown("configurationDialog", [&](QDialog& d) {
        current = Child<QComboBox>(d, "portList")->currentText();
        Child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_TRUE(host.RunConfigurationDialog(dialog));
    EXPECT_EQ(current, QStringLiteral("/dev/pts/5"));
    EXPECT_EQ(dialog.portName(), "/dev/pts/5");
}

TEST_F(QtDialogsTest, TimersKeepRunningWhileAModalDialogIsOpen) {
    ConfigurationDialog dialog(kPorts);
    dialog.Initialise(0, "", false);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    WhenDialogShown("configurationDialog", [&](QDialog& d) {
        // Ticks from before the dialog was up do not count: three more have to come while it is
        // open.
        const int before = ticks;
        // Waits inside the dialog's own loop; only served timers can end this wait.
        EXPECT_TRUE(test::RunEventsUntil([&] { return ticks >= before + 3; }));
        Child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_TRUE(host.RunConfigurationDialog(dialog));
    EXPECT_GE(ticks, 3);
}

// --- Organ Info

OrganInfo MakeInfo() {
    // Zeroed first, so the fields not set below have a known value.
    OrganInfo info{};
    const uint8_t code[5] = {1, 2, 3, 4, 3};
    std::memcpy(info.code, code, sizeof code);
    // The markup and the ampersand let the field test tell plain text from text that Qt has
    // interpreted.
    SetTextField(info.model, "Aurora 340 <b>&Co");
    SetTextField(info.version, "V 2.10");
    SetTextField(info.releaseText,
                 "Sound library 2024, second edition; voicing by the parish workshop");
    SetTextField(info.notepad, "Parish hall");
    info.layoutId = 12;
    info.machineId = 33;
    return info;
}

TEST_F(QtDialogsTest, OrganInfoShowsTheFieldsAndLimitsTheBoxes) {
    const OrganInfo info = MakeInfo();
    OrganInfoDialog dialog(&info);
    std::map<std::string, QString> texts;
    QStringList labels;
    QString title;
    int notepadMax = 0, idMax = 0;
    // Each flag starts as the opposite of what is expected, so a callback that never ran cannot
    // pass for a good result.
    bool layoutEnabled = true, machineEnabled = false, hasCancel = true;
    WhenDialogShown("organInfoDialog", [&](QDialog& d) {
        title = d.windowTitle();
        for (const char* name : {"code", "model", "version", "language", "sections", "release"}) {
            auto* l = Child<QLabel>(d, name);
            ASSERT_NE(l, nullptr) << name;
            // Set for the fixed texts as well, so no field depends on Qt guessing whether its
            // content is markup.
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << name;
            texts[name] = l->text();
        }
        // The captions are the labels without an object name; the fields themselves were read by
        // name above.
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->objectName().isEmpty()) labels << l->text();
        auto* notepad = Child<QLineEdit>(d, "notepad");
        auto* layoutId = Child<QLineEdit>(d, "layoutId");
        auto* machineId = Child<QLineEdit>(d, "machineId");
        ASSERT_TRUE(notepad && layoutId && machineId);
        texts["notepad"] = notepad->text();
        texts["layoutId"] = layoutId->text();
        texts["machineId"] = machineId->text();
        notepadMax = notepad->maxLength();
        idMax = machineId->maxLength();
        layoutEnabled = layoutId->isEnabled();
        machineEnabled = machineId->isEnabled();
        hasCancel = Child<QPushButton>(d, "cancelButton") != nullptr;
        Shoot(d, "organ_info");
        // There is no Cancel button, so the dialog is turned down directly; the Run call then
        // returns false.
        d.reject();
    });
    EXPECT_FALSE(host.RunOrganInfoDialog(dialog));
    EXPECT_EQ(title, "  Organ Info");
    EXPECT_EQ(labels, (QStringList{"CODE:", "MODEL:", "VERSION:", "LANGUAGE:", "SECTIONS:",
                                   "RELEASE:", "NOTEPAD:", "LAYOUT ID:", "MACHINE ID:"}));
    EXPECT_EQ(texts["code"], "1.2.3.4.3");
    EXPECT_EQ(texts["model"], "Aurora 340 <b>&Co") << "the organ's text as it is: no markup, no access key";
    EXPECT_EQ(texts["version"], "V 2.10");
    EXPECT_EQ(texts["language"], "French");
    EXPECT_EQ(texts["sections"], "3");
    EXPECT_EQ(texts["release"],
              "Sound library 2024, second edition; voicing by the parish workshop");
    EXPECT_EQ(texts["notepad"], "Parish hall");
    EXPECT_EQ(texts["layoutId"], "12");
    EXPECT_EQ(texts["machineId"], "33");
    EXPECT_EQ(notepadMax, 39);
    // Three characters still allow numbers above 127, so the range has to be checked when OK is
    // pressed.
    EXPECT_EQ(idMax, 3);
    EXPECT_FALSE(layoutEnabled);
    EXPECT_TRUE(machineEnabled);
    EXPECT_FALSE(hasCancel);
    EXPECT_FALSE(dialog.accepted());
}

TEST_F(QtDialogsTest, OrganInfoRefusesMachineId128WithTheErrorBoxAndTakes127) {
    OrganInfo info = MakeInfo();
    OrganInfoDialog dialog(&info);
    QString boxText, boxTitle;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    bool stayedOpen = false;
    WhenDialogShown("organInfoDialog", [&](QDialog& d) {
        auto* machineId = Child<QLineEdit>(d, "machineId");
        auto* notepad = Child<QLineEdit>(d, "notepad");
        // One above the highest ID that is accepted.
        machineId->setText("128");
        notepad->clear();
        notepad->setFocus();
        Type(*notepad, QString(40, QChar('n')));  // the 40th key is refused
        // Armed before the click, because the click does not return while the error box is open.
        WhenMessageBoxShown([&](QMessageBox& box) {
            boxText = box.text();
            boxTitle = box.windowTitle();
            boxIcon = box.icon();
            Shoot(box, "organ_info_error");
            box.button(QMessageBox::Ok)->click();
        });
        Child<QPushButton>(d, "okButton")->click();  // returns once the box is closed
        // Read between the two clicks: the refused OK must leave the dialog open so that the
        // number can be corrected.
        stayedOpen = d.isVisible();
        machineId->setText("127");
        Child<QPushButton>(d, "okButton")->click();
    });
    ASSERT_TRUE(host.RunOrganInfoDialog(dialog));
    EXPECT_EQ(boxText, "A MACHINE ID number between 0 and 127 is required. ");
    EXPECT_EQ(boxTitle, "Harmovel Organ Editor");
    EXPECT_EQ(boxIcon, QMessageBox::Critical);
    EXPECT_TRUE(stayedOpen);
    // Apply writes the edited values into info and says which parts have to be sent; here both the
    // ID and the notepad were changed.
    const OrganInfoSends sends = dialog.Apply(info);
    EXPECT_TRUE(sends.sendIds);
    EXPECT_TRUE(sends.sendNotepad);
    EXPECT_EQ(info.machineId, 0x7F);
    EXPECT_EQ(FieldText(info.notepad), std::string(39, 'n'));
}

TEST_F(QtDialogsTest, OrganInfoIdBoxesTakeDigitsOnly) {
    OrganInfo info = MakeInfo();
    OrganInfoDialog dialog(&info);
    QString typed;
    WhenDialogShown("organInfoDialog", [&](QDialog& d) {
        auto* machineId = Child<QLineEdit>(d, "machineId");
        machineId->clear();
        machineId->setFocus();
        // The minus, the letter and the space are refused, leaving 1, 2 and 3; the 4 no longer
        // fits into a box of three characters.
        Type(*machineId, "-1a2 34");
        typed = machineId->text();
        Child<QPushButton>(d, "okButton")->click();
    });
    ASSERT_TRUE(host.RunOrganInfoDialog(dialog));
    EXPECT_EQ(typed, "123");
    dialog.Apply(info);
    EXPECT_EQ(info.machineId, 123);
}

TEST_F(QtDialogsTest, OrganInfoWithoutIdsOrWithoutAnOrgan) {
    // An organ that reported no IDs: both boxes disabled and empty; OK still sends.
    {
        OrganInfo info = MakeInfo();
        // 255 stands for an ID the organ did not report, and the boxes then stay empty instead of
        // showing the number.
        info.layoutId = 255;
        info.machineId = 255;
        OrganInfoDialog dialog(&info);
        bool layoutEnabled = true, machineEnabled = true;
        // The question marks differ from the empty text expected, so an empty result must have
        // come from the boxes.
        QString layoutText = "?", machineText = "?";
        WhenDialogShown("organInfoDialog", [&](QDialog& d) {
            auto* layoutId = Child<QLineEdit>(d, "layoutId");
            auto* machineId = Child<QLineEdit>(d, "machineId");
            layoutEnabled = layoutId->isEnabled();
            machineEnabled = machineId->isEnabled();
            layoutText = layoutId->text();
            machineText = machineId->text();
            Child<QPushButton>(d, "okButton")->click();
        });
        ASSERT_TRUE(host.RunOrganInfoDialog(dialog));
        EXPECT_FALSE(layoutEnabled);
        EXPECT_FALSE(machineEnabled);
        EXPECT_EQ(layoutText, "");
        EXPECT_EQ(machineText, "");
        const OrganInfoSends sends = dialog.Apply(info);
        EXPECT_TRUE(sends.sendIds);
        // With the box disabled there is nothing to take over, and the 255 stays as it was.
        EXPECT_EQ(info.machineId, 255);
    }
    // No organ described: empty fields, OK only closes.
    {
        OrganInfoDialog dialog(nullptr);
        QString code = "?";
        WhenDialogShown("organInfoDialog", [&](QDialog& d) {
            code = Child<QLabel>(d, "code")->text();
            Child<QPushButton>(d, "okButton")->click();
        });
        EXPECT_TRUE(host.RunOrganInfoDialog(dialog));
        EXPECT_EQ(code, "");
        // A filled-in record is passed to Apply here, yet nothing is marked for sending because
        // the dialog was opened without an organ.
        OrganInfo info = MakeInfo();
        const OrganInfoSends sends = dialog.Apply(info);
        EXPECT_FALSE(sends.sendIds);
        EXPECT_FALSE(sends.sendNotepad);
    }
}

// --- the boxes shown while the caller goes on

TEST_F(QtDialogsTest, CaptureBoxShowsItsLinesFollowsUpdatesAndReportsExit) {
    CaptureIdDialog dialog;
    dialog.StartCapture("Bourdon 16'");
    // Returns at once with the box up; the caller goes on and keeps the event loop turning itself.
    ASSERT_TRUE(host.ShowCaptureIdDialog(dialog));
    QWidget* w = host.captureIdWindow();
    ASSERT_NE(w, nullptr);
    test::RunPendingEvents();
    EXPECT_TRUE(w->isVisible());
    // Modal only in that it blocks input to the other windows; the code that showed it is not held
    // up.
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "  Capture ID...");
    EXPECT_EQ(Child<QLabel>(*w, "line1")->text(), "CAPTURE ID FOR LOCAL REGISTER Bourdon 16'. ");
    EXPECT_EQ(Child<QLabel>(*w, "line2")->text(), "Please, push REMOTE REGISTER...");
    EXPECT_EQ(Child<QPushButton>(*w, "exitButton")->text(), "EXIT");

    // The dialog object changes first, and the box shows the new line only after the Update call.
    dialog.ShowCaptured();
    host.UpdateCaptureIdDialog(dialog);
    EXPECT_EQ(Child<QLabel>(*w, "line2")->text(),
              "ID CAPTURED!                        please, press EXIT");
    test::RunPendingEvents();
    Shoot(*w, "capture_id");

    // The waiting code leaves its loop when EXIT is pressed.
    QTimer::singleShot(0, [w] { Child<QPushButton>(*w, "exitButton")->click(); });
    // EXIT reaches the waiting code through the dialog object: the click marks it as ended, and
    // the wait looks at nothing else.
    EXPECT_TRUE(test::RunEventsUntil([&] { return dialog.ended(); }));
    EXPECT_TRUE(dialog.closedByUser());
    EXPECT_FALSE(w->isVisible());

    // A late answer of the organ changes nothing visible.
    dialog.ShowAlreadyUsed(5);
    host.UpdateCaptureIdDialog(dialog);
    EXPECT_EQ(Child<QLabel>(*w, "line2")->text(),
              "ID CAPTURED!                        please, press EXIT");

    // A new capture replaces the old one in the same box.
    CaptureIdDialog next;
    // A second dialog object takes over the box while the first one still exists, so the host has
    // to know which of them is shown.
    next.StartCapture("Flute 4'");
    host.ShowCaptureIdDialog(next);
    // The widget is the same one, so the pointer w stays usable for the checks that follow.
    EXPECT_EQ(host.captureIdWindow(), w);
    EXPECT_EQ(Child<QLabel>(*w, "line1")->text(), "CAPTURE ID FOR LOCAL REGISTER Flute 4'. ");
    host.UpdateCaptureIdDialog(dialog);  // not the one shown
    EXPECT_EQ(Child<QLabel>(*w, "line2")->text(), "Please, push REMOTE REGISTER...");
    host.CloseCaptureIdDialog();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(next.ended());  // closed by the program, not by the user
}

TEST_F(QtDialogsTest, ProgressBoxFollowsTheTransfer) {
    ProgressDialog dialog;
    ASSERT_TRUE(host.ShowProgressDialog(dialog));
    QWidget* w = host.progressWindow();
    ASSERT_NE(w, nullptr);
    auto* bar = Child<QProgressBar>(*w, "progressBar");
    ASSERT_NE(bar, nullptr);
    test::RunPendingEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "  Waiting...");
    EXPECT_FALSE(bar->isTextVisible());

    // Three changes to the object and a single Update; the bar then stands at 250 of 400.
    dialog.SetTitle("  Uploading:   organ.all");
    dialog.SetRange(0, 400);
    dialog.SetPosition(250);
    host.UpdateProgressDialog(dialog);
    EXPECT_EQ(w->windowTitle(), "  Uploading:   organ.all");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 400);
    EXPECT_EQ(bar->value(), 250);
    test::RunPendingEvents();
    Shoot(*w, "progress");

    // No voices to send: an empty bar, not a busy indicator.
    dialog.SetRange(0, 0);
    host.UpdateProgressDialog(dialog);
    // Qt draws a bar whose minimum and maximum are both 0 as a busy indicator, so the range given
    // to it must not be empty.
    EXPECT_GT(bar->maximum(), bar->minimum());
    EXPECT_EQ(bar->value(), 0);

    // The program ends the dialog itself before the box is closed, so closedByUser() stays false.
    dialog.End(ProgressDialog::kResultDone);
    host.CloseProgressDialog();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dialog.closedByUser());
}

TEST_F(QtDialogsTest, ProgressBoxShowsTheTimeLeftInItsBar) {
    ProgressDialog dialog;
    dialog.SetTitle(" Uploading configuration...");
    dialog.SetRange(0, 24);
    dialog.SetPosition(9);
    // The time is in milliseconds and does not round down: 19800 shows as 0:20 and 600 as 0:01.
    dialog.SetTimeLeft(19800);
    // What was set before the box is shown appears in it without an Update call.
    ASSERT_TRUE(host.ShowProgressDialog(dialog));
    QWidget* w = host.progressWindow();
    auto* bar = Child<QProgressBar>(*w, "progressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isTextVisible());
    EXPECT_EQ(bar->text(), "0:20 left");
    test::RunPendingEvents();
    Shoot(*w, "progress_time_left");
    dialog.SetTimeLeft(600);
    host.UpdateProgressDialog(dialog);
    EXPECT_EQ(bar->text(), "0:01 left");
    // The next transfer, a File Dump, has no time to show.
    dialog.End(ProgressDialog::kResultDone);
    host.CloseProgressDialog();
    ProgressDialog next;
    // The bar is the one from the first transfer, so its old text would still show if this call
    // did not reset it.
    host.ShowProgressDialog(next);
    EXPECT_FALSE(bar->isTextVisible());
    host.CloseProgressDialog();
}

TEST_F(QtDialogsTest, ProgressBoxMinimisesButNeverMaximises) {
    ProgressDialog dialog;
    host.ShowProgressDialog(dialog);
    QWidget* w = host.progressWindow();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Asks for the state directly, past the missing button, and the box must still refuse it.
    w->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(w->isMaximized());
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(w->isMinimized());
    host.CloseProgressDialog();
    // The next transfer's box is not left minimised.
    ProgressDialog next;
    // The box was closed while minimised, and the widget is reused, so showing it has to restore
    // its state.
    host.ShowProgressDialog(next);
    EXPECT_FALSE(w->isMinimized());
    host.CloseProgressDialog();
}

TEST_F(QtDialogsTest, ClosingABoxEndsTheWaitWithTheCancelResult) {
    struct Case {
        const char* how;  // "close" (close box) or "escape"
    };
    for (const Case& c : {Case{"close"}, Case{"escape"}}) {
        ProgressDialog dialog;
        host.ShowProgressDialog(dialog);
        QWidget* w = host.progressWindow();
        const std::string how = c.how;
        // Queued so that it happens while the wait below turns the loop, as a user's action would.
        QTimer::singleShot(0, [w, how] {
            if (how == "close") {
                w->close();
            } else {
                PressKey(*w, Qt::Key_Escape);
            }
        });
        EXPECT_TRUE(test::RunEventsUntil([&] { return dialog.ended(); })) << c.how;
        EXPECT_TRUE(dialog.closedByUser()) << c.how;
        // The close box and Escape give the same result, so the waiting code need not tell them
        // apart.
        EXPECT_EQ(dialog.result(), ModelessDialog::kResultClosed) << c.how;
        EXPECT_FALSE(w->isVisible()) << c.how;
        // The program's own close afterwards is harmless.
        host.CloseProgressDialog();
    }
}

TEST_F(QtDialogsTest, WaitBoxIsItsCaptionAndIsReused) {
    WaitDialog dialog;
    dialog.SetCaption(WaitDialog::kStoringCaption);
    dialog.Begin();
    ASSERT_TRUE(host.ShowWaitDialog(dialog));
    QWidget* w = host.waitWindow();
    ASSERT_NE(w, nullptr);
    test::RunPendingEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "  Storing:  Please, Wait...");
    // The message is the window title alone; the box has no label or other child widget.
    EXPECT_TRUE(w->findChildren<QWidget*>().isEmpty());
    // The size is compared exactly, whereas the configuration dialog may grow beyond its template.
    EXPECT_EQ(w->size(), platform::DialogUnitsToPixels(w->font(), 209, 9));
    Shoot(*w, "wait");
    dialog.End(0);
    host.CloseWaitDialog();
    EXPECT_FALSE(w->isVisible());

    dialog.SetCaption(WaitDialog::kErasingCaption);
    // The dialog object is used again after End(); if it still counted as ended, the wait below
    // would be over before the close ran.
    dialog.Begin();
    host.ShowWaitDialog(dialog);
    // The first box was hidden, not destroyed, and now carries the new caption.
    EXPECT_EQ(host.waitWindow(), w);
    EXPECT_EQ(w->windowTitle(), "  Erasing:  Please, Wait...");
    QTimer::singleShot(0, [w] { w->close(); });
    EXPECT_TRUE(test::RunEventsUntil([&] { return dialog.ended(); }));
    EXPECT_TRUE(dialog.closedByUser());
    EXPECT_EQ(dialog.result(), ModelessDialog::kResultClosed);
}

TEST_F(QtDialogsTest, BoxesFollowTheMainWindowAndGoWithIt) {
    // On the heap because the test deletes it while the host is still alive.
    auto* main = new QWidget;
    {
        QtDialogHost owned(main);
        WaitDialog dialog;
        dialog.SetCaption(WaitDialog::kStoringCaption);
        owned.ShowWaitDialog(dialog);
        ASSERT_NE(owned.waitWindow(), nullptr);
        // As a child of the main window, the box is deleted together with it by Qt.
        EXPECT_EQ(owned.waitWindow()->parentWidget(), main);
        owned.CloseWaitDialog();
        delete main;  // takes the box with it; the host must not delete it again
        // The host must notice the deletion and give null, not a stale pointer; its own destructor
        // runs only after this.
        EXPECT_EQ(owned.waitWindow(), nullptr);
    }
}

}  // namespace
}  // namespace harmovel
