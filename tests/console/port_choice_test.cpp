// Which device the editor opens at start, and how the window names the demo organ.
#include "console/port_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "resources/strings.h"
#include "support/console_rig.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
constexpr char kDemo[] = "Demo organ (simulated)";

// Devices as a machine lists them, then the demo organ; some of them USB serial adapters.
class ListedPorts : public platform::SerialDeviceProvider {
  public:
    ListedPorts(std::vector<std::string> devices, std::set<std::string> usb)
        : devices_(std::move(devices)), usb_(std::move(usb)) {}
    std::vector<std::string> PortNames() override {
        std::vector<std::string> names = devices_;
        names.push_back(kDemo);
        return names;
    }
    std::string DemoPortName() const override { return kDemo; }
    bool IsUsbAdapter(const std::string& name) override { return usb_.count(name) != 0; }
    platform::SerialDevice* DeviceFor(const std::string&) override { return nullptr; }

  private:
    std::vector<std::string> devices_;
    std::set<std::string> usb_;
};

TEST(PortToOpen, TheStoredNameElseAnOlderIndexElseTheFirstAdapterNeverTheDemoOrgan) {
    struct Case {
        std::vector<std::string> devices;
        std::set<std::string> usb;
        std::string name;
        std::optional<int> index;
        std::string expected;
    };
    const std::vector<std::string> three = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    const std::set<std::string> adapters = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    const Case cases[] = {
        {three, adapters, "/dev/ttyS0", 2, "/dev/ttyS0"},       // the name wins
        {three, adapters, "/dev/pts/4", {}, "/dev/pts/4"},      // listed or not
        {three, adapters, kDemo, 0, kDemo},                     // the demo organ, chosen by name
        {three, adapters, "", {}, "/dev/ttyUSB0"},              // first start: the first adapter
        {three, adapters, "", 0, "/dev/ttyS0"},                 // an older setting's position
        {three, adapters, "", 3, "/dev/ttyUSB0"},               // ... that is the demo organ: never
        {three, adapters, "", 9, "/dev/ttyUSB0"},               // ... beyond the list
        {three, adapters, "", -1, "/dev/ttyUSB0"},              // ... nothing chosen
        {{"/dev/ttyS0"}, {}, "", 1, "/dev/ttyS0"},              // the old default on one port
        {{"/dev/ttyS0", "/dev/ttyS1"}, {}, "", {}, "/dev/ttyS0"},  // no adapter: the first device
        {{}, {}, "", 0, ""},                                    // only the demo organ: nothing
        {{}, {}, "", {}, ""},
    };
    for (const Case& c : cases) {
        ListedPorts ports(c.devices, c.usb);
        EXPECT_EQ(PortToOpen(c.name, c.index, ports), c.expected)
            << c.devices.size() << " devices, name \"" << c.name << "\", index "
            << (c.index ? std::to_string(*c.index) : "none");
    }
}

// The provider of the console rig with the demo organ kept apart: it must not be opened.
struct PortsWithDemo : SimPorts {
    using SimPorts::SimPorts;
    std::vector<std::string> PortNames() override {
        ++walks;
        return names;
    }
    platform::SerialDevice* DeviceFor(const std::string& name) override {
        return name == DemoPortName() ? &demo : SimPorts::DeviceFor(name);
    }
    std::vector<std::string> names = {"sim", "Demo organ (simulated)"};
    int walks = 0;  // lists of the machine's devices asked for
    SimSerialDevice demo;
};

// The stored default "SerialPort" = 1 on a machine with one serial port is the demo organ's
// place in the list: the start opens the port, and from then on knows it by its name.
TEST(ConsoleStart, AnOldDefaultPortIndexOpensTheSerialPortNotTheDemoOrgan) {
    TestHost host;
    PortsWithDemo ports(Model(0x61, 0x00));
    host.intSettings["SerialPort"] = 1;
    host.intSettings["AutoConnect"] = 1;
    CConsole console(host, ports);
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.Create());
    EXPECT_EQ(console.port().DeviceName(), "sim");
    EXPECT_EQ(ports.demo.openCount, 0);
    ports.device.pump();
    EXPECT_TRUE(console.link().linked());
    console.OnClose();
    EXPECT_EQ(host.stringSettings["SerialPortName"], "sim");
}

