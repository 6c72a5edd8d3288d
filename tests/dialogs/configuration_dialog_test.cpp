/*
 * Exercises the state behind the port dialog. Initialise picks an entry from a stored index and
 * name, SelectPort, EnterPort and SetAutoLink change what is shown, and Accept or Cancel decides
 * whether ApplyTo writes the result into the caller's three variables. A port that failed to open,
 * is in use or was typed in may be appended to the list, and the first two also change what Cancel
 * returns to. An index of -1 with an empty name means that nothing is chosen.
 */
#include "dialogs/configuration_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harmovel {
namespace {

const std::vector<std::string> kPorts = {"/dev/ttyS0", "/dev/ttyUSB0", "Demo organ (simulated)"};

TEST(ConfigurationDialog, NumberedPortsAreCom1ToCom16InOrder) {
    const std::vector<std::string> names = ConfigurationDialog::ComPortNames();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "COM1");
    EXPECT_EQ(names[1], "COM2");
    EXPECT_EQ(names.back(), "COM16");
}

TEST(ConfigurationDialog, FirstStartOnNumberedPortsShowsCom2AndNoAutoLink) {
    ConfigurationDialog d(ConfigurationDialog::ComPortNames());
    // The index counts from 0, so 1 is the second port, COM2.
    d.Initialise(1, "", false);
    EXPECT_EQ(d.portIndex(), 1);
    EXPECT_EQ(d.portName(), "COM2");
    EXPECT_FALSE(d.autoLink());
    EXPECT_FALSE(d.accepted());
}

TEST(ConfigurationDialog, InitialSelectionPrefersTheStoredName) {
    struct Case {
        int index;
        std::string name;
        int expected;
    };
    // The index counts only when the name is empty. In the last row index 1 would be /dev/ttyUSB0,
    // but falling back to it would quietly pick another device than the stored one.
    const Case cases[] = {
        {0, "Demo organ (simulated)", 2},  // the name wins over a stale index
        {2, "/dev/ttyS0", 0},
        {1, "", 1},   // no name stored: the index
        {5, "", -1},  // index beyond the devices present
        {-1, "", -1},
        {1, "/dev/ttyACM3", -1},  // the stored device is gone: nothing chosen for it
    };
    for (const Case& c : cases) {
        ConfigurationDialog d(kPorts);
        d.Initialise(c.index, c.name, true);
        EXPECT_EQ(d.portIndex(), c.expected) << c.index << " " << c.name;
        // The sign is tested before the cast, because -1 turned into size_t would be a huge index.
        EXPECT_EQ(d.portName(), c.expected < 0 ? "" : kPorts[static_cast<size_t>(c.expected)]);
        EXPECT_TRUE(d.autoLink());
    }
}

TEST(ConfigurationDialog, SelectionStaysInsideTheList) {
    ConfigurationDialog d(kPorts);
    d.Initialise(0, "", false);
    // With three entries the valid indexes are 0 to 2, plus -1 for no choice. A refused call
    // returns false and leaves the earlier selection standing.
    EXPECT_FALSE(d.SelectPort(3));
    EXPECT_FALSE(d.SelectPort(-2));
    EXPECT_EQ(d.portIndex(), 0);
    EXPECT_TRUE(d.SelectPort(-1));
    EXPECT_EQ(d.portName(), "");
    EXPECT_TRUE(d.SelectPort(2));
    EXPECT_EQ(d.portName(), "Demo organ (simulated)");
}