// Nothing stored and no serial device: the demo organ is not opened on its own; the
// Configuration dialog asks, with nothing chosen. The first frame comes before any of it: it
// lists no device (a walk over the machine's devices can take longer than the frame).
TEST(ConsoleStart, AFirstStartWithoutASerialDeviceAsksRatherThanOpeningTheDemoOrgan) {
    TestHost host;
    TestDialogHost dialogs;
    PortsWithDemo ports(Model(0x61, 0x00));
    ports.names = {"Demo organ (simulated)"};
    dialogs.configurationAnswers = {std::nullopt};
    CConsole console(host, ports, &dialogs);
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.ShowFirstFrame());
    EXPECT_EQ(ports.walks, 0);
    EXPECT_TRUE(dialogs.configurationShown.empty());
    ASSERT_FALSE(host.presented.empty());
    EXPECT_EQ(host.presented.back(), (platform::Rect{0, 0, platform::kClientWidth, platform::kClientHeight}));
    EXPECT_NE(host.ScreenPixel(400, 300), 0u) << "the console is on the screen";
    console.ConnectAtStart();
    EXPECT_GE(ports.walks, 1);
    ASSERT_EQ(dialogs.configurationShown.size(), 1u);
    EXPECT_EQ(dialogs.configurationShown[0].first, -1);
    EXPECT_EQ(dialogs.configurationFailureShown[0], "") << "nothing was tried";
    EXPECT_EQ(ports.demo.openCount, 0);
    EXPECT_FALSE(console.port().isOpen());
}

// Chosen in the dialog, the demo organ is used, and the window says so where it names the organ.
TEST(ConsoleStart, TheDemoOrganChosenInTheDialogIsNamedWhereTheOrganIs) {
    struct Case {
        int port;  // in PortsWithDemo's list
        bool demo;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        TestHost host;
        TestDialogHost dialogs;
        PortsWithDemo ports(Model(0x61, 0x00));
        ports.demo.attach(&ports.organ);
        CConsole console(host, ports, &dialogs);
        host.SetWindowEvents(&console);
        ASSERT_TRUE(console.Create());
        dialogs.configurationAnswers = {TestDialogHost::ConfigurationAnswer{c.port, false}};
        console.OnCommand(cmd::kConfiguration);
        EXPECT_EQ(ports.demo.openCount, c.demo ? 1 : 0);
        console.mainPage().LinkSwitch().SetValue(1);
        (c.demo ? ports.demo : ports.device).pump();   // both ends of the one organ
        ASSERT_TRUE(console.link().linked()) << c.port;
        const std::string& title = host.titles.back();
        EXPECT_EQ(title.find(kDemo) != std::string::npos, c.demo) << title;
        EXPECT_EQ(title.rfind("Harmovel Organ Editor:     ", 0), 0u) << title;
        dialogs.organInfoAnswers = {{}};
        console.OnCommand(cmd::kOrganInfo);
        ASSERT_EQ(dialogs.organInfoModelShown.size(), 1u);
        const std::string model = dialogs.organInfoModelShown[0];
        EXPECT_EQ(model.find(kDemo) != std::string::npos, c.demo) << model;
        EXPECT_FALSE(model.empty());
        if (c.demo) {
            EXPECT_EQ(model, FieldText(ports.organ.info.model) + " - " + kDemo);
        } else {
            EXPECT_EQ(model, FieldText(ports.organ.info.model));
        }
    }
}

// The port given for this run is the one the Configuration dialog shows chosen, listed or not;
// a device typed in there is the one opened.
TEST(ConsoleConfiguration, ShowsThePortOfThisRunAndOpensADeviceTypedIn) {
    TestHost host;
    TestDialogHost dialogs;
    SimPorts ports(Model(0x61, 0x00));
    CConsole console(host, ports, &dialogs);
    console.UsePortForThisRun("/dev/pts/7");
    host.SetWindowEvents(&console);
    ASSERT_TRUE(console.Create());
    ASSERT_TRUE(console.port().isOpen());
    dialogs.configurationAnswers = {std::nullopt,
                                    TestDialogHost::ConfigurationAnswer{-1, false, "  /dev/ttyXR3 "}};
    console.OnCommand(cmd::kConfiguration);
    ASSERT_EQ(dialogs.configurationPortShown.size(), 1u);
    EXPECT_EQ(dialogs.configurationPortShown[0], "/dev/pts/7");
    console.OnCommand(cmd::kConfiguration);
    EXPECT_EQ(dialogs.configurationPortShown[1], "/dev/pts/7");
    EXPECT_EQ(console.port().DeviceName(), "/dev/ttyXR3");
    EXPECT_TRUE(console.port().isOpen());
    EXPECT_EQ(console.settings().serialPortName, "/dev/ttyXR3");
}

}  // namespace
}  // namespace harmovel::test