TEST(ConfigurationDialog, OkHandsOverWhatIsShownAndCancelChangesNothing) {
    // OK with the values changed.
    {
        ConfigurationDialog d(kPorts);
        d.Initialise(0, "/dev/ttyS0", false);
        ASSERT_TRUE(d.SelectPort(2));
        d.SetAutoLink(true);
        d.Accept();
        // These start with the old settings, so the checks below show that all three are
        // overwritten.
        int index = 0;
        std::string name = "/dev/ttyS0";
        bool autoConnect = false;
        ASSERT_TRUE(d.ApplyTo(index, name, autoConnect));
        EXPECT_EQ(index, 2);
        EXPECT_EQ(name, "Demo organ (simulated)");
        EXPECT_TRUE(autoConnect);
    }
    // OK with nothing changed still hands the values over: the port is reopened.
    {
        ConfigurationDialog d(kPorts);
        d.Initialise(1, "", true);
        d.Accept();
        // Neither 7 nor an empty name matches the dialog's choice, so an ApplyTo that skipped
        // unchanged values would fail here.
        int index = 7;
        std::string name;
        bool autoConnect = false;
        ASSERT_TRUE(d.ApplyTo(index, name, autoConnect));
        EXPECT_EQ(index, 1);
        EXPECT_EQ(name, "/dev/ttyUSB0");
        EXPECT_TRUE(autoConnect);
    }
    // Cancel after changes: the dialog is back at its start and writes nothing.
    {
        ConfigurationDialog d(kPorts);
        d.Initialise(1, "", false);
        ASSERT_TRUE(d.SelectPort(0));
        d.SetAutoLink(true);
        d.Cancel();
        // Cancel restores both the port and the auto-link flag to what Initialise set, not to the
        // first entry.
        EXPECT_EQ(d.portIndex(), 1);
        EXPECT_FALSE(d.autoLink());
        int index = 1;
        std::string name = "/dev/ttyUSB0";
        bool autoConnect = false;
        EXPECT_FALSE(d.ApplyTo(index, name, autoConnect));
        EXPECT_EQ(index, 1);
        EXPECT_EQ(name, "/dev/ttyUSB0");
        EXPECT_FALSE(autoConnect);
    }
}

TEST(ConfigurationDialog, LabelsShowDescriptionsButTheNameIsWhatIsKept) {
    ConfigurationDialog d({"/dev/ttyUSB0", "Demo organ (simulated)"});
    // Labels belong to names by position, and an empty label falls back to the name.
    d.SetPortLabels({"/dev/ttyUSB0  (USB serial adapter)", ""});
    EXPECT_EQ(d.portLabel(0), "/dev/ttyUSB0  (USB serial adapter)");
    EXPECT_EQ(d.portLabel(1), "Demo organ (simulated)");   // no label: the name itself
    d.Initialise(0, "", false);
    d.SelectPort(0);
    d.Accept();
    int index = -1;
    std::string name;
    bool autoConnect = true;
    ASSERT_TRUE(d.ApplyTo(index, name, autoConnect));
    // Initialise looks up the stored name among the port names, so a description kept with it
    // would no longer match.
    EXPECT_EQ(name, "/dev/ttyUSB0");
}

TEST(ConfigurationDialog, APortThatWouldNotOpenIsNamedWithTheReasonAndShownInTheList) {
    struct Case {
        std::string device;
        std::string reason;
        std::string advice;
        std::string text;
        int index;
    };
    // The text is the device and "could not be opened", then a colon and the reason if there is
    // one, a full stop, and the advice on a second line if there is any. The last row has neither,
    // so it ends right after "opened".
    const Case cases[] = {
        // Gone from the system's list: it is added, so the box is not left empty.
        {"/dev/ttyUSB9", "No such file or directory", "The device /dev/ttyUSB9 is not there.",
         "/dev/ttyUSB9 could not be opened: No such file or directory.\n"
         "The device /dev/ttyUSB9 is not there.",
         3},
        // Listed: chosen where it stands.
        {"/dev/ttyS0", "Permission denied", "", "/dev/ttyS0 could not be opened: Permission denied.",
         0},
        {"/dev/ttyUSB0", "", "", "/dev/ttyUSB0 could not be opened.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ConfigurationDialog d(kPorts);
        d.SetPortLabels({"/dev/ttyS0  (built-in)", "", ""});
        d.Initialise(0, c.device, false);
        // For /dev/ttyUSB9, Initialise finds no entry and leaves -1. The report then appends the
        // device behind the three known ports, which gives index 3. The listed devices keep their
        // positions 0 and 1.
        d.ReportOpenFailure(c.device, c.reason, c.advice);
        EXPECT_EQ(d.openFailureText(), c.text);
        EXPECT_EQ(d.portIndex(), c.index);
        EXPECT_EQ(d.portName(), c.device);
        EXPECT_EQ(d.portLabel(static_cast<size_t>(c.index)),
                  c.index == 0 ? "/dev/ttyS0  (built-in)" : c.device);
        // Cancel goes back to what was tried, not to an empty box.
        d.SelectPort(2);
        // The report has to move the state that Cancel restores as well. Otherwise the
        // /dev/ttyUSB9 row would fall back to the -1 from Initialise.
        d.Cancel();
        EXPECT_EQ(d.portName(), c.device);
    }
    ConfigurationDialog d(kPorts);
    d.Initialise(1, "", false);
    EXPECT_EQ(d.openFailureText(), "") << "nothing reported, nothing said";
    // Without a device name the report is ignored, even with a reason, and no empty entry joins
    // the list.
    d.ReportOpenFailure("", "whatever", "");
    EXPECT_EQ(d.openFailureText(), "");
    EXPECT_EQ(d.portNames(), kPorts);
}

// A device typed into the list: the entry it names (by name or as shown), else a new one.
TEST(ConfigurationDialog, ATypedDeviceIsTheEntryItNamesOrANewOne) {
    struct Case {
        std::string typed;
        int expected;
        std::string name;
    };
    // Surrounding spaces and tabs are dropped before matching. A match on the label yields the
    // bare device name, an unknown device is appended at index 3, and blank input clears the
    // choice without adding an entry.
    const Case cases[] = {
        {"/dev/ttyS0", 0, "/dev/ttyS0"},
        {"  /dev/ttyUSB0\t", 1, "/dev/ttyUSB0"},
        {"/dev/ttyUSB0  (USB serial adapter)", 1, "/dev/ttyUSB0"},   // as the list shows it
        {"/dev/pts/3", 3, "/dev/pts/3"},
        {"   ", -1, ""},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        ConfigurationDialog d(kPorts);
        d.SetPortLabels({"", "/dev/ttyUSB0  (USB serial adapter)", ""});
        d.Initialise(0, "/dev/ttyS0", false);
        d.EnterPort(c.typed);
        d.Accept();
        // No row expects -2 or "x", so even the blank rows prove that -1 and the empty name were
        // really written.
        int index = -2;
        std::string name = "x";
        bool autoConnect = true;
        ASSERT_TRUE(d.ApplyTo(index, name, autoConnect)) << c.typed;
        EXPECT_EQ(index, c.expected) << c.typed;
        EXPECT_EQ(name, c.name) << c.typed;
        EXPECT_EQ(d.portNames().size(), kPorts.size() + (c.expected == 3 ? 1 : 0)) << c.typed;
    }
}

// The device open now is shown chosen even where the system does not list it.
TEST(ConfigurationDialog, ThePortInUseIsShownChosen) {
    ConfigurationDialog d(kPorts);
    d.Initialise(1, "/dev/pts/9", false);
    EXPECT_EQ(d.portIndex(), -1);
    // Initialise alone does not add an unlisted device. This call appends it and selects it.
    d.ShowPortInUse("/dev/pts/9");
    EXPECT_EQ(d.portName(), "/dev/pts/9");
    d.Cancel();
    EXPECT_EQ(d.portName(), "/dev/pts/9") << "what Cancel goes back to";
    ConfigurationDialog listed(kPorts);
    listed.Initialise(0, "", false);
    listed.ShowPortInUse("/dev/ttyUSB0");
    EXPECT_EQ(listed.portIndex(), 1);
    // A port already in the list is selected where it stands, without a duplicate entry.
    EXPECT_EQ(listed.portNames(), kPorts);
}

}  // namespace
}  // namespace harmovel
